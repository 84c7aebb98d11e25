#pragma once

#include "sound/AudioEngine.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>

// A sound decoded to interleaved signed 16-bit samples in its own channel count and rate.
// mp3 goes through libmpg123, which scans the whole file first, so that the length is the
// real one (also for files joined from clips and for VBR files without an Info tag) and
// every seek lands on its sample; everything else goes through libsndfile. Used by one thread
// at a time.
class SoundDecoder {
public:
    virtual ~SoundDecoder() = default;

    int channels() const { return m_channels; }
    int sampleRate() const { return m_sampleRate; }
    // The decoded length in frames.
    qint64 frames() const { return m_frames; }
    // The length the file's header gives (an mp3's Info tag, or the estimate from its size
    // and first frame that players without a scan go by); -1 when it gives none.
    qint64 headerFrames() const { return m_headerFrames; }
    bool isMp3() const { return m_mp3; }

    // Up to `frames` frames into `out` (frames x channels() samples); 0 at the end.
    virtual qint64 read(qint16 *out, qint64 frames) = 0;
    // false (the position then unknown) when the decoder cannot reach `frame`.
    virtual bool seek(qint64 frame) = 0;

protected:
    int m_channels = 0;
    int m_sampleRate = 0;
    qint64 m_frames = 0;
    qint64 m_headerFrames = -1;
    bool m_mp3 = false;
};

// A sound file, read through a window of its own; `hook` (may be empty) runs before every
// read from the disk, on the reading thread.
std::unique_ptr<SoundDecoder>
OpenSoundFile(const QString &path, const AudioEngine::FileReadHook &hook, AudioError &error);
// A sound file image held in memory.
std::unique_ptr<SoundDecoder> OpenSoundImage(const QByteArray &image, AudioError &error);
