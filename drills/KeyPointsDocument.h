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

} // namespace KeyPointsDocument
