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
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "Unt_velmorgauge.h"
#include "geometry.h"
#include "input_limits.h"
#include "label_fit.h"
#include "renderer.h"
#include "scale.h"

namespace velmor {

// A tick label measured in control pixels: its angle, its text's size and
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

// A box about the dial centre, in control pixels.
struct TExtent {
    double left = 0, top = 0, right = 0, bottom = 0;
    void Add(double x0, double y0, double x1, double y1) {
        left = std::min(left, x0);
        top = std::min(top, y0);
        right = std::max(right, x1);
        bottom = std::max(bottom, y1);
    }
    void AddPoint(double x, double y, double reach) { Add(x - reach, y - reach, x + reach, y + reach); }
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
};

// The extent of the points at `radius` on the arc from `from` to `to`
// (radians, as PolarPoint takes them: 0 left, rising clockwise over the top).
void AddArc(TExtent& e, double radius, double from, double to, double reach) {
    const auto at = [&](double a) { e.AddPoint(-radius * std::cos(a), -radius * std::sin(a), reach); };
    if (to - from >= kTwoPi) {
        e.AddPoint(0, 0, radius + reach);
        return;
    }
    at(from);
    at(to);
    // The quarter points the arc passes.
    for (double q = std::ceil(from / kHalfPi) * kHalfPi; q < to; q += kHalfPi) at(q);
}

}  // namespace

// The room a dial of the gauge's settings draws in, measured in control
// pixels about its centre at a given radius: what KeepInside fits and the
// labels NeededRadius measures. Text is measured on a scratch canvas in the
// fonts as drawn at that radius; the measures are kept for the meter's life.
class TDialMeter {
public:
    explicit TDialMeter(const cls_VelmorGauge& g) : g_(g) {
        TLook& k = in_.look;
        k.antiAliasScale = k.deviceScale = k.scale = 1;
        k.options = g.FOptions;
        k.precision = g.FPrecision;
        const vcl::TFormatSettings format = g.get_NumberFormat();
        k.decimalSeparator = format.DecimalSeparator;
        k.thousandSeparator = format.ThousandSeparator;
        k.ticksFont = TDrawnFont::Of(*g.FTicksFont, 1);
        g.MakeScaleLook(k);
        setHeight_ = k.ticksFont.height;
        font_ = TDrawnFont::Of(*g.get_Font(), 1);
    }

    // The ticks font's height (control pixels, unsigned) as set, and as drawn
    // on a dial of `radius`.
    int SetHeight() const { return std::abs(setHeight_); }
    int HeightAt(double radius) const {
        return g_.FFontsFollowSize ? FollowedFontHeight(SetHeight(), radius, 1.0) : SetHeight();
    }

    // The labels as the body makes them: each centred LabelInset inside its
    // main tick, in the ticks font `height` high.
    const TMeasuredLabels& Labels(int height) {
        auto it = labels_.find(height);
        if (it != labels_.end()) return it->second;
        const TLook& k = in_.look;
        TDrawnFont font = k.ticksFont;
        font.height = setHeight_ < 0 ? -height : height;
        TCanvas* canvas = Canvas();
        font.ApplyTo(*canvas->get_Font());
        TMeasuredLabels m;
        const int pointSize = canvas->get_Font()->get_Size();
        const int ticks = std::max(0, g_.FLengthMainTicks);
        for (const TTickMark& tick : k.mainTicks) {
            if (tick.text.empty()) continue;
            const int w = canvas->TextWidth(tick.text), h = canvas->TextHeight(tick.text);
            const int inset =
                ticks + LabelInset(pointSize, w, h, tick.angle, LabelClearance(height, SetHeight()));
            m.labels.push_back({tick.angle, w, h, inset});
            m.widest = std::max(m.widest, w);
            m.inset = std::max(m.inset, inset);
        }
        if (m.labels.empty()) m.inset = ticks + pointSize + 3;
        return labels_.emplace(height, std::move(m)).first->second;
    }

    // All the dial draws at `radius`, about its centre; without `texts`
    // only the ring, the needle and the hub, without `labels` all but the
    // tick labels.
    TExtent Extent(int radius, bool texts = true, bool labels = true) {
        TExtent e;
        const TOptions& options = g_.FOptions;
        const double r = radius;
        const double from = g_.FAngleMinRad, to = g_.FAngleMinRad + g_.FAngleRangeRad;
        const double exceed = std::max(0.0, g_.FAngleExceedRad);
        // The band ring across the dial circle and the min/max markers on it,
        // over the arc; the needle's tip over the exceed angles too (its width
        // is no part of the layout: as wide as the ring at most, it shows
        // with the next value).
        const double band = std::max(0, g_.FBandThickness) / 2.0;
        const double markers = options.Contains(opShowMinMax) ? 2.0 : 0.0;
        AddArc(e, r, from, to, std::max(band, markers));
        AddArc(e, r, from - exceed, to + exceed, band);
        // The hub.
        const int hub = options.Contains(opShowHub) ? std::max(0, g_.FHubRadius) : 0;
        e.AddPoint(0, 0, hub + 1.0);

        if (!texts) return e;
        if (labels && options.Contains(opShowTickNumbers)) {
            const int height = HeightAt(r), measured = reference_ > 0 ? HeightAt(reference_) : height;
            const double f = static_cast<double>(height) / std::max(1, measured);
            const int ticks = std::max(0, g_.FLengthMainTicks);
            const auto times = [f](int v) { return static_cast<int>(std::lround(v * f)); };
            for (const TMeasuredLabel& l : Labels(measured).labels) {
                const int w = times(l.w), h = times(l.h), inset = ticks + times(l.inset - ticks);
                const TPoint p = PolarPoint(TPoint(0, 0), radius - inset, l.angle);
                // As the body places it: its top-left corner on whole pixels.
                const int x = p.x - w / 2, y = p.y - h / 2;
                e.Add(x - 1, y - 1, x + w + 1, y + h + 1);
            }
        }
        // The caption: centred on the mid point, its top on the mid point's row.
        if (options.Contains(opShowCaption) && !g_.FCaption.empty()) {
            const TRect box = TextAt(g_.FCaption, r, 1.0);
            const TPoint mid = PolarPoint(TPoint(0, 0), r * 0.5, from + g_.FAngleRangeRad * 0.5);
            const double x = mid.x - box.Width() / 2.0;
            e.Add(x - 1, mid.y - 1, x + box.Width() + 1, mid.y + box.Height() + 1);
        }
        if (g_.FReadoutVisible) AddReadout(e, r);
        return e;
    }

    // While set (a radius above 0), Extent measures the texts in their fonts
    // at that radius alone and scales them to the font heights at the radius
    // asked: an estimate, that spares the font measures of every radius a
    // search tries (and the fonts they would push out of the platform's font
    // cache, which the body's drawing uses).
    void SetReference(int radius) { reference_ = radius; }

    // Everything the extents read: equal keys give equal extents.
    TDialFitKey Key(double w, double h) const {
        const cls_VelmorGauge& g = g_;
        TDialFitKey key{w,
                        h,
                        g.FAngleMinRad,
                        g.FAngleRangeRad,
                        g.FAngleExceedRad,
                        g.FBandThickness,
                        g.FHubRadius,
                        g.FLengthMainTicks,
                        g.FOptions.Mask(),
                        g.FFontsFollowSize,
                        in_.look.ticksFont,
                        font_,
                        g.FCaption,
                        g.FReadoutVisible,
                        static_cast<int>(g.FReadoutPlace),
                        g.FReadoutSize,
                        g.FReadoutUnits,
                        {},
                        {},
                        in_.look.mainTicks};
        if (g.FReadoutVisible) {
            key.lowText = g.ValueText(g.FFullScaleMin);
            key.highText = g.ValueText(g.FFullScaleMax);
        }
        return key;
    }

private:
    // The control's Font as drawn at `radius`, `times` its height.
    TDrawnFont FollowedFont(double radius, double times) const {
        TDrawnFont f = font_;
        int h = std::abs(f.height);
        if (g_.FFontsFollowSize) h = FollowedFontHeight(h, radius, 1.0);
        if (times > 1.0) h = static_cast<int>(std::min<double>(std::round(h * times), vcl::MaxFontHeight));
        f.height = font_.height < 0 ? -h : h;
        return f;
    }

    // The pixels `text` can cover drawn at (0, 0) in `font`.
    TRect Text(const std::string& text, const TDrawnFont& font) {
        const auto key = std::make_pair(text, font.height);
        for (const auto& [k, box] : texts_)
            if (k == key) return box;
        TCanvas* canvas = Canvas();
        font.ApplyTo(*canvas->get_Font());
        const TRect bounds = canvas->TextBounds(0, 0, text);
        const int w = canvas->TextWidth(text), h = canvas->TextHeight(text);
        const TRect box(std::min(0, bounds.Left), std::min(0, bounds.Top), std::max(w, bounds.Right),
                        std::max(h, bounds.Bottom));
        texts_.emplace_back(key, box);
        return box;
    }

    // The box of `text` in the control's Font `times` its height, drawn at
    // `radius` (or scaled from the reference radius).
    TRect TextAt(const std::string& text, double radius, double times) {
        const TDrawnFont exact = FollowedFont(radius, times);
        if (reference_ <= 0) return Text(text, exact);
        const TDrawnFont measured = FollowedFont(reference_, times);
        const TRect b = Text(text, measured);
        const double f = static_cast<double>(std::abs(exact.height)) / std::max(1, std::abs(measured.height));
        const auto times_ = [f](int v) { return static_cast<int>(std::lround(v * f)); };
        return TRect(times_(b.Left), times_(b.Top), times_(b.Right), times_(b.Bottom));
    }

    TCanvas* Canvas() {
        if (!scratch_) scratch_ = std::make_unique<TBitmap>();
        return scratch_->get_Canvas();
    }

    // The readout as AddReadout places it, its number as wide as the wider
    // limit's text.
    void AddReadout(TExtent& e, double r) {
        const bool ownLine = g_.FReadoutSize > 1.0 && !g_.FReadoutUnits.empty();
        const auto number = [&](double v) {
            std::string t = g_.ValueText(v);
            if (!ownLine && !g_.FReadoutUnits.empty()) t += " " + g_.FReadoutUnits;
            return TextAt(t, r, g_.FReadoutSize);
        };
        const TRect lo = number(g_.FFullScaleMin), hi = number(g_.FFullScaleMax);
        double w = std::max(lo.Width(), hi.Width());
        const double h = std::max(lo.Height(), hi.Height());
        double below = 0;
        if (ownLine) {
            const TRect units = TextAt(g_.FReadoutUnits, r, 1.0);
            w = std::max<double>(w, units.Width());
            below = units.Height();
        }
        const double top = g_.FReadoutPlace == rpDialCentre ? -h / 2.0 : std::max(0, g_.FHubRadius) + 2.0;
        e.Add(-w / 2.0 - 1, top - 1, w / 2.0 + 1, top + h + below + 1);
    }

    const cls_VelmorGauge& g_;
    TBodyInputs in_;
    int reference_ = 0;
    std::unique_ptr<TBitmap> scratch_;
    std::vector<std::pair<std::pair<std::string, int>, TRect>> texts_;
    int setHeight_ = 0;
    TDrawnFont font_;
    std::unordered_map<int, TMeasuredLabels> labels_;
};

namespace {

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
    Refit();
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
    } else if (FKeepInside) {
        // Within a batch the fit waits for its end, which draws the body and
        // so fits the dial once for all the batch's changes.
        if (FUpdateDepth > 0)
            FDeferredRedraw = true;
        else
            FitInside(scale);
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

void cls_VelmorGauge::FitInside(int scale) {
    // In control pixels, so that every scale gets the same dial: the room
    // is the inner rectangle at `scale` over the scale, exactly.
    const double w = Diff(FInnerRect.Right, FInnerRect.Left) / static_cast<double>(scale);
    const double h = Diff(FInnerRect.Bottom, FInnerRect.Top) / static_cast<double>(scale);
    TDialMeter meter(*this);
    TDialFitKey key = meter.Key(w, h);
    if (!FDialFitMemo || !(FDialFitMemo->key == key)) {
        const auto [radius, x, y] = FitInside(meter, w, h);
        if (!FDialFitMemo) FDialFitMemo = std::make_unique<TDialFitMemo>();
        FDialFitMemo->key = std::move(key);
        FDialFitMemo->radius = radius;
        FDialFitMemo->x = x;
        FDialFitMemo->y = y;
    }
    const TDialFitMemo& fit = *FDialFitMemo;
    FRadius = static_cast<double>(fit.radius) * scale;
    // On a whole control pixel, so that every scale places the labels alike.
    const auto bitmap = [scale](double v) { return Scaled(static_cast<int>(std::floor(v + 1e-9)), scale); };
    FCenter = TPoint(Diff(FInnerRect.Left, -bitmap(fit.x)), Diff(FInnerRect.Top, -bitmap(fit.y)));
}

std::tuple<int, double, double> cls_VelmorGauge::FitInside(TDialMeter& meter, double w, double h) {
    // All of it when some radius gives it room; in a room too small even
    // then, all but the tick labels (which are left out where they would not
    // lie inside: labels.cpp), or else the ring, the needle and the hub alone.
    bool texts = true, labels = true;
    const auto fits = [&](int radius) {
        const TExtent e = meter.Extent(radius, texts, labels);
        return e.Width() <= w && e.Height() <= h;
    };
    // The largest radius that fits: the drawing grows with the radius (its
    // fonts too, when they follow), so by doubling, then by bisection. No
    // radius fits beyond the room's diagonal: the arc's points lie that far
    // from the centre. 0 when none fits.
    const int most = static_cast<int>(std::min<double>(limits::kMaxLength, std::ceil(std::hypot(w, h)) + 1));
    const auto largest = [&]() {
        if (!fits(1)) return 0;
        int lo = 1, hi = 2;
        while (hi < most && fits(hi)) {
            lo = hi;
            hi = std::min(most, 2 * hi);
        }
        if (hi >= most && fits(most)) lo = most;
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            (fits(mid) ? lo : hi) = mid;
        }
        return lo;
    };
    // The search on the texts as measured at the radius that the ring alone
    // allows, scaled; then the radius it found taken down until the texts
    // as drawn there fit too (a step or two: the estimate is close).
    texts = false;
    const int bare = std::max(1, largest());
    texts = true;
    int radius = 0;
    for (const bool withLabels : {true, false}) {
        labels = withLabels;
        meter.SetReference(bare);
        radius = largest();
        meter.SetReference(0);
        while (radius > 0 && !fits(radius)) --radius;
        if (radius > 0) break;
    }
    if (radius == 0) {
        texts = false;
        radius = bare;
    }
    // Centred on all but the tick labels (whose texts differ from end to
    // end: a symmetric arc stays in the middle), then moved as far as the
    // labels need to lie inside too.
    const TExtent all = meter.Extent(radius, texts, labels);
    const TExtent middle = meter.Extent(radius, texts, false);
    const auto place = [](double room, double lo, double hi, double allLo, double allHi) {
        const double at = (room - (hi - lo)) / 2.0 - lo;
        return std::min(std::max(at, -allLo), room - allHi);
    };
    return {radius, place(w, middle.left, middle.right, all.left, all.right),
            place(h, middle.top, middle.bottom, all.top, all.bottom)};
}

void cls_VelmorGauge::Refit() {
    if (FDeviceScale != 1) {
        LayOut(FScale);
        FClickCenter = FCenter;
        LayOut(Scaled(FScale, FDeviceScale));
    } else {
        LayOut(FScale);
        FClickCenter = FCenter;
    }
}

void cls_VelmorGauge::set_KeepInside(bool v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FKeepInside) return;
    FKeepInside = v;
    UpdateDimensions();
    Redraw();
}

// ---- The room the dial needs ----------------------------------------------------

TRect cls_VelmorGauge::SizeForRadius(double radius) const {
    if (FKeepInside) {
        // The drawing's extent at that radius and a pixel more (the centre is
        // placed on whole bitmap pixels: that pixel keeps the labels' gaps as
        // measured), and the frame around it.
        TDialMeter meter(*this);
        const TExtent e =
            meter.Extent(static_cast<int>(std::min<double>(limits::kMaxLength, std::ceil(radius) + 1)));
        const auto room = [](double v, int extra) {
            return static_cast<int>(std::min<double>(INT_MAX / 2, std::ceil(v))) + extra;
        };
        return TRect(0, 0, room(e.Width(), FMarginLeft + FMarginRight + 2 * FPadding),
                     room(e.Height(), FMarginTop + FMarginBottom + 2 * FPadding));
    }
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

    // The labels as the body makes them, in control pixels, in the ticks
    // font as set or, with FontsFollowSize, as it grows or shrinks at the
    // radius sought.
    TDialMeter meter(*this);
    const auto measure = [&](int height) -> const TMeasuredLabels& { return meter.Labels(height); };
    const int set = meter.SetHeight();
    const auto heightAt = [&](int radius) { return meter.HeightAt(radius); };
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
