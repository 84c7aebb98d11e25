#pragma once

#include "printing/PrintFont.h"
#include "printing/PrintSheet.h"
#include "testpaper/PaperFile.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QTextLayout>
#include <functional>

class ContentLayout;
class Dialogs;
class QPagedPaintDevice;
class QPainter;

// The print copy of a paper: the items laid out afresh on a white sheet 704 px wide in the print
// font at one print size, black, without buttons, answer controls or judging, so that a printed
// paper always has empty answers. It is built on a print sheet, whose drawing serves the preview,
// the printer and a PDF file.
// The width of one column of a print copy of `columns` columns, PrintColumnGap apart.
int PrintColumnWidth(int columns);

class PaperPrintCopy {
public:
    struct Media {
        const ContentLayout *layout = nullptr;
        QString bookFolder;
    };

    // `columns` 2 is the compact copy for teachers: the items in two columns side by side on
    // each page, each column a sheet of its own width, which about halves the pages.
    PaperPrintCopy(int printSize, Dialogs &dialogs, Media media, int columns = 1);
    PaperPrintCopy(const PaperPrintCopy &) = delete;
    PaperPrintCopy &operator=(const PaperPrintCopy &) = delete;

    // Lays out the title (at the print size + 2) and every item below it.
    void build(const QString &title, const QList<PaperItem> &items);

    int printSize() const { return m_size; }
    const QFont &printFont() const { return m_font; }
    int height() const { return m_sheet.height(); }
    const PrintSheet &sheet() const { return m_sheet; }
    const QList<PrintElement> &elements() const { return m_sheet.elements(); }
    // The tops of the items built, in sheet pixels (an item right under a section heading is
    // kept with it), and the bottoms of the text lines inside them: where pages may end.
    const QList<int> &itemTops() const { return m_sheet.itemTops(); }
    const QList<int> &lineBreaks() const { return m_sheet.lineBreaks(); }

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
    int m_columns;
    PrintSheet m_sheet;
    bool m_afterHeading = false;
};

// The answer key of a paper for teachers, as a print sheet of its own: "<title>（答案）" and one
// line for each line of the answer key, in the print font at `printSize`.
PrintSheet AnswerKeySheet(const QString &title, const QList<PaperItem> &items, int printSize);
