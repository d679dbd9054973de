// A clip of several rectangles (TCanvas::SetClipRects): every primitive draws
// inside their union exactly the pixels it draws without a clip, and leaves
// every pixel outside it alone, for rectangles in bands as a region gives
// them and in any order, in both pixel formats.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "test_graphics_util.h"
#include "vcl/graphics.h"

using namespace vcl;
using gtest_util::Noise;
using gtest_util::PixelAt;

namespace {

constexpr int kW = 80, kH = 64;

struct ClipCase {
    const char* name;
    std::vector<TRect> rects;
    TRect bounds;   // get_ClipRect while set
    bool meetsAll;  // every primitive below draws some of its pixels in the union
};

struct Primitive {
    const char* name;
    std::function<void(TCanvas*)> draw;
};

bool InUnion(const std::vector<TRect>& rects, int x, int y) {
    for (const TRect& r : rects)
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
    return false;
}

// Rectangles 2 wide and 3 high in bands of 3 rows, every 9 columns and
// moved along by 4 from one band to the next, in the order of a region.
std::vector<TRect> Sieve() {
    std::vector<TRect> out;
    for (int top = 0, shift = 0; top + 3 <= kH; top += 3, shift = (shift + 4) % 9)
        for (int x = shift; x + 2 <= kW; x += 9) out.emplace_back(x, top, x + 2, top + 3);
    return out;
}

void Prepare(TCanvas* c) {
    c->get_Pen()->set_Style(psSolid);
    c->get_Pen()->set_Color(clBlue);
    c->get_Pen()->set_Width(1);
    c->get_Brush()->set_Style(bsSolid);
    c->get_Brush()->set_Color(clRed);
    c->get_Font()->set_Height(-14);
    c->get_Font()->set_Color(clLime);
}

class ClipRectsTest : public ::testing::TestWithParam<TPixelFormat> {};

TEST_P(ClipRectsTest, EveryPrimitiveDrawsInsideTheUnionAsUnclippedAndNothingOutside) {
    const ClipCase cases[] = {
        {"bands",
         {{5, 4, 30, 12}, {40, 4, 60, 12}, {0, 12, 25, 20}, {10, 28, 70, 36}, {72, 28, 80, 36}},
         TRect(0, 4, 80, 36),
         true},
        {"any order, overlapping",
         {{40, 30, 70, 60}, {10, 10, 50, 40}, {0, 50, 20, 60}},
         TRect(0, 10, 70, 60),
         true},
        {"beyond the surface, empty ones",
         {{-10, -10, 5, 5}, {70, 50, 200, 200}, {30, 30, 30, 40}},
         TRect(0, 0, kW, kH),
         false},
        {"a pixel", {{20, 21, 21, 22}}, TRect(20, 21, 21, 22), false},
        // Bands of 3 rows, each of a few rectangles 2 wide, most of them
        // away from a given shape, some on its very edges: a primitive
        // that leaves out the bands it cannot meet must not leave out one
        // it does.
        {"a sieve of narrow bands", Sieve(), TRect(0, 0, 80, 63), true},
        {"none", {}, TRect(), false},
    };
    const TPoint triangle[] = {{3, 60}, {40, 2}, {77, 45}};
    // Concave: four edges cross the rows of its notch, and its edges run
    // on across the gaps between the clip's bands.
    const TPoint notched[] = {{2, 2}, {78, 9}, {30, 31}, {76, 61}, {5, 52}};
    const TRect some[] = {{0, 0, 80, 3}, {10, 8, 70, 58}, {60, 40, 79, 63}};
    const Primitive primitives[] = {
        {"FillRect", [](TCanvas* c) { c->FillRect(TRect(2, 3, 75, 61)); }},
        {"FillRects", [&](TCanvas* c) { c->FillRects(some, 3); }},
        {"thin slanted line",
         [](TCanvas* c) {
             c->MoveTo(1, 62);
             c->LineTo(78, 1);
         }},
        {"thin lines along the axes",
         [](TCanvas* c) {
             c->MoveTo(0, 33);
             c->LineTo(79, 33);
             c->MoveTo(22, 0);
             c->LineTo(22, 63);
         }},
        {"wide line",
         [](TCanvas* c) {
             c->get_Pen()->set_Width(7);
             c->MoveTo(4, 8);
             c->LineTo(70, 58);
         }},
        {"polygon", [&](TCanvas* c) { c->Polygon(triangle, 3); }},
        {"concave polygon", [&](TCanvas* c) { c->Polygon(notched, 5); }},
        {"ellipse", [](TCanvas* c) { c->Ellipse(6, 5, 74, 60); }},
        {"arc",
         [](TCanvas* c) {
             c->get_Pen()->set_Width(3);
             c->Arc(4, 4, 76, 60, 76, 30, 4, 30);
         }},
        {"text on its box", [](TCanvas* c) { c->TextOut(3, 20, "Gauge 42"); }},
        {"text alone",
         [](TCanvas* c) {
             c->get_Brush()->set_Style(bsClear);
             c->TextOut(8, 26, "-17.5");
         }},
    };
    TBitmap plain, clipped, ground;
    for (TBitmap* b : {&plain, &clipped, &ground}) {
        b->set_PixelFormat(GetParam());
        b->SetSize(kW, kH);
    }
    Noise(ground, 7);
    for (const ClipCase& cc : cases) {
        SCOPED_TRACE(cc.name);
        for (const Primitive& p : primitives) {
            SCOPED_TRACE(p.name);
            plain.get_Canvas()->Draw(0, 0, &ground);
            clipped.get_Canvas()->Draw(0, 0, &ground);
            Prepare(plain.get_Canvas());
            p.draw(plain.get_Canvas());
            TCanvas* c = clipped.get_Canvas();
            Prepare(c);
            c->SetClipRects(cc.rects.data(), static_cast<int>(cc.rects.size()));
            EXPECT_EQ(c->get_ClipRect(), cc.bounds);
            p.draw(c);
            c->ResetClipRect();
            EXPECT_EQ(c->get_ClipRect(), TRect(0, 0, kW, kH));
            int wrong = 0, drawn = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const bool in = InUnion(cc.rects, x, y);
                    const TColor want = in ? PixelAt(plain, x, y) : PixelAt(ground, x, y);
                    if (PixelAt(clipped, x, y) != want && wrong++ < 3)
                        ADD_FAILURE() << "pixel " << x << ", " << y << (in ? " inside" : " outside");
                    if (in && PixelAt(plain, x, y) != PixelAt(ground, x, y)) ++drawn;
                }
            EXPECT_EQ(wrong, 0);
            if (cc.meetsAll) {
                EXPECT_GT(drawn, 0);
            }
        }
    }
}

// SetClipRect after SetClipRects, and an empty list, replace what was set.
TEST_P(ClipRectsTest, AClipRectangleOrAnEmptyListReplacesTheRectangles) {
    TBitmap bmp;
    bmp.set_PixelFormat(GetParam());
    bmp.SetSize(kW, kH);
    TCanvas* c = bmp.get_Canvas();
    c->get_Brush()->set_Color(clWhite);
    c->FillRect(TRect(0, 0, kW, kH));
    const TRect two[] = {{0, 0, 10, 10}, {50, 50, 60, 60}};
    c->SetClipRects(two, 2);
    c->SetClipRect(TRect(20, 20, 30, 30));
    c->get_Brush()->set_Color(clRed);
    c->FillRect(TRect(0, 0, kW, kH));
    EXPECT_EQ(PixelAt(bmp, 5, 5), clWhite);
    EXPECT_EQ(PixelAt(bmp, 25, 25), clRed);
    c->SetClipRects(two, 0);
    EXPECT_TRUE(c->get_ClipRect().IsEmpty());
    c->get_Brush()->set_Color(clBlue);
    c->FillRect(TRect(0, 0, kW, kH));
    EXPECT_EQ(PixelAt(bmp, 25, 25), clRed) << "nothing may be drawn";
    c->SetClipRects(nullptr, 2);
    EXPECT_TRUE(c->get_ClipRect().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, ClipRectsTest, ::testing::Values(pfDevice, pf24bit),
                         [](const ::testing::TestParamInfo<TPixelFormat>& p) {
                             return std::string(p.param == pfDevice ? "Device" : "Rgb24");
                         });

}  // namespace
