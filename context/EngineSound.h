#pragma once

#include "context/ProgramSound.h"
#include "sound/AudioEngine.h"
#include "sound/SoundPlayback.h"

#include <memory>

// The program's sound: the audio engine with the program-wide playback on top of it.
class EngineSound : public ProgramSound {
public:
    bool engineVersionSupported() override;
    void openOutput() override;
    bool openRecording() override;
    void release() override;
    void playShared(const QString &path) override;
    void setContent(const ContentLayout &layout) override;
    SoundPlayback &playback() override;

private:
    AudioEngine m_engine;
    std::unique_ptr<SoundPlayback> m_playback;
};
