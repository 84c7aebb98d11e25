#pragma once

#include "content/WordRecordUpdate.h"
#include "wordbook/EasyMemorisation.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

// The range chosen in the range window: volume index (0..4), group-count index (0..4) and group
// index. Kept for the rest of the program run; the first showing starts at the default.
struct EasyMemoRange {
    int volume = 0;
    int groupCount = 2; // "分成10组"
    int group = 0;
    friend bool operator==(const EasyMemoRange &, const EasyMemoRange &) = default;
};

// One word of a memorisation run.
struct EasyMemoWord {
    QString english;
    QString chinese;
    QString position; // record position in the word file, decimal text
};

// The words of a volume's word file, position p (from 1) being its p-th word record. False when
// the file cannot be read.
bool ReadEasyMemoWords(const QString &wordFile, QList<EasyMemoWord> &words);

// A memorisation run through positions first .. end - 1 of a volume's words.
class EasyMemoSession {
public:
    EasyMemoSession(QList<EasyMemoWord> words, GroupRange range);

    int position() const { return m_position; }
    const GroupRange &range() const { return m_range; }
    // Whether the current position has a word record.
    bool hasWord() const;
    EasyMemoWord word() const;
    // The gauge: its maximum (end - first) and value (position - first + 1).
    int gaugeMaximum() const { return m_range.end - m_range.first; }
    int gaugeValue() const { return m_position - m_range.first + 1; }

    // Whether the group has no positions at all (more groups than words).
    bool groupIsEmpty() const { return m_range.end <= m_range.first; }
    // Past the group's last word: the group is done.
    bool finished() const { return !groupIsEmpty() && m_position >= m_range.end; }
    // The word on screen: the current one, or once the group is done its last word, which stays
    // shown.
    bool hasShownWord() const;
    EasyMemoWord shownWord() const;

    // "我记住了": on to the next position; false once past the group's last word (the position
    // then stays past it, so that every further press says the group is done).
    bool remember();
    // "加入生词本": the flag of the word on screen.
    WordRecordUpdate flag() const;

private:
    QList<EasyMemoWord> m_words;
    GroupRange m_range;
    int m_position;
};

// Layout of the memorisation window on a screen of `screen`: the option strip 20 from the top
// and centred; the box centred at 4/7 of the height; the shown text across the screen and the
// replay button centred, both midway between the strip and the box; the button strip at the
// box's left, midway between the box and the gauge along the bottom.
struct EasyMemoLayoutSizes {
    QSize screen;
    QSize options;
    QSize typed;
    int shownHeight;
    QSize replay;
    QSize buttons;
    int gaugeHeight; // pro_word, along the bottom
};
struct EasyMemoLayout {
    QRect options;
    QRect typed;
    QRect shown;
    QRect replay;
    QRect buttons;
    QRect gauge;
};
EasyMemoLayout LayOutEasyMemo(const EasyMemoLayoutSizes &sizes);

QString WordFileUnreadableText(const QString &path);
QString NoRecordAtText(const QString &path, int position);
QString EmptyGroupText();
QString EasyMemoAddedText(const QString &english);
