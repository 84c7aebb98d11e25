/*
 * Supplies the fixed print settings of a paper: the five font-size entries of the print menu in
 * menu order, the landscape A4 page with equal margins, the report and preview captions, and the
 * title that puts a volume's name before a paper's name.
 */
#include "testpaper/PaperPrinting.h"

#include "content/ContentLayout.h"

#include <QPageSize>
#include <algorithm>

QList<PrintSizeItem> PrintSizeItems() {
    return {
        {QStringLiteral("N8"), QStringLiteral("采用默认字号"), 13, false},
        {QStringLiteral("N26"), QStringLiteral("采用较小字号"), 11, true},
        {QStringLiteral("N1"), QStringLiteral("采用小字号"), 9, false},
        {QStringLiteral("N5"), QStringLiteral("采用稍大字号"), 15, true},
        {QStringLiteral("popshengci"), QStringLiteral("采用大字号"), 18, false},
    };
}

int PrintSizeOfChoice(int choice) {
    const QList<PrintSizeItem> items = PrintSizeItems();
    // The choice is counted from 1, so choice 2 gives the second entry's 11, while 0, 6 or a
    // negative choice gives 0; the list is built anew on each call.
    return choice >= 1 && choice <= items.size() ? items.at(choice - 1).size : 0;
}

QPageLayout PaperPrintPage() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                       QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
}

QString PrintReportTitle() {
    return QStringLiteral("试卷打印系统");
}

QString PaperTitle(const QString &bookFolder, const QString &paperName, bool singleVolume) {
    // Only a folder beginning with "book", in any case, gets a volume prefix. The number is read
    // from index 4 on, so "bookx" fails toInt and gives an empty prefix before the paper name.
    if (singleVolume || !bookFolder.startsWith(QLatin1String("book"), Qt::CaseInsensitive))
        return paperName;
    bool number = false;
    const int book = bookFolder.mid(4).toInt(&number);
    return (number ? VolumeName(VolumeOfBook(book)) : QString()) + paperName;
}

QString PrintPreviewCaption() {
    return QStringLiteral("试卷打印预览");
}
