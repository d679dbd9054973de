// The scale: the one model of the dial's scale that the layout, the body's
// drawing, the value's band and the clicked value all read.
//
//  - The map: value to angle and back, linear in the scale coordinate (the
//    value, or its decimal logarithm on a logarithmic scale), with the
//    minimum at the start of the arc or, reversed, at its far end. Its gain
//    and offset are the pointer model's.
//  - The bands: the band list as set, or while none is set the three bands
//    of LowBand and HighBand; the drawing gets their arcs (TBandArc), the
//    value its band index.
//  - The ticks: one tick rule (chosen values, decades, equal divisions)
//    gives the sub ticks' angles and the main ticks with their label texts
//    (TTickMark).
//
// A new kind of band or a new tick rule is a change here alone: the drawing
// reads the arcs and ticks from the look (renderer.h), which carries them
// into the body's cache key.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Unt_velmorgauge.h"
#include "geometry.h"
#include "input_limits.h"
#include "renderer.h"
#include "scale.h"
#include "vcl/sysutils.h"

namespace velmor {

namespace {

// The most main ticks the decades of a logarithmic scale get.
constexpr int kMostDecadeTicks = 50;

// Integer division rounding down and up.
int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
int CeilDiv(int a, int b) { return -FloorDiv(-a, b); }

}  // namespace

// ---- The map ---------------------------------------------------------------------

double cls_VelmorGauge::AngleOf(double value) const {
    if (FScaleType == stLogarithmic) {
        if (std::isnan(value)) return value;
        // At or below zero: the minimum's end stop, where values below the
        // scale are held.
        if (!(value > 0.0))
            return FReversed ? FAngleMinRad + FAngleRangeRad + FAngleExceedRad
                             : FAngleMinRad - FAngleExceedRad;
        return FModel.ValueToAngle(std::log10(value));
    }
    return FModel.ValueToAngle(value);
}

double cls_VelmorGauge::ValueAt(double angle) const {
    const double c = FModel.AngleToValue(angle);
    return FScaleType == stLogarithmic ? std::pow(10.0, c) : c;
}

void cls_VelmorGauge::MakeMap() {
    // The minimum goes to the start angle and the maximum to the end, or the
    // other way round when reversed.
    const bool log = FScaleType == stLogarithmic;
    const double lo = log ? std::log10(FFullScaleMin) : FFullScaleMin;
    const double hi = log ? std::log10(FFullScaleMax) : FFullScaleMax;
    const double range = log ? hi - lo : get_ValueRange();
    if (!(range != 0.0 && std::isfinite(range))) return;
    const double start = FAngleMinRad, end = FAngleMinRad + FAngleRangeRad;
    const double atMin = FReversed ? end : start, atMax = FReversed ? start : end;
    const double gain = (FReversed ? -FAngleRangeRad : FAngleRangeRad) / range;
    double offset = (hi * atMin - atMax * lo) / range;
    // Limits near the end of the double range overflow the products above;
    // the same offset then comes from the minimum's angle directly.
    if (!std::isfinite(offset)) offset = atMin - gain * lo;
    if (std::isfinite(gain) && std::isfinite(offset)) {
        FModel.SetGain(gain);
        FModel.SetOffset(offset);
    }
}

bool cls_VelmorGauge::FitsScaleType(TScaleType type, double lo, double hi) const {
    if (type != stLogarithmic) return true;
    if (!(lo > 0.0)) return false;
    const double span = std::log10(hi) - std::log10(lo);
    return span > 0.0 && std::isfinite(span);
}

// ---- The look: band arcs, ticks and labels -----------------------------------------

namespace {

// What the band and tick rules read: the scale's ends and angles, and the map.
struct TScaleView {
    double min = 0, max = 0;
    double minAngle = 0, maxAngle = 0;  // the angles of the minimum and the maximum
    std::function<double(double)> angleOf, valueAt;
    std::function<TPoint(double)> pointAt;  // on the dial circle
    bool Within(double v) const { return min <= v && v <= max; }
};

void AddArc(TLook& k, const TPoint& from, const TPoint& to, TColor color) {
    k.bands.push_back(TBandArc{from, to, color, vcl::ColorToRGB(color)});
}

// A band list: each band clipped to the scale, its arc counter-clockwise on
// screen from its end of the larger angle to its end of the smaller one.
void ListBands(TLook& k, const TScaleView& view, const std::vector<TGaugeBand>& bands) {
    for (const TGaugeBand& band : bands) {
        const double lo = std::max(band.From, view.min), hi = std::min(band.To, view.max);
        if (!(lo <= hi)) continue;  // wholly outside the scale
        const double a = lo == view.min ? view.minAngle : view.angleOf(lo);
        const double b = hi == view.max ? view.maxAngle : view.angleOf(hi);
        const double first = std::max(a, b), second = std::min(a, b);
        const TPoint from = view.pointAt(first), to = view.pointAt(second);
        // One pixel for both ends: a full circle only when the band is one
        // (a whole scale of more than half a turn).
        if (!cls_VelmorGauge::AreDifferent(from, to) && !(first - second > kPi)) continue;
        AddArc(k, from, to, band.Color);
    }
}

// The tick rules write the sub ticks' angles and the main ticks into the
// look, each only when the look shows it.
struct TTickOutput {
    TLook& look;
    bool subs, mains, labels;
    // The label of a main tick's value; the plain number is written from
    // `plain` (see EvenTicks).
    std::function<std::string(double value, double plain)> labelText;
    void Sub(double angle) const { look.subTicks.push_back(angle); }
    void Main(double value, double angle) const { Main(value, angle, value); }
    void Main(double value, double angle, double plain) const {
        look.mainTicks.push_back(TTickMark{value, angle, labels ? labelText(value, plain) : std::string()});
    }
};

// Chosen values: main ticks at those within the scale, the angle between two
// neighbours divided evenly by `numSub` (no sub ticks beyond the tick limit).
void ChosenTicks(const TTickOutput& out, const TScaleView& view, const std::vector<double>& values,
                 int numSub) {
    std::vector<double> angles;
    for (const double v : values)
        if (view.Within(v)) {
            angles.push_back(view.angleOf(v));
            if (out.mains) out.Main(v, angles.back());
        }
    if (!out.subs || numSub <= 0 || angles.empty()) return;
    if (static_cast<std::int64_t>(angles.size() - 1) * numSub + 1 > limits::kMaxTicks) return;
    for (std::size_t i = 0; i + 1 < angles.size(); ++i)
        for (int s = 0; s < numSub; ++s)
            out.Sub(angles[i] + static_cast<double>(s) * (angles[i + 1] - angles[i]) / numSub);
    out.Sub(angles.back());
}

// Decades: a main tick at every power of ten within the scale, sub ticks at
// 1 .. 9 times it; over more than kMostDecadeTicks decades a main tick every
// `step` decades and the sub ticks at the decades.
void DecadeTicks(const TTickOutput& out, const TScaleView& view) {
    const int first = static_cast<int>(std::floor(std::log10(view.min)));
    const int last = static_cast<int>(std::ceil(std::log10(view.max)));
    int decades = 0;
    for (int e = first; e <= last; ++e) decades += view.Within(std::pow(10.0, e)) ? 1 : 0;
    const int step = std::max(1, (decades + kMostDecadeTicks - 1) / kMostDecadeTicks);
    int seen = 0;
    for (int e = first; e <= last; ++e) {
        const double decade = std::pow(10.0, e);
        for (int m = 1; out.subs && m <= (step == 1 ? 9 : 1); ++m)
            if (view.Within(m * decade)) out.Sub(view.angleOf(m * decade));
        if (!view.Within(decade)) continue;
        if (out.mains && seen % step == 0) out.Main(decade, view.angleOf(decade));
        ++seen;
    }
}

// Equal divisions of the arc: `subCount` sub ticks and `mainCount` main
// ticks, both ends included. A main tick's value is the division's own,
// min + i x (max - min) / mainCount with the ends exactly the limits; the
// plain number on its label is still written from the value at its angle,
// as it always was (the two differ in the last digits only, which a
// precision of 16 digits and more shows).
void EvenTicks(const TTickOutput& out, const TScaleView& view, bool reversed, double angleMin,
               double angleRange, int subCount, int mainCount) {
    if (out.subs)
        for (int i = 0; i <= subCount; ++i)
            out.Sub(static_cast<double>(i) * angleRange / subCount + angleMin);
    if (!out.mains) return;
    const double span = view.max - view.min;
    const auto division = [&](int i) {
        if (i == 0) return view.min;
        if (i == mainCount) return view.max;
        // Limits near the end of the double range: the span in parts.
        if (!std::isfinite(span))
            return view.min + static_cast<double>(i) * (view.max / mainCount - view.min / mainCount);
        return view.min + static_cast<double>(i) * span / mainCount;
    };
    for (int j = 0; j <= mainCount; ++j) {
        const double angle = static_cast<double>(j) * angleRange / mainCount + angleMin;
        out.Main(division(reversed ? mainCount - j : j), angle, view.valueAt(angle));
    }
}

}  // namespace

void cls_VelmorGauge::ScaleLook(TBodyInputs& in) const {
    TLook& k = in.look;

    // What the band arcs, ticks and labels below are made from. Unchanged
    // (and without a label handler, whose texts may change at any time) they
    // are those of last time, with their colours resolved afresh.
    TScaleKey key{FBands,           FTickValues,        FScaleType,
                  FReversed,        FFullScaleMin,      FFullScaleMax,
                  FAngleMinRad,     FAngleRangeRad,     FAngleExceedRad,
                  FModel.Gain,      FModel.Offset,      FRadius,
                  FCenter,          FStartPoint,        FEndPoint,
                  FHighBandPoint,   FLowBandPoint,      FLowBandColor,
                  FMidBandColor,    FHighBandColor,     k.options,
                  FNumMainTicks,    FNumSubTicks,       FTickCount,
                  k.precision,      k.decimalSeparator, k.thousandSeparator,
                  FTickLabelFormat, FTickLabelNotation};
    const bool memorable = !FOnTickLabel;
    if (memorable && FScaleMemo && FScaleMemo->key == key) {
        k.bands = FScaleMemo->bands;
        for (TBandArc& arc : k.bands) arc.rgb = vcl::ColorToRGB(arc.color);
        k.subTicks = FScaleMemo->subTicks;
        k.mainTicks = FScaleMemo->mainTicks;
        return;
    }
    MakeScaleLook(k);
    if (!memorable) {
        FScaleMemo.reset();
        return;
    }
    if (!FScaleMemo) FScaleMemo = std::make_unique<TScaleMemo>();
    FScaleMemo->key = std::move(key);
    FScaleMemo->bands = k.bands;
    FScaleMemo->subTicks = k.subTicks;
    FScaleMemo->mainTicks = k.mainTicks;
}

void cls_VelmorGauge::MakeScaleLook(TLook& k) const {
    TScaleView view;
    view.min = FFullScaleMin;
    view.max = FFullScaleMax;
    view.minAngle = FReversed ? FAngleMinRad + FAngleRangeRad : FAngleMinRad;
    view.maxAngle = FReversed ? FAngleMinRad : FAngleMinRad + FAngleRangeRad;
    view.angleOf = [this](double v) { return AngleOf(v); };
    view.valueAt = [this](double a) { return ValueAt(a); };
    view.pointAt = [this](double a) {
        TPoint p;
        PolarToCartesian(FRadius, a, &p);
        return p;
    };

    if (FBands.empty()) {
        // The three bands, high, mid and low, from their higher-value points
        // to their lower-value ones (the other way when reversed). They are
        // not held inside the scale; a band whose two points are one pixel
        // would be a full circle and is left out.
        const TPoint& atMax = FReversed ? FStartPoint : FEndPoint;
        const TPoint& atMin = FReversed ? FEndPoint : FStartPoint;
        const auto three = [&](TOption option, const TPoint& upper, const TPoint& lower, TColor color) {
            const TPoint& from = FReversed ? lower : upper;
            const TPoint& to = FReversed ? upper : lower;
            if (k.Shows(option) && AreDifferent(from, to)) AddArc(k, from, to, color);
        };
        three(opShowHighBand, atMax, FHighBandPoint, FHighBandColor);
        three(opShowMidBand, FHighBandPoint, FLowBandPoint, FMidBandColor);
        three(opShowMinBand, FLowBandPoint, atMin, FLowBandColor);
    } else {
        ListBands(k, view, FBands);
    }

    const TTickOutput out{k, k.Shows(opShowSubTicks), k.Shows(opShowMainTicks) || k.Shows(opShowTickNumbers),
                          k.Shows(opShowTickNumbers),
                          [this, &k](double v, double plain) { return TickLabelText(v, plain, k); }};
    if (!FTickValues.empty())
        ChosenTicks(out, view, FTickValues, FNumSubTicks);
    else if (FScaleType == stLogarithmic)
        DecadeTicks(out, view);
    else
        EvenTicks(out, view, FReversed, FAngleMinRad, FAngleRangeRad, FTickCount, FNumMainTicks);
}

// ---- The band of the value -----------------------------------------------------------

int cls_VelmorGauge::BandIndexOfValue() const {
    int index = -1;
    for (std::size_t i = 0; i < FBands.size(); ++i) {
        const TGaugeBand& band = FBands[i];
        const double lo = std::max(band.From, FFullScaleMin), hi = std::min(band.To, FFullScaleMax);
        if (lo <= FValue && FValue <= hi) index = static_cast<int>(i);
    }
    return index;
}

void cls_VelmorGauge::UpdateBandIndex() {
    const int index = BandIndexOfValue();
    if (index == FCurrentBandIndex) return;
    FCurrentBandIndex = index;
    if (FOnChangingBandIndex) FOnChangingBandIndex(this);
}

std::string cls_VelmorGauge::get_CurrentBandName() const {
    if (FCurrentBandIndex < 0 || static_cast<std::size_t>(FCurrentBandIndex) >= FBands.size()) return {};
    return FBands[static_cast<std::size_t>(FCurrentBandIndex)].Name;
}

// ---- Setters ---------------------------------------------------------------------------

void cls_VelmorGauge::set_ScaleType(TScaleType v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FScaleType || (v != stLinear && v != stLogarithmic)) return;
    if (!FitsScaleType(v, FFullScaleMin, FFullScaleMax)) return;
    FScaleType = v;
    UpdateDimensions();
    Redraw();
}

void cls_VelmorGauge::set_Reversed(bool v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FReversed) return;
    FReversed = v;
    UpdateDimensions();
    Redraw();
}

void cls_VelmorGauge::set_TickValues(std::vector<double> v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v.size() > limits::kMaxTickValues) return;
    for (const double x : v)
        if (!std::isfinite(x)) return;
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    if (v == FTickValues) return;
    FTickValues = std::move(v);
    Redraw();
}

void cls_VelmorGauge::set_Bands(std::vector<TGaugeBand> v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v.size() > limits::kMaxBands) return;
    for (const TGaugeBand& band : v)
        if (!(band.From <= band.To)) return;  // NaN fails too
    if (v == FBands) return;
    FBands = std::move(v);
    Redraw();
    UpdateBandIndex();
}

// ---- Where things are -------------------------------------------------------------------

double cls_VelmorGauge::AngleForValue(double value) const { return AngleOf(value) * kRadToDeg; }

double cls_VelmorGauge::ValueForAngle(double degrees) const { return ValueAt(degrees * kDegToRad); }

TPoint cls_VelmorGauge::PointForValue(double value, double radiusShare) const {
    // The drawing's geometry is in bitmap pixels: scaled back to control pixels.
    const double scale = static_cast<double>(FScale) * FDeviceScale;
    const double angle = AngleOf(value);
    const double r = FRadius * radiusShare;
    return TPoint(round((FCenter.x - r * std::cos(angle)) / scale),
                  round((FCenter.y - r * std::sin(angle)) / scale));
}

std::vector<TTickLabel> cls_VelmorGauge::TickLabels() const {
    std::vector<TTickLabel> labels;
    const TBodyRecord* drawn = FRenderer->DrawnBody();
    if (!drawn || ExtBackground() || !drawn->look.Shows(opShowTickNumbers)) return labels;
    const int s = std::max(1, drawn->look.scale);
    const std::size_t n = std::min(drawn->numbers.size(), drawn->look.mainTicks.size());
    for (std::size_t i = 0; i < n && i < drawn->numberCentres.size(); ++i) {
        const TTickNumber& number = drawn->numbers[i];
        if (number.text.empty()) continue;  // a label left out
        const TPoint& p = drawn->numberCentres[i];
        const int x = p.x - number.width / 2, y = p.y - number.height / 2;
        labels.push_back(TTickLabel{drawn->look.mainTicks[i].value, number.text,
                                    TRect(FloorDiv(x, s), FloorDiv(y, s), CeilDiv(x + number.width, s),
                                          CeilDiv(y + number.height, s))});
    }
    return labels;
}

}  // namespace velmor
