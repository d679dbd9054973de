// Area resampling (see area_resample.h).
#include "area_resample.h"

#include <algorithm>
#include <cmath>

namespace velmor {

// Works out one side alone; a source pixel's weight in the picture is its column weight times its
// row weight, so two short tables serve the whole area. At scales 2 to 1.5, f is 1.333:
// destination pixel 0 covers 0 to 1.333 and gets weights 192 and 64 on source pixels 0 and 1, and
// pixel 1 covers 1.333 to 2.667 and gets 128 and 128 on pixels 1 and 2.
std::vector<TAreaResampler::TTaps> TAreaResampler::SideTaps(int sourceLength, int sourceScale,
                                                            int destinationLength, double destinationScale) {
    std::vector<TTaps> taps(static_cast<std::size_t>(std::max(destinationLength, 0)));
    // Source pixels per destination pixel.
    const double f = sourceScale / destinationScale;
    for (int j = 0; j < destinationLength; ++j) {
        const double from = j * f, to = (j + 1) * f;
        TTaps& t = taps[static_cast<std::size_t>(j)];
        // Destination pixels past the end of the source fall back to its last pixel.
        t.first = std::min(static_cast<int>(std::floor(from)), std::max(sourceLength - 1, 0));
        // The end is exclusive: when `to` is exactly 4, the last source pixel is 3, not 4.
        const int last = std::min(static_cast<int>(std::ceil(to)) - 1, sourceLength - 1);
        // At least one tap, so that every entry can be weighted, and no more than the arrays hold.
        t.count = std::clamp(last - t.first + 1, 1, kMaxTaps);
        // Each source pixel's share of the destination pixel, in 1/256; the
        // rounding's remainder goes to the largest share.
        double share[kMaxTaps] = {};
        double total = 0;
        for (int k = 0; k < t.count; ++k) {
            const double lo = std::max(from, static_cast<double>(t.first + k));
            const double hi = std::min(to, static_cast<double>(t.first + k + 1));
            share[k] = std::max(hi - lo, 0.0);
            total += share[k];
        }
        int sum = 0, largest = 0;
        for (int k = 0; k < t.count; ++k) {
            // Dividing by the covered total rather than by f keeps full brightness where the
            // source ends inside the destination pixel. With nothing covered, the first tap takes
            // the whole weight.
            const double s = total > 0 ? share[k] / total : (k == 0 ? 1.0 : 0.0);
            t.weight[k] = static_cast<std::uint16_t>(std::lround(s * 256));
            sum += t.weight[k];
            if (t.weight[k] > t.weight[largest]) largest = k;
        }
        // Three equal shares round to 85 each, 255 in all, so the first becomes 86. The exact 256
        // keeps an even colour unchanged and lets Resample divide by a shift.
        t.weight[largest] = static_cast<std::uint16_t>(t.weight[largest] + 256 - sum);
    }
    return taps;
}

// Must run before the other two methods, and again when a size or scale changes. It touches no
// bitmap, so the tables can serve repeated Resample calls.
void TAreaResampler::Prepare(int sourceWidth, int sourceHeight, int sourceScale, int destinationWidth,
                             int destinationHeight, double destinationScale) {
    sourceScale_ = sourceScale;
    destinationScale_ = destinationScale;
    columns_ = SideTaps(sourceWidth, sourceScale, destinationWidth, destinationScale);
    rows_ = SideTaps(sourceHeight, sourceScale, destinationHeight, destinationScale);
}

// Rounds outwards, so that partly covered destination pixels count too: at 2 to 1.5, source
// columns 1 up to 3 give 0.75 to 2.25, hence destination columns 0 up to 3.
vcl::TRect TAreaResampler::DestinationOf(const vcl::TRect& sourceArea) const {
    // Rounding outwards could otherwise turn an empty area into a pixel-wide one.
    if (sourceArea.Right <= sourceArea.Left || sourceArea.Bottom <= sourceArea.Top) return {};
    const double f = destinationScale_ / sourceScale_;
    const auto lo = [f](int v) { return static_cast<int>(std::floor(v * f)); };
    const auto hi = [f](int v) { return static_cast<int>(std::ceil(v * f)); };
    const int w = static_cast<int>(columns_.size()), h = static_cast<int>(rows_.size());
    return {std::clamp(lo(sourceArea.Left), 0, w), std::clamp(lo(sourceArea.Top), 0, h),
            std::clamp(hi(sourceArea.Right), 0, w), std::clamp(hi(sourceArea.Bottom), 0, h)};
}

namespace {

// Three source pixels to two destination pixels a side (anti-aliased at
// ratio 2): every 2 x 2 block of the destination from a 3 x 3 block of the
// source, the corner pixel of the source weighing 4/9 in the destination
// pixel it lies under, the edge middles 2/9 and the centre 1/9, rounded.
void ThreeToTwo(const vcl::TBitmap* source, vcl::TBitmap* destination, int bx0, int bx1, int by0, int by1,
                int bpp) {
    const std::ptrdiff_t step = bpp;
    for (int by = by0; by < by1; ++by) {
        const std::uint8_t* r0 = source->ScanLine(3 * by);
        const std::uint8_t* r1 = source->ScanLine(3 * by + 1);
        const std::uint8_t* r2 = source->ScanLine(3 * by + 2);
        std::uint8_t* o0 = destination->ScanLine(2 * by);
        std::uint8_t* o1 = destination->ScanLine(2 * by + 1);
        for (int bx = bx0; bx < bx1; ++bx) {
            const std::ptrdiff_t s = 3 * step * bx, d = 2 * step * bx;
            for (int c = 0; c < 3; ++c) {
                const unsigned a = r0[s + c], b = r0[s + step + c], e = r0[s + 2 * step + c];
                const unsigned f = r1[s + c], g = r1[s + step + c], h = r1[s + 2 * step + c];
                const unsigned i = r2[s + c], j = r2[s + step + c], k = r2[s + 2 * step + c];
                // The weights add up to 9 and the 4 rounds to nearest: a corner of 255 over black
                // gives 1024 / 9 = 113. The largest result is 255, so the cast loses nothing.
                o0[d + c] = static_cast<std::uint8_t>((4 * a + 2 * b + 2 * f + g + 4) / 9);
                o0[d + step + c] = static_cast<std::uint8_t>((2 * b + 4 * e + g + 2 * h + 4) / 9);
                o1[d + c] = static_cast<std::uint8_t>((2 * f + g + 4 * i + 2 * j + 4) / 9);
                o1[d + step + c] = static_cast<std::uint8_t>((g + 2 * h + 2 * j + 4 * k + 4) / 9);
            }
            // The fourth byte is set to full rather than averaged; the source's is ignored.
            if (bpp == 4) o0[d + 3] = o0[d + step + 3] = o1[d + 3] = o1[d + step + 3] = 0xFF;
        }
    }
}

}  // namespace

void TAreaResampler::Resample(const vcl::TBitmap* source, vcl::TBitmap* destination,
                              const vcl::TRect& area) const {
    // Bounded by the tables as well as the bitmap, since both are indexed by destination pixel.
    // Before Prepare the tables are empty and nothing is drawn.
    const int w = std::min(static_cast<int>(columns_.size()), destination->get_Width());
    const int h = std::min(static_cast<int>(rows_.size()), destination->get_Height());
    const int x0 = std::max(area.Left, 0), x1 = std::min(area.Right, w);
    const int y0 = std::max(area.Top, 0), y1 = std::min(area.Bottom, h);
    if (x1 <= x0 || y1 <= y0 || source->Empty()) return;
    const int bpp = source->get_PixelFormat() == vcl::pf24bit ? 3 : 4;
    // Three to two with whole blocks on both sides: the shares below as exact
    // ninths, in a loop of their own; the blocks that the area touches are
    // done whole.
    if (2 * sourceScale_ == 3 * destinationScale_ && w % 2 == 0 && h % 2 == 0 &&
        source->get_Width() >= w / 2 * 3 && source->get_Height() >= h / 2 * 3) {
        // Columns 3 up to 5 become blocks 1 up to 3, so columns 2 to 5 are written. The even width
        // and height keep this widening inside the destination.
        ThreeToTwo(source, destination, x0 / 2, (x1 + 1) / 2, y0 / 2, (y1 + 1) / 2, bpp);
        return;
    }
    const int sourceRows = source->get_Height();
    for (int y = y0; y < y1; ++y) {
        const TTaps& ty = rows_[static_cast<std::size_t>(y)];
        const std::uint8_t* in[kMaxTaps] = {};
        // Row pointers are fetched once per destination row; a row index past the bitmap repeats
        // its last row.
        for (int k = 0; k < ty.count; ++k) in[k] = source->ScanLine(std::min(ty.first + k, sourceRows - 1));
        std::uint8_t* out = destination->ScanLine(y) + static_cast<std::ptrdiff_t>(bpp) * x0;
        for (int x = x0; x < x1; ++x, out += bpp) {
            const TTaps& tx = columns_[static_cast<std::size_t>(x)];
            std::uint32_t sum[3] = {0, 0, 0};
            for (int ky = 0; ky < ty.count; ++ky) {
                const std::uint8_t* row = in[ky] + static_cast<std::ptrdiff_t>(bpp) * tx.first;
                std::uint32_t line[3] = {0, 0, 0};
                for (int kx = 0; kx < tx.count; ++kx, row += bpp)
                    for (int c = 0; c < 3; ++c) line[c] += tx.weight[kx] * row[c];
                // Both weights are in 1/256, so the sum is in 1/65536; its maximum, 255 * 65536,
                // fits 32 bits.
                for (int c = 0; c < 3; ++c) sum[c] += ty.weight[ky] * line[c];
            }
            // Adding half of 65536 rounds to nearest. A source pixel of 200 weighted 192 both
            // ways, among black ones, gives 112.5 and is stored as 113.
            for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + 32768) >> 16);
            if (bpp == 4) out[3] = 0xFF;
        }
    }
}

}  // namespace velmor
