#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The words a learner missed in one run of a drill, with how often each was tried, for the
// summary at the end and for practising those words again.
class MissedWords {
public:
    struct Entry {
        QString english;
        QString chinese;
        int tries = 0; // every answer given to the word, the right one too
        int wrong = 0;
    };

    // One answer to the word: right or not.
    void tried(const QString &english, const QString &chinese, bool right);
    // The words answered wrong at least once, in the order they were first tried.
    QList<Entry> missed() const;
    QStringList missedEnglish() const;
    bool isEmpty() const { return missed().isEmpty(); }
    void clear() { m_entries.clear(); }

private:
    QList<Entry> m_entries;
};

// Keeps, of the parallel lists `english` and `others` (a queue of a drill), the entries whose
// English is in `keep`, in their order.
void KeepOnly(QStringList &english, QList<QStringList *> others, const QStringList &keep);
