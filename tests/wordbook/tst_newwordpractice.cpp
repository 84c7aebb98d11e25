// New-word practice: the practice set, the choice drill's questions, the spelling rules with
// removal from the book at the first try, hints, restarts and closing back to the opener.
#include "WordbookFixture.h"
#include "context/OffscreenShift.h"
#include "wordbook/NewWordPractice.h"
#include "wordbook/NewWordPracticeWindow.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <cmath>

namespace {

using Attributes = QMap<QString, QString>;
using Rule = NewWordPractice::Rule;
using Result = NewWordPractice::Judgement::Result;

// Records carrying this attribute count as new words. The practice-set test shows a value of "10"
// also counts, while "0" or no attribute leaves the record out.
const Attributes NewWord = {{QStringLiteral("Fav"), QStringLiteral("1")}};

// The meaning is the English text plus a fixed suffix, so every English word gets its own meaning
// and tests can check chinese == english + suffix. Passing {} as attributes makes a plain record
// that is not a new word.
TestRecord word(const QString &english, const Attributes &attributes = NewWord) {
    return {english, english + QStringLiteral("的意思"), attributes};
}

// Three new words among six records; positions 1 to 6.
QList<TestRecord> volumeRecords() {
    // Records are stored at positions 1 to 6 in this order. apple, Mr. and grape form the practice
    // set. Mr. ends in a full stop for the spelling-mark rules, and grape's "10" checks that Fav
    // is kept as it was after a second-try success.
    return {word(QStringLiteral("apple")),
            word(QStringLiteral("banana"), {}),
            word(QStringLiteral("Mr.")),
            word(QStringLiteral("cherry"), {{QStringLiteral("Fav"), QStringLiteral("0")}}),
            word(QStringLiteral("grape"), {{QStringLiteral("Fav"), QStringLiteral("10")}}),
            word(QStringLiteral("lemon"), {})};
}

// The position is held as text. QString::toInt gives 0 for non-numeric text, and no record is
// stored at 0.
int positionOf(const NewWordPractice &practice) {
    return practice.current().position.toInt();
}

} // namespace

// QTest::addColumn can only hold types known to the meta-type system, so spellingRules_data needs
// these two declarations.
Q_DECLARE_METATYPE(NewWordPractice::Rule)
Q_DECLARE_METATYPE(NewWordPractice::Judgement::Result)

class TestNewWordPractice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs private slots in declaration order. initTestCase runs once before all of them,
    // so the font it sets applies to every test below.
    void initTestCase();
    void spellingLayout();
    void startLayout_data();
    void startLayout();
    void practiceSetAndPools();
    void missingFileGivesAnEmptySet();
    void choiceOptionsAreFourDifferentTexts();
    void rightOptionTakesEveryPosition();
    void tooFewTextsForAChoice();
    void choiceDirectionWithEnoughOptions();
    void spellingRules_data();
    void spellingRules();
    void firstTryRemovesTheWord();
    void wrongFirstKeepsTheWord();

    // From here the tests drive the real window through object names and the fixture's recorded
    // sounds and dialogs, instead of calling the practice model directly.
    void windowFirstTryRemoval();
    void windowWrongThenRight();
    void windowHintThenRight();
    void windowEmptyBox();
    void windowRestartAfterTheLastWord();
    void windowChoiceDrill();
    void windowChoiceWithTooFewWords();
    void windowEmptyBook();
    void singleVolumeModeReadsItsVolume();
    void closeGivesBackTheOpener();

    // These tests check what is drawn: real widget geometry, pixel contrast, brightness and font
    // metrics of the shown window.
    void startViewFollowsTheRules();
    void viewsKeepTheWindowSize();
    void unitInfoIsLegible();
    void tickedOptionAgainIsNoNewAnswer();
    void choiceOffersTheDirectionWithEnoughOptions();
    void englishInALatinFamily();
    void controlsAnswerClicks_data();
    void controlsAnswerClicks();
};

// If the CJK family is missing, the default application font stays. englishInALatinFamily then
// skips, because its width checks only hold for that family.
void TestNewWordPractice::initTestCase() {
    // The program draws its interface in a CJK family; so do these tests.
    if (QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC"))) {
        QFont font = QApplication::font();
        font.setFamily(QStringLiteral("Noto Sans CJK SC"));
        QApplication::setFont(font);
    }
}

// The spelling layout is a pure function of sizes, so it is checked without any widget. For a 1366
// x 700 view, the 520-wide box is centred horizontally: (1366 - 520) / 2 = 423.
void TestNewWordPractice::spellingLayout() {
    PracticeSpellingSizes sizes;
    sizes.view = QSize(1366, 700);
    sizes.typed = QSize(520, 60);
    sizes.ruleLabel = QSize(300, 22);
    sizes.hintButton = QSize(28, 28);
    sizes.button = QSize(120, 44);
    sizes.info = QSize(250, 20);
    sizes.removedHeight = 60;
    const PracticeSpellingLayout l = LayOutPracticeSpelling(sizes);
    QCOMPARE(l.typed, QRect(423, 340, 520, 60));
    // The rule label sits directly above the box with a 2-pixel gap: 340 - 2 - 22 = 316.
    QCOMPARE(l.ruleLabel, QRect(423, 316, 300, 22));
    // The hint button starts 1 pixel right of the rule label (423 + 300 + 1 = 724). It is centred
    // on the label vertically: 313 + 28 / 2 = 327 = 316 + 22 / 2.
    QCOMPARE(l.hintButton, QRect(724, 313, 28, 28));
    // The judge button is centred horizontally, (1366 - 120) / 2 = 623, and placed 40 below the
    // box's bottom: 340 + 60 + 40 = 440.
    QCOMPARE(l.judge, QRect(623, 440, 120, 44));
    // The clear and exit buttons are 160 to either side of the judge button: 623 - 160 = 463 and
    // 623 + 160 = 783.
    QCOMPARE(l.clear.left(), 463);
    QCOMPARE(l.exit.left(), 783);
    // The info line starts 4 pixels under the box: 340 + 60 + 4 = 404.
    QCOMPARE(l.info.topLeft(), QPoint(423, 404));
    // The removed notice starts 1 pixel past the box, at 423 + 520 + 1 = 944. Its width is 1366 -
    // 2 - 944 = 420, so it ends at 1364.
    QCOMPARE(l.removed, QRect(944, 340, 420, 60)); // to 2 before the right edge
}

// Every row follows the same rule. The choice button's x is (width - 220) / 2 and its y is height
// / 2 - 56. The frame is centred and starts 22 above the choice button, and the title sits 66
// above the frame. For 800 x 600 this gives x 290, y 244, frame at (160, 222) and title at y 156.
void TestNewWordPractice::startLayout_data() {
    QTest::addColumn<QSize>("view");
    QTest::addColumn<QRect>("choice");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("title");
    // Logical sizes: at scale 2 a 2560 x 1440 screen lays out as 1280 x 720.
    QTest::newRow("1366x768 maximised") << QSize(1366, 748) << QRect(573, 318, 220, 56)
                                        << QRect(443, 296, 480, 326) << QRect(443, 230, 234, 36);
    QTest::newRow("800x600") << QSize(800, 600) << QRect(290, 244, 220, 56)
                             << QRect(160, 222, 480, 326) << QRect(160, 156, 234, 36);
    QTest::newRow("1024x600") << QSize(1024, 600) << QRect(402, 244, 220, 56)
                              << QRect(272, 222, 480, 326) << QRect(272, 156, 234, 36);
    QTest::newRow("2560x1440 at scale 2") << QSize(1280, 720) << QRect(530, 304, 220, 56)
                                          << QRect(400, 282, 480, 326) << QRect(400, 216, 234, 36);
    // Integer division drops the odd pixel: (801 - 220) / 2 = 290 and 601 / 2 - 56 = 244, so this
    // row matches 800 x 600 exactly.
    QTest::newRow("odd width") << QSize(801, 601) << QRect(290, 244, 220, 56)
                               << QRect(160, 222, 480, 326) << QRect(160, 156, 234, 36);
}

// The fixed control sizes mirror the window's own, so the expected rects in the data rows apply to
// the real window as well.
void TestNewWordPractice::startLayout() {
    QFETCH(QSize, view);
    QFETCH(QRect, choice);
    QFETCH(QRect, frame);
    QFETCH(QRect, title);
    PracticeStartSizes sizes;
    sizes.view = view;
    sizes.button = QSize(220, 56);
    sizes.title = QSize(234, 36);
    sizes.unitInfo = QSize(206, 28);
    sizes.banner = QSize(200, 40);
    sizes.note = QSize(380, 20);
    sizes.option = QSize(170, 24);
    const PracticeStartLayout l = LayOutPracticeStart(sizes);
    QCOMPARE(l.choice, choice);
    // The spelling and close buttons follow the choice button at steps of 80 pixels.
    QCOMPARE(l.spelling, choice.translated(0, 80));
    QCOMPARE(l.close, choice.translated(0, 160));
    QCOMPARE(l.frame, frame);
    QCOMPARE(l.title, title);
    // The count level with the title at the frame's right; the note inside the frame under the
    // buttons; the banner above the title.
    QCOMPARE(l.unitInfo.right(), l.frame.right());
    QCOMPARE(l.unitInfo.center().y(), l.title.center().y());
    QVERIFY(!l.unitInfo.intersects(l.title));
    // The +1 turns QRect::bottom, which is inclusive, into the first free row. For 800 x 600,
    // close ends at 459, so the note starts at 476.
    QCOMPARE(l.note.top(), l.close.bottom() + 1 + 16);
    QVERIFY(l.frame.contains(l.note));
    // The review order's check box centred under the note, inside the frame.
    QCOMPARE(l.option.top(), l.note.bottom() + 1 + 12);
    QCOMPARE(l.option.center().x(), l.note.center().x());
    // The frame is sized to close 16 pixels under the check box. For 800 x 600: the note spans 476
    // to 495, the option starts at 495 + 1 + 12 = 508 and ends at 531, and the frame ends at 531 +
    // 16 = 547 = 222 + 326 - 1.
    QCOMPARE(l.frame.bottom(), l.option.bottom() + 16);
    QVERIFY(l.frame.contains(l.option));
    QVERIFY(l.frame.contains(l.close));
    QVERIFY(l.banner.bottom() < l.title.top());
    QVERIFY(l.banner.top() >= 0);
    // Everything on the view.
    const QRect all(QPoint(0, 0), view);
    // Containment is checked against a rect made from the view size at the origin, because layout
    // rects are in view coordinates.
    for (const QRect &r :
         {l.choice, l.spelling, l.close, l.frame, l.title, l.unitInfo, l.banner, l.note, l.option})
        QVERIFY(all.contains(r));
    // and none over another.
    const QList<QRect> controls = {l.choice,   l.spelling, l.close, l.title,
                                   l.unitInfo, l.banner,   l.note,  l.option};
    // The frame is left out of the pairwise overlap check because it is meant to contain the
    // buttons, the note and the option.
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            QVERIFY2(!controls[i].intersects(controls[j]),
                     qPrintable(QStringLiteral("%1 / %2").arg(i).arg(j)));
}

// Only records with a counting Fav value enter the practice set. Both pools keep every record of
// the file in file order, and they serve as the source of wrong options.
void TestNewWordPractice::practiceSetAndPools() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    NewWordPractice practice(fixture.random);
    QVERIFY(practice.load(fixture.wordFile(1)));
    QSet<QString> english;
    for (const NewWordPractice::Word &w : practice.practiceSet()) {
        english.insert(w.english);
        QCOMPARE(w.chinese, w.english + QStringLiteral("的意思"));
    }
    QCOMPARE(english, (QSet<QString>{QStringLiteral("apple"), QStringLiteral("Mr."),
                                     QStringLiteral("grape")}));
    QCOMPARE(
        practice.englishPool(),
        (QStringList{QStringLiteral("apple"), QStringLiteral("banana"), QStringLiteral("Mr."),
                     QStringLiteral("cherry"), QStringLiteral("grape"), QStringLiteral("lemon")}));
    QCOMPARE(practice.chinesePool().size(), 6);
    // Shuffled on every load: over a few loads the first word changes.
    QSet<QString> firsts;
    // load reshuffles the set each time it is called. Over 20 loads of three words, each of them
    // is expected to come first at least once, which shows the order is not fixed.
    for (int i = 0; i < 20; ++i) {
        practice.load(fixture.wordFile(1));
        firsts.insert(practice.practiceSet().first().english);
    }
    QCOMPARE(firsts.size(), 3);
}

// Reading fails without a file, and every query then gives its empty answer: no choice question,
// and NotJudged instead of a counted try.
void TestNewWordPractice::missingFileGivesAnEmptySet() {
    Random random(1);
    NewWordPractice practice(random);
    QVERIFY(!practice.load(QStringLiteral("/nonexistent/hanzi1.xml")));
    QVERIFY(practice.isEmpty());
    QVERIFY(!practice.choiceQuestion(NewWordPractice::Direction::ChooseChinese));
    QCOMPARE(practice.judge(QStringLiteral("x"), Rule::Button).result, Result::NotJudged);
}

// For each word of each of 50 rounds, the question shows the text from the other language. The
// option at index `right` must be the current word's answer, and the four options must all differ.
// next() returns false after the last word, which ends the inner loop.
void TestNewWordPractice::choiceOptionsAreFourDifferentTexts() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    NewWordPractice practice(fixture.random);
    QVERIFY(practice.load(fixture.wordFile(1)));
    for (int round = 0; round < 50; ++round) {
        practice.start();
        do {
            for (const auto direction : {NewWordPractice::Direction::ChooseChinese,
                                         NewWordPractice::Direction::ChooseEnglish}) {
                const auto question = practice.choiceQuestion(direction);
                QVERIFY(question);
                const bool chinese = direction == NewWordPractice::Direction::ChooseChinese;
                const NewWordPractice::Word current = practice.current();
                QCOMPARE(question->question, chinese ? current.english : current.chinese);
                QCOMPARE(question->options[question->right],
                         chinese ? current.chinese : current.english);
                const QSet<QString> different(question->options.cbegin(), question->options.cend());
                QCOMPARE(different.size(), 4);
            }
        } while (practice.next());
    }
}

// The current word never changes here, so only the drawn position of the right option varies. 800
// draws give an expected 200 per position, and the 150 to 250 bounds allow for random spread.
void TestNewWordPractice::rightOptionTakesEveryPosition() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    NewWordPractice practice(fixture.random);
    QVERIFY(practice.load(fixture.wordFile(1)));
    int at[4] = {};
    for (int i = 0; i < 800; ++i)
        ++at[practice.choiceQuestion(NewWordPractice::Direction::ChooseChinese)->right];
    for (int p = 0; p < 4; ++p)
        QVERIFY2(at[p] > 150 && at[p] < 250, qPrintable(QString::number(at[p])));
}

// A question needs four different texts in the option pool. The meanings "一", "二" and "三" are only
// three, so choosing the Chinese meaning is impossible, while the four English words suffice.
void TestNewWordPractice::tooFewTextsForAChoice() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    // Four records but only three different meanings.
    QVERIFY(WriteTestWordFile(fixture.path(), 1,
                              {{QStringLiteral("a"), QStringLiteral("一"), NewWord},
                               {QStringLiteral("b"), QStringLiteral("二"), {}},
                               {QStringLiteral("c"), QStringLiteral("三"), {}},
                               {QStringLiteral("d"), QStringLiteral("三"), {}}}));
    NewWordPractice practice(fixture.random);
    QVERIFY(practice.load(fixture.wordFile(1)));
    QVERIFY(!practice.choiceQuestion(NewWordPractice::Direction::ChooseChinese));
    // The English pool has four different texts.
    QVERIFY(practice.choiceQuestion(NewWordPractice::Direction::ChooseEnglish));
}

// choiceDirection returns the wanted direction when its pool has four different texts, otherwise
// the other one, and std::nullopt when neither has enough. The same practice object is reloaded
// after each file rewrite.
void TestNewWordPractice::choiceDirectionWithEnoughOptions() {
    using Direction = NewWordPractice::Direction;
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    NewWordPractice practice(fixture.random);
    // Three different meanings, four different words.
    QVERIFY(WriteTestWordFile(fixture.path(), 1,
                              {{QStringLiteral("a"), QStringLiteral("一"), NewWord},
                               {QStringLiteral("b"), QStringLiteral("二"), {}},
                               {QStringLiteral("c"), QStringLiteral("三"), {}},
                               {QStringLiteral("d"), QStringLiteral("三"), {}}}));
    QVERIFY(practice.load(fixture.wordFile(1)));
    QVERIFY(!practice.hasChoiceOptions(Direction::ChooseChinese));
    QVERIFY(practice.hasChoiceOptions(Direction::ChooseEnglish));
    QCOMPARE(practice.choiceDirection(Direction::ChooseChinese), Direction::ChooseEnglish);
    QCOMPARE(practice.choiceDirection(Direction::ChooseEnglish), Direction::ChooseEnglish);
    // Both pools with enough: the wanted one.
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    QVERIFY(practice.load(fixture.wordFile(1)));
    QCOMPARE(practice.choiceDirection(Direction::ChooseChinese), Direction::ChooseChinese);
    // Neither.
    QVERIFY(WriteTestWordFile(fixture.path(), 1,
                              {word(QStringLiteral("a")), word(QStringLiteral("b"), {})}));
    QVERIFY(practice.load(fixture.wordFile(1)));
    QCOMPARE(practice.choiceDirection(Direction::ChooseChinese), std::nullopt);
}

// Rules as tested: KeyUp is checked while typing, ignores case but needs the full stop, and stays
// NotJudged while the word is incomplete. Enter drops case and marks, even the full-width "！".
// Button trims spaces but still rejects "mr". Notices from KeyUp carry a longer prefix than those
// from Enter or Button.
void TestNewWordPractice::spellingRules_data() {
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<NewWordPractice::Rule>("rule");
    QTest::addColumn<NewWordPractice::Judgement::Result>("result");
    QTest::addColumn<QString>("notice");
    QTest::newRow("mr. as typed") << "Mr."
                                  << "mr." << Rule::KeyUp << Result::Right
                                  << "单词[ Mr. ]已从生词本删除。";
    QTest::newRow("MR. as typed") << "Mr."
                                  << "MR." << Rule::KeyUp << Result::Right
                                  << "单词[ Mr. ]已从生词本删除。";
    QTest::newRow("mr and Enter") << "Mr."
                                  << "mr" << Rule::Enter << Result::Right
                                  << "[ Mr. ]已从生词本删除。";
    QTest::newRow("mr unfinished") << "Mr."
                                   << "mr" << Rule::KeyUp << Result::NotJudged << "";
    QTest::newRow("button needs the exact word") << "Mr."
                                                 << "mr" << Rule::Button << Result::Wrong << "";
    QTest::newRow("button, exact")
        << "Mr."
        << " Mr. " << Rule::Button << Result::Right << "[ Mr. ]已从生词本删除。";
    QTest::newRow("Enter, wrong") << "apple"
                                  << "aple" << Rule::Enter << Result::Wrong << "";
    QTest::newRow("Enter, marks dropped")
        << "apple"
        << "Apple！" << Rule::Enter << Result::Right << "[ apple ]已从生词本删除。";
}

// The file holds only this one word, so this judgement is its first try. A right answer therefore
// removes it from the book, which is why removedFromBook follows whether a notice is expected.
void TestNewWordPractice::spellingRules() {
    QFETCH(QString, english);
    QFETCH(QString, typed);
    QFETCH(NewWordPractice::Rule, rule);
    QFETCH(NewWordPractice::Judgement::Result, result);
    QFETCH(QString, notice);
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, {word(english)}));
    NewWordPractice practice(fixture.random);
    QVERIFY(practice.load(fixture.wordFile(1)));
    const NewWordPractice::Judgement judgement = practice.judge(typed, rule);
    QCOMPARE(judgement.result, result);
    QCOMPARE(judgement.notice, notice);
    QCOMPARE(judgement.removedFromBook, !notice.isEmpty());
    // A pause is expected only for right answers by KeyUp or Button. A right answer by Enter moves
    // on at once.
    QCOMPARE(judgement.pause, result == Result::Right && rule != Rule::Enter);
}

// judge only reports the record changes in `updates`. Nothing reaches the file until
// ApplyWordRecordUpdates writes them, after which Fav is empty and both counters are 1.
void TestNewWordPractice::firstTryRemovesTheWord() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    NewWordPractice practice(fixture.random);
    QVERIFY(practice.load(fixture.wordFile(1)));
    const int position = positionOf(practice);
    const NewWordPractice::Judgement judgement =
        practice.judge(practice.current().english, Rule::Button);
    QVERIFY(judgement.removedFromBook);
    QVERIFY(ApplyWordRecordUpdates(fixture.wordFile(1), judgement.updates));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "Fav"), QString());
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "TestTotal"), QStringLiteral("1"));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "TestRight"), QStringLiteral("1"));
}

// A seeded Random of its own is used here instead of the fixture's. After a wrong first try the
// later right answer only counts, and wasLastWord is set because the set has one word.
void TestNewWordPractice::wrongFirstKeepsTheWord() {
    Random random(3);
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, {word(QStringLiteral("apple"))}));
    NewWordPractice practice(random);
    QVERIFY(practice.load(fixture.wordFile(1)));
    QCOMPARE(practice.judge(QStringLiteral("apel"), Rule::Enter).result, Result::Wrong);
    const NewWordPractice::Judgement right = practice.judge(QStringLiteral("apple"), Rule::Enter);
    QCOMPARE(right.result, Result::Right);
    QVERIFY(!right.removedFromBook);
    QVERIFY(right.notice.isEmpty());
    QVERIFY(right.wasLastWord);
    // The next word starts with a clean slate.
    practice.start();
    QVERIFY(practice.judge(QStringLiteral("apple"), Rule::Enter).removedFromBook);
}

namespace {

// The practice window opened from the book, with the spelling drill started.
struct SpellingRun {
    // The opener mark makes closing return to the word book (see closeGivesBackTheOpener).
    // Clicking btn2 after show starts the spelling drill, and `started` keeps whether that click
    // succeeded.
    explicit SpellingRun(WordbookContext &fixture)
        : window(fixture.context()) {
        window.setVolume(1);
        window.setOpenerMark(QStringLiteral("生词"));
        window.show();
        started = ClickControl(&window, QStringLiteral("btn2"));
        typed = window.findChild<QLineEdit *>(QStringLiteral("txtword"));
    }
    // Each key is sent to the box on its own, so the window's KeyUp rule judges the text after
    // every letter. The last letter of a right word is enough to be judged.
    void type(const QString &text) {
        typed->setFocus();
        QTest::keyClicks(typed, text);
    }
    // Return in the box is the Enter rule, which judges with case and marks dropped.
    void enter() { QTest::keyClick(typed, Qt::Key_Return); }

    // The window is built first, because the constructor body uses it.
    NewWordPracticeWindow window;
    bool started = false;
    QLineEdit *typed = nullptr;
};

} // namespace

// This is the first-try path through the window: the meaning is shown and read aloud, the typed
// word is judged right as typed, the record is updated on disk, and the removed notice appears.
void TestNewWordPractice::windowFirstTryRemoval() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    SpellingRun run(fixture);
    QVERIFY(run.started);
    const NewWordPractice::Word first = run.window.practice().current();
    QCOMPARE(run.window.findChild<QLabel *>(QStringLiteral("lblchinese"))->text(),
             QStringLiteral("  ") + first.chinese);
    QCOMPARE(run.window.findChild<QLabel *>(QStringLiteral("lblstate"))->text(),
             QStringLiteral("第1词，共3词"));
    // The Chinese meaning is read when the word shows.
    QCOMPARE(fixture.sound.played.last(), fixture.context().layout().soundFile(first.chinese));
    run.type(first.english);
    // The window applied the updates itself, so the file checks below need no
    // ApplyWordRecordUpdates call.
    QVERIFY(run.window.pausing());
    QCOMPARE(fixture.sound.played.last(),
             fixture.context().layout().feedbackSound(QStringLiteral("good.mp3")));
    const int position = first.position.toInt();
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "Fav"), QString());
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "TestTotal"), QStringLiteral("1"));
    auto *notice = run.window.findChild<QLabel *>(QStringLiteral("lblxiaoshi"));
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(),
             QStringLiteral("单词[ ") + first.english + QStringLiteral(" ]已从生词本删除。"));
    // The rule texts turn every 3.6 s until the background is clicked.
    auto *rules = run.window.findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(rules->isActive());
    auto *hint = run.window.findChild<QLabel *>(QStringLiteral("lblwordhint"));
    const QStringList texts = PracticeRuleTexts();
    // nextRuleText is called directly instead of waiting on the timer. Four calls over three texts
    // show the cycle wrapping back to the first text on the fourth.
    for (int i = 0; i < 4; ++i) {
        run.window.nextRuleText();
        QCOMPARE(hint->text(), texts.at(i % 3));
    }
    // A click on the panel background at (5, 5), away from the controls, stops the rule-text
    // timer.
    QTest::mouseClick(run.window.findChild<QWidget *>(QStringLiteral("pnlmain")), Qt::LeftButton,
                      {}, QPoint(5, 5));
    QVERIFY(!rules->isActive());
    // Keys during the pause do nothing; then the next word.
    QCOMPARE(run.window.practice().index(), 0);
    // The pause timer's slot is called directly. It moves to the next word and empties the box,
    // while the notice keeps its own, longer life.
    run.window.pauseTimerFired();
    QCOMPARE(run.window.practice().index(), 1);
    QVERIFY(run.typed->text().isEmpty());
    QVERIFY(notice->isVisible()); // 4.5 s before it goes
}

// A wrong Enter plays the "think" sound and keeps the word. The later right answer is a second
// try, so the word stays in the book with Fav unchanged, while TestTotal counts both tries.
void TestNewWordPractice::windowWrongThenRight() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    SpellingRun run(fixture);
    QVERIFY(run.started);
    const NewWordPractice::Word first = run.window.practice().current();
    run.type(QStringLiteral("zzz"));
    run.enter();
    QCOMPARE(fixture.sound.played.last(),
             fixture.context().layout().feedbackSound(QStringLiteral("think.mp3")));
    QCOMPARE(run.window.practice().index(), 0); // the word stays
    run.typed->clear();
    // Typed letter by letter the word would be right before the full stop; at once it waits for
    // Enter.
    run.typed->setText(first.english.toUpper() + QStringLiteral("."));
    run.enter();
    // Right by Enter: on at once, no pause.
    QVERIFY(!run.window.pausing());
    QCOMPARE(run.window.practice().index(), 1);
    const int position = first.position.toInt();
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "Fav"),
             QString::fromLatin1(first.english == u"grape" ? "10" : "1"));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "TestTotal"), QStringLiteral("2"));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "TestRight"), QStringLiteral("1"));
    QVERIFY(!run.window.findChild<QLabel *>(QStringLiteral("lblxiaoshi"))->isVisible());
}

// The hint dialog shows the word and counts as a try, so TestTotal reaches 2. Even so, the right
// answer typed after it removes the word from the book.
void TestNewWordPractice::windowHintThenRight() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    SpellingRun run(fixture);
    QVERIFY(run.started);
    const NewWordPractice::Word first = run.window.practice().current();
    QVERIFY(ClickControl(&run.window, QStringLiteral("btnhint")));
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("提示！"));
    QVERIFY(fixture.dialogs.last().text.startsWith(QStringLiteral("要拼写的单词为：【") +
                                                   first.english + QStringLiteral("】")));
    run.type(first.english);
    // Nothing answers during the pause.
    QVERIFY(run.window.pausing());
    // The test expects ClickControl to report failure for the judge button while the pause lasts.
    QVERIFY(!ClickControl(&run.window, QStringLiteral("btnjudge")));
    const int position = first.position.toInt();
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "Fav"), QString());
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "TestTotal"), QStringLiteral("2"));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "TestRight"), QStringLiteral("1"));
}

void TestNewWordPractice::windowEmptyBox() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    SpellingRun run(fixture);
    QVERIFY(run.started);
    // The file is read before Enter so its bytes can be compared afterwards. A failed open gives
    // an empty array here, and the later open is verified.
    const QByteArray before = [&] {
        QFile file(fixture.wordFile(1));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    run.enter();
    QVERIFY(run.window.findChild<QLabel *>(QStringLiteral("lblinfo"))->isVisible());
    QFile file(fixture.wordFile(1));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Enter on an empty box only shows the info label. The file must stay byte-for-byte the same.
    QCOMPARE(file.readAll(), before); // nothing counted
}

void TestNewWordPractice::windowRestartAfterTheLastWord() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    SpellingRun run(fixture);
    QVERIFY(run.started);
    // The first word is removed, the second missed once, the third removed.
    QString kept;
    // Word 0 is right at the first try and removed. Word 1 is missed once with "q" and Enter, then
    // typed right, so it stays. Word 2 is removed. Each right answer is by KeyUp, so each one
    // pauses.
    for (int i = 0; i < 3; ++i) {
        const QString english = run.window.practice().current().english;
        if (i == 1) {
            kept = english;
            run.type(QStringLiteral("q"));
            run.enter();
            run.typed->clear();
        }
        run.type(english); // right as typed: the pause, then the next word or the question
        QVERIFY(run.window.pausing());
        if (i == 2)
            fixture.dialogs.questionAnswers.enqueue(true);
        run.window.pauseTimerFired();
    }
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("是否重新开始生词拼写训练？"));
    // Yes: read again; only the word missed once is left.
    QCOMPARE(run.window.practice().count(), 1);
    QCOMPARE(run.window.practice().current().english, kept);
    QCOMPARE(run.window.findChild<QLabel *>(QStringLiteral("lblstate"))->text(),
             QStringLiteral("第1词，共1词"));
    // Answering no to the next restart question returns to the start view.
    fixture.dialogs.questionAnswers.enqueue(false);
    run.type(kept);
    run.window.pauseTimerFired();
    QVERIFY(run.window.findChild<QWidget *>(QStringLiteral("pnl_init"))->isVisible());
}

// The choice drill needs no opener mark. The unit info counts the three new words.
void TestNewWordPractice::windowChoiceDrill() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    NewWordPracticeWindow window(fixture.context());
    window.setVolume(1);
    window.show();
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblunitinfo"))->text(),
             QStringLiteral("本册共有生词3个。"));
    QVERIFY(ClickControl(&window, QStringLiteral("btn1")));
    QStringList order;
    for (int i = 0; i < 3; ++i) {
        const NewWordPractice::ChoiceQuestion question = window.question();
        order.append(question.question);
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblchoicestate"))->text(),
                 QStringLiteral("　第%1词，共3词").arg(i + 1));
        // Option controls are named by letter: position 0 is "a" through position 3 is "d". Each
        // label shows a full-width space before its option.
        const QString label = QStringLiteral("lbl") + QChar(u'a' + question.right);
        QCOMPARE(window.findChild<QLabel *>(label)->text(),
                 QStringLiteral("　") + question.options[question.right]);
        // A wrong pick counts a try and the question stays; picked by its radio button or by
        // its label, in turn.
        const QString wrong = QString(QChar(u'a' + (question.right + 1) % 4));
        const QString right = QString(QChar(u'a' + question.right));
        const QString kind = i % 2 ? QStringLiteral("lbl") : QStringLiteral("rb");
        QVERIFY(ClickControl(&window, kind + wrong));
        QCOMPARE(window.practice().index(), i);
        if (i == 2)
            fixture.dialogs.questionAnswers.enqueue(true);
        QVERIFY(ClickControl(&window, kind + right));
        // After a right pick the choice panel stays disabled until the pass timer fires. The last
        // question instead asks whether to restart, answered yes from the queue.
        if (i < 2) {
            QVERIFY(!window.findChild<QWidget *>(QStringLiteral("pnl_choice"))->isEnabled());
            window.passTimerFired();
        }
    }
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("是否重新开始生词选择练习？"));
    // Yes: the same words in the same order, from the first.
    QCOMPARE(window.practice().index(), 0);
    QCOMPARE(window.question().question, order.first());
    // Every word: two tries and one success; nothing left the book.
    for (const NewWordPractice::Word &w : window.practice().practiceSet()) {
        QCOMPARE(StoredAttribute(fixture.wordFile(1), w.position.toInt(), "TestTotal"),
                 QStringLiteral("2"));
        QCOMPARE(StoredAttribute(fixture.wordFile(1), w.position.toInt(), "TestRight"),
                 QStringLiteral("1"));
        // Each word was picked wrong once and then right, giving TestTotal 2 and TestRight 1. The
        // choice drill never removes words, so Fav still holds "1" or "10".
        QVERIFY(StoredAttribute(fixture.wordFile(1), w.position.toInt(), "Fav")->contains(u'1'));
    }
}

// Three records give each pool only three texts. The choice drill then shows an information dialog
// and stays on the start view.
void TestNewWordPractice::windowChoiceWithTooFewWords() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(
        fixture.path(), 1,
        {word(QStringLiteral("a")), word(QStringLiteral("b"), {}), word(QStringLiteral("c"), {})}));
    NewWordPracticeWindow window(fixture.context());
    window.show();
    QVERIFY(ClickControl(&window, QStringLiteral("btn1")));
    QCOMPARE(fixture.dialogs.last().kind, RecordingDialogs::Kind::Information);
    QCOMPARE(fixture.dialogs.last().text, TooFewWordsText());
    QVERIFY(window.findChild<QWidget *>(QStringLiteral("pnl_init"))->isVisible());
}

// A book without new words shows a message in the topic label instead of the choice panel. The
// spelling view shows its own message, and its hint answers with a dialog.
void TestNewWordPractice::windowEmptyBook() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, {word(QStringLiteral("a"), {})}));
    NewWordPracticeWindow window(fixture.context());
    window.show();
    QVERIFY(ClickControl(&window, QStringLiteral("btn1")));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lbl_topic"))->text(),
             QStringLiteral("没有可以练习的生词噢~~"));
    QVERIFY(!window.findChild<QWidget *>(QStringLiteral("pnl_choice"))->isVisible());
    QVERIFY(ClickControl(&window, QStringLiteral("btnback")));
    QVERIFY(ClickControl(&window, QStringLiteral("btn2")));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblstate"))->text(),
             QStringLiteral("本册目前还没有可以练习的生词噢！ "));
    QVERIFY(ClickControl(&window, QStringLiteral("btnhint")));
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("生词提示！"));
    QCOMPARE(fixture.dialogs.last().text, QStringLiteral("没有生词提示！"));
}

// With this fixture setup, setVolume(4) maps to volume 2's file. show then loads that file, so the
// word from volume 2 is current.
void TestNewWordPractice::singleVolumeModeReadsItsVolume() {
    WordbookContext fixture(7, QStringLiteral("14"));
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 2, {word(QStringLiteral("two"))}));
    QVERIFY(WriteTestWordFile(fixture.path(), 4, {word(QStringLiteral("four"))}));
    NewWordPracticeWindow window(fixture.context());
    window.setVolume(4);
    QCOMPARE(window.wordFile(), fixture.wordFile(2));
    window.show();
    QCOMPARE(window.practice().current().english, QStringLiteral("two"));
}

// The same window is shown and closed twice, with different opener marks each time.
void TestNewWordPractice::closeGivesBackTheOpener() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QWidget *main = fixture.main();
    main->setGeometry(100, 80, 600, 400);
    main->show();
    const QPoint at = main->pos();
    QWidget book;
    NewWordPracticeWindow window(fixture.context());
    window.setNewWordBook(&book);
    // From the main window's menu: it was moved away and comes back.
    ShiftOffscreen(main, 8000);
    window.setOpenerMark(QString());
    window.show();
    window.close();
    QVERIFY(main->isVisible());
    QCOMPARE(main->pos(), at);
    QVERIFY(!book.isVisible());
    // From the book: the book comes back.
    window.setOpenerMark(QStringLiteral("生词"));
    window.show();
    window.close();
    QVERIFY(book.isVisible());
}

namespace {

// The WCAG contrast of two colours.
double contrast(const QColor &a, const QColor &b) {
    // Relative luminance in the WCAG form: each sRGB channel is made linear and then weighted.
    // Black gives 0 and white gives 1.
    auto luminance = [](const QColor &c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The ratio runs from 1 for equal colours up to 21 for black on white: (1 + 0.05) / (0 + 0.05)
    // = 21.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The best contrast of any pixel of `area` of `window` as drawn against `background`.
double bestContrast(QWidget *window, const QRect &area, const QColor &background) {
    // Starting from 1, the lowest ratio, the best pixel stands for the glyph colour. An average
    // would be pulled down by the background between strokes.
    const QImage image = window->grab(area).toImage();
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = qMax(best, contrast(image.pixelColor(x, y), background));
    return best;
}

// How wide the right single quotation mark of "don’t" is drawn in `font`, in ems.
double apostropheWidth(const QFont &font) {
    const QFontMetricsF metrics(font);
    // The advance is divided by the font's actual pixel size, as reported by QFontInfo, to get
    // ems. The CJK family draws U+2019 near a full em, above 0.8, while a Latin family stays under
    // 0.5.
    return metrics.horizontalAdvance(QChar(0x2019)) / QFontInfo(font).pixelSize();
}

} // namespace

// The real widgets are checked against the same formulas as startLayout: the choice button's y is
// height / 2 minus its height, and the frame starts 22 above it. A long title is set so that
// fitting is tested with real text.
void TestNewWordPractice::startViewFollowsTheRules() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    NewWordPracticeWindow window(fixture.context());
    window.titleLabel()->setText(QStringLiteral("七年级上册生词练习"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *view = Control(&window, QStringLiteral("pnl_init"));
    auto *choice = Control(&window, QStringLiteral("btn1"));
    auto *frame = Control(&window, QStringLiteral("shp_unit"));
    auto *title = Control(&window, QStringLiteral("lblfirsttop"));
    QCOMPARE(choice->y(), view->height() / 2 - choice->height());
    QCOMPARE(choice->x(), (view->width() - choice->width()) / 2);
    QCOMPARE(Control(&window, QStringLiteral("btn2"))->pos(), choice->pos() + QPoint(0, 80));
    QCOMPARE(Control(&window, QStringLiteral("btnclose"))->pos(), choice->pos() + QPoint(0, 160));
    QCOMPARE(frame->y(), choice->y() - 22);
    QCOMPARE(frame->x(), (view->width() - frame->width()) / 2);
    QCOMPARE(title->pos(), frame->pos() - QPoint(0, 66));
    // Each text whole on the view, none over another.
    const QStringList names = {QStringLiteral("lblfirsttop"), QStringLiteral("lblunitinfo"),
                               QStringLiteral("lbltitle"),    QStringLiteral("Label3"),
                               QStringLiteral("btn1"),        QStringLiteral("btn2"),
                               QStringLiteral("btnclose"),    QStringLiteral("chkreview")};
    for (const QString &name : names) {
        QWidget *control = Control(&window, name);
        QVERIFY2(view->rect().contains(control->geometry()), qPrintable(name));
        // A width under the size hint would clip the text.
        QVERIFY2(control->width() >= control->sizeHint().width(), qPrintable(name));
        for (const QString &other : names)
            if (other != name)
                QVERIFY2(!control->geometry().intersects(Control(&window, other)->geometry()),
                         qPrintable(name + QStringLiteral(" / ") + other));
    }
}

// Switching views must not resize the window. processEvents lets pending layout and resize events
// run before each size check.
void TestNewWordPractice::viewsKeepTheWindowSize() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    NewWordPracticeWindow window(fixture.context());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize size = window.size();
    const QRect screen = window.screen()->availableGeometry();
    QVERIFY(size.height() <= screen.height());
    // Into each drill and back, twice: the window stays as it was.
    for (int round = 0; round < 2; ++round) {
        for (const auto &[into, back] : {std::pair{"btn1", "btnback"}, {"btn2", "btnexit"}}) {
            QVERIFY(ClickControl(&window, QString::fromLatin1(into)));
            QApplication::processEvents();
            QCOMPARE(window.size(), size);
            QVERIFY(ClickControl(&window, QString::fromLatin1(back)));
            QApplication::processEvents();
            QCOMPARE(window.size(), size);
            QVERIFY(Control(&window, QStringLiteral("pnl_init"))->isVisible());
        }
    }
    // The minimum height hint of at most 600 lets the window fit an 800 x 600 screen.
    QVERIFY(window.minimumSizeHint().height() <= 600);
}

void TestNewWordPractice::unitInfoIsLegible() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    NewWordPracticeWindow window(fixture.context());
    window.titleLabel()->setText(QStringLiteral("七年级上册生词练习"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QColor background = window.palette().color(QPalette::Window);
    // Each label's rect is mapped into window coordinates, because grab takes its area in the
    // grabbed widget's coordinates. 4.5 is the WCAG AA ratio for normal text.
    for (const char *name : {"lblunitinfo", "lblfirsttop", "Label3"}) {
        QWidget *label = Control(&window, QString::fromLatin1(name));
        const QRect area(label->mapTo(&window, QPoint(0, 0)), label->size());
        QVERIFY2(bestContrast(&window, area, background) >= 4.5, name);
    }
}

// A try is counted only when the ticked option changes. Clicking the ticked one again, by its
// button or its label, adds no try and plays no sound.
void TestNewWordPractice::tickedOptionAgainIsNoNewAnswer() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    NewWordPracticeWindow window(fixture.context());
    window.show();
    QVERIFY(ClickControl(&window, QStringLiteral("btn1")));
    const NewWordPractice::ChoiceQuestion question = window.question();
    const int position = window.practice().current().position.toInt();
    const QString wrong = QString(QChar(u'a' + (question.right + 1) % 4));
    const QString otherWrong = QString(QChar(u'a' + (question.right + 2) % 4));
    const QString think = fixture.context().layout().feedbackSound(QStringLiteral("think.mp3"));
    QVERIFY(ClickControl(&window, QStringLiteral("rb") + wrong));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "TestTotal"), QStringLiteral("1"));
    QCOMPARE(fixture.sound.played.count(think), 1);
    // The same option again, by its button or its label: no new try, no new sound.
    QVERIFY(ClickControl(&window, QStringLiteral("rb") + wrong));
    QVERIFY(ClickControl(&window, QStringLiteral("lbl") + wrong));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "TestTotal"), QStringLiteral("1"));
    QCOMPARE(fixture.sound.played.count(think), 1);
    // Another wrong option is another try, and back to the first one a third.
    QVERIFY(ClickControl(&window, QStringLiteral("lbl") + otherWrong));
    QVERIFY(ClickControl(&window, QStringLiteral("rb") + wrong));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "TestTotal"), QStringLiteral("3"));
    QCOMPARE(fixture.sound.played.count(think), 3);
}

// The two meanings are too few for a Chinese choice, so the drill opens asking in English without
// a dialog. "big" is the only new word and is therefore the question.
void TestNewWordPractice::choiceOffersTheDirectionWithEnoughOptions() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    // Five different words, only two different meanings.
    QVERIFY(WriteTestWordFile(fixture.path(), 1,
                              {{QStringLiteral("big"), QStringLiteral("大的"), NewWord},
                               {QStringLiteral("large"), QStringLiteral("大的"), {}},
                               {QStringLiteral("small"), QStringLiteral("小的"), {}},
                               {QStringLiteral("little"), QStringLiteral("小的"), {}},
                               {QStringLiteral("tiny"), QStringLiteral("小的"), {}}}));
    NewWordPracticeWindow window(fixture.context());
    window.show();
    QVERIFY(ClickControl(&window, QStringLiteral("btn1")));
    // The drill runs, asking the English word for the meaning.
    QVERIFY(Control(&window, QStringLiteral("pnlchoice"))->isVisible());
    QVERIFY(fixture.dialogs.shown.isEmpty());
    QVERIFY(Control<QRadioButton>(&window, QStringLiteral("rbenglish"))->isChecked());
    QVERIFY(!Control(&window, QStringLiteral("rbchinese"))->isEnabled());
    QCOMPARE(window.question().question, QStringLiteral("大的"));
    QCOMPARE(window.question().options[window.question().right], QStringLiteral("big"));
    // "large" means "大的" too: it would be a second right option, so it is not offered.
    const auto &options = window.question().options;
    // The English pool has five words. Leaving out "large", which shares the meaning, leaves
    // exactly four options.
    QCOMPARE(std::count(options.begin(), options.end(), QStringLiteral("large")), 0);
    // The meaning direction cannot be chosen, not even through its label, which looks so:
    // its brightest pixel is well below that of the label that can be clicked.
    const auto brightest = [&window](const char *name) {
        const QImage image = Control(&window, QString::fromLatin1(name))->grab().toImage();
        int most = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                most = std::max(most, QColor(image.pixel(x, y)).lightness());
        return most;
    };
    QVERIFY2(
        brightest("Label8") + 60 < brightest("Label9"),
        qPrintable(
            QStringLiteral("%1 against %2").arg(brightest("Label8")).arg(brightest("Label9"))));
    // Neither ClickControl nor a raw mouse click on the dimmed label may change the direction.
    QVERIFY(!ClickControl(&window, QStringLiteral("Label8")));
    QTest::mouseClick(Control(&window, QStringLiteral("Label8")), Qt::LeftButton);
    QVERIFY(Control<QRadioButton>(&window, QStringLiteral("rbenglish"))->isChecked());
    QVERIFY(ClickControl(&window, QStringLiteral("lbl") + QChar(u'a' + window.question().right)));
    // "big" is record 1, so its success is counted at position 1.
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "TestRight"), QStringLiteral("1"));
}

// Words with U+2019 make the font choice measurable, because the CJK family draws that mark about
// an em wide and a Latin family much narrower.
void TestNewWordPractice::englishInALatinFamily() {
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC")))
        QSKIP("the CJK family of the interface is not installed");
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1,
                              {word(QStringLiteral("don’t")), word(QStringLiteral("can’t"), {}),
                               word(QStringLiteral("it’s"), {}), word(QStringLiteral("I’m"), {})}));
    // The interface's own family draws the apostrophe a full em wide.
    QVERIFY(apostropheWidth(QApplication::font()) > 0.8);
    NewWordPracticeWindow window(fixture.context());
    window.show();
    QVERIFY(ClickControl(&window, QStringLiteral("btn1")));
    // Asked in English: the question in a Latin family, the Chinese options not.
    QCOMPARE(window.question().question, QStringLiteral("don’t"));
    // The question is English and uses the Latin family, while the Chinese options keep the
    // interface family.
    QVERIFY(apostropheWidth(Control(&window, QStringLiteral("lbl_topic"))->font()) < 0.5);
    QVERIFY(apostropheWidth(Control(&window, QStringLiteral("lbla"))->font()) > 0.8);
    // Asked in Chinese: the English options in the Latin family.
    QVERIFY(ClickControl(&window, QStringLiteral("Label9")));
    QVERIFY(ClickControl(&window, QStringLiteral("btnback")));
    QVERIFY(ClickControl(&window, QStringLiteral("btn1")));
    for (const char *name : {"lbla", "lblb", "lblc", "lbld"})
        QVERIFY2(apostropheWidth(Control(&window, QString::fromLatin1(name))->font()) < 0.5, name);
    QVERIFY(apostropheWidth(Control(&window, QStringLiteral("lbl_topic"))->font()) > 0.8);
    QVERIFY(ClickControl(&window, QStringLiteral("btnback")));
    QVERIFY(ClickControl(&window, QStringLiteral("btn2")));
    // The spelling box holds English, so it uses the Latin family as well.
    QVERIFY(apostropheWidth(Control(&window, QStringLiteral("txtword"))->font()) < 0.5);
}

// Each row names a control by object name, the button that opens its view first (empty for the
// start view), and the expected effect. The effect is a view, an outcome, or the name of a radio
// button that must end up ticked.
void TestNewWordPractice::controlsAnswerClicks_data() {
    QTest::addColumn<QString>("view"); // the button that opens the view first, if any
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("effect");
    QTest::newRow("选择练习") << ""
                              << "btn1"
                              << "choice view";
    QTest::newRow("拼写练习") << ""
                              << "btn2"
                              << "spelling view";
    QTest::newRow("退出") << ""
                          << "btnclose"
                          << "closed";
    QTest::newRow("choice 返回") << "btn1"
                                 << "btnback"
                                 << "start view";
    QTest::newRow("听一下读音") << "btn1"
                                << "CnSpeedButton2"
                                << "question read";
    QTest::newRow("选择英文 label") << "btn1"
                                    << "Label9"
                                    << "rbenglish";
    QTest::newRow("选择英文") << "btn1"
                              << "rbenglish"
                              << "rbenglish";
    QTest::newRow("选择中文 label") << "btn1"
                                    << "Label8"
                                    << "rbchinese";
    QTest::newRow("spelling 返回") << "btn2"
                                   << "btnexit"
                                   << "start view";
    QTest::newRow("重新输入") << "btn2"
                              << "btnclear"
                              << "box emptied";
    QTest::newRow("判断") << "btn2"
                          << "btnjudge"
                          << "try counted";
    QTest::newRow("单词提示") << "btn2"
                              << "btnhint"
                              << "hint shown";
    QTest::newRow("朗读") << "btn2"
                          << "btn_wordsnd"
                          << "meaning read";
    QTest::newRow("朗读英文 label") << "btn2"
                                    << "Label2"
                                    << "rb_english";
    QTest::newRow("朗读中文 label") << "btn2"
                                    << "Label1"
                                    << "rb_chinese";
    QTest::newRow("Enter") << "btn2"
                           << "Key_Return"
                           << "try counted";
}

void TestNewWordPractice::controlsAnswerClicks() {
    QFETCH(QString, view);
    QFETCH(QString, control);
    QFETCH(QString, effect);
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    QWidget book;
    NewWordPracticeWindow window(fixture.context());
    window.setNewWordBook(&book);
    window.setOpenerMark(QStringLiteral("生词"));
    window.show();
    if (!view.isEmpty())
        QVERIFY(ClickControl(&window, view));
    auto *typed = Control<QLineEdit>(&window, QStringLiteral("txtword"));
    // The radio button is set so the click has to change it, and "zz" in the box makes judging a
    // wrong try.
    if (view == u"btn2") {
        // A radio other than the one the control ticks, and a wrong answer in the box.
        Control<QRadioButton>(&window, QStringLiteral("rb_english"))
            ->setChecked(effect != u"rb_english");
        typed->setText(QStringLiteral("zz"));
    }
    // The English direction is ticked first, so clicking Label8 has something to change.
    if (view == u"btn1" && effect == u"rbchinese")
        Control<QRadioButton>(&window, QStringLiteral("rbenglish"))->setChecked(true);
    // The sound count and current position are taken before the click so each effect can be
    // measured against them.
    const qsizetype played = fixture.sound.played.size();
    const int position = window.practice().current().position.toInt();
    if (control == u"Key_Return")
        QVERIFY(PressKey(&window, QStringLiteral("txtword"), Qt::Key_Return));
    else
        QVERIFY(ClickControl(&window, control));

    if (effect == u"choice view") {
        QVERIFY(Control(&window, QStringLiteral("pnlchoice"))->isVisible());
    } else if (effect == u"spelling view") {
        QVERIFY(Control(&window, QStringLiteral("pnlmain"))->isVisible());
    } else if (effect == u"closed") {
        QVERIFY(!window.isVisible());
        QVERIFY(book.isVisible());
    } else if (effect == u"start view") {
        QVERIFY(Control(&window, QStringLiteral("pnl_init"))->isVisible());
    } else if (effect == u"question read") {
        QCOMPARE(fixture.sound.played.size(), played + 1);
        // The reading of the question when it was shown, once more.
        QCOMPARE(fixture.sound.played.last(), fixture.sound.played.at(played - 1));
    } else if (effect == u"box emptied") {
        QVERIFY(typed->text().isEmpty());
    } else if (effect == u"try counted") {
        QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "TestTotal"), QStringLiteral("1"));
        QCOMPARE(fixture.sound.played.last(),
                 fixture.context().layout().feedbackSound(QStringLiteral("think.mp3")));
    } else if (effect == u"hint shown") {
        QCOMPARE(fixture.dialogs.last().title, QStringLiteral("提示！"));
        // The hint counts as a try, as in windowHintThenRight.
        QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "TestTotal"), QStringLiteral("1"));
    } else if (effect == u"meaning read") {
        QCOMPARE(fixture.sound.played.last(),
                 fixture.context().layout().soundFile(window.practice().current().chinese));
    } else {
        // Any other effect is a radio button's object name, and that button must now be ticked.
        QVERIFY2(Control<QRadioButton>(&window, effect)->isChecked(), qPrintable(effect));
    }
}

QTEST_MAIN(TestNewWordPractice)
#include "tst_newwordpractice.moc"
