// Lesson pages: page numbers, the lesson of a page, region records, spans and placement.
#include "content/FieldCodec.h"
#include "lessons/LessonPages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A type 0 contents record at 10,10 sized 100×20: the first page goes inside <…> and the lesson
// name before an empty translation.
QString contentsRecord(const char *firstPage, const char *lesson) {
    return QStringLiteral("｛目录,10,10,100,20,0｝<%1>%2＠")
        .arg(QString::fromUtf8(firstPage), QString::fromUtf8(lesson));
}

// The entries are in page order S1, 3-4, 9-10; the lessonOfPage rows depend on this order.
QList<ContentsEntry> sampleContents() {
    return ContentsEntries({contentsRecord("S1", "Starter1"), contentsRecord("3-4", "Unit1"),
                            contentsRecord("9-10", "Unit2")});
}

} // namespace

class TestLessonPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pageNumber_data();
    void pageNumber();
    void lessonOfPage_data();
    void lessonOfPage();
    void extraction_data();
    void extraction();
    void timeSpan_data();
    void timeSpan();
    void regionFields_data();
    void regionFields();
    void regionTexts();
    void regionsOfPage_data();
    void regionsOfPage();
    void atMost320Regions();
    void readRegionFile();
    void readRegionLines();
    void placement_data();
    void placement();
};

// INT_MIN marks "no number", since the column is an int. Facing pages take their first number, and
// starter pages map to negatives: S1 → -49, S2-S3 → -48.
void TestLessonPages::pageNumber_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number"); // INT_MIN: none
    QTest::newRow("single") << "7" << 7;
    QTest::newRow("facing pages") << "3-4" << 3;
    QTest::newRow("starter") << "S1" << -49;
    QTest::newRow("starter range") << "S2-S3" << -48;
    QTest::newRow("contents") << "目录" << INT_MIN;
    QTest::newRow("empty") << "" << INT_MIN;
}

void TestLessonPages::pageNumber() {
    QFETCH(QString, name);
    QFETCH(int, number);
    const auto page = PageNumber(name);
    // value_or makes an unexpected empty result show up as INT_MIN in the failure message.
    if (number == INT_MIN)
        QVERIFY(!page);
    else
        QCOMPARE(page.value_or(INT_MIN), number);
}

// With S1/Starter1, 3-4/Unit1 and 9-10/Unit2, page 5-6 falls after 3-4 and before 9-10, giving
// Unit1. A page named exactly as a record also gets the lesson before. 3-5 shares its number with
// 3-4 without matching it and, like the unreadable 封面, lands on the last lesson.
void TestLessonPages::lessonOfPage_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("previous");
    QTest::newRow("between two records") << "5-6"
                                         << "Unit1"
                                         << "";
    QTest::newRow("starter page after S1") << "S2"
                                           << "Starter1"
                                           << "";
    QTest::newRow("beyond the last record") << "11-12"
                                            << "Unit2"
                                            << "";
    QTest::newRow("named page gets the lesson before too") << "9-10"
                                                           << "Unit2"
                                                           << "Unit1";
    QTest::newRow("first record has no previous") << "S1"
                                                  << "Starter1"
                                                  << "";
    QTest::newRow("same number as a record is between none") << "3-5"
                                                             << "Unit2"
                                                             << "";
    QTest::newRow("contents page") << "目录"
                                   << "目录"
                                   << "";
    QTest::newRow("unreadable page number goes to the last") << "封面"
                                                             << "Unit2"
                                                             << "";
}

void TestLessonPages::lessonOfPage() {
    QFETCH(QString, page);
    QFETCH(QString, current);
    QFETCH(QString, previous);
    // An empty string in current or previous means no lesson.
    const PageLessons lessons = LessonOfPage(sampleContents(), page);
    QCOMPARE(lessons.current, current);
    QCOMPARE(lessons.previous, previous);
}

// Both markers are found by their first occurrence. When the first b comes before a, or a and b
// are the same text, TextBetween gives nothing, while TextAfter still returns everything after the
// first a.
void TestLessonPages::extraction_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("between");
    QTest::addColumn<QString>("after");
    QTest::newRow("both present") << "x[1:00,1:02]y"
                                  << "["
                                  << "]"
                                  << "1:00,1:02"
                                  << "1:00,1:02]y";
    QTest::newRow("a missing") << "x]y"
                               << "["
                               << "]"
                               << ""
                               << "";
    QTest::newRow("b missing") << "x[y"
                               << "["
                               << "]"
                               << ""
                               << "y";
    QTest::newRow("b before a") << "]x[y]"
                                << "["
                                << "]"
                                << ""
                                << "y]";
    QTest::newRow("first occurrences") << "a@b@c"
                                       << "@"
                                       << "@"
                                       << ""
                                       << "b@c";
}

void TestLessonPages::extraction() {
    QFETCH(QString, record);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, between);
    QFETCH(QString, after);
    QCOMPARE(TextBetween(record, a, b), between);
    QCOMPARE(TextAfter(record, a), after);
}

// Each time is minutes:seconds with an optional fraction: 12:00.25 → 12 × 60 + 0.25 = 720.25. Both
// times are required, separated by a comma, and any non-numeric part refuses the span.
void TestLessonPages::timeSpan_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::newRow("minutes and decimals") << "0:05.5,1:02" << true << 5.5 << 62.0;
    QTest::newRow("long recording") << "12:00.25,12:03.75" << true << 720.25 << 723.75;
    QTest::newRow("one time only") << "0:05" << false << 0.0 << 0.0;
    QTest::newRow("no colon") << "5,6" << false << 0.0 << 0.0;
    QTest::newRow("words") << "a:b,c:d" << false << 0.0 << 0.0;
    QTest::newRow("empty") << "" << false << 0.0 << 0.0;
}

void TestLessonPages::timeSpan() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, start);
    QFETCH(double, end);
    const auto span = ParseTimeSpan(text);
    QCOMPARE(bool(span), valid);
    if (span) {
        // QCOMPARE on doubles uses a fuzzy comparison.
        QCOMPARE(span->start, start);
        QCOMPARE(span->end, end);
    }
}

// Fields are page, x, y, w, h and type inside ｛…｝. Blanks separate as commas do, and an unknown
// type number (7) becomes Other. Fewer than six fields, a non-numeric field, a missing closing
// mark or empty input all refuse the record.
void TestLessonPages::regionFields_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("type");
    QTest::newRow("sentence") << "｛12,100,200,300,40,2｝[0:01,0:03]Hi＠你好" << true
                              << QRect(100, 200, 300, 40) << int(RegionType::Sentence);
    QTest::newRow("blanks also separate")
        << "｛12,1 2 3 4,1｝apple" << true << QRect(1, 2, 3, 4) << int(RegionType::Word);
    QTest::newRow("other type") << "｛12,1,2,3,4,7｝x" << true << QRect(1, 2, 3, 4)
                                << int(RegionType::Other);
    QTest::newRow("missing field") << "｛12,1,2,3｝x" << false << QRect() << 0;
    QTest::newRow("not a number") << "｛12,1,two,3,4,1｝x" << false << QRect() << 0;
    QTest::newRow("no closing mark") << "｛12,1,2,3,4,1 x" << false << QRect() << 0;
    QTest::newRow("nothing") << "" << false << QRect() << 0;
    // Coordinates are held within ±100000 pixels: x = w = 2147483647 overflowed the right edge.
    QTest::newRow("x and w at the integer limit")
        << "｛12,2147483647,0,2147483647,4,1｝x" << false << QRect() << 0;
    // Each coordinate must lie within ±100000: h = 100001 and y = -100001 fail, while both edges
    // are accepted.
    QTest::newRow("h past the range") << "｛12,1,2,3,100001,1｝x" << false << QRect() << 0;
    QTest::newRow("y below the range") << "｛12,1,-100001,3,4,1｝x" << false << QRect() << 0;
    QTest::newRow("the range's edges")
        << "｛12,-100000,100000,100000,100000,1｝x" << true
        << QRect(-100000, 100000, 100000, 100000) << int(RegionType::Word);
}

void TestLessonPages::regionFields() {
    QFETCH(QString, record);
    QFETCH(bool, valid);
    QFETCH(QRect, rect);
    QFETCH(int, type);
    const auto region = ParseRegion(record);
    QCOMPARE(bool(region), valid);
    if (region) {
        QCOMPARE(region->nominal, rect);
        QCOMPARE(int(region->type), type);
    }
    // The content check reads records with the same rule and says why one is refused.
    const RegionParse parse = ParseRegionRecord(record);
    QCOMPARE(bool(parse.region), valid);
    QCOMPARE(parse.error.isEmpty(), valid);
}

void TestLessonPages::regionTexts() {
    // The shown text of a sentence is the part after ＠, and the span comes from the bracketed
    // times.
    const auto sentence = ParseRegion(QStringLiteral("｛4,1,2,3,4,2｝[0:05.5,1:02]Hi.＠你好。"));
    QVERIFY(sentence);
    QCOMPARE(sentence->span()->start, 5.5);
    QCOMPARE(sentence->span()->end, 62.0);
    QCOMPARE(sentence->shownText(), QStringLiteral("你好。"));

    // A sized sentence without a span plays its word.
    const auto sized = ParseRegion(QStringLiteral("｛4,1,2,3,4,3｝apple＠苹果"));
    QVERIFY(sized && sized->playsWordInstead());
    QCOMPARE(sized->fallbackWord(), QStringLiteral("apple"));
    QCOMPARE(sized->translation(), QStringLiteral("苹果"));
    const auto sizedWithSpan = ParseRegion(QStringLiteral("｛4,1,2,3,4,3｝[0:01,0:02]a＠b"));
    QVERIFY(sizedWithSpan && !sizedWithSpan->playsWordInstead());

    // "#13 " including its trailing blank becomes a single newline.
    const auto note = ParseRegion(QStringLiteral("｛4,1,2,3,4,4｝x＠第一行#13 第二行"));
    QCOMPARE(note->explanation(), QStringLiteral("第一行\n第二行"));

    // For a contents link, <…> gives the target page and the text before ＠ gives both the lesson
    // name and the shown text.
    const auto link = ParseRegion(contentsRecord("3-4", "Unit1"));
    QCOMPARE(link->targetPage(), QStringLiteral("3-4"));
    QCOMPARE(link->lessonName(), QStringLiteral("Unit1"));
    QCOMPARE(link->shownText(), QStringLiteral("Unit1"));

    const auto word = ParseRegion(QStringLiteral("｛4,1,2,3,4,1｝library"));
    QCOMPARE(word->word(), QStringLiteral("library"));
}

// Regions are identified by their x values. Page 2 excludes the page 12 record, so page names must
// match whole, not in part. The page 7 record whose times mention page 2 is not taken either.
void TestLessonPages::regionsOfPage_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("numbers"); // x of each region taken, in order
    QTest::newRow("page 2 only") << "2" << QStringList{QStringLiteral("1"), QStringLiteral("5")};
    QTest::newRow("page 12") << "12" << QStringList{QStringLiteral("2"), QStringLiteral("6")};
    QTest::newRow("facing pages") << "20-21" << QStringList{QStringLiteral("3")};
    QTest::newRow("no such page") << "99" << QStringList{};
}

void TestLessonPages::regionsOfPage() {
    QFETCH(QString, page);
    QFETCH(QStringList, numbers);
    // Records of the previous lesson come first in the result, ahead of the current lesson's.
    const QStringList previous = {
        QStringLiteral("｛2,1,0,10,10,2｝[0:01,0:02]a＠b"),
        QStringLiteral("｛12,2,0,10,10,2｝[0:02,0:03]a＠b"),
        QStringLiteral("｛20-21,3,0,10,10,2｝[0:03,0:04]a＠b"),
        QStringLiteral("｛7,2,2,2,2,2｝[0:02,0:22]page 2 in the times＠b"),
    };
    // In the page 2 row, the refused record is skipped before numbering, so the next region is
    // still number 2.
    const QStringList current = {
        QStringLiteral("｛2,bad,0,10,10,2｝x"), // skipped, takes no number
        QStringLiteral("｛2,5,0,10,10,1｝word"),
        QStringLiteral("｛12,6,0,10,10,1｝word"),
        QStringLiteral("｛22,7,0,10,10,1｝word"),
    };
    const QList<LessonRegion> regions = RegionsOfPage(page, previous, current);
    QStringList taken;
    for (const LessonRegion &region : regions) {
        taken << QString::number(region.nominal.x());
        // Numbers run from 1 in the order regions are taken, and each region carries the page name
        // it was asked for.
        QCOMPARE(region.number, taken.size());
        QCOMPARE(region.pageName, page);
    }
    QCOMPARE(taken, numbers);
    if (page == u"2") {
        // Only regions that come from the previous list are flagged as such.
        QVERIFY(regions[0].fromPreviousLesson);
        QVERIFY(!regions[1].fromPreviousLesson);
    }
}

// Of 400 records for page 5, the first 320 are kept (x 0 to 319), numbered 1 to 320.
void TestLessonPages::atMost320Regions() {
    QStringList records;
    for (int i = 0; i < 400; ++i)
        records << QStringLiteral("｛5,%1,0,10,10,1｝w").arg(i);
    const QList<LessonRegion> regions = RegionsOfPage(QStringLiteral("5"), {}, records);
    QCOMPARE(regions.size(), 320);
    QCOMPARE(regions.last().nominal.x(), 319);
    QCOMPARE(regions.last().number, 320);
}

void TestLessonPages::readRegionFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Unit1.lrc"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QString record = QStringLiteral("｛3-4,1,2,3,4,2｝[0:01,0:02]Hello＠你好");
    // Each line holds the Base64 of the UTF-8 record. The blank line between the two records
    // yields no record, so two are read.
    file.write(QByteArray(record.toUtf8().toBase64()) + "\r\n\r\n" +
               QByteArray(QStringLiteral("｛3-4,5,6,7,8,1｝w").toUtf8().toBase64()) + "\r\n");
    file.close();
    QStringList records;
    QVERIFY(ReadRegionFile(path, &records));
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.first(), record);
    // A missing file makes the read fail.
    QVERIFY(!ReadRegionFile(dir.filePath(QStringLiteral("missing.lrc")), &records));
}

// Lines keep their numbers in the file, blank ones counted; a byte-order mark before the first
// line does not spoil it; a line that does not decode stands as it is.
void TestLessonPages::readRegionLines() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("目录.lrc"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QString first = contentsRecord("1-2", "Unit1");
    const QString second = contentsRecord("3-4", "Unit2");
    // File lines: 1 is a record after the byte-order mark, 2 is blank, 3 is not Base64, 4 is a
    // record.
    file.write("\xEF\xBB\xBF" + first.toUtf8().toBase64() + "\r\n\r\n%%% not base64 %%%\r\n" +
               second.toUtf8().toBase64() + "\r\n");
    file.close();
    QList<RegionLine> lines;
    QVERIFY(ReadRegionLines(path, &lines));
    // The blank line gives no entry, but it still counts toward the numbers of the lines after it.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0].line, 1);
    QCOMPARE(lines[0].record, first);
    QVERIFY(lines[0].decoded);
    QCOMPARE(lines[1].line, 3);
    QVERIFY(!lines[1].decoded);
    QCOMPARE(lines[2].line, 4);
    QCOMPARE(lines[2].record, second);
    QStringList records;
    // The plain record reader also gets past the byte-order mark: its first contents entry is
    // Unit1.
    QVERIFY(ReadRegionFile(path, &records));
    QCOMPARE(ContentsEntries(records).first().lesson, QStringLiteral("Unit1"));
}

// Scale is a percentage. Position is nominal × scale / 100 truncated, plus the origin; size is
// scaled only. With scale 50 and origin (10, 20): x = 101 × 50 / 100 = 50.5 → 50, plus 10 = 60; y
// = 25.5 → 25, plus 20 = 45; w = 201 → 100; h = 31 → 15.
void TestLessonPages::placement_data() {
    QTest::addColumn<QRect>("nominal");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("full size") << QRect(100, 50, 200, 30) << 100 << QPoint(0, 0)
                               << QRect(100, 50, 200, 30);
    QTest::newRow("truncating") << QRect(101, 51, 201, 31) << 50 << QPoint(10, 20)
                                << QRect(60, 45, 100, 15);
    QTest::newRow("enlarged") << QRect(10, 10, 10, 10) << 135 << QPoint(-40, 0)
                              << QRect(-27, 13, 13, 13);
    // -3 × 50 / 100 = -1.5 truncates to -1, not -2, and a width of 1 scales to 0.
    QTest::newRow("negative truncates toward zero")
        << QRect(-3, 0, 1, 1) << 50 << QPoint(0, 0) << QRect(-1, 0, 0, 0);
}

void TestLessonPages::placement() {
    QFETCH(QRect, nominal);
    QFETCH(int, scale);
    QFETCH(QPoint, origin);
    QFETCH(QRect, placed);
    // The origin shifts the position only, as the "enlarged" row shows: 10 × 135 / 100 = 13, and
    // 13 - 40 = -27 for x.
    QCOMPARE(PlaceRegion(nominal, scale, origin), placed);
}

QTEST_MAIN(TestLessonPages)
#include "tst_lessonpages.moc"
