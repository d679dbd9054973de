// The readout: its text (the value text's format, the units), where it is
// drawn, and that a new value redraws only the text's old and new places.
// Anti-aliased, the texts are drawn over the finished picture in its own
// pixels, so that is where they are looked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "gauge_fixture.h"
#include "pixel_probe.h"
#include "surface_p.h"

namespace velmor::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr TColor kText = 0x0000CC00;

class ReadoutGauge : public CountingGauge {
public:
    using cls_VelmorGauge::FIncrementalCompositions;
    using cls_VelmorGauge::TouchedBytes;
    using CountingGauge::CountingGauge;
};

class ReadoutTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->set_ClientWidth(400);
        form->set_ClientHeight(300);
        gauge = new ReadoutGauge(form.get());
        gauge->set_Width(260);
        gauge->set_Height(240);
        gauge->SetCenteredLayout(300);  // a full dial: room under the hub
        gauge->set_Options(TOptions{opShowHub});
        gauge->get_Font()->set_Color(kText);
        gauge->get_Font()->set_Size(14);
        gauge->set_AntiAliased(GetParam() == 3);
        S = gauge->FScale;
    }
    void TearDown() override { form.reset(); }

    // The box of the finished picture's pixels in the text's colour (empty
    // for none).
    TRect TextPixels() const {
        TRect box;
        bool any = false;
        TBitmap* c = Finished();
        for (int y = 0; y < c->get_Height(); ++y)
            for (int x = 0; x < c->get_Width(); ++x)
                if (PixelAt(c, x, y) == Rgb(kText)) {
                    box = any ? box.United(TRect(x, y, x + 1, y + 1)) : TRect(x, y, x + 1, y + 1);
                    any = true;
                }
        return box;
    }

    // The finished picture, which the readout's texts are drawn on.
    TBitmap* Finished() const { return S == 1 ? gauge->FComposeBmp : gauge->FOutputBmp; }
    // The dial's centre and the hub's radius in the finished picture's pixels.
    TPoint Centre() const { return TPoint(gauge->FCenter.x / S, gauge->FCenter.y / S); }
    double Hub() const { return gauge->FHubRadiusPx / S; }

    std::unique_ptr<vcl::TForm> form;
    ReadoutGauge* gauge = nullptr;
    int S = 1;
};

TEST_P(ReadoutTest, TheTextIsTheValueTextWithItsUnits) {
    gauge->set_Value(42.5);
    EXPECT_EQ(gauge->ReadoutText(), "42.5");
    gauge->set_ReadoutUnits("kPa");
    EXPECT_EQ(gauge->ReadoutText(), "42.5 kPa");
    gauge->set_ValueTextFormat("~%1");
    EXPECT_EQ(gauge->ReadoutText(), "~42.5 kPa");
    gauge->set_Value(kNaN);
    EXPECT_EQ(gauge->ReadoutText(), "");
    gauge->set_ReadoutPlace(static_cast<TReadoutPlace>(7));  // refused
    EXPECT_EQ(gauge->get_ReadoutPlace(), rpUnderHub);
}

TEST_P(ReadoutTest, ItIsDrawnUnderTheHubOrOnTheCentreWhileTheValueIsValid) {
    gauge->set_Value(42);
    EXPECT_TRUE(TextPixels().IsEmpty());  // off by default
    gauge->set_ReadoutVisible(true);
    const TPoint c = Centre();
    const TRect under = TextPixels();
    ASSERT_FALSE(under.IsEmpty());
    EXPECT_GT(under.Top, c.y + Hub());
    EXPECT_LT(under.Left, c.x);
    EXPECT_GT(under.Right, c.x);
    gauge->set_ReadoutPlace(rpDialCentre);
    const TRect centre = TextPixels();
    EXPECT_LT(centre.Top, c.y);
    EXPECT_GT(centre.Bottom, c.y);
    EXPECT_LT(std::abs((centre.Left + centre.Right) / 2 - c.x), 3);
    gauge->set_Value(kNaN);
    EXPECT_TRUE(TextPixels().IsEmpty());
}

// A new text redraws the places of the old and the new text alone: with the
// needle drawn the same (a change far below a pixel's angle), what is
// restored lies within the rows of blocks that the two texts' boxes meet
// (at 1x), or within the two boxes (anti-aliased: the picture under them is
// copied back, box by box).
TEST_P(ReadoutTest, ANewValueRestoresOnlyTheTextsPlaces) {
    gauge->set_ReadoutVisible(true);
    gauge->set_Value(50);
    const unsigned incremental = gauge->FIncrementalCompositions;
    const std::uint64_t touched0 = gauge->TouchedBytes();
    gauge->set_Value(50.0001);
    ASSERT_EQ(gauge->FIncrementalCompositions, incremental + 1);
    const double touched = static_cast<double>(gauge->TouchedBytes() - touched0);
    // The texts' boxes (with the glyphs' overhang) in the drawing's font, at
    // the finished picture's pixels either way; both are centred on the same
    // column and start on the same row.
    TBitmap scratch;
    scratch.SetSize(8, 8);
    TCanvas* c = scratch.get_Canvas();
    c->get_Font()->Assign(*gauge->get_Font());
    const TRect a = c->TextBounds(0, 0, "50"), b = c->TextBounds(0, 0, "50.0001");
    const int width = std::max(a.Right - a.Left, b.Right - b.Left) + 2;
    const int height = std::max(a.Bottom - a.Top, b.Bottom - b.Top);
    // Whole bands of 16 rows at 1x, at most one more for where the boxes
    // fall; anti-aliased the two boxes, each at most that high.
    const int rows = S == 1 ? ((height + 15) / 16 + 1) * 16 : 2 * height;
    const double bound = static_cast<double>(BytesPerPixel(gauge->FComposeBmp)) * rows * width;
    EXPECT_GT(touched, 0.0);
    EXPECT_LE(touched, bound) << touched / bound << " times the rows of the texts";
}

// A value text that comes back is put down from the finished picture's
// canvas's memory of the texts drawn lately, at 1x as anti-aliased, with the
// bytes that drawing it gave; a new text is drawn.
TEST_P(ReadoutTest, AValueTextThatComesBackIsPutDownWithTheSameBytes) {
    gauge->set_ReadoutVisible(true);
    const TCanvas::Surface* s = Finished()->get_Canvas()->surface();
    struct Step {
        double value;
        bool putDown;
        int sameAs;  // the step whose picture it gives, or -1
    };
    const std::vector<Step> steps = {
        {40, false, -1}, {60, false, -1}, {40, true, 0}, {60, true, 1}, {61, false, -1}, {40, true, 0},
    };
    std::vector<std::vector<std::uint8_t>> pictures;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "step " << i << ", value " << steps[i].value);
        const std::uint64_t before = s->textsPutDown;
        gauge->set_Value(steps[i].value);
        EXPECT_EQ(s->textsPutDown - before, steps[i].putDown ? 1u : 0u);
        pictures.push_back(PixelBytes(Finished()));
        if (steps[i].sameAs >= 0) {
            EXPECT_TRUE(pictures.back() == pictures[static_cast<std::size_t>(steps[i].sameAs)]);
        }
    }
}

// ReadoutSize draws the number that many times larger (its ink grows by about
// the factor), the units, when set, on a line of their own under it in the
// font's own height; values outside 1 to 8 are refused.
TEST_P(ReadoutTest, ALargerReadoutPutsTheUnitsUnderTheNumber) {
    gauge->set_ReadoutVisible(true);
    gauge->set_ReadoutPlace(rpDialCentre);
    gauge->set_Value(42);
    const TRect plain = TextPixels();
    ASSERT_FALSE(plain.IsEmpty());
    gauge->set_ReadoutSize(2.5);
    const TRect large = TextPixels();
    const double grown = static_cast<double>(large.Height()) / plain.Height();
    EXPECT_GT(grown, 2.0);
    EXPECT_LT(grown, 3.0);
    // Still centred on the dial's centre.
    const TPoint c = Centre();
    EXPECT_LT(std::abs((large.Top + large.Bottom) / 2 - c.y), 3);
    EXPECT_LT(std::abs((large.Left + large.Right) / 2 - c.x), 3);
    // With units: the number stays, the units lie under it, narrower than
    // they would be in the number's height.
    gauge->set_ReadoutUnits("kPa");
    EXPECT_EQ(gauge->ReadoutText(), "42 kPa");
    const TRect both = TextPixels();
    EXPECT_EQ(both.Top, large.Top);
    EXPECT_GT(both.Bottom, large.Bottom);
    EXPECT_LT(both.Bottom - large.Bottom, large.Height());
    // Back at 1 the units follow the number on its line again.
    gauge->set_ReadoutSize(1.0);
    const TRect oneLine = TextPixels();
    EXPECT_LT(oneLine.Height(), 2 * plain.Height());
    EXPECT_GT(oneLine.Width(), plain.Width());

    for (const double v : {0.5, 0.99, 8.01, 100.0, kNaN, std::numeric_limits<double>::infinity()}) {
        gauge->set_ReadoutSize(v);
        EXPECT_EQ(gauge->get_ReadoutSize(), 1.0) << v;
    }
    for (const double v : {8.0, 1.5}) {
        gauge->set_ReadoutSize(v);
        EXPECT_EQ(gauge->get_ReadoutSize(), v);
    }
}

INSTANTIATE_TEST_SUITE_P(, ReadoutTest, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& p) { return p.param == 3 ? "3x" : "1x"; });

}  // namespace
}  // namespace velmor::test
