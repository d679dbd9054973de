// Composition: the needle and the max/min markers over the body, the filtered
// output while anti-aliased, switching anti-aliasing, the background picture
// with ManualTune, and the font-change message.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gauge_fixture.h"
#include "pixel_probe.h"

namespace velmor::test {
namespace {

constexpr TColor kBody = 0x00307030;
constexpr TColor kDisplay = 0x00400000;
constexpr TColor kPointer = 0x000000FF;

// The box filter written out plainly, for comparing the output bitmap.
std::vector<std::uint8_t> FilteredBytes(const TBitmap* src, int w, int h) {
    // Deliberately shares no code with the row kernels, so a fault in them cannot hide in the
    // expected bytes. The source must be a 24-bit bitmap of at least 3 * w by 3 * h pixels.
    std::vector<std::uint8_t> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                unsigned sum = 0;
                for (int r = 0; r < 3; ++r)
                    for (int k = 0; k < 3; ++k) sum += src->ScanLine(3 * y + r)[3 * (3 * x + k) + ch];
                out.push_back(static_cast<std::uint8_t>(sum / 9));
            }
    return out;
}

class ComposeTest : public GaugeHost, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GaugeHost::SetUp();
        gauge->set_BodyColor(kBody);
        gauge->set_DisplayColor(kDisplay);
        gauge->set_PointerColor(kPointer);
        gauge->set_PointerWidth(2);
        // Without options the body carries no ticks or text and the markers are off, so the needle
        // is the only thing composed unless a test asks for more.
        gauge->set_Options(TOptions());
        gauge->set_AntiAliased(GetParam() == 3);
        // Read after the switch above, because the scale changes with it.
        S = gauge->FScale;
    }
    TBitmap* body() const { return gauge->FBodyBmp; }
    TBitmap* compose() const { return gauge->FComposeBmp; }
    TPoint At(double radius, double angle) const {
        TPoint p;
        gauge->PolarToCartesian(radius, angle, &p);
        return p;
    }
    // FPointerSegment is a pair of points stored in a rectangle: Left and Top hold the tip, Right
    // and Bottom the root. It need not be ordered, so Left can be larger than Right.
    TPoint Tip() const { return TPoint(gauge->FPointerSegment.Left, gauge->FPointerSegment.Top); }
    TPoint Root() const { return TPoint(gauge->FPointerSegment.Right, gauge->FPointerSegment.Bottom); }
    // How far from the needle's line a needle pixel may lie.
    double NeedleReach() const { return gauge->get_PointerWidth() * S / 2.0 + 1.5; }

    int S = 1;
};

TEST_P(ComposeTest, NeedleRunsFromTheHubRadiusToTheDialCircleAndNowhereElse) {
    // 250 lies far beyond the scale and has to come last, because the check after the loop uses
    // the angle it leaves behind.
    for (double value : {25.0, 50.0, 80.0, 250.0}) {
        gauge->set_Value(value);
        SCOPED_TRACE(testing::Message() << "value " << value);
        const double a = gauge->FModel.Angle;
        // The segment itself: tip on the dial circle, root at the hub's radius.
        EXPECT_EQ(Tip(), At(gauge->FRadius, a));
        EXPECT_EQ(Root(), At(gauge->FHubRadiusPx, a));

        // The needle is drawn over a copy of the body, so the pixels in which the two bitmaps
        // differ are the needle.
        const auto diff = Differences(compose(), body());
        // Keeps the loop below from passing on a missing or much shortened needle.
        ASSERT_GT(static_cast<double>(diff.size()), 0.8 * Distance(Tip(), Root()));
        for (const TPoint& p : diff) {
            ASSERT_LE(DistanceToSegment(p, Root(), Tip()), NeedleReach()) << p.x << "," << p.y;
            // Needle pixels have the plain pointer colour at both scales; the smoothing comes from
            // the filter afterwards, not from the drawing.
            ASSERT_EQ(PixelAt(compose(), p.x, p.y), Rgb(kPointer));
        }
        // The loop above shows that nothing lies off the line, this one that the line has no gaps.
        // The outer 5 per cent at each end are left out because of rounding.
        for (double t = 0.05; t < 0.96; t += 0.05) {
            const TPoint q(static_cast<int>(std::lround(Root().x + t * (Tip().x - Root().x))),
                           static_cast<int>(std::lround(Root().y + t * (Tip().y - Root().y))));
            EXPECT_TRUE(NearColor(compose(), q.x, q.y, kPointer)) << "t " << t;
        }
    }
    // Beyond the scale the needle stops at the end of the arc plus the exceed angle.
    EXPECT_DOUBLE_EQ(gauge->FModel.Angle,
                     gauge->FAngleMinRad + gauge->FAngleRangeRad + gauge->FAngleExceedRad);
}

TEST_P(ComposeTest, PenWidthIsPointerWidthTimesTheScale) {
    gauge->set_Value(50.0);  // straight up: a vertical needle
    // The width is counted along one row, which equals the pen width only if the needle is exactly
    // vertical.
    ASSERT_EQ(Tip().x, Root().x);
    const int y = (Tip().y + Root().y) / 2;
    const int width = CountColor(compose(), TRect(0, y, compose()->get_Width(), y + 1), kPointer);
    EXPECT_NEAR(width, 2 * S, 1);
}

TEST_P(ComposeTest, InvalidValueComposesTheBodyAlone) {
    gauge->set_Options(TOptions{opShowMinMax});
    gauge->set_Value(60.0);
    // Proves that a needle was there beforehand; otherwise the equality after the invalid value
    // would say nothing.
    ASSERT_NE(PixelBytes(compose()), PixelBytes(body()));
    gauge->set_Value(std::numeric_limits<double>::quiet_NaN());
    ASSERT_FALSE(gauge->get_ValidValue());
    EXPECT_EQ(PixelBytes(compose()), PixelBytes(body()));
    // Pen colour and width are still set on the canvas.
    EXPECT_EQ(compose()->get_Canvas()->get_Pen()->get_Color(), kPointer);
    EXPECT_EQ(compose()->get_Canvas()->get_Pen()->get_Width(), 2 * S);
}

TEST_P(ComposeTest, MarkersShowTheExtremesOnlyWithinTheScale) {
    gauge->set_Options(TOptions{opShowMinMax});
    gauge->set_Value(40.0);
    // Reset follows the first value so that no lower reading from before can remain as the
    // minimum. The final 45 then places the needle between the two extremes, away from both
    // markers.
    gauge->Reset();
    gauge->set_Value(70.0);
    gauge->set_Value(20.0);
    gauge->set_Value(45.0);
    ASSERT_EQ(gauge->get_MaxValue(), 70.0);
    ASSERT_EQ(gauge->get_MinValue(), 20.0);

    struct Case {
        double fullScaleMin, fullScaleMax;
        bool maxShown, minShown;
    };
    const Case cases[] = {
        {0.0, 100.0, true, true},
        {0.0, 60.0, false, true},    // 70 above the scale
        {30.0, 100.0, true, false},  // 20 below the scale
        {20.0, 70.0, true, true},    // both exactly on a scale end
    };
    const int d = 2 * S;
    for (const Case& c : cases) {
        // Raising the upper end first keeps the minimum below the maximum at each step, whichever
        // case came before.
        gauge->set_FullScaleMax(100.0);
        gauge->set_FullScaleMin(c.fullScaleMin);
        gauge->set_FullScaleMax(c.fullScaleMax);
        SCOPED_TRACE(testing::Message() << "scale " << c.fullScaleMin << " .. " << c.fullScaleMax);
        // Computed anew for each case, as a marker moves with the scale. For an extreme outside
        // the scale this is where the marker would be if it were wrongly drawn.
        const TPoint maxAt = At(gauge->FRadius, gauge->FModel.ValueToAngle(70.0));
        const TPoint minAt = At(gauge->FRadius, gauge->FModel.ValueToAngle(20.0));
        // A marker may reach 2 * S pixels plus the same allowance as the needle: 4.5 pixels at
        // single resolution, 10.5 while anti-aliased.
        const double ring = d + NeedleReach();
        // The pointer colour also belongs to the needle, so this test for a hidden marker works
        // only because the needle at 45 stays clear of both places.
        EXPECT_EQ(NearColor(compose(), maxAt.x, maxAt.y, kPointer, d + 1), c.maxShown);
        EXPECT_EQ(NearColor(compose(), minAt.x, minAt.y, kPointer, d + 1), c.minShown);
        // Everything that differs from the body is the needle or a shown marker.
        for (const TPoint& p : Differences(compose(), body())) {
            const bool needle = DistanceToSegment(p, Root(), Tip()) <= NeedleReach();
            const bool onMax = c.maxShown && Distance(p, maxAt) <= ring;
            const bool onMin = c.minShown && Distance(p, minAt) <= ring;
            ASSERT_TRUE(needle || onMax || onMin) << p.x << "," << p.y;
        }
    }
}

TEST_P(ComposeTest, MarkersAreFilledWithTheComposeCanvasBrush) {
    // A thin outline leaves the inside of the small marker visible; a wide pen could cover the
    // filling.
    gauge->set_PointerWidth(1);
    gauge->set_Options(TOptions{opShowMinMax});
    gauge->set_Value(90.0);
    gauge->set_Value(50.0);  // the needle away from the marker at 90
    const TPoint at = At(gauge->FRadius, gauge->FModel.ValueToAngle(90.0));
    // The compose canvas's brush is never set: the platform's initial white.
    EXPECT_TRUE(NearColor(compose(), at.x, at.y, vcl::clWhite, S));
    EXPECT_TRUE(NearColor(compose(), at.x, at.y, kPointer, 2 * S + 1));
}

TEST_P(ComposeTest, NoMarkersWithoutTheOption) {
    // Going up to 90 and back leaves a maximum away from the needle, so a marker would be seen if
    // it were drawn despite the missing option.
    gauge->set_Value(90.0);
    gauge->set_Value(50.0);
    for (const TPoint& p : Differences(compose(), body()))
        ASSERT_LE(DistanceToSegment(p, Root(), Tip()), NeedleReach()) << p.x << "," << p.y;
}

TEST_P(ComposeTest, PaintCopiesEveryPixelOfTheFinishedPictureOntoTheControl) {
    gauge->set_Options(AllOptions);
    gauge->set_Value(63.0);
    // What the control's canvas holds, copied back into a bitmap.
    const auto shown = [&] {
        auto bmp = std::make_unique<TBitmap>();
        bmp->SetSize(gauge->get_Width(), gauge->get_Height());
        vcl::BitBlt(bmp->get_Canvas(), 0, 0, gauge->get_Width(), gauge->get_Height(), gauge->get_Canvas(), 0,
                    0, vcl::SRCCOPY);
        return bmp;
    };
    // At single resolution the compose bitmap is already the finished picture. While anti-aliased
    // it is three times too large, and the filtered output bitmap takes its place.
    const TBitmap* finished = S == 1 ? gauge->FComposeBmp : gauge->FOutputBmp;
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(PixelBytes(shown().get()), PixelBytes(finished));
    // Scribble over the control, then let the library repaint it.
    TCanvas* canvas = gauge->get_Canvas();
    canvas->get_Brush()->set_Color(vcl::clFuchsia);
    canvas->FillRect(TRect(0, 0, 50, 50));
    // Confirms that the scribble reached the control, so that the match after Paint is the work of
    // Paint.
    ASSERT_NE(PixelBytes(shown().get()), PixelBytes(finished));
    gauge->Paint();
    EXPECT_EQ(PixelBytes(shown().get()), PixelBytes(finished));
}

TEST_P(ComposeTest, RedrawDrawsTheBodyThenComposesThenPaints) {
    gauge->ResetCounts();
    gauge->Redraw();
    EXPECT_EQ(gauge->calls, "RPp");
    gauge->ResetCounts();
    // The pointer colour affects only what is composed over the body, so the body must not be
    // drawn again and the log lacks the leading R.
    gauge->set_PointerColor(0x00FF0000);
    EXPECT_EQ(gauge->calls, "Pp");
}

INSTANTIATE_TEST_SUITE_P(, ComposeTest, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& paramInfo) {
                             return paramInfo.param == 1 ? std::string("Single") : std::string("AntiAliased");
                         });

// ---- Anti-aliasing ----------------------------------------------------------

// A gauge set up like the demonstration's, 413 x 405.
class AntiAliasTest : public GaugeHost {
protected:
    void SetUp() override {
        GaugeHost::SetUp();
        // The form is enlarged first to make room for a gauge of 413 x 405.
        form->set_ClientWidth(500);
        form->set_ClientHeight(500);
        gauge->set_Width(413);
        gauge->set_Height(405);
        gauge->SetCenteredLayout(120);
        gauge->SetRightLayout();
        // The angles are set after the two layout calls, so they hold whatever those calls do.
        // From 0 over 180 degrees the scale runs from 9 to 3 o'clock through the top, which makes
        // the needle vertical at 50.
        gauge->set_AngleMin(0);
        gauge->set_AngleRange(180);
        gauge->set_Caption("50");
        gauge->set_Value(50);
        gauge->set_BodyColor(vcl::clSilver);
        gauge->set_DisplayColor(vcl::clBlack);
        gauge->set_PointerColor(vcl::clRed);
        gauge->set_TicksColor(vcl::clWhite);
        gauge->get_Font()->set_Color(vcl::clYellow);
        gauge->get_TicksFont()->set_Color(vcl::clWhite);
        gauge->set_PointerWidth(2);
        gauge->set_LengthSubTicks(20);
        gauge->set_LengthMainTicks(30);
        gauge->set_HighBand(90.0);
        gauge->set_LowBand(40.0);
        gauge->set_BandThickness(5);
        gauge->set_Value(37);
    }
};

TEST_F(AntiAliasTest, OutputIsTheComposeBitmapFilteredDown) {
    ASSERT_EQ(gauge->FOutputBmp, nullptr);
    gauge->set_AntiAliased(true);
    ASSERT_TRUE(gauge->get_AntiAliased());
    ASSERT_EQ(gauge->FScale, 3);
    // The pointer is used again after the later set_Value, so the test also needs the gauge to go
    // on filtering into the same bitmap.
    const TBitmap* out = gauge->FOutputBmp;
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->get_Width(), 413);
    EXPECT_EQ(out->get_Height(), 405);
    EXPECT_EQ(out->get_PixelFormat(), vcl::pf24bit);
    for (const TBitmap* b : {gauge->FBodyBmp, gauge->FComposeBmp}) {
        EXPECT_EQ(b->get_Width(), 3 * 413);
        EXPECT_EQ(b->get_Height(), 3 * 405);
        EXPECT_EQ(b->get_PixelFormat(), vcl::pf24bit);
    }
    EXPECT_EQ(PixelBytes(out), FilteredBytes(gauge->FComposeBmp, 413, 405));

    // Every later composition is filtered again.
    gauge->set_Value(81);
    EXPECT_EQ(PixelBytes(out), FilteredBytes(gauge->FComposeBmp, 413, 405));
}

TEST_F(AntiAliasTest, SwitchingOnAndOffAgainGivesThePictureOfBefore) {
    // The bytes are copied out now because the same bitmaps are resized and redrawn below.
    const auto bodyBefore = PixelBytes(gauge->FBodyBmp);
    const auto composeBefore = PixelBytes(gauge->FComposeBmp);
    gauge->set_AntiAliased(true);
    ASSERT_NE(PixelBytes(gauge->FOutputBmp), composeBefore);  // filtered, not the same picture
    gauge->ResetCounts();
    gauge->set_AntiAliased(false);
    // The exact log allows a single pass through each step; a second redraw would lengthen the
    // string.
    EXPECT_EQ(gauge->calls, "URPp");
    EXPECT_FALSE(gauge->get_AntiAliased());
    EXPECT_EQ(gauge->FOutputBmp, nullptr);
    for (const TBitmap* b : {gauge->FBodyBmp, gauge->FComposeBmp}) {
        EXPECT_EQ(b->get_Width(), 413);
        EXPECT_EQ(b->get_Height(), 405);
        EXPECT_EQ(b->get_PixelFormat(), vcl::pfDevice);
    }
    // Byte equality shows that no tripled length, pen or font size stays behind after switching
    // back.
    EXPECT_EQ(PixelBytes(gauge->FBodyBmp), bodyBefore);
    EXPECT_EQ(PixelBytes(gauge->FComposeBmp), composeBefore);
}

TEST_F(AntiAliasTest, SettingTheCurrentStateDoesNothing) {
    gauge->ResetCounts();
    gauge->set_AntiAliased(false);
    EXPECT_TRUE(gauge->NothingRefreshed());
    gauge->set_AntiAliased(true);
    // The counters are cleared after the real switch, so that only the repeated call is judged.
    gauge->ResetCounts();
    gauge->set_AntiAliased(true);
    EXPECT_TRUE(gauge->NothingRefreshed());
}

TEST_F(AntiAliasTest, FilteredNeedleIsAboutTwoScreenPixelsWide) {
    gauge->set_Value(50);  // vertical needle
    gauge->set_AntiAliased(true);
    const TBitmap* out = gauge->FOutputBmp;
    // A row between the hub and the caption, which starts at half the radius.
    const int cx = gauge->FCenter.x / 3, y = (gauge->FCenter.y - static_cast<int>(gauge->FRadius) / 4) / 3;
    int reddish = 0;
    // The needle is 6 bitmap pixels wide on black. If it covers columns of three blocks as 2 + 3 +
    // 1, the red means are 170, 255 and 85, and two of them pass 128. An even alignment also gives
    // two, one extra column can give three.
    for (int x = cx - 5; x <= cx + 5; ++x) reddish += vcl::GetRValue(PixelAt(out, x, y)) > 128;
    EXPECT_GE(reddish, 2);
    EXPECT_LE(reddish, 3);
}

// ---- Background picture -----------------------------------------------------

constexpr TColor kPicture = 0x00996633;
constexpr TColor kKey = 0x00FF00FF;  // the picture's bottom-left colour: transparent
constexpr TColor kControl = 0x00AAAAAA;

// A 160 x 120 picture: one colour, with a square of the key colour in the
// bottom-left corner.
void MakePicture(TBitmap& pic) {
    pic.SetSize(160, 120);
    TCanvas* c = pic.get_Canvas();
    c->get_Brush()->set_Color(kPicture);
    c->FillRect(TRect(0, 0, 160, 120));
    c->get_Brush()->set_Color(kKey);
    // The square covers columns 0 to 19 and rows 100 to 119, so it includes the bottom-left pixel,
    // from which the VCL takes the transparent colour in automatic mode.
    c->FillRect(TRect(0, 100, 20, 120));
}

class BackgroundTest : public GaugeHost {
protected:
    void SetUp() override {
        GaugeHost::SetUp();
        // This colour must appear wherever the picture is transparent.
        gauge->set_Color(kControl);
        gauge->set_PointerColor(kPointer);
        gauge->set_PointerWidth(2);
        gauge->set_Options(TOptions());
        MakePicture(picture);
    }
    // The dial of the picture: centre (80, 100), radius 70, scale from 9 to 3
    // o'clock through 12 o'clock.
    void Tune() {
        // The start and end points lie one radius left and right of the centre, at 80 - 70 = 10
        // and 80 + 70 = 150. The last point is 4 pixels below the end point, a little further
        // clockwise.
        gauge->ManualTune(TPoint(80, 100), 70, 5, TPoint(10, 100), TPoint(150, 100), TPoint(152, 104));
    }
    TBitmap picture;
};

TEST_F(BackgroundTest, PictureReplacesTheBodyAndSizesTheControl) {
    gauge->set_BackgroundBmp(&picture);
    ASSERT_TRUE(gauge->ExtBackground());
    EXPECT_EQ(gauge->get_Width(), 160);
    EXPECT_EQ(gauge->get_Height(), 120);
    EXPECT_TRUE(gauge->FBackgroundBmp->get_Transparent());
    EXPECT_EQ(gauge->FBackgroundBmp->get_TransparentMode(), vcl::tmAuto);
    const TBitmap* b = gauge->FBodyBmp;
    EXPECT_EQ(b->get_Width(), 160);
    EXPECT_EQ(PixelAt(b, 80, 10), kPicture);
    EXPECT_EQ(PixelAt(b, 150, 110), kPicture);
    EXPECT_EQ(PixelAt(b, 5, 115), kControl);  // the key colour left out
    // The caller keeps its own picture.
    EXPECT_NE(gauge->get_BackgroundBmp(), &picture);
    EXPECT_EQ(PixelAt(&picture, 5, 115), kKey);
}

TEST_F(BackgroundTest, NullOrOwnPictureIsIgnored) {
    gauge->set_BackgroundBmp(&picture);
    // Cleared after the real assignment, so any refresh counted below comes from the two ignored
    // ones.
    gauge->ResetCounts();
    gauge->set_BackgroundBmp(nullptr);
    gauge->set_BackgroundBmp(gauge->get_BackgroundBmp());
    EXPECT_TRUE(gauge->NothingRefreshed());
}

TEST_F(BackgroundTest, ManualTunePutsTheNeedleOnThePicturesDial) {
    gauge->set_BackgroundBmp(&picture);
    Tune();
    EXPECT_DOUBLE_EQ(gauge->FAngleMinRad, 0.0);
    EXPECT_DOUBLE_EQ(gauge->FAngleRangeRad, 3.141592653589793);
    gauge->set_Value(50);  // 12 o'clock
    // Starts outside the inner end of the needle and stops short of its tip at radius 70, to keep
    // clear of rounding at the ends.
    for (int r = 8; r <= 66; r += 2) EXPECT_TRUE(NearColor(gauge->FComposeBmp, 80, 100 - r, kPointer)) << r;
    for (const TPoint& p : Differences(gauge->FComposeBmp, gauge->FBodyBmp)) {
        ASSERT_LE(std::abs(p.x - 80), 2) << p.x << "," << p.y;
        // The tip is at 100 - 70 = 30 and the root at 100 - 5 = 95; each end has one pixel to
        // spare.
        ASSERT_TRUE(p.y >= 29 && p.y <= 96) << p.x << "," << p.y;
    }
    gauge->set_Value(0);  // 9 o'clock
    EXPECT_TRUE(NearColor(gauge->FComposeBmp, 40, 100, kPointer));
    // Where the needle stood before, the picture shows again, so each composition has to start
    // from the body and not from the previous result.
    EXPECT_EQ(PixelAt(gauge->FComposeBmp, 80, 60), kPicture);
}

TEST_F(BackgroundTest, BodyIsNotDrawnWhileAPictureIsSet) {
    gauge->set_BackgroundBmp(&picture);
    Tune();
    const auto before = PixelBytes(gauge->FBodyBmp);
    // Each of these three settings would change a drawn body; with a picture set, none may leave a
    // trace in the bitmap.
    gauge->set_Options(AllOptions);
    gauge->set_DisplayColor(vcl::clBlack);
    gauge->set_Caption("changed");
    EXPECT_EQ(PixelBytes(gauge->FBodyBmp), before);
}

TEST_F(BackgroundTest, AntiAliasedPictureIsStretchedAndFilteredBack) {
    gauge->set_BackgroundBmp(&picture);
    Tune();
    gauge->set_Value(50);
    gauge->set_AntiAliased(true);
    const TBitmap* b = gauge->FBodyBmp;
    EXPECT_EQ(b->get_Width(), 480);
    // The probes are those of the single-resolution picture times 3: (80, 10) becomes (240, 30)
    // and (5, 115) becomes (15, 345).
    EXPECT_EQ(PixelAt(b, 240, 30), kPicture);
    EXPECT_EQ(PixelAt(b, 15, 345), kControl);
    const TBitmap* out = gauge->FOutputBmp;
    // Exact colours survive the filter in even areas, because the mean of nine equal bytes is that
    // byte.
    EXPECT_EQ(PixelAt(out, 120, 10), kPicture);
    EXPECT_EQ(PixelAt(out, 5, 115), kControl);
    // A needle 6 bitmap pixels wide fully covers at least one block across, however it is aligned,
    // so the unmixed pointer colour is present in the output.
    EXPECT_TRUE(NearColor(out, 80, 60, kPointer));
}

TEST_F(BackgroundTest, EmptyPictureEndsBackgroundMode) {
    gauge->set_BackgroundBmp(&picture);
    Tune();
    TBitmap empty;
    // Set while the picture still hides the body, so the last check also proves that the drawn
    // body returns with the current colour.
    gauge->set_BodyColor(kBody);
    gauge->set_BackgroundBmp(&empty);
    EXPECT_FALSE(gauge->ExtBackground());
    // Asked for 0 x 0, the control takes its minimum size.
    EXPECT_EQ(gauge->get_Width(), 40);
    EXPECT_EQ(gauge->get_Height(), 40);
    EXPECT_EQ(PixelAt(gauge->FBodyBmp, 2, 2), Rgb(kBody));
}

TEST_F(BackgroundTest, WithoutAResizeTheCentreStillFollowsTheMode) {
    // A picture of the control's own size runs no Resize. Still, without
    // ManualTune the centre is (0, 0) with radius 0.
    TBitmap sameSize;
    sameSize.SetSize(gauge->get_Width(), gauge->get_Height());
    gauge->set_BackgroundBmp(&sameSize);
    EXPECT_EQ(gauge->FCenter, TPoint(0, 0));
    EXPECT_EQ(gauge->FRadius, 0.0);

    // An aligned control keeps its size when the picture is taken away; the
    // dial is fitted into it again all the same.
    gauge->set_Align(vcl::alClient);
    const int w = gauge->get_Width(), h = gauge->get_Height();
    TBitmap empty;
    gauge->set_BackgroundBmp(&empty);
    ASSERT_EQ(gauge->get_Width(), w);
    ASSERT_EQ(gauge->get_Height(), h);
    EXPECT_FALSE(gauge->ExtBackground());
    // The height taken up by the upper half of the dial is centred vertically. With a radius of
    // 100 and h = 180 the centre is at y = 140, leaving 40 pixels both above and below.
    EXPECT_EQ(gauge->FCenter, TPoint(w / 2, (cls_VelmorGauge::round(gauge->FRadius) + h) / 2));
    EXPECT_GT(gauge->FRadius, 0.0);
}

// ---- Font-change message ------------------------------------------------------

using FontMessageTest = GaugeHost;
TEST_F(FontMessageTest, SystemFontChangeRedrawsWithTheCurrentFont) {
    gauge->set_DisplayColor(kDisplay);
    gauge->set_Options(TOptions{opShowCaption});
    gauge->get_Font()->set_Size(20);
    gauge->set_Caption("Font");
    gauge->get_Font()->set_Color(0x0000FF00);  // not watched: nothing redrawn
    // Establishes that the new colour is not on show yet, so its later appearance must come from
    // the message.
    EXPECT_EQ(CountColor(gauge->FComposeBmp, Whole(gauge->FComposeBmp), 0x0000FF00), 0);

    gauge->ResetCounts();
    // The message for the control's own font must not cause a redraw; only the system-wide one
    // below does.
    vcl::TMessage ownFont{vcl::CM_FONTCHANGED};
    gauge->Dispatch(&ownFont);
    EXPECT_EQ(gauge->redraws, 0);

    vcl::TMessage systemFonts{vcl::CM_SYSFONTCHANGED};
    gauge->Dispatch(&systemFonts);
    EXPECT_EQ(gauge->redraws, 1);
    // The green text shows that the redraw takes the font as it is now, including the colour
    // change that had gone unnoticed.
    EXPECT_GT(CountColor(gauge->FComposeBmp, Whole(gauge->FComposeBmp), 0x0000FF00), 5);
    EXPECT_EQ(gauge->FBodyBmp->get_Canvas()->get_Font()->get_Name(), gauge->get_Font()->get_Name());
}

}  // namespace
}  // namespace velmor::test
