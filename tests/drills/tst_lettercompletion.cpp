// The letter completion drill's rules: cells, the letter pool, hiding, entering and judging.
#include "common/Random.h"
#include "content/WordFile.h"
#include "drills/LetterCompletionDrill.h"

#include <QTest>

namespace {

// A unit built from the English words alone. Each gets the same Chinese, an empty phonetic and
// position "0", "1", …, so updates for the first word name position "0".
UnitWords unitOf(const QStringList &english) {
    UnitWords unit;
    unit.english = english;
    for (int i = 0; i < english.size(); ++i) {
        unit.chinese.append(QStringLiteral("词"));
        unit.phonetic.append(QString());
        unit.positions.append(QString::number(i));
    }
    return unit;
}

// Indices of the blank cells, from left to right.
QList<int> blanksOf(const LetterCompletionDrill &drill) {
    QList<int> blanks;
    for (int i = 0; i < drill.cells().size(); ++i)
        if (drill.cells()[i].blank)
            blanks.append(i);
    return blanks;
}

} // namespace

class TestLetterCompletion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellSize_data();
    void cellSize();
    void pool_data();
    void pool();
    void blanksOnlyOnPoolLetters_data();
    void blanksOnlyOnPoolLetters();
    void twinLettersLeftmostThenRightmost();
    void enteringMovesTheMark();
    void judging();
    void wordWithoutLetters();
    void longWordGetsAllCells();
    void rowTop_data();
    void rowTop();
};

void TestLetterCompletion::cellSize_data() {
    QTest::addColumn<int>("characters");
    QTest::addColumn<int>("points");
    QTest::addColumn<QSize>("size");
    // Each row gives a character count with its font size and cell size. 9 and 13 share a size, as
    // do the pairs either side of each change (13/15, 32/33), so those rows pin the edges of the
    // bands.
    QTest::newRow("8") << 8 << 80 << QSize(85, 144);
    QTest::newRow("9") << 9 << 60 << QSize(65, 109);
    QTest::newRow("13") << 13 << 60 << QSize(65, 109);
    QTest::newRow("15") << 15 << 48 << QSize(53, 89);
    QTest::newRow("17") << 17 << 36 << QSize(42, 70);
    QTest::newRow("32") << 32 << 28 << QSize(38, 59);
    QTest::newRow("33") << 33 << 22 << QSize(32, 49);
}

void TestLetterCompletion::cellSize() {
    QFETCH(int, characters);
    QFETCH(int, points);
    QFETCH(QSize, size);
    QCOMPARE(LetterCellSizeFor(characters).fontPoints, points);
    QCOMPARE(LetterCellSizeFor(characters).size, size);
}

void TestLetterCompletion::pool_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("pool");
    // Only letters stay in the pool: spaces, apostrophes, full-width and ASCII punctuation and
    // periods are dropped.
    QTest::newRow("Good afternoon!") << "Good afternoon!"
                                     << "Goodafternoon";
    QTest::newRow("apostrophe") << "don't"
                                << "dont";
    QTest::newRow("full-width question") << "Why？"
                                         << "Why";
    QTest::newRow("Mr.") << "Mr."
                         << "Mr";
}

void TestLetterCompletion::pool() {
    QFETCH(QString, word);
    QFETCH(QString, pool);
    QCOMPARE(LetterPool(word), pool);
}

void TestLetterCompletion::blanksOnlyOnPoolLetters_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("least");
    QTest::addColumn<int>("most");
    QTest::newRow("Good afternoon!") << "Good afternoon!" << 1 << 4;
    QTest::newRow("don't") << "don't" << 1 << 2;
    // "up" has two letters, so exactly one blank.
    QTest::newRow("two letters") << "up" << 1 << 1;
    QTest::newRow("five letters") << "apple" << 1 << 4;
}

void TestLetterCompletion::blanksOnlyOnPoolLetters() {
    QFETCH(QString, word);
    QFETCH(int, least);
    QFETCH(int, most);
    // Characters that must never be blanked, whatever the seed.
    const QString excluded = QStringLiteral(" .'!?？");
    // 300 seeds check the bounds across many random set-ups, not just one.
    for (quint32 seed = 1; seed <= 300; ++seed) {
        Random random(seed);
        LetterCompletionDrill drill(unitOf({word}), random);
        drill.setUpWord();
        // Every character, punctuation included, gets a cell.
        QCOMPARE(drill.cells().size(), word.size());
        const QList<int> blanks = blanksOf(drill);
        QVERIFY(blanks.size() >= least && blanks.size() <= most);
        for (int index : blanks)
            QVERIFY(!excluded.contains(word.at(index)));
        // The entry mark starts on the leftmost blank.
        QCOMPARE(drill.mark(), blanks.first());
    }
}

void TestLetterCompletion::twinLettersLeftmostThenRightmost() {
    int seen = 0;
    // Only set-ups that blank both p's of "apple" are checked. They must be cells 1 and 2, in that
    // order.
    for (quint32 seed = 1; seed <= 2000; ++seed) {
        Random random(seed);
        LetterCompletionDrill drill(unitOf({QStringLiteral("apple")}), random);
        drill.setUpWord();
        const QList<int> blanks = blanksOf(drill);
        if (blanks.size() == 2 && drill.cells()[blanks[0]].character == u'p' &&
            drill.cells()[blanks[1]].character == u'p') {
            QCOMPARE(blanks, (QList<int>{1, 2}));
            ++seen;
        }
    }
    // Proves that at least one seed produced that case, so the check above was not empty.
    QVERIFY(seen > 0);
}

void TestLetterCompletion::enteringMovesTheMark() {
    // Find a set-up of "Tomato" with at least two blanks.
    for (quint32 seed = 1;; ++seed) {
        Random random(seed);
        LetterCompletionDrill drill(unitOf({QStringLiteral("Tomato")}), random);
        drill.setUpWord();
        const QList<int> blanks = blanksOf(drill);
        if (blanks.size() < 2)
            continue;
        drill.enter(u'X');
        // The upper-case X entered is stored as lower-case x, and the mark moves to the next
        // blank.
        QCOMPARE(drill.cells()[blanks[0]].entered, QChar(u'x'));
        QCOMPARE(drill.mark(), blanks[1]);
        drill.clickCell(blanks[0]);
        QCOMPARE(drill.mark(), blanks[0]);
        // A click outside every cell, given as -1, leaves the mark where it is.
        drill.clickCell(-1);
        QCOMPARE(drill.mark(), blanks[0]);
        for (int i = 0; i < blanks.size(); ++i)
            drill.enter(u'y');
        QCOMPARE(drill.mark(), blanks[0]); // wrapped round to the leftmost blank
        // Clearing the entries empties every blank and puts the mark back on the leftmost one.
        drill.clearEntries();
        for (int index : blanks)
            QVERIFY(drill.cells()[index].entered.isNull());
        QCOMPARE(drill.mark(), blanks[0]);
        break;
    }
}

void TestLetterCompletion::judging() {
    Random random(4);
    // Two words, so a right answer moves on to "cat" and leaves one word.
    LetterCompletionDrill drill(unitOf({QStringLiteral("Tom"), QStringLiteral("cat")}), random);
    drill.setUpWord();
    // Judging with an empty blank is wrong and counted each time.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // With false, a wrong judgement gives a single TestTotal update for position "0". The loop
        // shows that a repeated judgement is counted again.
        const auto judgement = drill.judge(false);
        QVERIFY(!judgement.right);
        const WordRecordUpdate counted{QStringLiteral("0"), QStringLiteral("TestTotal"),
                                       QStringLiteral("1"), QString(), QString()};
        QCOMPARE(judgement.updates, QList<WordRecordUpdate>{counted});
    }
    // With true, the first update of the same wrong judgement names Fav instead.
    QCOMPARE(drill.judge(true).updates.first().name1, QStringLiteral("Fav"));
    // Upper-case letters are answered in either case.
    for (const auto &cell : drill.cells())
        if (cell.blank)
            drill.enter(cell.character.isUpper() ? cell.character : cell.character.toUpper());
    const auto judgement = drill.judge(true);
    QVERIFY(judgement.right);
    QCOMPARE(judgement.updates.first().name1, QStringLiteral("TestRight"));
    QVERIFY(!judgement.finished);
    QCOMPARE(drill.currentEnglish(), QStringLiteral("cat"));
    // The remaining-words text for 1, as the learner sees it.
    QCOMPARE(LetterCompletionRemainingText(drill.remaining()), QStringLiteral("还剩单词：1个　"));
}

void TestLetterCompletion::wordWithoutLetters() {
    Random random(1);
    // "?!" has no letters, so it cannot be drilled and must be skipped.
    LetterCompletionDrill drill(unitOf({QStringLiteral("?!"), QStringLiteral("ok")}), random);
    drill.setUpWord();
    QVERIFY(blanksOf(drill).isEmpty());
    QCOMPARE(drill.mark(), -1);
    QVERIFY(drill.hasNothingToHide());
    QVERIFY(drill.skipWordWithoutLetters());
    QCOMPARE(drill.currentEnglish(), QStringLiteral("ok"));
    // "ok" has letters, so there is nothing to skip and it stays current.
    QVERIFY(!drill.skipWordWithoutLetters());
}

void TestLetterCompletion::longWordGetsAllCells() {
    Random random(2);
    // 20 + 5 + 15 + 5 = 45 characters; each still gets its own cell.
    const QString word = QStringLiteral("internationalisation and standardisation work");
    LetterCompletionDrill drill(unitOf({word}), random);
    drill.setUpWord();
    QCOMPARE(drill.cells().size(), word.size());
    QVERIFY(word.size() > 40);
}

void TestLetterCompletion::rowTop_data() {
    QTest::addColumn<int>("keyboardTop");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("top");
    // 500 - 154 - 70 = 276, so the row is centred at 138 + 70 = 208.
    QTest::newRow("room enough") << 500 << 154 << (500 - 154 - 70) / 2 + 70;
    // (200 - 154 - 70) / 2 + 70 would be 58, which would put the row's bottom past the keyboard at
    // 200. The top is held at 200 - 154 = 46.
    QTest::newRow("never into the keyboard") << 200 << 154 << 46;
}

void TestLetterCompletion::rowTop() {
    QFETCH(int, keyboardTop);
    QFETCH(int, rowHeight);
    QFETCH(int, top);
    QCOMPARE(LetterRowTop(keyboardTop, rowHeight), top);
}

QTEST_MAIN(TestLetterCompletion)
#include "tst_lettercompletion.moc"
