#include "sound/AudioEngine.h"

#include <QFile>
#include <SDL.h>
#include <algorithm>
#include <atomic>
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

// Virtual I/O of libsndfile over a byte array, for memory streams.
struct MemoryFile {
    QByteArray bytes;
    sf_count_t offset = 0;
};

sf_count_t memoryLength(void *user) {
    return static_cast<MemoryFile *>(user)->bytes.size();
}

sf_count_t memorySeek(sf_count_t offset, int whence, void *user) {
    auto *file = static_cast<MemoryFile *>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = file->offset;
    else if (whence == SEEK_END)
        base = file->bytes.size();
    const sf_count_t target = base + offset;
    if (target < 0 || target > file->bytes.size())
        return -1;
    file->offset = target;
    return target;
}

sf_count_t memoryRead(void *buffer, sf_count_t count, void *user) {
    auto *file = static_cast<MemoryFile *>(user);
    const sf_count_t available = std::max<sf_count_t>(0, file->bytes.size() - file->offset);
    const sf_count_t n = std::min(count, available);
    std::memcpy(buffer, file->bytes.constData() + file->offset, size_t(n));
    file->offset += n;
    return n;
}

sf_count_t memoryWrite(const void *, sf_count_t, void *) {
    return 0; // memory streams are read-only
}

sf_count_t memoryTell(void *user) {
    return static_cast<MemoryFile *>(user)->offset;
}

SF_VIRTUAL_IO memoryIo = {memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};

// One decoded sound. The GUI thread opens, seeks and frees it; the device thread decodes and
// resamples it while `playing` is set. `lock` guards everything below it.
struct Stream {
    std::atomic<bool> playing{false};
    std::mutex lock;
    SNDFILE *file = nullptr;
    std::unique_ptr<MemoryFile> memory;
    int channels = 0;
    int fileRate = 0;
    sf_count_t frames = 0; // total frames as libsndfile reports them
    float rate = 0;        // the sample-rate attribute

    std::vector<short> chunk;
    int chunkFrames = 0;
    int chunkIndex = 0;
    // Linear interpolation between frame a (at framePosition) and frame b, phase in [0, 1).
    bool primed = false;
    bool atEnd = false;       // the last frame has been played out
    bool nextMissing = false; // b is past the end of the file
    qint64 framePosition = 0;
    double phase = 0;
    short a[2] = {0, 0};
    short b[2] = {0, 0};

    ~Stream() {
        if (file)
            sf_close(file);
    }

    int bytesPerFrame() const { return channels * 2; }

    bool readFrame(short out[2]) {
        if (chunkIndex >= chunkFrames) {
            const sf_count_t got = sf_readf_short(file, chunk.data(), DecodeChunkFrames);
            chunkFrames = got > 0 ? int(got) : 0;
            chunkIndex = 0;
            if (chunkFrames == 0)
                return false;
        }
        const short *frame = chunk.data() + qsizetype(chunkIndex) * channels;
        out[0] = frame[0];
        out[1] = channels > 1 ? frame[1] : frame[0];
        ++chunkIndex;
        return true;
    }

    void seekFrame(qint64 frame) {
        sf_seek(file, frame, SEEK_SET);
        chunkFrames = chunkIndex = 0;
        framePosition = frame;
        primed = atEnd = nextMissing = false;
        phase = 0;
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
        const double step = double(rate) / OutputRate;
        for (int i = 0; i < count && !atEnd; ++i) {
            const double p = phase;
            mix[2 * i] += a[0] + int(std::lround((b[0] - a[0]) * p));
            mix[2 * i + 1] += a[1] + int(std::lround((b[1] - a[1]) * p));
            phase += step;
            while (phase >= 1.0) {
                phase -= 1.0;
                ++framePosition;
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

    bool recordingOpen = false;
    std::vector<Input> inputs;
    std::map<SoundHandle, std::unique_ptr<Recording>> recordings;

    SoundHandle nextHandle = 1;

    bool holdSdlAudio() {
        if (sdlAudioHeld)
            return true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        sdlAudioHeld = true;
        return true;
    }

    void releaseSdlAudio() {
        if (sdlAudioHeld && output == 0 && recordings.empty()) {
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
        const int frameCount = byteCount / (OutputChannels * 2);
        mixBuffer.assign(size_t(frameCount) * OutputChannels, 0);
        {
            std::lock_guard guard(tableLock);
            for (auto &[handle, stream] : streams) {
                if (!stream->playing.load(std::memory_order_acquire))
                    continue;
                std::lock_guard streamGuard(stream->lock);
                if (!stream->mixInto(mixBuffer.data(), frameCount))
                    stream->playing.store(false, std::memory_order_release);
            }
        }
        auto *samples = reinterpret_cast<qint16 *>(out);
        for (size_t i = 0; i < mixBuffer.size(); ++i)
            samples[i] = qint16(std::clamp(mixBuffer[i], -32768, 32767));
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
    SDL_AudioSpec want{};
    want.freq = OutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = OutputChannels;
    want.samples = Uint16(d->bufferFrames);
    want.callback = &Private::outputCallback;
    want.userdata = d.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts for the device, so the mixer always works at 44100 Hz
    // stereo 16-bit.
    d->output = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!d->output) {
        d->error = AudioError::Device;
        d->releaseSdlAudio();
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

bool AudioEngine::openRecording() {
    d->error = AudioError::Ok;
    if (d->recordingOpen)
        return true;
    if (!d->holdSdlAudio()) {
        d->error = AudioError::NotInitialised;
        return false;
    }
    // Probe: the default capture device must really open.
    SDL_AudioSpec want{};
    want.freq = OutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = OutputChannels;
    want.samples = 1024;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (!probe) {
        d->error = AudioError::NotAvailable;
        d->releaseSdlAudio();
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

static std::shared_ptr<Stream> openStream(SNDFILE *file, const SF_INFO &info) {
    auto stream = std::make_shared<Stream>();
    stream->file = file;
    stream->channels = info.channels;
    stream->fileRate = info.samplerate;
    stream->frames = info.frames;
    stream->rate = float(info.samplerate);
    stream->chunk.resize(size_t(DecodeChunkFrames) * size_t(info.channels));
    // Decoded floats (mp3) are scaled to the full 16-bit range without wrapping.
    sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    return stream;
}

SoundHandle AudioEngine::createFileStream(const QString &path) {
    d->error = AudioError::Ok;
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) {
        d->error = AudioError::FileOpen;
        return 0;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf_close(file);
        d->error = AudioError::Format;
        return 0;
    }
    return d->add(openStream(file, info));
}

SoundHandle AudioEngine::createMemoryStream(const QByteArray &image) {
    d->error = AudioError::Ok;
    auto memory = std::make_unique<MemoryFile>();
    memory->bytes = image;
    SF_INFO info{};
    SNDFILE *file = sf_open_virtual(&memoryIo, SFM_READ, &info, memory.get());
    if (!file) {
        d->error = AudioError::FileOpen;
        return 0;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf_close(file);
        d->error = AudioError::Format;
        return 0;
    }
    auto stream = openStream(file, info);
    stream->memory = std::move(memory);
    return d->add(std::move(stream));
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
    // Closed here, on the GUI thread, once the device thread no longer sees it.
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
    std::lock_guard guard(stream->lock);
    return stream->framePosition * stream->bytesPerFrame();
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
    stream->seekFrame(frame);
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
    std::lock_guard guard(stream->lock);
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
    std::lock_guard guard(stream->lock);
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
    SDL_AudioSpec want{};
    want.freq = OutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = OutputChannels;
    want.samples = 1024;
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
