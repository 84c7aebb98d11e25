#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

// Where things go in the click-to-read viewer, and the sizes it steps through: pure rules the
// window applies. Rectangles are in the page area's coordinates, where the picture's top is 0;
// "right" and "bottom" of a region are its left + width and top + height.

// The bubble's font size for a screen `screenWidth` pixels wide.
int DefaultBubbleFontSize(int screenWidth);
// Screens up to this width get the narrow page buttons.
inline constexpr int SmallScreenWidth = 1024;

// The scale percent at which the nominal page fits the page area.
int FitScalePercent(QSize area, QSize nominal);
// The picture's size at `scalePercent` of the nominal page size.
QSize PictureSize(QSize nominal, int scalePercent);
// The picture's left edge: centred in the area, 0 when it would lie left of 1.
int PictureLeft(int areaWidth, int pictureWidth);

// "图片放大10%" and "图片缩小10%".
inline int ZoomedIn(int scalePercent) {
    return scalePercent * 110 / 100;
}
inline int ZoomedOut(int scalePercent) {
    return scalePercent * 90 / 100;
}

// The fixed scales of "原始图片放大": the scale is the item's own value, not the number in its
// caption.
struct FixedScale {
    const char16_t *itemName;
    const char16_t *caption;
    int percent;
};
inline constexpr FixedScale FixedScales[] = {
    {u"N201", u"原始图片放大20%", 121}, {u"N301", u"原始图片放大30%", 133},
    {u"N401", u"原始图片放大40%", 146}, {u"N501", u"原始图片放大50%", 150},
    {u"N801", u"原始图片放大80%", 180}, {u"N1001", u"原始图片放大100%", 200},
};

// The translation bubble's font size steps between these limits.
inline constexpr int LargestBubbleFont = 60;
inline constexpr int SmallestBubbleFont = 6;
struct FontSizeStep {
    int size = 0;
    bool refused = false; // at the limit: the size stays and a message says why
};
FontSizeStep BiggerBubbleFont(int size);
FontSizeStep SmallerBubbleFont(int size);

// Rows of the page grid for a volume of `pageCount` pages, four to a row.
inline constexpr int GridColumns = 4;
inline int GridRowCount(int pageCount) {
    return (pageCount + 10) / 8;
}

// The small bubble over a region (sentences and links of the previous lesson): nothing for a
// text shorter than 2 characters.
std::optional<QRect> SmallBubbleRect(const QRect &region, int textLength);
// The note bubble "点击查看解读", beside the region when there is no room above it.
QRect NoteBubbleRect(const QRect &region);
// The size of the sized translation bubble for a text that measures `text` in one line: the
// wider the text against the picture, the more lines it is broken into.
QSize SizedBubbleSize(QSize text, int pictureWidth);
// Where the sized bubble goes: centred over the region inside the picture, or, with no room
// above, beside the region when the bubble keeps to one half of the picture, else below it.
QRect SizedBubbleRect(const QRect &region, QSize bubble, const QRect &picture);

// The interpretation panel's top left: left of the region, else below it, and above it when
// it would reach past the picture's bottom.
inline constexpr QSize InfoPanelSize(448, 260);
QPoint InfoPanelTopLeft(const QRect &region, QSize panel, int pictureHeight);

// The interpretation panel for a note whose text is `textHeight` high in a box
// `boxHeight` high: a note up to three lines taller than the box grows the panel to hold it,
// and a longer one scrolls, so that the scroll bar never moves the text by a few pixels only.
struct InfoPanelFit {
    QSize panel;
    bool scrollBar = false;
};
InfoPanelFit FitInfoPanel(int textHeight, int boxHeight, int lineSpacing);

// Whether a span plays from the previous lesson's recording: only on a page that has one, for
// a region left of the picture's middle.
bool SpanFromPreviousLesson(const QRect &region, const QRect &picture, bool hasPreviousLesson);

// The window with a border ("退出全屏" pressed): 9/10 of the screen, 80 narrower, centred.
QRect WindowedGeometry(const QRect &screen);

// The parts of the window: the page area at the left, the strip that toggles the control area,
// the control area at the right (empty when hidden) and the bottom bar over the page area.
struct ViewerAreas {
    QRect pageArea;
    QRect controlStrip;
    QRect controlArea;
    QRect bottomBar;
};
inline constexpr int ControlStripWidth = 18;
inline constexpr int ControlAreaWidth = 280;
ViewerAreas LayOutViewer(QSize window, bool controlAreaShown, QSize bottomBar);
// The bottom bar: centred over the page area, 5 pixels above its bottom; its left edge never
// lies left of the page area's.
QRect BottomBarRect(const QRect &pageArea, QSize bar);

// The six page buttons, left to right, and their geometry: narrow on screens up to 1024 pixels
// wide, and narrower still, or in two rows of three, when the page area below which the bar
// stands is narrower than the bar (the window with a border on a small screen, a scaled
// screen). Button i stands at column i % columns, row i / columns.
struct BottomButtons {
    int buttonWidth = 0;
    int step = 0; // from one button's left to the next one's
    int fontPointSize = 0;
    int columns = 6;
    int rowStep = 0; // from one row's top to the next one's
    int buttonHeight = 0;
    QSize bar;
    QRect button(int index) const;
};
BottomButtons BottomButtonGeometry(int screenWidth, int pageAreaWidth);

// The largest scale percent for a nominal page: the picture stays within this many pixels a
// side however often "图片放大10%" is chosen (a picture is held in memory at its shown size).
inline constexpr int MaxPictureSide = 5000;
int MaxScalePercent(QSize nominal);
// A scale percent held within 1..MaxScalePercent.
int BoundedScalePercent(int percent, QSize nominal);
