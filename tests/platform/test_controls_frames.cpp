// Many graphic controls on one form drawing outside their paints: each frame
// repaints exactly the blocks that changed (counted in pixels from the
// paints' areas, not timed), nothing changed is left out, and the window
// shows what the controls' canvases hold.
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <vector>

#include "test_graphics_util.h"
#include "vcl/forms.h"
#include "window_pixels.h"

using namespace vcl;
using window_pixels::Area;

namespace {

struct ManyControls : ::testing::Test {
    static constexpr int kColumns = 5, kRows = 4, kW = 48, kH = 36, kGap = 4;
    std::unique_ptr<TForm> form;
    std::vector<TGraphicControl*> kids;
    QWidget* window = nullptr;
    window_pixels::PaintRegions log;
    TBitmap noise;

    void SetUp() override {
        form = std::make_unique<TForm>(nullptr);
        form->set_Caption("many controls");
        form->set_ClientWidth(kColumns * (kW + kGap));
        form->set_ClientHeight(kRows * (kH + kGap));
        for (int i = 0; i < kColumns * kRows; ++i) {
            auto* g = new TGraphicControl(form.get());
            g->set_Parent(form.get());
            g->SetBounds((i % kColumns) * (kW + kGap), (i / kColumns) * (kH + kGap), kW, kH);
            g->get_Canvas()->get_Brush()->set_Color(static_cast<TColor>(0x203040 + 0x0A0B05 * i));
            g->get_Canvas()->FillRect(TRect(0, 0, kW, kH));
            kids.push_back(g);
        }
        noise.SetSize(kW, kH);
        gtest_util::Noise(noise, 77);
        form->Show();
        window = window_pixels::WindowTitled("many controls");
        ASSERT_NE(window, nullptr);
        window->installEventFilter(&log);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ShowsAll(); }, 5000));
        QTest::qWait(40);
    }
    void TearDown() override {
        if (window) window->removeEventFilter(&log);
        form.reset();
    }
    bool ShowsAll() const {
        const QImage screen = window_pixels::OnScreen(window);
        for (TGraphicControl* g : kids)
            if (!window_pixels::ShowsCanvas(screen, g->get_Left(), g->get_Top(), g->get_Canvas(), kW, kH))
                return false;
        return true;
    }
};

TEST_F(ManyControls, EachFrameRepaintsExactlyTheChangedBlocksAndShowsTheCanvases) {
    unsigned seed = 5;
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
    };
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        log.Clear();
        QRegion changed;
        // Some controls get a few blocks copied in one go, some a filled
        // rectangle; one control changes twice over the same place.
        for (std::size_t k = 0; k < kids.size(); ++k) {
            if (next(3) == 0) continue;
            TGraphicControl* g = kids[k];
            std::vector<TRect> blocks;
            const int n = 1 + next(4);
            for (int b = 0; b < n; ++b) {
                const int x = next(kW - 4), y = next(kH - 2);
                blocks.emplace_back(x, y, x + 1 + next(kW - x), y + 1 + next(3));
            }
            if (k % 4 == 1) {
                g->get_Canvas()->get_Brush()->set_Color(static_cast<TColor>(next(0xFFFFFF)));
                g->get_Canvas()->FillRect(blocks[0]);
                g->get_Canvas()->FillRect(blocks[0]);
                blocks.resize(1);
            } else {
                ASSERT_TRUE(BitBltBlocks(g->get_Canvas(), noise.get_Canvas(), blocks.data(),
                                         static_cast<int>(blocks.size())));
            }
            for (const TRect& b : blocks)
                changed +=
                    QRect(g->get_Left() + b.Left, g->get_Top() + b.Top, b.Right - b.Left, b.Bottom - b.Top);
        }
        // The noise moves on, so that the next round copies other pixels.
        gtest_util::Noise(noise, 100u + static_cast<unsigned>(round));
        ASSERT_TRUE(QTest::qWaitFor([&] { return (changed - log.painted).isEmpty(); }, 5000))
            << "changed blocks left out";
        QTest::qWait(40);  // anything else that would still come
        EXPECT_TRUE((log.painted - changed).isEmpty()) << "painted beyond the changed blocks";
        EXPECT_EQ(log.pixels, Area(changed)) << "pixels painted more than once or beyond the blocks";
        ASSERT_TRUE(ShowsAll());
    }
}

// A control that goes away or moves while its drawing waits for the frame:
// the frame shows the others and nothing of it at its old place.
TEST_F(ManyControls, ControlsTakenAwayOrMovedBeforeTheirFrameAreNotPaintedFromIt) {
    log.Clear();
    TGraphicControl* gone = kids[3];
    TGraphicControl* moved = kids[7];
    TGraphicControl* stays = kids[12];
    for (TGraphicControl* g : {gone, moved, stays}) {
        g->get_Canvas()->get_Brush()->set_Color(clFuchsia);
        g->get_Canvas()->FillRect(TRect(2, 2, 20, 10));
    }
    const QRect wasGone(gone->get_Left(), gone->get_Top(), kW, kH);
    delete gone;
    kids.erase(kids.begin() + 3);
    moved->SetBounds(moved->get_Left() + 2, moved->get_Top(), kW, kH);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShowsAll(); }, 5000));
    const QImage screen = window_pixels::OnScreen(window);
    const QRgb background = screen.pixel(wasGone.center());
    EXPECT_NE(background, qRgb(0xFF, 0, 0xFF));
    for (int y = wasGone.top(); y <= wasGone.bottom(); ++y)
        for (int x = wasGone.left(); x <= wasGone.right(); ++x) ASSERT_EQ(screen.pixel(x, y), background);
}

}  // namespace
