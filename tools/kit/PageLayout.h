#pragma once

#include "tools/kit/DemoSource.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

// Where the blocks of a lesson page go on the picture. Pages are drawn at the nominal page size
// as a spread of two columns; the blocks flow down the left column and then the right one. The
// same rectangles are used to draw the text and to write the clickable regions, so a region
// always covers exactly the text it belongs to.

enum class TextStyle {
    LessonBand, // the lesson's title on a coloured band
    Heading,
    HeadingNote, // the Chinese beside a heading
    Speaker,
    Sentence,
    CardWord,
    CardMeaning,
    BoxWord,
    NoteText,
    Plain,
    ContentsTitle,
    ContentsEntry,
    ContentsPage,
    Footer,
    Link
};

// Size of `text` in `style` when wrapped at `width` pixels (0: one line, no wrapping).
using TextMeasure = std::function<QSize(TextStyle style, const QString &text, int width)>;

enum class ShapeKind { Band, Card, WordBox, NoteBox, Rule, Picture };

struct PageShape {
    ShapeKind kind;
    QRect rect;
    PictureSpec picture = {}; // ShapeKind::Picture
};

struct PageText {
    TextStyle style;
    QRect rect;
    QString text;
    bool wrap = false;
};

// A clickable region before its time span is known. `sentence` is the index of the spoken
// sentence in its lesson's recording (types 2 and 3 with a span), else -1.
struct PageRegion {
    QRect rect;
    int type = 0;
    QString lesson; // the lesson whose region file holds the record
    int sentence = -1;
    QString text;   // word (type 1), sentence (2, 3), note text (4), target page (0)
    QString detail; // translation (2, 3), explanation (4), lesson name (0)
};

struct LessonSentence {
    QString english;
    QString chinese;
};

// A lesson in book order: where it begins and what its recording says.
struct LessonInfo {
    QString name;
    QString title;
    QString firstPage;
    QList<LessonSentence> sentences;
};

struct LaidOutPage {
    QString name;
    QList<PageShape> shapes;
    QList<PageText> texts;
    QList<PageRegion> regions;
};

struct PageGeometry {
    QSize page{1506, 1050};
    int margin = 60;
    int top = 70;
    int bottom = 980;
    int gutter = 60;
    int blockGap = 14;
    int columnWidth() const { return (page.width() - 2 * margin - gutter) / 2; }
    int columnLeft(int column) const { return margin + column * (columnWidth() + gutter); }
};

struct BookLayout {
    QList<LaidOutPage> pages; // lesson pages, in source order
    QList<LessonInfo> lessons;
    QStringList errors; // blocks that do not fit, pages before any lesson
};

// Lays out every lesson page of a volume and collects its lessons and their sentences.
BookLayout LayOutLessonPages(const QList<SourcePage> &pages, const TextMeasure &measure,
                             const PageGeometry &geometry = {});

// The contents page "目录": one linked line per lesson.
LaidOutPage LayOutContentsPage(const QString &heading, const QList<LessonInfo> &lessons,
                               const TextMeasure &measure, const PageGeometry &geometry = {});

// The page numbers printed at the foot of the two columns: "3-4" gives "3" and "4", "S1" gives
// "S1" and nothing.
QPair<QString, QString> FooterNumbers(const QString &pageName);
