#include "content/ContentPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <optional>

struct ContentPaths::ListingCache {
    struct Listing {
        QSet<QString> names;
        QHash<QString, QString> byFolded; // case-folded name -> first name spelled so
    };
    QHash<QString, Listing> folders;
};

ContentPaths::ContentPaths(QString programDir)
    : m_programDir(QDir::cleanPath(programDir)) {
}

void ContentPaths::cacheListings() {
    if (!m_cache)
        m_cache = std::make_shared<ListingCache>();
}

namespace {

QStringList listFolder(const QString &dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

// The components of `relative` with "." dropped and ".." applied, or nullopt when it is absolute
// or climbs above its start.
std::optional<QStringList> components(const QString &relative) {
    if (relative.startsWith(u'/') || relative.startsWith(u'\\') || relative.contains(QChar())) {
        return std::nullopt;
    }
    QStringList parts;
    for (const QStringView part : relative.tokenize(u'/', Qt::SkipEmptyParts)) {
        for (const QStringView component : part.tokenize(u'\\', Qt::SkipEmptyParts)) {
            if (component == u".")
                continue;
            // A colon names a drive ("C:") or a stream on Windows; no content name has one.
            if (component.contains(u':'))
                return std::nullopt;
            if (component == u"..") {
                if (parts.isEmpty())
                    return std::nullopt;
                parts.removeLast();
                continue;
            }
            parts.append(component.toString());
        }
    }
    return parts;
}

} // namespace

bool ContentPaths::staysInside(const QString &relative) {
    return components(relative).has_value();
}

namespace {

const ContentPaths::ListingCache::Listing &cachedListing(ContentPaths::ListingCache &cache,
                                                         const QString &dir) {
    auto found = cache.folders.find(dir);
    if (found == cache.folders.end()) {
        ContentPaths::ListingCache::Listing listing;
        for (const QString &entry : listFolder(dir)) {
            listing.names.insert(entry);
            const QString folded = entry.toCaseFolded();
            if (!listing.byFolded.contains(folded))
                listing.byFolded.insert(folded, entry);
        }
        found = cache.folders.insert(dir, std::move(listing));
    }
    return *found;
}

} // namespace

bool ContentPaths::mayExist(const QString &path) const {
    if (!m_cache)
        return true;
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return true;
    return cachedListing(*m_cache, path.left(slash)).names.contains(path.mid(slash + 1));
}

// The entry of `dir` named `component` in any letter case, or `component` itself; `exists`
// tells whether there is such an entry.
QString ContentPaths::matchComponent(const QString &dir, const QString &component,
                                     bool &exists) const {
    if (m_cache) {
        const ListingCache::Listing *found = &cachedListing(*m_cache, dir);
        exists = true;
        if (found->names.contains(component))
            return component;
        const auto match = found->byFolded.constFind(component.toCaseFolded());
        if (match != found->byFolded.cend())
            return *match;
        exists = false;
        return component;
    }
    exists = true;
    const QString exact = dir + QLatin1Char('/') + component;
    if (QFileInfo::exists(exact))
        return component;
    for (const QString &entry : listFolder(dir)) {
        if (entry.compare(component, Qt::CaseInsensitive) == 0)
            return entry;
    }
    exists = false;
    return component;
}

QString ContentPaths::join(const QString &base, const QString &relative, bool *exists) const {
    if (exists)
        *exists = false;
    const std::optional<QStringList> parts = components(relative);
    if (!parts || base.isEmpty())
        return {};
    QString path = base;
    bool parentExists = true;
    for (const QString &component : *parts) {
        QString name = component;
        // Below a missing folder nothing can match, so skip the directory scans.
        if (parentExists)
            name = matchComponent(path, component, parentExists);
        path += QLatin1Char('/') + name;
    }
    if (exists)
        *exists = parentExists && (!parts->isEmpty() || QFileInfo::exists(base));
    return path;
}

QString ContentPaths::resolve(const QString &relative) const {
    return join(m_programDir, relative);
}

QString ContentPaths::data(const QString &relative) const {
    return join(join(m_programDir, QStringLiteral("Data")), relative);
}

QString ContentPaths::existingData(const QString &relative) const {
    bool dataExists = false;
    const QString data = join(m_programDir, QStringLiteral("Data"), &dataExists);
    if (!dataExists)
        return {};
    bool exists = false;
    const QString path = join(data, relative, &exists);
    return exists ? path : QString();
}
