#include "sound/LessonChannel.h"

#include <QFileInfo>
#include <QTimer>

LessonChannel::LessonChannel(AudioEngine &engine, QObject *parent)
    : QObject(parent)
    , m_slot(engine)
    , m_poll(new QTimer(this)) {
    m_poll->setInterval(EndOfSpanPollMs);
    m_poll->setTimerType(Qt::PreciseTimer);
    connect(m_poll, &QTimer::timeout, this, &LessonChannel::pollEndOfSpan);
}

bool LessonChannel::PlayLessonSpan(const QString &path, double start, double end) {
    if (!QFileInfo::exists(path))
        return false;
    m_slot.stop();
    m_slot.load(path);
    AudioEngine &engine = m_slot.engine();
    const SoundHandle stream = m_slot.handle();
    if (stream) {
        m_ownRate = engine.sampleRate(stream);
        engine.setSampleRate(stream, m_ownRate * m_speedFactor);
    }
    if (!stream || engine.lastError() != AudioError::Ok)
        return false;

    const bool playable =
        (start > 0 && start < end) || (start > 0 && end == 0) || (start == 0 && end > 0);
    if (!playable)
        return false;
    m_spanStart = engine.secondsToBytes(stream, start);
    m_spanEnd = engine.secondsToBytes(stream, end);
    // A start past the end of the recording plays nothing rather than the whole file.
    if (!engine.setPosition(stream, m_spanStart))
        return false;
    if (!engine.play(stream, false))
        return false;
    m_poll->start();
    return true;
}

void LessonChannel::playPageWord(const QString &soundPath) {
    // The end of the last span means nothing for a word: left in place, the poll would cut a
    // word off at the span's end position.
    m_poll->stop();
    m_spanEnd = 0;
    m_slot.load(soundPath);
    const SoundHandle stream = m_slot.handle();
    if (!stream)
        return;
    AudioEngine &engine = m_slot.engine();
    m_ownRate = engine.sampleRate(stream);
    engine.setSampleRate(stream, m_ownRate * m_speedFactor);
    engine.play(stream, false);
}

void LessonChannel::faster() {
    // Single precision, as the factor is kept; the product is formed in double first.
    m_speedFactor = float(double(m_speedFactor) * 1.1);
    scaleRate(m_speedFactor);
}

void LessonChannel::slower() {
    m_speedFactor = float(double(m_speedFactor) * 0.9);
    scaleRate(m_speedFactor);
}

void LessonChannel::normalSpeed() {
    m_speedFactor = 1.0f;
}

void LessonChannel::scaleRate(float factor) {
    // The playing stream takes its own rate times the new factor, as every later span does.
    // Scaling its present rate instead would compound: two presses would give 1.1 × 1.21.
    const SoundHandle stream = m_slot.handle();
    if (!stream || m_ownRate <= 0)
        return;
    m_slot.engine().setSampleRate(stream, m_ownRate * factor);
}

void LessonChannel::pollEndOfSpan() {
    const SoundHandle stream = m_slot.handle();
    if (m_spanEnd != 0 && stream && m_slot.engine().position(stream) >= m_spanEnd) {
        m_slot.stop();
        m_poll->stop();
        return;
    }
    // A span that has played out (or a released stream) needs no more polling.
    if (!m_slot.isPlaying())
        m_poll->stop();
}

bool LessonChannel::isPolling() const {
    return m_poll->isActive();
}

void LessonChannel::stop() {
    m_poll->stop();
    m_slot.stop();
}
