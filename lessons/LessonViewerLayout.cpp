/*
 * Computes the viewer's geometry as pure functions of sizes and rectangles. LayOutViewer splits
 * the window into the page area, the toggle strip and the control area, and places the bottom bar.
 * BottomButtonGeometry sizes that bar and its buttons. FitScalePercent, PictureSize and
 * PictureLeft size and centre the picture, and the bubble and panel functions place pop-ups around
 * a region's placed rectangle. Products of scales and sizes are widened to 64 bits before
 * dividing.
 */
#include "lessons/LessonViewerLayout.h"

#include <algorithm>

// For example, a screen 1920 wide gets 15 and one 1024 wide gets 12.
int DefaultBubbleFontSize(int screenWidth) {
    if (screenWidth <= SmallScreenWidth)
        return 12;
    if (screenWidth < 1800)
        return 14;
    if (screenWidth < 2000)
        return 15;
    return 17;
}

// Compares aspects by cross-multiplying: the side that runs out first limits the scale. For an
// area of 1000x900 and a page of 2000x1500, 1,500,000 < 1,800,000, so the width limits it and the
// scale is 1000*100/2000 = 50. Truncation keeps the picture within the area.
int FitScalePercent(QSize area, QSize nominal) {
    if (nominal.width() <= 0 || nominal.height() <= 0)
        return 100;
    // Wide products: a large screen times a large nominal size must not overflow.
    if (qint64(area.width()) * nominal.height() < qint64(nominal.width()) * area.height())
        return int(qint64(area.width()) * 100 / nominal.width());
    return int(qint64(area.height()) * 100 / nominal.height());
}

QSize PictureSize(QSize nominal, int scalePercent) {
    return QSize(int(qint64(nominal.width()) * scalePercent / 100),
                 int(qint64(nominal.height()) * scalePercent / 100));
}

int PictureLeft(int areaWidth, int pictureWidth) {
    const int left = (areaWidth - pictureWidth) / 2;
    return left < 1 ? 0 : left;
}

FontSizeStep BiggerBubbleFont(int size) {
    if (size < LargestBubbleFont)
        return {size + 1, false};
    return {size, true};
}

FontSizeStep SmallerBubbleFont(int size) {
    if (size > SmallestBubbleFont)
        return {size - 1, false};
    return {size, true};
}

// The bubble stands 42 pixels above the region's top and is 40 high, leaving a 2-pixel gap. It is
// 150 wide for 2 to 6 characters and 300 wide for more, whatever the font size.
std::optional<QRect> SmallBubbleRect(const QRect &region, int textLength) {
    if (textLength < 2)
        return std::nullopt;
    const int width = textLength < 7 ? 150 : 300;
    return QRect(region.x(), region.y() - 42, width, 40);
}

// Only the top edge is checked. A region at y 30 gets its bubble 4 pixels right of the region,
// level with its top at y 30.
QRect NoteBubbleRect(const QRect &region) {
    QRect bubble(region.x(), region.y() - 42, 180, 40);
    if (bubble.y() < 0)
        bubble.moveTo(region.x() + region.width() + 4, region.y());
    return bubble;
}

// For a picture 900 wide and text measuring 500x20: 500 is at least 300 but under 600, so the text
// takes two lines and the bubble is 280x65.
QSize SizedBubbleSize(QSize text, int pictureWidth) {
    const int w = text.width();
    const int h = text.height();
    if (w < pictureWidth / 3)
        return QSize(w + 30, h + 25);
    if (w < pictureWidth * 2 / 3)
        return QSize(w / 2 + 30, 2 * h + 25);
    if (w < pictureWidth)
        return QSize(w / 3 + 45, 3 * h + 25);
    return QSize(w / 4 + 50, 4 * h + 25);
}

// With a picture at (0,0) 800 wide, a region (100,30,60,20) and a bubble 200x45: left is 30 and
// top is -21, above the picture. The bubble ends at 230, in the left half, so it moves to
// (180,25).
QRect SizedBubbleRect(const QRect &region, QSize bubble, const QRect &picture) {
    const int regionRight = region.x() + region.width();
    const int regionBottom = region.y() + region.height();
    int left = region.x() + region.width() / 2 - bubble.width() / 2;
    if (left < picture.x())
        left = picture.x();
    else if (left + bubble.width() > picture.x() + picture.width())
        left = picture.x() + picture.width() - bubble.width();
    int top = region.y() - bubble.height() - 6;
    if (top < picture.y()) {
        const int middle = picture.x() + picture.width() / 2;
        if (left + bubble.width() <= middle) {
            left = regionRight + 20;
            top = region.y() - 5;
        } else if (left >= middle) {
            left = region.x() - bubble.width() - 20;
            top = region.y() - 5;
        } else {
            top = regionBottom + 10;
        }
    }
    return QRect(QPoint(left, top), bubble);
}

// For a 448x260 panel, a region (300,500,50,20) and a picture 700 high: x would be -163, so the
// panel drops below the region to (300,520). Since 520 > 440, it goes above instead, to (300,240).
QPoint InfoPanelTopLeft(const QRect &region, QSize panel, int pictureHeight) {
    QPoint at(region.x() - panel.width() - 15, region.y());
    if (at.x() < 0)
        at = QPoint(region.x(), region.y() + region.height());
    if (at.y() > pictureHeight - panel.height())
        at = QPoint(region.x(), region.y() - panel.height());
    return at;
}

// With 20-pixel lines and a 200-pixel box, a text 250 high is within 260, so the panel grows to
// 448x310 with no scroll bar. A text 270 high keeps 448x260 and scrolls.
InfoPanelFit FitInfoPanel(int textHeight, int boxHeight, int lineSpacing) {
    if (textHeight <= boxHeight)
        return {InfoPanelSize, false};
    if (textHeight <= boxHeight + 3 * lineSpacing)
        return {InfoPanelSize + QSize(0, textHeight - boxHeight), false};
    return {InfoPanelSize, true};
}

// Only the region's left edge is compared, so a region starting at x 399 on a picture from 0 to
// 800 counts as left.
bool SpanFromPreviousLesson(const QRect &region, const QRect &picture, bool hasPreviousLesson) {
    return hasPreviousLesson && region.x() < picture.x() + picture.width() / 2;
}

// For a 1920x1080 screen at the origin: 1648x972 at (136,54).
QRect WindowedGeometry(const QRect &screen) {
    const int width = screen.width() * 9 / 10 - 80;
    const int height = screen.height() * 9 / 10;
    return QRect(screen.x() + (screen.width() - width) / 2,
                 screen.y() + (screen.height() - height) / 2, width, height);
}

QRect BottomBarRect(const QRect &pageArea, QSize bar) {
    return QRect(pageArea.x() + std::max(0, (pageArea.width() - bar.width()) / 2),
                 pageArea.y() + pageArea.height() - bar.height() - 5, bar.width(), bar.height());
}

// The control area is at most half the window. For a window 500 wide with the area shown, the
// control area is 250 wide, the page area 232 and the strip starts at 232. When the area is
// hidden, controlArea stays an empty QRect.
ViewerAreas LayOutViewer(QSize window, bool controlAreaShown, QSize bottomBar) {
    ViewerAreas areas;
    const int control = controlAreaShown ? std::min(ControlAreaWidth, window.width() / 2) : 0;
    const int strip = ControlStripWidth;
    const int pageWidth = std::max(0, window.width() - control - strip);
    areas.pageArea = QRect(0, 0, pageWidth, window.height());
    areas.controlStrip = QRect(pageWidth, 0, strip, window.height());
    if (controlAreaShown)
        areas.controlArea = QRect(pageWidth + strip, 0, control, window.height());
    areas.bottomBar = BottomBarRect(areas.pageArea, bottomBar);
    return areas;
}

QRect BottomButtons::button(int index) const {
    // Centres the columns in the bar: the margin is half of what the span from the first button's
    // left to the last column's right leaves. Rows start 6 pixels below the bar's top.
    const int margin = (bar.width() - (columns - 1) * step - buttonWidth) / 2;
    return QRect(margin + (index % columns) * step, 6 + (index / columns) * rowStep, buttonWidth,
                 buttonHeight);
}

// The full bar is 20 + 5*136 + 126 = 826 pixels wide (730 on small screens). On a small screen
// with a page area 600 wide, the room is 592. Six columns give (592-20-50)/6 = 87, so buttons are
// 87 wide with a step of 97, the font is 10 and the bar is 592 wide.
BottomButtons BottomButtonGeometry(int screenWidth, int pageAreaWidth) {
    constexpr int Margin = 10;
    constexpr int Height = 44;
    constexpr int Gap = 10;
    constexpr int MinButtonWidth = 64;
    constexpr int Inset = 4; // room left between the bar and the page area's edges
    BottomButtons buttons;
    buttons.buttonHeight = Height - 12;
    buttons.rowStep = buttons.buttonHeight + 6;
    if (screenWidth <= SmallScreenWidth) {
        buttons.buttonWidth = 110;
        buttons.step = 120;
        buttons.fontPointSize = 11;
    } else {
        buttons.buttonWidth = 126;
        buttons.step = 136;
        buttons.fontPointSize = 12;
    }
    buttons.bar = QSize(2 * Margin + 5 * buttons.step + buttons.buttonWidth, Height);
    const int room = pageAreaWidth - 2 * Inset;
    if (buttons.bar.width() <= room)
        return buttons;
    // Narrower buttons in one row while their captions still fit, else two rows of three.
    for (const int columns : {6, 3}) {
        const int width = (room - 2 * Margin - (columns - 1) * Gap) / columns;
        if (width < MinButtonWidth && columns == 6)
            continue;
        buttons.columns = columns;
        // For three columns a width below 64 is raised to 64, so the bar can be wider than the
        // room.
        buttons.buttonWidth = std::clamp(width, MinButtonWidth, buttons.buttonWidth);
        buttons.step = buttons.buttonWidth + Gap;
        // A caption of five characters at 8 pixels of width per point still fits.
        buttons.fontPointSize = std::clamp(buttons.buttonWidth / 8, 8, buttons.fontPointSize);
        const int rows = 6 / columns;
        buttons.bar = QSize(2 * Margin + (columns - 1) * buttons.step + buttons.buttonWidth,
                            Height + (rows - 1) * buttons.rowStep);
        break;
    }
    return buttons;
}

// The longer side limits the scale: a 2500x3500 page allows 5000*100/3500 = 142. A result of 0 is
// raised to 1.
int MaxScalePercent(QSize nominal) {
    const int side = std::max({nominal.width(), nominal.height(), 1});
    return std::max(1, int(qint64(MaxPictureSide) * 100 / side));
}

int BoundedScalePercent(int percent, QSize nominal) {
    return std::clamp(percent, 1, MaxScalePercent(nominal));
}
