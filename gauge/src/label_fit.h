// Fitting the tick labels: thinning them and shrinking their font until no
// two drawn labels meet and none meets the caption; and the font heights that
// follow the dial's size.
//
// The rule. The labels come in scale order. A level of thinning is a grid
// and a step: every step-th label of the grid from its first one. The grid
// is all labels, and on a logarithmic scale, after all labels, the whole
// decades (when there are any). Steps are 1, 2, 5, 10, 20, 50, ... up to the
// first that keeps only the grid's first label. A level fits at a font
// height when the labels it keeps meet neither each other nor the caption:
// - every label of its grid is kept;
// - an end of the scale that the grid passes over (the last label when the
//   step passes over it; the first on a logarithmic scale that starts
//   between decades) is kept only where it meets neither a kept label nor
//   the caption, the first end tried before the last.
// Each level is tried at the preferred height, then at the minimum, then by
// bisection for the largest height in between that fits (the largest when a
// smaller font never gives a larger box, as with text; otherwise one that
// fits). When a level fits at no height so, it is tried once more with the
// ends on its grid allowed to go: an end that meets the caption is left out,
// and so is a last label that meets the first kept one (both ends at one
// place, as on a full circle). So it must fit at the minimum height; then the
// largest height up to the preferred one is sought by bisection as before.
// The densest level that fits wins, at the largest height found. When none fits even at the minimum, the
// labels are drawn at the minimum and only the ends are kept, the first before the last, each where it meets
// neither the caption nor the other; possibly none.
//
// Two boxes meet when they share a pixel or lie closer than `gap` pixels
// (TRect edges are exclusive: with no gap, boxes whose edges touch do not
// meet); an empty box meets nothing.
//
// Cost. A box is measured at most once per index and height. Failing levels
// are measured at two heights and only the winning one at the bisection's
// heights too, so there are at most n x (2 + ceil(log2(preferred - minimum))) calls
// of `box` for n labels (8 000 for 1 000 labels between 60 and 21 pixels);
// far fewer in practice, since a level stops at the first pair that meets.
// Pairs of kept labels are compared, at most k^2 / 2 comparisons for k kept.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "vcl/types.h"
#include "velmorgauge_export.h"

namespace velmor {

struct TFitLabel {
    double value = 0;
    bool decade = false;  // a whole decade (a power of ten) of a logarithmic scale
};

struct TLabelFitInput {
    std::vector<TFitLabel> labels;  // in scale order
    // The box of label `index` drawn with a font `height` pixels high.
    std::function<vcl::TRect(std::size_t index, int height)> box;
    vcl::TRect caption;  // empty for none
    int preferredHeight = 0;
    int minHeight = 7;  // held to at most the preferred height
    int gap = 0;        // pixels kept free between two boxes
    bool logarithmic = false;
};

struct TLabelFit {
    std::vector<std::size_t> shown;  // indices of the labels to draw, in scale order
    int height = 0;                  // their font height
    int step = 0;                    // the winning level's step; 0 when none fitted
    bool decades = false;            // whether its grid is the whole decades
    int measured = 0;                // calls of `box`
    // Every label box that was tested against the caption, once each, and
    // whether it met it: the fit depends on the caption through these alone,
    // so another caption that each of them meets or misses as this one did
    // gives the same fit.
    std::vector<std::pair<vcl::TRect, bool>> captionTests;
};

VELMOR_GAUGE_API bool BoxesMeet(const vcl::TRect& a, const vcl::TRect& b, int gap);
VELMOR_GAUGE_API TLabelFit FitLabels(const TLabelFitInput& in);

// The reference radius of fonts that follow the dial's size: at this radius
// (control pixels) a font has the height it is set to.
inline constexpr double kFontReferenceRadius = 100.0;
// The height (bitmap pixels) of a font set to `height` bitmap pixels on a
// dial of `radius` bitmap pixels, drawn at `scale` bitmap pixels per control
// pixel: in proportion to the radius against the reference radius, rounded,
// and held within 7 control pixels (or the set height when that is smaller)
// and four times the set height. A radius that is not a positive finite
// number keeps the set height.
VELMOR_GAUGE_API int FollowedFontHeight(int height, double radius, double scale);

// How far inside the inner end of its main tick a tick label's centre lies,
// in bitmap pixels: one point size of its font plus 3 pixels, and
// `clearance` (0 .. 1) of what its `width` x `height` box reaches towards the
// rim at `angle` (radians, as PolarPoint takes it) beyond that, so that at 1
// the whole box keeps clear of the tick's end (the labels of a font grown
// with the dial; the ticks do not grow, see LabelClearance).
VELMOR_GAUGE_API int LabelInset(int pointSize, int width, int height, double angle, double clearance);
// The clearance of labels whose font is drawn `height` high while set to
// `setHeight`: none up to the set height, growing to whole at twice it.
VELMOR_GAUGE_API double LabelClearance(int height, int setHeight);

}  // namespace velmor
