// The scale model's memory (scale.cpp): the drawn data that ScaleLook made
// last, with everything they were made from, so that a redraw that changes
// none of it (a new caption) takes them again instead of making them anew.
#pragma once

#include <string>
#include <vector>

#include "Unt_velmorgauge.h"
#include "renderer.h"

namespace velmor {

// Every setting that ScaleLook and the tick labels' texts read, compared
// whole. A setting that they come to read goes in here too.
struct TScaleKey {
    std::vector<TGaugeBand> bands;
    std::vector<double> tickValues;
    TScaleType type = stLinear;
    bool reversed = false;
    double min = 0, max = 0, angleMin = 0, angleRange = 0, angleExceed = 0, gain = 0, offset = 0, radius = 0;
    TPoint center, startPoint, endPoint, highBandPoint, lowBandPoint;
    TColor lowBandColor = 0, midBandColor = 0, highBandColor = 0;
    TOptions options;
    int numMainTicks = 0, numSubTicks = 0, tickCount = 0;
    // The labels' texts.
    int precision = 0;
    char decimalSeparator = '.', thousandSeparator = ',';
    std::string labelFormat;
    TTickLabelNotation labelNotation = tnPlain;
    bool operator==(const TScaleKey&) const = default;
};

struct TScaleMemo {
    TScaleKey key;
    std::vector<TBandArc> bands;
    std::vector<double> subTicks;
    std::vector<TTickMark> mainTicks;
};

}  // namespace velmor
