#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <functional>

class QPagedPaintDevice;

// What a PDF file says about itself, and the page it starts with.
struct PdfDocument {
    QString title;
    QString creator;
    QPageLayout page;
};

// Draws pages with `paint` (which returns how many it drew) onto a PDF in memory; returns its
// bytes, empty when no page was drawn.
QByteArray DrawPdf(const PdfDocument &document,
                   const std::function<int(QPagedPaintDevice &)> &paint, int *pages = nullptr);
// Draws pages with `paint` into a PDF file. The file is made in
// memory and written whole through the atomic writer, so that a failed write leaves the old file
// (or none) rather than half a PDF, and is reported like every failed save. Returns the number
// of pages; 0 when nothing was drawn or the file could not be written (the reason in `error`).
int WritePdfFile(const QString &path, const PdfDocument &document,
                 const std::function<int(QPagedPaintDevice &)> &paint, QString *error = nullptr);
