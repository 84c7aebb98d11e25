#include "app/ProgramKeys.h"

#include "app/MainWindow.h"

#include <QAction>
#include <QKeySequence>
#include <QToolButton>

namespace {

struct ToolbarEntry {
    const char16_t *code;
    const char16_t *tip;
    int key; // 0: no key of its own
};

// In toolbar order; the first five are the module buttons with Ctrl+1 … Ctrl+5.
const ToolbarEntry Toolbar[] = {
    {u"kwxx", u"课文学习：图文点读和学习要点", Qt::CTRL | Qt::Key_1},
    {u"dcxx", u"单词学习：当前单元的单词卡片", Qt::CTRL | Qt::Key_2},
    {u"dclx", u"单词练习：单词记忆、听音练习、补全单词、单词拼写", Qt::CTRL | Qt::Key_3},
    {u"jzlx", u"同步测试：按册选一份模拟试卷", Qt::CTRL | Qt::Key_4},
    {u"dctx", u"单词听写：听写当前单元的单词", Qt::CTRL | Qt::Key_5},
    {u"qsbdc", u"轻松背单词：按组背一整册的单词", 0},
    {u"scb", u"生词本：我的生词本、生词练习、生词说明", 0},
    {u"zxxx", u"专项内容：单词表、键盘练习、学习进度、错题本", 0},
    {u"sz", u"设置：单词发音、恢复学习记录、使用帮助、关于 Veltaro", 0},
};

} // namespace

void AddProgramKeys(MainWindow &main) {
    for (const ToolbarEntry &entry : Toolbar) {
        QToolButton *button = main.moduleButton(QString::fromUtf16(entry.code));
        if (!button)
            continue;
        QString tip = QString::fromUtf16(entry.tip);
        if (entry.key != 0) {
            const QKeySequence key(entry.key);
            tip += QStringLiteral("（%1）").arg(key.toString(QKeySequence::NativeText));
            auto *press = new QAction(&main);
            press->setShortcut(key);
            // A button with a menu drops it, as a click does.
            QObject::connect(press, &QAction::triggered, button, [button] {
                if (!button->isEnabled() || !button->isVisible())
                    return;
                if (button->menu())
                    button->showMenu();
                else
                    button->click();
            });
            main.addAction(press);
        }
        button->setToolTip(tip);
    }

    auto *quit = new QAction(&main);
    quit->setObjectName(QStringLiteral("actQuit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // As the close button: with a paper open, only the paper closes.
    QObject::connect(quit, &QAction::triggered, &main, &QWidget::close);
    main.addAction(quit);
}
