/*
 * Builds and lays out the word study window around a WordStudySession, which owns the words and
 * navigation. The window is a card with a picture, a size and browse strip, the word line,
 * meaning, info, a scroll box of five example rows and a recording panel, plus a card bar, a list
 * bar and a cover frame at the bottom. The session's indexChanged calls showCard, which fills the
 * texts and calls layOutCard. Widgets are placed by hand from the pure layout functions
 * (LayOutCardFrame, FitWordPicture, LayOutCardExamples, LayOutBottomButtons), so each resize, size
 * step or recorder change must lay the card out again. showEvent runs the full show step, a reload
 * of the session, only after hideEvent marked the window as hidden on its own.
 */
#include "lessons/WordStudyWindow.h"

#include "common/ClickableLabel.h"
#include "common/InstalledFont.h"
#include "context/ProgramContext.h"
#include "lessons/HoverLabel.h"
#include "lessons/WordStudyParts.h"
#include "lessons/WordStudySession.h"
#include "sound/RecordingPanel.h"
#include "sound/SoundPlayback.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMovie>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <map>

namespace WordStudyParts {

// The palette is copied, one role is changed and the palette is set back, so the other roles stay
// as they were.
void setColor(QWidget *widget, QPalette::ColorRole role, const QColor &color) {
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

void paintBackground(QWidget *widget, const QColor &color) {
    // Without auto-fill the Window colour would not be painted behind the widget.
    widget->setAutoFillBackground(true);
    setColor(widget, QPalette::Window, color);
}

QFont pointFont(const QString &family, int points, bool bold) {
    QFont font = InstalledFont(family);
    // Keeps at least one point: a computed size of 0 or below becomes 1, since QFont does not
    // accept sizes under 1.
    font.setPointSize(qMax(1, points));
    font.setBold(bold);
    return font;
}

QFont interfaceFont(const QWidget *widget, int points, bool bold) {
    // Starts from the widget's own font, unlike pointFont, which starts from the installed family.
    QFont font = widget->font();
    font.setPointSize(qMax(1, points));
    font.setBold(bold);
    return font;
}

QSize textSize(const QFont &font, const QString &text) {
    const QFontMetrics metrics(font);
    // Two pixels are added to the advance. The height is a single line, so this measures one-line
    // texts only.
    return {metrics.horizontalAdvance(text) + 2, metrics.height()};
}

HoverLabel *makeLabel(const QString &name, const QColor &normal, const QColor &hover,
                      QWidget *parent) {
    auto *label = new HoverLabel(normal, hover, parent);
    label->setObjectName(name);
    return label;
}

QToolButton *makeIconButton(const QString &name, const QIcon &icon, int size, QWidget *parent) {
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    // The icon is four pixels smaller than the button: a 28 px button holds a 24 px icon.
    button->setIconSize(QSize(size - 4, size - 4));
    button->setAutoRaise(true);
    button->setFixedSize(size, size);
    button->setCursor(Qt::PointingHandCursor);
    // Reached with Tab and pressed with Space, as every button of the window.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QPushButton *makeBarButton(const QString &name, const QString &caption, QWidget *parent) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::StrongFocus);
    // autoDefault off keeps Enter from pressing a bar button that merely has focus.
    button->setAutoDefault(false);
    button->setMinimumHeight(34);
    button->setMinimumWidth(button->sizeHint().width() + 16);
    // The button is resized to its minimum at once, so layOutBottomButtons can read its width
    // before any layout has run.
    button->resize(button->minimumWidth(), 34);
    return button;
}

} // namespace WordStudyParts

using namespace WordStudyParts;

namespace {

// Clicks on a label of the size and browse choices tick their control.
class ClickLabel : public ClickableLabel {
public:
    ClickLabel(const QString &name, const QString &text, std::function<void()> onClick,
               QWidget *parent)
        : ClickableLabel(name, std::move(onClick), parent) {
        setText(text);
    }
};

} // namespace

WordStudyWindow::WordStudyWindow(ProgramContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_session(new WordStudySession(context, this)) {
    // The object names match the names the controls are looked up by, such as `timauto` on the
    // session's timer.
    setObjectName(QStringLiteral("Tfrmwordstudy"));
    setWindowTitle(QStringLiteral("单词详解"));
    paintBackground(this, Background);
    setColor(this, QPalette::WindowText, StateColor);
    m_session->setDialogParent(this);

    // buildBars parents the card bar to m_card, so the card must exist first.
    buildCard();
    buildBars();

    // Whether recording is available is learnt when the sound devices open, which for the first
    // module of a run is just after the first frame: until then the card stands as it does
    // without recording.
    m_recording = new RecordingPanel(context.playback().engine(), context.dialogs(),
                                     RecorderWindow::WordStudy, false, m_card);
    setColor(m_recording, QPalette::WindowText, StateColor);
    m_recording->hide();
    // Runs setUpRecording once the devices are open. Until then the panel stays hidden and takes
    // no room in the card.
    context.afterSoundDevicesOpen(this, [this] { setUpRecording(); });
    // The panel's sizeHint feeds LayOutCardFrame, so a new comparison lays out the card again
    // while it is on screen.
    connect(m_recording, &RecordingPanel::comparisonChanged, this, [this] {
        if (isVisible())
            layOutCard();
    });
    // Captures the window, which outlives the session because the session is its child.
    m_session->setRecordingCheck([this] { return m_recording->isRecording(); });

    // Tab runs through the card as it reads: size, browsing, the word's and the meaning's
    // sound, the examples, the recorder, then the bottom bar left to right; from there it
    // starts again at the top rather than going back up into the card.
    QList<QWidget *> order = {m_small,     m_normal,       m_large,     m_auto,
                              m_wordSound, m_meaningSound, m_exampleBox};
    for (const ExampleControls &controls : std::as_const(m_examples))
        order << controls.button;
    // Walks the focus chain from the panel until it comes back to it, keeping only the panel's own
    // descendants that accept Tab.
    for (QWidget *w = m_recording->nextInFocusChain(); w != m_recording;
         w = w->nextInFocusChain()) {
        if (m_recording->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            order << w;
    }
    order << m_fav << m_all << m_pre << m_next << m_exit << m_toCards << m_listExit;
    // Each pair is chained in turn, so the list above is the whole Tab order.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_session, &WordStudySession::indexChanged, this, &WordStudyWindow::showCard);
    // The box is only set when it differs. For example, next() at the last word turns browsing
    // off, which unticks the box; the resulting toggled(false) calls setAutoBrowse(false), which
    // finds no change and emits nothing.
    connect(m_session, &WordStudySession::autoBrowseChanged, this, [this](bool on) {
        if (m_auto->isChecked() != on)
            m_auto->setChecked(on);
    });
    resize(900, 600);
}

WordStudyWindow::~WordStudyWindow() = default;

void WordStudyWindow::setUpRecording() {
    // The panel is shown only when recording is available, but setUp runs either way.
    const bool available = m_context.recordingAvailable();
    m_recording->setRecordingAvailable(available);
    if (available)
        m_recording->show();
    m_recording->setUp();
    // Shown already: the show step's check of the input comes now.
    if (isVisible() && !m_needsShowStep)
        m_recording->checkInputType();
    // A panel that has just appeared needs room, so the visible card is laid out again.
    if (!m_recording->isHidden() && isVisible())
        layOutCard();
}

QScrollArea *WordStudyWindow::listBox() const {
    // Null until the list is built; resizeEvent checks for that.
    return m_listBox;
}

void WordStudyWindow::buildCard() {
    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("pnlword_xiangjie"));
    paintBackground(m_card, Background);

    m_picture = new QLabel(m_card);
    m_picture->setObjectName(QStringLiteral("imgself"));
    m_picture->setAlignment(Qt::AlignCenter);

    // The size and browse choices with the card's position, in one strip above the word.
    m_sizeBar = new QWidget(m_card);
    m_sizeBar->setObjectName(QStringLiteral("pnlsize"));
    auto *strip = new QHBoxLayout(m_sizeBar);
    strip->setContentsMargins(0, 0, 0, 0);
    m_state = new QLabel(m_sizeBar);
    m_state->setObjectName(QStringLiteral("lblword_state"));
    strip->addWidget(m_state);
    strip->addStretch(1);
    // A plain caption: its click handler does nothing.
    strip->addWidget(new ClickLabel(
        QStringLiteral("Label3"), QStringLiteral("字体大小："), [] {}, m_sizeBar));
    // One row per size choice. The tag is kept as the radio's `Tag` property and passed to
    // setSizeStep, and the slot writes the radio into its member for the Tab order and for the
    // initial check.
    const struct {
        const char *radio;
        const char *label;
        const char *caption;
        int tag;
        QRadioButton **slot;
    } sizes[] = {{"rb_small", "Label1", "小", SmallSizeStep, &m_small},
                 {"rb_normal", "Label4", "中", NormalSizeStep, &m_normal},
                 {"rb_large", "Label5", "大", LargeSizeStep, &m_large}};
    for (const auto &size : sizes) {
        auto *radio = new QRadioButton(m_sizeBar);
        radio->setObjectName(QString::fromLatin1(size.radio));
        radio->setProperty("Tag", size.tag);
        radio->setFocusPolicy(Qt::StrongFocus);
        // The caption stands beside the radio in a label of its own.
        radio->setAccessibleName(QStringLiteral("字体大小：") + QString::fromUtf8(size.caption));
        *size.slot = radio;
        const int tag = size.tag;
        // A click, not a toggle, so unchecking the previous radio does not set a size twice.
        connect(radio, &QRadioButton::clicked, this, [this, tag] { setSizeStep(tag); });
        strip->addWidget(radio);
        strip->addWidget(new ClickLabel(
            QString::fromLatin1(size.label), QString::fromUtf8(size.caption),
            [radio] { radio->click(); }, m_sizeBar));
        strip->addSpacing(6);
    }
    // Set before the toggled connections exist on these radios, so nothing is laid out yet.
    m_small->setChecked(true);
    strip->addSpacing(18);
    m_auto = new QCheckBox(m_sizeBar);
    m_auto->setObjectName(QStringLiteral("chkauto"));
    m_auto->setFocusPolicy(Qt::StrongFocus);
    m_auto->setAccessibleName(QStringLiteral("自动浏览"));
    // Ticking the box, or its label through toggle(), switches the session's browsing directly.
    connect(m_auto, &QCheckBox::toggled, m_session, &WordStudySession::setAutoBrowse);
    strip->addWidget(m_auto);
    strip->addWidget(new ClickLabel(
        QStringLiteral("Label2"), QStringLiteral("自动浏览"), [this] { m_auto->toggle(); },
        m_sizeBar));

    const QColor hover(255, 0, 0);
    m_word = makeLabel(QStringLiteral("lblword"), WordColor, hover, m_card);
    m_word->setCursor(Qt::PointingHandCursor);
    m_wordSound = makeIconButton(QStringLiteral("btn_wordsnd"), SpeakerIcon(), 28, m_card);
    m_wordSound->setAccessibleName(QStringLiteral("朗读单词"));
    m_phonetic = makeLabel(QStringLiteral("lblyinbiao"), PhoneticColor, hover, m_card);
    m_phonetic->setCursor(Qt::PointingHandCursor);
    m_meaningCaption = new QLabel(QStringLiteral(" 词义:　"), m_card);
    m_meaningCaption->setObjectName(QStringLiteral("lblcy"));
    setColor(m_meaningCaption, QPalette::WindowText, QColor(255, 255, 0));
    m_meaning = makeLabel(QStringLiteral("lblchinese"), MeaningColor, hover, m_card);
    m_meaning->setWordWrap(true);
    m_meaning->setCursor(Qt::PointingHandCursor);
    m_meaningSound = makeIconButton(QStringLiteral("CnSpeedButton1"), SpeakerIcon(), 28, m_card);
    m_meaningSound->setAccessibleName(QStringLiteral("朗读词义"));
    m_info = makeLabel(QStringLiteral("lblmean"), InfoColor, hover, m_card);
    m_info->setWordWrap(true);
    m_info->setCursor(Qt::PointingHandCursor);

    using Control = WordStudySession::Control;
    // The index is read at click time, so a click always plays the card currently shown.
    auto playCardWord = [this](Control control) {
        m_session->playWord(m_session->word(m_session->index()), control);
    };
    auto playCardMeaning = [this](Control control) {
        m_session->playMeaning(m_session->meaning(m_session->index()), control);
    };
    connect(m_word, &HoverLabel::clicked, this, [=] { playCardWord(Control::Text); });
    connect(m_phonetic, &HoverLabel::clicked, this, [=] { playCardWord(Control::Text); });
    connect(m_wordSound, &QToolButton::clicked, this, [=] { playCardWord(Control::Button); });
    connect(m_meaning, &HoverLabel::clicked, this, [=] { playCardMeaning(Control::Text); });
    connect(m_info, &HoverLabel::clicked, this, [=] { playCardMeaning(Control::Text); });
    // The meaning's button answers a recording with the texts' refusal, as the labels do.
    connect(m_meaningSound, &QToolButton::clicked, this, [=] { playCardMeaning(Control::Text); });

    m_exampleBox = new QScrollArea(m_card);
    m_exampleBox->setObjectName(QStringLiteral("sbox"));
    m_exampleBox->setFrameShape(QFrame::NoFrame);
    m_exampleBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With widgetResizable off, the canvas keeps the size layOutExamples gives it.
    m_exampleBox->setWidgetResizable(false);
    paintBackground(m_exampleBox->viewport(), Background);
    auto *exampleCanvas = new QWidget;
    paintBackground(exampleCanvas, Background);
    m_exampleBox->setWidget(exampleCanvas);
    // The viewport's wheel events go to eventFilter, which scrolls by lines instead of letting the
    // scroll area scroll itself.
    m_exampleBox->viewport()->installEventFilter(this);
    m_exampleBox->verticalScrollBar()->setSingleStep(LineStep);

    m_heading = new QLabel(QStringLiteral(" 例句:　"), exampleCanvas);
    m_heading->setObjectName(QStringLiteral("lbl_liju"));
    setColor(m_heading, QPalette::WindowText, QColor(255, 255, 0));
    m_heading->hide();
    // Five fixed rows. They stay hidden until layOutExamples gives them text and a place.
    for (int k = 0; k < 5; ++k) {
        ExampleControls controls;
        controls.sentence = makeLabel(QStringLiteral("lbl_juzi0%1").arg(k), SentenceColor,
                                      QColor(255, 0, 0), exampleCanvas);
        controls.sentence->setWordWrap(true);
        controls.button =
            makeIconButton(QStringLiteral("btn_juzi0%1").arg(k), SpeakerIcon(), 20, exampleCanvas);
        controls.button->setAccessibleName(QStringLiteral("朗读例句 %1").arg(k + 1));
        controls.translation = makeLabel(QStringLiteral("lbl_juyi0%1").arg(k), TranslationColor,
                                         TranslationHover, exampleCanvas);
        controls.translation->setWordWrap(true);
        for (QWidget *widget :
             {static_cast<QWidget *>(controls.sentence), static_cast<QWidget *>(controls.button),
              static_cast<QWidget *>(controls.translation)})
            widget->hide();
        QToolButton *button = controls.button;
        connect(button, &QToolButton::clicked, this,
                [this, button] { m_session->playSentence(button->toolTip()); });
        m_examples.append(controls);
    }
}

void WordStudyWindow::buildBars() {
    // A child of the card, so it hides and shows with the card; the list bar and the cover belong
    // to the window itself.
    m_cardBar = new QFrame(m_card);
    m_cardBar->setObjectName(QStringLiteral("pnlbrow"));
    paintBackground(m_cardBar, BarBackground);
    m_fav = makeBarButton(QStringLiteral("btnfav"), QStringLiteral("加入生词本"), m_cardBar);
    m_all = makeBarButton(QStringLiteral("btnall"), QStringLiteral("全部单词"), m_cardBar);
    m_pre = makeBarButton(QStringLiteral("btnpre"), QStringLiteral("上一个"), m_cardBar);
    m_next = makeBarButton(QStringLiteral("btnnext"), QStringLiteral("下一个"), m_cardBar);
    m_exit = makeBarButton(QStringLiteral("btnexit"), QStringLiteral("单词练习"), m_cardBar);
    connect(m_fav, &QPushButton::clicked, this, [this] {
        // Adds the card's current word, with the card's own ending.
        m_session->addToNewWords(m_session->index(), WordStudySession::CardNewWordEnding());
    });
    connect(m_all, &QPushButton::clicked, this, &WordStudyWindow::openList);
    connect(m_pre, &QPushButton::clicked, m_session, &WordStudySession::previous);
    connect(m_next, &QPushButton::clicked, m_session, &WordStudySession::next);
    connect(m_exit, &QPushButton::clicked, this, &WordStudyWindow::practiceRequested);

    // Their pictures are what the list's buttons show.
    m_soundModel = makeIconButton(QStringLiteral("btn_canzhao"), SpeakerIcon(), 20, this);
    m_newWordModel = makeIconButton(QStringLiteral("btn_canzhao_sc"), NewWordIcon(), 25, this);
    m_newWordModel->setText(QStringLiteral("添加生词"));
    // They are only models, never shown.
    m_soundModel->hide();
    m_newWordModel->hide();

    m_listBar = new QFrame(this);
    m_listBar->setObjectName(QStringLiteral("pnl_wordlistinfo"));
    paintBackground(m_listBar, BarBackground);
    m_wordTotal = new QLabel(m_listBar);
    m_wordTotal->setObjectName(QStringLiteral("lbl_wordtotal"));
    m_wordTotal->setWordWrap(true);
    setColor(m_wordTotal, QPalette::WindowText, QColor(255, 255, 0));
    m_toCards =
        makeBarButton(QStringLiteral("btnword_xiangjie"), QStringLiteral("逐词浏览"), m_listBar);
    m_listExit =
        makeBarButton(QStringLiteral("btn_wordlistexit"), QStringLiteral("单词练习"), m_listBar);
    connect(m_toCards, &QPushButton::clicked, this, &WordStudyWindow::showCardView);
    connect(m_listExit, &QPushButton::clicked, this, &WordStudyWindow::practiceRequested);
    m_listBar->hide();

    m_cover = new QFrame(this);
    m_cover->setObjectName(QStringLiteral("pnlhide"));
    paintBackground(m_cover, BarBackground);
    m_percent = new QLabel(m_cover);
    m_percent->setObjectName(QStringLiteral("lblper"));
    m_percent->setAlignment(Qt::AlignCenter);
    setColor(m_percent, QPalette::WindowText, QColor(255, 255, 0));
    m_cover->hide();
}

// The show step: the words and their examples afresh, the first card in front.
void WordStudyWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A show that follows a hide with the main window is not a new session. It lays out the card
    // only if a resize came while it was hidden, then resumes the timer that hideEvent stopped.
    if (!m_needsShowStep) {
        if (m_cardLayoutStale)
            layOutCard();
        // Shown again with the main window: browsing goes on where it was.
        if (m_session->autoBrowse() && !m_session->autoTimer()->isActive())
            m_session->setAutoBrowse(true);
        return;
    }
    // Order matters: the session must be loaded before showCardView and showCard, so the first
    // card shows the new unit's first word.
    m_needsShowStep = false;
    m_recording->checkInputType();
    stopList();
    m_session->load();
    showCardView();
    showCard();
    layOutBottomButtons();
}

void WordStudyWindow::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    // Hidden by the main window (closed or re-opened) the next show starts again; hidden with
    // the main window (the word table stands in for it), browsing only pauses.
    if (isHidden())
        m_needsShowStep = true;
    // The timer stops on every hide, but the browse choice stays for showEvent to resume.
    m_session->stop();
}

void WordStudyWindow::closeEvent(QCloseEvent *event) {
    // The timer, the list and the recorder's window are stopped before the base class handles the
    // close.
    m_session->stop();
    stopList();
    m_recording->recorder().closeWindow();
    QWidget::closeEvent(event);
}

void WordStudyWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_card->setGeometry(0, 0, w, h);
    // Both bars share the bottom strip; only one of them is shown at a time.
    m_cardBar->setGeometry(0, h - BarHeight, w, BarHeight);
    m_listBar->setGeometry(0, h - BarHeight, w, BarHeight);
    // The cover spans the bar plus the progress strip above the bottom edge. m_percent fills its
    // top BarHeight, and the progress bar sits in the window's bottom ProgressHeight.
    m_cover->setGeometry(0, h - BarHeight - ProgressHeight, w, BarHeight + ProgressHeight);
    m_percent->setGeometry(0, 0, w, BarHeight);
    if (m_progress)
        m_progress->setGeometry(0, h - ProgressHeight, w, ProgressHeight);
    // Half the width minus the list button, 40 px and the margin, never negative. With w = 900 and
    // a 100 px button: 450 − 100 − 40 − Margin.
    m_wordTotal->setGeometry(Margin, 0, qMax(0, w / 2 - m_toCards->width() - 40 - Margin),
                             BarHeight);
    layOutBottomButtons();
    // A hidden card is laid out when it is shown: the show step lays it out with its word.
    if (isVisible())
        layOutCard();
    else
        m_cardLayoutStale = true;
    if (m_listBox) {
        m_listBox->setGeometry(0, 0, w, h - BarHeight);
        layOutList();
    }
}

void WordStudyWindow::layOutBottomButtons() {
    BottomButtonWidths widths;
    widths.fav = m_fav->width();
    widths.all = m_all->width();
    widths.pre = m_pre->width();
    widths.next = m_next->width();
    widths.exit = m_exit->width();
    widths.xiangjie = m_toCards->width();
    widths.listExit = m_listExit->width();
    // Both bars get positions from one call, because they share the same strip.
    const BottomButtonLefts lefts = LayOutBottomButtons(width(), widths);
    // All bar buttons have at least the 34 px height of makeBarButton, so m_pre's height centres
    // the whole row.
    const int top = (BarHeight - m_pre->height()) / 2;
    m_fav->move(lefts.fav, top);
    m_all->move(lefts.all, top);
    m_pre->move(lefts.pre, top);
    m_next->move(lefts.next, top);
    m_exit->move(lefts.exit, top);
    m_toCards->move(lefts.xiangjie, top);
    m_listExit->move(lefts.listExit, top);
}

void WordStudyWindow::setSizeStep(int step) {
    m_sizeStep = step;
    // showCard also resets the recorder and pronounces the word again, not just re-fonts the card.
    showCard();
}

// One card: texts, picture, position, sizes, examples; the recorder starts afresh and the word
// is pronounced.
void WordStudyWindow::showCard() {
    const int i = m_session->index();
    const QString word = m_session->word(i);
    // The ideographic spaces pad the word; the phonetic line's under-the-word indent in
    // layOutWordLine measures one of them.
    m_word->setText(QStringLiteral("　") + word + QStringLiteral("　"));
    m_word->setToolTip(m_session->wordHint(i));
    m_wordSound->setToolTip(m_session->wordHint(i));
    m_phonetic->setText(m_session->phonetic(i));
    m_meaning->setText(m_session->meaning(i));
    m_meaning->setToolTip(m_session->meaning(i));
    m_meaningSound->setToolTip(m_session->meaning(i));
    m_info->setText(QStringLiteral(" ") + m_session->info(i));
    m_state->setText(m_session->stateText());
    // Before layOutCard, which sizes the picture from m_pictureSize.
    showPicture();
    layOutCard();
    m_recording->recorder().resetPanel();
    // A take is compared with the word's own recording, in the chosen voice.
    m_recording->setModelSound(
        {word.isEmpty() ? QString() : m_context.playback().wordSoundPath(word), 0, 0});
    m_session->pronounce(i);
}

void WordStudyWindow::showPicture() {
    if (m_movie) {
        // The movie is detached from the label before it is deleted, so the label never keeps a
        // deleted movie.
        m_picture->setMovie(nullptr);
        delete m_movie;
        m_movie = nullptr;
    }
    m_picture->clear();
    m_pictureSource = QPixmap();
    m_pictureSize = QSize();
    const QString word = m_session->word(m_session->index());
    const QString path = word.isEmpty() ? QString() : m_context.layout().pictureFile(word);
    // The previous picture is already cleared, so a word without a picture shows none.
    if (path.isEmpty())
        return;
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || !reader.canRead())
        return;
    // More or fewer than one frame (an image count of 0 means unknown) plays as a QMovie; a single
    // frame is read once into a pixmap.
    if (reader.supportsAnimation() && reader.imageCount() != 1) {
        m_movie = new QMovie(path, QByteArray(), this);
        if (!m_movie->isValid()) {
            delete m_movie;
            m_movie = nullptr;
            return;
        }
    } else {
        const QImage image = reader.read();
        if (image.isNull())
            return;
        m_pictureSource = QPixmap::fromImage(image);
    }
    // Set only after a successful load, so a failed one leaves an invalid size for the layout.
    m_pictureSize = size;
}

void WordStudyWindow::layOutCard() {
    m_cardLayoutStale = false;
    const QSize card(m_card->width(), qMax(0, m_card->height() - BarHeight));
    const bool recordingShown = !m_recording->isHidden();
    // A first fit at the full card height tells the frame how wide the picture would like to be.
    // The second fit, below, uses the height and maximum width the frame actually grants.
    const PictureBox natural = FitWordPicture(m_pictureSize, card.height());
    // A hidden panel takes no room: its size (costly to work out) is not asked for.
    const CardFrame frame =
        LayOutCardFrame(card, QSize(natural.width, card.height()),
                        recordingShown ? m_recording->sizeHint() : QSize(), recordingShown);
    const PictureBox box =
        FitWordPicture(m_pictureSize, frame.picture.height(), frame.pictureMaxWidth);
    m_picture->setGeometry(frame.picture.x(), frame.picture.y(), box.width, frame.picture.height());
    // On a narrow card, a picture squeezed to two pixels or less is hidden instead of shown as a
    // sliver.
    m_picture->setVisible(box.width > 2 || !frame.narrow);
    if (m_movie) {
        m_movie->setScaledSize(box.picture.size());
        m_picture->setMovie(m_movie);
        m_movie->start();
    } else if (!m_pictureSource.isNull()) {
        // Scaling happens only when the box differs from the source size, so an image that fits is
        // used as it is.
        m_picture->setPixmap(box.picture.size() == m_pictureSource.size()
                                 ? m_pictureSource
                                 : m_pictureSource.scaled(box.picture.size(), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation));
    }

    m_sizeBar->setGeometry(frame.strip);
    if (recordingShown)
        m_recording->setGeometry(frame.recording);
    // Must run before CardExampleBox, which places the examples under m_info's new bottom.
    layOutWordLine(frame.headerLeft, frame.headerRight);
    m_exampleBox->setGeometry(CardExampleBox(frame, card, m_info->geometry().bottom() + 1));
    layOutExamples();
}

void WordStudyWindow::layOutWordLine(int left, int right) {
    const CardFonts fonts = CardFontsFor(m_sizeStep);
    // The width is at least 40 px, even when the frame leaves less.
    const int available = qMax(40, right - left);
    int y = 44;

    // A long phrase at the large size is set smaller rather than cut off.
    const int buttonRoom = 5 + m_wordSound->width();
    QFont wordFont = interfaceFont(this, fonts.word, true);
    QSize wordSize = textSize(wordFont, m_word->text());
    // Steps of 2 points while the text is too wide and still above 12 points. From 24 it can stop
    // at 12; from 25 it goes 13 → 11, so the floor is 11 or 12.
    while (wordSize.width() + buttonRoom > available && wordFont.pointSize() > 12) {
        wordFont.setPointSize(wordFont.pointSize() - 2);
        wordSize = textSize(wordFont, m_word->text());
    }
    m_word->setFont(wordFont);
    m_word->setGeometry(QRect(QPoint(left, y), wordSize));
    m_wordSound->move(left + wordSize.width() + 5, y + (wordSize.height() - 28) / 2);

    const QFont phoneticFont = interfaceFont(this, fonts.meaning);
    m_phonetic->setFont(phoneticFont);
    const QSize phoneticSize = textSize(phoneticFont, m_phonetic->text());
    int phoneticLeft = m_wordSound->x() + m_wordSound->width() + 5;
    int phoneticTop = y + (wordSize.height() - phoneticSize.height()) / 2;
    // If the transcription does not fit beside the word, it moves under it. y is set so that the y
    // += below lands 6 px under the transcription: phoneticTop + phonetic height − word height +
    // word height + 6.
    if (phoneticLeft + phoneticSize.width() > left + available) {
        // No room beside the word: the transcription goes under it.
        phoneticLeft = left + textSize(wordFont, QStringLiteral("　")).width();
        phoneticTop = y + wordSize.height();
        y = phoneticTop + phoneticSize.height() - wordSize.height();
    }
    m_phonetic->setGeometry(QRect(QPoint(phoneticLeft, phoneticTop), phoneticSize));
    y += wordSize.height() + 6;

    const QFont captionFont = interfaceFont(this, fonts.caption);
    m_meaningCaption->setFont(captionFont);
    const QSize captionSize = textSize(captionFont, m_meaningCaption->text());
    const QFont meaningFont = interfaceFont(this, fonts.meaning);
    m_meaning->setFont(meaningFont);
    const int meaningLeft = left + captionSize.width();
    // Leaves the speaker button's width and 10 px, never under 20.
    const int meaningRoom = qMax(20, left + available - meaningLeft - m_meaningSound->width() - 10);
    const QFontMetrics meaningMetrics(meaningFont);
    // A height of 1 << 20 lets boundingRect return the full wrapped height.
    const QRect meaningBounds = meaningMetrics.boundingRect(QRect(0, 0, meaningRoom, 1 << 20),
                                                            Qt::TextWordWrap, m_meaning->text());
    // Narrowed to the text, so the speaker button sits right after the meaning.
    const int meaningWidth = qMin(meaningRoom, meaningBounds.width() + 2);
    const int lineHeight = qMax(captionSize.height(), meaningMetrics.height());
    m_meaningCaption->setGeometry(left, y + (lineHeight - captionSize.height()) / 2,
                                  captionSize.width(), captionSize.height());
    m_meaning->setGeometry(meaningLeft, y, meaningWidth,
                           qMax(meaningMetrics.height(), meaningBounds.height()));
    m_meaningSound->move(meaningLeft + meaningWidth + 8,
                         y + (meaningMetrics.height() - m_meaningSound->height()) / 2);
    // 4 px gap below the meaning's wrapped height.
    y = m_meaning->geometry().bottom() + 1 + 4;

    m_info->setFont(meaningFont);
    const QRect infoBounds = meaningMetrics.boundingRect(QRect(0, 0, available, 1 << 20),
                                                         Qt::TextWordWrap, m_info->text());
    // Info uses the full width and the meaning's font and metrics.
    m_info->setGeometry(left, y, available, qMax(meaningMetrics.height(), infoBounds.height()));
}

TextHeight WordStudyWindow::measure(const QString &family) const {
    // The cache is shared through shared_ptr, so every copy of the returned callable reuses the
    // same metrics per point size.
    auto metrics = std::make_shared<std::map<int, QFontMetrics>>();
    return [family, metrics](const QString &text, int points, int width) {
        auto found = metrics->find(points);
        // Built on first use of a point size; the second layout pass in layOutExamples then
        // measures without new metrics.
        if (found == metrics->end())
            found = metrics->emplace(points, QFontMetrics(pointFont(family, points))).first;
        return found->second
            .boundingRect(QRect(0, 0, qMax(1, width), 1 << 20), Qt::TextWordWrap, text)
            .height();
    };
}

void WordStudyWindow::layOutExamples() {
    QWidget *canvas = m_exampleBox->widget();
    const int i = m_session->index();
    const QList<ExampleText> examples = m_session->examples(i);
    const CardFonts fonts = CardFontsFor(m_sizeStep);
    const QFont headingFont = interfaceFont(this, fonts.heading);
    const QSize headingSize = textSize(headingFont, m_heading->text());
    const TextHeight heights = measure(ExampleFamily);

    int width = m_exampleBox->viewport()->width();
    // The box width is preferred over the viewport's once the box has been placed.
    if (m_exampleBox->width() > 0)
        width = m_exampleBox->width();
    ExampleBlockLayout block =
        LayOutCardExamples(examples, m_sizeStep, width, headingSize, heights);
    // When the rows plus 20 px overflow the box, the vertical scroll bar will show. For example, a
    // bottom of 390 in a 400 px box gives 410 > 400, so the rows are laid out again, narrower by
    // the bar's width.
    if (block.bottom + 20 > m_exampleBox->height()) {
        // The scroll bar takes its share of the width.
        width -= m_exampleBox->verticalScrollBar()->sizeHint().width();
        block = LayOutCardExamples(examples, m_sizeStep, width, headingSize, heights);
    }

    m_heading->setVisible(block.headingShown);
    if (block.headingShown) {
        m_heading->setFont(headingFont);
        m_heading->setGeometry(block.heading);
    }
    const QFont sentenceFont = pointFont(ExampleFamily, block.sentenceSize);
    const QFont translationFont = pointFont(ExampleFamily, block.translationSize);
    for (int k = 0; k < m_examples.size(); ++k) {
        const ExampleControls &controls = m_examples[k];
        const ExampleRowLayout *row = k < block.rows.size() ? &block.rows[k] : nullptr;
        // A row past the laid-out ones is hidden; the pointer's null test picks which.
        controls.sentence->setVisible(row);
        controls.translation->setVisible(row);
        controls.button->setVisible(row && row->hasButton);
        if (!row)
            continue;
        const ExampleText &example = examples[k];
        controls.sentence->setFont(sentenceFont);
        controls.sentence->setText(row->sentenceText);
        controls.sentence->setGeometry(row->sentence);
        controls.sentence->setToolTip(example.soundName);
        controls.sentence->setProperty("helpKeyword", example.secondItem);
        controls.translation->setFont(translationFont);
        controls.translation->setText(row->translationText);
        controls.translation->setGeometry(row->translation);
        // The button's click plays whatever sound name is set here for the current word.
        controls.button->setToolTip(example.soundName);
        controls.button->setProperty("helpKeyword", example.secondItem);
        if (row->hasButton)
            controls.button->setGeometry(row->button);
    }
    // The canvas is at least 1×1 and 20 px taller than the last row, so the box can scroll to the
    // end.
    canvas->resize(qMax(1, width), qMax(1, block.bottom + 20));
}

void WordStudyWindow::showCardView() {
    m_listBar->hide();
    m_cover->hide();
    if (m_listBox)
        m_listBox->hide();
    m_card->show();
    // Raised, because the list box and the cover are also children of the window and can lie above
    // the card.
    m_card->raise();
}

void WordStudyWindow::wheelEvent(QWheelEvent *event) {
    // A purely horizontal wheel goes to the base class.
    if (event->angleDelta().y() == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    // A negative vertical delta is passed as true.
    scrollByLine(event->angleDelta().y() < 0);
    event->accept();
}

bool WordStudyWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->angleDelta().y() != 0) {
            scrollByLine(wheel->angleDelta().y() < 0);
            // Consumed, so the scroll area's own wheel scrolling never also runs.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
