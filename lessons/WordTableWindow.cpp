/*
 * Shows the word list of a unit in a top-level window of its own: a copy of the content tree at
 * the left, the word table in the middle, and at the right a panel with the chosen word and a
 * recording panel. The widgets are built on the first show that comes from the program, which also
 * takes over the main window's geometry and chooses the first unit. Choosing a unit and running a
 * search both end in listRows, which refills the table and calls sizeColumns. Choosing a row reads
 * the word aloud and makes it the recording panel's model. Closing the window brings the main
 * window back.
 */
#include "lessons/WordTableWindow.h"

#include "common/ClickableLabel.h"
#include "common/Dialogs.h"
#include "context/ProgramContext.h"
#include "lessons/HoverLabel.h"
#include "sound/RecordingPanel.h"
#include "sound/SoundPlayback.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QColor PanelBackground(0, 42, 56);
const QColor TopBarBackground(221, 240, 250);

QStringList columnCaptions(bool withPlace) {
    QStringList captions = {QStringLiteral("序号"), QStringLiteral("单词"), QStringLiteral("词义"),
                            QStringLiteral("音标")};
    if (withPlace)
        captions.append(PlaceColumnCaption());
    return captions;
}

// A label that plays the shown word when clicked.
class PlayLabel : public ClickableLabel {
public:
    PlayLabel(const QString &name, std::function<void()> onClick, QWidget *parent)
        : ClickableLabel(name, std::move(onClick), parent) {
        setToolTip(QStringLiteral("点击可以发音！"));
    }
};

// The tree items of `tree` in the order the content tree lists its nodes, depth first.
void collectItems(QTreeWidgetItem *item, QList<QTreeWidgetItem *> &items) {
    items.append(item);
    for (int i = 0; i < item->childCount(); ++i)
        collectItems(item->child(i), items);
}

QList<QTreeWidgetItem *> allItems(QTreeWidget *tree) {
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        collectItems(tree->topLevelItem(i), items);
    return items;
}

} // namespace

QString WordTableWindow::SearchTitle() {
    return QStringLiteral("查找说明！");
}

QString WordTableWindow::NoHitText(const QString &text) {
    return QStringLiteral("在本版本全部年级的单词中，没有找到包含“") + text.trimmed() +
           QStringLiteral("”的单词或词义！");
}

// Only the title and size are set here. Every child pointer stays null until build runs on the
// first show, and resizeEvent relies on that.
WordTableWindow::WordTableWindow(ProgramContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_context(context) {
    // Created at start with the program: everything heavy waits for the first show.
    setObjectName(QStringLiteral("Tfrmdcb"));
    setWindowTitle(QStringLiteral("单词表"));
    resize(1000, 680);
}

void WordTableWindow::build() {
    auto *top = new QFrame(this);
    top->setObjectName(QStringLiteral("pnltop"));
    top->setAutoFillBackground(true);
    QPalette topPalette = top->palette();
    topPalette.setColor(QPalette::Window, TopBarBackground);
    top->setPalette(topPalette);
    auto *info =
        new QLabel(QStringLiteral("右侧为录音区，可以录下自己的发音，与单词发音进行对比噢~"), top);
    info->setObjectName(QStringLiteral("lblinfo"));
    // On a narrow window the notice wraps rather than push the search box out.
    info->setWordWrap(true);
    m_find = new QLineEdit(top);
    m_find->setObjectName(QStringLiteral("txtwordfind"));
    m_find->setToolTip(QStringLiteral("输入单词后按键盘上的“回车”键可查找"));
    m_find->setPlaceholderText(QStringLiteral("英文单词或中文词义"));
    m_find->setMinimumWidth(220);
    // The × empties the box, and an empty box lists the unit again.
    m_find->setClearButtonEnabled(true);
    // Only a search list returns to the unit. Emptying the box while a unit is listed changes
    // nothing.
    connect(m_find, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty() && m_showsSearch)
            showChosenUnit();
    });
    m_findButton = new QPushButton(QStringLiteral("查找"), top);
    m_findButton->setObjectName(QStringLiteral("CnSpeedButton1"));
    m_findButton->setToolTip(QStringLiteral("在本版本的全部年级的单词中查找单词！"));
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(10, 6, 10, 6);
    // The notice takes the room the search leaves, on one line where there is enough.
    topLayout->addWidget(info, 1);
    topLayout->addWidget(m_find);
    topLayout->addWidget(m_findButton);
    connect(m_findButton, &QPushButton::clicked, this, &WordTableWindow::search);
    // The search runs when Enter goes down: the release that follows the press which closed a
    // "查找说明！" box must not open the box again.
    connect(m_find, &QLineEdit::returnPressed, this, &WordTableWindow::search);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tv_mulu"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setIconSize(QSize(20, 20));
    // The tree and the side panel get fixed widths from WordTablePartsFor. The list column between
    // them takes whatever is left, through its stretch in the body layout.
    m_tree->setFixedWidth(WordTablePartsFor(width()).treeWidth);
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);
    // setCurrentItem in showEvent also comes through here. showChosenUnit itself ignores items
    // that are not units.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &WordTableWindow::showChosenUnit);
    // After a search the unit still chosen in the tree lists its words again when clicked (or
    // taken with Enter).
    const auto listUnitAgain = [this](QTreeWidgetItem *item) {
        // Clicking the item that is already current emits no currentItemChanged, so these two
        // signals cover that case.
        if (m_showsSearch && item == m_tree->currentItem())
            showChosenUnit();
    };
    connect(m_tree, &QTreeWidget::itemClicked, this, listUnitAgain);
    connect(m_tree, &QTreeWidget::itemActivated, this, listUnitAgain);

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lbl_tablecaption"));
    m_caption->setWordWrap(true);
    m_caption->setContentsMargins(8, 4, 8, 4);
    QFont captionFont = m_caption->font();
    captionFont.setPixelSize(16);
    captionFont.setBold(true);
    m_caption->setFont(captionFont);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("lv_shengci"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(true);
    // Long meanings wrap onto a second line rather than being cut short.
    m_table->setWordWrap(true);
    m_table->setTextElideMode(Qt::ElideNone);
    m_table->verticalHeader()->hide();
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The columns share the list's width; a scroll bar that came and went with the rows' height
    // left the last column under it.
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont tableFont = m_table->font();
    tableFont.setPixelSize(21);
    m_table->setFont(tableFont);
    // Row height is the font's line height plus 10 pixels. sizeColumns sets it again whenever it
    // changes the pixel size.
    m_table->verticalHeader()->setDefaultSectionSize(QFontMetrics(tableFont).height() + 10);
    m_table->setColumnCount(4);
    m_table->setHorizontalHeaderLabels(columnCaptions(false));
    // Resizes of the viewport reach eventFilter, which lays out the columns again for the new
    // width.
    m_table->viewport()->installEventFilter(this);
    connect(m_table, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow) {
                // Moving between cells of the same row also emits this signal; the row check keeps
                // the word from being read again.
                if (row != previousRow)
                    chooseRow(row, false);
            });
    // A click reads the word even when its row was already chosen, which currentCellChanged alone
    // would not do.
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row) { chooseRow(row, true); });

    auto *side = new QFrame(this);
    side->setObjectName(QStringLiteral("pnlright"));
    side->setAutoFillBackground(true);
    QPalette sidePalette = side->palette();
    sidePalette.setColor(QPalette::Window, PanelBackground);
    sidePalette.setColor(QPalette::WindowText, QColor(220, 232, 238));
    side->setPalette(sidePalette);
    side->setFixedWidth(WordTablePartsFor(width()).panelWidth);
    m_side = side;
    m_word = new PlayLabel(
        QStringLiteral("txtword"), [this] { playShownWord(); }, side);
    QFont wordFont = m_word->font();
    wordFont.setPointSize(36);
    wordFont.setBold(true);
    m_word->setFont(wordFont);
    m_word->setWordWrap(true);
    m_word->setAlignment(Qt::AlignCenter);
    QPalette wordPalette = m_word->palette();
    wordPalette.setColor(QPalette::WindowText, QColor(255, 40, 40));
    m_word->setPalette(wordPalette);
    m_phonetic = new PlayLabel(
        QStringLiteral("lblyinbiao"), [this] { playShownWord(); }, side);
    QFont phoneticFont = m_phonetic->font();
    phoneticFont.setPointSize(20);
    m_phonetic->setFont(phoneticFont);
    m_phonetic->setAlignment(Qt::AlignCenter);
    m_phonetic->setWordWrap(true);
    QPalette phoneticPalette = m_phonetic->palette();
    phoneticPalette.setColor(QPalette::WindowText, QColor(255, 255, 0));
    m_phonetic->setPalette(phoneticPalette);
    m_recording =
        new RecordingPanel(m_context.playback().engine(), m_context.dialogs(),
                           RecorderWindow::WordTable, m_context.recordingAvailable(), side);
    m_recording->setUp();
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(12, 24, 12, 12);
    sideLayout->addWidget(m_word);
    sideLayout->addWidget(m_phonetic);
    sideLayout->addSpacing(20);
    sideLayout->addWidget(m_recording);
    sideLayout->addStretch(1);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_tree);
    auto *list = new QVBoxLayout;
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    list->addWidget(m_caption);
    list->addWidget(m_table, 1);
    body->addLayout(list, 1);
    body->addWidget(side);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addLayout(body, 1);
}

// The table's own copy of the content tree, with the pictures of the main window's tree.
void WordTableWindow::buildTree() {
    // Clearing first lets the tree be rebuilt from scratch. The recursive lambda copies the
    // content tree node for node, and each caption also serves as the tooltip.
    m_tree->clear();
    std::function<void(QTreeWidgetItem *, const ContentTreeNode &)> add =
        [&](QTreeWidgetItem *item, const ContentTreeNode &node) {
            item->setText(0, node.caption);
            item->setToolTip(0, node.caption);
            for (const ContentTreeNode &child : node.children)
                add(new QTreeWidgetItem(item), child);
        };
    for (const ContentTreeNode &node : m_context.tree.topLevel)
        add(new QTreeWidgetItem(m_tree), node);
    // Icons are copied by position in depth-first order, so they land on the matching items only
    // when both trees have the same shape. Extra items on either side get no icon.
    if (m_context.mainWindow) {
        auto *mainTree = m_context.mainWindow->findChild<QTreeWidget *>(QStringLiteral("tv_mulu"));
        if (mainTree) {
            const QList<QTreeWidgetItem *> ours = allItems(m_tree);
            const QList<QTreeWidgetItem *> theirs = allItems(mainTree);
            for (qsizetype i = 0; i < ours.size() && i < theirs.size(); ++i)
                ours[i]->setIcon(0, theirs[i]->icon(0));
        }
    }
    // Only the top-level items open. Volumes stay closed until showEvent expands the first one.
    m_tree->expandToDepth(0);
}

void WordTableWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Shows sent by the window system, such as a restore from minimized, skip the rest, so the
    // search box keeps its text.
    if (event->spontaneous())
        return;
    if (m_firstShow) {
        m_firstShow = false;
        // It takes the main window's place, where that window stood.
        if (QWidget *main = m_context.mainWindow) {
            if (main->isMaximized())
                setWindowState(windowState() | Qt::WindowMaximized);
            else
                setGeometry(main->geometry());
        }
        // build must come before buildTree, which fills the m_tree that build creates. Both must
        // come before the unit is chosen, because choosing it emits currentItemChanged and lists
        // its words.
        build();
        buildTree();
        // The first unit of the first volume.
        QTreeWidgetItem *top = m_tree->topLevelItem(0);
        QTreeWidgetItem *volume = top ? top->child(0) : nullptr;
        if (QTreeWidgetItem *unit = volume ? volume->child(0) : nullptr) {
            m_tree->expandItem(volume);
            m_tree->setCurrentItem(unit);
        }
    }
    // Each show from the program starts with an empty search box. If a search list was showing,
    // textChanged lists the chosen unit again.
    m_find->clear();
}

void WordTableWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Before the first show there are no widgets to size.
    if (!m_tree)
        return;
    const WordTableParts parts = WordTablePartsFor(width());
    m_tree->setFixedWidth(parts.treeWidth);
    m_side->setFixedWidth(parts.panelWidth);
}

void WordTableWindow::closeEvent(QCloseEvent *event) {
    // The recorder's own window closes together with this one. The main window is then restored
    // from minimized if it was minimized, and brought to the front.
    if (m_recording)
        m_recording->recorder().closeWindow();
    QWidget::closeEvent(event);
    if (QWidget *main = m_context.mainWindow) {
        if (main->isMinimized())
            main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
        main->show();
        main->raise();
        main->activateWindow();
    }
}

bool WordTableWindow::eventFilter(QObject *watched, QEvent *event) {
    if (m_table && watched == m_table->viewport() && event->type() == QEvent::Resize) {
        sizeColumns();
    }
    return QWidget::eventFilter(watched, event);
}

// A unit node chosen in the tree: its words from the volume's word file. Top and volume nodes
// leave the table as it is.
void WordTableWindow::showChosenUnit() {
    QTreeWidgetItem *item = m_tree->currentItem();
    // Only leaves that have a parent are units. Volumes and the top node return here and leave the
    // table unchanged.
    if (!item || item->childCount() > 0 || !item->parent())
        return;
    QTreeWidgetItem *volumeItem = item->parent();
    QTreeWidgetItem *topItem = volumeItem->parent();
    // Units and volumes are counted from 1. Example: the third unit of the second volume gives
    // m_unit 3 and m_volume 2. A volume item at top level is counted among the top-level items.
    m_unit = volumeItem->indexOfChild(item) + 1;
    m_volume =
        (topItem ? topItem->indexOfChild(volumeItem) : m_tree->indexOfTopLevelItem(volumeItem)) + 1;
    listRows(UnitTableRows(m_context.layout().wordFile(m_volume), UnitKey(m_volume, m_unit)),
             false);
    m_caption->setText(UnitCaption(volumeItem->text(0), item->text(0), int(m_rows.size())));
    m_caption->setAccessibleName(m_caption->text());
}

QString WordTableWindow::UnitCaption(const QString &volume, const QString &unit, int words) {
    return QStringLiteral("%1 %2：%3个单词").arg(volume, unit).arg(words);
}

QString WordTableWindow::SearchCaption(const QString &text, int hits) {
    return QStringLiteral("查找“%1”的结果：%2个单词（点击左侧的单元，或清空查找框，回到单元单词）")
        .arg(text.trimmed())
        .arg(hits);
}

void WordTableWindow::search() {
    const QString text = m_find->text();
    // A blank box runs no search and lists the chosen unit again.
    if (text.trimmed().isEmpty()) {
        showChosenUnit();
        return;
    }
    const QList<WordTableRow> hits = SearchAllVolumes(m_context.layout(), m_context.tree, text);
    if (hits.isEmpty()) {
        // When nothing is found, the table and caption stay as they were.
        m_context.dialogs().information(this, SearchTitle(), NoHitText(text));
        return;
    }
    listRows(hits, true);
    m_caption->setText(SearchCaption(text, int(hits.size())));
    m_caption->setAccessibleName(m_caption->text());
    // listRows cleared the current cell while signals were blocked. Setting it here does emit
    // currentCellChanged from row -1, so the first hit is read and shown at once.
    m_table->setCurrentCell(0, 1);
}

void WordTableWindow::listRows(const QList<WordTableRow> &rows, bool withPlace) {
    m_rows = rows;
    m_showsSearch = withPlace;
    // With signals blocked, refilling the table and clearing the current cell call no chooseRow.
    // Listing a unit therefore reads no word until a row is chosen.
    const QSignalBlocker blocker(m_table);
    m_table->clearContents();
    m_table->setRowCount(0);
    m_table->setColumnCount(withPlace ? 5 : 4);
    m_table->setHorizontalHeaderLabels(columnCaptions(withPlace));
    m_table->setRowCount(int(rows.size()));
    // Where a hit stands is a note beside it: smaller than the words.
    QFont placeFont = m_table->font();
    placeFont.setPixelSize(15);
    for (int r = 0; r < rows.size(); ++r) {
        const WordTableRow &row = rows[r];
        QStringList cells = {row.number, row.english, row.chinese, row.phonetic};
        if (withPlace)
            cells.append(row.place);
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setBackground(TableRowColor(r));
            item->setForeground(QColor(0, 0, 0));
            // Column 4 exists only in a search list, where it holds the place text.
            if (c == 4)
                item->setFont(placeFont);
            m_table->setItem(r, c, item);
        }
    }
    m_table->setCurrentCell(-1, -1);
    m_table->scrollToTop();
    sizeColumns();
}

// A row chosen: its word is read and shown with its transcription.
void WordTableWindow::chooseRow(int row, bool clicked) {
    Q_UNUSED(clicked);
    // Row -1, or a row past those listed, stops here.
    if (row < 0 || row >= m_rows.size())
        return;
    const WordTableRow &chosen = m_rows[row];
    m_context.playWord(chosen.english);
    // The next take is compared with the word just read.
    if (m_recording && !chosen.english.isEmpty())
        m_recording->setModelSound({m_context.playback().wordSoundPath(chosen.english), 0, 0});
    if (!chosen.english.isEmpty())
        m_word->setText(chosen.english);
    m_phonetic->setText(chosen.phonetic);
}

void WordTableWindow::playShownWord() {
    m_context.playWord(m_word->text());
}

void WordTableWindow::sizeColumns() {
    const int listWidth = m_table->viewport()->width();
    // Example: a 400-pixel viewport is below SmallFontListWidth (420), so the text drops to 18
    // pixels and the row height follows it.
    if (m_table->font().pixelSize() != TableFontPixels(listWidth)) {
        QFont tableFont = m_table->font();
        tableFont.setPixelSize(TableFontPixels(listWidth));
        m_table->setFont(tableFont);
        m_table->verticalHeader()->setDefaultSectionSize(QFontMetrics(tableFont).height() + 10);
    }
    // A fifth column means a search list, which uses the shares that include the place column.
    QList<int> widths = TableColumnWidths(listWidth, m_table->columnCount() == 5);
    // Words and transcriptions break only at their blanks: a column narrower than its widest
    // piece takes room from the meanings, which wrap between characters.
    const QFontMetrics metrics(m_table->font());
    const auto advance = [&metrics](const QString &piece) {
        return metrics.horizontalAdvance(piece);
    };
    constexpr int CellPadding = 14; // the cell's margins and grid line
    // Only the word column (1) and the transcription column (3) get a least width. The zeros leave
    // the other columns as TableColumnWidths gave them.
    QList<int> least(widths.size(), 0);
    for (const WordTableRow &row : std::as_const(m_rows)) {
        least[1] = qMax(least[1], WidestPiece(row.english, advance) + CellPadding);
        least[3] = qMax(least[3], WidestPiece(row.phonetic, advance) + CellPadding);
    }
    // The meaning keeps four characters a line: narrower, a meaning such as "早上好！" stood
    // in a column of two characters a line.
    widths = WidenForPieces(widths, least, 2,
                            metrics.horizontalAdvance(QStringLiteral("汉字汉字")) + CellPadding);
    // Widths are applied only to columns the table has.
    for (int c = 0; c < widths.size() && c < m_table->columnCount(); ++c)
        m_table->setColumnWidth(c, widths[c]);
    // Row heights are measured after the widths are set, because how far the meanings wrap depends
    // on those widths.
    m_table->resizeRowsToContents();
}
