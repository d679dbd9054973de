// TDirtyRegion: the pixels of a bitmap that changed, as a superset kept in
// horizontal bands with a few column spans each.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "vcl/types.h"

namespace velmor {

using vcl::TPoint;
using vcl::TRect;

// A superset of changed pixels of a bitmap of Width x Height pixels: bands of
// BandHeight rows (the last one shorter), each holding up to kMaxSpans
// disjoint column spans. Spans are widened to multiples of Align columns and
// bands start at multiples of BandHeight (a multiple of Align), so that a
// 3 x 3 box filter sees whole blocks. A region may also be "full".
class TDirtyRegion {
public:
    static constexpr int kMaxSpans = 6;

    // An empty region of the given geometry.
    void Reset(int width, int height, int bandHeight, int align);
    void SetFull() { full_ = true; }
    bool Full() const { return full_; }
    bool Empty() const { return !full_ && empty_; }
    int BandHeight() const { return band_; }
    bool SameGeometry(const TDirtyRegion& o) const {
        return width_ == o.width_ && height_ == o.height_ && band_ == o.band_ && align_ == o.align_;
    }

    // Pixels (l .. r-1, t .. b-1), clipped to the bitmap.
    void AddRect(long long l, long long t, long long r, long long b);
    void AddRect(const TRect& r) { AddRect(r.Left, r.Top, r.Right, r.Bottom); }
    // Every pixel within `margin` of the segment from (ax, ay) to (bx, by).
    void AddSegment(double ax, double ay, double bx, double by, double margin);
    // Every pixel whose centre can lie inside the polygon through the
    // `count` points.
    void AddPolygon(const TPoint* points, int count);
    // The other region's pixels (full when its size or alignment differs;
    // bands of another height are taken rectangle by rectangle).
    void Add(const TDirtyRegion& o);
    // Whether some span of the region meets the rectangle.
    bool Intersects(const TRect& r) const;
    // The smallest rectangle that holds the region (empty for none).
    TRect Bounds() const;

    // Calls f(TRect) for every span as a rectangle (a full region: once,
    // for the whole bitmap). Rectangles do not overlap.
    template <class F>
    void ForEachRect(F&& f) const {
        if (full_) {
            if (width_ > 0 && height_ > 0) f(TRect(0, 0, width_, height_));
            return;
        }
        if (empty_) return;
        for (std::size_t b = first_; b < last_; ++b) {
            const Band& band = bands_[b];
            const int top = static_cast<int>(b) * band_;
            const int bottom = top + band_ < height_ ? top + band_ : height_;
            for (int i = 0; i < band.n; ++i) f(TRect(band.x0[i], top, band.x1[i], bottom));
        }
    }

    // Calls f(x0, x1) for the columns x0 .. x1 - 1 of each span on row y
    // (a full region: the whole row), left to right.
    template <class F>
    void ForEachSpanOnRow(int y, F&& f) const {
        if (y < 0 || y >= height_) return;
        if (full_) {
            f(0, width_);
            return;
        }
        const std::size_t b = static_cast<std::size_t>(y / band_);
        if (empty_ || b < first_ || b >= last_) return;
        const Band& band = bands_[b];
        for (int i = 0; i < band.n; ++i) f(band.x0[i], band.x1[i]);
    }

private:
    struct Band {
        int n = 0;
        std::array<int, kMaxSpans> x0{}, x1{};
    };
    void AddSpan(Band& band, long long x0, long long x1);

    int width_ = 0, height_ = 0, band_ = 1, align_ = 1;
    bool full_ = false, empty_ = true;
    std::vector<Band> bands_;
    // The bands that may hold spans: [first_, last_), so that clearing a
    // region for the next refresh touches only the bands a needle reached.
    std::size_t first_ = 0, last_ = 0;
};

}  // namespace velmor
