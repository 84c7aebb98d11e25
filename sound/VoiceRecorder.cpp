/*
 * Runs a recording panel without any widget code. RecorderValues::forWindow picks each window's
 * captions, timing and close and save behaviour; VoiceRecorder lists the engine's capture inputs,
 * enables one, records into an in-memory WAV image, replays it and saves it. The engine's append
 * callback writes m_waveStream while the poll timer reads its size, so every buffer access goes
 * through the helpers that take m_bufferLock. A recording starts with a header holding placeholder
 * sizes and grows by callback. When it stops, its sizes are patched, the image is loaded for
 * replay and takeRecorded follows. Each state change emits changed so the panel re-reads its
 * texts.
 */
#include "sound/VoiceRecorder.h"

#include "common/Dialogs.h"
#include "sound/WaveImage.h"

#include <QSaveFile>
#include <QTimer>
#include <algorithm>
#include <cmath>

// Fields a case leaves unset keep the defaults declared in RecorderValues. The word table and the
// word study window share captions, guard text and a 100 ms poll, and differ only in the block at
// the end.
RecorderValues RecorderValues::forWindow(RecorderWindow window) {
    RecorderValues values;
    switch (window) {
    case RecorderWindow::ClickToRead:
        values.recordCaption = QStringLiteral("录音");
        values.playCaption = QStringLiteral("播放");
        values.idleHint = QStringLiteral("点击“录音”，进行发音对比。");
        // The two values must agree, because poll() adds one tick per timeout and shows ticks /
        // ticksPerSecond: 1000 ms with 1 tick a second here, 100 ms with 10 below.
        values.pollIntervalMs = 1000;
        values.ticksPerSecond = 1;
        values.guardText = QStringLiteral("请先点击左侧的“录音”按钮，录制你的句子发音！\r\r\r"
                                          "录完自己的发音后，可进行播放与保存！");
        values.saveTitle = QStringLiteral("保存录音");
        // The constructor turns this into a bar limit of 212 steps. At one step a second, a
        // click-to-read recording stops by itself after 212 seconds.
        values.bevelWidth = 214;
        values.hidesWholePanel = true;
        values.stopsReplayOnClose = true;
        break;
    case RecorderWindow::WordStudy:
    case RecorderWindow::WordTable:
        values.recordCaption = QStringLiteral("开始录音");
        values.playCaption = QStringLiteral("播放录音");
        values.pollIntervalMs = 100;
        values.ticksPerSecond = 10;
        values.guardText = QStringLiteral("请先点击左侧的“开始录音”按钮，录制您的单词发音！\r\r\r"
                                          "录完自己的单词发音后，可进行播放与保存！");
        values.saveTitle = QStringLiteral("Save WAV...");
        values.releasesDeviceOnDestroy = true;
        if (window == RecorderWindow::WordStudy) {
            values.idleHint = QStringLiteral("可点击“开始录音”，进行发音对比。");
            values.bevelWidth = 0;
            values.hidesWholePanel = true;
            values.resetsOnClose = true;
            values.reportsSaveFailure = false;
            values.stopsPollWhenEmpty = true;
        } else {
            values.idleHint = QStringLiteral("可点击上面的单词，朗读单词。");
            values.bevelWidth = 371;
            values.hidesWholePanel = false;
        }
        break;
    }
    return values;
}

QString VoiceRecorder::StopCaption() {
    return QStringLiteral("停止");
}

QString VoiceRecorder::VolumeText(int position) {
    return QStringLiteral("录音音量：") + QString::number(position);
}

// The match ignores case, and an empty or blank name is also listed as the default device.
QString VoiceRecorder::InputDisplayName(const QString &deviceName) {
    // SDL's name for the default capture device where a backend lists no other.
    if (deviceName.compare(QLatin1String("System audio capture device"), Qt::CaseInsensitive) ==
            0 ||
        deviceName.trimmed().isEmpty())
        return QStringLiteral("默认录音设备");
    return deviceName;
}

QString VoiceRecorder::InputTypeName(quint32 flags) {
    // Only the bits under InputTypeMask count. Any value outside the ten listed, zero included,
    // gives UnknownInputText, and that makes isAvailable() false.
    switch (flags & InputTypeMask) {
    case 0x01000000:
        return QStringLiteral("digital");
    case 0x02000000:
        return QStringLiteral("线路输入");
    case 0x03000000:
        return QStringLiteral("麦克风;话筒");
    case 0x04000000:
        return QStringLiteral("midi synth");
    case 0x05000000:
        return QStringLiteral("analog cd");
    case 0x06000000:
        return QStringLiteral("telephone");
    case 0x07000000:
        return QStringLiteral("PC 扬声器");
    case 0x08000000:
        return QStringLiteral("wave/pcm");
    case 0x09000000:
        return QStringLiteral("aux");
    case 0x0A000000:
        return QStringLiteral("analog");
    default:
        return UnknownInputText();
    }
}

QString VoiceRecorder::UnknownInputText() {
    return QStringLiteral("未知录音设备");
}

QString VoiceRecorder::SaveFilter() {
    return QStringLiteral("WAV files (*.wav);;All files (*.*)");
}

QString VoiceRecorder::CannotRecordText() {
    return QStringLiteral("不能录音，请检查您的声卡设备或相关驱动是否正确安装!");
}

QString VoiceRecorder::CannotReplayText() {
    return QStringLiteral("不能创建录音，请检查您的声卡设备或相关驱动是否正确安装!");
}

QString VoiceRecorder::PlayGuardTitle() {
    return QStringLiteral("播放说明！");
}

QString VoiceRecorder::SaveGuardTitle() {
    return QStringLiteral("保存说明！");
}

namespace {

QString errorTitle() {
    return QStringLiteral("错误");
}

} // namespace

VoiceRecorder::VoiceRecorder(AudioEngine &engine, Dialogs &dialogs, RecorderWindow window,
                             bool recordingAvailable, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_dialogs(dialogs)
    , m_values(RecorderValues::forWindow(window))
    , m_recordingAvailable(recordingAvailable)
    , m_replay(engine)
    , m_pollTimer(new QTimer(this))
    , m_recordCaption(m_values.recordCaption)
    , m_statusText(m_values.idleHint) {
    m_pollTimer->setObjectName(QStringLiteral("PosTimer"));
    m_pollTimer->setInterval(m_values.pollIntervalMs);
    connect(m_pollTimer, &QTimer::timeout, this, &VoiceRecorder::poll);
    // A window with no bevel starts with limit 0 and depends on setBarLimit(). With limit 0, the
    // first poll during a recording finds the bar full and stops the recording.
    m_barLimit = m_values.bevelWidth > 0 ? m_values.bevelWidth - 2 : 0;
}

// The replay is released before the buffer it was loaded from is cleared. The device is closed
// only by windows that own it, and only when recording was available.
VoiceRecorder::~VoiceRecorder() {
    // The append callback refers to this recorder: the device must be closed before it goes.
    if (m_recording)
        m_engine.stop(m_recording);
    m_replay.release();
    clearBuffer();
    if (m_values.releasesDeviceOnDestroy && m_recordingAvailable) {
        m_engine.closeRecording();
        m_engine.stopOutput();
    }
}

// A failure here sets m_setUpFailed, so isAvailable() stays false for good. Inputs are listed
// until inputName returns a null string. The last input not flagged off is chosen: with input 0
// off and inputs 1 and 2 on, input 2 is chosen; with none on, -1.
bool VoiceRecorder::setUp() {
    if (!m_recordingAvailable || !m_engine.isRecordingOpen()) {
        m_setUpFailed = true;
        Q_EMIT changed();
        return false;
    }
    clearBuffer();
    m_inputNames.clear();
    int chosen = -1;
    for (int i = 0;; ++i) {
        const QString name = m_engine.inputName(i);
        if (name.isNull())
            break;
        m_inputNames.append(name);
        const std::optional<AudioInputState> state = m_engine.input(i);
        if (state && !(state->flags & InputOffFlag))
            chosen = i;
    }
    chooseInput(chosen);
    return true;
}

bool VoiceRecorder::isAvailable() const {
    return m_recordingAvailable && !m_setUpFailed && m_inputTypeText != UnknownInputText();
}

// An index out of range means no input. The loop disables inputs from 0 up until setInputEnabled
// returns false, so that afterwards only the chosen input is on.
void VoiceRecorder::chooseInput(int index) {
    m_chosen = (index >= 0 && index < m_inputNames.size()) ? index : -1;
    for (int i = 0; m_engine.setInputEnabled(i, false); ++i) {
    }
    if (m_chosen >= 0)
        m_engine.setInputEnabled(m_chosen, true);
    updateInputInfo();
}

// With no chosen input or no state, the volume position keeps its old value and only the type text
// becomes unknown.
void VoiceRecorder::updateInputInfo() {
    const std::optional<AudioInputState> state =
        m_chosen >= 0 ? m_engine.input(m_chosen) : std::nullopt;
    if (state) {
        // Halves round to even, as the track bar's position always has.
        m_volumePosition = int(std::nearbyint(double(state->volume) * 100.0));
        m_inputTypeText = InputTypeName(state->flags);
    } else {
        m_inputTypeText = UnknownInputText();
    }
    Q_EMIT changed();
}

// A position of 75 sets the input volume to 0.75. With no chosen input it is only stored.
void VoiceRecorder::setVolumePosition(int position) {
    m_volumePosition = position;
    if (m_chosen >= 0)
        m_engine.setInputVolume(m_chosen, float(position) / 100.0f);
    Q_EMIT changed();
}

// The engine's activity decides which branch runs, not the caption. The poll starts before
// recording so that the first tick counts from the start. If startRecording fails, showIdle()
// stops the poll again.
void VoiceRecorder::toggleRecording() {
    if (m_recording && m_engine.isActive(m_recording)) {
        stopPoll();
        stopRecording();
    } else {
        m_barWidth = 0;
        m_ticks = 0;
        startPoll();
        startRecording();
    }
    Q_EMIT changed();
}

void VoiceRecorder::startRecording() {
    if (m_chosen < 0)
        return;
    // The replay was loaded from this image, so it is released before the buffer is cleared.
    if (bufferSize() > 0) {
        m_replay.release();
        clearBuffer();
    }
    {
        std::lock_guard guard(m_bufferLock);
        // The header is in place before the callback can append, so the samples follow the 44
        // header bytes.
        m_waveStream = WaveImage::initialHeader();
    }
    // The callback runs on the engine's side; returning true keeps the recording going.
    m_recording = m_engine.startRecording([this](const char *data, qsizetype length) {
        appendRecorded(data, length);
        return true;
    });
    if (m_recording) {
        m_recordCaption = StopCaption();
        m_playEnabled = false;
        m_saveEnabled = false;
        Q_EMIT changed();
        return;
    }
    // The earlier recording is gone with the buffer: the panel shows that nothing is recorded
    // (so Play and Save explain themselves), and it does so before the box, whose event loop
    // lets the panel repaint and the poll run.
    clearBuffer();
    showNothingRecorded();
    m_dialogs.error(m_dialogParent, errorTitle(), CannotRecordText());
}

// The caption goes back to idle even when loading fails, so isRecording() turns false either way.
// The image is copied under the lock and loaded from the copy. Play and Save are enabled only when
// the image loads. takeRecorded is emitted after changed, so its listeners find the panel already
// updated.
void VoiceRecorder::stopRecording() {
    if (m_recording) {
        m_engine.stop(m_recording); // no append runs after this returns
        m_recording = 0;
    }
    m_recordCaption = m_values.recordCaption;
    QByteArray image;
    {
        std::lock_guard guard(m_bufferLock);
        WaveImage::patchSizes(m_waveStream);
        image = m_waveStream;
    }
    const bool replayable = m_replay.loadImage(image);
    if (replayable) {
        m_playEnabled = true;
        m_saveEnabled = true;
    } else {
        m_dialogs.error(m_dialogParent, errorTitle(), CannotReplayText());
    }
    Q_EMIT changed();
    if (replayable)
        Q_EMIT takeRecorded();
}

// An empty buffer means nothing has been recorded. Only the word study window stops the poll
// there; the others keep the timer running.
void VoiceRecorder::poll() {
    const qint64 size = bufferSize();
    if (size == 0) {
        if (m_values.stopsPollWhenEmpty) {
            stopPoll();
            m_ticks = 0;
        }
        return;
    }
    if (isRecording()) {
        if (m_barWidth < m_barLimit) {
            ++m_ticks;
            // At 10 ticks a second, 25 ticks show as 2.5 seconds.
            const double seconds = double(m_ticks) / m_values.ticksPerSecond;
            m_statusText = QStringLiteral("录音用时：") + QString::number(seconds, 'f', 1) +
                           QStringLiteral("秒");
            ++m_barWidth;
        } else {
            stopPoll(); // before stopRecording, whose error box would let the poll run on
            m_ticks = 0;
            stopRecording();
        }
    } else {
        const SoundHandle replay = m_replay.handle();
        if (!replay)
            return; // nothing to replay: the status line keeps what it says
        const qint64 position = std::max<qint64>(0, m_engine.position(replay));
        // The size includes the 44 header bytes.
        const qint64 percent = position * 100 / size;
        m_statusText =
            QStringLiteral("播放进度：") + QString::number(percent) + QStringLiteral("%");
        // The check is on the text, so a reading of exactly 99% is shown as 100% and ends the
        // poll.
        if (m_statusText == QStringLiteral("播放进度：99%")) {
            m_statusText = QStringLiteral("播放进度：100%");
            stopPoll();
        }
    }
    Q_EMIT changed();
}

// The guard box appears while the status still shows the idle hint, when there is no replay
// handle, or when the image is only a header. The poll starts before playback so that progress
// shows from the first tick.
void VoiceRecorder::playRecording() {
    if (m_statusText == m_values.idleHint || !m_replay.handle() || !holdsSound(bufferSize())) {
        m_dialogs.information(m_dialogParent, PlayGuardTitle(), m_values.guardText);
        return;
    }
    startPoll();
    m_replay.play(true);
    Q_EMIT changed();
}

void VoiceRecorder::saveRecording() {
    // Never an empty or header-only file over one the learner chose: it could be an earlier
    // recording of theirs.
    if (m_statusText == m_values.idleHint || isRecording() || !holdsSound(bufferSize())) {
        m_dialogs.information(m_dialogParent, SaveGuardTitle(), m_values.guardText);
        return;
    }
    // The image is checked again after the dialog, in case the buffer changed while the dialog was
    // open.
    const QString fileName = m_dialogs.saveFileName(m_dialogParent, m_values.saveTitle, QString(),
                                                    SaveFilter(), QStringLiteral("wav"));
    if (fileName.isEmpty())
        return;
    const QByteArray image = waveImage();
    if (!holdsSound(image.size()))
        return;
    // QSaveFile replaces the chosen file only on commit, so a failed or short write leaves an
    // existing file as it was.
    QSaveFile file(fileName);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(image) == image.size() && file.commit();
    if (!written && m_values.reportsSaveFailure) {
        m_dialogs.error(m_dialogParent, errorTitle(),
                        QStringLiteral("不能保存录音文件“%1”！").arg(fileName));
    }
}

// Play and Save stay enabled with nothing recorded. Their guards recognise the idle hint and
// explain instead of acting.
void VoiceRecorder::showIdle() {
    stopPoll();
    m_ticks = 0;
    m_barWidth = 0;
    m_statusText = m_values.idleHint;
    m_recordCaption = m_values.recordCaption;
    m_playEnabled = true;
    m_saveEnabled = true;
    Q_EMIT changed();
}

// With the replay released, playRecording's handle check fails as well as its idle-hint check.
void VoiceRecorder::showNothingRecorded() {
    m_replay.release();
    showIdle();
}

// 44 bytes (header only) gives false; 45 gives true.
bool VoiceRecorder::holdsSound(qint64 imageSize) {
    return imageSize > WaveImage::HeaderSize;
}

// Stopping an active recording loads its replay and emits takeRecorded. showIdle then restores the
// idle hint, which blocks Play and Save until the next recording.
void VoiceRecorder::resetPanel() {
    if (m_recording && m_engine.isActive(m_recording))
        stopRecording();
    showIdle();
}

// The poll stops before stopRecording, whose error box would otherwise let it tick on. The take
// stays replayable afterwards, except where the window stops its replay.
void VoiceRecorder::closeWindow() {
    if (m_values.resetsOnClose)
        resetPanel();
    stopPoll();
    m_ticks = 0;
    if (m_recording && m_engine.isActive(m_recording))
        stopRecording();
    if (m_values.stopsReplayOnClose)
        m_replay.stop();
    Q_EMIT changed();
}

bool VoiceRecorder::isPolling() const {
    return m_pollTimer->isActive();
}

QByteArray VoiceRecorder::waveImage() const {
    std::lock_guard guard(m_bufferLock);
    return m_waveStream;
}

qint64 VoiceRecorder::bufferSize() const {
    std::lock_guard guard(m_bufferLock);
    return m_waveStream.size();
}

// This runs from the engine's callback; the lock keeps the append from overlapping size reads,
// copies and clears on the panel's side.
void VoiceRecorder::appendRecorded(const char *data, qsizetype length) {
    std::lock_guard guard(m_bufferLock);
    m_waveStream.append(data, length);
}

void VoiceRecorder::clearBuffer() {
    std::lock_guard guard(m_bufferLock);
    m_waveStream.clear();
}

void VoiceRecorder::startPoll() {
    m_pollTimer->start();
}

void VoiceRecorder::stopPoll() {
    m_pollTimer->stop();
}
