#include "SoundTestSupport.h"
#include "tools/kit/SoundCommands.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <memory>

using namespace SoundTest;

// veltaro-kit play and record, run on SDL's disk driver.
class SoundCommandsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_staircase = m_dir.filePath(QStringLiteral("lesson.wav"));
        QVERIFY(WriteWav(m_staircase, 3 * Rate,
                         [](qint64 frame) { return qint16(1000 * (frame / Rate + 1)); }));
        m_input = m_dir.filePath(QStringLiteral("in.raw"));
        QByteArray input(4 * Rate, '\0');
        for (int i = 0; i < Rate * 2; ++i)
            qToLittleEndian(qint16(i % 20000 - 10000), input.data() + 2 * i);
        QFile file(m_input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(input);
    }
    void init() {
        m_output = m_dir.filePath(QStringLiteral("out-%1.raw").arg(++m_run));
        m_driver = std::make_unique<DiskDriver>(m_output, m_input);
    }
    void cleanup() { m_driver.reset(); }

    void playWholeFile() {
        const QString path = m_dir.filePath(QStringLiteral("word.wav"));
        QVERIFY(WriteConstantWav(path, 0.3, 1234));
        QCOMPARE(run(QStringLiteral("play"), {path}), 0);
        QCOMPARE(CountFrames(ReadRawStereo(m_output), 1234), qint64(0.3 * Rate));
    }

    void playSpan() {
        QCOMPARE(
            run(QStringLiteral("play"), {m_staircase, QStringLiteral("1"), QStringLiteral("1.5")}),
            0);
        const QList<qint16> out = ReadRawStereo(m_output);
        QCOMPARE(CountFrames(out, 1000), 0);
        const qint64 played = CountFrames(out, 2000);
        QVERIFY2(played >= Rate / 2 && played < qint64(0.6 * Rate),
                 qPrintable(QString::number(played)));
        QCOMPARE(CountFrames(out, 3000), 0);
    }

    void playFailures_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("missing file") << QStringList{QStringLiteral("none.mp3")} << 1;
        QTest::newRow("not a sound") << QStringList{QStringLiteral("in.raw")} << 1;
        QTest::newRow("empty span")
            << QStringList{QStringLiteral("lesson.wav"), QStringLiteral("2"), QStringLiteral("2")}
            << 1;
        QTest::newRow("span past the end")
            << QStringList{QStringLiteral("lesson.wav"), QStringLiteral("5"), QStringLiteral("0")}
            << 1;
        QTest::newRow("no end") << QStringList{QStringLiteral("lesson.wav"), QStringLiteral("2")}
                                << 2;
        QTest::newRow("bad number")
            << QStringList{QStringLiteral("lesson.wav"), QStringLiteral("x"), QStringLiteral("2")}
            << 2;
    }
    void playFailures() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        arguments[0] = m_dir.filePath(arguments[0]);
        QCOMPARE(run(QStringLiteral("play"), arguments), exitCode);
    }

    void recordSavesTheInput() {
        const QString saved = m_dir.filePath(QStringLiteral("mine.wav"));
        QCOMPARE(run(QStringLiteral("record"), {saved, QStringLiteral("0.5")}), 0);
        const QByteArray image = ReadFile(saved);
        QVERIFY(image.size() >= 44 + 4 * Rate / 2);
        QCOMPARE(image.left(4), QByteArray("RIFF"));
        QCOMPARE(qFromLittleEndian<quint32>(image.constData() + 40), quint32(image.size() - 44));
        QCOMPARE(image.mid(44), ReadFile(m_input).left(image.size() - 44));
    }

    void recordFailures() {
        const QString saved = m_dir.filePath(QStringLiteral("never.wav"));
        QCOMPARE(run(QStringLiteral("record"), {saved}), 2);
        QCOMPARE(run(QStringLiteral("record"), {saved, QStringLiteral("0.1")}), 1);
        m_driver.reset();
        m_driver = std::make_unique<DiskDriver>(m_output, m_dir.filePath(QStringLiteral("no.raw")));
        QCOMPARE(run(QStringLiteral("record"), {saved, QStringLiteral("1")}), 1);
        QVERIFY(!QFile::exists(saved));
    }

private:
    int run(const QString &name, const QStringList &arguments) {
        for (const KitCommand &command : soundCommands()) {
            if (command.name == name)
                return command.run(arguments);
        }
        return -1;
    }

    QTemporaryDir m_dir;
    QString m_staircase;
    QString m_input;
    QString m_output;
    int m_run = 0;
    std::unique_ptr<DiskDriver> m_driver;
};

QTEST_GUILESS_MAIN(SoundCommandsTest)
#include "tst_soundcommands.moc"
