#pragma once

#include "wordbook/NewWordBook.h"

#include <QFont>
#include <QList>
#include <QWidget>

class ProgramContext;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class NewWordPracticeWindow;

// The new-word book "生词本": one volume's new words with their practice counts and success
// rates, ticked for deletion or played, and the way into the new-word practice. It stands in for
// the main window while it is open. Created hidden at start; its controls are built on the first
// show.
class NewWordBookWindow : public QWidget {
    Q_OBJECT
public:
    explicit NewWordBookWindow(ProgramContext &context, QWidget *parent = nullptr);

    // The practice window "进入生词练习" opens; it brings this window back when it closes.
    void setPracticeWindow(NewWordPracticeWindow *practice);

    // Lists the volume of item index `index` (0..4) and selects its radio.
    void listVolume(int index);
    int volumeIndex() const { return m_volumeIndex; }
    const QList<NewWordRow> &rows() const { return m_rows; }
    QList<int> tickedPositions() const;
    void setTicked(int row, bool ticked);

    // "删除所选生词" and "删除练习记录".
    void removeTickedWords();
    void clearTickedRecords();
    // "进入生词练习".
    void openPractice();
    // "导出…": the volume's new words to a tab-separated file or a PDF word list, in the format
    // and file the learner chooses.
    void exportWords();

    QTableWidget *list() const { return m_list; }
    // Where "今天" comes from for the due dates; tests give a fixed day.
    void setReviewClock(ReviewClock clock) { m_clock = std::move(clock); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void sizeColumns();
    void placeHeaderControls();
    bool askBeforeDeleting(const QString &title, const QString &question);
    QString wordFile() const;

    ProgramContext &m_context;
    NewWordPracticeWindow *m_practice = nullptr;
    int m_volumeIndex = 0;
    QList<NewWordRow> m_rows;
    bool m_filling = false;
    QFont m_englishFont; // the words and phonetics

    QWidget *m_header = nullptr; // the bar above the list
    QLabel *m_caption = nullptr;
    bool m_reviewOrder = false; // "按遗忘规律复习": the due dates show
    ReviewClock m_clock = SystemReviewClock();
    QList<QWidget *> m_headerControls; // chkall and the buttons, in order
    QButtonGroup *m_volumes = nullptr;
    QCheckBox *m_all = nullptr;
    QTableWidget *m_list = nullptr;
};
