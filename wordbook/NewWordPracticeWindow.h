#pragma once

#include "wordbook/NewWordPractice.h"

#include <QFont>
#include <QList>
#include <QWidget>
#include <memory>

class ChannelSlot;
class ProgramContext;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;

// New-word practice "生词练习" of one volume's new words: a choice drill and a spelling drill
// in which a word spelled right at the first try leaves the new-word book. Opened by the
// new-word book or by the main window's menu; it gives back whichever opened it when it closes.
// Created hidden at start; its controls are built on the first show.
class NewWordPracticeWindow : public QWidget {
    Q_OBJECT
public:
    explicit NewWordPracticeWindow(ProgramContext &context, QWidget *parent = nullptr);
    ~NewWordPracticeWindow() override;

    // The volume whose new words are practised (1..5).
    void setVolume(int volume) { m_volume = volume; }
    int volume() const { return m_volume; }
    // "生词" when the new-word book opened the window, empty for the main window's menu.
    void setOpenerMark(const QString &mark) { m_openerMark = mark; }
    QString openerMark() const { return m_openerMark; }
    void setNewWordBook(QWidget *book) { m_book = book; }
    QLabel *titleLabel();

    // The word file practised: the volume's, or in single-volume mode hanzi<GBegin - 12>.xml.
    QString wordFile() const;
    const NewWordPractice &practice() const { return m_practice; }
    // Where the review order takes today's date from (the system's clock unless set).
    void setReviewClock(ReviewClock clock) { m_practice.setReviewClock(std::move(clock)); }

    // The drills, as their buttons start them.
    void startChoice();
    void startSpelling();
    void backToStart();
    // Option 0..3 (rba..rbd) ticked, as its label does; judged if it was not ticked already.
    void chooseOption(int position);
    // tim_pass: the next question after a right choice.
    void passTimerFired();
    // The 1500 ms pause after a right spelling is over.
    void pauseTimerFired();
    void judgeButton(); // "判断"
    void hint();
    void nextRuleText(); // turns the rule text

    const NewWordPractice::ChoiceQuestion &question() const { return m_question; }
    bool pausing() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QFrame *buildStartView();
    QFrame *buildChoiceView();
    QFrame *buildSpellingView();
    void showView(QFrame *view);
    void layOutStart();
    void reviewOrderChosen(bool on);
    void offerDirections();
    void judgeOption(int position);
    void showQuestion();
    void showWord();
    void layOutSpelling();
    void readEnglish(const QString &english);
    void readChinese(const QString &chinese);
    void typedKeyUp(int key);
    void applyJudgement(const NewWordPractice::Judgement &judgement);
    void afterRightSpelling(bool pause);
    void askSpellingRestart();
    bool write(const QList<WordRecordUpdate> &updates);

    ProgramContext &m_context;
    int m_volume = 1;
    QString m_openerMark;
    QWidget *m_book = nullptr;
    NewWordPractice m_practice;
    NewWordPractice::ChoiceQuestion m_question;
    bool m_built = false;
    int m_ruleIndex = 0;

    std::unique_ptr<ChannelSlot> m_keySound;
    QLabel *m_title = nullptr;
    QStackedWidget *m_views = nullptr;
    QFrame *m_startView = nullptr;
    QFrame *m_frame = nullptr;
    QLabel *m_banner = nullptr;
    QLabel *m_note = nullptr;
    QList<QPushButton *> m_startButtons; // btn1, btn2, btnclose
    QCheckBox *m_reviewOrder = nullptr;
    QFrame *m_choiceView = nullptr;
    QFrame *m_spellingView = nullptr;
    QLabel *m_unitInfo = nullptr;
    QRadioButton *m_chooseChinese = nullptr;
    QRadioButton *m_chooseEnglish = nullptr;
    QLabel *m_chooseChineseLabel = nullptr;
    QLabel *m_chooseEnglishLabel = nullptr;
    QFont m_topicFont;
    QFont m_optionFont;
    QLabel *m_topic = nullptr;
    QFrame *m_options = nullptr;
    QRadioButton *m_optionRadios[4] = {};
    QLabel *m_optionLabels[4] = {};
    QLabel *m_choiceState = nullptr;
    QLabel *m_chinese = nullptr;
    QRadioButton *m_readChinese = nullptr;
    QRadioButton *m_readEnglish = nullptr;
    QLabel *m_wordHint = nullptr;
    QLineEdit *m_typed = nullptr;
    QLabel *m_emptyInfo = nullptr;
    QLabel *m_removed = nullptr;
    QLabel *m_state = nullptr;
    QTimer *m_passTimer = nullptr;
    QTimer *m_ruleTimer = nullptr; // turns the rule text
    QTimer *m_removedTimer = nullptr;
    QTimer *m_emptyTimer = nullptr;
    QTimer *m_pauseTimer = nullptr;
    bool m_pendingLast = false;
    // lblwordhint, btnhint, btnclear, btnjudge, btnexit: placed by the layout rules.
    QList<QWidget *> m_spellingParts;
};
