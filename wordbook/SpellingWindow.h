#pragma once

#include "wordbook/SpellingDrill.h"
#include "wordbook/SpellingLayout.h"

#include <QWidget>
#include <memory>

class ChannelSlot;
class ProgramContext;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// The word spelling window "单词拼写": the current unit's words in record order, the Chinese
// meaning shown and read, the English word typed. Every judgement is counted; a word missed four
// times goes into the new-word book. The main window puts a new one inside its module area for
// every spelling round; the one made at start stays hidden.
class SpellingWindow : public QWidget {
    Q_OBJECT
public:
    explicit SpellingWindow(ProgramContext &context, QWidget *parent = nullptr);
    ~SpellingWindow() override;

    const SpellingDrill &drill() const { return m_drill; }

    // Enter in the box, and "判断".
    void judgeEnter();
    void judgeButton();
    // timpd: the marks go, and a pending next word is shown.
    void pauseTimerFired();
    bool pausing() const;
    // "查看提示" and one 15 ms step of its shrinking.
    void showHint();
    void hintStep();
    // "加入生词本".
    void addToNewWordBook();
    void nextRuleText();
    const SpellingLayout &layoutRects() const { return m_layout; }

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void layOut();
    void showWord();
    void readWord();
    void typedCharacter();
    void apply(const SpellingDrill::Judgement &judgement, SpellingDrill::Rule rule);
    void askRestart();

    ProgramContext &m_context;
    SpellingDrill m_drill;
    QString m_wordFile;
    bool m_built = false;
    bool m_started = false;
    bool m_nextPending = false;
    int m_ruleIndex = 0;
    HintShrink m_hint;
    SpellingLayout m_layout;
    std::unique_ptr<ChannelSlot> m_keySound;

    QFrame *m_work = nullptr;
    QLabel *m_chinese = nullptr;
    QPushButton *m_sound = nullptr;
    QPushButton *m_hintButton = nullptr;
    QFrame *m_readPanel = nullptr;
    QRadioButton *m_readChinese = nullptr;
    QRadioButton *m_readEnglish = nullptr;
    QLabel *m_wordHint = nullptr;
    QLabel *m_rules = nullptr;
    QPushButton *m_rulesButton = nullptr;
    QLineEdit *m_typed = nullptr;
    QLabel *m_right = nullptr;
    QLabel *m_wrong = nullptr;
    QLabel *m_emptyInfo = nullptr;
    QLabel *m_state = nullptr;
    QPushButton *m_fav = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_judge = nullptr;
    QPushButton *m_exit = nullptr;
    QTimer *m_ruleTimer = nullptr; // turns the rule text
    QTimer *m_pauseTimer = nullptr;
    QTimer *m_hintTimer = nullptr;
    QTimer *m_emptyTimer = nullptr;
};
