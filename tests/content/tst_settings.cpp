/*
 * Tests reading Set.ini under Data/systxt of a temporary root through
 * LoadSettings(ContentPaths(root)), and rewriting its ispeek key through WriteVoiceChoice. init()
 * runs before every test function and gives it a new empty directory, so a test that writes no
 * file sees the file missing. Each test writes raw bytes with writeIni, then loads or writes. It
 * then compares the parsed Settings, the failure text, or the bytes that readIni reads back. The
 * rows cover CR LF and LF line endings, GBK, a UTF-8 byte order mark, and UTF-16 in both byte
 * orders.
 */
#include "content/ContentPaths.h"
#include "content/Settings.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

class SettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void pageCounts_data();
    void pageCounts();
    void basicKeys_data();
    void basicKeys();
    void pageListsOfEveryVolume();
    void missingFileIsStartupFailure();
    void valuesReadBeforeFailureStay();
    void gbkFileIsRead();
    void writeVoiceChoiceKeepsOtherLines_data();
    void writeVoiceChoiceKeepsOtherLines();
    void writeVoiceChoiceKeepsGbkBytes();
    void failureTextNamesSupportNumber();
    void failureNamesKeyAndValue_data();
    void failureNamesKeyAndValue();
    void utf16FileIsReadAndWritten_data();
    void utf16FileIsReadAndWritten();

private:
    // Held by pointer so init() can replace it for each test; destroying the old QTemporaryDir
    // removes that directory.
    std::unique_ptr<QTemporaryDir> m_root;
    QString iniPath() const { return m_root->path() + QStringLiteral("/Data/systxt/Set.ini"); }
    void writeIni(const QByteArray &bytes);
    QByteArray readIni() const;
};

void SettingsTest::init() {
    m_root = std::make_unique<QTemporaryDir>();
    // Creates Data/systxt so writeIni's open succeeds; the file itself is left for each test to
    // write.
    QDir().mkpath(m_root->path() + QStringLiteral("/Data/systxt"));
}

void SettingsTest::writeIni(const QByteArray &bytes) {
    QFile file(iniPath());
    // A failing QVERIFY here only returns from this helper, and the calling test then goes on. The
    // file is closed when it leaves scope, before LoadSettings reads it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray SettingsTest::readIni() const {
    QFile file(iniPath());
    // A missing file reads back as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// page= must hold five counts separated by commas, blanks or tabs, each within 0..2000. Parts
// after the fifth are ignored, but an empty or blank part among the first five fails.
void SettingsTest::pageCounts_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("counts");
    const QList<int> five{40, 50, 60, 70, 80};
    QTest::newRow("five with commas") << QByteArray("40,50,60,70,80") << true << five;
    QTest::newRow("blanks separate too") << QByteArray("40 50, 60 ,70  80") << true << five;
    QTest::newRow("tabs separate too") << QByteArray("40\t50,\t60 ,70 \t80") << true << five;
    QTest::newRow("six parts, sixth ignored") << QByteArray("40,50,60,70,80,x") << true << five;
    QTest::newRow("four parts") << QByteArray("40,50,60,70") << false << QList<int>();
    QTest::newRow("non-integer among first five")
        << QByteArray("40,50,x,70,80") << false << QList<int>();
    QTest::newRow("empty value") << QByteArray("") << false << QList<int>();
    QTest::newRow("empty part between commas")
        << QByteArray("40,,50,60,70,80") << false << QList<int>();
    QTest::newRow("blank part between commas")
        << QByteArray("40, ,50,60,70,80") << false << QList<int>();
    // The empty part after the trailing comma is the sixth, so it is ignored.
    QTest::newRow("trailing comma after five") << QByteArray("40,50,60,70,80,") << true << five;
    // Both bounds are inclusive: 2000 and 0 are accepted.
    QTest::newRow("the largest count and none")
        << QByteArray("2000,0,1,1,1") << true << QList<int>{2000, 0, 1, 1, 1};
    QTest::newRow("a count past the largest")
        << QByteArray("2001,1,1,1,1") << false << QList<int>();
    QTest::newRow("a hundred million pages")
        << QByteArray("100000000,7,7,7,7") << false << QList<int>();
    // 2147483647 fits in an int but lies above 2000.
    QTest::newRow("the integer limit") << QByteArray("8,2147483647,7,7,7") << false << QList<int>();
    QTest::newRow("negative") << QByteArray("8,7,-1,7,7") << false << QList<int>();
    // 99999999999 does not fit in an int and is rejected.
    QTest::newRow("past the integer limit")
        << QByteArray("8,7,7,99999999999,7") << false << QList<int>();
}

void SettingsTest::pageCounts() {
    QFETCH(QByteArray, page);
    QFETCH(bool, ok);
    QFETCH(QList<int>, counts);
    writeIni("[BasicSet]\r\nDianDu=1\r\n[Book]\r\npage=" + page + "\r\n");
    const SettingsLoad load = LoadSettings(ContentPaths(m_root->path()));
    QCOMPARE(load.ok, ok);
    // On failure, pageCounts is expected to be empty, not partly filled.
    QCOMPARE(load.settings.pageCounts, counts);
}

void SettingsTest::basicKeys_data() {
    QTest::addColumn<QByteArray>("basicSet");
    QTest::addColumn<bool>("lessonAtStart");
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("publisher");
    QTest::addColumn<int>("singleBook");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    const QString rj = QStringLiteral("RJ");
    const QString pep = QStringLiteral("人民教育出版社");
    // With no BasicSet keys: the lesson module starts, RJ is the edition, the single-volume number
    // is 0, and the book is 1506 by 1050.
    QTest::newRow("defaults") << QByteArray() << true << rj << pep << 0 << 1506 << 1050;
    QTest::newRow("DianDu off") << QByteArray("DianDu=0") << false << rj << pep << 0 << 1506
                                << 1050;
    // Only the integer 0 is shown turning DianDu off; a value that is not an integer leaves it on.
    QTest::newRow("DianDu not an integer counts as on")
        << QByteArray("DianDu=yes") << true << rj << pep << 0 << 1506 << 1050;
    // Keys match whatever their case (BanBen elsewhere, banben here), and blanks around = and
    // around the value are trimmed.
    QTest::newRow("keys in any case, values trimmed")
        << QByteArray("banben = WY \r\njiaocai= 演示社 ") << true << QStringLiteral("WY")
        << QStringLiteral("演示社") << 0 << 1506 << 1050;
    // A nonzero GBegin switches on single-volume mode and becomes singleBookNumber().
    QTest::newRow("single volume")
        << QByteArray("GBegin=15") << true << rj << pep << 15 << 1506 << 1050;
    QTest::newRow("missing height keeps 1050")
        << QByteArray("ibook_Width=1200") << true << rj << pep << 0 << 1200 << 1050;
    // Sides are accepted only from 1 to 10000. Each side out of range or not an integer falls back
    // to its own default on its own.
    QTest::newRow("sides at the integer limit keep the defaults")
        << QByteArray("ibook_Width=2147483647\r\nibook_height=2147483647") << true << rj << pep << 0
        << 1506 << 1050;
    QTest::newRow("sides of 0 and below keep the defaults")
        << QByteArray("ibook_Width=0\r\nibook_height=-5") << true << rj << pep << 0 << 1506 << 1050;
    QTest::newRow("the largest sides") << QByteArray("ibook_Width=10000\r\nibook_height=1") << true
                                       << rj << pep << 0 << 10000 << 1;
    QTest::newRow("non-integer width keeps 1506")
        << QByteArray("ibook_Width=wide\r\nibook_height=900") << true << rj << pep << 0 << 1506
        << 900;
}

void SettingsTest::basicKeys() {
    QFETCH(QByteArray, basicSet);
    QFETCH(bool, lessonAtStart);
    QFETCH(QString, edition);
    QFETCH(QString, publisher);
    QFETCH(int, singleBook);
    QFETCH(int, width);
    QFETCH(int, height);
    // page1's "目录, S1,1" must split into three labels, with the blank after the comma removed.
    writeIni("[BasicSet]\r\n" + basicSet + "\r\n[Book]\r\npage=1,2,3,4,5\r\npage1=目录, S1,1\r\n");
    const SettingsLoad load = LoadSettings(ContentPaths(m_root->path()));
    QVERIFY(load.ok);
    const Settings &s = load.settings;
    QCOMPARE(s.lessonModuleAtStart, lessonAtStart);
    QCOMPARE(s.editionCode, edition);
    QCOMPARE(s.publisher, publisher);
    QCOMPARE(s.singleBookNumber(), singleBook);
    QCOMPARE(s.singleVolumeMode(), singleBook != 0);
    QCOMPARE(s.bookWidth, width);
    QCOMPARE(s.bookHeight, height);
    QCOMPARE(s.pageLabels(1),
             (QStringList{QStringLiteral("目录"), QStringLiteral("S1"), QStringLiteral("1")}));
}

void SettingsTest::missingFileIsStartupFailure() {
    const SettingsLoad load = LoadSettings(ContentPaths(m_root->path()));
    // A missing file fails the load but still leaves the defaults in settings.
    QVERIFY(!load.ok);
    QCOMPARE(load.settings.editionCode, QStringLiteral("RJ"));
}

void SettingsTest::valuesReadBeforeFailureStay() {
    // No [Book] section means the load fails, yet the BasicSet values read before the failure
    // stay.
    writeIni("[BasicSet]\nBanBen=WY\nDianDu=0\n");
    const SettingsLoad load = LoadSettings(ContentPaths(m_root->path()));
    QVERIFY(!load.ok);
    QCOMPARE(load.settings.editionCode, QStringLiteral("WY"));
    QVERIFY(!load.settings.lessonModuleAtStart);
}

void SettingsTest::gbkFileIsRead() {
    QStringEncoder gbk("GBK");
    writeIni(gbk.encode(
        QStringLiteral("[BasicSet]\r\nJiaoCai=人民教育出版社\r\n[Book]\r\npage=1,2,3,4,5\r\n")));
    const SettingsLoad load = LoadSettings(ContentPaths(m_root->path()));
    QVERIFY(load.ok);
    QCOMPARE(load.settings.publisher, QStringLiteral("人民教育出版社"));
}

// Only the ispeek value changes; every other byte stays. Added lines use the file's own line
// ending, and the key is always written as lowercase ispeek.
void SettingsTest::writeVoiceChoiceKeepsOtherLines_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("replaces the key, CR LF kept")
        << QByteArray(
               "; 配置\r\n[BasicSet]\r\nDianDu=1\r\nispeek=3\r\n[Book]\r\npage=1,2,3,4,5\r\n")
        << QByteArray(
               "; 配置\r\n[BasicSet]\r\nDianDu=1\r\nispeek=0\r\n[Book]\r\npage=1,2,3,4,5\r\n");
    // A missing key goes at the end of its section, before the blank line that ends it.
    QTest::newRow("adds the key at the end of the section")
        << QByteArray("[BasicSet]\nDianDu=1\n\n[Book]\npage=1,2,3,4,5\n")
        << QByteArray("[BasicSet]\nDianDu=1\nispeek=0\n\n[Book]\npage=1,2,3,4,5\n");
    // With no final newline, a CR LF is put before the new section and none is added after it.
    QTest::newRow("adds the section")
        << QByteArray("[Book]\r\npage=1,2,3,4,5")
        << QByteArray("[Book]\r\npage=1,2,3,4,5\r\n[BasicSet]\r\nispeek=0");
    // The byte order mark and the section header's case are kept, while ISPEEK is rewritten in
    // lowercase.
    QTest::newRow("byte order mark and key case kept")
        << QByteArray("\xEF\xBB\xBF[basicset]\r\nISPEEK=1\r\n")
        << QByteArray("\xEF\xBB\xBF[basicset]\r\nispeek=0\r\n");
}

void SettingsTest::writeVoiceChoiceKeepsOtherLines() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    writeIni(before);
    // A default Settings with only iniPath set is enough: the write needs no prior load.
    Settings settings;
    settings.iniPath = iniPath();
    QVERIFY(WriteVoiceChoice(settings, 0));
    QCOMPARE(readIni(), after);
}

void SettingsTest::writeVoiceChoiceKeepsGbkBytes() {
    QStringEncoder gbk("GBK");
    const QByteArray before =
        gbk.encode(QStringLiteral("[BasicSet]\r\nJiaoCai=人民教育出版社\r\nispeek=1\r\n"));
    writeIni(before);
    Settings settings;
    settings.iniPath = iniPath();
    QVERIFY(WriteVoiceChoice(settings, 0));
    // The expected bytes come from a byte-level replace, so any change to the GBK bytes around the
    // key fails the test.
    QByteArray expected = before;
    expected.replace("ispeek=1", "ispeek=0");
    QCOMPARE(readIni(), expected);
}

void SettingsTest::failureTextNamesSupportNumber() {
    QCOMPARE(StartupFailureTitle(), QStringLiteral("程序错误！"));
    // The two carriage returns after the first sentence are part of the expected text, and the
    // text ends with the support number read from its UTF-16 array.
    QVERIFY(StartupFailureText().startsWith(
        QStringLiteral("无法载入软件所需资源！\r\r请重新安装软件，或联系客服QQ:")));
    QVERIFY(StartupFailureText().endsWith(QString::fromUtf16(SupportContactNumber)));
}

// The failure text quotes the section, the key and the raw value, and numbers counts from 1. In
// "8,,7,7,7,7" the empty second part gives "count 2 is empty"; a missing key names only the
// section.
void SettingsTest::failureNamesKeyAndValue_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("empty part") << QByteArray("[Book]\npage=8,,7,7,7,7\n")
                                << QStringList{QStringLiteral("[Book] page=\"8,,7,7,7,7\""),
                                               QStringLiteral("count 2 is empty")};
    QTest::newRow("not an integer") << QByteArray("[Book]\npage=8,7,seven,7,7\n")
                                    << QStringList{QStringLiteral("page=\"8,7,seven,7,7\""),
                                                   QStringLiteral("count 3 (\"seven\")")};
    QTest::newRow("too few") << QByteArray("[Book]\npage=8,7\n")
                             << QStringList{QStringLiteral("page=\"8,7\""),
                                            QStringLiteral("2 counts, five are needed")};
    QTest::newRow("too many pages")
        << QByteArray("[Book]\npage=100000000,7,7,7,7\n")
        << QStringList{QStringLiteral("page=\"100000000,7,7,7,7\""),
                       QStringLiteral("count 1 (100000000) lies outside 0..2000 pages")};
    QTest::newRow("no key") << QByteArray("[Book]\npages=8,7,7,7,7\n")
                            << QStringList{QStringLiteral("[Book] has no key page")};
}

void SettingsTest::failureNamesKeyAndValue() {
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, parts);
    writeIni(ini);
    const SettingsLoad load = LoadSettings(ContentPaths(m_root->path()));
    QVERIFY(!load.ok);
    for (const QString &part : parts)
        QVERIFY2(load.failure.contains(part), qPrintable(load.failure));
}

void SettingsTest::utf16FileIsReadAndWritten_data() {
    QTest::addColumn<QByteArray>("codec");
    QTest::newRow("little endian, as Notepad writes") << QByteArray("UTF-16LE");
    QTest::newRow("big endian") << QByteArray("UTF-16BE");
}

void SettingsTest::utf16FileIsReadAndWritten() {
    QFETCH(QByteArray, codec);
    // WriteBom makes the file start with a byte order mark for the chosen byte order.
    QStringEncoder encoder(codec.constData(), QStringConverter::Flag::WriteBom);
    const QString text = QStringLiteral(
        "[BasicSet]\r\nJiaoCai=外语教学与研究出版社\r\nDianDu=0\r\nispeek=1\r\n[Book]\r\n"
        "page=8,7,7,7,7\r\npage1=目录,1\r\n");
    writeIni(encoder.encode(text));
    const SettingsLoad load = LoadSettings(ContentPaths(m_root->path()));
    QVERIFY2(load.ok, qPrintable(load.failure));
    QCOMPARE(load.settings.publisher, QStringLiteral("外语教学与研究出版社"));
    QVERIFY(!load.settings.lessonModuleAtStart);
    QCOMPARE(load.settings.pageCounts, (QList<int>{8, 7, 7, 7, 7}));
    QCOMPARE(load.settings.pageLabels(1),
             (QStringList{QStringLiteral("目录"), QStringLiteral("1")}));
    // The voice choice is written in the file's own encoding, byte order mark first.
    QVERIFY(WriteVoiceChoice(load.settings, 0));
    // A new encoder is needed because the first has already written its byte order mark, and an
    // encoder writes it only once.
    QStringEncoder again(codec.constData(), QStringConverter::Flag::WriteBom);
    // text is const and replace() changes the string in place, so it works on a copy.
    QCOMPARE(readIni(), again.encode(QString(text).replace(QStringLiteral("ispeek=1"),
                                                           QStringLiteral("ispeek=0"))));
}

void SettingsTest::pageListsOfEveryVolume() {
    // Commas and blanks both separate page names; a missing list is empty.
    writeIni("[Book]\r\npage=8,3,14,1,1\r\npage1=目录,S1\r\npage2=目录 1-2 ,3-4\r\n"
             "page3=目录,,1-2\r\npage5=目录\r\n");
    // Labels skip empty parts such as the one in page3, unlike counts. page4 is absent, and
    // volumes 0 and 6 lie outside 1..5, so each has no labels. pageCount(3) is the third count,
    // 14, and pageCount(6) is 0.
    const SettingsLoad load = LoadSettings(ContentPaths(m_root->path()));
    QVERIFY(load.ok);
    const Settings &s = load.settings;
    QCOMPARE(s.pageLabels(1), (QStringList{QStringLiteral("目录"), QStringLiteral("S1")}));
    QCOMPARE(s.pageLabels(2),
             (QStringList{QStringLiteral("目录"), QStringLiteral("1-2"), QStringLiteral("3-4")}));
    QCOMPARE(s.pageLabels(3), (QStringList{QStringLiteral("目录"), QStringLiteral("1-2")}));
    QVERIFY(s.pageLabels(4).isEmpty());
    QCOMPARE(s.pageLabels(5), QStringList{QStringLiteral("目录")});
    QVERIFY(s.pageLabels(0).isEmpty());
    QVERIFY(s.pageLabels(6).isEmpty());
    QCOMPARE(s.pageCount(3), 14);
    QCOMPARE(s.pageCount(6), 0);
}

// main is built on QCoreApplication with no GUI; the .moc include is needed for the Q_OBJECT class
// declared in this .cpp.
QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
