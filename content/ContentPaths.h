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
//
// Where the learner's records live. The files the program writes (the word files with their
// counters and flags, Set.ini) are "records". A portable program keeps them in place, in the
// content folder beside it. An installed one finds its content folder in the shared data folder
// (<prefix>/share/veltaro/Data), which the learner may not write; its records then live in the
// learner's own folder (<records folder>/Data/..., by default ~/.local/share/veltaro/Data/...):
// a record is read from the learner's copy when there is one and from the shipped file
// otherwise, and it is always written to the learner's copy, which the first save makes (from
// the shipped file just read). Nothing else is ever copied.
class ContentPaths {
public:
    // Records in place: the content folder is <programDir>/Data.
    explicit ContentPaths(QString programDir);
    // Records in `recordsDir`/Data over the content folder <programDir>/Data.
    ContentPaths(QString programDir, QString recordsDir);

    // The one decision between the two layouts, for the program and the content kit alike.
    // `folder` is the program's folder or a folder given to the kit: a folder holding `Data`
    // is portable, unless it is the shared data folder itself (".../share/veltaro"); a program
    // folder without `Data` whose ../share/veltaro holds one is installed, with its records in
    // `recordsDir` (DefaultRecordsDir() when empty).
    static ContentPaths Locate(const QString &folder, const QString &recordsDir = {});
    // The learner's folder of records: $XDG_DATA_HOME/veltaro (~/.local/share/veltaro).
    static QString DefaultRecordsDir();
    // A file named by a content author: a record in the shared data folder of an installation
    // (".../share/veltaro/Data/...") stands for the learner's copy of it; any other file for
    // itself.
    static QString RecordFor(const QString &file, const QString &recordsDir = {});

    const QString &programDir() const { return m_programDir; }
    // True when the records are the files of the content folder itself.
    bool recordsInPlace() const { return m_recordsDir.isEmpty(); }
    // The folder holding the records' `Data`: the program folder when in place.
    QString recordsDir() const { return recordsInPlace() ? m_programDir : m_recordsDir; }

    // The program folder joined with `relative`; components that exist under another letter
    // case resolve to the existing name, missing ones are kept as given. Empty when `relative`
    // would lead outside the program folder.
    QString resolve(const QString &relative) const;

    // `relative` joined below the content folder Data; empty when it would lead outside Data.
    QString data(const QString &relative) const;
    // As data(), but empty also when no such file or folder exists; costs no more look-ups
    // than data(), which matches every component anyway.
    QString existingData(const QString &relative) const;

    // The path of a record (`relative` below Data): read from it and written to it. In place,
    // the same as data(); otherwise the learner's copy, which need not exist yet. Empty when
    // `relative` would lead outside Data.
    QString record(const QString &relative) const;

    // The file to read for `path`: `path` itself, or, when it is the learner's copy of a record
    // that was never saved, the shipped file (found in any letter case). Every reader of records
    // opens files through this.
    static QString readable(const QString &path);
    // True when `path` lies in a learner's folder of records, whose folders a save may create.
    static bool isLearnersRecord(const QString &path);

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
    QString m_recordsDir; // empty: records in place
    std::shared_ptr<ListingCache> m_cache;
};
