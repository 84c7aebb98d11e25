#pragma once

#include "drills/DrillLayouts.h"
#include "drills/LetterCompletionDrill.h"
#include "drills/MissedWords.h"

#include <QFrame>
#include <QList>
#include <memory>

class MissedWordsView;
class ChannelSlot;
class ClickableLabel;
class ProgramContext;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;

// The letter completion panel `pnl_bqdc`: the current word letter by letter with some letters
// hidden; the learner fills them in on the on-screen keyboard or the real one and has the answer
// judged. The rules live in LetterCompletionDrill; the panel draws the cells, blinks the input
// mark, writes the counters and shows the judgement.
class LetterCompletionPanel : public QFrame {
    Q_OBJECT
public:
    // `judgement` (`tim_buquanword`) and `blink` (`tim_shape`) belong to the main window.
    LetterCompletionPanel(ProgramContext &context, QTimer *judgement, QTimer *blink,
                          QWidget *parent = nullptr);
    ~LetterCompletionPanel() override;

    // Starts with a fresh copy of the current unit's words and sets up the first.
    // A run on the unit's words, or only those of them in `only` ("再练这些词").
    void start(const QStringList &only = {});
    // The summary of the words missed, shown at the end of a run that missed any.
    MissedWordsView *summary() const { return m_summary; }
    // A letter from the on-screen keyboard or a typed character (made lower case).
    void enterLetter(QChar letter);
    void clearEntries(); // "重新输入"
    void judge();        // "判断对错" or the release of Enter
    void clickCell(int index);
    // The end of the judgement display.
    void judgementTimeout();
    // The end of the moment a word with nothing to fill in is shown: it counts as done.
    void skipWordWithoutLetters();

    // Keys the main window passes while the panel is visible: typed characters are entered, the
    // release of Enter judges. True when the key was used.
    bool handleKey(QKeyEvent *event);

    const LetterCompletionDrill *drill() const { return m_drill.get(); }
    const QList<QLabel *> &cells() const { return m_cells; }
    QWidget *inputMark() const { return m_mark; }
    int judgementTag() const { return m_tag; }

Q_SIGNALS:
    void leave(); // "返回", or every word done

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    void build();
    void buildKeyboard();
    void layOutKeyboard();
    void layOut();
    void placeCells(const DrillLayouts::LetterGrid &grid);
    void setUpWord();
    void showCells();
    void placeMark();
    void finish();

    ProgramContext &m_context;
    QTimer *m_judgement;
    QTimer *m_blink;
    QTimer *m_nothingToHide = nullptr;
    std::unique_ptr<LetterCompletionDrill> m_drill;
    std::unique_ptr<ChannelSlot> m_keySound;
    int m_tag = 0; // 0 after a right judgement and at each word, 1 after a wrong one

    QFrame *m_top = nullptr;
    QLabel *m_rule = nullptr;
    QLabel *m_remaining = nullptr;
    QPushButton *m_read = nullptr;
    QFrame *m_row = nullptr;
    QList<QLabel *> m_cells;
    QFrame *m_mark = nullptr;
    QLabel *m_picture = nullptr;
    MissedWords m_missed;
    MissedWordsView *m_summary = nullptr;
    QFrame *m_keyboard = nullptr;
    QLabel *m_keyboardCaption = nullptr;
    QList<QPushButton *> m_keys;
    QPushButton *m_clearKey = nullptr;
    QPushButton *m_judgeKey = nullptr;
    QFrame *m_bottom = nullptr;
    QCheckBox *m_flagOption = nullptr;
    ClickableLabel *m_flagLabel = nullptr;
    QCheckBox *m_readOption = nullptr;
    ClickableLabel *m_readLabel = nullptr;
    QPushButton *m_back = nullptr;
};
