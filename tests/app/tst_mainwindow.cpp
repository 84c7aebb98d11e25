// End-to-end tests of the program frame: the real start-up, the main window, its toolbar,
// status bar, timers and the windows made at start, on a small content folder.

#include "ProgramFixture.h"
#include "common/ProgramVersion.h"

// Each slot runs against a program started through ProgramFixture. The fixture supplies the
// temporary folder, the recording dialogs, the sound stub and the random source that
// Program::start takes. It also gives the helpers start, main and unitItem used below.
class TestMainWindow : public ProgramFixture {
    Q_OBJECT
public:
    TestMainWindow()
        : ProgramFixture(11) {}

private Q_SLOTS:
    // Qt Test calls init before each test function and before each row of its data table, and
    // calls cleanup after it, so every row starts from a fresh fixture.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void firstShow_data();
    void firstShow();
    void startupFailure_data();
    void startupFailure();
    void startupProbesAndEngine_data();
    void startupProbesAndEngine();
    void wrongEngineVersion();
    void missingContentTree_data();
    void missingContentTree();
    void toolbar_data();
    void toolbar();
    void toolbarFitsNarrowWindows_data();
    void toolbarFitsNarrowWindows();
    void dropDownButtonNotLeftHovered();
    void keysSeenBeforeFocusedControl();
    void statusPanel2AlternatesColour();
    void startWindows_data();
    void startWindows();
    void timers_data();
    void timers();
};

// Each row pairs the dianDu setting written to the sample content with the one module button
// expected to be checked after start. The middle row shows that a value that is not an integer is
// taken like "1", not like "0".
void TestMainWindow::firstShow_data() {
    QTest::addColumn<QString>("dianDu");
    QTest::addColumn<QString>("downButton");
    QTest::newRow("lesson module") << "1"
                                   << "kwxx";
    QTest::newRow("not an integer counts as on") << "yes"
                                                 << "kwxx";
    QTest::newRow("word study module") << "0"
                                       << "dcxx";
}

void TestMainWindow::firstShow() {
    QFETCH(QString, dianDu);
    QFETCH(QString, downButton);
    SampleContentOptions options;
    options.dianDu = dianDu;
    options.publisher = QStringLiteral("测试出版社");
    // start(options) must succeed before anything below is read from main() or m_program.
    QVERIFY(start(options));

    // The tree holds the top node, five volumes and their units; the first unit is chosen.
    QTreeWidget *tree = main()->tree();
    // unitItem(v, u) is unit u of volume v. Selecting unitItem(1, 1) at start fills
    // context().unit, whose key lesson101 is the volume followed by a two-digit unit number, just
    // as unitItem(3, 2) gives lesson302 further down.
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->childCount(), 5);
    QCOMPARE(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("七年级下册"));
    QCOMPARE(tree->currentItem(), unitItem(1, 1));
    const CurrentUnit &unit = m_program->context().unit;
    QCOMPARE(unit.unitKey, QStringLiteral("lesson101"));
    QCOMPARE(unit.words.english.size(), 8);
    QCOMPARE(unit.title,
             QStringLiteral("英语（人教版）→【") + SampleUnitCaption(1) + QStringLiteral("】"));

    // Exactly one of the four grouped module buttons must be checked, the one named by downButton.
    // A second checked button, or none, fails the row.
    for (const char *code : {"kwxx", "dcxx", "dclx", "dctx"})
        QCOMPARE(main()->moduleButton(QString::fromLatin1(code))->isChecked(),
                 QString::fromLatin1(code) == downButton);
    // The lesson module shows its page with tiles 1 and 2 visible, hides tile 3 and makes no word
    // study window. The word study module instead makes that window as a child of the module area.
    ModulePage *page = main()->moduleArea()->page();
    QVERIFY(page->isVisible());
    if (downButton == QLatin1String("kwxx")) {
        QVERIFY(page->tile(1)->isVisible());
        QVERIFY(page->tile(2)->isVisible());
        QVERIFY(!page->tile(3)->isVisible());
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("lbl_ModuleTitle"))->text(),
                 QStringLiteral("课文学习   "));
        QVERIFY(!main()->wordStudyWindow());
    } else {
        QVERIFY(main()->wordStudyWindow());
        QVERIFY(main()->wordStudyWindow()->isVisible());
        QCOMPARE(main()->wordStudyWindow()->parentWidget(), main()->moduleArea());
    }
    // shown is empty, so no box was asked for during a normal start.
    QVERIFY(m_dialogs->shown.isEmpty());

    StatusPanels *status = main()->statusPanels();
    // Panel 0 carries ProgramVersion, panel 1 the publisher from the options and panel 2 the unit
    // title compared above, so the status text follows the chosen unit.
    QCOMPARE(status->panelText(0),
             QStringLiteral("软件版本：") + QString::fromLatin1(ProgramVersion));
    QCOMPARE(status->panelText(1), QStringLiteral("教材版本：《测试出版社》"));
    QCOMPARE(status->panelText(2), QStringLiteral("正在学习：") + unit.title);
    QCOMPARE(main()->windowTitle(), QStringLiteral("Veltaro"));
    // The window opens maximized and has a minimum size of 600 x 450, the same size used as the
    // narrowest row in toolbarFitsNarrowWindows.
    QVERIFY(main()->isMaximized());
    QCOMPARE(main()->minimumSize(), QSize(600, 450));

    // Showing the window again (after the word table, say) rebuilds nothing.
    tree->setCurrentItem(unitItem(3, 2));
    // Hiding and showing must not rerun the first-show work. If it did, the tree would return to
    // unitItem(1, 1) and the unit key to lesson101.
    main()->hide();
    main()->show();
    QCOMPARE(tree->currentItem(), unitItem(3, 2));
    QCOMPARE(m_program->context().unit.unitKey, QStringLiteral("lesson302"));
}

void TestMainWindow::startupFailure_data() {
    // With writeSettings false, Set.ini is left out. With true, it is written and then replaced by
    // a page key with four numbers, which start must refuse as well.
    QTest::addColumn<bool>("writeSettings");
    QTest::newRow("Set.ini missing") << false;
    QTest::newRow("page with four parts") << true;
}

void TestMainWindow::startupFailure() {
    QFETCH(bool, writeSettings);
    SampleContentOptions options;
    options.writeSettings = writeSettings;
    QVERIFY(WriteSampleContent(m_dir->path(), options));
    if (writeSettings) {
        // Truncating leaves only the [Book] section with page=1,2,3,4, written with CRLF line
        // endings.
        QFile ini(m_dir->path() + QStringLiteral("/Data/systxt/Set.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Book]\r\npage=1,2,3,4\r\n");
    }
    // Program::start is called directly so that its null result can be checked.
    m_program = Program::start(m_dir->path(), *m_dialogs, m_random, *m_sound);
    QVERIFY(!m_program);
    // A single Information box with the error title is the only feedback. Its text is checked only
    // by how it begins.
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->last().kind, RecordingDialogs::Kind::Information);
    QCOMPARE(m_dialogs->last().title, QStringLiteral("程序错误！"));
    QVERIFY(m_dialogs->last().text.startsWith(
        QStringLiteral("无法载入软件所需资源！\r\r请重新安装软件，或联系客服QQ:")));
    // The engine is neither opened nor released.
    QCOMPARE(m_sound->outputOpened, 0);
    QCOMPARE(m_sound->recordingProbed, 0);
    QCOMPARE(m_sound->released, 0);
}

void TestMainWindow::startupProbesAndEngine_data() {
    // Both rows keep recordingOpens false, so recordingAvailable() is expected to be false after
    // the probe.
    QTest::addColumn<QString>("dianDu");
    QTest::addColumn<bool>("recordingOpens");
    // Neither first module opens a sound device for its first frame: word study's recording
    // panel learns whether recording is available, and its first word is pronounced, once the
    // devices open after that frame.
    QTest::newRow("lesson module first") << "1" << false;
    QTest::newRow("word study first") << "0" << false;
}

void TestMainWindow::startupProbesAndEngine() {
    QFETCH(QString, dianDu);
    QFETCH(bool, recordingOpens);
    // recordingOpens sets what the stub's recording probe reports, and recordingAvailable() below
    // must echo it.
    m_sound->recordingOpens = recordingOpens;
    SampleContentOptions options;
    options.dianDu = dianDu;
    QVERIFY(start(options));
    // Right after start, nothing has touched the sound devices: no probe, no output and nothing
    // played, whichever module is down.
    QCOMPARE(m_sound->recordingProbed, 0);
    QCOMPARE(m_sound->outputOpened, 0);
    QVERIFY(m_sound->played.isEmpty());
    WordStudyWindow *wordStudy = main()->wordStudyWindow();
    // The word study window exists only when dianDu is "0".
    QCOMPARE(wordStudy != nullptr, dianDu == QStringLiteral("0"));
    // After the first frame both are opened, once.
    QVERIFY(QTest::qWaitForWindowExposed(main()));
    // QTRY_COMPARE waits until the output opens. The 20 ms wait after it then checks that no
    // second open follows.
    QTRY_COMPARE(m_sound->outputOpened, 1);
    QTest::qWait(20);
    QCOMPARE(m_sound->outputOpened, 1);
    QCOMPARE(m_sound->recordingProbed, 1);
    QCOMPARE(m_program->context().recordingAvailable(), recordingOpens);
    if (wordStudy) {
        // The word held back is pronounced now, once; the panel stays only with recording.
        QCOMPARE(m_sound->played.size(), 1);
        QVERIFY(m_sound->played.first().endsWith(QStringLiteral(".mp3")));
        // With recordingOpens false, the recording panel stays hidden.
        QVERIFY(!wordStudy->recordingPanel()->isVisible());
    } else {
        QVERIFY(m_sound->played.isEmpty());
    }
    QVERIFY(m_dialogs->shown.isEmpty());
    // Voice 0, with the female action checked, is the start state. voiceMenu shows that a stored
    // ispeek does not change it.
    QCOMPARE(m_program->context().voiceNumber(), 0);
    QVERIFY(
        main()->settingsMenu()->findChild<QAction *>(QStringLiteral("mnu_female"))->isChecked());
    QCOMPARE(m_program->context().paperStyle.background, QColor(238, 249, 253));
}

void TestMainWindow::wrongEngineVersion() {
    // versionSupported false makes the stub report an unsuitable sound library version.
    m_sound->versionSupported = false;
    QVERIFY(start());
    // Checked as the sound library is loaded, with the devices after the first frame.
    QVERIFY(m_dialogs->shown.isEmpty());
    // The box is waited for rather than expected at once: shown is empty right after start and
    // gets one Error box with an empty title later.
    QTRY_COMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->last().kind, RecordingDialogs::Kind::Error);
    QVERIFY(m_dialogs->last().title.isEmpty());
    QCOMPARE(m_dialogs->last().text, QStringLiteral("播放声音的库文件版本不合适!"));
    // Start-up goes on: the tree is built and, after the first frame, the output opened.
    QTRY_COMPARE(m_sound->outputOpened, 1);
    // The unit chosen at start is still unitItem(1, 1), so the version error does not stop the
    // tree from being built.
    QCOMPARE(main()->tree()->currentItem(), unitItem(1, 1));
}

void TestMainWindow::missingContentTree_data() {
    // present false deletes unit.xml, while true replaces it with an unclosed XML body whose
    // ImageIndex is not a number. A non-empty edition rewrites BanBen in Set.ini.
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("edition");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing") << false << QString() << QStringLiteral("无法读取课本目录文件：\n");
    QTest::newRow("broken") << true << QString()
                            << QStringLiteral("课本目录文件有错误，目录不完整：\n");
    // The resolver refuses the edition's folder: the box names what was asked for.
    QTest::newRow("edition outside Data")
        << false << QStringLiteral("../x")
        << QStringLiteral("无法读取课本目录文件：\n") +
               QDir::toNativeSeparators(QStringLiteral("Data/../x/xml/unit.xml")) +
               QStringLiteral("\n课本版本 BanBen=“../x”指向内容文件夹 Data 以外，不能读取。");
}

void TestMainWindow::missingContentTree() {
    QFETCH(bool, present);
    QFETCH(QString, edition);
    QFETCH(QString, text);
    // The sample content is written first so that the RJ edition's unit.xml exists to be removed
    // or broken.
    QVERIFY(WriteSampleContent(m_dir->path()));
    const QString path = m_dir->path() + QStringLiteral("/Data/RJ/xml/unit.xml");
    QVERIFY(QFile::remove(path));
    if (present) {
        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("<?xml version=\"1.0\"?><unit><node text=\"x\" ImageIndex=\"one\"/>");
    }
    if (!edition.isEmpty()) {
        QFile ini(m_dir->path() + QStringLiteral("/Data/systxt/Set.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QByteArray bytes = ini.readAll();
        ini.close();
        // Checking for the key first makes sure the replace below changes the edition. Without it,
        // the row could pass with RJ still in place.
        QVERIFY(bytes.contains("BanBen=RJ"));
        bytes.replace("BanBen=RJ", "BanBen=" + edition.toUtf8());
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(bytes);
    }
    // The program must start and show despite the bad tree; the boxes are checked afterwards.
    m_program = Program::start(m_dir->path(), *m_dialogs, m_random, *m_sound);
    QVERIFY(m_program);
    m_program->show();
    // An error box names the file; the tree stays empty, no unit is chosen, no module opens.
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->last().kind, RecordingDialogs::Kind::Error);
    // With no edition, the box ends with the native path of the removed file. With an edition, the
    // expected text in the row already holds the path it names.
    QCOMPARE(m_dialogs->last().text,
             edition.isEmpty() ? text + QDir::toNativeSeparators(path) : text);
    // With no tree, unit.volume stays 0 and the unit panel stays empty, while panel 0 still shows
    // the version.
    QCOMPARE(main()->tree()->topLevelItemCount(), 0);
    QCOMPARE(m_program->context().unit.volume, 0);
    QVERIFY(main()->statusPanels()->panelText(2).isEmpty());
    for (const char *code : {"kwxx", "dcxx", "dclx", "dctx"})
        QVERIFY(!main()->moduleButton(QString::fromLatin1(code))->isChecked());
    QCOMPARE(main()->statusPanels()->panelText(0),
             QStringLiteral("软件版本：") + QString::fromLatin1(ProgramVersion));
    // Nor is the lesson page there to be clicked.
    QVERIFY(!main()->moduleArea()->page()->isVisible());
}

void TestMainWindow::toolbar_data() {
    // Each row gives a button's hint code, object name, caption with its padding spaces, whether
    // it is grouped, the object name of its menu ("" for none) and whether a separator follows it.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<bool>("separatorAfter");
    QTest::newRow("kwxx") << "kwxx"
                          << "TB_kwxx"
                          << "   课文学习   " << true << "" << false;
    QTest::newRow("dcxx") << "dcxx"
                          << "tb_wordStudy"
                          << "   单词学习   " << true << "" << false;
    QTest::newRow("dclx") << "dclx"
                          << "tb_word_practice"
                          << "   单词练习   " << true << "" << false;
    QTest::newRow("jzlx") << "jzlx"
                          << "tb_tbcs"
                          << "   同步测试   " << false << "pop_ceshi" << true;
    QTest::newRow("dctx") << "dctx"
                          << "TB_listenAndWrite"
                          << "  单词听写  " << true << "" << false;
    QTest::newRow("qsbdc") << "qsbdc"
                           << "tb_qsbdc"
                           << "轻松背单词" << false << "" << true;
    QTest::newRow("scb") << "scb"
                         << "TB_Szb"
                         << "  生词本  " << false << "popshengzi" << false;
    QTest::newRow("zxxx") << "zxxx"
                          << "ToolButton1"
                          << "  专项内容  " << false << "popzxxx" << true;
    QTest::newRow("sz") << "sz"
                        << "ToolButton3"
                        << "  设  置  " << false << "popset" << false;
}

void TestMainWindow::toolbar() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, grouped);
    QFETCH(QString, menu);
    QFETCH(bool, separatorAfter);
    QVERIFY(start());
    // Wide enough for the buttons' full size.
    main()->showNormal();
    main()->resize(1366, 768);
    // moduleButton finds the button by code, and its hint property must hold the same code.
    QToolButton *button = main()->moduleButton(code);
    QVERIFY(button);
    QCOMPARE(button->objectName(), name);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->property("hint").toString(), code);
    // At 1366 x 768, each button is 119 x 79; toolbarFitsNarrowWindows covers narrower windows.
    QCOMPARE(button->size(), QSize(119, 79));
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QVERIFY(!button->icon().isNull());
    // Only grouped rows assert checkability; the other rows do not check it either way.
    if (grouped)
        QVERIFY(button->isCheckable());
    // A button without a menu compares as an empty string, matching the rows that give "".
    QCOMPARE(button->menu() ? button->menu()->objectName() : QString(), menu);

    auto *bar = main()->findChild<QToolBar *>(QStringLiteral("TOBzhuanti"));
    QVERIFY(bar);
    const QList<QAction *> actions = bar->actions();
    // at keeps the index of the toolbar action whose widget is this button, or -1 if there is
    // none. A separator right after it must match separatorAfter, which is true for jzlx, qsbdc
    // and zxxx.
    qsizetype at = -1;
    for (qsizetype i = 0; i < actions.size(); ++i)
        if (bar->widgetForAction(actions[i]) == button)
            at = i;
    QVERIFY(at >= 0);
    // The bounds test keeps the last action from reading past the list.
    const bool separator = at + 1 < actions.size() && actions.at(at + 1)->isSeparator();
    QCOMPARE(separator, separatorAfter);
}

void TestMainWindow::toolbarFitsNarrowWindows_data() {
    // The sizes run from 1366 x 768 down to the 600 x 450 minimum set on the window.
    QTest::addColumn<QSize>("size");
    QTest::newRow("1366 x 768") << QSize(1366, 768);
    QTest::newRow("restored on a 1366 x 768 screen") << QSize(1093, 614);
    QTest::newRow("1024 x 768") << QSize(1024, 768);
    QTest::newRow("1024 x 600") << QSize(1024, 600);
    QTest::newRow("800 x 600") << QSize(800, 600);
    QTest::newRow("the minimum width") << QSize(600, 450);
}

void TestMainWindow::toolbarFitsNarrowWindows() {
    QFETCH(QSize, size);
    QVERIFY(start());
    main()->showNormal();
    main()->resize(size);
    // Waiting for exposure and processing events lets the toolbar lay out at the new size before
    // any geometry is read.
    QVERIFY(QTest::qWaitForWindowExposed(main()));
    QCoreApplication::processEvents();
    QToolBar *toolbar = main()->findChild<QToolBar *>(QStringLiteral("TOBzhuanti"));
    QVERIFY(toolbar);
    // Every button stands on the toolbar itself, none behind the overflow arrow, and its
    // caption fits it.
    const QStringList codes = {
        QStringLiteral("kwxx"), QStringLiteral("dcxx"), QStringLiteral("dclx"),
        QStringLiteral("jzlx"), QStringLiteral("dctx"), QStringLiteral("qsbdc"),
        QStringLiteral("scb"),  QStringLiteral("zxxx"), QStringLiteral("sz")};
    for (const QString &code : codes) {
        QToolButton *button = main()->moduleButton(code);
        QVERIFY2(button->isVisible(), qPrintable(code));
        QVERIFY2(button->geometry().left() >= 0, qPrintable(code));
        // Geometry is in toolbar coordinates, so a left edge at or above 0 and a right edge below
        // the toolbar's width mean the button lies wholly on the bar.
        QVERIFY2(button->geometry().right() < toolbar->width(), qPrintable(code));
        // The caption is measured without its padding spaces, so only the text itself has to fit
        // the button width.
        const int caption = button->fontMetrics().horizontalAdvance(button->text().trimmed());
        QVERIFY2(caption <= button->width(), qPrintable(code));
    }
    // qt_toolbar_ext_button is the object name Qt gives a toolbar's overflow button. It may be
    // absent; if it is present, it must be hidden.
    const auto *overflow = toolbar->findChild<QWidget *>(QStringLiteral("qt_toolbar_ext_button"));
    QVERIFY(!overflow || !overflow->isVisible());
}

void TestMainWindow::dropDownButtonNotLeftHovered() {
    QVERIFY(start());
    QToolButton *button = main()->moduleButton(QStringLiteral("sz"));
    QVERIFY(QTest::qWaitForWindowExposed(main()));
    // The pointer was over the button when its menu opened and is elsewhere when it closes.
    QCursor::setPos(main()->mapToGlobal(QPoint(main()->width() / 2, main()->height() / 2)));
    button->setAttribute(Qt::WA_UnderMouse, true);
    QVERIFY(button->underMouse());
    QMenu *menu = main()->settingsMenu();
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    menu->hide();
    // After the menu hides, underMouse must turn false within the QTRY timeout, so the button is
    // not left drawn as hovered.
    QTRY_VERIFY(!button->underMouse());
}

void TestMainWindow::keysSeenBeforeFocusedControl() {
    QVERIFY(start());
    QTreeWidget *tree = main()->tree();
    tree->setFocus();
    QTreeWidgetItem *first = tree->currentItem();
    QList<int> seen;
    // setKeyPreview takes a function that sees each key before the focused control does. Returning
    // true takes the key, so the control never gets it.
    main()->setKeyPreview([&seen](QKeyEvent *event) {
        if (event->type() == QEvent::KeyPress)
            seen.append(event->key());
        return event->key() == Qt::Key_Down; // taken by the drill
    });
    QTest::keyClick(tree, Qt::Key_Down);
    // The preview saw Down once and took it, so the tree's current item did not move.
    QCOMPARE(seen, QList<int>{Qt::Key_Down});
    QCOMPARE(tree->currentItem(), first);

    // An empty preview removes the hook, and Down moves the tree selection again.
    main()->setKeyPreview({});
    QTest::keyClick(tree, Qt::Key_Down);
    QVERIFY(tree->currentItem() != first);

    // A key the focused control ignores goes on to its parents; the preview still sees it once.
    QWidget *statusBar = main()->findChild<QWidget *>(QStringLiteral("sb_state"));
    QVERIFY(statusBar);
    seen.clear();
    main()->setKeyPreview([&seen](QKeyEvent *event) {
        if (event->type() == QEvent::KeyPress)
            seen.append(event->key());
        return false;
    });
    QTest::keyClick(statusBar, Qt::Key_A);
    QTest::keyClick(statusBar, Qt::Key_A);
    // Two presses give exactly two entries, so a key passed up to the parents is not recorded a
    // second time.
    QCOMPARE(seen, (QList<int>{Qt::Key_A, Qt::Key_A}));
}

void TestMainWindow::statusPanel2AlternatesColour() {
    QVERIFY(start());
    QVERIFY(QTest::qWaitForWindowExposed(main()));
    StatusPanels *panels = main()->statusPanels();
    // The panels must be visible and wider than zero so that repaint really paints panel 2.
    QVERIFY(panels->isVisible() && panels->width() > 0);
    // Each repaint flips panel 2 between red and blue. Three paints therefore give first, second,
    // first, and after the third the last colour equals the first again.
    panels->repaint();
    const QColor first = panels->lastPanel2Color();
    panels->repaint();
    const QColor second = panels->lastPanel2Color();
    panels->repaint();
    QVERIFY(first == QColor(Qt::red) || first == QColor(Qt::blue));
    QVERIFY(second == QColor(Qt::red) || second == QColor(Qt::blue));
    QVERIFY(first != second);
    QCOMPARE(panels->lastPanel2Color(), first);
}

void TestMainWindow::startWindows_data() {
    // index is the window's position in the list that startWindows builds from StartWindows. The
    // class name, object name and title are checked against it.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("caption");
    QTest::newRow("new-word book") << 0 << "NewWordBookWindow"
                                   << "Tfrmscb"
                                   << "生词本";
    QTest::newRow("new-word practice") << 1 << "NewWordPracticeWindow"
                                       << "Tfrm_shengci_Practice"
                                       << "生词练习";
    QTest::newRow("dictation list") << 2 << "DictationListWindow"
                                    << "Tfrm_wnnx_list"
                                    << "单词听写－－单词列表";
    QTest::newRow("spelling") << 3 << "SpellingWindow"
                              << "Tfrm_WordPinXie"
                              << "单词拼写";
    QTest::newRow("easy memorisation") << 4 << "EasyMemoRangeWindow"
                                       << "Tfrm_BDC_FW"
                                       << "轻松背单词——范围选择";
    QTest::newRow("keyboard game") << 5 << "KeyboardGameWindow"
                                   << "TfrmABCKeyboard"
                                   << "键盘练习";
    QTest::newRow("word table") << 6 << "WordTableWindow"
                                << "Tfrmdcb"
                                << "单词表";
}

void TestMainWindow::startWindows() {
    QFETCH(int, index);
    QFETCH(QString, className);
    QFETCH(QString, objectName);
    QFETCH(QString, caption);
    QVERIFY(start());
    const StartWindows &w = m_program->windows();
    // The order of this list must match the indexes in startWindows_data.
    const QList<QWidget *> windows = {w.newWordBook, w.newWordPractice, w.dictationList,
                                      w.spelling,    w.easyMemoRange,   w.keyboardGame,
                                      w.wordTable};
    QWidget *window = windows.at(index);
    QVERIFY(window);
    // The class name comes from the meta-object, so it checks the actual class of the window, not
    // a base class.
    QCOMPARE(QString::fromLatin1(window->metaObject()->className()), className);
    QCOMPARE(window->objectName(), objectName);
    QCOMPARE(window->windowTitle(), caption);
    // Each start window is a top-level window and stays hidden after start.
    QVERIFY(window->isWindow());
    QVERIFY(!window->isVisible());
}

void TestMainWindow::timers_data() {
    QTest::addColumn<QString>("name");
    // Intervals are in milliseconds, and only tim_menu is expected to run after the first frame.
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("running");
    QTest::newRow("tim_menu") << "tim_menu" << 1000 << true;
    QTest::newRow("tim_dcjy") << "tim_dcjy" << 1 << false;
    QTest::newRow("tim_word_rember") << "tim_word_rember" << 1 << false;
    QTest::newRow("tim_word_lessonchoice") << "tim_word_lessonchoice" << 1500 << false;
    QTest::newRow("Timer1") << "Timer1" << 5500 << false;
    QTest::newRow("tim_buquanword") << "tim_buquanword" << 2000 << false;
    QTest::newRow("tim_shape") << "tim_shape" << 500 << false;
    QTest::newRow("tim_tx") << "tim_tx" << 15000 << false;
    QTest::newRow("tim_left") << "tim_left" << 1000 << false;
}

void TestMainWindow::timers() {
    QFETCH(QString, name);
    QFETCH(int, interval);
    QFETCH(bool, running);
    QVERIFY(start());
    // The timer is looked up by name. The object name check below confirms that the lookup found
    // the right one.
    QTimer *timer = main()->timer(name);
    QVERIFY(timer);
    // None runs before the first frame; the paper menu's timer starts with it.
    QVERIFY(!timer->isActive());
    QVERIFY(QTest::qWaitForWindowExposed(main()));
    QCOMPARE(timer->objectName(), name);
    QCOMPARE(timer->interval(), interval);
    QCOMPARE(timer->isActive(), running);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
