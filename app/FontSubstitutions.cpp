/*
 * Maps three font family names used in the windows to ordered lists of CJK families.
 * FontSubstitutes filters a list against the installed families and keeps the list's order of
 * preference. InstallFontSubstitutions registers each non-empty result with
 * QFont::insertSubstitutions, which changes font matching for the whole process. It reads
 * QFontDatabase, so a QGuiApplication must exist first.
 */
#include "app/FontSubstitutions.h"

#include <QFont>
#include <QFontDatabase>

namespace {

struct Mapping {
    const char16_t *family;
    QStringList preferred;
};

// The table is built anew on every call; both public functions call it.
QList<Mapping> mappings() {
    const QStringList serif = {
        QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC"),
        QStringLiteral("AR PL UMing CN"),    QStringLiteral("Noto Sans CJK SC"),
        QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Droid Sans Fallback")};
    const QStringList sans = {
        QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei"),
        QStringLiteral("Droid Sans Fallback")};
    return {{u"宋体", serif}, {u"微软雅黑", sans}, {u"仿宋_GB2312", serif}};
}

} // namespace

QStringList FontSubstitutes(const QString &family, const QStringList &installedFamilies) {
    QStringList result;
    for (const Mapping &mapping : mappings()) {
        if (QStringView(mapping.family) != family)
            continue;
        // The result follows the preferred order, not the installed order. Matching ignores case
        // but appends the candidate's own spelling: an installed "noto sans cjk sc" adds "Noto
        // Sans CJK SC".
        for (const QString &candidate : mapping.preferred)
            if (installedFamilies.contains(candidate, Qt::CaseInsensitive))
                result.append(candidate);
    }
    return result;
}

void InstallFontSubstitutions() {
    const QStringList installed = QFontDatabase::families();
    for (const Mapping &mapping : mappings()) {
        const QString family = QString::fromUtf16(mapping.family);
        const QStringList substitutes = FontSubstitutes(family, installed);
        // A family with no installed candidate is left alone, and Qt's own fallback applies to it.
        if (!substitutes.isEmpty())
            QFont::insertSubstitutions(family, substitutes);
    }
}
