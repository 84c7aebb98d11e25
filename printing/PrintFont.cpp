#include "printing/PrintFont.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QtMath>
#include <algorithm>

namespace {

const char PrintFontFile[] = "veltaro-print-sans.otf";

QString &LoadedPrintFamily() {
    static QString family;
    return family;
}

} // namespace

bool LoadPrintFont(const QString &folder) {
    if (!LoadedPrintFamily().isEmpty())
        return true;
    const int id =
        QFontDatabase::addApplicationFont(QDir(folder).filePath(QLatin1String(PrintFontFile)));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty())
        return false;
    LoadedPrintFamily() = families.first();
    return true;
}

QString PrintFontFamily() {
    static bool tried = false;
    if (!tried) {
        tried = true;
        // The build puts the font beside the program, the kit and the benchmarks; an installed
        // program finds it in its shared data folder.
        const QString programDir = QCoreApplication::applicationDirPath();
        bool loaded = LoadPrintFont(programDir + QStringLiteral("/fonts"));
        if (!loaded)
            loaded = LoadPrintFont(
                QDir::cleanPath(programDir + QStringLiteral("/../share/veltaro/fonts")));
#ifdef VELTARO_BUILD_FONT_DIR
        if (!loaded)
            loaded = LoadPrintFont(QStringLiteral(VELTARO_BUILD_FONT_DIR));
#endif
        if (!loaded)
            qWarning("the print font %s is missing beside the program: printed pages use the "
                     "system's CJK font, whose text may copy from a PDF as radicals",
                     PrintFontFile);
    }
    const QString &loaded = LoadedPrintFamily();
    return loaded.isEmpty() ? QStringLiteral("微软雅黑") : loaded;
}

QFont PrintFont(int points) {
    QFont font;
    font.setFamilies(
        {PrintFontFamily(), QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(std::max(1, qRound(points * 96.0 / 72.0)));
    return font;
}
