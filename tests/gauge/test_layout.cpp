// Dial layout: the fitting of quarter, half and wide arcs, the worked
// examples, the layout methods, ManualTune, margins, padding and Resize.
#include <cmath>
#include <functional>
#include <limits>

#include "gauge_fixture.h"

namespace velmor::test {
namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kDeg = 0.017453292519943295;

// Sets the start first, then the span, through the degree properties.
void SetArc(CountingGauge& g, int start, int span) {
    // Each setter that changes its property lays the dial out again, so SetArc(g, 0, 180) on a new
    // gauge first passes through an arc of 0 + 120 degrees. The tests read the geometry left by
    // the last pass.
    g.set_AngleMin(start);
    g.set_AngleRange(span);
}

// One fit on a gauge of 225 x 180 pixels. Angles run clockwise from 9 o'clock: 0 points left, 90
// up, 180 right and 270 down.
struct FitCase {
    // Becomes the last part of the test's name, so googletest wants letters, digits and
    // underscores here, and no name twice in the suite.
    const char* name;
    // Runs on a new gauge with start 30 and span 120, so an empty function tests the default arc.
    std::function<void(CountingGauge&)> arrange;
    // Whole pixels with the fraction cut off: the inner columns 20 to 205 have their middle at
    // 112.5, held as 112.
    TPoint center;
    // Given to two decimals, hence the tolerance of 0.005 in the comparison. For the default arc
    // it is half the inner width over the cosine of the start: 92.5 / cos 30 = 106.81.
    double radius;
    // Centre minus and plus radius, cut toward zero and not rounded down: centre row 43 with
    // radius 92.5 gives a top of -49, not -50. The square encloses the full circle, so it may
    // reach outside the control.
    TRect dial;
};
// googletest finds this through the argument's type, so it must stay in the namespace of FitCase.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitTest : public GaugeHost, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitTest, CentreRadiusAndDialRect) {
    const FitCase& c = GetParam();
    c.arrange(*gauge);
    // The arc has no influence on these two rectangles, so one pair serves all cases: the margins
    // take 10 pixels from each side, the padding 10 more, which leaves 185 x 140 for the dial.
    EXPECT_EQ(gauge->FContentRect, TRect(10, 10, 215, 170));
    EXPECT_EQ(gauge->FInnerRect, TRect(20, 20, 205, 160));
    // A half arc puts the centre half a radius away from the middle of the inner rectangle, so
    // that the half-disc itself is centred: for 0 + 180 the row is 90 + 92.5 / 2 = 136.25, held as
    // 136.
    EXPECT_EQ(gauge->FCenter, c.center);
    EXPECT_NEAR(gauge->FRadius, c.radius, 0.005);
    EXPECT_EQ(gauge->FDialRect, c.dial);
}

// The five worked examples on a 225 x 180 gauge, then the case boundaries and
// the four quarters of the quarter and half arcs.
INSTANTIATE_TEST_SUITE_P(
    Examples, FitTest,
    ::testing::Values(FitCase{"Default_30_120", [](CountingGauge&) {}, TPoint(112, 143), 106.81,
                              TRect(5, 36, 218, 249)},
                      FitCase{"RightLayout", [](CountingGauge& g) { g.SetRightLayout(); }, TPoint(205, 160),
                              140.0, TRect(65, 20, 345, 300)},
                      FitCase{"Start0_Span180", [](CountingGauge& g) { SetArc(g, 0, 180); }, TPoint(112, 136),
                              92.5, TRect(19, 43, 204, 228)},
                      FitCase{"Start200_Span60", [](CountingGauge& g) { SetArc(g, 200, 60); }, TPoint(20, 20),
                              142.16, TRect(-122, -122, 162, 162)},
                      FitCase{"Centered240", [](CountingGauge& g) { g.SetCenteredLayout(240); },
                              TPoint(112, 90), 70.0, TRect(42, 20, 182, 160)},
                      // Exactly 90 and 180 degrees take the narrower case.
                      FitCase{"Span90IsQuarter", [](CountingGauge& g) { SetArc(g, 0, 90); }, TPoint(205, 160),
                              140.0, TRect(65, 20, 345, 300)},
                      FitCase{"Span91IsHalf", [](CountingGauge& g) { SetArc(g, 0, 91); }, TPoint(112, 136),
                              92.5, TRect(19, 43, 204, 228)},
                      FitCase{"Span181IsWide", [](CountingGauge& g) { SetArc(g, 0, 181); }, TPoint(112, 90),
                              70.0, TRect(42, 20, 182, 160)},
                      FitCase{"Span360IsWide", [](CountingGauge& g) { SetArc(g, 0, 360); }, TPoint(112, 90),
                              70.0, TRect(42, 20, 182, 160)},
                      // Quarter arcs: the centre in the corner opposite the quarter.
                      FitCase{"QuarterQ2", [](CountingGauge& g) { SetArc(g, 90, 90); }, TPoint(20, 160),
                              140.0, TRect(-120, 20, 160, 300)},
                      FitCase{"QuarterQ3", [](CountingGauge& g) { SetArc(g, 180, 90); }, TPoint(20, 20),
                              140.0, TRect(-120, -120, 160, 160)},
                      FitCase{"QuarterQ4", [](CountingGauge& g) { SetArc(g, 270, 90); }, TPoint(205, 20),
                              140.0, TRect(65, -120, 345, 160)},
                      // Half arcs: upper, right, lower and left half-disc.
                      FitCase{"HalfQ2Right", [](CountingGauge& g) { SetArc(g, 90, 180); }, TPoint(77, 90),
                              70.0, TRect(7, 20, 147, 160)},
                      FitCase{"HalfQ3Lower", [](CountingGauge& g) { SetArc(g, 180, 180); }, TPoint(112, 43),
                              92.5, TRect(19, -49, 204, 135)},
                      FitCase{"HalfQ4Left", [](CountingGauge& g) { SetArc(g, 270, 180); }, TPoint(147, 90),
                              70.0, TRect(77, 20, 217, 160)}),
    [](const ::testing::TestParamInfo<FitCase>& paramInfo) { return std::string(paramInfo.param.name); });

// The arc from 30 to 150 degrees is symmetrical about 12 o'clock, so both ends must share a row.
// The columns get a tolerance of one pixel because the centre lost its half pixel.
TEST_F(GaugeHost, DefaultArcEndsLieWithinAPixelOfTheInnerSides) {
    // 92.5 pixels either side of the centre's vertical (112 +- 92.5).
    EXPECT_NEAR(gauge->FStartPoint.x, 20, 1);
    EXPECT_NEAR(gauge->FEndPoint.x, 205, 1);
    EXPECT_EQ(gauge->FStartPoint.y, gauge->FEndPoint.y);
    EXPECT_EQ(gauge->FStartPoint.y, 143 - 53);  // 106.81 x sin 30 = 53.4
    // The middle of the arc, half the radius up from the centre.
    EXPECT_EQ(gauge->FMidPoint, TPoint(112, 143 - 53));
}

TEST_F(GaugeHost, Start200Span60ReferencePoints) {
    SetArc(*gauge, 200, 60);
    EXPECT_EQ(gauge->FStartPoint, TPoint(154, 69));
    EXPECT_EQ(gauge->FEndPoint, TPoint(45, 160));  // on the bottom edge of FInnerRect
}

TEST_F(GaugeHost, BandPointsFollowTheMapAndMayLieBeyondTheScale) {
    // Default map: 80 lies at 30 + 96 = 126 degrees, 30 at 66 degrees.
    TPoint p;
    // The expected point comes from the gauge's own conversion, so this checks which angle and
    // radius the layout used for the band, not the conversion itself.
    gauge->PolarToCartesian(gauge->FRadius, 126 * kDeg, &p);
    EXPECT_EQ(gauge->FHighBandPoint, p);
    gauge->PolarToCartesian(gauge->FRadius, 66 * kDeg, &p);
    EXPECT_EQ(gauge->FLowBandPoint, p);

    // A band limit above the full scale is accepted and its point is not held at the end of the
    // arc at 150 degrees.
    gauge->set_HighBand(150.0);  // 30 + 180 = 210 degrees, past the end of the arc
    gauge->PolarToCartesian(gauge->FRadius, 210 * kDeg, &p);
    EXPECT_EQ(gauge->FHighBandPoint, p);
}

// The map is linear over the full scale: 120 degrees over 300 units make 0.4 degrees a unit, so
// 100, the middle of -50 to 250, would lie at 30 + 150 x 0.4 = 90 degrees.
TEST_F(GaugeHost, MapSendsScaleLimitsToTheArcEnds) {
    gauge->set_FullScaleMax(250.0);
    gauge->set_FullScaleMin(-50.0);
    EXPECT_NEAR(gauge->FModel.ValueToAngle(-50.0), gauge->FAngleMinRad, 1e-12);
    EXPECT_NEAR(gauge->FModel.ValueToAngle(250.0), gauge->FAngleMinRad + gauge->FAngleRangeRad, 1e-12);
    EXPECT_DOUBLE_EQ(gauge->FModel.Gain, gauge->FAngleRangeRad / 300.0);
}

// Two margins and two paddings of 10 use up all 40 pixels, so the inner rectangle has no width and
// no height and the dial shrinks to the point (20, 20).
TEST_F(GaugeHost, SmallestSizeGivesAZeroRadius) {
    gauge->set_Width(40);
    gauge->set_Height(40);
    gauge->UpdateDimensions();  // whether or not the platform ran Resize
    EXPECT_EQ(gauge->FInnerRect, TRect(20, 20, 20, 20));
    EXPECT_EQ(gauge->FRadius, 0.0);
    EXPECT_EQ(gauge->FDialRect, TRect(20, 20, 20, 20));
}

TEST_F(GaugeHost, ScaledSizesAtTripleResolution) {
    // The scale is written to the field directly, which refreshes nothing, so the layout pass has
    // to be asked for by hand.
    gauge->FScale = 3;
    gauge->UpdateDimensions();
    EXPECT_EQ(gauge->FBmpWidth, 675);
    EXPECT_EQ(gauge->FBmpHeight, 540);
    EXPECT_EQ(gauge->FScaledMargins, TRect(30, 30, 30, 30));
    EXPECT_EQ(gauge->FScaledPadding, 30);
    EXPECT_EQ(gauge->FContentRect, TRect(30, 30, 645, 510));
    EXPECT_EQ(gauge->FInnerRect, TRect(60, 60, 615, 480));
    // The pixel sizes are the properties times the scale: hub 4, band 4, sub tick 8 and main tick
    // 15 become 12, 12, 24 and 45.
    EXPECT_EQ(gauge->FHubRadiusPx, 12.0);
    EXPECT_EQ(gauge->FBandPx, 12);
    EXPECT_EQ(gauge->FSubTickPx, 24);
    EXPECT_EQ(gauge->FMainTickPx, 45);
    // The fit is computed anew from the tripled rectangle: radius 277.5 / cos 30 = 320.4, half of
    // it below the middle row 270 gives 430. Tripling the single-resolution row would give 3 x 143
    // = 429.
    EXPECT_EQ(gauge->FCenter, TPoint(337, (320 + 540) / 2));
}

TEST_F(GaugeHost, UpdateDimensionsReplacesTheNeedleButNotTheTarget) {
    gauge->set_Value(250.0);  // the needle held at 156 degrees
    // A value that no layout would produce here, so it can survive the pass only if
    // UpdateDimensions leaves the target alone.
    gauge->FModel.Target = 1.0;
    gauge->UpdateDimensions();
    EXPECT_DOUBLE_EQ(gauge->FModel.Angle, 156 * kDeg);
    EXPECT_EQ(gauge->FModel.Target, 1.0);
}

TEST_F(GaugeHost, BackgroundWithoutManualTuneGivesCentreZeroRadiusZero) {
    // With a picture present the dial is not fitted; centre and radius come from FExtCenter and
    // FExtRadius, which are zero until ManualTune sets them. Sizing the bitmap directly runs no
    // layout, hence the call that follows.
    gauge->FBackgroundBmp->SetSize(80, 60);
    gauge->UpdateDimensions();
    EXPECT_EQ(gauge->FCenter, TPoint(0, 0));
    EXPECT_EQ(gauge->FRadius, 0.0);
    EXPECT_EQ(gauge->FDialRect, TRect(0, 0, 0, 0));
}

// ---- Negative starts and degenerate spans ----------------------------------

TEST_F(GaugeHost, NegativeStartsNeverGiveNaNOrInfiniteGeometry) {
    // The spans sit on and next to the limits of 90 and 180 degrees, where the kind of fit
    // changes, and include a very short arc and the full circle.
    const int spans[] = {6, 30, 45, 89, 90, 91, 150, 179, 180, 181, 300, 360};
    for (int start = -360; start <= 0; start += 5) {
        for (int span : spans) {
            gauge->set_AngleMin(start);
            gauge->set_AngleRange(span);
            // Lays the dial out even in the rounds where the setters found nothing to change.
            gauge->UpdateDimensions();
            SCOPED_TRACE(::testing::Message() << start << " + " << span);
            // Must stop the test: converting a NaN or infinite radius to int, as done below, is
            // undefined.
            ASSERT_TRUE(std::isfinite(gauge->FRadius));
            EXPECT_GE(gauge->FRadius, 0.0);
            EXPECT_EQ(gauge->FDialRect.Left, static_cast<int>(gauge->FCenter.x - gauge->FRadius));
            EXPECT_EQ(gauge->FDialRect.Bottom, static_cast<int>(gauge->FCenter.y + gauge->FRadius));
            EXPECT_TRUE(std::isfinite(gauge->FModel.Angle));
        }
    }
}

TEST_F(GaugeHost, NegativeStartTakesTheFourthQuarterAsWritten) {
    // -30 + 60: m = -30 degrees, o = 30 degrees, a quarter arc placed as if the
    // start lay between 6 and 9 o'clock: the centre in the top-right corner.
    SetArc(*gauge, -30, 60);
    // The same corner as for a start of 270 in the fitting table; -30 and 330 degrees are the same
    // direction.
    EXPECT_EQ(gauge->FCenter, TPoint(205, 20));
    // Limits H / cos(-30) = 161.66 and W / cos(60) = 370.
    EXPECT_NEAR(gauge->FRadius, 140.0 / std::cos(30 * kDeg), 1e-9);
}

TEST_F(GaugeHost, ZeroValueRangeKeepsThePreviousMap) {
    // Saved before the limits change and later compared for exact equality, so a map that was
    // computed again would show even if it came out close.
    const double gain = gauge->FModel.Gain, offset = gauge->FModel.Offset;
    // Limits so large that the widening by 1e-50 cannot separate them; the
    // setters refuse this, so it is placed directly.
    gauge->FFullScaleMin = 1e20;
    // Equal limits give a range of zero, by which the gain cannot be divided. The model must then
    // keep the map it had.
    gauge->FFullScaleMax = 1e20;
    gauge->UpdateDimensions();
    EXPECT_EQ(gauge->FModel.Gain, gain);
    EXPECT_EQ(gauge->FModel.Offset, offset);
    EXPECT_TRUE(std::isfinite(gauge->FModel.Angle));
    EXPECT_TRUE(std::isfinite(gauge->FRadius));
}

TEST_F(GaugeHost, TinySpanIsWidenedToMinValueRange) {
    gauge->FFullScaleMin = 0.0;
    // Narrower than the least range, so the maximum is moved to minimum plus MinValueRange. With a
    // minimum of 0 that sum is MinValueRange itself.
    gauge->FFullScaleMax = 1e-60;
    gauge->UpdateDimensions();
    EXPECT_EQ(gauge->get_FullScaleMax(), cls_VelmorGauge::MinValueRange);
    EXPECT_TRUE(std::isfinite(gauge->FModel.Gain));
}

TEST_F(GaugeHost, LimitsNearTheEndOfTheDoubleRangeGiveAFiniteMap) {
    // The maximum goes first, so that the minimum does not stand above it in between. The range of
    // 0.7e308 gives a gain of about 3e-308, just above the smallest normal double.
    gauge->set_FullScaleMax(1.7e308);
    gauge->set_FullScaleMin(1e308);
    ASSERT_EQ(gauge->get_FullScaleMin(), 1e308);
    EXPECT_TRUE(std::isfinite(gauge->FModel.Gain));
    EXPECT_TRUE(std::isfinite(gauge->FModel.Offset));
    EXPECT_NEAR(gauge->FModel.ValueToAngle(1e308), gauge->FAngleMinRad, 1e-9);
}

// ---- Layout methods ---------------------------------------------------------

TEST_F(GaugeHost, RightLayoutLimitsTheSpanToAQuarter) {
    // The default span of 120 is cut to 90 and the overshoot becomes a twentieth of the span, 4.5
    // degrees. All three angles change, yet there is one layout pass and one redraw.
    gauge->SetRightLayout();
    EXPECT_EQ(gauge->FAngleMinRad, 0.0);
    EXPECT_EQ(gauge->FAngleRangeRad, kHalfPi);
    EXPECT_DOUBLE_EQ(gauge->FAngleExceedRad, 4.5 * kDeg);
    EXPECT_EQ(gauge->updateDims, 1);
    EXPECT_EQ(gauge->redraws, 1);
    EXPECT_EQ(gauge->calls.substr(0, 2), "UR");

    // A span already within a quarter is kept, and the overshoot follows it: 60 / 20 = 3 degrees.
    gauge->set_AngleRange(60);
    gauge->SetRightLayout();
    EXPECT_EQ(gauge->get_AngleRange(), 60);
    EXPECT_DOUBLE_EQ(gauge->FAngleExceedRad, 3 * kDeg);
}

TEST_F(GaugeHost, LeftLayoutStartsAtTwelveWithTheCentreBottomLeft) {
    // The arc runs from 12 to 3 o'clock, so its centre goes to the corner opposite and the lower
    // of the inner sides, 140, sets the radius.
    gauge->SetLeftLayout();
    EXPECT_EQ(gauge->FAngleMinRad, kHalfPi);
    EXPECT_EQ(gauge->FAngleRangeRad, kHalfPi);
    EXPECT_EQ(gauge->FCenter, TPoint(20, 160));
    EXPECT_EQ(gauge->FRadius, 140.0);
}

TEST_F(GaugeHost, LayoutMethodsLeaveMarginsAndPadding) {
    gauge->set_MarginLeft(3);
    gauge->set_Padding(7);
    gauge->SetRightLayout();
    gauge->SetLeftLayout();
    gauge->SetCenteredLayout(200);
    EXPECT_EQ(gauge->get_MarginLeft(), 3);
    EXPECT_EQ(gauge->get_MarginTop(), 10);
    EXPECT_EQ(gauge->get_Padding(), 7);
}

TEST_F(GaugeHost, CenteredLayoutOfTheCurrentSpanRecentresOnce) {
    // Odd values that show both angles being computed again: 90 - 120 / 2 = 30 for the start and
    // 120 / 20 = 6 for the overshoot.
    gauge->FAngleMinRad = 0.1;
    gauge->FAngleExceedRad = 0.2;
    gauge->SetCenteredLayout(120);  // the span is already 120: the setter does nothing
    EXPECT_DOUBLE_EQ(gauge->FAngleMinRad, 30 * kDeg);
    EXPECT_DOUBLE_EQ(gauge->FAngleExceedRad, 6 * kDeg);
    EXPECT_EQ(gauge->updateDims, 1);
    EXPECT_EQ(gauge->redraws, 1);
}

TEST_F(GaugeHost, CenteredLayoutWithARefusedSpanCentresTheCurrentOne) {
    gauge->set_AngleRange(100);
    // The change to 100 has refreshed once already; without clearing, the count at the end would
    // be 2.
    gauge->ResetCounts();
    gauge->SetCenteredLayout(400);
    EXPECT_EQ(gauge->get_AngleRange(), 100);
    EXPECT_DOUBLE_EQ(gauge->FAngleMinRad, 40 * kDeg);
    EXPECT_DOUBLE_EQ(gauge->FAngleExceedRad, 5 * kDeg);
    EXPECT_EQ(gauge->updateDims, 1);
}

TEST_F(GaugeHost, CenteredLayoutWithANewSpanRefreshesTwice) {
    // The start is 90 - 240 / 2 = -30, so the arc stays symmetrical about 12 o'clock.
    gauge->SetCenteredLayout(240);
    EXPECT_EQ(gauge->get_AngleRange(), 240);
    EXPECT_DOUBLE_EQ(gauge->FAngleMinRad, -30 * kDeg);  // a negative start is left as it is
    EXPECT_DOUBLE_EQ(gauge->FAngleExceedRad, 12 * kDeg);
    EXPECT_EQ(gauge->updateDims, 2);  // once in the span's setter, once at the end
    EXPECT_EQ(gauge->redraws, 2);
}

// ---- ManualTune -------------------------------------------------------------

// The pixel at `deg` degrees and radius r about c, in the dial's convention.
TPoint At(TPoint c, double deg, double r) {
    // Subtracting both parts puts 0 degrees on the left and 90 at the top, as rows grow downwards.
    // Rounding to a pixel shifts the angle: at radius 1000 by well under a tenth of a degree, so
    // whole degrees come back exactly.
    return TPoint(c.x - static_cast<int>(std::lround(r * std::cos(deg * kDeg))),
                  c.y - static_cast<int>(std::lround(r * std::sin(deg * kDeg))));
}

TEST_F(GaugeHost, ManualTuneMeasuresClockwiseTurns) {
    const TPoint c(100, 90);
    // Differences are taken clockwise and lifted by a full turn when negative: 10 - 350 = -340
    // becomes 20, and 5 - 10 = -5 becomes 355.
    gauge->ManualTune(c, 70, 6, At(c, 350, 1000), At(c, 10, 1000), At(c, 5, 1000));
    EXPECT_EQ(gauge->get_AngleMin(), 350);
    EXPECT_EQ(gauge->get_AngleRange(), 20);    // not -340
    EXPECT_EQ(gauge->get_AngleExceed(), 355);  // from the end point on to the exceed point
    for (double a : {gauge->FAngleMinRad, gauge->FAngleRangeRad, gauge->FAngleExceedRad}) {
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, kTwoPi);
    }
    EXPECT_EQ(gauge->FExtCenter, c);
    EXPECT_EQ(gauge->FExtRadius, 70);
    EXPECT_EQ(gauge->get_HubRadius(), 6);
    // The hub radius went around its setter: one layout pass and one redraw.
    EXPECT_EQ(gauge->updateDims, 1);
    EXPECT_EQ(gauge->redraws, 1);
}

TEST_F(GaugeHost, ManualTuneCentreAndRadiusApplyOnlyWithABackground) {
    const TPoint c(100, 90);
    gauge->ManualTune(c, 70, 4, At(c, 0, 50), At(c, 180, 50), At(c, 190, 50));
    // Without a picture the dial is fitted again, keeping the angles.
    EXPECT_EQ(gauge->get_AngleRange(), 180);
    EXPECT_EQ(gauge->FCenter, TPoint(112, 136));
    EXPECT_EQ(gauge->FRadius, 92.5);

    // Placed directly, so the stored centre and radius take effect at the next layout pass. They
    // are in unscaled pixels: at scale 3, (100, 90) and 70 become (300, 270) and 210.
    gauge->FBackgroundBmp->SetSize(200, 180);
    gauge->FScale = 3;
    gauge->UpdateDimensions();
    EXPECT_EQ(gauge->FCenter, TPoint(300, 270));
    EXPECT_EQ(gauge->FRadius, 210.0);
    EXPECT_EQ(gauge->FDialRect, TRect(90, 60, 510, 480));
}

TEST_F(GaugeHost, ManualTuneWithEqualPointsGivesAZeroSpanAndAFiniteLayout) {
    const TPoint c(100, 90);
    const double gain = gauge->FModel.Gain;
    gauge->ManualTune(c, 70, 4, At(c, 45, 50), At(c, 45, 50), At(c, 45, 50));
    // Equal points mean no turn at all, not a full one. The map would need a gain of zero, so the
    // previous gain stays.
    EXPECT_EQ(gauge->FAngleRangeRad, 0.0);
    EXPECT_EQ(gauge->FAngleExceedRad, 0.0);
    EXPECT_EQ(gauge->FModel.Gain, gain);  // a zero gain is refused by the model
    EXPECT_TRUE(std::isfinite(gauge->FRadius));
}

// ---- Margins and padding ----------------------------------------------------

struct MarginCase {
    const char* name;
    // Pointers to the setter and getter let one test body serve the four margins and the padding.
    void (cls_VelmorGauge::*set)(int);
    int (cls_VelmorGauge::*get)() const;
    // The sum must stay below the size: 194 + 10 + 2 x 10 = 224 < 225 across and 149 + 10 + 2 x 10
    // = 179 < 180 down. For the padding the height is the tighter side: 2 x (10 + 79) = 178.
    int largestAccepted;  // one more is refused: the bounds are strict
};
void PrintTo(const MarginCase& c, std::ostream* os) { *os << c.name; }

class MarginTest : public GaugeHost, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(MarginTest, StrictUpperBoundNoLowerBound) {
    const MarginCase& c = GetParam();
    CountingGauge& g = *gauge;
    (g.*c.set)(c.largestAccepted + 1);
    // The refused value is tried first, while the property still holds its default of 10.
    EXPECT_EQ((g.*c.get)(), 10);
    EXPECT_TRUE(g.NothingRefreshed()) << g.calls;

    (g.*c.set)(c.largestAccepted);
    EXPECT_EQ((g.*c.get)(), c.largestAccepted);
    EXPECT_EQ(g.updateDims, 1);
    EXPECT_EQ(g.redraws, 1);

    (g.*c.set)(-25);
    EXPECT_EQ((g.*c.get)(), -25);
}

// On 225 x 180 with the other margins and the padding at 10.
INSTANTIATE_TEST_SUITE_P(
    Bounds, MarginTest,
    ::testing::Values(
        MarginCase{"Left", &cls_VelmorGauge::set_MarginLeft, &cls_VelmorGauge::get_MarginLeft, 194},
        MarginCase{"Right", &cls_VelmorGauge::set_MarginRight, &cls_VelmorGauge::get_MarginRight, 194},
        MarginCase{"Top", &cls_VelmorGauge::set_MarginTop, &cls_VelmorGauge::get_MarginTop, 149},
        MarginCase{"Bottom", &cls_VelmorGauge::set_MarginBottom, &cls_VelmorGauge::get_MarginBottom, 149},
        MarginCase{"Padding", &cls_VelmorGauge::set_Padding, &cls_VelmorGauge::get_Padding, 79}),
    [](const ::testing::TestParamInfo<MarginCase>& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(GaugeHost, MarginSetsAllFourWhenItFits) {
    gauge->set_Margin(80);  // 2 x (80 + 10) = 180, not below the height
    EXPECT_EQ(gauge->get_MarginTop(), 10);
    EXPECT_TRUE(gauge->NothingRefreshed());

    // 2 x (79 + 10) = 178 fits below 180. All four margins change with a single layout pass.
    gauge->set_Margin(79);
    EXPECT_EQ(gauge->get_MarginLeft(), 79);
    EXPECT_EQ(gauge->get_MarginTop(), 79);
    EXPECT_EQ(gauge->get_MarginRight(), 79);
    EXPECT_EQ(gauge->get_MarginBottom(), 79);
    EXPECT_EQ(gauge->updateDims, 1);

    gauge->ResetCounts();
    gauge->set_Margin(79);  // all four already hold it
    EXPECT_TRUE(gauge->NothingRefreshed());

    gauge->set_MarginTop(5);
    gauge->ResetCounts();
    gauge->set_Margin(79);  // three hold it, one does not
    EXPECT_EQ(gauge->get_MarginTop(), 79);
    EXPECT_EQ(gauge->updateDims, 1);
}

TEST_F(GaugeHost, HugeMarginsAreRefusedWithoutOverflow) {
    // Adding 10 to the largest int does not fit an int; a sum wrapped to a negative number would
    // look smaller than the control and be accepted.
    gauge->set_MarginLeft(2147483647);
    gauge->set_Padding(2147483647);
    gauge->set_Margin(2147483647);
    EXPECT_EQ(gauge->get_MarginLeft(), 10);
    EXPECT_EQ(gauge->get_Padding(), 10);
    EXPECT_TRUE(gauge->NothingRefreshed());
}

TEST_F(GaugeHost, MarginsThatNoLongerFitEmptyTheDialUntilTheControlGrowsAgain) {
    gauge->set_Margin(79);
    const TRect wide = gauge->FInnerRect;
    // Shrinking the control does not change the margins, so the layout has to cope with a top edge
    // below the bottom edge. Only the rows are affected; the columns 79 to 146 still fit.
    gauge->set_Height(100);
    EXPECT_EQ(gauge->get_MarginTop(), 79);  // kept
    // Rows 79 .. 21 of the content and 89 .. 11 inside the padding: both
    // empty in the middle of that room, with the dial a point there.
    EXPECT_EQ(gauge->FContentRect, TRect(79, 50, 146, 50));
    EXPECT_EQ(gauge->FInnerRect, TRect(89, 50, 136, 50));
    EXPECT_EQ(gauge->FRadius, 0.0);
    gauge->set_Height(180);
    EXPECT_EQ(gauge->FInnerRect, wide);
}

// ---- Resize -----------------------------------------------------------------

TEST_F(GaugeHost, ResizeLaysOutResizesTheBitmapsAndRedraws) {
    gauge->set_Width(300);
    gauge->set_Height(200);
    // The size changes above may have refreshed already; clearing makes the counts belong to the
    // one direct call.
    gauge->ResetCounts();
    gauge->Resize();
    EXPECT_EQ(gauge->calls.substr(0, 2), "UR");
    EXPECT_EQ(gauge->updateDims, 1);
    EXPECT_EQ(gauge->redraws, 1);
    EXPECT_EQ(gauge->FBmpWidth, 300);
    EXPECT_EQ(gauge->FBodyBmp->get_Width(), 300);
    EXPECT_EQ(gauge->FBodyBmp->get_Height(), 200);
    EXPECT_EQ(gauge->FComposeBmp->get_Width(), 300);
    EXPECT_EQ(gauge->FComposeBmp->get_Height(), 200);
}

TEST_F(GaugeHost, SizeChangeReachesResize) {
    gauge->set_Width(260);
    EXPECT_EQ(gauge->updateDims, 1);
    EXPECT_EQ(gauge->FBodyBmp->get_Width(), 260);
}

TEST_F(GaugeHost, OnResizeComesOnceLaidOutAndDrawnAtTheNewSize) {
    int calls = 0, drawnWidth = 0;
    // The handler refers to locals of this test, so it must not run after the body ends. Reading
    // the bitmap inside it proves that the drawing came before the event.
    gauge->set_OnResize([&](vcl::TObject* sender) {
        EXPECT_EQ(sender, gauge);
        ++calls;
        drawnWidth = gauge->FBodyBmp->get_Width();
    });
    gauge->set_Width(260);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(drawnWidth, 260);
    gauge->set_Width(260);
    EXPECT_EQ(calls, 1) << "no change, no call";
    // Grown beyond the anti-aliasing budget: drawn at single resolution.
    gauge->set_AntiAliased(true);
    // Tripled this would be 9000 x 9000 pixels. The gauge drops anti-aliasing by itself, and the
    // change still raises the event just once.
    gauge->SetBounds(0, 0, 3000, 3000);
    EXPECT_FALSE(gauge->get_AntiAliased());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(drawnWidth, 3000);
    gauge->FLockResize = true;
    gauge->Resize();
    gauge->FLockResize = false;
    EXPECT_EQ(calls, 2) << "locked";
}

TEST_F(GaugeHost, ResizeWhileAntiAliasedSizesTheOutputToTheControl) {
    gauge->set_AntiAliased(true);
    ASSERT_NE(gauge->FOutputBmp, nullptr);
    gauge->set_Width(300);
    gauge->Resize();  // whether or not the size change already ran it
    // The body and compose bitmaps have three times the control's size, 3 x 300 by 3 x 180, while
    // the output bitmap matches the control.
    EXPECT_EQ(gauge->FBodyBmp->get_Width(), 900);
    EXPECT_EQ(gauge->FBodyBmp->get_Height(), 540);
    EXPECT_EQ(gauge->FComposeBmp->get_Width(), 900);
    EXPECT_EQ(gauge->FOutputBmp->get_Width(), 300);
    EXPECT_EQ(gauge->FOutputBmp->get_Height(), 180);
}

TEST_F(GaugeHost, ResizeDoesNothingWhileLocked) {
    // While this is set a direct call returns without layout, drawing or event.
    gauge->FLockResize = true;
    gauge->Resize();
    EXPECT_TRUE(gauge->NothingRefreshed());
    gauge->FLockResize = false;
}

}  // namespace
}  // namespace velmor::test
