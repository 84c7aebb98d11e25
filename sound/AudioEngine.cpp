#include "sound/AudioEngine.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <sndfile.h>
#include <vector>

namespace {

constexpr int OutputRate = 44100;
constexpr int OutputChannels = 2;
constexpr int DecodeChunkFrames = 1024;

// The bytes libsndfile decodes from: an image held in memory, or a file read through a window
// of its own. Seeking into a long mp3 makes the decoder walk every frame before the target;
// through the window that costs one read call per 64 KiB instead of one per frame, and unlike
// a memory mapping it cannot fault when the file changes underneath.
struct Source {
    static constexpr qint64 WindowSize = 64 * 1024;

    QByteArray bytes; // the image, or the file's window
    std::unique_ptr<QFile> file;
    sf_count_t size = 0;
    sf_count_t offset = 0;
    sf_count_t windowStart = 0;
    sf_count_t windowLength = 0;

    sf_count_t read(char *out, sf_count_t count) {
        count = std::clamp<sf_count_t>(count, 0, std::max<sf_count_t>(0, size - offset));
        if (!file) {
            std::memcpy(out, bytes.constData() + offset, size_t(count));
            offset += count;
            return count;
        }
        sf_count_t done = 0;
        while (done < count) {
            if (offset < windowStart || offset >= windowStart + windowLength) {
                if (!file->seek(offset))
                    break;
                const qint64 got = file->read(bytes.data(), WindowSize);
                windowStart = offset;
                windowLength = std::max<qint64>(got, 0);
                if (windowLength == 0)
                    break;
            }
            const sf_count_t n = std::min(count - done, windowStart + windowLength - offset);
            std::memcpy(out + done, bytes.constData() + (offset - windowStart), size_t(n));
            done += n;
            offset += n;
        }
        return done;
    }
};

sf_count_t sourceLength(void *user) {
    return static_cast<Source *>(user)->size;
}

sf_count_t sourceSeek(sf_count_t offset, int whence, void *user) {
    auto *source = static_cast<Source *>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = source->offset;
    else if (whence == SEEK_END)
        base = source->size;
    const sf_count_t target = base + offset;
    if (target < 0 || target > source->size)
        return -1;
    source->offset = target;
    return target;
}

sf_count_t sourceRead(void *buffer, sf_count_t count, void *user) {
    return static_cast<Source *>(user)->read(static_cast<char *>(buffer), count);
}

sf_count_t sourceWrite(const void *, sf_count_t, void *) {
    return 0; // streams only read
}

sf_count_t sourceTell(void *user) {
    return static_cast<Source *>(user)->offset;
}

SF_VIRTUAL_IO sourceIo = {sourceLength, sourceSeek, sourceRead, sourceWrite, sourceTell};

std::unique_ptr<Source> readFile(const QString &path) {
    auto source = std::make_unique<Source>();
    source->file = std::make_unique<QFile>(path);
    if (!source->file->open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        source->file->size() <= 0)
        return nullptr;
    source->size = source->file->size();
    source->bytes.resize(Source::WindowSize);
    return source;
}

std::unique_ptr<Source> holdImage(const QByteArray &image) {
    auto source = std::make_unique<Source>();
    source->bytes = image;
    source->size = source->bytes.size();
    return source;
}

// An open decoder and the bytes under it.
struct Decoder {
    std::unique_ptr<Source> source;
    SNDFILE *file = nullptr;
    SF_INFO info{};
    // For file streams: which file this is, so a decoder can be kept and reused.
    QString path;
    qint64 fileSize = 0;
    qint64 modified = 0;

    Decoder() = default;
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;
    ~Decoder() {
        if (file)
            sf_close(file);
    }
};

std::unique_ptr<Decoder> openDecoder(std::unique_ptr<Source> source, AudioError &error) {
    if (!source) {
        error = AudioError::FileOpen;
        return nullptr;
    }
    auto decoder = std::make_unique<Decoder>();
    decoder->source = std::move(source);
    decoder->file = sf_open_virtual(&sourceIo, SFM_READ, &decoder->info, decoder->source.get());
    if (!decoder->file) {
        error = AudioError::FileOpen;
        return nullptr;
    }
    if (decoder->info.channels <= 0 || decoder->info.samplerate <= 0) {
        error = AudioError::Format;
        return nullptr;
    }
    return decoder;
}

// One decoded sound. The GUI thread opens, seeks and frees it; the device thread decodes and
// resamples it while `playing` is set. The position and the rate are atomics, so reading the
// position or changing the rate never holds the device thread up; `lock` guards the decoder
// state below it, and the device thread skips a stream whose lock is held by a seek rather
// than wait for it (which would starve every other stream).
struct Stream {
    std::atomic<bool> playing{false};
    std::atomic<qint64> framePosition{0}; // the frame `a` below
    std::atomic<float> rate{0};           // the sample-rate attribute
    std::mutex lock;
    std::unique_ptr<Decoder> decoder;
    SNDFILE *file = nullptr; // decoder->file
    int channels = 0;
    int fileRate = 0;
    sf_count_t frames = 0; // total frames as libsndfile reports them

    bool decodesFloat = false; // anything but 16-bit PCM is decoded as floats
    std::vector<short> chunk;
    std::vector<float> floatChunk;
    int chunkFrames = 0;
    int chunkIndex = 0;
    // Linear interpolation between frame a (at framePosition) and frame b, phase in [0, 1).
    bool primed = false;
    bool atEnd = false;       // the last frame has been played out
    bool nextMissing = false; // b is past the end of the file
    double phase = 0;
    short a[2] = {0, 0};
    short b[2] = {0, 0};

    int bytesPerFrame() const { return channels * 2; }

    bool readFrame(short out[2]) {
        if (chunkIndex >= chunkFrames && !decodeChunk())
            return false;
        const short *frame = chunk.data() + qsizetype(chunkIndex) * channels;
        out[0] = frame[0];
        out[1] = channels > 1 ? frame[1] : frame[0];
        ++chunkIndex;
        return true;
    }

    bool decodeChunk() {
        sf_count_t got = 0;
        if (decodesFloat) {
            // Decoded mp3 may exceed full scale slightly; clip rather than wrap around.
            floatChunk.resize(chunk.size());
            got = sf_readf_float(file, floatChunk.data(), DecodeChunkFrames);
            const size_t samples = size_t(std::max<sf_count_t>(got, 0)) * size_t(channels);
            for (size_t i = 0; i < samples; ++i)
                chunk[i] = short(std::lrint(std::clamp(floatChunk[i], -1.0f, 1.0f) * 32767.0f));
        } else {
            got = sf_readf_short(file, chunk.data(), DecodeChunkFrames);
        }
        chunkFrames = got > 0 ? int(got) : 0;
        chunkIndex = 0;
        return chunkFrames > 0;
    }

    // False (and the stream left where it was) when the decoder cannot reach `frame`: the
    // length of an mp3 without a header of its own is only an estimate.
    bool seekFrame(qint64 frame) {
        if (sf_seek(file, frame, SEEK_SET) < 0)
            return false;
        chunkFrames = chunkIndex = 0;
        framePosition = frame;
        primed = atEnd = nextMissing = false;
        phase = 0;
        // Decoding the first block here, on the caller's thread, keeps the decoder's catching
        // up after a seek out of the device's time budget.
        prime();
        return true;
    }

    void prime() {
        primed = true;
        if (!readFrame(a)) {
            atEnd = true;
            return;
        }
        if (!readFrame(b)) {
            nextMissing = true;
            b[0] = a[0];
            b[1] = a[1];
        }
    }

    // Adds up to `count` output frames at 44100 Hz into `mix`; returns false once the stream
    // has played out.
    bool mixInto(int *mix, int count) {
        if (!primed)
            prime();
        const double step = double(rate.load(std::memory_order_relaxed)) / OutputRate;
        qint64 position = framePosition.load(std::memory_order_relaxed);
        for (int i = 0; i < count && !atEnd; ++i) {
            const double p = phase;
            mix[2 * i] += a[0] + int(std::lround((b[0] - a[0]) * p));
            mix[2 * i + 1] += a[1] + int(std::lround((b[1] - a[1]) * p));
            phase += step;
            while (phase >= 1.0) {
                phase -= 1.0;
                ++position;
                if (nextMissing) {
                    atEnd = true;
                    break;
                }
                a[0] = b[0];
                a[1] = b[1];
                if (!readFrame(b)) {
                    nextMissing = true;
                    b[0] = a[0];
                    b[1] = a[1];
                }
            }
        }
        framePosition.store(position, std::memory_order_relaxed);
        return !atEnd;
    }
};

struct Recording {
    SDL_AudioDeviceID device = 0;
    std::atomic<bool> active{false};
    std::atomic<float> gain{1.0f};
    AudioEngine::RecordCallback append;
    std::vector<qint16> scratch;
};

struct Input {
    QString name;
    bool enabled = false;
    float volume = 1.0f;
    bool isDefault = false;
};

} // namespace

struct AudioEngine::Private {
    // The engine's own reference on SDL's audio subsystem (taken by open or openRecording).
    bool sdlAudioHeld = false;
    SDL_AudioDeviceID output = 0;
    int bufferFrames = DefaultOutputBufferFrames;
    mutable AudioError error = AudioError::Ok;

    std::mutex tableLock; // the stream table against the device thread
    std::map<SoundHandle, std::shared_ptr<Stream>> streams;
    std::vector<int> mixBuffer;
    OutputTap tap;
    mutable std::mutex statsLock;
    MixStats stats;

    bool recordingOpen = false;
    std::vector<Input> inputs;
    std::map<SoundHandle, std::unique_ptr<Recording>> recordings;

    SoundHandle nextHandle = 1;

    // Decoders of files recently freed, newest last. Reusing one skips opening and keeps the
    // decoder's index of mp3 frames, so seeking far into a long recording stays quick.
    static constexpr size_t DecoderCacheSize = 4;
    std::vector<std::unique_ptr<Decoder>> decoderCache;

    void keepDecoder(std::unique_ptr<Decoder> decoder) {
        if (!decoder || decoder->path.isEmpty())
            return;
        if (decoderCache.size() >= DecoderCacheSize)
            decoderCache.erase(decoderCache.begin());
        decoderCache.push_back(std::move(decoder));
    }

    std::unique_ptr<Decoder> takeCachedDecoder(const QFileInfo &file) {
        const QString path = file.absoluteFilePath();
        for (auto it = decoderCache.rbegin(); it != decoderCache.rend(); ++it) {
            Decoder &cached = **it;
            if (cached.path != path)
                continue;
            std::unique_ptr<Decoder> decoder = std::move(*it);
            decoderCache.erase(std::next(it).base());
            // A file changed since it was decoded is opened afresh.
            if (decoder->fileSize != file.size() ||
                decoder->modified != file.lastModified().toMSecsSinceEpoch())
                return nullptr;
            sf_seek(decoder->file, 0, SEEK_SET);
            return decoder;
        }
        return nullptr;
    }

    bool holdSdlAudio() {
        if (sdlAudioHeld)
            return true;
        // The name the sound server shows for our streams (instead of "SDL Application").
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Veltaro");
        // SDL would otherwise turn SIGINT and SIGTERM into quit events that nobody reads, and
        // the program could no longer be ended from outside (a session logging out, say).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        sdlAudioHeld = true;
        return true;
    }

    void releaseSdlAudio() {
        // Kept while capture is open: the next recording would otherwise find SDL shut down.
        if (sdlAudioHeld && output == 0 && recordings.empty() && !recordingOpen) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            sdlAudioHeld = false;
        }
    }

    std::shared_ptr<Stream> find(SoundHandle handle) const {
        auto *self = const_cast<Private *>(this);
        std::lock_guard guard(self->tableLock);
        const auto it = streams.find(handle);
        if (it == streams.end()) {
            error = AudioError::BadHandle;
            return {};
        }
        return it->second;
    }

    SoundHandle add(std::shared_ptr<Stream> stream) {
        std::lock_guard guard(tableLock);
        const SoundHandle handle = nextHandle++;
        streams.emplace(handle, std::move(stream));
        return handle;
    }

    void mix(Uint8 *out, int byteCount) {
        const auto started = std::chrono::steady_clock::now();
        const int frameCount = byteCount / (OutputChannels * 2);
        mixBuffer.assign(size_t(frameCount) * OutputChannels, 0);
        {
            std::lock_guard guard(tableLock);
            for (auto &[handle, stream] : streams) {
                if (!stream->playing.load(std::memory_order_acquire))
                    continue;
                std::unique_lock streamGuard(stream->lock, std::try_to_lock);
                if (!streamGuard.owns_lock())
                    continue; // being moved to a new position: it resumes with the next block
                if (!stream->mixInto(mixBuffer.data(), frameCount))
                    stream->playing.store(false, std::memory_order_release);
            }
        }
        auto *samples = reinterpret_cast<qint16 *>(out);
        for (size_t i = 0; i < mixBuffer.size(); ++i)
            samples[i] = qint16(std::clamp(mixBuffer[i], -32768, 32767));
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        {
            std::lock_guard guard(statsLock);
            ++stats.blocks;
            stats.totalMs += ms;
            stats.maxMs = std::max(stats.maxMs, ms);
        }
        if (tap)
            tap(samples, frameCount);
    }

    static void outputCallback(void *user, Uint8 *out, int byteCount) {
        static_cast<Private *>(user)->mix(out, byteCount);
    }

    static void captureCallback(void *user, Uint8 *in, int byteCount) {
        auto *recording = static_cast<Recording *>(user);
        if (!recording->active.load(std::memory_order_acquire))
            return;
        const float gain = recording->gain.load(std::memory_order_relaxed);
        const char *data = reinterpret_cast<const char *>(in);
        if (gain < 0.999f) {
            const int count = byteCount / 2;
            recording->scratch.resize(size_t(count));
            const auto *samples = reinterpret_cast<const qint16 *>(in);
            for (int i = 0; i < count; ++i)
                recording->scratch[size_t(i)] = qint16(std::lround(samples[i] * gain));
            data = reinterpret_cast<const char *>(recording->scratch.data());
        }
        if (!recording->append(data, byteCount))
            recording->active.store(false, std::memory_order_release);
    }

    void closeRecordingDevice(Recording &recording) {
        recording.active.store(false);
        if (recording.device) {
            SDL_CloseAudioDevice(recording.device); // waits for a callback in progress
            recording.device = 0;
        }
    }
};

AudioEngine::AudioEngine()
    : d(std::make_unique<Private>()) {
}

AudioEngine::~AudioEngine() {
    closeRecording();
    close();
}

bool AudioEngine::versionSupported() {
    SDL_version linked;
    SDL_GetVersion(&linked);
    return linked.major == 2;
}

QString AudioEngine::versionText() {
    SDL_version linked;
    SDL_GetVersion(&linked);
    return QStringLiteral("%1.%2.%3").arg(linked.major).arg(linked.minor).arg(linked.patch);
}

QString AudioEngine::VersionErrorText() {
    return QStringLiteral("播放声音的库文件版本不合适!");
}

// Output and capture both run at 44100 Hz, 2 channels, signed 16-bit.
static SDL_AudioSpec DeviceSpec(Uint16 samples) {
    SDL_AudioSpec spec{};
    spec.freq = OutputRate;
    spec.format = AUDIO_S16SYS;
    spec.channels = OutputChannels;
    spec.samples = samples;
    return spec;
}

bool AudioEngine::open() {
    d->error = AudioError::Ok;
    if (d->output) {
        SDL_PauseAudioDevice(d->output, 0);
        return true;
    }
    if (!d->holdSdlAudio()) {
        d->error = AudioError::NotInitialised;
        return false;
    }
    SDL_AudioSpec want = DeviceSpec(Uint16(d->bufferFrames));
    want.callback = &Private::outputCallback;
    want.userdata = d.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts for the device, so the mixer always works at 44100 Hz
    // stereo 16-bit.
    d->output = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!d->output) {
        // SDL stays initialised: quitting it joins the ALSA hot-plug thread, which sleeps in
        // 100 ms steps, and on a machine without a sound card the start would wait for it.
        d->error = AudioError::Device;
        return false;
    }
    SDL_PauseAudioDevice(d->output, 0);
    return true;
}

bool AudioEngine::isOpen() const {
    return d->output != 0;
}

void AudioEngine::close() {
    d->error = AudioError::Ok;
    if (d->output) {
        SDL_CloseAudioDevice(d->output);
        d->output = 0;
    }
    {
        std::lock_guard guard(d->tableLock);
        d->streams.clear();
    }
    d->decoderCache.clear();
    d->releaseSdlAudio();
}

void AudioEngine::stopOutput() {
    d->error = AudioError::Ok;
    if (d->output)
        SDL_PauseAudioDevice(d->output, 1);
}

void AudioEngine::setOutputBufferFrames(int frames) {
    d->bufferFrames = std::clamp(frames, 64, 8192);
}

int AudioEngine::outputBufferFrames() const {
    return d->bufferFrames;
}

void AudioEngine::setOutputTap(OutputTap tap) {
    if (d->output)
        SDL_LockAudioDevice(d->output);
    d->tap = std::move(tap);
    if (d->output)
        SDL_UnlockAudioDevice(d->output);
}

QString AudioEngine::outputDriver() const {
    if (!d->output)
        return {};
    const char *name = SDL_GetCurrentAudioDriver();
    return name ? QString::fromUtf8(name) : QString();
}

AudioEngine::MixStats AudioEngine::mixStats() const {
    std::lock_guard guard(d->statsLock);
    return d->stats;
}

void AudioEngine::resetMixStats() {
    std::lock_guard guard(d->statsLock);
    d->stats = MixStats();
}

bool AudioEngine::openRecording() {
    d->error = AudioError::Ok;
    if (d->recordingOpen)
        return true;
    if (!d->holdSdlAudio()) {
        d->error = AudioError::NotInitialised;
        return false;
    }
    // Probe: the default capture device must really open.
    SDL_AudioSpec want = DeviceSpec(1024);
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (!probe) {
        d->error = AudioError::NotAvailable; // SDL stays initialised, as in open()
        return false;
    }
    SDL_CloseAudioDevice(probe);

    d->inputs.clear();
    char *defaultName = nullptr;
    SDL_AudioSpec defaultSpec{};
    QString defaultInput;
    if (SDL_GetDefaultAudioInfo(&defaultName, &defaultSpec, 1) == 0 && defaultName) {
        defaultInput = QString::fromUtf8(defaultName);
        SDL_free(defaultName);
    }
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        const char *name = SDL_GetAudioDeviceName(i, 1);
        if (!name)
            continue;
        Input input;
        input.name = QString::fromUtf8(name);
        input.isDefault = !defaultInput.isEmpty() && input.name == defaultInput;
        d->inputs.push_back(input);
    }
    // The system's default input is the one switched on; without one known, the first.
    auto chosen = std::find_if(d->inputs.begin(), d->inputs.end(),
                               [](const Input &input) { return input.isDefault; });
    if (chosen == d->inputs.end() && !d->inputs.empty()) {
        chosen = d->inputs.begin();
        chosen->isDefault = true;
    }
    if (chosen != d->inputs.end())
        chosen->enabled = true;
    d->recordingOpen = true;
    return true;
}

bool AudioEngine::isRecordingOpen() const {
    return d->recordingOpen;
}

void AudioEngine::closeRecording() {
    d->error = AudioError::Ok;
    for (auto &[handle, recording] : d->recordings)
        d->closeRecordingDevice(*recording);
    d->recordings.clear();
    d->inputs.clear();
    d->recordingOpen = false;
    d->releaseSdlAudio();
}

static std::shared_ptr<Stream> makeStream(std::unique_ptr<Decoder> decoder) {
    auto stream = std::make_shared<Stream>();
    const SF_INFO &info = decoder->info;
    stream->file = decoder->file;
    stream->channels = info.channels;
    stream->fileRate = info.samplerate;
    stream->frames = info.frames;
    stream->rate = float(info.samplerate);
    stream->chunk.resize(size_t(DecodeChunkFrames) * size_t(info.channels));
    stream->decodesFloat = (info.format & SF_FORMAT_SUBMASK) != SF_FORMAT_PCM_16;
    stream->decoder = std::move(decoder);
    // The first block is decoded now, so that playing it only has to mix.
    stream->prime();
    return stream;
}

SoundHandle AudioEngine::createFileStream(const QString &path) {
    d->error = AudioError::Ok;
    if (!d->output) {
        d->error = AudioError::NotInitialised;
        return 0;
    }
    const QFileInfo file(path);
    if (!file.isFile()) {
        d->error = AudioError::FileOpen;
        return 0;
    }
    std::unique_ptr<Decoder> decoder = d->takeCachedDecoder(file);
    if (!decoder) {
        decoder = openDecoder(readFile(path), d->error);
        if (!decoder)
            return 0;
        decoder->path = file.absoluteFilePath();
        decoder->fileSize = file.size();
        decoder->modified = file.lastModified().toMSecsSinceEpoch();
    }
    return d->add(makeStream(std::move(decoder)));
}

SoundHandle AudioEngine::createMemoryStream(const QByteArray &image) {
    d->error = AudioError::Ok;
    if (!d->output) {
        d->error = AudioError::NotInitialised;
        return 0;
    }
    std::unique_ptr<Decoder> decoder = openDecoder(holdImage(image), d->error);
    if (!decoder)
        return 0;
    return d->add(makeStream(std::move(decoder)));
}

void AudioEngine::freeStream(SoundHandle handle) {
    d->error = AudioError::Ok;
    std::shared_ptr<Stream> stream;
    {
        std::lock_guard guard(d->tableLock);
        const auto it = d->streams.find(handle);
        if (it == d->streams.end()) {
            d->error = AudioError::BadHandle;
            return;
        }
        stream = std::move(it->second);
        d->streams.erase(it);
    }
    // The device thread no longer sees the stream; its decoder is kept for the next opening
    // of the same file (a lesson recording is opened again for every sentence).
    d->keepDecoder(std::move(stream->decoder));
}

bool AudioEngine::play(SoundHandle handle, bool restart) {
    d->error = AudioError::Ok;
    if (!d->output) {
        d->error = AudioError::NotInitialised;
        return false;
    }
    const auto stream = d->find(handle);
    if (!stream)
        return false;
    {
        std::lock_guard guard(stream->lock);
        if (restart)
            stream->seekFrame(0);
    }
    stream->playing.store(true, std::memory_order_release);
    SDL_PauseAudioDevice(d->output, 0);
    return true;
}

void AudioEngine::stop(SoundHandle handle) {
    d->error = AudioError::Ok;
    const auto recording = d->recordings.find(handle);
    if (recording != d->recordings.end()) {
        d->closeRecordingDevice(*recording->second);
        d->recordings.erase(recording);
        d->releaseSdlAudio();
        return;
    }
    if (const auto stream = d->find(handle))
        stream->playing.store(false, std::memory_order_release);
}

bool AudioEngine::isActive(SoundHandle handle) const {
    d->error = AudioError::Ok;
    const auto recording = d->recordings.find(handle);
    if (recording != d->recordings.end())
        return recording->second->active.load();
    const auto stream = d->find(handle);
    return stream && stream->playing.load(std::memory_order_acquire);
}

qint64 AudioEngine::position(SoundHandle handle) const {
    d->error = AudioError::Ok;
    const auto stream = d->find(handle);
    if (!stream)
        return -1;
    return stream->framePosition.load() * stream->bytesPerFrame();
}

bool AudioEngine::setPosition(SoundHandle handle, qint64 bytes) {
    d->error = AudioError::Ok;
    const auto stream = d->find(handle);
    if (!stream)
        return false;
    const qint64 frame = bytes / stream->bytesPerFrame();
    if (bytes < 0 || (stream->frames > 0 && frame > stream->frames)) {
        d->error = AudioError::Position;
        return false;
    }
    std::lock_guard guard(stream->lock);
    if (!stream->seekFrame(frame)) {
        d->error = AudioError::Position;
        return false;
    }
    return true;
}

qint64 AudioEngine::length(SoundHandle handle) const {
    d->error = AudioError::Ok;
    const auto stream = d->find(handle);
    return stream ? qint64(stream->frames) * stream->bytesPerFrame() : -1;
}

qint64 AudioEngine::secondsToBytes(SoundHandle handle, double seconds) const {
    d->error = AudioError::Ok;
    const auto stream = d->find(handle);
    if (!stream)
        return -1;
    // Whole frames, so that a position never falls between the two bytes of a sample.
    const qint64 frames = qint64(seconds * stream->fileRate);
    return frames * stream->bytesPerFrame();
}

float AudioEngine::sampleRate(SoundHandle handle) const {
    d->error = AudioError::Ok;
    const auto stream = d->find(handle);
    if (!stream)
        return 0;
    return stream->rate;
}

bool AudioEngine::setSampleRate(SoundHandle handle, float rate) {
    d->error = AudioError::Ok;
    const auto stream = d->find(handle);
    if (!stream)
        return false;
    if (!(rate > 0) || !std::isfinite(rate)) {
        d->error = AudioError::Unknown;
        return false;
    }
    stream->rate = rate;
    return true;
}

AudioError AudioEngine::lastError() const {
    return d->error;
}

QString AudioEngine::inputName(int index) const {
    d->error = AudioError::Ok;
    if (index < 0 || size_t(index) >= d->inputs.size()) {
        d->error = AudioError::NotAvailable;
        return {};
    }
    return d->inputs[size_t(index)].name;
}

std::optional<AudioInputState> AudioEngine::input(int index) const {
    d->error = AudioError::Ok;
    if (index < 0 || size_t(index) >= d->inputs.size()) {
        d->error = AudioError::NotAvailable;
        return std::nullopt;
    }
    const Input &input = d->inputs[size_t(index)];
    AudioInputState state;
    state.flags = InputTypeOfName(input.name) | (input.enabled ? 0 : InputOffFlag);
    state.volume = input.volume;
    return state;
}

bool AudioEngine::setInputEnabled(int index, bool enabled) {
    d->error = AudioError::Ok;
    if (index < 0 || size_t(index) >= d->inputs.size()) {
        d->error = AudioError::NotAvailable;
        return false;
    }
    d->inputs[size_t(index)].enabled = enabled;
    return true;
}

bool AudioEngine::setInputVolume(int index, float volume) {
    d->error = AudioError::Ok;
    if (index < 0 || size_t(index) >= d->inputs.size()) {
        d->error = AudioError::NotAvailable;
        return false;
    }
    Input &input = d->inputs[size_t(index)];
    input.volume = std::clamp(volume, 0.0f, 1.0f);
    if (input.enabled) {
        for (auto &[handle, recording] : d->recordings)
            recording->gain.store(input.volume);
    }
    return true;
}

SoundHandle AudioEngine::startRecording(RecordCallback append) {
    d->error = AudioError::Ok;
    if (!d->recordingOpen || !append) {
        d->error = AudioError::NotInitialised;
        return 0;
    }
    const auto chosen = std::find_if(d->inputs.begin(), d->inputs.end(),
                                     [](const Input &input) { return input.enabled; });
    // The default input opens as the system's default, so the sound server's routing is kept.
    QByteArray deviceName;
    if (chosen != d->inputs.end() && !chosen->isDefault)
        deviceName = chosen->name.toUtf8();

    auto recording = std::make_unique<Recording>();
    recording->append = std::move(append);
    recording->gain.store(chosen != d->inputs.end() ? chosen->volume : 1.0f);
    SDL_AudioSpec want = DeviceSpec(1024);
    want.callback = &Private::captureCallback;
    want.userdata = recording.get();
    SDL_AudioSpec have{};
    recording->device = SDL_OpenAudioDevice(deviceName.isEmpty() ? nullptr : deviceName.constData(),
                                            1, &want, &have, 0);
    if (!recording->device) {
        d->error = AudioError::Device;
        return 0;
    }
    recording->active.store(true);
    SDL_PauseAudioDevice(recording->device, 0);
    const SoundHandle handle = d->nextHandle++;
    d->recordings.emplace(handle, std::move(recording));
    return handle;
}

quint32 AudioEngine::InputTypeOfName(const QString &deviceName) {
    const QString name = deviceName.toLower();
    if (name.contains(QStringLiteral("monitor")))
        return InputTypeWave;
    if (name.contains(QStringLiteral("line")) || name.contains(QStringLiteral("线路")))
        return InputTypeLine;
    return InputTypeMicrophone;
}
