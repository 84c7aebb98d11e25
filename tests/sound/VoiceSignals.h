#pragma once

#include <QList>
#include <vector>

// Speech-like test signals: voiced vowels made of harmonics shaped by two formants, in
// stretches, with soft edges and silence around.
namespace VoiceSignals {

struct Vowel {
    double firstFormant;
    double secondFormant;
};
inline constexpr Vowel Ee{300, 2300}; // as in "sheep"
inline constexpr Vowel Ah{750, 1200}; // as in "bad"
inline constexpr Vowel Oo{320, 850};  // as in "fool"

struct Stretch {
    Vowel vowel;
    double seconds;
};

// The stretches one after the other at `pitchHz` (rising by `glideHz` over the whole), at
// `rate` samples per second, with `silence` seconds before and after and white noise of
// `noise` amplitude throughout.
std::vector<float> Speak(const QList<Stretch> &stretches, double pitchHz = 150, int rate = 16000,
                         double silence = 0.2, double noise = 0.0, double glideHz = 0);

} // namespace VoiceSignals
