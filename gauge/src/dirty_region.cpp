// TDirtyRegion: a banded superset of changed pixels (see dirty_region.h).
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "dirty_region.h"

namespace velmor {

namespace {

template <int A>
long long FloorToConst(long long v) {
    return v >= 0 ? v / A * A : -((-v + A - 1) / A * A);
}
// v rounded down to a multiple of a; the two alignments in use (single
// pixels, 3 x 3 blocks) without a division at run time.
long long FloorTo(long long v, int a) {
    if (a == 1) return v;
    if (a == 3) return FloorToConst<3>(v);
    return v >= 0 ? v / a * a : -((-v + a - 1) / a * a);
}
long long CeilTo(long long v, int a) { return -FloorTo(-v, a); }

// Spans closer than this many pixels are joined: one wider copy costs less
// than another row of calls.
constexpr int kJoinGap = 8;

}  // namespace

void TDirtyRegion::Reset(int width, int height, int bandHeight, int align) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    align_ = std::max(1, align);
    band_ = std::max(align_, bandHeight / align_ * align_);
    full_ = false;
    empty_ = true;
    const std::size_t n = height_ > 0 ? static_cast<std::size_t>((height_ + band_ - 1) / band_) : 0;
    if (bands_.size() == n) {
        for (std::size_t k = first_; k < last_; ++k) bands_[k].n = 0;
    } else {
        bands_.assign(n, Band{});
    }
    first_ = n;
    last_ = 0;
}

void TDirtyRegion::AddSpan(Band& band, long long x0, long long x1) {
    x0 = std::max<long long>(0, FloorTo(x0, align_));
    x1 = std::min<long long>(width_, CeilTo(x1, align_));
    if (x1 <= x0) return;
    empty_ = false;
    const auto k = static_cast<std::size_t>(&band - bands_.data());
    first_ = std::min(first_, k);
    last_ = std::max(last_, k + 1);
    // The spans stay sorted and more than `gap` apart; the new one swallows
    // every span it overlaps or nearly touches.
    int a = static_cast<int>(x0), b = static_cast<int>(x1);
    const int gap = kJoinGap * align_;
    // The common cases at once: the first span of the band, and one that
    // meets the band's only span (a line's runs, row after row).
    if (band.n == 0) {
        band.x0[0] = a, band.x1[0] = b, band.n = 1;
        return;
    }
    if (band.n == 1 && a <= band.x1[0] + gap && band.x0[0] <= b + gap) {
        band.x0[0] = std::min(a, band.x0[0]), band.x1[0] = std::max(b, band.x1[0]);
        return;
    }
    std::array<int, kMaxSpans + 1> nx0{}, nx1{};
    int out = 0;
    bool placed = false;
    for (int i = 0; i < band.n; ++i) {
        const int s0 = band.x0[i], s1 = band.x1[i];
        if (s1 + gap < a) {
            nx0[out] = s0, nx1[out] = s1, ++out;
        } else if (b + gap < s0) {
            if (!placed) nx0[out] = a, nx1[out] = b, ++out, placed = true;
            nx0[out] = s0, nx1[out] = s1, ++out;
        } else {
            a = std::min(a, s0);
            b = std::max(b, s1);
        }
    }
    if (!placed) nx0[out] = a, nx1[out] = b, ++out;
    if (out > kMaxSpans) {
        // One too many: join the two neighbours with the smallest gap.
        int best = 0;
        for (int i = 1; i + 1 < out; ++i)
            if (nx0[i + 1] - nx1[i] < nx0[best + 1] - nx1[best]) best = i;
        nx1[best] = nx1[best + 1];
        for (int i = best + 1; i + 1 < out; ++i) nx0[i] = nx0[i + 1], nx1[i] = nx1[i + 1];
        --out;
    }
    band.n = out;
    for (int i = 0; i < out; ++i) band.x0[i] = nx0[i], band.x1[i] = nx1[i];
}

void TDirtyRegion::AddRect(long long l, long long t, long long r, long long b) {
    if (full_) return;
    t = std::max<long long>(t, 0);
    b = std::min<long long>(b, height_);
    if (r <= l || b <= t) return;
    const long long first = band_ == 1 ? t : band_ == 3 ? t / 3 : t / band_;
    for (long long k = first; k * band_ < b; ++k) AddSpan(bands_[static_cast<std::size_t>(k)], l, r);
}

void TDirtyRegion::AddSegment(double ax, double ay, double bx, double by, double margin) {
    if (full_) return;
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) {
        SetFull();
        return;
    }
    const double top = std::max(std::min(ay, by) - margin, 0.0);
    const double bottom = std::min(std::max(ay, by) + margin, static_cast<double>(height_));
    if (!(top < bottom)) return;
    const long long first = static_cast<long long>(std::floor(top)) / band_;
    for (long long k = first; k * band_ < bottom; ++k) {
        // The part of the segment within `margin` rows of this band.
        const double y0 = static_cast<double>(k * band_) - margin;
        const double y1 = static_cast<double>(std::min<long long>((k + 1) * band_, height_)) + margin;
        double xlo, xhi;
        if (ay == by) {
            xlo = std::min(ax, bx);
            xhi = std::max(ax, bx);
        } else {
            double t0 = (y0 - ay) / (by - ay), t1 = (y1 - ay) / (by - ay);
            if (t0 > t1) std::swap(t0, t1);
            t0 = std::max(t0, 0.0);
            t1 = std::min(t1, 1.0);
            if (t0 > t1) continue;
            const double xa = ax + t0 * (bx - ax), xb = ax + t1 * (bx - ax);
            xlo = std::min(xa, xb);
            xhi = std::max(xa, xb);
        }
        const double l = std::max(std::floor(xlo - margin), -1.0);
        const double r = std::min(std::ceil(xhi + margin) + 1.0, static_cast<double>(width_) + 1.0);
        if (r <= l) continue;
        AddSpan(bands_[static_cast<std::size_t>(k)], static_cast<long long>(l), static_cast<long long>(r));
    }
}

void TDirtyRegion::AddPolygon(const TPoint* points, int count) {
    if (full_ || count <= 0) return;
    double top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min<double>(top, points[i].y);
        bottom = std::max<double>(bottom, points[i].y);
    }
    top = std::max(top, 0.0);
    bottom = std::min(bottom, static_cast<double>(height_));
    if (!(top < bottom)) return;
    const long long first = static_cast<long long>(std::floor(top)) / band_;
    for (long long k = first; k * band_ < bottom; ++k) {
        // The polygon's extent across the band's rows: its points within
        // them and where its edges cross their top and bottom.
        const double y0 = static_cast<double>(k * band_);
        const double y1 = static_cast<double>(std::min<long long>((k + 1) * band_, height_));
        double xlo = std::numeric_limits<double>::infinity(), xhi = -xlo;
        for (int i = 0, j = count - 1; i < count; j = i++) {
            const double ax = points[j].x, ay = points[j].y, bx = points[i].x, by = points[i].y;
            if (std::max(ay, by) < y0 || std::min(ay, by) > y1) continue;
            double t0 = 0.0, t1 = 1.0;
            if (ay != by) {
                t0 = (y0 - ay) / (by - ay);
                t1 = (y1 - ay) / (by - ay);
                if (t0 > t1) std::swap(t0, t1);
                t0 = std::max(t0, 0.0);
                t1 = std::min(t1, 1.0);
            }
            for (const double t : {t0, t1}) {
                const double x = ax + t * (bx - ax);
                xlo = std::min(xlo, x);
                xhi = std::max(xhi, x);
            }
        }
        if (!(xlo <= xhi)) continue;
        // A pixel is filled when its centre x + 0.5 lies in [xlo, xhi):
        // columns ceil(xlo - 0.5) .. ceil(xhi - 0.5) - 1, widened by a
        // hair for the rounding of the crossings above.
        const double l = std::max(std::floor(xlo - 0.5 - 1e-6), -1.0);
        const double r = std::min(std::ceil(xhi - 0.5 + 1e-6), static_cast<double>(width_) + 1.0);
        if (r <= l) continue;
        AddSpan(bands_[static_cast<std::size_t>(k)], static_cast<long long>(l), static_cast<long long>(r));
    }
}

void TDirtyRegion::Add(const TDirtyRegion& o) {
    if (full_ || o.Empty()) return;
    if (o.full_ || width_ != o.width_ || height_ != o.height_ || align_ != o.align_) {
        SetFull();
        return;
    }
    if (band_ != o.band_) {
        o.ForEachRect([this](const TRect& r) { AddRect(r); });
        return;
    }
    for (std::size_t k = o.first_; k < o.last_; ++k)
        for (int i = 0; i < o.bands_[k].n; ++i) AddSpan(bands_[k], o.bands_[k].x0[i], o.bands_[k].x1[i]);
}

bool TDirtyRegion::Intersects(const TRect& r) const {
    if (r.Right <= r.Left || r.Bottom <= r.Top) return false;
    const long long t = std::max(r.Top, 0), b = std::min(r.Bottom, height_);
    const long long l = std::max(r.Left, 0), rr = std::min(r.Right, width_);
    if (b <= t || rr <= l) return false;
    if (full_) return true;
    if (empty_) return false;
    const long long from = std::max<long long>(t / band_, static_cast<long long>(first_));
    const long long to = std::min<long long>((b + band_ - 1) / band_, static_cast<long long>(last_));
    for (long long k = from; k < to; ++k) {
        const Band& band = bands_[static_cast<std::size_t>(k)];
        for (int i = 0; i < band.n; ++i)
            if (band.x0[i] < rr && l < band.x1[i]) return true;
    }
    return false;
}

TRect TDirtyRegion::Bounds() const {
    if (full_) return TRect(0, 0, width_, height_);
    TRect b;
    ForEachRect([&](const TRect& r) { b = b.United(r); });
    return b;
}

}  // namespace velmor
