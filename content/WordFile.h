#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Word files hanzi<N>.xml: one child node of the document element per word, in textbook order.
// A record belongs to a unit when its element name contains the unit key; its record position is
// its index among the document element's child nodes (comments and processing instructions
// count too). Every operation opens the file afresh, and every update rewrites it atomically.

// A study counter after one more counted answer: a missing or non-numeric counter counts as 0
// and becomes "1"; a count of any length goes up by one, so no count ever gets smaller.
QString CountedUp(const QString &counter);

// "lesson" + volume number + unit number padded to two digits: UnitKey(1, 3) == "lesson103".
QString UnitKey(int volume, int unit);

// The word file of a volume, relative to the edition's xml folder: "hanzi<N>.xml".
QString WordFileName(int volume);

struct UnitWords {
    QStringList english;   // decoded
    QStringList chinese;   // decoded
    QStringList phonetic;  // yinbiao, plain text
    QStringList positions; // record positions as decimal text
    bool isEmpty() const { return english.isEmpty(); }
};

// Fills `words` with the records of the unit, replacing what it held. A file that cannot be read
// empties `words` and returns false with a message in `error`.
bool ReadUnitWords(const QString &path, const QString &unitKey, UnitWords &words,
                   QString *error = nullptr);

// The decoded attribute `attribute` of every record of the unit, in record order; empty when
// the file cannot be read.
QStringList ReadUnitField(const QString &path, const QString &unitKey, const QString &attribute);

struct Examples {
    QStringList sentences;    // juzi1..5, decoded
    QStringList translations; // juyi1..5, decoded
    QStringList soundNames;   // item 1 of snd_juzi1..5
    QStringList secondItems;  // item 2 of snd_juzi1..5
};

// The five example sentences of the record at `position`; five entries in every list even
// when the record lacks them. False (lists empty) when the file or the record is missing.
bool ReadExamples(const QString &path, const QString &position, Examples &examples,
                  QString *error = nullptr);

// ReadExamples for several records with one reading of the file: one entry per position, in
// that order; a position that names no record gives five empty sentences. False (list empty)
// when the file cannot be read.
bool ReadExamplesOfRecords(const QString &path, const QStringList &positions,
                           QList<Examples> &examples, QString *error = nullptr);

// Loads the file, applies both pairs to the record at `position` and saves. `TestTotal` and
// `TestRight` are counted up by one (a missing or non-numeric counter counts as 0, the value is
// ignored); other names are set to the value; a blank name skips its pair. Returns false with a
// message when nothing could be changed or saved; the program ignores the result.
bool UpdateWordRecord(const QString &path, const QString &position, const QString &name1,
                      const QString &value1, const QString &name2, const QString &value2,
                      QString *error = nullptr);

// One record with its decoded fields and study counters.
struct WordRecord {
    int position = -1;
    QString elementName;
    QString english;
    QString chinese;
    QString phonetic;
    QString info;
    qint64 testTotal = 0; // a count too long for 64 bits reads as the largest value
    qint64 testRight = 0;
    QString fav;
    QString review; // the review schedule's text (ReviewSchedule), empty when never reviewed
    bool isNewWord() const { return fav.contains(u'1'); }
    bool belongsTo(const QString &unitKey) const { return elementName.contains(unitKey); }
};

// Every record (element child) of the file in record order; false when it cannot be read. With
// `examples`, also the examples of each record, in the same order, from the same one reading.
bool ReadWordRecords(const QString &path, QList<WordRecord> &records, QString *error = nullptr,
                     QList<Examples> *examples = nullptr);

// Sets attribute `name` to `value` on the records at `positions` and saves the file once.
// Positions that name no element are skipped. False when the file cannot be loaded or saved.
bool SetRecordsAttribute(const QString &path, const QList<int> &positions, const QString &name,
                         const QString &value, QString *error = nullptr);
