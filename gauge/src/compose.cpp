// Needle drawing, composition and painting, anti-aliasing and the background
// picture.
//
// Three off-screen bitmaps: FBodyBmp (the dial without the needle, or the
// background picture), FComposeBmp (a copy of the body with the needle and
// the max/min markers over it) and, only while anti-aliased, FOutputBmp (the
// compose bitmap reduced 3:1 by the box filter). Every copy between them and
// onto the control's canvas is a plain SRCCOPY bit-block copy.
#include "Unt_velmorgauge.h"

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

void cls_VelmorGauge::Redraw() {
    if (NoExtBackground()) DrawBody(FBodyBmp->get_Canvas());
    RedrawPointer();
}

void cls_VelmorGauge::RedrawPointer() {
    CopyWhole(FComposeBmp->get_Canvas(), FBodyBmp);
    DrawPointer(FComposeBmp->get_Canvas());
    if (get_AntiAliased()) ResizeBitmap(FComposeBmp, FOutputBmp);
    Paint();
}

void cls_VelmorGauge::DrawPointer(TCanvas* canvas) {
    vcl::TPen* pen = canvas->get_Pen();
    pen->set_Width(FPointerWidth * FScale);
    pen->set_Color(FPointerColor);
    if (!FValidValue) return;

    // The needle: from the hub's radius out to the dial circle.
    PolarToCartesian(FRadius, FHubRadiusPx, FModel.Angle, &FPointerSegment);
    canvas->MoveTo(FPointerSegment.Right, FPointerSegment.Bottom);
    canvas->LineTo(FPointerSegment.Left, FPointerSegment.Top);

    if (!FOptions.Contains(opShowMinMax)) return;

    // Small circles on the dial circle at the largest and the smallest value
    // seen, for values within the scale; the canvas's brush fills them.
    const int d = 2 * FScale;
    const auto marker = [&](double value) {
        if (!(FFullScaleMin <= value && value <= FFullScaleMax)) return;
        PolarToCartesian(FRadius, FRadius, FModel.ValueToAngle(value), &FMarkerSegment);
        const int x = FMarkerSegment.Right, y = FMarkerSegment.Bottom;
        canvas->Ellipse(x - d, y - d, x + d, y + d);
    };
    marker(FMaxValue);
    marker(FMinValue);
}

void cls_VelmorGauge::Paint() {
    TBitmap* finished = FScale == 1 ? FComposeBmp : FOutputBmp;
    if (!finished) return;
    CopyWhole(get_Canvas(), finished);
}

void cls_VelmorGauge::set_AntiAliased(bool v) {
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
    if (ExtBackground() != wasExt && get_Width() == oldWidth && get_Height() == oldHeight)
        UpdateDimensions();

    DrawPictureInto(FBodyBmp, FBackgroundBmp, get_Color());
    Redraw();
}

void cls_VelmorGauge::CMFontChanged(TMessage&) {
    FBodyBmp->get_Canvas()->set_Font(get_Font());
    Redraw();
}

}  // namespace velmor
