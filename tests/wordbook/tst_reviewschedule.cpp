// The review order of new-word practice ("按遗忘规律复习"): the schedule's maths and its attribute
// text, the practice order on a fixed day, the schedule's steps with every kind of answer, the
// check box and its setting, and what the practice window writes with the option on and off.
#include "WordbookFixture.h"
#include "content/AtomicFile.h"
#include "content/IniFile.h"
#include "content/ReviewSchedule.h"
#include "tests/support/RecordFiles.h"
#include "wordbook/NewWordPractice.h"
#include "wordbook/NewWordPracticeWindow.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <cerrno>

namespace {

using Attributes = QMap<QString, QString>;
using Rule = NewWordPractice::Rule;

const QDate Today(2026, 3, 1);

QString day(int offset) {
    return Today.addDays(offset).toString(QStringLiteral("yyyy-MM-dd"));
}

// A schedule's attribute text due `offset` days from Today: "2026-03-07 6 2.50 2".
QString due(int offset, const char *rest) {
    return day(offset) + u' ' + QString::fromLatin1(rest);
}

ReviewClock fixedClock(const QDate &date = Today) {
    return [date] {
        return date;
    };
}

TestRecord newWord(const QString &english, const QString &review = QString()) {
    Attributes attributes = {{QStringLiteral("Fav"), QStringLiteral("1")}};
    if (!review.isNull())
        attributes.insert(QStringLiteral("Review"), review);
    return {english, english + QStringLiteral("的意思"), attributes};
}

// Six new words (positions 1, 2, 3, 5, 6, 7) with schedules of every kind, and one word that is
// not new (position 4).
QList<TestRecord> scheduledRecords() {
    return {newWord(QStringLiteral("soon"), due(3, "6 2.50 2")),
            newWord(QStringLiteral("long ago"), due(-5, "1 2.50 1")),
            newWord(QStringLiteral("never")),
            {QStringLiteral("known"), QStringLiteral("认识"), {}},
            newWord(QStringLiteral("today"), due(0, "0 2.30 0")),
            newWord(QStringLiteral("tomorrow"), due(1, "1 2.50 1")),
            newWord(QStringLiteral("yesterday"), due(-1, "6 2.50 2"))};
}

QStringList englishOf(const NewWordPractice &practice) {
    QStringList words;
    for (const NewWordPractice::Word &word : practice.practiceSet())
        words.append(word.english);
    return words;
}

// The schedule update among `updates`, if any.
std::optional<QString> reviewValue(const QList<WordRecordUpdate> &updates) {
    for (const WordRecordUpdate &update : updates)
        if (update.name1 == u"Review")
            return update.value1;
    return std::nullopt;
}

// The record of `english` in `practice`'s set made the current word.
bool moveTo(NewWordPractice &practice, const QString &english) {
    practice.start();
    do {
        if (practice.current().english == english)
            return true;
    } while (practice.next());
    return false;
}

int failingOpen(const char *, int, int) {
    errno = EACCES;
    return -1;
}

} // namespace

class TestReviewSchedule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void steps_data();
    void steps();
    void attributeText_data();
    void attributeText();

    void orderOnAFixedDay();
    void orderOffIsTheShuffle();
    void practiceSteps_data();
    void practiceSteps();
    void secondPassOnTheSameDayKeepsTheSchedule();
    void removalFromTheBookDropsTheSchedule();

    void checkBoxSavesTheChoice();
    void checkBoxReordersTheSet();
    void failedSaveOfTheChoiceIsShown();
    void windowWritesTheScheduleWithTheCounters();
    void windowWithTheOptionOffWritesAsBefore();
};

void TestReviewSchedule::steps_data() {
    QTest::addColumn<QString>("start"); // the attribute before
    // R right, W wrong: the first today, each further one on the day the word falls due (today
    // when it is due already)
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("after"); // the attribute after, days counted from Today

    QTest::newRow("first right: one day") << ""
                                          << "R" << due(1, "1 2.50 1");
    QTest::newRow("second right: six days") << ""
                                            << "RR" << due(7, "6 2.50 2");
    QTest::newRow("third right: interval times ease") << ""
                                                      << "RRR" << due(22, "15 2.50 3");
    QTest::newRow("fourth right, rounded") << ""
                                           << "RRRR" << due(60, "38 2.50 4");
    QTest::newRow("wrong: due again today") << ""
                                            << "W" << due(0, "0 2.30 0");
    QTest::newRow("wrong then right") << ""
                                      << "WR" << due(1, "1 2.40 1");
    QTest::newRow("ease never below 1.3") << ""
                                          << "WWWWWWWW" << due(0, "0 1.30 0");
    QTest::newRow("ease never above 2.5") << ""
                                          << "RRRRR" << due(155, "95 2.50 5");
    QTest::newRow("wrong after a long run") << due(0, "60 2.50 5") << "W" << due(0, "0 2.30 0");
    QTest::newRow("low ease stretches less") << due(0, "10 1.30 3") << "R" << due(13, "13 1.40 4");
    QTest::newRow("interval stops at ten years")
        << due(0, "3000 2.50 9") << "R" << due(3650, "3650 2.50 10");
    QTest::newRow("overdue word counts from the answer")
        << due(-30, "6 2.50 2") << "R" << due(15, "15 2.50 3");
}

void TestReviewSchedule::steps() {
    QFETCH(QString, start);
    QFETCH(QString, answers);
    QFETCH(QString, after);
    const std::optional<ReviewSchedule> read = ReviewSchedule::fromText(start);
    QVERIFY(read);
    ReviewSchedule schedule = *read;
    for (const QChar answer : answers) {
        const QDate on = qMax(schedule.dueOn(Today), Today);
        schedule = answer == u'R' ? schedule.afterRight(on) : schedule.afterWrong(on);
    }
    QCOMPARE(schedule.toText(), after);
    QVERIFY(ReviewSchedule::fromText(after) == schedule);
}

void TestReviewSchedule::attributeText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("written"); // what it reads as, written back

    QTest::newRow("none") << "" << true << "";
    QTest::newRow("blanks only") << "  " << true << "";
    QTest::newRow("well formed") << "2026-12-19 6 2.50 2" << true << "2026-12-19 6 2.50 2";
    QTest::newRow("extra blanks") << "  2026-12-19   6 2.5 2 " << true << "2026-12-19 6 2.50 2";
    QTest::newRow("tab and line break between fields")
        << "2026-12-19\t6\r\n2.50 2" << true << "2026-12-19 6 2.50 2";
    QTest::newRow("numbers out of range brought in")
        << "2026-12-19 -5 9.75 -2" << true << "2026-12-19 0 2.50 0";
    QTest::newRow("huge interval, tiny ease")
        << "2026-12-19 99999 0.1 3" << true << "2026-12-19 3650 1.30 3";
    QTest::newRow("no such day") << "2026-02-30 1 2.50 1" << false << "";
    QTest::newRow("three fields") << "2026-12-19 6 2.50" << false << "";
    QTest::newRow("five fields") << "2026-12-19 6 2.50 2 x" << false << "";
    QTest::newRow("not a number") << "2026-12-19 six 2.50 2" << false << "";
    QTest::newRow("ease not finite") << "2026-12-19 6 nan 2" << false << "";
    QTest::newRow("interval beyond int") << "2026-12-19 99999999999 2.50 2" << false << "";
    QTest::newRow("other text") << "soon" << false << "";
}

void TestReviewSchedule::attributeText() {
    QFETCH(QString, text);
    QFETCH(bool, readable);
    QFETCH(QString, written);
    const std::optional<ReviewSchedule> schedule = ReviewSchedule::fromText(text);
    QCOMPARE(bool(schedule), readable);
    // Unreadable text counts as a word never reviewed: due at once.
    QCOMPARE(ReviewSchedule::read(text).toText(), written);
    if (!readable || written.isEmpty())
        QVERIFY(ReviewSchedule::read(text).isDue(Today));
}

void TestReviewSchedule::orderOnAFixedDay() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, scheduledRecords()));
    // Over many shuffles: overdue first (longest first), then the due today (with the word
    // never reviewed, in either order), then the rest by due day.
    QSet<QString> thirds;
    for (quint32 seed = 1; seed <= 20; ++seed) {
        Random random(seed);
        NewWordPractice practice(random);
        practice.setReviewOrder(true);
        practice.setReviewClock(fixedClock());
        QVERIFY(practice.load(fixture.wordFile(1)));
        const QStringList order = englishOf(practice);
        QCOMPARE(order.size(), 6);
        QCOMPARE(order.mid(0, 2),
                 (QStringList{QStringLiteral("long ago"), QStringLiteral("yesterday")}));
        QCOMPARE(QSet<QString>(order.cbegin() + 2, order.cbegin() + 4),
                 (QSet<QString>{QStringLiteral("never"), QStringLiteral("today")}));
        QCOMPARE(order.mid(4), (QStringList{QStringLiteral("tomorrow"), QStringLiteral("soon")}));
        thirds.insert(order.at(2));
    }
    QCOMPARE(thirds.size(), 2); // words due the same day keep their shuffled order
    // Four days later "tomorrow" is overdue too, and the word never reviewed, due that day,
    // comes after "soon", overdue by a day.
    Random random(3);
    NewWordPractice practice(random);
    practice.setReviewOrder(true);
    practice.setReviewClock(fixedClock(Today.addDays(4)));
    QVERIFY(practice.load(fixture.wordFile(1)));
    QCOMPARE(englishOf(practice).mid(0, 4),
             (QStringList{QStringLiteral("long ago"), QStringLiteral("yesterday"),
                          QStringLiteral("today"), QStringLiteral("tomorrow")}));
    QCOMPARE(englishOf(practice).mid(4),
             (QStringList{QStringLiteral("soon"), QStringLiteral("never")}));
}

void TestReviewSchedule::orderOffIsTheShuffle() {
    // The same words without any schedule: with the option off, the schedules make no difference
    // to the order, which is the shuffle of the same random numbers.
    WordbookContext scheduled;
    WordbookContext plain;
    QVERIFY(scheduled.ok() && plain.ok());
    QList<TestRecord> withoutSchedules = scheduledRecords();
    for (TestRecord &record : withoutSchedules)
        record.attributes.remove(QStringLiteral("Review"));
    QVERIFY(WriteTestWordFile(scheduled.path(), 1, scheduledRecords()));
    QVERIFY(WriteTestWordFile(plain.path(), 1, withoutSchedules));
    for (quint32 seed = 1; seed <= 5; ++seed) {
        Random first(seed);
        Random second(seed);
        NewWordPractice off(first);
        off.setReviewClock(fixedClock());
        NewWordPractice spec(second);
        QVERIFY(off.load(scheduled.wordFile(1)));
        QVERIFY(spec.load(plain.wordFile(1)));
        QCOMPARE(englishOf(off), englishOf(spec));
        // and no answer writes a schedule
        QVERIFY(!reviewValue(off.answerChoice(false)));
        QVERIFY(!reviewValue(off.answerChoice(true)));
        QVERIFY(!reviewValue(off.answerHint()));
        QVERIFY(!reviewValue(off.judge(QStringLiteral("zz"), Rule::Button).updates));
        QVERIFY(!reviewValue(off.judge(off.current().english, Rule::Button).updates));
    }
}

void TestReviewSchedule::practiceSteps_data() {
    QTest::addColumn<QString>("word"); // of scheduledRecords()
    QTest::addColumn<QString>(
        "answers"); // c/C choice wrong/right, s/S spelling wrong/right, h hint
    QTest::addColumn<QStringList>("written"); // the Review value each answer writes ("-": none)

    QTest::newRow("choice right, never reviewed") << "never"
                                                  << "C" << QStringList{due(1, "1 2.50 1")};
    QTest::newRow("choice right, overdue") << "yesterday"
                                           << "C" << QStringList{due(15, "15 2.50 3")};
    QTest::newRow("choice wrong twice, then right: one step back")
        << "yesterday"
        << "ccC" << QStringList{due(0, "0 2.30 0"), QStringLiteral("-"), due(1, "1 2.40 1")};
    QTest::newRow("choice right, not yet due: kept") << "tomorrow"
                                                     << "C" << QStringList{QStringLiteral("-")};
    QTest::newRow("choice wrong, not yet due: back to today")
        << "soon"
        << "c" << QStringList{due(0, "0 2.30 0")};
    QTest::newRow("spelling wrong, wrong, right")
        << "long ago"
        << "ssS" << QStringList{due(0, "0 2.30 0"), QStringLiteral("-"), due(1, "1 2.40 1")};
    QTest::newRow("hint, then wrong: one step back")
        << "never"
        << "hs" << QStringList{due(0, "0 2.30 0"), QStringLiteral("-")};
}

void TestReviewSchedule::practiceSteps() {
    QFETCH(QString, word);
    QFETCH(QString, answers);
    QFETCH(QStringList, written);
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, scheduledRecords()));
    NewWordPractice practice(fixture.random);
    practice.setReviewOrder(true);
    practice.setReviewClock(fixedClock());
    QVERIFY(practice.load(fixture.wordFile(1)));
    QVERIFY(moveTo(practice, word));
    const QString english = practice.current().english;
    for (int i = 0; i < answers.size(); ++i) {
        QList<WordRecordUpdate> updates;
        switch (answers.at(i).unicode()) {
        case 'c':
            updates = practice.answerChoice(false);
            break;
        case 'C':
            updates = practice.answerChoice(true);
            break;
        case 's':
            updates = practice.judge(QStringLiteral("zz"), Rule::Button).updates;
            break;
        case 'S':
            updates = practice.judge(english, Rule::Enter).updates;
            break;
        case 'h':
            updates = practice.answerHint();
            break;
        }
        // The counters come first and stay as they are without the option.
        QVERIFY(!updates.isEmpty());
        QCOMPARE(updates.first().name1, QStringLiteral("TestTotal"));
        const std::optional<QString> value = reviewValue(updates);
        QCOMPARE(value.value_or(QStringLiteral("-")), written.at(i));
        if (value) // for the record of the word itself
            QCOMPARE(updates.last().position, practice.current().position);
    }
}

void TestReviewSchedule::secondPassOnTheSameDayKeepsTheSchedule() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, scheduledRecords()));
    NewWordPractice practice(fixture.random);
    practice.setReviewOrder(true);
    practice.setReviewClock(fixedClock());
    QVERIFY(practice.load(fixture.wordFile(1)));
    QVERIFY(moveTo(practice, QStringLiteral("never")));
    QCOMPARE(reviewValue(practice.answerChoice(true)), due(1, "1 2.50 1"));
    // The choice drill starts again with the same order: right again the same day is no review.
    QVERIFY(moveTo(practice, QStringLiteral("never")));
    QVERIFY(!reviewValue(practice.answerChoice(true)));
    QCOMPARE(practice.current().schedule.toText(), due(1, "1 2.50 1"));
    // The next day it is due again and goes on to six days.
    practice.setReviewClock(fixedClock(Today.addDays(1)));
    QVERIFY(moveTo(practice, QStringLiteral("never")));
    QCOMPARE(reviewValue(practice.answerChoice(true)), due(7, "6 2.50 2"));
}

void TestReviewSchedule::removalFromTheBookDropsTheSchedule() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, scheduledRecords()));
    NewWordPractice practice(fixture.random);
    practice.setReviewOrder(true);
    practice.setReviewClock(fixedClock());
    QVERIFY(practice.load(fixture.wordFile(1)));
    // Spelled right at the first try: out of the book, and its schedule emptied, so that it is
    // due at once should it come back.
    QVERIFY(moveTo(practice, QStringLiteral("yesterday")));
    NewWordPractice::Judgement judgement =
        practice.judge(QStringLiteral("yesterday"), Rule::Button);
    QVERIFY(judgement.removedFromBook);
    QCOMPARE(judgement.updates.size(), 3);
    QCOMPARE(judgement.updates.at(0).name1, QStringLiteral("Fav"));
    QCOMPARE(judgement.updates.at(1).name2, QStringLiteral("TestRight"));
    QCOMPARE(reviewValue(judgement.updates), QString());
    // A word never reviewed has nothing to empty: nothing more is written.
    QVERIFY(moveTo(practice, QStringLiteral("never")));
    judgement = practice.judge(QStringLiteral("never"), Rule::Button);
    QVERIFY(judgement.removedFromBook);
    QVERIFY(!reviewValue(judgement.updates));
    QCOMPARE(judgement.updates.size(), 2);
}

namespace {

// The practice window over a fixture, shown on its start view.
struct PracticeWindow {
    explicit PracticeWindow(WordbookContext &fixture)
        : window(fixture.context()) {
        window.setReviewClock(fixedClock());
        window.show();
    }
    QCheckBox *option() { return Control<QCheckBox>(&window, QStringLiteral("chkreview")); }
    NewWordPracticeWindow window;
};

std::optional<QString> storedChoice(WordbookContext &fixture) {
    IniFile ini;
    if (!ini.load(fixture.context().settings().iniPath))
        return std::nullopt;
    return ini.value(QStringLiteral("BasicSet"), QStringLiteral("ReviewBySchedule"));
}

} // namespace

void TestReviewSchedule::checkBoxSavesTheChoice() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, scheduledRecords()));
    const QString iniPath = fixture.context().settings().iniPath;
    const QByteArray before = ReadFileBytes(iniPath);
    {
        PracticeWindow practice(fixture);
        QVERIFY(practice.option());
        QCOMPARE(practice.option()->text(), QStringLiteral("按遗忘规律复习"));
        // Off by default, and nothing written until the learner clicks.
        QVERIFY(!practice.option()->isChecked());
        QVERIFY(!practice.window.practice().reviewOrder());
        QCOMPARE(ReadFileBytes(iniPath), before);
        QVERIFY(ClickControl(&practice.window, QStringLiteral("chkreview")));
        QVERIFY(practice.option()->isChecked());
        QCOMPARE(storedChoice(fixture), QStringLiteral("1"));
        // Only the new line was added: the content's settings stay byte for byte.
        QByteArray expected = before;
        expected.replace("[Book]", "ReviewBySchedule=1\r\n[Book]");
        QCOMPARE(ReadFileBytes(iniPath), expected);
        QVERIFY(fixture.dialogs.shown.isEmpty());
    }
    {
        // The next opening (and the next run) starts with it on; a click turns it off again.
        PracticeWindow practice(fixture);
        QVERIFY(practice.option()->isChecked());
        QVERIFY(practice.window.practice().reviewOrder());
        QVERIFY(ClickControl(&practice.window, QStringLiteral("chkreview")));
        QCOMPARE(storedChoice(fixture), QStringLiteral("0"));
    }
    PracticeWindow practice(fixture);
    QVERIFY(!practice.option()->isChecked());
}

void TestReviewSchedule::checkBoxReordersTheSet() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, scheduledRecords()));
    PracticeWindow practice(fixture);
    QVERIFY(ClickControl(&practice.window, QStringLiteral("chkreview")));
    const QStringList order = englishOf(practice.window.practice());
    QCOMPARE(order.mid(0, 2),
             (QStringList{QStringLiteral("long ago"), QStringLiteral("yesterday")}));
    QCOMPARE(order.mid(4), (QStringList{QStringLiteral("tomorrow"), QStringLiteral("soon")}));
    // The drills take that order.
    QVERIFY(ClickControl(&practice.window, QStringLiteral("btn2")));
    QCOMPARE(Control<QLabel>(&practice.window, QStringLiteral("lblchinese"))->text(),
             QStringLiteral("  long ago的意思"));
}

void TestReviewSchedule::failedSaveOfTheChoiceIsShown() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, scheduledRecords()));
    const QByteArray before = ReadFileBytes(fixture.context().settings().iniPath);
    PracticeWindow practice(fixture);
    AtomicFile::setOpenFunctionForTesting(failingOpen);
    const bool clicked = ClickControl(&practice.window, QStringLiteral("chkreview"));
    AtomicFile::setOpenFunctionForTesting(nullptr);
    QVERIFY(clicked);
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    QCOMPARE(fixture.dialogs.last().kind, RecordingDialogs::Kind::Error);
    QCOMPARE(fixture.dialogs.last().title, SaveFailureTitle());
    QVERIFY(fixture.dialogs.last().text.contains(QStringLiteral("Set.ini")));
    QCOMPARE(ReadFileBytes(fixture.context().settings().iniPath), before);
    // The order chosen still holds while the window is open.
    QVERIFY(practice.window.practice().reviewOrder());
}

void TestReviewSchedule::windowWritesTheScheduleWithTheCounters() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QList<TestRecord> records = scheduledRecords();
    // An attribute of another program's on the overdue word.
    records[1].attributes.insert(QStringLiteral("Note"), QStringLiteral("a & b"));
    QVERIFY(WriteTestWordFile(fixture.path(), 1, records));
    const QString file = fixture.wordFile(1);
    const QByteArray before = ReadFileBytes(file);
    PracticeWindow practice(fixture);
    QVERIFY(ClickControl(&practice.window, QStringLiteral("chkreview")));
    QCOMPARE(ReadFileBytes(file), before); // choosing the order writes no word file

    // A wrong choice on the first word, the longest overdue one (position 2).
    QVERIFY(ClickControl(&practice.window, QStringLiteral("btn1")));
    QCOMPARE(practice.window.practice().current().position, QStringLiteral("2"));
    const int wrong = (practice.window.question().right + 1) % 4;
    const char *radios[4] = {"rba", "rbb", "rbc", "rbd"};
    QVERIFY(ClickControl(&practice.window, QString::fromLatin1(radios[wrong])));
    // One save: the counter and the schedule together, every other byte as it was.
    const QByteArray oldRecord = QByteArrayLiteral("Fav=\"1\" Note=\"a &amp; b\" Review=\"") +
                                 day(-5).toLatin1() + QByteArrayLiteral(" 1 2.50 1\"/>");
    QVERIFY(before.contains(oldRecord));
    QByteArray expected = before;
    expected.replace(oldRecord, QByteArrayLiteral("Fav=\"1\" Note=\"a &amp; b\" Review=\"") +
                                    day(0).toLatin1() +
                                    QByteArrayLiteral(" 0 2.30 0\" TestTotal=\"1\"/>"));
    QCOMPARE(ReadFileBytes(file), expected);
    QVERIFY(fixture.dialogs.shown.isEmpty());

    // The right one: counted and moved on to tomorrow.
    QVERIFY(ClickControl(&practice.window,
                         QString::fromLatin1(radios[practice.window.question().right])));
    QCOMPARE(StoredAttribute(file, 2, "Review"), due(1, "1 2.40 1"));
    QCOMPARE(StoredAttribute(file, 2, "TestTotal"), QStringLiteral("2"));
    QCOMPARE(StoredAttribute(file, 2, "TestRight"), QStringLiteral("1"));
    QCOMPARE(StoredAttribute(file, 2, "Note"), QStringLiteral("a & b"));
}

void TestReviewSchedule::windowWithTheOptionOffWritesAsBefore() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, scheduledRecords()));
    const QString file = fixture.wordFile(1);
    PracticeWindow practice(fixture);
    QVERIFY(!practice.option()->isChecked());
    // A hint, a wrong spelling and a right one on the first word: only the counters change,
    // and the schedules stay byte for byte.
    QVERIFY(ClickControl(&practice.window, QStringLiteral("btn2")));
    const NewWordPractice::Word first = practice.window.practice().current();
    const int position = first.position.toInt();
    const std::optional<QString> schedule = StoredAttribute(file, position, "Review");
    QVERIFY(ClickControl(&practice.window, QStringLiteral("btnhint")));
    auto *typed = Control<QLineEdit>(&practice.window, QStringLiteral("txtword"));
    typed->setText(QStringLiteral("zz"));
    QVERIFY(ClickControl(&practice.window, QStringLiteral("btnjudge")));
    typed->setText(first.english);
    QVERIFY(ClickControl(&practice.window, QStringLiteral("btnjudge")));
    QCOMPARE(StoredAttribute(file, position, "TestTotal"), QStringLiteral("3"));
    QCOMPARE(StoredAttribute(file, position, "TestRight"), QStringLiteral("1"));
    QCOMPARE(StoredAttribute(file, position, "Fav"), QStringLiteral("1")); // a wrong try first
    QCOMPARE(StoredAttribute(file, position, "Review"), schedule);
    // A word never scheduled gets no schedule either.
    QVERIFY(!ReadFileBytes(file).contains(QByteArrayLiteral("Review=\"\"")));
    QCOMPARE(ReadFileBytes(file).count("Review="), 5);
}

QTEST_MAIN(TestReviewSchedule)
#include "tst_reviewschedule.moc"
