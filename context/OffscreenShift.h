#pragma once

class QWidget;

// The windows that take the main window's place move it off the screen: its left edge becomes
// minus itself minus `amount` (5000 for the click-to-read viewer, 8000 for new-word practice).
// Applying the same shift again gives the old left edge back.
inline int OffscreenShiftedLeft(int left, int amount) {
    return -left - amount;
}
// Moves the window off the screen and hides it, remembering where it stood and whether it was
// maximised. A window manager clamps such a move and would leave a strip of the window, with
// working title-bar buttons, on the screen; hidden, nothing of it can be clicked.
void ShiftOffscreen(QWidget *window, int amount);
// Brings the window back and shows it. A window manager may have clamped the move or taken the
// maximised state away, so the remembered place is restored rather than the shift applied again;
// a window that was never shifted gets the shift applied.
void RestoreFromOffscreen(QWidget *window, int amount);
