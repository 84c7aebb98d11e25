/*
 * Checks the lesson-book page layout in two ways: with a fake text measure whose sizes can be
 * worked out by hand, and with the real fonts. LayOutLessonPages turns source pages of blocks into
 * laid-out pages that hold drawn texts and clickable regions, along with per-lesson summaries and
 * error strings. The tests compare region rectangles, types, sentence numbers and lesson names
 * with numbers traced from the measure. Further tests cover the contents page and its region
 * records, footer numbers, recording spans and their time text, the base64 region file, and
 * whether the shipped demo sources fit their pages.
 */
#include "tools/kit/DemoBuilder.h"
#include "tools/kit/PageDrawer.h"
#include "tools/kit/PageLayout.h"
#include "tools/kit/RegionFile.h"

#include <QTest>

namespace {

// Every character 10 px wide, every line 20 px high: rectangles can be worked out by hand.
QSize fakeMeasure(TextStyle, const QString &text, int width) {
    // Width is 10 px per character whatever the style, so "Amy:" measures 40 px and "Good
    // morning!" 130 px.
    const int length = int(text.size()) * 10;
    // A width of zero or less sets no wrapping limit, so the text stays on one 20 px line; so does
    // any text no wider than the width.
    if (width <= 0 || length <= width)
        return {length, 20};
    // Rounds up: 1000 px in a 663 px column gives (1000 + 662) / 663 = 2 lines, so the result is
    // {663, 40}.
    const int lines = (length + width - 1) / width;
    return {width, lines * 20};
}

// Fills only the fields most tests read; words and lessonName keep their defaults unless a caller
// sets them afterwards.
PageBlock block(PageBlock::Kind kind, const QString &english = {}, const QString &chinese = {},
                const QString &speaker = {}) {
    PageBlock b;
    b.kind = kind;
    b.english = english;
    b.chinese = chinese;
    b.speaker = speaker;
    return b;
}

PageBlock lessonStart(const QString &name, const QString &title) {
    // A LessonStart block carries its title in the english field and its name in lessonName.
    PageBlock b = block(PageBlock::LessonStart, title);
    b.lessonName = name;
    return b;
}

// The text between the first A and the first B of a record, as the viewer extracts it.
QString between(const QString &record, QChar a, QChar b) {
    // indexOf gives -1 for an absent character and both searches take the first occurrence, so a
    // missing A or B, or a B before the first A, yields an empty string.
    const qsizetype start = record.indexOf(a);
    const qsizetype end = record.indexOf(b);
    if (start < 0 || end < start)
        return {};
    // Skips the A itself: for "x<1-2>y" with '<' and '>' this returns "1-2".
    return record.mid(start + 1, end - start - 1);
}

} // namespace

class PageLayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void regionsCoverTheirText() {
        // Geometry: columns of (1506 - 120 - 60) / 2 = 663 px at x 60 and 783, top 70.
        SourcePage page{QStringLiteral("3-4"), {}};
        // The sentence after the lesson start lands in the left column; the ColumnBreak sends
        // every later block to the right column, starting again at its top.
        page.blocks << lessonStart(QStringLiteral("Unit1"), QStringLiteral("Unit 1"))
                    << block(PageBlock::Say, QStringLiteral("Hello!"), QStringLiteral("你好！"),
                             QStringLiteral("Amy"))
                    << block(PageBlock::ColumnBreak)
                    << block(PageBlock::SaySized, QStringLiteral("Good morning!"),
                             QStringLiteral("早上好！"));
        PageBlock words = block(PageBlock::Words);
        words.words = {QStringLiteral("pen"), QStringLiteral("ruler")};
        page.blocks << words
                    << block(PageBlock::Note, QStringLiteral("Ms."), QStringLiteral("女士"))
                    << block(PageBlock::WordCard, QStringLiteral("apple"), QStringLiteral("苹果"));
        // The six regions are the Say, the SaySized, two words, the note and the card; the lesson
        // band itself adds none.
        const BookLayout book = LayOutLessonPages({page}, fakeMeasure);
        QVERIFY(book.errors.isEmpty());
        QCOMPARE(book.pages.size(), 1);
        const QList<PageRegion> &regions = book.pages[0].regions;
        QCOMPARE(regions.size(), 6);
        // Band: 20 + 2 * 12 = 44 high, then a gap of 14: the sentence starts at y 128, after
        // "Amy:" (40 px) and a 10 px gap.
        QCOMPARE(regions[0].type, 2);
        // x 110 = 60 + 40 ("Amy:") + 10 gap; y 128 = 70 + 44 band + 14 gap; the six characters of
        // "Hello!" give 60 px.
        QCOMPARE(regions[0].rect, QRect(110, 128, 60, 20));
        QCOMPARE(regions[0].sentence, 0);
        // The right column begins at the top.
        QCOMPARE(regions[1].type, 3);
        // Thirteen characters make 130 px, and the right column restarts at y 70.
        QCOMPARE(regions[1].rect, QRect(783, 70, 130, 20));
        QCOMPARE(regions[1].sentence, 1);
        // Words inside the box, 14 px in, 26 px apart: box top 104.
        QCOMPARE(regions[2].rect, QRect(797, 118, 30, 20));
        // "pen" sits at 797 = 783 + 14 and y 118 = 104 + 14, 30 px wide; "ruler" follows at 853 =
        // 797 + 30 + 26, 50 px wide, with type 1 like every word.
        QCOMPARE(regions[3].rect, QRect(853, 118, 50, 20));
        QCOMPARE(regions[3].type, 1);
        // Note text "★ Ms." inside a 10 px padding: box top 104 + 48 + 14 = 166.
        QCOMPARE(regions[4].type, 4);
        // 793 = 783 + 10 and 176 = 166 + 10; the five characters of "★ Ms." make 50 px.
        QCOMPARE(regions[4].rect, QRect(793, 176, 50, 20));
        // The card region is the whole card; it has no sentence.
        QCOMPARE(regions[5].type, 3);
        // The card shares type 3 with the sized sentence but carries sentence -1, so it does not
        // count among the lesson's sentences.
        QCOMPARE(regions[5].sentence, -1);
        QCOMPARE(regions[5].rect, QRect(783, 220, 70, 60));
        // Each drawn text of a region lies where the region is.
        for (const PageRegion &region : regions) {
            // A region passes if any drawn text starts at its top-left corner or lies wholly
            // inside it.
            bool drawn = false;
            for (const PageText &text : book.pages[0].texts)
                drawn = drawn || (text.rect.topLeft() == region.rect.topLeft() ||
                                  region.rect.contains(text.rect));
            QVERIFY(drawn);
        }
        QCOMPARE(book.lessons.size(), 1);
        QCOMPARE(book.lessons[0].firstPage, QStringLiteral("3-4"));
        // Only the two regions numbered 0 and 1 count; the card does not.
        QCOMPARE(book.lessons[0].sentences.size(), 2);
    }

    void wrappedSentenceRegionIsAsTallAsItsLines() {
        SourcePage page{QStringLiteral("1-2"),
                        {lessonStart(QStringLiteral("L"), QStringLiteral("T"))}};
        // 100 characters measure 1000 px, wider than the 663 px column.
        page.blocks << block(PageBlock::Say, QString(100, u'x'), QStringLiteral("长"));
        const BookLayout book = LayOutLessonPages({page}, fakeMeasure);
        // 1000 px of text in a 663 px column: two lines.
        QCOMPARE(book.pages[0].regions[0].rect, QRect(60, 128, 663, 40));
    }

    void sharedPageSplitsItsRegionsBetweenLessons() {
        SourcePage first{QStringLiteral("1-2"),
                         {lessonStart(QStringLiteral("A"), QStringLiteral("A"))}};
        first.blocks << block(PageBlock::Say, QStringLiteral("one"), QStringLiteral("一"));
        SourcePage shared{QStringLiteral("3-4"), {}};
        shared.blocks << block(PageBlock::Say, QStringLiteral("two"), QStringLiteral("二"))
                      << block(PageBlock::ColumnBreak)
                      << lessonStart(QStringLiteral("B"), QStringLiteral("B"))
                      << block(PageBlock::Say, QStringLiteral("three"), QStringLiteral("三"));
        // Lesson A starts on "1-2" and runs on into "3-4", where lesson B begins after the column
        // break.
        const BookLayout book = LayOutLessonPages({first, shared}, fakeMeasure);
        QCOMPARE(book.lessons.size(), 2);
        QCOMPARE(book.lessons[1].firstPage, QStringLiteral("3-4"));
        const QList<PageRegion> &regions = book.pages[1].regions;
        QCOMPARE(regions[0].lesson, QStringLiteral("A"));
        // Numbering runs across pages within a lesson: "one" is A's sentence 0, so "two" is 1,
        // while B's "three" restarts at 0.
        QCOMPARE(regions[0].sentence, 1);
        // 753 is half the 1506 px page; the left column ends at 723 and the right one starts at
        // 783.
        QVERIFY(regions[0].rect.right() < 1506 / 2);
        QCOMPARE(regions[1].lesson, QStringLiteral("B"));
        QCOMPARE(regions[1].sentence, 0);
        QVERIFY(regions[1].rect.left() > 1506 / 2);
    }

    void longHeadingPutsItsChineseBelow() {
        SourcePage page{QStringLiteral("1-2"),
                        {lessonStart(QStringLiteral("L"), QStringLiteral("T"))}};
        // The second heading is 650 px wide; adding the 16 px gap and its two-character note (20
        // px) would reach 60 + 686 = 746, past the column's right edge at 723.
        page.blocks << block(PageBlock::Title, QStringLiteral("Short"), QStringLiteral("短"))
                    << block(PageBlock::Title, QString(65, u'x'), QStringLiteral("标题"));
        const BookLayout book = LayOutLessonPages({page}, fakeMeasure);
        // The short heading's note "短" stays on its line at 60 + 50 ("Short") + 16, one character
        // 10 px wide.
        const QList<PageText> &texts = book.pages[0].texts;
        // texts: band, heading, note, heading, note, footers.
        QCOMPARE(texts[2].rect, QRect(60 + 50 + 16, 128, 10, 20));
        // The long heading leaves no room beside it, so its note starts at the column's left edge,
        // one 20 px line below the heading's y 162.
        QCOMPARE(texts[4].rect, QRect(60, 162 + 20, 20, 20));
        // Indexes 0 to 4 cover the band, both headings and both notes; the footers after them are
        // not checked.
        for (qsizetype i = 0; i < 5; ++i)
            QVERIFY(texts[i].rect.right() < 60 + 663);
    }

    void overflowIsReported() {
        SourcePage page{QStringLiteral("1-2"),
                        {lessonStart(QStringLiteral("L"), QStringLiteral("T"))}};
        // Eighty sentences are enough to run past the bottom of one page.
        for (int i = 0; i < 80; ++i)
            page.blocks << block(PageBlock::Say, QStringLiteral("sentence %1").arg(i),
                                 QStringLiteral("句"));
        const BookLayout book = LayOutLessonPages({page}, fakeMeasure);
        QVERIFY(!book.errors.isEmpty());
        QVERIFY(book.errors.first().contains(QStringLiteral("no room")));
        // Even with overflow reported, every region that was placed ends at or above the page's
        // bottom edge.
        for (const PageRegion &region : book.pages[0].regions)
            QVERIFY(region.rect.bottom() <= PageGeometry().bottom);
    }

    void contentsLinksEveryLesson() {
        // The third value of each entry is the lesson's first page; the fourth, its sentence list,
        // is left empty.
        const QList<LessonInfo> lessons{
            {QStringLiteral("Starter1"), QStringLiteral("Starter 1"), QStringLiteral("S1"), {}},
            {QStringLiteral("Unit1"), QStringLiteral("Unit 1"), QStringLiteral("1-2"), {}}};
        // One region per lesson, listed top to bottom in lesson order.
        const LaidOutPage page = LayOutContentsPage(QStringLiteral("目录"), lessons, fakeMeasure);
        QCOMPARE(page.regions.size(), 2);
        // Contents regions have no recording, so an empty span string is passed.
        const QString record = RegionRecord(page.name, page.regions[1], QString());
        QVERIFY(record.startsWith(QStringLiteral("｛目录,")));
        // The target page lies between '<' and '>', and the lesson name between '>' and '＠'.
        QCOMPARE(between(record, u'<', u'>'), QStringLiteral("1-2"));
        QCOMPARE(between(record, u'>', u'＠'), QStringLiteral("Unit1"));
        QVERIFY(page.regions[0].rect.bottom() < page.regions[1].rect.top());
    }

    void footerNumbers_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        // A spread name such as "3-4" splits at the dash into left and right footer numbers.
        QTest::newRow("spread") << QStringLiteral("3-4") << QStringLiteral("3")
                                << QStringLiteral("4");
        // A name without a dash goes wholly to the left footer and leaves the right one empty.
        QTest::newRow("starter") << QStringLiteral("S1") << QStringLiteral("S1") << QString();
    }

    void footerNumbers() {
        QFETCH(QString, page);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QCOMPARE(FooterNumbers(page).first, left);
        QCOMPARE(FooterNumbers(page).second, right);
    }

    void spansFollowRecordingLengths() {
        // 22050 Hz: 0.4 s lead-in (8820 samples), 0.6 s pause (13230 samples).
        const RecordingPlan plan = PlanRecording({22050, 11025, 44100}, 22050);
        // Recordings of 1 s, 0.5 s and 2 s give one span each.
        QCOMPARE(plan.spans.size(), 3);
        QCOMPARE(plan.spans[0].startSample, 8820);
        QCOMPARE(plan.spans[0].endSample, 8820 + 22050);
        // 44100 samples: the first span's end at 30870 plus one pause of 13230.
        QCOMPARE(plan.spans[1].startSample, 8820 + 22050 + 13230);
        QCOMPARE(plan.spans[2].endSample, plan.spans[2].startSample + 44100);
        // The plan ends with one more pause after the last recording.
        QCOMPARE(plan.totalSamples, plan.spans[2].endSample + 13230);
        QCOMPARE(FormatSpan(plan.spans[0], 22050), QStringLiteral("0:00.40,0:01.40"));
        // Span 1 runs from sample 44100 to 55125, which is 2.00 s to 2.50 s.
        QCOMPARE(FormatSpan(plan.spans[1], 22050), QStringLiteral("0:02.00,0:02.50"));
    }

    void spanRounding_data() {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<QString>("expected");
        // Start rounds down, end up, so the span never cuts the sentence.
        QTest::newRow("exact") << qint64(0) << qint64(22050) << QStringLiteral("0:00.00,0:01.00");
        // 221 samples are 0.01002 s, rounded down to 0.01; 22051 samples are 1.00005 s, rounded up
        // to 1.01.
        QTest::newRow("inside hundredths")
            << qint64(221) << qint64(22051) << QStringLiteral("0:00.01,0:01.01");
        // 65 s prints as 1:05.00 and 125.5 s as 2:05.50: minutes are unpadded, seconds padded to
        // two digits.
        QTest::newRow("over a minute") << qint64(22050 * 65) << qint64(22050 * 125 + 11025)
                                       << QStringLiteral("1:05.00,2:05.50");
    }

    void spanRounding() {
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(QString, expected);
        QCOMPARE(FormatSpan({start, end}, 22050), expected);
    }

    void formatsSpanTimes_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0:00.00");
        QTest::newRow("5.5") << 5.5 << QStringLiteral("0:05.50");
        QTest::newRow("62") << 62.0 << QStringLiteral("1:02.00");
    }

    void formatsSpanTimes() {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(FormatSpanTime(seconds), text);
    }

    void regionRecordsReadBack_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("span");
        QTest::addColumn<QString>("expected");
        // A word record holds only the English text; a sentence record puts its span in brackets
        // before the text; in the note row the line break in the Chinese is written as "#13 ".
        QTest::newRow("word") << 1 << QString() << QStringLiteral("｛S1,10,20,30,40,1｝pen");
        QTest::newRow("sentence") << 2 << QStringLiteral("0:01.00,0:02.50")
                                  << QStringLiteral(
                                         "｛S1,10,20,30,40,2｝[0:01.00,0:02.50]pen＠钢笔");
        QTest::newRow("sized without span")
            << 3 << QString() << QStringLiteral("｛S1,10,20,30,40,3｝pen＠钢笔");
        QTest::newRow("note") << 4 << QString()
                              << QStringLiteral("｛S1,10,20,30,40,4｝pen＠钢笔#13 第二行");
    }

    void regionRecordsReadBack() {
        QFETCH(int, type);
        QFETCH(QString, span);
        QFETCH(QString, expected);
        // Field order is rectangle, type, lesson, sentence (-1 here), English, Chinese; only the
        // note row's Chinese contains a line break.
        PageRegion region{QRect(10, 20, 30, 40),
                          type,
                          QStringLiteral("L"),
                          -1,
                          QStringLiteral("pen"),
                          type == 4 ? QStringLiteral("钢笔\n第二行") : QStringLiteral("钢笔")};
        const QString record = RegionRecord(QStringLiteral("S1"), region, span);
        QCOMPARE(record, expected);
        // One base64 line per record, no line breaks inside.
        const QByteArray bytes = RegionFileBytes({record, record});
        // The file ends with a newline, so two records split into three pieces, the last of them
        // empty.
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.size(), 3);
        // trimmed drops any carriage return before the first line is decoded.
        QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(lines[0].trimmed())), expected);
    }

    // The real fonts: the shipped pages must fit, and Chinese must measure as wide glyphs.
    void realFontsMeasureChinese() {
        // FontMeasure measures with the real fonts rather than the fixed 10 by 20 px grid.
        const TextMeasure measure = FontMeasure();
        const QSize chinese = measure(TextStyle::Sentence, QStringLiteral("中文中文"), 0);
        const QSize latin = measure(TextStyle::Sentence, QStringLiteral("iiii"), 0);
        // Four Chinese glyphs must be more than twice as wide as four narrow Latin ones.
        QVERIFY(chinese.width() > 2 * latin.width());
        const QSize wrapped =
            measure(TextStyle::Sentence, QStringLiteral("word ").repeated(60), 300);
        // Wrapped text may go past the 300 px limit by one pixel at most.
        QVERIFY(wrapped.width() <= 301);
        // Sixty repetitions of "word " wrapped at 300 px must take more than three Chinese line
        // heights.
        QVERIFY(wrapped.height() > 3 * chinese.height());
    }

    void shippedPagesFit() {
        DemoSources sources;
        QStringList errors;
        // The demo folder is found through the VELTARO_SOURCE_DIR environment variable.
        QVERIFY(LoadDemoSources(qEnvironmentVariable("VELTARO_SOURCE_DIR") +
                                    QStringLiteral("/tools/kit/demo"),
                                sources, errors));
        for (const SourceVolume &volume : sources.volumes) {
            const BookLayout book = LayOutLessonPages(volume.pages, FontMeasure());
            QVERIFY2(book.errors.isEmpty(), qPrintable(book.errors.join(u'\n')));
            QVERIFY(book.pages.size() >= 6);
            QVERIFY(book.lessons.size() >= 4);
            QSet<int> types;
            for (const LaidOutPage &page : book.pages) {
                for (const PageRegion &region : page.regions)
                    types.insert(region.type);
            }
            // Each volume must use all five region types, 0 to 4, somewhere on its pages.
            QCOMPARE(types, QSet<int>({0, 1, 2, 3, 4}));
        }
    }
};

QTEST_MAIN(PageLayoutTest)
#include "tst_pagelayout.moc"
