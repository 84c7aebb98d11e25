/*
 * Resolves relative names below a program folder's Data, matching each component without regard to
 * case and refusing names that are absolute, hold a colon or climb above their start. join() does
 * the work: components() normalises the name, then matchComponent() walks it one folder at a time,
 * optionally through a ListingCache shared by copies. Locate() and RecordFor() choose between
 * records in place and records in a learner's folder. Each such pair of folders goes into a
 * process-wide list guarded by a mutex, so that readable() and isLearnersRecord() can map a bare
 * path back to its folders.
 */
#include "content/ContentPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>
#include <optional>

struct ContentPaths::ListingCache {
    struct Listing {
        QSet<QString> names;
        QHash<QString, QString> byFolded; // case-folded name -> first name spelled so
    };
    // Keyed by the directory string asked for; a stored listing is never refreshed, so files
    // created later are not seen through the cache.
    QHash<QString, Listing> folders;
};

namespace {

// Every learner's folder of records in use, with the content folder under it, so that a reader
// handed a record's path can fall back to the shipped file. Entries are never removed: a
// process has one or two of them (tests make a few more).
struct RecordFolder {
    QString recordsDir;
    QString programDir;
};

QMutex recordFoldersMutex;
QList<RecordFolder> recordFolders;

// A pair already present is skipped, so building many ContentPaths for the same folders adds one
// entry.
void registerRecordFolder(const QString &recordsDir, const QString &programDir) {
    const QMutexLocker lock(&recordFoldersMutex);
    for (const RecordFolder &folder : std::as_const(recordFolders)) {
        if (folder.recordsDir == recordsDir && folder.programDir == programDir)
            return;
    }
    recordFolders.append({recordsDir, programDir});
}

// The folder of records `path` lies in, with the part of the path below its Data.
std::optional<std::pair<RecordFolder, QString>> recordFolderOf(const QString &path) {
    const QMutexLocker lock(&recordFoldersMutex);
    for (const RecordFolder &folder : std::as_const(recordFolders)) {
        // The added slash keeps a records folder R from matching "Rs/...". The first component
        // after it must be Data in any case, so "R/data/xml/f.xml" yields "xml/f.xml".
        const QString prefix = folder.recordsDir + QLatin1Char('/');
        if (!path.startsWith(prefix))
            continue;
        const QString rest = path.mid(prefix.size());
        const qsizetype slash = rest.indexOf(u'/');
        if (slash > 0 && rest.left(slash).compare(u"Data", Qt::CaseInsensitive) == 0)
            return std::make_pair(folder, rest.mid(slash + 1));
    }
    return std::nullopt;
}

} // namespace

ContentPaths::ContentPaths(QString programDir)
    : m_programDir(QDir::cleanPath(programDir)) {
}

ContentPaths::ContentPaths(QString programDir, QString recordsDir)
    : m_programDir(QDir::cleanPath(programDir))
    , m_recordsDir(QDir::cleanPath(QDir(recordsDir).absolutePath())) {
    // A records folder that resolves to the program folder itself means records in place, and such
    // a pair is not registered.
    if (m_recordsDir == m_programDir)
        m_recordsDir.clear();
    else
        registerRecordFolder(m_recordsDir, m_programDir);
}

QString ContentPaths::DefaultRecordsDir() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/veltaro");
}

ContentPaths ContentPaths::Locate(const QString &folder, const QString &recordsDir) {
    const QString dir = QDir::cleanPath(QDir(folder).absolutePath());
    const QString records = recordsDir.isEmpty() ? DefaultRecordsDir() : recordsDir;
    // existingData() of an empty name returns the Data folder itself when it exists, so this tests
    // for Data under dir.
    const bool hasData = !ContentPaths(dir).existingData(QString()).isEmpty();
    if (hasData)
        return dir.endsWith(QStringLiteral("/share/veltaro")) ? ContentPaths(dir, records)
                                                              : ContentPaths(dir);
    // Without Data, the usual prefix layout is tried: "<prefix>/bin" leads to
    // "<prefix>/share/..."; if that has no Data either, dir is used as a portable folder anyway.
    const QString shared = QDir::cleanPath(dir + QStringLiteral("/../share/veltaro"));
    if (!ContentPaths(shared).existingData(QString()).isEmpty())
        return ContentPaths(shared, records);
    return ContentPaths(dir);
}

QString ContentPaths::RecordFor(const QString &file, const QString &recordsDir) {
    const QString path = QDir::cleanPath(QDir(file).absolutePath());
    static const QString shared = QStringLiteral("/share/veltaro/");
    // lastIndexOf splits at the last occurrence of the shared suffix. root keeps the suffix
    // without its trailing slash, so for "<root>/Data/xml/a.xml" the record asked for is
    // "xml/a.xml".
    const qsizetype at = path.lastIndexOf(shared);
    if (at < 0)
        return file;
    const QString root = path.left(at + shared.size() - 1);
    const QString rest = path.mid(at + shared.size());
    const qsizetype slash = rest.indexOf(u'/');
    if (slash <= 0 || rest.left(slash).compare(u"Data", Qt::CaseInsensitive) != 0)
        return file;
    const ContentPaths paths = Locate(root, recordsDir);
    // When Locate() finds root portable, the file is its own record and comes back unchanged.
    return paths.recordsInPlace() ? file : paths.record(rest.mid(slash + 1));
}

QString ContentPaths::record(const QString &relative) const {
    if (recordsInPlace())
        return data(relative);
    if (!staysInside(relative))
        return {};
    // The learner's copy need not exist: join() keeps missing components as given.
    return join(join(m_recordsDir, QStringLiteral("Data")), relative);
}

QString ContentPaths::readable(const QString &path) {
    // Only a missing path inside a registered records folder falls back, and only to a shipped
    // file that exists. Otherwise the missing path itself is returned, so whoever writes it still
    // targets the learner's copy.
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    if (const auto found = recordFolderOf(path)) {
        const QString shipped = ContentPaths(found->first.programDir).existingData(found->second);
        if (!shipped.isEmpty())
            return shipped;
    }
    return path;
}

bool ContentPaths::isLearnersRecord(const QString &path) {
    // The path is cleaned first, so "R/x/../Data/f" still matches the registered folder R.
    return recordFolderOf(QDir::cleanPath(path)).has_value();
}

void ContentPaths::cacheListings() {
    // Copies made after this call share the one cache; copies made before it have none.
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
    // An embedded NUL is refused too. For example, "a/./b/../c" gives [a, c], "../x" and
    // "a/../../x" give nullopt, and an empty name gives an empty list.
    if (relative.startsWith(u'/') || relative.startsWith(u'\\') || relative.contains(QChar())) {
        return std::nullopt;
    }
    QStringList parts;
    // Both separators split, and empty pieces are dropped, so "a//b\c" gives [a, b, c].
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

// A folder is listed the first time it is asked for. A missing folder gets an empty listing, which
// is kept as well. Among names that differ only in case, the first in listing order takes the
// folded slot.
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
    // With a cache, exists is true only for an exact or case-folded match in the listing. Without
    // one, the exact name is tried on disk first, so the folder is listed only when that fails; a
    // missing folder lists as empty and leaves exists false.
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
    // With no components nothing was matched, so exists reports whether base itself is there;
    // join(programDir, "Data", &e) sets e only when Data exists in some case.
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
