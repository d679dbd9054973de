// The dial body: everything that does not move with the value, drawn into the
// body bitmap's canvas in bitmap pixels (control pixels x FScale). Later steps
// paint over earlier ones: fills, outer and inner bevel, caption, band arcs,
// sub ticks, main ticks each followed by its number, hub.
#include <string>

#include "Unt_velmorgauge.h"
#include "vcl/sysutils.h"

namespace velmor {
namespace {

// A frame `width` pixels wide lying just inside r, in the brush's colour.
void FillFrame(TCanvas* canvas, const TRect& r, int width) {
    canvas->FillRect(TRect(r.Left, r.Top, r.Right, r.Top + width));
    canvas->FillRect(TRect(r.Left, r.Bottom - width, r.Right, r.Bottom));
    canvas->FillRect(TRect(r.Left, r.Top + width, r.Left + width, r.Bottom - width));
    canvas->FillRect(TRect(r.Right - width, r.Top + width, r.Right, r.Bottom - width));
}

// A bevel along the edges of r: the first colour on the top and left edges
// (drawn from the top-right corner over the top-left one to the bottom-left),
// the second on the bottom and right edges (on to the bottom-right corner and
// back up to the top-right one). Lines are centred on the edges, so with a
// pen of width w about w / 2 pixels lie inside r.
void DrawBevelLines(TCanvas* canvas, const TRect& r, int penWidth, TColor topLeft,
                    TColor bottomRight) {
    vcl::TPen* pen = canvas->get_Pen();
    pen->set_Width(penWidth);
    pen->set_Color(topLeft);
    canvas->MoveTo(r.Right, r.Top);
    canvas->LineTo(r.Left, r.Top);
    canvas->LineTo(r.Left, r.Bottom);
    pen->set_Color(bottomRight);
    canvas->LineTo(r.Right, r.Bottom);
    canvas->LineTo(r.Right, r.Top);
}

// Draws one bevel of the given kind on r. `lineWidth` is the pen of the
// lowered and raised kinds, `frameWidth` the width of the bvSpace frame. The
// brush colour is kept, so that the caption and the numbers drawn later still
// get their DisplayColor boxes.
void DrawBevel(TCanvas* canvas, TBevelCut cut, const TRect& r, int lineWidth, int frameWidth,
               TColor borderColor) {
    switch (cut) {
    case vcl::bvNone:
        break;
    case vcl::bvLowered:
        DrawBevelLines(canvas, r, lineWidth, vcl::clBtnShadow, vcl::clBtnHighlight);
        break;
    case vcl::bvRaised:
        DrawBevelLines(canvas, r, lineWidth, vcl::clBtnHighlight, vcl::clBtnShadow);
        break;
    case vcl::bvSpace: {
        vcl::TBrush* brush = canvas->get_Brush();
        const TColor keep = brush->get_Color();
        brush->set_Color(borderColor);
        FillFrame(canvas, r, frameWidth);
        brush->set_Color(keep);
        break;
    }
    }
}

}  // namespace

void cls_VelmorGauge::DrawBody(TCanvas* canvas) {
    if (!canvas) return;
    vcl::TBrush* brush = canvas->get_Brush();
    vcl::TPen* pen = canvas->get_Pen();
    const bool antiAliased = get_AntiAliased();

    // 1-2. Background and display area.
    brush->set_Color(FBodyColor);
    canvas->FillRect(canvas->get_ClipRect());
    brush->set_Color(FDisplayColor);
    canvas->FillRect(FContentRect);

    // 3-4. Outer bevel on the bitmap's edges, inner bevel on the display area.
    DrawBevel(canvas, FBevelOuter, TRect(0, 0, FBmpWidth, FBmpHeight), 2 * FScale, FScale,
              FBorderColor);
    DrawBevel(canvas, FBevelInner, FContentRect, FScale, FScale, FBorderColor);

    // 5. Caption, centred on FMidPoint with its top edge on FMidPoint's row.
    if (FOptions.Contains(opShowCaption)) {
        canvas->set_Font(get_Font());
        if (antiAliased) canvas->get_Font()->set_Height(canvas->get_Font()->get_Height() * FScale);
        if (!FCaption.empty()) {
            const int w = canvas->TextWidth(FCaption);
            canvas->TextOut(FMidPoint.x - w / 2, FMidPoint.y, FCaption);
        }
    }

    // 6. Bands: arcs of the dial circle, counter-clockwise from the higher-value
    // point to the lower-value one. Equal end points would give a full circle,
    // so such a band is left out.
    pen->set_Width(FBandPx);
    const auto band = [&](TOption option, const TPoint& from, const TPoint& to, TColor color) {
        if (!FOptions.Contains(option) || !AreDifferent(from, to)) return;
        pen->set_Color(color);
        canvas->Arc(FDialRect.Left, FDialRect.Top, FDialRect.Right, FDialRect.Bottom, from.x, from.y,
                    to.x, to.y);
    };
    band(opShowHighBand, FEndPoint, FHighBandPoint, FHighBandColor);
    band(opShowMidBand, FHighBandPoint, FLowBandPoint, FMidBandColor);
    band(opShowMinBand, FLowBandPoint, FStartPoint, FLowBandColor);

    // 7. Pen and font of the ticks and numbers.
    pen->set_Color(FTicksColor);
    pen->set_Width(FScale);
    canvas->set_Font(FTicksFont);
    if (antiAliased) canvas->get_Font()->set_Height(canvas->get_Font()->get_Height() * FScale);

    // A tick line from the dial circle inward.
    const auto tick = [&](double angle, int length) {
        PolarToCartesian(FRadius - length, FRadius, angle, &FMarkerSegment);
        canvas->MoveTo(FMarkerSegment.Right, FMarkerSegment.Bottom);
        canvas->LineTo(FMarkerSegment.Left, FMarkerSegment.Top);
    };

    // 8. Sub ticks, both ends of the scale included.
    if (FOptions.Contains(opShowSubTicks)) {
        for (int i = 0; i <= FTickCount; ++i)
            tick(static_cast<double>(i) * FAngleRangeRad / FTickCount + FAngleMinRad, FSubTickPx);
    }

    // 9. Main ticks, each followed by its number. The numbers sit inside the
    // ticks, one point size of the drawn font plus 3 pixels further in.
    const bool numbers = FOptions.Contains(opShowTickNumbers);
    const int pointSize = canvas->get_Font()->get_Size();
    for (int j = 0; j <= FNumMainTicks; ++j) {
        const double angle = static_cast<double>(j) * FAngleRangeRad / FNumMainTicks + FAngleMinRad;
        if (FOptions.Contains(opShowMainTicks)) tick(angle, FMainTickPx);
        if (numbers) {
            TPoint p;
            PolarToCartesian(FRadius - FMainTickPx - pointSize - 3, angle, &p);
            brush->set_Color(FDisplayColor);
            const std::string text =
                vcl::FloatToStrF(FModel.AngleToValue(angle), vcl::ffGeneral, FPrecision, 2);
            const int h = canvas->TextHeight(text);
            const int w = canvas->TextWidth(text);
            canvas->TextOut(p.x - w / 2, p.y - h / 2, text);
        }
    }

    // 10. Hub: filled with HubColor, outlined with the ticks' pen.
    if (FOptions.Contains(opShowHub)) {
        brush->set_Color(FHubColor);
        canvas->Ellipse(static_cast<int>(FCenter.x - FHubRadiusPx),
                        static_cast<int>(FCenter.y - FHubRadiusPx),
                        static_cast<int>(FCenter.x + FHubRadiusPx),
                        static_cast<int>(FCenter.y + FHubRadiusPx));
    }
}

}  // namespace velmor
