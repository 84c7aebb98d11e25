/*
 * Implements IniFile by keeping each line twice: its bytes as read and its decoded text. Lookups
 * and edits match on the decoded text. save writes the raw bytes back with the byte order mark,
 * break style and final break that load recorded, so lines left alone come out byte for byte. New
 * or changed lines are encoded in the encoding load detected, so load must run before setValue and
 * save.
 */
#include "content/IniFile.h"

#include "content/AtomicFile.h"
#include "content/ContentPaths.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

// The path, lines, encoding and mark are reset before the open, so after a failed load there are
// no lines, and setValue followed by save writes a new UTF-8 file at this path.
bool IniFile::load(const QString &path) {
    m_path = path;
    m_lines.clear();
    m_encoding = Encoding::Utf8;
    m_bom.clear();
    m_loaded = false;
    // A learner's record that was never saved is read from the shipped file; saving writes the
    // learner's copy at `path`.
    QFile file(ContentPaths::readable(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray content = file.readAll();
    m_loaded = true;

    // Notepad's "Unicode" is UTF-16 with a byte order mark; its "UTF-8" may carry one too.
    if (content.startsWith("\xFF\xFE"))
        m_encoding = Encoding::Utf16LE;
    else if (content.startsWith("\xFE\xFF"))
        m_encoding = Encoding::Utf16BE;
    // A UTF-16 file keeps its two-byte mark and is split only after decoding, because its
    // line-break bytes are two wide.
    if (m_encoding != Encoding::Utf8) {
        m_bom = content.left(2);
        loadWide(content.mid(2));
        return true;
    }
    // The UTF-8 mark is stripped before decoding and kept in m_bom so that save writes it back.
    if (content.startsWith("\xEF\xBB\xBF")) {
        m_bom = content.left(3);
        content.remove(0, 3);
    }

    // The whole content is decoded once only as a test: a single invalid UTF-8 sequence makes the
    // file GBK, and every line is then decoded as GBK.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString probe = utf8.decode(content); // decoding happens on conversion
    if (utf8.hasError())
        m_encoding = Encoding::Gbk;

    // One CR LF anywhere makes CR LF the break after every line that save writes; lines are split
    // at LF and lose a trailing CR.
    m_lineBreak = content.contains("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    // A final break leaves an empty last piece after the split; it is removed here and restored by
    // save. An empty file counts as ending with a break, so it loads as no lines.
    m_endsWithBreak = content.isEmpty() || content.endsWith('\n');
    QList<QByteArray> rawLines = content.split('\n');
    if (m_endsWithBreak && !rawLines.isEmpty())
        rawLines.removeLast();
    for (QByteArray &raw : rawLines) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        QString text;
        if (m_encoding == Encoding::Gbk) {
            QStringDecoder gbk("GBK");
            text = gbk.decode(raw);
        } else {
            text = QString::fromUtf8(raw);
        }
        m_lines.append({raw, text});
    }
    return true;
}

// Splits like load, but on the decoded text; each line's raw bytes are the line encoded again in
// the file's UTF-16 byte order, without its break.
void IniFile::loadWide(const QByteArray &content) {
    QStringDecoder decoder(m_encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE
                                                           : QStringConverter::Utf16BE,
                           QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(content);
    m_lineBreak = encode(text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n")
                                                               : QStringLiteral("\n"));
    m_endsWithBreak = text.isEmpty() || text.endsWith(u'\n');
    QStringList lines = text.split(u'\n');
    if (m_endsWithBreak && !lines.isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        m_lines.append({encode(line), line});
    }
}

// "  [ Main ] " gives "Main"; "[]" gives an empty name, not nullopt.
std::optional<QString> IniFile::sectionName(const QString &line) {
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(u'[') && trimmed.endsWith(u']'))
        return trimmed.mid(1, trimmed.size() - 2).trimmed();
    return std::nullopt;
}

namespace {

// The key of a "key=value" line, or a null string for other lines.
QString keyOf(const QString &line) {
    // A comment starts with ';' or '#' after blanks. A line with no '=', or with '=' first, has no
    // key: " size = 3" gives "size".
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
        return {};
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0)
        return {};
    return line.left(eq).trimmed();
}

} // namespace

// Lines before the first header belong to no section and never match. The scan goes through the
// whole file, so a section written twice is searched in both places, and the first key found wins.
// The value is whatever follows the first '=', trimmed, with one pair of enclosing double quotes
// removed: key = "a b" gives a b.
std::optional<QString> IniFile::value(const QString &section, const QString &key) const {
    bool inSection = false;
    for (const Line &line : m_lines) {
        if (const auto name = sectionName(line.text)) {
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const QString lineKey = keyOf(line.text);
        if (!lineKey.isEmpty() && lineKey.compare(key, Qt::CaseInsensitive) == 0) {
            QString value = line.text.mid(line.text.indexOf(u'=') + 1).trimmed();
            if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return std::nullopt;
}

QByteArray IniFile::encode(const QString &text) const {
    switch (m_encoding) {
    case Encoding::Gbk: {
        QStringEncoder gbk("GBK");
        return gbk.encode(text);
    }
    case Encoding::Utf16LE:
        return QStringEncoder(QStringConverter::Utf16LE).encode(text);
    case Encoding::Utf16BE:
        return QStringEncoder(QStringConverter::Utf16BE).encode(text);
    case Encoding::Utf8:
        break;
    }
    return text.toUtf8();
}

// The new line is always plain key=value, without blanks or quotes, whatever the old line looked
// like. Only the first occurrence of the section is searched, because the loop stops at the next
// header.
void IniFile::setValue(const QString &section, const QString &key, const QString &value) {
    const QString newText = key + QLatin1Char('=') + value;
    const Line newLine{encode(newText), newText};
    bool inSection = false;
    qsizetype sectionEnd = -1; // index after the last non-blank line of the section
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (const auto name = sectionName(line.text)) {
            if (inSection)
                break;
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        const QString lineKey = keyOf(line.text);
        if (!lineKey.isEmpty() && lineKey.compare(key, Qt::CaseInsensitive) == 0) {
            m_lines[i] = newLine;
            return;
        }
        // Blank lines do not move sectionEnd, so a new key lands after the section's last entry
        // and before the blank lines in front of the next header.
        if (!line.text.trimmed().isEmpty())
            sectionEnd = i + 1;
    }
    // For "[A]", "x=1", "", "[B]", sectionEnd is 2, so y=2 goes before the blank line.
    if (sectionEnd >= 0) {
        m_lines.insert(sectionEnd, newLine);
        return;
    }
    // The section is missing, so its header and the line are appended after whatever the last line
    // is.
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    m_lines.append({encode(header), header});
    m_lines.append(newLine);
}

// Every line but the last is followed by the recorded break; the last gets one only if the loaded
// file had one.
bool IniFile::save(QString *error) const {
    QByteArray content = m_bom;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        content += m_lines[i].raw;
        if (i + 1 < m_lines.size() || m_endsWithBreak)
            content += m_lineBreak;
    }
    return WriteFileAtomically(m_path, content, error);
}

QStringList IniFile::lines() const {
    QStringList texts;
    texts.reserve(m_lines.size());
    for (const Line &line : m_lines)
        texts.append(line.text);
    return texts;
}
