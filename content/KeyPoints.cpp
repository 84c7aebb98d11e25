/*
 * Reads one unit's key points from a volume's key-points XML file, checking the size before
 * anything is parsed. The file is measured, parsed with XmlDocument and searched for the unit's
 * element by name. Only after the document is released is the LessonInfo attribute decoded with
 * DecodeField.
 */
#include "content/KeyPoints.h"

#include "content/ContentPaths.h"
#include "content/FieldCodec.h"
#include "content/XmlDocument.h"

#include <QFileInfo>

QString KeyPointsFileName(int volume) {
    // Volume 1 gives book13_dyzs.xml.
    return QStringLiteral("book%1_dyzs.xml").arg(volume + 12);
}

KeyPointsRead ReadKeyPoints(const QString &path, int unitNumber) {
    KeyPointsRead result;
    // The size first: a file too large is not read at all.
    result.fileBytes = QFileInfo(ContentPaths::readable(path)).size();
    // Sizes in the message are in megabytes: a 13,107,200-byte file shows as 12.5 MB against a
    // limit of 12.
    if (result.fileBytes > MaxKeyPointsFileBytes) {
        result.tooLarge = true;
        result.error = QStringLiteral("%1 is %2 MB; key-points files over %3 MB are not opened")
                           .arg(path)
                           .arg(double(result.fileBytes) / (1024 * 1024), 0, 'f', 1)
                           .arg(MaxKeyPointsFileBytes / (1024 * 1024));
        return result;
    }
    QString field;
    {
        // The document goes before the field is decoded: the two never take memory together.
        XmlDocument doc;
        if (!doc.load(path, &result.error))
            return result;
        result.fileRead = true;
        const QByteArray name = "lesson" + QByteArray::number(unitNumber);
        const pugi::xml_node element = doc.documentElement().child(name.constData());
        // A file without the unit's element counts as read but not found, with an empty text.
        if (!element)
            return result;
        result.found = true;
        field = attributeText(element, "LessonInfo");
    }
    result.text = DecodeField(field);
    return result;
}
