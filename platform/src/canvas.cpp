// TCanvas and its surface: drawing primitives on a QImage through a painter
// that stays open between calls.
//
// Pixel model: pixel (x, y) covers [x, x+1) x [y, y+1) of the painter's
// continuous plane, so geometric points are placed at pixel centres (+0.5).
// Anti-aliasing is off for everything except text.
//
// Lines:
//  - Horizontal and vertical lines are filled rectangles (the raster engine
//    draws aliased lines one pixel at a time, which is far slower for long
//    and wide lines). A 1-pixel line covers the pixels from its start up to,
//    but not including, its end point. A wider line covers the rectangle
//    between the two end points, Width pixels across (Width div 2 of them
//    above / left of the path), plus a disc of diameter Width centred on each
//    end point: the round caps.
//  - Other 1-pixel lines are stepped pixel by pixel (Bresenham) straight into
//    the image, the end point left out whatever the direction; wider ones go
//    to the painter with a round-capped, round-joined pen.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>

#include "surface_p.h"

namespace vcl {

// ---------------------------------------------------------------------------
// Surface

QPainter* TCanvas::Surface::Begin() {
    if (painter_) return painter_.get();
    if (image.isNull()) return nullptr;
    auto p = std::make_unique<QPainter>();
    if (!p->begin(&image)) return nullptr;
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->setRenderHint(QPainter::TextAntialiasing, true);
    painter_ = std::move(p);
    ApplyClip();
    return painter_.get();
}

void TCanvas::Surface::End() {
    if (!painter_) return;
    painter_->end();
    painter_.reset();
}

void TCanvas::Surface::ApplyClip() {
    if (!painter_) return;
    if (clipped)
        painter_->setClipRect(clip.isValid() ? clip : QRect(0, 0, 0, 0), Qt::ReplaceClip);
    else
        painter_->setClipping(false);
}

QRect TCanvas::Surface::DrawableRect() const {
    QRect r = image.rect();
    if (clipped) r &= clip;
    return r;
}

TCanvas::Surface::~Surface() { End(); }

namespace {

class SurfaceCanvas : public TCanvas {
public:
    explicit SurfaceCanvas(Surface* s) : TCanvas(s) {}
};

using Surface = TCanvas::Surface;

QRect ToQRect(const TRect& r) {
    if (r.Right <= r.Left || r.Bottom <= r.Top) return QRect();
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

void Notify(Surface* s, const QRect& r) {
    if (!s->changed) return;
    const QRect d = r & s->DrawableRect();
    if (!d.isEmpty()) s->changed(d);
}

// A rectangle from possibly huge coordinates, limited to a margin around the
// image so that no integer arithmetic on it can overflow.
QRect SafeRect(long long l, long long t, long long r, long long b, const QImage& img) {
    const long long m = 4;
    l = std::max(l, -m);
    t = std::max(t, -m);
    r = std::min(r, static_cast<long long>(img.width()) + m);
    b = std::min(b, static_cast<long long>(img.height()) + m);
    if (r <= l || b <= t) return QRect();
    return QRect(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l), static_cast<int>(b - t));
}

bool HaveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// Ellipses go through the general path rasteriser (pixel centres sampled):
// the painter's own aliased ellipse routine rounds the box to whole pixels
// and comes out one row short at the top.
void DrawEllipsePath(QPainter* p, const QRectF& r) {
    QPainterPath path;
    path.addEllipse(r);
    p->drawPath(path);
}

void FillDisc(QPainter* p, const QColor& c, double cx, double cy, double d) {
    p->setPen(Qt::NoPen);
    p->setBrush(c);
    DrawEllipsePath(p, QRectF(cx - d / 2, cy - d / 2, d, d));
}

// A 1-pixel line from (x0, y0) towards (x1, y1), the end point left out, in
// the classic Bresenham pixel order, written straight into 32-bit or 24-bit
// images. False when the image format or the size of the line needs the
// painter instead.
bool ThinLine(QImage& img, const QRect& area, const QColor& c, int x0, int y0, int x1, int y1) {
    const bool rgb32 = img.format() == QImage::Format_RGB32 || img.format() == QImage::Format_ARGB32 ||
                       img.format() == QImage::Format_ARGB32_Premultiplied;
    const bool bgr24 = img.format() == QImage::Format_BGR888;
    if (!rgb32 && !bgr24) return false;
    constexpr int kLimit = 1 << 20;  // beyond this the painter's line clipping is cheaper
    for (int v : {x0, y0, x1, y1})
        if (v < -kLimit || v > kLimit) return false;
    if (area.isEmpty()) return true;
    const QRgb argb = c.rgb() | 0xFF000000u;
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        if (area.contains(x0, y0)) {
            if (rgb32) {
                reinterpret_cast<QRgb*>(img.scanLine(y0))[x0] = argb;
            } else {
                std::uint8_t* px = img.scanLine(y0) + 3 * x0;
                px[0] = static_cast<std::uint8_t>(qBlue(argb));
                px[1] = static_cast<std::uint8_t>(qGreen(argb));
                px[2] = static_cast<std::uint8_t>(qRed(argb));
            }
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    return true;
}

QPen LinePen(const QColor& c, int width) {
    if (width <= 1) {
        QPen pen(c, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setCosmetic(true);
        return pen;
    }
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

}  // namespace

std::unique_ptr<TCanvas> CreateCanvas(TCanvas::Surface* surface) {
    return std::make_unique<SurfaceCanvas>(surface);
}

// ---------------------------------------------------------------------------
// TCanvas

TCanvas::TCanvas(Surface* surface) : surface_(surface) {}
TCanvas::~TCanvas() = default;

TRect TCanvas::get_ClipRect() const {
    const QRect r = surface_->DrawableRect();
    if (r.isEmpty()) return TRect();
    return TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

void TCanvas::SetClipRect(const TRect& r) {
    surface_->clip = ToQRect(r);
    surface_->clipped = true;
    surface_->ApplyClip();
}

void TCanvas::ResetClipRect() {
    surface_->clip = QRect();
    surface_->clipped = false;
    surface_->ApplyClip();
}

void TCanvas::FillRect(const TRect& r) {
    if (brush_.get_Style() == bsClear) return;
    const QRect q = SafeRect(r.Left, r.Top, r.Right, r.Bottom, surface_->image);
    if (q.isEmpty()) return;
    QPainter* p = surface_->Begin();
    if (!p) return;
    p->fillRect(q, ToQColor(brush_.get_Color()));
    Notify(surface_, q);
}

void TCanvas::MoveTo(int x, int y) { penPos_ = TPoint(x, y); }

void TCanvas::LineTo(int x, int y) {
    const TPoint from = penPos_;
    penPos_ = TPoint(x, y);
    if (pen_.get_Style() == psClear) return;
    const int w = std::max(1, pen_.get_Width());
    if (w == 1 && from.x == x && from.y == y) return;  // a 1-pixel line of length 0 covers nothing
    QPainter* p = surface_->Begin();
    if (!p) return;
    const QColor c = ToQColor(pen_.get_Color());
    const QImage& img = surface_->image;
    const long long half = w / 2;

    if (from.y == y || from.x == x) {
        const bool horizontal = from.y == y && from.x != x;
        QRect body;
        if (w == 1) {
            if (horizontal) {
                const long long l = x > from.x ? from.x : static_cast<long long>(x) + 1;
                const long long r = x > from.x ? x : static_cast<long long>(from.x) + 1;
                body = SafeRect(l, y, r, static_cast<long long>(y) + 1, img);
            } else {
                const long long t = y > from.y ? from.y : static_cast<long long>(y) + 1;
                const long long b = y > from.y ? y : static_cast<long long>(from.y) + 1;
                body = SafeRect(x, t, static_cast<long long>(x) + 1, b, img);
            }
            if (!body.isEmpty()) p->fillRect(body, c);
            Notify(surface_, body);
            return;
        }
        // Wide: the rectangle between the end points and a round cap at each.
        QRect dirty;
        if (horizontal) {
            const long long l = std::min(from.x, x), r = static_cast<long long>(std::max(from.x, x)) + 1;
            const long long t = y - half;
            body = SafeRect(l - half - 1, t, r + half + 1, t + w, img);  // caps included, for notification
            dirty = body;
            const QRect fill = SafeRect(l, t, r, t + w, img);
            if (!fill.isEmpty()) p->fillRect(fill, c);
            if (!dirty.isEmpty()) {
                const double cy = static_cast<double>(t) + w / 2.0;
                for (int ex : {from.x, x}) {
                    if (ex + half + 1 >= -4 && ex - half - 1 <= img.width() + 4)
                        FillDisc(p, c, ex + 0.5, cy, w);
                }
            }
        } else {
            const long long t = std::min(from.y, y), b = static_cast<long long>(std::max(from.y, y)) + 1;
            const long long l = x - half;
            body = SafeRect(l, t - half - 1, l + w, b + half + 1, img);
            dirty = body;
            const QRect fill = SafeRect(l, t, l + w, b, img);
            if (!fill.isEmpty()) p->fillRect(fill, c);
            if (!dirty.isEmpty()) {
                const double cx = static_cast<double>(l) + w / 2.0;
                for (int ey : {from.y, y}) {
                    if (ey + half + 1 >= -4 && ey - half - 1 <= img.height() + 4)
                        FillDisc(p, c, cx, ey + 0.5, w);
                }
            }
        }
        Notify(surface_, dirty);
        return;
    }

    if (w > 1 || !ThinLine(surface_->image, surface_->DrawableRect(), c, from.x, from.y, x, y)) {
        p->setPen(LinePen(c, w));
        p->setBrush(Qt::NoBrush);
        p->drawLine(QPointF(from.x + 0.5, from.y + 0.5), QPointF(x + 0.5, y + 0.5));
    }
    Notify(surface_, SafeRect(static_cast<long long>(std::min(from.x, x)) - half - 1,
                              static_cast<long long>(std::min(from.y, y)) - half - 1,
                              static_cast<long long>(std::max(from.x, x)) + half + 2,
                              static_cast<long long>(std::max(from.y, y)) + half + 2, img));
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (pen_.get_Style() == psClear) return;
    const int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    if (r - l < 1 || b - t < 1) return;
    QPainter* p = surface_->Begin();
    if (!p) return;
    const int w = std::max(1, pen_.get_Width());
    // The path runs through the centres of the box's outermost pixels.
    const QRectF path(l + 0.5, t + 0.5, r - l - 1.0, b - t - 1.0);
    const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
    // The painter measures arcs in the ellipse's parameter angle; the rays
    // through the two points give geometric angles, so both are converted
    // (they agree on a circle). Screen y grows downwards, angles grow
    // counter-clockwise.
    const double rx = std::max(path.width() / 2.0, 0.5), ry = std::max(path.height() / 2.0, 0.5);
    const double a1 = std::atan2((cy - y3) / ry, (x3 - cx) / rx) * 180.0 / M_PI;
    const double a2 = std::atan2((cy - y4) / ry, (x4 - cx) / rx) * 180.0 / M_PI;
    double span = std::fmod(a2 - a1, 360.0);
    if (span <= 0) span += 360.0;
    if (x3 == x4 && y3 == y4) span = 360.0;
    p->setPen(LinePen(ToQColor(pen_.get_Color()), w));
    p->setBrush(Qt::NoBrush);
    if (span >= 360.0) {
        DrawEllipsePath(p, path);
    } else {
        QPainterPath arc;
        arc.arcMoveTo(path, a1);
        arc.arcTo(path, a1, span);
        p->drawPath(arc);
    }
    const int m = w / 2 + 2;
    Notify(surface_, SafeRect(static_cast<long long>(l) - m, static_cast<long long>(t) - m,
                              static_cast<long long>(r) + m, static_cast<long long>(b) + m, surface_->image));
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    const int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    if (r - l < 1 || b - t < 1) return;
    const bool fill = brush_.get_Style() != bsClear;
    const bool outline = pen_.get_Style() != psClear;
    if (!fill && !outline) return;
    QPainter* p = surface_->Begin();
    if (!p) return;
    // The outline runs through the centres of the box's outermost pixels;
    // the fill covers the pixels inside that path (without a pen, the whole
    // box's inscribed ellipse).
    const QRectF path(l + 0.5, t + 0.5, r - l - 1.0, b - t - 1.0);
    if (fill) {
        p->setPen(Qt::NoPen);
        p->setBrush(ToQColor(brush_.get_Color()));
        DrawEllipsePath(p, outline ? path : QRectF(l, t, r - l, b - t));
    }
    int w = 1;
    if (outline) {
        w = std::max(1, pen_.get_Width());
        p->setPen(LinePen(ToQColor(pen_.get_Color()), w));
        p->setBrush(Qt::NoBrush);
        DrawEllipsePath(p, path);
    }
    const int m = w / 2 + 2;
    Notify(surface_, SafeRect(static_cast<long long>(l) - m, static_cast<long long>(t) - m,
                              static_cast<long long>(r) + m, static_cast<long long>(b) + m, surface_->image));
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    const int w = TextWidth(text);
    const int h = TextHeight(text);
    penPos_ = TPoint(x + w, y);
    QPainter* p = surface_->Begin();
    if (!p || text.empty()) return;
    const QRect box(x, y, w, h);
    if (brush_.get_Style() != bsClear) p->fillRect(box, ToQColor(brush_.get_Color()));
    if (!HaveGui()) {
        Notify(surface_, box);
        return;
    }
    const QFont f = ToQFont(font_);
    const QFontMetrics fm(f);
    p->setFont(f);
    p->setPen(ToQColor(font_.get_Color()));
    p->setBrush(Qt::NoBrush);
    p->drawText(QPoint(x, y + fm.ascent()), QString::fromStdString(text));
    // Glyphs may overhang their advance box a little (italics, accents).
    const int m = std::max(2, h / 4);
    Notify(surface_, box.adjusted(-m, -m, m, m));
}

int TCanvas::TextWidth(const std::string& text) const {
    if (text.empty()) return 0;
    if (!HaveGui()) {
        // No font database without the application object: an estimate.
        const int em = std::abs(font_.get_Height() ? font_.get_Height() : 11);
        return static_cast<int>(text.size()) * em / 2;
    }
    return QFontMetrics(ToQFont(font_)).horizontalAdvance(QString::fromStdString(text));
}

int TCanvas::TextHeight(const std::string&) const {
    if (!HaveGui()) {
        const int h = font_.get_Height() ? font_.get_Height() : -11;
        return h < 0 ? (-h * 6 + 4) / 5 : h;
    }
    return QFontMetrics(ToQFont(font_)).height();
}

void TCanvas::Draw(int x, int y, TBitmap* bitmap) {
    if (!bitmap) return;
    StretchDraw(TRect(x, y, x + bitmap->get_Width(), y + bitmap->get_Height()), bitmap);
}

// StretchDraw lives in bitmap.cpp, next to the bitmap's pixel access.

}  // namespace vcl
