// Bitmaps: size, pixel formats and scan lines, transparency, deep copies,
// files; the bit-block copy and stretched drawing with transparency.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "test_graphics_util.h"
#include "vcl/controls.h"
#include "vcl/graphics.h"

using namespace vcl;
using gtest_util::AllPixels;
using gtest_util::Noise;
using gtest_util::PixelAt;
using gtest_util::SetPixel;

namespace {

// Checks bitmaps by their pixels: most tests fill one with noise from a fixed seed, run a single
// operation and compare the result with colours worked out separately. They begin with size,
// format, scan lines and copying, go on to files, and end with BitBlt and the stretched drawing.
// Snapshots from AllPixels run row by row from the top, so pixel (x, y) sits at y * width + x,
// with the width the bitmap had when the snapshot was taken. Rectangles leave out their right and
// bottom edges.
TEST(BitmapTest, NewBitmapIsEmptyInTheDeviceFormat) {
    TBitmap b;
    EXPECT_EQ(b.get_Width(), 0);
    EXPECT_EQ(b.get_Height(), 0);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.get_PixelFormat(), pfDevice);
    EXPECT_FALSE(b.get_Transparent());
    EXPECT_EQ(b.get_TransparentMode(), tmAuto);
    // There is no bottom-left pixel to take the colour from, so auto mode answers clDefault.
    EXPECT_EQ(b.get_TransparentColor(), clDefault);
    EXPECT_THROW(b.ScanLine(0), Exception);
    // Drawing on an empty bitmap is harmless.
    b.get_Canvas()->FillRect(TRect(0, 0, 10, 10));
    b.get_Canvas()->TextOut(0, 0, "x");
}

TEST(BitmapTest, WidthAndHeightSetOneAfterTheOther) {
    TBitmap b;
    b.set_Width(10);  // 10 x 0 still holds its width
    EXPECT_EQ(b.get_Width(), 10);
    EXPECT_TRUE(b.Empty());
    b.set_Height(5);
    EXPECT_EQ(b.get_Width(), 10);
    EXPECT_EQ(b.get_Height(), 5);
    for (TColor c : AllPixels(b)) ASSERT_EQ(c, clWhite);
    // A negative width is taken as 0 and does not raise.
    b.SetSize(-3, 4);
    EXPECT_EQ(b.get_Width(), 0);
}

TEST(BitmapTest, ResizingKeepsThePixelsAtTheTopLeftAndWhitensTheRest) {
    for (TPixelFormat pf : {pfDevice, pf24bit}) {
        TBitmap b;
        b.set_PixelFormat(pf);
        b.SetSize(6, 4);
        Noise(b, 7);
        const auto before = AllPixels(b);
        b.SetSize(9, 7);
        // The snapshot keeps its old width of 6 as row length although the bitmap is now 9 wide.
        // Pixel (5, 3) is before[23], while (6, 3) is new and white.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(PixelAt(b, x, y), (x < 6 && y < 4) ? before[y * 6 + x] : clWhite) << x << "," << y;
        b.SetSize(3, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) ASSERT_EQ(PixelAt(b, x, y), before[y * 6 + x]);
    }
}

TEST(BitmapTest, ScanLineGivesBlueGreenRedBytes) {
    struct Case {
        TPixelFormat pf;
        int bpp;
    };
    for (const Case k : {Case{pf24bit, 3}, Case{pfDevice, 4}, Case{pf32bit, 4}}) {
        TBitmap b;
        b.set_PixelFormat(k.pf);
        b.SetSize(5, 3);
        EXPECT_EQ(b.get_PixelFormat(), k.pf);
        b.get_Canvas()->get_Brush()->set_Color(RGB(10, 20, 30));
        // Covers only pixels 1 and 2 of row 1. Pixels 0 and 3 beside them must stay white, which
        // the two checks for 255 confirm.
        b.get_Canvas()->FillRect(TRect(1, 1, 3, 2));
        const std::uint8_t* row = b.ScanLine(1);
        EXPECT_EQ(row[k.bpp * 1 + 0], 30);  // blue
        EXPECT_EQ(row[k.bpp * 1 + 1], 20);  // green
        EXPECT_EQ(row[k.bpp * 1 + 2], 10);  // red
        EXPECT_EQ(row[k.bpp * 3 + 0], 255);
        EXPECT_EQ(row[0], 255);
        // Not an equality, because a row may be padded: five 24-bit pixels need 15 bytes, but the
        // row may take more. Code that walks the rows has to step by BytesPerLine.
        EXPECT_GE(b.BytesPerLine(), 5 * k.bpp);
        // The difference is positive, so rows lie in memory from top to bottom.
        EXPECT_EQ(b.ScanLine(2) - b.ScanLine(1), b.BytesPerLine());
        // Written bytes are what the canvas draws over.
        std::uint8_t* w = b.ScanLine(0);
        w[0] = 1;
        w[1] = 2;
        w[2] = 3;
        EXPECT_EQ(PixelAt(b, 0, 0), RGB(3, 2, 1));
    }
}

TEST(BitmapTest, ScanLineRejectsRowsOutsideTheBitmap) {
    TBitmap b;
    b.SetSize(4, 3);
    // Rows 0 to 2 exist, so 3 is the first one past the end. The const overload is checked
    // separately because it is a different function.
    for (int row : {-1, 3, 1000}) {
        EXPECT_THROW(b.ScanLine(row), Exception) << row;
        const TBitmap& cb = b;
        EXPECT_THROW(cb.ScanLine(row), Exception) << row;
    }
    EXPECT_NO_THROW(b.ScanLine(2));
}

TEST(BitmapTest, ScanLineSeesWhatTheCanvasDrewJustBefore) {
    // The painter stays open between drawing calls; scan-line access must
    // still see every drawn pixel, and drawing after writing must keep it.
    TBitmap b;
    b.set_PixelFormat(pf24bit);
    b.SetSize(20, 20);
    TCanvas* c = b.get_Canvas();
    c->get_Brush()->set_Color(clRed);
    c->FillRect(TRect(0, 0, 10, 10));
    EXPECT_EQ(PixelAt(b, 5, 5), clRed);
    SetPixel(b, 15, 15, clGreen);
    // The brush is still red from the first fill. This fill comes after the direct write and must
    // not bring back an older picture without the green pixel.
    c->FillRect(TRect(0, 10, 5, 20));
    EXPECT_EQ(PixelAt(b, 15, 15), clGreen);
    EXPECT_EQ(PixelAt(b, 2, 12), clRed);
}

TEST(BitmapTest, PixelFormatChangeConvertsThePixels) {
    TBitmap b;
    b.SetSize(8, 5);
    Noise(b, 3);
    const auto before = AllPixels(b);
    // Both formats hold the same three colour bytes for a pixel, so going to 24 bits and back
    // loses nothing.
    b.set_PixelFormat(pf24bit);
    EXPECT_EQ(AllPixels(b), before);
    b.set_PixelFormat(pfDevice);
    EXPECT_EQ(AllPixels(b), before);
}

TEST(BitmapTest, TransparentColourFollowsTheMode) {
    TBitmap b;
    b.SetSize(4, 3);
    SetPixel(b, 0, 2, clFuchsia);  // bottom-left
    EXPECT_EQ(b.get_TransparentMode(), tmAuto);
    EXPECT_EQ(b.get_TransparentColor(), clFuchsia);
    // Auto mode looks at the corner pixel on each call: the answer changes with the pixel, with no
    // setter called.
    SetPixel(b, 0, 2, clLime);
    EXPECT_EQ(b.get_TransparentColor(), clLime);
    // Giving a colour also switches the mode to tmFixed. Going back to tmAuto drops navy and reads
    // the corner again, which is lime by then.
    b.set_TransparentColor(clNavy);
    EXPECT_EQ(b.get_TransparentMode(), tmFixed);
    EXPECT_EQ(b.get_TransparentColor(), clNavy);
    b.set_TransparentMode(tmAuto);
    EXPECT_EQ(b.get_TransparentColor(), clLime);
}

TEST(BitmapTest, AssignIsADeepCopy) {
    TBitmap src;
    src.set_PixelFormat(pf24bit);
    src.SetSize(7, 6);
    Noise(src, 11);
    src.set_Transparent(true);
    src.set_TransparentColor(clTeal);
    const auto pixels = AllPixels(src);

    TBitmap dst;
    dst.SetSize(2, 2);
    dst.Assign(&src);
    EXPECT_EQ(dst.get_Width(), 7);
    EXPECT_EQ(dst.get_Height(), 6);
    EXPECT_EQ(dst.get_PixelFormat(), pf24bit);
    EXPECT_TRUE(dst.get_Transparent());
    EXPECT_EQ(dst.get_TransparentMode(), tmFixed);
    EXPECT_EQ(dst.get_TransparentColor(), clTeal);
    EXPECT_EQ(AllPixels(dst), pixels);

    // Writing either one afterwards leaves the other alone.
    std::uint8_t* row = dst.ScanLine(0);
    // Blackens the first pixel of the copy, while the fill below reddens the last row of the
    // source. Each bitmap is then read where only the other one was changed, so shared pixel
    // memory would show up in either direction.
    row[0] = row[1] = row[2] = 0;
    src.get_Canvas()->get_Brush()->set_Color(clRed);
    src.get_Canvas()->FillRect(TRect(0, 5, 7, 6));
    EXPECT_EQ(PixelAt(src, 0, 0), pixels[0]);
    EXPECT_EQ(PixelAt(dst, 3, 5), pixels[5 * 7 + 3]);

    // Assigning null leaves the size as it was, and assigning the bitmap to itself keeps the black
    // pixel written above.
    dst.Assign(nullptr);
    EXPECT_EQ(dst.get_Width(), 7);
    dst.Assign(&dst);
    EXPECT_EQ(PixelAt(dst, 0, 0), clBlack);
}

// Each test gets a fresh temporary directory, removed together with the fixture, so files of one
// test can't affect another.
class BitmapFileTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
    QTemporaryDir dir;
};

TEST_F(BitmapFileTest, PicturesSurviveARoundTrip) {
    for (const char* name : {"round.png", "round.bmp", "noext"}) {
        for (TPixelFormat pf : {pfDevice, pf24bit}) {
            TBitmap b;
            b.set_PixelFormat(pf);
            // 13 pixels of 24 bits make 39 bytes, not a multiple of four, so a mistake in row
            // padding would shift the pixels.
            b.SetSize(13, 9);
            Noise(b, 5);
            b.SaveToFile(Path(name));
            TBitmap back;
            back.LoadFromFile(Path(name));
            EXPECT_EQ(back.get_Width(), 13) << name;
            EXPECT_EQ(back.get_Height(), 9) << name;
            EXPECT_EQ(AllPixels(back), AllPixels(b)) << name;
        }
    }
    // The format follows the extension.
    std::ifstream png(Path("round.png"), std::ios::binary), bmp(Path("round.bmp"), std::ios::binary);
    // The first byte of a PNG file is not a letter, so the name is compared from the second byte
    // on; a BMP file starts with "BM" directly.
    char p[4] = {}, m[2] = {};
    png.read(p, 4);
    bmp.read(m, 2);
    EXPECT_EQ(std::string(p + 1, 3), "PNG");
    EXPECT_EQ(std::string(m, 2), "BM");
}

TEST_F(BitmapFileTest, UnloadableFilesRaiseAndLeaveTheBitmapAlone) {
    {
        // The inner block closes the stream, so the text is on disk before the file is loaded.
        std::ofstream junk(Path("junk.bmp"));
        junk << "this is not a picture";
    }
    std::ofstream(Path("empty.png")).close();
    for (const char* name : {"missing.png", "junk.bmp", "empty.png"}) {
        TBitmap b;
        b.SetSize(3, 2);
        Noise(b, 9);
        const auto before = AllPixels(b);
        try {
            b.LoadFromFile(Path(name));
            ADD_FAILURE() << "no exception for " << name;
        } catch (const Exception& e) {
            // The message has to name the file, and the checks after it require the old size and
            // pixels to survive the failed load.
            EXPECT_NE(e.Message().find(Path(name)), std::string::npos) << e.Message();
        }
        EXPECT_EQ(b.get_Width(), 3);
        EXPECT_EQ(b.get_Height(), 2);
        EXPECT_EQ(AllPixels(b), before);
    }
}

// A failed save raises, leaves the file that was there byte for byte, and
// leaves no temporary file beside it.
TEST_F(BitmapFileTest, AFailedSaveKeepsTheOldFile) {
    TBitmap b;
    b.SetSize(120, 90);
    Noise(b, 3);  // noise: too many bytes for the size limit below
    const std::string full = Path("full.png");
    // /dev/full is a Linux device that fails each write for lack of space, so the link stands for
    // a full disk.
    ASSERT_EQ(::symlink("/dev/full", full.c_str()), 0);
    struct Case {
        const char* what;
        std::string file;
        bool sizeLimit;
    };
    const Case cases[] = {
        {"an extension without a format", Path("old.nosuchformat"), false},
        {"a full device", full, false},
        {"a file size limit", Path("old.png"), true},
    };
    for (const Case& c : cases) {
        if (c.file != full) std::ofstream(c.file) << "old bytes";
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. While it is
        // ignored, the write fails with an error instead, and the save can raise.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        if (c.sizeLimit) {
            // Only the soft limit is lowered. The hard limit stays, so the old value can be put
            // back without special rights.
            rlimit small = saved;
            small.rlim_cur = 1024;
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        EXPECT_THROW(b.SaveToFile(c.file), Exception) << c.what;
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The signal handling is restored after the limit, so at no point is the small limit in
        // force with the signal active. Both must be back before the next round writes its own
        // file.
        std::signal(SIGXFSZ, previous);
        if (c.file != full) {
            std::ifstream in(c.file);
            const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(kept, "old bytes") << c.what;
        }
    }
    // The three entries are the two old files and the link. System is needed to list the link,
    // whose target is a device, and Hidden would reveal a leftover whose name starts with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3)
        << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).join(' ').toStdString();
}

TEST_F(BitmapFileTest, SavingWhereNothingCanBeWrittenRaises) {
    TBitmap b;
    b.SetSize(2, 2);
    const std::string bad = Path("no-such-dir/x.png");
    try {
        b.SaveToFile(bad);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find(bad), std::string::npos);
    }
    // An empty bitmap has no picture to write, so saving raises even though the directory is fine.
    TBitmap empty;
    EXPECT_THROW(empty.SaveToFile(Path("e.png")), Exception);
}

// ---------------------------------------------------------------------------
// BitBlt

struct FormatPair {
    TPixelFormat src, dst;
};

// Each TEST_P below runs once for each format pair in the instantiation, so copies within one
// format and conversions between formats meet the same checks.
class BitBltTest : public ::testing::TestWithParam<FormatPair> {};

TEST_P(BitBltTest, CopiesEveryPixelUnchanged) {
    TBitmap src, dst;
    src.set_PixelFormat(GetParam().src);
    dst.set_PixelFormat(GetParam().dst);
    src.SetSize(31, 17);
    dst.SetSize(31, 17);
    Noise(src, 1);
    src.set_Transparent(true);  // ignored by the copy
    ASSERT_TRUE(BitBlt(dst.get_Canvas(), 0, 0, 31, 17, src.get_Canvas(), 0, 0, SRCCOPY));
    EXPECT_EQ(AllPixels(dst), AllPixels(src));
}

TEST_P(BitBltTest, LeavesOutWhatFallsOutsideEitherSurface) {
    TBitmap src, dst;
    src.set_PixelFormat(GetParam().src);
    dst.set_PixelFormat(GetParam().dst);
    src.SetSize(10, 8);
    dst.SetSize(12, 9);
    Noise(src, 2);
    struct Case {
        int x, y, w, h, sx, sy;
    };
    // With the block at (-3, 2), target pixel (0, 2) takes source pixel (3, 0). With source start
    // (-4, -2), source pixel (0, 0) lands on (4, 2) and what lies before it stays white. Source
    // start (9, 7) leaves a single pixel to copy. In the last case the two huge offsets cancel
    // out, so columns 0 to 9 of rows 0 to 4 are still copied.
    for (const Case k : {Case{0, 0, 10, 8, 0, 0}, Case{-3, 2, 10, 8, 0, 0}, Case{5, 4, 100, 100, 0, 0},
                         Case{0, 0, 10, 8, -4, -2}, Case{2, 1, 6, 5, 3, 2}, Case{0, 0, 5, 5, 9, 7},
                         Case{-2000000000, 0, 2100000000, 5, -2000000000, 0}}) {
        // The target is shared by all the cases, so it is whitened first; otherwise pixels of the
        // previous copy would pass for new ones.
        dst.get_Canvas()->get_Brush()->set_Color(clWhite);
        dst.get_Canvas()->FillRect(TRect(0, 0, 12, 9));
        BitBlt(dst.get_Canvas(), k.x, k.y, k.w, k.h, src.get_Canvas(), k.sx, k.sy, SRCCOPY);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 12; ++x) {
                // Worked out in 64 bits, so that the huge offsets of the last case can't overflow
                // in the expectation itself.
                const long long sx = static_cast<long long>(x) - k.x + k.sx,
                                sy = static_cast<long long>(y) - k.y + k.sy;
                const bool inBlock = x >= k.x && x < static_cast<long long>(k.x) + k.w && y >= k.y &&
                                     y < static_cast<long long>(k.y) + k.h;
                const bool inSrc = sx >= 0 && sx < 10 && sy >= 0 && sy < 8;
                const TColor want =
                    inBlock && inSrc ? PixelAt(src, static_cast<int>(sx), static_cast<int>(sy)) : clWhite;
                ASSERT_EQ(PixelAt(dst, x, y), want) << k.x << "," << k.y << " at " << x << "," << y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, BitBltTest,
                         ::testing::Values(FormatPair{pfDevice, pfDevice}, FormatPair{pf24bit, pf24bit},
                                           FormatPair{pfDevice, pf24bit}, FormatPair{pf24bit, pfDevice},
                                           FormatPair{pf32bit, pf24bit}));

// 24-bit rows widened to the device's 32 bits, four pixels at a time where
// the processor allows: every width from one pixel up and every start of the
// block in the row, the block reaching the right edge of the last row (where
// a load past the row would leave the image's memory).
TEST(BitBltRules, WideningTo32BitsKeepsEveryPixelAtEveryWidthAndStart) {
    for (int w = 1; w <= 37; ++w) {
        TBitmap src, dst;
        src.set_PixelFormat(pf24bit);
        dst.set_PixelFormat(pfDevice);
        src.SetSize(w, 3);
        dst.SetSize(w, 3);
        Noise(src, static_cast<unsigned>(w));
        // Starts 0 to 4 try each position within a group of four and the first of the next. The
        // bound by w keeps at least one pixel in the block.
        for (int x = 0; x < std::min(w, 5); ++x) {
            dst.get_Canvas()->get_Brush()->set_Color(clWhite);
            dst.get_Canvas()->FillRect(TRect(0, 0, w, 3));
            // Row 0 is left out of the block and must stay white, as must the pixels before x in
            // the other two rows.
            ASSERT_TRUE(BitBlt(dst.get_Canvas(), x, 1, w - x, 2, src.get_Canvas(), x, 1, SRCCOPY));
            for (int y = 0; y < 3; ++y)
                for (int i = 0; i < w; ++i)
                    ASSERT_EQ(PixelAt(dst, i, y), y >= 1 && i >= x ? PixelAt(src, i, y) : clWhite)
                        << "width " << w << ", from " << x << ", at " << i << "," << y;
        }
    }
}

TEST(BitBltRules, UnknownOperationsAndNullCanvasesAreRefused) {
    TBitmap a, b;
    a.SetSize(2, 2);
    b.SetSize(2, 2);
    // An operation code other than SRCCOPY makes BitBlt return false.
    EXPECT_FALSE(BitBlt(a.get_Canvas(), 0, 0, 2, 2, b.get_Canvas(), 0, 0, 0x00EE0086));
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 2, 2, b.get_Canvas(), 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(a.get_Canvas(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    // A block without width is nothing to copy, not an error, so the result is true.
    EXPECT_TRUE(BitBlt(a.get_Canvas(), 0, 0, 0, 2, b.get_Canvas(), 0, 0, SRCCOPY));
}

TEST(BitBltRules, OverlappingCopyWithinOneBitmap) {
    TBitmap b;
    b.SetSize(10, 6);
    Noise(b, 4);
    const auto before = AllPixels(b);
    // The result must be as if the source had been read completely before the first write. Target
    // (4, 2) comes from (2, 1), which is itself in the target block: a plain copy from the top
    // would find before[0] there instead of before[12].
    BitBlt(b.get_Canvas(), 2, 1, 8, 5, b.get_Canvas(), 0, 0, SRCCOPY);
    for (int y = 1; y < 6; ++y)
        for (int x = 2; x < 10; ++x) ASSERT_EQ(PixelAt(b, x, y), before[(y - 1) * 10 + (x - 2)]);
    EXPECT_EQ(PixelAt(b, 0, 0), before[0]);
}

TEST(BitBltRules, HonoursTheDestinationClipRect) {
    TBitmap src, dst;
    src.SetSize(10, 10);
    dst.SetSize(10, 10);
    Noise(src, 6);
    // Leaves columns 2 to 4 and rows 3 to 5 open. Clipping only hides pixels and does not move the
    // block, so (2, 3) still gets source pixel (2, 3).
    dst.get_Canvas()->SetClipRect(TRect(2, 3, 5, 6));
    BitBlt(dst.get_Canvas(), 0, 0, 10, 10, src.get_Canvas(), 0, 0, SRCCOPY);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool in = x >= 2 && x < 5 && y >= 3 && y < 6;
            ASSERT_EQ(PixelAt(dst, x, y), in ? PixelAt(src, x, y) : clWhite);
        }
}

TEST(BitBltRules, CopiesOntoAControlCanvasAndBack) {
    // A graphic control's canvas draws on the control's own picture.
    TGraphicControl control(nullptr);
    control.SetBounds(0, 0, 16, 12);
    ASSERT_NE(control.get_Canvas(), nullptr);
    TBitmap src, back;
    src.set_PixelFormat(pf24bit);
    src.SetSize(16, 12);
    back.SetSize(16, 12);
    Noise(src, 8);
    EXPECT_TRUE(BitBlt(control.get_Canvas(), 0, 0, 16, 12, src.get_Canvas(), 0, 0, SRCCOPY));
    // Here the control's canvas is the source, so what was drawn on it can be read back although
    // the control has no parent.
    EXPECT_TRUE(BitBlt(back.get_Canvas(), 0, 0, 16, 12, control.get_Canvas(), 0, 0, SRCCOPY));
    EXPECT_EQ(AllPixels(back), AllPixels(src));
}

// ---------------------------------------------------------------------------
// Draw and StretchDraw

class StretchDrawTest : public ::testing::Test {
protected:
    // Runs before each test. Red is the bottom-left colour that auto mode leaves out, and it is at
    // the top right too, so both places must drop out. The yellow background does not occur in the
    // picture, so a left-out pixel can't be mistaken for a drawn one.
    void SetUp() override {
        // 2 x 2 picture: red at the bottom left (and top right), green, blue.
        pic.SetSize(2, 2);
        SetPixel(pic, 0, 0, clGreen);
        SetPixel(pic, 1, 0, clRed);
        SetPixel(pic, 0, 1, clRed);
        SetPixel(pic, 1, 1, clBlue);
        dst.set_PixelFormat(pf24bit);
        dst.SetSize(8, 8);
        dst.get_Canvas()->get_Brush()->set_Color(clYellow);
        dst.get_Canvas()->FillRect(TRect(0, 0, 8, 8));
    }
    // The colour at each 2 x 2 block of the 4 x 4 target at (2, 2).
    TColor Block(int bx, int by) const { return PixelAt(dst, 2 + 2 * bx, 2 + 2 * by); }
    TBitmap pic, dst;
};

TEST_F(StretchDrawTest, OpaquePictureIsScaledWithoutBlending) {
    dst.get_Canvas()->StretchDraw(TRect(2, 2, 6, 6), &pic);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            TColor want = clYellow;
            // Each source pixel becomes a 2 x 2 block: target (5, 3) gives (5 - 2) / 2 = 1 and (3
            // - 2) / 2 = 0, the red pixel at (1, 0). Exact equality rules out mixed colours at the
            // borders.
            if (x >= 2 && x < 6 && y >= 2 && y < 6) want = PixelAt(pic, (x - 2) / 2, (y - 2) / 2);
            ASSERT_EQ(PixelAt(dst, x, y), want) << x << "," << y;
        }
}

TEST_F(StretchDrawTest, TransparentAutoLeavesOutTheBottomLeftColour) {
    pic.set_Transparent(true);
    pic.set_TransparentMode(tmAuto);
    dst.get_Canvas()->StretchDraw(TRect(2, 2, 6, 6), &pic);
    EXPECT_EQ(Block(0, 0), clGreen);
    EXPECT_EQ(Block(1, 0), clYellow);  // red: left out
    EXPECT_EQ(Block(0, 1), clYellow);
    EXPECT_EQ(Block(1, 1), clBlue);
    // Block reads one pixel of each block; this looks at the whole target for red left anywhere.
    for (TColor c : AllPixels(dst)) ASSERT_NE(c, clRed);
}

TEST_F(StretchDrawTest, TransparentFixedUsesTheGivenColour) {
    pic.set_Transparent(true);
    // This also sets the mode to tmFixed, so the red corner no longer matters: red is drawn and
    // blue is left out.
    pic.set_TransparentColor(clBlue);
    dst.get_Canvas()->StretchDraw(TRect(2, 2, 6, 6), &pic);
    EXPECT_EQ(Block(1, 0), clRed);
    EXPECT_EQ(Block(1, 1), clYellow);
}

TEST_F(StretchDrawTest, DrawUsesThePicturesOwnSize) {
    pic.set_Transparent(true);
    dst.get_Canvas()->Draw(5, 1, &pic);
    EXPECT_EQ(PixelAt(dst, 5, 1), clGreen);
    // This is picture pixel (1, 0), whose red matches the bottom-left corner; the mode is still
    // tmAuto by default.
    EXPECT_EQ(PixelAt(dst, 6, 1), clYellow);
    EXPECT_EQ(PixelAt(dst, 6, 2), clBlue);
    // The picture covers columns 5 and 6 and rows 1 and 2, so this pixel and (5, 3) are the first
    // ones beyond it.
    EXPECT_EQ(PixelAt(dst, 7, 1), clYellow);
    EXPECT_EQ(PixelAt(dst, 5, 3), clYellow);
    // A null picture only has to be accepted without raising.
    dst.get_Canvas()->Draw(0, 0, nullptr);
}

}  // namespace
