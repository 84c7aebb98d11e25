/*
 * Paints the demo book's pages and pictures. FontFor and FontMeasure give the fonts and text sizes
 * a layout uses, and DrawPage paints a laid-out page with them, so measuring and drawing share
 * FontFor and textFlags. DrawPicture, DrawAnimationFrames and DrawMark paint a PictureSpec's
 * symbol and caption. Every symbol is filled as an outline through drawSymbol. All text uses one
 * font family.
 */
#include "tools/kit/PageDrawer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace {

const QString FontFamily = QStringLiteral("Noto Sans CJK SC");

QColor colorOr(const QString &name, QColor fallback) {
    // An empty or unparsable name gives the fallback.
    const QColor color = QColor::fromString(name);
    return color.isValid() ? color : fallback;
}

// The font of `family` at most `pixels` high in which `text` fits into `width`.
QFont fittingFont(const QString &text, int pixels, int width, bool bold = false) {
    QFont font(FontFamily);
    font.setBold(bold);
    // Steps down one pixel at a time and keeps the first size that fits. If none fits, the font
    // ends at 7 pixels. A starting size of 6 or less leaves the font's default size.
    for (; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}

// Large symbols are filled as outlines: the same picture on every run and in every thread,
// whatever the glyph caches hold.
void drawSymbol(QPainter &painter, const QRectF &area, const QFont &font, const QString &symbol,
                const QColor &color) {
    QPainterPath path;
    // The path is built at the origin, then shifted so its bounding box is centred in the area.
    // The symbol is centred by its ink, not its baseline.
    path.addText(0, 0, font, symbol);
    const QRectF bounds = path.boundingRect();
    path.translate(area.center() - bounds.center());
    painter.fillPath(path, color);
}

int textFlags(bool wrap) {
    // Used both for drawing and for measuring, so wrapped sizes match what is drawn.
    return Qt::AlignLeft | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
}

QColor colorFor(TextStyle style) {
    switch (style) {
    case TextStyle::LessonBand:
        return Qt::white;
    case TextStyle::Heading:
    case TextStyle::ContentsTitle:
        return QColor(0x1d, 0x3d, 0x7a);
    case TextStyle::HeadingNote:
    case TextStyle::Plain:
    case TextStyle::Footer:
        return QColor(0x55, 0x55, 0x55);
    case TextStyle::Speaker:
        return QColor(0xb0, 0x3a, 0x2e);
    case TextStyle::CardWord:
    case TextStyle::BoxWord:
        return QColor(0x0b, 0x5e, 0x4f);
    case TextStyle::NoteText:
        return QColor(0x7a, 0x4b, 0x00);
    case TextStyle::Link:
        return QColor(0x2f, 0x6f, 0xb5);
    // Styles without a case here, Sentence among them, are near-black.
    default:
        return QColor(0x22, 0x22, 0x22);
    }
}

} // namespace

QFont FontFor(TextStyle style) {
    QFont font(FontFamily);
    // The default is 30 pixels regular, which Speaker (bold) and Sentence keep.
    int pixels = 30;
    bool bold = false;
    switch (style) {
    case TextStyle::LessonBand:
        pixels = 38;
        bold = true;
        break;
    case TextStyle::Heading:
        pixels = 32;
        bold = true;
        break;
    case TextStyle::HeadingNote:
        pixels = 24;
        break;
    case TextStyle::Speaker:
        bold = true;
        break;
    case TextStyle::Sentence:
        break;
    case TextStyle::CardWord:
        pixels = 28;
        bold = true;
        break;
    case TextStyle::CardMeaning:
        pixels = 22;
        break;
    case TextStyle::BoxWord:
        pixels = 30;
        break;
    case TextStyle::NoteText:
        pixels = 26;
        break;
    case TextStyle::Plain:
        pixels = 26;
        break;
    case TextStyle::ContentsTitle:
        pixels = 46;
        bold = true;
        break;
    case TextStyle::ContentsEntry:
    case TextStyle::ContentsPage:
        pixels = 30;
        break;
    case TextStyle::Footer:
        pixels = 22;
        break;
    case TextStyle::Link:
        pixels = 26;
        bold = true;
        break;
    }
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

TextMeasure FontMeasure() {
    return [](TextStyle style, const QString &text, int width) {
        const QFontMetrics metrics(FontFor(style));
        // A width of 0 or less measures one unwrapped line. Otherwise the text is wrapped in a box
        // 100000 pixels high, and both results are one pixel wider than measured.
        if (width <= 0)
            return QSize(metrics.horizontalAdvance(text) + 1, metrics.height());
        const QRect bounds =
            metrics.boundingRect(QRect(0, 0, width, 100000), textFlags(true), text);
        return QSize(bounds.width() + 1, bounds.height());
    };
}

QImage DrawPage(const LaidOutPage &page, const PageGeometry &geometry) {
    QImage image(geometry.page, QImage::Format_RGB32);
    image.fill(QColor(0xfd, 0xfb, 0xf4));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The fold between the two pages of the spread.
    if (page.name != u"目录") {
        const int fold = geometry.page.width() / 2;
        painter.fillRect(QRect(fold - 1, 0, 2, geometry.page.height()), QColor(0xe2, 0xdc, 0xcc));
    }
    // Shapes are drawn in list order, all before the texts, so text lies on top.
    for (const PageShape &shape : page.shapes) {
        switch (shape.kind) {
        case ShapeKind::Band:
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0x2f, 0x6f, 0xb5));
            painter.drawRoundedRect(shape.rect, 10, 10);
            break;
        case ShapeKind::Card:
            painter.setPen(QPen(QColor(0x0b, 0x5e, 0x4f), 2));
            painter.setBrush(QColor(0xe6, 0xf4, 0xef));
            painter.drawRoundedRect(shape.rect, 8, 8);
            break;
        case ShapeKind::WordBox:
            painter.setPen(QPen(QColor(0x0b, 0x5e, 0x4f), 2, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(shape.rect, 8, 8);
            break;
        case ShapeKind::NoteBox:
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xff, 0xf1, 0xc9));
            painter.drawRoundedRect(shape.rect, 6, 6);
            break;
        case ShapeKind::Rule:
            painter.fillRect(shape.rect, QColor(0x1d, 0x3d, 0x7a));
            break;
        case ShapeKind::Picture:
            // The picture is made at the rectangle's size, so drawImage does not scale it.
            painter.drawImage(shape.rect, DrawPicture(shape.picture, shape.rect.size()));
            break;
        }
    }
    for (const PageText &text : page.texts) {
        painter.setFont(FontFor(text.style));
        painter.setPen(colorFor(text.style));
        painter.drawText(text.rect, textFlags(text.wrap), text.text);
    }
    painter.end();
    return image;
}

QImage DrawPicture(const PictureSpec &picture, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = colorOr(picture.color, QColor(0x2f, 0x6f, 0xb5));
    QColor light = color;
    light.setAlpha(40);
    painter.setPen(QPen(color, 3));
    painter.setBrush(light);
    painter.drawRoundedRect(QRectF(image.rect()).adjusted(3, 3, -3, -3), 14, 14);
    // A caption takes a fifth of the height. At 300 pixels high, the caption band is 60 and the
    // symbol starts from 148 pixels (240 × 0.62), fitted into the width less 20.
    const int captionHeight = picture.caption.isEmpty() ? 0 : size.height() / 5;
    painter.setFont(fittingFont(picture.symbol, int((size.height() - captionHeight) * 0.62),
                                size.width() - 20));
    painter.setPen(color);
    drawSymbol(painter, QRectF(0, 0, size.width(), size.height() - captionHeight), painter.font(),
               picture.symbol, color);
    if (captionHeight > 0) {
        // The caption starts from 70% of its band, 42 pixels in the example, and is drawn 8 pixels
        // above the bottom.
        painter.setFont(fittingFont(picture.caption, int(captionHeight * 0.7), size.width() - 16));
        painter.setPen(QColor(0x33, 0x33, 0x33));
        painter.drawText(QRect(0, size.height() - captionHeight - 8, size.width(), captionHeight),
                         Qt::AlignCenter, picture.caption);
    }
    painter.end();
    return image;
}

// A frameCount of 0 or less gives no frames. phase runs from 0 towards 1. Over one loop, the eight
// evenly spaced rays turn one eighth of a circle, so the last frame leads smoothly back into the
// first.
QList<QImage> DrawAnimationFrames(const PictureSpec &picture, QSize size, int frameCount) {
    QList<QImage> frames;
    const QColor color = colorOr(picture.color, QColor(0x2f, 0x9e, 0x44));
    for (int frame = 0; frame < frameCount; ++frame) {
        const double phase = double(frame) / frameCount;
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Rays turn slowly behind the symbol.
        painter.setPen(Qt::NoPen);
        QColor ray = color;
        ray.setAlpha(50);
        painter.setBrush(ray);
        const QPointF centre(size.width() / 2.0, size.height() * 0.42);
        const double radius = size.height() * 0.45;
        for (int i = 0; i < 8; ++i) {
            // With 12 frames, frame 3 has phase 0.25, which turns every ray by 11.25 degrees. Each
            // wedge is 0.3 radians wide.
            const double angle = (i / 8.0 + phase / 8.0) * 2 * std::numbers::pi;
            QPainterPath wedge;
            wedge.moveTo(centre);
            wedge.lineTo(centre + QPointF(std::cos(angle), std::sin(angle)) * radius);
            wedge.lineTo(centre + QPointF(std::cos(angle + 0.3), std::sin(angle + 0.3)) * radius);
            wedge.closeSubpath();
            painter.drawPath(wedge);
        }
        // bounce follows one sine cycle per loop. In frame 3 of 12 it is 1: the symbol is 0.48 of
        // the height and lifted 6 pixels.
        const double bounce = std::sin(phase * 2 * std::numbers::pi);
        QFont symbolFont(FontFamily);
        symbolFont.setPixelSize(int(size.height() * (0.42 + 0.06 * bounce)));
        painter.setFont(symbolFont);
        painter.setPen(color);
        const QRectF symbolRect(0, -bounce * 6, size.width(), size.height() * 0.84);
        drawSymbol(painter, symbolRect, painter.font(), picture.symbol, color);
        if (!picture.caption.isEmpty()) {
            // The caption is bold, starts from an eighth of the height, and sits in a band from
            // 78% of the height down.
            painter.setFont(
                fittingFont(picture.caption, size.height() / 8, size.width() - 10, true));
            painter.drawText(QRect(0, int(size.height() * 0.78), size.width(), size.height() / 5),
                             Qt::AlignCenter, picture.caption);
        }
        painter.end();
        frames.append(image);
    }
    return frames;
}

QImage DrawMark(const PictureSpec &mark, int size) {
    // A square with a transparent background, so only the symbol covers whatever the mark is drawn
    // over. The colour falls back to red, and the symbol starts at 90% of the size.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(fittingFont(mark.symbol, int(size * 0.9), size - 4, true));
    painter.setPen(colorOr(mark.color, Qt::red));
    drawSymbol(painter, image.rect(), painter.font(), mark.symbol, colorOr(mark.color, Qt::red));
    painter.end();
    return image;
}
