/*
 * Lays out a paper's items as print elements on one PrintSheet, whose drawing the preview, printer
 * and PDF share. build places the title and then hands each item to buildItem, which picks a
 * builder by type; every builder takes the top y and returns the bottom it reached, and returns y
 * unchanged when it builds nothing. Builders with a picture go through placeBlock, which places
 * the picture and gives a content callback the text block left over. The sheet gathers elements,
 * item tops and line breaks as it goes, and m_afterHeading carries from one item to the next.
 * AnswerKeySheet builds a separate one-column sheet.
 */
#include "testpaper/PaperPrintCopy.h"

#include "common/Dialogs.h"
#include "content/ContentLayout.h"
#include "testpaper/PaperControls.h"
#include "testpaper/PaperGeometry.h"
#include "testpaper/PaperPrinting.h"

#include <QFontMetrics>
#include <algorithm>

using namespace PaperGeometry;

namespace {

constexpr int ItemGap = 10;      // between printed items
constexpr int TitleGap = 6;      // between a title and its content
constexpr int RightEdge = 10;    // kept free at the sheet's right
constexpr int HeadingMargin = 4; // inside the frame of a section heading
constexpr int MinimumTextBesidePicture = 200;

} // namespace

// Zero or negative column counts give one full-width column; for 2 the width is (PrintSheetWidth -
// PrintColumnGap) / 2, and integer division drops any odd pixel.
int PrintColumnWidth(int columns) {
    columns = std::max(1, columns);
    return (PrintSheetWidth - (columns - 1) * PrintColumnGap) / columns;
}

// m_sheet is built from m_columns, which works because m_columns is declared, and so initialised,
// before m_sheet.
PaperPrintCopy::PaperPrintCopy(int printSize, Dialogs &dialogs, Media media, int columns)
    : m_size(printSize)
    , m_dialogs(dialogs)
    , m_media(std::move(media))
    , m_font(PrintFont(printSize))
    , m_columns(std::max(1, columns))
    , m_sheet(PrintColumnWidth(m_columns)) {
}

// With a 16 px print font the indent is 32 px.
int PaperPrintCopy::indent() const {
    return 2 * m_font.pixelSize();
}

void PaperPrintCopy::build(const QString &title, const QList<PaperItem> &items) {
    // The title is set two sizes larger than the items and centred across the column from y 4.
    const QFont titleFont = PrintFont(m_size + 2);
    const int titleBottom =
        addTextBlock(title, QRect(0, 4, m_sheet.width(), 0), {}, &titleFont, Qt::AlignHCenter);
    // Items start at PrintFirstItemTop, or ItemGap below a title tall enough to reach past it.
    int y = std::max(PrintFirstItemTop, titleBottom + ItemGap);
    for (const PaperItem &item : items)
        y = buildItem(item, y);
    // The height includes the ItemGap after the last item.
    m_sheet.setHeight(y);
}

int PaperPrintCopy::buildItem(const PaperItem &item, int y) {
    using namespace PaperType;
    int bottom = y;
    switch (item.type) {
    case BracketBlanks:
    case UnderlineBlanks:
    case OpenBracketBlanks:
    case OpenUnderlineBlanks:
        bottom = buildBlanks(item, y);
        break;
    case SingleChoice:
        bottom = buildSingleChoice(item, y);
        break;
    case ChoiceList:
    case ChoiceRow:
        bottom = buildTicks(item, y);
        break;
    case Matching:
        bottom = buildMatching(item, y);
        break;
    case WordStriking:
        bottom = buildWordStriking(item, y);
        break;
    case TrueFalse:
        bottom = buildTrueFalse(item, y);
        break;
    case WrittenAnswer:
        bottom = buildWrittenAnswer(item, y);
        break;
    case ReadingPassage:
        bottom = buildPassage(item, y);
        break;
    case SectionHeading:
        bottom = buildHeading(item, y);
        break;
    case UnderlinedPassage:
    case FilledPassage:
        bottom = buildPassage(item, y);
        break;
    default:
        // This return also leaves m_afterHeading untouched.
        return y; // an unknown type is skipped
    }
    // A builder that built nothing adds no item top and keeps m_afterHeading, so a heading still
    // holds on to the next item that does print.
    if (bottom <= y)
        return y; // nothing was built
    // A page may end before an item, but not between a heading and the item under it.
    if (!m_afterHeading)
        m_sheet.addItemTop(y);
    m_afterHeading = item.type == SectionHeading;
    return bottom + ItemGap;
}

int PaperPrintCopy::addTextBlock(const QString &text, const QRect &place,
                                 const QList<QTextLayout::FormatRange> &formats, const QFont *font,
                                 Qt::Alignment alignment) {
    // A null font means the copy's print font.
    return m_sheet.addTextBlock(text, place, font ? *font : m_font, formats, alignment);
}

QRect PaperPrintCopy::addLine(const QString &text, QPoint at, const QFont &font) {
    return m_sheet.addLine(text, at, font);
}

void PaperPrintCopy::addMark(bool square, const QRect &rect) {
    PrintElement mark;
    mark.kind = square ? PrintElement::Kind::TickMark : PrintElement::Kind::RadioMark;
    mark.rect = rect;
    m_sheet.append(mark);
}

// Returns the index of the new picture element, whose rectangle sits at the origin for the caller
// to move.
int PaperPrintCopy::addPicture(const QString &fileName, int widest) {
    // Without a layout no path is made and nothing is loaded.
    const QString path = m_media.layout
                             ? PaperPicturePath(*m_media.layout, m_media.bookFolder, fileName)
                             : QString();
    PrintElement element;
    element.kind = PrintElement::Kind::Picture;
    if (!path.isEmpty())
        element.picture.load(path); // a missing picture stays empty
    QSize size = element.picture.size();
    // Nothing may run past the sheet, which is the page's width; the picture keeps its own
    // pixels and is drawn smaller.
    widest = std::max(1, widest);
    // An 800 x 600 picture with widest 400 becomes 400 x 300; the height is kept at least 1 px for
    // very flat pictures.
    if (size.width() > widest)
        size = QSize(widest, std::max(1, size.height() * widest / size.width()));
    element.rect = QRect(QPoint(0, 0), size);
    return m_sheet.append(element);
}

// An item without a title leaves y as it is; otherwise its content starts TitleGap below the
// title.
int PaperPrintCopy::addTitle(const PaperItem &item, int y) {
    const QString title = item.title();
    if (title.isEmpty())
        return y;
    const bool centred = TitleRuleFor(item.type, m_sheet.width()).centred;
    const int bottom = addTextBlock(title, QRect(0, y, m_sheet.width(), 0), {}, nullptr,
                                    centred ? Qt::AlignHCenter : Qt::AlignLeft);
    return bottom + TitleGap;
}

// The text block starts at the indent and runs to RightEdge from the sheet's right; only an item
// with a picture changes it.
int PaperPrintCopy::placeBlock(const PaperItem &item, int top,
                               const std::function<int(const QRect &)> &addContent) {
    const int x = indent();
    QRect text(x, top, m_sheet.width() - x - RightEdge, 0);
    int picture = -1;
    PicturePlacement placement;
    if (item.hasPicture()) {
        // The picture may be no wider than the text block, with item12 as its file name and item11
        // as the placement asked for.
        picture = addPicture(item.value("item12"), m_sheet.width() - x - RightEdge);
        const QSize size = m_sheet.elements().at(picture).rect.size();
        placement = PlacePicture(item.type, item.value("item11"), size, top, m_sheet.width(), x);
        // Beside a picture the text needs room for a few words (a compact copy's column has
        // little); where it has not, the picture goes above it.
        const bool beside = placement.placement == u"left" || placement.placement == u"right";
        // For example, on a 704 px sheet with a 32 px indent, a 450 px picture leaves 704 - 450 -
        // 32 - 30 = 192 px, under 200, so the picture goes on top instead.
        if (beside && m_sheet.width() - size.width() - x - 30 < MinimumTextBesidePicture)
            placement =
                PlacePicture(item.type, QStringLiteral("top"), size, top, m_sheet.width(), x);
        m_sheet.elements()[picture].rect.moveTopLeft(placement.picture.topLeft());
        text.moveTopLeft(placement.text.topLeft());
        int room = m_sheet.width() - text.x() - RightEdge;
        // A picture on the right caps the text 10 px short of the picture's x.
        if (placement.placement == u"right") // the text stops at the picture
            room = std::min(room, m_sheet.elements().at(picture).rect.x() - text.x() - 10);
        // A negative text width from the placement means no limit beyond the room on the sheet.
        text.setWidth(placement.text.width() >= 0 ? std::min(placement.text.width(), room) : room);
    }
    int bottom = addContent(text);
    if (picture >= 0) {
        QRect &rect = m_sheet.elements()[picture].rect;
        const int textBottom = bottom;
        // A picture below the text can only be placed now that the callback has returned where the
        // text ends.
        if (placement.placement == u"bottom")
            rect.moveTopLeft(QPoint(placement.picture.x(), bottom + placement.gapBelowText));
        // The block's bottom is whichever is lower, the content or the picture.
        bottom = std::max(bottom, rect.y() + rect.height());
        // A page never ends across the picture, nor between the text and a picture under it.
        if (placement.placement == u"bottom")
            m_sheet.removeLineBreaks(textBottom, rect.y() + rect.height());
        else
            m_sheet.removeLineBreaks(rect.y() + 1, rect.y() + rect.height());
        m_sheet.addLineBreak(rect.y() + rect.height());
    }
    return bottom;
}

int PaperPrintCopy::buildBlanks(const PaperItem &item, int y) {
    // A mismatched item returns y, so buildItem counts it as nothing built.
    if (!item.blanksMatchAnswers())
        return y; // the screen copy has told the learner already
    const int top = addTitle(item, y);
    QString text = OneCharacterBreaks(item.value("item1"));
    // The pair "﹏_" prints as three underscores.
    text.replace(QStringLiteral("﹏_"), QStringLiteral("___"));
    return placeBlock(item, top, [&](const QRect &place) { return addTextBlock(text, place); });
}

// A true or false item goes straight onto the sheet from x 0, with no indent and no picture.
int PaperPrintCopy::buildTrueFalse(const PaperItem &item, int y) {
    if (!item.blanksMatchAnswers())
        return y;
    // One box: the title, a line break and the text with its markers.
    QString text = item.title();
    if (!text.isEmpty())
        text += u'\n';
    text += OneCharacterBreaks(item.value("item1"));
    return addTextBlock(text, QRect(0, y, m_sheet.width() - RightEdge, 0));
}

// The mark is one square of pixel size + 2 set 3 px below the top, and the caption starts 4 px
// right of it; with a 16 px font the mark is 18 px and the caption begins 22 px in.
int PaperPrintCopy::addOption(bool square, const QString &caption, QPoint at, int width) {
    const int markSize = m_font.pixelSize() + 2;
    addMark(square, QRect(at + QPoint(0, 3), QSize(markSize, markSize)));
    const int textBottom =
        addTextBlock(caption, QRect(at.x() + markSize + 4, at.y(), width - markSize - 4, 0));
    return std::max(at.y() + 3 + markSize, textBottom);
}

int PaperPrintCopy::buildSingleChoice(const PaperItem &item, int y) {
    const int top = addTitle(item, y);
    const QStringList options = ChoiceOptions(item);
    const int columns = ChoiceColumns(item.value("item7"));
    return placeBlock(item, top, [&](const QRect &place) {
        int optionsTop = addTextBlock(item.value("item1"), place);
        if (optionsTop > place.y())
            optionsTop += 6;
        // The columns share the text block's width; three and more put every option in one row.
        // A text option keeps its caption on one line where the row has room for it: the cells
        // take their captions' widths and share out what is left, and a row whose captions do
        // not fit side by side takes fewer columns. A row is as tall as its tallest cell.
        const QFontMetrics metrics(m_font);
        const int markSize = m_font.pixelSize() + 2;
        QList<int> natural;
        for (int i = 0; i < options.size(); ++i) {
            const bool text = ChoiceOptionKind(options.at(i)) == OptionKind::Text;
            const QString caption =
                QStringLiteral("(") + QChar(u'A' + i) + QStringLiteral("):") + options.at(i);
            // A text option's natural width is mark, gap, caption and 12 px of slack; picture
            // options get 0 here and their share just below.
            natural.append(text ? markSize + 4 + metrics.horizontalAdvance(caption) + 12 : 0);
        }
        // Columns of 3 or more ask for every option in one row, so 4 options with columns 3 ask
        // for 4 per row.
        const int asked = columns >= 3 ? std::max<int>(1, int(options.size())) : columns;
        // A picture option asks for its share of the row.
        for (int &width : natural)
            if (width == 0)
                width = std::max(60, place.width() / asked);
        auto rowsFit = [&](int perRow) {
            for (int first = 0; first < options.size(); first += perRow) {
                int sum = 0;
                for (int i = first; i < std::min<int>(first + perRow, int(options.size())); ++i)
                    sum += natural.at(i);
                if (sum > place.width())
                    return false;
            }
            return true;
        };
        int perRow = asked;
        while (perRow > 1 && !rowsFit(perRow))
            perRow = perRow > 2 ? 2 : 1;
        // The x of each cell in its row.
        QList<int> cellX;
        QList<int> cellWidths;
        for (int first = 0; first < options.size(); first += perRow) {
            const int count = std::min<int>(perRow, int(options.size()) - first);
            int used = 0;
            for (int i = first; i < first + count; ++i)
                used += natural.at(i);
            // Cells follow their captions only when a row holds more than one, the row fits and
            // some caption is wider than an equal share; otherwise each cell takes an equal share
            // of at least 60 px.
            const bool byCaption =
                perRow > 1 && used <= place.width() &&
                std::any_of(natural.begin() + first, natural.begin() + first + count,
                            [&](int width) { return width > place.width() / perRow; });
            int x = place.x();
            for (int i = first; i < first + count; ++i) {
                // For a 600 px row with naturals 400 and 100, 400 is over the 300 px share, so the
                // 100 px left over is split: cells of 450 and 150 px.
                const int width = byCaption ? natural.at(i) + (place.width() - used) / count
                                            : std::max(60, place.width() / perRow);
                cellX.append(x);
                cellWidths.append(width);
                x += width;
            }
        }
        int rowTop = optionsTop;
        int bottom = optionsTop;
        for (int i = 0; i < options.size(); ++i) {
            const int column = i % perRow;
            // Each new row starts 6 px below the tallest cell of the row before, and that bottom
            // becomes a place a page may end.
            if (column == 0 && i > 0) {
                rowTop = bottom + 6;
                m_sheet.addLineBreak(bottom);
            }
            const int cellWidth = cellWidths.at(i);
            const QPoint at(cellX.at(i), rowTop);
            const QString letter = QStringLiteral("(") + QChar(u'A' + i) + QStringLiteral("):");
            const QString option = options.at(i);
            int cellBottom = at.y();
            if (ChoiceOptionKind(option) == OptionKind::Picture) {
                // The letter stays beside the picture: a printed key names options by letter.
                addMark(false, QRect(at, QSize(20, 20)));
                const QRect letterRect = addLine(letter, at + QPoint(22, 0), m_font);
                const int picture =
                    addPicture(option, std::max(20, cellWidth - 22 - letterRect.width() - 16));
                QRect &pictureRect = m_sheet.elements()[picture].rect;
                pictureRect.moveTopLeft(QPoint(letterRect.right() + 7, at.y()));
                cellBottom = std::max(
                    {at.y() + 20, letterRect.bottom() + 1, pictureRect.y() + pictureRect.height()});
            } else {
                // Sound options print their file name as text.
                cellBottom = addOption(false, letter + option, at, cellWidth - 10);
            }
            bottom = std::max(bottom, cellBottom);
        }
        // The bottom of the last row is a page end too.
        m_sheet.addLineBreak(bottom);
        return bottom;
    });
}

int PaperPrintCopy::buildTicks(const PaperItem &item, int y) {
    const int top = addTitle(item, y);
    const QStringList options = ChoiceOptions(item);
    // ChoiceRow sets the options side by side, wrapping as rows fill; ChoiceList puts each option
    // on its own line.
    const bool oneRow = item.type == PaperType::ChoiceRow;
    return placeBlock(item, top, [&](const QRect &place) {
        int bottom = addTextBlock(item.value("item1"), place);
        if (bottom > place.y())
            bottom += 6;
        const QFontMetrics metrics(m_font);
        const int markSize = QFontInfo(m_font).pixelSize() + 2;
        QPoint at(place.x(), bottom);
        for (int i = 0; i < options.size(); ++i) {
            const QString caption =
                QStringLiteral("(") + QChar(u'A' + i) + QStringLiteral("):") + options.at(i);
            int width = place.width();
            if (oneRow) {
                // In one row, each as wide as its caption; a row that is full goes on below.
                width =
                    std::min(place.width(), markSize + 4 + metrics.horizontalAdvance(caption) + 24);
                // An option already at the row's left edge is never moved down, even when it fills
                // the whole row.
                if (at.x() > place.x() && at.x() + width > place.x() + place.width()) {
                    m_sheet.addLineBreak(bottom);
                    at = QPoint(place.x(), bottom + 4);
                }
            } else if (i > 0) {
                // List options each start 4 px below the one before.
                at = QPoint(place.x(), bottom + 4);
            }
            bottom = std::max(bottom, addOption(true, caption, at, width));
            // The next option in a row starts right after this one's width; a list resets x for
            // each option anyway.
            at.rx() += width;
        }
        m_sheet.addLineBreak(bottom);
        return bottom;
    });
}

int PaperPrintCopy::buildMatching(const PaperItem &item, int y) {
    const int top = addTitle(item, y);
    // The entries are item1 to item(2 × rows): with 3 rows, (1) and (2) share row 0, (3) and (4)
    // row 1, and so on.
    const int rows = MatchingRows(item.value("item9"));
    return placeBlock(item, top, [&](const QRect &place) {
        QStringList entries;
        QList<QSize> sizes;
        const QFontMetrics metrics(m_font);
        for (int number = 1; number <= rows * 2; ++number) {
            // Odd-numbered entries get a lead of two full-width spaces before their number.
            const QString prefix = number % 2 == 1 ? QStringLiteral("　　(%1) ").arg(number)
                                                   : QStringLiteral("(%1) ").arg(number);
            entries.append(prefix + item.value(QStringLiteral("item%1").arg(number)));
            sizes.append(QSize(metrics.horizontalAdvance(entries.last()), metrics.height()));
        }
        // The two columns as on screen, with the rows as far apart as the print font needs.
        const QList<QRect> rects = MatchingEntries(sizes);
        // Rows are at least 28 px apart, more when the font's height plus 6 needs it.
        const int rowHeight = std::max(28, metrics.height() + 6);
        int bottom = place.y();
        for (int i = 0; i < entries.size(); ++i) {
            const int row = i / 2;
            const QRect entry =
                addLine(entries.at(i),
                        QPoint(place.x() + rects.at(i).x(), place.y() + row * rowHeight), m_font);
            bottom = std::max(bottom, entry.bottom() + 1);
            // A page may end after each pair, never between the two entries of one row.
            if (i % 2 == 1)
                m_sheet.addLineBreak(bottom);
        }
        return bottom;
    });
}

int PaperPrintCopy::buildWordStriking(const PaperItem &item, int y) {
    const int top = addTitle(item, y);
    // The sentence as one row of words, the pair words unstruck.
    QStringList pieces{item.value("item1"), item.value("item2"), item.value("item3"),
                       item.value("item4")};
    if (ShowsSecondPair(item.value("item8")))
        pieces << item.value("item5") << item.value("item6") << item.value("item7");
    // Pieces that are empty or only spaces are dropped, so the join never puts two spaces
    // together.
    pieces.removeIf([](const QString &piece) { return piece.trimmed().isEmpty(); });
    const QString sentence = pieces.join(u' ');
    return placeBlock(item, top, [&](const QRect &place) { return addTextBlock(sentence, place); });
}

int PaperPrintCopy::buildWrittenAnswer(const PaperItem &item, int y) {
    const int top = addTitle(item, y);
    return placeBlock(item, top, [&](const QRect &place) {
        int bottom = addTextBlock(item.value("item1"), place);
        // The writing area prints as ruled lines one 18-point line apart.
        PrintElement area;
        area.kind = PrintElement::Kind::RuledLines;
        // The gap between ruled lines is the line spacing of an 18 px print font plus 8, never
        // under 8.
        area.spacing = std::max(8, QFontMetrics(PrintFont(18)).lineSpacing() + 8);
        area.rect = QRect(place.x(), bottom + 10, place.width(),
                          WrittenAnswerIsTall(item.value("item2")) ? 400 : 200);
        m_sheet.append(area);
        const int areaBottom = area.rect.y() + area.rect.height();
        // A 200 px area at y 300 gets breaks at 400 and 500, so a page may split it every 100 px.
        for (int line = area.rect.y() + 100; line < areaBottom; line += 100)
            m_sheet.addLineBreak(line);
        m_sheet.addLineBreak(areaBottom);
        return areaBottom;
    });
}

int PaperPrintCopy::buildHeading(const PaperItem &item, int y) {
    int bottom = y;
    const QString title = item.title();
    if (!title.isEmpty()) {
        QFont bold(m_font);
        bold.setBold(true);
        // The frame goes onto the sheet before the title, with an empty rectangle that is filled
        // in once the title's height is known.
        const int frameIndex = int(m_sheet.elements().size());
        PrintElement frame;
        frame.kind = PrintElement::Kind::Frame;
        m_sheet.append(frame);
        const int width = m_sheet.width() - RightEdge;
        const int textBottom = addTextBlock(
            title, QRect(HeadingMargin, y + HeadingMargin, width - 2 * HeadingMargin, 0), {},
            &bold);
        // The frame spans HeadingMargin above and below the bold title and stops RightEdge short
        // of the sheet's right.
        bottom = textBottom + HeadingMargin;
        m_sheet.elements()[frameIndex].rect = QRect(0, y, width, bottom - y);
        m_sheet.addLineBreak(bottom);
    }
    const QString below = item.value("item1");
    // Text below the heading is printed only when it has more than one character, indented and
    // TitleGap below.
    if (below.size() > 1)
        bottom = addTextBlock(
            OneCharacterBreaks(below),
            QRect(indent(), bottom + TitleGap, m_sheet.width() - indent() - RightEdge, 0));
    return bottom;
}

int PaperPrintCopy::buildPassage(const PaperItem &item, int y) {
    // A filled passage whose blanks do not match shows the mismatch notice and is left out of the
    // copy.
    if (item.type == PaperType::FilledPassage && !item.blanksMatchAnswers()) {
        // This notice is given again for every print copy.
        m_dialogs.information(nullptr, BlankMismatchTitle(), BlankMismatchText());
        return y;
    }
    const int top = addTitle(item, y);
    // Only a reading passage can have a picture; the underlined and filled passages print as
    // formatted text at the indent.
    if (item.type == PaperType::ReadingPassage) {
        return placeBlock(item, top, [&](const QRect &place) {
            return addTextBlock(OneCharacterBreaks(item.value("item1")), place);
        });
    }
    // The passage's formatting is made in black for the white sheet.
    const FormattedPassage passage = FormatPassage(item, Qt::black);
    return addTextBlock(passage.text,
                        QRect(indent(), top, m_sheet.width() - indent() - RightEdge, 0),
                        passage.formats);
}

void PaperPrintCopy::draw(QPainter &painter, int top, int bottom) const {
    m_sheet.draw(painter, top, bottom);
}

int PaperPrintCopy::print(QPagedPaintDevice &device) const {
    // The sheet is printed in m_columns columns PrintColumnGap apart, under the report title.
    return m_sheet.print(device, PrintReportTitle(), m_columns, PrintColumnGap);
}

// The key always uses the full sheet width in one column, whatever columns the paper copy has.
PrintSheet AnswerKeySheet(const QString &title, const QList<PaperItem> &items, int printSize) {
    PrintSheet sheet(PrintSheetWidth);
    const QFont titleFont = PrintFont(printSize + 2);
    const QFont font = PrintFont(printSize);
    // The title gets "（答案）" added and is centred two sizes larger, as in build.
    int y = sheet.addTextBlock(title + QStringLiteral("（答案）"), QRect(0, 4, PrintSheetWidth, 0),
                               titleFont, {}, Qt::AlignHCenter);
    y = std::max(PrintFirstItemTop, y + ItemGap);
    for (const QString &line : AnswerKeyLines(items)) {
        // A page may end between any two answers, and a long answer wraps.
        sheet.addItemTop(y);
        // An empty key line is printed as one space, since an empty text would take no height;
        // each line is followed by 4 px.
        y = sheet.addTextBlock(line.isEmpty() ? QStringLiteral(" ") : line,
                               QRect(0, y, PrintSheetWidth - RightEdge, 0), font) +
            4;
    }
    sheet.setHeight(y);
    return sheet;
}
