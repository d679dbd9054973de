// Needle shapes, further needles with their own springs, the settled event
// and the checked spring settings; what a small move of each kind of needle
// costs in restored bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "gauge_fixture.h"
#include "pixel_probe.h"

namespace velmor::test {
namespace {

constexpr TColor kBody = 0x00307030;
constexpr TColor kDisplay = 0x00400000;
constexpr TColor kPointer = 0x000000FF;
constexpr TColor kFurther = 0x00FF8800;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class NeedleGauge : public CountingGauge {
public:
    using cls_VelmorGauge::FIncrementalCompositions;
    using cls_VelmorGauge::TouchedBytes;
    using CountingGauge::CountingGauge;
};

class NeedleTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->set_ClientWidth(400);
        form->set_ClientHeight(300);
        gauge = new NeedleGauge(form.get());
        gauge->set_Width(240);
        gauge->set_Height(200);
        gauge->set_BodyColor(kBody);
        gauge->set_DisplayColor(kDisplay);
        gauge->set_PointerColor(kPointer);
        gauge->set_PointerWidth(4);
        gauge->set_Options(TOptions());
        gauge->set_AntiAliased(GetParam() == 3);
        S = gauge->FScale;
    }
    void TearDown() override { form.reset(); }

    TBitmap* body() const { return gauge->FBodyBmp; }
    TBitmap* compose() const { return gauge->FComposeBmp; }
    TPoint At(double radius, double angle) const {
        TPoint p;
        gauge->PolarToCartesian(radius, angle, &p);
        return p;
    }
    double AngleOfValue(double v) const { return gauge->AngleForValue(v) * std::numbers::pi / 180.0; }
    // The compose pixels that differ from the body.
    std::set<std::pair<int, int>> Drawn() const {
        std::set<std::pair<int, int>> out;
        for (const TPoint& p : Differences(compose(), body())) out.insert({p.x, p.y});
        return out;
    }
    // Runs the dynamics timer's steps until it stops (at most `limit`);
    // the number of steps taken.
    int RunTimer(int limit = 1000) {
        int n = 0;
        while (gauge->FDynTimer->get_Enabled() && n < limit) {
            gauge->DynamicModel(nullptr);
            ++n;
        }
        return n;
    }

    std::unique_ptr<vcl::TForm> form;
    NeedleGauge* gauge = nullptr;
    int S = 1;
};

// ---- Shapes ------------------------------------------------------------------------

TEST_P(NeedleTest, EveryShapeKeepsToItsAxisAndNarrowsAsItShould) {
    struct Case {
        TNeedleShape shape;
        double tipShare;  // the needle's width near the tip against the root's, at most
    };
    for (const Case& c : {Case{nsLine, 1.0}, Case{nsTapered, 0.6}, Case{nsTriangle, 0.35}}) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape);
        gauge->set_PointerShape(c.shape);
        gauge->set_Value(0.0);
        gauge->set_Value(50.0);  // straight up
        const TPoint tip(gauge->FPointerSegment.Left, gauge->FPointerSegment.Top);
        const TPoint root(gauge->FPointerSegment.Right, gauge->FPointerSegment.Bottom);
        ASSERT_EQ(tip.x, root.x);
        const double half = gauge->get_PointerWidth() * S / 2.0;
        const auto drawn = Differences(compose(), body());
        ASSERT_FALSE(drawn.empty());
        for (const TPoint& p : drawn) {
            ASSERT_LE(DistanceToSegment(p, root, tip), half + 1.5) << p.x << "," << p.y;
            ASSERT_EQ(PixelAt(compose(), p.x, p.y), Rgb(kPointer));
        }
        const auto across = [&](double t) {
            const int y = static_cast<int>(std::lround(root.y + t * (tip.y - root.y)));
            return CountColor(compose(), TRect(0, y, compose()->get_Width(), y + 1), kPointer);
        };
        EXPECT_NEAR(across(0.05), 4 * S, 1 + S);
        EXPECT_LE(across(0.9), c.tipShare * across(0.05) + 1);
        EXPECT_GE(across(0.5), 1);
    }
    // The line is the needle of before: its pixels as a 4-pixel pen draws them.
    gauge->set_PointerShape(nsLine);
    const auto line = Drawn();
    TBitmap expect;
    expect.Assign(body());
    TCanvas* c = expect.get_Canvas();
    c->get_Pen()->set_Width(4 * S);
    c->get_Pen()->set_Color(kPointer);
    c->MoveTo(gauge->FPointerSegment.Right, gauge->FPointerSegment.Bottom);
    c->LineTo(gauge->FPointerSegment.Left, gauge->FPointerSegment.Top);
    EXPECT_EQ(PixelBytes(&expect), PixelBytes(compose()));
    EXPECT_FALSE(line.empty());
}

TEST_P(NeedleTest, ShapeIsRefusedOutsideItsRangeAndRedrawsOnlyTheNeedle) {
    gauge->ResetCounts();
    gauge->set_PointerShape(nsTriangle);
    EXPECT_EQ(gauge->calls, "Pp");
    gauge->ResetCounts();
    gauge->set_PointerShape(nsTriangle);
    gauge->set_PointerShape(static_cast<TNeedleShape>(7));
    EXPECT_TRUE(gauge->NothingRefreshed());
    EXPECT_EQ(gauge->get_PointerShape(), nsTriangle);
}

// ---- Further needles ------------------------------------------------------------------

TEST_P(NeedleTest, FurtherNeedlesAreKeptUpToTheLimitAndRefuseBadSettings) {
    const TNeedle bad[] = {
        {10.0, kFurther, -1, 1.0, nsLine},
        {10.0, kFurther, 2, 0.0, nsLine},
        {10.0, kFurther, 2, 1.01, nsLine},
        {10.0, kFurther, 2, kNaN, nsLine},
        {10.0, kFurther, 2, 1.0, static_cast<TNeedleShape>(3)},
        {10.0, kFurther, 20000000, 1.0, nsLine},
    };
    for (const TNeedle& n : bad) EXPECT_EQ(gauge->AddNeedle(n), -1);
    EXPECT_EQ(gauge->get_NeedleCount(), 0);
    for (int i = 0; i < cls_VelmorGauge::MaxNeedles; ++i)
        ASSERT_EQ(gauge->AddNeedle({i * 5.0, kFurther, 1, 0.5, nsLine}), i);
    EXPECT_EQ(gauge->AddNeedle({1.0, kFurther, 1, 0.5, nsLine}), -1);
    EXPECT_EQ(gauge->get_Needle(3).Value, 15.0);
    EXPECT_EQ(gauge->get_Needle(-1), TNeedle{});
    EXPECT_EQ(gauge->get_Needle(16), TNeedle{});
    // set_Needle refuses what AddNeedle refuses, and bad indexes.
    gauge->ResetCounts();
    for (const TNeedle& n : bad) gauge->set_Needle(3, n);
    gauge->set_Needle(16, {1.0, kFurther, 1, 0.5, nsLine});
    gauge->set_Needle(3, gauge->get_Needle(3));  // unchanged
    gauge->set_NeedleValue(-1, 4.0);
    EXPECT_TRUE(gauge->NothingRefreshed());
    EXPECT_EQ(gauge->get_Needle(3).Value, 15.0);
    gauge->RemoveNeedle(3);
    EXPECT_EQ(gauge->get_NeedleCount(), 15);
    EXPECT_EQ(gauge->get_Needle(3).Value, 20.0);
    gauge->RemoveNeedle(15);  // no such needle
    EXPECT_EQ(gauge->get_NeedleCount(), 15);
    gauge->ClearNeedles();
    EXPECT_EQ(gauge->get_NeedleCount(), 0);
}

TEST_P(NeedleTest, AFurtherNeedleShowsItsValueUnlessNaNAndIsHeldAtTheEndStops) {
    gauge->set_Value(10.0);
    ASSERT_EQ(gauge->AddNeedle({70.0, kFurther, 3, 0.8, nsTriangle}), 0);
    const auto shownAt = [&](double angle) {
        const TPoint p = At(gauge->FHubRadiusPx + 0.3 * (0.8 * gauge->FRadius - gauge->FHubRadiusPx), angle);
        return NearColor(compose(), p.x, p.y, kFurther, 1);
    };
    EXPECT_TRUE(shownAt(AngleOfValue(70.0)));
    // Shorter than the dial: nothing of it near the dial circle.
    const TPoint outer = At(0.95 * gauge->FRadius, AngleOfValue(70.0));
    EXPECT_FALSE(NearColor(compose(), outer.x, outer.y, kFurther, 2 * S));
    gauge->set_NeedleValue(0, 250.0);
    EXPECT_TRUE(shownAt(gauge->FAngleMinRad + gauge->FAngleRangeRad + gauge->FAngleExceedRad));
    gauge->set_NeedleValue(0, -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(shownAt(gauge->FAngleMinRad - gauge->FAngleExceedRad));
    gauge->set_NeedleValue(0, kNaN);
    EXPECT_EQ(CountColor(compose(), Whole(compose()), kFurther), 0);
    // The main needle's NaN hides the main needle alone.
    gauge->set_NeedleValue(0, 30.0);
    gauge->set_Value(kNaN);
    EXPECT_TRUE(shownAt(AngleOfValue(30.0)));
    EXPECT_EQ(CountColor(compose(), Whole(compose()), kPointer), 0);
    // Drawn under the main needle.
    gauge->set_Value(30.0);
    EXPECT_TRUE(NearColor(compose(), At(0.5 * gauge->FRadius, AngleOfValue(30.0)).x,
                          At(0.5 * gauge->FRadius, AngleOfValue(30.0)).y, kPointer, 0));
}

TEST_P(NeedleTest, FurtherNeedlesFollowANewLayoutAndAreCopiedByAssignGauge) {
    ASSERT_EQ(gauge->AddNeedle({40.0, kFurther, 3, 0.8, nsTapered}), 0);
    gauge->set_PointerShape(nsTapered);
    gauge->set_FullScaleMax(200.0);
    const TPoint p = At(0.5 * gauge->FRadius, AngleOfValue(40.0));
    EXPECT_TRUE(NearColor(compose(), p.x, p.y, kFurther, 1));
    auto* copy = new NeedleGauge(form.get());
    copy->AssignGauge(gauge);
    EXPECT_EQ(copy->get_NeedleCount(), 1);
    EXPECT_EQ(copy->get_Needle(0), gauge->get_Needle(0));
    EXPECT_EQ(copy->get_PointerShape(), nsTapered);
}

// ---- Dynamics and the settled event ----------------------------------------------------

TEST_P(NeedleTest, FurtherNeedlesSwingOnTheirOwnSpringsAndSettleOnce) {
    int settled = 0;
    gauge->set_OnSettled([&](TObject*) { ++settled; });
    ASSERT_EQ(gauge->AddNeedle({0.0, kFurther, 2, 1.0, nsLine}), 0);
    gauge->set_EnableDynamic(true);
    EXPECT_TRUE(gauge->get_NeedleSettled());
    const double mainAngle = gauge->FModel.Angle;
    gauge->set_NeedleValue(0, 50.0);
    EXPECT_FALSE(gauge->get_NeedleSettled());
    // The same motion as the main needle's from 0 to 50: 45 steps.
    EXPECT_EQ(RunTimer(), 45);
    EXPECT_EQ(gauge->FModel.Angle, mainAngle);  // the main needle at rest was not stepped
    EXPECT_TRUE(gauge->get_NeedleSettled());
    EXPECT_EQ(settled, 1);

    // Both moving: one event when the last comes to rest, and the main
    // needle, once at rest, waits there while the other still moves.
    gauge->set_Value(50.0);
    for (int i = 0; i < 10; ++i) gauge->DynamicModel(nullptr);
    gauge->set_NeedleValue(0, 100.0);
    EXPECT_GT(RunTimer(), 35);  // beyond the main needle's rest, 35 steps on
    EXPECT_EQ(settled, 2);
    EXPECT_NEAR(gauge->FModel.Angle, AngleOfValue(50.0), 0.01);
    const double rest = gauge->FModel.Angle;
    gauge->set_NeedleValue(0, 60.0);
    RunTimer();
    EXPECT_EQ(gauge->FModel.Angle, rest);
    EXPECT_EQ(settled, 3);

    // Switched off mid-swing: at the targets at once, settled.
    gauge->set_NeedleValue(0, 10.0);
    gauge->set_Value(90.0);
    gauge->DynamicModel(nullptr);
    gauge->set_EnableDynamic(false);
    EXPECT_TRUE(gauge->get_NeedleSettled());
    EXPECT_EQ(settled, 4);
    EXPECT_EQ(gauge->FModel.Angle, gauge->FModel.Target);
    // Switching again, at rest, is no motion coming to an end.
    gauge->set_EnableDynamic(true);
    gauge->set_EnableDynamic(false);
    EXPECT_EQ(settled, 4);
}

TEST_P(NeedleTest, TheMainNeedleSettlesOnceAfterItsSteps) {
    int settled = 0;
    gauge->set_OnSettled([&](TObject*) { ++settled; });
    gauge->set_EnableDynamic(true);
    gauge->set_Value(50.0);
    int n = 0;
    while (gauge->FDynTimer->get_Enabled()) {
        EXPECT_EQ(settled, 0);
        gauge->DynamicModel(nullptr);
        ++n;
    }
    EXPECT_EQ(n, 45);
    EXPECT_EQ(settled, 1);
    // Direct mode: nothing moves, nothing settles.
    gauge->set_EnableDynamic(false);
    gauge->set_Value(60.0);
    EXPECT_EQ(settled, 1);
    EXPECT_TRUE(gauge->get_NeedleSettled());
}

// ---- The spring ---------------------------------------------------------------------

// Whether the spring step brings a needle released 1 rad from its target
// to rest there (a NaN or an escape is no rest).
bool SimulatedSettles(double kT, double kF) {
    TPointerModel m;
    m.kT = kT;
    m.kF = kF;
    m.Target = 1.0;
    for (int i = 0; i < 100000; ++i)
        if (!m.Step()) return std::fabs(m.Target - m.Angle) <= 0.01;
    return false;
}

TEST(SpringTest, TheSettlingConditionIsTheStepsOwn) {
    const double dt = TPointerModel{}.Dt;
    for (double kT : {0.5, 10.0, 100.0, 1000.0, 3000.0, 4000.0, 4300.0, 4500.0, 6000.0})
        for (double kF : {0.0, 0.5, 5.0, 10.0, 30.0, 60.0, 66.0, 67.0, 80.0}) {
            SCOPED_TRACE(testing::Message() << "kT " << kT << " kF " << kF);
            EXPECT_EQ(cls_VelmorGauge::SpringSettles(kT, kF, dt), SimulatedSettles(kT, kF));
        }
    for (double bad : {-1.0, 0.0, kNaN, std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(cls_VelmorGauge::SpringSettles(bad, 10.0, dt));
        EXPECT_FALSE(cls_VelmorGauge::SpringSettles(100.0, bad, dt));
    }
}

TEST_P(NeedleTest, SpringSettingsRefuseWhatCannotSettle) {
    EXPECT_EQ(gauge->get_SpringStiffness(), 100.0);
    EXPECT_EQ(gauge->get_SpringDamping(), 10.0);
    for (double bad : {-1.0, 0.0, kNaN, std::numeric_limits<double>::infinity(), 4300.0}) {
        gauge->set_SpringStiffness(bad);
        EXPECT_EQ(gauge->get_SpringStiffness(), 100.0) << bad;
    }
    for (double bad : {-1.0, 0.0, kNaN, 67.0}) {
        gauge->set_SpringDamping(bad);
        EXPECT_EQ(gauge->get_SpringDamping(), 10.0) << bad;
    }
    // A pair: less damping makes room for more stiffness.
    gauge->set_SpringDamping(1.0);
    gauge->set_SpringStiffness(4300.0);
    EXPECT_EQ(gauge->get_kT(), 4300.0);
    EXPECT_EQ(gauge->get_kF(), 1.0);
    gauge->set_SpringDamping(10.0);  // 4300 * dt^2 + 2 * 10 * dt > 4
    EXPECT_EQ(gauge->get_kF(), 1.0);
    // kT and kF themselves stay unchecked.
    gauge->set_kF(0.0);
    EXPECT_EQ(gauge->get_SpringDamping(), 0.0);
}

// ---- What a small move costs -------------------------------------------------------------

// A move of 1 % of the scale restores at most twice the bytes of the pixels
// a needle drawn as a polygon sweeps over (all it covers on the way, both
// ends included), at 1x and anti-aliased: the polygon's reach follows its
// outline row band by row band, in bands of few rows wherever a polygon is
// drawn. (The line keeps the reach it had, about 2.1 times at 3x.)
TEST_P(NeedleTest, ASmallMoveRestoresAtMostTwiceTheSweptPixels) {
    struct Case {
        const char* name;
        bool further;
        TNeedleShape shape;
        int width;
    };
    const Case cases[] = {
        {"tapered", false, nsTapered, 6},
        {"triangle", false, nsTriangle, 8},
        {"further tapered", true, nsTapered, 5},
        {"further triangle", true, nsTriangle, 7},
    };
    const int bpp = BytesPerPixel(compose());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gauge->ClearNeedles();
        if (c.further) {
            gauge->set_Value(kNaN);
            ASSERT_EQ(gauge->AddNeedle({40.0, kFurther, c.width, 0.9, c.shape}), 0);
        } else {
            gauge->set_PointerShape(c.shape);
            gauge->set_PointerWidth(c.width);
        }
        const auto moveTo = [&](double v) {
            if (c.further)
                gauge->set_NeedleValue(0, v);
            else
                gauge->set_Value(v);
        };
        for (double from : {12.0, 40.0, 50.0, 71.0}) {
            SCOPED_TRACE(testing::Message() << "from " << from);
            // The pixels swept: the needle's at every tenth of the way.
            std::set<std::pair<int, int>> swept;
            for (int k = 0; k <= 10; ++k) {
                moveTo(from + k * 0.1);
                const auto d = Drawn();
                swept.insert(d.begin(), d.end());
            }
            moveTo(from);
            const unsigned incremental = gauge->FIncrementalCompositions;
            const std::uint64_t before = gauge->TouchedBytes();
            moveTo(from + 1.0);
            ASSERT_EQ(gauge->FIncrementalCompositions, incremental + 1);
            const double touched = static_cast<double>(gauge->TouchedBytes() - before);
            EXPECT_LE(touched, 2.0 * static_cast<double>(swept.size() * bpp))
                << touched / static_cast<double>(swept.size() * bpp) << " times the swept bytes";
        }
    }
}

// ---- The value's arc ---------------------------------------------------------------

TEST_P(NeedleTest, TheValueArcRunsFromItsOriginToTheNeedleInTheBandsColour) {
    constexpr TColor kLow = 0x00118811, kMid = 0x00881111, kArc = 0x00CC00CC;
    gauge->set_LowBandColor(kLow);
    gauge->set_MidBandColor(kMid);
    gauge->set_Options(TOptions{opShowHub});  // no bands in the body: the arc's colours alone
    gauge->set_Value(60.0);
    gauge->set_ValueArc(true);
    const double outer = gauge->FRadius - gauge->FBandPx / 2.0 - gauge->FScale;
    const double inner = outer - 6.0 * gauge->FScale;
    // Every arc pixel in the ring between the two angles, in the band's colour.
    const auto check = [&](double from, double to, TColor color) {
        int count = 0;
        for (const TPoint& p : Differences(compose(), body())) {
            if (PixelAt(compose(), p.x, p.y) != Rgb(color)) continue;
            ++count;
            const double dx = p.x - gauge->FCenter.x, dy = p.y - gauge->FCenter.y;
            const double r = std::hypot(dx, dy);
            ASSERT_GE(r, inner - 0.01) << p.x << "," << p.y;
            ASSERT_LT(r, outer + 0.01) << p.x << "," << p.y;
            double a = std::atan2(-dy, -dx);
            while (a < from - 0.1) a += 2 * std::numbers::pi;
            ASSERT_GE(a, from - 1.0 / r) << p.x << "," << p.y;
            ASSERT_LE(a, to + 1.0 / r) << p.x << "," << p.y;
        }
        // Most of the ring's area between the angles.
        EXPECT_GT(count, 0.8 * (to - from) / 2 * (outer * outer - inner * inner));
    };
    check(AngleOfValue(0.0), AngleOfValue(60.0), kMid);
    gauge->set_Value(20.0);
    check(AngleOfValue(0.0), AngleOfValue(20.0), kLow);
    // A band limit moved past the value: the band it lies in now.
    gauge->set_LowBand(10.0);
    check(AngleOfValue(0.0), AngleOfValue(20.0), kMid);
    // A bipolar meter's zero, either way; a colour of its own.
    gauge->set_ValueArcOrigin(50.0);
    gauge->set_ValueArcColor(kArc);
    check(AngleOfValue(20.0), AngleOfValue(50.0), kArc);
    gauge->set_Value(75.0);
    check(AngleOfValue(50.0), AngleOfValue(75.0), kArc);
    // Hidden with the needle; refused settings.
    gauge->set_Value(kNaN);
    EXPECT_EQ(CountColor(compose(), Whole(compose()), kArc), 0);
    gauge->ResetCounts();
    for (double bad : {-1.0, 100.5, std::numeric_limits<double>::infinity()}) gauge->set_ValueArcOrigin(bad);
    gauge->set_ValueArcWidth(0);
    EXPECT_TRUE(gauge->NothingRefreshed());
    EXPECT_EQ(gauge->get_ValueArcOrigin(), 50.0);
    EXPECT_EQ(gauge->get_ValueArcWidth(), 6);
    gauge->set_ValueArcOrigin(kNaN);  // the scale's minimum again
    EXPECT_TRUE(std::isnan(gauge->get_ValueArcOrigin()));
}

// With a band list the arc takes the colour of the listed band the value
// lies in as the bands and limits are now (held within the limits), the
// pointer's colour outside every band; each change draws it so at once,
// also when a list or a limit puts the value into a band or out of one.
TEST_P(NeedleTest, TheValueArcTakesTheColourOfTheListedBandTheValueLiesIn) {
    constexpr TColor kRed = 0x000000CC, kGreen = 0x0000AA00, kNeedle = 0x00AA5500;
    gauge->set_PointerColor(kNeedle);
    gauge->set_Options(TOptions{opShowHub});  // no bands in the body
    gauge->set_Value(60.0);
    gauge->set_ValueArc(true);
    const double outer = gauge->FRadius - gauge->FBandPx / 2.0 - gauge->FScale;
    const double inner = outer - 6.0 * gauge->FScale;
    // The colour most of the arc's ring has.
    const auto arc = [&] {
        std::map<std::uint32_t, int> count;
        for (const TPoint& p : Differences(compose(), body())) {
            const double r = std::hypot(p.x - gauge->FCenter.x, p.y - gauge->FCenter.y);
            if (r >= inner + 1 && r < outer - 1) ++count[PixelAt(compose(), p.x, p.y)];
        }
        std::uint32_t most = 0;
        int n = 0;
        for (const auto& [c, k] : count)
            if (k > n) std::tie(most, n) = std::tie(c, k);
        return most;
    };
    const TGaugeBand red{40, 80, kRed, "red"}, green{70, 90, kGreen, "green"}, high{100, 150, kGreen, "high"};
    const struct {
        const char* what;
        std::function<void()> act;
        TColor expected;
    } steps[] = {
        {"a list whose band holds the value", [&] { gauge->set_Bands({red}); }, kRed},
        {"a list with the value in no band", [&] { gauge->set_Bands({green}); }, kNeedle},
        {"a value into the band", [&] { gauge->set_Value(75.0); }, kGreen},
        {"the later of two bands that hold it",
         [&] {
             gauge->set_Bands({green, red});
         },
         kRed},
        {"a value on the maximum, in a band beyond it",
         [&] {
             gauge->set_Bands({high});
             gauge->set_Value(100.0);
         },
         kGreen},
        {"a maximum that leaves the band out of the scale", [&] { gauge->set_FullScaleMax(90.0); }, kNeedle},
        {"the maximum back", [&] { gauge->set_FullScaleMax(100.0); }, kGreen},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(arc(), Rgb(step.expected));
    }
}

// A move of 1 % of the scale with the value's arc on restores, beyond what
// the needle alone restores, at most twice the bytes of the arc's pixels
// that change: the arc adds only the span between its end's two places.
TEST_P(NeedleTest, TheValueArcRestoresOnlyTheSpanThatChanged) {
    constexpr TColor kArc = 0x00CC00CC;
    gauge->set_PointerShape(nsTriangle);
    gauge->set_PointerWidth(6);
    gauge->set_ValueArcColor(kArc);
    gauge->set_ValueArcWidth(8);
    const int bpp = BytesPerPixel(compose());
    const auto arcPixels = [&] {
        std::set<std::pair<int, int>> out;
        for (const TPoint& p : Differences(compose(), body()))
            if (PixelAt(compose(), p.x, p.y) == Rgb(kArc)) out.insert({p.x, p.y});
        return out;
    };
    for (double from : {12.0, 40.0, 71.0}) {
        SCOPED_TRACE(testing::Message() << "from " << from);
        double touched[2] = {0, 0};
        std::size_t changed = 0;
        for (int arc = 0; arc < 2; ++arc) {
            gauge->set_ValueArc(arc == 1);
            gauge->set_Value(from);
            const auto before = arcPixels();
            const std::uint64_t t0 = gauge->TouchedBytes();
            gauge->set_Value(from + 1.0);
            touched[arc] = static_cast<double>(gauge->TouchedBytes() - t0);
            const auto after = arcPixels();
            for (const auto& p : before) changed += after.count(p) == 0 ? 1 : 0;
            for (const auto& p : after) changed += before.count(p) == 0 ? 1 : 0;
        }
        ASSERT_GT(changed, 0u);
        EXPECT_LE(touched[1] - touched[0], 2.0 * static_cast<double>(changed * bpp))
            << (touched[1] - touched[0]) / static_cast<double>(changed * bpp)
            << " times the arc's changed bytes";
    }
}

// ---- Over range ----------------------------------------------------------------------

TEST_P(NeedleTest, OverRangeReadsTheSideAndShowsATellTaleAtThatEnd) {
    constexpr TColor kTell = 0x0000CCFF;
    gauge->set_OverRangeColor(kTell);
    struct Case {
        double value;
        int overRange;
    };
    for (const bool shown : {false, true}) {
        gauge->set_ShowOverRange(shown);
        for (const Case c :
             {Case{50.0, 0}, Case{100.0, 0}, Case{100.5, 1}, Case{-3.0, -1}, Case{0.0, 0}, Case{kNaN, 0}}) {
            SCOPED_TRACE(testing::Message() << "value " << c.value << (shown ? " shown" : ""));
            gauge->set_Value(c.value);
            EXPECT_EQ(gauge->get_OverRange(), c.overRange);
            const int pixels = CountColor(compose(), Whole(compose()), kTell);
            if (!shown || c.overRange == 0) {
                EXPECT_EQ(pixels, 0);
                continue;
            }
            EXPECT_GT(pixels, 10 * S * S);
            // Near the end of the arc the value lies beyond.
            const double end = AngleOfValue(c.overRange > 0 ? 100.0 : 0.0);
            const TPoint p = At(gauge->FRadius - gauge->FBandPx / 2.0 - 5.0 * S, end);
            EXPECT_TRUE(NearColor(compose(), p.x, p.y, kTell, 2 * S));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, NeedleTest, ::testing::Values(1, 3), [](const ::testing::TestParamInfo<int>& p) {
    return std::to_string(p.param) + "x";
});

}  // namespace
}  // namespace velmor::test
