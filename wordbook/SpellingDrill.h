#pragma once

#include "content/WordRecordUpdate.h"

#include <QList>
#include <QStringList>

struct UnitWords;

// Typed spellings against a word: both trimmed and lower-cased (letters A-Z only). The Enter and
// button rules also drop "？", "?", "!", "！", "。", "." and the ideographic space from both; the
// automatic rule, run after every character typed, needs the exact word.
QString LowerLatin(const QString &text);
bool SpellingRightByEnter(const QString &typed, const QString &word);
bool SpellingRightAsTyped(const QString &typed, const QString &word);

// The word spelling drill over a unit's words in record order. A word stays until it is spelled
// right; every judgement is counted, and the fourth wrong answer (then the eighth, ...) puts the
// word into the new-word book.
class SpellingDrill {
public:
    enum class Rule { Enter, Automatic, Button };
    struct Judgement {
        enum class Result { NotJudged, Right, Wrong } result = Result::NotJudged;
        QList<WordRecordUpdate> updates;   // for the word file, in order
        bool flaggedAutomatically = false; // show the notice
        bool wasLastWord = false;          // ask whether to start again
    };

    explicit SpellingDrill(const UnitWords &unit);

    int count() const { return int(m_english.size()); }
    int index() const { return m_index; }
    QString english() const { return m_english.value(m_index); }
    QString chinese() const { return m_chinese.value(m_index); }
    int wrongAttempts() const { return m_wrong; }

    Judgement judge(const QString &typed, Rule rule);
    // Moves on to the next word (after the pause of a right answer); false at the last.
    bool next();
    // Back to the first word, in the same order.
    void restart();
    // "加入生词本": flags the current word.
    WordRecordUpdate flag() const;

private:
    QString position() const { return m_positions.value(m_index); }

    QStringList m_english;
    QStringList m_chinese;
    QStringList m_positions;
    int m_index = 0;
    int m_wrong = 0;
};

QString SpellingStateText(int index, int count);
QString SpellingAutoFlagTitle();
QString SpellingAutoFlagText();
QString SpellingRestartTitle();
QString SpellingRestartText();
QStringList SpellingRuleTexts();
