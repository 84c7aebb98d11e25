#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The model recording a take is compared with: a file, or a stretch of it.
struct ModelSound {
    QString path;
    double startSeconds = 0;
    double endSeconds = 0; // 0: to the end
    bool isEmpty() const { return path.isEmpty(); }
};

// What the recording panel shows after a take: both voices along the alignment, so that the
// same syllable stands at the same step, and the rating.
struct TakeCurves {
    // One entry per alignment step. Loudness 0..1; pitch in semitones from the voice's own
    // median, or NaN where the frame is unvoiced.
    std::vector<float> modelLoudness;
    std::vector<float> modelPitch;
    std::vector<float> takeLoudness;
    std::vector<float> takePitch;
    double similarity = 0;
    int stars = 1;
};

// Reads the model and the take, compares them and lays both along the alignment. Nothing when
// either holds no sound to compare (or aubio is missing).
std::optional<TakeCurves> CompareTake(const ModelSound &model, const QByteArray &takeImage);
