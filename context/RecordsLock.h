#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

class ContentPaths;

// One program per folder of records: two programs saving the same word files would each write
// back what it read and undo the other's answers. The lock is the file "veltaro.lock" beside
// the records' Data (the program folder when portable, the learner's records folder when
// installed). A lock left by a program that was killed is taken over.
class RecordsLock {
public:
    explicit RecordsLock(const ContentPaths &paths);

    enum class Result {
        Locked,        // this program holds the records
        HeldElsewhere, // another running program does
        LeftBehind,    // a program on another computer holds it, or a program on this one
                       // that is gone (a portable copy on a stick, moved after a crash): it
                       // cannot be told from here whether that program still runs
        Unavailable,   // no lock file can be made there (a folder the learner cannot write);
                       // the program runs, and its saves say what is wrong
    };
    Result tryLock();
    // Takes over a lock LeftBehind, once the learner said that no program uses the records.
    Result takeOver();
    // The computer named in the lock found by the last tryLock().
    const QString &ownerHost() const { return m_ownerHost; }

    QString lockFilePath() const { return m_path; }
    QString recordsDir() const { return m_recordsDir; }

private:
    QString m_recordsDir;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    QString m_ownerHost;
};

// The box a second start shows before it ends.
QString AlreadyRunningTitle();
QString AlreadyRunningText(const QString &recordsDir);
// The question a start asks about a lock LeftBehind: 是 opens the records all the same.
QString LockLeftBehindText(const QString &recordsDir, const QString &lockFile,
                           const QString &ownerHost);
