#pragma once

#include <QString>
#include <pugixml.hpp>

// One XML file, loaded for one operation. Declarations, comments, processing instructions and
// node order survive a load and save; whitespace between elements is not kept as nodes, so the
// child nodes of the document element are counted as the word files' record positions expect.
class XmlDocument {
public:
    // False (with a message in `error`) when the file is missing, unreadable or not XML.
    bool load(const QString &path, QString *error = nullptr);
    bool loadFromString(const QByteArray &xml, QString *error = nullptr);

    // Replaces the file atomically: on any failure the old file stays whole.
    bool save(const QString &path, QString *error = nullptr) const;
    QByteArray toBytes() const;

    pugi::xml_document &document() { return m_doc; }
    pugi::xml_node documentElement() const { return m_doc.document_element(); }

    // The child node of the document element at `position`, or a null node.
    pugi::xml_node childAt(int position) const;

private:
    pugi::xml_document m_doc;
    qint64 m_sourceSize = 0;
};

// Helpers between pugixml's UTF-8 and QString.
QString attributeText(const pugi::xml_node &node, const char *name);
void setAttributeText(pugi::xml_node node, const char *name, const QString &value);
