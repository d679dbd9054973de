// Pixel probes on the gauge's bitmaps for the rendering tests: colours read
// through ScanLine in either pixel layout, neighbourhood searches, whole-bitmap
// comparisons and the distance of a pixel from a segment.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "vcl/graphics.h"

namespace velmor::test {

inline int BytesPerPixel(const vcl::TBitmap* bmp) { return bmp->get_PixelFormat() == vcl::pf24bit ? 3 : 4; }

// The plain RGB colour (0x00BBGGRR) of pixel (x, y); clNone outside the bitmap.
inline vcl::TColor PixelAt(const vcl::TBitmap* bmp, int x, int y) {
    if (x < 0 || y < 0 || x >= bmp->get_Width() || y >= bmp->get_Height()) return vcl::clNone;
    const std::uint8_t* p = bmp->ScanLine(y) + std::ptrdiff_t{BytesPerPixel(bmp)} * x;
    return vcl::RGB(p[2], p[1], p[0]);
}

// A colour as it lands in a bitmap (system colours resolved).
inline vcl::TColor Rgb(vcl::TColor c) { return vcl::ColorToRGB(c); }

// Whether some pixel within `radius` (a square) of (x, y) has the colour.
inline bool NearColor(const vcl::TBitmap* bmp, int x, int y, vcl::TColor color, int radius = 1) {
    const vcl::TColor want = Rgb(color);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (PixelAt(bmp, x + dx, y + dy) == want) return true;
    return false;
}

// How many pixels of r (clipped to the bitmap) have / do not have the colour.
inline int CountColor(const vcl::TBitmap* bmp, vcl::TRect r, vcl::TColor color, bool equal = true) {
    const vcl::TColor want = Rgb(color);
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min(r.Right, bmp->get_Width());
    r.Bottom = std::min(r.Bottom, bmp->get_Height());
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) n += (PixelAt(bmp, x, y) == want) == equal;
    return n;
}

inline vcl::TRect Whole(const vcl::TBitmap* bmp) {
    return vcl::TRect(0, 0, bmp->get_Width(), bmp->get_Height());
}

// Every colour that occurs in the bitmap.
inline std::set<vcl::TColor> ColorsOf(const vcl::TBitmap* bmp) {
    std::set<vcl::TColor> colors;
    for (int y = 0; y < bmp->get_Height(); ++y)
        for (int x = 0; x < bmp->get_Width(); ++x) colors.insert(PixelAt(bmp, x, y));
    return colors;
}

// The pixel bytes of every row (padding left out), for exact comparisons.
inline std::vector<std::uint8_t> PixelBytes(const vcl::TBitmap* bmp) {
    std::vector<std::uint8_t> bytes;
    const int rowBytes = BytesPerPixel(bmp) * bmp->get_Width();
    for (int y = 0; y < bmp->get_Height(); ++y) {
        const std::uint8_t* row = bmp->ScanLine(y);
        if (BytesPerPixel(bmp) == 4) {
            // The fourth byte of the device format is unused: compare colours only.
            for (int x = 0; x < bmp->get_Width(); ++x)
                bytes.insert(bytes.end(), row + std::ptrdiff_t{4} * x, row + std::ptrdiff_t{4} * x + 3);
        } else {
            bytes.insert(bytes.end(), row, row + rowBytes);
        }
    }
    return bytes;
}

// Pixels where two bitmaps of the same size differ.
inline std::vector<vcl::TPoint> Differences(const vcl::TBitmap* a, const vcl::TBitmap* b) {
    std::vector<vcl::TPoint> out;
    for (int y = 0; y < a->get_Height(); ++y)
        for (int x = 0; x < a->get_Width(); ++x)
            if (PixelAt(a, x, y) != PixelAt(b, x, y)) out.emplace_back(x, y);
    return out;
}

// Distance of pixel p from the segment a-b.
inline double DistanceToSegment(vcl::TPoint p, vcl::TPoint a, vcl::TPoint b) {
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double wx = p.x - a.x, wy = p.y - a.y;
    const double len2 = vx * vx + vy * vy;
    const double t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(wx - t * vx, wy - t * vy);
}

inline double Distance(vcl::TPoint p, vcl::TPoint q) { return std::hypot(p.x - q.x, p.y - q.y); }

}  // namespace velmor::test
