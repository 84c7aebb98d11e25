#include "testpaper/PaperControls.h"

#include "testpaper/PaperFile.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>
#include <QtMath>

QString OneCharacterBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

FormattedPassage FormatPassage(const PaperItem &item, const QColor &filledColour) {
    FormattedPassage passage{OneCharacterBreaks(item.value("item1")), {}};
    const QStringList words = item.answers();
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
    QString laidOut = text;
    // A line break keeps its position in the text, so marker positions stay valid.
    laidOut.replace(u'\n', QChar::LineSeparator);
    laidOut.replace(u'\r', QChar::LineSeparator);
    m_layout.setText(laidOut);
    m_layout.setFont(font);
    setFont(font);
    QTextOption option;
    option.setWrapMode(width < 0 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout.setTextOption(option);
    m_layout.setFormats(formats);
    m_layout.setCacheEnabled(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    relayout(blanks);
}

void StemView::relayout(const QList<PaperGeometry::BlankSpan> &blanks) {
    const int height =
        PaperGeometry::LayOutAroundBlanks(m_layout, m_width, blanks, QFontMetrics(m_layout.font()));
    qreal widest = 0;
    for (int i = 0; i < m_layout.lineCount(); ++i)
        widest = std::max(widest, m_layout.lineAt(i).naturalTextWidth());
    // An empty text takes no room.
    resize(m_width >= 0 ? m_width : qCeil(widest), m_layout.text().isEmpty() ? 0 : height);
}

void StemView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(m_colour);
    m_layout.draw(&painter, QPointF(0, 0));
}

JudgedUnit AnswerControl::unit() {
    JudgedUnit unit;
    unit.kind = kind();
    unit.verdict = verdict();
    unit.points = points();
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
    setAttribute(Qt::WA_InputMethodEnabled, false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, background);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
    if (m_judged) {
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
    setCurrentIndex(-1);
    QPalette colours = palette();
    colours.setColor(QPalette::Text, Qt::darkGreen);
    colours.setColor(QPalette::ButtonText, Qt::darkGreen);
    setPalette(colours);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        m_verdict = JudgeExact(currentText(), m_expected);
        // The keyboard focus goes back to the paper, so the wheel scrolls the sheet again.
        if (parentWidget())
            parentWidget()->setFocus();
    });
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
    const int letter = int(m_options.size());
    m_options.append(option);
    if (m_ticks) {
        connect(option, &QAbstractButton::clicked, this, &ChoicePanel::judge);
    } else {
        connect(option, &QAbstractButton::clicked, this, [this, letter] {
            m_verdict = JudgeExact(QString(QChar(u'A' + letter)), m_expected);
        });
    }
}

void ChoicePanel::judge() {
    QList<bool> ticked;
    for (QAbstractButton *option : std::as_const(m_options))
        ticked.append(option->isChecked());
    m_verdict = JudgeTicks(ticked, m_expected);
}

MatchingArea::MatchingArea(int entryCount, const QString &expected, QWidget *parent)
    : QWidget(parent)
    , m_judge(entryCount, expected) {
}

void MatchingArea::addEntry(QLabel *entry) {
    m_entries.append(entry);
    entry->setCursor(Qt::PointingHandCursor);
    entry->installEventFilter(this);
}

bool MatchingArea::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const int index = int(m_entries.indexOf(qobject_cast<QLabel *>(watched)));
        if (index >= 0) {
            click(index + 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MatchingArea::click(int number) {
    const std::optional<MatchingJudge::Connection> connection = m_judge.click(number);
    if (connection) {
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
    painter.fillRect(rect(), m_background);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawLines(m_lines);
}

StrikeWord::StrikeWord(const QString &text, std::shared_ptr<WordPairJudge> pair, int word,
                       QWidget *parent)
    : QLabel(text, parent)
    , m_pair(std::move(pair))
    , m_word(word) {
    setCursor(Qt::PointingHandCursor);
}

void StrikeWord::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return QLabel::mousePressEvent(event);
    m_pair->strike(m_word);
    showStruck();
    if (m_partner)
        m_partner->showStruck();
}

void StrikeWord::showStruck() {
    QFont struck = font();
    struck.setStrikeOut(m_pair->struck() == m_word);
    setFont(struck);
}

WrittenBox::WrittenBox(QWidget *parent)
    : QTextEdit(parent) {
    setAcceptRichText(false);
}
