// Private: the pixels behind a canvas. A bitmap and a graphic control each own
// one Surface; their TCanvas draws on it through a painter that is opened on
// first use and kept open between drawing calls. The raster painter draws
// straight into the image, so scan lines and bit-block copies touch the
// pixels with it open; whoever replaces the image itself (resizing, a new
// format, Assign) or hands it to another painter calls End() first.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRawFont>
#include <QRect>
#include <QRectF>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/graphics.h"

namespace vcl {

struct TCanvas::Surface {
    Surface();

    QImage image;
    // Called after a drawing call changed pixels inside `rect` (surface
    // coordinates, already limited to the image and the clip rectangle); a
    // control canvas uses it to ask its parent for a repaint.
    std::function<void(const QRect& rect)> changed;
    // The clip rectangle set by TCanvas::SetClipRect, or null rect for none.
    // `clipped` tells the two apart, because an empty clip rectangle (nothing
    // may be drawn) is also a null QRect.
    QRect clip;
    bool clipped = false;
    // Set by TCanvas::SetClipRects (empty for a clip rectangle alone): the
    // rows of `clip` that may be drawn, in slabs of rows that share their
    // column runs, top to bottom. A slab's runs lie in clipRuns from `first`,
    // left to right, apart, each from column x0 to x1 (both included).
    struct ClipSlab {
        int top, bottom;  // rows top .. bottom - 1
        int first, count;
    };
    struct ClipRun {
        int x0, x1;
    };
    std::vector<ClipSlab> clipSlabs;
    std::vector<ClipRun> clipRuns;
    // The slab holding row y (null for none) while clipSlabs is not empty.
    const ClipSlab* SlabOf(int y) const;

    // The open painter on `image`, opened when needed (anti-aliasing off, the
    // clip rectangle applied). Null while the image is empty.
    QPainter* Begin();
    // Closes the painter (if open), so that `image` may be touched directly.
    void End() {
        if (painter_) ClosePainter();
    }
    bool Active() const { return painter_ != nullptr; }
    // Hands the current clip state to the open painter (if any); `lazily`:
    // a clip of several rectangles only when the painter is next asked for.
    void ApplyClip(bool lazily = false);
    // The image's rectangle intersected with the clip rectangle.
    QRect DrawableRect() const;

    // Texts drawn lately, kept by TCanvas::TextOut while a byte budget is
    // set (TCanvas::set_TextMemory): what a text's pixels were before and
    // after its drawing, and what decided them. A text drawn again with the
    // same font, colours, place and clip over the same pixels is put down
    // from the pixels after, instead of being rendered again.
    struct RememberedText {
        std::string text;
        QFont font;
        QRgb fontColor = 0, brushColor = 0;
        bool brushClear = false;
        QPoint origin;
        QRect clip, area;  // the drawable rectangle then; the pixels it could change
        QImage::Format format = QImage::Format_Invalid;
        std::vector<std::uint8_t> before, after;
        std::uint64_t used = 0;  // for dropping the least recently used
        bool SameDrawing(const RememberedText& o) const {
            return text == o.text && fontColor == o.fontColor && brushClear == o.brushClear &&
                   (brushClear || brushColor == o.brushColor) && origin == o.origin && clip == o.clip &&
                   area == o.area && format == o.format && font == o.font;
        }
    };
    std::size_t textMemoryBudget = 0;  // bytes; 0: texts are not remembered
    std::vector<RememberedText> rememberedTexts;
    std::uint64_t textUses = 0;
    std::uint64_t textsPutDown = 0;  // how many drawings were put down (for tests)
    ~Surface();

    // Change stamps (TCanvas::get_ChangeStamp). Whatever may change the
    // pixels or replace the image calls Modified(); the next Stamp() then
    // hands out a new number. Begin() counts as a change, since every
    // drawing call opens the painter through it.
    void Modified() { modified_ = true; }
    std::uint64_t Stamp() const;

    // The first byte of row y for direct access. The raster painter draws
    // straight into the image's pixels, so they may be read and written
    // while it stays open. The pixels' address is kept between calls
    // (QImage::scanLine checks for sharing on every call); ForgetRows()
    // drops it wherever the image may get other pixels: a new image, an
    // opened painter, a bit-block copy. Null while the image is null.
    std::uint8_t* Row(int y) {
        if (!rowBits_) {
            rowBits_ = image.bits();
            rowBytes_ = image.bytesPerLine();
            if (!rowBits_) return nullptr;
        }
        return rowBits_ + y * rowBytes_;
    }
    void ForgetRows() { rowBits_ = nullptr; }

private:
    void ClosePainter();
    std::uint8_t* rowBits_ = nullptr;
    qsizetype rowBytes_ = 0;
    std::unique_ptr<QPainter> painter_;
    bool regionPending_ = false;  // the clip slabs still to be handed to the painter
    mutable std::uint64_t stamp_;
    mutable bool modified_ = false;
};

// A canvas drawing on `surface` (which outlives it). Used by the controls for
// their control canvas.
std::unique_ptr<TCanvas> CreateCanvas(TCanvas::Surface* surface);

// Conversions shared by the platform's implementation files.
// A TColor (system colours resolved) as an opaque QColor.
QColor ToQColor(TColor color);
// The font as drawn: the family asked for (the font database substitutes a
// missing one), pixel sizes that no screen resolution scales (a negative
// Height is the em size, a positive one the ascent plus descent), the styles.
// Needs the toolkit's application object.
QFont ToQFont(const TFont& font);
// The metrics of ToQFont(font) (both are cached for the last few fonts).
QFontMetrics ToQFontMetrics(const TFont& font);
// A text's advance width in the font, and the rectangle of its ink relative
// to the origin on its baseline (QFontMetrics::horizontalAdvance and
// boundingRect), cached for the last few texts of each cached font.
int TextAdvance(const TFont& font, const std::string& text);
// The font's ascent and line height (ascent + descent), as QFontMetrics
// gives them.
int FontAscent(const TFont& font);
int FontLineHeight(const TFont& font);
QRect TextInk(const TFont& font, const std::string& text);
// A text shaped once for drawing: glyph runs laid out from the top-left of
// the text, and how far to move them down so that the baseline lies where
// QPainter::drawText puts it (the font's rounded ascent below the top).
// Drawn with drawGlyphRun they give drawText's very pixels without shaping
// the text again. Null where the font cache is not available.
struct TextGlyphs {
    QList<QGlyphRun> runs;
    qreal baselineShift = 0;
    // The FreeType face of each run's font (GlyphOutlineFace), for
    // SettleGlyphOutlines before the run is drawn.
    std::vector<void*> faces;
    // The union of the glyphs' outlines as drawn from the text's top-left
    // (empty for glyphs without ink, spaces).
    QRectF outlines;
};
std::shared_ptr<const TextGlyphs> ShapedText(const TFont& font, const std::string& text);
// Glyphs of 64 pixels and more are not drawn from the toolkit's glyph cache
// but filled as outlines, loaded from the FreeType face that every size and
// style of the font file shares. The cache loads each small glyph into that
// face with its sub-pixel offset set as the face's transform delta, and the
// outlines are loaded with whatever delta the last such glyph left: the same
// large text came out a little shifted (edges up to a dozen grey levels
// apart) depending on which small text of the same file was drawn before
// it. SettleGlyphOutlines clears the delta of a face (its matrix stays), so
// that outlines are loaded unshifted: called before glyphs of the face are
// drawn. GlyphOutlineFace is the face of a font (null for a font engine
// other than FreeType's, and wherever the toolkit's private font engine
// header was missing at build time); it lives as long as the font does.
void* GlyphOutlineFace(const QRawFont& font);
void SettleGlyphOutlines(void* face);

}  // namespace vcl
