// `veltaro-kit regions`: the lessons and regions of a page as the viewer lays them out, and clear
// messages for files it cannot read.
#include "LessonBookFixture.h"
#include "SampleContent.h"
#include "tools/kit/LessonCommands.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Each test row gets a fresh temporary folder holding the sample content and lesson book, because
// missingFiles deletes files from it.
class KitRegionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void pages_data();
    void pages();
    void missingFiles_data();
    void missingFiles();
    void undecodableLineIsSkipped();

private:
    std::unique_ptr<QTemporaryDir> m_root;
};

// QtTest calls this before every test function and every data row.
void KitRegionsTest::init() {
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(WriteSampleContent(m_root->path()));
    QVERIFY(LessonFixture::WriteLessonBook(m_root->path()));
}

void KitRegionsTest::pages_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("lines");
    // Output is a lesson line with two lesson names, then one tab-separated line per region
    // numbered from 1; an empty field prints as nothing between tabs.
    QTest::newRow("contents") << u"目录"_s
                              << QStringList{u"lesson\t目录\t"_s,
                                             u"1\t0\t100\t100\t300\t40\t\t\tStarter"_s,
                                             u"2\t0\t100\t200\t300\t40\t\t\tUnit1"_s,
                                             u"3\t0\t100\t300\t300\t40\t\t\tUnit2"_s};
    // Page 1-2 takes nothing of page 12; the previous lesson gave no region, so it is emptied.
    QTest::newRow("a lesson's first page")
        << u"1-2"_s
        << QStringList{u"lesson\tUnit1\t"_s,
                       u"1\t2\t100\t100\t400\t50\t1\t2\t早上好，同学们。"_s,
                       u"2\t1\t100\t200\t120\t40\t\t\t apple "_s,
                       u"3\t4\t100\t300\t300\t50\t\t\t第一行\\n第二行"_s,
                       u"4\t3\t700\t30\t300\t50\t\t\t香蕉"_s,
                       u"5\t3\t100\t400\t300\t50\t1\t2\t"_s};
    // Regions from both named lessons appear on the shared page; the last one has kind X and empty
    // text.
    QTest::newRow("a shared page")
        << u"3-4"_s
        << QStringList{u"lesson\tUnit2\tUnit1"_s,
                       u"1\t2\t100\t500\t400\t50\t2\t3\t再见。"_s,
                       u"2\t2\t900\t500\t400\t50\t0.5\t1\t你好。"_s,
                       u"3\t2\t100\t700\t400\t50\t1\t2\t这是我的家人。"_s,
                       u"4\t0\t900\t100\t300\t40\t\t\tUnit1"_s,
                       u"5\tX\t900\t300\t300\t40\t\t\t"_s};
    // Only the lesson line is printed when the page yields no regions.
    QTest::newRow("past the last lesson's first page")
        << u"7-8"_s << QStringList{u"lesson\tUnit2\t"_s};
}

void KitRegionsTest::pages() {
    QFETCH(QString, page);
    QFETCH(QStringList, lines);
    QStringList printed;
    QString error;
    // On failure the error text explains why and is shown as the message.
    QVERIFY2(PageRegionLines(m_root->path(), u"book13"_s, page, &printed, &error),
             qPrintable(error));
    QCOMPARE(printed, lines);
}

void KitRegionsTest::missingFiles_data() {
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("bookFolder");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("named");
    QTest::newRow("current lesson") << u"Unit2.lrc"_s << u"book13"_s << u"3-4"_s << u"Unit2.lrc"_s;
    QTest::newRow("previous lesson") << u"Unit1.lrc"_s << u"book13"_s << u"3-4"_s << u"Unit1.lrc"_s;
    QTest::newRow("contents") << u"目录.lrc"_s << u"book13"_s << u"1-2"_s << u"目录.lrc"_s;
    // No file is removed for this row; the unknown book folder must be named in the error.
    QTest::newRow("no such book") << QString() << u"book19"_s << u"1-2"_s << u"book19"_s;
    // A book folder that climbs out of the content root is refused.
    QTest::newRow("a book folder leading outside")
        << QString() << u"../../.."_s << u"1-2"_s << u"leads outside"_s;
}

void KitRegionsTest::missingFiles() {
    QFETCH(QString, remove);
    QFETCH(QString, bookFolder);
    QFETCH(QString, page);
    QFETCH(QString, named);
    // Rows with an empty name delete nothing.
    if (!remove.isEmpty())
        QVERIFY(QFile::remove(m_root->filePath(u"Data/RJ/Lesson/book13/Lesson/"_s + remove)));
    QStringList printed;
    QString error;
    // The call must fail, and its error must name the file or folder at fault.
    QVERIFY(!PageRegionLines(m_root->path(), bookFolder, page, &printed, &error));
    QVERIFY2(error.contains(named), qPrintable(error));
}

void KitRegionsTest::undecodableLineIsSkipped() {
    // Appends a line that is not base64 to a lesson file the fixture wrote.
    QFile file(m_root->filePath(u"Data/RJ/Lesson/book13/Lesson/Starter.lrc"_s));
    QVERIFY(file.open(QIODevice::Append));
    file.write("%%% not base64 %%%\r\n");
    file.close();
    QStringList printed;
    QString error;
    QVERIFY2(PageRegionLines(m_root->path(), u"book13"_s, u"S1"_s, &printed, &error),
             qPrintable(error));
    // The bad line is skipped rather than failing the page, leaving the lesson line and one
    // region.
    QCOMPARE(printed.size(), 2);
    QCOMPARE(printed[1], u"1\t2\t200\t200\t400\t50\t0.5\t1.5\t你好！"_s);
}

QTEST_GUILESS_MAIN(KitRegionsTest)
#include "tst_kitregions.moc"
