// Key points stored as RTF: the text in reading order with its formatting, read in one pass and
// cut at a limit.
#include "content/RtfText.h"

#include <QTest>

// Each slot with a matching _data slot is data-driven: QtTest runs it once for every row that the
// _data slot adds, and QFETCH and QTEST read that row's columns by name.
class TestRtfText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void isRtf_data();
    void isRtf();
    void text_data();
    void text();
    void formatting_data();
    void formatting();
    void runsWithTheSameFormattingMerge();
    void tablesAndPages_data();
    void tablesAndPages();
    void droppedPicturesAndObjects_data();
    void droppedPicturesAndObjects();
    void cutAtTheLimit_data();
    void cutAtTheLimit();
    void badRtfNeverFails_data();
    void badRtfNeverFails();
};

namespace {

// The limit is 1 << 24 = 16,777,216 characters, far more than any row here produces, so tests that
// pass it never cut the text and text() can require truncated to be false.
constexpr qsizetype NoLimit = 1 << 24;

// A run as "flags|text": b, i, u, the size in half points, #rrggbb.
QString describe(const RtfRun &run) {
    // Flags always come in the order b, i, u, then the size, then the colour, so expected strings
    // compare exactly. A run with no formatting set describes as "|text"; a bold run at \fs36
    // gives "b36|Big".
    QString flags;
    if (run.format.bold)
        flags += u'b';
    if (run.format.italic)
        flags += u'i';
    if (run.format.underline)
        flags += u'u';
    // A size of 0 counts as not set, so runs read without any \fs show no number.
    if (run.format.halfPoints > 0)
        flags += QString::number(run.format.halfPoints);
    // Each channel is printed as two lowercase hex digits padded with 0: red 255, green 0, blue 0
    // gives "#ff0000".
    if (run.format.hasColour)
        flags += QStringLiteral("#%1%2%3")
                     .arg(run.format.red, 2, 16, QLatin1Char('0'))
                     .arg(run.format.green, 2, 16, QLatin1Char('0'))
                     .arg(run.format.blue, 2, 16, QLatin1Char('0'));
    return flags + u'|' + run.text;
}

} // namespace

// Only the row that begins with the {\rtf1 header expects true; a leading brace alone is not
// enough.
void TestRtfText::isRtf_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rtf");
    QTest::newRow("rtf") << "{\\rtf1\\ansi hello}" << true;
    QTest::newRow("plain") << "一般现在时" << false;
    QTest::newRow("brace but not rtf") << "{hello}" << false;
}

void TestRtfText::isRtf() {
    QFETCH(QString, text);
    QFETCH(bool, rtf);
    QCOMPARE(IsRtf(text), rtf);
}

// The expected text is plainText() read without a limit: \par and \line become "\n" and \tab
// becomes "\t".
void TestRtfText::text_data() {
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("text"); // what is shown
    // The font table's name bytes must not appear; only the body after the table is shown text.
    QTest::newRow("code page 936 bytes")
        << "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
           "\\f0\\fs28 \\'d2\\'bb\\'b0\\'e3\\'cf\\'d6\\'d4\\'da\\'ca\\'b1\\par}"
        << "一般现在时\n";
    // Bytes followed at once by plain text stand before it.
    QTest::newRow("bytes, then letters")
        << "{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d8\\'b5\\'e3abc\\par}"
        << "重点abc\n";
    // A digit and punctuation sit between hex escapes, and the escapes on each side of them must
    // still decode as separate characters.
    QTest::newRow("digits and punctuation between bytes")
        << "{\\rtf1\\ansi\\ansicpg936 \\'b5\\'da3\\'d5\\'c2: \\'d6\\'d8\\'b5\\'e3.}"
        << "第3章: 重点.";
    QTest::newRow("bytes, then a group") << "{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d8{\\b \\'b5\\'e3}x}"
                                         << "重点x";
    // Chinese directly after a control word is text: control words are ASCII letters.
    QTest::newRow("Chinese after a control word") << "{\\rtf1\\ansi\\par第二行}"
                                                  << "\n第二行";
    // The number after \fs28 and \b0 ends at the first character that is not an ASCII digit, so
    // the Chinese text right after each is shown.
    QTest::newRow("Chinese after a control word with a number") << "{\\rtf1\\fs28第二行\\b0重点}"
                                                                << "第二行重点";
    // Full-width digits are not ASCII digits, so \fs gets no parameter and they stay as text.
    QTest::newRow("full-width digits after a control word") << "{\\rtf1\\fs２８}"
                                                            << "２８";
    QTest::newRow("unicode with stand-in")
        << "{\\rtf1\\uc1 \\u20013?\\u25991?\\u-3? ok}"
        << QStringLiteral("中文") + QChar(0xFFFD) + QStringLiteral(" ok");
    QTest::newRow("unicode with a byte as stand-in")
        << "{\\rtf1\\ansi\\ansicpg936\\uc2 \\u37325\\'d6\\'d8\\u28857\\'b5\\'e3!}"
        << "重点!";
    // None of the generator text, the title T, the style name or the picture's hex digits may
    // reach the text; only "text", the tab and "end" remain.
    QTest::newRow("ignorable and unknown destinations")
        << "{\\rtf1{\\*\\generator Riched20 10.0;}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}"
           "{\\pict\\pngblip 89504e47}text\\tab end}"
        << "text\tend";
    QTest::newRow("escaped braces and backslash") << "{\\rtf1 a\\{b\\}c\\\\d <&>}"
                                                  << "a{b}c\\d <&>";
    // Raw CR and LF in the source are ignored. A backslash followed by a newline is a paragraph
    // break and gives "\n".
    QTest::newRow("line breaks of the file are not text") << "{\\rtf1 one\r\ntwo\\\nthree}"
                                                          << "onetwo\nthree";
    // WordPad on a Western system: code page 1252, Chinese in a GB2312 font.
    QTest::newRow("font charset in a Western document")
        << "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
           "{\\f1\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\f1\\fs22 \\'d6\\'d8\\'b5\\'e3"
           "\\f0  caf\\'e9\\par}"
        << QStringLiteral("重点 café\n");
    // \deff1 makes font 1 the default, so bytes before any \f use its charset. Arial has no
    // charset, so inside {\f0 ...} the document's 1252 applies.
    QTest::newRow("default font's charset")
        << "{\\rtf1\\ansi\\ansicpg1252\\deff1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset134 SimSun;}}"
           "\\'d6\\'d8{\\f0 \\'e9}}"
        << QStringLiteral("重é");
    // The font entry here sits directly in \fonttbl with no inner group, and its \cpg936 wins over
    // \fcharset0.
    QTest::newRow("a font's code page over its charset")
        << "{\\rtf1\\ansi{\\fonttbl\\f2\\fcharset0\\cpg936 SimSun;}\\f2 \\'d6\\'d8}"
        << QStringLiteral("重");
    // A font chosen inside a group is undone at the group's closing brace, so the final \'e9
    // decodes with 1252.
    QTest::newRow("font back to the default at the group's end")
        << "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f1\\fcharset134 SimSun;}}{\\f1 \\'d6\\'d8}\\'e9}"
        << QStringLiteral("重é");
    // The first space after \rdblquote and after \endash only ends the control word; the second
    // space is text.
    QTest::newRow("quotes and dashes")
        << "{\\rtf1 \\ldblquote a\\rdblquote  \\endash  b\\emdash c\\bullet}"
        << QStringLiteral("“a” – b—c•");
}

// Both the text and the absence of truncation are checked, which confirms that NoLimit never cuts.
void TestRtfText::text() {
    QFETCH(QString, rtf);
    const RtfText read = ReadRtf(rtf, NoLimit);
    QTEST(read.plainText(), "text");
    QVERIFY(!read.truncated);
}

// Each run is compared as its describe() string, and a new run starts wherever the formatting
// changes.
void TestRtfText::formatting_data() {
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QStringList>("runs");
    QTest::newRow("bold and plain")
        << "{\\rtf1\\ansi {\\b Bold} and plain.\\par}"
        << QStringList{QStringLiteral("b|Bold"), QStringLiteral("| and plain.\n")};
    // The colour table's first entry is empty, so \cf1 is red and \cf0 removes the colour. The
    // underline ends with its group, and \line stays in the plain run " here.\n".
    QTest::newRow("colour table and underline")
        << "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
           "\\cf1 Note:\\cf0  I {\\ul am}\\ulnone  here.\\line\\cf2 blue}"
        << QStringList{QStringLiteral("#ff0000|Note:"), QStringLiteral("| I "),
                       QStringLiteral("u|am"), QStringLiteral("| here.\n"),
                       QStringLiteral("#0000ff|blue")};
    QTest::newRow("italic switched off")
        << "{\\rtf1 \\i it\\i0  up}" << QStringList{QStringLiteral("i|it"), QStringLiteral("| up")};
    // \plain clears both bold and the size, so " small" carries no flags.
    QTest::newRow("size and plain")
        << "{\\rtf1\\fs36\\b Big\\plain  small}"
        << QStringList{QStringLiteral("b36|Big"), QStringLiteral("| small")};
    // \cf7 points past the table's entries; the run just gets no colour and reading goes on.
    QTest::newRow("colour beyond the table") << "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf7 x}"
                                             << QStringList{QStringLiteral("|x")};
}

void TestRtfText::formatting() {
    QFETCH(QString, rtf);
    QFETCH(QStringList, runs);
    QStringList described;
    for (const RtfRun &run : ReadRtf(rtf, NoLimit).runs)
        described.append(describe(run));
    QCOMPARE(described, runs);
}

// The check asserts one bold run in total: the \par written inside each {\b0 ...} group does not
// start a run of its own.
void TestRtfText::runsWithTheSameFormattingMerge() {
    // Editors write a group per word; the runs must not grow with them.
    QString rtf = QStringLiteral("{\\rtf1");
    for (int i = 0; i < 1000; ++i)
        rtf += QStringLiteral("{\\b w}{\\b0 \\par}");
    rtf += u'}';
    const RtfText read = ReadRtf(rtf, NoLimit);
    QCOMPARE(read.runs.size(), 1);
    QCOMPARE(read.runs.first().text, QStringLiteral("w\n").repeated(1000));
    QVERIFY(read.runs.first().format.bold);
}

void TestRtfText::tablesAndPages_data() {
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces"); // "[t]" before text in a table; "|", "/", "^" marks
    // WordPad: the row's definition first, then its cells.
    QTest::newRow("WordPad table")
        << "{\\rtf1\\ansi\\ansicpg936 \\'b5\\'a5\\'b4\\'ca\\par"
           "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl hello\\cell \\'c4\\'e3\\cell\\row"
           "\\trowd\\cellx3000\\cellx6000\\pard\\intbl a\\par b\\cell c\\cell\\row"
           "\\pard after\\page next}"
        << QStringLiteral("单词\nhello\t你\t\na\nb\tc\t\nafter\nnext")
        << QStringList{
               QStringLiteral("单词\n"),  QStringLiteral("[t]hello"), QStringLiteral("|"),
               QStringLiteral("[t]你"),   QStringLiteral("|"),        QStringLiteral("/"),
               QStringLiteral("[t]a\nb"), QStringLiteral("|"),        QStringLiteral("[t]c"),
               QStringLiteral("|"),       QStringLiteral("/"),        QStringLiteral("after"),
               QStringLiteral("^"),       QStringLiteral("next")};
    // Word: the cells first, the row's definition in a group before \row.
    QTest::newRow("Word table")
        << "{\\rtf1\\ansi\\pard\\plain\\intbl{\\b x\\cell}{y\\cell}{\\trowd\\cellx1\\cellx2\\row}"
           "\\pard\\plain z}"
        << QStringLiteral("x\ty\t\nz")
        << QStringList{QStringLiteral("[t]x"), QStringLiteral("|"), QStringLiteral("[t]y"),
                       QStringLiteral("|"),    QStringLiteral("/"), QStringLiteral("z")};
}

void TestRtfText::tablesAndPages() {
    QFETCH(QString, rtf);
    const RtfText read = ReadRtf(rtf, NoLimit);
    QTEST(read.plainText(), "text");
    QStringList pieces;
    for (const RtfRun &run : read.runs) {
        // Every RtfPiece value used by the reader maps to one mark; only Text pieces carry text
        // and the table flag.
        switch (run.piece) {
        case RtfPiece::Text:
            pieces.append((run.inTable ? QStringLiteral("[t]") : QString()) + run.text);
            break;
        case RtfPiece::CellEnd:
            pieces.append(QStringLiteral("|"));
            break;
        case RtfPiece::RowEnd:
            pieces.append(QStringLiteral("/"));
            break;
        case RtfPiece::PageBreak:
            pieces.append(QStringLiteral("^"));
            break;
        }
    }
    QTEST(pieces, "pieces");
}

// The counts record how many pictures and objects were left out, not merely whether any were.
void TestRtfText::droppedPicturesAndObjects_data() {
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("objects");
    QTest::newRow("none") << "{\\rtf1 text}" << 0 << 0;
    QTest::newRow("WordPad picture") << "{\\rtf1 a{\\pict\\wmetafile8\\picw10 0100}b}" << 1 << 0;
    // Word writes each picture twice: for new readers and, as a metafile, for old ones.
    QTest::newRow("Word picture, written twice")
        << "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip 8950}}{\\nonshppict{\\pict\\wmetafile8 01}}b}"
        << 1 << 0;
    // Two \pict groups, one inside the object's \result, give a picture count of one and an object
    // count of one.
    QTest::newRow("object with a picture as its result")
        << "{\\rtf1 a{\\object\\objemb{\\*\\objclass Excel}{\\*\\objdata 01}"
           "{\\result{\\pict 00}}}b{\\pict 00}}"
        << 1 << 1;
}

void TestRtfText::droppedPicturesAndObjects() {
    QFETCH(QString, rtf);
    const RtfText read = ReadRtf(rtf, NoLimit);
    QTEST(read.droppedPictures, "pictures");
    QTEST(read.droppedObjects, "objects");
    // Every hex payload in these rows contains a 0, so a 0 in the text would mean picture or
    // object data leaked into it.
    QVERIFY(!read.plainText().contains(u'0'));
}

// The limit counts characters of shown text. truncated is true when any text was left out, and
// false when the text ends exactly at the limit.
void TestRtfText::cutAtTheLimit_data() {
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("truncated");
    QTest::newRow("plain letters") << "{\\rtf1 abcdef}" << 4 << "abcd" << true;
    QTest::newRow("exactly the limit") << "{\\rtf1 abcd}" << 4 << "abcd" << false;
    // The limit counts decoded characters, not escapes or bytes: three byte pairs decode to three
    // characters, and two are kept.
    QTest::newRow("within decoded bytes")
        << "{\\rtf1\\ansicpg936 \\'d6\\'d8\\'b5\\'e3\\'d6\\'d8}" << 2 << "重点" << true;
    // The \par would be the third character, so it is dropped and truncated is set even though
    // only a break was lost.
    QTest::newRow("a break past the limit") << "{\\rtf1 ab\\par c}" << 2 << "ab" << true;
    // A limit of 0 keeps nothing, and because "a" exists, truncated is true.
    QTest::newRow("nothing") << "{\\rtf1 a}" << 0 << "" << true;
}

void TestRtfText::cutAtTheLimit() {
    QFETCH(QString, rtf);
    QFETCH(int, limit);
    const RtfText read = ReadRtf(rtf, limit);
    QTEST(read.plainText(), "text");
    QTEST(read.truncated, "truncated");
}

// Each row only requires a fragment to appear: a malformed input must still give its readable text
// instead of nothing.
void TestRtfText::badRtfNeverFails_data() {
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("part");
    QTest::newRow("unclosed groups") << "{\\rtf1 start {\\b bold"
                                     << "bold";
    QTest::newRow("too many closing braces") << "{\\rtf1 a}}}} b"
                                             << "a";
    QTest::newRow("cut in a control word") << "{\\rtf1 text\\"
                                           << "text";
    QTest::newRow("cut in a hex escape") << "{\\rtf1 x\\'d"
                                         << "x";
    // The expected part shows that the letters after a \' with bad hex digits are kept as text.
    QTest::newRow("bad hex escape") << "{\\rtf1 x\\'zz y}"
                                    << "zz y";
    QTest::newRow("huge numbers") << "{\\rtf1\\fs999999999999\\cf-5\\uc99999 y\\u99999999999z}"
                                  << "y";
    QTest::newRow("a word of many letters")
        << QStringLiteral("{\\rtf1 \\") + QString(10000, u'x') + QStringLiteral(" after}")
        << "after";
    // 100000 groups are opened and never closed.
    QTest::newRow("deep nesting") << QStringLiteral("{\\rtf1 ") + QString(100000, u'{') +
                                         QStringLiteral("deep")
                                  << "deep";
    // After 2000 groups close again, " out" must follow "x" directly; formatting is not checked
    // here.
    QTest::newRow("deep nesting closed again")
        << QStringLiteral("{\\rtf1 ") + QString(2000, u'{') + QStringLiteral("\\b x") +
               QString(2000, u'}') + QStringLiteral(" out}")
        << "x out";
    QTest::newRow("long colour table")
        << QStringLiteral("{\\rtf1{\\colortbl") + QStringLiteral("\\red1;").repeated(10000) +
               QStringLiteral("}\\cf9999 c}")
        << "c";
}

void TestRtfText::badRtfNeverFails() {
    QFETCH(QString, rtf);
    QFETCH(QString, part);
    // contains() is used instead of equality, so extra text around the fragment does not matter.
    QVERIFY(ReadRtf(rtf, NoLimit).plainText().contains(part));
}

// main is built on QCoreApplication with no GUI; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestRtfText)
#include "tst_rtftext.moc"
