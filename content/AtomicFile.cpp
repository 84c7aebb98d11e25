#include "content/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr qsizetype BufferSize = 64 * 1024;
constexpr int OpenAttempts = 100;

long systemWrite(int fd, const void *data, std::size_t size) {
#ifdef Q_OS_WIN
    return ::_write(fd, data, unsigned(size));
#else
    return long(::write(fd, data, size));
#endif
}

AtomicFile::WriteFunction writeFunction = systemWrite;

// "no space left on device": the system's text, in the lower case of our own messages.
QString errorText(int error) {
    QString text = QString::fromStdString(std::generic_category().message(error));
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

QString randomSuffix() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
    return suffix;
}

QString temporaryPrefix(const QString &fileName) {
    return QLatin1Char('.') + fileName + QStringLiteral(".veltaro-");
}

void removeLeftovers(const QFileInfo &target) {
    const QString prefix = temporaryPrefix(target.fileName());
    const QRegularExpression pattern(AtomicFile::temporaryNamePattern(target.fileName()));
    QDir folder = target.absoluteDir();
    const QStringList candidates = folder.entryList(
        {prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : candidates) {
        if (pattern.match(name).hasMatch())
            folder.remove(name);
    }
}

} // namespace

AtomicFile::AtomicFile(const QString &path)
    : m_path(path) {
}

AtomicFile::~AtomicFile() {
    discard();
}

QString AtomicFile::temporaryNamePattern(const QString &fileName) {
    return QLatin1Char('^') + QRegularExpression::escape(temporaryPrefix(fileName)) +
           QStringLiteral("[A-Za-z0-9]{6}$");
}

void AtomicFile::setWriteFunctionForTesting(WriteFunction write) {
    writeFunction = write ? write : systemWrite;
}

void AtomicFile::fail(const QString &what, int error) {
    if (m_ok)
        m_error = QStringLiteral("cannot write %1: %2").arg(what, errorText(error));
    m_ok = false;
}

bool AtomicFile::open() {
    discard();
    m_ok = true;
    m_error.clear();
    m_buffer.clear();
    m_buffer.reserve(BufferSize);

    // A link is followed, so that the file it points to is the one replaced.
    QFileInfo target(m_path);
    if (target.isSymLink()) {
        const QString linked = target.canonicalFilePath();
        if (!linked.isEmpty())
            target = QFileInfo(linked);
    }
    m_path = target.absoluteFilePath();
    const QByteArray path = QFile::encodeName(m_path);

#ifdef Q_OS_WIN
    struct _stat64 old {};
    const bool exists = ::_wstat64(reinterpret_cast<const wchar_t *>(m_path.utf16()), &old) == 0;
    if (exists && !(old.st_mode & _S_IWRITE)) {
        fail(m_path, EACCES);
        return false;
    }
#else
    struct stat old {};
    const bool exists = ::stat(path.constData(), &old) == 0;
    if (exists && ::access(path.constData(), W_OK) != 0) {
        fail(m_path, errno);
        return false;
    }
#endif

    removeLeftovers(target);
    for (int attempt = 0; attempt < OpenAttempts; ++attempt) {
        m_temporary = target.absolutePath() + QLatin1Char('/') +
                      temporaryPrefix(target.fileName()) + randomSuffix();
#ifdef Q_OS_WIN
        m_fd = ::_wopen(reinterpret_cast<const wchar_t *>(m_temporary.utf16()),
                        _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
        // Private until the old file's permissions are copied over.
        m_fd = ::open(QFile::encodeName(m_temporary).constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
#endif
        if (m_fd >= 0 || errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        fail(m_temporary, errno);
        m_temporary.clear();
        return false;
    }
#ifndef Q_OS_WIN
    if (exists) {
        // Root may hand the file back to its owner; anyone else keeps being the owner.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(m_fd, old.st_uid, old.st_gid);
        }
        if (::fchmod(m_fd, old.st_mode & 07777) != 0) {
            fail(m_temporary, errno);
            return false;
        }
    }
#endif
    return true;
}

bool AtomicFile::flushBuffer() {
    qsizetype done = 0;
    while (m_ok && done < m_buffer.size()) {
        const long written =
            writeFunction(m_fd, m_buffer.constData() + done, std::size_t(m_buffer.size() - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(m_path, errno);
        } else if (written == 0) {
            fail(m_path, ENOSPC);
        } else {
            done += written;
        }
    }
    m_buffer.resize(0);
    return m_ok;
}

void AtomicFile::write(const char *data, qint64 size) {
    if (!m_ok || m_fd < 0)
        return;
    if (m_buffer.size() + size > BufferSize && !flushBuffer())
        return;
    if (size >= BufferSize) {
        m_buffer = QByteArray::fromRawData(data, qsizetype(size));
        flushBuffer();
        m_buffer = QByteArray();
        m_buffer.reserve(BufferSize);
        return;
    }
    m_buffer.append(data, qsizetype(size));
}

bool AtomicFile::commit(QString *error) {
    if (m_ok && m_fd >= 0)
        flushBuffer();
    if (m_ok) {
#ifdef Q_OS_WIN
        if (::_commit(m_fd) != 0)
            fail(m_path, errno);
#else
        if (::fdatasync(m_fd) != 0)
            fail(m_path, errno);
#endif
    }
    if (m_fd >= 0) {
#ifdef Q_OS_WIN
        const int closed = ::_close(m_fd);
#else
        const int closed = ::close(m_fd);
#endif
        m_fd = -1;
        if (closed != 0)
            fail(m_path, errno);
    }
    if (m_ok) {
        std::error_code renameError;
        std::filesystem::rename(std::filesystem::path(m_temporary.toStdU16String()),
                                std::filesystem::path(m_path.toStdU16String()), renameError);
        if (renameError)
            fail(m_path, renameError.value());
        else
            m_temporary.clear();
    }
    if (!m_ok && m_error.isEmpty())
        m_error = QStringLiteral("cannot write %1").arg(m_path);
    if (!m_ok && error)
        *error = m_error;
    discard();
    return m_ok;
}

void AtomicFile::discard() {
    if (m_fd >= 0) {
#ifdef Q_OS_WIN
        ::_close(m_fd);
#else
        ::close(m_fd);
#endif
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        QFile::remove(m_temporary);
        m_temporary.clear();
    }
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error) {
    AtomicFile file(path);
    file.open();
    file.write(bytes.constData(), bytes.size());
    return file.commit(error);
}
