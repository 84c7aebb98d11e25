/*
 * Computes the spelling window's control rectangles from the area and control sizes, and counts
 * down the hint label's height one pixel per step.
 */
#include "wordbook/SpellingLayout.h"

SpellingLayout LayOutSpelling(const SpellingLayoutSizes &s) {
    const int w = s.area.width();
    const int h = s.area.height();
    SpellingLayout l;
    // The box's top, not its centre, sits at H / 2; with W 800 and a 520-wide box its left is 140.
    l.typed = QRect(QPoint((w - s.typed.width()) / 2, h / 2), s.typed);
    l.readPanel = QRect(QPoint(w - s.readPanel.width() - 20, 16), s.readPanel);
    l.hintButton = QRect(QPoint(l.readPanel.left() - s.hintButton.width() - 20,
                                l.readPanel.top() + (s.readPanel.height() - s.hintButton.height()) / 2),
                         s.hintButton);
    l.wordHint = QRect(0, s.wordHintTop, w, qMax(0, l.typed.top() - s.wordHintTop));
    // QRect::bottom is top + height - 1, so bottom() + 1 is the box's lower edge; a box at 300
    // with height 60 puts the row at 400.
    const int rowTop = l.typed.bottom() + 1 + 40;
    l.clear = QRect(QPoint(w / 2 - s.button.width() - 20, rowTop), s.button);
    l.fav = QRect(QPoint(l.clear.left() - s.button.width() - 40, rowTop), s.button);
    l.judge = QRect(QPoint(w / 2 + 20, rowTop), s.button);
    l.exit = QRect(QPoint(l.judge.right() + 1 + 40, rowTop), s.button);
    l.info = QRect(QPoint(l.typed.left(), l.typed.bottom() + 1 + 8), s.info);
    l.ruleLabel =
        QRect(QPoint(l.typed.left(), l.typed.top() - s.ruleLabel.height() - 2), s.ruleLabel);
    l.ruleButton = QRect(QPoint(l.ruleLabel.right() + 1 + 1, l.ruleLabel.top() - 3), s.ruleButton);
    l.mark = QRect(QPoint(l.typed.right() + 1 + 10,
                          l.typed.top() + (s.typed.height() - s.mark.height()) / 2),
                   s.mark);
    return l;
}

void HintShrink::start(int height) {
    m_full = height;
    m_height = height;
    // A height of 0 or less never starts, so step returns false at once.
    m_running = height > 0;
}

bool HintShrink::step() {
    if (!m_running)
        return false;
    // From height 3, step returns true at 2 and 1, then false with the height restored to 3.
    if (--m_height > 0)
        return true;
    m_running = false;
    m_height = m_full;
    return false;
}
