#include "drills/WordMemoryPanel.h"

#include "common/ClickableLabel.h"
#include "common/Dialogs.h"
#include "content/WordRecordUpdate.h"
#include "context/ProgramContext.h"
#include "drills/DrillLayouts.h"
#include "drills/MissedWordsView.h"
#include "drills/PanelParts.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

WordMemoryPanel::WordMemoryPanel(ProgramContext &context, QTimer *slideIn, QTimer *shrink,
                                 QWidget *parent)
    : QFrame(parent)
    , m_context(context)
    , m_slideIn(slideIn)
    , m_shrink(shrink) {
    setObjectName(QStringLiteral("pnl_dcjy"));
    setAccessibleName(QStringLiteral("单词记忆"));
    PanelParts::Paint(this, PanelParts::DarkBackground);
    // The panel takes the keys of the drill while it is up (see handleKey()).
    setFocusPolicy(Qt::StrongFocus);
    connect(m_slideIn, &QTimer::timeout, this, &WordMemoryPanel::slideInTick);
    connect(m_shrink, &QTimer::timeout, this, &WordMemoryPanel::shrinkTick);
}

void WordMemoryPanel::build() {
    // Made on the first start: most runs of the program never open this drill.
    m_top = PanelParts::Band(QStringLiteral("Panel6"), 63, this);
    m_remaining = PanelParts::Label(QStringLiteral("pnl_dcjy_total"), QString(), m_top, 16,
                                    QColor(255, 220, 120));
    m_readMeaning = PanelParts::Button(QStringLiteral("btn_chinese_dcjy"),
                                       QStringLiteral("朗读中文"), m_top, 13);
    m_readMeaning->setFixedSize(120, 40);
    connect(m_readMeaning, &QPushButton::clicked, this, [this] {
        if (m_drill && !m_drill->finished())
            m_context.playShared(m_context.layout().soundFile(m_drill->currentChinese()));
    });

    m_word = new ClickableLabel(
        QStringLiteral("lblword"),
        [this] {
            if (m_drill && !m_drill->finished())
                m_context.playWord(m_drill->currentEnglish());
        },
        this);
    m_word->setAlignment(Qt::AlignCenter);
    m_word->setWordWrap(true);
    PanelParts::SetTextColour(m_word, Qt::yellow);
    setWordFont(WordMemoryDrill::WordFontPoints);

    m_bottom = PanelParts::Band(QStringLiteral("Panel2"), 72, this);
    const PanelParts::Option option =
        PanelParts::MakeOption(QStringLiteral("chkauto"), QStringLiteral("Label6"),
                               QStringLiteral("将没记住的单词加入生词本"), m_bottom);
    m_flagOption = option.box;
    m_flagLabel = option.label;
    m_forgot =
        PanelParts::Button(QStringLiteral("btn_shengci"), QStringLiteral("没记住"), m_bottom);
    m_remember =
        PanelParts::Button(QStringLiteral("btn_remember"), QStringLiteral("我记住了"), m_bottom);
    m_back = PanelParts::Button(QStringLiteral("btnexit"), QStringLiteral("返回"), m_bottom);
    for (QPushButton *button : {m_forgot, m_remember, m_back})
        button->setFixedSize(150, 46);
    m_remember->setToolTip(QStringLiteral("快捷键：回车键或空格键"));
    m_forgot->setToolTip(QStringLiteral("快捷键：N 键"));
    PanelParts::AddKeyBadge(m_remember, QStringLiteral("Enter"));
    PanelParts::AddKeyBadge(m_forgot, QStringLiteral("N"));
    connect(m_remember, &QPushButton::clicked, this, &WordMemoryPanel::markRemembered);
    connect(m_forgot, &QPushButton::clicked, this, &WordMemoryPanel::markForgotten);
    connect(m_back, &QPushButton::clicked, this, [this] {
        m_slideIn->stop();
        m_shrink->stop();
        Q_EMIT leave();
    });
    m_summary = new MissedWordsView(this);
    m_summary->hide();
    connect(m_summary, &MissedWordsView::practiseAgain, this,
            [this] { start(m_missed.missedEnglish()); });
    connect(m_summary, &MissedWordsView::leave, this, [this] {
        m_summary->hide();
        Q_EMIT leave();
    });
    PanelParts::ShowNewChildren(this);
}

QLabel *WordMemoryPanel::wordLabel() const {
    return m_word;
}

void WordMemoryPanel::setWordFont(int points) {
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPointSize(qMax(1, points));
    m_word->setFont(font);
}

int WordMemoryPanel::fittingWordPoints() const {
    // The word is shown at 110 points where it fits between the bands; a long phrase gets the
    // largest size at which it does, and no word of it is broken.
    const QString text = m_word->text();
    const int room =
        DrillLayouts::WordMemoryWordRoom(height(), m_top->height(), m_bottom->height());
    const int width = wordWidth();
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    int points = WordMemoryDrill::WordFontPoints;
    for (; points > 12; points -= 2) {
        font.setPointSize(points);
        const QFontMetrics metrics(font);
        bool wordsFit = true;
        for (const QString &word : words)
            wordsFit = wordsFit && metrics.horizontalAdvance(word) <= width;
        const QRect needed = metrics.boundingRect(QRect(0, 0, width, 100000),
                                                  Qt::AlignHCenter | Qt::TextWordWrap, text);
        if (wordsFit && needed.height() <= room)
            break;
    }
    return points;
}

// The word's label keeps a margin on either side, and its size is chosen for the width it is
// wrapped at: a size fitted to a narrower width let the first line reach the panel's edge.
int WordMemoryPanel::wordWidth() const {
    return qMax(1, width() - 2 * WordMargin);
}

int WordMemoryPanel::wordLabelHeight() const {
    // The height of the wrapped text at the panel's width (the size hint would guess another
    // width, and a taller label could reach over the bands).
    const int height = m_word->heightForWidth(wordWidth());
    return height > 0 ? height : m_word->sizeHint().height();
}

void WordMemoryPanel::start(const QStringList &only) {
    if (!m_top)
        build();
    m_slideIn->stop();
    m_shrink->stop();
    m_summary->hide();
    m_missed.clear();
    m_drill = std::make_unique<WordMemoryDrill>(m_context.unit.words);
    if (!only.isEmpty())
        m_drill->keepOnly(only);
    m_context.dictation.position = 0;
    updateRemaining();
    m_flagOption->setChecked(true);
    layOut();
    showWord();
    startSlideIn(WordMemoryDrill::StartTop);
    setFocus(Qt::OtherFocusReason);
}

bool WordMemoryPanel::handleKey(QKeyEvent *event) {
    // Over the summary the keys are the summary's buttons'.
    if (!isVisible() || !m_drill || m_drill->finished() || event->type() != QEvent::KeyPress ||
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Held down, the key would run through the unit unseen.
        if (!event->isAutoRepeat())
            m_remember->click();
        return true;
    case Qt::Key_N:
        if (!event->isAutoRepeat())
            m_forgot->click();
        return true;
    default:
        return false;
    }
}

void WordMemoryPanel::keyPressEvent(QKeyEvent *event) {
    if (!handleKey(event))
        QFrame::keyPressEvent(event);
}

void WordMemoryPanel::updateRemaining() {
    m_remaining->setText(WordMemoryRemainingText(m_drill ? m_drill->remaining() : 0));
    m_remaining->adjustSize();
}

void WordMemoryPanel::showWord() {
    if (!m_drill || m_drill->finished())
        return;
    m_word->setText(m_drill->currentEnglish());
    setWordFont(fittingWordPoints());
    m_context.playWord(m_drill->currentEnglish());
}

void WordMemoryPanel::startSlideIn(int fromTop) {
    m_word->setGeometry(WordMargin, fromTop, wordWidth(), wordLabelHeight());
    m_slideIn->start();
}

void WordMemoryPanel::slideInTick() {
    if (!m_word)
        return;
    const std::optional<int> next = WordMemoryDrill::SlideInStepTo(m_word->y(), restTop());
    if (!next) {
        m_slideIn->stop();
        return;
    }
    // The last step of 30 may pass the resting place; it never takes the word into the bottom
    // band.
    const int lowest = height() - m_bottom->height() - m_word->height() - 4;
    m_word->move(m_word->x(), qMin(*next, qMax(restTop(), lowest)));
}

void WordMemoryPanel::markRemembered() {
    if (!m_drill || m_drill->finished() || m_shrink->isActive())
        return;
    m_missed.tried(m_drill->currentEnglish(), m_drill->currentChinese(), true);
    m_drill->remembered();
    updateRemaining();
    if (m_drill->finished()) {
        finish();
        return;
    }
    showWord();
    startSlideIn(WordMemoryDrill::StartTop);
}

void WordMemoryPanel::markForgotten() {
    if (!m_drill || m_shrink->isActive())
        return;
    if (!m_drill->finished()) {
        m_missed.tried(m_drill->currentEnglish(), m_drill->currentChinese(), false);
        // A failed save shows its own box (ProgramContext); the word is re-queued anyway.
        if (const auto update = m_drill->notRemembered(m_flagOption->isChecked()))
            ApplyWordRecordUpdate(m_context.unit.wordFilePath, *update);
    }
    m_slideIn->stop();
    m_shrinkState = {m_word->x(), m_word->y(), m_word->font().pointSize()};
    m_shrink->start();
}

void WordMemoryPanel::shrinkTick() {
    if (!m_word)
        return;
    if (const auto next = WordMemoryDrill::ShrinkStep(m_shrinkState)) {
        m_shrinkState = *next;
        m_word->move(next->left, next->top);
        setWordFont(next->fontPoints);
        return;
    }
    m_shrink->stop();
    updateRemaining();
    if (m_drill->finished()) {
        finish();
        return;
    }
    showWord();
    // The next word comes down from where the old one went.
    startSlideIn(m_shrinkState.top);
}

void WordMemoryPanel::finish() {
    m_slideIn->stop();
    m_shrink->stop();
    m_context.dialogs().information(this, WordMemoryDoneTitle(), WordMemoryDoneText());
    if (m_missed.isEmpty()) {
        Q_EMIT leave();
        return;
    }
    // The words not remembered at once, to be practised again or left.
    m_summary->showMissed(m_missed.missed());
    layOut();
}

void WordMemoryPanel::hideEvent(QHideEvent *event) {
    QFrame::hideEvent(event);
    // Left for another module: no word may come down (and be read aloud) behind it.
    if (!event->spontaneous()) {
        m_slideIn->stop();
        m_shrink->stop();
    }
}

void WordMemoryPanel::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    layOut();
}

void WordMemoryPanel::layOut() {
    if (!m_top)
        return;
    m_top->setGeometry(0, 0, width(), m_top->height());
    m_remaining->move(20, (m_top->height() - m_remaining->height()) / 2);
    m_readMeaning->move(width() - m_readMeaning->width() - 20,
                        (m_top->height() - m_readMeaning->height()) / 2);
    m_flagOption->adjustSize();
    m_flagLabel->adjustSize();
    const QSize option(m_flagOption->width() + 4 + m_flagLabel->width(),
                       qMax(m_flagOption->height(), m_flagLabel->height()));
    const DrillLayouts::WordMemoryBandRects band =
        DrillLayouts::WordMemoryBand(width(), option, QSize(150, 46));
    m_bottom->setFixedHeight(band.height);
    m_bottom->setGeometry(0, height() - band.height, width(), band.height);
    QPushButton *const buttons[] = {m_forgot, m_remember, m_back};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setFixedSize(band.buttons[i].size());
        buttons[i]->move(band.buttons[i].topLeft());
    }
    m_flagOption->move(band.option.left(),
                       band.option.top() + (band.option.height() - m_flagOption->height()) / 2);
    m_flagLabel->move(m_flagOption->geometry().right() + 4,
                      band.option.top() + (band.option.height() - m_flagLabel->height()) / 2);
    if (!m_summary->isHidden())
        m_summary->setGeometry(DrillLayouts::SummaryRect(size()));
    // The word keeps the panel's width; while no animation runs it stands at rest.
    if (!m_shrink->isActive() && m_drill && !m_drill->finished())
        setWordFont(fittingWordPoints());
    const int labelHeight = wordLabelHeight();
    if (m_slideIn->isActive() || m_shrink->isActive())
        m_word->resize(wordWidth(), labelHeight);
    else
        m_word->setGeometry(WordMargin, restTop(), wordWidth(), labelHeight);
}

int WordMemoryPanel::restTop() const {
    return DrillLayouts::WordMemoryRestTop(height(), m_word->height(), m_top->height(),
                                           m_bottom->height());
}
