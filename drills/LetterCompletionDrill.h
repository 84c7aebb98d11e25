#pragma once

#include "content/WordRecordUpdate.h"

#include <QList>
#include <QSize>
#include <QStringList>

class Random;
struct UnitWords;

// The size of the letter cells for a word of `characters` characters.
struct LetterCellSize {
    int fontPoints = 80;
    QSize size{85, 144};
};
LetterCellSize LetterCellSizeFor(int characters);

// The letters that may be hidden: the word without blanks and without ".", "'", "!", "?", "？".
QString LetterPool(const QString &word);

// The letter completion drill: each word of the unit is shown letter by letter with one to four
// letters hidden; the learner fills them in and has the answer judged.
class LetterCompletionDrill {
public:
    struct Cell {
        QChar character; // the word's character
        bool blank = false;
        QChar entered; // what the learner put into a blank cell (null: nothing)
    };

    LetterCompletionDrill(const UnitWords &unit, Random &random);

    bool finished() const { return m_english.isEmpty(); }
    int remaining() const { return int(m_english.size()); }
    QString currentEnglish() const { return m_english.value(0); }
    const QList<Cell> &cells() const { return m_cells; }
    // The cell under the input mark, or -1 when the word has no blank.
    int mark() const { return m_mark; }

    // Keeps in the queue only the words whose English is in `english`.
    void keepOnly(const QStringList &english);

    // Sets up the current word: cells, hidden letters and the mark on the leftmost blank.
    void setUpWord();
    // How many letters to hide for a pool of `poolLength` letters (draws from `random`).
    static int HideCount(int poolLength, Random &random);

    // A letter typed or clicked: shown lower-case in the marked cell; the mark moves to the next
    // blank on the right, or back to the leftmost blank.
    void enter(QChar letter);
    // A click on cell `index`: a blank cell takes the mark.
    void clickCell(int index);
    // "重新输入": every blank empty again; the mark stays.
    void clearEntries();

    struct Judgement {
        bool right = false;
        QList<WordRecordUpdate> updates;
        bool finished = false; // the queue is now empty
    };
    // Judges the entries; a right answer removes the word from the queue (the caller sets up the
    // next after the pause).
    Judgement judge(bool flagWrongAsNewWord);
    // A word with nothing to hide (its pool is empty) counts as right without touching the
    // counters; it leaves the queue.
    bool hasNothingToHide() const;
    bool skipWordWithoutLetters();

private:
    void blankLeftmost(QChar character, bool skipBlanks);
    void blankRightmost(QChar character);

    Random &m_random;
    QStringList m_english;
    QStringList m_unitEnglish;
    QStringList m_unitPositions;
    QList<Cell> m_cells;
    int m_mark = -1;
};

// The panel's layout: where the row of cells stands above the keyboard.
int LetterRowTop(int keyboardTop, int rowHeight);

QString LetterCompletionRemainingText(int remaining);
QString LetterCompletionDoneText();
