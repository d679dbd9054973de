// The indicator kinds' shapes (see indicators.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "indicators.h"

namespace velmor {

namespace {

// How far a pen's pixels reach beyond its path: a wide pen covers the
// pixels whose centres lie within half its width of the path (drawn through
// pixel centres for odd widths, along their corners, half a pixel further,
// for even ones), a thin one the pixels its path passes through: within
// width / 2 + 1 pixels either way.
int PenReach(const TIndicatorPen& pen) { return std::max(1, pen.width) / 2 + 1; }

// Beyond this, lines are left to the toolkit's own clipping, whose pixels
// are not bounded as tightly.
constexpr int kFar = 1 << 20;

// A rectangle that holds the box widened by `m` (one more at the right and
// bottom), held within the far bounds.
TRect Widened(const TRect& g, long long m) {
    const auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, -kFar, kFar)); };
    return TRect(clamp(std::min(g.Left, g.Right) - m), clamp(std::min(g.Top, g.Bottom) - m),
                 clamp(std::max(g.Left, g.Right) + m + 1), clamp(std::max(g.Top, g.Bottom) + m + 1));
}

}  // namespace

void TIndicatorPen::ApplyTo(TCanvas* canvas) const {
    vcl::TPen* p = canvas->get_Pen();
    p->set_Width(width);
    p->set_Color(color);
    p->set_Style(static_cast<vcl::TPenStyle>(style));
}

// ---- The needle as a line ---------------------------------------------------------

void TNeedleLine::Draw(TCanvas* canvas) const {
    pen.ApplyTo(canvas);
    canvas->MoveTo(segment.Right, segment.Bottom);
    canvas->LineTo(segment.Left, segment.Top);
}

void TNeedleLine::Reach(TDirtyRegion& region) const {
    const TRect& g = segment;
    if (std::abs(g.Left) >= kFar || std::abs(g.Top) >= kFar || std::abs(g.Right) >= kFar ||
        std::abs(g.Bottom) >= kFar || pen.width > kFar) {
        region.SetFull();
        return;
    }
    region.AddSegment(g.Right, g.Bottom, g.Left, g.Top, PenReach(pen));
}

TRect TNeedleLine::Box() const { return Widened(segment, PenReach(pen)); }

// ---- A needle as a polygon ---------------------------------------------------------

void TNeedlePolygon::Draw(TCanvas* canvas) const {
    vcl::TBrush* b = canvas->get_Brush();
    b->set_Color(color);
    b->set_Style(vcl::bsSolid);
    canvas->get_Pen()->set_Style(vcl::psClear);
    canvas->Polygon(points.data(), count);
}

void TNeedlePolygon::Reach(TDirtyRegion& region) const {
    for (int i = 0; i < count; ++i) {
        const TPoint& p = points[static_cast<std::size_t>(i)];
        if (std::abs(p.x) >= kFar || std::abs(p.y) >= kFar) {
            region.SetFull();
            return;
        }
    }
    // The fill keeps to the pixels whose centres lie inside the points.
    region.AddPolygon(points.data(), count);
}

TRect TNeedlePolygon::Box() const {
    if (count == 0) return TRect();
    long long l = points[0].x, t = points[0].y, r = l, b = t;
    for (int i = 1; i < count; ++i) {
        const TPoint& p = points[static_cast<std::size_t>(i)];
        l = std::min<long long>(l, p.x), r = std::max<long long>(r, p.x);
        t = std::min<long long>(t, p.y), b = std::max<long long>(b, p.y);
    }
    return Widened(TRect(static_cast<int>(std::clamp<long long>(l, -kFar, kFar)),
                         static_cast<int>(std::clamp<long long>(t, -kFar, kFar)),
                         static_cast<int>(std::clamp<long long>(r, -kFar, kFar)),
                         static_cast<int>(std::clamp<long long>(b, -kFar, kFar))),
                   1);
}

// ---- The value's arc ------------------------------------------------------------

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr long long kAll = std::numeric_limits<long long>::max() / 4;

struct TSpan {
    long long lo = -kAll, hi = kAll;  // offsets from the centre's column, both included
    bool Empty() const { return hi < lo; }
};

TSpan Meet(TSpan a, TSpan b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

// A ray's direction from the centre in pixel offsets.
struct TRay {
    double dx, dy;
    explicit TRay(double a) : dx(-std::cos(a)), dy(-std::sin(a)) {}
};

// The offsets px on row offset py on the rising side of the ray (cross(d, p)
// >= 0, d the ray's direction), or on the other side (cross(p, d) >= 0).
TSpan Side(const TRay& d, long long py, bool rising) {
    const double y = static_cast<double>(py);
    // rising: dx * py - dy * px >= 0; else dy * px - dx * py >= 0.
    if (d.dy == 0.0) {
        const bool all = rising ? d.dx * y >= 0.0 : -d.dx * y >= 0.0;
        return all ? TSpan{} : TSpan{1, 0};
    }
    const double t = d.dx * y / d.dy;
    const bool below = rising == (d.dy > 0.0);  // px <= t
    // Held to a range that converts: a threshold beyond it excludes or
    // takes in every pixel of the row alike.
    const double held = std::clamp(t, -1e15, 1e15);
    if (below) return {-kAll, static_cast<long long>(std::floor(held))};
    return {static_cast<long long>(std::ceil(held)), kAll};
}

// The ring's offsets on row offset py: |px| from k to m (false when none).
bool RingRow(double in2, double out2, long long py, long long& k, long long& m) {
    const double y2 = static_cast<double>(py) * static_cast<double>(py);
    if (!(y2 < out2)) return false;
    const auto sq = [](long long v) { return static_cast<double>(v) * static_cast<double>(v); };
    // px * px < out2 - y2, and px * px >= in2 - y2.
    m = static_cast<long long>(std::floor(std::sqrt(out2 - y2)));
    while (m >= 0 && sq(m) + y2 >= out2) --m;
    while (sq(m + 1) + y2 < out2) ++m;
    k = 0;
    if (in2 - y2 > 0) {
        k = static_cast<long long>(std::ceil(std::sqrt(in2 - y2)));
        while (k > 0 && sq(k - 1) + y2 >= in2) --k;
        while (sq(k) + y2 < in2) ++k;
    }
    return m >= 0 && k <= m;
}

// The wedge's offsets on row offset py, in one or two spans (which may
// overlap); how many.
int WedgeRow(const TRay& first, const TRay& last, double span, long long py, TSpan (&out)[2]) {
    if (span >= kTwoPi) {
        out[0] = TSpan{};
        return 1;
    }
    if (span <= kTwoPi / 2) {
        out[0] = Meet(Side(first, py, true), Side(last, py, false));
        return 1;
    }
    out[0] = Side(first, py, true);
    out[1] = Side(last, py, false);
    return 2;
}

// Calls f(py, lo, hi) for each run of the ring's pixels between the two
// angles (from < to) on the rows of offsets py0 .. py1. Runs may overlap:
// filled or added twice, they stand for the same pixels.
template <class F>
void ArcRuns(double inner, double outer, double from, double to, long long py0, long long py1, F&& f) {
    if (!(from < to) || !(outer > 0)) return;
    const double in2 = inner > 0 ? inner * inner : -1.0, out2 = outer * outer;
    const TRay first(from), last(to);
    for (long long py = py0; py <= py1; ++py) {
        long long k = 0, m = 0;
        if (!RingRow(in2, out2, py, k, m)) continue;
        const TSpan ring[2] = {k == 0 ? TSpan{-m, m} : TSpan{-m, -k}, {k, m}};
        TSpan wedge[2];
        const int wedges = WedgeRow(first, last, to - from, py, wedge);
        const int rings = k == 0 ? 1 : 2;
        for (int i = 0; i < rings * wedges; ++i) {
            const TSpan run = Meet(ring[i / wedges], wedge[i % wedges]);
            if (!run.Empty()) f(py, run.lo, run.hi);
        }
    }
}

}  // namespace

static std::pair<long long, long long> ArcRows(const TValueArc& a, double from, double to);

void TValueArc::Draw(TCanvas* canvas) const {
    const TRect clip = canvas->get_ClipRect();
    const TRect box = Box().Intersected(clip);
    if (box.IsEmpty()) return;
    static thread_local std::vector<TRect> rects;
    rects.clear();
    const auto [r0, r1] = ArcRows(*this, from, to);
    ArcRuns(inner, outer, from, to, std::max(r0, static_cast<long long>(box.Top) - center.y),
            std::min(r1, static_cast<long long>(box.Bottom) - 1 - center.y),
            [&](long long py, long long lo, long long hi) {
                const long long l = std::max<long long>(center.x + lo, box.Left);
                const long long r = std::min<long long>(center.x + hi + 1, box.Right);
                const auto y = static_cast<int>(center.y + py);
                if (l < r) rects.emplace_back(static_cast<int>(l), y, static_cast<int>(r), y + 1);
            });
    vcl::TBrush* b = canvas->get_Brush();
    b->set_Color(color);
    b->set_Style(vcl::bsSolid);
    canvas->FillRects(rects.data(), static_cast<int>(rects.size()));
}

namespace {

// Whether some pixel of `r` has its offset (px, py) from `c` within the ring:
// in2 <= px^2 + py^2 < out2 (in2 negative for a disc).
bool MeetsRing(const TRect& r, const TPoint& c, double in2, double out2) {
    const double x0 = static_cast<double>(r.Left) - c.x, x1 = static_cast<double>(r.Right) - 1 - c.x;
    const double y0 = static_cast<double>(r.Top) - c.y, y1 = static_cast<double>(r.Bottom) - 1 - c.y;
    const double nx = std::clamp(0.0, x0, x1), ny = std::clamp(0.0, y0, y1);
    const double fx = std::max(std::abs(x0), std::abs(x1)), fy = std::max(std::abs(y0), std::abs(y1));
    return nx * nx + ny * ny < out2 && fx * fx + fy * fy >= in2;
}

}  // namespace

void TValueArc::DrawWithin(TCanvas* canvas, const TRect* rects, int count) const {
    const TRect box = Box().Intersected(canvas->get_ClipRect());
    if (box.IsEmpty() || !(from < to) || !(outer > 0)) return;
    const double in2 = inner > 0 ? inner * inner : -1.0, out2 = outer * outer;
    const auto [r0, r1] = ArcRows(*this, from, to);
    static thread_local std::vector<TRect> out;
    static thread_local std::vector<TRect> band;
    out.clear();
    for (int i = 0; i < count;) {
        // The rectangles of one band that meet the ring, within the box.
        int j = i;
        band.clear();
        for (; j < count && rects[j].Top == rects[i].Top && rects[j].Bottom == rects[i].Bottom; ++j) {
            const TRect r = rects[j].Intersected(box);
            if (!r.IsEmpty() && MeetsRing(r, center, in2, out2)) band.push_back(r);
        }
        const long long top = rects[i].Top, bottom = rects[i].Bottom;
        i = j;
        if (band.empty()) continue;
        ArcRuns(inner, outer, from, to,
                std::max({r0, top - center.y, static_cast<long long>(box.Top) - center.y}),
                std::min({r1, bottom - 1 - center.y, static_cast<long long>(box.Bottom) - 1 - center.y}),
                [&](long long py, long long lo, long long hi) {
                    const auto y = static_cast<int>(center.y + py);
                    for (const TRect& r : band) {
                        const long long l = std::max<long long>(center.x + lo, r.Left);
                        const long long rr = std::min<long long>(center.x + hi + 1, r.Right);
                        if (l < rr) out.emplace_back(static_cast<int>(l), y, static_cast<int>(rr), y + 1);
                    }
                });
    }
    vcl::TBrush* b = canvas->get_Brush();
    b->set_Color(color);
    b->set_Style(vcl::bsSolid);
    canvas->FillRects(out.data(), static_cast<int>(out.size()));
}

// The rows (offsets from the centre's) that the ring's part between the
// angles can reach: its corners, and the ring's top or bottom where the
// angles take them in.
static std::pair<long long, long long> ArcRows(const TValueArc& a, double from, double to) {
    const long long r = static_cast<long long>(std::ceil(a.outer)) + 1;
    if (to - from >= kTwoPi / 2) return {-r, r};
    double lo = 0, hi = 0;
    bool first = true;
    for (const double angle : {from, to})
        for (const double radius : {a.inner, a.outer}) {
            const double y = -radius * std::sin(angle);
            lo = first ? y : std::min(lo, y);
            hi = first ? y : std::max(hi, y);
            first = false;
        }
    // sin = 1 (the top, y = -outer) at pi/2 + 2k pi, sin = -1 at 3 pi/2 + 2k pi.
    const auto within = [&](double at) {
        const double k = std::ceil((from - at) / kTwoPi);
        return at + k * kTwoPi <= to;
    };
    if (within(kTwoPi / 4)) lo = -a.outer;
    if (within(3 * kTwoPi / 4)) hi = a.outer;
    return {std::max(-r, static_cast<long long>(std::floor(lo)) - 2),
            std::min(r, static_cast<long long>(std::ceil(hi)) + 2)};
}

namespace {

// The runs between the angles, one pixel wider either way, into the region.
void AddArc(const TValueArc& a, double from, double to, TDirtyRegion& region) {
    const auto [r0, r1] = ArcRows(a, from, to);
    ArcRuns(a.inner, a.outer, from, to, r0, r1, [&](long long py, long long lo, long long hi) {
        region.AddRect(a.center.x + lo - 1, a.center.y + py, a.center.x + hi + 2, a.center.y + py + 1);
    });
}

bool Sane(const TValueArc& a) {
    return std::isfinite(a.inner) && std::isfinite(a.outer) && a.outer < kFar && std::isfinite(a.from) &&
           std::isfinite(a.to) && std::abs(a.center.x) < kFar && std::abs(a.center.y) < kFar;
}

}  // namespace

void TValueArc::Reach(TDirtyRegion& region) const {
    if (!Sane(*this)) {
        region.SetFull();
        return;
    }
    AddArc(*this, from, to, region);
}

bool TValueArc::ReachChange(const TValueArc& before, TDirtyRegion& region) const {
    if (!(center == before.center) || inner != before.inner || outer != before.outer ||
        color != before.color || !Sane(*this) || !Sane(before) || to - from >= kTwoPi ||
        before.to - before.from >= kTwoPi)
        return false;
    // The pixels between each end's two places (an end that stayed adds none).
    if (from != before.from) AddArc(*this, std::min(from, before.from), std::max(from, before.from), region);
    if (to != before.to) AddArc(*this, std::min(to, before.to), std::max(to, before.to), region);
    return true;
}

TRect TValueArc::Box() const {
    if (!Sane(*this)) return TRect(-kFar, -kFar, kFar, kFar);
    const long long r = static_cast<long long>(std::ceil(outer)) + 1;
    return TRect(static_cast<int>(center.x - r), static_cast<int>(center.y - r),
                 static_cast<int>(center.x + r + 1), static_cast<int>(center.y + r + 1));
}

// ---- A marker disc ----------------------------------------------------------------

void TMarkerDisc::Draw(TCanvas* canvas) const {
    pen.ApplyTo(canvas);
    vcl::TBrush* b = canvas->get_Brush();
    b->set_Color(brushColor);
    b->set_Style(static_cast<vcl::TBrushStyle>(brushStyle));
    canvas->Ellipse(box);
}

void TMarkerDisc::Reach(TDirtyRegion& region) const {
    const long long m = PenReach(pen);
    region.AddRect(box.Left - m, box.Top - m, box.Right + m, box.Bottom + m);
}

TRect TMarkerDisc::Box() const { return Widened(box, PenReach(pen)); }

}  // namespace velmor
