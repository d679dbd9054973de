// The offscreen root: repaint requests reaching its callback, the composed
// picture at device pixels, resizing, mouse routing, and no widget anywhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "test_controls_util.h"
#include "vcl/controls.h"
#include "vcl/offscreenhost.h"

using namespace vcl;

namespace {

using gtest_util::Filled;

// The host's picture as an image (a copy), for pixel reads.
QImage Picture(const TOffscreenHost& host) {
    const TSurfacePixels s = host.get_Surface();
    if (!s.bits) return {};
    return QImage(s.bits, s.width, s.height, s.bytesPerLine, QImage::Format_RGB32).copy();
}

TColor At(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// A 100 x 80 host with two graphic children, recording its repaint requests.
struct OffscreenHost : ::testing::Test {
    std::unique_ptr<TOffscreenHost> host = std::make_unique<TOffscreenHost>();
    Filled* left = nullptr;
    Filled* right = nullptr;
    std::vector<TRect> requests;

    void SetUp() override {
        host->set_Color(RGB(1, 2, 3));
        host->SetBounds(0, 0, 100, 80);
        left = new Filled(host.get(), RGB(200, 0, 0));
        left->SetBounds(10, 10, 30, 20);
        left->set_Parent(host.get());
        right = new Filled(host.get(), RGB(0, 0, 200));
        right->SetBounds(50, 10, 30, 20);
        right->set_Parent(host.get());
        host->set_OnRepaintRequest([this](TObject* sender, const TRect& area) {
            EXPECT_EQ(sender, host.get());
            requests.push_back(area);
        });
        host->Render();
        requests.clear();
    }
};

TEST_F(OffscreenHost, ComposesBackgroundAndChildrenWithoutAnyWidget) {
    const int widgetsBefore = static_cast<int>(QApplication::allWidgets().size());
    TOffscreenHost other;
    auto* child = new Filled(&other, clRed);
    child->set_Parent(&other);
    EXPECT_EQ(static_cast<int>(QApplication::allWidgets().size()), widgetsBefore);

    const QImage pic = Picture(*host);
    ASSERT_EQ(pic.size(), QSize(100, 80));
    EXPECT_EQ(At(pic, 0, 0), RGB(1, 2, 3));
    EXPECT_EQ(At(pic, 10, 10), RGB(200, 0, 0));
    EXPECT_EQ(At(pic, 39, 29), RGB(200, 0, 0));
    EXPECT_EQ(At(pic, 40, 29), RGB(1, 2, 3));
    EXPECT_EQ(At(pic, 79, 29), RGB(0, 0, 200));
    EXPECT_EQ(At(pic, 99, 79), RGB(1, 2, 3));
}

TEST_F(OffscreenHost, CanvasDrawingAsksForItsAreaAndOnlyThatAreaIsComposed) {
    const int rightPaints = right->paints;
    // Drawing outside Paint, clipped to the child and moved into host pixels.
    left->get_Canvas()->get_Brush()->set_Color(RGB(0, 255, 0));
    left->get_Canvas()->FillRect(TRect(25, 5, 60, 8));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], TRect(35, 15, 40, 18));

    // Render composes the requested area; the other child is not painted.
    requests.clear();
    EXPECT_EQ(host->Render(), TRect(35, 15, 40, 18));
    EXPECT_TRUE(requests.empty()) << "painting during Render asked for more";
    EXPECT_EQ(right->paints, rightPaints);
    // Nothing more is due.
    EXPECT_TRUE(host->Render().IsEmpty());
}

// Thousands of scattered changes before a Render (more than the host joins
// at once, and staying apart when joined): every one reaches the picture,
// and nothing between them changes.
TEST_F(OffscreenHost, ScatteredChangesAllReachThePicture) {
    auto* board = new TGraphicControl(host.get());
    board->set_Color(RGB(9, 9, 9));
    board->SetBounds(0, 40, 100, 40);
    board->set_Parent(host.get());
    host->Render();
    requests.clear();
    TCanvas* c = board->get_Canvas();
    c->get_Brush()->set_Color(RGB(0, 255, 0));
    for (int y = 0; y < 40; ++y)
        for (int x = y % 2; x < 100; x += 2) c->FillRect(TRect(x, y, x + 1, y + 1));
    EXPECT_EQ(requests.size(), 2000u);
    EXPECT_EQ(host->Render(), TRect(0, 40, 100, 80));
    const QImage pic = Picture(*host);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(At(pic, x, 40 + y), (x + y) % 2 == 0 ? RGB(0, 255, 0) : RGB(9, 9, 9)) << x << ", " << y;
}

TEST_F(OffscreenHost, MovedHiddenAndResizedChildrenAskForTheirOldAndNewAreas) {
    right->SetBounds(60, 40, 30, 20);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], TRect(50, 10, 80, 30));
    EXPECT_EQ(requests[1], TRect(60, 40, 90, 60));
    host->Render();
    QImage pic = Picture(*host);
    EXPECT_EQ(At(pic, 55, 15), RGB(1, 2, 3));
    EXPECT_EQ(At(pic, 65, 45), RGB(0, 0, 200));

    requests.clear();
    left->set_Visible(false);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], TRect(10, 10, 40, 30));
    host->Render();
    EXPECT_EQ(At(Picture(*host), 20, 20), RGB(1, 2, 3));
}

TEST_F(OffscreenHost, ResizeReshapesThePictureAndAlignedChildrenFollow) {
    left->set_Align(alClient);
    host->Render();
    requests.clear();
    host->SetBounds(0, 0, 120, 50);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), TRect(0, 0, 120, 50));
    EXPECT_EQ(left->get_BoundsRect(), TRect(0, 0, 120, 50));
    host->Render();
    const QImage pic = Picture(*host);
    ASSERT_EQ(pic.size(), QSize(120, 50));
    // The blue child lies on top of the red one that fills the host.
    EXPECT_EQ(At(pic, 0, 0), RGB(200, 0, 0));
    EXPECT_EQ(At(pic, 119, 49), RGB(200, 0, 0));
    EXPECT_EQ(At(pic, 60, 20), RGB(0, 0, 200));

    host->SetBounds(0, 0, 0, 50);
    EXPECT_EQ(host->get_Surface().bits, nullptr);
    EXPECT_TRUE(host->Render().IsEmpty());
}

TEST_F(OffscreenHost, DevicePixelRatioGivesAPictureAtDevicePixels) {
    host->set_DevicePixelRatio(2.0);
    // The whole picture is asked for (the children then ask for their own areas).
    EXPECT_NE(std::find(requests.begin(), requests.end(), TRect(0, 0, 100, 80)), requests.end());
    EXPECT_EQ(host->Render(), TRect(0, 0, 100, 80));
    const TSurfacePixels s = host->get_Surface();
    EXPECT_EQ(s.width, 200);
    EXPECT_EQ(s.height, 160);
    EXPECT_EQ(s.devicePixelRatio, 2.0);
    const QImage pic = Picture(*host);
    // The red child's control pixels (10..39, 10..29) cover device pixels 20..79, 20..59.
    EXPECT_EQ(At(pic, 20, 20), RGB(200, 0, 0));
    EXPECT_EQ(At(pic, 79, 59), RGB(200, 0, 0));
    EXPECT_EQ(At(pic, 19, 20), RGB(1, 2, 3));
    EXPECT_EQ(At(pic, 80, 59), RGB(1, 2, 3));

    // A child at device resolution takes the host's ratio and lands 1:1.
    // (It paints nothing: its picture is its colour and what is drawn on it.)
    auto* sharp = new TGraphicControl(host.get());
    sharp->set_Color(RGB(0, 90, 0));
    sharp->SetBounds(10, 40, 30, 20);
    sharp->set_Parent(host.get());
    sharp->set_DeviceResolution(true);
    host->Render();
    EXPECT_EQ(sharp->get_DevicePixelRatio(), 2.0);
    EXPECT_EQ(sharp->get_CanvasWidth(), 60);
    sharp->get_Canvas()->get_Brush()->set_Color(RGB(255, 255, 0));
    sharp->get_Canvas()->FillRect(TRect(1, 1, 2, 2));  // one device pixel
    EXPECT_EQ(requests.back(), TRect(10, 40, 11, 41));
    host->Render();
    const QImage fine = Picture(*host);
    EXPECT_EQ(At(fine, 21, 81), RGB(255, 255, 0));
    EXPECT_EQ(At(fine, 20, 80), RGB(0, 90, 0));
    EXPECT_EQ(At(fine, 22, 81), RGB(0, 90, 0));

    // A fractional ratio rounds the device size.
    host->set_DevicePixelRatio(1.5);
    host->Render();
    EXPECT_EQ(host->get_Surface().width, 150);
    EXPECT_EQ(host->get_Surface().height, 120);

    requests.clear();
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity(), 1.5}) {
        host->set_DevicePixelRatio(bad);
        EXPECT_EQ(host->get_DevicePixelRatio(), 1.5) << bad;
    }
    EXPECT_TRUE(requests.empty()) << "a refused or unchanged ratio asked for a repaint";
}

TEST_F(OffscreenHost, PressesGoToTheTopmostChildAndAReleaseOverItClicks) {
    struct Press {
        TObject* sender;
        TMouseButton button;
        int x, y;
    };
    std::vector<Press> presses;
    int clicks = 0;
    auto record = [&](TObject* s, TMouseButton b, TShiftState, int x, int y) {
        presses.push_back({s, b, x, y});
    };
    left->set_OnMouseDown(record);
    host->set_OnMouseDown(record);
    left->set_OnClick([&](TObject*) { ++clicks; });
    // A child on top of part of the left one, but disabled: presses go through it.
    auto* cover = new Filled(host.get(), clWhite);
    cover->SetBounds(30, 10, 10, 10);
    cover->set_Parent(host.get());
    cover->set_Enabled(false);

    EXPECT_TRUE(host->DeliverMouseDown(mbLeft, TShiftState() << ssLeft, 35, 12));
    EXPECT_TRUE(host->DeliverMouseUp(mbLeft, TShiftState(), 36, 13));
    EXPECT_EQ(clicks, 1);
    // Released outside the child: no click.
    host->DeliverMouseDown(mbLeft, TShiftState() << ssLeft, 12, 12);
    host->DeliverMouseUp(mbLeft, TShiftState(), 45, 12);
    EXPECT_EQ(clicks, 1);
    // Right button: a press, no click.
    host->DeliverMouseDown(mbRight, TShiftState() << ssRight, 11, 11);
    host->DeliverMouseUp(mbRight, TShiftState(), 11, 11);
    EXPECT_EQ(clicks, 1);
    // Outside every child: the host itself.
    EXPECT_FALSE(host->DeliverMouseDown(mbLeft, TShiftState() << ssLeft, 45, 70));

    ASSERT_EQ(presses.size(), 4u);
    EXPECT_EQ(presses[0].sender, left);
    EXPECT_EQ(presses[0].x, 25);
    EXPECT_EQ(presses[0].y, 2);
    EXPECT_EQ(presses[1].x, 2);
    EXPECT_EQ(presses[2].button, mbRight);
    EXPECT_EQ(presses[3].sender, host.get());
    EXPECT_EQ(presses[3].x, 45);
    EXPECT_EQ(presses[3].y, 70);
}

// A handler that replaces itself runs to its end with what it holds (its
// captures outlive the replacement), and the next request goes to the new
// one; clearing the handler from within it works the same.
TEST_F(OffscreenHost, AHandlerThatReplacesItselfRunsToItsEnd) {
    std::vector<std::string> calls;
    const auto replacing = [&](std::string name, TRepaintRequestEvent next) {
        return [this, &calls, name = std::move(name), next = std::move(next)](TObject*, const TRect&) {
            host->set_OnRepaintRequest(next);
            calls.push_back(name);  // read after the handler holding it was replaced
        };
    };
    host->set_OnRepaintRequest(replacing("first", replacing("second", nullptr)));
    right->SetBounds(60, 40, 30, 20);  // two requests: its old and its new area
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(host->get_OnRepaintRequest());
    left->set_Visible(false);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(OffscreenHost, DestroyingTheHostTakesItsChildrenWithoutCallingBack) {
    bool called = false;
    host->set_OnRepaintRequest([&](TObject*, const TRect&) { called = true; });
    host.reset();
    EXPECT_FALSE(called);
}

}  // namespace
