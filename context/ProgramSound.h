#pragma once

#include <QString>

class ContentLayout;
class SoundPlayback;

// What the program frame needs of the sound subsystem: the engine's version check, opening and
// releasing it, the recording-device probe, and the shared playback channel. The program uses the
// engine-backed implementation; tests install one that records what was asked of it.
class ProgramSound {
public:
    virtual ~ProgramSound() = default;

    // False when the engine is not the version the program was built for.
    virtual bool engineVersionSupported() = 0;
    // Opens the default output device; a failure leaves sounds silent and is not reported.
    virtual void openOutput() = 0;
    // Opens the default recording device; true when recording is available.
    virtual bool openRecording() = 0;
    // Releases the engine at the end of the program.
    virtual void release() = 0;
    // Plays a file on the shared playback channel, cutting off what that channel was playing.
    // A missing file plays nothing.
    virtual void playShared(const QString &path) = 0;

    // Called once the content folder is known, before any sound is played.
    virtual void setContent(const ContentLayout &layout) = 0;
    // The program-wide playback: the engine, the shared channel and word sounds in the chosen
    // voice. Valid after setContent().
    virtual SoundPlayback &playback() = 0;
};
