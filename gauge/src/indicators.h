// The things drawn over the dial, one type a kind: the value's arc, a needle
// as a line or as a filled polygon, the markers of the largest and smallest
// value as discs. A kind knows its own
// shape: Draw puts it on a canvas, Reach adds every pixel that drawing can
// change to a region of changed pixels (as tightly as the shape allows, so
// that a moving indicator restores little more than it sweeps), and Box is
// a rectangle that holds those pixels.
//
// A kind's values are plain data compared whole: an indicator that compares
// equal from one composition to the next draws the very same pixels.
// Colours are kept resolved (a system colour's palette entry is what the
// pixels show); the canvas's pen and brush as set are the plan's to restore.
#pragma once

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "dirty_region.h"
#include "readout.h"
#include "vcl/graphics.h"
#include "vcl/types.h"

namespace velmor {

using vcl::TCanvas;
using vcl::TColor;
using vcl::TPoint;
using vcl::TRect;

// A pen in bitmap pixels, its colour resolved.
struct TIndicatorPen {
    int width = 0;
    TColor color = 0;
    int style = 0;  // vcl::TPenStyle
    bool operator==(const TIndicatorPen&) const = default;
    void ApplyTo(TCanvas* canvas) const;
};

// The needle as a line from its root at the hub's radius to its tip, drawn
// with the pen (round ends for wide pens).
struct TNeedleLine {
    TRect segment;  // (Left, Top) the tip, (Right, Bottom) the root
    TIndicatorPen pen;
    bool operator==(const TNeedleLine&) const = default;

    void Draw(TCanvas* canvas) const;
    void Reach(TDirtyRegion& region) const;
    TRect Box() const;
};

// A needle as a filled polygon (a tapered bar, a triangle): its points in
// drawing order, filled with its colour over the pixels whose centres lie
// inside.
struct TNeedlePolygon {
    std::array<TPoint, 4> points{};
    int count = 0;
    TColor color = 0;  // resolved
    bool operator==(const TNeedlePolygon&) const = default;

    void Draw(TCanvas* canvas) const;
    void Reach(TDirtyRegion& region) const;
    TRect Box() const;
};

// A disc in the box, outlined with the pen and filled with the brush. Its
// pixels are the same wherever it is drawn over (aliased, opaque), so the
// renderer may keep them as a stamp.
struct TMarkerDisc {
    TRect box;  // the ellipse's box (right and bottom edges outside)
    TIndicatorPen pen;
    TColor brushColor = 0;  // resolved
    int brushStyle = 0;     // vcl::TBrushStyle
    bool operator==(const TMarkerDisc&) const = default;

    void Draw(TCanvas* canvas) const;
    void Reach(TDirtyRegion& region) const;
    TRect Box() const;
};

// An arc of a ring about `center` from angle `from` to `to` (radians, the
// gauge's convention, from < to), filled with its colour: the pixels whose
// offsets from the centre lie at least `inner` and less than `outer` away,
// on the arc's side of both its end rays. Whether a pixel belongs depends
// on the pixel and on each end alone, so two arcs that share an end agree
// on every pixel near it: a moved end changes the pixels between its two
// places only, which is all ReachChange adds.
struct TValueArc {
    TPoint center;
    double inner = 0, outer = 0;
    double from = 0, to = 0;
    TColor color = 0;  // resolved
    bool operator==(const TValueArc&) const = default;

    void Draw(TCanvas* canvas) const;
    // Draw's pixels within the `count` rectangles alone (rectangles of a
    // band share their top and bottom and come one after the other, as a
    // TDirtyRegion gives them): only the rows of the bands whose
    // rectangles meet the ring are worked out.
    void DrawWithin(TCanvas* canvas, const TRect* rects, int count) const;
    void Reach(TDirtyRegion& region) const;
    TRect Box() const;
    // Adds the pixels that differ from the arc `before`; false when that
    // cannot be told from the ends alone (a ring or colour of its own).
    bool ReachChange(const TValueArc& before, TDirtyRegion& region) const;
};

using TIndicatorShape = std::variant<TValueArc, TNeedleLine, TNeedlePolygon, TMarkerDisc, TReadoutText>;

// Where an indicator is drawn among the others (lower first, so under the
// ones that follow) and what it is matched with in the plan of the last
// composition: the same slot is the same indicator.
enum TIndicatorSlot : int {
    kSlotValueArc = 10,
    kSlotFurtherNeedles = 20,  // and up, by the needles' indexes
    kSlotMainNeedle = 100,
    kSlotMaxMarker = 101,
    kSlotMinMarker = 102,
    kSlotOverRange = 110,
};

struct TIndicator {
    int slot = 0;
    TIndicatorShape shape;
    bool operator==(const TIndicator&) const = default;

    void Draw(TCanvas* canvas) const {
        std::visit([canvas](const auto& s) { s.Draw(canvas); }, shape);
    }
    // Draw's pixels within the rectangles alone, for a canvas clipped to
    // them: a kind that can keep to them by itself does the less work.
    void DrawWithin(TCanvas* canvas, const TRect* rects, int count) const {
        if (const auto* arc = std::get_if<TValueArc>(&shape))
            arc->DrawWithin(canvas, rects, count);
        else
            Draw(canvas);
    }
    void Reach(TDirtyRegion& region) const {
        std::visit([&region](const auto& s) { s.Reach(region); }, shape);
    }
    TRect Box() const {
        return std::visit([](const auto& s) { return s.Box(); }, shape);
    }
    // The pixels that differ between `before` (the same slot's indicator
    // of the last composition) and this one: both reaches (true), or less
    // where the kind can tell (false).
    bool ReachChange(const TIndicator& before, TDirtyRegion& region) const {
        const auto* arc = std::get_if<TValueArc>(&shape);
        const auto* was = std::get_if<TValueArc>(&before.shape);
        if (arc && was && arc->ReachChange(*was, region)) return false;
        before.Reach(region);
        Reach(region);
        return true;
    }
};

// The indicators of one composition in drawing order, their slots rising.
using TIndicatorList = std::vector<TIndicator>;

}  // namespace velmor
