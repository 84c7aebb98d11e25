/*
 * Runs a falling-letter typing game and a countdown for its time limit. Each of FallingCount slots
 * holds a character, a top, a left and a speed. restart sets the speed, zeroes the counts and
 * places every slot. tick replaces the slots that reached m_bottomTop and then moves every slot
 * down by its speed. type hits the first slot, in index order, that holds the key and is low
 * enough. GameClock counts whole seconds, one per tick.
 */
#include "wordbook/KeyboardGame.h"

#include "common/Random.h"

namespace {

int between(Random &random, int low, int high) {
    // Inclusive of both ends; when high is below low, as in a field narrower than a label, the
    // result is low.
    return high < low ? low : low + random.below(high - low + 1);
}

} // namespace

KeyboardGame::KeyboardGame(Random &random, int fieldWidth, int bottomTop)
    : m_random(random)
    , m_fieldWidth(fieldWidth)
    , m_bottomTop(bottomTop) {
}

void KeyboardGame::setField(int fieldWidth, int bottomTop) {
    m_fieldWidth = fieldWidth;
    m_bottomTop = bottomTop;
}

int KeyboardGame::TickInterval(Speed speed) {
    switch (speed) {
    case Speed::Slow:
        return 50;
    case Speed::Medium:
        return 38;
    case Speed::Fast:
        return 30;
    }
    return 38;
}

int KeyboardGame::MaxCharacterSpeed(Speed speed) {
    switch (speed) {
    case Speed::Slow:
        return 1;
    case Speed::Medium:
        return 2;
    case Speed::Fast:
        return 4;
    }
    return 2;
}

QString KeyboardGame::SpeedText(Speed speed) {
    switch (speed) {
    case Speed::Slow:
        return QStringLiteral("转换字母下落速度为：[较慢]，重新记录数据。");
    case Speed::Medium:
        return QStringLiteral("转换字母下落速度为：[一般]，重新记录数据。");
    case Speed::Fast:
        return QStringLiteral("转换字母下落速度为：[稍快]，重新记录数据。");
    }
    return {};
}

QString KeyboardGame::accuracyText() const {
    // A truncated whole percentage: 7 right of 9 gives 77.
    const int rate = m_total == 0 ? 0 : m_right * 100 / m_total;
    return QStringLiteral("共输入：[%1]个字母，有[%2]个不正确，正确率：【%3%】")
        .arg(m_total)
        .arg(m_wrong)
        .arg(rate);
}

void KeyboardGame::place(int index, bool atRestart) {
    Falling &falling = m_falling[index];
    falling.character = Characters.at(m_random.below(int(Characters.size())));
    // The last two start higher, so that the field never fills in one row.
    if (index < 9)
        falling.top = between(m_random, -250, -81);
    else if (index == 9)
        falling.top = between(m_random, -310, atRestart ? -151 : -121);
    else
        falling.top = between(m_random, -300, -221);
    // Keeps the label inside the field's width.
    falling.left = between(m_random, 0, m_fieldWidth - LabelSize - 1);
    // Pixels per tick, from 1 up to the speed's maximum, such as 1..4 when Fast.
    falling.speed = between(m_random, 1, MaxCharacterSpeed(m_speed));
}

void KeyboardGame::restart(Speed speed) {
    m_speed = speed;
    m_total = m_right = m_wrong = 0;
    for (int i = 0; i < FallingCount; ++i)
        place(i, true);
}

void KeyboardGame::clearCharacters() {
    for (Falling &falling : m_falling)
        falling.character = QChar();
}

KeyboardGame::KeyResult KeyboardGame::type(QChar key) {
    const QChar upper = key.toUpper();
    // Matching ignores case; keys outside Characters are not counted.
    if (!Characters.contains(upper) || key.isNull())
        return KeyResult::Ignored;
    ++m_total;
    for (int i = 0; i < FallingCount; ++i) {
        // Only a slot whose top has reached -49 can be hit; the first such match is replaced at
        // once.
        if (m_falling[i].top >= -49 && m_falling[i].character == upper) {
            ++m_right;
            place(i, false);
            return KeyResult::Hit;
        }
    }
    ++m_wrong;
    return KeyResult::Miss;
}

bool KeyboardGame::tick() {
    bool missed = false;
    for (int i = 0; i < FallingCount; ++i) {
        // A slot at the bottom line is replaced above the field.
        if (m_falling[i].top >= m_bottomTop) {
            missed = true;
            place(i, false);
        }
    }
    // One miss per tick however many slots dropped out in it.
    if (missed) {
        ++m_total;
        ++m_wrong;
    }
    // Moved after replacement, so new slots fall in the same tick.
    for (Falling &falling : m_falling)
        falling.top += falling.speed;
    return missed;
}

GameTimeLimit GameTimeLimitAt(int index) {
    switch (index) {
    case 1:
        return {QStringLiteral("１分钟练习"), 60};
    case 2:
        return {QStringLiteral("３分钟练习"), 180};
    case 3:
        return {QStringLiteral("５分钟练习"), 300};
    default:
        // Index 0 and any unknown index mean no time limit.
        return {QStringLiteral("无时间限制"), std::nullopt};
    }
}

void GameClock::restart(std::optional<int> seconds) {
    // Without seconds the clock never runs, and tick always returns false.
    m_running = seconds.has_value();
    m_remaining = seconds.value_or(0);
}

bool GameClock::tick() {
    if (!m_running)
        return false;
    // With 60 seconds the 61st tick returns true; the clock then stops and later ticks return
    // false.
    if (--m_remaining >= 0)
        return false;
    m_running = false;
    return true;
}

QString GameStartText() {
    return QStringLiteral("敲击键盘上对应字母，打掉下落的字母！");
}

QString GameEndTitle() {
    return QStringLiteral("键盘练习提示！");
}

QString GameEndText(const QString &limitText, const QString &status) {
    return QStringLiteral("【 ") + limitText + QStringLiteral(" 】键盘字母的水平：\r\r") + status;
}
