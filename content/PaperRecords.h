#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The learner's record of test papers: every submitted attempt with its judged answers, the
// items the learner took out of the mistakes book, and the papers kept half done. One XML file
// beside the word files (docs/paper-records.md describes it); it is read whole and written whole
// through the atomic writer, once per learner action.

// One judged answer: what the learner gave, and whether it was right.
struct PaperUnitRecord {
    bool right = false;
    QString answer;
    bool operator==(const PaperUnitRecord &) const = default;
};

// One item of an attempt that had at least one judged answer.
struct PaperItemRecord {
    int position = 0; // the item's place among the paper file's elements, from 1
    QString text;     // the item as the mistakes book shows it, shortened
    QString key;      // the answer key of the item
    QList<PaperUnitRecord> units;
    // Right when every judged answer of the item was.
    bool right() const;
    // The learner's answers, joined as the answer key joins them.
    QString answers() const;
    bool operator==(const PaperItemRecord &) const = default;
};

struct PaperAttempt {
    QString book;  // the paper folder, "book13" .. "book17"
    QString paper; // the paper's name
    QDateTime time;
    qint64 score = 0;
    int seconds = 0;
    bool redo = false; // only the items of the mistakes book were on the sheet
    QList<PaperItemRecord> items;
    bool operator==(const PaperAttempt &) const = default;
};

// The learner took an item out of the mistakes book after `afterAttempts` attempts had been
// recorded; a later wrong answer brings it back.
struct PaperRemoval {
    QString book;
    QString paper;
    int position = 0;
    int afterAttempts = 0;
    QDateTime time;
    bool operator==(const PaperRemoval &) const = default;
};

// A paper kept half done ("保存进度"): the clock and every answer control's answer in the order
// the sheet built them.
struct PaperProgress {
    QString book;
    QString paper;
    QDateTime time;
    int seconds = 0;
    QStringList answers;
    bool operator==(const PaperProgress &) const = default;
};

struct PaperRecords {
    QList<PaperAttempt> attempts; // in the order they were submitted
    QList<PaperRemoval> removals;
    QList<PaperProgress> progress; // at most one per paper

    // The paper kept half done, or null.
    const PaperProgress *progressOf(const QString &book, const QString &paper) const;
    // A submission: the attempt goes after the others and, unless only the mistakes were on the
    // sheet, the paper's kept progress is done with.
    void addAttempt(const PaperAttempt &attempt);
    // An attempt of the same paper at the same second is taken as the same submission.
    bool hasAttempt(const PaperAttempt &attempt) const;
    void setProgress(const PaperProgress &kept);
    void dropProgress(const QString &book, const QString &paper);
    bool operator==(const PaperRecords &) const = default;
};

// A records file larger than this is not read (nor, then, written over): room for tens of
// thousands of attempts of long papers.
constexpr qint64 MaxPaperRecordsBytes = 32 * 1024 * 1024;
// The longest text kept for an item or an answer; a longer one is cut.
constexpr int MaxRecordedText = 2000;

struct PaperRecordsRead {
    bool ok = false;
    QString error;       // in English, why the file cannot be read
    qint64 tooLarge = 0; // the file's size when it was refused for it, unread
    PaperRecords records;
    QStringList problems; // elements passed over, in English, for the content check
    // A submission's side file was there: its attempt, unless it could not be read (`problems`),
    // is in `records`, and saving them does away with it.
    bool pending = false;
};

// A submission's side file is small; a larger one is not read.
constexpr qint64 MaxPendingAttemptBytes = 4 * 1024 * 1024;

// Reads the records; a missing file is no attempt yet and reads as empty. The attempt of a
// submission's side file beside it is added when the file does not hold it yet (`pending`).
PaperRecordsRead ReadPaperRecords(const QString &path);
PaperRecordsRead ParsePaperRecords(const QByteArray &xml);
QByteArray FormatPaperRecords(const PaperRecords &records);
// Replaces the file with `records` through the atomic writer; a failure is reported to the
// learner by the writer's reporter and its detail put in `error`. `records` must have been read
// with ReadPaperRecords(), since a submission's side file is removed once they are saved.
bool SavePaperRecords(const QString &path, const PaperRecords &records, QString *error = nullptr);
// Saves a submission: `attempt` goes first to a side file of its own, then `records` (which hold
// it already) replace the file, then the side file is removed. A kill before the records are
// replaced leaves the side file, which the next read adds. When the records cannot be saved, the
// side file goes too, so the attempt the learner was told is not saved does not come back. No
// side file of an earlier submission may be left: it would be replaced.
bool SavePaperAttempt(const QString &path, const PaperRecords &records, const PaperAttempt &attempt,
                      QString *error = nullptr);

// The file name, beside the word files.
QString PaperRecordsFileName();
// The side file of a submission being saved, beside the records file at `path`.
QString PendingPaperAttemptPath(const QString &path);
