#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

// Where the word study window puts things. Pure functions of sizes; the window only applies the
// rectangles, so the rules are tested without widgets.

// The three size steps of the card (the tags of rb_small, rb_normal, rb_large).
inline constexpr int SmallSizeStep = 20;
inline constexpr int NormalSizeStep = 26;
inline constexpr int LargeSizeStep = 32;

// Point sizes of the card's texts for a size step.
struct CardFonts {
    int word = 0;
    int meaning = 0; // lblchinese, lblmean, lblyinbiao
    int caption = 0;
    int heading = 0;
    int sentence = 0;
    int translation = 0;
};
// An unknown step counts as small.
CardFonts CardFontsFor(int sizeStep);

// Pixel height of a font of `points` points on a screen of `dpi` dots per inch, rounded as
// the sizes of the original screens were (96 dpi: 20 pt -> 27 px).
int PixelHeightOfPoints(int points, int dpi = 96);

// The word's picture: imgself stands at the card's left over the card's whole height. A picture
// narrower than 201 pixels gets a box of its own width, a wider one a box 320 wide; the picture
// is shrunk (never enlarged) to fit the box, keeping its proportions, and centred in it. Without
// a picture the box is 2 pixels wide.
struct PictureBox {
    int width = 2;
    QRect picture; // within the box; empty without a picture
};
// `maxBoxWidth` narrows the box on a small card; the picture shrinks into it.
PictureBox FitWordPicture(QSize picture, int boxHeight, int maxBoxWidth = 320);

// The parts of the card, for a card `card` large (the bottom bar excluded). The size and browse
// strip runs along the top; the recording panel stands at the top right at its own height; the
// word, transcription, meaning and info lines ("header") lie between the picture and the panel;
// the example box below them takes the width left beside the panel, or the whole width once
// below it. A card too narrow for examples of MinExampleWidth beside picture and panel (a small
// or scaled screen) is "narrow": the picture becomes a smaller box beside the header, and the
// examples start below picture, header and panel alike, across the card.
inline constexpr int CardMargin = 12;
inline constexpr int CardStripHeight = 30;
inline constexpr int CardHeaderTop = 44;
inline constexpr int RecordingPanelWidth = 250;
inline constexpr int MinExampleWidth = 420;
inline constexpr int MinHeaderWidth = 200;
struct CardFrame {
    bool narrow = false;
    QRect strip;
    int pictureMaxWidth = 320;
    QRect picture;   // imgself's box (its width settled by FitWordPicture)
    QRect recording; // empty when the panel is hidden
    int headerLeft = 0;
    int headerRight = 0;
};
CardFrame LayOutCardFrame(QSize card, QSize pictureBox, QSize recordingHint, bool recordingShown);
// The example box once the header's bottom is known.
QRect CardExampleBox(const CardFrame &frame, QSize card, int headerBottom);

// One example sentence of a word as ReadExamples gives it.
struct ExampleText {
    QString sentence;
    QString translation;
    QString soundName;  // item 1 of snd_juzi: names the sentence's sound file
    QString secondItem; // item 2, carried with the sentence's controls
};

// Height of `text` in a font of `points` points, wrapped to `width`.
using TextHeight = std::function<int(const QString &text, int points, int width)>;

// One example sentence laid out: its numbered text, its translation and the sound button.
struct ExampleRowLayout {
    int index = 0;
    QString sentenceText;    // "1、" + sentence
    QString translationText; // " 　" + translation
    QRect sentence;
    QRect translation;
    bool hasButton = false; // only sentences with a sound name of more than 4 characters
    QRect button;
};

// The example block of the card in sbox: the heading " 例句:　" at (0, 20), then each sentence
// 20 pixels under what stands above it, its translation 20 pixels under the sentence. Nothing
// is shown when the first sentence is blank; the block stops at the first empty sentence.
struct ExampleBlockLayout {
    bool headingShown = false;
    int headingSize = 0;
    QRect heading;
    int sentenceSize = 0;
    int translationSize = 0;
    QList<ExampleRowLayout> rows;
    int bottom = 0; // lowest edge of what is shown
};
ExampleBlockLayout LayOutCardExamples(const QList<ExampleText> &examples, int sizeStep,
                                      int boxWidth, QSize headingSize, const TextHeight &measure);

// Point size of the list view's words and captions, and of its sentences and translations.
inline constexpr int ListWordPoints = 18;
inline constexpr int ListExamplePoints = 16;

// One word of the list view, from `top`: the four labels " ", word, "　词义: ", meaning in a
// row; the sound button 25 pixels right of the meaning and the new-word button 80 pixels from
// the right edge; the example sentences; the dotted separator. `nextTop` is where the next word
// starts.
struct ListRowLayout {
    QRect space;   // " "
    QRect word;    // lbl_listword<v>1
    QRect caption; // "　词义: "
    QRect meaning; // lbl_listword<v>2
    QRect soundButton;
    QRect newWordButton;
    QList<ExampleRowLayout> examples;
    QRect separator;
    int nextTop = 0;
};
struct ListRowLabels {
    QSize space;
    QSize word;
    QSize caption;
    QSize meaning;
};
ListRowLayout LayOutListRow(int top, int boxWidth, const ListRowLabels &labels,
                            const QList<ExampleText> &examples, const TextHeight &measure);

// The first row of the list starts here.
inline constexpr int ListFirstTop = 20;

// "已完成百分比：" + (v × 100 div count) + "%" after the row of word v (from 0) was added.
QString ListProgressText(int v, int count);
// The list view shows at most this many words: every word is a few dozen widgets, and a unit
// of many thousand words took a minute and half a gigabyte. A textbook unit has well under a
// hundred; the cards still reach every word.
inline constexpr int MaxListWords = 500;
int ListedWordCount(int count);
// "　　本单元共有单词数：" + count + "个", with a note when the list shows only the first
// MaxListWords.
QString WordTotalText(int count);

// Left edges of the bottom buttons for a window `width` wide: the card's bar (btnfav, btnall,
// btnpre centred, btnnext, btnexit, 20 pixels apart) and the list bar (btnword_xiangjie and
// btn_wordlistexit either side of the middle).
struct BottomButtonWidths {
    int fav = 0, all = 0, pre = 0, next = 0, exit = 0, xiangjie = 0, listExit = 0;
};
struct BottomButtonLefts {
    int fav = 0, all = 0, pre = 0, next = 0, exit = 0, xiangjie = 0, listExit = 0;
};
// When the row does not fit the width, it is centred as a whole with smaller gaps instead.
BottomButtonLefts LayOutBottomButtons(int width, const BottomButtonWidths &widths);
