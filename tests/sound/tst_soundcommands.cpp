/*
 * Runs the play, compare and record sound commands end to end. Each command is looked up by name
 * in soundCommands() and called with a list of string arguments. Each test gets a fresh DiskDriver
 * that writes playback to its own raw output file and reads capture from in.raw. initTestCase
 * writes the shared fixtures: a three-second staircase WAV and the raw input. Tests check the exit
 * codes the tables expect and then read the played output, the saved WAV or the text that compare
 * prints, which runCapturing collects.
 */
#include "SoundTestSupport.h"
#include "tools/kit/SoundCommands.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace SoundTest;

// veltaro-kit play and record, run on SDL's disk driver.
class SoundCommandsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_staircase = m_dir.filePath(QStringLiteral("lesson.wav"));
        // Integer division makes frame / Rate + 1 equal 1, 2 and 3 across the three seconds, so
        // the file holds level 1000, then 2000, then 3000; playSpan counts frames of each level to
        // see which second was played.
        QVERIFY(WriteWav(m_staircase, 3 * Rate,
                         [](qint64 frame) { return qint16(1000 * (frame / Rate + 1)); }));
        m_input = m_dir.filePath(QStringLiteral("in.raw"));
        // The buffer holds 4 * Rate bytes, which is 2 * Rate little-endian 16-bit samples forming
        // a sawtooth from -10000 to 9999; recordSavesTheInput compares the saved WAV data against
        // the start of this file.
        QByteArray input(4 * Rate, '\0');
        for (int i = 0; i < Rate * 2; ++i)
            qToLittleEndian(qint16(i % 20000 - 10000), input.data() + 2 * i);
        QFile file(m_input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(input);
    }
    void init() {
        // Numbered names (out-1.raw, out-2.raw, ...) keep each test's playback apart from what
        // earlier tests wrote.
        m_output = m_dir.filePath(QStringLiteral("out-%1.raw").arg(++m_run));
        m_driver = std::make_unique<DiskDriver>(m_output, m_input);
    }
    void cleanup() { m_driver.reset(); }

    void playWholeFile() {
        const QString path = m_dir.filePath(QStringLiteral("word.wav"));
        QVERIFY(WriteConstantWav(path, 0.3, 1234));
        QCOMPARE(run(QStringLiteral("play"), {path}), 0);
        // The count must equal exactly 0.3 s of frames at level 1234, so the whole file was played
        // and nothing was dropped.
        QCOMPARE(CountFrames(ReadRawStereo(m_output), 1234), qint64(0.3 * Rate));
    }

    void playSpan() {
        QCOMPARE(
            run(QStringLiteral("play"), {m_staircase, QStringLiteral("1"), QStringLiteral("1.5")}),
            0);
        const QList<qint16> out = ReadRawStereo(m_output);
        // The span 1 s to 1.5 s lies wholly inside the staircase's second step, so only level 2000
        // may appear, for about half a second; the 0.6 s upper bound is slack, and the zero counts
        // of 1000 and 3000 show that nothing outside the span was played.
        QCOMPARE(CountFrames(out, 1000), 0);
        const qint64 played = CountFrames(out, 2000);
        QVERIFY2(played >= Rate / 2 && played < qint64(0.6 * Rate),
                 qPrintable(QString::number(played)));
        QCOMPARE(CountFrames(out, 3000), 0);
    }

    // Exit code 1 covers files and spans that cannot be played, and 2 covers malformed arguments;
    // start 5 lies past the end of the three-second staircase.
    void playFailures_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("missing file") << QStringList{QStringLiteral("none.mp3")} << 1;
        // in.raw has no header, so it cannot be read as a sound.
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
        // Only the first argument is a file name; span arguments stay as they are.
        arguments[0] = m_dir.filePath(arguments[0]);
        QCOMPARE(run(QStringLiteral("play"), arguments), exitCode);
    }

    // veltaro-kit compare: the figure and the stars a reviewer reads.
    void compareRatesATake() {
        const QString model = m_dir.filePath(QStringLiteral("model.wav"));
        const QString same = m_dir.filePath(QStringLiteral("same.wav"));
        const QString other = m_dir.filePath(QStringLiteral("other.wav"));
        // Two vowels, each made of harmonics of 150 Hz shaped by two formants.
        struct Vowel {
            double first, second;
        };
        // Builds a frame generator that plays vowel a before 0.45 s and vowel b after. Each frame
        // sums harmonics 1 to 29 of 150 Hz, weighted by 1/k and by two peaks of width 90 Hz at the
        // vowel's two frequencies. For ee, harmonic 2 at 300 Hz gets gain 1 + 1/(1 + (2000/90)^2),
        // about 1.002.
        const auto vowels = [](Vowel a, Vowel b) {
            return [=](qint64 frame) {
                const double t = double(frame) / Rate;
                const Vowel vowel = t < 0.45 ? a : b;
                double value = 0;
                for (int k = 1; k < 30; ++k) {
                    const double f = 150.0 * k;
                    const double gain = 1 / (1 + std::pow((f - vowel.first) / 90, 2)) +
                                        1 / (1 + std::pow((f - vowel.second) / 90, 2));
                    value += gain * std::sin(2 * M_PI * f * t) / k;
                }
                // Sound occurs only between 0.2 s and 0.7 s, so the 0.1 s to 0.8 s span checked
                // below takes in all of it.
                const bool voiced = t > 0.2 && t < 0.7;
                return qint16(voiced ? 6000 * value : 0);
            };
        };
        const Vowel ee{300, 2300};
        const Vowel ah{750, 1200};
        QVERIFY(WriteWav(model, Rate, vowels(ee, ah)));
        QVERIFY(WriteWav(same, Rate, vowels(ee, ah)));
        // The same two vowels in the opposite order: ah first, then ee.
        QVERIFY(WriteWav(other, Rate, vowels(ah, ee)));
        QCOMPARE(runCapturing(QStringLiteral("compare"), {model, same}), 0);
        // Files made by the same generator must print similarity 100.0 on one line and 5 stars on
        // the next.
        QVERIFY2(m_printed.contains(QStringLiteral("similarity 100.0\nstars 5\n")),
                 qPrintable(m_printed));
        QCOMPARE(runCapturing(QStringLiteral("compare"), {model, other}), 0);
        QVERIFY2(m_printed.contains(QStringLiteral("stars 1\n")) ||
                     m_printed.contains(QStringLiteral("stars 2\n")),
                 qPrintable(m_printed));
        // The span of the model that holds its voice is the whole of it, for the rating.
        QCOMPARE(runCapturing(QStringLiteral("compare"),
                              {model, same, QStringLiteral("0.1"), QStringLiteral("0.8")}),
                 0);
        QVERIFY2(m_printed.contains(QStringLiteral("stars 5\n")), qPrintable(m_printed));
    }

    void compareFailures_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("one file") << QStringList{QStringLiteral("lesson.wav")} << 2;
        QTest::newRow("missing take")
            << QStringList{QStringLiteral("lesson.wav"), QStringLiteral("none.wav")} << 1;
        QTest::newRow("not a sound")
            << QStringList{QStringLiteral("in.raw"), QStringLiteral("lesson.wav")} << 1;
        QTest::newRow("span past the end")
            << QStringList{QStringLiteral("lesson.wav"), QStringLiteral("lesson.wav"),
                           QStringLiteral("5"), QStringLiteral("6")}
            << 1;
        QTest::newRow("bad number")
            << QStringList{QStringLiteral("lesson.wav"), QStringLiteral("lesson.wav"),
                           QStringLiteral("x"), QStringLiteral("2")}
            << 2;
    }
    void compareFailures() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        // Only the first two arguments are file names; qMin keeps the one-argument row in range.
        for (qsizetype i = 0; i < qMin<qsizetype>(2, arguments.size()); ++i)
            arguments[i] = m_dir.filePath(arguments[i]);
        QCOMPARE(run(QStringLiteral("compare"), arguments), exitCode);
    }

    void recordSavesTheInput() {
        const QString saved = m_dir.filePath(QStringLiteral("mine.wav"));
        QCOMPARE(run(QStringLiteral("record"), {saved, QStringLiteral("0.5")}), 0);
        const QByteArray image = ReadFile(saved);
        // The saved file must hold at least the 44-byte header plus half a second at 4 bytes per
        // frame.
        QVERIFY(image.size() >= 44 + 4 * Rate / 2);
        QCOMPARE(image.left(4), QByteArray("RIFF"));
        // In a 44-byte canonical WAV header, the 32-bit field at offset 40 is the data size, so it
        // must equal everything after the header.
        QCOMPARE(qFromLittleEndian<quint32>(image.constData() + 40), quint32(image.size() - 44));
        // The recorded data must match the start of in.raw byte for byte.
        QCOMPARE(image.mid(44), ReadFile(m_input).left(image.size() - 44));
    }

    void recordFailures() {
        const QString saved = m_dir.filePath(QStringLiteral("never.wav"));
        // A missing duration is an argument error (2). A 0.1 s recording and an input file that
        // was never written both fail with 1, and after the last failure no file may exist at the
        // save path.
        QCOMPARE(run(QStringLiteral("record"), {saved}), 2);
        QCOMPARE(run(QStringLiteral("record"), {saved, QStringLiteral("0.1")}), 1);
        m_driver.reset();
        // The new driver reads capture from a path the test never writes.
        m_driver = std::make_unique<DiskDriver>(m_output, m_dir.filePath(QStringLiteral("no.raw")));
        QCOMPARE(run(QStringLiteral("record"), {saved, QStringLiteral("1")}), 1);
        QVERIFY(!QFile::exists(saved));
    }

private:
    // Returns -1 for an unknown name, a value that no expected exit code uses.
    int run(const QString &name, const QStringList &arguments) {
        for (const KitCommand &command : soundCommands()) {
            if (command.name == name)
                return command.run(arguments);
        }
        return -1;
    }

    // Runs the command with its standard output going to a file, read back into m_printed.
    int runCapturing(const QString &name, const QStringList &arguments) {
        QFile capture(m_dir.filePath(QStringLiteral("printed.txt")));
        if (!capture.open(QIODevice::ReadWrite | QIODevice::Truncate))
            return -1;
        // Flushing before the redirect keeps earlier buffered output out of the capture; flushing
        // after it makes sure the command's own output reaches the file before stdout is restored.
        std::fflush(stdout);
        // Keeps a duplicate of the real stdout so that dup2 can put it back, then closes the
        // duplicate.
        const int saved = dup(STDOUT_FILENO);
        dup2(capture.handle(), STDOUT_FILENO);
        const int code = run(name, arguments);
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        // Rewinds before reading, so that everything written through the redirected descriptor is
        // read back.
        capture.seek(0);
        m_printed = QString::fromUtf8(capture.readAll());
        return code;
    }

    QTemporaryDir m_dir;
    QString m_printed;
    QString m_staircase;
    QString m_input;
    QString m_output;
    int m_run = 0;
    std::unique_ptr<DiskDriver> m_driver;
};

QTEST_GUILESS_MAIN(SoundCommandsTest)
#include "tst_soundcommands.moc"
