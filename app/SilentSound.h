#pragma once

#include "app/ProgramSound.h"

// Sound when no engine is at hand: every request is accepted and nothing is heard.
class SilentSound : public ProgramSound {
public:
    bool engineVersionSupported() override { return true; }
    void openOutput() override {}
    bool openRecording() override { return false; }
    void release() override {}
    void playShared(const QString &) override {}
};
