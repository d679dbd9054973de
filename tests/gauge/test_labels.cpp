// The gauge's labels: the tick labels' format, notation and handler, the
// value text's format, labels that never collide at any size, and fonts that
// follow the dial's size.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "DemoLook.h"
#include "gauge_fixture.h"
#include "gauge_state.h"
#include "vcl/sysutils.h"

namespace velmor::test {
namespace {

using teststate::BitmapDifference;

std::vector<std::string> Texts(const cls_VelmorGauge* g) {
    std::vector<std::string> texts;
    for (const TTickLabel& l : g->TickLabels()) texts.push_back(l.Text);
    return texts;
}

class LabelsTest : public GaugeHost {
protected:
    void SetUp() override {
        GaugeHost::SetUp();
        form->set_ClientWidth(820);
        form->set_ClientHeight(820);
    }
};

TEST_F(LabelsTest, FormatAndNotationMakeTheTickLabels) {
    gauge->set_FullScaleMax(5000);
    gauge->set_NumMainTicks(5);
    EXPECT_EQ(Texts(gauge), (std::vector<std::string>{"0", "1000", "2000", "3000", "4000", "5000"}));
    gauge->set_TickLabelFormat(
        "%1 \xC2\xB0"
        "C");
    gauge->set_TickLabelNotation(tnSI);
    EXPECT_EQ(Texts(gauge), (std::vector<std::string>{"0 \xC2\xB0"
                                                      "C",
                                                      "1k \xC2\xB0"
                                                      "C",
                                                      "2k \xC2\xB0"
                                                      "C",
                                                      "3k \xC2\xB0"
                                                      "C",
                                                      "4k \xC2\xB0"
                                                      "C",
                                                      "5k \xC2\xB0"
                                                      "C"}));
    // Refused: a notation that is none of the three.
    gauge->ResetCounts();
    gauge->set_TickLabelNotation(static_cast<TTickLabelNotation>(7));
    EXPECT_EQ(gauge->get_TickLabelNotation(), tnSI);
    EXPECT_TRUE(gauge->NothingRefreshed());
    // Logarithmic decades in scientific notation.
    gauge->set_TickLabelFormat("");
    gauge->set_FullScaleMin(0.01);
    gauge->set_FullScaleMax(100);
    gauge->set_ScaleType(stLogarithmic);
    gauge->set_TickLabelNotation(tnScientific);
    EXPECT_EQ(Texts(gauge), (std::vector<std::string>{"10\xE2\x81\xBB\xC2\xB2", "10\xE2\x81\xBB\xC2\xB9",
                                                      "10\xE2\x81\xB0", "10\xC2\xB9", "10\xC2\xB2"}));
}

TEST_F(LabelsTest, TheHandlerOverridesAndMayLeaveLabelsOut) {
    gauge->set_TickLabelFormat("%1 V");
    gauge->set_OnTickLabel([](double v) {
        // The divisions' values (compared loosely, as any program's handler may).
        if (std::abs(v - 50) < 1e-9) return std::string();
        if (std::abs(v - 60) < 1e-9) throw std::runtime_error("no text for 60");
        std::string text = "<";
        text += vcl::FloatToStr(v);
        return text += ">";
    });
    // 50 left out; 60's handler threw: the format's text.
    EXPECT_EQ(Texts(gauge), (std::vector<std::string>{"<0>", "<10>", "<20>", "<30>", "<40>", "60 V", "<70>",
                                                      "<80>", "<90>", "<100>"}));
    // No handler again: the format's labels, all of them.
    gauge->set_OnTickLabel({});
    EXPECT_EQ(Texts(gauge).size(), 11u);
    EXPECT_EQ(Texts(gauge)[5], "50 V");
    // None assigned while none is set: nothing to draw again.
    gauge->ResetCounts();
    gauge->set_OnTickLabel({});
    EXPECT_TRUE(gauge->NothingRefreshed());
}

TEST_F(LabelsTest, ValueTextFormatMakesTheHint) {
    gauge->set_Value(12.5);
    EXPECT_EQ(gauge->get_Hint(), "12.5");
    EXPECT_EQ(gauge->get_Hint(), vcl::FloatToStr(12.5));
    gauge->set_ValueTextFormat("%1 rpm");
    EXPECT_EQ(gauge->get_Hint(), "12.5 rpm");  // at once
    gauge->set_Value(1.0 / 3);
    EXPECT_EQ(gauge->get_Hint(), vcl::FloatToStr(1.0 / 3) + " rpm");
    EXPECT_EQ(gauge->ValueText(2), "2 rpm");
    gauge->set_Value(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(gauge->get_Hint(), "NaN rpm");
    gauge->set_ValueTextFormat("");
    EXPECT_EQ(gauge->get_Hint(), "NaN");
}

// The value text's notation and handler make the hint and the readout alike.
TEST_F(LabelsTest, ValueTextNotationAndHandlerMakeTheHintAndTheReadout) {
    struct Case {
        TTickLabelNotation notation;
        bool logarithmic;
        double value;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {tnPlain, false, 1234.5, "1234.5"},
        {tnSI, false, 1234.5, "1.2345k"},
        {tnSI, false, 0.0047, "4.7m"},
        {tnSI, false, 1.0 / 3, "333.333333333333m"},  // 15 digits, as Plain writes
        {tnSI, false, nan, "NaN"},
        {tnScientific, false, 1234.5, "1.2345e3"},
        {tnScientific, true, 0.001, "10\xE2\x81\xBB\xC2\xB3"},
        {tnScientific, true, 2000,
         "2\xC3\x97"
         "10\xC2\xB3"},
    };
    gauge->set_ReadoutVisible(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        gauge->set_ValueTextNotation(tnPlain);
        gauge->set_ScaleType(stLinear);
        gauge->set_FullScaleMin(c.logarithmic ? 1e-3 : 0);
        gauge->set_FullScaleMax(c.logarithmic ? 1e3 : 2000);
        if (c.logarithmic) gauge->set_ScaleType(stLogarithmic);
        gauge->set_Value(c.value);
        gauge->ResetCounts();
        gauge->set_ValueTextNotation(c.notation);
        EXPECT_EQ(gauge->get_Hint(), c.text);
        EXPECT_EQ(gauge->ValueText(c.value), c.text);
        if (!std::isnan(c.value)) {
            EXPECT_EQ(gauge->ReadoutText(), c.text);
        }
        // The readout again where it changed, never the body.
        EXPECT_EQ(gauge->redraws, 0);
    }
    gauge->set_ScaleType(stLinear);
    gauge->set_FullScaleMin(0);
    gauge->set_FullScaleMax(2000);
    gauge->set_Value(1500);
    // The format around the number, NumberFormat's separator in it.
    gauge->set_ValueTextNotation(tnSI);
    gauge->set_ValueTextFormat("%1W");
    EXPECT_EQ(gauge->get_Hint(), "1.5kW");
    gauge->set_NumberFormat(vcl::TFormatSettings{',', '.'});
    gauge->set_Value(1250);
    EXPECT_EQ(gauge->get_Hint(), "1,25kW");
    // Refused: a notation that is none of the three.
    gauge->ResetCounts();
    gauge->set_ValueTextNotation(static_cast<TTickLabelNotation>(3));
    EXPECT_EQ(gauge->get_ValueTextNotation(), tnSI);
    EXPECT_TRUE(gauge->NothingRefreshed());

    // The handler overrides format and notation, the readout's text too; one
    // that throws gets the format's text.
    std::vector<double> seen;
    gauge->set_OnValueText([&seen](double v) {
        seen.push_back(v);
        if (v == 7) throw std::runtime_error("no text for 7");
        std::string text = "<";
        text += vcl::FloatToStr(v);
        return text += ">";
    });
    EXPECT_EQ(gauge->get_Hint(), "<1250>");  // at once
    EXPECT_EQ(gauge->ReadoutText(), "<1250>");
    gauge->set_Value(7);
    EXPECT_EQ(gauge->get_Hint(), "7W");
    EXPECT_EQ(seen.back(), 7);
    gauge->set_Value(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(seen.back())) << "the handler writes the invalid value's text too";
    // None again: the format and notation; none assigned while none is set
    // changes nothing.
    gauge->set_Value(1500);
    gauge->set_OnValueText({});
    EXPECT_EQ(gauge->get_Hint(), "1,5kW");
    gauge->ResetCounts();
    gauge->set_OnValueText({});
    EXPECT_TRUE(gauge->NothingRefreshed());
}

// With none of the label settings used the labels are drawn as always; so
// they are with an explicit "%1", and with collisions avoided where nothing
// collides.
TEST_F(LabelsTest, SettingsThatChangeNothingDrawTheSamePixels) {
    CountingGauge* other = AddGauge();
    for (CountingGauge* g : {gauge, other}) {
        g->set_Width(413);
        g->set_Height(405);
        ApplyDemoLook(g);
    }
    other->set_TickLabelFormat("%1");
    other->set_AvoidLabelCollisions(true);
    EXPECT_EQ(Texts(other), Texts(gauge));
    EXPECT_EQ(BitmapDifference(other->FBodyBmp, gauge->FBodyBmp), "");
    // A format that does change them draws other pixels.
    other->set_TickLabelFormat("%1%");
    EXPECT_NE(BitmapDifference(other->FBodyBmp, gauge->FBodyBmp), "");
}

// ---- Labels never collide -------------------------------------------------------------

struct Look {
    const char* name;
    void (*setup)(cls_VelmorGauge* g);
};

const Look kLooks[] = {
    {"demo", [](cls_VelmorGauge* g) { ApplyDemoLook(g); }},
    {"300 degrees",
     [](cls_VelmorGauge* g) {
         g->SetCenteredLayout(300);
         g->set_FullScaleMax(12000);
         g->set_NumMainTicks(12);
         g->get_TicksFont()->set_Size(11);
         g->set_Caption("12000 rpm");
     }},
    {"quarter",
     [](cls_VelmorGauge* g) {
         g->SetLeftLayout();
         g->set_FullScaleMin(-50);
         g->set_FullScaleMax(50);
         g->set_NumMainTicks(20);
         g->set_Caption("-12.5");
     }},
    {"logarithmic",
     [](cls_VelmorGauge* g) {
         g->SetCenteredLayout(270);
         g->set_FullScaleMin(1e-3);
         g->set_FullScaleMax(1e6);
         g->set_ScaleType(stLogarithmic);
         g->set_TickLabelNotation(tnSI);
         g->set_Caption("Pa");
     }},
    // Chosen ticks at 1, 2 and 5 of every decade: thinned to whole decades.
    {"logarithmic 1-2-5",
     [](cls_VelmorGauge* g) {
         g->SetCenteredLayout(300);
         g->set_FullScaleMin(1);
         g->set_FullScaleMax(1e5);
         g->set_ScaleType(stLogarithmic);
         std::vector<double> ticks;
         for (double d = 1; d < 1e5; d *= 10)
             for (const double m : {1.0, 2.0, 5.0}) ticks.push_back(m * d);
         ticks.push_back(1e5);
         g->set_TickValues(ticks);
         g->set_TickLabelNotation(tnSI);
     }},
    {"dense",
     [](cls_VelmorGauge* g) {
         g->SetCenteredLayout(240);
         g->set_FullScaleMax(1000);
         g->set_NumMainTicks(100);
         g->get_Font()->set_Size(16);
     }},
};

// Whether two boxes meet (share a pixel).
bool Meet(const TRect& a, const TRect& b) { return a.Intersects(b); }

// The first two drawn labels that meet, or a label that meets the caption.
std::string Collision(const cls_VelmorGauge* g) {
    const std::vector<TTickLabel> labels = g->TickLabels();
    const TRect caption = g->CaptionBox();
    for (std::size_t a = 0; a < labels.size(); ++a) {
        if (Meet(labels[a].Box, caption)) return labels[a].Text + " meets the caption";
        for (std::size_t b = a + 1; b < labels.size(); ++b)
            if (Meet(labels[a].Box, labels[b].Box))
                return "'" + labels[a].Text + "' meets '" + labels[b].Text + "'";
    }
    return "";
}

// Whether the labels lie at least a pixel apart, and apart from the caption.
bool Apart(const cls_VelmorGauge* g) {
    const std::vector<TTickLabel> labels = g->TickLabels();
    const auto widened = [](TRect r) { return TRect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1); };
    for (std::size_t a = 0; a < labels.size(); ++a) {
        if (Meet(widened(labels[a].Box), g->CaptionBox())) return false;
        for (std::size_t b = a + 1; b < labels.size(); ++b)
            if (Meet(widened(labels[a].Box), labels[b].Box)) return false;
    }
    return true;
}

TEST_F(LabelsTest, NoTwoDrawnLabelsMeetAtAnySize) {
    const int sizes[] = {40, 50, 64, 80, 100, 128, 160, 200, 256, 320, 400, 512, 640, 800};
    for (const Look& look : kLooks)
        for (const bool antiAliased : {false, true})
            for (const bool follow : {false, true}) {
                CountingGauge* on = AddGauge();
                CountingGauge* off = AddGauge();
                for (CountingGauge* g : {on, off}) {
                    look.setup(g);
                    g->set_FontsFollowSize(follow);
                    g->set_AntiAliased(antiAliased);
                }
                on->set_AvoidLabelCollisions(true);
                std::size_t largest = 0;
                for (const int size : sizes) {
                    // Not beyond 320 with fonts following at three times the
                    // size: after glyphs that large, two drawings of the same
                    // large text later in the same process have been seen to
                    // differ by a level of smoothing (WideArcCrowded3x's first
                    // picture in the equivalence test, when the whole test
                    // program runs in one process).
                    if (follow && antiAliased && size > 320) break;
                    SCOPED_TRACE(std::string(look.name) + " at " + std::to_string(size) +
                                 (antiAliased ? " anti-aliased" : "") + (follow ? " fonts following" : ""));
                    for (CountingGauge* g : {on, off}) {
                        g->set_Width(size);
                        g->set_Height(size);
                    }
                    EXPECT_EQ(Collision(on), "");
                    const std::size_t drawn = on->TickLabels().size();
                    largest = std::max(largest, drawn);
                    // Where all labels lie apart without the fit, it keeps them as they are.
                    if (!antiAliased && Apart(off)) {
                        EXPECT_EQ(on->TickLabels(), off->TickLabels());
                    }
                }
                // Not a fit that draws nothing: at the larger sizes labels are drawn.
                EXPECT_GE(largest, 5u) << look.name;
                delete on;
                delete off;
            }
}

// The fit is kept for captions of the same box and those the labels never
// meet; every caption still gets the fit that a gauge made afresh with it
// makes, where it reaches the labels too.
TEST_F(LabelsTest, ANewCaptionGetsTheFitAFreshGaugeMakes) {
    const char* const captions[] = {"1", "2", "12000 rpm", "a caption much wider than the dial it sits in",
                                    "3", "",  "-12.5",     "a caption much wider than the dial it sits on"};
    bool captionMattered = false;
    for (const Look& look : kLooks)
        for (const int size : {120, 200}) {
            CountingGauge* live = AddGauge();
            const auto setup = [&](CountingGauge* g) {
                look.setup(g);
                g->set_AvoidLabelCollisions(true);
                g->set_Width(size);
                g->set_Height(size);
            };
            setup(live);
            std::vector<TTickLabel> before;
            for (const char* caption : captions) {
                SCOPED_TRACE(std::string(look.name) + " at " + std::to_string(size) + ", caption '" +
                             caption + "'");
                live->set_Caption(caption);
                CountingGauge* fresh = AddGauge();
                setup(fresh);
                fresh->set_Caption(caption);
                EXPECT_EQ(live->TickLabels(), fresh->TickLabels());
                EXPECT_EQ(BitmapDifference(live->FBodyBmp, fresh->FBodyBmp), "");
                if (!before.empty() && live->TickLabels() != before) captionMattered = true;
                before = live->TickLabels();
                delete fresh;
            }
            delete live;
        }
    EXPECT_TRUE(captionMattered) << "no caption changed a fit: the table tests nothing";
}

TEST_F(LabelsTest, TheFitThinsAndShrinksOnlyWhereLabelsWouldMeet) {
    // The dense look at 300 px: without the fit the labels meet; with it every
    // so many are drawn, both ends among them, at a font not below 7 px.
    for (CountingGauge* g : {gauge}) {
        kLooks[5].setup(g);
        g->set_Width(300);
        g->set_Height(300);
    }
    EXPECT_NE(Collision(gauge), "");
    const std::vector<TTickLabel> all = gauge->TickLabels();
    gauge->set_AvoidLabelCollisions(true);
    const std::vector<TTickLabel> drawn = gauge->TickLabels();
    EXPECT_EQ(Collision(gauge), "");
    ASSERT_GE(drawn.size(), 3u);
    EXPECT_LT(drawn.size(), all.size());
    EXPECT_EQ(drawn.front().Value, 0);
    EXPECT_EQ(drawn.back().Value, 1000);
    // Every drawn label is one of the scale's, on one grid step.
    const double step = drawn[1].Value - drawn[0].Value;
    for (std::size_t i = 1; i + 1 < drawn.size(); ++i)
        EXPECT_NEAR(drawn[i].Value - drawn[i - 1].Value, step, 1e-9);
    for (const TTickLabel& l : drawn) EXPECT_GE(l.Box.Height(), 7);
    // Off again: all labels, as before.
    gauge->set_AvoidLabelCollisions(false);
    EXPECT_EQ(gauge->TickLabels(), all);
}

TEST_F(LabelsTest, LabelsStackedBeyondReadingAreThinnedEvenWithoutTheFit) {
    // The demo's gauge with a thousand main ticks: numbers of 64 digits lie
    // on one another by the hundred and are thinned at the font as set, every
    // so many on one grid step, none meeting another; the same count with
    // short numbers on a large gauge (each meeting a few neighbours) is drawn
    // whole.
    ApplyDemoLook(gauge);
    gauge->set_Width(413);
    gauge->set_Height(405);
    gauge->set_NumMainTicks(1000);
    gauge->set_Precision(64);
    const std::vector<TTickLabel> thinned = gauge->TickLabels();
    ASSERT_GE(thinned.size(), 2u);
    EXPECT_LT(thinned.size(), 100u);
    EXPECT_EQ(Collision(gauge), "");
    const int height = thinned.front().Box.Height();
    for (const TTickLabel& l : thinned) EXPECT_EQ(l.Box.Height(), height);

    gauge->set_Precision(4);
    gauge->set_NumMainTicks(200);
    gauge->set_Width(800);
    gauge->set_Height(800);
    EXPECT_NE(Collision(gauge), "");
    EXPECT_EQ(gauge->TickLabels().size(), 201u);
}

TEST_F(LabelsTest, LogarithmicLabelsThinToWholeDecades) {
    kLooks[4].setup(gauge);
    gauge->set_Width(185);
    gauge->set_Height(185);
    EXPECT_NE(Collision(gauge), "");
    gauge->set_AvoidLabelCollisions(true);
    EXPECT_EQ(Collision(gauge), "");
    // Not all sixteen fit even at 7 px; every decade does.
    EXPECT_EQ(Texts(gauge), (std::vector<std::string>{"1", "10", "100", "1k", "10k", "100k"}));
}

TEST_F(LabelsTest, FontsFollowTheDialsSize) {
    gauge->set_Caption("Caption");
    gauge->set_FontsFollowSize(true);
    const auto heights = [this](int size) {
        gauge->set_Width(size);
        gauge->set_Height(size);
        return std::make_pair(gauge->TickLabels().front().Box.Height(), gauge->CaptionBox().Height());
    };
    const auto small = heights(120), large = heights(480);
    EXPECT_GT(large.first, small.first * 3);
    EXPECT_GT(large.second, small.second * 2);
    // Off: the fonts as set at every size.
    gauge->set_FontsFollowSize(false);
    const auto fixedLarge = heights(480);
    EXPECT_EQ(heights(120), fixedLarge);
}

// What keeps the labels as drawn from fitting the dial: two labels that meet
// (when `apart` is asked for), or a label on the hub.
std::string Unfit(const cls_VelmorGauge* g, bool apart) {
    const std::vector<TTickLabel> labels = g->TickLabels();
    const TPoint c = g->PointForValue(0, 0);
    const int hub = g->get_HubRadius();
    const TRect hubBox(c.x - hub, c.y - hub, c.x + hub + 1, c.y + hub + 1);
    for (std::size_t a = 0; a < labels.size(); ++a) {
        if (Meet(labels[a].Box, hubBox)) return "'" + labels[a].Text + "' meets the hub";
        for (std::size_t b = a + 1; apart && b < labels.size(); ++b)
            if (Meet(labels[a].Box, labels[b].Box))
                return "'" + labels[a].Text + "' meets '" + labels[b].Text + "'";
    }
    return labels.empty() ? "no label drawn" : "";
}

// The radius the size hints are made from holds the labels as they are drawn
// there: with fonts following the size, in the font grown or shrunk at that
// radius. A large dial's labels grow and need more room than at the font as
// set; a small dial's shrink and need less.
TEST_F(LabelsTest, TheNeededRadiusHoldsTheLabelsInTheFontsAtThatRadius) {
    constexpr int kSetAt = 100;  // the radius at which a following font is as set
    for (const Look& look : kLooks)
        for (const bool apart : {false, true}) {
            SCOPED_TRACE(std::string(look.name) + (apart ? ", labels apart" : ""));
            CountingGauge* g = AddGauge();
            look.setup(g);
            g->set_AvoidLabelCollisions(false);
            g->set_FontsFollowSize(false);
            const int fixed = g->NeededRadius(apart);
            g->set_FontsFollowSize(true);
            const int followed = g->NeededRadius(apart);
            const TRect room = g->SizeForRadius(followed);
            g->set_Width(room.Right);
            g->set_Height(room.Bottom);
            EXPECT_EQ(Unfit(g, apart), "") << "radius " << followed << " (fonts as set: " << fixed << ")";
            if (fixed < kSetAt) {
                EXPECT_LE(followed, fixed);
            } else if (fixed > kSetAt) {
                EXPECT_GE(followed, fixed);
            }
            delete g;
        }
}

}  // namespace
}  // namespace velmor::test
