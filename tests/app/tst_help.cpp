// The handbook in the running program: F1 in a window opens the chapter about that window, and
// the 设置 menu's "使用帮助" opens it at its beginning.

#include "ProgramFixture.h"
#include "app/HelpWindow.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

class TestHelp : public ProgramFixture {
    Q_OBJECT
public:
    TestHelp()
        : ProgramFixture(5) {}

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void f1OpensTheWindowsChapter_data();
    void f1OpensTheWindowsChapter();
    void f1InAPaper();
    void menuEntry();
    void handbookPictures();
    void fitsTheScreen();

private:
    // The handbook window after F1 was pressed on `widget`, checked to show `chapter`.
    void pressF1AndExpect(QWidget *widget, const QString &chapter);
};

void TestHelp::pressF1AndExpect(QWidget *widget, const QString &chapter) {
    QVERIFY(widget && widget->isVisible());
    QTest::keyClick(widget, Qt::Key_F1);
    HelpWindow *help = m_program->help().window();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QTextBrowser *browser = help->findChild<QTextBrowser *>(QStringLiteral("helpBrowser"));
    QVERIFY(browser);
    QCOMPARE(browser->source().fragment(), chapter);
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Veltaro 使用手册")));
    // The chapters lie far below the table of contents at the top.
    if (chapter != QStringLiteral("start"))
        QTRY_VERIFY(browser->verticalScrollBar()->value() > 0);
}

void TestHelp::f1OpensTheWindowsChapter_data() {
    QTest::addColumn<QString>("toolbarButton"); // pressed first, when not empty
    QTest::addColumn<QString>("window");        // objectName of the window F1 is pressed in
    QTest::addColumn<QString>("chapter");
    // At start the first unit's lessons page is shown.
    QTest::newRow("main window at start")
        << QString() << QStringLiteral("Tfrm_Main") << QStringLiteral("lesson");
    QTest::newRow("lessons page") << QStringLiteral("TB_kwxx") << QStringLiteral("Tfrm_Main")
                                  << QStringLiteral("lesson");
    QTest::newRow("word study") << QStringLiteral("tb_wordStudy") << QStringLiteral("Tfrm_Main")
                                << QStringLiteral("word-study");
    QTest::newRow("practice page") << QStringLiteral("tb_word_practice")
                                   << QStringLiteral("Tfrm_Main") << QStringLiteral("drills");
    QTest::newRow("new-word book")
        << QString() << QStringLiteral("Tfrmscb") << QStringLiteral("new-word-book");
    QTest::newRow("keyboard game, whose own filter takes every other key")
        << QString() << QStringLiteral("TfrmABCKeyboard") << QStringLiteral("keyboard-game");
    QTest::newRow("word table") << QString() << QStringLiteral("Tfrmdcb")
                                << QStringLiteral("word-table");
}

void TestHelp::f1OpensTheWindowsChapter() {
    QFETCH(QString, toolbarButton);
    QFETCH(QString, window);
    QFETCH(QString, chapter);
    QVERIFY(start());
    if (!toolbarButton.isEmpty()) {
        auto *button = main()->findChild<QToolButton *>(toolbarButton);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QWidget *target = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == window)
            target = top;
    QVERIFY(target);
    target->show();
    pressF1AndExpect(target, chapter);
}

void TestHelp::f1InAPaper() {
    SampleContentOptions options;
    options.papers = {{15, {QStringLiteral("期末A")}}};
    QVERIFY(start(options));
    // The paper menu fills a moment after the start.
    QMenu *volume = main()->paperMenu()->actions().at(2)->menu();
    QTRY_VERIFY(!volume->actions().isEmpty());
    QVERIFY(chooseFromMenu(main()->moduleButton(QStringLiteral("jzlx")),
                           {QStringLiteral("八年级上册"), QStringLiteral("期末A")}));
    auto *paper = main()->findChild<QWidget *>(QStringLiteral("Tfrm_shijuan"));
    pressF1AndExpect(paper, QStringLiteral("paper"));
    // Back in the main window, F1 tells about it again.
    pressF1AndExpect(main()->tree(), QStringLiteral("lesson"));
}

void TestHelp::menuEntry() {
    QVERIFY(start());
    QAction *entry = findAction(main()->settingsMenu(), QStringLiteral("使用帮助(&H)"));
    QVERIFY(entry);
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::Key_F1));
    QVERIFY(!m_program->help().window());
    QVERIFY(chooseFromMenu(main()->moduleButton(QStringLiteral("sz")),
                           {QStringLiteral("使用帮助(&H)")}));
    HelpWindow *help = m_program->help().window();
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->browser()->source().fragment(), QStringLiteral("start"));
}

// Every picture the handbook shows is in the program, not smaller than it is shown, and loaded
// at the size it is shown, so that painting it does not drop pixels of its writing.
void TestHelp::handbookPictures() {
    if (QDir(QStringLiteral(":/veltaro/help/shots")).isEmpty())
        QSKIP("this build has no handbook pictures (scripts/handbook-shots.sh makes them)");
    HelpWindow help;
    help.showChapter(QStringLiteral("start"));
    QTextBrowser *browser = help.browser();
    QStringList shown;
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QTextImageFormat image = format.toImageFormat();
            const QString name = image.name();
            shown.append(name);
            const QImage taken(QStringLiteral(":/veltaro/help/") + name);
            QVERIFY2(!taken.isNull(), qPrintable(name + QStringLiteral(" is missing")));
            QVERIFY2(taken.width() >= image.width(),
                     qPrintable(name + QStringLiteral(" is shown larger than it is")));
            const QVariant loaded = browser->loadResource(QTextDocument::ImageResource,
                                                          browser->source().resolved(name));
            QCOMPARE(loaded.typeId(), QMetaType::QImage);
            const QImage picture = loaded.value<QImage>();
            QCOMPARE(picture.deviceIndependentSize().width(), image.width());
            // In proportion, to a pixel of rounding.
            QVERIFY(qAbs(picture.height() * taken.width() - picture.width() * taken.height()) <=
                    taken.width());
        }
    }
    QVERIFY(!shown.isEmpty());
}

// The handbook window fits on a small screen.
void TestHelp::fitsTheScreen() {
    HelpWindow help;
    help.showChapter(QStringLiteral("start"));
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    const QRect available = help.screen()->availableGeometry();
    QVERIFY(available.contains(help.frameGeometry()));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
