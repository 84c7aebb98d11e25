/*
 * Gives a word's record position from the parallel list at the word's first index, or empty when
 * the word is missing.
 */
#include "drills/WordRecordUpdate.h"

QString RecordPositionOf(const QStringList &english, const QStringList &positions,
                         const QString &word) {
    const qsizetype index = english.indexOf(word);
    return index < 0 ? QString() : positions.value(index);
}
