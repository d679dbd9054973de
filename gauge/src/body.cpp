// The dial body: everything that does not move with the value, drawn into the
// body bitmap's canvas in bitmap pixels (control pixels x FScale). Later steps
// paint over earlier ones: fills, outer and inner bevel, caption, band arcs,
// sub ticks, main ticks each followed by its number, hub.
#include <algorithm>
#include <climits>
#include <string>

#include "render_cache.h"
#include "vcl/sysutils.h"

namespace velmor {
namespace {

// The box of a segment's pixels for a pen of width w: the end points'
// bounding box widened by half the pen and a pixel's rounding on each side.
TRect SegmentBox(int x0, int y0, int x1, int y1, int w) {
    const int m = w / 2 + 2;
    const auto lo = [m](int a, int b) {
        return static_cast<int>(std::max<long long>(std::min(a, b) - 1LL * m, INT_MIN));
    };
    const auto hi = [m](int a, int b) {
        return static_cast<int>(std::min<long long>(std::max(a, b) + 1LL * m + 1, INT_MAX));
    };
    return TRect(lo(x0, x1), lo(y0, y1), hi(x0, x1), hi(y0, y1));
}

bool Meets(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom && a.Left < a.Right &&
           a.Top < a.Bottom && b.Left < b.Right && b.Top < b.Bottom;
}

bool Inside(const TRect& a, const TRect& b) {
    return b.Left <= a.Left && a.Right <= b.Right && b.Top <= a.Top && a.Bottom <= b.Bottom;
}

TRect Intersection(const TRect& a, const TRect& b) {
    TRect r(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom));
    if (r.Right <= r.Left || r.Bottom <= r.Top) return TRect();
    return r;
}

TRect Union(const TRect& a, const TRect& b) {
    if (a.Right <= a.Left || a.Bottom <= a.Top) return b;
    if (b.Right <= b.Left || b.Bottom <= b.Top) return a;
    return TRect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom));
}

// The rectangle with its edges in order.
TRect Upright(const TRect& r) {
    return TRect(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
                 std::max(r.Top, r.Bottom));
}

// Whether the arc drawn with Arc(box) and a pen of width w can touch r: not
// when r lies wholly inside the ellipse's inner edge or outside the box.
bool ArcMayTouch(const TRect& box, int w, const TRect& r) {
    const int m = w / 2 + 2;
    const TRect outer(box.Left - m, box.Top - m, box.Right + m, box.Bottom + m);
    if (!Meets(outer, r)) return false;
    // The arc's path runs through the centres of the box's outermost pixels.
    const double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
    const double rx = (box.Right - box.Left - 1) / 2.0 - m, ry = (box.Bottom - box.Top - 1) / 2.0 - m;
    if (!(rx > 0 && ry > 0)) return true;
    for (const double x : {static_cast<double>(r.Left), static_cast<double>(r.Right)})
        for (const double y : {static_cast<double>(r.Top), static_cast<double>(r.Bottom)}) {
            const double u = (x - cx) / rx, v = (y - cy) / ry;
            if (!(u * u + v * v < 1.0)) return true;
        }
    return false;  // every corner inside the inner ellipse: so is the whole rectangle
}

}  // namespace

void cls_VelmorGauge::DrawBody(TCanvas* canvas) {
    if (!canvas) return;
    // Drawn into the body bitmap, the picture is remembered for Redraw's
    // caption-only redraws.
    TRenderCache* cache = FBodyBmp && canvas == FBodyBmp->get_Canvas() ? &Render() : nullptr;
    if (cache) cache->bodyKnown = false;
    DrawBodyPass(canvas, nullptr, cache);
    if (cache) {
        cache->bodyKey = TRenderCache::BodyKeyOf(*this);
        cache->bodyStamp = canvas->get_ChangeStamp();
        cache->bodyKnown = true;
        cache->bodyChangesKnown = false;
    }
}

void cls_VelmorGauge::DrawBodyPass(TCanvas* canvas, const TRect* clip, TRenderCache* cache) {
    vcl::TBrush* brush = canvas->get_Brush();
    vcl::TPen* pen = canvas->get_Pen();
    const bool antiAliased = get_AntiAliased();

    // Whether a step's pixels (within `box`) must be drawn. A step that
    // reaches beyond the clip is drawn with the canvas clipped to it (set
    // on first need: the caption's own box, the common case, needs none).
    bool clipped = false;
    const auto touches = [&](const TRect& box) {
        if (!clip) return true;
        if (!Meets(*clip, box)) return false;
        if (!clipped && !Inside(box, *clip)) {
            canvas->SetClipRect(*clip);
            clipped = true;
        }
        return true;
    };
    // A line from the pen position, or just the pen's move when it lies
    // outside the clip.
    const auto lineTo = [&](int x, int y) {
        const TPoint from = canvas->get_PenPos();
        if (touches(SegmentBox(from.x, from.y, x, y, std::max(1, pen->get_Width()))))
            canvas->LineTo(x, y);
        else
            canvas->MoveTo(x, y);
    };
    // A fill within the clip is the fill of its part inside it.
    const auto fillRect = [&](const TRect& r) {
        const TRect part = clip ? Intersection(r, *clip) : r;
        if (part.Right > part.Left && part.Bottom > part.Top) canvas->FillRect(part);
    };
    // Text whose pixels lie within `bounds`; the pen moves to its end either way.
    const auto textOut = [&](int x, int y, const std::string& text, int width, const TRect& bounds) {
        if (touches(bounds))
            canvas->TextOut(x, y, text);
        else
            canvas->MoveTo(x + width, y);
    };

    // 1-2. Background and display area.
    brush->set_Color(FBodyColor);
    fillRect(clip ? *clip : canvas->get_ClipRect());
    brush->set_Color(FDisplayColor);
    fillRect(FContentRect);

    // 3-4. Outer bevel on the bitmap's edges, inner bevel on the display area.
    // A bevel along the edges of r: the first colour on the top and left
    // edges (drawn from the top-right corner over the top-left one to the
    // bottom-left), the second on the bottom and right edges (on to the
    // bottom-right corner and back up to the top-right one). Lines are
    // centred on the edges, so with a pen of width w about w / 2 pixels lie
    // inside r. The brush colour is kept, so that the caption and the numbers
    // drawn later still get their DisplayColor boxes.
    const auto bevel = [&](TBevelCut cut, const TRect& r, int lineWidth, int frameWidth) {
        const auto lines = [&](TColor topLeft, TColor bottomRight) {
            pen->set_Width(lineWidth);
            pen->set_Color(topLeft);
            canvas->MoveTo(r.Right, r.Top);
            lineTo(r.Left, r.Top);
            lineTo(r.Left, r.Bottom);
            pen->set_Color(bottomRight);
            lineTo(r.Right, r.Bottom);
            lineTo(r.Right, r.Top);
        };
        switch (cut) {
        case vcl::bvNone:
            break;
        case vcl::bvLowered:
            lines(vcl::clBtnShadow, vcl::clBtnHighlight);
            break;
        case vcl::bvRaised:
            lines(vcl::clBtnHighlight, vcl::clBtnShadow);
            break;
        case vcl::bvSpace: {
            // A frame `frameWidth` pixels wide lying just inside r.
            const TColor keep = brush->get_Color();
            brush->set_Color(FBorderColor);
            fillRect(TRect(r.Left, r.Top, r.Right, r.Top + frameWidth));
            fillRect(TRect(r.Left, r.Bottom - frameWidth, r.Right, r.Bottom));
            fillRect(TRect(r.Left, r.Top + frameWidth, r.Left + frameWidth, r.Bottom - frameWidth));
            fillRect(TRect(r.Right - frameWidth, r.Top + frameWidth, r.Right, r.Bottom - frameWidth));
            brush->set_Color(keep);
            break;
        }
        }
    };
    bevel(FBevelOuter, TRect(0, 0, FBmpWidth, FBmpHeight), 2 * FScale, FScale);
    bevel(FBevelInner, FContentRect, FScale, FScale);

    // 5. Caption, centred on FMidPoint with its top edge on FMidPoint's row.
    TRect captionBounds;
    if (FOptions.Contains(opShowCaption)) {
        canvas->set_Font(get_Font());
        if (antiAliased) canvas->get_Font()->set_Height(canvas->get_Font()->get_Height() * FScale);
        if (!FCaption.empty()) {
            const int w = canvas->TextWidth(FCaption);
            const int x = FMidPoint.x - w / 2, y = FMidPoint.y;
            if (cache) captionBounds = canvas->TextBounds(x, y, FCaption);
            textOut(x, y, FCaption, w, captionBounds);
        }
    }
    if (cache) cache->captionBounds = captionBounds;

    // 6. Bands: arcs of the dial circle, counter-clockwise from the higher-value
    // point to the lower-value one. Equal end points would give a full circle,
    // so such a band is left out.
    pen->set_Width(FBandPx);
    const int arcReach = std::max(1, FBandPx) / 2 + 2;
    // A negative radius (ManualTune's) gives an inverted square, drawn like the upright one.
    const TRect dial = Upright(FDialRect);
    const TRect arcBox(dial.Left - arcReach, dial.Top - arcReach, dial.Right + arcReach,
                       dial.Bottom + arcReach);
    const bool arcsMayTouch = !clip || ArcMayTouch(dial, std::max(1, FBandPx), *clip);
    const auto band = [&](TOption option, const TPoint& from, const TPoint& to, TColor color) {
        if (!FOptions.Contains(option) || !AreDifferent(from, to)) return;
        pen->set_Color(color);
        if (arcsMayTouch && touches(arcBox))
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

    // A tick line from the dial circle inward. Redrawing within a clip, the
    // segments come from the full drawing (the same inputs give the same ones).
    const bool recording = cache && !clip;
    if (recording) {
        cache->subTicks.clear();
        cache->mainTicks.clear();
        cache->numberCentres.clear();
    }
    const auto tick = [&](double angle, int length, std::vector<TRect>* segments, std::size_t index) {
        if (clip)
            FMarkerSegment = (*segments)[index];
        else
            PolarToCartesian(FRadius - length, FRadius, angle, &FMarkerSegment);
        if (recording) segments->push_back(FMarkerSegment);
        canvas->MoveTo(FMarkerSegment.Right, FMarkerSegment.Bottom);
        lineTo(FMarkerSegment.Left, FMarkerSegment.Top);
    };

    // 8. Sub ticks, both ends of the scale included.
    if (FOptions.Contains(opShowSubTicks)) {
        for (int i = 0; i <= FTickCount; ++i)
            tick(clip ? 0.0 : static_cast<double>(i) * FAngleRangeRad / FTickCount + FAngleMinRad, FSubTickPx,
                 cache ? &cache->subTicks : nullptr, static_cast<std::size_t>(i));
    }

    // 9. Main ticks, each followed by its number. The numbers sit inside the
    // ticks, one point size of the drawn font plus 3 pixels further in.
    const bool numbers = FOptions.Contains(opShowTickNumbers);
    const int pointSize = canvas->get_Font()->get_Size();
    if (cache && !clip) cache->numbers.clear();
    for (int j = 0; j <= FNumMainTicks; ++j) {
        const std::size_t index = static_cast<std::size_t>(j);
        const double angle =
            clip ? 0.0 : static_cast<double>(j) * FAngleRangeRad / FNumMainTicks + FAngleMinRad;
        if (FOptions.Contains(opShowMainTicks))
            tick(angle, FMainTickPx, cache ? &cache->mainTicks : nullptr, index);
        if (numbers) {
            TPoint p;
            if (clip)
                p = cache->numberCentres[index];
            else
                PolarToCartesian(FRadius - FMainTickPx - pointSize - 3, angle, &p);
            if (recording) cache->numberCentres.push_back(p);
            brush->set_Color(FDisplayColor);
            if (clip) {
                // The number as the full drawing left it (checked unchanged).
                const TTickNumber& n = cache->numbers[static_cast<std::size_t>(j)];
                textOut(p.x - n.width / 2, p.y - n.height / 2, n.text, n.width, n.bounds);
            } else {
                TTickNumber n;
                n.text = TRenderCache::NumberText(*this, angle);
                n.height = canvas->TextHeight(n.text);
                n.width = canvas->TextWidth(n.text);
                const int x = p.x - n.width / 2, y = p.y - n.height / 2;
                canvas->TextOut(x, y, n.text);
                if (cache) {
                    n.bounds = canvas->TextBounds(x, y, n.text);
                    cache->numbers.push_back(std::move(n));
                }
            }
        }
    }

    // 10. Hub: filled with HubColor, outlined with the ticks' pen.
    if (FOptions.Contains(opShowHub)) {
        brush->set_Color(FHubColor);
        const TRect hub(
            static_cast<int>(FCenter.x - FHubRadiusPx), static_cast<int>(FCenter.y - FHubRadiusPx),
            static_cast<int>(FCenter.x + FHubRadiusPx), static_cast<int>(FCenter.y + FHubRadiusPx));
        // A negative radius gives an inverted box, drawn like the upright one.
        const int m = std::max(1, pen->get_Width()) / 2 + 2;
        const TRect box = Upright(hub);
        if (touches(TRect(box.Left - m, box.Top - m, box.Right + m, box.Bottom + m))) canvas->Ellipse(hub);
    }

    if (clipped) canvas->ResetClipRect();
}

std::string cls_VelmorGauge::TRenderCache::NumberText(const cls_VelmorGauge& g, double angle) {
    return vcl::FloatToStrF(g.FModel.AngleToValue(angle), vcl::ffGeneral, g.FPrecision, 2);
}

TBodyKey cls_VelmorGauge::TRenderCache::BodyKeyOf(cls_VelmorGauge& g) {
    TBodyKey k;
    k.colors = {vcl::ColorToRGB(g.FBodyColor),    vcl::ColorToRGB(g.FDisplayColor),
                vcl::ColorToRGB(g.FBorderColor),  vcl::ColorToRGB(g.FTicksColor),
                vcl::ColorToRGB(g.FHubColor),     vcl::ColorToRGB(g.FLowBandColor),
                vcl::ColorToRGB(g.FMidBandColor), vcl::ColorToRGB(g.FHighBandColor)};
    k.bevelColors = {vcl::ColorToRGB(vcl::clBtnShadow), vcl::ColorToRGB(vcl::clBtnHighlight)};
    k.bevelOuter = g.FBevelOuter;
    k.bevelInner = g.FBevelInner;
    k.options = g.FOptions.Mask();
    k.scale = g.FScale;
    k.bmpWidth = g.FBmpWidth;
    k.bmpHeight = g.FBmpHeight;
    k.contentRect = g.FContentRect;
    k.dialRect = g.FDialRect;
    TCanvas* canvas = g.FBodyBmp->get_Canvas();
    k.clipRect = canvas->get_ClipRect();
    k.center = g.FCenter;
    k.midPoint = g.FMidPoint;
    k.endPoint = g.FEndPoint;
    k.startPoint = g.FStartPoint;
    k.highBandPoint = g.FHighBandPoint;
    k.lowBandPoint = g.FLowBandPoint;
    k.radius = g.FRadius;
    k.hubRadiusPx = g.FHubRadiusPx;
    k.angleMin = g.FAngleMinRad;
    k.angleRange = g.FAngleRangeRad;
    k.gain = g.FModel.Gain;
    k.offset = g.FModel.Offset;
    k.bandPx = g.FBandPx;
    k.subTickPx = g.FSubTickPx;
    k.mainTickPx = g.FMainTickPx;
    k.numMainTicks = g.FNumMainTicks;
    k.tickCount = g.FTickCount;
    k.precision = g.FPrecision;
    k.penStyle = canvas->get_Pen()->get_Style();
    k.ticksFont = TFontKey::Of(g.FTicksFont);
    k.decimalSeparator = vcl::FormatSettings().DecimalSeparator;
    return k;
}

TFontKey TFontKey::Of(const TFont* f) {
    TFontKey k;
    k.name = f->get_Name();
    k.height = f->get_Height();
    k.color = vcl::ColorToRGB(f->get_Color());
    k.style = f->get_Style().Mask();
    k.pitch = f->get_Pitch();
    k.ppi = f->get_PixelsPerInch();
    return k;
}

bool cls_VelmorGauge::RedrawBodyIncrementally() {
    TRenderCache& cache = Render();
    TCanvas* canvas = FBodyBmp->get_Canvas();
    const std::uint64_t before = canvas->get_ChangeStamp();
    if (!cache.bodyKnown || before != cache.bodyStamp) return false;
    const TBodyKey key = TRenderCache::BodyKeyOf(*this);
    if (!(key == cache.bodyKey) || !(key.clipRect == TRect(0, 0, FBmpWidth, FBmpHeight))) return false;
    // The ticks and numbers as drawn last (their texts and places follow
    // from the key).
    const std::size_t mains = FNumMainTicks < 0 ? 0 : static_cast<std::size_t>(FNumMainTicks) + 1;
    const std::size_t subs = FTickCount < 0 ? 0 : static_cast<std::size_t>(FTickCount) + 1;
    if ((FOptions.Contains(opShowTickNumbers) &&
         (cache.numbers.size() != mains || cache.numberCentres.size() != mains)) ||
        (FOptions.Contains(opShowMainTicks) && cache.mainTicks.size() != mains) ||
        (FOptions.Contains(opShowSubTicks) && cache.subTicks.size() != subs))
        return false;

    // The pixels that the old and the new caption can cover.
    TRect area = cache.captionBounds;
    if (FOptions.Contains(opShowCaption) && !FCaption.empty()) {
        canvas->set_Font(get_Font());
        if (get_AntiAliased()) canvas->get_Font()->set_Height(canvas->get_Font()->get_Height() * FScale);
        const int w = canvas->TextWidth(FCaption);
        area = Union(area, canvas->TextBounds(FMidPoint.x - w / 2, FMidPoint.y, FCaption));
    }
    area = Intersection(area, TRect(0, 0, FBmpWidth, FBmpHeight));

    DrawBodyPass(canvas, &area, &cache);

    const std::uint64_t after = canvas->get_ChangeStamp();
    if (after != before) {
        // Chain the change onto what the next composition must copy.
        if (cache.composed && before == cache.composedBodyStamp) {
            cache.bodyChanges.Reset(FBmpWidth, FBmpHeight, TRenderCache::BandHeight(*this), FScale);
            cache.bodyChangesKnown = true;
        } else if (!(cache.bodyChangesKnown && before == cache.bodyChangesStamp)) {
            cache.bodyChangesKnown = false;
        }
        if (cache.bodyChangesKnown) {
            cache.bodyChanges.AddRect(area);
            cache.bodyChangesStamp = after;
        }
    }
    cache.bodyStamp = after;
    ++FIncrementalBodyRedraws;
    return true;
}

}  // namespace velmor
