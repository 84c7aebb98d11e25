#pragma once

#include <QString>
#include <QStringList>

// A change a drill asks of the word file: `UpdateWordRecord`'s two pairs for one record. The
// drills return these instead of writing, so that their rules can be driven without files.
struct WordRecordUpdate {
    QString position;
    QString name1;
    QString value1;
    QString name2;
    QString value2;

    friend bool operator==(const WordRecordUpdate &, const WordRecordUpdate &) = default;
};

// The record position of a word of the unit: the entry of `positions` at the first English
// entry equal to `english` (so a word standing twice is always found at its first record).
// Empty when the word is not there.
QString RecordPositionOf(const QStringList &english, const QStringList &positions,
                         const QString &word);

// Writes the change into the word file at `path` (one load and one atomic save). False when it
// could not be made; the drills go on regardless.
bool ApplyWordRecordUpdate(const QString &path, const WordRecordUpdate &update);
