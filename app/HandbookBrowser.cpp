/*
 * Scales the handbook's images as the text browser loads them. loadResource takes the base class's
 * result for an image, finds the width the page asks for, and shrinks a wider image smoothly to
 * that width times the device pixel ratio. The result is tagged with that ratio, so it is drawn at
 * the page's width without being scaled again.
 */
#include "app/HandbookBrowser.h"

#include <QImage>
#include <QTextBlock>
#include <QTextDocument>

HandbookBrowser::HandbookBrowser(QWidget *parent)
    : QTextBrowser(parent) {
}

QVariant HandbookBrowser::loadResource(int type, const QUrl &name) {
    QVariant data = QTextBrowser::loadResource(type, name);
    if (type != QTextDocument::ImageResource)
        return data;
    const qreal width = shownWidth(name);
    // An image with no width set in the page is passed through as loaded.
    if (width <= 0)
        return data;
    // The base class can hand back either a decoded QImage or the raw file bytes, and both are
    // handled.
    QImage picture = data.typeId() == QMetaType::QImage ? data.value<QImage>()
                                                        : QImage::fromData(data.toByteArray());
    const qreal ratio = devicePixelRatioF();
    // For a width of 400 at ratio 1.5 the target is 600 px: a 1200 px screenshot becomes 600 px
    // wide, and a 500 px one is returned unchanged.
    const int pixels = qRound(width * ratio);
    if (picture.isNull() || picture.width() <= pixels)
        return data;
    picture = picture.scaledToWidth(pixels, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

qreal HandbookBrowser::shownWidth(const QUrl &name) const {
    // Every fragment of the document is searched on each load, and the first image whose name
    // matches, as written or resolved against the page's source, decides the width.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QTextImageFormat image = format.toImageFormat();
            const QUrl url(image.name());
            if (url == name || source().resolved(url) == name)
                return image.width();
        }
    }
    return 0;
}
