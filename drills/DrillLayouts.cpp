/*
 * Turns the sizes of widgets and panels into pixel rectangles for the drill panels, holding no
 * state and touching no widgets, so callers may use the functions in any order. Most rules try a
 * preferred placement first and fall back to tighter ones when it does not fit. WordMemoryBand
 * builds on WordMemoryButtonLefts, and Listening starts from LayoutListeningChoice's places.
 * LetterCompletionLayout chains LetterRowRoom, LetterCellsInRows (which wraps words through
 * RowLengths) and LetterCompletion, then places the picture itself.
 */
#include "drills/DrillLayouts.h"

#include "drills/LetterCompletionDrill.h"
#include "drills/ListeningChoiceDrill.h"

#include <algorithm>
#include <cmath>

namespace DrillLayouts {

// Example: panel 800 and button 120 give middle 340 and lefts 146, 340, 534. On a narrow panel the
// outer lefts can go negative; WordMemoryBand checks for that before using them.
std::array<int, 3> WordMemoryButtonLefts(int panelWidth, int buttonWidth) {
    const int middle = (panelWidth - buttonWidth) / 2;
    return {middle - 194, middle, middle + 194};
}

WordMemoryBandRects WordMemoryBand(int width, QSize option, QSize button) {
    constexpr int Band = 72;
    constexpr int Margin = 8;
    constexpr int Gap = 12;
    WordMemoryBandRects rects;
    rects.option = QRect(QPoint(20, (Band - option.height()) / 2), option);
    const int buttonTop = (Band - button.height()) / 2;
    const auto lefts = WordMemoryButtonLefts(width, button.width());
    // QRect::right() is left + width - 1, so right() + 1 is the first pixel past the option. The
    // rule is kept only with a 16-pixel gap after the option and the right button ending within
    // Margin of the panel's edge.
    if (lefts[0] >= rects.option.right() + 1 + 16 && lefts[2] + button.width() <= width - Margin) {
        for (int i = 0; i < 3; ++i)
            rects.buttons[i] = QRect(QPoint(lefts[i], buttonTop), button);
        return rects;
    }
    // Right of the option, narrower where they must.
    const int start = rects.option.right() + 1 + 24;
    const int room = width - Margin - start;
    // Example: width 600 and option ending at 220 give start 244 and room 348. (348 - 24) / 3 =
    // 108, so packed is 108 and left = 244 + (348 - 348) / 2 = 244.
    const int packed = std::min(button.width(), (room - 2 * Gap) / 3);
    if (packed >= 96) {
        const int left = start + (room - (3 * packed + 2 * Gap)) / 2;
        for (int i = 0; i < 3; ++i)
            rects.buttons[i] = QRect(left + i * (packed + Gap), buttonTop, packed, button.height());
        return rects;
    }
    // Two rows: the option above, the buttons below by the rule, drawn closer together.
    constexpr int OptionRow = 40;
    // The second row adds 40 pixels, giving 112 in all. The buttons keep their centred band
    // position below it.
    rects.height = Band + OptionRow;
    rects.option.moveTop((OptionRow - option.height()) / 2 + 4);
    // Kept at least 1 so a zero or negative width still yields non-empty rectangles.
    const int narrow = std::max(1, std::min(button.width(), (width - 2 * Margin - 2 * Gap) / 3));
    const int middle = (width - narrow) / 2;
    // Step is the distance between button lefts: at most the rule's 194, at least narrow + Gap so
    // neighbours never overlap. Example: width 300 gives narrow 86, middle 107 and step max(98,
    // 99) = 99, so the lefts are 8, 107 and 206, and the last button ends at 292 = width - Margin.
    const int step = std::min(194, std::max(narrow + Gap, (width - 2 * Margin - narrow) / 2));
    for (int i = 0; i < 3; ++i)
        rects.buttons[i] =
            QRect(middle + (i - 1) * step, OptionRow + buttonTop, narrow, button.height());
    return rects;
}

int WordMemoryRestTop(int panelHeight, int labelHeight, int topBand, int bottomBand) {
    // Example: panel 600, label 40 and bands 60 and 72 give rule 220, highest 64 and lowest 484,
    // so the result is 220.
    const int rule = panelHeight / 2 - labelHeight / 2 - 60;
    const int highest = topBand + 4;
    const int lowest = panelHeight - bottomBand - labelHeight - 4;
    // The max is applied last, so where lowest falls below highest, the top limit wins.
    return std::max(highest, std::min(rule, lowest));
}

int WordMemoryWordRoom(int panelHeight, int topBand, int bottomBand) {
    // The 8 pixels are the two 4-pixel margins WordMemoryRestTop keeps to the bands.
    return std::max(0, panelHeight - topBand - bottomBand - 8);
}

FlowBandRects FlowBand(int width, const QList<QSize> &items, int gap, int rowHeight) {
    constexpr int Left = 20;
    constexpr int Margin = 8;
    FlowBandRects rects;
    int x = Left;
    int row = 0;
    // x is the next free left edge in the current row.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QSize item = items[i];
        const bool last = i == items.size() - 1;
        int left = x;
        // The last item is right-aligned 20 pixels from the edge. It wraps to a new row only when
        // that would overlap earlier items on a non-empty row, and it stays right-aligned there.
        if (last) {
            left = std::max(Left, width - 20 - item.width());
            if (left < x && x > Left) {
                ++row;
                left = std::max(Left, width - 20 - item.width());
            }
        } else if (x > Left && x + item.width() > width - Margin) {
            ++row;
            left = Left;
        }
        rects.items.append(
            QRect(QPoint(left, row * rowHeight + (rowHeight - item.height()) / 2), item));
        x = left + item.width() + gap;
    }
    // An empty list still reports one row's height.
    rects.height = (row + 1) * rowHeight;
    return rects;
}

ListeningRects Listening(QSize area, QSize prompt, QSize option, int topBand, int bottomBand,
                         int pictureSide) {
    const int w = area.width();
    const int h = area.height();
    // Widths are capped at the area's width less 20 and never drop below 1.
    const int promptWidth = std::max(1, std::min(prompt.width(), w - 20));
    const int optionWidth = std::max(1, std::min(option.width(), w - 20));
    ListeningRects rects;
    const ListeningChoiceLayout rule =
        LayoutListeningChoice(h, option.height(), bottomBand, prompt.height());
    // In a low area the rule's prompt top would reach into the top band; it stays below it.
    const int ruleTop = std::max(rule.promptTop, topBand + 4);
    // The rule needs a 4-pixel gap between the prompt's bottom and the first option, and option 3
    // must end 4 pixels above the bottom band.
    const bool ruleFits = ruleTop + prompt.height() + 4 <= rule.buttonTops[0] &&
                          rule.buttonTops[3] + option.height() <= h - bottomBand - 4;
    if (ruleFits) {
        rects.prompt = QRect((w - promptWidth) / 2, ruleTop, promptWidth, prompt.height());
        for (int i = 0; i < 4; ++i)
            rects.options[i] =
                QRect((w - optionWidth) / 2, rule.buttonTops[i], optionWidth, option.height());
    } else {
        constexpr int Gap = 8;
        const int top = topBand + 6;
        // The room between the bands with 6-pixel margins, never negative.
        const int room = std::max(0, h - bottomBand - 6 - top);
        // Example: room 300 and prompt height 120 give promptHeight 90. optionHeight is then (300
        // - 90 - 32) / 4 = 44, capped at the option's own height, and used = 298.
        const int promptHeight = std::clamp(room * 3 / 10, 40, prompt.height());
        const int optionHeight =
            std::clamp((room - promptHeight - 4 * Gap) / 4, 24, option.height());
        const int used = promptHeight + 4 * (optionHeight + Gap);
        // Leftover room is split above and below; if used exceeds room, the column starts at top
        // and runs past the bottom band.
        const int first = top + std::max(0, (room - used) / 2);
        rects.prompt = QRect((w - promptWidth) / 2, first, promptWidth, promptHeight);
        for (int i = 0; i < 4; ++i)
            rects.options[i] =
                QRect((w - optionWidth) / 2, first + promptHeight + Gap + i * (optionHeight + Gap),
                      optionWidth, optionHeight);
    }
    // The picture stands right of the prompt, as large as the room there allows (but not less
    // than 96 pixels), and inside the panel.
    const int besidePrompt = w - (rects.prompt.right() + 1 + 10);
    // Example: w 800 and prompt ending at 600 give besidePrompt 190, so side = min(pictureSide,
    // 190). The lower bound of 96 applies even where less room is left.
    const int side = std::min(pictureSide, std::max(96, besidePrompt));
    // Pulled left so the picture's right edge stays at w, overlapping the prompt if it must.
    const int left = std::min(rects.prompt.right() + 1 + 10, w - side);
    rects.picture = QRect(left, rects.prompt.top() - 11, side, side);
    return rects;
}

QRect ListeningPromptText(const QRect &frame) {
    // Capped at half of each side so the corners fit a small frame.
    const double radius =
        std::min({double(PromptFrameRadius), frame.width() / 2.0, frame.height() / 2.0});
    // A corner of the text's room lies on the diagonal of the border's inner arc.
    const double inner = std::max(0.0, radius - PromptFrameBorder);
    // The arc's centre lies radius in from each edge, and its 45-degree point is inner/sqrt(2)
    // back toward the corner. Example: radius 40 and border 3 give inner 37 and 40 - 26.16,
    // rounded up to an inset of 14. The floor of border + 1 keeps text off the straight border.
    const int inset =
        std::max(PromptFrameBorder + 1, int(std::ceil(radius - inner / std::sqrt(2.0))));
    const QRect text = frame.adjusted(inset, inset, -inset, -inset);
    // A frame too small for the inset gets a 1 x 1 room at its centre.
    return text.isValid() ? text : QRect(frame.center(), QSize(1, 1));
}

QRect SummaryRect(QSize panel) {
    // Example: 800 x 600 gives (40, 16, 720, 568).
    const int side = panel.width() >= 600 ? 40 : 8;
    return QRect(side, 16, std::max(1, panel.width() - 2 * side), std::max(1, panel.height() - 32));
}

KeyboardRects Keyboard(int width) {
    constexpr int Gap = 4;
    constexpr int Caption = 30;
    constexpr QSize Key{50, 45};
    constexpr QSize Side{110, 45};
    constexpr int Full = 64 + 13 * Key.width() + Side.width(); // 824
    const int room = width - 20;
    int key = Key.width();
    int side = Side.width();
    // Example: width 620 gives room 600, side max(48, 80) = 80 and key (600 - 64 - 80) / 13 = 35.
    // That makes a width of 599. Key heights stay 45.
    if (room < Full) {
        side = std::max(48, Side.width() * room / Full);
        key = std::max(16, (room - 64 - side) / 13);
    }
    KeyboardRects rects;
    // Indexes 0 to 12 fill the top row and 13 to 25 the second.
    for (int i = 0; i < 26; ++i)
        rects.letters[i] =
            QRect(Gap + (i % 13) * (key + Gap), Caption + Gap + (i / 13) * (Key.height() + Gap),
                  key, Key.height());
    const int sideLeft = 2 * Gap + 13 * (key + Gap);
    rects.clear = QRect(sideLeft, Caption + Gap, side, Side.height());
    rects.judge = QRect(sideLeft, Caption + 2 * Gap + Key.height(), side, Side.height());
    // The width works out to 64 + 13 * key + side, the same sum as Full.
    rects.size = QSize(sideLeft + side + Gap, Caption + 3 * Gap + 2 * Key.height());
    rects.caption = QRect(0, 0, rects.size.width(), Caption);
    return rects;
}

LetterCellSize LetterCellsFitting(int characters, QSize room) {
    LetterCellSize size = LetterCellSizeFor(characters);
    const int n = std::max(1, characters);
    // Each cell takes a 1-pixel separator plus one closing pixel; the 10 pixels of height are 5
    // above and 5 below.
    const int rowWidth = n * (size.size.width() + 1) + 1;
    const int rowHeight = size.size.height() + 10;
    if (rowWidth <= room.width() && rowHeight <= room.height())
        return size;
    // byWidth inverts the rowWidth formula, and byHeight keeps the table's aspect ratio. Example:
    // 10 characters, table 40 x 50 and room 300 x 60 give byWidth 28 and byHeight 40. The cell
    // becomes 28 x 35, with the font scaled by 28/40. The floors of 8 pixels and 6 points may
    // exceed the room.
    const int byWidth = (room.width() - 1) / n - 1;
    const int byHeight = (room.height() - 10) * size.size.width() / size.size.height();
    const int width = std::max(8, std::min({byWidth, byHeight, size.size.width()}));
    // The table size is copied before size.size is overwritten, so both scales use the table's
    // values.
    const LetterCellSize table = size;
    size.size = QSize(width, std::max(8, table.size.height() * width / table.size.width()));
    size.fontPoints = std::max(6, table.fontPoints * width / table.size.width());
    return size;
}

QSize LetterRowRoom(QSize panel, int topBand, int keyboardTop, int readButtonWidth,
                    int pictureWidth, bool beside, int readButtonHeight) {
    // Without beside, 8-pixel side margins are kept, and the height loses the read button, its
    // 6-pixel gap and 4 more pixels.
    if (!beside)
        return {std::max(0, panel.width() - 16),
                std::max(0, keyboardTop - topBand - 4 - readButtonHeight - 6)};
    // The same width is reserved on both sides, so a centred row clears the wider of the button
    // and the picture plus the 20-pixel gap and 8-pixel margin.
    const int besideWidth = std::max(readButtonWidth, pictureWidth) + 20 + 8;
    return {std::max(0, panel.width() - 2 * besideWidth), std::max(0, keyboardTop - topBand - 4)};
}

LetterRects LetterCompletion(QSize panel, int bottomBandHeight, QSize keyboard, QSize row,
                             QSize readButton, int topBand, int pictureSide) {
    LetterRects rects;
    const int keyboardTop = panel.height() - bottomBandHeight - 30 - keyboard.height();
    rects.keyboard = QRect(QPoint((panel.width() - keyboard.width()) / 2, keyboardTop), keyboard);
    const int left = (panel.width() - row.width()) / 2;
    // Beside only when the row's left margin holds the button plus its 20-pixel gap.
    const bool beside = left >= readButton.width() + 20;
    // Where the read button cannot stand beside the row it stands above its left end.
    const int highest = beside ? topBand + 2 : topBand + 2 + readButton.height() + 6;
    const int rowTop = std::max(LetterRowTop(keyboardTop, row.height()), highest);
    rects.row = QRect(QPoint(left, rowTop), row);
    rects.readButton =
        beside ? QRect(QPoint(rects.row.left() - 20 - readButton.width(),
                              rowTop + (row.height() - readButton.height()) / 2),
                       readButton)
               : QRect(QPoint(std::max(0, left), rowTop - 6 - readButton.height()), readButton);
    // The judgement picture: 20 pixels right of the row, its top 40 above the row's bottom, kept
    // inside the panel (over the row's end, for its two seconds, where there is no room).
    rects.picture = QRect(std::min(rects.row.right() + 1 + 20, panel.width() - pictureSide),
                          rects.row.bottom() + 1 - 40, pictureSide, pictureSide);
    return rects;
}

namespace {

// The lengths of the rows of `word` at most `columns` characters a row: where the word goes on
// past a row, the row ends after its last blank (a row never starts with one), else after
// `columns` characters.
QList<int> RowLengths(const QString &word, int columns) {
    QList<int> rows;
    qsizetype at = 0;
    // An empty word still yields one row of length 1.
    const qsizetype n = std::max<qsizetype>(1, word.size());
    while (at < n) {
        qsizetype length = std::min<qsizetype>(columns, n - at);
        // Breaks only where the row would end inside a word. Example: "ice cream cone" at 7
        // columns gives rows 4 ("ice "), 6 ("cream ") and 4.
        if (at + length < n && word.at(at + length - 1) != u' ') {
            const qsizetype blank = word.lastIndexOf(u' ', at + length - 1);
            if (blank >= at)
                length = blank - at + 1;
        }
        rows.append(int(length));
        at += length;
    }
    return rows;
}

} // namespace

LetterGrid LetterCellsInRows(const QString &word, QSize room) {
    const int n = std::max(1, int(word.size()));
    const LetterCellSize table = LetterCellSizeFor(n);
    const QSize tableCell = table.size;
    QList<int> bestRows;
    int bestWidth = -1;
    // More rows than this would leave too little of the phrase on each to read it as one.
    constexpr int MostRows = 6;
    // Each try asks for `wanted` rows of ceil(n / wanted) columns.
    for (int wanted = 1; wanted <= std::min(n, MostRows); ++wanted) {
        const QList<int> rows = RowLengths(word, (n + wanted - 1) / wanted);
        const int count = int(rows.size());
        // Blanks can make RowLengths return more rows than wanted; past MostRows the search stops.
        if (count > MostRows)
            break;
        const int columns = *std::max_element(rows.begin(), rows.end());
        const int byWidth = (room.width() - 1) / columns - 1;
        // The room's height, less its 10-pixel padding and the gaps between rows, is shared by
        // count rows.
        const int rowHeight = (room.height() - 10 - (count - 1) * LetterRowGap) / count;
        const int byHeight = rowHeight * tableCell.width() / tableCell.height();
        const int width = std::max(8, std::min({byWidth, byHeight, tableCell.width()}));
        // The strict comparison keeps the fewer rows on a tie.
        if (width > bestWidth) {
            bestWidth = width;
            bestRows = rows;
        }
        // Fewer rows are kept while their cells are readable.
        if (bestWidth >= std::min(SmallestReadableCell, tableCell.width()))
            break;
    }
    LetterGrid grid;
    grid.cell = table;
    if (bestWidth < tableCell.width()) {
        grid.cell.size =
            QSize(bestWidth, std::max(8, tableCell.height() * bestWidth / tableCell.width()));
        grid.cell.fontPoints = std::max(6, table.fontPoints * bestWidth / tableCell.width());
    }
    const QSize cell = grid.cell.size;
    grid.rows = int(bestRows.size());
    int columns = 0;
    int index = 0;
    for (int r = 0; r < grid.rows; ++r) {
        // index < word.size() keeps an empty word, reported as one row of 1, from getting a cell.
        for (int c = 0; c < bestRows[r] && index < word.size(); ++c, ++index)
            grid.cells.append(QRect(
                QPoint(c * (cell.width() + 1), 5 + r * (cell.height() + LetterRowGap)), cell));
        columns = std::max(columns, int(bestRows[r]));
    }
    grid.size = QSize(columns * (cell.width() + 1) + 1,
                      grid.rows * cell.height() + (grid.rows - 1) * LetterRowGap + 10);
    return grid;
}

LetterCompletionRects LetterCompletionLayout(QSize panel, int bottomBandHeight, QSize keyboard,
                                             const QString &word, QSize readButton, int topBand,
                                             int pictureSide) {
    // The same formula as in LetterCompletion, so the room measured here matches where the
    // keyboard is placed.
    const int keyboardTop = panel.height() - bottomBandHeight - 30 - keyboard.height();
    // The room beside the read button and the picture's place; while the cells are not readable
    // there, the wider of beside the read button alone and the whole width.
    LetterGrid grid = LetterCellsInRows(
        word, LetterRowRoom(panel, topBand, keyboardTop, readButton.width(), pictureSide));
    if (grid.cell.size.width() < SmallestReadableCell) {
        // Tries the read button alone (picture width 0), then the whole width; any grid with
        // strictly wider cells replaces the current one.
        for (const bool beside : {true, false}) {
            const LetterGrid other = LetterCellsInRows(
                word, LetterRowRoom(panel, topBand, keyboardTop, readButton.width(), 0, beside,
                                    readButton.height()));
            if (other.cell.size.width() > grid.cell.size.width())
                grid = other;
        }
    }
    const LetterRects placed = LetterCompletion(panel, bottomBandHeight, keyboard, grid.size,
                                                readButton, topBand, pictureSide);
    LetterCompletionRects rects;
    rects.keyboard = placed.keyboard;
    rects.grid = grid;
    rects.row = placed.row;
    rects.readButton = placed.readButton;
    // The picture covers no cell: right of the row where it fits (smaller where it must, down to
    // half its side), else above the row, else over the read button.
    const QRect row = rects.row;
    // rightRoom and aboveRoom measure the same gaps LetterCompletion uses: 20 right of the row,
    // and 2 below the top band.
    const int rightRoom = panel.width() - (row.right() + 1 + 20);
    const int aboveRoom = row.top() - (topBand + 2);
    const int half = pictureSide / 2;
    if (rightRoom >= pictureSide) {
        rects.picture = placed.picture;
    } else if (rightRoom >= half) {
        const int side = std::min(rightRoom, pictureSide);
        rects.picture =
            QRect(row.right() + 1 + 20, std::max(topBand + 2, row.bottom() + 1 - side), side, side);
    } else if (aboveRoom >= half &&
               !QRect(row.right() + 1 - std::min(aboveRoom, pictureSide),
                      row.top() - std::min(aboveRoom, pictureSide),
                      std::min(aboveRoom, pictureSide), std::min(aboveRoom, pictureSide))
                    .intersects(rects.readButton)) {
        const int side = std::min(aboveRoom, pictureSide);
        rects.picture = QRect(row.right() + 1 - side, row.top() - side, side, side);
    } else {
        // The last fallback shares the read button's rectangle exactly.
        rects.picture = rects.readButton;
    }
    return rects;
}

DictationChoiceRects DictationChoice(QSize panel, QSize button, QSize list, QSize label) {
    DictationChoiceRects rects;
    const int left = (panel.width() - button.width()) / 2;
    // The paper button's centre is 50 below the panel's; the typing button follows 30 below it.
    const int paperTop = panel.height() / 2 - button.height() / 2 + 50;
    rects.paperButton = QRect(QPoint(left, paperTop), button);
    rects.typingButton = QRect(QPoint(left, paperTop + button.height() + 30), button);
    rects.intervalList = QRect(QPoint(panel.width() - 5 - list.width(), 8), list);
    rects.intervalLabel =
        QRect(QPoint(rects.intervalList.left() - label.width() + 3,
                     rects.intervalList.top() + (list.height() - label.height()) / 2),
              label);
    return rects;
}

DictationViewRects DictationView(QSize view, bool typing, QSize replay, QSize next,
                                 QSize typingPanel, int progressHeight, int stateHeight) {
    DictationViewRects rects;
    const auto centred = [&view](QSize size) {
        return (view.width() - size.width()) / 2;
    };
    if (!typing) {
        // Paper mode centres replay in the height left after the progress and state bars; typing
        // stays an empty QRect.
        const int replayTop = (view.height() - replay.height() - progressHeight - stateHeight) / 2;
        rects.replay = QRect(QPoint(centred(replay), replayTop), replay);
        rects.next = QRect(QPoint(centred(next), rects.replay.bottom() + 1 + 20), next);
        return rects;
    }
    // Typing mode stacks upward from 40 below the middle: next 20 above the typing panel, replay
    // 20 above next.
    const int typingTop = view.height() / 2 + 40;
    rects.typing = QRect(QPoint(centred(typingPanel), typingTop), typingPanel);
    const int nextTop = typingTop - next.height() - 20;
    rects.next = QRect(QPoint(centred(next), nextTop), next);
    rects.replay = QRect(QPoint(centred(replay), nextTop - replay.height() - 20), replay);
    return rects;
}

QSize DictationListSize(QSize screen) {
    // Example: 1920 x 1080 gives 1493 x 840.
    return {screen.width() * 7 / 9, screen.height() * 7 / 9};
}

QSize KeyPointsSize(QSize screen) {
    // Example: 1920 x 1080 gives 1536 x 864.
    return {screen.width() * 4 / 5, screen.height() * 4 / 5};
}

} // namespace DrillLayouts
