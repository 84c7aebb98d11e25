#include "sound/AudioEngine.h"

#include "sound/DecodedStream.h"
#include "sound/SdlAudio.h"
#include "sound/SoundDecoder.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// SDL, once a device has been asked for: every caller below runs after holdSdlAudio() succeeded
// or on a device it opened.
const SdlAudioApi &sdl() {
    return *SdlAudio();
}

constexpr int OutputRate = 44100;
constexpr int OutputChannels = 2;
// Frames the decoder thread decodes for one stream before it turns to the next.
constexpr qint64 FillChunkFrames = 4096;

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

// A decoder kept after its stream was freed, with the file it decodes.
struct KeptDecoder {
    std::unique_ptr<SoundDecoder> decoder;
    QString path;
    qint64 fileSize = 0;
    qint64 modified = 0;
};

// A stream in the engine's table: for file streams, which file it decodes, so that its decoder
// can be kept and reused.
struct StreamEntry {
    std::shared_ptr<DecodedStream> stream;
    QString path;
    qint64 fileSize = 0;
    qint64 modified = 0;
};

} // namespace

struct AudioEngine::Private {
    Private() = default;
    Private(const Private &) = delete;
    Private &operator=(const Private &) = delete;
    ~Private() { stopDecoderThread(); }

    // The engine's own reference on SDL's audio subsystem (taken by open or openRecording).
    bool sdlAudioHeld = false;
    SDL_AudioDeviceID output = 0;
    int bufferFrames = DefaultOutputBufferFrames;
    mutable AudioError error = AudioError::Ok;
    FileReadHook fileReadHook;

    std::mutex tableLock; // the stream table against the device and decoder threads
    std::map<SoundHandle, StreamEntry> streams;
    std::vector<int> mixBuffer;
    OutputTap tap;
    mutable std::mutex statsLock;
    MixStats stats;

    bool recordingOpen = false;
    std::vector<Input> inputs;
    std::map<SoundHandle, std::unique_ptr<Recording>> recordings;

    SoundHandle nextHandle = 1;

    // Decoders of files recently freed, newest last. Reusing one skips opening and scanning,
    // and keeps the decoder's index of mp3 frames, so seeking far into a long recording stays
    // quick.
    static constexpr size_t DecoderCacheSize = 4;
    std::vector<KeptDecoder> decoderCache;

    // The decoder thread: fills the rings of the streams ahead of the device.
    std::thread decoderThread;
    std::mutex decodeWakeLock;
    std::condition_variable decodeWake;
    std::atomic<bool> decodeWanted{false};
    bool decoderThreadQuits = false;

    void keepDecoder(StreamEntry &entry) {
        std::unique_ptr<SoundDecoder> decoder = entry.stream->takeDecoder();
        if (!decoder || entry.path.isEmpty())
            return;
        if (decoderCache.size() >= DecoderCacheSize)
            decoderCache.erase(decoderCache.begin());
        decoderCache.push_back({std::move(decoder), entry.path, entry.fileSize, entry.modified});
    }

    std::unique_ptr<SoundDecoder> takeCachedDecoder(const QFileInfo &file) {
        const QString path = file.absoluteFilePath();
        for (auto it = decoderCache.rbegin(); it != decoderCache.rend(); ++it) {
            if (it->path != path)
                continue;
            KeptDecoder kept = std::move(*it);
            decoderCache.erase(std::next(it).base());
            // A file changed since it was decoded is opened afresh.
            if (kept.fileSize != file.size() ||
                kept.modified != file.lastModified().toMSecsSinceEpoch() || !kept.decoder->seek(0))
                return nullptr;
            return std::move(kept.decoder);
        }
        return nullptr;
    }

    bool holdSdlAudio() {
        if (sdlAudioHeld)
            return true;
        if (!SdlAudio())
            return false;
        // The name the sound server shows for our streams (instead of "SDL Application").
        sdl().SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Veltaro");
        // SDL would otherwise turn SIGINT and SIGTERM into quit events that nobody reads, and
        // the program could no longer be ended from outside (a session logging out, say).
        sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (sdl().InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        sdlAudioHeld = true;
        return true;
    }

    void releaseSdlAudio() {
        // Kept while capture is open: the next recording would otherwise find SDL shut down.
        if (sdlAudioHeld && output == 0 && recordings.empty() && !recordingOpen) {
            sdl().QuitSubSystem(SDL_INIT_AUDIO);
            sdlAudioHeld = false;
        }
    }

    std::shared_ptr<DecodedStream> find(SoundHandle handle) const {
        auto *self = const_cast<Private *>(this);
        std::lock_guard guard(self->tableLock);
        const auto it = streams.find(handle);
        if (it == streams.end()) {
            error = AudioError::BadHandle;
            return {};
        }
        return it->second.stream;
    }

    SoundHandle add(StreamEntry entry) {
        SoundHandle handle = 0;
        {
            std::lock_guard guard(tableLock);
            handle = nextHandle++;
            streams.emplace(handle, std::move(entry));
        }
        startDecoderThread();
        wakeDecoderThread();
        return handle;
    }

    // ---- the decoder thread ----

    void startDecoderThread() {
        if (!decoderThread.joinable())
            decoderThread = std::thread([this] { runDecoderThread(); });
    }

    void stopDecoderThread() {
        if (!decoderThread.joinable())
            return;
        {
            std::lock_guard guard(decodeWakeLock);
            decoderThreadQuits = true;
        }
        decodeWake.notify_one();
        decoderThread.join();
    }

    // From the GUI thread: a stream was added, moved or started.
    void wakeDecoderThread() {
        {
            std::lock_guard guard(decodeWakeLock);
            decodeWanted = true;
        }
        decodeWake.notify_one();
    }

    // From the device thread, which must not wait for the lock. A wake-up lost here is made
    // up by the decoder thread's own timeout while a stream plays.
    void wakeDecoderThreadFromDevice() {
        if (!decodeWanted.exchange(true))
            decodeWake.notify_one();
    }

    void runDecoderThread() {
        std::vector<std::shared_ptr<DecodedStream>> work;
        bool playing = false;
        for (;;) {
            {
                std::unique_lock guard(decodeWakeLock);
                const auto woken = [this] {
                    return decoderThreadQuits || decodeWanted.load();
                };
                if (playing)
                    decodeWake.wait_for(guard, std::chrono::milliseconds(20), woken);
                else
                    decodeWake.wait(guard, woken);
                if (decoderThreadQuits)
                    return;
                decodeWanted = false;
            }
            {
                std::lock_guard guard(tableLock);
                work.clear();
                for (const auto &[handle, entry] : streams)
                    work.push_back(entry.stream);
            }
            // Playing streams first; then a block for each in turn until every ring is full.
            std::stable_partition(work.begin(), work.end(),
                                  [](const auto &stream) { return stream->playing.load(); });
            for (bool progress = true; progress;) {
                progress = false;
                for (const auto &stream : work)
                    progress = stream->fill(FillChunkFrames) > 0 || progress;
            }
            playing = std::any_of(work.begin(), work.end(), [](const auto &stream) {
                return stream->playing.load() && !stream->fullyDecoded();
            });
            work.clear(); // a stream freed meanwhile ends here
        }
    }

    // ---- the device thread ----

    void mix(Uint8 *out, int byteCount) {
        const auto started = std::chrono::steady_clock::now();
        const int frameCount = byteCount / (OutputChannels * 2);
        mixBuffer.assign(size_t(frameCount) * OutputChannels, 0);
        int starved = 0;
        bool wantsDecoding = false;
        {
            std::lock_guard guard(tableLock);
            for (auto &[handle, entry] : streams) {
                DecodedStream &stream = *entry.stream;
                if (!stream.playing.load(std::memory_order_acquire))
                    continue;
                switch (stream.mixInto(mixBuffer.data(), frameCount, OutputRate)) {
                case DecodedStream::Mixed::Ended:
                    stream.playing.store(false, std::memory_order_release);
                    break;
                case DecodedStream::Mixed::Starved:
                    ++starved;
                    break;
                case DecodedStream::Mixed::Playing:
                case DecodedStream::Mixed::Skipped:
                    break;
                }
                wantsDecoding = wantsDecoding || stream.wantsFill();
            }
        }
        if (wantsDecoding)
            wakeDecoderThreadFromDevice();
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
            stats.underruns += starved;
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
            sdl().CloseAudioDevice(recording.device); // waits for a callback in progress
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
    if (!SdlAudio())
        return false;
    SDL_version linked;
    sdl().GetVersion(&linked);
    return linked.major == 2;
}

QString AudioEngine::versionText() {
    if (!SdlAudio())
        return {};
    SDL_version linked;
    sdl().GetVersion(&linked);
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
        sdl().PauseAudioDevice(d->output, 0);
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
    d->output = sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!d->output) {
        // SDL stays initialised: quitting it joins the ALSA hot-plug thread, which sleeps in
        // 100 ms steps, and on a machine without a sound card the start would wait for it.
        d->error = AudioError::Device;
        return false;
    }
    sdl().PauseAudioDevice(d->output, 0);
    return true;
}

bool AudioEngine::isOpen() const {
    return d->output != 0;
}

void AudioEngine::close() {
    d->error = AudioError::Ok;
    if (d->output) {
        sdl().CloseAudioDevice(d->output);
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
        sdl().PauseAudioDevice(d->output, 1);
}

void AudioEngine::setOutputBufferFrames(int frames) {
    d->bufferFrames = std::clamp(frames, 64, 8192);
}

int AudioEngine::outputBufferFrames() const {
    return d->bufferFrames;
}

void AudioEngine::setOutputTap(OutputTap tap) {
    if (d->output)
        sdl().LockAudioDevice(d->output);
    d->tap = std::move(tap);
    if (d->output)
        sdl().UnlockAudioDevice(d->output);
}

QString AudioEngine::outputDriver() const {
    if (!d->output)
        return {};
    const char *name = sdl().GetCurrentAudioDriver();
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
    const SDL_AudioDeviceID probe = sdl().OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (!probe) {
        d->error = AudioError::NotAvailable; // SDL stays initialised, as in open()
        return false;
    }
    sdl().CloseAudioDevice(probe);

    d->inputs.clear();
    char *defaultName = nullptr;
    SDL_AudioSpec defaultSpec{};
    QString defaultInput;
    if (sdl().GetDefaultAudioInfo(&defaultName, &defaultSpec, 1) == 0 && defaultName) {
        defaultInput = QString::fromUtf8(defaultName);
        sdl().free(defaultName);
    }
    const int count = sdl().GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        const char *name = sdl().GetAudioDeviceName(i, 1);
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
    std::unique_ptr<SoundDecoder> decoder = d->takeCachedDecoder(file);
    if (!decoder) {
        decoder = OpenSoundFile(path, d->fileReadHook, d->error);
        if (!decoder)
            return 0;
    }
    StreamEntry entry;
    entry.stream = std::make_shared<DecodedStream>(std::move(decoder));
    entry.path = file.absoluteFilePath();
    entry.fileSize = file.size();
    entry.modified = file.lastModified().toMSecsSinceEpoch();
    return d->add(std::move(entry));
}

SoundHandle AudioEngine::createMemoryStream(const QByteArray &image) {
    d->error = AudioError::Ok;
    if (!d->output) {
        d->error = AudioError::NotInitialised;
        return 0;
    }
    std::unique_ptr<SoundDecoder> decoder = OpenSoundImage(image, d->error);
    if (!decoder)
        return 0;
    StreamEntry entry;
    entry.stream = std::make_shared<DecodedStream>(std::move(decoder));
    return d->add(std::move(entry));
}

void AudioEngine::freeStream(SoundHandle handle) {
    d->error = AudioError::Ok;
    StreamEntry entry;
    {
        std::lock_guard guard(d->tableLock);
        const auto it = d->streams.find(handle);
        if (it == d->streams.end()) {
            d->error = AudioError::BadHandle;
            return;
        }
        entry = std::move(it->second);
        d->streams.erase(it);
    }
    // The device thread no longer sees the stream; its decoder is kept for the next opening
    // of the same file (a lesson recording is opened again for every sentence).
    d->keepDecoder(entry);
}

void AudioEngine::setFileReadHook(FileReadHook hook) {
    d->fileReadHook = std::move(hook);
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
    if (restart)
        stream->seekTo(0);
    stream->playing.store(true, std::memory_order_release);
    d->wakeDecoderThread();
    sdl().PauseAudioDevice(d->output, 0);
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
    if (bytes < 0 || frame > stream->frames()) {
        d->error = AudioError::Position;
        return false;
    }
    if (!stream->seekTo(frame)) {
        d->error = AudioError::Position;
        return false;
    }
    d->wakeDecoderThread();
    return true;
}

qint64 AudioEngine::length(SoundHandle handle) const {
    d->error = AudioError::Ok;
    const auto stream = d->find(handle);
    return stream ? stream->frames() * stream->bytesPerFrame() : -1;
}

qint64 AudioEngine::secondsToBytes(SoundHandle handle, double seconds) const {
    d->error = AudioError::Ok;
    const auto stream = d->find(handle);
    if (!stream)
        return -1;
    // Whole frames, so that a position never falls between the two bytes of a sample.
    const qint64 frames = qint64(seconds * stream->fileRate());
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
    recording->device = sdl().OpenAudioDevice(
        deviceName.isEmpty() ? nullptr : deviceName.constData(), 1, &want, &have, 0);
    if (!recording->device) {
        d->error = AudioError::Device;
        return 0;
    }
    recording->active.store(true);
    sdl().PauseAudioDevice(recording->device, 0);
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
