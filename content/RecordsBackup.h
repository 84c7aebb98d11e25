#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

// Copies of the learner's word files, one folder a day: <records folder>/backup/<yyyy-mm-dd>/,
// beside the records' Data (the program folder when portable, the learner's folder of records
// when installed). A copy keeps its path below the records folder ("Data/RJ/xml/hanzi1.xml"),
// so that a restore knows where it goes.
//
// The first save of a word file in a run copies the file as it was before that save; later saves
// of the run copy nothing. A day keeps its first copy of a file, so that a second run of the same
// day cannot overwrite the state the day began with. The last DaysKept days that have a backup
// are kept; older days are removed when a new day's folder is made.
class RecordsBackup {
public:
    using Clock = std::function<QDate()>;
    static constexpr int DaysKept = 10;

    // Backs up the files in `wordFiles` (paths below `recordsDir`); `today` tells the date of
    // a copy (the system's date when empty).
    RecordsBackup(QString recordsDir, const QStringList &wordFiles, Clock today = {});
    ~RecordsBackup() { uninstall(); }
    RecordsBackup(const RecordsBackup &) = delete;
    RecordsBackup &operator=(const RecordsBackup &) = delete;

    void setClock(Clock today);
    // Called before `path` is replaced: copies it when it is one of the word files and was not
    // copied in this run. Never fails a save: a copy that cannot be made is only logged.
    void beforeSave(const QString &path);
    // Makes no copy of `relative` in this run: a damaged file about to be replaced by its backup
    // is not worth keeping over the day's good copy.
    void skipInThisRun(const QString &relative) { m_copied.insert(relative); }

    // Makes this the hook of every atomic save of the process (AtomicFile) until uninstall(),
    // which puts back the hook it replaced.
    void install();
    void uninstall();

    const QString &recordsDir() const { return m_recordsDir; }
    // `path` below the records folder ("Data/RJ/xml/hanzi1.xml"); empty when outside it.
    QString relativeOf(const QString &path) const;

    // The folder of the backups of `recordsDir`.
    static QString Folder(const QString &recordsDir);
    // The days with a backup, newest first, as "yyyy-MM-dd".
    static QStringList Days(const QString &recordsDir);
    // The files of a day's backup, as paths below the records folder ("Data/RJ/xml/hanzi1.xml"),
    // sorted; empty for a day that has no backup.
    static QStringList Files(const QString &recordsDir, const QString &day);
    // The copy of `file` (a path below the records folder) in the backup of `day`.
    static QString CopyOf(const QString &recordsDir, const QString &day, const QString &file);

    struct Restored {
        bool ok = false;
        QStringList files; // the files written back, below the records folder
        QString error;     // in English, for the content kit
    };
    // Writes the files of `day`'s backup (all of them, or only those in `only`) back over the
    // records, each with an atomic save. Each file replaced is first copied into today's backup
    // (unless this run copied it already), so that a restore can itself be undone.
    Restored restore(const QString &day, const QStringList &only = {});

private:
    void prune(const QString &newestDay) const;

    QString m_recordsDir;
    QSet<QString> m_wordFiles; // below the records folder
    QSet<QString> m_copied;    // copied (or tried) in this run
    Clock m_today;
    bool m_installed = false;
    std::function<void(const QString &)> m_previousHook;
};

// True when `day` is a date written "yyyy-MM-dd".
bool IsBackupDay(const QString &day);
