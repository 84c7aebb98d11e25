/*
 * Runs a listening drill in which a word is played and the learner picks one of four option
 * buttons. The widgets are built on the first start(), and each run gets a fresh
 * ListeningChoiceDrill over the unit's words. A wrong answer shows an animation that the
 * hidePicture timer later hides, and the learner answers again. A right answer disables the panel
 * until the nextQuestion timer fires, and nextQuestionTimeout() then asks the next question. Every
 * answer goes into m_missed, and at the end the panel either requests the practice page or shows
 * the MissedWordsView summary. The two timers are passed in rather than created here, and hiding
 * the panel stops both.
 */
#include "drills/ListeningChoicePanel.h"

#include "common/ClickableLabel.h"
#include "common/DarkRadio.h"
#include "common/Dialogs.h"
#include "common/Random.h"
#include "content/WordRecordUpdate.h"
#include "context/ProgramContext.h"
#include "drills/DrillLayouts.h"
#include "drills/MissedWordsView.h"
#include "drills/PanelParts.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Largest point size for the rule text; FitRuleBesideCount() shrinks it from here when the count
// leaves too little room.
constexpr int RulePoints = 14;
constexpr int TopBandHeight = 63;
// Starting height of the bottom band; layOut() uses the height FlowBand() returns, which can be
// larger when the items need a second row.
constexpr int BottomBandHeight = 72;
constexpr QSize PromptSize{640, 140};
// Both sizes go to DrillLayouts::Listening(); build() also gives each option button OptionSize
// before the first layout.
constexpr QSize OptionSize{520, 66};
// Largest caption size for the options; fitTexts() shrinks each caption from here until it fits.
constexpr int OptionPoints = 20;
constexpr int PictureSide = 300;

// One colour per option index 0..3; a lighter shade of the same colour draws the button's border.
const QColor OptionColours[] = {{214, 108, 40}, {52, 150, 78}, {46, 112, 196}, {168, 64, 150}};

} // namespace

// The timer connections are made here, before build(), so they can fire before any widget exists:
// nextQuestionTimeout() checks m_drill and hideFeedback() checks m_picture.
ListeningChoicePanel::ListeningChoicePanel(ProgramContext &context, QTimer *nextQuestion,
                                           QTimer *hidePicture, QWidget *parent)
    : QFrame(parent)
    , m_context(context)
    , m_nextQuestion(nextQuestion)
    , m_hidePicture(hidePicture) {
    setObjectName(QStringLiteral("pnl_tylx"));
    setAccessibleName(QStringLiteral("听音练习"));
    PanelParts::Paint(this, PanelParts::DarkBackground);
    // The panel takes the keys of the drill while it is up (see handleKey()).
    setFocusPolicy(Qt::StrongFocus);
    connect(m_nextQuestion, &QTimer::timeout, this, &ListeningChoicePanel::nextQuestionTimeout);
    connect(m_hidePicture, &QTimer::timeout, this, [this] {
        // Stopped on its first timeout, so the picture is hidden once per start even if the timer
        // repeats.
        m_hidePicture->stop();
        hideFeedback();
    });
}

void ListeningChoicePanel::build() {
    // Made on the first start: most runs of the program never open this drill.
    m_top = PanelParts::Band(QStringLiteral("Panel3"), TopBandHeight, this);
    m_rule = PanelParts::Label(QStringLiteral("Label5"),
                               QStringLiteral("每题的训练，直到做正确后，再进入下一题。"), m_top,
                               14, QColor(255, 220, 120));
    m_remaining = PanelParts::Label(QStringLiteral("lbl_tylx_shengyu"), QString(), m_top, 14,
                                    QColor(255, 220, 120));
    m_remaining->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("shp_tylx"));
    m_frame->setStyleSheet(QStringLiteral("#shp_tylx { border: %1px solid rgb(90, 150, 190);"
                                          " border-radius: %2px; }")
                               .arg(DrillLayouts::PromptFrameBorder)
                               .arg(DrillLayouts::PromptFrameRadius));
    m_prompt = new ClickableLabel(
        QStringLiteral("lbl_tylx_word"), [this] { replayPrompt(); }, this);
    m_prompt->setAlignment(Qt::AlignCenter);
    m_prompt->setWordWrap(true);
    PanelParts::SetTextColour(m_prompt, Qt::yellow);
    m_prompt->setToolTip(QStringLiteral("点击或按空格键再听一遍"));

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgkw1"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setScaledContents(true);
    // Over an option in a small area, the picture must not take its clicks.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picture->hide();

    // The index i captured by each click handler is also the slot in m_options and m_badges, which
    // handleKey() and fitTexts() rely on.
    for (int i = 0; i < 4; ++i) {
        QPushButton *button =
            PanelParts::Button(QStringLiteral("btn%1").arg(i + 1), QString(), this, OptionPoints);
        button->resize(OptionSize);
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
        const QColor colour = OptionColours[i];
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: white; border: 2px solid %2;"
                           " border-radius: 8px; }"
                           "QPushButton:hover { border-color: yellow; }")
                .arg(colour.name(), colour.lighter(140).name()));
        // The digit i + 1 and the letter 'A' + i match handleKey()'s mapping; for example, i = 2
        // gives "3" and "C".
        button->setToolTip(QStringLiteral("快捷键：%1 键或 %2 键").arg(i + 1).arg(QChar(u'A' + i)));
        m_badges[i] = PanelParts::AddKeyBadge(
            button, QStringLiteral("%1/%2").arg(i + 1).arg(QChar(u'A' + i)));
        connect(button, &QPushButton::clicked, this, [this, i] { choose(i); });
        m_options[i] = button;
    }

    m_bottom = PanelParts::Band(QStringLiteral("pnl_tylx_bottom"), BottomBandHeight, this);
    const PanelParts::Option option =
        PanelParts::MakeOption(QStringLiteral("chk_tylx_auto"), QStringLiteral("Label1"),
                               QStringLiteral("将选错的单词加入生词本"), m_bottom);
    m_flagOption = option.box;
    m_flagLabel = option.label;
    // Its state is passed to the drill with every answer in choose().
    m_flagOption->setChecked(true);
    m_chinese = new QRadioButton(m_bottom);
    m_chinese->setObjectName(QStringLiteral("rb_chinese"));
    m_english = new QRadioButton(m_bottom);
    m_english->setObjectName(QStringLiteral("rb_english"));
    // With English checked, mode() starts as EnglishToChinese, the same mode mode() returns before
    // build().
    m_english->setChecked(true);
    // toggled fires both for the radio turned off and for the one turned on; only the checked one
    // calls modeChosen(), so there is one call per change.
    for (QRadioButton *radio : {m_chinese, m_english}) {
        radio->setFocusPolicy(Qt::NoFocus);
        UseDarkRadioLook(radio);
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                modeChosen();
        });
    }
    QRadioButton *chinese = m_chinese;
    QRadioButton *english = m_english;
    // A click on a label checks its radio, which then goes through the same toggled handler as a
    // click on the radio itself.
    m_chineseLabel = new ClickableLabel(
        QStringLiteral("Label3"), [chinese] { chinese->setChecked(true); }, m_bottom);
    m_chineseLabel->setText(QStringLiteral("听中文选英文"));
    m_englishLabel = new ClickableLabel(
        QStringLiteral("Label4"), [english] { english->setChecked(true); }, m_bottom);
    m_englishLabel->setText(QStringLiteral("听英文选中文"));
    for (QLabel *label :
         {static_cast<QLabel *>(m_chineseLabel), static_cast<QLabel *>(m_englishLabel)}) {
        label->setFont(m_flagLabel->font());
        PanelParts::SetTextColour(label, Qt::white);
    }
    m_back = PanelParts::Button(QStringLiteral("btn_tylx_close"), QStringLiteral("返回"), m_bottom);
    m_back->setFixedSize(120, 46);
    // The panel is disabled during the pause after a right answer, so the pending question is
    // dropped and the panel re-enabled before it is left.
    connect(m_back, &QPushButton::clicked, this, [this] {
        m_nextQuestion->stop();
        setEnabled(true);
        Q_EMIT leave();
    });
    m_summary = new MissedWordsView(this);
    m_summary->hide();
    // The list of missed words is built before start() runs, so start() clearing m_missed does not
    // empty the argument.
    connect(m_summary, &MissedWordsView::practiseAgain, this,
            [this] { start(m_missed.missedEnglish()); });
    connect(m_summary, &MissedWordsView::leave, this, [this] {
        m_summary->hide();
        Q_EMIT practicePageRequested();
    });
    // m_picture and m_summary were hidden explicitly, so they stay hidden; the other new children
    // are shown.
    PanelParts::ShowNewChildren(this);
}

ListeningChoiceDrill::Mode ListeningChoicePanel::mode() const {
    // Before build() there is no radio, which gives EnglishToChinese.
    return m_chinese && m_chinese->isChecked() ? ListeningChoiceDrill::Mode::ChineseToEnglish
                                               : ListeningChoiceDrill::Mode::EnglishToChinese;
}

QLabel *ListeningChoicePanel::promptLabel() const {
    return m_prompt;
}

// Signals are blocked so that this switch does not call modeChosen() again and show a second
// dialog.
void ListeningChoicePanel::setMode(ListeningChoiceDrill::Mode mode) {
    const QSignalBlocker chinese(m_chinese);
    const QSignalBlocker english(m_english);
    (mode == ListeningChoiceDrill::Mode::ChineseToEnglish ? m_chinese : m_english)
        ->setChecked(true);
}

void ListeningChoicePanel::modeChosen() {
    // A mode whose options are not varied enough (two words sharing a meaning, say) cannot ask
    // a question: the learner is told at once and the drill goes on in the mode it had.
    if (!m_drill || m_drill->canAsk(mode()))
        return;
    const ListeningChoiceDrill::Mode other = mode() == ListeningChoiceDrill::Mode::ChineseToEnglish
                                                 ? ListeningChoiceDrill::Mode::EnglishToChinese
                                                 : ListeningChoiceDrill::Mode::ChineseToEnglish;
    // The reason is taken before setMode() switches back, because it must name the mode the
    // learner picked.
    const QString why = ListeningCannotRunText(m_context.unit.words, mode());
    setMode(other);
    m_context.dialogs().information(this, ListeningTitle(), why);
}

// Checks only the unit's words; nothing is built and no drill is made.
bool ListeningChoicePanel::canStart() {
    if (ListeningChoiceDrill::CanRun(m_context.unit.words, mode()))
        return true;
    m_context.dialogs().information(this, ListeningTitle(),
                                    ListeningCannotRunText(m_context.unit.words, mode()));
    return false;
}

void ListeningChoicePanel::start(const QStringList &only) {
    // The first start builds the widgets; every later start reuses them.
    if (!m_top)
        build();
    m_summary->hide();
    // Each run starts with an empty record of answers, so the summary covers only this run.
    m_missed.clear();
    m_nextQuestion->stop();
    m_hidePicture->stop();
    hideFeedback();
    setEnabled(true);
    // A new drill is made on every start, so nothing of an earlier run carries over; keepOnly()
    // then narrows it to the words of "practise again".
    m_drill = std::make_unique<ListeningChoiceDrill>(m_context.unit.words, m_context.random());
    if (!only.isEmpty())
        m_drill->keepOnly(only);
    m_context.dictation.position = 0;
    // Runs before ask() so that the prompt and the options already have their sizes when their
    // texts are fitted.
    layOut();
    ask();
    // Focus on the panel routes keys through keyPressEvent() to handleKey().
    setFocus(Qt::OtherFocusReason);
}

void ListeningChoicePanel::ask() {
    m_nextQuestion->stop();
    ListeningChoiceDrill::Asked asked = m_drill->ask(mode());
    if (asked == ListeningChoiceDrill::Asked::TooFewOptions) {
        // Not for want of words: the word cannot be asked in the mode chosen without a second
        // right option (too few different texts, or words of one meaning). The drill goes on in
        // the other mode; when that cannot ask it either, the unit cannot run the drill.
        setMode(mode() == ListeningChoiceDrill::Mode::ChineseToEnglish
                    ? ListeningChoiceDrill::Mode::EnglishToChinese
                    : ListeningChoiceDrill::Mode::ChineseToEnglish);
        m_context.dialogs().information(this, ListeningTitle(), ListeningTooFewWordsText());
        asked = m_drill->ask(mode());
        // Neither mode can ask this word, so the drill is left for the practice page.
        if (asked == ListeningChoiceDrill::Asked::TooFewOptions) {
            Q_EMIT practicePageRequested();
            return;
        }
    }
    // Every result other than a question is treated as the end of the run.
    if (asked != ListeningChoiceDrill::Asked::Question) {
        m_context.dialogs().information(this, ListeningTitle(), ListeningDoneText());
        // A run with no wrong answer has no summary and goes straight to the practice page.
        if (m_missed.isEmpty()) {
            Q_EMIT practicePageRequested();
            return;
        }
        // The words missed, to be practised again or left.
        m_summary->showMissed(m_missed.missed());
        // The summary is already shown at this point, so layOut() gives it its geometry.
        layOut();
        return;
    }
    const auto &question = m_drill->question();
    for (int i = 0; i < 4; ++i)
        m_options[i]->setText(question.options[i]);
    m_prompt->setText(question.prompt);
    fitTexts();
    m_remaining->setText(ListeningRemainingText(m_drill->remaining()));
    layOut();
    // An English prompt is played by its own text; any other prompt is played from the sound file
    // the layout gives for it.
    if (question.promptIsEnglish)
        m_context.playWord(question.prompt);
    else
        m_context.playShared(m_context.layout().soundFile(question.prompt));
}

void ListeningChoicePanel::fitTexts() {
    // Before a run or after it there is no question to fit.
    if (!m_drill || m_drill->finished())
        return;
    // The prompt takes its size by length; a prompt that would still not fit its label (a long
    // phrase, a small screen) is made smaller instead of being cut off.
    QFont font(QStringLiteral("Arial Black"));
    font.setWeight(QFont::Black);
    const QSize box = m_prompt->size();
    int size = m_drill->question().promptPoints;
    // The size steps down by 2 and stops at the first one that fits. If none fits, the loop ends
    // at the floor, which is used without a check: a start of 40 tries 40, 38, …, 14 and then
    // settles on 12.
    for (; size > 12; size -= 2) {
        font.setPointSize(size);
        const QRect needed = QFontMetrics(font).boundingRect(
            QRect(QPoint(0, 0), box), Qt::AlignCenter | Qt::TextWordWrap, m_prompt->text());
        if (needed.width() <= box.width() && needed.height() <= box.height())
            break;
    }
    font.setPointSize(size);
    m_prompt->setFont(font);
    for (QPushButton *option : m_options) {
        QFont optionFont = option->font();
        // The caption is centred clear of the key badge at the left.
        const int badge = m_badges[0]->width() + 6;
        optionFont.setPointSize(PanelParts::FittingPoints(
            optionFont, option->text(), option->size() - QSize(2 * badge + 8, 6), OptionPoints));
        option->setFont(optionFont);
    }
}

void ListeningChoicePanel::replayPrompt() {
    if (!m_drill || m_drill->finished())
        return;
    // Read as it was asked: a mode chosen meanwhile counts from the next question on.
    const auto &question = m_drill->question();
    if (question.promptIsEnglish)
        m_context.playWord(question.prompt);
    else
        m_context.playShared(m_context.layout().soundFile(question.prompt));
}

bool ListeningChoicePanel::handleKey(QKeyEvent *event) {
    // Keys with Ctrl or Alt, and any key while the panel is hidden or before a run, are left to
    // others.
    if (!isVisible() || !m_drill || event->type() != QEvent::KeyPress ||
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int key = event->key();
    int option = -1;
    if (key >= Qt::Key_1 && key <= Qt::Key_4)
        option = key - Qt::Key_1;
    else if (key >= Qt::Key_A && key <= Qt::Key_D)
        option = key - Qt::Key_A;
    if (option >= 0) {
        // click() takes the same path as a mouse click, through clicked to choose(). Option keys
        // are consumed even when ignored, whether held down or during the pause, so they reach no
        // other handler.
        if (!event->isAutoRepeat() && isEnabled())
            m_options[option]->click();
        return true;
    }
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!event->isAutoRepeat())
            replayPrompt();
        return true;
    }
    return false;
}

void ListeningChoicePanel::keyPressEvent(QKeyEvent *event) {
    if (!handleKey(event))
        QFrame::keyPressEvent(event);
}

void ListeningChoicePanel::choose(int option) {
    // Answers are ignored after the end of a run and during the pause after a right answer; the
    // running timer keeps them out as well as the disabled panel.
    if (!m_drill || m_drill->finished() || !isEnabled() || m_nextQuestion->isActive())
        return;
    Random &random = m_context.random();
    // Taken before the drill records the answer, so the entry in m_missed names the word that was
    // on screen.
    const QString english = m_drill->currentEnglish();
    const QString chinese = m_drill->currentChinese();
    const ListeningChoiceDrill::Outcome outcome =
        m_drill->choose(option, m_flagOption->isChecked());
    m_missed.tried(english, chinese, outcome.right);
    // After a wrong answer the panel stays enabled and no next question is started, so the learner
    // answers the same question again.
    if (!outcome.right) {
        // One of five wrong animations and, below, one of four sounds; a right answer uses one of
        // six of each, which makes the eleven animations mentioned in showFeedback().
        showFeedback(QStringLiteral("wrong%1.gif").arg(random.below(5)));
        m_hidePicture->start();
        for (const WordRecordUpdate &update : outcome.updates)
            ApplyWordRecordUpdate(m_context.unit.wordFilePath, update);
        m_context.playShared(
            m_context.layout().feedbackSound(QStringLiteral("think%1.mp3").arg(random.below(4))));
        return;
    }
    showFeedback(QStringLiteral("right%1.gif").arg(random.below(6)));
    for (const WordRecordUpdate &update : outcome.updates)
        ApplyWordRecordUpdate(m_context.unit.wordFilePath, update);
    // No click counts until the next question stands.
    setEnabled(false);
    m_context.playShared(
        m_context.layout().feedbackSound(QStringLiteral("right_%1.mp3").arg(random.below(6))));
    // The next question comes only from nextQuestionTimeout() when this timer fires.
    m_nextQuestion->start();
}

void ListeningChoicePanel::nextQuestionTimeout() {
    // Stopped first, so a repeating timer asks only once.
    m_nextQuestion->stop();
    hideFeedback();
    setEnabled(true);
    if (m_drill)
        ask();
}

void ListeningChoicePanel::showFeedback(const QString &fileName) {
    m_hidePicture->stop();
    if (m_movie)
        m_movie->stop();
    // The eleven animations are read once and kept: reading one takes longer than an answer may.
    QMovie *&movie = m_movies[fileName];
    if (!movie) {
        const QString path = m_context.layout().feedbackPicture(fileName);
        if (QFileInfo::exists(path))
            movie = new QMovie(path, QByteArray(), this);
    }
    m_movie = movie;
    // Shows nothing for a file that is missing or cannot be read as an animation.
    if (!m_movie || !m_movie->isValid()) {
        m_picture->hide(); // a missing picture shows nothing
        return;
    }
    m_picture->setMovie(m_movie);
    m_movie->start();
    m_picture->show();
    // Raised over the options, which it may cover in a small area.
    m_picture->raise();
}

void ListeningChoicePanel::hideFeedback() {
    // Can run before build(), from the timer or from a hide.
    if (!m_picture)
        return;
    m_picture->hide();
    if (m_movie)
        m_movie->stop();
}

void ListeningChoicePanel::hideEvent(QHideEvent *event) {
    QFrame::hideEvent(event);
    // Left for another module: the next question must not be asked (and read) behind it.
    if (!event->spontaneous()) {
        m_nextQuestion->stop();
        m_hidePicture->stop();
        hideFeedback();
    }
}

void ListeningChoicePanel::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    layOut();
}

void ListeningChoicePanel::layOut() {
    if (!m_top)
        return;
    const int w = width();
    const int h = height();
    m_top->setGeometry(0, 0, w, TopBandHeight);
    // The rule gives way to the count in a narrow area: a smaller font, never cut off.
    PanelParts::FitRuleBesideCount(m_rule, m_remaining, w, TopBandHeight, RulePoints);

    // The bottom band first: in a narrow area it takes a second row.
    m_flagOption->adjustSize();
    m_flagLabel->adjustSize();
    // The order fixes the index of each item in band.items: 0 is the add-to-word-book box, 1 the
    // Chinese radio, 2 the English radio and 3 the back button.
    const QList<QSize> items = {PanelParts::OptionPairSize(m_flagOption, m_flagLabel),
                                PanelParts::OptionPairSize(m_chinese, m_chineseLabel),
                                PanelParts::OptionPairSize(m_english, m_englishLabel),
                                m_back->size()};
    const DrillLayouts::FlowBandRects band = DrillLayouts::FlowBand(w, items, 30, BottomBandHeight);
    // The band was given a fixed height in Band(), so setGeometry() alone could not change it.
    m_bottom->setFixedHeight(band.height);
    m_bottom->setGeometry(0, h - band.height, w, band.height);
    const std::pair<QWidget *, QWidget *> pairs[] = {
        {m_flagOption, m_flagLabel}, {m_chinese, m_chineseLabel}, {m_english, m_englishLabel}};
    for (int i = 0; i < 3; ++i) {
        const QRect item = band.items[i];
        auto [box, label] = pairs[i];
        // Each pair is centred vertically in its cell; for example, a 46 px cell with a 20 px box
        // puts the box at top + 13.
        box->move(item.left(), item.top() + (item.height() - box->height()) / 2);
        label->move(box->geometry().right() + 4,
                    item.top() + (item.height() - label->height()) / 2);
    }
    m_back->move(band.items[3].topLeft());

    // band.height is passed so that the options and prompt stay above a bottom band that may have
    // two rows.
    const DrillLayouts::ListeningRects rects = DrillLayouts::Listening(
        size(), PromptSize, OptionSize, TopBandHeight, band.height, PictureSide);
    for (int i = 0; i < 4; ++i)
        m_options[i]->setGeometry(rects.options[i]);
    // The text keeps inside the frame's rounded border however long the phrase.
    m_prompt->setGeometry(DrillLayouts::ListeningPromptText(rects.prompt));
    m_frame->setGeometry(rects.prompt);
    // Lowered so the frame's border lies behind the prompt and the options.
    m_frame->lower();
    // The count stands in the top band, its right edge on the prompt's, clear of the rule.
    m_remaining->adjustSize();
    m_remaining->move(
        qMax(rects.prompt.right() + 1 - m_remaining->width(), m_rule->geometry().right() + 12),
        (TopBandHeight - m_remaining->height()) / 2);
    m_picture->setGeometry(rects.picture);
    // Only a shown summary is placed, so ask() shows it before calling layOut().
    if (!m_summary->isHidden())
        m_summary->setGeometry(DrillLayouts::SummaryRect(size()));
    // Run last, because the texts are fitted to the sizes just set.
    fitTexts();
}
