// The renderer's bitmaps, the composition of the needle over the body (whole
// or over the changed places only), the markers' stamps and painting.
//
// Every copy between the bitmaps and onto the control's canvas is a plain
// SRCCOPY bit-block copy.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "box_filter.h"
#include "renderer.h"

namespace velmor {

namespace {

// Copies the whole of `source` onto `dest` at (0, 0).
void CopyWhole(TCanvas* dest, TBitmap* source) {
    vcl::BitBlt(dest, 0, 0, source->get_Width(), source->get_Height(), source->get_Canvas(), 0, 0,
                vcl::SRCCOPY);
}

// Draws the marker `e` on `c` over a background of `background` filling `area`,
// and appends the area's pixel bytes, row by row, to `out`.
void DrawMarkerOver(TBitmap* bmp, const TMarkerDisc& e, const TRect& area, TColor background,
                    std::vector<std::uint8_t>& out) {
    TCanvas* c = bmp->get_Canvas();
    c->get_Brush()->set_Color(background);
    c->FillRect(area);
    e.Draw(c);
    const TBitmap* pixels = bmp;
    const int bpp = pixels->BytesPerPixel();
    const std::size_t rowBytes = static_cast<std::size_t>(bpp) * (area.Right - area.Left);
    for (int y = area.Top; y < area.Bottom; ++y) {
        const std::uint8_t* row = pixels->ScanLine(y) + static_cast<std::size_t>(bpp) * area.Left;
        out.insert(out.end(), row, row + rowBytes);
    }
}

// Copies `r` (within both bitmaps, of one pixel format) from `from` to `to`;
// the bytes copied.
std::size_t CopyRect(const TBitmap* from, TBitmap* to, const TRect& r) {
    if (r.IsEmpty()) return 0;
    const std::size_t bpp = static_cast<std::size_t>(to->BytesPerPixel());
    const std::size_t bytes = bpp * static_cast<std::size_t>(r.Right - r.Left);
    const std::uint8_t* src = from->ScanLine(0);
    std::uint8_t* dst = to->ScanLine(0);
    const std::ptrdiff_t srcStride = from->BytesPerLine(), dstStride = to->BytesPerLine();
    for (int y = r.Top; y < r.Bottom; ++y)
        std::memcpy(dst + y * dstStride + bpp * r.Left, src + y * srcStride + bpp * r.Left, bytes);
    return bytes * static_cast<std::size_t>(r.Bottom - r.Top);
}

// The most bytes a canvas keeps of the readout's texts.
constexpr std::size_t kMostTextMemory = std::size_t{4} << 20;

// Whether the pixel's three colour bytes are all `v`.
bool IsBackground(const std::uint8_t* px, std::uint8_t v) { return px[0] == v && px[1] == v && px[2] == v; }

}  // namespace

TRenderer::TRenderer() : body_(std::make_unique<TBitmap>()), compose_(std::make_unique<TBitmap>()) {}

TRenderer::~TRenderer() {
    body_.reset();
    compose_.reset();
    output_.reset();
}

void TRenderer::RenewBodyAndCompose() {
    body_ = std::make_unique<TBitmap>();
    compose_ = std::make_unique<TBitmap>();
}

TBitmap* TRenderer::MakeOutput() {
    if (!output_) output_ = std::make_unique<TBitmap>();
    return output_.get();
}

// ---- Drawing the needle ---------------------------------------------------------

void TRenderer::DrawPlan(TCanvas* canvas, const TPointerPlan& plan) {
    DrawElements(canvas, plan, nullptr, nullptr);
}

void TRenderer::DrawElements(TCanvas* canvas, const TPointerPlan& plan, const std::vector<char>* draw,
                             TRenderer* stamps) {
    vcl::TPen* pen = canvas->get_Pen();
    pen->set_Width(plan.penWidth);
    pen->set_Color(plan.penColor);
    if (plan.indicators.empty()) return;

    const TPoint penPos = canvas->get_PenPos();
    bool within = false;  // the canvas keeps to the changed places
    for (std::size_t k = 0; k < plan.indicators.size(); ++k) {
        if (draw && (*draw)[k] == kSkip) continue;
        const TIndicator& e = plan.indicators[k];
        const auto* marker = std::get_if<TMarkerDisc>(&e.shape);
        if (marker && stamps && stamps->PutStamp(e.slot, *marker)) continue;
        if (draw && ((*draw)[k] == kWithin) != within) {
            within = !within;
            if (within)
                canvas->SetClipRects(stamps->blocks_.data(), static_cast<int>(stamps->blocks_.size()));
            else
                canvas->ResetClipRect();
        }
        if (within)
            e.DrawWithin(canvas, stamps->blocks_.data(), static_cast<int>(stamps->blocks_.size()));
        else
            e.Draw(canvas);
    }
    if (within) canvas->ResetClipRect();
    // The canvas's pen and brush as they were, the pen at the needle's tip
    // (where it was without a needle).
    pen->set_Width(plan.penWidth);
    pen->set_Color(plan.penColor);
    pen->set_Style(static_cast<vcl::TPenStyle>(plan.penStyle));
    vcl::TBrush* brush = canvas->get_Brush();
    brush->set_Color(plan.brushColor);
    brush->set_Style(static_cast<vcl::TBrushStyle>(plan.brushStyle));
    canvas->set_PenPos(plan.pointerSegment ? TPoint(plan.pointerSegment->Left, plan.pointerSegment->Top)
                                           : penPos);
}

// ---- Marker stamps ----------------------------------------------------------------

bool TRenderer::PutStamp(int slot, const TMarkerDisc& e) {
    TBitmap* target = compose_.get();
    const TMarkerStamp::TKey key{e, target->get_Width(), target->get_Height(), target->get_PixelFormat()};
    auto it = std::find_if(stamps_.begin(), stamps_.end(), [slot](const auto& s) { return s.first == slot; });
    if (it == stamps_.end()) it = stamps_.insert(stamps_.end(), {slot, TMarkerStamp{}});
    TMarkerStamp& st = it->second;
    if (st.key != key) {
        st.key.reset();
        // Only a marker that stayed put gets a stamp; one that moves is drawn.
        const TIndicatorList& last = composition_->plan.indicators;
        const auto was =
            std::find_if(last.begin(), last.end(), [slot](const TIndicator& i) { return i.slot == slot; });
        const TMarkerDisc* before = was != last.end() ? std::get_if<TMarkerDisc>(&was->shape) : nullptr;
        if (!before || !(*before == e) || !MakeStamp(st, e)) return false;
        st.key = key;
    }
    if (!st.opaque) return false;
    // Within the changed places only, like everything drawn over them.
    const int bpp = target->BytesPerPixel();
    for (const TMarkerStamp::TRun& r : st.runs)
        scratch_.ForEachSpanOnRow(r.y, [&](int x0, int x1) {
            const int a = std::max(x0, r.x), b = std::min(x1, r.x + r.n);
            if (a < b)
                std::memcpy(target->ScanLine(r.y) + static_cast<std::size_t>(bpp) * a,
                            st.bytes.data() + r.offset + static_cast<std::size_t>(bpp) * (a - r.x),
                            static_cast<std::size_t>(bpp) * (b - a));
        });
    return true;
}

bool TRenderer::MakeStamp(TMarkerStamp& st, const TMarkerDisc& e) {
    // The marker's pixels: drawn twice through a canvas like the compose
    // bitmap's, once over black and once over white. A pixel that is not the
    // background in either drawing belongs to the marker, and must have the
    // same colour in both for the stamp to stand for the drawing.
    const int w = compose_->get_Width(), h = compose_->get_Height();
    const TRect reach = e.Box();
    const TRect area(std::max(reach.Left, 0), std::max(reach.Top, 0), std::min(reach.Right, w),
                     std::min(reach.Bottom, h));
    if (area.Right <= area.Left || area.Bottom <= area.Top) return false;
    // The canvas is the size of the marker's area: the marker is drawn moved
    // by whole pixels so that the area's corner is the canvas's origin.
    if (!stampCanvas_) stampCanvas_ = std::make_unique<TBitmap>();
    TBitmap* s = stampCanvas_.get();
    s->set_PixelFormat(compose_->get_PixelFormat());
    s->SetSize(area.Right - area.Left, area.Bottom - area.Top);
    s->get_Canvas()->ResetClipRect();
    TMarkerDisc moved = e;
    const TRect& b = e.box;
    moved.box = TRect(b.Left - area.Left, b.Top - area.Top, b.Right - area.Left, b.Bottom - area.Top);
    const TRect local(0, 0, area.Right - area.Left, area.Bottom - area.Top);
    std::array<std::vector<std::uint8_t>, 2> over;
    DrawMarkerOver(s, moved, local, vcl::clBlack, over[0]);
    DrawMarkerOver(s, moved, local, vcl::clWhite, over[1]);
    TakeRuns(st, area, s->BytesPerPixel(), over[0], over[1]);
    return true;
}

void TRenderer::TakeRuns(TMarkerStamp& st, const TRect& area, int bpp, const std::vector<std::uint8_t>& black,
                         const std::vector<std::uint8_t>& white) {
    st.runs.clear();
    st.bytes.clear();
    st.opaque = true;
    const std::size_t pixelBytes = static_cast<std::size_t>(bpp);
    const std::size_t rowBytes = pixelBytes * (area.Right - area.Left);
    for (int y = area.Top; y < area.Bottom; ++y) {
        const std::size_t base = rowBytes * static_cast<std::size_t>(y - area.Top);
        TMarkerStamp::TRun run{y, 0, 0, 0};
        for (int x = area.Left; x <= area.Right; ++x) {
            const std::size_t i = base + pixelBytes * (x - area.Left);
            const bool in =
                x < area.Right && (!IsBackground(&black[i], 0x00) || !IsBackground(&white[i], 0xFF));
            if (in) {
                if (std::memcmp(&black[i], &white[i], pixelBytes) != 0) st.opaque = false;
                if (run.n == 0) run = TMarkerStamp::TRun{y, x, 0, st.bytes.size()};
                st.bytes.insert(st.bytes.end(), &black[i], &black[i] + bpp);
                ++run.n;
            } else if (run.n > 0) {
                st.runs.push_back(run);
                run.n = 0;
            }
        }
    }
}

// ---- Composition ------------------------------------------------------------------

void TRenderer::KeepReadouts(const TPointerPlan& plan) {
    // The canvas that the readout's texts are drawn on keeps them: the
    // compose canvas at 1x (half its bytes), the output's while
    // anti-aliased (four times its bytes: a few large texts, each kept with
    // the pixels before and after it); at most 4 MB. The other keeps none.
    const auto keep = [](TBitmap* bmp, bool on, std::size_t halves) {
        TCanvas* canvas = bmp->get_Canvas();
        if (!on) {
            if (canvas->get_TextMemory() != 0) canvas->set_TextMemory(0);
            return;
        }
        const std::size_t bytes = static_cast<std::size_t>(bmp->BytesPerLine()) *
                                  static_cast<std::size_t>(std::max(0, bmp->get_Height()));
        canvas->set_TextMemory(std::min(kMostTextMemory, halves * bytes / 2));
    };
    const bool readout = std::any_of(plan.indicators.begin(), plan.indicators.end(), [](const TIndicator& i) {
        return std::holds_alternative<TReadoutText>(i.shape);
    });
    keep(compose_.get(), readout, 1);
    if (output_) keep(output_.get(), !plan.overlay.empty(), 8);
}

TBitmap* TRenderer::ReductionTarget(const TPointerPlan& plan) {
    if (plan.overlay.empty() || !output_) {
        under_.reset();
        return output_.get();
    }
    if (!under_) under_ = std::make_unique<TBitmap>();
    if (under_->get_PixelFormat() != output_->get_PixelFormat())
        under_->set_PixelFormat(output_->get_PixelFormat());
    if (under_->get_Width() != output_->get_Width() || under_->get_Height() != output_->get_Height())
        under_->SetSize(output_->get_Width(), output_->get_Height());
    return under_.get();
}

void TRenderer::DrawOverlay(const TPointerPlan& plan, const std::vector<char>* draw) {
    TCanvas* canvas = output_->get_Canvas();
    vcl::TBrush* brush = canvas->get_Brush();
    const vcl::TBrushStyle style = brush->get_Style();
    for (std::size_t k = 0; k < plan.overlay.size(); ++k)
        if (!draw || (*draw)[k]) plan.overlay[k].Draw(canvas);
    brush->set_Style(style);
}

void TRenderer::ComposeWhole(const TPointerPlan& plan) {
    KeepReadouts(plan);
    CopyWhole(compose_->get_Canvas(), body_.get());
    DrawPlan(compose_->get_Canvas(), plan);
    // (Without anti-aliasing the plan has no overlay, and there is no output.)
    TBitmap* target = ReductionTarget(plan);
    if (plan.AreaReduced()) {
        PrepareOutputReduction(plan);
        outputResampler_.Resample(compose_.get(), target,
                                  TRect(0, 0, target->get_Width(), target->get_Height()));
    } else if (plan.antiAliasScale != 1) {
        cls_VelmorGauge::ResizeBitmap(compose_.get(), target);
    }
    if (target && target != output_.get()) {
        CopyWhole(output_->get_Canvas(), target);
        DrawOverlay(plan, nullptr);
        const TRect all(0, 0, output_->get_Width(), output_->get_Height());
        zone_ = TRect();
        for (const TReadoutText& t : plan.overlay) zone_ = zone_.United(t.bounds.Intersected(all));
    }
    Remember(plan);
}

void TRenderer::PrepareOutputReduction(const TPointerPlan& plan) {
    const TReduction want{compose_->get_Width(), compose_->get_Height(), plan.scale,
                          output_->get_Width(),  output_->get_Height(),  compose_->get_PixelFormat(),
                          plan.deviceRatio};
    if (outputReduction_ && *outputReduction_ == want) return;
    outputResampler_.Prepare(want.sourceWidth, want.sourceHeight, want.scale, want.width, want.height,
                             want.ratio);
    outputReduction_ = want;
}

bool TRenderer::ComposeIncrementally(const TPointerPlan& plan) {
    if (!ComposedUntouched(plan) || !CollectChanges(plan)) return false;
    const std::uint64_t finishedBefore =
        plan.antiAliasScale != 1 ? composition_->outputStamp : composition_->composeStamp;
    KeepReadouts(plan);
    if (!plan.overlay.empty() && composition_->plan.overlay.empty()) {
        // The first texts: the picture under them is the output as it is,
        // taken where they go (FinishOverlay).
        ReductionTarget(plan);
        zone_ = TRect();
    }
    RedrawElements(plan);
    FinishChanges(plan);
    if (under_) FinishOverlay(plan);
    // The last texts gone: the output is the reduced picture again.
    if (plan.overlay.empty()) under_.reset();
    Remember(plan);
    pendingBase_ = finishedBefore;
    return true;
}

bool TRenderer::ComposedUntouched(const TPointerPlan& plan) const {
    if (!composition_ || composition_->plan.antiAliasScale != plan.antiAliasScale ||
        composition_->plan.scale != plan.scale || composition_->plan.deviceRatio != plan.deviceRatio)
        return false;
    const int k = plan.antiAliasScale;
    TBitmap* output = k != 1 ? output_.get() : nullptr;
    const int w = compose_->get_Width(), h = compose_->get_Height();
    if (w <= 0 || h <= 0 || body_->get_Width() != w || body_->get_Height() != h ||
        body_->get_PixelFormat() != compose_->get_PixelFormat())
        return false;
    if (k != 1 &&
        (!output || compose_->get_PixelFormat() != vcl::pf24bit || output->get_PixelFormat() != vcl::pf24bit))
        return false;
    // The output as the last whole composition reduced it.
    if (plan.AreaReduced()
            ? !outputReduction_ || outputReduction_->sourceWidth != w ||
                  outputReduction_->sourceHeight != h || outputReduction_->width != output->get_Width() ||
                  outputReduction_->height != output->get_Height()
            : k != 1 && (output->get_Width() * k != w || output->get_Height() * k != h))
        return false;
    // The picture under the overlay texts as the last composition left it
    // (without texts, the output bitmap is that picture).
    if (!composition_->plan.overlay.empty() &&
        (!under_ || under_->get_Width() != output->get_Width() ||
         under_->get_Height() != output->get_Height() || under_->get_PixelFormat() != vcl::pf24bit))
        return false;
    TCanvas* canvas = compose_->get_Canvas();
    if (canvas->get_ChangeStamp() != composition_->composeStamp ||
        !(canvas->get_ClipRect() == TRect(0, 0, w, h)))
        return false;
    return !output || output->get_Canvas()->get_ChangeStamp() == composition_->outputStamp;
}

namespace {

long long Area(const TRect& r) {
    return r.IsEmpty() ? 0 : static_cast<long long>(r.Right - r.Left) * (r.Bottom - r.Top);
}

// Whether `now` is a small move of `before` (the same slot's indicator) of a
// kind whose edges slant across the rows: a polygon whose box still covers
// most of its old box, an arc whose ends moved by less than a tenth of a
// radian.
bool SmallSlantedMove(const TIndicator& before, const TIndicator& now) {
    if (const auto* arc = std::get_if<TValueArc>(&now.shape)) {
        const auto* was = std::get_if<TValueArc>(&before.shape);
        return was && std::abs(arc->from - was->from) + std::abs(arc->to - was->to) < 0.1;
    }
    if (!std::holds_alternative<TNeedlePolygon>(now.shape) ||
        !std::holds_alternative<TNeedlePolygon>(before.shape))
        return false;
    const TRect a = before.Box(), b = now.Box();
    return 2 * Area(a.Intersected(b)) >= std::max(Area(a), Area(b));
}

}  // namespace

int TRenderer::BandHeightFor(const TPointerPlan& plan) const {
    if (plan.antiAliasScale != 1 || !composition_) return BandHeight(plan.antiAliasScale);
    const TIndicatorList& last = composition_->plan.indicators;
    const TIndicatorList& now = plan.indicators;
    for (std::size_t i = 0, j = 0; i < last.size() && j < now.size();) {
        if (last[i].slot < now[j].slot) {
            ++i;
        } else if (now[j].slot < last[i].slot) {
            ++j;
        } else {
            if (!(last[i] == now[j]) && SmallSlantedMove(last[i], now[j])) return kSlantBand1x;
            ++i, ++j;
        }
    }
    return BandHeight(1);
}

bool TRenderer::CollectChanges(const TPointerPlan& plan) {
    // The body since the last composition, and every element of the needle
    // and markers that is drawn differently now, where it was and where it
    // will be.
    TDirtyRegion& changed = scratch_;
    changed.Reset(compose_->get_Width(), compose_->get_Height(), BandHeightFor(plan), plan.antiAliasScale);
    const std::uint64_t bodyStamp = body_->get_Canvas()->get_ChangeStamp();
    if (bodyStamp != composition_->bodyStamp) {
        if (bodyChangesStamp_ != bodyStamp) return false;
        changed.Add(bodyChanges_);
    }
    // The two lists are matched by slot (both in rising order): an
    // indicator that is new or gone counts where it is or was.
    // Whether all of an indicator's reach went in (it is new, or changed
    // in a way its kind cannot narrow down) is kept for its drawing.
    const TIndicatorList& last = composition_->plan.indicators;
    const TIndicatorList& now = plan.indicators;
    inside_.assign(now.size(), 0);
    std::size_t i = 0, j = 0;
    while (i < last.size() || j < now.size()) {
        if (j == now.size() || (i < last.size() && last[i].slot < now[j].slot)) {
            last[i++].Reach(changed);
        } else if (i == last.size() || now[j].slot < last[i].slot) {
            inside_[j] = 1;
            now[j++].Reach(changed);
        } else {
            if (!(last[i] == now[j])) inside_[j] = now[j].ReachChange(last[i], changed);
            ++i, ++j;
        }
    }
    // A text drawn again must be drawn over the body restored under all of
    // it: its glyphs' smoothed edges blend with what lies under them.
    for (std::size_t k = 0; k < now.size(); ++k) {
        const TIndicator& e = now[k];
        if (std::holds_alternative<TReadoutText>(e.shape) && changed.Intersects(e.Box())) {
            e.Reach(changed);
            inside_[k] = 1;
        }
    }
    return !changed.Full();
}

void TRenderer::RedrawElements(const TPointerPlan& plan) {
    const TDirtyRegion& changed = scratch_;
    // The body again where anything changed ...
    const TBitmap* source = body_.get();
    TBitmap* compose = compose_.get();
    const int bpp = compose->BytesPerPixel();
    std::uint8_t* composeRows = compose->ScanLine(0);
    const std::uint8_t* sourceRows = source->ScanLine(0);
    const std::ptrdiff_t composeStride = compose->BytesPerLine(), sourceStride = source->BytesPerLine();
    changed.ForEachRect([&](const TRect& r) {
        const std::size_t off = static_cast<std::size_t>(bpp) * r.Left;
        const std::size_t bytes = static_cast<std::size_t>(bpp) * (r.Right - r.Left);
        for (int y = r.Top; y < r.Bottom; ++y)
            std::memcpy(composeRows + y * composeStride + off, sourceRows + y * sourceStride + off, bytes);
        restoredBytes_ += bytes * static_cast<std::size_t>(r.Bottom - r.Top);
    });
    // ... then every element that reaches into those places, drawn there
    // alone, so that every pixel outside them keeps what the last
    // composition left and every pixel inside comes out as in a whole
    // drawing of the plan. An element whose whole reach lies in the changed
    // places is drawn as it is; the others through a canvas that keeps to
    // those places (the markers' stamps too).
    const TIndicatorList& list = plan.indicators;
    draw_.assign(list.size(), kSkip);
    for (std::size_t k = 0; k < list.size(); ++k)
        if (changed.Intersects(list[k].Box())) draw_[k] = inside_[k] ? kWhole : kWithin;
    blocks_.clear();
    changed.ForEachRect([&](const TRect& r) { blocks_.push_back(r); });
    DrawElements(compose->get_Canvas(), plan, &draw_, this);
}

void TRenderer::FinishChanges(const TPointerPlan& plan) {
    const TDirtyRegion& changed = scratch_;
    const int antiAliasScale = plan.antiAliasScale;
    if (antiAliasScale == 1) {
        if (changed.BandHeight() == PaintBandHeight(1)) {
            pending_ = changed;
            return;
        }
        // Fine bands (see BandHeightFor) reach the screen in the usual ones:
        // fewer, wider blocks cost less there.
        pending_.Reset(compose_->get_Width(), compose_->get_Height(), PaintBandHeight(1), 1);
        if (changed.Full()) pending_.SetFull();
        changed.ForEachRect([&](const TRect& r) { pending_.AddRect(r); });
        return;
    }
    if (plan.AreaReduced()) {
        // The output pixels that the changed places reach, reduced again
        // (into the picture under the texts while there are any).
        underRects_.clear();
        pending_.Reset(output_->get_Width(), output_->get_Height(), PaintBandHeight(1), 1);
        changed.ForEachRect([&](const TRect& r) {
            const TRect d = outputResampler_.DestinationOf(r);
            TBitmap* into = output_.get();
            if (under_ && zone_.Intersects(d)) {
                into = under_.get();
                underRects_.push_back(d);
            }
            outputResampler_.Resample(compose_.get(), into, d);
            pending_.AddRect(d.Left, d.Top, d.Right, d.Bottom);
        });
        return;
    }
    // The filter over the changed 3 x 3 blocks (the region keeps to them).
    const TBitmap* composed = compose_.get();
    underRects_.clear();
    pending_.Reset(composed->get_Width() / 3, composed->get_Height() / 3, PaintBandHeight(antiAliasScale), 1);
    const int outputWidth = output_->get_Width();
    // Rows by their addresses (one scan-line call each for the bitmaps).
    const std::uint8_t* composedRows = composed->ScanLine(0);
    const std::ptrdiff_t composedStride = composed->BytesPerLine();
    std::uint8_t* outputRows = output_->ScanLine(0);
    std::uint8_t* underRows = under_ ? under_->ScanLine(0) : nullptr;
    const std::ptrdiff_t outputStride = output_->BytesPerLine();
    changed.ForEachRect([&](const TRect& r) {
        const int x0 = r.Left / 3, x1 = r.Right / 3;
        const int y0 = r.Top / 3, y1 = r.Bottom / 3;
        // The output is the filtered compose bitmap everywhere, so a span
        // narrower than the vector kernels' eight pixels may be filtered as
        // eight: its neighbours come out as they are.
        int f0 = x0, f1 = x1;
        if (x1 - x0 < 8 && outputWidth >= 8) {
            f0 = std::max(0, std::min(x0, outputWidth - 8));
            f1 = f0 + 8;
        }
        // Near the texts into the picture under them (every pixel written
        // counts: the widened span too).
        std::uint8_t* rows = outputRows;
        if (underRows && zone_.Intersects(TRect(f0, y0, f1, y1))) {
            rows = underRows;
            underRects_.push_back(TRect(x0, y0, x1, y1));
        }
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* row = composedRows + std::ptrdiff_t{3} * y * composedStride;
            boxfilter::FilterRow(row, row + composedStride, row + 2 * composedStride, rows + y * outputStride,
                                 f0, f1);
        }
        pending_.AddRect(x0, r.Top / 3, x1, r.Bottom / 3);
    });
}

void TRenderer::FinishOverlay(const TPointerPlan& plan) {
    TBitmap* output = output_.get();
    TBitmap* under = under_.get();
    const TRect all(0, 0, output->get_Width(), output->get_Height());
    // The reduced picture where it changed near the texts ...
    std::vector<TRect>& restored = overlayRects_;
    restored.clear();
    for (const TRect& r : underRects_) {
        CopyRect(under, output, r);
        restored.push_back(r);
    }
    // ... the picture under the texts taken from the output where they
    // reach beyond the places texts were drawn on (no text was drawn
    // there, so the output holds the reduced picture) ...
    TRect grown = zone_;
    for (const TReadoutText& t : plan.overlay) grown = grown.United(t.bounds.Intersected(all));
    if (!(grown == zone_)) {
        const TRect& z = zone_;
        const TRect& u = grown;
        if (z.IsEmpty()) {
            CopyRect(output, under, u);
        } else {
            for (const TRect& part :
                 {TRect(u.Left, u.Top, u.Right, z.Top), TRect(u.Left, z.Bottom, u.Right, u.Bottom),
                  TRect(u.Left, z.Top, z.Left, z.Bottom), TRect(z.Right, z.Top, u.Right, z.Bottom)})
                if (!part.IsEmpty()) CopyRect(output, under, part);
        }
        zone_ = grown;
    }
    // ... and under every text to draw again: all of them when any changed
    // (their old places restored too), else those that meet a restored
    // place, and so on, since restoring under one may take part of another.
    const std::vector<TReadoutText>& was = composition_->plan.overlay;
    const std::vector<TReadoutText>& now = plan.overlay;
    const bool same = was == now;
    const std::size_t pendingRects = restored.size();
    if (!same)
        for (const TReadoutText& t : was) restored.push_back(t.bounds.Intersected(all));
    draw_.assign(now.size(), 0);
    for (bool more = true; more;) {
        more = false;
        for (std::size_t k = 0; k < now.size(); ++k) {
            if (draw_[k]) continue;
            const TRect b = now[k].bounds.Intersected(all);
            if (same && std::none_of(restored.begin(), restored.end(),
                                     [&](const TRect& r) { return !r.Intersected(b).IsEmpty(); }))
                continue;
            draw_[k] = 1;
            restored.push_back(b);
            more = true;
        }
    }
    for (std::size_t i = pendingRects; i < restored.size(); ++i) {
        const TRect& r = restored[i];
        if (r.IsEmpty()) continue;
        restoredBytes_ += CopyRect(under, output, r);
        pending_.AddRect(r.Left, r.Top, r.Right, r.Bottom);
    }
    DrawOverlay(plan, &draw_);
}

void TRenderer::Remember(const TPointerPlan& plan) {
    TCanvas* canvas = compose_->get_Canvas();
    if (canvas->get_ClipRect() == TRect(0, 0, compose_->get_Width(), compose_->get_Height())) {
        // Assigned in place: the indicator list keeps its storage.
        if (!composition_) composition_ = TComposition{};
        composition_->bodyStamp = body_->get_Canvas()->get_ChangeStamp();
        composition_->composeStamp = canvas->get_ChangeStamp();
        composition_->outputStamp = output_ ? output_->get_Canvas()->get_ChangeStamp() : 0;
        composition_->plan = plan;
    } else
        composition_.reset();
    bodyChangesStamp_.reset();
    pendingBase_.reset();
}

// ---- Painting ---------------------------------------------------------------------

bool TRenderer::PrepareReduction(const TBitmap* finished, int scale, int width, int height, double ratio) {
    const TReduction want{finished->get_Width(),
                          finished->get_Height(),
                          scale,
                          width,
                          height,
                          finished->get_PixelFormat(),
                          ratio};
    if (device_ && reduction_ && *reduction_ == want) return false;
    if (!device_) device_ = std::make_unique<TBitmap>();
    device_->set_PixelFormat(want.format);
    device_->SetSize(width, height);
    resampler_.Prepare(want.sourceWidth, want.sourceHeight, scale, width, height, ratio);
    reduction_ = want;
    return true;
}

void TRenderer::Paint(TCanvas* canvas, int width, int height, int antiAliasScale, int scale, double ratio,
                      bool wholeFrame) {
    TBitmap* finished = antiAliasScale == 1 ? compose_.get() : output_.get();
    if (!finished) return;
    // Drawn at the next whole scale for a fractional ratio (without
    // anti-aliasing; the output bitmap is at the device's pixels already):
    // reduced into device_, which then stands for the picture.
    const bool reduced = antiAliasScale == 1 && ratio != scale && width > 0 && height > 0;
    const bool fresh = reduced && PrepareReduction(finished, scale, width, height, ratio);
    TBitmap* picture = reduced ? device_.get() : finished;
    const int w = picture->get_Width(), h = picture->get_Height();
    const bool aligned = width == w && height == h && canvas->get_ClipRect() == TRect(0, 0, w, h);
    const bool shown =
        !wholeFrame && !fresh && shown_ && aligned && canvas->get_ChangeStamp() == shown_->canvas;
    const std::uint64_t stamp = finished->get_Canvas()->get_ChangeStamp();
    if (shown && shown_->picture == stamp) {
        // The control already shows every pixel of the picture (a repaint
        // that the system asks for after an update): nothing to copy.
        pendingBase_.reset();
        return;
    }
    // The control shows the picture as it was before its last change, and
    // that change is known: copy only the changed places.
    if (shown && shown_->picture == pendingBase_) {
        blocks_.clear();
        pending_.ForEachRect([&](const TRect& r) {
            const TRect d = reduced ? resampler_.DestinationOf(r) : r;
            if (reduced) resampler_.Resample(finished, device_.get(), d);
            blocks_.push_back(d);
        });
        vcl::BitBltBlocks(canvas, picture->get_Canvas(), blocks_.data(), static_cast<int>(blocks_.size()));
    } else {
        if (reduced) resampler_.Resample(finished, device_.get(), TRect(0, 0, w, h));
        CopyWhole(canvas, picture);
    }
    pendingBase_.reset();
    if (aligned)
        shown_ = TShown{canvas->get_ChangeStamp(), stamp};
    else
        shown_.reset();
}

}  // namespace velmor
