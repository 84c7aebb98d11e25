/*
 * Counts each call the frame makes to the sound engine, answers the two queries with preset flags
 * and keeps every played path in call order.
 */
#pragma once

#include "app/ProgramSound.h"

#include <QStringList>

// Sound for tests: remembers what the frame asked of the engine.
class RecordingSound : public ProgramSound {
public:
    // Set before starting the frame to steer its checks.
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
};
