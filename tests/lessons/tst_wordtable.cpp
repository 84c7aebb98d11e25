// The word table: a unit's words, the search across the five volumes, row colours, column
// widths, choosing rows, and giving the main window back on close.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "WordFixture.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/ContentTree.h"
#include "context/ProgramContext.h"
#include "lessons/WordTableModel.h"
#include "lessons/WordTableWindow.h"
#include "sound/RecordingPanel.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Volume 3 gets its own words: a phrase, a word whose meaning holds Latin letters, and a
// record in a unit the tree does not have.
QList<FixtureUnit> volume3Units() {
    // Units with their words as FixtureUnit records. lesson399 is the unit the tree lacks, so its
    // word shows up in search results with unit 0.
    return {{QStringLiteral("lesson301"),
             {{QStringLiteral("Good Morning!"),
               QStringLiteral("早上好！"),
               QStringLiteral("/ɡʊd ˈmɔːnɪŋ/"),
               {},
               {},
               {}},
              {QStringLiteral("T-shirt"),
               QStringLiteral("T恤衫"),
               QStringLiteral("/ˈtiːʃɜːt/"),
               {},
               {},
               {}}}},
            {QStringLiteral("lesson302"),
             {{QStringLiteral("library card"),
               QStringLiteral("图书馆借书卡"),
               QStringLiteral("/ˈlaɪbrəri kɑːd/"),
               {},
               {},
               {}}}},
            {QStringLiteral("lesson399"),
             {{QStringLiteral("morning star"), QStringLiteral("晨星"), QString(), {}, {}, {}}}}};
}

} // namespace

// One test object runs every slot, so init() rebuilds the content and the context, and cleanup()
// takes the windows down, before and after each test.
class TestWordTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void unitRows();
    void unitRowsOfAMissingFile();
    void search_data();
    void search();
    void rowColors_data();
    void rowColors();
    void columnWidths_data();
    void columnWidths();
    void fontOfANarrowList();
    void widenForPieces_data();
    void widenForPieces();
    void piecesFitTheirColumns();
    void meaningKeepsFourCharacters_data();
    void meaningKeepsFourCharacters();
    void windowParts_data();
    void windowParts();
    void windowAppliesItsParts();

    void firstShowBuildsTreeAndListsFirstUnit();
    void showChosenUnit();
    void volumeNodeChangesNothing();
    void unitWithoutWordsKeepsTheShownWord();
    void choosingRows();
    void windowSearch_data();
    void windowSearch();
    void searchWithoutHit();
    void enterSearchesOnItsPressOnly();
    void blankSearchListsTheUnitAgain();
    void unitListedAgainAfterSearch_data();
    void unitListedAgainAfterSearch();
    void closeGivesTheMainWindowBack();
    void closeWhileRecordingStopsFirst();

private:
    WordTableWindow *open(bool recording = false);
    QStringList column(int c) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingDialogs m_dialogs;
    RecordingSound m_sound;
    Random m_random{5};
    std::unique_ptr<ProgramContext> m_context;
    // Owned here so it outlives the table window, which shows it again on close.
    std::unique_ptr<QWidget> m_main;
    WordTableWindow *m_window = nullptr;
};

void TestWordTable::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    SampleContentOptions options;
    // Every sample volume has three units of four words, except unit 3 of volume 2, which is
    // written without words. search_data and unitWithoutWordsKeepsTheShownWord rely on these
    // counts.
    options.unitsPerVolume = 3;
    options.wordsPerUnit = 4;
    options.unitsWithoutWords = {{2, 3}};
    QVERIFY(WriteSampleContent(m_dir->path(), options));
    // Written after the sample content, so volume 3's word file holds the fixture units instead.
    QVERIFY(WriteFixtureWordFile(m_dir->path(), 3, volume3Units()));
    // The dialog and sound records live on as members across tests, so each test starts with them
    // empty.
    m_dialogs = RecordingDialogs();
    m_sound.played.clear();
    SettingsLoad load = LoadSettings(ContentPaths(m_dir->path()));
    QVERIFY(load.ok);
    m_context = std::make_unique<ProgramContext>(m_dir->path(), load.settings, m_dialogs, m_random,
                                                 m_sound);
    // search() passes this tree to SearchAllVolumes, and the window is built on the context that
    // holds it.
    m_context->tree = ReadContentTree(m_context->layout().unitTreeFile());
    QVERIFY(m_context->tree.complete());
}

// The window goes first, while the context and the main widget it was given still exist.
void TestWordTable::cleanup() {
    delete m_window;
    m_window = nullptr;
    m_main.reset();
    m_context.reset();
}

// Returns null when the engine or its recording cannot be opened, or when the window is never
// exposed, so callers wrap the call in QVERIFY.
WordTableWindow *TestWordTable::open(bool recording) {
    if (recording) {
        AudioEngine &engine = m_context->playback().engine();
        if (!engine.open() || !engine.openRecording())
            return nullptr;
    }
    m_context->setRecordingAvailable(recording);
    // A new plain widget named like the main window is handed to the context on each open; the
    // table window gives it back on close.
    m_main = std::make_unique<QWidget>();
    m_main->setObjectName(QStringLiteral("Tfrm_Main"));
    // The table takes the main window's place and size: that of a small screen.
    m_main->setGeometry(0, 0, 1024, 600);
    m_context->mainWindow = m_main.get();
    m_window = new WordTableWindow(*m_context);
    // As the main window's menu does: the table is shown, the main window hidden.
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window))
        return nullptr;
    return m_window;
}

// Every row needs an item in column c, because the item's text is read directly.
QStringList TestWordTable::column(int c) const {
    QStringList texts;
    QTableWidget *table = m_window->table();
    for (int r = 0; r < table->rowCount(); ++r)
        texts.append(table->item(r, c)->text());
    return texts;
}

// A unit listing numbers its rows from 1 and leaves the place column empty.
void TestWordTable::unitRows() {
    const QList<WordTableRow> rows =
        UnitTableRows(m_context->layout().wordFile(2), QStringLiteral("lesson201"));
    QCOMPARE(rows.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(rows[i].number, QString::number(i + 1));
        QCOMPARE(rows[i].english, SampleWord(2, 1, i));
        QVERIFY(!rows[i].chinese.isEmpty());
        QVERIFY(!rows[i].phonetic.isEmpty());
        QVERIFY(rows[i].place.isEmpty());
    }
}

// A word file that does not exist yields no rows.
void TestWordTable::unitRowsOfAMissingFile() {
    QVERIFY(UnitTableRows(m_dir->path() + QStringLiteral("/none.xml"), QStringLiteral("lesson101"))
                .isEmpty());
}

void TestWordTable::search_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QStringList>("places");
    // Hits among the words of the sample volumes (1, 2, 4, 5) around those of volume 3.
    auto hits = [](const QString &word, const QStringList &volume3English,
                   const QStringList &volume3Places, QStringList &english, QStringList &places) {
        // Builds the hits in the order the search must return them: volume 1 to 5, then unit, then
        // word, with volume 3's fixture hits inserted as given. Places read "volume|unit", where
        // unit 0 marks a unit the tree lacks.
        for (int volume = 1; volume <= 5; ++volume) {
            if (volume == 3) {
                english += volume3English;
                places += volume3Places;
                continue;
            }
            // Unit 3 of volume 2 has no words, so it is skipped.
            for (int unit = 1; unit <= 3; ++unit)
                for (int i = 0; i < 4; ++i)
                    if (!(volume == 2 && unit == 3) && SampleWord(volume, unit, i) == word) {
                        english.append(word);
                        places.append(QStringLiteral("%1|%2").arg(volume).arg(unit));
                    }
        }
    };
    QStringList libraryEnglish, libraryPlaces;
    hits(QStringLiteral("library"), {QStringLiteral("library card")}, {QStringLiteral("3|2")},
         libraryEnglish, libraryPlaces);
    // Makes sure the expected hits really span several volumes, not volume 3 alone.
    QVERIFY(libraryEnglish.size() > 2); // the sample has the word in other volumes too
    QStringList morningEnglish, morningPlaces;
    hits(QStringLiteral("morning"),
         {QStringLiteral("Good Morning!"), QStringLiteral("morning star")},
         {QStringLiteral("3|1"), QStringLiteral("3|0")}, morningEnglish, morningPlaces);
    QTest::newRow("hit in English, any case, in volume order")
        << "LIBrary" << libraryEnglish << libraryPlaces;
    QTest::newRow("hit in Chinese") << "图书馆" << libraryEnglish << libraryPlaces;
    QTest::newRow("phrase, and a unit the tree lacks")
        << "morning" << morningEnglish << morningPlaces;
    // Latin letters inside a Chinese meaning also match without regard to case: "t恤" finds "T恤衫".
    QTest::newRow("Latin letters in a meaning")
        << "t恤" << QStringList{QStringLiteral("T-shirt")} << QStringList{QStringLiteral("3|1")};
    QTest::newRow("blanks around the text do not count")
        << "  card " << QStringList{QStringLiteral("library card")}
        << QStringList{QStringLiteral("3|2")};
    QTest::newRow("no hit") << "xylophone" << QStringList() << QStringList();
    // Text made only of blanks trims to nothing and finds nothing.
    QTest::newRow("blank text finds nothing") << "   " << QStringList() << QStringList();
}

void TestWordTable::search() {
    QFETCH(QString, text);
    QFETCH(QStringList, english);
    QFETCH(QStringList, places);
    // A place is expected only together with an English word.
    QVERIFY(!english.isEmpty() || places.isEmpty());
    const QList<WordTableRow> rows = SearchAllVolumes(m_context->layout(), m_context->tree, text);
    QStringList foundEnglish;
    QStringList foundPlaces;
    for (int i = 0; i < rows.size(); ++i) {
        const WordTableRow &row = rows[i];
        // Hits are numbered 1, 2, … in result order.
        QCOMPARE(row.number, QString::number(i + 1));
        foundEnglish.append(row.english);
        const QString volumeName = VolumeName(row.volume);
        int unit = 0;
        // Recovers the unit by comparing the place text with each sample unit's caption; when none
        // matches, the unit stays 0.
        for (int u = 1; u <= 3; ++u)
            if (row.place == PlaceText(volumeName, SampleUnitCaption(u)))
                unit = u;
        // In that case the place must be the bare volume name.
        if (unit == 0)
            QCOMPARE(row.place, volumeName); // a unit the tree does not have
        foundPlaces.append(QStringLiteral("%1|%2").arg(row.volume).arg(unit));
    }
    QCOMPARE(foundEnglish, english);
    QCOMPARE(foundPlaces, places);
}

// Even rows share one colour and odd rows the other.
void TestWordTable::rowColors_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("color");
    QTest::newRow("0") << 0 << QColor(124, 206, 248);
    QTest::newRow("1") << 1 << QColor(120, 180, 218);
    QTest::newRow("2") << 2 << QColor(124, 206, 248);
}

void TestWordTable::rowColors() {
    QFETCH(int, row);
    QFETCH(QColor, color);
    QCOMPARE(TableRowColor(row), color);
}

// In the first three rows the widths add up to the list width: 80 + 150 + 200 + 150 = 580, 80 +
// 110 + 130 + 100 + 160 = 580, 50 + 98 + 126 + 126 = 400. At 400 the number column drops to 50; at
// 40 it still keeps 50 and the others get 0, so the sum passes the width.
void TestWordTable::columnWidths_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("withPlace");
    QTest::addColumn<QList<int>>("widths");
    QTest::newRow("unit") << 580 << false << QList<int>{80, 150, 200, 150};
    QTest::newRow("search") << 580 << true << QList<int>{80, 110, 130, 100, 160};
    QTest::newRow("narrow: a smaller number column, room for transcriptions")
        << 400 << false << QList<int>{50, 98, 126, 126};
    QTest::newRow("narrower than the number column") << 40 << false << QList<int>{50, 0, 0, 0};
}

// SmallFontListWidth is the boundary: at that width the table font is 21 pixels, and one pixel
// narrower it is 18.
void TestWordTable::fontOfANarrowList() {
    QCOMPARE(TableFontPixels(SmallFontListWidth), 21);
    QCOMPARE(TableFontPixels(SmallFontListWidth - 1), 18);
}

// In these rows column 2, the meaning, is the only one that gives width, and it stops at 60, the
// value passed to WidenForPieces; the total stays 370. In the third row the word needs 40 more and
// the transcription 50 more, but the meaning can give only 120 − 60 = 60. So the word gets its
// full 40, and the transcription gets the remaining 20, ending at 120.
void TestWordTable::widenForPieces_data() {
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QList<int>>("least");
    QTest::addColumn<QList<int>>("result");
    QTest::newRow("all fit") << QList<int>{50, 100, 120, 100} << QList<int>{0, 90, 0, 95}
                             << QList<int>{50, 100, 120, 100};
    QTest::newRow("a long transcription takes from the meaning")
        << QList<int>{50, 100, 120, 100} << QList<int>{0, 90, 0, 150}
        << QList<int>{50, 100, 70, 150};
    QTest::newRow("the meaning keeps its least")
        << QList<int>{50, 100, 120, 100} << QList<int>{0, 140, 0, 150}
        << QList<int>{50, 140, 60, 120};
}

void TestWordTable::widenForPieces() {
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, least);
    QFETCH(QList<int>, result);
    QCOMPARE(WidenForPieces(widths, least, 2, 60), result);
    const auto advance = [](const QString &piece) {
        return int(piece.size()) * 10;
    };
    // Pieces are split at the blank: "/ɡʊd" has 4 characters (40) and "ˈmɔːnɪŋ/" has 8 (80), so
    // the widest is 80.
    QCOMPARE(WidestPiece(QStringLiteral("/ɡʊd ˈmɔːnɪŋ/"), advance), 80);
}

// At 1024 x 600 no word or transcription of the unit is cut at its column's edge.
void TestWordTable::piecesFitTheirColumns() {
    QVERIFY(open());
    QTreeWidget *tree = m_window->tree();
    // Volume 3, unit 1: the fixture's "Good Morning!" and "T-shirt".
    tree->setCurrentItem(tree->topLevelItem(0)->child(2)->child(0));
    QTableWidget *table = m_window->table();
    const QFontMetrics metrics(table->font());
    // Columns 1 and 3 hold words and transcriptions. Each blank-separated piece, plus 14 pixels,
    // must fit within its column's width.
    for (int r = 0; r < table->rowCount(); ++r)
        for (const int c : {1, 3})
            for (const QString &piece : table->item(r, c)->text().split(u' ', Qt::SkipEmptyParts))
                QVERIFY2(metrics.horizontalAdvance(piece) + 14 <= table->columnWidth(c),
                         qPrintable(piece));
}

void TestWordTable::meaningKeepsFourCharacters_data() {
    QTest::addColumn<QSize>("window");
    QTest::newRow("800 x 600") << QSize(800, 600);
    QTest::newRow("1024 x 600") << QSize(1024, 600);
    QTest::newRow("1366 x 768") << QSize(1366, 768);
}

// Long words and transcriptions take room from the meanings only as far as a meaning still
// shows four characters a line: at 800 x 600 "早上好！" stood two characters a line.
void TestWordTable::meaningKeepsFourCharacters() {
    QFETCH(QSize, window);
    QVERIFY(open());
    m_window->resize(window);
    QTreeWidget *tree = m_window->tree();
    tree->setCurrentItem(tree->topLevelItem(0)->child(2)->child(0));
    // Lets the resize, and the column widths it sets, take effect before the widths are read.
    QCoreApplication::processEvents();
    QTableWidget *table = m_window->table();
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("早上好！"));
    const QFontMetrics metrics(table->font());
    // The meaning column keeps "早上好！" on one line, with the same 14-pixel allowance.
    QVERIFY2(table->columnWidth(2) >= metrics.horizontalAdvance(QStringLiteral("早上好！")) + 14,
             qPrintable(QString::number(table->columnWidth(2))));
    // Words and transcriptions keep their pieces whole.
    for (int r = 0; r < table->rowCount(); ++r)
        for (const int c : {1, 3})
            for (const QString &piece : table->item(r, c)->text().split(u' ', Qt::SkipEmptyParts))
                QVERIFY2(metrics.horizontalAdvance(piece) + 14 <= table->columnWidth(c),
                         qPrintable(piece));
    // Still within the list.
    int sum = 0;
    for (int c = 0; c < table->columnCount(); ++c)
        sum += table->columnWidth(c);
    // The columns together must not pass the viewport's width.
    QVERIFY(sum <= table->viewport()->width());
}

// The rows agree with a tree of one fifth of the window, at most 270, and a panel of three tenths
// kept between 270 and 410, both rounded down. So 1024 gives 204 and 307, 800 gives 160 and 270
// (240 raised), and 1920 gives 270 and 410.
void TestWordTable::windowParts_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("tree");
    QTest::addColumn<int>("panel");
    QTest::newRow("1920") << 1920 << 270 << 410;
    QTest::newRow("1366") << 1366 << 270 << 409;
    QTest::newRow("1024") << 1024 << 204 << 307;
    QTest::newRow("1920 at scale 2") << 960 << 192 << 288;
    QTest::newRow("800") << 800 << 160 << 270;
}

// Tree and word panel give way on narrow windows: at 1024 the table kept 344 pixels for four
// columns of 21-pixel words, and clipped words and transcriptions.
void TestWordTable::windowParts() {
    QFETCH(int, window);
    QFETCH(int, tree);
    QFETCH(int, panel);
    const WordTableParts parts = WordTablePartsFor(window);
    QCOMPARE(parts.treeWidth, tree);
    QCOMPARE(parts.panelWidth, panel);
    // The table takes whatever the tree and the panel leave.
    QCOMPARE(parts.tableWidth, window - tree - panel);
    // The table keeps at least as much as the word panel from 1024 up.
    if (window >= 1024)
        QVERIFY(parts.tableWidth >= panel);
}

// The window applies the parts at every size, and the table's columns follow.
void TestWordTable::windowAppliesItsParts() {
    QVERIFY(open());
    for (const QSize size :
         {QSize(1024, 600), QSize(1366, 768), QSize(960, 540), QSize(800, 600)}) {
        m_window->resize(size);
        QCoreApplication::processEvents();
        // The parts are computed from the width the window actually has after the resize.
        const WordTableParts parts = WordTablePartsFor(m_window->width());
        QCOMPARE(m_window->tree()->width(), parts.treeWidth);
        QCOMPARE(m_window->findChild<QWidget *>(QStringLiteral("pnlright"))->width(),
                 parts.panelWidth);
        QTableWidget *table = m_window->table();
        // The columns end within the list, none under its scroll bar.
        int sum = 0;
        for (int c = 0; c < table->columnCount(); ++c)
            sum += table->columnWidth(c);
        QVERIFY(sum <= table->viewport()->width());
        const QList<int> widths = TableColumnWidths(table->viewport()->width(), false);
        // Column 0 follows the rule exactly; columns 1 to 3 only need the same sum, since widening
        // for long pieces moves width among them.
        QCOMPARE(table->columnWidth(0), widths[0]);
        QCOMPARE(table->columnWidth(1) + table->columnWidth(2) + table->columnWidth(3),
                 widths[1] + widths[2] + widths[3]);
        // Nothing of the top bar is pushed out of the window.
        for (const char *name : {"txtwordfind", "CnSpeedButton1"}) {
            QWidget *widget = m_window->findChild<QWidget *>(QString::fromLatin1(name));
            // The search box and the search button must each lie whole inside the window at every
            // size.
            QVERIFY2(m_window->rect().contains(
                         QRect(widget->mapTo(m_window, QPoint(0, 0)), widget->size())),
                     name);
        }
    }
}

void TestWordTable::columnWidths() {
    QFETCH(int, width);
    QFETCH(bool, withPlace);
    QFETCH(QList<int>, widths);
    QCOMPARE(TableColumnWidths(width, withPlace), widths);
}

void TestWordTable::firstShowBuildsTreeAndListsFirstUnit() {
    QVERIFY(open());
    QTreeWidget *tree = m_window->tree();
    QCOMPARE(tree->objectName(), QStringLiteral("tv_mulu"));
    // One root holding five volumes, each with three units.
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->childCount(), 5);
    QCOMPARE(tree->topLevelItem(0)->child(0)->childCount(), 3);
    // The first show chooses the first unit of the first volume.
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0)->child(0)->child(0));
    QCOMPARE(m_window->volume(), 1);
    QCOMPARE(m_window->unit(), 1);
    QTableWidget *table = m_window->table();
    QCOMPARE(table->objectName(), QStringLiteral("lv_shengci"));
    QCOMPARE(table->columnCount(), 4);
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("单词"));
    QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("音标"));
    QCOMPARE(column(0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                     QStringLiteral("4")}));
    QCOMPARE(column(1), (QStringList{SampleWord(1, 1, 0), SampleWord(1, 1, 1), SampleWord(1, 1, 2),
                                     SampleWord(1, 1, 3)}));
    // Row 1 is odd, so it has rowColors' second colour.
    QCOMPARE(table->item(1, 2)->background().color(), QColor(120, 180, 218));
    QCOMPARE(table->font().pixelSize(), 21);
    // Columns share the list's width as the rule says.
    const QList<int> widths = TableColumnWidths(table->viewport()->width(), false);
    // As the rule says, words and transcriptions widened at the meaning's cost where needed.
    QCOMPARE(table->columnWidth(0), widths[0]);
    int total = 0;
    for (int c = 0; c < 4; ++c)
        total += table->columnWidth(c) - widths[c];
    // The differences sum to zero: widening moved width between columns without adding any.
    QCOMPARE(total, 0);
    QVERIFY(table->columnWidth(1) >= widths[1] && table->columnWidth(3) >= widths[3]);
    // Nothing chosen yet, nothing played.
    QVERIFY(m_sound.played.isEmpty());
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("lblinfo"))->text(),
             QStringLiteral("右侧为录音区，可以录下自己的发音，与单词发音进行对比噢~"));
    // Without recording, the buttons and inputs are hidden and the hint stays.
    QVERIFY(m_window->recordingPanel()->recordButton()->isHidden());
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("lPos"))->text(),
             QStringLiteral("可点击上面的单词，朗读单词。"));
}

void TestWordTable::showChosenUnit() {
    QVERIFY(open());
    QTreeWidget *tree = m_window->tree();
    // The learner opens the second volume and clicks its first unit.
    QTreeWidgetItem *unit = tree->topLevelItem(0)->child(1)->child(0);
    // Expanded and scrolled into view so the unit has an on-screen rectangle to click.
    tree->expandItem(unit->parent());
    tree->scrollToItem(unit);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(unit).center());
    QCOMPARE(tree->currentItem(), unit);
    QCOMPARE(m_window->volume(), 2);
    QCOMPARE(m_window->unit(), 1);
    QCOMPARE(column(1), (QStringList{SampleWord(2, 1, 0), SampleWord(2, 1, 1), SampleWord(2, 1, 2),
                                     SampleWord(2, 1, 3)}));
    // Volume 3, unit 2 holds only the fixture's "library card".
    tree->setCurrentItem(tree->topLevelItem(0)->child(2)->child(1));
    QCOMPARE(column(1), QStringList{QStringLiteral("library card")});
    QCOMPARE(column(3), QStringList{QStringLiteral("/ˈlaɪbrəri kɑːd/")});
    QCOMPARE(column(2), QStringList{QStringLiteral("图书馆借书卡")});
}

void TestWordTable::volumeNodeChangesNothing() {
    QVERIFY(open());
    const QStringList before = column(1);
    QTreeWidget *tree = m_window->tree();
    // Choosing a volume node, or the root, keeps the listed unit and volume unchanged.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    QCOMPARE(column(1), before);
    QCOMPARE(m_window->volume(), 1);
    tree->setCurrentItem(tree->topLevelItem(0));
    QCOMPARE(column(1), before);
}

void TestWordTable::unitWithoutWordsKeepsTheShownWord() {
    QVERIFY(open());
    // Row 2 puts the unit's third word in the large labels.
    m_window->table()->setCurrentCell(2, 1);
    auto *word = m_window->findChild<QLabel *>(QStringLiteral("txtword"));
    auto *phonetic = m_window->findChild<QLabel *>(QStringLiteral("lblyinbiao"));
    const QString shown = word->text();
    QCOMPARE(shown, SampleWord(1, 1, 2));
    QTreeWidget *tree = m_window->tree();
    // Volume 2, unit 3 was written without words: the table empties, but the shown word and its
    // transcription stay.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1)->child(2));
    QCOMPARE(m_window->table()->rowCount(), 0);
    QCOMPARE(word->text(), shown);
    QVERIFY(!phonetic->text().isEmpty());
}

void TestWordTable::choosingRows() {
    QVERIFY(open());
    QTableWidget *table = m_window->table();
    auto *word = m_window->findChild<QLabel *>(QStringLiteral("txtword"));
    auto *phonetic = m_window->findChild<QLabel *>(QStringLiteral("lblyinbiao"));
    const QString english = table->item(1, 1)->text();
    // The logged sound path is the one the context's layout gives for the word.
    const QString sound = m_context->layout().soundFile(english);
    // Clicking a row selects it and clicks it: the word is read twice, the second start
    // cutting off the first on the shared channel.
    const QRect cell = table->visualItemRect(table->item(1, 2));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(m_sound.played, (QStringList{sound, sound}));
    QCOMPARE(word->text(), english);
    QCOMPARE(phonetic->text(), table->item(1, 3)->text());
    // Another cell of the same row: one more reading.
    const QRect other = table->visualItemRect(table->item(1, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, other.center());
    QCOMPARE(m_sound.played.size(), 3);
    // Keyboard selection reads the word and shows it with its own transcription.
    table->setFocus();
    // Down moves the selection to row 2, which reads that row's word.
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(word->text(), table->item(2, 1)->text());
    QCOMPARE(phonetic->text(), table->item(2, 3)->text());
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(table->item(2, 1)->text()));
    // The large word and its transcription read it again.
    m_sound.played.clear();
    // A click on the word label and one on the transcription label each read the word once.
    QTest::mouseClick(word, Qt::LeftButton);
    QTest::mouseClick(phonetic, Qt::LeftButton);
    QCOMPARE(m_sound.played.size(), 2);
    QCOMPARE(m_sound.played.first(), m_context->layout().soundFile(table->item(2, 1)->text()));
}

void TestWordTable::windowSearch_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("first");
    // Each text hits a single word of volume 3, so one row is expected.
    QTest::newRow("English, by Enter") << "CARD" << true << "library card";
    QTest::newRow("Chinese, by the button") << "早上" << false << "Good Morning!";
}

void TestWordTable::windowSearch() {
    QFETCH(QString, text);
    QFETCH(bool, byEnter);
    QFETCH(QString, first);
    QVERIFY(open());
    auto *find = m_window->findChild<QLineEdit *>(QStringLiteral("txtwordfind"));
    find->setText(text);
    // Return in the search box and a click on CnSpeedButton1 both start a search.
    if (byEnter)
        QTest::keyClick(find, Qt::Key_Return);
    else
        QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("CnSpeedButton1")),
                          Qt::LeftButton);
    QTableWidget *table = m_window->table();
    QVERIFY(m_window->showsSearch());
    // Search results add a fifth column for the place.
    QCOMPARE(table->columnCount(), 5);
    QCOMPARE(table->horizontalHeaderItem(4)->text(), QStringLiteral("所在单元"));
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 1)->text(), first);
    QVERIFY(table->item(0, 4)->text().startsWith(QStringLiteral("八年级上册")));
    // The first hit is chosen and read.
    QCOMPARE(table->currentRow(), 0);
    // The first hit is read once, unlike a clicked row, which is read twice.
    QCOMPARE(m_sound.played, QStringList{m_context->layout().soundFile(first)});
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("txtword"))->text(), first);
    QVERIFY(m_dialogs.shown.isEmpty());
    const QList<int> widths = TableColumnWidths(table->viewport()->width(), true);
    int total = 0;
    for (int c = 0; c < 5; ++c)
        total += table->columnWidth(c) - widths[c];
    // As in the unit list, widening only moves width between columns, and the place column keeps
    // its rule width.
    QCOMPARE(total, 0);
    QCOMPARE(table->columnWidth(4), widths[4]);
}

void TestWordTable::searchWithoutHit() {
    QVERIFY(open());
    const QStringList before = column(1);
    auto *find = m_window->findChild<QLineEdit *>(QStringLiteral("txtwordfind"));
    find->setText(QStringLiteral("xylophone"));
    // Key_Enter, the keypad key, searches just as Return does.
    QTest::keyClick(find, Qt::Key_Enter);
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Information);
    QCOMPARE(m_dialogs.last().title, QStringLiteral("查找说明！"));
    // The message quotes the text that was searched for.
    QVERIFY(m_dialogs.last().text.contains(QStringLiteral("“xylophone”")));
    // A search without hits keeps the unit listed.
    QCOMPARE(column(1), before);
    QVERIFY(!m_window->showsSearch());
    QVERIFY(m_sound.played.isEmpty());
}

// The press of Enter that closes the "查找说明！" box leaves its release to the search box: that
// release must not search again, or the box could never be closed with Enter.
void TestWordTable::enterSearchesOnItsPressOnly() {
    QVERIFY(open());
    auto *find = m_window->findChild<QLineEdit *>(QStringLiteral("txtwordfind"));
    find->setText(QStringLiteral("xylophone"));
    // Releases on their own, without a press, must not search.
    QTest::keyRelease(find, Qt::Key_Return);
    QTest::keyRelease(find, Qt::Key_Enter);
    QVERIFY(m_dialogs.shown.isEmpty());
    QTest::keyPress(find, Qt::Key_Return);
    QCOMPARE(m_dialogs.shown.size(), 1);
    // The release that follows a searching press does nothing more.
    QTest::keyRelease(find, Qt::Key_Return);
    QCOMPARE(m_dialogs.shown.size(), 1);
    // A full Enter press and release searches again and opens a second message.
    QTest::keyClick(find, Qt::Key_Enter);
    QCOMPARE(m_dialogs.shown.size(), 2);
}

void TestWordTable::blankSearchListsTheUnitAgain() {
    QVERIFY(open());
    QTreeWidget *tree = m_window->tree();
    // Volume 2, unit 2.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1)->child(1));
    const QStringList unitWords = column(1);
    auto *find = m_window->findChild<QLineEdit *>(QStringLiteral("txtwordfind"));
    find->setText(QStringLiteral("library"));
    QTest::keyClick(find, Qt::Key_Return);
    QVERIFY(m_window->showsSearch());
    // Blanks count as no text, so the unit comes back without a message.
    find->setText(QStringLiteral("  "));
    QTest::keyClick(find, Qt::Key_Return);
    QVERIFY(!m_window->showsSearch());
    QCOMPARE(m_window->table()->columnCount(), 4);
    QCOMPARE(column(1), unitWords);
    QVERIFY(m_dialogs.shown.isEmpty());
    // Each show empties the search box.
    find->setText(QStringLiteral("apple"));
    // Closing and showing again clears the typed text.
    m_window->close();
    m_window->show();
    QVERIFY(find->text().isEmpty());
}

void TestWordTable::unitListedAgainAfterSearch_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("a click on the unit in the tree") << "tree";
    QTest::newRow("the search box's clear button") << "clear";
}

void TestWordTable::unitListedAgainAfterSearch() {
    QFETCH(QString, how);
    QVERIFY(open());
    QTreeWidget *tree = m_window->tree();
    QTreeWidgetItem *unit = tree->topLevelItem(0)->child(1)->child(1);
    tree->setCurrentItem(unit);
    const QStringList unitWords = column(1);
    auto *caption = m_window->findChild<QLabel *>(QStringLiteral("lbl_tablecaption"));
    QVERIFY(caption && caption->isVisible());
    // The caption is built from the volume's text, the unit's text and the word count.
    const QString unitCaption =
        WordTableWindow::UnitCaption(unit->parent()->text(0), unit->text(0), int(unitWords.size()));
    QCOMPARE(caption->text(), unitCaption);
    auto *find = m_window->findChild<QLineEdit *>(QStringLiteral("txtwordfind"));
    find->setText(QStringLiteral("library"));
    QTest::keyClick(find, Qt::Key_Return);
    QVERIFY(m_window->showsSearch());
    QCOMPARE(caption->text(), WordTableWindow::SearchCaption(QStringLiteral("library"),
                                                             m_window->table()->rowCount()));
    // The search caption tells the learner how to get back to the unit's words.
    QVERIFY(caption->text().contains(QStringLiteral("回到单元单词")));
    if (how == u"tree") {
        tree->scrollToItem(unit);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(unit).center());
    } else {
        // The line edit's visible tool-button child serves as its clear button; the loop keeps the
        // last visible one it finds.
        QToolButton *clear = nullptr;
        for (QToolButton *button : find->findChildren<QToolButton *>())
            if (button->isVisible())
                clear = button;
        QVERIFY(clear);
        QTest::mouseClick(clear, Qt::LeftButton);
        QVERIFY(find->text().isEmpty());
    }
    // Both ways end the search and restore the unit's list and caption.
    QVERIFY(!m_window->showsSearch());
    QCOMPARE(m_window->table()->columnCount(), 4);
    QCOMPARE(column(1), unitWords);
    QCOMPARE(caption->text(), unitCaption);
    QVERIFY(m_dialogs.shown.isEmpty());
}

void TestWordTable::closeGivesTheMainWindowBack() {
    QVERIFY(open());
    // open() never shows or hides the main widget; hiding it here makes the check after close
    // meaningful.
    m_main->hide();
    m_window->close();
    // Closing the table shows the main widget again.
    QVERIFY(m_main->isVisible());
    QVERIFY(!m_window->isVisible());
}

void TestWordTable::closeWhileRecordingStopsFirst() {
    QVERIFY(open(true));
    RecordingPanel *panel = m_window->recordingPanel();
    QVERIFY(!panel->recordButton()->isHidden());
    // The recording runs through the engine that open(true) opened.
    QTest::mouseClick(panel->recordButton(), Qt::LeftButton);
    QVERIFY(panel->isRecording());
    m_main->hide();
    m_window->close();
    // Closing stops the recording before the window goes, and still gives the main widget back.
    QVERIFY(!panel->isRecording());
    QVERIFY(m_main->isVisible());
}

// A GUI application is needed, since windows are shown and clicked.
QTEST_MAIN(TestWordTable)
#include "tst_wordtable.moc"
