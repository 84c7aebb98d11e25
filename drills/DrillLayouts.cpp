#include "drills/DrillLayouts.h"

#include "drills/LetterCompletionDrill.h"

namespace DrillLayouts {

std::array<int, 3> WordMemoryButtonLefts(int panelWidth, int buttonWidth) {
    const int middle = (panelWidth - buttonWidth) / 2;
    return {middle - 194, middle, middle + 194};
}

LetterRects LetterCompletion(QSize panel, int bottomBandHeight, QSize keyboard, QSize row,
                             QSize readButton) {
    LetterRects rects;
    const int keyboardTop = panel.height() - bottomBandHeight - 30 - keyboard.height();
    rects.keyboard = QRect(QPoint((panel.width() - keyboard.width()) / 2, keyboardTop), keyboard);
    const int rowTop = LetterRowTop(keyboardTop, row.height());
    rects.row = QRect(QPoint((panel.width() - row.width()) / 2, rowTop), row);
    rects.readButton = QRect(QPoint(rects.row.left() - 20 - readButton.width(),
                                    rowTop + (row.height() - readButton.height()) / 2),
                             readButton);
    return rects;
}

DictationChoiceRects DictationChoice(QSize panel, QSize button, QSize list, QSize label) {
    DictationChoiceRects rects;
    const int left = (panel.width() - button.width()) / 2;
    const int paperTop = panel.height() / 2 - button.height() / 2 + 50;
    rects.paperButton = QRect(QPoint(left, paperTop), button);
    rects.typingButton = QRect(QPoint(left, paperTop + button.height() + 30), button);
    rects.intervalList = QRect(QPoint(panel.width() - 5 - list.width(), 8), list);
    rects.intervalLabel =
        QRect(QPoint(rects.intervalList.left() - label.width() + 3,
                     rects.intervalList.top() + (list.height() - label.height()) / 2),
              label);
    return rects;
}

DictationViewRects DictationView(QSize view, bool typing, QSize replay, QSize next,
                                 QSize typingPanel, int progressHeight, int stateHeight) {
    DictationViewRects rects;
    const auto centred = [&view](QSize size) {
        return (view.width() - size.width()) / 2;
    };
    if (!typing) {
        const int replayTop = (view.height() - replay.height() - progressHeight - stateHeight) / 2;
        rects.replay = QRect(QPoint(centred(replay), replayTop), replay);
        rects.next = QRect(QPoint(centred(next), rects.replay.bottom() + 1 + 20), next);
        return rects;
    }
    const int typingTop = view.height() / 2 + 40;
    rects.typing = QRect(QPoint(centred(typingPanel), typingTop), typingPanel);
    const int nextTop = typingTop - next.height() - 20;
    rects.next = QRect(QPoint(centred(next), nextTop), next);
    rects.replay = QRect(QPoint(centred(replay), nextTop - replay.height() - 20), replay);
    return rects;
}

QSize DictationListSize(QSize screen) {
    return {screen.width() * 7 / 9, screen.height() * 7 / 9};
}

QSize KeyPointsSize(QSize screen) {
    return {screen.width() * 4 / 5, screen.height() * 4 / 5};
}

} // namespace DrillLayouts
