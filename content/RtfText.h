#pragma once

#include <QList>
#include <QString>

// Key points may be stored as RTF. This reader understands what such texts use: groups, \par and
// \line, \b, \i, \ul, \fs, \cf with the colour table, \'hh in the document's code page (for
// example 936), \uN with \ucN, and it skips font tables, pictures and every destination it does
// not know. Bad RTF gives as much as could be read; it never fails.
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

// A stretch of text in one formatting; "\n" ends a paragraph or a line.
struct RtfRun {
    QString text;
    RtfFormat format;
};

struct RtfText {
    // Adjacent runs never share a formatting, and none is empty.
    QList<RtfRun> runs;
    // The text went on past `maxCharacters`; what follows was not read.
    bool truncated = false;

    QString plainText() const;
};

// The text of `rtf` with its formatting, at most `maxCharacters` characters of it.
RtfText ReadRtf(const QString &rtf, qsizetype maxCharacters);
