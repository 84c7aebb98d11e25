// Key points stored as RTF become rich text.
#include "content/RtfText.h"

#include <QRegularExpression>
#include <QTest>

class TestRtfText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void isRtf_data();
    void isRtf();
    void formatted_data();
    void formatted();
    void badRtfNeverFails_data();
    void badRtfNeverFails();
};

namespace {

// The text of the HTML without its tags.
QString plain(const QString &html) {
    QString text = html;
    text.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return text;
}

} // namespace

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

void TestRtfText::formatted_data() {
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("text");      // what is shown, line breaks as \n
    QTest::addColumn<QStringList>("spans"); // "style|text" pieces that must appear
    QTest::newRow("bold and plain") << "{\\rtf1\\ansi {\\b Bold} and plain.\\par}"
                                    << "Bold and plain.\n"
                                    << QStringList{QStringLiteral("font-weight:bold;\">Bold")};
    QTest::newRow("code page 936 bytes")
        << "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
           "\\f0\\fs28 \\'d2\\'bb\\'b0\\'e3\\'cf\\'d6\\'d4\\'da\\'ca\\'b1\\par}"
        << "一般现在时\n"
        << QStringList{QStringLiteral("font-size:14pt;\">一般现在时")};
    QTest::newRow("colour table and underline")
        << "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
           "\\cf1 Note:\\cf0  I {\\ul am}\\ulnone  here.\\line\\cf2 blue}"
        << "Note: I am here.\nblue"
        << QStringList{QStringLiteral("color:#ff0000;\">Note:"),
                       QStringLiteral("text-decoration:underline;\">am"),
                       QStringLiteral("color:#0000ff;\">blue")};
    QTest::newRow("unicode with stand-in")
        << "{\\rtf1\\uc1 \\u20013?\\u25991?\\u-3? ok}"
        << QStringLiteral("中文") + QChar(0xFFFD) + QStringLiteral(" ok") << QStringList{};
    QTest::newRow("ignorable and unknown destinations")
        << "{\\rtf1{\\*\\generator Riched20 10.0;}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}"
           "{\\pict\\pngblip 89504e47}text\\tab end}"
        << "text    end" << QStringList{};
    QTest::newRow("escaped braces and backslash") << "{\\rtf1 a\\{b\\}c\\\\d <&>}"
                                                  << "a{b}c\\d <&>" << QStringList{};
    QTest::newRow("italic switched off")
        << "{\\rtf1 \\i it\\i0  up}"
        << "it up" << QStringList{QStringLiteral("font-style:italic;\">it")};
}

void TestRtfText::formatted() {
    QFETCH(QString, rtf);
    QFETCH(QString, text);
    QFETCH(QStringList, spans);
    const QString html = RtfToHtml(rtf);
    QCOMPARE(plain(html)
                 .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                 .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                 .replace(QStringLiteral("&amp;"), QStringLiteral("&")),
             text);
    for (const QString &span : spans)
        QVERIFY2(html.contains(span), qPrintable(html));
}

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
    QTest::newRow("huge numbers") << "{\\rtf1\\fs999999999999\\cf-5\\uc99999 y\\u99999999999z}"
                                  << "y";
    QTest::newRow("deep nesting") << QStringLiteral("{\\rtf1 ") + QString(100000, u'{') +
                                         QStringLiteral("deep")
                                  << "deep";
}

void TestRtfText::badRtfNeverFails() {
    QFETCH(QString, rtf);
    QFETCH(QString, part);
    QVERIFY(plain(RtfToHtml(rtf)).contains(part));
}

QTEST_MAIN(TestRtfText)
#include "tst_rtftext.moc"
