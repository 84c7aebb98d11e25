#pragma once

#include "content/ReviewSchedule.h"
#include "content/WordRecordUpdate.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class Random;

// The new-word practice of one volume without widgets: the practice set (every new word of the
// word file, shuffled), the pools of all texts for the wrong options, the choice drill's questions
// and the spelling drill's judging. Steps return the changes for the word file; the window writes
// them, one save per answer.
//
// With the review order on ("按遗忘规律复习"), the practice set comes in the order of the words'
// review schedules (ReviewSchedule) instead: the words due first, the longest overdue first, then
// the others by the day they fall due; words due on the same day keep their shuffled order. Every
// answer then also moves the word's schedule on, in the same save as its counters. With it off,
// the schedules are neither used nor written.
class NewWordPractice {
public:
    struct Word {
        QString english;
        QString chinese;
        QString position; // record position, decimal text
        ReviewSchedule schedule;
    };
    enum class Direction { ChooseChinese, ChooseEnglish }; // "选择中文" / "选择英文"
    struct ChoiceQuestion {
        QString question;
        std::array<QString, 4> options; // a, b, c, d
        int right = 0;                  // the position holding the answer
    };
    enum class Rule { Enter, KeyUp, Button };
    struct Judgement {
        enum class Result { NotJudged, Right, Wrong } result = Result::NotJudged;
        // The record's changes, applied together with one save.
        QList<WordRecordUpdate> updates;
        bool removedFromBook = false; // right at the first try: `Fav` cleared
        QString notice;               // the removal notice
        bool pause = false;           // 1500 ms before the next word
        bool wasLastWord = false;     // ask whether to start again
    };

    explicit NewWordPractice(Random &random);

    // The review order, used from the next load() on.
    void setReviewOrder(bool on) { m_reviewOrder = on; }
    bool reviewOrder() const { return m_reviewOrder; }
    void setReviewClock(ReviewClock clock) { m_clock = std::move(clock); }

    // Reads the word file: the pools in file order and the new words shuffled. A file that cannot
    // be read leaves everything empty and returns false.
    bool load(const QString &wordFile);

    const QList<Word> &practiceSet() const { return m_set; }
    const QStringList &englishPool() const { return m_englishPool; }
    const QStringList &chinesePool() const { return m_chinesePool; }
    int count() const { return int(m_set.size()); }
    bool isEmpty() const { return m_set.isEmpty(); }
    int index() const { return m_index; }
    bool isLast() const { return m_index >= count() - 1; }
    Word current() const { return m_set.value(m_index); }
    int wrongAttempts() const { return m_wrong; }

    // A drill starts (or starts again) at the first word, in the present order.
    void start();
    // On to the next word; false at the last.
    bool next();

    // Whether the pool of the direction's options holds four different texts: the right option
    // and three different wrong ones can only be drawn then.
    bool hasChoiceOptions(Direction direction) const;
    // The direction a choice drill can run in: `wanted` when its pool has enough options, else
    // the other one when that pool has; none when neither has.
    std::optional<Direction> choiceDirection(Direction wanted) const;
    // The question of the current word; none when the pool concerned has fewer than four
    // different texts, so that three different wrong options cannot be drawn.
    std::optional<ChoiceQuestion> choiceQuestion(Direction direction);
    // A chosen option: a success for the right one, a try for a wrong one.
    WordRecordUpdate countChoice(bool right) const;
    // The changes of a chosen option: its count, and with the review order the schedule's step.
    QList<WordRecordUpdate> answerChoice(bool right);

    // Judges the typed answer by `rule` (the window handles an empty box itself).
    Judgement judge(const QString &typed, Rule rule);
    // "单词提示": counts a try; the wrong-attempt count stays, so a right first spelling after a
    // hint still removes the word.
    WordRecordUpdate countHint() const;
    // The changes of a hint: its count, and with the review order the schedule's step back (a
    // word that had to be shown was not remembered).
    QList<WordRecordUpdate> answerHint();

private:
    // The schedule's step for an answer to the current word, when the review order is on. Only
    // the first miss of a showing sets the word back; a right answer moves it on only when it is
    // due, so a second pass on the same day does not stretch its interval again.
    std::optional<WordRecordUpdate> scheduleStep(bool right);

    Random &m_random;
    QList<Word> m_set;
    QStringList m_englishPool;
    QStringList m_chinesePool;
    int m_index = 0;
    int m_wrong = 0;
    bool m_reviewOrder = false;
    ReviewClock m_clock = SystemReviewClock();
    bool m_missed = false; // the current word was answered wrong (or shown) in this showing
};

// Where the spelling view puts its box and what stands around it, for a view `view` in size:
// txtword centred, top = H / 2 - 10; lblwordhint at the box's left, 2 above it, with btnhint
// 1 right of it and 3 higher; btnjudge centred 40 below the box, btnclear 160 to its left and
// btnexit 160 to its right; lblinfo under the box at its left; lblxiaoshi 1 right of the box at
// its top, reaching to 2 before the view's right edge.
struct PracticeSpellingSizes {
    QSize view;
    QSize typed;
    QSize ruleLabel;
    QSize hintButton;
    QSize button;
    QSize info;
    int removedHeight = 0;
};
struct PracticeSpellingLayout {
    QRect typed;
    QRect ruleLabel;
    QRect hintButton;
    QRect clear;
    QRect judge;
    QRect exit;
    QRect info;
    QRect removed;
};
PracticeSpellingLayout LayOutPracticeSpelling(const PracticeSpellingSizes &sizes);

// Where the start view puts its controls in a view `view` in size: btn1 centred, its top half the
// view's height less its own height; btn2 and btnclose at its left, 80 and 160 lower; the note
// Label3 centred 16 under btnclose and the review order's check box chkreview centred 12 under the
// note; the frame shp_unit centred, 22 above btn1, closing 16 below the check box; lblfirsttop at
// the frame's left, 66 above it, with lblunitinfo level with it at the frame's right; the banner
// lbltitle centred midway between the view's top and the title.
struct PracticeStartSizes {
    QSize view;
    QSize button; // btn1, btn2, btnclose
    QSize title;
    QSize unitInfo;
    QSize banner;
    QSize note;
    QSize option;
};
struct PracticeStartLayout {
    QRect choice;
    QRect spelling;
    QRect close;
    QRect frame;
    QRect title;
    QRect unitInfo;
    QRect banner;
    QRect note;
    QRect option;
};
PracticeStartLayout LayOutPracticeStart(const PracticeStartSizes &sizes);

// Applies updates of one record to the word file with a single load and one atomic save. False
// when the file or record could not be changed.
bool ApplyWordRecordUpdates(const QString &path, const QList<WordRecordUpdate> &updates);

// The review order's setting, kept as `ReviewBySchedule` of [BasicSet] in Set.ini ("1" on, "0"
// off; off when missing or unreadable). Writing changes that one line, in one atomic save; false
// when it failed (the save has told the learner).
bool ReadReviewOrderChoice(const QString &iniPath);
bool WriteReviewOrderChoice(const QString &iniPath, bool on);
QString ReviewOrderText(); // "按遗忘规律复习"
QString ReviewOrderHint();

QString PracticeUnitInfo(int count);           // "本册共有生词N个。"
QString ChoiceStateText(int index, int count); // "　第N词，共M词"
QString ChoiceEmptyStateText(); // "本册目前还没有可以练习的生词噢！ "
QString ChoiceEmptyTopicText(); // "没有可以练习的生词噢~~"
QString TooFewWordsTitle();
QString TooFewWordsText();
QString ChoiceRestartTitle();
QString ChoiceRestartText();
QString PracticeSpellingStateText(int index, int count); // "第N词，共M词"
QString PracticeSpellingRestartTitle();
QString PracticeSpellingRestartText();
QString NoHintTitle(); // "生词提示！"
QString NoHintText();  // "没有生词提示！"
QString HintTitle();   // "提示！"
QString HintText(const QString &word);
QStringList PracticeRuleTexts();
QString EmptyBoxText(); // "没有输入单词，请在此处输入单词！"
