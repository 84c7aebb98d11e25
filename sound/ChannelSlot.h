#pragma once

#include "sound/AudioEngine.h"

#include <QString>

class ContentLayout;

// A channel slot holds at most one open stream. Loading or playing on it releases the stream it
// held first, so on one slot a new sound cuts off the previous one; different slots overlap.
// The slot releases its stream when it is destroyed; the engine must outlive it.
class ChannelSlot {
public:
    explicit ChannelSlot(AudioEngine &engine);
    ~ChannelSlot();
    ChannelSlot(const ChannelSlot &) = delete;
    ChannelSlot &operator=(const ChannelSlot &) = delete;

    AudioEngine &engine() const { return *m_engine; }
    SoundHandle handle() const { return m_handle; } // 0 = none

    // Releases the held stream and opens `path` (or the image) in its place, without playing.
    // Returns whether a stream is now held.
    bool load(const QString &path);
    bool loadImage(const QByteArray &image);
    // Plays what the slot holds (from the start when restart); false when it holds nothing.
    bool play(bool restart = false);
    // Stops the held stream without releasing it (a window closing).
    void stop();
    // Stops and releases the held stream.
    void release();
    bool isPlaying() const;

private:
    AudioEngine *m_engine;
    SoundHandle m_handle = 0;
};

// Releases the slot's stream, opens the file and plays it once from the start. A missing or
// unreadable file plays nothing and reports nothing; the slot then holds no stream.
void PlaySoundFile(ChannelSlot &slot, const QString &path);

// PlaySoundFile with Data/sndsoft/<fileName>.
void PlayFeedbackSound(ChannelSlot &slot, const ContentLayout &layout, const QString &fileName);

// The pronunciation file of an English word: the voice suffix is appended before the file-name
// form. When the content has no recording in that voice, the default voice's file is used. Chinese
// texts take no suffix: use ContentLayout::soundFile directly for them.
QString WordSoundPath(const ContentLayout &layout, const QString &word, const QString &voiceSuffix);
