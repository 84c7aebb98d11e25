#pragma once

#include "wordbook/EasyMemoSession.h"

#include <QFont>
#include <QWidget>
#include <memory>

class ChannelSlot;
class ProgramContext;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

// The memorisation window "轻松背单词": one group of a volume's words, one word at a time shown
// or read aloud; the learner may type it to check the spelling and goes on with "我记住了".
// A black screen of its own, made by the range window for each run and gone when it closes.
class EasyMemoWindow : public QWidget {
    Q_OBJECT
public:
    enum class Mode { ShowEnglish, ShowChinese, ReadEnglish, ReadChinese };

    EasyMemoWindow(ProgramContext &context, QString wordFile, EasyMemoSession session,
                   QWidget *parent = nullptr);
    ~EasyMemoWindow() override;

    const EasyMemoSession &session() const { return m_session; }
    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    // "我记住了".
    void remember();
    // "加入生词本".
    void addToNewWordBook();
    // Enter in the box, and timanswer running out.
    void judgeTyped();
    void answerTimerFired();
    QString shownText() const;
    QTimer *answerTimer() const { return m_answerTimer; }
    // The file the window last asked to play, on either of its channels.
    QString lastSound() const { return m_lastSound; }

Q_SIGNALS:
    // The chosen group held no words: the learner was told, and the window closed.
    void emptyGroupClosed();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void layOut();
    // `deferNotice`: a notice waits for the event loop, as while the window is being shown.
    void showWord(bool deferNotice = false);
    void showText();
    void readAloud(const QString &text, bool english);
    void playFeedback(ChannelSlot &slot, const QString &fileName);

    ProgramContext &m_context;
    QString m_wordFile;
    EasyMemoSession m_session;
    Mode m_mode = Mode::ReadEnglish;
    EasyMemoWord m_word;
    QString m_lastSound;
    bool m_stopped = false; // a position without a record: the run stops there
    std::unique_ptr<ChannelSlot> m_channel;
    std::unique_ptr<ChannelSlot> m_keySound;

    QFrame *m_options = nullptr;
    QRadioButton *m_modes[4] = {};
    QCheckBox *m_auto = nullptr;
    QLabel *m_shown = nullptr;
    QFont m_shownFont;
    QPushButton *m_replay = nullptr;
    QLineEdit *m_typed = nullptr;
    QFrame *m_buttons = nullptr;
    QProgressBar *m_gauge = nullptr;
    QTimer *m_answerTimer = nullptr;
};
