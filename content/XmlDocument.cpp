#include "content/XmlDocument.h"

#include "content/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_declaration |
                                  pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;

// The declaration is written only when the file had one.
constexpr unsigned SaveOptions = pugi::format_indent | pugi::format_no_declaration;

struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void *data, size_t size) override {
        bytes.append(static_cast<const char *>(data), qsizetype(size));
    }
};

} // namespace

bool XmlDocument::load(const QString &path, QString *error) {
    // pugixml reads the file itself: one buffer, parsed in place, no copy through QFile.
#ifdef Q_OS_WIN
    const pugi::xml_parse_result parsed =
        m_doc.load_file(reinterpret_cast<const wchar_t *>(path.utf16()), ParseOptions);
#else
    const pugi::xml_parse_result parsed =
        m_doc.load_file(QFile::encodeName(path).constData(), ParseOptions);
#endif
    if (parsed && m_doc.document_element()) {
        m_sourceSize = QFileInfo(path).size();
        return true;
    }
    if (error) {
        if (parsed.status == pugi::status_file_not_found || parsed.status == pugi::status_io_error)
            *error = QStringLiteral("cannot read %1").arg(path);
        else if (parsed)
            *error = QStringLiteral("%1: no document element").arg(path);
        else
            *error = QStringLiteral("%1: not valid XML (%2 at byte %3)")
                         .arg(path, QString::fromUtf8(parsed.description()))
                         .arg(parsed.offset);
    }
    m_doc.reset();
    return false;
}

bool XmlDocument::loadFromString(const QByteArray &xml, QString *error) {
    const pugi::xml_parse_result parsed =
        m_doc.load_buffer(xml.constData(), size_t(xml.size()), ParseOptions);
    if (!parsed || !m_doc.document_element()) {
        if (error) {
            *error = parsed ? QStringLiteral("no document element")
                            : QStringLiteral("not valid XML (%1 at byte %2)")
                                  .arg(QString::fromUtf8(parsed.description()))
                                  .arg(parsed.offset);
        }
        m_doc.reset();
        return false;
    }
    return true;
}

QByteArray XmlDocument::toBytes() const {
    ByteWriter writer;
    m_doc.save(writer, "  ", SaveOptions, pugi::encoding_utf8);
    return writer.bytes;
}

bool XmlDocument::save(const QString &path, QString *error) const {
    // Streams straight into the atomic file: a word file is about a megabyte, and building it
    // whole in a fresh buffer first costs more than writing it.
    struct FileWriter : pugi::xml_writer {
        AtomicFile *file = nullptr;
        QByteArray chunk;
        void write(const void *data, size_t size) override {
            chunk.append(static_cast<const char *>(data), qsizetype(size));
            if (chunk.size() >= 64 * 1024)
                flush();
        }
        void flush() {
            file->write(chunk.constData(), chunk.size());
            chunk.resize(0);
        }
    };
    AtomicFile file(path);
    file.open();
    FileWriter writer;
    writer.file = &file;
    writer.chunk.reserve(80 * 1024);
    m_doc.save(writer, "  ", SaveOptions, pugi::encoding_utf8);
    writer.flush();
    return file.commit(error);
}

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
    return QString::fromUtf8(node.attribute(name).value());
}

void setAttributeText(pugi::xml_node node, const char *name, const QString &value) {
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    attribute.set_value(value.toUtf8().constData());
}
