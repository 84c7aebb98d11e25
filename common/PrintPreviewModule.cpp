// The print preview module, loaded by LoadPrintPreview on the first print (see PrintPreview.h).
#include "common/PrintPreview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

extern "C" Q_DECL_EXPORT void
veltaroPrintPreview(QWidget *parent, const QString &caption, const QString &documentName,
                    const QPageLayout &page,
                    const std::function<void(QPagedPaintDevice &)> &paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    printer.setPageLayout(page);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(caption);
    // Maximised, so a page can be read and the print button is in sight on a small screen.
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter *target) { paint(*target); });
    preview.exec();
}

// The entry keeps the type the loader expects.
[[maybe_unused]] static constexpr PrintPreviewFunction EntryType = &veltaroPrintPreview;
