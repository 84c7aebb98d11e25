/*
 * Backs the learner's restore and undo-restore commands and three steps run at start: finishing a
 * restore that was cut short, carrying records over to updated word content, and offering a backup
 * for a word file that no longer loads. Every step works through the context's RecordsBackup and
 * asks or tells the learner through its Dialogs. Backups are shown to the learner by backupText
 * (when) and contentsText (what they hold). Both the restore command and the undo end in
 * restoreConfirmed, so they report success and failure the same way.
 */
#include "context/RecordsRecovery.h"

#include "common/Dialogs.h"
#include "content/ContentPaths.h"
#include "content/ContentUpdate.h"
#include "content/RestoreJournal.h"
#include "content/XmlDocument.h"
#include "context/ProgramContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString RestoreTitle = QStringLiteral("恢复学习记录");
const QString UndoTitle = QStringLiteral("撤销上次恢复");

// A file counts as readable only when XmlDocument loads it; this decides both whether a word file
// is damaged and whether a backup copy of it can stand in.
bool readableXml(const QString &path) {
    XmlDocument document;
    return document.load(path);
}

// "2026年12月13日" for a day; "2026年12月13日 14:30 恢复前的记录" for what a restore replaced.
QString backupText(const QString &backup) {
    // A name whose time cannot be read is shown as it stands. A day backup shows only its date.
    // Any other backup shows the minute and whether it was kept before a content update or before
    // a restore.
    const QDateTime time = RecordsBackup::TimeOf(backup);
    if (!time.isValid())
        return backup;
    if (IsBackupDay(backup))
        return time.toString(QStringLiteral("yyyy年M月d日"));
    return time.toString(QStringLiteral("yyyy年M月d日 HH:mm")) +
           (IsBeforeUpdateBackup(backup) ? QStringLiteral(" 内容更新前的记录")
                                         : QStringLiteral(" 恢复前的记录"));
}

// What a backup holds, as the learner names it: "七年级上册、八年级下册、设置".
QString contentsText(ProgramContext &context, const QString &backup) {
    // Files are matched by their path relative to the records folder and named in a fixed order:
    // volumes 1 up to VolumeCount, then the settings, then the paper records. A backup holding
    // none of these, say three other files, reads "3个文件".
    const RecordsBackup &records = context.backup();
    const QString recordsDir = records.recordsDir();
    QStringList names;
    const QStringList files = RecordsBackup::Files(recordsDir, backup);
    for (int volume = 1; volume <= VolumeCount; ++volume) {
        if (files.contains(records.relativeOf(context.layout().wordFile(volume))))
            names.append(VolumeName(volume));
    }
    if (files.contains(records.relativeOf(context.layout().settingsFile())))
        names.append(QStringLiteral("设置"));
    if (files.contains(records.relativeOf(context.layout().paperRecordsFile())))
        names.append(QStringLiteral("试卷记录"));
    if (names.isEmpty())
        names.append(QStringLiteral("%1个文件").arg(files.size()));
    return names.join(QStringLiteral("、"));
}

// Puts `backup` back after the learner said yes, and says how it went.
void restoreConfirmed(ProgramContext &context, QWidget *parent, const QString &title,
                      const QString &backup, const QString &done) {
    RecordsBackup &records = context.backup();
    // On failure, the journal file still being there separates a restore left half done, which the
    // next start completes, from one that changed nothing.
    const RecordsBackup::Restored restored = records.restore(backup);
    if (!restored.ok) {
        const bool unfinished = QFileInfo::exists(RestoreJournalPath(records.recordsDir()));
        context.dialogs().error(
            parent, title,
            (unfinished ? QStringLiteral("学习记录没有恢复完。下次启动程序时会把这次"
                                         "恢复做完。")
                        : QStringLiteral("学习记录没有恢复，现在的记录没有改变。")) +
                QStringLiteral("\r\r原因：%1").arg(QDir::toNativeSeparators(restored.error)));
        return;
    }
    QString text = done;
    // A non-empty keptAs means the present records were saved as a backup first, and the learner
    // is told its name so the undo command can find it.
    if (!restored.keptAs.isEmpty())
        text += QStringLiteral("\r\r恢复之前的记录已经另存为备份“%1”，可以用“撤销上次恢复”放回。")
                    .arg(backupText(restored.keptAs));
    context.dialogs().information(parent, title, text);
}

} // namespace

void RestoreRecordsFromBackup(ProgramContext &context, QWidget *parent) {
    Dialogs &dialogs = context.dialogs();
    RecordsBackup &backup = context.backup();
    const QStringList backups = RecordsBackup::Backups(backup.recordsDir());
    // With no backup, the learner is told how backups come about, and the chooser is never shown.
    if (backups.isEmpty()) {
        dialogs.information(parent, RestoreTitle,
                            QStringLiteral("还没有学习记录的备份。\r\r每天第一次保存学习记录之前，"
                                           "程序会自动备份单词文件和设置（每个文件保留最近%1天的"
                                           "备份）。")
                                .arg(RecordsBackup::DaysKept));
        return;
    }
    QStringList items;
    for (const QString &name : backups)
        items.append(backupText(name) + QStringLiteral("：") + contentsText(context, name));
    const int chosen = dialogs.chooseItem(
        parent, RestoreTitle, QStringLiteral("选择要恢复的备份（日期：其中的册和设置）："), items);
    // A negative choice is taken as a cancel; an index past the list is dropped as well, so
    // backups[chosen] stays in range.
    if (chosen < 0 || chosen >= backups.size())
        return;
    const QString &name = backups[chosen];
    if (!dialogs.question(parent, RestoreTitle,
                          QStringLiteral("用%1的备份替换现在的学习记录（%2）吗？\r\r现在的记录会先"
                                         "另存为一个备份，恢复以后也可以用“撤销上次恢复”放回。")
                              .arg(backupText(name), contentsText(context, name))))
        return;
    restoreConfirmed(context, parent, RestoreTitle, name,
                     QStringLiteral("已恢复%1的学习记录（%2）。")
                         .arg(backupText(name), contentsText(context, name)));
}

void UndoLastRestore(ProgramContext &context, QWidget *parent) {
    Dialogs &dialogs = context.dialogs();
    // An empty name means no restore has kept the records it replaced, so there is nothing to
    // undo.
    const QString last = RecordsBackup::LastBeforeRestore(context.backup().recordsDir());
    if (last.isEmpty()) {
        dialogs.information(parent, UndoTitle,
                            QStringLiteral("还没有恢复过学习记录，没有可以撤销的恢复。"));
        return;
    }
    // The time is shown on its own, since the question already says this is the state before that
    // restore.
    const QString when = RecordsBackup::TimeOf(last).toString(QStringLiteral("yyyy年M月d日 HH:mm"));
    if (!dialogs.question(parent, UndoTitle,
                          QStringLiteral("把学习记录（%1）放回到%2恢复之前的样子吗？\r\r现在的记录"
                                         "会先另存为一个备份。")
                              .arg(contentsText(context, last), when)))
        return;
    restoreConfirmed(
        context, parent, UndoTitle, last,
        QStringLiteral("已撤销%1的恢复（%2）。").arg(when, contentsText(context, last)));
}

void FinishInterruptedRestoreAtStart(ProgramContext &context, QWidget *parent) {
    const InterruptedRestore finished = FinishInterruptedRestore(context.backup().recordsDir());
    // Each outcome gets one message; None, no restore left unfinished, shows nothing.
    switch (finished.outcome) {
    case InterruptedRestore::Outcome::None:
        return;
    case InterruptedRestore::Outcome::RolledBack:
        context.dialogs().information(
            parent, RestoreTitle,
            QStringLiteral("上次恢复学习记录时程序被中断了，那次恢复没有做。学习记录还是恢复之前的"
                           "样子，没有混杂。\r\r需要的话，请再从“设置”→“恢复学习记录…”恢复一次。"));
        return;
    case InterruptedRestore::Outcome::Completed:
        context.dialogs().information(
            parent, RestoreTitle,
            QStringLiteral("上次恢复学习记录时程序被中断了。现在已经把%1的备份完整地恢复好了。"
                           "\r\r不想要这次恢复的话，可以用“设置”→“撤销上次恢复”。")
                .arg(backupText(finished.source)));
        return;
    case InterruptedRestore::Outcome::Failed:
        context.dialogs().error(
            parent, RestoreTitle,
            QStringLiteral(
                "上次恢复学习记录没有做完，现在也无法把它做完，有的文件可能还是恢复之前的"
                "样子。\r\r原因：%1\r\r请关闭程序，确认文件夹“%2”可以写入以后再启动程序。")
                .arg(QDir::toNativeSeparators(finished.error),
                     QDir::toNativeSeparators(context.backup().recordsDir())));
        return;
    }
}

void UpdateContentAtStart(ProgramContext &context, QWidget *parent) {
    // Errors and lost words are reported independently: a failed update is shown, and any words it
    // did report as lost are still listed after it.
    const ContentUpdates updates = UpdateLearnersWordFiles(context.layout(), context.backup());
    const QString title = QStringLiteral("单词内容已更新");
    if (!updates.errors.isEmpty())
        context.dialogs().error(
            parent, title,
            QStringLiteral("新版本的单词内容没能转到你的学习记录上，现在仍使用原来的单词。下次启动"
                           "程序时会再试一次。\r\r原因：%1")
                .arg(QDir::toNativeSeparators(updates.errors.join(QStringLiteral("；")))));
    if (updates.lost.isEmpty())
        return;
    QStringList volumes;
    QStringList words;
    // The updated volumes arrive as numbers in text and are shown by their volume names.
    for (const QString &volume : updates.volumes)
        volumes.append(VolumeName(volume.toInt()));
    // At most 20 lost words are named. With 25 lost, 20 names are followed by "等25个", the total
    // rather than the remainder. section(2) keeps everything from the third field on, so a word
    // containing spaces stays whole.
    for (const QString &lost : updates.lost.mid(0, 20)) {
        // "1 lesson101 hi": the word, with its volume.
        words.append(QStringLiteral("%1（%2）")
                         .arg(lost.section(u' ', 2), VolumeName(lost.section(u' ', 0, 0).toInt())));
    }
    if (updates.lost.size() > words.size())
        words.append(QStringLiteral("等%1个").arg(updates.lost.size()));
    context.dialogs().information(
        parent, title,
        QStringLiteral("新版本更新了%1的单词，你的练习次数、答对次数和生词都已经转到新的单词上。"
                       "\r\r下面这些单词在新版本中已经没有了，它们的学习记录保留在备份“%2”中："
                       "\r%3")
            .arg(volumes.join(QStringLiteral("、")), backupText(updates.keptAs),
                 words.join(QStringLiteral("、"))));
}

// Returns how many word files were put back from a backup; 0 also when there is no backup at all.
int OfferBackupsForUnreadableWordFiles(ProgramContext &context, QWidget *parent) {
    RecordsBackup &backup = context.backup();
    const QStringList backups = RecordsBackup::Backups(backup.recordsDir());
    // Without a backup there is nothing to offer, and the word files need not be read before the
    // first frame.
    if (backups.isEmpty())
        return 0;
    int restoredCount = 0;
    // Each volume is checked on its own. A volume is skipped when it has no readable path, when
    // its file does not exist (nothing to repair), or when it loads.
    for (int volume = 1; volume <= 5; ++volume) {
        const QString path = context.layout().wordFile(volume);
        const QString readable = ContentPaths::readable(path);
        if (readable.isEmpty() || !QFileInfo::exists(readable) || readableXml(readable))
            continue;
        const QString relative = backup.relativeOf(path);
        // A file with no path relative to the records folder has no copy in any backup.
        if (relative.isEmpty())
            continue;
        // Backups are tried in the order Backups() lists them. A copy that is missing or does not
        // load is passed over for the next backup.
        for (const QString &name : backups) {
            const QString copy = RecordsBackup::CopyOf(backup.recordsDir(), name, relative);
            if (!QFileInfo::exists(copy) || !readableXml(copy))
                continue;
            // The first usable copy gets one question; the break after it means a "no" is not
            // followed by older copies.
            if (context.dialogs().question(
                    parent, QStringLiteral("学习记录文件已损坏"),
                    QStringLiteral("单词文件“%1”无法读取，里面的练习次数、答对次数和生词"
                                   "也就无法使用。\r\r要用%2的备份恢复这个文件吗？")
                        .arg(QDir::toNativeSeparators(path), backupText(name)))) {
                backup.skipInThisRun(relative);
                // Only this one file is restored, not the whole backup. It counts only when the
                // restore succeeded and actually put a file back; otherwise the reason is shown
                // and the loop goes on to the next volume.
                const RecordsBackup::Restored restored = backup.restore(name, {relative});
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
