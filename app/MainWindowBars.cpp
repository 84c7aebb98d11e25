// The main window's toolbar, menus (the test-paper menu among them) and content tree;
// MainWindow.cpp switches between the modules they lead to.

#include "app/Artwork.h"
#include "app/MainWindow.h"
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
#include "testpaper/MistakesBookWindow.h"
#include "testpaper/PaperPrinting.h"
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

// Title and text of the information box that the new-word menu's 生词说明 entry shows; the text
// separates its paragraphs with runs of carriage returns.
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
// Set on paper entries with the volume's name; it stays empty for entries of a flat menu.
constexpr const char *PaperVolumeNameProperty = "volumeName";
// Set on each new-word practice entry to its volume number, counted from 1.
constexpr const char *VolumeProperty = "volume";

// A toolbar button always has the fixed size the toolbar's fitting gives it, so the size it
// would want for its caption is never used: it is not worked out (shaping every caption while
// the window opens is a good part of the toolbar's cost).
class FixedSizeToolButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    // setFixedSize sets minimum and maximum alike, so once it has run the hint is simply that size
    // and the caption is never measured; before that, the base class works it out as usual.
    QSize sizeHint() const override {
        return fixedSize() ? minimumSize() : QToolButton::sizeHint();
    }
    // The same shortcut for the minimum hint, so the toolbar layout sees only the fitted width and
    // never a wider one derived from the text.
    QSize minimumSizeHint() const override {
        return fixedSize() ? minimumSize() : QToolButton::minimumSizeHint();
    }

private:
    // A fresh widget has a minimum of zero and a very large maximum, so this holds only after a
    // fixed size has been set.
    bool fixedSize() const { return minimumSize() == maximumSize(); }
};

} // namespace

// The code is the key in m_buttons, the "hint" property and the icon lookup all at once. A second
// button with the same code would replace the first in m_buttons. The size of 119 by 79 holds only
// until fitToolbar narrows it.
QToolButton *MainWindow::addButton(const QString &name, const QString &code,
                                   const QString &caption) {
    auto *button = new FixedSizeToolButton(m_toolbar);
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

// Adds nine buttons in four groups, with three separators between them. fitToolbar works out the
// separator count as the toolbar's actions minus these buttons, so every other item added here
// changes that count.
void MainWindow::buildToolbar() {
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("TOBzhuanti"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(44, 44));
    m_toolbar->setFixedHeight(80);
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    // Hiding the toggle action keeps the toolbar out of the main window's own toolbar menu, so the
    // user cannot switch it off.
    m_toolbar->toggleViewAction()->setVisible(false);
    {
        // Ten points is only the starting size; fitToolbar may change the point size later but
        // keeps this family.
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

    // Must run after every button exists, because a code missing from m_buttons gives a null
    // button here.
    for (const QString &code : ModuleGroup)
        m_buttons.value(code)->setCheckable(true);
    papers->setCheckable(true); // raised by word study like the module buttons
    connect(lesson, &QToolButton::clicked, this, &MainWindow::openLessons);
    connect(wordStudy, &QToolButton::clicked, this, &MainWindow::openWordStudy);
    connect(practice, &QToolButton::clicked, this, &MainWindow::openWordPractice);
    connect(dictation, &QToolButton::clicked, this, &MainWindow::openDictation);
    connect(easy, &QToolButton::clicked, this, &MainWindow::openEasyMemorisation);
    // A click on the papers button clears its checked state, so it looks down only while other
    // code has set it.
    connect(papers, &QToolButton::clicked, papers, [papers] { papers->setChecked(false); });
}

// A width above zero is the cached result, and zero sends the call on to measuring. sizeIndex must
// stay below 4, the length of both the cache and the point-size list it indexes.
int MainWindow::widestCaption(std::size_t sizeIndex) {
    // Measured only when asked: each caption size loads a font of its own, and the fitting asks
    // for a smaller size only when the larger ones do not fit.
    int &widest = m_widestCaption[sizeIndex];
    if (widest > 0)
        return widest;
    // Starting from the toolbar's current font keeps the family and weight, so the measurement
    // differs from what the toolbar will draw only in point size.
    QFont font = m_toolbar->font();
    font.setPointSize(ToolbarFitting::PointSizes[sizeIndex]);
    const QFontMetrics metrics(font);
    // The captions' own spaces only pad them; their letters are what must fit a narrowed button.
    for (const QToolButton *button : std::as_const(m_buttons))
        widest = qMax(widest, metrics.horizontalAdvance(button->text().trimmed()));
    return widest;
}

// Works out the width left for the buttons, then lets ToolbarFitting::Fit choose the point size,
// icon size and button width. The toolbar itself is touched only when that choice changes, so
// repeated resizes that reach the same fit cost nothing more.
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
    // For example, a 1200-pixel window with zero margins, frame 2, spacing 3 and separator 6 gives
    // 1200 − 4 − 11×3 − 3×6 − 4 = 1141 pixels, shared by 9 buttons across 12 items.
    const int available = width() - margins.left() - margins.right() - 2 * frame -
                          (items - 1) * spacing - separators * separator - Spare;
    const ToolbarFit fit =
        ToolbarFitting::Fit(available, int(m_buttons.size()),
                            [this](std::size_t sizeIndex) { return widestCaption(sizeIndex); });
    // Equal fits skip the font, icon and size changes, each of which would lay the toolbar out
    // again.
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
    // The synthetic Leave event lets the style drop its hover look, and clearing WA_UnderMouse
    // brings the widget's own flag into line with it; the repaint below runs in either case.
    if (button->testAttribute(Qt::WA_UnderMouse)) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        button->setAttribute(Qt::WA_UnderMouse, false);
    }
    button->update();
}

// Builds the four drop-down menus and ties each to its toolbar button. The test-paper menu gets
// only empty volume submenus here, which buildPaperMenu later fills or replaces. buildToolbar must
// have run first, because the buttons are looked up by code at the end.
void MainWindow::buildMenus() {
    m_paperMenu = new QMenu(this);
    m_paperMenu->setObjectName(QStringLiteral("pop_ceshi"));
    // One submenu per volume, numbered from 1 to VolumeCount. m_paperVolumeMenus keeps them in
    // that order, so buildPaperMenu finds a volume's submenu at index volume − 1.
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
    // Dictation timers stop before the main window hides behind the new-word book.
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
        // volume is captured by value, so each entry keeps its own number after the loop has moved
        // on.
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
        // Only a direct child of the main window counts, so one progress window is made and then
        // reused. Later triggers keep its position and only switch the volume it shows.
        auto *window = findChild<StudyProgressWindow *>(QString(), Qt::FindDirectChildrenOnly);
        if (!window) {
            window = new StudyProgressWindow(m_context, this);
            window->move(geometry().center() - window->rect().center());
        }
        // With no unit chosen, so a volume of zero or below, the first volume is shown.
        window->showVolume(m_context.unit.volume > 0 ? m_context.unit.volume : 1);
        window->show();
        window->raise();
        window->activateWindow();
    });

    QAction *mistakes = m_specialMenu->addAction(QStringLiteral("错题本"));
    mistakes->setObjectName(QStringLiteral("mnu_ctb"));
    // The book is made on first use by mistakesBook() and is brought to the front on every
    // trigger.
    connect(mistakes, &QAction::triggered, this, [this] {
        MistakesBookWindow *book = mistakesBook();
        book->show();
        book->raise();
        book->activateWindow();
    });

    m_settingsMenu = new QMenu(this);
    m_settingsMenu->setObjectName(QStringLiteral("popset"));
    QMenu *voice = m_settingsMenu->addMenu(QStringLiteral("单词发音"));
    voice->setObjectName(QStringLiteral("mnu_voice"));
    auto *voices = new QActionGroup(this);
    // Exclusive grouping leaves at most one of the two voices checked at a time.
    voices->setExclusive(true);
    m_femaleVoice = voice->addAction(QStringLiteral("女声"));
    m_femaleVoice->setObjectName(QStringLiteral("mnu_female"));
    m_maleVoice = voice->addAction(QStringLiteral("男生"));
    m_maleVoice->setObjectName(QStringLiteral("mnu_male"));
    for (QAction *action : {m_femaleVoice, m_maleVoice}) {
        action->setCheckable(true);
        voices->addAction(action);
    }
    // triggered fires only on a user's choice, never when the check mark is set from code, so
    // setting the mark elsewhere does not call chooseVoice.
    connect(m_femaleVoice, &QAction::triggered, this, [this] { chooseVoice(false); });
    connect(m_maleVoice, &QAction::triggered, this, [this] { chooseVoice(true); });
    QAction *restore = m_settingsMenu->addAction(QStringLiteral("恢复学习记录…"));
    restore->setObjectName(QStringLiteral("mnu_restore"));
    connect(restore, &QAction::triggered, this,
            [this] { RestoreRecordsFromBackup(m_context, this); });
    QAction *undoRestore = m_settingsMenu->addAction(QStringLiteral("撤销上次恢复"));
    undoRestore->setObjectName(QStringLiteral("mnu_undo_restore"));
    connect(undoRestore, &QAction::triggered, this, [this] { UndoLastRestore(m_context, this); });

    // Pairs each drop-down button's code with its menu. The codes must match those given to
    // addButton, since an unknown code gives a null button below.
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
        // InstantPopup opens the menu on any press of the button, with no separate arrow to aim
        // at.
        button->setPopupMode(QToolButton::InstantPopup);
        // aboutToHide arrives while the menu is still up, so the hover clean-up is queued with a
        // zero timer to run once the menu has gone. Both connections take the button as context
        // and end with it.
        connect(dropDown.menu, &QMenu::aboutToHide, button, [this, button] {
            QTimer::singleShot(0, button, [this, button] { clearHoverAfterMenu(button); });
        });
    }
}

// Checks the named member and unchecks the other three. A code outside the group, such as "jzlx",
// leaves all four unchecked.
void MainWindow::setModuleDown(const QString &code) {
    for (const QString &member : ModuleGroup)
        m_buttons.value(member)->setChecked(member == code);
}

// Works for any code in m_buttons, module group or not; an unknown code gives a null button.
bool MainWindow::isDown(const QString &code) const {
    return m_buttons.value(code)->isChecked();
}

// Rebuilds the tree from m_context.tree, depth first, through the recursive addChildren. Icons are
// cached per pair of normal and selected pictures, so each pair's QIcon is built once however many
// nodes use it.
void MainWindow::loadContentTree() {
    m_tree->clear();
    QHash<QPair<int, int>, QIcon> icons;
    // A std::function is needed because a lambda cannot name itself for the recursive call.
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
    // The blocker lasts to the end of the function, so filling, expanding and clearing the current
    // item send no selection signal to chooseTreeUnit.
    const QSignalBlocker quiet(m_tree);
    for (const ContentTreeNode &top : m_context.tree.topLevel)
        addChildren(new QTreeWidgetItem(m_tree), top);
    m_tree->expandAll();
    m_tree->resizeColumnToContents(0);
    m_tree->setCurrentItem(nullptr);
}

// Stops its start timer first, so it runs once, since entries are only ever added. It then takes a
// fresh plan from settings and layout. A flat plan removes the volume submenus and lists papers
// directly under the single book number; otherwise each volume's papers go into its existing
// submenu.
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
        // The submenus' actions and the submenus themselves are removed before the menu is
        // cleared, and the list is emptied so nothing points at them afterwards.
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
        // Volume numbers start at 1; value() gives null for a number with no submenu, and such a
        // volume is skipped.
        QMenu *menu = m_paperVolumeMenus.value(volume.volume - 1);
        if (!menu)
            continue;
        for (const QString &name : volume.papers)
            addPaper(menu, name, volume.book, volume.name);
    }
}

// ChoosePaper works from m_paperPlan, so this relies on buildPaperMenu having filled the plan.
void MainWindow::openPaper(const QString &paperName, int book, const QString &volumeName) {
    showPaper(ChoosePaper(m_paperPlan, paperName, book, volumeName), nullptr);
}

void MainWindow::openMistakes(const QString &bookFolder, const QString &paperName,
                              const QList<int> &positions) {
    PaperChoice choice;
    choice.paperName = paperName;
    choice.bookFolder = bookFolder;
    // The title is the paper's usual one with a redo mark appended; the positions limit the sheet
    // to the items given there.
    choice.shownTitle =
        PaperTitle(bookFolder, paperName, m_paperPlan.flat) + QStringLiteral("（错题重做）");
    showPaper(choice, &positions);
}

// Made on the first call and then reused; because of the QPointer, a book that has been destroyed
// is made again on the next call. It opens centred over the main window.
MistakesBookWindow *MainWindow::mistakesBook() {
    if (!m_mistakesBook) {
        m_mistakesBook = new MistakesBookWindow(m_context, this);
        m_mistakesBook->move(geometry().center() - m_mistakesBook->rect().center());
        // A redo request hides the book and marks it waiting, so that closePaper shows it again.
        connect(m_mistakesBook, &MistakesBookWindow::redoRequested, this,
                [this](const QString &book, const QString &paper, const QList<int> &positions) {
                    // The book comes back, read again, when the sheet closes.
                    m_mistakesBookWaits = true;
                    m_mistakesBook->hide();
                    openMistakes(book, paper, positions);
                });
    }
    return m_mistakesBook;
}

// Only one paper window exists at a time. The old one is cut off from this window's slots before
// its later deletion, so its closed signal can no longer reach closePaper once the new sheet is in
// place.
void MainWindow::showPaper(const PaperChoice &choice, const QList<int> *mistakes) {
    if (m_paper) {
        m_paper->disconnect(this);
        m_paper->deleteLater();
    }
    // The host stays off to the left while the new sheet is built and shown, then moves back to
    // 0,0 whole.
    m_paperHost->move(-5000, 0);
    m_paper = new PaperWindow(m_context, m_paperHost);
    m_paperHost->layout()->addWidget(m_paper);
    m_paper->setPaper(choice.paperName, choice.bookFolder);
    if (mistakes)
        m_paper->setMistakesOnly(*mistakes);
    m_paper->shownTitle()->setText(choice.shownTitle);
    m_paper->shownTitle()->show();
    m_paper->title()->setText(QString());
    m_paper->clock()->setText(QStringLiteral("计时开始"));
    connect(m_paper, &PaperWindow::closed, this, &MainWindow::closePaper);

    // The host takes the main window's full rectangle over the toolbar, tree and module area, and
    // the status bar hides beneath it.
    m_paperHost->setGeometry(rect());
    m_paperHost->show();
    m_paperHost->raise();
    m_paper->show();
    m_paperHost->move(0, 0);
    m_statusBar->hide();
    // Dictation timers and tim_shape stop for as long as the sheet covers the window.
    stopDictationTimers();
    m_timers.value(QStringLiteral("tim_shape"))->stop();
}

// Reverses showPaper's covering. The sheet is deleted later because this runs from the sheet's own
// closed signal. A mistakes book waiting on this redo is then shown again.
void MainWindow::closePaper() {
    m_paperHost->hide();
    m_statusBar->show();
    if (m_paper) {
        m_paper->deleteLater();
        m_paper = nullptr;
    }
    if (m_mistakesBookWaits && m_mistakesBook) {
        m_mistakesBookWaits = false;
        m_mistakesBook->show(); // read again on showing
        m_mistakesBook->raise();
        m_mistakesBook->activateWindow();
    }
}
