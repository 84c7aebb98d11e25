#include "app/ModuleLayout.h"

namespace ModuleLayout {

std::array<QRect, 2> LessonTiles(QSize area) {
    const int w = area.width();
    const int h = area.height();
    if (w >= 2 * LessonTileSize.width() + LessonTileSize.width() / 2) {
        const int top = (h - LessonTileSize.height()) / 2;
        return {QRect(QPoint(2 * w / 5 - LessonTileSize.width(), top), LessonTileSize),
                QRect(QPoint(6 * w / 10, top), LessonTileSize)};
    }
    // Below 800 pixels the rule above would push tile 1 past the left edge and tile 2 past the
    // right one: the tiles share the width with equal gaps instead, shrinking (in proportion)
    // once even 10-pixel gaps leave no room for their full size.
    constexpr int MinGap = 10;
    int tileWidth = qMin(LessonTileSize.width(), (w - 3 * MinGap) / 2);
    tileWidth = qMin(tileWidth, h * LessonTileSize.width() / LessonTileSize.height());
    tileWidth = qMax(tileWidth, 1);
    const QSize size(tileWidth, tileWidth * LessonTileSize.height() / LessonTileSize.width());
    const int gap = qMax(0, (w - 2 * tileWidth) / 3);
    const int top = (h - size.height()) / 2;
    return {QRect(QPoint(gap, top), size), QRect(QPoint(2 * gap + tileWidth, top), size)};
}

int PracticeTileWidth(int areaWidth) {
    if (areaWidth < 900)
        return 160;
    if (areaWidth < 1100)
        return 200;
    if (areaWidth >= 1500)
        return 290;
    return 240;
}

int PracticeTileHeight(int tileWidth) {
    return tileWidth + 50;
}

std::array<QRect, 4> PracticeTiles(QSize area) {
    const int w = area.width();
    const int tileWidth = PracticeTileWidth(w);
    const int tileHeight = PracticeTileHeight(tileWidth);
    const int top = (area.height() - tileHeight) / 2;
    const int step = 9 * w / 40;
    const int first = (step - tileWidth) / 2 + w / 20;
    std::array<QRect, 4> tiles;
    constexpr int MinGap = 10;
    if (step - tileWidth >= MinGap && first >= MinGap) {
        for (int i = 0; i < 4; ++i)
            tiles[i] = QRect(first + i * step, top, tileWidth, tileHeight);
        return tiles;
    }
    // In a narrow area (the main window at 800 pixels) the rule above would lay the tiles over
    // one another: they share the width with equal gaps instead, smaller where they must.
    const int narrow = qMax(1, qMin(tileWidth, (w - 5 * MinGap) / 4));
    const int narrowHeight = PracticeTileHeight(narrow);
    const int gap = qMax(0, (w - 4 * narrow) / 5);
    const int narrowTop = (area.height() - narrowHeight) / 2;
    for (int i = 0; i < 4; ++i)
        tiles[i] = QRect(gap + i * (narrow + gap), narrowTop, narrow, narrowHeight);
    return tiles;
}

std::array<QRect, FramePieceCount> TileFrame(const QRect &tile) {
    const int c = FrameCorner;
    const int edgeWidth = tile.width() - 8;
    const int edgeHeight = tile.height() - 8;
    std::array<QRect, FramePieceCount> r;
    r[LeftTop] = QRect(tile.left() - 10, tile.top() - 10, c, c);
    r[TopRow] = QRect(r[LeftTop].left() + c, r[LeftTop].top(), edgeWidth, c);
    r[RightTop] = QRect(r[TopRow].left() + edgeWidth, r[LeftTop].top(), c, c);
    r[LeftCol] = QRect(r[LeftTop].left(), r[LeftTop].top() + c, c, edgeHeight);
    r[LeftBot] = QRect(r[LeftTop].left(), r[LeftCol].top() + edgeHeight, c, c);
    // The bottom and right edges sit 4 pixels inside their corners, so they are 10 thick.
    r[BotRow] = QRect(r[LeftBot].left() + c, r[LeftBot].top() + 4, edgeWidth, c - 4);
    r[RightBot] = QRect(r[BotRow].left() + edgeWidth, r[LeftBot].top(), c, c);
    r[RightCol] = QRect(r[RightBot].left() + 4, r[RightTop].top() + c, c - 4, edgeHeight);
    return r;
}

NoticeRects NoWordsNotice(QSize area, QSize picture, QSize label) {
    const int left = (area.width() - picture.width() - label.width() - 20) / 2;
    const int top = (area.height() - picture.height()) / 2;
    return {QRect(QPoint(left, top), picture),
            QRect(QPoint(left + picture.width() + 20, top), label)};
}

int CloseButtonLeft(int panelWidth, int buttonWidth) {
    return panelWidth - buttonWidth - 10;
}

} // namespace ModuleLayout
