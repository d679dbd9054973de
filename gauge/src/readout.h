// The readout: the value as text inside the dial, an indicator kind of its
// own (see indicators.h).
#pragma once

#include <string>

#include "dirty_region.h"
#include "vcl/graphics.h"
#include "vcl/types.h"

namespace velmor {

// The readout is drawn under every other indicator; a large readout's units
// on their own line just after it.
inline constexpr int kSlotReadout = 5;
inline constexpr int kSlotReadoutUnits = 6;

// A text with its top-left corner at `at` in its font (bitmap pixels), its
// glyphs alone (a clear brush). Its smoothed glyph edges blend with what
// lies under them, so it is drawn only over the body restored under all of
// its `bounds` (the renderer sees to that), and leaves the canvas's font as
// it found it.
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
