#include "testpaper/PaperPrintCopy.h"

#include "common/Dialogs.h"
#include "content/ContentLayout.h"
#include "testpaper/PaperControls.h"
#include "testpaper/PaperGeometry.h"
#include "testpaper/PaperPrinting.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

using namespace PaperGeometry;

namespace {

constexpr int ItemGap = 10;   // between printed items
constexpr int TitleGap = 6;   // between a title and its content
constexpr int RightEdge = 10; // kept free at the sheet's right
constexpr int FooterHeight = 24;

int Bottom(const QWidget *widget) {
    return widget->y() + widget->height();
}

void Blacken(QWidget *widget) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::Text, Qt::black);
    widget->setPalette(colours);
}

// An empty answer mark drawn in front of an option: a circle for a single choice, a square for
// the tick-box items.
class OptionMark : public QWidget {
public:
    OptionMark(bool square, int size, QWidget *parent)
        : QWidget(parent)
        , m_square(square) {
        resize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1.2));
        const QRectF mark = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        if (m_square)
            painter.drawRect(mark);
        else
            painter.drawEllipse(mark);
    }

private:
    bool m_square;
};

// The writing area of a written answer: ruled lines one writing line apart, as underlined runs
// of ideographic spaces print.
class RuledArea : public QWidget {
public:
    RuledArea(int lineSpacing, QWidget *parent)
        : QWidget(parent)
        , m_spacing(std::max(8, lineSpacing)) {}

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 1));
        for (int y = m_spacing; y <= height(); y += m_spacing)
            painter.drawLine(0, y, width(), y);
    }

private:
    int m_spacing;
};

} // namespace

PaperPrintCopy::PaperPrintCopy(int printSize, Dialogs &dialogs, Media media)
    : m_size(printSize)
    , m_dialogs(dialogs)
    , m_media(std::move(media))
    , m_font(QStringLiteral("微软雅黑"), printSize)
    , m_sheet(std::make_unique<QWidget>()) {
    m_sheet->setObjectName(QStringLiteral("printSheet"));
    m_sheet->setAttribute(Qt::WA_DontShowOnScreen);
    m_sheet->setAutoFillBackground(true);
    QPalette white = m_sheet->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_sheet->setPalette(white);
    m_sheet->resize(PrintSheetWidth, PrintFirstItemTop);
}

PaperPrintCopy::~PaperPrintCopy() = default;

int PaperPrintCopy::indent() const {
    return 2 * QFontInfo(m_font).pixelSize();
}

void PaperPrintCopy::build(const QString &title, const QList<PaperItem> &items) {
    QFont titleFont(m_font);
    titleFont.setPointSize(m_size + 2);
    auto *heading = new QLabel(title, m_sheet.get());
    heading->setObjectName(QStringLiteral("lblbiaoti_print"));
    heading->setFont(titleFont);
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    heading->setWordWrap(true);
    Blacken(heading);
    heading->setGeometry(0, 4, PrintSheetWidth, heading->heightForWidth(PrintSheetWidth));
    int y = std::max(PrintFirstItemTop, Bottom(heading) + ItemGap);
    for (const PaperItem &item : items)
        y = buildItem(item, y);
    m_sheet->resize(PrintSheetWidth, y);
}

int PaperPrintCopy::buildItem(const PaperItem &item, int y) {
    using namespace PaperType;
    int bottom = y;
    switch (item.type) {
    case BracketBlanks:
    case UnderlineBlanks:
    case OpenBracketBlanks:
    case OpenUnderlineBlanks:
        bottom = buildBlanks(item, y);
        break;
    case SingleChoice:
        bottom = buildSingleChoice(item, y);
        break;
    case ChoiceList:
    case ChoiceRow:
        bottom = buildTicks(item, y);
        break;
    case Matching:
        bottom = buildMatching(item, y);
        break;
    case WordStriking:
        bottom = buildWordStriking(item, y);
        break;
    case TrueFalse:
        bottom = buildTrueFalse(item, y);
        break;
    case WrittenAnswer:
        bottom = buildWrittenAnswer(item, y);
        break;
    case ReadingPassage:
        bottom = buildPassage(item, y);
        break;
    case SectionHeading:
        bottom = buildHeading(item, y);
        break;
    case UnderlinedPassage:
    case FilledPassage:
        bottom = buildPassage(item, y);
        break;
    default:
        return y; // an unknown type is skipped
    }
    if (bottom <= y)
        return y; // nothing was built
    // A page may end before an item, but not between a heading and the item under it.
    if (!m_afterHeading)
        m_itemTops.append(y);
    m_afterHeading = item.type == SectionHeading;
    return bottom + ItemGap;
}

QWidget *PaperPrintCopy::addText(const QString &text, int x, int y, int width) {
    auto *view = new StemView(text, m_font, Qt::black, std::max(40, width), m_sheet.get());
    view->move(x, y);
    return view;
}

void PaperPrintCopy::noteLines(const QWidget *text) {
    const auto *view = static_cast<const StemView *>(text);
    const QTextLayout &layout = view->textLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        m_lineBreaks.append(view->y() + qCeil(line.y() + line.height()));
    }
}

QWidget *PaperPrintCopy::addPicture(const QString &fileName, int widest) {
    auto *picture = new QLabel(m_sheet.get());
    const QString path = m_media.layout
                             ? PaperPicturePath(*m_media.layout, m_media.bookFolder, fileName)
                             : QString();
    QPixmap pixmap;
    if (!path.isEmpty())
        pixmap.load(path); // a missing picture stays empty
    // Nothing may run past the sheet, which is the page's width.
    if (pixmap.width() > widest)
        pixmap = pixmap.scaledToWidth(std::max(1, widest), Qt::SmoothTransformation);
    picture->setPixmap(pixmap);
    picture->resize(pixmap.size());
    return picture;
}

int PaperPrintCopy::addTitle(const PaperItem &item, int y) {
    const QString title = item.title();
    if (title.isEmpty())
        return y;
    auto *label = new QLabel(title, m_sheet.get());
    label->setFont(m_font);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    Blacken(label);
    const bool centred = TitleRuleFor(item.type, PrintSheetWidth).centred;
    label->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    label->setGeometry(0, y, PrintSheetWidth, label->heightForWidth(PrintSheetWidth));
    m_lineBreaks.append(Bottom(label));
    return Bottom(label) + TitleGap;
}

int PaperPrintCopy::placeBlock(const PaperItem &item, int top,
                               const std::function<int(const QRect &)> &addContent) {
    const int x = indent();
    QRect text(x, top, PrintSheetWidth - x - RightEdge, 0);
    QWidget *picture = nullptr;
    PicturePlacement placement;
    if (item.hasPicture()) {
        picture = addPicture(item.value("item12"), PrintSheetWidth - x - RightEdge);
        placement =
            PlacePicture(item.type, item.value("item11"), picture->size(), top, PrintSheetWidth, x);
        picture->move(placement.picture.topLeft());
        text.moveTopLeft(placement.text.topLeft());
        int room = PrintSheetWidth - text.x() - RightEdge;
        if (placement.placement == u"right")
            room = std::min(room, picture->x() - text.x() - 10); // the text stops at the picture
        text.setWidth(placement.text.width() >= 0 ? std::min(placement.text.width(), room) : room);
    }
    int bottom = addContent(text);
    if (picture && placement.placement == u"bottom")
        picture->move(placement.picture.x(), bottom + placement.gapBelowText);
    if (picture) {
        bottom = std::max(bottom, Bottom(picture));
        m_lineBreaks.append(Bottom(picture));
    }
    return bottom;
}

int PaperPrintCopy::addTextBlock(const QString &text, const QRect &place,
                                 const QList<QTextLayout::FormatRange> &formats) {
    if (text.isEmpty())
        return place.y();
    auto *view = static_cast<StemView *>(addText(text, place.x(), place.y(), place.width()));
    if (!formats.isEmpty())
        view->setFormats(formats);
    noteLines(view);
    return Bottom(view);
}

int PaperPrintCopy::buildBlanks(const PaperItem &item, int y) {
    if (!item.blanksMatchAnswers())
        return y; // the screen copy has told the learner already
    const int top = addTitle(item, y);
    QString text = OneCharacterBreaks(item.value("item1"));
    text.replace(QStringLiteral("﹏_"), QStringLiteral("___"));
    return placeBlock(item, top, [&](const QRect &place) { return addTextBlock(text, place); });
}

int PaperPrintCopy::buildTrueFalse(const PaperItem &item, int y) {
    if (!item.blanksMatchAnswers())
        return y;
    // One box: the title, a line break and the text with its markers.
    QString text = item.title();
    if (!text.isEmpty())
        text += u'\n';
    text += OneCharacterBreaks(item.value("item1"));
    return addTextBlock(text, QRect(0, y, PrintSheetWidth - RightEdge, 0));
}

int PaperPrintCopy::addOption(bool square, const QString &caption, QPoint at, int width) {
    const int markSize = QFontInfo(m_font).pixelSize() + 2;
    auto *mark = new OptionMark(square, markSize, m_sheet.get());
    mark->move(at + QPoint(0, 3));
    QWidget *text = addText(caption, at.x() + markSize + 4, at.y(), width - markSize - 4);
    noteLines(text);
    return std::max(Bottom(mark), Bottom(text));
}

int PaperPrintCopy::buildSingleChoice(const PaperItem &item, int y) {
    const int top = addTitle(item, y);
    const QStringList options = ChoiceOptions(item);
    const int columns = ChoiceColumns(item.value("item7"));
    return placeBlock(item, top, [&](const QRect &place) {
        int optionsTop = addTextBlock(item.value("item1"), place);
        if (optionsTop > place.y())
            optionsTop += 6;
        // The columns share the text block's width; three and more put every option in one row,
        // each with an equal share. A row is as tall as its tallest cell.
        const int perRow = columns >= 3 ? std::max<int>(1, int(options.size())) : columns;
        const int cellWidth = std::max(60, place.width() / perRow);
        int rowTop = optionsTop;
        int bottom = optionsTop;
        for (int i = 0; i < options.size(); ++i) {
            const int column = i % perRow;
            if (column == 0 && i > 0) {
                rowTop = bottom + 6;
                m_lineBreaks.append(bottom);
            }
            const QPoint at(place.x() + column * cellWidth, rowTop);
            const QString letter = QStringLiteral("(") + QChar(u'A' + i) + QStringLiteral("):");
            const QString option = options.at(i);
            int cellBottom = at.y();
            if (ChoiceOptionKind(option) == OptionKind::Picture) {
                auto *mark = new OptionMark(false, 20, m_sheet.get());
                mark->move(at);
                QWidget *label = addText(letter, at.x() + 22, at.y(),
                                         QFontMetrics(m_font).horizontalAdvance(letter) + 6);
                QWidget *picture =
                    addPicture(option, std::max(20, cellWidth - 22 - label->width() - 10));
                picture->move(label->x() + label->width(), at.y());
                cellBottom = std::max({Bottom(mark), Bottom(label), Bottom(picture)});
            } else {
                // Sound options print their file name as text.
                cellBottom = addOption(false, letter + option, at, cellWidth - 10);
            }
            bottom = std::max(bottom, cellBottom);
        }
        m_lineBreaks.append(bottom);
        return bottom;
    });
}

int PaperPrintCopy::buildTicks(const PaperItem &item, int y) {
    const int top = addTitle(item, y);
    const QStringList options = ChoiceOptions(item);
    const bool oneRow = item.type == PaperType::ChoiceRow;
    return placeBlock(item, top, [&](const QRect &place) {
        int bottom = addTextBlock(item.value("item1"), place);
        if (bottom > place.y())
            bottom += 6;
        const QFontMetrics metrics(m_font);
        const int markSize = QFontInfo(m_font).pixelSize() + 2;
        QPoint at(place.x(), bottom);
        for (int i = 0; i < options.size(); ++i) {
            const QString caption =
                QStringLiteral("(") + QChar(u'A' + i) + QStringLiteral("):") + options.at(i);
            int width = place.width();
            if (oneRow) {
                // In one row, each as wide as its caption; a row that is full goes on below.
                width =
                    std::min(place.width(), markSize + 4 + metrics.horizontalAdvance(caption) + 24);
                if (at.x() > place.x() && at.x() + width > place.x() + place.width()) {
                    m_lineBreaks.append(bottom);
                    at = QPoint(place.x(), bottom + 4);
                }
            } else if (i > 0) {
                at = QPoint(place.x(), bottom + 4);
            }
            bottom = std::max(bottom, addOption(true, caption, at, width));
            at.rx() += width;
        }
        m_lineBreaks.append(bottom);
        return bottom;
    });
}

int PaperPrintCopy::buildMatching(const PaperItem &item, int y) {
    const int top = addTitle(item, y);
    const int rows = MatchingRows(item.value("item9"));
    return placeBlock(item, top, [&](const QRect &place) {
        QList<QLabel *> entries;
        QList<QSize> sizes;
        for (int number = 1; number <= rows * 2; ++number) {
            const QString prefix = number % 2 == 1 ? QStringLiteral("　　(%1) ").arg(number)
                                                   : QStringLiteral("(%1) ").arg(number);
            auto *entry = new QLabel(
                prefix + item.value(QStringLiteral("item%1").arg(number).toLatin1().constData()),
                m_sheet.get());
            entry->setFont(m_font);
            entry->setTextFormat(Qt::PlainText);
            Blacken(entry);
            entry->adjustSize();
            entries.append(entry);
            sizes.append(entry->size());
        }
        // The two columns as on screen, with the rows as far apart as the print font needs.
        const QList<QRect> rects = MatchingEntries(sizes);
        const int rowHeight = std::max(28, QFontMetrics(m_font).height() + 6);
        int bottom = place.y();
        for (int i = 0; i < entries.size(); ++i) {
            const QRect rect = rects.at(i);
            const int row = i / 2;
            entries.at(i)->move(place.x() + rect.x(), place.y() + row * rowHeight);
            bottom = std::max(bottom, Bottom(entries.at(i)));
            if (i % 2 == 1)
                m_lineBreaks.append(bottom);
        }
        return bottom;
    });
}

int PaperPrintCopy::buildWordStriking(const PaperItem &item, int y) {
    const int top = addTitle(item, y);
    // The sentence as one row of words, the pair words unstruck.
    QStringList pieces{item.value("item1"), item.value("item2"), item.value("item3"),
                       item.value("item4")};
    if (ShowsSecondPair(item.value("item8")))
        pieces << item.value("item5") << item.value("item6") << item.value("item7");
    pieces.removeIf([](const QString &piece) { return piece.trimmed().isEmpty(); });
    const QString sentence = pieces.join(u' ');
    return placeBlock(item, top, [&](const QRect &place) { return addTextBlock(sentence, place); });
}

int PaperPrintCopy::buildWrittenAnswer(const PaperItem &item, int y) {
    const int top = addTitle(item, y);
    return placeBlock(item, top, [&](const QRect &place) {
        int bottom = addTextBlock(item.value("item1"), place);
        // The writing area prints as ruled lines one 18-point line apart.
        QFont writing(m_font);
        writing.setPointSize(18);
        auto *area = new RuledArea(QFontMetrics(writing).lineSpacing() + 8, m_sheet.get());
        area->setObjectName(QStringLiteral("REZuowen"));
        area->setGeometry(place.x(), bottom + 10, place.width(),
                          WrittenAnswerIsTall(item.value("item2")) ? 400 : 200);
        for (int line = area->y() + 100; line < Bottom(area); line += 100)
            m_lineBreaks.append(line);
        m_lineBreaks.append(Bottom(area));
        return Bottom(area);
    });
}

int PaperPrintCopy::buildHeading(const PaperItem &item, int y) {
    int bottom = y;
    const QString title = item.title();
    if (!title.isEmpty()) {
        QFont bold(m_font);
        bold.setBold(true);
        auto *heading = new QLabel(title, m_sheet.get());
        heading->setFont(bold);
        heading->setTextFormat(Qt::PlainText);
        heading->setWordWrap(true);
        heading->setFrameShape(QFrame::Box);
        heading->setMargin(4);
        Blacken(heading);
        heading->setGeometry(0, y, PrintSheetWidth - RightEdge,
                             heading->heightForWidth(PrintSheetWidth - RightEdge));
        bottom = Bottom(heading);
        m_lineBreaks.append(bottom);
    }
    const QString below = item.value("item1");
    if (below.size() > 1)
        bottom = addTextBlock(
            OneCharacterBreaks(below),
            QRect(indent(), bottom + TitleGap, PrintSheetWidth - indent() - RightEdge, 0));
    return bottom;
}

int PaperPrintCopy::buildPassage(const PaperItem &item, int y) {
    if (item.type == PaperType::FilledPassage && !item.blanksMatchAnswers()) {
        // This notice is given again for every print copy.
        m_dialogs.information(m_sheet.get(), BlankMismatchTitle(), BlankMismatchText());
        return y;
    }
    const int top = addTitle(item, y);
    if (item.type == PaperType::ReadingPassage) {
        return placeBlock(item, top, [&](const QRect &place) {
            return addTextBlock(OneCharacterBreaks(item.value("item1")), place);
        });
    }
    const FormattedPassage passage = FormatPassage(item, Qt::black);
    return addTextBlock(passage.text,
                        QRect(indent(), top, PrintSheetWidth - indent() - RightEdge, 0),
                        passage.formats);
}

int PaperPrintCopy::print(QPagedPaintDevice &device) const {
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const qreal scale = qreal(page.width()) / PrintSheetWidth;
    const int footer = FooterHeight;
    const int pageHeight = int(page.height() / scale) - footer;
    const QList<PrintSlice> slices =
        PaginatePrintCopy(m_sheet->height(), pageHeight, m_itemTops, m_lineBreaks);
    // In sheet pixels: a size in points would be taken at the printer's resolution and then
    // scaled once more.
    QFont footerFont(QStringLiteral("微软雅黑"));
    footerFont.setPixelSize(11);
    for (int i = 0; i < slices.size(); ++i) {
        if (i > 0)
            device.newPage();
        const PrintSlice slice = slices.at(i);
        painter.save();
        painter.scale(scale, scale);
        // The footer first: drawing the sheet leaves the painter clipped to the sheet's piece.
        painter.setFont(footerFont);
        painter.setPen(Qt::darkGray);
        painter.drawText(QRect(0, pageHeight, PrintSheetWidth, footer),
                         Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("%1　　第 %2 页，共 %3 页")
                             .arg(PrintReportTitle())
                             .arg(i + 1)
                             .arg(slices.size()));
        m_sheet->render(&painter, QPoint(0, 0),
                        QRegion(0, slice.top, PrintSheetWidth, slice.bottom - slice.top),
                        QWidget::DrawChildren);
        painter.restore();
    }
    painter.end();
    return int(slices.size());
}
