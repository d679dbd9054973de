// The scale model: the value-to-angle map and its inverse on linear and
// logarithmic scales in either direction, the band list and its index, chosen
// and decade ticks with their labels, and the refusals of the new settings.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "gauge_fixture.h"
#include "pixel_probe.h"
#include "vcl/sysutils.h"

namespace velmor::test {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// ---- The map ---------------------------------------------------------------

struct MapCase {
    const char* name;
    TScaleType type;
    bool reversed;
    double min, max;
    // Values and the angles (degrees) they must map to on the default arc
    // (30 to 150 degrees).
    std::vector<std::pair<double, double>> points;
};
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class MapTest : public GaugeHost, public ::testing::WithParamInterface<MapCase> {};

TEST_P(MapTest, ValuesGoToTheirAnglesAndBack) {
    const MapCase& c = GetParam();
    gauge->set_FullScaleMin(std::min(c.min, 0.0));
    gauge->set_FullScaleMax(c.max);
    gauge->set_FullScaleMin(c.min);
    gauge->set_ScaleType(c.type);
    gauge->set_Reversed(c.reversed);
    ASSERT_EQ(gauge->get_ScaleType(), c.type);
    ASSERT_EQ(gauge->get_Reversed(), c.reversed);
    for (const auto& [value, degrees] : c.points) {
        SCOPED_TRACE(value);
        EXPECT_NEAR(gauge->AngleForValue(value), degrees, 1e-9);
        EXPECT_NEAR(gauge->ValueForAngle(degrees), value, 1e-9 * std::max(1.0, std::fabs(value)));
        EXPECT_NEAR(gauge->ValueForAngle(gauge->AngleForValue(value)), value,
                    1e-12 * std::max(1.0, std::fabs(value)));
    }
    // The needle follows the same map.
    gauge->set_Value(c.points[1].first);
    EXPECT_NEAR(gauge->FModel.Angle / 0.017453292519943295, c.points[1].second, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    , MapTest,
    ::testing::Values(
        MapCase{"Linear", stLinear, false, 0, 100, {{0, 30}, {25, 60}, {50, 90}, {100, 150}, {150, 210}}},
        MapCase{
            "LinearReversed", stLinear, true, 0, 100, {{0, 150}, {25, 120}, {50, 90}, {100, 30}, {-50, 210}}},
        MapCase{"LinearNegative", stLinear, false, -40, -10, {{-40, 30}, {-25, 90}, {-10, 150}}},
        MapCase{
            "Log", stLogarithmic, false, 1, 1000, {{1, 30}, {10, 70}, {100, 110}, {1000, 150}, {1e4, 190}}},
        MapCase{"LogReversed", stLogarithmic, true, 1, 1000, {{1, 150}, {10, 110}, {100, 70}, {1000, 30}}},
        MapCase{"LogSmall",
                stLogarithmic,
                false,
                1e-6,
                1e-3,
                {{1e-6, 30}, {1e-5, 70}, {std::sqrt(1e-9), 90}, {1e-3, 150}}}),
    [](const ::testing::TestParamInfo<MapCase>& i) { return std::string(i.param.name); });

// On the default scale the map gives the pointer model's doubles exactly.
TEST_F(GaugeHost, TheDefaultMapIsThePointerModels) {
    for (const double v : {0.0, 12.5, 33.3, 80.0, 100.0, -7.0, 1e6}) {
        EXPECT_EQ(gauge->AngleForValue(v), gauge->FModel.ValueToAngle(v) * (180 / 3.141592653589793));
        gauge->set_Value(v);
        EXPECT_EQ(gauge->FModel.Target, gauge->FModel.ValueToAngle(v));
    }
    EXPECT_EQ(gauge->ValueForAngle(90), gauge->FModel.AngleToValue(90 * 0.017453292519943295));
}

// The point for a value lies on the value's ray at the given share of the
// radius, in control pixels, at 1x and anti-aliased alike.
TEST_F(GaugeHost, PointForValueLiesOnTheValuesRay) {
    for (const bool aa : {false, true}) {
        gauge->set_AntiAliased(aa);
        const TPoint c = gauge->PointForValue(0, 0);
        const TPoint top = gauge->PointForValue(50, 1.0);  // 12 o'clock
        const int r = static_cast<int>(std::lround(gauge->FRadius / gauge->FScale));
        EXPECT_NEAR(top.x, c.x, 1);
        EXPECT_NEAR(top.y, c.y - r, 1);
        const TPoint start = gauge->PointForValue(0, 0.5);  // 30 degrees: left and up
        EXPECT_NEAR(start.x, c.x - r * 0.5 * std::cos(0.5235987755982989), 1);
        EXPECT_NEAR(start.y, c.y - r * 0.5 * std::sin(0.5235987755982989), 1);
    }
    gauge->set_Reversed(true);
    const TPoint c = gauge->PointForValue(0, 0);
    EXPECT_GT(gauge->PointForValue(0, 1.0).x, c.x);  // the minimum on the right now
}

// A press at a value's point gives that value back, on every kind of scale.
TEST_F(GaugeHost, TheClickedValueFollowsTheScale) {
    gauge->set_Width(400);
    gauge->set_Height(300);
    gauge->set_FullScaleMin(1);
    gauge->set_FullScaleMax(1000);
    for (const TScaleType type : {stLinear, stLogarithmic})
        for (const bool reversed : {false, true}) {
            gauge->set_ScaleType(type);
            gauge->set_Reversed(reversed);
            for (const double v : {3.0, 40.0, 600.0}) {
                const TPoint p = gauge->PointForValue(v, 0.9);
                gauge->MouseDown(vcl::mbLeft, vcl::TShiftState(), p.x, p.y);
                const double tolerance = type == stLogarithmic ? v * 0.05 : 10.0;
                EXPECT_NEAR(gauge->get_ClickedValue(), v, tolerance) << type << reversed;
            }
        }
}

// ---- Logarithmic scales ----------------------------------------------------

TEST_F(GaugeHost, ALogarithmicScaleRefusesLimitsAtOrBelowZero) {
    // The default minimum is 0: no logarithmic scale on it.
    gauge->set_ScaleType(stLogarithmic);
    EXPECT_EQ(gauge->get_ScaleType(), stLinear);
    gauge->set_FullScaleMin(0.5);
    gauge->ResetCounts();
    gauge->set_ScaleType(stLogarithmic);
    ASSERT_EQ(gauge->get_ScaleType(), stLogarithmic);
    EXPECT_EQ(gauge->calls, "URPp");
    gauge->ResetCounts();
    for (const double v : {0.0, -1.0, kNaN, -kInf}) {
        gauge->set_FullScaleMin(v);
        EXPECT_EQ(gauge->get_FullScaleMin(), 0.5);
    }
    // A maximum whose logarithm would not lie above the minimum's.
    gauge->set_FullScaleMax(kInf);
    EXPECT_EQ(gauge->get_FullScaleMax(), 100);
    EXPECT_TRUE(gauge->NothingRefreshed());
    gauge->set_FullScaleMin(2);
    EXPECT_EQ(gauge->get_FullScaleMin(), 2);
    // Back to linear, then any minimum again.
    gauge->set_ScaleType(stLinear);
    gauge->set_FullScaleMin(-5);
    EXPECT_EQ(gauge->get_FullScaleMin(), -5);
    gauge->set_ScaleType(static_cast<TScaleType>(7));
    EXPECT_EQ(gauge->get_ScaleType(), stLinear);
}

// Values at or below zero hold the needle at the minimum's end stop, as
// values below the scale do, and exceed the scale.
TEST_F(GaugeHost, ValuesAtOrBelowZeroPinTheNeedleAtTheStart) {
    int exceeded = 0;
    gauge->set_OnExceeding([&](TObject*) { ++exceeded; });
    gauge->set_FullScaleMin(1);
    gauge->set_ScaleType(stLogarithmic);
    const double start = gauge->FAngleMinRad - gauge->FAngleExceedRad;
    const double end = gauge->FAngleMinRad + gauge->FAngleRangeRad + gauge->FAngleExceedRad;
    for (const bool reversed : {false, true}) {
        gauge->set_Reversed(reversed);
        for (const double v : {0.0, -3.0, 0.5, -kInf}) {
            exceeded = 0;
            gauge->set_Value(50);
            gauge->set_Value(v);
            EXPECT_EQ(gauge->FModel.Angle, reversed ? end : start) << v;
            EXPECT_EQ(exceeded, 1) << v;
        }
    }
    // With dynamics the needle swings there and settles.
    gauge->set_Reversed(false);
    gauge->set_Value(50);
    gauge->set_EnableDynamic(true);
    gauge->set_Value(0);
    EXPECT_TRUE(gauge->FDynTimer->get_Enabled());
    for (int i = 0; i < 400 && gauge->FDynTimer->get_Enabled(); ++i) gauge->DynamicModel(nullptr);
    EXPECT_FALSE(gauge->FDynTimer->get_Enabled());
    EXPECT_NEAR(gauge->FModel.Angle, start, 0.02);
}

// ---- Ticks and labels ------------------------------------------------------

std::vector<double> LabelValues(const std::vector<TTickLabel>& labels) {
    std::vector<double> v;
    for (const TTickLabel& l : labels) v.push_back(l.Value);
    return v;
}
std::vector<std::string> LabelTexts(const std::vector<TTickLabel>& labels) {
    std::vector<std::string> v;
    for (const TTickLabel& l : labels) v.push_back(l.Text);
    return v;
}

class TicksTest : public GaugeHost {
protected:
    void SetUp() override {
        GaugeHost::SetUp();
        saved = vcl::FormatSettings().DecimalSeparator;
        vcl::FormatSettings().DecimalSeparator = '.';
        gauge->set_Width(400);
        gauge->set_Height(300);
    }
    void TearDown() override {
        vcl::FormatSettings().DecimalSeparator = saved;
        GaugeHost::TearDown();
    }
    char saved = '.';
};

TEST_F(TicksTest, TheDefaultLabelsAreTheEvenDivisionsValues) {
    const std::vector<TTickLabel> labels = gauge->TickLabels();
    ASSERT_EQ(labels.size(), 11u);
    EXPECT_EQ(LabelTexts(labels)[3], "30");
    EXPECT_NEAR(labels[3].Value, 30, 1e-9);
    // Boxes within the control, left to right along the arc, each around
    // its value's point inside the ticks.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const TRect& b = labels[i].Box;
        EXPECT_LT(b.Left, b.Right);
        EXPECT_LT(b.Top, b.Bottom);
        EXPECT_GE(b.Left, 0);
        EXPECT_LE(b.Right, gauge->get_Width());
        if (i > 0) {
            EXPECT_GT(b.Left, labels[i - 1].Box.Left);
        }
    }
    // Drawn anti-aliased at three times the size, in control pixels still:
    // each box holds the centre of its box at 1x (the labels sit a little
    // further in, the gap inside the ticks being 3 bitmap pixels).
    gauge->set_AntiAliased(true);
    const std::vector<TTickLabel> fine = gauge->TickLabels();
    ASSERT_EQ(fine.size(), labels.size());
    for (std::size_t i = 0; i < fine.size(); ++i) {
        const TRect& b = labels[i].Box;
        const int cx = (b.Left + b.Right) / 2, cy = (b.Top + b.Bottom) / 2;
        EXPECT_TRUE(fine[i].Box.Contains(TRect(cx, cy, cx + 1, cy + 1))) << i;
        EXPECT_EQ(fine[i].Text, labels[i].Text);
    }
    gauge->set_Options(gauge->get_Options() - TOptions{opShowTickNumbers});
    EXPECT_TRUE(gauge->TickLabels().empty());
}

TEST_F(TicksTest, ChosenTickValuesAreSortedAndDrawnWithinTheScale) {
    gauge->ResetCounts();
    gauge->set_TickValues({50, 0, 12.5, 100, 50, 150});
    EXPECT_EQ(gauge->calls, "RPp");  // the ticks are the body's alone
    EXPECT_EQ(gauge->get_TickValues(), (std::vector<double>{0, 12.5, 50, 100, 150}));
    EXPECT_EQ(LabelValues(gauge->TickLabels()), (std::vector<double>{0, 12.5, 50, 100}));
    EXPECT_EQ(LabelTexts(gauge->TickLabels()), (std::vector<std::string>{"0", "12.5", "50", "100"}));
    // Refused whole: too many values, or one not finite.
    gauge->ResetCounts();
    gauge->set_TickValues(std::vector<double>(201, 1.0));
    gauge->set_TickValues({1, kNaN});
    gauge->set_TickValues({1, kInf});
    gauge->set_TickValues({150, 0, 100, 12.5, 50, 0});  // the same list in another order
    EXPECT_TRUE(gauge->NothingRefreshed());
    EXPECT_EQ(gauge->get_TickValues().size(), 5u);
    std::vector<double> many;
    for (int i = 0; i < 200; ++i) many.push_back(i * 0.5);
    gauge->set_TickValues(many);
    EXPECT_EQ(gauge->get_TickValues().size(), 200u);
    // The empty list: the even division again.
    gauge->set_TickValues({});
    EXPECT_EQ(gauge->TickLabels().size(), 11u);
}

// The even divisions' labels carry the divisions' own values, not the values
// at their angles (500.00000000000011 for 500), to TickLabels() and to a
// formatter that compares them with ==; the ends are the limits exactly. The
// plain numbers drawn stay as they were.
TEST_F(TicksTest, TheEvenDivisionsLabelsCarryTheDivisionsExactValues) {
    struct Case {
        double min, max;
        int mainTicks;
        bool reversed;
        std::vector<double> values;  // in drawn order
    };
    const Case cases[] = {
        {0, 1000, 2, false, {0, 500, 1000}},
        {0, 1000, 2, true, {1000, 500, 0}},
        {-50, 50, 4, false, {-50, -25, 0, 25, 50}},
        {0, 100, 10, true, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0}},
        {-1, 2, 3, false, {-1, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + " .. " + std::to_string(c.max) +
                     (c.reversed ? " reversed" : ""));
        CountingGauge* g = AddGauge();
        g->set_Width(400);
        g->set_Height(300);
        g->set_FullScaleMax(c.max);
        g->set_FullScaleMin(c.min);
        g->set_NumMainTicks(c.mainTicks);
        g->set_Reversed(c.reversed);
        const std::vector<std::string> plain = LabelTexts(g->TickLabels());
        EXPECT_EQ(LabelValues(g->TickLabels()), c.values);
        std::vector<double> seen;
        g->set_OnTickLabel([&seen](double v) {
            seen.push_back(v);
            return vcl::FloatToStr(v);
        });
        const std::vector<TTickLabel> labels = g->TickLabels();
        EXPECT_EQ(LabelValues(labels), c.values);
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        std::vector<double> expected = c.values;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);
        // Without the formatter the texts are the plain numbers as before.
        g->set_OnTickLabel({});
        EXPECT_EQ(LabelTexts(g->TickLabels()), plain);
        delete g;
    }
    // Ends whose span divided and multiplied back misses the maximum
    // (-0.7 + 3 x 0.9 / 3 is 0.19999999999999996): the limits exactly.
    gauge->set_FullScaleMin(-0.7);
    gauge->set_FullScaleMax(0.2);
    gauge->set_NumMainTicks(3);
    const std::vector<double> values = LabelValues(gauge->TickLabels());
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values.front(), -0.7);
    EXPECT_EQ(values.back(), 0.2);
}

TEST_F(TicksTest, ALogarithmicScaleHasATickPerDecade) {
    gauge->set_FullScaleMin(1);
    gauge->set_FullScaleMax(1000);
    gauge->set_ScaleType(stLogarithmic);
    EXPECT_EQ(LabelValues(gauge->TickLabels()), (std::vector<double>{1, 10, 100, 1000}));
    // Reversed, the labels run from the maximum on the left.
    gauge->set_Reversed(true);
    EXPECT_EQ(LabelValues(gauge->TickLabels()), (std::vector<double>{1, 10, 100, 1000}));
    const std::vector<TTickLabel> reversed = gauge->TickLabels();
    EXPECT_GT(reversed.front().Box.Left, reversed.back().Box.Left);
    gauge->set_Reversed(false);
    // Limits between decades: only the decades within.
    gauge->set_FullScaleMin(0.05);
    gauge->set_FullScaleMax(2000);
    EXPECT_EQ(LabelTexts(gauge->TickLabels()), (std::vector<std::string>{"0.1", "1", "10", "100", "1000"}));
    // Hundreds of decades: at most 50 labels, every so many decades.
    gauge->set_FullScaleMin(1e-150);
    gauge->set_FullScaleMax(1e150);
    const std::vector<TTickLabel> wide = gauge->TickLabels();
    EXPECT_LE(wide.size(), 50u);
    EXPECT_GE(wide.size(), 40u);
    // Chosen values take the place of the decades.
    gauge->set_FullScaleMin(1);
    gauge->set_FullScaleMax(1000);
    gauge->set_TickValues({1, 2, 5, 20, 500});
    EXPECT_EQ(LabelValues(gauge->TickLabels()), (std::vector<double>{1, 2, 5, 20, 500}));
}

// ---- Bands ------------------------------------------------------------------

class BandsTest : public GaugeHost {
protected:
    void SetUp() override {
        GaugeHost::SetUp();
        gauge->set_Width(400);
        gauge->set_Height(300);
        gauge->set_BandThickness(8);
        gauge->set_OnChangingBandIndex([this](TObject* sender) {
            EXPECT_EQ(sender, gauge);
            log += std::to_string(gauge->get_CurrentBandIndex()) + " ";
        });
    }
    // The body's colour on the band at `value`, just outside the dial circle
    // (the ticks run inward from it).
    TColor BandColorAt(double value) {
        const double share = (gauge->FRadius + gauge->FBandPx / 4.0) / gauge->FRadius;
        const TPoint p = gauge->PointForValue(value, share);
        return PixelAt(gauge->FBodyBmp, p.x, p.y);
    }
    std::string log;
};

const TColor kRed = 0x000000FF, kBlue = 0x00FF0000, kGrey = 0x00808080;

TEST_F(BandsTest, AListReplacesTheThreeBandsAndClearingBringsThemBack) {
    const TColor mid = BandColorAt(50);
    EXPECT_EQ(mid, Rgb(gauge->get_MidBandColor()));
    gauge->ResetCounts();
    gauge->set_Bands({{10, 40, kBlue, "cold"}, {30, 60, kRed, "warm"}, {-50, 5, kGrey, "off scale"}});
    EXPECT_EQ(gauge->calls, "RPp");
    EXPECT_EQ(BandColorAt(21), kBlue);
    EXPECT_EQ(BandColorAt(35), kRed);  // the later band over the earlier one
    EXPECT_EQ(BandColorAt(51), kRed);
    EXPECT_EQ(BandColorAt(3), kGrey);  // clipped to the scale, drawn from its start
    EXPECT_NE(BandColorAt(85), Rgb(gauge->get_HighBandColor()));  // the three bands are gone
    EXPECT_EQ(gauge->get_Bands().size(), 3u);
    // The band options belong to the three bands.
    gauge->set_Options(gauge->get_Options() - TOptions{opShowMidBand, opShowMinBand, opShowHighBand});
    EXPECT_EQ(BandColorAt(21), kBlue);
    gauge->set_Options(AllOptions);
    gauge->ClearBands();
    EXPECT_TRUE(gauge->get_Bands().empty());
    EXPECT_EQ(BandColorAt(50), mid);
    EXPECT_EQ(BandColorAt(85), Rgb(gauge->get_HighBandColor()));
}

TEST_F(BandsTest, ReversedAndLogarithmicBandsLieUnderTheirValues) {
    gauge->set_FullScaleMin(1);
    gauge->set_FullScaleMax(1000);
    gauge->set_Bands({{2, 8, kBlue, ""}, {200, 900, kRed, ""}});
    gauge->set_ScaleType(stLogarithmic);
    for (const bool reversed : {false, true}) {
        gauge->set_Reversed(reversed);
        EXPECT_EQ(BandColorAt(4), kBlue) << reversed;
        EXPECT_EQ(BandColorAt(400), kRed) << reversed;
        EXPECT_NE(BandColorAt(30), kRed) << reversed;
        EXPECT_NE(BandColorAt(30), kBlue) << reversed;
    }
    // The three bands follow a reversed scale too.
    gauge->ClearBands();
    gauge->set_ScaleType(stLinear);
    gauge->set_FullScaleMin(0);
    gauge->set_FullScaleMax(100);
    gauge->set_LowBand(30);
    gauge->set_HighBand(80);
    EXPECT_EQ(BandColorAt(90), Rgb(gauge->get_HighBandColor()));
    EXPECT_EQ(BandColorAt(10), Rgb(gauge->get_LowBandColor()));
}

TEST_F(BandsTest, RefusedListsLeaveTheOldOne) {
    const std::vector<TGaugeBand> one{{10, 20, kRed, "a"}};
    gauge->set_Bands(one);
    gauge->ResetCounts();
    gauge->set_Bands(std::vector<TGaugeBand>(65, TGaugeBand{1, 2, kRed, ""}));
    gauge->set_Bands({{10, 20, kRed, "a"}, {30, 29, kBlue, "inverted"}});
    gauge->set_Bands({{kNaN, 20, kRed, ""}});
    gauge->set_Bands({{0, kNaN, kRed, ""}});
    gauge->set_Bands(one);
    EXPECT_TRUE(gauge->NothingRefreshed());
    EXPECT_EQ(gauge->get_Bands(), one);
    gauge->set_Bands(std::vector<TGaugeBand>(64, TGaugeBand{1, 2, kRed, ""}));
    EXPECT_EQ(gauge->get_Bands().size(), 64u);
    gauge->set_Bands({{5, 5, kRed, "a point"}, {-kInf, kInf, kBlue, "all"}});
    EXPECT_EQ(gauge->get_Bands().size(), 2u);
}

struct IndexStep {
    const char* what;
    void (*apply)(cls_VelmorGauge* g);
    int index;
    std::string events;  // the indices OnChangingBandIndex saw
};

// The band index after each step of a script, and the events on the way.
TEST_F(BandsTest, TheBandIndexFollowsValueLimitsAndBands) {
    const IndexStep steps[] = {
        {"no list", [](cls_VelmorGauge* g) { g->set_Value(20); }, -1, ""},
        {"list",
         [](cls_VelmorGauge* g) {
             g->set_Bands({{10, 40, kBlue, "a"}, {30, 60, kRed, "b"}});
         },
         0, "0 "},
        {"same band", [](cls_VelmorGauge* g) { g->set_Value(25); }, 0, ""},
        {"overlap: the later", [](cls_VelmorGauge* g) { g->set_Value(35); }, 1, "1 "},
        {"closed end", [](cls_VelmorGauge* g) { g->set_Value(60); }, 1, ""},
        {"outside", [](cls_VelmorGauge* g) { g->set_Value(61); }, -1, "-1 "},
        {"invalid keeps it", [](cls_VelmorGauge* g) { g->set_Value(kNaN); }, -1, ""},
        {"back", [](cls_VelmorGauge* g) { g->set_Value(12); }, 0, "0 "},
        {"limit clips the band", [](cls_VelmorGauge* g) { g->set_FullScaleMin(15); }, -1, "-1 "},
        {"limit back", [](cls_VelmorGauge* g) { g->set_FullScaleMin(0); }, 0, "0 "},
        {"beyond the scale", [](cls_VelmorGauge* g) { g->set_Value(150); }, -1, "-1 "},
        {"scale grows",
         [](cls_VelmorGauge* g) {
             g->set_Bands({{140, 200, kRed, "top"}});
             g->set_FullScaleMax(160);
         },
         0, "0 "},
        {"cleared", [](cls_VelmorGauge* g) { g->ClearBands(); }, -1, "-1 "},
    };
    for (const IndexStep& s : steps) {
        log.clear();
        s.apply(gauge);
        EXPECT_EQ(gauge->get_CurrentBandIndex(), s.index) << s.what;
        EXPECT_EQ(log, s.events) << s.what;
    }
}

TEST_F(BandsTest, TheThreeBandViewKeepsItsClassificationUnderAList) {
    std::string bands;
    gauge->set_OnChangingBand([&](TObject*) { bands += std::to_string(gauge->get_CurrentBand()); });
    gauge->set_Bands({{0, 100, kRed, "all"}});
    for (const double v : {10.0, 50.0, 90.0, 50.0}) gauge->set_Value(v);
    EXPECT_EQ(bands, "121");  // bnMid, bnHigh, bnMid: LowBand 30 and HighBand 80 as ever
    EXPECT_EQ(gauge->get_CurrentBandIndex(), 0);
    EXPECT_EQ(gauge->get_CurrentBandName(), "all");
    gauge->ClearBands();
    EXPECT_EQ(gauge->get_CurrentBandName(), "");
}

// ---- Copying ------------------------------------------------------------------

TEST_F(GaugeHost, AssignGaugeCopiesTheScale) {
    CountingGauge* source = AddGauge();
    source->set_FullScaleMin(2);
    source->set_ScaleType(stLogarithmic);
    source->set_Reversed(true);
    source->set_TickValues({2, 20, 50});
    source->set_Bands({{3, 9, 0x00123456, "x"}});
    gauge->AssignGauge(source);
    EXPECT_EQ(gauge->get_ScaleType(), stLogarithmic);
    EXPECT_EQ(gauge->get_FullScaleMin(), 2);
    EXPECT_TRUE(gauge->get_Reversed());
    EXPECT_EQ(gauge->get_TickValues(), source->get_TickValues());
    EXPECT_EQ(gauge->get_Bands(), source->get_Bands());
    // And back onto a linear scale from zero.
    CountingGauge* plain = AddGauge();
    gauge->AssignGauge(plain);
    EXPECT_EQ(gauge->get_ScaleType(), stLinear);
    EXPECT_EQ(gauge->get_FullScaleMin(), 0);
    EXPECT_FALSE(gauge->get_Reversed());
    EXPECT_TRUE(gauge->get_Bands().empty());
}

}  // namespace
}  // namespace velmor::test

namespace velmor::test {
namespace {

// ---- The scale's memory ----------------------------------------------------------

class FullGauge : public CountingGauge {
public:
    using cls_VelmorGauge::FFullRefresh;
    using CountingGauge::CountingGauge;
};

// The scale's drawn data are kept for redraws that change nothing of them.
// After each change of a setting that they are made from, the gauge's body
// must be that of a fresh gauge given the same settings (which has nothing
// kept to go wrong with).
TEST_F(GaugeHost, EveryChangeOfTheScalesSettingsDrawsTheScaleAnew) {
    const char saved = vcl::FormatSettings().DecimalSeparator;
    vcl::FormatSettings().DecimalSeparator = '.';
    auto* kept = new FullGauge(form.get());
    kept->FFullRefresh = true;
    kept->set_Width(300);
    kept->set_Height(260);
    const std::pair<const char*, std::function<void(cls_VelmorGauge*)>> changes[] = {
        {"maximum", [](cls_VelmorGauge* g) { g->set_FullScaleMax(250); }},
        {"minimum", [](cls_VelmorGauge* g) { g->set_FullScaleMin(5); }},
        {"high band", [](cls_VelmorGauge* g) { g->set_HighBand(120); }},
        {"low band", [](cls_VelmorGauge* g) { g->set_LowBand(60); }},
        {"band colour", [](cls_VelmorGauge* g) { g->set_MidBandColor(0x00336699); }},
        {"options", [](cls_VelmorGauge* g) { g->set_Options(AllOptions - TOptions{opShowSubTicks}); }},
        {"options back", [](cls_VelmorGauge* g) { g->set_Options(AllOptions); }},
        {"main ticks", [](cls_VelmorGauge* g) { g->set_NumMainTicks(7); }},
        {"sub ticks", [](cls_VelmorGauge* g) { g->set_NumSubTicks(3); }},
        {"precision", [](cls_VelmorGauge* g) { g->set_Precision(2); }},
        {"angle min", [](cls_VelmorGauge* g) { g->set_AngleMin(20); }},
        {"angle range", [](cls_VelmorGauge* g) { g->set_AngleRange(200); }},
        {"exceed", [](cls_VelmorGauge* g) { g->set_AngleExceed(12); }},
        {"reversed", [](cls_VelmorGauge* g) { g->set_Reversed(true); }},
        {"logarithmic", [](cls_VelmorGauge* g) { g->set_ScaleType(stLogarithmic); }},
        {"tick values",
         [](cls_VelmorGauge* g) {
             g->set_TickValues({5, 10, 50, 100, 200});
         }},
        {"bands",
         [](cls_VelmorGauge* g) {
             g->set_Bands({{5, 20, 0x00FF0000, "a"}, {100, 250, 0x000000FF, "b"}});
         }},
        {"band colour in the list",
         [](cls_VelmorGauge* g) {
             g->set_Bands({{5, 20, 0x0000FF00, "a"}});
         }},
        {"label format", [](cls_VelmorGauge* g) { g->set_TickLabelFormat("%1 V"); }},
        {"label notation", [](cls_VelmorGauge* g) { g->set_TickLabelNotation(tnScientific); }},
        {"size", [](cls_VelmorGauge* g) { g->set_Width(340); }},
        {"tick length", [](cls_VelmorGauge* g) { g->set_LengthMainTicks(22); }},
        {"linear",
         [](cls_VelmorGauge* g) {
             g->set_ScaleType(stLinear);
             g->set_TickValues({});
             g->set_TickLabelNotation(tnPlain);
         }},
        {"decimal comma",
         [](cls_VelmorGauge* g) {
             vcl::FormatSettings().DecimalSeparator = ',';
             g->set_Precision(3);
         }},
        {"separator alone", [](cls_VelmorGauge*) { vcl::FormatSettings().DecimalSeparator = '.'; }},
    };
    for (const auto& [what, change] : changes) {
        change(kept);
        // A fresh gauge drawn first, so that both draw the glyphs after
        // their first drawing; then the kept one draws its body again.
        auto* fresh = new FullGauge(form.get());
        fresh->FFullRefresh = true;
        fresh->AssignGauge(kept);
        fresh->set_Precision(kept->get_Precision());  // not copied by AssignGauge
        kept->Redraw();
        EXPECT_EQ(PixelBytes(kept->FBodyBmp), PixelBytes(fresh->FBodyBmp)) << what;
        delete fresh;
    }
    vcl::FormatSettings().DecimalSeparator = saved;
}

}  // namespace
}  // namespace velmor::test
