// The key-points window on texts as authors' word processors write them: tables, pages and
// Chinese in a font of its own code page, as the learner sees them when the window opens.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/FieldCodec.h"
#include "context/ProgramContext.h"
#include "drills/KeyPointsWindow.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <memory>

// Each test gets a fresh temporary content directory from init and writes the key-points file of
// the first volume into it. The test then opens the window for it and inspects the QTextDocument
// that the browser shows, not the RTF source.
class TestKeyPointsRtf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init before every test function. A QVERIFY failure here stops both init and
    // that test, so no test runs without sample content, loaded settings and a context.
    void init();
    // Runs after every test function, so each test starts from a context built on its own
    // directory.
    void cleanup();
    void tableShownAsATable();
    void pageBreakStartsANewPage();
    void chineseInAFontOfItsOwnCodePage();
    void tooLargeFileShowsANote();

private:
    // Replaces the whole key-points file of the first volume with a book holding one lesson1
    // element, whose LessonInfo carries the encoded text.
    void writeKeyPoints(const QString &text);
    // The window as the learner opens it for the first unit of the first volume.
    std::unique_ptr<KeyPointsWindow> openWindow();

    // Held by pointer so that init can build a new directory for each test. Replacing the old
    // QTemporaryDir deletes its directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingDialogs m_dialogs;
    RecordingSound m_sound;
    // A fixed seed, so any random choice the context makes is the same on every run.
    Random m_random{7};
    // Declared after the dialogs, sound and random it is given, so it is destroyed before them.
    std::unique_ptr<ProgramContext> m_context;
};

namespace {

// Only direct child frames of the root frame are looked at, so a table nested inside another frame
// would not be counted.
QList<QTextTable *> Tables(QTextDocument *document) {
    QList<QTextTable *> tables;
    for (QTextFrame *frame : document->rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            tables.append(table);
    return tables;
}

// Selects from the first to the last cursor position of the cell. selectedText joins paragraphs
// with U+2029, which is turned into '\n' so a cell of several paragraphs compares as plain lines.
QString CellText(QTextTable *table, int row, int column) {
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

} // namespace

void TestKeyPointsRtf::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The sample content must be written before LoadSettings reads settings from the same
    // directory.
    QVERIFY(WriteSampleContent(m_dir->path()));
    // Cleared so that m_dialogs.shown counts only dialogs raised during this test.
    m_dialogs = RecordingDialogs();
    SettingsLoad load = LoadSettings(ContentPaths(m_dir->path()));
    QVERIFY(load.ok);
    m_context = std::make_unique<ProgramContext>(m_dir->path(), load.settings, m_dialogs, m_random,
                                                 m_sound);
}

void TestKeyPointsRtf::cleanup() {
    // The context is dropped before the next init replaces the directory it was built on.
    m_context.reset();
}

void TestKeyPointsRtf::writeKeyPoints(const QString &text) {
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<book>\n<lesson1 LessonInfo=\"" +
        EncodeField(text).toUtf8() + "\"/>\n</book>\n";
    QFile file(m_context->layout().keyPointsFile(1));
    // Truncate removes every byte of the sample file, so only the new book is read.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Comparing the byte count makes a short write fail the test instead of leaving half an XML
    // file behind.
    QCOMPARE(file.write(xml), xml.size());
}

std::unique_ptr<KeyPointsWindow> TestKeyPointsRtf::openWindow() {
    auto window = std::make_unique<KeyPointsWindow>(*m_context);
    window->setUnit(13, 1);
    window->show();
    // These tests never call loadKeyPoints, so the text must be in place once the window is shown.
    // Returning null when it is never exposed makes the caller's QVERIFY(window) fail.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

void TestKeyPointsRtf::tableShownAsATable() {
    // As WordPad writes a table of three columns: a header row and a row of a word.
    writeKeyPoints(QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d8\\'b5\\'e3\\'b4\\'ca\\'bb\\'e3\\par"
        "\\trowd\\trgaph108\\cellx2000\\cellx4000\\cellx6000"
        "\\pard\\intbl\\b \\'b5\\'a5\\'b4\\'ca\\cell \\'d2\\'f4\\'b1\\'ea\\cell "
        "\\'d6\\'d0\\'ce\\'c4\\b0\\cell\\row"
        "\\trowd\\trgaph108\\cellx2000\\cellx4000\\cellx6000"
        "\\pard\\intbl hello\\cell /h\\u601?l\\u601?\\u650?/\\cell \\'c4\\'e3\\'ba\\'c3\\cell\\row"
        "\\pard after the table\\par}"));
    const auto window = openWindow();
    QVERIFY(window);
    QTextDocument *document = window->textView()->document();
    const QList<QTextTable *> tables = Tables(document);
    // Both \trowd … \row rows must join into one table of two rows, not two tables of one row.
    QCOMPARE(tables.size(), 1);
    QTextTable *table = tables.first();
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 3);
    // The header row is written as code page 936 bytes and must come out as these Chinese words.
    QCOMPARE(CellText(table, 0, 0), QStringLiteral("单词"));
    QCOMPARE(CellText(table, 0, 1), QStringLiteral("音标"));
    QCOMPARE(CellText(table, 0, 2), QStringLiteral("中文"));
    QCOMPARE(CellText(table, 1, 0), QStringLiteral("hello"));
    QCOMPARE(CellText(table, 1, 1), QStringLiteral("/hələʊ/"));
    QCOMPARE(CellText(table, 1, 2), QStringLiteral("你好"));
    // The \b at the start of the header row must reach the first cell's character format.
    QVERIFY(table->cellAt(0, 0).firstCursorPosition().charFormat().fontWeight() >= QFont::Bold);
    // A border width above zero, so the table is drawn with lines rather than as bare text.
    QVERIFY(table->format().border() > 0);
    const QString shown = window->textView()->toPlainText();
    // The paragraph before the table is read in the same code page and ends in its own newline.
    QVERIFY(shown.startsWith(QStringLiteral("重点词汇\n")));
    QVERIFY(shown.contains(QStringLiteral("after the table")));
    // If the cell boundaries were lost, the header words would run together like this.
    QVERIFY(!shown.contains(QStringLiteral("单词音标")));
}

void TestKeyPointsRtf::pageBreakStartsANewPage() {
    writeKeyPoints(QStringLiteral("{\\rtf1\\ansi first page\\par\\page second page}"));
    const auto window = openWindow();
    QVERIFY(window);
    QTextDocument *document = window->textView()->document();
    // find returns a null cursor when the text is absent, and its block is then invalid.
    const QTextBlock second = document->find(QStringLiteral("second page")).block();
    QVERIFY(second.isValid());
    // \page must mark the block after it, so printing would start that block on a new page.
    QCOMPARE(second.blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
    // On screen a rule stands between the pages.
    QVERIFY(second.previous().blockFormat().hasProperty(
        QTextFormat::BlockTrailingHorizontalRulerWidth));
    // The text on either side of \page must sit in separate blocks, not run together in one.
    QVERIFY(!document->find(QStringLiteral("first pagesecond")).block().isValid());
}

void TestKeyPointsRtf::chineseInAFontOfItsOwnCodePage() {
    // WordPad on a Western system: code page 1252, the Chinese in a GB2312 font.
    writeKeyPoints(QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{"
        "\\f0\\fnil\\fcharset0 "
        "Calibri;}{\\f1\\fnil\\fcharset134 SimSun;}}\\viewkind4\\uc1\\pard\\f1\\fs22\\lang2052 "
        "\\'d6\\'d8\\'b5\\'e3\\f0\\lang1033 : be\\par}"));
    const auto window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->textView()->toPlainText(), QStringLiteral("重点: be\n"));
}

void TestKeyPointsRtf::tooLargeFileShowsANote() {
    // A key-points file of 50 MB is not read: the window opens at once with a note.
    QFile file(m_context->layout().keyPointsFile(1));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // resize gives a file of 50 × 1024 × 1024 bytes without writing any content; the note states
    // it as 50.0 MB.
    QVERIFY(file.resize(50 * 1024 * 1024));
    file.close();
    const auto window = openWindow();
    QVERIFY(window);
    QCOMPARE(
        window->textView()->toPlainText(),
        QStringLiteral(
            "（这一册的课文要点文件有 50.0 MB，太大了，没有打开。请与教材内容的提供者联系。）"));
    // The oversized file is reported inside the text view only, never by a dialog.
    QCOMPARE(m_dialogs.shown.size(), 0);
}

QTEST_MAIN(TestKeyPointsRtf)
#include "tst_keypointsrtf.moc"
