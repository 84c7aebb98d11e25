/*
 * Tests the key-points reader. KeyPointsFileName maps a number to a book file name. ReadKeyPoints
 * reads one lesson element's encoded LessonInfo attribute and returns a KeyPointsRead that tells
 * whether the file was read and whether the lesson was found, and gives the decoded text, the file
 * size, a too-large flag and any error. Files are written into a temporary folder that lasts for
 * the whole run.
 */
#include "content/FieldCodec.h"
#include "content/KeyPoints.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class KeyPointsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileName();
    void readsUnitByExactName_data();
    void readsUnitByExactName();
    void unreadableFile();
    void tooLargeFileIsNotRead_data();
    void tooLargeFileIsNotRead();

private:
    QTemporaryDir m_dir;
};

void KeyPointsTest::fileName() {
    // The book number is the argument plus 12: 1 gives book13 and 5 gives book17.
    QCOMPARE(KeyPointsFileName(1), QStringLiteral("book13_dyzs.xml"));
    QCOMPARE(KeyPointsFileName(5), QStringLiteral("book17_dyzs.xml"));
}

void KeyPointsTest::readsUnitByExactName_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("text");
    QTest::newRow("unit 1") << 1 << true << QStringLiteral("一、重点词汇\r\napple 苹果");
    QTest::newRow("unit 12 is not unit 1") << 12 << true << QStringLiteral("第十二单元");
    QTest::newRow("no element") << 3 << false << QString();
}

void KeyPointsTest::readsUnitByExactName() {
    QFETCH(int, unit);
    QFETCH(bool, found);
    QFETCH(QString, text);
    const QString path = m_dir.filePath(QStringLiteral("book13_dyzs.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // lesson12 is written before lesson1, so a reader that matched by prefix would return the
    // unit-12 text for unit 1; unit 3 has no element at all, which gives found false while the
    // file still counts as read.
    file.write("<root><lesson12 LessonInfo=\"" +
               EncodeField(QStringLiteral("第十二单元")).toUtf8() + "\"/><lesson1 LessonInfo=\"" +
               EncodeField(QStringLiteral("一、重点词汇\r\napple 苹果")).toUtf8() + "\"/></root>");
    file.close();
    const KeyPointsRead read = ReadKeyPoints(path, unit);
    QVERIFY(read.fileRead);
    QCOMPARE(read.found, found);
    QCOMPARE(read.text, text);
}

void KeyPointsTest::unreadableFile() {
    const KeyPointsRead read = ReadKeyPoints(m_dir.filePath(QStringLiteral("none.xml")), 1);
    QVERIFY(!read.fileRead);
    QVERIFY(!read.error.isEmpty());
}

void KeyPointsTest::tooLargeFileIsNotRead_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("at the limit") << MaxKeyPointsFileBytes << true;
    QTest::newRow("one byte over") << MaxKeyPointsFileBytes + 1 << false;
}

void KeyPointsTest::tooLargeFileIsNotRead() {
    // A valid file padded with blanks to the size: only its size decides.
    QFETCH(qint64, size);
    QFETCH(bool, read);
    const QString path = m_dir.filePath(QStringLiteral("book14_dyzs.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray xml =
        "<root><lesson1 LessonInfo=\"" + EncodeField(QStringLiteral("要点")).toUtf8() + "\"/>";
    file.write(xml);
    // The padding is the size minus the opening part and minus the seven bytes of "</root>", which
    // makes the file exactly size bytes, as the next check confirms.
    file.write(QByteArray(size - xml.size() - 7, ' '));
    file.write("</root>");
    file.close();
    QCOMPARE(QFileInfo(path).size(), size);
    const KeyPointsRead keyPoints = ReadKeyPoints(path, 1);
    QCOMPARE(keyPoints.fileRead, read);
    QCOMPARE(keyPoints.tooLarge, !read);
    // The size is reported even when the file is too large to read, and in that case the error
    // mentions MB.
    QCOMPARE(keyPoints.fileBytes, size);
    QCOMPARE(keyPoints.text, read ? QStringLiteral("要点") : QString());
    QCOMPARE(keyPoints.error.contains(QStringLiteral("MB")), !read);
}

QTEST_GUILESS_MAIN(KeyPointsTest)
#include "tst_keypoints.moc"
