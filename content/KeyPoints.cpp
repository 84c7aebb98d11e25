#include "content/KeyPoints.h"

#include "content/FieldCodec.h"
#include "content/XmlDocument.h"

QString KeyPointsFileName(int volume) {
    return QStringLiteral("book%1_dyzs.xml").arg(volume + 12);
}

KeyPointsRead ReadKeyPoints(const QString &path, int unitNumber) {
    KeyPointsRead result;
    XmlDocument doc;
    if (!doc.load(path, &result.error))
        return result;
    result.fileRead = true;
    const QByteArray name = "lesson" + QByteArray::number(unitNumber);
    const pugi::xml_node element = doc.documentElement().child(name.constData());
    if (!element)
        return result;
    result.found = true;
    result.text = DecodeField(attributeText(element, "LessonInfo"));
    return result;
}
