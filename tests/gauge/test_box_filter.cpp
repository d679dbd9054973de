// The 3 x 3 box filter: exact integer arithmetic, every row kernel against a
// plain reference, column ranges, and ResizeBitmap on real bitmaps.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "../../gauge/src/box_filter.h"
#include "Unt_velmorgauge.h"

namespace {

using velmor::cls_VelmorGauge;
using velmor::boxfilter::FilterRow;
using velmor::boxfilter::Kernel;

// The definition: per channel, the sum of the nine bytes of the block,
// divided by 9 and truncated.
std::vector<std::uint8_t> Reference(const std::vector<std::uint8_t> rows[3], int width) {
    std::vector<std::uint8_t> out(3 * static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        for (int ch = 0; ch < 3; ++ch) {
            // Nine bytes add up to as much as 2295, so the sum needs a type wider than a byte.
            unsigned sum = 0;
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k) sum += rows[r][9 * x + 3 * k + ch];
            out[3 * x + ch] = static_cast<std::uint8_t>(sum / 9);
        }
    return out;
}

TEST(BoxFilterArithmetic, MultiplyHighDivisionIsExactForEveryBlockSum) {
    // The bound is inclusive: 2295, the sum of nine bytes of 255, is the largest value the filter
    // can pass to Div9, so the loop covers its whole input range.
    for (std::uint32_t sum = 0; sum <= 9 * 255; ++sum)
        ASSERT_EQ(velmor::boxfilter::Div9(sum), sum / 9) << sum;
}

class BoxFilterKernel : public ::testing::TestWithParam<Kernel> {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so an instruction set the
        // processor lacks is never executed.
        if (!velmor::boxfilter::Available(GetParam())) GTEST_SKIP() << "kernel not supported here";
    }
    // Filters one row of `width` destination pixels from the given source rows.
    std::vector<std::uint8_t> Run(const std::vector<std::uint8_t> rows[3], int width, int x0, int x1,
                                  std::uint8_t fill = 0xA5) {
        // The buffer starts with a known byte, so that positions the kernel leaves alone can be
        // recognised afterwards.
        std::vector<std::uint8_t> out(3 * static_cast<std::size_t>(width), fill);
        FilterRow(rows[0].data(), rows[1].data(), rows[2].data(), out.data(), x0, x1, GetParam());
        return out;
    }
};

TEST_P(BoxFilterKernel, MatchesReferenceOnRandomRowsOfEveryWidth) {
    // A fixed seed makes a failure repeatable.
    std::mt19937 rng(20240601u);
    std::vector<int> widths;
    for (int w = 1; w <= 70; ++w) widths.push_back(w);
    // Beyond the complete run from 1 to 70, these widths lie mostly just below, at and just above
    // multiples of 16, where a vector loop hands over to its tail.
    for (int w : {127, 128, 129, 143, 144, 145, 255, 256, 257, 413, 1000}) widths.push_back(w);
    for (int width : widths) {
        std::vector<std::uint8_t> rows[3];
        for (auto& row : rows) {
            // The rows have no spare bytes at the end, so a kernel that loads past the last block
            // leaves the allocation, which a sanitizer build can report.
            row.resize(9 * static_cast<std::size_t>(width));
            for (auto& b : row) b = static_cast<std::uint8_t>(rng());
        }
        ASSERT_EQ(Run(rows, width, 0, width), Reference(rows, width)) << "width " << width;
    }
}

TEST_P(BoxFilterKernel, ExtremeBlocksGiveTheirExactMeans) {
    // Blocks of all 255, all 0, eight 255 and one 0 (226), six 255 and three
    // 0 (170), and the largest sums with a remainder of 8 (where a division
    // that rounds up would show).
    struct Case {
        std::uint8_t values[9];
        std::uint8_t mean;
    };
    // The fifth case has the sum 2294 = 9 * 254 + 8, so truncation gives 254 where rounding would
    // give 255. The last two cases put the boundary between sums 8 and 9 at the low end.
    const Case cases[] = {
        {{255, 255, 255, 255, 255, 255, 255, 255, 255}, 255},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {{255, 255, 255, 255, 255, 255, 255, 255, 0}, 226},
        {{0, 255, 255, 0, 255, 255, 0, 255, 255}, 170},
        {{254, 255, 255, 255, 255, 255, 255, 255, 255}, 254},
        {{8, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {{9, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
    };
    // 40 destination pixels, so that the vector paths and the scalar tail
    // both see every case in every channel.
    const int width = 40;
    for (const Case& c : cases) {
        std::vector<std::uint8_t> rows[3];
        for (auto& row : rows) row.assign(std::size_t{9} * width, 0);
        for (int x = 0; x < width; ++x)
            for (int ch = 0; ch < 3; ++ch)
                for (int i = 0; i < 9; ++i)
                    rows[i / 3][9 * x + 3 * (i % 3) + ch] = c.values[(i + x + ch) % 9];
        const auto out = Run(rows, width, 0, width);
        for (int j = 0; j < 3 * width; ++j) ASSERT_EQ(out[j], c.mean) << "byte " << j;
    }
}

TEST_P(BoxFilterKernel, WritesOnlyTheGivenColumnRange) {
    std::mt19937 rng(7u);
    const int width = 300;
    std::vector<std::uint8_t> rows[3];
    for (auto& row : rows) {
        row.resize(std::size_t{9} * width);
        for (auto& b : row) b = static_cast<std::uint8_t>(rng());
    }
    const auto full = Reference(rows, width);
    // The ranges are half-open. Among them are empty ones and a reversed one, {100, 50}, which
    // must write nothing, as well as starts and ends that do not fall on multiples of 16.
    const std::pair<int, int> ranges[] = {{0, 0},    {5, 5},   {0, 1},    {3, 4},     {1, 17},  {7, 40},
                                          {13, 299}, {16, 32}, {31, 300}, {299, 300}, {100, 50}};
    for (auto [x0, x1] : ranges) {
        const auto out = Run(rows, width, x0, x1, 0x5A);
        for (int x = 0; x < width; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                const bool inside = x >= x0 && x < x1;
                // Inside the range the expected byte comes from the reference for the whole row,
                // so x0 selects a column in both source and destination and does not shift the
                // output to the start of the buffer.
                ASSERT_EQ(out[3 * x + ch], inside ? full[3 * x + ch] : 0x5A)
                    << "range " << x0 << ".." << x1 << " pixel " << x;
            }
    }
}

TEST_P(BoxFilterKernel, MeanLiesWithinTheBlocksRange) {
    // The mean of each channel of a block is never below its smallest or above
    // its largest byte, and a uniform block keeps its value.
    std::mt19937 rng(99u);
    const int width = 64;
    std::vector<std::uint8_t> rows[3];
    for (auto& row : rows) row.resize(std::size_t{9} * width);
    for (int trial = 0; trial < 50; ++trial) {
        // lo is at most 199 and span at most 55, so lo + span stays at or below 254 and the bytes
        // cannot wrap round. Every fifth trial has a span of 0 and gives uniform blocks.
        const std::uint8_t lo = static_cast<std::uint8_t>(rng() % 200);
        const std::uint8_t span = static_cast<std::uint8_t>(trial % 5 == 0 ? 0 : 1 + rng() % 55);
        for (auto& row : rows)
            for (auto& b : row) b = static_cast<std::uint8_t>(lo + (span ? rng() % (span + 1) : 0));
        const auto out = Run(rows, width, 0, width);
        for (int j = 0; j < 3 * width; ++j) {
            ASSERT_GE(out[j], lo);
            ASSERT_LE(out[j], lo + span);
            if (span == 0) {
                ASSERT_EQ(out[j], lo);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, BoxFilterKernel,
                         ::testing::Values(Kernel::Scalar, Kernel::Sse2, Kernel::Avx2, Kernel::Best),
                         [](const ::testing::TestParamInfo<Kernel>& paramInfo) {
                             switch (paramInfo.param) {
                             case Kernel::Scalar:
                                 return std::string("Scalar");
                             case Kernel::Sse2:
                                 return std::string("Sse2");
                             case Kernel::Avx2:
                                 return std::string("Avx2");
                             // Only Kernel::Best gets here. A kernel added to the list above needs
                             // its own case, since test names must be unique.
                             default:
                                 return std::string("Best");
                             }
                         });

// ---- ResizeBitmap on bitmaps ----------------------------------------------

void FillRandom(vcl::TBitmap& bmp, std::mt19937& rng) {
    for (int y = 0; y < bmp.get_Height(); ++y) {
        // The row pointer is fetched for each line because bitmap rows are padded to a multiple of
        // 4 bytes and need not follow each other downwards in memory. Only the 3 * width pixel
        // bytes are filled.
        std::uint8_t* row = bmp.ScanLine(y);
        for (int i = 0; i < 3 * bmp.get_Width(); ++i) row[i] = static_cast<std::uint8_t>(rng());
    }
}

void Make24(vcl::TBitmap& bmp, int w, int h) {
    bmp.set_PixelFormat(vcl::pf24bit);
    bmp.SetSize(w, h);
}

TEST(ResizeBitmap, EveryPixelIsTheMeanOfItsBlock) {
    std::mt19937 rng(3u);
    // The sizes include rows with padding: a width of 7 takes 21 bytes in the destination and 63
    // in the source, stored as 24 and 64.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 5}, std::pair{41, 13}, std::pair{413, 405}}) {
        vcl::TBitmap src, dst;
        Make24(src, 3 * w, 3 * h);
        Make24(dst, w, h);
        FillRandom(src, rng);
        cls_VelmorGauge::ResizeBitmap(&src, &dst);
        for (int y = 0; y < h; ++y) {
            std::vector<std::uint8_t> rows[3];
            for (int r = 0; r < 3; ++r)
                rows[r].assign(src.ScanLine(3 * y + r), src.ScanLine(3 * y + r) + std::ptrdiff_t{9} * w);
            const auto expected = Reference(rows, w);
            // Only the pixel bytes are compared; the padding at the end of a row has no defined
            // content.
            ASSERT_EQ(std::vector<std::uint8_t>(dst.ScanLine(y), dst.ScanLine(y) + std::ptrdiff_t{3} * w),
                      expected)
                << w << "x" << h << " row " << y;
        }
    }
}

TEST(ResizeBitmap, SourceTooSmallLeavesTheUncoveredDestinationAlone) {
    // A destination larger than a third of the source: only the pixels that
    // have a full source block are written; nothing is read or written
    // outside either bitmap (the sanitizer build checks the latter).
    std::mt19937 rng(5u);
    vcl::TBitmap src, dst;
    // The source is 32 x 19, which holds 10 x 6 complete blocks; two columns and one row are left
    // over.
    Make24(src, 3 * 10 + 2, 3 * 6 + 1);
    Make24(dst, 16, 9);
    FillRandom(src, rng);
    for (int y = 0; y < dst.get_Height(); ++y) std::fill_n(dst.ScanLine(y), 3 * 16, std::uint8_t{0x77});
    cls_VelmorGauge::ResizeBitmap(&src, &dst);
    for (int y = 0; y < dst.get_Height(); ++y)
        for (int x = 0; x < dst.get_Width(); ++x) {
            const bool covered = x < 10 && y < 6;
            const std::uint8_t* p = dst.ScanLine(y) + std::ptrdiff_t{3} * x;
            if (!covered) {
                ASSERT_EQ(p[0], 0x77);
                ASSERT_EQ(p[1], 0x77);
                ASSERT_EQ(p[2], 0x77);
            }
        }
    // A covered pixel is still filtered.
    unsigned sum = 0;
    // Checks pixel (9, 5), the last one covered in both directions, in channel 1. Its block spans
    // source columns 27 to 29 and rows 15 to 17.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) sum += src.ScanLine(3 * 5 + r)[3 * (3 * 9 + k) + 1];
    EXPECT_EQ(dst.ScanLine(5)[3 * 9 + 1], sum / 9);
}

TEST(ResizeBitmap, OtherPixelFormatsAndNullBitmapsAreLeftAlone) {
    vcl::TBitmap src, dst;
    src.SetSize(9, 9);  // device format, 4 bytes a pixel
    Make24(dst, 3, 3);
    for (int y = 0; y < 3; ++y) std::fill_n(dst.ScanLine(y), 9, std::uint8_t{0x11});
    cls_VelmorGauge::ResizeBitmap(&src, &dst);
    cls_VelmorGauge::ResizeBitmap(nullptr, &dst);
    cls_VelmorGauge::ResizeBitmap(&src, nullptr);
    // One check serves all three calls, since none of them may change a destination byte.
    for (int y = 0; y < 3; ++y)
        for (int i = 0; i < 9; ++i) ASSERT_EQ(dst.ScanLine(y)[i], 0x11);
}

}  // namespace
