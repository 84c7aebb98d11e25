// The rules of the word memory and listening choice drills, driven without widgets or files.
#include "common/Random.h"
#include "content/WordFile.h"
#include "drills/ListeningChoiceDrill.h"
#include "drills/WordMemoryDrill.h"

#include <QSet>
#include <QTest>

namespace {

// Positions start at "10", so updates for the first word name "10" and twin words can be told
// apart by position.
UnitWords unitOf(const QStringList &english, const QStringList &chinese) {
    UnitWords unit;
    unit.english = english;
    unit.chinese = chinese;
    for (int i = 0; i < english.size(); ++i) {
        unit.phonetic.append(QString());
        unit.positions.append(QString::number(10 + i));
    }
    return unit;
}

// Read as UTF-8, so the Chinese in these char literals arrives whole.
QStringList texts(std::initializer_list<const char *> items) {
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

} // namespace

class TestWordDrills : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void memoryOneWordUnit();
    void memoryRequeueOrder();
    void memoryFlagsFirstRecord_data();
    void memoryFlagsFirstRecord();
    void memorySlideAndShrink();
    void listeningCanRun_data();
    void listeningCanRun();
    void listeningFourWordUnitOffersAll();
    void listeningCounters();
    void listeningAnswerPositionUniform();
    void listeningModeTakesEffectAtNextQuestion();
    void listeningPromptPoints_data();
    void listeningPromptPoints();
    void listeningLayout_data();
    void listeningLayout();
};

void TestWordDrills::memoryOneWordUnit() {
    WordMemoryDrill drill(unitOf(texts({"apple"}), texts({"苹果"})));
    // One word, so remaining starts at 1.
    QCOMPARE(drill.remaining(), 1);
    // A word not remembered stays in the drill, even when it is the only one.
    drill.notRemembered(false);
    QCOMPARE(drill.currentEnglish(), QStringLiteral("apple"));
    QCOMPARE(drill.remaining(), 1);
    drill.remembered();
    QVERIFY(drill.finished());
    QCOMPARE(WordMemoryRemainingText(drill.remaining()), QStringLiteral("剩余词：0个"));
}

void TestWordDrills::memoryRequeueOrder() {
    WordMemoryDrill drill(unitOf(texts({"a", "b", "c", "d"}), texts({"1", "2", "3", "4"})));
    drill.notRemembered(false); // a to the back
    drill.remembered();         // b
    drill.notRemembered(false); // c to the back
    // Each remaining word is recorded with its Chinese, so the pairs are checked to stay together.
    QStringList order;
    while (!drill.finished()) {
        order << drill.currentEnglish() + drill.currentChinese();
        drill.remembered();
    }
    // Words not yet shown first, then those not remembered in the order they were missed.
    QCOMPARE(order, texts({"d4", "a1", "c3"}));
}

void TestWordDrills::memoryFlagsFirstRecord_data() {
    QTest::addColumn<bool>("option");
    QTest::addColumn<int>("skipFirst"); // words remembered before the one missed
    QTest::addColumn<QString>("position");
    // Option off: no update is returned at all.
    QTest::newRow("option off changes nothing") << false << 0 << "";
    QTest::newRow("first of the twin words") << true << 0 << "10";
    // After "can" and "tin" are remembered, the second "can" at position 12 is missed. The flag
    // goes on the first "can" record, position 10.
    QTest::newRow("second twin flags the first record") << true << 2 << "10";
    // Missing "tin" flags its own record, position 11.
    QTest::newRow("another word") << true << 1 << "11";
}

void TestWordDrills::memoryFlagsFirstRecord() {
    QFETCH(bool, option);
    QFETCH(int, skipFirst);
    QFETCH(QString, position);
    WordMemoryDrill drill(unitOf(texts({"can", "tin", "can"}), texts({"能", "锡", "罐头"})));
    for (int i = 0; i < skipFirst; ++i)
        drill.remembered();
    const auto update = drill.notRemembered(option);
    // An update is present exactly when a position is expected.
    QCOMPARE(bool(update), !position.isEmpty());
    if (update) {
        QCOMPARE(update->position, position);
        QCOMPARE(update->name1, QStringLiteral("Fav"));
        QCOMPARE(update->value1, QStringLiteral("1"));
        // Only Fav is set; the second field is left empty.
        QVERIFY(update->name2.isEmpty());
    }
}

void TestWordDrills::memorySlideAndShrink() {
    // A 600-pixel panel and a 200-pixel label: the target is 140.
    int top = WordMemoryDrill::StartTop;
    int steps = 0;
    // SlideInStep returns no value once the target is reached, which ends the loop.
    while (const auto next = WordMemoryDrill::SlideInStep(top, 600, 200)) {
        top = *next;
        ++steps;
    }
    // The ninth step would give 119, still short of 140, so the tenth is the last.
    QCOMPARE(top, 149); // -151 + 10 x 30: the first top at or past the target
    QCOMPARE(steps, 10);

    // ShrinkStep returns no value once the smallest size is reached.
    WordMemoryDrill::ShrinkState state{0, 140, WordMemoryDrill::WordFontPoints};
    steps = 0;
    while (const auto next = WordMemoryDrill::ShrinkStep(state)) {
        state = *next;
        ++steps;
    }
    QCOMPARE(steps, 54); // 110 down to 2 points
    QCOMPARE(state.fontPoints, 2);
    // 540 is 54 steps × 10 pixels. The top moves up by the same 540 from 140.
    QCOMPARE(state.left, 540);
    QCOMPARE(state.top, 140 - 540);
}

void TestWordDrills::listeningCanRun_data() {
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QStringList>("chinese");
    QTest::addColumn<bool>("englishMode");
    QTest::addColumn<bool>("chineseMode");
    QTest::addColumn<QString>("why"); // in the mode from English to Chinese
    QTest::newRow("three words") << texts({"a", "b", "c"}) << texts({"1", "2", "3"}) << false
                                 << false << ListeningTooFewWordsText();
    QTest::newRow("four words") << texts({"a", "b", "c", "d"}) << texts({"1", "2", "3", "4"})
                                << true << true << QString();
    // Four words: "fewer than four words" would be wrong.
    QTest::newRow("two words share a meaning")
        << texts({"a", "b", "c", "d"}) << texts({"1", "1", "3", "4"}) << false << true
        << QStringLiteral("本单元中不同的中文词义少于4个，无法给出四个不同的选项！\r"
                          "请换用另一种听音方式，或选择其它单元进行练习！");
}

void TestWordDrills::listeningCanRun() {
    QFETCH(QStringList, english);
    QFETCH(QStringList, chinese);
    QFETCH(bool, englishMode);
    QFETCH(bool, chineseMode);
    const UnitWords unit = unitOf(english, chinese);
    using Mode = ListeningChoiceDrill::Mode;
    QCOMPARE(ListeningChoiceDrill::CanRun(unit, Mode::EnglishToChinese), englishMode);
    QCOMPARE(ListeningChoiceDrill::CanRun(unit, Mode::ChineseToEnglish), chineseMode);
    QFETCH(QString, why);
    // The reason is only checked for units that cannot run from English to Chinese.
    if (!englishMode)
        QCOMPARE(ListeningCannotRunText(unit, Mode::EnglishToChinese), why);
    // A drill that was started anyway never draws forever: it reports the too-small pool.
    Random random(3);
    ListeningChoiceDrill drill(unit, random);
    // With three words no question is asked. With four, ask gives a question exactly when CanRun
    // said it could run.
    if (english.size() >= 4)
        QCOMPARE(drill.ask(Mode::EnglishToChinese) == ListeningChoiceDrill::Asked::Question,
                 englishMode);
}

// Four words means every question offers all four meanings. After four right answers, ask reports
// Finished.
void TestWordDrills::listeningFourWordUnitOffersAll() {
    Random random(7);
    const UnitWords unit = unitOf(texts({"a", "b", "c", "d"}), texts({"1", "2", "3", "4"}));
    ListeningChoiceDrill drill(unit, random);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(drill.ask(ListeningChoiceDrill::Mode::EnglishToChinese),
                 ListeningChoiceDrill::Asked::Question);
        const auto &question = drill.question();
        const QSet<QString> offered(question.options.begin(), question.options.end());
        QCOMPARE(offered, QSet<QString>(unit.chinese.cbegin(), unit.chinese.cend()));
        QCOMPARE(question.options[question.answerIndex], question.answer);
        QVERIFY(drill.choose(question.answerIndex, true).right);
    }
    QCOMPARE(drill.ask(ListeningChoiceDrill::Mode::EnglishToChinese),
             ListeningChoiceDrill::Asked::Finished);
}

void TestWordDrills::listeningCounters() {
    Random random(5);
    ListeningChoiceDrill drill(
        unitOf(texts({"a", "b", "c", "d", "e"}), texts({"1", "2", "3", "4", "5"})), random);
    drill.ask(ListeningChoiceDrill::Mode::EnglishToChinese);
    const int answer = drill.question().answerIndex;
    // The next option round the four, so always a wrong one.
    const int wrong = (answer + 1) % 4;
    const WordRecordUpdate flagged{QStringLiteral("10"), QStringLiteral("Fav"), QStringLiteral("1"),
                                   QStringLiteral("TestTotal"), QStringLiteral("1")};
    const WordRecordUpdate counted{QStringLiteral("10"), QStringLiteral("TestTotal"),
                                   QStringLiteral("1"), QString(), QString()};
    const WordRecordUpdate right{QStringLiteral("10"), QStringLiteral("TestRight"),
                                 QStringLiteral("1"), QStringLiteral("TestTotal"),
                                 QStringLiteral("1")};
    // A wrong choice with true flags Fav and counts TestTotal in a single update.
    auto outcome = drill.choose(wrong, true);
    QVERIFY(!outcome.right);
    QCOMPARE(outcome.updates, QList<WordRecordUpdate>{flagged});
    // A wrong choice with false only counts TestTotal.
    outcome = drill.choose(wrong, false);
    QCOMPARE(outcome.updates, QList<WordRecordUpdate>{counted});
    QCOMPARE(drill.remaining(), 5); // the question stays
    outcome = drill.choose(answer, true);
    QVERIFY(outcome.right);
    // A right choice counts TestRight and TestTotal, and the question leaves the drill.
    QCOMPARE(outcome.updates, QList<WordRecordUpdate>{right});
    QCOMPARE(drill.remaining(), 4);
    QCOMPARE(ListeningRemainingText(drill.remaining()), QStringLiteral("还剩4题  "));
}

void TestWordDrills::listeningAnswerPositionUniform() {
    Random random(2024);
    const UnitWords unit =
        unitOf(texts({"a", "b", "c", "d", "e", "f"}), texts({"1", "2", "3", "4", "5", "6"}));
    // One count for each of the four answer positions.
    int counts[4] = {};
    constexpr int Questions = 4000;
    for (int i = 0; i < Questions; ++i) {
        ListeningChoiceDrill drill(unit, random);
        drill.ask(ListeningChoiceDrill::Mode::EnglishToChinese);
        ++counts[drill.question().answerIndex];
    }
    for (int count : counts)
        QVERIFY2(qAbs(count - Questions / 4) < Questions / 20, qPrintable(QString::number(count)));
}

void TestWordDrills::listeningModeTakesEffectAtNextQuestion() {
    Random random(9);
    ListeningChoiceDrill drill(unitOf(texts({"a", "b", "c", "d"}), texts({"1", "2", "3", "4"})),
                               random);
    drill.ask(ListeningChoiceDrill::Mode::EnglishToChinese);
    QCOMPARE(drill.question().prompt, QStringLiteral("a"));
    QVERIFY(drill.question().promptIsEnglish);
    drill.choose(drill.question().answerIndex, false);
    // The mode changed after the first question applies to the second, for "b": its Chinese "2" is
    // the prompt and "b" is the answer.
    drill.ask(ListeningChoiceDrill::Mode::ChineseToEnglish);
    QCOMPARE(drill.question().prompt, QStringLiteral("2"));
    QCOMPARE(drill.question().answer, QStringLiteral("b"));
    QVERIFY(!drill.question().promptIsEnglish);
}

void TestWordDrills::listeningPromptPoints_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("points");
    // Up to 12 characters get 70 points. 13 and 15 both get 65, pinning both ends of that band. 16
    // drops to 60.
    QTest::newRow("12") << 12 << 70;
    QTest::newRow("13") << 13 << 65;
    QTest::newRow("15") << 15 << 65;
    QTest::newRow("16") << 16 << 60;
}

void TestWordDrills::listeningPromptPoints() {
    QFETCH(int, length);
    QFETCH(int, points);
    QCOMPARE(ListeningChoiceDrill::PromptPoints(QString(length, u'x')), points);
}

void TestWordDrills::listeningLayout_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("button4");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("prompt");
    // 60-pixel buttons, a 72-pixel bottom band and a 150-pixel prompt.
    QTest::newRow("900") << 900 << 690 << -100 << (900 - 72 - 400 - 150) / 2;
    QTest::newRow("800") << 800 << 610 << -100 << (800 - 72 - 400 - 150) / 2;
    QTest::newRow("700") << 700 << 525 << -90 << (700 - 72 - 380 - 150) / 2;
    QTest::newRow("650") << 650 << 490 << -80 << (650 - 72 - 350 - 150) / 2;
    QTest::newRow("600") << 600 << 460 << -80 << (600 - 72 - 350 - 150) / 2;
}

void TestWordDrills::listeningLayout() {
    QFETCH(int, height);
    QFETCH(int, button4);
    QFETCH(int, step);
    QFETCH(int, prompt);
    // Arguments: the panel height, 60-pixel buttons, a 72-pixel bottom band and a 150-pixel
    // prompt.
    const ListeningChoiceLayout layout = LayoutListeningChoice(height, 60, 72, 150);
    QCOMPARE(layout.buttonTops[3], button4);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(layout.buttonTops[i], layout.buttonTops[i + 1] + step);
    QCOMPARE(layout.promptTop, prompt);
}

QTEST_MAIN(TestWordDrills)
#include "tst_worddrills.moc"
