// Dial layout: UpdateDimensions turns the settings into the value-to-angle
// map, the scaled sizes, the nested rectangles, the fitted dial centre and
// radius and the reference points on the dial circle. Also the layout
// methods, ManualTune, margins and padding, and Resize.
//
// All lengths here are bitmap pixels (control pixels x FScale x FDeviceScale).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "Unt_velmorgauge.h"
#include "geometry.h"
#include "input_limits.h"
#include "label_fit.h"
#include "renderer.h"

namespace velmor {

namespace {

constexpr double kEpsilon = 1e-100;  // a cosine at or below this takes the alternative limit

// A double truncated toward zero into the int range (NaN gives 0).
int TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

// An int product held within the int range.
int Scaled(int v, int scale) {
    const std::int64_t p = static_cast<std::int64_t>(v) * scale;
    if (p > INT_MAX) return INT_MAX;
    if (p < INT_MIN) return INT_MIN;
    return static_cast<int>(p);
}

int Diff(int a, int b) {
    const std::int64_t d = static_cast<std::int64_t>(a) - b;
    if (d > INT_MAX) return INT_MAX;
    if (d < INT_MIN) return INT_MIN;
    return static_cast<int>(d);
}

// An inverted rectangle made empty in the middle of its extent, each axis
// on its own.
void Collapse(TRect& r) {
    if (r.Right < r.Left) r.Left = r.Right = static_cast<int>((std::int64_t{r.Left} + r.Right) / 2);
    if (r.Bottom < r.Top) r.Top = r.Bottom = static_cast<int>((std::int64_t{r.Top} + r.Bottom) / 2);
}

// The limit one end of the arc sets on the radius: extent / cosine, or the
// alternative when the cosine is (about) zero, negative or not a number.
double EndLimit(double extent, double cosine, double alternative) {
    return cosine > kEpsilon ? extent / cosine : alternative;
}

// A tick label measured for the size hints: its angle, its text's size and
// how far inside the dial circle its centre lies.
struct TMeasuredLabel {
    double angle;
    int w, h, inset;
};

// The labels measured at one font height, the widest's width and the inset
// of the one deepest inside the dial.
struct TMeasuredLabels {
    std::vector<TMeasuredLabel> labels;
    int widest = 0, inset = 0;
};

// Whether no two labels meet, each centred its inset inside a dial of
// `radius`: neighbours on the arc meet first; the ends too on a wide arc.
bool LabelsApart(const std::vector<TMeasuredLabel>& labels, int radius) {
    if (labels.size() < 2) return true;
    std::vector<TRect> boxes;
    boxes.reserve(labels.size());
    for (const TMeasuredLabel& l : labels) {
        const TPoint p = PolarPoint(TPoint(0, 0), radius - l.inset, l.angle);
        boxes.emplace_back(p.x - l.w / 2, p.y - l.h / 2, p.x - l.w / 2 + l.w, p.y - l.h / 2 + l.h);
    }
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i)
        if (BoxesMeet(boxes[i], boxes[i + 1], 1)) return false;
    return !BoxesMeet(boxes.front(), boxes.back(), 1) || boxes.size() == 2;
}

// The smallest radius from `from` on that fits: by doubling, then by
// bisection between the last radius that did not fit and the first that did
// (with fonts following, fitting need not hold at every larger radius; the
// one found fits all the same). 0 when none fits within the lengths' range
// (labels at one place).
int SmallestFitting(int from, const std::function<bool(int)>& fits) {
    if (fits(from)) return from;
    int lo = from, hi = from;
    while (!fits(hi)) {
        lo = hi;
        if (hi > limits::kMaxLength / 2) return 0;
        hi *= 2;
    }
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (fits(mid) ? hi : lo) = mid;
    }
    return hi;
}

}  // namespace

void cls_VelmorGauge::UpdateDimensions() {
    // 1. Keep the limits apart. The limit setters already refuse a zero span;
    // one that still arrives (the widening cannot move a large minimum) keeps
    // the previous map rather than dividing by zero.
    if (std::fabs(FFullScaleMax - FFullScaleMin) < MinValueRange)
        FFullScaleMax = FFullScaleMin + MinValueRange;

    // 2., 3. The map sends FullScaleMin to the start angle, FullScaleMax to
    // its end (the other way round when reversed).
    MakeMap();

    // 4. Re-place the needle under the new map; the target stays.
    FModel.Angle = AngleOf(FValue);
    ClampNeedle();
    PlaceNeedles();

    FDeviceScale = DeviceScale();
    // 5. - 11. at the scale of the drawing bitmaps. Before that, on a screen
    // of a device pixel ratio above 1, at the anti-aliasing factor alone for
    // the centre that presses are measured about.
    if (FDeviceScale != 1) {
        LayOut(FScale);
        FClickCenter = FCenter;
        LayOut(Scaled(FScale, FDeviceScale));
    } else {
        LayOut(FScale);
        FClickCenter = FCenter;
    }
}

void cls_VelmorGauge::LayOut(int scale) {
    // 5. - 8. Scaled sizes and rectangles.
    FBmpWidth = Scaled(get_Width(), scale);
    FBmpHeight = Scaled(get_Height(), scale);
    FScaledMargins = TRect(Scaled(FMarginLeft, scale), Scaled(FMarginTop, scale), Scaled(FMarginRight, scale),
                           Scaled(FMarginBottom, scale));
    FScaledPadding = Scaled(FPadding, scale);
    FContentRect = TRect(FScaledMargins.Left, FScaledMargins.Top, Diff(FBmpWidth, FScaledMargins.Right),
                         Diff(FBmpHeight, FScaledMargins.Bottom));
    FInnerRect = TRect(Diff(FContentRect.Left, -FScaledPadding), Diff(FContentRect.Top, -FScaledPadding),
                       Diff(FContentRect.Right, FScaledPadding), Diff(FContentRect.Bottom, FScaledPadding));
    // Margins and padding that no longer fit (the control was made smaller
    // after they were set) would turn the rectangles inside out: they shrink
    // to nothing in the middle of the room instead, and the dial with them.
    Collapse(FContentRect);
    Collapse(FInnerRect);
    FHubRadiusPx = static_cast<double>(FHubRadius) * scale;
    FBandPx = Scaled(FBandThickness, scale);
    FSubTickPx = Scaled(FLengthSubTicks, scale);
    FMainTickPx = Scaled(FLengthMainTicks, scale);

    // 9. Centre and radius: from ManualTune under a background picture,
    // otherwise fitted into FInnerRect.
    if (ExtBackground()) {
        FCenter = TPoint(Scaled(FExtCenter.x, scale), Scaled(FExtCenter.y, scale));
        FRadius = static_cast<double>(FExtRadius) * scale;
    } else {
        const int W = Diff(FInnerRect.Right, FInnerRect.Left);
        const int H = Diff(FInnerRect.Bottom, FInnerRect.Top);
        const double w = W, h = H;
        // How far the start lies into its quarter (sign of the start kept),
        // and how far the end lies from the beginning of that quarter. A
        // negative start is taken as it stands: its quarter reads as 4 and its
        // cosines stay positive, so no limit divides by zero.
        const double m = std::fmod(FAngleMinRad, kHalfPi);
        const double o = m + FAngleRangeRad;
        const int Q = GetAngleQuadrant(FAngleMinRad);

        if (o <= kHalfPi) {
            // Quarter arc: the centre in the corner opposite the quarter.
            const double p = std::cos(m);
            const double q = std::cos(kHalfPi - o);
            const bool across = Q == 1 || Q == 3;  // the start reaches along the width
            const double fromStart = across ? EndLimit(w, p, h) : EndLimit(h, p, w);
            const double fromEnd = across ? EndLimit(h, q, w) : EndLimit(w, q, h);
            FRadius = min(fromStart, fromEnd);
            switch (Q) {
            case 1:
                FCenter = TPoint(FInnerRect.Right, FInnerRect.Bottom);
                break;
            case 2:
                FCenter = TPoint(FInnerRect.Left, FInnerRect.Bottom);
                break;
            case 3:
                FCenter = TPoint(FInnerRect.Left, FInnerRect.Top);
                break;
            default:
                FCenter = TPoint(FInnerRect.Right, FInnerRect.Top);
                break;
            }
        } else if (o <= kPi) {
            // Half arc: the half-disc centred in the whole bitmap.
            const double p = 2.0 * std::cos(m);
            const double q = 2.0 * std::cos(kPi - o);
            const bool upright = Q == 1 || Q == 3;  // upper or lower half
            const double s = upright ? h : w;
            const double along = upright ? w : h;
            FRadius = min(min(EndLimit(along, p, s), EndLimit(along, q, s)), s);
            const int r = round(FRadius);
            switch (Q) {
            case 1:
                FCenter = TPoint(FBmpWidth / 2, Diff(r, -FBmpHeight) / 2);
                break;
            case 2:
                FCenter = TPoint(Diff(FBmpWidth, r) / 2, FBmpHeight / 2);
                break;
            case 3:
                FCenter = TPoint(FBmpWidth / 2, Diff(FBmpHeight, r) / 2);
                break;
            default:
                FCenter = TPoint(Diff(r, -FBmpWidth) / 2, FBmpHeight / 2);
                break;
            }
        } else {
            // Wide arc: a full circle in the middle of the bitmap.
            FRadius = static_cast<double>(min(W / 2, H / 2));
            FCenter = TPoint(FBmpWidth / 2, FBmpHeight / 2);
        }
    }

    // 10. The square around the dial circle, truncated (not rounded).
    FDialRect = TRect(TruncToInt(FCenter.x - FRadius), TruncToInt(FCenter.y - FRadius),
                      TruncToInt(FCenter.x + FRadius), TruncToInt(FCenter.y + FRadius));

    // 11. Reference points; the band points are not held inside the scale.
    PolarToCartesian(FRadius * 0.5, FAngleMinRad + FAngleRangeRad * 0.5, &FMidPoint);
    PolarToCartesian(FRadius, FAngleMinRad + FAngleRangeRad, &FEndPoint);
    PolarToCartesian(FRadius, FAngleMinRad, &FStartPoint);
    PolarToCartesian(FRadius, AngleOf(FHighBand), &FHighBandPoint);
    PolarToCartesian(FRadius, AngleOf(FLowBand), &FLowBandPoint);
}

// ---- The room the dial needs ----------------------------------------------------

TRect cls_VelmorGauge::SizeForRadius(double radius) const {
    // LayOut's fit turned round: each end of the arc limits the radius by an
    // extent over a cosine (the other extent when the cosine is about zero),
    // the half arc by its height as well.
    const double m = std::fmod(FAngleMinRad, kHalfPi);
    const double o = m + FAngleRangeRad;
    const int quadrant = GetAngleQuadrant(FAngleMinRad);
    const bool firstOrThird = quadrant == 1 || quadrant == 3;
    double w = 0.0, h = 0.0;
    const auto need = [&](bool alongWidth, double cosine) {
        double& along = alongWidth ? w : h;
        double& other = alongWidth ? h : w;
        if (cosine > kEpsilon)
            along = std::max(along, radius * cosine);
        else
            other = std::max(other, radius);
    };
    const double hub = std::max(0, FHubRadius);
    if (o <= kHalfPi) {
        need(firstOrThird, std::cos(m));
        need(!firstOrThird, std::cos(kHalfPi - o));
        w = std::max(w, hub);
        h = std::max(h, hub);
    } else if (o <= kPi) {
        need(firstOrThird, 2.0 * std::cos(m));
        need(firstOrThird, 2.0 * std::cos(kPi - o));
        // The half disc sits in the middle: room for the hub beyond its centre.
        double& across = firstOrThird ? h : w;
        across = std::max(across, radius + 2.0 * hub);
    } else {
        w = h = 2.0 * radius;
    }
    const auto room = [](double v, int extra) {
        return static_cast<int>(std::min<double>(INT_MAX / 2, std::ceil(v))) + extra;
    };
    return TRect(0, 0, room(w, FMarginLeft + FMarginRight + 2 * FPadding),
                 room(h, FMarginTop + FMarginBottom + 2 * FPadding));
}

int cls_VelmorGauge::NeededRadius(bool labelsApart) const {
    int ticks = 0;
    if (FOptions.Contains(opShowMainTicks)) ticks = std::max(ticks, FLengthMainTicks);
    if (FOptions.Contains(opShowSubTicks)) ticks = std::max(ticks, FLengthSubTicks);
    const int hub = FOptions.Contains(opShowHub) ? std::max(0, FHubRadius) : 0;
    const int rim = hub + std::max(0, FBandThickness) / 2 + 4;
    if (!FOptions.Contains(opShowTickNumbers)) return ticks + rim;

    // The labels as the body makes them, in control pixels: each centred
    // LabelInset inside its main tick, in the ticks font as set
    // or, with FontsFollowSize, as it grows or shrinks at the radius sought.
    TBodyInputs in;
    TLook& k = in.look;
    k.antiAliasScale = k.deviceScale = k.scale = 1;
    k.options = FOptions;
    k.precision = FPrecision;
    const vcl::TFormatSettings format = get_NumberFormat();
    k.decimalSeparator = format.DecimalSeparator;
    k.thousandSeparator = format.ThousandSeparator;
    k.ticksFont = TDrawnFont::Of(*FTicksFont, 1);
    MakeScaleLook(k);
    TBitmap scratch;
    TCanvas* canvas = scratch.get_Canvas();
    const int setHeight = k.ticksFont.height;
    std::unordered_map<int, TMeasuredLabels> measured;
    const auto measure = [&](int height) -> const TMeasuredLabels& {
        auto it = measured.find(height);
        if (it != measured.end()) return it->second;
        TDrawnFont font = k.ticksFont;
        font.height = setHeight < 0 ? -height : height;
        font.ApplyTo(*canvas->get_Font());
        TMeasuredLabels m;
        const int pointSize = canvas->get_Font()->get_Size();
        for (const TTickMark& tick : k.mainTicks) {
            if (tick.text.empty()) continue;
            const int w = canvas->TextWidth(tick.text), h = canvas->TextHeight(tick.text);
            const int inset =
                std::max(0, FLengthMainTicks) +
                LabelInset(pointSize, w, h, tick.angle, LabelClearance(height, std::abs(setHeight)));
            m.labels.push_back({tick.angle, w, h, inset});
            m.widest = std::max(m.widest, w);
            m.inset = std::max(m.inset, inset);
        }
        if (m.labels.empty()) m.inset = std::max(0, FLengthMainTicks) + pointSize + 3;
        return measured.emplace(height, std::move(m)).first->second;
    };
    const int set = std::abs(setHeight);
    const auto heightAt = [&](int radius) {
        return FFontsFollowSize ? FollowedFontHeight(set, radius, 1.0) : set;
    };
    // The widest label clears the hub.
    const auto least = [&](const TMeasuredLabels& m) { return std::max(ticks, m.inset + m.widest) + rim; };
    // Whether the labels as drawn at `radius` (their font grown with it, when
    // it follows) clear the hub and, when asked, each other.
    const auto fits = [&](int radius, bool withApart) {
        const TMeasuredLabels& m = measure(heightAt(radius));
        return least(m) <= radius && (!withApart || LabelsApart(m.labels, radius));
    };
    const auto search = [&](int from, bool withApart) {
        return SmallestFitting(from, [&](int radius) { return fits(radius, withApart); });
    };
    // Fonts that follow are never smaller than at the smallest radius, so no
    // radius below that one's least clears the hub.
    const int from = std::max(1, least(measure(FFontsFollowSize ? heightAt(1) : set)));
    const int clear = FFontsFollowSize ? std::max(from, search(from, false)) : from;
    if (!labelsApart) return clear;
    const int both = search(clear, true);
    return both > 0 ? both : clear;
}

// ---- Layout methods ------------------------------------------------------------

void cls_VelmorGauge::SetCenteredLayout(const int span) {
    VELMOR_GUI_THREAD_ONLY();
    set_AngleRange(span);  // may be refused; the current span is centred then
    FAngleMinRad = kHalfPi - FAngleRangeRad * 0.5;
    FAngleExceedRad = 0.05 * FAngleRangeRad;
    UpdateDimensions();
    Redraw();
}

void cls_VelmorGauge::SetRightLayout() {
    VELMOR_GUI_THREAD_ONLY();
    FAngleMinRad = 0.0;
    if (FAngleRangeRad > kHalfPi) FAngleRangeRad = kHalfPi;
    FAngleExceedRad = 0.05 * FAngleRangeRad;
    UpdateDimensions();
    Redraw();
}

void cls_VelmorGauge::SetLeftLayout() {
    VELMOR_GUI_THREAD_ONLY();
    FAngleMinRad = kHalfPi;
    if (FAngleRangeRad > kHalfPi) FAngleRangeRad = kHalfPi;
    FAngleExceedRad = 0.05 * FAngleRangeRad;
    UpdateDimensions();
    Redraw();
}

void cls_VelmorGauge::ManualTune(const TPoint& center, const int radius, const int hubRadius,
                                 const TPoint& startPoint, const TPoint& endPoint,
                                 const TPoint& exceedPoint) {
    VELMOR_GUI_THREAD_ONLY();
    // Refused whole when a length or a point lies beyond the lengths' range.
    for (const int v : {center.x, center.y, radius, hubRadius, startPoint.x, startPoint.y, endPoint.x,
                        endPoint.y, exceedPoint.x, exceedPoint.y})
        if (!limits::IsLength(v)) return;
    FExtCenter = center;
    FCenter = TPoint(Scaled(center.x, FScale), Scaled(center.y, FScale));
    FExtRadius = radius;
    FHubRadius = hubRadius;  // stored directly: its setter would lay out and redraw

    double endAngle = 0.0, exceedAngle = 0.0;
    CartesianToPolar(Scaled(startPoint.x, FScale), Scaled(startPoint.y, FScale), &FAngleMinRad);
    CartesianToPolar(Scaled(endPoint.x, FScale), Scaled(endPoint.y, FScale), &endAngle);
    CartesianToPolar(Scaled(exceedPoint.x, FScale), Scaled(exceedPoint.y, FScale), &exceedAngle);

    // Clockwise turns: end point to exceed point, start point to end point.
    FAngleExceedRad = exceedAngle - endAngle;
    while (FAngleExceedRad < 0.0) FAngleExceedRad += kTwoPi;
    FAngleRangeRad = endAngle - FAngleMinRad;
    while (FAngleRangeRad < 0.0) FAngleRangeRad += kTwoPi;

    UpdateDimensions();
    Redraw();
}

// ---- Margins and padding (control pixels; bounds checked against the size) ----

void cls_VelmorGauge::set_Padding(int v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FPadding || !limits::IsLength(v)) return;
    const std::int64_t twice = 2 * static_cast<std::int64_t>(v);
    if (!(std::int64_t{FMarginTop} + FMarginBottom + twice < get_Height() &&
          std::int64_t{FMarginLeft} + FMarginRight + twice < get_Width()))
        return;
    FPadding = v;
    UpdateDimensions();
    Redraw();
}

void cls_VelmorGauge::set_Margin(int v) {
    VELMOR_GUI_THREAD_ONLY();
    // A value that all four margins already hold changes nothing.
    if (v == FMarginLeft && v == FMarginTop && v == FMarginRight && v == FMarginBottom) return;
    if (!limits::IsLength(v)) return;
    const std::int64_t need = 2 * (static_cast<std::int64_t>(v) + FPadding);
    if (!(need < get_Height() && need < get_Width())) return;
    FMarginLeft = FMarginTop = FMarginRight = FMarginBottom = v;
    UpdateDimensions();
    Redraw();
}

void cls_VelmorGauge::set_MarginLeft(int v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FMarginLeft || !limits::IsLength(v)) return;
    if (!(std::int64_t{v} + FMarginRight + 2 * std::int64_t{FPadding} < get_Width())) return;
    FMarginLeft = v;
    UpdateDimensions();
    Redraw();
}

void cls_VelmorGauge::set_MarginTop(int v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FMarginTop || !limits::IsLength(v)) return;
    if (!(std::int64_t{v} + FMarginBottom + 2 * std::int64_t{FPadding} < get_Height())) return;
    FMarginTop = v;
    UpdateDimensions();
    Redraw();
}

void cls_VelmorGauge::set_MarginRight(int v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FMarginRight || !limits::IsLength(v)) return;
    if (!(std::int64_t{FMarginLeft} + v + 2 * std::int64_t{FPadding} < get_Width())) return;
    FMarginRight = v;
    UpdateDimensions();
    Redraw();
}

void cls_VelmorGauge::set_MarginBottom(int v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FMarginBottom || !limits::IsLength(v)) return;
    if (!(std::int64_t{FMarginTop} + v + 2 * std::int64_t{FPadding} < get_Height())) return;
    FMarginBottom = v;
    UpdateDimensions();
    Redraw();
}

// ---- Resize ----------------------------------------------------------------------

void cls_VelmorGauge::Resize() {
    // The constructor sets the size before any bitmap exists.
    if (FLockResize) return;
    if (FScale != 1 && !AntiAliasingFits()) {
        // Grown beyond the pixel budget of the anti-aliased bitmaps: single resolution
        // from here on, at the new size.
        set_AntiAliased(false);
    } else {
        UpdateDimensions();
        SizeBitmaps();
        Redraw();
    }
    TControl::Resize();  // OnResize, laid out and drawn at the new size
}

void cls_VelmorGauge::SizeBitmaps() {
    FBodyBmp->SetSize(FBmpWidth, FBmpHeight);
    FComposeBmp->SetSize(FBodyBmp->get_Width(), FBodyBmp->get_Height());
    if (FScale != 1 && FOutputBmp) FOutputBmp->SetSize(get_CanvasWidth(), get_CanvasHeight());
}

bool cls_VelmorGauge::AntiAliasingFits() const {
    return limits::FitsAntiAliasing(get_Width(), get_Height(), 3 * DeviceScale(3));
}

int cls_VelmorGauge::DeviceScale(int scale) const {
    const double ratio = get_DevicePixelRatio();
    if (ratio <= 1.0) return 1;
    // Without anti-aliasing the ratio rounded up: a fractional one is drawn
    // at the next whole scale and reduced when painted (by 4 to 3 at 1.5).
    // Anti-aliased, the bitmaps are reduced to the device's pixels by area
    // averaging. From ratio 2 on the factor 3 is shared with the device: 3 x
    // half the ratio rounded up, at least one and a half bitmap pixels a side
    // of each device pixel (3 to 2 at ratio 2, instead of 6 to 2, which costs
    // four times the memory and three and a half times the demo's CPU).
    // Below 2, where the picture without anti-aliasing is itself reduced, 3 x
    // the ratio rounded up (6 to 1.5, 16 samples to a device pixel against
    // under 2): 3 x 1 would give 4, no smoother than without.
    const double device = scale == 1 || ratio < 2.0 ? ratio : ratio / 2;
    return std::max(1, static_cast<int>(std::ceil(device - 1e-9)));
}

}  // namespace velmor
