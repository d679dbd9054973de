// Canvas primitives on a bitmap: arcs, lines, pens, fills, ellipses, text and
// clipping, checked pixel by pixel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <cmath>
#include <set>
#include <vector>

#include "test_graphics_util.h"
#include "vcl/graphics.h"

using namespace vcl;
using gtest_util::PixelAt;
using gtest_util::PixelsOf;

namespace {

// Each test gets its own 101 x 101 bitmap with a thin black pen. The odd size leaves one middle
// pixel, (50, 50), for the symmetry checks. Many tests compare untouched pixels with clWhite
// without filling first, so they rely on a new surface being white.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        bmp.SetSize(101, 101);
        c = bmp.get_Canvas();
        c->get_Pen()->set_Color(clBlack);
        c->get_Pen()->set_Width(1);
    }
    // Black pixels in each quadrant about (50, 50), leaving out a band of
    // `margin` pixels along the two axes.
    struct Quadrants {
        int upperRight = 0, upperLeft = 0, lowerLeft = 0, lowerRight = 0;
    };
    // Counts pixels that are exactly clBlack, so the pen must still be black when it is called.
    // Rows grow downwards, so y < 50 is the upper half. A margin of 2 skips rows and columns 48 to
    // 52, where an arc that ends on an axis may spill a pixel into the next quarter.
    Quadrants CountQuadrants(int margin) const {
        Quadrants q;
        for (auto [x, y] : PixelsOf(bmp, clBlack)) {
            if (std::abs(x - 50) <= margin || std::abs(y - 50) <= margin) continue;
            if (x > 50 && y < 50) ++q.upperRight;
            if (x < 50 && y < 50) ++q.upperLeft;
            if (x < 50 && y > 50) ++q.lowerLeft;
            if (x > 50 && y > 50) ++q.lowerRight;
        }
        return q;
    }
    TBitmap bmp;
    // Borrowed from bmp, which owns the canvas; it is not deleted here and must not be used after
    // bmp is gone.
    TCanvas* c = nullptr;
};

TEST_F(CanvasTest, ArcRunsCounterClockwiseFromStartRayToEndRay) {
    // From the 3 o'clock ray to the 12 o'clock ray: the upper-right quarter.
    c->Arc(10, 10, 91, 91, 91, 50, 50, 10);
    Quadrants q = CountQuadrants(2);
    EXPECT_GT(q.upperRight, 40);
    EXPECT_EQ(q.upperLeft, 0);
    EXPECT_EQ(q.lowerLeft, 0);
    EXPECT_EQ(q.lowerRight, 0);

    // The same rays the other way round: the three other quarters.
    c->get_Brush()->set_Color(clWhite);
    // The first arc has to be wiped out, or its upper-right pixels would be counted with those of
    // the second.
    c->FillRect(TRect(0, 0, 101, 101));
    // Start at the top, end at the right: counter-clockwise that passes the left and the bottom,
    // so the upper-right quarter alone stays empty.
    c->Arc(10, 10, 91, 91, 50, 10, 91, 50);
    q = CountQuadrants(2);
    EXPECT_EQ(q.upperRight, 0);
    EXPECT_GT(q.upperLeft, 40);
    EXPECT_GT(q.lowerLeft, 40);
    EXPECT_GT(q.lowerRight, 40);
}

TEST_F(CanvasTest, ArcPointsOnlyGiveTheDirectionOfTheirRays) {
    // Ray points far outside and close to the centre (50, 50): the same quarter.
    c->Arc(10, 10, 90, 90, 1000, 50, 50, 49);
    // The point (1000, 50) lies level with the centre and gives the 3 o'clock ray; (50, 49) is a
    // single pixel above it and gives the 12 o'clock ray. Their distances from the centre must not
    // matter.
    const Quadrants q = CountQuadrants(2);
    EXPECT_GT(q.upperRight, 40);
    EXPECT_EQ(q.upperLeft + q.lowerLeft + q.lowerRight, 0);
}

TEST_F(CanvasTest, ArcWithEqualStartAndEndPointsIsTheWholeEllipseOutline) {
    // Both rays go through (70, 5), which is above the box. A sweep of zero degrees must be read
    // as a full turn, not as an empty arc.
    c->Arc(10, 20, 91, 81, 70, 5, 70, 5);
    const auto arc = PixelsOf(bmp, clBlack);

    TBitmap ref;
    ref.SetSize(101, 101);
    ref.get_Canvas()->get_Brush()->set_Style(bsClear);
    // The reference bitmap sets neither pen colour nor width, so the comparison also needs a new
    // canvas to start with a black pen 1 pixel wide.
    ref.get_Canvas()->Ellipse(10, 20, 91, 81);
    EXPECT_EQ(arc, PixelsOf(ref, clBlack));
    const Quadrants q = CountQuadrants(2);
    EXPECT_GT(q.upperRight, 30);
    EXPECT_GT(q.upperLeft, 30);
    EXPECT_GT(q.lowerLeft, 30);
    EXPECT_GT(q.lowerRight, 30);
}

TEST_F(CanvasTest, ArcStaysOnTheInscribedCircleAndInsideItsBox) {
    c->Arc(10, 10, 91, 91, 0, 50, 0, 50);  // whole circle, centre (50.5, 50.5)
    const auto px = PixelsOf(bmp, clBlack);
    ASSERT_FALSE(px.empty());
    for (auto [x, y] : px) {
        EXPECT_GE(x, 10);
        EXPECT_LE(x, 90);
        EXPECT_GE(y, 10);
        EXPECT_LE(y, 90);
        // Distances are taken from pixel centres, hence the added 0.5. The box is 81 pixels wide,
        // but the outline stays inside it, so its middle runs at radius 40 rather than 40.5: pixel
        // (10, 50) has its centre at (10.5, 50.5), exactly 40 from the middle.
        const double d = std::hypot(x + 0.5 - 50.5, y + 0.5 - 50.5);
        EXPECT_NEAR(d, 40.0, 1.5) << x << "," << y;
    }
    // The four extreme pixels of the circle are drawn.
    for (auto p : {std::pair{50, 10}, std::pair{50, 90}, std::pair{10, 50}, std::pair{90, 50}})
        EXPECT_TRUE(px.count(p)) << p.first << "," << p.second;
}

TEST_F(CanvasTest, WideArcIsAsThickAsThePen) {
    c->get_Pen()->set_Width(7);
    c->Arc(10, 10, 91, 91, 0, 50, 0, 50);
    // Along the row through the centre, left side: 7 pixels centred on x = 10.
    int run = 0;
    // Stops before x = 50 so that the right side of the circle is not added to the run. Seven
    // pixels centred on x = 10 are columns 7 to 13; the bounds below allow one pixel of rounding
    // either way.
    for (int x = 0; x < 50; ++x) run += PixelAt(bmp, x, 50) == clBlack;
    EXPECT_GE(run, 6);
    EXPECT_LE(run, 8);
    EXPECT_EQ(PixelAt(bmp, 10, 50), clBlack);
    // Well inside the ring: an arc has no filled interior, however wide the pen.
    EXPECT_EQ(PixelAt(bmp, 20, 50), clWhite);
}

// Smoothed edges would mix pen, brush and background into further colours, so finding nothing but
// the three plain ones proves that edges are hard. Slanted and curved shapes are used because
// straight horizontal or vertical edges could hide smoothing.
TEST_F(CanvasTest, DrawnPrimitivesAreNotAntiAliased) {
    const TColor pen = RGB(200, 30, 40), brush = RGB(20, 160, 90);
    c->get_Pen()->set_Color(pen);
    c->get_Brush()->set_Color(brush);
    for (int w : {1, 2, 5}) {
        c->get_Pen()->set_Width(w);
        c->MoveTo(3, 5 + w);
        c->LineTo(97, 40 + 7 * w);
        c->Arc(5, 5, 96, 96, 90, 3, 3, 80);
        c->Ellipse(20 + w, 30, 70, 62 + 3 * w);
    }
    c->FillRect(TRect(60, 60, 80, 75));
    const std::set<TColor> allowed{clWhite, pen, brush};
    // ASSERT ends the test at the first stray colour instead of reporting thousands of pixels.
    for (TColor px : gtest_util::AllPixels(bmp)) ASSERT_TRUE(allowed.count(px)) << std::hex << px;
    // Without these minimum counts the colour check would also pass on a bitmap where nothing was
    // drawn.
    EXPECT_GT(PixelsOf(bmp, pen).size(), 300u);
    EXPECT_GT(PixelsOf(bmp, brush).size(), 300u);
}

// One straight line and the pixels it must and must not cover.
struct LineCase {
    // Also used as the name of the generated test, so it must be unique in the list and made of
    // letters, digits and underscores.
    const char* name;
    int width;
    TPoint from, to;
    // Sample points, not the full set of covered pixels; they are picked at the edges and ends,
    // where an error of one pixel shows.
    std::vector<TPoint> painted;
    std::vector<TPoint> blank;
};

// Takes over the fixture's SetUp, so each case in the list starts on a fresh bitmap.
class LineTest : public CanvasTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTest, CoversExactlyThePenArea) {
    const LineCase& lc = GetParam();
    c->get_Pen()->set_Width(lc.width);
    c->MoveTo(lc.from.x, lc.from.y);
    c->LineTo(lc.to.x, lc.to.y);
    // The pen position moves to the end point even for thin lines, which leave that pixel
    // unpainted; a following LineTo then starts there and paints it.
    EXPECT_EQ(c->get_PenPos(), lc.to);
    for (TPoint p : lc.painted)
        EXPECT_EQ(PixelAt(bmp, p.x, p.y), clBlack) << lc.name << " " << p.x << "," << p.y;
    for (TPoint p : lc.blank)
        EXPECT_EQ(PixelAt(bmp, p.x, p.y), clWhite) << lc.name << " " << p.x << "," << p.y;
}

// The wide samples follow from distances between pixel centres and the path. In wide_horizontal,
// (61, 32) is 1 right and 2 below the end, about 2.24 away and within 3.5, while (63, 33) is 3 and
// 3 off, about 4.24, and stays blank. In wide_even the path runs along the border between rows 49
// and 50, so the 2 pixels are those two rows.
INSTANTIATE_TEST_SUITE_P(
    Pens, LineTest,
    ::testing::Values(
        // 1 pixel: the start is drawn, the end point is left out, in both directions.
        LineCase{"thin_right",
                 1,
                 {10, 10},
                 {20, 10},
                 {{10, 10}, {15, 10}, {19, 10}},
                 {{20, 10}, {9, 10}, {15, 9}, {15, 11}}},
        LineCase{"thin_left", 1, {20, 10}, {10, 10}, {{20, 10}, {11, 10}}, {{10, 10}, {21, 10}}},
        LineCase{"thin_down", 1, {30, 10}, {30, 40}, {{30, 10}, {30, 39}}, {{30, 40}, {31, 20}, {29, 20}}},
        LineCase{"thin_up", 1, {30, 40}, {30, 10}, {{30, 40}, {30, 11}}, {{30, 10}}},
        LineCase{"thin_diagonal",
                 1,
                 {10, 10},
                 {30, 30},
                 {{10, 10}, {20, 20}, {29, 29}},
                 {{30, 30}, {20, 21}, {21, 20}}},
        // Zero-or-negative widths draw as 1.
        LineCase{"width0", 0, {10, 10}, {20, 10}, {{10, 10}, {19, 10}}, {{20, 10}, {15, 11}, {15, 9}}},
        // 7 pixels: 3 on either side of the path, and round ends of radius 3.5.
        LineCase{"wide_horizontal",
                 7,
                 {20, 30},
                 {60, 30},
                 {{40, 27}, {40, 33}, {63, 30}, {17, 30}, {61, 32}, {62, 31}},
                 {{40, 26}, {40, 34}, {64, 30}, {16, 30}, {63, 27}, {63, 33}, {17, 27}, {17, 33}}},
        LineCase{"wide_vertical",
                 7,
                 {50, 70},
                 {50, 20},
                 {{47, 45}, {53, 45}, {50, 73}, {50, 17}},
                 {{46, 45}, {54, 45}, {50, 74}, {50, 16}, {47, 17}, {53, 73}}},
        LineCase{"wide_even", 2, {10, 50}, {40, 50}, {{20, 49}, {20, 50}}, {{20, 48}, {20, 51}}},
        // Diagonal wide lines: about the pen's width across, round beyond the ends.
        LineCase{"wide_diagonal",
                 7,
                 {20, 20},
                 {70, 70},
                 {{45, 45}, {47, 43}, {43, 47}, {18, 18}, {72, 72}},
                 {{49, 41}, {41, 49}, {15, 15}, {75, 75}, {17, 23}}}),
    [](const ::testing::TestParamInfo<LineCase>& paramInfo) { return std::string(paramInfo.param.name); });

// A wide pen covers exactly the pixels whose centres lie within half its width
// of the segment between the (pixel-centred, or for even widths
// corner-centred) end points: checked against that rule in exact integer
// arithmetic, for pseudo-random segments in every direction (some leaving
// the bitmap, some of length 0, long and short) and both pixel formats;
// WideLineRuns gives the same pixels, one run per row.
TEST_F(CanvasTest, WideLinesCoverExactlyThePixelsWithinHalfThePenOfTheSegment) {
    // In half pixels: a pixel centre is (2x + 1, 2y + 1); an end point is
    // doubled, plus 1 for odd widths; the pen's half width is w.
    const auto within = [](int w, TPoint a, TPoint b, int x, int y) {
        // Even pens have their path on pixel corners and odd ones on pixel centres; the added 1
        // makes that half-pixel shift without fractions.
        const long long o = w % 2;
        const long long ax = 2LL * a.x + o, ay = 2LL * a.y + o, bx = 2LL * b.x + o, by = 2LL * b.y + o;
        const long long dx = bx - ax, dy = by - ay, u = 2LL * x + 1 - ax, v = 2LL * y + 1 - ay;
        // Here t is the pixel's projection on the segment, scaled by the squared length: at or
        // below 0 the start is nearest, at or above len2 the end is, and between them the distance
        // to the line counts.
        const long long len2 = dx * dx + dy * dy, t = u * dx + v * dy, r2 = 1LL * w * w;
        if (len2 == 0 || t <= 0) return u * u + v * v <= r2;
        if (t >= len2) return (u - dx) * (u - dx) + (v - dy) * (v - dy) <= r2;
        const long long cross = u * dy - v * dx;
        // Comparing squares avoids both a division and a square root. For width 2 from (10, 50) to
        // (40, 50), pixel (20, 50) gives cross = -60, and 3600 <= 4 * 3600, so it is covered;
        // pixel (20, 48) gives 180, and 32400 > 14400, so it is not.
        return cross * cross <= r2 * len2;
    };
    // A fixed seed repeats the same segments on each run, so a failure can be reproduced.
    unsigned seed = 2024;
    const auto next = [&seed](int lo, int hi) {
        // Unsigned arithmetic wraps around by definition, which this generator needs; signed
        // overflow would be undefined. The lowest bits of such a sequence repeat after a few
        // steps, so the next line shifts them out. Both lo and hi can be returned: -30 to 130
        // takes the remainder by 161.
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 8) % static_cast<unsigned>(hi - lo + 1));
    };
    for (const vcl::TPixelFormat format : {vcl::pfDevice, vcl::pf24bit}) {
        // The canvas pointer and its pen are used on across the change of format, so both have to
        // survive it.
        bmp.set_PixelFormat(format);
        for (const int w : {2, 3, 4, 5, 6, 9, 14}) {
            for (int i = 0; i < 120; ++i) {
                const TPoint a(next(-30, 130), next(-30, 130));
                // For i = 0, 10, 20 and so on both ends coincide: 12 of the 120 segments per width
                // are single dots, which must come out as discs.
                const TPoint b = i % 10 == 0 ? a : TPoint(next(-30, 130), next(-30, 130));
                c->get_Brush()->set_Color(clWhite);
                c->FillRect(TRect(0, 0, 101, 101));
                c->get_Pen()->set_Width(w);
                c->MoveTo(a.x, a.y);
                c->LineTo(b.x, b.y);
                // The same pixels as runs, one per row, top to bottom.
                std::vector<bool> runs(std::size_t{101} * 101, false);
                // Starting at -1 lets row 0 pass the strictly-greater test. Since rows must rise,
                // a second run in one row fails as well.
                int lastRow = -1;
                // An ASSERT inside the callback leaves just that call, not the test; the outer
                // ASSERT_TRUE checks the return value, which says whether the line was handled as
                // runs.
                ASSERT_TRUE(WideLineRuns(w, a, b, TRect(0, 0, 101, 101), [&](int y, int x0, int x1) {
                    ASSERT_GT(y, lastRow);
                    lastRow = y;
                    ASSERT_TRUE(0 <= x0 && x0 <= x1 && x1 < 101);
                    // x1 belongs to the run, unlike the right edge of a TRect, so the loop
                    // includes it.
                    for (int x = x0; x <= x1; ++x) runs[static_cast<std::size_t>(101 * y + x)] = true;
                }));
                for (int y = 0; y < 101; ++y)
                    for (int x = 0; x < 101; ++x) {
                        // The runs are compared with the bitmap, and the bitmap with the integer
                        // rule, so agreement here means that all three give the same pixels.
                        ASSERT_EQ(runs[static_cast<std::size_t>(101 * y + x)], PixelAt(bmp, x, y) == clBlack)
                            << "runs, width " << w << " pixel " << x << "," << y;
                        ASSERT_EQ(PixelAt(bmp, x, y) == clBlack, within(w, a, b, x, y))
                            << "width " << w << " from " << a.x << "," << a.y << " to " << b.x << "," << b.y
                            << " pixel " << x << "," << y << " format " << format;
                    }
            }
        }
    }
    // Narrow pens and end points far out have no runs.
    const auto none = [](int, int, int) { FAIL(); };
    // A false result must come without a single callback, so that a caller can fall back to
    // another way of drawing with nothing half done; the callback fails the test if it is called.
    EXPECT_FALSE(WideLineRuns(1, TPoint(0, 0), TPoint(50, 50), TRect(0, 0, 101, 101), none));
    EXPECT_FALSE(WideLineRuns(4, TPoint(-2000000, 0), TPoint(50, 50), TRect(0, 0, 101, 101), none));
}

TEST_F(CanvasTest, WideLinesJoinRoundly) {
    // Two wide segments meeting at a right angle: the outer corner is rounded.
    c->get_Pen()->set_Width(9);
    c->MoveTo(20, 50);
    c->LineTo(60, 50);
    c->LineTo(60, 90);
    // With width 9 the reach around the corner (60, 50) is 4.5: (64, 50) is 4 away, (62, 47) about
    // 3.6, but (64, 46) about 5.7.
    EXPECT_EQ(PixelAt(bmp, 64, 50), clBlack);  // straight out of the corner: covered
    EXPECT_EQ(PixelAt(bmp, 64, 46), clWhite);  // the square corner: cut off
    EXPECT_EQ(PixelAt(bmp, 62, 47), clBlack);
}

TEST_F(CanvasTest, ClearPenDrawsNothingButMovesThePenPosition) {
    c->get_Pen()->set_Style(psClear);
    c->MoveTo(5, 5);
    c->LineTo(90, 90);
    c->LineTo(90, 5);
    c->Arc(10, 10, 90, 90, 0, 0, 0, 0);
    // The position is that of the last LineTo: Arc neither uses nor moves it.
    EXPECT_EQ(c->get_PenPos(), TPoint(90, 5));
    EXPECT_TRUE(PixelsOf(bmp, clBlack).empty());
}

TEST_F(CanvasTest, FillRectCoversTheRectangleWithoutItsRightAndBottomEdges) {
    c->get_Brush()->set_Color(clRed);
    c->FillRect(TRect(10, 20, 15, 23));
    const auto px = PixelsOf(bmp, clRed);
    // Columns 10 to 14 times rows 20 to 22: 5 * 3 = 15 pixels. The next two checks pin down the
    // first and the last of them.
    EXPECT_EQ(px.size(), 15u);
    EXPECT_TRUE(px.count({10, 20}));
    EXPECT_TRUE(px.count({14, 22}));

    // Reversed or clear: nothing.
    c->get_Brush()->set_Color(clBlue);
    c->FillRect(TRect(30, 30, 20, 40));
    // The style is set after the colour, because set_Color would turn a clear brush solid again.
    c->get_Brush()->set_Style(bsClear);
    c->FillRect(TRect(0, 0, 101, 101));
    EXPECT_TRUE(PixelsOf(bmp, clBlue).empty());
    // An unchanged red count shows that the two fills left the earlier rectangle alone too.
    EXPECT_EQ(PixelsOf(bmp, clRed).size(), 15u);
}

// This fixes the order for callers: choose the colour first and clear the brush last, otherwise
// shapes are filled after all.
TEST_F(CanvasTest, BrushColourMakesAClearBrushSolid) {
    c->get_Brush()->set_Style(bsClear);
    c->get_Brush()->set_Color(clGreen);
    EXPECT_EQ(c->get_Brush()->get_Style(), bsSolid);
}

TEST_F(CanvasTest, EllipseIsFilledWithTheBrushAndOutlinedWithThePen) {
    c->get_Brush()->set_Color(clYellow);
    // The right and bottom edges are left out, so the outline touches columns 20 and 80 and rows
    // 30 and 70.
    c->Ellipse(20, 30, 81, 71);
    EXPECT_EQ(PixelAt(bmp, 50, 50), clYellow);
    EXPECT_EQ(PixelAt(bmp, 20, 50), clBlack);  // leftmost pixel of the box
    EXPECT_EQ(PixelAt(bmp, 80, 50), clBlack);  // rightmost pixel of the box
    EXPECT_EQ(PixelAt(bmp, 50, 30), clBlack);
    EXPECT_EQ(PixelAt(bmp, 50, 70), clBlack);
    EXPECT_EQ(PixelAt(bmp, 19, 50), clWhite);
    EXPECT_EQ(PixelAt(bmp, 81, 50), clWhite);
    EXPECT_EQ(PixelAt(bmp, 21, 31), clWhite);  // outside the ellipse, inside the box
    // Symmetric about the box centre, to within the rasteriser's one-pixel
    // rounding; the fill never shows outside the outline.
    const auto outline = PixelsOf(bmp, clBlack);
    for (auto [x, y] : outline) {
        bool mirrored = false;
        // Point reflection about pixel (50, 50) maps x to 100 - x and y to 100 - y, so (20, 50)
        // goes to (80, 50). A black pixel at the mirrored place or next to it is enough.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) mirrored |= outline.count({100 - x + dx, 100 - y + dy}) > 0;
        EXPECT_TRUE(mirrored) << x << "," << y;
    }
    // Scans each row from the left; the first pixel that isn't white must belong to the outline.
    // Yellow there would be fill leaking out.
    for (int y = 30; y <= 70; ++y) {
        int x = 0;
        while (x < 101 && PixelAt(bmp, x, y) == clWhite) ++x;
        // A fully white row ends the test here, before the next line could read column 101, past
        // the edge.
        ASSERT_LT(x, 101);
        EXPECT_EQ(PixelAt(bmp, x, y), clBlack) << "row " << y;
    }
}

TEST_F(CanvasTest, ClearBrushEllipseLeavesTheInsideAlone) {
    c->get_Brush()->set_Style(bsClear);
    c->Ellipse(20, 20, 81, 81);
    EXPECT_EQ(PixelAt(bmp, 50, 50), clWhite);
    EXPECT_EQ(PixelAt(bmp, 20, 50), clBlack);
}

TEST_F(CanvasTest, TextIsDrawnOnAnOpaqueBoxOfTheBrushColour) {
    const std::string text = "Ag 123";
    c->get_Font()->set_Color(clBlue);
    c->get_Brush()->set_Color(clRed);
    // Measured before drawing: the same numbers then serve as the expected size of the painted
    // box.
    const int w = c->TextWidth(text), h = c->TextHeight(text);
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 8);
    c->TextOut(7, 9, text);
    // TextOut leaves the pen position at the right end of the text, still at its top, so that
    // further text can follow on.
    EXPECT_EQ(c->get_PenPos(), TPoint(7 + w, 9));
    int red = 0, bluish = 0;
    for (int y = 0; y < bmp.get_Height(); ++y)
        for (int x = 0; x < bmp.get_Width(); ++x) {
            const TColor px = PixelAt(bmp, x, y);
            const bool inBox = x >= 7 && x < 7 + w && y >= 9 && y < 9 + h;
            if (!inBox) {
                ASSERT_EQ(px, clWhite) << x << "," << y;
                continue;
            }
            ASSERT_NE(px, clWhite) << x << "," << y;  // the whole box is covered
            red += px == clRed;
            // Glyph edges are smoothed, unlike lines and fills, and blend blue with red; pixels
            // that are mostly blue are counted instead of exact matches.
            bluish += GetBValue(px) > 128 && GetRValue(px) < 128;
        }
    EXPECT_EQ(PixelAt(bmp, 7, 9), clRed);
    // The last pixel of the box: 7 + w - 1 and 9 + h - 1.
    EXPECT_EQ(PixelAt(bmp, 6 + w, 8 + h), clRed);
    EXPECT_GT(red, w * h / 2);
    EXPECT_GT(bluish, 10);
}

TEST_F(CanvasTest, TextWithAClearBrushDrawsOnlyTheGlyphs) {
    c->get_Font()->set_Color(clBlue);
    c->get_Brush()->set_Style(bsClear);
    c->TextOut(7, 9, "Ag 123");
    // The corner pixel that an opaque brush would have painted keeps the background.
    EXPECT_EQ(PixelAt(bmp, 7, 9), clWhite);
    int bluish = 0;
    // White has full blue as well, so the condition on red is what keeps the background out of the
    // count.
    for (TColor px : gtest_util::AllPixels(bmp)) bluish += GetBValue(px) > 128 && GetRValue(px) < 128;
    EXPECT_GT(bluish, 10);
    EXPECT_EQ(PixelsOf(bmp, clRed).size(), 0u);
}

TEST_F(CanvasTest, TextMeasuresFollowTheFontsPixelHeight) {
    TFont* f = c->get_Font();
    // A negative height sets the character height, without the extra space above the letters, so
    // the measured line may be somewhat taller than 20.
    f->set_Height(-20);
    const int h20 = c->TextHeight("X"), w20 = c->TextWidth("XXXX");
    f->set_Height(-40);
    const int h40 = c->TextHeight("X"), w40 = c->TextWidth("XXXX");
    // Pixels of the surface, not points scaled by a screen resolution.
    EXPECT_GE(h20, 20);
    EXPECT_LE(h20, 30);
    // Doubling the font height should double both measures; the tolerances allow for rounding to
    // whole pixels.
    EXPECT_NEAR(h40, 2 * h20, 3);
    EXPECT_NEAR(w40, 2 * w20, 4);
    EXPECT_EQ(c->TextWidth(""), 0);
    EXPECT_GT(c->TextWidth("WWW"), c->TextWidth("W"));
    // A positive height is the cell height.
    f->set_Height(30);
    EXPECT_NEAR(c->TextHeight("X"), 30, 1);
}

TEST_F(CanvasTest, BoldTextIsWider) {
    const std::string text = "Bold text sample";
    // Measured on the same canvas before and after the change, so a width kept from the plain font
    // would fail the test.
    const int plain = c->TextWidth(text);
    c->get_Font()->set_Style(TFontStyles{fsBold});
    EXPECT_GT(c->TextWidth(text), plain);
}

TEST_F(CanvasTest, ClipRectLimitsDrawing) {
    EXPECT_EQ(c->get_ClipRect(), TRect(0, 0, 101, 101));
    c->SetClipRect(TRect(10, 10, 20, 30));
    EXPECT_EQ(c->get_ClipRect(), TRect(10, 10, 20, 30));
    c->get_Brush()->set_Color(clRed);
    // Red first, then a blue fill of the whole surface: if no red is left, the clipped fill
    // reached exactly the same 10 x 20 = 200 pixels.
    c->FillRect(c->get_ClipRect());
    c->get_Brush()->set_Color(clBlue);
    c->FillRect(TRect(0, 0, 101, 101));
    c->MoveTo(0, 50);
    c->LineTo(100, 50);
    EXPECT_EQ(PixelsOf(bmp, clBlue).size(), 200u);
    EXPECT_TRUE(PixelsOf(bmp, clRed).empty());
    EXPECT_EQ(PixelAt(bmp, 9, 9), clWhite);

    // Limited to the surface; an empty clip rectangle lets nothing through.
    c->SetClipRect(TRect(-10, 90, 500, 500));
    // The rectangle read back is the part that overlaps the surface, not the one passed in.
    EXPECT_EQ(c->get_ClipRect(), TRect(0, 90, 101, 101));
    // Left equals right, so the width is 0. This must block drawing and not be taken for the
    // absence of a clip rectangle.
    c->SetClipRect(TRect(40, 40, 40, 60));
    EXPECT_TRUE(c->get_ClipRect().IsEmpty());
    c->get_Brush()->set_Color(clGreen);
    c->FillRect(TRect(0, 0, 101, 101));
    EXPECT_TRUE(PixelsOf(bmp, clGreen).empty());

    c->ResetClipRect();
    EXPECT_EQ(c->get_ClipRect(), TRect(0, 0, 101, 101));
    // The brush is still green, so the fill that had no effect above now covers all 10201 pixels.
    c->FillRect(TRect(0, 0, 101, 101));
    EXPECT_EQ(PixelsOf(bmp, clGreen).size(), 101u * 101u);
}

// The end points are 4,000,000,000 apart, more than a 32-bit int can hold, so lengths must be
// computed in a wider type or the line cut down first. WideLineRuns declines end points that are
// much nearer than these, yet LineTo still has to paint the visible part.
TEST_F(CanvasTest, DrawingFarOutsideTheSurfaceIsClipped) {
    c->get_Pen()->set_Width(5);
    c->MoveTo(-2000000000, 50);
    c->LineTo(2000000000, 50);
    c->MoveTo(50, 2000000000);
    c->LineTo(50, -2000000000);
    c->get_Brush()->set_Color(clRed);
    // Its width overflows an int as well. The bottom edge 3 is left out, so rows 0 to 2 turn red.
    c->FillRect(TRect(-2147483647, -2147483647, 2147483647, 3));
    EXPECT_EQ(PixelAt(bmp, 0, 50), clBlack);
    EXPECT_EQ(PixelAt(bmp, 100, 50), clBlack);
    EXPECT_EQ(PixelAt(bmp, 50, 100), clBlack);
    EXPECT_EQ(PixelAt(bmp, 100, 2), clRed);
    EXPECT_EQ(PixelAt(bmp, 100, 3), clWhite);
}

TEST(ColorTest, PlainColoursPassWithTheTopByteCleared) {
    // Red sits in the lowest byte and blue in the third, so pure red is 0x0000FF.
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
    EXPECT_EQ(ColorToRGB(RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(ColorToRGB(0x12345678u), 0x00345678u);
}

// Expected values are read from the palette at run time, so the test holds under whichever style
// is active. The running application object is needed for that, and its absence ends the test at
// once.
TEST(ColorTest, SystemColoursComeFromTheRunningStylesPalette) {
    ASSERT_NE(qApp, nullptr);
    struct Case {
        TColor color;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    const Case cases[] = {
        {clBtnFace, QPalette::Active, QPalette::Button},
        {clBtnShadow, QPalette::Active, QPalette::Dark},
        {clBtnHighlight, QPalette::Active, QPalette::Light},
        {cl3DLight, QPalette::Active, QPalette::Midlight},
        {cl3DDkShadow, QPalette::Active, QPalette::Shadow},
        {clWindow, QPalette::Active, QPalette::Base},
        {clWindowText, QPalette::Active, QPalette::WindowText},
        {clHighlight, QPalette::Active, QPalette::Highlight},
        {clInfoBk, QPalette::Active, QPalette::ToolTipBase},
        {clBtnText, QPalette::Active, QPalette::ButtonText},
        {clGrayText, QPalette::Disabled, QPalette::Text},
    };
    const QPalette pal = QApplication::palette();
    for (const Case& k : cases) {
        const QColor q = pal.color(k.group, k.role);
        EXPECT_EQ(ColorToRGB(k.color), RGB(q.red(), q.green(), q.blue())) << std::hex << k.color;
    }
    // The palette follows the application when it changes.
    const QPalette saved = QApplication::palette();
    QPalette custom = saved;
    custom.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
    QApplication::setPalette(custom);
    // EXPECT rather than ASSERT, so that a failure still reaches the line that restores the
    // palette for later tests.
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(1, 2, 3));
    QApplication::setPalette(saved);
    // Past the known roles: black.
    EXPECT_EQ(ColorToRGB(0xFF0000FFu), clBlack);
}

TEST(FontTest, SizeAndHeightDescribeTheSameFont) {
    TFont f;
    EXPECT_EQ(f.get_Name(), "Tahoma");
    EXPECT_EQ(f.get_Height(), -11);
    EXPECT_EQ(f.get_Size(), 8);
    EXPECT_EQ(f.get_PixelsPerInch(), 96);
    EXPECT_EQ(f.get_Color(), clWindowText);
    // Heights are minus size * ppi / 72, rounded to the nearest pixel: 8 * 96 / 72 = 10.67 gives
    // -11, and 9 * 120 / 72 gives exactly -15.
    struct Case {
        int size, ppi, height;
    };
    for (const Case k : {Case{8, 96, -11}, Case{10, 96, -13}, Case{14, 96, -19}, Case{12, 96, -16},
                         Case{9, 120, -15}, Case{30, 96, -40}}) {
        // The resolution comes first because set_Size converts points to pixels with it.
        f.set_PixelsPerInch(k.ppi);
        f.set_Size(k.size);
        EXPECT_EQ(f.get_Height(), k.height) << k.size << "pt at " << k.ppi;
        // The way back rounds too: 11 * 72 / 96 = 8.25 reads as 8 again.
        EXPECT_EQ(f.get_Size(), k.size);
    }
    f.set_PixelsPerInch(96);
    f.set_Height(-33);  // 24.75 points
    EXPECT_EQ(f.get_Size(), 25);
    f.set_Height(20);  // a cell height reads as a negative size
    EXPECT_EQ(f.get_Size(), -15);
}

TEST(FontTest, ChangeNotificationOnlyForRealChanges) {
    TFont f;
    int calls = 0;
    f.OnChange = [&](TObject*) { ++calls; };
    // These five calls repeat the values a new font has; size 8 counts as one of them because it
    // works out to the height -11 already set.
    f.set_Name("Tahoma");
    f.set_Height(-11);
    f.set_Size(8);
    f.set_Color(clWindowText);
    f.set_Style(TFontStyles{});
    EXPECT_EQ(calls, 0);
    f.set_Name("DejaVu Sans");
    f.set_Size(12);
    f.set_Color(clRed);
    f.set_Style(TFontStyles{fsItalic});
    EXPECT_EQ(calls, 4);

    TFont g;
    g.Assign(f);
    EXPECT_EQ(g.get_Name(), "DejaVu Sans");
    EXPECT_EQ(g.get_Height(), f.get_Height());
    EXPECT_EQ(g.get_Color(), clRed);
    EXPECT_TRUE(g.get_Style().Contains(fsItalic));
    calls = 0;
    f.Assign(g);  // identical: silent
    EXPECT_EQ(calls, 0);
    g.set_Height(-30);
    g.set_Color(clBlue);
    // Assign reports once for the whole copy, so a listener never sees a half-copied font. Changes
    // to g are not counted, as the handler is attached to f alone.
    f.Assign(g);  // two differences, one notification
    EXPECT_EQ(calls, 1);
}

TEST(FontTest, MissingFamilyIsReplacedButStillDrawn) {
    TBitmap bmp;
    bmp.SetSize(200, 40);
    TCanvas* c = bmp.get_Canvas();
    c->get_Font()->set_Name("No Such Family 4711");
    c->get_Font()->set_Color(clBlack);
    EXPECT_GT(c->TextWidth("Hello"), 10);
    c->TextOut(2, 2, "Hello");
    int dark = 0;
    for (TColor px : gtest_util::AllPixels(bmp)) dark += GetRValue(px) < 100;
    EXPECT_GT(dark, 10);
    // The substitute serves for drawing alone; the requested name is kept and can be read back.
    EXPECT_EQ(c->get_Font()->get_Name(), "No Such Family 4711");
}

}  // namespace
