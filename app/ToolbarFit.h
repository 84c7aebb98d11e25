#pragma once

#include <array>
#include <cstddef>
#include <functional>

// How the main window's module buttons fit the toolbar. At their full size (119 x 79 pixels,
// 10-point captions, 44-pixel icons) they need about 1,110 pixels; in a narrower window they
// narrow to share the width, and where a caption no longer fits its share the captions (and then
// the icons) get smaller, so that every button stays on the toolbar down to the window's minimum
// width instead of hiding behind the overflow arrow.
struct ToolbarFit {
    int buttonWidth = 119;
    int pointSize = 10;
    int iconSize = 44;

    friend bool operator==(const ToolbarFit &, const ToolbarFit &) = default;
};

namespace ToolbarFitting {

inline constexpr int FullButtonWidth = 119;
inline constexpr int FullIconSize = 44;
// The caption sizes tried in turn, largest first.
inline constexpr std::array<int, 4> PointSizes = {10, 9, 8, 7};
// Room a caption keeps from the button's edges.
inline constexpr int CaptionMargin = 3;

// `available` is the toolbar's width less what its frame, spacing and separators take;
// `widestCaption(i)` is the widest caption's width at PointSizes[i]. It is asked only for the
// sizes tried, largest first, and not at all when the full-size buttons fit.
ToolbarFit Fit(int available, int buttonCount,
               const std::function<int(std::size_t)> &widestCaption);

} // namespace ToolbarFitting
