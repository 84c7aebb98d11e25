#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Sound for the demo edition: speech from espeak-ng, synthesised chimes, and files written
// through libsndfile. All sound is 16-bit mono at one sample rate.

inline constexpr int DemoSampleRate = 22050;

using Samples = std::vector<int16_t>;

// Speaks `text` with the espeak-ng voice `voice` ("en-us", "cmn"). The program is started with
// an argument list, so no text can change what runs. False with a message on failure.
bool Speak(const QString &text, const QString &voice, Samples &samples, QString *error);

// The samples of a WAV image (16-bit PCM, as espeak-ng writes to standard output, whose header
// may carry placeholder sizes): everything after the "data" chunk header.
bool SamplesFromWav(const QByteArray &wav, Samples &samples, int *sampleRate = nullptr);

// A tune of notes ("C5", "F#4", "-" for a rest), each a short bell-like tone.
Samples SynthesiseChime(const QStringList &notes, double noteSeconds = 0.16);

// Frequency in Hz of a note name such as "A4" (440) or "C#5"; 0 for a rest or a bad name.
double NoteFrequency(const QString &note);

Samples Silence(double seconds);
void Append(Samples &to, const Samples &from);

// Writes an mp3 (MPEG layer III) or, for names ending in ".wav" in any case, a WAV file.
bool WriteSoundFile(const QString &path, const Samples &samples, QString *error);
