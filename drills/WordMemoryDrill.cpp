/*
 * Runs the word memory drill as a queue held in two parallel lists, English and Chinese, whose
 * head is the current word. remembered() drops the head, and notRemembered() moves it to the back.
 * notRemembered() can also return a new-word flag update, looked up in the untouched unit lists.
 * The static step functions advance the slide-in and shrink animations one tick at a time and
 * return nothing once each is done, so the caller can stop its timer.
 */
#include "drills/WordMemoryDrill.h"

#include "content/WordFile.h"
#include "drills/MissedWords.h"

WordMemoryDrill::WordMemoryDrill(const UnitWords &unit)
    : m_english(unit.english)
    , m_chinese(unit.chinese)
    , m_unitEnglish(unit.english)
    , m_unitPositions(unit.positions) {
    // The lists run in parallel; a shorter meaning list leaves the words without one out.
    const qsizetype size = qMin(m_english.size(), m_chinese.size());
    m_english.resize(size);
    m_chinese.resize(size);
}

void WordMemoryDrill::keepOnly(const QStringList &english) {
    KeepOnly(m_english, {&m_chinese}, english);
}

void WordMemoryDrill::remembered() {
    if (finished())
        return;
    // Both lists lose their head together, so the word and its meaning stay paired; the finished()
    // guard keeps removeFirst off an empty list.
    m_english.removeFirst();
    m_chinese.removeFirst();
}

std::optional<WordRecordUpdate> WordMemoryDrill::notRemembered(bool flagNewWord) {
    if (finished())
        return std::nullopt;
    std::optional<WordRecordUpdate> update;
    if (flagNewWord) {
        // Looked up in the full unit lists rather than the queue, so the position is still found
        // after keepOnly() or any rotation.
        const QString position = RecordPositionOf(m_unitEnglish, m_unitPositions, currentEnglish());
        if (!position.isEmpty())
            update = WordRecordUpdate{position, QStringLiteral("Fav"), QStringLiteral("1"), {}, {}};
    }
    // Rotating both lists the same way keeps them aligned.
    m_english.append(m_english.takeFirst());
    m_chinese.append(m_chinese.takeFirst());
    return update;
}

std::optional<int> WordMemoryDrill::SlideInStep(int top, int panelHeight, int labelHeight) {
    // Example: a panel 600 high and a label 200 high give a target of 300 - 100 - 60 = 140.
    return SlideInStepTo(top, panelHeight / 2 - labelHeight / 2 - 60);
}

std::optional<int> WordMemoryDrill::SlideInStepTo(int top, int target) {
    if (top >= target)
        return std::nullopt;
    // From StartTop -151 the tops run -121, -91, and so on; the last step can pass the target by
    // up to 29.
    return top + 30;
}

std::optional<WordMemoryDrill::ShrinkState> WordMemoryDrill::ShrinkStep(const ShrinkState &state) {
    // From 110 points, 54 steps reach 2 points, 540 right and 540 up, and then the shrink stops.
    if (state.fontPoints < 3)
        return std::nullopt;
    return ShrinkState{state.left + 10, state.top - 10, state.fontPoints - 2};
}

QString WordMemoryRemainingText(int remaining) {
    return QStringLiteral("剩余词：%1个").arg(remaining);
}

QString WordMemoryDoneTitle() {
    return QStringLiteral("学习说明！");
}

QString WordMemoryDoneText() {
    return QStringLiteral("本单元的单词你已经全部掌握，点击“确定”按钮，退出本练习！\r\r\r"
                          "请选择其它单元或其它内容进行相关学习与训练！");
}
