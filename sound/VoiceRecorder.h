#pragma once

#include "sound/AudioEngine.h"
#include "sound/ChannelSlot.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <mutex>

class Dialogs;
class QTimer;
class QWidget;

// The three windows that carry a recording panel.
enum class RecorderWindow { ClickToRead, WordStudy, WordTable };

// What differs between the three recording panels.
struct RecorderValues {
    QString recordCaption; // idle caption of bRecord
    QString playCaption;   // caption of bPlay
    QString idleHint;      // lPos when nothing is recorded
    int pollIntervalMs = 100;
    int ticksPerSecond = 10; // recording time shown = ticks / ticksPerSecond
    QString guardText;
    QString saveTitle;
    // Width of the bar's frame (Bevel1); 0 where the bar is bounded by lPos instead.
    int bevelWidth = 0;
    // Whether unavailable recording hides the whole panel (pnlrec) or only the buttons and
    // the input group (pnl_rec), leaving lPos with the idle hint.
    bool hidesWholePanel = true;
    // The word table and the word study window live until the program ends; destroying them
    // also releases the recording device and stops the engine's output.
    bool releasesDeviceOnDestroy = false;
    // The click-to-read viewer stops its replay when it closes.
    bool stopsReplayOnClose = false;
    // The word study window resets its panel when it closes, ignores failed saves and stops
    // the poll when it finds the buffer empty.
    bool resetsOnClose = false;
    bool reportsSaveFailure = true;
    bool stopsPollWhenEmpty = false;

    static RecorderValues forWindow(RecorderWindow window);
};

// The recording panel's logic, one per window: lists the capture inputs, sets the input
// volume, records into a WAV image in memory, replays it, saves it and reports the recording
// time and the replay progress. It holds the panel's texts and states; the panel widget
// (RecordingPanel) shows them and forwards clicks. No widget code here, so tests drive it
// directly, tick by tick.
class VoiceRecorder : public QObject {
    Q_OBJECT

public:
    static QString StopCaption();                // "停止"
    static QString VolumeText(int position);     // "录音音量：" + position
    static QString InputTypeName(quint32 flags); // flags & 0xFF000000 -> "麦克风;话筒", ...
    static QString UnknownInputText();           // "未知录音设备"
    // The name a capture device is listed under: the system's default device, which the sound
    // layer names in English, as "默认录音设备"; others by their own names.
    static QString InputDisplayName(const QString &deviceName);
    static QString SaveFilter();       // the save dialog's filter
    static QString CannotRecordText(); // "不能录音，请检查..."
    static QString CannotReplayText(); // "不能创建录音，请检查..."
    static QString PlayGuardTitle();   // "播放说明！"
    static QString SaveGuardTitle();   // "保存说明！"

    // `recordingAvailable` is the recording probe's answer where the window knows it when it is
    // built; a window that learns it later passes false and calls setRecordingAvailable() before
    // setUp().
    VoiceRecorder(AudioEngine &engine, Dialogs &dialogs, RecorderWindow window,
                  bool recordingAvailable, QObject *parent = nullptr);
    // Window destruction: stops a recording, releases the buffer; see
    // RecorderValues::releasesDeviceOnDestroy.
    ~VoiceRecorder() override;

    const RecorderValues &values() const { return m_values; }
    void setDialogParent(QWidget *parent) { m_dialogParent = parent; }
    // The bar's limit in pixels (the panel sets it from its frame or lPos width).
    void setBarLimit(int pixels) { m_barLimit = pixels; }
    int barLimit() const { return m_barLimit; }

    void setRecordingAvailable(bool available) { m_recordingAvailable = available; }
    // Set-up at window creation: lists the inputs and chooses one. false (and unavailable)
    // when the recording-available flag is clear or a step fails.
    bool setUp();
    // false when the panel parts must be hidden: recording impossible, or the chosen input's
    // type is unknown.
    bool isAvailable() const;

    // Inputs.
    const QStringList &inputNames() const { return m_inputNames; }
    int chosenInput() const { return m_chosen; } // -1 = none
    void chooseInput(int index);
    void updateInputInfo();
    void setVolumePosition(int position);
    int volumePosition() const { return m_volumePosition; }
    QString volumeText() const { return VolumeText(m_volumePosition); }
    const QString &inputTypeText() const { return m_inputTypeText; }

    // Recording and replay.
    void toggleRecording();
    void startRecording();
    void stopRecording();
    void poll();
    void playRecording();
    void saveRecording();
    void resetPanel();  // the word study window's panel reset
    void closeWindow(); // the window closing

    // Panel state.
    bool isRecording() const { return m_recordCaption == StopCaption(); } // bRecord shows "停止"
    const QString &recordCaption() const { return m_recordCaption; }
    const QString &statusText() const { return m_statusText; }
    int barWidth() const { return m_barWidth; }
    bool playEnabled() const { return m_playEnabled; }
    bool saveEnabled() const { return m_saveEnabled; }
    int tickCount() const { return m_ticks; }
    bool isPolling() const;
    QTimer *pollTimer() const { return m_pollTimer; }

    // A copy of the WAV image (header included) and its size, safe while recording.
    QByteArray waveImage() const;
    qint64 bufferSize() const;
    SoundHandle recordingHandle() const { return m_recording; }
    ChannelSlot &replayStream() { return m_replay; }

Q_SIGNALS:
    // Any panel text or state changed; the panel re-reads them.
    void changed();
    // A recording has stopped and can be replayed: a take to compare with the model.
    void takeRecorded();

private:
    void appendRecorded(const char *data, qsizetype length);
    void clearBuffer();
    // The panel of a window with nothing recorded: idle hint, empty bar, no replay, and Play
    // and Save enabled so that they show the guard text.
    void showNothingRecorded();
    // The panel as it stands before anything is recorded: bar empty, idle hint, buttons ready.
    void showIdle();
    // Whether a WAV image of this size holds samples beyond its header.
    static bool holdsSound(qint64 imageSize);
    void startPoll();
    void stopPoll();

    AudioEngine &m_engine;
    Dialogs &m_dialogs;
    RecorderValues m_values;
    bool m_recordingAvailable;
    bool m_setUpFailed = false;
    QWidget *m_dialogParent = nullptr;

    mutable std::mutex m_bufferLock; // the append callback against the poll's size read
    QByteArray m_waveStream;
    SoundHandle m_recording = 0;
    ChannelSlot m_replay;
    QTimer *m_pollTimer;
    int m_ticks = 0;
    int m_barLimit = 0;

    QStringList m_inputNames;
    int m_chosen = -1;
    int m_volumePosition = 50;
    QString m_inputTypeText;

    QString m_recordCaption;
    QString m_statusText;
    int m_barWidth = 0;
    bool m_playEnabled = true;
    bool m_saveEnabled = true;
};
