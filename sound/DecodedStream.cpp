/*
 * Implements a single-writer, single-reader ring of stereo 16-bit frames between a SoundDecoder
 * and the mixer. The constructor and seekTo prime the ring on the calling thread, fill appends
 * more through decodeIntoRing, and mixInto pulls frames through takeFrame and loadNext and
 * resamples them by linear interpolation. m_written and m_read only grow and are masked into the
 * ring, so their difference is the number of buffered frames. decodeLock guards the decoder and
 * the write side, mixLock guards the interpolation state, and seekTo takes both in that order.
 */
#include "sound/DecodedStream.h"

#include <algorithm>
#include <bit>
#include <cmath>

DecodedStream::DecodedStream(std::unique_ptr<SoundDecoder> decoder)
    : m_channels(decoder->channels())
    , m_fileRate(decoder->sampleRate())
    , m_frames(decoder->frames())
    , m_decoder(std::move(decoder)) {
    rate = float(m_fileRate);
    // About a second and a half ahead: far more than any read of a slow disk should take.
    m_capacity = std::bit_ceil(quint64(std::max(m_fileRate, 8192)));
    m_ring.resize(size_t(m_capacity) * 2);
    // A decoder that yields nothing in the first block marks the stream fully decoded at once, so
    // the first mix reports Ended instead of Starved.
    if (decodeIntoRing(PrimeFrames) == 0)
        m_decodedAll = true;
}

qint64 DecodedStream::buffered() const {
    return qint64(m_written.load(std::memory_order_acquire) -
                  m_read.load(std::memory_order_acquire));
}

qint64 DecodedStream::decodeIntoRing(qint64 count) {
    const quint64 written = m_written.load(std::memory_order_relaxed);
    // The acquire load of m_read pairs with the release store in takeFrame, so a slot is
    // overwritten only after the mixer has copied it out.
    const quint64 free = m_capacity - (written - m_read.load(std::memory_order_acquire));
    count = std::min<qint64>(count, qint64(free));
    if (count <= 0)
        return 0;
    m_scratch.resize(size_t(count * m_channels));
    // A negative read result counts as no frames.
    const qint64 got = std::max<qint64>(0, m_decoder->read(m_scratch.data(), count));
    const quint64 mask = m_capacity - 1;
    for (qint64 i = 0; i < got; ++i) {
        const qint16 *in = m_scratch.data() + i * m_channels;
        qint16 *out = m_ring.data() + ((written + quint64(i)) & mask) * 2;
        out[0] = in[0];
        // Mono is copied into both ring channels, and channels beyond the second are dropped.
        out[1] = m_channels > 1 ? in[1] : in[0];
    }
    // The release store makes the copied frames visible before the reader can see the new count.
    m_written.store(written + quint64(got), std::memory_order_release);
    return got;
}

bool DecodedStream::seekTo(qint64 frame) {
    std::lock_guard decodeGuard(m_decodeLock);
    if (!m_decoder || !m_decoder->seek(frame))
        return false;
    // The first block is decoded here, on the caller's thread, before the mixer sees the new
    // position; the decoder thread decodes the rest. Meanwhile the mixer skips this stream.
    std::lock_guard mixGuard(m_mixLock);
    // Both counters restart at 0 only while both locks keep the decoder thread and the mixer off
    // the ring.
    m_written.store(0, std::memory_order_relaxed);
    m_read.store(0, std::memory_order_relaxed);
    m_decodedAll.store(decodeIntoRing(PrimeFrames) == 0, std::memory_order_release);
    framePosition.store(frame);
    resetPlayState();
    return true;
}

std::unique_ptr<SoundDecoder> DecodedStream::takeDecoder() {
    std::lock_guard decodeGuard(m_decodeLock);
    return std::move(m_decoder);
}

qint64 DecodedStream::fill(qint64 maxFrames) {
    // While a seek holds the decoder, the decoder thread gets -1 at once instead of waiting.
    std::unique_lock decodeGuard(m_decodeLock, std::try_to_lock);
    if (!decodeGuard.owns_lock())
        return -1;
    if (!m_decoder || m_decodedAll.load(std::memory_order_relaxed))
        return 0;
    const quint64 free = m_capacity - (m_written.load(std::memory_order_relaxed) -
                                       m_read.load(std::memory_order_acquire));
    if (free == 0)
        return 0;
    const qint64 got = decodeIntoRing(std::min<qint64>(maxFrames, qint64(free)));
    // A read of zero frames while there is free room is taken as the end of the file.
    if (got == 0)
        m_decodedAll.store(true, std::memory_order_release);
    return got;
}

bool DecodedStream::wantsFill() const {
    return !fullyDecoded() && buffered() < qint64(m_capacity / 2);
}

void DecodedStream::resetPlayState() {
    m_primed = m_atEnd = m_haveNext = m_nextMissing = false;
    m_phase = 0;
}

DecodedStream::Next DecodedStream::takeFrame(qint16 out[2]) {
    const quint64 read = m_read.load(std::memory_order_relaxed);
    if (read == m_written.load(std::memory_order_acquire)) {
        if (!m_decodedAll.load(std::memory_order_acquire))
            return Next::Empty;
        // Frames written just before the decoder reached the end are still to be played.
        if (read == m_written.load(std::memory_order_acquire))
            return Next::End;
    }
    const qint16 *frame = m_ring.data() + (read & (m_capacity - 1)) * 2;
    out[0] = frame[0];
    out[1] = frame[1];
    m_read.store(read + 1, std::memory_order_release);
    return Next::Frame;
}

// Makes b the frame after a (or a again when a is the last); false when it is not decoded yet.
bool DecodedStream::loadNext() {
    if (m_haveNext || m_nextMissing)
        return true;
    switch (takeFrame(m_b)) {
    case Next::Frame:
        m_haveNext = true;
        return true;
    case Next::End:
        m_nextMissing = true;
        m_b[0] = m_a[0];
        m_b[1] = m_a[1];
        return true;
    case Next::Empty:
        break;
    }
    return false;
}

DecodedStream::Mixed DecodedStream::mixInto(int *mix, int count, int outputRate) {
    std::unique_lock mixGuard(m_mixLock, std::try_to_lock);
    if (!mixGuard.owns_lock())
        return Mixed::Skipped;
    if (m_atEnd)
        return Mixed::Ended;
    if (!m_primed) {
        switch (takeFrame(m_a)) {
        case Next::Empty:
            return Mixed::Starved;
        case Next::End:
            m_atEnd = true;
            return Mixed::Ended;
        case Next::Frame:
            m_primed = true;
            break;
        }
    }
    // step is the number of file frames per output frame: a rate of 22050 mixed at 44100 gives
    // 0.5, so each file frame feeds two output frames.
    const double step = double(rate.load(std::memory_order_relaxed)) / outputRate;
    qint64 position = framePosition.load(std::memory_order_relaxed);
    Mixed result = Mixed::Playing;
    for (int i = 0; i < count && result == Mixed::Playing; ++i) {
        while (m_phase >= 1.0) {
            if (!loadNext()) {
                result = Mixed::Starved;
                break;
            }
            m_phase -= 1.0;
            ++position;
            if (m_nextMissing) {
                m_atEnd = true;
                result = Mixed::Ended;
                break;
            }
            m_a[0] = m_b[0];
            m_a[1] = m_b[1];
            m_haveNext = false;
        }
        if (result != Mixed::Playing)
            break;
        if (!loadNext()) {
            result = Mixed::Starved;
            break;
        }
        // With a = 1000, b = 2000 and phase 0.25, this adds 1250 to the mix.
        mix[2 * i] += m_a[0] + int(std::lround((m_b[0] - m_a[0]) * m_phase));
        mix[2 * i + 1] += m_a[1] + int(std::lround((m_b[1] - m_a[1]) * m_phase));
        m_phase += step;
    }
    framePosition.store(position, std::memory_order_relaxed);
    return result;
}
