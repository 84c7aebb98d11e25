#include "sound/SoundDecoder.h"

#include "sound/CodecLibraries.h"
#include "sound/SoundFileInfo.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The bytes a decoder reads: an image held in memory, or a file read through a window of its
// own. Seeking into a long mp3 makes a decoder walk every frame before the target; through the
// window that costs one read call per 64 KiB instead of one per frame, and unlike a memory
// mapping it cannot fault when the file changes underneath.
struct Source {
    static constexpr qint64 WindowSize = 64 * 1024;

    QByteArray bytes; // the image, or the file's window
    std::unique_ptr<QFile> file;
    AudioEngine::FileReadHook hook;
    qint64 size = 0;
    qint64 offset = 0;
    qint64 windowStart = 0;
    qint64 windowLength = 0;

    qint64 read(char *out, qint64 count) {
        count = std::clamp<qint64>(count, 0, std::max<qint64>(0, size - offset));
        if (!file) {
            std::memcpy(out, bytes.constData() + offset, size_t(count));
            offset += count;
            return count;
        }
        qint64 done = 0;
        while (done < count) {
            if (offset < windowStart || offset >= windowStart + windowLength) {
                if (hook)
                    hook(offset, WindowSize);
                if (!file->seek(offset))
                    break;
                const qint64 got = file->read(bytes.data(), WindowSize);
                windowStart = offset;
                windowLength = std::max<qint64>(got, 0);
                if (windowLength == 0)
                    break;
            }
            const qint64 n = std::min(count - done, windowStart + windowLength - offset);
            std::memcpy(out + done, bytes.constData() + (offset - windowStart), size_t(n));
            done += n;
            offset += n;
        }
        return done;
    }

    qint64 seek(qint64 to, int whence) {
        qint64 base = 0;
        if (whence == SEEK_CUR)
            base = offset;
        else if (whence == SEEK_END)
            base = size;
        const qint64 target = base + to;
        if (target < 0 || target > size)
            return -1;
        offset = target;
        return target;
    }

    // The first bytes, to tell the format by; the position is left at the start.
    QByteArray head(qint64 count) {
        QByteArray start(int(std::min(count, size)), '\0');
        start.resize(int(read(start.data(), start.size())));
        offset = 0;
        return start;
    }
};

std::unique_ptr<Source> fileSource(const QString &path, const AudioEngine::FileReadHook &hook) {
    auto source = std::make_unique<Source>();
    source->file = std::make_unique<QFile>(path);
    if (!source->file->open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        source->file->size() <= 0)
        return nullptr;
    source->size = source->file->size();
    source->hook = hook;
    source->bytes.resize(Source::WindowSize);
    return source;
}

std::unique_ptr<Source> imageSource(const QByteArray &image) {
    if (image.isEmpty())
        return nullptr;
    auto source = std::make_unique<Source>();
    source->bytes = image;
    source->size = source->bytes.size();
    return source;
}

// An MPEG audio frame header at the start: an ID3v2 tag, or a frame sync with a valid layer,
// bit rate and sample rate.
bool looksLikeMpeg(const QByteArray &head) {
    if (head.startsWith("ID3"))
        return true;
    if (head.size() < 4)
        return false;
    const auto b = [&](int i) {
        return quint8(head[i]);
    };
    const bool sync = b(0) == 0xFF && (b(1) & 0xE0) == 0xE0;
    const int version = (b(1) >> 3) & 3; // 1 is reserved
    const int layer = (b(1) >> 1) & 3;   // 0 is reserved
    const int bitRate = b(2) >> 4;       // 15 is invalid
    const int sampleRate = (b(2) >> 2) & 3;
    return sync && version != 1 && layer != 0 && bitRate != 15 && sampleRate != 3;
}

// ---- libsndfile ----

sf_count_t sfLength(void *user) {
    return static_cast<Source *>(user)->size;
}
sf_count_t sfSeek(sf_count_t offset, int whence, void *user) {
    return static_cast<Source *>(user)->seek(offset, whence);
}
sf_count_t sfRead(void *buffer, sf_count_t count, void *user) {
    return static_cast<Source *>(user)->read(static_cast<char *>(buffer), count);
}
sf_count_t sfWrite(const void *, sf_count_t, void *) {
    return 0; // decoders only read
}
sf_count_t sfTell(void *user) {
    return static_cast<Source *>(user)->offset;
}
SF_VIRTUAL_IO sfIo = {sfLength, sfSeek, sfRead, sfWrite, sfTell};

class SndfileDecoder final : public SoundDecoder {
public:
    ~SndfileDecoder() override {
        if (m_file)
            m_sf->close(m_file);
    }

    // false with `mpeg` set when libsndfile found an MPEG stream, which libmpg123 decodes.
    bool open(std::unique_ptr<Source> source, AudioError &error, bool &mpeg) {
        m_source = std::move(source);
        if (!m_sf) {
            error = AudioError::FileOpen;
            return false;
        }
        SF_INFO info{};
        m_file = m_sf->openVirtual(&sfIo, SFM_READ, &info, m_source.get());
        if (!m_file) {
            error = AudioError::FileOpen;
            return false;
        }
        if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
            mpeg = true;
            return false;
        }
        if (info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
            error = AudioError::Format;
            return false;
        }
        m_channels = info.channels;
        m_sampleRate = info.samplerate;
        m_frames = info.frames;
        m_headerFrames = info.frames;
        m_float = (info.format & SF_FORMAT_SUBMASK) != SF_FORMAT_PCM_16;
        return true;
    }

    std::unique_ptr<Source> takeSource() {
        if (m_file)
            m_sf->close(m_file);
        m_file = nullptr;
        m_source->offset = 0;
        return std::move(m_source);
    }

    qint64 read(qint16 *out, qint64 frames) override {
        if (!m_float)
            return std::max<sf_count_t>(0, m_sf->readfShort(m_file, out, frames));
        // Anything but 16-bit PCM may exceed full scale slightly; clip rather than wrap.
        m_floats.resize(size_t(frames * m_channels));
        const sf_count_t got =
            std::max<sf_count_t>(0, m_sf->readfFloat(m_file, m_floats.data(), frames));
        for (size_t i = 0; i < size_t(got * m_channels); ++i)
            out[i] = qint16(std::lrint(std::clamp(m_floats[i], -1.0f, 1.0f) * 32767.0f));
        return got;
    }

    bool seek(qint64 frame) override { return m_sf->seek(m_file, frame, SEEK_SET) >= 0; }

private:
    const SndfileApi *m_sf = Sndfile();
    std::unique_ptr<Source> m_source;
    SNDFILE *m_file = nullptr;
    bool m_float = false;
    std::vector<float> m_floats;
};

// ---- libmpg123 ----

mpg123_ssize_t mpgRead(void *user, void *buffer, size_t count) {
    return static_cast<Source *>(user)->read(static_cast<char *>(buffer), qint64(count));
}
off_t mpgSeek(void *user, off_t offset, int whence) {
    return off_t(static_cast<Source *>(user)->seek(offset, whence));
}

class Mpg123Decoder final : public SoundDecoder {
public:
    ~Mpg123Decoder() override {
        if (m_handle) {
            m_mpg->close(m_handle);
            m_mpg->destroy(m_handle);
        }
    }

    bool open(std::unique_ptr<Source> source, AudioError &error) {
        m_source = std::move(source);
        m_mp3 = true;
        error = AudioError::FileOpen;
        if (!m_mpg)
            return false;
        int code = MPG123_OK;
        m_handle = m_mpg->create(nullptr, &code);
        if (!m_handle)
            return false;
        m_mpg->param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        // A full index (grown as needed), so that a seek far into a long recording starts
        // decoding close to its target.
        m_mpg->param(m_handle, MPG123_INDEX_SIZE, -1000, 0);
        if (m_mpg->replaceReaderHandle(m_handle, &mpgRead, &mpgSeek, nullptr) != MPG123_OK ||
            !openStream(error))
            return false;
        m_headerFrames = std::max<qint64>(-1, m_estimate);
        long joined = 0;
        double unused = 0;
        if (m_mpg->getState(m_handle, MPG123_FRANKENSTEIN, &joined, &unused) == MPG123_OK &&
            joined != 0) {
            // Clips joined one after the other: the first clip's Info tag would trim and shift
            // the whole stream, and seeks into the later clips would land hundreds of samples
            // off. Read as plain frames, every clip is whole and every seek exact.
            m_mpg->close(m_handle);
            m_mpg->param(m_handle, MPG123_ADD_FLAGS, MPG123_IGNORE_INFOFRAME, 0);
            m_source->offset = 0;
            if (!openStream(error))
                return false;
        }
        error = AudioError::Ok;
        return true;
    }

    qint64 read(qint16 *out, qint64 frames) override {
        const size_t wanted = size_t(frames * m_channels) * sizeof(qint16);
        size_t done = 0;
        while (done < wanted) {
            size_t got = 0;
            const int code = m_mpg->read(m_handle, reinterpret_cast<unsigned char *>(out) + done,
                                         wanted - done, &got);
            done += got;
            if (code == MPG123_NEW_FORMAT)
                continue;
            if (code != MPG123_OK)
                break; // the end, or an error that ends the sound
        }
        return qint64(done / sizeof(qint16)) / m_channels;
    }

    // libmpg123 lands on the right sample, but what it decodes first after a seek can come out
    // silent and then faded in for up to four frames (the bit reservoir and the filter bank
    // start empty; files written by libsndfile show it). So the decoder starts eight frames
    // early and decodes up to the target.
    bool seek(qint64 frame) override {
        constexpr qint64 WarmUpFrames = 8 * 1152;
        const qint64 from = std::max<qint64>(0, frame - WarmUpFrames);
        if (m_mpg->seek(m_handle, off_t(from), SEEK_SET) < 0)
            return false;
        m_warmUp.resize(size_t(WarmUpFrames * m_channels));
        for (qint64 left = frame - from; left > 0;) {
            const qint64 got = read(m_warmUp.data(), left);
            if (got <= 0)
                return false;
            left -= got;
        }
        return true;
    }

private:
    // Opens the source from its start, takes the format of its first frame and scans it.
    bool openStream(AudioError &error) {
        allowOnly(0, 0);
        if (m_mpg->openHandle(m_handle, m_source.get()) != MPG123_OK)
            return false;
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (m_mpg->getFormat(m_handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
            channels <= 0) {
            error = AudioError::Format;
            return false;
        }
        // The first part's format holds for the whole stream: a later part joined on in
        // another format is converted to it rather than changing the stream under the mixer.
        allowOnly(rate, channels);
        m_channels = channels;
        m_sampleRate = int(rate);
        m_estimate = m_mpg->length(m_handle);
        // The scan walks every frame: the exact length, and an index for exact seeks. Should
        // it fail, the header's length is all there is.
        m_mpg->scan(m_handle);
        m_frames = std::max<qint64>(0, m_mpg->length(m_handle));
        return true;
    }

    // rate 0: every rate the library offers, mono or stereo; always signed 16-bit.
    void allowOnly(long rate, int channels) {
        m_mpg->formatNone(m_handle);
        const long *rates = nullptr;
        size_t count = 0;
        m_mpg->rates(&rates, &count);
        const int layout = channels == 1   ? MPG123_MONO
                           : channels == 2 ? MPG123_STEREO
                                           : (MPG123_MONO | MPG123_STEREO);
        for (size_t i = 0; i < count; ++i) {
            if (rate == 0 || rates[i] == rate)
                m_mpg->format(m_handle, rates[i], layout, MPG123_ENC_SIGNED_16);
        }
    }

    const Mpg123Api *m_mpg = Mpg123();
    std::unique_ptr<Source> m_source;
    mpg123_handle *m_handle = nullptr;
    qint64 m_estimate = -1; // the length before the scan
    std::vector<qint16> m_warmUp;
};

std::unique_ptr<SoundDecoder> openDecoder(std::unique_ptr<Source> source, AudioError &error) {
    if (!source) {
        error = AudioError::FileOpen;
        return nullptr;
    }
    error = AudioError::Ok;
    if (!looksLikeMpeg(source->head(4))) {
        auto decoder = std::make_unique<SndfileDecoder>();
        bool mpeg = false;
        if (decoder->open(std::move(source), error, mpeg))
            return decoder;
        if (!mpeg)
            return nullptr;
        source = decoder->takeSource(); // MPEG after some leading bytes
    }
    auto decoder = std::make_unique<Mpg123Decoder>();
    if (!decoder->open(std::move(source), error))
        return nullptr;
    return decoder;
}

} // namespace

std::unique_ptr<SoundDecoder>
OpenSoundFile(const QString &path, const AudioEngine::FileReadHook &hook, AudioError &error) {
    return openDecoder(fileSource(path, hook), error);
}

std::unique_ptr<SoundDecoder> OpenSoundImage(const QByteArray &image, AudioError &error) {
    return openDecoder(imageSource(image), error);
}

SoundFileInfo ReadSoundFileInfo(const QString &path) {
    SoundFileInfo info;
    AudioError error = AudioError::Ok;
    const std::unique_ptr<SoundDecoder> decoder = OpenSoundFile(path, {}, error);
    if (!decoder) {
        // A sound file's header without a sound after it (an mp3's tags or Info frame alone).
        info.readable = error == AudioError::Format;
        return info;
    }
    info.readable = true;
    info.mp3 = decoder->isMp3();
    info.sampleRate = decoder->sampleRate();
    info.channels = decoder->channels();
    info.frames = decoder->frames();
    info.headerFrames = decoder->headerFrames();
    return info;
}
