/*
 * Checks the demo source parsers on inline texts: volume sources become units, words and page
 * blocks, paper sources become pictures and papers with ordered attributes, and feedback sources
 * become sounds and marks. Faulty texts must fail to parse and report an error on the expected
 * line with a message containing a given fragment. The last test loads the real demo sources from
 * the folder named by VELTARO_SOURCE_DIR and sets minimum sizes for them. Each test uses its own
 * result and error list, so no state is shared between tests.
 */
#include "tools/kit/DemoBuilder.h"
#include "tools/kit/DemoSource.h"

#include <QTest>

class DemoSourceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsesUnitsWordsAndPages() {
        // Covers a comment line, '>' continuation lines, '|'-separated fields including empty
        // ones, a second unit with no words and one page holding one block of each kind.
        const QString text = QStringLiteral("# a comment\n"
                                            "volume: 2\n"
                                            "caption: 七年级下册\n"
                                            "unit: Unit 1  Zoo\n"
                                            "points:\n"
                                            "> line one\n"
                                            "> line two\n"
                                            "word: panda | 大熊猫 | /ˈpændə/ | (n.名词)\n"
                                            "pic: ☯ | #212529\n"
                                            "pic-size: 180x460\n"
                                            "ex: Pandas eat bamboo. | 大熊猫吃竹子。\n"
                                            "word: T-shirt | T恤衫 | | \n"
                                            "unit: Review\n"
                                            "points-rtf: 复习\n"
                                            "page: 1-2\n"
                                            "lesson: Unit1 | Unit 1  Zoo\n"
                                            "say: Amy | Hello, Dave! | 你好，戴夫！\n"
                                            "say-sized: | It's cute. | 它很可爱。\n"
                                            "words: panda | tiger\n"
                                            "column\n"
                                            "note: Ms. | 女士 #13 第二行\n");
        SourceVolume volume;
        QList<SourceError> errors;
        QVERIFY(ParseVolumeSource(QStringLiteral("v.txt"), text, volume, errors));
        QCOMPARE(volume.number, 2);
        // Only "unit:" lines start units, so the page and its blocks add none.
        QCOMPARE(volume.units.size(), 2);
        const SourceUnit &unit = volume.units[0];
        // Continuation lines are joined with newlines and lose their "> " prefix.
        QCOMPARE(unit.keyPoints, QStringLiteral("line one\nline two"));
        QCOMPARE(unit.words.size(), 2);
        QCOMPARE(unit.words[0].yinbiao, QStringLiteral("/ˈpændə/"));
        QCOMPARE(unit.words[0].picture.color, QStringLiteral("#212529"));
        QCOMPARE(unit.words[0].examples.size(), 1);
        QCOMPARE(unit.words[0].examples[0].chinese, QStringLiteral("大熊猫吃竹子。"));
        // The size given by pic-size belongs to the word whose picture precedes it.
        QCOMPARE(unit.words[0].pictureSize, QSize(180, 460));
        QVERIFY(!unit.words[1].picture.isValid());
        // A word with no picture and no pic-size still gets the 240x240 size.
        QCOMPARE(unit.words[1].pictureSize, QSize(240, 240));
        QVERIFY(volume.units[1].words.isEmpty());
        // Key points given with points-rtf are flagged as RTF.
        QVERIFY(volume.units[1].keyPointsAsRtf);
        QCOMPARE(volume.pages.size(), 1);
        const QList<PageBlock> &blocks = volume.pages[0].blocks;
        // Everything after "page: 1-2" belongs to that page: lesson, say, say-sized, words, column
        // and note make six blocks.
        QCOMPARE(blocks.size(), 6);
        QCOMPARE(blocks[0].kind, PageBlock::LessonStart);
        QCOMPARE(blocks[0].lessonName, QStringLiteral("Unit1"));
        QCOMPARE(blocks[1].speaker, QStringLiteral("Amy"));
        QCOMPARE(blocks[2].kind, PageBlock::SaySized);
        // An empty first field of say-sized leaves the speaker empty instead of failing.
        QVERIFY(blocks[2].speaker.isEmpty());
        QCOMPARE(blocks[3].words, QStringList({QStringLiteral("panda"), QStringLiteral("tiger")}));
        QCOMPARE(blocks[4].kind, PageBlock::ColumnBreak);
        // A '#' inside a value is kept as text; only a line beginning with '#' is a comment.
        QCOMPARE(blocks[5].chinese, QStringLiteral("女士 #13 第二行"));
    }

    // Each row gives a faulty text, the line the fault must be reported on and a fragment of its
    // message.
    void reportsFaultsWithTheirLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        const QString head = QStringLiteral("volume: 1\nunit: U\n");
        QTest::newRow("word without Chinese") << head + QStringLiteral("word: apple\n") << 3
                                              << QStringLiteral("English and its Chinese");
        QTest::newRow("six examples")
            << head + QStringLiteral("word: a | b\n") + QStringLiteral("ex: s | t\n").repeated(6)
            << 9 << QStringLiteral("at most five");
        QTest::newRow("unknown key")
            << head + QStringLiteral("colour: red\n") << 3 << QStringLiteral("unknown key");
        QTest::newRow("page name with blank") << head + QStringLiteral("page: 1 2\n") << 3
                                              << QStringLiteral("neither commas nor blanks");
        QTest::newRow("region marker in a sentence")
            << head + QStringLiteral("page: 1\nlesson: L | t\nsay: | a＠b | c\n") << 5
            << QStringLiteral("may not appear");
        QTest::newRow("lesson name with blank")
            << head + QStringLiteral("page: 1\nlesson: Unit 1 | t\n") << 4
            << QStringLiteral("letters, digits");
        QTest::newRow("first page without lesson")
            << head + QStringLiteral("page: 1\nsay: | a | b\n") << 4
            << QStringLiteral("begins with a lesson");
        QTest::newRow("continuation first")
            << QStringLiteral("> lost\nvolume: 1\n") << 1 << QStringLiteral("continuation");
        QTest::newRow("picture size without a picture")
            << head + QStringLiteral("word: a | b\npic-size: 100x100\n") << 4
            << QStringLiteral("without a picture");
        QTest::newRow("picture size not WxH")
            << head + QStringLiteral("word: a | b\npic: ◆ | #000000\npic-size: 100\n") << 5
            << QStringLiteral("WIDTHxHEIGHT");
        // An oversized height gets the same message as a size that is not written as WxH.
        QTest::newRow("picture size too large")
            << head + QStringLiteral("word: a | b\npic: ◆ | #000000\npic-size: 100x9000\n") << 5
            << QStringLiteral("WIDTHxHEIGHT");
        // A volume number outside 1 to 5 is rejected on its own line.
        QTest::newRow("volume out of range")
            << QStringLiteral("volume: 6\n") << 1 << QStringLiteral("1 to 5");
    }

    void reportsFaultsWithTheirLines() {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, message);
        SourceVolume volume;
        QList<SourceError> errors;
        QVERIFY(!ParseVolumeSource(QStringLiteral("v.txt"), text, volume, errors));
        bool found = false;
        // Any error that matches both the line and the fragment is enough, so other errors may be
        // reported too; the first error is shown on failure.
        for (const SourceError &error : errors)
            found = found || (error.line == line && error.message.contains(message));
        QVERIFY2(found, qPrintable(errors.isEmpty() ? QString() : errors.first().toString()));
    }

    void parsesPapersKeepingAttributeOrder() {
        // One picture line, one paper line, then the attributes of a single item, one of them
        // continued with '>'.
        const QString text = QStringLiteral("picture: 13 | kite.png | ◆ | #e03131 | kite\n"
                                            "paper: 13 | 测试\n"
                                            "ty: 8\n"
                                            "bt: 判断\n"
                                            "item1: (1) A (     )\n"
                                            "> (2) B (     )\n"
                                            "item2: √|×\n"
                                            "item13: 5\n");
        SourcePapers papers;
        QList<SourceError> errors;
        QVERIFY(ParsePaperSource(QStringLiteral("p.txt"), text, papers, errors));
        QCOMPARE(papers.pictures.size(), 1);
        QCOMPARE(papers.pictures[0].fileName, QStringLiteral("kite.png"));
        QCOMPARE(papers.papers.size(), 1);
        const SourcePaperItem &item = papers.papers[0].items[0];
        // Attributes keep their source order, so the first one is ty.
        QCOMPARE(item.attributes[0].first, QStringLiteral("ty"));
        // The continuation line is appended to item1 after a newline.
        QCOMPARE(item.value(QStringLiteral("item1")),
                 QStringLiteral("(1) A (     )\n(2) B (     )"));
        QCOMPARE(item.value(QStringLiteral("item13")), QStringLiteral("5"));

        SourcePapers bad;
        errors.clear();
        // This three-line text must give exactly three errors, so the parser keeps going after its
        // first fault.
        QVERIFY(!ParsePaperSource(QStringLiteral("p.txt"),
                                  QStringLiteral("paper: 12 | x\nty: 16\nfoo: 1\n"), bad, errors));
        QCOMPARE(errors.size(), 3);
    }

    void parsesFeedbackNotes() {
        SourceFeedback feedback;
        QList<SourceError> errors;
        // A sound line holds file, space-separated notes and text; a mark line holds file, symbol,
        // colour and size.
        QVERIFY(ParseFeedbackSource(
            QStringLiteral("f.txt"),
            QStringLiteral("sound: a.mp3 | C5 F#4 - | Great!\nmark: dui.png | ✔ | #2b8a3e | 48\n"),
            feedback, errors));
        // The notes are split on blanks, and "-" is kept as an entry of its own.
        QCOMPARE(feedback.sounds[0].notes,
                 QStringList({QStringLiteral("C5"), QStringLiteral("F#4"), QStringLiteral("-")}));
        QCOMPARE(feedback.marks[0].size, 48);
        // A note such as H9 makes the text fail; only the return value is checked, and the earlier
        // results and errors are reused.
        QVERIFY(!ParseFeedbackSource(QStringLiteral("f.txt"),
                                     QStringLiteral("sound: b.mp3 | H9 |\n"), feedback, errors));
    }

    // The shipped sources must always parse: a teacher's edit that breaks them fails here.
    void shippedSourcesParse() {
        const QString folder =
            qEnvironmentVariable("VELTARO_SOURCE_DIR") + QStringLiteral("/tools/kit/demo");
        DemoSources sources;
        QStringList errors;
        QVERIFY2(LoadDemoSources(folder, sources, errors), qPrintable(errors.join(u'\n')));
        // Exactly five volumes must load; the first needs at least 9 units and 120 words, and each
        // later volume at least 4 units and 32 words.
        QCOMPARE(sources.volumes.size(), 5);
        int firstVolumeWords = 0;
        for (const SourceUnit &unit : sources.volumes[0].units)
            firstVolumeWords += int(unit.words.size());
        QVERIFY(sources.volumes[0].units.size() >= 9);
        QVERIFY(firstVolumeWords >= 120);
        // Indexes 1 to 4 are the four volumes after the first.
        for (int v = 1; v < 5; ++v) {
            int words = 0;
            for (const SourceUnit &unit : sources.volumes[v].units)
                words += int(unit.words.size());
            QVERIFY(sources.volumes[v].units.size() >= 4);
            QVERIFY(words >= 32);
        }
    }
};

// Runs without a GUI application, since parsing needs no widgets.
QTEST_GUILESS_MAIN(DemoSourceTest)
#include "tst_demosource.moc"
