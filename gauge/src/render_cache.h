// What the gauge remembers between refreshes so that Redraw and RedrawPointer
// can redraw, copy, filter and paint only what changed:
//
//  - TDirtyRegion: a set of bitmap pixels, kept as horizontal bands with a
//    few column spans each, always a superset of the pixels that changed;
//  - TBodyKey: every input of DrawBody except the caption; the body may be
//    redrawn in the caption's box alone only while the key is unchanged;
//  - TPointerPlan: what DrawPointer draws (needle, markers, pens, brush);
//  - the change stamps of the bitmaps and of the control's canvas after the
//    gauge last drew on them, which show that nobody else drew there since.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Unt_velmorgauge.h"

namespace velmor {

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
    bool SameGeometry(const TDirtyRegion& o) const {
        return width_ == o.width_ && height_ == o.height_ && band_ == o.band_ && align_ == o.align_;
    }

    // Pixels (l .. r-1, t .. b-1), clipped to the bitmap.
    void AddRect(long long l, long long t, long long r, long long b);
    void AddRect(const TRect& r) { AddRect(r.Left, r.Top, r.Right, r.Bottom); }
    // Every pixel within `margin` of the segment from (ax, ay) to (bx, by).
    void AddSegment(double ax, double ay, double bx, double by, double margin);
    // The other region's pixels (full when its geometry differs).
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
        for (std::size_t b = 0; b < bands_.size(); ++b) {
            const Band& band = bands_[b];
            const int top = static_cast<int>(b) * band_;
            const int bottom = top + band_ < height_ ? top + band_ : height_;
            for (int i = 0; i < band.n; ++i) f(TRect(band.x0[i], top, band.x1[i], bottom));
        }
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
};

// A font as the canvas draws it.
struct TFontKey {
    std::string name;
    int height = 0;
    TColor color = 0;
    unsigned style = 0;
    int pitch = 0;
    int ppi = 0;
    static TFontKey Of(const TFont* f);
    bool operator==(const TFontKey&) const = default;
};

// Every input of DrawBody apart from the caption and the control's Font
// (which only the caption uses). The canvas's clip rectangle and pen style
// are inputs too; the rest of the canvas state is set by DrawBody itself.
struct TBodyKey {
    std::array<TColor, 8> colors{};       // the gauge's colours, resolved
    std::array<TColor, 2> bevelColors{};  // the system's button shadow and highlight
    int bevelOuter = 0, bevelInner = 0;
    unsigned options = 0;
    int scale = 0, bmpWidth = 0, bmpHeight = 0;
    TRect contentRect, dialRect, clipRect;
    TPoint center, midPoint, endPoint, startPoint, highBandPoint, lowBandPoint;
    double radius = 0, hubRadiusPx = 0, angleMin = 0, angleRange = 0, gain = 0, offset = 0;
    int bandPx = 0, subTickPx = 0, mainTickPx = 0, numMainTicks = 0, tickCount = 0, precision = 0;
    int penStyle = 0;
    TFontKey ticksFont;
    char decimalSeparator = 0;  // of the tick numbers' texts
    bool operator==(const TBodyKey&) const = default;
};

// One tick number as last drawn: its text, size and the pixels it can cover.
struct TTickNumber {
    std::string text;
    int width = 0, height = 0;
    TRect bounds;
};

// What DrawPointer draws: element 0 is the needle, 1 and 2 the markers of
// the largest and the smallest value, each either absent or drawn with the
// given pen (and, for markers, brush) over the given segment or box.
struct TPointerElement {
    bool present = false;
    TRect geometry;  // needle: (Left, Top) tip, (Right, Bottom) root; marker: the ellipse's box
    int penWidth = 0;
    TColor penColor = 0;
    int penStyle = 0;
    TColor brushColor = 0;
    int brushStyle = 0;
    bool operator==(const TPointerElement&) const = default;
};

struct TPointerPlan {
    std::array<TPointerElement, 3> elements;
    bool writesPointerSegment = false;  // only while the value is valid
    TRect pointerSegment;               // FPointerSegment after drawing, when written
    bool writesMarkerSegment = false;
    TRect markerSegment;  // FMarkerSegment after drawing, when written
};

struct cls_VelmorGauge::TRenderCache {
    // The inputs of DrawBody into the body bitmap, as they are now.
    static TBodyKey BodyKeyOf(cls_VelmorGauge& g);
    // The text of the tick number at `angle`.
    static std::string NumberText(const cls_VelmorGauge& g, double angle);
    // The rows per band of the gauge's regions (a multiple of its scale).
    static int BandHeight(const cls_VelmorGauge& g) { return g.FScale == 1 ? 16 : 24; }
    // What DrawPointer draws with the canvas as it is now.
    static TPointerPlan PlanOf(const cls_VelmorGauge& g, TCanvas* canvas);
    // DrawPointer's steps for `plan`: pens, segments and pen position as
    // DrawPointer leaves them, but only the elements marked in `draw` drawn;
    // with `stamps`, markers may be put down as remembered stamps.
    static void DrawPlan(cls_VelmorGauge& g, TCanvas* canvas, const TPointerPlan& plan,
                         const std::array<bool, 3>& draw, TRenderCache* stamps);

    // ---- The body as DrawBody last drew it into FBodyBmp ----
    bool bodyKnown = false;       // key, numbers and caption box describe the body
    std::uint64_t bodyStamp = 0;  // FBodyBmp's stamp right after that drawing
    TBodyKey bodyKey;
    std::vector<TTickNumber> numbers;
    std::vector<TRect> subTicks, mainTicks;  // the tick segments as drawn
    std::vector<TPoint> numberCentres;       // where the numbers are centred
    TRect captionBounds;                     // empty when no caption was drawn

    // ---- The last composition ----
    bool composed = false;
    int scale = 0;
    std::uint64_t composedBodyStamp = 0;  // the body it was composed from
    std::uint64_t composeStamp = 0;       // FComposeBmp after it
    std::uint64_t outputStamp = 0;        // FOutputBmp after it (anti-aliased)
    TPointerPlan plan;
    // Body pixels changed since that composition, valid while the body's
    // stamp is bodyChangesStamp.
    bool bodyChangesKnown = false;
    std::uint64_t bodyChangesStamp = 0;
    TDirtyRegion bodyChanges;

    // ---- Painting ----
    // The finished picture changed only within `pending` (output pixels)
    // since it had the stamp pendingBase; Paint consumes it.
    bool pendingKnown = false;
    std::uint64_t pendingBase = 0;
    TDirtyRegion pending;
    // The control's canvas holds the whole finished picture as it was at
    // stamp shownPicture, while the canvas's stamp is shownCanvas.
    bool shownKnown = false;
    std::uint64_t shownCanvas = 0;
    std::uint64_t shownPicture = 0;

    // ---- Marker stamps ----
    // A marker that stays where it is is drawn again whenever the needle
    // passes over it. Its pixels are the same every time (aliased, opaque
    // pen and brush), so after one drawing through the canvas they are
    // remembered as runs of pixel bytes and later copied into place.
    struct TStamp {
        bool known = false;
        bool opaque = false;  // false: the drawing blends, so it is always done anew
        TPointerElement element;
        int width = 0, height = 0, format = 0;  // of the bitmap it was made for
        struct Run {
            int y, x, n;
            std::size_t offset;
        };
        std::vector<Run> runs;
        std::vector<std::uint8_t> bytes;
    };
    std::array<TStamp, 3> stamps;
    std::unique_ptr<TBitmap> stampCanvas;  // a bitmap like the compose bitmap to draw stamps on
    // Puts down marker `k` of `plan` from its stamp, making the stamp first
    // when the marker is unchanged since the last composition; false when it
    // must be drawn through the canvas.
    bool Stamp(TBitmap* target, const TPointerPlan& plan, int k);

    // Scratch storage, kept between refreshes.
    TDirtyRegion scratch;
    std::vector<TRect> blocks;
};

}  // namespace velmor
