/*
 * Carries a learner's study records onto shipped word files that have changed. At each start,
 * UpdateLearnersWordFiles compares every volume's shipped file with a size-and-time stamp noted in
 * a small seen file. Only when the stamp differs does it compare content, with WordContentDiffers,
 * which ignores record attributes. Changed volumes are first kept through RecordsBackup.
 * CarryRecordsOnto then copies the record attributes, matched by unit, English and occurrence,
 * onto the shipped document and saves it over the learner's copy, reporting records of words that
 * are gone.
 */
#include "content/ContentUpdate.h"

#include "content/AtomicFile.h"
#include "content/ContentLayout.h"
#include "content/FieldCodec.h"
#include "content/RecordsBackup.h"
#include "content/WordFile.h"
#include "content/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>

namespace {

const QString SeenFileName = QStringLiteral("content-seen");

// "lesson101w3" gives "lesson101": the unit a record belongs to.
QString unitOf(const QString &elementName) {
    // Only a trailing "w" plus digits is removed; a name without that tail is its own unit.
    static const QRegularExpression numbered(QStringLiteral("w\\d+$"));
    QString unit = elementName;
    unit.remove(numbered);
    return unit;
}

// Every record of the document by identity: unit, English, and which occurrence of that English
// in the unit it is.
QHash<QString, pugi::xml_node> recordsByIdentity(const XmlDocument &document,
                                                 QList<QString> *order = nullptr) {
    QHash<QString, pugi::xml_node> records;
    QHash<QString, int> seen;
    for (pugi::xml_node record : document.documentElement().children()) {
        if (record.type() != pugi::node_element)
            continue;
        const QString unit = unitOf(QString::fromUtf8(record.name()));
        const QString english = DecodeField(attributeText(record, "English")).trimmed();
        const QString base = unit + QLatin1Char('\n') + english;
        // The occurrence counter separates repeated English within a unit: two "cat" records in
        // lesson101 become "lesson101\ncat\n0" and "lesson101\ncat\n1", matched by their order
        // within that group.
        const QString identity = base + QLatin1Char('\n') + QString::number(seen[base]++);
        records.insert(identity, record);
        if (order)
            order->append(identity);
    }
    return records;
}

bool hasRecords(const pugi::xml_node &record) {
    const QString total = attributeText(record, "TestTotal").trimmed();
    // A record counts as holding learner data when TestTotal is set and not "0", Fav contains a 1
    // anywhere, or Review is non-empty; TestRight alone does not count.
    return (!total.isEmpty() && total != u"0") || attributeText(record, "Fav").contains(u'1') ||
           !attributeText(record, "Review").isEmpty();
}

// Everything but the records, in document order.
QString contentOf(const XmlDocument &document) {
    QString text;
    for (const pugi::xml_node record : document.documentElement().children()) {
        if (record.type() != pugi::node_element)
            continue;
        // QMap sorts attributes by name, so attribute order in the file does not make two
        // documents differ, while element names and order do.
        QMap<QString, QString> attributes;
        for (const pugi::xml_attribute attribute : record.attributes()) {
            const QString name = QString::fromUtf8(attribute.name());
            if (!RecordAttributes().contains(name))
                attributes.insert(name, QString::fromUtf8(attribute.value()));
        }
        text += QString::fromUtf8(record.name());
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
            text += QLatin1Char('\t') + it.key() + QLatin1Char('=') + it.value();
        text += QLatin1Char('\n');
    }
    return text;
}

QString stamp(const QFileInfo &file) {
    // Size plus modification time in milliseconds, so a replaced file of the same size still gets
    // a new stamp.
    return QString::number(file.size()) + QLatin1Char('\t') +
           QString::number(file.lastModified().toMSecsSinceEpoch());
}

} // namespace

const QStringList &RecordAttributes() {
    static const QStringList names{QStringLiteral("TestTotal"), QStringLiteral("TestRight"),
                                   QStringLiteral("Fav"), QStringLiteral("Review")};
    return names;
}

bool WordContentDiffers(const QString &shipped, const QString &learnersCopy) {
    XmlDocument fresh;
    XmlDocument copy;
    // A file that cannot be loaded counts as unchanged, so the caller marks it seen and leaves it
    // alone.
    if (!fresh.load(shipped) || !copy.load(learnersCopy))
        return false;
    return contentOf(fresh) != contentOf(copy);
}

CarriedRecords CarryRecordsOnto(const QString &shipped, const QString &learnersCopy) {
    CarriedRecords result;
    XmlDocument fresh;
    XmlDocument copy;
    if (!fresh.load(shipped, &result.error) || !copy.load(learnersCopy, &result.error))
        return result;
    QList<QString> order;
    const QHash<QString, pugi::xml_node> old = recordsByIdentity(copy, &order);
    const QHash<QString, pugi::xml_node> now = recordsByIdentity(fresh);
    // The shipped document is the base: its elements and other attributes win, and only record
    // attributes present on the matched old record are copied over.
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const pugi::xml_node before = old.value(it.key());
        for (const QString &name : RecordAttributes()) {
            const QByteArray key = name.toUtf8();
            const pugi::xml_attribute kept =
                before ? before.attribute(key.constData()) : pugi::xml_attribute();
            // A word new to the learner starts as shipped; one known keeps the learner's record.
            if (!kept)
                continue;
            if (!fresh.setAttribute(it.value(), key.constData(), QString::fromUtf8(kept.value()),
                                    &result.error))
                return result;
        }
    }
    for (const QString &identity : order) {
        if (!now.contains(identity) && hasRecords(old.value(identity)))
            result.lost.append(identity.section(QLatin1Char('\n'), 0, 1).replace(u'\n', u' '));
    }
    if (!fresh.save(learnersCopy, &result.error))
        return result;
    result.ok = true;
    return result;
}

ContentUpdates UpdateLearnersWordFiles(const ContentLayout &layout, RecordsBackup &backup) {
    ContentUpdates updates;
    const ContentPaths &paths = layout.paths();
    // With records in place there is no separate copy to update.
    if (paths.recordsInPlace())
        return updates;
    const QString seenPath = paths.recordsDir() + QLatin1Char('/') + SeenFileName;
    QMap<QString, QString> seen; // relative path -> stamp of the shipped file
    if (QFile file(seenPath); file.open(QIODevice::ReadOnly)) {
        // Lines without a tab, or starting with one, are ignored, so a damaged seen file only
        // costs comparisons.
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line);
            const qsizetype tab = text.indexOf(u'\t');
            if (tab > 0)
                seen.insert(text.left(tab), text.mid(tab + 1));
        }
    }
    const QMap<QString, QString> before = seen;
    struct Pending {
        int volume;
        QString shipped;
        QString copy;
        QString relative;
    };
    QList<Pending> pending;
    for (int volume = 1; volume <= VolumeCount; ++volume) {
        const QString copy = layout.wordFile(volume);
        const QString relative = backup.relativeOf(copy);
        // The copy's path, relative to the records' Data, is looked up under the content folder,
        // so shipped is empty when the edition ships no such file.
        const QString shipped = paths.existingData(
            QDir(paths.recordsDir() + QStringLiteral("/Data")).relativeFilePath(copy));
        // A copy never saved is skipped, since readers fall back to the shipped file anyway.
        if (relative.isEmpty() || shipped.isEmpty() || !QFileInfo::exists(copy))
            continue;
        const QString now = stamp(QFileInfo(shipped));
        if (seen.value(relative) == now)
            continue; // the common start: nothing shipped has changed
        if (WordContentDiffers(shipped, copy))
            pending.append({volume, shipped, copy, relative});
        else
            seen.insert(relative, now);
    }
    if (!pending.isEmpty()) {
        QStringList files;
        for (const Pending &p : pending)
            files.append(p.relative);
        QString error;
        updates.keptAs = backup.keepBeforeUpdate(files, &error);
        if (updates.keptAs.isEmpty()) {
            // Without the old copies kept nothing is changed: the next start tries again.
            updates.errors.append(QStringLiteral("cannot keep the word files before updating "
                                                 "them: %1")
                                      .arg(error));
            pending.clear();
        }
    }
    for (const Pending &p : pending) {
        const CarriedRecords carried = CarryRecordsOnto(p.shipped, p.copy);
        // A failed volume is not marked seen, so the next start retries it.
        if (!carried.ok) {
            updates.errors.append(carried.error);
            continue;
        }
        updates.volumes.append(QString::number(p.volume));
        for (const QString &word : carried.lost)
            updates.lost.append(QString::number(p.volume) + QLatin1Char(' ') + word);
        seen.insert(p.relative, stamp(QFileInfo(p.shipped)));
    }
    if (seen != before) {
        QByteArray text;
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            text += (it.key() + QLatin1Char('\t') + it.value() + QLatin1Char('\n')).toUtf8();
        // Only a note to spare work: a failure costs the next start a comparison.
        SaveFailureReporter previous = SetSaveFailureReporter({});
        WriteFileAtomically(seenPath, text);
        SetSaveFailureReporter(std::move(previous));
    }
    return updates;
}
