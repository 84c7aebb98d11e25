/*
 * Holds the settings, content layout, dialogs, random source and sound for the windows, and plays
 * words through the sound object with the chosen voice's suffix. It also shifts windows off screen
 * and back. Between the two calls the former position and maximised state wait in two dynamic
 * properties on the window.
 */
#include "app/ProgramContext.h"

#include "app/ProgramSound.h"
#include "sound/SoundPlayback.h"

#include <QVariant>
#include <QWidget>

QString VoiceSuffix(Voice voice) {
    // The male voice adds "_m" to sound names; any other voice adds nothing.
    return voice == Voice::Male ? QStringLiteral("_m") : QString();
}

ProgramContext::ProgramContext(const QString &programDir, Settings settings, Dialogs &dialogs,
                               Random &random, ProgramSound &sound)
    : m_settings(std::move(settings))
    , m_layout(ContentPaths(programDir), m_settings.editionCode)
    , m_dialogs(dialogs)
    , m_random(random)
    , m_sound(sound) {
    // The sound object gets the layout at construction, so its sounds resolve against this
    // edition's content.
    m_sound.setContent(m_layout);
}

SoundPlayback &ProgramContext::playback() const {
    return m_sound.playback();
}

void ProgramContext::chooseVoice(Voice voice) {
    m_voice = voice;
    playback().setVoiceSuffix(VoiceSuffix(voice));
    WriteVoiceChoice(m_settings, int(voice)); // a read-only Set.ini keeps its old value
}

void ProgramContext::playShared(const QString &path) const {
    m_sound.playShared(path);
}

void ProgramContext::playWord(const QString &english) const {
    m_sound.playShared(WordSoundPath(m_layout, english, voiceSuffix()));
}

namespace {
const char *const ShiftedFromProperty = "veltaroShiftedFrom";
const char *const ShiftedMaximizedProperty = "veltaroShiftedMaximized";
} // namespace

void ShiftOffscreen(QWidget *window, int amount) {
    if (!window)
        return;
    window->setProperty(ShiftedFromProperty, window->pos());
    window->setProperty(ShiftedMaximizedProperty, window->isMaximized());
    window->move(OffscreenShiftedLeft(window->x(), amount), window->y());
}

void RestoreFromOffscreen(QWidget *window, int amount) {
    if (!window)
        return;
    const QVariant from = window->property(ShiftedFromProperty);
    if (!from.isValid()) {
        window->move(OffscreenShiftedLeft(window->x(), amount), window->y());
        return;
    }
    const bool wasMaximized = window->property(ShiftedMaximizedProperty).toBool();
    // Clearing both properties makes a second restore without a new shift take the fallback shift
    // above.
    window->setProperty(ShiftedFromProperty, QVariant());
    window->setProperty(ShiftedMaximizedProperty, QVariant());
    window->move(from.toPoint());
    // The window is moved first and then maximised again if it was, so restoring the maximised
    // state starts from its old position.
    if (wasMaximized && !window->isMaximized())
        window->showMaximized();
}
