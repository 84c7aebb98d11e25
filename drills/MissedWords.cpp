/*
 * Keeps one entry per English and Chinese pair in the order each was first tried, counting its
 * answers and its wrong answers. missed() keeps the entries with at least one wrong answer, and
 * missedEnglish() reduces those to distinct English words. KeepOnly() trims parallel lists down to
 * chosen English words.
 */
#include "drills/MissedWords.h"

void MissedWords::tried(const QString &english, const QString &chinese, bool right) {
    // The search is linear and both texts must match, so one English word with two meanings gets
    // two entries.
    for (Entry &entry : m_entries) {
        if (entry.english == english && entry.chinese == chinese) {
            ++entry.tries;
            entry.wrong += right ? 0 : 1;
            return;
        }
    }
    m_entries.append({english, chinese, 1, right ? 0 : 1});
}

QList<MissedWords::Entry> MissedWords::missed() const {
    QList<Entry> missed;
    for (const Entry &entry : m_entries)
        if (entry.wrong > 0)
            missed.append(entry);
    return missed;
}

QStringList MissedWords::missedEnglish() const {
    QStringList english;
    for (const Entry &entry : missed())
        if (!english.contains(entry.english))
            english.append(entry.english);
    return english;
}

void KeepOnly(QStringList &english, QList<QStringList *> others, const QStringList &keep) {
    // The loop walks backwards so that each removeAt() shifts only entries already checked. A
    // shorter parallel list simply has nothing at that index to remove.
    for (qsizetype i = english.size() - 1; i >= 0; --i) {
        if (keep.contains(english[i]))
            continue;
        english.removeAt(i);
        for (QStringList *other : others)
            if (i < other->size())
                other->removeAt(i);
    }
}
