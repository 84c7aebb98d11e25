#pragma once

#include "app/PaperMenu.h"
#include "app/ToolbarFit.h"
#include "drills/KeyPointsWindow.h"
#include "lessons/WordStudyWindow.h"
#include "testpaper/PaperWindow.h"
#include "wordbook/SpellingWindow.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>

class MistakesBookWindow;
#include <functional>

class DictationPanel;
class LetterCompletionPanel;
class ListeningChoicePanel;
class ModuleArea;
class ProgramContext;
class QAction;
class QActionGroup;
class QKeyEvent;
class QMenu;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class StatusPanels;
class EasyMemoRangeWindow;
class LessonClickWindow;
class NewWordPracticeWindow;
class DictationListWindow;
class KeyboardGameWindow;
class WordTableWindow;
class NewWordBookWindow;
class WordMemoryPanel;

// The windows created hidden at start, after the main window, that live until the end.
struct StartWindows {
    NewWordBookWindow *newWordBook = nullptr;
    NewWordPracticeWindow *newWordPractice = nullptr;
    DictationListWindow *dictationList = nullptr;
    SpellingWindow *spelling = nullptr;
    EasyMemoRangeWindow *easyMemoRange = nullptr;
    KeyboardGameWindow *keyboardGame = nullptr;
    WordTableWindow *wordTable = nullptr;
};

// The main window: toolbar of modules, the content tree, the module area and the status bar.
// Choosing a unit in the tree makes it the current unit; the toolbar, the tiles and the menus lead
// to every activity of the program.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(ProgramContext &context, QWidget *parent = nullptr);
    ~MainWindow() override;

    void setStartWindows(const StartWindows &windows) { m_windows = windows; }
    const StartWindows &startWindows() const { return m_windows; }

    // Builds the content tree from unit.xml as read at start.
    void loadContentTree();
    // The tree's selection changed: a unit node becomes the current unit.
    void chooseTreeUnit();
    // Switches the module area: kwxx, dclx, dcjy, tylx, bqdc, dctx, tbcs.
    void showModule(const QString &code);

    // Toolbar handlers.
    void openLessons();          // "   课文学习   "
    void openWordStudy();        // "   单词学习   "
    void openWordPractice();     // "   单词练习   "
    void openDictation();        // "  单词听写  "
    void openEasyMemorisation(); // "轻松背单词"
    // Tile handlers (1..6).
    void openTile(int number);

    // Builds the test-paper menu a second after start, and stops the timer that called it.
    void buildPaperMenu();
    // Opens a paper as the test-paper menu does.
    void openPaper(const QString &paperName, int book, const QString &volumeName);
    // "重做错题" of the mistakes book: the paper with only the items at `positions`.
    void openMistakes(const QString &bookFolder, const QString &paperName,
                      const QList<int> &positions);
    // 专项内容 → "错题本", made on first use.
    MistakesBookWindow *mistakesBook();

    // Controls and parts, for the windows and drills that work with the main window.
    QTimer *timer(const QString &name) const { return m_timers.value(name); }
    QToolButton *moduleButton(const QString &code) const { return m_buttons.value(code); }
    QTreeWidget *tree() const { return m_tree; }
    ModuleArea *moduleArea() const { return m_moduleArea; }
    StatusPanels *statusPanels() const { return m_statusPanels; }
    QWidget *paperHost() const { return m_paperHost; }
    PaperWindow *paperWindow() const { return m_paper; }
    WordStudyWindow *wordStudyWindow() const { return m_wordStudy; }
    SpellingWindow *moduleSpellingWindow() const { return m_spelling; }
    KeyPointsWindow *keyPointsWindow() const { return m_keyPoints; }
    QMenu *paperMenu() const { return m_paperMenu; }
    QMenu *newWordMenu() const { return m_newWordMenu; }
    QMenu *specialMenu() const { return m_specialMenu; }
    QMenu *settingsMenu() const { return m_settingsMenu; }
    const PaperMenuPlan &paperMenuPlan() const { return m_paperPlan; }

    // Keys reach this hook before the focused control while it is set (the letter completion
    // drill types through it); returning true consumes the key.
    void setKeyPreview(std::function<bool(QKeyEvent *)> preview) {
        m_keyPreview = std::move(preview);
    }

Q_SIGNALS:
    // The main window closed: the program ends.
    void programEnding();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolbar();
    void fitToolbar();
    void clearHoverAfterMenu(QToolButton *button);
    void buildMenus();
    void buildTimers();
    void buildDrillPanels();
    void leaveDrill();
    QToolButton *addButton(const QString &name, const QString &code, const QString &caption);
    void setModuleDown(const QString &code);
    bool isDown(const QString &code) const;
    void firstShow();
    void stopDictationTimers();
    void closeModuleWindows();
    void closeSpelling();
    void showNoWords();
    void closePaper();
    // The paper window in the paper host, for a chosen paper (or its mistakes).
    void showPaper(const PaperChoice &choice, const QList<int> *mistakes);
    void chooseVoice(bool male);

    ProgramContext &m_context;
    StartWindows m_windows;
    const QEvent *m_previewedEvent = nullptr; // the key event the preview saw last, and where
    QPointer<QWidget> m_previewedAt;
    // What that event was: the next event may be made at the same address (a press and its
    // release often are), and must not be taken for the same one travelling on.
    int m_previewedType = 0; // QEvent::Type
    int m_previewedKey = 0;
    quint64 m_previewedTime = 0;
    bool m_unitLoaded = false; // the last unit chosen in the tree had its words read
    bool m_firstShow = true;
    bool m_soundDevicesRequested = false; // asked for after the first frame

    QToolBar *m_toolbar = nullptr;
    // The widest caption at each caption size the toolbar may use; measured on first need.
    int widestCaption(std::size_t sizeIndex);
    std::array<int, 4> m_widestCaption{};
    ToolbarFit m_toolbarFit;
    QHash<QString, QToolButton *> m_buttons;
    QSplitter *m_splitter = nullptr;
    QTreeWidget *m_tree = nullptr;
    ModuleArea *m_moduleArea = nullptr;
    QStatusBar *m_statusBar = nullptr;
    StatusPanels *m_statusPanels = nullptr;
    QWidget *m_paperHost = nullptr;
    QPointer<MistakesBookWindow> m_mistakesBook;
    bool m_mistakesBookWaits = false; // hidden while its mistakes are done again
    QHash<QString, QTimer *> m_timers;

    QMenu *m_paperMenu = nullptr;
    QList<QMenu *> m_paperVolumeMenus;
    QMenu *m_newWordMenu = nullptr;
    QMenu *m_practiceMenu = nullptr;
    QMenu *m_specialMenu = nullptr;
    QMenu *m_settingsMenu = nullptr;
    QAction *m_femaleVoice = nullptr;
    QAction *m_maleVoice = nullptr;
    PaperMenuPlan m_paperPlan;

    QPointer<PaperWindow> m_paper;
    QPointer<WordStudyWindow> m_wordStudy;
    QPointer<SpellingWindow> m_spelling;
    QPointer<KeyPointsWindow> m_keyPoints;
    WordMemoryPanel *m_wordMemory = nullptr;
    ListeningChoicePanel *m_listening = nullptr;
    LetterCompletionPanel *m_letters = nullptr;
    DictationPanel *m_dictation = nullptr;

    std::function<bool(QKeyEvent *)> m_keyPreview;
};
