#pragma once

#include "content/WordRecordUpdate.h"

#include <QList>
#include <QStringList>
#include <array>

class Random;
struct UnitWords;

// The listening choice drill: a word is read aloud and the learner picks its meaning (or, the
// other way round, the English word for a meaning heard) among four options. A question stays
// until it is answered right; every answer is counted in the word's study counters.
class ListeningChoiceDrill {
public:
    enum class Mode { EnglishToChinese, ChineseToEnglish };

    struct Question {
        QString prompt;
        QString answer;
        std::array<QString, 4> options;
        int answerIndex = 0;
        int promptPoints = 70;
        bool promptIsEnglish = true; // read with the voice suffix
    };

    enum class Asked { Question, Finished, TooFewOptions };

    ListeningChoiceDrill(const UnitWords &unit, Random &random);

    // Whether a unit can run the drill in `mode`: at least four words, and at least four
    // different texts to choose from (otherwise the distractors could never be drawn).
    static bool CanRun(const UnitWords &unit, Mode mode);

    // Whether questions can be asked in `mode`: the unit offers at least four different texts.
    bool canAsk(Mode mode) const;

    // Asks the next question in `mode` (the mode chosen takes effect here).
    Asked ask(Mode mode);
    const Question &question() const { return m_question; }
    int remaining() const { return int(m_english.size()); }
    bool finished() const { return m_english.isEmpty(); }
    // The word asked now.
    QString currentEnglish() const { return m_english.value(0); }
    QString currentChinese() const { return m_chinese.value(0); }
    // Keeps in the queue only the words whose English is in `english`; the options are still
    // drawn from the whole unit.
    void keepOnly(const QStringList &english);

    struct Outcome {
        bool right = false;
        QList<WordRecordUpdate> updates; // for the word file, in order
    };
    // The learner chose option 0..3. A wrong choice keeps the question; a right one removes the
    // word from the queue (the caller pauses before asking the next).
    Outcome choose(int option, bool flagWrongAsNewWord);

    // The prompt's font size: 70 points below 13 characters, 65 up to 15, 60 from 16.
    static int PromptPoints(const QString &prompt);

private:
    Random &m_random;
    QStringList m_english;
    QStringList m_chinese;
    QStringList m_unitEnglish;
    QStringList m_unitChinese;
    QStringList m_unitPositions;
    Question m_question;
};

// The layout of the drill's panel for a module area `height` high: the tops of the four option
// buttons and of the prompt.
struct ListeningChoiceLayout {
    std::array<int, 4> buttonTops;
    int promptTop = 0;
};
ListeningChoiceLayout LayoutListeningChoice(int height, int buttonHeight, int bottomBandHeight,
                                            int promptHeight);

QString ListeningRemainingText(int remaining);
QString ListeningTitle();
QString ListeningTooFewWordsText();
// Why the drill cannot run in `mode` on `unit`: fewer than four words, or (four or more words
// with meanings or words in common) fewer than four different options.
QString ListeningCannotRunText(const UnitWords &unit, ListeningChoiceDrill::Mode mode);
QString ListeningDoneText();
