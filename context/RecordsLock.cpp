#include "context/RecordsLock.h"

#include "content/ContentPaths.h"

#include <QDir>

RecordsLock::RecordsLock(const ContentPaths &paths)
    : m_recordsDir(paths.recordsDir())
    , m_path(m_recordsDir + QStringLiteral("/veltaro.lock")) {
}

RecordsLock::Result RecordsLock::tryLock() {
    QDir().mkpath(m_recordsDir);
    m_lock = std::make_unique<QLockFile>(m_path);
    // A running program holds its lock for hours: only a lock whose program is gone is stale,
    // never one that is merely old.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return Result::Locked;
    const QLockFile::LockError error = m_lock->error();
    m_lock.reset();
    return error == QLockFile::LockFailedError ? Result::HeldElsewhere : Result::Unavailable;
}

QString AlreadyRunningTitle() {
    return QStringLiteral("程序已在运行！");
}

QString AlreadyRunningText(const QString &recordsDir) {
    return QStringLiteral("Veltaro 已经打开，正在使用同一份学习记录，请切换到已经打开的窗口。"
                          "\r\r学习记录：") +
           QDir::toNativeSeparators(recordsDir);
}
