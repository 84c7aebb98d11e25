/*
 * Registers the compiled-in print font once and builds print fonts from it, falling back to a
 * system family name when it cannot be registered.
 */
#include "printing/PrintFont.h"

#include <QFontDatabase>
#include <QStringList>
#include <QtMath>
#include <algorithm>

QString PrintFontFamily() {
    // Loaded at the first page printed: the font is some megabytes once unpacked.
    static const QString family = [] {
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/veltaro-print-sans.otf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || families.isEmpty()) {
            qWarning("this build has no print font: printed pages use the system's CJK font, "
                     "whose text may copy from a PDF as radicals");
            return QString();
        }
        return families.first();
    }();
    return family.isEmpty() ? QStringLiteral("微软雅黑") : family;
}

QFont PrintFont(int points) {
    QFont font;
    font.setFamilies(
        {PrintFontFamily(), QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC")});
    // Points become pixels at 96 dpi: 12 points give 16 pixels, 8 points give 10.67, rounded to
    // 11; 0 points still give 1.
    font.setPixelSize(std::max(1, qRound(points * 96.0 / 72.0)));
    return font;
}
