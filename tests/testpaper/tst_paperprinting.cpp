// Printing a paper: the page split, the print copy from a second reading, and the PDF it gives.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "SamplePaper.h"
#include "common/Dialogs.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/ContentLayout.h"
#include "context/ProgramContext.h"
#include "testpaper/PaperControls.h"
#include "testpaper/PaperPrintCopy.h"
#include "testpaper/PaperPrinting.h"
#include "testpaper/PaperSheet.h"
#include "testpaper/PaperWindow.h"
#include "tools/kit/PaperCommands.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

// Registers the page list so it can be a QTest data column in paginate_data.
Q_DECLARE_METATYPE(QList<PrintSlice>)

namespace {

// Every item kind with distinct English titles, and answers that appear nowhere else.
QList<PaperItem> MixedPaper() {
    // Item kinds are chosen by the number passed to PaperItemOf. Each answer starting with "Zebra"
    // appears in no title or text, so finding one in printed output can only mean an answer was
    // printed.
    return {
        PaperItemOf(13, {{"bt", u"Part One Listening"_s}, {"item1", u"Listen twice."_s}}),
        PaperItemOf(1, {{"bt", u"1. Bracket blanks"_s},
                        {"item1", u"He (  ) a pupil."_s},
                        {"item2", u"Zebrafirst"_s},
                        {"item13", u"10"_s}}),
        PaperItemOf(2, {{"bt", u"2. Underline blanks"_s},
                        {"item1", u"I like ﹏_ very much."_s},
                        {"item2", u"Zebrasecond"_s},
                        {"item13", u"10"_s}}),
        PaperItemOf(3, {{"bt", u"3. Single choice"_s},
                        {"item1", u"Which one is a fruit?"_s},
                        {"item2", u"apple"_s},
                        {"item3", u"desk"_s},
                        {"item6", u"A"_s},
                        {"item7", u"2"_s},
                        {"item13", u"10"_s}}),
        PaperItemOf(4, {{"bt", u"4. Tick list"_s},
                        {"item1", u"Which are colours?"_s},
                        {"item2", u"red"_s},
                        {"item3", u"run"_s},
                        {"item4", u"blue"_s},
                        {"item8", u"13"_s},
                        {"item13", u"10"_s}}),
        PaperItemOf(6, {{"bt", u"5. Matching"_s},
                        {"item1", u"cat"_s},
                        {"item2", u"meows"_s},
                        {"item3", u"dog"_s},
                        {"item4", u"barks"_s},
                        {"item9", u"1234"_s},
                        {"item13", u"10"_s}}),
        PaperItemOf(7, {{"bt", u"6. Strike the wrong word"_s},
                        {"item1", u"She"_s},
                        {"item2", u"is"_s},
                        {"item3", u"are"_s},
                        {"item4", u"my friend."_s},
                        {"item8", u"2"_s},
                        {"item13", u"10"_s}}),
        PaperItemOf(8, {{"bt", u"7. True or false"_s},
                        {"item1", u"The sun is cold. (     )"_s},
                        {"item2", u"×"_s},
                        {"item13", u"10"_s}}),
        PaperItemOf(9, {{"bt", u"8. Write about your school"_s},
                        {"item1", u"Write five sentences."_s},
                        {"item2", u"Zebrathird essay"_s}}),
        PaperItemOf(10, {{"bt", u"Reading Passage Title"_s},
                         {"item1", u"Tom lives in a small town near the sea."_s}}),
        PaperItemOf(15, {{"bt", u"9. Filled passage"_s},
                         {"item1", u"A robot is a _______ that helps."_s},
                         {"item2", u"machine"_s}}),
    };
}

// Runs pdftotext with the page layout kept and the text sent to standard output. A run that fails
// or takes over 30 seconds gives an empty string, which callers treat as a failure.
QString PdfText(const QString &pdf) {
    QProcess process;
    process.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestPaperPrinting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls init before every test slot, so each test gets a fresh directory of sample
    // content, an empty dialog record and a new context.
    void init();
    void paginate_data();
    void paginate();
    void printSizes_data();
    void printSizes();
    void printMenuBuildsTheCopyAtItsSize();
    void printedPdfHoldsTitlesNotAnswers();
    void sameCopyBeforeAndAfterSubmission();
    void filledPassageMismatchToldAtEveryPrint();
    void paperGoneWhenPrinting();
    void longPaperSplitBetweenItems();
    void pdfTextGivesTheCharactersPrinted();
    void hugeTextLaidOutInPieces();
    void kitPrintsTheSamePagesAsTheWindow();
    void choiceCaptionsKeepTheirWords_data();
    void choiceCaptionsKeepTheirWords();
    void previewMaximisedWithItsPrintButton();
    void picturesStayWhole_data();
    void picturesStayWhole();

private:
    // Opens `items` as a paper in a shown window.
    std::unique_ptr<PaperWindow> openPaper(const QList<PaperItem> &items);

    // Replaced in init, so the previous test's directory is deleted when its QTemporaryDir is
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Tests set printPreviewPdf to a path before a preview and then read the PDF written there;
    // last() and shown give the dialogs that were opened.
    RecordingDialogs m_dialogs;
    RecordingSound m_sound;
    Random m_random{1};
    // Declared after the members it is given, so it is destroyed before them.
    std::unique_ptr<ProgramContext> m_context;
};

void TestPaperPrinting::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(WriteSampleContent(m_dir->path()));
    m_dialogs = RecordingDialogs();
    m_context =
        std::make_unique<ProgramContext>(m_dir->path(), Settings(), m_dialogs, m_random, m_sound);
}

// Writes the items as print.xml under book13, which setPaper then opens by the names "print" and
// "book13". It returns null if the file cannot be written, which every caller checks. The heading
// is replaced by a known string so the PDF tests can look for it.
std::unique_ptr<PaperWindow> TestPaperPrinting::openPaper(const QList<PaperItem> &items) {
    const QString path = m_dir->path() + u"/Data/RJ/ceshi/book13/print.xml"_s;
    if (!WritePaper(path, items))
        return nullptr;
    auto window = std::make_unique<PaperWindow>(*m_context);
    window->setPaper(u"print"_s, u"book13"_s);
    window->shownTitle()->setText(u"Sample Paper Heading"_s);
    window->resize(1366, 768);
    window->show();
    return window;
}

// PaginatePrintCopy cuts a sheet into page slices, each from top to bottom. A page ends at the
// last item top that fits, else at a line break, else at the page's full height. Other rows show
// when an item's start is moved or kept.
void TestPaperPrinting::paginate_data() {
    QTest::addColumn<int>("sheetHeight");
    QTest::addColumn<int>("pageHeight");
    QTest::addColumn<QList<int>>("itemTops");
    QTest::addColumn<QList<int>>("lineBreaks");
    QTest::addColumn<QList<PrintSlice>>("pages");
    QTest::newRow("empty sheet") << 0 << 500 << QList<int>{} << QList<int>{} << QList<PrintSlice>{};
    QTest::newRow("fits one page")
        << 480 << 500 << QList<int>{46, 200} << QList<int>{} << QList<PrintSlice>{{0, 480}};
    QTest::newRow("exactly one page")
        << 500 << 500 << QList<int>{46} << QList<int>{} << QList<PrintSlice>{{0, 500}};
    // From 0 the page may reach 500; the item top 450 wins over the later line break 470, so the
    // second page starts at 450.
    QTest::newRow("ends before the item that does not fit")
        << 900 << 500 << QList<int>{46, 300, 450, 700} << QList<int>{320, 470, 520}
        << QList<PrintSlice>{{0, 450}, {450, 900}};
    QTest::newRow("item tops beat line breaks")
        << 1100 << 500 << QList<int>{46, 400, 800} << QList<int>{480, 490}
        << QList<PrintSlice>{{0, 400}, {400, 800}, {800, 1100}};
    // The item from 200 runs past 1300, so the first page is filled to the line at 480, and the
    // next to 960.
    QTest::newRow("item taller than a page cut at a line, page before filled")
        << 1400 << 500 << QList<int>{46, 200, 1300} << QList<int>{230, 480, 700, 960, 1250}
        << QList<PrintSlice>{{0, 480}, {480, 960}, {960, 1400}};
    // The only break after 200 within the page is 230, just under the item's title, so the page
    // ends at 200 instead. The page from 650 has no break before 1150 and is cut there.
    QTest::newRow("a title is not left alone at a page's foot")
        << 1400 << 500 << QList<int>{46, 200, 1300} << QList<int>{230, 650, 1250}
        << QList<PrintSlice>{{0, 200}, {200, 650}, {650, 1150}, {1150, 1400}};
    // From 200 the item is already on its page, so the break at 230 is not used and the page is
    // cut at 700; the next page ends at the break at 900.
    QTest::newRow("an item starting the page runs on past its title")
        << 1400 << 500 << QList<int>{46, 200, 1300} << QList<int>{230, 900, 1250}
        << QList<PrintSlice>{{0, 200}, {200, 700}, {700, 900}, {900, 1400}};
    QTest::newRow("an item that would leave a third of the page empty starts on it")
        << 1000 << 500 << QList<int>{46, 150, 640} << QList<int>{180, 210, 400, 560, 600}
        << QList<PrintSlice>{{0, 400}, {400, 640}, {640, 1000}};
    // Only the breaks 180 and 210 fall within the first page, so the item is not started there and
    // the page ends at 150.
    QTest::newRow("but not with only its first two lines")
        << 1000 << 500 << QList<int>{46, 150, 640} << QList<int>{180, 210, 560, 600}
        << QList<PrintSlice>{{0, 150}, {150, 640}, {640, 1000}};
    QTest::newRow("no line break: cut at the page's end")
        << 1200 << 500 << QList<int>{46} << QList<int>{}
        << QList<PrintSlice>{{0, 500}, {500, 1000}, {1000, 1200}};
    // An item top and a break at 0 equal the page's own top, so they do not give an empty page;
    // the page runs to 300.
    QTest::newRow("positions at the page top do not stop it")
        << 700 << 500 << QList<int>{0, 46, 300} << QList<int>{0}
        << QList<PrintSlice>{{0, 300}, {300, 700}};
}

void TestPaperPrinting::paginate() {
    QFETCH(int, sheetHeight);
    QFETCH(int, pageHeight);
    QFETCH(QList<int>, itemTops);
    QFETCH(QList<int>, lineBreaks);
    QFETCH(QList<PrintSlice>, pages);
    const QList<PrintSlice> got = PaginatePrintCopy(sheetHeight, pageHeight, itemTops, lineBreaks);
    QCOMPARE(got.size(), pages.size());
    for (int i = 0; i < got.size(); ++i) {
        QCOMPARE(got.at(i).top, pages.at(i).top);
        QCOMPARE(got.at(i).bottom, pages.at(i).bottom);
    }
}

// Menu choices 1 to 5 give point sizes; any choice outside them gives 0.
void TestPaperPrinting::printSizes_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("size");
    QTest::newRow("default") << 1 << 13;
    QTest::newRow("smaller") << 2 << 11;
    QTest::newRow("small") << 3 << 9;
    QTest::newRow("larger") << 4 << 15;
    QTest::newRow("large") << 5 << 18;
    QTest::newRow("below the menu") << 0 << 0;
    QTest::newRow("past the menu") << 6 << 0;
}

void TestPaperPrinting::printSizes() {
    QFETCH(int, choice);
    QTEST(PrintSizeOfChoice(choice), "size");
}

// The large-size menu action must open a print preview whose PDF has content. A copy built at that
// size then has every text at 18 points under a title at 20, and no answers.
void TestPaperPrinting::printMenuBuildsTheCopyAtItsSize() {
    auto window = openPaper(MixedPaper());
    QVERIFY(window && window->builder());
    auto *menu = window->findChild<QMenu *>(u"popprint"_s);
    QVERIFY(menu);
    QAction *large = nullptr;
    for (QAction *action : menu->actions())
        if (action->objectName() == u"popshengci")
            large = action;
    QVERIFY(large);
    QCOMPARE(large->text(), u"采用大字号"_s);
    m_dialogs.printPreviewPdf = m_dir->filePath(u"large.pdf"_s);
    large->trigger();
    // The preview's title and caption are compared with fixed strings that the other tests reach
    // through PrintPreviewCaption and PrintReportTitle.
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::PrintPreview);
    QCOMPARE(m_dialogs.last().title, u"试卷打印预览"_s);
    QCOMPARE(m_dialogs.last().text, u"试卷打印系统"_s);
    QVERIFY(QFile(m_dialogs.printPreviewPdf).size() > 0);

    // The large size prints its text at 18 points under a title of 20.
    RecordingDialogs quiet;
    // The third argument is left empty here; picturesStayWhole passes a content layout and a book
    // there for pictures.
    PaperPrintCopy copy(PrintSizeOfChoice(5), quiet, {});
    copy.build(u"Title"_s, MixedPaper());
    const QList<PrintElement> &elements = copy.elements();
    QVERIFY(!elements.isEmpty());
    QCOMPARE(elements.first().kind, PrintElement::Kind::Text);
    QCOMPARE(elements.first().text->text(), u"Title"_s);
    QCOMPARE(elements.first().text->font().pixelSize(), PrintFont(20).pixelSize());
    // 20 points at 96 dots per inch are 20 × 96 / 72 ≈ 26.7 pixels, which becomes 27.
    QCOMPARE(PrintFont(20).pixelSize(), 27); // 20 points at 96 dots per inch
    int texts = 0;
    // mid(1) skips the title, whose size was checked above.
    for (const PrintElement &element : elements.mid(1)) {
        if (element.kind != PrintElement::Kind::Text)
            continue;
        ++texts;
        QCOMPARE(element.text->font().pixelSize(), PrintFont(18).pixelSize());
        // Nothing of the copy carries an answer.
        for (const QString &answer : {u"Zebrafirst"_s, u"Zebrasecond"_s, u"Zebrathird"_s})
            QVERIFY(!element.text->text().contains(answer));
    }
    QVERIFY(texts > 10);
    // Single lines (matching entries) take the width of their text, and nothing overlaps
    // them from the right.
    for (const PrintElement &element : elements) {
        // Lines containing "(2) " are the matching entries; their width must match the advance of
        // their text within 2 pixels.
        if (element.kind == PrintElement::Kind::Text && element.text->text().contains(u"(2) "_s)) {
            const qreal advance =
                QFontMetricsF(element.text->font()).horizontalAdvance(element.text->text());
            QVERIFY(qAbs(element.rect.width() - advance) <= 2);
            QVERIFY(element.rect.width() > 20);
        }
    }
}

// Skipped where pdftotext is missing. The PDF's text layer must hold the heading and every item's
// title but none of the answers, and must print underline markers as underscores.
void TestPaperPrinting::printedPdfHoldsTitlesNotAnswers() {
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    auto window = openPaper(MixedPaper());
    QVERIFY(window && window->builder());
    m_dialogs.printPreviewPdf = m_dir->filePath(u"paper.pdf"_s);
    QVERIFY(window->printPreview(13));
    const QString text = PdfText(m_dialogs.printPreviewPdf);
    QVERIFY(!text.isEmpty());
    QVERIFY2(text.contains(u"Sample Paper Heading"_s), qPrintable(text));
    for (const PaperItem &item : MixedPaper())
        QVERIFY2(text.contains(item.title()), qPrintable(item.title() + u'\n' + text));
    // Answers and the answer key stay off paper; underline markers print as plain lines.
    for (const QString &answer : {u"Zebrafirst"_s, u"Zebrasecond"_s, u"Zebrathird"_s})
        QVERIFY2(!text.contains(answer), qPrintable(answer));
    QVERIFY(!text.contains(u"﹏"_s));
    // The marker and the underscore after it come out as three underscores.
    QVERIFY(text.contains(u"I like ___ very much."_s));
    // The options are printed with their captions, the passages with their texts.
    QVERIFY(text.contains(u"(A):apple"_s));
    QVERIFY(text.contains(u"(C):blue"_s));
    QVERIFY(text.contains(u"Tom lives in a small town near the sea."_s));
    QVERIFY(text.contains(u"machine"_s)); // the filled passage shows its words
    // Either of two spellings of the first page's footer is accepted.
    QVERIFY(text.contains(u"第 1 页"_s) || text.contains(u"第 1 ⻚"_s));
}

// The text of the PDF must be the same before and after the learner fills in the blanks and
// submits, so nothing typed reaches the printout.
void TestPaperPrinting::sameCopyBeforeAndAfterSubmission() {
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    auto window = openPaper(MixedPaper());
    QVERIFY(window && window->builder());
    m_dialogs.printPreviewPdf = m_dir->filePath(u"before.pdf"_s);
    QVERIFY(window->printPreview(13));
    const QString before = PdfText(m_dialogs.printPreviewPdf);

    // The learner answers, submits, and prints again.
    for (AnswerControl *control : window->builder()->answerControls()) {
        // Only blank boxes are filled, each with its own expected answer, so every one of them has
        // text when the paper is submitted.
        if (auto *blank = dynamic_cast<BlankBox *>(control))
            blank->setText(blank->expected());
    }
    window->submit();
    QVERIFY(window->submitted());
    m_dialogs.printPreviewPdf = m_dir->filePath(u"after.pdf"_s);
    QVERIFY(window->printPreview(13));
    const QString after = PdfText(m_dialogs.printPreviewPdf);
    QVERIFY(!before.isEmpty());
    QCOMPARE(after, before);
    QVERIFY(!after.contains(u"Zebrafirst"_s));
}

// Each item has two blanks but one answer. Building the paper reports both; each print reports the
// filled passage again but not the bracket blanks, at any print size.
void TestPaperPrinting::filledPassageMismatchToldAtEveryPrint() {
    auto window = openPaper(
        {PaperItemOf(
             15,
             {{"bt", u"Filled"_s}, {"item1", u"one _______ two _______"_s}, {"item2", u"only"_s}}),
         PaperItemOf(1,
                     {{"bt", u"Brackets"_s}, {"item1", u"a (  ) b (  )"_s}, {"item2", u"x"_s}})});
    QVERIFY(window && window->builder());
    auto mismatches = [this] {
        int count = 0;
        for (const RecordingDialogs::Shown &shown : m_dialogs.shown)
            count += shown.title == BlankMismatchTitle();
        return count;
    };
    QCOMPARE(mismatches(), 2); // both items, while the paper was built
    QVERIFY(window->printPreview(13));
    QCOMPARE(mismatches(), 3); // the filled passage is told again; the blanks are not
    QVERIFY(window->printPreview(11));
    QCOMPARE(mismatches(), 4);
}

// With the paper file deleted, printing fails with the missing-paper error, the window closes, and
// no preview is shown.
void TestPaperPrinting::paperGoneWhenPrinting() {
    auto window = openPaper(MixedPaper());
    QVERIFY(window && window->builder());
    QVERIFY(QFile::remove(window->paperFile()));
    QVERIFY(!window->printPreview(13));
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Error);
    QCOMPARE(m_dialogs.last().title, PaperMissingTitle());
    // QTRY_VERIFY waits, since the window is closed after the error rather than during it.
    QTRY_VERIFY(!window->isVisible());
    for (const RecordingDialogs::Shown &shown : m_dialogs.shown)
        QVERIFY(shown.kind != RecordingDialogs::Kind::PrintPreview);
}

// Forty two-line items cannot fit one page. Each page the copy prints must be one page of the PDF,
// and every item's title and line must share a page.
void TestPaperPrinting::longPaperSplitBetweenItems() {
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QList<PaperItem> items;
    for (int i = 1; i <= 40; ++i)
        items.append(PaperItemOf(1, {{"bt", u"Question %1 title"_s.arg(i)},
                                     {"item1", u"Line of question %1 (  ) here."_s.arg(i)},
                                     {"item2", u"x"_s}}));
    RecordingDialogs quiet;
    PaperPrintCopy copy(13, quiet, {});
    copy.build(u"Long"_s, items);
    const QString pdf = m_dir->filePath(u"long.pdf"_s);
    int pages = 0;
    {
        // The writer lives only in this block, so it is destroyed before pdftotext reads the file.
        QPdfWriter writer(pdf);
        writer.setPageLayout(PaperPrintPage());
        pages = copy.print(writer);
    }
    QVERIFY(pages > 1);
    // Every page is one page of the PDF, and no item is cut: its title and its text are on the
    // same page.
    QProcess info;
    // Without -layout, pdftotext ends each page with a form feed, and SkipEmptyParts drops the
    // empty text after the last one.
    info.start(u"pdftotext"_s, {pdf, u"-"_s});
    QVERIFY(info.waitForFinished(30000));
    const QStringList pageTexts =
        QString::fromUtf8(info.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(pageTexts.size(), pages);
    for (int i = 1; i <= 40; ++i) {
        int titlePage = -1;
        int textPage = -1;
        for (int p = 0; p < pageTexts.size(); ++p) {
            if (pageTexts.at(p).contains(u"Question %1 title"_s.arg(i)))
                titlePage = p;
            // The " (" after the number keeps question 1 from matching the lines of questions 10
            // to 19.
            if (pageTexts.at(p).contains(u"Line of question %1 ("_s.arg(i)))
                textPage = p;
        }
        QVERIFY2(titlePage >= 0 && titlePage == textPage, qPrintable(QString::number(i)));
    }
}

// One page of mixed CJK characters, numbers and ligature-prone words must come back from the PDF
// exactly as printed.
void TestPaperPrinting::pdfTextGivesTheCharactersPrinted() {
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // Characters whose glyphs the CJK font shares with radicals, digits and spaces (which
    // came out as tabs), and letters that would be joined as ligatures.
    const QString line = u"一 用 页 面 子 音 1. 2. 34 five office 第二"_s;
    RecordingDialogs quiet;
    PaperPrintCopy copy(13, quiet, {});
    copy.build(u"页面"_s, {PaperItemOf(13, {{"bt", u"一、听力"_s}, {"item1", u"认真作答"_s}}),
                           PaperItemOf(10, {{"bt", u"音乐"_s}, {"item1", line}})});
    const QString pdf = m_dir->filePath(u"chars.pdf"_s);
    {
        QPdfWriter writer(pdf);
        writer.setPageLayout(PaperPrintPage());
        QVERIFY(copy.print(writer) == 1);
    }
    const QString text = PdfText(pdf);
    QVERIFY2(text.contains(line), qPrintable(text));
    for (const QString &expected : {u"页面"_s, u"一、听力"_s, u"认真作答"_s, u"音乐"_s})
        QVERIFY2(text.contains(expected), qPrintable(expected + u'\n' + text));
    // No character of the radical blocks comes out of the PDF.
    for (QChar c : text)
        QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF,
                 qPrintable(u"U+%1 in %2"_s.arg(c.unicode(), 4, 16).arg(text)));
}

// Each piece may hold at most PrintPieceLength characters. Pieces are joined with spaces and
// compared whitespace-simplified, so a piece that split a word would fail the comparison.
void TestPaperPrinting::hugeTextLaidOutInPieces() {
    // A stem of a million characters is laid out a piece at a time, and nothing of it is lost.
    QString stem;
    // The loop stops once the stem reaches a million characters; every 5000th word is followed by
    // a newline.
    for (int i = 0; stem.size() < 1000000; ++i)
        stem += u"Word%1 "_s.arg(i) + (i % 5000 == 4999 ? u"\n"_s : QString());
    RecordingDialogs quiet;
    PaperPrintCopy copy(13, quiet, {});
    copy.build(u"Huge"_s, {PaperItemOf(10, {{"bt", u"Long"_s}, {"item1", stem}})});
    QString laidOut;
    int pieces = 0;
    for (const PrintElement &element : copy.elements()) {
        if (element.kind != PrintElement::Kind::Text || element.text->text() == u"Huge" ||
            element.text->text() == u"Long")
            continue;
        QVERIFY(element.text->text().size() <= PrintPieceLength);
        laidOut += element.text->text() + u' ';
        ++pieces;
    }
    // A million characters cannot fit in fewer than 1000000 / PrintPieceLength pieces.
    QVERIFY(pieces >= 1000000 / PrintPieceLength);
    QString expected = stem;
    expected.replace(u'\n', u' ');
    QCOMPARE(laidOut.simplified(), expected.simplified());
    // The pieces follow one another down the sheet.
    int bottom = 0;
    for (const PrintElement &element : copy.elements()) {
        QVERIFY(element.rect.y() >= bottom);
        bottom = element.rect.y() + element.rect.height();
    }
    QCOMPARE(copy.height(), bottom + 10);
}

// The kit command, given only the paper file and an output path, must print the same text and page
// breaks as the window's preview. The 30 extra items make sure there is more than one page to
// compare.
void TestPaperPrinting::kitPrintsTheSamePagesAsTheWindow() {
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QList<PaperItem> items = MixedPaper();
    for (int i = 0; i < 30; ++i)
        items.append(PaperItemOf(1, {{"bt", u"Question %1"_s.arg(i)},
                                     {"item1", u"Line %1 (  ) here."_s.arg(i)},
                                     {"item2", u"x"_s}}));
    auto window = openPaper(items);
    QVERIFY(window && window->builder());
    // The title the test-paper menu gives a paper of the first volume.
    window->shownTitle()->setText(u"七年级上册print"_s);
    m_dialogs.printPreviewPdf = m_dir->filePath(u"window.pdf"_s);
    QVERIFY(window->printPreview(13));
    KitCommand print;
    for (const KitCommand &command : paperCommands())
        if (command.name == u"print-paper")
            print = command;
    QVERIFY(print.run);
    const QString kitPdf = m_dir->filePath(u"kit.pdf"_s);
    // kit::ExitOk is the success code for the print-paper command.
    QCOMPARE(print.run({window->paperFile(), kitPdf}), kit::ExitOk);
    const QString fromWindow = PdfText(m_dialogs.printPreviewPdf);
    QVERIFY(fromWindow.contains(u"七年级上册print"_s));
    QVERIFY(fromWindow.count(u'\f') > 1);
    QCOMPARE(PdfText(kitPdf), fromWindow);
}

// Each size is tried with a request for four columns, allowing two caption rows, and for two
// columns, allowing four.
void TestPaperPrinting::choiceCaptionsKeepTheirWords_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows"); // the most rows the four options may take
    for (const int size : {9, 11, 13, 15, 18}) {
        QTest::addRow("%d pt, a row asked for", size) << size << 4 << 2;
        QTest::addRow("%d pt, two columns", size) << size << 2 << 4;
    }
}

// Options asked for in one row keep every caption on one line where the row has room for the
// captions side by side, and take fewer columns where it has not.
void TestPaperPrinting::choiceCaptionsKeepTheirWords() {
    QFETCH(int, size);
    QFETCH(int, columns);
    QFETCH(int, rows);
    RecordingDialogs quiet;
    PaperPrintCopy copy(size, quiet, {});
    copy.build(u"Options"_s, {PaperItemOf(3, {{"bt", u"1. Choose."_s},
                                              {"item1", u"What do you say in the morning?"_s},
                                              {"item2", u"Good morning!"_s},
                                              {"item3", u"Good afternoon!"_s},
                                              {"item4", u"Good evening!"_s},
                                              {"item5", u"Goodbye!"_s},
                                              {"item6", u"A"_s},
                                              {"item7", QString::number(columns)},
                                              {"item13", u"100"_s}})});
    // Captions are the texts starting with '('; the number of distinct tops is the number of rows
    // the options took.
    QSet<int> tops;
    int captions = 0;
    for (const PrintElement &element : copy.elements()) {
        if (element.kind != PrintElement::Kind::Text || !element.text->text().startsWith(u'('))
            continue;
        ++captions;
        QVERIFY2(element.text->lineCount() == 1, qPrintable(element.text->text()));
        // Every caption must end inside the sheet, whatever the size.
        QVERIFY(element.rect.right() < PrintSheetWidth);
        tops.insert(element.rect.y());
    }
    QCOMPARE(captions, 4);
    QVERIFY2(tops.size() <= rows, qPrintable(QString::number(tops.size())));
}

// The real print preview opens maximised, and in a window of 800 x 600 its print button is in
// sight.
void TestPaperPrinting::previewMaximisedWithItsPrintButton() {
    // Uses the real dialogs. printPreview blocks in the modal preview, so the checks run from a
    // zero-delay timer in the preview's event loop. A failed check returns from the lambda early,
    // leaving `looked` false.
    MessageBoxDialogs dialogs;
    bool looked = false;
    QTimer::singleShot(0, this, [&] {
        QPrintPreviewDialog *preview = nullptr;
        QTRY_VERIFY((preview = qobject_cast<QPrintPreviewDialog *>(
                         QApplication::activeModalWidget())) != nullptr);
        QVERIFY(preview->windowState() & Qt::WindowMaximized);
        // The preview is taken out of the maximised state, since it will not take the 800x600 size
        // while maximised.
        preview->setWindowState(Qt::WindowNoState);
        preview->resize(800, 600);
        QTRY_COMPARE(preview->size(), QSize(800, 600));
        QToolButton *print = nullptr;
        for (QToolButton *button : preview->findChildren<QToolButton *>())
            if (button->defaultAction() && button->defaultAction()->text() == u"Print"_s)
                print = button;
        QVERIFY(print);
        QTRY_VERIFY(print->isVisible());
        const QRect shown(print->mapTo(preview, QPoint(0, 0)), print->size());
        QVERIFY2(preview->rect().contains(shown),
                 qPrintable(u"%1,%2"_s.arg(shown.x()).arg(shown.y())));
        looked = true;
        // Rejecting the preview lets printPreview return, so the test can check `looked`.
        preview->reject();
    });
    // The paint callback draws nothing; only the preview window is under test.
    dialogs.printPreview(nullptr, PrintPreviewCaption(), PrintReportTitle(), PaperPrintPage(),
                         [](QPagedPaintDevice &) {});
    QVERIFY(looked);
}

void TestPaperPrinting::picturesStayWhole_data() {
    QTest::addColumn<QString>("placement");
    QTest::addColumn<int>("columns");
    QTest::newRow("beside the text") << u"left"_s << 1;
    QTest::newRow("under the text") << u"bottom"_s << 1;
    // A column count above 1 gives the compact layout, where a picture beside the text goes above
    // it.
    QTest::newRow("beside, in a compact column: above") << u"left"_s << 2;
}

// No page ends across a picture or between a text and the picture under it, and in a compact
// column a picture that would leave the text no room beside it goes above it.
void TestPaperPrinting::picturesStayWhole() {
    QFETCH(QString, placement);
    QFETCH(int, columns);
    // A tall 150x300 picture is saved under TestPicture/book13, where the layout for RJ finds it
    // by its name for book13.
    QImage image(150, 300, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(QDir().mkpath(m_dir->filePath(u"Data/RJ/TestPicture/book13"_s)));
    QVERIFY(image.save(m_dir->filePath(u"Data/RJ/TestPicture/book13/tall.png"_s)));
    const ContentLayout layout(ContentPaths(m_dir->path()), u"RJ"_s);
    RecordingDialogs quiet;
    PaperPrintCopy copy(13, quiet, {&layout, u"book13"_s}, columns);
    copy.build(
        u"Pictures"_s,
        {PaperItemOf(10, {{"bt", u"My Classroom"_s},
                          {"item1", u"This is my classroom. It is big and clean. "_s.repeated(8)},
                          {"item11", placement},
                          {"item12", u"tall.png"_s}})});
    QRect picture;
    QRect text;
    for (const PrintElement &element : copy.elements()) {
        if (element.kind == PrintElement::Kind::Picture)
            picture = element.rect;
        else if (element.kind == PrintElement::Kind::Text &&
                 element.text->text().startsWith(u"This is"_s))
            text = element.rect;
    }
    QVERIFY(!picture.isEmpty());
    QVERIFY(!text.isEmpty());
    // Only in a compact column must the picture end above the text's top.
    const bool above = columns > 1;
    if (above)
        QVERIFY2(picture.bottom() < text.top(),
                 qPrintable(u"%1 / %2"_s.arg(picture.bottom()).arg(text.top())));
    // No line break may fall inside the picture, and for a picture under the text, none may fall
    // between the text's end and the picture's end.
    for (int line : copy.lineBreaks()) {
        QVERIFY2(line <= picture.top() || line >= picture.bottom(),
                 qPrintable(QString::number(line)));
        if (placement == u"bottom")
            QVERIFY2(line < text.bottom() || line > picture.bottom(),
                     qPrintable(QString::number(line)));
    }
}

QTEST_MAIN(TestPaperPrinting)
#include "tst_paperprinting.moc"
