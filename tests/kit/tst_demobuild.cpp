/*
 * Builds a small demo edition from text sources and checks what the program and the kit make of
 * the output. initTestCase writes the sources once and builds them twice, into m_first and
 * m_second, with speech turned off. The slots then compare the two builds for identical text files
 * and read m_first through the program's own readers for settings, the unit tree, words, key
 * points and papers. They also check the lrc region files and the regions listing, then let the
 * content checker find faults before and after edits. QtTest runs slots in the order they are
 * declared, and checkerFindsPlantedFaults edits m_first in place, so slots that read m_first must
 * come before it. The last two slots build or write into their own temporary folders.
 */
#include "content/ContentLayout.h"
#include "content/ContentTree.h"
#include "content/FieldCodec.h"
#include "content/KeyPoints.h"
#include "content/Settings.h"
#include "content/WordFile.h"
#include "content/XmlDocument.h"
#include "testpaper/PaperFile.h"
#include "testpaper/PaperLint.h"
#include "tools/kit/ContentChecker.h"
#include "tools/kit/DemoBuilder.h"
#include "tools/kit/DemoXml.h"
#include "tools/kit/LessonCommands.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// A failed QVERIFY here returns only from this helper, and the caller carries on.
void writeText(const QString &path, const QString &text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// A small edition: one unit and two pages per volume, one paper, a little feedback.
void writeSources(const QString &folder) {
    // One top-level tree node named 演示, which the tree check expects to hold all five volumes.
    writeText(folder + QStringLiteral("/edition.txt"),
              QStringLiteral("set: DianDu | 1\nset: JiaoCai | Veltaro 演示版\nset: BanBen | "
                             "RJ\nset: GBegin | 0\ntree: 演示\n"));
    // Each volume gets units 1 and 2 and pages 1-2 and 3-4. Unit 2's lesson starts on page 3-4
    // after a sentence that still belongs to Unit 1, so the page is shared by two lessons. Only
    // unit 1 has words, and only its first word has an example.
    for (int v = 1; v <= 5; ++v) {
        writeText(
            folder + QStringLiteral("/volume%1.txt").arg(v),
            QStringLiteral(
                "volume: %1\ncaption: 第%1册\n"
                "unit: Unit 1  Hello\npoints: 问候\n"
                "word: Good morning! | 早上好！ | /ɡʊd ˈmɔːnɪŋ/ | (交际用语)\npic: ☀ | #f08c00\n"
                "ex: Good morning, Ms. Lin! | 林老师，早上好！\n"
                "word: hi | 你好\n"
                "unit: Unit 2  Review\npoints-rtf: 复习\n"
                "page: 1-2\nlesson: Unit1 | Unit 1  Hello\nsay: Amy | Hello, Dave! | 你好，戴夫！\n"
                "column\nwords: hi | hello\n"
                "page: 3-4\nsay: | Bye! | 再见！\ncolumn\nlesson: Unit2 | Unit 2  Review\n"
                "say-sized: | How are you? | 你好吗？\nnote: Ms. | 女士\ncard: apple | 苹果\n")
                .arg(v));
    }
    // A single paper, for book 13: a ty 13 heading, a ty 3 choice item worth 60 with green.mp3 as
    // a listening sound that is never made, and a ty 1 fill item with two blanks worth 20.
    writeText(
        folder + QStringLiteral("/papers.txt"),
        QStringLiteral("picture: 13 | kite.png | ◆ | #e03131 | kite\n"
                       "paper: 13 | 测试\nty: 13\nbt: 一、选择\n"
                       "ty: 3\nbt: 1. Choose\nitem2: red\nitem3: blue\nitem4: green.mp3\nitem6: "
                       "A\nitem7: 2\nitem11: left\nitem12: kite.png\nitem13: 60\n"
                       "ty: 1\nbt: 2. Fill\nitem1: a (  ) b (  )\nitem2: x|y\nitem13: "
                       "20\ntopicsnd: a x b y\n"));
    // Only tip.mp3 is listed as a feedback sound, so the checker is expected to miss others such
    // as think0.mp3.
    writeText(folder + QStringLiteral("/feedback.txt"),
              QStringLiteral("sound: tip.mp3 | A6 |\nanimation: right0.gif | ★ | #e0a100 | "
                             "真棒！\nmark: dui.png | ✔ | #2b8a3e | 48\n"));
}

// Collects only the xml, lrc and ini files, keyed by their path below root, so two builds in
// different folders can be compared key by key. Pictures and sounds are left out.
QMap<QString, QByteArray> textFiles(const QString &root) {
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QStringLiteral(".xml")) || path.endsWith(QStringLiteral(".lrc")) ||
            path.endsWith(QStringLiteral(".ini"))) {
            QFile file(path);
            // The open result is not checked; a file that fails to open adds empty bytes.
            file.open(QIODevice::ReadOnly);
            files.insert(path.mid(root.size()), file.readAll());
        }
    }
    return files;
}

// Matches the end of the problem's path and any part of its message.
bool hasProblem(const QList<ContentProblem> &problems, const QString &file,
                const QString &message) {
    for (const ContentProblem &problem : problems) {
        if (problem.file.endsWith(file) && problem.message.contains(message))
            return true;
    }
    return false;
}

} // namespace

// Changes a file's bytes in place, as an author's editor would.
static void editFile(const QString &path, const std::function<void(QByteArray &)> &edit) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    edit(bytes);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class DemoBuildTest : public QObject {
    Q_OBJECT

private:
    // The source texts, written once by initTestCase.
    QTemporaryDir m_sources;
    // The first build, which checkerFindsPlantedFaults later edits in place.
    QTemporaryDir m_first;
    // A second build from the same sources, used only for the repeat comparison.
    QTemporaryDir m_second;

    // Sources are loaded again for each build, so the two builds share nothing but the text files.
    void build(const QString &out) {
        DemoSources sources;
        QStringList errors;
        QVERIFY2(LoadDemoSources(m_sources.path(), sources, errors),
                 qPrintable(errors.join(u'\n')));
        DemoBuildOptions options;
        // Without speech no espeak-ng is needed, and every spoken sound is left missing, which the
        // checker test relies on.
        options.speech = false;
        QVERIFY2(BuildDemo(sources, out, options, errors), qPrintable(errors.join(u'\n')));
    }

private Q_SLOTS:
    void initTestCase() {
        writeSources(m_sources.path());
        build(m_first.path());
        build(m_second.path());
    }

    void sameXmlOnEveryRun() {
        const QMap<QString, QByteArray> first = textFiles(m_first.path());
        const QMap<QString, QByteArray> second = textFiles(m_second.path());
        // The lower bound keeps two empty or nearly empty builds from passing as equal.
        QVERIFY(first.size() > 20);
        QCOMPARE(first.keys(), second.keys());
        // The files must match byte for byte; on failure the message names the file.
        for (auto it = first.cbegin(); it != first.cend(); ++it)
            QVERIFY2(it.value() == second.value(it.key()), qPrintable(it.key()));
    }

    void programReadsWhatTheKitWrote() {
        const ContentPaths paths(m_first.path());
        const SettingsLoad load = LoadSettings(paths);
        QVERIFY(load.ok);
        QCOMPARE(load.settings.publisher, QStringLiteral("Veltaro 演示版"));
        // Three pages per volume: the contents page, then 1-2 and 3-4.
        QCOMPARE(load.settings.pageCounts, QList<int>({3, 3, 3, 3, 3}));
        QCOMPARE(
            load.settings.pageLabels(1),
            QStringList({QStringLiteral("目录"), QStringLiteral("1-2"), QStringLiteral("3-4")}));
        const ContentLayout layout(paths, QStringLiteral("RJ"));

        const ContentTree tree = ReadContentTree(layout.unitTreeFile());
        QVERIFY(tree.complete());
        QCOMPARE(tree.topLevel.size(), 1);
        // children[2].children[1] is the second unit of the third volume.
        QCOMPARE(tree.topLevel[0].children.size(), 5);
        QCOMPARE(tree.topLevel[0].children[2].children[1].caption,
                 QStringLiteral("Unit 2  Review"));

        UnitWords words;
        QVERIFY(ReadUnitWords(layout.wordFile(3), UnitKey(3, 1), words));
        QCOMPARE(words.english,
                 QStringList({QStringLiteral("Good morning!"), QStringLiteral("hi")}));
        QCOMPARE(words.phonetic[0], QStringLiteral("/ɡʊd ˈmɔːnɪŋ/"));
        // Unit 2 has no word lines, so reading it succeeds with an empty list.
        QVERIFY(ReadUnitWords(layout.wordFile(3), UnitKey(3, 2), words));
        QVERIFY(words.isEmpty());
        Examples examples;
        QVERIFY(ReadExamples(layout.wordFile(1), QStringLiteral("0"), examples));
        QCOMPARE(examples.sentences[0], QStringLiteral("Good morning, Ms. Lin!"));
        // The sound name is the sentence itself, quoted because it holds a comma and blanks.
        QCOMPARE(examples.soundNames[0], QStringLiteral("Good morning, Ms. Lin!"));
        QCOMPARE(examples.secondItems[0], QStringLiteral("Good morning!"));
        // The second word, hi, has no ex line, so its example sentence is empty.
        QCOMPARE(examples.sentences[1], QString());

        QCOMPARE(ReadKeyPoints(layout.keyPointsFile(1), 1).text, QStringLiteral("问候"));
        // A points-rtf line is stored as RTF, while a points line is stored as plain text.
        QVERIFY(
            ReadKeyPoints(layout.keyPointsFile(1), 2).text.startsWith(QStringLiteral("{\\rtf")));

        XmlDocument paper;
        QVERIFY(paper.load(layout.paperFolder(13) + QStringLiteral("/测试.xml")));
        // childAt(0) is the ty 13 heading, so index 1 is the choice item. ty and item12 are stored
        // encoded, but item13 is read as plain text.
        const pugi::xml_node item = paper.childAt(1);
        QCOMPARE(DecodeField(attributeText(item, "ty")), QStringLiteral("3"));
        QCOMPARE(attributeText(item, "item13"), QStringLiteral("60"));
        QCOMPARE(DecodeField(attributeText(item, "item12")), QStringLiteral("kite.png"));
    }

    void regionFilesSplitTheSharedPage() {
        // Each non-empty line of an lrc file holds one base64-encoded UTF-8 record.
        const QString folder = m_first.path() + QStringLiteral("/Data/RJ/Lesson/book13/Lesson/");
        auto records = [&](const QString &name) {
            QFile file(folder + name);
            file.open(QIODevice::ReadOnly);
            QStringList decoded;
            for (const QByteArray &line : file.readAll().split('\n')) {
                if (!line.trimmed().isEmpty())
                    decoded.append(QString::fromUtf8(QByteArray::fromBase64(line.trimmed())));
            }
            return decoded;
        };
        const QStringList contents = records(QStringLiteral("目录.lrc"));
        QCOMPARE(contents.size(), 2);
        // The contents record for page 3-4 names Unit2, the lesson that begins there.
        QVERIFY(contents[1].contains(QStringLiteral("<3-4>Unit2＠")));
        const QStringList unit1 = records(QStringLiteral("Unit1.lrc"));
        // Hello (sentence), hi and hello (words), Bye (sentence on the shared page).
        QCOMPARE(unit1.size(), 4);
        QVERIFY(unit1[0].contains(QStringLiteral(",2｝[0:00.40,")));
        QVERIFY(unit1[3].startsWith(QStringLiteral("｛3-4,")));
        const QStringList unit2 = records(QStringLiteral("Unit2.lrc"));
        // How are you, the note and the card.
        QCOMPARE(unit2.size(), 3);
        QVERIFY(unit2[0].contains(QStringLiteral(",3｝[0:00.40,")));
        // The card record ends with its word and its translation, with no time span.
        QVERIFY(unit2[2].endsWith(QStringLiteral(",3｝apple＠苹果")));
    }

    // What `veltaro-kit regions` prints for the shared page: the previous lesson's sentence first.
    void regionsOfTheSharedPage() {
        QStringList lines;
        QString error;
        QVERIFY2(PageRegionLines(m_first.path(), QStringLiteral("book13"), QStringLiteral("3-4"),
                                 &lines, &error),
                 qPrintable(error));
        // A lesson header line, then the four regions of page 3-4.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("lesson\tUnit2\tUnit1"));
        const auto fields = [&](int i) {
            return lines[i].split(u'\t');
        };
        QCOMPARE(fields(1).value(1), QStringLiteral("2"));
        QCOMPARE(fields(1).value(8), QStringLiteral("再见！"));
        // Fields 6 and 7 are the start and end of the span, compared as numbers; field 8 is the
        // Chinese text.
        QVERIFY(fields(1).value(6).toDouble() < fields(1).value(7).toDouble());
        QCOMPARE(fields(2).value(1), QStringLiteral("3"));
        QCOMPARE(fields(2).value(8), QStringLiteral("你好吗？"));
        QCOMPARE(fields(3).value(1), QStringLiteral("4"));
        QCOMPARE(fields(3).value(8), QStringLiteral("女士"));
        // The note has no start time.
        QVERIFY(fields(3).value(6).isEmpty());
        // The card plays its word: no span.
        QCOMPARE(fields(4).value(1), QStringLiteral("3"));
        QCOMPARE(fields(4).value(8), QStringLiteral("苹果"));
        QVERIFY(fields(4).value(6).isEmpty());
        QVERIFY(fields(4).value(7).isEmpty());
    }

    void checkerFindsPlantedFaults() {
        // Without speech every sound is missing, and the checker says so per file.
        QList<ContentProblem> before = CheckContent(m_first.path());
        QVERIFY(hasProblem(before, QStringLiteral("hanzi1.xml"), QStringLiteral("word sound")));
        QVERIFY(
            hasProblem(before, QStringLiteral("hanzi1.xml"), QStringLiteral("example 1 sound")));
        QVERIFY(hasProblem(before, QStringLiteral("sndsoft"), QStringLiteral("think0.mp3")));
        QVERIFY(hasProblem(before, QStringLiteral("测试.xml"), QStringLiteral("listening")));
        QVERIFY(
            hasProblem(before, QStringLiteral("ceshi/book14"), QStringLiteral("no test papers")));
        QVERIFY(!hasProblem(before, QStringLiteral("测试.xml"), QStringLiteral("add up")));
        QVERIFY(
            !hasProblem(before, QStringLiteral("book13_dyzs.xml"), QStringLiteral("key points")));

        const QString data = m_first.path() + QStringLiteral("/Data/");
        // A paper that loses 10 points less than it should.
        {
            XmlDocument paper;
            QVERIFY(paper.load(data + QStringLiteral("RJ/ceshi/book13/测试.xml")));
            QVERIFY(paper.setAttribute(paper.childAt(2), "item13", QStringLiteral("15")));
            QVERIFY(paper.save(data + QStringLiteral("RJ/ceshi/book13/测试.xml")));
        }
        // Key points lost for unit 2, a page picture gone, a one-frame animation.
        editFile(data + QStringLiteral("RJ/xml/book14_dyzs.xml"), [](QByteArray &xml) {
            const qsizetype start = xml.indexOf("<lesson2 ");
            // The +2 also takes out the closing "/>" of that element.
            xml.remove(start, xml.indexOf("/>", start) + 2 - start);
        });
        QVERIFY(QFile::remove(data + QStringLiteral("RJ/Lesson/book15/picture/3-4.png")));
        QImage single(10, 10, QImage::Format_RGB32);
        single.fill(Qt::red);
        QFile::remove(data + QStringLiteral("res/pic_pd/right0.gif"));
        // PNG bytes under a .gif name give a one-frame image where an animation is expected.
        QVERIFY(single.save(data + QStringLiteral("res/pic_pd/right0.gif"), "PNG"));
        // A word that belongs to no unit, with a review schedule that cannot be read.
        editFile(data + QStringLiteral("RJ/xml/hanzi5.xml"), [](QByteArray &xml) {
            // The element goes in before the last closing tag, so it sits inside the root. It has
            // no Chinese attribute and a Review value the checker cannot read.
            xml.insert(xml.lastIndexOf("</"), "<lesson509 English=\"eA==\" Review=\"soon\"/>");
        });

        const QList<ContentProblem> after = CheckContent(m_first.path());
        QVERIFY(hasProblem(after, QStringLiteral("测试.xml"), QStringLiteral("add up to 90")));
        QVERIFY(hasProblem(after, QStringLiteral("book14_dyzs.xml"),
                           QStringLiteral("no key points for unit 2")));
        QVERIFY(hasProblem(after, QStringLiteral("book15"), QStringLiteral("page 3-4")));
        QVERIFY(hasProblem(after, QStringLiteral("right0.gif"), QStringLiteral("several frames")));
        QVERIFY(
            hasProblem(after, QStringLiteral("hanzi5.xml"), QStringLiteral("belongs to no unit")));
        QVERIFY(
            hasProblem(after, QStringLiteral("hanzi5.xml"), QStringLiteral("Chinese is empty")));
        QVERIFY(hasProblem(after, QStringLiteral("hanzi5.xml"),
                           QStringLiteral("Review \"soon\" is not a review schedule")));
        // The review-schedule complaint comes only from the edit, not from the built files.
        QVERIFY(!hasProblem(before, QStringLiteral("hanzi"), QStringLiteral("review schedule")));
    }

    void differentPicturesForOneFileAreAFault() {
        // Fresh folders keep m_sources and m_first untouched.
        QTemporaryDir sourceDir;
        QTemporaryDir out;
        writeSources(sourceDir.path());
        DemoSources sources;
        QStringList errors;
        QVERIFY(LoadDemoSources(sourceDir.path(), sources, errors));
        // The same word with the same picture in every volume is drawn once; another symbol
        // for it is a fault of the sources.
        sources.volumes[4].units[0].words[0].picture.symbol = QStringLiteral("★");
        DemoBuildOptions options;
        options.speech = false;
        QVERIFY(!BuildDemo(sources, out.path(), options, errors));
        // The build fails with exactly one error and names the source file at fault.
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].startsWith(QStringLiteral("volume5.txt:")));
        QVERIFY(errors[0].contains(QStringLiteral("two different pictures")));
    }

    void pointTotalCountsJudgedUnits() {
        QTemporaryDir dir;
        // The paper is built in memory, so no source text is parsed.
        SourcePaper paper{13, QStringLiteral("p"), {}};
        auto item = [](QList<QPair<QString, QString>> attributes) {
            return SourcePaperItem{attributes};
        };
        paper.items << item({{QStringLiteral("ty"), QStringLiteral("2")},
                             {QStringLiteral("item1"), QStringLiteral("a ﹏_ b ﹏_")},
                             {QStringLiteral("item2"), QStringLiteral("x|y")},
                             {QStringLiteral("item13"), QStringLiteral("10")}})
                    << item({{QStringLiteral("ty"), QStringLiteral("7")},
                             {QStringLiteral("item8"), QStringLiteral("14")},
                             {QStringLiteral("item13"), QStringLiteral("20")}})
                    << item({{QStringLiteral("ty"), QStringLiteral("8")},
                             {QStringLiteral("item1"),
                              QStringLiteral("a (     ) b (     ) c (     )")},
                             {QStringLiteral("item2"), QStringLiteral("√|×|√")},
                             {QStringLiteral("item13"), QStringLiteral("5")}})
                    << item({{QStringLiteral("ty"), QStringLiteral("6")},
                             {QStringLiteral("item9"), QStringLiteral("1423")},
                             {QStringLiteral("item13"), QStringLiteral("5")}})
                    << item({{QStringLiteral("ty"), QStringLiteral("11")},
                             {QStringLiteral("item1"), QStringLiteral("(  )")},
                             {QStringLiteral("item2"), QStringLiteral("a|b")}});
        const QString path = dir.filePath(QStringLiteral("p.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The paper is written with PaperBytes and read back with ReadPaper, so the total is
        // computed from a real file.
        file.write(PaperBytes(paper));
        file.close();
        const PaperRead read = ReadPaper(path);
        QVERIFY(read.ok);
        // The four marked items give 20, 40, 15 and 5. For the fill items this is item13 times the
        // number of blanks: 2 × 10 and 3 × 5. The last item has no item13 and adds nothing.
        QCOMPARE(PaperPointsAtStake(read), 20 + 40 + 15 + 5);
        // The type 11 item has one blank for two answers: it is not built, so it costs nothing.
        QVERIFY(!read.items.last().blanksMatchAnswers());
    }
};

QTEST_MAIN(DemoBuildTest)
#include "tst_demobuild.moc"
