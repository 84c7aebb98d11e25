#include "sound/RecordingPanel.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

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
    m_bar->setGeometry(1, 1, 0, BarHeight);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_inputs);
    layout->addLayout(buttons);
    layout->addWidget(barHolder);
    layout->addWidget(m_status);
    layout->addStretch(1);

    connect(m_record, &QPushButton::clicked, m_recorder, &VoiceRecorder::toggleRecording);
    connect(m_play, &QPushButton::clicked, m_recorder, &VoiceRecorder::playRecording);
    connect(m_save, &QPushButton::clicked, m_recorder, &VoiceRecorder::saveRecording);
    connect(m_inputList, &QComboBox::activated, m_recorder, &VoiceRecorder::chooseInput);
    connect(m_volume, &QSlider::valueChanged, this, [this](int position) {
        if (!m_refreshing)
            m_recorder->setVolumePosition(position);
    });
    connect(m_recorder, &VoiceRecorder::changed, this, &RecordingPanel::refresh);
    refresh();
}

void RecordingPanel::setUp() {
    if (!m_recorder->setUp()) {
        hideRecordingParts();
        return;
    }
    if (!m_recorder->values().hidesWholePanel)
        checkInputType();
}

void RecordingPanel::checkInputType() {
    if (m_recorder->inputTypeText() == VoiceRecorder::UnknownInputText())
        hideRecordingParts();
}

void RecordingPanel::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    updateBarLimit();
    showBar();
}

int RecordingPanel::ShownBarWidth(int barWidth, int fullBevelWidth, int bevelWidth) {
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
    m_status->setText(m_recorder->values().idleHint);
}

void RecordingPanel::updateBarLimit() {
    if (!m_bevel)
        m_recorder->setBarLimit(m_status->width());
}

void RecordingPanel::refresh() {
    m_refreshing = true;
    const VoiceRecorder &recorder = *m_recorder;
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
    if (shownNames != names) {
        m_inputList->clear();
        m_inputList->addItems(names);
    }
    m_inputList->setCurrentIndex(recorder.chosenInput());
    m_volume->setValue(recorder.volumePosition());
    m_volumeLabel->setText(recorder.volumeText());
    m_typeLabel->setText(recorder.inputTypeText());
    m_refreshing = false;
}
