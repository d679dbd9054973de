// Area resampling of a picture drawn at a whole number of pixels per control
// pixel down to a fractional device pixel ratio (2 to 1.5, say).
//
// Lay the destination over the source, both covering the same control
// pixels: every destination pixel becomes the mean of the source that it
// covers, each source pixel weighted by the part of it that lies under the
// destination pixel (a box filter of fractional width). Lines keep their
// width and their place to a fraction of a device pixel, their edges get one
// step of grey, and nothing is doubled or dropped, which a nearest-pixel
// reduction does to every few rows and columns.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/graphics.h"
#include "vcl/types.h"

namespace velmor {

class TAreaResampler {
public:
    // Pixels per control pixel in the source and in the destination; the
    // destination's at least a sixth of the source's (every destination
    // pixel then takes at most kMaxTaps source pixels a side).
    // A source pixel i of a side covers [i, i + 1) / sourceScale control
    // pixels, a destination pixel j [j, j + 1) / destinationScale.
    void Prepare(int sourceWidth, int sourceHeight, int sourceScale, int destinationWidth,
                 int destinationHeight, double destinationScale);

    // Resamples the destination pixels in `area` (destination pixels,
    // limited to the destination) from `source`. Both bitmaps in the same
    // pixel format (24-bit or 32-bit) and of the sizes given to Prepare.
    void Resample(const vcl::TBitmap* source, vcl::TBitmap* destination, const vcl::TRect& area) const;

    // The destination pixels that source pixels in `sourceArea` reach.
    vcl::TRect DestinationOf(const vcl::TRect& sourceArea) const;

private:
    // The source pixels under one destination pixel of a side and their
    // weights in 1/256, which add up to 256.
    static constexpr int kMaxTaps = 8;
    struct TTaps {
        int first = 0;
        int count = 0;
        std::uint16_t weight[kMaxTaps] = {};
    };
    static std::vector<TTaps> SideTaps(int sourceLength, int sourceScale, int destinationLength,
                                       double destinationScale);

    std::vector<TTaps> columns_, rows_;
    int sourceScale_ = 1;
    double destinationScale_ = 1.0;
};

}  // namespace velmor
