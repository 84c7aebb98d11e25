#pragma once

#include <QRect>
#include <QSize>
#include <vector>

// Where the comparison view draws, as pure functions of sizes: a label column at the left, the
// model's lane above the take's, a small gap between them.
struct ComparisonLanes {
    QRect modelLabel;
    QRect modelLane;
    QRect takeLabel;
    QRect takeLane;
};
// `labelWidth` is the width of the longer label in the view's font; the lanes keep at least
// MinimumLaneWidth where the view allows it, the label column gives way first.
inline constexpr int MinimumLaneWidth = 80;
inline constexpr int LaneGap = 4;
ComparisonLanes LayOutComparisonLanes(QSize view, int labelWidth);

// The view's height for a text line of `lineHeight` pixels: two lanes of at least two lines
// each and at least 36 pixels.
int ComparisonViewHeight(int lineHeight);

// One pixel column of a lane: the loudest point of the steps it covers, and the mean pitch of
// their voiced steps (NaN when none is voiced).
struct LaneColumn {
    float loudness = 0;
    float pitch = 0;
};
std::vector<LaneColumn> LaneColumns(const std::vector<float> &loudness,
                                    const std::vector<float> &pitch, int columns);

// The height of a pitch in a lane of `height` pixels: 0 semitones in the middle, one octave up
// or down at the edges, clamped into the lane.
int PitchY(float semitones, int height);
