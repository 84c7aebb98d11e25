#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// Test sounds made on the spot with libsndfile, SDL's disk driver, and reading what it played.
namespace SoundTest {

constexpr int Rate = 44100;

enum class Format { Wav, Mp3 };

// A sine tone at `amplitude` (0..1 of full scale).
bool WriteTone(const QString &path, Format format, double seconds, int sampleRate = Rate,
               int channels = 2, double frequency = 440.0, double amplitude = 0.5);

// 16-bit PCM WAV whose samples are given per frame (the same value on every channel).
bool WriteWav(const QString &path, qint64 frames, const std::function<qint16(qint64)> &sample,
              int sampleRate = Rate, int channels = 2);
// A WAV whose every sample is `value`: easy to recognise in the mixed output.
bool WriteConstantWav(const QString &path, double seconds, qint16 value, int sampleRate = Rate,
                      int channels = 2);
QByteArray ReadFile(const QString &path);

// mp3 files whose header gives a wrong length, as content arrives in practice:
// two tones joined byte for byte (`cat a.mp3 b.mp3`), where the first clip's Info tag speaks
// for the whole file;
bool WriteJoinedMp3(const QString &path, double firstSeconds, double firstFrequency,
                    double secondSeconds, double secondFrequency);
// a VBR tone without its Info tag, whose length players estimate from the first frame;
bool WriteUntaggedVbrMp3(const QString &path, double seconds, double frequency);
// the Info frame of an mp3 and nothing after it.
bool WriteHeaderOnlyMp3(const QString &path);
// The length in frames libsndfile takes from the file (as players that trust the header do);
// -1 when it cannot open it.
qint64 LibsndfileFrames(const QString &path);
// Dominant frequency of a stretch of stereo output, from its zero crossings.
double Frequency(const QList<qint16> &stereo, int sampleRate = Rate);

// Interleaved stereo 16-bit samples as the disk driver wrote them.
QList<qint16> ReadRawStereo(const QString &path);
// Frames whose left and right samples both equal `value`.
qint64 CountFrames(const QList<qint16> &stereo, qint16 value);
// Frames with a left or right sample beyond `threshold` in magnitude.
qint64 CountLoudFrames(const QList<qint16> &stereo, int threshold = 64);
// Index of the first / last frame beyond `threshold`, -1 when none.
qint64 FirstLoudFrame(const QList<qint16> &stereo, int threshold = 64);
qint64 LastLoudFrame(const QList<qint16> &stereo, int threshold = 64);

// Switches SDL to its disk driver for the lifetime of the object: what is played goes to
// `outputFile`, what is recorded comes from `inputFile`. `delayMs` < 0 keeps real time.
class DiskDriver {
public:
    explicit DiskDriver(const QString &outputFile, const QString &inputFile = QString(),
                        int delayMs = -1);
    ~DiskDriver();
    DiskDriver(const DiskDriver &) = delete;
    DiskDriver &operator=(const DiskDriver &) = delete;

private:
    QByteArray m_driver;
};

} // namespace SoundTest
