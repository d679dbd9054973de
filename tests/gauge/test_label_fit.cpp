// Fitting the tick labels: the densest step and the largest font that fit,
// the ends, the caption, logarithmic decades, the fallback, the cost of a
// thousand labels; and the font heights that follow the dial's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "../../gauge/src/label_fit.h"

namespace {

using vcl::TRect;
using velmor::BoxesMeet;
using velmor::FitLabels;
using velmor::FollowedFontHeight;
using velmor::TFitLabel;
using velmor::TLabelFit;
using velmor::TLabelFitInput;

using Shown = std::vector<std::size_t>;

Shown Range(std::size_t first, std::size_t last, std::size_t step) {
    Shown s;
    for (std::size_t i = first; i <= last; i += step) s.push_back(i);
    return s;
}

// n labels in a row `spacing` pixels apart; a label at height h is 2h wide
// and h high, centred on its place.
TLabelFitInput Row(std::size_t n, int spacing, int preferred, int minimum) {
    TLabelFitInput in;
    in.labels.resize(n);
    in.box = [spacing](std::size_t i, int h) {
        const int x = static_cast<int>(i) * spacing;
        return TRect(x - h, 0, x + h, h);
    };
    in.preferredHeight = preferred;
    in.minHeight = minimum;
    return in;
}

// The boxes of the fit meet neither each other nor the caption.
void ExpectApart(const TLabelFitInput& in, const TLabelFit& fit) {
    for (std::size_t a = 0; a < fit.shown.size(); ++a) {
        const TRect box = in.box(fit.shown[a], fit.height);
        EXPECT_FALSE(BoxesMeet(box, in.caption, in.gap)) << "label " << fit.shown[a] << " meets the caption";
        for (std::size_t b = a + 1; b < fit.shown.size(); ++b)
            EXPECT_FALSE(BoxesMeet(box, in.box(fit.shown[b], fit.height), in.gap))
                << "labels " << fit.shown[a] << " and " << fit.shown[b];
    }
}

TEST(LabelFit, BoxesMeetOnASharedPixelOrWithinTheGap) {
    const TRect a(0, 0, 10, 10);
    EXPECT_TRUE(BoxesMeet(a, TRect(9, 9, 20, 20), 0));
    EXPECT_FALSE(BoxesMeet(a, TRect(10, 0, 20, 10), 0));  // edges touch
    EXPECT_TRUE(BoxesMeet(a, TRect(10, 0, 20, 10), 1));
    EXPECT_FALSE(BoxesMeet(a, TRect(12, 0, 20, 10), 2));
    EXPECT_TRUE(BoxesMeet(a, TRect(11, 11, 20, 20), 2));  // diagonally within the gap
    EXPECT_FALSE(BoxesMeet(a, TRect(5, 5, 5, 20), 3));    // an empty box meets nothing
    EXPECT_FALSE(BoxesMeet(TRect(), a, 3));
    // Far apart with a huge gap: no overflow.
    EXPECT_FALSE(
        BoxesMeet(TRect(2147483600, 0, 2147483647, 10), TRect(-2147483647, 0, -2147483600, 10), 2147483647));
}

TEST(LabelFit, DensestStepThenLargestHeight) {
    struct Case {
        const char* name;
        std::size_t n;
        int spacing, preferred, minimum, gap;
        TRect caption;
        int step, height;
        Shown shown;
    };
    const Case cases[] = {
        {"all fit as set", 11, 30, 12, 7, 0, {}, 1, 12, Range(0, 10, 1)},
        // 2h <= 30: boxes that touch do not meet; a gap of 1 costs a pixel.
        {"shrunk until they touch", 11, 30, 20, 7, 0, {}, 1, 15, Range(0, 10, 1)},
        {"shrunk to leave the gap", 11, 30, 20, 7, 1, {}, 1, 14, Range(0, 10, 1)},
        // Every label would need h <= 5, below the minimum: every 2nd at h <= 10.
        {"thinned to every 2nd", 11, 10, 20, 7, 0, {}, 2, 10, Range(0, 10, 2)},
        {"thinned at the preferred height", 11, 10, 9, 7, 0, {}, 2, 9, Range(0, 10, 2)},
        // The last label lies off the grid, 10 px after the 10th: left out.
        {"last off the grid left out", 12, 10, 20, 7, 0, {}, 2, 10, Range(0, 10, 2)},
        // Every 5th (h <= 15); the last, off that grid 24 px after the 15th,
        // fits beside it at the preferred 12 px.
        {"last off the grid kept", 20, 6, 12, 7, 0, {}, 5, 12, {0, 5, 10, 15, 19}},
        {"every 10th", 101, 2, 12, 7, 0, {}, 10, 10, Range(0, 100, 10)},
        // A caption on the 5th label: every 2nd steps over it.
        {"caption skipped by the step", 11, 30, 12, 7, 0, TRect(145, 0, 155, 5), 2, 12, Range(0, 10, 2)},
        // A caption on the first label: that end is left out, the rest stay.
        {"caption on an end", 11, 30, 12, 7, 0, TRect(-5, 0, 5, 5), 1, 12, Range(1, 10, 1)},
        // A minimum above the preferred height is the preferred height.
        {"minimum above preferred", 11, 10, 9, 12, 0, {}, 2, 9, Range(0, 10, 2)},
        {"one label", 1, 10, 12, 7, 0, {}, 1, 12, {0}},
    };
    for (const Case& c : cases) {
        TLabelFitInput in = Row(c.n, c.spacing, c.preferred, c.minimum);
        in.gap = c.gap;
        in.caption = c.caption;
        const TLabelFit fit = FitLabels(in);
        EXPECT_EQ(fit.step, c.step) << c.name;
        EXPECT_EQ(fit.height, c.height) << c.name;
        EXPECT_EQ(fit.shown, c.shown) << c.name;
        EXPECT_FALSE(fit.decades) << c.name;
        ExpectApart(in, fit);
    }
}

TEST(LabelFit, LastOnTheGridFailsTheStepUnlessItMeetsTheFirst) {
    // The last label is wider ("100" after "90"): it meets its neighbour at
    // every height, so every 2nd is drawn, both ends kept.
    TLabelFitInput in = Row(11, 30, 12, 7);
    const auto row = in.box;
    in.box = [row](std::size_t i, int h) {
        TRect b = row(i, h);
        if (i == 10) b.Left -= 20;
        return b;
    };
    TLabelFit fit = FitLabels(in);
    EXPECT_EQ(fit.step, 2);
    EXPECT_EQ(fit.height, 12);
    EXPECT_EQ(fit.shown, Range(0, 10, 2));

    // A full circle: the last label at the first one's place is left out,
    // the others all drawn.
    in.box = [row](std::size_t i, int h) { return row(i == 10 ? 0 : i, h); };
    fit = FitLabels(in);
    EXPECT_EQ(fit.step, 1);
    EXPECT_EQ(fit.shown, Range(0, 9, 1));
}

TEST(LabelFit, LogarithmicScalesThinToWholeDecades) {
    // 1, 2, 5, 10, 20, 50, ... 1e6 placed by their logarithm, 60 px a
    // decade; at height h a label is 2h wide.
    std::vector<double> values;
    for (double d = 1; d < 1e6; d *= 10)
        for (const double m : {1, 2, 5}) values.push_back(m * d);
    values.push_back(1e6);
    const auto logRow = [&](int preferred, int minimum, double first) {
        TLabelFitInput in;
        in.logarithmic = true;
        std::vector<double> v;
        for (const double x : values)
            if (x >= first) v.push_back(x);
        for (const double x : v) {
            const double e = std::log10(x);
            in.labels.push_back({x, std::abs(e - std::round(e)) < 1e-9});
        }
        in.box = [v](std::size_t i, int h) {
            const int x = static_cast<int>(std::lround(std::log10(v[i]) * 60));
            return TRect(x - h, 0, x + h, h);
        };
        in.preferredHeight = preferred;
        in.minHeight = minimum;
        return in;
    };
    // 2 lies 18 px after 1, 10 18 px after 5: all fit up to 9 px, so with
    // a minimum of 10 px whole decades, at the preferred height.
    TLabelFit fit = FitLabels(logRow(12, 10, 1));
    EXPECT_TRUE(fit.decades);
    EXPECT_EQ(fit.step, 1);
    EXPECT_EQ(fit.height, 12);
    EXPECT_EQ(fit.shown, Range(0, 18, 3));
    // Decades at 60 px need h <= 30; a minimum above that takes every 2nd
    // decade.
    fit = FitLabels(logRow(50, 35, 1));
    EXPECT_TRUE(fit.decades);
    EXPECT_EQ(fit.step, 2);
    EXPECT_EQ(fit.height, 50);
    EXPECT_EQ(fit.shown, Range(0, 18, 6));
    // From 5: the decades' grid starts at 10, the end 5 before it does not
    // fit (24 px away) and is left out; the last end, 1e6, is on the grid.
    fit = FitLabels(logRow(12, 10, 5));
    EXPECT_TRUE(fit.decades);
    EXPECT_EQ(fit.step, 1);
    EXPECT_EQ(fit.shown, Range(1, 16, 3));
    // Small labels: all of them, before any decade thinning.
    fit = FitLabels(logRow(8, 7, 1));
    EXPECT_FALSE(fit.decades);
    EXPECT_EQ(fit.step, 1);
    EXPECT_EQ(fit.height, 8);
    EXPECT_EQ(fit.shown.size(), values.size());
}

TEST(LabelFit, NothingFitsTheEndsAtTheMinimum) {
    // Decades only, and the caption over the middle decade, which every grid
    // of decades keeps: only the ends, at the minimum height.
    TLabelFitInput in = Row(3, 100, 20, 7);
    in.logarithmic = true;
    in.labels = {{1, false}, {10, true}, {100, false}};
    in.caption = TRect(90, 0, 110, 20);
    TLabelFit fit = FitLabels(in);
    EXPECT_EQ(fit.step, 0);
    EXPECT_EQ(fit.height, 7);
    EXPECT_EQ(fit.shown, (Shown{0, 2}));
    // A caption over everything: nothing is drawn.
    in.caption = TRect(-1000, -1000, 1000, 1000);
    fit = FitLabels(in);
    EXPECT_EQ(fit.height, 7);
    EXPECT_TRUE(fit.shown.empty());
    // No labels at all.
    in.labels.clear();
    EXPECT_TRUE(FitLabels(in).shown.empty());
}

// Labels of the texts "0" ... "n-1" around a dial of radius r over `range`
// degrees, a digit 0.6 h wide; the caption under the centre.
TLabelFitInput Dial(std::size_t n, double r, double range, int preferred, int minimum, int* calls) {
    TLabelFitInput in;
    in.labels.resize(n);
    in.box = [=](std::size_t i, int h) {
        ++*calls;
        const double a = (90 + range / 2 - range * static_cast<double>(i) / static_cast<double>(n - 1)) *
                         3.141592653589793 / 180;
        const int x = static_cast<int>(std::lround(r * std::cos(a)));
        const int y = static_cast<int>(std::lround(-r * std::sin(a)));
        const int w = static_cast<int>(std::ceil(0.6 * h * static_cast<double>(std::to_string(i).size())));
        return TRect(x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h);
    };
    in.caption = TRect(static_cast<int>(-r / 4), static_cast<int>(r / 3), static_cast<int>(r / 4),
                       static_cast<int>(r / 3 + preferred));
    in.preferredHeight = preferred;
    in.minHeight = minimum;
    return in;
}

// A level as a rank: denser levels rank lower.
int Rank(const TLabelFit& f) { return f.decades ? 1000000 + f.step : f.step; }

TEST(LabelFit, DialsFromSmallToLargeGetTheDensestFit) {
    // The search against itself: at the minimum height alone a denser level
    // does not fit either, and one pixel larger the winning level does not
    // (or only with an end left out).
    for (const double range : {300.0, 90.0, 360.0})
        for (const std::size_t n : {11u, 51u, 101u})
            for (double r = 15; r <= 400; r *= 1.3) {
                int calls = 0;
                TLabelFitInput in = Dial(n, r, range, 36, 21, &calls);
                const TLabelFit fit = FitLabels(in);
                SCOPED_TRACE("range " + std::to_string(range) + " n " + std::to_string(n) + " r " +
                             std::to_string(r));
                EXPECT_EQ(fit.measured, calls);
                ExpectApart(in, fit);
                ASSERT_GT(fit.step, 0);
                TLabelFitInput atMin = in;
                atMin.preferredHeight = in.minHeight;
                EXPECT_EQ(Rank(FitLabels(atMin)), Rank(fit));
                if (fit.height < in.preferredHeight) {
                    TLabelFitInput larger = in;
                    larger.preferredHeight = larger.minHeight = fit.height + 1;
                    // A sparser level, or the same one with an end left out.
                    const TLabelFit l = FitLabels(larger);
                    EXPECT_TRUE(Rank(l) > Rank(fit) || l.shown.size() < fit.shown.size());
                }
            }
}

TEST(LabelFit, AThousandLabelsAreCheap) {
    // 1 001 labels on a 300 degree arc between 60 and 21 px (a 3x drawing):
    // the bound is n x (2 + ceil(log2(39))) = 8 008 measurements; a level
    // stops at its first meeting pair, so far fewer are made.
    for (const double r : {60.0, 300.0, 1200.0}) {
        int calls = 0;
        TLabelFitInput in = Dial(1001, r, 300, 60, 21, &calls);
        const TLabelFit fit = FitLabels(in);
        EXPECT_EQ(fit.measured, calls);
        EXPECT_LE(calls, 1001 * 8) << r;
        EXPECT_LT(calls, 1001) << r;
        ExpectApart(in, fit);
        EXPECT_GE(fit.step, 10) << r;
    }
    // The worst order: the last label meets the others (not the first)
    // above 22 px, so every level fails only once all its labels are
    // measured, at both heights and through the whole bisection.
    int calls = 0;
    TLabelFitInput in = Row(1001, 0, 60, 21);
    in.box = [&calls](std::size_t i, int h) {
        ++calls;
        const int x = static_cast<int>(i) * 100;
        return i == 1000 && h > 22 ? TRect(50, 0, 200000, h) : TRect(x, 0, x + 10, h);
    };
    const TLabelFit fit = FitLabels(in);
    EXPECT_EQ(fit.step, 1);
    EXPECT_EQ(fit.height, 22);
    EXPECT_GT(calls, 1001 * 5);
    EXPECT_LE(calls, 1001 * 8);
}

TEST(LabelFit, FontsFollowTheRadius) {
    struct Case {
        int height;
        double radius, scale;
        int followed;
    } const cases[] = {
        {11, 100, 1, 11},                     // the reference radius: as set
        {11, 200, 1, 22},  {11, 150, 1, 17},  // 16.5 rounded
        {11, 40, 1, 7},                       // not below 7 px
        {33, 120, 3, 21},                     // 7 control px at a 3x drawing
        {5, 20, 1, 5},                        // a font set below 7 px is not made larger
        {11, 1000, 1, 44},                    // at most four times the set height
        {11, 0, 1, 11},                       // no radius: as set
        {11, -5, 1, 11},   {11, std::nan(""), 1, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FollowedFontHeight(c.height, c.radius, c.scale), c.followed) << c.height << " " << c.radius;
}

}  // namespace
