#include "content/ContentLayout.h"
#include "content/ContentPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class PathsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void resolve_data();
    void resolve();
    void layoutFindsFilesInAnyCase();
    void pictureTakesFirstExistingExtension();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    void touch(const QString &relative);
};

void PathsTest::touch(const QString &relative) {
    const QString path = m_root->path() + u'/' + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void PathsTest::init() {
    m_root = std::make_unique<QTemporaryDir>();
    touch(QStringLiteral("Data/RJ/xml/hanzi1.xml"));
    touch(QStringLiteral("Data/systxt/Set.ini"));
    touch(QStringLiteral("Data/RJ/Lesson/book13/目录.lrc"));
}

void PathsTest::resolve_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("expected"); // relative to the program folder
    QTest::newRow("exact") << QStringLiteral("Data/RJ/xml/hanzi1.xml")
                           << QStringLiteral("Data/RJ/xml/hanzi1.xml");
    QTest::newRow("upper-case DATA, backslashes")
        << QStringLiteral("DATA\\rj\\XML\\Hanzi1.XML") << QStringLiteral("Data/RJ/xml/hanzi1.xml");
    QTest::newRow("mixed separators")
        << QStringLiteral("data/systxt\\set.ini") << QStringLiteral("Data/systxt/Set.ini");
    QTest::newRow("chinese name") << QStringLiteral("data\\rj\\lesson\\BOOK13\\目录.LRC")
                                  << QStringLiteral("Data/RJ/Lesson/book13/目录.lrc");
    QTest::newRow("missing file keeps its spelling")
        << QStringLiteral("data/RJ/sound/Abc.mp3") << QStringLiteral("Data/RJ/sound/Abc.mp3");
    QTest::newRow("below a missing folder")
        << QStringLiteral("Data/nothing/Here.xml") << QStringLiteral("Data/nothing/Here.xml");
}

void PathsTest::resolve() {
    QFETCH(QString, relative);
    QFETCH(QString, expected);
    const ContentPaths paths(m_root->path());
    QCOMPARE(paths.resolve(relative), m_root->path() + u'/' + expected);
}

void PathsTest::layoutFindsFilesInAnyCase() {
    const ContentLayout layout(ContentPaths(m_root->path()), QStringLiteral("rj"));
    QVERIFY(QFileInfo::exists(layout.wordFile(1)));
    QCOMPARE(layout.wordFile(1), m_root->path() + QStringLiteral("/Data/RJ/xml/hanzi1.xml"));
    QCOMPARE(layout.keyPointsFile(2),
             m_root->path() + QStringLiteral("/Data/RJ/xml/book14_dyzs.xml"));
    QCOMPARE(layout.soundFile(QStringLiteral("How are you?")),
             m_root->path() + QStringLiteral("/Data/RJ/sound/SG93IGFyZSB5b3U(z).mp3"));
    QCOMPARE(layout.paperFolder(15), m_root->path() + QStringLiteral("/Data/RJ/ceshi/book15"));
}

void PathsTest::pictureTakesFirstExistingExtension() {
    const ContentLayout layout(ContentPaths(m_root->path()), QStringLiteral("RJ"));
    QCOMPARE(layout.pictureFile(QStringLiteral("apple")), QString());
    touch(QStringLiteral("Data/RJ/picture/apple.jpg"));
    touch(QStringLiteral("Data/RJ/picture/apple.bmp"));
    QVERIFY(layout.pictureFile(QStringLiteral("apple")).endsWith(QStringLiteral("apple.jpg")));
    touch(QStringLiteral("Data/RJ/picture/apple.gif"));
    QVERIFY(layout.pictureFile(QStringLiteral("apple")).endsWith(QStringLiteral("apple.gif")));
}

QTEST_GUILESS_MAIN(PathsTest)
#include "tst_paths.moc"
