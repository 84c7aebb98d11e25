/*
 * Converts texts to and from the stored base64 form and builds sound-file names from that form.
 * EncodeField base64-encodes the UTF-8 bytes with Qt and breaks the result into lines. DecodeField
 * undoes this with its own lenient decoder, which skips every character outside the alphabet, so
 * line breaks and '=' padding never reach the bytes. FileNameForm encodes first and only then
 * replaces characters.
 */
#include "content/FieldCodec.h"

#include <QByteArray>
#include <QStringDecoder>
#include <array>

namespace {

constexpr int LineLength = 76;

// The six-bit value of a base64 character, or -1 for anything else ('=', CR, LF, blanks), which
// the decoder then skips.
int alphabetValue(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

} // namespace

QString EncodeField(const QString &text) {
    if (text.isEmpty())
        return {};
    const QByteArray encoded = text.toUtf8().toBase64();
    QString result;
    // The base64 length plus two characters of CR LF for each full line, with two to spare.
    result.reserve(encoded.size() + encoded.size() / LineLength * 2 + 2);
    for (qsizetype start = 0; start < encoded.size(); start += LineLength) {
        const qsizetype length = std::min<qsizetype>(LineLength, encoded.size() - start);
        result += QLatin1StringView(encoded.constData() + start, length);
        // With 76 encoded characters the result is 76 + CR LF; with 77 it is 76 + CR LF + 1.
        if (length == LineLength)
            result += QStringLiteral("\r\n");
    }
    return result;
}

QString DecodeField(const QString &field) {
    if (field.isEmpty())
        return {};
    QByteArray bytes;
    // Four alphabet characters carry three bytes; the line breaks are counted too, so this is an
    // upper bound.
    bytes.reserve(field.size() * 3 / 4 + 1);
    quint32 bits = 0;
    int bitCount = 0;
    int alphabetChars = 0;
    for (const QChar c : field) {
        const int value = alphabetValue(c.unicode());
        if (value < 0)
            continue;
        ++alphabetChars;
        // Each character adds six bits, and as soon as eight are waiting the top eight leave as a
        // byte: for "TWFu" the counts run 6, 12→4, 10→2, 8→0, giving three bytes. Higher bits left
        // in `bits` are masked away, and 2 or 4 leftover bits at the end are dropped.
        bits = (bits << 6) | quint32(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.append(char((bits >> bitCount) & 0xFF));
        }
    }
    // A field with no alphabet character at all (only punctuation, say) comes back unchanged, not
    // empty.
    if (alphabetChars == 0)
        return field;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return field;
    return text;
}

QString FileNameForm(const QString &text) {
    static const std::array<std::pair<QString, QString>, 10> replacements = {{
        {QStringLiteral("/"), QStringLiteral("(z)")},
        {QStringLiteral("\r\n"), QStringLiteral("(#13)")},
        {QStringLiteral("\\"), QStringLiteral("(f)")},
        {QStringLiteral(":"), QStringLiteral("(m)")},
        {QStringLiteral("*"), QStringLiteral("(x)")},
        {QStringLiteral("?"), QStringLiteral("(w)")},
        {QStringLiteral("\""), QStringLiteral("(y)")},
        {QStringLiteral("<"), QStringLiteral("(zx)")},
        {QStringLiteral(">"), QStringLiteral("(yx)")},
        {QStringLiteral("|"), QStringLiteral("(s)")},
    }};
    // The replacements act on the encoded text in table order; in it, '/' comes from the base64
    // alphabet and each CR LF from the line breaking, so a text that encodes to 100 characters
    // gets "(#13)" after its 76th.
    QString form = EncodeField(text);
    for (const auto &[from, to] : replacements)
        form.replace(from, to);
    return form;
}
