#pragma once

#include "content/AtomicFile.h"
#include "content/ContentLayout.h"
#include "content/ContentTree.h"
#include "content/RecordsBackup.h"
#include "content/Settings.h"
#include "content/WordFile.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Dialogs;
class ProgramSound;
class QObject;
class QWidget;
class Random;
class SoundPlayback;

// How test papers are laid out; the background colour may be changed for the rest of the run.
struct PaperStyle {
    QString fontName = QStringLiteral("宋体");
    int textSize = 20;
    int textSize2 = 20;
    int optionSize = 18;
    int optionSize2 = 18;
    int extraSize = 18;
    QColor extraColor = QColor(244, 255, 255);
    QColor background = QColor(238, 249, 253);
};

// The unit chosen in the content tree and its words, in record order. Replaced as a whole when
// another unit is chosen; the drills copy the lists when they start.
struct CurrentUnit {
    int volume = 0; // 1..5, 0 before the first unit is chosen
    int unit = 0;   // 1..
    QString wordFilePath;
    QString title; // "<top node>→【<unit>】"
    QString unitKey;
    UnitWords words;

    // A unit has words when its Chinese list is not empty.
    bool hasWords() const { return !words.chinese.isEmpty(); }
};

// What the dictation keeps between its windows; its own issue fills in the rest.
struct DictationState {
    int position = 0; // index of the next word to dictate
    QStringList typedAnswers;
};

// The two voices of the settings menu. The content has files for the default voice only; the
// second voice looks for files of the word with "_m" appended, which content authors may add.
enum class Voice { Female = 0, Male = 1 };
QString VoiceSuffix(Voice voice);

// Everything the windows share, created at start and handed to every window.
class ProgramContext {
public:
    // Content and records in <programDir>/Data.
    ProgramContext(const QString &programDir, Settings settings, Dialogs &dialogs, Random &random,
                   ProgramSound &sound);
    // Content and records where `paths` keeps them.
    ProgramContext(const ContentPaths &paths, Settings settings, Dialogs &dialogs, Random &random,
                   ProgramSound &sound);
    // While the context lives, every failed save is shown to the learner (an error box naming
    // the file and the reason) over the active window.
    ~ProgramContext();
    ProgramContext(const ProgramContext &) = delete;
    ProgramContext &operator=(const ProgramContext &) = delete;

    const Settings &settings() const { return m_settings; }
    const ContentLayout &layout() const { return m_layout; }
    Dialogs &dialogs() const { return m_dialogs; }
    Random &random() const { return m_random; }
    ProgramSound &sound() const { return m_sound; }
    // The day's copies of the word files, made before their first save of the run.
    RecordsBackup &backup() { return m_backup; }
    // The engine, the shared playback channel and word sounds, for the windows that play.
    SoundPlayback &playback() const;

    // The voice of English pronunciations; choosing one writes its number as `ispeek`. A choice
    // whose save fails is not made (false; the failed save has told the learner).
    Voice voice() const { return m_voice; }
    int voiceNumber() const { return int(m_voice); }
    QString voiceSuffix() const { return VoiceSuffix(m_voice); }
    bool chooseVoice(Voice voice);

    // The sound devices (the recording probe, then the output) open once: on the first need of a
    // window that plays or records, or when the main window asks after its first frame. Starting
    // the program thus never waits for the sound server before the window appears.
    void openSoundDevices() const;
    bool soundDevicesOpen() const { return m_soundOpened; }
    // Until the main window's first frame is drawn the devices stay closed even where a window
    // plays: the last sound asked for meanwhile plays once they open. openSoundDevices() and
    // recordingAvailable() still open them.
    void holdSoundDevices() { m_soundHeld = true; }
    // Runs `step` once the devices are open: at once when they are open or not held (opening
    // them), else when they open. A step whose `receiver` is gone by then is dropped.
    void afterSoundDevicesOpen(QObject *receiver, std::function<void()> step) const;
    // True when the default recording device opened; probes it on first call.
    bool recordingAvailable() const;
    // Tests set the probe's answer without a device; the devices count as open.
    void setRecordingAvailable(bool available);

    CurrentUnit unit;
    DictationState dictation;
    PaperStyle paperStyle;
    ContentTree tree; // unit.xml as read at start
    // The main window, for the windows that stand in its place and give it back when they close.
    QWidget *mainWindow = nullptr;

    // Plays a file on the shared playback channel.
    void playShared(const QString &path) const;
    // The pronunciation of an English word in the chosen voice, on the shared channel.
    void playWord(const QString &english) const;

private:
    Settings m_settings;
    ContentLayout m_layout;
    Dialogs &m_dialogs;
    Random &m_random;
    ProgramSound &m_sound;
    Voice m_voice = Voice::Female;
    // Opens the devices unless they are held.
    void needSoundDevices() const;
    // Plays the held sound and runs the steps waiting for the devices.
    void soundDevicesOpened() const;
    void runSoundSteps() const;

    mutable bool m_soundOpened = false;
    mutable bool m_soundHeld = false;
    mutable bool m_recordingAvailable = false;
    mutable QString m_heldSound; // asked for while the devices were held
    mutable std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_soundSteps;
    SaveFailureReporter m_previousReporter;
    RecordsBackup m_backup;
};
