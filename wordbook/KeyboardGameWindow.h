#pragma once

#include "wordbook/KeyboardGame.h"

#include <QWidget>
#include <array>
#include <memory>

class ChannelSlot;
class ProgramContext;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

// The keyboard game "键盘练习": eleven characters fall down a black screen and the learner
// knocks each out by typing it. The window takes every key before its controls, as key events
// and as the text an input method commits, so the game plays while a Chinese input method is on.
// Created hidden at start; its controls are built on the first show.
class KeyboardGameWindow : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardGameWindow(ProgramContext &context, QWidget *parent = nullptr);
    ~KeyboardGameWindow() override;

    KeyboardGame *game() const { return m_game.get(); }
    // One step of Timer1: the fall, its misses and the labels moved.
    void fallStep();
    // One second of Timer2.
    void clockStep();
    // A change of speed (rb1..rb3) or time limit (cmb_timer).
    void restart();
    // A typed character, from a key or from an input method's committed text.
    void typeCharacter(QChar character);

    QString statusText() const;
    bool ended() const { return m_ended; }
    QTimer *fallTimer() const { return m_fallTimer; }
    QTimer *clockTimer() const { return m_clockTimer; }
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void placeStrip();
    void moveLabels();
    KeyboardGame::Speed chosenSpeed() const;
    bool belongsHere(QObject *object) const;

    ProgramContext &m_context;
    std::unique_ptr<KeyboardGame> m_game;
    GameClock m_clock;
    std::unique_ptr<ChannelSlot> m_channel;
    bool m_ended = false;
    bool m_filtering = false;

    QWidget *m_field = nullptr; // where the characters fall
    QWidget *m_bottom = nullptr;
    std::array<QLabel *, KeyboardGame::FallingCount> m_labels = {};
    QLabel *m_state = nullptr;
    QLabel *m_speedCaption = nullptr;
    std::array<QRadioButton *, 3> m_speeds = {};
    QComboBox *m_limit = nullptr;
    QPushButton *m_return = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_right = nullptr;
    QLabel *m_wrong = nullptr;
    QTimer *m_fallTimer = nullptr;
    QTimer *m_clockTimer = nullptr;
};

// A character typed in full width (as an input method may commit it) in its plain form.
QChar PlainCharacter(QChar character);
// The character of a key code that carries no text: letters and digits; none otherwise.
QChar KeyCodeCharacter(int key);
