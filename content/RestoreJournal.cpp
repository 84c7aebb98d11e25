/*
 * Writes, reads and carries out the restore journal. FormatRestoreJournal writes the heading, the
 * stage, the source and one line for each file. ParseRestoreJournal accepts only names that keep
 * every rename inside Data. FinishInterruptedRestore reads the journal of `recordsDir`: for
 * "staging" it removes each staged copy, for "switching" it renames each staged copy still there
 * over its record, and only then deletes the journal. On any failure the journal stays, so a later
 * call can try again. StagedRecordPath gives the restore and this finishing step the same staged
 * name for a record.
 */
#include "content/RestoreJournal.h"

#include "content/AtomicFile.h"
#include "content/ContentPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QByteArray Heading = QByteArrayLiteral("veltaro-restore-journal 1");
const QByteArray StageKey = QByteArrayLiteral("stage ");
const QByteArray SourceKey = QByteArrayLiteral("source ");
const QByteArray FileKey = QByteArrayLiteral("file ");

bool fail(QString *error, const QString &why) {
    if (error)
        *error = why;
    return false;
}

// A record file below the records folder: in Data, never outside it, nothing but a path.
bool isRecordPath(const QString &file) {
    // "Data/" alone is refused by the size test; a backslash is refused so that '/' is the only
    // separator the checks below split on; a trailing '/' would name a folder.
    if (!file.startsWith(QStringLiteral("Data/")) || file.size() <= 5 ||
        !ContentPaths::staysInside(file) || file.contains(QLatin1Char('\\')) ||
        file.endsWith(QLatin1Char('/')))
        return false;
    // Control characters and DEL are refused anywhere in the path.
    for (const QChar c : file) {
        if (c.unicode() < 0x20 || c == QChar(0x7f))
            return false;
    }
    // Each segment must be a plain name: "//" gives an empty segment, and "." or ".." is refused
    // even where staysInside would accept it.
    for (const QString &part : file.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QStringLiteral(".") || part == QStringLiteral(".."))
            return false;
    }
    return true;
}

// One to 64 characters of digits, lowercase letters and '-', enough for "2026-03-04" or
// "before-restore-2026-03-04-101500-2".
bool isSourceName(const QString &source) {
    if (source.isEmpty() || source.size() > 64)
        return false;
    for (const QChar c : source) {
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
              c == QLatin1Char('-')))
            return false;
    }
    return true;
}

bool removeIfThere(const QString &path, QString *error) {
    // QFileInfo::exists follows links, so a link whose target is gone reads as absent; isSymLink
    // catches it so that it is removed too. Returns true when there is nothing to remove.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;
    if (QFile::remove(path))
        return true;
    return fail(error, QStringLiteral("cannot remove %1").arg(path));
}

} // namespace

QByteArray FormatRestoreJournal(const RestoreJournal &journal) {
    // The output always ends with a line break, which the parser passes over as the end of the
    // last line.
    QByteArray text = Heading + '\n';
    text += StageKey +
            (journal.stage == RestoreJournal::Stage::Staging ? QByteArrayLiteral("staging")
                                                             : QByteArrayLiteral("switching")) +
            '\n';
    text += SourceKey + journal.source.toUtf8() + '\n';
    for (const QString &file : journal.files)
        text += FileKey + file.toUtf8() + '\n';
    return text;
}

std::optional<RestoreJournal> ParseRestoreJournal(const QByteArray &text, QString *error) {
    // Splitting text that ends with '\n' leaves an empty last element; the break below skips only
    // that one, and any other empty line is "not understood".
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != Heading) {
        fail(error, QStringLiteral("not a restore journal (the first line is not \"%1\")")
                        .arg(QString::fromLatin1(Heading)));
        return std::nullopt;
    }
    RestoreJournal journal;
    bool haveStage = false;
    QSet<QString> seen;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (line.isEmpty() && i == lines.size() - 1)
            break; // the line break ending the last line
        const int number = int(i + 1);
        // Stage and source are each taken once; a second stage or source line falls through to
        // "not understood".
        if (line.startsWith(StageKey) && !haveStage) {
            const QByteArray stage = line.mid(StageKey.size());
            if (stage == "staging")
                journal.stage = RestoreJournal::Stage::Staging;
            else if (stage == "switching")
                journal.stage = RestoreJournal::Stage::Switching;
            else {
                fail(error, QStringLiteral("line %1: unknown stage").arg(number));
                return std::nullopt;
            }
            haveStage = true;
        } else if (line.startsWith(SourceKey) && journal.source.isEmpty()) {
            journal.source = QString::fromUtf8(line.mid(SourceKey.size()));
            if (!isSourceName(journal.source)) {
                fail(error, QStringLiteral("line %1: not the name of a backup").arg(number));
                return std::nullopt;
            }
        } else if (line.startsWith(FileKey)) {
            const QString file = QString::fromUtf8(line.mid(FileKey.size()));
            // Bytes that are not valid UTF-8 decode to replacement characters and no longer encode
            // back to the same bytes, so such a name is refused.
            if (!isRecordPath(file) || file.toUtf8() != line.mid(FileKey.size())) {
                fail(error, QStringLiteral("line %1: not a file in Data").arg(number));
                return std::nullopt;
            }
            if (seen.contains(file)) {
                fail(error, QStringLiteral("line %1: %2 named twice").arg(number).arg(file));
                return std::nullopt;
            }
            seen.insert(file);
            journal.files.append(file);
        } else {
            fail(error, QStringLiteral("line %1: not understood").arg(number));
            return std::nullopt;
        }
    }
    if (!haveStage || journal.source.isEmpty() || journal.files.isEmpty()) {
        fail(error, QStringLiteral("the stage, the source or the files are missing"));
        return std::nullopt;
    }
    return journal;
}

QString RestoreJournalPath(const QString &recordsDir) {
    return QDir::cleanPath(recordsDir) + QStringLiteral("/backup/restore-journal");
}

// For recordsDir "/r" and file "Data/RJ/xml/hanzi1.xml" this gives
// "/r/Data/RJ/xml/.hanzi1.xml.restoring", in the target's own folder.
QString StagedRecordPath(const QString &recordsDir, const QString &file) {
    const QFileInfo target(QDir::cleanPath(recordsDir) + QLatin1Char('/') + file);
    return target.absolutePath() + QLatin1Char('/') + QLatin1Char('.') + target.fileName() +
           QStringLiteral(".restoring");
}

InterruptedRestore FinishInterruptedRestore(const QString &recordsDir) {
    InterruptedRestore result;
    const QString journalPath = RestoreJournalPath(recordsDir);
    QFile file(journalPath);
    // No journal: the outcome stays None and nothing is touched.
    if (!file.exists())
        return result;
    // Every early return from here reports Failed with the journal left in place.
    result.outcome = InterruptedRestore::Outcome::Failed;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot read %1").arg(journalPath);
        return result;
    }
    QString why;
    const std::optional<RestoreJournal> journal = ParseRestoreJournal(file.read(64 * 1024), &why);
    file.close();
    if (!journal) {
        result.error = QStringLiteral("%1: %2").arg(journalPath, why);
        return result;
    }
    result.source = journal->source;
    result.files = journal->files;
    for (const QString &record : journal->files) {
        const QString staged = StagedRecordPath(recordsDir, record);
        // While staging the records were not yet touched, so removing the staged copies rolls the
        // restore back.
        if (journal->stage == RestoreJournal::Stage::Staging) {
            if (!removeIfThere(staged, &result.error))
                return result;
            continue;
        }
        // A copy already renamed in before the cut is gone, so running this again after a partial
        // switch renames only what remains.
        if (!QFileInfo::exists(staged))
            continue; // switched in before the cut
        const QString target = QDir::cleanPath(recordsDir) + QLatin1Char('/') + record;
        // Recreates the record's folder when it no longer exists, so the rename has somewhere to
        // go.
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (std::rename(QFile::encodeName(staged).constData(),
                        QFile::encodeName(target).constData()) != 0) {
            result.error = QStringLiteral("cannot put %1 in place: %2")
                               .arg(target, QString::fromLocal8Bit(std::strerror(errno)));
            return result;
        }
        SyncFolder(QFileInfo(target).absolutePath());
    }
    // The journal goes last, after every file is handled; if it cannot be removed the call still
    // reports Failed, although the files are done.
    if (!QFile::remove(journalPath)) {
        result.error = QStringLiteral("cannot remove %1").arg(journalPath);
        return result;
    }
    result.outcome = journal->stage == RestoreJournal::Stage::Staging
                         ? InterruptedRestore::Outcome::RolledBack
                         : InterruptedRestore::Outcome::Completed;
    return result;
}
