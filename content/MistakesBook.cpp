/*
 * Builds the mistakes book and the score history by replaying the paper records. MistakesBook
 * walks every attempt in list order and tracks, for each item (book, paper, position), whether it
 * is in the book. It applies the learner's removals at the attempt counts they were recorded
 * after, then groups the items still in the book by paper. ScoreHistory groups the whole-paper
 * attempts by paper and sorts each group by time; its PaperHistory pointers refer into the records
 * passed in.
 */
#include "content/MistakesBook.h"

#include <QHash>
#include <algorithm>
#include <map>

namespace {

// Ordering by book, then paper, then position makes the map walk each paper's items together and
// in position order, which the grouping after the replay relies on.
struct ItemKey {
    QString book;
    QString paper;
    int position = 0;
    bool operator<(const ItemKey &other) const {
        return std::tie(book, paper, position) < std::tie(other.book, other.paper, other.position);
    }
};

// inBook is the item's current state; item keeps the details of the last attempt that had it, even
// after it leaves the book.
struct ItemState {
    bool inBook = false;
    MistakeItem item;
};

} // namespace

QList<int> MistakePaper::positions() const {
    QList<int> found;
    for (const MistakeItem &item : items)
        found.append(item.position);
    return found;
}

QList<MistakePaper> MistakesBook(const PaperRecords &records) {
    std::map<ItemKey, ItemState> states;
    QHash<QString, QDateTime> lastAttempt; // book + "/" + paper
    // The index of the first sorted removal not yet applied.
    qsizetype nextRemoval = 0;
    // Removals are ordered by the attempt count they followed; a file edited by hand may not
    // be, so they are taken in that order here.
    QList<PaperRemoval> removals = records.removals;
    std::stable_sort(removals.begin(), removals.end(),
                     [](const PaperRemoval &a, const PaperRemoval &b) {
                         return a.afterAttempts < b.afterAttempts;
                     });
    // Before attempt index `attempts` is replayed, this applies every removal recorded after at
    // most that many attempts, so a removal with afterAttempts 3 acts between the third and fourth
    // attempts. A removal of an item no attempt has had yet is ignored.
    auto applyRemovals = [&](qsizetype attempts) {
        for (; nextRemoval < removals.size() && removals[nextRemoval].afterAttempts <= attempts;
             ++nextRemoval) {
            const PaperRemoval &removal = removals[nextRemoval];
            auto found = states.find({removal.book, removal.paper, removal.position});
            if (found != states.end())
                found->second.inBook = false;
        }
    };
    for (qsizetype a = 0; a < records.attempts.size(); ++a) {
        applyRemovals(a);
        const PaperAttempt &attempt = records.attempts[a];
        // The newest time of any attempt at the paper, redo attempts included, decides the paper's
        // place in the book.
        QDateTime &last = lastAttempt[attempt.book + u'/' + attempt.paper];
        if (!last.isValid() || attempt.time > last)
            last = attempt.time;
        for (const PaperItemRecord &record : attempt.items) {
            ItemState &state = states[{attempt.book, attempt.paper, record.position}];
            MistakeItem &item = state.item;
            item.position = record.position;
            item.text = record.text;
            item.key = record.key;
            item.lastAnswer = record.answers();
            // Wrong, right, right: in with run 0, run 1, then out. Wrong, right, wrong: in, run 1,
            // then back to 0. A right answer while the item is outside the book changes nothing.
            if (!record.right()) {
                state.inBook = true;
                item.rightRun = 0;
                item.lastWrong = attempt.time;
            } else if (state.inBook && ++item.rightRun >= 2) {
                state.inBook = false;
            }
        }
    }
    // Removals recorded after the last attempt still apply.
    applyRemovals(std::numeric_limits<qsizetype>::max());

    QList<MistakePaper> papers;
    for (const auto &[key, state] : states) {
        if (!state.inBook)
            continue;
        // States arrive in key order, so a new paper starts whenever the book or paper differs
        // from the previous item's.
        if (papers.isEmpty() || papers.last().book != key.book || papers.last().paper != key.paper)
            papers.append(
                {key.book, key.paper, lastAttempt.value(key.book + u'/' + key.paper), {}});
        papers.last().items.append(state.item); // the map keeps positions in order
    }
    // The sort is stable, so papers of one book with equal times keep their paper-name order from
    // the map.
    std::stable_sort(papers.begin(), papers.end(),
                     [](const MistakePaper &a, const MistakePaper &b) {
                         if (a.book != b.book)
                             return a.book < b.book;
                         return a.lastAttempt > b.lastAttempt;
                     });
    return papers;
}

QList<MistakePaper> MistakesOfBook(const QList<MistakePaper> &book, const QString &bookFolder) {
    QList<MistakePaper> found;
    for (const MistakePaper &paper : book)
        if (paper.book == bookFolder)
            found.append(paper);
    return found;
}

QList<PaperHistory> ScoreHistory(const PaperRecords &records) {
    std::map<std::pair<QString, QString>, PaperHistory> papers;
    for (const PaperAttempt &attempt : records.attempts) {
        // Redo attempts are left out of the history, although MistakesBook replays them.
        if (attempt.redo)
            continue;
        PaperHistory &history = papers[{attempt.book, attempt.paper}];
        history.book = attempt.book;
        history.paper = attempt.paper;
        // The pointer refers into records.attempts and is valid only while that list is alive and
        // unchanged.
        history.attempts.append(&attempt);
    }
    QList<PaperHistory> found;
    for (auto &[key, history] : papers) {
        std::stable_sort(
            history.attempts.begin(), history.attempts.end(),
            [](const PaperAttempt *a, const PaperAttempt *b) { return a->time < b->time; });
        found.append(history);
    }
    return found;
}

QString DurationText(int seconds) {
    // 65 seconds gives "1分05秒": the seconds are padded to two digits, the minutes are not.
    return QStringLiteral("%1分%2秒").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
