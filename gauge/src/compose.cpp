// Redraw, RedrawPointer and Paint, the anti-aliasing switch, the background
// picture and the system's font change: the gauge's side of the drawing,
// which the renderer (renderer.h) does from snapshots of the settings.
//
// Three off-screen bitmaps: FBodyBmp (the dial without the needle, or the
// background picture), FComposeBmp (a copy of the body with the needle and
// the max/min markers over it) and, only while anti-aliased, FOutputBmp (the
// compose bitmap reduced 3:1 by the box filter).
#include "input_limits.h"
#include "renderer.h"

namespace velmor {
namespace {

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

void cls_VelmorGauge::ViewBitmaps() {
    FBodyBmp = FRenderer->Body();
    FComposeBmp = FRenderer->Compose();
    FOutputBmp = FRenderer->Output();
}

void cls_VelmorGauge::ComposeLikeBody() {
    FComposeBmp->set_PixelFormat(FBodyBmp->get_PixelFormat());
    FComposeBmp->SetSize(FBodyBmp->get_Width(), FBodyBmp->get_Height());
    FComposeBmp->get_Canvas()->set_Font(FBodyBmp->get_Canvas()->get_Font());
    FComposeBmp->set_Transparent(FBodyBmp->get_Transparent());
    FComposeBmp->set_TransparentColor(FBodyBmp->get_TransparentColor());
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
    if (NoExtBackground()) {
        // What changed may need another radius for all of it to fit.
        if (FKeepInside) Refit();
        TCanvas* canvas = FBodyBmp->get_Canvas();
        const TBodyInputs in = BodyInputs(canvas);
        if (!FFullRefresh && FRenderer->RedrawCaption(in, &FMarkerSegment))
            ++FIncrementalBodyRedraws;
        else
            FRenderer->DrawBody(canvas, in, &FMarkerSegment);
    }
    RedrawPointer();
}

void cls_VelmorGauge::DrawBody(TCanvas* canvas) {
    if (canvas) FRenderer->DrawBody(canvas, BodyInputs(canvas), &FMarkerSegment);
}

void cls_VelmorGauge::RedrawPointer() {
    if (Deferred(false)) return;
    const TPointerPlan plan = Plan(FComposeBmp->get_Canvas());
    if (!FFullRefresh && FRenderer->ComposeIncrementally(plan))
        ++FIncrementalCompositions;
    else
        FRenderer->ComposeWhole(plan);
    TakeSegments(plan);
    Paint();
}

std::uint64_t cls_VelmorGauge::TouchedBytes() const { return FRenderer ? FRenderer->RestoredBytes() : 0; }

void cls_VelmorGauge::DrawPointer(TCanvas* canvas) {
    const TPointerPlan plan = Plan(canvas);
    TRenderer::DrawPlan(canvas, plan);
    TakeSegments(plan);
}

void cls_VelmorGauge::Paint() {
    // While a batch is open the canvas keeps the picture from before.
    if (FUpdateDepth > 0) return;
    // The constructor makes the renderer only once the control has its size.
    if (FRenderer)
        FRenderer->Paint(get_Canvas(), get_CanvasWidth(), get_CanvasHeight(), FScale, FScale * FDeviceScale,
                         get_DevicePixelRatio(), FFullRefresh);
}

void cls_VelmorGauge::set_AntiAliased(bool v) {
    VELMOR_GUI_THREAD_ONLY();
    if (v == get_AntiAliased()) return;
    // Refused beyond the pixel budget of the anti-aliased bitmaps.
    if (v && !AntiAliasingFits()) return;
    const auto change = [this](int scale) {
        FScale = scale;
        UpdateDimensions();

        // Back to single resolution: fresh body and compose bitmaps.
        if (FScale == 1) {
            FRenderer->RenewBodyAndCompose();
            ViewBitmaps();
        }

        FBodyBmp->set_PixelFormat(FScale == 1 ? vcl::pfDevice : vcl::pf24bit);
        FBodyBmp->SetSize(FBmpWidth, FBmpHeight);
        FBodyBmp->get_Canvas()->set_Font(get_Font());
        FBodyBmp->set_Transparent(true);
        FBodyBmp->set_TransparentColor(FBodyColor);

        if (ExtBackground()) DrawPictureInto(FBodyBmp, FBackgroundBmp.get(), get_Color());

        ComposeLikeBody();

        if (FScale == 1) {
            FRenderer->DropOutput();
            ViewBitmaps();
        } else {
            FRenderer->MakeOutput();
            ViewBitmaps();
            FOutputBmp->set_PixelFormat(FBodyBmp->get_PixelFormat());
            FOutputBmp->SetSize(get_CanvasWidth(), get_CanvasHeight());
        }

        Redraw();
    };
    const int before = FScale;
    try {
        change(v ? 3 : 1);
    } catch (...) {
        // No memory for the new bitmaps: the old resolution comes back whole
        // (its bitmaps were there before) and the exception goes on.
        try {
            change(before);
        } catch (...) {
            // The first failure is the one reported.
        }
        throw;
    }
}

void cls_VelmorGauge::DevicePixelRatioChanged() {
    // The constructor lays out once it has set everything.
    if (FLockResize || !FBodyBmp) {
        FDeviceScale = DeviceScale();
        return;
    }
    if (FScale != 1 && !AntiAliasingFits()) {
        // At the new ratio the anti-aliased bitmaps would exceed their pixel
        // budget: single resolution from here on.
        set_AntiAliased(false);
        return;
    }
    UpdateDimensions();
    SizeBitmaps();
    // A background picture is stretched over the body anew at its new size.
    if (ExtBackground()) DrawPictureInto(FBodyBmp, FBackgroundBmp.get(), get_Color());
    Redraw();
}

void cls_VelmorGauge::set_BackgroundBmp(TBitmap* v) {
    VELMOR_GUI_THREAD_ONLY();
    if (!v || v == FBackgroundBmp.get()) return;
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

    DrawPictureInto(FBodyBmp, FBackgroundBmp.get(), get_Color());
    Redraw();
}

void cls_VelmorGauge::CMFontChanged(TMessage&) {
    FBodyBmp->get_Canvas()->set_Font(get_Font());
    // The installed fonts changed: the same font may now draw differently.
    FRenderer->ForgetBody();
    Redraw();
}

}  // namespace velmor
