/*
 * Builds paper items from name/value pairs and writes them out as a shijuan paper file. It stores
 * each value as real paper files do: EncodeField on every attribute except item13, then XML
 * escaping.
 */
#include "SamplePaper.h"

#include "content/FieldCodec.h"

#include <QFile>

// Attribute names are read as UTF-8; values are kept as given, as decoded texts.
PaperItem PaperItemOf(int type,
                      std::initializer_list<std::pair<const char *, QString>> attributes) {
    PaperItem item;
    item.type = type;
    for (const auto &[name, value] : attributes)
        item.attributes.insert(QString::fromUtf8(name), value);
    return item;
}

bool WritePaper(const QString &path, const QList<PaperItem> &items) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<shijuan>\n";
    for (const PaperItem &item : items) {
        // The type goes out as the ty attribute and is encoded like every other value.
        xml += "<ti ty=\"" + EncodeField(QString::number(item.type)).toUtf8() + '"';
        for (auto it = item.attributes.cbegin(); it != item.attributes.cend(); ++it)
            xml += ' ' + it.key().toUtf8() + "=\"" +
                   (it.key() == u"item13" ? it.value() : EncodeField(it.value()))
                       .toHtmlEscaped()
                       .toUtf8() +
                   '"';
        xml += "/>\n";
    }
    xml += "</shijuan>\n";
    QFile file(path);
    // Open with WriteOnly truncates an existing file. Success needs every byte written; a missing
    // parent folder makes the open fail.
    return file.open(QIODevice::WriteOnly) && file.write(xml) == xml.size();
}
