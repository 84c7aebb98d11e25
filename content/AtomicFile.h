#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>

// Replaces a file so that a crash, a full disk or a write error never leaves it truncated: the
// bytes go to a temporary file beside it, which is flushed to disk and renamed over the old one
// only when every byte was written. On failure the old file stays as it was.
//
// The temporary file is named ".<name>.veltaro-XXXXXX" (six letters or digits). A process killed
// between its creation and the rename leaves one behind; the next write of the same file removes
// such leftovers. The new file keeps the old one's permission bits and, where the writer may set
// it, its owner, so a save by root neither opens up nor takes over a learner's file. A file the
// writer may not write (a read-only word file) is refused, although the folder would allow a
// rename over it.
class AtomicFile {
public:
    explicit AtomicFile(const QString &path);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    bool open();
    void write(const char *data, qint64 size);
    // False (and the old file kept) when anything failed since open().
    bool commit(QString *error = nullptr);

    // The pattern of the temporary files beside `fileName` (a name without folder), for tests.
    static QString temporaryNamePattern(const QString &fileName);

    // Tests replace the system's write() to see how a full disk is reported.
    using WriteFunction = long (*)(int fd, const void *data, std::size_t size);
    static void setWriteFunctionForTesting(WriteFunction write);

private:
    void fail(const QString &what, int error);
    bool flushBuffer();
    void discard();

    QString m_path;      // the file replaced (a symbolic link's target)
    QString m_temporary; // the temporary file beside it
    int m_fd = -1;
    bool m_ok = false;
    QString m_error;
    QByteArray m_buffer;
};

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);
