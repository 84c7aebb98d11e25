#pragma once

#include "app/ModuleLayout.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The program's own pictures, drawn at run time: toolbar and tile icons, tree icons, the paper
// icon of the test-paper menu, the "no words" picture and the pieces of the glowing tile frame.
namespace Artwork {

// The icon of a toolbar button, by its module code (kwxx, dcxx, dclx, jzlx, dctx, qsbdc, scb,
// zxxx, sz): the picture the build drew (BakedToolbarPicture), else drawn now.
QIcon ToolbarIcon(const QString &code);
// The codes of the toolbar icons, in toolbar order.
QStringList ToolbarIconCodes();
// A toolbar icon's picture, ToolbarPictureSize pixels square; null for an unknown code.
inline constexpr int ToolbarPictureSize = 48;
QImage DrawToolbarPicture(const QString &code);
// The picture drawn by the build (its raw premultiplied pixels in the program's resources, so
// that the first frame does not draw the icons); null where the build drew none. The letters
// of the word-study icon are drawn with the CJK face the program depends on, as the build has it.
QImage BakedToolbarPicture(const QString &code);
QString BakedToolbarPicturePath(const QString &code);
// A picture's pixels as the build stores them.
QByteArray BakedPictureBytes(const QImage &picture);
// A square picture the build stored under `path` in the program's resources; null when there is
// none of that size.
QImage BakedPicture(const QString &path, int side);
// Where the build stores the program icon's picture of `side` pixels, read from its PNG file.
QString BakedProgramIconPath(int side);
// The picture of tile 1..6, `size` pixels square.
QPixmap TilePicture(int tile, int size);
// Icon `index` of the content tree's icon list (0 edition, 1 volume, 2 open volume, 3 unit,
// 4 chosen unit; other indexes repeat the list), TreePictureSize pixels square: the picture the
// build drew, else drawn now.
inline constexpr int TreePictureCount = 5;
inline constexpr int TreePictureSize = 20;
QPixmap TreePicture(int index);
QImage DrawTreePicture(int index);
QString BakedTreePicturePath(int index);
QIcon PaperIcon();
// The "no words" picture, NoticePictureSize pixels square: the one the build drew, else drawn now.
inline constexpr int NoticePictureSize = 96;
QPixmap NoticePicture();
QImage DrawNoticePicture();
QString BakedNoticePicturePath();
QPixmap FramePicture(ModuleLayout::FramePiece piece, QSize size);

} // namespace Artwork
