/*
 * Wraps one engine stream handle per slot. load and loadImage release any held stream before
 * asking the engine for a new one, and play, stop and isPlaying reach the engine only while a
 * handle is held. PlaySoundFile loads and then plays from the start, and WordSoundPath picks a
 * voice-specific file and falls back to the plain one.
 */
#include "sound/ChannelSlot.h"

#include "content/ContentLayout.h"

#include <QFileInfo>

ChannelSlot::ChannelSlot(AudioEngine &engine)
    : m_engine(&engine) {
}

ChannelSlot::~ChannelSlot() {
    release();
}

bool ChannelSlot::load(const QString &path) {
    // Releasing first means a failed open leaves the slot empty (handle 0) rather than still
    // holding the old stream.
    release();
    m_handle = m_engine->createFileStream(path);
    return m_handle != 0;
}

bool ChannelSlot::loadImage(const QByteArray &image) {
    release();
    m_handle = m_engine->createMemoryStream(image);
    return m_handle != 0;
}

bool ChannelSlot::play(bool restart) {
    return m_handle != 0 && m_engine->play(m_handle, restart);
}

void ChannelSlot::stop() {
    if (m_handle)
        m_engine->stop(m_handle);
}

void ChannelSlot::release() {
    if (m_handle) {
        m_engine->freeStream(m_handle);
        m_handle = 0;
    }
}

bool ChannelSlot::isPlaying() const {
    return m_handle != 0 && m_engine->isActive(m_handle);
}

void PlaySoundFile(ChannelSlot &slot, const QString &path) {
    if (slot.load(path))
        slot.play(true);
}

void PlayFeedbackSound(ChannelSlot &slot, const ContentLayout &layout, const QString &fileName) {
    PlaySoundFile(slot, layout.feedbackSound(fileName));
}

QString WordSoundPath(const ContentLayout &layout, const QString &word,
                      const QString &voiceSuffix) {
    const QString chosen = layout.soundFile(word + voiceSuffix);
    // Content recorded in one voice only would otherwise fall silent when the learner picks
    // the other one; the default recording is better than none.
    if (voiceSuffix.isEmpty() || QFileInfo::exists(chosen))
        return chosen;
    return layout.soundFile(word);
}
