// The rules of the falling-letters game, driven without the window.
#include "common/Random.h"
#include "wordbook/KeyboardGame.h"

#include <QTest>

// Slots that use a Fixture build a fresh one, so no game state carries from one test to the next.
class TestKeyboardGame : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hitNeedsThirtyOnePixels_data();
    void hitNeedsThirtyOnePixels();
    void firstMatchingLabelIsHit();
    void otherKeysIgnored_data();
    void otherKeysIgnored();
    void oneMissPerTick();
    void accuracyText();
    void restartPlacesAnew_data();
    void restartPlacesAnew();
    void timeLimit_data();
    void timeLimit();
};

namespace {

// A game whose characters all stand far above the field, so that only those a test sets matter.
struct Fixture {
    Random random{17};
    // The tests read the field as 1366 wide and 700 high: restart keeps left within 1366 - 81, and
    // a top of 700 counts as reaching the bottom.
    KeyboardGame game{random, 1366, 700};
    Fixture() {
        // restart fills every slot first. The loop then moves each slot to -400, far above the -49
        // that still takes a hit, so only the slots a test sets can be hit or missed.
        game.restart(KeyboardGame::Speed::Medium);
        for (int i = 0; i < KeyboardGame::FallingCount; ++i) {
            game.fallingAt(i).character = u'#';
            game.fallingAt(i).top = -400;
            game.fallingAt(i).speed = 1;
        }
    }
};

} // namespace

void TestKeyboardGame::hitNeedsThirtyOnePixels_data() {
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("hit");
    // Going by the row names, a label at -49 has its bottom at 31, so it is 80 high (-49 + 80 =
    // 31). At -50 only 30 pixels would show, and the key counts as a miss.
    QTest::newRow("-49 shows 31 pixels") << -49 << true;
    QTest::newRow("-50 is not yet in reach") << -50 << false;
    QTest::newRow("well inside") << 300 << true;
}

void TestKeyboardGame::hitNeedsThirtyOnePixels() {
    QFETCH(int, top);
    QFETCH(bool, hit);
    Fixture f;
    f.game.fallingAt(4).character = u'A';
    f.game.fallingAt(4).top = top;
    const auto result = f.game.type(u'a'); // typed in lower case
    QCOMPARE(result == KeyboardGame::KeyResult::Hit, hit);
    // total counts the key whether it hit or missed, and right and wrong split that count.
    QCOMPARE(f.game.total(), 1);
    QCOMPARE(f.game.right(), hit ? 1 : 0);
    QCOMPARE(f.game.wrong(), hit ? 0 : 1);
    if (hit)
        QVERIFY(f.game.falling()[4].top < -80); // replaced above the field
}

// Slots 2 and 8 both show '7'. The key is spent on slot 2, the lower index, even though slot 8 is
// further down at 200.
void TestKeyboardGame::firstMatchingLabelIsHit() {
    Fixture f;
    f.game.fallingAt(2).character = u'7';
    f.game.fallingAt(2).top = 100;
    f.game.fallingAt(8).character = u'7';
    f.game.fallingAt(8).top = 200;
    QCOMPARE(f.game.type(u'7'), KeyboardGame::KeyResult::Hit);
    QCOMPARE(f.game.falling()[8].top, 200); // only one character per key
    QVERIFY(f.game.falling()[2].top < 0);
}

void TestKeyboardGame::otherKeysIgnored_data() {
    QTest::addColumn<QChar>("key");
    QTest::newRow("space") << QChar(u' ');
    QTest::newRow("punctuation") << QChar(u'.');
    QTest::newRow("return") << QChar(u'\r');
    QTest::newRow("a Chinese character") << QChar(u'中');
    // QChar() is the null character; it must be ignored like the rest.
    QTest::newRow("nothing") << QChar();
}

void TestKeyboardGame::otherKeysIgnored() {
    QFETCH(QChar, key);
    Fixture f;
    QCOMPARE(f.game.type(key), KeyboardGame::KeyResult::Ignored);
    // An ignored key is not counted at all, unlike a miss, which raises total and wrong.
    QCOMPARE(f.game.total(), 0);
}

void TestKeyboardGame::oneMissPerTick() {
    Fixture f;
    f.game.fallingAt(0).top = 700;
    f.game.fallingAt(5).top = 705;
    // Slots 0 and 5 are at or past the bottom. tick returns true and counts only one miss, yet it
    // moves both back above the field.
    QVERIFY(f.game.tick());
    QCOMPARE(f.game.total(), 1);
    QCOMPARE(f.game.wrong(), 1);
    QVERIFY(f.game.falling()[0].top < 0);
    QVERIFY(f.game.falling()[5].top < 0);
    // The second tick finds nothing at the bottom, so it returns false and total stays 1. Slot 1
    // started at -400 with speed 1, so it stands at -398 after the two ticks.
    QVERIFY(!f.game.tick());
    QCOMPARE(f.game.total(), 1);
    // Everything else moved down by its speed.
    QCOMPARE(f.game.falling()[1].top, -398);
}

void TestKeyboardGame::accuracyText() {
    Fixture f;
    for (int i = 0; i < 3; ++i) {
        f.game.fallingAt(i).character = u'K';
        f.game.fallingAt(i).top = 10;
    }
    for (int i = 0; i < 3; ++i)
        QCOMPARE(f.game.type(u'k'), KeyboardGame::KeyResult::Hit);
    // Three hits and one miss give 4 typed and 1 wrong, and 3 / 4 is 75%.
    QCOMPARE(f.game.type(u'Q'), KeyboardGame::KeyResult::Miss);
    QCOMPARE(f.game.accuracyText(),
             QStringLiteral("共输入：[4]个字母，有[1]个不正确，正确率：【75%】"));
}

void TestKeyboardGame::restartPlacesAnew_data() {
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("maxSpeed");
    QTest::addColumn<QString>("text");
    QTest::newRow("slow") << int(KeyboardGame::Speed::Slow) << 50 << 1
                          << "转换字母下落速度为：[较慢]，重新记录数据。";
    QTest::newRow("medium") << int(KeyboardGame::Speed::Medium) << 38 << 2
                            << "转换字母下落速度为：[一般]，重新记录数据。";
    QTest::newRow("fast") << int(KeyboardGame::Speed::Fast) << 30 << 4
                          << "转换字母下落速度为：[稍快]，重新记录数据。";
}

void TestKeyboardGame::restartPlacesAnew() {
    QFETCH(int, speed);
    QFETCH(int, interval);
    QFETCH(int, maxSpeed);
    QFETCH(QString, text);
    Fixture f;
    f.game.fallingAt(0).top = 10;
    f.game.fallingAt(0).character = u'Z';
    // A hit before the restarts gives total and right something to reset.
    f.game.type(u'z');
    const auto level = KeyboardGame::Speed(speed);
    // Fifty restarts check many random placements against the bounds.
    for (int round = 0; round < 50; ++round) {
        f.game.restart(level);
        QCOMPARE(f.game.total(), 0);
        QCOMPARE(f.game.right(), 0);
        for (int i = 0; i < KeyboardGame::FallingCount; ++i) {
            const auto &falling = f.game.falling()[i];
            QVERIFY(KeyboardGame::Characters.contains(falling.character));
            QVERIFY(falling.left >= 0 && falling.left <= 1366 - 81);
            QVERIFY(falling.speed >= 1 && falling.speed <= maxSpeed);
            // Slots 0 to 8 start between -250 and -81, slot 9 between -310 and -151, and every
            // later slot between -300 and -221. With the 80-pixel label implied by the hit test,
            // -81 still leaves all of it above the field.
            const int low = i < 9 ? -250 : i == 9 ? -310 : -300;
            const int high = i < 9 ? -81 : i == 9 ? -151 : -221;
            QVERIFY2(falling.top >= low && falling.top <= high, qPrintable(QString::number(i)));
        }
    }
    // Slow, Medium and Fast tick every 50, 38 and 30 and move a slot by at most 1, 2 and 4 per
    // tick.
    QCOMPARE(KeyboardGame::TickInterval(level), interval);
    QCOMPARE(KeyboardGame::SpeedText(level), text);
}

void TestKeyboardGame::timeLimit_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("endingTick"); // 0: never
    QTest::newRow("no limit") << 0 << 0;
    // A limit ends on the tick after its last second: 60 seconds end on tick 61, 180 on 181 and
    // 300 on 301.
    QTest::newRow("one minute") << 1 << 61;
    QTest::newRow("three minutes") << 2 << 181;
    QTest::newRow("five minutes") << 3 << 301;
}

void TestKeyboardGame::timeLimit() {
    QFETCH(int, index);
    QFETCH(int, endingTick);
    const GameTimeLimit limit = GameTimeLimitAt(index);
    GameClock clock;
    clock.restart(limit.seconds);
    // ended keeps the first tick on which clock.tick() returned true. It stays 0 if that never
    // happens within 400 ticks, which the no-limit row expects.
    int ended = 0;
    for (int tick = 1; tick <= 400 && !ended; ++tick)
        if (clock.tick())
            ended = tick;
    QCOMPARE(ended, endingTick);
    // Only the one-minute row checks that the end text begins with the limit's own text.
    if (index == 1)
        QVERIFY(GameEndText(limit.text, QStringLiteral("x"))
                    .startsWith(QStringLiteral("【 １分钟练习 】键盘字母的水平：")));
}

QTEST_MAIN(TestKeyboardGame)
#include "tst_keyboardgame.moc"
