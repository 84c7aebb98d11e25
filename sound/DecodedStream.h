#pragma once

#include "sound/SoundDecoder.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// One sound of the audio engine, decoded ahead into a ring of frames. Three threads share it:
//  - the GUI thread opens it, moves it (seekTo) and frees it (takeDecoder);
//  - the engine's decoder thread keeps the ring filled (fill): it is the only one that reads
//    the file while the sound plays;
//  - the device thread takes frames out of the ring, resamples them by the sample-rate
//    attribute and mixes them (mixInto). It never touches the decoder, so a slow disk can
//    delay the decoder thread but never the mix.
// The ring has one writer, which holds `decodeLock`, and one reader, which holds `mixLock`;
// a seek holds both while it empties the ring.
class DecodedStream {
public:
    // Frames decoded on the caller's thread when the stream opens or moves, so that playing
    // can begin before the decoder thread has run.
    static constexpr qint64 PrimeFrames = 8192;

    explicit DecodedStream(std::unique_ptr<SoundDecoder> decoder);
    DecodedStream(const DecodedStream &) = delete;
    DecodedStream &operator=(const DecodedStream &) = delete;

    int channels() const { return m_channels; }
    int fileRate() const { return m_fileRate; }
    qint64 frames() const { return m_frames; }
    int bytesPerFrame() const { return m_channels * 2; }

    std::atomic<bool> playing{false};
    std::atomic<qint64> framePosition{0}; // the frame being played
    std::atomic<float> rate{0};           // the sample-rate attribute

    // GUI thread. Moves to `frame` and decodes its first block; false (the stream then at an
    // unknown place) when the decoder cannot reach it.
    bool seekTo(qint64 frame);
    // GUI thread, when the stream is freed: the decoder, to be kept for the next opening.
    std::unique_ptr<SoundDecoder> takeDecoder();

    // Decoder thread. Decodes up to `maxFrames` more frames into free room of the ring;
    // returns how many, or -1 when a seek holds the decoder.
    qint64 fill(qint64 maxFrames);
    bool fullyDecoded() const { return m_decodedAll.load(std::memory_order_acquire); }
    // Less than half of the ring is left to play and the decoder has more.
    bool wantsFill() const;

    // Device thread. Adds up to `count` output frames at `outputRate` into `mix` (stereo).
    enum class Mixed {
        Playing,
        Ended,   // played out
        Starved, // the decoder has not caught up: the rest of this block stays silent
        Skipped, // being moved by a seek: resumes with the next block
    };
    Mixed mixInto(int *mix, int count, int outputRate);

private:
    enum class Next { Frame, End, Empty };
    Next takeFrame(qint16 out[2]);
    bool loadNext();
    qint64 buffered() const;
    // Decodes up to `count` frames and appends them to the ring. The caller holds decodeLock.
    qint64 decodeIntoRing(qint64 count);
    void resetPlayState();

    int m_channels = 0;
    int m_fileRate = 0;
    qint64 m_frames = 0;

    std::mutex m_decodeLock;
    std::unique_ptr<SoundDecoder> m_decoder;
    std::vector<qint16> m_scratch; // one decoded block in the file's channel count

    // Stereo frames; positions count frames since the last seek and only grow.
    std::vector<qint16> m_ring;
    quint64 m_capacity = 0; // a power of two
    std::atomic<quint64> m_written{0};
    std::atomic<quint64> m_read{0};
    std::atomic<bool> m_decodedAll{false};

    // The device thread's state, under mixLock: linear interpolation between frame a (at
    // framePosition) and frame b, phase in [0, 1).
    std::mutex m_mixLock;
    bool m_primed = false;
    bool m_atEnd = false;
    bool m_haveNext = false;
    bool m_nextMissing = false; // a is the last frame
    double m_phase = 0;
    qint16 m_a[2] = {0, 0};
    qint16 m_b[2] = {0, 0};
};
