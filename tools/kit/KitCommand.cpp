/*
 * Output helpers behind the kit commands. field and text both run escaped, print and printLine
 * write UTF-8 to standard output, and fail and usage report on standard error. KitDialogs turns
 * dialog calls into failure messages and counts them.
 */
#include "tools/kit/KitCommand.h"

namespace kit {

namespace {

// The Unicode directional marks, embeddings, overrides and isolates.
bool isBidiControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Works on code points, so a character outside the basic plane counts once toward limit. limit
// counts input characters consumed, not output length. With limit 200, a 250-character text keeps
// 200 and adds "… (50 more characters)".
QString escaped(const QString &text, bool keepLines, qsizetype limit) {
    QString out;
    qsizetype shown = 0;
    const QList<uint> characters = text.toUcs4();
    qsizetype i = 0;
    for (; i < characters.size() && shown < limit; ++i, ++shown) {
        const char32_t c = characters[i];
        // A CR is dropped only in front of an LF; a lone CR is still escaped as \r.
        if (keepLines && c == U'\r' && i + 1 < characters.size() && characters[i + 1] == U'\n')
            continue; // CR LF prints as LF
        if (keepLines && (c == U'\n' || c == U'\t')) {
            out += QChar(c);
        } else if (c == U'\t') {
            out += QStringLiteral("\\t");
        } else if (c == U'\n') {
            out += QStringLiteral("\\n");
        } else if (c == U'\r') {
            out += QStringLiteral("\\r");
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            out += QStringLiteral("\\x%1").arg(
                QString::number(uint(c), 16).toUpper().rightJustified(2, u'0'));
        } else if (isBidiControl(c)) {
            out += QStringLiteral("\\u%1").arg(
                QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
        } else {
            out += QString::fromUcs4(&c, 1);
        }
    }
    if (i < characters.size())
        out += QStringLiteral("… (%1 more characters)").arg(characters.size() - i);
    return out;
}

} // namespace

QString field(const QString &text, qsizetype limit) {
    return escaped(text, false, limit);
}

QString text(const QString &text, qsizetype limit) {
    return escaped(text, true, limit);
}

void print(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void printLine(const QString &text) {
    print(text + QLatin1Char('\n'));
}

int fail(const QString &message) {
    // The message is capped at ten field limits (2000 characters) and escaped as one field, so its
    // line breaks show as \n.
    const QByteArray bytes =
        (QStringLiteral("veltaro-kit: ") + field(message, FieldLimit * 10) + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    return ExitFailure;
}

int usage(const QString &command, const QString &arguments) {
    // fail's own return value is discarded so that usage can report ExitUsage.
    fail(QStringLiteral("usage: veltaro-kit %1 %2").arg(command, arguments));
    return ExitUsage;
}

} // namespace kit

void KitDialogs::information(QWidget *, const QString &title, const QString &text) {
    // CRs become spaces instead of showing as \r. Line feeds still appear as \n.
    kit::fail(title + QLatin1Char(' ') + QString(text).replace(u'\r', u' '));
    ++failures;
}

// The title is dropped; only the text is reported.
void KitDialogs::error(QWidget *, const QString &, const QString &text) {
    kit::fail(text);
    ++failures;
}
