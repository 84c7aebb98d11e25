/*
 * Lays out one volume's mistakes book as a single tall print sheet: a centred title, then each
 * paper as a bold heading followed by its items, each item with the learner's last answer and the
 * key indented beneath it. A running y is passed through every addTextBlock call, and each call
 * returns the bottom of the block it placed, so the blocks stack in order. addItemTop marks where
 * each printed unit begins so the sheet can keep that unit together. The final y becomes the
 * sheet's height.
 */
#include "testpaper/MistakesPrinting.h"

#include "printing/PrintFont.h"
#include "testpaper/PaperPrinting.h"

namespace {

constexpr int ItemGap = 10;   // between printed items
constexpr int RightEdge = 10; // kept free at the sheet's right
constexpr int Indent = 24;    // the answer and key lines under an item

} // namespace

QString MistakesPrintTitle() {
    return QStringLiteral("错题本");
}

PrintSheet MistakesSheet(const QString &volumeTitle, const QList<MistakePaper> &papers,
                         int printSize) {
    PrintSheet sheet(PrintSheetWidth);
    const QFont titleFont = PrintFont(printSize + 2);
    QFont paperFont = PrintFont(printSize + 1);
    paperFont.setBold(true);
    const QFont font = PrintFont(printSize);
    const int width = PrintSheetWidth - RightEdge;
    int y = sheet.addTextBlock(volumeTitle + QStringLiteral("　错题本"), QRect(0, 4, width, 0),
                               titleFont, {}, Qt::AlignHCenter);
    // The first item never starts above PrintFirstItemTop, even when the title block is short.
    y = std::max(PrintFirstItemTop, y + ItemGap);
    // With no papers the sheet still carries a title and one line saying the volume has no
    // mistakes.
    if (papers.isEmpty()) {
        sheet.addItemTop(y);
        y = sheet.addTextBlock(QStringLiteral("这一册没有错题。"), QRect(0, y, width, 0), font);
    }
    for (const MistakePaper &paper : papers) {
        sheet.addItemTop(y);
        // Half a gap separates a paper's heading from its first item, while a whole gap follows
        // each item's key line.
        y = sheet.addTextBlock(paper.paper, QRect(0, y, width, 0), paperFont) + ItemGap / 2;
        for (const MistakeItem &item : paper.items) {
            // An item and its two lines stay on one page when they fit.
            sheet.addItemTop(y);
            // An empty item text is replaced by one space, so the item's first block is laid out
            // with a non-empty string.
            y = sheet.addTextBlock(item.text.isEmpty() ? QStringLiteral(" ") : item.text,
                                   QRect(0, y, width, 0), font);
            y = sheet.addTextBlock(QStringLiteral("你的答案：") + item.lastAnswer,
                                   QRect(Indent, y, width - Indent, 0), font);
            y = sheet.addTextBlock(QStringLiteral("正确答案：") + item.key,
                                   QRect(Indent, y, width - Indent, 0), font) +
                ItemGap;
        }
    }
    sheet.setHeight(y);
    return sheet;
}
