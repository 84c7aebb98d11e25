/*
 * Finds the handbook chapter for a widget by walking up through its visible ancestors and looking
 * up their objectNames. If none is listed, the main window decides by its checked module button,
 * and the fallback is "start". HelpWindow is a separate top-level window with a HandbookBrowser
 * that opens handbook.html at a chapter anchor, and it sizes and centres itself only on its first
 * placement. HelpKey keeps a single HelpWindow, moves it under whichever modal widget is active,
 * and turns F1 into openFor. AddHelpEntries adds the handbook and about entries to the main
 * window's settings menu.
 */
#include "app/HelpWindow.h"

#include "app/AboutBox.h"
#include "app/HandbookBrowser.h"
#include "app/MainWindow.h"
#include "common/Dialogs.h"
#include "context/ProgramContext.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString StartChapter = QStringLiteral("start");

// The windows and panels, by objectName, and the chapter that explains each.
const QHash<QString, QString> &ChapterOfWindow() {
    // Built once, on the first call. A name missing from the table gives an empty string, which
    // HelpChapterFor treats as "no chapter here".
    static const QHash<QString, QString> chapters = {
        {QStringLiteral("Tfrm_LessonClick"), QStringLiteral("lesson")},
        {QStringLiteral("Tfrm_UnitInfo"), QStringLiteral("key-points")},
        {QStringLiteral("Tfrmwordstudy"), QStringLiteral("word-study")},
        {QStringLiteral("pnl_dcjy"), QStringLiteral("drills")},
        {QStringLiteral("pnl_tylx"), QStringLiteral("drills")},
        {QStringLiteral("pnl_bqdc"), QStringLiteral("drills")},
        {QStringLiteral("Tfrm_WordPinXie"), QStringLiteral("spelling")},
        {QStringLiteral("pnl_wnnx"), QStringLiteral("dictation")},
        {QStringLiteral("Tfrm_wnnx_list"), QStringLiteral("dictation")},
        {QStringLiteral("Tfrm_BDC_FW"), QStringLiteral("easy-memo")},
        {QStringLiteral("Tfrm_qsbdc"), QStringLiteral("easy-memo")},
        {QStringLiteral("Tfrmscb"), QStringLiteral("new-word-book")},
        {QStringLiteral("Tfrm_shengci_Practice"), QStringLiteral("new-word-practice")},
        {QStringLiteral("Tfrmdcb"), QStringLiteral("word-table")},
        {QStringLiteral("TfrmABCKeyboard"), QStringLiteral("keyboard-game")},
        {QStringLiteral("Tfrm_shijuan"), QStringLiteral("paper")},
        {QStringLiteral("frm_xxjd"), QStringLiteral("records")},
    };
    return chapters;
}

// The main window tells about the module whose toolbar button is down, or about itself.
QString MainWindowChapter(const QWidget *main) {
    const struct {
        const char16_t *button;
        const char16_t *chapter;
    } modules[] = {{u"TB_kwxx", u"lesson"},
                   {u"tb_wordStudy", u"word-study"},
                   {u"tb_word_practice", u"drills"},
                   {u"TB_listenAndWrite", u"dictation"}};
    // The buttons are checked in the listed order and the first checked one wins. A button that
    // findChild cannot find is skipped. For example, a checked tb_wordStudy gives "word-study";
    // with none checked the result is "main-window".
    for (const auto &module : modules) {
        const auto *button = main->findChild<QToolButton *>(QString::fromUtf16(module.button));
        if (button && button->isChecked())
            return QString::fromUtf16(module.chapter);
    }
    return QStringLiteral("main-window");
}

} // namespace

QString HelpChapterFor(const QWidget *widget) {
    // The walk goes from the widget up to its top-level window. A hidden widget is skipped, but
    // its parents are still checked. For example, F1 on a control inside a visible pnl_tylx gives
    // "drills".
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (!w->isVisible())
            continue; // a hidden panel is not what the learner looks at
        const QString chapter = ChapterOfWindow().value(w->objectName());
        if (!chapter.isEmpty())
            return chapter;
        if (w->objectName() == QStringLiteral("Tfrm_Main"))
            return MainWindowChapter(w);
    }
    return StartChapter;
}

QUrl HelpWindow::HandbookUrl() {
    return QUrl(QStringLiteral("qrc:/veltaro/help/handbook.html"));
}

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Veltaro 使用手册"));
    setAccessibleName(QStringLiteral("Veltaro 使用手册"));
    m_browser = new HandbookBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setAccessibleName(QStringLiteral("使用手册"));
    m_browser->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
}

void HelpWindow::showChapter(const QString &chapter) {
    QUrl url = HandbookUrl();
    // For example, "drills" becomes qrc:/veltaro/help/handbook.html#drills.
    url.setFragment(chapter);
    m_browser->setSource(url);
    if (!m_placed)
        placeOnScreen();
    show();
    raise();
    activateWindow();
}

void HelpWindow::placeOnScreen() {
    // Centred, and within the screen when it is smaller than the usual size. Later showings keep
    // where the learner put it.
    const QScreen *on = screen();
    // m_placed stays false when there is no screen, so the next showing tries to place the window
    // again.
    if (!on)
        return;
    m_placed = true;
    // The frame is not known before the first showing: room is left for borders and a title bar.
    const QSize frame(8, 32);
    const QRect available = on->availableGeometry();
    // Worked example: with 1024x560 available, the size is bounded to 1016x528, giving 860x528.
    // The outer size is then 868x560, so x = available.x() + 78.
    resize(QSize(860, 640).boundedTo(available.size() - frame));
    const QSize outer = size() + frame;
    move(available.x() + (available.width() - outer.width()) / 2,
         available.y() + (available.height() - outer.height()) / 2);
}

void HelpKey::openFor(const QWidget *widget) {
    openAt(HelpChapterFor(widget));
}

void HelpKey::openAt(const QString &chapter) {
    // A modal window blocks every window but its own children: the handbook then opens as one.
    QWidget *modal = QApplication::activeModalWidget();
    // QPointer turns null if the window was deleted, for example together with a destroyed modal
    // parent, and a fresh window is then made. WA_QuitOnClose is false, so closing the handbook
    // never counts towards quitting the program.
    if (!m_window) {
        m_window = new HelpWindow(modal);
        m_window->setAttribute(Qt::WA_QuitOnClose, false);
    } else if (m_window->parentWidget() != modal) {
        // Keeping Qt::Window leaves it a separate top-level window. Reparenting hides it, and
        // showChapter shows it again.
        m_window->setParent(modal, Qt::Window);
    }
    m_window->showChapter(chapter);
}

HelpKey::~HelpKey() {
    // If the window is already gone, QPointer is null and this delete does nothing.
    delete m_window;
}

bool HelpKey::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F1 && watched->isWidgetType()) {
            const auto *widget = static_cast<QWidget *>(watched);
            // F1 pressed inside the handbook itself neither reopens nor jumps. Either way the key
            // is consumed, so no control beneath sees F1.
            if (widget->window() != m_window)
                openFor(widget);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void AddHelpEntries(MainWindow &main, HelpKey &help, ProgramContext &context) {
    QMenu *menu = main.settingsMenu();
    menu->addSeparator();
    QAction *handbook = menu->addAction(QStringLiteral("使用帮助(&H)"));
    handbook->setObjectName(QStringLiteral("mnu_help"));
    handbook->setShortcut(QKeySequence(Qt::Key_F1));
    // Shown beside the entry only: the key itself is served by HelpKey in every window.
    handbook->setShortcutContext(Qt::WidgetShortcut);
    // help is captured by reference, so it must outlive the main window's menu.
    QObject::connect(handbook, &QAction::triggered, &main, [&help] { help.openAt(StartChapter); });

    QAction *about = menu->addAction(QStringLiteral("关于 Veltaro(&A)"));
    about->setObjectName(QStringLiteral("mnu_about"));
    QObject::connect(about, &QAction::triggered, &main, [&main, &context] {
        // The about box is given the records folder's Data subfolder. It is a stack object run
        // modally through the program's dialogs.
        const QString records =
            QDir(context.layout().paths().recordsDir()).filePath(QStringLiteral("Data"));
        AboutBox box(records, context.dialogs(), &main);
        context.dialogs().runModal(box);
    });
}
