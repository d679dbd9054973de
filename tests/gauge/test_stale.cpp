// Timed behaviour on a controlled clock: stale values (the deadline after the
// last value, the muted needle and the dash, what ends it), the peak hold's
// hold and fall back, and the timers that run meanwhile.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "gauge_fixture.h"
#include "pixel_probe.h"
#include "vcl/extctrls.h"

namespace velmor::test {
namespace {

constexpr TColor kPointer = 0x000000FF;
constexpr TColor kMuted = 0x00777777;

class StaleTest : public GaugeHost {
protected:
    void SetUp() override {
        GaugeHost::SetUp();
        gauge->set_Width(240);
        gauge->set_Height(200);
        gauge->set_PointerColor(kPointer);
        gauge->set_PointerWidth(4);
        gauge->set_Options(TOptions());
        gauge->set_StaleColor(kMuted);
        gauge->set_Clock([this] { return now; });
        gauge->set_OnStaleChanged([this](TObject*) { ++changes; });
    }
    // The gauge's timers that are running.
    int ActiveTimers() const {
        int n = 0;
        for (int i = 0; i < gauge->get_ComponentCount(); ++i)
            if (auto* t = dynamic_cast<vcl::TTimer*>(gauge->get_Components(i)); t && t->get_Enabled()) ++n;
        return n;
    }
    int NeedlePixels(TColor c) const { return CountColor(gauge->FComposeBmp, Whole(gauge->FComposeBmp), c); }

    std::int64_t now = 1000;
    int changes = 0;
};

TEST_F(StaleTest, AValueGoesStaleAtItsDeadlineAndTheNextValueEndsIt) {
    gauge->set_StaleAfterMs(500);
    EXPECT_EQ(ActiveTimers(), 1);  // the deadline, single-shot
    now = 1200;
    gauge->set_Value(40.0);
    // The timer fires at the first deadline: 300 ms are left by the clock.
    now = 1500;
    gauge->StaleCheck(nullptr);
    EXPECT_FALSE(gauge->get_Stale());
    EXPECT_EQ(ActiveTimers(), 1);
    now = 1700;
    gauge->ResetCounts();
    gauge->StaleCheck(nullptr);
    EXPECT_TRUE(gauge->get_Stale());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(gauge->calls, "Pp");  // the needle alone, muted
    EXPECT_EQ(gauge->get_Hint(), "\xE2\x80\x94");
    EXPECT_GT(NeedlePixels(kMuted), 0);
    EXPECT_EQ(NeedlePixels(kPointer), 0);
    EXPECT_EQ(ActiveTimers(), 0);  // nothing runs while stale
    // No value (a NaN) leaves it stale; the next number ends it, and the
    // deadline is waited for again.
    gauge->set_Value(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(gauge->get_Stale());
    gauge->set_Value(41.0);
    EXPECT_FALSE(gauge->get_Stale());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(gauge->get_Hint(), gauge->ValueText(41.0));
    EXPECT_EQ(NeedlePixels(kMuted), 0);
    EXPECT_GT(NeedlePixels(kPointer), 0);
    EXPECT_EQ(ActiveTimers(), 1);
    now = 2300;
    gauge->StaleCheck(nullptr);
    EXPECT_TRUE(gauge->get_Stale());
    gauge->ResetCounts();
    gauge->set_Value(41.0);  // the same value: a steady sensor is not stale
    EXPECT_FALSE(gauge->get_Stale());
    EXPECT_EQ(gauge->calls, "Pp");
    EXPECT_EQ(changes, 4);
}

TEST_F(StaleTest, OffByDefaultAndWhenSetToZero) {
    auto* plain = AddGauge();
    plain->set_Value(10.0);
    EXPECT_EQ(plain->get_StaleAfterMs(), 0);
    EXPECT_FALSE(plain->get_Stale());
    for (int i = 0; i < plain->get_ComponentCount(); ++i)
        EXPECT_EQ(dynamic_cast<vcl::TTimer*>(plain->get_Components(i)) &&
                      plain->get_Components(i) != plain->FDynTimer,
                  false);

    gauge->set_StaleAfterMs(100);
    now += 200;
    gauge->StaleCheck(nullptr);
    ASSERT_TRUE(gauge->get_Stale());
    gauge->set_StaleAfterMs(-5);  // refused
    EXPECT_EQ(gauge->get_StaleAfterMs(), 100);
    gauge->set_StaleAfterMs(0);
    EXPECT_FALSE(gauge->get_Stale());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(ActiveTimers(), 0);
    now += 10000;
    gauge->StaleCheck(nullptr);
    EXPECT_FALSE(gauge->get_Stale());
}

TEST_F(StaleTest, NoTimerRunsOnAGaugeAtRest) {
    // Dynamics, further needles and the value's arc, all at rest.
    gauge->set_EnableDynamic(true);
    gauge->AddNeedle({30.0, 0x00FF8800, 2, 0.8, nsTriangle});
    gauge->set_ValueArc(true);
    gauge->set_Value(60.0);
    gauge->set_NeedleValue(0, 70.0);
    EXPECT_EQ(ActiveTimers(), 1);
    for (int i = 0; i < 1000 && gauge->FDynTimer->get_Enabled(); ++i) gauge->DynamicModel(nullptr);
    EXPECT_EQ(ActiveTimers(), 0);
    // With a stale deadline: one single-shot timer until the value is stale.
    gauge->set_StaleAfterMs(250);
    EXPECT_EQ(ActiveTimers(), 1);
    now += 250;
    gauge->StaleCheck(nullptr);
    EXPECT_EQ(ActiveTimers(), 0);
}

// Every indicator at once, each come to rest: the needles, the setpoint the
// user may move, the value's arc, the readout, the over-range tell-tale,
// peaks that fell back to the value and a value gone stale: no timer runs.
TEST_F(StaleTest, NoTimerRunsWithEveryIndicatorSettled) {
    gauge->set_EnableDynamic(true);
    gauge->set_Options(TOptions{opShowMinMax});
    gauge->set_PointerShape(nsTapered);
    gauge->AddNeedle({30.0, 0x00FF8800, 2, 0.8, nsTriangle});
    gauge->AddNeedle({80.0, 0x000088FF, 1, 0.6, nsLine});
    gauge->set_ValueArc(true);
    gauge->set_ReadoutVisible(true);
    gauge->set_Setpoint(45.0);
    gauge->set_Interactive(true);
    gauge->set_ShowOverRange(true);
    gauge->set_Value(60.0);
    gauge->Reset();
    gauge->set_PeakDecay(100.0);
    gauge->set_PeakHoldMs(100);
    gauge->set_StaleAfterMs(500);
    gauge->set_Value(90.0);  // a peak, at 1000
    gauge->set_Value(60.0);
    gauge->set_NeedleValue(1, 85.0);
    EXPECT_EQ(ActiveTimers(), 3);  // the needles' dynamics, the peak's hold, the stale deadline
    for (int i = 0; i < 1000 && gauge->FDynTimer->get_Enabled(); ++i) gauge->DynamicModel(nullptr);
    EXPECT_TRUE(gauge->get_NeedleSettled());
    // The hold and the fall back (30 units at 100 a second) end by 1400.
    now += 400;
    gauge->PeakCheck(nullptr);
    EXPECT_EQ(gauge->get_MaxValue(), 60.0);
    EXPECT_EQ(ActiveTimers(), 1);
    now += 100;
    gauge->StaleCheck(nullptr);
    EXPECT_TRUE(gauge->get_Stale());
    EXPECT_EQ(ActiveTimers(), 0);
}

TEST_F(StaleTest, PeaksHoldThenFallBackToTheValueAtTheDecayRate) {
    gauge->set_Options(TOptions{opShowMinMax});
    gauge->set_Value(50.0);
    gauge->Reset();
    gauge->set_PeakDecay(10.0);  // units a second
    gauge->set_PeakHoldMs(1000);
    EXPECT_EQ(ActiveTimers(), 0);  // both markers at the value
    gauge->set_Value(80.0);        // at 1000
    now = 1200;
    gauge->set_Value(30.0);
    gauge->set_Value(50.0);
    EXPECT_EQ(gauge->get_MaxValue(), 80.0);
    EXPECT_EQ(gauge->get_MinValue(), 30.0);
    EXPECT_EQ(ActiveTimers(), 1);
    now = 1800;
    gauge->ResetCounts();
    gauge->PeakCheck(nullptr);
    // Each holds from the moment the value left it (1200) until 2200.
    EXPECT_EQ(gauge->get_MaxValue(), 80.0);
    EXPECT_EQ(gauge->get_MinValue(), 30.0);
    EXPECT_TRUE(gauge->NothingRefreshed());
    now = 2500;
    gauge->PeakCheck(nullptr);
    EXPECT_DOUBLE_EQ(gauge->get_MaxValue(), 77.0);  // 0.3 s falling
    EXPECT_DOUBLE_EQ(gauge->get_MinValue(), 33.0);  // 0.3 s rising
    EXPECT_EQ(gauge->calls, "Pp");
    EXPECT_EQ(ActiveTimers(), 1);
    // A new peak while falling holds again.
    gauge->set_Value(90.0);
    now = 3000;
    gauge->PeakCheck(nullptr);
    EXPECT_EQ(gauge->get_MaxValue(), 90.0);
    gauge->set_Value(50.0);
    // Both meet the value, and the timer stops.
    now = 100000;
    gauge->PeakCheck(nullptr);
    EXPECT_EQ(gauge->get_MaxValue(), 50.0);
    EXPECT_EQ(gauge->get_MinValue(), 50.0);
    EXPECT_EQ(ActiveTimers(), 0);
    // Refused settings; off again: they hold until Reset.
    gauge->set_PeakDecay(0.0);
    gauge->set_PeakDecay(std::numeric_limits<double>::infinity());
    gauge->set_PeakHoldMs(-1);
    EXPECT_EQ(gauge->get_PeakDecay(), 10.0);
    EXPECT_EQ(gauge->get_PeakHoldMs(), 1000);
    gauge->set_PeakHoldMs(0);
    gauge->set_Value(70.0);
    gauge->set_Value(60.0);
    now = 1000000;
    gauge->PeakCheck(nullptr);
    EXPECT_EQ(gauge->get_MaxValue(), 70.0);
    EXPECT_EQ(ActiveTimers(), 0);
}

// OnExtremesChanged comes once after each step of a peak falling back, with
// both values stored by then; never for a check that moves neither, nor for
// the changes that a call makes (a value beyond them, Reset, Assign).
TEST_F(StaleTest, ExtremesChangedTellsEachStepOfAPeakFallingBack) {
    int calls = 0;
    double seenMax = 0, seenMin = 0;
    gauge->set_OnExtremesChanged([&](TObject*) {
        ++calls;
        seenMax = gauge->get_MaxValue();
        seenMin = gauge->get_MinValue();
    });
    CountingGauge* source = AddGauge();
    source->set_Value(90.0);
    source->set_Value(10.0);
    struct Step {
        const char* what;
        std::function<void()> act;
        int calls;  // how many events the step gives
        double max, min;
    };
    const auto at = [this](std::int64_t t) {
        return [this, t] {
            now = t;
            gauge->PeakCheck(nullptr);
        };
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Step steps[] = {
        {"a new largest value", [&] { gauge->set_Value(50.0); }, 0, 50, 0},
        {"Reset", [&] { gauge->Reset(); }, 0, 50, 50},
        {"Reset again", [&] { gauge->Reset(); }, 0, 50, 50},
        {"the same value, NaN",
         [&] { gauge->set_Value(50.0), gauge->set_Value(nan), gauge->set_Value(50.0); }, 0, 50, 50},
        {"peak hold on", [&] { gauge->set_PeakDecay(10.0), gauge->set_PeakHoldMs(1000); }, 0, 50, 50},
        {"a peak", [&] { gauge->set_Value(80.0); }, 0, 80, 50},
        {"a low", [&] { now = 1200, gauge->set_Value(30.0); }, 0, 80, 30},
        {"back inside", [&] { gauge->set_Value(50.0); }, 0, 80, 30},
        {"still held", at(1800), 0, 80, 30},
        {"both falling back", at(2500), 1, 77, 33},
        {"no time passed", at(2500), 0, 77, 33},
        {"falling on", at(2600), 1, 76, 34},
        {"down to the value", at(100000), 1, 50, 50},
        {"at rest", at(200000), 0, 50, 50},
        {"Assign", [&] { gauge->AssignGauge(source); }, 0, 90, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = calls;
        step.act();
        EXPECT_EQ(calls - before, step.calls);
        EXPECT_DOUBLE_EQ(gauge->get_MaxValue(), step.max);
        EXPECT_DOUBLE_EQ(gauge->get_MinValue(), step.min);
        if (step.calls > 0) {
            EXPECT_EQ(seenMax, gauge->get_MaxValue());
            EXPECT_EQ(seenMin, gauge->get_MinValue());
        }
    }
}

}  // namespace
}  // namespace velmor::test
