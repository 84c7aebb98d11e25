/*
 * Tests ContentPaths, which maps relative content names onto an existing folder tree, and
 * ContentLayout, which builds the word, key-point, sound, picture and paper paths of an edition on
 * top of it. init() gives each test function a fresh temporary root holding three empty files with
 * fixed spelling, and touch() adds more. The tests check that names match on disk regardless of
 * case, with either separator. Parts that match nothing keep their spelling. Names that lead out
 * of the root or out of Data give an empty path, and cached folder listings give the same results
 * as reading the disk.
 */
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
    void namesLeadingOutsideAreRefused_data();
    void namesLeadingOutsideAreRefused();
    void layoutNeverLeavesData_data();
    void layoutNeverLeavesData();
    void cachedListingsMatchAsWithout();

private:
    std::unique_ptr<QTemporaryDir> m_root;
    void touch(const QString &relative);
};

// Creates an empty file along with any missing parent folders; if the open fails, QVERIFY marks
// the running test as failed.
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
    // Every existing part matches regardless of case, and backslashes count as separators, so each
    // part takes the spelling found on disk.
    QTest::newRow("upper-case DATA, backslashes")
        << QStringLiteral("DATA\\rj\\XML\\Hanzi1.XML") << QStringLiteral("Data/RJ/xml/hanzi1.xml");
    QTest::newRow("mixed separators")
        << QStringLiteral("data/systxt\\set.ini") << QStringLiteral("Data/systxt/Set.ini");
    QTest::newRow("chinese name") << QStringLiteral("data\\rj\\lesson\\BOOK13\\目录.LRC")
                                  << QStringLiteral("Data/RJ/Lesson/book13/目录.lrc");
    // "data" still matches Data, but sound and Abc.mp3 match nothing on disk and stay as written.
    QTest::newRow("missing file keeps its spelling")
        << QStringLiteral("data/RJ/sound/Abc.mp3") << QStringLiteral("Data/RJ/sound/Abc.mp3");
    QTest::newRow("below a missing folder")
        << QStringLiteral("Data/nothing/Here.xml") << QStringLiteral("Data/nothing/Here.xml");
    // "." and ".." are folded away before matching, as long as the path never climbs above the
    // root.
    QTest::newRow("dot-dot that stays inside")
        << QStringLiteral("Data/RJ/picture/../xml/./hanzi1.xml")
        << QStringLiteral("Data/RJ/xml/hanzi1.xml");
}

void PathsTest::resolve() {
    QFETCH(QString, relative);
    QFETCH(QString, expected);
    const ContentPaths paths(m_root->path());
    QCOMPARE(paths.resolve(relative), m_root->path() + u'/' + expected);
}

void PathsTest::layoutFindsFilesInAnyCase() {
    const ContentLayout layout(ContentPaths(m_root->path()), QStringLiteral("rj"));
    // The edition "rj" finds the RJ folder. keyPointsFile(2) gives book14_dyzs.xml under xml even
    // though no such file exists. soundFile appends .mp3 to the FileNameForm of the text, and
    // paperFolder(15) is ceshi/book15.
    QVERIFY(QFileInfo::exists(layout.wordFile(1)));
    QCOMPARE(layout.wordFile(1), m_root->path() + QStringLiteral("/Data/RJ/xml/hanzi1.xml"));
    QCOMPARE(layout.keyPointsFile(2),
             m_root->path() + QStringLiteral("/Data/RJ/xml/book14_dyzs.xml"));
    QCOMPARE(layout.soundFile(QStringLiteral("How are you?")),
             m_root->path() + QStringLiteral("/Data/RJ/sound/SG93IGFyZSB5b3U(z).mp3"));
    QCOMPARE(layout.paperFolder(15), m_root->path() + QStringLiteral("/Data/RJ/ceshi/book15"));
}

void PathsTest::namesLeadingOutsideAreRefused_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("underData"); // joined below Data instead of the program folder
    QTest::newRow("climbing out") << QStringLiteral("../outside/secret") << false;
    QTest::newRow("climbing out after a folder") << QStringLiteral("Data/../../x") << false;
    QTest::newRow("climbing out with backslashes") << QStringLiteral("a\\..\\..\\x") << false;
    QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false;
    QTest::newRow("absolute with backslash") << QStringLiteral("\\\\server\\share") << false;
    QTest::newRow("drive letter") << QStringLiteral("C:/Windows/win.ini") << false;
    QTest::newRow("drive-relative") << QStringLiteral("Data/C:secret") << false;
    QTest::newRow("NUL") << QStringLiteral("Data/a") + QChar() + QStringLiteral("b") << false;
    // Rows marked underData go through data(), which joins below Data; from there even ".." or a
    // picture path that climbs three levels would leave Data, so it is refused.
    QTest::newRow("out of Data to the program folder") << QStringLiteral("..") << true;
    QTest::newRow("out of Data and back in") << QStringLiteral("../Data/RJ") << true;
    QTest::newRow("picture climbing out") << QStringLiteral("RJ/picture/../../../x.png") << true;
}

void PathsTest::namesLeadingOutsideAreRefused() {
    QFETCH(QString, relative);
    QFETCH(bool, underData);
    const ContentPaths paths(m_root->path());
    // A refusal is an empty string, and for every row not marked underData, staysInside must also
    // be false.
    QCOMPARE(underData ? paths.data(relative) : paths.resolve(relative), QString());
    QVERIFY(!ContentPaths::staysInside(relative) || underData);
}

void PathsTest::layoutNeverLeavesData_data() {
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("word");
    QTest::newRow("word picture climbing out")
        << QStringLiteral("RJ") << QStringLiteral("../../../outside/secret");
    QTest::newRow("word picture, absolute")
        << QStringLiteral("RJ") << m_root->path() + QStringLiteral("/outside/secret");
    QTest::newRow("edition climbing out") << QStringLiteral("../outside") << QStringLiteral("x");
    QTest::newRow("edition absolute")
        << m_root->path() + QStringLiteral("/outside") << QStringLiteral("x");
}

void PathsTest::layoutNeverLeavesData() {
    QFETCH(QString, edition);
    QFETCH(QString, word);
    // Files that a name leading out of Data would reach.
    touch(QStringLiteral("outside/secret.png"));
    touch(QStringLiteral("outside/picture/x.png"));
    touch(QStringLiteral("outside/xml/hanzi1.xml"));
    const ContentLayout layout(ContentPaths(m_root->path()), edition);
    const QString data = m_root->path() + QStringLiteral("/Data/");
    // Every path the layout builds from a climbing or absolute edition or word is either empty or
    // lies below Data/, so the files touched under outside/ are never reached; the picture path
    // for such a word is empty.
    for (const QString &path :
         {layout.pictureFile(word), layout.wordFile(1), layout.unitTreeFile(),
          layout.soundFile(word), layout.paperFolder(13), layout.editionFile(word)}) {
        QVERIFY2(path.isEmpty() || path.startsWith(data), qPrintable(path));
    }
    QCOMPARE(layout.pictureFile(word), QString());
}

void PathsTest::cachedListingsMatchAsWithout() {
    ContentPaths cached(m_root->path());
    // Resolving through cached folder listings must give the same answers as reading the disk each
    // time, including the empty result for ../x.
    cached.cacheListings();
    const ContentPaths plain(m_root->path());
    for (const QString &relative :
         {QStringLiteral("DATA\\rj\\XML\\Hanzi1.XML"), QStringLiteral("data/systxt\\set.ini"),
          QStringLiteral("Data/RJ/sound/Abc.mp3"), QStringLiteral("Data/nothing/Here.xml"),
          QStringLiteral("../x")})
        QCOMPARE(cached.resolve(relative), plain.resolve(relative));
}

void PathsTest::pictureTakesFirstExistingExtension() {
    // With no picture present the result is empty. jpg is chosen over bmp, and a gif added later
    // is chosen over jpg, so the extensions are tried gif, jpg, bmp and the files are looked up
    // again on each call.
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
