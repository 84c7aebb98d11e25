#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QImage;

// How the answers of a paper are judged and scored. Every answer control keeps a verdict that
// is brought up to date on each change; submitting only reads the verdicts.

enum class Verdict {
    Right,
    Wrong,
    Unjudged,   // needs verification: counted, costs no points
    NotCounted, // a struck-word label whose pair is represented by its partner
};

// Blank boxes of types 1 and 2: digits, spaces and the listed full-width punctuation are folded,
// nothing else (letter case and full-width letters count).
QString NormaliseBlankAnswer(const QString &text);
Verdict JudgeBlank(const QString &typed, const QString &expected);

// Tick boxes of types 4 and 5: the option numbers (A = 1 ... F = 6) of the ticked boxes in
// option order, as one number; no tick gives "0".
QString TickedDigits(const QList<bool> &ticked);
Verdict JudgeTicks(const QList<bool> &ticked, const QString &expectedDigits);

// Radio options of type 3 and the drop-downs of type 8: an exact comparison.
Verdict JudgeExact(const QString &chosen, const QString &expected);

// One pair of words of a word-striking item (type 7). Until the right word is struck the first
// word holds the pair's verdict (wrong); the last click counts.
class WordPairJudge {
public:
    // `strikeFirst`/`strikeSecond`: whether each word's digit is in `item8`.
    WordPairJudge(bool strikeFirst, bool strikeSecond);
    // Strikes word 0 or 1; the other word is shown normally again.
    void strike(int word);
    Verdict verdict(int word) const { return m_verdicts[word]; }
    // The word shown struck through, or -1 before the first click.
    int struck() const { return m_struck; }

private:
    bool m_toStrike[2];
    Verdict m_verdicts[2] = {Verdict::Wrong, Verdict::NotCounted};
    int m_struck = -1;
};

// The entries of a matching item (type 6): odd numbers on the left, even on the right.
class MatchingJudge {
public:
    enum class EntryState { Free, Selected, Connected };
    struct Connection {
        int left = 0; // entry numbers
        int right = 0;
    };

    MatchingJudge(int entryCount, QString expectedPairs);
    // A click on entry `number` (1-based). Returns the connection it made, if any.
    std::optional<Connection> click(int number);
    // "重新连线": every entry free, the log empty, the panel wrong.
    void clear();

    EntryState state(int number) const { return m_states.value(number - 1); }
    const QString &pairLog() const { return m_log; }
    const QString &expectedPairs() const { return m_expected; }
    Verdict verdict() const;

private:
    QList<EntryState> m_states;
    QString m_expected;
    QString m_log;
};

// A judged unit as submission sees it: what kind of control, its verdict, its points (as stored;
// a value that is not a number costs nothing) and its place on the sheet.
struct JudgedUnit {
    enum class Kind { AnswerPanel, BlankBox, AnswerBox, DropDown, WordLabel };
    Kind kind = Kind::BlankBox;
    Verdict verdict = Verdict::Wrong;
    int points = 0;
    QRect rect;
};

// A mark placed on the sheet at submission, its picture file name under Data and top-left corner.
struct PaperMark {
    QString picture;
    QPoint at;
};

struct SubmissionResult {
    int right = 0;
    int wrong = 0;
    int unjudged = 0;
    qint64 score = 100; // no lower bound
    QList<PaperMark> marks;
};

// The drawn part of a mark picture, in its logical pixels: the bounds of the pixels that are not
// fully transparent (all of a picture without alpha); empty when nothing is drawn.
QRect InkBounds(const QImage &picture);

// Where the mark of an answer panel goes: its left edge at the middle of the panel and the top of
// its ink just below the panel, so that it covers no option whichever part of the picture is
// drawn on. An empty `ink` (a missing or blank picture) counts from the picture's top.
QRect AnswerPanelMarkRect(const QRect &panel, const QSize &picture, const QRect &ink);

// The ink of "dui.png" and "cuo.png", which the answer panels' marks are placed by.
struct PanelMarkInks {
    QRect right;
    QRect wrong;
};

// Walks the units in creation order. `answerBoxMarkWidth` is the width of "hslarge.png", which
// is placed from the answer box's right edge.
SubmissionResult Submit(const QList<JudgedUnit> &units, int answerBoxMarkWidth,
                        const PanelMarkInks &panelInks = {});

// The result sound under Data/sndsoft for a score. Scores of 1 and below 0 play the sound of 0.
QString ResultSound(qint64 score);
