// Filled polygons and runs of rectangles on a bitmap: the pixels the fill
// covers against a plain point-in-polygon test of their centres, the
// outline, clipping and far coordinates, in both pixel formats.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "test_graphics_util.h"
#include "vcl/graphics.h"

using namespace vcl;
using gtest_util::PixelAt;
using gtest_util::PixelsOf;

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The pixels of a w x h surface whose centres lie inside the polygon by the
// even-odd rule, written out plainly (a centre on a left edge inside, on a
// right one outside).
Pixels CentresInside(const std::vector<TPoint>& pts, int w, int h) {
    Pixels out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            bool in = false;
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const double xa = pts[j].x, ya = pts[j].y, xb = pts[i].x, yb = pts[i].y;
                if ((ya <= py) == (yb <= py)) continue;
                if (px >= xa + (py - ya) * (xb - xa) / (yb - ya)) in = !in;
            }
            if (in) out.insert({x, y});
        }
    return out;
}

class PolygonTest : public ::testing::TestWithParam<TPixelFormat> {
protected:
    void SetUp() override {
        bmp.set_PixelFormat(GetParam());
        bmp.SetSize(64, 48);
        c = bmp.get_Canvas();
        c->get_Brush()->set_Color(clWhite);
        c->FillRect(TRect(0, 0, 64, 48));
        c->get_Brush()->set_Color(clRed);
        c->get_Pen()->set_Style(psClear);
    }
    void Draw(const std::vector<TPoint>& pts) { c->Polygon(pts.data(), static_cast<int>(pts.size())); }
    TBitmap bmp;
    TCanvas* c = nullptr;
};

TEST_P(PolygonTest, FillCoversExactlyThePixelsWhoseCentresLieInside) {
    const std::vector<std::vector<TPoint>> shapes = {
        {{5, 5}, {40, 12}, {12, 40}},                          // a triangle
        {{32, 2}, {36, 30}, {32, 44}, {28, 30}},               // a needle-like kite
        {{2, 2}, {60, 2}, {60, 40}, {30, 10}, {2, 40}},        // concave
        {{32, 2}, {44, 44}, {4, 16}, {60, 16}, {20, 44}},      // a star: its centre is outside
        {{10, 10}, {50, 10}, {50, 30}, {10, 30}},              // a rectangle
        {{-30, -20}, {100, 5}, {20, 200}},                     // reaching beyond the surface
        {{7, 3}, {7, 3}, {30, 3}, {30, 20}, {7, 20}, {7, 3}},  // repeated points
        {{0, 0}, {63, 47}, {0, 47}},                           // corner to corner
        {{20, 20}, {40, 20}, {30, 20}},                        // no area
    };
    for (const auto& pts : shapes) {
        SCOPED_TRACE(testing::Message()
                     << "polygon of " << pts.size() << " points from " << pts[0].x << "," << pts[0].y);
        c->get_Brush()->set_Color(clWhite);
        c->FillRect(TRect(0, 0, 64, 48));
        c->get_Brush()->set_Color(clRed);
        Draw(pts);
        EXPECT_EQ(PixelsOf(bmp, clRed), CentresInside(pts, 64, 48));
    }
}

TEST_P(PolygonTest, ARectangleFillsWhatFillRectFills) {
    Draw({{10, 10}, {50, 10}, {50, 30}, {10, 30}});
    const Pixels polygon = PixelsOf(bmp, clRed);
    c->get_Brush()->set_Color(clWhite);
    c->FillRect(TRect(0, 0, 64, 48));
    c->get_Brush()->set_Color(clRed);
    c->FillRect(TRect(10, 10, 50, 30));
    EXPECT_EQ(polygon, PixelsOf(bmp, clRed));
}

TEST_P(PolygonTest, OutlineIsThePensLinesAndThePenPositionStays) {
    const std::vector<TPoint> pts = {{5, 5}, {40, 12}, {12, 40}};
    c->get_Pen()->set_Style(psSolid);
    c->get_Pen()->set_Color(clBlue);
    c->get_Pen()->set_Width(3);
    c->get_Brush()->set_Style(bsClear);
    c->MoveTo(1, 2);
    Draw(pts);
    EXPECT_EQ(c->get_PenPos(), TPoint(1, 2));
    EXPECT_TRUE(PixelsOf(bmp, clRed).empty());  // a clear brush fills nothing
    const Pixels outline = PixelsOf(bmp, clBlue);
    // The same lines drawn one by one.
    c->get_Brush()->set_Color(clWhite);
    c->FillRect(TRect(0, 0, 64, 48));
    c->MoveTo(pts[2].x, pts[2].y);
    for (const TPoint& p : pts) c->LineTo(p.x, p.y);
    EXPECT_EQ(outline, PixelsOf(bmp, clBlue));
    EXPECT_FALSE(outline.empty());
}

TEST_P(PolygonTest, ClipAndFarPointsLimitTheFill) {
    c->SetClipRect(TRect(10, 10, 30, 20));
    Draw({{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}});
    Pixels clip;
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 30; ++x) clip.insert({x, y});
    EXPECT_EQ(PixelsOf(bmp, clRed), clip);
    c->ResetClipRect();
    // Wholly outside: nothing, and no time spent on the rows out there.
    Draw({{-2000000000, 100}, {-1000, 2000000000}, {-5, 100}});
    EXPECT_EQ(PixelsOf(bmp, clRed), clip);
    // Fewer than two points draw nothing.
    c->get_Pen()->set_Style(psSolid);
    const TPoint one(3, 3);
    c->Polygon(&one, 1);
    c->Polygon(nullptr, 3);
    EXPECT_EQ(PixelAt(bmp, 3, 3), clWhite);
}

TEST_P(PolygonTest, FillRectsFillsWhatFillRectFillsForEach) {
    const TRect rects[] = {
        {3, 4, 20, 5}, {-10, 30, 5, 60}, {40, 40, 40, 45}, {50, 2, 100, 9}, {10, 10, 12, 12}};
    c->SetClipRect(TRect(0, 0, 60, 48));
    c->FillRects(rects, 5);
    const Pixels together = PixelsOf(bmp, clRed);
    c->get_Brush()->set_Color(clWhite);
    c->FillRect(TRect(0, 0, 64, 48));
    c->get_Brush()->set_Color(clRed);
    for (const TRect& r : rects) c->FillRect(r);
    EXPECT_EQ(together, PixelsOf(bmp, clRed));
    EXPECT_FALSE(together.empty());
    c->get_Brush()->set_Style(bsClear);
    c->FillRects(rects, 5);  // a clear brush fills nothing
    c->FillRects(nullptr, 3);
    EXPECT_EQ(together, PixelsOf(bmp, clRed));
}

INSTANTIATE_TEST_SUITE_P(, PolygonTest, ::testing::Values(pfDevice, pf24bit),
                         [](const ::testing::TestParamInfo<TPixelFormat>& p) {
                             return std::string(p.param == pfDevice ? "Device" : "Rgb24");
                         });

}  // namespace
