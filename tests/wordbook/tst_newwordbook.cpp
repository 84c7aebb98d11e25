// The new-word book: which records are listed, counts and rates, the two deletes (one save
// each), the window's ticks, messages and hand-over to the practice window.
#include "WordbookFixture.h"
#include "content/XmlDocument.h"
#include "wordbook/NewWordBook.h"
#include "wordbook/NewWordBookWindow.h"
#include "wordbook/NewWordPractice.h"
#include "wordbook/NewWordPracticeWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

namespace {

using Attributes = QMap<QString, QString>;

// The meaning is the word plus a fixed suffix, so a test can check the Chinese column against the
// word.
TestRecord record(const QString &english, const Attributes &attributes) {
    return {english, english + QStringLiteral("的意思"), attributes};
}

// Positions 1 to 4 (a comment stands at 0): three new words and one that is not.
QList<TestRecord> fourRecords() {
    // By the listing rules tested below, the Fav values '1', '10' and '01' list apple, cherry and
    // grape at positions 1, 3 and 4, while banana's '0' does not. Grape's empty counters show as
    // not practised, with no rate.
    return {record(QStringLiteral("apple"), {{QStringLiteral("Fav"), QStringLiteral("1")},
                                             {QStringLiteral("TestTotal"), QStringLiteral("4")},
                                             {QStringLiteral("TestRight"), QStringLiteral("3")}}),
            record(QStringLiteral("banana"), {{QStringLiteral("Fav"), QStringLiteral("0")}}),
            record(QStringLiteral("cherry"), {{QStringLiteral("Fav"), QStringLiteral("10")},
                                              {QStringLiteral("TestTotal"), QStringLiteral("3")},
                                              {QStringLiteral("TestRight"), QStringLiteral("2")}}),
            record(QStringLiteral("grape"), {{QStringLiteral("Fav"), QStringLiteral("01")},
                                             {QStringLiteral("TestTotal"), QString()},
                                             {QStringLiteral("TestRight"), QString()}})};
}

// Counts the saves and makes them as the program does.
struct CountingSave {
    // saves counts the calls made to the function that function() returns.
    int saves = 0;
    WordFileSave function() {
        // The lambda captures this, so the CountingSave must outlive every call to the function it
        // hands out. Each call counts once, then saves with XmlDocument::save and returns that
        // result.
        return [this](const XmlDocument &document, const QString &path) {
            ++saves;
            return document.save(path);
        };
    }
};

} // namespace

namespace {

// A click on row `row`'s word, as a learner ticks a row.
void clickRow(NewWordBookWindow &book, int row) {
    // The row is scrolled into view first, because a click only lands on a visible cell; column 2
    // holds the word. The tests show that a click there both selects the row and toggles its tick.
    QTableWidget *list = book.list();
    list->scrollToItem(list->item(row, 2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row, 2)).center());
}

} // namespace

// The slots from showListsTheFirstVolume on mostly drive a NewWordBookWindow, with the dialogs and
// sounds recorded by the fixture.
class TestNewWordBook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void countAndRate_data();
    void countAndRate();
    void listing_data();
    void listing();
    void missingFileListsNothing();
    void removeNewWordsSavesOnce();
    void clearRecordsSavesOnce();
    void columnWidths_data();
    void columnWidths();
    void rowColors();

    void showListsTheFirstVolume();
    void deletingFromAnEmptyList_data();
    void deletingFromAnEmptyList();
    void removeTickedWordsAfterYes();
    void noKeepsTheWords();
    void clearRecordsOfTickedRows();
    void chooseAllTicksEveryRow();
    void selectingARowPlaysItsWord();
    void practiceOpensAndComesBack();
    void closeShowsTheMainWindow();
    void columnsFitTheList_data();
    void columnsFitTheList();
    void wordsInALatinFamily();
    void tickBoxAndRowTicks();
    void dueDateText_data();
    void dueDateText();
    void dueTodayInTheHeaderAndRows();
};

void TestNewWordBook::countAndRate_data() {
    // std::optional tells an absent attribute (nullopt) apart from one that is present but empty.
    QTest::addColumn<std::optional<QString>>("total");
    QTest::addColumn<std::optional<QString>>("right");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("rate");
    const auto text = [](const char *t) {
        return std::optional<QString>(QString::fromLatin1(t));
    };
    // The rate truncates: 2 of 3 shows 66%, not 67%.
    QTest::newRow("three of four") << text("4") << text("3") << "4"
                                   << "75%";
    QTest::newRow("two of three truncates") << text("3") << text("2") << "3"
                                            << "66%";
    QTest::newRow("all right") << text("5") << text("5") << "5"
                               << "100%";
    // A present but empty total reads as not practised and leaves the rate blank, whatever right
    // says. An absent total instead gives an empty count and 0%.
    QTest::newRow("empty total") << text("") << text("") << "未练习"
                                 << "";
    QTest::newRow("empty total, right set") << text("") << text("2") << "未练习"
                                            << "";
    QTest::newRow("absent total") << std::optional<QString>() << std::optional<QString>() << ""
                                  << "0%";
    // A zero or non-numeric total, and an empty, absent or negative right, all give 0%, while the
    // count shows the total text as stored.
    QTest::newRow("zero total") << text("0") << text("0") << "0"
                                << "0%";
    QTest::newRow("total not a number") << text("x4") << text("1") << "x4"
                                        << "0%";
    QTest::newRow("right empty") << text("4") << text("") << "4"
                                 << "0%";
    QTest::newRow("right absent") << text("4") << std::optional<QString>() << "4"
                                  << "0%";
    QTest::newRow("negative right") << text("4") << text("-1") << "4"
                                    << "0%";
    // With both counters at the largest 64-bit value the rate is still 100%, so computing it must
    // not overflow.
    QTest::newRow("huge counters")
        << text("9223372036854775807") << text("9223372036854775807") << "9223372036854775807"
        << "100%";
}

void TestNewWordBook::countAndRate() {
    QFETCH(std::optional<QString>, total);
    QFETCH(std::optional<QString>, right);
    QFETCH(QString, count);
    QFETCH(QString, rate);
    QCOMPARE(PracticeCountText(total), count);
    QCOMPARE(SuccessRateText(total, right), rate);
}

void TestNewWordBook::listing_data() {
    QTest::addColumn<QString>("fav");
    QTest::addColumn<bool>("listed");
    // Only these exact texts are tried: '1', '10' and '01' list the record, while '0', empty and
    // '2' do not.
    QTest::newRow("1") << "1" << true;
    QTest::newRow("10") << "10" << true;
    QTest::newRow("01") << "01" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("2") << "2" << false;
}

void TestNewWordBook::listing() {
    QFETCH(QString, fav);
    QFETCH(bool, listed);
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    // This writes volume 2's file: a plain record at position 1, then the record under test at
    // position 2.
    QVERIFY(WriteTestWordFile(fixture.path(), 2,
                              {record(QStringLiteral("first"), {}),
                               record(QStringLiteral("Mr."),
                                      {{QStringLiteral("Fav"), fav},
                                       {QStringLiteral("yinbiao"), QStringLiteral("/ˈmɪstə/")}})}));
    const QList<NewWordRow> rows = ListNewWords(fixture.wordFile(2));
    QCOMPARE(rows.size(), listed ? 1 : 0);
    if (listed) {
        // number is the row's place in the list (1) and position is its place in the file (2),
        // because the first record is not listed. The phonetic comes from the yinbiao attribute.
        QCOMPARE(rows[0].number, 1);
        QCOMPARE(rows[0].english, QStringLiteral("Mr."));
        QCOMPARE(rows[0].chinese, QStringLiteral("Mr.的意思"));
        QCOMPARE(rows[0].phonetic, QStringLiteral("/ˈmɪstə/"));
        QCOMPARE(rows[0].position, 2);
    }
}

void TestNewWordBook::missingFileListsNothing() {
    // A file that cannot be opened lists nothing rather than failing.
    QVERIFY(ListNewWords(QStringLiteral("/nonexistent/hanzi9.xml")).isEmpty());
}

void TestNewWordBook::removeNewWordsSavesOnce() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, fourRecords()));
    const QString file = fixture.wordFile(1);
    CountingSave counting;
    // Three positions are removed in one call and written with a single save.
    QVERIFY(RemoveNewWords(file, {1, 3, 4}, counting.function()));
    QCOMPARE(counting.saves, 1);
    QVERIFY(ListNewWords(file).isEmpty());
    // The removed records lose Fav entirely, so StoredAttribute gives a null string.
    QCOMPARE(StoredAttribute(file, 1, "Fav"), QString());
    QCOMPARE(StoredAttribute(file, 2, "Fav"), QStringLiteral("0")); // not ticked, unchanged
    // The counters stay as they were.
    QCOMPARE(StoredAttribute(file, 1, "TestTotal"), QStringLiteral("4"));
}

void TestNewWordBook::clearRecordsSavesOnce() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, fourRecords()));
    const QString file = fixture.wordFile(1);
    CountingSave counting;
    // Positions 1 and 3 are cleared. Grape at 4 already had empty counters, so all three listed
    // rows end up not practised, with no rate.
    QVERIFY(ClearPracticeRecords(file, {1, 3}, counting.function()));
    QCOMPARE(counting.saves, 1);
    const QList<NewWordRow> rows = ListNewWords(file);
    QCOMPARE(rows.size(), 3);
    for (const NewWordRow &row : rows) {
        QCOMPARE(row.count, QStringLiteral("未练习"));
        QCOMPARE(row.rate, QString());
    }
    // Clearing touches only the counters, and the Fav mark stays.
    QCOMPARE(StoredAttribute(file, 1, "Fav"), QStringLiteral("1"));
    // Records without a review schedule do not gain one.
    QFile stored(file);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    // The raw file is searched, so a Review attribute added anywhere would be caught.
    QVERIFY(!stored.readAll().contains("Review"));
}

void TestNewWordBook::columnWidths_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("widths");
    // The fixed columns are 24, 60, 100 and 80, and the last is 0. In both rows everything adds up
    // to width - 25 (975 of 1000, 1341 of 1366), and the three shared columns take the rest: 711
    // and 1077.
    QTest::newRow("1000") << 1000 << QList<int>{24, 60, 256, 256, 199, 100, 80, 0};
    QTest::newRow("1366") << 1366 << QList<int>{24, 60, 388, 388, 301, 100, 80, 0};
    // When the width does not cover the fixed columns, the shared columns become 0 rather than
    // negative.
    QTest::newRow("narrower than the fixed columns")
        << 200 << QList<int>{24, 60, 0, 0, 0, 100, 80, 0};
}

void TestNewWordBook::columnWidths() {
    QFETCH(int, width);
    QFETCH(QList<int>, widths);
    QCOMPARE(NewWordColumnWidths(width), widths);
}

void TestNewWordBook::rowColors() {
    // Colours alternate by row parity: rows 0 and 4 share one colour, and row 1 has the other.
    QCOMPARE(NewWordRowColor(0), QColor(124, 206, 248));
    QCOMPARE(NewWordRowColor(1), QColor(120, 180, 218));
    QCOMPARE(NewWordRowColor(4), QColor(124, 206, 248));
}

void TestNewWordBook::showListsTheFirstVolume() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, fourRecords()));
    NewWordBookWindow book(fixture.context());
    book.show();
    book.listVolume(3); // leaves the first volume ...
    book.hide();
    book.show(); // ... and every showing starts there again
    QCOMPARE(book.volumeIndex(), 0);
    QTableWidget *list = book.list();
    // Banana (Fav '0') is left out, which leaves three rows.
    QCOMPARE(list->rowCount(), 3);
    // Columns 1, 2, 5, 6 and 7 hold the row number, the word, the practice count, the rate and the
    // file position.
    const QStringList expected[] = {
        {QStringLiteral("1"), QStringLiteral("apple"), QStringLiteral("4"), QStringLiteral("75%"),
         QStringLiteral("1")},
        {QStringLiteral("2"), QStringLiteral("cherry"), QStringLiteral("3"), QStringLiteral("66%"),
         QStringLiteral("3")},
        {QStringLiteral("3"), QStringLiteral("grape"), QStringLiteral("未练习"), QStringLiteral(""),
         QStringLiteral("4")}};
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(list->item(r, 1)->text(), expected[r][0]);
        QCOMPARE(list->item(r, 2)->text(), expected[r][1]);
        QCOMPARE(list->item(r, 5)->text(), expected[r][2]);
        QCOMPARE(list->item(r, 6)->text(), expected[r][3]);
        QCOMPARE(list->item(r, 7)->text(), expected[r][4]);
        // Each row's background comes from NewWordRowColor, by row index.
        QCOMPARE(list->item(r, 2)->background().color(), NewWordRowColor(r));
    }
    QVERIFY(book.findChild<QRadioButton *>(QStringLiteral("Rb_danyuan0"))->isChecked());
    // The columns follow the list's width.
    book.resize(1200, 700);
    QVERIFY(QTest::qWaitForWindowExposed(&book));
    // QTRY_COMPARE waits, because the column widths follow the resize only after the resulting
    // events have been handled.
    QTRY_COMPARE(list->columnWidth(2), NewWordColumnWidths(list->viewport()->width())[2]);
    QVERIFY(list->columnWidth(2) > 100);
    QCOMPARE(list->columnWidth(4), NewWordColumnWidths(list->viewport()->width())[4]);
    // A volume whose file is missing lists nothing, silently.
    QFile::remove(fixture.wordFile(2));
    QVERIFY(ClickControl(&book, QStringLiteral("Rb_danyuan1")));
    QCOMPARE(book.volumeIndex(), 1);
    QCOMPARE(list->rowCount(), 0);
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

void TestNewWordBook::deletingFromAnEmptyList_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    // With nothing listed, both buttons show an information box with the same text but their own
    // title.
    QTest::newRow("删除所选生词") << "btnclear"
                                  << "生词删除说明！";
    QTest::newRow("删除练习记录") << "CnSpeedButton1"
                                  << "生词学习记录删除说明！";
}

void TestNewWordBook::deletingFromAnEmptyList() {
    QFETCH(QString, button);
    QFETCH(QString, title);
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    // The only record has no Fav, so the list is empty.
    QVERIFY(WriteTestWordFile(fixture.path(), 1, {record(QStringLiteral("plain"), {})}));
    NewWordBookWindow book(fixture.context());
    book.show();
    QCOMPARE(book.list()->rowCount(), 0);
    book.findChild<QPushButton *>(button)->click();
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    QCOMPARE(fixture.dialogs.last().kind, RecordingDialogs::Kind::Information);
    QCOMPARE(fixture.dialogs.last().title, title);
    QCOMPARE(fixture.dialogs.last().text, QStringLiteral("没有要删除的生词信息。"));
}

void TestNewWordBook::removeTickedWordsAfterYes() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, fourRecords()));
    NewWordBookWindow book(fixture.context());
    book.show();
    // Rows 0 and 2 are apple and grape, at file positions 1 and 4.
    clickRow(book, 0);
    clickRow(book, 2);
    QCOMPARE(book.tickedPositions(), (QList<int>{1, 4}));
    // The queued answer, yes, is what the recorded question dialog returns for the next question.
    fixture.dialogs.questionAnswers.enqueue(true);
    QVERIFY(ClickControl(&book, QStringLiteral("btnclear")));
    QCOMPARE(fixture.dialogs.last().kind, RecordingDialogs::Kind::Question);
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("生词删除说明！"));
    // Listed again: only cherry is left, unticked.
    QCOMPARE(book.list()->rowCount(), 1);
    QCOMPARE(book.list()->item(0, 2)->text(), QStringLiteral("cherry"));
    QVERIFY(book.tickedPositions().isEmpty());
    // Both removed records lose their Fav attribute in the file.
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "Fav"), QString());
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 4, "Fav"), QString());
}

void TestNewWordBook::noKeepsTheWords() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, fourRecords()));
    NewWordBookWindow book(fixture.context());
    book.show();
    // With nothing ticked, the delete only informs and asks nothing, so no answer is queued yet.
    QVERIFY(ClickControl(&book, QStringLiteral("btnclear")));
    // Nothing ticked: says so and asks nothing.
    QCOMPARE(fixture.dialogs.last().kind, RecordingDialogs::Kind::Information);
    // Row 1 is cherry at position 3. Answering no must leave its TestTotal of 3 and all three rows
    // in place.
    clickRow(book, 1);
    fixture.dialogs.questionAnswers.enqueue(false);
    QVERIFY(ClickControl(&book, QStringLiteral("CnSpeedButton1")));
    QCOMPARE(fixture.dialogs.last().kind, RecordingDialogs::Kind::Question);
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 3, "TestTotal"), QStringLiteral("3"));
    QCOMPARE(book.list()->rowCount(), 3);
}

void TestNewWordBook::clearRecordsOfTickedRows() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, fourRecords()));
    NewWordBookWindow book(fixture.context());
    book.show();
    // Only apple, in row 0, is ticked.
    clickRow(book, 0);
    fixture.dialogs.questionAnswers.enqueue(true);
    QVERIFY(ClickControl(&book, QStringLiteral("CnSpeedButton1")));
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("生词学习记录删除说明！"));
    QCOMPARE(book.list()->rowCount(), 3);
    // Apple's count and rate are cleared, and its TestRight reads back empty from the file. Cherry
    // keeps its 66%.
    QCOMPARE(book.list()->item(0, 5)->text(), QStringLiteral("未练习"));
    QCOMPARE(book.list()->item(0, 6)->text(), QString());
    QCOMPARE(book.list()->item(1, 6)->text(), QStringLiteral("66%")); // not ticked
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "TestRight"), QString());
}

void TestNewWordBook::chooseAllTicksEveryRow() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, fourRecords()));
    NewWordBookWindow book(fixture.context());
    book.show();
    auto *all = book.findChild<QCheckBox *>(QStringLiteral("chkall"));
    // The first click ticks all three listed positions without playing a sound, and the second
    // click unticks them all.
    QVERIFY(ClickControl(&book, QStringLiteral("chkall")));
    QCOMPARE(book.tickedPositions(), (QList<int>{1, 3, 4}));
    QVERIFY(fixture.sound.played.isEmpty()); // no word played for every row
    QVERIFY(ClickControl(&book, QStringLiteral("chkall")));
    QVERIFY(book.tickedPositions().isEmpty());
    // Another volume unticks "选择全部".
    QVERIFY(ClickControl(&book, QStringLiteral("chkall")));
    // Choosing another volume lists it anew and leaves chkall unchecked.
    QVERIFY(ClickControl(&book, QStringLiteral("Rb_danyuan1")));
    QVERIFY(!all->isChecked());
}

void TestNewWordBook::selectingARowPlaysItsWord() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, fourRecords()));
    NewWordBookWindow book(fixture.context());
    book.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book));
    QVERIFY(fixture.sound.played.isEmpty()); // listing plays nothing
    QTableWidget *list = book.list();
    // Row 1's word cell holds cherry.
    const QRect cell = list->visualItemRect(list->item(1, 2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(list->currentRow(), 1);
    // Selecting the row plays exactly one sound: the file the layout gives for the word.
    QCOMPARE(fixture.sound.played.size(), 1);
    QCOMPARE(fixture.sound.played.last(),
             fixture.context().layout().soundFile(QStringLiteral("cherry")));
    // The click on the row also ticked it.
    QCOMPARE(book.tickedPositions(), QList<int>{3});
}

void TestNewWordBook::practiceOpensAndComesBack() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    // The file is written for volume 3 and reached through Rb_danyuan2, the third volume button.
    QVERIFY(WriteTestWordFile(fixture.path(), 3, fourRecords()));
    NewWordBookWindow book(fixture.context());
    NewWordPracticeWindow practice(fixture.context());
    book.setPracticeWindow(&practice);
    book.show();
    QVERIFY(ClickControl(&book, QStringLiteral("Rb_danyuan2")));
    // btnjudge hands over to the practice window: the practice window shows and the book hides.
    QVERIFY(ClickControl(&book, QStringLiteral("btnjudge")));
    QVERIFY(practice.isVisible());
    QVERIFY(!book.isVisible());
    QCOMPARE(practice.volume(), 3);
    // The opener mark and both titles carry the source and the volume's name into the practice
    // window.
    QCOMPARE(practice.openerMark(), QStringLiteral("生词"));
    QCOMPARE(practice.windowTitle(), QStringLiteral("生词练习————八年级上册"));
    QCOMPARE(practice.titleLabel()->text(), QStringLiteral("八年级上册生词练习"));
    // The practice holds three words, the ones listed from fourRecords.
    QCOMPARE(practice.practice().count(), 3);
    const QPoint mainAt = fixture.main()->pos();
    // Closing the practice shows the book again at the first volume, and the main window has not
    // moved.
    practice.close();
    QVERIFY(book.isVisible());
    QCOMPARE(fixture.main()->pos(), mainAt); // the main window was never shifted
    QCOMPARE(book.volumeIndex(), 0);
}

void TestNewWordBook::closeShowsTheMainWindow() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    NewWordBookWindow book(fixture.context());
    book.show();
    // The main window stays hidden while the book is shown, and closing the book brings it back.
    QVERIFY(!fixture.main()->isVisible());
    book.close();
    QVERIFY(fixture.main()->isVisible());
}

void TestNewWordBook::columnsFitTheList_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("fontPixels"); // the interface font; 0: as it is
    QTest::newRow("800x600") << QSize(800, 600) << 0;
    QTest::newRow("1024x600") << QSize(1024, 600) << 0;
    QTest::newRow("1366x768, large interface font") << QSize(1366, 768) << 24;
    QTest::newRow("2560x1440 at scale 2") << QSize(1280, 720) << 0;
}

void TestNewWordBook::columnsFitTheList() {
    QFETCH(QSize, window);
    QFETCH(int, fontPixels);
    // The interface font is saved so it can be put back at the end.
    const QFont interfaceFont = QApplication::font();
    if (fontPixels) {
        QFont font = interfaceFont;
        font.setPixelSize(fontPixels);
        // The font is set before the fixture and window exist, so the window is built with it.
        QApplication::setFont(font);
    }
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, fourRecords()));
    NewWordBookWindow book(fixture.context());
    // A normal window state lets the window take the requested size.
    book.setWindowState(Qt::WindowNoState);
    book.resize(window);
    book.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book));
    QTableWidget *list = book.list();
    const int width = list->viewport()->width();
    // The test waits until the widths follow the viewport, then checks the first seven columns
    // against NewWordColumnWidths.
    QTRY_COMPARE(list->columnWidth(2), NewWordColumnWidths(width)[2]);
    const QList<int> widths = NewWordColumnWidths(width);
    for (int c = 0; c < 7; ++c)
        QCOMPARE(list->columnWidth(c), widths[c]);
    QCOMPARE(list->columnWidth(0), 24);
    // "正确率" ends inside the list: nothing cut off, nothing to scroll to.
    const int rateRight = list->horizontalHeader()->sectionViewportPosition(6) + 80;
    QVERIFY2(rateRight <= width, qPrintable(QStringLiteral("%1 > %2").arg(rateRight).arg(width)));
    // A scroll bar maximum of 0 means there is nothing to scroll to.
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    QApplication::setFont(interfaceFont);
}

void TestNewWordBook::wordsInALatinFamily() {
    // Without that family the fonts cannot be told apart, so the test is skipped.
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC")))
        QSKIP("the CJK family of the interface is not installed");
    const QFont interfaceFont = QApplication::font();
    QFont cjk = interfaceFont;
    cjk.setFamily(QStringLiteral("Noto Sans CJK SC"));
    QApplication::setFont(cjk);
    // This is the advance of U+2019 per pixel of font size. The test expects it to be wide in the
    // CJK family and narrow in a Latin one, hence the bounds 0.8 and 0.5 below.
    auto apostropheWidth = [](const QFont &font) {
        return QFontMetricsF(font).horizontalAdvance(QChar(0x2019)) / QFontInfo(font).pixelSize();
    };
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(
        fixture.path(), 1,
        {record(QStringLiteral("don’t"), {{QStringLiteral("Fav"), QStringLiteral("1")}})}));
    NewWordBookWindow book(fixture.context());
    book.show();
    QTableWidget *list = book.list();
    QCOMPARE(list->item(0, 2)->text(), QStringLiteral("don’t"));
    QVERIFY(apostropheWidth(list->font()) > 0.8); // what the list draws Chinese in
    // The word and column 4 are drawn in a narrower family, and the word's font keeps the list's
    // pixel size.
    QVERIFY(apostropheWidth(list->item(0, 2)->font()) < 0.5);
    QVERIFY(apostropheWidth(list->item(0, 4)->font()) < 0.5);
    QCOMPARE(list->item(0, 2)->font().pixelSize(), list->font().pixelSize());
    QApplication::setFont(interfaceFont);
}

void TestNewWordBook::tickBoxAndRowTicks() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, fourRecords()));
    NewWordBookWindow book(fixture.context());
    book.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book));
    QTableWidget *list = book.list();
    // The tick box of the third row, clicked where it is drawn: ticked, and the row selected.
    const QRect tick = list->visualItemRect(list->item(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, tick.center());
    // Row 2 is grape, at position 4.
    QCOMPARE(book.tickedPositions(), QList<int>{4});
    QCOMPARE(list->currentRow(), 2);
    // A click on the row's word unticks it again.
    clickRow(book, 2);
    QVERIFY(book.tickedPositions().isEmpty());
}

void TestNewWordBook::dueDateText_data() {
    QTest::addColumn<QString>("review");
    QTest::addColumn<QString>("text");
    // Today is 2026-12-14.
    QTest::newRow("never reviewed") << QString() << QStringLiteral("今天");
    QTest::newRow("unreadable") << QStringLiteral("soon") << QStringLiteral("今天");
    QTest::newRow("overdue") << QStringLiteral("2026-12-01 6 2.50 2") << QStringLiteral("今天");
    QTest::newRow("today") << QStringLiteral("2026-12-14 1 2.50 1") << QStringLiteral("今天");
    QTest::newRow("tomorrow") << QStringLiteral("2026-12-15 1 2.50 1") << QStringLiteral("明天");
    QTest::newRow("this year") << QStringLiteral("2026-12-20 6 2.50 2")
                               << QStringLiteral("12月20日");
    QTest::newRow("next year") << QStringLiteral("2027-01-05 15 2.50 3")
                               << QStringLiteral("2027年1月5日");
}

void TestNewWordBook::dueDateText() {
    QFETCH(QString, review);
    QFETCH(QString, text);
    // ReviewSchedule::read takes the stored text, whose leading field is the date. Even an
    // unreadable text gives a schedule that DueDateText shows as today.
    QCOMPARE(DueDateText(ReviewSchedule::read(review), QDate(2026, 12, 14)), text);
}

// With "按遗忘规律复习" on, the header counts the words due today and every row shows its
// due date; off, neither shows.
void TestNewWordBook::dueTodayInTheHeaderAndRows() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    // An empty review text leaves the Review attribute out, which gives banana no schedule.
    const auto word = [](const char *english, const char *review) {
        TestRecord record{QString::fromLatin1(english), QStringLiteral("词"), {}};
        record.attributes[QStringLiteral("Fav")] = QStringLiteral("1");
        if (*review)
            record.attributes[QStringLiteral("Review")] = QString::fromLatin1(review);
        return record;
    };
    // Apple is overdue and banana has no schedule, so both are due today and the header counts 2.
    // Cherry is due tomorrow, and grape later.
    QVERIFY(WriteTestWordFile(fixture.path(), 1,
                              {word("apple", "2026-12-10 6 2.50 2"), word("banana", ""),
                               word("cherry", "2026-12-15 1 2.50 1"),
                               word("grape", "2026-12-30 15 2.50 3")}));
    // The choice is written to the settings file before the window lists anything, so the first
    // listing already uses it.
    QVERIFY(WriteReviewOrderChoice(fixture.context().settings().iniPath, true));
    NewWordBookWindow book(fixture.context());
    // The review clock is fixed, so "today" does not depend on when the test runs.
    book.setReviewClock([] { return QDate(2026, 12, 14); });
    book.resize(1200, 700);
    book.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book));
    auto *caption = book.findChild<QLabel *>(QStringLiteral("Label1"));
    QCOMPARE(caption->text(), QStringLiteral("生词目录（今天要复习 2 个）"));
    QTableWidget *list = book.list();
    QCOMPARE(list->horizontalHeaderItem(8)->text(), QStringLiteral("复习日期"));
    QVERIFY(!list->isColumnHidden(8));
    QCOMPARE(list->item(0, 8)->text(), QStringLiteral("今天"));
    QCOMPARE(list->item(1, 8)->text(), QStringLiteral("今天"));
    QCOMPARE(list->item(2, 8)->text(), QStringLiteral("明天"));
    QCOMPARE(list->item(3, 8)->text(), QStringLiteral("12月30日"));
    // All columns within the list, the caption whole beside the controls.
    int sum = 0;
    // Hidden columns are left out of the sum. The shown ones must fit the viewport, and the
    // caption must get at least its size hint so the count is not cut off.
    for (int c = 0; c < list->columnCount(); ++c)
        if (!list->isColumnHidden(c))
            sum += list->columnWidth(c);
    QVERIFY(sum <= list->viewport()->width());
    QVERIFY(caption->width() >= caption->sizeHint().width());
    // Off: the book as it always was.
    QVERIFY(WriteReviewOrderChoice(fixture.context().settings().iniPath, false));
    // Choosing volume 0 again reads the choice anew: the caption is plain, column 8 is hidden, and
    // column 2 returns to the plain book's width.
    QVERIFY(ClickControl(&book, QStringLiteral("Rb_danyuan0")));
    QCOMPARE(caption->text(), QStringLiteral("生词目录"));
    QVERIFY(list->isColumnHidden(8));
    QCOMPARE(list->columnWidth(2), NewWordColumnWidths(list->viewport()->width())[2]);
}

QTEST_MAIN(TestNewWordBook)
#include "tst_newwordbook.moc"
