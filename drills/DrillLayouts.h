#pragma once

#include <QRect>
#include <QSize>
#include <array>

// Placement rules of the drill panels, as pure functions (divisions truncate).
namespace DrillLayouts {

// Word memory: "没记住", "我记住了" and "返回" in the bottom band, the middle one centred and the
// others 194 pixels to either side of it.
std::array<int, 3> WordMemoryButtonLefts(int panelWidth, int buttonWidth);

// Letter completion: the keyboard centred with its bottom 30 pixels above the bottom band, and
// the row of cells centred above it.
struct LetterRects {
    QRect keyboard;
    QRect row;
    QRect readButton; // 20 pixels left of the row, centred on it vertically
};
LetterRects LetterCompletion(QSize panel, int bottomBandHeight, QSize keyboard, QSize row,
                             QSize readButton);

// Dictation. Choice view: the two start buttons centred, the drop-down at the right.
struct DictationChoiceRects {
    QRect paperButton;
    QRect typingButton;
    QRect intervalList;
    QRect intervalLabel;
};
DictationChoiceRects DictationChoice(QSize panel, QSize button, QSize list, QSize label);

// Dictation view: replay and next button, and the typing box panel in typing mode.
struct DictationViewRects {
    QRect replay;
    QRect next;
    QRect typing; // empty in paper mode
};
DictationViewRects DictationView(QSize view, bool typing, QSize replay, QSize next,
                                 QSize typingPanel, int progressHeight, int stateHeight);

// The result window's size for a screen: 7/9 of each side.
QSize DictationListSize(QSize screen);
// The key-points window's size for a screen: 4/5 of each side.
QSize KeyPointsSize(QSize screen);

} // namespace DrillLayouts
