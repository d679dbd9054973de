// A text drawn the same every time: the same text in the same font at the same
// place over the same pixels gives the same bytes, whatever was drawn before
// it and whatever clip it is drawn with, at ordinary sizes and at the large
// ones that the toolkit fills as outlines rather than from its glyph cache.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vcl/graphics.h"

using namespace vcl;

namespace {

std::vector<std::uint8_t> Bytes(const TBitmap& b) {
    std::vector<std::uint8_t> out;
    const std::size_t row = static_cast<std::size_t>(b.BytesPerPixel()) * b.get_Width();
    for (int y = 0; y < b.get_Height(); ++y) out.insert(out.end(), b.ScanLine(y), b.ScanLine(y) + row);
    return out;
}

// The bytes of r (within the bitmap), row by row.
std::vector<std::uint8_t> Bytes(const TBitmap& b, const TRect& r) {
    std::vector<std::uint8_t> out;
    const int bpp = b.BytesPerPixel();
    for (int y = r.Top; y < r.Bottom; ++y)
        out.insert(out.end(), b.ScanLine(y) + bpp * r.Left, b.ScanLine(y) + bpp * r.Right);
    return out;
}

struct Font {
    int height;
    TFontStyles style;
};

const Font kLarge[] = {
    {-64, {}},
    {77, {}},
    {-120, TFontStyles{fsItalic}},
    {200, TFontStyles{fsBold}},
    {-500, TFontStyles{fsUnderline, fsStrikeOut}},
};

void Prepare(TBitmap& b, const Font& f) {
    b.SetSize(700, 620);
    TCanvas* c = b.get_Canvas();
    c->get_Brush()->set_Color(clWhite);
    c->FillRect(TRect(0, 0, 700, 620));
    c->get_Font()->set_Height(f.height);
    c->get_Font()->set_Style(f.style);
    c->get_Brush()->set_Color(clSilver);
}

// The UTF-8 of code point c (below U+0800).
std::string Utf8(unsigned c) {
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
}

// Small texts in the same font file whose glyphs fall on fractions of a
// pixel: the toolkit renders them from its glyph cache, loading each glyph
// the first time it is drawn at each of its sub-pixel places. Every call
// draws letters of Latin Extended-A that nothing drew before, so that they
// are loaded here.
void SmallTexts(TCanvas* c, const Font& f) {
    static unsigned next = 0x100;
    const int h = c->get_Font()->get_Height();
    const TFontStyles s = c->get_Font()->get_Style();
    c->get_Font()->set_Style(f.style - TFontStyles{fsBold, fsItalic});
    for (int size : {-11, -14, -17}) {
        c->get_Font()->set_Height(size);
        std::string text = "1";
        for (int i = 0; i < 3; ++i) text += Utf8(next++);
        c->TextOut(45, 83, text);
    }
    c->get_Font()->set_Height(h);
    c->get_Font()->set_Style(s);
}

TEST(TextSame, ALargeTextGivesTheSameBytesWhateverSmallTextsCameBefore) {
    for (const Font& f : kLarge) {
        SCOPED_TRACE("height " + std::to_string(f.height) + " style " + std::to_string(f.style.Mask()));
        TBitmap first;
        Prepare(first, f);
        first.get_Canvas()->TextOut(20, 40, "30");
        const std::vector<std::uint8_t> expected = Bytes(first);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            TBitmap again;
            Prepare(again, f);
            SmallTexts(again.get_Canvas(), f);
            // The small texts' pixels are put back, so only the large text
            // can make the pictures differ.
            again.get_Canvas()->get_Brush()->set_Color(clWhite);
            again.get_Canvas()->FillRect(TRect(0, 0, 700, 620));
            again.get_Canvas()->get_Brush()->set_Color(clSilver);
            again.get_Canvas()->TextOut(20, 40, "30");
            ASSERT_EQ(Bytes(again), expected);
        }
    }
}

// The same text drawn whole and drawn with the canvas clipped to parts of it
// (edges of its box, a strip through its glyphs, beyond the bitmap's edge):
// the same bytes inside the clip, nothing changed outside it.
TEST(TextSame, AClippedTextGivesTheBytesOfTheWholeTextInsideTheClip) {
    for (const Font& f : kLarge) {
        SCOPED_TRACE("height " + std::to_string(f.height));
        TBitmap whole;
        Prepare(whole, f);
        whole.get_Canvas()->TextOut(-15, 30, "38");
        const TRect b = whole.get_Canvas()->TextBounds(-15, 30, "38");
        const int w = b.Right - b.Left, h = b.Bottom - b.Top;
        const TRect clips[] = {
            TRect(0, 30, 25, 30 + h / 3),
            TRect(b.Left + w / 3, b.Top, b.Left + w / 3 + 7, b.Bottom),
            TRect(b.Left + w / 2, b.Top + h / 2, b.Right + 40, b.Bottom + 40),
            TRect(b.Left + 1, b.Top + h / 4, b.Right - 1, b.Top + h / 4 + 1),
        };
        for (const TRect& clip : clips) {
            SCOPED_TRACE("clip " + std::to_string(clip.Left) + "," + std::to_string(clip.Top));
            TBitmap part;
            Prepare(part, f);
            const std::vector<std::uint8_t> blank = Bytes(part);
            SmallTexts(part.get_Canvas(), f);
            part.get_Canvas()->get_Brush()->set_Color(clWhite);
            part.get_Canvas()->FillRect(TRect(0, 0, 700, 620));
            part.get_Canvas()->get_Brush()->set_Color(clSilver);
            part.get_Canvas()->SetClipRect(clip);
            part.get_Canvas()->TextOut(-15, 30, "38");
            part.get_Canvas()->ResetClipRect();
            const TRect inside = clip.Intersected(TRect(0, 0, 700, 620));
            ASSERT_EQ(Bytes(part, inside), Bytes(whole, inside));
            // Outside the clip: still blank.
            TBitmap outside;
            outside.Assign(&part);
            outside.get_Canvas()->get_Brush()->set_Color(clWhite);
            outside.get_Canvas()->FillRect(inside);
            ASSERT_EQ(Bytes(outside), blank);
        }
    }
}

}  // namespace
