#include "context/RecordsLock.h"

#include "content/ContentPaths.h"

#include <QDir>
#include <QSysInfo>
#include <cerrno>
#include <csignal>

namespace {

bool processRunsHere(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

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
    if (error != QLockFile::LockFailedError) {
        m_lock.reset();
        return Result::Unavailable;
    }
    // Qt leaves a lock of another computer alone, and so one whose computer it cannot be sure
    // of: such a lock would stand for good once that program died.
    qint64 pid = 0;
    QString appName;
    m_ownerHost.clear();
    const bool known = m_lock->getLockInfo(&pid, &m_ownerHost, &appName);
    m_lock.reset();
    if (known && (m_ownerHost != QSysInfo::machineHostName() || !processRunsHere(pid)))
        return Result::LeftBehind;
    return Result::HeldElsewhere;
}

RecordsLock::Result RecordsLock::takeOver() {
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0);
    m_lock->removeStaleLockFile();
    if (m_lock->tryLock(0))
        return Result::Locked;
    m_lock.reset();
    return Result::HeldElsewhere;
}

QString AlreadyRunningTitle() {
    return QStringLiteral("程序已在运行！");
}

QString AlreadyRunningText(const QString &recordsDir) {
    return QStringLiteral("Veltaro 已经打开，正在使用同一份学习记录，请切换到已经打开的窗口。"
                          "\r\r学习记录：") +
           QDir::toNativeSeparators(recordsDir);
}

QString LockLeftBehindText(const QString &recordsDir, const QString &lockFile,
                           const QString &ownerHost) {
    return QStringLiteral(
               "学习记录“%1”标记着正在被另一个 Veltaro 使用（在电脑“%2”上），但是从这里"
               "看不出那个程序是否还开着。\r\r如果那个程序已经关闭（例如它没有正常退出，"
               "或者这份程序是在别的电脑上用过以后拷过来的），就可以放心打开。如果它还开着，"
               "请先把它关闭，否则两边的学习记录会互相覆盖。以后也可以在两边都关闭时删除"
               "文件“%3”。\r\r仍要打开？")
        .arg(QDir::toNativeSeparators(recordsDir), ownerHost, QDir::toNativeSeparators(lockFile));
}
