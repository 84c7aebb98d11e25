#include "app/MainWindow.h"

#include "app/Artwork.h"
#include "app/ModuleArea.h"
#include "app/ModulePage.h"
#include "app/StatusPanels.h"
#include "app/UnitSelection.h"
#include "common/Dialogs.h"
#include "common/InstalledFont.h"
#include "context/OffscreenShift.h"
#include "context/ProgramContext.h"
#include "context/ProgramSound.h"
#include "context/RecordsRecovery.h"
#include "drills/DictationPanel.h"
#include "drills/KeyPointsWindow.h"
#include "drills/LetterCompletionPanel.h"
#include "drills/ListeningChoicePanel.h"
#include "drills/WordMemoryPanel.h"
#include "lessons/LessonClickWindow.h"
#include "lessons/WordStudyWindow.h"
#include "lessons/WordTableWindow.h"
#include "testpaper/PaperWindow.h"
#include "wordbook/EasyMemoRangeWindow.h"
#include "wordbook/KeyboardGameWindow.h"
#include "wordbook/NewWordBookWindow.h"
#include "wordbook/NewWordPracticeWindow.h"
#include "wordbook/SpellingWindow.h"
#include "wordbook/StudyProgressWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString NoWordsTitle = QStringLiteral("学习说明！");
const QString NoWordsText =
    QStringLiteral("您当前选择的单元，对应的课本中不包含相应的单词内容！\r\r\r"
                   "请选择其它单元进行相关单词的学习与训练！");
const QString NewWordNoteTitle = QStringLiteral("生词说明！");
const QString NewWordNoteText =
    QStringLiteral("[生词本]中的生词，是单词学习训练时，自动将做错的单词添加进的。\r\r\r"
                   "你也可以在学习单词或练习时，手动添加单词至生词本！\r\r\r"
                   "在初次软件时，生词本中是没有生词的！\r\r\r"
                   "通过生词本，可以查看单词的训练次数及正确率，还可以对生词重新测试。");

// Codes of the buttons that form the module group: at most one of them is down.
const QStringList ModuleGroup = {QStringLiteral("kwxx"), QStringLiteral("dcxx"),
                                 QStringLiteral("dclx"), QStringLiteral("dctx")};

// Where a paper entry of the test-paper menu leads.
constexpr const char *PaperBookProperty = "book";
constexpr const char *PaperVolumeNameProperty = "volumeName";
constexpr const char *VolumeProperty = "volume";

// How long after the first frame the sound devices open.
constexpr int SoundDevicesDelayMs = 100;

} // namespace

MainWindow::MainWindow(ProgramContext &context, QWidget *parent)
    : QMainWindow(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("Tfrm_Main"));
    setWindowTitle(QStringLiteral("Veltaro"));
    setMinimumSize(600, 450);
    m_context.mainWindow = this;

    buildToolbar();

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_tree = new QTreeWidget(m_splitter);
    m_tree->setObjectName(QStringLiteral("tv_mulu"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setIconSize(QSize(20, 20));
    m_tree->setIndentation(18);
    m_tree->setMinimumWidth(150);
    // Long unit names scroll sideways instead of being cut short.
    m_tree->header()->setStretchLastSection(false);
    m_tree->setTextElideMode(Qt::ElideNone);
    {
        // The chosen unit stays marked while the learner works elsewhere.
        QPalette palette = m_tree->palette();
        for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
            palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
        m_tree->setPalette(palette);
        QFont font = InstalledFont(QStringLiteral("微软雅黑"));
        font.setPointSize(10);
        m_tree->setFont(font);
    }
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { chooseTreeUnit(); });
    m_moduleArea = new ModuleArea(m_splitter);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_moduleArea);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({282, 1000});
    m_splitter->setChildrenCollapsible(false);
    setCentralWidget(m_splitter);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("sb_state"));
    m_statusBar->setFixedHeight(36);
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setFocusPolicy(Qt::ClickFocus);
    m_statusPanels = new StatusPanels(m_statusBar);
    m_statusBar->addWidget(m_statusPanels, 1);
    setStatusBar(m_statusBar);

    m_paperHost = new QWidget(this);
    m_paperHost->setObjectName(QStringLiteral("pnl_shijuan"));
    m_paperHost->setLayout(new QVBoxLayout);
    m_paperHost->layout()->setContentsMargins(0, 0, 0, 0);
    m_paperHost->hide();

    ModulePage *page = m_moduleArea->page();
    connect(page, &ModulePage::tileHovered, this, [this] {
        m_context.playShared(m_context.layout().feedbackSound(QStringLiteral("move.mp3")));
    });
    connect(page, &ModulePage::tileClicked, this, &MainWindow::openTile);

    buildMenus();
    buildTimers();
    buildDrillPanels();

    // Start-up, in the order the frame relies on: voice, menus, the paper menu timer. The
    // engine's version is checked, the recording probe run and the output device opened after
    // the first frame (or when a window needs them sooner): the window never waits for the
    // sound library or the sound server.
    m_femaleVoice->setChecked(true);
    m_maleVoice->setChecked(false);
    m_context.unit = CurrentUnit{};
    m_context.dictation = DictationState{};
    m_timers.value(QStringLiteral("tim_menu"))->start();
    m_firstShow = true;

    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    m_context.mainWindow = nullptr;
}

QToolButton *MainWindow::addButton(const QString &name, const QString &code,
                                   const QString &caption) {
    auto *button = new QToolButton(m_toolbar);
    button->setObjectName(name);
    button->setText(caption);
    button->setProperty("hint", code);
    button->setIcon(Artwork::ToolbarIcon(code));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(119, 79);
    button->setAutoRaise(true);
    m_toolbar->addWidget(button);
    m_buttons.insert(code, button);
    return button;
}

void MainWindow::buildToolbar() {
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("TOBzhuanti"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(44, 44));
    m_toolbar->setFixedHeight(80);
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolbar->toggleViewAction()->setVisible(false);
    {
        QFont font = InstalledFont(QStringLiteral("微软雅黑"));
        font.setPointSize(10);
        m_toolbar->setFont(font);
    }
    addToolBar(Qt::TopToolBarArea, m_toolbar);

    auto *lesson = addButton(QStringLiteral("TB_kwxx"), QStringLiteral("kwxx"),
                             QStringLiteral("   课文学习   "));
    auto *wordStudy = addButton(QStringLiteral("tb_wordStudy"), QStringLiteral("dcxx"),
                                QStringLiteral("   单词学习   "));
    auto *practice = addButton(QStringLiteral("tb_word_practice"), QStringLiteral("dclx"),
                               QStringLiteral("   单词练习   "));
    auto *papers = addButton(QStringLiteral("tb_tbcs"), QStringLiteral("jzlx"),
                             QStringLiteral("   同步测试   "));
    m_toolbar->addSeparator();
    auto *dictation = addButton(QStringLiteral("TB_listenAndWrite"), QStringLiteral("dctx"),
                                QStringLiteral("  单词听写  "));
    auto *easy = addButton(QStringLiteral("tb_qsbdc"), QStringLiteral("qsbdc"),
                           QStringLiteral("轻松背单词"));
    m_toolbar->addSeparator();
    addButton(QStringLiteral("TB_Szb"), QStringLiteral("scb"), QStringLiteral("  生词本  "));
    addButton(QStringLiteral("ToolButton1"), QStringLiteral("zxxx"),
              QStringLiteral("  专项内容  "));
    m_toolbar->addSeparator();
    addButton(QStringLiteral("ToolButton3"), QStringLiteral("sz"), QStringLiteral("  设  置  "));

    for (const QString &code : ModuleGroup)
        m_buttons.value(code)->setCheckable(true);
    papers->setCheckable(true); // raised by word study like the module buttons
    connect(lesson, &QToolButton::clicked, this, &MainWindow::openLessons);
    connect(wordStudy, &QToolButton::clicked, this, &MainWindow::openWordStudy);
    connect(practice, &QToolButton::clicked, this, &MainWindow::openWordPractice);
    connect(dictation, &QToolButton::clicked, this, &MainWindow::openDictation);
    connect(easy, &QToolButton::clicked, this, &MainWindow::openEasyMemorisation);
    connect(papers, &QToolButton::clicked, papers, [papers] { papers->setChecked(false); });
}

int MainWindow::widestCaption(std::size_t sizeIndex) {
    // Measured only when asked: each caption size loads a font of its own, and the fitting asks
    // for a smaller size only when the larger ones do not fit.
    int &widest = m_widestCaption[sizeIndex];
    if (widest > 0)
        return widest;
    QFont font = m_toolbar->font();
    font.setPointSize(ToolbarFitting::PointSizes[sizeIndex]);
    const QFontMetrics metrics(font);
    // The captions' own spaces only pad them; their letters are what must fit a narrowed button.
    for (const QToolButton *button : std::as_const(m_buttons))
        widest = qMax(widest, metrics.horizontalAdvance(button->text().trimmed()));
    return widest;
}

void MainWindow::fitToolbar() {
    const QStyle *style = m_toolbar->style();
    const QMargins margins = m_toolbar->contentsMargins();
    const int frame = style->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, m_toolbar) +
                      style->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, m_toolbar);
    const int spacing = style->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, m_toolbar);
    const int separator = style->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, m_toolbar);
    const int items = m_toolbar->actions().size();
    const int separators = items - int(m_buttons.size());
    // A few pixels to spare, so that rounding never tips the last button into the overflow.
    constexpr int Spare = 4;
    const int available = width() - margins.left() - margins.right() - 2 * frame -
                          (items - 1) * spacing - separators * separator - Spare;
    const ToolbarFit fit =
        ToolbarFitting::Fit(available, int(m_buttons.size()),
                            [this](std::size_t sizeIndex) { return widestCaption(sizeIndex); });
    if (fit == m_toolbarFit)
        return;
    m_toolbarFit = fit;
    QFont font = m_toolbar->font();
    font.setPointSize(fit.pointSize);
    m_toolbar->setFont(font);
    m_toolbar->setIconSize(QSize(fit.iconSize, fit.iconSize));
    for (QToolButton *button : std::as_const(m_buttons))
        button->setFixedSize(fit.buttonWidth, 79);
}

void MainWindow::clearHoverAfterMenu(QToolButton *button) {
    // The open menu takes the mouse, so the button never hears that the pointer left it and
    // would stay drawn as hovered; once the menu is gone it is told, unless the pointer is
    // really back over it.
    if (button->rect().contains(button->mapFromGlobal(QCursor::pos())))
        return;
    if (button->testAttribute(Qt::WA_UnderMouse)) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        button->setAttribute(Qt::WA_UnderMouse, false);
    }
    button->update();
}

void MainWindow::buildMenus() {
    m_paperMenu = new QMenu(this);
    m_paperMenu->setObjectName(QStringLiteral("pop_ceshi"));
    for (int volume = 1; volume <= VolumeCount; ++volume) {
        QMenu *entry = m_paperMenu->addMenu(VolumeName(volume));
        entry->setObjectName(QStringLiteral("pop_ceshi_book%1").arg(BookNumber(volume)));
        entry->menuAction()->setProperty(PaperBookProperty, BookNumber(volume));
        m_paperVolumeMenus.append(entry);
    }

    m_newWordMenu = new QMenu(this);
    m_newWordMenu->setObjectName(QStringLiteral("popshengzi"));
    QAction *book = m_newWordMenu->addAction(QStringLiteral("我的生词本"));
    book->setObjectName(QStringLiteral("mnu_scb"));
    connect(book, &QAction::triggered, this, [this] {
        stopDictationTimers();
        if (m_windows.newWordBook)
            m_windows.newWordBook->show();
        hide();
    });
    m_practiceMenu = m_newWordMenu->addMenu(QStringLiteral("生词练习"));
    m_practiceMenu->setObjectName(QStringLiteral("mnu_sclx"));
    for (int volume = 1; volume <= VolumeCount; ++volume) {
        QAction *entry = m_practiceMenu->addAction(VolumeName(volume) + QStringLiteral("__生词"));
        entry->setObjectName(QStringLiteral("mnu_sclx%1").arg(volume));
        entry->setProperty(VolumeProperty, volume);
        entry->setToolTip(VolumeName(volume));
        entry->setStatusTip(VolumeName(volume));
        connect(entry, &QAction::triggered, this, [this, volume] {
            NewWordPracticeWindow *practice = m_windows.newWordPractice;
            if (!practice)
                return;
            const QString name = VolumeName(volume);
            practice->setVolume(volume);
            practice->setOpenerMark(QString());
            practice->setWindowTitle(QStringLiteral("生词练习————") + name);
            practice->titleLabel()->setText(name + QStringLiteral("生词练习"));
            ShiftOffscreen(this, 8000);
            practice->show();
        });
    }
    QAction *note = m_newWordMenu->addAction(QStringLiteral("生词说明"));
    note->setObjectName(QStringLiteral("mnu_scsm"));
    connect(note, &QAction::triggered, this,
            [this] { m_context.dialogs().information(this, NewWordNoteTitle, NewWordNoteText); });

    m_specialMenu = new QMenu(this);
    m_specialMenu->setObjectName(QStringLiteral("popzxxx"));
    QAction *table = m_specialMenu->addAction(QStringLiteral("单词表"));
    table->setObjectName(QStringLiteral("mnu_dcb"));
    connect(table, &QAction::triggered, this, [this] {
        if (m_windows.wordTable)
            m_windows.wordTable->show();
        hide();
    });
    QAction *keyboard = m_specialMenu->addAction(QStringLiteral("键盘练习"));
    keyboard->setObjectName(QStringLiteral("mnu_jplx"));
    connect(keyboard, &QAction::triggered, this, [this] {
        // A running dictation is restarted through its own button before the game opens.
        if (m_timers.value(QStringLiteral("tim_tx"))->isActive())
            openDictation();
        if (m_windows.keyboardGame)
            m_windows.keyboardGame->show();
    });

    QAction *progress = m_specialMenu->addAction(QStringLiteral("学习进度"));
    progress->setObjectName(QStringLiteral("mnu_xxjd"));
    connect(progress, &QAction::triggered, this, [this] {
        auto *window = findChild<StudyProgressWindow *>(QString(), Qt::FindDirectChildrenOnly);
        if (!window) {
            window = new StudyProgressWindow(m_context, this);
            window->move(geometry().center() - window->rect().center());
        }
        window->showVolume(m_context.unit.volume > 0 ? m_context.unit.volume : 1);
        window->show();
        window->raise();
        window->activateWindow();
    });

    m_settingsMenu = new QMenu(this);
    m_settingsMenu->setObjectName(QStringLiteral("popset"));
    QMenu *voice = m_settingsMenu->addMenu(QStringLiteral("单词发音"));
    voice->setObjectName(QStringLiteral("mnu_voice"));
    auto *voices = new QActionGroup(this);
    voices->setExclusive(true);
    m_femaleVoice = voice->addAction(QStringLiteral("女声"));
    m_femaleVoice->setObjectName(QStringLiteral("mnu_female"));
    m_maleVoice = voice->addAction(QStringLiteral("男生"));
    m_maleVoice->setObjectName(QStringLiteral("mnu_male"));
    for (QAction *action : {m_femaleVoice, m_maleVoice}) {
        action->setCheckable(true);
        voices->addAction(action);
    }
    connect(m_femaleVoice, &QAction::triggered, this, [this] { chooseVoice(false); });
    connect(m_maleVoice, &QAction::triggered, this, [this] { chooseVoice(true); });
    QAction *restore = m_settingsMenu->addAction(QStringLiteral("恢复学习记录…"));
    restore->setObjectName(QStringLiteral("mnu_restore"));
    connect(restore, &QAction::triggered, this,
            [this] { RestoreRecordsFromBackup(m_context, this); });

    const struct {
        const char16_t *code;
        QMenu *menu;
    } dropDowns[] = {{u"jzlx", m_paperMenu},
                     {u"scb", m_newWordMenu},
                     {u"zxxx", m_specialMenu},
                     {u"sz", m_settingsMenu}};
    for (const auto &dropDown : dropDowns) {
        QToolButton *button = m_buttons.value(QString::fromUtf16(dropDown.code));
        button->setMenu(dropDown.menu);
        button->setPopupMode(QToolButton::InstantPopup);
        connect(dropDown.menu, &QMenu::aboutToHide, button, [this, button] {
            QTimer::singleShot(0, button, [this, button] { clearHoverAfterMenu(button); });
        });
    }
}

void MainWindow::buildTimers() {
    const struct {
        const char16_t *name;
        int interval;
    } timers[] = {{u"tim_menu", 1000},     {u"tim_dcjy", 1},
                  {u"tim_word_rember", 1}, {u"tim_word_lessonchoice", 1500},
                  {u"Timer1", 5500},       {u"tim_buquanword", 2000},
                  {u"tim_shape", 500},     {u"tim_tx", 15000},
                  {u"tim_left", 1000}};
    for (const auto &entry : timers) {
        auto *timer = new QTimer(this);
        timer->setObjectName(QString::fromUtf16(entry.name));
        timer->setInterval(entry.interval);
        m_timers.insert(timer->objectName(), timer);
    }
    QTimer *menu = m_timers.value(QStringLiteral("tim_menu"));
    menu->setSingleShot(true);
    connect(menu, &QTimer::timeout, this, &MainWindow::buildPaperMenu);
}

void MainWindow::buildDrillPanels() {
    // The panels are empty frames until a drill first starts in them.
    const auto timer = [this](const char16_t *name) {
        return m_timers.value(QString::fromUtf16(name));
    };
    m_wordMemory = new WordMemoryPanel(m_context, timer(u"tim_dcjy"), timer(u"tim_word_rember"));
    m_listening =
        new ListeningChoicePanel(m_context, timer(u"tim_word_lessonchoice"), timer(u"Timer1"));
    m_letters = new LetterCompletionPanel(m_context, timer(u"tim_buquanword"), timer(u"tim_shape"));
    m_dictation = new DictationPanel(m_context, timer(u"tim_tx"), timer(u"tim_left"));
    for (QFrame *panel :
         std::initializer_list<QFrame *>{m_wordMemory, m_listening, m_letters, m_dictation})
        m_moduleArea->addDrillPanel(panel);
    connect(m_wordMemory, &WordMemoryPanel::leave, this, &MainWindow::leaveDrill);
    connect(m_listening, &ListeningChoicePanel::leave, this, &MainWindow::leaveDrill);
    connect(m_listening, &ListeningChoicePanel::practicePageRequested, this,
            &MainWindow::openWordPractice);
    connect(m_letters, &LetterCompletionPanel::leave, this, &MainWindow::leaveDrill);
    connect(m_dictation, &DictationPanel::noWords, this,
            [this] { m_moduleArea->showOnly(m_moduleArea->notice()); });
    // A drill takes its keys while it is up, whichever control has the focus.
    setKeyPreview([this](QKeyEvent *event) {
        if (m_letters->isVisible())
            return m_letters->handleKey(event);
        if (m_wordMemory->isVisible())
            return m_wordMemory->handleKey(event);
        return m_listening->isVisible() && m_listening->handleKey(event);
    });
}

void MainWindow::leaveDrill() {
    m_timers.value(QStringLiteral("tim_shape"))->stop();
    for (QWidget *panel : std::initializer_list<QWidget *>{m_wordMemory, m_listening, m_letters})
        panel->hide();
    m_moduleArea->page()->show();
}

void MainWindow::chooseVoice(bool male) {
    m_femaleVoice->setChecked(!male);
    m_maleVoice->setChecked(male);
    m_context.chooseVoice(male ? Voice::Male : Voice::Female);
}

void MainWindow::setModuleDown(const QString &code) {
    for (const QString &member : ModuleGroup)
        m_buttons.value(member)->setChecked(member == code);
}

bool MainWindow::isDown(const QString &code) const {
    return m_buttons.value(code)->isChecked();
}

void MainWindow::loadContentTree() {
    m_tree->clear();
    QHash<QPair<int, int>, QIcon> icons;
    std::function<void(QTreeWidgetItem *, const ContentTreeNode &)> addChildren =
        [&](QTreeWidgetItem *item, const ContentTreeNode &node) {
            const QPair<int, int> key(node.imageIndex, node.selectedIndex);
            if (!icons.contains(key)) {
                QIcon icon;
                icon.addPixmap(Artwork::TreePicture(node.imageIndex), QIcon::Normal);
                icon.addPixmap(Artwork::TreePicture(node.selectedIndex), QIcon::Selected);
                icons.insert(key, icon);
            }
            item->setIcon(0, icons.value(key));
            item->setText(0, node.caption);
            item->setToolTip(0, node.caption);
            for (const ContentTreeNode &child : node.children)
                addChildren(new QTreeWidgetItem(item), child);
        };
    const QSignalBlocker quiet(m_tree);
    for (const ContentTreeNode &top : m_context.tree.topLevel)
        addChildren(new QTreeWidgetItem(m_tree), top);
    m_tree->expandAll();
    m_tree->resizeColumnToContents(0);
    m_tree->setCurrentItem(nullptr);
}

void MainWindow::chooseTreeUnit() {
    QTreeWidgetItem *item = m_tree->currentItem();
    // Top and volume nodes leave the current unit as it is.
    if (!item || item->childCount() > 0)
        return;
    QTreeWidgetItem *volumeNode = item->parent();
    QTreeWidgetItem *topNode = volumeNode ? volumeNode->parent() : nullptr;
    if (!topNode)
        return; // a leaf above the unit level is no unit
    UnitPlace place;
    place.volume = topNode->indexOfChild(volumeNode) + 1;
    place.unit = volumeNode->indexOfChild(item) + 1;
    place.topCaption = topNode->text(0);
    place.unitCaption = item->text(0);

    CurrentUnit &unit = m_context.unit;
    unit.title = CurrentUnitTitle(place.topCaption, place.unitCaption);
    m_statusPanels->setPanelText(2, QStringLiteral("正在学习：") + unit.title);
    QString error;
    m_unitLoaded = LoadCurrentUnit(m_context.layout(), place, unit, &error);
    if (!m_unitLoaded) {
        m_context.dialogs().error(this, QStringLiteral("读取单词出错！"),
                                  QStringLiteral("无法读取单词文件：\n") + unit.wordFilePath);
        return;
    }

    if (isDown(QStringLiteral("dcxx")))
        openWordStudy();
    else if (isDown(QStringLiteral("dclx")))
        openWordPractice();
    else if (isDown(QStringLiteral("dctx")))
        openDictation();
    else if (isDown(QStringLiteral("kwxx")))
        openLessons();
}

void MainWindow::stopDictationTimers() {
    m_timers.value(QStringLiteral("tim_tx"))->stop();
    m_timers.value(QStringLiteral("tim_left"))->stop();
}

void MainWindow::closeSpelling() {
    if (m_spelling) {
        m_spelling->close();
        m_spelling->deleteLater();
        m_spelling = nullptr;
    }
}

void MainWindow::closeModuleWindows() {
    // Closed, not only hidden, so that its recording and sounds stop with it.
    if (m_wordStudy)
        m_wordStudy->close();
    closeSpelling();
}

void MainWindow::showModule(const QString &code) {
    m_statusBar->setFocus();
    ModulePage *page = m_moduleArea->page();
    if (code == QLatin1String("kwxx") || code == QLatin1String("dclx")) {
        stopDictationTimers();
        m_timers.value(QStringLiteral("tim_shape"))->stop();
        closeModuleWindows();
        setModuleDown(code);
        m_moduleArea->showOnly(page);
        if (code == QLatin1String("kwxx"))
            page->showLessonTiles();
        else
            page->showPracticeTiles();
    } else if (code == QLatin1String("dcjy") || code == QLatin1String("tylx") ||
               code == QLatin1String("bqdc")) {
        m_moduleArea->showOnly(m_moduleArea->panel(QStringLiteral("pnl_") + code));
    } else if (code == QLatin1String("dctx")) {
        // The dictation module: a dictation under way is dropped; entering shows the panel.
        stopDictationTimers();
        m_timers.value(QStringLiteral("tim_shape"))->stop();
        m_dictation->abandon();
        closeModuleWindows();
        m_moduleArea->hideAllPanels();
        setModuleDown(code);
    }
    // "tbcs" changes nothing.
}

void MainWindow::showNoWords() {
    m_moduleArea->showOnly(m_moduleArea->notice());
    m_context.dialogs().information(this, NoWordsTitle, NoWordsText);
}

void MainWindow::openLessons() {
    showModule(QStringLiteral("kwxx"));
}

void MainWindow::openWordStudy() {
    setModuleDown(QStringLiteral("dcxx"));
    if (!m_context.unit.hasWords()) {
        closeModuleWindows();
        showNoWords();
        return;
    }
    if (m_wordStudy) {
        m_wordStudy->close(); // shown again below, which reads the new unit
    } else {
        m_wordStudy = new WordStudyWindow(m_context, m_moduleArea);
        connect(m_wordStudy, &WordStudyWindow::practiceRequested, this,
                &MainWindow::openWordPractice);
        m_moduleArea->adoptChildWindow(m_wordStudy);
    }
    m_moduleArea->hideAllPanels();
    m_buttons.value(QStringLiteral("jzlx"))->setChecked(false);
    stopDictationTimers();
    if (m_spelling && m_spelling->isVisible())
        closeSpelling();
    // The module page stays behind the word study window.
    m_moduleArea->page()->show();
    m_moduleArea->adoptChildWindow(m_wordStudy);
    m_wordStudy->show();
}

void MainWindow::openWordPractice() {
    showModule(QStringLiteral("dclx"));
    if (!m_context.unit.hasWords())
        showNoWords();
}

void MainWindow::openDictation() {
    showModule(QStringLiteral("dctx"));
    m_dictation->setResultWindow(m_windows.dictationList);
    m_dictation->enter();
}

void MainWindow::openEasyMemorisation() {
    if (m_windows.easyMemoRange)
        m_windows.easyMemoRange->show();
}

void MainWindow::openTile(int number) {
    switch (number) {
    case 1: {
        auto *viewer = new LessonClickWindow(m_context);
        viewer->show();
        ShiftOffscreen(this, 5000);
        break;
    }
    case 2: {
        if (!m_keyPoints)
            m_keyPoints = new KeyPointsWindow(m_context, this);
        m_keyPoints->setUnit(BookNumber(m_context.unit.volume), m_context.unit.unit);
        const QTreeWidgetItem *selected = m_tree->currentItem();
        const QString name =
            !selected || selected->childCount() > 0 ? m_context.unit.title : selected->text(0);
        m_keyPoints->titleLabel()->setText(QStringLiteral("　　　") + name +
                                           QStringLiteral("基础知识点归纳"));
        m_keyPoints->show();
        break;
    }
    case 3:
        m_context.dictation.position = 0;
        showModule(QStringLiteral("dcjy"));
        m_wordMemory->start();
        break;
    case 4:
        if (!m_listening->canStart())
            break; // too few words: the learner was told, the page stays
        m_context.dictation.position = 0;
        showModule(QStringLiteral("tylx"));
        m_listening->start();
        break;
    case 5:
        m_context.dictation.position = 0;
        showModule(QStringLiteral("bqdc"));
        m_letters->start();
        m_letters->setFocus();
        break;
    case 6:
        closeSpelling();
        m_spelling = new SpellingWindow(m_context, m_moduleArea);
        m_moduleArea->adoptChildWindow(m_spelling);
        m_spelling->show();
        break;
    default:
        break;
    }
}

void MainWindow::buildPaperMenu() {
    m_timers.value(QStringLiteral("tim_menu"))->stop();
    m_paperPlan = PlanPaperMenu(m_context.settings(), m_context.layout());
    auto addPaper = [this](QMenu *menu, const QString &name, int book, const QString &volumeName) {
        QAction *entry = menu->addAction(Artwork::PaperIcon(),
                                         QString(name).replace(u'&', QStringLiteral("&&")));
        entry->setData(name);
        entry->setProperty(PaperBookProperty, book);
        entry->setProperty(PaperVolumeNameProperty, volumeName);
        connect(entry, &QAction::triggered, this,
                [this, name, book, volumeName] { openPaper(name, book, volumeName); });
    };
    if (m_paperPlan.flat) {
        for (QMenu *volume : std::as_const(m_paperVolumeMenus))
            volume->menuAction()->deleteLater();
        qDeleteAll(m_paperVolumeMenus);
        m_paperVolumeMenus.clear();
        m_paperMenu->clear();
        for (const QString &name : std::as_const(m_paperPlan.flatPapers))
            addPaper(m_paperMenu, name, m_context.settings().singleBookNumber(), QString());
        return;
    }
    for (const PaperMenuPlan::Volume &volume : std::as_const(m_paperPlan.volumes)) {
        QMenu *menu = m_paperVolumeMenus.value(volume.volume - 1);
        if (!menu)
            continue;
        for (const QString &name : volume.papers)
            addPaper(menu, name, volume.book, volume.name);
    }
}

void MainWindow::openPaper(const QString &paperName, int book, const QString &volumeName) {
    if (m_paper) {
        m_paper->disconnect(this);
        m_paper->deleteLater();
    }
    m_paperHost->move(-5000, 0);
    m_paper = new PaperWindow(m_context, m_paperHost);
    m_paperHost->layout()->addWidget(m_paper);
    const PaperChoice choice = ChoosePaper(m_paperPlan, paperName, book, volumeName);
    m_paper->setPaper(choice.paperName, choice.bookFolder);
    m_paper->shownTitle()->setText(choice.shownTitle);
    m_paper->shownTitle()->show();
    m_paper->title()->setText(QString());
    m_paper->clock()->setText(QStringLiteral("计时开始"));
    connect(m_paper, &PaperWindow::closed, this, &MainWindow::closePaper);

    m_paperHost->setGeometry(rect());
    m_paperHost->show();
    m_paperHost->raise();
    m_paper->show();
    m_paperHost->move(0, 0);
    m_statusBar->hide();
    stopDictationTimers();
    m_timers.value(QStringLiteral("tim_shape"))->stop();
}

void MainWindow::closePaper() {
    m_paperHost->hide();
    m_statusBar->show();
    if (m_paper) {
        m_paper->deleteLater();
        m_paper = nullptr;
    }
}

void MainWindow::firstShow() {
    m_firstShow = false;
    // The first module may want a sound (word study pronounces its first word): it plays once
    // the devices open, just after the first frame.
    if (!m_soundDevicesRequested)
        m_context.holdSoundDevices();
    loadContentTree();
    if (!m_context.tree.complete()) {
        // Without the contents the window would stand empty with no word and no reason given.
        const QString path = QDir::toNativeSeparators(m_context.layout().unitTreeFile());
        const bool readable = !path.isEmpty() && QFileInfo(path).isReadable();
        // An edition code that leads outside the content folder is refused by the path
        // resolver; the box names the file as the code asked for it, and says why.
        const QString edition = m_context.layout().editionCode();
        const QString shown =
            !path.isEmpty()
                ? path
                : QDir::toNativeSeparators(QStringLiteral("Data/%1/xml/unit.xml").arg(edition)) +
                      QStringLiteral("\n课本版本 BanBen=“%1”指向内容文件夹 Data 以外，不能读取。")
                          .arg(edition);
        m_context.dialogs().error(this, QStringLiteral("读取课本目录出错！"),
                                  readable
                                      ? QStringLiteral("课本目录文件有错误，目录不完整：\n") + shown
                                      : QStringLiteral("无法读取课本目录文件：\n") + shown);
    }
    // The first unit is the first child of the first child of the first top node.
    QTreeWidgetItem *top = m_tree->topLevelItem(0);
    QTreeWidgetItem *volume = top ? top->child(0) : nullptr;
    QTreeWidgetItem *unit = volume ? volume->child(0) : nullptr;
    if (!unit)
        return;
    // Selecting the unit and opening the start module are one step: a unit whose words
    // cannot be read opens no module.
    m_unitLoaded = false;
    m_tree->setCurrentItem(unit);
    if (!m_unitLoaded)
        return;
    if (m_context.settings().lessonModuleAtStart) {
        setModuleDown(QStringLiteral("kwxx"));
        openLessons();
    } else {
        setModuleDown(QStringLiteral("dcxx"));
        openWordStudy();
    }
}

void MainWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (m_firstShow)
        firstShow();
    m_statusPanels->setPanelText(0, QStringLiteral("软件版本：") + Version);
    m_statusPanels->setPanelText(1, QStringLiteral("教材版本：《") +
                                        m_context.settings().publisher + QStringLiteral("》"));
    setWindowTitle(QStringLiteral("Veltaro"));
}

void MainWindow::hideEvent(QHideEvent *event) {
    QMainWindow::hideEvent(event);
    // Minimising is no reason to stop dictating; only a window taking this one's place is.
    if (event->spontaneous())
        return;
    m_timers.value(QStringLiteral("tim_tx"))->stop();
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // While a paper is open, a close request closes only the paper.
    if (m_paper && m_paper->isVisible()) {
        event->ignore();
        m_paper->close();
        return;
    }
    m_context.sound().release();
    m_context.unit = CurrentUnit{};
    event->accept();
    Q_EMIT programEnding();
}

void MainWindow::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    fitToolbar();
    if (m_paperHost->isVisible())
        m_paperHost->setGeometry(rect());
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    if (!m_soundDevicesRequested && watched == this && event->type() == QEvent::Paint) {
        // The first frame is being drawn: the sound devices open a moment after it is on
        // screen, long before a learner's first click could want a sound (a window that plays
        // sooner opens them itself).
        m_soundDevicesRequested = true;
        QTimer::singleShot(SoundDevicesDelayMs, this, [this] { m_context.openSoundDevices(); });
    }
    if (m_keyPreview &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        // A key a control ignores travels on to its parents, and the filter sees the same event
        // again at each of them; the window looks at every key once, where it arrives first.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != this)
            return QMainWindow::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        const bool passedOn = event == m_previewedEvent && m_previewedAt &&
                              widget->isAncestorOf(m_previewedAt) &&
                              int(event->type()) == m_previewedType &&
                              key->key() == m_previewedKey && key->timestamp() == m_previewedTime;
        m_previewedEvent = event;
        m_previewedAt = widget;
        m_previewedType = int(event->type());
        m_previewedKey = key->key();
        m_previewedTime = key->timestamp();
        if (!passedOn && m_keyPreview(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
