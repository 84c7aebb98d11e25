/*
 * Lays out a paper's items as child widgets of one sheet widget and supplies the helpers the
 * per-type builders share. build hides a visible sheet, passes a vertical cursor through buildItem
 * for each item in turn, then shows the sheet again. buildItem counts the item and hands it to the
 * builder for its type, which returns the cursor below what it placed. Builders make their parts
 * through addTitle, addLabel, addStem, addPicture and the button helpers, and register each answer
 * control through addControl. The item counter is raised before a builder runs, because name and
 * addControl read it to tie widgets to their item.
 */
#include "testpaper/PaperSheet.h"

#include "common/Dialogs.h"
#include "common/InstalledFont.h"
#include "content/ContentLayout.h"
#include "testpaper/PaperControls.h"
#include "testpaper/PaperGeometry.h"
#include "testpaper/PaperSheetParts.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>

using namespace PaperGeometry;
using namespace PaperSheetParts;

namespace PaperSheetParts {

// Bottom and Right give a widget's outer edges in its parent's coordinates, the same space the
// builders' cursors use.
int Bottom(const QWidget *widget) {
    return widget->y() + widget->height();
}

int Right(const QWidget *widget) {
    return widget->x() + widget->width();
}

// The colour goes to three palette roles so that labels, buttons and tick boxes all take it; the
// widget's other roles are left as they were.
void SetColour(QWidget *widget, const QColor &colour) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, colour);
    colours.setColor(QPalette::ButtonText, colour);
    colours.setColor(QPalette::Text, colour);
    widget->setPalette(colours);
}

// Occurrences are found left to right without overlap, because each search resumes after the
// previous match: "__" in "____" is found at 0 and 2, not at 1. An empty marker gives an empty
// list, since the loop condition rejects it before any append.
QList<int> MarkerPositions(const QString &text, const QString &marker) {
    QList<int> positions;
    for (int at = int(text.indexOf(marker)); at >= 0 && !marker.isEmpty();
         at = int(text.indexOf(marker, at + marker.size())))
        positions.append(at);
    return positions;
}

// A caption broken into the lines it takes at `width`, for buttons that cannot wrap themselves.
QString WrapCaption(const QString &caption, const QFont &font, int width, int *lines) {
    QTextLayout layout(caption, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList parts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A width of zero or less is raised to 1 px, so the layout still breaks the caption into
        // lines instead of taking a negative width.
        line.setLineWidth(std::max(1, width));
        parts.append(caption.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    *lines = std::max<int>(1, int(parts.size()));
    // Ampersands are doubled after the join so that a button shows them as text and does not read
    // them as shortcut marks.
    return parts.join(u'\n').replace(u'&', QStringLiteral("&&"));
}

// The room a tick box's own square and the gap after it take before the caption.
int TickBoxRoom(const QWidget *widget) {
    const QStyle *style = widget->style();
    // Both metrics are asked of the widget's own style, so the room follows whatever style draws
    // the tick box; 4 px is added on top.
    return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget) + 4;
}

// The red heart of the analysis buttons, drawn once for every button of the run.
QIcon HeartIcon() {
    // The icon is built on the first call by a function-local static and reused afterwards;
    // because it paints on a QPixmap, a GUI application must already exist at that first call.
    static const QIcon heart = [] {
        QPixmap picture(20, 20);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setPen(Qt::red);
        QFont font = painter.font();
        font.setPixelSize(18);
        painter.setFont(font);
        painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("♥"));
        painter.end();
        return QIcon(picture);
    }();
    return heart;
}

} // namespace PaperSheetParts

QSize PlainLabelSize(const QLabel &label) {
    // What QLabel's own size hint gives for one-line plain text without frame, margin or
    // indent, measured once: the hint lays the text out three times, which made labels the
    // costliest part of building a long paper.
    const QFontMetrics metrics = label.fontMetrics();
    // An empty label still measures one average character wide and one line high, so it never
    // collapses to a zero size.
    if (label.text().isEmpty())
        return QSize(metrics.averageCharWidth(), metrics.lineSpacing());
    // The 2000 px box only bounds the measurement. Tabs are expanded so that their width counts,
    // and a text with line breaks measures as several lines.
    return metrics
        .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::TextExpandTabs, label.text())
        .size();
}

namespace {

// The sheet's fonts are shaped as everywhere else: kerning pairs and the fonts' own Latin
// widths, as in print.
QFont SheetFont(const QString &family, int pointSize, int weight = -1) {
    return InstalledFont(family, pointSize, weight);
}

} // namespace

QFont PaperTextFont(const PaperStyle &style) {
    // Body text is one point smaller than the style's text size; the sheet's constructor takes
    // m_textFont from here.
    return SheetFont(style.fontName, style.textSize - 1);
}

// The object is parented to the sheet widget, so it is destroyed with it. Every font is resolved
// once here from the style, and each size offset holds for every item built later. Only a
// reference to dialogs is kept, so the Dialogs object must outlive this one.
PaperSheet::PaperSheet(QWidget *sheet, const PaperStyle &style, Dialogs &dialogs, Media media,
                       int paperWidth)
    : QObject(sheet)
    , m_sheet(sheet)
    , m_style(style)
    , m_dialogs(dialogs)
    , m_media(std::move(media))
    , m_paperWidth(paperWidth)
    , m_textFont(PaperTextFont(style))
    , m_optionFont(SheetFont(style.fontName, style.optionSize))
    , m_dropDownFont(SheetFont(style.fontName, style.extraSize - 1))
    , m_headingFont(SheetFont(QStringLiteral("微软雅黑"), style.textSize + 2, QFont::Bold))
    , m_passageTitleFont(SheetFont(style.fontName, style.textSize + 1))
    , m_redoFont(InstalledFont(QStringLiteral("仿宋_GB2312"), 16, QFont::Bold)) {
}

int PaperSheet::indentFor(const QFont &titleFont) const {
    // For example, a title font 16 px high gives 20 + 2 × 16 = 52 px.
    return 20 + 2 * QFontInfo(titleFont).pixelSize();
}

QString PaperSheet::name(const char *prefix) const {
    // Names carry the current item number: name("pnl") while the third item is being built gives
    // "pnl3", so all the widgets of one item share the same suffix.
    return QString::fromLatin1(prefix) + QString::number(m_itemCount);
}

int PaperSheet::build(const QList<PaperItem> &items, int cursor) {
    // Controls placed on a hidden sheet are shown with it at once, which costs far less than
    // showing each on a visible sheet.
    const bool shown = m_sheet->isVisible();
    if (shown)
        m_sheet->hide();
    // Each builder starts from the cursor the previous one returned; an unknown type hands that
    // cursor on unchanged.
    for (const PaperItem &item : items)
        cursor = buildItem(item, cursor);
    if (shown)
        m_sheet->show();
    return cursor;
}

int PaperSheet::buildItem(const PaperItem &item, int cursor) {
    using namespace PaperType;
    // The count is raised before dispatch so the builder's names and controls carry this item's
    // number. Questions are counted separately, and the analysis buttons' accessible names read
    // that count.
    ++m_itemCount;
    if (PaperType::IsQuestion(item.type))
        ++m_questionCount;
    switch (item.type) {
    case BracketBlanks:
    case UnderlineBlanks:
    case OpenBracketBlanks:
    case OpenUnderlineBlanks:
        return buildBlanks(item, cursor);
    case TrueFalse:
        return buildTrueFalse(item, cursor);
    case SingleChoice:
        return buildSingleChoice(item, cursor);
    case ChoiceList:
        return buildChoiceList(item, cursor);
    case ChoiceRow:
        return buildChoiceRow(item, cursor);
    case Matching:
        return buildMatching(item, cursor);
    case WordStriking:
        return buildWordStriking(item, cursor);
    case WrittenAnswer:
        return buildWrittenAnswer(item, cursor);
    case ReadingPassage:
        return buildReadingPassage(item, cursor);
    case SectionHeading:
        return buildHeading(item, cursor);
    case UnderlinedPassage:
    case FilledPassage:
        return buildPassage(item, cursor);
    default:
        --m_itemCount; // an unknown type is skipped without a trace
        return cursor;
    }
}

QLabel *PaperSheet::addLabel(const QString &text, const QFont &font, const QColor &colour,
                             QWidget *parent) {
    // When no parent is given, the label is placed directly on the sheet.
    return setUpLabel(new QLabel(text, parent ? parent : m_sheet), font, colour);
}

// The plain-text format is set before sizing so that PlainLabelSize measures the text as it will
// be drawn. The label is shown at once so that it appears even on a parent that is already
// visible.
QLabel *PaperSheet::setUpLabel(QLabel *label, const QFont &font, const QColor &colour) {
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    SetColour(label, colour);
    label->resize(PlainLabelSize(*label));
    label->show();
    return label;
}

StemView *PaperSheet::addStem(const QString &text, int x, int y, int width,
                              const QList<QTextLayout::FormatRange> &formats,
                              const QList<BlankSpan> &blanks) {
    // The stem uses the body font in black. The caller fixes its width, and its height is left to
    // StemView.
    auto *stem = new StemView(text, m_textFont, Qt::black, width, m_sheet, formats, blanks);
    stem->move(x, y);
    stem->show();
    return stem;
}

int PaperSheet::addTitle(const PaperItem &item, int y, int gap, QLabel **made) {
    // The rule for the item's type decides three things: whether the title is centred, whether it
    // has a fixed width, and whether a title too wide for that width wraps or is clipped.
    const TitleRule rule = TitleRuleFor(item.type, m_paperWidth);
    const QString title = item.title();
    const QFont font = item.type == PaperType::ReadingPassage ? m_passageTitleFont : m_textFont;
    // An empty title still gets a one-space label, so that every item has a named title label to
    // return through made.
    QLabel *label = addLabel(title.isEmpty() ? QStringLiteral(" ") : title, font,
                             item.type == PaperType::ReadingPassage ? Maroon : Navy, nullptr);
    label->setObjectName(name("lbl_pnl"));
    if (made)
        *made = label;
    label->move(20, y);
    if (rule.centred)
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (rule.width > 0) {
        const bool wider = label->width() > rule.width;
        if (rule.wraps && wider) {
            label->setWordWrap(true);
            label->resize(rule.width, label->heightForWidth(rule.width));
        } else {
            // One line; what does not fit is cut off.
            label->resize(rule.width, QFontMetrics(font).height());
        }
    }
    // An empty title leaves the cursor where it was. For a type whose rule pulls up, the cursor
    // instead moves 40 px up before the gap is added: with the default gap of 20, y 300 becomes
    // 280.
    if (title.isEmpty()) {
        if (rule.pullsUp) {
            label->resize(label->width(), 0);
            return y - 40 + gap;
        }
        return y;
    }
    return Bottom(label) + gap;
}

void PaperSheet::addAnalysisButton(const PaperItem &item, int y) {
    // No button is made when the analysis text is empty or only whitespace.
    const QString analysis = item.value("jiexi");
    if (analysis.trimmed().isEmpty())
        return;
    auto *button = new QToolButton(m_sheet);
    button->setObjectName(QStringLiteral("btn_jiexi"));
    button->setAutoRaise(true);
    button->setIcon(HeartIcon());
    button->setGeometry(0, y, 22, 22);
    button->setToolTip(QStringLiteral("本题解析"));
    // The heart alone says nothing to a screen reader.
    button->setAccessibleName(QStringLiteral("第%1题解析").arg(m_questionCount));
    // The lambda copies the analysis text and reads m_submitted when the button is clicked, so
    // calling setSubmitted after the paper is built changes what existing buttons show.
    connect(button, &QToolButton::clicked, this, [this, analysis, button] {
        if (m_submitted)
            m_dialogs.information(button, QStringLiteral("题目解析！"), analysis);
        else
            m_dialogs.information(button, QStringLiteral("解析提示！"),
                                  QStringLiteral("交卷后才能查看本题的解析噢！"));
    });
    button->show();
}

QToolButton *PaperSheet::addListeningButton(const QString &path, const QString &caption,
                                            const QRect &geometry) {
    auto *button = new QToolButton(m_sheet);
    button->setObjectName(QStringLiteral("bPlay"));
    button->setAutoRaise(true);
    button->setIcon(button->style()->standardIcon(QStyle::SP_MediaVolume));
    button->setIconSize(QSize(32, 32));
    button->setFont(InstalledFont(QStringLiteral("微软雅黑"), 11));
    // Without a caption the button shows its icon alone.
    if (!caption.isEmpty()) {
        button->setText(caption);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    button->setGeometry(geometry);
    button->setProperty("soundFile", path);
    // A click plays nothing when no play function was supplied or the path is empty.
    connect(button, &QToolButton::clicked, this, [this, path] {
        if (m_media.play && !path.isEmpty())
            m_media.play(path);
    });
    button->show();
    return button;
}

QLabel *PaperSheet::addPicture(const PaperItem &item) {
    auto *picture = new QLabel(m_sheet);
    picture->setObjectName(QStringLiteral("img_pic"));
    // Without a content layout the path stays empty, and the label holds a null pixmap of zero
    // size.
    const QString path =
        m_media.layout ? PaperPicturePath(*m_media.layout, m_media.bookFolder, item.value("item12"))
                       : QString();
    QPixmap pixmap;
    if (!path.isEmpty())
        pixmap.load(path); // a missing picture stays empty, without a message
    picture->setPixmap(pixmap);
    picture->resize(pixmap.size());
    picture->setProperty("picturePath", path);
    picture->show();
    return picture;
}

QCheckBox *PaperSheet::addTick(ChoicePanel *panel, int option, const QString &caption, int width,
                               int lineHeight) {
    auto *tick = new QCheckBox(panel);
    // Object names run chk_A, chk_B and so on, from option 0.
    tick->setObjectName(QStringLiteral("chk_") + QChar(u'A' + option));
    tick->setFont(m_optionFont);
    SetColour(tick, Green);
    int lines = 1;
    tick->setText(
        WrapCaption(caption, m_optionFont, std::max(1, width - TickBoxRoom(tick)), &lines));
    tick->resize(width, lineHeight + (lines - 1) * QFontMetrics(m_optionFont).lineSpacing());
    panel->addOption(tick);
    return tick;
}

int PaperSheet::dropDownMinimumWidth() {
    // A value of -1 marks a width not yet measured. The probe has no parent and is destroyed at
    // the end of the block.
    if (m_dropDownMinimumWidth < 0) {
        // Every drop-down of the sheet has the same font and entries: one measures for all.
        TrueFalseBox probe(QString(), m_dropDownFont, nullptr);
        m_dropDownMinimumWidth = probe.minimumSizeHint().width();
    }
    return m_dropDownMinimumWidth;
}

void PaperSheet::addControl(AnswerControl *control) {
    // Which item the control answers: its place among the paper's items, from 1.
    control->widget()->setProperty("paperItem", m_itemCount);
    // The list keeps creation order, and submission walks the controls in that order.
    m_controls.append(control);
}

void PaperSheet::mismatch() {
    // This message is shown on the sheet when an item's blanks do not match its answers; the
    // caller then builds no further parts for that item.
    m_dialogs.information(m_sheet, BlankMismatchTitle(), BlankMismatchText());
}
