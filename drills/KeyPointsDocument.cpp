/*
 * Fills a read-only QTextDocument with a unit's key points, from RTF runs with their formatting or
 * from plain text, cut at a character limit, and shows a bold red note when the text was cut or
 * the file was too large. RTF runs are offered one by one to a TableCollector, which holds table
 * cells until a run outside the table arrives and then inserts the whole table ahead of that run.
 * Page breaks become a full-width rule followed by a block that starts a new page. Zoom rescales
 * only fragments whose format carries its own point size, keeping the size as read in a user
 * property so each zoom scales from that size. NextZoom steps through a fixed ascending list of
 * percentages.
 */
#include "drills/KeyPointsDocument.h"

#include "content/RtfText.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <iterator>

namespace KeyPointsDocument {

namespace {

// Sets only the attributes the RTF format turns on. halfPoints counts half points, so 24 gives 12
// pt; zero or less leaves the size unset, so the view's font applies and Zoom later passes such
// text by.
QTextCharFormat CharFormat(const RtfFormat &format) {
    QTextCharFormat shown;
    if (format.bold)
        shown.setFontWeight(QFont::Bold);
    if (format.italic)
        shown.setFontItalic(true);
    if (format.underline)
        shown.setFontUnderline(true);
    if (format.halfPoints > 0)
        shown.setFontPointSize(format.halfPoints / 2.0);
    if (format.hasColour)
        shown.setForeground(QColor(format.red, format.green, format.blue));
    return shown;
}

// Collects the cells of a table as the runs come, and puts the table into the document once a
// text outside it (or the end) comes.
class TableCollector {
public:
    // Returns true when the run joins the pending table; text outside a table and page breaks
    // return false, and the caller must flush and insert them itself. CellEnd stores the cell even
    // when it is empty, so an empty cell keeps its column; RowEnd stores only a non-empty trailing
    // cell, so a row closed just after its last CellEnd gains no extra column, and an empty row is
    // dropped.
    bool add(const RtfRun &run) {
        switch (run.piece) {
        case RtfPiece::CellEnd:
            m_row.append(m_cell);
            m_cell.clear();
            return true;
        case RtfPiece::RowEnd:
            if (!m_cell.isEmpty())
                m_row.append(m_cell);
            m_cell.clear();
            if (!m_row.isEmpty())
                m_rows.append(m_row);
            m_row.clear();
            return true;
        case RtfPiece::Text:
            if (!run.inTable)
                return false;
            m_cell.append(run);
            return true;
        case RtfPiece::PageBreak:
            return false;
        }
        return false;
    }

    void putInto(QTextCursor &cursor) {
        // A row still open when a text outside the table or the end of the runs arrives is closed
        // by feeding a RowEnd with no text.
        if (!m_cell.isEmpty() || !m_row.isEmpty())
            add(RtfRun{QString(), RtfFormat{}, true, RtfPiece::RowEnd});
        if (m_rows.isEmpty())
            return;
        // The table is as wide as its widest row, and shorter rows leave their last cells empty:
        // rows of 2, 3 and 1 cells give three columns.
        qsizetype columns = 1;
        for (const auto &row : std::as_const(m_rows))
            columns = qMax(columns, row.size());
        QTextTableFormat format;
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellPadding(4);
        format.setCellSpacing(0);
        QTextTable *table = cursor.insertTable(int(m_rows.size()), int(columns), format);
        for (qsizetype r = 0; r < m_rows.size(); ++r) {
            for (qsizetype c = 0; c < m_rows[r].size(); ++c) {
                QTextCursor cell = table->cellAt(int(r), int(c)).firstCursorPosition();
                QList<RtfRun> &runs = m_rows[r][c];
                // The break that ends a cell's last paragraph is the cell's edge.
                while (!runs.isEmpty() && runs.last().text.endsWith(u'\n')) {
                    // For "a\n\n" both breaks go, leaving "a"; a run reduced to nothing is removed
                    // and the loop goes on with the run before it.
                    runs.last().text.chop(1);
                    if (runs.last().text.isEmpty())
                        runs.removeLast();
                }
                for (const RtfRun &run : std::as_const(runs))
                    cell.insertText(run.text, CharFormat(run.format));
            }
        }
        // The collector can then gather the next table; the cell and row were emptied by the
        // RowEnd handling.
        m_rows.clear();
        // insertTable leaves the cursor inside the table, so later runs would land in a cell
        // without this move; Fill builds the document from empty, front to back, so the end is the
        // insertion point.
        cursor.movePosition(QTextCursor::End);
    }

private:
    using Cell = QList<RtfRun>;
    Cell m_cell;
    QList<Cell> m_row;
    QList<QList<Cell>> m_rows;
};

// A page of the author's document ends: a rule on screen, a new page on paper.
void PageBreak(QTextCursor &cursor) {
    // The first block shows a full-width rule at its foot on screen; the second asks for a new
    // page before it when the document is paginated.
    QTextBlockFormat rule;
    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                     QTextLength(QTextLength::PercentageLength, 100));
    cursor.insertBlock(rule);
    QTextBlockFormat next;
    next.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(next);
}

// Each refused run first flushes any pending table, so a table keeps its place between the texts
// around it; the last flush puts a table that ends the runs.
void InsertRtf(QTextCursor &cursor, const RtfText &rtf) {
    TableCollector table;
    for (const RtfRun &run : rtf.runs) {
        if (table.add(run))
            continue;
        table.putInto(cursor);
        if (run.piece == RtfPiece::PageBreak)
            PageBreak(cursor);
        else
            cursor.insertText(run.text, CharFormat(run.format));
    }
    table.putInto(cursor);
}

} // namespace

QString CutNote() {
    return QStringLiteral("（要点内容太长，这里只显示了前面的一部分，其余部分已略去。）");
}

// The size is given in MB with one decimal: 15 728 640 bytes gives 15.0.
QString TooLargeNote(qint64 fileBytes) {
    return QStringLiteral(
               "（这一册的课文要点文件有 %1 MB，太大了，没有打开。请与教材内容的提供者联系。）")
        .arg(double(fileBytes) / (1024 * 1024), 0, 'f', 1);
}

namespace {

QTextCharFormat NoteFormat() {
    QTextCharFormat note;
    note.setForeground(QColor(180, 40, 30));
    note.setFontWeight(QFont::Bold);
    return note;
}

} // namespace

void ShowNote(QTextDocument &document, const QString &note) {
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    cursor.insertText(note, NoteFormat());
}

// Undo is off and the document cleared before the cursor is made, so it starts at position 0 of an
// empty document.
bool Fill(QTextDocument &document, const QString &text, qsizetype maxCharacters) {
    // The view is read-only: an undo history would only double the memory of a long text.
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool cut = false;
    // For RTF the limit is applied by ReadRtf, which reports whether it cut; plain text is cut
    // here, so 300 000 characters with the default limit keep the first 250 000.
    if (IsRtf(text)) {
        const RtfText rtf = ReadRtf(text, maxCharacters);
        InsertRtf(cursor, rtf);
        cut = rtf.truncated;
    } else {
        cut = text.size() > maxCharacters;
        cursor.insertText(cut ? text.left(maxCharacters) : text);
    }
    if (cut) {
        // The note goes in its own paragraph after the last text or table.
        cursor.insertBlock();
        cursor.insertText(CutNote(), NoteFormat());
    }
    cursor.endEditBlock();
    return cut;
}

namespace {

// The steps must stay ascending, as NextZoom's search relies on it. ReadSizeProperty is the format
// property holding the point size as read.
constexpr int ZoomSteps[] = {50, 67, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
constexpr int ReadSizeProperty = QTextFormat::UserProperty + 1;

} // namespace

// Finds the first step not below percent (or the last step), then moves steps along, clamped to
// the ends. At 100 with +1 this gives 110; at 95, which is no step, it starts at 100, so +1 gives
// 110 and -1 gives 90; at 400 with +1 it stays at 300.
int NextZoom(int percent, int steps) {
    const int count = int(std::size(ZoomSteps));
    int at = 0;
    while (at + 1 < count && ZoomSteps[at] < percent)
        ++at;
    return ZoomSteps[std::clamp(at + steps, 0, count - 1)];
}

void Zoom(QTextDocument &document, int percent) {
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (!piece.isValid())
                continue;
            QTextCharFormat format = piece.charFormat();
            // An absent property reads as 0, so zero or less means this fragment has not been
            // zoomed yet.
            double read = format.doubleProperty(ReadSizeProperty);
            if (read <= 0) {
                if (!format.hasProperty(QTextFormat::FontPointSize))
                    continue; // in the view's font
                read = format.fontPointSize();
                format.setProperty(ReadSizeProperty, read);
            }
            // A 12 pt fragment at 150 gives 18 pt, and back at 100 exactly 12 again, because the
            // kept size, not the current one, is scaled.
            format.setFontPointSize(read * percent / 100.0);
            // The cursor selects exactly this fragment, so its format replaces only that span.
            cursor.setPosition(piece.position());
            cursor.setPosition(piece.position() + piece.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    cursor.endEditBlock();
}

} // namespace KeyPointsDocument
