#pragma once

#include "context/ProgramSound.h"
#include "sound/AudioEngine.h"
#include "sound/SoundPlayback.h"

#include <QStringList>
#include <memory>

// Sound for tests: remembers what the frame asked of the engine. The playback it hands to the
// windows sits on an engine that is never opened, so nothing is heard.
class RecordingSound : public ProgramSound {
public:
    bool versionSupported = true;
    bool recordingOpens = true;
    int outputOpened = 0;
    int recordingProbed = 0;
    int released = 0;
    QStringList played;

    bool engineVersionSupported() override { return versionSupported; }
    void openOutput() override { ++outputOpened; }
    bool openRecording() override {
        ++recordingProbed;
        return recordingOpens;
    }
    void release() override { ++released; }
    void playShared(const QString &path) override { played.append(path); }
    void setContent(const ContentLayout &layout) override {
        m_playback = std::make_unique<SoundPlayback>(m_engine, layout);
    }
    SoundPlayback &playback() override { return *m_playback; }

private:
    AudioEngine m_engine;
    std::unique_ptr<SoundPlayback> m_playback;
};
