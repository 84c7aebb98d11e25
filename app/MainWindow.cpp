#include "app/MainWindow.h"

#include "app/Artwork.h"
#include "app/ContentTreeView.h"
#include "app/ModuleArea.h"
#include "app/ModulePage.h"
#include "app/StatusPanels.h"
#include "app/UnitSelection.h"
#include "common/Dialogs.h"
#include "common/InstalledFont.h"
#include "common/ProgramVersion.h"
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
    m_tree = new ContentTreeView(m_splitter);
    m_tree->setObjectName(QStringLiteral("tv_mulu"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setIconSize(QSize(20, 20));
    m_tree->setIndentation(18);
    m_tree->setMinimumWidth(150);
    // Every row is one line in the tree's font beside a 20-pixel icon: the rows' height is
    // worked out from the first, not from each of the hundreds of units a full edition has.
    m_tree->setUniformRowHeights(true);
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

    // Start-up, in the order the frame relies on: voice, menus. The engine's version is
    // checked, the recording probe run and the output device opened after the first frame (or
    // when a window needs them sooner): the window never waits for the sound library or the
    // sound server. The paper menu's timer starts with the first frame too: on a slow machine
    // a second can pass before it, and the frame should not wait for a menu it does not show.
    m_femaleVoice->setChecked(true);
    m_maleVoice->setChecked(false);
    m_context.unit = CurrentUnit{};
    m_context.dictation = DictationState{};
    m_firstShow = true;

    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    m_context.mainWindow = nullptr;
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
    // A choice that could not be saved is not shown as made (the save said why).
    if (!m_context.chooseVoice(male ? Voice::Male : Voice::Female))
        male = m_context.voice() == Voice::Male;
    m_femaleVoice->setChecked(!male);
    m_maleVoice->setChecked(male);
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
    m_statusPanels->setPanelText(0, QStringLiteral("软件版本：") +
                                        QString::fromLatin1(ProgramVersion));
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
        m_timers.value(QStringLiteral("tim_menu"))->start();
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
