// Runs the real veltaro-kit's paper commands on a small paper in its content folder.
#include "content/FieldCodec.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class KitPaperCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void commands_data();
    void commands();

private:
    void writePaper(const QString &name, const QByteArray &items);
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

QByteArray field(const char *text) {
    return EncodeField(QString::fromUtf8(text)).toUtf8();
}

} // namespace

void KitPaperCommandsTest::writePaper(const QString &name, const QByteArray &items) {
    QFile file(m_dir->filePath(QStringLiteral("Data/RJ/ceshi/book13/") + name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><paper>" + items + "</paper>");
}

void KitPaperCommandsTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("Data/RJ/ceshi/book13"))));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("Data/RJ/TestPicture/book13"))));
    QFile picture(m_dir->filePath(QStringLiteral("Data/RJ/TestPicture/book13/girl.png")));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.close();
    writePaper(QStringLiteral("good.xml"),
               "<i ty=\"" + field("13") + "\" bt=\"" + field("一、选择") + "\"/>" + "<i ty=\"" +
                   field("1") + "\" item1=\"" + field("I (  ) Ann, she (  ) Bo.") + "\" item2=\"" +
                   field("am|is") + "\" item13=\"2\" item11=\"" + field("left") + "\" item12=\"" +
                   field("ɡirl.png") + "\"/>" + "<i ty=\"" + field("4") + "\" item2=\"" +
                   field("a") + "\" item3=\"" + field("b") + "\" item4=\"" + field("c") +
                   "\" item8=\"" + field("13") + "\" item13=\"96\"/>");
    writePaper(QStringLiteral("bad.xml"),
               "<i ty=\"" + field("1") + "\" item1=\"" + field("(  )") + "\" item2=\"" +
                   field("a|") + "\" item13=\"x\"/>" + "<i ty=\"" + field("42") + "\"/>" +
                   "<i ty=\"" + field("10") + "\" item11=\"" + field("left") + "\" item12=\"" +
                   field("../../../../secret.png") + "\"/>");
    QFile broken(m_dir->filePath(QStringLiteral("Data/RJ/ceshi/book13/broken.xml")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("<paper><i ty=");
}

void KitPaperCommandsTest::commands_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines"); // lines of standard output, or parts of the error
    const QString folder = QStringLiteral("Data/RJ/ceshi/book13/");
    QTest::newRow("answer key") << QStringList{QStringLiteral("paper-key"),
                                               folder + QStringLiteral("good.xml")}
                                << 0
                                << QStringList{QStringLiteral("一、选择"),
                                               QStringLiteral("第1题：am，is"),
                                               QStringLiteral("第2题：AC")};
    QTest::newRow("clean paper") << QStringList{QStringLiteral("lint-paper"),
                                                folder + QStringLiteral("good.xml")}
                                 << 0 << QStringList{QStringLiteral("no problems in 3 items")};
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
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), exitCode);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    if (exitCode == 0 || arguments.first() == u"lint-paper" && !err.contains(u"cannot")) {
        QCOMPARE(out.split(u'\n', Qt::SkipEmptyParts), lines);
    } else {
        for (const QString &part : lines)
            QVERIFY2(err.contains(part), qPrintable(err));
    }
}

QTEST_MAIN(KitPaperCommandsTest)
#include "tst_kitpapercommands.moc"
