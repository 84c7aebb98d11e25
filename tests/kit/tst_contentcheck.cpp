#include "content/FieldCodec.h"
#include "tools/kit/ContentChecker.h"
#include "tools/kit/KitCommand.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

// The content check on small hand-made content folders that are bad in one way each.
class ContentCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void pointTotalDoesNotWrap_data();
    void pointTotalDoesNotWrap();
    void wordPictureOutsideIsReported();
    void deepContentTreeIsReported();
    void unanswerablePaperItemsAreReported();
    void settingsFailureNamesTheValue();
    void pageListsOfUtf16Settings();
    void printedTextIsEscaped_data();
    void printedTextIsEscaped();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    void write(const QString &relative, const QByteArray &bytes);
    QStringList problemsMentioning(const QString &part);
};

void ContentCheckTest::write(const QString &relative, const QByteArray &bytes) {
    const QString path = m_root->filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList ContentCheckTest::problemsMentioning(const QString &part) {
    QStringList found;
    for (const ContentProblem &problem : CheckContent(m_root->path()))
        if (problem.toString().contains(part))
            found.append(problem.toString());
    return found;
}

void ContentCheckTest::init() {
    m_root = std::make_unique<QTemporaryDir>();
    write(QStringLiteral("Data/systxt/Set.ini"),
          "[BasicSet]\nBanBen=RJ\n[Book]\npage=1,1,1,1,1\npage1=目录\n");
    write(QStringLiteral("Data/RJ/xml/unit.xml"),
          "<unit><top text=\"英语\" ImageIndex=\"0\" SelectedIndex=\"0\"><v text=\"1\" "
          "ImageIndex=\"1\" SelectedIndex=\"1\"><u text=\"Unit 1\" ImageIndex=\"2\" "
          "SelectedIndex=\"2\"/></v></top></unit>");
}

void ContentCheckTest::pointTotalDoesNotWrap_data() {
    QTest::addColumn<QStringList>("points");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("problems");
    // In 32 bits 2 x 2147483647 + 102 wraps round to exactly 100.
    QTest::newRow("wraps to 100 in int")
        << QStringList{QStringLiteral("2147483647"), QStringLiteral("2147483647"),
                       QStringLiteral("102")}
        << qint64(4294967396) << 0;
    QTest::newRow("beyond 64 bits held at the top")
        << QStringList{QStringLiteral("9223372036854775807"), QStringLiteral("1")}
        << std::numeric_limits<qint64>::max() << 0;
    QTest::newRow("negative points are a problem")
        << QStringList{QStringLiteral("150"), QStringLiteral("-50")} << qint64(150) << 1;
}

void ContentCheckTest::pointTotalDoesNotWrap() {
    QFETCH(QStringList, points);
    QFETCH(qint64, total);
    QFETCH(int, problems);
    QByteArray xml = "<shijuan>";
    for (const QString &value : points)
        xml += "<item ty=\"" + EncodeField(QStringLiteral("4")).toUtf8() + "\" item13=\"" +
               value.toUtf8() + "\"/>";
    xml += "</shijuan>";
    write(QStringLiteral("p.xml"), xml);
    QList<ContentProblem> found;
    QCOMPARE(PaperPointTotal(m_root->filePath(QStringLiteral("p.xml")), found), total);
    QCOMPARE(found.size(), problems);
}

void ContentCheckTest::wordPictureOutsideIsReported() {
    write(QStringLiteral("outside/secret.png"), "not a picture");
    write(QStringLiteral("Data/RJ/xml/hanzi1.xml"),
          "<hanzi><lesson101_1 English=\"" +
              EncodeField(QStringLiteral("../../../outside/secret")).toUtf8() + "\" Chinese=\"" +
              EncodeField(QStringLiteral("秘密")).toUtf8() + "\"/></hanzi>");
    const QStringList found = problemsMentioning(QStringLiteral("picture outside"));
    QCOMPARE(found.size(), 1);
    QVERIFY(problemsMentioning(QStringLiteral("outside/secret.png")).isEmpty());
}

void ContentCheckTest::unanswerablePaperItemsAreReported() {
    auto field = [](const char *text) {
        return EncodeField(QString::fromUtf8(text)).toUtf8();
    };
    // A matching pair written higher entry first, and a struck-word digit of a pair not shown.
    write(QStringLiteral("Data/RJ/ceshi/book13/p.xml"),
          "<shijuan><ti ty=\"" + field("6") + "\" item9=\"" + field("1432") +
              "\" item13=\"50\"/><ti ty=\"" + field("7") + "\" item8=\"" + field("3") +
              "\" item13=\"50\"/></shijuan>");
    QCOMPARE(problemsMentioning(QStringLiteral("item 1: item9 pair \"32\"")).size(), 1);
    QCOMPARE(problemsMentioning(QStringLiteral("item 2: item8 \"3\"")).size(), 2);
}

void ContentCheckTest::deepContentTreeIsReported() {
    // 30,000 levels took the check down with a stack overflow.
    QByteArray xml = "<unit>";
    for (int i = 0; i < 30000; ++i)
        xml += "<n text=\"d\" ImageIndex=\"0\" SelectedIndex=\"0\">";
    for (int i = 0; i < 30000; ++i)
        xml += "</n>";
    xml += "</unit>";
    write(QStringLiteral("Data/RJ/xml/unit.xml"), xml);
    QCOMPARE(problemsMentioning(QStringLiteral("levels deep")).size(), 1);
}

void ContentCheckTest::settingsFailureNamesTheValue() {
    write(QStringLiteral("Data/systxt/Set.ini"), "[Book]\r\npage=8,,7,7,7,7\r\n");
    const QList<ContentProblem> problems = CheckContent(m_root->path());
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems[0].message.contains(QStringLiteral("page=\"8,,7,7,7,7\"")),
             qPrintable(problems[0].message));
}

void ContentCheckTest::pageListsOfUtf16Settings() {
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    write(QStringLiteral("Data/systxt/Set.ini"),
          utf16.encode(QStringLiteral("[BasicSet]\r\nBanBen=RJ\r\n[Book]\r\npage=1,1,1,1,2\r\n"
                                      "page1=目录\r\npage2=目录\r\npage3=目录\r\npage4=目录\r\n"
                                      "page5=目录,封面\r\n")));
    // Read as UTF-8 the lists were missing: "page5 must begin with 目录".
    QVERIFY(problemsMentioning(QStringLiteral("must begin with")).isEmpty());
    QVERIFY(problemsMentioning(QStringLiteral("page5 lists")).isEmpty());
    QCOMPARE(problemsMentioning(QStringLiteral("page 封面")).size(), 1); // its picture is missing
}

void ContentCheckTest::printedTextIsEscaped_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<QString>("shown");
    QTest::newRow("terminal escape")
        << QStringLiteral("a\x1B[2Jb") << false << QStringLiteral("a\\x1B[2Jb");
    QTest::newRow("right-to-left override")
        << QStringLiteral("abc\u202Egpj.exe") << false << QStringLiteral("abc\\u202Egpj.exe");
    QTest::newRow("isolates and marks") << QStringLiteral("\u2066x\u2069\u200F") << false
                                        << QStringLiteral("\\u2066x\\u2069\\u200F");
    QTest::newRow("tab and line breaks in a field")
        << QStringLiteral("a\tb\r\nc") << false << QStringLiteral("a\\tb\\r\\nc");
    QTest::newRow("C1 control") << QStringLiteral("x\u009By") << false << QStringLiteral("x\\x9By");
    QTest::newRow("lines of a text kept, CR LF as LF")
        << QStringLiteral("一\r\n二\n\t三\r") << true << QStringLiteral("一\n二\n\t三\\r");
    QTest::newRow("Chinese and phonetics untouched")
        << QStringLiteral("苹果 ˈæpl") << false << QStringLiteral("苹果 ˈæpl");
    QTest::newRow("long field cut")
        << QString(250, u'a') << false
        << QString(200, u'a') + QStringLiteral("… (50 more characters)");
}

void ContentCheckTest::printedTextIsEscaped() {
    QFETCH(QString, text);
    QFETCH(bool, lines);
    QFETCH(QString, shown);
    QCOMPARE(lines ? kit::text(text) : kit::field(text), shown);
}

QTEST_GUILESS_MAIN(ContentCheckTest)
#include "tst_contentcheck.moc"
