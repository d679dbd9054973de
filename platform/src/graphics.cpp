/*
 * Keeps a bitmap's pixels in a QImage and opens a QPainter on that image only when one is asked
 * for. The bitmap owns the surface holding both, and its canvas merely points to that surface.
 * Code that replaces the image or hands out its rows ends the painter first, so painting and
 * direct pixel access take turns.
 */
#include <QImage>

#include "surface_p.h"

namespace vcl {

// The painter stays open between calls, so its pen, clip and other state last until End.
QPainter* TCanvas::Surface::Begin() {
    if (!painter_) painter_ = std::make_unique<QPainter>(&image);
    return painter_.get();
}
void TCanvas::Surface::End() { painter_.reset(); }
// A QPainter must be finished before the image it paints on goes, whatever the order of the
// members.
TCanvas::Surface::~Surface() { End(); }

namespace {
class SurfaceCanvas : public TCanvas {
public:
    explicit SurfaceCanvas(Surface* s) : TCanvas(s) {}
};
}  // namespace

// The canvas keeps the bare pointer, so the surface must outlive it.
std::unique_ptr<TCanvas> CreateCanvas(TCanvas::Surface* surface) {
    return std::make_unique<SurfaceCanvas>(surface);
}

TFont::TFont() = default;
TFont::~TFont() = default;
// Handlers receive a null sender and cannot learn from it which font changed.
void TFont::Changed() { if (OnChange) OnChange(nullptr); }
void TFont::set_Name(const std::string& v) { name_ = v; }
int TFont::get_Size() const { return 8; }
void TFont::set_Size(int) {}
void TFont::set_Height(int v) { height_ = v; }
void TFont::set_Color(TColor v) { color_ = v; }
void TFont::set_Style(TFontStyles v) { style_ = v; }
void TFont::set_Pitch(TFontPitch v) { pitch_ = v; }
void TFont::set_PixelsPerInch(int v) { ppi_ = v; }
void TFont::Assign(const TFont&) {}

TCanvas::TCanvas(Surface* surface) : surface_(surface) {}
TCanvas::~TCanvas() = default;
TRect TCanvas::get_ClipRect() const { return TRect(); }
void TCanvas::SetClipRect(const TRect&) {}
void TCanvas::ResetClipRect() {}
void TCanvas::FillRect(const TRect&) {}
void TCanvas::MoveTo(int x, int y) { penPos_ = TPoint(x, y); }
void TCanvas::LineTo(int x, int y) { penPos_ = TPoint(x, y); }
void TCanvas::Arc(int, int, int, int, int, int, int, int) {}
void TCanvas::Ellipse(int, int, int, int) {}
void TCanvas::TextOut(int, int, const std::string&) {}
int TCanvas::TextWidth(const std::string&) const { return 0; }
int TCanvas::TextHeight(const std::string&) const { return 0; }
void TCanvas::Draw(int, int, TBitmap*) {}
void TCanvas::StretchDraw(const TRect&, TBitmap*) {}

struct TBitmap::Impl {
    TCanvas::Surface surface;
};

TBitmap::TBitmap() : impl_(std::make_unique<Impl>()) {
    impl_->surface.image = QImage(0, 0, QImage::Format_RGB32);
    canvas_ = CreateCanvas(&impl_->surface);
}
// The canvas goes first because it points into the surface that impl_ owns.
TBitmap::~TBitmap() { canvas_.reset(); }
int TBitmap::get_Width() const { return impl_->surface.image.width(); }
int TBitmap::get_Height() const { return impl_->surface.image.height(); }
void TBitmap::set_Width(int v) { SetSize(v, get_Height()); }
void TBitmap::set_Height(int v) { SetSize(get_Width(), v); }
void TBitmap::SetSize(int w, int h) {
    // An open painter would still refer to the image that is replaced below.
    impl_->surface.End();
    QImage img(w, h, impl_->surface.image.format());
    img.fill(Qt::white);
    impl_->surface.image = img;
}
TPixelFormat TBitmap::get_PixelFormat() const { return pfDevice; }
void TBitmap::set_PixelFormat(TPixelFormat) {}
TCanvas* TBitmap::get_Canvas() { return canvas_.get(); }
// The row is not checked here: it must lie between 0 and the height less one. The pointer is good
// only until the image is replaced.
std::uint8_t* TBitmap::ScanLine(int row) {
    impl_->surface.End();
    return impl_->surface.image.scanLine(row);
}
const std::uint8_t* TBitmap::ScanLine(int row) const {
    impl_->surface.End();
    return impl_->surface.image.constScanLine(row);
}
int TBitmap::BytesPerLine() const { return static_cast<int>(impl_->surface.image.bytesPerLine()); }
TColor TBitmap::get_TransparentColor() const { return transparentColor_; }
// Choosing a colour also fixes the mode, even if the colour is unchanged.
void TBitmap::set_TransparentColor(TColor v) { transparentColor_ = v; transparentMode_ = tmFixed; }
void TBitmap::Assign(const TBitmap*) {}
void TBitmap::LoadFromFile(const std::string&) {}
void TBitmap::SaveToFile(const std::string&) const {}

bool BitBlt(TCanvas*, int, int, int, int, TCanvas*, int, int, std::uint32_t) { return true; }

}  // namespace vcl
