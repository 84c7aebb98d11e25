#pragma once

#include "drills/MissedWords.h"
#include "drills/WordMemoryDrill.h"

#include <QFrame>
#include <memory>

class ClickableLabel;
class MissedWordsView;
class ProgramContext;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;

// The word memory panel: one word at a time, very large, sliding in from above; a word
// not remembered shrinks away to the top right. The drill's rules live in WordMemoryDrill; the
// panel animates and writes the new-word flag.
class WordMemoryPanel : public QFrame {
    Q_OBJECT
public:
    // `slideIn` and `shrink` belong to the main window.
    WordMemoryPanel(ProgramContext &context, QTimer *slideIn, QTimer *shrink,
                    QWidget *parent = nullptr);

    // Starts with a fresh copy of the current unit's words, or only those of them in `only`;
    // the caller shows the panel.
    void start(const QStringList &only = {});
    void markRemembered(); // "我记住了"
    void markForgotten();  // "没记住"
    // One tick of each animation.
    void slideInTick();
    void shrinkTick();

    // Keys of the drill: Enter or Space "我记住了", N "没记住". True when the key was used.
    bool handleKey(QKeyEvent *event);

    const WordMemoryDrill *drill() const { return m_drill.get(); }
    QLabel *wordLabel() const;
    // The summary of the words missed, shown at the end of a run that missed any.
    MissedWordsView *summary() const { return m_summary; }

Q_SIGNALS:
    // Back to the module page ("返回", or every word remembered).
    void leave();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void layOut();
    void showWord();
    void startSlideIn(int fromTop);
    void updateRemaining();
    void finish();
    void setWordFont(int points);
    int wordLabelHeight() const;
    int wordWidth() const;
    static constexpr int WordMargin = 8;
    int fittingWordPoints() const;
    int restTop() const;

    ProgramContext &m_context;
    QTimer *m_slideIn;
    QTimer *m_shrink;
    std::unique_ptr<WordMemoryDrill> m_drill;
    WordMemoryDrill::ShrinkState m_shrinkState;

    QFrame *m_top = nullptr;
    QLabel *m_remaining = nullptr;
    QPushButton *m_readMeaning = nullptr;
    ClickableLabel *m_word = nullptr;
    QFrame *m_bottom = nullptr;
    QCheckBox *m_flagOption = nullptr;
    ClickableLabel *m_flagLabel = nullptr;
    QPushButton *m_forgot = nullptr;
    QPushButton *m_remember = nullptr;
    QPushButton *m_back = nullptr;
    MissedWords m_missed;
    MissedWordsView *m_summary = nullptr;
};
