/*
 * Runs the falling-letters game in a frameless, always-on-top window that covers the screen.
 * KeyboardGame holds the rules and the positions; this window only turns that state into label
 * positions, status text and sounds. The first show builds the controls through setVisible, and
 * every show resets the limit to index 2 and the speed to Medium, then calls restart. The fall
 * timer drives fallStep at the speed's interval, and the one-second clock timer drives clockStep
 * until GameClock reports the end. An application-wide event filter, installed on show and removed
 * on hide, sends key presses and input-method commits for this window to typeCharacter before any
 * control sees them.
 */
#include "wordbook/KeyboardGameWindow.h"

#include "common/Dialogs.h"
#include "context/ProgramContext.h"
#include "sound/ChannelSlot.h"
#include "sound/SoundPlayback.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace {

// The field is the window height minus this strip, and the game's bottom line is given that same
// value, so a character meets the strip exactly where the field ends.
constexpr int BottomHeight = 55;

// One colour for each falling character, bright on the black field.
const std::array<QColor, KeyboardGame::FallingCount> CharacterColors = {
    QColor(255, 80, 80),   QColor(255, 170, 40),  QColor(255, 255, 60),  QColor(120, 255, 90),
    QColor(60, 230, 200),  QColor(80, 180, 255),  QColor(170, 130, 255), QColor(255, 110, 220),
    QColor(255, 255, 255), QColor(200, 255, 160), QColor(255, 200, 160)};

const QColor StripBackground(30, 40, 60);

} // namespace

// Full-width digits and Latin letters sit a fixed 0xFEE0 above their ASCII forms, so subtracting
// it maps them, e.g. U+FF21 minus 0xFEE0 gives U+0041 'A'. Full-width lower case becomes ASCII
// lower case, which the game accepts in any case. Full-width punctuation and every other character
// come back unchanged.
QChar PlainCharacter(QChar character) {
    const char16_t code = character.unicode();
    if ((code >= 0xFF10 && code <= 0xFF19) || (code >= 0xFF21 && code <= 0xFF3A) ||
        (code >= 0xFF41 && code <= 0xFF5A))
        return QChar(char16_t(code - 0xFEE0));
    return character;
}

// Qt's key codes for A to Z and 0 to 9 are consecutive, so the offset from Key_A or Key_0 picks
// the character. Any other key gives a null QChar, which the event filter reads as no character.
QChar KeyCodeCharacter(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(char16_t(u'A' + (key - Qt::Key_A)));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QChar(char16_t(u'0' + (key - Qt::Key_0)));
    return QChar();
}

// The window covers the primary screen from the start, and showEvent later moves it onto the
// screen it is actually on. Without a primary screen it falls back to 1024×768.
KeyboardGameWindow::KeyboardGameWindow(ProgramContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_context(context) {
    // Created at start with the program: the controls wait for the first show.
    setObjectName(QStringLiteral("TfrmABCKeyboard"));
    setWindowTitle(QStringLiteral("键盘练习"));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    else
        resize(1024, 768);
}

// The filter sits on the application, not on the window, so it has to come off if the window is
// destroyed while still shown; m_filtering records whether it is on.
KeyboardGameWindow::~KeyboardGameWindow() {
    if (m_filtering)
        qApp->removeEventFilter(this);
}

// Runs once. m_field doubles as the built flag that setVisible and placeStrip test. Sizes and
// positions are left to placeStrip, which runs after the window is shown.
void KeyboardGameWindow::build() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    // Keys come to the game as they are, not through an input method's composing.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // The window keeps the channel for its whole life and releases it in closeEvent.
    m_channel = std::make_unique<ChannelSlot>(m_context.playback().engine());

    m_field = new QWidget(this);
    m_field->setObjectName(QStringLiteral("pnlabc"));
    QFont characterFont(QStringLiteral("Arial"));
    characterFont.setPixelSize(64);
    characterFont.setBold(true);
    // There is one fixed-size label per falling slot, and slot i takes CharacterColors[i]. The
    // labels let mouse events pass through to the field beneath them.
    for (int i = 0; i < KeyboardGame::FallingCount; ++i) {
        auto *label = new QLabel(m_field);
        label->setObjectName(QStringLiteral("lbl%1").arg(i + 1));
        label->setFixedSize(KeyboardGame::LabelSize, KeyboardGame::LabelSize);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(characterFont);
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::WindowText, CharacterColors[i]);
        label->setPalette(labelPalette);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_labels[i] = label;
    }

    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("pnl_bottom"));
    m_bottom->setAutoFillBackground(true);
    QPalette stripPalette = m_bottom->palette();
    stripPalette.setColor(QPalette::Window, StripBackground);
    stripPalette.setColor(QPalette::WindowText, Qt::white);
    m_bottom->setPalette(stripPalette);
    m_state = new QLabel(GameStartText(), m_bottom);
    m_state->setObjectName(QStringLiteral("lblstate"));
    QFont stateFont = m_state->font();
    stateFont.setPixelSize(18);
    m_state->setFont(stateFont);
    m_state->setIndent(20);
    m_speedCaption = new QLabel(QStringLiteral("速度选择："), m_bottom);
    m_speedCaption->setObjectName(QStringLiteral("lbl16"));
    const QString speedCaptions[3] = {QStringLiteral("慢"), QStringLiteral("中"),
                                      QStringLiteral("快")};
    // The buttons are indexed by Speed's values (0 Slow, 1 Medium, 2 Fast), and both chosenSpeed
    // and the setFocus in restart depend on that order. A click restarts the game at the speed
    // that was picked.
    for (int i = 0; i < 3; ++i) {
        m_speeds[i] = new QRadioButton(speedCaptions[i], m_bottom);
        m_speeds[i]->setObjectName(QStringLiteral("rb%1").arg(i + 1));
        connect(m_speeds[i], &QRadioButton::clicked, this, &KeyboardGameWindow::restart);
    }
    m_limit = new QComboBox(m_bottom);
    m_limit->setObjectName(QStringLiteral("cmb_timer"));
    // There are four limit entries, and index 2 is the default both here and in showEvent. It is
    // set before the signal is connected, so building does not restart anything.
    for (int i = 0; i < 4; ++i)
        m_limit->addItem(GameTimeLimitAt(i).text);
    m_limit->setCurrentIndex(2);
    connect(m_limit, &QComboBox::currentIndexChanged, this, &KeyboardGameWindow::restart);
    m_return = new QPushButton(QStringLiteral("返回"), m_bottom);
    m_return->setObjectName(QStringLiteral("btnreturn"));
    m_return->setFixedSize(90, 36);
    connect(m_return, &QPushButton::clicked, this, &QWidget::close);
    // The controls also opt out of the input method, so a focused button or box does not start a
    // composition either.
    for (QWidget *control :
         std::initializer_list<QWidget *>{m_speeds[0], m_speeds[1], m_speeds[2], m_limit, m_return})
        control->setAttribute(Qt::WA_InputMethodEnabled, false);

    // The counters as the status text reports them, kept for whoever looks.
    m_total = new QLabel(QStringLiteral("0"), m_bottom);
    m_total->setObjectName(QStringLiteral("lbltotal"));
    m_right = new QLabel(QStringLiteral("0"), m_bottom);
    m_right->setObjectName(QStringLiteral("lblright"));
    m_wrong = new QLabel(QStringLiteral("0"), m_bottom);
    m_wrong->setObjectName(QStringLiteral("lblwrong"));
    for (QLabel *counter : {m_total, m_right, m_wrong})
        counter->hide();

    m_fallTimer = new QTimer(this);
    m_fallTimer->setObjectName(QStringLiteral("Timer1"));
    // Letters fall smoothly only when the ticks keep their interval.
    m_fallTimer->setTimerType(Qt::PreciseTimer);
    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("Timer2"));
    // The clock ticks once a second, while restart sets the fall timer's interval for each speed.
    m_clockTimer->setInterval(1000);
    connect(m_fallTimer, &QTimer::timeout, this, &KeyboardGameWindow::fallStep);
    connect(m_clockTimer, &QTimer::timeout, this, &KeyboardGameWindow::clockStep);

    // The game first gets the window's size at build time. placeStrip replaces that with the
    // laid-out field on show and on every resize.
    m_game = std::make_unique<KeyboardGame>(m_context.random(), width(), height() - BottomHeight);
}

// Lays the strip out from right to left. The return button sits 25 pixels from the edge and the
// limit box 25 pixels left of it. The speed buttons run from Fast to Slow, 10 pixels apart,
// starting 30 pixels left of the box, with the caption before Slow. Each control is centred
// vertically in the strip. Before build it does nothing.
void KeyboardGameWindow::placeStrip() {
    if (!m_field)
        return;
    const int w = width();
    const int fieldHeight = height() - BottomHeight;
    m_field->setGeometry(0, 0, w, fieldHeight);
    m_bottom->setGeometry(0, fieldHeight, w, BottomHeight);
    // The status label spans the whole strip. It is raised first and the controls after it, so the
    // controls stay on top and can still be clicked.
    m_state->setGeometry(0, 0, w, BottomHeight);
    m_return->move(w - m_return->width() - 25, (BottomHeight - m_return->height()) / 2);
    m_limit->adjustSize();
    m_limit->move(m_return->x() - m_limit->width() - 25, (BottomHeight - m_limit->height()) / 2);
    int right = m_limit->x() - 30;
    for (int i = 2; i >= 0; --i) {
        m_speeds[i]->adjustSize();
        right -= m_speeds[i]->width();
        m_speeds[i]->move(right, (BottomHeight - m_speeds[i]->height()) / 2);
        right -= 10;
    }
    m_speedCaption->adjustSize();
    m_speedCaption->move(right - m_speedCaption->width(),
                         (BottomHeight - m_speedCaption->height()) / 2);
    m_state->raise();
    for (QWidget *control : std::initializer_list<QWidget *>{
             m_speedCaption, m_speeds[0], m_speeds[1], m_speeds[2], m_limit, m_return})
        control->raise();
    // Keeps the game's field equal to the laid-out field, so the fall ends at the strip's top
    // edge.
    m_game->setField(w, fieldHeight);
}

// Falls back to Medium when neither Slow nor Fast is checked, including when no button is checked
// at all.
KeyboardGame::Speed KeyboardGameWindow::chosenSpeed() const {
    if (m_speeds[0]->isChecked())
        return KeyboardGame::Speed::Slow;
    if (m_speeds[2]->isChecked())
        return KeyboardGame::Speed::Fast;
    return KeyboardGame::Speed::Medium;
}

void KeyboardGameWindow::setVisible(bool visible) {
    // Built before the first showing, so that the controls show with the window.
    if (visible && !m_field)
        build();
    QWidget::setVisible(visible);
}

// Each showing starts a fresh game. The limit is reset under a signal blocker so its change signal
// does not restart the game a second time. setChecked on the Medium button emits no clicked
// signal, so the single restart below is the only one.
void KeyboardGameWindow::showEvent(QShowEvent *event) {
    if (const QScreen *screen = this->screen())
        setGeometry(screen->geometry());
    QWidget::showEvent(event);
    placeStrip();
    m_state->setText(GameStartText());
    {
        const QSignalBlocker blocker(m_limit);
        m_limit->setCurrentIndex(2);
    }
    m_speeds[1]->setChecked(true);
    restart();
    // The filter is installed once per showing, and hideEvent takes it off again.
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    activateWindow();
}

// Does nothing before build. The clock comes first so the clock timer runs only when the limit has
// seconds; a limit with none stops it. Then the fall timer starts at the speed's interval, the
// game places its characters anew, and the status and counters return to their starting text.
void KeyboardGameWindow::restart() {
    if (!m_game)
        return;
    m_ended = false;
    m_clock.restart(GameTimeLimitAt(m_limit->currentIndex()).seconds);
    if (m_clock.running())
        m_clockTimer->start();
    else
        m_clockTimer->stop();
    const KeyboardGame::Speed speed = chosenSpeed();
    m_fallTimer->start(KeyboardGame::TickInterval(speed));
    m_game->restart(speed);
    m_state->setText(KeyboardGame::SpeedText(speed));
    m_total->setText(QStringLiteral("0"));
    m_right->setText(QStringLiteral("0"));
    m_wrong->setText(QStringLiteral("0"));
    for (int i = 0; i < KeyboardGame::FallingCount; ++i)
        m_labels[i]->setText(QString(m_game->falling()[i].character));
    moveLabels();
    // Focus goes to the chosen speed's button, found by the enum value as an index.
    m_speeds[int(speed)]->setFocus();
}

// A null character, as left after the game is cleared, shows as an empty label. Text is set only
// when it differs, and every label moves to its character's current position.
void KeyboardGameWindow::moveLabels() {
    const auto &falling = m_game->falling();
    for (int i = 0; i < KeyboardGame::FallingCount; ++i) {
        const QString text =
            falling[i].character.isNull() ? QString() : QString(falling[i].character);
        if (m_labels[i]->text() != text)
            m_labels[i]->setText(text);
        m_labels[i]->move(falling[i].left, falling[i].top);
    }
}

QString KeyboardGameWindow::statusText() const {
    return m_state ? m_state->text() : QString();
}

// Does nothing before build or after the end. When a character reaches the bottom, the status
// shows the new accuracy and only the total and wrong counters are refreshed.
void KeyboardGameWindow::fallStep() {
    if (!m_game || m_ended)
        return;
    if (m_game->tick()) {
        m_state->setText(m_game->accuracyText());
        m_total->setText(QString::number(m_game->total()));
        m_wrong->setText(QString::number(m_game->wrong()));
    }
    moveLabels();
}

// On the ending tick (the 61st of a one-minute game), both timers stop and m_ended blocks further
// falls and keys. The field is then emptied. The end dialog reports the limit's text and the last
// status text, which is the accuracy or, if nothing was typed or missed, the speed text set by
// restart.
void KeyboardGameWindow::clockStep() {
    if (!m_clock.tick())
        return;
    m_clockTimer->stop();
    m_fallTimer->stop();
    m_ended = true;
    m_game->clearCharacters();
    moveLabels();
    m_context.dialogs().information(
        this, GameEndTitle(),
        GameEndText(GameTimeLimitAt(m_limit->currentIndex()).text, m_state->text()));
}

// Characters an input method commits in full width are mapped first. A key the game ignores
// changes nothing and plays nothing. A hit or a miss refreshes the status and all three counters
// and plays "ding.wav" or "wrong.WAV". Labels move here only after a hit; otherwise the next fall
// step moves them.
void KeyboardGameWindow::typeCharacter(QChar character) {
    // The game is over until a restart: the field stays still.
    if (!m_game || m_ended)
        return;
    const KeyboardGame::KeyResult result = m_game->type(PlainCharacter(character));
    if (result == KeyboardGame::KeyResult::Ignored)
        return;
    m_state->setText(m_game->accuracyText());
    m_total->setText(QString::number(m_game->total()));
    m_right->setText(QString::number(m_game->right()));
    m_wrong->setText(QString::number(m_game->wrong()));
    PlayFeedbackSound(*m_channel, m_context.layout(),
                      result == KeyboardGame::KeyResult::Hit ? QStringLiteral("ding.wav")
                                                             : QStringLiteral("wrong.WAV"));
    if (result == KeyboardGame::KeyResult::Hit)
        moveLabels();
}

// Objects that are not widgets never match, nor do widgets of another top-level window.
bool KeyboardGameWindow::belongsHere(QObject *object) const {
    // This window and its controls; a message box over it keeps its own keys.
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && widget->window() == this;
}

// Once installed, the filter sees every object in the application. It passes on anything that is
// not a key, shortcut-override or input-method event, any event while this window is hidden, and
// events for widgets of other windows.
bool KeyboardGameWindow::eventFilter(QObject *watched, QEvent *event) {
    // The window sees every key before its controls do.
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::InputMethod &&
         type != QEvent::ShortcutOverride) ||
        !isVisible() || !belongsHere(watched))
        return QWidget::eventFilter(watched, event);
    // F1 goes on to the program's help.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease ||
         type == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1)
        return QWidget::eventFilter(watched, event);
    // A commit is typed one character at a time; e.g. a commit of "ＡＢ" types Ａ and then Ｂ, which
    // PlainCharacter maps to A and B. The event is swallowed, so no control receives the text.
    if (type == QEvent::InputMethod) {
        const auto *input = static_cast<QInputMethodEvent *>(event);
        for (const QChar c : input->commitString())
            typeCharacter(c);
        return true;
    }
    // Printable text wins. A press whose text is empty or holds only non-printing characters falls
    // back to its key code, so a letter or digit key still counts.
    if (type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        bool printable = false;
        for (const QChar c : text)
            printable = printable || c.isPrint();
        if (printable) {
            for (const QChar c : text)
                typeCharacter(c);
        } else if (const QChar c = KeyCodeCharacter(key->key()); !c.isNull()) {
            typeCharacter(c);
        }
    }
    // Every other key is swallowed.
    return true;
}

// placeStrip returns at once before build, so a resize before the first show is harmless.
void KeyboardGameWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    placeStrip();
}

// Taking the application filter off lets keys reach other windows while this one is hidden.
void KeyboardGameWindow::hideEvent(QHideEvent *event) {
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    QWidget::hideEvent(event);
}

// The timers exist only after build, so both are checked through the fall timer. Stopping them
// halts the game, and the sound channel is released.
void KeyboardGameWindow::closeEvent(QCloseEvent *event) {
    if (m_fallTimer) {
        m_fallTimer->stop();
        m_clockTimer->stop();
    }
    if (m_channel)
        m_channel->release();
    QWidget::closeEvent(event);
}
