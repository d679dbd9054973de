// Angle geometry: round, min, AreDifferent, quadrants, polar conversions and
// the three degree-valued angle properties.
#include <cmath>
#include <limits>

#include "gauge_fixture.h"

namespace velmor::test {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
// Radians per degree. Expected angles are written as degrees times this factor, so 6 * kDeg is
// what a stored 6 degree angle is compared with.
constexpr double kDeg = 0.017453292519943295;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The result range is symmetric, -2147483647 to 2147483647, so it can be negated without overflow.
// Clamping must come before the conversion, because converting a double that is out of range for
// int is undefined in C++; NaN has no nearest integer and gives 0.
TEST(GaugeRound, NearestWithHalvesAwayFromZeroAndClamped) {
    struct Case {
        double in;
        int out;
    };
    const Case cases[] = {
        {92.5, 93},
        {-92.5, -93},
        {2.5, 3},
        {-2.5, -3},
        {0.5, 1},
        {-0.5, -1},
        {0.0, 0},
        {-0.0, 0},
        {1.4999999999999998, 1},
        // "a + 0.5 truncated" would give 1 here: the sum rounds up in doubles.
        {0.49999999999999994, 0},
        {-0.49999999999999994, 0},
        {2147483646.5, 2147483647},
        {2147483647.0, 2147483647},
        {3e9, 2147483647},
        {-3e9, -2147483647},
        {-2147483648.0, -2147483647},  // never INT_MIN
        {kInf, 2147483647},
        {-kInf, -2147483647},
        {kNaN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(cls_VelmorGauge::round(c.in), c.out) << c.in;
}

TEST(GaugeMin, ReturnsFirstOnlyWhenStrictlySmaller) {
    EXPECT_EQ(cls_VelmorGauge::min(1, 2), 1);
    EXPECT_EQ(cls_VelmorGauge::min(3, -2), -2);
    EXPECT_DOUBLE_EQ(cls_VelmorGauge::min(1.5, 0.5), 0.5);
    // Equal values: the second argument comes back (visible through the sign of zero).
    EXPECT_TRUE(std::signbit(cls_VelmorGauge::min(0.0, -0.0)));
    // The two zeros compare equal, so an ordinary comparison could not tell which argument came
    // back. Only the sign bit shows it, and swapping the arguments has to flip it.
    EXPECT_FALSE(std::signbit(cls_VelmorGauge::min(-0.0, 0.0)));
}

// The last two pairs each differ in one coordinate only, so a comparison that skipped x or y would
// fail one of them.
TEST(GaugeAreDifferent, ComparesBothCoordinates) {
    EXPECT_FALSE(cls_VelmorGauge::AreDifferent(TPoint(3, 4), TPoint(3, 4)));
    EXPECT_TRUE(cls_VelmorGauge::AreDifferent(TPoint(3, 4), TPoint(4, 4)));
    EXPECT_TRUE(cls_VelmorGauge::AreDifferent(TPoint(3, 4), TPoint(3, 5)));
}

TEST(GaugeQuadrant, LowerBoundsBelongToTheirQuarter) {
    struct Case {
        double angle;
        int quadrant;
    };
    const Case cases[] = {
        {0.0, 1},
        {kHalfPi - 1e-12, 1},
        {1.5707963267948966, 2},
        {3.141592653589793, 3},
        {4.71238898038469, 4},
        {6.283185307179586, 1},  // the remainder is 0
        {6.283185307179586 + 1.6, 2},
        {-0.5, 4},
        {-3.0, 4},
        {-6.283185307179586, 1},  // remainder -0.0 compares equal to 0
        {kNaN, 4},
        {kInf, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(cls_VelmorGauge::GetAngleQuadrant(c.angle), c.quadrant) << c.angle;
}

class GeometryTest : public GaugeHost {
protected:
    void SetUp() override {
        GaugeHost::SetUp();
        // Must follow the base SetUp, since it writes through gauge. A centre of (100, 100) lets
        // the offsets be read straight off the expected points.
        gauge->FCenter = TPoint(100, 100);
    }
};

// Zero points left and angles grow clockwise on the screen, where y increases downwards. The
// centre has no direction and is defined as 0.
TEST_F(GeometryTest, CartesianToPolarFollowsTheDialConvention) {
    struct Case {
        int x, y;
        double angle;
    };
    const Case cases[] = {
        {0, 100, 0.0},                 // left
        {100, 0, kHalfPi},             // up
        {200, 100, kPi},               // right
        {100, 200, 4.71238898038469},  // down
        {100, 100, 0.0},               // the centre itself
        {0, 0, kPi / 4},               // up-left
    };
    for (const Case& c : cases) {
        // No expected angle is negative, so an output that was never written fails the check.
        double a = -1.0;
        gauge->CartesianToPolar(c.x, c.y, &a);
        EXPECT_NEAR(a, c.angle, 1e-15) << c.x << "," << c.y;
    }
    // Just below the left direction wraps to just under a full turn.
    double a = 0.0;
    // One pixel below the left direction at distance 100 is 2 pi - atan(0.01), about 6.2732,
    // rather than a small negative angle.
    gauge->CartesianToPolar(0, 101, &a);
    EXPECT_GT(a, 6.27);
    EXPECT_LT(a, 6.283185307179586);
}

// The offset is rounded before it is applied to the centre: 92.5 becomes 93 and 100 - 93 = 7,
// whereas rounding the sum 7.5 would give 8.
TEST_F(GeometryTest, PolarToCartesianRoundsEachCoordinate) {
    TPoint p;
    gauge->PolarToCartesian(92.5, 0.0, &p);
    EXPECT_EQ(p, TPoint(7, 100));
    gauge->PolarToCartesian(92.5, kPi, &p);
    EXPECT_EQ(p, TPoint(193, 100));
    gauge->PolarToCartesian(50.0, kHalfPi, &p);
    EXPECT_EQ(p, TPoint(100, 50));  // up is towards smaller y
    gauge->PolarToCartesian(50.0, 4.71238898038469, &p);
    EXPECT_EQ(p, TPoint(100, 150));

    TRect s;
    // The two radii give the ends of a radial line: the first fills Left and Top, the second Right
    // and Bottom. The rectangle is not normalised, so Bottom may be smaller than Top, as in the
    // upward case below.
    gauge->PolarToCartesian(10.0, 92.5, kPi, &s);
    EXPECT_EQ(s, TRect(110, 100, 193, 100));
    gauge->PolarToCartesian(0.0, 20.0, kHalfPi, &s);
    EXPECT_EQ(s, TRect(100, 100, 100, 80));
}

TEST_F(GeometryTest, PolarToCartesianOfHugeOrNaNInputStaysFinite) {
    TPoint p;
    gauge->PolarToCartesian(1e300, kPi, &p);
    EXPECT_EQ(p.x, 2147483647);  // clamped, not wrapped
    // A NaN offset rounds to 0 in both coordinates, which leaves the centre itself.
    gauge->PolarToCartesian(kNaN, 0.0, &p);
    EXPECT_EQ(p, TPoint(100, 100));
}

// Compared exactly, because quadrant bounds are inclusive: a product one step below pi / 2 would
// put 90 degrees in quadrant 1 instead of 2.
TEST(GaugeAngleConstants, WholeQuarterTurnsConvertExactly) {
    EXPECT_EQ(180 * kDeg, 3.141592653589793);
    EXPECT_EQ(90 * kDeg, 1.5707963267948966);
}

// ---- Degree-valued angle properties -------------------------------------

enum class AngleProp { Min, Range, Exceed };

struct AngleCase {
    AngleProp prop;
    int value;
    bool accepted;
    double storedRad;  // when accepted
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. The enum
// value indexes names, so both must keep the same order.
void PrintTo(const AngleCase& c, std::ostream* os) {
    static const char* const names[] = {"AngleMin", "AngleRange", "AngleExceed"};
    *os << names[static_cast<int>(c.prop)] << " := " << c.value;
}

class AnglePropertyTest : public GaugeHost, public ::testing::WithParamInterface<AngleCase> {
protected:
    static void Set(CountingGauge* g, AngleProp p, int v) {
        switch (p) {
        case AngleProp::Min:
            g->set_AngleMin(v);
            break;
        case AngleProp::Range:
            g->set_AngleRange(v);
            break;
        case AngleProp::Exceed:
            g->set_AngleExceed(v);
            break;
        }
    }
    static double Stored(CountingGauge* g, AngleProp p) {
        switch (p) {
        case AngleProp::Min:
            return g->FAngleMinRad;
        case AngleProp::Range:
            return g->FAngleRangeRad;
        default:
            return g->FAngleExceedRad;
        }
    }
};

TEST_P(AnglePropertyTest, BoundsAndStorage) {
    const AngleCase c = GetParam();
    // All three angles are saved, so a rejected value can be shown to change none and an accepted
    // one only its own.
    const double beforeMin = gauge->FAngleMinRad, beforeRange = gauge->FAngleRangeRad,
                 beforeExceed = gauge->FAngleExceedRad;
    Set(gauge, c.prop, c.value);
    if (c.accepted) {
        EXPECT_DOUBLE_EQ(Stored(gauge, c.prop), c.storedRad);
        EXPECT_EQ(gauge->updateDims, 1);
        EXPECT_EQ(gauge->redraws, 1);
        EXPECT_EQ(gauge->calls.substr(0, 2), "UR");  // layout first, then the body
        // Only its own angle changes.
        if (c.prop != AngleProp::Min) {
            EXPECT_EQ(gauge->FAngleMinRad, beforeMin);
        }
        if (c.prop != AngleProp::Range) {
            EXPECT_EQ(gauge->FAngleRangeRad, beforeRange);
        }
        if (c.prop != AngleProp::Exceed) {
            EXPECT_EQ(gauge->FAngleExceedRad, beforeExceed);
        }
    } else {
        EXPECT_EQ(gauge->FAngleMinRad, beforeMin);
        EXPECT_EQ(gauge->FAngleRangeRad, beforeRange);
        EXPECT_EQ(gauge->FAngleExceedRad, beforeExceed);
        EXPECT_TRUE(gauge->NothingRefreshed()) << gauge->calls;
    }
}

// Accepted ranges are 6 to 360 for Range, -360 to 360 for Min and -359 to 359 for Exceed. Min
// stores a full turn either way as 0 but keeps other values unreduced, so -90 stays negative. The
// rows marked unchanged repeat the fixture's starting values 120, 30 and 6 and must follow them if
// those change.
INSTANTIATE_TEST_SUITE_P(
    Table, AnglePropertyTest,
    ::testing::Values(
        AngleCase{AngleProp::Range, 5, false, 0}, AngleCase{AngleProp::Range, 6, true, 6 * kDeg},
        AngleCase{AngleProp::Range, 360, true, 360 * kDeg}, AngleCase{AngleProp::Range, 361, false, 0},
        AngleCase{AngleProp::Range, 0, false, 0}, AngleCase{AngleProp::Range, -90, false, 0},
        AngleCase{AngleProp::Range, 120, false, 0},  // unchanged
        AngleCase{AngleProp::Min, 360, true, 0.0}, AngleCase{AngleProp::Min, -360, true, 0.0},
        AngleCase{AngleProp::Min, 361, false, 0}, AngleCase{AngleProp::Min, -361, false, 0},
        AngleCase{AngleProp::Min, -90, true, -kHalfPi}, AngleCase{AngleProp::Min, 200, true, 200 * kDeg},
        AngleCase{AngleProp::Min, 30, false, 0},  // unchanged
        AngleCase{AngleProp::Exceed, 359, true, 359 * kDeg},
        AngleCase{AngleProp::Exceed, -359, true, -359 * kDeg}, AngleCase{AngleProp::Exceed, 360, false, 0},
        AngleCase{AngleProp::Exceed, -360, false, 0},
        AngleCase{AngleProp::Exceed, 6, false, 0}));  // unchanged

TEST_F(GaugeHost, AngleGettersReadWholeDegrees) {
    EXPECT_EQ(gauge->get_AngleMin(), 30);
    EXPECT_EQ(gauge->get_AngleRange(), 120);
    EXPECT_EQ(gauge->get_AngleExceed(), 6);
    gauge->set_AngleRange(360);
    EXPECT_EQ(gauge->get_AngleRange(), 360);
    // A full range keeps its 2 pi; reducing it to 0, as AngleMin does with 360, would leave no
    // range at all.
    EXPECT_EQ(gauge->FAngleRangeRad, 6.283185307179586);
}

// 27.3 reads as 27, so setting 27 counts as no change and the fraction survives. Setting 28
// differs and replaces it with a whole degree.
TEST_F(GaugeHost, AngleSetterComparesWithTheRoundedCurrentValue) {
    gauge->FAngleMinRad = 27.3 * kDeg;  // as ManualTune can leave it
    gauge->set_AngleMin(27);
    EXPECT_EQ(gauge->FAngleMinRad, 27.3 * kDeg);
    EXPECT_TRUE(gauge->NothingRefreshed());
    gauge->set_AngleMin(28);
    EXPECT_EQ(gauge->FAngleMinRad, 28 * kDeg);
}

// The scale runs from 30 to 30 + 120 = 150 degrees. Exceed moves both needle limits outwards, so
// -10 pulls them in to 140 and 40, where values far beyond either end stop.
TEST_F(GaugeHost, NegativeExceedNarrowsTheNeedleWindow) {
    gauge->set_AngleExceed(-10);
    gauge->set_Value(1000.0);
    EXPECT_NEAR(gauge->FModel.Angle, (150 - 10) * kDeg, 1e-12);
    gauge->set_Value(-1000.0);
    EXPECT_NEAR(gauge->FModel.Angle, (30 + 10) * kDeg, 1e-12);
}

}  // namespace
}  // namespace velmor::test
