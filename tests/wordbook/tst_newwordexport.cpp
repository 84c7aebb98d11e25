// The new-word book taken out: the tab-separated file, the printed word list, the header that
// holds the "导出…" button, and the export from the window, with its failures.
#include "WordbookFixture.h"
#include "content/AtomicFile.h"
#include "content/FieldCodec.h"
#include "content/XmlDocument.h"
#include "printing/PrintSheet.h"
#include "tools/kit/WordbookCommands.h"
#include "wordbook/EnglishFont.h"
#include "wordbook/NewWordBookWindow.h"
#include "wordbook/NewWordExport.h"
#include "wordbook/NewWordHeaderLayout.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QTest>
#include <cerrno>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Attributes = QMap<QString, QString>;

// Positions 1 to 5: four new words, one of them without phonetic or example, and one that is
// not a new word.
QList<TestRecord> exportRecords() {
    // Five records for file 1. Banana's Fav is "0" and it is the one left out of the entries read
    // back, while cherry's "10" still counts. Apple's juzi1 holds a tab and wins over its juzi2.
    // Cherry's juzi1 is only spaces, so its juzi2 is taken. Grape has no yinbiao or juzi fields,
    // and its meaning holds a CR LF. The last word carries double quotes, an apostrophe and a line
    // feed, which test the TSV, PDF and KVTML flattening.
    return {
        {u"apple"_s,
         u"苹果"_s,
         {{u"Fav"_s, u"1"_s},
          {u"yinbiao"_s, u"/ˈæpl/"_s},
          {u"juzi1"_s, EncodeField(u"I eat an apple.\tEvery day."_s)},
          {u"juzi2"_s, EncodeField(u"Not this one."_s)}}},
        {u"banana"_s, u"香蕉"_s, {{u"Fav"_s, u"0"_s}, {u"juzi1"_s, EncodeField(u"Not new."_s)}}},
        {u"cherry"_s,
         u"樱桃"_s,
         {{u"Fav"_s, u"10"_s},
          {u"yinbiao"_s, u"/ˈtʃeri/"_s},
          {u"juzi1"_s, EncodeField(u"  "_s)},
          {u"juzi2"_s, EncodeField(u"Cherries are red."_s)}}},
        {u"grape"_s, u"葡萄\r\n（水果）"_s, {{u"Fav"_s, u"1"_s}}},
        {u"say \"hi\""_s,
         u"打招呼"_s,
         {{u"Fav"_s, u"1"_s},
          {u"yinbiao"_s, u"/seɪ haɪ/"_s},
          {u"juzi1"_s, EncodeField(u"I'm Tom.\nSay \"hi\" to me."_s)}}},
    };
}

// Runs pdftotext with -layout and "-" so the text comes on standard output, waiting up to 30
// seconds. A timeout, a failed start or a non-zero exit gives an empty string, so callers fail on
// content rather than crash. pdftotext ends each page with a form feed, which is how callers split
// the text into pages.
QString PdfText(const QString &pdf) {
    QProcess process;
    process.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A file that cannot be opened reads as an empty array, so a missing output compares unequal
// instead of aborting the test.
QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Has the shape of a POSIX write call and fails every time with errno ENOSPC, as a full disk
// would. AtomicFile::setWriteFunctionForTesting installs it so the export meets that error on its
// first write.
long fullDiskWrite(int, const void *, std::size_t) {
    errno = ENOSPC;
    return -1;
}

// The header controls of the book, in their order.
const QStringList HeaderControls{u"chkall"_s, u"btnjudge"_s, u"btnclear"_s, u"CnSpeedButton1"_s,
                                 u"btnexport"_s};

} // namespace

// QTest runs each private slot as a test function. A slot ending in _data supplies the rows for
// the slot of the same name without that suffix, and cleanup runs after every test function.
class TestNewWordExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void readsTheNewWordsWithTheirFirstExample();
    void tsvField_data();
    void tsvField();
    void tsvHasOneLineOfFourFieldsPerWord();
    void defaultPath_data();
    void defaultPath();
    void wordListKeepsEachWordOnOnePage();
    void pdfWordListHoldsTheWordsAsText();
    void wordListPrintsLatinPunctuationNarrow();
    void headerLayout_data();
    void headerLayout();

    void exportFromTheButton_data();
    void exportFromTheButton();
    void cancellingWritesNothing_data();
    void cancellingWritesNothing();
    void emptyBookSaysSo();
    void failedWriteTellsTheLearner();
    void headerFitsTheWindow_data();
    void headerFitsTheWindow();
    void kitCommand_data();
    void kitCommand();
    void kitCommandOnUnreadableBook();
};

// Resets the write hook after every test, so a test that stops at a failed check before its own
// reset cannot leave later tests writing through fullDiskWrite.
void TestNewWordExport::cleanup() {
    AtomicFile::setWriteFunctionForTesting(nullptr);
}

void TestNewWordExport::readsTheNewWordsWithTheirFirstExample() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, exportRecords()));
    // Of the five records only the four whose Fav is not "0" come back, in file order, which is
    // why the indexes below skip banana.
    const QList<NewWordEntry> entries = ReadNewWordEntries(fixture.wordFile(1));
    QCOMPARE(entries.size(), 4);
    QCOMPARE(entries[0].english, u"apple"_s);
    QCOMPARE(entries[0].chinese, u"苹果"_s);
    QCOMPARE(entries[0].phonetic, u"/ˈæpl/"_s);
    // The example is returned raw, tab included; turning breaks into spaces is left to TsvField.
    QCOMPARE(entries[0].example, u"I eat an apple.\tEvery day."_s);
    // A blank first sentence gives way to the next.
    QCOMPARE(entries[1].english, u"cherry"_s);
    QCOMPARE(entries[1].example, u"Cherries are red."_s);
    QCOMPARE(entries[2].english, u"grape"_s);
    // Grape has neither yinbiao nor juzi fields, so both come back as empty strings rather than as
    // a missing entry.
    QVERIFY(entries[2].phonetic.isEmpty());
    QVERIFY(entries[2].example.isEmpty());
    QCOMPARE(entries[3].english, u"say \"hi\""_s);
    // A file that cannot be read gives nothing.
    QVERIFY(ReadNewWordEntries(fixture.path() + u"/Data/RJ/xml/missing.xml"_s).isEmpty());
}

void TestNewWordExport::tsvField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << u"apple"_s << u"apple"_s;
    QTest::newRow("Chinese and phonetics") << u"苹果 /ˈæpl/"_s << u"苹果 /ˈæpl/"_s;
    QTest::newRow("tab") << u"one\ttwo"_s << u"one two"_s;
    QTest::newRow("line feed") << u"one\ntwo"_s << u"one two"_s;
    QTest::newRow("CR LF is one space") << u"one\r\ntwo"_s << u"one two"_s;
    // A whole run of tabs, CR and LF becomes one space, while a real space is kept. Here
    // "\t\r\n\t" turns into one space and the following literal space stays, giving two spaces
    // between the words.
    QTest::newRow("a run of breaks") << u"one\t\r\n\t two"_s << u"one  two"_s;
    QTest::newRow("line and paragraph separators") << u"a\u2028b\u2029c"_s << u"a b c"_s;
    // The literal is split after \x01 and \x1b because a hex escape would otherwise swallow the
    // following "b", which is a hex digit.
    QTest::newRow("other control characters") << u"a\x01"
                                                 "b\x1b"_s
                                              << u"a b"_s;
    // Breaks at the very start and end are dropped instead of becoming leading or trailing spaces.
    QTest::newRow("breaks at the ends") << u"\n\tword\r\n"_s << u"word"_s;
    QTest::newRow("empty") << QString() << QString();
    // Flashcard programs show the quotes of a quoted field as part of it: nothing is quoted.
    QTest::newRow("double quotes stay as they are") << u"Say \"hi\"."_s << u"Say \"hi\"."_s;
    QTest::newRow("a field starting with a quote")
        << u"\"Hi!\" he said."_s << u"\"Hi!\" he said."_s;
    QTest::newRow("apostrophe stays") << u"I'm"_s << u"I'm"_s;
}

void TestNewWordExport::tsvField() {
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(TsvField(text), field);
}

void TestNewWordExport::tsvHasOneLineOfFourFieldsPerWord() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, exportRecords()));
    const QByteArray tsv = NewWordsTsv(ReadNewWordEntries(fixture.wordFile(1)));
    // UTF-8 without a byte-order mark, no heading line, a line end after every word.
    QVERIFY(!tsv.startsWith("\xEF\xBB\xBF"));
    // Decoding invalid UTF-8 yields replacement characters, so the bytes survive the round trip
    // only if they are valid UTF-8.
    QCOMPARE(QString::fromUtf8(tsv).toUtf8(), tsv);
    // The whole expected file, with its non-ASCII text written as UTF-8 escapes. Each line holds
    // word, meaning, phonetic and example separated by tabs. Apple's inner tab has become a space,
    // and grape ends in "\t\t\n" for its two empty fields. The quotes of say "hi" are written as
    // they are.
    const QByteArray expected = "apple\t\xE8\x8B\xB9\xE6\x9E\x9C\t/\xCB\x88\xC3\xA6pl/\t"
                                "I eat an apple. Every day.\n"
                                "cherry\t\xE6\xA8\xB1\xE6\xA1\x83\t/\xCB\x88t\xCA\x83"
                                "eri/\t"
                                "Cherries are red.\n"
                                "grape\t\xE8\x91\xA1\xE8\x90\x84 \xEF\xBC\x88\xE6\xB0\xB4"
                                "\xE6\x9E\x9C\xEF\xBC\x89\t\t\n"
                                "say \"hi\"\t\xE6\x89\x93\xE6\x8B\x9B\xE5\x91\xBC\t"
                                "/se\xC9\xAA ha\xC9\xAA/\tI'm Tom. Say \"hi\" to me.\n";
    QCOMPARE(tsv, expected);
    const QStringList lines = QString::fromUtf8(tsv).split(u'\n');
    QCOMPARE(lines.size(), 5); // four words and the empty rest after the last line end
    // Every line has exactly three tabs, so a word with empty phonetic and example still has four
    // fields.
    for (const QString &line : lines.mid(0, 4))
        QCOMPARE(line.count(u'\t'), 3);
    // An empty list gives an empty byte array, with no lone line end.
    QVERIFY(NewWordsTsv({}).isEmpty());
}

void TestNewWordExport::defaultPath_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("name");
    // The name is built as "生词本-", then the volume, then the suffix, under the given folder. For
    // example, "/home/learner/Documents" with 七年级上册 and TSV gives
    // "/home/learner/Documents/生词本-七年级上册.tsv".
    QTest::newRow("TSV") << int(NewWordExportFormat::Tsv) << u"七年级上册"_s
                         << u"生词本-七年级上册.tsv"_s;
    QTest::newRow("PDF") << int(NewWordExportFormat::Pdf) << u"九年级全册"_s
                         << u"生词本-九年级全册.pdf"_s;
}

void TestNewWordExport::defaultPath() {
    QFETCH(int, format);
    QFETCH(QString, volume);
    QFETCH(QString, name);
    // The format travels through the data table as an int and is cast back here.
    const auto chosen = static_cast<NewWordExportFormat>(format);
    QCOMPARE(DefaultExportPath(u"/home/learner/Documents"_s, volume, chosen),
             u"/home/learner/Documents/"_s + name);
    // The helpers must agree on the suffix: reading the format back from the name gives the chosen
    // one. The suffix equals the file's extension, and the dialog filter offers "*.tsv" or
    // "*.pdf".
    QCOMPARE(ExportFormatOfFile(name), chosen);
    QCOMPARE(ExportSuffix(chosen), QFileInfo(name).suffix());
    QVERIFY(ExportFileFilter(chosen).contains(u"*."_s + ExportSuffix(chosen)));
}

void TestNewWordExport::wordListKeepsEachWordOnOnePage() {
    QList<NewWordEntry> entries;
    // The second entry has no sentence, so an entry without an example is laid out alongside full
    // ones.
    for (int i = 1; i <= 3; ++i)
        entries.append({u"word%1"_s.arg(i), u"意思%1"_s.arg(i), u"/w%1/"_s.arg(i),
                        i == 2 ? QString() : u"Sentence %1."_s.arg(i)});
    PrintSheet sheet(NewWordListWidth);
    BuildNewWordList(sheet, u"七年级上册"_s, entries);
    // A page may end before each entry (the heading row stays with the first) and nowhere
    // inside one that fits a page.
    QCOMPARE(sheet.itemTops().size(), entries.size());
    QVERIFY(sheet.height() > sheet.itemTops().last());
    for (const PrintElement &element : sheet.elements()) {
        QVERIFY(element.rect.left() >= 0);
        // QRect::right() is left plus width minus one, so right() < width means the element ends
        // inside the sheet.
        QVERIFY(element.rect.right() < NewWordListWidth);
        QVERIFY(element.rect.bottom() < sheet.height());
    }
    // The sentence is under its word, above the next entry.
    QRect word2;
    QRect sentence1;
    for (const PrintElement &element : sheet.elements()) {
        if (element.kind != PrintElement::Kind::Text)
            continue;
        if (element.text->text() == u"word2")
            word2 = element.rect;
        if (element.text->text() == u"Sentence 1.")
            sentence1 = element.rect;
    }
    // A default QRect is null, so this fails if either text was not found among the elements.
    QVERIFY(!word2.isNull() && !sentence1.isNull());
    QVERIFY(sentence1.top() > sheet.itemTops()[0]);
    QVERIFY(sentence1.bottom() < sheet.itemTops()[1]);
    QVERIFY(word2.top() > sheet.itemTops()[1]);
}

void TestNewWordExport::wordListPrintsLatinPunctuationNarrow() {
    // The CJK face draws the apostrophe full width: "don’ t". Words, transcriptions and
    // examples print in the Latin face, as the screen shows them.
    if (LatinFamilies(QFontDatabase::families()).isEmpty())
        QSKIP("no Latin family installed");
    PrintSheet sheet(NewWordListWidth);
    BuildNewWordList(sheet, u"七年级上册"_s,
                     {{u"don’t"_s, u"不"_s, u"/dəʊnt/"_s, u"I don’t know."_s}});
    QStringList checked;
    for (const PrintElement &element : sheet.elements()) {
        if (element.kind != PrintElement::Kind::Text)
            continue;
        const QString text = element.text->text();
        // Only texts holding ’ or ə are checked, which leaves out the meaning and the heading.
        if (!text.contains(u'’') && !text.contains(u'ə'))
            continue;
        const QFontMetricsF metrics(element.text->font());
        // Narrow means the apostrophe advances less than half a CJK ideograph. If 中 is 16 px wide,
        // ’ must be under 8 px.
        QVERIFY2(metrics.horizontalAdvance(u'’') < metrics.horizontalAdvance(u'中') * 0.5,
                 qPrintable(text));
        checked.append(text);
    }
    // Word, transcription and example are each checked once, in the order the sheet holds them.
    QCOMPARE(checked, (QStringList{u"don’t"_s, u"/dəʊnt/"_s, u"I don’t know."_s}));
}

void TestNewWordExport::pdfWordListHoldsTheWordsAsText() {
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QList<NewWordEntry> entries;
    // Eighty entries are more than one A4 page holds, so page breaks are exercised.
    for (int i = 1; i <= 80; ++i)
        entries.append({u"Zebra%1"_s.arg(i), u"斑马%1"_s.arg(i), u"/ˈzebrə/"_s,
                        u"Example sentence number %1."_s.arg(i)});
    // A last entry with no phonetic or sentence, expected on the final page.
    entries.append({u"I'm"_s, u"我是"_s, QString(), QString()});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"list.pdf"_s);
    int pages = 0;
    QCOMPARE(ExportNewWords(entries, NewWordExportFormat::Pdf, pdf, u"七年级上册"_s, &pages),
             ExportOutcome::Written);
    QVERIFY(pages > 1);
    // SkipEmptyParts drops the empty piece after the final form feed, so the count matches the
    // pages reported by ExportNewWords.
    const QStringList texts = PdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(texts.size(), pages);
    QVERIFY(texts[0].contains(u"生词本"_s));
    QVERIFY(texts[0].contains(u"七年级上册"_s));
    // The heading counts all 81 entries.
    QVERIFY(texts[0].contains(u"共 81 个生词"_s));
    QVERIFY(texts[0].contains(u"/ˈzebrə/"_s));
    QVERIFY(texts.last().contains(u"I'm"_s));
    // Every word is printed with its meaning and sentence, all on the same page.
    for (int i = 1; i <= 80; ++i) {
        // The trailing space keeps "Zebra1" from matching inside "Zebra10" to "Zebra19" in the
        // -layout text.
        const QString word = u"Zebra%1 "_s.arg(i);
        // The word's page is the last page that holds it. The meaning and sentence must then be on
        // that same page, which shows no entry was split.
        int page = -1;
        for (int p = 0; p < texts.size(); ++p)
            if (texts[p].contains(word))
                page = p;
        QVERIFY2(page >= 0, qPrintable(word));
        QVERIFY2(texts[page].contains(u"斑马%1"_s.arg(i)), qPrintable(word));
        QVERIFY2(texts[page].contains(u"Example sentence number %1."_s.arg(i)), qPrintable(word));
    }
    // A4 upright.
    QProcess info;
    info.start(u"pdfinfo"_s, {pdf});
    // pdfinfo is optional: the paper size is read from the file only when the tool ran, while the
    // layout itself is always checked below.
    if (info.waitForFinished(30000) && info.exitCode() == 0)
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(u"(A4)"_s));
    const QPageLayout page = NewWordListPage();
    QCOMPARE(page.pageSize().id(), QPageSize::A4);
    QCOMPARE(page.orientation(), QPageLayout::Portrait);
}

void TestNewWordExport::headerLayout_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("caption");
    QTest::addColumn<QList<QSize>>("controls");
    QTest::addColumn<int>("rows"); // of controls
    const QSize caption(90, 28);
    const QList<QSize> controls{{85, 22}, {104, 30}, {104, 30}, {104, 30}, {64, 30}};
    QTest::newRow("800x600") << 800 << caption << controls << 1;
    QTest::newRow("1024x600") << 1024 << caption << controls << 1;
    QTest::newRow("1366x768") << 1366 << caption << controls << 1;
    // At scale 2 the layout sees logical pixels, so 2560 physical becomes 1280.
    QTest::newRow("2560x1440 at scale 2") << 1280 << caption << controls << 1;
    QTest::newRow("1366x768 at scale 2") << 683 << caption << controls << 1;
    // The controls alone need 85 + 3×104 + 64 = 461 pixels. Beside a 90-pixel caption they do not
    // fit in 400, so they wrap to a second row.
    QTest::newRow("800x600 at scale 2") << 400 << caption << controls << 2;
    const QList<QSize> large{{170, 44}, {208, 60}, {208, 60}, {208, 60}, {128, 60}};
    // Large controls sum to 170 + 3×208 + 128 = 922, beyond 800, so two rows.
    QTest::newRow("800x600, large interface font") << 800 << QSize(180, 56) << large << 2;
    QTest::newRow("narrower than one button")
        << 150 << caption << QList<QSize>{{85, 22}, {200, 30}} << 2;
}

void TestNewWordExport::headerLayout() {
    QFETCH(int, width);
    QFETCH(QSize, caption);
    QFETCH(QList<QSize>, controls);
    QFETCH(int, rows);
    const NewWordHeaderLayout layout = LayOutNewWordHeader(width, caption, controls);
    QCOMPARE(layout.controls.size(), controls.size());
    // The strip is the full width at the height the layout chose. Every rectangle must lie inside
    // it and no two may overlap.
    const QRect strip(0, 0, width, layout.height);
    QList<QRect> all{layout.caption};
    all += layout.controls;
    for (int i = 0; i < all.size(); ++i) {
        QVERIFY2(strip.contains(all[i]), qPrintable(u"%1 leaves the strip"_s.arg(i)));
        for (int j = i + 1; j < all.size(); ++j)
            QVERIFY2(!all[i].intersects(all[j]), qPrintable(u"%1 overlaps %2"_s.arg(i).arg(j)));
    }
    for (int i = 0; i < controls.size(); ++i) {
        QCOMPARE(layout.controls[i].height(), controls[i].height());
        // A control keeps its own width unless it spans the inner width between the margins.
        QVERIFY(layout.controls[i].width() == controls[i].width() ||
                layout.controls[i].width() == width - 2 * HeaderMargin);
    }
    // In reading order, and the last control ends at the right margin.
    for (int i = 1; i < controls.size(); ++i) {
        const QRect &before = layout.controls[i - 1];
        const QRect &after = layout.controls[i];
        // Each control is either on a lower row or starts right of the one before.
        QVERIFY(after.top() > before.top() || after.left() > before.right());
    }
    // QRect::right() is inclusive, hence the +1 when comparing with the margin position.
    QCOMPARE(layout.controls.last().right() + 1, width - HeaderMargin);
    // Counting distinct vertical centres counts rows, since controls of one row share a centre.
    // For example, a 30-high control at top 0 has centre (0+29)/2 = 14, and a 22-high one at top 4
    // has (4+25)/2 = 14.
    QSet<int> centres;
    for (const QRect &control : layout.controls)
        centres.insert(control.center().y());
    QCOMPARE(int(centres.size()), rows);
    QCOMPARE(layout.caption.topLeft().x(), HeaderMargin);
}

void TestNewWordExport::exportFromTheButton_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("fileName");
    // The choice is the index into the format list shown by the choice dialog: 0 for TSV, 1 for
    // PDF and 2 for KVTML.
    QTest::newRow("TSV") << 0 << u"words.tsv"_s;
    QTest::newRow("PDF") << 1 << u"words.pdf"_s;
    QTest::newRow("KVTML") << 2 << u"words.kvtml"_s;
}

// KVTML 2.0 as KDE's flashcard programs read it: the two languages declared, each word an entry
// with the word, its pronunciation and example in language 0 and the meaning in language 1, and
// a lesson that holds every entry.
void checkKvtml(const QByteArray &written) {
    XmlDocument document;
    QString error;
    // The error text from the parser is shown if the written file is not well-formed XML.
    QVERIFY2(document.loadFromString(written, &error), qPrintable(error));
    const pugi::xml_node kvtml = document.documentElement();
    QCOMPARE(QString::fromUtf8(kvtml.name()), u"kvtml"_s);
    QCOMPARE(attributeText(kvtml, "version"), u"2.0"_s);
    QVERIFY(written.contains("<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\""));
    const pugi::xml_node identifiers = kvtml.child("identifiers");
    QCOMPARE(attributeText(identifiers.first_child(), "id"), u"0"_s);
    QCOMPARE(QString::fromUtf8(identifiers.first_child().child("locale").text().get()), u"en"_s);
    QCOMPARE(attributeText(identifiers.last_child(), "id"), u"1"_s);
    QCOMPARE(QString::fromUtf8(identifiers.last_child().child("locale").text().get()), u"zh_CN"_s);
    QStringList words;
    QStringList ids;
    // Each entry's four fields are joined with "|" so a single comparison covers word,
    // pronunciation, example and meaning.
    for (const pugi::xml_node entry : kvtml.child("entries").children("entry")) {
        ids.append(attributeText(entry, "id"));
        const pugi::xml_node english = entry.find_child_by_attribute("translation", "id", "0");
        const pugi::xml_node chinese = entry.find_child_by_attribute("translation", "id", "1");
        QVERIFY(english && chinese);
        words.append(QStringList{QString::fromUtf8(english.child("text").text().get()),
                                 QString::fromUtf8(english.child("pronunciation").text().get()),
                                 QString::fromUtf8(english.child("example").text().get()),
                                 QString::fromUtf8(chinese.child("text").text().get())}
                         .join(u'|'));
    }
    // The same flattening as the TSV applies: tabs and CR LF become spaces, grape has empty
    // pronunciation and example, and banana is absent.
    QCOMPARE(words,
             (QStringList{u"apple|/ˈæpl/|I eat an apple. Every day.|苹果"_s,
                          u"cherry|/ˈtʃeri/|Cherries are red.|樱桃"_s, u"grape|||葡萄 （水果）"_s,
                          u"say \"hi\"|/seɪ haɪ/|I'm Tom. Say \"hi\" to me.|打招呼"_s}));
    QStringList lessonIds;
    // The lesson is named after the volume and must list every entry id, in entry order.
    const pugi::xml_node lesson = kvtml.child("lessons").child("container");
    QCOMPARE(QString::fromUtf8(lesson.child("name").text().get()), u"七年级上册"_s);
    for (const pugi::xml_node entry : lesson.children("entry"))
        lessonIds.append(attributeText(entry, "id"));
    QCOMPARE(lessonIds, ids);
}

void TestNewWordExport::exportFromTheButton() {
    QFETCH(int, choice);
    QFETCH(QString, fileName);
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, exportRecords()));
    NewWordBookWindow book(fixture.context());
    book.show();
    auto *button = Control<QPushButton>(&book, u"btnexport"_s);
    QVERIFY(button);
    QCOMPARE(button->text(), u"导出…"_s);
    const QString path = fixture.path() + u'/' + fileName;
    // Earlier dialogs are cleared so that only those raised by this click are counted.
    fixture.dialogs.shown.clear();
    // The queued answers are consumed in order: the format choice first, then the file name for
    // the save dialog.
    fixture.dialogs.choices.enqueue(choice);
    fixture.dialogs.saveFileNames.enqueue(path);
    QVERIFY(ClickControl(&book, u"btnexport"_s));

    const QList<RecordingDialogs::Shown> &shown = fixture.dialogs.shown;
    // Exactly three dialogs appear: format choice, file chooser, and the success note.
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0].kind, RecordingDialogs::Kind::Choice);
    QCOMPARE(shown[0].title, u"导出生词本"_s);
    // The items offered are ExportFormats(), so the queued index picks the matching format.
    QCOMPARE(fixture.dialogs.lastChoiceItems, ExportFormats());
    QCOMPARE(shown[1].kind, RecordingDialogs::Kind::SaveFile);
    QCOMPARE(shown[1].text, ExportFileFilter(static_cast<NewWordExportFormat>(choice)));
    QCOMPARE(shown[2].kind, RecordingDialogs::Kind::Information);
    // The note reports the four new words and the chosen path.
    QCOMPARE(shown[2].text, ExportedText(4, path));

    const QByteArray written = ReadAll(path);
    if (choice == 0) {
        // The TSV written through the window is byte for byte what NewWordsTsv makes from the same
        // book.
        QCOMPARE(written, NewWordsTsv(ReadNewWordEntries(fixture.wordFile(1))));
    } else if (choice == 2) {
        checkKvtml(written);
    } else {
        QVERIFY(written.startsWith("%PDF"));
        if (!QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty()) {
            const QString text = PdfText(path);
            for (const QString &expected :
                 {u"apple"_s, u"苹果"_s, u"/ˈtʃeri/"_s, u"Cherries are red."_s, u"grape"_s})
                QVERIFY2(text.contains(expected), qPrintable(expected + u'\n' + text));
            // Banana is not a new word, so it must not reach the PDF.
            QVERIFY(!text.contains(u"banana"_s));
        }
    }
}

void TestNewWordExport::cancellingWritesNothing_data() {
    QTest::addColumn<bool>("atTheFormat");
    QTest::newRow("format dialog cancelled") << true;
    QTest::newRow("file chooser cancelled") << false;
}

void TestNewWordExport::cancellingWritesNothing() {
    QFETCH(bool, atTheFormat);
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, exportRecords()));
    NewWordBookWindow book(fixture.context());
    book.show();
    fixture.dialogs.shown.clear();
    // -1 cancels the format dialog. Otherwise TSV is chosen, but no file name is queued for the
    // save dialog.
    fixture.dialogs.choices.enqueue(atTheFormat ? -1 : 0);
    // The folder listing before and after must match, so the export left no file behind.
    const QStringList before = QDir(fixture.path()).entryList(QDir::Files);
    QVERIFY(ClickControl(&book, u"btnexport"_s));
    QCOMPARE(fixture.dialogs.shown.size(), atTheFormat ? 1 : 2);
    QCOMPARE(fixture.dialogs.last().kind,
             atTheFormat ? RecordingDialogs::Kind::Choice : RecordingDialogs::Kind::SaveFile);
    QCOMPARE(QDir(fixture.path()).entryList(QDir::Files), before);
}

void TestNewWordExport::emptyBookSaysSo() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    // Volume 2's book has one word, and its Fav is "0", so it holds no new words.
    QVERIFY(WriteTestWordFile(fixture.path(), 2, {{u"banana"_s, u"香蕉"_s, {{u"Fav"_s, u"0"_s}}}}));
    NewWordBookWindow book(fixture.context());
    book.show();
    // Switches the window to volume index 1, the book written as file 2.
    QVERIFY(ClickControl(&book, u"Rb_danyuan1"_s));
    QCOMPARE(book.volumeIndex(), 1);
    fixture.dialogs.shown.clear();
    fixture.dialogs.saveFileNames.enqueue(fixture.path() + u"/empty.tsv"_s);
    QVERIFY(ClickControl(&book, u"btnexport"_s));
    // Only the information note appears: neither the format choice nor the file chooser was shown,
    // and the queued file name was never used.
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    QCOMPARE(fixture.dialogs.last().kind, RecordingDialogs::Kind::Information);
    QCOMPARE(fixture.dialogs.last().title, u"导出生词本"_s);
    // The message names the selected volume.
    QCOMPARE(fixture.dialogs.last().text, NothingToExportText(u"七年级下册"_s));
    QVERIFY(!QFileInfo::exists(fixture.path() + u"/empty.tsv"_s));
}

void TestNewWordExport::failedWriteTellsTheLearner() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, exportRecords()));
    NewWordBookWindow book(fixture.context());
    book.show();
    const QString path = fixture.path() + u"/words.tsv"_s;
    fixture.dialogs.shown.clear();
    fixture.dialogs.choices.enqueue(0);
    fixture.dialogs.saveFileNames.enqueue(path);
    AtomicFile::setWriteFunctionForTesting(fullDiskWrite);
    QVERIFY(ClickControl(&book, u"btnexport"_s));
    // Restored at once so nothing later in the test writes through the failing hook; cleanup
    // covers an early exit.
    AtomicFile::setWriteFunctionForTesting(nullptr);
    // The failure, and no word of success.
    QCOMPARE(fixture.dialogs.shown.size(), 3);
    QCOMPARE(fixture.dialogs.last().kind, RecordingDialogs::Kind::Error);
    QCOMPARE(fixture.dialogs.last().title, SaveFailureTitle());
    // The path is shown with native separators.
    QVERIFY2(fixture.dialogs.last().text.contains(QDir::toNativeSeparators(path)),
             qPrintable(fixture.dialogs.last().text));
    QVERIFY2(fixture.dialogs.last().text.contains(u"磁盘空间已满"_s),
             qPrintable(fixture.dialogs.last().text));
    // The failed write leaves no file at the chosen path.
    QVERIFY(!QFileInfo::exists(path));
}

void TestNewWordExport::headerFitsTheWindow_data() {
    QTest::addColumn<QSize>("window");
    QTest::newRow("800x600") << QSize(800, 600);
    QTest::newRow("1024x600") << QSize(1024, 600);
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("2560x1440 at scale 2") << QSize(1280, 720);
    QTest::newRow("1366x768 at scale 2") << QSize(683, 384);
}

void TestNewWordExport::headerFitsTheWindow() {
    QFETCH(QSize, window);
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, exportRecords()));
    NewWordBookWindow book(fixture.context());
    // Without a normal window state, a maximised window would ignore the resize.
    book.setWindowState(Qt::WindowNoState);
    book.resize(window);
    book.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book));
    // Waits until the window system has applied the requested width before measuring.
    QTRY_COMPARE(book.width(), window.width());
    QList<QRect> placed;
    QStringList names = HeaderControls;
    names.prepend(u"Label1"_s);
    for (const QString &name : names) {
        QWidget *control = Control(&book, name);
        QVERIFY2(control && control->isVisible(), qPrintable(name));
        // Each control's rectangle in the window's coordinates, so controls with different parents
        // compare directly.
        const QRect rect(control->mapTo(&book, QPoint(0, 0)), control->size());
        QVERIFY2(book.rect().contains(rect), qPrintable(name));
        // Nothing is squeezed below what it needs to show its text.
        QVERIFY2(rect.width() >= control->sizeHint().width(), qPrintable(name));
        // Checked against every control placed before it, so each pair is tested once.
        for (const QRect &other : std::as_const(placed))
            QVERIFY2(!other.intersects(rect), qPrintable(name));
        placed.append(rect);
    }
    // The list starts below the header.
    QWidget *header = Control(&book, u"Panel2"_s);
    QVERIFY(header);
    // The top of the list in window coordinates.
    const int listTop = book.list()->mapTo(&book, QPoint(0, 0)).y();
    QVERIFY(listTop >= header->geometry().bottom());
    for (const QRect &rect : std::as_const(placed))
        QVERIFY(rect.bottom() < listTop);
}

void TestNewWordExport::kitCommand_data() {
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("TSV") << u"1"_s << u"out.tsv"_s << kit::ExitOk;
    QTest::newRow("PDF") << u"1"_s << u"out.pdf"_s << kit::ExitOk;
    // Volume 2 reads cleanly but has no new words, which counts as a failure.
    QTest::newRow("empty book") << u"2"_s << u"out.tsv"_s << kit::ExitFailure;
    // Volumes "6" and "one" are rejected before anything is written.
    QTest::newRow("no such volume") << u"6"_s << u"out.tsv"_s << kit::ExitFailure;
    QTest::newRow("not a number") << u"one"_s << u"out.tsv"_s << kit::ExitFailure;
}

void TestNewWordExport::kitCommand() {
    QFETCH(QString, volume);
    QFETCH(QString, fileName);
    QFETCH(int, exitCode);
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 1, exportRecords()));
    QVERIFY(WriteTestWordFile(fixture.path(), 2, {{u"banana"_s, u"香蕉"_s, {}}}));
    KitCommand command;
    // Looks the command up by name. A default KitCommand has no run, so the check below fails if
    // none is found.
    for (const KitCommand &candidate : wordbookCommands())
        if (candidate.name == u"export-words")
            command = candidate;
    QVERIFY(command.run);
    const QString out = fixture.path() + u'/' + fileName;
    // The arguments are the book folder, the volume number and the output path; "1" selects the
    // book written as file 1.
    QCOMPARE(command.run({fixture.path(), volume, out}), exitCode);
    if (exitCode != kit::ExitOk) {
        // No failing case leaves an output file behind.
        QVERIFY(!QFileInfo::exists(out));
        return;
    }
    const QList<NewWordEntry> entries = ReadNewWordEntries(fixture.wordFile(1));
    if (fileName.endsWith(u".tsv"))
        QCOMPARE(ReadAll(out), NewWordsTsv(entries));
    else
        QVERIFY(ReadAll(out).startsWith("%PDF"));
    // Without the output path the command reports a usage error.
    QCOMPARE(command.run({fixture.path(), volume}), kit::ExitUsage);
}

void TestNewWordExport::kitCommandOnUnreadableBook() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(WriteTestWordFile(fixture.path(), 2, {{u"banana"_s, u"香蕉"_s, {}}}));
    QFile damaged(fixture.wordFile(1));
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A truncated tag, so the file exists but cannot be parsed.
    damaged.write("<words><lesson101w0 English=");
    damaged.close();
    QString error;
    // An unreadable file and a readable file without new words both give an empty list. Only the
    // unreadable one sets the error text, which is what lets the command tell the two apart.
    QVERIFY(ReadNewWordEntries(fixture.wordFile(1), &error).isEmpty());
    QVERIFY(!error.isEmpty());
    error.clear();
    QVERIFY(ReadNewWordEntries(fixture.wordFile(2), &error).isEmpty()); // read, but no new word
    QVERIFY(error.isEmpty());

    KitCommand command;
    for (const KitCommand &candidate : wordbookCommands())
        if (candidate.name == u"export-words")
            command = candidate;
    QVERIFY(command.run);
    // What the command says on standard error.
    auto said = [&command, &fixture](const QString &volume) {
        QTemporaryFile capture;
        if (!capture.open())
            return QString();
        // Flushing before the redirect keeps earlier buffered output out of the capture. Flushing
        // after it makes sure the command's own output reaches the file before descriptor 2 is
        // restored.
        std::fflush(stderr);
        const int saved = dup(2);
        dup2(capture.handle(), 2);
        command.run({fixture.path(), volume, fixture.path() + u"/out.tsv"_s});
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        capture.seek(0);
        return QString::fromUtf8(capture.readAll());
    };
    // The damaged volume must be reported as unreadable, not as an empty book.
    const QString unreadable = said(u"1"_s);
    QVERIFY2(unreadable.contains(u"cannot read the word file"_s) &&
                 !unreadable.contains(u"no new words"_s),
             qPrintable(unreadable));
    QVERIFY2(said(u"2"_s).contains(u"no new words"_s), qPrintable(said(u"2"_s)));
    // Neither run leaves an output file.
    QVERIFY(!QFileInfo::exists(fixture.path() + u"/out.tsv"_s));
}

// QTEST_MAIN builds the application object the window tests need and runs every test slot.
QTEST_MAIN(TestNewWordExport)
#include "tst_newwordexport.moc"
