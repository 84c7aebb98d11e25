#pragma once

#include "content/WordRecordUpdate.h"

#include <QStringList>
#include <optional>

struct UnitWords;

// The word memory drill: the unit's words one at a time; a remembered word leaves the queue, a
// word not remembered goes to its back (and, with the option, into the new-word book).
class WordMemoryDrill {
public:
    static constexpr int WordFontPoints = 110;
    static constexpr int StartTop = -151;

    explicit WordMemoryDrill(const UnitWords &unit);

    bool finished() const { return m_english.isEmpty(); }
    int remaining() const { return int(m_english.size()); }
    QString currentEnglish() const { return m_english.value(0); }
    QString currentChinese() const { return m_chinese.value(0); }

    // Keeps in the queue only the words whose English is in `english` (practising the words
    // missed once more).
    void keepOnly(const QStringList &english);

    // "我记住了": the current word leaves the queue.
    void remembered();
    // "没记住": the current word goes to the back of the queue. With `flagNewWord` the word's
    // first record gets `Fav` = "1", which the caller writes.
    std::optional<WordRecordUpdate> notRemembered(bool flagNewWord);

    // The slide-in: the word label's next top, or nothing when it has arrived.
    static std::optional<int> SlideInStep(int top, int panelHeight, int labelHeight);
    // The same towards a given resting top.
    static std::optional<int> SlideInStepTo(int top, int target);
    // The shrink after "没记住": one step moves the label 10 up and 10 right and makes the font
    // 2 points smaller; nothing once the font is below 3 points.
    struct ShrinkState {
        int left = 0;
        int top = 0;
        int fontPoints = WordFontPoints;
    };
    static std::optional<ShrinkState> ShrinkStep(const ShrinkState &state);

private:
    QStringList m_english;
    QStringList m_chinese;
    QStringList m_unitEnglish;
    QStringList m_unitPositions;
};

// The texts of the drill.
QString WordMemoryRemainingText(int remaining);
QString WordMemoryDoneTitle();
QString WordMemoryDoneText();
