#pragma once

class MainWindow;

// The main window's keys and the toolbar's tooltips: Ctrl+1 … Ctrl+5 press the module buttons
// in toolbar order, Ctrl+Q closes as the title bar's close button does, and every toolbar
// button says what it does (and its key, where it has one) when the pointer rests on it.
void AddProgramKeys(MainWindow &main);
