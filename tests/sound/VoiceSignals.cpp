/*
 * Synthesises vowel-like float samples: each stretch sums pitch harmonics weighted by its vowel's
 * two formants and fades at its edges, with silence padding and optional seeded noise.
 */
#include "VoiceSignals.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace VoiceSignals {

std::vector<float> Speak(const QList<Stretch> &stretches, double pitchHz, int rate, double silence,
                         double noise, double glideHz) {
    double total = 0;
    for (const Stretch &stretch : stretches)
        total += stretch.seconds;
    const size_t lead = size_t(silence * rate);
    std::vector<float> samples(lead, 0.f);
    // The phase carries across stretches, so the waveform stays continuous where vowels change.
    double phase = 0;
    double elapsed = 0;
    for (const Stretch &stretch : stretches) {
        const size_t count = size_t(stretch.seconds * rate);
        for (size_t i = 0; i < count; ++i) {
            const double t = double(i) / rate;
            const double pitch = pitchHz + glideHz * (elapsed + t) / total;
            phase += 2 * M_PI * pitch / rate;
            double value = 0;
            // Harmonics stop below Nyquist and after 39; at 150 Hz and 16000 Hz all 39 fit.
            for (int k = 1; k * pitch < rate / 2.0 && k < 40; ++k) {
                const double f = k * pitch;
                double gain = 0;
                for (double formant : {stretch.vowel.firstFormant, stretch.vowel.secondFormant})
                    gain += 1 / (1 + std::pow((f - formant) / 90, 2));
                value += gain * std::sin(k * phase) / k;
            }
            // 20 ms fades at each stretch's edges, so that stretches join as syllables do.
            const double edge = std::min({1.0, t / 0.02, (stretch.seconds - t) / 0.02});
            samples.push_back(float(0.3 * value * std::max(0.0, edge)));
        }
        elapsed += stretch.seconds;
    }
    samples.resize(samples.size() + lead, 0.f);
    if (noise > 0) {
        // The fixed seed 7 makes the noise the same on every run.
        std::mt19937 generator(7);
        std::normal_distribution<double> white(0, noise);
        for (float &sample : samples)
            sample += float(white(generator));
    }
    return samples;
}

} // namespace VoiceSignals
