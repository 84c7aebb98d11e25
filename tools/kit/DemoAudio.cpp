/*
 * Makes 16-bit mono sample buffers at DemoSampleRate for the demo content and writes them to disk.
 * Speak runs espeak-ng with WAV on standard output, and SamplesFromWav turns that stream into
 * samples. SynthesiseChime builds bell tones from note names through NoteFrequency. Silence and
 * Append are used to piece buffers together, and WriteSoundFile hands the finished buffer to
 * libsndfile as mp3 or WAV.
 */
#include "tools/kit/DemoAudio.h"

#include <QFile>
#include <QProcess>
#include <cmath>
#include <numbers>
#include <sndfile.h>

bool SamplesFromWav(const QByteArray &wav, Samples &samples, int *sampleRate) {
    samples.clear();
    // 44 bytes is the smallest canonical WAV header. Chunks are walked from offset 12, right after
    // the RIFF size and the "WAVE" tag.
    if (wav.size() < 44 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE")
        return false;
    qsizetype position = 12;
    while (position + 8 <= wav.size()) {
        const QByteArray id = wav.mid(position, 4);
        const auto *sizeBytes = reinterpret_cast<const uchar *>(wav.constData() + position + 4);
        // Chunk sizes are little-endian and are assembled byte by byte, so the result does not
        // depend on the host's byte order.
        const quint32 size = quint32(sizeBytes[0]) | quint32(sizeBytes[1]) << 8 |
                             quint32(sizeBytes[2]) << 16 | quint32(sizeBytes[3]) << 24;
        // The fmt body holds the format tag and channel count (2 bytes each) before the sample
        // rate, so the rate starts at body offset 4. Only its low three bytes are combined.
        if (id == "fmt " && sampleRate && position + 16 <= wav.size()) {
            const auto *fmt = reinterpret_cast<const uchar *>(wav.constData() + position + 8);
            *sampleRate = int(quint32(fmt[4]) | quint32(fmt[5]) << 8 | quint32(fmt[6]) << 16);
        }
        if (id == "data") {
            // A streamed header holds a placeholder size; the data runs to the end.
            const qsizetype begin = position + 8;
            // The declared size is ignored. Every whole 16-bit sample up to the end is taken, and
            // an odd trailing byte is dropped. Example: data at 36 in a 1000-byte image gives
            // begin 44 and (1000 - 44) / 2 = 478 samples.
            const qsizetype count = (wav.size() - begin) / 2;
            samples.resize(size_t(count));
            for (qsizetype i = 0; i < count; ++i) {
                const auto *b = reinterpret_cast<const uchar *>(wav.constData() + begin + 2 * i);
                samples[size_t(i)] = int16_t(uint16_t(b[0] | b[1] << 8));
            }
            return true;
        }
        // RIFF pads odd-sized chunks to an even length, so the extra byte is skipped. With no data
        // chunk before the end, the loop ends and the result is false.
        position += 8 + qsizetype(size) + (size & 1);
    }
    return false;
}

bool Speak(const QString &text, const QString &voice, Samples &samples, QString *error) {
    QProcess process;
    // "--" ends the options, so a text beginning with "-" is spoken, not read as an option.
    process.start(QStringLiteral("espeak-ng"),
                  {QStringLiteral("-v"), voice, QStringLiteral("-s"), QStringLiteral("140"),
                   QStringLiteral("--stdout"), QStringLiteral("--"), text});
    // Waits up to 10 s for espeak-ng to start and up to 60 s for it to finish. Closing its input
    // means it cannot block waiting on standard input.
    if (!process.waitForStarted(10000)) {
        if (error)
            *error = QStringLiteral("cannot start espeak-ng: %1").arg(process.errorString());
        return false;
    }
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("espeak-ng failed on \"%1\"").arg(text);
        return false;
    }
    int rate = 0;
    // The output is rejected unless its rate equals DemoSampleRate, because every buffer is later
    // mixed and written at that one rate without resampling.
    if (!SamplesFromWav(process.readAllStandardOutput(), samples, &rate) ||
        rate != DemoSampleRate) {
        if (error)
            *error = QStringLiteral("espeak-ng gave no usable sound for \"%1\"").arg(text);
        return false;
    }
    // espeak-ng leaves silence at both ends; trim it so spans and pauses are our own.
    const int16_t threshold = 200;
    size_t first = 0;
    while (first < samples.size() && std::abs(samples[first]) < threshold)
        ++first;
    size_t last = samples.size();
    // Both ends are trimmed at the same amplitude of 200. If no sample reaches it, samples end up
    // empty and the result is false.
    while (last > first && std::abs(samples[last - 1]) < threshold)
        --last;
    samples = Samples(samples.begin() + qsizetype(first), samples.begin() + qsizetype(last));
    return !samples.empty();
}

double NoteFrequency(const QString &note) {
    // The position of each letter in this string is its semitone above C: C 0, D 2, E 4, F 5, G 7,
    // A 9, B 11. The gaps hold the sharps.
    static const QString names = QStringLiteral("C D EF G A B");
    if (note.size() < 2 || note == u"-")
        return 0;
    const int index = int(names.indexOf(note[0]));
    // The space check keeps a name such as " 4" from matching a gap in the string.
    if (index < 0 || note[0] == u' ')
        return 0;
    int semitone = index;
    qsizetype digit = 1;
    if (note[1] == u'#') {
        ++semitone;
        digit = 2;
    }
    bool ok = false;
    const int octave = note.mid(digit).toInt(&ok);
    if (!ok)
        return 0;
    // Counts semitones from A4 in equal temperament. Example: "C#5" gives semitone 1 and octave 5,
    // so (5-4)*12 + 1 - 9 = 4, and 440 * 2^(4/12) ≈ 554.4 Hz.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

Samples SynthesiseChime(const QStringList &notes, double noteSeconds) {
    Samples samples;
    // At the default 0.16 s, each note starts 3528 samples after the last. Each rings on for a
    // further 7717 samples (0.35 s), so notes overlap, and the buffer keeps room for the last
    // note's ring.
    const auto noteLength = size_t(noteSeconds * DemoSampleRate);
    const auto ring = size_t(0.35 * DemoSampleRate);
    std::vector<double> mix(notes.size() * noteLength + ring, 0.0);
    for (qsizetype n = 0; n < notes.size(); ++n) {
        const double frequency = NoteFrequency(notes[n]);
        // A rest or a bad name adds no tone but still takes up its slot of time.
        if (frequency <= 0)
            continue;
        const size_t begin = size_t(n) * noteLength;
        const size_t length = noteLength + ring;
        for (size_t i = 0; i < length && begin + i < mix.size(); ++i) {
            const double t = double(i) / DemoSampleRate;
            // A bell: the fundamental and a softer octave, a quick attack and an exponential decay.
            const double envelope = std::min(1.0, t / 0.005) * std::exp(-t * 6.0);
            mix[begin + i] += envelope * (0.7 * std::sin(2 * std::numbers::pi * frequency * t) +
                                          0.3 * std::sin(4 * std::numbers::pi * frequency * t));
        }
    }
    samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        samples[i] = int16_t(std::clamp(mix[i] * 0.45, -1.0, 1.0) * 32000);
    return samples;
}

Samples Silence(double seconds) {
    return Samples(size_t(seconds * DemoSampleRate), 0);
}

void Append(Samples &to, const Samples &from) {
    to.insert(to.end(), from.begin(), from.end());
}

bool WriteSoundFile(const QString &path, const Samples &samples, QString *error) {
    SF_INFO info{};
    info.samplerate = DemoSampleRate;
    info.channels = 1;
    const bool wav = path.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive);
    info.format =
        wav ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16) : (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
    const QByteArray name = QFile::encodeName(path);
    SNDFILE *file = sf_open(name.constData(), SFM_WRITE, &info);
    if (!file) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2")
                         .arg(path, QString::fromUtf8(sf_strerror(nullptr)));
        return false;
    }
    if (!wav) {
        // Plain constant bit rate: small files that every decoder reads alike.
        int mode = SF_BITRATE_MODE_CONSTANT;
        sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof(mode));
        double level = 0.6;
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof(level));
    }
    // The file is always closed, even after a short write. Both the sample count and the result of
    // closing must be right for success.
    const sf_count_t written = sf_write_short(file, samples.data(), sf_count_t(samples.size()));
    const int closed = sf_close(file);
    if (written != sf_count_t(samples.size()) || closed != 0) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}
