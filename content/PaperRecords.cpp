/*
 * Reads, merges and writes the paper records: an XML document of attempts, removals and kept
 * progress under a <paperrecords> root of version 1. Reading caps the size, parses with pugixml
 * and turns each child element into a record through Parser. Parser drops and names each element
 * that fails its checks instead of failing the whole file. A pending side file then adds the
 * attempt of a save that was cut short. Writing produces the same shape, places removals among the
 * attempts by their count and saves atomically.
 */
#include "content/PaperRecords.h"

#include "content/AtomicFile.h"
#include "content/ContentPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <pugixml.hpp>
#include <string_view>

namespace {

// Only whole seconds and no zone are written, so a time read back has lost its milliseconds.
const char *const TimeFormat = "yyyy-MM-ddTHH:mm:ss";
// More than any paper has; a file claiming more is cut there.
constexpr int MaxItemsPerAttempt = 10000;
// Units beyond this count in one item are dropped without a problem being named.
constexpr int MaxUnitsPerItem = 1000;

// XML carries no control characters but tab and line breaks; the rest is dropped, and a text
// is cut at MaxRecordedText.
bool Unrecordable(char16_t u) {
    // 0xFFFE and 0xFFFF are not XML characters either.
    return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF;
}

// The cut counts kept characters: the first MaxRecordedText characters that survive the dropping
// are returned.
QString Recordable(const QString &text) {
    // Most texts hold nothing to drop and are short enough: they are taken as they are.
    if (text.size() <= MaxRecordedText &&
        std::none_of(text.cbegin(), text.cend(), [](QChar c) { return Unrecordable(c.unicode()); }))
        return text;
    QString kept;
    kept.reserve(std::min<qsizetype>(text.size(), MaxRecordedText));
    for (QChar c : text) {
        if (kept.size() >= MaxRecordedText)
            break;
        if (!Unrecordable(c.unicode()))
            kept.append(c);
    }
    return kept;
}

// A missing attribute reads as empty. Reading applies the same dropping and cut as writing, so a
// file edited by hand cannot bring in longer texts.
QString Text(const pugi::xml_node &node, const char *name) {
    return Recordable(QString::fromUtf8(node.attribute(name).value()));
}

// Appends rather than replaces, so each name may be set only once per node.
void Set(pugi::xml_node node, const char *name, const QString &value) {
    node.append_attribute(name).set_value(Recordable(value).toUtf8().constData());
}

// Fails on a missing, non-numeric or out-of-range attribute and then leaves `value` untouched:
// "12" within -1e9..1e9 gives 12, "12.5" fails.
bool Number(const pugi::xml_node &node, const char *name, qint64 &value, qint64 low, qint64 high) {
    bool ok = false;
    const qint64 read = QString::fromUtf8(node.attribute(name).value()).toLongLong(&ok);
    if (!ok || read < low || read > high)
        return false;
    value = read;
    return true;
}

// A missing attribute is an empty view and fails the length test; the separators must sit at 4, 7,
// 10, 13 and 16. A field holding a non-digit reads as -1, and the result is a local QDateTime
// built from date and time alone.
QDateTime Time(const pugi::xml_node &node) {
    // "yyyy-MM-ddTHH:mm:ss", read by hand: the general parser took most of the time of reading
    // a long record.
    const std::string_view text(node.attribute("time").value());
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return {};
    auto number = [&text](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

QString TimeText(const QDateTime &time) {
    return time.toString(QString::fromLatin1(TimeFormat));
}

// Holds the result being filled. Each method reads one kind of element, names what is wrong
// through problem() and adds the record only when it passes its checks.
struct Parser {
    PaperRecordsRead &read;

    // offset_debug is the element's byte offset in the parsed buffer, so the problem can be found
    // in the file.
    void problem(const pugi::xml_node &node, const QString &what) {
        read.problems.append(QStringLiteral("element %1 at byte %2: %3")
                                 .arg(QString::fromUtf8(node.name()))
                                 .arg(node.offset_debug())
                                 .arg(what));
    }

    bool paperOf(const pugi::xml_node &node, QString &book, QString &paper) {
        book = Text(node, "book");
        paper = Text(node, "paper");
        if (book.isEmpty() || paper.isEmpty()) {
            problem(node, QStringLiteral("no book or paper"));
            return false;
        }
        return true;
    }

    // An attempt with a bad book, paper, time, score or seconds is dropped whole. A bad item
    // inside it is dropped alone, and the attempt is kept even with no items left.
    void attempt(const pugi::xml_node &node) {
        PaperAttempt attempt;
        qint64 score = 0, seconds = 0;
        if (!paperOf(node, attempt.book, attempt.paper))
            return;
        attempt.time = Time(node);
        if (!attempt.time.isValid() || !Number(node, "score", score, -1000000000LL, 1000000000LL) ||
            !Number(node, "seconds", seconds, 0, 100000000LL)) {
            problem(node, QStringLiteral("no valid time, score or seconds"));
            return;
        }
        attempt.score = score;
        attempt.seconds = int(seconds);
        // Only the exact value "1" marks a redo; anything else, or no attribute, does not.
        attempt.redo = std::string_view(node.attribute("redo").value()) == "1";
        for (pugi::xml_node itemNode : node.children("item")) {
            // Reaching the cap names one problem and stops; later items are not read.
            if (attempt.items.size() >= MaxItemsPerAttempt) {
                problem(node, QStringLiteral("more than %1 items").arg(MaxItemsPerAttempt));
                break;
            }
            PaperItemRecord item;
            qint64 position = 0;
            if (!Number(itemNode, "position", position, 1, 1000000)) {
                problem(itemNode, QStringLiteral("no valid position"));
                continue;
            }
            item.position = int(position);
            item.text = Text(itemNode, "text");
            item.key = Text(itemNode, "key");
            for (pugi::xml_node unitNode : itemNode.children("unit")) {
                if (item.units.size() >= MaxUnitsPerItem)
                    break;
                // Only "1" counts as right; the answer passes through the same dropping and cut as
                // every other text.
                item.units.append({std::string_view(unitNode.attribute("right").value()) == "1",
                                   Text(unitNode, "answer")});
            }
            if (item.units.isEmpty()) {
                problem(itemNode, QStringLiteral("no judged answer"));
                continue;
            }
            attempt.items.append(item);
        }
        read.records.attempts.append(attempt);
    }

    // The time is optional here: a missing or bad one leaves an invalid QDateTime but keeps the
    // removal.
    void removal(const pugi::xml_node &node) {
        PaperRemoval removal;
        qint64 position = 0, after = 0;
        if (!paperOf(node, removal.book, removal.paper))
            return;
        if (!Number(node, "position", position, 1, 1000000) ||
            !Number(node, "after", after, 0, 100000000LL)) {
            problem(node, QStringLiteral("no valid position or attempt count"));
            return;
        }
        removal.position = int(position);
        removal.afterAttempts = int(after);
        removal.time = Time(node);
        read.records.removals.append(removal);
    }

    // Answers are element texts, not attributes, and are capped at ten times the item cap. A
    // second progress element for the same paper replaces the first through setProgress.
    void progress(const pugi::xml_node &node) {
        PaperProgress kept;
        qint64 seconds = 0;
        if (!paperOf(node, kept.book, kept.paper))
            return;
        if (!Number(node, "seconds", seconds, 0, 100000000LL)) {
            problem(node, QStringLiteral("no valid seconds"));
            return;
        }
        kept.seconds = int(seconds);
        kept.time = Time(node);
        for (pugi::xml_node answer : node.children("answer")) {
            if (kept.answers.size() >= MaxItemsPerAttempt * 10)
                break;
            kept.answers.append(Recordable(QString::fromUtf8(answer.text().get())));
        }
        read.records.setProgress(kept);
    }
};

// Collects pugixml's output in memory, so it can be handed to WriteFileAtomically as one buffer.
struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void *data, size_t size) override {
        bytes.append(static_cast<const char *>(data), qsizetype(size));
    }
};

} // namespace

// Every unit must be right and there must be at least one: an item with no units is not right.
bool PaperItemRecord::right() const {
    for (const PaperUnitRecord &unit : units)
        if (!unit.right)
            return false;
    return !units.isEmpty();
}

// Units "a" and "" give "a，（未答）".
QString PaperItemRecord::answers() const {
    QStringList given;
    for (const PaperUnitRecord &unit : units)
        given.append(unit.answer.isEmpty() ? QStringLiteral("（未答）") : unit.answer);
    return given.join(QStringLiteral("，"));
}

// The pointer refers into `progress` and stays valid only until that list changes.
const PaperProgress *PaperRecords::progressOf(const QString &book, const QString &paper) const {
    for (const PaperProgress &kept : progress)
        if (kept.book == book && kept.paper == paper)
            return &kept;
    return nullptr;
}

// A whole-paper attempt ends the kept progress of its paper; a redo leaves the progress in place.
void PaperRecords::addAttempt(const PaperAttempt &attempt) {
    attempts.append(attempt);
    if (!attempt.redo)
        dropProgress(attempt.book, attempt.paper);
}

// Same book, paper and time count as the same attempt; score and items are not compared.
bool PaperRecords::hasAttempt(const PaperAttempt &attempt) const {
    return std::any_of(attempts.cbegin(), attempts.cend(), [&](const PaperAttempt &recorded) {
        return recorded.time == attempt.time && recorded.book == attempt.book &&
               recorded.paper == attempt.paper;
    });
}

// Dropping first keeps at most one progress per paper.
void PaperRecords::setProgress(const PaperProgress &kept) {
    dropProgress(kept.book, kept.paper);
    progress.append(kept);
}

void PaperRecords::dropProgress(const QString &book, const QString &paper) {
    progress.removeIf(
        [&](const PaperProgress &kept) { return kept.book == book && kept.paper == paper; });
}

QString PaperRecordsFileName() {
    return QStringLiteral("paperrecords.xml");
}

// The side file sits in the same folder as the records file, under a fixed name.
QString PendingPaperAttemptPath(const QString &path) {
    return QFileInfo(path).dir().filePath(QStringLiteral("paperrecords.pending.xml"));
}

// ok is set only when the size, XML, root name and version checks pass. Elements that fail their
// own checks leave ok true, with a problem named for each.
PaperRecordsRead ParsePaperRecords(const QByteArray &xml) {
    PaperRecordsRead read;
    // The check comes before parsing. Callers read one byte past the cap, so a file that grew past
    // it is refused here.
    if (xml.size() > MaxPaperRecordsBytes) {
        read.tooLarge = xml.size();
        read.error = QStringLiteral("larger than %1 bytes").arg(MaxPaperRecordsBytes);
        return read;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.constData(), size_t(xml.size()),
                                                          pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        read.error = QStringLiteral("not XML at byte %1: %2")
                         .arg(parsed.offset)
                         .arg(QString::fromUtf8(parsed.description()));
        return read;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "paperrecords") {
        read.error = QStringLiteral("the document element is not <paperrecords>");
        return read;
    }
    // A missing version attribute gives an empty value and fails too.
    if (std::string_view(root.attribute("version").value()) != "1") {
        read.error = QStringLiteral("version \"%1\" is not 1")
                         .arg(QString::fromUtf8(root.attribute("version").value()));
        return read;
    }
    Parser parser{read};
    // Only element nodes count: comments and text between elements are skipped without a problem,
    // while unknown elements are named.
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element)
            continue;
        const std::string_view name(node.name());
        if (name == "attempt")
            parser.attempt(node);
        else if (name == "removed")
            parser.removal(node);
        else if (name == "progress")
            parser.progress(node);
        else
            parser.problem(node, QStringLiteral("unknown element, passed over"));
    }
    read.ok = true;
    return read;
}

namespace {

// Adds the attempt of a submission whose save was cut short, once. A side file that cannot be
// read is named and passed over; our writer never leaves one half written.
void AddPendingAttempt(const QString &path, PaperRecordsRead &read) {
    // read.pending records that a side file exists, even when it then turns out unusable.
    const QString pending = PendingPaperAttemptPath(path);
    const QFileInfo info(pending);
    if (path.isEmpty() || !info.exists())
        return;
    read.pending = true;
    if (info.size() > MaxPendingAttemptBytes) {
        read.problems.append(
            QStringLiteral("%1 is larger than %2 bytes").arg(pending).arg(MaxPendingAttemptBytes));
        return;
    }
    QFile file(pending);
    if (!file.open(QIODevice::ReadOnly)) {
        read.problems.append(QStringLiteral("cannot read %1: %2").arg(pending, file.errorString()));
        return;
    }
    // Reading one byte past the cap lets ParsePaperRecords refuse a file that grew after it was
    // measured.
    const PaperRecordsRead side = ParsePaperRecords(file.read(MaxPendingAttemptBytes + 1));
    // The side file must hold exactly one attempt; any removals or progress in it are ignored.
    if (!side.ok || side.records.attempts.size() != 1) {
        read.problems.append(QStringLiteral("%1 holds no single attempt").arg(pending));
        return;
    }
    const PaperAttempt &attempt = side.records.attempts.constFirst();
    // If the main file already has the attempt, it is not added twice. Otherwise addAttempt also
    // drops the paper's kept progress unless the attempt is a redo.
    if (!read.records.hasAttempt(attempt))
        read.records.addAttempt(attempt);
}

// A missing file, or an empty readable path, gives empty records with ok true; only an oversized
// or unopenable file fails.
PaperRecordsRead ReadRecordsFile(const QString &path) {
    const QString readable = ContentPaths::readable(path);
    const QFileInfo info(readable);
    if (readable.isEmpty() || !info.exists()) {
        PaperRecordsRead empty;
        empty.ok = true;
        return empty;
    }
    if (info.size() > MaxPaperRecordsBytes) {
        PaperRecordsRead refused;
        refused.tooLarge = info.size();
        refused.error =
            QStringLiteral("%1 is larger than %2 bytes").arg(readable).arg(MaxPaperRecordsBytes);
        return refused;
    }
    QFile file(readable);
    if (!file.open(QIODevice::ReadOnly)) {
        PaperRecordsRead failed;
        failed.error = QStringLiteral("cannot read %1: %2").arg(readable, file.errorString());
        return failed;
    }
    // Read no further than the cap, should the file have grown since it was measured.
    return ParsePaperRecords(file.read(MaxPaperRecordsBytes + 1));
}

// `keep`: the side file was left by an earlier run, and the day's backup takes it first with
// the records it went with.
void RemovePendingAttempt(const QString &path, bool keep) {
    // If the removal fails, the side file stays and SyncFolder is not called.
    const QString pending = PendingPaperAttemptPath(path);
    if (!QFileInfo::exists(pending))
        return;
    if (keep)
        BeforeRemoving(pending);
    if (QFile::remove(pending))
        SyncFolder(QFileInfo(pending).absolutePath());
}

} // namespace

// The merged attempt exists only in memory; the side file stays on disk until a save writes
// records that hold it.
PaperRecordsRead ReadPaperRecords(const QString &path) {
    PaperRecordsRead read = ReadRecordsFile(path);
    // Records that cannot be read are not rewritten, so the side file waits with them.
    if (read.ok)
        AddPendingAttempt(path, read);
    return read;
}

// Removals are taken in list order: one with afterAttempts 2 goes just before the third attempt,
// and those counting past the last attempt follow it. Progress elements come last of all.
QByteArray FormatPaperRecords(const PaperRecords &records) {
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node root = doc.append_child("paperrecords");
    root.append_attribute("version").set_value("1");
    // Removals go after the attempts they follow, so the file reads in the order things happened.
    qsizetype nextRemoval = 0;
    auto removalsUpTo = [&](qsizetype attempts) {
        for (; nextRemoval < records.removals.size() &&
               records.removals[nextRemoval].afterAttempts <= attempts;
             ++nextRemoval) {
            const PaperRemoval &removal = records.removals[nextRemoval];
            pugi::xml_node node = root.append_child("removed");
            Set(node, "book", removal.book);
            Set(node, "paper", removal.paper);
            node.append_attribute("position").set_value(removal.position);
            node.append_attribute("after").set_value(removal.afterAttempts);
            Set(node, "time", TimeText(removal.time));
        }
    };
    for (qsizetype a = 0; a < records.attempts.size(); ++a) {
        removalsUpTo(a);
        const PaperAttempt &attempt = records.attempts[a];
        pugi::xml_node node = root.append_child("attempt");
        Set(node, "book", attempt.book);
        Set(node, "paper", attempt.paper);
        Set(node, "time", TimeText(attempt.time));
        node.append_attribute("score").set_value(static_cast<long long>(attempt.score));
        node.append_attribute("seconds").set_value(attempt.seconds);
        // The attribute is written only for a redo; the reader treats a missing one as not a redo.
        if (attempt.redo)
            node.append_attribute("redo").set_value("1");
        for (const PaperItemRecord &item : attempt.items) {
            pugi::xml_node itemNode = node.append_child("item");
            itemNode.append_attribute("position").set_value(item.position);
            Set(itemNode, "key", item.key);
            Set(itemNode, "text", item.text);
            for (const PaperUnitRecord &unit : item.units) {
                pugi::xml_node unitNode = itemNode.append_child("unit");
                unitNode.append_attribute("right").set_value(unit.right ? "1" : "0");
                Set(unitNode, "answer", unit.answer);
            }
        }
    }
    removalsUpTo(std::numeric_limits<qsizetype>::max());
    for (const PaperProgress &kept : records.progress) {
        pugi::xml_node node = root.append_child("progress");
        Set(node, "book", kept.book);
        Set(node, "paper", kept.paper);
        Set(node, "time", TimeText(kept.time));
        node.append_attribute("seconds").set_value(kept.seconds);
        for (const QString &answer : kept.answers)
            node.append_child("answer").text().set(Recordable(answer).toUtf8().constData());
    }
    ByteWriter writer;
    // Indents with two spaces; the declaration node added first becomes the XML declaration.
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return writer.bytes;
}

namespace {

// An empty path is refused with a message rather than written.
bool WriteRecords(const QString &path, const PaperRecords &records, QString *error) {
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no place for the paper records");
        return false;
    }
    return WriteFileAtomically(path, FormatPaperRecords(records), error);
}

} // namespace

// A failed write leaves the side file, so its attempt is still added at the next read.
bool SavePaperRecords(const QString &path, const PaperRecords &records, QString *error) {
    if (!WriteRecords(path, records, error))
        return false;
    // The records now hold whatever attempt the side file kept.
    RemovePendingAttempt(path, true);
    return true;
}

// Two atomic writes in order: the side file with the single attempt, then the whole records. If
// the program stops between them, the next ReadPaperRecords finds the side file and adds the
// attempt unless the records already have it.
bool SavePaperAttempt(const QString &path, const PaperRecords &records, const PaperAttempt &attempt,
                      QString *error) {
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no place for the paper records");
        return false;
    }
    // The single attempt is formatted as a complete records document, so ParsePaperRecords can
    // read it back.
    PaperRecords single;
    single.attempts.append(attempt);
    // If the side file cannot be written, the records are not written either, and the call fails
    // with that error.
    if (!WriteFileAtomically(PendingPaperAttemptPath(path), FormatPaperRecords(single), error))
        return false;
    // Whether or not the records are saved, the side file is done with: had they failed, the
    // learner is told the attempt was not saved, and it must not turn up later.
    const bool saved = WriteRecords(path, records, error);
    RemovePendingAttempt(path, false);
    return saved;
}
