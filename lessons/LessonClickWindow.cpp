/*
 * Runs the click-to-read window: a scroll area holding the page picture, a fixed pool of region
 * labels, a hover frame and bubble, and a movable interpretation panel; a collapsible control area
 * with the volume label, contents grid and recording panel; a bottom bar of page buttons; and the
 * zoom and volume menus. LessonBook holds the pages and grid data; each pageShown signal redraws
 * the page and enables the page keys everywhere but the contents. Scale, full-screen and
 * control-area changes go through layOut, fitPicture and sizePicture, then ask the book to show
 * the page again so regions are placed at the new scale. m_syncingGrid guards the grid's signals
 * while the window moves the selection itself, so only a learner's choice reaches the book.
 */
#include "lessons/LessonClickWindow.h"

#include "common/ClickableLabel.h"
#include "common/Dialogs.h"
#include "common/InstalledFont.h"
#include "context/OffscreenShift.h"
#include "context/ProgramContext.h"
#include "lessons/LessonBook.h"
#include "lessons/LessonClickParts.h"
#include "lessons/LessonViewerLayout.h"
#include "sound/LessonChannel.h"
#include "sound/RecordingPanel.h"
#include "sound/SoundPlayback.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace LessonClickParts;

LessonClickWindow::LessonClickWindow(ProgramContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_book(new LessonBook(context.layout(), context.settings(), context.dialogs(), this))
    , m_channel(new LessonChannel(context.playback().engine(), this)) {
    setObjectName(QStringLiteral("Tfrm_LessonClick"));
    setWindowTitle(QStringLiteral("图文点读"));
    // Closing destroys the window, and with it the book and channel, which are its children.
    setAttribute(Qt::WA_DeleteOnClose);
    m_book->setDialogParent(this);

    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window falls back to a 1366 by 768 rectangle.
    m_screen = screen ? screen->geometry() : QRect(0, 0, 1366, 768);
    // The default bubble font depends on the screen's width; the current size starts there, and
    // "默认提示字号" returns to it.
    m_defaultBubbleFont = DefaultBubbleFontSize(m_screen.width());
    m_bubbleFont = m_defaultBubbleFont;

    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(40, 44, 52));
    setPalette(dark);
    setAutoFillBackground(true);

    // The info panel is created on the canvas that buildPageArea makes, and layOut uses the
    // buttons from buildBottomBar, so this order is needed.
    buildPageArea();
    buildInfoPanel();
    buildControlArea();
    buildBottomBar();
    buildMenus();

    // Borderless over the whole screen, with a taskbar button of its own.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setGeometry(m_screen);
    // Every page the book shows is drawn again with its regions.
    connect(m_book, &LessonBook::pageShown, this, &LessonClickWindow::drawPage);
    // On a lesson page PageUp/PageDown and the arrows turn pages, as "上一页"/"下一页" do,
    // wherever the keyboard is; on the contents the arrows move in the grid.
    const std::pair<QKeySequence, bool> turns[] = {
        {QKeySequence(Qt::Key_PageUp), false}, {QKeySequence(Qt::Key_Left), false},
        {QKeySequence(Qt::Key_Up), false},     {QKeySequence(Qt::Key_PageDown), true},
        {QKeySequence(Qt::Key_Right), true},   {QKeySequence(Qt::Key_Down), true}};
    for (const auto &[keys, forward] : turns) {
        auto *shortcut = new QShortcut(keys, this);
        // The page keys start disabled; the pageShown handler below turns them on only when the
        // book isn't on the contents.
        shortcut->setEnabled(false);
        connect(shortcut, &QShortcut::activated, m_book,
                forward ? &LessonBook::nextPage : &LessonBook::previousPage);
        m_pageKeys.append(shortcut);
    }
    connect(m_book, &LessonBook::pageShown, this, [this] {
        for (QShortcut *shortcut : std::as_const(m_pageKeys))
            shortcut->setEnabled(!m_book->onContents());
    });
    // A first layout at construction; showEvent repeats these three steps once the window has its
    // size on screen.
    layOut();
    fitPicture();
    sizePicture();
}

LessonClickWindow::~LessonClickWindow() = default;

void LessonClickWindow::buildPageArea() {
    m_pageArea = new QScrollArea(this);
    m_pageArea->setObjectName(QStringLiteral("sbox"));
    m_pageArea->setFrameShape(QFrame::NoFrame);
    // Both scroll bars start off; applyScrollBars turns one on only when the picture is larger
    // than the area that way.
    m_pageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette black = m_pageArea->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_pageArea->setPalette(black);
    m_canvas = new QWidget;
    m_canvas->setPalette(black);
    m_canvas->setAutoFillBackground(true);
    // Everything on the page (picture, region labels, frame, bubble and info panel) is a child of
    // the canvas, so it all scrolls together with the picture.
    m_pageArea->setWidget(m_canvas);

    m_picture = new PagePicture(m_canvas);
    // The filter on the picture gives drag-to-scroll and hides the note panel on a press.
    m_picture->installEventFilter(this);
    m_regionLabels.reserve(RegionLabelCount);
    // The labels are made once, numbered from 1, and reused for every page; drawPage shows only
    // those the page needs.
    for (int i = 1; i <= RegionLabelCount; ++i)
        m_regionLabels.append(new RegionSpot(i, this, m_canvas));

    m_frame = new RegionFrame(m_canvas);
    m_bubbleBox = new BubbleBox(m_canvas);
    m_bubbleText = new QLabel(m_canvas);
    m_bubbleText->setObjectName(QStringLiteral("lblTrans_chinese"));
    m_bubbleText->setWordWrap(true);
    m_bubbleText->setAlignment(Qt::AlignCenter);
    // Mouse events pass through the bubble text to the widgets beneath it.
    m_bubbleText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_bubbleText->hide();
    // The measuring label is never shown; only its font metrics are used, to size bubbles in
    // regionEntered.
    m_measure = new QLabel(m_canvas);
    m_measure->setObjectName(QStringLiteral("lblhint_cankao"));
    QFont measureFont = InstalledFont(QStringLiteral("微软雅黑"));
    measureFont.setPixelSize(20);
    m_measure->setFont(measureFont);
    m_measure->hide();
}

void LessonClickWindow::buildInfoPanel() {
    m_info = new QFrame(m_canvas);
    m_info->setObjectName(QStringLiteral("pnl_info"));
    m_info->resize(InfoPanelSize);
    m_info->setFrameShape(QFrame::Box);
    m_info->setAutoFillBackground(true);
    QPalette panel = m_info->palette();
    panel.setColor(QPalette::Window, QColor(255, 255, 240));
    m_info->setPalette(panel);

    m_infoTitle = new QLabel(QStringLiteral("  学习解读"), m_info);
    m_infoTitle->setObjectName(QStringLiteral("Panel8"));
    m_infoTitle->setAutoFillBackground(true);
    QPalette title = m_infoTitle->palette();
    title.setColor(QPalette::Window, NoteBubbleColor);
    title.setColor(QPalette::WindowText, Qt::white);
    m_infoTitle->setPalette(title);
    // The title bar is the panel's drag handle; eventFilter moves the panel with the pointer.
    m_infoTitle->setCursor(Qt::SizeAllCursor);
    m_infoTitle->setGeometry(0, 0, InfoPanelSize.width(), 30);
    m_infoTitle->installEventFilter(this);

    // The close label only hides the panel; eventFilter colours its × red while the pointer is
    // over it.
    m_infoClose = new ClickableLabel(
        QStringLiteral("Label2"), [this] { m_info->hide(); }, m_info);
    m_infoClose->setText(QStringLiteral("×"));
    m_infoClose->setToolTip(QStringLiteral("关闭本窗口"));
    m_infoClose->setAlignment(Qt::AlignCenter);
    m_infoClose->setPalette(title);
    QFont closeFont = m_infoClose->font();
    closeFont.setPointSize(14);
    m_infoClose->setFont(closeFont);
    m_infoClose->setGeometry(InfoPanelSize.width() - 32, 0, 30, 30);
    m_infoClose->installEventFilter(this);

    m_infoText = new QTextEdit(m_info);
    m_infoText->setObjectName(QStringLiteral("txtinfo"));
    m_infoText->setReadOnly(true);
    // The explanation is for reading only: no menu, and no cut, copy or paste.
    m_infoText->setContextMenuPolicy(Qt::NoContextMenu);
    // No text can be selected by mouse or keyboard; eventFilter also swallows the copy, cut and
    // paste keys.
    m_infoText->setTextInteractionFlags(Qt::NoTextInteraction);
    m_infoText->installEventFilter(this);
    // The text sits 32 pixels down, below the 30-pixel title bar; openNote reapplies these margins
    // for each fitted size.
    m_infoText->setGeometry(4, 32, InfoPanelSize.width() - 8, InfoPanelSize.height() - 36);
    QFont infoFont = InstalledFont(QStringLiteral("微软雅黑"));
    infoFont.setPointSize(12);
    m_infoText->setFont(infoFont);
    m_info->hide();
}

void LessonClickWindow::buildControlArea() {
    m_controlStrip = new ClickableLabel(
        QStringLiteral("pnlcontrol"), [this] { toggleControlArea(); }, this);
    // ">" marks the control area as shown and "<" as hidden; toggleControlArea and showEvent keep
    // this text in step.
    m_controlStrip->setText(QStringLiteral(">"));
    m_controlStrip->setAlignment(Qt::AlignCenter);
    m_controlStrip->setToolTip(QStringLiteral("点击隐藏或显示“控制区”"));
    m_controlStrip->setAutoFillBackground(true);
    QPalette strip = m_controlStrip->palette();
    strip.setColor(QPalette::Window, QColor(70, 78, 92));
    strip.setColor(QPalette::WindowText, Qt::white);
    m_controlStrip->setPalette(strip);

    m_controlArea = new QFrame(this);
    m_controlArea->setObjectName(QStringLiteral("pnlmulu"));
    m_controlArea->setAutoFillBackground(true);
    QPalette area = m_controlArea->palette();
    area.setColor(QPalette::Window, QColor(236, 240, 244));
    area.setColor(QPalette::WindowText, QColor(20, 20, 20));
    m_controlArea->setPalette(area);
    auto *layout = new QVBoxLayout(m_controlArea);
    layout->setContentsMargins(8, 10, 8, 8);
    layout->setSpacing(8);

    m_bookLabel = new ClickableLabel(
        QStringLiteral("lbl_book"), [this] { showVolumeMenu(); }, m_controlArea);
    m_bookLabel->setToolTip(QStringLiteral("点击此处，可以选择课本！"));
    m_bookLabel->setAlignment(Qt::AlignCenter);
    QFont bookFont = InstalledFont(QStringLiteral("微软雅黑"));
    bookFont.setPointSize(14);
    bookFont.setBold(true);
    m_bookLabel->setFont(bookFont);
    layout->addWidget(m_bookLabel);

    // Rows are set for each volume in chooseVolume; the column count is fixed.
    m_grid = new QTableWidget(0, GridColumns, m_controlArea);
    m_grid->setObjectName(QStringLiteral("GridChar"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setDefaultSectionSize(GridCellSize);
    m_grid->verticalHeader()->setDefaultSectionSize(GridCellSize);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width holds every column at cell size, both frame edges and a vertical scroll bar, so
    // the columns fit whether or not that bar shows.
    m_grid->setFixedWidth(GridColumns * GridCellSize + 2 * m_grid->frameWidth() +
                          m_grid->verticalScrollBar()->sizeHint().width());
    QFont gridFont = InstalledFont(QStringLiteral("微软雅黑"));
    gridFont.setPointSize(11);
    m_grid->setFont(gridFont);
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        // Changes made by the window itself, and the -1 indexes a cleared grid reports, never
        // reach the book.
        if (m_syncingGrid || row < 0 || column < 0)
            return;
        // An empty cell cannot be selected: the grid goes back to the page shown.
        if (!m_book->selectCell(row, column))
            syncGrid();
    });
    // A click on the highlighted cell opens its page too: after a contents link to a page that
    // has no cell, the grid still marks the cell of the page before, and the learner clicks it
    // to go back there.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (m_syncingGrid || m_book->cellText(row, column).isEmpty())
            return;
        // Nothing happens when the book is already showing this cell's page at this very row and
        // column, so a click on the page shown doesn't reload it.
        if (m_book->currentPage() != m_book->cellText(row, column) || m_book->gridRow() != row ||
            m_book->gridColumn() != column)
            m_book->selectCell(row, column);
    });
    layout->addWidget(m_grid, 1, Qt::AlignHCenter);

    // The panel is set up in click-to-read mode, and setUp follows construction before it is added
    // to the layout.
    m_recording = new RecordingPanel(m_context.playback().engine(), m_context.dialogs(),
                                     RecorderWindow::ClickToRead, m_context.recordingAvailable(),
                                     m_controlArea);
    m_recording->setMinimumHeight(200);
    m_recording->setUp();
    layout->addWidget(m_recording);
}

void LessonClickWindow::buildBottomBar() {
    m_bottomBar = new QFrame(this);
    m_bottomBar->setObjectName(QStringLiteral("pnlbot"));
    m_bottomBar->setAutoFillBackground(true);
    QPalette bar = m_bottomBar->palette();
    bar.setColor(QPalette::Window, QColor(50, 56, 66));
    m_bottomBar->setPalette(bar);

    // The window opens full screen, so this button starts by offering to leave it.
    m_fullButton = pageButton(QStringLiteral("btnfull"), QStringLiteral("退出全屏"), m_bottomBar);
    m_fullButton->setToolTip(QStringLiteral("全屏显示／退出全屏（F11）"));
    // This order is the order layOut places the buttons in through geometry.button(i), and the
    // indexes the connections below use.
    const QList<QPushButton *> buttons = {
        pageButton(QStringLiteral("btnzoom"), QStringLiteral("缩放与变速"), m_bottomBar),
        m_fullButton,
        pageButton(QStringLiteral("btnmulu"), QStringLiteral("目录"), m_bottomBar),
        pageButton(QStringLiteral("btnpre"), QStringLiteral("上一页"), m_bottomBar),
        pageButton(QStringLiteral("btnnext"), QStringLiteral("下一页"), m_bottomBar),
        pageButton(QStringLiteral("btnexit"), QStringLiteral(" 返回"), m_bottomBar),
    };
    m_pageButtons = buttons;
    connect(buttons[0], &QPushButton::clicked, this,
            [this] { m_zoomMenu->popup(m_bottomBar->mapToGlobal(QPoint(11, 11))); });
    connect(m_fullButton, &QPushButton::clicked, this, &LessonClickWindow::toggleFullScreen);
    connect(buttons[2], &QPushButton::clicked, m_book, &LessonBook::contentsPage);
    connect(buttons[3], &QPushButton::clicked, m_book, &LessonBook::previousPage);
    connect(buttons[4], &QPushButton::clicked, m_book, &LessonBook::nextPage);
    connect(buttons[5], &QPushButton::clicked, this, &QWidget::close);
}

void LessonClickWindow::buildMenus() {
    m_zoomMenu = new QMenu(this);
    m_zoomMenu->setObjectName(QStringLiteral("pmpoplist"));
    const auto item = [](QMenu *menu, const QString &name, const QString &caption) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    m_translation =
        item(m_zoomMenu, QStringLiteral("ntrans"), QStringLiteral("中文翻译（已开启）"));
    m_translation->setCheckable(true);
    m_translation->setChecked(true);
    // Only the caption follows the check here; regionEntered reads the state on each hover, so a
    // change applies from the next hover.
    connect(m_translation, &QAction::toggled, this, [this](bool on) {
        m_translation->setText(on ? QStringLiteral("中文翻译（已开启）")
                                  : QStringLiteral("中文翻译（已关闭）"));
    });
    m_zoomMenu->addSeparator();
    QMenu *fixed = m_zoomMenu->addMenu(QStringLiteral("原始图片放大"));
    fixed->setObjectName(QStringLiteral("N4"));
    fixed->menuAction()->setObjectName(QStringLiteral("N4"));
    // Each fixed scale's lambda captures its own percentage by value.
    for (const FixedScale &scale : FixedScales) {
        const int percent = scale.percent;
        connect(item(fixed, QString::fromUtf16(scale.itemName), QString::fromUtf16(scale.caption)),
                &QAction::triggered, this, [this, percent] { setScale(percent); });
    }
    // Zooming in or out steps from the current scale, and setScale bounds the result.
    connect(item(m_zoomMenu, QStringLiteral("N101"), QStringLiteral("图片放大10%")),
            &QAction::triggered, this, [this] { setScale(ZoomedIn(m_scale)); });
    connect(item(m_zoomMenu, QStringLiteral("N102"), QStringLiteral("图片缩小10%")),
            &QAction::triggered, this, [this] { setScale(ZoomedOut(m_scale)); });
    connect(item(m_zoomMenu, QStringLiteral("N2"), QStringLiteral("默认图片大小")),
            &QAction::triggered, this, [this] {
                // The default size is the scale that fits the page area; setScale then applies it
                // and redraws.
                fitPicture();
                setScale(m_scale);
            });
    m_zoomMenu->addSeparator();
    connect(item(m_zoomMenu, QStringLiteral("N14"), QStringLiteral("提示字号变大")),
            &QAction::triggered, this, [this] { fontStep(true); });
    connect(item(m_zoomMenu, QStringLiteral("N1"), QStringLiteral("提示字号变小")),
            &QAction::triggered, this, [this] { fontStep(false); });
    connect(item(m_zoomMenu, QStringLiteral("N15"), QStringLiteral("默认提示字号")),
            &QAction::triggered, this, [this] { m_bubbleFont = m_defaultBubbleFont; });
    m_zoomMenu->addSeparator();
    connect(item(m_zoomMenu, QStringLiteral("N19"), QStringLiteral("语速变快10%")),
            &QAction::triggered, m_channel, &LessonChannel::faster);
    connect(item(m_zoomMenu, QStringLiteral("N20"), QStringLiteral("语速变慢10%")),
            &QAction::triggered, m_channel, &LessonChannel::slower);
    connect(item(m_zoomMenu, QStringLiteral("N21"), QStringLiteral("正常语速")),
            &QAction::triggered, m_channel, &LessonChannel::normalSpeed);

    m_volumeMenu = new QMenu(this);
    m_volumeMenu->setObjectName(QStringLiteral("popbook"));
    // One action per volume, carrying its book number as data and tooltip and in its object name.
    for (int volume = 1; volume <= VolumeCount; ++volume) {
        const int book = BookNumber(volume);
        QAction *action = m_volumeMenu->addAction(VolumeName(volume));
        action->setObjectName(QStringLiteral("book%1").arg(book));
        action->setToolTip(QString::number(book));
        action->setData(book);
        connect(action, &QAction::triggered, this, [this, book] { chooseVolume(book); });
    }
}

// The show step: the first volume's contents, the control area, the main window out of the way.
void LessonClickWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Only the first show does this; later show events, such as the one after toggleFullScreen
    // changes the window flags, return here.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    m_fullButton->setText(QStringLiteral("退出全屏"));
    raise();
    activateWindow();
    m_recording->checkInputType();
    m_controlShown = true;
    m_controlStrip->setText(QStringLiteral(">"));
    // Laid out again now that the window has its size on screen.
    layOut();
    fitPicture();
    sizePicture();
    // A program limited to one volume shows that volume; its folder may be the only one there.
    const int single = m_context.settings().singleBookNumber();
    chooseVolume(single != 0 ? single : BookNumber(1));
    // The main window stays hidden while the viewer is open; closeEvent brings it back.
    if (m_context.mainWindow)
        m_context.mainWindow->hide();
    setWindowTitle(QGuiApplication::applicationDisplayName() + QStringLiteral("——————图文点读"));
}

void LessonClickWindow::chooseVolume(int bookNumber) {
    const int volume = VolumeOfBook(bookNumber);
    m_bookLabel->setText(QStringLiteral("《") + VolumeName(volume) + QStringLiteral("》▼"));
    // Each volume starts at the normal speed; the recording panel keeps its recording.
    if (m_book->bookNumber() != bookNumber)
        m_channel->normalSpeed();
    // The grid is rebuilt under the guard, so clearing and filling it never sends cell changes to
    // the book.
    m_syncingGrid = true;
    m_grid->clearContents();
    m_book->chooseVolume(bookNumber);
    m_grid->setRowCount(m_book->rowCount());
    for (int row = 0; row < m_book->rowCount(); ++row) {
        for (int column = 0; column < GridColumns; ++column) {
            const QString text = m_book->cellText(row, column);
            auto *cell = new QTableWidgetItem(text);
            cell->setTextAlignment(Qt::AlignCenter);
            if (text.isEmpty())
                cell->setFlags(Qt::NoItemFlags);
            m_grid->setItem(row, column, cell);
        }
    }
    m_syncingGrid = false;
    // With the grid filled, its selection moves to the book's position.
    syncGrid();
}

void LessonClickWindow::showVolumeMenu() {
    // In single-volume mode the menu never opens.
    if (m_context.settings().singleVolumeMode())
        return;
    // The menu opens 60 pixels right of the strip's left edge and 4 pixels above the bottom of the
    // book label.
    const QPoint at(m_controlStrip->x() + 60,
                    m_bookLabel->mapTo(this, QPoint(0, m_bookLabel->height())).y() - 4);
    m_volumeMenu->popup(mapToGlobal(at));
}

void LessonClickWindow::syncGrid() {
    m_syncingGrid = true;
    // The guard keeps this move from reading as a learner's choice; a volume with no rows has no
    // cell to select.
    if (m_book->rowCount() > 0)
        m_grid->setCurrentCell(m_book->gridRow(), m_book->gridColumn());
    m_syncingGrid = false;
}

void LessonClickWindow::layOut() {
    ViewerAreas areas = LayOutViewer(size(), m_controlShown, QSize());
    // The page buttons fit the page area they stand on, whatever the window's width.
    const BottomButtons geometry = BottomButtonGeometry(m_screen.width(), areas.pageArea.width());
    m_bottomBar->resize(geometry.bar);
    QFont font = InstalledFont(QStringLiteral("微软雅黑"));
    font.setPointSize(geometry.fontPointSize);
    for (int i = 0; i < m_pageButtons.size(); ++i) {
        m_pageButtons[i]->setFont(font);
        m_pageButtons[i]->setGeometry(geometry.button(i));
    }
    areas.bottomBar = BottomBarRect(areas.pageArea, geometry.bar);
    m_pageArea->setGeometry(areas.pageArea);
    m_controlStrip->setGeometry(areas.controlStrip);
    // A collapsed control area is hidden, not resized.
    m_controlArea->setVisible(m_controlShown);
    if (m_controlShown)
        m_controlArea->setGeometry(areas.controlArea);
    m_bottomBar->move(areas.bottomBar.topLeft());
    // Raised so the bar stays above the page area.
    m_bottomBar->raise();
}

QRect LessonClickWindow::pictureRect() const {
    return m_picture->geometry();
}

QWidget *LessonClickWindow::regionLabel(int number) const {
    // Returns null for a number outside the label pool.
    return m_regionLabels.value(number - 1);
}

void LessonClickWindow::fitPicture() {
    const QSize nominal(m_context.settings().bookWidth, m_context.settings().bookHeight);
    // The scale that fits the book's nominal page into the area, bounded for that size; it is only
    // computed here, and sizePicture applies it.
    m_scale = BoundedScalePercent(FitScalePercent(m_pageArea->size(), nominal), nominal);
}

void LessonClickWindow::sizePicture() {
    const QSize picture = PictureSize(
        QSize(m_context.settings().bookWidth, m_context.settings().bookHeight), m_scale);
    const int left = PictureLeft(m_pageArea->width(), picture.width());
    m_picture->setGeometry(left, 0, picture.width(), picture.height());
    // The canvas is never smaller than the page area and grows to hold the picture: an 800-pixel
    // picture in a 1000-pixel area keeps a 1000-pixel canvas, and a 1200-pixel one widens it to
    // left plus 1200.
    m_canvas->resize(std::max(m_pageArea->width(), left + picture.width()),
                     std::max(m_pageArea->height(), picture.height()));
}

void LessonClickWindow::applyScrollBars() {
    const QSize picture = m_picture->size();
    m_pageArea->setHorizontalScrollBarPolicy(
        picture.width() > m_pageArea->width() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_pageArea->setVerticalScrollBarPolicy(
        picture.height() > m_pageArea->height() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

// The bars go off, the picture is resized, the book redraws the page so regions follow the new
// scale, and then each bar comes back only if it is needed.
void LessonClickWindow::setScale(int percent) {
    m_scale = BoundedScalePercent(
        percent, QSize(m_context.settings().bookWidth, m_context.settings().bookHeight));
    m_pageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sizePicture();
    m_book->showAgain();
    applyScrollBars();
}

void LessonClickWindow::fontStep(bool bigger) {
    const FontSizeStep step =
        bigger ? BiggerBubbleFont(m_bubbleFont) : SmallerBubbleFont(m_bubbleFont);
    // A refused step explains why in a dialog and keeps the current size.
    if (step.refused) {
        m_context.dialogs().information(
            this, QStringLiteral("字体大小说明！"),
            bigger ? QStringLiteral("您调的字体大小已经非常大了。\r\r不能再大了噢！")
                   : QStringLiteral("当前提示的字体大小已经非常小了。\r\r不能再小了噢！"));
        return;
    }
    m_bubbleFont = step.size;
}

void LessonClickWindow::toggleFullScreen() {
    if (m_fullScreen) {
        m_fullScreen = false;
        // Changing the window flags hides the window, so each branch shows it again.
        setWindowFlags(Qt::Window);
        setGeometry(WindowedGeometry(m_screen));
        m_fullButton->setText(QStringLiteral("全屏显示"));
        show();
    } else {
        m_fullScreen = true;
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setGeometry(m_screen);
        m_fullButton->setText(QStringLiteral("退出全屏"));
        show();
        raise();
        activateWindow();
    }
    layOut();
    // The book goes back to the contents when its grid position is row 0, column 0; otherwise it
    // shows the current page again.
    refit(m_book->gridRow() == 0 && m_book->gridColumn() == 0);
}

// Fits the picture to the page area afresh, then redraws the contents or the current page before
// putting the scroll bars back as needed.
void LessonClickWindow::refit(bool toContents) {
    m_pageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fitPicture();
    sizePicture();
    if (toContents)
        m_book->contentsPage();
    else
        m_book->showAgain();
    applyScrollBars();
}

void LessonClickWindow::toggleControlArea() {
    m_controlShown = !m_controlShown;
    m_controlStrip->setText(m_controlShown ? QStringLiteral(">") : QStringLiteral("<"));
    layOut();
    // The picture is fitted again to the new page area and the current page redrawn.
    refit(false);
}

void LessonClickWindow::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layOut();
    hideHover();
    // The scale stays; the picture keeps its size and is centred again.
    sizePicture();
    // A windowed window that has been shown asks the book to show its page again; otherwise the
    // current regions are simply redrawn.
    if (!m_fullScreen && m_shownOnce)
        m_book->showAgain();
    else
        drawPage();
}

bool LessonClickWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_picture) {
        // A press on the picture hides the note panel; a drag starts only with the left button
        // while a scroll bar is visible, and a null origin means no drag.
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            m_info->hide();
            if (mouse->button() == Qt::LeftButton &&
                (m_pageArea->horizontalScrollBar()->isVisible() ||
                 m_pageArea->verticalScrollBar()->isVisible()))
                m_dragOrigin = mouse->globalPosition().toPoint();
            else
                m_dragOrigin = QPoint();
        } else if (event->type() == QEvent::MouseMove) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if ((mouse->buttons() & Qt::LeftButton) && !m_dragOrigin.isNull()) {
                const QPoint now = mouse->globalPosition().toPoint();
                // The page scrolls against the pointer, and the origin moves each time: a pointer
                // moving 10 pixels right lowers the horizontal value by 10.
                const QPoint offset = now - m_dragOrigin;
                m_pageArea->horizontalScrollBar()->setValue(
                    m_pageArea->horizontalScrollBar()->value() - offset.x());
                m_pageArea->verticalScrollBar()->setValue(m_pageArea->verticalScrollBar()->value() -
                                                          offset.y());
                m_dragOrigin = now;
            }
        }
    } else if (watched == m_infoTitle) {
        // The interpretation panel moves with the pointer, as a window by its title bar.
        if (event->type() == QEvent::MouseButtonPress) {
            // The press point is kept, and each move shifts the panel by the distance since the
            // last one.
            m_infoDragOrigin = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        } else if (event->type() == QEvent::MouseMove &&
                   (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton)) {
            const QPoint now = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            m_info->move(m_info->pos() + now - m_infoDragOrigin);
            m_infoDragOrigin = now;
        }
    } else if (watched == m_infoClose) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QPalette palette = m_infoClose->palette();
            palette.setColor(QPalette::WindowText,
                             event->type() == QEvent::Enter ? Qt::red : Qt::white);
            m_infoClose->setPalette(palette);
        }
    } else if (watched == m_infoText) {
        // ShortcutOverride is checked too, so copy, cut and paste are caught before any shortcut,
        // and returning true stops them.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
                key->matches(QKeySequence::Paste)) {
                event->accept();
                return true;
            }
        }
    }
    // Every other event goes on as usual.
    return QWidget::eventFilter(watched, event);
}

// Esc closes what a learner expects it to: the interpretation panel first, then full screen
// (the window keeps going with a border). The window itself closes only by "返回". F11 switches
// full screen on and off.
void LessonClickWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F11 && event->modifiers() == Qt::NoModifier) {
        m_fullButton->click(); // as "全屏显示"/"退出全屏" does
        event->accept();
        return;
    }
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Esc first hides a visible note panel, and only otherwise leaves full screen.
    if (m_info->isVisible())
        m_info->hide();
    else if (m_fullScreen)
        toggleFullScreen();
    event->accept();
}

void LessonClickWindow::closeEvent(QCloseEvent *event) {
    // The recorder's window is closed and playback stopped before the viewer goes.
    m_recording->recorder().closeWindow();
    m_channel->stop();
    // The main window was moved off the screen when the viewer opened.
    if (QWidget *main = m_context.mainWindow) {
        RestoreFromOffscreen(main, 5000);
        // showEvent hid the main window, so it is shown again if still hidden.
        if (main->isHidden())
            main->show();
        main->raise();
        main->activateWindow();
    }
    QWidget::closeEvent(event);
}
