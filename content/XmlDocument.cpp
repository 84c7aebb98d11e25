/*
 * Loads an XML file in the encoding its byte order mark or declaration names, turns it into UTF-8
 * text kept in m_text, and parses a copy of that text in place with pugixml, so the strings
 * pugixml holds map back to byte offsets in m_text. setAttribute records each change as an Edit
 * that spans the old value's bytes, or an insertion point for a new attribute, and also updates
 * the pugixml tree. A save splices the escaped new values into m_text between those offsets,
 * re-encodes the result to the file's encoding and writes it through AtomicFile. It refuses when
 * the decoded text did not reproduce the file's bytes. A document that was never loaded (built
 * through document()) is written out by pugixml as indented UTF-8 instead.
 */
#include "content/XmlDocument.h"

#include "content/AtomicFile.h"
#include "content/ContentPaths.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <functional>

namespace {

// Declarations, comments, processing instructions and the doctype become nodes, so their bytes
// stay in place and they count as child positions; parse_default drops whitespace-only text, which
// keeps layout out of the positions.
constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_declaration |
                                  pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;

// A document built in code is written indented; the declaration only when it has one.
constexpr unsigned BuiltSaveOptions = pugi::format_indent | pugi::format_no_declaration;

// Not Stateless: a stateless converter counts no errors, and the errors are what tells whether
// a file can be written back. A byte order mark past the first one is kept as a character.
constexpr auto DecoderFlags = QStringConverter::Flag::ConvertInitialBom;

// Collects pugixml's output for toBytes when the document was built in code.
struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void *data, size_t size) override {
        bytes.append(static_cast<const char *>(data), qsizetype(size));
    }
};

// XML's own white space; a byte of a UTF-8 sequence (0xA0 among them) never is.
bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// True when `bytes` begins with every byte of `prefix`; a shorter array never matches, so a
// one-byte file cannot match a two-byte mark.
bool startsWith(const QByteArray &bytes, std::initializer_list<unsigned char> prefix) {
    if (bytes.size() < qsizetype(prefix.size()))
        return false;
    qsizetype i = 0;
    for (const unsigned char c : prefix) {
        if (static_cast<unsigned char>(bytes[i++]) != c)
            return false;
    }
    return true;
}

// The encoding named by the declaration of a file in an ASCII-compatible encoding, or empty.
QByteArray declaredEncoding(const QByteArray &bytes) {
    // Only a declaration at the very first byte counts, and white space must follow "<?xml" so
    // that "<?xml-stylesheet" is not taken for one.
    if (!bytes.startsWith("<?xml") || bytes.size() < 6 || !isXmlSpace(bytes[5]))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    // A closing "?>" further than 4096 bytes into the file gives no encoding.
    if (end < 0 || end > 4096)
        return {};
    // The encoding pseudo-attribute: white space, "encoding", "=" with white space around it,
    // and a quoted name that starts with a letter.
    const auto isNameChar = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == ':' || c == '-';
    };
    const QByteArray head = bytes.left(end);
    // Each "encoding" after "<?xml" is tried in turn, and one not preceded by white space is
    // skipped. Example: <?xml version="1.0" encoding = 'GBK'?> passes the space, '=', the spaces
    // and the quote, then reads G, B, K up to the closing quote and returns "GBK".
    for (qsizetype at = head.indexOf("encoding", 5); at > 0;
         at = head.indexOf("encoding", at + 1)) {
        if (!isXmlSpace(head[at - 1]))
            continue;
        qsizetype i = at + 8;
        while (i < head.size() && isXmlSpace(head[i]))
            ++i;
        if (i >= head.size() || head[i] != '=')
            continue;
        ++i;
        while (i < head.size() && isXmlSpace(head[i]))
            ++i;
        if (i >= head.size() || (head[i] != '"' && head[i] != '\''))
            continue;
        const char quote = head[i++];
        const qsizetype name = i;
        // The name must start with an ASCII letter, or this occurrence is skipped.
        if (i >= head.size() ||
            !((head[i] >= 'A' && head[i] <= 'Z') || (head[i] >= 'a' && head[i] <= 'z')))
            continue;
        while (i < head.size() && isNameChar(head[i]))
            ++i;
        // A name that ends in anything but the matching quote (another character or the end of the
        // declaration) gives nothing.
        if (i < head.size() && head[i] == quote)
            return head.mid(name, i - name);
    }
    return {};
}

// Compared case-insensitively; parse ignores these names when no mark was found, so such a file
// stays UTF-8.
bool isUnicodeName(const QByteArray &name) {
    const QByteArray lower = name.toLower();
    return lower == "utf-8" || lower == "utf8" || lower.startsWith("utf-16") ||
           lower.startsWith("utf-32") || lower == "ucs-2" || lower == "ucs-4";
}

// Files labelled GB2312 are in practice written by GBK tools; GBK reads every GB2312 file the
// same and writes it back byte for byte.
QByteArray converterName(const QByteArray &declared) {
    const QByteArray lower = declared.toLower();
    if (lower == "gb2312" || lower == "gb_2312-80" || lower == "euc-cn")
        return QByteArrayLiteral("GBK");
    // Any other name, GBK and GB18030 among them, goes to the converter unchanged.
    return declared;
}

void appendCodePoint(QByteArray &out, char32_t c) {
    // Example: U+20AC becomes "&#x20AC;", with uppercase hex digits.
    out += "&#x" + QByteArray::number(uint(c), 16).toUpper() + ';';
}

} // namespace

// Returns every member to an empty, unloaded state; load, loadFromString and each failure in parse
// and decodeToUtf8 call it, so nothing of an earlier file survives.
void XmlDocument::reset() {
    m_doc.reset();
    m_loaded = false;
    m_text.clear();
    m_parseBuffer.clear();
    m_bom.clear();
    m_encoding = Encoding::Utf8;
    m_codecName.clear();
    m_roundTrips = true;
    m_edits.clear();
}

bool XmlDocument::load(const QString &path, QString *error) {
    reset();
    // A learner's record that was never saved is read from the shipped file.
    QFile file(ContentPaths::readable(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QByteArray bytes = file.readAll();
    // A read error after opening is reported like a failed open, so a partly read file is never
    // parsed.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    // The path with ": " prefixes each parse message.
    return parse(std::move(bytes), path + QStringLiteral(": "), error);
}

bool XmlDocument::loadFromString(const QByteArray &xml, QString *error) {
    reset();
    return parse(xml, QString(), error);
}

bool XmlDocument::parse(QByteArray bytes, const QString &where, QString *error) {
    struct Mark {
        std::initializer_list<unsigned char> bytes;
        Encoding encoding;
        qsizetype bomSize;
    };
    // Byte order marks first, then the first character '<' in the wider encodings.
    const Mark marks[] = {
        {{0xEF, 0xBB, 0xBF}, Encoding::Utf8, 3},    {{0xFF, 0xFE, 0, 0}, Encoding::Utf32LE, 4},
        {{0, 0, 0xFE, 0xFF}, Encoding::Utf32BE, 4}, {{0xFF, 0xFE}, Encoding::Utf16LE, 2},
        {{0xFE, 0xFF}, Encoding::Utf16BE, 2},       {{'<', 0, 0, 0}, Encoding::Utf32LE, 0},
        {{0, 0, 0, '<'}, Encoding::Utf32BE, 0},     {{'<', 0}, Encoding::Utf16LE, 0},
        {{0, '<'}, Encoding::Utf16BE, 0},
    };
    bool marked = false;
    // Order matters: the UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE, and '<' 0
    // 0 0 begins with '<' 0, so the longer pattern is tried first. Entries without a mark have
    // bomSize 0 and remove no bytes.
    for (const Mark &mark : marks) {
        if (startsWith(bytes, mark.bytes)) {
            m_encoding = mark.encoding;
            // The exact mark bytes are kept so that encoded() can put them back in front of the
            // re-encoded text.
            m_bom = bytes.left(mark.bomSize);
            bytes.remove(0, mark.bomSize);
            marked = true;
            break;
        }
    }
    if (!marked) {
        // A declaration naming UTF-16 in a file of single bytes cannot be right; such files
        // are UTF-8, as the bytes show.
        const QByteArray declared = declaredEncoding(bytes);
        // Example: a declaration naming gb2312 sets Named with the converter name GBK.
        if (!declared.isEmpty() && !isUnicodeName(declared)) {
            m_encoding = Encoding::Named;
            m_codecName = converterName(declared);
        }
    }
    // UTF-8 bytes become the text as they are; every other encoding is decoded to UTF-8 first, and
    // an unknown converter ends the load.
    if (m_encoding == Encoding::Utf8)
        m_text = std::move(bytes);
    else if (!decodeToUtf8(bytes, where, error))
        return false;

    // pugixml parses in place and keeps pointers into the buffer: their offsets are the
    // offsets of the same text in m_text, which is what a save splices.
    m_parseBuffer = QByteArray(m_text.constData(), m_text.size());
    // Parsing a separate copy leaves m_text untouched, because pugixml writes terminators and
    // unescaped text into the buffer it parses.
    const pugi::xml_parse_result parsed = m_doc.load_buffer_inplace(
        m_parseBuffer.data(), size_t(m_parseBuffer.size()), ParseOptions, pugi::encoding_utf8);
    // A parse that succeeds but finds no element (only a declaration or comments, say) is refused
    // too, because record positions are counted under the document element.
    if (!parsed || !m_doc.document_element()) {
        if (error) {
            *error = parsed ? where + QStringLiteral("no document element")
                            : where + QStringLiteral("not valid XML (%1 at byte %2)")
                                          .arg(QString::fromUtf8(parsed.description()))
                                          .arg(parsed.offset);
        }
        // Dropping the half-built tree leaves m_loaded false and the buffers empty after a
        // failure.
        reset();
        return false;
    }
    m_loaded = true;
    return true;
}

bool XmlDocument::decodeToUtf8(const QByteArray &bytes, const QString &where, QString *error) {
    QStringDecoder decoder;
    QStringEncoder encoder;
    // Each encoding gets a decoder and an encoder for the same encoding; the encoder only checks
    // the round trip below.
    switch (m_encoding) {
    case Encoding::Utf16LE:
        decoder = QStringDecoder(QStringConverter::Utf16LE, DecoderFlags);
        encoder = QStringEncoder(QStringConverter::Utf16LE);
        break;
    case Encoding::Utf16BE:
        decoder = QStringDecoder(QStringConverter::Utf16BE, DecoderFlags);
        encoder = QStringEncoder(QStringConverter::Utf16BE);
        break;
    case Encoding::Utf32LE:
        decoder = QStringDecoder(QStringConverter::Utf32LE, DecoderFlags);
        encoder = QStringEncoder(QStringConverter::Utf32LE);
        break;
    case Encoding::Utf32BE:
        decoder = QStringDecoder(QStringConverter::Utf32BE, DecoderFlags);
        encoder = QStringEncoder(QStringConverter::Utf32BE);
        break;
    case Encoding::Named:
        // A name the system's converters do not know gives an invalid decoder or encoder, which
        // the check below catches.
        decoder = QStringDecoder(m_codecName.constData(), DecoderFlags);
        encoder = QStringEncoder(m_codecName.constData());
        break;
    case Encoding::Utf8:
        break;
    }
    if (!decoder.isValid() || !encoder.isValid()) {
        if (error)
            *error =
                where +
                QStringLiteral("unknown encoding \"%1\"").arg(QString::fromLatin1(m_codecName));
        reset();
        return false;
    }
    const QString text = decoder.decode(bytes);
    m_text = text.toUtf8();
    // Some converters replace bytes they cannot read without saying so, and a lone surrogate
    // of UTF-16 has no UTF-8 form: only a text that goes all the way back to the same bytes may
    // be written back.
    m_roundTrips = !decoder.hasError() && encoder.encode(QString::fromUtf8(m_text)) == bytes &&
                   !encoder.hasError();
    // Reading succeeds even when the round trip fails; only save() refuses to rewrite such a file.
    return true;
}

// Named reports the converter's name, so a file declared gb2312 reports "GBK".
QString XmlDocument::encodingName() const {
    switch (m_encoding) {
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case Encoding::Utf16BE:
        return QStringLiteral("UTF-16BE");
    case Encoding::Utf32LE:
        return QStringLiteral("UTF-32LE");
    case Encoding::Utf32BE:
        return QStringLiteral("UTF-32BE");
    case Encoding::Named:
        return QString::fromLatin1(m_codecName);
    }
    return {};
}

// Turns a pointer from pugixml into its offset in m_parseBuffer, which is also the offset of the
// same text in m_text; a null pointer or one to a string pugixml holds elsewhere gives -1.
qsizetype XmlDocument::offsetOf(const char *text) const {
    const char *begin = m_parseBuffer.constData();
    if (!text || text < begin || text >= begin + m_parseBuffer.size())
        return -1;
    return text - begin;
}

// Finds where a new attribute goes in the start tag whose name begins at nameOffset. It scans to
// the first '>' outside quoted values, then steps back over the '/' of an empty element and over
// white space. Example: <w a="x>y" /> yields the offset just after the closing quote of "x>y", so
// an insertion reads <w a="x>y" b="v" />.
qsizetype XmlDocument::endOfAttributes(qsizetype nameOffset) const {
    qsizetype i = nameOffset;
    const qsizetype size = m_text.size();
    while (i < size && m_text[i] != '>') {
        const char c = m_text[i];
        if (c == '"' || c == '\'') {
            const qsizetype close = m_text.indexOf(c, i + 1);
            i = close < 0 ? size : close + 1;
        } else {
            ++i;
        }
    }
    qsizetype end = i;
    if (end > nameOffset && m_text[end - 1] == '/')
        --end;
    while (end > nameOffset && isXmlSpace(m_text[end - 1]))
        --end;
    return end;
}

bool XmlDocument::setAttribute(pugi::xml_node element, const char *name, const QString &value,
                               QString *error) {
    // The check runs before anything changes, so a refused value leaves both the tree and the
    // edits as they were.
    for (const QChar c : value) {
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') {
            if (error)
                *error = QStringLiteral("the value of %1 holds a control character XML cannot "
                                        "carry")
                             .arg(QString::fromUtf8(name));
            return false;
        }
    }
    const QByteArray utf8 = value.toUtf8();
    // A document built in code has no file bytes to splice, so only the tree changes.
    if (!m_loaded) {
        pugi::xml_attribute attribute = element.attribute(name);
        if (!attribute)
            attribute = element.append_attribute(name);
        attribute.set_value(utf8.constData());
        return true;
    }
    // Only an element read from the file has its name inside the parse buffer, so a null node or a
    // node added in code gives -1 and is refused.
    const qsizetype elementOffset = offsetOf(element.name());
    if (element.type() != pugi::node_element || elementOffset < 0) {
        if (error)
            *error = QStringLiteral("the element is not part of the file");
        return false;
    }
    pugi::xml_attribute attribute = element.attribute(name);
    // A second change to the same attribute of the same tag only replaces the value in its Edit,
    // so writeEdited never splices one span twice.
    for (Edit &edit : m_edits) {
        if (edit.element == elementOffset && edit.name == name) {
            edit.value = value;
            attribute.set_value(utf8.constData());
            return true;
        }
    }
    Edit edit{elementOffset, QByteArray(name), value, 0, 0, '"', false};
    if (attribute && offsetOf(attribute.name()) >= 0) {
        // An attribute of the file: its old value is replaced where it stands.
        const qsizetype valueOffset = offsetOf(attribute.value());
        // The byte before the value is its opening quote. The value ends at the next byte equal to
        // that quote in m_text, because a quoted value cannot hold its own quote character
        // literally; an empty value ends at its own offset.
        const char quote = valueOffset > 0 ? m_text[valueOffset - 1] : 0;
        const qsizetype end = quote ? m_text.indexOf(quote, valueOffset) : -1;
        if ((quote != '"' && quote != '\'') || end < 0) {
            if (error)
                *error = QStringLiteral("cannot find the value of %1 in the file")
                             .arg(QString::fromUtf8(name));
            return false;
        }
        edit.quote = quote;
        edit.begin = valueOffset;
        edit.end = end;
    } else {
        // Any other attribute is inserted after the tag's last attribute; begin equals end, so no
        // file bytes are replaced.
        edit.begin = edit.end = endOfAttributes(elementOffset);
        edit.added = true;
    }
    // The tree takes the value too, so later reads through pugixml see it.
    if (!attribute)
        attribute = element.append_attribute(name);
    attribute.set_value(utf8.constData());
    m_edits.append(std::move(edit));
    return true;
}

// Tab and line breaks become character references because a parser reading an attribute value
// turns literal ones into spaces; the markup characters and the quote in use become entities.
QByteArray XmlDocument::escapedValue(const QString &value, char quote) const {
    QByteArray out;
    out.reserve(value.size() + 8);
    // A Unicode encoding holds every character, so only a named encoding needs the per-character
    // probe below.
    const bool unicode = m_encoding != Encoding::Named;
    for (const char32_t c : value.toUcs4()) {
        switch (c) {
        case U'&':
            out += "&amp;";
            continue;
        case U'<':
            out += "&lt;";
            continue;
        case U'>':
            out += "&gt;";
            continue;
        case U'\t':
            out += "&#9;";
            continue;
        case U'\n':
            out += "&#10;";
            continue;
        case U'\r':
            out += "&#13;";
            continue;
        default:
            break;
        }
        if (c == char32_t(quote)) {
            out += quote == '"' ? "&quot;" : "&apos;";
            continue;
        }
        const QString character = QString::fromUcs4(&c, 1);
        if (c >= 0x80 && !unicode) {
            // A character the file's encoding cannot hold goes in as a character reference.
            QStringEncoder probe(m_codecName.constData());
            const QByteArray bytes = probe.encode(character); // converts only when taken
            // Example: in an ISO-8859-1 file U+4E2D cannot be encoded and goes in as "&#x4E2D;".
            if (probe.hasError() || bytes.isEmpty()) {
                appendCodePoint(out, c);
                continue;
            }
        }
        // Every other character stays UTF-8, the form of m_text; encoded() converts the whole text
        // afterwards.
        out += character.toUtf8();
    }
    return out;
}

void XmlDocument::writeEdited(const std::function<void(const char *, qsizetype)> &sink) const {
    QList<const Edit *> order;
    order.reserve(m_edits.size());
    for (const Edit &edit : m_edits)
        order.append(&edit);
    // Sorting by begin writes each run of file bytes once, in order; the stable sort keeps new
    // attributes that share an insertion point in the order they were set.
    std::stable_sort(order.begin(), order.end(),
                     [](const Edit *a, const Edit *b) { return a->begin < b->begin; });
    qsizetype at = 0;
    for (const Edit *edit : order) {
        // The untouched bytes up to the edit, then the escaped value (or ' name="value"' for an
        // added attribute), then the write goes on from the edit's end.
        sink(m_text.constData() + at, edit->begin - at);
        const QByteArray value = escapedValue(edit->value, edit->quote);
        const QByteArray piece =
            edit->added ? ' ' + edit->name + '=' + edit->quote + value + edit->quote : value;
        sink(piece.constData(), piece.size());
        at = edit->end;
    }
    // The rest after the last edit; with no edits this is the whole text unchanged.
    sink(m_text.constData() + at, m_text.size() - at);
}

QByteArray XmlDocument::editedText() const {
    QByteArray out;
    // The reserve allows about 64 extra bytes per edit so that the buffer rarely has to grow.
    out.reserve(m_text.size() + 64 * m_edits.size());
    writeEdited([&out](const char *data, qsizetype size) { out.append(data, size); });
    return out;
}

// Converts the edited UTF-8 text back to the file's encoding and puts the original byte order mark
// in front; UTF-8 text passes through as it is.
QByteArray XmlDocument::encoded(const QByteArray &utf8) const {
    switch (m_encoding) {
    case Encoding::Utf8:
        return m_bom + utf8;
    case Encoding::Utf16LE:
        return m_bom + QStringEncoder(QStringConverter::Utf16LE).encode(QString::fromUtf8(utf8));
    case Encoding::Utf16BE:
        return m_bom + QStringEncoder(QStringConverter::Utf16BE).encode(QString::fromUtf8(utf8));
    case Encoding::Utf32LE:
        return m_bom + QStringEncoder(QStringConverter::Utf32LE).encode(QString::fromUtf8(utf8));
    case Encoding::Utf32BE:
        return m_bom + QStringEncoder(QStringConverter::Utf32BE).encode(QString::fromUtf8(utf8));
    case Encoding::Named:
        return m_bom + QStringEncoder(m_codecName.constData()).encode(QString::fromUtf8(utf8));
    }
    return {};
}

QByteArray XmlDocument::toBytes() const {
    if (m_loaded)
        return encoded(editedText());
    ByteWriter writer;
    m_doc.save(writer, "  ", BuiltSaveOptions, pugi::encoding_utf8);
    return writer.bytes;
}

bool XmlDocument::save(const QString &path, QString *error) const {
    // A file whose text did not survive the round trip is never rewritten, and the failure goes to
    // ReportSaveFailure as well as to `error`.
    if (m_loaded && !m_roundTrips) {
        SaveFailure failure;
        failure.file = path;
        failure.cause = SaveFailure::Cause::Content;
        failure.detail = QStringLiteral("%1 holds bytes that are not valid %2 text; it is not "
                                        "rewritten, so that none of them is lost")
                             .arg(path, encodingName());
        if (error)
            *error = failure.detail;
        ReportSaveFailure(failure);
        return false;
    }
    // Streams straight into the atomic file: a word file is about a megabyte, and building it
    // whole in a fresh buffer first costs more than writing it.
    struct FileWriter : pugi::xml_writer {
        AtomicFile *file = nullptr;
        void write(const void *data, size_t size) override {
            file->write(static_cast<const char *>(data), qint64(size));
        }
    };
    AtomicFile file(path);
    file.open();
    if (!m_loaded) {
        FileWriter writer;
        writer.file = &file;
        m_doc.save(writer, "  ", BuiltSaveOptions, pugi::encoding_utf8);
    } else if (m_encoding == Encoding::Utf8) {
        // The bytes between the changed values go out as they were read.
        file.write(m_bom.constData(), m_bom.size());
        writeEdited([&file](const char *data, qsizetype size) { file.write(data, size); });
    } else {
        const QByteArray bytes = toBytes();
        file.write(bytes.constData(), bytes.size());
    }
    return file.commit(error);
}

// Walks the document element's children from the first, so the cost grows with the position;
// comments and processing instructions count as children. A negative or too large position gives a
// null node.
pugi::xml_node XmlDocument::childAt(int position) const {
    if (position < 0)
        return {};
    int index = 0;
    for (pugi::xml_node child : documentElement().children()) {
        if (index == position)
            return child;
        ++index;
    }
    return {};
}

QString attributeText(const pugi::xml_node &node, const char *name) {
    // A missing attribute gives pugixml's empty value, so the result is an empty string.
    return QString::fromUtf8(node.attribute(name).value());
}

// Only the tree changes; a save of a loaded document writes only the values set through
// setAttribute.
void setAttributeText(pugi::xml_node node, const char *name, const QString &value) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    attribute.set_value(value.toUtf8().constData());
}
