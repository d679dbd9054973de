// The gauge's drawing: the three drawing bitmaps, what the incremental
// rendering remembers between refreshes, and the steps that draw the body
// and compose the needle over it.
//
// The renderer never reads the gauge. It draws from two snapshots that the
// gauge takes of its settings, each in one place (snapshot.cpp):
//
//  - TBodyInputs: everything the body's drawing reads. Its look (all of it
//    but the caption) is also the key of the body as last drawn: the body
//    may be redrawn in the caption's box alone only while the look is
//    unchanged. As the drawing reads nothing outside the snapshot, the key
//    cannot miss one of its inputs.
//  - TPointerPlan: what the needle's drawing draws (needle, markers, pens,
//    brush), taken once per composition.
//
// Whatever the incremental steps cannot account for (the first picture, new
// or resized bitmaps, drawing by others on any of the bitmaps or on the
// control's canvas, a changed look) takes the whole-frame steps, and both
// give exactly the same pixels and canvas state.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Unt_velmorgauge.h"
#include "area_resample.h"
#include "dirty_region.h"
#include "indicators.h"
#include "vcl/graphics.h"
#include "vcl/sysutils.h"
#include "vcl/types.h"

namespace velmor {

// A font as a value: what TFont::Assign copies, the height in the drawing
// bitmaps' pixels. `rgb` is the colour resolved, so that a system colour's
// change of palette entry shows as a different font.
struct TDrawnFont {
    std::string name;
    int height = 0;
    TColor color = 0;
    TColor rgb = 0;
    vcl::TFontStyles style;
    vcl::TFontPitch pitch = vcl::fpDefault;
    int ppi = 0;

    // `font` drawn at `scale` bitmap pixels per control pixel.
    static TDrawnFont Of(const TFont& font, int scale);
    // Makes `font` this font.
    void ApplyTo(TFont& font) const;
    bool operator==(const TDrawnFont&) const = default;
};

// A band as drawn: an arc of the dial circle counter-clockwise on screen from
// the ray through `from` to the ray through `to`, in `color` (`rgb` resolved).
struct TBandArc {
    TPoint from, to;
    TColor color = 0, rgb = 0;
    bool operator==(const TBandArc&) const = default;
};

// A main tick: its value, its angle (radians) and its label's text.
struct TTickMark {
    double value = 0, angle = 0;
    std::string text;
    bool operator==(const TTickMark&) const = default;
};

// Everything the body's drawing reads apart from the caption and its font.
// Colours are kept as set (the canvas draws them so) and resolved.
struct TLook {
    // Bitmap pixels per control pixel: the anti-aliasing factor (1, or 3
    // while drawn for the 3 x 3 box filter) times the device's factor (the
    // device pixels per control pixel, 1 for now).
    int antiAliasScale = 1;
    int deviceScale = 1;
    int scale = 1;
    int bmpWidth = 0, bmpHeight = 0;

    TColor bodyColor = 0, displayColor = 0, borderColor = 0, ticksColor = 0, hubColor = 0, lowBandColor = 0,
           midBandColor = 0, highBandColor = 0;
    // Those eight and the system's button shadow and highlight, resolved.
    std::array<TColor, 10> rgb{};
    vcl::TBevelCut bevelOuter = vcl::bvNone, bevelInner = vcl::bvNone;
    TOptions options;

    TRect contentRect, dialRect;
    TPoint center, midPoint;
    double radius = 0, hubRadiusPx = 0;
    int bandPx = 0, subTickPx = 0, mainTickPx = 0;

    // The scale as drawn (gauge/src/scale.cpp): the band arcs in drawing
    // order, the sub ticks' angles and the main ticks with their labels.
    std::vector<TBandArc> bands;
    std::vector<double> subTicks;
    std::vector<TTickMark> mainTicks;

    // The label texts are written from these (general format, `precision`
    // digits).
    int precision = 0;
    char decimalSeparator = '.', thousandSeparator = ',';
    TDrawnFont ticksFont;
    // How far each label's box keeps clear of its main tick, 0 .. 1: a ticks
    // font grown with the dial beyond its size (see FitLabels, LabelInset).
    double labelClearance = 0.0;

    // The canvas drawn on: its clip rectangle and pen style are read, the
    // rest of its state is set by the drawing.
    TRect clipRect;
    vcl::TPenStyle penStyle = vcl::psSolid;

    bool Shows(TOption option) const { return options.Contains(option); }
    bool operator==(const TLook&) const = default;
};

struct TBodyInputs {
    TLook look;
    std::string caption;
    TDrawnFont captionFont;  // the control's font
};

// One tick number as last drawn: its text, size and the pixels it can cover.
struct TTickNumber {
    std::string text;
    int width = 0, height = 0;
    TRect bounds;
};

// The body as the drawing last put it into the body bitmap.
struct TBodyRecord {
    std::uint64_t stamp = 0;  // the body bitmap's change stamp right after
    TLook look;
    std::vector<TTickNumber> numbers;
    std::vector<TRect> subTicks, mainTicks;  // the tick segments as drawn
    std::vector<TPoint> numberCentres;       // where the numbers are centred
    TRect captionBounds;                     // empty when no caption was drawn
    // No tick's pixel lies nearer the centre than this (bitmap pixels), so
    // the body redrawn within a box nearer the centre draws no tick.
    double ticksFrom = std::numeric_limits<double>::infinity();
};

struct TPointerPlan {
    int antiAliasScale = 1;  // as TLook's
    // Bitmap pixels per control pixel, and the device pixel ratio that the
    // finished picture is for. While anti-aliased at a ratio other than 1 the
    // output bitmap is the compose bitmap reduced to the device's pixels by
    // area averaging (at 1 by the 3 x 3 box filter).
    int scale = 1;
    double deviceRatio = 1.0;
    bool AreaReduced() const { return antiAliasScale != 1 && deviceRatio != 1.0; }
    // The pen the drawing leaves on the canvas, as set, also while the value
    // is invalid and nothing is drawn; the pen's style and the brush are the
    // canvas's own, left as they were.
    int penWidth = 0;
    TColor penColor = 0;
    int penStyle = 0;
    TColor brushColor = 0;
    int brushStyle = 0;
    // What is drawn, in order (see indicators.h).
    TIndicatorList indicators;
    // While anti-aliased, the readout's texts, in the finished picture's own
    // pixels and in drawing order: drawn over that picture once it is
    // reduced, over every indicator (without anti-aliasing the readout is
    // among the indicators).
    std::vector<TReadoutText> overlay;
    // The gauge's FPointerSegment and FMarkerSegment after the drawing, where
    // it writes them (the needle's only while the value is valid). The pen
    // is left at the needle's tip.
    std::optional<TRect> pointerSegment;
    std::optional<TRect> markerSegment;
};

class TRenderer {
public:
    // Empty body and compose bitmaps; no output bitmap.
    TRenderer();
    // Frees the bitmaps in the order body, compose, output.
    ~TRenderer();
    TRenderer(const TRenderer&) = delete;
    TRenderer& operator=(const TRenderer&) = delete;

    // ---- The drawing bitmaps ----
    TBitmap* Body() const { return body_.get(); }
    TBitmap* Compose() const { return compose_.get(); }
    TBitmap* Output() const { return output_.get(); }  // only while anti-aliased
    // Fresh, empty body and compose bitmaps in place of the old ones.
    void RenewBodyAndCompose();
    // The output bitmap, made when there is none.
    TBitmap* MakeOutput();
    void DropOutput() { output_.reset(); }
    // The drawn body no longer shows what its look says (the same fonts may
    // now draw differently).
    void ForgetBody() { drawn_.reset(); }

    // ---- The body ----
    // Draws the whole body on `canvas` (remembered when it is the body
    // bitmap's). `markerSegment` receives each tick's segment as drawn.
    void DrawBody(TCanvas* canvas, const TBodyInputs& in, TRect* markerSegment);
    // Redraws the body bitmap in the old and the new caption's boxes alone
    // when nothing else of it can differ from the body as last drawn; false
    // (nothing drawn) when that cannot be shown.
    bool RedrawCaption(const TBodyInputs& in, TRect* markerSegment);
    // Sets the body canvas's memory of drawn texts for the look's size.
    void KeepTexts(TCanvas* canvas, const TLook& look);

    // ---- The needle ----
    // Draws the plan's pen, needle and markers on `canvas`.
    static void DrawPlan(TCanvas* canvas, const TPointerPlan& plan);
    // The body copied whole into the compose bitmap, the plan drawn over it
    // and, while anti-aliased, the whole frame filtered into the output bitmap.
    void ComposeWhole(const TPointerPlan& plan);
    // The same over the places that changed since the last composition only;
    // false (nothing done) when that cannot be shown.
    bool ComposeIncrementally(const TPointerPlan& plan);

    // ---- Painting ----
    // Copies the finished picture onto a control's canvas of the given size,
    // only the changed places where the canvas is known to hold the rest. At
    // a fractional device pixel ratio `ratio` the picture (drawn at the next
    // whole scale) is reduced to the canvas's size by area averaging first.
    void Paint(TCanvas* canvas, int width, int height, int antiAliasScale, int scale, double ratio,
               bool wholeFrame);

    // The body as last drawn into the body bitmap, if it was.
    const TBodyRecord* DrawnBody() const { return drawn_ ? &*drawn_ : nullptr; }

    // Bytes of the compose bitmap that incremental compositions restored
    // from the body (and so drew over and, anti-aliased, filtered) so far,
    // and of the output bitmap restored under overlay texts.
    std::uint64_t RestoredBytes() const { return restoredBytes_; }

private:
    // The last composition: the bitmaps' stamps right after it.
    struct TComposition {
        std::uint64_t bodyStamp = 0;     // the body it was composed from
        std::uint64_t composeStamp = 0;  // the compose bitmap
        std::uint64_t outputStamp = 0;   // the output bitmap (anti-aliased)
        TPointerPlan plan;
    };
    // The control's canvas holds the whole finished picture as it was at
    // stamp `picture`, while the canvas's stamp is `canvas`.
    struct TShown {
        std::uint64_t canvas = 0;
        std::uint64_t picture = 0;
    };
    // A marker that stays where it is is drawn again whenever the needle
    // passes over it. Its pixels are the same every time (aliased, opaque
    // pen and brush), so after one drawing through a canvas they are kept
    // as runs of pixel bytes and later copied into place.
    struct TMarkerStamp {
        struct TKey {
            TMarkerDisc marker;
            int width = 0, height = 0, format = 0;  // of the bitmap it was made for
            bool operator==(const TKey&) const = default;
        };
        struct TRun {
            int y, x, n;
            std::size_t offset;
        };
        std::optional<TKey> key;  // what the runs stand for, once made
        bool opaque = false;      // false: the drawing blends, so it is always done anew
        std::vector<TRun> runs;
        std::vector<std::uint8_t> bytes;
    };

    // The rows per band of the regions of changed compose pixels at an
    // anti-aliasing factor (a multiple of it). Anti-aliased, every compose
    // pixel restored costs its bytes three times over (restored, drawn over,
    // filtered), so the bands follow the needle's slant closely there: two
    // rows of blocks.
    static int BandHeight(int antiAliasScale) { return antiAliasScale == 1 ? 16 : 6; }
    // The rows per band for composing `plan` over the last composition: at
    // 1x, kSlantBand1x where a polygon (a needle's, the setpoint's, the
    // tell-tale's) or the value's arc moves a little, since their edges
    // slant across a band (16 rows would restore several times what such a
    // move sweeps; a large move sweeps enough to fill them); else BandHeight.
    static constexpr int kSlantBand1x = 3;
    int BandHeightFor(const TPointerPlan& plan) const;
    // The rows per band of the finished picture's changed pixels (pending_),
    // copied on to the control's canvas and reported to the screen (at 1 the
    // region of the compose bitmap itself). Fewer, wider blocks cost less
    // there than the few more pixels they hold.
    static int PaintBandHeight(int antiAliasScale) { return antiAliasScale == 1 ? 16 : 8; }
    // While a readout shows, the canvas it is drawn on keeps the pixels of
    // the readout texts drawn lately (see TCanvas::set_TextMemory): a value
    // text that comes back, or the same text restored over a passing needle,
    // is put down instead of rendered again (at 1x that spares blending the
    // glyphs, which costs far more than comparing and copying their few
    // pixels: the readout's digits are large). At 1x that is the compose
    // canvas, anti-aliased the output's (see TPointerPlan::overlay).
    void KeepReadouts(const TPointerPlan& plan);
    // The bitmap that the compose bitmap is reduced into: under_ while the
    // plan has overlay texts (made or sized like the output bitmap first),
    // else the output bitmap.
    TBitmap* ReductionTarget(const TPointerPlan& plan);
    // The overlay over the output bitmap after an incremental composition:
    // the reduced picture copied where it changed (pending_), then every
    // text that changed or meets a restored place drawn again whole over
    // the reduced picture restored under all of it, its place added to
    // pending_.
    void FinishOverlay(const TPointerPlan& plan);
    // Draws the texts marked in `draw` (all of them without it) on the
    // output bitmap, leaving its canvas's brush as it was.
    void DrawOverlay(const TPointerPlan& plan, const std::vector<char>* draw);
    // Whether the bitmaps and their canvases are as the last composition left them.
    bool ComposedUntouched(const TPointerPlan& plan) const;
    // The compose bitmap's pixels that change from the last composition to
    // `plan`, into scratch_; false when they cannot be bounded.
    bool CollectChanges(const TPointerPlan& plan);
    // The plan's elements drawn over the changed places (see there).
    void RedrawElements(const TPointerPlan& plan);
    // The changed places filtered into the output bitmap (anti-aliased) and
    // kept for Paint.
    void FinishChanges(const TPointerPlan& plan);
    // Remembers the state after a composition of `plan`.
    void Remember(const TPointerPlan& plan);
    // How RedrawElements draws an indicator: not at all, as it is, or
    // within the changed places alone (the rectangles in blocks_).
    enum TDrawMode : char { kSkip, kWhole, kWithin };
    // DrawPlan with only the indicators marked in `draw` drawn, as marked
    // (all of them, whole, without it); with `stamps` (the renderer that
    // `draw` comes from), markers may be put down from its stamps.
    static void DrawElements(TCanvas* canvas, const TPointerPlan& plan, const std::vector<char>* draw,
                             TRenderer* stamps);
    // Puts marker `e` in `slot` down from its stamp, making the stamp first
    // when the marker is unchanged since the last composition; false when it
    // must be drawn through the canvas.
    bool PutStamp(int slot, const TMarkerDisc& e);
    // Makes the stamp of marker `e` for the compose bitmap; false when the
    // marker has no pixels there.
    bool MakeStamp(TMarkerStamp& stamp, const TMarkerDisc& e);
    // The stamp's runs from the marker's pixels in `area` (bpp bytes a
    // pixel) drawn over black and over white.
    static void TakeRuns(TMarkerStamp& stamp, const TRect& area, int bpp,
                         const std::vector<std::uint8_t>& black, const std::vector<std::uint8_t>& white);

    std::unique_ptr<TBitmap> body_, compose_, output_;
    // While the plan has overlay texts: the finished picture without them
    // (the reduced compose bitmap), the output bitmap's size. A place that a
    // text must be drawn on again comes back from here.
    std::unique_ptr<TBitmap> under_;
    // The places of the output where overlay texts may lie: under_ holds the
    // reduced picture there (and wherever it was reduced into); elsewhere
    // the output itself does, no text having been drawn there.
    TRect zone_;
    // Where the composition under way reduced the picture into under_, for
    // meeting zone_ (to be copied on to the output); elsewhere it reduces
    // into the output.
    std::vector<TRect> underRects_;
    // The finished picture reduced to a fractional device pixel ratio, and
    // the reduction, made for these sizes and that ratio.
    struct TReduction {
        int sourceWidth = 0, sourceHeight = 0, scale = 0, width = 0, height = 0;
        vcl::TPixelFormat format = vcl::pfDevice;
        double ratio = 0;
        bool operator==(const TReduction&) const = default;
    };
    std::unique_ptr<TBitmap> device_;
    std::optional<TReduction> reduction_, outputReduction_;
    TAreaResampler resampler_, outputResampler_;
    // device_ for `finished` at `ratio` (whole scale `scale`); true when it
    // was made anew (nothing of it holds the picture yet).
    bool PrepareReduction(const TBitmap* finished, int scale, int width, int height, double ratio);
    // The reduction of the compose bitmap into the output bitmap (see
    // TPointerPlan::AreaReduced).
    void PrepareOutputReduction(const TPointerPlan& plan);

    std::optional<TBodyRecord> drawn_;  // the body as last drawn into body_
    std::optional<TComposition> composition_;
    // Body pixels changed since the last composition, valid while the body's
    // stamp is the one held.
    std::optional<std::uint64_t> bodyChangesStamp_;
    TDirtyRegion bodyChanges_;
    // The finished picture changed only within `pending_` (output pixels)
    // since it had the stamp held; Paint consumes it.
    std::optional<std::uint64_t> pendingBase_;
    TDirtyRegion pending_;
    std::optional<TShown> shown_;

    // The markers' stamps by slot.
    std::vector<std::pair<int, TMarkerStamp>> stamps_;
    std::unique_ptr<TBitmap> stampCanvas_;  // a marker-sized bitmap to draw stamps on

    // Scratch storage, kept between refreshes.
    TDirtyRegion scratch_;
    std::vector<TRect> blocks_;
    std::vector<char> draw_;
    // Per indicator of the plan being composed: whether all of its reach
    // is among the changed places (CollectChanges).
    std::vector<char> inside_;
    std::vector<TRect> overlayRects_;
    std::uint64_t restoredBytes_ = 0;
};

}  // namespace velmor
