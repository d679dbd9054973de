// The pointer model: the value-to-angle map, the spring step and its stop
// tests, limit_value, and the dynamics driven through DynamicModel.
#include <cmath>
#include <limits>

#include "gauge_fixture.h"

namespace velmor::test {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kDeg = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(PointerModel, DefaultsAndMap) {
    TPointerModel m;
    EXPECT_EQ(m.Angle, 0.0);
    EXPECT_EQ(m.Target, 0.0);
    EXPECT_EQ(m.kT, 100.0);
    EXPECT_EQ(m.kF, 10.0);
    EXPECT_EQ(m.Gain, 1.0);
    EXPECT_EQ(m.Offset, 0.0);
    EXPECT_EQ(m.Velocity, 0.0);
    EXPECT_EQ(m.get_Dt(), 0.03);

    m.SetGain(0.5);
    m.SetOffset(1.0);
    EXPECT_DOUBLE_EQ(m.ValueToAngle(4.0), 3.0);
    EXPECT_DOUBLE_EQ(m.AngleToValue(3.0), 4.0);
}

TEST(PointerModel, SetGainRefusesExactlyZero) {
    TPointerModel m;
    m.SetGain(2.0);
    m.SetGain(0.0);
    EXPECT_EQ(m.Gain, 2.0);
    m.SetGain(-0.0);  // equals 0.0 too
    EXPECT_EQ(m.Gain, 2.0);
    m.SetGain(-3.0);
    EXPECT_EQ(m.Gain, -3.0);
    m.SetGain(1e-300);
    EXPECT_EQ(m.Gain, 1e-300);
    m.SetGain(kNaN);
    EXPECT_TRUE(std::isnan(m.Gain));
}

TEST(PointerModel, StepAtRestChangesNothing) {
    TPointerModel m;
    m.Angle = m.Target = 1.0;
    EXPECT_FALSE(m.Step());
    EXPECT_EQ(m.Angle, 1.0);
    EXPECT_EQ(m.Velocity, 0.0);
}

TEST(PointerModel, StepUpdatesSpeedFirstThenAngle) {
    TPointerModel m;
    m.Angle = 0.0;
    m.Target = 1.0;
    m.Velocity = 2.0;
    EXPECT_TRUE(m.Step());
    const double v = 2.0 + ((1.0 - 0.0) * 100.0 - 10.0 * 2.0) * 0.03;  // 4.4
    EXPECT_DOUBLE_EQ(m.Velocity, v);
    EXPECT_DOUBLE_EQ(m.Angle, 0.03 * v);  // moved with the new speed
}

TEST(PointerModel, StopTestsAreStrict) {
    // With Dt = 0 the step leaves the state as it is, so the stop tests see
    // exactly the values set here.
    struct Case {
        double distance, velocity;
        bool moving;
    };
    const Case cases[] = {
        {0.01, 0.001, false},  // both exactly on the limits: settled
        {-0.01, -0.001, false},  {0.0100001, 0.0, true}, {0.0, 0.0010001, true},
        {0.0, -0.0010001, true}, {kNaN, 0.0, false},  // a NaN fails its test
        {0.0, kNaN, false},
    };
    for (const Case& c : cases) {
        TPointerModel m;
        m.Dt = 0.0;
        m.Angle = 0.0;
        m.Target = c.distance;
        m.Velocity = c.velocity;
        EXPECT_EQ(m.Step(), c.moving) << c.distance << " " << c.velocity;
    }
}

TEST(PointerModel, NaNTargetSpreadsIntoAngleAndVelocity) {
    TPointerModel m;
    m.Target = kNaN;
    EXPECT_FALSE(m.Step());
    EXPECT_TRUE(std::isnan(m.Velocity));
    EXPECT_TRUE(std::isnan(m.Angle));
    m.Target = 1.0;  // nothing resets the speed: it stays NaN
    EXPECT_FALSE(m.Step());
    EXPECT_TRUE(std::isnan(m.Angle));
}

TEST(LimitValue, ClampsWithStrictTestsLowerFirst) {
    struct Case {
        double x, lo, hi, out;
    };
    const Case cases[] = {
        {-1.0, 0.0, 1.0, 0.0},
        {2.0, 0.0, 1.0, 1.0},
        {0.5, 0.0, 1.0, 0.5},
        {0.0, 0.0, 1.0, 0.0},
        {1.0, 0.0, 1.0, 1.0},
        // Lower bound above the upper: below lo becomes lo, everything else hi.
        {-5.0, 2.0, 1.0, 2.0},
        {1.5, 2.0, 1.0, 2.0},
        {2.0, 2.0, 1.0, 1.0},
        {7.0, 2.0, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        double x = c.x;
        cls_VelmorGauge::limit_value(&x, c.lo, c.hi);
        EXPECT_EQ(x, c.out) << c.x << " in " << c.lo << ".." << c.hi;
    }
    double x = kNaN;
    cls_VelmorGauge::limit_value(&x, 0.0, 1.0);
    EXPECT_TRUE(std::isnan(x));
}

// ---- Dynamics on a gauge ----------------------------------------------------

class DynamicsTest : public GaugeHost {
protected:
    double Lower() const { return gauge->FAngleMinRad - gauge->FAngleExceedRad; }
    double Upper() const { return gauge->FAngleMinRad + gauge->FAngleRangeRad + gauge->FAngleExceedRad; }
    bool TimerOn() const { return gauge->FDynTimer->get_Enabled(); }
};

TEST_F(DynamicsTest, SwingFromZeroToFifty) {
    gauge->set_EnableDynamic(true);
    gauge->set_Value(50.0);
    EXPECT_DOUBLE_EQ(gauge->FModel.Target, kHalfPi);
    EXPECT_DOUBLE_EQ(gauge->FModel.Angle, kPi / 6);  // still at rest until the first step
    ASSERT_TRUE(TimerOn());
    gauge->ResetCounts();

    int ticks = 0;
    double peak = gauge->FModel.Angle;
    while (TimerOn() && ticks < 1000) {
        gauge->DynamicModel(gauge);
        ++ticks;
        peak = std::max(peak, gauge->FModel.Angle);
    }
    EXPECT_EQ(ticks, 45);
    EXPECT_FALSE(TimerOn());
    EXPECT_NEAR(peak * kRadToDeg, 97.98, 0.005);
    EXPECT_LT(std::fabs(gauge->FModel.Angle - kHalfPi), 0.0004);
    EXPECT_LT(std::fabs(gauge->FModel.Velocity), 0.001);
    // Every tick recomposes the needle only.
    EXPECT_EQ(gauge->redrawPointers, 45);
    EXPECT_EQ(gauge->redraws, 0);
    EXPECT_EQ(gauge->updateDims, 0);
}

TEST_F(DynamicsTest, TheTimersHandlerIsOneDynamicStep) {
    gauge->set_EnableDynamic(true);
    gauge->set_Value(50.0);
    gauge->ResetCounts();
    const vcl::TNotifyEvent onTimer = gauge->FDynTimer->get_OnTimer();
    ASSERT_TRUE(static_cast<bool>(onTimer));
    onTimer(gauge->FDynTimer);
    const double v = (kHalfPi - kPi / 6) * 100.0 * 0.03;
    EXPECT_DOUBLE_EQ(gauge->FModel.Velocity, v);
    EXPECT_DOUBLE_EQ(gauge->FModel.Angle, kPi / 6 + 0.03 * v);
    EXPECT_EQ(gauge->redrawPointers, 1);
    EXPECT_EQ(gauge->redraws, 0);
}

TEST_F(DynamicsTest, SettledNeedleStopsTheTimerAfterOneTick) {
    gauge->set_EnableDynamic(true);
    gauge->FDynTimer->set_Enabled(true);  // Angle == Target, Velocity 0
    gauge->DynamicModel(gauge);
    EXPECT_FALSE(TimerOn());
    EXPECT_EQ(gauge->FModel.Angle, gauge->FModel.Target);
}

TEST_F(DynamicsTest, TargetBeyondTheClampKeepsTheTimerRunning) {
    gauge->set_EnableDynamic(true);
    gauge->set_Value(250.0);  // Target far beyond the end of the arc
    for (int i = 0; i < 300; ++i) gauge->DynamicModel(gauge);
    EXPECT_TRUE(TimerOn());
    EXPECT_DOUBLE_EQ(gauge->FModel.Angle, Upper());
    EXPECT_NEAR(gauge->FModel.Angle * kRadToDeg, 156.0, 1e-9);
}

TEST_F(DynamicsTest, TheEndStopTakesTheSpeed) {
    gauge->set_EnableDynamic(true);
    gauge->set_Value(250.0);
    int steps = 0;
    while (gauge->FModel.Angle < Upper() && steps < 100) {
        gauge->DynamicModel(gauge);
        ++steps;
    }
    EXPECT_EQ(steps, 4);  // the fourth step carries the needle past the stop
    EXPECT_DOUBLE_EQ(gauge->FModel.Angle, Upper());
    EXPECT_EQ(gauge->FModel.Velocity, 0.0);
    // Once the target is back within reach the needle swings from rest.
    gauge->set_Value(100.0);
    gauge->DynamicModel(gauge);
    EXPECT_LT(gauge->FModel.Velocity, 0.0);
    EXPECT_LT(gauge->FModel.Angle, Upper());
}

TEST_F(DynamicsTest, SwitchingOffJumpsToTargetWithoutClampAndKeepsVelocity) {
    gauge->set_EnableDynamic(true);
    gauge->set_Value(250.0);
    for (int i = 0; i < 3; ++i) gauge->DynamicModel(gauge);  // not yet at the end stop
    const double velocity = gauge->FModel.Velocity;
    ASSERT_NE(velocity, 0.0);
    gauge->ResetCounts();

    gauge->set_EnableDynamic(false);
    EXPECT_FALSE(TimerOn());
    EXPECT_EQ(gauge->FModel.Angle, gauge->FModel.Target);
    EXPECT_GT(gauge->FModel.Angle, Upper());  // not clamped here
    EXPECT_EQ(gauge->FModel.Velocity, velocity);
    EXPECT_EQ(gauge->redrawPointers, 1);
    EXPECT_EQ(gauge->redraws, 0);

    // The clamp applies again at the next value change.
    gauge->set_Value(260.0);
    EXPECT_DOUBLE_EQ(gauge->FModel.Angle, Upper());

    // Back on: the next motion starts with the speed that was left.
    gauge->set_EnableDynamic(true);
    gauge->set_Value(50.0);
    EXPECT_EQ(gauge->FModel.Velocity, velocity);
}

TEST_F(DynamicsTest, SwitchingOnMovesNothing) {
    gauge->set_Value(20.0);
    const double angle = gauge->FModel.Angle;
    gauge->ResetCounts();
    gauge->set_EnableDynamic(true);
    EXPECT_FALSE(TimerOn());
    EXPECT_EQ(gauge->FModel.Angle, angle);
    EXPECT_EQ(gauge->redrawPointers, 1);
    EXPECT_EQ(gauge->redraws, 0);

    gauge->ResetCounts();
    gauge->set_EnableDynamic(true);  // unchanged
    EXPECT_TRUE(gauge->NothingRefreshed());
}

TEST_F(DynamicsTest, ValueChangesWhileMovingKeepTheTimerOnAndMoveOnlyTheTarget) {
    gauge->set_EnableDynamic(true);
    gauge->set_Value(50.0);
    gauge->DynamicModel(gauge);
    const double angle = gauge->FModel.Angle;
    gauge->set_Value(70.0);
    EXPECT_TRUE(TimerOn());
    EXPECT_EQ(gauge->FModel.Angle, angle);
    EXPECT_DOUBLE_EQ(gauge->FModel.Target, (30 + 120 * 0.7) * kDeg);
}

TEST_F(DynamicsTest, LayoutUpdateReplacesAngleButNotTarget) {
    gauge->set_Value(50.0);  // direct: the needle at 90 degrees
    gauge->set_FullScaleMax(200.0);
    EXPECT_DOUBLE_EQ(gauge->FModel.Angle, 60 * kDeg);  // 50 under the new map
    EXPECT_DOUBLE_EQ(gauge->FModel.Target, kHalfPi);   // computed under the old one
    gauge->set_EnableDynamic(true);
    gauge->set_EnableDynamic(false);
    EXPECT_DOUBLE_EQ(gauge->FModel.Angle, kHalfPi);
}

TEST_F(DynamicsTest, CoefficientsStoreWithoutRefreshAndTakeEffectAtTheNextStep) {
    gauge->set_kT(100.0);  // the same value is stored again, silently
    gauge->set_kT(50.0);
    gauge->set_kF(-1.0);  // no bounds
    EXPECT_EQ(gauge->get_kT(), 50.0);
    EXPECT_EQ(gauge->get_kF(), -1.0);
    EXPECT_TRUE(gauge->NothingRefreshed());
    EXPECT_FALSE(TimerOn());

    gauge->set_kF(10.0);
    gauge->set_EnableDynamic(true);
    gauge->set_Value(50.0);
    gauge->DynamicModel(gauge);
    const double v = ((kHalfPi - kPi / 6) * 50.0) * 0.03;
    EXPECT_DOUBLE_EQ(gauge->FModel.Velocity, v);
}

TEST_F(DynamicsTest, UndampedSpringNeverSettles) {
    gauge->set_kF(0.0);
    gauge->set_EnableDynamic(true);
    gauge->set_Value(50.0);
    for (int i = 0; i < 2000; ++i) gauge->DynamicModel(gauge);
    EXPECT_TRUE(TimerOn());
}

TEST_F(DynamicsTest, NaNCoefficientStopsTheTimerAndLeavesNaN) {
    gauge->set_kT(kNaN);
    gauge->set_EnableDynamic(true);
    gauge->set_Value(50.0);
    gauge->DynamicModel(gauge);
    EXPECT_FALSE(TimerOn());
    EXPECT_TRUE(std::isnan(gauge->FModel.Angle));
    // A layout update puts a number back.
    gauge->set_HubRadius(5);
    EXPECT_DOUBLE_EQ(gauge->FModel.Angle, kHalfPi);
}

}  // namespace
}  // namespace velmor::test
