#include "content/ContentPaths.h"

#include <QDir>
#include <QFileInfo>

ContentPaths::ContentPaths(QString programDir)
    : m_programDir(QDir::cleanPath(programDir)) {
}

namespace {

// The entry of `dir` named `component` in any letter case, or `component` itself.
QString matchComponent(const QString &dir, const QString &component) {
    const QString exact = dir + QLatin1Char('/') + component;
    if (QFileInfo::exists(exact))
        return component;
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(component, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return component;
}

} // namespace

QString ContentPaths::resolve(const QString &relative) const {
    QString path = m_programDir;
    bool parentExists = true;
    for (const QStringView part : relative.tokenize(u'/', Qt::SkipEmptyParts)) {
        for (const QStringView component : part.tokenize(u'\\', Qt::SkipEmptyParts)) {
            if (component == u".")
                continue;
            QString name = component.toString();
            // Below a missing folder nothing can match, so skip the directory scans.
            if (parentExists && component != u"..") {
                name = matchComponent(path, name);
                parentExists = QFileInfo::exists(path + QLatin1Char('/') + name);
            }
            path += QLatin1Char('/') + name;
        }
    }
    return path;
}

QString ContentPaths::data(const QString &relative) const {
    return resolve(QStringLiteral("Data/") + relative);
}
