// Easy memorisation: the range window (every volume counted from its own file, the last range
// kept for the run, files that cannot be read) and the memorisation window (modes, checking the
// typed word, groups, flags, positions without a record).
#include "WordbookFixture.h"
#include "sound/ChannelSlot.h"
#include "wordbook/EasyMemoRangeWindow.h"
#include "wordbook/EasyMemoWindow.h"
#include "wordbook/EnglishFont.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Builds count records whose English is word1, word2 ... and Chinese 词1, 词2 ..., so a position can
// be read back from the word shown; attributes stay empty.
QList<TestRecord> numberedWords(int count) {
    QList<TestRecord> records;
    for (int i = 1; i <= count; ++i)
        records.append({QStringLiteral("word%1").arg(i), QStringLiteral("词%1").arg(i), {}});
    return records;
}

} // namespace

class TestEasyMemoWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void sessionWalksTheGroup();
    void emptyGroupSession();

    void firstShowingStartsAtTheDefault();
    void everyVolumeCountsItsOwnFile_data();
    void everyVolumeCountsItsOwnFile();
    void lastRangeIsKeptForTheRun();
    void changingTheVolumeStartsAtTwentyGroups();
    void unreadableFileNamesTheFile();
    void memorisationRun();
    void typedWordIsChecked();
    void modes();
    void flagWritesTheFile();
    void positionWithoutARecordStops();
    void emptyGroupIsToldAboveAndChosenAgain();
    void addingAfterTheGroupEndedFlagsTheLastWord();
    void englishInALatinFamily();
    void rangeControlsAnswer();
    void memorisationControlsAnswerClicks_data();
    void memorisationControlsAnswerClicks();
};

// The screen is 1366 by 768. The options row and typed box are centred across the width, and the
// shown text and gauge span it. The gauge sits on the bottom edge at 768 - 24 = 744.
void TestEasyMemoWindows::layout() {
    EasyMemoLayoutSizes sizes;
    sizes.screen = QSize(1366, 768);
    sizes.options = QSize(900, 40);
    sizes.typed = QSize(560, 66);
    sizes.shownHeight = 150;
    sizes.replay = QSize(240, 120);
    sizes.buttons = QSize(550, 48);
    sizes.gaugeHeight = 24;
    const EasyMemoLayout l = LayOutEasyMemo(sizes);
    QCOMPARE(l.options, QRect(233, 20, 900, 40));
    QCOMPARE(l.typed, QRect(403, 438, 560, 66)); // 768 * 4 / 7 = 438
    QCOMPARE(l.shown, QRect(0, 164, 1366, 150)); // (438 + 40 - 150) / 2
    // The replay button is centred in the shown area: 164 + (150 - 120) / 2 = 179 down and (1366 -
    // 240) / 2 = 563 across.
    QCOMPARE(l.replay, QRect(563, 179, 240, 120));
    QCOMPARE(l.gauge, QRect(0, 744, 1366, 24));
    // The buttons share the typed box's left edge rather than being centred. They sit midway
    // between its bottom, 438 + 66 = 504, and the gauge top.
    QCOMPARE(l.buttons, QRect(403, 600, 550, 48)); // (744 + 504 - 48) / 2
}

void TestEasyMemoWindows::sessionWalksTheGroup() {
    QList<EasyMemoWord> words;
    for (int i = 0; i < 10; ++i)
        words.append({QStringLiteral("w%1").arg(i + 1), QString(), QString::number(i + 1)});
    // 10 / 5 = 2 words a group, so group 4 starts at 4 * 2 + 1 = 9.
    EasyMemoSession session(words, ComputeGroupRange(10, 5, 4)); // positions 9 and 10
    QCOMPARE(session.position(), 9);
    QCOMPARE(session.word().english, QStringLiteral("w9"));
    // The gauge counts the words in the group and stands at the current word's 1-based place.
    QCOMPARE(session.gaugeMaximum(), 2);
    QCOMPARE(session.gaugeValue(), 1);
    // remember is true while it moves to a further word and false once the group's last word has
    // been passed.
    QVERIFY(session.remember());
    QCOMPARE(session.word().english, QStringLiteral("w10"));
    QVERIFY(!session.remember());
    QVERIFY(!session.remember()); // every further press: still done
    QVERIFY(!session.hasWord());
    // The last word stays on screen, and it is the one flagged.
    QVERIFY(session.finished());
    QVERIFY(session.hasShownWord());
    QCOMPARE(session.shownWord().english, QStringLiteral("w10"));
    // The flag carries the position as text and the name of the attribute it writes.
    QCOMPARE(session.flag().position, QStringLiteral("10"));
    QCOMPARE(session.flag().name2, QStringLiteral("Fav"));
}

void TestEasyMemoWindows::emptyGroupSession() {
    QList<EasyMemoWord> words;
    for (int i = 0; i < 7; ++i)
        words.append({QStringLiteral("w%1").arg(i + 1), QString(), QString::number(i + 1)});
    // Seven words in twenty groups: the first nineteen hold none.
    EasyMemoSession empty(words, ComputeGroupRange(7, 20, 0));
    // An empty group is neither running nor finished, and has no word to show or flag.
    QVERIFY(empty.groupIsEmpty());
    QVERIFY(!empty.hasWord());
    QVERIFY(!empty.finished());
    QVERIFY(!empty.hasShownWord());
    // The twentieth group takes all seven words, starting at position 1.
    EasyMemoSession last(words, ComputeGroupRange(7, 20, 19));
    QVERIFY(!last.groupIsEmpty());
    QCOMPARE(last.word().english, QStringLiteral("w1"));
}

void TestEasyMemoWindows::firstShowingStartsAtTheDefault() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, numberedWords(436)));
    EasyMemoRangeWindow range(fixture.context());
    range.show();
    // The fields read volume index, group-count index and group. The first showing opens on the
    // first volume, ten groups and the first group.
    QCOMPARE(range.range(), (EasyMemoRange{0, 2, 0}));
    QCOMPARE(range.findChild<QComboBox *>(QStringLiteral("cmb_zushu"))->currentText(),
             QStringLiteral("分成10组"));
    QCOMPARE(range.groupBox()->currentText(), QStringLiteral("第1组"));
    QCOMPARE(range.groupBox()->count(), 10);
    // 436 / 10 = 43 words in the first group.
    QCOMPARE(range.infoText(), QStringLiteral("当前所选的组数中，单词数量为：43个"));
    // "分成20组", the twentieth group: positions 400 to 436.
    range.selectRange({0, 0, 19});
    QCOMPARE(range.groupRange().first, 400);
    QCOMPARE(range.groupRange().end, 437);
    QCOMPARE(range.infoText(), QStringLiteral("当前所选的组数中，单词数量为：37个"));
    // "不分组": one item, the whole volume.
    range.findChild<QComboBox *>(QStringLiteral("cmb_zushu"))->setCurrentIndex(4);
    QCOMPARE(range.groupBox()->count(), 1);
    QCOMPARE(range.groupBox()->itemText(0), QStringLiteral("本册全部单词"));
    QCOMPARE(range.groupRange().first, 1);
    QCOMPARE(range.groupRange().end, 437);
}

void TestEasyMemoWindows::everyVolumeCountsItsOwnFile_data() {
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstGroupSize");
    QTest::addColumn<int>("lastGroupSize");
    // 120 words in ten groups give 12 each with nothing over. 57 words give 5 each, and the last
    // group takes 57 - 9 * 5 = 12.
    QTest::newRow("七年级上册 with 120 words") << 1 << 120 << 12 << 12;
    QTest::newRow("八年级下册 with 57 words") << 4 << 57 << 5 << 12;
}

void TestEasyMemoWindows::everyVolumeCountsItsOwnFile() {
    QFETCH(int, volume);
    QFETCH(int, count);
    QFETCH(int, firstGroupSize);
    QFETCH(int, lastGroupSize);
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), volume, numberedWords(count)));
    EasyMemoRangeWindow range(fixture.context());
    range.show();
    // Selecting by index reads that volume's own file, so the count must match what was written
    // for it.
    range.selectRange({volume - 1, 2, 0});
    QCOMPARE(range.wordCount(), count);
    QCOMPARE(range.groupRange().size, firstGroupSize);
    range.selectRange({volume - 1, 2, 9});
    QCOMPARE(range.groupRange().size, lastGroupSize);
    // The last group ends one past the file's last word.
    QCOMPARE(range.groupRange().end, count + 1);
}

void TestEasyMemoWindows::lastRangeIsKeptForTheRun() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 3, numberedWords(60)));
    EasyMemoRangeWindow range(fixture.context());
    range.show();
    // Volume index 2, five groups and the fifth group are set through the drop-downs. The window
    // is then hidden and shown again, as between two uses.
    range.findChild<QComboBox *>(QStringLiteral("cmb_book"))->setCurrentIndex(2);
    range.findChild<QComboBox *>(QStringLiteral("cmb_zushu"))->setCurrentIndex(3);
    range.groupBox()->setCurrentIndex(4);
    range.hide();
    range.show();
    QCOMPARE(range.range(), (EasyMemoRange{2, 3, 4}));
    QCOMPARE(range.groupBox()->currentText(), QStringLiteral("第5组"));
    // 60 / 5 = 12 words, positions 49 to 60.
    QCOMPARE(range.infoText(), QStringLiteral("当前所选的组数中，单词数量为：12个"));
}

void TestEasyMemoWindows::changingTheVolumeStartsAtTwentyGroups() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    EasyMemoRangeWindow range(fixture.context());
    range.show();
    // Switching volume resets the count to twenty groups and the group to the first, whatever was
    // chosen before.
    range.findChild<QComboBox *>(QStringLiteral("cmb_book"))->setCurrentIndex(1);
    QCOMPARE(range.range(), (EasyMemoRange{1, 0, 0}));
    QCOMPARE(range.groupBox()->count(), 20);
}

void TestEasyMemoWindows::unreadableFileNamesTheFile() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    // The fifth volume's file is removed so reading it fails; the window must still open and count
    // nothing.
    QFile::remove(fixture.wordFile(5));
    EasyMemoRangeWindow range(fixture.context());
    range.show();
    range.selectRange({4, 2, 0});
    QCOMPARE(range.infoText(), QStringLiteral("当前所选的组数中，单词数量为：0个"));
    QVERIFY(fixture.dialogs.shown.isEmpty()); // the range window itself says nothing
    // Only starting tells the learner anything. start gives no memorisation window, the range
    // window stays up, and the message names the missing file.
    QCOMPARE(range.start(), nullptr);
    QVERIFY(range.isVisible());
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("轻松背单词说明！"));
    QVERIFY(fixture.dialogs.last().text.contains(QStringLiteral("hanzi5.xml")));
}

void TestEasyMemoWindows::memorisationRun() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, numberedWords(20)));
    EasyMemoRangeWindow range(fixture.context());
    range.show();
    // Group index 4 of four-word groups starts at 4 * 4 + 1 = 17.
    range.selectRange({0, 3, 4}); // five groups of four: positions 17 to 20
    EasyMemoWindow *run = range.start();
    QVERIFY(run);
    QVERIFY(run->isVisible());
    QVERIFY(!range.isVisible());
    QCOMPARE(run->session().word().english, QStringLiteral("word17"));
    auto *gauge = run->findChild<QProgressBar *>(QStringLiteral("pro_word"));
    // The gauge maximum is the group size and its value the 1-based place in the group.
    QCOMPARE(gauge->maximum(), 4);
    QCOMPARE(gauge->value(), 1);
    auto *remember = run->findChild<QPushButton *>(QStringLiteral("btn_remember"));
    // Three presses walk from word17 to word20 with no message.
    for (int i = 0; i < 3; ++i)
        remember->click();
    QCOMPARE(run->session().word().english, QStringLiteral("word20"));
    QCOMPARE(gauge->value(), 4);
    QVERIFY(fixture.dialogs.shown.isEmpty());
    remember->click();
    remember->click();
    QCOMPARE(fixture.dialogs.shown.size(), 2); // every press after the last word
    QCOMPARE(fixture.dialogs.last().text, GroupDoneText());
    QPointer<EasyMemoWindow> gone(run);
    run->findChild<QPushButton *>(QStringLiteral("btnexit"))->click();
    // QTRY_VERIFY runs the event loop so the closed window's deferred deletion can clear the
    // pointer.
    QTRY_VERIFY(!gone); // destroyed on close
}

void TestEasyMemoWindows::typedWordIsChecked() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1,
                              {{QStringLiteral("don’t"), QStringLiteral("不要"), {}},
                               {QStringLiteral("apple"), QStringLiteral("苹果"), {}}}));
    EasyMemoRangeWindow range(fixture.context());
    range.show();
    // Count index 4 takes the whole volume, so don’t is the first word and apple the second.
    range.selectRange({0, 4, 0});
    EasyMemoWindow *run = range.start();
    QVERIFY(run);
    auto *typed = run->findChild<QLineEdit *>(QStringLiteral("txtword"));
    typed->setText(QStringLiteral("dont"));
    // The full stop is typed as a key to give "dont.", which the spelling check takes as "don’t".
    QTest::keyClick(typed, Qt::Key_Period);
    QTest::keyClick(typed, Qt::Key_Return);
    // A right answer starts the answer timer rather than moving at once; the slot is fired by hand
    // below instead of waiting out the interval.
    QVERIFY(run->answerTimer()->isActive());
    // chkauto is ticked: the timer moves on.
    run->answerTimerFired();
    QCOMPARE(run->session().word().english, QStringLiteral("apple"));
    // Wrong: nothing but the sound.
    typed->setText(QStringLiteral("aple"));
    QTest::keyClick(typed, Qt::Key_Return);
    // After a wrong answer the answer timer stays idle and record 2 gets no TestTotal attribute.
    QVERIFY(!run->answerTimer()->isActive());
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 2, "TestTotal"), std::nullopt);
    // Unticked: a right spelling does not advance.
    run->findChild<QCheckBox *>(QStringLiteral("chkauto"))->setChecked(false);
    typed->setText(QStringLiteral("Apple"));
    QTest::keyClick(typed, Qt::Key_Return);
    run->answerTimerFired();
    QCOMPARE(run->session().word().english, QStringLiteral("apple"));
    run->close();
}

void TestEasyMemoWindows::modes() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, numberedWords(5)));
    EasyMemoRangeWindow range(fixture.context());
    range.show();
    range.selectRange({0, 4, 0});
    EasyMemoWindow *run = range.start();
    QVERIFY(run);
    // Reading English is the starting mode: the word is heard, not shown, so only the replay
    // button is visible.
    QCOMPARE(run->mode(), EasyMemoWindow::Mode::ReadEnglish);
    auto *shown = run->findChild<QLabel *>(QStringLiteral("lbl_show"));
    auto *replay = run->findChild<QWidget *>(QStringLiteral("btnreplay"));
    QVERIFY(!shown->isVisible());
    QVERIFY(replay->isVisible());
    run->setMode(EasyMemoWindow::Mode::ShowEnglish);
    QVERIFY(shown->isVisible());
    QVERIFY(!replay->isVisible());
    QCOMPARE(run->shownText(), QStringLiteral("word1"));
    // Showing English brings up a notice. After the record is cleared, switching to showing
    // Chinese must add none.
    QCOMPARE(fixture.dialogs.last().text, EnglishHintNotice());
    fixture.dialogs.shown.clear();
    run->setMode(EasyMemoWindow::Mode::ShowChinese);
    QCOMPARE(run->shownText(), QStringLiteral("词1"));
    QVERIFY(fixture.dialogs.shown.isEmpty());
    run->remember();
    // The shown text follows the session to the next word.
    QCOMPARE(run->shownText(), QStringLiteral("词2"));
    run->close();
}

void TestEasyMemoWindows::flagWritesTheFile() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, numberedWords(5)));
    EasyMemoRangeWindow range(fixture.context());
    range.show();
    range.selectRange({0, 4, 0});
    EasyMemoWindow *run = range.start();
    QVERIFY(run);
    // Counted elsewhere after the range was read: the flag keeps it.
    QVERIFY(UpdateWordRecord(fixture.wordFile(1), QStringLiteral("2"), QStringLiteral("TestTotal"),
                             QStringLiteral("1"), QString(), QString()));
    // One press moves to word2, position 2, which the flag then targets.
    run->remember();
    run->findChild<QPushButton *>(QStringLiteral("btn_shengci"))->click();
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 2, "Fav"), QStringLiteral("1"));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 2, "TestTotal"), QStringLiteral("1"));
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("轻松背单词说明！"));
    QVERIFY(fixture.dialogs.last().text.startsWith(
        QStringLiteral("单词[ word2 ]已经成功加入生词本！")));
    run->close();
}

void TestEasyMemoWindows::positionWithoutARecordStops() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QList<EasyMemoWord> words;
    for (int i = 1; i <= 3; ++i)
        words.append({QStringLiteral("w%1").arg(i), QString(), QString::number(i)});
    // A range reaching past the file's three records (the file shrank meanwhile).
    EasyMemoWindow run(fixture.context(), fixture.wordFile(1), EasyMemoSession(words, {3, 6, 3}));
    // The window lives on the stack here, so deletion on close is turned off.
    run.setAttribute(Qt::WA_DeleteOnClose, false);
    run.show();
    QCOMPARE(run.session().word().english, QStringLiteral("w3"));
    QVERIFY(fixture.dialogs.shown.isEmpty());
    // Moving to position 4 finds no record; the message names the file and the position.
    run.remember();
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    QVERIFY(fixture.dialogs.last().text.contains(QStringLiteral("hanzi1.xml")));
    QVERIFY(fixture.dialogs.last().text.contains(QStringLiteral("第4个")));
    // It stops there: further presses change nothing.
    run.remember();
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    // The position stays on the missing record and does not step back to 3.
    QCOMPARE(run.session().position(), 4);
}

void TestEasyMemoWindows::emptyGroupIsToldAboveAndChosenAgain() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, numberedWords(7)));
    EasyMemoRangeWindow range(fixture.context());
    range.show();
    range.selectRange({0, 0, 0}); // twenty groups: the first is empty
    QCOMPARE(range.infoText(), QStringLiteral("当前所选的组数中，单词数量为：0个"));
    // Clicking start opens the memorisation window even for an empty group.
    QVERIFY(ClickControl(&range, QStringLiteral("btnkey")));
    QPointer<EasyMemoWindow> run(range.memorisation());
    QVERIFY(run);
    // Nothing is told while the range window, always on top, is still up.
    QVERIFY(fixture.dialogs.shown.isEmpty());
    QVERIFY(!range.isVisible());
    // QTRY lets the event loop run until the deferred message arrives.
    QTRY_COMPARE(fixture.dialogs.shown.size(), 1);
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("轻松背单词说明！"));
    QCOMPARE(fixture.dialogs.last().text, EmptyGroupText());
    QVERIFY(!fixture.dialogs.last().text.contains(QStringLiteral("第1个")));
    // Back to choosing, with the range as it was.
    QTRY_VERIFY(!run);
    QVERIFY(range.isVisible());
    QCOMPARE(range.range(), (EasyMemoRange{0, 0, 0}));
    // The last group holds the seven words.
    range.selectRange({0, 0, 19});
    QVERIFY(ClickControl(&range, QStringLiteral("btnkey")));
    QCOMPARE(range.memorisation()->session().word().english, QStringLiteral("word1"));
    // Processing events shows that a group with words adds no message.
    QApplication::processEvents();
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    range.memorisation()->close();
}

void TestEasyMemoWindows::addingAfterTheGroupEndedFlagsTheLastWord() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    // Four words in one group: three presses advance, and the fourth passes the end and tells that
    // the group is done.
    QVERIFY(WriteTestWordFile(fixture.path(), 1, numberedWords(4)));
    EasyMemoRangeWindow range(fixture.context());
    range.show();
    range.selectRange({0, 4, 0});
    QVERIFY(ClickControl(&range, QStringLiteral("btnkey")));
    EasyMemoWindow *run = range.memorisation();
    QVERIFY(run);
    for (int i = 0; i < 4; ++i)
        QVERIFY(ClickControl(run, QStringLiteral("btn_remember")));
    QCOMPARE(fixture.dialogs.last().text, GroupDoneText());
    QVERIFY(ClickControl(run, QStringLiteral("btn_shengci")));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 4, "Fav"), QStringLiteral("1"));
    // The flag lands on the last word shown, position 4, and not on the one before.
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 3, "Fav"), std::nullopt);
    QVERIFY(fixture.dialogs.last().text.startsWith(
        QStringLiteral("单词[ word4 ]已经成功加入生词本！")));
    run->close();
}

void TestEasyMemoWindows::englishInALatinFamily() {
    // The widths below depend on this family, so the test is skipped without it.
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC")))
        QSKIP("the CJK family of the interface is not installed");
    QFont cjk = QApplication::font();
    cjk.setFamily(QStringLiteral("Noto Sans CJK SC"));
    QApplication::setFont(cjk);
    auto apostropheWidth = [](const QFont &font) {
        // The advance of the right single quotation mark as a share of the pixel size, so fonts of
        // any size compare.
        return QFontMetricsF(font).horizontalAdvance(QChar(0x2019)) / QFontInfo(font).pixelSize();
    };
    // The interface's own family draws it a full em wide; the Latin family does not.
    QVERIFY(apostropheWidth(cjk) > 0.8);
    QVERIFY(apostropheWidth(EnglishFont(cjk)) < 0.5);
    // EnglishFont keeps the pixel size and lists the interface family among its families, so
    // characters the Latin family lacks can fall back to it.
    QCOMPARE(EnglishFont(cjk).pixelSize(), cjk.pixelSize());
    QVERIFY(EnglishFont(cjk).families().contains(QStringLiteral("Noto Sans CJK SC")));

    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1,
                              {{QStringLiteral("don’t"), QStringLiteral("不要"), {}}}));
    EasyMemoRangeWindow range(fixture.context());
    range.show();
    range.selectRange({0, 4, 0});
    QVERIFY(ClickControl(&range, QStringLiteral("btnkey")));
    EasyMemoWindow *run = range.memorisation();
    // Ticking the English-shown box shows don’t in the Latin family, so its apostrophe is narrow.
    QVERIFY(ClickControl(run, QStringLiteral("chk_engtext")));
    auto *shown = Control<QLabel>(run, QStringLiteral("lbl_show"));
    QCOMPARE(shown->text(), QStringLiteral("don’t"));
    QVERIFY(apostropheWidth(shown->font()) < 0.5);
    QVERIFY(ClickControl(run, QStringLiteral("chk_chinesetext")));
    QCOMPARE(shown->text(), QStringLiteral("不要"));
    // Chinese is shown with the interface family first.
    QCOMPARE(shown->font().families().constFirst(), QStringLiteral("Noto Sans CJK SC"));
    // The typed box also uses the Latin family.
    QVERIFY(apostropheWidth(Control(run, QStringLiteral("txtword"))->font()) < 0.5);
    run->close();
    // The application font is reset so later tests start from the default.
    QApplication::setFont(QFont());
}

void TestEasyMemoWindows::rangeControlsAnswer() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, numberedWords(40)));
    QVERIFY(WriteTestWordFile(fixture.path(), 2, numberedWords(100)));
    EasyMemoRangeWindow range(fixture.context());
    range.show();
    // Each drop-down chosen with the keyboard, as a learner may.
    QVERIFY(PressKey(&range, QStringLiteral("cmb_book"), Qt::Key_Down)); // 七年级下册
    QCOMPARE(range.range(), (EasyMemoRange{1, 0, 0}));
    QCOMPARE(range.infoText(), GroupSizeText(5));
    QVERIFY(PressKey(&range, QStringLiteral("cmb_zushu"), Qt::Key_Down)); // 分成15组
    QCOMPARE(range.range(), (EasyMemoRange{1, 1, 0}));
    QCOMPARE(range.groupBox()->count(), 15);
    // End picks the last of fifteen groups: 100 / 15 = 6, so it starts at 14 * 6 + 1 = 85 and
    // holds the remaining 16.
    QVERIFY(PressKey(&range, QStringLiteral("cmb_curzu"), Qt::Key_End)); // 第15组
    QCOMPARE(range.range(), (EasyMemoRange{1, 1, 14}));
    QCOMPARE(range.infoText(), GroupSizeText(100 - 6 * 14));
    QVERIFY(ClickControl(&range, QStringLiteral("btnkey")));
    QVERIFY(!range.isVisible());
    QCOMPARE(range.memorisation()->session().word().english, QStringLiteral("word85"));
    range.memorisation()->close();
}

// Rows pair a control, or a key pressed in the typed box, with the effect a click on it must have.
// The labels beside the check boxes act like the boxes.
void TestEasyMemoWindows::memorisationControlsAnswerClicks_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("effect");
    QTest::newRow("我记住了") << "btn_remember"
                              << "next word";
    QTest::newRow("加入生词本") << "btn_shengci"
                                << "flagged";
    QTest::newRow("返回") << "btnexit"
                          << "closed";
    QTest::newRow("提示英文") << "chk_engtext"
                              << "shows english";
    QTest::newRow("提示英文 label") << "Label8"
                                    << "shows english";
    QTest::newRow("提示中文") << "chk_chinesetext"
                              << "shows chinese";
    QTest::newRow("提示中文 label") << "Label2"
                                    << "shows chinese";
    QTest::newRow("朗读英文") << "chk_readenglish"
                              << "reads english";
    QTest::newRow("朗读英文 label") << "Label3"
                                    << "reads english";
    QTest::newRow("朗读中文") << "chk_readchinese"
                              << "reads chinese";
    QTest::newRow("朗读中文 label") << "Label4"
                                    << "reads chinese";
    QTest::newRow("自动 box") << "chkauto"
                              << "auto off";
    QTest::newRow("自动 label") << "Label1"
                                << "auto off";
    QTest::newRow("再读一遍") << "btnreplay"
                              << "reads english";
    QTest::newRow("shown text") << "lbl_show"
                                << "reads english";
    QTest::newRow("Enter") << "Key_Return"
                           << "wrong sound";
    QTest::newRow("a key") << "Key_A"
                           << "key click";
}

void TestEasyMemoWindows::memorisationControlsAnswerClicks() {
    QFETCH(QString, control);
    QFETCH(QString, effect);
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, numberedWords(3)));
    EasyMemoRangeWindow range(fixture.context());
    range.show();
    range.selectRange({0, 4, 0});
    QVERIFY(ClickControl(&range, QStringLiteral("btnkey")));
    QPointer<EasyMemoWindow> run(range.memorisation());
    QVERIFY(run);
    // For sound checks the mode is switched away and a key is pressed first. That leaves another
    // sound as the last one, so a match below can only come from the control under test.
    if (effect.startsWith(u"reads")) {
        // Another mode and another sound first.
        QVERIFY(ClickControl(run, QStringLiteral("chk_chinesetext")));
        QVERIFY(PressKey(run, QStringLiteral("txtword"), Qt::Key_B));
    }
    // The shown label is hidden in reading modes and ClickControl fails on hidden controls, so a
    // showing mode is chosen first.
    if (control == u"lbl_show")
        QVERIFY(ClickControl(run, QStringLiteral("chk_engtext")));
    // Reading English is restored so the replay button is visible, then a key press replaces the
    // last sound before the replay.
    if (control == u"btnreplay") {
        QVERIFY(ClickControl(run, QStringLiteral("chk_readenglish")));
        QVERIFY(PressKey(run, QStringLiteral("txtword"), Qt::Key_B));
    }
    // Messages are counted before the click so the English notice can be checked as exactly one
    // more.
    const qsizetype before = fixture.dialogs.shown.size();
    if (control.startsWith(u"Key_"))
        QVERIFY(PressKey(run, QStringLiteral("txtword"),
                         control == u"Key_A" ? Qt::Key_A : Qt::Key_Return));
    else
        QVERIFY(ClickControl(run, control));
    if (effect == u"next word") {
        QCOMPARE(run->session().word().english, QStringLiteral("word2"));
    } else if (effect == u"flagged") {
        QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "Fav"), QStringLiteral("1"));
    } else if (effect == u"closed") {
        QTRY_VERIFY(!run);
        // The window is gone, so nothing below may touch it.
        return;
    } else if (effect == u"shows english") {
        QCOMPARE(run->mode(), EasyMemoWindow::Mode::ShowEnglish);
        QCOMPARE(run->shownText(), QStringLiteral("word1"));
        QCOMPARE(fixture.dialogs.shown.size(), before + 1); // the notice on this mode
    } else if (effect == u"shows chinese") {
        QCOMPARE(run->mode(), EasyMemoWindow::Mode::ShowChinese);
        QCOMPARE(run->shownText(), QStringLiteral("词1"));
    } else if (effect == u"reads english") {
        QCOMPARE(run->lastSound(),
                 WordSoundPath(fixture.context().layout(), QStringLiteral("word1"),
                               fixture.context().voiceSuffix()));
    } else if (effect == u"reads chinese") {
        QCOMPARE(run->mode(), EasyMemoWindow::Mode::ReadChinese);
        QCOMPARE(run->lastSound(), fixture.context().layout().soundFile(QStringLiteral("词1")));
    } else if (effect == u"auto off") {
        QVERIFY(!Control<QCheckBox>(run, QStringLiteral("chkauto"))->isChecked());
        // Either the typed box holds focus again or no widget has focus.
        QVERIFY(Control(run, QStringLiteral("txtword"))->hasFocus() ||
                QApplication::focusWidget() == nullptr);
    } else if (effect == u"wrong sound") {
        // Enter with an empty box is a wrong answer: a wrong sound, no timer and no move.
        QVERIFY(run->lastSound().contains(QStringLiteral("wrong_")));
        QVERIFY(!run->answerTimer()->isActive());
        QCOMPARE(run->session().word().english, QStringLiteral("word1"));
    } else if (effect == u"key click") {
        QCOMPARE(run->lastSound(),
                 fixture.context().layout().feedbackSound(QStringLiteral("tip.mp3")));
        // A letter key plays the key-click feedback sound and still types the letter.
        QCOMPARE(Control<QLineEdit>(run, QStringLiteral("txtword"))->text(), QStringLiteral("a"));
    }
    run->close();
}

QTEST_MAIN(TestEasyMemoWindows)
#include "tst_easymemowindows.moc"
