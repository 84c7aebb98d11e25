/*
 * Checks how the content checker reports each sound in a content folder's Data/sndsoft folder.
 * initTestCase builds one temporary content folder with a settings file, and every data row writes
 * its own sound into that same folder. The checker then runs over the whole folder, and only the
 * problems for the row's file are kept. Files from earlier rows stay in place, so the filter on
 * the exact path keeps each row's count independent of the others.
 */
#include "SoundTestSupport.h"
#include "tools/kit/ContentChecker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace SoundTest;

// veltaro-kit check on the sounds of a content folder: each must decode, and an mp3 whose
// header gives another length than it holds is worth a warning.
class ContentSoundsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_root.isValid());
        // Both folders are made up front, since every row writes its sound straight into sndsoft.
        QVERIFY(QDir(m_root.path()).mkpath(QStringLiteral("Data/systxt")));
        QVERIFY(QDir(m_root.path()).mkpath(QStringLiteral("Data/sndsoft")));
        QFile ini(m_root.filePath(QStringLiteral("Data/systxt/Set.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // Lines end in CRLF; this is the only settings file the folder gets.
        ini.write("[BasicSet]\r\nDianDu=0\r\nBanBen=RJ\r\n[Book]\r\npage=10,11,12,13,14\r\n");
    }

    void soundsOfTheContent_data() {
        QTest::addColumn<QString>("name"); // a feedback sound the checker looks for
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("reports"); // 0 nothing, 1 a warning, 2 a problem
        QTest::addColumn<QString>("message");
        QTest::newRow("mp3") << QStringLiteral("think.mp3") << QStringLiteral("tone") << 0
                             << QString();
        QTest::newRow("WAV") << QStringLiteral("ding.wav") << QStringLiteral("wav") << 0
                             << QString();
        // The file joins 2 s at 440 Hz with 6 s at 660 Hz, and the header reports only the first
        // part, so the expected text pairs 2.00 s with 2 + 6 = 8 s of sound.
        QTest::newRow("joined mp3")
            << QStringLiteral("tip.mp3") << QStringLiteral("joined") << 1
            << QStringLiteral("feedback sound: the mp3 header says 2.00 s, the sound is 8.");
        // Only the measured length is matched, since without an Info tag the header figure for a 6
        // s VBR file depends on how the header is estimated.
        QTest::newRow("VBR mp3 without Info tag")
            << QStringLiteral("move.mp3") << QStringLiteral("vbr") << 1
            << QStringLiteral("the sound is 6.0");
        // The upper-case extension checks that the checker still treats the file as a WAV.
        QTest::newRow("WAV header only")
            << QStringLiteral("wrong.WAV") << QStringLiteral("empty wav") << 2
            << QStringLiteral("feedback sound holds no sound");
        QTest::newRow("mp3 Info frame only")
            << QStringLiteral("good.mp3") << QStringLiteral("empty mp3") << 2
            << QStringLiteral("feedback sound holds no sound");
        // Plain text under an mp3 name must fail to decode rather than pass as an empty sound.
        QTest::newRow("not a sound") << QStringLiteral("ok.mp3") << QStringLiteral("text") << 2
                                     << QStringLiteral("feedback sound is not a readable sound");
    }
    void soundsOfTheContent() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(int, reports);
        QFETCH(QString, message);
        // The file goes into the shared sndsoft folder, so it is still there for every later row.
        const QString path = m_root.filePath(QStringLiteral("Data/sndsoft/") + name);
        if (kind == u"tone") {
            QVERIFY(WriteTone(path, Format::Mp3, 1.0));
        } else if (kind == u"wav") {
            QVERIFY(WriteTone(path, Format::Wav, 1.0));
        } else if (kind == u"joined") {
            QVERIFY(WriteJoinedMp3(path, 2.0, 440.0, 6.0, 660.0));
        } else if (kind == u"vbr") {
            QVERIFY(WriteUntaggedVbrMp3(path, 6.0, 660.0));
        } else if (kind == u"empty wav") {
            QVERIFY(WriteConstantWav(path, 0.0, 0));
            // 44 bytes is a bare RIFF/WAVE header with a zero-length data chunk, so the file has a
            // header but no samples.
            QCOMPARE(QFileInfo(path).size(), 44);
        } else if (kind == u"empty mp3") {
            QVERIFY(WriteHeaderOnlyMp3(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a sound at all\n");
        }

        QList<ContentProblem> found;
        // CheckContent reports on the whole folder, including files from earlier rows, so problems
        // are kept only when their file is exactly this row's path.
        for (const ContentProblem &problem : CheckContent(m_root.path())) {
            if (problem.file == path)
                found.append(problem);
        }
        // Each sound is expected to give at most one problem.
        QCOMPARE(found.size(), reports ? 1 : 0);
        if (reports) {
            // A report of 1 must be a warning and a report of 2 a problem; the full text is
            // printed if the message does not match.
            QCOMPARE(found[0].warning, reports == 1);
            QVERIFY2(found[0].message.contains(message), qPrintable(found[0].toString()));
            // The printed form of a warning is marked with ": warning: ", and a problem must not
            // carry that mark.
            QCOMPARE(found[0].toString().contains(QStringLiteral(": warning: ")), reports == 1);
        }
    }

private:
    QTemporaryDir m_root;
};

QTEST_GUILESS_MAIN(ContentSoundsTest)
#include "tst_contentsounds.moc"
