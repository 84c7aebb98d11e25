// The paper sheet: blank boxes on their markers, the item builders and the paper window.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "SamplePaper.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/ContentLayout.h"
#include "content/FieldCodec.h"
#include "context/ProgramContext.h"
#include "printing/PrintSheet.h"
#include "testpaper/PaperControls.h"
#include "testpaper/PaperSheet.h"
#include "testpaper/PaperWindow.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace {

// Lets each test write an item inline as a type plus a list of field name and text pairs, such as
// "item1" or "bt"; fields left out are whatever PaperItemOf makes of them.
PaperItem itemOf(int type, std::initializer_list<std::pair<const char *, QString>> attributes) {
    return PaperItemOf(type, attributes);
}

// The left offset every stem is expected at: 20 plus twice 25, so 70 px. blankBoxOnMarker and
// choiceListWithoutTitleStartsAbove compare stem()->pos() against it.
constexpr int Indent = 20 + 2 * 25; // the default title font is 25 px high

} // namespace

// Qt Test class: each private slot is a test, and a slot ending in _data feeds rows to the test of
// the same name. init and cleanup run around every test, so each test starts with fresh sample
// content, an empty dialog recorder, no played sounds and no sheet.
class TestPaperSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void blankBoxOnMarker_data();
    void blankBoxOnMarker();
    void underlineBoxLongerThanMarker();
    void openBlanksStayUnjudged();
    void trueFalseDropDowns();
    void answerBoxesStayOnThePaper_data();
    void answerBoxesStayOnThePaper();
    void dropDownListTakesTheBoxLook();
    void labelSizeAsQLabelGivesIt_data();
    void labelSizeAsQLabelGivesIt();
    void mismatchBuildsOnlyTheAnalysisButton();
    void analysisButtonsNamedByQuestion();
    void unknownTypeSkipped();
    void pictureNameLeadingOutsideNotOpened();
    void singleChoiceShortStemAndTwoColumns();
    void singleChoiceAboveFourColumnsOneRow();
    void choiceListWithoutTitleStartsAbove();
    void matchingConnectsAndClears();
    void choiceOptionsKeepTheirWords_data();
    void choiceOptionsKeepTheirWords();
    void matchingStaysOnThePaper_data();
    void matchingStaysOnThePaper();
    void wordStrikingPairs();
    void writtenAnswerHeights_data();
    void writtenAnswerHeights();
    void writtenAnswerEmptyStemBelowTitle();
    void longOptionsStayOnThePaper_data();
    void longOptionsStayOnThePaper();
    void shortRowOptionsKeepOneRow();
    void windowOfHeadingsOnly();
    void windowOfMissingPaper();
    void clockText_data();
    void clockText();
    void submitUntouchedPaper();
    void submitAnsweredPaper();
    void backgroundCarriedToNextPaper();
    void pictureOptionsWrap_data();
    void pictureOptionsWrap();
    void titlesKeepEveryWord_data();
    void titlesKeepEveryWord();
    void sheetTextIsShaped();
    void longPassageLaidOutInPieces();

private:
    // Builds one item on a fresh sheet of the given paper width; returns the next cursor.
    int build(const PaperItem &item, int paperWidth = 1000, int cursor = 200);
    // Picks the builder's answer controls of one type by dynamic_cast and keeps their creation
    // order, so tests can index the boxes in the order of their markers. It reads m_builder, so
    // build() or an equivalent must come first.
    template<typename T> QList<T *> controls() const {
        QList<T *> found;
        for (AnswerControl *control : m_builder->answerControls())
            if (auto *typed = dynamic_cast<T *>(control))
                found.append(typed);
        return found;
    }
    // The first StemView under the sheet, or null when the item built none;
    // mismatchBuildsOnlyTheAnalysisButton relies on the null.
    StemView *stem() const { return m_sheet->findChild<StemView *>(); }

    // Temporary content root; each init replaces it, so files written by one test never reach the
    // next.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Content layout over m_dir under "RJ"; build() hands it to the sheet as media.layout.
    std::unique_ptr<ContentLayout> m_layout;
    // Records every dialog instead of showing it: tests read shown and last(), and queue answers
    // in colors for the colour dialog.
    RecordingDialogs m_dialogs;
    // Paths the sheet asked media.play to play, appended in order.
    QStringList m_played;
    // Owns the sheet widget; the builder gets it as parent, so destroying the sheet ends the
    // builder too.
    std::unique_ptr<QWidget> m_sheet;
    // Non-owning; valid only while m_sheet lives.
    PaperSheet *m_builder = nullptr;
};

// Writes the sample content into a new temporary folder, then opens the layout over it. A failing
// QVERIFY returns early, so no layout is made over a missing folder.
void TestPaperSheet::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(WriteSampleContent(m_dir->path()));
    m_layout = std::make_unique<ContentLayout>(ContentPaths(m_dir->path()), u"RJ"_s);
    // A fresh recorder, so dialogs or queued colours from an earlier test are not counted here.
    m_dialogs = RecordingDialogs();
    m_played.clear();
}

// The pointer is cleared before the sheet, its owner, is destroyed, so no test data is left
// pointing at a deleted builder.
void TestPaperSheet::cleanup() {
    m_builder = nullptr;
    m_sheet.reset();
}

// Replaces the whole sheet on every call, so controls from an earlier build vanish. The 3000 px
// height leaves room for tall items; the returned value is buildItem's next cursor, which tests
// compare to widget positions.
int TestPaperSheet::build(const PaperItem &item, int paperWidth, int cursor) {
    m_sheet = std::make_unique<QWidget>();
    m_sheet->resize(paperWidth, 3000);
    PaperSheet::Media media;
    media.layout = m_layout.get();
    media.bookFolder = u"book13"_s;
    // The play hook only records the path; nothing is played.
    media.play = [this](const QString &path) {
        m_played.append(path);
    };
    m_builder = new PaperSheet(m_sheet.get(), PaperStyle(), m_dialogs, media, paperWidth);
    return m_builder->buildItem(item, cursor);
}

// blank indexes the box under test, line is the stem line it should sit on, and before is the text
// ahead of the marker on that line, measured from the stem's left edge.
void TestPaperSheet::blankBoxOnMarker_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("paperWidth"); // 0: a paper that just holds `fits` on one line
    QTest::addColumn<QString>("fits");
    QTest::addColumn<int>("blank");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("before"); // the text of the line before the box
    // Six words that, on a paper sized from `fits`, fill the first line so the later markers land
    // where the rows expect them.
    const QString filler = u"Tom Tom Tom Tom Tom Tom"_s;
    QTest::newRow("first line, first blank")
        << 1 << u"Good (  ) , Ms. Lin! My (  ) is Amy."_s << u"morning|name"_s << 1000 << QString()
        << 0 << 0 << u"Good ("_s;
    QTest::newRow("first line, second blank")
        << 1 << u"Good (  ) , Ms. Lin! My (  ) is Amy."_s << u"morning|name"_s << 1000 << QString()
        << 1 << 0 << u"Good (  ) , Ms. Lin! My ("_s;
    QTest::newRow("third blank at the start of the second line")
        << 1 << filler + u" (  ) and (  ) (  ) end."_s << u"a|b|c"_s
        << 0
        // The line holds the second box ("b" and two narrow letters) but not the third marker.
        << filler + u" (  ) and (bss"_s << 2 << 1 << u"("_s;
    QTest::newRow("marker inside a word that wraps")
        << 1 << filler + u" sch(  )ol is big."_s << u"o"_s << 0 << filler + u" sch"_s << 0 << 1
        << u"sch("_s;
    QTest::newRow("type 11: third line of a text with line breaks")
        << 11 << u"Line one is long enough\nLine two\nMy name (  ) Amy."_s << u"is"_s << 1000
        << QString() << 0 << 2 << u"My name ("_s;
    // Open blanks keep their lines, but one longer than the paper wraps instead of running
    // past its edge.
    QTest::newRow("type 11: a line longer than the paper wraps")
        << 11 << u"Line one is long enough to pass the edge\nLine two\nMy name (  ) Amy."_s
        << u"is"_s << 0 << u"Line one is long enough"_s << 0 << 3 << u"My name ("_s;
    // CR LF counts as a single break, and the ﹏_ marker starts right after "I ", so before ends at
    // the space.
    QTest::newRow("type 12: line breaks written as CR LF")
        << 12 << u"One\r\nTwo\r\nI ﹏_ here."_s << u"am"_s << 1000 << QString() << 0 << 2
        << u"I "_s;
}

// Builds one item, finds the chosen box, and checks its answer, its line (stem top plus line times
// the line pitch) and its left edge (stem left plus the advance of `before`).
void TestPaperSheet::blankBoxOnMarker() {
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QString, answers);
    QFETCH(int, paperWidth);
    QFETCH(QString, fits);
    QFETCH(int, blank);
    QFETCH(int, line);
    QFETCH(QString, before);
    const QFontMetrics metrics(PaperTextFont(PaperStyle()));
    // Example: if `fits` is 400 px wide, the paper is 400 + 1 + 70 + 20 = 491; taking off the 70
    // px indent and a 20 px right margin leaves the stem 401 px, so anything past `fits` wraps.
    if (paperWidth == 0) // the stem is as wide as `fits` plus a pixel: the rest wraps
        paperWidth = metrics.horizontalAdvance(fits) + 1 + Indent + 20;
    // item13 carries the points (see underlineBoxLongerThanMarker); item2 holds the answers split
    // on '|'.
    build(itemOf(type, {{"item1", text}, {"item2", answers}, {"item13", u"2"_s}}), paperWidth);
    const QList<BlankBox *> boxes = controls<BlankBox>();
    // One box per answer: "morning|name" has one '|', so two boxes.
    QCOMPARE(boxes.size(), answers.count(u'|') + 1);
    BlankBox *box = boxes.at(blank);
    QCOMPARE(box->expected(), answers.split(u'|').at(blank));
    QCOMPARE(stem()->pos(), QPoint(Indent, 200));
    // The pitch of the plain lines above the marker, as a one-line stem draws them.
    const StemView probe(u"x"_s, PaperTextFont(PaperStyle()), Qt::black, -1, nullptr);
    const int pitch = probe.height();
    // The pitch may differ from the font's own height by one pixel of rounding, not more.
    QVERIFY(qAbs(pitch - metrics.height()) <= 1);
    QVERIFY2(box->y() == stem()->y() + line * pitch,
             qPrintable(
                 u"box top %1, stem top %2, pitch %3"_s.arg(box->y()).arg(stem()->y()).arg(pitch)));
    QVERIFY(box->height() >= pitch);
    // One pixel of slack covers rounding between the layout's fractional advances and
    // QFontMetrics' integer ones.
    const int x = stem()->x() + metrics.horizontalAdvance(before);
    QVERIFY2(qAbs(box->x() - x) <= 1,
             qPrintable(u"box at %1, marker at %2"_s.arg(box->x()).arg(x)));
    // Bracket blanks are as wide as the answer plus two narrow letters: "morning" gets
    // advance("morning") + 2 * advance('s').
    if (type == 1)
        QCOMPARE(box->width(),
                 metrics.horizontalAdvance(box->expected()) + 2 * metrics.horizontalAdvance(u's'));
    // Only the over-long first line wraps, so the line count is the marker's line plus one: 3 with
    // the lines as written, 4 when line one wraps.
    if (type == 11) // its own line breaks, and a wrap only where a line is too long
        QCOMPARE(stem()->textLayout().lineCount(), line + 1);
}

// An underline blank starts at ﹏ but is as wide as the answer plus three spaces, so it runs past
// the marker over the text after it. Judging is case-sensitive: "three" is right, "Three" wrong,
// and an empty box is wrong.
void TestPaperSheet::underlineBoxLongerThanMarker() {
    const QString text = u"I have ﹏_ pencils in my box."_s;
    build(itemOf(2, {{"item1", text}, {"item2", u"three"_s}, {"item13", u"5"_s}}));
    const QFontMetrics metrics(PaperTextFont(PaperStyle()));
    BlankBox *box = controls<BlankBox>().value(0);
    QVERIFY(box);
    const int markerLeft = stem()->x() + metrics.horizontalAdvance(u"I have "_s);
    const int markerRight = stem()->x() + metrics.horizontalAdvance(u"I have ﹏_"_s);
    QVERIFY(qAbs(box->x() - markerLeft) <= 1);
    QCOMPARE(box->width(), metrics.horizontalAdvance(u"three   "_s));
    QVERIFY(box->x() + box->width() > markerRight); // it covers the text after the marker
    QCOMPARE(box->points(), 5);
    QCOMPARE(box->verdict(), Verdict::Wrong);
    box->setText(u"three"_s);
    QCOMPARE(box->verdict(), Verdict::Right);
    box->setText(u"Three"_s);
    QCOMPARE(box->verdict(), Verdict::Wrong);
}

// Type 11 blanks are never judged: even the expected text leaves both boxes Unjudged.
void TestPaperSheet::openBlanksStayUnjudged() {
    build(itemOf(11, {{"item1", u"A (  ) B (  )"_s}, {"item2", u"x|y"_s}}));
    const QList<BlankBox *> boxes = controls<BlankBox>();
    QCOMPARE(boxes.size(), 2);
    boxes.at(0)->setText(u"x"_s);
    QCOMPARE(boxes.at(0)->verdict(), Verdict::Unjudged);
    QCOMPARE(boxes.at(1)->verdict(), Verdict::Unjudged);
}

// Two true/false drop-downs: each sits one narrow letter inside its "(", starts with no choice,
// lists "×" first, and judges index 1 against its answer. The first expects "√" and the second
// "×", so index 1 is right only for the first. The cursor then moves 40 px below the stem.
void TestPaperSheet::trueFalseDropDowns() {
    const QString text = u"The sun is hot. (     ) Fish can fly. (     )"_s;
    const int next = build(itemOf(8, {{"item1", text}, {"item2", u"√|×"_s}, {"item13", u"3"_s}}));
    const QList<TrueFalseBox *> boxes = controls<TrueFalseBox>();
    QCOMPARE(boxes.size(), 2);
    const QFontMetrics metrics(PaperTextFont(PaperStyle()));
    const int narrow = metrics.horizontalAdvance(u's');
    QVERIFY(qAbs(boxes.at(0)->x() -
                 (stem()->x() + metrics.horizontalAdvance(u"The sun is hot. ("_s) + narrow)) <= 1);
    for (TrueFalseBox *box : boxes) {
        // With nothing chosen yet, every box counts as Wrong.
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), u"×"_s);
        QCOMPARE(box->verdict(), Verdict::Wrong);
    }
    boxes.at(0)->setCurrentIndex(1);
    QCOMPARE(boxes.at(0)->verdict(), Verdict::Right);
    boxes.at(1)->setCurrentIndex(1);
    QCOMPARE(boxes.at(1)->verdict(), Verdict::Wrong);
    QCOMPARE(next, stem()->y() + stem()->height() + 40);
}

// Paper widths slightly narrower than common window widths, plus the narrowest paper the sheet is
// built for.
void TestPaperSheet::answerBoxesStayOnThePaper_data() {
    QTest::addColumn<int>("paperWidth");
    QTest::newRow("800 x 600 window") << 786;
    QTest::newRow("narrowest paper") << 600;
    QTest::newRow("1024 x 600 window") << 1010;
    QTest::newRow("1366 x 768 window") << 1352;
}

// Each of the 60 rounds adds one word and three items: two bracket blanks, one underline blank and
// one true/false box, so 240 controls. Lengthening the run step by step moves markers across every
// position, line ends included.
void TestPaperSheet::answerBoxesStayOnThePaper() {
    // Markers after ever longer runs of words: some land at the very end of a line.
    QFETCH(int, paperWidth);
    QList<PaperItem> items;
    QString words;
    for (int count = 0; count < 60; ++count) {
        words += u"word "_s;
        items.append(
            itemOf(1, {{"item1", words + u"(  ) and (  )."_s}, {"item2", u"morning|afternoon"_s}}));
        items.append(itemOf(2, {{"item1", words + u"﹏_ end."_s}, {"item2", u"beautiful"_s}}));
        items.append(itemOf(8, {{"item1", words + u"Fish can fly. (     )"_s}, {"item2", u"×"_s}}));
    }
    m_sheet = std::make_unique<QWidget>();
    m_sheet->resize(paperWidth, 3000);
    // Built with empty media and a starting cursor of 100; no picture or sound is needed here.
    m_builder = new PaperSheet(m_sheet.get(), PaperStyle(), m_dialogs, {}, paperWidth);
    m_builder->build(items, 100);
    QCOMPARE(m_builder->answerControls().size(), 60 * 4);
    for (AnswerControl *control : m_builder->answerControls()) {
        const QRect box = control->widget()->geometry();
        QVERIFY2(box.left() >= 0 && box.right() < paperWidth,
                 qPrintable(u"%1 at %2..%3 of %4"_s.arg(control->widget()->objectName())
                                .arg(box.left())
                                .arg(box.right() + 1)
                                .arg(paperWidth)));
    }
}

// The drop-down's list view must match the box: the paper font at extraSize - 1 points, in the
// same family, with dark green text.
void TestPaperSheet::dropDownListTakesTheBoxLook() {
    // The list is made only when it is first needed; it must still show the box's font and
    // colours.
    build(itemOf(8, {{"item1", u"The sun is hot. (     )"_s}, {"item2", u"√"_s}}));
    TrueFalseBox *box = controls<TrueFalseBox>().value(0);
    QVERIFY(box);
    QFont expected(PaperStyle().fontName, PaperStyle().extraSize - 1);
    QCOMPARE(box->font().pointSize(), expected.pointSize());
    QCOMPARE(box->view()->font().pointSize(), expected.pointSize());
    QCOMPARE(box->view()->font().family(), box->font().family());
    QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::darkGreen));
    QCOMPARE(box->view()->palette().color(QPalette::Text), QColor(Qt::darkGreen));
}

// Rows cover text that could size differently: whitespace only, empty, two lines, a tab and an
// ampersand, text that looks like markup but is plain, and a line far wider than any paper.
void TestPaperSheet::labelSizeAsQLabelGivesIt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");
    const QFont text = PaperTextFont(PaperStyle());
    const QFont heading(u"微软雅黑"_s, PaperStyle().textSize + 2, QFont::Bold);
    QTest::newRow("English") << u"Read and choose the right answer."_s << text;
    QTest::newRow("Chinese") << u"一、根据要求完成下列题目，注意书写规范。"_s << text;
    QTest::newRow("heading font") << u"第一部分 听力"_s << heading;
    QTest::newRow("one space") << u" "_s << text;
    QTest::newRow("empty") << QString() << text;
    QTest::newRow("two lines") << u"First line\nsecond, longer line"_s << text;
    QTest::newRow("tab and ampersand") << u"A\tB & C"_s << text;
    QTest::newRow("looks like markup") << u"<b>bold</b> is not bold"_s << text;
    QTest::newRow("longer than 2000 px") << QString(300, u'字') << text;
}

// PlainLabelSize must return exactly the size hint a plain-text QLabel with that font would give.
void TestPaperSheet::labelSizeAsQLabelGivesIt() {
    // Labels of the sheet are sized once from their text instead of through their size hint.
    QFETCH(QString, text);
    QFETCH(QFont, font);
    QWidget sheet;
    auto *label = new QLabel(text, &sheet);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    QCOMPARE(PlainLabelSize(*label), label->sizeHint());
}

// "x|" + "y|" is "x|y|": three answers, the last empty, against two markers. Such an item shows
// one mismatch dialog and builds only its analysis button: no stem, no title label, no answer
// control, and the cursor stays at 200.
void TestPaperSheet::mismatchBuildsOnlyTheAnalysisButton() {
    const int next = build(itemOf(1, {{"item1", u"A (  ) B (  )"_s},
                                      {"item2", u"x|"_s + u"y|"_s},
                                      {"bt", u"1. Fill in."_s},
                                      {"jiexi", u"because"_s}}));
    QCOMPARE(next, 200);
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.last().title, BlankMismatchTitle());
    QCOMPARE(m_dialogs.last().text, BlankMismatchText());
    QVERIFY(m_builder->answerControls().isEmpty());
    QVERIFY(!stem());
    QVERIFY(!m_sheet->findChild<QLabel *>(u"lbl_pnl1"_s));
    QVERIFY(m_sheet->findChild<QWidget *>(u"btn_jiexi"_s));
}

// Analysis buttons are named by question number. Headings take no number, and a question without
// analysis still takes its number but gets no button, so the buttons read 1 and 3.
void TestPaperSheet::analysisButtonsNamedByQuestion() {
    auto question = [](const QString &analysis) {
        return itemOf(1, {{"item1", u"A (  ) B"_s}, {"item2", u"x"_s}, {"jiexi", analysis}});
    };
    // Headings take no number and a question without analysis has no button, as in the key.
    int cursor = build(itemOf(13, {{"bt", u"一、基础"_s}, {"jiexi", u"heading"_s}}));
    for (const PaperItem &item : {question(u"first"_s), question(QString()),
                                  itemOf(13, {{"bt", u"二、笔试"_s}}), question(u"third"_s)})
        cursor = m_builder->buildItem(item, cursor);
    QStringList names;
    for (const QToolButton *button : m_sheet->findChildren<QToolButton *>(u"btn_jiexi"_s))
        names.append(button->accessibleName());
    QCOMPARE(names, QStringList({u"第1题解析"_s, u"第3题解析"_s}));
}

// An unknown type builds nothing, keeps the cursor, and takes no number: the heading after it
// still gets the label lbl_pnl1.
void TestPaperSheet::unknownTypeSkipped() {
    QCOMPARE(build(itemOf(16, {{"bt", u"Strange"_s}, {"item1", u"text"_s}})), 200);
    QCOMPARE(m_builder->itemCount(), 0);
    // Only the builder, a child of the sheet, may be left.
    QVERIFY(m_sheet->children().size() <= 1); // the builder itself
    QCOMPARE(m_builder->buildItem(itemOf(13, {{"bt", u"一、听力"_s}}), 200) > 200, true);
    QVERIFY(m_sheet->findChild<QLabel *>(u"lbl_pnl1"_s)); // the next item takes number 1
}

// The same red image is reachable under two names; only "good.png" inside the book folder may be
// shown. A name leading out of the folder leaves the label without a pixmap and with an empty
// picturePath.
void TestPaperSheet::pictureNameLeadingOutsideNotOpened() {
    // A real picture where "../../../secret.png" would lead from the picture folder.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(m_dir->path() + u"/Data/secret.png"_s));
    QVERIFY(QDir().mkpath(m_dir->path() + u"/Data/RJ/TestPicture/book13"_s));
    QVERIFY(image.save(m_dir->path() + u"/Data/RJ/TestPicture/book13/good.png"_s));
    for (const QString &name : {u"../../../secret.png"_s, u"good.png"_s}) {
        build(itemOf(9, {{"item1", u"Look."_s}, {"item11", u"top"_s}, {"item12", name}}));
        auto *picture = m_sheet->findChild<QLabel *>(u"img_pic"_s);
        QVERIFY(picture);
        const bool opened = !picture->pixmap().isNull();
        QCOMPARE(opened, name == u"good.png");
        QCOMPARE(picture->property("picturePath").toString().isEmpty(), !opened);
    }
}

// rows is the number of distinct option rows expected at each paper width.
void TestPaperSheet::pictureOptionsWrap_data() {
    QTest::addColumn<int>("paperWidth");
    QTest::addColumn<int>("rows");
    QTest::newRow("800 x 600") << 585 << 2;
    QTest::newRow("800 x 600, narrowest paper") << 500 << 2;
    QTest::newRow("1024 x 600: two short of a row") << 810 << 2;
    QTest::newRow("1366 x 768") << 1152 << 1;
}

// Four 80 x 60 pictures asked for in one row wrap like text options where the row has no room.
void TestPaperSheet::pictureOptionsWrap() {
    // item7 asks for 4 columns; the builder may use fewer when the paper is narrow.
    QFETCH(int, paperWidth);
    QFETCH(int, rows);
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(QDir().mkpath(m_dir->path() + u"/Data/RJ/TestPicture/book13"_s));
    for (const char *name : {"a.png", "b.png", "c.png", "d.png"})
        QVERIFY(image.save(m_dir->path() + u"/Data/RJ/TestPicture/book13/"_s +
                           QString::fromLatin1(name)));
    build(itemOf(3, {{"bt", u"1. Which is a bus?"_s},
                     {"item1", u"Look and choose the right picture."_s},
                     {"item2", u"a.png"_s},
                     {"item3", u"b.png"_s},
                     {"item4", u"c.png"_s},
                     {"item5", u"d.png"_s},
                     {"item6", u"D"_s},
                     {"item7", u"4"_s},
                     {"item13", u"5"_s}}),
          paperWidth);
    auto *panel = m_sheet->findChild<ChoicePanel *>(u"pnl1"_s);
    QVERIFY(panel);
    // Distinct tops of the radio buttons, one per row of options.
    QSet<int> tops;
    for (QWidget *part : panel->findChildren<QWidget *>()) {
        // Parts are nested in the panel, so each is mapped to sheet coordinates before its right
        // edge is checked.
        const QRect onSheet(part->mapTo(m_sheet.get(), QPoint(0, 0)), part->size());
        QVERIFY2(onSheet.right() < paperWidth,
                 qPrintable(u"%1 ends at %2"_s.arg(part->objectName()).arg(onSheet.right() + 1)));
        if (qobject_cast<QRadioButton *>(part))
            tops.insert(part->y());
    }
    QCOMPARE(tops.size(), rows);
    QVERIFY(panel->geometry().right() < paperWidth);
}

// Every type that shows a title, at two paper widths.
void TestPaperSheet::titlesKeepEveryWord_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("paperWidth");
    const QList<int> types{1, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14};
    for (int type : types) {
        QTest::addRow("type %d, 800 x 600", type) << type << 585;
        QTest::addRow("type %d, 1024 x 600", type) << type << 810;
    }
}

// A title longer than the line wraps within the paper and shows every word.
void TestPaperSheet::titlesKeepEveryWord() {
    // Fields are chosen so that one item works for every listed type; type 8 needs a true/false
    // marker and "√" instead of a bracket blank.
    QFETCH(int, type);
    QFETCH(int, paperWidth);
    const QString title = u"17. 回答问题：What's your English teacher's name? Where is she from? "
                          u"What does she like to do after school?"_s;
    const bool trueFalse = type == 8;
    build(itemOf(type, {{"bt", title},
                        {"item1", trueFalse ? u"The sun is hot. (     )"_s : u"Tom (  ) here."_s},
                        {"item2", trueFalse ? u"√"_s : u"is"_s},
                        {"item3", u"are"_s},
                        {"item8", u"1"_s},
                        {"item9", u"12"_s},
                        {"item13", u"5"_s}}),
          paperWidth);
    // The title label keeps the whole text and ends inside the paper.
    auto *label = m_sheet->findChild<QLabel *>(u"lbl_pnl1"_s);
    QVERIFY(label);
    QCOMPARE(label->text(), title);
    QVERIFY2(label->geometry().right() < paperWidth,
             qPrintable(QString::number(label->geometry().right())));
    // Tall enough for every line the text takes at its width.
    QVERIFY(label->wordWrap());
    QVERIFY2(
        label->height() >= label->heightForWidth(label->width()),
        qPrintable(u"%1 < %2"_s.arg(label->height()).arg(label->heightForWidth(label->width()))));
    // Nothing of the item starts over the title.
    for (QWidget *part : m_sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (part != label && part->isVisible() && part->objectName() != u"btn_jiexi"_s &&
            part->height() > 0)
            QVERIFY2(part->y() >= label->geometry().bottom() ||
                         !part->geometry().intersects(label->geometry()),
                     part->metaObject()->className());
}

// The sheet's text is set with the font's kerning, as in print: "AVATAR" is narrower than its
// letters' advances set one after another.
void TestPaperSheet::sheetTextIsShaped() {
    // Measures the same text twice: as the stem laid it out, and with shaping turned off. The
    // shaped line must be more than a pixel narrower.
    const QString text = u"AVATAR WAVE Tokyo Yoyo LAVA"_s;
    build(itemOf(10, {{"bt", u"Passage"_s}, {"item1", text}}));
    StemView *view = stem();
    QVERIFY(view);
    QCOMPARE(view->lineCount(), 1);
    const qreal shaped = view->textLayout().lineAt(0).naturalTextWidth();
    QFont unshapedFont = view->textLayout().font();
    // PreferNoShaping drops kerning, so the layout gives the plain sum of letter advances.
    unshapedFont.setStyleStrategy(QFont::PreferNoShaping);
    QTextLayout unshaped(text, unshapedFont);
    unshaped.beginLayout();
    QTextLine line = unshaped.createLine();
    // Makes every character fit on one line, so both widths cover the whole text.
    line.setNumColumns(int(text.size()));
    unshaped.endLayout();
    QVERIFY2(shaped < line.naturalTextWidth() - 1,
             qPrintable(u"%1 / %2"_s.arg(shaped).arg(line.naturalTextWidth())));
}

// A passage far longer than a page is laid out piece by piece, as in print, with every word in
// its place: the time for a huge text then grows in step with its length.
void TestPaperSheet::longPassageLaidOutInPieces() {
    // About 30000 characters of numbered words, with a line break after every 300th word, far more
    // than one piece can hold.
    QStringList words;
    QString text;
    for (int i = 0; text.size() < 30000; ++i) {
        words.append(u"Word%1"_s.arg(i));
        text += words.last() + (i % 300 == 299 ? u"\n"_s : u" "_s);
    }
    build(itemOf(10, {{"bt", u"Passage"_s}, {"item1", text}}), 810);
    StemView *view = stem();
    QVERIFY(view);
    // The first piece holds at most PrintPieceLength characters; the rest of the text goes to
    // later pieces.
    QVERIFY2(view->textLayout().text().size() <= PrintPieceLength,
             qPrintable(QString::number(view->textLayout().text().size())));
    QVERIFY(view->lineCount() > 100);
    QVERIFY(view->width() <= 810);
    // Read back line by line, the passage is every word once, in order.
    QStringList read;
    int height = 0;
    // Reads every line of every piece back into words, and adds up each piece's height rounded up,
    // as the view sums it.
    for (int i = 0; i < view->pieceCount(); ++i) {
        const QTextLayout &piece = view->piece(i);
        qreal pieceHeight = 0;
        for (int l = 0; l < piece.lineCount(); ++l) {
            const QTextLine line = piece.lineAt(l);
            QVERIFY(line.naturalTextWidth() <= view->width());
            // Splitting on whitespace and U+2028 line separators leaves only the words.
            read += piece.text()
                        .mid(line.textStart(), line.textLength())
                        .split(QRegularExpression(u"[\\s\u2028]+"_s), Qt::SkipEmptyParts);
            pieceHeight += line.height();
        }
        height += qCeil(pieceHeight);
    }
    // Every word comes back once and in order, so no text is lost or repeated at piece borders.
    QCOMPARE(read, words);
    QCOMPARE(view->height(), height);
}

// A short stem ("12.") lets the option panel sit beside it on the number's line. item7 "2" gives
// two columns, item6 "C" is the answer and item13 "4" the points.
void TestPaperSheet::singleChoiceShortStemAndTwoColumns() {
    build(itemOf(3, {{"bt", u"1. Choose."_s},
                     {"item1", u"12."_s},
                     {"item2", u"red"_s},
                     {"item3", u"blue"_s},
                     {"item4", u"green"_s},
                     {"item5", u"pink"_s},
                     {"item6", u"C"_s},
                     {"item7", u"2"_s},
                     {"item13", u"4"_s}}));
    auto *panel = m_sheet->findChild<ChoicePanel *>(u"pnl1"_s);
    QVERIFY(panel);
    QCOMPARE(panel->pos(), stem()->pos() + QPoint(50, -2)); // on the number's line
    const QList<QAbstractButton *> &options = panel->options();
    QCOMPARE(options.size(), 4);
    QCOMPARE(options.at(0)->text(), u"(A):red"_s);
    QCOMPARE(options.at(1)->y(), options.at(0)->y());
    // Columns touch: option B starts where A ends.
    QCOMPARE(options.at(1)->x(), options.at(0)->x() + options.at(0)->width());
    QCOMPARE(options.at(2)->x(), options.at(0)->x());
    QVERIFY(options.at(2)->y() >= options.at(0)->y() + options.at(0)->height() + 10);
    QCOMPARE(options.at(3)->y(), options.at(2)->y());
    // Short options are at least 240 px wide, so "(A):red" is widened to 240.
    QCOMPARE(options.at(0)->width(), 240); // short options are at least 240 wide
    QCOMPARE(panel->verdict(), Verdict::Wrong);
    // Choosing C makes the panel right; choosing D afterwards replaces it and makes it wrong.
    QTest::mouseClick(options.at(2), Qt::LeftButton);
    QCOMPARE(panel->verdict(), Verdict::Right);
    QTest::mouseClick(options.at(3), Qt::LeftButton);
    QCOMPARE(panel->verdict(), Verdict::Wrong);
    QCOMPARE(panel->points(), 4);
}

// Six columns asked for with four options puts all four on one row under the stem, in equal-width
// columns: option D starts at three option widths.
void TestPaperSheet::singleChoiceAboveFourColumnsOneRow() {
    build(itemOf(3, {{"item1", u"Which one is a colour?"_s},
                     {"item2", u"red"_s},
                     {"item3", u"dog"_s},
                     {"item4", u"cat"_s},
                     {"item5", u"pig"_s},
                     {"item6", u"A"_s},
                     {"item7", u"6"_s}}));
    auto *panel = m_sheet->findChild<ChoicePanel *>(u"pnl1"_s);
    QVERIFY(panel);
    QCOMPARE(panel->y(), stem()->y() + stem()->height() + 10);
    for (QAbstractButton *option : panel->options()) {
        QCOMPARE(option->y(), 0);
        QVERIFY(option->x() + option->width() <= panel->width());
    }
    QCOMPARE(panel->options().at(3)->x(), 3 * panel->options().at(0)->width());
}

// The stem starts 20 px above the cursor. item8 " 13 " names the right options; the spaces around
// it are ignored.
void TestPaperSheet::choiceListWithoutTitleStartsAbove() {
    build(itemOf(4, {{"bt", u"x"_s},
                     {"item1", u"Tick the animals."_s},
                     {"item2", u"dog"_s},
                     {"item3", u"pen"_s},
                     {"item4", u"cat"_s},
                     {"item8", u" 13 "_s}}));
    QCOMPARE(stem()->pos(), QPoint(Indent, 200 - 20));
    auto *panel = m_sheet->findChild<ChoicePanel *>(u"pnl1"_s);
    QVERIFY(panel);
    QCOMPARE(panel->y(), stem()->y() + stem()->height() + 10);
    QCOMPARE(panel->options().size(), 3);
    QCOMPARE(panel->options().at(1)->y(), panel->options().at(0)->height() + 10);
    // Clicks 8 px from the left, on the check box itself, so the click lands on the box rather
    // than the label text.
    auto tick = [panel](int option) { // on the box itself
        QAbstractButton *box = panel->options().at(option);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    };
    // Ticking cat and dog, in either order, is right; adding pen makes it wrong.
    tick(2);
    tick(0);
    QCOMPARE(panel->verdict(), Verdict::Right);
    tick(1);
    QCOMPARE(panel->verdict(), Verdict::Wrong);
}

// A matching item: item1..item4 are the entries, item9 "1423" the pairs to connect, and item13
// "abc" is not a number, so the item gives no points.
void TestPaperSheet::matchingConnectsAndClears() {
    build(itemOf(6, {{"bt", u"Match."_s},
                     {"item1", u"cat"_s},
                     {"item2", u"猫"_s},
                     {"item3", u"dog"_s},
                     {"item4", u"狗"_s},
                     {"item9", u"1423"_s},
                     {"item13", u"abc"_s}}));
    auto *panel = m_sheet->findChild<MatchingArea *>(u"pnl1"_s);
    QVERIFY(panel);
    QCOMPARE(panel->points(), 0); // not a number: costs nothing
    QList<QLabel *> entries;
    for (int number = 1; number <= 4; ++number)
        entries.append(panel->findChild<QLabel *>(u"lbl_pd%1"_s.arg(number)));
    QCOMPARE(entries.at(0)->text(), u"　　(1) cat"_s);
    // The second column starts 120 px after the first entry ends.
    QCOMPARE(entries.at(1)->x(), entries.at(0)->x() + entries.at(0)->width() + 120);
    auto *clear = panel->findChild<QPushButton *>(u"btn_clear1"_s);
    QVERIFY(clear);
    QCOMPARE(clear->text(), u"重新连线"_s);
    // Clicks join entries two at a time, giving pairs 2–3 and 1–4; the log keeps the click order
    // "2314", and the pairs match "1423" regardless of order.
    for (int number : {2, 3, 1, 4})
        QTest::mouseClick(entries.at(number - 1), Qt::LeftButton);
    QCOMPARE(panel->judge().pairLog(), u"2314"_s);
    QCOMPARE(panel->verdict(), Verdict::Right);
    // A connected entry turns red; clearing empties the log, makes the panel wrong again and turns
    // the entries back to black.
    QCOMPARE(entries.at(0)->palette().color(QPalette::WindowText), QColor(Qt::red));
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(panel->judge().pairLog(), QString());
    QCOMPARE(panel->verdict(), Verdict::Wrong);
    QCOMPARE(entries.at(0)->palette().color(QPalette::WindowText), QColor(Qt::black));
}

// rows is the most rows the four options may take at each width; only the widest paper keeps the
// single row asked for.
void TestPaperSheet::choiceOptionsKeepTheirWords_data() {
    QTest::addColumn<int>("paperWidth");
    QTest::addColumn<int>("rows"); // the most rows the four options may take
    QTest::newRow("800 x 600") << 500 << 4;
    QTest::newRow("1024 x 600") << 810 << 2;
    QTest::newRow("1366 x 768") << 1152 << 2;
    QTest::newRow("2560 x 1440: the row asked for") << 2346 << 1;
}

// Options asked for in one row move to fewer columns on a narrow paper rather than breaking
// inside their words.
void TestPaperSheet::choiceOptionsKeepTheirWords() {
    QFETCH(int, paperWidth);
    QFETCH(int, rows);
    build(itemOf(3, {{"item1", u"What do you say in the morning to your teacher?"_s},
                     {"item2", u"Good morning!"_s},
                     {"item3", u"Good afternoon!"_s},
                     {"item4", u"Good evening!"_s},
                     {"item5", u"Goodbye!"_s},
                     {"item6", u"A"_s},
                     {"item7", u"4"_s},
                     {"item13", u"2"_s}}),
          paperWidth);
    QSet<int> tops;
    for (const QChar letter : u"ABCD"_s) {
        auto *radio = m_sheet->findChild<QRadioButton *>(u"rb_"_s + letter);
        QVERIFY(radio);
        QVERIFY2(!radio->text().contains(u'\n'), qPrintable(radio->text()));
        QVERIFY(radio->mapTo(m_sheet.get(), QPoint(radio->width(), 0)).x() <= paperWidth);
        tops.insert(radio->y());
    }
    QVERIFY(tops.size() <= rows);
}

// Each row puts the same entry in all four places, from short words to sentences too long for two
// columns side by side.
void TestPaperSheet::matchingStaysOnThePaper_data() {
    QTest::addColumn<int>("paperWidth");
    QTest::addColumn<QString>("entry"); // the text of every entry
    QTest::newRow("short entries, 800 x 600 with results") << 500 << u"cat"_s;
    QTest::newRow("long entries, 800 x 600 with results")
        << 500 << u"What does your mother usually do on Sunday mornings?"_s;
    QTest::newRow("long entries, 1024 x 600") << 810 << u"How often do you go to the zoo?"_s;
    QTest::newRow("long entries, 1366 x 768") << 1152 << u"How often do you go to the zoo?"_s;
}

// However long its entries, a matching panel stays within the paper: its clear button goes
// below the entries and long entries wrap; the two columns never overlap and still connect.
void TestPaperSheet::matchingStaysOnThePaper() {
    QFETCH(int, paperWidth);
    QFETCH(QString, entry);
    build(itemOf(6, {{"bt", u"Match."_s},
                     {"item1", entry},
                     {"item2", entry},
                     {"item3", entry},
                     {"item4", entry},
                     {"item9", u"1423"_s},
                     {"item13", u"5"_s}}),
          paperWidth);
    auto *panel = m_sheet->findChild<MatchingArea *>(u"pnl1"_s);
    QVERIFY(panel);
    QVERIFY2(panel->geometry().left() >= 0 && panel->geometry().right() < paperWidth,
             qPrintable(u"panel at %1..%2"_s.arg(panel->x()).arg(panel->geometry().right() + 1)));
    QList<QLabel *> entries;
    for (int number = 1; number <= 4; ++number)
        entries.append(panel->findChild<QLabel *>(u"lbl_pd%1"_s.arg(number)));
    auto *clear = panel->findChild<QPushButton *>(u"btn_clear1"_s);
    QList<QWidget *> parts(entries.begin(), entries.end());
    parts.append(clear);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QVERIFY(panel->rect().contains(parts.at(i)->geometry()));
        for (qsizetype j = i + 1; j < parts.size(); ++j)
            QVERIFY2(!parts.at(i)->geometry().intersects(parts.at(j)->geometry()),
                     qPrintable(parts.at(i)->objectName() + u" / "_s + parts.at(j)->objectName()));
    }
    // The whole entry stays readable.
    for (QLabel *label : entries)
        QVERIFY(label->height() >= label->heightForWidth(label->width()) ||
                label->width() >= label->sizeHint().width());
    for (int number : {1, 4, 2, 3})
        QTest::mouseClick(entries.at(number - 1), Qt::LeftButton);
    QCOMPARE(panel->verdict(), Verdict::Right);
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(panel->judge().pairLog(), QString());
}

// Two word pairs: item2/item3 and item5/item6, with the text between them in item1, item4 and
// item7. Striking one word of a pair unstrikes the other. The verdict is read from the first word
// of the pair; the second reports NotCounted.
void TestPaperSheet::wordStrikingPairs() {
    build(itemOf(7, {{"item1", u"I "_s},
                     {"item2", u"am"_s},
                     {"item3", u"is"_s},
                     {"item4", u" a boy and he "_s},
                     {"item5", u"are"_s},
                     {"item6", u"is"_s},
                     {"item7", u" a girl."_s},
                     {"item8", u"14"_s},
                     {"item13", u"2"_s}}));
    auto *first = m_sheet->findChild<StrikeWord *>(u"lbl_nr2_1"_s);
    auto *second = m_sheet->findChild<StrikeWord *>(u"lbl_nr3_1"_s);
    QVERIFY(first && second && m_sheet->findChild<StrikeWord *>(u"lbl_nr6_1"_s));
    const int gap = QFontMetrics(PaperTextFont(PaperStyle())).horizontalAdvance(u' ');
    // The pair's words sit on one line, one space advance apart.
    QCOMPARE(second->x(), first->x() + first->width() + gap); // one space apart
    QCOMPARE(second->y(), first->y());
    QCOMPARE(first->verdict(), Verdict::Wrong);
    QTest::mouseClick(second, Qt::LeftButton); // the word that should stay
    QVERIFY(second->font().strikeOut());
    QCOMPARE(first->verdict(), Verdict::Wrong);
    QCOMPARE(second->verdict(), Verdict::NotCounted);
    QTest::mouseClick(first, Qt::LeftButton);
    QVERIFY(!second->font().strikeOut());
    QCOMPARE(first->verdict(), Verdict::Right);

    // item7 is missing, so only the first pair is built: no lbl_nr5_1, and two StrikeWord
    // controls.
    build(itemOf(7, {{"item1", u"He "_s},
                     {"item2", u"is"_s},
                     {"item3", u"are"_s},
                     {"item4", u" here."_s},
                     {"item5", u"x"_s},
                     {"item6", u"y"_s},
                     {"item8", u"2"_s}}));
    QVERIFY(!m_sheet->findChild<StrikeWord *>(u"lbl_nr5_1"_s)); // one pair only
    QCOMPARE(controls<StrikeWord>().size(), 2);
}

// A reference of "作文" or none gives the 400 px writing box; any other reference, "略" included,
// gives 100 px.
void TestPaperSheet::writtenAnswerHeights_data() {
    QTest::addColumn<QString>("reference");
    QTest::addColumn<int>("height");
    QTest::newRow("essay") << u"作文"_s << 400;
    QTest::newRow("empty") << QString() << 400;
    QTest::newRow("reference answer") << u"I like apples."_s << 100;
    QTest::newRow("略") << u"略"_s << 100;
}

// The box sits 20 px below the stem and is never judged; the next item starts 40 px below the box.
void TestPaperSheet::writtenAnswerHeights() {
    QFETCH(QString, reference);
    const int next =
        build(itemOf(9, {{"bt", u"Write."_s}, {"item1", u"About you."_s}, {"item2", reference}}));
    WrittenBox *box = controls<WrittenBox>().value(0);
    QVERIFY(box);
    QTEST(box->height(), "height");
    QCOMPARE(box->y(), stem()->y() + stem()->height() + 20);
    QCOMPARE(box->verdict(), Verdict::Unjudged);
    QCOMPARE(next, box->y() + box->height() + 40);
}

// The writing box must start below the wrapped title.
void TestPaperSheet::writtenAnswerEmptyStemBelowTitle() {
    build(itemOf(
        9, {{"bt", u"4. Write about your weekend in five sentences."_s}, {"item2", u"作文"_s}}));
    auto *title = m_sheet->findChild<QLabel *>(u"lbl_pnl1"_s);
    WrittenBox *box = controls<WrittenBox>().value(0);
    QVERIFY(title && box);
    QVERIFY2(box->y() >= title->y() + title->height(),
             qPrintable(
                 u"box top %1, title bottom %2"_s.arg(box->y()).arg(title->y() + title->height())));
    // Without a title the empty stem sits 10 px below the cursor.
    build(itemOf(9, {{"item2", u"作文"_s}}));
    // With no title the empty stem starts at 210 and takes no height, so the box is at 210 + 20.
    QCOMPARE(controls<WrittenBox>().value(0)->y(), 200 + 10 + 20);
}

// Paper widths of 800 and 1024 less 17 px, for both tick-box types.
void TestPaperSheet::longOptionsStayOnThePaper_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("paperWidth");
    const QList<QPair<const char *, int>> widths{{"800", 800 - 17}, {"1024", 1024 - 17}};
    for (int type : {4, 5})
        for (const auto &[name, width] : widths)
            QTest::newRow(qPrintable(u"type %1 at %2"_s.arg(type).arg(QLatin1String(name))))
                << type << width;
}

// Options longer than a line wrap inside the panel instead of widening it past the paper.
void TestPaperSheet::longOptionsStayOnThePaper() {
    QFETCH(int, type);
    QFETCH(int, paperWidth);
    const QString longOption =
        u"He has been learning English for three years because he wants to travel abroad"_s;
    build(itemOf(type, {{"bt", u"Tick the right answers."_s},
                        {"item1", u"Why does he learn English?"_s},
                        {"item2", longOption},
                        {"item3", u"because he likes the teacher of the class very much"_s},
                        {"item4", u"no"_s},
                        {"item8", u"1"_s}}),
          paperWidth);
    auto *panel = m_sheet->findChild<ChoicePanel *>(u"pnl1"_s);
    QVERIFY(panel);
    QVERIFY2(panel->x() + panel->width() <= paperWidth,
             qPrintable(u"panel ends at %1"_s.arg(panel->x() + panel->width())));
    const QList<QAbstractButton *> &options = panel->options();
    QCOMPARE(options.size(), 3);
    for (QAbstractButton *option : options) {
        QVERIFY2(option->x() + option->width() <= panel->width(), qPrintable(option->text()));
        QVERIFY(option->y() + option->height() <= panel->height());
    }
    // The long option wraps onto more lines and keeps all its words.
    QVERIFY(options.at(0)->text().contains(u'\n'));
    QVERIFY(options.at(0)->height() > options.at(2)->height());
    // Once whitespace is simplified, the inserted line breaks vanish and the text is "(A):" plus
    // every word of the option.
    QCOMPARE(options.at(0)->text().simplified(), (u"(A):"_s + longOption).simplified());
    // Options do not overlap.
    for (int i = 1; i < options.size(); ++i)
        QVERIFY(!options.at(i)->geometry().intersects(options.at(i - 1)->geometry()));
    // The tick boxes still answer.
    QAbstractButton *first = options.at(0);
    // item8 "1" makes A the only right option, so ticking it alone is right.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(8, first->height() / 2));
    QCOMPARE(panel->verdict(), Verdict::Right);
}

// Short tick-box options stay in one row. The first starts two square characters in, and each
// later one starts where the previous one ends.
void TestPaperSheet::shortRowOptionsKeepOneRow() {
    build(itemOf(5, {{"item1", u"Which are animals?"_s},
                     {"item2", u"cat"_s},
                     {"item3", u"pen"_s},
                     {"item4", u"dog"_s},
                     {"item8", u"13"_s}}));
    auto *panel = m_sheet->findChild<ChoicePanel *>(u"pnl1"_s);
    QVERIFY(panel);
    // The pixel size of the option font; widths are checked in multiples of it.
    const int pixel = QFontInfo(QFont(PaperStyle().fontName, PaperStyle().optionSize)).pixelSize();
    int x = 2 * pixel;
    for (QAbstractButton *option : panel->options()) {
        QCOMPARE(option->y(), 0);
        QCOMPARE(option->x(), x);
        // Every character counted square (or the box's own room, when that is wider).
        QVERIFY(option->width() >= int(option->text().size()) * pixel);
        QVERIFY(option->width() <= int(option->text().size()) * pixel + 2 * pixel + 40);
        x += option->width();
    }
}

// A paper of headings only: the type 99 item is skipped without a dialog, and a '|' in a heading
// reads as "，" in the answer key. Nothing is answerable, so the key panel stays hidden and the
// sheet fills the viewport's width.
void TestPaperSheet::windowOfHeadingsOnly() {
    RecordingSound sound;
    Random random(1);
    ProgramContext context(m_dir->path(), Settings(), m_dialogs, random, sound);
    const QString folder = m_dir->path() + u"/Data/RJ/ceshi/book13/"_s;
    QVERIFY(WritePaper(folder + u"headings.xml"_s,
                       {itemOf(13, {{"bt", u"一、听力|理解"_s}}), itemOf(99, {{"bt", u"skip"_s}}),
                        itemOf(13, {{"bt", u"二、笔试"_s}, {"item1", u"认真作答"_s}})}));
    PaperWindow window(context);
    window.setPaper(u"headings"_s, u"book13"_s);
    window.resize(1366, 700);
    window.show();
    QVERIFY(window.builder());
    QCOMPARE(window.answerKey(), u"一、听力，理解\n二、笔试"_s);
    QVERIFY(window.builder()->answerControls().isEmpty());
    QCOMPARE(window.builder()->itemCount(), 2);
    QVERIFY(m_dialogs.shown.isEmpty());
    auto *pnlkey = window.findChild<QWidget *>(u"pnlkey"_s);
    QVERIFY(pnlkey && !pnlkey->isVisible());
    QCOMPARE(window.sheet()->width(), window.paperArea()->viewport()->width());
}

// A paper that does not exist shows the missing-paper dialog, builds no sheet, and closes the
// window; QTRY_VERIFY waits for the close to be handled.
void TestPaperSheet::windowOfMissingPaper() {
    RecordingSound sound;
    Random random(1);
    ProgramContext context(m_dir->path(), Settings(), m_dialogs, random, sound);
    PaperWindow window(context);
    window.setPaper(u"nothing here"_s, u"book13"_s);
    window.show();
    QVERIFY(!window.builder());
    QCOMPARE(m_dialogs.last().title, PaperMissingTitle());
    QCOMPARE(m_dialogs.last().text, PaperMissingText());
    QTRY_VERIFY(!window.isVisible());
}

// Minutes wrap at 100: 6000 s is 100 min and reads 00:00, and 6065 s is 101 min 5 s and reads
// 01:05.
void TestPaperSheet::clockText_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("first second") << 1 << u"用时：00分01秒"_s;
    QTest::newRow("61 s") << 61 << u"用时：01分01秒"_s;
    QTest::newRow("59 min 59 s") << 3599 << u"用时：59分59秒"_s;
    QTest::newRow("100 minutes wrap") << 6000 << u"用时：00分00秒"_s;
    QTest::newRow("101 minutes") << 6065 << u"用时：01分05秒"_s;
}

void TestPaperSheet::clockText() {
    QFETCH(int, seconds);
    QTEST(PaperClockText(seconds), "text");
}

namespace {

// A small paper: a choice of 30 points, two bracket blanks of 40, a written answer, an open blank.
QList<PaperItem> SmallPaper() {
    // The choice expects A (apple), in two columns, with an analysis; the blank answers are "name"
    // and full-width "１２"; the written and open items give nothing to judge.
    return {itemOf(3, {{"bt", u"1. Choose."_s},
                       {"item1", u"Which is red?"_s},
                       {"item2", u"apple"_s},
                       {"item3", u"sky"_s},
                       {"item6", u"A"_s},
                       {"item7", u"2"_s},
                       {"item13", u"30"_s},
                       {"jiexi", u"苹果是红的。"_s}}),
            itemOf(1, {{"bt", u"2. Fill in."_s},
                       {"item1", u"My (  ) is Amy, I am (  )."_s},
                       {"item2", u"name|１２"_s},
                       {"item13", u"40"_s}}),
            itemOf(9, {{"bt", u"3. Write."_s}, {"item1", u"About you."_s}}),
            itemOf(11, {{"item1", u"I like (  )."_s}, {"item2", u"tea"_s}})};
}

} // namespace

// Submits the small paper with nothing answered. Before the submit, the analysis button only
// explains that analysis comes after it. The submit stops the clock, shows the 200 px result panel
// with its counts, plays one sound and shows a dialog.
void TestPaperSheet::submitUntouchedPaper() {
    RecordingSound sound;
    Random random(1);
    ProgramContext context(m_dir->path(), Settings(), m_dialogs, random, sound);
    QVERIFY(WritePaper(m_dir->path() + u"/Data/RJ/ceshi/book13/small.xml"_s, SmallPaper()));
    PaperWindow window(context);
    window.setPaper(u"small"_s, u"book13"_s);
    window.resize(1366, 768);
    window.show();
    QVERIFY(window.builder());
    QVERIFY(window.clockTimer()->isActive());
    window.tick();
    QCOMPARE(window.clock()->text(), u"用时：00分01秒"_s);
    auto *analysis = window.sheet()->findChild<QToolButton *>(u"btn_jiexi"_s);
    QVERIFY(analysis);
    analysis->click();
    QCOMPARE(m_dialogs.last().text, u"交卷后才能查看本题的解析噢！"_s);

    window.submit();
    QVERIFY(window.submitted());
    QVERIFY(!window.clockTimer()->isActive());
    QVERIFY(window.resultPanel()->isVisible());
    QCOMPARE(window.resultPanel()->width(), 200);
    QCOMPARE(window.findChild<QLabel *>(u"lbl_pingjia"_s)->text(), u"-10分"_s);
    QCOMPARE(window.findChild<QLabel *>(u"lbl_right"_s)->text(), u"0题"_s);
    QCOMPARE(window.findChild<QLabel *>(u"lbl_wrong"_s)->text(), u"3题"_s);
    QCOMPARE(window.findChild<QLabel *>(u"lbl_heshi"_s)->text(), u"2题"_s);
    // section(u'/', -2) keeps the last folder and the file name of the played path.
    QCOMPARE(sound.played.value(0).section(u'/', -2), u"sndsoft/test9.mp3"_s);
    QCOMPARE(m_dialogs.last().title, u"试卷判断说明"_s);

    // The marks, in creation order, at their places beside the controls.
    const QList<QLabel *> &marks = window.marks();
    // Five marks in creation order: the choice, the two blanks, the written answer and the open
    // blank.
    QCOMPARE(marks.size(), 5);
    auto *panel = window.sheet()->findChild<QWidget *>(u"pnl1"_s);
    QCOMPARE(marks.at(0)->property("markPicture").toString(), u"cuo.png"_s);
    // The choice mark hangs centred under the panel, 2 px below it; the blank mark sits at the
    // box's right end, 20 px above its bottom.
    QCOMPARE(marks.at(0)->pos(),
             QPoint(panel->x() + panel->width() / 2, panel->y() + panel->height() + 2));
    const QList<BlankBox *> blanks = window.sheet()->findChildren<BlankBox *>();
    QCOMPARE(marks.at(1)->property("markPicture").toString(), u"csmall.png"_s);
    QCOMPARE(marks.at(1)->pos(), QPoint(blanks.at(0)->x() + blanks.at(0)->width(),
                                        blanks.at(0)->y() + blanks.at(0)->height() - 20));
    QCOMPARE(marks.at(3)->property("markPicture").toString(), u"hslarge.png"_s);
    QCOMPARE(marks.at(4)->property("markPicture").toString(), u"hssmall.png"_s);

    // After the submit the same button shows the analysis text.
    analysis->click();
    QCOMPARE(m_dialogs.last().title, u"题目解析！"_s);
    QCOMPARE(m_dialogs.last().text, u"苹果是红的。"_s);
    const int boxes = int(m_dialogs.shown.size());
    // A second submit adds only one dialog, a notice, and makes no new marks.
    window.submit(); // only once
    QCOMPARE(m_dialogs.shown.size(), boxes + 1);
    QCOMPARE(m_dialogs.last().text, u"交卷后，不能重复再交卷啦！"_s);
    QCOMPARE(window.marks().size(), 5);
}

// Answers the choice and both blanks correctly. " 12" must match "１２", since spaces and full-width
// digits are folded before comparing, which gives 100 points and 3 right.
void TestPaperSheet::submitAnsweredPaper() {
    RecordingSound sound;
    Random random(1);
    ProgramContext context(m_dir->path(), Settings(), m_dialogs, random, sound);
    QVERIFY(WritePaper(m_dir->path() + u"/Data/RJ/ceshi/book13/small.xml"_s, SmallPaper()));
    PaperWindow window(context);
    window.setPaper(u"small"_s, u"book13"_s);
    window.resize(1366, 768);
    window.show();
    QVERIFY(window.builder());
    auto *panel = window.sheet()->findChild<ChoicePanel *>(u"pnl1"_s);
    panel->options().at(0)->click();
    const QList<BlankBox *> blanks = window.sheet()->findChildren<BlankBox *>();
    QTest::keyClicks(blanks.at(0), u"name"_s);
    QTest::keyClicks(blanks.at(1), u" 12"_s); // spaces and full-width digits are folded
    // A tick drawn in the middle of its picture hangs below the options, not over them.
    QImage tick(48, 48, QImage::Format_ARGB32);
    tick.fill(Qt::transparent);
    QPainter(&tick).fillRect(QRect(9, 8, 30, 32), Qt::darkGreen);
    QVERIFY(tick.save(m_dir->path() + u"/Data/dui.png"_s));
    window.submit();
    QCOMPARE(window.findChild<QLabel *>(u"lbl_pingjia"_s)->text(), u"100分"_s);
    QCOMPARE(window.findChild<QLabel *>(u"lbl_right"_s)->text(), u"3题"_s);
    QCOMPARE(sound.played.value(0).section(u'/', -2), u"sndsoft/test1.mp3"_s);
    QCOMPARE(window.marks().at(0)->property("markPicture").toString(), u"dui.png"_s);
    QCOMPARE(window.marks().at(0)->geometry(),
             QRect(panel->x() + panel->width() / 2, panel->y() + panel->height() + 2 - 8, 48, 48));
    // Removes the tick picture written above from the Data folder.
    QFile::remove(m_dir->path() + u"/Data/dui.png"_s);
}

// A colour chosen in one window is kept in the shared context and applied to the next window made
// over it. A cancelled dialog keeps the default colour.
void TestPaperSheet::backgroundCarriedToNextPaper() {
    RecordingSound sound;
    Random random(1);
    ProgramContext context(m_dir->path(), Settings(), m_dialogs, random, sound);
    QVERIFY(WritePaper(m_dir->path() + u"/Data/RJ/ceshi/book13/small.xml"_s, SmallPaper()));
    const QColor chosen(250, 240, 200);
    {
        PaperWindow first(context);
        first.setPaper(u"small"_s, u"book13"_s);
        first.show();
        // The recorder answers the next colour dialog from this queue; nullopt acts as a cancel.
        m_dialogs.colors.enqueue(std::nullopt); // cancelled: nothing changes
        first.toggleBackground();
        QCOMPARE(first.sheet()->palette().color(QPalette::Window), QColor(238, 249, 253));
        m_dialogs.colors.enqueue(chosen);
        first.toggleBackground();
        QCOMPARE(first.sheet()->palette().color(QPalette::Window), chosen);
    }
    PaperWindow second(context);
    second.setPaper(u"small"_s, u"book13"_s);
    second.show();
    QCOMPARE(second.sheet()->palette().color(QPalette::Window), chosen);
}

// Makes the application object and runs every test slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestPaperSheet)
#include "tst_papersheet.moc"
