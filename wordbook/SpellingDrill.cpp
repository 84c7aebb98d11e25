/*
 * Judges typed spellings of a unit's words and turns each judgement into word-file updates,
 * stepping through the words by index. SpellingDrill copies the unit's English, Chinese and
 * position lists, and keeps the current index and a wrong-answer counter. judge reports a result
 * with its updates; the caller then moves on with next or starts over with restart.
 */
#include "wordbook/SpellingDrill.h"

#include "content/WordFile.h"

// Only ASCII A-Z are shifted to lower case; other letters stay as they are, so "ApPle" gives
// "apple" while "É" is kept.
QString LowerLatin(const QString &text) {
    QString lower = text;
    for (QChar &c : lower)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return lower;
}

namespace {

// Removes every occurrence, not only a trailing one, so "U.S.A." becomes "USA".
QString withoutMarks(QString text) {
    for (const QChar c : {QChar(u'？'), QChar(u'?'), QChar(u'!'), QChar(u'！'), QChar(u'。'),
                          QChar(u'.'), QChar(0x3000)})
        text.remove(c);
    return text;
}

} // namespace

bool SpellingRightByEnter(const QString &typed, const QString &word) {
    // Only the typed text is trimmed; the word is lower-cased and stripped of marks too, so "
    // Hello! " matches "hello".
    return withoutMarks(LowerLatin(typed.trimmed())) == withoutMarks(LowerLatin(word));
}

bool SpellingRightAsTyped(const QString &typed, const QString &word) {
    // No marks are dropped here, so "hello." does not match "hello" until the dot is deleted.
    return LowerLatin(typed.trimmed()) == LowerLatin(word);
}

SpellingDrill::SpellingDrill(const UnitWords &unit)
    : m_english(unit.english)
    , m_chinese(unit.chinese)
    , m_positions(unit.positions) {
}

SpellingDrill::Judgement SpellingDrill::judge(const QString &typed, Rule rule) {
    using Result = Judgement::Result;
    Judgement judgement;
    // With no words the judgement stays NotJudged with no updates, and the counter is untouched.
    if (m_english.isEmpty())
        return judgement;
    const bool right = rule == Rule::Automatic ? SpellingRightAsTyped(typed, english())
                                               : SpellingRightByEnter(typed, english());
    if (right) {
        judgement.result = Result::Right;
        judgement.updates.append({position(), QStringLiteral("TestTotal"), QStringLiteral("1"),
                                  QStringLiteral("TestRight"), QStringLiteral("1")});
        // The index is not advanced here; the caller calls next after its pause, so a right answer
        // with no next call leaves the same word current.
        judgement.wasLastWord = m_index >= count() - 1;
        return judgement;
    }
    if (rule == Rule::Automatic)
        return judgement; // nothing is judged until the word is complete
    judgement.result = Result::Wrong;
    // The counter is reset after flagging, so the 4th and the 8th wrong answer flag the word; next
    // and restart also reset it.
    if (++m_wrong >= 4) {
        judgement.updates.append({position(), QStringLiteral("TestTotal"), QStringLiteral("1"),
                                  QStringLiteral("Fav"), QStringLiteral("1")});
        judgement.flaggedAutomatically = true;
        m_wrong = 0;
    } else {
        judgement.updates.append(
            {position(), QStringLiteral("TestTotal"), QStringLiteral("1"), {}, {}});
    }
    return judgement;
}

bool SpellingDrill::next() {
    if (m_index >= count() - 1)
        return false;
    ++m_index;
    m_wrong = 0;
    return true;
}

void SpellingDrill::restart() {
    m_index = 0;
    m_wrong = 0;
}

WordRecordUpdate SpellingDrill::flag() const {
    return {position(), {}, {}, QStringLiteral("Fav"), QStringLiteral("1")};
}

// index is zero-based: index 2 of 10 gives "第3词，共10词".
QString SpellingStateText(int index, int count) {
    return QStringLiteral("第%1词，共%2词").arg(index + 1).arg(count);
}

QString SpellingAutoFlagTitle() {
    return QStringLiteral("提示！");
}

QString SpellingAutoFlagText() {
    return QStringLiteral("拼写次数超过3次，该单词已被自动加入到生词本中！\r\r"
                          "以后可通过生词练习，以达到巩固本词的目的！");
}

QString SpellingRestartTitle() {
    return QStringLiteral("是否重新开始拼写训练？");
}

QString SpellingRestartText() {
    return QStringLiteral("本单元中的单词已经全部拼写完毕，您是否要重新进行单词拼写呢？\r\r"
                          "点击是，将重新开始本单元中单词的拼写练习，点击否，直接退出本学习界面。");
}

QStringList SpellingRuleTexts() {
    return {QStringLiteral("1. 单词如果拼写正确会自动判断。"),
            QStringLiteral("2. 三次拼写不正确的单词，会自动加入生词本。"),
            QStringLiteral("3. 输入单词后，按回车键可进行判断。")};
}
