/*
 * Drives a LetterCompletionDrill through Qt widgets: start() builds the widgets on its first call,
 * makes a fresh drill from the context's unit words and calls setUpWord(), which draws the word's
 * cells, reads the word and places the blinking mark on a blank. Letters from the on-screen keys,
 * from key events and from committed input-method text all pass through enterLetter(), which
 * forwards them to the drill and redraws. judge() writes the drill's record updates to the word
 * file, shows a tick or a cross and starts the shared judgement timer. m_tag tells
 * judgementTimeout() whether to set up the next word (0) or to leave the same word for another try
 * (1). A word with nothing to hide is shown for one second by a single-shot timer and then
 * skipped; when the queue is empty, finish() shows a notice and either leaves or lists the missed
 * words.
 */
#include "drills/LetterCompletionPanel.h"

#include "common/ClickableLabel.h"
#include "common/Dialogs.h"
#include "common/Random.h"
#include "content/WordRecordUpdate.h"
#include "context/ProgramContext.h"
#include "drills/DrillLayouts.h"
#include "drills/MissedWordsView.h"
#include "drills/PanelParts.h"
#include "sound/ChannelSlot.h"
#include "sound/SoundPlayback.h"

#include <QCheckBox>
#include <QHideEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

// The largest size the rule text may take; FitRuleBesideCount shrinks it when the count needs the
// room.
constexpr int RulePoints = 14;
constexpr int TopBandHeight = 50;
constexpr int BottomBandHeight = 60;
// Labels made in advance; showCells adds more when a word needs them.
constexpr int CellCount = 40;
constexpr int CaptionPoints = 12;
constexpr int KeyPoints = 16;
constexpr int SideKeyPoints = 13;
constexpr int PictureSide = 96;

// The two looks a cell can take; showCells records which one a label has in its blankCell
// property, so it applies the style sheet only when the look changes.
QString CellStyle(bool blank) {
    return blank ? QStringLiteral("QLabel { color: yellow; background: rgb(0, 105, 140);"
                                  " border: 3px outset rgb(0, 170, 60); }")
                 : QStringLiteral("QLabel { color: white; background: rgb(0, 42, 56);"
                                  " border: 3px outset rgb(38, 38, 38); }");
}

// The judgement pictures: a green tick and a red cross.
QPixmap JudgementPicture(bool right) {
    // Drawn at PictureSide by PictureSide; m_picture scales it down when the layout gives it a
    // smaller rect.
    QPixmap picture(96, 96);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(right ? QColor(40, 200, 70) : QColor(230, 40, 40), 12, Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    painter.setPen(pen);
    if (right) {
        // The points stay well inside the 96-pixel square, so the 12-pixel round-capped pen is not
        // clipped at the edges.
        painter.drawPolyline(QPolygon({QPoint(14, 50), QPoint(38, 76), QPoint(84, 18)}));
    } else {
        painter.drawLine(18, 18, 78, 78);
        painter.drawLine(78, 18, 18, 78);
    }
    return picture;
}

} // namespace

// The two timers belong to the main window and are shared, so the panel only connects to them
// here; the child widgets are made later, in build().
LetterCompletionPanel::LetterCompletionPanel(ProgramContext &context, QTimer *judgement,
                                             QTimer *blink, QWidget *parent)
    : QFrame(parent)
    , m_context(context)
    , m_judgement(judgement)
    , m_blink(blink) {
    setObjectName(QStringLiteral("pnl_bqdc"));
    setAccessibleName(QStringLiteral("补全单词"));
    PanelParts::Paint(this, PanelParts::DarkBackground);
    // Under a Chinese input method the letters come as committed text, not as key events.
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_judgement, &QTimer::timeout, this, &LetterCompletionPanel::judgementTimeout);
    // The timer may fire before build() or start() has run, hence the null checks; the mark blinks
    // only while the word has a blank.
    connect(m_blink, &QTimer::timeout, this, [this] {
        if (m_mark && m_drill && m_drill->mark() >= 0)
            m_mark->setVisible(!m_mark->isVisible());
    });
}

LetterCompletionPanel::~LetterCompletionPanel() = default;

void LetterCompletionPanel::build() {
    // Made on the first start: most runs of the program never open this drill.
    m_keySound = std::make_unique<ChannelSlot>(m_context.playback().engine());
    // Shows a word with no blanks for one second; its timeout then skips that word.
    m_nothingToHide = new QTimer(this);
    m_nothingToHide->setSingleShot(true);
    m_nothingToHide->setInterval(1000);
    connect(m_nothingToHide, &QTimer::timeout, this,
            &LetterCompletionPanel::skipWordWithoutLetters);

    m_top = PanelParts::Band(QStringLiteral("Panel5"), TopBandHeight, this);
    m_rule = PanelParts::Label(QStringLiteral("lblper"),
                               QStringLiteral("补全缺失的字母。(也可以用键盘输入字母)"), m_top, 14,
                               QColor(255, 220, 120));
    m_remaining = PanelParts::Label(QStringLiteral("lbl_bqdc_total"), QString(), m_top, 14,
                                    QColor(255, 220, 120));
    m_read = PanelParts::Button(QStringLiteral("btn_bqdc_read"), QStringLiteral("朗读"), this, 12);
    m_read->setToolTip(QStringLiteral("点击朗读单词"));
    m_read->setFixedSize(64, 64);
    connect(m_read, &QPushButton::clicked, this, [this] {
        if (m_drill && !m_drill->finished())
            m_context.playWord(m_drill->currentEnglish());
    });

    m_row = new QFrame(this);
    m_row->setObjectName(QStringLiteral("pnl_bqdc_main"));
    // Each click lambda captures its own index, so a click on label i reaches clickCell(i).
    for (int i = 0; i < CellCount; ++i) {
        auto *cell = new ClickableLabel(
            QStringLiteral("lbl%1").arg(i + 1), [this, i] { clickCell(i); }, m_row);
        cell->setAlignment(Qt::AlignCenter);
        cell->hide();
        m_cells.append(cell);
    }
    // A red frame over the marked cell. It ignores the mouse, so a click lands on the cell beneath
    // it.
    m_mark = new QFrame(m_row);
    m_mark->setObjectName(QStringLiteral("shpshow"));
    m_mark->setStyleSheet(QStringLiteral("#shpshow { border: 4px solid rgb(255, 60, 60); }"));
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_mark->hide();

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("img_bqdc_show"));
    m_picture->resize(PictureSide, PictureSide);
    m_picture->setScaledContents(true); // smaller where the panel leaves less room
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picture->hide();

    buildKeyboard();

    m_bottom = PanelParts::Band(QStringLiteral("pnl_bqdc_bottom"), BottomBandHeight, this);
    const PanelParts::Option flag =
        PanelParts::MakeOption(QStringLiteral("chk_bqdc_rem"), QStringLiteral("Label8"),
                               QStringLiteral("将选错的单词加入生词本"), m_bottom);
    m_flagOption = flag.box;
    m_flagLabel = flag.label;
    const PanelParts::Option read =
        PanelParts::MakeOption(QStringLiteral("chk_bqdc_read"), QStringLiteral("Label10"),
                               QStringLiteral("开启朗读功能"), m_bottom);
    m_readOption = read.box;
    m_readLabel = read.label;
    m_flagOption->setChecked(true);
    m_readOption->setChecked(true);
    m_back = PanelParts::Button(QStringLiteral("btn_bqdc_close"), QStringLiteral("返回"), m_bottom);
    m_back->setFixedSize(120, 44);
    // All three timers are stopped before leaving, so a pending judgement or skip cannot set up
    // and read a word behind another module.
    connect(m_back, &QPushButton::clicked, this, [this] {
        m_blink->stop();
        m_judgement->stop();
        m_nothingToHide->stop();
        Q_EMIT leave();
    });
    m_summary = new MissedWordsView(this);
    m_summary->hide();
    // missedEnglish() is evaluated before start() clears m_missed, so the new run keeps only the
    // words that were missed.
    connect(m_summary, &MissedWordsView::practiseAgain, this,
            [this] { start(m_missed.missedEnglish()); });
    connect(m_summary, &MissedWordsView::leave, this, [this] {
        m_summary->hide();
        Q_EMIT leave();
    });
    PanelParts::ShowNewChildren(this);
}

void LetterCompletionPanel::buildKeyboard() {
    m_keyboard = new QFrame(this);
    m_keyboard->setObjectName(QStringLiteral("pnlkeyboard"));
    PanelParts::Paint(m_keyboard, QColor(36, 66, 84));
    m_keyboardCaption = PanelParts::Label(
        QStringLiteral("pnlkeyboard_caption"),
        QStringLiteral("  请按顺序点击单词中缺少的字母，确认无误后点击“判断对错”。"), m_keyboard,
        CaptionPoints, Qt::white);
    // Makes one key for each letter from a to z; each key enters its own letter.
    for (int i = 0; i < 26; ++i) {
        const QChar letter(u'a' + i);
        QPushButton *key = PanelParts::Button(QStringLiteral("btn_key_%1").arg(letter), letter,
                                              m_keyboard, KeyPoints);
        connect(key, &QPushButton::clicked, this, [this, letter] { enterLetter(letter); });
        m_keys.append(key);
    }
    m_clearKey = PanelParts::Button(QStringLiteral("btn_bqdc_clear"), QStringLiteral("重新输入"),
                                    m_keyboard, SideKeyPoints);
    m_judgeKey = PanelParts::Button(QStringLiteral("btn_bqdc_judge"), QStringLiteral("判断对错"),
                                    m_keyboard, SideKeyPoints);
    m_judgeKey->setToolTip(QStringLiteral("快捷键：回车键"));
    connect(m_clearKey, &QPushButton::clicked, this, &LetterCompletionPanel::clearEntries);
    connect(m_judgeKey, &QPushButton::clicked, this, &LetterCompletionPanel::judge);
}

// Returns early while the keyboard's size is unchanged, so the keys are placed again and the fonts
// fitted again only when the panel's width yields new rects.
void LetterCompletionPanel::layOutKeyboard() {
    const DrillLayouts::KeyboardRects rects = DrillLayouts::Keyboard(width());
    if (m_keyboard->size() == rects.size)
        return;
    m_keyboard->resize(rects.size);
    m_keyboardCaption->setGeometry(rects.caption);
    QFont captionFont = m_keyboardCaption->font();
    // Starts from CaptionPoints and fits the caption into its rect minus 8 pixels of width; the
    // side keys below allow 10 by 6 pixels of margin.
    captionFont.setPointSize(PanelParts::FittingPoints(
        captionFont, m_keyboardCaption->text(), rects.caption.size() - QSize(8, 0), CaptionPoints));
    m_keyboardCaption->setFont(captionFont);
    for (int i = 0; i < 26; ++i)
        m_keys[i]->setGeometry(rects.letters[i]);
    m_clearKey->setGeometry(rects.clear);
    m_judgeKey->setGeometry(rects.judge);
    for (QPushButton *side : {m_clearKey, m_judgeKey}) {
        QFont font = side->font();
        font.setPointSize(PanelParts::FittingPoints(font, side->text(), side->size() - QSize(10, 6),
                                                    SideKeyPoints));
        side->setFont(font);
    }
}

// A null m_top means build() has not run yet. An empty `only` runs the whole unit; a list that is
// not empty keeps only those words.
void LetterCompletionPanel::start(const QStringList &only) {
    if (!m_top)
        build();
    m_summary->hide();
    m_missed.clear();
    m_judgement->stop();
    m_nothingToHide->stop();
    m_picture->hide();
    m_drill = std::make_unique<LetterCompletionDrill>(m_context.unit.words, m_context.random());
    if (!only.isEmpty())
        m_drill->keepOnly(only);
    m_context.dictation.position = 0;
    setUpWord();
}

// Every word begins with m_tag at 0, and with the mark steady while it is redrawn.
void LetterCompletionPanel::setUpWord() {
    m_tag = 0;
    m_blink->stop();
    // The count is written before the drill sets up the word, so it includes the word about to be
    // shown.
    m_remaining->setText(LetterCompletionRemainingText(m_drill->remaining()));
    m_remaining->adjustSize();
    m_drill->setUpWord();
    showCells();
    if (m_readOption->isChecked())
        m_context.playWord(m_drill->currentEnglish());
    // Checked after the word is shown and read, so a word without letters to hide is still seen
    // and heard before the timer skips it.
    if (m_drill->hasNothingToHide()) {
        // Nothing to fill in: the word is shown for a moment and counts as done.
        m_mark->hide();
        m_nothingToHide->start();
        return;
    }
    // Runs after showCells(), whose layOut() gives the cells the geometry that placeMark copies.
    placeMark();
    m_blink->start();
}

// Grows the list of labels to the word's length, shows one label per character and hides the rest.
void LetterCompletionPanel::showCells() {
    const auto &cells = m_drill->cells();
    // Words longer than forty characters get the cells they need.
    while (m_cells.size() < cells.size()) {
        const int i = int(m_cells.size());
        auto *cell = new ClickableLabel(
            QStringLiteral("lbl%1").arg(i + 1), [this, i] { clickCell(i); }, m_row);
        cell->setAlignment(Qt::AlignCenter);
        m_cells.append(cell);
    }
    for (int i = 0; i < m_cells.size(); ++i) {
        QLabel *label = m_cells[i];
        if (i >= cells.size()) {
            label->hide();
            continue;
        }
        const auto &cell = cells[i];
        // A style sheet is costly to apply: a cell gets it again only when it changes kind.
        const QVariant kind = label->property("blankCell");
        // The first pass finds no property and applies the style. After that, a label that was
        // blank and is now plain, or the reverse, is styled again.
        if (!kind.isValid() || kind.toBool() != cell.blank) {
            label->setStyleSheet(CellStyle(cell.blank));
            label->setProperty("blankCell", cell.blank);
        }
        // A blank cell shows what was entered, never the letter it hides.
        label->setText(cell.blank ? (cell.entered.isNull() ? QString() : QString(cell.entered))
                                  : QString(cell.character));
        label->show();
    }
    // The length of the word and its characters decide the grid, so the layout is recomputed for
    // each redraw.
    layOut();
}

void LetterCompletionPanel::placeCells(const DrillLayouts::LetterGrid &grid) {
    // Only as many cells are placed as exist in all three lists: the drill's cells, the labels and
    // the grid's rects.
    const int n = m_drill ? int(m_drill->cells().size()) : 0;
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPointSize(grid.cell.fontPoints);
    for (int i = 0; i < n && i < m_cells.size() && i < grid.cells.size(); ++i) {
        QLabel *label = m_cells[i];
        // Comparing first avoids setting an equal font again on each layout.
        if (label->font() != font)
            label->setFont(font);
        label->setGeometry(grid.cells[i]);
    }
    const int mark = m_drill ? m_drill->mark() : -1;
    // The mark moves with its cell when the grid changes; whether it is shown is left to placeMark
    // and the blink.
    if (mark >= 0 && mark < m_cells.size())
        m_mark->setGeometry(m_cells[mark]->geometry());
}

void LetterCompletionPanel::placeMark() {
    const int index = m_drill ? m_drill->mark() : -1;
    if (index < 0 || index >= m_cells.size()) {
        m_mark->hide();
        return;
    }
    m_mark->setGeometry(m_cells[index]->geometry());
    // Raised so the mark stays above cell labels that showCells created after it.
    m_mark->raise();
    m_mark->show();
}

void LetterCompletionPanel::enterLetter(QChar letter) {
    if (!m_drill || m_drill->finished() || m_drill->mark() < 0)
        return;
    // After a right answer the next word is on its way: the old cells take no more letters.
    if (m_tag == 0 && m_judgement->isActive())
        return;
    m_drill->enter(letter.toLower());
    // Played only for a letter the drill accepted, after the guards above.
    PlayFeedbackSound(*m_keySound, m_context.layout(), QStringLiteral("tip.mp3"));
    showCells();
    placeMark();
}

void LetterCompletionPanel::clearEntries() {
    if (!m_drill || (m_tag == 0 && m_judgement->isActive()))
        return;
    m_drill->clearEntries();
    showCells();
    placeMark();
}

void LetterCompletionPanel::clickCell(int index) {
    if (!m_drill || (m_tag == 0 && m_judgement->isActive()))
        return;
    m_drill->clickCell(index);
    placeMark();
}

// Reached from the Judge key and from the release of Enter; the guards below make both paths
// behave alike.
void LetterCompletionPanel::judge() {
    if (!m_drill || m_drill->finished() || m_drill->mark() < 0)
        return;
    // A second judgement of a word already right would judge the next word by the old cells.
    if (m_tag == 0 && m_judgement->isActive())
        return;
    // The layout runs first so the picture has its place before it is shown.
    layOut(); // places the picture beside the row
    Random &random = m_context.random();
    // Read before judging, because a right answer removes the word from the queue and
    // currentEnglish() would then return the next word.
    const QString english = m_drill->currentEnglish();
    const LetterCompletionDrill::Judgement judgement = m_drill->judge(m_flagOption->isChecked());
    // indexOf gives -1 for a word missing from the unit, and value(-1) then yields an empty
    // meaning instead of reading out of range.
    const qsizetype at = m_context.unit.words.english.indexOf(english);
    m_missed.tried(english, m_context.unit.words.chinese.value(at), judgement.right);
    // The updates are applied in the order the drill returned them.
    for (const WordRecordUpdate &update : judgement.updates)
        ApplyWordRecordUpdate(m_context.unit.wordFilePath, update);
    if (!judgement.right) {
        m_context.playShared(
            m_context.layout().feedbackSound(QStringLiteral("think%1.mp3").arg(random.below(4))));
        m_picture->setPixmap(JudgementPicture(false));
        m_picture->raise();
        m_picture->show();
        // Tag 1 makes the timeout only hide the cross: the same word stays, with its entries, for
        // another try.
        m_tag = 1;
        m_judgement->start();
        return;
    }
    m_context.playShared(
        m_context.layout().feedbackSound(QStringLiteral("right_%1.mp3").arg(random.below(6))));
    // The last word right goes straight to finish(), with no tick and no pause.
    if (judgement.finished) {
        finish();
        return;
    }
    m_picture->setPixmap(JudgementPicture(true));
    m_picture->raise();
    m_picture->show();
    m_tag = 0;
    m_judgement->start();
}

// Stopped here, so the display ends once for each judgement.
void LetterCompletionPanel::judgementTimeout() {
    m_judgement->stop();
    // The shared timer may fire before build() has made the picture.
    if (m_picture)
        m_picture->hide();
    // The next word is set up only after a right answer, and only while words remain.
    if (m_tag == 0 && m_drill && !m_drill->finished())
        setUpWord();
}

// Does nothing when the drill declines to skip the word; otherwise the run ends or goes on with
// the next word.
void LetterCompletionPanel::skipWordWithoutLetters() {
    if (!m_drill || !m_drill->skipWordWithoutLetters())
        return;
    if (m_drill->finished())
        finish();
    else
        setUpWord();
}

void LetterCompletionPanel::finish() {
    m_blink->stop();
    m_judgement->stop();
    // The notice comes first; the learner then either leaves, when nothing was missed, or sees the
    // summary.
    m_context.dialogs().information(this, QStringLiteral("学习说明！"), LetterCompletionDoneText());
    if (m_missed.isEmpty()) {
        Q_EMIT leave();
        return;
    }
    // The words missed, to be practised again or left.
    m_summary->showMissed(m_missed.missed());
    // layOut sets the summary's rect only while it is not hidden, so it runs after showMissed.
    layOut();
}

bool LetterCompletionPanel::handleKey(QKeyEvent *event) {
    if (!isVisible() || !m_drill)
        return false;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter is consumed on press as well as release; it judges only on a release that is not
    // auto-repeated, so holding Enter down judges once.
    if (enter) {
        if (event->type() == QEvent::KeyRelease && !event->isAutoRepeat())
            judge();
        return true; // the press must not click a button either
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const QString text = event->text();
    // Only a single printable, non-space character is entered; "A" becomes "a" in enterLetter.
    // Other keys return false so the main window can handle them.
    if (text.size() != 1 || !text.at(0).isPrint() || text.at(0).isSpace())
        return false;
    enterLetter(text.at(0));
    return true;
}

void LetterCompletionPanel::inputMethodEvent(QInputMethodEvent *event) {
    // Each printable character of the committed text is entered in turn, so committing "ab" fills
    // two blanks in order.
    for (const QChar c : event->commitString())
        if (c.isPrint() && !c.isSpace())
            enterLetter(c);
    event->accept();
}

QVariant LetterCompletionPanel::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled)
        return true;
    if (query == Qt::ImCursorRectangle && m_mark)
        return QRect(m_row->mapTo(this, m_mark->geometry().bottomLeft()), QSize(1, 1));
    return QFrame::inputMethodQuery(query);
}

void LetterCompletionPanel::hideEvent(QHideEvent *event) {
    QFrame::hideEvent(event);
    // Left for another module: no next word may be set up (and read) behind it.
    if (!event->spontaneous() && m_nothingToHide) {
        m_judgement->stop();
        m_nothingToHide->stop();
        m_blink->stop();
    }
}

void LetterCompletionPanel::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    layOut();
}

// Nothing is placed before build() has run.
void LetterCompletionPanel::layOut() {
    if (!m_top)
        return;
    const int w = width();
    if (!m_summary->isHidden())
        m_summary->setGeometry(DrillLayouts::SummaryRect(size()));
    m_top->setGeometry(0, 0, w, TopBandHeight);
    // The rule gives way to the count in a narrow area: a smaller font, never cut off.
    PanelParts::FitRuleBesideCount(m_rule, m_remaining, w, TopBandHeight, RulePoints);
    // The count keeps 20 pixels from the right edge, but never starts within 12 pixels of the
    // rule's right edge.
    m_remaining->move(qMax(w - 20 - m_remaining->width(), m_rule->geometry().right() + 12),
                      (TopBandHeight - m_remaining->height()) / 2);

    // The bottom band first: in a narrow area it takes a second row.
    const QList<QSize> items = {PanelParts::OptionPairSize(m_flagOption, m_flagLabel),
                                PanelParts::OptionPairSize(m_readOption, m_readLabel),
                                m_back->size()};
    // The band's height (one row or two) is needed first, because it decides how much room the
    // keyboard and the cells get. Its items keep the order given: flag option, read option, back
    // button.
    const DrillLayouts::FlowBandRects band = DrillLayouts::FlowBand(w, items, 30, BottomBandHeight);
    m_bottom->setFixedHeight(band.height);
    m_bottom->setGeometry(0, height() - band.height, w, band.height);
    const std::pair<QWidget *, QWidget *> pairs[] = {{m_flagOption, m_flagLabel},
                                                     {m_readOption, m_readLabel}};
    for (int i = 0; i < 2; ++i) {
        const QRect item = band.items[i];
        auto [box, label] = pairs[i];
        box->move(item.left(), item.top() + (item.height() - box->height()) / 2);
        label->move(box->geometry().right() + 4,
                    item.top() + (item.height() - label->height()) / 2);
    }
    m_back->move(band.items[2].topLeft());

    layOutKeyboard();
    // The word's characters go to the layout, which uses them to wrap a long phrase into rows.
    QString word;
    if (m_drill)
        for (const LetterCompletionDrill::Cell &cell : m_drill->cells())
            word.append(cell.character);
    // A long phrase in a narrow panel wraps into rows; the picture goes where it covers no cell.
    const DrillLayouts::LetterCompletionRects rects = DrillLayouts::LetterCompletionLayout(
        size(), band.height, m_keyboard->size(), word, m_read->size(), TopBandHeight, PictureSide);
    placeCells(rects.grid);
    m_keyboard->move(rects.keyboard.topLeft());
    m_row->setGeometry(rects.row);
    m_read->move(rects.readButton.topLeft());
    m_picture->setGeometry(rects.picture);
}
