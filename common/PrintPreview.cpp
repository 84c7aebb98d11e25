/*
 * Finds and loads the separately built print preview module. PrintPreviewFolders lists the places
 * to look, and LoadPrintPreview tries each folder in turn, resolves the module's C entry point and
 * keeps the first one found for the rest of the process.
 */
#include "common/PrintPreview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

const char ModuleName[] = "veltaro-print-preview";
const char EntryName[] = "veltaroPrintPreview";

} // namespace

QStringList PrintPreviewFolders() {
    const QString programDir = QCoreApplication::applicationDirPath();
    QStringList folders{programDir, QDir::cleanPath(programDir + QLatin1Char('/') +
                                                    QStringLiteral(VELTARO_INSTALLED_MODULE_DIR))};
    const QString chosen = qEnvironmentVariable("VELTARO_MODULE_DIR");
    if (!chosen.isEmpty())
        folders.prepend(chosen);
    return folders;
}

PrintPreviewFunction LoadPrintPreview(const QStringList &folders, QString *error) {
    // Kept across calls, so only the first successful call looks at `folders`; a failed search is
    // not kept and is made again on the next call.
    static PrintPreviewFunction loaded = nullptr;
    if (loaded)
        return loaded;
    QStringList failures;
    for (const QString &folder : folders) {
        QLibrary module(folder + QLatin1Char('/') + QLatin1String(ModuleName));
        // Kept loaded for the rest of the run once found: the preview may be asked for again.
        loaded = reinterpret_cast<PrintPreviewFunction>(module.resolve(EntryName));
        if (loaded)
            return loaded;
        // One line per folder with the loader's own message, so the caller sees why each place
        // failed.
        failures.append(QDir::toNativeSeparators(folder) + QStringLiteral(": ") +
                        module.errorString());
    }
    if (error)
        *error = failures.join(QLatin1Char('\n'));
    return nullptr;
}
