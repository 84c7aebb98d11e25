/*
 * Computes the comparison view's geometry and the per-column data drawn in it, without touching
 * any widget. Lane rectangles and the view height come from sizes alone, LaneColumns reduces
 * per-step curves to one entry per pixel column, and PitchY maps semitones to a row.
 */
#include "sound/ComparisonLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

ComparisonLanes LayOutComparisonLanes(QSize view, int labelWidth) {
    const int width = std::max(0, view.width());
    const int height = std::max(0, view.height());
    // The label gets 6 pixels of padding but yields to the lanes: width 300 and labelWidth 50 give
    // 56, while width 100 caps it at 20.
    const int label = std::clamp(labelWidth + 6, 0, std::max(0, width - MinimumLaneWidth));
    const int laneHeight = std::max(0, (height - LaneGap) / 2);
    const int laneWidth = std::max(0, width - label);
    ComparisonLanes lanes;
    lanes.modelLabel = QRect(0, 0, label, laneHeight);
    lanes.modelLane = QRect(label, 0, laneWidth, laneHeight);
    // The take lane is placed from the bottom, so an odd leftover pixel widens the gap: height 101
    // gives 48-pixel lanes at 0 and 53.
    const int takeTop = height - laneHeight;
    lanes.takeLabel = QRect(0, takeTop, label, laneHeight);
    lanes.takeLane = QRect(label, takeTop, laneWidth, laneHeight);
    return lanes;
}

int ComparisonViewHeight(int lineHeight) {
    return 2 * std::max(36, 2 * lineHeight) + LaneGap;
}

std::vector<LaneColumn> LaneColumns(const std::vector<float> &loudness,
                                    const std::vector<float> &pitch, int columns) {
    std::vector<LaneColumn> result;
    const size_t steps = std::min(loudness.size(), pitch.size());
    if (columns <= 0 || steps == 0)
        return result;
    result.resize(size_t(columns));
    for (int c = 0; c < columns; ++c) {
        // The steps whose place along the lane falls in this column; at least one.
        size_t first = size_t(double(c) * steps / columns);
        size_t last = std::max(first + 1, size_t(double(c + 1) * steps / columns));
        first = std::min(first, steps - 1);
        last = std::min(last, steps);
        float loudest = 0;
        double pitchSum = 0;
        int voiced = 0;
        for (size_t s = first; s < last; ++s) {
            loudest = std::max(loudest, loudness[s]);
            if (!std::isnan(pitch[s])) {
                pitchSum += pitch[s];
                ++voiced;
            }
        }
        result[size_t(c)].loudness = loudest;
        result[size_t(c)].pitch =
            voiced ? float(pitchSum / voiced) : std::numeric_limits<float>::quiet_NaN();
    }
    return result;
}

int PitchY(float semitones, int height) {
    // With height 100 and +6 semitones, share is 0.5 and the row is 50 - 0.5 * 48 = 26.
    const double share = std::clamp(double(semitones) / 12.0, -1.0, 1.0);
    const int middle = height / 2;
    return std::clamp(int(std::lround(middle - share * (height / 2 - 2))), 1,
                      std::max(1, height - 2));
}
