// Drawing: fonts, pens, brushes, canvases, bitmaps and the bit-block copy.
//
// Coordinates are integer pixels of the canvas's own surface (a bitmap's
// pixels, or a control's pixels with the origin at its top-left corner).
// Lines, arcs, ellipses and fills are drawn without anti-aliasing; text uses
// the font engine's normal rendering.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "vcl/export.h"
#include "vcl/types.h"

namespace vcl {

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

enum TFontPitch { fpDefault, fpVariable, fpFixed };

// A font description. Height and Size describe the same thing:
//   Size   = the point size, a positive number of points;
//   Height = pixels; a negative height is the character height (the em size),
//            a positive one the cell height (character height plus internal
//            leading).
// Setting one updates the other at PixelsPerInch (96 unless changed):
//   Height = -round(Size * PixelsPerInch / 72), Size = round(-Height * 72 / PixelsPerInch).
// The defaults are "Tahoma", Height -11 (8 points), clWindowText, no style.
// A family that is not installed is replaced by the system's substitute when
// drawn; Name still reads back as asked. Heights are pixels of the surface
// drawn on: no screen resolution scales them. Height 0 stands for 8 points.
// A height beyond MaxFontHeight pixels either way, and a size that would give
// one, is refused: the font stays as it was.
inline constexpr int MaxFontHeight = 10000;
class VCL_API TFont {
public:
    TFont();
    ~TFont();
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    std::string get_Name() const { return name_; }
    void set_Name(const std::string& v);
    int get_Size() const;
    void set_Size(int points);
    int get_Height() const { return height_; }
    void set_Height(int pixels);
    TColor get_Color() const { return color_; }
    void set_Color(TColor v);
    TFontStyles get_Style() const { return style_; }
    void set_Style(TFontStyles v);
    TFontPitch get_Pitch() const { return pitch_; }
    void set_Pitch(TFontPitch v);
    int get_PixelsPerInch() const { return ppi_; }
    void set_PixelsPerInch(int v);  // keeps Height, so Size is read anew; v <= 0 is ignored

    // Copies name, height, colour, style, pitch and pixels per inch, then
    // notifies once (when anything differed).
    void Assign(const TFont& source);

    // Called after every change that took effect (assigned by the owner of the font).
    TNotifyEvent OnChange;

private:
    void Changed();
    std::string name_ = "Tahoma";
    int height_ = -11;
    TColor color_ = clWindowText;
    TFontStyles style_;
    TFontPitch pitch_ = fpDefault;
    int ppi_ = 96;
};

enum TPenStyle { psSolid, psClear };

// A pen: solid or clear, a colour and a width in pixels. A line is centred on
// its geometric path; a pen wider than 1 pixel has round ends and joins.
// Widths below 1 draw as 1. A clear pen draws nothing.
class VCL_API TPen {
public:
    TColor get_Color() const { return color_; }
    void set_Color(TColor v) { color_ = v; }
    int get_Width() const { return width_; }
    void set_Width(int v) { width_ = v; }
    TPenStyle get_Style() const { return style_; }
    void set_Style(TPenStyle v) { style_ = v; }
    void Assign(const TPen& o) {
        color_ = o.color_;
        width_ = o.width_;
        style_ = o.style_;
    }

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
};

enum TBrushStyle { bsSolid, bsClear };

// A brush: solid or clear, a colour. Setting the colour of a clear brush makes
// it solid.
class VCL_API TBrush {
public:
    TColor get_Color() const { return color_; }
    void set_Color(TColor v) {
        color_ = v;
        if (style_ == bsClear) style_ = bsSolid;
    }
    TBrushStyle get_Style() const { return style_; }
    void set_Style(TBrushStyle v) { style_ = v; }
    void Assign(const TBrush& o) {
        color_ = o.color_;
        style_ = o.style_;
    }

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

class TBitmap;

// A drawing surface: a bitmap's pixels or a control's area.
// The pen, brush and font are read at each drawing call.
class VCL_API TCanvas {
public:
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen* get_Pen() { return &pen_; }
    TBrush* get_Brush() { return &brush_; }
    TFont* get_Font() { return &font_; }
    void set_Font(const TFont* f) {
        if (f) font_.Assign(*f);
    }

    // The rectangle drawing is limited to: the whole surface unless
    // SetClipRect narrowed it.
    TRect get_ClipRect() const;
    // Limits all further drawing on this canvas to r (intersected with the
    // surface), until ResetClipRect.
    void SetClipRect(const TRect& r);
    // Limits all further drawing on this canvas to the union of the `count`
    // rectangles (intersected with the surface), until ResetClipRect or
    // SetClipRect; get_ClipRect is then the smallest rectangle holding them.
    // Every pixel inside the union comes out as it would without the clip.
    // Rectangles that share rows should share their top and bottom, as a
    // region's bands do (any others are taken too, sorted first).
    void SetClipRects(const TRect* rects, int count);
    void ResetClipRect();

    TPoint get_PenPos() const { return penPos_; }
    void set_PenPos(TPoint p) { penPos_ = p; }

    // Fills r with the brush (nothing with a clear brush).
    void FillRect(const TRect& r);
    void MoveTo(int x, int y);
    // Draws a line from the pen position to (x, y) with the pen and moves the
    // pen position there.
    //  - 1 pixel wide: the pixels from the start up to, not including, (x, y)
    //    (Bresenham order for slanted lines); a line to the pen position
    //    itself draws nothing.
    //  - Wider: every pixel whose centre lies within Width / 2 of the segment,
    //    so the ends are round and consecutive lines join roundly. The segment
    //    joins the pixel centres for an odd width and the pixels' top-left
    //    corners for an even one: a horizontal line covers exactly Width rows,
    //    Width div 2 of them above y. A line to the pen position draws a dot.
    // Lines are put straight into the pixels, horizontal and vertical ones as
    // fills, never through a per-pixel blending path.
    void LineTo(int x, int y);
    // Draws the part of the ellipse inscribed in (x1, y1, x2, y2) that runs
    // counter-clockwise on screen from the ray from the centre through
    // (x3, y3) to the ray through (x4, y4). Equal start and end points (or
    // two points on one ray) draw the whole ellipse. The pen is centred on
    // the path through the centres of the box's outermost pixels (the right
    // and bottom edges lie outside, as for rectangles); wide pens have round
    // ends. An empty box draws nothing.
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // The ellipse inscribed in (x1, y1, x2, y2), filled with the brush and
    // outlined with the pen on the same path as Arc's; the fill covers the
    // pixels whose centres lie inside that path (without a pen: inside the
    // box's inscribed ellipse).
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // The polygon through `count` points (closed back to the first), filled
    // with the brush and outlined with the pen. The fill covers the pixels
    // whose centres lie inside the polygon (even-odd rule; a pixel centre on
    // a left or top edge is inside, on a right or bottom edge outside), so a
    // polygon's pixels never reach beyond the box of its points. The outline
    // is LineTo's from point to point; the pen position stays where it was.
    // Fewer than two points draw nothing.
    void Polygon(const TPoint* points, int count);
    // Fills `count` rectangles with the brush (right and bottom edges
    // outside, as FillRect), straight into the pixels where the surface's
    // format allows: for shapes that are drawn as many rows of runs.
    void FillRects(const TRect* rects, int count);
    // Draws text with its top-left corner at (x, y): the box of the text
    // (TextWidth by TextHeight) is first filled with the brush colour (unless
    // the brush is clear), then the glyphs are drawn in the font colour.
    // Moves the pen position to the end of the text.
    void TextOut(int x, int y, const std::string& text);
    // Up to this many bytes of the pixels of texts drawn lately (0, the
    // default: none). A text drawn again in the same font and colours at the
    // same place and clip, over the same pixels, is then put down from its
    // pixels of last time: the same bytes, without rendering the glyphs
    // again. For a canvas that draws a few texts over and over (a gauge's
    // value over its dial).
    void set_TextMemory(std::size_t bytes);
    std::size_t get_TextMemory() const;
    // The advance width and the line height (ascent + descent) of the text in
    // the canvas's current font. Without the toolkit's application object no
    // font can be measured and both are estimates from the font height.
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;
    // A rectangle that holds every pixel TextOut(x, y, text) can change in
    // the current font: the text box and the glyphs' ink, which may overhang
    // the box (italics, accents, the edges of smoothed glyphs). Empty for
    // empty text.
    TRect TextBounds(int x, int y, const std::string& text) const;
    // A rectangle that holds every pixel TextOut(x, y, text) can change with
    // a clear brush: the glyphs' outlines and their smoothed edges, which
    // for digits and capitals is much less than TextBounds (no line
    // spacing, no margin). TextBounds where the outlines cannot be told
    // (bold, italic, underlined or struck-out fonts, which the toolkit may
    // draw wider than their outlines; no font database). Empty for empty
    // text or text without ink.
    TRect TextInkBounds(int x, int y, const std::string& text) const;
    // Draws the bitmap at (x, y) at its own size, and scaled into r (nearest
    // pixel, no blending; a reversed rectangle mirrors it); a Transparent
    // bitmap leaves its transparent colour's pixels out. Null or empty
    // bitmaps draw nothing.
    void Draw(int x, int y, TBitmap* bitmap);
    void StretchDraw(const TRect& r, TBitmap* bitmap);

    // A number that changes whenever the surface's pixels or size may have
    // changed: any drawing call, a bit-block copy into it, write access
    // through a bitmap's scan lines, a resize, a new pixel format, Assign or
    // LoadFromFile. Two equal readings mean that none of these happened in
    // between. Numbers are never reused within the process, not even by
    // another canvas, so a reading also tells surfaces apart.
    std::uint64_t get_ChangeStamp() const;

    // Implementation access (used inside the platform only).
    struct Surface;
    Surface* surface() const { return surface_; }

protected:
    explicit TCanvas(Surface* surface);

private:
    friend class TBitmap;
    Surface* surface_;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    TPoint penPos_;
};

enum TPixelFormat {
    pfDevice,  // the platform's native format: 4 bytes a pixel, blue, green, red, unused
    pf24bit,   // 3 bytes a pixel: blue, green, red
    pf32bit    // 4 bytes a pixel, as pfDevice
};

enum TTransparentMode {
    tmAuto,  // the transparent colour is the colour of the bottom-left pixel
    tmFixed  // the transparent colour is TransparentColor as set
};

// An off-screen picture with a canvas. A new bitmap is empty (0 x 0) in the
// device format. Growing a bitmap keeps the old pixels at the top left and
// fills the new area with white.
class VCL_API TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int get_Width() const;
    int get_Height() const;
    void set_Width(int v);
    void set_Height(int v);
    void SetSize(int w, int h);
    bool Empty() const { return get_Width() == 0 || get_Height() == 0; }

    // Changing the format converts the existing pixels.
    TPixelFormat get_PixelFormat() const;
    void set_PixelFormat(TPixelFormat v);
    // Bytes of one pixel in the current format: 3 for pf24bit, else 4.
    int BytesPerPixel() const { return get_PixelFormat() == pf24bit ? 3 : 4; }

    TCanvas* get_Canvas();

    // The first byte of pixel row `row` (0 = top). Rows hold Width pixels in
    // the layout of the pixel format; any bytes after them are padding.
    // Raises Exception for a row outside 0 .. Height-1 (every row of a bitmap
    // with no pixels). The pointer stays valid until the bitmap's size or
    // format changes or it is assigned or loaded. Drawing on the canvas and
    // writing through scan lines may be mixed freely.
    std::uint8_t* ScanLine(int row);
    const std::uint8_t* ScanLine(int row) const;
    // Bytes from one row's start to the next.
    int BytesPerLine() const;

    bool get_Transparent() const { return transparent_; }
    void set_Transparent(bool v) { transparent_ = v; }
    // In tmAuto the bottom-left pixel's colour (clDefault for an empty bitmap);
    // in tmFixed the colour as set (clDefault set there also means the
    // bottom-left pixel). Setting it switches to tmFixed.
    TColor get_TransparentColor() const;
    void set_TransparentColor(TColor v);
    TTransparentMode get_TransparentMode() const { return transparentMode_; }
    void set_TransparentMode(TTransparentMode v) { transparentMode_ = v; }

    // Deep copy of the pixels, size, format and transparency settings.
    // A null source leaves the bitmap as it is.
    void Assign(const TBitmap* source);
    // Reads a BMP or PNG file (or another format the toolkit reads), by its
    // contents, into the device format (pfDevice); alpha is dropped. A
    // missing or unreadable file raises Exception with a message naming the
    // file, and leaves the bitmap unchanged.
    void LoadFromFile(const std::string& fileName);
    // Writes the picture; the format follows the extension (.png, .bmp, other
    // formats the toolkit writes; PNG without an extension). A file is written
    // whole or not at all: the picture goes to a temporary file beside it,
    // which replaces it only when complete (a device such as /dev/stdout is
    // written in place). Raises Exception, naming the file, when it cannot be
    // written, when the toolkit has no format for the extension, or when the
    // bitmap is empty.
    void SaveToFile(const std::string& fileName) const;

    // Implementation access (used inside the platform only).
    struct Impl;
    Impl* impl() const { return impl_.get(); }

private:
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<TCanvas> canvas_;
    bool transparent_ = false;
    TColor transparentColor_ = clDefault;
    TTransparentMode transparentMode_ = tmAuto;
};

// Raster operation codes for BitBlt.
inline constexpr std::uint32_t SRCCOPY = 0x00CC0020;

// Copies the w x h block at (xSrc, ySrc) of src to (x, y) of dest. With
// SRCCOPY every pixel is copied unchanged (transparency flags are ignored):
// rows are moved with memcpy between equal pixel formats and converted
// between 32-bit and 24-bit ones. Works between bitmap canvases and onto and
// from a control's canvas, also within one canvas (overlapping blocks are
// fine); the parts that fall outside either surface or outside dest's clip
// rectangle are left out. Returns false for an unknown operation or a null
// canvas.
VCL_API bool BitBlt(TCanvas* dest, int x, int y, int w, int h, TCanvas* src, int xSrc, int ySrc,
                    std::uint32_t rop);

// Copies `count` blocks from src onto dest, each to the same place it has in
// src, exactly as one BitBlt with SRCCOPY per block would. A control's canvas
// asks for one repaint of the blocks' bounding rectangle instead of one per
// block. Returns false for a null canvas or block list.
VCL_API bool BitBltBlocks(TCanvas* dest, TCanvas* src, const TRect* blocks, int count);

// The pixels that LineTo covers with a pen of `penWidth` (2 or more) from
// `from` to `to`, row by row within `clip`: run(y, x0, x1) for each row that
// holds any, the pixels x0 .. x1, rows top to bottom. False, with nothing
// called, for narrower pens and for end points so far out that LineTo draws
// them another way.
VCL_API bool WideLineRuns(int penWidth, const TPoint& from, const TPoint& to, const TRect& clip,
                          const std::function<void(int y, int x0, int x1)>& run);

}  // namespace vcl
