#pragma once

// The audio engine's state shared by its files: the stream table, the decoder thread that fills
// the streams' rings, and the mixer the output device calls. Only the engine's own files include
// it.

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

namespace AudioEngineParts {

// SDL, once a device has been asked for: every caller below runs after holdSdlAudio() succeeded
// or on a device it opened.
inline const SdlAudioApi &sdl() {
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

} // namespace AudioEngineParts

using namespace AudioEngineParts;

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
