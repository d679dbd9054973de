// The gauge object: defaults of a new gauge, its parent, the refresh level of
// every setter, refusals, Reset, message routing, AssignGauge and destruction.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gauge_fixture.h"
#include "pixel_probe.h"
#include "vcl/extctrls.h"

namespace velmor::test {
namespace {

constexpr double kDeg = 0.017453292519943295;

TEST_F(GaugeHost, NewGaugeDefaults) {
    CountingGauge& g = *gauge;
    EXPECT_EQ(g.get_Width(), 225);
    EXPECT_EQ(g.get_Height(), 180);
    EXPECT_EQ(g.get_Caption(), "[u]");
    EXPECT_TRUE(g.get_ValidValue());
    EXPECT_EQ(g.get_Value(), 0.0);
    EXPECT_EQ(g.get_MaxValue(), 0.0);
    EXPECT_EQ(g.get_MinValue(), 0.0);
    EXPECT_EQ(g.get_FullScaleMax(), 100.0);
    EXPECT_EQ(g.get_FullScaleMin(), 0.0);
    EXPECT_EQ(g.get_ValueRange(), 100.0);
    EXPECT_EQ(g.get_HighBand(), 80.0);
    EXPECT_EQ(g.get_LowBand(), 30.0);
    // The value 0 lies below the low band limit of 30.
    EXPECT_EQ(g.get_CurrentBand(), bnLow);
    // No click yet means angle 0, which the map turns back into a value: (0 - 30) / 1.2 degrees a
    // unit = -25, below the scale.
    EXPECT_NEAR(g.get_ClickedValue(), -25.0, 1e-12);
    EXPECT_EQ(g.get_ClickedAngle(), 0);
    EXPECT_EQ(g.get_Options(), AllOptions);
    EXPECT_FALSE(g.get_AntiAliased());
    EXPECT_FALSE(g.get_EnableDynamic());
    EXPECT_EQ(g.get_kT(), 100.0);
    EXPECT_EQ(g.get_kF(), 10.0);
    EXPECT_EQ(g.get_AngleMin(), 30);
    EXPECT_EQ(g.get_AngleRange(), 120);
    EXPECT_EQ(g.get_AngleExceed(), 6);
    // The getters above give whole degrees, the fields hold radians. The start is a quarter turn
    // less half the span, 90 - 60 = 30 degrees, and the overshoot a twentieth of the span, 6
    // degrees.
    EXPECT_EQ(g.FAngleRangeRad, 2.0943951023931953);
    EXPECT_EQ(g.FAngleMinRad, 1.5707963267948966 - 0.5 * 2.0943951023931953);
    EXPECT_EQ(g.FAngleExceedRad, 0.05 * 2.0943951023931953);
    EXPECT_EQ(g.get_Padding(), 10);
    EXPECT_EQ(g.get_MarginLeft(), 10);
    EXPECT_EQ(g.get_MarginTop(), 10);
    EXPECT_EQ(g.get_MarginRight(), 10);
    EXPECT_EQ(g.get_MarginBottom(), 10);
    EXPECT_EQ(g.get_PointerWidth(), 1);
    EXPECT_EQ(g.get_HubRadius(), 4);
    EXPECT_EQ(g.get_Precision(), 4);
    EXPECT_EQ(g.get_NumMainTicks(), 10);
    EXPECT_EQ(g.get_NumSubTicks(), 5);
    // Main ticks times sub ticks, 10 x 5, kept as a field that both setters must bring up to date.
    EXPECT_EQ(g.FTickCount, 50);
    EXPECT_EQ(g.get_LengthMainTicks(), 15);
    EXPECT_EQ(g.get_LengthSubTicks(), 8);
    EXPECT_EQ(g.get_BandThickness(), 4);
    ASSERT_NE(g.get_TicksFont(), nullptr);
    EXPECT_EQ(g.get_TicksFont()->get_Name(), "Tahoma");
    EXPECT_EQ(g.get_TicksFont()->get_Size(), 8);
    ASSERT_NE(g.get_BackgroundBmp(), nullptr);
    // The bitmap object exists from the start; a width of 0 stands for no picture, and
    // ExtBackground follows from that.
    EXPECT_EQ(g.get_BackgroundBmp()->get_Width(), 0);
    EXPECT_FALSE(g.ExtBackground());
    EXPECT_EQ(g.get_BevelOuter(), vcl::bvNone);
    EXPECT_EQ(g.get_BevelInner(), vcl::bvLowered);
    EXPECT_EQ(g.get_BodyColor(), g.get_Color());
    EXPECT_EQ(g.get_BorderColor(), 0x00C0C0C0u);
    EXPECT_EQ(g.get_DisplayColor(), vcl::cl3DLight);
    EXPECT_EQ(g.get_TicksColor(), 0u);
    EXPECT_EQ(g.get_PointerColor(), 0u);
    EXPECT_EQ(g.get_HubColor(), 0x00C0C0C0u);
    EXPECT_EQ(g.get_LowBandColor(), 0x0013AF13u);
    EXPECT_EQ(g.get_MidBandColor(), 0x0007F7F7u);
    EXPECT_EQ(g.get_HighBandColor(), 0x000F0FEFu);
    EXPECT_FALSE(g.get_OnChangingBand());
    EXPECT_FALSE(g.get_OnExceeding());
    EXPECT_FALSE(g.get_OnMouseDown());

    // Inherited settings made by the constructor.
    EXPECT_TRUE(g.get_ParentColor());
    EXPECT_FALSE(g.get_ParentShowHint());
    // Compares the whole set, so a style flag left over from the base class would fail here too.
    EXPECT_EQ(g.get_ControlStyle(),
              (vcl::TControlStyle{vcl::csClickEvents, vcl::csDoubleClicks, vcl::csReplicatable}));
    EXPECT_EQ(g.get_Constraints()->get_MaxHeight(), 0);
    EXPECT_EQ(g.get_Constraints()->get_MaxWidth(), 0);
    EXPECT_EQ(g.get_Constraints()->get_MinHeight(), 40);
    EXPECT_EQ(g.get_Constraints()->get_MinWidth(), 40);
    EXPECT_EQ(g.get_Parent(), form.get());
    EXPECT_EQ(g.get_Owner(), form.get());

    // Internal state.
    EXPECT_EQ(g.FScale, 1);
    EXPECT_FALSE(g.FLockResize);
    // The value 0 is the scale minimum, so the needle rests at the start of the arc, with its
    // target there and no velocity.
    EXPECT_EQ(g.FModel.Target, g.FAngleMinRad);
    EXPECT_EQ(g.FModel.Angle, g.FAngleMinRad);
    EXPECT_EQ(g.FModel.Velocity, 0.0);
    ASSERT_NE(g.FDynTimer, nullptr);
    // The timer is created with the gauge but stays off while EnableDynamic is false. The gauge
    // owns it, so it goes away with the gauge.
    EXPECT_FALSE(g.FDynTimer->get_Enabled());
    EXPECT_EQ(g.FDynTimer->get_Interval(), 30u);
    EXPECT_EQ(g.FDynTimer->get_Owner(), &g);
    EXPECT_TRUE(static_cast<bool>(g.FDynTimer->get_OnTimer()));
    ASSERT_NE(g.FBodyBmp, nullptr);
    EXPECT_EQ(g.FBodyBmp->get_Width(), 225);
    EXPECT_EQ(g.FBodyBmp->get_Height(), 180);
    EXPECT_TRUE(g.FBodyBmp->get_Transparent());
    // Pixels in the body colour are the ones left out when the bitmap is drawn, so this colour has
    // to match the body colour.
    EXPECT_EQ(g.FBodyBmp->get_TransparentColor(), g.get_BodyColor());
    EXPECT_EQ(g.FBodyBmp->get_Canvas()->get_Brush()->get_Style(), vcl::bsSolid);
    EXPECT_EQ(g.FBodyBmp->get_Canvas()->get_Brush()->get_Color(), g.get_Color());
    ASSERT_NE(g.FComposeBmp, nullptr);
    EXPECT_EQ(g.FComposeBmp->get_Width(), 225);
    EXPECT_EQ(g.FComposeBmp->get_Height(), 180);
    EXPECT_TRUE(g.FComposeBmp->get_Transparent());
    EXPECT_EQ(g.FComposeBmp->get_TransparentColor(), g.get_BodyColor());
    // Needed only for anti-aliasing, which is off by default.
    EXPECT_EQ(g.FOutputBmp, nullptr);
    EXPECT_EQ(g.FExtCenter, TPoint(0, 0));
    EXPECT_EQ(g.FExtRadius, 0);
    EXPECT_EQ(g.FPointerSegment, TRect(0, 0, 0, 0));
    // The constructor's UpdateDimensions already laid the dial out.
    EXPECT_EQ(g.FInnerRect, TRect(20, 20, 205, 160));
    EXPECT_EQ(g.FCenter, TPoint(112, 143));
}

TEST(GaugeParent, OnlyAWindowedOwnerBecomesTheParent) {
    {
        // With no owner the gauge has no parent either, but it is still built at its full default
        // size. It is destroyed at the end of this block.
        CountingGauge orphan(nullptr);
        EXPECT_EQ(orphan.get_Parent(), nullptr);
        EXPECT_EQ(orphan.get_Width(), 225);
    }
    // A plain component is no windowed control, so it can own the gauge but cannot be its parent.
    vcl::TComponent owner(nullptr);
    auto* g = new CountingGauge(&owner);  // deleted by its owner
    EXPECT_EQ(g->get_Parent(), nullptr);
    EXPECT_EQ(g->get_Owner(), &owner);
}

// ---- Refresh level of every setter -----------------------------------------

enum class Level { Pointer, Body, Layout };

// One property with the amount of work a change of it may cause: the pointer alone, the body, or a
// layout pass followed by the body.
struct SetterCase {
    const char* name;
    // Runs twice in the test below, so it must assign a fixed value; one that depended on the
    // current state would count as a change the second time.
    std::function<void(CountingGauge&)> change;  // assigns a value different from the default
    Level level;
};

const std::vector<SetterCase>& SetterCases() {
    // Built at the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<SetterCase> cases = {
        {"Caption", [](CountingGauge& g) { g.set_Caption("rpm"); }, Level::Body},
        {"Options", [](CountingGauge& g) { g.set_Options(AllOptions - TOptions{opShowHub}); }, Level::Body},
        {"PointerWidth", [](CountingGauge& g) { g.set_PointerWidth(3); }, Level::Pointer},
        {"HubRadius", [](CountingGauge& g) { g.set_HubRadius(9); }, Level::Layout},
        {"NumMainTicks", [](CountingGauge& g) { g.set_NumMainTicks(4); }, Level::Body},
        {"NumSubTicks", [](CountingGauge& g) { g.set_NumSubTicks(2); }, Level::Body},
        {"LengthMainTicks", [](CountingGauge& g) { g.set_LengthMainTicks(20); }, Level::Layout},
        {"LengthSubTicks", [](CountingGauge& g) { g.set_LengthSubTicks(3); }, Level::Layout},
        {"BandThickness", [](CountingGauge& g) { g.set_BandThickness(7); }, Level::Layout},
        {"BevelOuter", [](CountingGauge& g) { g.set_BevelOuter(vcl::bvRaised); }, Level::Body},
        {"BevelInner", [](CountingGauge& g) { g.set_BevelInner(vcl::bvNone); }, Level::Body},
        {"BodyColor", [](CountingGauge& g) { g.set_BodyColor(vcl::clRed); }, Level::Body},
        {"BorderColor", [](CountingGauge& g) { g.set_BorderColor(vcl::clRed); }, Level::Body},
        {"DisplayColor", [](CountingGauge& g) { g.set_DisplayColor(vcl::clRed); }, Level::Body},
        {"TicksColor", [](CountingGauge& g) { g.set_TicksColor(vcl::clRed); }, Level::Body},
        {"PointerColor", [](CountingGauge& g) { g.set_PointerColor(vcl::clRed); }, Level::Pointer},
        {"HubColor", [](CountingGauge& g) { g.set_HubColor(vcl::clRed); }, Level::Body},
        {"LowBandColor", [](CountingGauge& g) { g.set_LowBandColor(vcl::clRed); }, Level::Body},
        {"MidBandColor", [](CountingGauge& g) { g.set_MidBandColor(vcl::clRed); }, Level::Body},
        {"HighBandColor", [](CountingGauge& g) { g.set_HighBandColor(vcl::clBlue); }, Level::Body},
        {"EnableDynamic", [](CountingGauge& g) { g.set_EnableDynamic(true); }, Level::Pointer},
        {"Value", [](CountingGauge& g) { g.set_Value(42.0); }, Level::Pointer},
        {"AngleMin", [](CountingGauge& g) { g.set_AngleMin(10); }, Level::Layout},
        {"AngleRange", [](CountingGauge& g) { g.set_AngleRange(100); }, Level::Layout},
        {"AngleExceed", [](CountingGauge& g) { g.set_AngleExceed(2); }, Level::Layout},
        {"Padding", [](CountingGauge& g) { g.set_Padding(5); }, Level::Layout},
        {"Margin", [](CountingGauge& g) { g.set_Margin(4); }, Level::Layout},
        {"MarginLeft", [](CountingGauge& g) { g.set_MarginLeft(4); }, Level::Layout},
        {"MarginTop", [](CountingGauge& g) { g.set_MarginTop(4); }, Level::Layout},
        {"MarginRight", [](CountingGauge& g) { g.set_MarginRight(4); }, Level::Layout},
        {"MarginBottom", [](CountingGauge& g) { g.set_MarginBottom(4); }, Level::Layout},
        {"FullScaleMax", [](CountingGauge& g) { g.set_FullScaleMax(150.0); }, Level::Layout},
        {"FullScaleMin", [](CountingGauge& g) { g.set_FullScaleMin(-50.0); }, Level::Layout},
        {"HighBand", [](CountingGauge& g) { g.set_HighBand(70.0); }, Level::Layout},
        {"LowBand", [](CountingGauge& g) { g.set_LowBand(20.0); }, Level::Layout},
    };
    return cases;
}

TEST_F(GaugeHost, EverySetterUsesItsRefreshLevelAndIgnoresAnUnchangedValue) {
    for (const SetterCase& c : SetterCases()) {
        SCOPED_TRACE(c.name);
        // Changes must not carry over: after Margin has set all four sides to 4, MarginLeft = 4
        // would be no change and refresh nothing.
        SetUp();  // a fresh gauge (on a fresh form) for every property
        c.change(*gauge);
        switch (c.level) {
        case Level::Pointer:
            // The pointer level must leave the drawn body as it is; a redraw here would cost much
            // more for a moving needle.
            EXPECT_EQ(gauge->updateDims, 0);
            EXPECT_EQ(gauge->redraws, 0);
            EXPECT_EQ(gauge->redrawPointers, 1);
            break;
        case Level::Body:
            EXPECT_EQ(gauge->updateDims, 0);
            EXPECT_EQ(gauge->redraws, 1);
            // The redraw of the body comes first; further calls may follow it in the record.
            EXPECT_EQ(gauge->calls.front(), 'R');
            break;
        case Level::Layout:
            EXPECT_EQ(gauge->updateDims, 1);
            EXPECT_EQ(gauge->redraws, 1);
            // The order matters because the redraw uses the geometry that the layout pass has just
            // computed.
            EXPECT_EQ(gauge->calls.substr(0, 2), "UR");
            break;
        }
        // Without clearing, the counts of the first assignment would hide whether the second did
        // anything.
        gauge->ResetCounts();
        c.change(*gauge);  // the same value again
        EXPECT_TRUE(gauge->NothingRefreshed()) << gauge->calls;
    }
}

TEST_F(GaugeHost, PrecisionRedrawsOnEveryAssignment) {
    // The gauge already holds 4, and still it redraws: this setter, unlike those in the table,
    // does not compare first.
    gauge->set_Precision(4);
    EXPECT_EQ(gauge->redraws, 1);
    gauge->set_Precision(-2);  // no bounds
    EXPECT_EQ(gauge->get_Precision(), -2);
    EXPECT_EQ(gauge->redraws, 2);
    EXPECT_EQ(gauge->updateDims, 0);
}

TEST_F(GaugeHost, TickCountsRefuseZeroAndKeepTheProduct) {
    gauge->set_NumMainTicks(0);
    gauge->set_NumSubTicks(0);
    EXPECT_EQ(gauge->get_NumMainTicks(), 10);
    EXPECT_EQ(gauge->get_NumSubTicks(), 5);
    EXPECT_EQ(gauge->FTickCount, 50);
    EXPECT_TRUE(gauge->NothingRefreshed());

    // Zero is refused, negative counts are not. The product follows each change: -3 x 5 = -15,
    // then -3 x 4 = -12.
    gauge->set_NumMainTicks(-3);
    EXPECT_EQ(gauge->get_NumMainTicks(), -3);
    EXPECT_EQ(gauge->FTickCount, -15);
    gauge->set_NumSubTicks(4);
    EXPECT_EQ(gauge->FTickCount, -12);
    EXPECT_EQ(gauge->updateDims, 0);
}

TEST_F(GaugeHost, PointerWidthComparesBeforeReplacingANegativeWidth) {
    gauge->set_PointerWidth(-5);  // differs from 1, stored as 1
    EXPECT_EQ(gauge->get_PointerWidth(), 1);
    EXPECT_EQ(gauge->redrawPointers, 1);
    EXPECT_EQ(gauge->redraws, 0);
    // Again -3 differs from the stored 1, so it redraws once more and stores 1. If the replacement
    // came before the comparison, 1 would equal 1 and nothing would be drawn.
    gauge->set_PointerWidth(-3);
    EXPECT_EQ(gauge->get_PointerWidth(), 1);
    gauge->set_PointerWidth(0);
    EXPECT_EQ(gauge->get_PointerWidth(), 0);
    EXPECT_EQ(gauge->redrawPointers, 3);
}

TEST_F(GaugeHost, FontMemberChangesDoNotRedrawTheBody) {
    // The fonts are changed through their own members, past any setter of the gauge, so the gauge
    // does not draw its body again.
    gauge->get_Font()->set_Size(20);
    gauge->get_TicksFont()->set_Size(14);
    EXPECT_EQ(gauge->redraws, 0);
    EXPECT_EQ(gauge->updateDims, 0);
}

TEST_F(GaugeHost, SystemFontMessageRoutesToTheFontHandler) {
    // Both messages go through Dispatch, so this checks the routing as well as the handler. The
    // counts are not cleared in between: 0 after the first message, 1 after the second.
    vcl::TMessage own{vcl::CM_FONTCHANGED, 0, 0, 0};
    gauge->Dispatch(&own);  // left to the inherited handling
    EXPECT_EQ(gauge->redraws, 0);

    vcl::TMessage sys{vcl::CM_SYSFONTCHANGED, 0, 0, 0};
    gauge->Dispatch(&sys);
    EXPECT_EQ(gauge->redraws, 1);
    EXPECT_EQ(gauge->updateDims, 0);
}

TEST_F(GaugeHost, ResetRestartsTheExtremesAtTheCurrentValueOnly) {
    gauge->set_Value(50.0);
    gauge->set_Value(-10.0);
    gauge->set_Value(20.0);
    ASSERT_EQ(gauge->get_MaxValue(), 50.0);
    ASSERT_EQ(gauge->get_MinValue(), -10.0);
    // The hint and the band are saved because Reset may touch nothing but the two extremes.
    const std::string hint = gauge->get_Hint();
    const TBand band = gauge->get_CurrentBand();
    gauge->ResetCounts();

    gauge->Reset();
    EXPECT_EQ(gauge->get_MaxValue(), 20.0);
    EXPECT_EQ(gauge->get_MinValue(), 20.0);
    EXPECT_TRUE(gauge->NothingRefreshed());
    EXPECT_EQ(gauge->get_Hint(), hint);
    EXPECT_EQ(gauge->get_CurrentBand(), band);

    // While the value is invalid the last number is taken.
    gauge->set_Value(std::nan(""));
    // This raises the maximum to 35 while the minimum is still 20. The minimum of 35 found at the
    // end therefore proves that Reset acted on the last number, not that it was there before.
    gauge->set_Value(35.0);  // valid again ...
    gauge->set_Value(std::nan(""));
    gauge->Reset();
    EXPECT_FALSE(gauge->get_ValidValue());
    EXPECT_EQ(gauge->get_MaxValue(), 35.0);
    EXPECT_EQ(gauge->get_MinValue(), 35.0);
}

// ResetExtremes draws the markers at the value at once; Reset leaves the old
// ones drawn.
TEST_F(GaugeHost, ResetExtremesDrawsTheMarkersAtTheValueAtOnce) {
    gauge->set_Value(45.0);
    // Both extremes are now 45. Going down to 44 and back makes the minimum 44 while the value is
    // 45 again, so the pictures compared below differ only by the markers.
    gauge->Reset();
    gauge->set_Value(44.0);
    gauge->set_Value(45.0);
    const std::vector<std::uint8_t> atValue = PixelBytes(gauge->FComposeBmp);
    gauge->ResetExtremes();  // the markers were at 44 and 45
    const std::vector<std::uint8_t> markersAt45 = PixelBytes(gauge->FComposeBmp);
    EXPECT_NE(markersAt45, atValue) << "the marker at 44 stayed";
    // Moves the maximum to 70 and the minimum to 20 and ends on 45, so needle and value are the
    // same as in the earlier pictures.
    for (double v : {70.0, 20.0, 45.0}) gauge->set_Value(v);
    const std::vector<std::uint8_t> markersAt20And70 = PixelBytes(gauge->FComposeBmp);
    // The numbers become 45 while the drawn markers stay at 20 and 70, so the picture must be
    // identical byte for byte.
    gauge->Reset();
    EXPECT_EQ(PixelBytes(gauge->FComposeBmp), markersAt20And70) << "Reset drew";
    // Reset has put both extremes back to 45, so they must be driven apart again to give
    // ResetExtremes something to move.
    for (double v : {70.0, 20.0, 45.0}) gauge->set_Value(v);
    gauge->ResetCounts();
    gauge->ResetExtremes();
    // The markers are drawn with the pointer, so the body is left alone. Value and extremes are
    // the same as in the earlier case, and so must the pixels be.
    EXPECT_EQ(gauge->redrawPointers, 1);
    EXPECT_EQ(gauge->redraws, 0);
    EXPECT_EQ(PixelBytes(gauge->FComposeBmp), markersAt45);
    // Nothing to move, or nothing shown: nothing drawn.
    gauge->ResetCounts();
    gauge->ResetExtremes();
    EXPECT_TRUE(gauge->NothingRefreshed()) << "at the value already";
    gauge->set_Value(60.0);
    // The value is now invalid. Reset would still take the last number here, but ResetExtremes
    // must draw nothing.
    gauge->set_Value(std::nan(""));
    gauge->ResetCounts();
    gauge->ResetExtremes();
    EXPECT_TRUE(gauge->NothingRefreshed()) << "no value";
    EXPECT_EQ(gauge->get_MaxValue(), 60.0);
}

// ---- AssignGauge ------------------------------------------------------------

class AssignTest : public GaugeHost {
protected:
    void SetUp() override {
        // The base sets up the form and the first gauge; the source is added to that and must come
        // after it.
        GaugeHost::SetUp();
        source = AddGauge();
    }
    // Not deleted in this class; the fixture that makes the gauge also looks after its lifetime.
    CountingGauge* source = nullptr;
};

TEST_F(AssignTest, NullSourceIsRefusedWithoutEffect) {
    gauge->set_Value(12.0);
    gauge->ResetCounts();
    // A null source returns without an exception and before anything is changed or drawn.
    gauge->AssignGauge(nullptr);
    EXPECT_TRUE(gauge->NothingRefreshed());
    EXPECT_EQ(gauge->get_Value(), 12.0);
}

TEST_F(AssignTest, CopiesTheSettingsAndLeavesWhatIsNotCopied) {
    CountingGauge& s = *source;
    // Nearly every property gets a value unlike the default, so a setting that is not copied shows
    // up as the default in the checks below.
    s.set_Width(300);
    s.set_Height(200);
    s.set_Color(vcl::clNavy);
    s.get_Font()->set_Size(14);
    s.set_ShowHint(true);
    s.set_Caption("bar");
    s.set_FullScaleMax(200.0);
    s.set_FullScaleMin(-100.0);
    s.set_HighBand(150.0);
    s.set_LowBand(-20.0);
    // The path through 120 and -40 gives the source extremes that its final value 20 does not
    // reveal. Setting 20 alone on the target would leave its extremes at 20 and 0.
    s.set_Value(120.0);
    s.set_Value(-40.0);
    s.set_Value(20.0);  // extremes 120 / -40
    s.set_Options(TOptions{opShowHub, opShowCaption});
    s.set_EnableDynamic(true);
    s.set_kT(70.0);
    s.set_kF(4.0);
    s.set_AngleMin(0);
    s.set_AngleRange(180);
    s.set_AngleExceed(3);
    s.set_Padding(6);
    // Four different numbers, so that two sides exchanged in the copy would be noticed.
    s.set_MarginLeft(1);
    s.set_MarginTop(2);
    s.set_MarginRight(3);
    s.set_MarginBottom(4);
    s.set_PointerWidth(2);
    s.set_HubRadius(8);
    s.set_NumMainTicks(6);
    s.set_NumSubTicks(3);
    s.set_LengthMainTicks(12);
    s.set_LengthSubTicks(6);
    s.set_BandThickness(9);
    s.get_TicksFont()->set_Name("Courier");
    s.set_BevelOuter(vcl::bvRaised);
    s.set_BevelInner(vcl::bvSpace);
    s.set_BodyColor(vcl::clGray);
    s.set_BorderColor(vcl::clWhite);
    s.set_DisplayColor(vcl::clBlack);
    s.set_TicksColor(vcl::clYellow);
    s.set_PointerColor(vcl::clRed);
    s.set_HubColor(vcl::clGreen);
    s.set_LowBandColor(vcl::clAqua);
    s.set_MidBandColor(vcl::clTeal);
    s.set_HighBandColor(vcl::clMaroon);
    s.set_Precision(7);
    int sourceMouse = 0;
    s.set_OnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { ++sourceMouse; });
    // Written to the fields directly: these come from ManualTune and from a click, and neither is
    // needed here.
    s.FExtCenter = TPoint(5, 6);
    s.FExtRadius = 33;
    s.FClickedAngle = 1.0;

    CountingGauge& g = *gauge;
    g.AssignGauge(&s);

    EXPECT_EQ(g.get_Width(), 300);
    EXPECT_EQ(g.get_Height(), 200);
    EXPECT_EQ(g.get_Color(), vcl::clNavy);
    EXPECT_EQ(g.get_Font()->get_Size(), 14);
    EXPECT_TRUE(g.get_ShowHint());
    EXPECT_EQ(g.get_Caption(), "bar");
    EXPECT_EQ(g.get_Value(), 20.0);
    EXPECT_EQ(g.get_MaxValue(), 120.0);  // copied over what the value step left
    EXPECT_EQ(g.get_MinValue(), -40.0);
    EXPECT_EQ(g.get_FullScaleMax(), 200.0);
    EXPECT_EQ(g.get_FullScaleMin(), -100.0);
    EXPECT_EQ(g.get_HighBand(), 150.0);
    EXPECT_EQ(g.get_LowBand(), -20.0);
    EXPECT_EQ(g.get_Options(), (TOptions{opShowHub, opShowCaption}));
    EXPECT_TRUE(g.get_EnableDynamic());
    EXPECT_EQ(g.get_kT(), 70.0);
    EXPECT_EQ(g.get_kF(), 4.0);
    EXPECT_EQ(g.get_AngleMin(), 0);
    EXPECT_EQ(g.get_AngleRange(), 180);
    EXPECT_EQ(g.get_AngleExceed(), 3);
    EXPECT_EQ(g.get_Padding(), 6);
    EXPECT_EQ(g.get_MarginLeft(), 1);
    EXPECT_EQ(g.get_MarginTop(), 2);
    EXPECT_EQ(g.get_MarginRight(), 3);
    EXPECT_EQ(g.get_MarginBottom(), 4);
    EXPECT_EQ(g.get_PointerWidth(), 2);
    EXPECT_EQ(g.get_HubRadius(), 8);
    EXPECT_EQ(g.get_NumMainTicks(), 6);
    EXPECT_EQ(g.get_NumSubTicks(), 3);
    // 6 x 3: the product has to be brought up to date by the copy as well.
    EXPECT_EQ(g.FTickCount, 18);
    EXPECT_EQ(g.get_LengthMainTicks(), 12);
    EXPECT_EQ(g.get_LengthSubTicks(), 6);
    EXPECT_EQ(g.get_BandThickness(), 9);
    EXPECT_EQ(g.get_TicksFont()->get_Name(), "Courier");
    // Sharing one font object would let a change on one gauge alter the other, and leave two
    // owners for it.
    EXPECT_NE(g.get_TicksFont(), s.get_TicksFont());  // copied, not shared
    EXPECT_EQ(g.get_BevelOuter(), vcl::bvRaised);
    EXPECT_EQ(g.get_BevelInner(), vcl::bvSpace);
    EXPECT_EQ(g.get_BodyColor(), vcl::clGray);
    EXPECT_EQ(g.get_BorderColor(), vcl::clWhite);
    EXPECT_EQ(g.get_DisplayColor(), vcl::clBlack);
    EXPECT_EQ(g.get_TicksColor(), vcl::clYellow);
    EXPECT_EQ(g.get_PointerColor(), vcl::clRed);
    EXPECT_EQ(g.get_HubColor(), vcl::clGreen);
    EXPECT_EQ(g.get_LowBandColor(), vcl::clAqua);
    EXPECT_EQ(g.get_MidBandColor(), vcl::clTeal);
    EXPECT_EQ(g.get_HighBandColor(), vcl::clMaroon);
    EXPECT_EQ(g.get_AntiAliased(), s.get_AntiAliased());

    // Not copied.
    EXPECT_EQ(g.get_Precision(), 4);
    EXPECT_FALSE(g.get_OnMouseDown());
    EXPECT_EQ(g.FExtCenter, TPoint(0, 0));
    EXPECT_EQ(g.FExtRadius, 0);
    EXPECT_EQ(g.FClickedAngle, 0.0);

    // The whole copy ends with a body redraw after the last layout pass.
    ASSERT_GE(g.redraws, 1);
    EXPECT_GT(g.calls.rfind('R'), g.calls.rfind('U'));
    EXPECT_EQ(sourceMouse, 0);
}

TEST_F(AssignTest, ValueStepFiresTheTargetsOwnHandlersBeforeTheEventsAreCopied) {
    int sourceBand = 0, sourceExceed = 0, targetBand = 0, targetExceed = 0;
    source->set_OnChangingBand([&](TObject*) { ++sourceBand; });
    source->set_OnExceeding([&](TObject*) { ++sourceExceed; });
    // The band of the source is not brought up to date by this; the target works out its own band
    // when it takes the value.
    source->FValue = 150.0;  // above the scale; placed directly so no handler runs here
    gauge->set_OnChangingBand([&](TObject*) { ++targetBand; });
    gauge->set_OnExceeding([&](TObject*) { ++targetExceed; });

    gauge->AssignGauge(source);
    // The value goes from 0 to 150, from below 30 to above 80, and past the full scale of 100, so
    // each event of the target fires once.
    EXPECT_EQ(targetBand, 1);    // low -> high
    EXPECT_EQ(targetExceed, 1);  // 150 lies above 100
    EXPECT_EQ(sourceBand, 0);
    EXPECT_EQ(sourceExceed, 0);
    EXPECT_EQ(gauge->get_CurrentBand(), bnHigh);

    // From now on the gauge calls the source's handlers.
    gauge->set_Value(10.0);
    // Going from 150 to 10 changes the band again. The copied handler replaced the target's own
    // one, whose count therefore stays at 1.
    EXPECT_EQ(sourceBand, 1);
    EXPECT_EQ(targetBand, 1);
}

TEST_F(AssignTest, ScaleBelowThisGaugesMinimumKeepsTheOwnMaximum) {
    gauge->set_FullScaleMin(50.0);
    source->set_FullScaleMin(-20.0);
    source->set_FullScaleMax(10.0);
    // The result is a scale from -20 to 100, which neither gauge had before: a refused step does
    // not stop the ones after it.
    gauge->AssignGauge(source);
    // FullScaleMax 10 is copied first and refused (below 50); then the minimum goes.
    EXPECT_EQ(gauge->get_FullScaleMax(), 100.0);
    EXPECT_EQ(gauge->get_FullScaleMin(), -20.0);
}

TEST_F(AssignTest, FractionalArcIsCopiedInWholeDegrees) {
    // The copy goes through whole degrees, so the fractions are lost by rounding: 27.3 becomes 27,
    // 100.6 becomes 101 and 4.6 becomes 5. The target may thus differ slightly from its source.
    source->FAngleMinRad = 27.3 * kDeg;
    source->FAngleRangeRad = 100.6 * kDeg;
    source->FAngleExceedRad = 4.6 * kDeg;
    gauge->AssignGauge(source);
    EXPECT_EQ(gauge->FAngleMinRad, 27 * kDeg);
    EXPECT_EQ(gauge->FAngleRangeRad, 101 * kDeg);
    EXPECT_EQ(gauge->FAngleExceedRad, 5 * kDeg);
}

TEST_F(AssignTest, BackgroundIsCopiedAroundItsSetter) {
    source->FBackgroundBmp->SetSize(60, 50);
    gauge->AssignGauge(source);
    EXPECT_EQ(gauge->get_BackgroundBmp()->get_Width(), 60);
    EXPECT_EQ(gauge->get_BackgroundBmp()->get_Height(), 50);
    // The picture is copied into the target's own bitmap, so each gauge can free or change its
    // picture without touching the other.
    EXPECT_NE(gauge->get_BackgroundBmp(), source->get_BackgroundBmp());
    // Neither the control nor the body bitmap takes the picture's size.
    EXPECT_EQ(gauge->get_Width(), 225);
    EXPECT_EQ(gauge->FBodyBmp->get_Width(), 225);
    EXPECT_EQ(gauge->FBodyBmp->get_Height(), 180);
}

TEST_F(AssignTest, AssigningItselfChangesNothing) {
    gauge->set_Value(33.0);
    gauge->set_Caption("self");
    // Only the end state is checked; whether the gauge refreshes on the way is left open.
    gauge->AssignGauge(gauge);
    EXPECT_EQ(gauge->get_Value(), 33.0);
    EXPECT_EQ(gauge->get_Caption(), "self");
    EXPECT_EQ(gauge->get_AngleRange(), 120);
}

TEST(GaugeDestruction, OwnerDestroysTheGaugeAndItsTimer) {
    auto panel = std::make_unique<vcl::TPanel>(nullptr);
    // Owned by the panel, so this raw pointer must not be deleted here and is dangling once the
    // panel is reset.
    auto* g = new CountingGauge(panel.get());
    g->set_EnableDynamic(true);
    // With the dynamic needle the change of value sets the timer going, so the gauge is destroyed
    // while it is still animated.
    g->set_Value(50.0);  // the timer runs
    EXPECT_EQ(panel->get_ComponentCount(), 1);
    EXPECT_EQ(g->get_ComponentCount(), 1);  // the timer
    panel.reset();                          // must not leak or touch freed memory (sanitizer build)
}

TEST(GaugeDestruction, DeletingTheGaugeLeavesItsOwner) {
    auto panel = std::make_unique<vcl::TPanel>(nullptr);
    auto* g = new CountingGauge(panel.get());
    // The gauge must take itself out of both lists of the panel. If an entry stayed, the panel
    // would later delete the same object a second time.
    delete g;
    EXPECT_EQ(panel->get_ComponentCount(), 0);
    EXPECT_EQ(panel->get_ControlCount(), 0);
}

}  // namespace
}  // namespace velmor::test
