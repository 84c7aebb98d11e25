/*
 * Keeps copies of the record files so that a learner's records can be brought back. The
 * constructor takes the records folder and the files to watch, as paths relative to it. install()
 * hooks beforeSave() into the atomic writer, which calls it before each replacement. In each run,
 * the first replacement of a watched file first copies its current state into
 * backup/<day>/<relative path>. restore() reads a backup whole and keeps what it will replace
 * under a "before-restore-" name. It then stages and switches the files under a journal, which
 * FinishInterruptedRestore completes. prune() limits how many day copies and kept copies stay, and
 * takeCopyFailure() hands out the last copy failure once.
 */
#include "content/RecordsBackup.h"

#include "content/AtomicFile.h"
#include "content/ContentPaths.h"
#include "content/RestoreJournal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Names a day's folder: four-digit year, month and day, separated by dashes.
const QString DayFormat = QStringLiteral("yyyy-MM-dd");
const QString BeforeRestorePrefix = QStringLiteral("before-restore-");
const QString BeforeUpdatePrefix = QStringLiteral("before-update-");
// Always 17 characters long, which TimeOf relies on when it cuts off a trailing "-n".
const QString KeptTimeFormat = QStringLiteral("yyyy-MM-dd-HHmmss");

// "before-restore-2026-03-05-143012-2" gives "2026-03-05-143012-2".
QString keptTimeText(const QString &name) {
    // The prefixes are tried in turn; a name with neither gives empty text.
    for (const QString &prefix : {BeforeRestorePrefix, BeforeUpdatePrefix}) {
        if (name.startsWith(prefix))
            return name.mid(prefix.size());
    }
    return {};
}

bool isKeptName(const QString &name, const QString &prefix) {
    // A 17-character time, then optionally "-" and a number from 1 to 9999 with no leading zero,
    // the form of the suffix newKeptName adds.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}-\\d{6})(-[1-9]\\d{0,3})?$"));
    if (!name.startsWith(prefix))
        return false;
    const QRegularExpressionMatch match = pattern.match(name.mid(prefix.size()));
    // The shape alone is not enough: the time must also be a real one, so a minute of 61 fails.
    return match.hasMatch() && QDateTime::fromString(match.captured(1), KeptTimeFormat).isValid();
}

// Reads a whole file; false when it cannot be read.
bool readFile(const QString &path, QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    // readAll() can return part of the file on an error, so the device's error decides.
    return file.error() == QFileDevice::NoError;
}

// An atomic save whose failure is not the learner's action failing: the caller tells what it
// means, so the process's reporter stays out of it.
bool writeQuietly(const QString &path, const QByteArray &bytes, QString *error) {
    // The previous reporter is put back afterwards, so later saves still report to the learner.
    SaveFailureReporter previous = SetSaveFailureReporter({});
    const bool ok = WriteFileAtomically(path, bytes, error);
    SetSaveFailureReporter(std::move(previous));
    return ok;
}

// Sorts newest first: a day's key is its date, a copy before a restore's its date and time, so
// that it comes before the day it was made on.
QString sortKey(const QString &backup) {
    if (IsBackupDay(backup))
        return backup;
    const QString time = keptTimeText(backup);
    // A kept name "<prefix><date>-HHmmss" gives "<date> HHmmss". That extends the day's own key,
    // so in the descending sort a copy made on a day comes before that day's folder. A "-2" suffix
    // likewise places it before the bare name of the same second.
    return time.left(10) + QLatin1Char(' ') + time.mid(11);
}

bool isBackupName(const QString &name) {
    return IsBackupDay(name) || IsBeforeRestoreBackup(name) || IsBeforeUpdateBackup(name);
}

// Removes the folders left empty between `file` and `top` (not `top` itself).
void removeEmptyFolders(const QString &file, const QString &top) {
    QDir dir = QFileInfo(file).absoluteDir();
    // Walks up while strictly inside `top`. rmdir() fails on a folder that still holds anything,
    // and that stops the walk.
    while (dir.absolutePath() != top && dir.absolutePath().startsWith(top + QLatin1Char('/'))) {
        const QString name = dir.dirName();
        if (!dir.cdUp() || !dir.rmdir(name))
            break;
    }
}

} // namespace

bool IsBackupDay(const QString &day) {
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // The pattern checks the shape; QDate then rejects days that do not exist, such as a 30th of
    // February.
    return pattern.match(day).hasMatch() && QDate::fromString(day, DayFormat).isValid();
}

bool IsBeforeRestoreBackup(const QString &name) {
    return isKeptName(name, BeforeRestorePrefix);
}

bool IsBeforeUpdateBackup(const QString &name) {
    return isKeptName(name, BeforeUpdatePrefix);
}

QString RecordsBackup::takeCopyFailure(const QString &path) {
    // Only a failure recorded for this same path, compared after cleanPath, is handed out.
    // std::exchange clears it, so each failure is taken once.
    if (m_copyFailure.first.isEmpty() ||
        QDir::cleanPath(m_copyFailure.first) != QDir::cleanPath(path))
        return {};
    return std::exchange(m_copyFailure, {}).second;
}

RecordsBackup::RecordsBackup(QString recordsDir, const QStringList &recordFiles, Clock today)
    : m_recordsDir(QDir::cleanPath(QDir(recordsDir).absolutePath())) {
    setClock(std::move(today));
    for (const QString &file : recordFiles) {
        // A file outside the records folder has no relative path and is not watched.
        const QString relative = relativeOf(file);
        if (!relative.isEmpty())
            m_recordFiles.insert(relative);
    }
}

void RecordsBackup::setClock(Clock today) {
    // Without a clock the system date decides which day folder a copy goes in.
    m_today = today ? std::move(today) : Clock([] { return QDate::currentDate(); });
}

void RecordsBackup::install() {
    // A second install would replace the saved previous hook with this object's own.
    if (m_installed)
        return;
    // The earlier hook is kept for uninstall() to put back; this hook calls only beforeSave().
    m_previousHook = SetBeforeReplaceHook([this](const QString &path) { beforeSave(path); });
    m_installed = true;
}

void RecordsBackup::uninstall() {
    if (m_installed)
        SetBeforeReplaceHook(std::move(m_previousHook));
    m_previousHook = {};
    m_installed = false;
}

QString RecordsBackup::relativeOf(const QString &path) const {
    // The folder itself gives an empty result, since the prefix ends in a slash.
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QString prefix = m_recordsDir + QLatin1Char('/');
    if (!clean.startsWith(prefix))
        return {};
    return clean.mid(prefix.size());
}

void RecordsBackup::beforeSave(const QString &path) {
    const QString relative = relativeOf(path);
    if (relative.isEmpty() || !m_recordFiles.contains(relative) || m_copied.contains(relative))
        return;
    // A file that does not exist yet is not marked as copied. When the first save of a run creates
    // it, its next save copies what that first save wrote.
    if (!QFileInfo::exists(path))
        return;                // nothing to keep yet
    // Marked before the copy, so a failed copy is not tried again on every save of the run.
    m_copied.insert(relative); // once a run, whether or not the copy can be made
    const QDate today = m_today();
    const QString copy = CopyOf(m_recordsDir, today.toString(DayFormat), relative);
    // For example, a copy made by an earlier run of the same day.
    if (QFileInfo::exists(copy))
        return; // the day keeps the state it began with
    QByteArray bytes;
    if (!readFile(path, bytes)) {
        m_copyFailure = {path, QStringLiteral("cannot read %1").arg(path)};
        qWarning("backup: %s", qPrintable(m_copyFailure.second));
        return;
    }
    if (!QDir().mkpath(QFileInfo(copy).absolutePath())) {
        m_copyFailure = {path, QStringLiteral("cannot make the folder of %1").arg(copy)};
        qWarning("backup: %s", qPrintable(m_copyFailure.second));
        return;
    }
    QString error;
    if (!writeQuietly(copy, bytes, &error)) {
        m_copyFailure = {path, error};
        qWarning("backup: %s", qPrintable(error));
        return;
    }
    // Pruning runs only after a new copy was made.
    prune(today);
}

void RecordsBackup::prune(const QDate &today) const {
    const QString folder = Folder(m_recordsDir);
    // Of every file the copies of its newest DaysKept days stay. Only older days give way: a
    // day after today (a clock set back) is kept as it is.
    const QString newestDay = today.toString(DayFormat);
    // Days() lists newest first, so the count for a file reaches DaysKept at its DaysKept-th
    // newest day. Every older copy of it is then removed. Days after today are skipped before
    // counting, so they use up none of a file's count.
    QHash<QString, int> copiesSeen;
    for (const QString &day : Days(m_recordsDir)) {
        if (day > newestDay)
            continue;
        bool emptied = true;
        for (const QString &file : Files(m_recordsDir, day)) {
            if (++copiesSeen[file] <= DaysKept) {
                emptied = false;
                continue;
            }
            const QString copy = CopyOf(m_recordsDir, day, file);
            if (!QFile::remove(copy)) {
                qWarning("backup: cannot remove %s", qPrintable(copy));
                emptied = false;
                continue;
            }
            // Empty subfolders inside the day folder go; the day folder itself is removed below
            // only when all its files went.
            removeEmptyFolders(copy, folder + QLatin1Char('/') + day);
        }
        // removeRecursively also removes leftover dot files that Files() does not list.
        if (emptied && !QDir(folder + QLatin1Char('/') + day).removeRecursively())
            qWarning("backup: cannot remove %s/%s", qPrintable(folder), qPrintable(day));
    }
    // Before-restore and before-update copies are counted apart. Since Backups() is newest first,
    // indexes from RestoresKept onward are the oldest of each kind.
    for (const auto &kept : {IsBeforeRestoreBackup, IsBeforeUpdateBackup}) {
        QStringList copies = Backups(m_recordsDir);
        copies.removeIf([kept](const QString &name) { return !kept(name); });
        for (qsizetype i = RestoresKept; i < copies.size(); ++i) {
            if (!QDir(folder + QLatin1Char('/') + copies[i]).removeRecursively())
                qWarning("backup: cannot remove %s/%s", qPrintable(folder), qPrintable(copies[i]));
        }
    }
}

QString RecordsBackup::Folder(const QString &recordsDir) {
    return QDir::cleanPath(recordsDir) + QStringLiteral("/backup");
}

QStringList RecordsBackup::Backups(const QString &recordsDir) {
    QStringList backups;
    const QStringList folders =
        QDir(Folder(recordsDir)).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &name : folders) {
        // Only backup names holding at least one listed file count, so an empty folder is neither
        // listed nor pruned.
        if (isBackupName(name) && !Files(recordsDir, name).isEmpty())
            backups.append(name);
    }
    std::sort(backups.begin(), backups.end(),
              [](const QString &a, const QString &b) { return sortKey(a) > sortKey(b); });
    return backups;
}

QStringList RecordsBackup::Days(const QString &recordsDir) {
    QStringList days = Backups(recordsDir);
    days.removeIf([](const QString &name) { return !IsBackupDay(name); });
    return days;
}

QString RecordsBackup::LastBeforeRestore(const QString &recordsDir) {
    for (const QString &name : Backups(recordsDir)) {
        // Backups() sorts newest first, so the first match is the newest.
        if (IsBeforeRestoreBackup(name))
            return name;
    }
    return {};
}

QDateTime RecordsBackup::TimeOf(const QString &backup) {
    if (IsBackupDay(backup))
        return QDate::fromString(backup, DayFormat).startOfDay();
    if (!IsBeforeRestoreBackup(backup) && !IsBeforeUpdateBackup(backup))
        return {};
    // The first 17 characters are the time; a "-n" suffix is dropped.
    return QDateTime::fromString(keptTimeText(backup).left(17), KeptTimeFormat);
}

QStringList RecordsBackup::Files(const QString &recordsDir, const QString &backup) {
    // Only backup names are joined to the folder, so a name such as ".." never leads outside it.
    if (!isBackupName(backup))
        return {};
    const QString root = Folder(recordsDir) + QLatin1Char('/') + backup;
    QStringList files;
    // Links are not followed: a restore writes only what lies in the backup's folder itself.
    QDirIterator it(root, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QFileInfo(path).fileName();
        if (name.startsWith(QLatin1Char('.')))
            continue; // a temporary file left by a copy that was cut short
        // QDirIterator yields paths under `root`; cutting it and its slash leaves the relative
        // path.
        files.append(path.mid(root.size() + 1));
    }
    files.sort();
    return files;
}

QString RecordsBackup::CopyOf(const QString &recordsDir, const QString &backup,
                              const QString &file) {
    return Folder(recordsDir) + QLatin1Char('/') + backup + QLatin1Char('/') + file;
}

QString RecordsBackup::newKeptName(const QString &prefix) const {
    // The day comes from the object's clock, the time of day from the system clock.
    const QDateTime now(m_today(), QTime::currentTime());
    const QString base = prefix + now.toString(KeptTimeFormat);
    QString name = base;
    // The first name is bare; then "-2", "-3" and so on until the name is free.
    for (int n = 2; QFileInfo::exists(Folder(m_recordsDir) + QLatin1Char('/') + name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

RecordsBackup::Restored RecordsBackup::restore(const QString &backup, const QStringList &only) {
    Restored result;
    QStringList files = Files(m_recordsDir, backup);
    if (!only.isEmpty())
        files.removeIf([&only](const QString &file) { return !only.contains(file); });
    if (files.isEmpty()) {
        result.error = QStringLiteral("no backup named %1 in %2").arg(backup, Folder(m_recordsDir));
        return result;
    }
    // A journal left behind means a restore was cut short; no new one starts until it is finished.
    if (QFileInfo::exists(RestoreJournalPath(m_recordsDir))) {
        result.error = QStringLiteral("an earlier restore is unfinished (%1)")
                           .arg(RestoreJournalPath(m_recordsDir));
        return result;
    }
    // Everything is read before anything is written.
    QList<QByteArray> contents;
    for (const QString &file : files) {
        QByteArray bytes;
        if (!readFile(CopyOf(m_recordsDir, backup, file), bytes)) {
            result.error = QStringLiteral("cannot read %1").arg(CopyOf(m_recordsDir, backup, file));
            return result;
        }
        contents.append(bytes);
    }

    // What is replaced is kept first, all of it, so that the restore itself can be undone.
    QString error;
    result.keptAs = keep(BeforeRestorePrefix, files, &error);
    // keep() sets `error` only on a failure. When none of the files exists yet, keptAs is empty
    // and the restore goes on.
    if (!error.isEmpty()) {
        result.error = QStringLiteral("cannot keep what the restore would replace: %1").arg(error);
        return result;
    }

    // Staged beside the records, under a journal, then switched in.
    const QString journalPath = RestoreJournalPath(m_recordsDir);
    // The journal lists every file, so FinishInterruptedRestore knows what to roll back or switch
    // in.
    RestoreJournal journal{RestoreJournal::Stage::Staging, backup, files};
    QDir().mkpath(QFileInfo(journalPath).absolutePath());
    if (!writeQuietly(journalPath, FormatRestoreJournal(journal), &error)) {
        result.error = error;
        return result;
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString target = m_recordsDir + QLatin1Char('/') + files[i];
        const QString staged = StagedRecordPath(m_recordsDir, files[i]);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!writeQuietly(staged, contents[i], &error)) {
            FinishInterruptedRestore(m_recordsDir); // rolls the staged files back
            result.error = error;
            return result;
        }
        // A staged file takes the permissions of the file it will replace.
        if (QFileInfo::exists(target))
            QFile::setPermissions(staged, QFile::permissions(target));
    }
    // The journal's stage tells FinishInterruptedRestore which way to finish: the rollback above
    // happens while it is still Staging.
    journal.stage = RestoreJournal::Stage::Switching;
    if (!writeQuietly(journalPath, FormatRestoreJournal(journal), &error)) {
        FinishInterruptedRestore(m_recordsDir);
        result.error = error;
        return result;
    }
    for (const QString &file : files) {
        m_recordFiles.insert(file);
        // Watching the restored files means their day copy is taken here, before the switch
        // replaces them, unless one was already made this run.
        beforeSave(m_recordsDir + QLatin1Char('/') + file); // the day's first copy, if none yet
    }
    const InterruptedRestore switched = FinishInterruptedRestore(m_recordsDir);
    // Only a completed switch is success; any other outcome returns its error.
    if (switched.outcome != InterruptedRestore::Outcome::Completed) {
        result.error = switched.error;
        return result;
    }
    result.ok = true;
    result.files = files;
    return result;
}

QString RecordsBackup::keepBeforeUpdate(const QStringList &files, QString *error) {
    return keep(BeforeUpdatePrefix, files, error);
}

QString RecordsBackup::keep(const QString &prefix, const QStringList &files, QString *error) {
    // A learner's copy never saved stands for the shipped file it was read from.
    const QString name = newKeptName(prefix);
    const QString folder = Folder(m_recordsDir) + QLatin1Char('/') + name;
    for (const QString &file : files) {
        const QString current = ContentPaths::readable(m_recordsDir + QLatin1Char('/') + file);
        // A file with neither a learner's copy nor a shipped one is skipped.
        if (current.isEmpty() || !QFileInfo::exists(current))
            continue;
        QByteArray bytes;
        QString why;
        const QString copy = CopyOf(m_recordsDir, name, file);
        if (!readFile(current, bytes))
            why = QStringLiteral("cannot read %1").arg(current);
        else if (!QDir().mkpath(QFileInfo(copy).absolutePath()))
            why = QStringLiteral("cannot make the folder of %1").arg(copy);
        else
            writeQuietly(copy, bytes, &why);
        if (!why.isEmpty()) {
            // One failure removes the whole partly written folder, so a kept copy is all or
            // nothing.
            QDir(folder).removeRecursively();
            if (error)
                *error = why;
            return {};
        }
    }
    // Nothing was copied, so there is no name to give; `error` stays untouched.
    if (!QFileInfo::exists(folder))
        return {};
    // The new copy counts against RestoresKept, so the oldest of its kind may go.
    prune(m_today());
    return name;
}
