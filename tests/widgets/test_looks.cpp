// The look presets: Classic is the control's own look; Modern (the default)
// and Flat fill only what the program never set, in any order; the dial
// fills the widget; the colours read against the face in light and dark
// palettes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "velmor/GaugeWidget.h"

using velmor::GaugeWidget;

namespace {

QImage Picture(GaugeWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// WCAG 2: relative luminance and contrast ratio.
double Luminance(const QColor& c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

QPalette Light() {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

// A dark desktop theme's palette.
QPalette Dark() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x2B, 0x2D, 0x31));
    p.setColor(QPalette::WindowText, QColor(0xE8, 0xEA, 0xED));
    p.setColor(QPalette::Base, QColor(0x1E, 0x20, 0x24));
    p.setColor(QPalette::Text, QColor(0xE8, 0xEA, 0xED));
    p.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
    p.setColor(QPalette::Midlight, QColor(0x3A, 0x3D, 0x42));
    p.setColor(QPalette::Mid, QColor(0x55, 0x58, 0x5E));
    return p;
}

// A dark palette that a program derives from two colours, whose highlight
// and text are left as the derivation makes them.
QPalette Derived() { return QPalette(QColor(60, 63, 65), QColor(43, 43, 43)); }

// ---- Classic ------------------------------------------------------------------------

TEST(GaugeLooks, ClassicIsTheControlsOwnLookAndComesBackWhole) {
    velmor::cls_VelmorGauge bare(nullptr);
    GaugeWidget w;
    w.resize(260, 200);
    w.setValue(64);
    EXPECT_EQ(w.look(), GaugeWidget::Modern) << "the default";
    w.setLook(GaugeWidget::Classic);
    const velmor::cls_VelmorGauge& g = *w.gauge();
    // Every setting the looks touch, as a control has it.
    EXPECT_EQ(g.get_AngleMin(), bare.get_AngleMin());
    EXPECT_EQ(g.get_AngleRange(), bare.get_AngleRange());
    EXPECT_EQ(g.get_AntiAliased(), bare.get_AntiAliased());
    EXPECT_EQ(g.get_NumMainTicks(), bare.get_NumMainTicks());
    EXPECT_EQ(g.get_LengthMainTicks(), bare.get_LengthMainTicks());
    EXPECT_EQ(g.get_LengthSubTicks(), bare.get_LengthSubTicks());
    EXPECT_EQ(g.get_BandThickness(), bare.get_BandThickness());
    EXPECT_EQ(g.get_PointerWidth(), bare.get_PointerWidth());
    EXPECT_EQ(g.get_HubRadius(), bare.get_HubRadius());
    EXPECT_EQ(g.get_Options(), bare.get_Options());
    EXPECT_EQ(g.get_AvoidLabelCollisions(), bare.get_AvoidLabelCollisions());
    EXPECT_EQ(g.get_FontsFollowSize(), bare.get_FontsFollowSize());
    EXPECT_EQ(g.get_KeepInside(), bare.get_KeepInside());
    EXPECT_EQ(g.get_MarginLeft(), bare.get_MarginLeft());
    EXPECT_EQ(g.get_MarginBottom(), bare.get_MarginBottom());
    EXPECT_EQ(g.get_Padding(), bare.get_Padding());
    EXPECT_EQ(g.get_BevelInner(), bare.get_BevelInner());
    EXPECT_EQ(g.get_BevelOuter(), bare.get_BevelOuter());
    EXPECT_EQ(g.get_PointerShape(), bare.get_PointerShape());
    EXPECT_EQ(g.get_ValueArc(), bare.get_ValueArc());
    EXPECT_EQ(g.get_ValueArcWidth(), bare.get_ValueArcWidth());
    EXPECT_EQ(g.get_ValueArcColor(), bare.get_ValueArcColor());
    EXPECT_EQ(g.get_LowBandColor(), bare.get_LowBandColor());
    EXPECT_EQ(g.get_HighBandColor(), bare.get_HighBandColor());
    EXPECT_EQ(w.displayColor().rgb(), w.palette().color(QPalette::Midlight).rgb());
    EXPECT_EQ(w.pointerColor().rgb(), w.palette().color(QPalette::WindowText).rgb());

    // Through the other looks and back: the same picture as a gauge made
    // Classic at once.
    const QImage classic = Picture(w);
    w.setLook(GaugeWidget::Flat);
    EXPECT_NE(Picture(w), classic);
    w.setLook(GaugeWidget::Modern);
    w.setLook(GaugeWidget::Classic);
    EXPECT_EQ(Picture(w), classic);
}

// ---- Marks ----------------------------------------------------------------------------

TEST(GaugeLooks, ALookFillsOnlyWhatTheProgramNeverSetInAnyOrder) {
    // What a form sets, before or after its look.
    const auto program = [](GaugeWidget& g) {
        g.setAngleRange(200);
        g.setAntiAliased(false);
        g.setLowBandColor(QColor(10, 20, 200));
        g.setValue(40);
    };
    for (const GaugeWidget::Look look : {GaugeWidget::Classic, GaugeWidget::Modern, GaugeWidget::Flat}) {
        SCOPED_TRACE(static_cast<int>(look));
        GaugeWidget before, after;
        before.resize(240, 200);
        after.resize(240, 200);
        before.setLook(look);
        program(before);
        program(after);
        after.setLook(look);
        EXPECT_EQ(after.angleRange(), 200);
        EXPECT_FALSE(after.antiAliased());
        EXPECT_EQ(after.lowBandColor(), QColor(10, 20, 200));
        EXPECT_EQ(Picture(before), Picture(after));
    }

    GaugeWidget w;
    w.setBandThickness(9);
    // A setting without a property, set on the control, stays the program's.
    w.gauge()->set_Padding(17);
    w.setLook(GaugeWidget::Flat);
    EXPECT_EQ(w.bandThickness(), 9);
    EXPECT_EQ(w.gauge()->get_Padding(), 17);
    EXPECT_EQ(w.numMainTicks(), 1) << "Flat's";
    // A reset gives the property the look's value; resetLook the default look.
    w.resetBandThickness();
    EXPECT_EQ(w.bandThickness(), 2);
    w.resetLook();
    EXPECT_EQ(w.look(), GaugeWidget::Modern);
    EXPECT_EQ(w.bandThickness(), 6);
    EXPECT_EQ(w.numMainTicks(), 10);
    // An unknown look is refused.
    w.setLook(static_cast<GaugeWidget::Look>(7));
    EXPECT_EQ(w.look(), GaugeWidget::Modern);
}

// The margins and padding a look gives the control do not all fit a gauge of
// the smallest size (40 pixels), which the control turns down; once the gauge is large enough
// they are there, however small it was when the look (or a setpoint, which
// widens the padding) came.
TEST(GaugeLooks, ALooksMarginsComeWhateverTheSizeWasWhenTheLookCame) {
    const auto margins = [](const GaugeWidget& g) {
        const velmor::cls_VelmorGauge& c = *g.gauge();
        return std::vector<int>{c.get_MarginLeft(), c.get_MarginTop(), c.get_MarginRight(),
                                c.get_MarginBottom(), c.get_Padding()};
    };
    using L = GaugeWidget::Look;
    const struct {
        L from, to;
        QSize small;
        bool setpoint;
    } cases[] = {
        {L::Modern, L::Classic, {40, 40}, false}, {L::Modern, L::Classic, {40, 90}, false},
        {L::Flat, L::Classic, {90, 40}, false},   {L::Classic, L::Modern, {40, 40}, false},
        {L::Classic, L::Flat, {41, 40}, false},   {L::Modern, L::Modern, {40, 40}, true},
        {L::Classic, L::Flat, {40, 40}, true},    {L::Modern, L::Classic, {40, 40}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.from) << " -> " << static_cast<int>(c.to) << " at "
                     << c.small.width() << "x" << c.small.height() << (c.setpoint ? " with a setpoint" : ""));
        // In a shown window, where a child takes any size at once.
        QWidget window;
        window.resize(300, 260);
        GaugeWidget live(&window), fresh(&window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        live.setLook(c.from);
        live.resize(c.small);
        ASSERT_EQ(live.gauge()->get_Width(), c.small.width());
        live.setLook(c.to);
        if (c.setpoint) live.setSetpoint(40);
        live.resize(240, 200);
        fresh.resize(240, 200);
        fresh.setLook(c.to);
        if (c.setpoint) fresh.setSetpoint(40);
        EXPECT_EQ(margins(live), margins(fresh));
        EXPECT_EQ(Picture(live), Picture(fresh));
        // And back to the first look at the small size, then large again.
        live.resize(c.small);
        live.setLook(c.from);
        live.resize(240, 200);
        fresh.setLook(c.from);
        EXPECT_EQ(margins(live), margins(fresh));
        EXPECT_EQ(Picture(live), Picture(fresh));
    }

    // A margin the program set on the control itself stays its own through
    // the look's change at a small size and the resize after it.
    QWidget window;
    window.resize(300, 260);
    GaugeWidget own(&window), classic(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    own.resize(240, 200);
    classic.resize(240, 200);
    classic.setLook(L::Classic);
    own.gauge()->set_MarginLeft(7);
    own.resize(40, 40);
    own.setLook(L::Classic);
    own.resize(240, 200);
    std::vector<int> expected = margins(classic);
    expected[0] = 7;
    EXPECT_EQ(margins(own), expected);
}

TEST(GaugeLooks, ALookChangeSignalsEachPropertyItMoves) {
    GaugeWidget w;
    QStringList seen;
    QObject::connect(&w, &GaugeWidget::lookChanged, &w, [&] { seen << QStringLiteral("look"); });
    QObject::connect(&w, &GaugeWidget::antiAliasedChanged, &w,
                     [&](bool on) { seen << QStringLiteral("antiAliased %1").arg(on); });
    QObject::connect(&w, &GaugeWidget::displayColorChanged, &w, [&] { seen << QStringLiteral("display"); });
    w.setLook(GaugeWidget::Modern);
    EXPECT_TRUE(seen.isEmpty()) << "unchanged";
    w.setLook(GaugeWidget::Classic);
    EXPECT_TRUE(seen.contains(QStringLiteral("look")));
    EXPECT_TRUE(seen.contains(QStringLiteral("antiAliased 0")));
    EXPECT_TRUE(seen.contains(QStringLiteral("display")));
}

// ---- Room -----------------------------------------------------------------------------

TEST(GaugeLooks, TheDialFillsTheWidgetAndNoLabelMeetsTheBandRing) {
    // From a thumbnail to a wall display: the fonts grow with the dial, the
    // ticks do not, and the labels keep clear of the ring all the same. Below
    // 120 pixels the frame's few pixels of padding take more than a tenth of
    // the side and the fit may leave every label out: there only the ring's
    // gap is checked.
    const struct {
        QSize size;
        bool roomy;  // the dial fills the widget, two labels at least
    } sizes[] = {{{40, 40}, false},   {{64, 48}, false},   {{120, 120}, true}, {{200, 150}, true},
                 {{400, 250}, true},  {{160, 320}, true},  {{640, 480}, true}, {{800, 600}, true},
                 {{1200, 900}, true}, {{2000, 1500}, true}};
    // The least room between a label's box and the band ring.
    constexpr double kGap = 3.0;
    for (const GaugeWidget::Look look : {GaugeWidget::Modern, GaugeWidget::Flat}) {
        for (const int span : {180, 240, 270, 300}) {
            for (const auto& [size, roomy] : sizes) {
                SCOPED_TRACE(testing::Message() << "look " << look << ", " << span << " degrees, "
                                                << size.width() << "x" << size.height());
                GaugeWidget w;
                w.setLook(look);
                w.setAngleRange(span);
                w.setAngleMin(90 - span / 2);  // centred on top
                w.setMaximum(250);
                w.setCaption(QStringLiteral("km/h"));
                w.resize(size);
                (void)Picture(w);  // drawn: the labels are as drawn last
                const QPointF centre = w.pointForValue(0, 0.0);
                const QPointF rim = w.pointForValue(0, 1.0);
                const double radius = std::hypot(rim.x() - centre.x(), rim.y() - centre.y());
                if (roomy) {
                    EXPECT_GE(radius, 0.45 * std::min(size.width(), size.height()));
                }
                const double ring = radius - w.bandThickness() / 2.0;
                const QList<velmor::GaugeTickLabel> labels = w.tickLabelList();
                if (roomy) {
                    EXPECT_GE(labels.size(), 2);
                }
                for (const velmor::GaugeTickLabel& l : labels) {
                    for (const QPointF corner :
                         {QPointF(l.box.left(), l.box.top()), QPointF(l.box.right() + 1, l.box.top()),
                          QPointF(l.box.left(), l.box.bottom() + 1),
                          QPointF(l.box.right() + 1, l.box.bottom() + 1)}) {
                        EXPECT_LE(std::hypot(corner.x() - centre.x(), corner.y() - centre.y()), ring - kGap)
                            << l.text.toStdString();
                    }
                }
            }
        }
    }
}

// Every arc, from a narrow one to the full circle, at any start and in
// either direction, in rooms wide, tall and small: nothing of the dial
// reaches the widget's edges (the edge pixels are the face's, the labels'
// boxes, the hub and the caption lie inside with a pixel to spare, the
// readout too, as the pixels it alone changes), with the needle at either
// end of its travel, and the dial still fills the room.
TEST(GaugeLooks, EveryArcLiesInsideTheWidgetAndFillsIt) {
    const struct {
        int start, span;
        bool reversed;
    } arcs[] = {{68, 45, false},  {270, 45, true},   {0, 90, false},  {90, 90, true},    {200, 90, false},
                {45, 90, false},  {30, 120, false},  {0, 180, true},  {180, 180, false}, {-45, 270, false},
                {120, 270, true}, {-60, 300, false}, {0, 360, false}, {90, 360, true}};
    const struct {
        QSize size;
        bool roomy;  // the labels fit: the dial fills the room
    } sizes[] = {
        {{80, 60}, false}, {{120, 120}, true}, {{320, 180}, true}, {{150, 400}, true}, {{640, 480}, true}};
    constexpr int kEdge = 2;  // the widget's outermost pixels that stay the face's
    for (const GaugeWidget::Look look : {GaugeWidget::Modern, GaugeWidget::Flat}) {
        for (const auto& arc : arcs) {
            for (const auto& [size, roomy] : sizes) {
                GaugeWidget w;
                w.setLook(look);
                w.setAngleMin(arc.start);
                w.setAngleRange(arc.span);
                w.setReversed(arc.reversed);
                w.setMaximum(250);
                w.setCaption(QStringLiteral("km/h"));
                w.setReadoutUnits(QStringLiteral("km/h"));
                w.resize(size);
                const QRect inside = w.rect().adjusted(1, 1, -1, -1);
                const QColor face = w.displayColor();
                for (const double value : {-20.0, 270.0}) {
                    SCOPED_TRACE(testing::Message()
                                 << "look " << look << ", from " << arc.start << " over " << arc.span
                                 << (arc.reversed ? " reversed" : "") << ", " << size.width() << "x"
                                 << size.height() << ", value " << value);
                    w.setValue(value);
                    const QImage picture = Picture(w);
                    int touched = 0;
                    for (int y = 0; y < picture.height(); ++y)
                        for (int x = 0; x < picture.width(); ++x) {
                            const bool edge = x < kEdge || y < kEdge || x >= picture.width() - kEdge ||
                                              y >= picture.height() - kEdge;
                            if (edge && picture.pixelColor(x, y) != face) ++touched;
                        }
                    EXPECT_EQ(touched, 0) << "edge pixels drawn on";
                    for (const velmor::GaugeTickLabel& l : w.tickLabelList())
                        EXPECT_TRUE(inside.contains(l.box)) << l.text.toStdString();
                    const QPointF centre = w.pointForValue(0, 0.0);
                    const QPointF rim = w.pointForValue(0, 1.0);
                    const double hub = w.hubRadius();
                    EXPECT_TRUE(inside.contains(
                        QRectF(centre.x() - hub, centre.y() - hub, 2 * hub, 2 * hub).toAlignedRect()))
                        << "the hub";
                    const velmor::TRect caption = w.gauge()->CaptionBox();
                    EXPECT_TRUE(inside.contains(QRect(QPoint(caption.Left, caption.Top),
                                                      QPoint(caption.Right - 1, caption.Bottom - 1))))
                        << "the caption";
                    // The readout: the pixels it alone changes.
                    w.gauge()->set_ReadoutVisible(false);
                    const QImage without = Picture(w);
                    w.gauge()->set_ReadoutVisible(true);
                    QRect readout;
                    for (int y = 0; y < picture.height(); ++y)
                        for (int x = 0; x < picture.width(); ++x)
                            if (picture.pixel(x, y) != without.pixel(x, y)) readout |= QRect(x, y, 1, 1);
                    EXPECT_FALSE(readout.isEmpty()) << "a readout";
                    EXPECT_TRUE(inside.contains(readout)) << "the readout";
                    if (roomy) {
                        const double radius = std::hypot(rim.x() - centre.x(), rim.y() - centre.y());
                        EXPECT_GE(radius, 0.4 * std::min(size.width(), size.height()));
                        // Both ends' labels, but on a full circle where Flat's two lie on one spot.
                        EXPECT_GE(w.tickLabelList().size(),
                                  look == GaugeWidget::Flat && arc.span == 360 ? 1 : 2);
                    }
                }
            }
        }
    }
}

// Flat's value is its arc and its big number: no needle crosses the number.
// With the arc and the readout off, two values give the same picture in
// Flat (nothing else moves) and different ones in Modern (its needle).
TEST(GaugeLooks, FlatShowsTheValueByItsArcAndNumberWithoutANeedle) {
    for (const GaugeWidget::Look look : {GaugeWidget::Flat, GaugeWidget::Modern}) {
        SCOPED_TRACE(static_cast<int>(look));
        GaugeWidget w;
        w.setLook(look);
        w.resize(300, 260);
        EXPECT_EQ(w.pointerVisible(), look != GaugeWidget::Flat);
        w.setValueArc(false);
        w.setReadoutVisible(false);
        w.setValue(20);
        const QImage low = Picture(w);
        w.setValue(60);
        EXPECT_EQ(Picture(w) == low, look == GaugeWidget::Flat);
    }
    // A needle the program asks for comes back in Flat.
    GaugeWidget w;
    w.setLook(GaugeWidget::Flat);
    w.resize(300, 260);
    w.setValue(20);
    const QImage without = Picture(w);
    w.setPointerVisible(true);
    EXPECT_NE(Picture(w), without);
    w.resetPointerVisible();
    EXPECT_FALSE(w.pointerVisible());
    EXPECT_EQ(Picture(w), without);
}

// ---- Contrast -------------------------------------------------------------------------

TEST(GaugeLooks, TextTicksNeedleAndBandsReadAgainstTheFaceInLightAndDarkPalettes) {
    const struct {
        const char* name;
        QPalette palette;
    } palettes[] = {{"light", Light()}, {"dark", Dark()}, {"derived dark", Derived()}};
    for (const GaugeWidget::Look look : {GaugeWidget::Classic, GaugeWidget::Modern, GaugeWidget::Flat}) {
        for (const auto& p : palettes) {
            SCOPED_TRACE(testing::Message() << "look " << look << ", " << p.name);
            GaugeWidget w;
            w.setPalette(p.palette);
            w.setLook(look);
            const QColor face = w.displayColor();
            EXPECT_GE(Contrast(w.ticksColor(), face), 4.5);
            EXPECT_GE(Contrast(velmor::GaugeQt::ToQColor(w.gauge()->get_TicksFont()->get_Color()), face), 4.5)
                << "the numbers";
            EXPECT_GE(Contrast(velmor::GaugeQt::ToQColor(w.gauge()->get_Font()->get_Color()), face), 4.5)
                << "the caption";
            EXPECT_GE(Contrast(w.pointerColor(), face), 3.0);
            if (look == GaugeWidget::Classic) continue;  // the bands keep the control's colours
            EXPECT_EQ(w.hubColor(), w.pointerColor());
            if (look == GaugeWidget::Flat) {
                // The value arc carries the value; the bands are its quiet track.
                EXPECT_GE(Contrast(velmor::GaugeQt::ToQColor(w.gauge()->get_ValueArcColor()), face), 3.0);
                continue;
            }
            EXPECT_GE(Contrast(w.lowBandColor(), face), 3.0);
            EXPECT_GE(Contrast(w.midBandColor(), face), 3.0);
            EXPECT_GE(Contrast(w.highBandColor(), face), 3.0);
        }
    }
}

// The readout as drawn: Modern and Flat show it, and its glyphs' cores read
// at 4.5:1 against the face in every palette (the pixels that the readout
// alone changes, smoothed edges and all; the most contrasting of them is
// the text colour itself).
TEST(GaugeLooks, TheReadoutIsShownAndReadsAgainstTheFace) {
    const struct {
        const char* name;
        QPalette palette;
    } palettes[] = {{"light", Light()}, {"dark", Dark()}, {"derived dark", Derived()}};
    for (const GaugeWidget::Look look : {GaugeWidget::Modern, GaugeWidget::Flat}) {
        for (const auto& p : palettes) {
            SCOPED_TRACE(testing::Message() << "look " << look << ", " << p.name);
            GaugeWidget w;
            w.setPalette(p.palette);
            w.setLook(look);
            w.resize(320, 280);
            w.setValue(20);
            ASSERT_TRUE(w.gauge()->get_ReadoutVisible());
            const QImage with = Picture(w);
            w.gauge()->set_ReadoutVisible(false);
            const QImage without = Picture(w);
            const QColor face = w.displayColor();
            double best = 0;
            int changed = 0;
            for (int y = 0; y < with.height(); ++y)
                for (int x = 0; x < with.width(); ++x) {
                    if (with.pixel(x, y) == without.pixel(x, y)) continue;
                    ++changed;
                    best = std::max(best, Contrast(QColor(with.pixel(x, y)), face));
                }
            EXPECT_GT(changed, 20);
            EXPECT_GE(best, 4.5);
        }
    }
}

TEST(GaugeLooks, TheLooksColoursFollowANewPaletteAtOnce) {
    GaugeWidget w;
    w.resize(240, 200);
    w.setPalette(Light());
    EXPECT_EQ(w.displayColor(), Light().color(QPalette::Base));
    const QColor lightGreen = w.lowBandColor();
    w.setPalette(Dark());
    EXPECT_EQ(w.displayColor(), Dark().color(QPalette::Base));
    EXPECT_EQ(w.ticksColor(), Dark().color(QPalette::Text));
    EXPECT_EQ(w.pointerColor(), Dark().color(QPalette::Highlight));
    EXPECT_NE(w.lowBandColor(), lightGreen) << "a green for a dark face";
    const QImage shown = Picture(w);
    EXPECT_EQ(shown.pixelColor(1, 1), Dark().color(QPalette::Base)) << "the face fills the widget";
}

}  // namespace
