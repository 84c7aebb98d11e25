#include "wordbook/EnglishFont.h"

#include <QFontDatabase>

QStringList LatinFamilies(const QStringList &installedFamilies) {
    // Arial first; then the families made to its measure, then the common sans faces.
    static const char *const preferred[] = {"Arial",       "Liberation Sans", "Arimo",
                                            "Nimbus Sans", "Nimbus Sans L",   "DejaVu Sans",
                                            "FreeSans"};
    QStringList families;
    for (const char *name : preferred) {
        const QString family = QString::fromLatin1(name);
        if (installedFamilies.contains(family, Qt::CaseInsensitive))
            families.append(family);
    }
    return families;
}

QFont EnglishFont(const QFont &base) {
    // The installed families do not change while the program runs.
    static const QStringList latin = LatinFamilies(QFontDatabase::families());
    if (latin.isEmpty())
        return base;
    QStringList families = latin;
    for (const QString &family : base.families())
        if (!families.contains(family, Qt::CaseInsensitive))
            families.append(family);
    if (base.families().isEmpty() && !base.family().isEmpty())
        families.append(base.family());
    QFont font = base;
    font.setFamilies(families);
    return font;
}
