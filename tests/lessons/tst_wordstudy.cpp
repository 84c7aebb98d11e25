// The word study window on a small content folder: the show step, the card with its picture
// and examples, browsing, the new-word book, the list view and the refusals while recording.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "WordFixture.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/WordFile.h"
#include "context/ProgramContext.h"
#include "lessons/WordStudySession.h"
#include "lessons/WordStudyWindow.h"
#include "sound/RecordingPanel.h"
#include "sound/SoundPlayback.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Builds the object names of list-view widgets by joining the prefix, the row index and the item
// number with no separator. For example, ("lbl_listword", 3, 1) gives "lbl_listword31", and (…,
// 499, 1) gives "lbl_listword4991".
QString listName(const char *prefix, int v, int item) {
    return QString::fromLatin1(prefix) + QString::number(v) + QString::number(item);
}

// Title expected on the notices from browsing: the first-word and last-word refusals and the
// new-word success message.
const QString Browse = QStringLiteral("单词浏览说明！");
// Fixed ending the tests expect after each new-word success text. It begins with two carriage
// returns, so the appended advice sits apart from the first sentence.
const QString NewWordTail =
    QStringLiteral("\r\r可通过生词练习进行专项训练，以达到巩固本词的目的！");

// Unit 1 of volume 1: six words that differ in what the card shows.
QList<FixtureUnit> studyUnits() {
    // Index 0 of the unit: five examples, and init gives it an 800 x 300 picture, wider than its
    // box.
    FixtureWord wide{QStringLiteral("apple"),
                     QStringLiteral("苹果"),
                     QStringLiteral("/ˈæpl/"),
                     QStringLiteral("(n.名词)"),
                     FixtureExamples(QStringLiteral("apple"), 5),
                     {}};
    // Index 1: a single example and a 150 x 900 picture, taller than it is wide.
    FixtureWord tall{QStringLiteral("tower"),
                     QStringLiteral("塔"),
                     QStringLiteral("/ˈtaʊə/"),
                     QStringLiteral("(n.名词)"),
                     FixtureExamples(QStringLiteral("tower"), 1),
                     {}};
    // Index 2: no examples and no picture written, so the card hides the example heading and shows
    // an empty picture label.
    FixtureWord bare{QStringLiteral("and"),
                     QStringLiteral("和"),
                     QStringLiteral("/ænd/"),
                     QStringLiteral("(conj.连词)"),
                     {},
                     {}};
    // Index 3: three examples. The list test reads its rows 30 to 32 and expects no row 33.
    FixtureWord three{QStringLiteral("book"),
                      QStringLiteral("书"),
                      QStringLiteral("/bʊk/"),
                      QStringLiteral("(n.名词)"),
                      FixtureExamples(QStringLiteral("book"), 3),
                      {}};
    // The card expects this sentence's button hidden, and the list expects no "btn_listjuzi31" at
    // all.
    three.examples[1].soundName = QStringLiteral("bk"); // too short to name a recording
    // Index 4: an empty info text and no examples. The show test checks that session.info(4) stays
    // empty.
    FixtureWord five{
        QStringLiteral("cat"), QStringLiteral("猫"), QStringLiteral("/kæt/"), QString(), {}, {}};
    // Index 5: no info text but two examples, so info and examples vary independently.
    FixtureWord six{QStringLiteral("dog"),
                    QStringLiteral("狗"),
                    QStringLiteral("/dɒɡ/"),
                    QString(),
                    FixtureExamples(QStringLiteral("dog"), 2),
                    {}};
    // The only word of lesson102, used when a test switches to unit 2 of volume 1.
    FixtureWord other{QStringLiteral("river"),
                      QStringLiteral("河"),
                      QStringLiteral("/ˈrɪvə/"),
                      QStringLiteral("(n.名词)"),
                      FixtureExamples(QStringLiteral("river"), 2),
                      {}};
    // The order of the six words fixes the indices 0 to 5 that every test passes to next(), word()
    // and the list widget names.
    return {{QStringLiteral("lesson101"), {wide, tall, bare, three, five, six}},
            {QStringLiteral("lesson102"), {other}}};
}

} // namespace

// Qt Test runs each private slot as a test function, calling init before it and cleanup after it
// on the same object. Members therefore persist between tests and are reset by hand.
class TestWordStudy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void showStepShowsTheFirstCard();
    void pictureSizing_data();
    void pictureSizing();
    void exampleBlock_data();
    void exampleBlock();
    void sizeSteps();
    void previousAndNextAtTheEnds();
    void autoBrowsingStopsAtTheLastWordOnce();
    void closeStopsBrowsingButKeepsTheTick();
    void addToNewWordBook();
    void addToNewWordBookFailureIsShown();
    void listViewRowsAndProgress();
    void listViewNewWordAndSounds();
    void listViewOfAnEmptyUnit();
    void backToTheCards();
    void recordingRefusesToPlay_data();
    void recordingRefusesToPlay();
    void sentenceButtonPlaysItsRecording();
    void secondUnitShowsItsOwnExamples();
    void practiceButtons();
    void wheelScrollsOneLine();
    void tabReachesTheButtons();
    void controlsHaveAccessibleNames();
    void tabGoesOnFromTheBottomBar();
    void cardAtScreenSizes_data();
    void cardAtScreenSizes();
    void recordingLearntAfterTheFirstFrame_data();
    void recordingLearntAfterTheFirstFrame();
    void resizedWhileHiddenWithItsParent();
    void listOfAHugeUnitIsCapped();

private:
    // Shows a fresh window at the fixed size 1100 x 640 and returns it, or returns null when the
    // audio engine or the window exposure fails, so callers wrap it in QVERIFY.
    WordStudyWindow *open(bool recording = false);
    // Looks up a descendant of the current window by object name. A missing widget gives null,
    // which is why several tests QVERIFY the pointer before using it.
    template<typename T> T *child(const QString &name) const {
        return m_window->findChild<T *>(name);
    }
    // Expected path of the sound for a text, taken from the context's layout so comparisons with
    // the recorded playback list do not hard-code file names.
    QString soundOf(const QString &text) const { return m_context->layout().soundFile(text); }

    // A new temporary content folder per test, replaced in init and removed when the pointer is
    // reset or replaced.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Collects the dialogs the code under test asks for, instead of showing them. Tests read shown
    // and last().
    RecordingDialogs m_dialogs;
    // Records every played sound path in played, and counts recording probes in recordingProbed.
    RecordingSound m_sound;
    // Fixed seed, so any random choice the context makes repeats from run to run.
    Random m_random{3};
    // Built in init from the members above, passed by reference, so those members must outlive it.
    std::unique_ptr<ProgramContext> m_context;
    // Owned by the test and deleted in cleanup. It stays null when a test builds its windows some
    // other way.
    WordStudyWindow *m_window = nullptr;
};

// Writes the sample content, then volume 1 with the two fixture units, then pictures for apple and
// tower only. The context is built from the loaded settings, and unit 1 of volume 1 is chosen
// before any window exists.
void TestWordStudy::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(WriteSampleContent(m_dir->path()));
    QVERIFY(WriteFixtureWordFile(m_dir->path(), 1, studyUnits()));
    QVERIFY(WriteFixturePicture(m_dir->path(), QStringLiteral("apple"), QSize(800, 300)));
    QVERIFY(WriteFixturePicture(m_dir->path(), QStringLiteral("tower"), QSize(150, 900)));
    // Dialog and sound records live on the test object, so they are cleared here or one test's
    // entries would leak into the next.
    m_dialogs = RecordingDialogs();
    m_sound.played.clear();
    SettingsLoad load = LoadSettings(ContentPaths(m_dir->path()));
    QVERIFY(load.ok);
    m_context = std::make_unique<ProgramContext>(m_dir->path(), load.settings, m_dialogs, m_random,
                                                 m_sound);
    // Loads unit 1 of volume 1 into m_context->unit. The check after it confirms all six fixture
    // words were read.
    ChooseUnit(*m_context, 1, 1);
    QCOMPARE(m_context->unit.words.english.size(), 6);
}

// The window is built on the context, so it is deleted before the context is reset.
void TestWordStudy::cleanup() {
    delete m_window;
    m_window = nullptr;
    m_context.reset();
}

WordStudyWindow *TestWordStudy::open(bool recording) {
    // Recording needs both playback and recording sides of the shared engine. Each is opened only
    // if not already open, and a failed open makes the test fail through the null return.
    if (recording) {
        AudioEngine &engine = m_context->playback().engine();
        if (!engine.isOpen() && !engine.open())
            return nullptr;
        if (!engine.isRecordingOpen() && !engine.openRecording())
            return nullptr;
    }
    // Set before the window is constructed, so the card is built knowing whether the recording
    // panel takes part.
    m_context->setRecordingAvailable(recording);
    m_window = new WordStudyWindow(*m_context);
    m_window->resize(1100, 640);
    m_window->show();
    // Waiting for exposure lets the show-time work (first card, pronunciation, layout) finish
    // before any geometry or sound is checked.
    if (!QTest::qWaitForWindowExposed(m_window))
        return nullptr;
    return m_window;
}

void TestWordStudy::showStepShowsTheFirstCard() {
    QVERIFY(open());
    // The card pads the word with a full-width space on each side, while the tooltip carries the
    // bare word.
    QCOMPARE(child<QLabel>(QStringLiteral("lblword"))->text(), QStringLiteral("　apple　"));
    QCOMPARE(child<QLabel>(QStringLiteral("lblword"))->toolTip(), QStringLiteral("apple"));
    QCOMPARE(child<QLabel>(QStringLiteral("lblyinbiao"))->text(), QStringLiteral("/ˈæpl/"));
    QCOMPARE(child<QLabel>(QStringLiteral("lblchinese"))->text(), QStringLiteral("苹果"));
    // The info label prefixes the info text with a single ordinary space.
    QCOMPARE(child<QLabel>(QStringLiteral("lblmean"))->text(), QStringLiteral(" (n.名词)"));
    // The count label numbers words from 1: the first of six words.
    QCOMPARE(child<QLabel>(QStringLiteral("lblword_state"))->text(),
             QStringLiteral("第1词，共6词。"));
    // The word is pronounced as its card shows, on the shared channel.
    QCOMPARE(m_sound.played, QStringList{soundOf(QStringLiteral("apple"))});
    // The card panel is up and the list panel down after the show step.
    QVERIFY(child<QWidget>(QStringLiteral("pnlword_xiangjie"))->isVisible());
    QVERIFY(!child<QWidget>(QStringLiteral("pnl_wordlistinfo"))->isVisible());
    // Without recording the whole panel is hidden.
    QVERIFY(!m_window->recordingPanel()->isVisible());
    // Info texts follow the words, also where a word has none.
    WordStudySession &session = m_window->session();
    // Index 4 is "cat", which has an empty info text. Index 3 is "book", with its noun marker.
    QCOMPARE(session.info(4), QString());
    QCOMPARE(session.info(3), QStringLiteral("(n.名词)"));
    QVERIFY(m_dialogs.shown.isEmpty());
}

// Columns: the word index, the expected picture-label width, and whether a pixmap is expected. The
// missing picture leaves a 2-pixel-wide label.
void TestWordStudy::pictureSizing_data() {
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shrunk");
    QTest::newRow("wide picture") << 0 << 320 << true;
    QTest::newRow("tall picture") << 1 << 150 << true;
    QTest::newRow("missing picture") << 2 << 2 << false;
}

// Each row advances from the first word with next() as many times as its index, then inspects the
// picture label.
void TestWordStudy::pictureSizing() {
    QFETCH(int, word);
    QFETCH(int, width);
    QFETCH(bool, shrunk);
    QVERIFY(open());
    for (int i = 0; i < word; ++i)
        m_window->session().next();
    auto *picture = child<QLabel>(QStringLiteral("imgself"));
    QCOMPARE(picture->width(), width);
    QCOMPARE(picture->x(), 0);
    // Device-independent size keeps the comparison in logical pixels whatever the screen's pixel
    // ratio.
    const QSize shown = picture->pixmap().deviceIndependentSize().toSize();
    if (!shrunk) {
        QVERIFY(picture->pixmap().isNull());
        return;
    }
    // Shrunk to fit its box, proportions kept.
    QVERIFY(shown.width() <= width);
    QVERIFY(shown.height() <= picture->height());
    // At least one side must fill the box, so the picture is shrunk as far as it fits and no
    // further.
    QVERIFY(shown.width() == width || shown.height() == picture->height());
    // The ratio check allows 0.02 of rounding. For example, 800 x 300 shown as 320 x 120 keeps
    // 2.667 exactly.
    const QSize source = word == 0 ? QSize(800, 300) : QSize(150, 900);
    QVERIFY(qAbs(double(shown.width()) / shown.height() -
                 double(source.width()) / source.height()) < 0.02);
}

// Columns: the word index, how many sentences it has, and for each sentence whether its play
// button is visible.
void TestWordStudy::exampleBlock_data() {
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("sentences");
    QTest::addColumn<QList<bool>>("buttons");
    QTest::newRow("no sentences") << 2 << 0 << QList<bool>{};
    QTest::newRow("one sentence") << 1 << 1 << QList<bool>{true};
    QTest::newRow("three, the second without a recording")
        << 3 << 3 << QList<bool>{true, false, true};
    QTest::newRow("five sentences") << 0 << 5 << QList<bool>{true, true, true, true, true};
}

// The card has five fixed sentence slots. Slots past the word's count must be hidden, including
// their buttons.
void TestWordStudy::exampleBlock() {
    QFETCH(int, word);
    QFETCH(int, sentences);
    QFETCH(QList<bool>, buttons);
    QVERIFY(open());
    for (int i = 0; i < word; ++i)
        m_window->session().next();
    // The word's English text builds the fixture's expected sentence and translation texts.
    const QString english = m_window->session().word(word);
    QCOMPARE(child<QLabel>(QStringLiteral("lbl_liju"))->isVisible(), sentences > 0);
    int previousBottom = 0;
    for (int k = 0; k < 5; ++k) {
        // Slot names are "0" followed by the slot index, giving lbl_juzi00 through lbl_juzi04 for
        // k from 0 to 4.
        auto *sentence = child<QLabel>(QStringLiteral("lbl_juzi0%1").arg(k));
        auto *translation = child<QLabel>(QStringLiteral("lbl_juyi0%1").arg(k));
        auto *button = child<QToolButton>(QStringLiteral("btn_juzi0%1").arg(k));
        QVERIFY(sentence && translation && button);
        QCOMPARE(sentence->isVisible(), k < sentences);
        QCOMPARE(translation->isVisible(), k < sentences);
        if (k >= sentences) {
            QVERIFY(!button->isVisible());
            continue;
        }
        // FixtureExamples writes sentence k+1 as "Sentence k+1 with <word>.", numbered on the card
        // with the ideographic comma.
        QCOMPARE(sentence->text(),
                 QStringLiteral("%1、Sentence %1 with %2.").arg(k + 1).arg(english));
        QCOMPARE(translation->text(), QStringLiteral(" 　第%1句：%2").arg(k + 1).arg(english));
        QCOMPARE(button->isVisible(), buttons[k]);
        // Each sentence label carries a help keyword numbered from 1, such as "second1" for the
        // first slot.
        QCOMPARE(sentence->property("helpKeyword").toString(),
                 QStringLiteral("second%1").arg(k + 1));
        // Each below the one before, the translation below its sentence, nothing overlapping.
        QVERIFY(sentence->y() >= previousBottom + 20);
        QVERIFY(translation->y() >= sentence->geometry().bottom() + 20);
        QCOMPARE(sentence->x(), 35);
        previousBottom = translation->geometry().bottom();
    }
}

void TestWordStudy::sizeSteps() {
    QVERIFY(open());
    auto *sentence = child<QLabel>(QStringLiteral("lbl_juzi00"));
    // Starting sizes: sentences at 20 points and the meaning at 19.
    QCOMPARE(sentence->font().pointSize(), 20);
    QCOMPARE(child<QLabel>(QStringLiteral("lblchinese"))->font().pointSize(), 19);
    // Cleared so the only sound recorded after the click is the word read again by the re-shown
    // card.
    m_sound.played.clear();
    // Clicking Label5, a caption rather than the radio button, must still select the large size.
    QTest::mouseClick(child<QLabel>(QStringLiteral("Label5")), Qt::LeftButton);
    QVERIFY(child<QRadioButton>(QStringLiteral("rb_large"))->isChecked());
    // The large step is 32. The test expects sentence 32, translation 25, meaning 30 and word 50
    // points.
    QCOMPARE(m_window->sizeStep(), 32);
    QCOMPARE(sentence->font().pointSize(), 32);
    QCOMPARE(child<QLabel>(QStringLiteral("lbl_juyi00"))->font().pointSize(), 25);
    QCOMPARE(child<QLabel>(QStringLiteral("lblchinese"))->font().pointSize(), 30);
    QCOMPARE(child<QLabel>(QStringLiteral("lblword"))->font().pointSize(), 50);
    // The card is shown again, and its word read again.
    QCOMPARE(m_sound.played, QStringList{soundOf(QStringLiteral("apple"))});
    // The size step stays for the next show.
    m_window->close();
    m_window->show();
    QCOMPARE(m_window->sizeStep(), 32);
    QCOMPARE(sentence->font().pointSize(), 32);
}

void TestWordStudy::previousAndNextAtTheEnds() {
    QVERIFY(open());
    // Previous on the first word gives one notice with the browsing title and leaves the index at
    // 0.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("btnpre")), Qt::LeftButton);
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.last().title, Browse);
    QCOMPARE(m_dialogs.last().text, QStringLiteral("已经是所学课程的第一个单词了！"));
    QCOMPARE(m_window->session().index(), 0);
    // Five clicks of next walk indices 1 to 5 with no dialog, and the count label follows each
    // step.
    for (int i = 1; i < 6; ++i) {
        QTest::mouseClick(child<QPushButton>(QStringLiteral("btnnext")), Qt::LeftButton);
        QCOMPARE(m_window->session().index(), i);
        QCOMPARE(child<QLabel>(QStringLiteral("lblword_state"))->text(),
                 QStringLiteral("第%1词，共6词。").arg(i + 1));
    }
    QCOMPARE(m_dialogs.shown.size(), 1);
    // Next on the sixth word gives a second notice and keeps the index at 5.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("btnnext")), Qt::LeftButton);
    QCOMPARE(m_dialogs.shown.size(), 2);
    QCOMPARE(m_dialogs.last().text, QStringLiteral("已经是所学课程的最后一个单词了！"));
    QCOMPARE(m_window->session().index(), 5);
}

void TestWordStudy::autoBrowsingStopsAtTheLastWordOnce() {
    QVERIFY(open());
    WordStudySession &session = m_window->session();
    // The session owns the timer. It fires every 4000 ms and is idle until browsing is ticked.
    QTimer *timer = session.autoTimer();
    QCOMPARE(timer->objectName(), QStringLiteral("timauto"));
    QCOMPARE(timer->interval(), 4000);
    QVERIFY(!timer->isActive());
    // The label flips the box; the box runs the timer.
    QTest::mouseClick(child<QLabel>(QStringLiteral("Label2")), Qt::LeftButton);
    auto *box = child<QCheckBox>(QStringLiteral("chkauto"));
    QVERIFY(box->isChecked());
    QVERIFY(timer->isActive());
    for (int i = 1; i < 6; ++i) {
        // tick() is called directly, so the test steps through the words without waiting four
        // seconds each.
        session.tick();
        QCOMPARE(session.index(), i);
    }
    QVERIFY(m_dialogs.shown.isEmpty());
    // One more tick on the last word gives exactly one notice, unticks the box, stops the timer
    // and clears autoBrowse.
    session.tick();
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.last().text, QStringLiteral("已经是所学课程的最后一个单词了！"));
    QVERIFY(!box->isChecked());
    QVERIFY(!timer->isActive());
    QVERIFY(!session.autoBrowse());
}

void TestWordStudy::closeStopsBrowsingButKeepsTheTick() {
    QVERIFY(open());
    auto *box = child<QCheckBox>(QStringLiteral("chkauto"));
    // Ticking starts browsing, and one tick moves to the second word before the window is closed.
    box->click();
    m_window->session().tick();
    QCOMPARE(m_window->session().index(), 1);
    m_window->close();
    // Closing stops the timer yet leaves the box ticked.
    QVERIFY(!m_window->session().autoTimer()->isActive());
    QVERIFY(box->isChecked());
    // Shown again: the first word, and browsing only after the box is ticked anew.
    m_window->show();
    // Showing again restarts at the first word with the timer idle, although the box still looks
    // ticked.
    QCOMPARE(m_window->session().index(), 0);
    QVERIFY(!m_window->session().autoTimer()->isActive());
    // The first click unticks and the second ticks again. Only that fresh tick restarts the timer.
    box->click();
    box->click();
    QVERIFY(m_window->session().autoTimer()->isActive());
}

void TestWordStudy::addToNewWordBook() {
    QVERIFY(open());
    m_window->session().next(); // tower, record position 2 (after the comment and apple)
    const QString path = m_context->unit.wordFilePath;
    // Marks the current word, tower, from the card's new-word button.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("btnfav")), Qt::LeftButton);
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.last().title, Browse);
    QCOMPARE(m_dialogs.last().text,
             QStringLiteral("单词[ tower]已经成功加入生词本！") + NewWordTail);
    // Re-reading the file checks that only tower's record carries the new-word mark.
    QList<WordRecord> records;
    QVERIFY(ReadWordRecords(path, records));
    for (const WordRecord &record : records)
        QCOMPARE(record.isNewWord(), record.english == QLatin1String("tower"));
    // Record index 1 is tower, stored at position 2 as the step above describes.
    QCOMPARE(records[1].position, 2);
}

void TestWordStudy::addToNewWordBookFailureIsShown() {
    QVERIFY(open());
    // Without the word file the save cannot succeed.
    QVERIFY(QFile::remove(m_context->unit.wordFilePath));
    QTest::mouseClick(child<QPushButton>(QStringLiteral("btnfav")), Qt::LeftButton);
    // One dialog only, titled as a failed save.
    QCOMPARE(m_dialogs.shown.size(), 1); // the failed save, and no word of success
    QCOMPARE(m_dialogs.last().title, QStringLiteral("保存失败！"));
}

void TestWordStudy::listViewRowsAndProgress() {
    QVERIFY(open());
    // Browsing is ticked first, so the test can see that opening the list turns it off.
    child<QCheckBox>(QStringLiteral("chkauto"))->click();
    // The spies are attached before the click, because building may emit its signals during the
    // click itself.
    QSignalSpy progress(m_window, &WordStudyWindow::listProgress);
    QSignalSpy completed(m_window, &WordStudyWindow::listCompleted);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("btnall")), Qt::LeftButton);
    // Browsing is off, the list bar is up and the cover stands over it until the end.
    QVERIFY(!child<QCheckBox>(QStringLiteral("chkauto"))->isChecked());
    QVERIFY(child<QWidget>(QStringLiteral("pnl_wordlistinfo"))->isVisible());
    QVERIFY(!child<QWidget>(QStringLiteral("pnlword_xiangjie"))->isVisible());
    QCOMPARE(child<QLabel>(QStringLiteral("lbl_wordtotal"))->text(),
             QStringLiteral("　　本单元共有单词数：6个"));
    // If the build already finished inside the click, the cover and progress bar are gone. They
    // are checked only while it still runs, and then completion is awaited for up to 5 seconds.
    if (completed.isEmpty()) {
        QVERIFY(child<QWidget>(QStringLiteral("pnlhide"))->isVisible());
        QVERIFY(child<QProgressBar>(QStringLiteral("pb_wordlist")));
        QVERIFY(completed.wait(5000));
    }
    QStringList texts;
    for (const QList<QVariant> &args : progress)
        texts.append(args.first().toString());
    // Six reports, one per word. The last reads 83%, which is 5 × 100 / 6 in whole numbers.
    QCOMPARE(texts.last(), QStringLiteral("已完成百分比：83%"));
    QCOMPARE(texts.size(), 6);
    QVERIFY(!child<QWidget>(QStringLiteral("pnlhide"))->isVisible());
    // After completion the progress bar no longer exists as a child, rather than being merely
    // hidden.
    QVERIFY(!child<QProgressBar>(QStringLiteral("pb_wordlist")));

    // Rows: the word and meaning labels, two buttons, the examples and their buttons.
    for (int v = 0; v < 6; ++v) {
        const QString word = m_window->session().word(v);
        auto *wordLabel = child<QLabel>(listName("lbl_listword", v, 1));
        QVERIFY(wordLabel);
        QCOMPARE(wordLabel->text(), word);
        QCOMPARE(wordLabel->toolTip(), word);
        QCOMPARE(child<QLabel>(listName("lbl_listword", v, 2))->text(), QStringLiteral("　词义: "));
        QCOMPARE(child<QLabel>(listName("lbl_listword", v, 3))->text(),
                 m_window->session().meaning(v));
        QVERIFY(child<QToolButton>(listName("btn_listword", v, 0)));
        QCOMPARE(child<QToolButton>(listName("btn_shengci", v, 0))->toolTip(),
                 QStringLiteral("将本词加入“生词本”"));
    }
    // Sentence labels are named by row then sentence index, so "04" is the fifth sentence of row
    // 0, apple.
    QCOMPARE(child<QLabel>(QStringLiteral("lbl_listjuzi04"))->text(),
             QStringLiteral("5、Sentence 5 with apple."));
    QCOMPARE(child<QLabel>(QStringLiteral("lbl_listjuyi04"))->text(),
             QStringLiteral(" 　第5句：apple"));
    // Row 2, "and", has no sentences, so not even its first sentence label is created.
    QVERIFY(!child<QLabel>(QStringLiteral("lbl_listjuzi20"))); // "and" has no sentences
    QVERIFY(child<QToolButton>(QStringLiteral("btn_listjuzi30")));
    // Row 3's second sentence has a sound name too short for a recording. Its label exists, but
    // its button is absent, and no fourth label exists for a three-sentence word.
    QVERIFY(!child<QToolButton>(QStringLiteral("btn_listjuzi31"))); // sound name too short
    QVERIFY(child<QLabel>(QStringLiteral("lbl_listjuzi32")));
    QVERIFY(!child<QLabel>(QStringLiteral("lbl_listjuzi33")));
    // Rows follow each other without overlapping.
    int bottom = 0;
    for (int v = 0; v < 6; ++v) {
        auto *wordLabel = child<QLabel>(listName("lbl_listword", v, 1));
        QVERIFY(wordLabel->y() > bottom);
        bottom = child<QWidget>(QStringLiteral("shp_list%1").arg(v))->y();
    }
}

void TestWordStudy::listViewNewWordAndSounds() {
    QVERIFY(open());
    // openList followed by finishList completes the build before the clicks.
    m_window->openList();
    m_window->finishList();
    m_sound.played.clear();
    // Clicking the word label, the meaning label, the word button and the first sentence button of
    // row 3 plays book, the meaning's own sound, book again, then the first sentence.
    QTest::mouseClick(child<QLabel>(QStringLiteral("lbl_listword31")), Qt::LeftButton);
    QTest::mouseClick(child<QLabel>(QStringLiteral("lbl_listword33")), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(QStringLiteral("btn_listword30")), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(QStringLiteral("btn_listjuzi30")), Qt::LeftButton);
    QCOMPARE(m_sound.played,
             (QStringList{soundOf(QStringLiteral("book")), soundOf(QStringLiteral("书")),
                          soundOf(QStringLiteral("book")),
                          soundOf(QStringLiteral("Sentence 1 with book."))}));
    // The list's new-word button uses a different success wording from the card's and marks record
    // 3, not record 0.
    QTest::mouseClick(child<QToolButton>(QStringLiteral("btn_shengci30")), Qt::LeftButton);
    QCOMPARE(m_dialogs.last().text,
             QStringLiteral("单词[ book]已经成功加入到本册的生词本！") + NewWordTail);
    QList<WordRecord> records;
    QVERIFY(ReadWordRecords(m_context->unit.wordFilePath, records));
    QVERIFY(records[3].isNewWord());
    QVERIFY(!records[0].isNewWord());
}

void TestWordStudy::listViewOfAnEmptyUnit() {
    // A unit whose words vanished from the file since it was chosen: the list is simply empty.
    m_context->unit.words = UnitWords();
    QVERIFY(open());
    QSignalSpy completed(m_window, &WordStudyWindow::listCompleted);
    m_window->openList();
    // With nothing to list, completion is emitted once, straight away, and no build remains
    // running.
    QCOMPARE(completed.size(), 1);
    QVERIFY(!m_window->isListBuilding());
    QCOMPARE(child<QLabel>(QStringLiteral("lbl_wordtotal"))->text(),
             QStringLiteral("　　本单元共有单词数：0个"));
}

void TestWordStudy::backToTheCards() {
    QVERIFY(open());
    // Moves to the second word first, to show that a round trip through the list keeps the index.
    m_window->session().next();
    m_window->openList();
    m_window->finishList();
    QTest::mouseClick(child<QPushButton>(QStringLiteral("btnword_xiangjie")), Qt::LeftButton);
    QVERIFY(!child<QWidget>(QStringLiteral("pnl_wordlistinfo"))->isVisible());
    QVERIFY(child<QWidget>(QStringLiteral("pnlword_xiangjie"))->isVisible());
    // Back on the cards the list panel and its scroll box are both hidden.
    QVERIFY(!m_window->listBox()->isVisible());
    QCOMPARE(m_window->session().index(), 1);
}

void TestWordStudy::recordingRefusesToPlay_data() {
    // Columns: the control to click, and whether it is one of the buttons, whose refusal text
    // differs slightly from the labels'.
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("button");
    QTest::newRow("card word") << "lblword" << false;
    QTest::newRow("card transcription") << "lblyinbiao" << false;
    QTest::newRow("card meaning") << "lblchinese" << false;
    QTest::newRow("card info") << "lblmean" << false;
    QTest::newRow("meaning button") << "CnSpeedButton1" << false;
    QTest::newRow("word button") << "btn_wordsnd" << true;
    QTest::newRow("sentence button") << "btn_juzi00" << true;
}

void TestWordStudy::recordingRefusesToPlay() {
    QFETCH(QString, control);
    QFETCH(bool, button);
    // Needs a working recording device. Without one, open(true) returns null and the row fails.
    QVERIFY(open(true));
    RecordingPanel *panel = m_window->recordingPanel();
    QVERIFY(panel->isVisible());
    // The panel's record button starts recording, and the same button stops it again further down.
    QTest::mouseClick(panel->recordButton(), Qt::LeftButton);
    QVERIFY(panel->isRecording());
    m_sound.played.clear();
    QWidget *target = child<QWidget>(control);
    QVERIFY(target);
    // While recording, the click plays nothing and shows one recording notice whose text ends with
    // the advice to stop first.
    QTest::mouseClick(target, Qt::LeftButton);
    QVERIFY(m_sound.played.isEmpty());
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.last().title, QStringLiteral("录音说明！"));
    const QString text = button ? QStringLiteral("当前正在录音，不支持单词朗读噢~~")
                                : QStringLiteral("当前正在录音，不支持单词的朗读噢~~");
    QCOMPARE(m_dialogs.last().text,
             text + QStringLiteral("\r\r\r请点击“停止”录音的按钮后，再点击相应的单词即可发音。"));
    // Stopped, the same click plays.
    QTest::mouseClick(panel->recordButton(), Qt::LeftButton);
    QVERIFY(!panel->isRecording());
    // Once stopped, the same click plays exactly one sound and adds no dialog.
    QTest::mouseClick(target, Qt::LeftButton);
    QCOMPARE(m_sound.played.size(), 1);
    QCOMPARE(m_dialogs.shown.size(), 1);
}

void TestWordStudy::sentenceButtonPlaysItsRecording() {
    // Chosen before the window opens, so the card is built for the male voice.
    m_context->chooseVoice(Voice::Male); // sentences take no voice suffix
    QVERIFY(open());
    m_sound.played.clear();
    QTest::mouseClick(child<QToolButton>(QStringLiteral("btn_juzi02")), Qt::LeftButton);
    QCOMPARE(m_sound.played, QStringList{soundOf(QStringLiteral("Sentence 3 with apple."))});
    // The word's tooltip carries the voice's "_m" suffix, while the sentence sound above has none.
    QCOMPARE(child<QLabel>(QStringLiteral("lblword"))->toolTip(), QStringLiteral("apple_m"));
}

void TestWordStudy::secondUnitShowsItsOwnExamples() {
    QVERIFY(open());
    QCOMPARE(child<QLabel>(QStringLiteral("lbl_juzi00"))->text(),
             QStringLiteral("1、Sentence 1 with apple."));
    m_window->session().next();
    // As the main window does for another unit: closed and shown again.
    ChooseUnit(*m_context, 1, 2);
    m_window->close();
    m_window->show();
    QCOMPARE(m_window->session().index(), 0);
    QCOMPARE(child<QLabel>(QStringLiteral("lblword"))->text(), QStringLiteral("　river　"));
    QCOMPARE(child<QLabel>(QStringLiteral("lbl_juzi00"))->text(),
             QStringLiteral("1、Sentence 1 with river."));
    // River has two examples, so slot 01 is visible and slot 02 is hidden.
    QVERIFY(child<QLabel>(QStringLiteral("lbl_juzi01"))->isVisible());
    QVERIFY(!child<QLabel>(QStringLiteral("lbl_juzi02"))->isVisible());
    QCOMPARE(child<QLabel>(QStringLiteral("lblword_state"))->text(),
             QStringLiteral("第1词，共1词。"));
}

void TestWordStudy::practiceButtons() {
    QVERIFY(open());
    QSignalSpy practice(m_window, &WordStudyWindow::practiceRequested);
    // One request from the card's exit button, then one from the list's exit button after the list
    // is built.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("btnexit")), Qt::LeftButton);
    m_window->openList();
    m_window->finishList();
    QTest::mouseClick(child<QPushButton>(QStringLiteral("btn_wordlistexit")), Qt::LeftButton);
    QCOMPARE(practice.size(), 2);
}

void TestWordStudy::wheelScrollsOneLine() {
    QVERIFY(open());
    m_window->openList();
    m_window->finishList();
    QScrollBar *bar = m_window->listBox()->verticalScrollBar();
    // The list must scroll more than two steps, or the moves below could hit the ends.
    QVERIFY(bar->maximum() > 2 * bar->singleStep());
    const QPoint centre = m_window->listBox()->viewport()->rect().center();
    // Sends a wheel event of the given vertical angle to the list viewport. The value 120 is one
    // notch.
    auto turn = [&](int delta) {
        QWheelEvent wheel(centre, m_window->listBox()->viewport()->mapToGlobal(centre), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_window->listBox()->viewport(), &wheel);
    };
    turn(-120); // towards the user: down
    // Each notch moves the bar by exactly one single step, down for negative angles and back up
    // for positive ones.
    QCOMPARE(bar->value(), bar->singleStep());
    turn(-120);
    QCOMPARE(bar->value(), 2 * bar->singleStep());
    turn(120);
    QCOMPARE(bar->value(), bar->singleStep());
}

// Every button of the card is reached with Tab, in reading order, and pressed with Space.
void TestWordStudy::tabReachesTheButtons() {
    QVERIFY(open());
    // Keyboard focus needs an active window, so activation is awaited before any Tab is pressed.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    auto *small = child<QRadioButton>(QStringLiteral("rb_small"));
    small->setFocus(Qt::TabFocusReason);
    QStringList reached{small->objectName()};
    // At most 30 Tabs, stopping once the exit button has been reached. Every focused name is
    // recorded.
    for (int i = 0; i < 30 && !reached.contains(QStringLiteral("btnexit")); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    const QStringList order = {QStringLiteral("chkauto"), QStringLiteral("btnfav"),
                               QStringLiteral("btnall"),  QStringLiteral("btnpre"),
                               QStringLiteral("btnnext"), QStringLiteral("btnexit")};
    // Each name is searched from where the previous one was found, so the six must appear in this
    // order. Index 0 is the starting radio button, hence found > 0.
    qsizetype at = 0;
    for (const QString &name : order) {
        const qsizetype found = reached.indexOf(name, at);
        QVERIFY2(found > 0, qPrintable(name + u' ' + reached.join(u',')));
        at = found;
    }
    // Space presses the button that has the keyboard.
    auto *next = child<QPushButton>(QStringLiteral("btnnext"));
    // Space on the focused next button advances one word. Space on the focused box ticks it and
    // starts the timer.
    next->setFocus(Qt::TabFocusReason);
    QTest::keyClick(next, Qt::Key_Space);
    QCOMPARE(m_window->session().index(), 1);
    auto *box = child<QCheckBox>(QStringLiteral("chkauto"));
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(box->isChecked());
    QVERIFY(m_window->session().autoTimer()->isActive());
}

// A screen reader names every control of the card by what it does; the size choices and the
// speakers have no text of their own.
void TestWordStudy::controlsHaveAccessibleNames() {
    QVERIFY(open(true));
    const std::pair<const char *, const char *> named[] = {
        {"rb_small", "字体大小：小"}, {"rb_normal", "字体大小：中"}, {"rb_large", "字体大小：大"},
        {"chkauto", "自动浏览"},      {"btn_wordsnd", "朗读单词"},   {"CnSpeedButton1", "朗读词义"},
        {"btn_juzi00", "朗读例句 1"}, {"btn_juzi04", "朗读例句 5"}};
    // Each control's accessible name must equal the listed text exactly.
    for (const auto &[name, accessible] : named) {
        auto *widget = child<QWidget>(QString::fromLatin1(name));
        QVERIFY2(widget, name);
        QCOMPARE(widget->accessibleName(), QString::fromUtf8(accessible));
    }
}

// Tab runs down the card and then along the bottom bar; from the bar's last button it starts
// again at the top, never back up into the card halfway.
void TestWordStudy::tabGoesOnFromTheBottomBar() {
    QVERIFY(open(true));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // pnlbrow is the bottom bar, and its first button, the new-word button, is the starting point.
    auto *bar = child<QWidget>(QStringLiteral("pnlbrow"));
    auto *fav = child<QPushButton>(QStringLiteral("btnfav"));
    fav->setFocus(Qt::TabFocusReason);
    QStringList reached{fav->objectName()};
    // Tabs while focus stays inside the bar, up to 10. The first widget outside it must be the
    // small-size radio button, the card's first control.
    for (int i = 0; i < 10 && bar->isAncestorOf(QApplication::focusWidget()); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    QVERIFY2(reached.contains(QStringLiteral("btnexit")), qPrintable(reached.join(u',')));
    QCOMPARE(reached.last(), QStringLiteral("rb_small"));
    // And the card's own controls all come before the bar.
    auto *small = child<QRadioButton>(QStringLiteral("rb_small"));
    small->setFocus(Qt::TabFocusReason);
    reached = QStringList{small->objectName()};
    // From the small-size button, Tabs until focus enters the bar. The recording button and the
    // first sentence button must be passed on the way, and the bar must be entered at its first
    // button.
    for (int i = 0; i < 30 && !bar->isAncestorOf(QApplication::focusWidget()); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(reached.last(), QStringLiteral("btnfav"));
    QVERIFY2(reached.contains(QStringLiteral("bRecord")), qPrintable(reached.join(u',')));
    QVERIFY2(reached.contains(QStringLiteral("btn_juzi00")), qPrintable(reached.join(u',')));
}

void TestWordStudy::cardAtScreenSizes_data() {
    // Columns: the window size and the size step to select. The rows model the module area at
    // several screen sizes, one at scale 2.
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("sizeStep");
    QTest::newRow("module area at 1366 x 768") << QSize(1100, 620) << 20;
    QTest::newRow("module area at 1024 x 600") << QSize(780, 460) << 20;
    QTest::newRow("module area at 1024 x 600, large") << QSize(780, 460) << 32;
    QTest::newRow("module area at 1920 x 1080, scale 2") << QSize(700, 440) << 20;
    QTest::newRow("module area at 800 x 600") << QSize(560, 460) << 26;
}

// On every size the card's parts stay inside it and clear of one another, with the recording
// panel whole and the example sentences in lines of their own width.
void TestWordStudy::cardAtScreenSizes() {
    QFETCH(QSize, window);
    QFETCH(int, sizeStep);
    QVERIFY(open(true));
    m_window->resize(window);
    // Picks the radio button for the step: 20 small, 26 normal, anything else large.
    QTest::mouseClick(child<QRadioButton>(sizeStep == 20   ? QStringLiteral("rb_small")
                                          : sizeStep == 26 ? QStringLiteral("rb_normal")
                                                           : QStringLiteral("rb_large")),
                      Qt::LeftButton);
    QCOMPARE(m_window->sizeStep(), sizeStep);
    QWidget *card = child<QWidget>(QStringLiteral("pnlword_xiangjie"));
    // The area the parts must stay within is the card less its bottom 56 pixels.
    const QRect cardArea(0, 0, card->width(), card->height() - 56);
    RecordingPanel *panel = m_window->recordingPanel();
    QVERIFY(panel->isVisible());
    // The recording panel must get its full preferred height, not be squeezed.
    QCOMPARE(panel->height(), panel->sizeHint().height());
    QList<QWidget *> parts;
    for (const char *name : {"pnlsize", "lblword", "btn_wordsnd", "lblyinbiao", "lblcy",
                             "lblchinese", "CnSpeedButton1", "lblmean", "sbox"})
        parts.append(child<QWidget>(QString::fromLatin1(name)));
    parts.append(panel);
    auto *picture = child<QLabel>(QStringLiteral("imgself"));
    // The picture counts only when it has one. The 2-pixel-wide empty label of a pictureless word
    // is left out.
    if (picture->isVisible() && picture->width() > 2)
        parts.append(picture);
    // Every part must lie inside the area, and every pair is checked for overlap.
    for (int i = 0; i < parts.size(); ++i) {
        const QRect a = parts[i]->geometry();
        QVERIFY2(cardArea.contains(a), qPrintable(parts[i]->objectName()));
        for (int j = i + 1; j < parts.size(); ++j) {
            // The caption and its meaning share a line; the others stand apart.
            QVERIFY2(!a.intersects(parts[j]->geometry()),
                     qPrintable(parts[i]->objectName() + u' ' + parts[j]->objectName()));
        }
    }
    // A sentence of the first word gets a line of some width, not one word a line.
    auto *sentence = child<QLabel>(QStringLiteral("lbl_juzi00"));
    QVERIFY(sentence->isVisible());
    // At least 300 pixels, so a sentence wraps into real lines.
    QVERIFY2(sentence->width() >= 300, qPrintable(QString::number(sentence->width())));
    // The bottom bar's buttons stay inside the window.
    for (const char *name : {"btnfav", "btnall", "btnpre", "btnnext", "btnexit"}) {
        auto *button = child<QPushButton>(QString::fromLatin1(name));
        // Each bottom-bar button must start at or after the left edge and end before the window's
        // right edge.
        QVERIFY2(button->x() >= 0 && button->geometry().right() < m_window->width(), name);
    }
}

// A unit of thousands of words lists its first 500 and says so; the cards reach every word.
void TestWordStudy::listOfAHugeUnitIsCapped() {
    QList<FixtureWord> words;
    // MaxListWords plus three words with no transcription, info or examples. The expected total
    // text below gives 503, with 500 listed.
    for (int i = 0; i < MaxListWords + 3; ++i)
        words.append({QStringLiteral("w%1").arg(i),
                      QStringLiteral("词%1").arg(i),
                      QString(),
                      QString(),
                      {},
                      {}});
    // Rewrites volume 1 with a single unit of these words, and ChooseUnit then reloads it.
    QVERIFY(WriteFixtureWordFile(m_dir->path(), 1, {{QStringLiteral("lesson101"), words}}));
    ChooseUnit(*m_context, 1, 1);
    QCOMPARE(m_context->unit.words.english.size(), MaxListWords + 3);
    QVERIFY(open());
    QSignalSpy completed(m_window, &WordStudyWindow::listCompleted);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("btnall")), Qt::LeftButton);
    // Finishes the build started by the click, so completion is counted once before the rows are
    // inspected.
    m_window->finishList();
    QCOMPARE(completed.size(), 1);
    // Rows run from 0, so the last listed row is MaxListWords - 1 and the next one is never
    // created.
    QVERIFY(child<QWidget>(listName("lbl_listword", MaxListWords - 1, 1)));
    QVERIFY(!child<QWidget>(listName("lbl_listword", MaxListWords, 1)));
    QCOMPARE(child<QLabel>(QStringLiteral("lbl_wordtotal"))->text(),
             QStringLiteral("　　本单元共有单词数：503个（列表只列出前500个，其余请逐词浏览）"));
    // The cards still count all 503 words, not just the listed ones.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("btnword_xiangjie")), Qt::LeftButton);
    QCOMPARE(child<QLabel>(QStringLiteral("lblword_state"))->text(),
             QStringLiteral("第1词，共503词。"));
}

// Generates main, which runs every private slot of the class, including those defined below this
// line.
QTEST_MAIN(TestWordStudy)
void TestWordStudy::recordingLearntAfterTheFirstFrame_data() {
    QTest::addColumn<bool>("recording");
    QTest::newRow("recording available") << true;
    QTest::newRow("no recording") << false;
}

// As the first module of a run the window is built and shown while the sound devices are held
// until the first frame: the card stands as without recording, the word waits, and both follow
// the opening.
void TestWordStudy::recordingLearntAfterTheFirstFrame() {
    QFETCH(bool, recording);
    // Probe count before the window exists, to show the held window probes nothing.
    const int probed = m_sound.recordingProbed;
    // Holds the devices, then builds the window directly rather than through open, so recording
    // availability is still unset when it shows.
    m_context->holdSoundDevices();
    m_window = new WordStudyWindow(*m_context);
    m_window->resize(1100, 640);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    RecordingPanel *panel = m_window->recordingPanel();
    // While held, the panel stays hidden, no word is pronounced and no recording probe happens.
    QVERIFY(!panel->isVisible());
    QVERIFY(m_sound.played.isEmpty());
    QCOMPARE(m_sound.recordingProbed, probed);
    // Width of the sbox laid out without the panel, compared after the answer arrives.
    const int heldWidth = child<QWidget>(QStringLiteral("sbox"))->width();

    // Only the recording row opens the engine, and it must succeed here.
    if (recording) {
        AudioEngine &engine = m_context->playback().engine();
        QVERIFY(engine.isOpen() || engine.open());
        QVERIFY(engine.isRecordingOpen() || engine.openRecording());
    }
    // Giving the answer completes the held steps: the first word is pronounced once, and the panel
    // and its recorder follow the answer.
    m_context->setRecordingAvailable(recording);
    QCOMPARE(m_sound.played, QStringList{soundOf(QStringLiteral("apple"))});
    QCOMPARE(panel->isVisible(), recording);
    QCOMPARE(panel->recorder().isAvailable(), recording);
    // The card is laid out as in a window built knowing the answer.
    const int width = child<QWidget>(QStringLiteral("sbox"))->width();
    const QRect word = child<QWidget>(QStringLiteral("lblword"))->geometry();
    if (recording) {
        QVERIFY(!panel->recorder().inputNames().isEmpty());
        // With recording the sbox shrinks to make room for the panel. Without it, the sbox keeps
        // the held width.
        QVERIFY(width < heldWidth);
    } else {
        QCOMPARE(width, heldWidth);
    }
    QVERIFY(m_dialogs.shown.isEmpty());
    // A window opened fresh knowing the answer must give the same sbox width and word geometry as
    // the late one.
    delete m_window;
    m_window = nullptr;
    QVERIFY(open(recording));
    QCOMPARE(m_window->recordingPanel()->isVisible(), recording);
    QCOMPARE(child<QWidget>(QStringLiteral("sbox"))->width(), width);
    QCOMPARE(child<QWidget>(QStringLiteral("lblword"))->geometry(), word);
}

// Hidden with the main window (the word table stands in for it) and resized meanwhile, the card
// is laid out for its new size when it shows again, as a window opened at that size.
void TestWordStudy::resizedWhileHiddenWithItsParent() {
    {
        // A stack widget stands in for the main window. The card is its child, so leaving this
        // scope deletes it.
        QWidget main;
        auto *window = new WordStudyWindow(*m_context, &main);
        main.resize(1100, 640);
        window->resize(1100, 640);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto *box = window->findChild<QWidget *>(QStringLiteral("sbox"));
        const int wide = box->width();
        // The card is resized while its parent is hidden, then shown again with the parent, and
        // must narrow its sbox.
        main.hide();
        window->resize(700, 640);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(box->width() < wide);
        m_window = nullptr;
        // A standalone window opened at the same width must give the same sbox width as the
        // re-shown child.
        QVERIFY(open(false));
        m_window->resize(700, 640);
        QCOMPARE(child<QWidget>(QStringLiteral("sbox"))->width(), box->width());
        // Deleted inside the scope, so cleanup later finds no window to delete.
        delete m_window;
        m_window = nullptr;
    }
}

#include "tst_wordstudy.moc"
