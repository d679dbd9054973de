// Graphic controls on screens of device pixel ratios 1, 1.5 and 2: the ratio
// they are told, pictures at the device resolution painted 1:1 in forms and
// in hosted widgets, re-rendering when the window moves to another screen,
// and presses mapped from device pixels to control pixels.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/src/winwidget_p.h"
#include "screens.h"
#include "vcl/controls.h"
#include "vcl/forms.h"
#include "vcl/qthost.h"

using namespace vcl;

namespace {

// Paints a pattern in which neighbouring pixels differ, so that any scaling
// or shift shows; once, and again after a change of ratio.
struct Pattern : TGraphicControl {
    Pattern(TComponent* owner, bool device) : TGraphicControl(owner) { set_DeviceResolution(device); }
    int ratioChanges = 0;
    bool drawn = false;
    static TColor At(int x, int y) { return RGB((x * 37) & 255, (y * 53) & 255, ((x ^ y) & 1) ? 255 : 0); }

protected:
    void Paint() override {
        if (drawn) return;
        drawn = true;
        TCanvas* c = get_Canvas();
        for (int y = 0; y < get_CanvasHeight(); ++y)
            for (int x = 0; x < get_CanvasWidth(); ++x) {
                c->get_Brush()->set_Color(At(x, y));
                c->FillRect(TRect(x, y, x + 1, y + 1));
            }
    }
    void DevicePixelRatioChanged() override {
        ++ratioChanges;
        drawn = false;
        TGraphicControl::DevicePixelRatioChanged();
    }
};

// Records its presses.
struct Presses : TGraphicControl {
    using TGraphicControl::TGraphicControl;
    std::vector<TPoint> at;

protected:
    void MouseDown(TMouseButton, TShiftState, int x, int y) override { at.emplace_back(x, y); }
};

QRgb Rgb(TColor c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

using hidpi::MoveTo;
using hidpi::Screen;

// A shown window holding graphic controls: a form of this library, or a
// widget of the toolkit with a control standing for it.
struct Window {
    explicit Window(bool form) {
        if (form) {
            owned = std::make_unique<TForm>(nullptr);
            auto* f = static_cast<TForm*>(owned.get());
            f->set_ClientWidth(120);
            f->set_ClientHeight(90);
            f->Show();
            widget = f->impl()->widget;
            parent = f;
        } else {
            host = std::make_unique<QWidget>();
            host->resize(120, 90);
            host->show();
            owned.reset(HostInWidget(host.get()));
            widget = host.get();
            parent = owned.get();
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget));
    }
    template <class T, class... A>
    T* Add(int l, int t, int w, int h, A... args) {
        auto* c = new T(parent, args...);
        c->set_Parent(parent);
        c->SetBounds(l, t, w, h);
        return c;
    }
    QImage Grab() const { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<QWidget> host;  // destroyed after the control standing for it
    std::unique_ptr<TWinControl> owned;
    TWinControl* parent = nullptr;
    QWidget* widget = nullptr;
};

// Every device pixel of the control's area in the window shows the pixel of
// the canvas's pattern that it stands for; returns the first mismatch.
::testing::AssertionResult ShowsPatternOneToOne(const QImage& img, const Pattern& c) {
    const double r = c.get_DevicePixelRatio();
    const int ox = static_cast<int>(std::lround(c.get_Left() * r));
    const int oy = static_cast<int>(std::lround(c.get_Top() * r));
    for (int y = 0; y < c.get_CanvasHeight(); ++y)
        for (int x = 0; x < c.get_CanvasWidth(); ++x)
            if (img.pixel(ox + x, oy + y) != Rgb(Pattern::At(x, y)))
                return ::testing::AssertionFailure() << "canvas pixel " << x << "," << y << " at ratio " << r;
    return ::testing::AssertionSuccess();
}

class DevicePixels : public ::testing::TestWithParam<bool> {};

TEST_P(DevicePixels, ControlsFollowTheScreenAndDevicePicturesArePaintedOneToOne) {
    Window w(GetParam());
    Pattern* device = w.Add<Pattern>(7, 5, 30, 20, true);
    Pattern* plain = w.Add<Pattern>(60, 5, 30, 20, false);
    int changes = 0;
    for (const int screen : {1, 2, 0, 2}) {
        const double ratio = Screen(screen)->devicePixelRatio();
        MoveTo(w.widget, screen);
        ++changes;
        SCOPED_TRACE(testing::Message() << "ratio " << ratio);
        EXPECT_EQ(device->get_DevicePixelRatio(), ratio);
        EXPECT_EQ(plain->get_DevicePixelRatio(), ratio);
        EXPECT_EQ(device->ratioChanges, changes);
        EXPECT_EQ(plain->ratioChanges, changes);
        EXPECT_EQ(device->get_CanvasWidth(), static_cast<int>(30 * ratio));
        EXPECT_EQ(device->get_CanvasHeight(), static_cast<int>(20 * ratio));
        EXPECT_EQ(device->get_Canvas()->get_ClipRect(),
                  TRect(0, 0, device->get_CanvasWidth(), device->get_CanvasHeight()));
        EXPECT_EQ(plain->get_CanvasWidth(), 30);
        EXPECT_EQ(plain->get_Canvas()->get_ClipRect(), TRect(0, 0, 30, 20));
        EXPECT_TRUE(ShowsPatternOneToOne(w.Grab(), *device));
    }
    // At ratio 2, drawing outside a paint reaches the screen where its
    // device pixels lie.
    device->get_Canvas()->get_Brush()->set_Color(clRed);
    device->get_Canvas()->FillRect(TRect(45, 31, 47, 33));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Grab().pixel(14 + 45, 10 + 31) == Rgb(clRed); }, 5000));
    const QImage img = w.Grab();
    EXPECT_EQ(img.pixel(14 + 46, 10 + 32), Rgb(clRed));
    EXPECT_EQ(img.pixel(14 + 44, 10 + 31), Rgb(Pattern::At(44, 31)));
    EXPECT_EQ(img.pixel(14 + 47, 10 + 33), Rgb(Pattern::At(47, 33)));
}

std::string HostName(const ::testing::TestParamInfo<bool>& param) {
    return param.param ? "Form" : "HostedWidget";
}

INSTANTIATE_TEST_SUITE_P(FormAndHostedWidget, DevicePixels, ::testing::Bool(), HostName);

TEST(DevicePixelsInput, PressesGoToTheControlPixelThatTheDevicePixelLiesIn) {
    for (const int screen : {1, 2}) {
        Window w(true);
        MoveTo(w.widget, screen);
        const double r = w.widget->devicePixelRatioF();
        auto* c = w.Add<Presses>(10, 20, 40, 30);
        std::vector<TPoint> want;
        // The position of a device pixel, as the toolkit gives it in
        // control pixels, for the device pixels of a few control pixels.
        for (int d = 0; d < 12; ++d) {
            const int dx = static_cast<int>(std::lround(10 * r)) + d,
                      dy = static_cast<int>(std::lround(20 * r)) + d;
            const QPointF pos(dx / r, dy / r);
            QMouseEvent press(QEvent::MouseButtonPress, pos, w.widget->mapToGlobal(pos), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w.widget, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, pos, w.widget->mapToGlobal(pos), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w.widget, &release);
            want.emplace_back(static_cast<int>(std::floor(dx / r)) - 10,
                              static_cast<int>(std::floor(dy / r)) - 20);
        }
        EXPECT_EQ(c->at, want) << "ratio " << r;
    }
}

TEST(DevicePixelsOverride, ActsAsAScreenOfThatRatioAndCanBeUndone) {
    Window w(true);
    Pattern* c = w.Add<Pattern>(7, 5, 30, 20, true);
    ASSERT_EQ(c->get_DevicePixelRatio(), 1.0);
    SetDevicePixelRatioOverride(1.5);
    EXPECT_EQ(GetDevicePixelRatioOverride(), 1.5);
    EXPECT_EQ(c->get_DevicePixelRatio(), 1.5);
    EXPECT_EQ(c->ratioChanges, 1);
    EXPECT_EQ(c->get_CanvasWidth(), 45);
    // A control that arrives takes the ratio at once.
    Pattern* later = w.Add<Pattern>(50, 5, 10, 10, true);
    EXPECT_EQ(later->get_DevicePixelRatio(), 1.5);
    EXPECT_EQ(later->get_CanvasWidth(), 15);
    // The window still paints at its screen's ratio: the picture is
    // reduced to the control's area, which it covers.
    const QImage img = w.Grab();
    EXPECT_EQ(img.pixel(7, 5), Rgb(Pattern::At(0, 0)));
    SetDevicePixelRatioOverride(0);
    EXPECT_EQ(GetDevicePixelRatioOverride(), 0.0);
    EXPECT_EQ(c->get_DevicePixelRatio(), 1.0);
    EXPECT_EQ(c->ratioChanges, 2);
    EXPECT_EQ(c->get_CanvasWidth(), 30);
    EXPECT_TRUE(ShowsPatternOneToOne(w.Grab(), *c));
}

}  // namespace
