// A canvas's memory of drawn texts: every drawing gives the same bytes with
// it as without it, it is used only where the drawing and the pixels under
// it are the same, and it keeps to its budget.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "surface_p.h"
#include "vcl/graphics.h"

using namespace vcl;

namespace {

// The bitmap's bytes, row by row.
std::vector<std::uint8_t> Bytes(const TBitmap& b) {
    std::vector<std::uint8_t> out;
    const std::size_t row = static_cast<std::size_t>(b.BytesPerPixel()) * b.get_Width();
    for (int y = 0; y < b.get_Height(); ++y) out.insert(out.end(), b.ScanLine(y), b.ScanLine(y) + row);
    return out;
}

struct Step {
    const char* name;
    std::function<void(TCanvas*)> apply;
    bool putDown;  // whether the remembering canvas puts its text down
};

TEST(TextMemory, EveryDrawingGivesTheSameBytesAndOnlyTheSameDrawingIsPutDown) {
    const auto text = [](int x, int y, const char* s) { return [=](TCanvas* c) { c->TextOut(x, y, s); }; };
    const std::vector<Step> steps = {
        {"first drawing", text(10, 10, "42"), false},
        {"the same again", text(10, 10, "42"), true},
        {"another text", text(10, 10, "43"), false},
        {"the first again", text(10, 10, "42"), true},
        {"moved by a pixel", text(11, 10, "42"), false},
        {"other pixels under it",
         [](TCanvas* c) {
             c->get_Brush()->set_Color(clBlue);
             c->FillRect(TRect(0, 0, 40, 40));
             c->get_Brush()->set_Color(clWhite);
             c->TextOut(10, 10, "42");
         },
         false},
        {"a clear brush (no box)",
         [](TCanvas* c) {
             c->get_Brush()->set_Style(bsClear);
             c->TextOut(10, 10, "42");
             c->get_Brush()->set_Style(bsSolid);
         },
         false},
        {"another font colour",
         [](TCanvas* c) {
             c->get_Font()->set_Color(clRed);
             c->TextOut(30, 40, "42");
         },
         false},
        {"another size",
         [](TCanvas* c) {
             c->get_Font()->set_Size(c->get_Font()->get_Size() + 5);
             c->TextOut(30, 40, "42");
         },
         false},
        {"bold",
         [](TCanvas* c) {
             c->get_Font()->set_Style(TFontStyles{fsBold});
             c->TextOut(30, 40, "42");
         },
         false},
        {"clipped",
         [](TCanvas* c) {
             c->SetClipRect(TRect(0, 0, 38, 60));
             c->TextOut(30, 40, "42");
             c->ResetClipRect();
         },
         false},
        {"bold again, unclipped", text(30, 40, "42"), true},
        {"partly outside the bitmap", text(110, 70, "12345"), false},
        {"that again", text(110, 70, "12345"), true},
    };
    for (TPixelFormat format : {pf24bit, pf32bit}) {
        SCOPED_TRACE(format == pf24bit ? "24-bit" : "32-bit");
        TBitmap plain, remembering;
        for (TBitmap* b : {&plain, &remembering}) {
            b->set_PixelFormat(format);
            b->SetSize(140, 90);
            b->get_Canvas()->get_Font()->set_Size(14);
        }
        remembering.get_Canvas()->set_TextMemory(1 << 20);
        const TCanvas::Surface* s = remembering.get_Canvas()->surface();
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            const std::uint64_t before = s->textsPutDown;
            step.apply(plain.get_Canvas());
            step.apply(remembering.get_Canvas());
            ASSERT_EQ(Bytes(plain), Bytes(remembering));
            EXPECT_EQ(s->textsPutDown - before, step.putDown ? 1u : 0u);
            EXPECT_EQ(plain.get_Canvas()->get_PenPos(), remembering.get_Canvas()->get_PenPos());
        }
    }
}

TEST(TextMemory, KeepsToItsBudgetDroppingTheLeastRecentlyUsed) {
    TBitmap b;
    b.set_PixelFormat(pf24bit);
    b.SetSize(200, 60);
    TCanvas* c = b.get_Canvas();
    c->get_Font()->set_Size(14);
    const TCanvas::Surface* s = c->surface();
    // One text's pixels, before and after.
    c->set_TextMemory(1 << 20);
    c->TextOut(5, 5, "88");
    ASSERT_EQ(s->rememberedTexts.size(), 1u);
    const std::size_t one = s->rememberedTexts[0].before.size() + s->rememberedTexts[0].after.size();
    // Room for three texts of that size.
    c->set_TextMemory(3 * one);
    for (const char* t : {"11", "22", "33"}) c->TextOut(5, 5, t);
    EXPECT_EQ(s->rememberedTexts.size(), 3u);
    std::size_t held = 0;
    for (const auto& r : s->rememberedTexts) held += r.before.size() + r.after.size();
    EXPECT_LE(held, 3 * one);
    // "88" was the least recently used and is gone; "11" is still there.
    const std::uint64_t putDown = s->textsPutDown;
    c->TextOut(5, 5, "11");
    EXPECT_EQ(s->textsPutDown, putDown + 1);
    c->TextOut(5, 5, "88");
    EXPECT_EQ(s->textsPutDown, putDown + 1);
    // A budget smaller than one text keeps none; none at all forgets them.
    c->set_TextMemory(one / 2);
    c->TextOut(5, 5, "99");
    EXPECT_TRUE(s->rememberedTexts.empty());
    c->set_TextMemory(1 << 20);
    c->TextOut(5, 5, "99");
    c->set_TextMemory(0);
    EXPECT_TRUE(s->rememberedTexts.empty());
    EXPECT_EQ(c->get_TextMemory(), 0u);
}

}  // namespace

namespace {

// The bounding box of the pixels in which `a` and `b` differ (empty when
// they are the same).
TRect Changed(const TBitmap& a, const TBitmap& b) {
    TRect r(0, 0, 0, 0);
    bool any = false;
    const int bpp = a.BytesPerPixel();
    for (int y = 0; y < a.get_Height(); ++y)
        for (int x = 0; x < a.get_Width(); ++x) {
            if (std::memcmp(a.ScanLine(y) + bpp * x, b.ScanLine(y) + bpp * x,
                            static_cast<std::size_t>(bpp)) == 0)
                continue;
            r = any ? TRect(std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1),
                            std::max(r.Bottom, y + 1))
                    : TRect(x, y, x + 1, y + 1);
            any = true;
        }
    return r;
}

struct InkCase {
    const char* text;
    int height;  // pixels
    TFontStyles style;
};

}  // namespace

// A text drawn with a clear brush changes pixels only within TextInkBounds,
// for small glyphs (the toolkit's glyph cache, hinted) and large ones
// (filled outlines), descenders, punctuation and styles that the toolkit
// draws wider than their outlines; for plain glyphs the bounds leave out the
// line spacing that TextBounds holds.
TEST(TextMemory, AClearBrushChangesNoPixelOutsideTheInkBounds) {
    const std::vector<InkCase> cases = {
        {"0", 7, {}},
        {"42.5", 11, {}},
        {"-12,345 °C", 20, {}},
        {"jqgy|", 40, {}},
        {"Ag", 63, {}},
        {"88", 64, {}},
        {"60", 112, {}},
        {"WV", 200, {}},
        {"—", 90, {}},
        {"42", 40, {fsBold}},
        {"42", 80, {fsItalic}},
        {"42", 30, {fsUnderline}},
        {"42", 30, {fsStrikeOut}},
    };
    for (const InkCase& c : cases) {
        for (const TPoint at : {TPoint(40, 30), TPoint(41, 33)}) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.height) + " px, x " +
                         std::to_string(at.x));
            TBitmap before, after;
            for (TBitmap* b : {&before, &after}) {
                b->set_PixelFormat(pf24bit);
                b->SetSize(700, 360);
                TCanvas* canvas = b->get_Canvas();
                canvas->get_Brush()->set_Color(clWhite);
                canvas->FillRect(TRect(0, 0, 700, 360));
                canvas->get_Font()->set_Height(c.height);
                canvas->get_Font()->set_Style(c.style);
                canvas->get_Font()->set_Color(clBlack);
                canvas->get_Brush()->set_Style(bsClear);
            }
            TCanvas* canvas = after.get_Canvas();
            const TRect ink = canvas->TextInkBounds(at.x, at.y, c.text);
            const TRect whole = canvas->TextBounds(at.x, at.y, c.text);
            canvas->TextOut(at.x, at.y, c.text);
            const TRect changed = Changed(before, after);
            ASSERT_FALSE(changed.IsEmpty());
            EXPECT_TRUE(ink.Contains(changed))
                << "ink " << ink.Left << "," << ink.Top << "," << ink.Right << "," << ink.Bottom
                << " changed " << changed.Left << "," << changed.Top << "," << changed.Right << ","
                << changed.Bottom;
            EXPECT_TRUE(whole.Contains(ink));
            if (c.style.Mask() != 0) {
                EXPECT_EQ(ink, whole);
            } else if (c.height >= 20) {
                EXPECT_LT(ink.Height(), whole.Height());
            }
        }
    }
    // A space has no ink.
    TBitmap b;
    b.SetSize(60, 40);
    EXPECT_TRUE(b.get_Canvas()->TextInkBounds(5, 5, " ").IsEmpty());
    EXPECT_TRUE(b.get_Canvas()->TextInkBounds(5, 5, "").IsEmpty());
}
