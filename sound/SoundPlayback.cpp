/*
 * Forwards each play request to the free playback functions, on the shared channel unless a slot
 * is given, and passes along the stored content layout.
 */
#include "sound/SoundPlayback.h"

SoundPlayback::SoundPlayback(AudioEngine &engine, ContentLayout layout)
    : m_engine(&engine)
    , m_layout(std::move(layout))
    , m_shared(engine) {
}

void SoundPlayback::PlayWordSound(const QString &word) {
    ::PlaySoundFile(m_shared, wordSoundPath(word));
}

void SoundPlayback::PlayFeedbackSound(const QString &fileName) {
    ::PlayFeedbackSound(m_shared, m_layout, fileName);
}

void SoundPlayback::PlayFeedbackSound(ChannelSlot &slot, const QString &fileName) {
    ::PlayFeedbackSound(slot, m_layout, fileName);
}

void SoundPlayback::PlaySoundFile(const QString &path) {
    ::PlaySoundFile(m_shared, path);
}

QString SoundPlayback::wordSoundPath(const QString &word) const {
    // The suffix is read at each call, so a setVoiceSuffix change applies from the next word on.
    return WordSoundPath(m_layout, word, m_voiceSuffix);
}
