#pragma once

#include <QString>
#include <QStringList>

class ContentLayout;
class RecordsBackup;

// A learner's copy of a word file (installed layout) holds the words as shipped when it was
// made, with the learner's records on them. When a new version of the program ships corrected
// or added words, the records move onto the new words: the copy is rebuilt from the new shipped
// file, and each word takes the records (TestTotal, TestRight, Fav, Review) of the same word in
// the old copy. A word is the same when it stands in the same unit with the same English, as
// the same occurrence of that English in its unit ("can" twice in a unit: first to first). Its
// meaning, examples and everything else come from the new file.

// The records' attributes; every other attribute is content.
const QStringList &RecordAttributes();

// True when the two word files differ in anything but the records: another word, another
// meaning, a word more or less. False too when either cannot be read.
bool WordContentDiffers(const QString &shipped, const QString &learnersCopy);

struct CarriedRecords {
    bool ok = false;
    QStringList lost; // "lesson101 hi": words with records that the new file no longer has
    QString error;    // in English
};
// Writes the new shipped file with the records of `learnersCopy` over `learnersCopy`, with one
// atomic save.
CarriedRecords CarryRecordsOnto(const QString &shipped, const QString &learnersCopy);

struct ContentUpdates {
    QStringList volumes; // the volumes whose words were updated, by number ("1")
    QStringList lost;    // as CarriedRecords::lost, with the volume in front: "1 lesson101 hi"
    QString keptAs;      // the backup holding the learner's copies as they were
    QStringList errors;  // in English: an update that could not be made (the copy stays)
};
// At start, for the installed layout: every learner's copy whose shipped file changed since the
// last start is updated (see above), the old copies first kept as a "before-update-" backup.
// The size and time of each shipped file seen are kept in "content-seen" beside the records'
// Data, so a start whose shipped files did not change reads no word file.
ContentUpdates UpdateLearnersWordFiles(const ContentLayout &layout, RecordsBackup &backup);
