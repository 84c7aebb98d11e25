#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <array>

// Placement rules of the module area, as pure functions of the area's size (all divisions
// truncate). The widgets only apply the rectangles.
namespace ModuleLayout {

inline constexpr QSize LessonTileSize{320, 257};
inline constexpr int FrameCorner = 14;

// Tiles 1 and 2: tile 1 ends at 2W/5, tile 2 starts at 6W/10; both centred vertically. An area
// narrower than 800 pixels spaces them evenly and, where it must, shrinks them to stay inside.
std::array<QRect, 2> LessonTiles(QSize area);

// Width of tiles 3 to 6 for a module page `areaWidth` wide: 160 below 900, 200 below 1100,
// 240 below 1500, 290 from 1500 up.
int PracticeTileWidth(int areaWidth);
// Their height: room for the square icon and the title under it.
int PracticeTileHeight(int tileWidth);
// Tiles 3 to 6: the first at (9W/40 - width)/2 + W/20, each next 9W/40 further right. Where that
// would leave less than 10 pixels between them, they share the width with equal gaps, smaller
// where they must.
std::array<QRect, 4> PracticeTiles(QSize area);

// The eight pieces of the glowing frame around a tile, in this order: top-left corner, top edge,
// top-right corner, left edge, bottom-left corner, bottom edge, bottom-right corner, right edge.
// The frame reaches 10 pixels beyond the tile on every side.
enum FramePiece {
    LeftTop,
    TopRow,
    RightTop,
    LeftCol,
    LeftBot,
    BotRow,
    RightBot,
    RightCol,
    FramePieceCount
};
std::array<QRect, FramePieceCount> TileFrame(const QRect &tile);

// The "no words" notice: picture and label side by side, 20 pixels apart, centred in the area.
struct NoticeRects {
    QRect picture;
    QRect label;
};
NoticeRects NoWordsNotice(QSize area, QSize picture, QSize label);

// The close button of the listening choice panel keeps 10 pixels from the panel's right edge.
int CloseButtonLeft(int panelWidth, int buttonWidth);

} // namespace ModuleLayout
