/*
 * Tests the content checker on tiny content folders that each hold one planted fault. Before every
 * test, init makes a fresh temporary root with a baseline settings file and unit tree. The test
 * then writes its bad file, runs CheckContent over the whole root and keeps only the problems
 * whose file or text matches. Field values go through the same field codec the program reads, so
 * the checker sees real encoded data. The printing helpers kit::text and kit::field are compared
 * directly against their expected escaped output.
 */
#include "SoundTestSupport.h"
#include "content/FieldCodec.h"
#include "tools/kit/ContentChecker.h"
#include "tools/kit/KitCommand.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The content check on small hand-made content folders that are bad in one way each.
class ContentCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void paperFindings_data();
    void paperFindings();
    void unreadablePaperIsOneProblem();
    void wordPictureOutsideIsReported();
    void deepContentTreeIsReported();
    void unanswerablePaperItemsAreReported();
    void settingsFailureNamesTheValue();
    void pageListsOfUtf16Settings();
    void regionFilesAreChecked();
    void settingsOutOfRange_data();
    void settingsOutOfRange();
    void pageGridHoldsEveryPage_data();
    void pageGridHoldsEveryPage();
    void printedTextIsEscaped_data();
    void printedTextIsEscaped();
    void unfinishedRestoreIsReported_data();
    void unfinishedRestoreIsReported();
    void keyPointsTheProgramCannotShowAreWarned();
    void paperRecordsAreChecked_data();
    void paperRecordsAreChecked();

private:
    // Replaced in init before each test; the old QTemporaryDir is destroyed, and by default
    // removed, so no file carries over from one test to the next.
    std::unique_ptr<QTemporaryDir> m_root;
    void write(const QString &relative, const QByteArray &bytes);
    QStringList problemsMentioning(const QString &part);
};

// Paths are relative to the temporary root, e.g. "Data/RJ/ceshi/book13/p.xml"; a QVERIFY failure
// here returns only from this helper, but the test is already marked failed.
void ContentCheckTest::write(const QString &relative, const QByteArray &bytes) {
    const QString path = m_root->filePath(relative);
    // Creates every missing parent folder, so deep paths such as Data/RJ/Lesson/book13/Lesson/
    // need no setup.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // Truncate matters when a test rewrites a baseline or earlier file: the old bytes must not
    // survive past the end of shorter new contents.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Runs the whole check again on each call and matches on toString, which starts with the file path
// (see unfinishedRestoreIsReported). A part can therefore be a path such as "book13/p.xml" as well
// as a fragment of a message.
QStringList ContentCheckTest::problemsMentioning(const QString &part) {
    QStringList found;
    for (const ContentProblem &problem : CheckContent(m_root->path()))
        if (problem.toString().contains(part))
            found.append(problem.toString());
    return found;
}

// The baseline is meant to raise no problem of its own: BanBen=RJ matches the Data/RJ folder the
// tests write into, and the unit tree holds one well-formed unit. So whatever a test finds comes
// from the file it plants.
void ContentCheckTest::init() {
    m_root = std::make_unique<QTemporaryDir>();
    write(QStringLiteral("Data/systxt/Set.ini"),
          "[BasicSet]\nBanBen=RJ\n[Book]\npage=1,1,1,1,1\npage1=目录\n");
    write(QStringLiteral("Data/RJ/xml/unit.xml"),
          "<unit><top text=\"英语\" ImageIndex=\"0\" SelectedIndex=\"0\"><v text=\"1\" "
          "ImageIndex=\"1\" SelectedIndex=\"1\"><u text=\"Unit 1\" ImageIndex=\"2\" "
          "SelectedIndex=\"2\"/></v></top></unit>");
}

namespace {

// A paper of items given as "name=value" attributes, each value stored as the program stores it:
// points as plain text, the rest in the field codec.
QByteArray PaperXml(const QList<QStringList> &items) {
    // Each attribute is split at its first '=' only: "item13=100" gives name item13 and value 100,
    // while "item1=a=b" gives value "a=b".
    QByteArray xml = "<shijuan>";
    for (const QStringList &attributes : items) {
        xml += "<ti";
        for (const QString &attribute : attributes) {
            const qsizetype equals = attribute.indexOf(u'=');
            const QString name = attribute.left(equals);
            const QString value = attribute.mid(equals + 1);
            // toHtmlEscaped keeps quotes and ampersands in a value from ending the attribute
            // early; item13 is written as plain text, every other attribute through EncodeField.
            xml += ' ' + name.toUtf8() + "=\"" +
                   (name == u"item13" ? value : EncodeField(value)).toHtmlEscaped().toUtf8() + '"';
        }
        xml += "/>";
    }
    return xml + "</shijuan>";
}

} // namespace

void ContentCheckTest::paperFindings_data() {
    QTest::addColumn<QList<QStringList>>("items");
    QTest::addColumn<QStringList>("expected"); // the start of each problem of the paper, in order
    // An item with 100 points, appended to rows that test something else, so the paper total is
    // right and only the planted problem shows.
    const QStringList hundred{u"ty=4"_s, u"item13=100"_s};
    // In 32 bits 2 x 2147483647 + 102 wraps round to exactly 100.
    QTest::newRow("sum that would wrap in int")
        << QList<QStringList>{{u"ty=4"_s, u"item13=2147483647"_s},
                              {u"ty=4"_s, u"item13=2147483647"_s},
                              {u"ty=4"_s, u"item13=102"_s}}
        << QStringList{u"paper: the point values add up to 4294967396, not 100"_s};
    // 9223372036854775807 is the largest 64-bit value; the only expected problem is the rejected
    // value, so it is not added into a total that would then be reported too.
    QTest::newRow("points beyond a whole number")
        << QList<QStringList>{{u"ty=4"_s, u"item13=9223372036854775807"_s}, hundred}
        << QStringList{u"item 1: item13 \"9223372036854775807\" is not a whole number of points"_s};
    // 150 plus -50 makes exactly 100, so the total passes and the sign alone is reported for item
    // 2.
    QTest::newRow("negative points")
        << QList<QStringList>{{u"ty=4"_s, u"item13=150"_s}, {u"ty=4"_s, u"item13=-50"_s}}
        << QStringList{u"item 2: item13 \"-50\" is a negative number of points"_s};
    // Item 1 has no "(  )" blank, so its empty item13 is accepted; hundred brings the total to
    // 100.
    QTest::newRow("no points needed where no blank is judged")
        << QList<QStringList>{{u"ty=1"_s, u"item1=nothing to fill"_s, u"item13="_s}, hundred}
        << QStringList{};
    // The expected list holds only the blank count: the 50 points of the item that cannot be built
    // are not counted, so 100 from hundred still passes the total.
    QTest::newRow("an item not built loses no points")
        << QList<QStringList>{{u"ty=1"_s, u"item1=a (  ) b"_s, u"item2=x|y"_s, u"item13=50"_s},
                              hundred}
        << QStringList{u"item 1: 1 blanks but 2 answers"_s};
    // Item 1 has no item13 at all; with hundred the total is 100, leaving the type as the only
    // finding.
    QTest::newRow("unknown type") << QList<QStringList>{{u"ty=42"_s}, hundred}
                                  << QStringList{u"item 1: type \"42\" is not one of 1 to 15"_s};
    // Neither named file exists in the temporary folder. Only message starts are compared, because
    // each message goes on after the colon.
    QTest::newRow("missing picture and sound options")
        << QList<QStringList>{{u"ty=3"_s, u"item2=kite.jpg"_s, u"item3=b.mp3"_s, u"item4=c"_s,
                               u"item6=A"_s, u"item7=2"_s, u"item13=100"_s}}
        << QStringList{u"item 1: picture option \"kite.jpg\" is missing: "_s,
                       u"item 1: sound option \"b.mp3\" is missing: "_s};
    // Four "../" climb from book13 through ceshi, RJ and Data up to the temporary root, which lies
    // outside the content folder.
    QTest::newRow("picture outside the content folder")
        << QList<QStringList>{{u"ty=9"_s, u"item1=look"_s, u"item11=left"_s,
                               u"item12=../../../../x.png"_s},
                              hundred}
        << QStringList{u"item 1: item picture \"../../../../x.png\" leads outside"_s};
    // With no items the total is 0, so the total check still runs on an empty paper.
    QTest::newRow("empty paper") << QList<QStringList>{}
                                 << QStringList{u"paper: the point values add up to 0, not 100"_s};
}

// The check finds in a paper what lint-paper finds, by the same rules.
void ContentCheckTest::paperFindings() {
    // Problems are filtered by file and compared by message without the path. The count is checked
    // first, so a missing or extra finding prints everything found.
    QFETCH(QList<QStringList>, items);
    QFETCH(QStringList, expected);
    write(u"Data/RJ/ceshi/book13/p.xml"_s, PaperXml(items));
    QStringList found;
    for (const ContentProblem &problem : CheckContent(m_root->path()))
        if (problem.file.endsWith(u"book13/p.xml"_s))
            found.append(problem.message);
    QVERIFY2(found.size() == expected.size(), qPrintable(found.join(u'\n')));
    for (qsizetype i = 0; i < found.size(); ++i)
        QVERIFY2(found[i].startsWith(expected[i]), qPrintable(found[i]));
}

// A paper that is not XML is reported once, with no point total on top.
void ContentCheckTest::unreadablePaperIsOneProblem() {
    // A paper cut off inside an attribute cannot be parsed at all.
    write(u"Data/RJ/ceshi/book13/p.xml"_s, "<shijuan><ti ty=");
    const QStringList found = problemsMentioning(u"book13/p.xml"_s);
    QCOMPARE(found.size(), 1);
    // No point total is reported on top of the parse failure.
    QVERIFY(!found[0].contains(u"add up"_s));
    // The file is named once, as lint-paper names it.
    QVERIFY2(found[0].count(u"book13/p.xml"_s) == 1, qPrintable(found[0]));
}

void ContentCheckTest::wordPictureOutsideIsReported() {
    // The file really exists, next to Data, so the report cannot rest on the file being absent.
    write(QStringLiteral("outside/secret.png"), "not a picture");
    // From Data/RJ/xml, three "../" lead to the temporary root and then into outside/, out of the
    // content folder.
    write(QStringLiteral("Data/RJ/xml/hanzi1.xml"),
          "<hanzi><lesson101_1 English=\"" +
              EncodeField(QStringLiteral("../../../outside/secret")).toUtf8() + "\" Chinese=\"" +
              EncodeField(QStringLiteral("秘密")).toUtf8() + "\"/></hanzi>");
    const QStringList found = problemsMentioning(QStringLiteral("picture outside"));
    QCOMPARE(found.size(), 1);
    // No problem names the resolved file outside/secret.png.
    QVERIFY(problemsMentioning(QStringLiteral("outside/secret.png")).isEmpty());
}

void ContentCheckTest::unanswerablePaperItemsAreReported() {
    // Encodes a value as the program stores it in a paper field.
    auto field = [](const char *text) {
        return EncodeField(QString::fromUtf8(text)).toUtf8();
    };
    // A matching pair written higher entry first, and a struck-word digit of a pair not shown.
    write(QStringLiteral("Data/RJ/ceshi/book13/p.xml"),
          "<shijuan><ti ty=\"" + field("6") + "\" item9=\"" + field("1432") +
              "\" item13=\"50\"/><ti ty=\"" + field("7") + "\" item8=\"" + field("3") +
              "\" item13=\"50\"/></shijuan>");
    // item9 "1432" is read as the pairs "14" and "32"; only "32", the pair whose higher entry
    // comes first, is reported.
    QCOMPARE(problemsMentioning(QStringLiteral("item 1: item9 pair \"32\"")).size(), 1);
    // The digit 3 in item 2 gives two separate findings, and both of them quote it.
    QCOMPARE(problemsMentioning(QStringLiteral("item 2: item8 \"3\"")).size(), 2);
}

void ContentCheckTest::deepContentTreeIsReported() {
    // 30,000 levels took the check down with a stack overflow.
    QByteArray xml = "<unit>";
    // Each opening tag is closed by the second loop, so the file stays well-formed XML and its
    // only fault is depth.
    for (int i = 0; i < 30000; ++i)
        xml += "<n text=\"d\" ImageIndex=\"0\" SelectedIndex=\"0\">";
    for (int i = 0; i < 30000; ++i)
        xml += "</n>";
    xml += "</unit>";
    write(QStringLiteral("Data/RJ/xml/unit.xml"), xml);
    // The depth is reported exactly once, not once for each level beyond the limit.
    QCOMPARE(problemsMentioning(QStringLiteral("levels deep")).size(), 1);
}

void ContentCheckTest::settingsFailureNamesTheValue() {
    // CRLF line ends and no BasicSet section; the empty second count is the one fault.
    write(QStringLiteral("Data/systxt/Set.ini"), "[Book]\r\npage=8,,7,7,7,7\r\n");
    const QList<ContentProblem> problems = CheckContent(m_root->path());
    // The whole check must yield exactly one problem, and it quotes the raw value so the author
    // can find the line.
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems[0].message.contains(QStringLiteral("page=\"8,,7,7,7,7\"")),
             qPrintable(problems[0].message));
}

void ContentCheckTest::regionFilesAreChecked() {
    // page1 lists the contents page and page "1-2"; the region lines below may only use pages from
    // these lists.
    write(QStringLiteral("Data/systxt/Set.ini"),
          "[BasicSet]\nBanBen=RJ\n[Book]\npage=2,1,1,1,1\npage1=目录,1-2\npage2=目录\n"
          "page3=目录\npage4=目录\npage5=目录\n");
    const QString lesson = QStringLiteral("Data/RJ/Lesson/book13/Lesson/");
    // The encoded record is stripped of line breaks so that each record takes exactly one
    // CRLF-ended line. The line numbers in the expected findings count these lines, blank and
    // broken lines included.
    const auto line = [](const char *record) {
        return EncodeField(QString::fromUtf8(record)).remove(u'\n').toLatin1() + "\r\n";
    };
    // A byte-order mark before the contents' first line: the program reads the line all the same.
    write(lesson + QStringLiteral("目录.lrc"),
          "\xEF\xBB\xBF" + line("｛目录,10,10,100,20,0｝<1-2>L1＠Lesson 1"));
    // Two seconds of recording.
    QVERIFY(SoundTest::WriteWav(m_root->filePath(lesson + QStringLiteral("L1.mp3")), 88200,
                                [](qint64) { return qint16(2000); }));
    write(lesson + QStringLiteral("L1.lrc"),
          line("｛1-2,10,10,100,20,2｝[0:00.5,0:01.9]Inside.＠里面") +   // 1: fine
              line("｛1-2,10,40,100,20,2｝[0:01.5,0:02.5]Past.＠过头") + // 2: ends past the end
              "\r\n" +                                                   // 3: blank
              "%%% not base64 %%%\r\n" +                                 // 4
              line("｛1-2,10,70,100,20,3｝[0:03,0:04]Later.＠后来") +    // 5: starts past it
              line("｛1-2,10,100,100,20,3｝[]word＠单词") +        // 6: plays its word, no span
              line("｛1-2,10,130,100,20,3｝[0:1:2:3]Odd.＠奇怪") + // 7: a span of no form
              line("｛1-2,10,x,100,20,1｝word") +                  // 8: y is no number
              line("｛1-2,10 160 100 20 2｝[0:01,0:01.5]Blanks.＠空格") + // 9: blanks separate
              line("｛1-2,10,190,100,20,7｝what") +                       // 10: reacts to nothing
              line("｛1-2,2147483647,0,2147483647,20,1｝far") +           // 11: out of range
              line("｛1-2,10,220,100,20,2｝no span＠没有") +         // 12: a sentence without span
              line("｛9,10,250,100,20,1｝w") +                       // 13: a page not in the list
              line("｛1-2,10,280,100,20,2｝[0:08,0:07]Back.＠倒") +  // 14: reversed
              line("｛1-2,10,310,100,20,3｝[0:06,0:06]Empty.＠空") + // 15: empty
              line("｛1-2,10,340,100,20,2｝[0:0x,0:01]Bad.＠坏") +   // 16: malformed time
              line("｛1-2,10,370,100,20,2｝[0:01.5,0:00.5]Back.＠倒") +  // 17: reversed
              line("｛1-2,10,400,100,20,3｝[0:00.5,0:00.5]Empty.＠空")); // 18: empty
    QStringList found;
    // Only the lesson file is kept; problems about the contents file or page pictures are checked
    // apart below.
    for (const ContentProblem &problem : CheckContent(m_root->path()))
        if (problem.file.endsWith(QStringLiteral("L1.lrc")))
            found.append(problem.toString());
    const QStringList expected = {
        QStringLiteral("line 2: the span 1.5..2.5 s lies past the end"),
        QStringLiteral("line 4 is not base64"),
        QStringLiteral("line 5: the span 3..4 s"),
        QStringLiteral("line 7: the span \"0:1:2:3\""),
        QStringLiteral("line 8 is not a region record: y \"x\""),
        QStringLiteral("warning: line 10: type \"7\""),
        QStringLiteral("line 11 is not a region record: x \"2147483647\""),
        QStringLiteral("line 12: the sentence region has no span"),
        QStringLiteral("line 13: the region lies on page \"9\""),
        QStringLiteral("line 14: the span 8..7 s ends before it begins; the sentence never plays"),
        QStringLiteral("line 15: the span 6..6 s is empty; the sentence never plays"),
        QStringLiteral("line 16: the span \"0:0x,0:01\" is not m:s,m:s"),
        QStringLiteral("line 17: the span 1.5..0.5 s ends before it begins"),
        QStringLiteral("line 18: the span 0.5..0.5 s is empty"),
    };
    for (const QString &part : expected)
        QVERIFY2(found.filter(part).size() == 1, qPrintable(part + u'\n' + found.join(u'\n')));
    QCOMPARE(found.size(), expected.size());
    // In the order of the file's lines, as an author goes through them.
    QList<int> lineNumbers;
    static const QRegularExpression number(QStringLiteral("line (\\d+)"));
    for (const QString &finding : std::as_const(found))
        lineNumbers.append(number.match(finding).captured(1).toInt());
    QVERIFY2(std::is_sorted(lineNumbers.begin(), lineNumbers.end()), qPrintable(found.join(u'\n')));
    // The contents file with its mark is read whole: its one lesson is checked, nothing reported.
    const QString contents = QStringLiteral("book13/Lesson/目录.lrc");
    // The byte-order mark must not make the contents file's first line unreadable.
    QVERIFY2(problemsMentioning(contents).isEmpty(),
             qPrintable(problemsMentioning(contents).join(u'\n')));
    // Every page of the lists needs its picture.
    QCOMPARE(problemsMentioning(QStringLiteral("page 1-2")).size(), 1);
}

void ContentCheckTest::settingsOutOfRange_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("problem");
    // "count 1" is the first number of the page= value.
    QTest::newRow("a hundred million pages")
        << QByteArray("[Book]\npage=100000000,7,7,7,7\n")
        << QStringLiteral("count 1 (100000000) lies outside 0..2000 pages");
    QTest::newRow("the integer limit") << QByteArray("[Book]\npage=2147483647,7,7,7,7\n")
                                       << QStringLiteral("count 1 (2147483647) lies outside");
    // The width and height rows also state the value the program uses instead of the rejected one.
    QTest::newRow("a page width of the integer limit")
        << QByteArray("[BasicSet]\nibook_Width=2147483647\n[Book]\npage=1,1,1,1,1\n")
        << QStringLiteral("ibook_Width=\"2147483647\" is no integer within 1..10000; the "
                          "program uses 1506");
    QTest::newRow("a page height of 0")
        << QByteArray("[BasicSet]\nibook_height=0\n[Book]\npage=1,1,1,1,1\n")
        << QStringLiteral("ibook_height=\"0\" is no integer within 1..10000; the program uses "
                          "1050");
}

// Values that overflowed the page grid or the zoom are reported, not passed as "no problems".
void ContentCheckTest::settingsOutOfRange() {
    // Each row replaces the baseline settings file with its own.
    QFETCH(QByteArray, ini);
    QFETCH(QString, problem);
    write(QStringLiteral("Data/systxt/Set.ini"), ini);
    QCOMPARE(problemsMentioning(problem).size(), 1);
}

void ContentCheckTest::pageGridHoldsEveryPage_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("problem");
    // (count + 10) div 8 rows of four cells.
    QTest::newRow("8 pictures, count 8: 8 cells") << 8 << 8 << false;
    // (9 + 10) div 8 = 2 rows, still 8 cells, one short of the 9 pictures.
    QTest::newRow("9 pictures, count 9: 8 cells") << 9 << 9 << true;
    // (14 + 10) div 8 = 3 rows give 12 cells, enough for 9 pictures.
    QTest::newRow("9 pictures, 14 printed pages: 12 cells") << 14 << 9 << false;
    // (60 + 10) div 8 = 8 rows give 32 cells, enough for 31 pictures.
    QTest::newRow("count above the pictures") << 60 << 31 << false;
}

void ContentCheckTest::pageGridHoldsEveryPage() {
    QFETCH(int, count);
    QFETCH(int, pages);
    QFETCH(bool, problem);
    // The list is 目录 followed by "1" up to pages - 1, so it names exactly `pages` pages.
    QStringList names{QStringLiteral("目录")};
    for (int i = 1; i < pages; ++i)
        names.append(QString::number(i));
    // Pages 2 to 5 list only 目录, so a "page1 lists" finding can come only from the grid size.
    write(QStringLiteral("Data/systxt/Set.ini"),
          QStringLiteral("[BasicSet]\nBanBen=RJ\n[Book]\npage=%1,1,1,1,1\npage1=%2\n"
                         "page2=目录\npage3=目录\npage4=目录\npage5=目录\n")
              .arg(count)
              .arg(names.join(u','))
              .toUtf8());
    QCOMPARE(problemsMentioning(QStringLiteral("page1 lists")).size(), problem ? 1 : 0);
}

void ContentCheckTest::pageListsOfUtf16Settings() {
    // UTF-16LE with a byte-order mark, CRLF lines; the checker must detect the encoding from the
    // mark.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    write(QStringLiteral("Data/systxt/Set.ini"),
          utf16.encode(QStringLiteral("[BasicSet]\r\nBanBen=RJ\r\n[Book]\r\npage=1,1,1,1,2\r\n"
                                      "page1=目录\r\npage2=目录\r\npage3=目录\r\npage4=目录\r\n"
                                      "page5=目录,封面\r\n")));
    // Read as UTF-8 the lists were missing: "page5 must begin with 目录".
    QVERIFY(problemsMentioning(QStringLiteral("must begin with")).isEmpty());
    // Passes only if the five page lists are read at all.
    QVERIFY(problemsMentioning(QStringLiteral("page5 lists")).isEmpty());
    // The one missing-picture finding for 封面 proves that page5's second entry was decoded.
    QCOMPARE(problemsMentioning(QStringLiteral("page 封面")).size(), 1); // its picture is missing
}

void ContentCheckTest::printedTextIsEscaped_data() {
    QTest::addColumn<QString>("text");
    // true compares kit::text, which keeps lines; false compares kit::field, which escapes every
    // control character.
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
    // In text mode CRLF and LF become LF and the tab stays, while the lone CR at the end is
    // escaped.
    QTest::newRow("lines of a text kept, CR LF as LF")
        << QStringLiteral("一\r\n二\n\t三\r") << true << QStringLiteral("一\n二\n\t三\\r");
    QTest::newRow("Chinese and phonetics untouched")
        << QStringLiteral("苹果 ˈæpl") << false << QStringLiteral("苹果 ˈæpl");
    // 250 characters are cut to 200, and the rest is counted: 250 - 200 = 50.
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

void ContentCheckTest::unfinishedRestoreIsReported_data() {
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<QString>("expected"); // empty: no problem about it
    const QByteArray head = "veltaro-restore-journal 1\nstage switching\nsource 2026-03-04\n";
    QTest::newRow("switching") << head + "file Data/RJ/xml/hanzi1.xml\n"
                               << u"warning: an unfinished restore of 2026-03-04 (1 file(s)): "
                                  u"Veltaro's next start completes it"_s;
    QTest::newRow("damaged") << head + "file ../../etc/passwd\n"
                             << u"an unfinished restore whose journal is damaged (line 4: not a "
                                u"file in Data); Veltaro cannot finish it"_s;
    // An empty journal means no file is written, so no restore problem may appear.
    QTest::newRow("none") << QByteArray() << QString();
}

void ContentCheckTest::unfinishedRestoreIsReported() {
    QFETCH(QByteArray, journal);
    QFETCH(QString, expected);
    // Writing nothing when the journal is empty tests an absent file, not an empty one.
    if (!journal.isEmpty())
        write(u"backup/restore-journal"_s, journal);
    const QStringList found = problemsMentioning(u"restore"_s);
    if (expected.isEmpty()) {
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        return;
    }
    QCOMPARE(found.size(), 1);
    QVERIFY2(found.first().endsWith(expected), qPrintable(found.first()));
    // The finding starts with the journal's full path under the temporary root.
    QVERIFY(found.first().startsWith(m_root->filePath(u"backup/restore-journal"_s)));
}

void ContentCheckTest::keyPointsTheProgramCannotShowAreWarned() {
    const auto unit = [](const char *name, const QString &text) {
        return "<" + QByteArray(name) + " LessonInfo=\"" + EncodeField(text).toUtf8() + "\"/>";
    };
    // The RTF has two \pict groups, one under \shppict and one under \nonshppict, yet one picture
    // is expected. The fallback copy is not counted as a second picture.
    write(QStringLiteral("Data/RJ/xml/book13_dyzs.xml"),
          "<book>" +
              unit("lesson1",
                   QStringLiteral(
                       "{\\rtf1 see {\\*\\shppict{\\pict\\pngblip 89}}{\\nonshppict"
                       "{\\pict\\wmetafile8 01}} and {\\object\\objemb{\\*\\objdata 01}}}")) +
              "</book>");
    const QStringList found = problemsMentioning(QStringLiteral("book13_dyzs.xml"));
    QVERIFY2(found.filter(QStringLiteral("warning: unit 1: the key points hold 1 picture(s) and 1 "
                                         "embedded object(s), which the program cannot show"))
                     .size() == 1,
             qPrintable(found.join(u'\n')));
    // Plain RTF text raises nothing.
    write(QStringLiteral("Data/RJ/xml/book13_dyzs.xml"),
          "<book>" + unit("lesson1", QStringLiteral("{\\rtf1 {\\b text}}")) + "</book>");
    QVERIFY2(problemsMentioning(QStringLiteral("book13_dyzs.xml")).isEmpty(),
             qPrintable(problemsMentioning(QStringLiteral("book13_dyzs.xml")).join(u'\n')));
}

void ContentCheckTest::paperRecordsAreChecked_data() {
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<QStringList>("expected"); // a part of each problem about the records
    // One attempt at paper A of book13; the A.xml written in the test makes it refer to existing
    // content.
    const QByteArray attempt =
        R"(<attempt book="book13" paper="A" time="2026-12-01T09:00:00" score="90" seconds="5">)"
        R"(<item position="2"><unit right="0"/></item></attempt>)";
    // No records file at all yields nothing.
    QTest::newRow("none yet") << QByteArray() << QStringList{};
    QTest::newRow("a paper that is there")
        << "<paperrecords version=\"1\">" + attempt + "</paperrecords>" << QStringList{};
    QTest::newRow("damaged") << QByteArray("<paperrecords version=\"1\"><attempt")
                             << QStringList{u"not XML"_s};
    // The second attempt has only a book attribute, and the finding names the element and its byte
    // position.
    QTest::newRow("an element not understood")
        << "<paperrecords version=\"1\">" + attempt + "<attempt book=\"book13\"/></paperrecords>"
        << QStringList{u"element attempt at byte"_s};
    // The same attempt pointed at paper B, which is never written.
    QTest::newRow("a paper no longer there")
        << "<paperrecords version=\"1\">" +
               QByteArray(attempt).replace("paper=\"A\"", "paper=\"B\"") + "</paperrecords>"
        << QStringList{u"book13/B, which is not in the content"_s};
}

void ContentCheckTest::paperRecordsAreChecked() {
    QFETCH(QByteArray, records);
    QFETCH(QStringList, expected);
    // Written for every row, so that only row "a paper no longer there" refers to a missing paper.
    write(u"Data/RJ/ceshi/book13/A.xml"_s, "<shijuan/>");
    if (!records.isEmpty())
        write(u"Data/RJ/xml/paperrecords.xml"_s, records);
    // The records file name is matched anywhere in the finding, path included.
    const QStringList found = problemsMentioning(u"paperrecords.xml"_s);
    QCOMPARE(found.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(found[i].contains(expected[i]), qPrintable(found[i]));
}

// No widgets are involved, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(ContentCheckTest)
#include "tst_contentcheck.moc"
