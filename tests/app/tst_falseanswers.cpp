// Answers the learner did not give: a held key must answer once, and a wrong option that means
// the same as the answer must never be offered. Keys are sent to the window as the platform
// sends them, with time stamps and without the auto-repeat flag.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "app/HeldKeyFilter.h"
#include "app/MainWindow.h"
#include "app/ModuleArea.h"
#include "app/Program.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/FieldCodec.h"
#include "content/WordFile.h"
#include "context/ProgramContext.h"
#include "drills/LetterCompletionPanel.h"
#include "drills/ListeningChoiceDrill.h"
#include "drills/ListeningChoicePanel.h"
#include "drills/WordMemoryPanel.h"
#include "wordbook/NewWordPractice.h"
#include "wordbook/SpellingWindow.h"

#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

void clickTile(QWidget *window, int number) {
    auto *title = window->findChild<QWidget *>(QStringLiteral("lblbiaoti%1").arg(number));
    QVERIFY2(title && title->isVisible(), qPrintable(QStringLiteral("tile %1").arg(number)));
    QTest::mouseClick(title, Qt::LeftButton);
}

QString textOf(int key) {
    if (key == Qt::Key_Return)
        return QStringLiteral("\r");
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QString(QChar(key));
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(key - Qt::Key_A + 'a'));
    return {};
}

// One key event where the platform hands it over: to the window that has the focus.
void sendKey(QWidget *window, QEvent::Type type, int key, quint64 timestamp) {
    QKeyEvent event(type, key, Qt::NoModifier, textOf(key), false);
    event.setTimestamp(timestamp);
    QWidget *active = QApplication::activePopupWidget();
    if (!active)
        active = QApplication::activeModalWidget();
    if (!active)
        active = window;
    QVERIFY(active->windowHandle());
    QApplication::sendEvent(active->windowHandle(), &event);
}

// A key held down for `pairs` repeats, as X sends it: a press, release and press pairs of one
// time stamp each, none flagged as auto-repeat, then the last release.
quint64 holdKey(QWidget *window, int key, int pairs, quint64 start) {
    quint64 time = start;
    sendKey(window, QEvent::KeyPress, key, time);
    time += 500;
    for (int i = 0; i < pairs; ++i, time += 33) {
        sendKey(window, QEvent::KeyRelease, key, time);
        sendKey(window, QEvent::KeyPress, key, time);
    }
    sendKey(window, QEvent::KeyRelease, key, time + 20);
    return time + 1000;
}

// Volume 1, unit 1 with two words of one meaning ("hi" and "hello") and one word with two
// meanings ("can").
const QList<QPair<QString, QString>> SynonymUnit = {
    {QStringLiteral("hi"), QStringLiteral("你好")},
    {QStringLiteral("hello"), QStringLiteral("你好")},
    {QStringLiteral("can"), QStringLiteral("能")},
    {QStringLiteral("can"), QStringLiteral("罐头")},
    {QStringLiteral("apple"), QStringLiteral("苹果")},
    {QStringLiteral("cat"), QStringLiteral("猫")},
    {QStringLiteral("dog"), QStringLiteral("狗")},
    {QStringLiteral("egg"), QStringLiteral("鸡蛋")}};

bool writeSynonymWords(const QString &path, const QString &fav) {
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<words>\n");
    for (int i = 0; i < SynonymUnit.size(); ++i)
        xml += QStringLiteral("  <lesson101w%1 English=\"%2\" Chinese=\"%3\" TestTotal=\"0\" "
                              "TestRight=\"0\" Fav=\"%4\"/>\n")
                   .arg(i)
                   .arg(EncodeField(SynonymUnit[i].first), EncodeField(SynonymUnit[i].second), fav);
    xml += QStringLiteral("</words>\n");
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(xml.toUtf8()) > 0;
}

// The texts that would be right too for `prompt`: every meaning of a word spelt so, or every
// word of that meaning.
QSet<QString> rightFor(const QString &prompt) {
    QSet<QString> right;
    for (const auto &[english, chinese] : SynonymUnit) {
        if (english == prompt)
            right.insert(chinese);
        if (chinese == prompt)
            right.insert(english);
    }
    return right;
}

// The tries counted on the words of unit 1, and the words flagged new there.
qint64 triesIn(const QString &wordFile) {
    QList<WordRecord> records;
    ReadWordRecords(wordFile, records);
    qint64 tries = 0;
    for (const WordRecord &record : records)
        tries += record.belongsTo(QStringLiteral("lesson101")) ? record.testTotal : 0;
    return tries;
}

QList<WordRecord> unitRecords(const QString &wordFile) {
    QList<WordRecord> records;
    ReadWordRecords(wordFile, records);
    records.removeIf([](const WordRecord &r) { return !r.belongsTo(QStringLiteral("lesson101")); });
    return records;
}

} // namespace

class TestFalseAnswers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void heldKeysJudged_data();
    void heldKeysJudged();
    void heldEnterDoesNotCloseTheBoxItOpened();
    void heldArrowGoesOn();
    void heldEnterInWordMemoryAnswersOnce();
    void heldEnterInLetterCompletionCountsOnce();
    void heldWrongDigitInListeningCountsOnce();
    void heldEnterInSpellingJudgesOnce();

    void listeningOffersNoSynonym_data();
    void listeningOffersNoSynonym();
    void newWordChoiceOffersNoSynonym_data();
    void newWordChoiceOffersNoSynonym();

private:
    // With `synonyms`, unit 1 of volume 1 holds SynonymUnit.
    bool start(bool synonyms = false);
    MainWindow *main() const { return m_program->mainWindow(); }
    QString wordFile() const { return m_program->context().layout().wordFile(1); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<RecordingSound> m_sound;
    Random m_random{3};
    std::unique_ptr<Program> m_program;
};

void TestFalseAnswers::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_sound = std::make_unique<RecordingSound>();
}

void TestFalseAnswers::cleanup() {
    m_program.reset();
}

bool TestFalseAnswers::start(bool synonyms) {
    if (!WriteSampleContent(m_dir->path()))
        return false;
    if (synonyms && !writeSynonymWords(m_dir->filePath(QStringLiteral("Data/RJ/xml/hanzi1.xml")),
                                       QStringLiteral("0")))
        return false;
    m_program = Program::start(m_dir->path(), *m_dialogs, m_random, *m_sound);
    if (!m_program)
        return false;
    m_program->show();
    m_program->context().openSoundDevices();
    main()->activateWindow();
    return QTest::qWaitForWindowActive(main());
}

void TestFalseAnswers::heldKeysJudged_data() {
    QTest::addColumn<QList<int>>("events"); // pairs: +stamp press, -stamp release, 0 repeat flag
    QTest::addColumn<QList<bool>>("held");
    // A press and its release.
    QTest::newRow("tap") << QList<int>{100, -150} << QList<bool>{false, false};
    QTest::newRow("two taps") << QList<int>{100, -150, 300, -350}
                              << QList<bool>{false, false, false, false};
    // X's pairs of one stamp: one press and one release get through.
    QTest::newRow("held, unflagged") << QList<int>{100, -600, 600, -633, 633, -700}
                                     << QList<bool>{false, false, true, true, true, true};
    // Flagged by Qt: presses flagged, releases too (0 before a stamp flags it).
    QTest::newRow("held, flagged")
        << QList<int>{100, 0, -600, 0, 600, -700} << QList<bool>{false, false, true, true};
    // A press right after a release, at another time, is the learner's.
    QTest::newRow("quick second tap")
        << QList<int>{100, -150, 151, -200} << QList<bool>{false, false, false, false};
    // Events the program makes itself carry no stamp: never taken for a hold.
    QTest::newRow("no stamps") << QList<int>{1, -1, 1, -1}
                               << QList<bool>{false, false, false, false};
}

void TestFalseAnswers::heldKeysJudged() {
    QFETCH(QList<int>, events);
    QFETCH(QList<bool>, held);
    HeldKeys keys;
    QList<bool> judged;
    bool flagNext = false;
    for (const int event : events) {
        if (event == 0) {
            flagNext = true;
            continue;
        }
        // 1 and -1 stand for a stamp of 0.
        const quint64 stamp = qAbs(event) == 1 ? 0 : quint64(qAbs(event));
        judged.append(keys.partOfHold(event > 0 ? QEvent::KeyPress : QEvent::KeyRelease,
                                      Qt::Key_Return, stamp, std::exchange(flagNext, false)));
        // Another key held meanwhile changes nothing for this one.
        keys.partOfHold(QEvent::KeyPress, Qt::Key_A, stamp, false);
    }
    QCOMPARE(judged, held);
}

void TestFalseAnswers::heldEnterDoesNotCloseTheBoxItOpened() {
    QVERIFY(start());
    // A field whose Enter opens a box with a default button, as a drill's last answer does.
    QWidget window;
    auto *field = new QLineEdit(&window);
    QDialog box(&window);
    auto *ok = new QPushButton(QStringLiteral("确定"), &box);
    ok->setDefault(true);
    (new QVBoxLayout(&box))->addWidget(ok);
    connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    int boxesOpened = 0;
    connect(field, &QLineEdit::returnPressed, &box, [&box, &boxesOpened] {
        ++boxesOpened;
        box.open();
    });
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();

    sendKey(&window, QEvent::KeyPress, Qt::Key_Return, 1000);
    QCOMPARE(boxesOpened, 1);
    QVERIFY(QTest::qWaitForWindowActive(&box));
    // Still held: the pairs go to the box, and leave it open.
    quint64 time = 1500;
    for (int i = 0; i < 10; ++i, time += 33) {
        sendKey(&box, QEvent::KeyRelease, Qt::Key_Return, time);
        sendKey(&box, QEvent::KeyPress, Qt::Key_Return, time);
    }
    sendKey(&box, QEvent::KeyRelease, Qt::Key_Return, time + 10);
    QVERIFY(box.isVisible());
    QCOMPARE(boxesOpened, 1);
    // A new press of Enter is the learner's answer to the box.
    sendKey(&box, QEvent::KeyPress, Qt::Key_Return, 5000);
    sendKey(&box, QEvent::KeyRelease, Qt::Key_Return, 5080);
    QVERIFY(!box.isVisible());
    // Letters held in a text field type on.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    field->clear();
    holdKey(&window, Qt::Key_A, 3, 9000);
    QCOMPARE(field->text(), QStringLiteral("aaaa"));
}

void TestFalseAnswers::heldArrowGoesOn() {
    QVERIFY(start());
    // Holding an arrow goes on through a list, as it always did.
    QListWidget list;
    for (int i = 0; i < 10; ++i)
        list.addItem(QString::number(i));
    list.setCurrentRow(0);
    list.show();
    list.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    list.setFocus();
    holdKey(&list, Qt::Key_Down, 3, 1000);
    QCOMPARE(list.currentRow(), 4);
}

void TestFalseAnswers::heldEnterInWordMemoryAnswersOnce() {
    QVERIFY(start());
    QTest::mouseClick(main()->moduleButton(QStringLiteral("dclx")), Qt::LeftButton);
    clickTile(main(), 3);
    auto *memory =
        qobject_cast<WordMemoryPanel *>(main()->moduleArea()->panel(QStringLiteral("pnl_dcjy")));
    QVERIFY(memory && memory->drill());
    const int words = memory->drill()->remaining();
    m_dialogs->shown.clear();
    // Held for long enough to run through the unit twice.
    holdKey(main(), Qt::Key_Return, 2 * words, 1000);
    QCOMPARE(memory->drill()->remaining(), words - 1);
    QVERIFY(m_dialogs->shown.isEmpty()); // no end box
    // Pressed again, Enter answers again.
    sendKey(main(), QEvent::KeyPress, Qt::Key_Return, 90000);
    sendKey(main(), QEvent::KeyRelease, Qt::Key_Return, 90080);
    QCOMPARE(memory->drill()->remaining(), words - 2);
}

void TestFalseAnswers::heldEnterInLetterCompletionCountsOnce() {
    QVERIFY(start());
    QTest::mouseClick(main()->moduleButton(QStringLiteral("dclx")), Qt::LeftButton);
    clickTile(main(), 5);
    auto *panel = qobject_cast<LetterCompletionPanel *>(
        main()->moduleArea()->panel(QStringLiteral("pnl_bqdc")));
    QVERIFY(panel && panel->drill());
    // Nothing typed: held Enter judges the word once.
    holdKey(main(), Qt::Key_Return, 30, 1000);
    QCOMPARE(triesIn(wordFile()), 1);
}

void TestFalseAnswers::heldWrongDigitInListeningCountsOnce() {
    QVERIFY(start());
    QTest::mouseClick(main()->moduleButton(QStringLiteral("dclx")), Qt::LeftButton);
    clickTile(main(), 4);
    auto *listening = qobject_cast<ListeningChoicePanel *>(
        main()->moduleArea()->panel(QStringLiteral("pnl_tylx")));
    QVERIFY(listening && listening->drill());
    const int wrong = (listening->drill()->question().answerIndex + 1) % 4;
    holdKey(main(), Qt::Key_1 + wrong, 30, 1000);
    QCOMPARE(triesIn(wordFile()), 1);
}

void TestFalseAnswers::heldEnterInSpellingJudgesOnce() {
    QVERIFY(start());
    QTest::mouseClick(main()->moduleButton(QStringLiteral("dclx")), Qt::LeftButton);
    clickTile(main(), 6);
    QVERIFY(main()->moduleSpellingWindow());
    auto *typed = main()->moduleSpellingWindow()->findChild<QLineEdit *>(QStringLiteral("txtword"));
    QVERIFY(typed);
    typed->setFocus();
    QTest::keyClicks(typed, QStringLiteral("zzz"));
    // Held, Enter would judge the wrong word again and again, and after three flag it as new.
    holdKey(main(), Qt::Key_Return, 30, 1000);
    QCOMPARE(triesIn(wordFile()), 1);
    for (const WordRecord &record : unitRecords(wordFile()))
        QVERIFY(!record.isNewWord());
}

void TestFalseAnswers::listeningOffersNoSynonym_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("听英文选中文") << QStringLiteral("rb_english");
    QTest::newRow("听中文选英文") << QStringLiteral("rb_chinese");
}

void TestFalseAnswers::listeningOffersNoSynonym() {
    QFETCH(QString, mode);
    QVERIFY(start(true));
    QTest::mouseClick(main()->moduleButton(QStringLiteral("dclx")), Qt::LeftButton);
    clickTile(main(), 4);
    auto *panel = qobject_cast<ListeningChoicePanel *>(
        main()->moduleArea()->panel(QStringLiteral("pnl_tylx")));
    QVERIFY(panel && panel->drill());
    auto *radio = panel->findChild<QRadioButton *>(mode);
    QVERIFY(radio);
    QTest::mouseClick(radio, Qt::LeftButton);
    QVERIFY(radio->isChecked());
    // Every question to the end, answered right at once by a click on the right option.
    for (int asked = 0; asked < 40 && !panel->drill()->finished(); ++asked) {
        const ListeningChoiceDrill::Question &question = panel->drill()->question();
        const QSet<QString> right = rightFor(question.prompt);
        int offeredRight = 0;
        for (const QString &option : question.options)
            offeredRight += right.contains(option) ? 1 : 0;
        QVERIFY2(
            offeredRight == 1,
            qPrintable(question.prompt + QStringLiteral(": ") +
                       QStringList(question.options.begin(), question.options.end()).join(u',')));
        auto *button =
            panel->findChild<QPushButton *>(QStringLiteral("btn%1").arg(question.answerIndex + 1));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        panel->nextQuestionTimeout();
    }
    QVERIFY(panel->drill()->finished());
    // No word got a wrong try or a new-word flag.
    for (const WordRecord &record : unitRecords(wordFile())) {
        QCOMPARE(record.testTotal, record.testRight);
        QVERIFY(!record.isNewWord());
    }
}

void TestFalseAnswers::newWordChoiceOffersNoSynonym_data() {
    QTest::addColumn<NewWordPractice::Direction>("direction");
    QTest::newRow("选择中文") << NewWordPractice::Direction::ChooseChinese;
    QTest::newRow("选择英文") << NewWordPractice::Direction::ChooseEnglish;
}

void TestFalseAnswers::newWordChoiceOffersNoSynonym() {
    QFETCH(NewWordPractice::Direction, direction);
    const QString file = m_dir->filePath(QStringLiteral("hanzi1.xml"));
    QVERIFY(writeSynonymWords(file, QStringLiteral("1")));
    for (int seed = 0; seed < 20; ++seed) {
        Random random(seed);
        NewWordPractice practice(random);
        QVERIFY(practice.load(file));
        do {
            const std::optional<NewWordPractice::ChoiceQuestion> question =
                practice.choiceQuestion(direction);
            QVERIFY(question);
            const QSet<QString> right = rightFor(question->question);
            for (int p = 0; p < 4; ++p)
                QVERIFY2(right.contains(question->options[p]) == (p == question->right),
                         qPrintable(question->question + QStringLiteral(" offered ") +
                                    question->options[p]));
        } while (practice.next());
    }
}

QTEST_MAIN(TestFalseAnswers)
#include "tst_falseanswers.moc"
