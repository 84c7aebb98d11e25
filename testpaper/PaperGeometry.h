#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <limits>

class QFontMetrics;
class QTextLayout;

// Where the parts of a paper item go, as plain rules on sizes. The sheet builder measures its
// texts and pictures and applies the rectangles these functions return.
namespace PaperGeometry {

// How the title line `bt` of a type is shown.
struct TitleRule {
    int width = 0;        // the label's width; 0 for the natural width
    bool wraps = true;    // long titles wrap within the width and never lose words
    bool centred = false; // type 10
    // Types whose title, when absent, takes no height and pulls the content 20 px up.
    bool pullsUp = false;
};
TitleRule TitleRuleFor(int type, int paperWidth);

// The width M of a text option of a single choice item: the panel shared out between the
// columns, or the measured width of the longest option when that is smaller, but at least 240
// where the share allows it (options never run past the paper).
int OptionWidth(int panelWidth, int columns, int measuredWidth);
// The columns a single choice item's options take: its own `columns` (three and more: one
// row), or fewer where the widest text option (`widestText`, unwrapped, with its radio) would
// have to break inside its words: a row becomes two columns, two columns become one.
int FittingChoiceColumns(int columns, int optionCount, int panelWidth, int widestText);
// Which option text is measured for M: the longer of A and B (B on a tie), of C and D likewise,
// then the longer of those two (the second on a tie).
QString LongestOption(const QStringList &options);

// The top-left corners of the option cells of a single choice item inside its panel. A cell's
// size spans the radio and, for picture and sound options, what stands to its right plus 3 px.
// One column stacks the cells 10 px apart; two columns put A B on the first row and C D on the
// second; three and more put every option in one row. A cell that would pass `width` begins the
// next row, as a word does: picture options wrap like text options.
QList<QPoint> ChoiceGrid(const QList<QSize> &cells, int columns,
                         int width = std::numeric_limits<int>::max());
// The panel's height: its lowest cell + 2.
int ChoicePanelHeight(const QList<QPoint> &corners, const QList<QSize> &cells);

// The entry labels of a matching item inside its panel, (1) first: the left column at x 10, the
// right column 120 px right of entry (1), each row 28 px below the one before.
QList<QRect> MatchingEntries(const QList<QSize> &entrySizes);
struct MatchingPanelLayout {
    QList<QRect> entries;
    int height = 0;    // 20 px below the last row
    QRect clearButton; // "重新连线": 80 px right of entry (2), centred vertically
    int width = 0;     // 10 px right of its rightmost part
};
// Where the button does not fit within `widest`, it goes below the entries, 10 px under the
// last row at x 10, and the panel grows by it.
MatchingPanelLayout MatchingPanel(const QList<QSize> &entrySizes,
                                  int widest = std::numeric_limits<int>::max());

// A picture beside an item's text block. Placements a type does not accept are laid out as
// "top". The text block's width is -1 where the type keeps its own width.
struct PicturePlacement {
    QString placement;    // the placement applied
    QRect picture;        // for "bottom" only x and size are final: it goes below the text block
    QRect text;           // x, y and width of the text block (height unused)
    int gapBelowText = 0; // "bottom": the picture's distance below the text block
};
QString AcceptedPlacement(int type, const QString &placement);
// `top` is the top T of the item's first content; `indent` the x of text under a title.
PicturePlacement PlacePicture(int type, const QString &placement, QSize picture, int top,
                              int paperWidth, int indent);

// The answer box of blank marker `markerStart` in a stem laid out by `layout` (positions in the
// layout's text, coordinates relative to the stem's top-left). A bracket marker "(  " gets a
// box that starts just after its parenthesis and is the answer's width + two narrow letters; an
// underline marker "﹏_" a box that starts at the marker and is as wide as the answer followed by
// three spaces. `metrics` measure in the blank font; the box is one line high.
enum class MarkerKind { Bracket, Underline, TrueFalse };
QRect BlankBoxRect(const QTextLayout &layout, int markerStart, MarkerKind kind,
                   const QString &answer, const QFontMetrics &metrics);
// The width of that box: the answer's and the room around it. (A drop-down may need more.)
int BlankBoxWidth(MarkerKind kind, const QString &answer, const QFontMetrics &metrics);

// A blank in a text to be laid out: where its marker begins and how wide its box is.
struct BlankSpan {
    int markerStart = 0;
    MarkerKind kind = MarkerKind::Bracket;
    int width = 0;
};
// Lays `layout` out in lines `width` wide (< 0: unwrapped, only line breaks start a line) from
// the top, and returns its height. A blank box that would run past the right edge moves to the
// next line with its marker, as a word that does not fit would: its line ends before the
// marker. A box wider than a whole line stays at the start of its line. `blanks` are in text
// order; `metrics` measure in the blank font.
int LayOutAroundBlanks(QTextLayout &layout, int width, const QList<BlankSpan> &blanks,
                       const QFontMetrics &metrics);

// The widths of the paper window's toolbar buttons: 119 px where the window holds them all
// beside the clock (`clockWidth`, with its margin), narrower in a narrower window so that the
// clock is never cut, but never below a button's `narrowest`, which still shows its caption. A
// button with a short caption gives up its room first, so the others keep theirs.
QList<int> ToolButtonWidths(int windowWidth, int clockWidth, const QList<int> &narrowest);

} // namespace PaperGeometry
