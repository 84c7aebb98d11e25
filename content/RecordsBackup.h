#pragma once

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

// Copies of the learner's records (the word files and Set.ini) in the folder "backup" beside the
// records' Data (the program folder when portable, the learner's folder of records when
// installed). A copy keeps its path below the records folder ("Data/RJ/xml/hanzi1.xml"), so that
// a restore knows where it goes. Two kinds of backup lie there, each a folder:
//
// - "<yyyy-mm-dd>", a day: the first save of a file in a run copies the file as it was before
//   that save; later saves of the run copy nothing. A day keeps its first copy of a file, so that
//   a second run of the same day cannot overwrite the state the day began with. Of every file
//   the copies of the last DaysKept days that hold one are kept, so a volume studied rarely keeps
//   its copies however often the others are saved.
// - "before-restore-<yyyy-mm-dd-hhmmss>": what a restore replaced, every file of it, made before
//   the restore changes anything; "before-update-<...>" likewise the word files an update of the
//   content rebuilt (ContentUpdate). The newest RestoresKept of each kind are kept.
class RecordsBackup {
public:
    using Clock = std::function<QDate()>;
    static constexpr int DaysKept = 10;
    static constexpr int RestoresKept = 10;

    // Backs up the files in `recordFiles` (paths below `recordsDir`); `today` tells the date of
    // a copy (the system's date when empty).
    RecordsBackup(QString recordsDir, const QStringList &recordFiles, Clock today = {});
    ~RecordsBackup() { uninstall(); }
    RecordsBackup(const RecordsBackup &) = delete;
    RecordsBackup &operator=(const RecordsBackup &) = delete;

    void setClock(Clock today);
    // Called before `path` is replaced: copies it when it is one of the record files and was not
    // copied in this run. Never fails a save: a copy that cannot be made is remembered
    // (lastCopyFailure()) and logged.
    void beforeSave(const QString &path);
    // Makes no copy of `relative` in this run: a damaged file about to be replaced by its backup
    // is not worth keeping over the day's good copy.
    void skipInThisRun(const QString &relative) { m_copied.insert(relative); }
    // Why the day's copy of `path` could not be made, in English; empty when it could, or when
    // the last copy that failed was of another file. Taken once.
    QString takeCopyFailure(const QString &path);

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
    // Every backup (days and the copies made before restores), newest first: a copy made before
    // a restore comes before the day it was made on, whose copies are older.
    static QStringList Backups(const QString &recordsDir);
    // The newest copy made before a restore; empty when there is none.
    static QString LastBeforeRestore(const QString &recordsDir);
    // The files of a backup, as paths below the records folder ("Data/RJ/xml/hanzi1.xml"),
    // sorted; empty for a name that is no backup.
    static QStringList Files(const QString &recordsDir, const QString &backup);
    // The copy of `file` (a path below the records folder) in `backup`.
    static QString CopyOf(const QString &recordsDir, const QString &backup, const QString &file);
    // When `backup` was made: a day at its start, a copy before a restore at its time.
    static QDateTime TimeOf(const QString &backup);

    struct Restored {
        bool ok = false;
        QStringList files; // the files written back, below the records folder
        QString keptAs;    // the backup holding what the restore replaced
        QString error;     // in English, for the content kit
    };
    // Puts the files of `backup` (all of them, or only those in `only`) back over the records,
    // all or none: what they replace is first copied into a new "before-restore-" backup, the
    // new files are written beside the records and then switched in under a journal
    // (RestoreJournal), which the next start finishes should this be cut short. A restore
    // refuses to start while an earlier one is unfinished.
    Restored restore(const QString &backup, const QStringList &only = {});

    // Keeps `files` (below the records folder) as they are now as a "before-update-" backup, before
    // an update of the content changes them; its name (empty when none of them exists, or on
    // failure, with `error` set).
    QString keepBeforeUpdate(const QStringList &files, QString *error);

private:
    void prune(const QDate &today) const;
    QString newKeptName(const QString &prefix) const;
    QString keep(const QString &prefix, const QStringList &files, QString *error);

    QString m_recordsDir;
    QSet<QString> m_recordFiles; // below the records folder
    QSet<QString> m_copied;      // copied (or tried) in this run
    Clock m_today;
    bool m_installed = false;
    std::pair<QString, QString> m_copyFailure; // the file, and why its copy failed
    std::function<void(const QString &)> m_previousHook;
};

// True when `day` is a date written "yyyy-MM-dd".
bool IsBackupDay(const QString &day);
// True when `name` is a copy made before a restore: "before-restore-yyyy-MM-dd-hhmmss", with
// "-N" after it when several were made in one second.
bool IsBeforeRestoreBackup(const QString &name);
// The same for a copy made before an update of the content: "before-update-...".
bool IsBeforeUpdateBackup(const QString &name);
