#include "common/InstalledFont.h"

QString InstalledFamily(const QString &family) {
    // Qt tries a family's substitutes in the order they were installed; only installed faces are.
    const QStringList substitutes = QFont::substitutes(family);
    return substitutes.isEmpty() ? family : substitutes.constFirst();
}

QFont InstalledFont(const QString &family, int pointSize, int weight) {
    return QFont(InstalledFamily(family), pointSize, weight);
}
