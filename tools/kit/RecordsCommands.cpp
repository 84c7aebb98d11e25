#include "tools/kit/RecordsCommands.h"

#include "content/ContentPaths.h"
#include "content/RecordsBackup.h"
#include "context/RecordsLock.h"

#include <QDir>

namespace {

int restoreCommand(const QStringList &arguments) {
    if (arguments.isEmpty() || arguments.size() > 2)
        return kit::usage(QStringLiteral("restore"), QStringLiteral("ROOT [DATE]"));
    const ContentPaths paths = ContentPaths::Locate(arguments[0]);
    const QString recordsDir = paths.recordsDir();
    const QStringList days = RecordsBackup::Days(recordsDir);
    if (arguments.size() == 1) {
        if (days.isEmpty()) {
            kit::printLine(QStringLiteral("no backups in %1")
                               .arg(QDir::toNativeSeparators(RecordsBackup::Folder(recordsDir))));
            return kit::ExitOk;
        }
        for (const QString &day : days) {
            kit::printLine(QStringLiteral("%1\t%2").arg(
                day, RecordsBackup::Files(recordsDir, day).join(u' ')));
        }
        return kit::ExitOk;
    }
    const QString &day = arguments[1];
    if (!IsBackupDay(day))
        return kit::fail(QStringLiteral("\"%1\" is not a date written YYYY-MM-DD").arg(day));
    if (!days.contains(day))
        return kit::fail(QStringLiteral("no backup of %1 in %2 (veltaro-kit restore %3 lists them)")
                             .arg(day, QDir::toNativeSeparators(RecordsBackup::Folder(recordsDir)),
                                  arguments[0]));
    // A running program would write back what it read and undo the restore.
    RecordsLock lock(paths);
    if (lock.tryLock() == RecordsLock::Result::HeldElsewhere)
        return kit::fail(QStringLiteral("Veltaro is running on the records in %1: close it first")
                             .arg(QDir::toNativeSeparators(recordsDir)));
    RecordsBackup backup(recordsDir, {});
    const RecordsBackup::Restored restored = backup.restore(day);
    for (const QString &file : restored.files)
        kit::printLine(QStringLiteral("restored %1").arg(QDir::toNativeSeparators(file)));
    if (!restored.ok)
        return kit::fail(restored.error);
    return kit::ExitOk;
}

} // namespace

QList<KitCommand> recordsCommands() {
    return {{QStringLiteral("restore"), QStringLiteral("ROOT [DATE]"),
             QStringLiteral("lists the days with a backup of the study records of ROOT, or puts "
                            "back the word files of DATE (YYYY-MM-DD); the files replaced are "
                            "kept in today's backup first"),
             restoreCommand}};
}
