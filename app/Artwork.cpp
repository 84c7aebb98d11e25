/*
 * Makes the program's pictures with QPainter and looks up copies rendered ahead of time in the
 * resources. Toolbar icons, tree icons and the notice picture are first read as raw premultiplied
 * ARGB bytes through BakedPicture, and are drawn by the same functions when that fails, so a
 * stored copy and a live drawing come from identical code. Tile pictures, the paper icon and the
 * frame pieces are always drawn. A badge is a rounded gradient square with a white glyph laid on a
 * 24-unit grid inside it. TreePicture keeps its results in a static array, one per slot.
 */
#include "app/Artwork.h"

#include "common/InstalledFont.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QResource>
#include <cmath>

namespace {

// Each value picks one case in drawGlyph; Letters and Gap share a case and differ only in text and
// size.
enum class Glyph {
    Book,
    Letters,
    Pencil,
    Sheet,
    Headphones,
    Bulb,
    Notebook,
    Grid,
    Gear,
    List,
    Gap
};

// Premultiplied ARGB32 is the format BakedPicture builds and BakedPictureBytes writes, so drawn
// and stored pictures match pixel for pixel.
QImage canvas(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The fill runs from 35% lighter at the top to 15% darker at the bottom, and the outline width
// scales with the badge: 1 px at 48 px. The rectangle is inset by 1 px so the stroke is not
// clipped at the image edge. The corner radius is 20% of the width, 9.6 px at 48.
void drawBadge(QPainter &p, const QRectF &r, const QColor &color) {
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, color.lighter(135));
    fill.setColorAt(1, color.darker(115));
    p.setPen(QPen(color.darker(140), r.width() / 48.0));
    p.setBrush(fill);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), r.width() * 0.2, r.width() * 0.2);
}

// Draws a white glyph inside the square `r`.
void drawGlyph(QPainter &p, Glyph glyph, const QRectF &r, const QColor &accent) {
    // For a 48 px toolbar badge the glyph square is 48 − 2 × 7.68 = 32.64 px wide, so u is 1.36
    // px.
    const qreal u = r.width() / 24.0; // one unit of a 24 x 24 grid
    auto at = [&](qreal x, qreal y) {
        return QPointF(r.left() + x * u, r.top() + y * u);
    };
    auto box = [&](qreal x, qreal y, qreal w, qreal h) {
        return QRectF(at(x, y), QSizeF(w * u, h * u));
    };
    const QPen line(Qt::white, 1.6 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Book: {
        QPainterPath left, right;
        left.moveTo(at(12, 7));
        left.cubicTo(at(9, 5), at(5, 5), at(3, 6));
        left.lineTo(at(3, 19));
        left.cubicTo(at(5, 18), at(9, 18), at(12, 20));
        right.moveTo(at(12, 7));
        right.cubicTo(at(15, 5), at(19, 5), at(21, 6));
        right.lineTo(at(21, 19));
        right.cubicTo(at(19, 18), at(15, 18), at(12, 20));
        // A translucent fill (alpha 70) lets the badge colour show through the pages under the
        // white outline.
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawPath(left);
        p.drawPath(right);
        p.drawLine(at(12, 7), at(12, 20));
        p.setPen(QPen(Qt::white, 0.9 * u, Qt::SolidLine, Qt::RoundCap));
        // Each page gets three text lines, each sloped by 0.6 units towards the spine.
        for (qreal y : {10.0, 13.0, 16.0}) {
            p.drawLine(at(5, y), at(10, y + 0.6));
            p.drawLine(at(14, y + 0.6), at(19, y));
        }
        break;
    }
    case Glyph::Letters:
    case Glyph::Gap: {
        // The family name is resolved to an installed face by InstalledFont, together with any
        // substitutions installed for it. The pixel size is truncated: with u = 1.36, "Aa" gets 14
        // px (from 14.96) and "a_c" gets 10 px (from 10.88).
        QFont font = InstalledFont(QStringLiteral("微软雅黑"));
        font.setBold(true);
        font.setPixelSize(int(glyph == Glyph::Letters ? 11 * u : 8 * u));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(box(0, 2, 24, 18), Qt::AlignCenter,
                   glyph == Glyph::Letters ? QStringLiteral("Aa") : QStringLiteral("a_c"));
        // The underline uses the badge colour lightened by 60%, not white.
        p.setPen(QPen(accent.lighter(160), 1.6 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at(5, 20), at(19, 20));
        break;
    }
    case Glyph::Pencil: {
        QPainterPath pencil;
        pencil.moveTo(at(16, 3));
        pencil.lineTo(at(21, 8));
        pencil.lineTo(at(9, 20));
        pencil.lineTo(at(3, 21));
        pencil.lineTo(at(4, 15));
        pencil.closeSubpath();
        p.setBrush(QColor(255, 255, 255, 90));
        p.drawPath(pencil);
        p.drawLine(at(13, 6), at(18, 11));
        p.drawLine(at(4, 15), at(9, 20));
        break;
    }
    case Glyph::Sheet: {
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawRoundedRect(box(5, 3, 14, 18), u, u);
        p.setPen(QPen(Qt::white, 1.0 * u, Qt::SolidLine, Qt::RoundCap));
        for (qreal y : {8.0, 11.0, 14.0})
            p.drawLine(at(8, y), at(16, y));
        // The tick is drawn last, with a wider red pen, so it lies over the sheet and its lines.
        p.setPen(QPen(QColor(255, 80, 80), 2.0 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(at(11, 17));
        tick.lineTo(at(14, 20));
        tick.lineTo(at(21, 12));
        p.drawPath(tick);
        break;
    }
    case Glyph::Headphones: {
        // Angles are in sixteenths of a degree, so 0 to 180 × 16 is the upper half of the circle:
        // the headband.
        p.drawArc(box(4, 4, 16, 16), 0, 180 * 16);
        p.setBrush(Qt::white);
        p.drawRoundedRect(box(3, 12, 4.5, 8), u, u);
        p.drawRoundedRect(box(16.5, 12, 4.5, 8), u, u);
        break;
    }
    case Glyph::Bulb: {
        p.setBrush(QColor(255, 255, 255, 80));
        QPainterPath bulb;
        bulb.moveTo(at(9, 16));
        bulb.cubicTo(at(4, 12), at(6, 3), at(12, 3));
        bulb.cubicTo(at(18, 3), at(20, 12), at(15, 16));
        bulb.closeSubpath();
        p.drawPath(bulb);
        p.drawLine(at(9, 18.5), at(15, 18.5));
        p.drawLine(at(10, 21), at(14, 21));
        p.drawLine(at(12, 8), at(12, 13));
        break;
    }
    case Glyph::Notebook: {
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawRoundedRect(box(5, 3, 15, 18), u, u);
        p.drawLine(at(8, 3), at(8, 21));
        QPainterPath star;
        // Ten points alternate between an outer radius of 4.5 units and an inner radius of 2
        // units, 36° apart. Starting at −90° puts the first point straight up.
        for (int i = 0; i < 10; ++i) {
            const double angle = -M_PI / 2 + i * M_PI / 5;
            const double radius = (i % 2 ? 2.0 : 4.5) * u;
            const QPointF point(at(14, 12).x() + radius * std::cos(angle),
                                at(14, 12).y() + radius * std::sin(angle));
            // The first point starts the path and every later point extends it.
            i ? star.lineTo(point) : star.moveTo(point);
        }
        star.closeSubpath();
        // The star has no outline and a yellow fill, so it stands out from the white strokes.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 225, 90));
        p.drawPath(star);
        break;
    }
    case Glyph::Grid: {
        p.setBrush(QColor(255, 255, 255, 90));
        for (qreal x : {4.0, 13.0})
            for (qreal y : {4.0, 13.0})
                p.drawRoundedRect(box(x, y, 7, 7), u, u);
        break;
    }
    case Glyph::Gear: {
        QPainterPath gear;
        const QPointF c = at(12, 12);
        // Sixteen vertices 22.5° apart alternate between radii of 9 and 6.5 units, which gives
        // eight teeth. The centre circle is drawn afterwards with the same translucent brush.
        for (int i = 0; i < 16; ++i) {
            const double angle = i * M_PI / 8;
            const double radius = (i % 2 ? 6.5 : 9.0) * u;
            const QPointF point(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
            i ? gear.lineTo(point) : gear.moveTo(point);
        }
        gear.closeSubpath();
        p.setBrush(QColor(255, 255, 255, 90));
        p.drawPath(gear);
        p.drawEllipse(c, 3 * u, 3 * u);
        break;
    }
    case Glyph::List: {
        p.setBrush(Qt::white);
        for (qreal y : {6.0, 12.0, 18.0}) {
            p.drawEllipse(at(5, y), 1.2 * u, 1.2 * u);
            p.drawLine(at(9, y), at(20, y));
        }
        break;
    }
    }
}

// The badge fills the whole square and the glyph sits in a square inset 16% on each side; the
// accent passed on is the badge colour itself.
QImage badgeImage(Glyph glyph, const QColor &color, int size) {
    QImage image = canvas(QSize(size, size));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r(0, 0, size, size);
    drawBadge(p, r, color);
    drawGlyph(p, glyph, r.adjusted(size * 0.16, size * 0.16, -size * 0.16, -size * 0.16), color);
    // Ending the painter before returning makes sure every stroke is in the image that is handed
    // back.
    p.end();
    return image;
}

QPixmap badge(Glyph glyph, const QColor &color, int size) {
    return QPixmap::fromImage(badgeImage(glyph, color, size));
}

// The code is a UTF-16 literal, so the table stays constant and is compared through QStringView
// without building a QString.
struct ToolbarEntry {
    const char16_t *code;
    Glyph glyph;
    QColor color;
};

// The table order is the order ToolbarIconCodes reports, and lookups return the first match, so
// each code should appear once.
const ToolbarEntry ToolbarEntries[] = {
    {u"kwxx", Glyph::Book, QColor(46, 125, 200)},
    {u"dcxx", Glyph::Letters, QColor(56, 160, 80)},
    {u"dclx", Glyph::Pencil, QColor(230, 130, 40)},
    {u"jzlx", Glyph::Sheet, QColor(120, 80, 180)},
    {u"dctx", Glyph::Headphones, QColor(20, 150, 150)},
    {u"qsbdc", Glyph::Bulb, QColor(215, 165, 20)},
    {u"scb", Glyph::Notebook, QColor(200, 60, 70)},
    {u"zxxx", Glyph::Grid, QColor(70, 90, 180)},
    {u"sz", Glyph::Gear, QColor(110, 120, 130)},
};

} // namespace

namespace Artwork {

// A stored copy comes first, a drawing second; an unknown code yields a null QIcon rather than a
// blank picture.
QIcon ToolbarIcon(const QString &code) {
    QImage picture = BakedToolbarPicture(code);
    if (picture.isNull())
        picture = DrawToolbarPicture(code);
    return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

QStringList ToolbarIconCodes() {
    QStringList codes;
    for (const ToolbarEntry &entry : ToolbarEntries)
        codes.append(QString::fromUtf16(entry.code));
    return codes;
}

// A straight search of the table; a code not in it gives a null image, which ToolbarIcon turns
// into an empty icon.
QImage DrawToolbarPicture(const QString &code) {
    for (const ToolbarEntry &entry : ToolbarEntries)
        if (QStringView(entry.code) == code)
            return badgeImage(entry.glyph, entry.color, ToolbarPictureSize);
    return {};
}

QString BakedToolbarPicturePath(const QString &code) {
    return QStringLiteral(":/veltaro/artwork/%1.argb").arg(code);
}

// Rows are appended without any padding, width × 4 bytes each: a 48 px icon makes 48 × 48 × 4 =
// 9216 bytes, the exact count BakedPicture checks for.
QByteArray BakedPictureBytes(const QImage &picture) {
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray bytes;
    for (int y = 0; y < pixels.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(pixels.constScanLine(y)),
                     qsizetype(pixels.width()) * 4);
    return bytes;
}

QImage BakedToolbarPicture(const QString &code) {
    return BakedPicture(BakedToolbarPicturePath(code), ToolbarPictureSize);
}

QImage BakedPicture(const QString &path, int side) {
    const QResource resource(path);
    // An empty file stands for a picture the build could not draw as the program would.
    const QByteArray bytes = resource.isValid() ? resource.uncompressedData() : QByteArray();
    // Anything but exactly side × side × 4 bytes counts as no picture, and so does an empty file:
    // 20 px tree icons need 1600 bytes and the 96 px notice needs 36864. A null result makes
    // callers draw the picture instead.
    if (side <= 0 || bytes.size() != qsizetype(side) * side * 4)
        return {};
    // The QImage only wraps the resource bytes; copy() gives it pixels of its own, so it stays
    // valid after the QByteArray is gone.
    return QImage(reinterpret_cast<const uchar *>(bytes.constData()), side, side, side * 4,
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

QString BakedProgramIconPath(int side) {
    return QStringLiteral(":/veltaro/artwork/icon-%1.argb").arg(side);
}

// Tiles 1 to 5 have their own badges; any other value, including 6, 0 or a negative, gets the
// pencil.
QPixmap TilePicture(int tile, int size) {
    switch (tile) {
    case 1:
        return badge(Glyph::Book, QColor(46, 125, 200), size);
    case 2:
        return badge(Glyph::List, QColor(56, 160, 80), size);
    case 3:
        return badge(Glyph::Bulb, QColor(215, 150, 20), size);
    case 4:
        return badge(Glyph::Headphones, QColor(20, 150, 150), size);
    case 5:
        return badge(Glyph::Gap, QColor(120, 80, 180), size);
    default:
        return badge(Glyph::Pencil, QColor(220, 90, 60), size);
    }
}

namespace {

struct TreeEntry {
    Glyph glyph;
    QColor color;
};

const TreeEntry TreeEntries[TreePictureCount] = {{Glyph::Grid, QColor(70, 90, 180)},
                                                 {Glyph::Book, QColor(46, 125, 200)},
                                                 {Glyph::Book, QColor(230, 130, 40)},
                                                 {Glyph::List, QColor(56, 160, 80)},
                                                 {Glyph::Pencil, QColor(200, 60, 70)}};

// Indexes past the list repeat it.
int treeSlot(int index) {
    // The double remainder keeps negative indexes in range: −1 % 5 is −1, plus 5 is 4, and 4 % 5
    // is 4. Index 7 gives 2.
    return ((index % TreePictureCount) + TreePictureCount) % TreePictureCount;
}

} // namespace

QImage DrawTreePicture(int index) {
    const TreeEntry &entry = TreeEntries[treeSlot(index)];
    return badgeImage(entry.glyph, entry.color, TreePictureSize);
}

QString BakedTreePicturePath(int index) {
    return QStringLiteral(":/veltaro/artwork/tree-%1.argb").arg(treeSlot(index));
}

QPixmap TreePicture(int index) {
    const int i = treeSlot(index);
    // Every node of the tree uses one of these: each is read (or drawn) once.
    static QPixmap cache[TreePictureCount];
    if (cache[i].isNull()) {
        const QImage baked = BakedPicture(BakedTreePicturePath(i), TreePictureSize);
        cache[i] = QPixmap::fromImage(baked.isNull() ? DrawTreePicture(i) : baked);
    }
    return cache[i];
}

QIcon PaperIcon() {
    // Drawn again at 20 px on every call; nothing is cached.
    return QIcon(badge(Glyph::Sheet, QColor(120, 80, 180), 20));
}

QPixmap NoticePicture() {
    const QImage baked = BakedPicture(BakedNoticePicturePath(), NoticePictureSize);
    return QPixmap::fromImage(baked.isNull() ? DrawNoticePicture() : baked);
}

QString BakedNoticePicturePath() {
    return QStringLiteral(":/veltaro/artwork/notice.argb");
}

QImage DrawNoticePicture() {
    QImage image = canvas(QSize(NoticePictureSize, NoticePictureSize));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The yellow pen stays set for the "!" below, so the mark is yellow on the dark disc. The disc
    // fills 86 of the 96 px, inset 5 px, which leaves room for the 6 px ring.
    p.setPen(QPen(QColor(255, 214, 0), 6));
    p.setBrush(QColor(60, 60, 60));
    p.drawEllipse(QRectF(5, 5, 86, 86));
    QFont font = InstalledFont(QStringLiteral("微软雅黑"));
    font.setBold(true);
    font.setPixelSize(60);
    p.setFont(font);
    p.drawText(QRectF(5, 5, 86, 86), Qt::AlignCenter, QStringLiteral("!"));
    p.end();
    return image;
}

QPixmap FramePicture(ModuleLayout::FramePiece piece, QSize size) {
    using namespace ModuleLayout;
    // A zero or negative size is raised to 1 × 1 so the canvas and painter always have pixels to
    // work on.
    QImage image = canvas(size.expandedTo(QSize(1, 1)));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor glow(255, 220, 90, 230);
    const QColor halo(255, 220, 90, 70);
    const QColor fade(255, 220, 90, 0);
    const QRectF r(QPointF(0, 0), QSizeF(image.size()));
    // The glow is brightest where the frame meets the tile and fades outwards.
    auto linear = [&](QPointF from, QPointF to) {
        QLinearGradient g(from, to);
        g.setColorAt(0, fade);
        g.setColorAt(0.6, halo);
        g.setColorAt(1, glow);
        p.fillRect(r, g);
    };
    auto radial = [&](QPointF centre) {
        // The radius is FrameCorner − 2 and the centre is 4 px from the corner touching the tile,
        // so the glow spreads outward from there. Past the radius the padded spread keeps the last
        // colour, which is transparent.
        QRadialGradient g(centre, FrameCorner - 2);
        g.setColorAt(0, glow);
        g.setColorAt(0.4, halo);
        g.setColorAt(1, fade);
        p.fillRect(r, g);
    };
    switch (piece) {
    case TopRow:
        linear(r.topLeft(), QPointF(0, r.height() - 4));
        break;
    case BotRow:
        linear(r.bottomLeft(), QPointF(0, 0));
        break;
    case LeftCol:
        linear(r.topLeft(), QPointF(r.width() - 4, 0));
        break;
    case RightCol:
        linear(r.topRight(), QPointF(0, 0));
        break;
    case LeftTop:
        radial(QPointF(r.width() - 4, r.height() - 4));
        break;
    case RightTop:
        radial(QPointF(4, r.height() - 4));
        break;
    case LeftBot:
        radial(QPointF(r.width() - 4, 4));
        break;
    case RightBot:
        radial(QPointF(4, 4));
        break;
    // Any other piece is left fully transparent.
    default:
        break;
    }
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace Artwork
