/*
 * Pure sheet geometry from the sizes it is given: title widths, choice option widths and grids,
 * the matching panel, picture placement, blank boxes and tool button widths. No widget is touched.
 * FittingChoiceColumns uses the same column share as OptionWidth, and ChoiceGrid's corners feed
 * ChoicePanelHeight. LayOutAroundBlanks and BlankBoxRect both place boxes through BlankBoxX, so a
 * box lands where its line was broken for it.
 */
#include "testpaper/PaperGeometry.h"

#include "testpaper/PaperFile.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

namespace PaperGeometry {

TitleRule TitleRuleFor(int type, int paperWidth) {
    using namespace PaperType;
    TitleRule rule;
    switch (type) {
    case BracketBlanks:
    case UnderlineBlanks:
    case ChoiceRow:
    case TrueFalse:
    case OpenBracketBlanks:
    case OpenUnderlineBlanks:
    case SingleChoice:
    case WrittenAnswer:
        // Types not listed, section headings among them, keep the default width of TitleRule.
        rule.width = paperWidth - 40;
        break;
    case ChoiceList:
    case UnderlinedPassage:
    case FilledPassage:
    case Matching:
    case WordStriking:
        rule.width = paperWidth - 50;
        break;
    case ReadingPassage:
        rule.width = paperWidth - 50;
        rule.centred = true;
        break;
    default: // section headings keep their natural width where the paper has room for it
        break;
    }
    rule.pullsUp = type == ChoiceList || type == ChoiceRow || type == Matching ||
                   type == WordStriking || type == WrittenAnswer || type == ReadingPassage ||
                   type == SectionHeading;
    return rule;
}

int OptionWidth(int panelWidth, int columns, int measuredWidth) {
    // The column count is floored at 1 before dividing. Example: panel 600 with 2 columns gives
    // share 299. A measured 100 becomes max(100, 240) = 240, within the share, and a measured 400
    // gives 299. With panel 300 the share is 149, so 100 becomes 149.
    const int share = panelWidth / std::max(1, columns) - 1;
    // Short options are at least 240 wide where the panel has room for that; on a narrow paper
    // the share wins, so that the options never run past the paper's edge.
    if (measuredWidth < share)
        return std::min(std::max(measuredWidth, 240), std::max(1, share));
    return share;
}

int FittingChoiceColumns(int columns, int optionCount, int panelWidth, int widestText) {
    // A count of 3 or more means all options in one row, so at least 3 and at least one per
    // option. Example: columns 3, 4 options, panel 800, widest 250: 800/4-1 = 199 < 250 drops to
    // 2, and 399 fits, so 2 is returned. When nothing shrinks, the caller's own count comes back,
    // so its meaning is kept.
    const int asked = columns >= 3 ? std::max(3, optionCount) : std::max(1, columns);
    int shown = asked;
    // A column's share is as OptionWidth gives it.
    while (shown > 1 && panelWidth / shown - 1 < widestText)
        shown = shown > 2 ? 2 : 1;
    return shown == asked ? columns : shown;
}

QString LongestOption(const QStringList &options) {
    // Only the first four options are compared, with missing ones empty. On equal lengths the
    // second wins: A and B of one length give B.
    auto longer = [](const QString &first, const QString &second) {
        return first.size() > second.size() ? first : second;
    };
    const QString ab = longer(options.value(0), options.value(1));
    const QString cd = longer(options.value(2), options.value(3));
    return longer(ab, cd);
}

QList<QPoint> ChoiceGrid(const QList<QSize> &cells, int columns, int width) {
    QList<QPoint> corners;
    int rowTop = 0;
    int rowBottom = 0;
    int x = 0;
    for (int i = 0; i < cells.size(); ++i) {
        // A new row starts before every cell with 1 column and before every even index with 2
        // columns. Under any count, a cell that would run past `width` on a row already holding
        // something also wraps. Example: widths 300, 300, 300 in 700: the third starts a row,
        // since 600 + 300 > 700.
        const bool newRow = i > 0 && (columns == 1 || (columns == 2 && i % 2 == 0) ||
                                      (x > 0 && x + cells.at(i).width() > width));
        if (newRow) {
            // The row goes 10 below the tallest cell so far, not just the last one.
            rowTop = rowBottom + 10;
            x = 0;
        }
        corners.append(QPoint(x, rowTop));
        x += cells.at(i).width();
        rowBottom = std::max(rowBottom, rowTop + cells.at(i).height());
    }
    return corners;
}

int ChoicePanelHeight(const QList<QPoint> &corners, const QList<QSize> &cells) {
    int bottom = 0;
    for (int i = 0; i < corners.size() && i < cells.size(); ++i)
        bottom = std::max(bottom, corners.at(i).y() + cells.at(i).height());
    // Two pixels below the lowest cell. With no cells the height is 2.
    return bottom + 2;
}

QList<QRect> MatchingEntries(const QList<QSize> &entrySizes) {
    QList<QRect> entries;
    if (entrySizes.isEmpty())
        return entries;
    // The right column starts at the same x for every row, taken from the first entry's width. A
    // wider left entry in a later row can therefore reach into the gap.
    const int rightX = 10 + entrySizes.at(0).width() + 120;
    int top = 10;
    for (int i = 0; i < entrySizes.size(); i += 2) {
        const QSize left = entrySizes.at(i);
        entries.append(QRect(QPoint(10, top), left));
        int rowHeight = left.height();
        if (i + 1 < entrySizes.size()) {
            const QSize right = entrySizes.at(i + 1);
            entries.append(QRect(QPoint(rightX, top), right));
            rowHeight = std::max(rowHeight, right.height());
        }
        // The rows stack 28 below the taller entry of each pair. With an odd count, the last entry
        // is left alone in the left column.
        top += rowHeight + 28;
    }
    return entries;
}

MatchingPanelLayout MatchingPanel(const QList<QSize> &entrySizes, int widest) {
    MatchingPanelLayout layout;
    layout.entries = MatchingEntries(entrySizes);
    int bottom = 0;
    int right = 0;
    for (const QRect &entry : std::as_const(layout.entries)) {
        // QRect's right and bottom are inclusive, hence the +1 for the edge past them.
        bottom = std::max(bottom, entry.bottom() + 1);
        right = std::max(right, entry.right() + 1);
    }
    layout.height = bottom + 20;
    const QSize button(100, 42);
    // Index 1 is the right entry of the first row. The button goes 80 past it and is centred on
    // the panel height.
    const int x = layout.entries.size() > 1 ? layout.entries.at(1).right() + 1 + 80 : 10;
    layout.clearButton = QRect(QPoint(x, (layout.height - button.height()) / 2), button);
    // When the button would end within 10 of `widest`, it moves to the left edge below the entries
    // and the height grows to hold it.
    if (layout.clearButton.right() + 1 + 10 > widest) {
        layout.clearButton = QRect(QPoint(10, bottom + 10), button);
        layout.height = layout.clearButton.bottom() + 1 + 20;
    }
    layout.width = std::max(right, layout.clearButton.right() + 1) + 10;
    return layout;
}

QString AcceptedPlacement(int type, const QString &placement) {
    using namespace PaperType;
    const QString top = QStringLiteral("top");
    QStringList accepted;
    switch (type) {
    case SingleChoice:
        accepted = {QStringLiteral("left"), top};
        break;
    case ChoiceList:
    case ReadingPassage:
        accepted = {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("bottom")};
        break;
    case BracketBlanks:
    case UnderlineBlanks:
    case OpenBracketBlanks:
    case OpenUnderlineBlanks:
    case Matching:
    case WordStriking:
    case WrittenAnswer:
        accepted = {QStringLiteral("left"), QStringLiteral("right"), top, QStringLiteral("bottom")};
        break;
    default:
        break;
    }
    // A placement not listed for the type, or any placement for an unlisted type, becomes "top".
    // Example: type 3 with "right" gives "top".
    return accepted.contains(placement) ? placement : top;
}

PicturePlacement PlacePicture(int type, const QString &placement, QSize picture, int top,
                              int paperWidth, int indent) {
    using namespace PaperType;
    const bool blank = type == BracketBlanks || type == UnderlineBlanks ||
                       type == OpenBracketBlanks || type == OpenUnderlineBlanks;
    PicturePlacement result;
    result.placement = AcceptedPlacement(type, placement);
    const int w = picture.width();
    const int h = picture.height();
    if (result.placement == u"left") {
        result.picture = QRect(10, top, w, h);
        const int x = result.picture.right() + 1 + 10;
        // Example: type 1, picture width 200, paper 800: the picture spans 10 to 209 and the text
        // starts at 220 with width 800 - 220 - 20 = 560.
        result.text = QRect(x, top, paperWidth - x - (type == SingleChoice ? 15 : 20), 0);
    } else if (result.placement == u"right") {
        result.picture = QRect(paperWidth - w - 30, top, w, h);
        // The text ends 10 px before the picture, whatever its indent.
        result.text = QRect(indent, top, std::max(1, result.picture.x() - 10 - indent), 0);
    } else if (result.placement == u"bottom") {
        const int x = type == Matching || blank ? indent : (paperWidth - w) / 2;
        // The picture's y is left at 0 here; only `gapBelowText` is set for the space under the
        // text.
        result.picture = QRect(x, 0, w, h);
        result.text = QRect(indent, top, blank ? paperWidth - 2 * indent : paperWidth - 10, 0);
        result.gapBelowText = type == ChoiceList ? 20 : 10;
    } else {
        int x = indent;
        if ((type == SingleChoice && w > 799) || type == WrittenAnswer)
            x = std::max(0, (paperWidth - w) / 2);
        result.picture = QRect(x, top, w, h);
        // The text starts 20 below the picture. Blank types wrap within both indents, while the
        // others get a negative width.
        result.text = QRect(indent, top + h + 20, blank ? paperWidth - 2 * indent : -1, 0);
    }
    if (type == WordStriking)
        result.text.setWidth(-1);
    return result;
}

namespace {

// The left edge of the box of the marker at `markerStart` on `line`.
int BlankBoxX(const QTextLine &line, int markerStart, MarkerKind kind,
              const QFontMetrics &metrics) {
    // A bracket box starts after the marker's first character and an underline box at the marker
    // itself. A true-false box sits one 's' advance past the bracket. Any other kind value gives
    // 0.
    switch (kind) {
    case MarkerKind::Bracket:
        return qRound(line.cursorToX(markerStart + 1));
    case MarkerKind::Underline:
        return qRound(line.cursorToX(markerStart));
    case MarkerKind::TrueFalse:
        return qRound(line.cursorToX(markerStart + 1)) +
               metrics.horizontalAdvance(QLatin1Char('s'));
    }
    return 0;
}

} // namespace

int BlankBoxWidth(MarkerKind kind, const QString &answer, const QFontMetrics &metrics) {
    // An underline box is the answer plus three spaces wide; other boxes get one 's' width of
    // padding on each side. An empty answer still gets its padding.
    if (kind == MarkerKind::Underline)
        return metrics.horizontalAdvance(answer + QStringLiteral("   "));
    return metrics.horizontalAdvance(answer) + 2 * metrics.horizontalAdvance(QLatin1Char('s'));
}

QRect BlankBoxRect(const QTextLayout &layout, int markerStart, MarkerKind kind,
                   const QString &answer, const QFontMetrics &metrics) {
    QTextLine line;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine candidate = layout.lineAt(i);
        if (markerStart >= candidate.textStart() &&
            markerStart < candidate.textStart() + std::max(1, candidate.textLength())) {
            line = candidate;
            break;
        }
    }
    // A marker past the last line falls back to that line. A layout with no lines gives a null
    // rectangle.
    if (!line.isValid() && layout.lineCount() > 0)
        line = layout.lineAt(layout.lineCount() - 1);
    if (!line.isValid())
        return {};
    return QRect(BlankBoxX(line, markerStart, kind, metrics), qRound(line.y()),
                 BlankBoxWidth(kind, answer, metrics), qRound(line.height()));
}

// `blanks` must be in ascending markerStart order, since `next` only moves forward. An unwrapped
// layout (width < 0) gets more columns than the text has characters, so no line ends for lack of
// room. The height is the sum of the line heights, rounded up.
int LayOutAroundBlanks(QTextLayout &layout, int width, const QList<BlankSpan> &blanks,
                       const QFontMetrics &metrics) {
    const int length = int(layout.text().size());
    qsizetype next = 0; // the first blank not yet on a line
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (width >= 0)
            line.setLineWidth(width);
        else
            line.setNumColumns(length + 1);
        const int end = line.textStart() + line.textLength();
        for (; next < blanks.size() && blanks.at(next).markerStart < end; ++next) {
            const BlankSpan &blank = blanks.at(next);
            // Moving a box that already starts its line would not help, so it is accepted even
            // when too wide.
            if (width < 0 || blank.markerStart <= line.textStart())
                continue; // unwrapped, or already the first thing on its line
            // The loop stops with `next` still on this blank. The following line starts at its
            // marker, so the blank is skipped there by the check above.
            if (BlankBoxX(line, blank.markerStart, blank.kind, metrics) + blank.width > width) {
                // The line as wide as the text before the marker breaks right before it, at a
                // word boundary or, inside a word, anywhere.
                const int start = line.textStart();
                line.setLineWidth(line.cursorToX(blank.markerStart) - line.cursorToX(start));
                if (line.textStart() + line.textLength() > blank.markerStart)
                    line.setNumColumns(blank.markerStart - start);
                break;
            }
        }
        // Lines are stacked with no extra spacing, which the returned height matches.
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return qCeil(y);
}

// Floors are capped at 119. Each round divides the room left after the held floors among the
// others, clamped to 0..119, and holds any button whose floor exceeds that share. The loop ends
// once a round holds no new button. Example: window 500, clock 80, narrowest [60, 150, 100, 50]:
// floors are [60, 119, 100, 50]. Round one gives share 420/4 = 105 and holds 119. Round two gives
// 301/3 = 100 and holds nothing, so the widths are [100, 119, 100, 100].
QList<int> ToolButtonWidths(int windowWidth, int clockWidth, const QList<int> &narrowest) {
    constexpr int FullWidth = 119;
    const qsizetype count = narrowest.size();
    QList<int> floors;
    for (int width : narrowest)
        floors.append(std::min(width, FullWidth));
    // The buttons that cannot be as narrow as an even share keep their floor; the others share
    // what is left, found again until no more are held at their floor.
    QList<bool> held(count, false);
    int share = FullWidth;
    for (bool changed = true; changed;) {
        changed = false;
        int room = windowWidth - clockWidth;
        int sharing = 0;
        for (qsizetype i = 0; i < count; ++i) {
            if (held[i])
                room -= floors[i];
            else
                ++sharing;
        }
        // With every button held, the share is never used.
        share = sharing > 0 ? std::clamp(room / sharing, 0, FullWidth) : FullWidth;
        for (qsizetype i = 0; i < count; ++i) {
            if (!held[i] && floors[i] > share) {
                held[i] = true;
                changed = true;
            }
        }
    }
    QList<int> widths;
    for (qsizetype i = 0; i < count; ++i)
        widths.append(held[i] ? floors[i] : share);
    return widths;
}

} // namespace PaperGeometry
