// The gauge at device pixel ratios 1.5 and 2: its picture drawn at the
// device resolution with the geometry of ratio 1 (edges not enlarged from
// control pixels, the bands where the layout of ratio 1 puts them), the same
// clicked angle for the same control pixel at every ratio, and a move to a
// screen of another ratio drawing everything again.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "../../platform/src/winwidget_p.h"
#include "DemoLook.h"
#include "gauge_fixture.h"
#include "pixel_probe.h"
#include "screens.h"
#include "vcl/forms.h"

namespace velmor::test {
namespace {

using vcl::TBitmap;
using vcl::TColor;
using vcl::TPoint;
using vcl::TRect;

constexpr int kWidth = 300, kHeight = 240;

// Sets the ratio of every control for the life of the object.
struct Ratio {
    explicit Ratio(double r) { vcl::SetDevicePixelRatioOverride(r); }
    ~Ratio() { vcl::SetDevicePixelRatioOverride(0); }
    Ratio(const Ratio&) = delete;
    Ratio& operator=(const Ratio&) = delete;
};

// A gauge with the demo's look on a form of its own.
struct DemoGauge {
    explicit DemoGauge(bool antiAliased) {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->set_ClientWidth(kWidth + 20);
        form->set_ClientHeight(kHeight + 20);
        gauge = new CountingGauge(form.get());
        gauge->SetBounds(10, 10, kWidth, kHeight);
        ApplyDemoLook(gauge);
        gauge->set_AntiAliased(antiAliased);
        gauge->set_Value(20);
        gauge->set_Value(65);
    }
    // The picture on the control's canvas, device pixels at ratios other than 1.
    std::unique_ptr<TBitmap> Picture() const {
        auto bmp = std::make_unique<TBitmap>();
        bmp->SetSize(gauge->get_CanvasWidth(), gauge->get_CanvasHeight());
        vcl::BitBlt(bmp->get_Canvas(), 0, 0, bmp->get_Width(), bmp->get_Height(), gauge->get_Canvas(), 0, 0,
                    vcl::SRCCOPY);
        return bmp;
    }
    std::unique_ptr<vcl::TForm> form;
    CountingGauge* gauge = nullptr;
};

// The layout of ratio 1 in control pixels: dial centre and radius, the
// needle's segment, the main ticks' length, the value-to-angle map.
struct Layout {
    explicit Layout(const CountingGauge& g) {
        const double s = g.FScale * g.FDeviceScale;  // bitmap pixels per control pixel
        cx = g.FCenter.x / s;
        cy = g.FCenter.y / s;
        radius = g.FRadius / s;
        tick = g.get_LengthMainTicks();
        tip = TPoint(g.FPointerSegment.Left, g.FPointerSegment.Top);
        root = TPoint(g.FPointerSegment.Right, g.FPointerSegment.Bottom);
        tipX = tip.x / s, tipY = tip.y / s, rootX = root.x / s, rootY = root.y / s;
        model = g.FModel;
    }
    // The point at `r` control pixels from the centre at angle `a`.
    void At(double r, double a, double* x, double* y) const {
        *x = cx - r * std::cos(a);
        *y = cy - r * std::sin(a);
    }
    double cx, cy, radius, tick, tipX, tipY, rootX, rootY;
    TPoint tip, root;
    TPointerModel model;
};

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
    const double len2 = vx * vx + vy * vy;
    const double t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(wx - t * vx, wy - t * vy);
}

// Of the pixels of `pic` that differ from a neighbour and lie in `region`
// (a test on their centres in control pixels), the share whose colour is
// that of the first device pixel of their control pixel (at ratio 2 the
// top-left pixel of their aligned 2 x 2 block); the first pixels themselves
// are left out, being their own reference. A picture drawn in control pixels
// and enlarged gives 1, one drawn at the device's pixels about a half.
double BlockShare(const TBitmap* pic, double r, const std::function<bool(double, double)>& region,
                  int* edges) {
    int n = 0, same = 0;
    const auto first = [r](int d) { return static_cast<int>(std::ceil(std::floor(d / r) * r - 1e-9)); };
    for (int y = 1; y + 1 < pic->get_Height(); ++y)
        for (int x = 1; x + 1 < pic->get_Width(); ++x) {
            if (!region((x + 0.5) / r, (y + 0.5) / r)) continue;
            const TColor c = PixelAt(pic, x, y);
            if (c == PixelAt(pic, x + 1, y) && c == PixelAt(pic, x - 1, y) && c == PixelAt(pic, x, y + 1) &&
                c == PixelAt(pic, x, y - 1))
                continue;
            // The first pixel of a block is its own reference.
            if (first(x) == x && first(y) == y) continue;
            ++n;
            same += c == PixelAt(pic, first(x), first(y));
        }
    *edges = n;
    return n ? static_cast<double>(same) / n : 1.0;
}

struct Case {
    double ratio;
    bool antiAliased;
};

class GaugeAtRatio : public ::testing::TestWithParam<Case> {};

TEST_P(GaugeAtRatio, NeedleAndTicksAreDrawnAtTheDeviceResolution) {
    const Case c = GetParam();
    DemoGauge one(false);
    const Layout at1(*one.gauge);
    const auto small = one.Picture();
    Ratio ratio(c.ratio);
    DemoGauge demo(c.antiAliased);
    ASSERT_EQ(demo.gauge->get_CanvasWidth(), static_cast<int>(std::ceil(kWidth * c.ratio)));
    const auto pic = demo.Picture();
    // The needle up to the band, and the ring of the ticks inside the band.
    const auto needle = [&](double x, double y) {
        return std::hypot(x - at1.cx, y - at1.cy) < at1.radius - 4 &&
               SegmentDistance(x, y, at1.tipX, at1.tipY, at1.rootX, at1.rootY) <= 4;
    };
    const auto ticks = [&](double x, double y) {
        const double d = std::hypot(x - at1.cx, y - at1.cy);
        return d >= at1.radius - at1.tick - 2 && d <= at1.radius - 4 && !needle(x, y);
    };
    // The picture of ratio 1 enlarged, each device pixel taking the colour of
    // the control pixel it lies in, for comparison.
    TBitmap enlarged;
    enlarged.SetSize(pic->get_Width(), pic->get_Height());
    for (int y = 0; y < enlarged.get_Height(); ++y)
        for (int x = 0; x < enlarged.get_Width(); ++x) {
            const TColor p =
                PixelAt(small.get(), static_cast<int>(x / c.ratio), static_cast<int>(y / c.ratio));
            std::uint8_t* px = enlarged.ScanLine(y) + 4 * x;
            px[0] = vcl::GetBValue(p);
            px[1] = vcl::GetGValue(p);
            px[2] = vcl::GetRValue(p);
        }
    for (const auto& [name, region, least] :
         {std::tuple{"needle", std::function<bool(double, double)>(needle), 300},
          std::tuple{"ticks", std::function<bool(double, double)>(ticks), 2000}}) {
        int edges = 0;
        const double share = BlockShare(pic.get(), c.ratio, region, &edges);
        EXPECT_GT(edges, least) << name;
        EXPECT_LT(share, 0.6) << name << ": " << edges << " edge pixels";
        EXPECT_EQ(BlockShare(&enlarged, c.ratio, region, &edges), 1.0) << name;
    }
}

TEST_P(GaugeAtRatio, BandsLieAtTheScaledProbePointsOfTheLayoutOfRatioOne) {
    const Case c = GetParam();
    DemoGauge one(false);
    const Layout at1(*one.gauge);
    Ratio ratio(c.ratio);
    DemoGauge demo(c.antiAliased);
    const auto pic = demo.Picture();
    CountingGauge* g = demo.gauge;
    // Values inside each band (the demo's bands: 0 .. 40, 40 .. 90, 90 .. 100)
    // between two ticks (one every 2), on the dial circle of ratio 1 and a
    // control pixel inside and outside it, within the band's thickness of 5.
    const struct {
        double value;
        TColor color;
    } probes[] = {{13, g->get_LowBandColor()},
                  {27, g->get_LowBandColor()},
                  {55, g->get_MidBandColor()},
                  {77, g->get_MidBandColor()},
                  {95, g->get_HighBandColor()}};
    for (const auto& p : probes)
        for (const double offset : {-1.0, 0.0, 1.0}) {
            double x = 0, y = 0;
            at1.At(at1.radius + offset, at1.model.ValueToAngle(p.value), &x, &y);
            const int dx = static_cast<int>(std::floor(x * c.ratio)),
                      dy = static_cast<int>(std::floor(y * c.ratio));
            EXPECT_EQ(PixelAt(pic.get(), dx, dy), Rgb(p.color))
                << "value " << p.value << " offset " << offset << " at " << dx << "," << dy;
        }
}

TEST_P(GaugeAtRatio, ClickedAngleIsThatOfRatioOne) {
    const Case c = GetParam();
    const TPoint points[] = {{30, 200}, {150, 40}, {280, 180}, {151, 150}, {100, 120}, {220, 90}};
    std::vector<double> angles;
    {
        DemoGauge one(c.antiAliased);
        for (const TPoint& p : points) {
            one.gauge->MouseDown(vcl::mbLeft, vcl::TShiftState(), p.x, p.y);
            angles.push_back(one.gauge->FClickedAngle);
        }
    }
    Ratio ratio(c.ratio);
    DemoGauge demo(c.antiAliased);
    for (std::size_t i = 0; i < std::size(points); ++i) {
        demo.gauge->MouseDown(vcl::mbLeft, vcl::TShiftState(), points[i].x, points[i].y);
        EXPECT_EQ(demo.gauge->FClickedAngle, angles[i]) << points[i].x << "," << points[i].y;
    }
}

// How far the needle's middle, row by row, strays from a straight line
// (root mean square, device pixels): each row's middle is the mean of the
// columns weighted by their red, over the display's black. Drawn without
// blending it moves in whole steps; the finer the blending, the straighter.
double NeedleWobble(const TBitmap* pic, int y0, int y1) {
    std::vector<double> ys, xs;
    for (int y = y0; y < y1; ++y) {
        double sum = 0, moment = 0;
        for (int x = 0; x < pic->get_Width(); ++x) {
            const double red = vcl::GetRValue(PixelAt(pic, x, y));
            sum += red;
            moment += red * x;
        }
        if (sum > 0) {
            ys.push_back(y);
            xs.push_back(moment / sum);
        }
    }
    const double n = static_cast<double>(ys.size());
    double my = 0, mx = 0;
    for (std::size_t i = 0; i < ys.size(); ++i) my += ys[i] / n, mx += xs[i] / n;
    double syy = 0, sxy = 0;
    for (std::size_t i = 0; i < ys.size(); ++i)
        syy += (ys[i] - my) * (ys[i] - my), sxy += (ys[i] - my) * (xs[i] - mx);
    const double slope = sxy / syy;
    double squares = 0;
    for (std::size_t i = 0; i < ys.size(); ++i) {
        const double d = xs[i] - (mx + slope * (ys[i] - my));
        squares += d * d;
    }
    return std::sqrt(squares / n);
}

// Anti-aliasing stays worth its name at every ratio: the needle's edges are
// smoother with it than without, also where the picture without it is
// itself reduced to the device's pixels (1.5).
TEST(GaugeAntiAliasing, SmoothsTheNeedleAtEveryRatio) {
    for (const double r : {1.5, 2.0}) {
        Ratio ratio(r);
        double wobble[2] = {0, 0};
        for (const bool antiAliased : {false, true}) {
            DemoGauge demo(antiAliased);
            demo.gauge->set_Options(TOptions());  // the needle alone over the display
            const auto pic = demo.Picture();
            // The needle's middle part, clear of the hub and the dial circle.
            const Layout at(*demo.gauge);
            const double top = std::min(at.tipY, at.rootY), bottom = std::max(at.tipY, at.rootY);
            wobble[antiAliased] = NeedleWobble(pic.get(), static_cast<int>((top + 0.2 * (bottom - top)) * r),
                                               static_cast<int>((top + 0.8 * (bottom - top)) * r));
        }
        EXPECT_LT(wobble[1], 0.6 * wobble[0])
            << "ratio " << r << ": " << wobble[1] << " against " << wobble[0];
    }
}

// The pixel budget of the anti-aliased bitmaps counts their pixels at the
// device scale: at 1.5 they are six control pixels a side, not three, so a
// size that fits at ratio 1 (and at 2, where anti-aliasing takes three
// bitmap pixels to two device pixels) is refused there, and a gauge that is
// anti-aliased when its ratio becomes 1.5 goes back to single resolution.
TEST(GaugeAntiAliasing, PixelBudgetCountsTheDeviceScale) {
    constexpr int kSide = 1400;  // 9 x 1400^2 fits 64 M pixels, 36 x 1400^2 does not
    const auto antiAliasedAt = [](double r) {
        Ratio ratio(r);
        vcl::TForm form(nullptr);
        auto* gauge = new CountingGauge(&form);
        gauge->SetBounds(0, 0, kSide, kSide);
        gauge->set_AntiAliased(true);
        return gauge->get_AntiAliased();
    };
    EXPECT_TRUE(antiAliasedAt(2.0));
    EXPECT_FALSE(antiAliasedAt(1.5));

    vcl::TForm form(nullptr);
    auto* gauge = new CountingGauge(&form);
    gauge->SetBounds(0, 0, kSide, kSide);
    gauge->set_AntiAliased(true);
    ASSERT_TRUE(gauge->get_AntiAliased());
    Ratio ratio(1.5);  // tells every control at once
    EXPECT_FALSE(gauge->get_AntiAliased());
    EXPECT_EQ(gauge->FScale * gauge->FDeviceScale, 2);
    EXPECT_EQ(gauge->FBodyBmp->get_Width(), 2 * kSide);
}

using hidpi::MoveTo;
using hidpi::Screen;

TEST_P(GaugeAtRatio, MovingToAScreenOfTheRatioDrawsItAgainThereAndBackAsBefore) {
    const Case c = GetParam();
    const int screen = c.ratio == 2 ? 2 : 1;
    std::unique_ptr<TBitmap> atOne, atRatio;
    {
        DemoGauge one(c.antiAliased);
        atOne = one.Picture();
        Ratio forced(c.ratio);
        // The second drawing: the toolkit's first drawing of a glyph at a
        // new size may differ by a level of smoothing from the later ones.
        DemoGauge(c.antiAliased).Picture();
        atRatio = DemoGauge(c.antiAliased).Picture();
    }
    DemoGauge moved(c.antiAliased);
    moved.form->Show();
    QWidget* window = moved.form->impl()->widget;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CountingGauge* g = moved.gauge;
    MoveTo(window, screen);
    EXPECT_EQ(g->get_DevicePixelRatio(), c.ratio);
    // Drawn again as a gauge made for that ratio draws ...
    EXPECT_EQ(PixelBytes(moved.Picture().get()), PixelBytes(atRatio.get()));
    // ... and painted 1:1 into the window.
    const QImage img = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int ox = static_cast<int>(std::lround(g->get_Left() * c.ratio));
    const int oy = static_cast<int>(std::lround(g->get_Top() * c.ratio));
    int wrong = 0;
    for (int y = 0; y < atRatio->get_Height(); ++y)
        for (int x = 0; x < atRatio->get_Width(); ++x) {
            const TColor p = PixelAt(atRatio.get(), x, y);
            wrong +=
                img.pixel(ox + x, oy + y) != qRgb(vcl::GetRValue(p), vcl::GetGValue(p), vcl::GetBValue(p));
        }
    EXPECT_EQ(wrong, 0);
    // Back on a screen of ratio 1, every pixel is as it was.
    MoveTo(window, 0);
    EXPECT_EQ(g->get_DevicePixelRatio(), 1.0);
    EXPECT_EQ(PixelBytes(moved.Picture().get()), PixelBytes(atOne.get()));
}

INSTANTIATE_TEST_SUITE_P(Ratios, GaugeAtRatio,
                         ::testing::Values(Case{1.5, false}, Case{1.5, true}, Case{2, false}, Case{2, true}),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             return std::string(p.param.ratio == 2 ? "Two" : "OneAndAHalf") +
                                    (p.param.antiAliased ? "AntiAliased" : "");
                         });

}  // namespace
}  // namespace velmor::test
