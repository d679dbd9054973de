// The Qt rules on top of the control's: properties that do not depend on the
// order they are set in, a current band that is always true, colours from
// the palette unless the program set them, the disabled look, a style
// sheet's background, the locale's numbers and the enums' one scope.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "signal_log.h"
#include "ui_gauge_form.h"
#include "velmor/GaugeWidget.h"

using velmor::GaugeWidget;
using Log = std::set<std::string>;

namespace {

// Serves both as the direction argument of std::nextafter in the expected limits and as a limit
// the setters must refuse.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// grab() paints the widget there and then, so a gauge that was never shown can be compared too.
// The fixed format makes two pictures comparable with == and gives each pixel a full alpha, as
// QColor::rgb() has it in Count.
QImage Picture(GaugeWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Counts exact matches only. A pixel blended at an antialiased edge is another colour, which is
// why the tests ask for more or fewer than a threshold instead of an exact area.
int Count(const QImage& image, const QColor& c) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == c.rgb();
    return n;
}

// The mean of each channel, rounded down by integer division: (250, 0, 250) with (50, 50, 50)
// gives (150, 25, 150).
QColor Half(const QColor& a, const QColor& b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

// A dark palette as programs make one: every role from a dark button colour.
QPalette Dark() {
    // The constructor takes the button colour first and then the window colour, so the Window role
    // is (43, 43, 43), the #2b2b2b expected in the signal log.
    QPalette p(QColor(60, 63, 65), QColor(43, 43, 43));
    p.setColor(QPalette::Midlight, QColor(70, 73, 75));
    p.setColor(QPalette::Mid, QColor(90, 90, 90));
    p.setColor(QPalette::WindowText, QColor(220, 220, 220));
    // The setColor calls without a group write to every group, so the Disabled entries have to
    // come after them or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::Midlight, QColor(50, 50, 50));
    return p;
}

// ---- Order ---------------------------------------------------------------------

TEST(GaugeWidgetOrder, AFormThatUicMadeGetsItsLimitsBandsValueAndFlags) {
    QWidget form;
    Ui::GaugeForm ui;
    ui.setupUi(&form);
    const GaugeWidget& g = *ui.gauge;
    EXPECT_EQ(g.minimum(), 200.0);
    EXPECT_EQ(g.maximum(), 300.0);
    EXPECT_EQ(g.lowBand(), 220.0);
    EXPECT_EQ(g.highBand(), 280.0);
    EXPECT_EQ(g.value(), 250.0);
    EXPECT_EQ(g.currentBand(), GaugeWidget::Mid);
    EXPECT_EQ(g.options(), GaugeWidget::ShowMainTicks | GaugeWidget::ShowHub);
}

// Runs the five setters in all 120 orders. Many pass through states that do not fit together, such
// as a value of 250 or a minimum of 200 while the maximum is still 100, and nothing set then may
// be lost or held to the old scale.
TEST(GaugeWidgetOrder, EveryOrderOfTheSettersGivesTheSameGauge) {
    const std::array<std::function<void(GaugeWidget&)>, 5> setters = {
        [](GaugeWidget& g) { g.setMinimum(200); }, [](GaugeWidget& g) { g.setMaximum(300); },
        [](GaugeWidget& g) { g.setLowBand(220); }, [](GaugeWidget& g) { g.setHighBand(280); },
        [](GaugeWidget& g) { g.setValue(250); },
    };
    GaugeWidget reference;
    reference.resize(240, 200);
    reference.setMaximum(300);
    reference.setMinimum(200);
    reference.setHighBand(280);
    reference.setLowBand(220);
    reference.setValue(250);
    // The picture also catches state that the getters do not show, such as a band drawn at a place
    // left over from an earlier limit.
    const QImage picture = Picture(reference);
    // Has to start in ascending order: std::next_permutation returns false when it wraps round to
    // that order, so a later start would skip the orders before it.
    std::array<int, 5> order = {0, 1, 2, 3, 4};
    do {
        GaugeWidget w;
        w.resize(240, 200);
        for (int i : order) setters[i](w);
        SCOPED_TRACE(::testing::PrintToString(order));
        EXPECT_EQ(w.minimum(), 200.0);
        EXPECT_EQ(w.maximum(), 300.0);
        EXPECT_EQ(w.lowBand(), 220.0);
        EXPECT_EQ(w.highBand(), 280.0);
        EXPECT_EQ(w.value(), 250.0);
        EXPECT_EQ(w.currentBand(), GaugeWidget::Mid);
        EXPECT_EQ(Picture(w), picture);
    } while (std::next_permutation(order.begin(), order.end()));
}

// Each case starts from the default scale of 0 to 100. The limit being set wins and the other
// gives way by one representable step, so a minimum of 150 puts the maximum at the next double
// above 150, about 2.8e-14 higher.
TEST(GaugeWidgetOrder, ALimitBeyondTheOtherMovesItByTheSmallestSpan) {
    struct Case {
        const char* what;
        std::function<void(GaugeWidget&)> act;
        double minimum, maximum;
    };
    const Case cases[] = {
        {"minimum above the maximum", [](GaugeWidget& g) { g.setMinimum(150); }, 150,
         std::nextafter(150.0, kInf)},
        {"minimum on the maximum", [](GaugeWidget& g) { g.setMinimum(100); }, 100,
         std::nextafter(100.0, kInf)},
        {"maximum below the minimum", [](GaugeWidget& g) { g.setMaximum(-5); }, std::nextafter(-5.0, -kInf),
         -5},
        // Near zero the control's own smallest span is the step.
        {"maximum on a minimum of 0", [](GaugeWidget& g) { g.setMaximum(0); },
         -velmor::cls_VelmorGauge::MinValueRange, 0},
        {"then a minimum back in range",
         [](GaugeWidget& g) {
             // Drags the minimum just below 0. The next call is then an ordinary move within range
             // and must leave the maximum at 0.
             g.setMaximum(0);
             g.setMinimum(-10);
         },
         -10, 0},
        // Refused by the control either way: nothing changes.
        {"NaN", [](GaugeWidget& g) { g.setMinimum(kNaN); }, 0, 100},
        {"an infinite minimum", [](GaugeWidget& g) { g.setMinimum(kInf); }, 0, 100},
        {"an infinite maximum", [](GaugeWidget& g) { g.setMaximum(-kInf); }, 0, 100},
        {"a span that is not finite",
         [](GaugeWidget& g) {
             g.setMinimum(-1e308);
             // The span would be 2e308, beyond the largest double of about 1.8e308, so this call
             // is refused and the maximum keeps its 100. The minimum set before it stays.
             g.setMaximum(1e308);
         },
         -1e308, 100},
        {"a move of the maximum whose span is not finite",
         [](GaugeWidget& g) {
             g.setMinimum(-1e308);
             // This would have to lift the maximum past 1e308 to make room. Refusing it must leave
             // both limits alone, not just the one named in the call.
             g.setMinimum(1e308);
         },
         -1e308, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GaugeWidget w;
        c.act(w);
        EXPECT_EQ(w.minimum(), c.minimum);
        EXPECT_EQ(w.maximum(), c.maximum);
        // The control has to hold the same minimum as the property, to the last bit.
        EXPECT_EQ(w.gauge()->get_FullScaleMin(), c.minimum);
        // The bands stay as set.
        EXPECT_EQ(w.lowBand(), 30.0);
        EXPECT_EQ(w.highBand(), 80.0);
    }
}

TEST(GaugeWidgetOrder, BandsBeyondTheScaleReadAsSetAndAreDrawnToItsEnds) {
    GaugeWidget w;  // bands at 30 and 80
    w.resize(240, 200);
    const QImage defaults = Picture(w);
    SignalLog log(&w);
    w.setMaximum(1);
    // Only the maximum is reported. The bands are held to the scale inside the control, and that
    // must not show as a change of the band properties.
    EXPECT_EQ(log.Take(), Log{"maximumChanged(1)"});
    EXPECT_EQ(w.lowBand(), 30.0);
    EXPECT_EQ(w.highBand(), 80.0);
    EXPECT_EQ(w.currentBand(), GaugeWidget::Low);
    // The control draws them held within the scale: as bands set at its end.
    EXPECT_EQ(w.gauge()->get_LowBand(), 1.0);
    EXPECT_EQ(w.gauge()->get_HighBand(), 1.0);
    // Reaches the same drawn state by another way, with both bands really set to 1, to compare the
    // pictures.
    GaugeWidget held;
    held.resize(240, 200);
    held.setHighBand(1);
    held.setLowBand(1);
    held.setMaximum(1);
    EXPECT_EQ(Picture(w), Picture(held));
    // Widening the scale brings the bands back to 30 and 80, which works only if the values as set
    // are kept apart from the ones held to the scale.
    w.setMaximum(100);
    EXPECT_EQ(Picture(w), defaults);
    // A band set on the control directly is the band.
    w.gauge()->set_HighBand(50);
    EXPECT_EQ(w.highBand(), 50.0);
    // The same rule at the lower end: 50 now lies below the scale, so the control draws it at 60
    // while the property still reads 50.
    w.setMinimum(60);
    EXPECT_EQ(w.highBand(), 50.0);
    EXPECT_EQ(w.gauge()->get_HighBand(), 60.0);
}

TEST(GaugeWidgetOrder, TheCurrentBandFollowsTheBandsAndTheValue) {
    GaugeWidget w;
    // Log is a set, so the comparisons below cover which signals came and with what values, but
    // not their order.
    SignalLog log(&w);
    w.setValue(50);
    EXPECT_EQ(log.Take(), (Log{"valueChanged(50)", "maxValueChanged(50)", "bandChanged(Mid)"}));
    w.setHighBand(40);
    // The value of 50 has not moved. It is now above the high band of 40, so the band changes
    // without a value assignment.
    EXPECT_EQ(w.currentBand(), GaugeWidget::High);
    EXPECT_EQ(log.Take(), (Log{"highBandChanged(40)", "bandChanged(High)"}));
    // The control keeps its own rule: it classifies on a value assignment.
    EXPECT_EQ(w.gauge()->get_CurrentBand(), velmor::bnMid);
    w.setLowBand(60);  // crossed bands: above the high one is high
    EXPECT_EQ(log.Take(), Log{"lowBandChanged(60)"});
    // With the high band at 90 the value of 50 is no longer above it, and the low band of 60 now
    // decides.
    w.setHighBand(90);
    EXPECT_EQ(log.Take(), (Log{"highBandChanged(90)", "bandChanged(Low)"}));
    w.setMinimum(-100);  // the limits move no band
    EXPECT_EQ(w.currentBand(), GaugeWidget::Low);
    EXPECT_EQ(log.Take(), Log{"minimumChanged(-100)"});
    // A value set on the control directly reports its band once, when the
    // control's own band changes (its event).
    w.gauge()->set_Value(95);
    EXPECT_EQ(log.Take(), Log{"bandChanged(High)"});
    w.resetHighBand();
    // The value of 95 is above 80 as it was above 90, so no bandChanged comes with the reset.
    EXPECT_EQ(log.Take(), (Log{"highBandChanged(80)"}));
    w.resetLowBand();
    EXPECT_EQ(w.lowBand(), 30.0);
}

// ---- Palette -------------------------------------------------------------------

TEST(GaugeWidgetPalette, ColoursTheProgramNeverSetFollowThePaletteAtOnce) {
    GaugeWidget w;
    w.setLook(GaugeWidget::Classic);  // the control's own colour roles
    w.resize(240, 200);
    const QPalette light = w.palette();
    // Compared by rgb() because QColor's == also looks at the colour spec and the 16-bit
    // components, which a style's palette need not share. The colours of Dark() are built from
    // 8-bit numbers and can be compared directly.
    EXPECT_EQ(w.displayColor().rgb(), light.color(QPalette::Midlight).rgb());
    EXPECT_EQ(w.bodyColor().rgb(), light.color(QPalette::Window).rgb());
    EXPECT_EQ(w.ticksColor().rgb(), light.color(QPalette::WindowText).rgb());
    EXPECT_EQ(w.hubColor().rgb(), light.color(QPalette::Mid).rgb());
    // The band colours come from no palette role, so this one has to outlast the palette change.
    const QColor green = w.lowBandColor();
    const QColor red(200, 0, 0);
    w.setPointerColor(red);
    w.setValue(50);
    // A colour set on the control directly is the program's too.
    w.gauge()->set_HubColor(vcl::RGB(0, 0, 255));

    // Attached after the setup, so that only signals caused by the palette are collected.
    SignalLog log(&w);
    const QPalette dark = Dark();
    w.setPalette(dark);
    EXPECT_EQ(w.displayColor(), dark.color(QPalette::Midlight));
    EXPECT_EQ(w.bodyColor(), dark.color(QPalette::Window));
    EXPECT_EQ(w.ticksColor(), dark.color(QPalette::WindowText));
    // The border and the hub both start from the Mid role. The hub was given its own blue above,
    // so only the border follows.
    EXPECT_EQ(w.borderColor(), dark.color(QPalette::Mid));
    EXPECT_EQ(w.pointerColor(), red);
    EXPECT_EQ(w.hubColor(), QColor(0, 0, 255));
    EXPECT_EQ(w.lowBandColor(), green);
    EXPECT_EQ(log.Take(), (Log{"bodyColorChanged(#2b2b2b)", "displayColorChanged(#46494b)",
                               "ticksColorChanged(#dcdcdc)", "borderColorChanged(#5a5a5a)"}));
    // Drawn at once, without a resize: the face, the ticks and numbers.
    const QImage shown = Picture(w);
    EXPECT_GT(Count(shown, dark.color(QPalette::Midlight)), 1000);
    EXPECT_GT(Count(shown, dark.color(QPalette::WindowText)), 50);
    EXPECT_LT(Count(shown, light.color(QPalette::Midlight)), 20) << "only where text blends";
    EXPECT_GT(Count(shown, red), 5);

    // A reset gives the palette's colour back.
    w.resetPointerColor();
    EXPECT_EQ(w.pointerColor(), dark.color(QPalette::WindowText));
    EXPECT_EQ(log.Take(), Log{"pointerColorChanged(#dcdcdc)"});
    EXPECT_EQ(Count(Picture(w), red), 0);
    // Back to the light palette: the light picture but for the program's hub.
    w.setPalette(light);
    // Built from nothing in the light palette, so a dark colour left behind in the first gauge
    // would show as a difference.
    GaugeWidget fresh;
    fresh.setLook(GaugeWidget::Classic);
    fresh.resize(240, 200);
    fresh.setValue(50);
    fresh.setHubColor(QColor(0, 0, 255));
    EXPECT_EQ(Picture(w), Picture(fresh));
}

TEST(GaugeWidgetPalette, TheApplicationsPaletteReachesAShownGauge) {
    // The application's palette is shared by the whole test program and has to be put back, or
    // later tests would start dark.
    const QPalette saved = QApplication::palette();
    GaugeWidget w;
    w.setLook(GaugeWidget::Classic);  // the control's own colour roles
    w.resize(240, 200);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::setPalette(Dark());
    // The widget's palette changes on the posted event.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.displayColor() == Dark().color(QPalette::Midlight); }, 2000));
    EXPECT_GT(Count(Picture(w), Dark().color(QPalette::Midlight)), 1000);
    QApplication::setPalette(saved);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.displayColor().rgb() == saved.color(QPalette::Midlight).rgb(); }, 2000));
}

// Greying mixes the program's and the default colours half and half with the disabled face. It
// happens in the drawing only, so the properties and their signals stay quiet.
TEST(GaugeWidgetPalette, ADisabledGaugeIsDrawnGreyed) {
    GaugeWidget w;
    w.setLook(GaugeWidget::Classic);  // the control's own colour roles
    w.resize(240, 200);
    w.setPalette(Dark());
    w.setValue(50);
    const QColor mine(250, 0, 250);
    w.setTicksColor(mine);
    const QImage enabled = Picture(w);
    SignalLog log(&w);
    w.setEnabled(false);
    EXPECT_EQ(log.Take(), Log{}) << "the properties keep their colours";
    EXPECT_EQ(w.ticksColor(), mine);
    const QImage disabled = Picture(w);
    const QColor face = Dark().color(QPalette::Disabled, QPalette::Midlight);
    EXPECT_GT(Count(disabled, face), 1000);
    EXPECT_EQ(Count(disabled, mine), 0);
    // The ticks' (250, 0, 250) on the face of (50, 50, 50) must come out as (150, 25, 150).
    EXPECT_GT(Count(disabled, Half(mine, face)), 10);
    EXPECT_EQ(Count(disabled, w.lowBandColor()), 0);
    EXPECT_GT(Count(disabled, Half(w.lowBandColor(), face)), 10);
    // A colour set meanwhile is drawn greyed too, and shown as set.
    w.setLowBandColor(QColor(0, 0, 250));
    EXPECT_EQ(w.lowBandColor(), QColor(0, 0, 250));
    EXPECT_GT(Count(Picture(w), Half(QColor(0, 0, 250), face)), 10);
    // Puts the default low band colour back, without which the last picture could not equal the
    // first.
    w.setLowBandColor(QColor(0x13, 0xAF, 0x13));
    w.setEnabled(true);
    EXPECT_EQ(Picture(w), enabled);
}

TEST(GaugeWidgetPalette, AStyleSheetsBackgroundIsDrawnAroundTheDial) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    // Made without a parent. Adding it to the window's layout hands it to the window, which
    // deletes it.
    auto* gauge = new GaugeWidget;
    gauge->setLook(GaugeWidget::Classic);  // a frame round the face
    layout->addWidget(gauge);
    window.resize(300, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QColor face = gauge->displayColor();
    // A style sheet selector writes the :: of a C++ scope as two hyphens.
    window.setStyleSheet(QStringLiteral("velmor--GaugeWidget { background: rgb(10, 100, 200); }"));
    QApplication::processEvents();
    const QImage shown = Picture(*gauge);
    // Two opposite corners, each the third pixel in from its edges, lie outside the round dial and
    // show the background.
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(10, 100, 200));
    EXPECT_EQ(shown.pixelColor(shown.width() - 3, shown.height() - 3), QColor(10, 100, 200));
    EXPECT_GT(Count(shown, face), 1000) << "the face stays";
}

// ---- Widget conventions and locale ---------------------------------------------

TEST(GaugeWidgetConventions, TheGaugeTakesTheRoomBesideALabel) {
    GaugeWidget alone;
    EXPECT_EQ(alone.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(alone.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("Oil pressure"));
    auto* gauge = new GaugeWidget;
    row->addWidget(label);
    row->addWidget(gauge);
    window.resize(800, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The label needs only its size hint. The 40 pixels leave room for the layout's margins and
    // spacing, and the rest must go to the expanding gauge.
    EXPECT_GT(gauge->width(), 800 - label->sizeHint().width() - 40);
}

TEST(GaugeWidgetConventions, TheNumbersAndTheValueTextFollowTheWidgetsLocale) {
    // A default-constructed QLocale is the current default, so it has to be taken before
    // setDefault replaces it.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    GaugeWidget w;
    w.resize(240, 200);
    w.setMaximum(1);
    w.setValue(0.85);
    EXPECT_EQ(w.valueText(), "0.85");
    EXPECT_EQ(w.gauge()->get_NumberFormat().DecimalSeparator, '.');
    const QImage c = Picture(w);
    w.setLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(w.valueText(), "0,85");
    EXPECT_EQ(w.gauge()->get_NumberFormat().DecimalSeparator, ',');
    EXPECT_EQ(w.gauge()->get_NumberFormat().ThousandSeparator, '.');
    // On a scale of 0 to 1 the tick numbers have decimals, so the new separator must change the
    // picture and not just the text.
    EXPECT_NE(Picture(w), c);
    w.setLocale(QLocale::c());
    EXPECT_EQ(Picture(w), c);
    // The default locale when the widget is made.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    GaugeWidget german;
    EXPECT_EQ(german.gauge()->get_NumberFormat().DecimalSeparator, ',');
    // The default locale is global as well and would reach the widgets of later tests.
    QLocale::setDefault(saved);
}

TEST(GaugeWidgetConventions, TheEnumsHaveTheWidgetsScopeEverywhere) {
    QString text;
    // The temporary QDebug writes out its text when it is destroyed at the end of this statement,
    // so the string is complete for the checks below.
    QDebug(&text) << GaugeWidget::High << GaugeWidget::Options(GaugeWidget::ShowHub);
    EXPECT_TRUE(text.contains("velmor::GaugeWidget::High")) << text.toStdString();
    EXPECT_TRUE(text.contains("velmor::GaugeWidget::Option")) << text.toStdString();
    EXPECT_FALSE(text.contains("GaugeQt")) << text.toStdString();
    const QMetaObject& meta = GaugeWidget::staticMetaObject;
    for (const char* name : {"Band", "Options"}) {
        // An unknown name gives index -1 and with it an invalid QMetaEnum, which the assertion
        // stops at before its scope is read.
        const QMetaEnum e = meta.enumerator(meta.indexOfEnumerator(name));
        ASSERT_TRUE(e.isValid()) << name;
        EXPECT_STREQ(e.scope(), "velmor::GaugeWidget") << name;
    }
    // Starts at propertyOffset() to pass over the properties inherited from QWidget, which do not
    // keep these rules.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty p = meta.property(i);
        EXPECT_TRUE(p.isFinal()) << p.name();
        // A read-only property, such as one worked out from others, has nothing to reset.
        if (p.isWritable()) {
            EXPECT_TRUE(p.isResettable()) << p.name();
        }
    }
}

}  // namespace
