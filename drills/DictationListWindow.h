#pragma once

#include "content/WordFile.h"
#include "drills/Dictation.h"

#include <QWidget>

class ProgramContext;
class QCheckBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;
struct UnitWords;

// Sets the new-word flag (`Fav` = "1") on the records at the ticked rows' positions, walking
// from the last row to the first, and saves the word file once. A position that names no record
// ends the walk; the records flagged before it stay flagged.
struct NewWordFlagging {
    bool loaded = false; // the word file could be read
    int flagged = 0;
    bool saved = false; // false also when nothing was flagged (nothing is written then)
};
NewWordFlagging FlagNewWords(const QString &wordFile, const QStringList &tickedPositions);

// The result window of a dictation: every word with its meaning, the learner's answer and the
// judgement; ticked words can be put into the new-word book. Always on top of the main window.
class DictationListWindow : public QWidget {
    Q_OBJECT
public:
    explicit DictationListWindow(ProgramContext &context, QWidget *parent = nullptr);

    // Fills the list and shows the window at `topLeft`. Typing mode is told by a non-empty list
    // of answers. The words are flagged in `wordFile`, the file they were dictated from.
    void showResults(const UnitWords &words, const QStringList &typedAnswers,
                     const QString &wordFile, const QPoint &topLeft);

    void clickRow(int row);       // reads the word and inverts the row's tick
    void setAllTicked(bool tick); // "选择全部"
    void addTickedToNewWords();   // "将选中单词加入生词本"

    QTableWidget *list();
    QLabel *totals();
    bool isTicked(int row) const;
    bool typingMode() const { return m_typing; }

Q_SIGNALS:
    // "重听写错词": the words typed wrong, to be dictated again.
    void dictateAgain(const UnitWords &words);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ensureControls();
    void fitColumns();

    ProgramContext &m_context;
    QString m_wordFile;
    bool m_typing = false;
    QLabel *m_caption = nullptr;
    QCheckBox *m_all = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_again = nullptr; // "重听写错词"
    UnitWords m_wrong;
    QLabel *m_totals = nullptr;
    QTableWidget *m_list = nullptr;
    QStatusBar *m_status = nullptr;
};
