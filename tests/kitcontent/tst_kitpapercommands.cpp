// Runs the real veltaro-kit's paper commands on a small paper in its content folder.
#include "content/FieldCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class KitPaperCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void commands_data();
    void commands();
    void portableCopyPrintsTheCharacters();

private:
    void writePaper(const QString &name, const QByteArray &items);
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// Encodes text the way the kit reads paper attributes and returns UTF-8 bytes to splice into the
// XML.
QByteArray field(const char *text) {
    return EncodeField(QString::fromUtf8(text)).toUtf8();
}

} // namespace

// Papers live under Data/RJ/ceshi/book13 in the fixture folder, wrapped in a paper element after
// an XML declaration.
void KitPaperCommandsTest::writePaper(const QString &name, const QByteArray &items) {
    QFile file(m_dir->filePath(QStringLiteral("Data/RJ/ceshi/book13/") + name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><paper>" + items + "</paper>");
}

void KitPaperCommandsTest::init() {
    // Runs before each test, so every test starts from a fresh folder holding these papers.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("Data/RJ/ceshi/book13"))));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("Data/RJ/TestPicture/book13"))));
    // An empty file stands in the TestPicture folder for the picture items.
    QFile picture(m_dir->filePath(QStringLiteral("Data/RJ/TestPicture/book13/girl.png")));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.close();
    // good.xml holds a type 13 heading, a type 1 item with two blanks answered "am|is", and a type
    // 4 item whose key prints as AC.
    writePaper(QStringLiteral("good.xml"),
               "<i ty=\"" + field("13") + "\" bt=\"" + field("一、选择") + "\"/>" + "<i ty=\"" +
                   field("1") + "\" item1=\"" + field("I (  ) Ann, she (  ) Bo.") + "\" item2=\"" +
                   field("am|is") + "\" item13=\"2\" item11=\"" + field("left") + "\" item12=\"" +
                   field("ɡirl.png") + "\"/>" + "<i ty=\"" + field("4") + "\" item2=\"" +
                   field("a") + "\" item3=\"" + field("b") + "\" item4=\"" + field("c") +
                   "\" item8=\"" + field("13") + "\" item13=\"96\"/>");
    // bad.xml has faults the lint row expects: one blank with two answers and a non-numeric
    // item13, an unknown type 42, and a picture path climbing out of the content folder.
    writePaper(QStringLiteral("bad.xml"),
               "<i ty=\"" + field("1") + "\" item1=\"" + field("(  )") + "\" item2=\"" +
                   field("a|") + "\" item13=\"x\"/>" + "<i ty=\"" + field("42") + "\"/>" +
                   "<i ty=\"" + field("10") + "\" item11=\"" + field("left") + "\" item12=\"" +
                   field("../../../../secret.png") + "\"/>");
    QFile broken(m_dir->filePath(QStringLiteral("Data/RJ/ceshi/book13/broken.xml")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("<paper><i ty=");
    broken.close();
    // Past the size a paper file may have, though its one item is small: refused unread.
    QFile huge(m_dir->filePath(QStringLiteral("Data/RJ/ceshi/book13/huge.xml")));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    huge.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><paper><!--");
    // 11 × 1024 × 1024 = 11534336 bytes, above the 10485760-byte limit the error names, though the
    // single item is small.
    huge.write(QByteArray(11 * 1024 * 1024, 'x'));
    huge.write("--><i ty=\"" + field("13") + "\" bt=\"" + field("一、选择") + "\"/></paper>");
}

void KitPaperCommandsTest::commands_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines"); // lines of standard output, or parts of the error
    const QString folder = QStringLiteral("Data/RJ/ceshi/book13/");
    // The answer key prints the heading, then numbers the questions starting from the first real
    // item.
    QTest::newRow("answer key") << QStringList{QStringLiteral("paper-key"),
                                               folder + QStringLiteral("good.xml")}
                                << 0
                                << QStringList{QStringLiteral("一、选择"),
                                               QStringLiteral("第1题：am，is"),
                                               QStringLiteral("第2题：AC")};
    QTest::newRow("clean paper") << QStringList{QStringLiteral("lint-paper"),
                                                folder + QStringLiteral("good.xml")}
                                 << 0 << QStringList{QStringLiteral("no problems in 3 items")};
    // Every problem is printed, not only the first, ending with the paper-wide point total of 0.
    QTest::newRow("every problem listed")
        << QStringList{QStringLiteral("lint-paper"), folder + QStringLiteral("bad.xml")} << 1
        << QStringList{QStringLiteral("item 1: 1 blanks but 2 answers"),
                       QStringLiteral("item 1: item13 \"x\" is not a whole number of points"),
                       QStringLiteral("item 2: type \"42\" is not one of 1 to 15; the item is "
                                      "skipped"),
                       QStringLiteral("item 3: item picture \"../../../../secret.png\" leads "
                                      "outside the content folder"),
                       QStringLiteral("paper: the point values add up to 0, not 100")};
    QTest::newRow("unreadable paper")
        << QStringList{QStringLiteral("paper-key"), folder + QStringLiteral("broken.xml")} << 1
        << QStringList{QStringLiteral("cannot read the paper")};
    QTest::newRow("compact print")
        << QStringList{QStringLiteral("print-paper"), folder + QStringLiteral("good.xml"),
                       QStringLiteral("compact.pdf"), QStringLiteral("--compact")}
        << 0
        << QStringList{QStringLiteral(
               "printed 3 items in two columns at 11 points on 1 pages to compact.pdf")};
    QTest::newRow("answer key print")
        << QStringList{QStringLiteral("print-paper"), folder + QStringLiteral("good.xml"),
                       QStringLiteral("key.pdf"), QStringLiteral("--key")}
        << 0
        << QStringList{
               QStringLiteral("printed 3 items' answers at 13 points on 1 pages to key.pdf")};
    // --key and --compact cannot be combined.
    QTest::newRow("compact and key at once")
        << QStringList{QStringLiteral("print-paper"), folder + QStringLiteral("good.xml"),
                       QStringLiteral("both.pdf"), QStringLiteral("--key"),
                       QStringLiteral("--compact")}
        << 1 << QStringList{QStringLiteral("two prints")};
    // Both commands must refuse the oversized file by its size.
    for (const char *command : {"lint-paper", "paper-key"})
        QTest::addRow("oversized paper refused by its size: %s", command)
            << QStringList{QString::fromLatin1(command), folder + QStringLiteral("huge.xml")} << 1
            << QStringList{QStringLiteral("cannot read the paper"),
                           QStringLiteral("more than the 10485760 a paper file may have")};
    QTest::newRow("missing paper")
        << QStringList{QStringLiteral("lint-paper"), folder + QStringLiteral("none.xml")} << 1
        << QStringList{QStringLiteral("cannot read the paper")};
}

void KitPaperCommandsTest::commands() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    QProcess process;
    process.setWorkingDirectory(m_dir->path());
    process.start(QStringLiteral(VELTARO_KIT), arguments);
    // A timeout fails the test here instead of leaving a stale exit code.
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), exitCode);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // lint-paper prints its findings on standard output even when it exits 1, unless the paper
    // could not be read; && binds before ||.
    if (exitCode == 0 || arguments.first() == u"lint-paper" && !err.contains(u"cannot")) {
        QCOMPARE(out.split(u'\n', Qt::SkipEmptyParts), lines);
    } else {
        // Each listed part must appear somewhere in standard error.
        for (const QString &part : lines)
            QVERIFY2(err.contains(part), qPrintable(err));
        // A paper that cannot be read is named once.
        if (err.contains(u"cannot read the paper"))
            QVERIFY2(err.count(arguments.at(1)) == 1, qPrintable(err));
    }
}

// A copy of the kit alone in a folder, as the README's portable copy is made, prints PDFs whose
// text copies as the characters printed: the print font is inside the program.
void KitPaperCommandsTest::portableCopyPrintsTheCharacters() {
    // The check extracts the PDF's text, so it needs pdftotext.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString copyDir = m_dir->filePath(QStringLiteral("portable"));
    QVERIFY(QDir().mkpath(copyDir));
    const QString kit = copyDir + QStringLiteral("/veltaro-kit");
    QVERIFY(QFile::copy(QStringLiteral(VELTARO_KIT), kit));
    // No fonts folder sits beside the copy, so the print font has to come from the executable
    // itself.
    QVERIFY(!QFileInfo::exists(copyDir + QStringLiteral("/fonts")));
    writePaper(QStringLiteral("chars.xml"), "<i ty=\"" + field("10") + "\" bt=\"" + field("页面") +
                                                "\" item1=\"" + field("一 用 页 面 子 音 office") +
                                                "\"/>");
    QProcess process;
    process.setWorkingDirectory(m_dir->path());
    process.start(kit, {QStringLiteral("print-paper"),
                        QStringLiteral("Data/RJ/ceshi/book13/chars.xml"), QStringLiteral("c.pdf")});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    // Any message about the print font means it was not found.
    QVERIFY2(!process.readAllStandardError().contains("print font"), "the print font is missing");
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {m_dir->filePath(QStringLiteral("c.pdf")), QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains(QStringLiteral("一 用 页 面 子 音 office")), qPrintable(printed));
    // These are look-alike radical characters; finding any of them means the printed glyphs map
    // back to the wrong characters.
    for (const QChar radical : QStringLiteral("⼀⽤⻚⾯⼦⾳"))
        QVERIFY2(!printed.contains(radical), qPrintable(printed));
}

QTEST_MAIN(KitPaperCommandsTest)
#include "tst_kitpapercommands.moc"
