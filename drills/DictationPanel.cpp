/*
 * Runs the dictation module's panel, which has two views. The choice view lets the learner pick
 * paper or typing and the word interval. The dictation view holds the countdown, replay, next, an
 * answer box in typing mode, a state line and a progress bar. Each step (from 下一个, Enter in the
 * answer box, or the interval timer) advances a DictationSession, plays the word, refreshes
 * countdown, progress and state, and copies the position into ProgramContext::dictation. The step
 * after the last word calls finish, which hands the answers to the results window and returns to
 * the choice view.
 */
#include "drills/DictationPanel.h"

#include "common/Dialogs.h"
#include "context/ProgramContext.h"
#include "drills/DictationListWindow.h"
#include "drills/DrillLayouts.h"
#include "drills/PanelParts.h"
#include "sound/ChannelSlot.h"
#include "sound/SoundPlayback.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// Fixed sizes that layOut and DrillLayouts place. PromptPoints and InfoPoints are the largest
// point sizes the prompt and info labels may take.
constexpr QSize StartButtonSize{300, 60};
constexpr QSize ReplaySize{150, 150};
constexpr QSize NextSize{200, 54};
constexpr QSize TypingPanelSize{620, 120};
constexpr int PromptPoints = 36;
constexpr int InfoPoints = 14;
constexpr int StateHeight = 30;
constexpr int ProgressHeight = 22;

// The replay button's picture: a loudspeaker with sound waves.
QIcon ReplayIcon() {
    QPixmap picture(120, 120);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 210, 60));
    painter.drawRect(14, 44, 22, 32);
    painter.drawPolygon(
        QPolygon({QPoint(36, 44), QPoint(64, 18), QPoint(64, 102), QPoint(36, 76)}));
    QPen wave(QColor(255, 210, 60), 7, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(wave);
    painter.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree. Each arc runs from -50° to +50°, the side facing
    // right, and the two arcs are nested.
    painter.drawArc(QRect(50, 36, 40, 48), -50 * 16, 100 * 16);
    painter.drawArc(QRect(46, 20, 64, 80), -50 * 16, 100 * 16);
    return QIcon(picture);
}

} // namespace

DictationPanel::DictationPanel(ProgramContext &context, QTimer *interval, QTimer *countdown,
                               QWidget *parent)
    : QFrame(parent)
    , m_context(context)
    , m_interval(interval)
    , m_countdown(countdown) {
    setObjectName(QStringLiteral("pnl_wnnx"));
    setAccessibleName(QStringLiteral("单词听写"));
    PanelParts::Paint(this, Qt::black);
    // The timers are passed in. The panel only connects to them here and starts or stops them
    // itself as a dictation runs.
    connect(m_interval, &QTimer::timeout, this, &DictationPanel::intervalTimeout);
    connect(m_countdown, &QTimer::timeout, this, &DictationPanel::countdownTimeout);
}

DictationPanel::~DictationPanel() = default;

void DictationPanel::build() {
    // Made when the module is first entered.
    m_keySound = std::make_unique<ChannelSlot>(m_context.playback().engine());

    // m_prompt doubles as the built flag that enter, startDictation and layOut test.
    m_prompt =
        PanelParts::Label(QStringLiteral("Label2"), QStringLiteral("请准备好纸和笔，开始听写！"),
                          this, PromptPoints, Qt::yellow);
    QFont bold = m_prompt->font();
    bold.setBold(true);
    m_prompt->setFont(bold);
    m_prompt->setAlignment(Qt::AlignCenter);
    m_paper =
        PanelParts::Button(QStringLiteral("btn_wnnx1"), QStringLiteral("我要在纸上听写"), this, 18);
    m_typing =
        PanelParts::Button(QStringLiteral("btnonpc"), QStringLiteral("我要在电脑上输入"), this, 18);
    for (QPushButton *button : {m_paper, m_typing})
        button->setFixedSize(StartButtonSize);
    connect(m_paper, &QPushButton::clicked, this, &DictationPanel::startPaper);
    connect(m_typing, &QPushButton::clicked, this, &DictationPanel::startTyping);
    m_intervalLabel = PanelParts::Label(QStringLiteral("lbl_timer"), QStringLiteral("每词间隔"),
                                        this, 13, Qt::white);
    m_intervalLabel->setContentsMargins(0, 0, 8, 0); // the list overlaps the label by 3 pixels
    m_intervalList = new QComboBox(this);
    m_intervalList->setObjectName(QStringLiteral("cmb_timer"));
    m_intervalList->addItems(DictationIntervalItems());
    // Index 3 is the 15-second entry.
    m_intervalList->setCurrentIndex(DefaultDictationIntervalIndex);
    m_intervalList->setFixedSize(100, 30);
    connect(m_intervalList, &QComboBox::currentIndexChanged, this,
            &DictationPanel::setIntervalIndex);

    m_view = new QFrame(this);
    m_view->setObjectName(QStringLiteral("pnl_wnnx_main"));
    PanelParts::Paint(m_view, Qt::black);
    // The dictation view starts hidden, so the choice controls show until a dictation begins.
    m_view->hide();
    m_timeLeft =
        PanelParts::Label(QStringLiteral("lbltimeleft"), QString(), m_view, 40, Qt::yellow);
    {
        QFont digits = m_timeLeft->font();
        digits.setBold(true);
        m_timeLeft->setFont(digits);
    }
    m_timeLeft->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_replay = PanelParts::Button(QStringLiteral("btnreplay"), QString(), m_view);
    m_replay->setIcon(ReplayIcon());
    m_replay->setIconSize(QSize(120, 120));
    m_replay->setToolTip(QStringLiteral("再听一遍"));
    m_replay->setAccessibleName(QStringLiteral("再听一遍"));
    m_replay->setFixedSize(ReplaySize);
    connect(m_replay, &QPushButton::clicked, this, &DictationPanel::replay);
    m_next = PanelParts::Button(QStringLiteral("btnnext"), QStringLiteral("下一个"), m_view, 18);
    m_next->setFixedSize(NextSize);
    connect(m_next, &QPushButton::clicked, this, &DictationPanel::step);

    m_typingPanel = new QFrame(m_view);
    m_typingPanel->setObjectName(QStringLiteral("pnlpcword"));
    m_typingPanel->setFixedSize(TypingPanelSize);
    m_answer = new QLineEdit(m_typingPanel);
    m_answer->setObjectName(QStringLiteral("txtword"));
    m_answer->setAlignment(Qt::AlignCenter);
    QFont answerFont(QStringLiteral("Arial"));
    answerFont.setPointSize(30);
    answerFont.setBold(true);
    m_answer->setFont(answerFont);
    m_answer->setGeometry(0, 0, TypingPanelSize.width(), 70);
    // The answer is typed letter by letter: no input method composes it, so keys work the same
    // under a Chinese input method.
    m_answer->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_answer->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
    // The box's key releases go to eventFilter, which handles Enter and the key sound.
    m_answer->installEventFilter(this);
    m_info = PanelParts::Label(QStringLiteral("lblinfo"),
                               QStringLiteral("当输入单词后，按回车键可进入下一词"), m_typingPanel,
                               InfoPoints, Qt::white);
    m_info->setAlignment(Qt::AlignCenter);
    m_info->setGeometry(0, 80, TypingPanelSize.width(), 36);
    // typing() reads this panel's own hidden state, so it stays hidden for paper dictations.
    m_typingPanel->hide();

    m_state = PanelParts::Label(QStringLiteral("lbl_wnnx_state"), QString(), m_view, 13, Qt::white);
    m_progress = new QProgressBar(m_view);
    m_progress->setObjectName(QStringLiteral("prog_In"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    PanelParts::ShowNewChildren(this);
}

void DictationPanel::setResultWindow(DictationListWindow *window) {
    m_results = window;
    if (window)
        connect(window, &DictationListWindow::dictateAgain, this,
                [this](const UnitWords &words) { startDictation(true, words); });
}

bool DictationPanel::typing() const {
    // isHidden tells whether the typing panel itself was hidden, so the answer stays right while
    // the view or this panel is off screen. It is false before build.
    return m_typingPanel && !m_typingPanel->isHidden();
}

void DictationPanel::closeResults() {
    if (m_results && m_results->isVisible())
        m_results->close();
}

void DictationPanel::enter() {
    if (!m_prompt)
        build();
    // Words are counted by their Chinese meanings, the same count DictationSession uses.
    const qsizetype count = m_context.unit.words.chinese.size();
    if (count == 0) {
        closeResults();
        Q_EMIT noWords();
        hide();
        m_context.dialogs().information(this, DictationTitle(), DictationNoWordsText());
        return;
    }
    // With one word the panel is left as it was.
    if (count == 1) {
        m_context.dialogs().information(this, DictationTitle(), DictationOneWordText());
        return;
    }
    closeResults();
    showChoiceView();
    show();
    raise();
    layOut();
}

QList<QWidget *> DictationPanel::choiceControls() const {
    return {m_prompt, m_paper, m_typing, m_intervalLabel, m_intervalList};
}

void DictationPanel::showChoiceView() {
    m_view->hide();
    m_typingPanel->hide();
    for (QWidget *control : choiceControls())
        control->show();
}

void DictationPanel::abandon() {
    // The timers are not stopped here; with no session, step and countdownTimeout do nothing when
    // they fire.
    m_session.reset();
    m_context.dictation.position = 0;
    m_context.dictation.typedAnswers.clear();
    if (m_view)
        showChoiceView();
}

void DictationPanel::setIntervalIndex(int index) {
    m_intervalMs = DictationIntervalAt(index);
    // Manual leaves the timer's interval unchanged. A running dictation keeps the interval its
    // session was made with.
    if (m_intervalMs > 0)
        m_interval->setInterval(m_intervalMs);
}

void DictationPanel::startPaper() {
    startDictation(false, m_context.unit.words);
}

void DictationPanel::startTyping() {
    startDictation(true, m_context.unit.words);
}

void DictationPanel::startDictation(bool typing, const UnitWords &words) {
    if (!m_prompt)
        build();
    // Kept here because step and replay look up words by the session's indexes.
    m_words = words;
    m_session =
        std::make_unique<DictationSession>(m_words, m_context.unit.title, m_intervalMs, typing);
    m_context.dictation.position = 0;
    m_context.dictation.typedAnswers.clear();
    m_typingPanel->setVisible(typing);
    m_answer->clear();
    m_view->show();
    m_view->raise();
    // The view covers the choice: hidden, its controls leave the screen reader's view too.
    for (QWidget *control : choiceControls())
        control->hide();
    layOut();
    // Reads the first word at once.
    step();
    // A paper dictation in manual mode moves on only through 下一个, so any interval timer left
    // running stops and the countdown empties. In typing mode, step has already cleared the
    // countdown.
    if (!typing && m_intervalMs == 0) {
        m_interval->stop();
        clearCountdown();
    }
}

void DictationPanel::clearCountdown() {
    m_countdown->stop();
    if (m_timeLeft)
        m_timeLeft->clear();
}

void DictationPanel::step() {
    if (!m_session)
        return;
    // The answer is taken before the box is cleared below, so it is stored for the word read
    // before.
    const DictationSession::Step step = m_session->step(m_answer->text());
    m_context.dictation.position = m_session->position();
    if (step.wordRead) {
        m_context.playWord(m_words.english.value(*step.wordRead));
        if (m_session->intervalMs() != 0) {
            // Stopped and started again, so the first tick comes a full period after the new
            // number is shown.
            m_countdown->stop();
            m_timeLeft->setText(step.countdownText);
            m_countdown->start();
        } else {
            m_timeLeft->clear();
        }
        m_progress->setValue(step.progress);
        m_stateText = step.stateText;
        showState();
    } else {
        // No word left: what the channel still plays stops.
        m_context.playback().sharedChannel().release();
    }
    if (m_session->typing()) {
        if (m_session->intervalMs() == 0)
            clearCountdown();
        m_answer->clear();
        m_answer->setFocus();
    }
    if (step.restartIntervalTimer) {
        // start restarts a running timer, so each word gets the full interval counted from this
        // step.
        m_interval->setInterval(m_session->intervalMs());
        m_interval->start();
    }
    // Runs last, after the session has stored the answer for the last word.
    if (step.finished)
        finish();
}

void DictationPanel::replay() {
    if (!m_session)
        return;
    if (const auto index = m_session->replayIndex())
        m_context.playWord(m_words.english.value(*index));
}

void DictationPanel::intervalTimeout() {
    if (m_results && m_results->isVisible()) {
        // A dictation started while the last one's results are open goes on by hand only.
        m_interval->stop();
        return;
    }
    step();
}

void DictationPanel::countdownTimeout() {
    if (m_session && m_session->intervalMs() != 0 && m_timeLeft)
        m_timeLeft->setText(m_session->countdownTick());
}

void DictationPanel::finish() {
    m_interval->stop();
    clearCountdown();
    // Copied before the session is reset below. The results window and the context keep this copy,
    // and closing the results window clears the context's copy.
    const QStringList typed = m_session->typedAnswers();
    m_context.dictation.position = 0;
    m_context.dictation.typedAnswers = typed;
    m_context.dialogs().information(this, DictationFinishedTitle(), DictationFinishedText());
    if (m_results) {
        const QWidget *main = window();
        // The results open at the main window's top-left corner.
        m_results->showResults(m_words, typed, m_context.unit.wordFilePath,
                               main->geometry().topLeft());
    }
    m_session.reset();
    showChoiceView();
    m_interval->stop();
}

bool DictationPanel::eventFilter(QObject *watched, QEvent *event) {
    // Key releases, not presses. Enter moves on only with a non-blank answer, and any other key
    // that is not auto-repeated plays tip.mp3.
    if (watched == m_answer && event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (DictationSession::EnterMovesOn(m_answer->text()))
                step();
        } else if (!key->isAutoRepeat()) {
            PlayFeedbackSound(*m_keySound, m_context.layout(), QStringLiteral("tip.mp3"));
        }
    }
    // The event is never consumed, so the box still receives every key.
    return QFrame::eventFilter(watched, event);
}

void DictationPanel::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    layOut();
}

void DictationPanel::showState() {
    // The counts stand first; a long unit title gives way at the end (whole in the tooltip).
    const QString shown =
        QFontMetrics(m_state->font()).elidedText(m_stateText, Qt::ElideRight, m_state->width());
    m_state->setText(shown);
    // The tooltip is set only when the text was cut.
    m_state->setToolTip(shown == m_stateText ? QString() : m_stateText);
}

void DictationPanel::layOut() {
    if (!m_prompt)
        return;
    // Laying out again never touches the answer box: what the learner typed stays.
    const int w = width();
    const int h = height();
    // The prompt sits 170 pixels above the middle and is 90 high.
    m_prompt->setGeometry(0, h / 2 - 170, w, 90);
    // A narrow area makes the large texts smaller rather than cutting them off.
    QFont promptFont = m_prompt->font();
    promptFont.setPointSize(
        PanelParts::FittingPoints(promptFont, m_prompt->text(), QSize(w - 20, 90), PromptPoints));
    m_prompt->setFont(promptFont);
    // The typing panel is 620 wide, or 20 less than the panel when that is narrower. The answer
    // box and info label follow its width.
    const QSize typingSize(qMin(TypingPanelSize.width(), w - 20), TypingPanelSize.height());
    m_typingPanel->setFixedSize(typingSize);
    m_answer->resize(typingSize.width(), m_answer->height());
    m_info->resize(typingSize.width(), m_info->height());
    QFont infoFont = m_info->font();
    infoFont.setPointSize(
        PanelParts::FittingPoints(infoFont, m_info->text(), m_info->size(), InfoPoints));
    m_info->setFont(infoFont);
    m_intervalLabel->adjustSize();
    const DrillLayouts::DictationChoiceRects choice = DrillLayouts::DictationChoice(
        size(), StartButtonSize, m_intervalList->size(), m_intervalLabel->size());
    m_paper->move(choice.paperButton.topLeft());
    m_typing->move(choice.typingButton.topLeft());
    m_intervalList->move(choice.intervalList.topLeft());
    m_intervalLabel->move(choice.intervalLabel.topLeft());

    m_view->setGeometry(rect());
    m_timeLeft->setGeometry(0, 0, w - 30, 70);
    // The progress bar takes the bottom 22 pixels and the state line the 30 above it. At a height
    // of 600, the bar starts at 578 and the state line at 548.
    m_state->setGeometry(10, h - ProgressHeight - StateHeight, w - 20, StateHeight);
    // The state is elided again for the new width.
    showState();
    m_progress->setGeometry(0, h - ProgressHeight, w, ProgressHeight);
    const DrillLayouts::DictationViewRects view = DrillLayouts::DictationView(
        size(), typing(), ReplaySize, NextSize, typingSize, ProgressHeight, StateHeight);
    m_replay->move(view.replay.topLeft());
    m_next->move(view.next.topLeft());
    // In paper mode the typing panel stays where it was, hidden.
    if (typing())
        m_typingPanel->move(view.typing.topLeft());
}
