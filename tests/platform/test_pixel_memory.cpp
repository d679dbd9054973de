// Large images' pixels in the shared chunks: the toolkit's row layout, blocks
// reused and chunks given back, pixels that live as long as an image that
// holds them, and the bitmaps and canvases that a gauge draws on placed there.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "pixel_memory_p.h"
#include "test_graphics_util.h"
#include "vcl/controls.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"

namespace pm = vcl::pixelmemory;
using gtest_util::PixelAt;

namespace {

class PixelMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!pm::Enabled()) GTEST_SKIP() << "the shared chunks are off in this build";
    }
};

TEST_F(PixelMemoryTest, LargeImagesTakeChunkPixelsWithTheToolkitsRowLayout) {
    struct Case {
        int w, h;
        QImage::Format f;
        bool inChunks;
    } cases[] = {
        {600, 600, QImage::Format_BGR888, true},  // 1800 bytes a row
        {301, 300, QImage::Format_BGR888, true},  // 903 bytes, padded to 904
        {200, 200, QImage::Format_RGB32, true},   // a dashboard gauge's canvas
        {127, 128, QImage::Format_RGB32, false},  // just under the threshold
        {10, 10, QImage::Format_RGB32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " format " << c.f);
        QImage image = pm::NewImage(c.w, c.h, c.f);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(pm::InChunks(image.constBits()), c.inChunks);
        const QImage own(c.w, c.h, c.f);
        EXPECT_EQ(image.bytesPerLine(), own.bytesPerLine());
        EXPECT_EQ(image.format(), c.f);
        // Drawn on and read back as any image.
        image.fill(Qt::white);
        QPainter p(&image);
        p.fillRect(QRect(c.w / 2, c.h - 1, c.w - c.w / 2, 1), QColor(10, 20, 30));
        p.end();
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(c.w - 1, c.h - 1), qRgb(10, 20, 30));
        EXPECT_EQ(image.pixel(c.w / 2 - 1, c.h - 1), qRgb(255, 255, 255));
        // A row's end does not reach the next row.
        EXPECT_EQ(image.pixel(c.w - 1, c.h - 2), qRgb(255, 255, 255));
    }
}

TEST_F(PixelMemoryTest, FreedBlocksAreReusedAndEmptyChunksGivenBack) {
    const pm::Usage before = pm::CurrentUsage();
    {
        // Freed in a random order, including an image larger than a chunk.
        std::vector<QImage> images;
        for (int size : {300, 700, 200, 2600, 450, 600, 250})
            images.push_back(pm::NewImage(size, size, QImage::Format_BGR888));
        for (const QImage& i : images) ASSERT_TRUE(pm::InChunks(i.constBits()));
        EXPECT_EQ(pm::CurrentUsage().blocks, before.blocks + images.size());
        // A freed block in the middle is taken by the next image that fits.
        const uchar* third = images[2].constBits();
        images[2] = QImage();
        const QImage again = pm::NewImage(200, 200, QImage::Format_BGR888);
        EXPECT_EQ(again.constBits(), third);
        std::mt19937 random(7);
        std::shuffle(images.begin(), images.end(), random);
        while (!images.empty()) images.pop_back();
    }
    const pm::Usage after = pm::CurrentUsage();
    EXPECT_EQ(after.blocks, before.blocks);
    EXPECT_EQ(after.bytes, before.bytes);
    EXPECT_EQ(after.chunks, before.chunks);
}

TEST_F(PixelMemoryTest, PixelsLiveAsLongAsAnImageHoldsThem) {
    const pm::Usage before = pm::CurrentUsage();
    QImage copy;
    {
        QImage image = pm::NewImage(400, 400, QImage::Format_RGB32);
        image.fill(QColor(1, 2, 3));
        copy = image;  // shares the pixels
    }
    EXPECT_EQ(pm::CurrentUsage().blocks, before.blocks + 1);
    EXPECT_EQ(copy.pixel(399, 399), qRgb(1, 2, 3));
    // Written while shared: the writer gets pixels of its own, the other
    // image keeps the block.
    QImage second = copy;
    second.setPixel(0, 0, qRgb(9, 9, 9));
    EXPECT_EQ(copy.pixel(0, 0), qRgb(1, 2, 3));
    copy = QImage();
    second = QImage();
    EXPECT_EQ(pm::CurrentUsage().blocks, before.blocks);
}

TEST_F(PixelMemoryTest, BitmapsAndControlCanvasesDrawnOnLieInTheChunks) {
    vcl::TBitmap b;
    b.set_PixelFormat(vcl::pf24bit);
    b.SetSize(600, 600);
    EXPECT_TRUE(pm::InChunks(b.ScanLine(0)));
    b.get_Canvas()->get_Brush()->set_Color(vcl::clRed);
    b.get_Canvas()->FillRect(vcl::TRect(0, 0, 600, 600));
    // A new format, a new size and a copy keep their pixels there, and the
    // pixels.
    b.set_PixelFormat(vcl::pf32bit);
    EXPECT_TRUE(pm::InChunks(b.ScanLine(0)));
    b.SetSize(650, 620);
    EXPECT_TRUE(pm::InChunks(b.ScanLine(0)));
    EXPECT_EQ(PixelAt(b, 599, 599), vcl::clRed);
    vcl::TBitmap c;
    c.Assign(&b);
    EXPECT_TRUE(pm::InChunks(c.ScanLine(0)));
    EXPECT_NE(c.ScanLine(0), b.ScanLine(0));
    EXPECT_EQ(PixelAt(c, 599, 599), vcl::clRed);

    // A control's canvas of 200 x 200 is one more block.
    vcl::TBitmap shown;
    shown.SetSize(200, 200);
    auto form = std::make_unique<vcl::TForm>(nullptr);
    const std::size_t blocks = pm::CurrentUsage().blocks;
    auto* control = new vcl::TGraphicControl(form.get());
    control->SetBounds(0, 0, 200, 200);
    control->get_Canvas()->get_Brush()->set_Color(vcl::clBlue);
    control->get_Canvas()->FillRect(vcl::TRect(0, 0, 200, 200));
    vcl::BitBlt(shown.get_Canvas(), 0, 0, 200, 200, control->get_Canvas(), 0, 0, vcl::SRCCOPY);
    EXPECT_EQ(PixelAt(shown, 199, 199), vcl::clBlue);
    EXPECT_EQ(pm::CurrentUsage().blocks, blocks + 1);
    form.reset();
    EXPECT_EQ(pm::CurrentUsage().blocks, blocks);
}

}  // namespace
