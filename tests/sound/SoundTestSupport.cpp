#include "SoundTestSupport.h"

#include <QFile>
#include <cmath>
#include <cstring>
#include <sndfile.h>
#include <vector>

namespace SoundTest {

namespace {

SNDFILE *openForWriting(const QString &path, Format format, int sampleRate, int channels) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format == Format::Wav ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16)
                                        : (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
    return sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
}

bool writeFrames(const QString &path, Format format, qint64 frames, int sampleRate, int channels,
                 const std::function<qint16(qint64)> &sample) {
    SNDFILE *file = openForWriting(path, format, sampleRate, channels);
    if (!file)
        return false;
    constexpr qint64 Block = 4096;
    std::vector<short> buffer(size_t(Block * channels));
    bool ok = true;
    for (qint64 start = 0; start < frames && ok; start += Block) {
        const qint64 count = std::min(Block, frames - start);
        for (qint64 i = 0; i < count; ++i) {
            const qint16 value = sample(start + i);
            for (int c = 0; c < channels; ++c)
                buffer[size_t(i * channels + c)] = value;
        }
        ok = sf_writef_short(file, buffer.data(), count) == count;
    }
    sf_close(file);
    return ok;
}

} // namespace

bool WriteTone(const QString &path, Format format, double seconds, int sampleRate, int channels,
               double frequency, double amplitude) {
    const qint64 frames = qint64(std::llround(seconds * sampleRate));
    return writeFrames(path, format, frames, sampleRate, channels, [&](qint64 i) {
        return qint16(std::lround(32767.0 * amplitude *
                                  std::sin(2.0 * M_PI * frequency * double(i) / sampleRate)));
    });
}

bool WriteWav(const QString &path, qint64 frames, const std::function<qint16(qint64)> &sample,
              int sampleRate, int channels) {
    return writeFrames(path, Format::Wav, frames, sampleRate, channels, sample);
}

bool WriteConstantWav(const QString &path, double seconds, qint16 value, int sampleRate,
                      int channels) {
    const qint64 frames = qint64(std::llround(seconds * sampleRate));
    return WriteWav(
        path, frames, [value](qint64) { return value; }, sampleRate, channels);
}

QByteArray ReadFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QList<qint16> ReadRawStereo(const QString &path) {
    const QByteArray bytes = ReadFile(path);
    QList<qint16> samples(bytes.size() / 4 * 2);
    std::memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * 2);
    return samples;
}

qint64 CountFrames(const QList<qint16> &stereo, qint16 value) {
    qint64 count = 0;
    for (qsizetype i = 0; i + 1 < stereo.size(); i += 2)
        count += stereo[i] == value && stereo[i + 1] == value;
    return count;
}

static bool loud(const QList<qint16> &stereo, qsizetype frame, int threshold) {
    return std::abs(stereo[2 * frame]) > threshold || std::abs(stereo[2 * frame + 1]) > threshold;
}

qint64 CountLoudFrames(const QList<qint16> &stereo, int threshold) {
    qint64 count = 0;
    for (qsizetype f = 0; f < stereo.size() / 2; ++f)
        count += loud(stereo, f, threshold);
    return count;
}

qint64 FirstLoudFrame(const QList<qint16> &stereo, int threshold) {
    for (qsizetype f = 0; f < stereo.size() / 2; ++f) {
        if (loud(stereo, f, threshold))
            return f;
    }
    return -1;
}

qint64 LastLoudFrame(const QList<qint16> &stereo, int threshold) {
    for (qsizetype f = stereo.size() / 2 - 1; f >= 0; --f) {
        if (loud(stereo, f, threshold))
            return f;
    }
    return -1;
}

DiskDriver::DiskDriver(const QString &outputFile, const QString &inputFile, int delayMs)
    : m_driver(qgetenv("SDL_AUDIODRIVER")) {
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(outputFile));
    if (!inputFile.isEmpty())
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(inputFile));
    if (delayMs >= 0)
        qputenv("SDL_DISKAUDIODELAY", QByteArray::number(delayMs));
}

DiskDriver::~DiskDriver() {
    qputenv("SDL_AUDIODRIVER", m_driver);
    qunsetenv("SDL_DISKAUDIOFILE");
    qunsetenv("SDL_DISKAUDIOFILEIN");
    qunsetenv("SDL_DISKAUDIODELAY");
}

} // namespace SoundTest
