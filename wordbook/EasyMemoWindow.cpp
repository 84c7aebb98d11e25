/*
 * A frameless, always-on-top window that covers the primary screen and walks one EasyMemoSession.
 * build makes the option strip, the shown text, the replay button, the typing box, the button
 * strip, the gauge and the answer timer. showEvent fits the window to the screen, places the parts
 * through LayOutEasyMemo, sets the gauge and shows the first word. Each word is shown or read
 * aloud by mode. Enter judges the typed spelling, and a right answer starts a 1.8 s timer that
 * calls remember when the auto box is checked. Once the session has no word for a position,
 * m_stopped blocks judging, remembering and flagging.
 */
#include "wordbook/EasyMemoWindow.h"

#include "common/ClickableLabel.h"
#include "common/DarkRadio.h"
#include "common/Dialogs.h"
#include "common/Random.h"
#include "context/ProgramContext.h"
#include "sound/ChannelSlot.h"
#include "sound/SoundPlayback.h"
#include "wordbook/EnglishFont.h"
#include "wordbook/WindowStyle.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

EasyMemoWindow::EasyMemoWindow(ProgramContext &context, QString wordFile, EasyMemoSession session,
                               QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_context(context)
    , m_wordFile(std::move(wordFile))
    , m_session(std::move(session)) {
    setObjectName(QStringLiteral("Tfrm_qsbdc"));
    setWindowTitle(QStringLiteral("轻松背单词"));
    // Closing deletes the window, session and all, so each run needs a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
}

EasyMemoWindow::~EasyMemoWindow() = default;

void EasyMemoWindow::build() {
    // Two slots: key clicks go to their own, apart from the word readings and answer feedback on
    // m_channel.
    m_channel = std::make_unique<ChannelSlot>(m_context.playback().engine());
    m_keySound = std::make_unique<ChannelSlot>(m_context.playback().engine());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);

    m_options = new QFrame(this);
    m_options->setObjectName(QStringLiteral("pnl_nandu"));
    auto *optionsLayout = new QHBoxLayout(m_options);
    const char *radioNames[4] = {"chk_engtext", "chk_chinesetext", "chk_readenglish",
                                 "chk_readchinese"};
    const char *labelNames[4] = {"Label8", "Label2", "Label3", "Label4"};
    const QString captions[4] = {QStringLiteral("提示英文"), QStringLiteral("提示中文"),
                                 QStringLiteral("朗读英文"), QStringLiteral("朗读中文")};
    QFont optionFont = font();
    optionFont.setPixelSize(18);
    for (int i = 0; i < 4; ++i) {
        m_modes[i] = new QRadioButton(m_options);
        m_modes[i]->setObjectName(QString::fromLatin1(radioNames[i]));
        UseDarkRadioLook(m_modes[i]);
        // The label and its radio both call setMode with the loop index, so the name and caption
        // arrays must follow the order of Mode.
        auto *label = new ClickableLabel(
            QString::fromLatin1(labelNames[i]), [this, i] { setMode(Mode(i)); }, m_options);
        label->setText(captions[i]);
        label->setFont(optionFont);
        connect(m_modes[i], &QRadioButton::clicked, this, [this, i] { setMode(Mode(i)); });
        optionsLayout->addWidget(m_modes[i]);
        optionsLayout->addWidget(label);
        optionsLayout->addSpacing(16);
    }
    // Only the radio is checked, matching m_mode's starting ReadEnglish; setMode is not called, so
    // nothing is read before the first word.
    m_modes[int(Mode::ReadEnglish)]->setChecked(true);
    m_auto = new QCheckBox(m_options);
    m_auto->setObjectName(QStringLiteral("chkauto"));
    m_auto->setChecked(true);
    auto *autoLabel = new ClickableLabel(
        QStringLiteral("Label1"),
        [this] {
            // The label toggles the box itself, and focus goes back to the typing box so typing
            // goes on.
            m_auto->setChecked(!m_auto->isChecked());
            m_typed->setFocus();
        },
        m_options);
    autoLabel->setText(QStringLiteral("拼写正确自动进入下一词"));
    autoLabel->setFont(optionFont);
    connect(m_auto, &QCheckBox::clicked, this, [this] { m_typed->setFocus(); });
    optionsLayout->addSpacing(20);
    optionsLayout->addWidget(m_auto);
    optionsLayout->addWidget(autoLabel);

    m_shown = new ClickableLabel(
        QStringLiteral("lbl_show"),
        [this] {
            // In the show modes, clicking the shown text reads it aloud; in the read modes the
            // text is hidden.
            if (m_mode == Mode::ShowEnglish)
                readAloud(m_word.english, true);
            else if (m_mode == Mode::ShowChinese)
                readAloud(m_word.chinese, false);
        },
        this);
    m_shownFont = sized(font(), 96, true);
    m_shown->setFont(m_shownFont);
    m_shown->setAlignment(Qt::AlignCenter);
    setTextColor(m_shown, QColor(255, 255, 0));
    m_shown->setFixedHeight(150);
    // Hidden because the starting mode is a read mode; setMode switches it and the replay button.
    m_shown->hide();
    m_replay = new QPushButton(QStringLiteral("♪ 再读一遍"), this);
    m_replay->setObjectName(QStringLiteral("btnreplay"));
    QFont replayFont = font();
    replayFont.setPixelSize(28);
    m_replay->setFont(replayFont);
    m_replay->setFixedSize(240, 120);
    connect(m_replay, &QPushButton::clicked, this, [this] {
        if (m_mode == Mode::ReadEnglish)
            readAloud(m_word.english, true);
        else if (m_mode == Mode::ReadChinese)
            readAloud(m_word.chinese, false);
    });

    m_typed = new QLineEdit(this);
    m_typed->setObjectName(QStringLiteral("txtword"));
    // Keys go straight into the box, not through an input method's composition, so the spelling is
    // judged as typed.
    m_typed->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_typed->setToolTip(QStringLiteral("输入单词后按键盘上的“回车”键可判断"));
    m_typed->setAlignment(Qt::AlignCenter);
    m_typed->setFont(EnglishFont(sized(m_typed->font(), 40, true)));
    m_typed->setFixedSize(560, 66);
    // The filter judges on Enter and plays a click for other keys.
    m_typed->installEventFilter(this);

    m_buttons = new QFrame(this);
    m_buttons->setObjectName(QStringLiteral("pnl_button"));
    auto *rememberButton = new QPushButton(QStringLiteral("我记住了"), m_buttons);
    rememberButton->setObjectName(QStringLiteral("btn_remember"));
    auto *favButton = new QPushButton(QStringLiteral("加入生词本"), m_buttons);
    favButton->setObjectName(QStringLiteral("btn_shengci"));
    auto *exitButton = new QPushButton(QStringLiteral("返回"), m_buttons);
    exitButton->setObjectName(QStringLiteral("btnexit"));
    auto *buttonsLayout = new QHBoxLayout(m_buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(20);
    for (QPushButton *button : {rememberButton, favButton, exitButton}) {
        button->setFixedSize(170, 48);
        QFont buttonFont = button->font();
        buttonFont.setPixelSize(18);
        button->setFont(buttonFont);
        buttonsLayout->addWidget(button);
    }
    // Fixed at its hint so LayOutEasyMemo gets the strip's final size.
    m_buttons->setFixedSize(m_buttons->sizeHint());
    connect(rememberButton, &QPushButton::clicked, this, &EasyMemoWindow::remember);
    connect(favButton, &QPushButton::clicked, this, &EasyMemoWindow::addToNewWordBook);
    connect(exitButton, &QPushButton::clicked, this, &QWidget::close);

    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("pro_word"));
    m_gauge->setFixedHeight(24);
    m_gauge->setTextVisible(true);
    m_gauge->setFormat(QStringLiteral("%p%"));

    m_answerTimer = new QTimer(this);
    m_answerTimer->setObjectName(QStringLiteral("timanswer"));
    m_answerTimer->setInterval(1800);
    m_answerTimer->setSingleShot(true);
    connect(m_answerTimer, &QTimer::timeout, this, &EasyMemoWindow::answerTimerFired);
}

void EasyMemoWindow::layOut() {
    // Sized to its contents first, so the measured size is the one that gets centred.
    m_options->adjustSize();
    EasyMemoLayoutSizes sizes;
    // The window's own size stands for the screen's, since showEvent sets it to the screen
    // geometry before layOut runs.
    sizes.screen = size();
    sizes.options = m_options->size();
    sizes.typed = m_typed->size();
    sizes.shownHeight = m_shown->height();
    sizes.replay = m_replay->size();
    sizes.buttons = m_buttons->size();
    sizes.gaugeHeight = m_gauge->height();
    const EasyMemoLayout layout = LayOutEasyMemo(sizes);
    m_options->setGeometry(layout.options);
    m_typed->setGeometry(layout.typed);
    m_shown->setGeometry(layout.shown);
    m_replay->setGeometry(layout.replay);
    m_buttons->setGeometry(layout.buttons);
    m_gauge->setGeometry(layout.gauge);
}

void EasyMemoWindow::showEvent(QShowEvent *event) {
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    QWidget::showEvent(event);
    layOut();
    // Example: a group of 11..20 (end 21) gives a maximum of 10, and position 11 shows 1 of 10.
    // qMax keeps a valid range when an empty group gives 0 or less.
    m_gauge->setRange(0, qMax(1, m_session.gaugeMaximum()));
    // The first word comes while the window is still being shown, so a notice is deferred.
    showWord(true);
}

void EasyMemoWindow::showWord(bool deferNotice) {
    // The box is cleared and takes focus for every word, including when the run stops.
    m_typed->clear();
    m_typed->setFocus();
    if (!m_session.hasWord()) {
        // A group without words, or a position the word file has no record for: the run stops
        // here.
        m_stopped = true;
        m_word = EasyMemoWord();
        m_shown->clear();
        // An empty group closes the window, while a missing record leaves it open but stopped.
        const bool empty = m_session.groupIsEmpty();
        const QString text =
            empty ? EmptyGroupText() : NoRecordAtText(m_wordFile, m_session.position());
        auto tell = [this, empty, text] {
            // Over this window, which stays on top of every other.
            m_context.dialogs().information(this, EasyMemorisationTitle(), text);
            if (empty) {
                // Nothing to learn here: back to choosing another group.
                close();
                // Sent after close, so a receiver sees the window already closed.
                Q_EMIT emptyGroupClosed();
            }
        };
        // While the window is being shown the range window is still up and would hide the box:
        // the notice waits until the window has taken its place.
        if (deferNotice)
            QTimer::singleShot(0, this, tell);
        else
            tell();
        return;
    }
    m_word = m_session.word();
    // The gauge moves only for positions that have a word.
    m_gauge->setValue(m_session.gaugeValue());
    // Show modes put the text up; read modes play the word and leave the text hidden.
    switch (m_mode) {
    case Mode::ShowEnglish:
    case Mode::ShowChinese:
        showText();
        break;
    case Mode::ReadEnglish:
        readAloud(m_word.english, true);
        break;
    case Mode::ReadChinese:
        readAloud(m_word.chinese, false);
        break;
    }
}

void EasyMemoWindow::readAloud(const QString &text, bool english) {
    // Empty text plays nothing and leaves m_lastSound unchanged; after a stop m_word is empty, so
    // replays are silent.
    if (text.isEmpty())
        return;
    const ContentLayout &layout = m_context.layout();
    // English goes through WordSoundPath with the chosen voice suffix; Chinese uses the layout's
    // sound file for the text.
    m_lastSound =
        english ? WordSoundPath(layout, text, m_context.voiceSuffix()) : layout.soundFile(text);
    PlaySoundFile(*m_channel, m_lastSound);
}

void EasyMemoWindow::playFeedback(ChannelSlot &slot, const QString &fileName) {
    // Recorded before playing, so lastSound reports feedback as well as word readings.
    m_lastSound = m_context.layout().feedbackSound(fileName);
    PlayFeedbackSound(slot, m_context.layout(), fileName);
}

void EasyMemoWindow::setMode(Mode mode) {
    m_mode = mode;
    // Checked here too for calls from the labels; the radios share m_options, so the others
    // uncheck.
    m_modes[int(mode)]->setChecked(true);
    const bool show = mode == Mode::ShowEnglish || mode == Mode::ShowChinese;
    m_replay->setVisible(!show);
    m_shown->setVisible(show);
    if (show)
        showText();
    // The notice comes every time ShowEnglish is chosen, even when it was already the mode.
    if (mode == Mode::ShowEnglish)
        m_context.dialogs().information(this, EasyMemorisationTitle(), EnglishHintNotice());
    m_typed->setFocus();
    // A read mode reads the current word at once, as the replay button would.
    if (mode == Mode::ReadEnglish)
        readAloud(m_word.english, true);
    else if (mode == Mode::ReadChinese)
        readAloud(m_word.chinese, false);
}

void EasyMemoWindow::showText() {
    // English in a Latin family, Chinese in the interface's own.
    const bool english = m_mode == Mode::ShowEnglish;
    m_shown->setFont(english ? EnglishFont(m_shownFont) : m_shownFont);
    m_shown->setText(english ? m_word.english : m_word.chinese);
}

QString EasyMemoWindow::shownText() const {
    return m_shown->text();
}

bool EasyMemoWindow::eventFilter(QObject *watched, QEvent *event) {
    // Judging on release, not press; Enter is judged even on auto-repeat, while other keys click
    // only on their first release.
    if (watched == m_typed && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            judgeTyped();
        else if (!key->isAutoRepeat())
            playFeedback(*m_keySound, QStringLiteral("tip.mp3"));
    }
    // The base result is returned, so the box still receives every key.
    return QWidget::eventFilter(watched, event);
}

void EasyMemoWindow::judgeTyped() {
    if (m_stopped)
        return;
    // Example: a word "Hello!" and typed " HELLO" both become "hello" and match.
    if (SpellingMatches(m_typed->text(), m_word.english)) {
        // The feedback file is chosen at random: right_ with index below(6), wrong_ with index
        // below(8).
        playFeedback(*m_channel, QStringLiteral("right_%1.mp3").arg(m_context.random().below(6)));
        // Each right Enter restarts the single-shot timer, so it fires 1.8 s after the last one.
        m_answerTimer->start();
    } else {
        playFeedback(*m_channel, QStringLiteral("wrong_%1.mp3").arg(m_context.random().below(8)));
    }
}

void EasyMemoWindow::answerTimerFired() {
    m_answerTimer->stop();
    // With the auto box unchecked, a right answer only sounds; the learner goes on with the
    // button.
    if (m_auto->isChecked())
        remember();
}

void EasyMemoWindow::remember() {
    if (m_stopped)
        return;
    // Past the group's last word every press plays ok.mp3 and repeats the done notice, because the
    // position stays past the end.
    if (!m_session.remember()) {
        playFeedback(*m_channel, QStringLiteral("ok.mp3"));
        m_context.dialogs().information(this, EasyMemorisationTitle(), GroupDoneText());
        return;
    }
    // No deferral here, so a missing record is told at once.
    showWord();
}

void EasyMemoWindow::addToNewWordBook() {
    // After the group's last word that word is still on screen, and it is the one flagged.
    if (m_stopped || !m_session.hasShownWord())
        return;
    // The record is flagged in the file as it is now, so nothing written since the range was
    // read is undone.
    if (ApplyWordRecordUpdate(m_wordFile, m_session.flag()))
        m_context.dialogs().information(this, EasyMemorisationTitle(),
                                        EasyMemoAddedText(m_session.shownWord().english));
}
