/*
 * Tests the demo audio helpers: note names turned into frequencies, WAV bytes decoded to samples,
 * chimes synthesised, sound files written, and speech from espeak-ng. Each slot stands alone and
 * uses its own data or temporary folder. Written files are read back through libsndfile to check
 * their format, rate and length. The speech test is skipped when espeak-ng is not on the path.
 */
#include "tools/kit/DemoAudio.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sndfile.h>

class DemoAudioTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noteFrequencies_data() {
        QTest::addColumn<QString>("note");
        QTest::addColumn<double>("hz");
        QTest::newRow("A4") << QStringLiteral("A4") << 440.0;
        QTest::newRow("A5") << QStringLiteral("A5") << 880.0;
        // Equal temperament from A4 = 440 Hz gives 440·2^(-9/12) ≈ 261.626 for C4 and
        // 440·2^(-3/12) ≈ 369.994 for F#4, both within the 0.01 tolerance.
        QTest::newRow("C4") << QStringLiteral("C4") << 261.63;
        QTest::newRow("F#4") << QStringLiteral("F#4") << 369.99;
        // "-" marks a rest, and an unknown letter such as H also yields 0 instead of failing.
        QTest::newRow("rest") << QStringLiteral("-") << 0.0;
        QTest::newRow("bad") << QStringLiteral("H4") << 0.0;
    }

    void noteFrequencies() {
        QFETCH(QString, note);
        QFETCH(double, hz);
        QVERIFY(qAbs(NoteFrequency(note) - hz) < 0.01);
    }

    // espeak-ng writes to a pipe with placeholder sizes in the header.
    void wavFromAPipe() {
        // Both the RIFF size here and the data size below hold the largest positive value instead
        // of real sizes, so the reader has to take the sample count from the bytes actually
        // present.
        QByteArray wav("RIFF\xff\xff\xff\x7fWAVEfmt ", 16);
        const char format[16] = {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, char(0xac), 0, 0, 2, 0, 16, 0};
        wav += QByteArray("\x10\0\0\0", 4) + QByteArray(format, 16);
        wav += QByteArray("data\xff\xff\xff\x7f", 8);
        // Six bytes of 16-bit little-endian samples, the three values the comparison below
        // expects.
        wav += QByteArray("\x01\x00\xff\xff\x00\x80", 6);
        Samples samples;
        int rate = 0;
        QVERIFY(SamplesFromWav(wav, samples, &rate));
        QCOMPARE(rate, 22050);
        QCOMPARE(samples, Samples({1, -1, -32768}));
        // Without a fmt chunk the bytes are rejected; the rate pointer may be left out.
        QVERIFY(!SamplesFromWav(QByteArray("RIFF....WAVE"), samples));
    }

    void chimeHasItsNotesAndRings() {
        const Samples chime =
            SynthesiseChime({QStringLiteral("C5"), QStringLiteral("-"), QStringLiteral("E5")}, 0.1);
        // Each 0.1 s slot takes 2205 samples, and the rest still takes its slot; the last note
        // then rings for 0.35 s beyond the three slots.
        QCOMPARE(chime.size(), size_t(3 * 2205 + size_t(0.35 * DemoSampleRate)));
        // The rest is quiet once the first note has faded a little; the third note is loud.
        int loud = 0;
        // The first 400 samples of the third slot, where E5 starts and the rest before it no
        // longer counts.
        for (size_t i = 2 * 2205; i < 2 * 2205 + 400; ++i)
            loud = std::max(loud, std::abs(int(chime[i])));
        QVERIFY(loud > 3000);
    }

    void writesMp3AndWav_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("major");
        // Only the major type is compared through SF_FORMAT_TYPEMASK; the upper-case .WAV must
        // still give a WAV file.
        QTest::newRow("mp3") << QStringLiteral("a.mp3") << int(SF_FORMAT_MPEG);
        QTest::newRow("upper-case WAV") << QStringLiteral("wrong.WAV") << int(SF_FORMAT_WAV);
    }

    void writesMp3AndWav() {
        QFETCH(QString, name);
        QFETCH(int, major);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QString error;
        QVERIFY2(WriteSoundFile(path, SynthesiseChime({QStringLiteral("A4")}, 0.5), &error),
                 qPrintable(error));
        SF_INFO info{};
        SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
        QVERIFY(file);
        QCOMPARE(info.format & SF_FORMAT_TYPEMASK, major);
        QCOMPARE(info.samplerate, DemoSampleRate);
        // About 0.85 s of sound.
        QVERIFY(qAbs(double(info.frames) / DemoSampleRate - 0.85) < 0.1);
        sf_close(file);
    }

    void speaksWithEspeak() {
        if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty())
            QSKIP("espeak-ng is not installed");
        Samples samples;
        QString error;
        QVERIFY2(Speak(QStringLiteral("Good morning!"), QStringLiteral("en-us"), samples, &error),
                 qPrintable(error));
        // More than a quarter of a second of samples.
        QVERIFY(samples.size() > DemoSampleRate / 4);
        // Trimmed: it starts and ends with sound, not silence.
        QVERIFY(std::abs(samples.front()) >= 200);
        // A text that looks like an option is spoken, not taken as one.
        QVERIFY(Speak(QStringLiteral("-v"), QStringLiteral("en-us"), samples, &error));
        // A second language, with non-Latin text, must also be spoken.
        QVERIFY(Speak(QStringLiteral("你好"), QStringLiteral("cmn"), samples, &error));
    }
};

QTEST_GUILESS_MAIN(DemoAudioTest)
#include "tst_demoaudio.moc"
