#pragma once

// What the test programs of the running program share: the real start-up on a small content
// folder written by each test, with recording dialogs and sound, and helpers for tiles and menus.

#include "RecordingSound.h"
#include "SampleContent.h"
#include "app/MainWindow.h"
#include "app/ModuleArea.h"
#include "app/ModulePage.h"
#include "app/Program.h"
#include "app/StatusPanels.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/IniFile.h"
#include "context/ProgramContext.h"
#include "drills/DictationListWindow.h"
#include "drills/KeyPointsWindow.h"
#include "lessons/LessonClickWindow.h"
#include "lessons/WordStudyWindow.h"
#include "lessons/WordTableWindow.h"
#include "sound/RecordingPanel.h"
#include "testpaper/PaperWindow.h"
#include "wordbook/EasyMemoRangeWindow.h"
#include "wordbook/KeyboardGameWindow.h"
#include "wordbook/NewWordBookWindow.h"
#include "wordbook/NewWordPracticeWindow.h"
#include "wordbook/SpellingWindow.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

// A tile is chosen as a learner does: by a click on its title.
inline void clickTile(QWidget *window, int number) {
    auto *title = window->findChild<QWidget *>(QStringLiteral("lblbiaoti%1").arg(number));
    QVERIFY2(title && title->isVisible(), qPrintable(QStringLiteral("tile %1").arg(number)));
    QTest::mouseClick(title, Qt::LeftButton);
}

inline const QString NoWordsText =
    QStringLiteral("您当前选择的单元，对应的课本中不包含相应的单词内容！\r\r\r"
                   "请选择其它单元进行相关单词的学习与训练！");

inline QAction *findAction(QMenu *menu, const QString &text) {
    for (QAction *action : menu->actions())
        if (action->text() == text || action->data().toString() == text)
            return action;
    return nullptr;
}

// Picks an entry of a toolbar button's drop-down menu as a learner does: a click on the button,
// then a click on each entry of `path` in turn, each in the (sub)menu that shows after the click
// before. Returns whether the last entry was clicked; a missing entry closes the menus.
inline bool chooseFromMenu(QToolButton *button, const QStringList &path) {
    qsizetype next = 0;
    QMenu *clicked = nullptr;
    const QDeadlineTimer deadline(5000);
    auto closeAll = [] {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (deadline.hasExpired()) {
            closeAll();
            return;
        }
        // The button's menu runs its own event loop, which this timer runs in.
        if (!menu || menu == clicked || next >= path.size())
            return;
        QAction *entry = findAction(menu, path.at(next));
        if (!entry || !entry->isVisible() || !entry->isEnabled()) {
            qWarning("no entry %s in the menu", qPrintable(path.at(next)));
            closeAll();
            return;
        }
        clicked = menu;
        ++next;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    });
    poll.start(20);
    QTest::mouseClick(button, Qt::LeftButton); // returns when the menu has closed
    poll.stop();
    return next == path.size() && !QApplication::activePopupWidget();
}

inline QStringList actionTexts(QMenu *menu) {
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->text());
    return texts;
}

class ProgramFixture : public QObject {
protected:
    explicit ProgramFixture(quint32 seed)
        : m_random(seed) {}

    // For each test's init() and cleanup().
    void setUp();
    void tearDown();

    // Writes the sample content, starts the program on it and shows it; null when it did not start.
    Program *start(const SampleContentOptions &options = {});
    QTreeWidgetItem *unitItem(int volume, int unit) const;
    MainWindow *main() const { return m_program->mainWindow(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<RecordingSound> m_sound;
    Random m_random;
    std::unique_ptr<Program> m_program;
};
