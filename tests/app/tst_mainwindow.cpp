// End-to-end tests of the program frame: the real start-up, main window, content tree, toolbar,
// tiles and menus on a small content folder written by each test.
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

namespace {

// A tile is chosen as a learner does: by a click on its title.
void clickTile(QWidget *window, int number) {
    auto *title = window->findChild<QWidget *>(QStringLiteral("lblbiaoti%1").arg(number));
    QVERIFY2(title && title->isVisible(), qPrintable(QStringLiteral("tile %1").arg(number)));
    QTest::mouseClick(title, Qt::LeftButton);
}

} // namespace

namespace {

const QString NoWordsText =
    QStringLiteral("您当前选择的单元，对应的课本中不包含相应的单词内容！\r\r\r"
                   "请选择其它单元进行相关单词的学习与训练！");

QAction *findAction(QMenu *menu, const QString &text) {
    for (QAction *action : menu->actions())
        if (action->text() == text || action->data().toString() == text)
            return action;
    return nullptr;
}

QStringList actionTexts(QMenu *menu) {
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->text());
    return texts;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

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

    void paperMenuByVolume();
    void paperMenuFlat();
    void closeWhilePaperOpenClosesPaper();

    void newWordMenu();
    void specialMenu();
    void voiceMenu();

private:
    Program *start(const SampleContentOptions &options = {});
    QTreeWidgetItem *unitItem(int volume, int unit) const;
    MainWindow *main() const { return m_program->mainWindow(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<RecordingSound> m_sound;
    Random m_random{11};
    std::unique_ptr<Program> m_program;
};

void TestMainWindow::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_sound = std::make_unique<RecordingSound>();
}

void TestMainWindow::cleanup() {
    m_program.reset();
}

Program *TestMainWindow::start(const SampleContentOptions &options) {
    if (!WriteSampleContent(m_dir->path(), options))
        return nullptr;
    m_program = Program::start(m_dir->path(), *m_dialogs, m_random, *m_sound);
    if (m_program)
        m_program->show();
    return m_program.get();
}

QTreeWidgetItem *TestMainWindow::unitItem(int volume, int unit) const {
    QTreeWidgetItem *top = main()->tree()->topLevelItem(0);
    QTreeWidgetItem *volumeNode = top ? top->child(volume - 1) : nullptr;
    return volumeNode ? volumeNode->child(unit - 1) : nullptr;
}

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
    QVERIFY(start(options));

    // The tree holds the top node, five volumes and their units; the first unit is chosen.
    QTreeWidget *tree = main()->tree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->childCount(), 5);
    QCOMPARE(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("七年级下册"));
    QCOMPARE(tree->currentItem(), unitItem(1, 1));
    const CurrentUnit &unit = m_program->context().unit;
    QCOMPARE(unit.unitKey, QStringLiteral("lesson101"));
    QCOMPARE(unit.words.english.size(), 8);
    QCOMPARE(unit.title,
             QStringLiteral("英语（人教版）→【") + SampleUnitCaption(1) + QStringLiteral("】"));

    for (const char *code : {"kwxx", "dcxx", "dclx", "dctx"})
        QCOMPARE(main()->moduleButton(QString::fromLatin1(code))->isChecked(),
                 QString::fromLatin1(code) == downButton);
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
    QVERIFY(m_dialogs->shown.isEmpty());

    StatusPanels *status = main()->statusPanels();
    QCOMPARE(status->panelText(0), QStringLiteral("软件版本：3.1.2.36"));
    QCOMPARE(status->panelText(1), QStringLiteral("教材版本：《测试出版社》"));
    QCOMPARE(status->panelText(2), QStringLiteral("正在学习：") + unit.title);
    QCOMPARE(main()->windowTitle(), QStringLiteral("Veltaro"));
    QVERIFY(main()->isMaximized());
    QCOMPARE(main()->minimumSize(), QSize(600, 450));

    // Showing the window again (after the word table, say) rebuilds nothing.
    tree->setCurrentItem(unitItem(3, 2));
    main()->hide();
    main()->show();
    QCOMPARE(tree->currentItem(), unitItem(3, 2));
    QCOMPARE(m_program->context().unit.unitKey, QStringLiteral("lesson302"));
}

void TestMainWindow::startupFailure_data() {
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
        QFile ini(m_dir->path() + QStringLiteral("/Data/systxt/Set.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Book]\r\npage=1,2,3,4\r\n");
    }
    m_program = Program::start(m_dir->path(), *m_dialogs, m_random, *m_sound);
    QVERIFY(!m_program);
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
    m_sound->recordingOpens = recordingOpens;
    SampleContentOptions options;
    options.dianDu = dianDu;
    QVERIFY(start(options));
    QCOMPARE(m_sound->recordingProbed, 0);
    QCOMPARE(m_sound->outputOpened, 0);
    QVERIFY(m_sound->played.isEmpty());
    WordStudyWindow *wordStudy = main()->wordStudyWindow();
    QCOMPARE(wordStudy != nullptr, dianDu == QStringLiteral("0"));
    // After the first frame both are opened, once.
    QVERIFY(QTest::qWaitForWindowExposed(main()));
    QTRY_COMPARE(m_sound->outputOpened, 1);
    QTest::qWait(20);
    QCOMPARE(m_sound->outputOpened, 1);
    QCOMPARE(m_sound->recordingProbed, 1);
    QCOMPARE(m_program->context().recordingAvailable(), recordingOpens);
    if (wordStudy) {
        // The word held back is pronounced now, once; the panel stays only with recording.
        QCOMPARE(m_sound->played.size(), 1);
        QVERIFY(m_sound->played.first().endsWith(QStringLiteral(".mp3")));
        QVERIFY(!wordStudy->recordingPanel()->isVisible());
    } else {
        QVERIFY(m_sound->played.isEmpty());
    }
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(m_program->context().voiceNumber(), 0);
    QVERIFY(
        main()->settingsMenu()->findChild<QAction *>(QStringLiteral("mnu_female"))->isChecked());
    QCOMPARE(m_program->context().paperStyle.background, QColor(238, 249, 253));
}

void TestMainWindow::wrongEngineVersion() {
    m_sound->versionSupported = false;
    QVERIFY(start());
    // Checked as the sound library is loaded, with the devices after the first frame.
    QVERIFY(m_dialogs->shown.isEmpty());
    QTRY_COMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->last().kind, RecordingDialogs::Kind::Error);
    QVERIFY(m_dialogs->last().title.isEmpty());
    QCOMPARE(m_dialogs->last().text, QStringLiteral("播放声音的库文件版本不合适!"));
    // Start-up goes on: the tree is built and, after the first frame, the output opened.
    QTRY_COMPARE(m_sound->outputOpened, 1);
    QCOMPARE(main()->tree()->currentItem(), unitItem(1, 1));
}

void TestMainWindow::missingContentTree_data() {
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
        QVERIFY(bytes.contains("BanBen=RJ"));
        bytes.replace("BanBen=RJ", "BanBen=" + edition.toUtf8());
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(bytes);
    }
    m_program = Program::start(m_dir->path(), *m_dialogs, m_random, *m_sound);
    QVERIFY(m_program);
    m_program->show();
    // An error box names the file; the tree stays empty, no unit is chosen, no module opens.
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->last().kind, RecordingDialogs::Kind::Error);
    QCOMPARE(m_dialogs->last().text,
             edition.isEmpty() ? text + QDir::toNativeSeparators(path) : text);
    QCOMPARE(main()->tree()->topLevelItemCount(), 0);
    QCOMPARE(m_program->context().unit.volume, 0);
    QVERIFY(main()->statusPanels()->panelText(2).isEmpty());
    for (const char *code : {"kwxx", "dcxx", "dclx", "dctx"})
        QVERIFY(!main()->moduleButton(QString::fromLatin1(code))->isChecked());
    QCOMPARE(main()->statusPanels()->panelText(0), QStringLiteral("软件版本：3.1.2.36"));
    // Nor is the lesson page there to be clicked.
    QVERIFY(!main()->moduleArea()->page()->isVisible());
}

void TestMainWindow::unreadableFirstWordFileOpensNoModule_data() {
    QTest::addColumn<bool>("lessonModuleAtStart");
    QTest::newRow("lesson module") << true;
    QTest::newRow("word study module") << false;
}

void TestMainWindow::unreadableFirstWordFileOpensNoModule() {
    QFETCH(bool, lessonModuleAtStart);
    SampleContentOptions options;
    options.dianDu = lessonModuleAtStart ? QStringLiteral("1") : QStringLiteral("0");
    QVERIFY(WriteSampleContent(m_dir->path(), options));
    QVERIFY(QFile::remove(m_dir->path() + QStringLiteral("/Data/RJ/xml/hanzi1.xml")));
    m_program = Program::start(m_dir->path(), *m_dialogs, m_random, *m_sound);
    QVERIFY(m_program);
    m_program->show();
    // The error box alone; no "no words" box after it and no module page.
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->last().kind, RecordingDialogs::Kind::Error);
    QVERIFY(!main()->moduleArea()->page()->isVisible());
    QVERIFY(!main()->moduleArea()->notice()->isVisible());
}

void TestMainWindow::toolbar_data() {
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
    QToolButton *button = main()->moduleButton(code);
    QVERIFY(button);
    QCOMPARE(button->objectName(), name);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->property("hint").toString(), code);
    QCOMPARE(button->size(), QSize(119, 79));
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QVERIFY(!button->icon().isNull());
    if (grouped)
        QVERIFY(button->isCheckable());
    QCOMPARE(button->menu() ? button->menu()->objectName() : QString(), menu);

    auto *bar = main()->findChild<QToolBar *>(QStringLiteral("TOBzhuanti"));
    QVERIFY(bar);
    const QList<QAction *> actions = bar->actions();
    qsizetype at = -1;
    for (qsizetype i = 0; i < actions.size(); ++i)
        if (bar->widgetForAction(actions[i]) == button)
            at = i;
    QVERIFY(at >= 0);
    const bool separator = at + 1 < actions.size() && actions.at(at + 1)->isSeparator();
    QCOMPARE(separator, separatorAfter);
}

void TestMainWindow::toolbarFitsNarrowWindows_data() {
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
        QVERIFY2(button->geometry().right() < toolbar->width(), qPrintable(code));
        const int caption = button->fontMetrics().horizontalAdvance(button->text().trimmed());
        QVERIFY2(caption <= button->width(), qPrintable(code));
    }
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
    QTRY_VERIFY(!button->underMouse());
}

void TestMainWindow::keysSeenBeforeFocusedControl() {
    QVERIFY(start());
    QTreeWidget *tree = main()->tree();
    tree->setFocus();
    QTreeWidgetItem *first = tree->currentItem();
    QList<int> seen;
    main()->setKeyPreview([&seen](QKeyEvent *event) {
        if (event->type() == QEvent::KeyPress)
            seen.append(event->key());
        return event->key() == Qt::Key_Down; // taken by the drill
    });
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(seen, QList<int>{Qt::Key_Down});
    QCOMPARE(tree->currentItem(), first);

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
    QCOMPARE(seen, (QList<int>{Qt::Key_A, Qt::Key_A}));
}

void TestMainWindow::statusPanel2AlternatesColour() {
    QVERIFY(start());
    QVERIFY(QTest::qWaitForWindowExposed(main()));
    StatusPanels *panels = main()->statusPanels();
    QVERIFY(panels->isVisible() && panels->width() > 0);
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
    const QList<QWidget *> windows = {w.newWordBook, w.newWordPractice, w.dictationList,
                                      w.spelling,    w.easyMemoRange,   w.keyboardGame,
                                      w.wordTable};
    QWidget *window = windows.at(index);
    QVERIFY(window);
    QCOMPARE(QString::fromLatin1(window->metaObject()->className()), className);
    QCOMPARE(window->objectName(), objectName);
    QCOMPARE(window->windowTitle(), caption);
    QVERIFY(window->isWindow());
    QVERIFY(!window->isVisible());
}

void TestMainWindow::timers_data() {
    QTest::addColumn<QString>("name");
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
    QTimer *timer = main()->timer(name);
    QVERIFY(timer);
    QCOMPARE(timer->objectName(), name);
    QCOMPARE(timer->interval(), interval);
    QCOMPARE(timer->isActive(), running);
}

void TestMainWindow::selectingVolumeNodeChangesNothing() {
    QVERIFY(start());
    const CurrentUnit before = m_program->context().unit;
    const QString status = main()->statusPanels()->panelText(2);
    main()->tree()->setCurrentItem(main()->tree()->topLevelItem(0)->child(2));
    main()->tree()->setCurrentItem(main()->tree()->topLevelItem(0));
    const CurrentUnit &after = m_program->context().unit;
    QCOMPARE(after.unitKey, before.unitKey);
    QCOMPARE(after.words.english, before.words.english);
    QCOMPARE(after.wordFilePath, before.wordFilePath);
    QCOMPARE(main()->statusPanels()->panelText(2), status);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestMainWindow::selectUnit4OfVolume2() {
    QVERIFY(start());
    main()->tree()->setCurrentItem(unitItem(2, 4));
    const CurrentUnit &unit = m_program->context().unit;
    QCOMPARE(unit.volume, 2);
    QCOMPARE(unit.unit, 4);
    QCOMPARE(QFileInfo(unit.wordFilePath).fileName(), QStringLiteral("hanzi2.xml"));
    QCOMPARE(unit.unitKey, QStringLiteral("lesson204"));
    QCOMPARE(unit.words.english.first(), SampleWord(2, 4, 0));
    QCOMPARE(unit.words.positions.size(), 8);
    // Unit 4 of volume 2 follows three units of eight records.
    QCOMPARE(unit.words.positions.first(), QStringLiteral("24"));
    QCOMPARE(main()->statusPanels()->panelText(2), QStringLiteral("正在学习：英语（人教版）→【") +
                                                       SampleUnitCaption(4) + QStringLiteral("】"));
}

void TestMainWindow::unreadableWordFileShowsError() {
    QVERIFY(start());
    main()->showModule(QStringLiteral("dclx"));
    const QString path = m_program->context().layout().wordFile(3);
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

void TestMainWindow::unitWithoutWords_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("notice");
    QTest::newRow("单词学习") << "dcxx" << true;
    QTest::newRow("单词练习") << "dclx" << true;
    QTest::newRow("课文学习") << "kwxx" << false;
}

void TestMainWindow::unitWithoutWords() {
    QFETCH(QString, button);
    QFETCH(bool, notice);
    SampleContentOptions options;
    options.unitsWithoutWords = {{2, 3}};
    QVERIFY(start(options));
    main()->tree()->setCurrentItem(unitItem(2, 3));
    QVERIFY(!m_program->context().unit.hasWords());
    QVERIFY(m_dialogs->shown.isEmpty()); // the lesson module was down at start

    main()->moduleButton(button)->click();
    QCOMPARE(main()->moduleArea()->notice()->isVisible(), notice);
    QCOMPARE(main()->moduleArea()->page()->isVisible(), !notice);
    if (notice) {
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->last().kind, RecordingDialogs::Kind::Information);
        QCOMPARE(m_dialogs->last().title, QStringLiteral("学习说明！"));
        QCOMPARE(m_dialogs->last().text, NoWordsText);
        QCOMPARE(main()->moduleArea()->findChild<QLabel *>(QStringLiteral("lbl_wordinfo"))->text(),
                 QStringLiteral("所选单元没有相应的单词！"));
    } else {
        QVERIFY(m_dialogs->shown.isEmpty());
    }
}

void TestMainWindow::unitChangeReopensModule_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("firstVisibleTile");
    QTest::newRow("word practice") << "dclx" << 3;
    QTest::newRow("lesson") << "kwxx" << 1;
}

void TestMainWindow::unitChangeReopensModule() {
    QFETCH(QString, button);
    QFETCH(int, firstVisibleTile);
    QVERIFY(start());
    main()->moduleButton(button)->click();
    if (firstVisibleTile == 3) {
        clickTile(main(), 4); // a drill panel is up
        QVERIFY(!main()->moduleArea()->page()->isVisible());
    }

    main()->tree()->setCurrentItem(unitItem(4, 2));
    ModulePage *page = main()->moduleArea()->page();
    QVERIFY(page->isVisible());
    QVERIFY(!main()->moduleArea()->panel(QStringLiteral("pnl_tylx"))->isVisible());
    QVERIFY(page->tile(firstVisibleTile)->isVisible());
    QVERIFY(page->tile(firstVisibleTile == 1 ? 3 : 1)->isHidden());
    QVERIFY(main()->moduleButton(button)->isChecked());
}

void TestMainWindow::moduleSwitching() {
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
    for (int tile = 1; tile <= 6; ++tile)
        QCOMPARE(area->page()->tile(tile)->isVisible(), tile >= 3);

    const struct {
        int tile;
        const char *panel;
        const char *back;
    } drills[] = {{3, "pnl_dcjy", "btnexit"},
                  {4, "pnl_tylx", "btn_tylx_close"},
                  {5, "pnl_bqdc", "btn_bqdc_close"}};
    for (const auto &drill : drills) {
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

    main()->showModule(QStringLiteral("tbcs")); // changes nothing
    QVERIFY(area->page()->isVisible());
    QVERIFY(main()->moduleButton(QStringLiteral("kwxx"))->isChecked());
}

void TestMainWindow::tileWidths_data() {
    QTest::addColumn<int>("areaWidth");
    QTest::addColumn<int>("tileWidth");
    QTest::newRow("1000") << 1000 << 200;
    QTest::newRow("1500") << 1500 << 290;
    QTest::newRow("800") << 800 << 160;
}

void TestMainWindow::tileWidths() {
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
    QCOMPARE(page->tile(3)->x(), ModuleLayout::PracticeTiles(page->size())[0].x());
}

void TestMainWindow::tileHoverFrameAndSound() {
    QVERIFY(start());
    // A learner's pointer reaches the tiles after the first frame, when the devices are open.
    m_program->context().openSoundDevices();
    main()->moduleButton(QStringLiteral("dclx"))->click();
    ModulePage *page = main()->moduleArea()->page();
    const QString move = m_program->context().layout().feedbackSound(QStringLiteral("move.mp3"));
    QVERIFY(QFileInfo::exists(move));

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(page->tileTitle(3), &enter);
    QVERIFY(page->frameShown());
    QCOMPARE(page->frameRect(), page->tile(3)->geometry().adjusted(-10, -10, 10, 10));
    QCOMPARE(m_sound->played, QStringList{move});
    QCOMPARE(page->tileTitle(3)->palette().color(QPalette::WindowText), QColor(Qt::yellow));

    // Entering again while the frame shows plays nothing more.
    QApplication::sendEvent(page->tileTitle(3), &enter);
    QCOMPARE(m_sound->played.size(), 1);

    QApplication::sendEvent(page->tileTitle(3), &leave);
    QVERIFY(!page->frameShown());
    QCOMPARE(page->tileTitle(3)->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Straight onto the next tile: the frame was hidden, so the sound comes again.
    QApplication::sendEvent(page->tileTitle(4), &enter);
    QCOMPARE(m_sound->played.size(), 2);
    QCOMPARE(page->frameRect(), page->tile(4)->geometry().adjusted(-10, -10, 10, 10));
}

void TestMainWindow::tileActions() {
    QVERIFY(start());
    main()->tree()->setCurrentItem(unitItem(2, 4));
    ModulePage *page = main()->moduleArea()->page();
    const int left = main()->x();

    // Tile 1: a new click-to-read viewer, and the main window moves off the screen.
    QTest::mouseClick(page->tileTitle(1), Qt::LeftButton);
    QList<LessonClickWindow *> viewers;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *candidate = qobject_cast<LessonClickWindow *>(widget))
            viewers.append(candidate);
    QCOMPARE(viewers.size(), 1);
    QVERIFY(viewers.first()->isVisible());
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
    QCOMPARE(main()->keyPointsWindow(), keyPoints); // created once
    keyPoints->close();

    // Tile 6: a new spelling window inside the module area each time.
    main()->moduleButton(QStringLiteral("dclx"))->click();
    clickTile(main(), 6);
    QPointer<SpellingWindow> first = main()->moduleSpellingWindow();
    QVERIFY(first);
    QCOMPARE(first->parentWidget(), main()->moduleArea());
    QVERIFY(first->isVisible());
    QCOMPARE(first->geometry(), main()->moduleArea()->rect());
    QVERIFY(first != m_program->windows().spelling);
    clickTile(main(), 6);
    QVERIFY(main()->moduleSpellingWindow() != first.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
}

void TestMainWindow::paperMenuByVolume() {
    SampleContentOptions options;
    options.papers = {{15, {QStringLiteral("期末B"), QStringLiteral("期末A")}}};
    QVERIFY(start(options));
    QMenu *menu = main()->paperMenu();
    QCOMPARE(actionTexts(menu),
             (QStringList{QStringLiteral("七年级上册"), QStringLiteral("七年级下册"),
                          QStringLiteral("八年级上册"), QStringLiteral("八年级下册"),
                          QStringLiteral("九年级全册")}));
    QVERIFY(menu->actions().at(2)->menu()->actions().isEmpty()); // not built before the timer

    main()->buildPaperMenu();
    QVERIFY(!main()->timer(QStringLiteral("tim_menu"))->isActive());
    QMenu *third = menu->actions().at(2)->menu();
    QCOMPARE(actionTexts(third), (QStringList{QStringLiteral("期末A"), QStringLiteral("期末B")}));
    QVERIFY(!third->actions().first()->icon().isNull());
    QCOMPARE(menu->actions().at(0)->menu()->actions().size(), 2);

    main()->timer(QStringLiteral("tim_tx"))->start();
    third->actions().at(1)->trigger();
    PaperWindow *paper = main()->paperWindow();
    QVERIFY(paper);
    QCOMPARE(paper->parentWidget(), main()->paperHost());
    QCOMPARE(paper->paperName(), QStringLiteral("期末B"));
    QCOMPARE(paper->bookFolder(), QStringLiteral("book15"));
    QVERIFY(QFileInfo::exists(paper->paperFile()));
    QCOMPARE(paper->shownTitle()->text(), QStringLiteral("八年级上册期末B"));
    QVERIFY(paper->shownTitle()->isVisible());
    QVERIFY(paper->title()->text().isEmpty());
    QCOMPARE(paper->clock()->text(), QStringLiteral("计时开始"));
    QVERIFY(main()->paperHost()->isVisible());
    QCOMPARE(main()->paperHost()->geometry(), main()->rect());
    QVERIFY(!main()->statusBar()->isVisible());
    QVERIFY(!main()->timer(QStringLiteral("tim_tx"))->isActive());
    main()->showNormal();
    main()->resize(900, 640);
    QCOMPARE(main()->paperHost()->geometry(), main()->rect());

    paper->close();
    QVERIFY(!main()->paperHost()->isVisible());
    QVERIFY(main()->statusBar()->isVisible());
}

void TestMainWindow::paperMenuFlat() {
    SampleContentOptions options;
    options.gBegin = QStringLiteral("14");
    options.papers = {{14, {QStringLiteral("单元二"), QStringLiteral("单元一")}}};
    QVERIFY(start(options));
    QTimer *timer = main()->timer(QStringLiteral("tim_menu"));
    QVERIFY(timer->isSingleShot());
    Q_EMIT timer->timeout({}); // as if the second had passed

    QMenu *menu = main()->paperMenu();
    const QStringList texts = actionTexts(menu);
    QCOMPARE(texts.size(), 2);
    QVERIFY(!texts.contains(QStringLiteral("七年级下册")));
    for (QAction *action : menu->actions())
        QVERIFY(!action->menu());
    findAction(menu, texts.first())->trigger();
    PaperWindow *paper = main()->paperWindow();
    QVERIFY(paper);
    QCOMPARE(paper->bookFolder(), QStringLiteral("book14"));
    QCOMPARE(paper->shownTitle()->text(), paper->paperName());
    QVERIFY(QFileInfo::exists(paper->paperFile()));
}

void TestMainWindow::closeWhilePaperOpenClosesPaper() {
    QVERIFY(start());
    main()->buildPaperMenu();
    QSignalSpy ending(main(), &MainWindow::programEnding);
    main()->paperMenu()->actions().at(0)->menu()->actions().at(0)->trigger();
    QVERIFY(main()->paperWindow()->isVisible());

    QVERIFY(!main()->close());
    QVERIFY(main()->isVisible());
    QVERIFY(!main()->paperHost()->isVisible());
    QCOMPARE(ending.count(), 0);
    QCOMPARE(m_sound->released, 0);

    main()->timer(QStringLiteral("tim_tx"))->start();
    QVERIFY(main()->close());
    QVERIFY(!main()->timer(QStringLiteral("tim_tx"))->isActive()); // hiding stops the dictation
    QCOMPARE(ending.count(), 1);
    QCOMPARE(m_sound->released, 1);
}

void TestMainWindow::newWordMenu() {
    QVERIFY(start());
    const StartWindows &w = m_program->windows();
    QMenu *menu = main()->newWordMenu();
    QCOMPARE(actionTexts(menu),
             (QStringList{QStringLiteral("我的生词本"), QStringLiteral("生词练习"),
                          QStringLiteral("生词说明")}));

    findAction(menu, QStringLiteral("生词说明"))->trigger();
    QCOMPARE(m_dialogs->last().title, QStringLiteral("生词说明！"));
    QVERIFY(m_dialogs->last().text.startsWith(QStringLiteral("[生词本]中的生词，")));
    QVERIFY(m_dialogs->last().text.endsWith(QStringLiteral("还可以对生词重新测试。")));

    QMenu *practice = findAction(menu, QStringLiteral("生词练习"))->menu();
    QCOMPARE(practice->actions().size(), 5);
    QCOMPARE(practice->actions().at(0)->text(), QStringLiteral("七年级上册__生词"));
    QAction *third = practice->actions().at(2);
    QCOMPARE(third->text(), QStringLiteral("八年级上册__生词"));
    QCOMPARE(third->toolTip(), QStringLiteral("八年级上册"));
    const int left = main()->x();
    third->trigger();
    QCOMPARE(w.newWordPractice->volume(), 3);
    QCOMPARE(w.newWordPractice->windowTitle(), QStringLiteral("生词练习————八年级上册"));
    QCOMPARE(w.newWordPractice->titleLabel()->text(), QStringLiteral("八年级上册生词练习"));
    QVERIFY(w.newWordPractice->isVisible());
    QCOMPARE(main()->x(), -left - 8000);
    w.newWordPractice->close();
    QCOMPARE(main()->x(), left);

    main()->timer(QStringLiteral("tim_tx"))->start();
    findAction(menu, QStringLiteral("我的生词本"))->trigger();
    QVERIFY(w.newWordBook->isVisible());
    QVERIFY(!main()->isVisible());
    QVERIFY(!main()->timer(QStringLiteral("tim_tx"))->isActive());
    w.newWordBook->close();
    QVERIFY(main()->isVisible());
}

void TestMainWindow::specialMenu() {
    QVERIFY(start());
    const StartWindows &w = m_program->windows();
    QMenu *menu = main()->specialMenu();
    QCOMPARE(actionTexts(menu), (QStringList{QStringLiteral("单词表"), QStringLiteral("键盘练习"),
                                             QStringLiteral("学习进度")}));
    findAction(menu, QStringLiteral("单词表"))->trigger();
    QVERIFY(w.wordTable->isVisible());
    QVERIFY(!main()->isVisible());
    w.wordTable->close();
    QVERIFY(main()->isVisible());

    // With a dictation running, its button is pressed first.
    main()->timer(QStringLiteral("tim_tx"))->start();
    findAction(menu, QStringLiteral("键盘练习"))->trigger();
    QVERIFY(w.keyboardGame->isVisible());
    QVERIFY(main()->moduleButton(QStringLiteral("dctx"))->isChecked());

    main()->moduleButton(QStringLiteral("qsbdc"))->click();
    QVERIFY(w.easyMemoRange->isVisible());
}

void TestMainWindow::voiceMenu() {
    QVERIFY(start());
    QAction *female = main()->settingsMenu()->findChild<QAction *>(QStringLiteral("mnu_female"));
    QAction *male = main()->settingsMenu()->findChild<QAction *>(QStringLiteral("mnu_male"));
    QCOMPARE(female->text(), QStringLiteral("女声"));
    QCOMPARE(male->text(), QStringLiteral("男生"));
    QVERIFY(female->isChecked());
    QVERIFY(!male->isChecked());
    const QString iniPath = m_program->context().settings().iniPath;
    auto ispeek = [&iniPath] {
        IniFile ini;
        ini.load(iniPath);
        return ini.value(QStringLiteral("BasicSet"), QStringLiteral("ispeek")).value_or(QString());
    };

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
    m_program.reset();
    m_program = Program::start(m_dir->path(), *m_dialogs, m_random, *m_sound);
    QVERIFY(m_program);
    QCOMPARE(m_program->context().voiceNumber(), 0);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
