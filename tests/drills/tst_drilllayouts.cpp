// Placement rules of the drill panels and windows.
#include "drills/DrillLayouts.h"

#include <QTest>

class TestDrillLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wordMemoryButtons_data();
    void wordMemoryButtons();
    void letterCompletion_data();
    void letterCompletion();
    void dictationChoice_data();
    void dictationChoice();
    void dictationView_data();
    void dictationView();
    void windowSizes_data();
    void windowSizes();
};

void TestDrillLayouts::wordMemoryButtons_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("forgot");
    QTest::addColumn<int>("remember");
    QTest::addColumn<int>("back");
    QTest::newRow("1084 wide") << 1084 << 150 << 273 << 467 << 661;
    QTest::newRow("odd halves truncate") << 1001 << 150 << 231 << 425 << 619;
    QTest::newRow("narrow area goes negative") << 400 << 150 << -69 << 125 << 319;
}

void TestDrillLayouts::wordMemoryButtons() {
    QFETCH(int, width);
    QFETCH(int, button);
    const auto lefts = DrillLayouts::WordMemoryButtonLefts(width, button);
    QTEST(lefts[0], "forgot");
    QTEST(lefts[1], "remember");
    QTEST(lefts[2], "back");
}

void TestDrillLayouts::letterCompletion_data() {
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<QSize>("row");
    QTest::addColumn<QRect>("keyboard");
    QTest::addColumn<QRect>("rowRect");
    QTest::addColumn<QRect>("read");
    // Keyboard 800 x 130, bottom band 60, read button 64 x 64.
    QTest::newRow("roomy") << QSize(1084, 620) << QSize(436, 154) << QRect(142, 400, 800, 130)
                           << QRect(324, 158, 436, 154) << QRect(240, 203, 64, 64);
    // (200 - 154 - 70) / 2 + 70 = 58, and 58 + 154 > 200: the row sits on the keyboard.
    QTest::newRow("row pushed up by keyboard")
        << QSize(900, 420) << QSize(436, 154) << QRect(50, 200, 800, 130)
        << QRect(232, 46, 436, 154) << QRect(148, 91, 64, 64);
}

void TestDrillLayouts::letterCompletion() {
    QFETCH(QSize, panel);
    QFETCH(QSize, row);
    const auto rects =
        DrillLayouts::LetterCompletion(panel, 60, QSize(800, 130), row, QSize(64, 64));
    QTEST(rects.keyboard, "keyboard");
    QTEST(rects.row, "rowRect");
    QTEST(rects.readButton, "read");
}

void TestDrillLayouts::dictationChoice_data() {
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<QRect>("paper");
    QTest::addColumn<QRect>("typing");
    QTest::addColumn<QRect>("list");
    QTest::addColumn<QRect>("label");
    QTest::newRow("1084 x 620") << QSize(1084, 620) << QRect(392, 330, 300, 60)
                                << QRect(392, 420, 300, 60) << QRect(979, 8, 100, 30)
                                << QRect(902, 11, 80, 24);
    QTest::newRow("odd sizes") << QSize(801, 501) << QRect(250, 270, 300, 60)
                               << QRect(250, 360, 300, 60) << QRect(696, 8, 100, 30)
                               << QRect(619, 11, 80, 24);
}

void TestDrillLayouts::dictationChoice() {
    QFETCH(QSize, panel);
    const auto rects =
        DrillLayouts::DictationChoice(panel, QSize(300, 60), QSize(100, 30), QSize(80, 24));
    QTEST(rects.paperButton, "paper");
    QTEST(rects.typingButton, "typing");
    QTEST(rects.intervalList, "list");
    QTEST(rects.intervalLabel, "label");
}

void TestDrillLayouts::dictationView_data() {
    QTest::addColumn<QSize>("view");
    QTest::addColumn<bool>("typing");
    QTest::addColumn<QRect>("replay");
    QTest::addColumn<QRect>("next");
    QTest::addColumn<QRect>("typingPanel");
    // Replay 150 x 150, next 200 x 54, typing panel 620 x 120, progress 22, state 30.
    QTest::newRow("paper") << QSize(1084, 620) << false << QRect(467, 209, 150, 150)
                           << QRect(442, 379, 200, 54) << QRect();
    QTest::newRow("typing") << QSize(1084, 620) << true << QRect(467, 106, 150, 150)
                            << QRect(442, 276, 200, 54) << QRect(232, 350, 620, 120);
    QTest::newRow("typing, odd") << QSize(901, 561) << true << QRect(375, 76, 150, 150)
                                 << QRect(350, 246, 200, 54) << QRect(140, 320, 620, 120);
}

void TestDrillLayouts::dictationView() {
    QFETCH(QSize, view);
    QFETCH(bool, typing);
    const auto rects = DrillLayouts::DictationView(view, typing, QSize(150, 150), QSize(200, 54),
                                                   QSize(620, 120), 22, 30);
    QTEST(rects.replay, "replay");
    QTEST(rects.next, "next");
    QTEST(rects.typing, "typingPanel");
}

void TestDrillLayouts::windowSizes_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("list");
    QTest::addColumn<QSize>("keyPoints");
    QTest::newRow("1366 x 768") << QSize(1366, 768) << QSize(1062, 597) << QSize(1092, 614);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QSize(1493, 840) << QSize(1536, 864);
}

void TestDrillLayouts::windowSizes() {
    QFETCH(QSize, screen);
    QTEST(DrillLayouts::DictationListSize(screen), "list");
    QTEST(DrillLayouts::KeyPointsSize(screen), "keyPoints");
}

QTEST_MAIN(TestDrillLayouts)
#include "tst_drilllayouts.moc"
