#pragma once

#include <QList>
#include <QString>

// Key points may be stored as RTF. This reader understands what such texts use: groups, \par and
// \line, \page, \b, \i, \ul, \fs, \cf with the colour table, tables (\intbl, \cell, \row),
// \'hh in the code page of the font in use (its \fcharset or \cpg, else the document's \ansicpg:
// WordPad on a Western system writes Chinese as GB2312 bytes in a code-page-1252 document),
// \uN with \ucN, and it skips pictures, objects and every destination it does not know, counting
// the pictures and objects it drops. Bad RTF gives as much as could be read; it never fails.
//
// It reads in one pass, in time and memory proportional to the text, and stops once it has
// collected the most characters it was asked for: a key-points text of many megabytes costs no
// more than the part that is shown.

// Whether a text is RTF (it begins with "{\rtf").
bool IsRtf(const QString &text);

// The formatting of a piece of text.
struct RtfFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 0; // 0: the view's own size
    bool hasColour = false;
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const RtfFormat &) const = default;
};

// What a run is: text, or a mark of the document's structure (with an empty text).
enum class RtfPiece { Text, CellEnd, RowEnd, PageBreak };

// A stretch of text in one formatting; "\n" ends a paragraph or a line. Text in a table cell
// is marked `inTable`; a CellEnd mark closes the cell, a RowEnd mark the row.
struct RtfRun {
    QString text;
    RtfFormat format;
    bool inTable = false;
    RtfPiece piece = RtfPiece::Text;
};

struct RtfText {
    // Adjacent text runs never share a formatting and a table, and none is empty.
    QList<RtfRun> runs;
    // The text went on past `maxCharacters`; what follows was not read.
    bool truncated = false;
    // What was left out because it cannot be shown as text.
    int droppedPictures = 0;
    int droppedObjects = 0;

    // The text with a tab after each cell and a line break after each row and at each page.
    QString plainText() const;
};

// The text of `rtf` with its formatting, at most `maxCharacters` characters of it (each mark
// counts as one).
RtfText ReadRtf(const QString &rtf, qsizetype maxCharacters);
