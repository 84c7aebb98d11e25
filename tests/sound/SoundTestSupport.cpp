/*
 * Builds sound files for the tests with libsndfile, reshapes mp3 bytes so their headers misstate
 * their length, and measures interleaved stereo output. Every tone and WAV writer goes through
 * writeFrames, which fills blocks of 4096 frames from a per-frame sample function and hands them
 * to libsndfile as shorts for WAV or as floats for mp3. The mp3 reshapers read the written file
 * back with ReadFile, find its leading Info frame with infoFrameLength, and rewrite the file with
 * that frame cut off or kept alone. The measuring functions take left-right interleaved 16-bit
 * lists and treat each pair of samples as a frame. DiskDriver sets SDL's disk-driver environment
 * variables for its lifetime and puts SDL_AUDIODRIVER back in its destructor.
 */
#include "SoundTestSupport.h"

#include <QFile>
#include <cmath>
#include <cstring>
#include <sndfile.h>
#include <vector>

namespace SoundTest {

namespace {

// Zeroes SF_INFO before setting rate and channels, and picks 16-bit PCM WAV or MPEG layer III from
// the format. The path goes through QFile::encodeName so non-ASCII names reach sf_open as local
// 8-bit bytes; a null result means libsndfile could not create the file.
SNDFILE *openForWriting(const QString &path, Format format, int sampleRate, int channels) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format == Format::Wav ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16)
                                        : (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
    return sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
}

// Variable bit rate at the lowest quality: a tone then needs few bits after its first frames,
// and an estimate from the first frame misses most of the file.
constexpr bool SmallVbr = true;

// Writes `frames` frames in blocks of 4096, each frame holding sample(n) on every channel; 10000
// frames go out as 4096, 4096 and 1808. Returns false if the file cannot be opened or a block is
// written short, stopping at that block; the file is closed either way. smallVbr only changes mp3
// encoder settings.
bool writeFrames(const QString &path, Format format, qint64 frames, int sampleRate, int channels,
                 const std::function<qint16(qint64)> &sample, bool smallVbr = false) {
    SNDFILE *file = openForWriting(path, format, sampleRate, channels);
    if (!file)
        return false;
    if (smallVbr) {
        int mode = SF_BITRATE_MODE_VARIABLE;
        double compression = 1.0;
        sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof(mode));
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &compression, sizeof(compression));
    }
    constexpr qint64 Block = 4096;
    // One block of interleaved shorts; the float buffer has the same size and is used only on the
    // mp3 path.
    std::vector<short> buffer(size_t(Block * channels));
    std::vector<float> floats(buffer.size());
    bool ok = true;
    for (qint64 start = 0; start < frames && ok; start += Block) {
        const qint64 count = std::min(Block, frames - start);
        for (qint64 i = 0; i < count; ++i) {
            const qint16 value = sample(start + i);
            for (int c = 0; c < channels; ++c)
                buffer[size_t(i * channels + c)] = value;
        }
        if (format == Format::Wav) {
            ok = sf_writef_short(file, buffer.data(), count) == count;
        } else {
            // libsndfile 1.2's mp3 encoder copies only half of every block of stereo 16-bit
            // samples and fills the rest with noise; floats go through whole.
            for (size_t i = 0; i < size_t(count * channels); ++i)
                floats[i] = float(buffer[i]) / 32768.0f;
            ok = sf_writef_float(file, floats.data(), count) == count;
        }
    }
    sf_close(file);
    return ok;
}

// Maps frame i to 32767 x amplitude x sin(2 pi f i / rate), rounded; at amplitude 0.5 the peak is
// about 16384. The lambda captures by value, so it can be used after this call returns.
std::function<qint16(qint64)> sine(double frequency, int sampleRate, double amplitude) {
    return [=](qint64 i) {
        return qint16(std::lround(32767.0 * amplitude *
                                  std::sin(2.0 * M_PI * frequency * double(i) / sampleRate)));
    };
}

bool writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // Succeeds only when the file opens and every byte is written; an existing file is truncated.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Length of the Info frame at the start of an mp3 written by libsndfile (MPEG 1 layer III:
// 144 x bit rate / sample rate + padding); 0 when there is none.
int infoFrameLength(const QByteArray &bytes) {
    // Needs a frame sync byte and a second byte matching MPEG 1 layer III with the protection bit
    // masked off; anything else, including fewer than four bytes, gives 0.
    if (bytes.size() < 4 || quint8(bytes[0]) != 0xFF || (quint8(bytes[1]) & 0xFE) != 0xFA)
        return 0;
    static const int kbits[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                  112, 128, 160, 192, 224, 256, 320, 0};
    static const int rates[4] = {44100, 48000, 32000, 0};
    // The upper four bits of the third byte index the bit rate and the next two bits the sample
    // rate; reserved entries are 0 and give no frame.
    const int kbit = kbits[quint8(bytes[2]) >> 4];
    const int rate = rates[(quint8(bytes[2]) >> 2) & 3];
    if (kbit == 0 || rate == 0)
        return 0;
    // The padding bit adds one byte: at 128 kbit/s and 44100 Hz this is 144 x 128000 / 44100 = 417
    // bytes, 418 with padding. Only a frame carrying a Xing or Info tag counts.
    const int length = 144 * kbit * 1000 / rate + ((quint8(bytes[2]) >> 1) & 1);
    const QByteArray frame = bytes.left(length);
    return frame.contains("Xing") || frame.contains("Info") ? length : 0;
}

} // namespace

// Rounds seconds x rate to whole frames, so 0.3 s at 44100 Hz is 13230 frames.
bool WriteTone(const QString &path, Format format, double seconds, int sampleRate, int channels,
               double frequency, double amplitude) {
    const qint64 frames = qint64(std::llround(seconds * sampleRate));
    return writeFrames(path, format, frames, sampleRate, channels,
                       sine(frequency, sampleRate, amplitude));
}

bool WriteWav(const QString &path, qint64 frames, const std::function<qint16(qint64)> &sample,
              int sampleRate, int channels) {
    return writeFrames(path, Format::Wav, frames, sampleRate, channels, sample);
}

// A lambda that ignores the frame index gives every sample the same value.
bool WriteConstantWav(const QString &path, double seconds, qint16 value, int sampleRate,
                      int channels) {
    const qint64 frames = qint64(std::llround(seconds * sampleRate));
    return WriteWav(
        path, frames, [value](qint64) { return value; }, sampleRate, channels);
}

bool WriteJoinedMp3(const QString &path, double firstSeconds, double firstFrequency,
                    double secondSeconds, double secondFrequency) {
    const QString first = path + QStringLiteral(".1");
    const QString second = path + QStringLiteral(".2");
    const bool written = writeFrames(first, Format::Mp3, qint64(firstSeconds * Rate), Rate, 2,
                                     sine(firstFrequency, Rate, 0.5)) &&
                         writeFrames(second, Format::Mp3, qint64(secondSeconds * Rate), Rate, 2,
                                     sine(secondFrequency, Rate, 0.5)) &&
                         writeBytes(path, ReadFile(first) + ReadFile(second));
    QFile::remove(first);
    QFile::remove(second);
    return written;
}

// Writes a low-quality VBR tone, then rewrites the file without its leading Info frame; returns
// false when no such frame is found, leaving the tagged file in place.
bool WriteUntaggedVbrMp3(const QString &path, double seconds, double frequency) {
    if (!writeFrames(path, Format::Mp3, qint64(seconds * Rate), Rate, 2, sine(frequency, Rate, 0.5),
                     SmallVbr))
        return false;
    const QByteArray bytes = ReadFile(path);
    const int infoFrame = infoFrameLength(bytes);
    return infoFrame > 0 && writeBytes(path, bytes.mid(infoFrame));
}

// Writes a one-second default mp3 tone and keeps only its Info frame, so the file states a length
// yet holds no audio frames.
bool WriteHeaderOnlyMp3(const QString &path) {
    if (!WriteTone(path, Format::Mp3, 1.0))
        return false;
    const QByteArray bytes = ReadFile(path);
    const int infoFrame = infoFrameLength(bytes);
    return infoFrame > 0 && writeBytes(path, bytes.left(infoFrame));
}

// Opens the file only to read the frame count libsndfile puts in SF_INFO, then closes it without
// decoding samples.
qint64 LibsndfileFrames(const QString &path) {
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return -1;
    sf_close(file);
    return info.frames;
}

// Counts sign changes of the left channel only. Example: one second of 660 Hz gives about 1320
// crossings, and 1320 / 2 / 1.0 = 660.
double Frequency(const QList<qint16> &stereo, int sampleRate) {
    // A crossing counts once the left channel is clearly on the other side, so that coding
    // noise around zero does not add crossings.
    constexpr int Margin = 1000;
    int crossings = 0;
    // Stays 0 until the signal first leaves the margin band; that first move sets a side without
    // counting a crossing.
    int side = 0;
    for (qsizetype i = 0; i < stereo.size(); i += 2) {
        const int now = stereo[i] > Margin ? 1 : stereo[i] < -Margin ? -1 : 0;
        if (now != 0 && now != side) {
            crossings += side != 0;
            side = now;
        }
    }
    // The duration uses whole frames over the rate; an empty list gives 0 instead of dividing by
    // zero.
    const double seconds = double(stereo.size() / 2) / sampleRate;
    return seconds > 0 ? crossings / 2.0 / seconds : 0.0;
}

QByteArray ReadFile(const QString &path) {
    QFile file(path);
    // A missing or unreadable file reads as an empty array.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QList<qint16> ReadRawStereo(const QString &path) {
    const QByteArray bytes = ReadFile(path);
    // Rounds down to whole stereo frames of four bytes: 10 bytes give 4 samples and the last 2
    // bytes are dropped. Bytes are copied in host byte order.
    QList<qint16> samples(bytes.size() / 4 * 2);
    // A recording file that is still empty gives no samples, and an empty list has no storage
    // to copy into.
    if (!samples.isEmpty())
        std::memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * 2);
    return samples;
}

qint64 CountFrames(const QList<qint16> &stereo, qint16 value) {
    qint64 count = 0;
    // The i + 1 < size test keeps an odd trailing sample out of the count.
    for (qsizetype i = 0; i + 1 < stereo.size(); i += 2)
        count += stereo[i] == value && stereo[i + 1] == value;
    return count;
}

// Looks at the pair at 2 x frame and 2 x frame + 1; callers keep frame below size / 2.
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
    // On an empty list the start index is -1, so the loop does not run and -1 is returned.
    for (qsizetype f = stereo.size() / 2 - 1; f >= 0; --f) {
        if (loud(stereo, f, threshold))
            return f;
    }
    return -1;
}

// Remembers the previous SDL_AUDIODRIVER before overwriting it. The input-file and delay variables
// are set only when given; a negative delay leaves the disk driver's own pacing.
DiskDriver::DiskDriver(const QString &outputFile, const QString &inputFile, int delayMs)
    : m_driver(qgetenv("SDL_AUDIODRIVER")) {
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(outputFile));
    if (!inputFile.isEmpty())
        qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(inputFile));
    if (delayMs >= 0)
        qputenv("SDL_DISKAUDIODELAY", QByteArray::number(delayMs));
}

// Puts the remembered driver value back and clears all three disk-driver variables, including any
// the constructor did not set.
DiskDriver::~DiskDriver() {
    qputenv("SDL_AUDIODRIVER", m_driver);
    qunsetenv("SDL_DISKAUDIOFILE");
    qunsetenv("SDL_DISKAUDIOFILEIN");
    qunsetenv("SDL_DISKAUDIODELAY");
}

} // namespace SoundTest
