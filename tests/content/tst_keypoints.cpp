#include "content/FieldCodec.h"
#include "content/KeyPoints.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class KeyPointsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileName();
    void readsUnitByExactName_data();
    void readsUnitByExactName();
    void unreadableFile();

private:
    QTemporaryDir m_dir;
};

void KeyPointsTest::fileName() {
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

QTEST_GUILESS_MAIN(KeyPointsTest)
#include "tst_keypoints.moc"
