/*
 * Analyses the model stretch and the take image into voice profiles, aligns them and copies each
 * aligned pair of frames into the display curves. A missing model, or a failed analysis of either
 * recording, gives no result.
 */
#include "sound/TakeComparison.h"

#include "sound/VoiceAnalysis.h"
#include "sound/VoiceSamples.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Pitch as semitones from the voice's median, so that a high and a low voice saying the same
// tune draw the same line.
std::vector<float> relativePitch(const std::vector<float> &hz) {
    std::vector<float> voiced;
    for (float value : hz)
        if (value > 0)
            voiced.push_back(value);
    // Unvoiced frames (0 Hz) stay NaN, so the drawn pitch line breaks there.
    std::vector<float> semitones(hz.size(), std::numeric_limits<float>::quiet_NaN());
    if (voiced.empty())
        return semitones;
    // nth_element finds the upper median without a full sort. A frame at twice the median gives
    // +12 semitones, and one at half the median gives −12.
    std::nth_element(voiced.begin(), voiced.begin() + voiced.size() / 2, voiced.end());
    const double median = voiced[voiced.size() / 2];
    for (size_t i = 0; i < hz.size(); ++i)
        if (hz[i] > 0)
            semitones[i] = float(12 * std::log2(hz[i] / median));
    return semitones;
}

} // namespace

std::optional<TakeCurves> CompareTake(const ModelSound &model, const QByteArray &takeImage) {
    if (model.isEmpty())
        return std::nullopt;
    const std::optional<VoiceProfile> modelProfile = VoiceAnalysis::Analyse(
        VoiceSamples::FromFile(model.path, model.startSeconds, model.endSeconds));
    if (!modelProfile)
        return std::nullopt;
    const std::optional<VoiceProfile> takeProfile =
        VoiceAnalysis::Analyse(VoiceSamples::FromImage(takeImage));
    if (!takeProfile)
        return std::nullopt;
    const VoiceComparison comparison = VoiceAnalysis::Compare(*modelProfile, *takeProfile);
    const std::vector<float> modelPitch = relativePitch(modelProfile->pitch);
    const std::vector<float> takePitch = relativePitch(takeProfile->pitch);
    TakeCurves curves;
    // Each path step pairs a model frame i with a take frame j. A frame can repeat over several
    // steps, so all four vectors end up as long as the path.
    for (const auto &[i, j] : comparison.path) {
        curves.modelLoudness.push_back(modelProfile->loudness[i]);
        curves.modelPitch.push_back(modelPitch[i]);
        curves.takeLoudness.push_back(takeProfile->loudness[j]);
        curves.takePitch.push_back(takePitch[j]);
    }
    curves.similarity = comparison.similarity;
    curves.stars = comparison.stars;
    return curves;
}
