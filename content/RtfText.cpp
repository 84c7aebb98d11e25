#include "content/RtfText.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <map>
#include <string_view>

bool IsRtf(const QString &text) {
    return text.startsWith(QLatin1String("{\\rtf"));
}

QString RtfText::plainText() const {
    qsizetype size = 0;
    for (const RtfRun &run : runs)
        size += run.text.size() + 1;
    QString text;
    text.reserve(size);
    for (const RtfRun &run : runs) {
        switch (run.piece) {
        case RtfPiece::Text:
            text += run.text;
            break;
        case RtfPiece::CellEnd:
            text += u'\t';
            break;
        case RtfPiece::RowEnd:
        case RtfPiece::PageBreak:
            text += u'\n';
            break;
        }
    }
    return text;
}

namespace {

// Deeper groups than this share the state of the deepest one kept: real documents nest a few
// levels, and a text of nothing but "{" must not cost a state per character.
constexpr qsizetype MaxDepth = 512;
// A colour table longer than this is not a colour table.
constexpr qsizetype MaxColours = 4096;
// Likewise for a font table.
constexpr size_t MaxFonts = 4096;
// Control words are at most 32 letters; numbers are kept within this bound.
constexpr int MaxWordLength = 32;
constexpr int MaxNumber = 1000000000;

struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool valid = false;
};

// A font that is not named in the text, and a code page taken from the document.
constexpr int NoFont = -1;
constexpr int DocumentCodePage = 0;

struct GroupState {
    RtfFormat format;
    bool skip = false;    // inside a destination whose text is not shown
    bool dropped = false; // inside a picture or object already counted as dropped
    bool colourTable = false;
    bool fontTable = false;
    bool inTable = false; // paragraph property: the text stands in a table cell
    int font = NoFont;
    int unicodeSkip = 1; // characters that stand in for each \uN
};

// The Windows code page of each RTF \fcharset but ANSI, default and symbol, which use the
// document's.
constexpr std::array<std::pair<int, int>, 16> CharsetCodePages = {{{77, 10000},
                                                                   {128, 932},
                                                                   {129, 949},
                                                                   {130, 1361},
                                                                   {134, 936},
                                                                   {136, 950},
                                                                   {161, 1253},
                                                                   {162, 1254},
                                                                   {163, 1258},
                                                                   {177, 1255},
                                                                   {178, 1256},
                                                                   {186, 1257},
                                                                   {204, 1251},
                                                                   {222, 874},
                                                                   {238, 1250},
                                                                   {255, 437}}};

int CodePageOfCharset(int charset) {
    for (const auto &[known, codePage] : CharsetCodePages)
        if (known == charset)
            return codePage;
    return DocumentCodePage;
}

QByteArray CodecName(int codePage) {
    switch (codePage) {
    case 936:
        return "GBK";
    case 950:
        return "Big5";
    case 932:
        return "Shift_JIS";
    case 10000:
        return "macintosh";
    case 437:
        return "IBM437";
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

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

// Destinations whose text is never shown (sorted, for the binary search). Pictures and objects
// are skipped too, and counted.
constexpr std::array<std::string_view, 21> SkippedDestinations = {
    "bkmkend",    "bkmkstart",    "datastore",         "filetbl",   "fldinst", "footer",
    "footerl",    "footerr",      "generator",         "header",    "headerl", "headerr",
    "info",       "latentstyles", "listoverridetable", "listtable", "revtbl",  "rsidtbl",
    "stylesheet", "themedata",    "xmlnstbl"};

static_assert(std::is_sorted(SkippedDestinations.begin(), SkippedDestinations.end()));

bool IsSkippedDestination(std::string_view word) {
    return std::binary_search(SkippedDestinations.begin(), SkippedDestinations.end(), word);
}

class Reader {
public:
    Reader(const QString &rtf, qsizetype maxCharacters)
        : m_data(rtf.constData())
        , m_size(rtf.size())
        , m_max(qMax<qsizetype>(0, maxCharacters)) {}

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

    // Inside a destination, a colour table or a font table: nothing here is shown.
    bool hidden() {
        const GroupState &s = state();
        return s.skip || s.colourTable || s.fontTable;
    }

    // The decoder of a code page, made once; a code page the system cannot decode reads as
    // Latin-1.
    QStringDecoder &decoder(int codePage) {
        auto found = m_decoders.find(codePage);
        if (found == m_decoders.end()) {
            QStringDecoder made(CodecName(codePage).constData());
            if (!made.isValid())
                made = QStringDecoder(QStringDecoder::Latin1);
            found = m_decoders.emplace(codePage, std::move(made)).first;
        }
        return found->second;
    }

    // The code page of the bytes written now: the current font's, else the document's.
    int codePageInUse() {
        const int font = state().font == NoFont ? m_defaultFont : state().font;
        const auto found = m_fontCodePages.find(font);
        const int codePage = found == m_fontCodePages.end() ? DocumentCodePage : found->second;
        return codePage == DocumentCodePage ? m_documentCodePage : codePage;
    }

    void setFontCodePage(int codePage, bool overrides) {
        if (m_fontCodePages.size() >= MaxFonts && !m_fontCodePages.contains(m_fontEntry))
            return;
        if (overrides)
            m_fontCodePages.insert_or_assign(m_fontEntry, codePage);
        else
            m_fontCodePages.try_emplace(m_fontEntry, codePage);
    }

    // A table cell or row ends, or a page.
    void mark(RtfPiece piece) {
        if (hidden() || !reserve(1))
            return;
        m_result.runs.append(RtfRun{QString(), state().format, state().inTable, piece});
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
        if (s.skip || s.fontTable)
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
            if (!hidden())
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
        if (word == "pict" || word == "shppict" || word == "object") {
            // Word writes a picture twice, for new readers and old: only one is counted.
            if (!s.dropped)
                ++(word == "object" ? m_result.droppedObjects : m_result.droppedPictures);
            s.dropped = true;
            s.skip = true;
        } else if (word == "nonshppict") {
            s.dropped = true;
            s.skip = true;
        } else if (IsSkippedDestination(word)) {
            s.skip = true;
        } else if (word == "fonttbl") {
            s.fontTable = true;
        } else if (s.fontTable) {
            if (word == "f")
                m_fontEntry = number;
            else if (word == "fcharset")
                setFontCodePage(CodePageOfCharset(number), false);
            else if (word == "cpg")
                setFontCodePage(number, true);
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
            if (QStringDecoder(CodecName(number).constData()).isValid())
                m_documentCodePage = number;
        } else if (word == "deff") {
            m_defaultFont = number;
        } else if (word == "f") {
            s.font = number;
        } else if (word == "par" || word == "line" || word == "sect" || word == "nestrow") {
            if (!s.skip)
                lineBreak();
        } else if (word == "intbl" || word == "trowd") {
            s.inTable = true;
        } else if (word == "pard") {
            s.inTable = false;
        } else if (word == "cell") {
            mark(RtfPiece::CellEnd);
        } else if (word == "row") {
            mark(RtfPiece::RowEnd);
        } else if (word == "page") {
            mark(RtfPiece::PageBreak);
        } else if (word == "nestcell") {
            visibleText(QChar(u'\t'));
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
            s.font = NoFont;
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
        QStringDecoder &bytesDecoder = decoder(codePageInUse());
        bytesDecoder.resetState();
        const QString decoded = bytesDecoder.decode(m_bytes);
        m_bytes.clear();
        if (!hidden())
            append(decoded);
    }

    // A character written as a control word or symbol: shown unless the group is hidden.
    void visibleText(QChar c) {
        if (hidden())
            return;
        append(QStringView(&c, 1));
    }

    // A paragraph or line ends: the break joins the text run before it, whatever its
    // formatting, so that breaks never split runs; not across a mark or a table's edge.
    void lineBreak() {
        if (m_result.runs.isEmpty() || m_result.runs.last().piece != RtfPiece::Text ||
            m_result.runs.last().inTable != state().inTable) {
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
        const bool inTable = state().inTable;
        if (m_result.runs.isEmpty() || m_result.runs.last().piece != RtfPiece::Text ||
            !(m_result.runs.last().format == format) || m_result.runs.last().inTable != inTable)
            m_result.runs.append(RtfRun{QString(), format, inTable});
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
    std::map<int, QStringDecoder> m_decoders;
    int m_documentCodePage = 1252;
    std::map<int, int> m_fontCodePages; // font number to code page
    int m_fontEntry = 0;                // the font table entry being read
    int m_defaultFont = NoFont;
    QByteArray m_bytes;
    int m_pendingSkip = 0;
    RtfText m_result;
};

} // namespace

RtfText ReadRtf(const QString &rtf, qsizetype maxCharacters) {
    return Reader(rtf, maxCharacters).read();
}
