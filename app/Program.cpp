#include "app/Program.h"

#include "app/Artwork.h"
#include "app/FontSubstitutions.h"
#include "app/HeldKeyFilter.h"
#include "app/HelpWindow.h"
#include "app/InterfaceLanguage.h"
#include "app/ProgramKeys.h"
#include "app/RightClickFilter.h"
#include "common/Dialogs.h"
#include "common/InstalledFont.h"
#include "context/ProgramContext.h"
#include "context/RecordsLock.h"
#include "context/RecordsRecovery.h"
#include "drills/DictationListWindow.h"
#include "lessons/WordTableWindow.h"
#include "wordbook/EasyMemoRangeWindow.h"
#include "wordbook/KeyboardGameWindow.h"
#include "wordbook/NewWordBookWindow.h"
#include "wordbook/NewWordPracticeWindow.h"
#include "wordbook/SpellingWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

std::unique_ptr<Program> Program::start(const QString &programDir, Dialogs &dialogs, Random &random,
                                        ProgramSound &sound, const QString &recordsDir) {
    QApplication::setApplicationName(QStringLiteral("Veltaro"));
    QApplication::setWindowIcon(ProgramIcon());
    InstallFontSubstitutions();
    if (!InstallChineseTranslation(QtTranslationFolders()))
        qWarning(
            "Qt's Chinese translation (qtbase_zh_CN) is missing: standard buttons stay English");
    // The interface is Chinese: one CJK family (which has Latin letters too) for every text
    // spares looking up fallback fonts for each Chinese character.
    QFont interfaceFont = QApplication::font();
    interfaceFont.setFamily(InstalledFamily(QStringLiteral("微软雅黑")));
    QApplication::setFont(interfaceFont);

    const ContentPaths paths = ContentPaths::Locate(programDir, recordsDir);
    auto lock = std::make_unique<RecordsLock>(paths);
    RecordsLock::Result locked = lock->tryLock();
    if (locked == RecordsLock::Result::LeftBehind) {
        if (!dialogs.question(
                nullptr, AlreadyRunningTitle(),
                LockLeftBehindText(lock->recordsDir(), lock->lockFilePath(), lock->ownerHost())))
            return nullptr;
        locked = lock->takeOver();
    }
    if (locked == RecordsLock::Result::HeldElsewhere) {
        dialogs.information(nullptr, AlreadyRunningTitle(), AlreadyRunningText(lock->recordsDir()));
        return nullptr;
    }

    SettingsLoad load = LoadSettings(paths);
    if (!load.ok) {
        dialogs.information(nullptr, StartupFailureTitle(), StartupFailureText());
        return nullptr;
    }

    std::unique_ptr<Program> program(new Program);
    program->m_lock = std::move(lock);
    program->m_context =
        std::make_unique<ProgramContext>(paths, std::move(load.settings), dialogs, random, sound);
    ProgramContext &context = *program->m_context;
    // Before any window reads the records: a restore cut short is finished, updated shipped
    // words take the learner's records, and a damaged word file may be put back from its backup.
    FinishInterruptedRestoreAtStart(context, nullptr);
    UpdateContentAtStart(context, nullptr);
    OfferBackupsForUnreadableWordFiles(context, nullptr);
    // unit.xml is read once; a missing or broken file leaves the tree empty or cut short.
    context.tree = ReadContentTree(context.layout().unitTreeFile());
    if (!context.tree.complete())
        qWarning("content tree: %s", qPrintable(context.tree.error));

    program->m_rightClicks = std::make_unique<RightClickFilter>();
    qApp->installEventFilter(program->m_rightClicks.get());
    program->m_heldKeys = std::make_unique<HeldKeyFilter>();
    qApp->installEventFilter(program->m_heldKeys.get());

    program->m_main = std::make_unique<MainWindow>(context);

    // The windows that live for the whole run, hidden, in this order.
    StartWindows &w = program->m_windows;
    auto keep = [&program](auto *window) {
        program->m_ownedWindows.emplace_back(window);
        return window;
    };
    w.newWordBook = keep(new NewWordBookWindow(context));
    w.newWordPractice = keep(new NewWordPracticeWindow(context));
    w.dictationList = keep(new DictationListWindow(context));
    w.spelling = keep(new SpellingWindow(context));
    w.easyMemoRange = keep(new EasyMemoRangeWindow(context));
    w.keyboardGame = keep(new KeyboardGameWindow(context));
    w.wordTable = keep(new WordTableWindow(context));
    w.newWordBook->setPracticeWindow(w.newWordPractice);
    program->m_main->setStartWindows(w);

    // Installed after the windows' own key filters, so that it sees F1 before they do.
    program->m_help = std::make_unique<HelpKey>();
    qApp->installEventFilter(program->m_help.get());
    AddHelpEntries(*program->m_main, *program->m_help, context);
    AddProgramKeys(*program->m_main);
    return program;
}

Program::~Program() {
    m_main.reset();
    m_ownedWindows.clear();
    if (m_rightClicks)
        qApp->removeEventFilter(m_rightClicks.get());
    if (m_heldKeys)
        qApp->removeEventFilter(m_heldKeys.get());
    if (m_help)
        qApp->removeEventFilter(m_help.get());
    m_help.reset();
    m_context.reset();
    m_lock.reset(); // last: the records are free once nothing can save any more
}

QIcon ProgramIcon() {
    // Title bars and task bars draw at most 64 pixels; launchers take the larger sizes from the
    // icon theme. The pictures are wanted before the first frame: the build has read them from
    // their PNG files already, which spares starting Qt's image readers.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64}) {
        const QImage picture = Artwork::BakedPicture(Artwork::BakedProgramIconPath(size), size);
        if (picture.isNull())
            icon.addFile(ProgramIconFile(size), QSize(size, size));
        else
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

QString ProgramIconFile(int size) {
    return QStringLiteral(":/veltaro/icons/%1/veltaro.png").arg(size);
}

void Program::show() {
    // Centred at a sensible size, for when the learner restores the maximised window.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        const QSize size(qMax(600, available.width() * 4 / 5),
                         qMax(450, available.height() * 4 / 5));
        m_main->resize(size);
        m_main->move(available.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    m_main->showMaximized();
}
