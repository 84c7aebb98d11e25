#pragma once

#include <QString>

class QTextDocument;

// The key points as the key-points window shows them. A unit's key points are a page or two;
// a text of many megabytes is cut after ShownCharacters characters (some hundred pages) and a
// note says so, so that the window opens at once and stays light whatever the file holds.
namespace KeyPointsDocument {

inline constexpr qsizetype ShownCharacters = 250000;

// The note under a text that was cut.
QString CutNote();

// The note shown instead of the key points of a file too large to be opened.
QString TooLargeNote(qint64 fileBytes);

// Replaces the content of `document` with `note` alone.
void ShowNote(QTextDocument &document, const QString &note);

// Replaces the content of `document` with `text` (RTF with its formatting, anything else as
// plain text with its line breaks), at most `maxCharacters` characters of it. True when the
// text was cut; the note then ends the document.
bool Fill(QTextDocument &document, const QString &text, qsizetype maxCharacters = ShownCharacters);

// The zoom steps of the key-points window, in percent, and the step after `percent` going
// larger (`steps` > 0) or smaller; it stays at the ends.
int NextZoom(int percent, int steps);

// Sets the sizes the text's own formatting gives to `percent` of what the file gives (the text
// in the view's font is zoomed with the view's font). The sizes as read are kept in the
// formats, so that zooming to and fro never drifts.
void Zoom(QTextDocument &document, int percent);

} // namespace KeyPointsDocument
