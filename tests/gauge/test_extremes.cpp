// Extreme inputs, one table: each is either refused (the property reads its
// old value) or handled (the gauge draws, at 1x and 3x, without undefined
// behaviour, which the sanitizer build reports). After every case the gauge
// goes through the ordinary operations once more, so that a value that was
// stored leaves nothing behind that breaks them.
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "gauge_fixture.h"

namespace velmor::test {
namespace {

// These two ends of the int range have no slack: kMax + 1 overflows, and kMin has no positive
// counterpart, so code that negates it or takes its absolute value would overflow.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
// The boundary for lengths and positions: rows below expect kLength and -kLength to be stored, and
// kLength + 1 to be refused.
constexpr int kLength = vcl::MaxControlExtent;
const double kInf = std::numeric_limits<double>::infinity();

// One row of the table. Both functions get the same gauge, apply first. The expect function may
// drive the gauge further as well as read it, as the row with the infinite value under dynamics
// does.
struct Extreme {
    const char* name;
    std::function<void(CountingGauge*)> apply;
    // What the gauge must read afterwards.
    std::function<void(CountingGauge*)> expect;
};

// Draws with the gauge as a program would: values, a caption, presses,
// anti-aliasing on and off.
void Exercise(CountingGauge* g) {
    // The order matters: anti-aliasing goes on first and off last, so the gauge is left at single
    // resolution with the value 50. The size checks at the end of the parameterised test count on
    // that.
    for (const bool aa : {true, false}) {
        g->set_AntiAliased(aa);
        // From a value like 1e300, adding 1.0 gives the same double again, so this can be an
        // assignment without a change. The 50.0 at the end of the pass is an ordinary number
        // whatever was stored before.
        g->set_Value(g->get_Value() + 1.0);
        g->set_Caption(aa ? "anti-aliased" : "single");
        g->SimulateMouseDown(vcl::mbLeft, vcl::TShiftState(), 10, 10);
        g->set_Value(50.0);
    }
}

// The needle's state is numbers, and the drawn needle lies on the control.
void ExpectSaneNeedle(CountingGauge* g) {
    // A NaN would also fail both range checks below, but testing for finite numbers first prints
    // the bad state directly. The range is compared without a tolerance, so the model has to stop
    // the needle exactly at the end stops, FAngleExceedRad beyond either end of the scale.
    EXPECT_TRUE(std::isfinite(g->FModel.Angle)) << g->FModel.Angle;
    EXPECT_TRUE(std::isfinite(g->FModel.Velocity)) << g->FModel.Velocity;
    EXPECT_GE(g->FModel.Angle, g->FAngleMinRad - g->FAngleExceedRad);
    EXPECT_LE(g->FModel.Angle, g->FAngleMinRad + g->FAngleRangeRad + g->FAngleExceedRad);
}

// Dynamic steps until the needle settles (at most `limit` of them).
int Settle(CountingGauge* g, int limit) {
    // The steps are called directly, without waiting for the timer to fire; its enabled flag only
    // tells whether the needle is still moving. A return value equal to limit can mean that the
    // needle never settled, so a caller has to compare with something smaller.
    int steps = 0;
    while (g->FDynTimer->get_Enabled() && steps < limit) {
        g->DynamicModel(nullptr);
        ++steps;
    }
    return steps;
}

// Each row runs as a test of its own with a fresh fixture, so a refused assignment is recognised
// by the starting value: 10 main ticks, 5 sub ticks, hub radius 4 and so on. Rows do not depend on
// each other's order.
const Extreme kExtremes[] = {
    // Tick counts and their product.
    {"main ticks INT_MAX", [](CountingGauge* g) { g->set_NumMainTicks(kMax); },
     [](CountingGauge* g) {
         EXPECT_EQ(g->get_NumMainTicks(), 10);
         // The derived count must stay in step with the properties: 10 * 5 = 50, untouched by the
         // refused assignment.
         EXPECT_EQ(g->FTickCount, 50);
     }},
    {"sub ticks INT_MIN", [](CountingGauge* g) { g->set_NumSubTicks(kMin); },
     [](CountingGauge* g) { EXPECT_EQ(g->get_NumSubTicks(), 5); }},
    {"a product beyond the limit",
     [](CountingGauge* g) {
         // 100 * 5 = 500 is accepted. The next two would give 10,000,000 and 100 * 101 = 10,100,
         // the latter just over the limit of 10,000, so the sub ticks stay at 5 and the count at
         // 500.
         g->set_NumMainTicks(100);
         g->set_NumSubTicks(100000);
         g->set_NumSubTicks(101);
     },
     [](CountingGauge* g) {
         EXPECT_EQ(g->get_NumMainTicks(), 100);
         EXPECT_EQ(g->get_NumSubTicks(), 5);
         EXPECT_EQ(g->FTickCount, 500);
     }},
    {"the largest counts",
     [](CountingGauge* g) {
         // Sub ticks go first: with the initial 5 of them, 10,000 main ticks would make 50,000 and
         // be refused. Negative counts are accepted here, and the total comes out as exactly
         // 10,000.
         g->set_NumSubTicks(-1);
         g->set_NumMainTicks(-10000);
     },
     [](CountingGauge* g) { EXPECT_EQ(g->FTickCount, 10000); }},
    {"ten thousand sub ticks",
     [](CountingGauge* g) {
         // Main ticks have to drop to 1 first, since 10 * 10,000 would exceed the limit.
         g->set_NumMainTicks(1);
         g->set_NumSubTicks(10000);
     },
     [](CountingGauge* g) { EXPECT_EQ(g->FTickCount, 10000); }},
    // Lengths.
    {"hub radius INT_MAX and INT_MIN",
     [](CountingGauge* g) {
         g->set_HubRadius(kMax);
         g->set_HubRadius(kMin);
     },
     [](CountingGauge* g) { EXPECT_EQ(g->get_HubRadius(), 4); }},
    {"hub radius at the limits",
     [](CountingGauge* g) {
         g->set_HubRadius(kLength);
         // Draws with the positive limit before the negative one replaces it; the test itself only
         // draws with the last value stored.
         Exercise(g);
         g->set_HubRadius(-kLength);
     },
     [](CountingGauge* g) { EXPECT_EQ(g->get_HubRadius(), -kLength); }},
    {"pointer width 1e9", [](CountingGauge* g) { g->set_PointerWidth(1000000000); },
     [](CountingGauge* g) { EXPECT_EQ(g->get_PointerWidth(), 1); }},
    {"pointer width at the limit", [](CountingGauge* g) { g->set_PointerWidth(kLength); },
     [](CountingGauge* g) { EXPECT_EQ(g->get_PointerWidth(), kLength); }},
    {"pointer width INT_MIN", [](CountingGauge* g) { g->set_PointerWidth(kMin); },
     [](CountingGauge* g) { EXPECT_EQ(g->get_PointerWidth(), 1); }},
    {"tick lengths and band beyond the limit",
     [](CountingGauge* g) {
         g->set_LengthMainTicks(kMin);
         g->set_LengthSubTicks(kMax);
         // The smallest thickness that is refused; the next row shows that kLength itself is
         // stored.
         g->set_BandThickness(kLength + 1);
     },
     [](CountingGauge* g) {
         EXPECT_EQ(g->get_LengthMainTicks(), 15);
         EXPECT_EQ(g->get_LengthSubTicks(), 8);
         EXPECT_EQ(g->get_BandThickness(), 4);
     }},
    {"tick lengths and band at the limits",
     [](CountingGauge* g) {
         g->set_LengthMainTicks(-kLength);
         g->set_LengthSubTicks(kLength);
         g->set_BandThickness(kLength);
     },
     [](CountingGauge* g) { EXPECT_EQ(g->get_BandThickness(), kLength); }},
    {"padding and margins INT_MIN",
     [](CountingGauge* g) {
         g->set_Padding(kMin);
         g->set_Margin(kMin);
         g->set_MarginLeft(kMin);
         g->set_MarginBottom(kMin);
     },
     [](CountingGauge* g) {
         EXPECT_EQ(g->get_Padding(), 10);
         EXPECT_EQ(g->get_MarginLeft(), 10);
         EXPECT_EQ(g->get_MarginBottom(), 10);
     }},
    {"padding and margins at the negative limit",
     [](CountingGauge* g) {
         g->set_Padding(-kLength);
         g->set_MarginTop(-kLength);
         g->set_MarginRight(-kLength);
     },
     [](CountingGauge* g) {
         EXPECT_EQ(g->get_Padding(), -kLength);
         EXPECT_EQ(g->get_MarginRight(), -kLength);
     }},
    {"precision INT_MIN and INT_MAX",
     [](CountingGauge* g) {
         // No precision is refused, not even the ends of the int range, so drawing has to cope
         // with both. Exercise runs in between because the second assignment overwrites the first.
         g->set_Precision(kMin);
         Exercise(g);
         g->set_Precision(kMax);
     },
     [](CountingGauge* g) { EXPECT_EQ(g->get_Precision(), kMax); }},
    {"angles INT_MIN",
     [](CountingGauge* g) {
         g->set_AngleMin(kMin);
         g->set_AngleRange(kMin);
         g->set_AngleExceed(kMin);
     },
     [](CountingGauge* g) {
         EXPECT_EQ(g->get_AngleMin(), 30);
         EXPECT_EQ(g->get_AngleRange(), 120);
         EXPECT_EQ(g->get_AngleExceed(), 6);
     }},
    // Fonts.
    {"font sizes 1e9 and -1.6e9",
     [](CountingGauge* g) {
         // Turning a size into a pixel height multiplies by the resolution: at 96 pixels per inch,
         // 1e9 gives 9.6e10, far beyond a 32-bit int. For this font the row only demands a height
         // of moderate size afterwards.
         g->get_Font()->set_Size(1000000000);
         g->get_TicksFont()->set_Size(-1600000000);
         g->get_TicksFont()->set_Height(kMin);
     },
     [](CountingGauge* g) {
         EXPECT_EQ(g->get_TicksFont()->get_Size(), 8);
         EXPECT_LT(std::abs(g->get_Font()->get_Height()), 1000);
     }},
    {"the largest fonts",
     [](CountingGauge* g) {
         g->get_Font()->set_Height(vcl::MaxFontHeight);
         g->get_TicksFont()->set_Height(-vcl::MaxFontHeight);
         g->set_NumMainTicks(2);
     },
     [](CountingGauge* g) { EXPECT_EQ(g->get_TicksFont()->get_Height(), -vcl::MaxFontHeight); }},
    // The control's bounds.
    {"left, top, width and height at the int range's ends",
     [](CountingGauge* g) {
         // With Left at kMax, adding any positive width would overflow the right edge.
         g->set_Left(kMax);
         g->set_Top(kMin);
         g->set_Width(kMax);
         g->set_Height(kMax);
         // Here kMin + kMax is -1, so the far edges do not overflow; a check of the sums alone
         // would let this call through. Position and size must both stay as they were.
         g->SetBounds(kMin, kMin, kMax, kMax);
     },
     [](CountingGauge* g) {
         EXPECT_EQ(g->get_Left(), 0);
         EXPECT_EQ(g->get_Top(), 0);
         EXPECT_EQ(g->get_Width(), 225);
         EXPECT_EQ(g->get_Height(), 180);
     }},
    {"far away but on the platform's extent",
     [](CountingGauge* g) { g->SetBounds(-kLength, kLength, 60, 50); },
     [](CountingGauge* g) {
         EXPECT_EQ(g->get_Left(), -kLength);
         // The bottom edge may lie beyond kLength: the limit applies to position and size
         // separately, not to their sum.
         EXPECT_EQ(g->get_BoundsRect().Bottom, kLength + 50);
     }},
    {"constraints and alignment margins at the int range's ends",
     [](CountingGauge* g) {
         // The extreme values go in before the alignment is switched on, so the layout for
         // alClient works with whatever constraints and margins were kept.
         g->get_Constraints()->set_MinWidth(kMax);
         g->get_Constraints()->set_MaxHeight(kMin);
         g->get_Margins()->set_Left(kMin);
         g->set_AlignWithMargins(true);
         g->set_Align(vcl::alClient);
     },
     [](CountingGauge* g) {
         EXPECT_EQ(g->get_Constraints()->get_MinWidth(), 40);
         EXPECT_EQ(g->get_Margins()->get_Left(), 3);
     }},
    // Presses far outside.
    {"mouse presses at -2^31 and 2^31-1",
     [](CountingGauge* g) {
         g->set_AntiAliased(true);
         // Taking the offset from a point inside the gauge in int would overflow here, for example
         // kMin - 100, as would tripling the coordinate for the 3x bitmaps.
         g->SimulateMouseDown(vcl::mbLeft, vcl::TShiftState(), kMin, kMax);
         g->SimulateMouseDown(vcl::mbRight, vcl::TShiftState(), kMax, kMin);
     },
     [](CountingGauge* g) {
         // Reads the angle left by the second press; the first only has to pass without undefined
         // behaviour.
         EXPECT_GE(g->get_ClickedAngle(), 0);
         EXPECT_LE(g->get_ClickedAngle(), 360);
     }},
    // Matching a picture.
    {"ManualTune with a negative radius",
     [](CountingGauge* g) {
         // The picture is destroyed when this function returns, before expect and the later
         // drawing, so the gauge must not go on using this pointer.
         vcl::TBitmap pic;
         pic.SetSize(200, 150);
         g->set_BackgroundBmp(&pic);
         // The points at (20, 100) and (180, 100) both lie 80 from the centre, matching the size
         // of the radius. Its sign is kept: FExtRadius reads -80.
         g->ManualTune(vcl::TPoint(100, 100), -80, -5, vcl::TPoint(20, 100), vcl::TPoint(180, 100),
                       vcl::TPoint(190, 110));
     },
     [](CountingGauge* g) { EXPECT_EQ(g->FExtRadius, -80); }},
    {"ManualTune beyond the lengths' range",
     [](CountingGauge* g) {
         // The call is refused as a whole: external radius, hub radius and minimum angle all keep
         // their old values, although some of the arguments are ordinary numbers.
         g->ManualTune(vcl::TPoint(kMax, kMin), kMax, kMin, vcl::TPoint(kMin, 0), vcl::TPoint(0, kMax),
                       vcl::TPoint(1, 1));
     },
     [](CountingGauge* g) {
         EXPECT_EQ(g->FExtRadius, 0);
         EXPECT_EQ(g->get_HubRadius(), 4);
         EXPECT_EQ(g->get_AngleMin(), 30);
     }},
    // Values and dynamics.
    {"infinite values, direct",
     [](CountingGauge* g) {
         g->set_Value(kInf);
         // Checked here as well, because the next assignment replaces the result of the positive
         // infinity.
         ExpectSaneNeedle(g);
         g->set_Value(-kInf);
     },
     [](CountingGauge* g) {
         ExpectSaneNeedle(g);
         // Infinity counts as a valid value; it only pins the needle to a stop.
         EXPECT_TRUE(g->get_ValidValue());
     }},
    {"an infinite value under dynamics rests at the end stop",
     [](CountingGauge* g) {
         g->set_EnableDynamic(true);
         // Starts the needle moving, so that the infinite value meets a gauge in motion and not
         // one at rest.
         g->set_Value(60.0);
         g->DynamicModel(nullptr);
         g->set_Value(kInf);
     },
     [](CountingGauge* g) {
         ExpectSaneNeedle(g);
         // The row calls no step after assigning infinity, so the assignment itself has to place
         // the needle, clear its speed and stop the timer.
         EXPECT_FALSE(g->FDynTimer->get_Enabled());
         EXPECT_EQ(g->FModel.Velocity, 0.0);
         EXPECT_DOUBLE_EQ(g->FModel.Angle, g->FAngleMinRad + g->FAngleRangeRad + g->FAngleExceedRad);
         // A number brings the motion back.
         g->set_Value(50.0);
         EXPECT_TRUE(g->FDynTimer->get_Enabled());
         // Settle returns 1000 when it gives up, so a smaller number proves that the timer was
         // switched off.
         EXPECT_LT(Settle(g, 1000), 1000);
         EXPECT_NEAR(g->FModel.Angle, g->FModel.Target, 0.01);
     }},
    {"1e308 and -1e308 under dynamics",
     [](CountingGauge* g) {
         g->set_EnableDynamic(true);
         g->set_Value(1e308);
         for (int i = 0; i < 5; ++i) g->DynamicModel(nullptr);
         ExpectSaneNeedle(g);
         // The jump from 1e308 to -1e308 spans 2e308, more than a double can hold, so a difference
         // of the raw values would be infinite.
         g->set_Value(-1e308);
         for (int i = 0; i < 5; ++i) g->DynamicModel(nullptr);
     },
     [](CountingGauge* g) {
         ExpectSaneNeedle(g);
         // Five steps are enough to carry the needle from the upper side to rest exactly on the
         // lower stop.
         EXPECT_DOUBLE_EQ(g->FModel.Angle, g->FAngleMinRad - g->FAngleExceedRad);
     }},
    {"a huge value does not pin the needle",
     [](CountingGauge* g) {
         g->set_EnableDynamic(true);
         g->set_Value(1e300);
         // Twenty steps push the needle against the stop. If speed built up meanwhile, the way
         // back to 50 would take longer than the 60 steps allowed below.
         for (int i = 0; i < 20; ++i) g->DynamicModel(nullptr);
         g->set_Value(50.0);
     },
     [](CountingGauge* g) {
         // As many steps as from rest: the end stop took the speed.
         EXPECT_LE(Settle(g, 5000), 60);
         EXPECT_NEAR(g->FModel.Angle, g->FModel.Target, 0.01);
     }},
    {"scale limits at the double range's ends",
     [](CountingGauge* g) {
         // Each limit is finite, but their difference would be twice the largest double, which is
         // infinity. The range that the gauge reports has to be finite all the same.
         g->set_FullScaleMax(std::numeric_limits<double>::max());
         g->set_FullScaleMin(-std::numeric_limits<double>::max());
         g->set_FullScaleMax(kInf);
         g->set_LowBand(-kInf);
         g->set_HighBand(kInf);
         g->set_Value(1e300);
     },
     [](CountingGauge* g) {
         EXPECT_TRUE(std::isfinite(g->get_ValueRange()));
         ExpectSaneNeedle(g);
     }},
};

class ExtremeInputs : public GaugeHost, public ::testing::WithParamInterface<Extreme> {};

// The expectations come before Exercise, which overwrites the value and caption and switches
// anti-aliasing off.
TEST_P(ExtremeInputs, AreRefusedOrHandled) {
    const Extreme& e = GetParam();
    e.apply(gauge);
    e.expect(gauge);
    Exercise(gauge);
    // The bitmaps have the size that the properties say.
    EXPECT_EQ(gauge->FComposeBmp->get_Width(), gauge->get_Width());
    EXPECT_EQ(gauge->FComposeBmp->get_Height(), gauge->get_Height());
}

INSTANTIATE_TEST_SUITE_P(, ExtremeInputs, ::testing::ValuesIn(kExtremes),
                         [](const ::testing::TestParamInfo<Extreme>& paramInfo) {
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique, so two rows may not differ in punctuation alone. For
                             // example, "pointer width 1e9" becomes pointer_width_1e9.
                             std::string name;
                             for (const char* c = paramInfo.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
}  // namespace velmor::test

namespace velmor::test {
namespace {

// The 3x bitmaps may hold at most 64 M pixels: beyond that anti-aliasing is
// refused (the property reads false) and a control that grows beyond it
// while anti-aliased goes back to single resolution.
TEST_F(GaugeHost, AntiAliasingBeyondThePixelBudgetIsRefused) {
    form->set_ClientWidth(3000);
    form->set_ClientHeight(3000);
    // The exact product is 68,040,000, which is over the budget whether a million is taken as
    // 1,000,000 or as 1,048,576.
    gauge->SetBounds(0, 0, 2800, 2700);  // 8400 x 8100 at 3x: 68 M pixels
    // Clears what the resizing counted, so that NothingRefreshed speaks only of the refused
    // assignment.
    gauge->ResetCounts();
    gauge->set_AntiAliased(true);
    EXPECT_FALSE(gauge->get_AntiAliased());
    EXPECT_TRUE(gauge->NothingRefreshed());
    EXPECT_EQ(gauge->FComposeBmp->get_Width(), 2800);
    // The output bitmap exists only while anti-aliasing is on, so a null pointer shows that
    // nothing of the 3x set was left behind.
    EXPECT_EQ(gauge->FOutputBmp, nullptr);

    gauge->SetBounds(0, 0, 200, 150);
    gauge->set_AntiAliased(true);
    // At 600 x 450 the bitmaps are well within the budget. Without anti-aliasing really on, the
    // growth below would test nothing.
    ASSERT_TRUE(gauge->get_AntiAliased());
    gauge->SetBounds(0, 0, 2800, 2700);
    EXPECT_FALSE(gauge->get_AntiAliased());
    EXPECT_EQ(gauge->FScale, 1);
    EXPECT_EQ(gauge->FBodyBmp->get_Width(), 2800);
    EXPECT_EQ(gauge->FComposeBmp->get_Height(), 2700);
    EXPECT_EQ(gauge->FOutputBmp, nullptr);
    // It stays off when the control is made small again, as after any
    // refused assignment.
    gauge->SetBounds(0, 0, 200, 150);
    EXPECT_FALSE(gauge->get_AntiAliased());
    EXPECT_EQ(gauge->FComposeBmp->get_Width(), 200);
}

// Anti-aliasing that cannot be switched on (here: its first redraw fails, as
// when the memory for the 3x bitmaps runs out) leaves the single resolution
// whole, and the gauge draws on as before.
TEST_F(GaugeHost, AntiAliasingThatFailsLeavesTheSingleResolutionWhole) {
    // Fails just once, on the first redraw at 3x. Redraws at single resolution pass through, so
    // the gauge can restore itself after the exception.
    struct Failing : CountingGauge {
        using CountingGauge::CountingGauge;
        bool fail = true;
        void Redraw() override {
            if (fail && FScale == 3) {
                // Cleared before the throw, so that the second attempt at the end of the test
                // succeeds.
                fail = false;
                throw vcl::Exception("Not enough memory");
            }
            CountingGauge::Redraw();
        }
    };
    auto* failing = new Failing(form.get());
    // The reference gauge: it gets the same redraw and values as the failing one, but never the
    // attempt at anti-aliasing.
    CountingGauge* plain = AddGauge();
    for (CountingGauge* g : {static_cast<CountingGauge*>(failing), plain}) {
        g->Redraw();
        g->set_Value(40.0);
    }
    EXPECT_THROW(failing->set_AntiAliased(true), vcl::Exception);
    EXPECT_FALSE(failing->get_AntiAliased());
    EXPECT_EQ(failing->FOutputBmp, nullptr);
    EXPECT_EQ(failing->FBodyBmp->get_PixelFormat(), vcl::pfDevice);
    EXPECT_EQ(failing->FComposeBmp->get_Width(), failing->get_Width());
    EXPECT_EQ(failing->FBmpHeight, failing->get_Height());
    // Makes both gauges draw again after the failure, so the comparison covers new drawing and not
    // just bitmaps left from before.
    for (CountingGauge* g : {static_cast<CountingGauge*>(failing), plain}) g->set_Value(41.0);
    // Compares row by row, four bytes per pixel, and stops at the first row that differs.
    for (int y = 0; y < plain->get_Height(); ++y)
        ASSERT_EQ(std::memcmp(failing->FComposeBmp->ScanLine(y), plain->FComposeBmp->ScanLine(y),
                              4 * static_cast<std::size_t>(plain->get_Width())),
                  0)
            << "row " << y;
    // And it can be switched on later.
    failing->set_AntiAliased(true);
    // Holds because the flag in Failing is already cleared, and shows that a failed attempt does
    // not block later ones.
    EXPECT_TRUE(failing->get_AntiAliased());
}

}  // namespace
}  // namespace velmor::test
