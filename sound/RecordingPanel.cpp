/*
 * Builds the recording panel's widgets around a VoiceRecorder and keeps them in step with it. The
 * recorder holds the state: the panel forwards button, list and slider input to it and redraws
 * everything in refresh whenever it emits changed. After a take, compareTake scores it against the
 * model sound and shows stars, curves and listen buttons. playModel, playBoth and checkTurn play
 * the model on a LessonChannel and then the take. setUp is called separately and hides the parts
 * that cannot record.
 */
#include "sound/RecordingPanel.h"

#include "sound/LessonChannel.h"
#include "sound/TakeComparisonView.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Holders are two pixels taller than the bar, leaving a one-pixel border around a bar placed at
// (1, 1).
constexpr int BarHeight = 10;
// The narrowest the bar's bevel gets in a window with little room.
constexpr int MinimumBevelWidth = 120;

QLabel *makeLabel(const QString &name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

RecordingPanel::RecordingPanel(AudioEngine &engine, Dialogs &dialogs, RecorderWindow window,
                               bool recordingAvailable, QWidget *parent)
    : QWidget(parent)
    , m_recorder(new VoiceRecorder(engine, dialogs, window, recordingAvailable, this)) {
    setObjectName(QStringLiteral("pnlrec"));
    m_recorder->setDialogParent(this);
    const RecorderValues &values = m_recorder->values();

    m_inputs = new QFrame(this);
    m_inputs->setObjectName(QStringLiteral("pnl_rec"));
    m_inputList = new QComboBox(m_inputs);
    m_inputList->setObjectName(QStringLiteral("ComboBox1"));
    m_volume = new QSlider(Qt::Horizontal, m_inputs);
    m_volume->setObjectName(QStringLiteral("TrackBar1"));
    m_volume->setRange(0, 100);
    // 50 matches the label text set next, until refresh replaces both with the recorder's values.
    m_volume->setValue(50);
    m_volumeLabel = makeLabel(QStringLiteral("lblsound"), m_inputs);
    m_volumeLabel->setText(VoiceRecorder::VolumeText(50));
    m_typeLabel = makeLabel(QStringLiteral("lblsoundinfo"), m_inputs);
    auto *inputLayout = new QGridLayout(m_inputs);
    inputLayout->setContentsMargins(0, 0, 0, 0);
    inputLayout->addWidget(m_inputList, 0, 0, 1, 2);
    inputLayout->addWidget(m_typeLabel, 1, 0, 1, 2);
    inputLayout->addWidget(m_volumeLabel, 2, 0);
    inputLayout->addWidget(m_volume, 2, 1);

    m_record = makeButton(QStringLiteral("bRecord"), values.recordCaption, this);
    m_play = makeButton(QStringLiteral("bPlay"), values.playCaption, this);
    m_save = makeButton(QStringLiteral("bSave"), QStringLiteral("保存"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_record);
    buttons->addWidget(m_play);
    buttons->addWidget(m_save);

    m_status = makeLabel(QStringLiteral("lPos"), this);
    m_status->setWordWrap(true);
    m_status->setMinimumWidth(1);

    // The bar sits in Bevel1 where the window has one; in the word study window it runs
    // under lPos and is bounded by lPos's width.
    QWidget *barHolder = nullptr;
    if (values.bevelWidth > 0) {
        m_bevel = new QFrame(this);
        m_bevel->setObjectName(QStringLiteral("Bevel1"));
        m_bevel->setFrameShape(QFrame::Box);
        // Narrower where the window has less room; the bar inside keeps its full length in
        // ticks and is drawn to scale.
        m_bevel->setFixedHeight(BarHeight + 2);
        // qMin keeps the minimum from exceeding the maximum when bevelWidth is below 120.
        m_bevel->setMinimumWidth(qMin(values.bevelWidth, MinimumBevelWidth));
        m_bevel->setMaximumWidth(values.bevelWidth);
        m_bevel->resize(values.bevelWidth, BarHeight + 2);
        barHolder = m_bevel;
    } else {
        m_bevel = nullptr;
        barHolder = new QWidget(this);
        barHolder->setFixedHeight(BarHeight + 2);
    }
    m_bar = makeLabel(QStringLiteral("lblprogro"), barHolder);
    m_bar->setAutoFillBackground(true);
    QPalette barPalette = m_bar->palette();
    barPalette.setColor(QPalette::Window, QColor(0x33, 0x99, 0x33));
    m_bar->setPalette(barPalette);
    // The bar starts at width 0; showBar sets its width from the recorder.
    m_bar->setGeometry(1, 1, 0, BarHeight);

    // The comparison after a take: stars, the two voices, and the buttons to hear them.
    m_comparison = new QWidget(this);
    m_comparison->setObjectName(QStringLiteral("pnlComparison"));
    m_stars = makeLabel(QStringLiteral("lblStars"), m_comparison);
    m_stars->setWordWrap(true);
    m_stars->setMinimumWidth(1);
    m_view = new TakeComparisonView(m_comparison);
    m_listenModel =
        makeButton(QStringLiteral("bListenModel"), QStringLiteral("听原声"), m_comparison);
    m_listenTake =
        makeButton(QStringLiteral("bListenTake"), QStringLiteral("听我的"), m_comparison);
    m_listenBoth =
        makeButton(QStringLiteral("bListenBoth"), QStringLiteral("交替播放"), m_comparison);
    m_listenModel->setAccessibleName(QStringLiteral("听原声"));
    m_listenTake->setAccessibleName(QStringLiteral("听我的录音"));
    m_listenBoth->setAccessibleName(QStringLiteral("交替播放：先原声，后我的录音"));
    auto *listenButtons = new QHBoxLayout;
    listenButtons->setSpacing(4);
    for (QPushButton *button : {m_listenModel, m_listenTake, m_listenBoth}) {
        // Narrow panels: the captions decide the width, not the style's minimum.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 12);
        listenButtons->addWidget(button);
    }
    auto *comparisonLayout = new QVBoxLayout(m_comparison);
    comparisonLayout->setContentsMargins(0, 4, 0, 0);
    comparisonLayout->addWidget(m_stars);
    comparisonLayout->addWidget(m_view);
    comparisonLayout->addLayout(listenButtons);
    m_comparison->hide();
    // The model plays on its own LessonChannel, so a span of a lesson recording is stopped at its
    // end by that channel's poll.
    m_modelChannel = new LessonChannel(engine, this);
    m_turn = new QTimer(this);
    // While the voices alternate, the timer checks every 50 ms whether the model has finished, so
    // the take can start.
    m_turn->setInterval(50);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_inputs);
    layout->addLayout(buttons);
    layout->addWidget(barHolder);
    layout->addWidget(m_status);
    layout->addWidget(m_comparison);
    layout->addStretch(1);

    connect(m_record, &QPushButton::clicked, m_recorder, &VoiceRecorder::toggleRecording);
    connect(m_play, &QPushButton::clicked, m_recorder, &VoiceRecorder::playRecording);
    connect(m_save, &QPushButton::clicked, m_recorder, &VoiceRecorder::saveRecording);
    connect(m_inputList, &QComboBox::activated, m_recorder, &VoiceRecorder::chooseInput);
    // m_refreshing blocks the echo: refresh sets the slider from the recorder, and without this
    // guard that would feed the same value back through setVolumePosition.
    connect(m_volume, &QSlider::valueChanged, this, [this](int position) {
        if (!m_refreshing)
            m_recorder->setVolumePosition(position);
    });
    connect(m_recorder, &VoiceRecorder::changed, this, &RecordingPanel::refresh);
    connect(m_recorder, &VoiceRecorder::takeRecorded, this, &RecordingPanel::compareTake);
    connect(m_listenModel, &QPushButton::clicked, this, &RecordingPanel::playModel);
    connect(m_listenTake, &QPushButton::clicked, this, [this] {
        // One voice at a time: the model stops for the take.
        m_turn->stop();
        m_modelChannel->stop();
        m_recorder->playRecording();
    });
    connect(m_listenBoth, &QPushButton::clicked, this, &RecordingPanel::playBoth);
    connect(m_turn, &QTimer::timeout, this, &RecordingPanel::checkTurn);
    // An initial refresh fills the captions, input list and status before the recorder first emits
    // changed.
    refresh();
}

void RecordingPanel::setModelSound(const ModelSound &model) {
    m_model = model;
    // A new model invalidates any comparison drawn against the previous one.
    hideComparison();
}

bool RecordingPanel::isComparisonShown() const {
    return !m_comparison->isHidden();
}

void RecordingPanel::compareTake() {
    // With no model there is nothing to compare against, so the panel keeps whatever it showed.
    if (m_model.isEmpty())
        return;
    // No result means no voice was heard in the take; only the message is shown then, and the view
    // and listen buttons are hidden.
    const std::optional<TakeCurves> curves = CompareTake(m_model, m_recorder->waveImage());
    if (curves) {
        QString stars;
        for (int i = 1; i <= 5; ++i)
            stars += i <= curves->stars ? QStringLiteral("★") : QStringLiteral("☆");
        m_stars->setText(
            QStringLiteral("相似度：%1  %2").arg(stars).arg(qRound(curves->similarity)));
        m_stars->setAccessibleName(QStringLiteral("相似度%1分，%2星（满分5星）")
                                       .arg(qRound(curves->similarity))
                                       .arg(curves->stars));
        m_view->setCurves(*curves);
    } else {
        m_stars->setText(QStringLiteral("没有听到声音，无法对比。"));
        m_stars->setAccessibleName(m_stars->text());
    }
    m_view->setVisible(curves.has_value());
    for (QPushButton *button : {m_listenModel, m_listenTake, m_listenBoth})
        button->setVisible(curves.has_value());
    m_comparison->show();
    Q_EMIT comparisonChanged();
}

void RecordingPanel::hideComparison() {
    // The alternating play stops even when the comparison is already hidden; the signal below is
    // emitted only on an actual change.
    m_turn->stop();
    if (m_comparison->isHidden())
        return;
    m_comparison->hide();
    Q_EMIT comparisonChanged();
}

void RecordingPanel::playModel() {
    // Stopping the replay of the take first keeps one voice at a time, as the take button does for
    // the model.
    m_recorder->replayStream().stop();
    // A model with either span bound set plays as a lesson span, so start 0 with an end plays from
    // the beginning; otherwise the whole file plays.
    if (m_model.startSeconds > 0 || m_model.endSeconds > 0)
        m_modelChannel->PlayLessonSpan(m_model.path, m_model.startSeconds, m_model.endSeconds);
    else
        PlaySoundFile(m_modelChannel->slot(), m_model.path);
}

void RecordingPanel::playBoth() {
    playModel();
    // The timer starts after playModel has begun, so its first tick normally finds the model
    // playing; if the model did not start, that tick plays the take at once.
    m_turn->start();
}

void RecordingPanel::checkTurn() {
    if (m_modelChannel->slot().isPlaying())
        return;
    m_turn->stop();
    m_recorder->playRecording();
}

void RecordingPanel::setUp() {
    // A recorder that cannot set up hides the recording parts, or the whole panel where the
    // window's values say so.
    if (!m_recorder->setUp()) {
        hideRecordingParts();
        return;
    }
    // The input type is checked only for windows that keep the panel; an unknown type then hides
    // the recording parts.
    if (!m_recorder->values().hidesWholePanel)
        checkInputType();
}

void RecordingPanel::checkInputType() {
    if (m_recorder->inputTypeText() == VoiceRecorder::UnknownInputText())
        hideRecordingParts();
}

void RecordingPanel::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Without a bevel, the bar's limit follows lPos's width, so it is updated before showBar reads
    // the recorder's bar width.
    updateBarLimit();
    showBar();
}

int RecordingPanel::ShownBarWidth(int barWidth, int fullBevelWidth, int bevelWidth) {
    // Scales the bar to a bevel narrower than its full width, keeping one border pixel per side:
    // bar 200, full bevel 302 and bevel 152 give 200 * 150 / 300 = 100. A bevel at or above full
    // width, or a full width of 2 or less, leaves the bar unscaled.
    if (fullBevelWidth <= 2 || bevelWidth >= fullBevelWidth)
        return barWidth;
    return barWidth * qMax(0, bevelWidth - 2) / (fullBevelWidth - 2);
}

void RecordingPanel::showBar() {
    const int width = m_bevel ? ShownBarWidth(m_recorder->barWidth(),
                                              m_recorder->values().bevelWidth, m_bevel->width())
                              : m_recorder->barWidth();
    m_bar->resize(width, BarHeight);
}

void RecordingPanel::hideRecordingParts() {
    if (m_recorder->values().hidesWholePanel) {
        hide();
        return;
    }
    m_record->hide();
    m_play->hide();
    m_save->hide();
    m_inputs->hide();
    // The status label stays visible and shows the window's idle hint in place of the recording
    // status.
    m_status->setText(m_recorder->values().idleHint);
}

void RecordingPanel::updateBarLimit() {
    // Only without a bevel; inside a bevel the bar keeps its full length in ticks and showBar
    // scales it instead.
    if (!m_bevel)
        m_recorder->setBarLimit(m_status->width());
}

void RecordingPanel::refresh() {
    m_refreshing = true;
    const VoiceRecorder &recorder = *m_recorder;
    // A new take, or the panel reset: the comparison of the last take no longer holds.
    if (recorder.isRecording() || recorder.bufferSize() == 0)
        hideComparison();
    m_record->setText(recorder.recordCaption());
    m_play->setEnabled(recorder.playEnabled());
    m_save->setEnabled(recorder.saveEnabled());
    m_status->setText(recorder.statusText());
    showBar();
    QStringList shownNames;
    for (int i = 0; i < m_inputList->count(); ++i)
        shownNames.append(m_inputList->itemText(i));
    QStringList names;
    for (const QString &name : recorder.inputNames())
        names.append(VoiceRecorder::InputDisplayName(name));
    // The list is rebuilt only when the shown names differ from the recorder's, so an unchanged
    // list is left as it is between refreshes.
    if (shownNames != names) {
        m_inputList->clear();
        m_inputList->addItems(names);
    }
    // This is set after any rebuild, because clearing the list resets its current index.
    m_inputList->setCurrentIndex(recorder.chosenInput());
    m_volume->setValue(recorder.volumePosition());
    m_volumeLabel->setText(recorder.volumeText());
    m_typeLabel->setText(recorder.inputTypeText());
    m_refreshing = false;
}
