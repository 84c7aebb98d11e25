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
#include "drills/KeyPointsWindow.h"
#include "drills/LetterCompletionPanel.h"
#include "drills/ListeningChoicePanel.h"
#include "drills/WordMemoryPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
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

bool writeWordFile(const QString &programDir) {
    // A comment first, so that record positions start at 1.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<words>\n"
                                 "  <!-- drill words -->\n");
    const QList<QPair<QString, QList<Word>>> units = {{QStringLiteral("lesson101"), Unit1},
                                                      {QStringLiteral("lesson102"), Unit2},
                                                      {QStringLiteral("lesson103"), Unit3},
                                                      {QStringLiteral("lesson105"), Unit5}};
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

    void listeningCountsEveryTryAndPauses();
    void listeningTooFewWords();

    void letterInputMethodTextFillsBlanks();
    void letterKeysAndEnter();
    void letterWrongJudgementKeepsEntries();
    void letterSecondJudgementAfterRightIgnored();
    void letterWordWithNothingToHide();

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

    void keyPointsEqualElementName_data();
    void keyPointsEqualElementName();
    void keyPointsMissingFile();

private:
    void chooseUnit(int unit);
    QString wordFile() const { return m_context->layout().wordFile(1); }
    WordRecord record(int position) const;
    void showPanel(QWidget *panel);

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
    panel->notRememberClick();
    QCOMPARE(saves.take(), 0);
    QCOMPARE(record(1).fav, QStringLiteral("0"));
}

void TestDrillPanels::wordMemoryOneWordUnit() {
    chooseUnit(2);
    auto *panel = new WordMemoryPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    QSignalSpy left(panel, &WordMemoryPanel::leave);
    panel->start();
    panel->notRememberClick();
    while (m_timers[1]->isActive())
        panel->shrinkTick();
    QCOMPARE(panel->wordLabel()->text(), QStringLiteral("Good afternoon!"));
    QCOMPARE(left.count(), 0);

    SaveCounter saves(wordFile());
    panel->rememberClick();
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

// --- dictation ---------------------------------------------------------------------------------

namespace {

void releaseEnter(QLineEdit *box) {
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(box, &release);
}

} // namespace

void TestDrillPanels::dictationTwoWordTyping() {
    chooseUnit(3);
    Tfrm_wnnx_list results(*m_context);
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
    Tfrm_wnnx_list results(*m_context);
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
    Tfrm_wnnx_list results(*m_context);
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
    Tfrm_wnnx_list results(*m_context);
    results.showResults(m_context->unit.words, {u"x"_qs, u"y"_qs, u"z"_qs, u"w"_qs, u"v"_qs},
                        m_dir->path() + QStringLiteral("/Data/RJ/xml/missing.xml"), QPoint(0, 0));
    results.addTickedToNewWords();
    QCOMPARE(m_dialogs.last().title, QStringLiteral("添加生词说明！"));
    QCOMPARE(m_dialogs.last().text, QStringLiteral("词库信息错误，添加生词失败！"));
}

void TestDrillPanels::resultPaperMode() {
    chooseUnit(3);
    Tfrm_wnnx_list results(*m_context);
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
    Tfrm_wnnx_list results(*m_context);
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

    Tfrm_UnitInfo window(*m_context);
    window.setUnit(14, unit);
    window.loadKeyPoints();
    QCOMPARE(window.textView()->toPlainText().trimmed(), shown);
    QCOMPARE(m_dialogs.shown.size(), 0);
    if (unit == 5)
        QVERIFY(window.textView()->toHtml().contains(QStringLiteral("font-weight")));
}

void TestDrillPanels::keyPointsMissingFile() {
    QFile::remove(m_context->layout().keyPointsFile(3));
    Tfrm_UnitInfo window(*m_context);
    window.setUnit(15, 1);
    window.loadKeyPoints();
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Error);
    QCOMPARE(m_dialogs.last().title, QStringLiteral("课文要点文件丢失或损坏"));
    QVERIFY(window.textView()->toPlainText().isEmpty());
    QVERIFY(window.isModal() || window.windowModality() == Qt::ApplicationModal);
}

QTEST_MAIN(TestDrillPanels)
#include "tst_drillpanels.moc"
