#pragma once

#include <QString>

// Key points may be stored as RTF. This reader understands what such texts use: groups, \par and
// \line, \b, \i, \ul, \fs, \cf with the colour table, \'hh in the document's code page (for
// example 936), \uN with \ucN, and it skips font tables, pictures and every destination it does
// not know. Bad RTF gives as much as could be read; it never fails.

// Whether a text is RTF (it begins with "{\rtf").
bool IsRtf(const QString &text);
// The text as Qt rich text (HTML) with the formatting kept.
QString RtfToHtml(const QString &rtf);
