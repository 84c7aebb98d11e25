#pragma once

#include <QIcon>

// The pictures of the paper window's toolbar buttons.
enum class ToolIcon { Submit, Print, Keep, Background, Pad, Help, Exit };

constexpr int ToolbarIconSide = 50;

// A toolbar icon at the bar's full 50 x 50, and twice that for scaled screens.
QIcon ToolbarIcon(ToolIcon kind);
