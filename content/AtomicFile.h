#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>

// Why a file could not be saved.
struct SaveFailure {
    enum class Cause {
        File,    // the file itself could not be written: no permission, a full disk, a disk error
        Folder,  // no temporary file could be made beside it: the folder is not writable,
                 // missing or full
        Content, // the file holds what a save would lose, so it is left alone
        Unreadable, // the file to change could not be read (missing, or not XML)
    };
    QString file;  // the file that was to be saved, never the temporary file beside it
    int error = 0; // the system's error number; 0 for Content and Unreadable
    Cause cause = Cause::File;
    QString detail; // in English, for the content kit: "cannot write FILE: reason"
};

// Title and text of the box that tells the learner: the file and the reason, in Chinese, and
// that what was just done was not saved.
QString SaveFailureTitle();
QString SaveFailureReason(const SaveFailure &failure);
QString SaveFailureText(const SaveFailure &failure);

// Every failed save of the process goes to the reporter, so none can pass unnoticed, whoever
// saved: the program shows it to the learner, the content kit installs none (its commands
// print the detail). Returns the reporter that was installed before.
using SaveFailureReporter = std::function<void(const SaveFailure &)>;
SaveFailureReporter SetSaveFailureReporter(SaveFailureReporter reporter);
void ReportSaveFailure(const SaveFailure &failure);

// Called with a file that exists and is about to be replaced, before any byte of it changes: the
// records' backup copies it there. Returns the hook that was installed before.
using BeforeReplaceHook = std::function<void(const QString &path)>;
BeforeReplaceHook SetBeforeReplaceHook(BeforeReplaceHook hook);
// Hands a file about to be removed to the hook, as if it were replaced: the backup keeps a record
// that is done with like one that is rewritten.
void BeforeRemoving(const QString &path);

// Replaces a file so that a crash, a full disk or a write error never leaves it truncated: the
// bytes go to a temporary file beside it, which is flushed to disk and renamed over the old one
// only when every byte was written. On failure the old file stays as it was.
//
// The temporary file is named ".<name>.veltaro-XXXXXX" (six letters or digits). A process killed
// between its creation and the rename leaves one behind; the next write of the same file removes
// such leftovers. The new file keeps the old one's permission bits and, where the writer may set
// it, its owner, so a save by root neither opens up nor takes over a learner's file. A file the
// writer may not write (a read-only word file) is refused, although the folder would allow a
// rename over it. After the rename the folder is synced too, so that the new name survives a
// power loss. The missing folders of a learner's copy of a record are made (ContentPaths).
// Every failure is handed to ReportSaveFailure().
class AtomicFile {
public:
    explicit AtomicFile(const QString &path);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    bool open();
    void write(const char *data, qint64 size);
    // False (and the old file kept) when anything failed since open(); the failure is then
    // reported (ReportSaveFailure) and its detail put in `error`.
    bool commit(QString *error = nullptr);
    const SaveFailure &failure() const { return m_failure; }

    // The pattern of the temporary files beside `fileName` (a name without folder), for tests.
    static QString temporaryNamePattern(const QString &fileName);

    // Tests replace the system's write() to see how a full disk is reported.
    using WriteFunction = long (*)(int fd, const void *data, std::size_t size);
    static void setWriteFunctionForTesting(WriteFunction write);
    // Tests replace the system's open() of the temporary file to see how a folder the learner
    // cannot write, or a read-only disk, is reported (root may write any folder).
    using OpenFunction = int (*)(const char *path, int flags, int mode);
    static void setOpenFunctionForTesting(OpenFunction open);

private:
    void fail(SaveFailure::Cause cause, int error);
    bool flushBuffer();
    void discard();

    QString m_path;       // the file replaced (a symbolic link's target)
    QString m_temporary;  // the temporary file beside it
    QString m_madeFolder; // the highest folder this save made, until it succeeds
    int m_fd = -1;
    bool m_ok = false;
    SaveFailure m_failure;
    QByteArray m_buffer;
};

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Makes renames in `folder` durable (a power loss would otherwise bring back the old names).
void SyncFolder(const QString &folder);
