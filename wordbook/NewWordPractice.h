#pragma once

#include "content/WordRecordUpdate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class Random;

// The new-word practice of one volume without widgets: the practice set (every new word of the
// word file, shuffled), the pools of all texts for the wrong options, the choice drill's questions
// and the spelling drill's judging. Steps return the changes for the word file; the window writes
// them, one save per answer.
class NewWordPractice {
public:
    struct Word {
        QString english;
        QString chinese;
        QString position; // record position, decimal text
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

    // The question of the current word; none when the pool concerned has fewer than four
    // different texts, so that three different wrong options cannot be drawn.
    std::optional<ChoiceQuestion> choiceQuestion(Direction direction);
    // A chosen option: a success for the right one, a try for a wrong one.
    WordRecordUpdate countChoice(bool right) const;

    // Judges the typed answer by `rule` (the window handles an empty box itself).
    Judgement judge(const QString &typed, Rule rule);
    // "单词提示": counts a try; the wrong-attempt count stays, so a right first spelling after a
    // hint still removes the word.
    WordRecordUpdate countHint() const;

private:
    Random &m_random;
    QList<Word> m_set;
    QStringList m_englishPool;
    QStringList m_chinesePool;
    int m_index = 0;
    int m_wrong = 0;
};

// Applies updates of one record to the word file with a single load and one atomic save. False
// when the file or record could not be changed.
bool ApplyWordRecordUpdates(const QString &path, const QList<WordRecordUpdate> &updates);

QString PracticeUnitInfo(int count);         // "本册共有生词N个。"
QString ChoiceStateText(int index, int count); // "　第N词，共M词"
QString ChoiceEmptyStateText();              // "本册目前还没有可以练习的生词噢！ "
QString ChoiceEmptyTopicText();              // "没有可以练习的生词噢~~"
QString TooFewWordsTitle();
QString TooFewWordsText();
QString ChoiceRestartTitle();
QString ChoiceRestartText();
QString PracticeSpellingStateText(int index, int count); // "第N词，共M词"
QString PracticeSpellingRestartTitle();
QString PracticeSpellingRestartText();
QString NoHintTitle();                    // "生词提示！"
QString NoHintText();                     // "没有生词提示！"
QString HintTitle();                      // "提示！"
QString HintText(const QString &word);
QStringList PracticeRuleTexts();
QString EmptyBoxText(); // "没有输入单词，请在此处输入单词！"
