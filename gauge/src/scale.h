// The scale model's memory (scale.cpp): the drawn data that ScaleLook made
// last, with everything they were made from, so that a redraw that changes
// none of it (a new caption) takes them again instead of making them anew.
#pragma once

#include <string>
#include <utility>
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

// The label fit's memory (labels.cpp): what the fit read but the caption,
// the label boxes it tested against the caption with their answers, and what
// it decided. A redraw whose fit reads the same and whose caption box each of
// those boxes meets or misses as before (a new caption text of the same box,
// or one far from the labels) takes the decision again without measuring.
struct TLabelFitKey {
    std::vector<TTickMark> mainTicks;  // values, angles and texts
    TDrawnFont ticksFont;              // as set, or as it follows the size
    TPoint center;
    double radius = 0;
    int mainTickPx = 0, scale = 0;
    bool avoid = false, logarithmic = false;
    // KeepInside's: labels that do not lie within the band ring are left out.
    bool keepInside = false;
    int bandPx = 0;
    TRect room;
    bool operator==(const TLabelFitKey&) const = default;
};

struct TLabelFitMemo {
    TLabelFitKey key;
    std::vector<std::pair<TRect, bool>> captionTests;
    int gap = 0;
    bool thinned = false;     // false: every label drawn at the font as set
    int height = 0;           // the labels' font height when thinned
    std::vector<bool> shown;  // when thinned, per main tick: its label drawn
};

// What a fit of KeepInside reads, and what it found.
struct TDialFitKey {
    double w = 0, h = 0, angleMin = 0, angleRange = 0, angleExceed = 0;
    int band = 0, hub = 0, mainTicks = 0;
    unsigned options = 0;
    bool follow = false;
    TDrawnFont ticksFont, font;
    std::string caption;
    bool readout = false;
    int readoutPlace = 0;
    double readoutSize = 0;
    std::string readoutUnits, lowText, highText;
    std::vector<TTickMark> labels;
    bool operator==(const TDialFitKey&) const = default;
};

struct TDialFitMemo {
    TDialFitKey key;
    int radius = 0;
    double x = 0, y = 0;  // the centre from the room's top-left corner, control pixels
};

}  // namespace velmor
