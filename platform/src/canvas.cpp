// TCanvas and its surface: drawing primitives on a QImage through a painter
// that stays open between calls.
//
// Pixel model: pixel (x, y) covers [x, x+1) x [y, y+1) of the painter's
// continuous plane, so geometric points are placed at pixel centres (+0.5).
// Anti-aliasing is off for everything except text.
//
// Lines:
//  - The raster engine draws aliased lines one pixel at a time through its
//    blending code (slow for long lines, and very slow on 24-bit images), so
//    lines are put into the pixels here.
//  - A 1-pixel line covers the pixels from its start up to, but not
//    including, its end point: horizontal and vertical ones as one
//    rectangle fill, others stepped in Bresenham order straight into the
//    image.
//  - A wider line covers every pixel whose centre lies within Width / 2 of the
//    segment between the end points: a band Width pixels across with round
//    ends, so that consecutive segments join roundly. It is filled row by
//    row as runs of pixels (for a horizontal line, Width runs: a rectangle
//    fill; for a vertical one, a run per row).
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "surface_p.h"

namespace vcl {

// ---------------------------------------------------------------------------
// Surface

namespace {
// Stamps are unique in the process, so that a stamp never matches one that
// another surface (or an earlier image of this one) had.
std::uint64_t NextStamp() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace

TCanvas::Surface::Surface() : stamp_(NextStamp()) {}

std::uint64_t TCanvas::Surface::Stamp() const {
    if (modified_) {
        stamp_ = NextStamp();
        modified_ = false;
    }
    return stamp_;
}

QPainter* TCanvas::Surface::Begin() {
    Modified();
    if (painter_) {
        if (regionPending_) ApplyClip();
        return painter_.get();
    }
    ForgetRows();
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

void TCanvas::Surface::ClosePainter() {
    painter_->end();
    painter_.reset();
}

void TCanvas::Surface::ApplyClip(bool lazily) {
    regionPending_ = false;
    if (!painter_) return;
    if (clipped && !clipSlabs.empty() && lazily) {
        // Made into a region only when the painter draws under it.
        regionPending_ = true;
    } else if (clipped && !clipSlabs.empty()) {
        QRegion region;
        for (const ClipSlab& slab : clipSlabs)
            for (int i = slab.first; i < slab.first + slab.count; ++i) {
                const ClipRun& run = clipRuns[static_cast<std::size_t>(i)];
                region += QRect(QPoint(run.x0, slab.top), QPoint(run.x1, slab.bottom - 1));
            }
        // (Clipping switched on first: a region replacing the clip of a
        // painter whose clipping was switched off is not kept to.)
        painter_->setClipping(true);
        painter_->setClipRegion(region, Qt::ReplaceClip);
    } else if (clipped) {
        painter_->setClipRect(clip.isValid() ? clip : QRect(0, 0, 0, 0), Qt::ReplaceClip);
    } else {
        painter_->setClipping(false);
    }
}

const TCanvas::Surface::ClipSlab* TCanvas::Surface::SlabOf(int y) const {
    const auto it = std::upper_bound(clipSlabs.begin(), clipSlabs.end(), y,
                                     [](int row, const ClipSlab& slab) { return row < slab.bottom; });
    return it != clipSlabs.end() && it->top <= y ? &*it : nullptr;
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

// Writes runs of one colour straight into the pixels of 32-bit and 24-bit
// images (the raster engine would blend them one pixel at a time), limited
// to `area`; other formats go through the painter's rectangle fill.
class SpanWriter {
public:
    // Whether pixels of the format are written straight (no painter needed).
    static bool Direct(QImage::Format f) { return BytesPerPixel(f) != 0; }
    // Within `area` and, where the surface's clip is made of several
    // rectangles (TCanvas::SetClipRects), within those.
    SpanWriter(QPainter* p, Surface& surface, const QRect& area, const QColor& c)
        : painter_(p), area_(area), color_(c), argb_(c.rgb() | 0xFF000000u) {
        QImage& img = surface.image;
        bpp_ = BytesPerPixel(img.format());
        if (bpp_) {
            bits_ = img.bits();
            bpl_ = img.bytesPerLine();
        }
        for (int i = 0; i < 12; i += 3) {
            four_[i] = static_cast<std::uint8_t>(qBlue(argb_));
            four_[i + 1] = static_cast<std::uint8_t>(qGreen(argb_));
            four_[i + 2] = static_cast<std::uint8_t>(qRed(argb_));
        }
        if (surface.clipped && !surface.clipSlabs.empty()) surface_ = &surface;
    }
    const QRect& area() const { return area_; }
    // The surface whose clip slabs limit the writer further, or null.
    const Surface* slabs() const { return surface_; }
    // Pixels x0 .. x1 (inclusive) of row y.
    void Span(int y, long long x0, long long x1) {
        if (y < area_.top() || y > area_.bottom()) return;
        x0 = std::max<long long>(x0, area_.left());
        x1 = std::min<long long>(x1, area_.right());
        if (x1 < x0) return;
        if (!surface_) {
            Write(y, x0, x1);
            return;
        }
        // Rows come mostly in order: the last slab first.
        if (!slab_ || y < slab_->top || y >= slab_->bottom) slab_ = surface_->SlabOf(y);
        if (!slab_) return;
        for (int i = slab_->first; i < slab_->first + slab_->count; ++i) {
            const Surface::ClipRun& run = surface_->clipRuns[static_cast<std::size_t>(i)];
            if (run.x0 > x1) break;
            const long long a = std::max<long long>(x0, run.x0), b = std::min<long long>(x1, run.x1);
            if (a <= b) Write(y, a, b);
        }
    }
    void Pixel(int x, int y) { Span(y, x, x); }

private:
    void Write(int y, long long x0, long long x1) {
        const int n = static_cast<int>(x1 - x0 + 1);
        if (bpp_ == 4) {
            std::fill_n(reinterpret_cast<QRgb*>(bits_ + y * bpl_) + x0, n, argb_);
        } else if (bpp_ == 3) {
            std::uint8_t* px = bits_ + y * bpl_ + 3 * x0;
            // Four pixels (12 bytes) a store where the run is long enough,
            // the rest two bytes and one a pixel.
            int i = 0;
            for (; i + 4 <= n; i += 4, px += 12) std::memcpy(px, four_, 12);
            for (; i < n; ++i, px += 3) {
                std::memcpy(px, four_, 2);
                px[2] = four_[2];
            }
        } else {
            painter_->fillRect(QRect(static_cast<int>(x0), y, n, 1), color_);
        }
    }
    static int BytesPerPixel(QImage::Format f) {
        if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
            f == QImage::Format_ARGB32_Premultiplied)
            return 4;
        return f == QImage::Format_BGR888 ? 3 : 0;
    }
    QPainter* painter_;
    QRect area_;
    QColor color_;
    QRgb argb_;
    std::uint8_t four_[12];  // four pixels of the colour in 24-bit order
    int bpp_ = 0;
    std::uint8_t* bits_ = nullptr;
    qsizetype bpl_ = 0;
    const Surface* surface_ = nullptr;
    const Surface::ClipSlab* slab_ = nullptr;
};

// Readies the surface for a SpanWriter. 32-bit and 24-bit images take the
// pixels straight, without a painter (opening one costs more than a short
// line or a few runs): `painter` stays null. Other formats go through the
// surface's painter; false when there is none.
bool BeginSpans(Surface* surface, QPainter*& painter) {
    painter = nullptr;
    if (SpanWriter::Direct(surface->image.format())) {
        surface->Modified();
        surface->ForgetRows();  // the writer asks for the pixels' address anew
        return true;
    }
    painter = surface->Begin();
    return painter != nullptr;
}

// A 1-pixel line from (x0, y0) towards (x1, y1), the end point left out, in
// the classic Bresenham pixel order. The caller keeps the coordinates within
// a range where stepping over the whole line is cheap.
void ThinLine(SpanWriter& out, int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        out.Pixel(x0, y0);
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
}

// Narrows [lo, hi] to the x where lo' <= a*x + c <= hi'.
void Constrain(double a, double c, double lower, double upper, double& lo, double& hi) {
    if (a == 0) {
        if (c < lower || c > upper) hi = lo - 1;  // empty
        return;
    }
    double x1 = (lower - c) / a, x2 = (upper - c) / a;
    if (x1 > x2) std::swap(x1, x2);
    lo = std::max(lo, x1);
    hi = std::min(hi, x2);
}

// FillCapsule's shape in floating point, for end points too far out for its
// integer arithmetic: the row sections of this convex shape are single runs,
// found from the two end discs and the straight part.
void FillCapsuleFar(SpanWriter& out, double ax, double ay, double bx, double by, double r) {
    const QRect& area = out.area();
    if (area.isEmpty()) return;
    const double top = std::max(std::min(ay, by) - r, static_cast<double>(area.top()));
    const double bottom = std::min(std::max(ay, by) + r, static_cast<double>(area.bottom()) + 1.0);
    if (bottom < top) return;
    const double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
    const double left = area.left() - 1.0, right = area.right() + 1.0;
    for (int y = static_cast<int>(std::floor(top)); y <= static_cast<int>(std::ceil(bottom)); ++y) {
        const double yc = y + 0.5;
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        for (auto [cx, cy] : {std::pair{ax, ay}, std::pair{bx, by}}) {
            const double d = yc - cy;
            if (std::fabs(d) > r) continue;
            const double h = std::sqrt(r * r - d * d);
            lo = std::min(lo, cx - h);
            hi = std::max(hi, cx + h);
        }
        if (len > 0) {
            double slo = -HUGE_VAL, shi = HUGE_VAL;
            // Projection onto the segment within [0, len^2] ...
            Constrain(dx, (yc - ay) * dy - ax * dx, 0.0, len * len, slo, shi);
            // ... and distance from its line at most r.
            Constrain(-dy, dx * (yc - ay) + dy * ax, -r * len, r * len, slo, shi);
            if (slo <= shi) {
                lo = std::min(lo, slo);
                hi = std::max(hi, shi);
            }
        }
        if (lo > hi) continue;
        // Pixel x is in when its centre x + 0.5 lies in [lo, hi].
        lo = std::clamp(std::ceil(lo - 0.5), left, right);
        hi = std::clamp(std::floor(hi - 0.5), left, right);
        if (lo <= hi) out.Span(y, static_cast<long long>(lo), static_cast<long long>(hi));
    }
}

// The stroke of a wide pen in half pixels, where every quantity is an
// integer: a pixel centre is (2x + 1, 2y + 1), an end point (2x, 2y), plus one
// for odd widths (whose path runs through pixel centres), and the pen's half
// width is its width. Which pixels it covers is decided exactly.
class Capsule {
public:
    // A pixel centre's place against the segment: its offsets (u, v) from
    // the start, the projection t onto the segment and the cross product,
    // all in half pixels, moved a pixel at a time by additions alone.
    struct Probe {
        long long u, v, t, cross;
    };

    Capsule(int width, TPoint a, TPoint b)
        : ax_(2LL * a.x + width % 2),
          ay_(2LL * a.y + width % 2),
          dx_(2LL * (b.x - a.x)),
          dy_(2LL * (b.y - a.y)),
          len2_(dx_ * dx_ + dy_ * dy_),
          r2_(1LL * width * width) {
        // Between the ends a centre is covered when cross^2 <= r2 * len2, that
        // is when |cross| is at most the product's integer square root.
        const long long k = r2_ * len2_;
        auto root = static_cast<long long>(std::sqrt(static_cast<double>(k)));
        while (root > 0 && root * root > k) --root;
        while ((root + 1) * (root + 1) <= k) ++root;
        crossMax_ = root;
    }
    Probe At(long long x, long long y) const {
        const long long u = 2 * x + 1 - ax_, v = 2 * y + 1 - ay_;
        return {u, v, u * dx_ + v * dy_, u * dy_ - v * dx_};
    }
    void Right(Probe& p) const { p.u += 2, p.t += 2 * dx_, p.cross += 2 * dy_; }
    void Left(Probe& p) const { p.u -= 2, p.t -= 2 * dx_, p.cross -= 2 * dy_; }
    void Down(Probe& p) const { p.v += 2, p.t += 2 * dy_, p.cross -= 2 * dx_; }
    // Whether the probed centre lies within the half width of the segment.
    bool In(const Probe& p) const {
        if (len2_ == 0 || p.t <= 0) return p.u * p.u + p.v * p.v <= r2_;
        if (p.t >= len2_) {
            const long long e = p.u - dx_, f = p.v - dy_;
            return e * e + f * f <= r2_;
        }
        return p.cross <= crossMax_ && -p.cross <= crossMax_;
    }
    bool Covers(long long x, long long y) const { return In(At(x, y)); }
    // A covered pixel of row y, if the row has any: one of the two pixels on
    // either side of the point of the row closest to the segment (the
    // section of the row is an interval holding that point).
    bool Seed(long long y, long long& x) const {
        double m = static_cast<double>(ax_);
        if (dy_ != 0) {
            const double s =
                std::clamp(static_cast<double>(2 * y + 1 - ay_) / static_cast<double>(dy_), 0.0, 1.0);
            m += s * static_cast<double>(dx_);
        }
        const auto x0 = static_cast<long long>(std::floor((m - 1.0) / 2.0));
        for (long long k = x0 - 1; k <= x0 + 2; ++k)
            if (Covers(k, y)) {
                x = k;
                return true;
            }
        return false;
    }

private:
    long long ax_, ay_, dx_, dy_, len2_, r2_, crossMax_ = 0;
};

// A run of covered pixels [l, r] of a row, with the probes of its ends.
struct StrokeRun {
    long long l = 0, r = 0;
    Capsule::Probe pl{}, pr{};

    // The ends moved outwards while their neighbours are covered.
    void Widen(const Capsule& shape) {
        for (Capsule::Probe q = pl;; pl = q, --l) {
            shape.Left(q);
            if (!shape.In(q)) break;
        }
        for (Capsule::Probe q = pr;; pr = q, ++r) {
            shape.Right(q);
            if (!shape.In(q)) break;
        }
    }
};

// Moves the run of the previous row onto the next row: the new row's run,
// found by stepping from the old one's ends (no multiplications, square
// roots or divisions between the segment's ends). False when the row holds
// none of the shape. With a half width of at least one pixel, the runs of
// two neighbouring rows share a column: a disc of that radius about the
// segment's point between the rows reaches both rows over more than a pixel;
// beyond an end, a covered pixel's neighbour towards the segment is nearer
// to it. So the new run meets the old one.
bool NextRun(const Capsule& shape, StrokeRun& run) {
    shape.Down(run.pl);
    shape.Down(run.pr);
    if (!shape.In(run.pl)) {
        do {
            ++run.l;
            shape.Right(run.pl);
        } while (run.l <= run.r && !shape.In(run.pl));
        if (run.l > run.r) return false;
    }
    if (run.r < run.l) run.r = run.l, run.pr = run.pl;
    while (!shape.In(run.pr)) --run.r, shape.Left(run.pr);  // l is covered
    run.Widen(shape);
    return true;
}

// Whether the integer walk of the stroke below applies: the pen and the end
// points are near enough that its half-pixel products stay well within 64
// bits, and so is the area.
bool NearStroke(int width, TPoint a, TPoint b, const QRect& area) {
    constexpr int kNear = 1 << 15;
    const auto near = [](long long v) { return v > -kNear && v < kNear; };
    return width <= 4096 && near(a.x) && near(a.y) && near(b.x) && near(b.y) && near(area.left()) &&
           near(area.right()) && near(area.top()) && near(area.bottom());
}

// Calls run(y, x0, x1) for each row of `area` that a wide pen's stroke from
// `a` to `b` reaches (its pixels x0 .. x1, which may lie beyond the area's
// sides), top to bottom: every pixel whose centre lies within half the width
// of the segment between the end points, placed at pixel centres for odd
// widths and at pixel corners for even ones (a rectangle with a half disc at
// each end). Each row of this convex shape is one run; a row's run is found
// by moving the previous row's ends. Needs NearStroke.
template <class Run>
void StrokeRuns(int width, TPoint a, TPoint b, const QRect& area, Run&& run) {
    const Capsule shape(width, a, b);
    // The rows whose centres can lie within the half width: 2y + 1 within
    // `width` half pixels of an end point's doubled row.
    const long long o = width % 2;
    const long long y0 = 2LL * std::min(a.y, b.y) + o - width, y1 = 2LL * std::max(a.y, b.y) + o + width;
    const long long top = std::max<long long>(area.top(), y0 / 2 - 1);
    const long long bottom = std::min<long long>(area.bottom(), y1 / 2 + 1);
    bool inside = false;
    StrokeRun cur;
    for (long long y = top; y <= bottom; ++y) {
        if (!inside) {
            if (!shape.Seed(y, cur.l)) continue;
            cur.r = cur.l;
            cur.pl = cur.pr = shape.At(cur.l, y);
            cur.Widen(shape);
            inside = true;
        } else if (!NextRun(shape, cur)) {
            break;  // below the shape
        }
        run(static_cast<int>(y), cur.l, cur.r);
    }
}

// Whether a wide pen's stroke from `a` to `b` can cover a pixel of the
// slab's rows within one of its runs. A covered pixel's centre lies within
// half the width of the path (the segment, moved by half a pixel for odd
// widths), so the pixel lies within half the width and a pixel of a point
// of the segment whose row is as near the slab's rows.
bool StrokeMeets(int width, TPoint a, TPoint b, const Surface& clip, const Surface::ClipSlab& slab) {
    const double m = width / 2.0 + 1.0;
    const double top = slab.top - m, bottom = slab.bottom + m;
    double t0 = 0.0, t1 = 1.0;
    if (a.y == b.y) {
        if (a.y < top || a.y > bottom) return false;
    } else {
        double s0 = (top - a.y) / static_cast<double>(b.y - a.y),
               s1 = (bottom - a.y) / static_cast<double>(b.y - a.y);
        if (s0 > s1) std::swap(s0, s1);
        t0 = std::max(t0, s0);
        t1 = std::min(t1, s1);
        if (t0 > t1) return false;
    }
    const double xa = a.x + t0 * (b.x - a.x), xb = a.x + t1 * (b.x - a.x);
    const double lo = std::floor(std::min(xa, xb) - m) - 1.0, hi = std::ceil(std::max(xa, xb) + m) + 1.0;
    for (int i = slab.first; i < slab.first + slab.count; ++i) {
        const Surface::ClipRun& run = clip.clipRuns[static_cast<std::size_t>(i)];
        if (run.x0 <= hi && lo <= run.x1) return true;
    }
    return false;
}

// A wide pen's stroke from `a` to `b` (see StrokeRuns), written row by row.
// Under a clip of several rectangles only the rows of its slabs, and of
// those only the slabs whose runs the stroke can meet.
void FillCapsule(SpanWriter& out, int width, TPoint a, TPoint b) {
    const QRect& area = out.area();
    if (area.isEmpty()) return;
    if (!NearStroke(width, a, b, area)) {
        const double o = (width % 2) ? 0.5 : 0.0;
        FillCapsuleFar(out, a.x + o, a.y + o, b.x + o, b.y + o, width / 2.0);
        return;
    }
    const auto span = [&out](int y, long long x0, long long x1) { out.Span(y, x0, x1); };
    const Surface* clip = out.slabs();
    if (!clip) {
        StrokeRuns(width, a, b, area, span);
        return;
    }
    for (const Surface::ClipSlab& slab : clip->clipSlabs) {
        if (slab.top > area.bottom()) break;
        const QRect rows = area & QRect(area.left(), slab.top, area.width(), slab.bottom - slab.top);
        if (!rows.isEmpty() && StrokeMeets(width, a, b, *clip, slab)) StrokeRuns(width, a, b, rows, span);
    }
}

QPen LinePen(const QColor& c, int width) {
    if (width <= 1) {
        QPen pen(c, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setCosmetic(true);
        return pen;
    }
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A 1-pixel horizontal or vertical line from `from` to (x, y), the end pixel
// left out: one rectangle, filled by the painter `p` when it is open, else
// row by row through `out`.
void AxisAlignedLine(SpanWriter& out, QPainter* p, const TPoint& from, int x, int y, const QColor& c,
                     const QImage& img) {
    QRect body;
    if (from.y == y) {
        const long long l = x > from.x ? from.x : static_cast<long long>(x) + 1;
        const long long r = x > from.x ? x : static_cast<long long>(from.x) + 1;
        body = SafeRect(l, y, r, static_cast<long long>(y) + 1, img);
    } else {
        const long long t = y > from.y ? from.y : static_cast<long long>(y) + 1;
        const long long b = y > from.y ? y : static_cast<long long>(from.y) + 1;
        body = SafeRect(x, t, static_cast<long long>(x) + 1, b, img);
    }
    if (body.isEmpty()) return;
    if (p)
        p->fillRect(body, c);
    else
        for (int row = body.top(); row <= body.bottom(); ++row) out.Span(row, body.left(), body.right());
}

// A 1-pixel slanted line from `from` to (x, y), the end pixel left out: stepped
// through `out`, or drawn by the painter (`p`, opened when null) for
// coordinates far out. False when that painter cannot be opened.
bool SlantedLine(Surface* surface, SpanWriter& out, QPainter* p, const TPoint& from, int x, int y,
                 const QColor& c) {
    constexpr int kLimit = 1 << 20;  // beyond this the painter's own line clipping is cheaper
    const bool near = std::abs(from.x) < kLimit && std::abs(from.y) < kLimit && std::abs(x) < kLimit &&
                      std::abs(y) < kLimit;
    if (near) {
        ThinLine(out, from.x, from.y, x, y);
        return true;
    }
    if (!p && !(p = surface->Begin())) return false;
    p->setPen(LinePen(c, 1));
    p->setBrush(Qt::NoBrush);
    p->drawLine(QPointF(from.x + 0.5, from.y + 0.5), QPointF(x + 0.5, y + 0.5));
    return true;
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
    surface_->clipSlabs.clear();
    surface_->clip = ToQRect(r);
    surface_->clipped = true;
    surface_->ApplyClip();
}

namespace {

// The slabs and runs of rectangles given in bands (rows in common only with
// rectangles of the same top and bottom, left to right within a band, bands
// top to bottom); false (the lists left in any state) for other orders.
bool BandedSlabs(const TRect* rects, int count, std::vector<Surface::ClipSlab>& slabs,
                 std::vector<Surface::ClipRun>& runs) {
    for (int i = 0; i < count; ++i) {
        const TRect& r = rects[i];
        if (r.Right <= r.Left || r.Bottom <= r.Top) continue;
        if (!slabs.empty() && slabs.back().top == r.Top && slabs.back().bottom == r.Bottom) {
            if (r.Left <= runs.back().x1) return false;
            ++slabs.back().count;
        } else {
            if (!slabs.empty() && r.Top < slabs.back().bottom) return false;
            slabs.push_back({r.Top, r.Bottom, static_cast<int>(runs.size()), 1});
        }
        runs.push_back({r.Left, r.Right - 1});
    }
    return true;
}

// The same for rectangles in any order: the rows cut wherever a rectangle
// starts or ends, each slab's runs sorted and joined.
void AnySlabs(const TRect* rects, int count, std::vector<Surface::ClipSlab>& slabs,
              std::vector<Surface::ClipRun>& runs) {
    slabs.clear();
    runs.clear();
    std::vector<int> cuts;
    for (int i = 0; i < count; ++i)
        if (rects[i].Right > rects[i].Left && rects[i].Bottom > rects[i].Top) {
            cuts.push_back(rects[i].Top);
            cuts.push_back(rects[i].Bottom);
        }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<Surface::ClipRun> row;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        row.clear();
        for (int i = 0; i < count; ++i) {
            const TRect& r = rects[i];
            if (r.Right > r.Left && r.Top <= cuts[k] && cuts[k + 1] <= r.Bottom)
                row.push_back({r.Left, r.Right - 1});
        }
        if (row.empty()) continue;
        std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.x0 < b.x0; });
        slabs.push_back({cuts[k], cuts[k + 1], static_cast<int>(runs.size()), 0});
        for (const Surface::ClipRun& run : row) {
            if (slabs.back().count > 0 && run.x0 <= runs.back().x1 + 1) {
                runs.back().x1 = std::max(runs.back().x1, run.x1);
                continue;
            }
            runs.push_back(run);
            ++slabs.back().count;
        }
    }
}

}  // namespace

void TCanvas::SetClipRects(const TRect* rects, int count) {
    Surface& s = *surface_;
    s.clipSlabs.clear();
    s.clipRuns.clear();
    if (!rects) count = 0;
    if (!BandedSlabs(rects, count, s.clipSlabs, s.clipRuns)) AnySlabs(rects, count, s.clipSlabs, s.clipRuns);
    QRect bounds;
    for (const Surface::ClipSlab& slab : s.clipSlabs)
        for (int i = slab.first; i < slab.first + slab.count; ++i) {
            const Surface::ClipRun& run = s.clipRuns[static_cast<std::size_t>(i)];
            bounds |= QRect(QPoint(run.x0, slab.top), QPoint(run.x1, slab.bottom - 1));
        }
    s.clip = bounds;
    s.clipped = true;
    s.ApplyClip(true);
}

void TCanvas::ResetClipRect() {
    surface_->clipSlabs.clear();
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
    QImage& img = surface_->image;
    if (img.isNull()) return;
    QPainter* p = nullptr;
    if (!BeginSpans(surface_, p)) return;
    const QColor c = ToQColor(pen_.get_Color());
    const long long half = w / 2;
    const QRect dirty = SafeRect(static_cast<long long>(std::min(from.x, x)) - half - 1,
                                 static_cast<long long>(std::min(from.y, y)) - half - 1,
                                 static_cast<long long>(std::max(from.x, x)) + half + 2,
                                 static_cast<long long>(std::max(from.y, y)) + half + 2, img);
    SpanWriter out(p, *surface_, surface_->DrawableRect(), c);

    if (w == 1) {
        if (from.y == y || from.x == x) {
            AxisAlignedLine(out, p, from, x, y, c, img);
        } else if (!SlantedLine(surface_, out, p, from, x, y, c)) {
            return;
        }
        Notify(surface_, dirty);
        return;
    }

    // Wide pens: the path runs through pixel centres for odd widths and along
    // pixel corners for even ones, so that a horizontal or vertical line is
    // exactly Width pixels across (Width div 2 of them above / left of it).
    FillCapsule(out, w, from, TPoint(x, y));
    Notify(surface_, dirty);
}

bool WideLineRuns(int penWidth, const TPoint& from, const TPoint& to, const TRect& clip,
                  const std::function<void(int y, int x0, int x1)>& run) {
    const QRect area = ToQRect(clip);
    if (penWidth < 2 || !NearStroke(penWidth, from, to, area)) return false;
    if (area.isEmpty()) return true;
    StrokeRuns(penWidth, from, to, area, [&](int y, long long x0, long long x1) {
        x0 = std::max<long long>(x0, area.left());
        x1 = std::min<long long>(x1, area.right());
        if (x0 <= x1) run(y, static_cast<int>(x0), static_cast<int>(x1));
    });
    return true;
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
    const double a1 = std::atan2((cy - y3) / ry, (x3 - cx) / rx) * 180.0 / std::numbers::pi;
    const double a2 = std::atan2((cy - y4) / ry, (x4 - cx) / rx) * 180.0 / std::numbers::pi;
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

// ---------------------------------------------------------------------------
// Polygons

namespace {

// Where the polygon's points lie within this of the origin, the crossings
// are followed row by row in integers (NearEdges): they round as the
// floating-point crossing does (see there).
constexpr int kNearPolygon = 1 << 20;

// An edge's crossings with the row centres, in integers. The fill takes the
// columns from ceil(x - 1/2), x the crossing on row y at y + 1/2:
//   x - 1/2 = xa + M(y) / D,  M(y) = (2y + 1 - 2ya) (xb - xa) - (yb - ya),  D = 2 (yb - ya),
// so the column is xa + ceil(M / D), followed from row to row by adding
// 2 (xb - xa) to M. (The floating-point form, x = xa + (y + 1/2 - ya)
// (xb - xa) / (yb - ya), rounds to the same column within kNearPolygon: a
// crossing whose x - 1/2 is not a whole number lies at least 1 / D from
// one, far beyond the rounding error of its three operations there.)
struct NearEdge {
    long long ya = 0, yb = 0, xa = 0;       // ya < yb
    long long d = 1, qStep = 0, rStep = 0;  // D, and 2 (xb - xa) = qStep D + rStep, 0 <= rStep < D
    long long dx = 0, dy = 0;
    long long q = 0, e = 0;  // ceil(M / D), and q D - M (0 <= e < D)

    NearEdge() = default;
    NearEdge(long long xa0, long long ya0, long long xb, long long yb0)
        : ya(ya0), yb(yb0), xa(xa0), d(2 * (yb0 - ya0)), dx(xb - xa0), dy(yb0 - ya0) {
        const long long s = 2 * dx;
        qStep = s >= 0 ? s / d : -((-s + d - 1) / d);
        rStep = s - qStep * d;
    }
    // Positions the edge at row y.
    void Seek(long long y) {
        const long long m = (2 * y + 1 - 2 * ya) * dx - dy;
        q = m >= 0 ? (m + d - 1) / d : -(-m / d);
        e = q * d - m;
    }
    // On to the next row.
    void Step() {
        q += qStep;
        e -= rStep;
        if (e < 0) {
            ++q;
            e += d;
        }
    }
    long long Column() const { return xa + q; }
};

// A polygon's edges that cross some row centre, for filling its rows: the
// pixels of `area` whose centres lie inside (even-odd rule), row by row: a
// pixel at column x is inside when x + 0.5 lies in [a, b) of a pair of the
// row's edge crossings. A few edges are kept without allocating.
class PolygonRows {
public:
    PolygonRows(const TPoint* pts, int count) {
        if (count > kInline) {
            more_.resize(static_cast<std::size_t>(count));
            moreNear_.resize(static_cast<std::size_t>(count));
            moreXs_.resize(static_cast<std::size_t>(count));
            moreColumns_.resize(static_cast<std::size_t>(count));
            moreOrder_.resize(static_cast<std::size_t>(count));
            moreActive_.resize(static_cast<std::size_t>(count));
            edges_ = more_.data();
            near_ = moreNear_.data();
            xs_ = moreXs_.data();
            columns_ = moreColumns_.data();
            order_ = moreOrder_.data();
            active_ = moreActive_.data();
        }
        top_ = bottom_ = pts[0].y;
        for (int i = 0, j = count - 1; i < count; j = i++) {
            top_ = std::min<long long>(top_, pts[i].y);
            bottom_ = std::max<long long>(bottom_, pts[i].y);
            isNear_ = isNear_ && std::abs(pts[i].x) < kNearPolygon && std::abs(pts[i].y) < kNearPolygon;
            if (pts[i].y == pts[j].y) continue;  // crosses no row centre
            const bool down = pts[j].y < pts[i].y;
            const TPoint& a = down ? pts[j] : pts[i];
            const TPoint& b = down ? pts[i] : pts[j];
            edges_[n_] = Edge{static_cast<double>(a.y), static_cast<double>(b.y), static_cast<double>(a.x),
                              static_cast<double>(b.x)};
            near_[n_] = NearEdge(a.x, a.y, b.x, b.y);
            ++n_;
        }
        // The edges in the order of their first rows.
        for (int i = 0; i < n_; ++i) {
            int k = i;
            for (; k > 0 && near_[order_[k - 1]].ya > near_[i].ya; --k) order_[k] = order_[k - 1];
            order_[k] = i;
        }
    }
    // The rows the points span (top .. bottom - 1 hold row centres inside).
    long long Top() const { return top_; }
    long long Bottom() const { return bottom_; }

    // Fills rows a .. b - 1 within `area` through `out`. Calls that follow
    // one another go down the rows (each `a` at or below the last `b`).
    void Fill(SpanWriter& out, const QRect& area, long long a, long long b) {
        if (isNear_)
            FillNear(out, area, a, b);
        else
            FillFar(out, area, a, b);
    }
    // Whether the pixels filled on rows a .. b - 1 can meet the columns
    // x0 .. x1 of one of the slab's runs: they lie between crossings of
    // edges at heights within [a, b].
    bool Meets(const Surface& clip, const Surface::ClipSlab& slab, long long a, long long b) const {
        double xlo = std::numeric_limits<double>::infinity(), xhi = -xlo;
        for (int e = 0; e < n_; ++e) {
            const Edge& g = edges_[e];
            if (g.yb < static_cast<double>(a) || g.ya > static_cast<double>(b)) continue;
            const double t0 = std::max(0.0, (static_cast<double>(a) - g.ya) / (g.yb - g.ya));
            const double t1 = std::min(1.0, (static_cast<double>(b) - g.ya) / (g.yb - g.ya));
            for (const double t : {t0, t1}) {
                const double x = g.xa + t * (g.xb - g.xa);
                xlo = std::min(xlo, x);
                xhi = std::max(xhi, x);
            }
        }
        if (!(xlo <= xhi)) return false;
        const double lo = std::floor(xlo) - 1.0, hi = std::ceil(xhi) + 1.0;
        for (int i = slab.first; i < slab.first + slab.count; ++i) {
            const Surface::ClipRun& run = clip.clipRuns[static_cast<std::size_t>(i)];
            if (run.x0 <= hi && lo <= run.x1) return true;
        }
        return false;
    }

private:
    struct Edge {
        double ya, yb, xa, xb;  // ya < yb
    };
    static constexpr int kInline = 8;

    void FillFar(SpanWriter& out, const QRect& area, long long a, long long b) {
        const double left = area.left(), right = area.right();
        for (long long y = a; y < b; ++y) {
            const double yc = static_cast<double>(y) + 0.5;
            int m = 0;
            for (int e = 0; e < n_; ++e) {
                const Edge& g = edges_[e];
                if (!(g.ya <= yc && yc < g.yb)) continue;
                // In this form the crossing is rounded once, so a centre that
                // lies exactly on an edge is told the same way every time.
                const double x = g.xa + (yc - g.ya) * (g.xb - g.xa) / (g.yb - g.ya);
                int k = m++;
                for (; k > 0 && xs_[k - 1] > x; --k) xs_[k] = xs_[k - 1];
                xs_[k] = x;
            }
            for (int k = 0; k + 1 < m; k += 2) {
                // Columns whose centres x + 0.5 lie in [xs[k], xs[k + 1]).
                const double lo = std::max(std::ceil(xs_[k] - 0.5), left);
                const double hi = std::min(std::ceil(xs_[k + 1] - 0.5) - 1.0, right);
                if (lo <= hi)
                    out.Span(static_cast<int>(y), static_cast<long long>(lo), static_cast<long long>(hi));
            }
        }
    }
    // Only the edges that cross a row are followed on it (active_, the
    // first `active` of them): an edge joins them at its first row,
    // positioned there, and leaves after its last. Between rows where an
    // edge joins or leaves the same edges cross every row; two of them (a
    // convex shape's rows) are followed in a loop of their own.
    //
    // The edges' state is kept from one call to the next: a later call
    // starts from the edges crossing its first row, those still active
    // positioned again there (Seek puts an edge where stepping would), so a
    // fill in many slabs does not go through every edge's start again.
    void FillNear(SpanWriter& out, const QRect& area, long long a, long long b) {
        const long long left = area.left(), right = area.right();
        int& started = started_;
        int& active = activeCount_;
        if (a != nextRow_)
            for (int i = 0; i < active; ++i) near_[active_[i]].Seek(a);
        for (long long y = a; y < b;) {
            Follow(y, started, active);
            // The rows up to the next change of the edges crossing them.
            long long until = b;
            for (int i = 0; i < active; ++i) until = std::min(until, near_[active_[i]].yb);
            if (started < n_) until = std::min(until, std::max(y + 1, near_[order_[started]].ya));
            if (active == 2)
                FillTwo(out, near_[active_[0]], near_[active_[1]], left, right, y, until);
            else
                FillMany(out, active, left, right, y, until);
            y = until;
        }
        nextRow_ = b;
    }
    // The active edges made those that cross row y: the ones that end
    // before it leave, the ones that start by it (`started` of order_ so
    // far) join.
    void Follow(long long y, int& started, int& active) {
        int kept = 0;
        for (int i = 0; i < active; ++i)
            if (near_[active_[i]].yb > y) active_[kept++] = active_[i];
        active = kept;
        for (; started < n_ && near_[order_[started]].ya <= y; ++started) {
            NearEdge& g = near_[order_[started]];
            if (g.yb <= y) continue;
            g.Seek(y);
            active_[active++] = order_[started];
        }
    }
    // Rows y .. until - 1 between the crossings of two edges. The edges are
    // followed in copies of their own: the pixels written through a byte
    // pointer could be them, so stepping the edges in place would load and
    // store them again around every span.
    static void FillTwo(SpanWriter& out, NearEdge& edge0, NearEdge& edge1, long long left, long long right,
                        long long y, long long until) {
        NearEdge e0 = edge0, e1 = edge1;
        for (; y < until; ++y) {
            const long long c0 = e0.Column(), c1 = e1.Column();
            const long long lo = std::max(std::min(c0, c1), left);
            const long long hi = std::min(std::max(c0, c1) - 1, right);
            if (lo <= hi) out.Span(static_cast<int>(y), lo, hi);
            e0.Step();
            e1.Step();
        }
        edge0 = e0;
        edge1 = e1;
    }
    // Rows y .. until - 1 between pairs of the `active` edges' crossings,
    // taken in order along the row.
    void FillMany(SpanWriter& out, int active, long long left, long long right, long long y,
                  long long until) {
        for (; y < until; ++y) {
            for (int i = 0; i < active; ++i) {
                NearEdge& g = near_[active_[i]];
                const long long c = g.Column();
                int k = i;
                for (; k > 0 && columns_[k - 1] > c; --k) columns_[k] = columns_[k - 1];
                columns_[k] = c;
                g.Step();
            }
            for (int k = 0; k + 1 < active; k += 2) {
                const long long lo = std::max(columns_[k], left);
                const long long hi = std::min(columns_[k + 1] - 1, right);
                if (lo <= hi) out.Span(static_cast<int>(y), lo, hi);
            }
        }
    }

    Edge inlineEdges_[kInline];
    NearEdge inlineNear_[kInline];
    double inlineXs_[kInline];
    long long inlineColumns_[kInline];
    int inlineOrder_[kInline];
    int inlineActive_[kInline];
    std::vector<Edge> more_;
    std::vector<NearEdge> moreNear_;
    std::vector<double> moreXs_;
    std::vector<long long> moreColumns_;
    std::vector<int> moreOrder_, moreActive_;
    Edge* edges_ = inlineEdges_;
    NearEdge* near_ = inlineNear_;
    double* xs_ = inlineXs_;
    long long* columns_ = inlineColumns_;
    int* order_ = inlineOrder_;
    int* active_ = inlineActive_;
    int n_ = 0;
    int started_ = 0, activeCount_ = 0;  // FillNear's edges from call to call
    long long nextRow_ = 0;              // the row the active edges are at
    bool isNear_ = true;
    long long top_ = 0, bottom_ = 0;
};

// Fills the polygon's pixels within `area` (see PolygonRows). Under a clip
// of several rectangles only the rows of its slabs, and of those only the
// slabs whose runs the polygon's rows can meet.
void FillPolygon(SpanWriter& out, const TPoint* pts, int count, const QRect& area) {
    PolygonRows rows(pts, count);
    const long long y0 = std::max<long long>(rows.Top(), area.top());
    const long long y1 = std::min<long long>(rows.Bottom(), static_cast<long long>(area.bottom()) + 1);
    const Surface* clip = out.slabs();
    if (!clip) {
        rows.Fill(out, area, y0, y1);
        return;
    }
    for (const Surface::ClipSlab& slab : clip->clipSlabs) {
        if (slab.top >= y1) break;
        const long long a = std::max<long long>(y0, slab.top), b = std::min<long long>(y1, slab.bottom);
        if (a < b && rows.Meets(*clip, slab, a, b)) rows.Fill(out, area, a, b);
    }
}

}  // namespace

void TCanvas::FillRects(const TRect* rects, int count) {
    if (!rects || count <= 0 || brush_.get_Style() == bsClear) return;
    QImage& img = surface_->image;
    if (img.isNull()) return;
    QPainter* p = nullptr;
    if (!BeginSpans(surface_, p)) return;
    SpanWriter out(p, *surface_, surface_->DrawableRect(), ToQColor(brush_.get_Color()));
    QRect dirty;
    for (int i = 0; i < count; ++i) {
        const TRect& r = rects[i];
        const QRect q = SafeRect(r.Left, r.Top, r.Right, r.Bottom, img) & out.area();
        if (q.isEmpty()) continue;
        for (int y = q.top(); y <= q.bottom(); ++y) out.Span(y, q.left(), q.right());
        dirty |= q;
    }
    if (!dirty.isEmpty()) Notify(surface_, dirty);
}

void TCanvas::Polygon(const TPoint* points, int count) {
    if (!points || count < 2) return;
    QImage& img = surface_->image;
    if (img.isNull()) return;
    if (brush_.get_Style() != bsClear && count >= 3) {
        QPainter* p = nullptr;
        if (BeginSpans(surface_, p)) {
            long long l = points[0].x, t = points[0].y, r = l, b = t;
            for (int i = 1; i < count; ++i) {
                l = std::min<long long>(l, points[i].x), r = std::max<long long>(r, points[i].x);
                t = std::min<long long>(t, points[i].y), b = std::max<long long>(b, points[i].y);
            }
            const QRect area = surface_->DrawableRect() & SafeRect(l, t, r + 1, b + 1, img);
            if (!area.isEmpty()) {
                SpanWriter out(p, *surface_, area, ToQColor(brush_.get_Color()));
                FillPolygon(out, points, count, area);
                Notify(surface_, area);
            }
        }
    }
    if (pen_.get_Style() == psClear) return;
    const TPoint pos = penPos_;
    MoveTo(points[count - 1].x, points[count - 1].y);
    for (int i = 0; i < count; ++i) LineTo(points[i].x, points[i].y);
    penPos_ = pos;
}

namespace {

// The bytes of `area` of the image, row after row.
std::vector<std::uint8_t> AreaBytes(const QImage& image, const QRect& area) {
    const std::size_t bpp = static_cast<std::size_t>(image.depth() / 8);
    const std::size_t row = bpp * static_cast<std::size_t>(area.width());
    std::vector<std::uint8_t> out(row * static_cast<std::size_t>(area.height()));
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(out.data() + row * static_cast<std::size_t>(y),
                    image.constScanLine(area.top() + y) + bpp * static_cast<std::size_t>(area.left()), row);
    return out;
}

// Whether `area` of the image holds `bytes` (as AreaBytes gives them).
bool AreaHolds(const QImage& image, const QRect& area, const std::vector<std::uint8_t>& bytes) {
    const std::size_t bpp = static_cast<std::size_t>(image.depth() / 8);
    const std::size_t row = bpp * static_cast<std::size_t>(area.width());
    if (bytes.size() != row * static_cast<std::size_t>(area.height())) return false;
    for (int y = 0; y < area.height(); ++y)
        if (std::memcmp(bytes.data() + row * static_cast<std::size_t>(y),
                        image.constScanLine(area.top() + y) + bpp * static_cast<std::size_t>(area.left()),
                        row) != 0)
            return false;
    return true;
}

// Puts down the pixels after a remembered drawing that is the same as
// `drawing` over the pixels the image holds now; false when there is none.
bool PutDownRemembered(TCanvas::Surface& s, const TCanvas::Surface::RememberedText& drawing) {
    for (TCanvas::Surface::RememberedText& r : s.rememberedTexts) {
        if (!r.SameDrawing(drawing) || !AreaHolds(s.image, r.area, r.before)) continue;
        const std::size_t bpp = static_cast<std::size_t>(s.image.depth() / 8);
        const std::size_t row = bpp * static_cast<std::size_t>(r.area.width());
        std::uint8_t* bits = s.image.bits();
        for (int y = 0; y < r.area.height(); ++y)
            std::memcpy(bits + (r.area.top() + y) * s.image.bytesPerLine() +
                            bpp * static_cast<std::size_t>(r.area.left()),
                        r.after.data() + row * static_cast<std::size_t>(y), row);
        s.ForgetRows();
        r.used = ++s.textUses;
        ++s.textsPutDown;
        return true;
    }
    return false;
}

// Keeps `drawing` with its pixels after, dropping the least recently used
// texts while the budget is exceeded (a text larger than it is not kept).
void Remember(TCanvas::Surface& s, TCanvas::Surface::RememberedText&& drawing) {
    drawing.after = AreaBytes(s.image, drawing.area);
    drawing.used = ++s.textUses;
    auto& kept = s.rememberedTexts;
    std::erase_if(kept, [&](const TCanvas::Surface::RememberedText& r) { return r.SameDrawing(drawing); });
    const auto bytes = [](const TCanvas::Surface::RememberedText& r) {
        return r.before.size() + r.after.size();
    };
    std::size_t total = bytes(drawing);
    for (const auto& r : kept) total += bytes(r);
    while (total > s.textMemoryBudget && !kept.empty()) {
        const auto oldest = std::min_element(kept.begin(), kept.end(),
                                             [](const auto& a, const auto& b) { return a.used < b.used; });
        total -= bytes(*oldest);
        kept.erase(oldest);
    }
    if (bytes(drawing) <= s.textMemoryBudget) kept.push_back(std::move(drawing));
}

}  // namespace

void TCanvas::set_TextMemory(std::size_t bytes) {
    surface_->textMemoryBudget = bytes;
    if (bytes == 0) surface_->rememberedTexts.clear();
}

std::size_t TCanvas::get_TextMemory() const { return surface_->textMemoryBudget; }

namespace {

// TCanvas::TextBounds for a text of advance width w and line height h in
// `font` (as TextWidth and TextHeight measure them).
TRect TextBoxBounds(const TFont& font, int x, int y, int w, int h, const std::string& text) {
    // Glyphs may overhang their advance box (italics, accents); the
    // toolkit's bounding rectangle covers every pixel of their ink, and the
    // margin the smoothed edges.
    const int m = std::max(2, h / 4);
    QRect r = QRect(x, y, w, h).adjusted(-m, -m, m, m);
    if (HaveGui()) {
        r |= TextInk(font, text).translated(x, y + FontAscent(font)).adjusted(-2, -2, 2, 2);
    }
    return TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

}  // namespace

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
    // With a budget for it, a text drawn before in the same way over the
    // same pixels is put down from its pixels after that drawing.
    const QImage& image = surface_->image;
    // (Not under a clip of several rectangles: the memory tells drawings
    // apart by their clip rectangle.)
    const bool remembering = surface_->textMemoryBudget > 0 && (image.depth() == 24 || image.depth() == 32) &&
                             surface_->clipSlabs.empty();
    QRect bounds;  // the pixels the text can change, where they are needed
    if (remembering || surface_->changed) {
        const TRect b = TextBoxBounds(font_, x, y, w, h, text);
        bounds = QRect(QPoint(b.Left, b.Top), QPoint(b.Right - 1, b.Bottom - 1));
    }
    // A clear brush leaves every pixel but the glyphs' alone: only those
    // are remembered.
    QRect remembered = bounds;
    if (remembering && brush_.get_Style() == bsClear) {
        const TRect b = TextInkBounds(x, y, text);
        remembered = b.IsEmpty() ? QRect() : QRect(QPoint(b.Left, b.Top), QPoint(b.Right - 1, b.Bottom - 1));
    }
    const QFont font = ToQFont(font_);
    const QColor color = ToQColor(font_.get_Color());
    std::optional<Surface::RememberedText> drawing;
    if (remembering) {
        Surface::RememberedText d;
        d.clip = surface_->DrawableRect();
        d.area = remembered & d.clip;
        if (!d.area.isEmpty()) {
            d.text = text;
            d.font = font;
            d.fontColor = color.rgb();
            d.brushClear = brush_.get_Style() == bsClear;
            d.brushColor = ToQColor(brush_.get_Color()).rgb();
            d.origin = QPoint(x, y);
            d.format = image.format();
            drawing = std::move(d);
        }
    }
    if (!drawing || !PutDownRemembered(*surface_, *drawing)) {
        // The pixels under the glyphs (the text box filled), for remembering.
        if (drawing) drawing->before = AreaBytes(image, drawing->area);
        p->setFont(font);
        p->setPen(color);
        p->setBrush(Qt::NoBrush);
        if (const auto glyphs = ShapedText(font_, text)) {
            for (qsizetype i = 0; i < glyphs->runs.size(); ++i) {
                SettleGlyphOutlines(glyphs->faces[static_cast<std::size_t>(i)]);
                p->drawGlyphRun(QPointF(x, y + glyphs->baselineShift), glyphs->runs[i]);
            }
        } else {
            SettleGlyphOutlines(GlyphOutlineFace(QRawFont::fromFont(font)));
            p->drawText(QPoint(x, y + FontAscent(font_)), QString::fromStdString(text));
        }
        if (drawing) Remember(*surface_, std::move(*drawing));
    }
    if (surface_->changed) Notify(surface_, bounds);
}

TRect TCanvas::TextBounds(int x, int y, const std::string& text) const {
    if (text.empty()) return TRect();
    return TextBoxBounds(font_, x, y, TextWidth(text), TextHeight(text), text);
}

TRect TCanvas::TextInkBounds(int x, int y, const std::string& text) const {
    if (text.empty()) return TRect();
    const TFontStyles style = font_.get_Style();
    if (!HaveGui() || style.Contains(fsBold) || style.Contains(fsItalic) || style.Contains(fsUnderline) ||
        style.Contains(fsStrikeOut))
        return TextBounds(x, y, text);
    const auto glyphs = ShapedText(font_, text);
    if (!glyphs) return TextBounds(x, y, text);
    if (glyphs->outlines.isEmpty()) return TRect();
    // Whole pixels around the outlines, and two more for the smoothed
    // edges and the hinting of small glyphs (as TextBounds adds to the ink).
    const QRectF& o = glyphs->outlines;
    return TRect(
        x + static_cast<int>(std::floor(o.left())) - 2, y + static_cast<int>(std::floor(o.top())) - 2,
        x + static_cast<int>(std::ceil(o.right())) + 2, y + static_cast<int>(std::ceil(o.bottom())) + 2);
}

std::uint64_t TCanvas::get_ChangeStamp() const { return surface_->Stamp(); }

int TCanvas::TextWidth(const std::string& text) const {
    if (text.empty()) return 0;
    if (!HaveGui()) {
        // No font database without the application object: an estimate.
        const int em = std::abs(font_.get_Height() ? font_.get_Height() : 11);
        return static_cast<int>(text.size()) * em / 2;
    }
    return TextAdvance(font_, text);
}

int TCanvas::TextHeight(const std::string&) const {
    if (!HaveGui()) {
        const int h = font_.get_Height() ? font_.get_Height() : -11;
        return h < 0 ? (-h * 6 + 4) / 5 : h;
    }
    return FontLineHeight(font_);
}

void TCanvas::Draw(int x, int y, TBitmap* bitmap) {
    if (!bitmap) return;
    StretchDraw(TRect(x, y, x + bitmap->get_Width(), y + bitmap->get_Height()), bitmap);
}

// StretchDraw lives in bitmap.cpp, next to the bitmap's pixel access.

}  // namespace vcl
