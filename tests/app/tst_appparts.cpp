// The plain parts of the program frame: the current unit, the test-paper menu plan, the voice,
// the off-screen shift, font substitutions and the right-click filter.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "app/Artwork.h"
#include "app/ContentTreeView.h"
#include "app/FontSubstitutions.h"
#include "app/InterfaceLanguage.h"
#include "app/PaperMenu.h"
#include "app/Program.h"
#include "app/RightClickFilter.h"
#include "app/StatusPanels.h"
#include "app/UnitSelection.h"
#include "common/InstalledFont.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/IniFile.h"
#include "context/OffscreenShift.h"
#include "context/ProgramContext.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Counts what reaches it.
class ProbeEdit : public QLineEdit {
public:
    // Each counter goes up once per event that gets past any filter; the right-click test expects
    // the first two to stay at zero while the filter is installed.
    int contextMenus = 0;
    int rightPresses = 0;
    int leftPresses = 0;

protected:
    void contextMenuEvent(QContextMenuEvent *) override { ++contextMenus; }
    // The base handler is never called, so a press only bumps one counter, chosen by its button.
    void mousePressEvent(QMouseEvent *event) override {
        (event->button() == Qt::RightButton ? rightPresses : leftPresses)++;
    }
};

// Creates the parent folders and an empty file; the file closes when it leaves scope, and a failed
// open is recorded as a failure and returns from this helper only.
void touch(const QString &path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// Each slot with a _data twin runs once per row added there, with init run before every row.
class TestAppParts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void toolbarIconsDrawnByTheBuild_data();
    void toolbarIconsDrawnByTheBuild();
    void noticePictureDrawnByTheBuild();
    void treePicturesDrawnByTheBuild_data();
    void treePicturesDrawnByTheBuild();
    void programIconReadByTheBuild_data();
    void programIconReadByTheBuild();
    void chineseStandardButtons_data();
    void chineseStandardButtons();
    void statusPanel2_data();
    void statusPanel2();
    void contentTreeColumn_data();
    void contentTreeColumn();
    void loadCurrentUnit_data();
    void loadCurrentUnit();
    void loadCurrentUnit_unreadableWordFile();
    void listPaperFiles();
    void planPaperMenu_volumes();
    void planPaperMenu_flat_data();
    void planPaperMenu_flat();
    void choosePaper_data();
    void choosePaper();
    void voiceChoice_data();
    void voiceChoice();
    void offscreenShift_data();
    void offscreenShift();
    void offscreenShiftRestoresPlace_data();
    void offscreenShiftRestoresPlace();
    void fontSubstitutes_data();
    void fontSubstitutes();
    void installedFontDrawsAsTheWindowsName_data();
    void installedFontDrawsAsTheWindowsName();
    void rightClickFilter();

private:
    // Replaced in init, so each test row writes into a fresh empty folder, and the old folder is
    // removed when the previous QTemporaryDir is deleted.
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingDialogs m_dialogs;
    Random m_random{7};
    RecordingSound m_sound;
};

// Runs before every test and every data row, which is why tests that write sample content never
// see files left by an earlier row.
void TestAppParts::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Each row says whether the Qt translation can be found and which button labels a message box must
// then show.
void TestAppParts::chineseStandardButtons_data() {
    QTest::addColumn<bool>("translationThere");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    // Without the translation the buttons fall back to English and nothing fails.
    QTest::newRow("translation missing") << false << "OK"
                                         << "&Yes"
                                         << "&No";
    QTest::newRow("translation installed") << true << "确定"
                                           << "是"
                                           << "否";
}

void TestAppParts::chineseStandardButtons() {
    QFETCH(bool, translationThere);
    QFETCH(QString, ok);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    // An empty folder holds no translation, so the install must report false and the labels stay
    // English.
    const QTemporaryDir empty;
    const QStringList folders =
        translationThere ? QtTranslationFolders() : QStringList{empty.path()};
    QCOMPARE(InstallChineseTranslation(folders), translationThere);

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No);
    // Ampersands are stripped on both sides, and the Yes and No checks also drop "(Y)" and "(N)",
    // so a label such as "是(Y)" still matches "是".
    QCOMPARE(box.button(QMessageBox::Ok)->text().remove(u'&'), QString(ok).remove(u'&'));
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&').remove(QStringLiteral("(Y)")),
             QString(yes).remove(u'&'));
    QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&').remove(QStringLiteral("(N)")),
             QString(no).remove(u'&'));
}

// The long name fits a 1366-pixel bar but not a 500-pixel one, while a short name fits both.
void TestAppParts::statusPanel2_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("elided");
    const QString longName =
        QStringLiteral("正在学习：英语（示范版）→【Unit 12 What did you do last weekend? "
                       "Section B 阅读与写作】");
    QTest::newRow("wide bar holds the long name") << 1366 << longName << false;
    QTest::newRow("narrow bar elides the long name") << 500 << longName << true;
    QTest::newRow("narrow bar holds a short name")
        << 500 << QStringLiteral("正在学习：一单元") << false;
}

void TestAppParts::statusPanel2() {
    QFETCH(int, width);
    QFETCH(QString, text);
    QFETCH(bool, elided);
    // Height 30 is fixed; only the width decides whether panel 2 elides.
    StatusPanels panels;
    panels.resize(width, 30);
    panels.setPanelText(2, text);

    // The third panel reaches the right edge, whatever the bar's width.
    const auto rects = StatusPanels::PanelRects(panels.size());
    QCOMPARE(rects[2].left(), StatusPanels::PanelWidths[0] + StatusPanels::PanelWidths[1]);
    QCOMPARE(rects[2].right(), width - 1);

    // Elided text ends in U+2026 and, without it, is a prefix of the full text; the full text goes
    // to the tooltip only when it was cut, otherwise the tooltip stays empty.
    const QString shown = panels.shownPanel2Text();
    QCOMPARE(shown != text, elided);
    if (elided) {
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(text.startsWith(shown.chopped(1)));
        QCOMPARE(panels.toolTip(), text);
    } else {
        QVERIFY(panels.toolTip().isEmpty());
    }
}

void TestAppParts::contentTreeColumn_data() {
    // Rows as "depth caption"; a caption starting with "-" is a collapsed node.
    QTest::addColumn<QStringList>("rows");
    // One root, then three volumes each with 12 units, 40 rows in all; both %1 markers take the
    // same number, giving e.g. "Unit 3 第3单元".
    QStringList edition{QStringLiteral("0 英语（人教版）")};
    for (const char16_t *volume : {u"七年级上册", u"七年级下册", u"八年级上册"}) {
        edition.append(QStringLiteral("1 ") + QString::fromUtf16(volume));
        for (int unit = 1; unit <= 12; ++unit)
            edition.append(QStringLiteral("2 Unit %1 第%1单元").arg(unit));
    }
    QTest::newRow("an edition") << edition;
    // The widest caption is the very last row, so a width taken only from the first rows would
    // come out too narrow.
    QStringList outOfSight = edition;
    outOfSight.append(QStringLiteral("2 Unit 13 Helping Others in Our Community 社区服务"));
    QTest::newRow("widest row last, out of sight") << outOfSight;
    // Latin pairs such as AV, WA and To kern, and ffi can ligate, so widths differ from the sum of
    // single glyphs and must match the plain tree's measuring.
    QTest::newRow("kerned Latin against Chinese") << QStringList{
        QStringLiteral("0 Veltaro"), QStringLiteral("1 AVAWAY To LTV WAVE"),
        QStringLiteral("1 第十二单元 复习与检测"), QStringLiteral("1 Starter Unit 1 Hello"),
        QStringLiteral("1 ffi fl Ta Te Yo 第一")};
    // The long unit sits under a collapsed volume, so it must not widen the column.
    QTest::newRow("a collapsed volume's units do not count")
        << QStringList{QStringLiteral("0 英语"), QStringLiteral("1 七年级上册"),
                       QStringLiteral("2 Unit 1"), QStringLiteral("1 -七年级下册"),
                       QStringLiteral("2 Unit 1 A Very Long Unit Name That Is Folded Away")};
    // Each depth adds one indentation step of 18 pixels, so the depth-4 row starts 72 pixels in.
    QTest::newRow("deeper rows are indented") << QStringList{
        QStringLiteral("0 A"), QStringLiteral("1 第一册 Book One"), QStringLiteral("2 第一单元"),
        QStringLiteral("3 Lesson 1 第一课"), QStringLiteral("4 Part A 第一部分 Listening")};
}

// The same rows go into a ContentTreeView and a plain QTreeWidget with identical settings, and
// both columns must come out equally wide.
void TestAppParts::contentTreeColumn() {
    // The content tree sizes its column as any tree does when asked to fit its contents.
    QFETCH(QStringList, rows);
    ContentTreeView fast;
    QTreeWidget plain;
    // The font is looked up by its Windows family name and set to 10 points for both trees.
    QFont font = InstalledFont(QStringLiteral("微软雅黑"));
    font.setPointSize(10);
    QIcon icon;
    icon.addPixmap(Artwork::TreePicture(2));
    // The cast lets one loop build both trees with the same calls, so any difference in width
    // comes only from how each tree measures.
    for (QTreeWidget *tree : {static_cast<QTreeWidget *>(&fast), &plain}) {
        tree->setHeaderHidden(true);
        tree->setRootIsDecorated(false);
        tree->setIconSize(QSize(20, 20));
        tree->setIndentation(18);
        tree->header()->setStretchLastSection(false);
        tree->setFont(font);
        // path holds the last item seen at each depth; trimming it to the row's depth leaves the
        // parent last, e.g. "2 Unit 1" after "1 七年级上册" hangs under that volume, so rows may go at
        // most one level deeper than the row before.
        QList<QTreeWidgetItem *> path;
        QList<QTreeWidgetItem *> collapsed;
        for (const QString &row : rows) {
            const int depth = row.section(u' ', 0, 0).toInt();
            // Everything after the first space is the caption, so captions keep their own spaces.
            QString caption = row.section(u' ', 1);
            const bool folded = caption.startsWith(u'-');
            if (folded)
                caption.remove(0, 1);
            path.resize(depth);
            auto *item = depth == 0 ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(path.last());
            item->setText(0, caption);
            item->setIcon(0, icon);
            path.append(item);
            if (folded)
                collapsed.append(item);
        }
        // Collapsing comes after expanding everything, since expandAll would otherwise reopen the
        // marked nodes.
        tree->expandAll();
        for (QTreeWidgetItem *item : collapsed)
            item->setExpanded(false);
        tree->resizeColumnToContents(0);
    }
    // Without this check two empty trees would pass the comparison with width 0.
    QVERIFY(plain.columnWidth(0) > 0);
    QCOMPARE(fast.columnWidth(0), plain.columnWidth(0));
}

// The word file is hanzi plus the volume, and the key is lesson plus the volume and the unit in
// two digits, e.g. volume 2 unit 4 gives lesson204.
void TestAppParts::loadCurrentUnit_data() {
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("key");
    QTest::newRow("unit 4 of volume 2") << 2 << 4 << "hanzi2.xml"
                                        << "lesson204";
    QTest::newRow("unit 12 of volume 1") << 1 << 12 << "hanzi1.xml"
                                         << "lesson112";
    QTest::newRow("unit 1 of volume 5") << 5 << 1 << "hanzi5.xml"
                                        << "lesson501";
}

void TestAppParts::loadCurrentUnit() {
    QFETCH(int, volume);
    QFETCH(int, unit);
    QFETCH(QString, fileName);
    QFETCH(QString, key);
    // Twelve units per volume so that unit 12 exists; five words per unit for the size checks.
    SampleContentOptions options;
    options.unitsPerVolume = 12;
    options.wordsPerUnit = 5;
    QVERIFY(WriteSampleContent(m_dir->path(), options));
    const ContentLayout layout(ContentPaths(m_dir->path()), QStringLiteral("RJ"));

    CurrentUnit current;
    // The last two fields make the title as first→【second】, here "英语→【Unit X】".
    const UnitPlace place{volume, unit, QStringLiteral("英语"), QStringLiteral("Unit X")};
    QString error;
    QVERIFY2(LoadCurrentUnit(layout, place, current, &error), qPrintable(error));
    QCOMPARE(current.volume, volume);
    QCOMPARE(current.unit, unit);
    QCOMPARE(QFileInfo(current.wordFilePath).fileName(), fileName);
    QCOMPARE(current.unitKey, key);
    QCOMPARE(current.title, QStringLiteral("英语→【Unit X】"));
    QCOMPARE(current.words.english.size(), 5);
    // The sample content writes predictable words, so the first English word of the unit can be
    // rebuilt from its volume and unit.
    QCOMPARE(current.words.english.first(), SampleWord(volume, unit, 0));
    QCOMPARE(current.words.chinese.size(), 5);
    QVERIFY(current.hasWords());
}

// A successful load of volume 1 fills the lists first, so the failed load of volume 2 shows
// whether old words linger.
void TestAppParts::loadCurrentUnit_unreadableWordFile() {
    QVERIFY(WriteSampleContent(m_dir->path()));
    const ContentLayout layout(ContentPaths(m_dir->path()), QStringLiteral("RJ"));
    CurrentUnit current;
    QVERIFY(LoadCurrentUnit(layout, {1, 1, QStringLiteral("T"), QStringLiteral("U")}, current));
    QVERIFY(current.hasWords());

    // Volume 2's word file goes, so any unit of volume 2 cannot be read.
    QVERIFY(QFile::remove(layout.wordFile(2)));
    QString error;
    QVERIFY(!LoadCurrentUnit(layout, {2, 3, QStringLiteral("T"), QStringLiteral("U")}, current,
                             &error));
    QVERIFY(!error.isEmpty());
    // The lists of the previous unit do not survive: the failed unit has none.
    QVERIFY(!current.hasWords());
    QVERIFY(current.words.english.isEmpty());
    // The key of the unit that failed is still set, even though its word lists are empty.
    QCOMPARE(current.unitKey, QStringLiteral("lesson203"));
}

// Mixed names check the filter and the order: upper-case .XML counts, the .txt file and the folder
// named old.xml do not, extensions are dropped, and numbers sort by value so 第2单元 comes before
// 第10单元.
void TestAppParts::listPaperFiles() {
    const QString folder = m_dir->path() + QStringLiteral("/papers");
    for (const char *name : {"第10单元.xml", "第2单元.xml", "期中.XML", "notes.txt", "第1单元.xml"})
        touch(folder + QLatin1Char('/') + QString::fromUtf8(name));
    QDir(folder).mkdir(QStringLiteral("old.xml"));
    QCOMPARE(ListPaperFiles(folder),
             (QStringList{QStringLiteral("期中"), QStringLiteral("第1单元"),
                          QStringLiteral("第2单元"), QStringLiteral("第10单元")}));
    // A folder that does not exist yields an empty list rather than an error.
    QVERIFY(ListPaperFiles(m_dir->path() + QStringLiteral("/missing")).isEmpty());
}

// Book 13 gets two papers given out of order, book 16 an empty folder, and book 17's folder is
// deleted so one volume has none at all.
void TestAppParts::planPaperMenu_volumes() {
    SampleContentOptions options;
    options.papers = {{13, {QStringLiteral("B卷"), QStringLiteral("A卷")}}, {16, {}}};
    QVERIFY(WriteSampleContent(m_dir->path(), options));
    QVERIFY(QDir(m_dir->path() + QStringLiteral("/Data/RJ/ceshi/book17")).removeRecursively());
    const ContentLayout layout(ContentPaths(m_dir->path()), QStringLiteral("RJ"));
    Settings settings;

    // Default settings give the plan with one entry per volume, books 13 to 17.
    const PaperMenuPlan plan = PlanPaperMenu(settings, layout);
    QVERIFY(!plan.flat);
    QCOMPARE(plan.volumes.size(), 5);
    QCOMPARE(plan.volumes[0].book, 13);
    QCOMPARE(plan.volumes[0].name, QStringLiteral("七年级上册"));
    // Papers come back sorted, A卷 before B卷, whatever order they were written in.
    QCOMPARE(plan.volumes[0].papers, (QStringList{QStringLiteral("A卷"), QStringLiteral("B卷")}));
    QCOMPARE(plan.volumes[1].papers.size(), 2);
    QVERIFY(plan.volumes[3].papers.isEmpty()); // an empty folder
    QVERIFY(plan.volumes[4].papers.isEmpty()); // no folder at all
    // A volume without any folder is still listed, with its book number and no papers.
    QCOMPARE(plan.volumes[4].book, 17);
}

// Setting gBegin gives a flat plan over the folder named book plus that value; book 14 holds the
// three papers written here, and book 99 has no folder, so it lists none.
void TestAppParts::planPaperMenu_flat_data() {
    QTest::addColumn<QString>("gBegin");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("papers");
    QTest::newRow("book 14") << "14"
                             << "book14" << 3;
    QTest::newRow("book 15") << "15"
                             << "book15" << 2;
    QTest::newRow("no such book") << "99"
                                  << "book99" << 0;
}

void TestAppParts::planPaperMenu_flat() {
    QFETCH(QString, gBegin);
    QFETCH(QString, folder);
    QFETCH(int, papers);
    SampleContentOptions options;
    options.papers = {{14, {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}}};
    QVERIFY(WriteSampleContent(m_dir->path(), options));
    const ContentLayout layout(ContentPaths(m_dir->path()), QStringLiteral("RJ"));
    Settings settings;
    // Only this setting differs from the volume test, and it is enough to switch the plan to flat.
    settings.gBegin = gBegin;
    const PaperMenuPlan plan = PlanPaperMenu(settings, layout);
    QVERIFY(plan.flat);
    QVERIFY(plan.volumes.isEmpty());
    QCOMPARE(plan.flatBookFolder, folder);
    QCOMPARE(plan.flatPapers.size(), papers);
}

void TestAppParts::choosePaper_data() {
    QTest::addColumn<bool>("flat");
    QTest::addColumn<int>("book");
    QTest::addColumn<QString>("volumeName");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("shown");
    QTest::newRow("volume entry") << false << 15 << "八年级上册"
                                  << "book15"
                                  << "八年级上册期中";
    QTest::newRow("flat list") << true << 14 << ""
                               << "book14"
                               << "期中";
}

// In volume mode the folder comes from the book number and the title joins volume and paper name;
// in flat mode the plan's folder is used and the title is the paper name alone.
void TestAppParts::choosePaper() {
    QFETCH(bool, flat);
    QFETCH(int, book);
    QFETCH(QString, volumeName);
    QFETCH(QString, folder);
    QFETCH(QString, shown);
    PaperMenuPlan plan;
    plan.flat = flat;
    // Set for both rows, so the volume row shows that its folder book15 is not taken from here.
    plan.flatBookFolder = QStringLiteral("book14");
    const PaperChoice choice = ChoosePaper(plan, QStringLiteral("期中"), book, volumeName);
    QCOMPARE(choice.paperName, QStringLiteral("期中"));
    QCOMPARE(choice.bookFolder, folder);
    QCOMPARE(choice.shownTitle, shown);
}

// Female is voice 0 with no suffix; male is voice 1 and its sound files carry "_m".
void TestAppParts::voiceChoice_data() {
    QTest::addColumn<bool>("male");
    QTest::addColumn<QString>("ispeek");
    QTest::addColumn<QString>("soundName");
    QTest::newRow("female") << false << "0"
                            << "apple";
    QTest::newRow("male") << true << "1"
                          << "apple_m";
}

void TestAppParts::voiceChoice() {
    QFETCH(bool, male);
    QFETCH(QString, ispeek);
    QFETCH(QString, soundName);
    QVERIFY(WriteSampleContent(m_dir->path()));
    SettingsLoad load = LoadSettings(ContentPaths(m_dir->path()));
    QVERIFY(load.ok);
    // The context works on the written folder and reports sounds through the recording engine.
    ProgramContext context(m_dir->path(), load.settings, m_dialogs, m_random, m_sound);
    // A fresh Set.ini starts with voice 0 and an empty suffix.
    QCOMPARE(context.voiceNumber(), 0);
    QVERIFY(context.voiceSuffix().isEmpty());

    // Choosing a voice writes ispeek into the BasicSet section of Set.ini, which the test reads
    // back from disk.
    context.chooseVoice(male ? Voice::Male : Voice::Female);
    QCOMPARE(context.voiceNumber(), ispeek.toInt());
    IniFile ini;
    QVERIFY(ini.load(load.settings.iniPath));
    QCOMPARE(ini.value(QStringLiteral("BasicSet"), QStringLiteral("ispeek")).value_or(QString()),
             ispeek);
    // The other keys of Set.ini stay.
    QCOMPARE(ini.value(QStringLiteral("Book"), QStringLiteral("page")).value_or(QString()),
             QStringLiteral("60,58,62,60,70"));

    // The recording of the chosen voice exists (without it the default voice's is used).
    QDir().mkpath(QFileInfo(context.layout().soundFile(soundName)).path());
    QFile recording(context.layout().soundFile(soundName));
    QVERIFY(recording.open(QIODevice::WriteOnly));
    recording.close();
    // playWord hands the path to the sound engine, which the recording class appends to played.
    context.playWord(QStringLiteral("apple"));
    QCOMPARE(m_sound.played.last(), context.layout().soundFile(soundName));
    // The windows that play words through the shared playback use the same voice.
    QCOMPARE(context.playback().wordSoundPath(QStringLiteral("apple")),
             context.layout().soundFile(soundName));
}

// The shifted x is -(left + amount): 120 with 8000 gives -8120, and -30 with 5000 gives -4970.
void TestAppParts::offscreenShift_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("amount");
    QTest::addColumn<int>("shifted");
    QTest::newRow("viewer") << 0 << 5000 << -5000;
    QTest::newRow("practice") << 120 << 8000 << -8120;
    QTest::newRow("already negative") << -30 << 5000 << -4970;
}

void TestAppParts::offscreenShift() {
    QFETCH(int, left);
    QFETCH(int, amount);
    QFETCH(int, shifted);
    // Applying the same shift again gives -(-8120 + 8000) = 120, so one call both hides and
    // restores.
    QCOMPARE(OffscreenShiftedLeft(left, amount), shifted);
    // The window that closes applies the same shift and the old place returns.
    QCOMPARE(OffscreenShiftedLeft(shifted, amount), left);
}

void TestAppParts::offscreenShiftRestoresPlace_data() {
    QTest::addColumn<bool>("maximized");
    QTest::newRow("normal window") << false;
    QTest::newRow("maximised window") << true;
}

void TestAppParts::offscreenShiftRestoresPlace() {
    QFETCH(bool, maximized);
    QWidget window;
    // Start at x 120, away from the screen edge, so a restore to 0 would be caught.
    window.setGeometry(120, 80, 640, 480);
    if (maximized)
        window.showMaximized();
    else
        window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint before = window.pos();
    // The window moves to -(120 + 5000) = -5120 when it started at x 120.
    ShiftOffscreen(&window, 5000);
    QCOMPARE(window.x(), OffscreenShiftedLeft(before.x(), 5000));
    // Nothing of it may stay on the screen to be clicked, even where the move was clamped.
    QVERIFY(!window.isVisible());
    // A window manager that un-maximises a moved window or clamps the move must not keep the
    // main window off the screen once the viewer closes.
    window.setWindowState(Qt::WindowNoState);
    // Mimics a window manager that clamped the move to -1229; the shift formula on that x would
    // give -3771, not the starting x, so restoring cannot rely on the current x alone.
    window.move(-1229, before.y());
    RestoreFromOffscreen(&window, 5000);
    QVERIFY(window.isVisible());
    QCOMPARE(window.pos(), before);
    // The maximised state has to come back even after it was cleared while the window was away.
    QCOMPARE(window.isMaximized(), maximized);
}

// Song maps to serif before sans, YaHei to sans only, FangSong to the one fallback installed; with
// no match installed or an unknown family the list is empty.
void TestAppParts::fontSubstitutes_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("expected");
    const QStringList noto = {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC"),
                              QStringLiteral("Noto Serif CJK SC")};
    QTest::newRow("song to serif first")
        << "宋体" << noto
        << QStringList{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")};
    QTest::newRow("yahei to sans")
        << "微软雅黑" << noto << QStringList{QStringLiteral("Noto Sans CJK SC")};
    QTest::newRow("fangsong") << "仿宋_GB2312" << QStringList{QStringLiteral("Droid Sans Fallback")}
                              << QStringList{QStringLiteral("Droid Sans Fallback")};
    QTest::newRow("nothing installed")
        << "宋体" << QStringList{QStringLiteral("DejaVu Sans")} << QStringList{};
    QTest::newRow("other family") << "Arial" << noto << QStringList{};
}

void TestAppParts::fontSubstitutes() {
    QFETCH(QString, family);
    QFETCH(QStringList, installed);
    QFETCH(QStringList, expected);
    // Only families in the installed list can appear, in the order of preference.
    QCOMPARE(FontSubstitutes(family, installed), expected);
}

void TestAppParts::installedFontDrawsAsTheWindowsName_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("weight");
    QTest::newRow("yahei 9") << "微软雅黑" << 9 << int(QFont::Normal);
    QTest::newRow("yahei 10 bold") << "微软雅黑" << 10 << int(QFont::Bold);
    QTest::newRow("yahei 20 bold") << "微软雅黑" << 20 << int(QFont::Bold);
    QTest::newRow("song 12") << "宋体" << 12 << int(QFont::Normal);
    QTest::newRow("song 14 bold") << "宋体" << 14 << int(QFont::Bold);
    QTest::newRow("fangsong 16 bold") << "仿宋_GB2312" << 16 << int(QFont::Bold);
    QTest::newRow("no substitute") << "Arial" << 12 << int(QFont::Normal);
}

// Asking for the installed face must choose and draw exactly what the Windows name did.
void TestAppParts::installedFontDrawsAsTheWindowsName() {
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(int, weight);
    // Registers the substitutes with Qt, so the Windows name and the installed face resolve alike.
    InstallFontSubstitutions();
    const QStringList substitutes = FontSubstitutes(family, QFontDatabase::families());
    // Qt keeps substitutes in lower case and matches families regardless of case.
    QCOMPARE(InstalledFamily(family).toLower(), substitutes.value(0, family).toLower());

    // Both fonts are compared as Qt resolves them: family, style, pixel size and weight.
    const QFont named(family, points, weight);
    const QFont installed = InstalledFont(family, points, weight);
    const QFontInfo namedInfo(named), installedInfo(installed);
    QCOMPARE(installedInfo.family(), namedInfo.family());
    QCOMPARE(installedInfo.styleName(), namedInfo.styleName());
    QCOMPARE(installedInfo.pixelSize(), namedInfo.pixelSize());
    QCOMPARE(installedInfo.bold(), namedInfo.bold());

    // Mixed Chinese and kerned Latin text drawn into a white 360 by 60 image, so the two fonts
    // must match pixel for pixel.
    auto draw = [](const QFont &font) {
        QImage image(360, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("第1单元 Unit 1 Wavy"));
        return image;
    };
    QCOMPARE(draw(installed), draw(named));
}

void TestAppParts::rightClickFilter() {
    RightClickFilter filter;
    // Installed on the application, the filter sees every widget's events before the widget does.
    qApp->installEventFilter(&filter);
    ProbeEdit edit;
    edit.show();
    QTest::mousePress(&edit, Qt::RightButton);
    QTest::mouseRelease(&edit, Qt::RightButton);
    // Both a mouse-made and a keyboard-made context menu request are sent, and neither may reach
    // the probe.
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, QPoint(5, 5),
                              edit.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&edit, &byMouse);
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            edit.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&edit, &byKey);
    QTest::mousePress(&edit, Qt::LeftButton);
    QCOMPARE(edit.rightPresses, 0);
    QCOMPARE(edit.contextMenus, 0);
    QCOMPARE(edit.leftPresses, 1); // other clicks pass

    // With the filter gone the same event gets through, showing that the zero counts came from the
    // filter.
    qApp->removeEventFilter(&filter);
    QApplication::sendEvent(&edit, &byMouse);
    QCOMPARE(edit.contextMenus, 1); // the probe does see menus without the filter
}

QTEST_MAIN(TestAppParts)
void TestAppParts::toolbarIconsDrawnByTheBuild_data() {
    // Every one of the nine known codes must have a picture in the build; a code outside the list
    // must have none.
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("baked");
    const QStringList codes = Artwork::ToolbarIconCodes();
    QCOMPARE(codes.size(), 9);
    for (const QString &code : codes)
        QTest::newRow(qPrintable(code)) << code << true;
    QTest::newRow("unknown code") << QStringLiteral("tbcs") << false;
}

// The build draws the icons into the resources, the letters of "dcxx" too; the toolbar shows
// exactly what drawing them now would give.
void TestAppParts::toolbarIconsDrawnByTheBuild() {
    QFETCH(QString, code);
    QFETCH(bool, baked);
    // Substitutions go in first, since some icons contain letters that must draw in the same face
    // as when the build drew them.
    InstallFontSubstitutions();
    const QImage drawn = Artwork::DrawToolbarPicture(code);
    // Only the unknown code draws nothing.
    QCOMPARE(drawn.isNull(), code == QStringLiteral("tbcs"));
    QCOMPARE(!Artwork::BakedToolbarPicture(code).isNull(), baked);
    if (baked)
        QCOMPARE(Artwork::BakedToolbarPicture(code), drawn);
    const QIcon icon = Artwork::ToolbarIcon(code);
    QCOMPARE(icon.isNull(), drawn.isNull());
    if (!drawn.isNull()) {
        // The icon is rendered at its native size and converted to the drawn format before
        // comparing pixels.
        const QSize size(Artwork::ToolbarPictureSize, Artwork::ToolbarPictureSize);
        QCOMPARE(icon.pixmap(size).toImage().convertToFormat(drawn.format()), drawn);
    }
}

// The "no words" picture holds a letter too; the build's is what the program would draw.
void TestAppParts::noticePictureDrawnByTheBuild() {
    // Needed because the notice picture contains a letter drawn with the substituted face.
    InstallFontSubstitutions();
    const QImage drawn = Artwork::DrawNoticePicture();
    QCOMPARE(drawn.size(), QSize(Artwork::NoticePictureSize, Artwork::NoticePictureSize));
    const QImage baked =
        Artwork::BakedPicture(Artwork::BakedNoticePicturePath(), Artwork::NoticePictureSize);
    QVERIFY(!baked.isNull());
    QCOMPARE(baked, drawn);
    QCOMPARE(Artwork::NoticePicture().toImage().convertToFormat(drawn.format()), drawn);
}

void TestAppParts::treePicturesDrawnByTheBuild_data() {
    QTest::addColumn<int>("index");
    // One row per tree picture the build provides.
    for (int index = 0; index < Artwork::TreePictureCount; ++index)
        QTest::newRow(qPrintable(QString::number(index))) << index;
}

// The tree's icons come from the build, as drawing them would give; indexes past the list repeat
// it.
void TestAppParts::treePicturesDrawnByTheBuild() {
    QFETCH(int, index);
    const QImage drawn = Artwork::DrawTreePicture(index);
    QCOMPARE(drawn.size(), QSize(Artwork::TreePictureSize, Artwork::TreePictureSize));
    QCOMPARE(Artwork::BakedPicture(Artwork::BakedTreePicturePath(index), Artwork::TreePictureSize),
             drawn);
    QCOMPARE(Artwork::TreePicture(index).toImage().convertToFormat(drawn.format()), drawn);
    // An index one full count further gives the same picture, so any index maps onto the list.
    QCOMPARE(Artwork::TreePicture(index + Artwork::TreePictureCount).toImage(),
             Artwork::TreePicture(index).toImage());
    // Neighbouring pictures differ, so a drawing that ignored its index would fail here.
    QVERIFY(Artwork::DrawTreePicture(index) != Artwork::DrawTreePicture(index + 1));
}

void TestAppParts::programIconReadByTheBuild_data() {
    QTest::addColumn<int>("size");
    for (const int size : {16, 24, 32, 48, 64})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

// The window icon's pictures come from the build, pixel for pixel what the PNG files give.
void TestAppParts::programIconReadByTheBuild() {
    QFETCH(int, size);
    // The PNG is converted to premultiplied ARGB32, the format the baked pictures are compared in.
    const QImage file =
        QImage(ProgramIconFile(size)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(file.size(), QSize(size, size));
    QCOMPARE(Artwork::BakedPicture(Artwork::BakedProgramIconPath(size), size), file);
    // Asking for a picture at a size one pixel off gives a null image rather than a scaled one.
    QVERIFY(Artwork::BakedPicture(Artwork::BakedProgramIconPath(size), size + 1).isNull());
    const QIcon icon = ProgramIcon();
    // The program icon must offer each of the five sizes as its own picture.
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    QCOMPARE(icon.pixmap(QSize(size, size)).toImage().convertToFormat(file.format()), file);
}

#include "tst_appparts.moc"
