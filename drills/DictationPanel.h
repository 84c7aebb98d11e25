#pragma once

#include "content/WordFile.h"
#include "drills/Dictation.h"

#include <QFrame>
#include <QPointer>
#include <memory>

class ChannelSlot;
class ProgramContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class DictationListWindow;

// The dictation panel: the choice view (paper or typing, word interval) and the
// dictation view, which reads the unit's words one after another. The rules of a
// dictation live in DictationSession; the panel runs its timers, reads the words and opens the
// result window at the end.
class DictationPanel : public QFrame {
    Q_OBJECT
public:
    // `interval` and `countdown` belong to the main window.
    DictationPanel(ProgramContext &context, QTimer *interval, QTimer *countdown,
                   QWidget *parent = nullptr);
    ~DictationPanel() override;

    void setResultWindow(DictationListWindow *window);

    // Entering the module ("  单词听写  "): the checks for units of no and of one word, then the
    // choice view.
    void enter();
    // The module was switched: a dictation under way is dropped without a result.
    void abandon();
    void startPaper();  // "我要在纸上听写"
    void startTyping(); // "我要在电脑上输入"
    void step();        // "下一个", the interval timer, Enter with an answer
    void replay();      // the replay button
    void intervalTimeout();
    void countdownTimeout();
    void setIntervalIndex(int index);

    const DictationSession *session() const { return m_session.get(); }
    bool typing() const;
    QLineEdit *answerBox() const { return m_answer; }
    QWidget *dictationView() const { return m_view; }

Q_SIGNALS:
    // The unit has no words: the main window shows its notice in place of the panel.
    void noWords();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The controls of the choice between paper and typing, under the dictation view.
    QList<QWidget *> choiceControls() const;
    // The choice shown again, the dictation view hidden.
    void showChoiceView();
    void build();
    void layOut();
    void showState();
    // A dictation of `words`: the unit's, or those written wrong last time.
    void startDictation(bool typing, const UnitWords &words);
    void finish();
    void closeResults();
    void clearCountdown();

    ProgramContext &m_context;
    QTimer *m_interval;
    QTimer *m_countdown;
    QPointer<DictationListWindow> m_results;
    UnitWords m_words; // those of the dictation under way: the unit's, or the ones written wrong
    std::unique_ptr<DictationSession> m_session;
    std::unique_ptr<ChannelSlot> m_keySound;
    int m_intervalMs = DictationIntervalAt(DefaultDictationIntervalIndex);

    QLabel *m_prompt = nullptr;
    QPushButton *m_paper = nullptr;
    QPushButton *m_typing = nullptr;
    QLabel *m_intervalLabel = nullptr;
    QComboBox *m_intervalList = nullptr;
    QFrame *m_view = nullptr;
    QLabel *m_timeLeft = nullptr;
    QPushButton *m_replay = nullptr;
    QPushButton *m_next = nullptr;
    QFrame *m_typingPanel = nullptr;
    QLineEdit *m_answer = nullptr;
    QLabel *m_info = nullptr;
    QString m_stateText;
    QLabel *m_state = nullptr;
    QProgressBar *m_progress = nullptr;
};
