#include "context/ProgramContext.h"

#include "common/Dialogs.h"
#include "content/PaperRecords.h"
#include "context/ProgramSound.h"
#include "sound/AudioEngine.h"
#include "sound/SoundPlayback.h"

#include <QApplication>
#include <QDir>
#include <utility>

QString VoiceSuffix(Voice voice) {
    return voice == Voice::Male ? QStringLiteral("_m") : QString();
}

namespace {

// The files a backup keeps: the word files, the settings (the voice, the review schedule's
// check box) and the paper records, with the side file of a submission cut short.
QStringList RecordFiles(const ContentLayout &layout) {
    QStringList files;
    for (int volume = 1; volume <= 5; ++volume)
        files.append(layout.wordFile(volume));
    files.append(layout.settingsFile());
    files.append(layout.paperRecordsFile());
    files.append(PendingPaperAttemptPath(layout.paperRecordsFile()));
    return files;
}

} // namespace

ProgramContext::ProgramContext(const QString &programDir, Settings settings, Dialogs &dialogs,
                               Random &random, ProgramSound &sound)
    : ProgramContext(ContentPaths(programDir), std::move(settings), dialogs, random, sound) {
}

ProgramContext::ProgramContext(const ContentPaths &paths, Settings settings, Dialogs &dialogs,
                               Random &random, ProgramSound &sound)
    : m_settings(std::move(settings))
    , m_layout(paths, m_settings.editionCode)
    , m_dialogs(dialogs)
    , m_random(random)
    , m_sound(sound)
    , m_backup(paths.recordsDir(), RecordFiles(m_layout)) {
    m_sound.setContent(m_layout);
    m_backup.install();
    // Whichever window saved, and however: a save that failed is never passed over in silence.
    m_previousReporter = SetSaveFailureReporter([this](const SaveFailure &failure) {
        QString text = SaveFailureText(failure);
        // The day's backup is made just before the save and fails for the same reasons.
        if (!m_backup.takeCopyFailure(failure.file).isEmpty())
            text +=
                QStringLiteral("\r\r保存之前要做的今天的备份也没有做成（备份文件夹：%1）。")
                    .arg(QDir::toNativeSeparators(RecordsBackup::Folder(m_backup.recordsDir())));
        m_dialogs.error(QApplication::activeWindow(), SaveFailureTitle(), text);
    });
}

ProgramContext::~ProgramContext() {
    m_backup.uninstall();
    SetSaveFailureReporter(std::move(m_previousReporter));
}

SoundPlayback &ProgramContext::playback() const {
    needSoundDevices();
    return m_sound.playback();
}

void ProgramContext::needSoundDevices() const {
    if (!m_soundHeld)
        openSoundDevices();
}

void ProgramContext::openSoundDevices() const {
    if (m_soundOpened)
        return;
    m_soundOpened = true;
    m_soundHeld = false;
    // The sound library is loaded with the first device; a wrong one is named, and the program
    // goes on without sound.
    if (!m_sound.engineVersionSupported())
        m_dialogs.error(nullptr, QString(), AudioEngine::VersionErrorText());
    m_recordingAvailable = m_sound.openRecording();
    m_sound.openOutput(); // a failure leaves the program silent and is not reported
    soundDevicesOpened();
}

void ProgramContext::soundDevicesOpened() const {
    if (!m_heldSound.isEmpty())
        m_sound.playShared(std::exchange(m_heldSound, QString()));
    runSoundSteps();
}

void ProgramContext::runSoundSteps() const {
    // A step may ask for another; each runs once.
    while (!m_soundSteps.empty()) {
        auto [receiver, step] = std::move(m_soundSteps.front());
        m_soundSteps.erase(m_soundSteps.begin());
        if (receiver)
            step();
    }
}

void ProgramContext::afterSoundDevicesOpen(QObject *receiver, std::function<void()> step) const {
    m_soundSteps.emplace_back(receiver, std::move(step));
    if (m_soundOpened)
        runSoundSteps();
    else
        needSoundDevices();
}

bool ProgramContext::recordingAvailable() const {
    openSoundDevices();
    return m_recordingAvailable;
}

void ProgramContext::setRecordingAvailable(bool available) {
    m_soundOpened = true;
    m_soundHeld = false;
    m_recordingAvailable = available;
    soundDevicesOpened();
}

bool ProgramContext::chooseVoice(Voice voice) {
    if (!WriteVoiceChoice(m_settings, int(voice))) // a failure is shown by the save itself
        return false;
    m_voice = voice;
    playback().setVoiceSuffix(VoiceSuffix(voice));
    return true;
}

void ProgramContext::playShared(const QString &path) const {
    needSoundDevices();
    if (m_soundOpened)
        m_sound.playShared(path);
    else
        m_heldSound = path; // the shared channel would have cut off an earlier one anyway
}

void ProgramContext::playWord(const QString &english) const {
    playShared(WordSoundPath(m_layout, english, voiceSuffix()));
}
