#pragma once

#include "wordbook/EasyMemoSession.h"
#include "wordbook/EasyMemoWindow.h"

#include <QPointer>
#include <QWidget>

class ProgramContext;
class QComboBox;
class QLabel;

// Choosing the range of easy memorisation "轻松背单词——范围选择": the volume, how many groups
// and which group, with the group's size. The last range chosen is kept for the rest of the run.
// Created hidden at start; its controls are built on the first show.
class EasyMemoRangeWindow : public QWidget {
    Q_OBJECT
public:
    explicit EasyMemoRangeWindow(ProgramContext &context, QWidget *parent = nullptr);

    // Selects the three items (rebuilding the group items) and computes the range.
    void selectRange(const EasyMemoRange &range);
    const EasyMemoRange &range() const { return m_range; }
    const GroupRange &groupRange() const { return m_groupRange; }
    int wordCount() const { return m_total; }
    QString infoText() const;
    QComboBox *groupBox() const { return m_group; }
    // "开始背单词": opens the memorisation window, unless the word file cannot be read.
    EasyMemoWindow *start();
    EasyMemoWindow *memorisation() const { return m_memorisation; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void compute();
    QString wordFile() const;

    ProgramContext &m_context;
    EasyMemoRange m_range;
    GroupRange m_groupRange;
    int m_total = 0;
    bool m_selecting = false;
    QPointer<EasyMemoWindow> m_memorisation;

    QComboBox *m_book = nullptr;
    QComboBox *m_groupCount = nullptr;
    QComboBox *m_group = nullptr;
    QLabel *m_info = nullptr;
};
