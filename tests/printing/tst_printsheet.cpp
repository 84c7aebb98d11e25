// The print sheet that papers and word lists print through: text laid out with its line breaks,
// the text a PDF gives back, pages with their footer, and a PDF written whole or not at all.
#include "content/AtomicFile.h"
#include "printing/PdfFile.h"
#include "printing/PrintFont.h"
#include "printing/PrintSheet.h"

#include <QFile>
#include <QPageSize>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

// Both PDF-writing tests share this layout: A4 portrait with 12.7 mm margins on every side.
QPageLayout A4() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
}

// Runs pdftotext with -layout and "-" so the text comes back on standard output. A timeout of 30 s
// or a non-zero exit gives an empty string, so the contains checks fail instead of the test
// hanging.
QString PdfText(const QString &pdf) {
    QProcess process;
    process.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Returns the page count from WritePdfFile, which comes from sheet.print through the lambda. The
// tests expect 1 for a single short block and more than 1 for long content.
int PrintTo(const QString &path, const PrintSheet &sheet, const QString &footer) {
    return WritePdfFile(path, {u"Sheet"_s, u"test"_s, A4()},
                        [&](QPagedPaintDevice &device) { return sheet.print(device, footer); });
}

// Matches a write(fd, buffer, size) call and fails every time with errno set to ENOSPC, so
// AtomicFile behaves as if the disk were full.
long fullDiskWrite(int, const void *, std::size_t) {
    errno = ENOSPC;
    return -1;
}

} // namespace

class TestPrintSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void textBlockWrapsAndNotesItsLines();
    void emptyTextTakesNoRoom();
    void pdfGivesBackTheTextPrinted_data();
    void pdfGivesBackTheTextPrinted();
    void pagesEndBetweenItemsWithTheirFooter();
    void failedPdfWriteKeepsTheOldFileAndIsReported();

private:
    // init replaces this before every test, so each test writes into its own empty folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QList<SaveFailure> m_reported;
    // Holds the reporter that was in place before init, so cleanup can put it back.
    SaveFailureReporter m_previous;
};

void TestPrintSheet::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_reported.clear();
    // SetSaveFailureReporter returns the reporter it replaces, and that one is kept for cleanup.
    m_previous =
        SetSaveFailureReporter([this](const SaveFailure &failure) { m_reported.append(failure); });
}

void TestPrintSheet::cleanup() {
    // Cleanup still runs after a QVERIFY fails and ends a test early, so the failing write
    // function never reaches the next test.
    AtomicFile::setWriteFunctionForTesting(nullptr);
    SetSaveFailureReporter(std::move(m_previous));
}

void TestPrintSheet::textBlockWrapsAndNotesItsLines() {
    PrintSheet sheet(300);
    const QFont font = PrintFont(12);
    QString text;
    // Forty words of about six characters each are far wider than 200 at 12 pt, so the block needs
    // more than three lines.
    for (int i = 0; i < 40; ++i)
        text += u"word%1 "_s.arg(i);
    // The rect is given with height 0, and addTextBlock returns the y just below the laid-out
    // block.
    const int bottom = sheet.addTextBlock(text + u"\nlast line"_s, QRect(20, 100, 200, 0), font);
    QCOMPARE(sheet.elements().size(), 1);
    const PrintElement &block = sheet.elements().first();
    QCOMPARE(block.kind, PrintElement::Kind::Text);
    QCOMPARE(block.rect.topLeft(), QPoint(20, 100));
    QCOMPARE(block.rect.width(), 200);
    // QRect::bottom() is top + height - 1, so adding 1 gives the same y that addTextBlock
    // returned.
    QCOMPARE(block.rect.bottom() + 1, bottom);
    // Every line's bottom is a place a page may end, in order, the last at the block's bottom.
    const QList<int> &breaks = sheet.lineBreaks();
    QCOMPARE(breaks.size(), block.text->lineCount());
    QVERIFY(breaks.size() > 3);
    for (int i = 1; i < breaks.size(); ++i)
        QVERIFY(breaks[i] > breaks[i - 1]);
    QCOMPARE(breaks.last(), bottom);
    // No line runs past the place.
    for (int i = 0; i < block.text->lineCount(); ++i)
        QVERIFY(block.text->lineAt(i).naturalTextWidth() <= 200);
    // Text blocks add no item tops; only addItemTop does.
    QVERIFY(sheet.itemTops().isEmpty());
}

void TestPrintSheet::emptyTextTakesNoRoom() {
    PrintSheet sheet(300);
    // With empty text, the top passed in (40) comes back unchanged, and nothing is recorded.
    QCOMPARE(sheet.addTextBlock(QString(), QRect(0, 40, 100, 0), PrintFont(12)), 40);
    QVERIFY(sheet.elements().isEmpty());
    QVERIFY(sheet.lineBreaks().isEmpty());
}

void TestPrintSheet::pdfGivesBackTheTextPrinted_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << u"I'm Lin Tao. Let's go!"_s;
    QTest::newRow("double quotes") << u"He said \"Hello\" to me."_s;
    QTest::newRow("phonetics") << u"/həˈləʊ/ /ɡʊd ˈmɔːnɪŋ/"_s;
    // These ideographs have look-alike characters in the radical blocks, which the loop at the end
    // of the next test rejects.
    QTest::newRow("characters shared with radicals") << u"一用页面子音，第二页"_s;
    // The "fi" and "ffi" pairs can be drawn as ligatures, so they must still extract as separate
    // letters.
    QTest::newRow("letters that would join") << u"office fifty"_s;
}

void TestPrintSheet::pdfGivesBackTheTextPrinted() {
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(QString, text);
    PrintSheet sheet(600);
    sheet.setHeight(sheet.addTextBlock(text, QRect(0, 0, 600, 0), PrintFont(13)));
    const QString pdf = m_dir->filePath(u"text.pdf"_s);
    QCOMPARE(PrintTo(pdf, sheet, u"页脚"_s), 1);
    const QString got = PdfText(pdf);
    QVERIFY2(got.contains(text), qPrintable(got));
    // No character of the radical blocks comes out in place of an ideograph.
    for (QChar c : got)
        QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF, qPrintable(got));
}

void TestPrintSheet::pagesEndBetweenItemsWithTheirFooter() {
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // Sixty items of two lines each: several pages, none of which cuts an item.
    PrintSheet sheet(600);
    const QFont font = PrintFont(13);
    int y = 0;
    // Each item marks its top, prints its two lines, and then leaves a gap of 10 before the next
    // item's top.
    for (int i = 1; i <= 60; ++i) {
        sheet.addItemTop(y);
        y = sheet.addTextBlock(u"Item %1 begins\nItem %1 ends"_s.arg(i), QRect(0, y, 600, 0),
                               font) +
            10;
    }
    sheet.setHeight(y);
    const QString pdf = m_dir->filePath(u"pages.pdf"_s);
    const int pages = PrintTo(pdf, sheet, u"单词表"_s);
    QVERIFY(pages > 1);
    // pdftotext ends each page with a form feed, and SkipEmptyParts drops the empty piece after
    // the last one.
    const QStringList texts = PdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(texts.size(), pages);
    for (int p = 0; p < pages; ++p) {
        // Every page must carry the footer text given plus its own number and the page total.
        const QString footer = u"第 %1 页，共 %2 页"_s.arg(p + 1).arg(pages);
        QVERIFY2(texts[p].contains(u"单词表"_s) && texts[p].contains(footer), qPrintable(texts[p]));
    }
    for (int i = 1; i <= 60; ++i) {
        int begins = -1;
        int ends = -1;
        for (int p = 0; p < pages; ++p) {
            if (texts[p].contains(u"Item %1 begins"_s.arg(i)))
                begins = p;
            if (texts[p].contains(u"Item %1 ends"_s.arg(i)))
                ends = p;
        }
        // begins >= 0 shows the item was printed, and begins == ends shows no page break falls
        // inside it.
        QVERIFY2(begins >= 0 && begins == ends, qPrintable(QString::number(i)));
    }
}

void TestPrintSheet::failedPdfWriteKeepsTheOldFileAndIsReported() {
    PrintSheet sheet(600);
    sheet.setHeight(sheet.addTextBlock(u"Some words"_s, QRect(0, 0, 600, 0), PrintFont(13)));
    const QString pdf = m_dir->filePath(u"old.pdf"_s);
    {
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old file");
    }
    AtomicFile::setWriteFunctionForTesting(fullDiskWrite);
    QString error;
    const int pages = WritePdfFile(
        pdf, {u"Sheet"_s, u"test"_s, A4()},
        [&](QPagedPaintDevice &device) { return sheet.print(device, u"页脚"_s); }, &error);
    // A failed write gives 0 pages and an error text, and it reports the path and errno exactly
    // once.
    QCOMPARE(pages, 0);
    QVERIFY(!error.isEmpty());
    QCOMPARE(m_reported.size(), 1);
    QCOMPARE(m_reported.first().file, pdf);
    QCOMPARE(m_reported.first().error, ENOSPC);
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the old file"));
    // Nothing is left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"old.pdf"_s});
}

QTEST_MAIN(TestPrintSheet)
#include "tst_printsheet.moc"
