// Helpers of the drawing tests: pixel reads through the public scan-line
// access, and pixel-set comparisons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "vcl/graphics.h"

namespace gtest_util {

// The colour of pixel (x, y) as 0x00BBGGRR, in either pixel format.
inline vcl::TColor PixelAt(const vcl::TBitmap& bmp, int x, int y) {
    const std::uint8_t* row = bmp.ScanLine(y);
    const int bpp = bmp.get_PixelFormat() == vcl::pf24bit ? 3 : 4;
    const std::uint8_t* p = row + std::ptrdiff_t{x} * bpp;
    return vcl::RGB(p[2], p[1], p[0]);
}

// Writes pixel (x, y) directly.
inline void SetPixel(vcl::TBitmap& bmp, int x, int y, vcl::TColor c) {
    std::uint8_t* row = bmp.ScanLine(y);
    const int bpp = bmp.get_PixelFormat() == vcl::pf24bit ? 3 : 4;
    std::uint8_t* p = row + std::ptrdiff_t{x} * bpp;
    p[0] = static_cast<std::uint8_t>(vcl::GetBValue(c));
    p[1] = static_cast<std::uint8_t>(vcl::GetGValue(c));
    p[2] = static_cast<std::uint8_t>(vcl::GetRValue(c));
    if (bpp == 4) p[3] = 0xFF;
}

// The coordinates of all pixels of colour c.
inline std::set<std::pair<int, int>> PixelsOf(const vcl::TBitmap& bmp, vcl::TColor c) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < bmp.get_Height(); ++y)
        for (int x = 0; x < bmp.get_Width(); ++x)
            if (PixelAt(bmp, x, y) == c) out.insert({x, y});
    return out;
}

// Every pixel as a colour, row by row.
inline std::vector<vcl::TColor> AllPixels(const vcl::TBitmap& bmp) {
    std::vector<vcl::TColor> out;
    for (int y = 0; y < bmp.get_Height(); ++y)
        for (int x = 0; x < bmp.get_Width(); ++x) out.push_back(PixelAt(bmp, x, y));
    return out;
}

// Fills the bitmap with a reproducible pseudo-random picture.
inline void Noise(vcl::TBitmap& bmp, unsigned seed) {
    for (int y = 0; y < bmp.get_Height(); ++y)
        for (int x = 0; x < bmp.get_Width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            SetPixel(bmp, x, y, (seed >> 8) & 0xFFFFFFu);
        }
}

}  // namespace gtest_util
