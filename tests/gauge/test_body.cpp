// The dial body: pixel probes on the body bitmap at positions computed from
// the gauge's own layout, at single resolution and while anti-aliased.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "gauge_fixture.h"
#include "pixel_probe.h"
#include "vcl/sysutils.h"

namespace velmor::test {
namespace {

// TColor holds its bytes as 0x00BBGGRR, so kBorder is red 255, green 128, blue 0. The seven values
// differ from one another, so the colour of a probed pixel tells which part of the dial painted
// it.
constexpr TColor kBody = 0x00307030;
constexpr TColor kDisplay = 0x00400000;
constexpr TColor kBorder = 0x000080FF;
constexpr TColor kTicks = 0x00FFFFFF;
constexpr TColor kTicksFont = 0x00FFFF00;
constexpr TColor kHub = 0x00808080;
constexpr TColor kFont = 0x0000FFFF;

// A gauge of the default size and arc (225 x 180, 30 .. 150 degrees) with
// colours that are all distinct, drawn at the scale of the test parameter.
class BodyTest : public GaugeHost, public ::testing::WithParamInterface<int> {
protected:
    // The base SetUp has to run first, because the lines after it already work on gauge.
    void SetUp() override {
        GaugeHost::SetUp();
        gauge->set_BodyColor(kBody);
        gauge->set_DisplayColor(kDisplay);
        gauge->set_BorderColor(kBorder);
        gauge->set_TicksColor(kTicks);
        gauge->set_HubColor(kHub);
        gauge->get_TicksFont()->set_Color(kTicksFont);
        gauge->get_Font()->set_Color(kFont);
        // Large enough for glyph strokes with pixels of the full font colour.
        gauge->get_Font()->set_Size(20);
        // The parameter is the expected scale itself: 3 turns anti-aliasing on and 1 leaves it
        // off.
        gauge->set_AntiAliased(GetParam() == 3);
        // S is read only after the switch, since FScale follows the anti-aliasing state. Read
        // earlier, it would hold the old scale and every probe below would miss by a factor of
        // three.
        S = gauge->FScale;
    }

    // Draws the body with exactly these options.
    void DrawWith(TOptions options) {
        gauge->set_Options(options);
        // The explicit redraw makes a test independent of what the setter does when the options
        // are equal to the current ones, as happens in the bevel loops, which pass an empty set on
        // each round.
        gauge->Redraw();
    }
    // Probes read the body bitmap, which holds no needle, and count in its pixels, not in screen
    // pixels. Distances given in screen pixels are therefore multiplied by S.
    TBitmap* body() const { return gauge->FBodyBmp; }

    // Turns a radius in bitmap pixels and an angle in radians into a whole pixel. The result is
    // rounded, so probes near an edge need a margin.
    TPoint At(double radius, double angle) const {
        TPoint p;
        gauge->PolarToCartesian(radius, angle, &p);
        return p;
    }
    double AngleOf(double value) const { return gauge->FModel.ValueToAngle(value); }

    // The display area less its inner bevel: where only the dial is drawn.
    TRect Interior() const {
        const TRect c = gauge->FContentRect;
        // The inner bevel is either a line of width S centred on the edge or a frame S wide inside
        // it. An inset of 2 * S clears both: 2 pixels at single resolution, 6 while anti-aliased.
        const int inset = 2 * S;
        return TRect(c.Left + inset, c.Top + inset, c.Right - inset, c.Bottom - inset);
    }
    // Pixels of the interior that are not the display colour.
    std::vector<TPoint> InkInInterior() const {
        // The comparison is exact, so a pixel only slightly off the display colour, such as a
        // blended glyph edge, counts as ink as well.
        std::vector<TPoint> ink;
        const TRect r = Interior();
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (PixelAt(body(), x, y) != Rgb(kDisplay)) ink.emplace_back(x, y);
        return ink;
    }

    // Bitmap pixels per screen pixel, 1 or 3.
    int S = 1;
};

// Checks in two ways that nothing optional is drawn: by the set of colours in the whole bitmap and
// by the absence of ink in the interior. The second is needed because on systems where the button
// highlight is white it equals kTicks, and a stray tick would pass the first check.
TEST_P(BodyTest, WithAllOptionsOffOnlyFillsAndBevelsAreDrawn) {
    gauge->set_BevelOuter(vcl::bvLowered);
    DrawWith(TOptions());
    // The two button colours are system colour indexes in the VCL, so they can be compared with
    // pixels only after Rgb has resolved them.
    const std::set<TColor> allowed = {Rgb(kBody), Rgb(kDisplay), Rgb(vcl::clBtnShadow),
                                      Rgb(vcl::clBtnHighlight)};
    for (TColor c : ColorsOf(body())) EXPECT_TRUE(allowed.count(c)) << std::hex << c;
    EXPECT_TRUE(InkInInterior().empty());
    // The body colour between the outer bevel and the display area.
    EXPECT_EQ(PixelAt(body(), 5 * S, gauge->FBmpHeight / 2), Rgb(kBody));
    EXPECT_EQ(PixelAt(body(), gauge->FBmpWidth / 2, gauge->FBmpHeight - 5 * S), Rgb(kBody));
}

// Expected colours of a bevel kind: on the top and left edges, on the bottom
// and right edges.
struct BevelColors {
    TBevelCut cut;
    TColor topLeft, bottomRight;
};

// The argument is the colour seen on the probed edge when there is no bevel: the body colour for
// the outer bevel, the display colour for the inner one. The bvSpace row relies on the border
// colour given in SetUp.
std::vector<BevelColors> BevelKinds(TColor none) {
    return {{vcl::bvNone, none, none},
            {vcl::bvLowered, vcl::clBtnShadow, vcl::clBtnHighlight},
            {vcl::bvRaised, vcl::clBtnHighlight, vcl::clBtnShadow},
            {vcl::bvSpace, kBorder, kBorder}};
}

TEST_P(BodyTest, OuterBevelIsOneScreenPixelOnEachEdge) {
    gauge->set_BevelInner(vcl::bvNone);
    // The size is taken once for all bevel kinds, so the test relies on a bevel change leaving the
    // bitmap's size alone.
    const int W = gauge->FBmpWidth, H = gauge->FBmpHeight;
    for (const BevelColors& k : BevelKinds(kBody)) {
        gauge->set_BevelOuter(k.cut);
        DrawWith(TOptions());
        SCOPED_TRACE(testing::Message() << "bevel kind " << k.cut);
        // With S = 3 this probes rows 0, 1 and 2 at the top and H - 1 to H - 3 at the bottom, and
        // the columns likewise. The probes sit at the middle of each edge, away from the corners
        // where two bevel colours meet.
        for (int i = 0; i < S; ++i) {
            EXPECT_EQ(PixelAt(body(), W / 2, i), Rgb(k.topLeft));
            EXPECT_EQ(PixelAt(body(), i, H / 2), Rgb(k.topLeft));
            EXPECT_EQ(PixelAt(body(), W / 2, H - 1 - i), Rgb(k.bottomRight));
            EXPECT_EQ(PixelAt(body(), W - 1 - i, H / 2), Rgb(k.bottomRight));
        }
        // Just inside the bevel the body colour shows again.
        EXPECT_EQ(PixelAt(body(), W / 2, S), Rgb(kBody));
        EXPECT_EQ(PixelAt(body(), S, H / 2), Rgb(kBody));
        EXPECT_EQ(PixelAt(body(), W / 2, H - 1 - S), Rgb(kBody));
        EXPECT_EQ(PixelAt(body(), W - 1 - S, H / 2), Rgb(kBody));
    }
}

// The bevel kinds are placed differently: bvSpace is a frame wholly inside the display area, while
// the lines of the other kinds straddle its edges. The two cases therefore need separate probes.
TEST_P(BodyTest, InnerBevelFramesTheDisplayArea) {
    const TRect c = gauge->FContentRect;
    const int mx = (c.Left + c.Right) / 2, my = (c.Top + c.Bottom) / 2;
    for (const BevelColors& k : BevelKinds(kDisplay)) {
        gauge->set_BevelInner(k.cut);
        DrawWith(TOptions());
        SCOPED_TRACE(testing::Message() << "bevel kind " << k.cut);
        if (k.cut == vcl::bvSpace) {
            // A frame S pixels wide just inside the display area.
            for (int i = 0; i < S; ++i) {
                EXPECT_EQ(PixelAt(body(), mx, c.Top + i), Rgb(kBorder));
                EXPECT_EQ(PixelAt(body(), c.Left + i, my), Rgb(kBorder));
                // Right and Bottom are exclusive, so the last row of the display area is c.Bottom
                // - 1 and the frame grows upwards from there.
                EXPECT_EQ(PixelAt(body(), mx, c.Bottom - 1 - i), Rgb(kBorder));
                EXPECT_EQ(PixelAt(body(), c.Right - 1 - i, my), Rgb(kBorder));
            }
            EXPECT_EQ(PixelAt(body(), mx, c.Top + S), Rgb(kDisplay));
            EXPECT_EQ(PixelAt(body(), mx, c.Bottom - 1 - S), Rgb(kDisplay));
            // The frame must not spill outwards: the first pixel beyond the display area still has
            // the body colour.
            EXPECT_EQ(PixelAt(body(), mx, c.Top - 1), Rgb(kBody));
            EXPECT_EQ(PixelAt(body(), mx, c.Bottom), Rgb(kBody));
            continue;
        }
        // Without a bevel the probed edges differ. Row c.Top is the first row inside the display
        // area and shows its colour, but row c.Bottom is already outside and shows the body.
        const TColor bottomRight = k.cut == vcl::bvNone ? kBody : k.bottomRight;
        // Lines of width S centred on the display area's edges.
        EXPECT_EQ(PixelAt(body(), mx, c.Top), Rgb(k.topLeft));
        EXPECT_EQ(PixelAt(body(), c.Left, my), Rgb(k.topLeft));
        EXPECT_EQ(PixelAt(body(), mx, c.Bottom), Rgb(bottomRight));
        EXPECT_EQ(PixelAt(body(), c.Right, my), Rgb(bottomRight));
        // A line of width 3 centred on an edge covers one pixel on either side of it, so a
        // distance of S is clear of the line at both scales: inside lies the display colour,
        // outside the body colour.
        EXPECT_EQ(PixelAt(body(), mx, c.Top + S), Rgb(kDisplay));
        EXPECT_EQ(PixelAt(body(), c.Left + S, my), Rgb(kDisplay));
        EXPECT_EQ(PixelAt(body(), mx, c.Bottom - S), Rgb(kDisplay));
        EXPECT_EQ(PixelAt(body(), mx, c.Top - S), Rgb(kBody));
        EXPECT_EQ(PixelAt(body(), mx, c.Bottom + S), Rgb(kBody));
        EXPECT_EQ(PixelAt(body(), c.Right + S, my), Rgb(kBody));
    }
}

TEST_P(BodyTest, EachBandShowsOnTheDialCircleOnlyWithinItsRange) {
    // Default scale 0 .. 100, LowBand 30, HighBand 80. Probes on the dial
    // circle at values inside each band and just beyond both scale ends.
    const double probeValues[] = {15.0, 55.0, 90.0, -8.0, 108.0};
    // The expected colours stand in the order of probeValues. The rows with a single option prove
    // that each band depends on its own option and does not extend into its neighbours.
    struct Case {
        TOptions options;
        TColor expected[5];
    };
    // The band colours are the gauge's defaults, which SetUp does not change. The cases tell the
    // bands apart only as long as these defaults differ from each other and from kDisplay.
    const TColor low = gauge->get_LowBandColor(), mid = gauge->get_MidBandColor(),
                 high = gauge->get_HighBandColor();
    const Case cases[] = {
        {TOptions{opShowMinBand, opShowMidBand, opShowHighBand}, {low, mid, high, kDisplay, kDisplay}},
        {TOptions{opShowMinBand}, {low, kDisplay, kDisplay, kDisplay, kDisplay}},
        {TOptions{opShowMidBand}, {kDisplay, mid, kDisplay, kDisplay, kDisplay}},
        {TOptions{opShowHighBand}, {kDisplay, kDisplay, high, kDisplay, kDisplay}},
        {TOptions(), {kDisplay, kDisplay, kDisplay, kDisplay, kDisplay}},
    };
    for (const Case& c : cases) {
        DrawWith(c.options);
        for (int i = 0; i < 5; ++i) {
            // The probe lies on the dial circle, the centre line of a band, where rounding to a
            // whole pixel cannot leave the band.
            const TPoint p = At(gauge->FRadius, AngleOf(probeValues[i]));
            EXPECT_EQ(PixelAt(body(), p.x, p.y), Rgb(c.expected[i]))
                << "options " << c.options.Mask() << " value " << probeValues[i];
        }
    }
}

TEST_P(BodyTest, BandThicknessIsCentredOnTheDialCircle) {
    gauge->set_BandThickness(6);
    DrawWith(TOptions{opShowMidBand});
    const double a = AngleOf(55.0);
    const int half = gauge->FBandPx / 2;
    // The outermost pixel on each side is left out because arc edges are subject to rounding. For
    // FBandPx = 6 and S = 1, half is 3: offsets -2 to 2 must be band, and the loop below expects
    // the display colour at -5 and 5.
    for (int d = -half + 1; d <= half - 1; ++d) {
        const TPoint p = At(gauge->FRadius + d, a);
        EXPECT_EQ(PixelAt(body(), p.x, p.y), Rgb(gauge->get_MidBandColor())) << "offset " << d;
    }
    for (int d : {-half - 2 * S, half + 2 * S}) {
        const TPoint p = At(gauge->FRadius + d, a);
        EXPECT_EQ(PixelAt(body(), p.x, p.y), Rgb(kDisplay)) << "offset " << d;
    }
}

TEST_P(BodyTest, BandWhoseEndPointsCoincideIsLeftOutNotDrawnAsACircle) {
    // HighBand at FullScaleMax: the high band has no length; LowBand at
    // FullScaleMin: neither has the low band.
    gauge->set_HighBand(100.0);
    gauge->set_LowBand(0.0);
    // Both pairs of points must coincide, or the test would prove nothing. Windows GDI takes an
    // arc with equal start and end points as a whole ellipse, which is what an empty band would
    // turn into if it were drawn.
    ASSERT_FALSE(cls_VelmorGauge::AreDifferent(gauge->FEndPoint, gauge->FHighBandPoint));
    ASSERT_FALSE(cls_VelmorGauge::AreDifferent(gauge->FStartPoint, gauge->FLowBandPoint));
    DrawWith(TOptions{opShowMinBand, opShowMidBand, opShowHighBand});
    // These values lie outside the scale, so only a band drawn as a full circle could colour them.
    for (double v : {-8.0, 108.0}) {
        const TPoint p = At(gauge->FRadius, AngleOf(v));
        EXPECT_EQ(PixelAt(body(), p.x, p.y), Rgb(kDisplay)) << v;
    }
    // The middle band now spans the whole scale. At 5 and 95 a wrongly drawn low or high band
    // would show its own colour.
    for (double v : {5.0, 50.0, 95.0}) {
        const TPoint p = At(gauge->FRadius, AngleOf(v));
        EXPECT_EQ(PixelAt(body(), p.x, p.y), Rgb(gauge->get_MidBandColor())) << v;
    }
}

TEST_P(BodyTest, SubTicksRunFromTheDialCircleInwardAtEveryStep) {
    DrawWith(TOptions{opShowSubTicks});
    const double R = gauge->FRadius;
    const int n = gauge->FTickCount;
    // n steps have n + 1 ticks, with one at each end of the arc, hence the inclusive bound.
    for (int i = 0; i <= n; ++i) {
        const double a = i * gauge->FAngleRangeRad / n + gauge->FAngleMinRad;
        // Half the tick's length inward from the circle is the middle of the tick, the point least
        // affected by rounding at its ends.
        const TPoint onTick = At(R - gauge->FSubTickPx / 2.0, a);
        EXPECT_TRUE(NearColor(body(), onTick.x, onTick.y, kTicks)) << "sub tick " << i;
        const TPoint inside = At(R - gauge->FSubTickPx - 3 * S, a);
        EXPECT_FALSE(NearColor(body(), inside.x, inside.y, kTicks)) << "sub tick " << i;
    }
}

TEST_P(BodyTest, MainTicksAreLongerAndOnlyAtTheirSteps) {
    DrawWith(TOptions{opShowMainTicks});
    const double R = gauge->FRadius;
    const int n = gauge->get_NumMainTicks();
    for (int j = 0; j <= n; ++j) {
        const double a = j * gauge->FAngleRangeRad / n + gauge->FAngleMinRad;
        // Slightly outward from the inner end, so the tick must reach nearly its full length. The
        // next probe, 3 * S past the end, must find nothing.
        const TPoint nearInnerEnd = At(R - gauge->FMainTickPx + 2 * S, a);
        EXPECT_TRUE(NearColor(body(), nearInnerEnd.x, nearInnerEnd.y, kTicks)) << "main tick " << j;
        const TPoint beyond = At(R - gauge->FMainTickPx - 3 * S, a);
        EXPECT_FALSE(NearColor(body(), beyond.x, beyond.y, kTicks)) << "main tick " << j;
        if (j < n) {
            // Half-way to the next main tick there is nothing.
            const TPoint between = At(R - gauge->FMainTickPx / 2.0, a + gauge->FAngleRangeRad / n / 2);
            // The last argument, 0, takes away the tolerance, so only the exact point is examined.
            EXPECT_FALSE(NearColor(body(), between.x, between.y, kTicks, 0)) << "after tick " << j;
        }
    }
}

// FTickCount behaves as the product of both counts. With -1 main ticks and a positive number of
// sub ticks it is negative and the loop draws nothing; with -1 and -5 it is 5, which gives six sub
// ticks at 0 to 5.
TEST_P(BodyTest, NegativeTickCountsDrawNoTicks) {
    // One negative count: no main ticks, no numbers and (FTickCount < 0) no
    // sub ticks. Two negative counts: a positive FTickCount, sub ticks again.
    gauge->set_NumMainTicks(-1);
    DrawWith(TOptions{opShowMainTicks, opShowSubTicks, opShowTickNumbers});
    EXPECT_TRUE(InkInInterior().empty());

    gauge->set_NumSubTicks(-5);
    ASSERT_EQ(gauge->FTickCount, 5);
    DrawWith(TOptions{opShowMainTicks, opShowSubTicks, opShowTickNumbers});
    for (int i = 0; i <= 5; ++i) {
        const double a = i * gauge->FAngleRangeRad / 5 + gauge->FAngleMinRad;
        const TPoint p = At(gauge->FRadius - gauge->FSubTickPx / 2.0, a);
        EXPECT_TRUE(NearColor(body(), p.x, p.y, kTicks)) << "sub tick " << i;
    }
}

TEST_P(BodyTest, TickNumbersSitAroundTheirAnchors) {
    DrawWith(TOptions{opShowTickNumbers});
    // The anchor radius uses the point size of the font as drawn (tripled
    // height while anti-aliased).
    TFont drawn;
    drawn.Assign(*gauge->get_TicksFont());
    // The height is scaled and the size derived from it, since scaling the size directly can
    // differ through rounding. At 96 dots an inch a height of -11 stands for about 8 points, but
    // -33 is 24.75 points, not 24. Working on a copy leaves the gauge's font alone.
    drawn.set_Height(drawn.get_Height() * S);
    const int s = drawn.get_Size();
    // The anchors must repeat the gauge's layout exactly, including the 3, which is not multiplied
    // by S.
    const double r = gauge->FRadius - gauge->FMainTickPx - s - 3;
    const int n = gauge->get_NumMainTicks();
    std::vector<TPoint> anchors;
    for (int j = 0; j <= n; ++j)
        anchors.push_back(At(r, j * gauge->FAngleRangeRad / n + gauge->FAngleMinRad));

    // Every inked pixel belongs to the nearest anchor's number.
    const auto ink = InkInInterior();
    ASSERT_FALSE(ink.empty());
    std::vector<double> sumX(anchors.size(), 0.0);
    std::vector<int> count(anchors.size(), 0);
    for (const TPoint& p : ink) {
        std::size_t best = 0;
        // The strict comparison gives a pixel at equal distance from two anchors to the one with
        // the lower index.
        for (std::size_t j = 1; j < anchors.size(); ++j)
            if (Distance(p, anchors[j]) < Distance(p, anchors[best])) best = j;
        // A bound on the distance is needed because every pixel has a nearest anchor, even stray
        // ink far from any number.
        EXPECT_LT(Distance(p, anchors[best]), 16.0 * S) << p.x << "," << p.y;
        sumX[best] += p.x;
        ++count[best];
    }
    for (std::size_t j = 0; j < anchors.size(); ++j) {
        // Checked before the division below, which needs a count above zero.
        ASSERT_GT(count[j], 3) << "number " << j << " missing";
        // Centred horizontally on the anchor.
        EXPECT_NEAR(sumX[j] / count[j], anchors[j].x, 2.5 * S) << "number " << j;
    }
}

TEST_P(BodyTest, HubIsFilledAndOutlinedAtTheCentre) {
    gauge->set_HubRadius(6);
    DrawWith(TOptions{opShowHub});
    const TPoint c = gauge->FCenter;
    const int r = static_cast<int>(gauge->FHubRadiusPx);
    EXPECT_EQ(PixelAt(body(), c.x, c.y), Rgb(kHub));
    // Half the radius right and half up is about 0.71 of the radius from the centre, well inside
    // the filling. For r = 6 that is (3, -3), at a distance of 4.2.
    EXPECT_EQ(PixelAt(body(), c.x + r / 2, c.y - r / 2), Rgb(kHub));
    // The outline is drawn in the tick colour, not in the hub colour.
    EXPECT_TRUE(NearColor(body(), c.x - r, c.y, kTicks));
    EXPECT_TRUE(NearColor(body(), c.x, c.y - r, kTicks));
    EXPECT_EQ(PixelAt(body(), c.x + r + 2 * S, c.y), Rgb(kDisplay));
    EXPECT_EQ(PixelAt(body(), c.x, c.y - r - 2 * S), Rgb(kDisplay));
}

TEST_P(BodyTest, CaptionIsCentredBelowTheMidPoint) {
    gauge->set_Caption("Caption");
    DrawWith(TOptions{opShowCaption});
    // The caption's box, measured in the font as drawn.
    TBitmap scratch;
    // One pixel is enough, as the canvas serves only to measure text.
    scratch.SetSize(1, 1);
    TCanvas* canvas = scratch.get_Canvas();
    canvas->set_Font(gauge->get_Font());
    // The height is scaled after set_Font, which would otherwise overwrite it.
    canvas->get_Font()->set_Height(canvas->get_Font()->get_Height() * S);
    const int w = canvas->TextWidth("Caption"), h = canvas->TextHeight("Caption");
    const TPoint m = gauge->FMidPoint;
    // Subtracting w / 2 and then adding w keeps the full width when w is odd: for w = 7 the box
    // runs from m.x - 3 up to, but not including, m.x + 4.
    const TRect box(m.x - w / 2, m.y, m.x - w / 2 + w, m.y + h);

    const auto ink = InkInInterior();
    // Ensures that the caption was drawn at all; without ink the loop below would pass with
    // nothing to check.
    EXPECT_GT(CountColor(body(), box, kFont), 5);
    for (const TPoint& p : ink)
        EXPECT_TRUE(p.x >= box.Left && p.x < box.Right && p.y >= box.Top && p.y < box.Bottom)
            << p.x << "," << p.y;

    gauge->set_Caption("");
    DrawWith(TOptions{opShowCaption});
    EXPECT_TRUE(InkInInterior().empty());
}

TEST_P(BodyTest, ShowsTheCurrentFontsAtEveryBodyRedraw) {
    // Font members are not watched: a change shows at the next body redraw.
    gauge->set_Caption("Xy");
    DrawWith(TOptions{opShowCaption});
    const TPoint m = gauge->FMidPoint;
    const TRect around(m.x - 40 * S, m.y, m.x + 40 * S, m.y + 30 * S);
    ASSERT_GT(CountColor(body(), around, kFont), 0);
    gauge->get_Font()->set_Color(0x0000FF00);
    gauge->Redraw();
    // No pixel of the old colour may remain, so a redraw has to repaint the background under the
    // text and not just write over it.
    EXPECT_EQ(CountColor(body(), around, kFont), 0);
    EXPECT_GT(CountColor(body(), around, 0x0000FF00), 0);
}

// With an empty prefix the tests are called BodyTest.Name/Single and BodyTest.Name/AntiAliased.
// GoogleTest allows only letters, digits and underscores in such suffixes.
INSTANTIATE_TEST_SUITE_P(, BodyTest, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& paramInfo) {
                             return paramInfo.param == 1 ? std::string("Single") : std::string("AntiAliased");
                         });

// The caption's font is tripled while anti-aliased.
using CaptionScaleTest = GaugeHost;
// Compares the drawn glyphs themselves, not font properties, so the test also holds the font to
// being scaled by the time the text is written.
TEST_F(CaptionScaleTest, CaptionHeightTriplesWhileAntiAliased) {
    gauge->set_DisplayColor(kDisplay);
    gauge->get_Font()->set_Color(kFont);
    gauge->get_Font()->set_Size(20);
    gauge->set_Options(TOptions{opShowCaption});
    gauge->set_Caption("HHHH");
    const auto inkHeight = [&] {
        const TBitmap* b = gauge->FBodyBmp;
        // The start values make an empty picture fail: without a matching pixel the result is -1 -
        // height + 1, for example -180 for a height of 180, and the check for more than 3 rejects
        // it.
        int top = b->get_Height(), bottom = -1;
        for (int y = 0; y < b->get_Height(); ++y)
            for (int x = 0; x < b->get_Width(); ++x)
                if (PixelAt(b, x, y) == Rgb(kFont)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom - top + 1;
    };
    const int single = inkHeight();
    gauge->set_AntiAliased(true);
    const int triple = inkHeight();
    ASSERT_GT(single, 3);
    // The tolerance allows for glyphs that are fitted to the pixel grid at each size: a single
    // height of 14 accepts 35 to 49.
    EXPECT_NEAR(static_cast<double>(triple) / single, 3.0, 0.5);
}

}  // namespace
}  // namespace velmor::test
