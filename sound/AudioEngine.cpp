// The audio engine's devices: SDL held and released, the output device opened and closed, the
// capture devices and their inputs, recording.

#include "sound/AudioEngine.h"

#include "sound/AudioEnginePrivate.h"

// Private holds the device ids, stream table, inputs and decoder thread; constructing it starts no
// thread and opens no device.
AudioEngine::AudioEngine()
    : d(std::make_unique<Private>()) {
}

// Recording closes first because its release of SDL is held back while the output is open; close()
// then closes the output and makes the last release, and Private's destructor joins the decoder
// thread.
AudioEngine::~AudioEngine() {
    closeRecording();
    close();
}

// False both when SDL could not be loaded and when the loaded library is not major version 2;
// GetVersion reports the library loaded at run time.
bool AudioEngine::versionSupported() {
    if (!SdlAudio())
        return false;
    SDL_version linked;
    sdl().GetVersion(&linked);
    return linked.major == 2;
}

// Empty text when SDL could not be loaded; otherwise major.minor.patch, so 2, 26 and 5 give
// "2.26.5".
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
    // Zero-initialised, so callback and userdata stay null unless the caller sets them, as the
    // capture probe in openRecording leaves them.
    SDL_AudioSpec spec{};
    spec.freq = OutputRate;
    spec.format = AUDIO_S16SYS;
    spec.channels = OutputChannels;
    // SDL counts samples in frames per buffer; open passes bufferFrames, kept within 64..8192 by
    // setOutputBufferFrames, so it fits Uint16.
    spec.samples = samples;
    return spec;
}

// Reopening an open device only resumes it (after stopOutput, say) and leaves the stream table as
// it is.
bool AudioEngine::open() {
    d->error = AudioError::Ok;
    if (d->output) {
        sdl().PauseAudioDevice(d->output, 0);
        return true;
    }
    // holdSdlAudio does nothing more when capture already holds SDL, so the subsystem is
    // initialised once for both.
    if (!d->holdSdlAudio()) {
        d->error = AudioError::NotInitialised;
        return false;
    }
    // bufferFrames is read only here, so a new size is used from the next open after a close.
    SDL_AudioSpec want = DeviceSpec(Uint16(d->bufferFrames));
    want.callback = &Private::outputCallback;
    // userdata is Private, which outlives the device: close(), run by the destructor too, closes
    // the device before d is destroyed.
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
    // SDL opens devices paused; once unpaused the callback runs and writes silence until a stream
    // plays.
    sdl().PauseAudioDevice(d->output, 0);
    return true;
}

bool AudioEngine::isOpen() const {
    return d->output != 0;
}

// Works when nothing is open, since each step checks or has nothing to clear; the device is closed
// before the table is cleared, so no mix is running over the streams.
void AudioEngine::close() {
    d->error = AudioError::Ok;
    if (d->output) {
        sdl().CloseAudioDevice(d->output);
        d->output = 0;
    }
    {
        std::lock_guard guard(d->tableLock);
        // Cleared under tableLock so the decoder thread never copies a half-cleared table; a
        // stream it copied already lives on through its shared_ptr until it drops it. Decoders of
        // these streams are not kept, unlike in freeStream.
        d->streams.clear();
    }
    d->decoderCache.clear();
    d->releaseSdlAudio();
}

// Only the device pauses; every stream keeps its playing flag and position, so resuming continues
// them all.
void AudioEngine::stopOutput() {
    d->error = AudioError::Ok;
    if (d->output)
        sdl().PauseAudioDevice(d->output, 1);
}

void AudioEngine::setOutputBufferFrames(int frames) {
    // For example 20 becomes 64 and 10000 becomes 8192.
    d->bufferFrames = std::clamp(frames, 64, 8192);
}

int AudioEngine::outputBufferFrames() const {
    return d->bufferFrames;
}

void AudioEngine::setOutputTap(OutputTap tap) {
    // Locking waits for a mix in progress, so the callback never sees the function half-replaced;
    // with no device no callback runs.
    if (d->output)
        sdl().LockAudioDevice(d->output);
    d->tap = std::move(tap);
    if (d->output)
        sdl().UnlockAudioDevice(d->output);
}

QString AudioEngine::outputDriver() const {
    if (!d->output)
        return {};
    // Reported only while this engine's output is open, even though SDL keeps one driver per
    // process.
    const char *name = sdl().GetCurrentAudioDriver();
    return name ? QString::fromUtf8(name) : QString();
}

AudioEngine::MixStats AudioEngine::mixStats() const {
    // Copied under the lock that mix takes once per block, so the fields agree with each other.
    std::lock_guard guard(d->statsLock);
    return d->stats;
}

void AudioEngine::resetMixStats() {
    std::lock_guard guard(d->statsLock);
    d->stats = MixStats();
}

// A second call returns true without probing or listing again, so inputs keep their enabled and
// volume settings until closeRecording.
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
    // The probe has no callback and is closed at once; failing here returns before the input list
    // is touched.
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
    // With 1 SDL reports the default capture device; its name is allocated by SDL and freed with
    // SDL's free. Without a name no input is marked default here.
    if (sdl().GetDefaultAudioInfo(&defaultName, &defaultSpec, 1) == 0 && defaultName) {
        defaultInput = QString::fromUtf8(defaultName);
        sdl().free(defaultName);
    }
    const int count = sdl().GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i) {
        const char *name = sdl().GetAudioDeviceName(i, 1);
        // Skipped null names can make list indices differ from SDL's device indices;
        // startRecording opens by name, not by index.
        if (!name)
            continue;
        Input input;
        input.name = QString::fromUtf8(name);
        // Matched by exact name; an empty default name never matches.
        input.isDefault = !defaultInput.isEmpty() && input.name == defaultInput;
        d->inputs.push_back(input);
    }
    // The system's default input is the one switched on; without one known, the first.
    auto chosen = std::find_if(d->inputs.begin(), d->inputs.end(),
                               [](const Input &input) { return input.isDefault; });
    // Example: devices "A" and "B" with no default known: "A" becomes the default and is switched
    // on.
    if (chosen == d->inputs.end() && !d->inputs.empty()) {
        chosen = d->inputs.begin();
        chosen->isDefault = true;
    }
    // At most one input starts switched on; setInputEnabled can switch on more, and startRecording
    // takes the first switched-on one in list order.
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
    // Each device is closed, waiting for its callback, before clearing the map frees the Recording
    // that callback points at.
    for (auto &[handle, recording] : d->recordings)
        d->closeRecordingDevice(*recording);
    d->recordings.clear();
    d->inputs.clear();
    d->recordingOpen = false;
    // recordingOpen is cleared first so the release can quit SDL when the output is closed too.
    d->releaseSdlAudio();
}

AudioError AudioEngine::lastError() const {
    return d->error;
}

QString AudioEngine::inputName(int index) const {
    d->error = AudioError::Ok;
    // An index equal to the list size gives null text, the end marker the header describes, and
    // NotAvailable.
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
    // Example: a switched-off "Line In" gives 0x02000000 | 0x10000 = 0x02010000.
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
    // Only the flag changes; a running recording keeps its device and gain.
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
    // Clamped, so 1.5 becomes 1.0; for a switched-on input the gain reaches every running
    // recording at once through its atomic, read by the capture callback on each block.
    input.volume = std::clamp(volume, 0.0f, 1.0f);
    if (input.enabled) {
        for (auto &[handle, recording] : d->recordings)
            recording->gain.store(input.volume);
    }
    return true;
}

SoundHandle AudioEngine::startRecording(RecordCallback append) {
    d->error = AudioError::Ok;
    // An unopened capture and an empty callback both give NotInitialised and handle 0.
    if (!d->recordingOpen || !append) {
        d->error = AudioError::NotInitialised;
        return 0;
    }
    const auto chosen = std::find_if(d->inputs.begin(), d->inputs.end(),
                                     [](const Input &input) { return input.enabled; });
    // The default input opens as the system's default, so the sound server's routing is kept.
    QByteArray deviceName;
    // With no switched-on input, or the default one switched on, the name stays empty and SDL
    // opens its default device.
    if (chosen != d->inputs.end() && !chosen->isDefault)
        deviceName = chosen->name.toUtf8();

    auto recording = std::make_unique<Recording>();
    recording->append = std::move(append);
    // With no switched-on input the gain is 1, and captureCallback passes the samples through
    // unscaled, since it scales only below 0.999.
    recording->gain.store(chosen != d->inputs.end() ? chosen->volume : 1.0f);
    SDL_AudioSpec want = DeviceSpec(1024);
    want.callback = &Private::captureCallback;
    // The Recording is on the heap, so moving its unique_ptr into the map below keeps the address
    // the callback uses.
    want.userdata = recording.get();
    SDL_AudioSpec have{};
    recording->device = sdl().OpenAudioDevice(
        deviceName.isEmpty() ? nullptr : deviceName.constData(), 1, &want, &have, 0);
    // On failure the Recording is destroyed here and nextHandle does not advance.
    if (!recording->device) {
        d->error = AudioError::Device;
        return 0;
    }
    // Set before unpausing so the first delivered block reaches append.
    recording->active.store(true);
    sdl().PauseAudioDevice(recording->device, 0);
    // Recordings take handles from the same counter as streams, so stop and isActive can look a
    // handle up in recordings first without meeting a stream's handle.
    const SoundHandle handle = d->nextHandle++;
    d->recordings.emplace(handle, std::move(recording));
    return handle;
}

quint32 AudioEngine::InputTypeOfName(const QString &deviceName) {
    // Lower-cased so "Monitor of …" and "LINE IN" match; monitor is tested first, so "Line
    // Monitor" counts as a wave input.
    const QString name = deviceName.toLower();
    if (name.contains(QStringLiteral("monitor")))
        return InputTypeWave;
    if (name.contains(QStringLiteral("line")) || name.contains(QStringLiteral("线路")))
        return InputTypeLine;
    return InputTypeMicrophone;
}
