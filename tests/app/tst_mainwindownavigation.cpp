// The main window's content tree, units and module switching, and its tiles, in the running
// program on a small content folder.

#include "ProgramFixture.h"

// Each slot starts a fresh program on the sample content through the fixture's setUp and drops it
// in tearDown.
class TestMainWindowNavigation : public ProgramFixture {
    Q_OBJECT
public:
    TestMainWindowNavigation()
        : ProgramFixture(11) {}

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void selectingVolumeNodeChangesNothing();
    void selectUnit4OfVolume2();
    void unreadableWordFileShowsError();
    void unreadableFirstWordFileOpensNoModule_data();
    void unreadableFirstWordFileOpensNoModule();
    void unitWithoutWords_data();
    void unitWithoutWords();
    void unitChangeReopensModule_data();
    void unitChangeReopensModule();
    void moduleSwitching();
    void tileWidths_data();
    void tileWidths();
    void tileHoverFrameAndSound();
    void tileActions();
};

void TestMainWindowNavigation::unreadableFirstWordFileOpensNoModule_data() {
    // Each row starts with a different module down while volume 1's word file is missing.
    QTest::addColumn<bool>("lessonModuleAtStart");
    QTest::newRow("lesson module") << true;
    QTest::newRow("word study module") << false;
}

void TestMainWindowNavigation::unreadableFirstWordFileOpensNoModule() {
    QFETCH(bool, lessonModuleAtStart);
    SampleContentOptions options;
    options.dianDu = lessonModuleAtStart ? QStringLiteral("1") : QStringLiteral("0");
    QVERIFY(WriteSampleContent(m_dir->path(), options));
    // hanzi1.xml is the word file of volume 1, whose first unit is chosen at start, just as volume
    // 2 reads hanzi2.xml.
    QVERIFY(QFile::remove(m_dir->path() + QStringLiteral("/Data/RJ/xml/hanzi1.xml")));
    m_program = Program::start(m_dir->path(), *m_dialogs, m_random, *m_sound);
    QVERIFY(m_program);
    m_program->show();
    // The error box alone; no "no words" box after it and no module page.
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->last().kind, RecordingDialogs::Kind::Error);
    // Neither the page nor the notice shows, whichever module was down at start.
    QVERIFY(!main()->moduleArea()->page()->isVisible());
    QVERIFY(!main()->moduleArea()->notice()->isVisible());
}

void TestMainWindowNavigation::selectingVolumeNodeChangesNothing() {
    QVERIFY(start());
    // before is a copy and after is a reference, so any change to the unit shows as a difference.
    const CurrentUnit before = m_program->context().unit;
    const QString status = main()->statusPanels()->panelText(2);
    // A volume node (child 2) and then the top node are selected. Neither may change the unit, its
    // words, its word file or the status panel, nor raise a box.
    main()->tree()->setCurrentItem(main()->tree()->topLevelItem(0)->child(2));
    main()->tree()->setCurrentItem(main()->tree()->topLevelItem(0));
    const CurrentUnit &after = m_program->context().unit;
    QCOMPARE(after.unitKey, before.unitKey);
    QCOMPARE(after.words.english, before.words.english);
    QCOMPARE(after.wordFilePath, before.wordFilePath);
    QCOMPARE(main()->statusPanels()->panelText(2), status);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestMainWindowNavigation::selectUnit4OfVolume2() {
    QVERIFY(start());
    main()->tree()->setCurrentItem(unitItem(2, 4));
    const CurrentUnit &unit = m_program->context().unit;
    QCOMPARE(unit.volume, 2);
    QCOMPARE(unit.unit, 4);
    // Volume 2 reads hanzi2.xml, and its key lesson204 is volume 2 followed by unit 04.
    QCOMPARE(QFileInfo(unit.wordFilePath).fileName(), QStringLiteral("hanzi2.xml"));
    QCOMPARE(unit.unitKey, QStringLiteral("lesson204"));
    QCOMPARE(unit.words.english.first(), SampleWord(2, 4, 0));
    QCOMPARE(unit.words.positions.size(), 8);
    // Unit 4 of volume 2 follows three units of eight records.
    QCOMPARE(unit.words.positions.first(), QStringLiteral("24"));
    QCOMPARE(main()->statusPanels()->panelText(2), QStringLiteral("正在学习：英语（人教版）→【") +
                                                       SampleUnitCaption(4) + QStringLiteral("】"));
}

void TestMainWindowNavigation::unreadableWordFileShowsError() {
    QVERIFY(start());
    // dclx is down before the unit change, so the test can see that the failing load does not
    // reopen it.
    main()->showModule(QStringLiteral("dclx"));
    const QString path = m_program->context().layout().wordFile(3);
    // Volume 3's word file is removed before its first unit is chosen. The box must name that
    // path, and the unit is left without words.
    QVERIFY(QFile::remove(path));
    main()->tree()->setCurrentItem(unitItem(3, 1));
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->last().kind, RecordingDialogs::Kind::Error);
    QVERIFY(m_dialogs->last().text.contains(path));
    QVERIFY(!m_program->context().unit.hasWords());
    QVERIFY(m_program->context().unit.words.english.isEmpty());
    // The module is not opened again: no "no words" box follows the error.
    QVERIFY(!main()->moduleArea()->notice()->isVisible());
}

void TestMainWindowNavigation::unitWithoutWords_data() {
    // For both word modules, a unit without words gives a box and the notice. The lesson module
    // shows its page and no box.
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("notice");
    QTest::newRow("单词学习") << "dcxx" << true;
    QTest::newRow("单词练习") << "dclx" << true;
    QTest::newRow("课文学习") << "kwxx" << false;
}

void TestMainWindowNavigation::unitWithoutWords() {
    QFETCH(QString, button);
    QFETCH(bool, notice);
    SampleContentOptions options;
    // Unit 3 of volume 2 is written with no words.
    options.unitsWithoutWords = {{2, 3}};
    QVERIFY(start(options));
    main()->tree()->setCurrentItem(unitItem(2, 3));
    QVERIFY(!m_program->context().unit.hasWords());
    QVERIFY(m_dialogs->shown.isEmpty()); // the lesson module was down at start

    main()->moduleButton(button)->click();
    // The notice and the page are shown one at a time, never both.
    QCOMPARE(main()->moduleArea()->notice()->isVisible(), notice);
    QCOMPARE(main()->moduleArea()->page()->isVisible(), !notice);
    if (notice) {
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->last().kind, RecordingDialogs::Kind::Information);
        QCOMPARE(m_dialogs->last().title, QStringLiteral("学习说明！"));
        QCOMPARE(m_dialogs->last().text, NoWordsText);
        // lbl_wordinfo in the module area carries the notice text.
        QCOMPARE(main()->moduleArea()->findChild<QLabel *>(QStringLiteral("lbl_wordinfo"))->text(),
                 QStringLiteral("所选单元没有相应的单词！"));
    } else {
        QVERIFY(m_dialogs->shown.isEmpty());
    }
}

void TestMainWindowNavigation::unitChangeReopensModule_data() {
    QTest::addColumn<QString>("button");
    // firstVisibleTile is 3 for word practice, whose tiles start at 3, and 1 for the lesson
    // module.
    QTest::addColumn<int>("firstVisibleTile");
    QTest::newRow("word practice") << "dclx" << 3;
    QTest::newRow("lesson") << "kwxx" << 1;
}

void TestMainWindowNavigation::unitChangeReopensModule() {
    QFETCH(QString, button);
    QFETCH(int, firstVisibleTile);
    QVERIFY(start());
    main()->moduleButton(button)->click();
    if (firstVisibleTile == 3) {
        clickTile(main(), 4); // a drill panel is up
        QVERIFY(!main()->moduleArea()->page()->isVisible());
    }

    // Choosing another unit reopens the module. The drill panel pnl_tylx closes, the tile page
    // returns and the module button stays checked.
    main()->tree()->setCurrentItem(unitItem(4, 2));
    ModulePage *page = main()->moduleArea()->page();
    QVERIFY(page->isVisible());
    QVERIFY(!main()->moduleArea()->panel(QStringLiteral("pnl_tylx"))->isVisible());
    QVERIFY(page->tile(firstVisibleTile)->isVisible());
    // The other module's first tile stays hidden: tile 1 for practice and tile 3 for lessons.
    QVERIFY(page->tile(firstVisibleTile == 1 ? 3 : 1)->isHidden());
    QVERIFY(main()->moduleButton(button)->isChecked());
}

void TestMainWindowNavigation::moduleSwitching() {
    QVERIFY(start());
    ModuleArea *area = main()->moduleArea();
    main()->moduleButton(QStringLiteral("dcxx"))->click();
    QVERIFY(main()->wordStudyWindow()->isVisible());
    QVERIFY(main()->moduleButton(QStringLiteral("dcxx"))->isChecked());
    QVERIFY(!main()->moduleButton(QStringLiteral("kwxx"))->isChecked());

    main()->moduleButton(QStringLiteral("dclx"))->click();
    QVERIFY(!main()->wordStudyWindow()->isVisible()); // closed by the module switch
    QCOMPARE(area->page()->findChild<QLabel *>(QStringLiteral("lbl_ModuleTitle"))->text(),
             QStringLiteral("单词练习   "));
    // Word practice shows tiles 3 to 6 and hides tiles 1 and 2.
    for (int tile = 1; tile <= 6; ++tile)
        QCOMPARE(area->page()->tile(tile)->isVisible(), tile >= 3);

    // Each drill pairs a tile with the panel it opens and the close button inside that panel.
    const struct {
        int tile;
        const char *panel;
        const char *back;
    } drills[] = {{3, "pnl_dcjy", "btnexit"},
                  {4, "pnl_tylx", "btn_tylx_close"},
                  {5, "pnl_bqdc", "btn_bqdc_close"}};
    for (const auto &drill : drills) {
        // The dictation position is set to 9 before each tile, so that its reset to 0 on opening
        // the drill can be seen.
        m_program->context().dictation.position = 9;
        clickTile(main(), drill.tile);
        QFrame *panel = area->panel(QString::fromLatin1(drill.panel));
        QVERIFY(panel->isVisible());
        QVERIFY(!area->page()->isVisible());
        QCOMPARE(m_program->context().dictation.position, 0);
        auto *back = panel->findChild<QWidget *>(QString::fromLatin1(drill.back));
        QVERIFY(back && back->isVisible());
        QTest::mouseClick(back, Qt::LeftButton); // back to the tiles for the next drill
        QVERIFY(area->page()->isVisible());
    }

    // A running dictation interval stops when the lesson module opens.
    main()->timer(QStringLiteral("tim_tx"))->start();
    main()->timer(QStringLiteral("tim_shape"))->start();
    main()->moduleButton(QStringLiteral("kwxx"))->click();
    QVERIFY(!main()->timer(QStringLiteral("tim_tx"))->isActive());
    QVERIFY(!main()->timer(QStringLiteral("tim_shape"))->isActive());
    QVERIFY(area->page()->tile(1)->isVisible());

    // tbcs opens no module: the lesson page stays up and kwxx stays checked.
    main()->showModule(QStringLiteral("tbcs")); // changes nothing
    QVERIFY(area->page()->isVisible());
    QVERIFY(main()->moduleButton(QStringLiteral("kwxx"))->isChecked());
}

void TestMainWindowNavigation::tileWidths_data() {
    // Practice tiles are 200 wide at an area width of 1000, 290 at 1500 and 160 at 800.
    QTest::addColumn<int>("areaWidth");
    QTest::addColumn<int>("tileWidth");
    QTest::newRow("1000") << 1000 << 200;
    QTest::newRow("1500") << 1500 << 290;
    QTest::newRow("800") << 800 << 160;
}

void TestMainWindowNavigation::tileWidths() {
    QFETCH(int, areaWidth);
    QFETCH(int, tileWidth);
    QVERIFY(start());
    main()->moduleButton(QStringLiteral("dclx"))->click();
    main()->showNormal();
    // The tree keeps its width; the module area takes the rest of the window.
    const int treeAndSplitter = main()->width() - main()->moduleArea()->width();
    main()->resize(areaWidth + treeAndSplitter, 800);
    QTRY_COMPARE(main()->moduleArea()->width(), areaWidth);
    ModulePage *page = main()->moduleArea()->page();
    QCOMPARE(page->width(), areaWidth);
    for (int tile = 3; tile <= 6; ++tile)
        QCOMPARE(page->tile(tile)->width(), tileWidth);
    // Tile 3's x must match the first rectangle that ModuleLayout::PracticeTiles computes for the
    // page size.
    QCOMPARE(page->tile(3)->x(), ModuleLayout::PracticeTiles(page->size())[0].x());
}

void TestMainWindowNavigation::tileHoverFrameAndSound() {
    QVERIFY(start());
    // A learner's pointer reaches the tiles after the first frame, when the devices are open.
    m_program->context().openSoundDevices();
    main()->moduleButton(QStringLiteral("dclx"))->click();
    ModulePage *page = main()->moduleArea()->page();
    const QString move = m_program->context().layout().feedbackSound(QStringLiteral("move.mp3"));
    QVERIFY(QFileInfo::exists(move));

    // The same enter and leave events are sent to the tile titles, not to the tiles themselves.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(page->tileTitle(3), &enter);
    QVERIFY(page->frameShown());
    // The frame is the tile's geometry grown by 10 on each side. move.mp3 plays once and the title
    // text turns yellow.
    QCOMPARE(page->frameRect(), page->tile(3)->geometry().adjusted(-10, -10, 10, 10));
    QCOMPARE(m_sound->played, QStringList{move});
    QCOMPARE(page->tileTitle(3)->palette().color(QPalette::WindowText), QColor(Qt::yellow));

    // Entering again while the frame shows plays nothing more.
    QApplication::sendEvent(page->tileTitle(3), &enter);
    QCOMPARE(m_sound->played.size(), 1);

    // Leaving hides the frame and turns the title white.
    QApplication::sendEvent(page->tileTitle(3), &leave);
    QVERIFY(!page->frameShown());
    QCOMPARE(page->tileTitle(3)->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Straight onto the next tile: the frame was hidden, so the sound comes again.
    QApplication::sendEvent(page->tileTitle(4), &enter);
    QCOMPARE(m_sound->played.size(), 2);
    QCOMPARE(page->frameRect(), page->tile(4)->geometry().adjusted(-10, -10, 10, 10));
}

void TestMainWindowNavigation::tileActions() {
    QVERIFY(start());
    // Unit 4 of volume 2 is chosen, which tile 2 later shows as book 14, unit 4.
    main()->tree()->setCurrentItem(unitItem(2, 4));
    ModulePage *page = main()->moduleArea()->page();
    const int left = main()->x();

    // Tile 1: a new click-to-read viewer, and the main window moves off the screen.
    QTest::mouseClick(page->tileTitle(1), Qt::LeftButton);
    // Scanning all top-level widgets lets the count show that exactly one viewer was made.
    QList<LessonClickWindow *> viewers;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<LessonClickWindow *>(widget))
            viewers.append(candidate);
    QCOMPARE(viewers.size(), 1);
    QVERIFY(viewers.first()->isVisible());
    // While the viewer is open, the main window's x is -left - 5000. Closing the viewer puts it
    // back at left.
    QCOMPARE(main()->x(), -left - 5000);
    viewers.first()->close();
    QCOMPARE(main()->x(), left);

    // Tile 2: the key points of book 14, unit 4, shown modally.
    QTest::mouseClick(page->tileTitle(2), Qt::LeftButton);
    KeyPointsWindow *keyPoints = main()->keyPointsWindow();
    QVERIFY(keyPoints);
    QVERIFY(keyPoints->isVisible());
    QVERIFY(keyPoints->isModal());
    QCOMPARE(keyPoints->book(), 14);
    QCOMPARE(keyPoints->unit(), 4);
    QCOMPARE(keyPoints->titleLabel()->text(),
             QStringLiteral("　　　") + SampleUnitCaption(4) + QStringLiteral("基础知识点归纳"));
    keyPoints->close();
    QTest::mouseClick(page->tileTitle(2), Qt::LeftButton);
    // A second click reuses the same key points window rather than making another.
    QCOMPARE(main()->keyPointsWindow(), keyPoints); // created once
    keyPoints->close();

    // Tile 6: a new spelling window inside the module area each time.
    main()->moduleButton(QStringLiteral("dclx"))->click();
    // Tile 6 in word practice makes a spelling window that fills the module area and is distinct
    // from windows().spelling.
    clickTile(main(), 6);
    // A QPointer lets the test see when the first window is deleted.
    QPointer<SpellingWindow> first = main()->moduleSpellingWindow();
    QVERIFY(first);
    QCOMPARE(first->parentWidget(), main()->moduleArea());
    QVERIFY(first->isVisible());
    QCOMPARE(first->geometry(), main()->moduleArea()->rect());
    QVERIFY(first != m_program->windows().spelling);
    // A second click replaces the window. Once posted deferred deletes run, the first one is gone
    // and the QPointer reads null.
    clickTile(main(), 6);
    QVERIFY(main()->moduleSpellingWindow() != first.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
}

QTEST_MAIN(TestMainWindowNavigation)
#include "tst_mainwindownavigation.moc"
