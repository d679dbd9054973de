// The readout: the value as text inside the dial, an indicator kind of its
// own (see indicators.h).
#pragma once

#include <string>

#include "dirty_region.h"
#include "vcl/graphics.h"
#include "vcl/types.h"

namespace velmor {

// The readout is drawn over every other indicator, so that the needle never
// hides the number; a large readout's units on their own line just after it.
// (Anti-aliased, the texts are drawn over the finished picture instead, see
// TPointerPlan::overlay, which puts them over everything too.)
inline constexpr int kSlotReadout = 200;
inline constexpr int kSlotReadoutUnits = 201;

// A text with its top-left corner at `at` in its font (in the pixels of the
// bitmap it is drawn on), its glyphs alone (a clear brush). Its smoothed
// glyph edges blend with what lies under them, so it is drawn only over a
// picture restored under all of its `bounds` (the renderer sees to that),
// and leaves the canvas's font as it found it.
struct TReadoutText {
    vcl::TPoint at;
    std::string text;
    // The font as TDrawnFont keeps it: the height in bitmap pixels, the colour
    // as set and resolved.
    std::string fontName;
    int fontHeight = 0;
    vcl::TColor fontColor = 0, fontRgb = 0;
    vcl::TFontStyles fontStyle;
    vcl::TFontPitch fontPitch = vcl::fpDefault;
    int fontPpi = 0;
    vcl::TRect bounds;  // every pixel the text can change
    bool operator==(const TReadoutText&) const = default;

    void Draw(vcl::TCanvas* canvas) const;
    void Reach(TDirtyRegion& region) const { region.AddRect(bounds); }
    vcl::TRect Box() const { return bounds; }
};

}  // namespace velmor
