// The audio engine's streams: made from files or memory, freed, played, stopped, moved and
// sped up or slowed down; the mixer in AudioEnginePrivate.h plays them.

#include "sound/AudioEngine.h"
#include "sound/AudioEnginePrivate.h"

// The output must be open and the path a regular file; a kept decoder of the same absolute path is
// reused before the file is opened again, and add() hands out the handle and wakes the decoder
// thread.
SoundHandle AudioEngine::createFileStream(const QString &path) {
    d->error = AudioError::Ok;
    if (!d->output) {
        d->error = AudioError::NotInitialised;
        return 0;
    }
    const QFileInfo file(path);
    // Directories and missing paths fail here with FileOpen, before any decoder is opened.
    if (!file.isFile()) {
        d->error = AudioError::FileOpen;
        return 0;
    }
    // takeCachedDecoder removes a matching entry even when the file has changed, returning null,
    // so the stale decoder is dropped and the file is opened again.
    std::unique_ptr<SoundDecoder> decoder = d->takeCachedDecoder(file);
    if (!decoder) {
        // OpenSoundFile sets d->error itself when it fails.
        decoder = OpenSoundFile(path, d->fileReadHook, d->error);
        if (!decoder)
            return 0;
    }
    StreamEntry entry;
    entry.stream = std::make_shared<DecodedStream>(std::move(decoder));
    // Path, size and modification time are what takeCachedDecoder compares when this decoder is
    // reused after freeStream.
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
    // Memory streams keep an empty path, so keepDecoder never caches their decoder.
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
        // Moved out of the table under tableLock, so the mixer and the decoder thread's next copy
        // no longer see the stream.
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
    // OpenSoundFile receives it only when a file is opened, so streams created before the hook is
    // set do not get it.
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
    // Seeking before playing is set means the mixer never plays the old position; then the decoder
    // thread fills from the new one and the device is unpaused in case stopOutput paused it.
    if (restart)
        stream->seekTo(0);
    stream->playing.store(true, std::memory_order_release);
    d->wakeDecoderThread();
    sdl().PauseAudioDevice(d->output, 0);
    return true;
}

void AudioEngine::stop(SoundHandle handle) {
    d->error = AudioError::Ok;
    // Recordings are checked first: stopping one closes and forgets it, so its handle is no longer
    // valid and SDL may be released, while a stopped stream keeps its handle and position.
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
    // A recording whose append returned false stays in the map and reports inactive until stop.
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
    // Example: frame 22050 of a mono 16-bit stream (2 bytes a frame) gives 44100 bytes.
    return stream->framePosition.load() * stream->bytesPerFrame();
}

bool AudioEngine::setPosition(SoundHandle handle, qint64 bytes) {
    d->error = AudioError::Ok;
    const auto stream = d->find(handle);
    if (!stream)
        return false;
    // Division rounds down to whole frames: 10 bytes in a stereo 16-bit stream (4 bytes a frame)
    // is frame 2. A frame equal to frames(), the end, is accepted.
    const qint64 frame = bytes / stream->bytesPerFrame();
    if (bytes < 0 || frame > stream->frames()) {
        d->error = AudioError::Position;
        return false;
    }
    if (!stream->seekTo(frame)) {
        d->error = AudioError::Position;
        return false;
    }
    // Woken so the ring is filled from the new frame.
    d->wakeDecoderThread();
    return true;
}

qint64 AudioEngine::length(SoundHandle handle) const {
    d->error = AudioError::Ok;
    const auto stream = d->find(handle);
    // Example: 44100 stereo 16-bit frames give 176400 bytes.
    return stream ? stream->frames() * stream->bytesPerFrame() : -1;
}

qint64 AudioEngine::secondsToBytes(SoundHandle handle, double seconds) const {
    d->error = AudioError::Ok;
    const auto stream = d->find(handle);
    if (!stream)
        return -1;
    // Whole frames, so that a position never falls between the two bytes of a sample.
    const qint64 frames = qint64(seconds * stream->fileRate());
    // Uses the file's own rate, not the rate set with setSampleRate: 1.5 s of a 22050 Hz mono file
    // is 33075 frames, 66150 bytes; the cast truncates toward zero.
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
    // Written as !(rate > 0) so NaN is rejected along with zero and negatives; infinity fails the
    // isfinite check.
    if (!(rate > 0) || !std::isfinite(rate)) {
        d->error = AudioError::Unknown;
        return false;
    }
    // Any finite positive rate is stored as it is, with no upper bound.
    stream->rate = rate;
    return true;
}
