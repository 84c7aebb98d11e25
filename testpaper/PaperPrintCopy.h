#pragma once

#include "testpaper/PaperFile.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QTextLayout>
#include <functional>
#include <memory>

class ContentLayout;
class Dialogs;
class QPagedPaintDevice;
class QPainter;

// One thing drawn on the print copy, in sheet pixels.
struct PrintElement {
    enum class Kind {
        Text,       // a laid-out text, drawn as text
        Picture,    // a picture drawn into `rect` from its own pixels
        RadioMark,  // the empty circle of a single choice option
        TickMark,   // the empty square of a tick-box option
        RuledLines, // the writing area of a written answer: lines `spacing` apart
        Frame,      // the box round a section heading
    };
    Kind kind = Kind::Text;
    QRect rect;
    std::shared_ptr<QTextLayout> text; // Text
    QImage picture;                    // Picture
    int spacing = 0;                   // RuledLines
};

// The family printed papers use: the print copy of the CJK font made with the build when it
// could be loaded (its character map leaves out the radical blocks, so a PDF's text copies as
// the characters printed), else "微软雅黑".
QString PrintFontFamily();
// Loads the print font from `folder` (once); false when there is none there.
bool LoadPrintFont(const QString &folder);
// The print font at a print size in points, taken at 96 dots per inch so that every device
// lays the copy out alike.
QFont PrintFont(int points);

// The longest piece of text laid out at once: a longer paragraph is laid out in pieces, which
// keeps the time for a huge text in step with its length.
constexpr int PrintPieceLength = 2000;

// The print copy of a paper: the items laid out afresh on a white sheet 704 px wide in the print
// font at one print size, black, without buttons, answer controls or judging, so that a printed
// paper always has empty answers. It is a list of elements drawn with QPainter as vectors (text
// as text, pictures at their own resolution); the same drawing serves the preview, the printer
// and a PDF file.
class PaperPrintCopy {
public:
    struct Media {
        const ContentLayout *layout = nullptr;
        QString bookFolder;
    };

    PaperPrintCopy(int printSize, Dialogs &dialogs, Media media);
    PaperPrintCopy(const PaperPrintCopy &) = delete;
    PaperPrintCopy &operator=(const PaperPrintCopy &) = delete;

    // Lays out the title (at the print size + 2) and every item below it.
    void build(const QString &title, const QList<PaperItem> &items);

    int printSize() const { return m_size; }
    const QFont &printFont() const { return m_font; }
    int height() const { return m_height; }
    const QList<PrintElement> &elements() const { return m_elements; }
    // The tops of the items built, in sheet pixels (an item right under a section heading is
    // kept with it), and the bottoms of the text lines inside them: where pages may end.
    const QList<int> &itemTops() const { return m_itemTops; }
    const QList<int> &lineBreaks() const { return m_lineBreaks; }

    // Draws the part [top, bottom) of the sheet with the painter's current transform, the
    // sheet's top-left at the origin.
    void draw(QPainter &painter, int top, int bottom) const;
    // Draws the copy onto `device` at its page layout, scaled to the page width, as many pages as
    // it needs; returns the number of pages.
    int print(QPagedPaintDevice &device) const;

private:
    int buildItem(const PaperItem &item, int y);
    int buildBlanks(const PaperItem &item, int y);
    int buildSingleChoice(const PaperItem &item, int y);
    int buildTicks(const PaperItem &item, int y);
    int buildMatching(const PaperItem &item, int y);
    int buildWordStriking(const PaperItem &item, int y);
    int buildTrueFalse(const PaperItem &item, int y);
    int buildWrittenAnswer(const PaperItem &item, int y);
    int buildHeading(const PaperItem &item, int y);
    int buildPassage(const PaperItem &item, int y);

    // The title across the sheet from x 0; returns the top of the item's content.
    int addTitle(const PaperItem &item, int y);
    // An item's picture by its placement, and the content `addContent` builds in the text block
    // it leaves (whose top-left and width it is given); returns the bottom of both.
    int placeBlock(const PaperItem &item, int top,
                   const std::function<int(const QRect &)> &addContent);
    // A text wrapped at the place's width from its top-left, its line bottoms noted as places a
    // page may end; returns its bottom (the place's top for an empty text).
    int addTextBlock(const QString &text, const QRect &place,
                     const QList<QTextLayout::FormatRange> &formats = {},
                     const QFont *font = nullptr, Qt::Alignment alignment = Qt::AlignLeft);
    // One line of text at its natural width; returns its rectangle.
    QRect addLine(const QString &text, QPoint at, const QFont &font);
    // An empty radio button or tick box with its caption; returns its bottom.
    int addOption(bool square, const QString &caption, QPoint at, int width);
    void addMark(bool square, const QRect &rect);
    // A picture no wider than `widest` (scaled down to it); its rectangle, at the origin.
    int addPicture(const QString &fileName, int widest);
    int indent() const;

    int m_size;
    Dialogs &m_dialogs;
    Media m_media;
    QFont m_font;
    int m_height = 0;
    QList<PrintElement> m_elements;
    QList<int> m_itemTops;
    QList<int> m_lineBreaks;
    bool m_afterHeading = false;
};
