// The dial body: everything that does not move with the value, drawn into the
// body bitmap's canvas in bitmap pixels (control pixels x the bitmap scale).
// Later steps paint over earlier ones: fills, outer and inner bevel, caption,
// band arcs, sub ticks, main ticks each followed by its number, hub.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "geometry.h"
#include "label_fit.h"
#include "renderer.h"

namespace velmor {
namespace {

// The box of a segment's pixels for a pen of width w: the end points'
// bounding box widened by half the pen and a pixel's rounding on each side.
TRect SegmentBox(int x0, int y0, int x1, int y1, int w) {
    const int m = w / 2 + 2;
    const auto lo = [m](int a, int b) {
        return static_cast<int>(std::max<long long>(std::min(a, b) - 1LL * m, INT_MIN));
    };
    const auto hi = [m](int a, int b) {
        return static_cast<int>(std::min<long long>(std::max(a, b) + 1LL * m + 1, INT_MAX));
    };
    return TRect(lo(x0, x1), lo(y0, y1), hi(x0, x1), hi(y0, y1));
}

// The rectangle with its edges in order.
TRect Upright(const TRect& r) {
    return TRect(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
                 std::max(r.Top, r.Bottom));
}

// Whether the arc drawn with Arc(box) and a pen of width w can touch r: not
// when r lies wholly inside the ellipse's inner edge or outside the box.
bool ArcMayTouch(const TRect& box, int w, const TRect& r) {
    const int m = w / 2 + 2;
    const TRect outer(box.Left - m, box.Top - m, box.Right + m, box.Bottom + m);
    if (!outer.Intersects(r)) return false;
    // The arc's path runs through the centres of the box's outermost pixels.
    const double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
    const double rx = (box.Right - box.Left - 1) / 2.0 - m, ry = (box.Bottom - box.Top - 1) / 2.0 - m;
    if (!(rx > 0 && ry > 0)) return true;
    for (const double x : {static_cast<double>(r.Left), static_cast<double>(r.Right)})
        for (const double y : {static_cast<double>(r.Top), static_cast<double>(r.Bottom)}) {
            const double u = (x - cx) / rx, v = (y - cy) / ry;
            if (!(u * u + v * v < 1.0)) return true;
        }
    return false;  // every corner inside the inner ellipse: so is the whole rectangle
}

// One drawing of the body's steps onto a canvas, from one snapshot.
//
// Without a clip every step is drawn, and a record (when given) receives the
// tick segments, the numbers and the caption's box. With a clip only the
// pixels inside it are drawn again: steps that lie wholly outside it are left
// out (their effect on the canvas's pen position is kept), and the record of
// the body as last drawn with the same look supplies the ticks and numbers
// (the same look gives the same ones) and receives the caption's new box.
// A step that reaches beyond the clip is drawn with the canvas clipped to it,
// set on first need (the caption's own box, the common case, needs none).
class TBodyPass {
public:
    TBodyPass(TCanvas* canvas, const TBodyInputs& in, const TRect* clip, TBodyRecord* record,
              TRect* markerSegment)
        : canvas_(canvas),
          pen_(canvas->get_Pen()),
          brush_(canvas->get_Brush()),
          in_(in),
          look_(in.look),
          clip_(clip),
          record_(record),
          recording_(record && !clip),
          markerSegment_(markerSegment) {}

    void Draw() {
        FillsAndBevels();
        Caption();
        Bands();
        SubTicks();
        MainTicksAndNumbers();
        Hub();
        if (clipped_) canvas_->ResetClipRect();
    }

private:
    // ---- The steps ----
    void FillsAndBevels();
    void Caption();
    void Bands();
    void SubTicks();
    void MainTicksAndNumbers();
    void Hub();

    // ---- Drawing within the clip ----
    // Whether a step's pixels (within `box`) must be drawn.
    bool Touches(const TRect& box);
    // A line from the pen position, or just the pen's move when it lies
    // outside the clip.
    void LineTo(int x, int y);
    // A fill within the clip is the fill of its part inside it.
    void FillRect(const TRect& r);
    // Whether the clip lies nearer the centre than every tick of the
    // record (then no tick is drawn; each still moves the pen as it would).
    bool ClipInsideTicks();
    // Keeps in the record how near the centre the tick `segment` reaches.
    void NoteTick(const TRect& segment);
    // Text whose pixels lie within `bounds`; the pen moves to its end either way.
    void TextOut(int x, int y, const std::string& text, int width, const TRect& bounds);

    void Bevel(vcl::TBevelCut cut, const TRect& r, int lineWidth, int frameWidth);
    void Band(const TBandArc& band, bool mayTouch);
    // A tick line from the dial circle inward; `segments` of the record.
    // With `last` (the segment of the tick drawn just before, in the same pen),
    // a tick on the very same pixels as that one is not drawn again: a solid
    // line drawn twice leaves the pixels of one (dense sub ticks, closer than
    // a pixel, round to the same segment).
    void Tick(double angle, int length, std::vector<TRect>* segments, std::size_t index,
              TRect* last = nullptr);
    void Number(std::size_t index, const TTickMark& tick, int pointSize);

    TCanvas* canvas_;
    vcl::TPen* pen_;
    vcl::TBrush* brush_;
    const TBodyInputs& in_;
    const TLook& look_;
    const TRect* clip_;
    TBodyRecord* record_;
    const bool recording_;
    TRect* markerSegment_;
    bool clipped_ = false;
    int insideTicks_ = -1;  // ClipInsideTicks once known
};

bool TBodyPass::ClipInsideTicks() {
    if (insideTicks_ < 0) {
        // The clip's farthest corner from the centre.
        const double dx = std::max(std::abs(static_cast<double>(clip_->Left) - look_.center.x),
                                   std::abs(static_cast<double>(clip_->Right) - look_.center.x));
        const double dy = std::max(std::abs(static_cast<double>(clip_->Top) - look_.center.y),
                                   std::abs(static_cast<double>(clip_->Bottom) - look_.center.y));
        insideTicks_ = record_ && std::hypot(dx, dy) < record_->ticksFrom ? 1 : 0;
    }
    return insideTicks_ == 1;
}

void TBodyPass::NoteTick(const TRect& segment) {
    // The segment's distance from the centre, less the reach of the pen
    // (half its width about the path, which runs through pixel centres for
    // odd widths) and a pixel more.
    const double px = look_.center.x, py = look_.center.y;
    const double ax = segment.Right, ay = segment.Bottom, bx = segment.Left, by = segment.Top;
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
    const double reach = std::max(1, pen_->get_Width()) / 2.0 + 2.0;
    const double d = std::hypot(ax + t * dx - px, ay + t * dy - py) - reach;
    record_->ticksFrom = std::min(record_->ticksFrom, d);
}

bool TBodyPass::Touches(const TRect& box) {
    if (!clip_) return true;
    if (!clip_->Intersects(box)) return false;
    if (!clipped_ && !clip_->Contains(box)) {
        canvas_->SetClipRect(*clip_);
        clipped_ = true;
    }
    return true;
}

void TBodyPass::LineTo(int x, int y) {
    const TPoint from = canvas_->get_PenPos();
    if (Touches(SegmentBox(from.x, from.y, x, y, std::max(1, pen_->get_Width()))))
        canvas_->LineTo(x, y);
    else
        canvas_->MoveTo(x, y);
}

void TBodyPass::FillRect(const TRect& r) {
    const TRect part = clip_ ? r.Intersected(*clip_) : r;
    if (part.Right > part.Left && part.Bottom > part.Top) canvas_->FillRect(part);
}

void TBodyPass::TextOut(int x, int y, const std::string& text, int width, const TRect& bounds) {
    if (Touches(bounds))
        canvas_->TextOut(x, y, text);
    else
        canvas_->MoveTo(x + width, y);
}

// 1-2. Background and display area; 3-4. outer bevel on the bitmap's edges,
// inner bevel on the display area.
void TBodyPass::FillsAndBevels() {
    brush_->set_Color(look_.bodyColor);
    FillRect(clip_ ? *clip_ : look_.clipRect);
    brush_->set_Color(look_.displayColor);
    FillRect(look_.contentRect);
    Bevel(look_.bevelOuter, TRect(0, 0, look_.bmpWidth, look_.bmpHeight), 2 * look_.scale, look_.scale);
    Bevel(look_.bevelInner, look_.contentRect, look_.scale, look_.scale);
}

// A bevel along the edges of r: the first colour on the top and left edges
// (drawn from the top-right corner over the top-left one to the bottom-left),
// the second on the bottom and right edges (on to the bottom-right corner and
// back up to the top-right one). Lines are centred on the edges, so with a pen
// of width w about w / 2 pixels lie inside r. The brush colour is kept, so
// that the caption and the numbers drawn later still get their DisplayColor
// boxes.
void TBodyPass::Bevel(vcl::TBevelCut cut, const TRect& r, int lineWidth, int frameWidth) {
    const auto lines = [&](TColor topLeft, TColor bottomRight) {
        pen_->set_Width(lineWidth);
        pen_->set_Color(topLeft);
        canvas_->MoveTo(r.Right, r.Top);
        LineTo(r.Left, r.Top);
        LineTo(r.Left, r.Bottom);
        pen_->set_Color(bottomRight);
        LineTo(r.Right, r.Bottom);
        LineTo(r.Right, r.Top);
    };
    switch (cut) {
    case vcl::bvNone:
        break;
    case vcl::bvLowered:
        lines(vcl::clBtnShadow, vcl::clBtnHighlight);
        break;
    case vcl::bvRaised:
        lines(vcl::clBtnHighlight, vcl::clBtnShadow);
        break;
    case vcl::bvSpace: {
        // A frame `frameWidth` pixels wide lying just inside r.
        const TColor keep = brush_->get_Color();
        brush_->set_Color(look_.borderColor);
        FillRect(TRect(r.Left, r.Top, r.Right, r.Top + frameWidth));
        FillRect(TRect(r.Left, r.Bottom - frameWidth, r.Right, r.Bottom));
        FillRect(TRect(r.Left, r.Top + frameWidth, r.Left + frameWidth, r.Bottom - frameWidth));
        FillRect(TRect(r.Right - frameWidth, r.Top + frameWidth, r.Right, r.Bottom - frameWidth));
        brush_->set_Color(keep);
        break;
    }
    }
}

// 5. Caption, centred on the mid point with its top edge on the mid point's row.
void TBodyPass::Caption() {
    TRect bounds;
    if (look_.Shows(opShowCaption)) {
        in_.captionFont.ApplyTo(*canvas_->get_Font());
        if (!in_.caption.empty()) {
            const int w = canvas_->TextWidth(in_.caption);
            const int x = look_.midPoint.x - w / 2, y = look_.midPoint.y;
            if (record_) bounds = canvas_->TextBounds(x, y, in_.caption);
            TextOut(x, y, in_.caption, w, bounds);
        }
    }
    if (record_) record_->captionBounds = bounds;
}

// 6. Bands: arcs of the dial circle, each counter-clockwise from its first
// point to its second, in the scale's order (bands that are not shown are
// not in it).
void TBodyPass::Bands() {
    pen_->set_Width(look_.bandPx);
    // A negative radius (ManualTune's) gives an inverted square, drawn like the upright one.
    const bool mayTouch = !clip_ || ArcMayTouch(Upright(look_.dialRect), std::max(1, look_.bandPx), *clip_);
    for (const TBandArc& band : look_.bands) Band(band, mayTouch);
}

void TBodyPass::Band(const TBandArc& band, bool mayTouch) {
    const TPoint& from = band.from;
    const TPoint& to = band.to;
    pen_->set_Color(band.color);
    const TRect& d = look_.dialRect;
    const TRect u = Upright(d);
    const int reach = std::max(1, look_.bandPx) / 2 + 2;
    if (mayTouch && Touches(TRect(u.Left - reach, u.Top - reach, u.Right + reach, u.Bottom + reach)))
        canvas_->Arc(d.Left, d.Top, d.Right, d.Bottom, from.x, from.y, to.x, to.y);
}

void TBodyPass::Tick(double angle, int length, std::vector<TRect>* segments, std::size_t index, TRect* last) {
    const TRect segment =
        clip_ ? (*segments)[index] : PolarSegment(look_.center, look_.radius - length, look_.radius, angle);
    *markerSegment_ = segment;
    if (recording_) {
        segments->push_back(segment);
        NoteTick(segment);
    }
    if (clip_ && ClipInsideTicks()) {
        canvas_->MoveTo(segment.Left, segment.Top);  // where the line would have left the pen
        return;
    }
    if (last && index > 0 && segment == *last) {
        canvas_->MoveTo(segment.Left, segment.Top);  // where the line would have left the pen
        return;
    }
    if (last) *last = segment;
    canvas_->MoveTo(segment.Right, segment.Bottom);
    LineTo(segment.Left, segment.Top);
}

// 7. The pen and font of the ticks and numbers; 8. sub ticks, both ends of the
// scale included.
void TBodyPass::SubTicks() {
    pen_->set_Color(look_.ticksColor);
    pen_->set_Width(look_.scale);
    look_.ticksFont.ApplyTo(*canvas_->get_Font());
    if (!look_.Shows(opShowSubTicks)) return;
    std::vector<TRect>* segments = record_ ? &record_->subTicks : nullptr;
    TRect last;
    for (std::size_t i = 0; i < look_.subTicks.size(); ++i)
        Tick(look_.subTicks[i], look_.subTickPx, segments, i, &last);
}

// 9. Main ticks, each followed by its number. The numbers sit inside the
// ticks, one point size of the drawn font plus 3 pixels further in.
void TBodyPass::MainTicksAndNumbers() {
    const bool ticks = look_.Shows(opShowMainTicks), numbers = look_.Shows(opShowTickNumbers);
    const int pointSize = canvas_->get_Font()->get_Size();
    std::vector<TRect>* segments = record_ ? &record_->mainTicks : nullptr;
    for (std::size_t j = 0; j < look_.mainTicks.size(); ++j) {
        const TTickMark& tick = look_.mainTicks[j];
        if (ticks) Tick(tick.angle, look_.mainTickPx, segments, j);
        if (numbers) Number(j, tick, pointSize);
    }
}

void TBodyPass::Number(std::size_t index, const TTickMark& tick, int pointSize) {
    // Measured first: the box's size may set how far in it goes.
    TTickNumber n;
    if (!clip_) n.text = tick.text;
    if (!n.text.empty()) {
        n.height = canvas_->TextHeight(n.text);
        n.width = canvas_->TextWidth(n.text);
    }
    const int inset = LabelInset(pointSize, n.width, n.height, tick.angle, look_.labelClearance);
    const TPoint p = clip_ ? record_->numberCentres[index]
                           : PolarPoint(look_.center, look_.radius - look_.mainTickPx - inset, tick.angle);
    if (recording_) record_->numberCentres.push_back(p);
    brush_->set_Color(look_.displayColor);
    if (clip_) {
        // The number as the full drawing left it.
        const TTickNumber& drawn = record_->numbers[index];
        if (!drawn.text.empty())
            TextOut(p.x - drawn.width / 2, p.y - drawn.height / 2, drawn.text, drawn.width, drawn.bounds);
        return;
    }
    if (n.text.empty()) {
        // A label left out (by the fit, or by the label handler).
        if (record_) record_->numbers.push_back(std::move(n));
        return;
    }
    const int x = p.x - n.width / 2, y = p.y - n.height / 2;
    canvas_->TextOut(x, y, n.text);
    if (record_) {
        n.bounds = canvas_->TextBounds(x, y, n.text);
        record_->numbers.push_back(std::move(n));
    }
}

// 10. Hub: filled with the hub colour, outlined with the ticks' pen.
void TBodyPass::Hub() {
    if (!look_.Shows(opShowHub)) return;
    brush_->set_Color(look_.hubColor);
    const TPoint& c = look_.center;
    const double r = look_.hubRadiusPx;
    const TRect hub(static_cast<int>(c.x - r), static_cast<int>(c.y - r), static_cast<int>(c.x + r),
                    static_cast<int>(c.y + r));
    // A negative radius gives an inverted box, drawn like the upright one.
    const TRect box = Upright(hub);
    const int m = std::max(1, pen_->get_Width()) / 2 + 2;
    if (Touches(TRect(box.Left - m, box.Top - m, box.Right + m, box.Bottom + m))) canvas_->Ellipse(hub);
}

// Whether the record holds every tick and number that the look draws.
bool RecordsTicks(const TBodyRecord& record, const TLook& look) {
    const std::size_t mains = look.mainTicks.size();
    const std::size_t subs = look.subTicks.size();
    if (look.Shows(opShowTickNumbers) &&
        (record.numbers.size() != mains || record.numberCentres.size() != mains))
        return false;
    if (look.Shows(opShowMainTicks) && record.mainTicks.size() != mains) return false;
    return !look.Shows(opShowSubTicks) || record.subTicks.size() == subs;
}

}  // namespace

void TRenderer::DrawBody(TCanvas* canvas, const TBodyInputs& in, TRect* markerSegment) {
    // Drawn into the body bitmap, the picture is remembered for the caption's
    // redraws.
    if (canvas != body_->get_Canvas()) {
        TBodyPass(canvas, in, nullptr, nullptr, markerSegment).Draw();
        return;
    }
    drawn_.reset();
    KeepTexts(canvas, in.look);
    TBodyRecord record;
    TBodyPass(canvas, in, nullptr, &record, markerSegment).Draw();
    record.look = in.look;
    record.stamp = canvas->get_ChangeStamp();
    drawn_ = std::move(record);
    bodyChangesStamp_.reset();
}

// The body bitmap keeps the pixels of the texts drawn lately, so that a
// caption drawn again (a value that comes back) is put down rather than
// rendered: up to half the body's bytes, and 2 MB at the most. Anti-aliased
// that spares rendering at three times the size; at the control's own size
// too the comparison and the copy cost less than shaping and blending the
// glyphs again.
void TRenderer::KeepTexts(TCanvas* canvas, const TLook& look) {
    constexpr std::size_t kMost = std::size_t{2} << 20;
    const std::size_t bytes = static_cast<std::size_t>(std::max(0, look.bmpWidth)) *
                              static_cast<std::size_t>(std::max(0, look.bmpHeight)) *
                              static_cast<std::size_t>(body_->BytesPerPixel());
    canvas->set_TextMemory(std::min(kMost, bytes / 2));
}

bool TRenderer::RedrawCaption(const TBodyInputs& in, TRect* markerSegment) {
    TCanvas* canvas = body_->get_Canvas();
    const std::uint64_t before = canvas->get_ChangeStamp();
    if (!drawn_ || before != drawn_->stamp) return false;
    const TLook& look = in.look;
    const TRect whole(0, 0, look.bmpWidth, look.bmpHeight);
    if (!(look == drawn_->look) || !(look.clipRect == whole) || !RecordsTicks(*drawn_, look)) return false;

    // The pixels that the old and the new caption can cover.
    TRect area = drawn_->captionBounds;
    if (look.Shows(opShowCaption) && !in.caption.empty()) {
        in.captionFont.ApplyTo(*canvas->get_Font());
        const int w = canvas->TextWidth(in.caption);
        area = area.United(canvas->TextBounds(look.midPoint.x - w / 2, look.midPoint.y, in.caption));
    }
    area = area.Intersected(whole);

    KeepTexts(canvas, look);
    TBodyPass(canvas, in, &area, &*drawn_, markerSegment).Draw();

    const std::uint64_t after = canvas->get_ChangeStamp();
    if (after != before) {
        // Chain the change onto what the next composition must copy: from
        // the body of the last composition, or from the last such change.
        const bool first = composition_ && before == composition_->bodyStamp;
        if (first)
            bodyChanges_.Reset(look.bmpWidth, look.bmpHeight, BandHeight(look.antiAliasScale),
                               look.antiAliasScale);
        if (first || bodyChangesStamp_ == before) {
            bodyChanges_.AddRect(area);
            bodyChangesStamp_ = after;
        } else {
            bodyChangesStamp_.reset();
        }
    }
    drawn_->stamp = after;
    return true;
}

}  // namespace velmor
