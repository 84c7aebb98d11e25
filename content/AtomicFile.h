#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// Replaces a file so that a crash, a full disk or a write error never leaves it truncated: the
// bytes go to a temporary file beside it, which is flushed to disk and renamed over the old one
// only when every byte was written. On failure the old file stays as it was.
class AtomicFile {
public:
    explicit AtomicFile(const QString &path);
    bool open();
    void write(const char *data, qint64 size);
    // False (and the old file kept) when anything failed since open().
    bool commit(QString *error = nullptr);

private:
    QSaveFile m_file;
    bool m_ok = false;
};

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);
