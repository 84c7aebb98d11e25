#pragma once

#include <QRect>
#include <QSize>

// Where the word spelling window puts its controls in its work area `pnlwordmain` (W × H), from
// the controls' own sizes. Pure rules, applied when the window is shown and on every resize.
struct SpellingLayoutSizes {
    QSize area; // W × H
    QSize typed;
    QSize readPanel; // pnl_type, the read-aloud choice at the top right
    QSize hintButton;
    QSize button; // btnclear, btnfav, btnjudge, btnexit (one size)
    QSize ruleLabel;
    QSize ruleButton;
    QSize info;
    QSize mark;          // imgright, imgwrong
    int wordHintTop = 0; // lblwordhint's top
};

struct SpellingLayout {
    QRect typed;
    QRect readPanel;
    QRect hintButton;
    QRect wordHint; // across the area, down to the box
    QRect clear;
    QRect fav;
    QRect judge;
    QRect exit;
    QRect info;
    QRect ruleLabel;
    QRect ruleButton;
    QRect mark;
};

// txtword centred at top H / 2; lblwordhint as high as from its top to the box; btnhint 20 left
// of pnl_type; btnclear ending 20 left of the middle with btnfav 40 further left, btnjudge 20
// right of the middle with btnexit 40 further right, the row 40 below the box; lblinfo 8 below
// the box at its left; lblinfohint just above the box at its left with btninfohint 1 to its right
// and 3 higher; the marks 10 right of the box, centred on it.
SpellingLayout LayOutSpelling(const SpellingLayoutSizes &sizes);

// The hint's shrinking: the answer label loses one pixel of height per 15 ms step until none is
// left, then it is hidden and gets its height back.
class HintShrink {
public:
    static constexpr int StepInterval = 15;

    void start(int height);
    // One step; false once the label has shrunk away (the hint is over).
    bool step();
    int height() const { return m_height; }
    int fullHeight() const { return m_full; }
    bool running() const { return m_running; }

private:
    int m_full = 0;
    int m_height = 0;
    bool m_running = false;
};
