#pragma once

#include "drills/ListeningChoiceDrill.h"
#include "drills/MissedWords.h"

#include <QFrame>
#include <QHash>
#include <array>
#include <memory>

class ClickableLabel;
class MissedWordsView;
class ProgramContext;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QMovie;
class QPushButton;
class QRadioButton;
class QTimer;

// The listening choice panel `pnl_tylx`: a word is read aloud and shown, and the learner picks
// the right one of four options. The rules live in ListeningChoiceDrill; the panel shows the
// feedback, writes the counters and pauses after a right answer.
class ListeningChoicePanel : public QFrame {
    Q_OBJECT
public:
    // `nextQuestion` (`tim_word_lessonchoice`) and `hidePicture` (`Timer1`) belong to the main
    // window.
    ListeningChoicePanel(ProgramContext &context, QTimer *nextQuestion, QTimer *hidePicture,
                         QWidget *parent = nullptr);

    // Whether the current unit can run the drill; when not, the learner is told why.
    bool canStart();
    // Starts with a fresh copy of the current unit's words and asks the first question.
    // A run on the unit's words, or only those of them in `only` ("再练这些词").
    void start(const QStringList &only = {});
    // The summary of the words missed, shown at the end of a run that missed any.
    MissedWordsView *summary() const { return m_summary; }
    // A click on option 0..3.
    void choose(int option);
    // The pause after a right answer has ended.
    void nextQuestionTimeout();

    // Keys of the drill: 1 to 4 or A to D choose an option, Space or Enter reads the prompt
    // again. True when the key was used.
    bool handleKey(QKeyEvent *event);

    const ListeningChoiceDrill *drill() const { return m_drill.get(); }
    ListeningChoiceDrill::Mode mode() const;
    QPushButton *optionButton(int index) const { return m_options.at(index); }
    QLabel *promptLabel() const;
    QLabel *feedbackPicture() const { return m_picture; }

Q_SIGNALS:
    void leave();                 // "返回"
    void practicePageRequested(); // every question answered

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void layOut();
    void ask();
    void showFeedback(const QString &fileName);
    void hideFeedback();
    void fitTexts();
    void replayPrompt();
    void setMode(ListeningChoiceDrill::Mode mode);
    void modeChosen();

    ProgramContext &m_context;
    QTimer *m_nextQuestion;
    QTimer *m_hidePicture;
    std::unique_ptr<ListeningChoiceDrill> m_drill;

    QFrame *m_top = nullptr;
    QLabel *m_rule = nullptr;
    QLabel *m_remaining = nullptr;
    QFrame *m_frame = nullptr;
    ClickableLabel *m_prompt = nullptr;
    QLabel *m_picture = nullptr;
    QMovie *m_movie = nullptr;
    QHash<QString, QMovie *> m_movies;
    std::array<QPushButton *, 4> m_options{};
    std::array<QLabel *, 4> m_badges{};
    MissedWords m_missed;
    MissedWordsView *m_summary = nullptr;
    QFrame *m_bottom = nullptr;
    QCheckBox *m_flagOption = nullptr;
    ClickableLabel *m_flagLabel = nullptr;
    QRadioButton *m_chinese = nullptr;
    ClickableLabel *m_chineseLabel = nullptr;
    QRadioButton *m_english = nullptr;
    ClickableLabel *m_englishLabel = nullptr;
    QPushButton *m_back = nullptr;
};
