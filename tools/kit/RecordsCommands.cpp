/*
 * Implements the kit's restore command for the study records of a content root. With only ROOT, it
 * lists each backup and its files. With a second argument, it puts back a named backup, or the
 * last before-restore backup when the argument is "undo". Before restoring, it takes the records
 * lock so a running program cannot write over the result, then finishes any restore that was cut
 * short, and only then calls RecordsBackup::restore. recordsCommands registers the command with
 * its usage and help text.
 */
#include "tools/kit/RecordsCommands.h"

#include "content/ContentPaths.h"
#include "content/RecordsBackup.h"
#include "content/RestoreJournal.h"
#include "context/RecordsLock.h"

#include <QDir>

namespace {

// A restore cut short is finished before anything else; true when the records are whole.
bool finishInterrupted(const QString &recordsDir) {
    // This check runs on every restore. Outcome None means nothing was pending. RolledBack and
    // Completed both leave the records whole, so those cases only report what happened and let the
    // restore go on.
    const InterruptedRestore finished = FinishInterruptedRestore(recordsDir);
    switch (finished.outcome) {
    case InterruptedRestore::Outcome::None:
        return true;
    case InterruptedRestore::Outcome::RolledBack:
        kit::printLine(QStringLiteral("an interrupted restore of %1 was rolled back: the records "
                                      "are as before it")
                           .arg(finished.source));
        return true;
    case InterruptedRestore::Outcome::Completed:
        kit::printLine(QStringLiteral("an interrupted restore of %1 was completed (%2)")
                           .arg(finished.source, finished.files.join(u' ')));
        return true;
    case InterruptedRestore::Outcome::Failed:
        // Failed falls out of the switch to the message below and returns false, so the caller
        // stops before touching the records.
        break;
    }
    kit::fail(QStringLiteral("an interrupted restore cannot be finished: %1").arg(finished.error));
    return false;
}

int restoreCommand(const QStringList &arguments) {
    // One argument lists the backups and two restore one; zero or more than two arguments print
    // the usage.
    if (arguments.isEmpty() || arguments.size() > 2)
        return kit::usage(QStringLiteral("restore"), QStringLiteral("ROOT [BACKUP|undo]"));
    const ContentPaths paths = ContentPaths::Locate(arguments[0]);
    const QString recordsDir = paths.recordsDir();
    // The backup list is read once and serves both the listing and the check that a named backup
    // exists.
    const QStringList backups = RecordsBackup::Backups(recordsDir);
    if (arguments.size() == 1) {
        if (backups.isEmpty()) {
            kit::printLine(QStringLiteral("no backups in %1")
                               .arg(QDir::toNativeSeparators(RecordsBackup::Folder(recordsDir))));
            return kit::ExitOk;
        }
        for (const QString &backup : backups) {
            kit::printLine(QStringLiteral("%1\t%2").arg(
                backup, RecordsBackup::Files(recordsDir, backup).join(u' ')));
        }
        return kit::ExitOk;
    }
    QString backup = arguments[1];
    // "undo" is resolved to the newest before-restore backup; an empty name means no restore has
    // kept any records yet.
    if (backup == QStringLiteral("undo")) {
        backup = RecordsBackup::LastBeforeRestore(recordsDir);
        if (backup.isEmpty())
            return kit::fail(QStringLiteral("no restore to undo in %1")
                                 .arg(QDir::toNativeSeparators(RecordsBackup::Folder(recordsDir))));
    } else if (!IsBackupDay(backup) && !IsBeforeRestoreBackup(backup)) {
        // A name of neither shape is rejected before the existence check, so the message can say
        // which shapes are accepted.
        return kit::fail(
            QStringLiteral("\"%1\" is neither a date written YYYY-MM-DD nor a before-restore- "
                           "backup")
                .arg(backup));
    }
    // The existence check also covers the name that "undo" resolved to.
    if (!backups.contains(backup))
        return kit::fail(QStringLiteral("no backup %1 in %2 (veltaro-kit restore %3 lists them)")
                             .arg(backup,
                                  QDir::toNativeSeparators(RecordsBackup::Folder(recordsDir)),
                                  arguments[0]));
    // A running program would write back what it read and undo the restore.
    RecordsLock lock(paths);
    // Only HeldElsewhere and LeftBehind stop the command; any other result goes on to the restore.
    const RecordsLock::Result locked = lock.tryLock();
    if (locked == RecordsLock::Result::HeldElsewhere)
        return kit::fail(QStringLiteral("Veltaro is running on the records in %1: close it first")
                             .arg(QDir::toNativeSeparators(recordsDir)));
    // LeftBehind means a lock file remains from the named host; the kit does not remove it itself
    // and leaves that decision to the user.
    if (locked == RecordsLock::Result::LeftBehind)
        return kit::fail(QStringLiteral("the records in %1 are locked by Veltaro on %2, which "
                                        "may have ended without unlocking them: if it is not "
                                        "running, remove %3 and try again")
                             .arg(QDir::toNativeSeparators(recordsDir), lock.ownerHost(),
                                  QDir::toNativeSeparators(lock.lockFilePath())));
    // This runs under the lock and after every argument check, so a pending restore is settled
    // before a new one begins.
    if (!finishInterrupted(recordsDir))
        return kit::ExitFailure;
    RecordsBackup records(recordsDir, {});
    const RecordsBackup::Restored restored = records.restore(backup);
    if (!restored.ok)
        return kit::fail(restored.error);
    for (const QString &file : restored.files)
        kit::printLine(QStringLiteral("restored %1").arg(QDir::toNativeSeparators(file)));
    // An empty keptAs means no records were kept; otherwise it is the backup name that a later
    // "undo" will find.
    if (!restored.keptAs.isEmpty())
        kit::printLine(QStringLiteral("the records replaced are kept as %1 (veltaro-kit restore "
                                      "%2 undo puts them back)")
                           .arg(restored.keptAs, arguments[0]));
    return kit::ExitOk;
}

} // namespace

// Registers the single restore command; the help text's all-or-none rule is the one
// RecordsBackup::restore reports through ok and error.
QList<KitCommand> recordsCommands() {
    return {{QStringLiteral("restore"), QStringLiteral("ROOT [BACKUP|undo]"),
             QStringLiteral("lists the backups of the study records of ROOT (days, and the "
                            "records a restore replaced), or puts back the files of BACKUP "
                            "(YYYY-MM-DD or before-restore-...), all or none; the records "
                            "replaced are kept first as a before-restore- backup, which "
                            "\"undo\" puts back"),
             restoreCommand}};
}
