#include "context/EngineSound.h"

bool EngineSound::engineVersionSupported() {
    return AudioEngine::versionSupported();
}

void EngineSound::openOutput() {
    m_engine.open(); // without a device the program stays silent
}

bool EngineSound::openRecording() {
    return m_engine.openRecording();
}

void EngineSound::release() {
    // The slots keep their handles; freeing them after the engine closed is harmless.
    m_engine.closeRecording();
    m_engine.close();
}

void EngineSound::playShared(const QString &path) {
    if (m_playback)
        m_playback->PlaySoundFile(path);
}

void EngineSound::setContent(const ContentLayout &layout) {
    m_playback = std::make_unique<SoundPlayback>(m_engine, layout);
}

SoundPlayback &EngineSound::playback() {
    return *m_playback;
}
