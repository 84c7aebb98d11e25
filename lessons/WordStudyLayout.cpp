/*
 * Turns sizes into rectangles for the word study window: fonts per size step, the word's picture
 * box, the card's frame and example box, the example rows of card and list, and the bottom
 * buttons. The functions take plain sizes and return values without touching widgets, and text
 * heights come from the TextHeight callback the caller passes in. On the card, LayOutCardFrame
 * runs first with a picture width from FitWordPicture, and CardExampleBox follows once the
 * header's bottom is known. The list view calls LayOutListRow once per word and feeds each row's
 * nextTop in as the next row's top.
 */
#include "lessons/WordStudyLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// A picture 200 wide keeps a 200-wide box; one 201 wide gets the full PictureBoxWidth of 320.
constexpr int NarrowPictureLimit = 201; // narrower pictures keep their own width
constexpr int PictureBoxWidth = 320;
constexpr int ButtonSize = 20;
constexpr int ExampleLeft = 35;
constexpr int ButtonLeft = 5;

// Where an edge below a rectangle lies (top + height, as the layout rules count).
int below(const QRect &rect) {
    // One more than QRect::bottom(): a rect at top 20 and 25 high gives 45, so whatever is placed
    // from here does not overlap it.
    return rect.top() + rect.height();
}

// The sound button sits at the sentence's top, moved down for large fonts so that it stays
// level with the first line.
int buttonTop(int sentenceTop, int fontPixels, int threshold) {
    // Integer division: a 27-pixel font with threshold 21 moves the button (27 - 20) / 2 = 3
    // pixels down.
    return fontPixels >= threshold ? sentenceTop + (fontPixels - 20) / 2 : sentenceTop;
}

bool hasSoundButton(const ExampleText &example) {
    // The list view uses the same size test when it decides to create a sentence's button, so a
    // button exists where the layout gives it a rectangle; the two tests must stay in step.
    return example.soundName.size() > 4;
}

QString numbered(int index, const QString &sentence) {
    // Index counts from 0 and the shown number from 1: index 0 and "Hello" give "1、Hello".
    return QString::number(index + 1) + QStringLiteral("、") + sentence;
}

QString indented(const QString &translation) {
    return QStringLiteral(" 　") + translation;
}

} // namespace

// Fields follow CardFonts order (word, meaning, caption, heading, sentence, translation): step 26
// gives {42, 24, 22, 21, 26, 22}, step 32 gives {50, 30, 25, 24, 32, 25}, and any other step gives
// {36, 19, 20, 19, 20, 18}.
CardFonts CardFontsFor(int sizeStep) {
    const int s = sizeStep;
    if (s == NormalSizeStep)
        return {42, 24, s - 4, s - 5, s, s - 4};
    if (s == LargeSizeStep)
        return {50, 30, s - 7, s - 8, s, s - 7};
    const int small = SmallSizeStep;
    return {36, 19, small, small - 1, small, small - 2};
}

int PixelHeightOfPoints(int points, int dpi) {
    // lround rounds halves away from zero: 26 points at 96 dpi is 34.67, so 35 pixels; 16 points
    // is 21.33, so 21.
    return int(std::lround(double(points) * dpi / 72.0));
}

PictureBox FitWordPicture(QSize picture, int boxHeight, int maxBoxWidth) {
    PictureBox box;
    // Without a usable picture or room for a box, the default comes back: width 2 and an empty
    // picture rect.
    if (picture.width() <= 0 || picture.height() <= 0 || maxBoxWidth < 2)
        return box;
    box.width = picture.width() < NarrowPictureLimit ? picture.width() : PictureBoxWidth;
    box.width = std::min(box.width, maxBoxWidth);
    QSize shown = picture;
    const QSize room(box.width, qMax(1, boxHeight));
    // Only a picture larger than the room is scaled: 640×480 into 320×400 becomes 320×240, while
    // 150×100 stays as it is.
    if (shown.width() > room.width() || shown.height() > room.height())
        shown = picture.scaled(room, Qt::KeepAspectRatio);
    // Scaling a very thin picture can round one side to 0; this keeps each side at least 1.
    shown = shown.expandedTo(QSize(1, 1));
    // The 320×240 picture in a box 320 wide and 400 high sits at (0, 80).
    box.picture =
        QRect(QPoint((box.width - shown.width()) / 2, (boxHeight - shown.height()) / 2), shown);
    return box;
}

ExampleBlockLayout LayOutCardExamples(const QList<ExampleText> &examples, int sizeStep,
                                      int boxWidth, QSize headingSize, const TextHeight &measure) {
    ExampleBlockLayout block;
    // Only the first sentence is trimmed; if it is blank, the block stays default, with
    // headingShown false, no rows and bottom 0.
    if (examples.isEmpty() || examples.first().sentence.trimmed().isEmpty())
        return block;
    const CardFonts fonts = CardFontsFor(sizeStep);
    block.headingShown = true;
    block.headingSize = fonts.heading;
    block.sentenceSize = fonts.sentence;
    block.translationSize = fonts.translation;
    block.heading = QRect(QPoint(0, 20), headingSize);
    const int fontPixels = PixelHeightOfPoints(fonts.sentence);
    const int width = qMax(1, boxWidth - 50);
    // With a heading 25 high, y is 20 + 25 + 10 = 55, and the first sentence starts at 75.
    int y = below(block.heading) + 10;
    // At most five rows; the first empty sentence, tested untrimmed, ends the block early.
    for (int k = 0; k < examples.size() && k < 5; ++k) {
        const ExampleText &example = examples[k];
        if (example.sentence.isEmpty())
            break;
        ExampleRowLayout row;
        row.index = k;
        row.sentenceText = numbered(k, example.sentence);
        row.translationText = indented(example.translation);
        row.sentence =
            QRect(ExampleLeft, y + 20, width, measure(row.sentenceText, fonts.sentence, width));
        row.hasButton = hasSoundButton(example);
        if (row.hasButton)
            row.button = QRect(ButtonLeft, buttonTop(row.sentence.top(), fontPixels, 21),
                               ButtonSize, ButtonSize);
        row.translation = QRect(ExampleLeft, below(row.sentence) + 20, width,
                                measure(row.translationText, fonts.translation, width));
        // The next sentence's top is this translation's bottom plus the 20 added above.
        y = below(row.translation);
        block.rows.append(row);
    }
    block.bottom = y;
    return block;
}

ListRowLayout LayOutListRow(int top, int boxWidth, const ListRowLabels &labels,
                            const QList<ExampleText> &examples, const TextHeight &measure) {
    ListRowLayout row;
    const int labelTop = top + 10;
    row.space = QRect(QPoint(ButtonLeft, labelTop), labels.space);
    row.word = QRect(QPoint(row.space.left() + row.space.width(), labelTop), labels.word);
    // Labels run left to right from x 5, each starting where the one before ends, all 10 below the
    // row's top.
    row.caption = QRect(QPoint(row.word.left() + row.word.width(), labelTop), labels.caption);
    row.meaning = QRect(QPoint(row.caption.left() + row.caption.width(), labelTop), labels.meaning);
    const int buttonsTop = labelTop + 2;
    row.soundButton =
        QRect(row.meaning.left() + row.meaning.width() + 25, buttonsTop, ButtonSize, ButtonSize);
    row.newWordButton = QRect(boxWidth - 80, buttonsTop, 25, 25);
    // The sound button lies at top + 12 and is 20 high, so examples start at top + 52.
    int y = below(row.soundButton) + 20;

    if (!examples.isEmpty() && !examples.first().sentence.trimmed().isEmpty()) {
        // At 16 points this is 21 pixels, so with threshold 20 the shift is (21 - 20) / 2 = 0 and
        // the button is level with the sentence.
        const int fontPixels = PixelHeightOfPoints(ListExamplePoints);
        const int sentenceWidth = qMax(1, boxWidth - 50);
        const int translationWidth = qMax(1, boxWidth - 20);
        for (int k = 0; k < examples.size() && k < 5; ++k) {
            const ExampleText &example = examples[k];
            if (example.sentence.isEmpty())
                break;
            ExampleRowLayout line;
            line.index = k;
            line.sentenceText = numbered(k, example.sentence);
            line.translationText = indented(example.translation);
            line.sentence = QRect(ExampleLeft, y, sentenceWidth,
                                  measure(line.sentenceText, ListExamplePoints, sentenceWidth));
            line.hasButton = hasSoundButton(example);
            if (line.hasButton)
                line.button =
                    QRect(ButtonLeft, buttonTop(y, fontPixels, 20), ButtonSize, ButtonSize);
            line.translation =
                QRect(ExampleLeft, below(line.sentence) + 10, translationWidth,
                      measure(line.translationText, ListExamplePoints, translationWidth));
            y = below(line.translation) + 10;
            row.examples.append(line);
        }
    } else {
        // No examples: the row takes a fixed 40 pixels before the label bottoms are checked.
        y = top + 40;
    }
    // Large fonts on a dense screen must not run the separator through the word's row.
    for (const QRect &rect : {row.space, row.word, row.caption, row.meaning, row.newWordButton})
        y = qMax(y, below(rect));
    // With top 20, no examples and labels 24 high, y = max(60, 54, 57) = 60, the separator lies at
    // 70 and nextTop is 81.
    row.separator = QRect(ButtonLeft, y + 10, qMax(1, boxWidth - 50), 1);
    row.nextTop = below(row.separator) + 10;
    return row;
}

QString ListProgressText(int v, int count) {
    // v counts from 0 and the division truncates: v 2 of a count of 3 gives 66; a count of 0 or
    // less gives 0.
    const int percent = count > 0 ? v * 100 / count : 0;
    return QStringLiteral("已完成百分比：") + QString::number(percent) + u'%';
}

int ListedWordCount(int count) {
    return std::clamp(count, 0, MaxListWords);
}

QString WordTotalText(int count) {
    // The count here is not clamped, so it can be larger than the number of rows listed.
    QString text = QStringLiteral("　　本单元共有单词数：") + QString::number(count) + u'个';
    if (count > MaxListWords)
        text += QStringLiteral("（列表只列出前%1个，其余请逐词浏览）").arg(MaxListWords);
    return text;
}

BottomButtonLefts LayOutBottomButtons(int width, const BottomButtonWidths &widths) {
    BottomButtonLefts lefts;
    const int middle = width / 2;
    lefts.xiangjie = middle - widths.xiangjie - 20;
    lefts.listExit = middle + 20;
    // btnpre is centred, with next and exit to its right and all and fav to its left, 20 apart. At
    // width 500 with every button 80 wide: pre 210, next 310, exit 410 (ends at 490), all 110, fav
    // 10.
    lefts.pre = (width - widths.pre) / 2;
    lefts.next = lefts.pre + widths.pre + 20;
    lefts.exit = lefts.next + widths.next + 20;
    lefts.all = lefts.pre - 20 - widths.all;
    lefts.fav = lefts.all - 20 - widths.fav;
    constexpr int Edge = 4;
    if (lefts.fav >= Edge && lefts.exit + widths.exit <= width - Edge)
        return lefts;
    // Too narrow for btnpre in the middle: the five as one row, centred, gaps as room allows.
    const int buttons = widths.fav + widths.all + widths.pre + widths.next + widths.exit;
    // Each of the four gaps gets a quarter of the spare width, kept between 4 and 20. At width 460
    // with buttons 80 wide, fav would be -10, so gap = (460 - 8 - 400) / 4 = 13, fav = 4 and exit
    // ends at 456.
    const int gap = std::clamp((width - 2 * Edge - buttons) / 4, 4, 20);
    lefts.fav = std::max(Edge, (width - buttons - 4 * gap) / 2);
    lefts.all = lefts.fav + widths.fav + gap;
    lefts.pre = lefts.all + widths.all + gap;
    lefts.next = lefts.pre + widths.pre + gap;
    lefts.exit = lefts.next + widths.next + gap;
    return lefts;
}

CardFrame LayOutCardFrame(QSize card, QSize pictureBox, QSize recordingHint, bool recordingShown) {
    CardFrame frame;
    const int right = card.width() - CardMargin;
    const int recordingWidth = recordingShown ? RecordingPanelWidth + CardMargin : 0;
    const int pictureWidth = std::max(0, pictureBox.width());
    // With a 320 picture and the panel shown, a card 1100 wide leaves 1100 - 320 - 262 - 36 = 482
    // and stays wide; at 1000 only 382 remain and it is narrow.
    frame.narrow = card.width() - pictureWidth - recordingWidth - 3 * CardMargin < MinExampleWidth;
    const int top = CardStripHeight + 10;
    if (recordingShown) {
        // The panel takes its hinted height, clamped between 0 and the room below top (40).
        const int height = std::clamp(recordingHint.height(), 0, std::max(0, card.height() - top));
        frame.recording = QRect(right - RecordingPanelWidth, top, RecordingPanelWidth, height);
    }
    const int beforePanel = recordingShown ? frame.recording.left() - CardMargin : right;
    if (!frame.narrow) {
        // The picture stands at x 0 over the card's full height, and the strip starts with the
        // header.
        frame.picture = QRect(0, 0, pictureWidth, card.height());
        frame.headerLeft = pictureWidth + CardMargin;
        frame.strip =
            QRect(frame.headerLeft, 6, std::max(0, right - frame.headerLeft), CardStripHeight);
    } else {
        // A quarter of the card at most, and never so much that the header loses its room.
        frame.pictureMaxWidth = std::clamp(
            std::min(card.width() / 4, beforePanel - CardMargin - MinHeaderWidth - CardMargin), 0,
            320);
        // A picture smaller than this tells nothing: the header keeps the room.
        if (frame.pictureMaxWidth < 60)
            frame.pictureMaxWidth = 0;
        const int width = std::min(pictureWidth, frame.pictureMaxWidth);
        // A hidden panel leaves recording empty with height 0, so the picture is 150 high unless
        // the panel is taller.
        const int height = std::max(150, frame.recording.height());
        frame.picture = QRect(CardMargin, top, width < 2 ? 2 : width, height);
        // right() is left + width - 1, so the header starts one margin past the picture's last
        // column.
        frame.headerLeft = frame.picture.right() + 1 + CardMargin;
        frame.strip = QRect(CardMargin, 6, std::max(0, right - CardMargin), CardStripHeight);
    }
    // At least one past headerLeft, so the header's width never drops to zero or below.
    frame.headerRight = std::max(frame.headerLeft + 1, beforePanel);
    return frame;
}

QRect CardExampleBox(const CardFrame &frame, QSize card, int headerBottom) {
    const int right = card.width() - CardMargin;
    if (frame.narrow) {
        // On a narrow card the box starts 8 below the lowest of the header, a real picture (wider
        // than 2) and a shown panel, and spans the card between the margins.
        int top = headerBottom;
        if (frame.picture.width() > 2)
            top = std::max(top, frame.picture.bottom() + 1);
        if (!frame.recording.isEmpty())
            top = std::max(top, frame.recording.bottom() + 1);
        top += 8;
        return QRect(CardMargin, top, std::max(0, right - CardMargin),
                     std::max(0, card.height() - top - 6));
    }
    const int top = headerBottom + 8;
    // Beside the panel while the box starts level with it; across the card once below it.
    const bool besidePanel = !frame.recording.isEmpty() && top <= frame.recording.bottom();
    const int boxRight = besidePanel ? frame.recording.left() - CardMargin : right;
    return QRect(frame.headerLeft, top, std::max(0, boxRight - frame.headerLeft),
                 std::max(0, card.height() - top - 6));
}
