#pragma once

#include <QString>
#include <memory>

// Builds paths under the program folder. Content folders made on other systems spell names in
// any letter case ("Data", "DATA") and with either separator, so every component after the
// program folder is matched without regard to case and both "\" and "/" separate.
//
// Names come from content files (a word's English text names its picture, a paper names its
// pictures, the settings name the edition folder), so a path may never lead out of the folder
// it is built under: an absolute name ("/etc", "\\server"), a drive or stream colon ("C:") or a
// ".." that climbs above the start is refused, and the result is then empty (a missing file to
// every caller: nothing is played, shown or read).
class ContentPaths {
public:
    explicit ContentPaths(QString programDir);

    const QString &programDir() const { return m_programDir; }

    // The program folder joined with `relative`; components that exist under another letter
    // case resolve to the existing name, missing ones are kept as given. Empty when `relative`
    // would lead outside the program folder.
    QString resolve(const QString &relative) const;

    // `relative` joined below the content folder Data; empty when it would lead outside Data.
    QString data(const QString &relative) const;
    // As data(), but empty also when no such file or folder exists; costs no more look-ups
    // than data(), which matches every component anyway.
    QString existingData(const QString &relative) const;

    // True when `relative` stays below the folder it is joined to.
    static bool staysInside(const QString &relative);

    // Remembers each folder's listing from its first look-up on (for this object and its
    // copies). For a one-pass reader such as the content check, which looks up many names that
    // do not exist in the same few folders; the program, which may see files appear, does not.
    void cacheListings();
    // False when the cached listing of the folder of `path` (a path these paths resolved) has no
    // entry of its name; true when it has, or when listings are not cached.
    bool mayExist(const QString &path) const;

    struct ListingCache; // per folder: its entries, by name and by case-folded name

private:
    QString join(const QString &base, const QString &relative, bool *exists = nullptr) const;
    QString matchComponent(const QString &dir, const QString &component, bool &exists) const;

    QString m_programDir;
    std::shared_ptr<ListingCache> m_cache;
};
