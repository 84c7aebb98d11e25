#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QTextLayout>
#include <memory>

class QPagedPaintDevice;
class QPainter;

// One thing drawn on a print sheet, in sheet pixels.
struct PrintElement {
    enum class Kind {
        Text,       // a laid-out text, drawn as text
        Picture,    // a picture drawn into `rect` from its own pixels
        RadioMark,  // an empty circle
        TickMark,   // an empty square
        RuledLines, // a writing area: lines `spacing` apart
        Frame,      // a box
    };
    Kind kind = Kind::Text;
    QRect rect;
    std::shared_ptr<QTextLayout> text; // Text
    QImage picture;                    // Picture
    int spacing = 0;                   // RuledLines
};

// The longest piece of text laid out at once: a longer paragraph is laid out in pieces, which
// keeps the time for a huge text in step with its length.
constexpr int PrintPieceLength = 2000;

// The pieces [start, end) of a text cut for laying out at most `length` characters at once: a
// piece ends at its last line break, else at its last space, and that character itself is left
// out (the next piece begins a new line in its place); a text without either is cut anywhere.
struct TextPiece {
    qsizetype start = 0;
    qsizetype end = 0;
};
QList<TextPiece> TextPieces(const QString &text, qsizetype length);

// What a printout shows, laid out once on one tall sheet of a fixed width: a list of elements
// drawn with QPainter as vectors (text as text, pictures at their own resolution), and the places
// where a page may end (item tops, and the bottoms of text lines inside an item). The same drawing
// serves the print preview, the printer and a PDF file; every page is scaled to the sheet's width.
class PrintSheet {
public:
    explicit PrintSheet(int width);

    int width() const { return m_width; }
    int height() const { return m_height; }
    void setHeight(int height) { m_height = height; }

    QList<PrintElement> &elements() { return m_elements; }
    const QList<PrintElement> &elements() const { return m_elements; }
    // Returns the element's index.
    int append(PrintElement element);

    // Where pages may end: before an item (kept whole on a page when it fits), and, inside an
    // item taller than a page, below a line.
    const QList<int> &itemTops() const { return m_itemTops; }
    const QList<int> &lineBreaks() const { return m_lineBreaks; }
    void addItemTop(int y) { m_itemTops.append(y); }
    void addLineBreak(int y) { m_lineBreaks.append(y); }
    // No page ends in [from, to): for a picture beside or under lines of text.
    void removeLineBreaks(int from, int to);

    // A text wrapped at the place's width (at least 40) from its top-left, laid out in pieces of
    // at most PrintPieceLength characters; its line bottoms become line breaks. "\n" and "\r"
    // break lines. Returns its bottom (the place's top for an empty text).
    int addTextBlock(const QString &text, const QRect &place, const QFont &font,
                     const QList<QTextLayout::FormatRange> &formats = {},
                     Qt::Alignment alignment = Qt::AlignLeft);
    // One line of text at its natural width; returns its rectangle.
    QRect addLine(const QString &text, QPoint at, const QFont &font);

    // Draws the part [top, bottom) of the sheet with the painter's current transform, the
    // sheet's top-left at the origin.
    void draw(QPainter &painter, int top, int bottom) const;
    // Draws the sheet onto `device` at its page layout, scaled to the page width, as many pages
    // as it needs, each with the footer "<footerTitle>　　第 n 页，共 m 页"; returns the number of
    // pages (0 when the device cannot be painted on). With `columns` > 1 the page width holds
    // that many columns of the sheet side by side, `columnGap` sheet pixels apart, filled left
    // to right.
    int print(QPagedPaintDevice &device, const QString &footerTitle, int columns = 1,
              int columnGap = 24) const;

private:
    int m_width;
    int m_height = 0;
    QList<PrintElement> m_elements;
    QList<int> m_itemTops;
    QList<int> m_lineBreaks;
};
