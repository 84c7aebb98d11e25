#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <pugixml.hpp>

// One XML file, loaded for one operation. Declarations, comments, processing instructions and
// node order survive a load and save; whitespace between elements is not kept as nodes, so the
// child nodes of the document element are counted as the word files' record positions expect.
//
// A file is read in the encoding its byte order mark or declaration names (UTF-8, UTF-16,
// UTF-32, ISO-8859-1, GB2312, GBK, GB18030 and the other encodings the system's converters
// know). A save rewrites only the attribute values changed through setAttribute(): every other
// byte of the file (layout, line breaks, quotes, character references, encoding) stays as it was
// read, so a save grows the file by no more than the change, and other XML tools read it as
// before.
class XmlDocument {
public:
    // False (with a message in `error`) when the file is missing, unreadable or not XML.
    bool load(const QString &path, QString *error = nullptr);
    bool loadFromString(const QByteArray &xml, QString *error = nullptr);

    // Sets attribute `name` of `element` (an element of this loaded document) to `value`, adding
    // it when missing. False when the value holds a character XML cannot carry (control
    // characters other than tab and line breaks); nothing is changed then.
    bool setAttribute(pugi::xml_node element, const char *name, const QString &value,
                      QString *error = nullptr);

    // Replaces the file atomically: on any failure the old file stays whole. A loaded document
    // writes the bytes it read with the changes made through setAttribute(); a document built in
    // code (through document()) is written out indented, as UTF-8.
    bool save(const QString &path, QString *error = nullptr) const;
    QByteArray toBytes() const;

    pugi::xml_document &document() { return m_doc; }
    pugi::xml_node documentElement() const { return m_doc.document_element(); }

    // The child node of the document element at `position`, or a null node.
    pugi::xml_node childAt(int position) const;

    // The encoding the file was read in ("UTF-8" for a document built in code).
    QString encodingName() const;

private:
    struct Edit {
        qsizetype element; // offset of the element's name in m_text: which tag
        QByteArray name;
        QString value;
        qsizetype begin; // the old value's bytes in m_text, or the insertion point of a new one
        qsizetype end;
        char quote; // the quote around the old value; '"' for a new attribute
        bool added;
    };
    enum class Encoding { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Named };

    bool parse(QByteArray bytes, const QString &where, QString *error);
    bool decodeToUtf8(const QByteArray &bytes, const QString &where, QString *error);
    qsizetype offsetOf(const char *text) const;
    qsizetype endOfAttributes(qsizetype nameOffset) const;
    QByteArray escapedValue(const QString &value, char quote) const;
    void writeEdited(const std::function<void(const char *, qsizetype)> &sink) const;
    QByteArray editedText() const;
    QByteArray encoded(const QByteArray &utf8) const;
    void reset();

    pugi::xml_document m_doc;
    bool m_loaded = false;
    QByteArray m_text;        // the file as UTF-8, without a byte order mark
    QByteArray m_parseBuffer; // the copy pugixml parsed in place; its strings point into it
    QByteArray m_bom;         // the byte order mark the file began with
    Encoding m_encoding = Encoding::Utf8;
    QByteArray m_codecName;   // for Encoding::Named
    bool m_roundTrips = true; // re-encoding the text gives the file's bytes again
    QList<Edit> m_edits;
};

// Helpers between pugixml's UTF-8 and QString.
QString attributeText(const pugi::xml_node &node, const char *name);
// For documents built in code; loaded documents change through XmlDocument::setAttribute.
void setAttributeText(pugi::xml_node node, const char *name, const QString &value);
