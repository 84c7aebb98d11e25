// The main window's keys and tooltips, and the About box, in the running program.

#include "ProgramFixture.h"
#include "app/AboutBox.h"
#include "common/ProgramVersion.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

// Each test slot starts the program through the fixture. startActive adds a chosen unit and an
// active main window for the slots that press keys.
class TestProgramKeys : public ProgramFixture {
    Q_OBJECT
public:
    TestProgramKeys()
        : ProgramFixture(23) {}

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void everyToolbarButtonHasATooltip();
    void ctrlDigitPressesTheModuleButton_data();
    void ctrlDigitPressesTheModuleButton();
    void ctrlQEnds();
    void ctrlQWithAPaperClosesOnlyThePaper();
    void aboutBox_data();
    void aboutBox();

private:
    // The program started on a chosen unit, its main window active so that its keys work.
    bool startActive();
};

// Selects the tree item that unitItem(1, 1) gives, then activates the main window and waits,
// because key shortcuts only reach an active window. Returns false if the start or the activation
// fails.
bool TestProgramKeys::startActive() {
    if (!start())
        return false;
    main()->tree()->setCurrentItem(unitItem(1, 1));
    main()->activateWindow();
    return QTest::qWaitForWindowActive(main());
}

// A tooltip longer than the trimmed caption must add something to it. Exactly five tooltips name a
// Ctrl+ key, matching the five Ctrl-digit rows below.
void TestProgramKeys::everyToolbarButtonHasATooltip() {
    QVERIFY(start());
    auto *toolbar = main()->findChild<QToolBar *>(QStringLiteral("TOBzhuanti"));
    QVERIFY(toolbar);
    const QList<QToolButton *> buttons = toolbar->findChildren<QToolButton *>();
    int keyed = 0;
    for (QToolButton *button : buttons) {
        if (!button->defaultAction() && button->text().isEmpty())
            continue; // the toolbar's own extension button
        QVERIFY2(button->toolTip().size() > button->text().trimmed().size(),
                 qPrintable(button->objectName()));
        keyed += button->toolTip().contains(QStringLiteral("Ctrl+")) ? 1 : 0;
    }
    QCOMPARE(keyed, 5);
}

void TestProgramKeys::ctrlDigitPressesTheModuleButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");
    QTest::newRow("Ctrl+1 课文学习") << int(Qt::Key_1) << QStringLiteral("TB_kwxx");
    QTest::newRow("Ctrl+2 单词学习") << int(Qt::Key_2) << QStringLiteral("tb_wordStudy");
    QTest::newRow("Ctrl+3 单词练习") << int(Qt::Key_3) << QStringLiteral("tb_word_practice");
    QTest::newRow("Ctrl+4 同步测试") << int(Qt::Key_4) << QStringLiteral("tb_tbcs");
    QTest::newRow("Ctrl+5 单词听写") << int(Qt::Key_5) << QStringLiteral("TB_listenAndWrite");
}

void TestProgramKeys::ctrlDigitPressesTheModuleButton() {
    QFETCH(int, key);
    QFETCH(QString, button);
    QVERIFY(startActive());
    auto *target = main()->findChild<QToolButton *>(button);
    QVERIFY(target);
    // The tooltip must name the key: Key_3 - Key_0 = 3, so "Ctrl+3" must appear.
    QVERIFY2(target->toolTip().contains(QStringLiteral("Ctrl+%1").arg(key - Qt::Key_0)),
             qPrintable(target->toolTip()));
    // Another module first, so that the key is what puts the button down.
    const QString other = button == u"tb_word_practice" ? QStringLiteral("TB_kwxx")
                                                        : QStringLiteral("tb_word_practice");
    QTest::mouseClick(main()->findChild<QToolButton *>(other), Qt::LeftButton);
    QVERIFY(!target->isChecked());
    // Activation is set again after the mouse click so that the Ctrl key goes to the main window.
    main()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main()));
    // A button's menu runs until it is closed: it is closed once it shows.
    bool menuShown = false;
    // Polls every 10 ms and only starts for a button that has a menu. It lives on the stack, so it
    // stops when the slot returns.
    QTimer closer;
    if (QMenu *menu = target->menu()) {
        connect(&closer, &QTimer::timeout, menu, [menu, &menuShown] {
            if (menu->isVisible()) {
                menuShown = true;
                menu->close();
            }
        });
        closer.start(10);
    }
    // Sent to the tree, a child of the main window, so the shortcut must work from there. A menu
    // button passes when its menu shows; any other button passes when it ends up checked.
    QTest::keyClick(main()->tree(), Qt::Key(key), Qt::ControlModifier);
    if (target->menu())
        QTRY_VERIFY(menuShown);
    else
        QVERIFY(target->isChecked());
}

// Ctrl+Q must emit programEnding exactly once and hide the main window.
void TestProgramKeys::ctrlQEnds() {
    QVERIFY(startActive());
    QSignalSpy ending(main(), &MainWindow::programEnding);
    QTest::keyClick(main()->tree(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(ending.count(), 1);
    QVERIFY(!main()->isVisible());
}

// Opens the first entry of the paper menu's first submenu, so the fixture's records need at least
// one paper. With the paper window holding the key, Ctrl+Q hides only the paper host and
// programEnding is not emitted.
void TestProgramKeys::ctrlQWithAPaperClosesOnlyThePaper() {
    QVERIFY(startActive());
    main()->buildPaperMenu();
    QSignalSpy ending(main(), &MainWindow::programEnding);
    main()->paperMenu()->actions().at(0)->menu()->actions().at(0)->trigger();
    auto *paper = main()->findChild<QWidget *>(QStringLiteral("Tfrm_shijuan"));
    QVERIFY(paper && paper->isVisible());
    QTest::keyClick(paper, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!main()->paperHost()->isVisible());
    QVERIFY(main()->isVisible());
    QCOMPARE(ending.count(), 0);
}

void TestProgramKeys::aboutBox_data() {
    QTest::addColumn<bool>("opens");
    QTest::newRow("folder opened") << true;
    QTest::newRow("no program to open it") << false;
}

// The recording dialogs run whileModal while the About box is up. It checks the name, licence,
// credits and records path, then clicks the open button, which asks for the Data folder as a local
// file URL. openUrlResult decides whether that succeeds: on failure the last recorded dialog is an
// error, otherwise the About box itself.
void TestProgramKeys::aboutBox() {
    QFETCH(bool, opens);
    QVERIFY(start());
    m_dialogs->openUrlResult = opens;
    const QString records = m_dir->filePath(QStringLiteral("Data"));
    bool seen = false;
    m_dialogs->whileModal = [&](QDialog &box) {
        seen = true;
        QCOMPARE(box.objectName(), QStringLiteral("aboutBox"));
        QVERIFY(box.isVisible());
        // Returns an empty string for a missing label, so the contains checks fail instead of
        // dereferencing null.
        const auto text = [&box](const char *name) {
            auto *label = box.findChild<QLabel *>(QString::fromLatin1(name));
            return label ? label->text() : QString();
        };
        QVERIFY(text("lblAboutName").contains(QString::fromLatin1(ProgramVersion)));
        QVERIFY(text("lblAboutLicence").contains(QStringLiteral("GPL-3.0-or-later")));
        for (const char *credit : {"Qt", "SDL2", "libsndfile", "libmpg123", "pugixml", "Noto"})
            QVERIFY2(text("lblAboutCredits").contains(QString::fromLatin1(credit)), credit);
        QVERIFY(text("lblAboutRecords").contains(QDir::toNativeSeparators(records)));
        auto *open = box.findChild<QPushButton *>(QStringLiteral("btnOpenRecords"));
        QVERIFY(open);
        QTest::mouseClick(open, Qt::LeftButton);
    };
    // Found by its full caption, mnemonic included.
    QAction *entry = findAction(main()->settingsMenu(), QStringLiteral("关于 Veltaro(&A)"));
    QVERIFY(entry);
    entry->trigger();
    // `seen` proves the hook ran; without it, none of the checks inside would have been made.
    QVERIFY(seen);
    QCOMPARE(m_dialogs->shown.first().kind, RecordingDialogs::Kind::Modal);
    QCOMPARE(m_dialogs->shown.first().title, QStringLiteral("关于 Veltaro"));
    QCOMPARE(m_dialogs->openedUrls, QList<QUrl>{QUrl::fromLocalFile(records)});
    QCOMPARE(m_dialogs->last().kind,
             opens ? RecordingDialogs::Kind::Modal : RecordingDialogs::Kind::Error);
}

QTEST_MAIN(TestProgramKeys)
#include "tst_programkeys.moc"
