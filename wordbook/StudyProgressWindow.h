#pragma once

#include "wordbook/StudyProgress.h"

#include <QWidget>

class ProgramContext;
class QComboBox;
class QLabel;
class QScrollArea;
class QTabWidget;
class ScoreHistoryView;

// The bars of one volume: per unit the words practised, the right answers and the new words.
class ProgressChart : public QWidget {
    Q_OBJECT
public:
    explicit ProgressChart(QWidget *parent = nullptr);

    void setProgress(VolumeProgress progress);
    const VolumeProgress &progress() const { return m_progress; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VolumeProgress m_progress;
};

// "学习进度": the study counters of a volume, unit by unit, as bars. Read afresh whenever it is
// shown or another volume is chosen.
class StudyProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit StudyProgressWindow(ProgramContext &context, QWidget *parent = nullptr);

    // Shows `volume` (1..5).
    void showVolume(int volume);
    ProgressChart *chart() const { return m_chart; }
    // The page "成绩记录".
    ScoreHistoryView *scores() const { return m_scores; }
    QTabWidget *pages() const { return m_pages; }

private:
    ProgramContext &m_context;
    QComboBox *m_volumes = nullptr;
    QLabel *m_summary = nullptr;
    QScrollArea *m_scroll = nullptr;
    ProgressChart *m_chart = nullptr;
    QTabWidget *m_pages = nullptr;
    ScoreHistoryView *m_scores = nullptr;
};

// The line above the bars: "共120个单词，练习过45个，答对率80%，生词6个".
QString ProgressSummary(const VolumeProgress &progress);
