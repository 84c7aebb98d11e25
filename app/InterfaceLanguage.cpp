/*
 * Keeps at most one Qt translation installed. Each call first removes and deletes the translator
 * from the previous call, then tries the folders in order.
 */
#include "app/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {
// Turns null if the translator is deleted elsewhere, for example together with the application.
QPointer<QTranslator> installedTranslation;
} // namespace

bool InstallChineseTranslation(const QStringList &folders) {
    if (installedTranslation) {
        QCoreApplication::removeTranslator(installedTranslation);
        delete installedTranslation;
    }
    // Parented to the application, so once installed it lives as long as the application does.
    auto *translator = new QTranslator(QCoreApplication::instance());
    for (const QString &folder : folders) {
        if (translator->load(QStringLiteral("qtbase_zh_CN"), folder) &&
            QCoreApplication::installTranslator(translator)) {
            installedTranslation = translator;
            return true;
        }
    }
    // No folder loaded and installed it. The earlier translation is already removed at this point,
    // so the program is left with none.
    delete translator;
    return false;
}

QStringList QtTranslationFolders() {
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}
