/*
 * Tests EncodeField, DecodeField and FileNameForm. EncodeField gives the base64 of the text's
 * UTF-8 bytes in lines of 76 characters, and each full line ends with CR LF. DecodeField reverses
 * this, skips characters outside the alphabet, and returns its input unchanged when the bytes are
 * not UTF-8. FileNameForm writes the encoded field with each slash as (z) and each CR LF as (#13).
 */
#include "content/FieldCodec.h"

#include <QTest>

class FieldCodecTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void encode_data();
    void encode();
    void decodeRoundTrips_data();
    void decodeRoundTrips();
    void decodeReturnsUndecodableTextUnchanged_data();
    void decodeReturnsUndecodableTextUnchanged();
    void decodeSkipsCharactersOutsideTheAlphabet();
    void fileNameForm_data();
    void fileNameForm();
};

void FieldCodecTest::encode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("YWJj");
    QTest::newRow("one padding") << QStringLiteral("ab") << QStringLiteral("YWI=");
    QTest::newRow("two paddings") << QStringLiteral("a") << QStringLiteral("YQ==");
    QTest::newRow("question") << QStringLiteral("How are you?")
                              << QStringLiteral("SG93IGFyZSB5b3U/");
    // The two Chinese characters are six UTF-8 bytes, which encode to eight characters with no
    // padding.
    QTest::newRow("chinese") << QStringLiteral("苹果") << QStringLiteral("6Iu55p6c");
    // 57 bytes make exactly one full line, which also ends with CR LF.
    QTest::newRow("57 bytes") << QString(57, u'a')
                              << QString(QString(76, u'Y').replace(QStringLiteral("YYYY"),
                                                                   QStringLiteral("YWFh")) +
                                         QStringLiteral("\r\n"));
    // Each "aaa" encodes to YWFh, so 57 bytes are 19 groups that fill exactly 76 characters, which
    // the replace builds from 76 Y's; the 58th byte starts a second line as YQ==, and that line
    // gets no CR LF because it is not full.
    QTest::newRow("58 bytes") << QString(58, u'a')
                              << QString(QString(76, u'Y').replace(QStringLiteral("YYYY"),
                                                                   QStringLiteral("YWFh")) +
                                         QStringLiteral("\r\nYQ=="));
    // 114 bytes are exactly two full lines, and each of them ends with its own CR LF.
    QTest::newRow("114 bytes: two full lines")
        << QString(114, u'a')
        << QString(QString(76, u'Y').replace(QStringLiteral("YYYY"), QStringLiteral("YWFh")) +
                   QStringLiteral("\r\n"))
               .repeated(2);
}

void FieldCodecTest::encode() {
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(EncodeField(text), encoded);
}

void FieldCodecTest::decodeRoundTrips_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("word") << QStringLiteral("apple");
    QTest::newRow("phrase with marks") << QStringLiteral("Good afternoon! Mr. Li's T-shirt?");
    QTest::newRow("chinese with line breaks") << QStringLiteral("第一行\r\n第二行：“引号”");
    QTest::newRow("long text over several lines") << QStringLiteral("重点句型 ").repeated(40);
    QTest::newRow("curly apostrophe") << QStringLiteral("don’t");
}

void FieldCodecTest::decodeRoundTrips() {
    QFETCH(QString, text);
    QCOMPARE(DecodeField(EncodeField(text)), text);
}

void FieldCodecTest::decodeReturnsUndecodableTextUnchanged_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("empty") << QString() << QString();
    // "apple" read as base64 gives bytes that are not UTF-8.
    QTest::newRow("plain word") << QStringLiteral("apple") << QStringLiteral("apple");
    QTest::newRow("no alphabet characters") << QStringLiteral("？！") << QStringLiteral("？！");
    // The row is valid base64, but it decodes to bytes that are not UTF-8, so the stored text is
    // returned as it stands.
    QTest::newRow("bytes not utf-8") << QStringLiteral("/w==") << QStringLiteral("/w==");
}

void FieldCodecTest::decodeReturnsUndecodableTextUnchanged() {
    QFETCH(QString, stored);
    QFETCH(QString, decoded);
    QCOMPARE(DecodeField(stored), decoded);
}

void FieldCodecTest::decodeSkipsCharactersOutsideTheAlphabet() {
    // Attribute values come back from XML with their line breaks as spaces or as CR LF.
    QCOMPARE(DecodeField(QStringLiteral("6Iu5\r\n5p6c")), QStringLiteral("苹果"));
    QCOMPARE(DecodeField(QStringLiteral(" 6Iu5 5p6c ")), QStringLiteral("苹果"));
    // The star is outside the base64 alphabet and is skipped, so "YW*Jj" decodes the same as
    // "YWJj".
    QCOMPARE(DecodeField(QStringLiteral("YW*Jj")), QStringLiteral("abc"));
}

void FieldCodecTest::fileNameForm_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("form");
    const QString line = QString(76, u'Y').replace(QStringLiteral("YYYY"), QStringLiteral("YWFh"));
    QTest::newRow("empty") << QString() << QString();
    // The question mark's bytes encode to a final "/", and in the file-name form that slash
    // becomes "(z)".
    QTest::newRow("slash") << QStringLiteral("How are you?")
                           << QStringLiteral("SG93IGFyZSB5b3U(z)");
    QTest::newRow("plus kept") << QStringLiteral(">") << QStringLiteral("Pg==");
    // The CR LF that ends a full line becomes "(#13)", so the 57-byte form is the 76-character
    // line followed by (#13).
    QTest::newRow("57 bytes end with the line break code")
        << QString(57, u'a') << QString(line + QStringLiteral("(#13)"));
    QTest::newRow("58 bytes break after 76 characters")
        << QString(58, u'a') << QString(line + QStringLiteral("(#13)YQ=="));
    QTest::newRow("voice suffix is part of the text")
        << QStringLiteral("apple_m") << EncodeField(QStringLiteral("apple_m"));
}

void FieldCodecTest::fileNameForm() {
    QFETCH(QString, text);
    QFETCH(QString, form);
    QCOMPARE(FileNameForm(text), form);
    // In every row the form holds no slash, so it can serve as a single file name.
    QVERIFY(!FileNameForm(text).contains(u'/'));
}

QTEST_GUILESS_MAIN(FieldCodecTest)
#include "tst_fieldcodec.moc"
