#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// Sounds as the voice comparison reads them: mono, at VoiceProfile::Rate, as floats in -1..1,
// and never longer than MaximumSeconds: a longer sound is cut there, so that a stray long file
// cannot hold the window up (the alignment grows with the product of both lengths), while the
// longest lesson sentence still fits.
namespace VoiceSamples {

inline constexpr double MaximumSeconds = 15;

// The file through the program's decoders (mp3, WAV, ...); the stretch from `startSeconds` to
// `endSeconds` (0: to the end), as a lesson span names it. Empty when the file cannot be read
// or the stretch is empty.
std::vector<float> FromFile(const QString &path, double startSeconds = 0, double endSeconds = 0);
// A sound file image held in memory (a recording's WAV image).
std::vector<float> FromImage(const QByteArray &image);

// Mono samples at `fromRate` to `toRate`, through a windowed-sinc low-pass.
std::vector<float> Resample(const std::vector<float> &samples, int fromRate, int toRate);

} // namespace VoiceSamples
