/*
 * Provides the widgets a paper is answered with, plus helpers around them. The judged controls
 * keep a verdict that is recomputed from a judge function or judge object on every change, so
 * reading it at hand-in needs no further work. Each control also gives its answer as text and can
 * replay such text through the same click paths a learner uses. StemView lays out stems and
 * passages as one or more QTextLayout pieces and paints only the pieces in the exposed area. The
 * free functions at the end group controls by their "paperItem" property to count open items and
 * find wrong ones.
 */
#include "testpaper/PaperControls.h"

#include "printing/PrintSheet.h"
#include "testpaper/PaperFile.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSet>
#include <QTextOption>
#include <QtMath>
#include <algorithm>

QString OneCharacterBreaks(QString text) {
    // "\r\n" is replaced before lone "\r", or each Windows break would become two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

FormattedPassage FormatPassage(const PaperItem &item, const QColor &filledColour) {
    FormattedPassage passage{OneCharacterBreaks(item.value("item1")), {}};
    const QStringList words = item.answers();
    // Each answer word replaces the next remaining blank marker, padded by two spaces on each
    // side, and the inserted text is underlined in filledColour. Earlier ranges stay valid because
    // the next marker found lies to their right. Once the markers run out, the remaining words are
    // dropped. Extra markers are left as they are.
    if (item.type == PaperType::FilledPassage) {
        const QString marker = PaperType::BlankMarker(PaperType::FilledPassage);
        for (const QString &word : words) {
            const int at = int(passage.text.indexOf(marker));
            if (at < 0)
                break;
            const QString filled = QStringLiteral("  ") + word + QStringLiteral("  ");
            passage.text.replace(at, marker.size(), filled);
            QTextLayout::FormatRange range;
            range.start = at;
            range.length = int(filled.size());
            range.format.setFontUnderline(true);
            range.format.setForeground(filledColour);
            passage.formats.append(range);
        }
        return passage;
    }
    // For other types the text is left unchanged, and each answer phrase is underlined at its
    // first occurrence. Empty or absent phrases are skipped.
    for (const QString &phrase : words) {
        const int at = phrase.isEmpty() ? -1 : int(passage.text.indexOf(phrase));
        if (at < 0)
            continue;
        QTextLayout::FormatRange range;
        range.start = at;
        range.length = int(phrase.size());
        range.format.setFontUnderline(true);
        passage.formats.append(range);
    }
    return passage;
}

StemView::StemView(const QString &text, const QFont &font, const QColor &colour, int width,
                   QWidget *parent, const QList<QTextLayout::FormatRange> &formats,
                   const QList<PaperGeometry::BlankSpan> &blanks)
    : QWidget(parent)
    , m_colour(colour)
    , m_width(width) {
    setFont(font);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QFontMetrics metrics(font);
    int height = 0;
    qreal widest = 0;
    auto measure = [&widest](const QTextLayout &layout) {
        for (int i = 0; i < layout.lineCount(); ++i)
            widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    };
    // Blanks or a negative width (no wrapping, as wide as the widest line) need one layout for the
    // whole text, laid out around the blanks. Otherwise the text is cut by TextPieces into pieces
    // of PrintPieceLength, and each piece gets its own layout stacked below the previous one.
    if (!blanks.isEmpty() || width < 0) {
        QTextLayout &layout = addPiece(text, font, formats);
        height = PaperGeometry::LayOutAroundBlanks(layout, width, blanks, metrics);
        m_pieces.back().height = height;
        measure(layout);
    } else {
        for (const TextPiece &cut : TextPieces(text, PrintPieceLength)) {
            QList<QTextLayout::FormatRange> pieceFormats;
            // Each format range is clipped to the piece and shifted to piece-relative positions.
            // For example, a range covering 90..110 over a piece covering 100..200 becomes start
            // 0, length 10.
            for (const QTextLayout::FormatRange &range : formats) {
                const qsizetype from = std::max<qsizetype>(range.start, cut.start);
                const qsizetype to = std::min<qsizetype>(range.start + range.length, cut.end);
                if (from < to)
                    pieceFormats.append({int(from - cut.start),
                                         int(to - cut.start) - int(from - cut.start),
                                         range.format});
            }
            QTextLayout &layout =
                addPiece(text.mid(cut.start, cut.end - cut.start), font, pieceFormats);
            const int pieceHeight = PaperGeometry::LayOutAroundBlanks(layout, width, {}, metrics);
            m_pieces.back().top = height;
            m_pieces.back().height = pieceHeight;
            height += pieceHeight;
        }
        // m_pieces is never left empty, even for an empty text.
        if (m_pieces.empty())
            addPiece(QString(), font, {});
    }
    // An empty text takes no room.
    resize(width >= 0 ? width : qCeil(widest), text.isEmpty() ? 0 : height);
}

QTextLayout &StemView::addPiece(const QString &text, const QFont &font,
                                const QList<QTextLayout::FormatRange> &formats) {
    QString laidOut = text;
    // A line break keeps its position in the text, so marker positions stay valid.
    laidOut.replace(u'\n', QChar::LineSeparator);
    laidOut.replace(u'\r', QChar::LineSeparator);
    auto layout = std::make_unique<QTextLayout>(laidOut, font);
    QTextOption option;
    // A negative width means no wrapping. Otherwise a long word with no break point is still
    // broken anywhere.
    option.setWrapMode(m_width < 0 ? QTextOption::NoWrap
                                   : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setFormats(formats);
    layout->setCacheEnabled(true);
    m_pieces.push_back({std::move(layout), 0, 0});
    return *m_pieces.back().layout;
}

int StemView::lineCount() const {
    int lines = 0;
    for (const Piece &piece : m_pieces)
        lines += piece.layout->lineCount();
    return lines;
}

void StemView::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    painter.setPen(m_colour);
    const QRect shown = event->rect();
    for (const Piece &piece : m_pieces) {
        // Pieces wholly above or below the exposed rectangle are not drawn, which keeps repaints
        // of a long passage cheap.
        if (piece.top > shown.bottom() || piece.top + piece.height < shown.top())
            continue;
        piece.layout->draw(&painter, QPointF(0, piece.top), {}, QRectF(shown));
    }
}

JudgedUnit AnswerControl::unit() {
    JudgedUnit unit;
    unit.kind = kind();
    unit.verdict = verdict();
    unit.points = points();
    // The snapshot takes the widget's geometry in its parent's coordinates along with the verdict
    // and points.
    unit.rect = widget()->geometry();
    return unit;
}

BlankBox::BlankBox(const QString &expected, bool judged, const QFont &font,
                   const QColor &background, QWidget *parent)
    : QLineEdit(parent)
    , m_expected(expected)
    , m_judged(judged)
    , m_verdict(judged ? Verdict::Wrong : Verdict::Unjudged) {
    setFont(font);
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    // Input methods are turned off for the box.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, background);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
    if (m_judged) {
        // The verdict follows every edit, including text set from code, through JudgeBlank against
        // the expected answer.
        connect(this, &QLineEdit::textChanged, this,
                [this](const QString &typed) { m_verdict = JudgeBlank(typed, m_expected); });
    }
}

void BlankBox::paintEvent(QPaintEvent *event) {
    {
        // Opaque in the sheet's colour, so the marker under the box is hidden.
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
    }
    QLineEdit::paintEvent(event);
    // The soft sunken edge on the bottom side reads as an underline.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 2, width() - 1, height() - 2);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

TrueFalseBox::TrueFalseBox(const QString &expected, const QFont &font, QWidget *parent)
    : QComboBox(parent)
    , m_expected(expected) {
    setFont(font);
    addItem(QStringLiteral("×"));
    addItem(QStringLiteral("√"));
    // The box starts with nothing chosen, so neither mark is preselected.
    setCurrentIndex(-1);
    QPalette colours = palette();
    colours.setColor(QPalette::Text, Qt::darkGreen);
    colours.setColor(QPalette::ButtonText, Qt::darkGreen);
    setPalette(colours);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        // The focus stays here, so Tab goes on to the next answer; the paper window turns the
        // wheel over a drop-down into scrolling.
        m_verdict = JudgeExact(currentText(), m_expected);
    });
    // The flag is cleared only after the constructor's font and palette changes, so changeEvent
    // bypasses QComboBox only for those.
    m_constructing = false;
}

void TrueFalseBox::changeEvent(QEvent *event) {
    // QComboBox builds its whole pop-up list to pass a new font or palette on to it, which made
    // drop-downs the costliest controls of a long paper. While the box is made there is no list
    // yet: the list, made when it first opens, takes the box's font and colours then.
    if (m_constructing &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

ChoicePanel::ChoicePanel(bool ticks, const QString &expected, QWidget *parent)
    : QWidget(parent)
    , m_ticks(ticks)
    , m_expected(expected) {
}

void ChoicePanel::addOption(QAbstractButton *option) {
    // The index is taken before the option is appended, so the first option is 0 and stands for
    // letter A.
    const int letter = int(m_options.size());
    m_options.append(option);
    if (m_ticks) {
        // A ticks panel is judged from every option's checked state. Otherwise the clicked
        // option's letter alone is compared with the key.
        connect(option, &QAbstractButton::clicked, this, &ChoicePanel::judge);
    } else {
        connect(option, &QAbstractButton::clicked, this, [this, letter] {
            m_verdict = JudgeExact(QString(QChar(u'A' + letter)), m_expected);
        });
    }
}

bool ChoicePanel::answered() const {
    return std::any_of(m_options.cbegin(), m_options.cend(),
                       [](const QAbstractButton *option) { return option->isChecked(); });
}

QString ChoicePanel::answerText() const {
    QString letters;
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options.at(i)->isChecked())
            letters += QChar(u'A' + i);
    return letters;
}

void ChoicePanel::restoreAnswer(const QString &answer) {
    // Through the option's own click, which judges the panel as a learner's click does.
    for (QChar letter : answer) {
        // Letters with no matching option give a null pointer from value() and are skipped.
        // Options already checked are not clicked again, which would otherwise uncheck a tick.
        QAbstractButton *option = m_options.value(letter.unicode() - u'A');
        if (option && !option->isChecked())
            option->click();
    }
}

void ChoicePanel::judge() {
    QList<bool> ticked;
    for (QAbstractButton *option : std::as_const(m_options))
        ticked.append(option->isChecked());
    m_verdict = JudgeTicks(ticked, m_expected);
}

PickableLabel::PickableLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void PickableLabel::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    Q_EMIT picked();
}

void PickableLabel::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Auto-repeat is ignored, so holding the key picks the entry only once.
        if (!event->isAutoRepeat())
            Q_EMIT picked();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void PickableLabel::paintEvent(QPaintEvent *event) {
    if (hasFocus()) {
        // Drawn under the text, so the mark never hides a letter.
        QPainter painter(this);
        QColor fill = palette().color(QPalette::Highlight);
        // The focus mark is a translucent highlight with a dotted outline.
        fill.setAlpha(60);
        painter.fillRect(rect(), fill);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QLabel::paintEvent(event);
}

MatchingArea::MatchingArea(int entryCount, const QString &expected, QWidget *parent)
    : QWidget(parent)
    , m_judge(entryCount, expected) {
}

void MatchingArea::addEntry(PickableLabel *entry) {
    m_entries.append(entry);
    // Numbers are 1-based, counted after the append, and they match the judge's entry numbers.
    const int number = int(m_entries.size());
    connect(entry, &PickableLabel::picked, this, [this, number] { click(number); });
}

bool MatchingArea::answered() const {
    // The area counts as answered only when every entry is connected. With no entries it counts as
    // answered.
    for (int number = 1; number <= m_entries.size(); ++number)
        if (m_judge.state(number) != MatchingJudge::EntryState::Connected)
            return false;
    return true;
}

QString MatchingArea::answerText() const {
    // The log holds each connection as its two entry numbers, lower first.
    const QString &log = m_judge.pairLog();
    QStringList pairs;
    // This gives the same "a-b" pairs, joined by "，", that MistakeItemKey makes for a matching
    // key.
    for (qsizetype i = 0; i + 1 < log.size(); i += 2)
        pairs.append(log.mid(i, 1) + u'-' + log.mid(i + 1, 1));
    return pairs.join(QStringLiteral("，"));
}

void MatchingArea::restoreAnswer(const QString &answer) {
    // Each stored pair is replayed as two clicks, so the judge, the lines and the colours are
    // rebuilt as if the learner had clicked them. Pieces that do not split into exactly two ends
    // are skipped.
    for (const QString &pair : answer.split(QStringLiteral("，"), Qt::SkipEmptyParts)) {
        const QStringList ends = pair.split(u'-');
        if (ends.size() != 2)
            continue;
        click(ends[0].toInt());
        click(ends[1].toInt());
    }
}

void MatchingArea::click(int number) {
    const std::optional<MatchingJudge::Connection> connection = m_judge.click(number);
    if (connection) {
        // The line runs from the right edge of the left entry to the left edge of the right entry,
        // at their vertical centres.
        const QRect left = m_entries.value(connection->left - 1)->geometry();
        const QRect right = m_entries.value(connection->right - 1)->geometry();
        m_lines.append(QLine(QPoint(left.right() + 1, left.center().y()),
                             QPoint(right.left(), right.center().y())));
        update();
    }
    colourEntries();
}

void MatchingArea::colourEntries() {
    for (int i = 0; i < m_entries.size(); ++i) {
        // Every entry that is not Free is red, whether it is picked or already connected.
        const bool red = m_judge.state(i + 1) != MatchingJudge::EntryState::Free;
        QPalette colours = m_entries.at(i)->palette();
        colours.setColor(QPalette::WindowText, red ? Qt::red : Qt::black);
        m_entries.at(i)->setPalette(colours);
    }
}

void MatchingArea::clear(const QColor &background) {
    m_background = background;
    m_judge.clear();
    m_lines.clear();
    colourEntries();
    update();
}

void MatchingArea::paintEvent(QPaintEvent *) {
    // The surface keeps the colour it was last cleared to, and the lines drawn since.
    QPainter painter(this);
    // The whole area is filled on each paint before the lines are drawn, so lines removed by
    // clear() disappear.
    painter.fillRect(rect(), m_background);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawLines(m_lines);
}

StrikeWord::StrikeWord(const QString &text, std::shared_ptr<WordPairJudge> pair, int word,
                       QWidget *parent)
    : PickableLabel(text, parent)
    , m_pair(std::move(pair))
    , m_word(word) {
    connect(this, &PickableLabel::picked, this, &StrikeWord::strike);
}

void StrikeWord::strike() {
    // The judge is shared by both words of the pair. Both words redraw, because striking one can
    // change which of the two is struck.
    m_pair->strike(m_word);
    showStruck();
    if (m_partner)
        m_partner->showStruck();
}

QString StrikeWord::answerText() const {
    // Either word of the pair reports the struck word's text, and it is empty while nothing is
    // struck.
    if (m_pair->struck() == m_word)
        return text();
    return m_pair->struck() >= 0 && m_partner ? m_partner->text() : QString();
}

void StrikeWord::restoreAnswer(const QString &answer) {
    // The answer is replayed only on the word whose text it equals, and only if that word is not
    // already struck. The strike is not toggled off.
    if (!answer.isEmpty() && answer == text() && m_pair->struck() != m_word)
        strike();
}

void StrikeWord::showStruck() {
    QFont struck = font();
    struck.setStrikeOut(m_pair->struck() == m_word);
    setFont(struck);
}

WrittenBox::WrittenBox(QWidget *parent)
    : QTextEdit(parent) {
    setAcceptRichText(false);
    setTabChangesFocus(true);
}

void WrittenBox::keyPressEvent(QKeyEvent *event) {
    // Ctrl+Tab inserts a tab character, because a plain Tab moves the focus.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        insertPlainText(QStringLiteral("\t"));
        return;
    }
    QTextEdit::keyPressEvent(event);
}

// Each item counts once, however many of its controls are unanswered.
int UnansweredItems(const QList<AnswerControl *> &controls) {
    QSet<int> open;
    for (AnswerControl *control : controls)
        if (!control->answered())
            open.insert(control->widget()->property("paperItem").toInt());
    return int(open.size());
}

QList<QWidget *> FirstWrongOfEachItem(const QList<AnswerControl *> &controls) {
    QList<QWidget *> wrong;
    int lastItem = -1;
    for (AnswerControl *control : controls) {
        const int item = control->widget()->property("paperItem").toInt();
        // Only consecutive wrong controls of the same item are merged. An item whose wrong
        // controls are separated by another item's wrong control is listed again.
        if (control->verdict() == Verdict::Wrong && item != lastItem) {
            wrong.append(control->widget());
            lastItem = item;
        }
    }
    return wrong;
}
