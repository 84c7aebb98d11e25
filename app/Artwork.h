#pragma once

#include "app/ModuleLayout.h"

#include <QIcon>
#include <QPixmap>

// The program's own pictures, drawn at run time: toolbar and tile icons, tree icons, the paper
// icon of the test-paper menu, the "no words" picture and the pieces of the glowing tile frame.
namespace Artwork {

// The icon of a toolbar button, by its module code (kwxx, dcxx, dclx, jzlx, dctx, qsbdc, scb,
// zxxx, sz).
QIcon ToolbarIcon(const QString &code);
// The picture of tile 1..6, `size` pixels square.
QPixmap TilePicture(int tile, int size);
// Icon `index` of the content tree's icon list (0 edition, 1 volume, 2 open volume, 3 unit,
// 4 chosen unit; other indexes repeat the list).
QPixmap TreePicture(int index);
QIcon PaperIcon();
QPixmap NoticePicture();
QPixmap FramePicture(ModuleLayout::FramePiece piece, QSize size);

} // namespace Artwork
