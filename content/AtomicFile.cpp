#include "content/AtomicFile.h"

AtomicFile::AtomicFile(const QString &path)
    : m_file(path) {
}

bool AtomicFile::open() {
    m_ok = m_file.open(QIODevice::WriteOnly);
    return m_ok;
}

void AtomicFile::write(const char *data, qint64 size) {
    if (m_ok)
        m_ok = m_file.write(data, size) == size;
}

bool AtomicFile::commit(QString *error) {
    // QFile buffers: a write error (full disk, size limit) may only show at flush, and commit()
    // does not always notice it, so flush and check before the rename.
    if (m_ok)
        m_ok = m_file.flush() && m_file.error() == QFileDevice::NoError;
    if (!m_ok) {
        if (error)
            *error =
                QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString());
        m_file.cancelWriting();
        return false;
    }
    if (!m_file.commit()) {
        if (error)
            *error =
                QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString());
        return false;
    }
    return true;
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error) {
    AtomicFile file(path);
    file.open();
    file.write(bytes.constData(), bytes.size());
    return file.commit(error);
}
