#include "testpaper/PaperSheet.h"

#include "common/Dialogs.h"
#include "common/InstalledFont.h"
#include "content/ContentLayout.h"
#include "testpaper/PaperControls.h"
#include "testpaper/PaperGeometry.h"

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

namespace {

const QColor Navy(0, 0, 128);
const QColor Maroon(128, 0, 0);
const QColor Green(0, 128, 0);

int Bottom(const QWidget *widget) {
    return widget->y() + widget->height();
}

int Right(const QWidget *widget) {
    return widget->x() + widget->width();
}

void SetColour(QWidget *widget, const QColor &colour) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, colour);
    colours.setColor(QPalette::ButtonText, colour);
    colours.setColor(QPalette::Text, colour);
    widget->setPalette(colours);
}

QList<int> MarkerPositions(const QString &text, const QString &marker) {
    QList<int> positions;
    for (int at = int(text.indexOf(marker)); at >= 0 && !marker.isEmpty();
         at = int(text.indexOf(marker, at + marker.size())))
        positions.append(at);
    return positions;
}

// What a radio option needs beside its caption: the indicator, and a gap before the next option.
constexpr int OptionCaptionRoom = 28;

// A caption broken into the lines it takes at `width`, for buttons that cannot wrap themselves.
QString WrapCaption(const QString &caption, const QFont &font, int width, int *lines) {
    QTextLayout layout(caption, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList parts;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        parts.append(caption.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    *lines = std::max<int>(1, int(parts.size()));
    return parts.join(u'\n').replace(u'&', QStringLiteral("&&"));
}

// The room a tick box's own square and the gap after it take before the caption.
int TickBoxRoom(const QWidget *widget) {
    const QStyle *style = widget->style();
    return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget) + 4;
}

// The red heart of the analysis buttons, drawn once for every button of the run.
QIcon HeartIcon() {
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

} // namespace

QSize PlainLabelSize(const QLabel &label) {
    // What QLabel's own size hint gives for one-line plain text without frame, margin or
    // indent, measured once: the hint lays the text out three times, which made labels the
    // costliest part of building a long paper.
    const QFontMetrics metrics = label.fontMetrics();
    if (label.text().isEmpty())
        return QSize(metrics.averageCharWidth(), metrics.lineSpacing());
    return metrics
        .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::TextExpandTabs, label.text())
        .size();
}

namespace {

// A paper's text is Latin and Chinese, which read right without OpenType shaping; skipping it
// takes a long paper's building down by about a quarter of its instructions. The price: no
// kerning pairs, and Latin letters set at their hinted widths, a little wider apart.
QFont SheetFont(const QString &family, int pointSize, int weight = -1) {
    QFont font = InstalledFont(family, pointSize, weight);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace

QFont PaperTextFont(const PaperStyle &style) {
    return SheetFont(style.fontName, style.textSize - 1);
}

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
    return 20 + 2 * QFontInfo(titleFont).pixelSize();
}

QString PaperSheet::name(const char *prefix) const {
    return QString::fromLatin1(prefix) + QString::number(m_itemCount);
}

int PaperSheet::build(const QList<PaperItem> &items, int cursor) {
    // Controls placed on a hidden sheet are shown with it at once, which costs far less than
    // showing each on a visible sheet.
    const bool shown = m_sheet->isVisible();
    if (shown)
        m_sheet->hide();
    for (const PaperItem &item : items)
        cursor = buildItem(item, cursor);
    if (shown)
        m_sheet->show();
    return cursor;
}

int PaperSheet::buildItem(const PaperItem &item, int cursor) {
    using namespace PaperType;
    ++m_itemCount;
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
    auto *label = new QLabel(text, parent ? parent : m_sheet);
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
    auto *stem = new StemView(text, m_textFont, Qt::black, width, m_sheet, formats, blanks);
    stem->move(x, y);
    stem->show();
    return stem;
}

int PaperSheet::addTitle(const PaperItem &item, int y, int gap, QLabel **made) {
    const TitleRule rule = TitleRuleFor(item.type, m_paperWidth);
    const QString title = item.title();
    const QFont font = item.type == PaperType::ReadingPassage ? m_passageTitleFont : m_textFont;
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
    const QString analysis = item.value("jiexi");
    if (analysis.trimmed().isEmpty())
        return;
    auto *button = new QToolButton(m_sheet);
    button->setObjectName(QStringLiteral("btn_jiexi"));
    button->setAutoRaise(true);
    button->setIcon(HeartIcon());
    button->setGeometry(0, y, 22, 22);
    button->setToolTip(QStringLiteral("本题解析"));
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
    if (!caption.isEmpty()) {
        button->setText(caption);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    button->setGeometry(geometry);
    button->setProperty("soundFile", path);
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
    m_controls.append(control);
}

void PaperSheet::mismatch() {
    m_dialogs.information(m_sheet, BlankMismatchTitle(), BlankMismatchText());
}

int PaperSheet::buildBlanks(const PaperItem &item, int y0) {
    using namespace PaperType;
    const int type = item.type;
    const bool judged = type == BracketBlanks || type == UnderlineBlanks;
    const QString marker = BlankMarker(type);
    const MarkerKind kind =
        marker == BlankMarker(BracketBlanks) ? MarkerKind::Bracket : MarkerKind::Underline;
    addAnalysisButton(item, y0);
    if (!item.blanksMatchAnswers()) {
        mismatch();
        return y0;
    }
    const int indent = indentFor(m_textFont);
    QLabel *title = nullptr;
    int y = addTitle(item, y0, 20, &title);
    const bool hasTitle = !item.title().isEmpty();
    const int titleBottom = title ? Bottom(title) : y0;
    const QString listening = item.value("topicsnd");
    const QString soundPath =
        m_media.layout && !listening.trimmed().isEmpty()
            ? PaperListeningPath(*m_media.layout, item.value("snd_type") == u"词语"
                                                      ? listening.trimmed()
                                                      : listening)
            : QString();
    const QString text = OneCharacterBreaks(item.value("item1"));

    QLabel *picture = nullptr;
    QRect stemRect(indent, y, m_paperWidth - indent - 20, 0);
    PicturePlacement placement;
    if (item.hasPicture()) {
        if (!listening.trimmed().isEmpty()) {
            QToolButton *button =
                addListeningButton(soundPath, QStringLiteral("　点击播放本题听力部分"),
                                   QRect(80, titleBottom + 10, 240, 46));
            y = Bottom(button) + 10;
        } else if (hasTitle) {
            y += title->height() + 20;
        }
        picture = addPicture(item);
        placement =
            PlacePicture(type, item.value("item11"), picture->size(), y, m_paperWidth, indent);
        picture->move(placement.picture.topLeft());
        stemRect = placement.text;
    } else if (!listening.trimmed().isEmpty()) {
        const QString soundType = item.value("snd_type");
        if (soundType == u"内容") {
            QToolButton *button =
                addListeningButton(soundPath, {}, QRect(5, titleBottom + 2, 45, 46));
            button->setAutoRaise(true);
            y = titleBottom + 10;
        } else if (soundType == u"词语") {
            const bool longTitle = title && title->text().size() > 2;
            QToolButton *button = addListeningButton(
                soundPath, {}, QRect(15, longTitle ? titleBottom : y - 10, 43, 43));
            button->setAutoRaise(false);
            if (longTitle)
                y = titleBottom + 10;
        } else {
            const int extra = judged ? 55 : 100;
            QToolButton *button = addListeningButton(
                soundPath, soundType,
                QRect(indent, titleBottom + 10, int(soundType.size()) * 16 + extra, 46));
            y = Bottom(button) + 10;
        }
        stemRect.moveTop(y);
    }
    // Open blanks keep the line breaks of their text; like the other blank items they wrap
    // only a line that is longer than the paper, which would otherwise scroll sideways.
    const QFontMetrics metrics(m_textFont);
    const QStringList answers = item.answers();
    const QList<int> markers = MarkerPositions(text, marker);
    QList<BlankSpan> blanks;
    for (int i = 0; i < markers.size(); ++i)
        blanks.append({markers.at(i), kind, BlankBoxWidth(kind, answers.value(i), metrics)});
    StemView *stem = addStem(text, stemRect.x(), stemRect.y(), stemRect.width(), {}, blanks);
    if (picture && placement.placement == u"bottom")
        picture->move(placement.picture.x(), Bottom(stem) + placement.gapBelowText);

    for (int i = 0; i < markers.size(); ++i) {
        const QRect box =
            BlankBoxRect(stem->textLayout(), markers.at(i), kind, answers.value(i), metrics);
        auto *blank =
            new BlankBox(answers.value(i), judged, m_textFont, m_style.background, m_sheet);
        blank->setObjectName(name("txt_blank") + u'_' + QString::number(i + 1));
        if (judged)
            blank->setPoints(item.points());
        blank->setGeometry(box.translated(stem->pos()));
        blank->show();
        addControl(blank);
    }
    int bottom = Bottom(stem);
    if (picture)
        bottom = std::max(bottom, Bottom(picture));
    return bottom + 40;
}

int PaperSheet::buildTrueFalse(const PaperItem &item, int y0) {
    addAnalysisButton(item, y0);
    if (!item.blanksMatchAnswers()) {
        mismatch();
        return y0;
    }
    const int indent = indentFor(m_textFont);
    const int y = addTitle(item, y0);
    const QString text = OneCharacterBreaks(item.value("item1"));
    const QFontMetrics metrics(m_textFont);
    const QStringList answers = item.answers();
    const QList<int> markers = MarkerPositions(text, PaperType::BlankMarker(PaperType::TrueFalse));
    // The drop-down needs room for its arrow beside the mark.
    QList<BlankSpan> blanks;
    for (int i = 0; i < markers.size(); ++i)
        blanks.append({markers.at(i), MarkerKind::TrueFalse,
                       std::max(BlankBoxWidth(MarkerKind::TrueFalse, answers.value(i), metrics),
                                dropDownMinimumWidth())});
    StemView *stem = addStem(text, indent, y, m_paperWidth - indent - 20, {}, blanks);
    for (int i = 0; i < markers.size(); ++i) {
        QRect box = BlankBoxRect(stem->textLayout(), markers.at(i), MarkerKind::TrueFalse,
                                 answers.value(i), metrics);
        box.setWidth(blanks.at(i).width);
        auto *choice = new TrueFalseBox(answers.value(i), m_dropDownFont, m_sheet);
        choice->setObjectName(name("cmb_pd") + u'_' + QString::number(i + 1));
        choice->setGeometry(box.translated(stem->pos()));
        choice->setPoints(item.points());
        choice->show();
        addControl(choice);
    }
    return Bottom(stem) + 40;
}

int PaperSheet::buildSingleChoice(const PaperItem &item, int y0) {
    addAnalysisButton(item, y0);
    const int indent = indentFor(m_textFont);
    int y = addTitle(item, y0);
    const QString listening = item.value("topicsnd");
    if (!listening.trimmed().isEmpty() && m_media.layout) {
        QToolButton *button =
            addListeningButton(PaperListeningPath(*m_media.layout, listening),
                               QStringLiteral("　点击播放本题听力部分"), QRect(80, y, 240, 46));
        y = Bottom(button) + 10;
    }
    const QString stemText = item.value("item1");
    QRect stemRect(indent, y, m_paperWidth - 2 * indent, 0);
    QLabel *picture = nullptr;
    PicturePlacement placement;
    if (item.hasPicture()) {
        picture = addPicture(item);
        placement =
            PlacePicture(item.type, item.value("item11"), picture->size(), y, m_paperWidth, indent);
        picture->move(placement.picture.topLeft());
        stemRect.moveTopLeft(placement.text.topLeft());
        if (placement.text.width() >= 0)
            stemRect.setWidth(placement.text.width());
    }
    StemView *stem = addStem(stemText, stemRect.x(), stemRect.y(), stemRect.width());
    if (stemText.isEmpty())
        stem->resize(stem->width(), 0);

    QPoint panelAt(stem->x(), stem->y());
    if (stemText.size() > 4)
        panelAt.setY(Bottom(stem) + 10);
    else if (!stemText.isEmpty())
        panelAt = QPoint(stem->x() + 50, stem->y() - 2); // options follow a bare number
    int panelWidth = m_paperWidth - 2 * panelAt.x();
    if (placement.placement == u"left")
        panelWidth = m_paperWidth - placement.picture.x() - panelAt.x();
    panelWidth = std::max(panelWidth, stemText.size() > 4 ? stem->width() : 0);
    panelWidth = std::min(panelWidth, m_paperWidth - panelAt.x() - 10);

    auto *panel = new ChoicePanel(false, item.value("item6"), m_sheet);
    panel->setObjectName(name("pnl"));
    panel->setPoints(item.points());
    const QStringList options = ChoiceOptions(item);
    const QFontMetrics optionMetrics(m_optionFont);
    int widestText = 0;
    for (int i = 0; i < options.size(); ++i) {
        if (ChoiceOptionKind(options.at(i)) == OptionKind::Text)
            widestText =
                std::max(widestText,
                         optionMetrics.horizontalAdvance(QStringLiteral("(A):") + options.at(i)) +
                             OptionCaptionRoom);
    }
    // Captions may take the room up to the paper's edge where the panel's own share is too
    // small for them.
    const int room = std::max(panelWidth, m_paperWidth - panelAt.x() - 10);
    const int columns = FittingChoiceColumns(ChoiceColumns(item.value("item7")),
                                             int(options.size()), room, widestText);
    QStringList textOptions;
    for (const QString &option : options)
        textOptions.append(ChoiceOptionKind(option) == OptionKind::Text ? option : QString());
    QFont measureFont = InstalledFont(m_style.fontName);
    measureFont.setPixelSize(32);
    const int measured = QFontMetrics(measureFont)
                             .horizontalAdvance(LongestOption(textOptions) + QStringLiteral("   "));
    // A cell also holds its caption and a gap before the next, where the room allows.
    const int optionWidth = std::max(OptionWidth(panelWidth, columns, measured),
                                     std::min(widestText, room / std::max(1, columns) - 1));

    QList<QSize> cells;
    QList<QList<QWidget *>> cellWidgets;
    for (int i = 0; i < options.size(); ++i) {
        const QString option = options.at(i);
        const QString letter = QStringLiteral("(") + QChar(u'A' + i) + QStringLiteral("):");
        auto *radio = new QRadioButton(panel);
        radio->setObjectName(QStringLiteral("rb_") + QChar(u'A' + i));
        radio->setFont(m_optionFont);
        SetColour(radio, Green);
        QList<QWidget *> parts{radio};
        QSize cell;
        switch (ChoiceOptionKind(option)) {
        case OptionKind::Text: {
            int lines = 1;
            radio->setText(WrapCaption(letter + option, m_optionFont, optionWidth - 20, &lines));
            radio->resize(optionWidth, lines * optionMetrics.lineSpacing() + 6);
            cell = radio->size();
            break;
        }
        case OptionKind::Picture: {
            radio->setText(letter);
            radio->resize(100, 80);
            QPixmap pixmap;
            const QString path = m_media.layout
                                     ? PaperPicturePath(*m_media.layout, m_media.bookFolder, option)
                                     : QString();
            if (!path.isEmpty())
                pixmap.load(path);
            auto *image = new QLabel(panel);
            image->setPixmap(pixmap);
            image->resize(pixmap.size());
            parts.append(image);
            cell = QSize(100 + pixmap.width() + 3, std::max(80, pixmap.height()));
            break;
        }
        case OptionKind::Sound: {
            radio->setText(letter);
            radio->resize(80, 40);
            auto *play = new QToolButton(panel);
            play->setObjectName(QStringLiteral("bplay2"));
            play->setText(QStringLiteral("播放本选项听力"));
            play->setFont(InstalledFont(QStringLiteral("微软雅黑"), 10));
            play->setIcon(play->style()->standardIcon(QStyle::SP_MediaPlay));
            play->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            play->resize(180, 40);
            const QString path =
                m_media.layout ? PaperSoundOptionPath(*m_media.layout, option) : QString();
            play->setProperty("soundFile", path);
            connect(play, &QToolButton::clicked, this, [this, path] {
                if (m_media.play && !path.isEmpty())
                    m_media.play(path);
            });
            parts.append(play);
            cell = QSize(80 + 180 + 3, 40);
            break;
        }
        }
        panel->addOption(radio);
        cells.append(cell);
        cellWidgets.append(parts);
    }
    const QList<QPoint> corners = ChoiceGrid(cells, columns);
    int right = 0;
    for (int i = 0; i < corners.size(); ++i) {
        const QList<QWidget *> &parts = cellWidgets.at(i);
        parts.at(0)->move(corners.at(i));
        if (parts.size() > 1)
            parts.at(1)->move(Right(parts.at(0)), corners.at(i).y());
        right = std::max(right, corners.at(i).x() + cells.at(i).width());
    }
    panel->setGeometry(panelAt.x(), panelAt.y(), std::max(panelWidth, right),
                       ChoicePanelHeight(corners, cells));
    panel->show();
    addControl(panel);
    int bottom = Bottom(panel);
    if (picture)
        bottom = std::max(bottom, Bottom(picture));
    return bottom + 40;
}

int PaperSheet::buildChoiceList(const PaperItem &item, int y0) {
    addAnalysisButton(item, y0);
    const int indent = indentFor(m_textFont);
    const int top = addTitle(item, y0);
    QRect stemRect(indent, top, m_paperWidth - indent - 20, 0);
    QLabel *picture = nullptr;
    PicturePlacement placement;
    if (item.hasPicture()) {
        picture = addPicture(item);
        placement = PlacePicture(item.type, item.value("item11"), picture->size(), top,
                                 m_paperWidth, indent);
        picture->move(placement.picture.topLeft());
        stemRect = QRect(
            placement.text.topLeft(),
            QSize(std::min(placement.text.width(), m_paperWidth - placement.text.x() - 20), 0));
    }
    StemView *stem = addStem(item.value("item1"), stemRect.x(), stemRect.y(), stemRect.width());
    int panelTop = Bottom(stem) + 10;
    if (picture && placement.placement == u"bottom") {
        picture->move(placement.picture.x(), Bottom(stem) + placement.gapBelowText);
        panelTop = Bottom(picture) + 10;
    }
    int panelWidth = m_paperWidth - 50;
    if (placement.placement == u"left")
        panelWidth = m_paperWidth - picture->width();
    else if (placement.placement == u"right")
        panelWidth = picture->x() - stem->x();
    panelWidth = std::min(std::max(panelWidth, stem->width()), m_paperWidth - stem->x() - 20);

    auto *panel = new ChoicePanel(true, item.value("item8").trimmed(), m_sheet);
    panel->setObjectName(name("pnl"));
    panel->setPoints(item.points());
    const QStringList options = ChoiceOptions(item);
    const int x = 2 * QFontInfo(m_optionFont).pixelSize();
    const int height = m_optionFont.pointSize() + 18;
    int y = 0;
    for (int i = 0; i < options.size(); ++i) {
        // Long options wrap within the panel instead of running past the paper's edge.
        QCheckBox *tick = addTick(
            panel, i, QStringLiteral("(") + QChar(u'A' + i) + QStringLiteral("):") + options.at(i),
            panelWidth - x, height);
        tick->move(x, y);
        y += tick->height() + 10;
    }
    panel->setGeometry(stem->x(), panelTop, panelWidth, std::max(0, y - 10) + 2);
    panel->show();
    addControl(panel);
    int bottom = Bottom(panel);
    if (picture)
        bottom = std::max(bottom, Bottom(picture));
    return bottom + 40;
}

int PaperSheet::buildChoiceRow(const PaperItem &item, int y0) {
    addAnalysisButton(item, y0);
    const int indent = indentFor(m_textFont);
    const int top = addTitle(item, y0);
    StemView *stem = addStem(item.value("item1"), indent, top, m_paperWidth - indent - 20);
    auto *panel = new ChoicePanel(true, item.value("item8").trimmed(), m_sheet);
    panel->setObjectName(name("pnl"));
    panel->setPoints(item.points());
    const int pixel = QFontInfo(m_optionFont).pixelSize();
    const int height = m_optionFont.pointSize() + 18;
    const int panelWidth = m_paperWidth - 50;
    const int left = 2 * pixel;
    int x = left;
    int rowTop = 0;
    int bottom = height;
    const QStringList options = ChoiceOptions(item);
    for (int i = 0; i < options.size(); ++i) {
        const QString caption =
            QStringLiteral("(") + QChar(u'A' + i) + QStringLiteral("):") + options.at(i);
        // Every character counted as a square full-width one, and room for the box itself.
        int width = std::max(int(caption.size()) * pixel, TickBoxRoom(panel) + 2 * pixel);
        // An option that would run past the paper begins the next row, and one wider than a
        // whole row wraps its caption within it.
        if (x > left && x + width > panelWidth) {
            x = left;
            rowTop = bottom + 10;
        }
        width = std::min(width, panelWidth - left);
        QCheckBox *tick = addTick(panel, i, caption, width, height);
        tick->move(x, rowTop);
        x += width;
        bottom = std::max(bottom, Bottom(tick));
    }
    panel->setGeometry(20, Bottom(stem) + 20, panelWidth, bottom + 2);
    panel->show();
    addControl(panel);
    return Bottom(panel) + 40;
}

int PaperSheet::buildMatching(const PaperItem &item, int y0) {
    const int indent = indentFor(m_textFont);
    const int top = addTitle(item, y0, item.hasPicture() ? 20 : 10);
    const int rows = MatchingRows(item.value("item9"));
    auto *panel = new MatchingArea(rows * 2, item.value("item9").trimmed(), m_sheet);
    panel->setObjectName(name("pnl"));
    bool valid = false;
    const int points = item.value("item13").trimmed().toInt(&valid);
    panel->setPoints(valid ? points : 0);
    QList<QSize> sizes;
    QList<QLabel *> entries;
    for (int number = 1; number <= rows * 2; ++number) {
        const QString prefix = number % 2 == 1 ? QStringLiteral("　　(%1) ").arg(number)
                                               : QStringLiteral("(%1) ").arg(number);
        QLabel *entry = addLabel(
            prefix + item.value(QStringLiteral("item%1").arg(number).toLatin1().constData()),
            m_textFont, Qt::black, panel);
        entry->setObjectName(QStringLiteral("lbl_pd%1").arg(number));
        entries.append(entry);
        sizes.append(entry->size());
        panel->addEntry(entry);
    }
    MatchingPanelLayout layout = MatchingPanel(sizes);
    QRect area(0, top, m_paperWidth - 20, layout.height);
    QLabel *picture = nullptr;
    PicturePlacement placement;
    if (item.hasPicture()) {
        picture = addPicture(item);
        placement = PlacePicture(item.type, item.value("item11"), picture->size(), top,
                                 m_paperWidth, indent);
        picture->move(placement.picture.topLeft());
        area.moveTopLeft(placement.text.topLeft());
        if (placement.text.width() >= 0)
            area.setWidth(placement.text.width());
        area.setWidth(std::min(area.width(), m_paperWidth - area.x() - 10));
    }
    // The entries keep their columns; a panel that does not fit beside its picture goes below
    // it, its clear button goes under the entries where it does not fit beside them, long
    // entries wrap where they still do not fit, and a panel still wider than the paper from its
    // indent moves left, so that nothing runs past the paper's edge.
    if (picture && area.x() + layout.width > m_paperWidth &&
        (placement.placement == u"left" || placement.placement == u"right")) {
        placement = PlacePicture(item.type, QStringLiteral("top"), picture->size(), top,
                                 m_paperWidth, indent);
        picture->move(placement.picture.topLeft());
        area.moveTopLeft(placement.text.topLeft());
    }
    if (area.x() + layout.width > m_paperWidth)
        layout = MatchingPanel(sizes, m_paperWidth - area.x());
    if (layout.width > m_paperWidth) {
        // Entries too long for two columns side by side wrap, each within its half of the
        // paper (less the 120 px between the columns).
        const int column = std::max(80, (m_paperWidth - 140) / 2);
        for (int i = 0; i < entries.size(); ++i) {
            QLabel *entry = entries.at(i);
            if (entry->width() <= column)
                continue;
            entry->setWordWrap(true);
            entry->resize(column, entry->heightForWidth(column));
            sizes[i] = entry->size();
        }
        layout = MatchingPanel(sizes, m_paperWidth);
    }
    if (area.x() + layout.width > m_paperWidth)
        area.moveLeft(std::max(0, m_paperWidth - layout.width));
    for (int i = 0; i < entries.size(); ++i)
        entries.at(i)->setGeometry(layout.entries.at(i));
    area.setWidth(std::max(area.width(), layout.width));
    area.setHeight(layout.height);
    panel->setGeometry(area);
    auto *clear = new QPushButton(QStringLiteral("重新连线"), panel);
    clear->setObjectName(name("btn_clear"));
    clear->setFont(m_redoFont);
    SetColour(clear, Green);
    clear->setGeometry(layout.clearButton);
    connect(clear, &QPushButton::clicked, panel,
            [panel, this] { panel->clear(m_sheet->palette().color(QPalette::Window)); });
    panel->clear(m_style.background);
    panel->show();
    if (picture && placement.placement == u"bottom")
        picture->move(placement.picture.x(), Bottom(panel) + placement.gapBelowText);
    addControl(panel);
    int bottom = Bottom(panel);
    if (picture)
        bottom = std::max(bottom, Bottom(picture));
    return bottom + 20;
}

int PaperSheet::buildWordStriking(const PaperItem &item, int y0) {
    const int indent = indentFor(m_textFont);
    const int top = addTitle(item, y0);
    QPoint at(indent, top);
    QLabel *picture = nullptr;
    PicturePlacement placement;
    if (item.hasPicture()) {
        picture = addPicture(item);
        placement = PlacePicture(item.type, item.value("item11"), picture->size(), top,
                                 m_paperWidth, indent);
        picture->move(placement.picture.topLeft());
        at = placement.text.topLeft();
    }
    const QString digits = item.value("item8").trimmed();
    bool valid = false;
    const int points = item.value("item13").trimmed().toInt(&valid);
    const bool secondPair = ShowsSecondPair(item.value("item8"));
    int x = at.x();
    int rowTop = at.y();
    int bottom = at.y();
    // The pieces are stored trimmed, so one space's width keeps the words apart.
    const int gap = QFontMetrics(m_textFont).horizontalAdvance(u' ');
    const int right = m_paperWidth - 20;
    auto place = [&](QLabel *label) {
        if (label->text().trimmed().isEmpty() && !label->inherits("StrikeWord"))
            label->resize(0, label->height()); // an empty piece takes no room
        // The sentence keeps its natural width; a piece that would run past the paper's edge
        // begins the next line, as a word would, and a text longer than a whole line wraps.
        if (x > at.x() && x + label->width() > right) {
            x = at.x();
            rowTop = bottom;
        }
        if (x + label->width() > right && !label->inherits("StrikeWord")) {
            label->setWordWrap(true);
            const int width = std::max(1, right - x);
            label->resize(width, label->heightForWidth(width));
        }
        label->move(x, rowTop);
        x = Right(label) + (label->width() > 0 ? gap : 0);
        bottom = std::max(bottom, Bottom(label));
    };
    auto plain = [&](const char *attribute) {
        place(addLabel(item.value(attribute), m_textFont, Qt::black, nullptr));
    };
    auto pair = [&](int firstNumber, QChar firstDigit, QChar secondDigit) {
        auto judge = std::make_shared<WordPairJudge>(digits.contains(firstDigit),
                                                     digits.contains(secondDigit));
        StrikeWord *words[2];
        for (int word = 0; word < 2; ++word) {
            const int number = firstNumber + word;
            auto *label = new StrikeWord(
                item.value(QStringLiteral("item%1").arg(number).toLatin1().constData()), judge,
                word, m_sheet);
            label->setObjectName(QStringLiteral("lbl_nr%1_%2").arg(number).arg(m_itemCount));
            label->setFont(m_textFont);
            SetColour(label, Maroon);
            label->adjustSize();
            label->setPoints(valid ? points : 0);
            label->show();
            place(label);
            addControl(label);
            words[word] = label;
        }
        words[0]->setPartner(words[1]);
        words[1]->setPartner(words[0]);
    };
    plain("item1");
    pair(2, u'1', u'2');
    plain("item4");
    if (secondPair) {
        pair(5, u'3', u'4');
        plain("item7");
    }
    if (picture && placement.placement == u"bottom")
        picture->move(placement.picture.x(), bottom + placement.gapBelowText);
    if (picture)
        bottom = std::max(bottom, Bottom(picture));
    return bottom + 40;
}

int PaperSheet::buildWrittenAnswer(const PaperItem &item, int y0) {
    addAnalysisButton(item, y0);
    const int indent = indentFor(m_textFont);
    int top = addTitle(item, y0);
    const QString stemText = item.value("item1");
    // An empty stem sits 10 px below the title, or below the cursor when there is no title, so
    // that the answer box never covers the title.
    if (stemText.isEmpty())
        top = item.title().isEmpty() ? y0 + 10 : top - 10;
    QRect stemRect(indent, top, m_paperWidth - 60 - indent, 0);
    QLabel *picture = nullptr;
    PicturePlacement placement;
    if (item.hasPicture()) {
        picture = addPicture(item);
        placement = PlacePicture(item.type, item.value("item11"), picture->size(), top,
                                 m_paperWidth, indent);
        picture->move(placement.picture.topLeft());
        stemRect.moveTopLeft(placement.text.topLeft());
        if (placement.text.width() >= 0)
            stemRect.setWidth(std::min(placement.text.width(), m_paperWidth - stemRect.x() - 20));
    }
    StemView *stem = addStem(stemText, stemRect.x(), stemRect.y(), stemRect.width());
    int boxTop = Bottom(stem) + 20;
    if (picture && placement.placement == u"bottom") {
        picture->move(placement.picture.x(), Bottom(stem) + placement.gapBelowText);
        boxTop = Bottom(picture) + 20;
    }
    int width = m_paperWidth - 2 * stem->x() - 20;
    if (placement.placement == u"left")
        width = m_paperWidth - picture->width() - 30;
    else if (placement.placement == u"right")
        width = picture->x() - stem->x();
    width = std::min(width, m_paperWidth - stem->x() - 20);
    auto *box = new WrittenBox(m_sheet);
    box->setObjectName(name("txt_zuowen"));
    box->setFont(m_optionFont);
    SetColour(box, Green);
    box->setGeometry(stem->x(), boxTop, width,
                     WrittenAnswerIsTall(item.value("item2")) ? 400 : 100);
    box->show();
    addControl(box);
    if (picture && Bottom(picture) > Bottom(box))
        return Bottom(picture) + 20;
    return Bottom(box) + 40;
}

int PaperSheet::buildReadingPassage(const PaperItem &item, int y0) {
    const int indent = indentFor(m_passageTitleFont);
    const int top = addTitle(item, y0);
    const QString passage = item.value("item1");
    if (passage.size() <= 2 && !item.hasPicture())
        return top; // the title bottom + 20
    QRect textRect(indent, top, m_paperWidth - 2 * indent, 0);
    QLabel *picture = nullptr;
    PicturePlacement placement;
    if (item.hasPicture()) {
        picture = addPicture(item);
        placement = PlacePicture(item.type, item.value("item11"), picture->size(), top,
                                 m_paperWidth, indent);
        picture->move(placement.picture.topLeft());
        textRect.moveTopLeft(placement.text.topLeft());
        if (placement.text.width() >= 0)
            textRect.setWidth(std::min(placement.text.width(), m_paperWidth - textRect.x() - 20));
    }
    StemView *text = addStem(passage, textRect.x(), textRect.y(), textRect.width());
    const bool oneLine = text->textLayout().lineCount() <= 1;
    if (picture && placement.placement == u"bottom")
        picture->move(placement.picture.x(), Bottom(text) + placement.gapBelowText);
    if (picture) {
        if (Bottom(picture) >= Bottom(text))
            return Bottom(picture) + 20;
        return Bottom(text);
    }
    return oneLine ? Bottom(text) + 20 : Bottom(text);
}

int PaperSheet::buildHeading(const PaperItem &item, int y0) {
    const QString title = item.title();
    QLabel *heading = addLabel(title, m_headingFont, Green, nullptr);
    heading->setObjectName(name("lbl_pnl"));
    int top = y0;
    if (title.isEmpty()) {
        heading->resize(heading->width(), 0);
        top = y0 - 40;
    }
    heading->move(20, top);
    int bottom = Bottom(heading);
    const QString below = item.value("item1");
    if (below.size() > 1) {
        const int indent = indentFor(m_headingFont);
        QLabel *text = addLabel(below, m_textFont, Qt::black, nullptr);
        // One line high; the rest is cut off.
        text->setGeometry(indent, bottom + 20, m_paperWidth - indent - 20,
                          QFontMetrics(m_textFont).height());
        bottom = Bottom(text);
    }
    return bottom + 40;
}

int PaperSheet::buildPassage(const PaperItem &item, int y0) {
    if (item.type == PaperType::FilledPassage && !item.blanksMatchAnswers()) {
        mismatch();
        return y0;
    }
    const FormattedPassage passage = FormatPassage(item, Navy);
    const int indent = indentFor(m_textFont);
    const int top = addTitle(item, y0);
    StemView *text = addStem(passage.text, indent, top, m_paperWidth - 2 * indent, passage.formats);
    text->resize(text->width(), text->height() + m_textFont.pointSize());
    return Bottom(text);
}
