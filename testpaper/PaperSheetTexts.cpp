// The paper sheet's builders of text items: blanks, word striking, written answers, reading
// passages, headings and passages.

#include "common/Dialogs.h"
#include "common/InstalledFont.h"
#include "content/ContentLayout.h"
#include "testpaper/PaperControls.h"
#include "testpaper/PaperGeometry.h"
#include "testpaper/PaperSheet.h"
#include "testpaper/PaperSheetParts.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>

using namespace PaperGeometry;
using namespace PaperSheetParts;

// Lays out a blank-filling item below y0 and returns where the next item starts: 40 px under the
// lower of stem and picture. If the blanks do not match the answers it returns y0 unchanged. The
// analysis button is added before that check, so a mismatched item still gets one.
int PaperSheet::buildBlanks(const PaperItem &item, int y0) {
    using namespace PaperType;
    const int type = item.type;
    // Only the bracket and underline types make judged blanks that carry the item's points; every
    // other blank type gets open boxes.
    const bool judged = type == BracketBlanks || type == UnderlineBlanks;
    const QString marker = BlankMarker(type);
    // The kind is chosen by comparing marker texts, so any type whose marker equals the bracket
    // marker draws bracket boxes and every other type draws underlines.
    const MarkerKind kind =
        marker == BlankMarker(BracketBlanks) ? MarkerKind::Bracket : MarkerKind::Underline;
    addAnalysisButton(item, y0);
    if (!item.blanksMatchAnswers()) {
        mismatch();
        return y0;
    }
    const int indent = indentFor(m_textFont);
    QLabel *title = nullptr;
    int y = addTitle(item, y0, 20, &title);
    const bool hasTitle = !item.title().isEmpty();
    // Without a title label the listening buttons anchor to y0 instead of the title's bottom.
    const int titleBottom = title ? Bottom(title) : y0;
    const QString listening = item.value("topicsnd");
    // A path is built only when a media layout is set and the sound name is not blank, otherwise
    // soundPath stays empty. For the 词语 sound type the name is trimmed first; other types pass it
    // as written.
    const QString soundPath =
        m_media.layout && !listening.trimmed().isEmpty()
            ? PaperListeningPath(*m_media.layout, item.value("snd_type") == u"词语"
                                                      ? listening.trimmed()
                                                      : listening)
            : QString();
    const QString text = OneCharacterBreaks(item.value("item1"));

    QLabel *picture = nullptr;
    QRect stemRect(indent, y, m_paperWidth - indent - 20, 0);
    PicturePlacement placement;
    if (item.hasPicture()) {
        // With a picture, a captioned listening button sits under the title and everything below
        // starts 10 px under it. With no sound but a title, y drops by the title's height plus 20
        // before the picture is placed.
        if (!listening.trimmed().isEmpty()) {
            QToolButton *button =
                addListeningButton(soundPath, QStringLiteral("　点击播放本题听力部分"),
                                   QRect(80, titleBottom + 10, 240, 46));
            y = Bottom(button) + 10;
        } else if (hasTitle) {
            y += title->height() + 20;
        }
        picture = addPicture(item);
        // PlacePicture returns both the picture's rectangle and the rectangle left for the stem,
        // and the stem takes the latter.
        placement =
            PlacePicture(type, item.value("item11"), picture->size(), y, m_paperWidth, indent);
        picture->move(placement.picture.topLeft());
        stemRect = placement.text;
    } else if (!listening.trimmed().isEmpty()) {
        const QString soundType = item.value("snd_type");
        // Without a picture the sound button has three layouts. A 45-px auto-raised button at the
        // left edge serves 内容, a 43-px raised one serves 词语, and any other type gets a captioned
        // button under the title.
        if (soundType == u"内容") {
            QToolButton *button =
                addListeningButton(soundPath, {}, QRect(5, titleBottom + 2, 45, 46));
            button->setAutoRaise(true);
            y = titleBottom + 10;
        } else if (soundType == u"词语") {
            // A title of more than two characters pushes the button under it and moves the stem 10
            // px below the title. A shorter title leaves the button beside the first line at y -
            // 10, with y unchanged.
            const bool longTitle = title && title->text().size() > 2;
            QToolButton *button = addListeningButton(
                soundPath, {}, QRect(15, longTitle ? titleBottom : y - 10, 43, 43));
            button->setAutoRaise(false);
            if (longTitle)
                y = titleBottom + 10;
        } else {
            // The button widens by 16 px per caption character. For example, a four-character
            // caption gives 4 × 16 + 55 = 119 px on a judged item and 164 px on an open one.
            const int extra = judged ? 55 : 100;
            QToolButton *button = addListeningButton(
                soundPath, soundType,
                QRect(indent, titleBottom + 10, int(soundType.size()) * 16 + extra, 46));
            y = Bottom(button) + 10;
        }
        // Only the top moves: the stem keeps its indent and width.
        stemRect.moveTop(y);
    }
    // Open blanks keep the line breaks of their text; like the other blank items they wrap
    // only a line that is longer than the paper, which would otherwise scroll sideways.
    const QFontMetrics metrics(m_textFont);
    const QStringList answers = item.answers();
    // Blank i takes answer i; answers.value(i) yields an empty string when answers run short.
    // BlankBoxWidth decides how much room the stem reserves at each marker.
    const QList<int> markers = MarkerPositions(text, marker);
    QList<BlankSpan> blanks;
    for (int i = 0; i < markers.size(); ++i)
        blanks.append({markers.at(i), kind, BlankBoxWidth(kind, answers.value(i), metrics)});
    // The stem is laid out with the blank spans reserved, so the loop below can read each gap's
    // position from the stem's text layout.
    StemView *stem = addStem(text, stemRect.x(), stemRect.y(), stemRect.width(), {}, blanks);
    // A picture placed below the text can be moved only now that the stem's height is known.
    if (picture && placement.placement == u"bottom")
        picture->move(placement.picture.x(), Bottom(stem) + placement.gapBelowText);

    for (int i = 0; i < markers.size(); ++i) {
        // BlankBoxRect is in the stem's coordinates; translating by the stem's position puts each
        // box over its reserved gap on the sheet.
        const QRect box =
            BlankBoxRect(stem->textLayout(), markers.at(i), kind, answers.value(i), metrics);
        auto *blank =
            new BlankBox(answers.value(i), judged, m_textFont, m_style.background, m_sheet);
        // Names end in a 1-based index, so the third blank ends in "_3".
        blank->setObjectName(name("txt_blank") + u'_' + QString::number(i + 1));
        if (judged)
            blank->setPoints(item.points());
        blank->setGeometry(box.translated(stem->pos()));
        blank->show();
        addControl(blank);
    }
    int bottom = Bottom(stem);
    // A side picture taller than the text sets the bottom, so the next item clears it.
    if (picture)
        bottom = std::max(bottom, Bottom(picture));
    return bottom + 40;
}

// Flows a sentence as pieces from left to right: item1, the first word pair, item4, and, when
// item8 asks for it, a second pair and item7. A row breaks at the paper's edge less 20 px. The
// lambdas share x, rowTop and bottom, and the method returns the lowest bottom plus 40.
int PaperSheet::buildWordStriking(const PaperItem &item, int y0) {
    const int indent = indentFor(m_textFont);
    const int top = addTitle(item, y0);
    QPoint at(indent, top);
    QLabel *picture = nullptr;
    PicturePlacement placement;
    if (item.hasPicture()) {
        picture = addPicture(item);
        placement = PlacePicture(item.type, item.value("item11"), picture->size(), top,
                                 m_paperWidth, indent);
        picture->move(placement.picture.topLeft());
        at = placement.text.topLeft();
    }
    const QString digits = item.value("item8").trimmed();
    bool valid = false;
    // A non-numeric item13 leaves valid false, so every strike word gets 0 points.
    const int points = item.value("item13").trimmed().toInt(&valid);
    const bool secondPair = ShowsSecondPair(item.value("item8"));
    int x = at.x();
    int rowTop = at.y();
    int bottom = at.y();
    // The pieces are stored trimmed, so one space's width keeps the words apart.
    const int gap = QFontMetrics(m_textFont).horizontalAdvance(u' ');
    const int right = m_paperWidth - 20;
    auto place = [&](QLabel *label) {
        if (label->text().trimmed().isEmpty() && !label->inherits("StrikeWord"))
            label->resize(0, label->height()); // an empty piece takes no room
        // The sentence keeps its natural width; a piece that would run past the paper's edge
        // begins the next line, as a word would, and a text longer than a whole line wraps.
        if (x > at.x() && x + label->width() > right) {
            // Only a piece that does not already start the row breaks, so an over-long piece is
            // not pushed onto empty rows. The new row starts below everything placed so far.
            x = at.x();
            rowTop = bottom;
        }
        // A plain piece still too wide after the break wraps to the room left, at least 1 px.
        // Strike words keep their width and may pass the edge.
        if (x + label->width() > right && !label->inherits("StrikeWord")) {
            label->setWordWrap(true);
            const int width = std::max(1, right - x);
            label->resize(width, label->heightForWidth(width));
        }
        label->move(x, rowTop);
        // The space is added only after a piece that has width.
        x = Right(label) + (label->width() > 0 ? gap : 0);
        bottom = std::max(bottom, Bottom(label));
    };
    auto plain = [&](const char *attribute) {
        place(addLabel(item.value(attribute), m_textFont, Qt::black, nullptr));
    };
    // Both words of a pair share one judge, built from whether item8's digits contain the pair's
    // first and second digit. For example, pair(2, '1', '2') makes words item2 and item3.
    auto pair = [&](int firstNumber, QChar firstDigit, QChar secondDigit) {
        auto judge = std::make_shared<WordPairJudge>(digits.contains(firstDigit),
                                                     digits.contains(secondDigit));
        StrikeWord *words[2];
        for (int word = 0; word < 2; ++word) {
            const int number = firstNumber + word;
            auto *label = new StrikeWord(
                item.value(QStringLiteral("item%1").arg(number).toLatin1().constData()), judge,
                word, m_sheet);
            // The name joins the word's item number with m_itemCount.
            label->setObjectName(QStringLiteral("lbl_nr%1_%2").arg(number).arg(m_itemCount));
            label->setFont(m_textFont);
            SetColour(label, Maroon);
            label->adjustSize();
            label->setPoints(valid ? points : 0);
            label->show();
            place(label);
            addControl(label);
            words[word] = label;
        }
        // Partners are linked after both words exist, since the first cannot point at a word not
        // yet built.
        words[0]->setPartner(words[1]);
        words[1]->setPartner(words[0]);
    };
    plain("item1");
    pair(2, u'1', u'2');
    plain("item4");
    // ShowsSecondPair reads item8 untrimmed, unlike digits above.
    if (secondPair) {
        pair(5, u'3', u'4');
        plain("item7");
    }
    if (picture && placement.placement == u"bottom")
        picture->move(placement.picture.x(), bottom + placement.gapBelowText);
    if (picture)
        bottom = std::max(bottom, Bottom(picture));
    return bottom + 40;
}

// Places a title, a stem, an optional picture and a WrittenBox under them. It returns 40 px below
// the box, or 20 px below a picture that reaches lower.
int PaperSheet::buildWrittenAnswer(const PaperItem &item, int y0) {
    addAnalysisButton(item, y0);
    const int indent = indentFor(m_textFont);
    int top = addTitle(item, y0);
    const QString stemText = item.value("item1");
    // An empty stem sits 10 px below the title, or below the cursor when there is no title, so
    // that the answer box never covers the title.
    if (stemText.isEmpty())
        top = item.title().isEmpty() ? y0 + 10 : top - 10;
    // The stem leaves 60 px free at the paper's right.
    QRect stemRect(indent, top, m_paperWidth - 60 - indent, 0);
    QLabel *picture = nullptr;
    PicturePlacement placement;
    if (item.hasPicture()) {
        picture = addPicture(item);
        placement = PlacePicture(item.type, item.value("item11"), picture->size(), top,
                                 m_paperWidth, indent);
        picture->move(placement.picture.topLeft());
        stemRect.moveTopLeft(placement.text.topLeft());
        // A negative width from PlacePicture keeps the stem's own width. Otherwise the stem takes
        // the narrower of the placement's width and the room up to 20 px short of the paper's
        // edge.
        if (placement.text.width() >= 0)
            stemRect.setWidth(std::min(placement.text.width(), m_paperWidth - stemRect.x() - 20));
    }
    StemView *stem = addStem(stemText, stemRect.x(), stemRect.y(), stemRect.width());
    int boxTop = Bottom(stem) + 20;
    if (picture && placement.placement == u"bottom") {
        picture->move(placement.picture.x(), Bottom(stem) + placement.gapBelowText);
        boxTop = Bottom(picture) + 20;
    }
    // By default the box spans the paper less twice the stem's indent and 20 px. Beside a left
    // picture it spans the paper less the picture and 30 px, and beside a right picture it stops
    // at the picture's left edge. For example, paper 800 with the stem at 40 gives 700, under the
    // cap of 740.
    int width = m_paperWidth - 2 * stem->x() - 20;
    if (placement.placement == u"left")
        width = m_paperWidth - picture->width() - 30;
    else if (placement.placement == u"right")
        width = picture->x() - stem->x();
    width = std::min(width, m_paperWidth - stem->x() - 20);
    auto *box = new WrittenBox(m_sheet);
    box->setObjectName(name("txt_zuowen"));
    box->setFont(m_optionFont);
    SetColour(box, Green);
    // WrittenAnswerIsTall(item2) picks a box 400 px high, otherwise 100 px.
    box->setGeometry(stem->x(), boxTop, width,
                     WrittenAnswerIsTall(item.value("item2")) ? 400 : 100);
    box->show();
    addControl(box);
    if (picture && Bottom(picture) > Bottom(box))
        return Bottom(picture) + 20;
    return Bottom(box) + 40;
}

// Shows a passage to read under its title, with an optional picture beside, above or below it, and
// returns the y for the next item.
int PaperSheet::buildReadingPassage(const PaperItem &item, int y0) {
    const int indent = indentFor(m_passageTitleFont);
    const int top = addTitle(item, y0);
    const QString passage = item.value("item1");
    // A passage of at most two characters with no picture draws only the title.
    if (passage.size() <= 2 && !item.hasPicture())
        return top; // the title bottom + 20
    QRect textRect(indent, top, m_paperWidth - 2 * indent, 0);
    QLabel *picture = nullptr;
    PicturePlacement placement;
    if (item.hasPicture()) {
        picture = addPicture(item);
        placement = PlacePicture(item.type, item.value("item11"), picture->size(), top,
                                 m_paperWidth, indent);
        picture->move(placement.picture.topLeft());
        textRect.moveTopLeft(placement.text.topLeft());
        if (placement.text.width() >= 0)
            textRect.setWidth(std::min(placement.text.width(), m_paperWidth - textRect.x() - 20));
    }
    StemView *text = addStem(passage, textRect.x(), textRect.y(), textRect.width());
    // The line count is read right after layout, before any picture moves.
    const bool oneLine = text->lineCount() <= 1;
    if (picture && placement.placement == u"bottom")
        picture->move(placement.picture.x(), Bottom(text) + placement.gapBelowText);
    if (picture) {
        if (Bottom(picture) >= Bottom(text))
            return Bottom(picture) + 20;
        return Bottom(text);
    }
    // A one-line passage gets 20 px below it, a longer one none. With a picture, 20 px is added
    // only when the picture reaches at least as low as the text.
    return oneLine ? Bottom(text) + 20 : Bottom(text);
}

// Draws a green heading at x 20, with optional wrapped text under it, and returns 40 px below the
// lowest of them.
int PaperSheet::buildHeading(const PaperItem &item, int y0) {
    const QString title = item.title();
    QLabel *heading = addLabel(title, m_headingFont, Green, nullptr);
    heading->setObjectName(name("lbl_pnl"));
    int top = y0;
    // An empty title is collapsed to zero height and raised 40 px. With nothing below it, the
    // method returns (y0 - 40) + 40 = y0, so the heading takes no room.
    if (title.isEmpty()) {
        heading->resize(heading->width(), 0);
        top = y0 - 40;
    }
    heading->move(20, top);
    // A heading longer than the paper wraps rather than running past its edge.
    const int headingWidth = m_paperWidth - 40;
    if (heading->width() > headingWidth) {
        heading->setWordWrap(true);
        heading->resize(headingWidth, heading->heightForWidth(headingWidth));
    }
    int bottom = Bottom(heading);
    const QString below = item.value("item1");
    // The text under the heading is shown only when it has more than one character, and it is
    // indented by the heading font's indent.
    if (below.size() > 1) {
        const int indent = indentFor(m_headingFont);
        QLabel *text = addLabel(below, m_textFont, Qt::black, nullptr);
        const int width = m_paperWidth - indent - 20;
        text->setWordWrap(true);
        text->setGeometry(indent, bottom + 20, width, text->heightForWidth(width));
        bottom = Bottom(text);
    }
    return bottom + 40;
}

// Shows a formatted passage under its title; only FilledPassage items check that blanks match
// answers.
int PaperSheet::buildPassage(const PaperItem &item, int y0) {
    if (item.type == PaperType::FilledPassage && !item.blanksMatchAnswers()) {
        mismatch();
        return y0;
    }
    // FormatPassage returns the text and its format ranges, with Navy passed as the colour.
    const FormattedPassage passage = FormatPassage(item, Navy);
    const int indent = indentFor(m_textFont);
    const int top = addTitle(item, y0);
    StemView *text = addStem(passage.text, indent, top, m_paperWidth - 2 * indent, passage.formats);
    // The stem is made taller by the font's point size, counted as pixels. This leaves room under
    // the last line, since the method returns the bottom with no further gap.
    text->resize(text->width(), text->height() + m_textFont.pointSize());
    return Bottom(text);
}
