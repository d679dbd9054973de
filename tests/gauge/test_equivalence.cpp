// The incremental refresh paths against the whole-frame steps: two gauges,
// configured alike, take the same operations, one with FFullRefresh set (the
// body drawn in full, the whole body copied, the whole frame filtered and
// painted every time) and one without. After every operation every byte of
// the body, compose and output bitmaps and of the control's canvas must be
// the same, and so must the gauges' state and their canvases' state. The
// whole-frame gauge takes each operation first, so a text that the toolkit
// draws differently the first time (at a new size, after other sizes of the
// same font file) shows as a difference too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QTest>

#include "DemoLook.h"
#include "gauge_fixture.h"
#include "gauge_state.h"
#include "vcl/sysutils.h"
#include "window_pixels.h"

namespace velmor::test {
namespace {

using vcl::TBitmap;
using vcl::TCanvas;
using vcl::TColor;
using vcl::TPoint;
using vcl::TRect;

class EqGauge : public CountingGauge {
public:
    using cls_VelmorGauge::FFullRefresh;
    using cls_VelmorGauge::FIncrementalBodyRedraws;
    using cls_VelmorGauge::FIncrementalCompositions;
    using CountingGauge::CountingGauge;
};

// ---- Comparisons --------------------------------------------------------------

using teststate::BitmapDifference;
using teststate::Shown;

// Everything observable about a gauge apart from its pixels, and the calls
// of its refresh levels.
std::string State(EqGauge* g) {
    std::ostringstream s;
    s << teststate::GaugeState(g) << "\ncalls " << g->calls;
    return s.str();
}

// ---- Configurations ----------------------------------------------------------

struct Config {
    const char* name;
    int width, height;
    bool antiAliased;
    void (*setup)(EqGauge* g);
    double ratio = 1.0;  // the device pixel ratio drawn for
    // The labels are fitted around the caption: a caption that changes the
    // fit draws the whole body, so the refreshes are not all incremental.
    bool refits = false;
};

// Like the demonstration's gauge after its first show.
void DemoLook(EqGauge* g) { ApplyDemoLook(g); }

void Defaults(EqGauge*) {}

void Bevels(EqGauge* g) {
    g->set_BevelOuter(vcl::bvRaised);
    g->set_BevelInner(vcl::bvSpace);
    g->set_Margin(6);
    g->set_PointerWidth(3);
    g->set_HubRadius(12);
}

void LeftQuarter(EqGauge* g) {
    g->SetLeftLayout();
    g->set_BevelOuter(vcl::bvLowered);
    g->set_PointerWidth(1);
    g->get_Font()->set_Style(vcl::TFontStyles{vcl::fsItalic, vcl::fsBold});
    g->get_Font()->set_Size(16);
    g->set_Caption("Wfj");
}

// A wide arc whose caption sits near the hub and crosses ticks and numbers.
void WideArcCrowded(EqGauge* g) {
    g->SetCenteredLayout(300);
    g->set_LengthMainTicks(60);
    g->set_LengthSubTicks(45);
    g->set_BandThickness(12);
    g->set_HubRadius(20);
    g->get_Font()->set_Size(20);
    g->get_TicksFont()->set_Size(12);
    g->set_Caption("0");
}

void FewOptions(EqGauge* g) {
    g->set_Options(TOptions{opShowCaption, opShowMinMax, opShowHub});
    g->set_BevelInner(vcl::bvNone);
    g->set_PointerWidth(4);
}

void NoCaptionNoMarkers(EqGauge* g) {
    g->set_Options(AllOptions - TOptions{opShowCaption, opShowMinMax});
    g->set_PointerWidth(0);
}

void Dynamic(EqGauge* g) {
    DemoLook(g);
    g->set_EnableDynamic(true);
}

// A background picture with a dial tuned onto it.
void Picture(EqGauge* g) {
    TBitmap pic;
    pic.SetSize(260, 200);
    TCanvas* c = pic.get_Canvas();
    c->get_Brush()->set_Color(0x00336699);
    c->FillRect(TRect(0, 0, 260, 200));
    c->get_Brush()->set_Color(0x00EEEEEE);
    c->Ellipse(20, 10, 240, 230);
    c->get_Pen()->set_Width(3);
    c->get_Pen()->set_Color(0x000000AA);
    c->MoveTo(0, 199);
    c->LineTo(259, 0);
    g->set_BackgroundBmp(&pic);
    g->ManualTune(TPoint(130, 120), 100, 8, TPoint(30, 120), TPoint(230, 120), TPoint(240, 130));
    g->set_PointerWidth(2);
}

// A hub of negative radius: its box is inverted.
void NegativeHub(EqGauge* g) {
    g->set_HubRadius(-25);
    g->set_HubColor(0x00884422);
}

// Margins and padding that fitted, then a control made smaller than them.
void Squeezed(EqGauge* g) {
    g->set_Margin(30);
    g->set_Padding(25);
    g->set_Width(90);
    g->set_Height(80);
}

// Many labels thinned and shrunk around the caption, in SI notation with a
// unit, their fonts and the caption's following the dial's size.
void LabelsFitted(EqGauge* g) {
    g->SetCenteredLayout(300);
    g->set_FullScaleMax(20000);
    g->set_NumMainTicks(40);
    g->get_TicksFont()->set_Size(11);
    g->set_TickLabelFormat("%1 V");
    g->set_TickLabelNotation(tnSI);
    g->set_FontsFollowSize(true);
    g->set_AvoidLabelCollisions(true);
    g->set_Caption("20000");
}

// The worst settings the gauge takes: a thousand main ticks of ten sub ticks,
// numbers of 64 digits, stacked far beyond reading, so thinned as drawn; sub
// ticks closer than a pixel. The thinning keeps clear of the caption.
void Crowded(EqGauge* g) {
    ApplyDemoLook(g);
    g->set_NumMainTicks(1000);
    g->set_NumSubTicks(10);
    g->set_Precision(64);
}

// ---- The scale's settings ----

// Five bands, overlapping, one reaching beyond each end of the scale.
std::vector<TGaugeBand> FiveBands() {
    return {{-20, 15, 0x00AA3300, "below"},
            {10, 45, 0x0000AA00, "low"},
            {40, 70, 0x0000CCCC, "mid"},
            {65, 66, 0x00000000, "narrow"},
            {60, 140, 0x000000DD, "high"}};
}

// `n` bands side by side over the scale, every other one thicker in colour.
std::vector<TGaugeBand> ManyBands(int n) {
    std::vector<TGaugeBand> bands;
    for (int i = 0; i < n; ++i)
        bands.push_back({100.0 * i / n, 100.0 * (i + 1) / n, static_cast<TColor>(0x00102030 * (i % 7 + 1)),
                         "band " + std::to_string(i)});
    return bands;
}

void OneBand(EqGauge* g) {
    DemoLook(g);
    g->set_Bands({{25, 75, 0x00CC6600, "one"}});
}
void Bands5(EqGauge* g) {
    DemoLook(g);
    g->set_Bands(FiveBands());
}
void Bands64(EqGauge* g) {
    g->set_BandThickness(10);
    g->set_Bands(ManyBands(64));
}
// A logarithmic scale of four decades (the script's values at or below zero
// are held at its start).
void Logarithmic(EqGauge* g) {
    DemoLook(g);
    g->set_FullScaleMin(0.01);
    g->set_ScaleType(stLogarithmic);
    g->set_Bands({{0.01, 1, 0x0000AA00, "low"}, {50, 100, 0x000000DD, "high"}});
}
void Reversed(EqGauge* g) {
    DemoLook(g);
    g->set_Reversed(true);
}
void ReversedWide(EqGauge* g) {
    WideArcCrowded(g);
    g->set_Reversed(true);
    g->set_Bands(FiveBands());
}
void ChosenTicks(EqGauge* g) {
    DemoLook(g);
    g->set_TickValues({0, 5, 10, 20, 33.3, 50, 80, 100});
    g->set_NumSubTicks(4);
}
void LogReversedChosen(EqGauge* g) {
    Logarithmic(g);
    g->set_Reversed(true);
    g->set_TickValues({0.01, 0.03, 0.1, 1, 3, 10, 30, 100});
}

// The demonstration's look with needles of every shape: the main one
// tapered, four further ones under it.
void Needles(EqGauge* g) {
    DemoLook(g);
    g->set_PointerShape(nsTapered);
    g->AddNeedle({20.0, 0x00AA3300, 2, 0.9, nsLine});
    g->AddNeedle({45.0, 0x000099CC, 6, 0.75, nsTriangle});
    g->AddNeedle({70.0, 0x00663399, 4, 1.0, nsTapered});
    g->AddNeedle({95.0, 0x00202020, 1, 0.5, nsLine});
}

void NeedlesDynamic(EqGauge* g) {
    Needles(g);
    g->set_EnableDynamic(true);
}

// The value's arc in the bands' colours, and one of its own colour from a
// bipolar meter's zero with needles over it.
void ValueArc(EqGauge* g) {
    DemoLook(g);
    g->set_ValueArc(true);
}

void BipolarArc(EqGauge* g) {
    g->set_FullScaleMin(-50);
    g->set_ValueArc(true);
    g->set_ValueArcOrigin(0);
    g->set_ValueArcColor(0x00CC6600);
    g->set_ValueArcWidth(9);
    g->set_PointerShape(nsTriangle);
    g->AddNeedle({-20.0, 0x00AA3300, 3, 0.7, nsTapered});
}

void ValueArcDynamic(EqGauge* g) {
    ValueArc(g);
    g->set_EnableDynamic(true);
}

// A stale deadline on a clock of the test's (the script lets it pass).
void StaleNeedles(EqGauge* g) {
    Needles(g);
    g->set_ValueArc(true);
    g->set_Clock([] { return std::int64_t{0}; });
    g->set_StaleAfterMs(1000);
}

// The over-range tell-tale with the value's arc, on a reversed scale.
void OverRange(EqGauge* g) {
    DemoLook(g);
    g->set_ShowOverRange(true);
    g->set_ValueArc(true);
    g->set_Reversed(true);
}

// Peak hold on a clock of the test's, with the value's arc.
void PeakHold(EqGauge* g) {
    DemoLook(g);
    g->set_ValueArc(true);
    g->set_Clock([] { return std::int64_t{0}; });
    g->set_PeakDecay(20);
    g->set_PeakHoldMs(500);
}

// A triangular main needle over the markers' places, no further needles.
void Triangle(EqGauge* g) {
    g->set_PointerShape(nsTriangle);
    g->set_PointerWidth(5);
}

// Caption and numbers in large fonts, which the toolkit fills as outlines
// rather than from its glyph cache (from 64 pixels on; at 3x from 22).
template <int Height>
void LargeFonts(EqGauge* g) {
    g->get_Font()->set_Height(Height);
    g->get_Font()->set_Style(vcl::TFontStyles{vcl::fsBold, vcl::fsItalic, vcl::fsStrikeOut});
    g->get_TicksFont()->set_Height(-Height);
    g->set_Caption("42");
}

// A setpoint on an interactive gauge, with the value's arc and a needle
// under its marker's place.
void Setpoint(EqGauge* g) {
    DemoLook(g);
    g->set_Setpoint(65);
    g->set_SetpointColor(0x00CC00CC);
    g->set_Interactive(true);
    g->set_ValueArc(true);
}

// The readout under the hub, and one on the dial's centre in a large italic
// font with units, the needle passing over it.
void Readout(EqGauge* g) {
    DemoLook(g);
    g->set_ReadoutVisible(true);
}

void ReadoutLarge(EqGauge* g) {
    g->set_ReadoutVisible(true);
    g->set_ReadoutPlace(rpDialCentre);
    g->set_ReadoutUnits("°C");
    g->get_Font()->set_Size(30);
    g->get_Font()->set_Style(vcl::TFontStyles{vcl::fsItalic});
    g->set_PointerWidth(3);
    g->set_Setpoint(20);
}

// The big number on the centre with the units under it over the value's arc
// (the Qt face's Flat look), the needle crossing the number.
void ReadoutSized(EqGauge* g) {
    g->set_ReadoutVisible(true);
    g->set_ReadoutPlace(rpDialCentre);
    g->set_ReadoutSize(3.0);
    g->set_ReadoutUnits("km/h");
    g->set_ValueArc(true);
    g->set_ValueArcWidth(8);
    g->set_PointerShape(nsTapered);
    g->set_PointerWidth(3);
}

const Config kConfigs[] = {
    {"Demo1x", 413, 405, false, DemoLook},
    {"Demo3x", 413, 405, true, DemoLook},
    {"Defaults1x", 225, 180, false, Defaults},
    {"Defaults3x", 225, 180, true, Defaults},
    {"Bevels1x", 240, 200, false, Bevels},
    {"Bevels3x", 240, 200, true, Bevels},
    {"LeftQuarter1x", 200, 190, false, LeftQuarter},
    {"LeftQuarter3x", 200, 190, true, LeftQuarter},
    {"WideArcCrowded1x", 260, 260, false, WideArcCrowded},
    {"WideArcCrowded3x", 260, 260, true, WideArcCrowded},
    {"FewOptions3x", 230, 190, true, FewOptions},
    {"NoCaptionNoMarkers1x", 230, 190, false, NoCaptionNoMarkers},
    {"Dynamic3x", 300, 290, true, Dynamic},
    {"Picture1x", 0, 0, false, Picture},
    {"Picture3x", 0, 0, true, Picture},
    {"NegativeHub1x", 240, 200, false, NegativeHub},
    {"NegativeHub3x", 240, 200, true, NegativeHub},
    {"Squeezed1x", 240, 200, false, Squeezed},
    {"Squeezed3x", 240, 200, true, Squeezed},
    {"Fonts77_1x", 0, 0, false, LargeFonts<77>},
    {"Fonts77_3x", 0, 0, true, LargeFonts<77>},
    {"Fonts200_1x", 0, 0, false, LargeFonts<200>},
    {"Fonts500_1x", 0, 0, false, LargeFonts<500>},
    {"Fonts500_3x", 0, 0, true, LargeFonts<500>},
    // At device pixel ratios other than 1: bitmaps at the device's scale,
    // area averaging where it differs from theirs.
    {"DemoRatio2", 413, 405, false, DemoLook, 2.0},
    {"Demo3xRatio2", 413, 405, true, DemoLook, 2.0},
    {"DefaultsRatio1_5", 225, 180, false, Defaults, 1.5},
    {"Bevels3xRatio1_5", 240, 200, true, Bevels, 1.5},
    {"Picture3xRatio2", 0, 0, true, Picture, 2.0},
    {"WideArcCrowdedRatio1_25", 260, 260, false, WideArcCrowded, 1.25},
    {"LabelsFitted1x", 330, 300, false, LabelsFitted, 1.0, true},
    {"LabelsFitted3x", 330, 300, true, LabelsFitted, 1.0, true},
    {"LabelsFittedRatio2", 330, 300, false, LabelsFitted, 2.0, true},
    // The scale's settings.
    {"OneBand1x", 413, 405, false, OneBand},
    {"OneBandRatio2", 413, 405, false, OneBand, 2.0},
    {"Bands5_1x", 413, 405, false, Bands5},
    {"Bands5_3x", 413, 405, true, Bands5},
    {"Bands64_1x", 300, 260, false, Bands64},
    {"Bands64_3x", 300, 260, true, Bands64},
    {"Log1x", 413, 405, false, Logarithmic},
    {"Log3x", 413, 405, true, Logarithmic},
    {"Log3xRatio2", 413, 405, true, Logarithmic, 2.0},
    {"Reversed1x", 413, 405, false, Reversed},
    {"ReversedWide3x", 260, 260, true, ReversedWide},
    {"ReversedRatio2", 413, 405, false, Reversed, 2.0},
    {"ChosenTicks1x", 413, 405, false, ChosenTicks},
    {"ChosenTicks3x", 413, 405, true, ChosenTicks},
    {"LogReversedChosen1x", 413, 405, false, LogReversedChosen},
    {"LogReversedChosen3xRatio2", 413, 405, true, LogReversedChosen, 2.0},
    // Needles of every shape and further needles.
    {"Needles1x", 413, 405, false, Needles},
    {"Needles3x", 413, 405, true, Needles},
    {"NeedlesRatio2", 413, 405, false, Needles, 2.0},
    {"Needles3xRatio2", 413, 405, true, Needles, 2.0},
    {"NeedlesDynamic3x", 300, 290, true, NeedlesDynamic},
    {"Triangle1x", 240, 200, false, Triangle},
    {"Triangle3x", 240, 200, true, Triangle},
    // The value's arc.
    {"ValueArc1x", 413, 405, false, ValueArc},
    {"ValueArc3x", 413, 405, true, ValueArc},
    {"ValueArcRatio2", 413, 405, false, ValueArc, 2.0},
    {"ValueArc3xRatio2", 300, 290, true, ValueArc, 2.0},
    {"ValueArcDynamic3x", 300, 290, true, ValueArcDynamic},
    {"BipolarArc1x", 260, 260, false, BipolarArc},
    {"BipolarArc3x", 260, 260, true, BipolarArc},
    {"StaleNeedles1x", 413, 405, false, StaleNeedles},
    {"OverRange1x", 413, 405, false, OverRange},
    {"PeakHold1x", 413, 405, false, PeakHold},
    {"PeakHold3x", 413, 405, true, PeakHold},
    {"PeakHoldRatio2", 413, 405, false, PeakHold, 2.0},
    {"OverRange3x", 413, 405, true, OverRange},
    {"OverRangeRatio2", 413, 405, false, OverRange, 2.0},
    {"StaleNeedles3xRatio2", 413, 405, true, StaleNeedles, 2.0},
    // The setpoint and the readout.
    {"Setpoint1x", 413, 405, false, Setpoint},
    {"Setpoint3x", 413, 405, true, Setpoint},
    {"SetpointRatio2", 413, 405, false, Setpoint, 2.0},
    {"Setpoint3xRatio2", 413, 405, true, Setpoint, 2.0},
    {"Readout1x", 413, 405, false, Readout},
    {"Readout3x", 413, 405, true, Readout},
    {"ReadoutRatio2", 413, 405, false, Readout, 2.0},
    {"ReadoutLarge1x", 300, 290, false, ReadoutLarge},
    {"ReadoutLarge3x", 300, 290, true, ReadoutLarge},
    {"ReadoutLarge3xRatio1_5", 300, 290, true, ReadoutLarge, 1.5},
    {"ReadoutSized1x", 300, 290, false, ReadoutSized},
    {"ReadoutSized3x", 300, 290, true, ReadoutSized},
    {"ReadoutSizedRatio2", 300, 290, false, ReadoutSized, 2.0},
    {"ReadoutSized3xRatio2", 300, 290, true, ReadoutSized, 2.0},
    {"Crowded1x", 413, 405, false, Crowded, 1.0, true},
    {"Crowded3x", 413, 405, true, Crowded, 1.0, true},
};

// ---- Operations ------------------------------------------------------------

struct Op {
    std::string name;
    std::function<void(EqGauge*)> apply;
    // Every refresh of the operation must take the incremental way (false
    // where others drew on the gauge's bitmaps just before, or the look changed).
    bool incremental = false;
};

// One tick of the demonstration: the value steps, the caption follows it.
Op Tick(double v) {
    return {"tick " + vcl::FloatToStr(v),
            [v](EqGauge* g) {
                g->set_Value(v);
                g->set_Caption(vcl::FloatToStr(g->get_Value()));
            },
            true};
}
Op Value(double v) {
    return {"value " + vcl::FloatToStr(v), [v](EqGauge* g) { g->set_Value(v); }, true};
}
Op Caption(const std::string& s) {
    return {"caption '" + s + "'", [s](EqGauge* g) { g->set_Caption(s); }, true};
}
Op Steps(int n) {
    return {"dynamics steps",
            [n](EqGauge* g) {
                for (int i = 0; i < n; ++i) g->DynamicModel(nullptr);
            },
            true};
}
// The operation when the incremental way cannot be taken for it.
Op Whole(Op op) {
    op.incremental = false;
    return op;
}

std::vector<Op> Script() {
    std::vector<Op> ops;
    for (double v : {51.0, 52.0, 53.0, 52.0, 51.0, 50.0, 49.0}) ops.push_back(Tick(v));
    ops.push_back(Steps(3));
    ops.push_back(Value(10));
    ops.push_back(Value(90));
    ops.push_back(Steps(5));
    ops.push_back(Value(std::numeric_limits<double>::quiet_NaN()));
    ops.push_back(Caption("NaN"));
    ops.push_back(Value(90));  // the same number: stays hidden
    ops.push_back(Value(91));
    ops.push_back(Value(250));  // beyond the scale: held at the exceed angle, no marker
    ops.push_back(Value(-40));  // below it
    ops.push_back(Tick(100));   // a marker at the scale's end
    ops.push_back(Tick(0));
    ops.push_back({"reset", [](EqGauge* g) { g->Reset(); }});
    ops.push_back(Tick(33.3));
    ops.push_back(Tick(71));
    ops.push_back({"reset extremes", [](EqGauge* g) { g->ResetExtremes(); }});
    ops.push_back(Tick(70));
    ops.push_back(Caption(""));
    ops.push_back(Caption("a much longer caption than before, wider than the dial"));
    ops.push_back(Caption("7"));
    ops.push_back(Caption("Ag"));
    ops.push_back({"pointer width 5", [](EqGauge* g) { g->set_PointerWidth(5); }});
    ops.push_back(Tick(34.3));
    ops.push_back({"pointer colour", [](EqGauge* g) { g->set_PointerColor(0x0000AA00); }});
    ops.push_back({"display colour", [](EqGauge* g) { g->set_DisplayColor(0x00202040); }});
    ops.push_back(Tick(35.3));
    // The font changes without a redraw; the next caption uses it.
    ops.push_back({"font size", [](EqGauge* g) { g->get_Font()->set_Size(22); }});
    ops.push_back(Tick(36.3));
    ops.push_back({"ticks font", [](EqGauge* g) { g->get_TicksFont()->set_Size(6); }});
    ops.push_back(Whole(Tick(37.3)));  // the numbers' font is part of the look
    // Numbers with decimals (12,5 and so on), then another separator: the
    // numbers' texts change without any setter.
    ops.push_back({"decimal comma", [](EqGauge* g) {
                       vcl::FormatSettings().DecimalSeparator = ',';
                       g->set_NumMainTicks(8);
                   }});
    ops.push_back(Tick(37.5));
    ops.push_back({"decimal point", [](EqGauge*) { vcl::FormatSettings().DecimalSeparator = '.'; }});
    ops.push_back(Whole(Tick(37.75)));
    ops.push_back({"options without min/max",
                   [](EqGauge* g) { g->set_Options(g->get_Options() - TOptions{opShowMinMax}); }});
    ops.push_back(Tick(60));
    ops.push_back({"options with min/max",
                   [](EqGauge* g) { g->set_Options(g->get_Options() + TOptions{opShowMinMax}); }});
    ops.push_back(Tick(61));
    // Others draw on the control's canvas and on the bitmaps.
    ops.push_back({"scribble on control", [](EqGauge* g) {
                       TCanvas* c = g->get_Canvas();
                       c->get_Brush()->set_Color(vcl::clFuchsia);
                       c->FillRect(TRect(0, 0, 40, 30));
                   }});
    ops.push_back(Value(62));
    ops.push_back({"system paint", [](EqGauge* g) { g->Paint(); }});
    ops.push_back(Value(63));
    ops.push_back({"scribble on compose", [](EqGauge* g) {
                       TCanvas* c = g->FComposeBmp->get_Canvas();
                       c->get_Brush()->set_Color(vcl::clLime);
                       c->FillRect(TRect(10, 10, 30, 30));
                   }});
    ops.push_back(Whole(Value(64)));
    ops.push_back({"scribble on body", [](EqGauge* g) {
                       std::uint8_t* row = g->FBodyBmp->ScanLine(5);
                       for (int i = 0; i < 30; ++i) row[i] = 0x55;
                   }});
    ops.push_back(Whole(Tick(65)));
    ops.push_back({"body drawn directly", [](EqGauge* g) { g->DrawBody(g->FBodyBmp->get_Canvas()); }});
    ops.push_back(Whole(Value(66)));
    ops.push_back({"compose brush",
                   [](EqGauge* g) { g->FComposeBmp->get_Canvas()->get_Brush()->set_Color(0x00123456); }});
    ops.push_back(Value(67));
    ops.push_back({"pen moved on body", [](EqGauge* g) { g->FBodyBmp->get_Canvas()->MoveTo(3, 4); }});
    ops.push_back(Caption("pen"));
    ops.push_back({"clear pen on body",
                   [](EqGauge* g) { g->FBodyBmp->get_Canvas()->get_Pen()->set_Style(vcl::psClear); }});
    ops.push_back(Whole(Caption("clear")));
    ops.push_back({"solid pen on body",
                   [](EqGauge* g) { g->FBodyBmp->get_Canvas()->get_Pen()->set_Style(vcl::psSolid); }});
    ops.push_back(Whole(Caption("solid")));
    ops.push_back({"clear pen on compose",
                   [](EqGauge* g) { g->FComposeBmp->get_Canvas()->get_Pen()->set_Style(vcl::psClear); }});
    ops.push_back(Value(67.5));
    ops.push_back({"solid pen on compose",
                   [](EqGauge* g) { g->FComposeBmp->get_Canvas()->get_Pen()->set_Style(vcl::psSolid); }});
    ops.push_back(Value(67.25));
    ops.push_back({"clip on compose",
                   [](EqGauge* g) { g->FComposeBmp->get_Canvas()->SetClipRect(TRect(0, 0, 50, 50)); }});
    ops.push_back(Whole(Value(68)));
    ops.push_back({"clip off compose", [](EqGauge* g) { g->FComposeBmp->get_Canvas()->ResetClipRect(); }});
    ops.push_back(Whole(Value(69)));
    ops.push_back({"click", [](EqGauge* g) { g->MouseDown(vcl::mbLeft, vcl::TShiftState(), 20, 20); }});
    ops.push_back({"system fonts changed", [](EqGauge* g) {
                       vcl::TMessage m;
                       m.Msg = vcl::CM_SYSFONTCHANGED;
                       g->Dispatch(&m);
                   }});
    ops.push_back(Tick(70));
    ops.push_back({"anti-aliasing switched", [](EqGauge* g) { g->set_AntiAliased(!g->get_AntiAliased()); }});
    ops.push_back(Tick(71));
    ops.push_back(Tick(72));
    ops.push_back({"anti-aliasing back", [](EqGauge* g) { g->set_AntiAliased(!g->get_AntiAliased()); }});
    ops.push_back(Tick(73));
    ops.push_back({"resize", [](EqGauge* g) { g->set_Width(g->get_Width() + 7); }});
    ops.push_back(Tick(74));
    ops.push_back({"angle", [](EqGauge* g) { g->set_AngleRange(g->get_AngleRange() - 10); }});
    ops.push_back(Tick(75));
    for (double v : {76.0, 77.0, 78.0, 10.0, 9.0, 8.0}) ops.push_back(Tick(v));
    // The scale's settings changed on the way.
    ops.push_back({"bands set", [](EqGauge* g) { g->set_Bands(FiveBands()); }});
    ops.push_back(Tick(12));
    ops.push_back({"bands changed", [](EqGauge* g) { g->set_Bands(ManyBands(9)); }});
    ops.push_back(Tick(13));
    ops.push_back({"tick values", [](EqGauge* g) { g->set_TickValues({1, 2, 5, 10, 20, 50, 100}); }});
    ops.push_back(Tick(14));
    ops.push_back({"reversed", [](EqGauge* g) { g->set_Reversed(!g->get_Reversed()); }});
    ops.push_back(Tick(15));
    ops.push_back({"logarithmic", [](EqGauge* g) {
                       g->set_FullScaleMin(1);
                       g->set_ScaleType(stLogarithmic);
                   }});
    ops.push_back(Tick(16));
    ops.push_back(Tick(0));  // held at the start
    ops.push_back({"decades", [](EqGauge* g) { g->set_TickValues({}); }});
    ops.push_back(Tick(17));
    ops.push_back({"bands cleared", [](EqGauge* g) { g->ClearBands(); }});
    ops.push_back(Tick(18));
    ops.push_back({"linear, forwards", [](EqGauge* g) {
                       g->set_ScaleType(stLinear);
                       g->set_Reversed(!g->get_Reversed());
                   }});
    ops.push_back(Tick(19));
    // The setpoint and the readout (a gauge without them gains them here).
    const auto press = [](double value) {
        return Op{"press at " + vcl::FloatToStr(value), [value](EqGauge* g) {
                      const TPoint p = g->PointForValue(value, 1.0);
                      g->MouseDown(vcl::mbLeft, vcl::TShiftState(), p.x, p.y);
                  }};
    };
    const auto drag = [](double value, double share) {
        return Op{"drag to " + vcl::FloatToStr(value),
                  [value, share](EqGauge* g) {
                      const TPoint p = g->PointForValue(value, share);
                      g->SimulateMouseMove(vcl::TShiftState{vcl::ssLeft}, p.x, p.y);
                  },
                  true};
    };
    ops.push_back({"setpoint", [](EqGauge* g) { g->set_Setpoint(30); }, true});
    ops.push_back({"interactive", [](EqGauge* g) { g->set_Interactive(true); }, true});
    ops.push_back(press(60));
    for (double v : {61.0, 62.0, 70.0, 21.0, -30.0, 140.0}) ops.push_back(drag(v, 0.7));
    ops.push_back(
        {"release", [](EqGauge* g) { g->SimulateMouseUp(vcl::mbLeft, vcl::TShiftState(), 0, 0); }, true});
    ops.push_back(Tick(22));
    for (int steps : {1, 1, -10, 10, -1000}) {
        ops.push_back({"setpoint steps " + std::to_string(steps),
                       [steps](EqGauge* g) { g->StepSetpoint(steps); }, true});
    }
    ops.push_back({"setpoint to maximum", [](EqGauge* g) { g->SetpointToMaximum(); }, true});
    ops.push_back({"setpoint colour", [](EqGauge* g) { g->set_SetpointColor(vcl::clBtnShadow); }, true});
    ops.push_back({"setpoint limits", [](EqGauge* g) { g->set_SetpointMaximum(50); }, true});
    ops.push_back(Tick(50));  // the needle over the marker
    ops.push_back({"readout", [](EqGauge* g) { g->set_ReadoutVisible(true); }, true});
    for (double v : {51.0, 52.5, 1000.0, 7.0, -3.0}) ops.push_back(Tick(v));
    // The value text's notation and handler change the readout's text alone.
    ops.push_back({"value text in SI", [](EqGauge* g) { g->set_ValueTextNotation(tnSI); }, true});
    for (double v : {1500.0, 0.25}) ops.push_back(Tick(v));
    ops.push_back({"value text handler",
                   [](EqGauge* g) {
                       g->set_OnValueText(
                           [](double v) { return v > 40 ? std::string("high") : vcl::FloatToStr(v); });
                   },
                   true});
    for (double v : {41.0, 42.0, 5.0}) ops.push_back(Tick(v));
    ops.push_back({"value text handler none", [](EqGauge* g) { g->set_OnValueText({}); }, true});
    ops.push_back(
        {"value text scientific", [](EqGauge* g) { g->set_ValueTextNotation(tnScientific); }, true});
    ops.push_back(Tick(6));
    ops.push_back({"value text plain", [](EqGauge* g) { g->set_ValueTextNotation(tnPlain); }, true});
    ops.push_back(Value(std::numeric_limits<double>::quiet_NaN()));  // no readout
    ops.push_back(Tick(8));
    ops.push_back({"readout units", [](EqGauge* g) { g->set_ReadoutUnits("km/h"); }, true});
    ops.push_back(Tick(9));
    ops.push_back({"readout on the centre", [](EqGauge* g) { g->set_ReadoutPlace(rpDialCentre); }, true});
    ops.push_back(Steps(3));
    ops.push_back(Tick(90));
    ops.push_back(
        {"readout font", [](EqGauge* g) { g->get_Font()->set_Size(g->get_Font()->get_Size() + 9); }});
    ops.push_back(Tick(91));  // a new caption's font: the body again, the readout's too
    ops.push_back({"readout size", [](EqGauge* g) { g->set_ReadoutSize(2.5); }, true});
    ops.push_back(Tick(93));  // the units on their own line
    ops.push_back({"readout without units", [](EqGauge* g) { g->set_ReadoutUnits(""); }, true});
    ops.push_back(Tick(94));
    ops.push_back({"readout units back", [](EqGauge* g) { g->set_ReadoutUnits("km/h"); }, true});
    ops.push_back({"readout size 1", [](EqGauge* g) { g->set_ReadoutSize(1.0); }, true});
    ops.push_back(Tick(95));
    ops.push_back({"readout under the hub", [](EqGauge* g) { g->set_ReadoutPlace(rpUnderHub); }, true});
    ops.push_back(Tick(92));
    ops.push_back({"setpoint none",
                   [](EqGauge* g) { g->set_Setpoint(std::numeric_limits<double>::quiet_NaN()); }, true});
    ops.push_back({"readout off", [](EqGauge* g) { g->set_ReadoutVisible(false); }, true});
    ops.push_back(Tick(23));
    // The label settings. With labels fitted around the caption a caption
    // may change the fit, so the refreshes need not be incremental.
    ops.push_back({"labels fitted", [](EqGauge* g) { g->set_AvoidLabelCollisions(true); }});
    ops.push_back({"label format", [](EqGauge* g) { g->set_TickLabelFormat("%1 u"); }});
    ops.push_back({"label notation", [](EqGauge* g) { g->set_TickLabelNotation(tnScientific); }});
    for (double v : {7.0, 100.0, 1000000.0}) ops.push_back(Whole(Tick(v)));
    ops.push_back({"fonts follow size", [](EqGauge* g) { g->set_FontsFollowSize(true); }});
    ops.push_back(Whole(Caption("a much longer caption than before, wider than the dial")));
    ops.push_back({"resize smaller", [](EqGauge* g) { g->set_Width(g->get_Width() - 30); }});
    ops.push_back({"label handler", [](EqGauge* g) {
                       g->set_OnTickLabel(
                           [](double v) { return v < 50 ? std::string() : vcl::FloatToStr(v); });
                   }});
    ops.push_back(Whole(Tick(12)));
    ops.push_back({"value text format", [](EqGauge* g) { g->set_ValueTextFormat("%1 %%"); }});
    ops.push_back(Whole(Tick(13)));
    // The tick numbers' own separators (a decimal comma).
    ops.push_back({"number format", [](EqGauge* g) { g->set_NumberFormat(vcl::TFormatSettings{',', '.'}); }});
    ops.push_back(Whole(Tick(14.5)));
    // All of the dial kept inside: laid out again as the caption (each
    // tick's), the readout, the arc and the size change.
    ops.push_back({"kept inside", [](EqGauge* g) { g->set_KeepInside(true); }});
    ops.push_back(Whole(Tick(15)));
    ops.push_back({"readout kept inside", [](EqGauge* g) { g->set_ReadoutVisible(true); }});
    ops.push_back(Whole(Tick(1500)));
    ops.push_back({"quarter arc kept inside", [](EqGauge* g) {
                       g->set_AngleMin(0);
                       g->set_AngleRange(90);
                   }});
    ops.push_back(Whole(Tick(16)));
    ops.push_back({"big readout on the centre kept inside", [](EqGauge* g) {
                       g->set_ReadoutPlace(rpDialCentre);
                       g->set_ReadoutSize(3.0);
                       g->set_ReadoutUnits("bar");
                   }});
    ops.push_back(Whole(Tick(17)));
    ops.push_back({"resize kept inside", [](EqGauge* g) { g->set_Height(g->get_Height() - 20); }});
    ops.push_back(Whole(Tick(18)));
    ops.push_back({"not kept inside", [](EqGauge* g) { g->set_KeepInside(false); }});
    ops.push_back(Whole(Tick(19)));
    // A hidden needle: the ticks redraw only what the rest changes.
    ops.push_back({"needle hidden", [](EqGauge* g) { g->set_PointerVisible(false); }, true});
    for (double v : {20.0, 21.0, 60.0}) ops.push_back(Tick(v));
    ops.push_back({"needle shown", [](EqGauge* g) { g->set_PointerVisible(true); }, true});
    ops.push_back(Tick(61));
    return ops;
}

// The indicators' settings and moves: needles, the value's arc, stale
// values, the over-range tell-tale and peak hold (a gauge without them
// gains them here).
std::vector<Op> IndicatorScript() {
    std::vector<Op> ops;
    // Further needles and shapes (a gauge without them gains one here).
    const auto needleValue = [](int i, double v) {
        return Op{"needle " + std::to_string(i) + " at " + vcl::FloatToStr(v),
                  [i, v](EqGauge* g) { g->set_NeedleValue(i, v); }, true};
    };
    ops.push_back({"needle added",
                   [](EqGauge* g) {
                       g->AddNeedle({30.0, 0x00008800, 3, 0.8, nsTriangle});
                   },
                   true});
    for (double v : {31.0, 33.0, 60.0, 8.0, 9.0}) ops.push_back(needleValue(0, v));
    ops.push_back(Steps(4));
    ops.push_back(needleValue(1, 46.0));
    ops.push_back(needleValue(2, 140.0));  // beyond the scale: held at the exceed angle
    ops.push_back(needleValue(3, std::numeric_limits<double>::quiet_NaN()));  // hidden
    ops.push_back(needleValue(3, 50.0));
    ops.push_back(Tick(45.5));  // the main needle over the further ones
    ops.push_back(Steps(6));
    ops.push_back({"needle reshaped",
                   [](EqGauge* g) {
                       TNeedle n = g->get_Needle(0);
                       n.Shape = nsTapered;
                       n.Width = 7;
                       n.Length = 0.6;
                       g->set_Needle(0, n);
                   },
                   true});
    ops.push_back({"main needle triangle", [](EqGauge* g) { g->set_PointerShape(nsTriangle); }, true});
    ops.push_back(Tick(47));
    ops.push_back({"main needle line", [](EqGauge* g) { g->set_PointerShape(nsLine); }, true});
    ops.push_back(Tick(48));
    ops.push_back({"needle removed", [](EqGauge* g) { g->RemoveNeedle(0); }, true});
    ops.push_back(Value(std::numeric_limits<double>::quiet_NaN()));  // further needles stay
    ops.push_back(needleValue(0, 12.0));
    ops.push_back(Tick(49));
    ops.push_back({"needles cleared", [](EqGauge* g) { g->ClearNeedles(); }, true});
    ops.push_back(Tick(50));
    // The value's arc (a gauge without it gains it here).
    ops.push_back({"value arc", [](EqGauge* g) { g->set_ValueArc(true); }, true});
    for (double v : {51.0, 52.0, 80.0, 79.0, 3.0, 0.0, -30.0, 130.0, 99.0}) ops.push_back(Tick(v));
    ops.push_back(Steps(5));
    ops.push_back({"arc origin", [](EqGauge* g) { g->set_ValueArcOrigin(40); }, true});
    ops.push_back(Tick(41));
    ops.push_back(Tick(39));
    ops.push_back(Tick(40));  // at the origin: no arc
    ops.push_back({"arc colour", [](EqGauge* g) { g->set_ValueArcColor(vcl::clBtnShadow); }, true});
    ops.push_back(Tick(60));
    ops.push_back({"arc width", [](EqGauge* g) { g->set_ValueArcWidth(2); }, true});
    ops.push_back(Tick(61));
    ops.push_back({"arc in band colour", [](EqGauge* g) { g->set_ValueArcColor(vcl::clNone); }, true});
    ops.push_back(Tick(85));  // into another band
    ops.push_back(Value(std::numeric_limits<double>::quiet_NaN()));
    ops.push_back(Tick(20));
    ops.push_back({"arc off", [](EqGauge* g) { g->set_ValueArc(false); }, true});
    ops.push_back(Tick(21));
    // Stale values on a clock of the test's.
    const auto at = [](std::int64_t ms) {
        return Op{"deadline passes at " + std::to_string(ms),
                  [ms](EqGauge* g) {
                      g->set_Clock([ms] { return ms; });
                      g->StaleCheck(nullptr);
                  },
                  true};
    };
    ops.push_back({"stale after 1 s",
                   [](EqGauge* g) {
                       g->set_Clock([] { return std::int64_t{0}; });
                       g->set_StaleAfterMs(1000);
                   },
                   true});
    ops.push_back(at(5000));
    ops.push_back({"the same value", [](EqGauge* g) { g->set_Value(g->get_Value()); }, true});
    ops.push_back(at(10000));
    ops.push_back(Tick(33));
    ops.push_back(at(20000));
    ops.push_back({"stale colour", [](EqGauge* g) { g->set_StaleColor(0x00404040); }, true});
    ops.push_back({"main needle tapered", [](EqGauge* g) { g->set_PointerShape(nsTapered); }, true});
    ops.push_back({"stale off", [](EqGauge* g) { g->set_StaleAfterMs(0); }, true});
    ops.push_back(Tick(34));
    // The over-range tell-tale.
    ops.push_back({"over-range tell-tale", [](EqGauge* g) { g->set_ShowOverRange(true); }, true});
    for (double v : {120.0, 130.0, 99.0, 100.0, 100.5, -0.5, -60.0, 0.0, 50.0, 170.0}) ops.push_back(Tick(v));
    ops.push_back(Steps(8));
    ops.push_back({"tell-tale colour", [](EqGauge* g) { g->set_OverRangeColor(vcl::clBtnShadow); }, true});
    ops.push_back(Value(std::numeric_limits<double>::quiet_NaN()));
    ops.push_back(Tick(-10));
    ops.push_back({"tell-tale off", [](EqGauge* g) { g->set_ShowOverRange(false); }, true});
    ops.push_back(Tick(-11));
    // Peak hold on a clock of the test's.
    const auto peaksAt = [](std::int64_t ms) {
        return Op{"peaks at " + std::to_string(ms),
                  [ms](EqGauge* g) {
                      g->set_Clock([ms] { return ms; });
                      g->PeakCheck(nullptr);
                  },
                  true};
    };
    ops.push_back({"peak hold",
                   [](EqGauge* g) {
                       g->set_Clock([] { return std::int64_t{0}; });
                       g->set_PeakDecay(20);
                       g->set_PeakHoldMs(500);
                   },
                   true});
    for (double v : {70.0, 90.0, 60.0, 20.0, 50.0}) ops.push_back(Tick(v));
    for (std::int64_t t : {300, 600, 900, 1500, 2500, 4000}) ops.push_back(peaksAt(t));
    ops.push_back(Tick(95));
    for (std::int64_t t : {4100, 4700, 5000}) ops.push_back(peaksAt(t));
    ops.push_back({"peak hold off", [](EqGauge* g) { g->set_PeakHoldMs(0); }, true});
    ops.push_back(Tick(45));
    return ops;
}

class EquivalenceTest : public ::testing::TestWithParam<Config> {
protected:
    void SetUp() override {
        vcl::FormatSettings().DecimalSeparator = '.';
        const Config& c = GetParam();
        if (c.ratio != 1.0) vcl::SetDevicePixelRatioOverride(c.ratio);
        for (int i = 0; i < 2; ++i) {
            forms[i] = std::make_unique<vcl::TForm>(nullptr);
            forms[i]->set_ClientWidth(600);
            forms[i]->set_ClientHeight(500);
            gauges[i] = new EqGauge(forms[i].get());
            gauges[i]->FFullRefresh = i != 0;
            if (c.width > 0) {
                gauges[i]->set_Width(c.width);
                gauges[i]->set_Height(c.height);
            }
            c.setup(gauges[i]);
            gauges[i]->set_AntiAliased(c.antiAliased);
        }
    }
    void TearDown() override {
        for (auto& f : forms) f.reset();
        vcl::FormatSettings().DecimalSeparator = '.';
        vcl::SetDevicePixelRatioOverride(0);
    }

    // Applies the operation to the gauges (the whole-frame one first) and
    // compares the incremental one with the whole-frame one.
    void Check(const Op& op) {
        EqGauge* fast = gauges[0];
        EqGauge* full = gauges[1];
        const unsigned bodies = fast->FIncrementalBodyRedraws;
        const unsigned compositions = fast->FIncrementalCompositions;
        for (int i = 1; i >= 0; --i) {
            gauges[i]->ResetCounts();
            op.apply(gauges[i]);
        }
        SCOPED_TRACE(op.name);
        if (op.incremental && !GetParam().refits) {
            EXPECT_EQ(fast->FIncrementalCompositions - compositions,
                      static_cast<unsigned>(fast->redrawPointers));
            EXPECT_EQ(fast->FIncrementalBodyRedraws - bodies,
                      fast->NoExtBackground() ? static_cast<unsigned>(fast->redraws) : 0u);
        }
        EXPECT_EQ(full->FIncrementalCompositions + full->FIncrementalBodyRedraws, 0u);
        ASSERT_EQ(BitmapDifference(fast->FBodyBmp, full->FBodyBmp), "") << "body";
        ASSERT_EQ(BitmapDifference(fast->FComposeBmp, full->FComposeBmp), "") << "compose";
        ASSERT_EQ(BitmapDifference(fast->FOutputBmp, full->FOutputBmp), "") << "output";
        ASSERT_EQ(BitmapDifference(Shown(fast).get(), Shown(full).get()), "") << "control canvas";
        ASSERT_EQ(State(fast), State(full));
    }

    std::unique_ptr<vcl::TForm> forms[2];
    EqGauge* gauges[2] = {nullptr, nullptr};
};

TEST_P(EquivalenceTest, EveryOperationLeavesTheSamePixelsAndState) {
    Check({"first picture", [](EqGauge* g) { g->Redraw(); }});
    for (const Op& op : Script()) {
        Check(op);
        if (HasFatalFailure()) return;
    }
    // The script's ticks took the incremental way, and so did most refreshes.
    if (!GetParam().refits) {
        EXPECT_GT(gauges[0]->FIncrementalCompositions, 60u);
    }
}

TEST_P(EquivalenceTest, EveryIndicatorOperationLeavesTheSamePixelsAndState) {
    Check({"first picture", [](EqGauge* g) { g->Redraw(); }});
    for (double v : {51.0, 52.0, 30.0}) Check(Tick(v));
    for (const Op& op : IndicatorScript()) {
        Check(op);
        if (HasFatalFailure()) return;
    }
}

// The needle and the markers at every pen width from none to wide, odd and
// even, swept across the scale in steps of several units: every pixel they
// leave or reach lies within the places the incremental way restores.
TEST_P(EquivalenceTest, EveryPenWidthStaysWithinTheChangedPlaces) {
    Check({"first picture", [](EqGauge* g) { g->Redraw(); }});
    for (int width : {0, 1, 2, 3, 4, 6, 9}) {
        Check(
            {"pointer width " + std::to_string(width), [width](EqGauge* g) { g->set_PointerWidth(width); }});
        for (double v = 3.0; v <= 100.0; v += 4.7) {
            Check(Tick(width % 2 == 0 ? v : 100.0 - v));
            if (HasFatalFailure()) return;
        }
    }
}

// A batch of changes (BeginUpdate .. EndUpdate, nested) against the same
// changes drawn one by one: the same pixels and state, drawn once at the end.
TEST_P(EquivalenceTest, BatchedChangesLeaveTheSamePixelsAndStateDrawnOnce) {
    Check({"first picture", [](EqGauge* g) { g->Redraw(); }});
    const Config& c = GetParam();
    const auto changes = [&c](EqGauge* g) {
        g->set_Width(g->get_Width() + 11);
        c.setup(g);
        g->set_AntiAliased(!c.antiAliased);
        g->set_Value(70);
        g->set_Caption("70");
        g->set_AntiAliased(c.antiAliased);
        g->set_Value(71);
        g->set_Caption("71");
    };
    // The whole-frame gauge draws after every change.
    changes(gauges[1]);
    EqGauge* batched = gauges[0];
    batched->FFullRefresh = true;
    const std::unique_ptr<TBitmap> before = Shown(batched);
    batched->BeginUpdate();
    batched->BeginUpdate();
    changes(batched);
    batched->EndUpdate();
    EXPECT_TRUE(batched->get_Updating());
    batched->ResetCounts();
    batched->Paint();  // a system paint meanwhile
    // The control grew: its old pixels stay at the top left.
    ASSERT_EQ(BitmapDifference(Shown(batched, before->get_Width(), before->get_Height()).get(), before.get()),
              "")
        << "shown before the end";
    batched->ResetCounts();
    batched->EndUpdate();
    EXPECT_FALSE(batched->get_Updating());
    EXPECT_EQ(batched->calls, "RPp");  // one body, one composition, one copy to the screen
    batched->EndUpdate();              // unmatched: nothing
    EXPECT_EQ(batched->calls, "RPp");
    gauges[1]->ResetCounts();
    batched->ResetCounts();
    ASSERT_EQ(BitmapDifference(batched->FBodyBmp, gauges[1]->FBodyBmp), "") << "body";
    ASSERT_EQ(BitmapDifference(batched->FComposeBmp, gauges[1]->FComposeBmp), "") << "compose";
    ASSERT_EQ(BitmapDifference(batched->FOutputBmp, gauges[1]->FOutputBmp), "") << "output";
    ASSERT_EQ(BitmapDifference(Shown(batched).get(), Shown(gauges[1]).get()), "") << "control canvas";
    ASSERT_EQ(State(batched), State(gauges[1]));
    // Later changes draw at once again, incrementally.
    batched->FFullRefresh = false;
    Check(Tick(72));
}

// Large fonts after small ones of the same font file: the sequence of the
// report (at the default size, the numbers at 77 pixels, the low band below
// the scale, the caption's style changed in between), then numbers and
// captions up to 500 pixels, each followed by steps whose caption redraws
// cross the numbers.
class LargeFontTest : public EquivalenceTest {};

TEST_P(LargeFontTest, TextsAreDrawnTheSameIncrementallyAndWhole) {
    using vcl::TFontStyles;
    const auto captionStyle = [](TFontStyles style) {
        return Op{"caption style " + std::to_string(style.Mask()),
                  [style](EqGauge* g) { g->get_Font()->set_Style(style); }};
    };
    const auto ticksHeight = [](int h) {
        return Op{"ticks font " + std::to_string(h), [h](EqGauge* g) { g->get_TicksFont()->set_Height(h); }};
    };
    const auto captionHeight = [](int h) {
        return Op{"caption font " + std::to_string(h), [h](EqGauge* g) { g->get_Font()->set_Height(h); }};
    };
    std::vector<Op> ops = {
        {"first picture", [](EqGauge* g) { g->Redraw(); }},
        captionStyle(TFontStyles{vcl::fsBold, vcl::fsItalic, vcl::fsStrikeOut}),
        ticksHeight(77),
        {"low band -2.85", [](EqGauge* g) { g->set_LowBand(-2.85); }},
        captionStyle(TFontStyles{vcl::fsUnderline, vcl::fsStrikeOut}),
        Tick(51),
        Tick(52.5),
        Tick(53.25),
    };
    for (int h : {-200, 500, -77}) {
        ops.push_back(ticksHeight(h));
        for (double v : {40.0, 41.5, 42.75}) ops.push_back(Whole(Tick(v)));
        for (int c : {77, -200, 500, -11}) {
            ops.push_back(captionHeight(c));
            for (double v : {60.0, 61.25, 7.5}) ops.push_back(Tick(v));
        }
    }
    Check(ops[0]);
    for (std::size_t i = 1; i < ops.size(); ++i) {
        Check(ops[i]);
        if (HasFatalFailure()) return;
    }
}

const Config kLargeFontConfigs[] = {
    {"Defaults1x", 0, 0, false, Defaults},
    {"Defaults3x", 0, 0, true, Defaults},
    {"Demo1x", 413, 405, false, DemoLook},
};

INSTANTIATE_TEST_SUITE_P(, LargeFontTest, ::testing::ValuesIn(kLargeFontConfigs),
                         [](const ::testing::TestParamInfo<Config>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(, EquivalenceTest, ::testing::ValuesIn(kConfigs),
                         [](const ::testing::TestParamInfo<Config>& paramInfo) {
                             return std::string(paramInfo.param.name);
                         });

// Many gauges on one form, shown: the same script on a form of gauges that
// refresh incrementally and on one whose gauges draw whole frames. After
// every operation each pair is the same byte for byte, and each window shows
// exactly what its gauges' canvases hold (read back from what the window
// handed to the screen, so nothing that changed was left out of a frame).
class ManyGaugesTest : public ::testing::Test {
protected:
    // Cells leave room for the script's resize.
    static constexpr int kCells = 6, kColumns = 3, kW = 210, kH = 190, kCellW = 224;
    void SetUp() override {
        vcl::FormatSettings().DecimalSeparator = '.';
        const char* names[] = {"many incremental", "many whole frames"};
        for (int f = 0; f < 2; ++f) {
            forms[f] = std::make_unique<vcl::TForm>(nullptr);
            forms[f]->set_Caption(names[f]);
            forms[f]->set_ClientWidth(kColumns * kCellW);
            forms[f]->set_ClientHeight((kCells + kColumns - 1) / kColumns * kH);
            for (int i = 0; i < kCells; ++i) {
                const Config& c = kConfigs[i];
                auto* g = new EqGauge(forms[f].get());
                g->FFullRefresh = f == 1;
                g->SetBounds((i % kColumns) * kCellW, (i / kColumns) * kH, kW, kH);
                c.setup(g);
                g->set_AntiAliased(c.antiAliased);
                gauges[f].push_back(g);
            }
            forms[f]->Show();
            windows[f] = window_pixels::WindowTitled(names[f]);
        }
    }
    void TearDown() override {
        for (auto& f : forms) f.reset();
        vcl::FormatSettings().DecimalSeparator = '.';
    }
    bool Shows(int f) const {
        const QImage screen = window_pixels::OnScreen(windows[f]);
        for (EqGauge* g : gauges[f])
            if (!window_pixels::ShowsCanvas(screen, g->get_Left(), g->get_Top(), g->get_Canvas(),
                                            g->get_Width(), g->get_Height()))
                return false;
        return true;
    }

    std::unique_ptr<vcl::TForm> forms[2];
    std::vector<EqGauge*> gauges[2];
    QWidget* windows[2] = {nullptr, nullptr};
};

TEST_F(ManyGaugesTest, EveryGaugeOnTheFormStaysExactAndTheWindowShowsItsCanvases) {
    ASSERT_TRUE(windows[0] && windows[1]);
    for (int f = 0; f < 2; ++f) ASSERT_TRUE(QTest::qWaitFor([&] { return Shows(f); }, 5000)) << "form " << f;
    std::vector<Op> ops = Script();
    // Every gauge steps at once, as on a dashboard.
    for (double v : {40.0, 41.0, 42.0, 41.0}) ops.push_back(Tick(v));
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        for (int f = 1; f >= 0; --f)
            for (EqGauge* g : gauges[f]) op.apply(g);
        for (int i = 0; i < kCells; ++i) {
            EqGauge* fast = gauges[0][static_cast<std::size_t>(i)];
            EqGauge* full = gauges[1][static_cast<std::size_t>(i)];
            SCOPED_TRACE(kConfigs[i].name);
            ASSERT_EQ(BitmapDifference(fast->FComposeBmp, full->FComposeBmp), "") << "compose";
            ASSERT_EQ(BitmapDifference(fast->FOutputBmp, full->FOutputBmp), "") << "output";
            ASSERT_EQ(BitmapDifference(Shown(fast).get(), Shown(full).get()), "") << "control canvas";
        }
        for (int f = 0; f < 2; ++f)
            ASSERT_TRUE(QTest::qWaitFor([&] { return Shows(f); }, 5000)) << "form " << f;
    }
}

}  // namespace
}  // namespace velmor::test
