#include "context/ProgramContext.h"

#include "context/ProgramSound.h"
#include "sound/SoundPlayback.h"

QString VoiceSuffix(Voice voice) {
    return voice == Voice::Male ? QStringLiteral("_m") : QString();
}

ProgramContext::ProgramContext(const QString &programDir, Settings settings, Dialogs &dialogs,
                               Random &random, ProgramSound &sound)
    : m_settings(std::move(settings))
    , m_layout(ContentPaths(programDir), m_settings.editionCode)
    , m_dialogs(dialogs)
    , m_random(random)
    , m_sound(sound) {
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
