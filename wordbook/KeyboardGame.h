#pragma once

#include <QString>
#include <array>
#include <optional>

class Random;

// The falling-letters game: eleven characters fall down the field and the learner knocks each
// out by typing it before it reaches the bottom strip. Pure rules; the window moves the labels
// and plays the sounds the steps report.
class KeyboardGame {
public:
    static constexpr int FallingCount = 11;
    static constexpr int LabelSize = 80;
    static inline const QString Characters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

    enum class Speed { Slow, Medium, Fast };
    struct Falling {
        QChar character;
        int left = 0;
        int top = 0;
        int speed = 1; // pixels per tick
    };

    KeyboardGame(Random &random, int fieldWidth, int bottomTop);

    // The field's size: `fieldWidth` wide, the bottom strip starting at `bottomTop`.
    void setField(int fieldWidth, int bottomTop);
    // A change of speed: counters to 0 and every character placed anew.
    void restart(Speed speed);
    // The game ended by its time limit: every character cleared.
    void clearCharacters();

    enum class KeyResult { Ignored, Hit, Miss };
    // A typed character (any case). Letters and digits hit the first character that matches
    // and shows at least 31 pixels (top -49 or more); anything else is ignored.
    KeyResult type(QChar key);
    // One step of the fall: reports whether any character reached the bottom (one miss per tick
    // however many did).
    bool tick();

    const std::array<Falling, FallingCount> &falling() const { return m_falling; }
    Falling &fallingAt(int index) { return m_falling[index]; }
    int total() const { return m_total; }
    int right() const { return m_right; }
    int wrong() const { return m_wrong; }
    Speed speed() const { return m_speed; }

    static int TickInterval(Speed speed);
    static int MaxCharacterSpeed(Speed speed);
    static QString SpeedText(Speed speed);
    QString accuracyText() const;

private:
    void place(int index, bool atRestart);

    Random &m_random;
    int m_fieldWidth = 0;
    int m_bottomTop = 0;
    Speed m_speed = Speed::Medium;
    std::array<Falling, FallingCount> m_falling;
    int m_total = 0;
    int m_right = 0;
    int m_wrong = 0;
};

// The time limits of the game, by the index of the drop-down.
struct GameTimeLimit {
    QString text;
    std::optional<int> seconds; // none: no limit
};
GameTimeLimit GameTimeLimitAt(int index);

// Counts the limit's seconds down once a second; ends on the tick that takes the count below 0
// (the 61st tick of a one-minute game).
class GameClock {
public:
    void restart(std::optional<int> seconds);
    // True on the tick that ends the game.
    bool tick();
    bool running() const { return m_running; }

private:
    int m_remaining = 0;
    bool m_running = false;
};

QString GameStartText();
QString GameEndTitle();
QString GameEndText(const QString &limitText, const QString &status);
