// The layout rules of the word study window: picture box, example block, list rows, progress
// texts and the bottom buttons, as pure functions of sizes.
#include "lessons/WordStudyLayout.h"

#include <QTest>

namespace {

// A text one line high unless it is wider than `width` at `points` pixels a character.
int fakeHeight(const QString &text, int points, int width) {
    // Two lines when the character count times `points` exceeds `width`, else one, each line
    // `points` + 10 pixels high: a 40-character sentence at 20 points gives 800 > 550, so 2 × 30 =
    // 60; "1、S0" at 20 points gives 80, so 30.
    return (text.size() * points > width ? 2 : 1) * (points + 10);
}

// Always returns five entries: the first `count` hold "S<k>", "T<k>", the given sound name and
// "i<k>", and the rest are default-built ExampleText values. The empty tail lets the tests check
// that layouts stop at the first empty sentence.
QList<ExampleText> examples(int count, const QString &soundName = QStringLiteral("sound name")) {
    QList<ExampleText> list;
    for (int k = 0; k < 5; ++k) {
        if (k < count)
            list.append({QStringLiteral("S%1").arg(k), QStringLiteral("T%1").arg(k), soundName,
                         QStringLiteral("i%1").arg(k)});
        else
            list.append(ExampleText());
    }
    return list;
}

} // namespace

class TestWordStudyLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Six sizes for each size step, in the column's order. An unknown step, here 0, is expected to
    // get the small set.
    void cardFonts_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<int>>("sizes"); // word, meaning, caption, heading, sentence, tr.
        QTest::newRow("small") << 20 << QList<int>{36, 19, 20, 19, 20, 18};
        QTest::newRow("normal") << 26 << QList<int>{42, 24, 22, 21, 26, 22};
        QTest::newRow("large") << 32 << QList<int>{50, 30, 25, 24, 32, 25};
        QTest::newRow("unknown step counts as small") << 0 << QList<int>{36, 19, 20, 19, 20, 18};
    }
    void cardFonts() {
        QFETCH(int, step);
        QFETCH(QList<int>, sizes);
        const CardFonts f = CardFontsFor(step);
        QCOMPARE((QList<int>{f.word, f.meaning, f.caption, f.heading, f.sentence, f.translation}),
                 sizes);
    }

    // The rows agree with points × 4/3 rounded to the nearest pixel: 16 → 21.33 → 21, 20 → 26.67 →
    // 27, 32 → 42.67 → 43.
    void pixelHeight_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("pixels");
        QTest::newRow("16") << 16 << 21;
        QTest::newRow("20") << 20 << 27;
        QTest::newRow("26") << 26 << 35;
        QTest::newRow("32") << 32 << 43;
    }
    void pixelHeight() {
        QFETCH(int, points);
        QFETCH(int, pixels);
        QCOMPARE(PixelHeightOfPoints(points), pixels);
    }

    // Pictures up to 200 pixels wide get a box of their own width, and wider ones a 320-pixel box.
    // A picture is shrunk to fit 320 × `boxHeight` with its shape kept, is not enlarged, and is
    // centred in the box. So 800 × 300 scales by 0.4 to 320 × 120 at y = (500 − 120) / 2 = 190;
    // 150 × 900 becomes 83 × 500 at x = (150 − 83) / 2 = 33; 201 × 100 stays as it is at x = (320
    // − 201) / 2 = 59. No picture, or a 0 × 0 one, gives a 2-pixel box and an empty rectangle.
    void pictureBox_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("boxHeight");
        QTest::addColumn<int>("width");
        QTest::addColumn<QRect>("shown");
        QTest::newRow("wide: shrunk to 320 wide, centred in height")
            << QSize(800, 300) << 500 << 320 << QRect(0, 190, 320, 120);
        QTest::newRow("tall and narrow: own width, shrunk to the height")
            << QSize(150, 900) << 500 << 150 << QRect(33, 0, 83, 500);
        QTest::newRow("small: own width, natural size")
            << QSize(120, 90) << 500 << 120 << QRect(0, 205, 120, 90);
        QTest::newRow("200 wide keeps its width")
            << QSize(200, 100) << 500 << 200 << QRect(0, 200, 200, 100);
        QTest::newRow("201 wide gets the 320 box, not enlarged")
            << QSize(201, 100) << 500 << 320 << QRect(59, 200, 201, 100);
        QTest::newRow("square 240") << QSize(240, 240) << 500 << 320 << QRect(40, 130, 240, 240);
        QTest::newRow("large square") << QSize(1000, 1000) << 500 << 320 << QRect(0, 90, 320, 320);
        QTest::newRow("missing") << QSize() << 500 << 2 << QRect();
        QTest::newRow("unreadable (empty) picture") << QSize(0, 0) << 500 << 2 << QRect();
    }
    // Only the box width and the picture's rectangle inside the box are checked.
    void pictureBox() {
        QFETCH(QSize, picture);
        QFETCH(int, boxHeight);
        QFETCH(int, width);
        QFETCH(QRect, shown);
        const PictureBox box = FitWordPicture(picture, boxHeight);
        QCOMPARE(box.width, width);
        QCOMPARE(box.picture, shown);
    }

    // With the heading at QRect(0, 20, 60, 25), rows start at 45 + 10 = 55. Each row adds 20 +
    // (sentence + 10) + 20 + (translation + 10); at the small step that is 98, so one row ends at
    // 153 and five at 545. The button offsets agree with (PixelHeightOfPoints(sentence size) − 20)
    // / 2 rounded down: (27 − 20) / 2 = 3, (35 − 20) / 2 = 7, (43 − 20) / 2 = 11.
    void cardExamples_data() {
        QTest::addColumn<QList<ExampleText>>("list");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("buttonOffset"); // below each sentence's top
        QTest::newRow("no sentences") << examples(0) << 20 << 0 << 0 << 0;
        QTest::newRow("one sentence") << examples(1) << 20 << 1 << 153 << 3;
        QTest::newRow("five sentences") << examples(5) << 20 << 5 << 545 << 3;
        QTest::newRow("five, normal size") << examples(5) << 26 << 5 << 55 + 5 * 108 << 7;
        QTest::newRow("five, large size") << examples(5) << 32 << 5 << 55 + 5 * 117 << 11;
        QList<ExampleText> gap = examples(5);
        // Row 4 still has its sentence but is not shown, because laying out stops at the emptied
        // row 3: 55 + 3 × 98 = 349.
        gap[3].sentence.clear();
        QTest::newRow("stops at the first empty sentence") << gap << 20 << 3 << 349 << 3;
        QList<ExampleText> blank = examples(3);
        // A sentence of blanks counts as empty; since it is the first one, neither the heading nor
        // any row appears.
        blank[0].sentence = QStringLiteral("   ");
        QTest::newRow("blank first sentence shows nothing") << blank << 20 << 0 << 0 << 0;
        QTest::newRow("no list at all") << QList<ExampleText>() << 20 << 0 << 0 << 0;
    }
    // Replays the layout's arithmetic row by row. Each sentence starts 20 below the end of the
    // block before it, and its translation starts 20 below the sentence; both sit at x = 35 and
    // are 550 wide within the 600-pixel area.
    void cardExamples() {
        QFETCH(QList<ExampleText>, list);
        QFETCH(int, step);
        QFETCH(int, rows);
        QFETCH(int, bottom);
        QFETCH(int, buttonOffset);
        const ExampleBlockLayout block =
            LayOutCardExamples(list, step, 600, QSize(60, 25), fakeHeight);
        // The heading is shown exactly when at least one row is.
        QCOMPARE(block.headingShown, rows > 0);
        QCOMPARE(block.rows.size(), rows);
        QCOMPARE(block.bottom, bottom);
        // With no rows, the heading rectangle and the font sizes are left unchecked.
        if (rows == 0)
            return;
        const CardFonts fonts = CardFontsFor(step);
        QCOMPARE(block.heading, QRect(0, 20, 60, 25));
        QCOMPARE(block.headingSize, fonts.heading);
        QCOMPARE(block.sentenceSize, fonts.sentence);
        QCOMPARE(block.translationSize, fonts.translation);
        // The heading's bottom (20 + 25) plus a 10-pixel gap.
        int y = 45 + 10;
        for (int k = 0; k < rows; ++k) {
            const ExampleRowLayout &row = block.rows[k];
            // Sentences are numbered from 1 followed by 、, and translations get a blank and an
            // ideographic space in front.
            QCOMPARE(row.sentenceText, QStringLiteral("%1、S%2").arg(k + 1).arg(k));
            QCOMPARE(row.translationText, QStringLiteral(" 　T%1").arg(k));
            QCOMPARE(row.sentence, QRect(35, y + 20, 550, fonts.sentence + 10));
            QVERIFY(row.hasButton);
            QCOMPARE(row.button, QRect(5, row.sentence.top() + buttonOffset, 20, 20));
            QCOMPARE(row.translation, QRect(35, row.sentence.top() + row.sentence.height() + 20,
                                            550, fonts.translation + 10));
            y = row.translation.top() + row.translation.height();
        }
    }

    // A sentence gets a play button only when its sound name has at least five characters; the
    // card layout and the list layout apply the same limit.
    void sentenceButtonNeedsLongSoundName_data() {
        QTest::addColumn<QString>("soundName");
        QTest::addColumn<bool>("button");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("four characters") << QStringLiteral("abcd") << false;
        QTest::newRow("five characters") << QStringLiteral("abcde") << true;
    }
    void sentenceButtonNeedsLongSoundName() {
        QFETCH(QString, soundName);
        QFETCH(bool, button);
        const QList<ExampleText> list = examples(1, soundName);
        QCOMPARE(LayOutCardExamples(list, 20, 600, QSize(60, 25), fakeHeight).rows[0].hasButton,
                 button);
        const ListRowLayout row = LayOutListRow(0, 800, {}, list, fakeHeight);
        QCOMPARE(row.examples[0].hasButton, button);
    }

    // 40 × 20 = 800 exceeds 550, so fakeHeight gives 2 × (20 + 10) = 60, and the translation
    // starts at the sentence top 75 plus 60 plus 20.
    void wrappedSentencePushesTheTranslationDown() {
        QList<ExampleText> list = examples(1);
        list[0].sentence = QString(40, u'x'); // 40 characters at 20 px: two lines in 550
        const ExampleBlockLayout block =
            LayOutCardExamples(list, 20, 600, QSize(60, 25), fakeHeight);
        QCOMPARE(block.rows[0].sentence.height(), 60);
        QCOMPARE(block.rows[0].translation.top(), 75 + 60 + 20);
    }

    // With the row top at 20, the labels span 30 to 60. Example k's sentence sits at 72 + 72k and
    // is 26 high (16 points + 10); its translation starts 36 lower, also 26 high. The separator
    // lies 10 below the labels when there are no examples (70), or 20 below the last translation:
    // 72 + 288 + 36 + 26 + 20 = 442 for five. The next row starts 11 below the separator.
    void listRow_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("separatorTop");
        QTest::addColumn<int>("nextTop");
        QTest::newRow("no examples") << 0 << 70 << 81;
        QTest::newRow("one example") << 1 << 154 << 165;
        QTest::newRow("five examples") << 5 << 442 << 453;
    }
    void listRow() {
        QFETCH(int, count);
        QFETCH(int, separatorTop);
        QFETCH(int, nextTop);
        // Only the sizes of the four labels are given; the layout places them.
        const ListRowLabels labels{QSize(8, 30), QSize(60, 30), QSize(70, 30), QSize(50, 30)};
        const ListRowLayout row = LayOutListRow(20, 800, labels, examples(count), fakeHeight);
        // The four labels one after the other, the buttons 2 pixels under their top.
        QCOMPARE(row.space, QRect(5, 30, 8, 30));
        QCOMPARE(row.word, QRect(13, 30, 60, 30));
        QCOMPARE(row.caption, QRect(73, 30, 70, 30));
        QCOMPARE(row.meaning, QRect(143, 30, 50, 30));
        // The sound button sits 25 pixels past the meaning's end: 143 + 50 + 25 = 218.
        QCOMPARE(row.soundButton, QRect(218, 32, 20, 20));
        QCOMPARE(row.newWordButton, QRect(720, 32, 25, 25));
        QCOMPARE(row.examples.size(), count);
        for (int k = 0; k < count; ++k) {
            const ExampleRowLayout &line = row.examples[k];
            const int top = 72 + 72 * k;
            QCOMPARE(line.sentenceText, QStringLiteral("%1、S%2").arg(k + 1).arg(k));
            QCOMPARE(line.sentence, QRect(35, top, 750, 26));
            QCOMPARE(line.button, QRect(5, top, 20, 20)); // 16 points: 21 px, no offset
            QCOMPARE(line.translation, QRect(35, top + 36, 780, 26));
        }
        QCOMPARE(row.separator, QRect(5, separatorTop, 750, 1));
        QCOMPARE(row.nextTop, nextTop);
    }

    // Labels taller than the usual 30 must push the separator down rather than be crossed by it.
    void listRowNeverRunsIntoTallLabels() {
        const ListRowLabels labels{QSize(8, 60), QSize(60, 60), QSize(70, 60), QSize(50, 60)};
        const ListRowLayout row = LayOutListRow(0, 800, labels, examples(0), fakeHeight);
        QVERIFY(row.separator.top() >= row.word.top() + row.word.height());
    }

    // Progress is the zero-based index times 100 divided by the count, rounded down. So the last
    // of six words shows 5 × 100 / 6 = 83, and a one-word list stays at 0.
    void listProgress_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("six words end at 83%")
            << 6
            << QStringList{
                   QStringLiteral("已完成百分比：0%"),  QStringLiteral("已完成百分比：16%"),
                   QStringLiteral("已完成百分比：33%"), QStringLiteral("已完成百分比：50%"),
                   QStringLiteral("已完成百分比：66%"), QStringLiteral("已完成百分比：83%")};
        QTest::newRow("one word") << 1 << QStringList{QStringLiteral("已完成百分比：0%")};
    }
    void listProgress() {
        QFETCH(int, count);
        QFETCH(QStringList, texts);
        QStringList shown;
        for (int v = 0; v < count; ++v)
            shown.append(ListProgressText(v, count));
        QCOMPARE(shown, texts);
        QCOMPARE(WordTotalText(count), QStringLiteral("　　本单元共有单词数：%1个").arg(count));
    }

    // At 1000 and 1366 the five buttons are 100 wide with 20-pixel gaps, and btnpre is centred:
    // 1366 / 2 − 50 = 633, so fav is at 633 − 240 = 393. The width 1001 matches 1000 through
    // integer division. xiangjie and listExit form a pair with a 40-pixel gap, centred the same
    // way: 563 + 100 + 20 = 683. Narrower windows shrink the gaps: 13 pixels from x = 4 at 560,
    // and 4 pixels at 520.
    void bottomButtons_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("lefts"); // fav, all, pre, next, exit, xiangjie, listExit
        QTest::newRow("1000 wide") << 1000 << QList<int>{210, 330, 450, 570, 690, 380, 520};
        QTest::newRow("odd width") << 1001 << QList<int>{210, 330, 450, 570, 690, 380, 520};
        QTest::newRow("1366 wide") << 1366 << QList<int>{393, 513, 633, 753, 873, 563, 703};
        // Narrower than the row with btnpre in the middle: the row centred, gaps as room allows.
        QTest::newRow("560 wide") << 560 << QList<int>{4, 117, 230, 343, 456, 160, 300};
        QTest::newRow("520 wide: smaller gaps")
            << 520 << QList<int>{4, 108, 212, 316, 420, 140, 280};
    }
    void bottomButtons() {
        QFETCH(int, width);
        QFETCH(QList<int>, lefts);
        // All seven buttons are 100 wide.
        const BottomButtonLefts l = LayOutBottomButtons(width, {100, 100, 100, 100, 100, 100, 100});
        QCOMPARE((QList<int>{l.fav, l.all, l.pre, l.next, l.exit, l.xiangjie, l.listExit}), lefts);
        // The five stay inside the window, in order, none over the next.
        const QList<int> row = {l.fav, l.all, l.pre, l.next, l.exit};
        QVERIFY(row.first() >= 0 && row.last() + 100 <= width);
        for (int i = 1; i < row.size(); ++i)
            QVERIFY(row[i] >= row[i - 1] + 100 + 4);
    }

    // The list holds at most 500 words; from 501 on, the total text adds the note that only the
    // first 500 are listed.
    void listCap_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("listed");
        QTest::addColumn<bool>("note");
        QTest::newRow("a unit") << 60 << 60 << false;
        QTest::newRow("the largest list") << 500 << 500 << false;
        QTest::newRow("one past") << 501 << 500 << true;
        QTest::newRow("16667 words") << 16667 << 500 << true;
    }
    void listCap() {
        QFETCH(int, count);
        QFETCH(int, listed);
        QFETCH(bool, note);
        QCOMPARE(ListedWordCount(count), listed);
        QCOMPARE(WordTotalText(count).contains(QStringLiteral("列表只列出前500个")), note);
        QVERIFY(WordTotalText(count).startsWith(
            QStringLiteral("　　本单元共有单词数：%1个").arg(count)));
    }

    void cardFrame_data();
    void cardFrame();
};

// The card's parts on the module area of common screens (the bottom bar taken off): the
// example box keeps room for whole sentences, nothing lies over anything else, and the
// recording panel keeps its height.
void TestWordStudyLayout::cardFrame_data() {
    // The card is the module area's size. `picture` is the width the picture box would take at the
    // card's full height, where 2 means no picture, as FitWordPicture gives for a missing one.
    QTest::addColumn<QSize>("card");
    QTest::addColumn<int>("picture"); // the picture box's width at full height
    QTest::addColumn<bool>("recording");
    QTest::addColumn<bool>("narrow");
    QTest::newRow("1366 x 768, wide picture") << QSize(1100, 560) << 320 << true << false;
    QTest::newRow("1366 x 768, no picture") << QSize(1100, 560) << 2 << true << false;
    QTest::newRow("1920 x 1080") << QSize(1640, 870) << 320 << true << false;
    QTest::newRow("1024 x 600, wide picture") << QSize(780, 400) << 320 << true << true;
    QTest::newRow("1024 x 600, narrow picture") << QSize(780, 400) << 150 << true << true;
    QTest::newRow("1024 x 600, no recording") << QSize(780, 400) << 320 << false << false;
    QTest::newRow("1920 x 1080 at scale 2") << QSize(700, 380) << 320 << true << true;
    QTest::newRow("800 x 600") << QSize(560, 400) << 320 << true << true;
    QTest::newRow("800 x 600, no picture") << QSize(560, 400) << 2 << true << true;
}

void TestWordStudyLayout::cardFrame() {
    QFETCH(QSize, card);
    QFETCH(int, picture);
    QFETCH(bool, recording);
    QFETCH(bool, narrow);
    // The recording panel's size hint, which the frame must keep unchanged whenever recording is
    // available.
    const QSize recordingHint(250, 190);
    const CardFrame frame =
        LayOutCardFrame(card, QSize(picture, card.height()), recordingHint, recording);
    QCOMPARE(frame.narrow, narrow);
    const QRect whole(QPoint(0, 0), card);
    // An assumed height for the header lines, used to place the example box below them.
    constexpr int HeaderHeight = 120; // word, meaning and info lines
    const QRect header(frame.headerLeft, CardHeaderTop, frame.headerRight - frame.headerLeft,
                       HeaderHeight);
    // The example box starts on the line just after the header.
    const QRect examples = CardExampleBox(frame, card, header.bottom() + 1);
    QRect shownPicture = frame.picture;
    // The picture is checked at the width it really takes, capped at what the frame allows.
    shownPicture.setWidth(qMin(picture, frame.pictureMaxWidth));
    QList<QRect> parts = {frame.strip, header, examples};
    if (recording)
        parts.append(frame.recording);
    // A 2-pixel box means there is no picture, so no rectangle is checked for it.
    if (shownPicture.width() > 2)
        parts.append(shownPicture);
    // Every part must lie inside the card and no two may overlap; a failure names the indexes in
    // `parts`.
    for (int i = 0; i < parts.size(); ++i) {
        QVERIFY2(whole.contains(parts[i]), qPrintable(QString::number(i)));
        for (int j = i + 1; j < parts.size(); ++j)
            QVERIFY2(!parts[i].intersects(parts[j]),
                     qPrintable(QStringLiteral("%1 %2").arg(i).arg(j)));
    }
    // Sentences get a line of their own width, not one word a line.
    QVERIFY2(examples.width() >= qMin(MinExampleWidth, card.width() - 2 * CardMargin),
             qPrintable(QString::number(examples.width())));
    // The examples need at least 80 pixels of height.
    QVERIFY(examples.height() >= 80);
    QVERIFY(header.width() >= MinHeaderWidth);
    if (recording)
        QCOMPARE(frame.recording.size(), recordingHint);
}

// No window is shown: everything checked here is a function of sizes.
QTEST_GUILESS_MAIN(TestWordStudyLayout)
#include "tst_wordstudylayout.moc"
