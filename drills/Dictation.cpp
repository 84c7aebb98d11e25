/*
 * Runs a dictation step by step over one unit's words, then turns the typed answers into result
 * rows. DictationSession::step is called once per word plus once more. Every call but the last
 * reads word p, and every call after the first stores the trimmed answer for the word before, so n
 * words take n + 1 steps and leave n answers. DictationRows judges each answer against its word,
 * WrongWords picks the wrong ones for another round, and DifferingLetters flags the letters to
 * highlight.
 */
#include "drills/Dictation.h"

#include "content/WordFile.h"

QStringList DictationIntervalItems() {
    return {QStringLiteral("5秒"),  QStringLiteral("8秒"),  QStringLiteral("10秒"),
            QStringLiteral("15秒"), QStringLiteral("20秒"), QStringLiteral("30秒"),
            QStringLiteral("60秒"), QStringLiteral("手动")};
}

int DictationIntervalAt(int index) {
    // Same order as DictationIntervalItems, with 0 for manual. An index outside 0..7, such as -1
    // from an empty selection, falls back to 15000, the entry at DefaultDictationIntervalIndex.
    static const int intervals[] = {5000, 8000, 10000, 15000, 20000, 30000, 60000, 0};
    return index >= 0 && index < 8 ? intervals[index] : 15000;
}

DictationSession::DictationSession(const UnitWords &unit, QString unitTitle, int intervalMs,
                                   bool typing)
    : m_english(unit.english)
    , m_count(int(unit.chinese.size()))
    , m_title(std::move(unitTitle))
    , m_interval(intervalMs)
    , m_typing(typing) {
}

namespace {

QString trimmedAnswer(const QString &text) {
    // Blanks and control characters around the answer are not part of it.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end &&
           (text.at(begin).isSpace() || text.at(begin).category() == QChar::Other_Control))
        ++begin;
    while (end > begin &&
           (text.at(end - 1).isSpace() || text.at(end - 1).category() == QChar::Other_Control))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

DictationSession::Step DictationSession::step(const QString &typedText) {
    Step step;
    const int p = m_position;
    if (p < m_count) {
        step.wordRead = p;
        if (m_interval != 0) {
            // Whole seconds are shown now, and m_countdown starts one lower. With 15000 the label
            // shows "15", then the ticks show 14, 13 … 1, then "0".
            const int seconds = m_interval / 1000;
            step.countdownText = QString::number(seconds) + QChar(0x3000);
            m_countdown = seconds - 1;
        } else {
            m_countdown = 0;
        }
        // Percentage after this word: with 3 words, steps 0, 1 and 2 give 33, 66 and 100.
        step.progress = m_count > 0 ? (p + 1) * 100 / m_count : 0;
        step.stateText = QStringLiteral("已经听写【%1】词，共【%2】词_______当前课程：")
                             .arg(p + 1)
                             .arg(m_count) +
                         m_title;
    }
    // The first step has no answer yet. The finishing step (p == m_count) still stores the answer
    // for the last word.
    if (m_typing && p > 0)
        m_typed.append(trimmedAnswer(typedText));
    if (p < m_count) {
        m_position = p + 1;
        step.restartIntervalTimer = m_interval != 0;
        return step;
    }
    // Reached only with p >= m_count. Position and countdown go back to 0, so replayIndex gives
    // nothing and a further step would start again from the first word.
    step.finished = true;
    m_position = 0;
    m_countdown = 0;
    return step;
}

QString DictationSession::countdownTick() {
    // Below 1 the label stays at "0"; in manual mode m_countdown is always 0.
    if (m_countdown < 1)
        return QStringLiteral("0");
    return QString::number(m_countdown--) + QChar(0x3000);
}

std::optional<int> DictationSession::replayIndex() const {
    // m_position is one past the word last read. A value of 0 means no word has been read yet or
    // the dictation has finished.
    if (m_position <= 0)
        return std::nullopt;
    return m_position - 1;
}

bool DictationSession::EnterMovesOn(const QString &typedText) {
    // QString::trimmed drops only whitespace, while the stored answer is also stripped of control
    // characters.
    return !typedText.trimmed().isEmpty();
}

namespace {

QString lowerLatin(QString text) {
    // Only A–Z are folded, so case is ignored for Latin letters alone; every other character must
    // match exactly.
    for (QChar &c : text)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return text;
}

} // namespace

QList<DictationRow> DictationRows(const UnitWords &unit, const QStringList &typedAnswers) {
    // An empty answer list means paper mode: no row is judged wrong or ticked, and the mark stays
    // empty.
    const bool typing = !typedAnswers.isEmpty();
    QList<DictationRow> rows;
    // Rows follow the Chinese list. A missing English word, position or answer reads as an empty
    // string, so a missing answer counts as wrong unless the word is empty too.
    for (int i = 0; i < unit.chinese.size(); ++i) {
        DictationRow row;
        row.number = i + 1;
        row.english = unit.english.value(i);
        row.chinese = unit.chinese.value(i);
        row.position = unit.positions.value(i);
        if (typing) {
            row.answer = typedAnswers.value(i);
            row.wrong = lowerLatin(row.answer) != lowerLatin(row.english);
            row.mark = row.wrong ? QStringLiteral("×") : QStringLiteral("√");
            // Wrong words start ticked, ready for the new-word book.
            row.ticked = row.wrong;
        } else {
            row.answer = QStringLiteral("纸上听写");
        }
        rows.append(row);
    }
    return rows;
}

UnitWords WrongWords(const UnitWords &unit, const QList<DictationRow> &rows) {
    UnitWords wrong;
    for (const DictationRow &row : rows) {
        // number is 1-based. A row whose index falls outside the English list is skipped.
        const qsizetype i = row.number - 1;
        if (!row.wrong || i < 0 || i >= unit.english.size())
            continue;
        wrong.english.append(unit.english.value(i));
        wrong.chinese.append(unit.chinese.value(i));
        wrong.phonetic.append(unit.phonetic.value(i));
        wrong.positions.append(unit.positions.value(i));
    }
    return wrong;
}

QString DictationTotalsText(const QList<DictationRow> &rows, bool typing) {
    if (!typing)
        return QStringLiteral("单词总数：%1个，在纸上听写。").arg(rows.size());
    int wrong = 0;
    for (const DictationRow &row : rows)
        wrong += row.wrong ? 1 : 0;
    return QStringLiteral("单词总数：%1，错词数：%2 ").arg(rows.size()).arg(wrong);
}

QList<int> DictationColumnWidths(int clientWidth, bool typing) {
    // The 93 and 193 leave room for the fixed columns that DictationListWindow::fitColumns sets:
    // tick 24 and number 65, plus 100 for the mark column when typing. With clientWidth 1000 in
    // typing mode, room is 807 and the widths are 266, 274 and 266.
    const int room = clientWidth - (typing ? 193 : 93);
    return {room * 33 / 100, room * 34 / 100, room * 33 / 100};
}

QList<bool> DifferingLetters(const QString &answer, const QString &word) {
    const QString a = answer.toLower();
    const QString b = word.toLower();
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // Longest common subsequence table; the letters outside it are the ones that differ.
    QList<QList<int>> table(n + 1, QList<int>(m + 1, 0));
    // table[i][j] is the length of the longest common subsequence of a from i and b from j. It is
    // filled from the ends backwards, so each cell reads only cells already set.
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            table[i][j] = a.at(i) == b.at(j) ? table[i + 1][j + 1] + 1
                                             : qMax(table[i + 1][j], table[i][j + 1]);
    QList<bool> differs(n, true);
    qsizetype i = 0;
    qsizetype j = 0;
    // A matching pair is kept. Otherwise the walk skips the side that keeps the longer
    // subsequence, and on a tie it skips the answer's letter. Letters never matched stay flagged.
    // For "appel" against "apple": a, p and p match, then e and l tie so e is flagged, then l
    // matches.
    while (i < n && j < m) {
        if (a.at(i) == b.at(j)) {
            differs[i] = false;
            ++i;
            ++j;
        } else if (table[i + 1][j] >= table[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return differs;
}

QString DictationTitle() {
    return QStringLiteral("单词听写说明！");
}

QString DictationNoWordsText() {
    return QStringLiteral("您当前选择的单元，对应的课本中不包含相应的单词内容！\r\r\r"
                          "请选择其它单元进行相关单词的学习与训练！");
}

QString DictationOneWordText() {
    return QStringLiteral(
        "本单元中用于听写的单词数量少于2个！\r请选择其它单元进行相关单词的练习！");
}

QString DictationFinishedTitle() {
    return QStringLiteral("听写练习说明！");
}

QString DictationFinishedText() {
    return QStringLiteral(
        "提示：本课程中的内容已经听写完成！\r\r点击确定按钮，核对一下你听写的内容是否正确？");
}

QString DictationStatusNote() {
    return QStringLiteral("单词听写中单词的正确与错误，都不会计入单词学习记录中。");
}
