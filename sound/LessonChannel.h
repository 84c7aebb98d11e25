#pragma once

#include "sound/ChannelSlot.h"

#include <QObject>
#include <QString>

class QTimer;

// The lesson channel of a click-to-read viewer: spans of a lesson recording and the page's
// words, played at the viewer's speed factor. A 10 ms poll stops a span at its end.
class LessonChannel : public QObject {
    Q_OBJECT

public:
    static constexpr int EndOfSpanPollMs = 10;

    explicit LessonChannel(AudioEngine &engine, QObject *parent = nullptr);

    ChannelSlot &slot() { return m_slot; }

    // Plays start..end seconds of the recording at `path`. end = 0 plays to the end of the
    // file; start = 0 plays from the beginning. Returns whether playing began (nothing plays
    // for a missing file, start = end = 0, or start >= end > 0).
    bool PlayLessonSpan(const QString &path, double start, double end);

    // A word of the page: releases the channel's stream and plays `soundPath` (the word's
    // pronunciation, built by the caller from the trimmed word and the voice suffix) at its own
    // rate times the speed factor. The file is not tested first; a missing one plays nothing.
    void playPageWord(const QString &soundPath);

    // "语速变快10%" and "语速变慢10%": the factor is multiplied by 1.1 or 0.9 in single precision
    // and the stream on the channel takes its own rate times the new factor at once.
    void faster();
    void slower();
    // "正常语速": the factor becomes 1.0; the stream playing now keeps its rate.
    void normalSpeed();
    float speedFactor() const { return m_speedFactor; }

    // FStart and FEnd of the span last started, in bytes of its stream.
    qint64 spanStart() const { return m_spanStart; }
    qint64 spanEnd() const { return m_spanEnd; }

    // One step of the end-of-span poll: stops the channel and the poll once the position has
    // reached FEnd (never when FEnd is 0).
    void pollEndOfSpan();
    bool isPolling() const;

    // Stops the channel and the poll (the viewer closing).
    void stop();

private:
    void scaleRate(float factor);

    ChannelSlot m_slot;
    QTimer *m_poll;
    qint64 m_spanStart = 0;
    qint64 m_spanEnd = 0;
    float m_speedFactor = 1.0f;
    float m_ownRate = 0; // the file's own rate of the stream on the channel
};
