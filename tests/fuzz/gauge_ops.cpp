// The operation decoder and the picture check of the gauge's fuzz runs.
#include "gauge_ops.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "Unt_velmorgauge.h"
#include "fuzz_input.h"
#include "gauge_state.h"
#include "vcl/forms.h"
#include "vcl/sysutils.h"

namespace velmor::fuzz {
namespace {

using vcl::TBitmap;
using vcl::TCanvas;

// The gauge with its protected state opened for the comparison.
class FuzzGauge : public cls_VelmorGauge {
public:
    using cls_VelmorGauge::cls_VelmorGauge;
    using cls_VelmorGauge::FBmpHeight;
    using cls_VelmorGauge::FBmpWidth;
    using cls_VelmorGauge::FBodyBmp;
    using cls_VelmorGauge::FCenter;
    using cls_VelmorGauge::FComposeBmp;
    using cls_VelmorGauge::FDynTimer;
    using cls_VelmorGauge::FFullRefresh;
    using cls_VelmorGauge::FMarkerSegment;
    using cls_VelmorGauge::FModel;
    using cls_VelmorGauge::FOutputBmp;
    using cls_VelmorGauge::FPointerSegment;
    using cls_VelmorGauge::FRadius;
    using cls_VelmorGauge::MouseDown;
    using cls_VelmorGauge::Paint;
    using cls_VelmorGauge::Redraw;
};

// The largest extent the toolkit allows a control. The extremes below use it and the number one
// beyond it, to reach both sides of the limit.
constexpr int kLength = vcl::MaxControlExtent;

// The input, with the gauge's own extremes.
class Bytes : public ByteReader {
public:
    using ByteReader::ByteReader;
    // Mostly within lo .. hi; now and then one of the int range's and the
    // lengths' extremes.
    int Int(int lo, int hi) {
        // IntOr gives one of these for a first byte of 232 or more, 24 of the 256 values, so each
        // of the twelve comes from two bytes: 232 % 12 = 4 picks -kLength.
        static const int extremes[] = {INT_MIN, INT_MAX, -kLength - 1, kLength + 1, -kLength, kLength, 0,
                                       -1,      1,       1000000000,   -1000000000, 65536};
        // An ordinary number takes three bytes of input (the choice and a U16), an extreme only
        // one, so the operations that follow shift with the choice.
        return IntOr(lo, hi, 232, extremes);
    }
    // A control size: ordinary, or one that the platform refuses or holds.
    int Size() {
        // Chosen by a first byte of 240 or more, one in sixteen: 240 % 7 = 2 gives kLength + 1.
        // The other sizes are 20 .. 520.
        static const int odd[] = {INT_MIN, INT_MAX, kLength + 1, -1, 0, 1, 39};
        return IntOr(20, 520, 240, odd);
    }
    double Real() {
        // Used for a first byte of 220 or more, by its remainder of 16: 220 gives 5e-324, the
        // smallest positive double, and 234 gives the NaN. An operation that takes a Real()
        // therefore has to expect values that are not finite.
        static const double extremes[] = {0.0,
                                          -0.0,
                                          1e300,
                                          -1e300,
                                          1e308,
                                          -1e308,
                                          DBL_MAX,
                                          -DBL_MAX,
                                          std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::quiet_NaN(),
                                          1e-300,
                                          5e-324,
                                          1e15,
                                          1e-50,
                                          100.0};
        return RealOr(extremes);
    }
    vcl::TColor Color() {
        // Taken for bytes 200 .. 255. The other colours are masked to their low 24 bits, so the
        // top byte of a random one is always zero.
        static const vcl::TColor system[] = {vcl::cl3DLight, vcl::clBtnFace, vcl::clBtnShadow,
                                             vcl::clWindowText};
        const std::uint8_t k = U8();
        if (k < 200) return U32() & 0x00FFFFFF;
        return system[k % 4];
    }
};

// What a failing handler throws; the run goes on after it.
struct HandlerFailure {};

// One decoded operation: what it is, and how to apply it to a gauge.
struct Op {
    // Goes into the report of a difference. BatchOp also looks at how it begins, so no other
    // operation's name may start with "batch".
    std::string name;
    // Holds the decoded values by copy and no reference to the input: the same Op is applied to
    // two gauges, and reading bytes in here would give each of them different values.
    std::function<void(FuzzGauge*)> apply;
};

// The parts written one after another (numbers in full precision).
template <class... T>
std::string Cat(const T&... parts) {
    // 17 significant digits are enough to tell any two doubles apart, so a value in a report can
    // be typed back exactly; 0.1 is written as 0.10000000000000001.
    std::ostringstream s;
    s.precision(17);
    (s << ... << parts);
    return s.str();
}

// ---- The operations -----------------------------------------------------------

Op ValueOp(Bytes& in) {
    // The bytes are read here, while decoding; the lambda only replays the result. The other
    // decoders keep to the same split.
    const double v = in.Real();
    const bool withCaption = in.Pick(2) == 0;
    return {Cat(withCaption ? "tick " : "value ", v), [v, withCaption](FuzzGauge* g) {
                g->set_Value(v);
                // The caption is made from the value that the gauge holds after the assignment,
                // which need not be v.
                if (withCaption) g->set_Caption(vcl::FloatToStr(g->get_Value()));
            }};
}

Op CaptionOp(Bytes& in) {
    // The number given to Pick below must be the count of these ten texts: one too many would read
    // beyond the array, one too few would leave the last text unused.
    static const char* const texts[] = {"",
                                        "50",
                                        "[u]",
                                        "Ag",
                                        "Wfj",
                                        "a much longer caption than the dial is wide",
                                        "\xC3\xA9t\xC3\xA9",
                                        "-1E-5",
                                        "\xED\x95\x9C",
                                        "x"};
    const std::string text = texts[in.Pick(10)];
    return {"caption '" + text + "'", [text](FuzzGauge* g) { g->set_Caption(text); }};
}

// Single steps of the model, the switch that turns it on, and its two constants kT and kF.
Op DynamicsOp(Bytes& in) {
    switch (in.Pick(4)) {
    case 0: {
        // The steps are direct calls, the same number on both gauges, rather than ticks of a timer
        // that could reach one gauge more often than the other.
        const int n = in.Between(1, 12);
        return {Cat("steps ", n), [n](FuzzGauge* g) {
                    for (int i = 0; i < n; ++i) g->DynamicModel(nullptr);
                }};
    }
    case 1: {
        const bool on = in.Pick(2) == 0;
        return {std::string("dynamics ") + (on ? "on" : "off"),
                [on](FuzzGauge* g) { g->set_EnableDynamic(on); }};
    }
    case 2: {
        // One time in four any real number, extremes included; otherwise a whole number in 0 ..
        // 400. Other decoders mix ordinary and odd values in the same way.
        const double v = in.Pick(4) == 0 ? in.Real() : in.Between(0, 400);
        return {Cat("kT ", v), [v](FuzzGauge* g) { g->set_kT(v); }};
    }
    default: {
        // The ordinary range starts below zero, so negative constants turn up without the
        // extremes.
        const double v = in.Pick(4) == 0 ? in.Real() : in.Between(-2, 40);
        return {Cat("kF ", v), [v](FuzzGauge* g) { g->set_kF(v); }};
    }
    }
}

Op BoundsOp(Bytes& in) {
    switch (in.Pick(4)) {
    case 0: {
        const int v = in.Size();
        return {Cat("width ", v), [v](FuzzGauge* g) { g->set_Width(v); }};
    }
    case 1: {
        const int v = in.Size();
        return {Cat("height ", v), [v](FuzzGauge* g) { g->set_Height(v); }};
    }
    case 2: {
        // Each variable has its own initializer, so the bytes are taken in the order left, top,
        // width, height. As arguments of one call their order would be left to the compiler.
        const int l = in.Int(-50, 300), t = in.Int(-50, 300), w = in.Size(), h = in.Size();
        return {Cat("bounds ", l, ",", t, " ", w, "x", h), [=](FuzzGauge* g) { g->SetBounds(l, t, w, h); }};
    }
    default: {
        // The numbers 0 .. 5 are cast straight to the enum, so a change in the number of
        // alignments needs a change here.
        const auto align = static_cast<vcl::TAlign>(in.Pick(6));
        return {Cat("align ", align), [align](FuzzGauge* g) { g->set_Align(align); }};
    }
    }
}

Op AngleOp(Bytes& in) {
    const int which = in.Pick(6);
    // Read before the switch, so the left and right layouts, which take no number, use up the same
    // input as the other cases. The range passes a full turn in both directions.
    const int v = in.Int(-400, 400);
    switch (which) {
    case 0:
        return {Cat("angle min ", v), [v](FuzzGauge* g) { g->set_AngleMin(v); }};
    case 1:
        return {Cat("angle range ", v), [v](FuzzGauge* g) { g->set_AngleRange(v); }};
    case 2:
        return {Cat("angle exceed ", v), [v](FuzzGauge* g) { g->set_AngleExceed(v); }};
    case 3:
        return {Cat("centered layout ", v), [v](FuzzGauge* g) { g->SetCenteredLayout(v); }};
    case 4:
        return {"right layout", [](FuzzGauge* g) { g->SetRightLayout(); }};
    default:
        return {"left layout", [](FuzzGauge* g) { g->SetLeftLayout(); }};
    }
}

Op PictureOp(Bytes& in) {
    if (in.Pick(2) == 0) {
        // One picture in eight has no width, which tries the gauge with an empty background.
        const int w = in.Pick(8) == 0 ? 0 : in.Between(20, 320), h = in.Between(20, 320);
        const vcl::TColor back = in.Color(), fore = in.Color();
        return {Cat("background ", w, "x", h), [=](FuzzGauge* g) {
                    // Each gauge gets a bitmap drawn anew, and it is destroyed when the lambda
                    // returns, so the gauge must not go on using the pointer it is given.
                    TBitmap pic;
                    pic.SetSize(w, h);
                    TCanvas* c = pic.get_Canvas();
                    c->get_Brush()->set_Color(back);
                    c->FillRect(vcl::TRect(0, 0, w, h));
                    c->get_Brush()->set_Color(fore);
                    // An ellipse that leaves an eighth free at the left, right and top and touches
                    // the bottom: for 160 x 80 it spans 20 .. 140 across and 10 .. 80 down.
                    c->Ellipse(w / 8, h / 8, w - w / 8, h);
                    g->set_BackgroundBmp(&pic);
                }};
    }
    // Three points and two single lengths with a further point make ten numbers: n[0] and n[1] are
    // the first point, n[2] and n[3] stand alone, and the rest are pairs. The lambda copies the
    // whole array.
    int n[10];
    for (int& v : n) v = in.Int(-60, 360);
    std::string name = "manual tune";
    for (const int v : n) name += Cat(" ", v);
    return {name, [n](FuzzGauge* g) {
                g->ManualTune(vcl::TPoint(n[0], n[1]), n[2], n[3], vcl::TPoint(n[4], n[5]),
                              vcl::TPoint(n[6], n[7]), vcl::TPoint(n[8], n[9]));
            }};
}

// One setter out of a table, called through a member pointer. A new row needs a higher number in
// Pick(12), and that shifts what the bytes of earlier seeds decode to.
Op LengthOp(Bytes& in) {
    const int which = in.Pick(12);
    // The ordinary range includes negative numbers for each of these settings, the precision among
    // them.
    const int v = in.Int(-30, 80);
    using Setter = void (cls_VelmorGauge::*)(int);
    static const std::pair<const char*, Setter> setters[] = {
        {"margin", &cls_VelmorGauge::set_Margin},
        {"margin left", &cls_VelmorGauge::set_MarginLeft},
        {"margin top", &cls_VelmorGauge::set_MarginTop},
        {"margin right", &cls_VelmorGauge::set_MarginRight},
        {"margin bottom", &cls_VelmorGauge::set_MarginBottom},
        {"padding", &cls_VelmorGauge::set_Padding},
        {"pointer width", &cls_VelmorGauge::set_PointerWidth},
        {"hub radius", &cls_VelmorGauge::set_HubRadius},
        {"length main ticks", &cls_VelmorGauge::set_LengthMainTicks},
        {"length sub ticks", &cls_VelmorGauge::set_LengthSubTicks},
        {"band thickness", &cls_VelmorGauge::set_BandThickness},
        {"precision", &cls_VelmorGauge::set_Precision},
    };
    const auto& s = setters[which];
    // The pointer is copied out of the table, so the lambda captures a plain value and not the
    // reference s.
    const Setter setter = s.second;
    return {Cat(s.first, " ", v), [setter, v](FuzzGauge* g) { (g->*setter)(v); }};
}

Op TicksOp(Bytes& in) {
    const bool main = in.Pick(2) == 0;
    // Negative and zero counts are within the ordinary range; Int adds the extremes.
    const int v = in.Int(-12, 40);
    return {Cat(main ? "main ticks " : "sub ticks ", v), [main, v](FuzzGauge* g) {
                if (main)
                    g->set_NumMainTicks(v);
                else
                    g->set_NumSubTicks(v);
            }};
}

Op LookOp(Bytes& in) {
    switch (in.Pick(3)) {
    case 0: {
        // Nine bits, so any combination of the options can occur, none and all of them included;
        // the upper seven bits of the U16 are dropped.
        const TOptions options = TOptions::FromMask(in.U16() & 0x1FF);
        return {Cat("options ", options.Mask()), [options](FuzzGauge* g) { g->set_Options(options); }};
    }
    case 1: {
        const bool outer = in.Pick(2) == 0;
        const auto cut = static_cast<vcl::TBevelCut>(in.Pick(4));
        return {Cat(outer ? "bevel outer " : "bevel inner ", cut), [outer, cut](FuzzGauge* g) {
                    if (outer)
                        g->set_BevelOuter(cut);
                    else
                        g->set_BevelInner(cut);
                }};
    }
    default: {
        using Setter = void (cls_VelmorGauge::*)(vcl::TColor);
        // The operation's name shows only the index into this table: "colour 3" is the ticks'
        // colour. Changing the order changes how a report has to be read.
        static const Setter setters[] = {
            &cls_VelmorGauge::set_BodyColor,    &cls_VelmorGauge::set_BorderColor,
            &cls_VelmorGauge::set_DisplayColor, &cls_VelmorGauge::set_TicksColor,
            &cls_VelmorGauge::set_PointerColor, &cls_VelmorGauge::set_HubColor,
            &cls_VelmorGauge::set_LowBandColor, &cls_VelmorGauge::set_MidBandColor,
            &cls_VelmorGauge::set_HighBandColor};
        const int which = in.Pick(9);
        const vcl::TColor c = in.Color();
        const Setter setter = setters[which];
        return {Cat("colour ", which, " ", c), [setter, c](FuzzGauge* g) { (g->*setter)(c); }};
    }
    }
}

Op FontOp(Bytes& in) {
    // The last name stands for a font that is not installed, so the gauge also has to draw with
    // whatever replaces it.
    static const char* const names[] = {"Tahoma", "DejaVu Sans", "NanumGothic", "No Such Font"};
    const bool ticks = in.Pick(2) == 0;
    // Decided before the size, because the size's range depends on it: kind 0 sets points, up to
    // 375, and the others use pixels, up to 500.
    const int what = in.Pick(5);
    // Mostly sizes up to 15 (points or pixels), which the toolkit draws from
    // its glyph cache even at three times that; one in four up to 500
    // pixels (375 points), drawn as outlines (the extremes still come
    // through Int, and are refused).
    const bool large = in.Pick(4) == 0;
    const int size = large ? in.Int(what == 0 ? -375 : -500, what == 0 ? 375 : 500) : in.Int(-15, 15);
    const std::string fontName = names[in.Pick(4)];
    // The colour and the style are read for each kind but are missing from the operation's name,
    // so a report tells that they were set and not to what.
    const vcl::TColor color = in.Color();
    const int style = in.Pick(16);
    return {Cat(ticks ? "ticks font " : "font ", what, " ", size, " ", fontName), [=](FuzzGauge* g) {
                // Fetched inside the lambda, from the gauge it is applied to; a font pointer taken
                // while decoding would belong to one gauge only.
                vcl::TFont* f = ticks ? g->get_TicksFont() : g->get_Font();
                switch (what) {
                case 0:
                    f->set_Size(size);
                    break;
                case 1:
                    f->set_Height(size);
                    break;
                case 2:
                    f->set_Name(fontName);
                    break;
                case 3:
                    f->set_Color(color);
                    break;
                default:
                    // Four bits from Pick(16), so any combination of four styles can occur.
                    f->set_Style(vcl::TFontStyles::FromMask(static_cast<unsigned>(style)));
                    break;
                }
            }};
}

Op ScaleOp(Bytes& in) {
    const int which = in.Pick(4);
    // Drawn without a look at the other limits, so a minimum above the maximum, a low band above
    // the high one, or a NaN can reach the setters.
    const double v = in.Real();
    using Setter = void (cls_VelmorGauge::*)(double);
    static const std::pair<const char*, Setter> setters[] = {
        {"full scale max", &cls_VelmorGauge::set_FullScaleMax},
        {"full scale min", &cls_VelmorGauge::set_FullScaleMin},
        {"high band", &cls_VelmorGauge::set_HighBand},
        {"low band", &cls_VelmorGauge::set_LowBand},
    };
    const Setter setter = setters[which].second;
    return {Cat(setters[which].first, " ", v), [setter, v](FuzzGauge* g) { (g->*setter)(v); }};
}

// The scale model's settings: type, direction, chosen ticks, band lists and
// the band index's handler.
Op ScaleModelOp(Bytes& in) {
    switch (in.Pick(6)) {
    case 0: {
        const auto type = static_cast<TScaleType>(in.Pick(3));  // 2: not a type, refused
        return {Cat("scale type ", type), [type](FuzzGauge* g) { g->set_ScaleType(type); }};
    }
    case 1: {
        const bool on = in.Pick(2) == 0;
        return {std::string("reversed ") + (on ? "on" : "off"), [on](FuzzGauge* g) { g->set_Reversed(on); }};
    }
    case 2: {
        // Mostly a few values; now and then more than may be set.
        const int n = in.Pick(16) == 0 ? 201 : in.Between(0, 12);
        std::vector<double> values;
        // The values are neither sorted nor made distinct, and about one in eight is a Real(), so
        // a list can hold duplicates, infinities and NaNs.
        for (int i = 0; i < n; ++i) values.push_back(in.Pick(8) == 0 ? in.Real() : in.Between(-20, 120));
        return {Cat("tick values ", n), [values](FuzzGauge* g) { g->set_TickValues(values); }};
    }
    case 3: {
        // One list in sixteen is long, with 64 or 65 bands at equal odds; the others have 0 .. 8.
        const int n = in.Pick(16) == 0 ? (in.Pick(2) == 0 ? 64 : 65) : in.Between(0, 8);
        std::vector<TGaugeBand> bands;
        std::string name = Cat("bands ", n);
        for (int i = 0; i < n; ++i) {
            // Each start is drawn afresh, so bands may overlap, leave gaps or come in any order.
            double from = in.Pick(8) == 0 ? in.Real() : in.Between(-30, 130);
            // Usually -2 .. 60 beyond the start, so a few bands are empty or run backwards: from
            // 50 the end lies in 48 .. 110. If the start is a NaN, such an end is one too.
            double to = in.Pick(8) == 0 ? in.Real() : from + in.Between(-2, 60);
            bands.push_back({from, to, in.Color(), Cat("b", i)});
            // Only the first four bands are named, which keeps the report short for a list of 65.
            if (i < 4) name += Cat(" ", from, "..", to);
        }
        return {name, [bands](FuzzGauge* g) { g->set_Bands(bands); }};
    }
    case 4:
        return {"clear bands", [](FuzzGauge* g) { g->ClearBands(); }};
    default: {
        // A band index handler that assigns Value again, or throws.
        const int kind = in.Pick(3);
        return {Cat("band index handler ", kind), [kind](FuzzGauge* g) {
                    // Assigns Value while the gauge is still inside its own change of it. The
                    // handler captures nothing, so it can stay in the gauge after this operation
                    // is gone.
                    const vcl::TNotifyEvent toMin = [](vcl::TObject* s) {
                        auto* gauge = static_cast<cls_VelmorGauge*>(s);
                        gauge->set_Value(gauge->get_FullScaleMin());
                    };
                    // The exception passes through the gauge's own code on its way to Run, and the
                    // gauge has to be usable afterwards.
                    const vcl::TNotifyEvent fail = [](vcl::TObject*) { throw HandlerFailure(); };
                    // Kind 0 removes the handler. One that is set stays for the operations that
                    // follow, so it may first fire much later in the run.
                    g->set_OnChangingBandIndex(kind == 1 ? toMin : kind == 2 ? fail : nullptr);
                }};
    }
    }
}

Op LabelsOp(Bytes& in) {
    // The third format is split into two literals because C is also a hex digit: written together,
    // it would be taken as part of the escape before it.
    static const char* const formats[] = {"", "%1",
                                          "%1 \xC2\xB0"
                                          "C",
                                          "%%1 %1%", "no number"};
    switch (in.Pick(6)) {
    case 0: {
        const std::string format = formats[in.Pick(5)];
        return {Cat("tick label format '", format, "'"),
                [format](FuzzGauge* g) { g->set_TickLabelFormat(format); }};
    }
    case 1: {
        const std::string format = formats[in.Pick(5)];
        return {Cat("value text format '", format, "'"),
                [format](FuzzGauge* g) { g->set_ValueTextFormat(format); }};
    }
    case 2: {
        const auto notation = static_cast<TTickLabelNotation>(in.Pick(4));  // 3 is refused
        return {Cat("tick label notation ", notation),
                [notation](FuzzGauge* g) { g->set_TickLabelNotation(notation); }};
    }
    case 3: {
        // No handler, one that writes its own texts, one that leaves every
        // other label out, one that throws.
        const int kind = in.Pick(4);
        return {Cat("tick label handler ", kind), [kind](FuzzGauge* g) {
                    // Stays empty for kind 0, so that setting it takes away an earlier handler.
                    TLabelTextEvent handler;
                    // The appended text is returned as a string of its own: the lambda's deduced
                    // return type drops the reference that += gives, so nothing refers to the
                    // temporary.
                    if (kind == 1) handler = [](double v) { return vcl::FloatToStr(v) += " u"; };
                    // For labels ten apart this keeps every second one: 0 and 20 give "x", 10 and
                    // 30 give an empty text.
                    if (kind == 2)
                        handler = [](double v) { return std::fmod(std::abs(v), 20) < 10 ? "x" : ""; };
                    // The return type has to be written out: a body that only throws would be
                    // deduced as void, which does not fit a handler that returns text.
                    if (kind == 3) handler = [](double) -> std::string { throw HandlerFailure(); };
                    g->set_OnTickLabel(handler);
                }};
    }
    case 4: {
        const bool on = in.Pick(2) == 0;
        return {std::string("avoid label collisions ") + (on ? "on" : "off"),
                [on](FuzzGauge* g) { g->set_AvoidLabelCollisions(on); }};
    }
    default: {
        const bool on = in.Pick(2) == 0;
        return {std::string("fonts follow size ") + (on ? "on" : "off"),
                [on](FuzzGauge* g) { g->set_FontsFollowSize(on); }};
    }
    }
}

Op EventOp(Bytes& in) {
    // The cases are not in the order of their numbers; default stands for 2 alone, the mouse
    // press.
    switch (in.Pick(4)) {
    case 0:
        return {"reset", [](FuzzGauge* g) { g->Reset(); }};
    case 3:
        return {"reset extremes", [](FuzzGauge* g) { g->ResetExtremes(); }};
    case 1: {
        // Handlers that assign Value again, once (the nested call settles),
        // or that throw.
        const int kind = in.Pick(4);
        return {Cat("handlers ", kind), [kind](FuzzGauge* g) {
                    const vcl::TNotifyEvent toMin = [](vcl::TObject* s) {
                        auto* gauge = static_cast<cls_VelmorGauge*>(s);
                        gauge->set_Value(gauge->get_FullScaleMin());
                    };
                    // The middle between the two band limits: with 20 and 80 it assigns 50, which
                    // pulls the value back out of the band it has just entered.
                    const vcl::TNotifyEvent toMid = [](vcl::TObject* s) {
                        auto* gauge = static_cast<cls_VelmorGauge*>(s);
                        gauge->set_Value((gauge->get_LowBand() + gauge->get_HighBand()) / 2);
                    };
                    const vcl::TNotifyEvent fail = [](vcl::TObject*) { throw HandlerFailure(); };
                    // Both handlers are set each time, so at most one of them is active: kind 1
                    // clears the band handler, kinds 2 and 3 clear the exceeding one, and kind 0
                    // clears both.
                    g->set_OnExceeding(kind == 1 ? toMin : nullptr);
                    g->set_OnChangingBand(kind == 2 ? toMid : kind == 3 ? fail : nullptr);
                }};
    }
    default: {
        // The form is 560 pixels wide and high, so some presses fall outside the gauge and even
        // outside the form.
        const int x = in.Int(-100, 600), y = in.Int(-100, 600);
        return {Cat("press ", x, ",", y),
                [x, y](FuzzGauge* g) { g->SimulateMouseDown(vcl::mbLeft, vcl::TShiftState(), x, y); }};
    }
    }
}

Op OthersOp(Bytes& in) {
    switch (in.Pick(7)) {
    case 0: {
        const bool on = in.Pick(2) == 0;
        return {std::string("anti-aliasing ") + (on ? "on" : "off"),
                [on](FuzzGauge* g) { g->set_AntiAliased(on); }};
    }
    case 1:
        // The message is handed straight to the gauge, as if the system's fonts had changed,
        // without a change to any font.
        return {"system fonts changed", [](FuzzGauge* g) {
                    vcl::TMessage m;
                    m.Msg = vcl::CM_SYSFONTCHANGED;
                    g->Dispatch(&m);
                }};
    case 2:
        return {"system paint", [](FuzzGauge* g) { g->Paint(); }};
    case 3: {
        const int x = in.Between(-10, 300), y = in.Between(-10, 300);
        const vcl::TColor c = in.Color();
        const int where = in.Pick(3);
        // Draws on a canvas of the gauge without telling it. The whole-frame gauge paints over
        // this when it next redraws, so the incremental one must not take its own bitmaps as
        // unchanged either.
        return {Cat("scribble ", where), [=](FuzzGauge* g) {
                    TCanvas* canvas = where == 0   ? g->get_Canvas()
                                      : where == 1 ? g->FComposeBmp->get_Canvas()
                                                   : g->FBodyBmp->get_Canvas();
                    canvas->get_Brush()->set_Color(c);
                    canvas->FillRect(vcl::TRect(x, y, x + 17, y + 11));
                }};
    }
    case 4: {
        const char separator = in.Pick(2) == 0 ? '.' : ',';
        // A global setting, so the gauge is not used. The first of the two calls already changes
        // the texts that both gauges make from then on.
        return {std::string("decimal separator ") + separator,
                [separator](FuzzGauge*) { vcl::FormatSettings().DecimalSeparator = separator; }};
    }
    case 5: {
        // On three times out of four, so that a run does not spend most of its operations on a
        // hidden gauge.
        const bool visible = in.Pick(4) != 0;
        return {std::string("visible ") + (visible ? "on" : "off"),
                [visible](FuzzGauge* g) { g->set_Visible(visible); }};
    }
    default:
        return {"redraw through the pointer width", [](FuzzGauge* g) {
                    // Two changes in a row that end where they began: the settings are the same
                    // afterwards, but the gauge has gone through both.
                    const int w = g->get_PointerWidth();
                    g->set_PointerWidth(w + 1);
                    g->set_PointerWidth(w);
                }};
    }
}

// Needle shapes, further needles, the checked spring, the value's arc, stale
// values, peak hold and the over-range tell-tale.
Op NeedleOp(Bytes& in) {
    // Cases 1 and 2 share one body, so moving a needle comes twice as often as each other kind;
    // default stands for 5, the spring.
    switch (in.Pick(10)) {
    case 9: {
        const bool colour = in.Pick(2) == 0;
        const TColor c = in.Color();
        return {colour ? Cat("over-range colour ", c) : std::string("over-range tell-tale switched"),
                [colour, c](FuzzGauge* g) {
                    // The switch is turned from the gauge's own state. Both gauges have had the
                    // same operations, so they turn it the same way.
                    if (colour)
                        g->set_OverRangeColor(c);
                    else
                        g->set_ShowOverRange(!g->get_ShowOverRange());
                }};
    }
    case 8: {
        // On a clock that the operation sets, the same for every gauge.
        const std::int64_t t = in.Between(0, 60000);
        const int what = in.Pick(6);
        // One number with several uses: milliseconds, a colour, or tenths for the peak's decay,
        // where 250 becomes 25.0.
        const int ms = in.Int(-10, 5000);
        return {Cat("clock at ", t, ", stale or peak setting ", what, ": ", ms), [t, what, ms](FuzzGauge* g) {
                    // The clock is set for each of the six kinds and stands still at t until the
                    // next such operation. It holds its own copy of t, so it may outlive this
                    // lambda.
                    g->set_Clock([t] { return t; });
                    if (what == 0) g->set_StaleAfterMs(ms);
                    // Called directly, as the peak check below is, so that the check happens at
                    // the set time and not when a timer gets round to it.
                    if (what == 1) g->StaleCheck(nullptr);
                    if (what == 2) g->set_StaleColor(static_cast<TColor>(ms));
                    if (what == 3) g->set_PeakHoldMs(ms);
                    if (what == 4) g->PeakCheck(nullptr);
                    if (what == 5) g->set_PeakDecay(ms / 10.0);
                }};
    }
    case 6: {
        const int what = in.Pick(4);
        const double origin = in.Pick(4) == 0 ? in.Real() : in.Between(-20, 120);
        // Half of the time the arc gets clNone instead of a colour of its own.
        const TColor color = in.Pick(2) == 0 ? vcl::clNone : in.Color();
        const int width = in.Int(0, 20);
        return {Cat("value arc ", what, " origin ", origin, " colour ", color, " width ", width),
                [what, origin, color, width](FuzzGauge* g) {
                    if (what == 0) g->set_ValueArc(!g->get_ValueArc());
                    if (what == 1) g->set_ValueArcOrigin(origin);
                    if (what == 2) g->set_ValueArcColor(color);
                    if (what == 3) g->set_ValueArcWidth(width);
                }};
    }
    case 7:
        return {"value arc on", [](FuzzGauge* g) { g->set_ValueArc(true); }};
    case 0: {
        // Inside braces the initializers run from left to right, so the bytes are taken in a fixed
        // order: value, colour, width, length, shape. The length is a share of 0.1 .. 1.0.
        const TNeedle n{in.Pick(4) == 0 ? in.Real() : in.Between(-20, 120), in.Color(), in.Between(0, 9),
                        in.Between(1, 10) / 10.0, static_cast<TNeedleShape>(in.Pick(3))};
        return {Cat("needle added ", n.Value, " width ", n.Width, " length ", n.Length, " shape ", n.Shape),
                [n](FuzzGauge* g) { g->AddNeedle(n); }};
    }
    case 1:
    case 2: {
        // Not compared with the number of needles there are, so the index can also name a needle
        // that was removed or never added.
        const int i = in.Pick(4);
        const double v = in.Pick(4) == 0 ? in.Real() : in.Between(-20, 120);
        return {Cat("needle ", i, " at ", v), [i, v](FuzzGauge* g) { g->set_NeedleValue(i, v); }};
    }
    case 3: {
        const auto shape = static_cast<TNeedleShape>(in.Pick(3));
        return {Cat("pointer shape ", shape), [shape](FuzzGauge* g) { g->set_PointerShape(shape); }};
    }
    case 4: {
        // 0 .. 3 remove one needle, whether or not it exists, and 4 removes them all.
        const int i = in.Pick(5);
        return {Cat("needle removed ", i), [i](FuzzGauge* g) {
                    if (i == 4)
                        g->ClearNeedles();
                    else
                        g->RemoveNeedle(i);
                }};
    }
    default: {
        const bool stiffness = in.Pick(2) == 0;
        // One range for both constants: the stiffness takes 0 .. 5000 as it is, the damping a
        // fiftieth of it, 0 .. 100.
        const double v = in.Pick(4) == 0 ? in.Real() : in.Between(0, 5000);
        return {Cat(stiffness ? "spring stiffness " : "spring damping ", v), [stiffness, v](FuzzGauge* g) {
                    if (stiffness)
                        g->set_SpringStiffness(v);
                    else
                        g->set_SpringDamping(v / 50.0);
                }};
    }
    }
}

// The setpoint (settings, the user's presses, drags and steps) and the readout.
Op SetpointOp(Bytes& in) {
    switch (in.Pick(6)) {
    case 0: {
        const double v = in.Pick(4) == 0 ? in.Real() : in.Between(-20, 120);
        const TColor color = in.Color();
        return {Cat("setpoint ", v, " colour ", color), [v, color](FuzzGauge* g) {
                    g->set_Setpoint(v);
                    g->set_SetpointColor(color);
                    g->set_Interactive(true);
                }};
    }
    case 1: {
        // The two limits are drawn separately, so the lower one may lie above the upper one. An
        // ordinary step is a multiple of a quarter, from 0 to 30 / 4 = 7.5.
        const double lo = in.Pick(3) == 0 ? in.Real() : in.Between(-20, 120);
        const double hi = in.Pick(3) == 0 ? in.Real() : in.Between(-20, 120);
        const double step = in.Pick(3) == 0 ? in.Real() : in.Between(0, 30) / 4.0;
        return {Cat("setpoint limits ", lo, " .. ", hi, " step ", step), [lo, hi, step](FuzzGauge* g) {
                    g->set_SetpointMinimum(lo);
                    g->set_SetpointMaximum(hi);
                    g->set_SetpointStep(step);
                }};
    }
    case 2: {
        // A press on the dial at a value's angle and a share of the radius,
        // a few moves, the release.
        const double at = in.Between(-30, 130), share = in.Between(0, 12) / 10.0;
        const int moves = in.Between(0, 3);
        std::vector<std::pair<double, double>> path;
        for (int i = 0; i < moves; ++i) path.emplace_back(in.Between(-30, 130), in.Between(0, 12) / 10.0);
        // One time in four the button is not released, so the drag is still open when the next
        // operations arrive.
        const bool release = in.Pick(4) != 0;
        return {Cat("setpoint press ", at, " at ", share, " moves ", moves, " release ", release),
                [at, share, path, release](FuzzGauge* g) {
                    // Worked out on the gauge itself when the operation runs, since the place of a
                    // value depends on its size, angles and scale at that moment.
                    const vcl::TPoint p = g->PointForValue(at, share);
                    g->MouseDown(vcl::mbLeft, vcl::TShiftState(), p.x, p.y);
                    for (const auto& [v, s] : path) {
                        const vcl::TPoint q = g->PointForValue(v, s);
                        g->SimulateMouseMove(vcl::TShiftState{vcl::ssLeft}, q.x, q.y);
                    }
                    // The release is at the point of the press, not at the last move's.
                    if (release) g->SimulateMouseUp(vcl::mbLeft, vcl::TShiftState(), p.x, p.y);
                }};
    }
    case 3: {
        // Kind 4 makes no change and only finishes, which tries the end of an edit that may not
        // have begun. Kind 3 edits to a multiple of five in -125 .. 125.
        const int what = in.Pick(5), steps = in.Between(-25, 25);
        return {Cat("setpoint key ", what, " steps ", steps), [what, steps](FuzzGauge* g) {
                    if (what == 0) g->StepSetpoint(steps);
                    if (what == 1) g->SetpointToMinimum();
                    if (what == 2) g->SetpointToMaximum();
                    if (what == 3) g->EditSetpoint(steps * 5.0);
                    g->FinishSetpointEdit();
                }};
    }
    case 4: {
        const auto place = static_cast<TReadoutPlace>(in.Pick(3));
        const bool units = in.Pick(2) == 0;
        return {Cat("readout place ", place, " units ", units), [place, units](FuzzGauge* g) {
                    g->set_ReadoutVisible(true);
                    g->set_ReadoutPlace(place);
                    g->set_ReadoutUnits(units ? "m/s²" : "");
                }};
    }
    default: {
        // The three kinds turn switches over from their present state instead of setting them, so
        // their effect depends on the operations before.
        const int what = in.Pick(3);
        if (what == 1)
            return {"kept inside or not", [](FuzzGauge* g) { g->set_KeepInside(!g->get_KeepInside()); }};
        if (what == 2)
            return {"needle shown or hidden",
                    [](FuzzGauge* g) { g->set_PointerVisible(!g->get_PointerVisible()); }};
        return {"readout and interaction off", [](FuzzGauge* g) {
                    g->set_ReadoutVisible(!g->get_ReadoutVisible());
                    g->set_Interactive(!g->get_Interactive());
                }};
    }
    }
}

// ---- The comparison -------------------------------------------------------------

using teststate::BitmapDifference;
using teststate::Shown;
std::string State(FuzzGauge* g) { return teststate::GaugeState(g); }

// Names the first part that differs, or gives an empty text. The parts are listed from the body to
// the control's canvas, so a fault that spreads from one bitmap to the next is reported where it
// starts.
std::string Difference(FuzzGauge* fast, FuzzGauge* full) {
    const std::pair<const char*, std::string> parts[] = {
        {"body", BitmapDifference(fast->FBodyBmp, full->FBodyBmp)},
        {"compose", BitmapDifference(fast->FComposeBmp, full->FComposeBmp)},
        {"output", BitmapDifference(fast->FOutputBmp, full->FOutputBmp)},
        {"control canvas", BitmapDifference(Shown(fast).get(), Shown(full).get())},
    };
    // All four comparisons have been made by now; the loop only picks the first that found
    // something.
    for (const auto& p : parts)
        if (!p.second.empty()) return std::string(p.first) + ": " + p.second;
    // The states are compared only when the pictures agree, which catches gauges that look alike
    // now but would behave differently later.
    const std::string a = State(fast), b = State(full);
    if (a != b) return "state:\n  incremental: " + a + "\n  whole frame: " + b;
    return "";
}

// With VELMOR_FUZZ_PICTURES set to a folder, the two gauges' bitmaps go
// there as incremental-*.png and whole-*.png when they differ.
void DumpPictures(FuzzGauge* fast, FuzzGauge* full) {
    const char* dir = std::getenv("VELMOR_FUZZ_PICTURES");
    // An empty setting counts as none; otherwise the prefix would point at the root folder.
    if (!dir || !*dir) return;
    const std::pair<const char*, FuzzGauge*> gauges[] = {{"incremental", fast}, {"whole", full}};
    for (const auto& [name, g] : gauges) {
        const std::string prefix = Cat(dir, "/", name, "-");
        // A picture that cannot be written is only reported: the difference already found matters
        // more and must still reach the caller. The try is inside the loop, so the other gauge's
        // pictures are still attempted.
        try {
            g->FBodyBmp->SaveToFile(prefix + "body.png");
            g->FComposeBmp->SaveToFile(prefix + "compose.png");
            // Tested for null because this bitmap may be absent, unlike the two above, which are
            // used as they are.
            if (g->FOutputBmp) g->FOutputBmp->SaveToFile(prefix + "output.png");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot write the pictures: %s\n", e.what());
        }
    }
}

// ---- The rig ----------------------------------------------------------------------

Op BatchOp(Bytes& in);

using Decoder = Op (*)(Bytes&);
// Values and captions come most often, as in a running program.
const Decoder kDecoders[] = {ValueOp,  ValueOp,  ValueOp,   ValueOp,   CaptionOp, DynamicsOp, DynamicsOp,
                             BoundsOp, AngleOp,  PictureOp, LengthOp,  LengthOp,  TicksOp,    LookOp,
                             FontOp,   ScaleOp,  EventOp,   OthersOp,  OthersOp,  BatchOp,    ScaleModelOp,
                             NeedleOp, NeedleOp, LabelsOp,  SetpointOp};

// One byte chooses among 25 entries, so values, with four of them, make up about a sixth of the
// operations. Adding or moving an entry gives the earlier seeds a different meaning. A zero byte
// picks ValueOp, which is what an exhausted input decodes to.
Op Decode(Bytes& in) { return kDecoders[in.Pick(sizeof kDecoders / sizeof kDecoders[0])](in); }

// A few operations between BeginUpdate and EndUpdate (not nested further).
Op BatchOp(Bytes& in) {
    // An upper bound: batches decoded inside are dropped, so a batch can have fewer operations, or
    // none.
    const int n = in.Between(1, 4);
    std::vector<Op> ops;
    std::string name = "batch {";
    for (int i = 0; i < n; ++i) {
        // This may come back to BatchOp, as a decoder cannot be excluded beforehand. The recursion
        // ends at the latest when the input is used up, since zeros decode to ValueOp.
        Op op = Decode(in);
        // The dropped batch has already taken its bytes, so decoding goes on after it.
        if (op.name.rfind("batch", 0) == 0) continue;
        name += " " + op.name + ";";
        ops.push_back(std::move(op));
    }
    // The lambda keeps its own copy of the operations, to run them once on each gauge.
    return {name + " }", [ops](FuzzGauge* g) {
                g->BeginUpdate();
                try {
                    for (const Op& op : ops) op.apply(g);
                } catch (...) {
                    // BeginUpdate must be matched even if a handler throws; otherwise the gauge
                    // would stay in its update for the rest of the run. The exception then goes on
                    // to Run, and the batch's remaining operations are left out.
                    g->EndUpdate();
                    throw;
                }
                g->EndUpdate();
            }};
}

// Written at the end of Run and overwritten by the next one.
std::size_t gLastOperations = 0;

}  // namespace

// Read by the driver straight after Run, to add up its total. A batch counts as one operation, and
// one whose handler threw counts too.
std::size_t LastRunOperations() { return gLastOperations; }

// Applies one stream of operations to two gauges that differ only in FFullRefresh and compares
// them after every `every` operations and at the end. Gives an empty text if they agreed, else the
// difference and the operations that led to it. The application object must exist before, as the
// driver creates it.
std::string Run(const std::uint8_t* data, std::size_t size, std::size_t maxOps, int every) {
    // The separator is global and operations change it, so each run starts from the same one and a
    // seed gives the same texts whatever ran before it.
    vcl::FormatSettings().DecimalSeparator = '.';
    // 0: incremental; 1: whole frame, taking every operation first.
    std::unique_ptr<vcl::TForm> forms[2];
    // Plain pointers: each gauge is owned by the form it is made with and goes away with it, so
    // nothing here deletes them.
    FuzzGauge* gauges[2] = {};
    for (int i = 0; i < 2; ++i) {
        forms[i] = std::make_unique<vcl::TForm>(nullptr);
        forms[i]->set_ClientWidth(560);
        forms[i]->set_ClientHeight(560);
        gauges[i] = new FuzzGauge(forms[i].get());
        // The one difference between the two: gauge 1 redraws the whole frame each time and serves
        // as the reference for gauge 0.
        gauges[i]->FFullRefresh = i != 0;
    }
    // Both start from a complete picture, so that the incremental gauge has something to build on.
    for (int i = 1; i >= 0; --i) gauges[i]->Redraw();

    Bytes in(data, size);
    // The names of the operations so far; its size is also the count that the loop and the
    // comparisons go by.
    std::vector<std::string> done;
    std::string result;
    const auto compare = [&] {
        // Keeps the first difference. The call after the loop comes here even if the loop ended
        // with one, and must not replace it.
        if (!result.empty()) return;
        const std::string d = Difference(gauges[0], gauges[1]);
        if (d.empty()) return;
        DumpPictures(gauges[0], gauges[1]);
        result = Cat(d, "\nafter ", done.size(), " operations:");
        for (const std::string& name : done) result += "\n  " + name;
    };
    // Input that ends in the middle of an operation does not matter: the reader gives zeros for
    // the rest, and the loop stops before the next one.
    while (!in.Empty() && done.size() < maxOps && result.empty()) {
        const Op op = Decode(in);
        // Noted before it is applied, so the list in a report includes the operation after which
        // the pictures differed.
        done.push_back(op.name);
        for (int i = 1; i >= 0; --i) {
            // Each gauge has its own try, so a handler that throws on the first does not keep the
            // operation from the second. Other exceptions are not caught and end the run.
            try {
                op.apply(gauges[i]);
            } catch (const HandlerFailure&) {  // the handler's exception ends the operation
            }
        }
        // With 4, it compares after 4, 8, 12 and so on. Zero leaves only the final comparison, and
        // the test for it comes first because a remainder by zero is undefined.
        if (every > 0 && done.size() % static_cast<std::size_t>(every) == 0) compare();
    }
    // Covers the operations since the last comparison: with 10 operations and 4 as the interval,
    // the ninth and tenth.
    compare();
    gLastOperations = done.size();
    // Destroys the gauges with their forms here, before the separator is put back for whatever
    // runs next.
    for (auto& f : forms) f.reset();
    vcl::FormatSettings().DecimalSeparator = '.';
    return result;
}

}  // namespace velmor::fuzz
