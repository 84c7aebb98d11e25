// The main window's menus in the running program: the test-paper menu by volume or flat,
// the new-word, special and voice menus.

#include "ProgramFixture.h"

// Like the main window tests, each slot starts a fresh program through the fixture's setUp and
// drops it in tearDown.
class TestMainWindowMenus : public ProgramFixture {
    Q_OBJECT
public:
    TestMainWindowMenus()
        : ProgramFixture(11) {}

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void paperMenuByVolume();
    void paperMenuFlat();
    void closeWhilePaperOpenClosesPaper();
    void newWordMenu();
    void specialMenu();
    void voiceMenu();
};

void TestMainWindowMenus::paperMenuByVolume() {
    SampleContentOptions options;
    // Book 15 is given two paper names out of order, and the menu must list them sorted.
    options.papers = {{15, {QStringLiteral("期末B"), QStringLiteral("期末A")}}};
    QVERIFY(start(options));
    QMenu *menu = main()->paperMenu();
    // Before tim_menu fires, the paper menu holds one submenu per volume, and the third is still
    // empty.
    QCOMPARE(actionTexts(menu),
             (QStringList{QStringLiteral("七年级上册"), QStringLiteral("七年级下册"),
                          QStringLiteral("八年级上册"), QStringLiteral("八年级下册"),
                          QStringLiteral("九年级全册")}));
    QVERIFY(menu->actions().at(2)->menu()->actions().isEmpty()); // not built before the timer

    // buildPaperMenu fills the submenus at once and stops tim_menu, so the timer cannot build them
    // a second time.
    main()->buildPaperMenu();
    QVERIFY(!main()->timer(QStringLiteral("tim_menu"))->isActive());
    QMenu *third = menu->actions().at(2)->menu();
    // Book 15 sits under the third volume entry. Its papers come out as A then B, and the first
    // carries an icon.
    QCOMPARE(actionTexts(third), (QStringList{QStringLiteral("期末A"), QStringLiteral("期末B")}));
    QVERIFY(!third->actions().first()->icon().isNull());
    QCOMPARE(menu->actions().at(0)->menu()->actions().size(), 2);

    // tim_tx is started so that opening a paper can be seen to stop it.
    main()->timer(QStringLiteral("tim_tx"))->start();
    // Index 1 is B after sorting, so the paper opened is B from book15.
    third->actions().at(1)->trigger();
    PaperWindow *paper = main()->paperWindow();
    QVERIFY(paper);
    QCOMPARE(paper->parentWidget(), main()->paperHost());
    QCOMPARE(paper->paperName(), QStringLiteral("期末B"));
    QCOMPARE(paper->bookFolder(), QStringLiteral("book15"));
    QVERIFY(QFileInfo::exists(paper->paperFile()));
    // The shown title joins the volume name and the paper name, while the other title label stays
    // empty.
    QCOMPARE(paper->shownTitle()->text(), QStringLiteral("八年级上册期末B"));
    QVERIFY(paper->shownTitle()->isVisible());
    QVERIFY(paper->title()->text().isEmpty());
    QCOMPARE(paper->clock()->text(), QStringLiteral("计时开始"));
    QVERIFY(main()->paperHost()->isVisible());
    // The paper host covers the whole main window and the status bar hides. The geometry is
    // checked again after a resize to 900 x 640 to show that the host follows the window.
    QCOMPARE(main()->paperHost()->geometry(), main()->rect());
    QVERIFY(!main()->statusBar()->isVisible());
    QVERIFY(!main()->timer(QStringLiteral("tim_tx"))->isActive());
    main()->showNormal();
    main()->resize(900, 640);
    QCOMPARE(main()->paperHost()->geometry(), main()->rect());

    // Closing the paper hides the host and brings the status bar back.
    paper->close();
    QVERIFY(!main()->paperHost()->isVisible());
    QVERIFY(main()->statusBar()->isVisible());
}

void TestMainWindowMenus::paperMenuFlat() {
    SampleContentOptions options;
    // With gBegin set to 14, the menu lists papers directly, with no volume submenus.
    options.gBegin = QStringLiteral("14");
    options.papers = {{14, {QStringLiteral("单元二"), QStringLiteral("单元一")}}};
    QVERIFY(start(options));
    QTimer *timer = main()->timer(QStringLiteral("tim_menu"));
    // tim_menu is single-shot, and emitting its timeout by hand builds the menu without waiting.
    QVERIFY(timer->isSingleShot());
    Q_EMIT timer->timeout({}); // as if the second had passed

    QMenu *menu = main()->paperMenu();
    const QStringList texts = actionTexts(menu);
    QCOMPARE(texts.size(), 2);
    QVERIFY(!texts.contains(QStringLiteral("七年级下册")));
    for (QAction *action : menu->actions())
        QVERIFY(!action->menu());
    // Whichever paper is listed first opens from book14. With no volume name, its shown title is
    // the paper name alone.
    findAction(menu, texts.first())->trigger();
    PaperWindow *paper = main()->paperWindow();
    QVERIFY(paper);
    QCOMPARE(paper->bookFolder(), QStringLiteral("book14"));
    QCOMPARE(paper->shownTitle()->text(), paper->paperName());
    QVERIFY(QFileInfo::exists(paper->paperFile()));
}

void TestMainWindowMenus::closeWhilePaperOpenClosesPaper() {
    QVERIFY(start());
    main()->buildPaperMenu();
    // programEnding is counted to show that the first close is refused and the second one goes
    // through.
    QSignalSpy ending(main(), &MainWindow::programEnding);
    main()->paperMenu()->actions().at(0)->menu()->actions().at(0)->trigger();
    QVERIFY(main()->paperWindow()->isVisible());

    // While a paper is open, close() returns false. It hides the paper host, keeps the main
    // window, emits no programEnding and releases no sound.
    QVERIFY(!main()->close());
    QVERIFY(main()->isVisible());
    QVERIFY(!main()->paperHost()->isVisible());
    QCOMPARE(ending.count(), 0);
    QCOMPARE(m_sound->released, 0);

    main()->timer(QStringLiteral("tim_tx"))->start();
    // The second close succeeds, emits programEnding once and releases the sound engine once.
    QVERIFY(main()->close());
    QVERIFY(!main()->timer(QStringLiteral("tim_tx"))->isActive()); // hiding stops the dictation
    QCOMPARE(ending.count(), 1);
    QCOMPARE(m_sound->released, 1);
}

void TestMainWindowMenus::newWordMenu() {
    QVERIFY(start());
    const StartWindows &w = m_program->windows();
    QMenu *menu = main()->newWordMenu();
    QCOMPARE(actionTexts(menu),
             (QStringList{QStringLiteral("我的生词本"), QStringLiteral("生词练习"),
                          QStringLiteral("生词说明")}));

    // The help entry opens a box whose title and the ends of whose text are checked.
    findAction(menu, QStringLiteral("生词说明"))->trigger();
    QCOMPARE(m_dialogs->last().title, QStringLiteral("生词说明！"));
    QVERIFY(m_dialogs->last().text.startsWith(QStringLiteral("[生词本]中的生词，")));
    QVERIFY(m_dialogs->last().text.endsWith(QStringLiteral("还可以对生词重新测试。")));

    // The practice submenu has one entry per volume, five in all. Each entry's tooltip holds the
    // bare volume name.
    QMenu *practice = findAction(menu, QStringLiteral("生词练习"))->menu();
    QCOMPARE(practice->actions().size(), 5);
    QCOMPARE(practice->actions().at(0)->text(), QStringLiteral("七年级上册__生词"));
    QAction *third = practice->actions().at(2);
    QCOMPARE(third->text(), QStringLiteral("八年级上册__生词"));
    QCOMPARE(third->toolTip(), QStringLiteral("八年级上册"));
    const int left = main()->x();
    // The third entry opens practice for volume 3 and moves the main window to x = -left - 8000
    // while it is open. Closing the practice window restores left.
    third->trigger();
    QCOMPARE(w.newWordPractice->volume(), 3);
    QCOMPARE(w.newWordPractice->windowTitle(), QStringLiteral("生词练习————八年级上册"));
    QCOMPARE(w.newWordPractice->titleLabel()->text(), QStringLiteral("八年级上册生词练习"));
    QVERIFY(w.newWordPractice->isVisible());
    QCOMPARE(main()->x(), -left - 8000);
    w.newWordPractice->close();
    QCOMPARE(main()->x(), left);

    main()->timer(QStringLiteral("tim_tx"))->start();
    // With tim_tx running, opening the new-word book hides the main window and stops tim_tx.
    // Closing the book shows the main window again.
    findAction(menu, QStringLiteral("我的生词本"))->trigger();
    QVERIFY(w.newWordBook->isVisible());
    QVERIFY(!main()->isVisible());
    QVERIFY(!main()->timer(QStringLiteral("tim_tx"))->isActive());
    w.newWordBook->close();
    QVERIFY(main()->isVisible());
}

void TestMainWindowMenus::specialMenu() {
    QVERIFY(start());
    const StartWindows &w = m_program->windows();
    QMenu *menu = main()->specialMenu();
    QCOMPARE(actionTexts(menu),
             (QStringList{QStringLiteral("单词表"), QStringLiteral("键盘练习"),
                          QStringLiteral("学习进度"), QStringLiteral("错题本")}));
    // The word table hides the main window until it is closed, as the new-word book does.
    findAction(menu, QStringLiteral("单词表"))->trigger();
    QVERIFY(w.wordTable->isVisible());
    QVERIFY(!main()->isVisible());
    w.wordTable->close();
    QVERIFY(main()->isVisible());

    // With a dictation running, its button is pressed first.
    main()->timer(QStringLiteral("tim_tx"))->start();
    // Keyboard practice is opened while tim_tx runs, and the dictation button dctx ends up
    // checked.
    findAction(menu, QStringLiteral("键盘练习"))->trigger();
    QVERIFY(w.keyboardGame->isVisible());
    QVERIFY(main()->moduleButton(QStringLiteral("dctx"))->isChecked());

    // Clicking qsbdc opens the range window for easy memorisation.
    main()->moduleButton(QStringLiteral("qsbdc"))->click();
    QVERIFY(w.easyMemoRange->isVisible());
}

void TestMainWindowMenus::voiceMenu() {
    QVERIFY(start());
    QAction *female = main()->settingsMenu()->findChild<QAction *>(QStringLiteral("mnu_female"));
    QAction *male = main()->settingsMenu()->findChild<QAction *>(QStringLiteral("mnu_male"));
    QCOMPARE(female->text(), QStringLiteral("女声"));
    QCOMPARE(male->text(), QStringLiteral("男生"));
    QVERIFY(female->isChecked());
    QVERIFY(!male->isChecked());
    const QString iniPath = m_program->context().settings().iniPath;
    // ispeek reads BasicSet/ispeek back from the ini file on disk, or an empty string if the key
    // is absent, so each trigger is checked against what was saved.
    auto ispeek = [&iniPath] {
        IniFile ini;
        ini.load(iniPath);
        return ini.value(QStringLiteral("BasicSet"), QStringLiteral("ispeek")).value_or(QString());
    };

    // The male voice gives suffix _m and saves ispeek 1. The female voice gives an empty suffix
    // and saves 0.
    male->trigger();
    QVERIFY(male->isChecked());
    QVERIFY(!female->isChecked());
    QCOMPARE(m_program->context().voiceSuffix(), QStringLiteral("_m"));
    QCOMPARE(ispeek(), QStringLiteral("1"));

    female->trigger();
    QVERIFY(female->isChecked());
    QVERIFY(m_program->context().voiceSuffix().isEmpty());
    QCOMPARE(ispeek(), QStringLiteral("0"));

    // The next start begins with the female voice whatever ispeek holds.
    male->trigger();
    // m_program is released before starting again on the same folder, whose ini still holds ispeek
    // 1 from the trigger above.
    m_program.reset();
    m_program = Program::start(m_dir->path(), *m_dialogs, m_random, *m_sound);
    QVERIFY(m_program);
    QCOMPARE(m_program->context().voiceNumber(), 0);
}

QTEST_MAIN(TestMainWindowMenus)
#include "tst_mainwindowmenus.moc"
