// The setpoint: its settings and refusals, the program's and the user's
// changes told apart by the events, the mouse on the arc, the steps (and the
// factors of a logarithmic scale), the marker and what moving it costs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <utility>

#include "gauge_fixture.h"
#include "pixel_probe.h"

namespace velmor::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr TColor kMark = 0x00FF00FF;

class SetpointGauge : public CountingGauge {
public:
    using cls_VelmorGauge::FIncrementalCompositions;
    using cls_VelmorGauge::TouchedBytes;
    using CountingGauge::CountingGauge;
};

// The events in the order fired: 'c' changed, 'e' edited, 'f' finished, 'm'
// the press.
class SetpointTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->set_ClientWidth(400);
        form->set_ClientHeight(300);
        gauge = new SetpointGauge(form.get());
        gauge->set_Width(240);
        gauge->set_Height(200);
        gauge->set_AntiAliased(GetParam() == 3);
        gauge->set_OnSetpointChanged([this](TObject*) { events += 'c'; });
        gauge->set_OnSetpointEdited([this](TObject*) { events += 'e'; });
        gauge->set_OnSetpointEditingFinished([this](TObject*) { events += 'f'; });
        gauge->set_OnMouseDown(
            [this](TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { events += 'm'; });
    }
    void TearDown() override { form.reset(); }

    // A left press, moves and the release at control points.
    void Press(TPoint p, vcl::TMouseButton b = vcl::mbLeft) {
        gauge->MouseDown(b, vcl::TShiftState(), p.x, p.y);
    }
    void Move(TPoint p) { gauge->SimulateMouseMove(vcl::TShiftState{vcl::ssLeft}, p.x, p.y); }
    void Release(TPoint p) { gauge->SimulateMouseUp(vcl::mbLeft, vcl::TShiftState(), p.x, p.y); }
    TPoint On(double value) const { return gauge->PointForValue(value, 1.0); }

    std::unique_ptr<vcl::TForm> form;
    SetpointGauge* gauge = nullptr;
    std::string events;
};

TEST_P(SetpointTest, SettingsTakeWhatTheyMayAndRefuseTheRest) {
    EXPECT_TRUE(std::isnan(gauge->get_Setpoint()));
    EXPECT_FALSE(gauge->get_Interactive());
    EXPECT_EQ(gauge->get_SetpointStep(), 1.0);
    EXPECT_TRUE(std::isnan(gauge->get_SetpointMinimum()));
    EXPECT_TRUE(std::isnan(gauge->get_SetpointMaximum()));
    EXPECT_EQ(gauge->SetpointLow(), 0.0);
    EXPECT_EQ(gauge->SetpointHigh(), 100.0);

    gauge->set_Setpoint(40);
    gauge->set_Setpoint(kInf);  // refused
    gauge->set_Setpoint(-kInf);
    EXPECT_EQ(gauge->get_Setpoint(), 40.0);
    gauge->set_Setpoint(250);  // held within the scale
    EXPECT_EQ(gauge->get_Setpoint(), 100.0);

    for (double step : {kNaN, kInf, 0.0, -2.0}) {
        gauge->set_SetpointStep(step);
        EXPECT_EQ(gauge->get_SetpointStep(), 1.0) << step;
    }
    gauge->set_SetpointStep(0.5);
    EXPECT_EQ(gauge->get_SetpointStep(), 0.5);

    gauge->set_SetpointMaximum(kInf);
    gauge->set_SetpointMinimum(-kInf);
    EXPECT_TRUE(std::isnan(gauge->get_SetpointMaximum()));
    EXPECT_TRUE(std::isnan(gauge->get_SetpointMinimum()));
    gauge->set_SetpointMaximum(60);  // the setpoint follows
    EXPECT_EQ(gauge->get_Setpoint(), 60.0);
    gauge->set_SetpointMinimum(70);  // beyond the maximum: refused
    EXPECT_TRUE(std::isnan(gauge->get_SetpointMinimum()));
    gauge->set_SetpointMinimum(20);
    EXPECT_EQ(gauge->SetpointLow(), 20.0);
    EXPECT_EQ(events, "ccc");  // 40, 250 held at 100, then at 60; the rest changed nothing

    // The scale's own end holds it while its limit is the scale's.
    gauge->set_SetpointMaximum(kNaN);
    gauge->set_Setpoint(95);
    gauge->set_FullScaleMax(80);
    EXPECT_EQ(gauge->get_Setpoint(), 80.0);

    // On a logarithmic scale a step is a factor above 1.
    gauge->set_FullScaleMin(1);
    gauge->set_ScaleType(stLogarithmic);
    for (double step : {0.5, 1.0}) {
        gauge->set_SetpointStep(step);
        EXPECT_EQ(gauge->get_SetpointStep(), 0.5) << step;
    }
    gauge->set_SetpointStep(2.0);
    EXPECT_EQ(gauge->get_SetpointStep(), 2.0);
}

TEST_P(SetpointTest, KeyStepsAreUserEditsWithinTheLimits) {
    gauge->set_Setpoint(50);
    events.clear();
    gauge->StepSetpoint(1);  // not interactive: nothing
    gauge->SetpointToMaximum();
    gauge->EditSetpoint(10);
    EXPECT_EQ(gauge->get_Setpoint(), 50.0);
    EXPECT_EQ(events, "");

    gauge->set_Interactive(true);
    gauge->set_SetpointStep(2.5);
    gauge->StepSetpoint(1);
    EXPECT_EQ(gauge->get_Setpoint(), 52.5);
    gauge->StepSetpoint(-cls_VelmorGauge::SetpointPageSteps);
    EXPECT_EQ(gauge->get_Setpoint(), 27.5);
    EXPECT_EQ(events, "cece");
    gauge->FinishSetpointEdit();  // the key's release
    gauge->FinishSetpointEdit();  // once only
    EXPECT_EQ(events, "cecef");

    gauge->set_SetpointMinimum(20);
    gauge->StepSetpoint(-100);  // held at the limit
    EXPECT_EQ(gauge->get_Setpoint(), 20.0);
    gauge->StepSetpoint(-1);  // at the limit already: no change, no event
    gauge->SetpointToMaximum();
    EXPECT_EQ(gauge->get_Setpoint(), 100.0);
    gauge->SetpointToMinimum();
    EXPECT_EQ(gauge->get_Setpoint(), 20.0);
    gauge->EditSetpoint(33.3);  // the accessible value interface's setting
    EXPECT_EQ(gauge->get_Setpoint(), 33.3);
    gauge->EditSetpoint(kNaN);  // refused
    EXPECT_EQ(gauge->get_Setpoint(), 33.3);
    gauge->set_Setpoint(44);  // the program's change: not an edit
    EXPECT_EQ(events, "cecefcecececec");

    // No setpoint: nothing to step.
    gauge->set_Setpoint(kNaN);
    events.clear();
    gauge->StepSetpoint(3);
    EXPECT_TRUE(std::isnan(gauge->get_Setpoint()));
    EXPECT_EQ(events, "");
}

TEST_P(SetpointTest, OnALogarithmicScaleAStepMultiplies) {
    gauge->set_FullScaleMin(0.1);
    gauge->set_FullScaleMax(1000);
    gauge->set_ScaleType(stLogarithmic);
    gauge->set_Interactive(true);
    gauge->set_Setpoint(10);
    gauge->StepSetpoint(1);  // a step of 1 there: a tenth of a decade
    EXPECT_NEAR(gauge->get_Setpoint(), std::pow(10.0, 1.1), 1e-9);
    gauge->set_SetpointStep(2);
    gauge->set_Setpoint(10);
    gauge->StepSetpoint(3);
    EXPECT_NEAR(gauge->get_Setpoint(), 80.0, 1e-9);
    gauge->StepSetpoint(-cls_VelmorGauge::SetpointPageSteps);
    EXPECT_NEAR(gauge->get_Setpoint(), 0.1, 1e-12);  // 80 / 1024 held at the minimum
}

TEST_P(SetpointTest, APressOnTheArcTakesTheSetpointAndADragMovesIt) {
    gauge->set_Setpoint(50);
    gauge->set_Interactive(true);
    events.clear();
    // The press is reported as before.
    Press(On(70));
    const double clicked = gauge->get_ClickedValue();
    EXPECT_NEAR(clicked, 70.0, 1.5);
    EXPECT_NEAR(gauge->get_Setpoint(), 70.0, 1.5);
    EXPECT_TRUE(gauge->get_SetpointDragging());
    EXPECT_EQ(events, "mce");
    // A drag follows the pointer's angle anywhere, held to the arc's ends.
    Move(gauge->PointForValue(30, 0.4));
    EXPECT_NEAR(gauge->get_Setpoint(), 30.0, 2.0);
    Move(gauge->PointForValue(-50, 0.8));
    EXPECT_EQ(gauge->get_Setpoint(), 0.0);
    Release(On(0));
    EXPECT_FALSE(gauge->get_SetpointDragging());
    EXPECT_EQ(events, "mcececef");
    Move(On(60));  // no drag any more
    EXPECT_EQ(gauge->get_Setpoint(), 0.0);

    // Off the arc (the hub), with another button, or not interactive: the
    // press alone.
    events.clear();
    Press(gauge->PointForValue(60, 0.0));
    Press(On(60), vcl::mbRight);
    gauge->set_Interactive(false);
    Press(On(60));
    Move(On(80));
    EXPECT_EQ(gauge->get_Setpoint(), 0.0);
    EXPECT_EQ(events, "mmm");
    EXPECT_NEAR(gauge->get_ClickedValue(), 60.0, 1.5);

    // Switched off in mid-drag, the drag ends.
    gauge->set_Interactive(true);
    events.clear();
    Press(On(20));
    gauge->set_Interactive(false);
    EXPECT_FALSE(gauge->get_SetpointDragging());
    EXPECT_EQ(events, "mcef");
}

TEST_P(SetpointTest, ThePlatformDeliversTheDragToTheControl) {
    gauge->set_Setpoint(50);
    gauge->set_Interactive(true);
    events.clear();
    gauge->SimulateMouseDown(vcl::mbLeft, vcl::TShiftState(), On(80).x, On(80).y);
    Move(On(25));
    Release(On(25));
    EXPECT_NEAR(gauge->get_Setpoint(), 25.0, 1.5);
    EXPECT_EQ(events, "mcecef");
}

TEST_P(SetpointTest, TheMarkerPointsAtTheArcInItsColourAndMovesAlone) {
    gauge->set_SetpointColor(kMark);
    gauge->set_Setpoint(kNaN);
    EXPECT_EQ(CountColor(gauge->FComposeBmp, Whole(gauge->FComposeBmp), Rgb(kMark)), 0);
    gauge->set_Setpoint(25);
    // Its tip just outside the dial circle at the setpoint's angle.
    const int S = gauge->FScale;
    TPoint tip;
    gauge->PolarToCartesian(gauge->FRadius + gauge->FBandPx / 2.0 + 3 * S,
                            gauge->AngleForValue(25) * std::numbers::pi / 180, &tip);
    EXPECT_TRUE(NearColor(gauge->FComposeBmp, tip.x, tip.y, Rgb(kMark), S));
    const int pixels = CountColor(gauge->FComposeBmp, Whole(gauge->FComposeBmp), Rgb(kMark));
    EXPECT_GT(pixels, 20 * S * S);
    EXPECT_LT(pixels, 60 * S * S);
    // Shown also while the value is invalid; outside the scale not.
    gauge->set_Value(kNaN);
    EXPECT_EQ(CountColor(gauge->FComposeBmp, Whole(gauge->FComposeBmp), Rgb(kMark)), pixels);
    gauge->set_SetpointMinimum(-50);
    gauge->set_Setpoint(-10);
    EXPECT_EQ(CountColor(gauge->FComposeBmp, Whole(gauge->FComposeBmp), Rgb(kMark)), 0);
}

// A move of 1 % of the scale restores at most twice the bytes of the pixels
// the marker sweeps over, at 1x and 3x alike, as the needles' bound.
TEST_P(SetpointTest, ASmallMoveRestoresAtMostTwiceTheSweptPixels) {
    gauge->set_Options(TOptions());
    gauge->set_Value(kNaN);  // the marker alone
    gauge->set_SetpointColor(kMark);
    const int bpp = BytesPerPixel(gauge->FComposeBmp);
    for (double from : {3.0, 27.0, 50.0, 88.0}) {
        SCOPED_TRACE(testing::Message() << "from " << from);
        std::set<std::pair<int, int>> swept;
        for (int k = 0; k <= 10; ++k) {
            gauge->set_Setpoint(from + k * 0.1);
            for (const TPoint& p : Differences(gauge->FComposeBmp, gauge->FBodyBmp)) swept.insert({p.x, p.y});
        }
        gauge->set_Setpoint(from);
        const unsigned incremental = gauge->FIncrementalCompositions;
        const std::uint64_t before = gauge->TouchedBytes();
        gauge->set_Setpoint(from + 1.0);
        ASSERT_EQ(gauge->FIncrementalCompositions, incremental + 1);
        const double touched = static_cast<double>(gauge->TouchedBytes() - before);
        EXPECT_LE(touched, 2.0 * static_cast<double>(swept.size() * bpp))
            << touched / static_cast<double>(swept.size() * bpp) << " times the swept bytes";
    }
}

// AssignGauge copies the setpoint's and the readout's settings, limits in
// either order (the copy's own limits may not admit the source's at first).
TEST_P(SetpointTest, AssignGaugeCopiesTheSetpointAndTheReadout) {
    gauge->set_SetpointMinimum(70);
    gauge->set_SetpointMaximum(90);
    gauge->set_Setpoint(80);
    gauge->set_SetpointStep(4);
    gauge->set_SetpointColor(kMark);
    gauge->set_Interactive(true);
    gauge->set_ReadoutVisible(true);
    gauge->set_ReadoutPlace(rpDialCentre);
    gauge->set_ReadoutUnits("bar");
    gauge->set_ReadoutSize(2.5);
    auto* copy = new SetpointGauge(form.get());
    copy->set_SetpointMinimum(10);
    copy->set_SetpointMaximum(20);
    copy->AssignGauge(gauge);
    EXPECT_EQ(copy->get_SetpointMinimum(), 70.0);
    EXPECT_EQ(copy->get_SetpointMaximum(), 90.0);
    EXPECT_EQ(copy->get_Setpoint(), 80.0);
    EXPECT_EQ(copy->get_SetpointStep(), 4.0);
    EXPECT_EQ(copy->get_SetpointColor(), kMark);
    EXPECT_TRUE(copy->get_Interactive());
    EXPECT_TRUE(copy->get_ReadoutVisible());
    EXPECT_EQ(copy->get_ReadoutPlace(), rpDialCentre);
    EXPECT_EQ(copy->get_ReadoutUnits(), "bar");
    EXPECT_EQ(copy->get_ReadoutSize(), 2.5);
}

INSTANTIATE_TEST_SUITE_P(, SetpointTest, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& p) { return p.param == 3 ? "3x" : "1x"; });

}  // namespace
}  // namespace velmor::test
