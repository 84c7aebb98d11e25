/*
 * Shows a finished dictation's words in a table. The learner can tick rows and flag them as new
 * words in the word file, or send the wrong words back to be dictated again. showResults fills the
 * table from DictationRows and stores, on each wrong row, which answer letters differ, so
 * AnswerDelegate can paint them. A hidden column carries each word's record position for
 * FlagNewWords. The controls are made on first use by ensureControls, which each entry point
 * calls. Closing empties the table and the typed answers kept in ProgramContext.
 */
#include "drills/DictationListWindow.h"

#include "common/Dialogs.h"
#include "common/InstalledFont.h"
#include "content/WordFile.h"
#include "content/XmlDocument.h"
#include "context/ProgramContext.h"
#include "drills/DrillLayouts.h"
#include "drills/PanelParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order gives the table's column indexes, and ColumnCount is how many columns there are.
// PositionColumn is always hidden; it holds the record position that addTickedToNewWords passes
// on.
enum Column {
    TickColumn,
    NumberColumn,
    WordColumn,
    MeaningColumn,
    AnswerColumn,
    MarkColumn,
    PositionColumn,
    ColumnCount
};

// Which letters of the answer differ from the word, as a text of '0' and '1'.
constexpr int DifferingRole = Qt::UserRole + 1;

// Row backgrounds alternate by row index, with the first row using EvenRow.
const QColor EvenRow(184, 206, 248);
const QColor OddRow(180, 180, 218);

// Draws an answer with the letters that differ from the right word in bold and underlined.
class AnswerDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        const QString marks = index.data(DifferingRole).toString();
        // Rows without marks (right answers and paper mode) are painted the usual way.
        if (marks.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The style draws the cell's background, selection and focus with the text removed. The
        // text is then drawn over it one character at a time.
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        const QString text = background.text;
        background.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

        painter->save();
        // Four pixels of margin on each side; the clip keeps letters from spilling past the cell.
        const QRect area = background.rect.adjusted(4, 0, -4, 0);
        QFont plain = background.font;
        QFont marked = plain;
        marked.setBold(true);
        marked.setUnderline(true);
        // A selected row takes the palette's highlighted text colour. Otherwise the item's own
        // foreground is used, which is red for a wrong answer.
        const QColor colour = (option.state & QStyle::State_Selected)
                                  ? option.palette.color(QPalette::HighlightedText)
                                  : index.data(Qt::ForegroundRole).value<QBrush>().color();
        painter->setPen(colour);
        painter->setClipRect(area);
        int x = area.left();
        for (int i = 0; i < text.size(); ++i) {
            // Characters past the end of the marks are drawn plain.
            const QFont &font = i < marks.size() && marks.at(i) == u'1' ? marked : plain;
            painter->setFont(font);
            const QString letter(text.at(i));
            painter->drawText(QRect(x, area.top(), area.width(), area.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, letter);
            // Each letter is placed after the previous one by its own font's advance, so bold
            // letters get their wider room.
            x += QFontMetrics(font).horizontalAdvance(letter);
        }
        painter->restore();
    }
};

} // namespace

NewWordFlagging FlagNewWords(const QString &wordFile, const QStringList &tickedPositions) {
    NewWordFlagging result;
    XmlDocument document;
    // An unreadable file returns with loaded false; nothing is flagged or saved.
    if (!document.load(wordFile))
        return result;
    result.loaded = true;
    for (const QString &text : tickedPositions) {
        bool number = false;
        // A position that is not a number gives a null node, which ends the walk just like a
        // position with no element.
        const int position = text.toInt(&number);
        const pugi::xml_node record = number ? document.childAt(position) : pugi::xml_node();
        if (record.type() != pugi::node_element ||
            !document.setAttribute(record, "Fav", QStringLiteral("1")))
            break;
        ++result.flagged;
    }
    // The file is saved only after at least one flag, so an empty list, or one whose first
    // position fails, never writes the file.
    if (result.flagged > 0)
        result.saved = document.save(wordFile);
    return result;
}

DictationListWindow::DictationListWindow(ProgramContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("Tfrm_wnnx_list"));
    setWindowTitle(QStringLiteral("单词听写－－单词列表"));
    // A window of its own that stays above other windows, even though it has a parent.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    PanelParts::Paint(this, Qt::black);
}

void DictationListWindow::ensureControls() {
    // Built on first use rather than at start: the window is created hidden with the program,
    // and its table and fonts would otherwise delay the main window's first frame.
    if (m_list)
        return;
    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("Panel2"));
    header->setFixedHeight(48);
    PanelParts::Paint(header, QColor(30, 40, 60));
    m_caption = PanelParts::Label(QStringLiteral("Label1"), QStringLiteral("单词列表"), header, 14,
                                  Qt::yellow);
    m_all = new QCheckBox(QStringLiteral("选择全部"), header);
    m_all->setObjectName(QStringLiteral("chkall"));
    PanelParts::SetTextColour(m_all, Qt::white);
    // clicked comes from the learner's click, not from setChecked, so setAllTicked setting the box
    // itself does not loop back.
    connect(m_all, &QCheckBox::clicked, this, &DictationListWindow::setAllTicked);
    m_add = PanelParts::Button(QStringLiteral("btnjudge"), QStringLiteral("将选中单词加入生词本"),
                               header, 12);
    connect(m_add, &QPushButton::clicked, this, &DictationListWindow::addTickedToNewWords);
    m_again =
        PanelParts::Button(QStringLiteral("btnagain"), QStringLiteral("重听写错词"), header, 12);
    m_again->setToolTip(QStringLiteral("只把写错的单词再听写一遍"));
    connect(m_again, &QPushButton::clicked, this, [this] {
        // A copy is what gets emitted, so a slot that refills this window through showResults
        // cannot change the list. The window closes first, which clears its table.
        const UnitWords wrong = m_wrong;
        close();
        Q_EMIT dictateAgain(wrong);
    });
    m_totals = PanelParts::Label(QStringLiteral("lbltotal"), QString(), header, 12, Qt::white);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 4, 12, 4);
    headerLayout->setSpacing(20);
    headerLayout->addWidget(m_caption);
    headerLayout->addWidget(m_all);
    headerLayout->addWidget(m_add);
    headerLayout->addWidget(m_again);
    headerLayout->addStretch(1);
    headerLayout->addWidget(m_totals);

    m_list = new QTableWidget(0, ColumnCount, this);
    m_list->setObjectName(QStringLiteral("lv_wordlist"));
    m_list->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("序号"), QStringLiteral("正确单词"), QStringLiteral("单词词义"),
         QStringLiteral("我的答案"), QStringLiteral("判断"), QString()});
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setSortingEnabled(false);
    m_list->setWordWrap(false);
    // The columns are sized to the window by rule; a sideways scroll bar would only hide rows.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->horizontalHeader()->setSectionsClickable(false);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->horizontalHeader()->setMinimumSectionSize(1); // the tick column is 24 wide
    m_list->setItemDelegateForColumn(AnswerColumn, new AnswerDelegate(m_list));
    QFont listFont = InstalledFont(QStringLiteral("微软雅黑"));
    listFont.setPointSize(12);
    m_list->setFont(listFont);
    m_list->verticalHeader()->setDefaultSectionSize(30);
    // The column argument is dropped, so a click anywhere in a row toggles its tick.
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row) { clickRow(row); });
    // A tick change selects its row.
    connect(m_list, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == TickColumn)
            m_list->selectRow(item->row());
    });

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    auto *note = new QLabel(DictationStatusNote(), m_status);
    note->setObjectName(QStringLiteral("StatusBar1_panel0"));
    PanelParts::SetTextColour(note, Qt::black);
    m_status->addWidget(note, 1);
    PanelParts::Paint(m_status, QColor(236, 236, 236));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_status);
}

void DictationListWindow::showResults(const UnitWords &words, const QStringList &typedAnswers,
                                      const QString &wordFile, const QPoint &topLeft) {
    ensureControls();
    m_wordFile = wordFile;
    m_typing = !typedAnswers.isEmpty();
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The size comes from the primary screen, or from 1366×768 when there is no screen.
    const QSize size = DrillLayouts::DictationListSize(screen ? screen->size() : QSize(1366, 768));
    setGeometry(QRect(topLeft, size));

    const QList<DictationRow> rows = DictationRows(words, typedAnswers);
    // itemChanged is blocked while items are created and ticked, so filling the table selects no
    // row.
    const QSignalBlocker quiet(m_list);
    m_list->clearContents();
    // clearContents deletes the old items; setRowCount then sizes the table for the new rows.
    m_list->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const DictationRow &row = rows[i];
        const QStringList texts = {QString(),   QString::number(row.number),
                                   row.english, row.chinese,
                                   row.answer,  row.mark,
                                   row.position};
        const QColor background = i % 2 == 0 ? EvenRow : OddRow;
        for (int column = 0; column < ColumnCount; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            // Enabled and selectable only: no editing and no user-checkable flag, so a tick
            // changes only through clickRow or setAllTicked.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setBackground(background);
            item->setForeground(row.wrong ? QColor(Qt::red) : QColor(Qt::black));
            m_list->setItem(i, column, item);
        }
        m_list->item(i, TickColumn)->setCheckState(row.ticked ? Qt::Checked : Qt::Unchecked);
        if (row.wrong) {
            // One '0' or '1' per answer character, read back by AnswerDelegate through
            // DifferingRole.
            QString marks;
            for (const bool differs : DifferingLetters(row.answer, row.english))
                marks.append(differs ? u'1' : u'0');
            m_list->item(i, AnswerColumn)->setData(DifferingRole, marks);
        }
    }
    m_totals->setText(DictationTotalsText(rows, m_typing));
    // Only a typed dictation knows which words were wrong.
    m_wrong = WrongWords(words, rows);
    // The button appears only for a typed dictation with at least one wrong word.
    m_again->setVisible(m_typing && !m_wrong.isEmpty());
    m_all->setChecked(false);
    // Columns are fitted now for the new mode, and again in showEvent once the window is shown.
    fitColumns();
    show();
    raise();
    activateWindow();
}

QTableWidget *DictationListWindow::list() {
    ensureControls();
    return m_list;
}

QLabel *DictationListWindow::totals() {
    ensureControls();
    return m_totals;
}

bool DictationListWindow::isTicked(int row) const {
    // False before the controls exist and for a row the table does not have.
    const QTableWidgetItem *item = m_list ? m_list->item(row, TickColumn) : nullptr;
    return item && item->checkState() == Qt::Checked;
}

void DictationListWindow::clickRow(int row) {
    QTableWidgetItem *tick = m_list ? m_list->item(row, TickColumn) : nullptr;
    if (!tick)
        return;
    // The row's word is read aloud before its tick flips.
    m_context.playWord(m_list->item(row, WordColumn)->text());
    tick->setCheckState(tick->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void DictationListWindow::setAllTicked(bool tick) {
    ensureControls();
    // Keeps the box in step when this is called directly. setChecked does not emit clicked, so
    // there is no loop.
    m_all->setChecked(tick);
    for (int row = 0; row < m_list->rowCount(); ++row)
        m_list->item(row, TickColumn)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
}

void DictationListWindow::addTickedToNewWords() {
    ensureControls();
    Dialogs &dialogs = m_context.dialogs();
    // With no rows there is nothing to flag. With rows but none ticked, the learner is still
    // asked, and FlagNewWords then reports zero.
    if (m_list->rowCount() == 0) {
        dialogs.information(this, QStringLiteral("加入生词库说明！"),
                            QStringLiteral("没有选中单词记录。"));
        return;
    }
    if (!dialogs.question(this, QStringLiteral("加入生词确认？"),
                          QStringLiteral("请注意：点击“是”按钮，将全部选中的单词加入生词库。\r\r"
                                         "你是否确认要将选中的单词加入生词库？")))
        return;
    QStringList positions;
    // Positions are gathered from the last row to the first. FlagNewWords stops at the first one
    // it cannot flag, so rows below a failing row get flagged and rows above it do not.
    for (int row = m_list->rowCount() - 1; row >= 0; --row)
        if (isTicked(row))
            positions.append(m_list->item(row, PositionColumn)->text());
    const NewWordFlagging flagging = FlagNewWords(m_wordFile, positions);
    // Nothing was written when the word file could not be read.
    if (!flagging.loaded) {
        dialogs.information(this, QStringLiteral("添加生词说明！"),
                            QStringLiteral("词库信息错误，添加生词失败！"));
        return;
    }
    if (flagging.flagged == 0) {
        dialogs.information(this, QStringLiteral("添加生词说明！"),
                            QStringLiteral("没有选中要加入的生词。\r请保证单词最前面的复选框选中"));
        return;
    }
    if (flagging.saved)
        dialogs.information(
            this, QStringLiteral("生词添加成功！"),
            QStringLiteral("已经成功将选中的%1个单词加入生词！").arg(flagging.flagged));
}

void DictationListWindow::fitColumns() {
    if (!m_list)
        return;
    // The list fills the window's width; its frame is not room for columns.
    const int clientWidth = width() - 2 * m_list->frameWidth();
    const QList<int> widths = DictationColumnWidths(clientWidth, m_typing);
    m_list->setColumnWidth(TickColumn, 24);
    m_list->setColumnWidth(NumberColumn, 65);
    for (int i = 0; i < 3 && i < widths.size(); ++i)
        m_list->setColumnWidth(WordColumn + i, widths[i]);
    // The mark column is shown only in typing mode.
    m_list->setColumnHidden(MarkColumn, !m_typing);
    if (m_typing)
        m_list->setColumnWidth(MarkColumn, 100);
    m_list->setColumnHidden(PositionColumn, true);
}

void DictationListWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The columns follow the width the window has once it is shown.
    fitColumns();
}

void DictationListWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    fitColumns();
}

void DictationListWindow::keyPressEvent(QKeyEvent *event) {
    // Esc closes the list, as it would a dialog; the list and the buttons pass the key on.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DictationListWindow::closeEvent(QCloseEvent *event) {
    // The answers that DictationPanel::finish kept in the context go away with the window. m_wrong
    // stays until the next showResults.
    m_context.dictation.typedAnswers.clear();
    if (m_list)
        m_list->setRowCount(0);
    QWidget::closeEvent(event);
}
