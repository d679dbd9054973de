// The value side: set_Value's steps (validity, needle, extremes, band,
// events, hint), nested and throwing handlers, scale and band limits, and the
// clicked angle and value.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "gauge_fixture.h"
#include "vcl/sysutils.h"

namespace velmor::test {
namespace {

// Multiplies degrees into radians, the unit of FModel.Angle and FModel.Target, so expectations
// below can be written in degrees: value 50 sits at 90 * kDeg.
constexpr double kDeg = 0.017453292519943295;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Anything that is neither bnLow nor bnMid comes out as 'h', so the letter tells only the three
// bands apart.
char BandLetter(TBand b) { return b == bnLow ? 'l' : (b == bnMid ? 'm' : 'h'); }

// A gauge whose two events write into `log`: "B" and the new band's letter
// for a band change, "E" for an exceeding value. The decimal separator is a
// full stop for the expected hint texts.
class ValueTest : public GaugeHost {
protected:
    // The base SetUp runs first because the handlers need `gauge`. The separator belongs to the
    // library's shared format settings, not to the gauge, so the old one is kept for TearDown;
    // otherwise it would carry over into later tests.
    void SetUp() override {
        GaugeHost::SetUp();
        savedSeparator = vcl::FormatSettings().DecimalSeparator;
        vcl::FormatSettings().DecimalSeparator = '.';
        gauge->set_OnChangingBand([this](TObject* sender) {
            EXPECT_EQ(sender, gauge);
            log += 'B';
            // The band is read from the gauge while the event runs, so the letter also proves that
            // the new band is stored before the handler is called.
            log += BandLetter(gauge->get_CurrentBand());
        });
        gauge->set_OnExceeding([this](TObject* sender) {
            EXPECT_EQ(sender, gauge);
            log += 'E';
        });
    }
    void TearDown() override {
        vcl::FormatSettings().DecimalSeparator = savedSeparator;
        GaugeHost::TearDown();
    }
    std::string log;
    char savedSeparator = '.';
};

// The values are assigned in order to one fresh gauge. `events` collects the log of the whole
// sequence, while the other expectations describe the state after the last value.
struct SequenceCase {
    const char* name;
    std::vector<double> values;
    TBand band;
    std::string events;
    double maxValue, minValue;
    bool valid;
    std::string hint;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of SequenceCase. Failures then show the case name instead of raw bytes.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

// ValueTest is already a test fixture, so only the parameter interface is mixed in; TestWithParam
// would bring in a second Test base.
class ValueSequenceTest : public ValueTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(ValueSequenceTest, BandEventsExtremesValidityAndHint) {
    const SequenceCase& c = GetParam();
    for (double v : c.values) gauge->set_Value(v);
    EXPECT_EQ(gauge->get_CurrentBand(), c.band);
    EXPECT_EQ(log, c.events);
    EXPECT_EQ(gauge->get_MaxValue(), c.maxValue);
    EXPECT_EQ(gauge->get_MinValue(), c.minValue);
    EXPECT_EQ(gauge->get_ValidValue(), c.valid);
    EXPECT_EQ(gauge->get_Hint(), c.hint);
    // Holds after a NaN too, since get_Value then still returns the last number, and that number
    // has already been counted in the extremes.
    EXPECT_LE(gauge->get_MinValue(), gauge->get_Value());
    EXPECT_LE(gauge->get_Value(), gauge->get_MaxValue());
}

// Both band comparisons are strict: 80 is not above HighBand 80 and 30 is not below LowBand 30, so
// both are mid. A band event needs a change of band, but an exceeding event comes with each new
// value outside 0..100: 100.5 logs "BhE" and 101 adds only "E". Extremes start at 0, which is why
// {10} leaves the minimum at 0. A value equal to the last number ends the call early, so 50 after
// 50 and NaN does not restore validity.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueSequenceTest,
    ::testing::Values(
        SequenceCase{"ZeroChangesNothing", {0.0}, bnLow, "", 0, 0, true, ""},
        SequenceCase{"StaysLow", {10.0}, bnLow, "", 10, 0, true, "10"},
        SequenceCase{"LowToMid", {10.0, 50.0}, bnMid, "Bm", 50, 0, true, "50"},
        SequenceCase{"WithinMid", {10.0, 50.0, 60.0}, bnMid, "Bm", 60, 0, true, "60"},
        SequenceCase{"MidToHigh", {10.0, 50.0, 60.0, 90.0}, bnHigh, "BmBh", 90, 0, true, "90"},
        SequenceCase{"OnHighBandIsMid", {80.0}, bnMid, "Bm", 80, 0, true, "80"},
        SequenceCase{"JustAboveHighBand", {80.0000001}, bnHigh, "Bh", 80.0000001, 0, true, "80.0000001"},
        SequenceCase{"OnLowBandIsMid", {30.0}, bnMid, "Bm", 30, 0, true, "30"},
        SequenceCase{"JustBelowLowBand", {29.999}, bnLow, "", 29.999, 0, true, "29.999"},
        SequenceCase{"FullScaleDoesNotExceed", {100.0}, bnHigh, "Bh", 100, 0, true, "100"},
        SequenceCase{"AboveScaleExceedsEveryTime", {100.5, 101.0}, bnHigh, "BhEE", 101, 0, true, "101"},
        SequenceCase{"BelowScaleExceeds", {-0.5}, bnLow, "E", 0, -0.5, true, "-0.5"},
        SequenceCase{"Extremes", {50.0, -10.0, 20.0}, bnLow, "BmBlE", 50, -10, true, "20"},
        SequenceCase{"FarAbove", {250.0}, bnHigh, "BhE", 250, 0, true, "250"},
        SequenceCase{"NaN", {kNaN}, bnLow, "", 0, 0, false, "NaN"},
        SequenceCase{"NaNKeepsTheLastNumber", {50.0, kNaN}, bnMid, "Bm", 50, 0, false, "NaN"},
        SequenceCase{"SameNumberAfterNaNStaysInvalid", {50.0, kNaN, 50.0}, bnMid, "Bm", 50, 0, false, "NaN"},
        SequenceCase{"OtherNumberAfterNaNIsValid", {50.0, kNaN, 51.0}, bnMid, "Bm", 51, 0, true, "51"},
        SequenceCase{"Infinite", {kInf}, bnHigh, "BhE", kInf, 0, true, "INF"},
        SequenceCase{"SmallFraction", {0.00001}, bnLow, "", 0.00001, 0, true, "1E-5"}),
    [](const ::testing::TestParamInfo<SequenceCase>& paramInfo) {
        // GoogleTest builds the test name from this string, so case names must be unique and
        // contain only letters, digits and underscores.
        return std::string(paramInfo.param.name);
    });

TEST_F(ValueTest, ChangedValueRedrawsOnlyTheNeedle) {
    gauge->set_Value(42.0);
    EXPECT_EQ(gauge->redrawPointers, 1);
    EXPECT_EQ(gauge->redraws, 0);
    EXPECT_EQ(gauge->updateDims, 0);
    gauge->ResetCounts();
    gauge->set_Value(42.0);
    EXPECT_TRUE(gauge->NothingRefreshed());

    gauge->set_Value(kNaN);  // NaN: hidden needle, recomposed once
    EXPECT_EQ(gauge->redrawPointers, 1);
    gauge->ResetCounts();
    gauge->set_Value(42.0);  // the same last number: nothing, the needle stays hidden
    EXPECT_TRUE(gauge->NothingRefreshed());
    EXPECT_FALSE(gauge->get_ValidValue());
}

// Dynamic mode makes the difference visible: after 50 the target is set and the timer runs while
// the needle has not arrived. A NaN must not disturb that pending move, so the needle still has
// the last number to go to.
TEST_F(ValueTest, NaNLeavesNeedleTargetAndTimerAlone) {
    gauge->set_EnableDynamic(true);
    gauge->set_Value(50.0);
    const double angle = gauge->FModel.Angle, target = gauge->FModel.Target;
    gauge->set_Value(kNaN);
    EXPECT_EQ(gauge->FModel.Angle, angle);
    EXPECT_EQ(gauge->FModel.Target, target);
    EXPECT_TRUE(gauge->FDynTimer->get_Enabled());
    EXPECT_EQ(gauge->get_Value(), 50.0);
}

// The default scale puts 0..100 on 30..150 degrees, 1.2 degrees per unit, so 50 gives 30 + 60 =
// 90. The needle may pass either end by 6 degrees, which limits it to 24..156.
TEST_F(ValueTest, DirectMoveIsClampedToTheExceedWindow) {
    gauge->set_Value(50.0);
    EXPECT_DOUBLE_EQ(gauge->FModel.Angle, 90 * kDeg);
    EXPECT_EQ(gauge->FModel.Angle, gauge->FModel.Target);
    gauge->set_Value(250.0);
    EXPECT_NEAR(gauge->FModel.Angle, 156 * kDeg, 1e-12);
    EXPECT_DOUBLE_EQ(gauge->FModel.Target, (30 + 300) * kDeg);  // the target itself is not held
    gauge->set_Value(-1e9);
    EXPECT_NEAR(gauge->FModel.Angle, 24 * kDeg, 1e-12);
}

TEST_F(ValueTest, DynamicMoveAimsAndStartsTheTimerOnly) {
    gauge->set_EnableDynamic(true);
    gauge->set_Value(50.0);
    EXPECT_DOUBLE_EQ(gauge->FModel.Target, 90 * kDeg);
    // Still the position of value 0: in dynamic mode set_Value itself does not move the needle.
    EXPECT_DOUBLE_EQ(gauge->FModel.Angle, 30 * kDeg);
    EXPECT_TRUE(gauge->FDynTimer->get_Enabled());
}

// With HighBand 30 and LowBand 70, the value 50 is both above the high limit and below the low
// one, so the order of the two tests decides, and high wins. At 30 the strict high test fails and
// the low test applies, so the band stays low and no third event is logged.
TEST_F(ValueTest, CrossedBandsTestHighFirst) {
    gauge->set_HighBand(30.0);
    gauge->set_LowBand(70.0);
    gauge->set_Value(50.0);
    EXPECT_EQ(gauge->get_CurrentBand(), bnHigh);
    gauge->set_Value(20.0);
    EXPECT_EQ(gauge->get_CurrentBand(), bnLow);
    gauge->set_Value(30.0);  // on HighBand, below LowBand
    EXPECT_EQ(gauge->get_CurrentBand(), bnLow);
    EXPECT_EQ(log, "BhBl");
}

// Value, extremes and band are already new inside the handler, whereas the hint still reads 10 and
// no needle redraw has been counted. Handlers that read the gauge depend on this order.
TEST_F(ValueTest, HandlerSeesTheNewStateBeforeHintAndRedraw) {
    gauge->set_Value(10.0);
    gauge->ResetCounts();
    std::string seen;
    gauge->set_OnChangingBand([&](TObject*) {
        seen = std::to_string(gauge->get_Value()) + " " + BandLetter(gauge->get_CurrentBand()) + " " +
               std::to_string(gauge->get_MaxValue()) + " hint=" + gauge->get_Hint() +
               " pointers=" + std::to_string(gauge->redrawPointers);
    });
    gauge->set_Value(55.0);
    EXPECT_EQ(seen, "55.000000 m 55.000000 hint=10 pointers=0");
    EXPECT_EQ(gauge->get_Hint(), "55");
}

TEST_F(ValueTest, HandlerAssigningValueRunsANestedSetValue) {
    gauge->set_OnChangingBand([this](TObject*) {
        log += 'B';
        log += BandLetter(gauge->get_CurrentBand());
        // The condition ends the recursion: the nested call lands in the mid band, fires this
        // handler again, and that run assigns nothing.
        if (gauge->get_CurrentBand() == bnHigh) gauge->set_Value(60.0);
    });
    gauge->set_Value(90.0);
    // The nested call moved to the mid band (its own event) and the outer
    // call went on with 60: no exceeding, hint and needle of 60.
    EXPECT_EQ(log, "BhBm");
    EXPECT_EQ(gauge->get_Value(), 60.0);
    EXPECT_EQ(gauge->get_CurrentBand(), bnMid);
    // The extremes are updated before the band event, so 90 stays recorded although the handler
    // replaced it at once.
    EXPECT_EQ(gauge->get_MaxValue(), 90.0);
    EXPECT_EQ(gauge->get_Hint(), "60");
    EXPECT_DOUBLE_EQ(gauge->FModel.Angle, (30 + 72) * kDeg);
    EXPECT_EQ(gauge->redrawPointers, 2);  // nested and outer
}

// The nested 100 is still in the high band and not above the scale, so it adds no event and the
// log stays "BhE". The outer call then builds its hint from the current value, 100, not from its
// argument 150.
TEST_F(ValueTest, ExceedingHandlerPullingTheValueBack) {
    gauge->set_OnExceeding([this](TObject*) {
        log += 'E';
        if (gauge->get_Value() > 100.0) gauge->set_Value(100.0);
    });
    gauge->set_Value(150.0);
    EXPECT_EQ(log, "BhE");
    EXPECT_EQ(gauge->get_Value(), 100.0);
    EXPECT_EQ(gauge->get_MaxValue(), 150.0);
    EXPECT_EQ(gauge->get_Hint(), "100");
}

TEST_F(ValueTest, ExceptionFromBandHandlerLeavesAtOnceButShowsTheValue) {
    gauge->set_Value(10.0);
    gauge->ResetCounts();
    // Replaces the logging handler from SetUp, while the exceeding handler stays in place. The
    // empty log below therefore proves that 150, although above the scale, never reached the
    // exceeding event.
    gauge->set_OnChangingBand([](TObject*) { throw std::runtime_error("band"); });
    EXPECT_THROW(gauge->set_Value(150.0), std::runtime_error);
    // State as far as it got: value, needle, extremes and band, but no
    // exceeding event; the hint and the needle show the new value, as they
    // do on a gauge without the handler.
    EXPECT_EQ(gauge->get_Value(), 150.0);
    EXPECT_EQ(gauge->get_MaxValue(), 150.0);
    EXPECT_EQ(gauge->get_CurrentBand(), bnHigh);
    EXPECT_NEAR(gauge->FModel.Angle, 156 * kDeg, 1e-12);
    EXPECT_EQ(log, "");
    EXPECT_EQ(gauge->get_Hint(), "150");
    EXPECT_EQ(gauge->calls, "Pp");
    // A second gauge gets the same values without a throwing handler. Equal pointer segments show
    // that the exception did not leave the needle drawn at an old position.
    CountingGauge* plain = AddGauge();
    plain->set_Value(10.0);
    plain->set_Value(150.0);
    EXPECT_EQ(gauge->FPointerSegment, plain->FPointerSegment);
}

// -5 stays in the low band, so no band event comes first and the exception leaves from the last
// event. The minimum is already stored by then, and hint and needle redraw still follow.
TEST_F(ValueTest, ExceptionFromExceedingHandlerStillShowsTheValue) {
    gauge->set_OnExceeding([](TObject*) { throw std::runtime_error("exceed"); });
    EXPECT_THROW(gauge->set_Value(-5.0), std::runtime_error);
    EXPECT_EQ(gauge->get_Value(), -5.0);
    EXPECT_EQ(gauge->get_MinValue(), -5.0);
    EXPECT_EQ(gauge->get_Hint(), "-5");
    EXPECT_EQ(gauge->redrawPointers, 1);
}

// The separator is changed after SetUp and takes effect on the next value, so it is looked up when
// the hint is built. Two thirds shows the limit of 15 significant digits, with the last one
// rounded up.
TEST_F(ValueTest, HintUsesTheLocaleSeparator) {
    vcl::FormatSettings().DecimalSeparator = ',';
    gauge->set_Value(0.5);
    EXPECT_EQ(gauge->get_Hint(), "0,5");
    gauge->set_Value(2.0 / 3.0);
    EXPECT_EQ(gauge->get_Hint(), "0,666666666666667");
}

// ---- Scale limits -----------------------------------------------------------

TEST_F(ValueTest, FullScaleMaxPullsTheBands) {
    // Only a band limit outside the new scale is moved: the high band drops from 80 to 60, while
    // the low band at 30 still fits. The next step, to 20, pulls both.
    gauge->set_FullScaleMax(60.0);
    EXPECT_EQ(gauge->get_FullScaleMax(), 60.0);
    EXPECT_EQ(gauge->get_HighBand(), 60.0);
    EXPECT_EQ(gauge->get_LowBand(), 30.0);
    EXPECT_EQ(gauge->updateDims, 1);
    EXPECT_EQ(gauge->redraws, 1);

    gauge->set_FullScaleMax(20.0);
    EXPECT_EQ(gauge->get_HighBand(), 20.0);
    EXPECT_EQ(gauge->get_LowBand(), 20.0);
    EXPECT_EQ(gauge->updateDims, 2);  // one pass per accepted change, bands included
    EXPECT_EQ(gauge->redraws, 2);
    EXPECT_EQ(gauge->get_ValueRange(), 20.0);
}

TEST_F(ValueTest, FullScaleMinPullsTheBands) {
    // The mirror case: a minimum of 40 lifts the low band from 30 and leaves the high band at 80;
    // a minimum of 90 lifts both.
    gauge->set_FullScaleMin(40.0);
    EXPECT_EQ(gauge->get_LowBand(), 40.0);
    EXPECT_EQ(gauge->get_HighBand(), 80.0);
    gauge->set_FullScaleMin(90.0);
    EXPECT_EQ(gauge->get_LowBand(), 90.0);
    EXPECT_EQ(gauge->get_HighBand(), 90.0);
    EXPECT_EQ(gauge->updateDims, 2);
    EXPECT_EQ(gauge->redraws, 2);
}

TEST_F(ValueTest, LimitChangesLeaveBandExtremesHintAndEventsToTheNextValue) {
    gauge->set_Value(50.0);
    log.clear();
    gauge->set_FullScaleMax(40.0);  // 50 now lies above the scale and the high band
    EXPECT_EQ(gauge->get_CurrentBand(), bnMid);
    EXPECT_EQ(gauge->get_MaxValue(), 50.0);
    EXPECT_EQ(gauge->get_Hint(), "50");
    EXPECT_EQ(log, "");
    // A different number is needed here, because assigning 50 again would change nothing. The high
    // band was pulled to 40 along with the scale, so 45 is above both and fires both events.
    gauge->set_Value(45.0);
    EXPECT_EQ(log, "BhE");
}

// `min` and `max` must themselves be an acceptable scale, since they are assigned through the same
// guarded setters before the refused value is tried.
struct LimitRefusal {
    const char* name;
    double min, max;  // arranged before the refused assignment
    bool setMax;      // which limit is assigned
    double value;
};
void PrintTo(const LimitRefusal& c, std::ostream* os) { *os << c.name; }

class LimitRefusalTest : public ValueTest, public ::testing::WithParamInterface<LimitRefusal> {};

TEST_P(LimitRefusalTest, RefusedWithoutEffect) {
    const LimitRefusal& c = GetParam();
    // The maximum goes first: a minimum of 1e20 would be refused against the default maximum of
    // 100. The assertions below stop the test if the arrangement itself was refused, as the later
    // checks would then mean nothing.
    gauge->set_FullScaleMax(c.max);
    gauge->set_FullScaleMin(c.min);
    ASSERT_EQ(gauge->get_FullScaleMax(), c.max);
    ASSERT_EQ(gauge->get_FullScaleMin(), c.min);
    // Read after the arrangement, because a changed scale may already have moved the bands.
    const double high = gauge->get_HighBand(), low = gauge->get_LowBand();
    const double gain = gauge->FModel.Gain;
    gauge->ResetCounts();

    if (c.setMax)
        gauge->set_FullScaleMax(c.value);
    else
        gauge->set_FullScaleMin(c.value);

    EXPECT_EQ(gauge->get_FullScaleMax(), c.max);
    EXPECT_EQ(gauge->get_FullScaleMin(), c.min);
    EXPECT_EQ(gauge->get_HighBand(), high);
    EXPECT_EQ(gauge->get_LowBand(), low);
    EXPECT_EQ(gauge->FModel.Gain, gain);
    EXPECT_TRUE(gauge->NothingRefreshed()) << gauge->calls;
}

// An overflowing span is refused even when both ends are finite: from -1e308 to 1.7e308 is
// 2.7e308, beyond the range of a double. Next to a large minimum the added 1e-50 is lost in
// rounding, so 1e20 against 1e20 passes a plain comparison and needs the check on the span.
// Unchanged values are listed too, since they must not cause a refresh either.
INSTANTIATE_TEST_SUITE_P(
    Guards, LimitRefusalTest,
    ::testing::Values(
        LimitRefusal{"MaxBelowMin", 0, 100, true, -5.0},
        LimitRefusal{"MaxEqualToZeroMin", 0, 100, true, 0.0},  // 0 is below 0 + 1e-50
        LimitRefusal{"MaxEqualToMin", 5, 100, true, 5.0},      // 5 + 1e-50 == 5: the span rule refuses
        LimitRefusal{"MaxEqualToLargeMin", 1e20, 2e20, true, 1e20},
        LimitRefusal{"MaxNaN", 0, 100, true, kNaN}, LimitRefusal{"MaxInfinite", 0, 100, true, kInf},
        LimitRefusal{"MaxSpanOverflows", -1e308, 100, true, 1.7e308},
        LimitRefusal{"MaxUnchanged", 0, 100, true, 100.0}, LimitRefusal{"MinAboveMax", 0, 100, false, 101.0},
        LimitRefusal{"MinEqualToMax", 0, 100, false, 100.0}, LimitRefusal{"MinNaN", 0, 100, false, kNaN},
        LimitRefusal{"MinMinusInfinite", 0, 100, false, -kInf},
        LimitRefusal{"MinSpanOverflows", 0, 1e308, false, -1e308},
        LimitRefusal{"MinUnchanged", 0, 100, false, 0.0}),
    [](const ::testing::TestParamInfo<LimitRefusal>& paramInfo) {
        return std::string(paramInfo.param.name);
    });

// The lower bound is inclusive: 1e-50 is accepted over a minimum of 0, while 0 itself is refused.
// The gain divides by this tiny span and has to stay finite, or needle angles would become
// infinite or NaN.
TEST_F(ValueTest, MaxAcceptedAtTheSmallestSpan) {
    gauge->set_FullScaleMax(1e-50);  // exactly FullScaleMin + MinValueRange
    EXPECT_EQ(gauge->get_FullScaleMax(), 1e-50);
    EXPECT_TRUE(std::isfinite(gauge->FModel.Gain));
    gauge->set_FullScaleMin(-1e-50);
    EXPECT_EQ(gauge->get_FullScaleMin(), -1e-50);
}

// Unlike the scale limits, the band limits may lie outside the scale. 150 equals HighBand and is
// not above it, so the band is mid although the value exceeds the full scale of 100.
TEST_F(ValueTest, BandLimitsHaveNoBounds) {
    gauge->set_HighBand(150.0);
    EXPECT_EQ(gauge->get_HighBand(), 150.0);
    gauge->set_Value(150.0);
    EXPECT_EQ(gauge->get_CurrentBand(), bnMid);
    gauge->set_LowBand(-1000.0);
    EXPECT_EQ(gauge->get_LowBand(), -1000.0);
    EXPECT_EQ(gauge->get_CurrentBand(), bnMid);  // not re-evaluated by the band setters
}

// Comparisons with NaN are false, so a NaN limit switches its band off: 1e9 is not above it, -1e9
// is not below it, and both fall through to mid. For the same reason the unchanged check cannot
// catch a repeated NaN, and each assignment refreshes.
TEST_F(ValueTest, NaNBandLimitsAreStoredAndNeverMatch) {
    gauge->set_HighBand(kNaN);
    gauge->set_HighBand(kNaN);  // a NaN never equals the stored NaN
    EXPECT_EQ(gauge->updateDims, 2);
    EXPECT_EQ(gauge->redraws, 2);
    gauge->set_Value(1e9);
    EXPECT_EQ(gauge->get_CurrentBand(), bnMid);

    gauge->set_LowBand(kNaN);
    gauge->set_Value(-1e9);
    EXPECT_EQ(gauge->get_CurrentBand(), bnMid);
    EXPECT_TRUE(std::isnan(gauge->get_LowBand()));
}

// ---- Mouse press ------------------------------------------------------------

TEST_F(GaugeHost, ClickedAngleAndValueAroundTheDefaultCentre) {
    // The coordinates in the table are offsets from this centre, so the test stops here if the
    // default layout differs.
    ASSERT_EQ(gauge->FCenter, TPoint(112, 143));
    struct Case {
        const char* where;
        int x, y;
        int angle;
        double value;
    };
    // Angles start at the left and grow clockwise on the screen. The value is (angle - 30) / 1.2,
    // not limited to the scale: left gives -30 / 1.2 = -25 and below gives 240 / 1.2 = 200. A
    // press exactly on the centre reads as angle 0.
    const Case cases[] = {
        {"above", 112, 43, 90, 50.0},    {"left", 12, 143, 0, -25.0},
        {"right", 212, 143, 180, 125.0}, {"below", 112, 243, 270, 200.0},
        {"centre", 112, 143, 0, -25.0},  {"at 359.6 degrees", 112 - 1000, 143 + 7, 360, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        gauge->SimulateMouseDown(vcl::mbLeft, TShiftState(), c.x, c.y);
        EXPECT_EQ(gauge->get_ClickedAngle(), c.angle);
        EXPECT_GE(gauge->FClickedAngle, 0.0);
        // The stored angle stays below a full turn, but get_ClickedAngle rounds to whole degrees,
        // so 359.6 is reported as 360 and not as 0.
        EXPECT_LT(gauge->FClickedAngle, 6.283185307179586);
        // The 360 row must stay last: its value, about 274.7, is checked after the loop, and
        // get_ClickedValue refers to the latest press.
        if (c.angle != 360) {
            EXPECT_NEAR(gauge->get_ClickedValue(), c.value, 1e-9);
        }
    }
    // Not unwrapped: just under a full turn reads as a value far above the scale.
    EXPECT_NEAR(gauge->get_ClickedValue(), (359.6 - 30) / 1.2, 0.05);
}

TEST_F(GaugeHost, MouseDownCallsTheEventOnceWithUnscaledArgumentsThenRedraws) {
    gauge->FScale = 3;
    // Writing FScale directly recomputes nothing, so the layout is updated by hand, and the
    // counters are cleared afterwards to leave only what the press causes.
    gauge->UpdateDimensions();  // centre (337, 430) in bitmap pixels
    gauge->ResetCounts();
    // -1 cannot be a redraw count, so the later comparison with 0 also proves that the handler ran
    // and that the redraw came after it.
    int calls = 0, redrawsInside = -1;
    TShiftState seenShift;
    int seenX = 0, seenY = 0;
    // Starts as the left button while the press uses the right one, so a handler that never stored
    // it would be noticed.
    TMouseButton seenButton = vcl::mbLeft;
    gauge->set_OnMouseDown([&](TObject* sender, TMouseButton b, TShiftState s, int x, int y) {
        EXPECT_EQ(sender, gauge);
        ++calls;
        redrawsInside = gauge->redraws;
        seenButton = b;
        seenShift = s;
        seenX = x;
        seenY = y;
    });
    const TShiftState shift{vcl::ssShift, vcl::ssCtrl};
    gauge->SimulateMouseDown(vcl::mbRight, shift, 112, 43);
    EXPECT_EQ(calls, 1);  // the inherited handling does not fire it a second time
    EXPECT_EQ(seenButton, vcl::mbRight);
    EXPECT_EQ(seenShift, shift);
    EXPECT_EQ(seenX, 112);
    EXPECT_EQ(seenY, 43);
    EXPECT_EQ(redrawsInside, 0);
    EXPECT_EQ(gauge->redraws, 1);
    // (336, 129) in bitmap pixels lies almost straight above (337, 430).
    EXPECT_EQ(gauge->get_ClickedAngle(), 90);
}

// The press stores an angle, and the value is worked out on reading. At 90 degrees the press is 60
// / 120, half way along the scale: 50 of 100, then 100 of 200 once the maximum changes.
TEST_F(GaugeHost, ClickedValueFollowsTheMapWithoutANewPress) {
    gauge->SimulateMouseDown(vcl::mbLeft, TShiftState(), 112, 43);
    ASSERT_NEAR(gauge->get_ClickedValue(), 50.0, 1e-9);
    gauge->set_FullScaleMax(200.0);
    EXPECT_NEAR(gauge->get_ClickedValue(), 100.0, 1e-9);
}

}  // namespace
}  // namespace velmor::test
