// The two snapshots the renderer draws from, taken from the gauge's settings
// in this one place: whatever the drawing reads is in them.
#include <algorithm>
#include <cmath>
#include <optional>

#include "renderer.h"

namespace velmor {

TDrawnFont TDrawnFont::Of(const TFont& font, int scale) {
    TDrawnFont f;
    f.name = font.get_Name();
    f.height = font.get_Height() * scale;
    f.color = font.get_Color();
    f.rgb = vcl::ColorToRGB(f.color);
    f.style = font.get_Style();
    f.pitch = font.get_Pitch();
    f.ppi = font.get_PixelsPerInch();
    return f;
}

void TDrawnFont::ApplyTo(TFont& font) const {
    font.set_Name(name);
    font.set_Height(height);
    font.set_Color(color);
    font.set_Style(style);
    font.set_Pitch(pitch);
    font.set_PixelsPerInch(ppi);
}

TBodyInputs cls_VelmorGauge::BodyInputs(TCanvas* canvas) const {
    TBodyInputs in;
    TLook& k = in.look;
    k.antiAliasScale = FScale;
    k.deviceScale = FDeviceScale;
    k.scale = k.antiAliasScale * k.deviceScale;
    k.bmpWidth = FBmpWidth;
    k.bmpHeight = FBmpHeight;

    k.bodyColor = FBodyColor;
    k.displayColor = FDisplayColor;
    k.borderColor = FBorderColor;
    k.ticksColor = FTicksColor;
    k.hubColor = FHubColor;
    k.lowBandColor = FLowBandColor;
    k.midBandColor = FMidBandColor;
    k.highBandColor = FHighBandColor;
    k.rgb = {vcl::ColorToRGB(FBodyColor),       vcl::ColorToRGB(FDisplayColor),
             vcl::ColorToRGB(FBorderColor),     vcl::ColorToRGB(FTicksColor),
             vcl::ColorToRGB(FHubColor),        vcl::ColorToRGB(FLowBandColor),
             vcl::ColorToRGB(FMidBandColor),    vcl::ColorToRGB(FHighBandColor),
             vcl::ColorToRGB(vcl::clBtnShadow), vcl::ColorToRGB(vcl::clBtnHighlight)};
    k.bevelOuter = FBevelOuter;
    k.bevelInner = FBevelInner;
    k.options = FOptions;

    k.contentRect = FContentRect;
    k.dialRect = FDialRect;
    k.center = FCenter;
    k.midPoint = FMidPoint;
    k.radius = FRadius;
    k.hubRadiusPx = FHubRadiusPx;
    k.bandPx = FBandPx;
    k.subTickPx = FSubTickPx;
    k.mainTickPx = FMainTickPx;

    k.precision = FPrecision;
    const vcl::TFormatSettings format = get_NumberFormat();
    k.decimalSeparator = format.DecimalSeparator;
    k.thousandSeparator = format.ThousandSeparator;
    k.ticksFont = TDrawnFont::Of(*FTicksFont, k.scale);
    ScaleLook(in);

    k.clipRect = canvas->get_ClipRect();
    k.penStyle = canvas->get_Pen()->get_Style();

    in.caption = FCaption;
    in.captionFont = TDrawnFont::Of(*get_Font(), k.scale);
    FitLabels(in);
    return in;
}

// The needle from the hub's radius out to the dial circle, then small circles
// on the dial circle at the largest and the smallest value seen (for values
// within the scale), filled with the canvas's brush.
namespace {

// The indicator of a needle of `shape` along `axis` ((Left, Top) the tip,
// (Right, Bottom) the root) at `angle`, `width` bitmap pixels wide.
TIndicatorShape NeedleShape(TNeedleShape shape, const TRect& axis, double angle, int width,
                            const TIndicatorPen& pen) {
    if (shape == nsLine) return TNeedleLine{axis, pen};
    TNeedlePolygon p;
    p.color = pen.color;
    const double w = std::max(1, width);
    // Across the needle, to the left of the way from root to tip.
    const double nx = std::sin(angle), ny = -std::cos(angle);
    const double rootHalf = w / 2.0, tipHalf = shape == nsTapered ? w / 8.0 : 0.0;
    const auto at = [](double x, double y) {
        return TPoint(cls_VelmorGauge::round(x), cls_VelmorGauge::round(y));
    };
    const double rx = axis.Right, ry = axis.Bottom, tx = axis.Left, ty = axis.Top;
    if (shape == nsTriangle) {
        p.points = {at(rx + nx * rootHalf, ry + ny * rootHalf), at(tx, ty),
                    at(rx - nx * rootHalf, ry - ny * rootHalf), TPoint()};
        p.count = 3;
    } else {
        p.points = {at(rx + nx * rootHalf, ry + ny * rootHalf), at(tx + nx * tipHalf, ty + ny * tipHalf),
                    at(tx - nx * tipHalf, ty - ny * tipHalf), at(rx - nx * rootHalf, ry - ny * rootHalf)};
        p.count = 4;
    }
    return p;
}

// A triangle `h` pixels high at `angle` about `center`, its point at
// radius `tip` towards the dial circle.
TNeedlePolygon TellTale(TPoint center, double angle, double tip, double h, TColor color) {
    const double c = std::cos(angle), sn = std::sin(angle);
    const auto at = [&](double r, double across) {
        return TPoint(cls_VelmorGauge::round(center.x - r * c + across * sn),
                      cls_VelmorGauge::round(center.y - r * sn - across * c));
    };
    TNeedlePolygon tell;
    tell.points = {at(tip, 0), at(tip - h, h / 2), at(tip - h, -h / 2), TPoint()};
    tell.count = 3;
    tell.color = color;
    return tell;
}

}  // namespace

TColor cls_VelmorGauge::ValueArcColorNow() const {
    if (FValueArcColor != vcl::clNone) return FValueArcColor;
    // The band of the value between the bands as they are now (CurrentBand
    // follows only new values): high first, a value on a limit mid.
    if (FBands.empty())
        return FValue > FHighBand ? FHighBandColor : FValue < FLowBand ? FLowBandColor : FMidBandColor;
    // Outside every band of a band list: the pointer's colour. The index is
    // found again here: a band list or a limit setter draws before it
    // updates CurrentBandIndex (whose event comes after the picture).
    const int index = BandIndexOfValue();
    return index >= 0 ? FBands[static_cast<std::size_t>(index)].Color : FPointerColor;
}

TPointerPlan cls_VelmorGauge::PointerPlan(TCanvas* canvas) const {
    TPointerPlan plan;
    const int scale = FScale * FDeviceScale;
    plan.antiAliasScale = FScale;
    plan.scale = scale;
    plan.deviceRatio = get_DevicePixelRatio();
    plan.penWidth = FPointerWidth * scale;
    plan.penColor = FPointerColor;
    plan.penStyle = canvas->get_Pen()->get_Style();
    plan.brushColor = canvas->get_Brush()->get_Color();
    plan.brushStyle = canvas->get_Brush()->get_Style();

    TRect segment;
    std::optional<TIndicator> overRange;
    // The further needles, under the main one.
    for (std::size_t i = 0; i < FNeedles.size(); ++i) {
        const TFurtherNeedle& n = FNeedles[i];
        if (std::isnan(n.settings.Value) || !std::isfinite(n.model.Angle)) continue;
        const int width = n.settings.Width * scale;
        const TIndicatorPen pen{width, vcl::ColorToRGB(n.settings.Color), plan.penStyle};
        PolarToCartesian(FRadius * n.settings.Length, FHubRadiusPx, n.model.Angle, &segment);
        plan.indicators.push_back({kSlotFurtherNeedles + static_cast<int>(i),
                                   NeedleShape(n.settings.Shape, segment, n.model.Angle, width, pen)});
    }
    if (!FValidValue) return plan;

    if (FValueArc) {
        // From the origin (held to the scale) to the needle as drawn.
        const double origin = std::isnan(FValueArcOrigin)
                                  ? FFullScaleMin
                                  : std::clamp(FValueArcOrigin, FFullScaleMin, FFullScaleMax);
        const double a = AngleOf(origin), b = FModel.Angle;
        const TColor color = ValueArcColorNow();
        const double outer = FRadius - FBandPx / 2.0 - scale;
        TValueArc arc{FCenter,        std::max(0.0, outer - static_cast<double>(FValueArcWidth) * scale),
                      outer,          std::min(a, b),
                      std::max(a, b), vcl::ColorToRGB(color)};
        if (arc.from < arc.to && outer > 0)
            plan.indicators.insert(plan.indicators.begin(), {kSlotValueArc, arc});
    }

    const TIndicatorPen pen{plan.penWidth, vcl::ColorToRGB(FPointerColor), plan.penStyle};
    PolarToCartesian(FRadius, FHubRadiusPx, FModel.Angle, &segment);
    plan.pointerSegment = segment;
    // A stale value's needle in its muted colour.
    TIndicatorPen needlePen = pen;
    if (FStale) needlePen.color = vcl::ColorToRGB(FStaleColor);
    if (FPointerVisible)
        plan.indicators.push_back(
            {kSlotMainNeedle, NeedleShape(FPointerShape, segment, FModel.Angle, plan.penWidth, needlePen)});
    if (FShowOverRange && get_OverRange() != 0) {
        // A triangle on the end of the arc that the value lies beyond, its
        // point towards the dial circle.
        const double a = AngleOf(get_OverRange() > 0 ? FFullScaleMax : FFullScaleMin);
        const double tip = FRadius - FBandPx / 2.0 - scale, h = 10.0 * scale;
        const TNeedlePolygon tell = TellTale(FCenter, a, tip, h, vcl::ColorToRGB(FOverRangeColor));
        overRange = TIndicator{kSlotOverRange, tell};
    }
    if (!FOptions.Contains(opShowMinMax)) {
        if (overRange) plan.indicators.push_back(*overRange);
        return plan;
    }

    const int d = 2 * scale;
    const auto marker = [&](int slot, double value) {
        if (!(FFullScaleMin <= value && value <= FFullScaleMax)) return;
        PolarToCartesian(FRadius, FRadius, AngleOf(value), &segment);
        plan.markerSegment = segment;
        const int x = segment.Right, y = segment.Bottom;
        plan.indicators.push_back({slot, TMarkerDisc{TRect(x - d, y - d, x + d, y + d), pen,
                                                     vcl::ColorToRGB(plan.brushColor), plan.brushStyle}});
    };
    marker(kSlotMaxMarker, FMaxValue);
    marker(kSlotMinMarker, FMinValue);
    if (overRange) plan.indicators.push_back(*overRange);
    return plan;
}

void cls_VelmorGauge::TakeSegments(const TPointerPlan& plan) {
    if (plan.pointerSegment) FPointerSegment = *plan.pointerSegment;
    if (plan.markerSegment) FMarkerSegment = *plan.markerSegment;
}

}  // namespace velmor
