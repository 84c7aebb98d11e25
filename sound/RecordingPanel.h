#pragma once

#include "sound/TakeComparison.h"
#include "sound/VoiceRecorder.h"

#include <QWidget>

class LessonChannel;
class TakeComparisonView;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;

// The recording panel of the click-to-read viewer, the word study window and the word table:
// the controls bRecord, bPlay, bSave, lPos, lblprogro, Bevel1, ComboBox1, TrackBar1, lblsound,
// lblsoundinfo (in the input group pnl_rec) over one VoiceRecorder, which owns PosTimer. The
// panel itself is named pnlrec.
//
// A window places the panel and calls setUp() once at creation; the click-to-read viewer and
// the word study window call checkInputType() when they are shown. On closing, the window calls
// recorder().closeWindow(); the word study window calls recorder().resetPanel() when its word
// changes and asks isRecording() before playing a word.
//
// A window that names the model recording (setModelSound) gets the comparison after each take:
// the model's and the take's curves (TakeComparisonView), the stars in lblStars and the buttons
// 听原声, 听我的 and 交替播放.
class RecordingPanel : public QWidget {
    Q_OBJECT

public:
    RecordingPanel(AudioEngine &engine, Dialogs &dialogs, RecorderWindow window,
                   bool recordingAvailable, QWidget *parent = nullptr);

    VoiceRecorder &recorder() { return *m_recorder; }

    // The recording probe's answer, for a panel built before it was known; setUp() follows.
    void setRecordingAvailable(bool available) { m_recorder->setRecordingAvailable(available); }
    // Runs the recorder's set-up and hides what must be hidden when recording is impossible.
    // The word table also hides the panel parts here when the input type is unknown; the other
    // two windows do that when they are shown (checkInputType()).
    void setUp();
    void checkInputType();

    bool isRecording() const { return m_recorder->isRecording(); }

    // The recording a take is compared with; an empty one turns the comparison off. Setting it
    // hides the comparison of the take before.
    void setModelSound(const ModelSound &model);
    const ModelSound &modelSound() const { return m_model; }
    bool isComparisonShown() const;
    TakeComparisonView *comparisonView() const { return m_view; }

    QPushButton *recordButton() const { return m_record; }
    QPushButton *playButton() const { return m_play; }
    QPushButton *saveButton() const { return m_save; }

    // The drawn length of the progress bar in a bevel narrowed from its full width: the bar
    // counts the same ticks (the longest recording stays the same) and is drawn to scale.
    static int ShownBarWidth(int barWidth, int fullBevelWidth, int bevelWidth);

Q_SIGNALS:
    // The comparison appeared or went: the panel's height changed.
    void comparisonChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void hideRecordingParts();
    void refresh();
    void updateBarLimit();
    void showBar();
    void compareTake();
    void hideComparison();
    void playModel();
    void playBoth();
    void checkTurn();

    VoiceRecorder *m_recorder;
    QPushButton *m_record;
    QPushButton *m_play;
    QPushButton *m_save;
    QLabel *m_status;
    QLabel *m_bar;
    QFrame *m_bevel; // Bevel1, null in the word study window
    QWidget *m_inputs;
    QComboBox *m_inputList;
    QSlider *m_volume;
    QLabel *m_volumeLabel;
    QLabel *m_typeLabel;
    bool m_refreshing = false;

    ModelSound m_model;
    QWidget *m_comparison;
    QLabel *m_stars;
    TakeComparisonView *m_view;
    QPushButton *m_listenModel;
    QPushButton *m_listenTake;
    QPushButton *m_listenBoth;
    LessonChannel *m_modelChannel;
    QTimer *m_turn; // 交替播放: the take follows once the model has ended
};
