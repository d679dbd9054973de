// Needle drawing, composition and painting, anti-aliasing and the background
// picture.
//
// Three off-screen bitmaps: FBodyBmp (the dial without the needle, or the
// background picture), FComposeBmp (a copy of the body with the needle and
// the max/min markers over it) and, only while anti-aliased, FOutputBmp (the
// compose bitmap reduced 3:1 by the box filter). Every copy between them and
// onto the control's canvas is a plain SRCCOPY bit-block copy.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "box_filter.h"
#include "input_limits.h"
#include "render_cache.h"

namespace velmor {
namespace {

// Copies the whole of `source` onto `dest` at (0, 0).
void CopyWhole(TCanvas* dest, TBitmap* source) {
    vcl::BitBlt(dest, 0, 0, source->get_Width(), source->get_Height(), source->get_Canvas(), 0, 0,
                vcl::SRCCOPY);
}

// Fills `bmp` with `color` and stretches `picture` over all of it, leaving
// the picture's transparent pixels showing `color`.
void DrawPictureInto(TBitmap* bmp, TBitmap* picture, TColor color) {
    TCanvas* canvas = bmp->get_Canvas();
    canvas->get_Brush()->set_Color(color);
    canvas->FillRect(canvas->get_ClipRect());
    canvas->StretchDraw(TRect(0, 0, bmp->get_Width(), bmp->get_Height()), picture);
}

}  // namespace

bool cls_VelmorGauge::get_AntiAliased() const { return FScale != 1; }

bool cls_VelmorGauge::ExtBackground() const {
    return FBackgroundBmp != nullptr && FBackgroundBmp->get_Width() > 0;
}

bool cls_VelmorGauge::NoExtBackground() const {
    return FBackgroundBmp == nullptr || FBackgroundBmp->get_Width() == 0;
}

void cls_VelmorGauge::TRenderCacheDeleter::operator()(TRenderCache* cache) const { delete cache; }

cls_VelmorGauge::TRenderCache& cls_VelmorGauge::Render() {
    if (!FRender) FRender.reset(new TRenderCache());
    return *FRender;
}

void cls_VelmorGauge::BeginUpdate() {
    VELMOR_GUI_THREAD_ONLY();
    ++FUpdateDepth;
}

void cls_VelmorGauge::EndUpdate() {
    VELMOR_GUI_THREAD_ONLY();
    if (FUpdateDepth == 0 || --FUpdateDepth > 0) return;
    const bool body = FDeferredRedraw, pointer = FDeferredPointer;
    FDeferredRedraw = FDeferredPointer = false;
    // Redraw ends with RedrawPointer, so one of the two stands for all.
    if (body)
        Redraw();
    else if (pointer)
        RedrawPointer();
}

bool cls_VelmorGauge::Deferred(bool body) {
    if (FUpdateDepth == 0) return false;
    (body ? FDeferredRedraw : FDeferredPointer) = true;
    return true;
}

void cls_VelmorGauge::Redraw() {
    if (Deferred(true)) return;
    if (NoExtBackground() && (FFullRefresh || !RedrawBodyIncrementally())) DrawBody(FBodyBmp->get_Canvas());
    RedrawPointer();
}

void cls_VelmorGauge::RedrawPointer() {
    if (Deferred(false)) return;
    if (!FFullRefresh && RedrawPointerIncrementally()) return;
    CopyWhole(FComposeBmp->get_Canvas(), FBodyBmp);
    DrawPointer(FComposeBmp->get_Canvas());
    if (get_AntiAliased()) ResizeBitmap(FComposeBmp, FOutputBmp);
    RememberComposition();
    Paint();
}

void cls_VelmorGauge::DrawPointer(TCanvas* canvas) {
    TRenderCache::DrawPlan(*this, canvas, TRenderCache::PlanOf(*this, canvas), {true, true, true}, nullptr);
}

// The needle from the hub's radius out to the dial circle, then small circles
// on the dial circle at the largest and the smallest value seen (for values
// within the scale), filled with the canvas's brush.
TPointerPlan cls_VelmorGauge::TRenderCache::PlanOf(const cls_VelmorGauge& g, TCanvas* canvas) {
    TPointerPlan plan;
    if (!g.FValidValue) return plan;
    TPointerElement pen;
    pen.present = true;
    pen.penWidth = g.FPointerWidth * g.FScale;
    pen.penColor = vcl::ColorToRGB(g.FPointerColor);
    pen.penStyle = canvas->get_Pen()->get_Style();

    TPointerElement& needle = plan.elements[0];
    needle = pen;
    g.PolarToCartesian(g.FRadius, g.FHubRadiusPx, g.FModel.Angle, &plan.pointerSegment);
    plan.writesPointerSegment = true;
    needle.geometry = plan.pointerSegment;
    if (!g.FOptions.Contains(opShowMinMax)) return plan;

    const int d = 2 * g.FScale;
    const auto marker = [&](TPointerElement& e, double value) {
        if (!(g.FFullScaleMin <= value && value <= g.FFullScaleMax)) return;
        g.PolarToCartesian(g.FRadius, g.FRadius, g.FModel.ValueToAngle(value), &plan.markerSegment);
        plan.writesMarkerSegment = true;
        const int x = plan.markerSegment.Right, y = plan.markerSegment.Bottom;
        e = pen;
        e.geometry = TRect(x - d, y - d, x + d, y + d);
        e.brushColor = vcl::ColorToRGB(canvas->get_Brush()->get_Color());
        e.brushStyle = canvas->get_Brush()->get_Style();
    };
    marker(plan.elements[1], g.FMaxValue);
    marker(plan.elements[2], g.FMinValue);
    return plan;
}

void cls_VelmorGauge::TRenderCache::DrawPlan(cls_VelmorGauge& g, TCanvas* canvas, const TPointerPlan& plan,
                                             const std::array<bool, 3>& draw, TRenderCache* stamps) {
    vcl::TPen* pen = canvas->get_Pen();
    pen->set_Width(g.FPointerWidth * g.FScale);
    pen->set_Color(g.FPointerColor);
    if (!g.FValidValue) return;

    const TRect& s = plan.pointerSegment;
    g.FPointerSegment = s;
    canvas->MoveTo(s.Right, s.Bottom);
    if (draw[0])
        canvas->LineTo(s.Left, s.Top);
    else
        canvas->MoveTo(s.Left, s.Top);
    for (int k = 1; k <= 2; ++k) {
        if (!plan.elements[k].present || !draw[k]) continue;
        if (!stamps || !stamps->Stamp(g.FComposeBmp, plan, k)) canvas->Ellipse(plan.elements[k].geometry);
    }
    if (plan.writesMarkerSegment) g.FMarkerSegment = plan.markerSegment;
}

namespace {

// How far an element's pixels can reach beyond its geometry.
int Reach(const TPointerElement& e) { return std::max(1, e.penWidth) / 2 + 2; }

// Beyond this, lines are left to the toolkit's own clipping, whose pixels
// are not bounded as tightly.
constexpr int kFar = 1 << 20;

void AddElement(TDirtyRegion& region, const TPointerElement& e, bool needle) {
    if (!e.present) return;
    const TRect& g = e.geometry;
    const int m = Reach(e);
    if (needle) {
        if (std::abs(g.Left) >= kFar || std::abs(g.Top) >= kFar || std::abs(g.Right) >= kFar ||
            std::abs(g.Bottom) >= kFar || e.penWidth > kFar) {
            region.SetFull();
            return;
        }
        region.AddSegment(g.Right, g.Bottom, g.Left, g.Top, m);
    } else {
        region.AddRect(static_cast<long long>(g.Left) - m, static_cast<long long>(g.Top) - m,
                       static_cast<long long>(g.Right) + m, static_cast<long long>(g.Bottom) + m);
    }
}

// A rectangle that holds every pixel of the element.
TRect ElementBox(const TPointerElement& e) {
    const TRect& g = e.geometry;
    const long long m = Reach(e);
    const auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, -kFar, kFar)); };
    return TRect(clamp(std::min(g.Left, g.Right) - m), clamp(std::min(g.Top, g.Bottom) - m),
                 clamp(std::max(g.Left, g.Right) + m + 1), clamp(std::max(g.Top, g.Bottom) + m + 1));
}

int BytesPerPixel(const TBitmap* b) { return b->get_PixelFormat() == vcl::pf24bit ? 3 : 4; }

bool Inside(const TRect& a, const TRect& b) {
    return b.Left <= a.Left && a.Right <= b.Right && b.Top <= a.Top && a.Bottom <= b.Bottom;
}

bool Overlap(const TRect& a, const TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

}  // namespace

bool cls_VelmorGauge::TRenderCache::Stamp(TBitmap* target, const TPointerPlan& p, int k) {
    const TPointerElement& e = p.elements[static_cast<std::size_t>(k)];
    const int w = target->get_Width(), h = target->get_Height(), format = target->get_PixelFormat();
    TStamp& st = stamps[static_cast<std::size_t>(k)];
    const bool same = st.known && st.element == e && st.width == w && st.height == h && st.format == format;
    if (!same) {
        // Only a marker that stayed put gets a stamp; one that moves is drawn.
        st.known = false;
        if (!(e == plan.elements[static_cast<std::size_t>(k)])) return false;
        // The marker's pixels: drawn twice through a canvas like the target's,
        // once over black and once over white. A pixel that is not the
        // background in either drawing belongs to the marker, and must have
        // the same colour in both for the stamp to stand for the drawing.
        if (!stampCanvas) stampCanvas = std::make_unique<TBitmap>();
        TBitmap* s = stampCanvas.get();
        s->set_PixelFormat(target->get_PixelFormat());
        s->SetSize(w, h);
        TCanvas* c = s->get_Canvas();
        c->ResetClipRect();
        const int m = Reach(e);
        const TRect& b = e.geometry;
        const TRect area(std::max(b.Left - m, 0), std::max(b.Top - m, 0), std::min(b.Right + m, w),
                         std::min(b.Bottom + m, h));
        if (area.Right <= area.Left || area.Bottom <= area.Top) return false;
        const int bpp = BytesPerPixel(s);
        const std::size_t rowBytes = static_cast<std::size_t>(bpp) * (area.Right - area.Left);
        std::vector<std::uint8_t> over[2];
        for (int pass = 0; pass < 2; ++pass) {
            c->get_Brush()->set_Color(pass == 0 ? vcl::clBlack : vcl::clWhite);
            c->FillRect(area);
            c->get_Pen()->set_Width(e.penWidth);
            c->get_Pen()->set_Color(e.penColor);
            c->get_Pen()->set_Style(static_cast<vcl::TPenStyle>(e.penStyle));
            c->get_Brush()->set_Color(e.brushColor);
            c->get_Brush()->set_Style(static_cast<vcl::TBrushStyle>(e.brushStyle));
            c->Ellipse(b);
            const TBitmap* cs = s;
            for (int y = area.Top; y < area.Bottom; ++y) {
                const std::uint8_t* row = cs->ScanLine(y) + static_cast<std::size_t>(bpp) * area.Left;
                over[pass].insert(over[pass].end(), row, row + rowBytes);
            }
        }
        st.runs.clear();
        st.bytes.clear();
        st.opaque = true;
        const auto background = [&](const std::uint8_t* px, std::uint8_t v) {
            for (int i = 0; i < 3; ++i)
                if (px[i] != v) return false;
            return true;
        };
        for (int y = area.Top; y < area.Bottom; ++y) {
            const std::size_t base = rowBytes * static_cast<std::size_t>(y - area.Top);
            TStamp::Run run{y, 0, 0, 0};
            for (int x = area.Left; x <= area.Right; ++x) {
                bool in = false;
                if (x < area.Right) {
                    const std::size_t i = base + static_cast<std::size_t>(bpp) * (x - area.Left);
                    in = !background(&over[0][i], 0x00) || !background(&over[1][i], 0xFF);
                    if (in && std::memcmp(&over[0][i], &over[1][i], static_cast<std::size_t>(bpp)) != 0)
                        st.opaque = false;
                    if (in) {
                        if (run.n == 0) run = TStamp::Run{y, x, 0, st.bytes.size()};
                        st.bytes.insert(st.bytes.end(), &over[0][i], &over[0][i] + bpp);
                        ++run.n;
                    }
                }
                if (!in && run.n > 0) {
                    st.runs.push_back(run);
                    run.n = 0;
                }
            }
        }
        st.known = true;
        st.element = e;
        st.width = w;
        st.height = h;
        st.format = format;
    }
    if (!st.opaque) return false;
    const int bpp = BytesPerPixel(target);
    for (const TStamp::Run& r : st.runs)
        std::memcpy(target->ScanLine(r.y) + static_cast<std::size_t>(bpp) * r.x, st.bytes.data() + r.offset,
                    static_cast<std::size_t>(bpp) * r.n);
    return true;
}

bool cls_VelmorGauge::RedrawPointerIncrementally() {
    TRenderCache& c = Render();
    if (!c.composed || c.scale != FScale) return false;
    const bool antiAliased = get_AntiAliased();
    TBitmap* body = FBodyBmp;
    TBitmap* compose = FComposeBmp;
    TBitmap* output = antiAliased ? FOutputBmp : nullptr;
    const int w = compose->get_Width(), h = compose->get_Height();
    if (w <= 0 || h <= 0 || body->get_Width() != w || body->get_Height() != h ||
        body->get_PixelFormat() != compose->get_PixelFormat())
        return false;
    if (antiAliased &&
        (!output || compose->get_PixelFormat() != vcl::pf24bit || output->get_PixelFormat() != vcl::pf24bit ||
         output->get_Width() * 3 != w || output->get_Height() * 3 != h))
        return false;
    TCanvas* canvas = compose->get_Canvas();
    if (canvas->get_ChangeStamp() != c.composeStamp || !(canvas->get_ClipRect() == TRect(0, 0, w, h)))
        return false;
    if (output && output->get_Canvas()->get_ChangeStamp() != c.outputStamp) return false;

    // What changed: the body since the last composition, and every element
    // of the needle and markers that is drawn differently now, where it was
    // and where it will be.
    TDirtyRegion& changed = c.scratch;
    changed.Reset(w, h, TRenderCache::BandHeight(*this), FScale);
    const std::uint64_t bodyStamp = body->get_Canvas()->get_ChangeStamp();
    if (bodyStamp != c.composedBodyStamp) {
        if (!c.bodyChangesKnown || bodyStamp != c.bodyChangesStamp) return false;
        changed.Add(c.bodyChanges);
    }
    const TPointerPlan plan = TRenderCache::PlanOf(*this, canvas);
    for (std::size_t k = 0; k < plan.elements.size(); ++k) {
        if (plan.elements[k] == c.plan.elements[k]) continue;
        AddElement(changed, c.plan.elements[k], k == 0);
        AddElement(changed, plan.elements[k], k == 0);
    }
    if (changed.Full()) return false;

    // The body again where anything changed ...
    const TBitmap* source = body;
    const int bpp = BytesPerPixel(compose);
    changed.ForEachRect([&](const TRect& r) {
        const std::size_t off = static_cast<std::size_t>(bpp) * r.Left;
        const std::size_t bytes = static_cast<std::size_t>(bpp) * (r.Right - r.Left);
        for (int y = r.Top; y < r.Bottom; ++y)
            std::memcpy(compose->ScanLine(y) + off, source->ScanLine(y) + off, bytes);
    });
    // ... then every element that reaches into those places, and every
    // element drawn after one of those that it may overlap: an element drawn
    // again also covers its old pixels outside the changed places, so what
    // lay over it there must be drawn again as well. The others keep their
    // pixels, which lie wholly outside the changed places.
    std::array<bool, 3> draw{};
    std::array<TRect, 3> boxes;
    for (std::size_t k = 0; k < plan.elements.size(); ++k) {
        if (!plan.elements[k].present) continue;
        boxes[k] = ElementBox(plan.elements[k]);
        draw[k] = changed.Intersects(boxes[k]);
        for (std::size_t j = 0; j < k && !draw[k]; ++j) draw[k] = draw[j] && Overlap(boxes[j], boxes[k]);
    }
    // Drawn again, an unchanged element gives its old pixels outside the
    // changed places, and a changed one lies wholly inside them: the drawing
    // may stop at their bounds (a new caption's box, say, is all the needle
    // crossing it needs).
    const TRect bounds = changed.Bounds();
    const bool clip = draw[0] && !(Inside(boxes[0], bounds));
    if (clip) canvas->SetClipRect(bounds);
    TRenderCache::DrawPlan(*this, canvas, plan, draw, &c);
    if (clip) canvas->ResetClipRect();

    const TBitmap* composed = compose;
    TBitmap* finished = antiAliased ? output : compose;
    const std::uint64_t finishedBefore = antiAliased ? c.outputStamp : c.composeStamp;
    TDirtyRegion& pending = c.pending;
    if (antiAliased) {
        // The filter over the changed 3 x 3 blocks (the region keeps to them).
        pending.Reset(w / 3, h / 3, TRenderCache::BandHeight(*this) / 3, 1);
        changed.ForEachRect([&](const TRect& r) {
            const int x0 = r.Left / 3, x1 = r.Right / 3;
            for (int y = r.Top / 3; y < r.Bottom / 3; ++y)
                boxfilter::FilterRow(composed->ScanLine(3 * y), composed->ScanLine(3 * y + 1),
                                     composed->ScanLine(3 * y + 2), output->ScanLine(y), x0, x1);
            pending.AddRect(x0, r.Top / 3, x1, r.Bottom / 3);
        });
    } else {
        pending = changed;
    }
    (void)finished;
    RememberComposition();
    c.pendingKnown = true;
    c.pendingBase = finishedBefore;
    ++FIncrementalCompositions;
    Paint();
    return true;
}

void cls_VelmorGauge::RememberComposition() {
    TRenderCache& c = Render();
    TCanvas* canvas = FComposeBmp->get_Canvas();
    c.composed = canvas->get_ClipRect() == TRect(0, 0, FComposeBmp->get_Width(), FComposeBmp->get_Height());
    c.scale = FScale;
    c.composedBodyStamp = FBodyBmp->get_Canvas()->get_ChangeStamp();
    c.composeStamp = canvas->get_ChangeStamp();
    c.outputStamp = FOutputBmp ? FOutputBmp->get_Canvas()->get_ChangeStamp() : 0;
    c.plan = TRenderCache::PlanOf(*this, canvas);
    c.bodyChangesKnown = false;
    c.pendingKnown = false;
}

void cls_VelmorGauge::Paint() {
    // While a batch is open the canvas keeps the picture from before.
    if (FUpdateDepth > 0) return;
    TBitmap* finished = FScale == 1 ? FComposeBmp : FOutputBmp;
    if (!finished) return;
    TCanvas* canvas = get_Canvas();
    TRenderCache& c = Render();
    const int w = finished->get_Width(), h = finished->get_Height();
    const TRect whole(0, 0, w, h);
    const bool aligned = get_Width() == w && get_Height() == h && canvas->get_ClipRect() == whole;
    const bool shown = !FFullRefresh && c.shownKnown && aligned && canvas->get_ChangeStamp() == c.shownCanvas;
    if (shown && c.shownPicture == finished->get_Canvas()->get_ChangeStamp()) {
        // The control already shows every pixel of the picture (a repaint
        // that the system asks for after an update): nothing to copy.
        c.pendingKnown = false;
        return;
    }
    // The control shows the picture as it was before its last change, and
    // that change is known: copy only the changed places.
    if (shown && c.pendingKnown && c.shownPicture == c.pendingBase) {
        c.blocks.clear();
        c.pending.ForEachRect([&](const TRect& r) { c.blocks.push_back(r); });
        vcl::BitBltBlocks(canvas, finished->get_Canvas(), c.blocks.data(), static_cast<int>(c.blocks.size()));
    } else {
        CopyWhole(canvas, finished);
    }
    c.pendingKnown = false;
    c.shownKnown = aligned;
    c.shownCanvas = canvas->get_ChangeStamp();
    c.shownPicture = finished->get_Canvas()->get_ChangeStamp();
}

void cls_VelmorGauge::set_AntiAliased(bool v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == get_AntiAliased()) return;
    FScale = v ? 3 : 1;
    UpdateDimensions();

    // Back to single resolution: fresh body and compose bitmaps.
    if (FScale == 1) {
        delete FBodyBmp;
        FBodyBmp = new TBitmap();
        delete FComposeBmp;
        FComposeBmp = new TBitmap();
    }

    FBodyBmp->set_PixelFormat(FScale == 1 ? vcl::pfDevice : vcl::pf24bit);
    FBodyBmp->set_Width(FBmpWidth);
    FBodyBmp->set_Height(FBmpHeight);
    FBodyBmp->get_Canvas()->set_Font(get_Font());
    FBodyBmp->set_Transparent(true);
    FBodyBmp->set_TransparentColor(FBodyColor);

    if (ExtBackground()) DrawPictureInto(FBodyBmp, FBackgroundBmp, get_Color());

    FComposeBmp->set_PixelFormat(FBodyBmp->get_PixelFormat());
    FComposeBmp->set_Width(FBodyBmp->get_Width());
    FComposeBmp->set_Height(FBodyBmp->get_Height());
    FComposeBmp->get_Canvas()->set_Font(FBodyBmp->get_Canvas()->get_Font());
    FComposeBmp->set_Transparent(FBodyBmp->get_Transparent());
    FComposeBmp->set_TransparentColor(FBodyBmp->get_TransparentColor());

    if (FScale == 1) {
        delete FOutputBmp;
        FOutputBmp = nullptr;
    } else {
        if (!FOutputBmp) FOutputBmp = new TBitmap();
        FOutputBmp->set_PixelFormat(FBodyBmp->get_PixelFormat());
        FOutputBmp->set_Width(get_Width());
        FOutputBmp->set_Height(get_Height());
    }

    Redraw();
}

void cls_VelmorGauge::set_BackgroundBmp(TBitmap* v) {
    VELMOR_GUI_THREAD_ONLY();
    if (!v || v == FBackgroundBmp) return;
    const bool wasExt = ExtBackground();
    const int oldWidth = get_Width(), oldHeight = get_Height();

    FBackgroundBmp->Assign(v);
    FBackgroundBmp->set_Transparent(true);
    FBackgroundBmp->set_TransparentMode(vcl::tmAuto);

    // The control takes the picture's size; each change that takes effect
    // runs Resize, which recomputes the layout and resizes the bitmaps.
    set_Width(FBackgroundBmp->get_Width());
    set_Height(FBackgroundBmp->get_Height());
    // When the size did not change (an aligned control, or a picture of the
    // control's own size) no Resize ran; the dial's centre and radius still
    // belong to the other mode and are recomputed here.
    if (ExtBackground() != wasExt && get_Width() == oldWidth && get_Height() == oldHeight) UpdateDimensions();

    DrawPictureInto(FBodyBmp, FBackgroundBmp, get_Color());
    Redraw();
}

void cls_VelmorGauge::CMFontChanged(TMessage&) {
    FBodyBmp->get_Canvas()->set_Font(get_Font());
    // The installed fonts changed: the same font may now draw differently.
    Render().bodyKnown = false;
    Redraw();
}

}  // namespace velmor
