// New-word practice: the practice set, the choice drill's questions, the spelling rules with
// removal from the book at the first try, hints, restarts and closing back to the opener.
#include "WordbookFixture.h"
#include "context/OffscreenShift.h"
#include "wordbook/NewWordPractice.h"
#include "wordbook/NewWordPracticeWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>

namespace {

using Attributes = QMap<QString, QString>;
using Rule = NewWordPractice::Rule;
using Result = NewWordPractice::Judgement::Result;

const Attributes NewWord = {{QStringLiteral("Fav"), QStringLiteral("1")}};

TestRecord word(const QString &english, const Attributes &attributes = NewWord) {
    return {english, english + QStringLiteral("的意思"), attributes};
}

// Three new words among six records; positions 1 to 6.
QList<TestRecord> volumeRecords() {
    return {word(QStringLiteral("apple")),
            word(QStringLiteral("banana"), {}),
            word(QStringLiteral("Mr.")),
            word(QStringLiteral("cherry"), {{QStringLiteral("Fav"), QStringLiteral("0")}}),
            word(QStringLiteral("grape"), {{QStringLiteral("Fav"), QStringLiteral("10")}}),
            word(QStringLiteral("lemon"), {})};
}

int positionOf(const NewWordPractice &practice) {
    return practice.current().position.toInt();
}

} // namespace

Q_DECLARE_METATYPE(NewWordPractice::Rule)
Q_DECLARE_METATYPE(NewWordPractice::Judgement::Result)

class TestNewWordPractice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void practiceSetAndPools();
    void missingFileGivesAnEmptySet();
    void choiceOptionsAreFourDifferentTexts();
    void rightOptionTakesEveryPosition();
    void tooFewTextsForAChoice();
    void spellingRules_data();
    void spellingRules();
    void firstTryRemovesTheWord();
    void wrongFirstKeepsTheWord();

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
};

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
    QCOMPARE(english, (QSet<QString>{QStringLiteral("apple"), QStringLiteral("Mr."), QStringLiteral("grape")}));
    QCOMPARE(practice.englishPool(),
             (QStringList{QStringLiteral("apple"), QStringLiteral("banana"), QStringLiteral("Mr."), QStringLiteral("cherry"), QStringLiteral("grape"), QStringLiteral("lemon")}));
    QCOMPARE(practice.chinesePool().size(), 6);
    // Shuffled on every load: over a few loads the first word changes.
    QSet<QString> firsts;
    for (int i = 0; i < 20; ++i) {
        practice.load(fixture.wordFile(1));
        firsts.insert(practice.practiceSet().first().english);
    }
    QCOMPARE(firsts.size(), 3);
}

void TestNewWordPractice::missingFileGivesAnEmptySet() {
    Random random(1);
    NewWordPractice practice(random);
    QVERIFY(!practice.load(QStringLiteral("/nonexistent/hanzi1.xml")));
    QVERIFY(practice.isEmpty());
    QVERIFY(!practice.choiceQuestion(NewWordPractice::Direction::ChooseChinese));
    QCOMPARE(practice.judge(QStringLiteral("x"), Rule::Button).result, Result::NotJudged);
}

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
                const QSet<QString> different(question->options.cbegin(),
                                              question->options.cend());
                QCOMPARE(different.size(), 4);
            }
        } while (practice.next());
    }
}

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

void TestNewWordPractice::tooFewTextsForAChoice() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    // Four records but only three different meanings.
    QVERIFY(WriteTestWordFile(
        fixture.path(), 1,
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

void TestNewWordPractice::spellingRules_data() {
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<NewWordPractice::Rule>("rule");
    QTest::addColumn<NewWordPractice::Judgement::Result>("result");
    QTest::addColumn<QString>("notice");
    QTest::newRow("mr. as typed") << "Mr." << "mr." << Rule::KeyUp << Result::Right
                                  << "单词[ Mr. ]已从生词本删除。";
    QTest::newRow("MR. as typed") << "Mr." << "MR." << Rule::KeyUp << Result::Right
                                  << "单词[ Mr. ]已从生词本删除。";
    QTest::newRow("mr and Enter") << "Mr." << "mr" << Rule::Enter << Result::Right
                                  << "[ Mr. ]已从生词本删除。";
    QTest::newRow("mr unfinished") << "Mr." << "mr" << Rule::KeyUp << Result::NotJudged << "";
    QTest::newRow("button needs the exact word") << "Mr." << "mr" << Rule::Button
                                                  << Result::Wrong << "";
    QTest::newRow("button, exact") << "Mr." << " Mr. " << Rule::Button << Result::Right
                                   << "[ Mr. ]已从生词本删除。";
    QTest::newRow("Enter, wrong") << "apple" << "aple" << Rule::Enter << Result::Wrong << "";
    QTest::newRow("Enter, marks dropped") << "apple" << "Apple！" << Rule::Enter << Result::Right
                                          << "[ apple ]已从生词本删除。";
}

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
    QCOMPARE(judgement.pause, result == Result::Right && rule != Rule::Enter);
}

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
    explicit SpellingRun(WordbookContext &fixture)
        : window(fixture.context()) {
        window.setVolume(1);
        window.setOpenerMark(QStringLiteral("生词"));
        window.show();
        window.startSpelling();
        typed = window.findChild<QLineEdit *>(QStringLiteral("txtword"));
    }
    void type(const QString &text) {
        typed->setFocus();
        QTest::keyClicks(typed, text);
    }
    void enter() { QTest::keyClick(typed, Qt::Key_Return); }

    Tfrm_shengci_Practice window;
    QLineEdit *typed = nullptr;
};

} // namespace

void TestNewWordPractice::windowFirstTryRemoval() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    SpellingRun run(fixture);
    const NewWordPractice::Word first = run.window.practice().current();
    QCOMPARE(run.window.findChild<QLabel *>(QStringLiteral("lblchinese"))->text(),
             QStringLiteral("  ") + first.chinese);
    QCOMPARE(run.window.findChild<QLabel *>(QStringLiteral("lblstate"))->text(),
             QStringLiteral("第1词，共3词"));
    // The Chinese meaning is read when the word shows.
    QCOMPARE(fixture.sound.played.last(), fixture.context().layout().soundFile(first.chinese));
    run.type(first.english);
    QVERIFY(run.window.pausing());
    QCOMPARE(fixture.sound.played.last(),
             fixture.context().layout().feedbackSound(QStringLiteral("good.mp3")));
    const int position = first.position.toInt();
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "Fav"), QString());
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "TestTotal"), QStringLiteral("1"));
    auto *notice = run.window.findChild<QLabel *>(QStringLiteral("lblxiaoshi"));
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("单词[ ") + first.english +
                                 QStringLiteral(" ]已从生词本删除。"));
    // Keys during the pause do nothing; then the next word.
    QCOMPARE(run.window.practice().index(), 0);
    run.window.pauseTimerFired();
    QCOMPARE(run.window.practice().index(), 1);
    QVERIFY(run.typed->text().isEmpty());
    QVERIFY(notice->isVisible()); // 4.5 s before it goes
}

void TestNewWordPractice::windowWrongThenRight() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    SpellingRun run(fixture);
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
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "Fav"), QString::fromLatin1(first.english == u"grape" ? "10" : "1"));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "TestTotal"), QStringLiteral("2"));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), position, "TestRight"), QStringLiteral("1"));
    QVERIFY(!run.window.findChild<QLabel *>(QStringLiteral("lblxiaoshi"))->isVisible());
}

void TestNewWordPractice::windowHintThenRight() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    SpellingRun run(fixture);
    const NewWordPractice::Word first = run.window.practice().current();
    run.window.hint();
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("提示！"));
    QVERIFY(fixture.dialogs.last().text.startsWith(QStringLiteral("要拼写的单词为：【") +
                                                    first.english + QStringLiteral("】")));
    run.type(first.english);
    run.window.judgeButton(); // ignored during the pause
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
    const QByteArray before = [&] {
        QFile file(fixture.wordFile(1));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    run.enter();
    QVERIFY(run.window.findChild<QLabel *>(QStringLiteral("lblinfo"))->isVisible());
    QFile file(fixture.wordFile(1));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before); // nothing counted
}

void TestNewWordPractice::windowRestartAfterTheLastWord() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    SpellingRun run(fixture);
    // The first word is removed, the second missed once, the third removed.
    QString kept;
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
    fixture.dialogs.questionAnswers.enqueue(false);
    run.type(kept);
    run.window.pauseTimerFired();
    QVERIFY(run.window.findChild<QWidget *>(QStringLiteral("pnl_init"))->isVisible());
}

void TestNewWordPractice::windowChoiceDrill() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, volumeRecords()));
    Tfrm_shengci_Practice window(fixture.context());
    window.setVolume(1);
    window.show();
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblunitinfo"))->text(),
             QStringLiteral("本册共有生词3个。"));
    window.startChoice();
    QStringList order;
    for (int i = 0; i < 3; ++i) {
        const NewWordPractice::ChoiceQuestion question = window.question();
        order.append(question.question);
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblchoicestate"))->text(),
                 QStringLiteral("　第%1词，共3词").arg(i + 1));
        const QString label = QStringLiteral("lbl") + QChar(u'a' + question.right);
        QCOMPARE(window.findChild<QLabel *>(label)->text(),
                 QStringLiteral("　") + question.options[question.right]);
        // A wrong pick counts a try and the question stays.
        window.chooseOption((question.right + 1) % 4);
        QCOMPARE(window.practice().index(), i);
        if (i == 2)
            fixture.dialogs.questionAnswers.enqueue(true);
        window.chooseOption(question.right);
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
        QVERIFY(StoredAttribute(fixture.wordFile(1), w.position.toInt(), "Fav")->contains(u'1'));
    }
}

void TestNewWordPractice::windowChoiceWithTooFewWords() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1,
                              {word(QStringLiteral("a")), word(QStringLiteral("b"), {}),
                               word(QStringLiteral("c"), {})}));
    Tfrm_shengci_Practice window(fixture.context());
    window.show();
    window.startChoice();
    QCOMPARE(fixture.dialogs.last().kind, RecordingDialogs::Kind::Information);
    QCOMPARE(fixture.dialogs.last().text, TooFewWordsText());
    QVERIFY(window.findChild<QWidget *>(QStringLiteral("pnl_init"))->isVisible());
}

void TestNewWordPractice::windowEmptyBook() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, {word(QStringLiteral("a"), {})}));
    Tfrm_shengci_Practice window(fixture.context());
    window.show();
    window.startChoice();
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lbl_topic"))->text(),
             QStringLiteral("没有可以练习的生词噢~~"));
    QVERIFY(!window.findChild<QWidget *>(QStringLiteral("pnl_choice"))->isVisible());
    window.startSpelling();
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblstate"))->text(),
             QStringLiteral("本册目前还没有可以练习的生词噢！ "));
    window.hint();
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("生词提示！"));
    QCOMPARE(fixture.dialogs.last().text, QStringLiteral("没有生词提示！"));
}

void TestNewWordPractice::singleVolumeModeReadsItsVolume() {
    WordbookContext fixture(7, QStringLiteral("14"));
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 2, {word(QStringLiteral("two"))}));
    QVERIFY(WriteTestWordFile(fixture.path(), 4, {word(QStringLiteral("four"))}));
    Tfrm_shengci_Practice window(fixture.context());
    window.setVolume(4);
    QCOMPARE(window.wordFile(), fixture.wordFile(2));
    window.show();
    QCOMPARE(window.practice().current().english, QStringLiteral("two"));
}

void TestNewWordPractice::closeGivesBackTheOpener() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QWidget *main = fixture.main();
    main->setGeometry(100, 80, 600, 400);
    main->show();
    const QPoint at = main->pos();
    QWidget book;
    Tfrm_shengci_Practice window(fixture.context());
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

QTEST_MAIN(TestNewWordPractice)
#include "tst_newwordpractice.moc"
