#pragma once

#include <QString>
#include <QtGlobal>

// What a sound file holds, as the audio engine decodes it, next to what its header claims.
struct SoundFileInfo {
    bool readable = false; // a sound file (which may hold no sound: frames 0)
    bool mp3 = false;
    int sampleRate = 0;
    int channels = 0;
    qint64 frames = 0;        // decoded length
    qint64 headerFrames = -1; // length the header gives, -1 when none

    double seconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }
    double headerSeconds() const {
        return sampleRate > 0 && headerFrames >= 0 ? double(headerFrames) / sampleRate : 0.0;
    }
    // Whether the header's length is off by more than 50 ms: players that trust it stop early
    // or cannot seek into the rest.
    bool headerLengthDiffers() const {
        return headerFrames < 0 || qAbs(headerFrames - frames) > sampleRate / 20;
    }
};

SoundFileInfo ReadSoundFileInfo(const QString &path);
