/*
 * Keeps a queue of English words paired with their Chinese meanings, plus copies of the whole
 * unit's lists that stay whole for drawing options and finding record positions. ask() builds a
 * Question from the front word in the chosen mode; choose() judges a pick against that question,
 * removes the word only when the pick is right and returns the counter updates for the word file.
 * The free functions give the panel's layout numbers and its fixed texts.
 */
#include "drills/ListeningChoiceDrill.h"

#include "common/Random.h"
#include "content/WordFile.h"
#include "drills/MissedWords.h"

#include <QSet>

ListeningChoiceDrill::ListeningChoiceDrill(const UnitWords &unit, Random &random)
    : m_random(random)
    , m_english(unit.english)
    , m_chinese(unit.chinese)
    , m_unitEnglish(unit.english)
    , m_unitChinese(unit.chinese)
    , m_unitPositions(unit.positions) {
    // The queue is cut to the shorter list so each English word has a meaning. The unit copies
    // stay as they are, so after keepOnly the options still come from the whole unit.
    const qsizetype size = qMin(m_english.size(), m_chinese.size());
    m_english.resize(size);
    m_chinese.resize(size);
}

bool ListeningChoiceDrill::CanRun(const UnitWords &unit, Mode mode) {
    // Example: five words where two share "你好" in English-to-Chinese mode still give four
    // different meanings, so the drill can run.
    if (unit.chinese.size() < 4)
        return false;
    const QStringList &pool = mode == Mode::EnglishToChinese ? unit.chinese : unit.english;
    return QSet<QString>(pool.cbegin(), pool.cend()).size() >= 4;
}

bool ListeningChoiceDrill::canAsk(Mode mode) const {
    const QStringList &pool = mode == Mode::EnglishToChinese ? m_unitChinese : m_unitEnglish;
    return QSet<QString>(pool.cbegin(), pool.cend()).size() >= 4;
}

// 12 characters give 70 points, 13 to 15 give 65, and 16 or more give 60.
int ListeningChoiceDrill::PromptPoints(const QString &prompt) {
    if (prompt.size() < 13)
        return 70;
    return prompt.size() <= 15 ? 65 : 60;
}

ListeningChoiceDrill::Asked ListeningChoiceDrill::ask(Mode mode) {
    if (finished())
        return Asked::Finished;
    const bool english = mode == Mode::EnglishToChinese;
    const QStringList &pool = english ? m_unitChinese : m_unitEnglish;
    Question question;
    question.prompt = english ? m_english.first() : m_chinese.first();
    question.answer = english ? m_chinese.first() : m_english.first();
    question.promptIsEnglish = english;
    question.promptPoints = PromptPoints(question.prompt);

    // Distractors differ from the answer and from each other, and none may be right as well: the
    // meaning of another word spelt as the prompt, or another word with the prompt's meaning
    // ("hi" and "hello", both "你好"). A pool without enough such texts could never supply them.
    const QStringList &promptPool = english ? m_unitEnglish : m_unitChinese;
    // Every text whose entry on the other side matches the prompt, trimmed, is also right. If "hi"
    // appears twice with two meanings, both meanings are excluded as distractors.
    QSet<QString> rightToo{question.answer};
    for (qsizetype i = 0; i < pool.size() && i < promptPool.size(); ++i) {
        if (promptPool[i].trimmed() == question.prompt.trimmed())
            rightToo.insert(pool[i]);
    }
    QSet<QString> others(pool.cbegin(), pool.cend());
    others.subtract(rightToo);
    // The draw loop below repeats until it finds an acceptable text, so without three such texts
    // it would never end.
    if (others.size() < 3)
        return Asked::TooFewOptions;
    std::array<QString, 4> order{question.answer};
    for (int i = 1; i < 4; ++i) {
        QString drawn;
        do {
            // A text is drawn again while it is also right or was already drawn for an earlier
            // slot.
            drawn = pool.at(m_random.below(int(pool.size())));
        } while (rightToo.contains(drawn) ||
                 std::find(order.begin() + 1, order.begin() + i, drawn) != order.begin() + i);
        order[i] = drawn;
    }
    // The answer swaps places with the option at a random position.
    question.answerIndex = m_random.below(4);
    std::swap(order[0], order[question.answerIndex]);
    question.options = order;
    // Kept for choose(), which judges against these options.
    m_question = question;
    return Asked::Question;
}

void ListeningChoiceDrill::keepOnly(const QStringList &english) {
    KeepOnly(m_english, {&m_chinese}, english);
}

// An empty queue or an option outside 0..3 returns an Outcome that is not right and has no
// updates.
ListeningChoiceDrill::Outcome ListeningChoiceDrill::choose(int option, bool flagWrongAsNewWord) {
    Outcome outcome;
    if (finished() || option < 0 || option > 3)
        return outcome;
    // Looked up before a right answer removes the word.
    const QString position = RecordPositionOf(m_unitEnglish, m_unitPositions, m_english.first());
    outcome.right = m_question.options[option] == m_question.answer;
    if (outcome.right) {
        outcome.updates.append({position, QStringLiteral("TestRight"), QStringLiteral("1"),
                                QStringLiteral("TestTotal"), QStringLiteral("1")});
        m_english.removeFirst();
        m_chinese.removeFirst();
    } else if (flagWrongAsNewWord) {
        outcome.updates.append({position, QStringLiteral("Fav"), QStringLiteral("1"),
                                QStringLiteral("TestTotal"), QStringLiteral("1")});
    } else {
        outcome.updates.append(
            {position, QStringLiteral("TestTotal"), QStringLiteral("1"), {}, {}});
    }
    // A word with no record position changes no counters, but a right answer still removes it from
    // the queue.
    if (position.isEmpty())
        outcome.updates.clear();
    return outcome;
}

// Example: at height 700 the gap is 115 and the step 90. With 60-pixel buttons the tops are 525,
// 435, 345 and 255. With a 60-pixel bottom band and a 100-pixel prompt, the prompt's top is (700 −
// 60 − 380 − 100) / 2 = 80.
ListeningChoiceLayout LayoutListeningChoice(int height, int buttonHeight, int bottomBandHeight,
                                            int promptHeight) {
    int gap = 100;
    if (height > 850)
        gap = 150;
    else if (height > 750)
        gap = 130;
    else if (height > 680)
        gap = 115;
    else if (height <= 600)
        gap = 80;
    int step = -90;
    int lift = -380;
    if (height < 680) {
        step = -80;
        lift = -350;
    } else if (height >= 750) {
        step = -100;
        lift = -400;
    }
    ListeningChoiceLayout layout;
    layout.buttonTops[3] = height - gap - buttonHeight;
    for (int i = 2; i >= 0; --i)
        layout.buttonTops[i] = layout.buttonTops[i + 1] + step;
    layout.promptTop = (height - bottomBandHeight + lift - promptHeight) / 2;
    return layout;
}

QString ListeningRemainingText(int remaining) {
    return QStringLiteral("还剩%1题  ").arg(remaining);
}

QString ListeningTitle() {
    return QStringLiteral("听音练习说明！");
}

QString ListeningTooFewWordsText() {
    return QStringLiteral(
        "本单元中单词数量少于4个，无法进行听音训练！\r请选择其它单元进行相关单词的练习！");
}

// The word count is checked first; otherwise the text names the side that lacks four different
// texts for the mode.
QString ListeningCannotRunText(const UnitWords &unit, ListeningChoiceDrill::Mode mode) {
    if (unit.chinese.size() < 4)
        return ListeningTooFewWordsText();
    return QStringLiteral("本单元中不同的%1少于4个，无法给出四个不同的选项！\r"
                          "请换用另一种听音方式，或选择其它单元进行练习！")
        .arg(mode == ListeningChoiceDrill::Mode::EnglishToChinese ? QStringLiteral("中文词义")
                                                                  : QStringLiteral("英文单词"));
}

QString ListeningDoneText() {
    return QStringLiteral(
        "本单元单词的听音练习已经练习完毕，点击“确定”按钮，退出练习的主界面！\r\r\r"
        "你可选择其它单元或其它内容进行相关学习与练习！");
}
