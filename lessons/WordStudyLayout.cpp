#include "lessons/WordStudyLayout.h"

#include <cmath>

namespace {

constexpr int NarrowPictureLimit = 201; // narrower pictures keep their own width
constexpr int PictureBoxWidth = 320;
constexpr int ButtonSize = 20;
constexpr int ExampleLeft = 35;
constexpr int ButtonLeft = 5;

// Where an edge below a rectangle lies (top + height, as the layout rules count).
int below(const QRect &rect) {
    return rect.top() + rect.height();
}

// The sound button sits at the sentence's top, moved down for large fonts so that it stays
// level with the first line.
int buttonTop(int sentenceTop, int fontPixels, int threshold) {
    return fontPixels >= threshold ? sentenceTop + (fontPixels - 20) / 2 : sentenceTop;
}

bool hasSoundButton(const ExampleText &example) {
    return example.soundName.size() > 4;
}

QString numbered(int index, const QString &sentence) {
    return QString::number(index + 1) + QStringLiteral("、") + sentence;
}

QString indented(const QString &translation) {
    return QStringLiteral(" 　") + translation;
}

} // namespace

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
    return int(std::lround(double(points) * dpi / 72.0));
}

PictureBox FitWordPicture(QSize picture, int boxHeight) {
    PictureBox box;
    if (picture.width() <= 0 || picture.height() <= 0)
        return box;
    box.width = picture.width() < NarrowPictureLimit ? picture.width() : PictureBoxWidth;
    QSize shown = picture;
    const QSize room(box.width, qMax(1, boxHeight));
    if (shown.width() > room.width() || shown.height() > room.height())
        shown = picture.scaled(room, Qt::KeepAspectRatio);
    shown = shown.expandedTo(QSize(1, 1));
    box.picture =
        QRect(QPoint((box.width - shown.width()) / 2, (boxHeight - shown.height()) / 2), shown);
    return box;
}

ExampleBlockLayout LayOutCardExamples(const QList<ExampleText> &examples, int sizeStep,
                                      int boxWidth, QSize headingSize, const TextHeight &measure) {
    ExampleBlockLayout block;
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
    int y = below(block.heading) + 10;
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
    row.caption = QRect(QPoint(row.word.left() + row.word.width(), labelTop), labels.caption);
    row.meaning = QRect(QPoint(row.caption.left() + row.caption.width(), labelTop), labels.meaning);
    const int buttonsTop = labelTop + 2;
    row.soundButton =
        QRect(row.meaning.left() + row.meaning.width() + 25, buttonsTop, ButtonSize, ButtonSize);
    row.newWordButton = QRect(boxWidth - 80, buttonsTop, 25, 25);
    int y = below(row.soundButton) + 20;

    if (!examples.isEmpty() && !examples.first().sentence.trimmed().isEmpty()) {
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
        y = top + 40;
    }
    // Large fonts on a dense screen must not run the separator through the word's row.
    for (const QRect &rect : {row.space, row.word, row.caption, row.meaning, row.newWordButton})
        y = qMax(y, below(rect));
    row.separator = QRect(ButtonLeft, y + 10, qMax(1, boxWidth - 50), 1);
    row.nextTop = below(row.separator) + 10;
    return row;
}

QString ListProgressText(int v, int count) {
    const int percent = count > 0 ? v * 100 / count : 0;
    return QStringLiteral("已完成百分比：") + QString::number(percent) + u'%';
}

QString WordTotalText(int count) {
    return QStringLiteral("　　本单元共有单词数：") + QString::number(count) + u'个';
}

BottomButtonLefts LayOutBottomButtons(int width, const BottomButtonWidths &widths) {
    BottomButtonLefts lefts;
    const int middle = width / 2;
    lefts.xiangjie = middle - widths.xiangjie - 20;
    lefts.listExit = middle + 20;
    lefts.pre = (width - widths.pre) / 2;
    lefts.next = lefts.pre + widths.pre + 20;
    lefts.exit = lefts.next + widths.next + 20;
    lefts.all = lefts.pre - 20 - widths.all;
    lefts.fav = lefts.all - 20 - widths.fav;
    return lefts;
}
