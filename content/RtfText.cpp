#include "content/RtfText.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <string_view>

bool IsRtf(const QString &text) {
    return text.startsWith(QLatin1String("{\\rtf"));
}

QString RtfText::plainText() const {
    qsizetype size = 0;
    for (const RtfRun &run : runs)
        size += run.text.size();
    QString text;
    text.reserve(size);
    for (const RtfRun &run : runs)
        text += run.text;
    return text;
}

namespace {

// Deeper groups than this share the state of the deepest one kept: real documents nest a few
// levels, and a text of nothing but "{" must not cost a state per character.
constexpr qsizetype MaxDepth = 512;
// A colour table longer than this is not a colour table.
constexpr qsizetype MaxColours = 4096;
// Control words are at most 32 letters; numbers are kept within this bound.
constexpr int MaxWordLength = 32;
constexpr int MaxNumber = 1000000000;

struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool valid = false;
};

struct GroupState {
    RtfFormat format;
    bool skip = false; // inside a destination whose text is not shown
    bool colourTable = false;
    int unicodeSkip = 1; // characters that stand in for each \uN
};

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Destinations whose text is never shown (sorted, for the binary search).
constexpr std::array<std::string_view, 24> SkippedDestinations = {
    "bkmkend", "bkmkstart", "datastore",    "filetbl",           "fldinst",   "fonttbl",
    "footer",  "footerl",   "footerr",      "generator",         "header",    "headerl",
    "headerr", "info",      "latentstyles", "listoverridetable", "listtable", "object",
    "pict",    "revtbl",    "rsidtbl",      "stylesheet",        "themedata", "xmlnstbl"};

static_assert(std::is_sorted(SkippedDestinations.begin(), SkippedDestinations.end()));

bool IsSkippedDestination(std::string_view word) {
    return std::binary_search(SkippedDestinations.begin(), SkippedDestinations.end(), word);
}

class Reader {
public:
    Reader(const QString &rtf, qsizetype maxCharacters)
        : m_data(rtf.constData())
        , m_size(rtf.size())
        , m_max(qMax<qsizetype>(0, maxCharacters)) {
        setCodePage("windows-1252");
    }

    RtfText read() {
        m_states.append(GroupState{});
        while (m_at < m_size && !m_full) {
            const char16_t c = m_data[m_at].unicode();
            ++m_at;
            switch (c) {
            case u'{':
                flushBytes();
                openGroup();
                break;
            case u'}':
                flushBytes();
                closeGroup();
                break;
            case u'\\':
                control();
                break;
            case u'\r':
            case u'\n':
                break; // line breaks of the file are not text
            default:
                plainCharacter(c);
                break;
            }
        }
        flushBytes();
        m_result.truncated = m_truncated;
        return std::move(m_result);
    }

private:
    GroupState &state() { return m_states.last(); }

    void setCodePage(const char *name) {
        QStringDecoder decoder(name);
        if (decoder.isValid())
            m_decoder = std::move(decoder);
        else if (!m_decoder.isValid())
            m_decoder = QStringDecoder(QStringDecoder::Latin1);
    }

    void openGroup() {
        if (m_states.size() >= MaxDepth) {
            ++m_extraDepth;
            return;
        }
        m_states.append(m_states.last());
        m_states.last().colourTable = false;
    }

    void closeGroup() {
        if (m_extraDepth > 0) {
            --m_extraDepth;
            return;
        }
        if (state().colourTable)
            finishColourEntry(true);
        if (m_states.size() > 1)
            m_states.removeLast();
    }

    void plainCharacter(char16_t c) {
        // Bytes written as \'hh come first: they stood before this character.
        flushBytes();
        const GroupState &s = state();
        if (s.colourTable) {
            if (c == u';')
                finishColourEntry(false);
            return;
        }
        if (s.skip)
            return;
        if (m_pendingSkip > 0) {
            --m_pendingSkip; // stands in for the \uN before it
            return;
        }
        const QChar character(c);
        append(QStringView(&character, 1));
    }

    void control() {
        if (m_at >= m_size)
            return;
        const char16_t c = m_data[m_at].unicode();
        if (!IsAsciiLetter(c)) {
            ++m_at;
            controlSymbol(c);
            return;
        }
        // Control words are ASCII letters: a Chinese character after one is text.
        std::array<char, MaxWordLength> buffer{};
        int length = 0;
        while (m_at < m_size && IsAsciiLetter(m_data[m_at].unicode())) {
            if (length < MaxWordLength)
                buffer[length++] = char(m_data[m_at].unicode());
            ++m_at;
        }
        bool negative = false;
        if (m_at < m_size && m_data[m_at] == u'-') {
            negative = true;
            ++m_at;
        }
        bool hasNumber = false;
        long long number = 0;
        while (m_at < m_size && IsAsciiDigit(m_data[m_at].unicode())) {
            hasNumber = true;
            number = qMin<long long>(number * 10 + (m_data[m_at].unicode() - u'0'), MaxNumber);
            ++m_at;
        }
        if (negative && !hasNumber)
            --m_at; // a lone "-" is text
        if (m_at < m_size && m_data[m_at] == u' ')
            ++m_at; // the delimiter belongs to the control word
        const int value = hasNumber ? int(negative ? -number : number) : 1;
        controlWord(std::string_view(buffer.data(), size_t(length)), value, hasNumber);
    }

    void controlSymbol(char16_t c) {
        if (c == u'\'') {
            const int high = m_at < m_size ? HexValue(m_data[m_at].unicode()) : -1;
            const int low = m_at + 1 < m_size ? HexValue(m_data[m_at + 1].unicode()) : -1;
            if (high < 0 || low < 0)
                return;
            m_at += 2;
            if (m_pendingSkip > 0) {
                --m_pendingSkip;
                return;
            }
            if (!state().skip && !state().colourTable)
                m_bytes.append(char(high * 16 + low));
            return;
        }
        flushBytes();
        switch (c) {
        case u'*':
            state().skip = true; // an optional destination this reader does not know
            break;
        case u'\\':
        case u'{':
        case u'}':
            visibleText(QChar(c));
            break;
        case u'~':
            visibleText(QChar(0x00A0));
            break;
        case u'_':
            visibleText(QChar(0x2011));
            break;
        case u'\r':
        case u'\n':
            if (!state().skip)
                lineBreak();
            break;
        default:
            break; // \- and the rest show nothing
        }
    }

    void controlWord(std::string_view word, int number, bool hasNumber) {
        flushBytes();
        GroupState &s = state();
        if (IsSkippedDestination(word)) {
            s.skip = true;
        } else if (word == "colortbl") {
            s.colourTable = true;
            m_colours.clear();
            m_colour = Colour{};
        } else if (s.colourTable) {
            m_colour.valid = true;
            if (word == "red")
                m_colour.red = qBound(0, number, 255);
            else if (word == "green")
                m_colour.green = qBound(0, number, 255);
            else if (word == "blue")
                m_colour.blue = qBound(0, number, 255);
        } else if (word == "ansicpg") {
            const QByteArray name = number == 936
                                        ? QByteArray("GBK")
                                        : QByteArray("windows-") + QByteArray::number(number);
            setCodePage(name.constData());
        } else if (word == "par" || word == "line") {
            if (!s.skip)
                lineBreak();
        } else if (word == "tab") {
            visibleText(QChar(u'\t'));
        } else if (word == "b") {
            s.format.bold = !hasNumber || number != 0;
        } else if (word == "i") {
            s.format.italic = !hasNumber || number != 0;
        } else if (word == "ul") {
            s.format.underline = !hasNumber || number != 0;
        } else if (word == "ulnone") {
            s.format.underline = false;
        } else if (word == "fs") {
            s.format.halfPoints = hasNumber ? qBound(2, number, 400) : 0;
        } else if (word == "cf") {
            const Colour colour = number > 0 ? m_colours.value(number) : Colour{};
            s.format.hasColour = colour.valid;
            s.format.red = colour.red;
            s.format.green = colour.green;
            s.format.blue = colour.blue;
        } else if (word == "plain") {
            s.format = RtfFormat{};
        } else if (word == "uc") {
            s.unicodeSkip = qBound(0, number, 10);
        } else if (word == "u") {
            if (!s.skip)
                visibleText(QChar(char16_t(number < 0 ? number + 65536 : number)));
            m_pendingSkip = s.unicodeSkip;
        } else if (word == "emdash") {
            visibleText(QChar(0x2014));
        } else if (word == "endash") {
            visibleText(QChar(0x2013));
        } else if (word == "bullet") {
            visibleText(QChar(0x2022));
        } else if (word == "lquote") {
            visibleText(QChar(0x2018));
        } else if (word == "rquote") {
            visibleText(QChar(0x2019));
        } else if (word == "ldblquote") {
            visibleText(QChar(0x201C));
        } else if (word == "rdblquote") {
            visibleText(QChar(0x201D));
        }
    }

    void finishColourEntry(bool atGroupEnd) {
        if (atGroupEnd && !m_colour.valid)
            return;
        if (m_colours.size() < MaxColours)
            m_colours.append(m_colour);
        m_colour = Colour{};
    }

    void flushBytes() {
        if (m_bytes.isEmpty())
            return;
        // Each stretch of bytes is decoded on its own: a byte left over from a broken stretch
        // must not join the next one.
        m_decoder.resetState();
        const QString decoded = m_decoder.decode(m_bytes);
        m_bytes.clear();
        if (!state().skip && !state().colourTable)
            append(decoded);
    }

    // A character written as a control word or symbol: shown unless the group is hidden.
    void visibleText(QChar c) {
        if (state().skip || state().colourTable)
            return;
        append(QStringView(&c, 1));
    }

    // A paragraph or line ends: the break joins the run before it, whatever its formatting, so
    // that breaks never split runs.
    void lineBreak() {
        if (m_result.runs.isEmpty()) {
            append(u"\n");
            return;
        }
        if (!reserve(1))
            return;
        m_result.runs.last().text.append(u'\n');
    }

    // Room for `wanted` more characters; false (and the reading stops) once the limit is met.
    qsizetype room(qsizetype wanted) {
        const qsizetype left = m_max - m_count;
        if (wanted > left) {
            m_truncated = true;
            m_full = true;
            return left;
        }
        return wanted;
    }

    bool reserve(qsizetype wanted) {
        if (room(wanted) < wanted)
            return false;
        m_count += wanted;
        return true;
    }

    void append(QStringView piece) {
        const qsizetype take = room(piece.size());
        if (take <= 0)
            return;
        piece = piece.first(take);
        const RtfFormat &format = state().format;
        if (m_result.runs.isEmpty() || !(m_result.runs.last().format == format))
            m_result.runs.append(RtfRun{QString(), format});
        m_result.runs.last().text.append(piece);
        m_count += take;
    }

    const QChar *m_data;
    qsizetype m_size;
    qsizetype m_max;
    qsizetype m_at = 0;
    qsizetype m_count = 0;
    bool m_truncated = false;
    bool m_full = false;
    QList<GroupState> m_states;
    qsizetype m_extraDepth = 0;
    QList<Colour> m_colours;
    Colour m_colour;
    QStringDecoder m_decoder;
    QByteArray m_bytes;
    int m_pendingSkip = 0;
    RtfText m_result;
};

} // namespace

RtfText ReadRtf(const QString &rtf, qsizetype maxCharacters) {
    return Reader(rtf, maxCharacters).read();
}
