#include "content/RecordsBackup.h"

#include "content/AtomicFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QString DayFormat = QStringLiteral("yyyy-MM-dd");

// Reads a whole file; false when it cannot be read.
bool readFile(const QString &path, QByteArray &bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// An atomic save whose failure is not the learner's action failing: the caller tells what it
// means, so the process's reporter stays out of it.
bool writeQuietly(const QString &path, const QByteArray &bytes, QString *error) {
    SaveFailureReporter previous = SetSaveFailureReporter({});
    const bool ok = WriteFileAtomically(path, bytes, error);
    SetSaveFailureReporter(std::move(previous));
    return ok;
}

} // namespace

bool IsBackupDay(const QString &day) {
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return pattern.match(day).hasMatch() && QDate::fromString(day, DayFormat).isValid();
}

RecordsBackup::RecordsBackup(QString recordsDir, const QStringList &wordFiles, Clock today)
    : m_recordsDir(QDir::cleanPath(QDir(recordsDir).absolutePath())) {
    setClock(std::move(today));
    for (const QString &file : wordFiles) {
        const QString relative = relativeOf(file);
        if (!relative.isEmpty())
            m_wordFiles.insert(relative);
    }
}

void RecordsBackup::setClock(Clock today) {
    m_today = today ? std::move(today) : Clock([] { return QDate::currentDate(); });
}

void RecordsBackup::install() {
    if (m_installed)
        return;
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
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QString prefix = m_recordsDir + QLatin1Char('/');
    if (!clean.startsWith(prefix))
        return {};
    return clean.mid(prefix.size());
}

void RecordsBackup::beforeSave(const QString &path) {
    const QString relative = relativeOf(path);
    if (relative.isEmpty() || !m_wordFiles.contains(relative) || m_copied.contains(relative))
        return;
    m_copied.insert(relative); // once a run, whether or not the copy can be made
    const QString day = m_today().toString(DayFormat);
    const QString copy = CopyOf(m_recordsDir, day, relative);
    if (QFileInfo::exists(copy))
        return; // the day keeps the state it began with
    QByteArray bytes;
    if (!readFile(path, bytes)) {
        qWarning("backup: cannot read %s", qPrintable(path));
        return;
    }
    if (!QDir().mkpath(QFileInfo(copy).absolutePath())) {
        qWarning("backup: cannot make the folder of %s", qPrintable(copy));
        return;
    }
    QString error;
    if (!writeQuietly(copy, bytes, &error)) {
        qWarning("backup: %s", qPrintable(error));
        return;
    }
    prune(day);
}

void RecordsBackup::prune(const QString &newestDay) const {
    QStringList days = Days(m_recordsDir);
    // Only older days give way: a day after today (a clock set back) is kept as it is.
    days.erase(std::remove_if(days.begin(), days.end(),
                              [&newestDay](const QString &day) { return day > newestDay; }),
               days.end());
    QDir folder(Folder(m_recordsDir));
    for (qsizetype i = DaysKept; i < days.size(); ++i) {
        QDir old(folder.filePath(days[i]));
        if (!old.removeRecursively())
            qWarning("backup: cannot remove %s", qPrintable(old.path()));
    }
}

QString RecordsBackup::Folder(const QString &recordsDir) {
    return QDir::cleanPath(recordsDir) + QStringLiteral("/backup");
}

QStringList RecordsBackup::Days(const QString &recordsDir) {
    QStringList days;
    const QStringList folders =
        QDir(Folder(recordsDir)).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &day : folders) {
        if (IsBackupDay(day) && !Files(recordsDir, day).isEmpty())
            days.append(day);
    }
    std::sort(days.begin(), days.end(), std::greater<>());
    return days;
}

QStringList RecordsBackup::Files(const QString &recordsDir, const QString &day) {
    if (!IsBackupDay(day))
        return {};
    const QString root = Folder(recordsDir) + QLatin1Char('/') + day;
    QStringList files;
    // Links are not followed: a restore writes only what lies in the day's folder itself.
    QDirIterator it(root, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QFileInfo(path).fileName();
        if (name.startsWith(QLatin1Char('.')))
            continue; // a temporary file left by a copy that was cut short
        files.append(path.mid(root.size() + 1));
    }
    files.sort();
    return files;
}

QString RecordsBackup::CopyOf(const QString &recordsDir, const QString &day, const QString &file) {
    return Folder(recordsDir) + QLatin1Char('/') + day + QLatin1Char('/') + file;
}

RecordsBackup::Restored RecordsBackup::restore(const QString &day, const QStringList &only) {
    Restored result;
    const QStringList files = Files(m_recordsDir, day);
    if (files.isEmpty()) {
        result.error = QStringLiteral("no backup of %1 in %2").arg(day, Folder(m_recordsDir));
        return result;
    }
    result.ok = true;
    for (const QString &file : files) {
        if (!only.isEmpty() && !only.contains(file))
            continue;
        QByteArray bytes;
        if (!readFile(CopyOf(m_recordsDir, day, file), bytes)) {
            result.ok = false;
            result.error = QStringLiteral("cannot read %1").arg(CopyOf(m_recordsDir, day, file));
            continue;
        }
        const QString target = m_recordsDir + QLatin1Char('/') + file;
        // What is replaced is kept first, so that the restore itself can be undone.
        m_wordFiles.insert(file);
        if (QFileInfo::exists(target) && !m_installed)
            beforeSave(target);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QString error;
        if (!writeQuietly(target, bytes, &error)) {
            result.ok = false;
            result.error = error;
            continue;
        }
        result.files.append(file);
    }
    return result;
}
