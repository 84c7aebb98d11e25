#include "drills/KeyPointsDocument.h"

#include "content/RtfText.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace KeyPointsDocument {

namespace {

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

} // namespace

QString CutNote() {
    return QStringLiteral("（要点内容太长，这里只显示了前面的一部分，其余部分已略去。）");
}

bool Fill(QTextDocument &document, const QString &text, qsizetype maxCharacters) {
    // The view is read-only: an undo history would only double the memory of a long text.
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool cut = false;
    if (IsRtf(text)) {
        const RtfText rtf = ReadRtf(text, maxCharacters);
        for (const RtfRun &run : rtf.runs)
            cursor.insertText(run.text, CharFormat(run.format));
        cut = rtf.truncated;
    } else {
        cut = text.size() > maxCharacters;
        cursor.insertText(cut ? text.left(maxCharacters) : text);
    }
    if (cut) {
        QTextCharFormat note;
        note.setForeground(QColor(180, 40, 30));
        note.setFontWeight(QFont::Bold);
        cursor.insertBlock();
        cursor.insertText(CutNote(), note);
    }
    cursor.endEditBlock();
    return cut;
}

} // namespace KeyPointsDocument
