// The two snapshots the renderer draws from, taken from the gauge's settings
// in this one place: whatever the drawing reads is in them.
#include "renderer.h"

namespace velmor {

TFontSpec TFontSpec::Of(const TFont& font, int scale) {
    TFontSpec f;
    f.name = font.get_Name();
    f.height = font.get_Height() * scale;
    f.color = font.get_Color();
    f.rgb = vcl::ColorToRGB(f.color);
    f.style = font.get_Style();
    f.pitch = font.get_Pitch();
    f.ppi = font.get_PixelsPerInch();
    return f;
}

void TFontSpec::ApplyTo(TFont& font) const {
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
    k.ticksFont = TFontSpec::Of(*FTicksFont, k.scale);
    ScaleLook(in);

    k.clipRect = canvas->get_ClipRect();
    k.penStyle = canvas->get_Pen()->get_Style();

    in.caption = FCaption;
    in.captionFont = TFontSpec::Of(*get_Font(), k.scale);
    FitLabels(in);
    return in;
}

// The needle from the hub's radius out to the dial circle, then small circles
// on the dial circle at the largest and the smallest value seen (for values
// within the scale), filled with the canvas's brush.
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
    if (!FValidValue) return plan;

    const TIndicatorPen pen{plan.penWidth, vcl::ColorToRGB(FPointerColor), plan.penStyle};
    TRect segment;
    PolarToCartesian(FRadius, FHubRadiusPx, FModel.Angle, &segment);
    plan.pointerSegment = segment;
    plan.indicators.push_back({kSlotMainNeedle, TNeedleLine{segment, pen}});
    if (!FOptions.Contains(opShowMinMax)) return plan;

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
    return plan;
}

void cls_VelmorGauge::TakeSegments(const TPointerPlan& plan) {
    if (plan.pointerSegment) FPointerSegment = *plan.pointerSegment;
    if (plan.markerSegment) FMarkerSegment = *plan.markerSegment;
}

}  // namespace velmor
