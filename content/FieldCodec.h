#pragma once

#include <QString>

// Texts that may hold Chinese, punctuation or line breaks are stored in XML attributes as
// base64 of their UTF-8 bytes, broken into lines of 76 characters with CR LF after each full
// line (also when it ends the text).
QString EncodeField(const QString &text);

// The text of a field: an empty field stays empty; characters outside the base64 alphabet are
// skipped; a field that does not decode to valid UTF-8 (a plain text stored unencoded, say) is
// returned unchanged.
QString DecodeField(const QString &field);

// The name (without ".mp3") of the sound file of a text: its encoded form with the characters a
// file name cannot hold replaced by bracketed codes.
QString FileNameForm(const QString &text);
