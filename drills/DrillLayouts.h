#pragma once

#include "drills/LetterCompletionDrill.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

// Placement rules of the drill panels, as pure functions (divisions truncate).
namespace DrillLayouts {

// Word memory: "没记住", "我记住了" and "返回" in the bottom band, the middle one centred and the
// others 194 pixels to either side of it.
std::array<int, 3> WordMemoryButtonLefts(int panelWidth, int buttonWidth);

// The word memory's bottom band: the option "将没记住的单词加入生词本" (box and label together)
// at the left and the three buttons. The buttons keep the rule above while it leaves the option
// free; otherwise they stand right of the option, narrower where they must; where even that
// leaves no room, the band takes a second row and the option stands above the buttons.
struct WordMemoryBandRects {
    int height = 72;
    QRect option;
    std::array<QRect, 3> buttons; // "没记住", "我记住了", "返回"
};
WordMemoryBandRects WordMemoryBand(int width, QSize option, QSize button);

// Where the sliding word comes to rest: the rule's target (half the panel height less half the
// word's height less 60), kept between the top band and the bottom band.
int WordMemoryRestTop(int panelHeight, int labelHeight, int topBand, int bottomBand);
// The height the word may take between the bands.
int WordMemoryWordRoom(int panelHeight, int topBand, int bottomBand);

// A band of controls laid out left to right (each size is one control or a control with its
// label), 20 pixels from the left and `gap` apart, the last one (the band's "返回") at the right.
// A control that would not fit starts a new row: the band grows by a row of `rowHeight`.
struct FlowBandRects {
    int height = 0;
    QList<QRect> items;
};
FlowBandRects FlowBand(int width, const QList<QSize> &items, int gap, int rowHeight);

// Listening choice: the prompt, the four options and the feedback picture in a module area of
// `area`. While the rule's places (LayoutListeningChoice) keep the prompt and the options apart
// and between the bands, they are used; in a lower area the prompt and the options share the
// room between the bands, smaller where they must. Widths shrink to the area's. The picture
// stands right of the prompt, smaller where the room there is less than its side.
struct ListeningRects {
    QRect prompt;
    std::array<QRect, 4> options;
    QRect picture;
};
ListeningRects Listening(QSize area, QSize prompt, QSize option, int topBand, int bottomBand,
                         int pictureSide);

// The prompt's round frame (its corners drawn with this radius, smaller in a frame less than
// twice as high, and this border) and the room for its text inside it: the text's corners
// stay within the rounded border however much of the room a long phrase fills.
inline constexpr int PromptFrameRadius = 40;
inline constexpr int PromptFrameBorder = 3;
QRect ListeningPromptText(const QRect &frame);

// The summary of the words missed over a drill's panel `panel` large: 40 pixels in from the
// sides where the panel allows (8 in a narrow one), 16 from the top and bottom.
QRect SummaryRect(QSize panel);

// The on-screen keyboard of the letter completion drill for a panel `width` wide: two rows of 13
// letter keys with "重新输入" and "判断对错" at the right, 50 x 45 and 110 x 45 keys 4 pixels
// apart under a 30-pixel caption, narrower keys where the panel is narrower than that.
struct KeyboardRects {
    QSize size;
    QRect caption;
    std::array<QRect, 26> letters;
    QRect clear;
    QRect judge;
};
KeyboardRects Keyboard(int width);

// The letter cells for a word of `characters` characters: the table's size, scaled down (cells,
// gaps and font alike) until the row fits `room`.
LetterCellSize LetterCellsFitting(int characters, QSize room);
// The room for the row of cells in a panel: beside it stand the read button (left) and the
// judgement picture (right); above it the top band, below it the keyboard. Without `beside`,
// the row takes the panel's width and the read button stands above it.
QSize LetterRowRoom(QSize panel, int topBand, int keyboardTop, int readButtonWidth,
                    int pictureWidth, bool beside = true, int readButtonHeight = 0);
// Below this width a letter cell is hard to read: the row then takes the whole width.
inline constexpr int SmallestReadableCell = 24;

// Letter completion: the keyboard centred with its bottom 30 pixels above the bottom band, and
// the row of cells centred above it.
struct LetterRects {
    QRect keyboard;
    QRect row;
    QRect readButton; // 20 pixels left of the row, centred on it vertically
    QRect picture;    // 20 pixels right of the row, its top 40 above the row's bottom
};
// The row never reaches into the top band. In a panel too narrow for the read button beside
// the row, the button stands above the row's left end; the picture stays inside the panel.
LetterRects LetterCompletion(QSize panel, int bottomBandHeight, QSize keyboard, QSize row,
                             QSize readButton, int topBand = 0, int pictureSide = 96);

// The letter cells of a word in rows. One row at the table's size where it fits `room`, else
// scaled down (cells, gaps and font alike); where one row would leave the cells narrower than
// SmallestReadableCell, the word wraps into more rows, each row ending after a blank where it
// holds one, as many rows as make the cells widest. Rows stand LetterRowGap apart, 5 pixels
// inside the grid's top and bottom.
inline constexpr int LetterRowGap = 4;
struct LetterGrid {
    LetterCellSize cell;
    int rows = 1;
    QSize size;         // the whole grid
    QList<QRect> cells; // one a character, in the grid
};
LetterGrid LetterCellsInRows(const QString &word, QSize room);

// Letter completion, all of it: the keyboard and the cells as LetterCompletion places them,
// the cells in the room that gives them the widest (beside the read button and the picture's
// place while they stay readable; else beside the read button only, or across the whole width
// with the read button above), and the judgement picture where it covers no cell: right of the
// cells, smaller where it must, else above them, else over the read button.
struct LetterCompletionRects {
    QRect keyboard;
    LetterGrid grid;
    QRect row; // the grid in the panel
    QRect readButton;
    QRect picture;
};
LetterCompletionRects LetterCompletionLayout(QSize panel, int bottomBandHeight, QSize keyboard,
                                             const QString &word, QSize readButton, int topBand,
                                             int pictureSide);

// Dictation. Choice view: the two start buttons centred, the drop-down at the right.
struct DictationChoiceRects {
    QRect paperButton;
    QRect typingButton;
    QRect intervalList;
    QRect intervalLabel;
};
DictationChoiceRects DictationChoice(QSize panel, QSize button, QSize list, QSize label);

// Dictation view: replay and next button, and the typing box panel in typing mode.
struct DictationViewRects {
    QRect replay;
    QRect next;
    QRect typing; // empty in paper mode
};
DictationViewRects DictationView(QSize view, bool typing, QSize replay, QSize next,
                                 QSize typingPanel, int progressHeight, int stateHeight);

// The result window's size for a screen: 7/9 of each side.
QSize DictationListSize(QSize screen);
// The key-points window's size for a screen: 4/5 of each side.
QSize KeyPointsSize(QSize screen);

} // namespace DrillLayouts
