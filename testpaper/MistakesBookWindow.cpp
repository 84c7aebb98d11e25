/*
 * Shows the mistakes book as a three-level tree: volume rows, paper rows under them, and one row
 * per wrong item with the last answer, the key and when it was last wrong. Rows hold indexes into
 * m_book in their item data, so reload() rebuilds m_book and the tree together, and currentPaper()
 * maps the current row back. The records are reread each time the window is shown. The buttons act
 * on the current row: redo emits redoRequested, remove records a PaperRemoval through the store
 * and reloads, and print previews the selected volume's mistakes.
 */
#include "testpaper/MistakesBookWindow.h"

#include "common/Dialogs.h"
#include "content/ContentLayout.h"
#include "context/PaperRecordsStore.h"
#include "context/ProgramContext.h"
#include "testpaper/MistakesPrinting.h"
#include "testpaper/PaperPrinting.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// What a row of the tree stands for.
constexpr int PaperRole = Qt::UserRole;    // index into the book
// Volume rows get PaperRole -1, so currentPaper() rejects them. Paper rows get ItemRole -1, so
// they name a paper but no item.
constexpr int ItemRole = Qt::UserRole + 1; // index into the paper's items, -1 for the paper
constexpr int BookRole = Qt::UserRole + 2; // the book folder of a volume row

enum Column { TextColumn, AnswerColumn, KeyColumn, WhenColumn };

// The shortcut belongs to the window and clicks only an enabled button, so Delete with no item
// selected does nothing. The tooltip ends with the key in its native form.
QPushButton *AddButton(QWidget *parent, QHBoxLayout *row, const QString &caption, const char *name,
                       const QKeySequence &key, const QString &tip) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip + QStringLiteral("（") + key.toString(QKeySequence::NativeText) +
                       QStringLiteral("）"));
    button->setAccessibleName(caption);
    auto *shortcut = new QShortcut(key, parent);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isEnabled())
            button->click();
    });
    row->addWidget(button);
    return button;
}

} // namespace

// "book12" becomes VolumeName(VolumeOfBook(12)). A folder without the "book" prefix or a number
// after it, or one whose volume name is empty, is shown as the folder itself.
QString BookCaption(const QString &bookFolder) {
    bool ok = false;
    const int book = bookFolder.mid(4).toInt(&ok);
    const QString name = ok && bookFolder.startsWith(QStringLiteral("book"))
                             ? VolumeName(VolumeOfBook(book))
                             : QString();
    return name.isEmpty() ? bookFolder : name;
}

MistakesBookWindow::MistakesBookWindow(ProgramContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_context(context) {
    setObjectName(QStringLiteral("frm_ctb"));
    setWindowTitle(QStringLiteral("错题本"));
    setAccessibleName(QStringLiteral("错题本"));
    auto *layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lbl_ctb_summary"));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tree_ctb"));
    m_tree->setAccessibleName(QStringLiteral("错题列表"));
    m_tree->setHeaderLabels({QStringLiteral("题目"), QStringLiteral("你的答案"),
                             QStringLiteral("正确答案"), QStringLiteral("最近做错")});
    // One line a row, the whole item in its tooltip: rows of one height lay out at once.
    m_tree->setUniformRowHeights(true);
    m_tree->setTextElideMode(Qt::ElideRight);
    // The question column takes the spare width, the answer and key columns start at 150 pixels
    // and can be resized, and the date column fits its contents.
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
    m_tree->header()->setSectionResizeMode(AnswerColumn, QHeaderView::Interactive);
    m_tree->header()->setSectionResizeMode(KeyColumn, QHeaderView::Interactive);
    m_tree->header()->setSectionResizeMode(WhenColumn, QHeaderView::ResizeToContents);
    m_tree->setColumnWidth(AnswerColumn, 150);
    m_tree->setColumnWidth(KeyColumn, 150);
    layout->addWidget(m_tree, 1);

    auto *buttons = new QHBoxLayout;
    m_redo =
        AddButton(this, buttons, QStringLiteral("重做错题"), "btn_redo",
                  QKeySequence(Qt::CTRL | Qt::Key_R), QStringLiteral("只做这份试卷还错着的题"));
    m_remove = AddButton(this, buttons, QStringLiteral("移出错题本"), "btn_remove",
                         QKeySequence(Qt::Key_Delete), QStringLiteral("把选中的题移出错题本"));
    m_print = AddButton(this, buttons, QStringLiteral("打印本册错题"), "btn_print",
                        QKeySequence(Qt::CTRL | Qt::Key_P),
                        QStringLiteral("打印选中那一册的错题、你的答案和正确答案"));
    buttons->addStretch();
    auto *close = AddButton(this, buttons, QStringLiteral("关闭"), "btn_close",
                            QKeySequence(Qt::Key_Escape), QStringLiteral("关闭错题本"));
    layout->addLayout(buttons);

    connect(m_redo, &QPushButton::clicked, this, &MistakesBookWindow::redoCurrent);
    connect(m_remove, &QPushButton::clicked, this, &MistakesBookWindow::removeCurrent);
    connect(m_print, &QPushButton::clicked, this, &MistakesBookWindow::printCurrentVolume);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &MistakesBookWindow::updateButtons);
    // Enter on a row does the paper's mistakes again.
    connect(m_tree, &QTreeWidget::itemActivated, this, [this] {
        if (currentPaper())
            redoCurrent();
    });
    resize(860, 520);
}

// Placement happens only on the first show. Reloading happens on every show, so removals and new
// attempts made elsewhere appear.
void MistakesBookWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!m_placed) {
        // Within the screen, whole, on a small screen too.
        m_placed = true;
        if (const QScreen *shown = screen()) {
            // The room is the screen's available area less 10 pixels on each side and 40 at the
            // bottom.
            const QRect room = shown->availableGeometry().adjusted(10, 10, -10, -40);
            resize(std::min(width(), room.width()), std::min(height(), room.height()));
            QRect frame(pos(), size());
            // std::max keeps the upper bound at or above the lower one when the window is wider
            // than the room, which std::clamp requires; such a window is pinned to the room's left
            // edge.
            frame.moveLeft(std::clamp(frame.left(), room.left(),
                                      std::max(room.left(), room.right() - frame.width())));
            frame.moveTop(std::clamp(frame.top(), room.top(),
                                     std::max(room.top(), room.bottom() - frame.height())));
            move(frame.topLeft());
        }
    }
    reload();
}

void MistakesBookWindow::reload() {
    const std::optional<PaperRecords> records =
        PaperRecordsStore(m_context, this).read(QStringLiteral("错题本现在不能显示。"));
    // When the records cannot be read, the book is empty and the store shows the message given
    // above.
    m_book = records ? MistakesBook(*records) : QList<MistakePaper>();
    m_tree->clear();
    int count = 0;
    QTreeWidgetItem *volume = nullptr;
    for (qsizetype p = 0; p < m_book.size(); ++p) {
        const MistakePaper &paper = m_book[p];
        // A new volume row starts whenever a paper's book folder differs from the one before it,
        // so papers group under one volume only when adjacent in m_book.
        if (!volume || volume->data(0, BookRole).toString() != paper.book) {
            volume = new QTreeWidgetItem(m_tree, {BookCaption(paper.book)});
            volume->setData(0, BookRole, paper.book);
            volume->setData(0, PaperRole, -1);
            QFont bold = volume->font(0);
            bold.setBold(true);
            volume->setFont(0, bold);
        }
        auto *paperRow = new QTreeWidgetItem(
            volume, {QStringLiteral("%1（%2道错题）").arg(paper.paper).arg(paper.items.size()),
                     {},
                     {},
                     paper.lastAttempt.toString(QStringLiteral("M月d日 HH:mm"))});
        // The index is stored as an int so that currentPaper() can compare it with the book's
        // size.
        paperRow->setData(0, PaperRole, int(p));
        paperRow->setData(0, ItemRole, -1);
        for (qsizetype i = 0; i < paper.items.size(); ++i) {
            const MistakeItem &item = paper.items[i];
            auto *row = new QTreeWidgetItem(
                paperRow,
                {item.text, item.lastAnswer, item.key,
                 item.lastWrong.toString(QStringLiteral("M月d日")) +
                     (item.rightRun > 0 ? QStringLiteral("（已做对%1次）").arg(item.rightRun)
                                        : QString())});
            row->setData(0, PaperRole, int(p));
            row->setData(0, ItemRole, int(i));
            // The whole text of a cell a narrow column cuts short.
            for (int column : {TextColumn, AnswerColumn, KeyColumn})
                row->setToolTip(column, row->text(column));
            row->setForeground(AnswerColumn, QColor(200, 30, 30));
            row->setForeground(KeyColumn, QColor(20, 120, 50));
            ++count;
        }
    }
    m_tree->expandAll();
    m_summary->setText(count == 0 ? QStringLiteral("错题本里没有错题。交卷后做错的题目会记在这里，"
                                                   "连续做对两次就会移出错题本。")
                                  : QStringLiteral("共%1道错题，在%2份试卷里。选中一份试卷按"
                                                   "“重做错题”，只做还错着的题；连续做对两次的"
                                                   "题会移出错题本。")
                                        .arg(count)
                                        .arg(m_book.size()));
    // Selecting the first volume's first paper makes Redo ready at once. With an empty book there
    // is no current row and every button is disabled.
    if (QTreeWidgetItem *first = m_tree->topLevelItem(0))
        m_tree->setCurrentItem(first->child(0) ? first->child(0) : first);
    updateButtons();
}

// A paper row returns the paper and sets *item to null; an item row sets it to that item. A volume
// row, or no row at all, returns null and leaves *item unwritten, so callers start it at null.
const MistakePaper *MistakesBookWindow::currentPaper(const MistakeItem **item) const {
    const QTreeWidgetItem *row = m_tree->currentItem();
    const int paper = row ? row->data(0, PaperRole).toInt() : -1;
    if (!row || paper < 0 || paper >= m_book.size())
        return nullptr;
    const int index = row->data(0, ItemRole).toInt();
    if (item)
        *item = index >= 0 ? &m_book[paper].items.at(index) : nullptr;
    return &m_book[paper];
}

// Paper and item rows give their paper's book, and volume rows give their BookRole, so printing
// works from any row.
QString MistakesBookWindow::currentBook() const {
    const QTreeWidgetItem *row = m_tree->currentItem();
    if (!row)
        return {};
    if (const MistakePaper *paper = currentPaper())
        return paper->book;
    return row->data(0, BookRole).toString();
}

// Redo needs a paper or item row, Remove only an item row, and Print any row.
void MistakesBookWindow::updateButtons() {
    const MistakeItem *item = nullptr;
    m_redo->setEnabled(currentPaper(&item) != nullptr);
    m_remove->setEnabled(item != nullptr);
    m_print->setEnabled(!currentBook().isEmpty());
}

void MistakesBookWindow::redoCurrent() {
    const MistakePaper *paper = currentPaper();
    if (!paper)
        return;
    Q_EMIT redoRequested(paper->book, paper->paper, paper->positions());
}

void MistakesBookWindow::removeCurrent() {
    const MistakeItem *item = nullptr;
    const MistakePaper *paper = currentPaper(&item);
    if (!item)
        return;
    if (!m_context.dialogs().question(
            this, QStringLiteral("移出错题本"),
            QStringLiteral("把这道题移出错题本吗？\r\r%1\r\r以后再做错，它会回到错题本。")
                .arg(item->text)))
        return;
    // The 0 is replaced inside change() by the attempt count of the records the store hands over,
    // not by anything held in m_book.
    const PaperRemoval removal{paper->book, paper->paper, item->position, 0,
                               QDateTime::currentDateTime()};
    PaperRecordsStore(m_context, this)
        .change(QStringLiteral("移出错题本"), [&](PaperRecords &records) {
            PaperRemoval taken = removal;
            taken.afterAttempts = int(records.attempts.size());
            records.removals.append(taken);
        });
    // Reloading rereads the records, so the tree shows the book as now stored.
    reload();
}

void MistakesBookWindow::printCurrentVolume() {
    const QString book = currentBook();
    if (book.isEmpty())
        return;
    const PrintSheet sheet =
        MistakesSheet(BookCaption(book), MistakesOfBook(m_book, book), PrintSizeOfChoice(1));
    m_context.dialogs().printPreview(
        this, QStringLiteral("错题本打印预览"), MistakesPrintTitle(), PaperPrintPage(),
        [&sheet](QPagedPaintDevice &device) { sheet.print(device, MistakesPrintTitle()); });
}
