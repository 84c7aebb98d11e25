/*
 * Connects the drills to the word file: finds a word's record position and passes a drill's
 * requested change to UpdateWordRecord.
 */
#include "content/WordRecordUpdate.h"

#include "content/WordFile.h"

QString RecordPositionOf(const QStringList &english, const QStringList &positions,
                         const QString &word) {
    const qsizetype index = english.indexOf(word);
    // value() gives empty text when positions is shorter than english.
    return index < 0 ? QString() : positions.value(index);
}

bool ApplyWordRecordUpdate(const QString &path, const WordRecordUpdate &update) {
    return UpdateWordRecord(path, update.position, update.name1, update.value1, update.name2,
                            update.value2);
}
