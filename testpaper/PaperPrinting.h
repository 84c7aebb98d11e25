#pragma once

#include "printing/PrintPagination.h"

#include <QList>
#include <QPageLayout>
#include <QString>

// The page and menu rules of a printed paper, kept apart from the widgets that draw it.

// One item of the print menu `popprint`: its objectName, caption and the font size its hint holds.
struct PrintSizeItem {
    QString objectName;
    QString caption;
    int size = 0;
    bool separatorBefore = false;
};
// The five sizes in menu order.
QList<PrintSizeItem> PrintSizeItems();
// The size of the nth menu item (1 to 5), or 0 outside the menu.
int PrintSizeOfChoice(int choice);

// A4 landscape with 12.7 mm margins on every side.
QPageLayout PaperPrintPage();
QString PrintReportTitle(); // "试卷打印系统"
// The title a paper shows and prints with, as the test-paper menu gives it: the volume's name
// before the paper name ("七年级上册" + name for "book13"), or the paper name alone in
// single-volume mode or for a folder that names no volume.
QString PaperTitle(const QString &bookFolder, const QString &paperName, bool singleVolume);
QString PrintPreviewCaption(); // "试卷打印预览"

// The width of the print copy, which every page is scaled to.
constexpr int PrintSheetWidth = 704;
// Between the columns of a compact copy.
constexpr int PrintColumnGap = 24;
// The size of the compact copy, two columns a page: the next size down from the default, which
// with the room of the short lines taken up gives about half the pages.
constexpr int CompactPrintSize = 11;
// Where the first item of the print copy begins, below the title.
constexpr int PrintFirstItemTop = 46;
