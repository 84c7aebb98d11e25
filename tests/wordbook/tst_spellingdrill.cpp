// The word spelling drill's rules: the three judging rules, counters and automatic flagging.
#include "content/WordFile.h"
#include "wordbook/SpellingDrill.h"

#include <QTest>

namespace {

// Builds a unit whose four lists run in parallel, one entry per English word. Record positions
// start at "3", so the first word sits at "3" and the second at "4"; rightCountsASuccess and
// flagByHand expect exactly those positions. The meanings are numbered placeholders and the
// phonetics are empty.
UnitWords unitOf(const QStringList &english) {
    UnitWords unit;
    unit.english = english;
    for (int i = 0; i < english.size(); ++i) {
        unit.chinese.append(QStringLiteral("词%1").arg(i));
        unit.phonetic.append(QString());
        unit.positions.append(QString::number(3 + i));
    }
    return unit;
}

using Result = SpellingDrill::Judgement::Result;
using Rule = SpellingDrill::Rule;

} // namespace

// Registers both enums as metatypes so that QTest can carry them as columns in the rules_data
// table.
Q_DECLARE_METATYPE(SpellingDrill::Rule)
Q_DECLARE_METATYPE(SpellingDrill::Judgement::Result)

class TestSpellingDrill : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rules_data();
    void rules();
    void rightCountsASuccess();
    void fourthAndEighthWrongFlag();
    void orderAndRestart();
    void flagByHand();
};

// Going by these rows, Automatic judges only a complete match that ignores case: "mr." against
// "Mr." is Right, while "mr" and "Apple." stay NotJudged. Enter and Button also drop the trailing
// mark, so "Apple." and "mr" count as Right. An empty box or wrong letters are Wrong, and
// full-width letters are never folded to their ASCII forms.
void TestSpellingDrill::rules_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<Result>("result");
    QTest::newRow("apple complete as typed") << "apple"
                                             << "apple" << Rule::Automatic << Result::Right;
    QTest::newRow("appl not yet judged") << "apple"
                                         << "appl" << Rule::Automatic << Result::NotJudged;
    QTest::newRow("Apple. with Enter") << "apple"
                                       << "Apple." << Rule::Enter << Result::Right;
    QTest::newRow("Apple. without Enter is not judged")
        << "apple"
        << "Apple." << Rule::Automatic << Result::NotJudged;
    QTest::newRow("Apple. by the button") << "apple"
                                          << "Apple." << Rule::Button << Result::Right;
    QTest::newRow("Mr with Enter against Mr.") << "Mr."
                                               << "mr" << Rule::Enter << Result::Right;
    QTest::newRow("mr as typed against Mr.") << "Mr."
                                             << "mr" << Rule::Automatic << Result::NotJudged;
    QTest::newRow("mr. as typed against Mr.") << "Mr."
                                              << "mr." << Rule::Automatic << Result::Right;
    QTest::newRow("empty box with Enter is wrong") << "apple"
                                                   << "" << Rule::Enter << Result::Wrong;
    QTest::newRow("wrong letters with Enter") << "apple"
                                              << "aple" << Rule::Enter << Result::Wrong;
    QTest::newRow("full-width letters are not folded")
        << "apple"
        << "ａｐｐｌｅ" << Rule::Enter << Result::Wrong;
}

// A second word, "pear", follows, so the judged word is never the unit's last. The updates are
// empty exactly when the result is NotJudged, so every judged attempt, right or wrong, writes
// something.
void TestSpellingDrill::rules() {
    QFETCH(QString, word);
    QFETCH(QString, typed);
    QFETCH(Rule, rule);
    QFETCH(Result, result);
    SpellingDrill drill(unitOf({word, QStringLiteral("pear")}));
    const auto judgement = drill.judge(typed, rule);
    QCOMPARE(judgement.result, result);
    QCOMPARE(judgement.updates.isEmpty(), result == Result::NotJudged);
}

// A right answer yields one update for record "3" that sets TestTotal and TestRight, each "1"
// after this single attempt. next() returns true while a word remains. Once "pear" is judged,
// wasLastWord is set and next() returns false.
void TestSpellingDrill::rightCountsASuccess() {
    SpellingDrill drill(unitOf({QStringLiteral("apple"), QStringLiteral("pear")}));
    auto judgement = drill.judge(QStringLiteral("apple"), Rule::Automatic);
    const WordRecordUpdate success{QStringLiteral("3"), QStringLiteral("TestTotal"),
                                   QStringLiteral("1"), QStringLiteral("TestRight"),
                                   QStringLiteral("1")};
    QCOMPARE(judgement.updates, QList<WordRecordUpdate>{success});
    QVERIFY(!judgement.wasLastWord);
    QVERIFY(drill.next());
    judgement = drill.judge(QStringLiteral("pear"), Rule::Enter);
    QVERIFY(judgement.wasLastWord);
    QVERIFY(!drill.next());
}

// Eight wrong tries on one word flag it on attempts 4 and 8, where attempt % 4 == 0. Those updates
// carry Fav = "1" in the second pair; the others leave that pair empty and touch only TestTotal.
// After the eighth try wrongAttempts() reads 0.
void TestSpellingDrill::fourthAndEighthWrongFlag() {
    SpellingDrill drill(unitOf({QStringLiteral("apple")}));
    const WordRecordUpdate tried{QStringLiteral("3"), QStringLiteral("TestTotal"),
                                 QStringLiteral("1"), QString(), QString()};
    const WordRecordUpdate flagged{QStringLiteral("3"), QStringLiteral("TestTotal"),
                                   QStringLiteral("1"), QStringLiteral("Fav"), QStringLiteral("1")};
    for (int attempt = 1; attempt <= 8; ++attempt) {
        const auto judgement = drill.judge(QStringLiteral("x"), Rule::Button);
        QCOMPARE(judgement.result, Result::Wrong);
        const bool flags = attempt % 4 == 0;
        QCOMPARE(judgement.flaggedAutomatically, flags);
        QCOMPARE(judgement.updates, QList<WordRecordUpdate>{flags ? flagged : tried});
    }
    QCOMPARE(drill.wrongAttempts(), 0);
}

// The word "a" is judged wrong, yet next() still advances, and the words come in unit order. After
// the last word the index stays at 2, which shows as word 3 of 3. restart() returns to "a" with no
// wrong attempts.
void TestSpellingDrill::orderAndRestart() {
    SpellingDrill drill(unitOf({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    QStringList seen{drill.english()};
    drill.judge(QStringLiteral("x"), Rule::Enter);
    while (drill.next())
        seen << drill.english();
    QCOMPARE(seen, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    QCOMPARE(SpellingStateText(drill.index(), drill.count()), QStringLiteral("第3词，共3词"));
    drill.restart();
    QCOMPARE(drill.index(), 0);
    QCOMPARE(drill.english(), QStringLiteral("a"));
    QCOMPARE(drill.wrongAttempts(), 0);
}

// Flagging the second word gives position "4", from unitOf's start at 3. The first pair stays
// empty, so a flag by hand counts no attempt and only sets Fav = "1".
void TestSpellingDrill::flagByHand() {
    SpellingDrill drill(unitOf({QStringLiteral("a"), QStringLiteral("b")}));
    drill.next();
    const WordRecordUpdate update = drill.flag();
    QCOMPARE(update.position, QStringLiteral("4"));
    QVERIFY(update.name1.isEmpty());
    QCOMPARE(update.name2, QStringLiteral("Fav"));
    QCOMPARE(update.value2, QStringLiteral("1"));
}

QTEST_MAIN(TestSpellingDrill)
#include "tst_spellingdrill.moc"
