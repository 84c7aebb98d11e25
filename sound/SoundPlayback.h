#pragma once

#include "content/ContentLayout.h"
#include "sound/ChannelSlot.h"

#include <QString>

// The program-wide playback the main window owns: the engine, the shared playback channel and
// what word sounds need (content layout and voice suffix). Windows borrow it; each window with
// a typing field makes its own key-sound ChannelSlot on engine().
class SoundPlayback {
public:
    SoundPlayback(AudioEngine &engine, ContentLayout layout);

    AudioEngine &engine() const { return *m_engine; }
    const ContentLayout &layout() const { return m_layout; }
    ChannelSlot &sharedChannel() { return m_shared; }

    const QString &voiceSuffix() const { return m_voiceSuffix; }
    void setVoiceSuffix(const QString &suffix) { m_voiceSuffix = suffix; }

    // PlaySoundFile on the shared playback channel with the word's pronunciation (voice suffix
    // appended).
    void PlayWordSound(const QString &word);
    // PlayFeedbackSound on the shared playback channel.
    void PlayFeedbackSound(const QString &fileName);
    // PlayFeedbackSound on another slot (a key-sound channel, for instance).
    void PlayFeedbackSound(ChannelSlot &slot, const QString &fileName);
    // PlaySoundFile on the shared playback channel.
    void PlaySoundFile(const QString &path);
    // Stops the shared playback channel without releasing its stream.
    void stopShared() { m_shared.stop(); }

    QString wordSoundPath(const QString &word) const;

private:
    AudioEngine *m_engine;
    ContentLayout m_layout;
    QString m_voiceSuffix;
    ChannelSlot m_shared;
};
