/*
 * Lists one volume's new words in a table with a tick column. The user can tick rows to remove the
 * words or clear their practice records, export the volume's words, or open the practice window.
 * Controls are built on the first show, and every show lists volume 0. listVolume rebuilds m_rows
 * and the table together, so table row r describes m_rows[r], and deletions use the stored file
 * positions of ticked rows and then relist. m_filling marks changes made by code, so the selection
 * and tick handlers neither play words nor move the current row during bulk fills.
 */
#include "wordbook/NewWordBookWindow.h"

#include "common/Dialogs.h"
#include "context/ProgramContext.h"
#include "wordbook/EnglishFont.h"
#include "wordbook/NewWordExport.h"
#include "wordbook/NewWordHeaderLayout.h"
#include "wordbook/NewWordPractice.h"
#include "wordbook/NewWordPracticeWindow.h"
#include "wordbook/WindowStyle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order matches the captions of NewWordColumnCaptions followed by the due caption, and the
// width lists are indexed the same way. ColumnCount, 9, sizes the table.
enum Column { Tick, Number, English, Chinese, Phonetic, Count, Rate, Id, Due, ColumnCount };

const QColor HeaderBackground(221, 240, 250);

} // namespace

// The window opens maximized, and 1000×680 is the size it takes when restored.
NewWordBookWindow::NewWordBookWindow(ProgramContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_context(context) {
    // Created at start with the program: the controls wait for the first show.
    setObjectName(QStringLiteral("Tfrmscb"));
    setWindowTitle(QStringLiteral("生词本"));
    resize(1000, 680);
    setWindowState(Qt::WindowMaximized);
}

// Links both ways so the practice window knows this book. A null pointer leaves openPractice doing
// nothing.
void NewWordBookWindow::setPracticeWindow(NewWordPracticeWindow *practice) {
    m_practice = practice;
    if (practice)
        practice->setNewWordBook(this);
}

void NewWordBookWindow::build() {
    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("Panel2"));
    header->setAutoFillBackground(true);
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::Window, HeaderBackground);
    header->setPalette(headerPalette);
    auto *caption = new QLabel(QStringLiteral("生词目录"), header);
    caption->setObjectName(QStringLiteral("Label1"));
    QFont captionFont = caption->font();
    captionFont.setPointSize(14);
    captionFont.setBold(true);
    caption->setFont(captionFont);
    m_all = new QCheckBox(QStringLiteral("选择全部"), header);
    m_all->setObjectName(QStringLiteral("chkall"));
    auto *practice = new QPushButton(QStringLiteral("进入生词练习"), header);
    practice->setObjectName(QStringLiteral("btnjudge"));
    auto *remove = new QPushButton(QStringLiteral("删除所选生词"), header);
    remove->setObjectName(QStringLiteral("btnclear"));
    auto *clearRecords = new QPushButton(QStringLiteral("删除练习记录"), header);
    clearRecords->setObjectName(QStringLiteral("CnSpeedButton1"));
    auto *exportWords = new QPushButton(ExportButtonText(), header);
    exportWords->setObjectName(QStringLiteral("btnexport"));
    exportWords->setToolTip(QStringLiteral("把本册的生词导出为表格文件或可打印的 PDF 单词表"));
    // Placed by LayOutNewWordHeader whenever the strip changes width.
    m_header = header;
    m_caption = caption;
    m_headerControls = {m_all, practice, remove, clearRecords, exportWords};
    // Every resize of the strip reaches eventFilter, which places the header controls again.
    header->installEventFilter(this);

    auto *volumes = new QGroupBox(this);
    volumes->setObjectName(QStringLiteral("Rb_danyuan"));
    volumes->setFixedWidth(140);
    auto *volumesLayout = new QVBoxLayout(volumes);
    m_volumes = new QButtonGroup(this);
    const QStringList names = NewWordBookVolumes();
    // Button ids equal the item index and thus the 0-based volume index that idClicked hands to
    // listVolume.
    for (int i = 0; i < names.size(); ++i) {
        auto *radio = new QRadioButton(names[i], volumes);
        radio->setObjectName(QStringLiteral("Rb_danyuan%1").arg(i));
        m_volumes->addButton(radio, i);
        volumesLayout->addWidget(radio);
    }
    volumesLayout->addStretch(1);

    m_list = new QTableWidget(this);
    m_list->setObjectName(QStringLiteral("lv_shengci"));
    m_list->setColumnCount(ColumnCount);
    m_list->setHorizontalHeaderLabels(NewWordColumnCaptions() << DueColumnCaption());
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setSortingEnabled(false);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->horizontalHeader()->setStretchLastSection(false);
    // The header's own minimum (about 57 pixels with this font) would widen the tick column past
    // its 24 and push "正确率" out of sight.
    m_list->horizontalHeader()->setMinimumSectionSize(0);
    // The columns fit the width; a list too narrow for the fixed columns can still be scrolled.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The Id column is always hidden. listVolume shows Due only when the review order is on.
    m_list->setColumnHidden(Id, true);
    m_list->setColumnHidden(Due, true);
    QFont listFont = m_list->font();
    listFont.setPixelSize(18);
    m_list->setFont(listFont);
    m_englishFont = EnglishFont(listFont);
    // Row height is the list font's height plus 10 pixels.
    m_list->verticalHeader()->setDefaultSectionSize(QFontMetrics(listFont).height() + 10);
    m_list->viewport()->installEventFilter(this); // its width sets the columns'

    connect(m_volumes, &QButtonGroup::idClicked, this, &NewWordBookWindow::listVolume);
    connect(m_all, &QCheckBox::clicked, this, [this](bool checked) {
        // Ticking every row selects none of them, so no word is played for each.
        m_filling = true;
        for (int row = 0; row < m_list->rowCount(); ++row)
            setTicked(row, checked);
        m_filling = false;
    });
    connect(practice, &QPushButton::clicked, this, &NewWordBookWindow::openPractice);
    connect(remove, &QPushButton::clicked, this, &NewWordBookWindow::removeTickedWords);
    connect(clearRecords, &QPushButton::clicked, this, &NewWordBookWindow::clearTickedRecords);
    connect(exportWords, &QPushButton::clicked, this, &NewWordBookWindow::exportWords);
    // Moving to a different row plays that row's English word, except while rows are being filled
    // or ticked in bulk.
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow) {
        if (!m_filling && row != previousRow && row >= 0 && row < m_rows.size())
            m_context.playWord(m_rows[row].english);
    });
    // A click on the row inverts its tick; the tick box itself toggles on its own.
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // Clicking any column other than the tick inverts that row's tick. The resulting
        // itemChanged then makes the row current if it is not current already.
        if (column != Tick && row >= 0 && row < m_list->rowCount())
            setTicked(row, m_list->item(row, Tick)->checkState() != Qt::Checked);
    });
    connect(m_list, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // Ticking a box in another row makes that row current, which through currentCellChanged
        // plays its word.
        if (!m_filling && item->column() == Tick && m_list->currentRow() != item->row())
            m_list->setCurrentCell(item->row(), Number);
    });

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(volumes);
    body->addWidget(m_list, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addLayout(body, 1);
    placeHeaderControls();
}

// LayOutNewWordHeader returns one rectangle per entry of m_headerControls, in the order build
// filled it, sized from each control's size hint.
void NewWordBookWindow::placeHeaderControls() {
    if (!m_header)
        return;
    QList<QSize> sizes;
    for (const QWidget *control : std::as_const(m_headerControls))
        sizes.append(control->sizeHint());
    const NewWordHeaderLayout placed =
        LayOutNewWordHeader(m_header->width(), m_caption->sizeHint(), sizes);
    m_caption->setGeometry(placed.caption);
    for (int i = 0; i < m_headerControls.size(); ++i)
        m_headerControls[i]->setGeometry(placed.controls[i]);
    // The strip's height follows its rows; a change of height leaves the width, and so the
    // rows, as they are.
    m_header->setFixedHeight(placed.height);
}

// m_volumeIndex counts from 0, while word files are numbered from 1.
QString NewWordBookWindow::wordFile() const {
    return m_context.layout().wordFile(m_volumeIndex + 1);
}

// Builds the controls if called before the first show. An index outside the volumes changes
// nothing. Otherwise it re-reads the file, the review-order choice and today's date from m_clock,
// and updates the caption, the Due column and the widths before refilling the rows.
void NewWordBookWindow::listVolume(int index) {
    if (!m_list)
        build();
    if (index < 0 || index >= VolumeCount)
        return;
    m_volumeIndex = index;
    // setChecked emits no click, so the button group does not call listVolume again.
    if (QAbstractButton *radio = m_volumes->button(index); radio && !radio->isChecked())
        radio->setChecked(true);
    // The refill clears every tick, so the select-all box is cleared to match.
    m_all->setChecked(false);
    m_rows = ListNewWords(wordFile());
    // The review order is chosen in the practice window; the book shows what it means today.
    m_reviewOrder = ReadReviewOrderChoice(m_context.settings().iniPath);
    const QDate today = m_clock();
    m_caption->setText(NewWordBookCaption(m_reviewOrder, DueTodayCount(m_rows, today)));
    placeHeaderControls();
    m_list->setColumnHidden(Due, !m_reviewOrder);
    sizeColumns();

    // Repaints and the row handlers are held off until every row is in place.
    m_filling = true;
    m_list->setUpdatesEnabled(false);
    m_list->clearContents();
    m_list->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const NewWordRow &row = m_rows[r];
        const QBrush background(NewWordRowColor(r));
        // One text per column, in Column order. The tick cell has no text, and Id holds the file
        // position as text.
        const QString texts[ColumnCount] = {QString(),
                                            QString::number(row.number),
                                            row.english,
                                            row.chinese,
                                            row.phonetic,
                                            row.count,
                                            row.rate,
                                            QString::number(row.position),
                                            DueDateText(row.schedule, today)};
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            item->setBackground(background);
            if (c == Tick) {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            } else {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
            if (c == Number || c == Count || c == Rate || c == Due)
                item->setTextAlignment(Qt::AlignCenter);
            if (c == English || c == Phonetic)
                item->setFont(m_englishFont);
            m_list->setItem(r, c, item);
        }
    }
    // No row is current after the fill, so selecting any row afterwards, even row 0, counts as a
    // change and plays its word.
    m_list->setCurrentCell(-1, -1);
    m_list->setUpdatesEnabled(true);
    m_filling = false;
}

// Maps ticked rows to file positions in table order, bounded by both the table and m_rows.
QList<int> NewWordBookWindow::tickedPositions() const {
    QList<int> positions;
    if (!m_list)
        return positions;
    for (int row = 0; row < m_list->rowCount() && row < m_rows.size(); ++row)
        if (m_list->item(row, Tick)->checkState() == Qt::Checked)
            positions.append(m_rows[row].position);
    return positions;
}

void NewWordBookWindow::setTicked(int row, bool ticked) {
    if (!m_list || row < 0 || row >= m_list->rowCount())
        return;
    m_list->item(row, Tick)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// When the list is empty or nothing is ticked, the user is told so and the method returns false.
// Otherwise the answer to the yes/no question decides.
bool NewWordBookWindow::askBeforeDeleting(const QString &title, const QString &question) {
    if (m_rows.isEmpty()) {
        m_context.dialogs().information(this, title, NothingToDeleteText());
        return false;
    }
    if (tickedPositions().isEmpty()) {
        m_context.dialogs().information(this, title, NothingTickedText());
        return false;
    }
    return m_context.dialogs().question(this, title, question);
}

// After the edit, the volume is listed again, so removed words leave the table and all ticks
// clear.
void NewWordBookWindow::removeTickedWords() {
    if (!askBeforeDeleting(RemoveNewWordsTitle(),
                           RemoveNewWordsQuestion(int(tickedPositions().size()))))
        return;
    RemoveNewWords(wordFile(), tickedPositions());
    listVolume(m_volumeIndex);
}

void NewWordBookWindow::clearTickedRecords() {
    if (!askBeforeDeleting(ClearRecordsTitle(),
                           ClearRecordsQuestion(int(tickedPositions().size()))))
        return;
    ClearPracticeRecords(wordFile(), tickedPositions());
    listVolume(m_volumeIndex);
}

// Sets the practice window to this volume, with the "生词" opener mark and the volume's titles. It
// then shows that window and hides the book.
void NewWordBookWindow::openPractice() {
    if (!m_practice)
        return;
    const QString name = VolumeName(m_volumeIndex + 1);
    m_practice->setVolume(m_volumeIndex + 1);
    m_practice->setOpenerMark(QStringLiteral("生词"));
    m_practice->setWindowTitle(QStringLiteral("生词练习————") + name);
    m_practice->titleLabel()->setText(name + QStringLiteral("生词练习"));
    m_practice->show();
    hide();
}

// Each step can stop the export. An empty volume gets a notice. A negative or out-of-range format
// choice ends quietly. The choice index converts to NewWordExportFormat by position, and an empty
// path ends quietly too.
void NewWordBookWindow::exportWords() {
    const QString volume = VolumeName(m_volumeIndex + 1);
    const QList<NewWordEntry> entries = ReadNewWordEntries(wordFile());
    Dialogs &dialogs = m_context.dialogs();
    if (entries.isEmpty()) {
        dialogs.information(this, ExportTitle(), NothingToExportText(volume));
        return;
    }
    const int choice =
        dialogs.chooseItem(this, ExportTitle(), ExportFormatLabel(), ExportFormats());
    if (choice < 0 || choice >= ExportFormats().size())
        return;
    const auto format = static_cast<NewWordExportFormat>(choice);
    const QString path = dialogs.saveFileName(
        this, ExportTitle(), DefaultExportPath(DefaultExportFolder(), volume, format),
        ExportFileFilter(format), ExportSuffix(format));
    if (path.isEmpty())
        return;
    // A failed write has been told by the writer, as every failed save is.
    switch (ExportNewWords(entries, format, path, volume)) {
    case ExportOutcome::Written:
        dialogs.information(this, ExportTitle(), ExportedText(int(entries.size()), path));
        break;
    case ExportOutcome::NotDrawn:
        dialogs.error(this, ExportTitle(), NotDrawnText(path));
        break;
    case ExportOutcome::NotSaved:
        break;
    }
}

// Widths come from the viewport, which excludes the scroll bar. The hidden Id column's width is
// never set.
void NewWordBookWindow::sizeColumns() {
    if (!m_list)
        return;
    const int width = m_list->viewport()->width();
    const QList<int> widths =
        m_reviewOrder ? NewWordColumnWidthsWithDue(width) : NewWordColumnWidths(width);
    for (int c = 0; c < widths.size() && c < ColumnCount; ++c)
        if (c != Id)
            m_list->setColumnWidth(c, widths[c]);
}

void NewWordBookWindow::showEvent(QShowEvent *event) {
    if (!m_list) {
        build();
        showControlsMadeWhileShowing(this);
    }
    QWidget::showEvent(event);
    // Every showing starts again at the first volume.
    listVolume(0);
    sizeColumns();
}

// Both filtered widgets relay out on resize: the header places its controls and the viewport
// resizes the columns. Every event still passes on.
bool NewWordBookWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_header && event->type() == QEvent::Resize)
        placeHeaderControls();
    if (m_list && watched == m_list->viewport() && event->type() == QEvent::Resize)
        sizeColumns();
    return QWidget::eventFilter(watched, event);
}

void NewWordBookWindow::closeEvent(QCloseEvent *event) {
    // The main window was hidden while this window stood in its place.
    if (QWidget *main = m_context.mainWindow) {
        // Clearing only the minimized bit restores the main window without dropping its other
        // states, then shows it.
        main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
        main->show();
    }
    QWidget::closeEvent(event);
}
