/*
 * Paints pages into a PDF held in memory, then for a file hands the finished bytes to the atomic
 * writer, so a page count reaches the caller only when pages were drawn and, for a file, saved.
 */
#include "printing/PdfFile.h"

#include "content/AtomicFile.h"

#include <QBuffer>
#include <QPdfWriter>

QByteArray DrawPdf(const PdfDocument &document,
                   const std::function<int(QPagedPaintDevice &)> &paint, int *pages) {
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    // Whatever `paint` returns is taken as the page count; a negative count is reported as 0.
    int drawn = 0;
    {
        // The writer finishes the file when it goes away.
        QPdfWriter pdf(&bytes);
        pdf.setTitle(document.title);
        pdf.setCreator(document.creator);
        pdf.setPageLayout(document.page);
        drawn = paint(pdf);
    }
    if (pages)
        *pages = std::max(0, drawn);
    // The buffer is read only after the writer's block has closed; no page drawn (0 or less) gives
    // empty bytes.
    return drawn > 0 ? bytes.data() : QByteArray();
}

int WritePdfFile(const QString &path, const PdfDocument &document,
                 const std::function<int(QPagedPaintDevice &)> &paint, QString *error) {
    int pages = 0;
    const QByteArray bytes = DrawPdf(document, paint, &pages);
    // Empty bytes mean nothing was drawn, so no file is written at all.
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("cannot draw the pages of %1").arg(path);
        return 0;
    }
    return WriteFileAtomically(path, bytes, error) ? pages : 0;
}
