/*
 * Writes files by way of a temporary file beside them that is synced and renamed over the target,
 * and turns failures into SaveFailure records with an English detail and a Chinese reason for the
 * learner. AtomicFile::open() resolves the target, checks that it may be written, runs the
 * before-replace hook, makes missing folders of learners' records and creates the temporary file;
 * write() buffers the bytes; commit() flushes, syncs, closes, renames and syncs the folder;
 * discard() undoes whatever is left. Only the first failure after open() is recorded. The
 * reporter, the hook and the write and open functions are globals shared by the whole process.
 */
#include "content/AtomicFile.h"

#include "content/ContentPaths.h"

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

// Bytes are collected up to 64 KiB before a system write; a single write of at least this size
// goes straight to the file.
constexpr qsizetype BufferSize = 64 * 1024;
// Only a name that already exists (EEXIST) leads to another try with a new random suffix.
constexpr int OpenAttempts = 100;

// Returns the bytes written, or a negative value with errno set, as write() does; on Windows the
// size is narrowed to unsigned.
long systemWrite(int fd, const void *data, std::size_t size) {
#ifdef Q_OS_WIN
    return ::_write(fd, data, unsigned(size));
#else
    return long(::write(fd, data, size));
#endif
}

// setWriteFunctionForTesting(nullptr) puts the system call back.
AtomicFile::WriteFunction writeFunction = systemWrite;

#ifndef Q_OS_WIN
int systemOpen(const char *path, int flags, int mode) {
    return ::open(path, flags, mode);
}
AtomicFile::OpenFunction openFunction = systemOpen;
#endif
// Both are swapped in by their Set functions; while empty they do nothing.
SaveFailureReporter saveFailureReporter;
BeforeReplaceHook beforeReplaceHook;

// "no space left on device": the system's text, in the lower case of our own messages.
QString errorText(int error) {
    QString text = QString::fromStdString(std::generic_category().message(error));
    // An empty message has no first character to lower.
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

QString randomSuffix() {
    // 62 characters, so bounded(62) reaches each of them; six picks make the suffix that
    // temporaryNamePattern() matches.
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
    return suffix;
}

// For "words.xml" this gives ".words.xml.veltaro-": the leading dot hides the file on Unix-like
// systems, and the target's name ties each temporary file to its file.
QString temporaryPrefix(const QString &fileName) {
    return QLatin1Char('.') + fileName + QStringLiteral(".veltaro-");
}

// Only names matching the whole pattern are removed, so ".words.xml.veltaro-notes" (five letters)
// stays; symbolic links are not listed at all.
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

// Both mean the system refused by rights, and they are reported alike.
bool isPermissionError(int error) {
    return error == EACCES || error == EPERM;
}

// A Folder failure by permission gets its own wording because the file itself may well be
// writable; only the folder, where the temporary file goes, is not.
QString detailOf(const SaveFailure &failure) {
    const QString folder = QFileInfo(failure.file).absolutePath();
    if (failure.cause == SaveFailure::Cause::Folder) {
        if (isPermissionError(failure.error))
            return QStringLiteral("cannot write %1: its folder %2 is not writable; a save writes "
                                  "a temporary file in the same folder, so the folder must be "
                                  "writable")
                .arg(failure.file, folder);
        return QStringLiteral("cannot write %1: cannot make a temporary file in its folder %2: %3")
            .arg(failure.file, folder, errorText(failure.error));
    }
    return QStringLiteral("cannot write %1: %2").arg(failure.file, errorText(failure.error));
}

// Makes the rename itself durable: without it a power loss may bring back the old name.
void syncFolder(const QString &folder) {
#ifndef Q_OS_WIN
    // O_DIRECTORY makes the open fail on anything that is not a folder; a failed open skips the
    // sync without a failure.
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd); // some file systems cannot sync a folder; the file's own bytes are synced
    ::close(fd);
#else
    Q_UNUSED(folder);
#endif
}

} // namespace

QString SaveFailureTitle() {
    return QStringLiteral("保存失败！");
}

// Picks the reason by cause alone for Unreadable and Content, then by cause for permission errors,
// then by error number; the system's message appears only for numbers not listed.
QString SaveFailureReason(const SaveFailure &failure) {
    if (failure.cause == SaveFailure::Cause::Unreadable)
        return QStringLiteral("无法读取这个文件（文件或它所在的文件夹不存在，或者文件已损坏），"
                              "所以无法在其中保存。");
    if (failure.cause == SaveFailure::Cause::Content)
        return QStringLiteral("文件里有无法按原来的编码写回的字符，为了不丢失其中的内容，"
                              "没有改写这个文件。");
    if (isPermissionError(failure.error)) {
        if (failure.cause == SaveFailure::Cause::Folder)
            return QStringLiteral("文件所在的文件夹“%1”不允许写入。保存时要先在同一个文件夹里"
                                  "写一个临时文件，所以这个文件夹必须可以写入。")
                .arg(QDir::toNativeSeparators(QFileInfo(failure.file).absolutePath()));
        return QStringLiteral("没有写入这个文件的权限（文件是只读的）。");
    }
    switch (failure.error) {
    case EROFS:
        return QStringLiteral("文件所在的磁盘是只读的。");
    case ENOSPC:
        return QStringLiteral("磁盘空间已满。");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("已超出磁盘配额。");
#endif
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件所在的文件夹不存在。");
    case EIO:
        return QStringLiteral("读写磁盘时出错。");
    case EXDEV:
        return QStringLiteral("文件和它所在的文件夹不在同一个磁盘上（文件是指向别处的链接），"
                              "无法替换这个文件。");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正被其他程序占用。");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("同时打开的文件太多。请关闭一些程序后再试。");
    case ENAMETOOLONG:
        return QStringLiteral("文件的路径太长。");
    case ELOOP:
        return QStringLiteral("文件的路径里有绕圈的链接。");
    case EISDIR:
        return QStringLiteral("这个文件名被一个文件夹占用了。");
    case EFBIG:
        return QStringLiteral("文件超出了磁盘允许的大小。");
    case ENOMEM:
        return QStringLiteral("内存不足。");
    case EINTR:
    case EAGAIN:
        return QStringLiteral("写入被打断了，请再试一次。");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("文件所在的磁盘已经不在了（例如U盘已被拔出）。");
#ifdef ESTALE
    case ESTALE:
#endif
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
        return QStringLiteral("文件所在的网络磁盘连接不上。");
    case EINVAL:
    case EOPNOTSUPP:
        return QStringLiteral("文件所在的磁盘不支持这样保存。");
    default:
        break;
    }
    // The system's own words only as a detail, after a reason the learner can read.
    return QStringLiteral("系统拒绝了这次写入（错误号%1）。（系统的说明：%2）")
        .arg(failure.error)
        .arg(errorText(failure.error));
}

QString SaveFailureText(const SaveFailure &failure) {
    return QStringLiteral("文件没有保存，刚才的操作没有完成。\r\r文件：%1\r原因：%2")
        .arg(QDir::toNativeSeparators(failure.file), SaveFailureReason(failure));
}

// Hands back the reporter that was installed, so a caller can put it back; an empty reporter turns
// reporting off.
SaveFailureReporter SetSaveFailureReporter(SaveFailureReporter reporter) {
    std::swap(reporter, saveFailureReporter);
    return reporter;
}

void ReportSaveFailure(const SaveFailure &failure) {
    if (saveFailureReporter)
        saveFailureReporter(failure);
}

BeforeReplaceHook SetBeforeReplaceHook(BeforeReplaceHook hook) {
    std::swap(hook, beforeReplaceHook);
    return hook;
}

void BeforeRemoving(const QString &path) {
    if (beforeReplaceHook && QFileInfo::exists(path)) {
        // Copied so that a hook which installs another hook while it runs does not destroy the
        // function being called.
        const BeforeReplaceHook hook = beforeReplaceHook;
        hook(path);
    }
}

AtomicFile::AtomicFile(const QString &path)
    : m_path(path) {
}

AtomicFile::~AtomicFile() {
    // An uncommitted file is given up: the temporary file and the folders this save made go, and
    // the old file stays.
    discard();
}

void SyncFolder(const QString &folder) {
    syncFolder(folder);
}

// The escaped prefix followed by exactly six letters or digits, anchored at both ends.
QString AtomicFile::temporaryNamePattern(const QString &fileName) {
    return QLatin1Char('^') + QRegularExpression::escape(temporaryPrefix(fileName)) +
           QStringLiteral("[A-Za-z0-9]{6}$");
}

void AtomicFile::setWriteFunctionForTesting(WriteFunction write) {
    writeFunction = write ? write : systemWrite;
}

void AtomicFile::setOpenFunctionForTesting(OpenFunction open) {
#ifndef Q_OS_WIN
    openFunction = open ? open : systemOpen;
#else
    Q_UNUSED(open);
#endif
}

// Later failures, often consequences of the first, only keep m_ok false; the reported file, cause
// and detail stay those of the first.
void AtomicFile::fail(SaveFailure::Cause cause, int error) {
    if (m_ok) {
        m_failure = SaveFailure{m_path, error, cause, QString()};
        m_failure.detail = detailOf(m_failure);
    }
    m_ok = false;
}

bool AtomicFile::open() {
    // discard() first, so a reopened AtomicFile drops the descriptor and temporary file of an
    // earlier attempt before state is reset to a successful start.
    discard();
    m_ok = true;
    m_failure = SaveFailure{m_path, 0, SaveFailure::Cause::File, QString()};
    m_buffer.clear();
    m_buffer.reserve(BufferSize);

    // A link is followed, so that the file it points to is the one replaced.
    QFileInfo target(m_path);
    // A broken link has no canonical path, so the link itself stays the target and is replaced by
    // the rename.
    if (target.isSymLink()) {
        const QString linked = target.canonicalFilePath();
        if (!linked.isEmpty())
            target = QFileInfo(linked);
    }
    // Made absolute here, so the failure texts and the rename name the real target.
    m_path = target.absoluteFilePath();
    const QByteArray path = QFile::encodeName(m_path);

#ifdef Q_OS_WIN
    struct _stat64 old {};
    const bool exists = ::_wstat64(reinterpret_cast<const wchar_t *>(m_path.utf16()), &old) == 0;
    // Windows has no access(); a file without the write bit is refused as EACCES.
    if (exists && !(old.st_mode & _S_IWRITE)) {
        fail(SaveFailure::Cause::File, EACCES);
        return false;
    }
#else
    struct stat old {};
    const bool exists = ::stat(path.constData(), &old) == 0;
    if (exists && ::access(path.constData(), W_OK) != 0) {
        fail(SaveFailure::Cause::File, errno);
        return false;
    }
#endif
    if (exists && beforeReplaceHook) {
        // A copy for the hook (the backup's own saves come back through here).
        const BeforeReplaceHook hook = beforeReplaceHook;
        hook(m_path);
    }
    // The first save of a learner's copy of a record makes its folders.
    if (!exists && !target.absoluteDir().exists() && ContentPaths::isLearnersRecord(m_path)) {
        // The highest folder made here, so that a save that fails leaves no empty tree behind.
        QString missing = target.absolutePath();
        // Climbs while the parent is missing: for a file in /home/a/rec/x with only /home/a
        // existing, missing goes from /home/a/rec/x to /home/a/rec. The parent != missing test
        // stops at the root.
        for (QString parent = QFileInfo(missing).absolutePath();
             parent != missing && !QFileInfo::exists(parent);
             parent = QFileInfo(missing).absolutePath())
            missing = parent;
        // Set before the folders are made, so discard() can remove a partly made tree after a
        // failure.
        m_madeFolder = missing;
        std::error_code made;
        std::filesystem::create_directories(
            std::filesystem::path(target.absolutePath().toStdU16String()), made);
        if (made) {
            fail(SaveFailure::Cause::Folder, made.value());
            return false;
        }
    }

    removeLeftovers(target);
    // O_EXCL never reuses an existing file. A replacement starts at 0600 because the old bits are
    // copied over below; a new file asks for 0666, which the umask narrows.
    for (int attempt = 0; attempt < OpenAttempts; ++attempt) {
        m_temporary = target.absolutePath() + QLatin1Char('/') +
                      temporaryPrefix(target.fileName()) + randomSuffix();
#ifdef Q_OS_WIN
        m_fd = ::_wopen(reinterpret_cast<const wchar_t *>(m_temporary.utf16()),
                        _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
        // Private until the old file's permissions are copied over.
        m_fd = openFunction(QFile::encodeName(m_temporary).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
#endif
        // Any error other than EEXIST ends the loop at once with m_fd negative and errno
        // describing it; after 100 taken names errno is EEXIST.
        if (m_fd >= 0 || errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        // Named by the file meant: the temporary name would tell the learner nothing.
        fail(SaveFailure::Cause::Folder, errno);
        // Cleared so discard() does not remove a file of that name that this save never created.
        m_temporary.clear();
        return false;
    }
#ifndef Q_OS_WIN
    if (exists) {
        // Root may hand the file back to its owner; anyone else keeps being the owner.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(m_fd, old.st_uid, old.st_gid);
        }
        // 07777 keeps the permission bits with setuid, setgid and sticky, and drops the file-type
        // bits of st_mode.
        if (::fchmod(m_fd, old.st_mode & 07777) != 0) {
            fail(SaveFailure::Cause::File, errno);
            return false;
        }
    }
#endif
    return true;
}

// Loops over partial writes: EINTR retries, a write of zero bytes counts as a full disk (ENOSPC),
// any other error fails the save. The buffer is emptied either way.
bool AtomicFile::flushBuffer() {
    qsizetype done = 0;
    while (m_ok && done < m_buffer.size()) {
        const long written =
            writeFunction(m_fd, m_buffer.constData() + done, std::size_t(m_buffer.size() - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(SaveFailure::Cause::File, errno);
        } else if (written == 0) {
            fail(SaveFailure::Cause::File, ENOSPC);
        } else {
            done += written;
        }
    }
    m_buffer.resize(0);
    return m_ok;
}

void AtomicFile::write(const char *data, qint64 size) {
    // After a failure further bytes are dropped; commit() reports the failure.
    if (!m_ok || m_fd < 0)
        return;
    // Flushes first when the new bytes would not fit, e.g. 60 KiB buffered plus 8 KiB more.
    if (m_buffer.size() + size > BufferSize && !flushBuffer())
        return;
    if (size >= BufferSize) {
        // fromRawData wraps the caller's memory without copying; the buffer is replaced afterwards
        // so it no longer points into that memory.
        m_buffer = QByteArray::fromRawData(data, qsizetype(size));
        flushBuffer();
        m_buffer = QByteArray();
        m_buffer.reserve(BufferSize);
        return;
    }
    m_buffer.append(data, qsizetype(size));
}

// The order matters: flush, sync the data, close, then rename, so only a file whose bytes reached
// the disk replaces the old one. Each step runs only while m_ok, except closing, which always
// happens.
bool AtomicFile::commit(QString *error) {
    if (m_ok && m_fd >= 0)
        flushBuffer();
    if (m_ok) {
#ifdef Q_OS_WIN
        if (::_commit(m_fd) != 0)
            fail(SaveFailure::Cause::File, errno);
#else
        if (::fdatasync(m_fd) != 0)
            fail(SaveFailure::Cause::File, errno);
#endif
    }
    if (m_fd >= 0) {
#ifdef Q_OS_WIN
        const int closed = ::_close(m_fd);
#else
        const int closed = ::close(m_fd);
#endif
        m_fd = -1;
        // A failed close can carry a write error that surfaced late, so it too fails the save.
        if (closed != 0)
            fail(SaveFailure::Cause::File, errno);
    }
    if (m_ok) {
        std::error_code renameError;
        std::filesystem::rename(std::filesystem::path(m_temporary.toStdU16String()),
                                std::filesystem::path(m_path.toStdU16String()), renameError);
        if (renameError) {
            // A refusal by rights is the folder's, since the rename changes the folder's entries;
            // other errors are counted against the file.
            fail(isPermissionError(renameError.value()) ? SaveFailure::Cause::Folder
                                                        : SaveFailure::Cause::File,
                 renameError.value());
        } else {
            // Cleared so discard() neither removes a temporary name that is gone nor the folders
            // that now hold the saved file.
            m_temporary.clear();
            m_madeFolder.clear();
            syncFolder(QFileInfo(m_path).absolutePath());
        }
    }
    // Runs after success too, but then has nothing left to undo.
    discard();
    if (!m_ok) {
        // Every fail() sets a detail; this covers commit() with no open(), where m_ok is still
        // false from construction.
        if (m_failure.detail.isEmpty())
            m_failure.detail = QStringLiteral("cannot write %1").arg(m_path);
        if (error)
            *error = m_failure.detail;
        ReportSaveFailure(m_failure);
    }
    return m_ok;
}

// Each part runs only when there is something to undo, so a second call does nothing.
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
    if (!m_madeFolder.isEmpty()) {
        // Not saved: the folders this save made go again, as far as they are empty.
        QDir dir = QFileInfo(m_path).absoluteDir();
        // Walks up from the file's folder, removing each folder from its parent, until
        // m_madeFolder itself is removed or an rmdir fails because a folder still holds something.
        while (dir.absolutePath().startsWith(m_madeFolder)) {
            const QString name = dir.dirName();
            const bool top = dir.absolutePath() == m_madeFolder;
            if (!dir.cdUp() || !dir.rmdir(name) || top)
                break;
        }
        m_madeFolder.clear();
    }
}

// A failed open() leaves m_fd negative, so write() does nothing and commit() reports the failure
// recorded by open().
bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error) {
    AtomicFile file(path);
    file.open();
    file.write(bytes.constData(), bytes.size());
    return file.commit(error);
}
