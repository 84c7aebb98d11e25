// Dictation: the step, the countdown, typed answers and the result rows.
#include "content/WordFile.h"
#include "drills/Dictation.h"

#include <QTest>

namespace {

// The unit has meanings 义0, 义1 and so on, empty phonetics, and positions counting from "5", so the
// second word's position is "6".
UnitWords unitOf(const QStringList &english) {
    UnitWords unit;
    unit.english = english;
    for (int i = 0; i < english.size(); ++i) {
        unit.chinese.append(QStringLiteral("义%1").arg(i));
        unit.phonetic.append(QString());
        unit.positions.append(QString::number(5 + i));
    }
    return unit;
}

} // namespace

class TestDictation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void intervals();
    void twoWordUnit();
    void countdown();
    void manualMode();
    void typedAnswers();
    void enterNeedsAnAnswer_data();
    void enterNeedsAnAnswer();
    void typingRows();
    void paperRows();
    void columnWidths_data();
    void columnWidths();
    void differingLetters_data();
    void differingLetters();
};

// There are eight interval choices, and the last one, index 7, is 0 ms and labelled manual. The
// default index gives 15000 ms.
void TestDictation::intervals() {
    QCOMPARE(DictationIntervalItems().size(), 8);
    QCOMPARE(DictationIntervalAt(DefaultDictationIntervalIndex), 15000);
    QCOMPARE(DictationIntervalAt(7), 0);
    QCOMPARE(DictationIntervalItems().at(7), QStringLiteral("手动"));
}

// Progress is the share of words read, so reading 1 of 2 gives 50. The third step only finishes:
// the replay index stays on the last word read and the position falls back to 0.
void TestDictation::twoWordUnit() {
    DictationSession session(unitOf({QStringLiteral("cat"), QStringLiteral("dog")}),
                             QStringLiteral("示范→【Unit 1】"), 15000, false);
    auto step = session.step();
    QCOMPARE(step.wordRead.value_or(-1), 0);
    QCOMPARE(step.progress, 50);
    QCOMPARE(step.stateText,
             QStringLiteral("已经听写【1】词，共【2】词_______当前课程：示范→【Unit 1】"));
    QVERIFY(step.restartIntervalTimer);
    step = session.step();
    QCOMPARE(step.wordRead.value_or(-1), 1);
    QCOMPARE(step.progress, 100);
    QCOMPARE(session.replayIndex().value_or(-1), 1);
    step = session.step();
    QVERIFY(step.finished);
    QVERIFY(!step.wordRead);
    QVERIFY(step.stateText.isEmpty()); // the finishing step changes neither label nor bar
    QCOMPARE(session.position(), 0);
}

// A 5000 ms interval starts the countdown at "5" followed by a full-width space. Each tick takes
// one off, and at zero the text drops the space and stays "0" instead of going negative.
void TestDictation::countdown() {
    DictationSession session(unitOf({QStringLiteral("a"), QStringLiteral("b")}), QString(), 5000,
                             false);
    QCOMPARE(session.step().countdownText, QStringLiteral("5　"));
    QStringList shown;
    for (int i = 0; i < 6; ++i)
        shown << session.countdownTick();
    QCOMPARE(shown,
             (QStringList{QStringLiteral("4　"), QStringLiteral("3　"), QStringLiteral("2　"),
                          QStringLiteral("1　"), QStringLiteral("0"), QStringLiteral("0")}));
}

// An interval of 0 means manual mode: there is no countdown text and the interval timer is not
// restarted.
void TestDictation::manualMode() {
    DictationSession session(unitOf({QStringLiteral("a"), QStringLiteral("b")}), QString(), 0,
                             false);
    const auto step = session.step();
    QVERIFY(step.countdownText.isEmpty());
    QVERIFY(!step.restartIntervalTimer);
}

// With typing on, each step stores the trimmed text as the answer for the word already read, then
// reads the next word. Empty text is stored as empty, and case is kept, so "Apple" is stored as
// typed. The step on the last word both stores its answer and finishes.
void TestDictation::typedAnswers() {
    DictationSession session(
        unitOf({QStringLiteral("apple"), QStringLiteral("pear"), QStringLiteral("plum")}),
        QString(), 15000, true);
    session.step();                                        // reads apple
    session.step(QStringLiteral("  Apple \t"));            // answer for apple, reads pear
    session.step(QString());                               // "下一个" with nothing typed
    const auto last = session.step(QStringLiteral("plu")); // the interval ran out on plum
    QVERIFY(last.finished);
    QCOMPARE(session.typedAnswers(),
             (QStringList{QStringLiteral("Apple"), QString(), QStringLiteral("plu")}));
}

// Enter moves on only when the text holds something other than blanks.
void TestDictation::enterNeedsAnAnswer_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("movesOn");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("a word") << " cat " << true;
}

void TestDictation::enterNeedsAnAnswer() {
    QFETCH(QString, text);
    QFETCH(bool, movesOn);
    QCOMPARE(DictationSession::EnterMovesOn(text), movesOn);
}

// Judging ignores case, so "Apple" counts as right. A wrong row is marked ×, ticked and flagged
// wrong; its number counts from 1 and its position comes from the unit. The totals text ends with
// a space.
void TestDictation::typingRows() {
    const UnitWords unit = unitOf({QStringLiteral("apple"), QStringLiteral("pear")});
    const QList<DictationRow> rows =
        DictationRows(unit, {QStringLiteral("Apple"), QStringLiteral("aple")});
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].mark, QStringLiteral("√"));
    QVERIFY(!rows[0].ticked);
    QCOMPARE(rows[1].mark, QStringLiteral("×"));
    QVERIFY(rows[1].ticked && rows[1].wrong);
    QCOMPARE(rows[1].position, QStringLiteral("6"));
    QCOMPARE(rows[1].number, 2);
    QCOMPARE(DictationTotalsText(rows, true), QStringLiteral("单词总数：2，错词数：1 "));
}

// With no typed answers the rows are paper rows: 纸上听写 as the answer, no mark and no tick.
void TestDictation::paperRows() {
    const QList<DictationRow> rows =
        DictationRows(unitOf({QStringLiteral("apple"), QStringLiteral("pear")}), {});
    for (const DictationRow &row : rows) {
        QCOMPARE(row.answer, QStringLiteral("纸上听写"));
        QVERIFY(row.mark.isEmpty());
        QVERIFY(!row.ticked);
    }
    QCOMPARE(DictationTotalsText(rows, false), QStringLiteral("单词总数：2个，在纸上听写。"));
}

// At 1000 px, paper mode gives 299 + 308 + 299 = 906 px and typing mode gives 266 + 274 + 266 =
// 806 px.
void TestDictation::columnWidths_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("typing");
    QTest::addColumn<QList<int>>("widths");
    QTest::newRow("paper") << 1000 << false << QList<int>{299, 308, 299};
    QTest::newRow("typing") << 1000 << true << QList<int>{266, 274, 266};
}

void TestDictation::columnWidths() {
    QFETCH(int, width);
    QFETCH(bool, typing);
    QFETCH(QList<int>, widths);
    QCOMPARE(DictationColumnWidths(width, typing), widths);
}

// The letters are aligned, not compared place by place. In "appple" only the extra p at index 3
// differs, and the swapped "aplpe" marks only index 2.
void TestDictation::differingLetters_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("marks"); // x under each differing letter
    QTest::newRow("one wrong letter") << "applo"
                                      << "apple"
                                      << "....x";
    QTest::newRow("an extra letter") << "appple"
                                     << "apple"
                                     << "...x..";
    QTest::newRow("swapped letters") << "aplpe"
                                     << "apple"
                                     << "..x..";
    QTest::newRow("case does not count") << "APPLE"
                                         << "apple"
                                         << ".....";
    QTest::newRow("nothing alike") << "xyz"
                                   << "apple"
                                   << "xxx";
}

// There is one flag per letter of the answer, so every marks string is as long as its answer.
void TestDictation::differingLetters() {
    QFETCH(QString, answer);
    QFETCH(QString, word);
    QFETCH(QString, marks);
    QString shown;
    for (bool differs : DifferingLetters(answer, word))
        shown += differs ? u'x' : u'.';
    QCOMPARE(shown, marks);
}

QTEST_MAIN(TestDictation)
#include "tst_dictation.moc"
