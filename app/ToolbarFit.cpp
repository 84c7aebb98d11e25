#include "app/ToolbarFit.h"

#include <algorithm>

namespace ToolbarFitting {

ToolbarFit Fit(int available, int buttonCount,
               const std::function<int(std::size_t)> &widestCaption) {
    if (buttonCount <= 0 || buttonCount * FullButtonWidth <= available)
        return {};
    const int share = available / buttonCount;
    // The icon sits above the caption and keeps the same margins from the button's edges.
    auto fitted = [](int width, int pointSize) {
        return ToolbarFit{width, pointSize,
                          std::clamp(width - 2 * CaptionMargin, 16, FullIconSize)};
    };
    for (std::size_t i = 0; i < PointSizes.size(); ++i) {
        if (widestCaption(i) + 2 * CaptionMargin <= share)
            return fitted(share, PointSizes[i]);
    }
    // Even the smallest captions do not fit: the buttons keep the width those need.
    return fitted(std::max(share, widestCaption(PointSizes.size() - 1) + 2 * CaptionMargin),
                  PointSizes.back());
}

} // namespace ToolbarFitting
