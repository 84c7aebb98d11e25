#include "context/RecordsRecovery.h"

#include "common/Dialogs.h"
#include "content/ContentPaths.h"
#include "content/XmlDocument.h"
#include "context/ProgramContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString RestoreTitle = QStringLiteral("恢复学习记录");

bool readableXml(const QString &path) {
    XmlDocument document;
    return document.load(path);
}

// "2026-12-13" as the learner reads a date.
QString dayText(const QString &day) {
    const QDate date = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? date.toString(QStringLiteral("yyyy年M月d日")) : day;
}

} // namespace

void RestoreRecordsFromBackup(ProgramContext &context, QWidget *parent) {
    Dialogs &dialogs = context.dialogs();
    RecordsBackup &backup = context.backup();
    const QStringList days = RecordsBackup::Days(backup.recordsDir());
    if (days.isEmpty()) {
        dialogs.information(parent, RestoreTitle,
                            QStringLiteral("还没有学习记录的备份。\r\r每天第一次保存学习记录之前，"
                                           "程序会自动备份单词文件（保留最近%1天）。")
                                .arg(RecordsBackup::DaysKept));
        return;
    }
    QStringList items;
    for (const QString &day : days)
        items.append(dayText(day));
    const int chosen =
        dialogs.chooseItem(parent, RestoreTitle, QStringLiteral("选择要恢复的备份日期："), items);
    if (chosen < 0 || chosen >= days.size())
        return;
    const QString &day = days[chosen];
    if (!dialogs.question(parent, RestoreTitle,
                          QStringLiteral("用%1的备份替换现在的学习记录（练习次数、答对次数和"
                                         "生词）吗？\r\r现在的记录会先备份到今天的备份中。")
                              .arg(items[chosen])))
        return;
    const RecordsBackup::Restored restored = backup.restore(day);
    if (!restored.ok) {
        dialogs.error(parent, RestoreTitle,
                      QStringLiteral("学习记录没有完全恢复。\r\r%1")
                          .arg(QDir::toNativeSeparators(restored.error)));
        return;
    }
    dialogs.information(parent, RestoreTitle,
                        QStringLiteral("已恢复%1的学习记录（%2个文件）。")
                            .arg(items[chosen])
                            .arg(restored.files.size()));
}

int OfferBackupsForUnreadableWordFiles(ProgramContext &context, QWidget *parent) {
    RecordsBackup &backup = context.backup();
    const QStringList days = RecordsBackup::Days(backup.recordsDir());
    // Without a backup there is nothing to offer, and the word files need not be read before the
    // first frame.
    if (days.isEmpty())
        return 0;
    int restoredCount = 0;
    for (int volume = 1; volume <= 5; ++volume) {
        const QString path = context.layout().wordFile(volume);
        const QString readable = ContentPaths::readable(path);
        if (readable.isEmpty() || !QFileInfo::exists(readable) || readableXml(readable))
            continue;
        const QString relative = backup.relativeOf(path);
        if (relative.isEmpty())
            continue;
        for (const QString &day : days) {
            const QString copy = RecordsBackup::CopyOf(backup.recordsDir(), day, relative);
            if (!QFileInfo::exists(copy) || !readableXml(copy))
                continue;
            if (context.dialogs().question(
                    parent, QStringLiteral("学习记录文件已损坏"),
                    QStringLiteral("单词文件“%1”无法读取，里面的练习次数、答对次数和生词"
                                   "也就无法使用。\r\r要用%2的备份恢复这个文件吗？")
                        .arg(QDir::toNativeSeparators(path), dayText(day)))) {
                backup.skipInThisRun(relative);
                const RecordsBackup::Restored restored = backup.restore(day, {relative});
                if (restored.ok && !restored.files.isEmpty())
                    ++restoredCount;
                else
                    context.dialogs().error(parent, QStringLiteral("学习记录文件已损坏"),
                                            QStringLiteral("没有恢复。\r\r%1")
                                                .arg(QDir::toNativeSeparators(restored.error)));
            }
            break; // only the newest readable copy is offered
        }
    }
    return restoredCount;
}
