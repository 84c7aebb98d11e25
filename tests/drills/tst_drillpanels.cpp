// The drill panels, the dictation result window and the key-points window, driven on a small
// content folder: what each learner action shows and what it writes into the word file.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/FieldCodec.h"
#include "content/WordFile.h"
#include "context/ProgramContext.h"
#include "drills/DictationListWindow.h"
#include "drills/DictationPanel.h"
#include "drills/KeyPointsDocument.h"
#include "drills/KeyPointsWindow.h"
#include "drills/LetterCompletionPanel.h"
#include "drills/ListeningChoicePanel.h"
#include "drills/WordMemoryPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

struct Word {
    QString english;
    QString chinese;
};

// Volume 1: unit 1 has five words, unit 2 one phrase, unit 3 two words, unit 4 none.
const QList<Word> Unit1 = {{QStringLiteral("apple"), QStringLiteral("苹果")},
                           {QStringLiteral("banana"), QStringLiteral("香蕉")},
                           {QStringLiteral("cat"), QStringLiteral("猫")},
                           {QStringLiteral("dog"), QStringLiteral("狗")},
                           {QStringLiteral("egg"), QStringLiteral("鸡蛋")}};
const QList<Word> Unit2 = {{QStringLiteral("Good afternoon!"), QStringLiteral("下午好")}};
const QList<Word> Unit3 = {{QStringLiteral("apple"), QStringLiteral("苹果")},
                           {QStringLiteral("Tuesday"), QStringLiteral("星期二")}};
// Unit 5: a word with no letter to hide before a usual one.
const QList<Word> Unit5 = {{QStringLiteral("?!"), QStringLiteral("问号和叹号")},
                           {QStringLiteral("cat"), QStringLiteral("猫")}};
// Unit 6: a long phrase first.
const QList<Word> Unit6 = {
    {QStringLiteral("What's your telephone number?"), QStringLiteral("你的电话号码是多少？")},
    {QStringLiteral("cat"), QStringLiteral("猫")}};
// Unit 7: four words, but only two different English texts.
const QList<Word> Unit7 = {{QStringLiteral("can"), QStringLiteral("能")},
                           {QStringLiteral("can"), QStringLiteral("罐头")},
                           {QStringLiteral("bat"), QStringLiteral("蝙蝠")},
                           {QStringLiteral("bat"), QStringLiteral("球拍")}};
// Unit 8: a phrase of 32 characters.
const QList<Word> Unit8 = {{QStringLiteral("Excuse me, where is the library?"),
                            QStringLiteral("打扰一下，图书馆在哪里？")}};

// Module areas of the main window at 1366 x 768, 1024 x 600 and 800 x 600.
const QSize Area1366{1080, 620};
const QSize Area1024{738, 465};
const QSize Area800{514, 465};

bool writeWordFile(const QString &programDir) {
    // A comment first, so that record positions start at 1.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<words>\n"
                                 "  <!-- drill words -->\n");
    const QList<QPair<QString, QList<Word>>> units = {
        {QStringLiteral("lesson101"), Unit1}, {QStringLiteral("lesson102"), Unit2},
        {QStringLiteral("lesson103"), Unit3}, {QStringLiteral("lesson105"), Unit5},
        {QStringLiteral("lesson106"), Unit6}, {QStringLiteral("lesson107"), Unit7},
        {QStringLiteral("lesson108"), Unit8}};
    for (const auto &[key, words] : units) {
        int index = 0;
        for (const Word &word : words)
            xml += QStringLiteral("  <%1w%2 English=\"%3\" Chinese=\"%4\" TestTotal=\"0\" "
                                  "TestRight=\"0\" Fav=\"0\"/>\n")
                       .arg(key)
                       .arg(index++)
                       .arg(EncodeField(word.english).toHtmlEscaped(),
                            EncodeField(word.chinese).toHtmlEscaped());
    }
    xml += QStringLiteral("</words>\n");
    QFile file(programDir + QStringLiteral("/Data/RJ/xml/hanzi1.xml"));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(xml.toUtf8()) > 0;
}

// Counts the saves of one file: every atomic save renames a finished file over it.
class SaveCounter {
public:
    explicit SaveCounter(const QString &path)
        : m_name(QFileInfo(path).fileName().toUtf8()) {
        m_fd = inotify_init1(IN_NONBLOCK);
        inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~SaveCounter() { close(m_fd); }
    // Saves since the last call.
    int take() {
        int saves = 0;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t length = read(m_fd, buffer, sizeof buffer);
            if (length <= 0)
                break;
            for (ssize_t offset = 0; offset < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
                if (event->len > 0 && m_name == QByteArray(event->name))
                    ++saves;
                offset += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return saves;
    }

private:
    QByteArray m_name;
    int m_fd = -1;
};

template<typename T = QWidget> T *child(QWidget *parent, const char *name) {
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no control %s", name);
    return found;
}

void click(QWidget *parent, const char *name) {
    QWidget *control = child(parent, name);
    QVERIFY2(control && control->isVisible(), name);
    QTest::mouseClick(control, Qt::LeftButton);
}

// The control's rectangle in the panel's coordinates.
QRect rectIn(QWidget *panel, QWidget *control) {
    return QRect(control->mapTo(panel, QPoint(0, 0)), control->size());
}

// Every control of the panel that shows stands inside it.
void checkAllInside(QWidget *panel) {
    for (QWidget *control : panel->findChildren<QWidget *>()) {
        if (!control->isVisibleTo(panel) || control->isWindow())
            continue;
        QVERIFY2(panel->rect().contains(rectIn(panel, control)),
                 qPrintable(control->objectName() + QStringLiteral(" at %1,%2 %3x%4")
                                                        .arg(rectIn(panel, control).x())
                                                        .arg(rectIn(panel, control).y())
                                                        .arg(control->width())
                                                        .arg(control->height())));
    }
}

// No control's tooltip holds `answer`.
void checkNoTooltipHolds(QWidget *panel, const QString &answer) {
    for (QWidget *control : panel->findChildren<QWidget *>())
        QVERIFY2(!control->toolTip().contains(answer),
                 qPrintable(control->objectName() + QStringLiteral(": ") + control->toolTip()));
}

void pressKey(QWidget *target, Qt::Key key, const QString &text = {}, bool autoRepeat = false) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
    QCoreApplication::sendEvent(target, &press);
}

} // namespace

class TestDrillPanels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void wordMemoryNotRememberedFlagsOnceAndRequeues();
    void wordMemoryOptionClearedWritesNothing();
    void wordMemoryOneWordUnit();
    void wordMemorySlideIn();
    void wordMemoryButtonsAndKeys();
    void wordMemoryLongPhraseStaysBetweenBands_data();
    void wordMemoryLongPhraseStaysBetweenBands();
    void wordMemorySmallAreas_data();
    void wordMemorySmallAreas();

    void listeningCountsEveryTryAndPauses();
    void listeningTooFewWords();
    void listeningNoAnswerInTooltips();
    void listeningKeys_data();
    void listeningKeys();
    void listeningModeWithTooFewOptionsIsRefused();
    void listeningSmallAreas_data();
    void listeningSmallAreas();

    void letterInputMethodTextFillsBlanks();
    void letterKeysAndEnter();
    void letterWrongJudgementKeepsEntries();
    void letterSecondJudgementAfterRightIgnored();
    void letterWordWithNothingToHide();
    void letterButtonsClicked();
    void letterNoHiddenLetterInTooltips();
    void letterSmallAreas_data();
    void letterSmallAreas();

    void dictationTwoWordTyping();
    void dictationResizeKeepsTypedText();
    void dictationEnterOnBlankAnswer_data();
    void dictationEnterOnBlankAnswer();
    void dictationManualPaper();
    void dictationUnitsTooSmall_data();
    void dictationUnitsTooSmall();

    void resultFlagsTickedWordsInOneSave();
    void resultNothingTickedWritesNothing();
    void resultUnreadableWordFile();
    void resultPaperMode();
    void resultRowClickAndSelectAll();
    void dictationButtonsClicked();
    void dictationSmallAreas_data();
    void dictationSmallAreas();

    void keyPointsEqualElementName_data();
    void keyPointsEqualElementName();
    void keyPointsMissingFile();
    void keyPointsRtfFromChineseEditors();
    void keyPointsHugeTextIsCut_data();
    void keyPointsHugeTextIsCut();
    void escapeClosesWindows();

private:
    void chooseUnit(int unit);
    QString wordFile() const { return m_context->layout().wordFile(1); }
    WordRecord record(int position) const;
    void showPanel(QWidget *panel);
    void writeKeyPoints(int volume, const QList<QPair<QString, QString>> &units);

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingDialogs m_dialogs;
    RecordingSound m_sound;
    Random m_random{5};
    std::unique_ptr<ProgramContext> m_context;
    std::unique_ptr<QTimer> m_timers[2];
    std::unique_ptr<QWidget> m_panel;
};

void TestDrillPanels::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    SampleContentOptions options;
    options.unitsPerVolume = 4;
    QVERIFY(WriteSampleContent(m_dir->path(), options));
    QVERIFY(writeWordFile(m_dir->path()));
    m_dialogs = RecordingDialogs();
    m_sound.played.clear();
    SettingsLoad load = LoadSettings(ContentPaths(m_dir->path()));
    QVERIFY(load.ok);
    m_context = std::make_unique<ProgramContext>(m_dir->path(), load.settings, m_dialogs, m_random,
                                                 m_sound);
    for (auto &timer : m_timers)
        timer = std::make_unique<QTimer>();
}

void TestDrillPanels::cleanup() {
    m_panel.reset();
    for (auto &timer : m_timers)
        timer.reset();
    m_context.reset();
}

void TestDrillPanels::chooseUnit(int unit) {
    CurrentUnit chosen;
    chosen.volume = 1;
    chosen.unit = unit;
    chosen.title = QStringLiteral("七年级上册→【Unit %1】").arg(unit);
    chosen.wordFilePath = wordFile();
    chosen.unitKey = UnitKey(1, unit);
    ReadUnitWords(chosen.wordFilePath, chosen.unitKey, chosen.words);
    m_context->unit = chosen;
}

WordRecord TestDrillPanels::record(int position) const {
    QList<WordRecord> records;
    ReadWordRecords(wordFile(), records);
    for (const WordRecord &record : records)
        if (record.position == position)
            return record;
    return {};
}

void TestDrillPanels::showPanel(QWidget *panel) {
    m_panel.reset(panel);
    panel->resize(1084, 620);
    panel->show();
}

// --- word memory -------------------------------------------------------------------------------

void TestDrillPanels::wordMemoryNotRememberedFlagsOnceAndRequeues() {
    chooseUnit(1);
    auto *panel = new WordMemoryPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    QCOMPARE(panel->wordLabel()->text(), QStringLiteral("apple"));
    // Made while the panel was already up, the controls must still show.
    for (const char *name : {"lblword", "btn_remember", "btn_shengci", "btnexit", "chkauto"})
        QVERIFY2(panel->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("pnl_dcjy_total"))->text(),
             QStringLiteral("剩余词：5个"));
    QVERIFY(panel->findChild<QCheckBox *>(QStringLiteral("chkauto"))->isChecked());

    SaveCounter saves(wordFile());
    panel->findChild<QPushButton *>(QStringLiteral("btn_shengci"))->click();
    QCOMPARE(saves.take(), 1);
    QCOMPARE(record(1).fav, QStringLiteral("1"));
    QCOMPARE(record(1).testTotal, 0); // this drill never counts
    QVERIFY(m_timers[1]->isActive());

    // The shrink runs until the font is gone, then the next word comes down from above.
    int ticks = 0;
    while (m_timers[1]->isActive() && ticks++ < 200)
        panel->shrinkTick();
    QVERIFY(!m_timers[1]->isActive());
    QCOMPARE(panel->wordLabel()->text(), QStringLiteral("banana"));
    QCOMPARE(panel->wordLabel()->font().pointSize(), WordMemoryDrill::WordFontPoints);
    QVERIFY(panel->wordLabel()->y() < 0);
    QVERIFY(m_timers[0]->isActive());
    QCOMPARE(panel->drill()->remaining(), 5); // apple waits at the back
}

void TestDrillPanels::wordMemoryOptionClearedWritesNothing() {
    chooseUnit(1);
    auto *panel = new WordMemoryPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    // A click on the label toggles the option.
    QTest::mouseClick(panel->findChild<QLabel *>(QStringLiteral("Label6")), Qt::LeftButton);
    QVERIFY(!panel->findChild<QCheckBox *>(QStringLiteral("chkauto"))->isChecked());
    SaveCounter saves(wordFile());
    panel->markForgotten();
    QCOMPARE(saves.take(), 0);
    QCOMPARE(record(1).fav, QStringLiteral("0"));
}

void TestDrillPanels::wordMemoryOneWordUnit() {
    chooseUnit(2);
    auto *panel = new WordMemoryPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    QSignalSpy left(panel, &WordMemoryPanel::leave);
    panel->start();
    panel->markForgotten();
    while (m_timers[1]->isActive())
        panel->shrinkTick();
    QCOMPARE(panel->wordLabel()->text(), QStringLiteral("Good afternoon!"));
    QCOMPARE(left.count(), 0);

    SaveCounter saves(wordFile());
    panel->markRemembered();
    QCOMPARE(left.count(), 1);
    QCOMPARE(m_dialogs.last().title, WordMemoryDoneTitle());
    QCOMPARE(m_dialogs.last().text, WordMemoryDoneText());
    QCOMPARE(saves.take(), 0);
    QCOMPARE(record(6).testTotal, 0);
}

void TestDrillPanels::wordMemorySlideIn() {
    chooseUnit(1);
    auto *panel = new WordMemoryPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    QCOMPARE(panel->wordLabel()->y(), WordMemoryDrill::StartTop);
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("apple")));
    int previous = panel->wordLabel()->y();
    while (m_timers[0]->isActive()) {
        panel->slideInTick();
        QVERIFY(panel->wordLabel()->y() == previous + 30 || !m_timers[0]->isActive());
        previous = panel->wordLabel()->y();
    }
    const int target = panel->height() / 2 - panel->wordLabel()->height() / 2 - 60;
    QVERIFY(panel->wordLabel()->y() >= target);
    QVERIFY(panel->wordLabel()->y() < target + 30);
}

void TestDrillPanels::wordMemoryButtonsAndKeys() {
    chooseUnit(1);
    auto *panel = new WordMemoryPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    QSignalSpy left(panel, &WordMemoryPanel::leave);
    panel->start();
    auto *remaining = child<QLabel>(panel, "pnl_dcjy_total");

    click(panel, "btn_remember");
    QCOMPARE(remaining->text(), QStringLiteral("剩余词：4个"));
    QCOMPARE(panel->wordLabel()->text(), QStringLiteral("banana"));
    // The keys the tooltips name: Enter and Space remember, N does not.
    QVERIFY(child(panel, "btn_remember")->toolTip().contains(QStringLiteral("回车")));
    QVERIFY(child(panel, "btn_shengci")->toolTip().contains(u'N'));
    QTest::keyClick(panel, Qt::Key_Return);
    QCOMPARE(remaining->text(), QStringLiteral("剩余词：3个"));
    QTest::keyClick(panel, Qt::Key_Space);
    QCOMPARE(remaining->text(), QStringLiteral("剩余词：2个"));
    // A key held down does not run through the words.
    pressKey(panel, Qt::Key_Space, QStringLiteral(" "), true);
    QCOMPARE(remaining->text(), QStringLiteral("剩余词：2个"));
    QCOMPARE(panel->wordLabel()->text(), QStringLiteral("dog"));

    // The word and the meaning are read on a click.
    click(panel, "lblword");
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("dog")));
    click(panel, "btn_chinese_dcjy");
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("狗")));

    SaveCounter saves(wordFile());
    QTest::keyClick(panel, Qt::Key_N);
    QCOMPARE(saves.take(), 1);
    QCOMPARE(record(4).fav, QStringLiteral("1"));
    QVERIFY(m_timers[1]->isActive());
    while (m_timers[1]->isActive())
        panel->shrinkTick();
    QCOMPARE(panel->wordLabel()->text(), QStringLiteral("egg"));

    click(panel, "btn_shengci");
    QCOMPARE(saves.take(), 1);
    QCOMPARE(record(5).fav, QStringLiteral("1"));
    while (m_timers[1]->isActive())
        panel->shrinkTick();

    click(panel, "chkauto");
    QVERIFY(!child<QCheckBox>(panel, "chkauto")->isChecked());
    click(panel, "btnexit");
    QCOMPARE(left.count(), 1);
    QVERIFY(!m_timers[0]->isActive());
}

void TestDrillPanels::wordMemoryLongPhraseStaysBetweenBands_data() {
    QTest::addColumn<QSize>("area");
    QTest::newRow("1366 x 768") << Area1366;
    QTest::newRow("1024 x 600") << Area1024;
    QTest::newRow("800 x 600") << Area800;
}

void TestDrillPanels::wordMemoryLongPhraseStaysBetweenBands() {
    QFETCH(QSize, area);
    chooseUnit(6);
    auto *panel = new WordMemoryPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->resize(area);
    panel->start();
    while (m_timers[0]->isActive())
        panel->slideInTick();
    QLabel *word = panel->wordLabel();
    QCOMPARE(word->text(), QStringLiteral("What's your telephone number?"));
    const QRect top = child(panel, "Panel6")->geometry();
    const QRect bottom = child(panel, "Panel2")->geometry();
    // The whole phrase shows between the bands: the label is as high as its wrapped text.
    QVERIFY2(word->geometry().top() > top.bottom(), qPrintable(QString::number(word->y())));
    QVERIFY(word->geometry().bottom() < bottom.top());
    QVERIFY(word->heightForWidth(word->width()) <= word->height());
    QVERIFY(word->font().pointSize() >= 12);
    QVERIFY(child(panel, "pnl_dcjy_total")->isVisible());

    // "朗读中文" reads the meaning, not the English phrase.
    click(panel, "btn_chinese_dcjy");
    QCOMPARE(m_sound.played.last(),
             m_context->layout().soundFile(QStringLiteral("你的电话号码是多少？")));

    // After "没记住" the next word comes back at full size.
    click(panel, "btn_shengci");
    while (m_timers[1]->isActive())
        panel->shrinkTick();
    QCOMPARE(word->text(), QStringLiteral("cat"));
    QCOMPARE(word->font().pointSize(), WordMemoryDrill::WordFontPoints);
}

void TestDrillPanels::wordMemorySmallAreas_data() {
    wordMemoryLongPhraseStaysBetweenBands_data();
}

void TestDrillPanels::wordMemorySmallAreas() {
    QFETCH(QSize, area);
    chooseUnit(1);
    auto *panel = new WordMemoryPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->resize(area);
    panel->start();
    while (m_timers[0]->isActive())
        panel->slideInTick();
    checkAllInside(panel);
    // "没记住" leaves the option's label free.
    const QRect option = child(panel, "Label6")->geometry();
    for (const char *name : {"btn_shengci", "btn_remember", "btnexit"})
        QVERIFY2(!child(panel, name)->geometry().intersects(option), name);
    // Still the real buttons answer.
    click(panel, "btn_remember");
    QCOMPARE(panel->drill()->remaining(), 4);
}

// --- listening choice --------------------------------------------------------------------------

void TestDrillPanels::listeningCountsEveryTryAndPauses() {
    chooseUnit(1);
    auto *panel = new ListeningChoicePanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    QVERIFY(panel->canStart());
    panel->start();
    const auto &question = panel->drill()->question();
    QCOMPARE(question.prompt, QStringLiteral("apple"));
    for (const char *name : {"lbl_tylx_word", "btn1", "btn4", "rb_english", "btn_tylx_close"})
        QVERIFY2(panel->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
    QVERIFY(!panel->feedbackPicture()->isVisible());
    QCOMPARE(panel->promptLabel()->text(), QStringLiteral("apple"));
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("lbl_tylx_shengyu"))->text(),
             QStringLiteral("还剩5题  "));
    const int right = question.answerIndex;
    QCOMPARE(panel->optionButton(right)->text(), QStringLiteral("苹果"));
    const int wrong = (right + 1) % 4;

    SaveCounter saves(wordFile());
    panel->optionButton(wrong)->click();
    QCOMPARE(saves.take(), 1);
    QCOMPARE(record(1).testTotal, 1);
    QCOMPARE(record(1).testRight, 0);
    QCOMPARE(record(1).fav, QStringLiteral("1"));
    QVERIFY(m_timers[1]->isActive()); // the wrong picture stays 5.5 s
    QVERIFY(m_sound.played.last().contains(QStringLiteral("think")));

    panel->optionButton(right)->click();
    QCOMPARE(saves.take(), 1);
    QCOMPARE(record(1).testTotal, 2);
    QCOMPARE(record(1).testRight, 1);
    QVERIFY(!panel->isEnabled());
    QVERIFY(m_timers[0]->isActive());

    // Clicks during the pause count nothing.
    panel->choose(right);
    panel->choose(wrong);
    QCOMPARE(saves.take(), 0);

    panel->nextQuestionTimeout();
    QVERIFY(panel->isEnabled());
    QCOMPARE(panel->drill()->question().prompt, QStringLiteral("banana"));
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("lbl_tylx_shengyu"))->text(),
             QStringLiteral("还剩4题  "));
}

void TestDrillPanels::listeningTooFewWords() {
    chooseUnit(3);
    auto *panel = new ListeningChoicePanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    QVERIFY(!panel->canStart());
    QCOMPARE(m_dialogs.last().title, ListeningTitle());
    QCOMPARE(m_dialogs.last().text, ListeningTooFewWordsText());
}

void TestDrillPanels::listeningNoAnswerInTooltips() {
    chooseUnit(1);
    auto *panel = new ListeningChoicePanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    checkNoTooltipHolds(panel, panel->drill()->question().answer);
    // Nor in the other mode.
    click(panel, "Label3");
    QVERIFY(child<QRadioButton>(panel, "rb_chinese")->isChecked());
    QTest::mouseClick(panel->optionButton(panel->drill()->question().answerIndex), Qt::LeftButton);
    panel->nextQuestionTimeout();
    QCOMPARE(panel->drill()->question().answer, QStringLiteral("banana"));
    checkNoTooltipHolds(panel, QStringLiteral("banana"));
}

void TestDrillPanels::listeningKeys_data() {
    QTest::addColumn<bool>("letters");
    QTest::newRow("1 to 4") << false;
    QTest::newRow("A to D") << true;
}

void TestDrillPanels::listeningKeys() {
    QFETCH(bool, letters);
    chooseUnit(1);
    auto *panel = new ListeningChoicePanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    const auto keyOf = [letters](int option) {
        return Qt::Key((letters ? Qt::Key_A : Qt::Key_1) + option);
    };
    const int right = panel->drill()->question().answerIndex;
    const int wrong = (right + 2) % 4;
    for (int i = 0; i < 4; ++i) {
        const QString tip = panel->optionButton(i)->toolTip();
        QVERIFY2(tip.contains(QString::number(i + 1)) && tip.contains(QChar(u'A' + i)),
                 qPrintable(tip));
    }
    // Space reads the prompt again.
    const qsizetype played = m_sound.played.size();
    QTest::keyClick(panel, Qt::Key_Space);
    QCOMPARE(m_sound.played.size(), played + 1);
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("apple")));
    // So does a click on it.
    click(panel, "lbl_tylx_word");
    QCOMPARE(m_sound.played.size(), played + 2);
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("apple")));
    // The labels choose the mode and toggle the option.
    click(panel, "Label3");
    QVERIFY(child<QRadioButton>(panel, "rb_chinese")->isChecked());
    click(panel, "Label4");
    QVERIFY(child<QRadioButton>(panel, "rb_english")->isChecked());
    click(panel, "Label1");
    QVERIFY(!child<QCheckBox>(panel, "chk_tylx_auto")->isChecked());
    click(panel, "chk_tylx_auto");
    QVERIFY(child<QCheckBox>(panel, "chk_tylx_auto")->isChecked());

    QTest::keyClick(panel, keyOf(wrong));
    QCOMPARE(record(1).testTotal, 1);
    QCOMPARE(record(1).testRight, 0);
    QTest::keyClick(panel, keyOf(right));
    QCOMPARE(record(1).testTotal, 2);
    QCOMPARE(record(1).testRight, 1);
    // During the pause keys count nothing.
    QTest::keyClick(panel, keyOf(wrong));
    QCOMPARE(record(2).testTotal, 0);
    panel->nextQuestionTimeout();
    QCOMPARE(panel->drill()->question().prompt, QStringLiteral("banana"));
}

void TestDrillPanels::listeningModeWithTooFewOptionsIsRefused() {
    chooseUnit(7);
    auto *panel = new ListeningChoicePanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    QSignalSpy practice(panel, &ListeningChoicePanel::practicePageRequested);
    QVERIFY(panel->canStart());
    panel->start();
    const int shown = int(m_dialogs.shown.size());
    // Two English texts cannot make four options: the learner is told at once.
    click(panel, "Label3");
    QCOMPARE(m_dialogs.shown.size(), shown + 1);
    QCOMPARE(m_dialogs.last().title, ListeningTitle());
    QCOMPARE(m_dialogs.last().text, ListeningTooFewWordsText());
    QVERIFY(child<QRadioButton>(panel, "rb_english")->isChecked());
    QVERIFY(!child<QRadioButton>(panel, "rb_chinese")->isChecked());
    // The drill goes on in its mode, with words left.
    QTest::mouseClick(panel->optionButton(panel->drill()->question().answerIndex), Qt::LeftButton);
    panel->nextQuestionTimeout();
    QCOMPARE(practice.count(), 0);
    QCOMPARE(m_dialogs.shown.size(), shown + 1);
    QCOMPARE(panel->drill()->remaining(), 3);
    QCOMPARE(panel->drill()->question().prompt, QStringLiteral("can"));
    QVERIFY(panel->drill()->question().promptIsEnglish);
}

void TestDrillPanels::listeningSmallAreas_data() {
    QTest::addColumn<QSize>("area");
    QTest::newRow("1366 x 768") << Area1366;
    QTest::newRow("1024 x 600") << Area1024;
    QTest::newRow("800 x 600") << Area800;
}

void TestDrillPanels::listeningSmallAreas() {
    QFETCH(QSize, area);
    chooseUnit(1);
    auto *panel = new ListeningChoicePanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->resize(area);
    panel->start();
    checkAllInside(panel);
    const QRect prompt = panel->promptLabel()->geometry();
    const QRect top = child(panel, "Panel3")->geometry();
    const QRect bottom = child(panel, "pnl_tylx_bottom")->geometry();
    QVERIFY(prompt.top() > top.bottom());
    for (int i = 0; i < 4; ++i) {
        const QRect option = panel->optionButton(i)->geometry();
        QVERIFY2(!option.intersects(prompt), qPrintable(QString::number(i)));
        QVERIFY(option.bottom() < bottom.top());
        // The option's text fits its button.
        const QFontMetrics metrics(panel->optionButton(i)->font());
        QVERIFY(metrics.horizontalAdvance(panel->optionButton(i)->text()) < option.width());
    }
    // The labels of the bottom band do not meet.
    const QList<QWidget *> items = {child(panel, "Label1"), child(panel, "rb_chinese"),
                                    child(panel, "Label3"), child(panel, "rb_english"),
                                    child(panel, "Label4"), child(panel, "btn_tylx_close")};
    for (int i = 0; i < items.size(); ++i)
        for (int j = i + 1; j < items.size(); ++j)
            QVERIFY2(!items[i]->geometry().intersects(items[j]->geometry()),
                     qPrintable(items[i]->objectName() + u' ' + items[j]->objectName()));
    // A wrong answer's picture takes no click from the options under it.
    const int right = panel->drill()->question().answerIndex;
    QTest::mouseClick(panel->optionButton((right + 1) % 4), Qt::LeftButton);
    QVERIFY(panel->feedbackPicture()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QTest::mouseClick(panel->optionButton(right), Qt::LeftButton);
    QCOMPARE(record(1).testRight, 1);
    QSignalSpy left(panel, &ListeningChoicePanel::leave);
    panel->nextQuestionTimeout();
    click(panel, "btn_tylx_close");
    QCOMPARE(left.count(), 1);
}

// --- letter completion -------------------------------------------------------------------------

namespace {

QString hiddenLetters(const LetterCompletionDrill &drill) {
    QString letters;
    for (const auto &cell : drill.cells())
        if (cell.blank)
            letters.append(cell.character);
    return letters;
}

} // namespace

void TestDrillPanels::letterInputMethodTextFillsBlanks() {
    chooseUnit(1);
    auto *panel = new LetterCompletionPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    QVERIFY(m_timers[1]->isActive()); // the mark blinks
    for (const char *name : {"pnl_bqdc_main", "lbl1", "pnlkeyboard", "chk_bqdc_read", "shpshow"})
        QVERIFY2(panel->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
    QVERIFY(!panel->cells()[panel->drill()->cells().size()]->isVisible());
    const QString hidden = hiddenLetters(*panel->drill());
    QVERIFY(!hidden.isEmpty());

    // A Chinese input method hands the letters over as committed text.
    QInputMethodEvent commit;
    commit.setCommitString(hidden.toUpper());
    QCoreApplication::sendEvent(panel, &commit);
    // Every cell now shows its letter: the blanks what was committed, made lower case.
    for (int i = 0; i < panel->drill()->cells().size(); ++i)
        QCOMPARE(panel->cells()[i]->text(), QString(panel->drill()->cells()[i].character));

    SaveCounter saves(wordFile());
    panel->judge();
    QCOMPARE(saves.take(), 1);
    QCOMPARE(record(1).testRight, 1);
    QCOMPARE(record(1).testTotal, 1);
    QCOMPARE(panel->judgementTag(), 0);
    panel->judgementTimeout();
    QCOMPARE(panel->drill()->currentEnglish(), QStringLiteral("banana"));
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("lbl_bqdc_total"))->text(),
             QStringLiteral("还剩单词：4个　"));
}

void TestDrillPanels::letterKeysAndEnter() {
    chooseUnit(1);
    auto *panel = new LetterCompletionPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    const QString hidden = hiddenLetters(*panel->drill());
    for (const QChar letter : hidden) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QString(letter.toUpper()));
        QVERIFY(panel->handleKey(&press));
    }
    for (const auto &cell : panel->drill()->cells())
        if (cell.blank)
            QCOMPARE(cell.entered, cell.character.toLower());
    QKeyEvent enterPress(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QVERIFY(panel->handleKey(&enterPress)); // taken, so no button is pressed by it
    QCOMPARE(record(1).testTotal, 0);       // judged on the release only
    QKeyEvent enterRelease(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier,
                           QStringLiteral("\r"));
    QVERIFY(panel->handleKey(&enterRelease));
    QCOMPARE(record(1).testRight, 1);
    // Keys that type nothing are left to the controls.
    QKeyEvent arrow(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QVERIFY(!panel->handleKey(&arrow));
}

void TestDrillPanels::letterWrongJudgementKeepsEntries() {
    chooseUnit(1);
    auto *panel = new LetterCompletionPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    // Nothing entered: wrong, counted, and the word stays with the learner's entries.
    panel->judge();
    QCOMPARE(record(1).testTotal, 1);
    QCOMPARE(record(1).fav, QStringLiteral("1"));
    QCOMPARE(panel->judgementTag(), 1);
    panel->enterLetter(u'z');
    panel->judgementTimeout();
    QCOMPARE(panel->drill()->currentEnglish(), QStringLiteral("apple"));
    int firstBlank = -1;
    for (int i = 0; i < panel->drill()->cells().size() && firstBlank < 0; ++i)
        if (panel->drill()->cells()[i].blank)
            firstBlank = i;
    QVERIFY(firstBlank >= 0);
    QCOMPARE(panel->cells()[firstBlank]->text(), QStringLiteral("z"));
    panel->judge();
    QCOMPARE(record(1).testTotal, 2);
    // "重新输入" empties every blank.
    panel->clearEntries();
    for (const auto &cell : panel->drill()->cells())
        QVERIFY(cell.entered.isNull());
}

void TestDrillPanels::letterSecondJudgementAfterRightIgnored() {
    chooseUnit(1);
    auto *panel = new LetterCompletionPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    for (const QChar letter : hiddenLetters(*panel->drill()))
        panel->enterLetter(letter);
    panel->judge();
    QCOMPARE(panel->drill()->remaining(), 4);
    // A second Enter while the tick shows must not judge the next word by the old cells.
    panel->judge();
    QCOMPARE(panel->drill()->remaining(), 4);
    QCOMPARE(record(2).testTotal, 0);
}

void TestDrillPanels::letterWordWithNothingToHide() {
    chooseUnit(5);
    auto *panel = new LetterCompletionPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    QCOMPARE(panel->drill()->currentEnglish(), QStringLiteral("?!"));
    QCOMPARE(panel->cells()[0]->text(), QStringLiteral("?"));
    QVERIFY(!panel->inputMark()->isVisible());
    SaveCounter saves(wordFile());
    panel->enterLetter(u'a');
    panel->judge(); // nothing to judge
    QCOMPARE(saves.take(), 0);
    // After its moment on screen the word counts as done, without touching the counters.
    panel->skipWordWithoutLetters();
    QCOMPARE(saves.take(), 0);
    QCOMPARE(panel->drill()->currentEnglish(), QStringLiteral("cat"));
    QCOMPARE(panel->drill()->remaining(), 1);
    QVERIFY(panel->inputMark()->isVisible());
    QCOMPARE(record(9).testTotal, 0);
    // A second call while a usual word stands changes nothing.
    const QString hidden = hiddenLetters(*panel->drill());
    panel->skipWordWithoutLetters();
    QCOMPARE(panel->drill()->currentEnglish(), QStringLiteral("cat"));
    QCOMPARE(hiddenLetters(*panel->drill()), hidden);
}

void TestDrillPanels::letterButtonsClicked() {
    chooseUnit(1);
    auto *panel = new LetterCompletionPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    QSignalSpy left(panel, &LetterCompletionPanel::leave);
    panel->start();
    const QString hidden = hiddenLetters(*panel->drill());
    // A letter that is not hidden, typed on the on-screen keyboard.
    QChar other = u'z';
    while (hidden.contains(other))
        other = QChar(other.unicode() - 1);
    click(panel, qPrintable(QStringLiteral("btn_key_%1").arg(other)));
    bool entered = false;
    for (const auto &cell : panel->drill()->cells())
        entered = entered || cell.entered == other;
    QVERIFY(entered);
    click(panel, "btn_bqdc_clear");
    for (const auto &cell : panel->drill()->cells())
        QVERIFY(cell.entered.isNull());
    // "重新输入" leaves the mark where it was: a click on the first blank takes it back there.
    int firstBlank = 0;
    while (!panel->drill()->cells()[firstBlank].blank)
        ++firstBlank;
    QTest::mouseClick(panel->cells()[firstBlank], Qt::LeftButton);
    QCOMPARE(panel->drill()->mark(), firstBlank);
    for (const QChar letter : hidden)
        click(panel, qPrintable(QStringLiteral("btn_key_%1").arg(letter.toLower())));
    QVERIFY(child(panel, "btn_bqdc_judge")->toolTip().contains(QStringLiteral("回车")));
    click(panel, "btn_bqdc_judge");
    QCOMPARE(record(1).testRight, 1);
    panel->judgementTimeout();
    QCOMPARE(panel->drill()->currentEnglish(), QStringLiteral("banana"));

    click(panel, "btn_bqdc_read");
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("banana")));
    // A click on a blank cell takes the mark there.
    int lastBlank = -1;
    for (int i = 0; i < panel->drill()->cells().size(); ++i)
        if (panel->drill()->cells()[i].blank)
            lastBlank = i;
    QTest::mouseClick(panel->cells()[lastBlank], Qt::LeftButton);
    QCOMPARE(panel->drill()->mark(), lastBlank);
    // The labels toggle their options.
    for (const auto &[label, box] :
         {std::pair{"Label8", "chk_bqdc_rem"}, std::pair{"Label10", "chk_bqdc_read"}}) {
        const bool before = child<QCheckBox>(panel, box)->isChecked();
        click(panel, label);
        QCOMPARE(child<QCheckBox>(panel, box)->isChecked(), !before);
    }
    click(panel, "btn_bqdc_close");
    QCOMPARE(left.count(), 1);
}

void TestDrillPanels::letterNoHiddenLetterInTooltips() {
    chooseUnit(1);
    auto *panel = new LetterCompletionPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    for (const QChar letter : hiddenLetters(*panel->drill()))
        checkNoTooltipHolds(panel, QString(letter));
}

void TestDrillPanels::letterSmallAreas_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<int>("unit");
    QTest::newRow("1366 x 768, 32 characters") << Area1366 << 8;
    QTest::newRow("1024 x 600, 32 characters") << Area1024 << 8;
    QTest::newRow("1024 x 600") << Area1024 << 1;
    QTest::newRow("800 x 600") << Area800 << 1;
    QTest::newRow("800 x 600, 32 characters") << Area800 << 8;
}

void TestDrillPanels::letterSmallAreas() {
    QFETCH(QSize, area);
    QFETCH(int, unit);
    chooseUnit(unit);
    auto *panel = new LetterCompletionPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->resize(area);
    panel->start();
    checkAllInside(panel);
    // The row of cells, the read button and the place of the judgement picture stay clear of
    // the keyboard and the bands.
    const QRect row = child(panel, "pnl_bqdc_main")->geometry();
    const QRect keyboard = child(panel, "pnlkeyboard")->geometry();
    QVERIFY(!row.intersects(keyboard));
    QVERIFY(row.top() > child(panel, "Panel5")->geometry().bottom());
    QVERIFY(!child(panel, "btn_bqdc_read")->geometry().intersects(row));
    // The captions of the keyboard are not cut off.
    for (const char *name : {"btn_bqdc_clear", "btn_bqdc_judge", "pnlkeyboard_caption"}) {
        auto *control = child(panel, name);
        const QString text = qobject_cast<QPushButton *>(control)
                                 ? qobject_cast<QPushButton *>(control)->text()
                                 : qobject_cast<QLabel *>(control)->text();
        QVERIFY2(QFontMetrics(control->font()).horizontalAdvance(text) <= control->width(), name);
    }
    // The picture appears inside the panel after a judgement.
    click(panel, "btn_bqdc_judge");
    QVERIFY(child(panel, "img_bqdc_show")->isVisible());
    QVERIFY(panel->rect().contains(child(panel, "img_bqdc_show")->geometry()));
    // Every letter key takes its letter.
    panel->judgementTimeout();
    for (const char *name : {"btn_key_a", "btn_key_n", "btn_key_m", "btn_key_z"})
        QVERIFY2(panel->rect().contains(rectIn(panel, child(panel, name))), name);
}

// --- dictation ---------------------------------------------------------------------------------

namespace {

void releaseEnter(QLineEdit *box) {
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(box, &release);
}

} // namespace

void TestDrillPanels::dictationTwoWordTyping() {
    chooseUnit(3);
    DictationListWindow results(*m_context);
    auto *panel = new DictationPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    panel->setResultWindow(&results);
    showPanel(panel);
    panel->enter();
    QVERIFY(panel->isVisible());
    QVERIFY(!panel->dictationView()->isVisible());
    for (const char *name : {"btn_wnnx1", "btnonpc", "cmb_timer", "Label2"})
        QVERIFY2(panel->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
    panel->startTyping();
    QVERIFY(panel->dictationView()->isVisible());
    for (const char *name : {"txtword", "btnnext", "btnreplay", "prog_In", "lbl_wnnx_state"})
        QVERIFY2(panel->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
    auto *state = panel->findChild<QLabel *>(QStringLiteral("lbl_wnnx_state"));
    auto *progress = panel->findChild<QProgressBar *>(QStringLiteral("prog_In"));
    auto *timeLeft = panel->findChild<QLabel *>(QStringLiteral("lbltimeleft"));
    QCOMPARE(state->text(),
             QStringLiteral("已经听写【1】词，共【2】词_______当前课程：") + m_context->unit.title);
    QCOMPARE(progress->value(), 50);
    QCOMPARE(timeLeft->text(), QStringLiteral("15　"));
    QVERIFY(m_timers[0]->isActive());
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("apple")));
    panel->countdownTimeout();
    QCOMPARE(timeLeft->text(), QStringLiteral("14　"));

    panel->answerBox()->setText(QStringLiteral(" Apple "));
    releaseEnter(panel->answerBox());
    QCOMPARE(progress->value(), 100);
    QVERIFY(state->text().startsWith(QStringLiteral("已经听写【2】词，共【2】词")));
    QVERIFY(panel->answerBox()->text().isEmpty());

    panel->answerBox()->setText(QStringLiteral("Tusday"));
    SaveCounter saves(wordFile());
    panel->step(); // "下一个" on the last word finishes
    QCOMPARE(m_dialogs.last().title, DictationFinishedTitle());
    QCOMPARE(m_dialogs.last().text, DictationFinishedText());
    QVERIFY(!m_timers[0]->isActive());
    QVERIFY(!panel->dictationView()->isVisible());
    QCOMPARE(progress->value(), 100);
    QCOMPARE(saves.take(), 0); // dictation never counts

    QVERIFY(results.isVisible());
    QTableWidget *list = results.list();
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->item(0, 4)->text(), QStringLiteral("Apple"));
    QCOMPARE(list->item(0, 5)->text(), QStringLiteral("√"));
    QCOMPARE(list->item(1, 5)->text(), QStringLiteral("×"));
    QVERIFY(!results.isTicked(0));
    QVERIFY(results.isTicked(1));
    QCOMPARE(list->item(1, 4)->foreground().color(), QColor(Qt::red));
    QCOMPARE(results.totals()->text(), QStringLiteral("单词总数：2，错词数：1 "));
    // The letters where the spelling went wrong are marked in the wrong row only.
    QVERIFY(!list->item(1, 4)->data(Qt::UserRole + 1).toString().isEmpty());
    QVERIFY(list->item(0, 4)->data(Qt::UserRole + 1).toString().isEmpty());
}

void TestDrillPanels::dictationResizeKeepsTypedText() {
    chooseUnit(3);
    auto *panel = new DictationPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->enter();
    panel->startTyping();
    panel->answerBox()->setText(QStringLiteral("app"));
    panel->resize(900, 560);
    QCOMPARE(panel->answerBox()->text(), QStringLiteral("app"));
    auto *next = panel->findChild<QPushButton *>(QStringLiteral("btnnext"));
    QCOMPARE(next->x(), (900 - next->width()) / 2);
    auto *typing = panel->findChild<QWidget *>(QStringLiteral("pnlpcword"));
    QCOMPARE(typing->y(), 560 / 2 + 40);
    // Moving on empties it.
    panel->step();
    QVERIFY(panel->answerBox()->text().isEmpty());
    QCOMPARE(panel->session()->typedAnswers(), QStringList{QStringLiteral("app")});
}

void TestDrillPanels::dictationEnterOnBlankAnswer_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("position");
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("blanks") << QStringLiteral("   ") << 1;
    QTest::newRow("word") << QStringLiteral("apple") << 2;
}

void TestDrillPanels::dictationEnterOnBlankAnswer() {
    QFETCH(QString, typed);
    QFETCH(int, position);
    chooseUnit(3);
    auto *panel = new DictationPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->enter();
    panel->startTyping();
    panel->answerBox()->setText(typed);
    releaseEnter(panel->answerBox());
    QCOMPARE(panel->session()->position(), position);
}

void TestDrillPanels::dictationManualPaper() {
    chooseUnit(3);
    auto *panel = new DictationPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->enter();
    panel->findChild<QComboBox *>(QStringLiteral("cmb_timer"))->setCurrentIndex(7); // "手动"
    panel->startPaper();
    QVERIFY(!panel->typing());
    QVERIFY(!m_timers[0]->isActive());
    QVERIFY(!m_timers[1]->isActive());
    QVERIFY(panel->findChild<QLabel *>(QStringLiteral("lbltimeleft"))->text().isEmpty());
    QCOMPARE(panel->session()->position(), 1);
    panel->replay();
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("apple")));
    panel->findChild<QPushButton *>(QStringLiteral("btnnext"))->click();
    QCOMPARE(panel->session()->position(), 2);
    QVERIFY(panel->findChild<QLabel *>(QStringLiteral("lbltimeleft"))->text().isEmpty());
}

void TestDrillPanels::dictationUnitsTooSmall_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("noWordsSignal");
    QTest::newRow("no words") << 4 << DictationNoWordsText() << true;
    QTest::newRow("one word") << 2 << DictationOneWordText() << false;
}

void TestDrillPanels::dictationUnitsTooSmall() {
    QFETCH(int, unit);
    QFETCH(QString, text);
    QFETCH(bool, noWordsSignal);
    chooseUnit(unit);
    auto *panel = new DictationPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    m_panel.reset(panel);
    QSignalSpy noWords(panel, &DictationPanel::noWords);
    panel->enter();
    QCOMPARE(m_dialogs.last().title, DictationTitle());
    QCOMPARE(m_dialogs.last().text, text);
    QCOMPARE(noWords.count(), noWordsSignal ? 1 : 0);
    QVERIFY(!panel->isVisible());
}

// --- the result window -------------------------------------------------------------------------

void TestDrillPanels::resultFlagsTickedWordsInOneSave() {
    chooseUnit(1);
    DictationListWindow results(*m_context);
    results.showResults(m_context->unit.words,
                        {QStringLiteral("apple"), QStringLiteral("banan"), QStringLiteral("cat"),
                         QStringLiteral("dgo"), QString()},
                        wordFile(), QPoint(0, 0));
    QCOMPARE(results.totals()->text(), QStringLiteral("单词总数：5，错词数：3 "));
    // The columns share the list's width without a sideways scroll bar.
    QTableWidget *list = results.list();
    int columns = 0;
    for (int column = 0; column < list->columnCount(); ++column)
        columns += list->isColumnHidden(column) ? 0 : list->columnWidth(column);
    QVERIFY2(columns <= list->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(columns).arg(list->viewport()->width())));
    QVERIFY(columns > list->viewport()->width() - 12);
    SaveCounter saves(wordFile());
    m_dialogs.questionAnswers.enqueue(true);
    results.addTickedToNewWords();
    QCOMPARE(saves.take(), 1);
    QCOMPARE(m_dialogs.last().title, QStringLiteral("生词添加成功！"));
    QCOMPARE(m_dialogs.last().text, QStringLiteral("已经成功将选中的3个单词加入生词！"));
    const QStringList expected = {u"0"_qs, u"1"_qs, u"0"_qs, u"1"_qs, u"1"_qs};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(record(i + 1).fav, expected[i]);

    // "No" writes nothing.
    m_dialogs.questionAnswers.enqueue(false);
    results.addTickedToNewWords();
    QCOMPARE(saves.take(), 0);
}

void TestDrillPanels::resultNothingTickedWritesNothing() {
    chooseUnit(1);
    DictationListWindow results(*m_context);
    results.showResults(m_context->unit.words, {u"x"_qs, u"y"_qs, u"z"_qs, u"w"_qs, u"v"_qs},
                        wordFile(), QPoint(0, 0));
    results.setAllTicked(false);
    SaveCounter saves(wordFile());
    results.addTickedToNewWords();
    QCOMPARE(saves.take(), 0);
    QCOMPARE(m_dialogs.last().text,
             QStringLiteral("没有选中要加入的生词。\r请保证单词最前面的复选框选中"));

    // A window without rows says so before asking.
    results.close();
    QCOMPARE(results.list()->rowCount(), 0);
    const int asked = int(m_dialogs.shown.size());
    results.addTickedToNewWords();
    QCOMPARE(m_dialogs.shown.size(), asked + 1);
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Information);
    QCOMPARE(m_dialogs.last().text, QStringLiteral("没有选中单词记录。"));
}

void TestDrillPanels::resultUnreadableWordFile() {
    chooseUnit(1);
    DictationListWindow results(*m_context);
    results.showResults(m_context->unit.words, {u"x"_qs, u"y"_qs, u"z"_qs, u"w"_qs, u"v"_qs},
                        m_dir->path() + QStringLiteral("/Data/RJ/xml/missing.xml"), QPoint(0, 0));
    results.addTickedToNewWords();
    QCOMPARE(m_dialogs.last().title, QStringLiteral("添加生词说明！"));
    QCOMPARE(m_dialogs.last().text, QStringLiteral("词库信息错误，添加生词失败！"));
}

void TestDrillPanels::resultPaperMode() {
    chooseUnit(3);
    DictationListWindow results(*m_context);
    results.showResults(m_context->unit.words, {}, wordFile(), QPoint(0, 0));
    QVERIFY(!results.typingMode());
    QVERIFY(results.list()->isColumnHidden(5));
    QVERIFY(results.list()->isColumnHidden(6));
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(results.list()->item(row, 4)->text(), QStringLiteral("纸上听写"));
        QVERIFY(!results.isTicked(row));
    }
    QCOMPARE(results.totals()->text(), QStringLiteral("单词总数：2个，在纸上听写。"));
    QCOMPARE(results.list()->item(0, 0)->background().color(), QColor(184, 206, 248));
    QCOMPARE(results.list()->item(1, 0)->background().color(), QColor(180, 180, 218));
    QVERIFY(results.windowFlags() & Qt::WindowStaysOnTopHint);
}

void TestDrillPanels::resultRowClickAndSelectAll() {
    chooseUnit(3);
    DictationListWindow results(*m_context);
    results.showResults(m_context->unit.words, {}, wordFile(), QPoint(0, 0));
    results.clickRow(1);
    QVERIFY(results.isTicked(1));
    QCOMPARE(results.list()->currentRow(), 1);
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("Tuesday")));
    results.clickRow(1);
    QVERIFY(!results.isTicked(1));
    results.setAllTicked(true);
    QVERIFY(results.isTicked(0) && results.isTicked(1));
    results.setAllTicked(false);
    QVERIFY(!results.isTicked(0) && !results.isTicked(1));
}

// --- key points --------------------------------------------------------------------------------

void TestDrillPanels::keyPointsEqualElementName_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("shown");
    QTest::newRow("lesson3, not lesson30") << 3 << QStringLiteral("第三单元要点");
    QTest::newRow("lesson30") << 30 << QStringLiteral("第三十单元要点");
    QTest::newRow("no element") << 4 << QString();
    QTest::newRow("rtf") << 5 << QStringLiteral("Bold point");
}

void TestDrillPanels::keyPointsEqualElementName() {
    QFETCH(int, unit);
    QFETCH(QString, shown);
    const QString rtf =
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\b Bold\\b0  point\\par}");
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<book>\n"
                       "<lesson30 LessonInfo=\"%1\"/>\n<lesson3 LessonInfo=\"%2\"/>\n"
                       "<lesson5 LessonInfo=\"%3\"/>\n</book>\n")
            .arg(EncodeField(QStringLiteral("第三十单元要点")).toHtmlEscaped(),
                 EncodeField(QStringLiteral("第三单元要点")).toHtmlEscaped(),
                 EncodeField(rtf).toHtmlEscaped());
    QFile file(m_context->layout().keyPointsFile(2));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml.toUtf8());
    file.close();

    KeyPointsWindow window(*m_context);
    window.setUnit(14, unit);
    window.loadKeyPoints();
    QCOMPARE(window.textView()->toPlainText().trimmed(), shown);
    QCOMPARE(m_dialogs.shown.size(), 0);
    if (unit == 5)
        QVERIFY(window.textView()->toHtml().contains(QStringLiteral("font-weight")));
}

void TestDrillPanels::keyPointsMissingFile() {
    QFile::remove(m_context->layout().keyPointsFile(3));
    KeyPointsWindow window(*m_context);
    window.setUnit(15, 1);
    window.loadKeyPoints();
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Error);
    QCOMPARE(m_dialogs.last().title, QStringLiteral("课文要点文件丢失或损坏"));
    QVERIFY(window.textView()->toPlainText().isEmpty());
    QVERIFY(window.isModal() || window.windowModality() == Qt::ApplicationModal);
}

void TestDrillPanels::writeKeyPoints(int volume, const QList<QPair<QString, QString>> &units) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<book>\n";
    for (const auto &[name, text] : units)
        xml += "<" + name.toUtf8() + " LessonInfo=\"" + EncodeField(text).toUtf8() + "\"/>\n";
    xml += "</book>\n";
    QFile file(m_context->layout().keyPointsFile(volume));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(xml), xml.size());
}

void TestDrillPanels::keyPointsRtfFromChineseEditors() {
    // Bytes in the code page followed at once by letters, and Chinese right after \par.
    writeKeyPoints(1, {{QStringLiteral("lesson2"),
                        QStringLiteral("{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d8\\'b5\\'e3abc"
                                       "\\par第二行\\b 3\\'b5\\'e3}")}});
    KeyPointsWindow window(*m_context);
    window.setUnit(13, 2);
    window.loadKeyPoints();
    QCOMPARE(window.textView()->toPlainText(), QStringLiteral("重点abc\n第二行3点"));
}

void TestDrillPanels::keyPointsHugeTextIsCut_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    const QString line = QStringLiteral("一般现在时 simple present 0123456789");
    const qsizetype lines = KeyPointsDocument::ShownCharacters / (line.size() + 1);
    QTest::newRow("plain, cut") << (line + u'\n').repeated(lines + 100) << true;
    QTest::newRow("plain, under the limit") << (line + u'\n').repeated(lines) << false;
    QTest::newRow("rtf, cut")
        << QStringLiteral("{\\rtf1\\ansi ") +
               (QStringLiteral("{\\b ") + line + QStringLiteral("}\\par ")).repeated(lines + 100) +
               u'}'
        << true;
}

void TestDrillPanels::keyPointsHugeTextIsCut() {
    QFETCH(QString, text);
    QFETCH(bool, cut);
    writeKeyPoints(1, {{QStringLiteral("lesson1"), text}});
    KeyPointsWindow window(*m_context);
    window.setUnit(13, 1);
    window.loadKeyPoints();
    const QString shown = window.textView()->toPlainText();
    QCOMPARE(shown.endsWith(KeyPointsDocument::CutNote()), cut);
    QVERIFY(shown.size() <=
            KeyPointsDocument::ShownCharacters + KeyPointsDocument::CutNote().size() + 1);
    if (cut)
        QVERIFY(shown.size() > KeyPointsDocument::ShownCharacters - 100);
    QVERIFY(shown.startsWith(QStringLiteral("一般现在时 simple present")));
}

void TestDrillPanels::escapeClosesWindows() {
    writeKeyPoints(1, {{QStringLiteral("lesson1"), QStringLiteral("要点")}});
    KeyPointsWindow keyPoints(*m_context);
    keyPoints.setUnit(13, 1);
    keyPoints.show();
    QVERIFY(QTest::qWaitForWindowExposed(&keyPoints));
    QCOMPARE(keyPoints.textView()->toPlainText(), QStringLiteral("要点"));
    QTest::keyClick(keyPoints.textView(), Qt::Key_Escape);
    QVERIFY(!keyPoints.isVisible());

    chooseUnit(3);
    DictationListWindow results(*m_context);
    results.showResults(m_context->unit.words, {u"apple"_qs, u"x"_qs}, wordFile(), QPoint(0, 0));
    QVERIFY(results.isVisible());
    QTest::keyClick(results.list(), Qt::Key_Escape);
    QVERIFY(!results.isVisible());
    QCOMPARE(results.list()->rowCount(), 0);
}

void TestDrillPanels::dictationButtonsClicked() {
    chooseUnit(3);
    DictationListWindow results(*m_context);
    auto *panel = new DictationPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    panel->setResultWindow(&results);
    showPanel(panel);
    panel->enter();
    click(panel, "btnonpc");
    QVERIFY(panel->typing());
    QCOMPARE(panel->session()->position(), 1);
    click(panel, "btnreplay");
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("apple")));
    // Typed on the real box and ended with the real Enter key.
    QTest::keyClicks(panel->answerBox(), QStringLiteral("apple"));
    QTest::keyClick(panel->answerBox(), Qt::Key_Return);
    QCOMPARE(panel->session()->position(), 2);
    QTest::keyClicks(panel->answerBox(), QStringLiteral("tusday"));
    click(panel, "btnnext");
    QVERIFY(results.isVisible());
    QCOMPARE(results.list()->item(1, 4)->text(), QStringLiteral("tusday"));

    // "选择全部" and "将选中单词加入生词本" on the result window.
    click(&results, "chkall");
    QVERIFY(results.isTicked(0) && results.isTicked(1));
    click(&results, "chkall");
    QVERIFY(!results.isTicked(0) && !results.isTicked(1));
    QTableWidget *list = results.list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1, 2)).center());
    QVERIFY(results.isTicked(1));
    QVERIFY(!results.isTicked(0));
    SaveCounter saves(wordFile());
    m_dialogs.questionAnswers.enqueue(true);
    click(&results, "btnjudge");
    QCOMPARE(saves.take(), 1);
    QCOMPARE(m_dialogs.last().text, QStringLiteral("已经成功将选中的1个单词加入生词！"));
    QCOMPARE(record(8).fav, QStringLiteral("1"));
    results.close();

    // The paper dictation starts from its own button.
    click(panel, "btn_wnnx1");
    QVERIFY(!panel->typing());
    QCOMPARE(panel->session()->position(), 1);
}

void TestDrillPanels::dictationSmallAreas_data() {
    QTest::addColumn<QSize>("area");
    QTest::newRow("1366 x 768") << Area1366;
    QTest::newRow("1024 x 600") << Area1024;
    QTest::newRow("800 x 600") << Area800;
}

void TestDrillPanels::dictationSmallAreas() {
    QFETCH(QSize, area);
    chooseUnit(1);
    auto *panel = new DictationPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->resize(area);
    panel->enter();
    const auto fits = [](QLabel *label) {
        return QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width();
    };
    QVERIFY(fits(child<QLabel>(panel, "Label2")));
    checkAllInside(panel);
    click(panel, "btnonpc");
    checkAllInside(panel);
    QVERIFY(fits(child<QLabel>(panel, "lblinfo")));
    auto *state = child<QLabel>(panel, "lbl_wnnx_state");
    QVERIFY(fits(state));
    QVERIFY(state->text().startsWith(QStringLiteral("已经听写【1】词，共【5】词")));
}

QTEST_MAIN(TestDrillPanels)
#include "tst_drillpanels.moc"
