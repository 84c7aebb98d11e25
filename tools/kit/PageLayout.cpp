/*
 * Turns a volume's source pages into positioned shapes, texts and clickable regions, and builds
 * the contents page from the lessons it finds. For each source page a fresh PageFlow hands out
 * vertical space down the left column and then the right one. Each block kind measures its text
 * through the caller's TextMeasure, asks the flow to reserve its height, then appends rectangles
 * at the flow's position and advances it. Blocks that do not fit, or that come before any lesson,
 * go into the book's error list instead of onto the page. A lesson started on one page keeps
 * collecting sentences and regions on the pages after it until the next lesson start.
 */
#include "tools/kit/PageLayout.h"

namespace {

// Padding inside a lesson band, around a word card or note box, and inside a word box. WordSpacing
// is the gap between words on a row, and SpeakerGap is the gap between a speaker label and its
// sentence.
constexpr int BandPadding = 12;
constexpr int CardPadding = 10;
constexpr int BoxPadding = 14;
constexpr int WordSpacing = 26;
constexpr int SpeakerGap = 10;

// Hands out vertical space on one page as a column index (0 left, 1 right) and the y where the
// next block goes; once the flow is in the right column it never goes back to the left.
class PageFlow {
public:
    PageFlow(const PageGeometry &geometry, const TextMeasure &measure, LaidOutPage &page)
        : m_geometry(geometry)
        , m_measure(measure)
        , m_page(page)
        , m_y(geometry.top) {}

    // With the default geometry the column width is (1506 - 2·60 - 60) / 2 = 663, so the columns
    // start at x 60 and 783.
    int left() const { return m_geometry.columnLeft(m_column); }
    int width() const { return m_geometry.columnWidth(); }
    int y() const { return m_y; }

    // Moves to the next column; false when the page is full.
    bool nextColumn() {
        if (m_column == 1)
            return false;
        m_column = 1;
        m_y = m_geometry.top;
        return true;
    }

    // Reserves `height` pixels in the current column, moving on to the next when it does not
    // fit; false when neither column has room.
    bool reserve(int height) {
        if (m_y + height <= m_geometry.bottom)
            return true;
        // A block that does not fit an empty column fits in neither column, so it fails without
        // moving on.
        if (m_y == m_geometry.top)
            return false;
        // In the right column the block starts at the top; the result is true only if it fits
        // there.
        return nextColumn() && m_y + height <= m_geometry.bottom;
    }

    // Every placed block is followed by the geometry's blockGap, including the last block in a
    // column.
    void advance(int height) { m_y += height + m_geometry.blockGap; }

    QSize measure(TextStyle style, const QString &text, int wrapWidth) const {
        return m_measure(style, text, wrapWidth);
    }

private:
    const PageGeometry &m_geometry;
    const TextMeasure &m_measure;
    LaidOutPage &m_page;
    int m_column = 0;
    int m_y;
};

// Column 0 takes the number before the dash and column 1 the one after it.
QString footerFor(const QString &pageName, int column) {
    const QPair<QString, QString> numbers = FooterNumbers(pageName);
    return column == 0 ? numbers.first : numbers.second;
}

} // namespace

// Splits at the first dash only, so "3-4-5" gives "3" and "4-5". A name with no dash gives the
// whole name for the left column and an empty string, which prints no right footer.
QPair<QString, QString> FooterNumbers(const QString &pageName) {
    const int dash = pageName.indexOf(u'-');
    if (dash < 0)
        return {pageName, QString()};
    return {pageName.left(dash), pageName.mid(dash + 1)};
}

BookLayout LayOutLessonPages(const QList<SourcePage> &pages, const TextMeasure &measure,
                             const PageGeometry &geometry) {
    BookLayout book;
    // Points into book.lessons at the current lesson and lives across source pages. It is taken
    // again right after each append, since appending may move the list's elements, and it stays
    // null until the first lesson start.
    LessonInfo *lesson = nullptr;
    for (const SourcePage &source : pages) {
        LaidOutPage page;
        page.name = source.name;
        // A new flow for each source page, so every page starts at the top of its left column.
        PageFlow flow(geometry, measure, page);
        auto noRoom = [&](const PageBlock &block) {
            book.errors.append(QStringLiteral("page %1: no room for \"%2\"")
                                   .arg(source.name, block.english.isEmpty()
                                                         ? block.words.join(u' ')
                                                         : block.english));
        };
        for (const PageBlock &block : source.blocks) {
            // Skipping every other block until a lesson has started is what lets the cases below
            // dereference lesson without a null check; column breaks and lesson starts need no
            // lesson.
            if (block.kind != PageBlock::LessonStart && block.kind != PageBlock::ColumnBreak &&
                !lesson) {
                book.errors.append(
                    QStringLiteral("page %1: text before the first lesson").arg(source.name));
                continue;
            }
            switch (block.kind) {
            case PageBlock::ColumnBreak:
                // A second column break, or one that comes after the flow has already moved right
                // for lack of room, is reported and the flow stays where it is.
                if (!flow.nextColumn())
                    book.errors.append(QStringLiteral("page %1: a column break in the right column")
                                           .arg(source.name));
                break;
            case PageBlock::LessonStart: {
                const QSize size = flow.measure(TextStyle::LessonBand, block.english,
                                                flow.width() - 2 * BandPadding);
                const int height = size.height() + 2 * BandPadding;
                // When the band does not fit, no lesson is started. The blocks after it then go to
                // the lesson before, or are reported as text before the first lesson.
                if (!flow.reserve(height)) {
                    noRoom(block);
                    break;
                }
                // The source page's name becomes the lesson's first page, which the contents page
                // prints and links to.
                book.lessons.append(LessonInfo{block.lessonName, block.english, source.name, {}});
                lesson = &book.lessons.last();
                page.shapes.append(
                    {ShapeKind::Band, QRect(flow.left(), flow.y(), flow.width(), height)});
                page.texts.append({TextStyle::LessonBand,
                                   QRect(flow.left() + BandPadding, flow.y() + BandPadding,
                                         flow.width() - 2 * BandPadding, size.height()),
                                   block.english, true});
                flow.advance(height);
                break;
            }
            case PageBlock::Title: {
                const QSize english = flow.measure(TextStyle::Heading, block.english, 0);
                const QSize chinese = block.chinese.isEmpty()
                                          ? QSize()
                                          : flow.measure(TextStyle::HeadingNote, block.chinese, 0);
                // The Chinese follows the heading on its line, or goes under it when the
                // line would be wider than the column.
                const bool beside = english.width() + 16 + chinese.width() <= flow.width();
                // For example, a 300-pixel heading and a 200-pixel note in a 663-pixel column give
                // 300 + 16 + 200 = 516, so they share one line as tall as the taller of the two.
                const int height = beside ? std::max(english.height(), chinese.height())
                                          : english.height() + chinese.height();
                if (!flow.reserve(height)) {
                    noRoom(block);
                    break;
                }
                page.texts.append({TextStyle::Heading,
                                   QRect(QPoint(flow.left(), flow.y()), english), block.english});
                if (!block.chinese.isEmpty()) {
                    // Beside the heading, the note is aligned to the bottom of the line; under it,
                    // the note starts at the heading's bottom edge.
                    const QPoint at = beside ? QPoint(flow.left() + english.width() + 16,
                                                      flow.y() + height - chinese.height())
                                             : QPoint(flow.left(), flow.y() + english.height());
                    page.texts.append({TextStyle::HeadingNote, QRect(at, chinese), block.chinese});
                }
                flow.advance(height);
                break;
            }
            case PageBlock::Say:
            case PageBlock::SaySized: {
                const QSize speaker =
                    block.speaker.isEmpty()
                        ? QSize(0, 0)
                        : flow.measure(TextStyle::Speaker, block.speaker + u':', 0);
                // The sentence is indented past the "speaker:" label plus SpeakerGap and wraps in
                // the rest of the column.
                const int indent = block.speaker.isEmpty() ? 0 : speaker.width() + SpeakerGap;
                const int textWidth = flow.width() - indent;
                const QSize sentence = flow.measure(TextStyle::Sentence, block.english, textWidth);
                const int height = std::max(speaker.height(), sentence.height());
                if (!flow.reserve(height)) {
                    noRoom(block);
                    break;
                }
                if (!block.speaker.isEmpty())
                    page.texts.append({TextStyle::Speaker,
                                       QRect(QPoint(flow.left(), flow.y()), speaker),
                                       block.speaker + u':'});
                // The region takes the measured width of the wrapped sentence, while the drawn
                // text gets the full remaining width, so a short sentence is clickable only over
                // its own text.
                const QRect textRect(flow.left() + indent, flow.y(), sentence.width(),
                                     sentence.height());
                page.texts.append({TextStyle::Sentence,
                                   QRect(textRect.topLeft(), QSize(textWidth, sentence.height())),
                                   block.english, true});
                // The index counts this lesson's Say and SaySized blocks in source order across
                // pages and matches the position in lesson->sentences. Say gives region type 2 and
                // SaySized gives type 3.
                const int index = int(lesson->sentences.size());
                lesson->sentences.append({block.english, block.chinese});
                page.regions.append({textRect, block.kind == PageBlock::Say ? 2 : 3, lesson->name,
                                     index, block.english, block.chinese});
                flow.advance(height);
                break;
            }
            case PageBlock::WordCard: {
                const QSize word = flow.measure(TextStyle::CardWord, block.english, 0);
                const QSize meaning = flow.measure(TextStyle::CardMeaning, block.chinese, 0);
                // The card is as wide as the wider of the word and its meaning, plus padding on
                // both sides, and the meaning sits under the word.
                const QSize card(std::max(word.width(), meaning.width()) + 2 * CardPadding,
                                 word.height() + meaning.height() + 2 * CardPadding);
                if (!flow.reserve(card.height())) {
                    noRoom(block);
                    break;
                }
                const QRect cardRect(QPoint(flow.left(), flow.y()), card);
                page.shapes.append({ShapeKind::Card, cardRect});
                page.texts.append(
                    {TextStyle::CardWord,
                     QRect(QPoint(cardRect.left() + CardPadding, cardRect.top() + CardPadding),
                           word),
                     block.english});
                page.texts.append({TextStyle::CardMeaning,
                                   QRect(QPoint(cardRect.left() + CardPadding,
                                                cardRect.top() + CardPadding + word.height()),
                                         meaning),
                                   block.chinese});
                // A word card gives a type 3 region with no sentence index and adds nothing to the
                // lesson's sentences.
                page.regions.append({cardRect, 3, lesson->name, -1, block.english, block.chinese});
                flow.advance(card.height());
                break;
            }
            case PageBlock::Words: {
                // Words fill rows inside a framed box; each word is a region of its own.
                const int inner = flow.width() - 2 * BoxPadding;
                // Word rectangles are first placed relative to the box's inner corner, because the
                // column and y are only known once the total height has been reserved.
                QList<QRect> rects;
                int x = 0;
                int rowTop = 0;
                int rowHeight = 0;
                for (const QString &word : block.words) {
                    const QSize size = flow.measure(TextStyle::BoxWord, word, 0);
                    // A word wraps only when it is not first on its row, so a word wider than the
                    // box still gets a row of its own. Example: with the default column the inner
                    // width is 635; three 200-pixel words fall at x 0 and 226, then the third
                    // would end at 452 + 200 = 652 > 635, so it starts a new row 8 pixels below
                    // the tallest word of the first row.
                    if (x > 0 && x + size.width() > inner) {
                        x = 0;
                        rowTop += rowHeight + 8;
                        rowHeight = 0;
                    }
                    rects.append(QRect(QPoint(x, rowTop), size));
                    x += size.width() + WordSpacing;
                    rowHeight = std::max(rowHeight, size.height());
                }
                // With no words the box is just its padding, 28 pixels high.
                const int height = rowTop + rowHeight + 2 * BoxPadding;
                if (!flow.reserve(height)) {
                    noRoom(block);
                    break;
                }
                page.shapes.append(
                    {ShapeKind::WordBox, QRect(flow.left(), flow.y(), flow.width(), height)});
                for (qsizetype i = 0; i < rects.size(); ++i) {
                    const QRect rect =
                        rects[i].translated(flow.left() + BoxPadding, flow.y() + BoxPadding);
                    page.texts.append({TextStyle::BoxWord, rect, block.words[i]});
                    // Each word gets a type 1 region with no translation.
                    page.regions.append({rect, 1, lesson->name, -1, block.words[i], {}});
                }
                flow.advance(height);
                break;
            }
            case PageBlock::Note: {
                // The star is part of the drawn and measured text, but the region's text is the
                // bare block.english.
                const QString shown = QStringLiteral("★ ") + block.english;
                const QSize size =
                    flow.measure(TextStyle::NoteText, shown, flow.width() - 2 * CardPadding);
                const int height = size.height() + 2 * CardPadding;
                if (!flow.reserve(height)) {
                    noRoom(block);
                    break;
                }
                // The note box is only as wide as its wrapped text plus padding, not the whole
                // column.
                page.shapes.append(
                    {ShapeKind::NoteBox,
                     QRect(flow.left(), flow.y(), size.width() + 2 * CardPadding, height)});
                const QRect textRect(flow.left() + CardPadding, flow.y() + CardPadding,
                                     size.width(), size.height());
                page.texts.append({TextStyle::NoteText, textRect, shown, true});
                page.regions.append({textRect, 4, lesson->name, -1, block.english, block.chinese});
                flow.advance(height);
                break;
            }
            case PageBlock::Link: {
                const QString shown = QStringLiteral("➜ ") + block.english;
                const QSize size = flow.measure(TextStyle::Link, shown, 0);
                if (!flow.reserve(size.height())) {
                    noRoom(block);
                    break;
                }
                const QRect rect(QPoint(flow.left(), flow.y()), size);
                page.texts.append({TextStyle::Link, rect, shown});
                // Needs block.words to hold at least two entries: the first becomes the region's
                // text and the second its detail. The type 0 region covers both the arrow and the
                // label.
                page.regions.append({rect, 0, lesson->name, -1, block.words[0], block.words[1]});
                flow.advance(size.height());
                break;
            }
            case PageBlock::Picture: {
                // Pictures take a fixed 360 by 220 pixels, centred in the column.
                const QSize size(360, 220);
                if (!flow.reserve(size.height())) {
                    noRoom(block);
                    break;
                }
                page.shapes.append(
                    {ShapeKind::Picture,
                     QRect(QPoint(flow.left() + (flow.width() - size.width()) / 2, flow.y()), size),
                     block.picture});
                flow.advance(size.height());
                break;
            }
            case PageBlock::Text: {
                // Plain text wraps at the full column width and gets no region.
                const QSize size = flow.measure(TextStyle::Plain, block.english, flow.width());
                if (!flow.reserve(size.height())) {
                    noRoom(block);
                    break;
                }
                page.texts.append({TextStyle::Plain,
                                   QRect(flow.left(), flow.y(), flow.width(), size.height()),
                                   block.english, true});
                flow.advance(size.height());
                break;
            }
            }
        }
        // Footers are placed after the blocks, 20 pixels below the geometry's bottom, using the
        // measure directly rather than the flow. The left number starts at the left column's edge
        // and the right one ends at the right column's edge.
        for (int column = 0; column < 2; ++column) {
            const QString number = footerFor(source.name, column);
            if (number.isEmpty())
                continue;
            const QSize size = measure(TextStyle::Footer, number, 0);
            const int x = column == 0
                              ? geometry.columnLeft(0)
                              : geometry.columnLeft(1) + geometry.columnWidth() - size.width();
            page.texts.append(
                {TextStyle::Footer, QRect(QPoint(x, geometry.bottom + 20), size), number});
        }
        // The page is kept even when some of its blocks were reported, so the book has one
        // laid-out page for each source page.
        book.pages.append(page);
    }
    return book;
}

LaidOutPage LayOutContentsPage(const QString &heading, const QList<LessonInfo> &lessons,
                               const TextMeasure &measure, const PageGeometry &geometry) {
    LaidOutPage page;
    page.name = QStringLiteral("目录");
    // The heading is centred across the whole page at the top margin.
    const QSize title = measure(TextStyle::ContentsTitle, heading, 0);
    page.texts.append(
        {TextStyle::ContentsTitle,
         QRect(QPoint((geometry.page.width() - title.width()) / 2, geometry.top), title), heading});
    int y = geometry.top + title.height() + 50;
    // Entries run between two edges set 120 pixels inside the margins, x 180 and 1326 with the
    // default geometry. A 2-pixel rule is drawn 25 pixels above the first entry.
    const int left = geometry.margin + 120;
    const int right = geometry.page.width() - geometry.margin - 120;
    page.shapes.append({ShapeKind::Rule, QRect(left, y - 25, right - left, 2)});
    for (const LessonInfo &lesson : lessons) {
        const QSize entry = measure(TextStyle::ContentsEntry, lesson.title, 0);
        const QSize number = measure(TextStyle::ContentsPage, lesson.firstPage, 0);
        const int height = std::max(entry.height(), number.height());
        page.texts.append({TextStyle::ContentsEntry, QRect(QPoint(left, y), entry), lesson.title});
        page.texts.append({TextStyle::ContentsPage,
                           QRect(QPoint(right - number.width(), y), number), lesson.firstPage});
        // Each line is a type 0 region from the left edge to the right edge. Its text is the
        // lesson's first page, its detail is the lesson's name, and it is filed under the contents
        // page's own name.
        page.regions.append({QRect(left, y, right - left, height), 0, QStringLiteral("目录"), -1,
                             lesson.firstPage, lesson.name});
        // Each line steps down by the taller of its title and its number, plus 24 pixels.
        y += height + 24;
    }
    return page;
}
