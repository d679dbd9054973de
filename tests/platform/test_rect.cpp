// TRect's set operations (Intersects, Contains, Intersected, United) and the
// bytes of one pixel that TBitmap reports for each format.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "vcl/graphics.h"
#include "vcl/types.h"

namespace vcl {
// Found by the test framework through the argument's namespace; local to this file.
static void PrintTo(const TRect& r, std::ostream* os) {
    *os << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
}
}  // namespace vcl

using vcl::TRect;

namespace {

struct PairCase {
    const char* name;
    TRect a, b;
    bool intersects;
    TRect intersected;  // a.Intersected(b)
    TRect united;       // a.United(b)
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

// Right and Bottom lie outside: rectangles that only touch share no pixel.
const PairCase kPairs[] = {
    {"overlapping", {0, 0, 10, 10}, {5, 5, 20, 15}, true, {5, 5, 10, 10}, {0, 0, 20, 15}},
    {"touching on the right", {0, 0, 10, 10}, {10, 0, 20, 10}, false, {}, {0, 0, 20, 10}},
    {"touching below", {0, 0, 10, 10}, {0, 10, 10, 20}, false, {}, {0, 0, 10, 20}},
    {"one pixel shared", {0, 0, 10, 10}, {9, 9, 12, 12}, true, {9, 9, 10, 10}, {0, 0, 12, 12}},
    {"nested", {0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}, {0, 0, 10, 10}},
    {"apart", {0, 0, 4, 4}, {6, 6, 8, 8}, false, {}, {0, 0, 8, 8}},
    {"negative coordinates",
     {-10, -10, -2, -2},
     {-4, -20, 5, -3},
     true,
     {-4, -10, -2, -3},
     {-10, -20, 5, -2}},
    // An empty rectangle holds no pixel, wherever it lies, and adds none.
    {"empty inside", {0, 0, 10, 10}, {5, 5, 5, 8}, false, {}, {0, 0, 10, 10}},
    {"reversed inside", {0, 0, 10, 10}, {8, 8, 2, 2}, false, {}, {0, 0, 10, 10}},
    {"both empty", {3, 3, 3, 3}, {7, 1, 2, 9}, false, {}, {7, 1, 2, 9}},
};

class RectPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(RectPairTest, IntersectsIntersectedAndUnitedAgreeEitherWayRound) {
    const PairCase& c = GetParam();
    EXPECT_EQ(c.a.Intersects(c.b), c.intersects);
    EXPECT_EQ(c.b.Intersects(c.a), c.intersects);
    EXPECT_EQ(c.a.Intersected(c.b), c.intersected);
    EXPECT_EQ(c.b.Intersected(c.a), c.intersected);
    EXPECT_EQ(c.a.Intersected(c.b).IsEmpty(), !c.intersects);
    EXPECT_EQ(c.a.United(c.b), c.united);
    if (!c.a.IsEmpty() && !c.b.IsEmpty()) {
        EXPECT_EQ(c.b.United(c.a), c.united);
        EXPECT_TRUE(c.united.Contains(c.a));
        EXPECT_TRUE(c.united.Contains(c.b));
    }
}

INSTANTIATE_TEST_SUITE_P(, RectPairTest, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<PairCase>& param) {
                             std::string name = param.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

TEST(RectTest, ContainsMeansEveryEdgeOnOrInside) {
    const TRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.Contains(r));
    EXPECT_TRUE(r.Contains(TRect(0, 0, 1, 1)));
    EXPECT_TRUE(r.Contains(TRect(9, 9, 10, 10)));
    EXPECT_FALSE(r.Contains(TRect(9, 9, 11, 10)));  // one column beyond the right edge
    EXPECT_FALSE(r.Contains(TRect(-1, 0, 5, 5)));
    EXPECT_FALSE(r.Contains(TRect(0, 5, 5, 11)));
    EXPECT_FALSE(TRect(2, 2, 4, 4).Contains(r));
}

// Pixel x of a row starts BytesPerPixel() * x bytes into it, in every format.
TEST(BitmapPixelBytesTest, MatchTheLayoutOfEachFormat) {
    const struct {
        vcl::TPixelFormat format;
        int bytes;
    } cases[] = {{vcl::pfDevice, 4}, {vcl::pf24bit, 3}, {vcl::pf32bit, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        vcl::TBitmap b;
        b.set_PixelFormat(c.format);
        b.SetSize(6, 2);
        EXPECT_EQ(b.BytesPerPixel(), c.bytes);
        b.get_Canvas()->get_Brush()->set_Color(vcl::clBlack);
        b.get_Canvas()->FillRect(TRect(0, 0, 6, 2));
        b.get_Canvas()->get_Brush()->set_Color(vcl::RGB(0x11, 0x22, 0x33));
        b.get_Canvas()->FillRect(TRect(4, 1, 5, 2));
        const vcl::TBitmap& pixels = b;
        const std::uint8_t* p = pixels.ScanLine(1) + std::ptrdiff_t{b.BytesPerPixel()} * 4;
        EXPECT_EQ(p[0], 0x33);  // blue, green, red
        EXPECT_EQ(p[1], 0x22);
        EXPECT_EQ(p[2], 0x11);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(p[i - b.BytesPerPixel()], 0x00);  // the pixel before stays black
    }
}

}  // namespace
