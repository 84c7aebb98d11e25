#pragma once

#include <QStringList>
#include <functional>

class QPageLayout;
class QPagedPaintDevice;
class QWidget;

// The print preview lives in a module of its own (veltaro-print-preview) that the program loads
// on the first print: Qt's printing support is a sizeable library that every start would
// otherwise load and link before the first frame, and many learners never print.

// Shows a print preview with the window caption `caption`, from which the learner can print;
// the pages start with `page` and are drawn by `paint`, again for every preview and print.
using PrintPreviewFunction = void (*)(QWidget *parent, const QString &caption,
                                      const QString &documentName, const QPageLayout &page,
                                      const std::function<void(QPagedPaintDevice &)> &paint);

// Where the module is looked for: beside the program (a build tree or a portable copy), then in
// the program's library folder of an installed program; first of all in $VELTARO_MODULE_DIR
// when it is set (the tests, which run from folders of their own, point it at the build).
QStringList PrintPreviewFolders();

// The module's preview from the first of `folders` that holds it, loaded once; nullptr when none
// does or it cannot be loaded (`error` then says why).
PrintPreviewFunction LoadPrintPreview(const QStringList &folders, QString *error = nullptr);
