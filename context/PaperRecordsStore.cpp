#include "context/PaperRecordsStore.h"

#include "common/Dialogs.h"
#include "context/ProgramContext.h"

#include <QDir>
#include <QFileInfo>

QString PaperRecordsTitle() {
    return QStringLiteral("试卷记录");
}

PaperRecordsStore::PaperRecordsStore(ProgramContext &context, QWidget *parent)
    : m_context(context)
    , m_parent(parent) {
}

std::optional<PaperRecords> PaperRecordsStore::read(const QString &consequence) const {
    return read(consequence, true);
}

std::optional<PaperRecords> PaperRecordsStore::read(const QString &consequence, bool settle) const {
    const QString path = m_context.layout().paperRecordsFile();
    PaperRecordsRead read = ReadPaperRecords(path);
    if (read.ok) {
        // Rewritten once, so the side file goes; should that fail, the learner is told and the
        // side file stays to be added at the next read.
        if (settle && read.pending)
            SavePaperRecords(path, read.records);
        return std::move(read.records);
    }
    const QString reason = read.tooLarge > 0
                               ? QStringLiteral("文件太大（%1字节）").arg(read.tooLarge)
                               : QStringLiteral("文件已损坏或读不出来");
    m_context.dialogs().error(
        m_parent, PaperRecordsTitle(),
        QStringLiteral("试卷记录文件“%1”读不出来：%2。\r\r%3记录文件没有改动，"
                       "可以用“设置”→“恢复学习记录…”放回备份。")
            .arg(QDir::toNativeSeparators(path), reason, consequence));
    return std::nullopt;
}

bool PaperRecordsStore::change(const QString &what,
                               const std::function<void(PaperRecords &)> &edit) const {
    // The save that follows puts a side file's attempt in the records as well.
    std::optional<PaperRecords> records = read(what + QStringLiteral("没有保存。"), false);
    if (!records)
        return false;
    edit(*records);
    // A failed save is shown to the learner by the writer's reporter, naming the file.
    return SavePaperRecords(m_context.layout().paperRecordsFile(), *records);
}

bool PaperRecordsStore::addAttempt(const QString &what, const PaperAttempt &attempt) const {
    // An attempt left in a side file by an earlier run goes in the records first: the side file
    // of this one takes its place.
    const QString path = m_context.layout().paperRecordsFile();
    std::optional<PaperRecords> records = read(what + QStringLiteral("没有保存。"), true);
    if (!records || QFileInfo::exists(PendingPaperAttemptPath(path)))
        return false; // the failed save was shown by the writer's reporter
    records->addAttempt(attempt);
    return SavePaperAttempt(path, *records, attempt);
}
