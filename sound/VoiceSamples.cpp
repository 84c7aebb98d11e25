/*
 * Turns a sound file or an in-memory image into the samples the voice analysis reads. A decoder is
 * opened, and readMono picks the requested stretch, caps it at MaximumSeconds, averages the
 * channels, scales 16-bit values to -1..1 and resamples to VoiceProfile::Rate. Resample works by
 * windowed-sinc interpolation, normalised by the sum of its weights.
 */
#include "sound/VoiceSamples.h"

#include "sound/SoundDecoder.h"
#include "sound/VoiceAnalysis.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

std::vector<float> readMono(SoundDecoder &decoder, double startSeconds, double endSeconds) {
    const int rate = decoder.sampleRate();
    const int channels = decoder.channels();
    if (rate <= 0 || channels <= 0)
        return {};
    qint64 first = 0;
    qint64 last = decoder.frames();
    // The start is clamped to 0 and to the file length. At 44100 Hz, a start of 2 s and no end in
    // a 60 s file give first 88200 and last min(2646000, 88200 + 661500) = 749700.
    first = std::min<qint64>(last, qint64(std::max(0.0, startSeconds) * rate));
    if (endSeconds > 0)
        last = std::min<qint64>(last, qint64(endSeconds * rate));
    last = std::min<qint64>(last, first + qint64(VoiceSamples::MaximumSeconds * rate));
    // A seek is needed only when the stretch does not start at 0; if it fails the result is empty.
    if (last <= first || (first > 0 && !decoder.seek(first)))
        return {};
    std::vector<float> mono;
    mono.reserve(size_t(last - first));
    constexpr qint64 Block = 4096;
    std::vector<qint16> block(size_t(Block) * channels);
    qint64 left = last - first;
    while (left > 0) {
        // The count is in frames of all channels. A short or failed read ends the loop with what
        // has been read so far.
        const qint64 read = decoder.read(block.data(), std::min(Block, left));
        if (read <= 0)
            break;
        for (qint64 f = 0; f < read; ++f) {
            int sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += block[size_t(f * channels + c)];
            // In stereo, 16384 and -16384 average to 0, and 32767 in both channels gives just
            // under 1.
            mono.push_back(float(sum) / (32768.f * channels));
        }
        left -= read;
    }
    return VoiceSamples::Resample(mono, rate, VoiceProfile::Rate);
}

} // namespace

namespace VoiceSamples {

std::vector<float> FromFile(const QString &path, double startSeconds, double endSeconds) {
    AudioError error = AudioError::Ok;
    std::unique_ptr<SoundDecoder> decoder = OpenSoundFile(path, {}, error);
    if (!decoder)
        return {};
    return readMono(*decoder, startSeconds, endSeconds);
}

std::vector<float> FromImage(const QByteArray &image) {
    AudioError error = AudioError::Ok;
    std::unique_ptr<SoundDecoder> decoder = OpenSoundImage(image, error);
    if (!decoder)
        return {};
    return readMono(*decoder, 0, 0);
}

std::vector<float> Resample(const std::vector<float> &samples, int fromRate, int toRate) {
    if (fromRate == toRate || samples.empty() || fromRate <= 0 || toRate <= 0)
        return samples;
    const double step = double(fromRate) / toRate;
    // Cut-off just under the lower Nyquist frequency, in cycles per input sample.
    const double cutoff = 0.45 * std::min(1.0, double(toRate) / fromRate) * 2;
    const int halfTaps = int(std::ceil(8 / cutoff));
    // 44100 input samples at that step give 16000 output samples.
    const size_t count = size_t(double(samples.size()) / step);
    std::vector<float> out(count);
    const qint64 size = qint64(samples.size());
    for (size_t k = 0; k < count; ++k) {
        const double centre = k * step;
        const qint64 middle = qint64(centre);
        double sum = 0;
        double weights = 0;
        for (qint64 j = std::max<qint64>(0, middle - halfTaps);
             j <= std::min<qint64>(size - 1, middle + halfTaps); ++j) {
            const double x = j - centre;
            const double window = 0.5 + 0.5 * std::cos(M_PI * x / (halfTaps + 1));
            const double argument = M_PI * cutoff * x;
            const double sinc = std::abs(argument) < 1e-9 ? 1.0 : std::sin(argument) / argument;
            sum += samples[size_t(j)] * sinc * window;
            weights += sinc * window;
        }
        // Dividing by the weight sum keeps a constant signal unchanged, also near the edges, where
        // the window is cut short.
        out[k] = float(weights != 0 ? sum / weights : 0.0);
    }
    return out;
}

} // namespace VoiceSamples
