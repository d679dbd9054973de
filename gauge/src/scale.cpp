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
#include <string>
#include <utility>
#include <vector>

#include "Unt_velmorgauge.h"
#include "geometry.h"
#include "input_limits.h"
#include "renderer.h"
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

void cls_VelmorGauge::ScaleLook(TBodyInputs& in) const {
    TLook& k = in.look;

    // Bands. An arc runs counter-clockwise on screen, so from the band's end
    // of the larger angle to its end of the smaller one.
    const auto arc = [&k](const TPoint& from, const TPoint& to, TColor color) {
        k.bands.push_back(TBandArc{from, to, color, vcl::ColorToRGB(color)});
    };
    if (FBands.empty()) {
        // The three bands, high, mid and low, from their higher-value points
        // to their lower-value ones (the other way when reversed). They are
        // not held inside the scale; a band whose two points are one pixel
        // would be a full circle and is left out.
        const TPoint& atMax = FReversed ? FStartPoint : FEndPoint;
        const TPoint& atMin = FReversed ? FEndPoint : FStartPoint;
        const auto three = [&](TOption option, const TPoint& upper, const TPoint& lower, TColor color) {
            if (!k.Shows(option)) return;
            const TPoint& from = FReversed ? lower : upper;
            const TPoint& to = FReversed ? upper : lower;
            if (AreDifferent(from, to)) arc(from, to, color);
        };
        three(opShowHighBand, atMax, FHighBandPoint, FHighBandColor);
        three(opShowMidBand, FHighBandPoint, FLowBandPoint, FMidBandColor);
        three(opShowMinBand, FLowBandPoint, atMin, FLowBandColor);
    } else {
        const double minAngle = FReversed ? FAngleMinRad + FAngleRangeRad : FAngleMinRad;
        const double maxAngle = FReversed ? FAngleMinRad : FAngleMinRad + FAngleRangeRad;
        for (const TGaugeBand& band : FBands) {
            const double lo = std::max(band.From, FFullScaleMin), hi = std::min(band.To, FFullScaleMax);
            if (!(lo <= hi)) continue;  // wholly outside the scale
            const double a = lo == FFullScaleMin ? minAngle : AngleOf(lo);
            const double b = hi == FFullScaleMax ? maxAngle : AngleOf(hi);
            const double first = std::max(a, b), second = std::min(a, b);
            TPoint from, to;
            PolarToCartesian(FRadius, first, &from);
            PolarToCartesian(FRadius, second, &to);
            // One pixel for both ends: a full circle only when the band is
            // one (a whole scale of more than half a turn).
            if (!AreDifferent(from, to) && !(first - second > kPi)) continue;
            arc(from, to, band.Color);
        }
    }

    // Ticks, made only for what is shown.
    const bool subs = k.Shows(opShowSubTicks);
    const bool mains = k.Shows(opShowMainTicks) || k.Shows(opShowTickNumbers);
    const bool labels = k.Shows(opShowTickNumbers);
    const auto main = [&](double value, double angle) {
        k.mainTicks.push_back(TTickMark{value, angle, labels ? TickLabelText(value, k) : std::string()});
    };

    if (!FTickValues.empty()) {
        // Chosen values: main ticks at those within the scale, the angle
        // between two of them divided evenly by NumSubTicks.
        std::vector<double> angles;
        for (const double v : FTickValues)
            if (FFullScaleMin <= v && v <= FFullScaleMax) {
                angles.push_back(AngleOf(v));
                if (mains) main(v, angles.back());
            }
        const std::int64_t count =
            angles.empty() ? 0 : static_cast<std::int64_t>(angles.size() - 1) * FNumSubTicks + 1;
        if (subs && FNumSubTicks > 0 && count <= limits::kMaxTicks) {
            for (std::size_t i = 0; i + 1 < angles.size(); ++i)
                for (int s = 0; s < FNumSubTicks; ++s)
                    k.subTicks.push_back(angles[i] +
                                         static_cast<double>(s) * (angles[i + 1] - angles[i]) / FNumSubTicks);
            if (!angles.empty()) k.subTicks.push_back(angles.back());
        }
    } else if (FScaleType == stLogarithmic) {
        // Decades: a main tick at every power of ten, sub ticks at 2 .. 9
        // times it; over more than kMostDecadeTicks decades a main tick every
        // `step` decades and the sub ticks at the decades between.
        const auto within = [this](double v) { return FFullScaleMin <= v && v <= FFullScaleMax; };
        const int first = static_cast<int>(std::floor(std::log10(FFullScaleMin)));
        const int last = static_cast<int>(std::ceil(std::log10(FFullScaleMax)));
        int decades = 0;
        for (int e = first; e <= last; ++e) decades += within(std::pow(10.0, e)) ? 1 : 0;
        const int step = std::max(1, (decades + kMostDecadeTicks - 1) / kMostDecadeTicks);
        int seen = 0;
        for (int e = first; e <= last; ++e) {
            const double decade = std::pow(10.0, e);
            if (step == 1) {
                if (subs)
                    for (int m = 1; m <= 9; ++m)
                        if (within(m * decade)) k.subTicks.push_back(AngleOf(m * decade));
            } else if (subs && within(decade)) {
                k.subTicks.push_back(AngleOf(decade));
            }
            if (!within(decade)) continue;
            if (mains && seen % step == 0) main(decade, AngleOf(decade));
            ++seen;
        }
    } else {
        // Equal divisions of the arc: FTickCount sub ticks and NumMainTicks
        // main ticks, both ends included, each label the value at its angle.
        if (subs)
            for (int i = 0; i <= FTickCount; ++i)
                k.subTicks.push_back(static_cast<double>(i) * FAngleRangeRad / FTickCount + FAngleMinRad);
        if (mains)
            for (int j = 0; j <= FNumMainTicks; ++j) {
                const double angle = static_cast<double>(j) * FAngleRangeRad / FNumMainTicks + FAngleMinRad;
                main(ValueAt(angle), angle);
            }
    }
}

// ---- The band of the value -----------------------------------------------------------

void cls_VelmorGauge::UpdateBandIndex() {
    int index = -1;
    for (std::size_t i = 0; i < FBands.size(); ++i) {
        const TGaugeBand& band = FBands[i];
        const double lo = std::max(band.From, FFullScaleMin), hi = std::min(band.To, FFullScaleMax);
        if (lo <= FValue && FValue <= hi) index = static_cast<int>(i);
    }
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
