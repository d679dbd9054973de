// The indicator kinds' shapes (see indicators.h).
#include <algorithm>
#include <cstdlib>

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
