// What the gauge's pixel and state comparisons read, shared by the
// equivalence test and the fuzz driver: where two bitmaps first differ, the
// control's canvas copied out, and a text of everything observable about a
// gauge apart from its pixels. G is a subclass of the gauge that makes its
// protected state readable.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "vcl/graphics.h"

namespace velmor::teststate {

// Empty when the two bitmaps hold the same size, format and pixel bytes;
// otherwise where they first differ.
inline std::string BitmapDifference(const vcl::TBitmap* a, const vcl::TBitmap* b) {
    if (!a || !b) return a == b ? "" : "one bitmap is missing";
    if (a->get_Width() != b->get_Width() || a->get_Height() != b->get_Height()) return "sizes differ";
    if (a->get_PixelFormat() != b->get_PixelFormat()) return "pixel formats differ";
    const int bpp = a->BytesPerPixel();
    const std::size_t bytes = static_cast<std::size_t>(bpp) * a->get_Width();
    for (int y = 0; y < a->get_Height(); ++y) {
        const std::uint8_t* ra = a->ScanLine(y);
        const std::uint8_t* rb = b->ScanLine(y);
        if (std::memcmp(ra, rb, bytes) == 0) continue;
        for (std::size_t i = 0; i < bytes; ++i)
            if (ra[i] != rb[i]) {
                std::ostringstream s;
                s << "first at pixel (" << i / bpp << ", " << y << ") byte " << i % bpp << ": " << int(ra[i])
                  << " vs " << int(rb[i]);
                return s.str();
            }
    }
    return "";
}

// What the control's canvas holds (its top-left `w` x `h` pixels of the
// canvas, by default all of it), copied into a bitmap.
template <class G>
std::unique_ptr<vcl::TBitmap> Shown(G* g, int w = -1, int h = -1) {
    if (w < 0) w = g->get_CanvasWidth();
    if (h < 0) h = g->get_CanvasHeight();
    auto bmp = std::make_unique<vcl::TBitmap>();
    bmp->SetSize(w, h);
    vcl::BitBlt(bmp->get_Canvas(), 0, 0, w, h, g->get_Canvas(), 0, 0, vcl::SRCCOPY);
    return bmp;
}

inline std::string Rect(const vcl::TRect& r) {
    std::ostringstream s;
    s << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
    return s.str();
}

// The canvas state that drawing reads or leaves behind.
inline std::string CanvasState(vcl::TCanvas* c) {
    std::ostringstream s;
    const vcl::TFont* f = c->get_Font();
    s << "pen " << c->get_Pen()->get_Color() << "/" << c->get_Pen()->get_Width() << "/"
      << c->get_Pen()->get_Style() << " brush " << c->get_Brush()->get_Color() << "/"
      << c->get_Brush()->get_Style() << " font " << f->get_Name() << "/" << f->get_Height() << "/"
      << f->get_Color() << "/" << f->get_Style().Mask() << "/" << f->get_Pitch() << "/"
      << f->get_PixelsPerInch() << " pos " << c->get_PenPos().x << "," << c->get_PenPos().y << " clip "
      << Rect(c->get_ClipRect());
    return s.str();
}

// Everything observable about a gauge apart from its pixels.
template <class G>
std::string GaugeState(G* g) {
    std::ostringstream s;
    s.precision(17);
    s << "value " << g->get_Value() << " valid " << g->get_ValidValue() << " max " << g->get_MaxValue()
      << " min " << g->get_MinValue() << " band " << g->get_CurrentBand() << " band index "
      << g->get_CurrentBandIndex() << " hint " << g->get_Hint() << " caption " << g->get_Caption() << " aa "
      << g->get_AntiAliased() << " size " << g->get_Width() << "x" << g->get_Height() << "\n";
    s << "model " << g->FModel.Angle << " " << g->FModel.Target << " " << g->FModel.Velocity << " "
      << g->FModel.Gain << " " << g->FModel.Offset << " timer " << g->FDynTimer->get_Enabled() << "\n";
    s << "pointer " << Rect(g->FPointerSegment) << " marker " << Rect(g->FMarkerSegment) << " centre "
      << g->FCenter.x << "," << g->FCenter.y << " radius " << g->FRadius << " bmp " << g->FBmpWidth << "x"
      << g->FBmpHeight << "\n";
    s << "body canvas " << CanvasState(g->FBodyBmp->get_Canvas()) << "\n";
    s << "compose canvas " << CanvasState(g->FComposeBmp->get_Canvas()) << "\n";
    s << "control canvas " << CanvasState(g->get_Canvas()) << "\n";
    s << "bitmaps " << g->FBodyBmp->get_Transparent() << g->FBodyBmp->get_TransparentColor() << " "
      << g->FComposeBmp->get_Transparent() << g->FComposeBmp->get_TransparentColor() << " output "
      << (g->FOutputBmp != nullptr);
    return s.str();
}

}  // namespace velmor::teststate
