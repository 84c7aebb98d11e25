// The progress view: the counters of a word file added up per unit, the chart's rows laid out at
// three screen sizes, and the window opened from its menu entry.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/ContentTree.h"
#include "content/WordFile.h"
#include "context/ProgramContext.h"
#include "wordbook/StudyProgressWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Sets the counters of the sample's volume 1: positions are 8 a unit.
bool setCounters(const QString &file, const QList<int> &positions, const QString &total,
                 const QString &right, const QString &fav = QString()) {
    // The && chain stops at the first failed write, so no later attribute is tried once one fails.
    bool ok = SetRecordsAttribute(file, positions, QStringLiteral("TestTotal"), total) &&
              SetRecordsAttribute(file, positions, QStringLiteral("TestRight"), right);
    // A null fav (the default) leaves the Fav attribute alone; an empty but non-null string would
    // still be written.
    if (!fav.isNull())
        ok = ok && SetRecordsAttribute(file, positions, QStringLiteral("Fav"), fav);
    return ok;
}

} // namespace

// Every test runs on a fresh temporary folder holding the sample content that init writes.
class TestStudyProgress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function and before every data row, so counters set by one test never
    // reach another.
    void init();

    void countedPerUnit();
    void unreadableFileSaysSo();
    void chartRowsFit_data();
    void chartRowsFit();
    void barsFollowTheirShare_data();
    void barsFollowTheirShare();
    void openedFromItsMenuEntry();

private:
    // Volume 2, for example, maps to portable/Data/RJ/xml/hanzi2.xml inside the temporary folder.
    QString wordFile(int volume) const {
        return m_dir->filePath(QStringLiteral("portable/Data/RJ/xml/hanzi%1.xml").arg(volume));
    }

    // Held by pointer so init can swap in a new folder each time; replacing it destroys the
    // previous QTemporaryDir, which removes that folder by default.
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingDialogs m_dialogs;
    RecordingSound m_sound;
    // The fixed seed keeps any random choice the program makes the same from run to run.
    Random m_random{3};
};

void TestStudyProgress::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    SampleContentOptions options;
    // Four units of 8 words each; the tests below expect volume 1's unit 2 to be empty, which
    // gives volume 1 3 × 8 = 24 words and volume 2 32.
    options.unitsPerVolume = 4;
    options.unitsWithoutWords = {{1, 2}};
    QVERIFY(WriteSampleContent(m_dir->filePath(QStringLiteral("portable")), options));
}

// Unit 1 traced: positions 0 and 1 give 4 answers and 3 right each, and position 2 gives 2 answers
// and 0 right. That makes 3 practised, 4+4+2 = 10 answers, 3+3+0 = 6 right and a 60% rate. Both
// flagged positions count, so there are 2 new words.
void TestStudyProgress::countedPerUnit() {
    // Unit 1 (positions 0-7): three practised, one of them a new word.
    QVERIFY(setCounters(wordFile(1), {0, 1}, QStringLiteral("4"), QStringLiteral("3"),
                        QStringLiteral("1")));
    QVERIFY(setCounters(wordFile(1), {2}, QStringLiteral("2"), QStringLiteral("0")));
    // Unit 3 (positions 8-15, unit 2 has no words): more right than answered counts as all
    // right; non-numbers count as nothing; a new word never practised still counts as new.
    QVERIFY(setCounters(wordFile(1), {8}, QStringLiteral("2"), QStringLiteral("9")));
    QVERIFY(setCounters(wordFile(1), {9}, QStringLiteral("x"), QStringLiteral("y"),
                        QStringLiteral("1")));
    const QStringList captions{QStringLiteral("U1"), QStringLiteral("U2"), QStringLiteral("U3")};
    const VolumeProgress progress = ReadVolumeProgress(wordFile(1), 1, captions);
    QVERIFY(progress.readable);
    // Unit 4 has words but no caption: named, not dropped.
    QCOMPARE(progress.units.size(), 4);
    QCOMPARE(progress.units[3].caption, QStringLiteral("第4单元"));
    const UnitProgress &first = progress.units[0];
    QCOMPARE(first.caption, QStringLiteral("U1"));
    QCOMPARE(first.words, 8);
    QCOMPARE(first.practised, 3);
    QCOMPARE(first.answers, 10);
    QCOMPARE(first.right, 6);
    // ratePercent divides right by answers: 6 × 100 / 10 = 60.
    QCOMPARE(first.ratePercent(), 60);
    QCOMPARE(first.newWords, 2);
    QCOMPARE(progress.units[1].words, 0);
    // With no answers the rate is -1, kept apart from a real 0%.
    QCOMPARE(progress.units[1].ratePercent(), -1);
    const UnitProgress &third = progress.units[2];
    QCOMPARE(third.practised, 1);
    // Position 8 reports 9 right of 2 answered, so right is held at 2, giving 2 / 2 = 100%.
    QCOMPARE(third.ratePercent(), 100);
    QCOMPARE(third.newWords, 1);
    QCOMPARE(progress.total.words, 24);
    QCOMPARE(progress.total.practised, 4);
    QCOMPARE(progress.total.answers, 12);
    // The total right is 6 + 2 = 8, which shows position 8's 9 was counted as 2.
    QCOMPARE(progress.total.right, 8);
    // 8 × 100 / 12 is 66.67 and appears as 66, so the summary rate is cut off rather than rounded.
    QCOMPARE(ProgressSummary(progress),
             QStringLiteral("共24个单词，练习过4个，答对率66%，生词3个"));
}

void TestStudyProgress::unreadableFileSaysSo() {
    // A missing file still yields one empty unit per caption, so the chart has rows to lay out.
    const VolumeProgress progress = ReadVolumeProgress(
        m_dir->filePath(QStringLiteral("missing.xml")), 1, {QStringLiteral("U1")});
    QVERIFY(!progress.readable);
    QCOMPARE(progress.units.size(), 1);
    QCOMPARE(progress.units[0].words, 0);
    QCOMPARE(ProgressSummary(progress), QStringLiteral("无法读取这一册的单词文件。"));
}

void TestStudyProgress::chartRowsFit_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("scale");
    // The window's chart on the smallest screens, and at scale 2.
    QTest::newRow("800 x 600") << 760 << 1.0;
    QTest::newRow("1024 x 600") << 980 << 1.0;
    QTest::newRow("scale 2") << 1960 << 2.0;
    QTest::newRow("very narrow") << 300 << 1.0;
}

void TestStudyProgress::chartRowsFit() {
    QFETCH(int, width);
    QFETCH(qreal, scale);
    const ProgressChartGeometry chart = LayOutProgressChart(width, 12, scale);
    QCOMPARE(chart.rows.size(), 12);
    QList<ProgressRowGeometry> rows = chart.rows;
    rows.prepend(chart.header);
    int bottom = 0;
    // The header is checked like a row. Every part must lie inside [0, width) and be non-empty,
    // run left to right without touching the part before it, and start below the previous row.
    for (const ProgressRowGeometry &row : rows) {
        const QList<QRect> parts{row.caption, row.practised, row.rate, row.newWords};
        for (qsizetype i = 0; i < parts.size(); ++i) {
            QVERIFY(parts[i].left() >= 0);
            QVERIFY2(parts[i].right() < width, qPrintable(QString::number(parts[i].right())));
            QVERIFY(parts[i].width() > 0);
            QVERIFY(parts[i].top() >= bottom);
            if (i > 0)
                QVERIFY(parts[i].left() > parts[i - 1].right());
        }
        // QRect::bottom() is top + height - 1, so the next free line is one below it.
        bottom = row.caption.bottom() + 1;
    }
    // The chart must be strictly taller than the last row's bottom line.
    QVERIFY(chart.height > bottom);
    // Rows grow with the scale: a bar is at least 16 pixels high at scale 1.
    QVERIFY(chart.rows.first().practised.height() >= qRound(16 * scale));
}

void TestStudyProgress::barsFollowTheirShare_data() {
    QTest::addColumn<qint64>("part");
    QTest::addColumn<qint64>("whole");
    QTest::addColumn<int>("width");
    // Track width 200: 4 of 8 gives 100. A part larger than the whole is held at the full 200. A
    // whole of 0 gives an empty bar instead of dividing by zero.
    QTest::newRow("none") << qint64(0) << qint64(8) << 0;
    QTest::newRow("half") << qint64(4) << qint64(8) << 100;
    QTest::newRow("all") << qint64(8) << qint64(8) << 200;
    QTest::newRow("more than all") << qint64(9) << qint64(8) << 200;
    QTest::newRow("no words") << qint64(0) << qint64(0) << 0;
}

void TestStudyProgress::barsFollowTheirShare() {
    QFETCH(qint64, part);
    QFETCH(qint64, whole);
    QFETCH(int, width);
    // The track starts at (10, 20), so the bar must keep the track's origin, not start at 0.
    const QRect track(10, 20, 200, 16);
    const QRect bar = BarRect(track, part, whole);
    QCOMPARE(bar.topLeft(), track.topLeft());
    QCOMPARE(bar.height(), 16);
    QCOMPARE(bar.width(), width);
}

void TestStudyProgress::openedFromItsMenuEntry() {
    // Volume 2's first four words get 5 answers and 4 right each: 20 answers, 16 right, 80%, and 4
    // practised and new words.
    QVERIFY(setCounters(wordFile(2), {0, 1, 2, 3}, QStringLiteral("5"), QStringLiteral("4"),
                        QStringLiteral("1")));
    std::unique_ptr<Program> program =
        Program::start(m_dir->filePath(QStringLiteral("portable")), m_dialogs, m_random, m_sound,
                       m_dir->filePath(QStringLiteral("home")));
    QVERIFY(program);
    program->show();
    MainWindow *main = program->mainWindow();
    QMenu *menu = main->findChild<QMenu *>(QStringLiteral("popzxxx"));
    QVERIFY(menu);
    QAction *entry = menu->findChild<QAction *>(QStringLiteral("mnu_xxjd"));
    QVERIFY(entry);
    QCOMPARE(entry->text(), QStringLiteral("学习进度"));
    bool clicked = false;
    // The timer fires once events are processed, whether inside the menu's own loop or inside
    // QTRY_VERIFY below. It clicks the entry only after the menu is shown.
    QTimer::singleShot(0, menu, [menu, entry, &clicked] {
        QTRY_VERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        clicked = true;
    });
    QTest::mouseClick(main->moduleButton(QStringLiteral("zxxx")), Qt::LeftButton);
    // Waits until the queued click has actually run.
    QTRY_VERIFY(clicked);

    auto *window = main->findChild<StudyProgressWindow *>(QStringLiteral("frm_xxjd"));
    QVERIFY(window);
    QTRY_VERIFY(window->isVisible());
    auto *volumes = window->findChild<QComboBox *>(QStringLiteral("cmb_volume"));
    auto *summary = window->findChild<QLabel *>(QStringLiteral("lbl_summary"));
    QVERIFY(volumes && summary);
    QCOMPARE(volumes->currentText(), VolumeName(1));
    // Volume 1 has no counters set in this test, so nothing is practised and the rate is shown as
    // a dash instead of a number.
    QCOMPARE(summary->text(), QStringLiteral("共24个单词，练习过0个，答对率—，生词0个"));
    QCOMPARE(window->chart()->progress().units.size(), 4);
    QCOMPARE(window->chart()->progress().units[0].caption, SampleUnitCaption(1));

    // The next volume, by the keyboard on the list.
    volumes->setFocus();
    // Moving to the next item reloads the summary and chart for volume 2 straight away, with no
    // extra event processing.
    QTest::keyClick(volumes, Qt::Key_Down);
    QCOMPARE(volumes->currentText(), VolumeName(2));
    QCOMPARE(summary->text(), QStringLiteral("共32个单词，练习过4个，答对率80%，生词4个"));
    QCOMPARE(window->chart()->progress().units[0].practised, 4);

    // Every unit's row is drawn inside the chart.
    QVERIFY(window->chart()->height() >=
            LayOutProgressChart(window->chart()->width(), 4, 1.0).height - 1);

    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("btn_close")),
                      Qt::LeftButton);
    QVERIFY(!window->isVisible());
}

QTEST_MAIN(TestStudyProgress)
#include "tst_studyprogress.moc"
