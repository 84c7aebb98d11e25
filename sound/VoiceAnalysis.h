#pragma once

#include <QtGlobal>
#include <optional>
#include <utility>
#include <vector>

// One voice recording as the comparison sees it: silence trimmed at both ends, then one frame
// every 10 ms with its loudness, its pitch and its spectral features.
struct VoiceProfile {
    static constexpr int Rate = 16000;        // samples per second analysed
    static constexpr int HopSamples = 160;    // 10 ms between frames
    static constexpr int WindowSamples = 512; // 32 ms spectrum window

    // The kept stretch, in frames of the whole recording.
    int firstFrame = 0;
    int frameCount = 0;
    std::vector<float> loudness; // 0 (at the silence threshold) .. 1 (the loudest frame)
    std::vector<float> pitch;    // Hz; 0 where the frame is unvoiced
    // frameCount x dimensions, row by row: normalised cepstra, their deltas and accelerations.
    int dimensions = 0;
    std::vector<float> features;
    // The same features with the frequency axis stretched and squeezed a little, as a longer
    // or shorter vocal tract (a man, a woman, a child) shifts it.
    std::vector<std::vector<float>> warpedFeatures;

    double seconds() const { return frameCount * double(HopSamples) / Rate; }
};

// What the comparison found: the alignment of the model's frames to the take's and how far
// apart they sound.
struct VoiceComparison {
    // Pairs (model frame, take frame) from both starts to both ends, each step moving one or
    // both by one frame: the same syllable stands at the same step.
    std::vector<std::pair<int, int>> path;
    double cost = 0;       // mean distance along the path
    double similarity = 0; // 0..100, 100 the same recording
    int stars = 1;         // 1..5
};

// Tunable parts of the analysis, for the evaluation benchmark; the defaults are what the
// program uses.
struct VoiceAnalysisOptions {
    // The band the features look at. Wider than a headset passes (300-3400 Hz): the model is
    // clean, and the bands a take lacks are flattened by the floor and the normalisation.
    double lowHz = 200;
    double highHz = 5000;
    int bands = 24;
    // Spectral floor below the loudest frame's mean band energy: noise under it is not heard
    // by the features, so a quiet hiss or a clean recording look alike.
    double floorDb = 30;
    // Few cepstra: the coarse shape of the spectrum tells the sounds apart; the finer detail
    // mostly tells the speakers apart.
    int cepstra = 6;
    double deltaWeight = 3.0;
    double accelerationWeight = 0.0;
    // Each frame's features scaled to length 1 before distances are taken.
    bool unitFrames = false;
    // Warps of the frequency axis tried against the other voice (1: none), this far apart.
    int warps = 5;
    double warpStep = 0.06;
    // How much more a loud (voiced, vowel) frame pair counts than a quiet one: vowels carry
    // most of what tells ship from sheep.
    double loudWeight = 2.0;
};

// The comparison of a learner's take with the model recording: trimming, loudness envelope,
// pitch (aubio's YIN), mel-band cepstra (aubio's phase vocoder and mel filter bank) with
// cepstral mean and variance normalisation and deltas, and a dynamic time warping alignment.
// Plain code over samples; no widgets.
class VoiceAnalysis {
public:
    // Mono samples at VoiceProfile::Rate (see VoiceSamples for decoding and resampling).
    // Nothing when aubio cannot be loaded or the recording holds no sound above its noise.
    static std::optional<VoiceProfile> Analyse(const std::vector<float> &samples,
                                               const VoiceAnalysisOptions &options = {});
    static VoiceComparison Compare(const VoiceProfile &model, const VoiceProfile &take,
                                   const VoiceAnalysisOptions &options = {});

    // The figure shown for a mean alignment cost: 100 at 0, falling as the cost grows.
    static double SimilarityOfCost(double cost);
    // One to five stars for a similarity figure.
    static int StarsOfSimilarity(double similarity);
};
