// Pictures of the new-word book, new-word practice, word spelling, easy memorisation and
// keyboard game windows over a content folder, reached the way a learner reaches them: words
// are put into the new-word book by the program's own actions (four wrong spellings, "加入生词本"
// in the spelling window and in easy memorisation) before the book is pictured. The content's
// content folder is copied first, so the folder itself is left as it was.
// veltaro-wordbook-shots --program-dir DIR --out FOLDER [--size WxH]
#include "RecordingSound.h"
#include "app/Program.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "context/ProgramContext.h"
#include "wordbook/EasyMemoRangeWindow.h"
#include "wordbook/EasyMemoWindow.h"
#include "wordbook/KeyboardGameWindow.h"
#include "wordbook/NewWordBookWindow.h"
#include "wordbook/NewWordPracticeWindow.h"
#include "wordbook/SpellingWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// A program folder with a copy of the content folder.
bool mirror(const QString &from, const QString &to) {
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        const QFileInfo info(source);
        if (info.isDir()) {
            QDir().mkpath(target);
        } else if (!QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

void settle(int ms = 200) {
    QTest::qWait(ms);
}

void save(QWidget *widget, const QString &out, const QString &name) {
    settle();
    const QString file = out + u'/' + name + QStringLiteral(".png");
    widget->grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("program-dir"), QStringLiteral("folder holding Data"),
                      QStringLiteral("dir")});
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("folder for the pictures"), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("size"), QStringLiteral("screen size"), QStringLiteral("WxH"),
                      QStringLiteral("1366x768")});
    parser.process(app);
    const QString out = parser.value(QStringLiteral("out"));
    QDir().mkpath(out);
    const QStringList sizeParts = parser.value(QStringLiteral("size")).split(u'x');
    const QSize size(sizeParts.value(0).toInt(), sizeParts.value(1).toInt());

    QTemporaryDir dir;
    if (!dir.isValid() ||
        !mirror(parser.value(QStringLiteral("program-dir")) + QStringLiteral("/Data"),
                dir.path() + QStringLiteral("/Data"))) {
        std::fprintf(stderr, "cannot mirror the content folder\n");
        return 1;
    }
    RecordingDialogs dialogs;
    Random random(3);
    RecordingSound sound;
    const std::unique_ptr<Program> program = Program::start(dir.path(), dialogs, random, sound);
    if (!program) {
        for (const RecordingDialogs::Shown &box : std::as_const(dialogs.shown))
            std::fprintf(stderr, "%s\n", qPrintable(box.text));
        return 1;
    }
    MainWindow *main = program->mainWindow();
    main->resize(size);
    main->show();
    settle();
    const StartWindows &w = program->windows();

    // Word spelling of the first unit: the first word missed four times goes into the book, the
    // second is added by hand.
    main->openTile(6);
    settle();
    SpellingWindow *spelling = main->moduleSpellingWindow();
    auto *typed = spelling->findChild<QLineEdit *>(QStringLiteral("txtword"));
    for (int i = 0; i < 4; ++i) {
        typed->setText(QStringLiteral("xyz"));
        spelling->judgeButton();
        spelling->pauseTimerFired();
    }
    typed->setText(spelling->drill().english());
    spelling->judgeButton();
    spelling->pauseTimerFired();
    spelling->findChild<QPushButton *>(QStringLiteral("btnfav"))->click();
    typed->setText(QStringLiteral("wor"));
    save(main, out, QStringLiteral("spelling"));
    spelling->showHint();
    for (int i = 0; i < 40; ++i)
        spelling->hintStep();
    save(main, out, QStringLiteral("spelling-hint"));

    // Easy memorisation: the range, then a run adding two words of the fifth group.
    w.easyMemoRange->show();
    w.easyMemoRange->selectRange({0, 3, 1});
    save(w.easyMemoRange, out, QStringLiteral("easymemo-range"));
    EasyMemoWindow *run = w.easyMemoRange->start();
    if (run) {
        run->resize(size);
        run->findChild<QPushButton *>(QStringLiteral("btn_shengci"))->click();
        run->remember();
        run->findChild<QPushButton *>(QStringLiteral("btn_shengci"))->click();
        run->remember();
        save(run, out, QStringLiteral("easymemo-read"));
        run->setMode(EasyMemoWindow::Mode::ShowChinese);
        run->findChild<QLineEdit *>(QStringLiteral("txtword"))->setText(QStringLiteral("sch"));
        save(run, out, QStringLiteral("easymemo-show"));
        run->close();
    }

    // The new-word book with what was added, and its practice.
    w.newWordBook->resize(size);
    w.newWordBook->show();
    w.newWordBook->setTicked(1, true);
    save(w.newWordBook, out, QStringLiteral("newwordbook"));
    w.newWordBook->openPractice();
    NewWordPracticeWindow *practice = w.newWordPractice;
    practice->resize(size);
    save(practice, out, QStringLiteral("practice-start"));
    practice->startChoice();
    save(practice, out, QStringLiteral("practice-choice"));
    // Back from a drill the window keeps its size.
    practice->findChild<QPushButton *>(QStringLiteral("btnback"))->click();
    save(practice, out, QStringLiteral("practice-back"));
    std::printf("practice window after 返回: %d x %d\n", practice->width(), practice->height());
    practice->startSpelling();
    practice->findChild<QLineEdit *>(QStringLiteral("txtword"))->setText(QStringLiteral("ap"));
    save(practice, out, QStringLiteral("practice-spelling"));
    practice->close();
    w.newWordBook->close();

    // The keyboard game, running for seven seconds with a few keys.
    w.keyboardGame->show();
    w.keyboardGame->setGeometry(QRect(QPoint(0, 0), size));
    settle(7000);
    for (const QChar c : QStringLiteral("ABCDEFG"))
        w.keyboardGame->typeCharacter(c);
    save(w.keyboardGame, out, QStringLiteral("keyboard"));
    w.keyboardGame->close();

    for (const RecordingDialogs::Shown &box : std::as_const(dialogs.shown))
        std::printf("box: %s: %s\n", qPrintable(box.title),
                    qPrintable(QString(box.text).replace(u'\r', u' ')));
    return 0;
}
