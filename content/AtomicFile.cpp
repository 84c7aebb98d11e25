#include "content/AtomicFile.h"

#include <QSaveFile>

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error) {
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    // QFile buffers: a write error (full disk, size limit) may only show at flush, and commit()
    // does not always notice it, so flush and check before the rename.
    written = written && file.write(bytes) == bytes.size() && file.flush() &&
              file.error() == QFileDevice::NoError;
    if (!written) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
