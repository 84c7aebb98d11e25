#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ContentLayout;
struct ContentTree;

// What the word table lists, without widgets: the words of one unit, the words of all five
// volumes that match a search, the row colours and the column widths.

// One row of lv_shengci: "序号", "单词", "词义", "音标", and, for a search, where the word is.
struct WordTableRow {
    QString number;   // running number from 1
    QString english;  // decoded English
    QString chinese;  // decoded Chinese
    QString phonetic; // yinbiao as stored
    QString place;    // volume and unit of a search hit; empty in a unit's list
    int volume = 0;
    int position = -1; // record position in the volume's word file
};

// The records of the word file whose element name contains the unit key, in record order.
// A file that cannot be read gives no rows.
QList<WordTableRow> UnitTableRows(const QString &wordFile, const QString &unitKey);

// The search across the edition: every record of the word files of volumes 1 to 5 whose English
// contains `text` without regard to case, or whose meaning contains it, in volume and record
// order, with the volume and unit caption from the content tree. Surrounding blanks of `text`
// do not count; a blank text finds nothing. Unreadable word files are skipped.
QList<WordTableRow> SearchAllVolumes(const ContentLayout &layout, const ContentTree &tree,
                                     const QString &text);

// The caption of the place column and the text of a hit's place.
QString PlaceColumnCaption(); // "所在单元"
QString PlaceText(const QString &volumeCaption, const QString &unitCaption);

// Background of a row: RGB(124, 206, 248) for even indexes, RGB(120, 180, 218) for odd ones.
QColor TableRowColor(int row);

// Width of the "序号" column; the others share what is left of the list's width. A list
// narrower than NarrowListWidth gives the number less room.
inline constexpr int NumberColumnWidth = 80;
inline constexpr int NarrowNumberColumnWidth = 50;
inline constexpr int NarrowListWidth = 500;
// Widths of all columns for a list `listWidth` wide: "单词", "词义", "音标" get 30, 40 and 30 % of
// (width - the number's), 28, 36 and 36 % on a narrow list; with the place column of a search
// 22, 26, 20 and 32 %.
QList<int> TableColumnWidths(int listWidth, bool withPlace);
// The pixel size of the list's texts: 21, and 18 on a list narrower than SmallFontListWidth (that
// of an 800-pixel window), where words, meanings and transcriptions at 21 could not all keep
// their pieces whole.
inline constexpr int SmallFontListWidth = 420;
int TableFontPixels(int listWidth);

// Column widths widened where a column's longest unbreakable piece (a word, a transcription
// between blanks) needs `least` pixels, the room taken from column `donor` (the meaning, which
// wraps between its characters) as far as it keeps `donorLeast`. A list too narrow for all
// keeps what it can.
QList<int> WidenForPieces(QList<int> widths, const QList<int> &least, int donor, int donorLeast);
// The width of the widest piece between blanks of `text`, measured by `advance`.
int WidestPiece(const QString &text, const std::function<int(const QString &)> &advance);

// The window's three parts side by side: the tree at the left, the word panel (the word, its
// transcription and the recording panel) at the right, the table between them with the rest.
// Tree and panel take a share of the width between their least and their full size, so that
// the table keeps room for its four columns on a small or scaled screen.
struct WordTableParts {
    int treeWidth = 0;
    int panelWidth = 0;
    int tableWidth = 0;
};
inline constexpr int FullTreeWidth = 270;
inline constexpr int LeastTreeWidth = 160;
inline constexpr int FullPanelWidth = 410;
inline constexpr int LeastPanelWidth = 270; // the recording panel's 250 and the margins
WordTableParts WordTablePartsFor(int windowWidth);
