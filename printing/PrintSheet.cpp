/*
 * Lays a printout out once on a tall sheet and prints it onto paged devices. addTextBlock cuts
 * long text with TextPieces, lays each piece out as its own element and records every line bottom
 * as a line break; addLine adds unwrapped text that gives no break. Callers add item tops and set
 * the height themselves, since print hands m_height, m_itemTops and m_lineBreaks to
 * PaginatePrintCopy and then draws each resulting slice, clipped, with draw.
 */
#include "printing/PrintSheet.h"

#include "printing/PrintFont.h"
#include "printing/PrintPagination.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QtMath>
#include <algorithm>

namespace {

// In sheet pixels: the footer band is taken from each page's height after it has been converted to
// sheet units.
constexpr int FooterHeight = 24;

} // namespace

PrintSheet::PrintSheet(int width)
    : m_width(width) {
}

QList<TextPiece> TextPieces(const QString &text, qsizetype length) {
    QList<TextPiece> pieces;
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (start < size) {
        // A length below 1 is taken as 1, so every pass moves `start` forward. Example, "ab cd ef"
        // with length 5: the piece [0,5) holds no line break, so the search steps back from 'd' to
        // the space at 2, which gives [0,2) "ab" with the space dropped, and then [3,8) "cd ef".
        qsizetype end = std::min(size, start + std::max<qsizetype>(1, length));
        qsizetype next = end;
        if (end < size) {
            // Searched within the piece only, so a text without breaks is not read over and
            // over from its start.
            const qsizetype found = QStringView(text).sliced(start, end - start).lastIndexOf(u'\n');
            qsizetype cut = found < 0 ? -1 : start + found;
            // A line break at the piece's very first character would leave an empty piece, so the
            // search falls back to the last space.
            if (cut <= start) {
                cut = end - 1;
                while (cut > start && !text.at(cut).isSpace())
                    --cut;
            }
            // With neither a break nor a space, the piece ends at the length limit and no
            // character is dropped.
            if (cut > start) {
                end = cut;
                next = cut + 1;
            }
        }
        pieces.append({start, end});
        start = next;
    }
    return pieces;
}

void PrintSheet::removeLineBreaks(int from, int to) {
    // `from` is inclusive and `to` exclusive.
    m_lineBreaks.removeIf([from, to](int y) { return y >= from && y < to; });
}

int PrintSheet::append(PrintElement element) {
    m_elements.append(std::move(element));
    return int(m_elements.size()) - 1;
}

int PrintSheet::addTextBlock(const QString &text, const QRect &place, const QFont &font,
                             const QList<QTextLayout::FormatRange> &formats,
                             Qt::Alignment alignment) {
    if (text.isEmpty())
        return place.y();
    // The widened width is also the element's width, so a place narrower than 40 gets a wider
    // rectangle.
    const int width = std::max(40, place.width());
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int y = place.y();
    // Each piece is its own layout stacked under the last one; the character dropped at a cut is
    // where the new line begins.
    for (const TextPiece &cut : TextPieces(text, PrintPieceLength)) {
        const qsizetype start = cut.start;
        const qsizetype end = cut.end;
        QString piece = text.mid(start, end - start);
        // A line break keeps its position in the text, so format ranges stay valid.
        piece.replace(u'\n', QChar::LineSeparator);
        piece.replace(u'\r', QChar::LineSeparator);
        auto layout = std::make_shared<QTextLayout>(piece, font);
        layout->setTextOption(option);
        // Keeps the layout cached, so each later draw of this element reuses it.
        layout->setCacheEnabled(true);
        QList<QTextLayout::FormatRange> pieceFormats;
        // Ranges are given in whole-text positions; each is clipped to [start, end) and shifted.
        // Example: {1990, 20} in the piece [0,1995) gives {1990, 5}; in a next piece starting at
        // 1996 it gives {0, 14}, since character 1995 was dropped.
        for (const QTextLayout::FormatRange &range : formats) {
            const qsizetype from = std::max<qsizetype>(range.start, start);
            const qsizetype to = std::min<qsizetype>(range.start + range.length, end);
            if (from < to)
                pieceFormats.append({int(from - start), int(to - from), range.format});
        }
        layout->setFormats(pieceFormats);
        layout->beginLayout();
        qreal lineTop = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, lineTop));
            lineTop += line.height();
            // Each line's bottom in sheet coordinates, rounded up, is a place where a page may
            // end; the last one equals the block's bottom.
            m_lineBreaks.append(y + qCeil(lineTop));
        }
        layout->endLayout();
        // Rounded up so the next piece starts on a whole pixel at or below this one's last line.
        const int height = qCeil(lineTop);
        PrintElement element;
        element.kind = PrintElement::Kind::Text;
        element.rect = QRect(place.x(), y, width, height);
        element.text = layout;
        m_elements.append(element);
        y += height;
    }
    return y;
}

QRect PrintSheet::addLine(const QString &text, QPoint at, const QFont &font) {
    auto layout = std::make_shared<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    qreal width = 0;
    // The font's line height stands in when no line is created; the width then stays 0.
    qreal height = QFontMetricsF(font).height();
    if (line.isValid()) {
        line.setNumColumns(int(text.size()) + 1); // the whole text on the one line
        line.setPosition(QPointF(0, 0));
        width = line.naturalTextWidth();
        height = line.height();
    }
    layout->endLayout();
    PrintElement element;
    element.kind = PrintElement::Kind::Text;
    element.rect = QRect(at, QSize(qCeil(width), qCeil(height)));
    element.text = layout;
    m_elements.append(element);
    return element.rect;
}

void PrintSheet::draw(QPainter &painter, int top, int bottom) const {
    painter.save();
    // Intersected with any clip the caller set; the rectangle is in sheet coordinates under the
    // current transform.
    painter.setClipRect(QRect(0, top, m_width, bottom - top), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PrintElement &element : m_elements) {
        const QRect &rect = element.rect;
        // Only elements wholly outside [top, bottom) are skipped; one crossing the edge is drawn
        // and cut off by the clip.
        if (rect.y() >= bottom || rect.y() + rect.height() <= top)
            continue;
        switch (element.kind) {
        case PrintElement::Kind::Text:
            painter.setPen(Qt::black);
            element.text->draw(&painter, rect.topLeft());
            break;
        case PrintElement::Kind::Picture:
            if (!element.picture.isNull())
                painter.drawImage(rect, element.picture);
            break;
        case PrintElement::Kind::RadioMark:
        case PrintElement::Kind::TickMark: {
            painter.setPen(QPen(Qt::black, 1.2));
            painter.setBrush(Qt::NoBrush);
            // Inset so the 1.2-wide pen stays inside the element's rectangle.
            const QRectF mark = QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5);
            if (element.kind == PrintElement::Kind::TickMark)
                painter.drawRect(mark);
            else
                painter.drawEllipse(mark);
            break;
        }
        case PrintElement::Kind::RuledLines:
            painter.setPen(QPen(Qt::black, 1));
            // Lines begin one spacing below the top and include the bottom edge: y 100, height 60,
            // spacing 20 draws at 120, 140 and 160.
            for (int y = rect.y() + element.spacing; y <= rect.y() + rect.height();
                 y += element.spacing)
                painter.drawLine(rect.x(), y, rect.x() + rect.width(), y);
            break;
        case PrintElement::Kind::Frame:
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(Qt::NoBrush);
            // The half-pixel inset keeps the 1-pixel pen inside the rectangle.
            painter.drawRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
            break;
        }
    }
    painter.restore();
}

int PrintSheet::print(QPagedPaintDevice &device, const QString &footerTitle, int columns,
                      int columnGap) const {
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    columns = std::max(1, columns);
    // The printable area in device pixels; `scale` maps sheet pixels onto it so the columns fill
    // its width.
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const int pageWidth = columns * m_width + (columns - 1) * columnGap;
    const qreal scale = qreal(page.width()) / pageWidth;
    const int footer = FooterHeight;
    // The slice height in sheet pixels. Example: 4800 device pixels wide, sheet 600, 2 columns,
    // gap 24 give a width of 1224 and a scale of about 3.92; a printable height of 6800 becomes
    // 1734, minus the footer 1710.
    const int pageHeight = int(page.height() / scale) - footer;
    const QList<PrintSlice> slices =
        PaginatePrintCopy(m_height, pageHeight, m_itemTops, m_lineBreaks);
    // Rounded up: 5 slices in 2 columns make 3 pages.
    const int pages = int((slices.size() + columns - 1) / columns);
    QFont footerFont = PrintFont(8);
    footerFont.setPixelSize(11);
    for (int i = 0; i < slices.size(); ++i) {
        const int column = i % columns;
        const int pageNumber = i / columns;
        // The footer is drawn once, when a page's first column begins; the device already starts
        // on a page, so newPage is called only from the second page on.
        if (column == 0) {
            if (pageNumber > 0)
                device.newPage();
            painter.save();
            painter.scale(scale, scale);
            painter.setFont(footerFont);
            painter.setPen(Qt::darkGray);
            // The footer sits below the slice area in sheet units and spans every column.
            painter.drawText(QRect(0, pageHeight, pageWidth, footer),
                             Qt::AlignHCenter | Qt::AlignBottom,
                             QStringLiteral("%1　　第 %2 页，共 %3 页")
                                 .arg(footerTitle)
                                 .arg(pageNumber + 1)
                                 .arg(pages));
            painter.restore();
        }
        const PrintSlice slice = slices.at(i);
        painter.save();
        painter.scale(scale, scale);
        // Moves the slice's top to the page top and shifts it right to its column; draw then clips
        // to the slice.
        painter.translate(column * (m_width + columnGap), -slice.top);
        draw(painter, slice.top, slice.bottom);
        painter.restore();
    }
    painter.end();
    return pages;
}
