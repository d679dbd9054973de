// What the gauge accepts from its callers: the range of its integer inputs,
// and the guard that keeps its public entry points on the GUI thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vcl/controls.h"
#include "vcl/sysutils.h"

namespace velmor::limits {

// Lengths in control pixels (hub radius, pointer width, tick lengths, band
// thickness, margins, padding, and ManualTune's centre, radius and points)
// lie within the control's own extent either way: three times one, on a
// screen of three device pixels per pixel, and sums of a few such stay far
// inside the int range.
inline constexpr int kMaxLength = vcl::MaxControlExtent;
inline bool IsLength(int v) { return v >= -kMaxLength && v <= kMaxLength; }

// The tick counts and their product (the number of sub ticks drawn) lie
// within 10000 either way.
inline constexpr std::int64_t kMaxTicks = 10000;
inline bool AreTickCounts(int main, int sub) {
    const std::int64_t product = static_cast<std::int64_t>(main) * sub;
    return main >= -kMaxTicks && main <= kMaxTicks && sub >= -kMaxTicks && sub <= kMaxTicks &&
           product >= -kMaxTicks && product <= kMaxTicks;
}

// A list of tick values holds at most 200 values, a band list at most 64 bands.
inline constexpr std::size_t kMaxTickValues = 200;
inline constexpr std::size_t kMaxBands = 64;

// The bitmaps of anti-aliasing hold at most 64 M pixels each (about 192 MB
// at three bytes a pixel): beyond that anti-aliasing is refused. `scale` is
// their bitmap pixels per control pixel: 3, times the device scale that
// anti-aliasing takes on a high-density screen.
inline constexpr std::int64_t kMaxAntiAliasedPixels = std::int64_t{64} << 20;
inline bool FitsAntiAliasing(int width, int height, int scale) {
    return (scale * std::int64_t{width}) * (scale * std::int64_t{height}) <= kMaxAntiAliasedPixels;
}

}  // namespace velmor::limits

// The first statement of every public entry point that changes the gauge:
// on any thread but the GUI thread the call is reported and does nothing.
#define VELMOR_GUI_THREAD_ONLY()                                 \
    do {                                                         \
        if (!::vcl::CheckGuiThread(__PRETTY_FUNCTION__)) return; \
    } while (false)
