#pragma once

#include <QByteArray>
#include <QtGlobal>

// The in-memory WAV file of a recording: a 44-byte header (PCM, 2 channels, 44100 Hz, 16 bits)
// followed by the samples as the engine delivers them. The header is written before recording
// with placeholder sizes and patched when the recording stops.
namespace WaveImage {

inline constexpr int HeaderSize = 44;
inline constexpr int SampleRate = 44100;
inline constexpr int Channels = 2;
inline constexpr int BytesPerSecond = SampleRate * Channels * 2;

// The header as written at the start: RIFF size 36, data size 0.
QByteArray initialHeader();
// Writes RIFF size (size - 8) at offset 4 and data size (size - 44) at offset 40.
void patchSizes(QByteArray &image);

quint32 readUInt32(const QByteArray &image, int offset);
quint16 readUInt16(const QByteArray &image, int offset);

} // namespace WaveImage
