// The labels of the gauge: the tick labels' and the value's texts from their
// formats, notation and handler (label_text.h), the fonts that follow the
// dial's size and the tick labels fitted so that none meets another or the
// caption (label_fit.h).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Unt_velmorgauge.h"
#include "geometry.h"
#include "input_limits.h"
#include "label_fit.h"
#include "label_text.h"
#include "renderer.h"
#include "scale.h"
#include "vcl/sysutils.h"

namespace velmor {

namespace {

// Whether the value is a power of ten (a tick at a whole decade).
bool IsDecade(double value) {
    if (!(value > 0) || !std::isfinite(value)) return false;
    const double e = std::log10(value);
    return std::abs(e - std::round(e)) < 1e-9;
}

// `height` with the sign of `like` (a font's height below zero is the
// character height, above it the cell height).
int WithSign(int height, int like) { return like < 0 ? -height : height; }

// A box of bitmap pixels in control pixels, rounded outwards.
TRect ToControl(const TRect& r, int scale) {
    const double s = scale;
    return TRect(static_cast<int>(std::floor(r.Left / s)), static_cast<int>(std::floor(r.Top / s)),
                 static_cast<int>(std::ceil(r.Right / s)), static_cast<int>(std::ceil(r.Bottom / s)));
}

// Whether some label meets each of the kCrowdedLabels labels after it, at
// `height`, boxes touching at an edge apart (the labels are drawn so).
constexpr std::size_t kCrowdedLabels = 16;
bool Crowded(std::size_t n, const std::function<TRect(std::size_t, int)>& box, int height) {
    if (n <= kCrowdedLabels) return false;
    std::vector<TRect> boxes(n);
    for (std::size_t i = 0; i < n; ++i) boxes[i] = box(i, height);
    for (std::size_t i = 0; i + kCrowdedLabels < n; ++i) {
        std::size_t j = i + 1;
        while (j <= i + kCrowdedLabels && BoxesMeet(boxes[i], boxes[j], 0)) ++j;
        if (j > i + kCrowdedLabels) return true;
    }
    return false;
}

}  // namespace

std::string cls_VelmorGauge::TickLabelText(double value, double plain, const TLook& look) const {
    TLabelTextStyle style;
    style.format = FTickLabelFormat;
    style.notation = FTickLabelNotation;
    style.precision = look.precision;
    style.exponentDigits = 2;
    style.logarithmic = FScaleType == stLogarithmic;
    style.separators.DecimalSeparator = look.decimalSeparator;
    style.separators.ThousandSeparator = look.thousandSeparator;
    if (FOnTickLabel) {
        try {
            return FOnTickLabel(value);
        } catch (...) {
            // The format's text stands in, as in LabelText.
        }
    }
    return ApplyLabelFormat(style.format, LabelNumber(style.notation == tnPlain ? plain : value, style));
}

std::string cls_VelmorGauge::ValueText(double value) const {
    if (FOnValueText) {
        try {
            return FOnValueText(value);
        } catch (...) {
            // The format's text stands in, as for the tick labels.
        }
    }
    std::string number;
    if (FValueTextNotation == tnPlain) {
        number = vcl::FloatToStr(value, get_NumberFormat());
    } else {
        TLabelTextStyle style;
        style.notation = FValueTextNotation;
        style.precision = 15;
        style.logarithmic = FScaleType == stLogarithmic;
        style.separators = get_NumberFormat();
        number = LabelNumber(value, style);
    }
    return FValueTextFormat.empty() ? number : ApplyLabelFormat(FValueTextFormat, number);
}

void cls_VelmorGauge::NoteValueText() {
    if (!FStale) set_Hint(ValueText(FValidValue ? FValue : std::nan("")));
    if (FReadoutVisible) ReadoutChanged();
}

void cls_VelmorGauge::FitLabels(TBodyInputs& in) const {
    TLook& k = in.look;
    if (FFontsFollowSize) {
        const double scale = k.scale;
        const auto follow = [&](TDrawnFont& font) {
            font.height =
                WithSign(FollowedFontHeight(std::abs(font.height), std::abs(k.radius), scale), font.height);
        };
        const int set = std::abs(k.ticksFont.height);
        follow(k.ticksFont);
        follow(in.captionFont);
        // Grown beyond its size, a label keeps its box clear of its tick.
        k.labelClearance = LabelClearance(std::abs(k.ticksFont.height), set);
    }
    if (!k.Shows(opShowTickNumbers)) return;

    // The labels that have a text, in scale order.
    std::vector<std::size_t> ticks;
    TLabelFitInput fit;
    for (std::size_t i = 0; i < k.mainTicks.size(); ++i) {
        if (k.mainTicks[i].text.empty()) continue;
        ticks.push_back(i);
        fit.labels.push_back(
            {k.mainTicks[i].value, FScaleType == stLogarithmic && IsDecade(k.mainTicks[i].value)});
    }
    if (ticks.empty() || (!FAvoidLabelCollisions && ticks.size() <= kCrowdedLabels)) return;

    // Measured as the body draws them (body.cpp): a label centred inside its
    // main tick, one point size of its font plus 3 pixels further in; the
    // caption centred on the mid point, its top edge on the mid point's row.
    TBitmap scratch;
    TCanvas* canvas = scratch.get_Canvas();
    TFont* font = canvas->get_Font();
    if (k.Shows(opShowCaption) && !in.caption.empty()) {
        in.captionFont.ApplyTo(*font);
        const int w = canvas->TextWidth(in.caption);
        fit.caption = canvas->TextBounds(k.midPoint.x - w / 2, k.midPoint.y, in.caption);
    }
    fit.gap = k.scale;  // a control pixel, also once rounded outwards to control pixels

    // The fit of last time, where it read the same and the caption's box
    // meets or misses every label box it tested as the last caption's did.
    TLabelFitKey key{k.mainTicks,
                     k.ticksFont,
                     k.center,
                     k.radius,
                     k.mainTickPx,
                     k.scale,
                     FAvoidLabelCollisions,
                     FScaleType == stLogarithmic,
                     FKeepInside,
                     FKeepInside ? k.bandPx : 0,
                     FKeepInside ? k.contentRect : TRect()};
    TLabelFitMemo* memo = FLabelFitMemo.get();
    if (memo && memo->gap == fit.gap && memo->key == key &&
        std::all_of(memo->captionTests.begin(), memo->captionTests.end(), [&](const auto& test) {
            return BoxesMeet(test.first, fit.caption, fit.gap) == test.second;
        })) {
        ApplyLabelFit(*memo, k);
        return;
    }
    if (!memo) {
        FLabelFitMemo = std::make_unique<TLabelFitMemo>();
        memo = FLabelFitMemo.get();
    }
    memo->key = std::move(key);
    memo->gap = fit.gap;
    memo->captionTests.clear();
    memo->thinned = false;

    TDrawnFont drawnFont = k.ticksFont;
    int applied = -1;
    fit.box = [&](std::size_t j, int height) {
        if (height != applied) {
            drawnFont.height = WithSign(height, k.ticksFont.height);
            drawnFont.ApplyTo(*font);
            applied = height;
        }
        const TTickMark& tick = k.mainTicks[ticks[j]];
        const int w = canvas->TextWidth(tick.text), h = canvas->TextHeight(tick.text);
        const int inset = LabelInset(font->get_Size(), w, h, tick.angle, k.labelClearance);
        const TPoint p = PolarPoint(k.center, k.radius - k.mainTickPx - inset, tick.angle);
        const int x = p.x - w / 2, y = p.y - h / 2;
        return TRect(x, y, x + w, y + h);
    };
    fit.preferredHeight = std::abs(k.ticksFont.height);
    if (!FAvoidLabelCollisions) {
        // Labels stacked beyond reading are thinned all the same, at the font
        // as set: where a label meets each of the kCrowd labels after it, as
        // drawn (each drawn over the ones before), more than kCrowd labels lie
        // on one another, and drawing them all would cost a thousand long
        // texts on one spot. Below that every label is drawn.
        if (!Crowded(fit.labels.size(), fit.box, fit.preferredHeight)) return;
        fit.minHeight = fit.preferredHeight;
    } else {
        fit.minHeight = 7 * k.scale;
    }
    fit.logarithmic = FScaleType == stLogarithmic;
    TLabelFit result = velmor::FitLabels(fit);

    memo->captionTests = std::move(result.captionTests);
    memo->thinned = true;
    memo->height = result.height;
    memo->shown.assign(k.mainTicks.size(), false);
    // Kept inside, a label that does not lie within the band ring and the
    // room (on a dial too small for it) is left out.
    const double ring = k.radius - std::max(0, k.bandPx) / 2.0 - fit.gap;
    const auto withinRing = [&](std::size_t j) {
        const TRect b = fit.box(j, result.height);
        if (!k.contentRect.Contains(b)) return false;
        for (const double x : {b.Left - k.center.x, b.Right - k.center.x})
            for (const double y : {b.Top - k.center.y, b.Bottom - k.center.y})
                if (std::hypot(x, y) > ring) return false;
        return true;
    };
    for (const std::size_t j : result.shown)
        if (!FKeepInside || withinRing(j)) memo->shown[ticks[j]] = true;
    ApplyLabelFit(*memo, k);
}

void cls_VelmorGauge::ApplyLabelFit(const TLabelFitMemo& fit, TLook& k) {
    if (!fit.thinned) return;
    k.ticksFont.height = WithSign(fit.height, k.ticksFont.height);
    for (std::size_t i = 0; i < k.mainTicks.size() && i < fit.shown.size(); ++i)
        if (!fit.shown[i]) k.mainTicks[i].text.clear();
}

TRect cls_VelmorGauge::CaptionBox() const {
    const TBodyRecord* drawn = FRenderer->DrawnBody();
    if (!drawn || ExtBackground() || drawn->captionBounds.IsEmpty()) return TRect();
    return ToControl(drawn->captionBounds, std::max(1, drawn->look.scale));
}

// ---- Setters ---------------------------------------------------------------------------

void cls_VelmorGauge::set_TickLabelFormat(const std::string& v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FTickLabelFormat) return;
    FTickLabelFormat = v;
    Redraw();
}

void cls_VelmorGauge::set_TickLabelNotation(TTickLabelNotation v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FTickLabelNotation || (v != tnPlain && v != tnSI && v != tnScientific)) return;
    FTickLabelNotation = v;
    Redraw();
}

void cls_VelmorGauge::set_OnTickLabel(TLabelTextEvent v) {
    VELMOR_GUI_THREAD_ONLY();
    if (!v && !FOnTickLabel) return;
    FOnTickLabel = std::move(v);
    Redraw();
}

void cls_VelmorGauge::set_ValueTextFormat(const std::string& v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FValueTextFormat) return;
    FValueTextFormat = v;
    NoteValueText();
}

void cls_VelmorGauge::set_ValueTextNotation(TTickLabelNotation v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FValueTextNotation || (v != tnPlain && v != tnSI && v != tnScientific)) return;
    FValueTextNotation = v;
    NoteValueText();
}

void cls_VelmorGauge::set_OnValueText(TLabelTextEvent v) {
    VELMOR_GUI_THREAD_ONLY();
    if (!v && !FOnValueText) return;
    FOnValueText = std::move(v);
    NoteValueText();
}

void cls_VelmorGauge::set_AvoidLabelCollisions(bool v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FAvoidLabelCollisions) return;
    FAvoidLabelCollisions = v;
    Redraw();
}

void cls_VelmorGauge::set_FontsFollowSize(bool v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == FFontsFollowSize) return;
    FFontsFollowSize = v;
    Redraw();
}

}  // namespace velmor
