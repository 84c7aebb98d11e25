/*
 * A drill in which the learner completes a word with some of its letters blanked. A queue of the
 * unit's words is consumed as words are answered right, while the unit's full lists stay to find
 * each word's record position. setUpWord makes one cell per character of the current word, chooses
 * how many letters of its letter pool to hide and marks the first blank; enter fills the marked
 * cell and moves to the next blank; judge compares the blanks case-insensitively and returns
 * record updates. Layout helpers give the cell size, the row's top and the drill's texts.
 */
#include "drills/LetterCompletionDrill.h"

#include "common/Random.h"
#include "content/WordFile.h"
#include "drills/MissedWords.h"

// The first bracket whose limit the length reaches is used: 10 characters fall into the bracket up
// to 13.
LetterCellSize LetterCellSizeFor(int characters) {
    if (characters <= 8)
        return {80, {85, 144}};
    if (characters <= 13)
        return {60, {65, 109}};
    if (characters <= 16)
        return {48, {53, 89}};
    if (characters <= 24)
        return {36, {42, 70}};
    if (characters <= 32)
        return {28, {38, 59}};
    return {22, {32, 49}};
}

QString LetterPool(const QString &word) {
    QString pool = word;
    for (const QChar c :
         {QChar(u' '), QChar(u'.'), QChar(u'\''), QChar(u'!'), QChar(u'?'), QChar(u'？')})
        pool.remove(c);
    return pool;
}

LetterCompletionDrill::LetterCompletionDrill(const UnitWords &unit, Random &random)
    : m_random(random)
    , m_english(unit.english)
    , m_unitEnglish(unit.english)
    , m_unitPositions(unit.positions) {
}

// For pools over four letters a value of 0 hides 1, 1 or 9 hides 2, 4 or 7 hides 4 and any other
// value 3; pools of 3 or 4 hide 2 on values above 2, else 1; shorter pools hide 1.
int LetterCompletionDrill::HideCount(int poolLength, Random &random) {
    if (poolLength > 4) {
        switch (random.below(10)) {
        case 0:
            return 1;
        case 1:
        case 9:
            return 2;
        case 4:
        case 7:
            return 4;
        default:
            return 3;
        }
    }
    if (poolLength >= 3)
        return random.below(10) > 2 ? 2 : 1;
    return 1;
}

// With skipBlanks, cells already blanked are passed over, so two drawn positions holding the same
// letter, such as the two l's of "hello", blank two different cells; the pool holds each letter as
// often as the word does, so a free cell is always found.
void LetterCompletionDrill::blankLeftmost(QChar character, bool skipBlanks) {
    for (Cell &cell : m_cells) {
        if (cell.character == character && !(skipBlanks && cell.blank)) {
            cell.blank = true;
            return;
        }
    }
}

// Searching from the right makes the two blanks differ when both drawn letters are the same, as
// the leftmost and rightmost cells of a repeated letter are distinct.
void LetterCompletionDrill::blankRightmost(QChar character) {
    for (qsizetype i = m_cells.size() - 1; i >= 0; --i) {
        if (m_cells[i].character == character) {
            m_cells[i].blank = true;
            return;
        }
    }
}

void LetterCompletionDrill::keepOnly(const QStringList &english) {
    KeepOnly(m_english, {}, english);
}

void LetterCompletionDrill::setUpWord() {
    m_cells.clear();
    // -1 means there is no cell to fill; it stays so when the drill is finished or the word has no
    // letters to hide.
    m_mark = -1;
    if (finished())
        return;
    // Words longer than the usual forty characters get as many cells as they need.
    const QString word = currentEnglish();
    for (const QChar c : word)
        m_cells.append({c, false, QChar()});
    const QString pool = LetterPool(word);
    if (pool.isEmpty())
        return;
    const int hide = qMin(HideCount(int(pool.size()), m_random), int(pool.size()));
    if (hide == 1) {
        blankLeftmost(pool.at(m_random.below(int(pool.size()))), false);
    } else {
        QList<int> drawn;
        // Distinct pool positions are drawn until there are enough, which ends because the count
        // never exceeds the pool's size.
        while (drawn.size() < hide) {
            const int index = m_random.below(int(pool.size()));
            if (!drawn.contains(index))
                drawn.append(index);
        }
        if (hide == 2) {
            const int low = qMin(drawn[0], drawn[1]);
            const int high = qMax(drawn[0], drawn[1]);
            blankLeftmost(pool.at(low), false);
            blankRightmost(pool.at(high));
        } else {
            for (int index : drawn)
                blankLeftmost(pool.at(index), true);
        }
    }
    for (int i = 0; i < m_cells.size(); ++i) {
        if (m_cells[i].blank) {
            m_mark = i;
            break;
        }
    }
}

// Entries are stored in lower case; the mark moves to the next blank on the right, or wraps to the
// first blank, which is the same cell when there is only one.
void LetterCompletionDrill::enter(QChar letter) {
    if (m_mark < 0)
        return;
    m_cells[m_mark].entered = letter.toLower();
    for (int i = m_mark + 1; i < m_cells.size(); ++i) {
        if (m_cells[i].blank) {
            m_mark = i;
            return;
        }
    }
    for (int i = 0; i < m_cells.size(); ++i) {
        if (m_cells[i].blank) {
            m_mark = i;
            return;
        }
    }
}

// Clicks outside the cells or on a shown letter leave the mark where it is.
void LetterCompletionDrill::clickCell(int index) {
    if (index >= 0 && index < m_cells.size() && m_cells[index].blank)
        m_mark = index;
}

void LetterCompletionDrill::clearEntries() {
    for (Cell &cell : m_cells)
        if (cell.blank)
            cell.entered = QChar();
}

// Right only when every blank's lower-case letter equals its entry, so "T" answered with "t"
// counts. A right answer adds TestRight and TestTotal and removes the word from the queue; a wrong
// one with the flag adds Fav and TestTotal, otherwise TestTotal alone, and the word stays. All
// updates are dropped when the word has no record position.
LetterCompletionDrill::Judgement LetterCompletionDrill::judge(bool flagWrongAsNewWord) {
    Judgement judgement;
    if (finished())
        return judgement;
    const QString position = RecordPositionOf(m_unitEnglish, m_unitPositions, currentEnglish());
    judgement.right = true;
    for (const Cell &cell : std::as_const(m_cells)) {
        if (cell.blank && cell.character.toLower() != cell.entered) {
            judgement.right = false;
            break;
        }
    }
    if (judgement.right) {
        judgement.updates.append({position, QStringLiteral("TestRight"), QStringLiteral("1"),
                                  QStringLiteral("TestTotal"), QStringLiteral("1")});
        m_english.removeFirst();
        judgement.finished = finished();
    } else if (flagWrongAsNewWord) {
        judgement.updates.append({position, QStringLiteral("Fav"), QStringLiteral("1"),
                                  QStringLiteral("TestTotal"), QStringLiteral("1")});
    } else {
        judgement.updates.append(
            {position, QStringLiteral("TestTotal"), QStringLiteral("1"), {}, {}});
    }
    if (position.isEmpty())
        judgement.updates.clear();
    return judgement;
}

bool LetterCompletionDrill::hasNothingToHide() const {
    return !finished() && LetterPool(currentEnglish()).isEmpty();
}

// Drops a word whose pool is empty and says so; the caller must then set up the next word.
bool LetterCompletionDrill::skipWordWithoutLetters() {
    if (!hasNothingToHide())
        return false;
    m_english.removeFirst();
    return true;
}

// Centres the row between y = 70 and the keyboard, but never lets it reach into the keyboard:
// keyboard top 500 and row height 100 give 235, while 150 and 100 give 60, capped to 50.
int LetterRowTop(int keyboardTop, int rowHeight) {
    const int top = (keyboardTop - rowHeight - 70) / 2 + 70;
    return qMin(top, keyboardTop - rowHeight);
}

QString LetterCompletionRemainingText(int remaining) {
    return QStringLiteral("还剩单词：%1个　").arg(remaining);
}

QString LetterCompletionDoneText() {
    return QStringLiteral("本单元的单词你已经全部训练完毕，点击“确定”按钮，退出本练习！\r\r\r"
                          "请选择其它单元或其它内容进行相关学习与训练！");
}
