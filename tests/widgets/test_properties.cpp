// GaugeWidget's properties and signals: each assignment signals exactly what
// it changed, once, with the new value; refused and unchanged assignments
// signal nothing; the control holds what the property says.
#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QTest>
#include <cmath>
#include <functional>
#include <limits>

#include "signal_log.h"
#include "velmor/GaugeWidget.h"

using velmor::GaugeWidget;
using Log = std::set<std::string>;

namespace {

// NaN serves two ends here: minimum and maximum refuse it, while setValue() takes it as "no
// value", so it stands both in refused columns and in accepted steps.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row drives a fresh widget through three assignments: `changed`, `changed` again, then
// `refused`. `changed` must differ from what the widget holds under the Classic look, since an
// equal value would signal nothing and fail the row.
struct PropertyCase {
    const char* name;
    // Its toString() also gives the expected signal argument: 12.5 becomes "valueChanged(12.5)". A
    // QVariantList converts to an empty text, so the list rows expect empty parentheses.
    QVariant changed;  // a value the control takes
    // {} makes an invalid QVariant and skips the refusal check. QColor() does not: it is a valid
    // QVariant holding an invalid colour, so those rows do test a refusal.
    QVariant refused;  // a value the control refuses (invalid: none)
    // A set, so the order in which the signals arrive is not compared. In the first row the value
    // rises from 0 to 12.5 and takes the largest value seen with it.
    Log also = {};     // what the change moves besides the property itself
};

// Every writable property: one accepted and, where the control has one, one
// refused value.
const PropertyCase kProperties[] = {
    {"value", 12.5, {}, {"maxValueChanged(12.5)"}},
    {"minimum", -10.0, kNaN},
    {"maximum", 250.0, kNaN},
    {"lowBand", 20.0, {}},
    {"highBand", 90.0, {}},
    {"caption", QString::fromUtf8("Drehzahl \xC3\xBC / min"), {}},
    {"precision", 6, {}},
    {"angleMin", 10, 400},
    {"angleRange", 200, 5},
    {"angleExceed", 12, 360},
    {"antiAliased", true, {}},
    {"dynamic", true, {}},
    {"numMainTicks", 8, 0},
    {"numSubTicks", 4, 0},
    {"lengthMainTicks", 20, {}},
    {"lengthSubTicks", 11, {}},
    {"bandThickness", 7, {}},
    {"pointerWidth", 3, {}},
    {"hubRadius", 9, {}},
    {"bodyColor", QColor(10, 20, 30), QColor()},
    {"displayColor", QColor(200, 210, 220), QColor()},
    {"ticksColor", QColor(1, 2, 3), QColor()},
    {"pointerColor", QColor(255, 0, 0), QColor()},
    {"hubColor", QColor(0, 255, 0), QColor()},
    {"borderColor", QColor(0, 0, 255), QColor()},
    {"lowBandColor", QColor(9, 8, 7), QColor()},
    {"midBandColor", QColor(90, 80, 70), QColor()},
    {"highBandColor", QColor(190, 180, 170), QColor()},
    {"ticksFont", QFont("DejaVu Sans", 11), {}},
    {"options",
     QVariant::fromValue(GaugeWidget::Options(GaugeWidget::ShowHub | GaugeWidget::ShowCaption)),
     {}},
    // A logarithmic type waits for a minimum above zero; it reads as set.
    {"scaleType", QVariant::fromValue(GaugeWidget::Logarithmic), 7},
    {"reversed", true, {}},
    {"tickValues", QVariantList{0.0, 25.0, 100.0}, QVariantList{kNaN}},
    {"bands",
     QVariantList{QVariantMap{{"from", 0.0}, {"to", 40.0}, {"color", QColor(0, 128, 0)}, {"name", "Normal"}}},
     QVariantList{QVariantMap{{"from", 50.0}, {"to", 10.0}}},
     {"bandIndexChanged(0)", "currentBandNameChanged(Normal)"}},
    {"tickLabelFormat",
     QString::fromUtf8("%1 \xC2\xB0"
                       "C"),
     {}},
    {"tickLabelNotation", QVariant::fromValue(GaugeWidget::SI), 7},
    {"valueTextFormat", QStringLiteral("%1 bar"), {}},
    {"valueTextNotation", QVariant::fromValue(GaugeWidget::Scientific), 7},
    {"avoidLabelCollisions", true, {}},
    {"fontsFollowSize", true, {}},
    {"pointerShape", QVariant::fromValue(velmor::GaugeNeedle::Tapered),
     QVariant::fromValue(static_cast<velmor::GaugeNeedle::Shape>(3))},
    {"springStiffness", 400.0, kNaN},
    {"springDamping", 20.0, -1.0},
    {"valueArc", true, {}},
    {"valueArcOrigin", 50.0, std::numeric_limits<double>::infinity()},  // beyond the scale: kept as set
    {"valueArcColor", QColor(1, 2, 3), {}},
    {"valueArcWidth", 9, 0},
    {"showOverRange", true, {}},
    {"overRangeColor", QColor(200, 100, 0), QColor()},
    {"staleAfterMs", 500, -1},
    {"staleColor", QColor(100, 100, 200), QColor()},
    {"peakHoldMs", 800, -1},
    {"peakDecay", 25.0, 0.0},
    {"setpoint", 40.0, std::numeric_limits<double>::infinity()},
    {"setpointColor", QColor(0, 128, 255), QColor()},
    {"interactive", true, {}},
    {"setpointStep", 2.5, 0.0},
    {"setpointMinimum", 10.0, std::numeric_limits<double>::infinity()},
    {"setpointMaximum", 90.0, -std::numeric_limits<double>::infinity()},
    {"readoutVisible", true, {}},
    {"pointerVisible", false, {}},
    {"readoutPlace", QVariant::fromValue(GaugeWidget::DialCentre),
     QVariant::fromValue(static_cast<GaugeWidget::ReadoutPlace>(2))},
    {"readoutUnits",
     QString::fromUtf8("\xC2\xB0"
                       "C"),
     {}},
};

// An unknown name gives index -1 and with it an invalid QMetaProperty, which the caller's
// isValid() check turns into a failure for a misspelled row.
QMetaProperty PropertyOf(const QObject& o, const char* name) {
    const QMetaObject* meta = o.metaObject();
    return meta->property(meta->indexOfProperty(name));
}

TEST(GaugeWidgetProperties, EachChangeSignalsOnceRefusedAndUnchangedOnesSignalNothing) {
    for (const PropertyCase& c : kProperties) {
        SCOPED_TRACE(c.name);
        // A new widget for each row, so that no row depends on what an earlier one left behind.
        GaugeWidget w;
        w.setLook(GaugeWidget::Classic);  // the control's own defaults, which the rows start from
        const QMetaProperty p = PropertyOf(w, c.name);
        // The notify signal is needed below to build the expected entry. A failed ASSERT leaves
        // the whole test, so the rows after it are not run.
        ASSERT_TRUE(p.isValid() && p.isWritable() && p.hasNotifySignal());
        // Attached only after setLook(), so that whatever the look changes does not count as a
        // signal of the row.
        SignalLog log(&w);

        ASSERT_TRUE(w.setProperty(c.name, c.changed));
        EXPECT_EQ(w.property(c.name), c.changed);
        Log expected = c.also;
        // The name comes from the meta object because it need not be the property's name plus
        // "Changed": currentBand, for one, notifies through bandChanged.
        expected.insert(p.notifySignal().name().toStdString() + "(" + c.changed.toString().toStdString() +
                        ")");
        // Take() has to empty the log as well, since the next check compares it with an empty set.
        EXPECT_EQ(log.Take(), expected);

        w.setProperty(c.name, c.changed);
        EXPECT_EQ(log.Take(), Log{}) << "unchanged";

        if (c.refused.isValid()) {
            // The result is ignored on purpose: setProperty() reports whether the value could be
            // passed to the setter, not whether the setter kept it. Reading the property back
            // shows that.
            w.setProperty(c.name, c.refused);
            // Compared with `changed` and not with the default: a refusal must keep the current
            // value, not reset it.
            EXPECT_EQ(w.property(c.name), c.changed) << "refused";
            EXPECT_EQ(log.Take(), Log{}) << "refused";
        }
    }
}

TEST(GaugeWidgetProperties, SignalsCarryTheNewValue) {
    GaugeWidget w;
    SignalLog log(&w);
    w.setCaption(QString::fromUtf8("\xEC\x95\x88\xEB\x85\x95"));
    w.setBodyColor(QColor(10, 20, 30));
    w.setAngleRange(90);
    // One Take() collects the signals of all three setters. A colour is logged by its hex name:
    // 10, 20, 30 is 0a, 14, 1e.
    EXPECT_EQ(log.Take(), (Log{"angleRangeChanged(90)", "bodyColorChanged(#0a141e)",
                               "captionChanged(\xEC\x95\x88\xEB\x85\x95)"}));
}

// Checks both directions: what is set on the widget is read from the control, and what is set on
// the control is read through the widget, which therefore must not answer from a stale copy.
TEST(GaugeWidgetProperties, TheControlHoldsWhatThePropertiesSay) {
    GaugeWidget w;
    velmor::cls_VelmorGauge* g = w.gauge();
    // Colours: the control's are 0x00BBGGRR.
    w.setPointerColor(QColor(0x12, 0x34, 0x56));
    // Red 0x12 goes to the lowest byte and blue 0x56 to the third, so the bytes appear reversed
    // against the QColor arguments.
    EXPECT_EQ(g->get_PointerColor(), 0x00563412u);
    g->set_HubColor(0x00ABCDEF);
    EXPECT_EQ(w.hubColor(), QColor(0xEF, 0xCD, 0xAB));
    // System colours read as the colour they draw with.
    g->set_DisplayColor(vcl::clBtnFace);
    // A system colour is a reference to a palette entry and holds no channels, so it has to be
    // resolved before red, green and blue are taken from it.
    const vcl::TColor face = vcl::ColorToRGB(vcl::clBtnFace);
    EXPECT_EQ(w.displayColor(), QColor(vcl::GetRValue(face), vcl::GetGValue(face), vcl::GetBValue(face)));
    // Text is UTF-8 in the control.
    w.setCaption(
        QString::fromUtf8("\xC2\xB0"
                          "C"));
    EXPECT_EQ(g->get_Caption(),
              "\xC2\xB0"
              "C");
    // The names of the full-scale limits and of the damped needle.
    w.setMaximum(500);
    // From 0 .. 100 the maximum goes up to 500 and the minimum down to -50. Neither crosses the
    // other, so neither pushes the other away.
    w.setMinimum(-50);
    w.setDynamic(true);
    EXPECT_EQ(g->get_FullScaleMax(), 500.0);
    EXPECT_EQ(g->get_FullScaleMin(), -50.0);
    EXPECT_TRUE(g->get_EnableDynamic());
    // Options: each flag is the control's option of the same name.
    w.setOptions(GaugeWidget::ShowTickNumbers | GaugeWidget::ShowMinMax);
    // An exact comparison: assigning the options replaces the whole set, and flags that were on
    // before must be gone.
    EXPECT_EQ(g->get_Options(), (velmor::TOptions{velmor::opShowTickNumbers, velmor::opShowMinMax}));
    g->set_Options(velmor::TOptions{velmor::opShowMinBand, velmor::opShowCaption});
    // The low band's flag pairs with opShowMinBand, so this pair has to be matched by meaning and
    // not by spelling.
    EXPECT_EQ(w.options(), GaugeWidget::ShowLowBand | GaugeWidget::ShowCaption);
    // The ticks font: family, size and style, the control's colour kept.
    const vcl::TColor ticksColour = g->get_TicksFont()->get_Color();
    // A QFont carries no colour, which is why the control's colour is read beforehand and compared
    // after the font is assigned.
    QFont f("DejaVu Serif", 13);
    f.setBold(true);
    f.setItalic(true);
    w.setTicksFont(f);
    EXPECT_EQ(g->get_TicksFont()->get_Name(), "DejaVu Serif");
    EXPECT_EQ(g->get_TicksFont()->get_Size(), 13);
    EXPECT_EQ(g->get_TicksFont()->get_Style(), (vcl::TFontStyles{vcl::fsBold, vcl::fsItalic}));
    EXPECT_EQ(g->get_TicksFont()->get_Color(), ticksColour);
    EXPECT_EQ(w.ticksFont(), f);
}

// A sequence of actions on one widget and what each must signal.
struct Step {
    const char* what;
    // Works on the widget as the earlier steps left it, so moving or removing a step changes what
    // the later ones must expect.
    std::function<void(GaugeWidget&)> action;
    // The complete set of signals for the step; {} demands that there be none.
    Log expected;
};

// The log is attached on entry, so the caller's own set-up of the widget is not seen. Taking the
// log after each step keeps one step's signals out of the next.
void RunSteps(GaugeWidget& w, const std::vector<Step>& steps) {
    SignalLog log(&w);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.action(w);
        // EXPECT and not ASSERT: after a mismatch the remaining steps still run, from the state
        // the widget really has.
        EXPECT_EQ(log.Take(), s.expected);
    }
}

TEST(GaugeWidgetProperties, ValuesSignalTheValueBandExtremesAndExceeding) {
    GaugeWidget w;  // 0 .. 100, bands at 30 and 80, value 0 (low)
    // 120 lies above both the band limit 80 and the scale's end 100, so band and over-range change
    // together. 130 stays on that side: only `exceeding` repeats. NaN moves neither the extremes
    // nor the band, so 40 is compared with the Low left by -5 and signals Mid. It signals no
    // extreme, as it lies within -5 .. 130, until resetExtremes() pulls both to 40.
    RunSteps(w, {
                    {"into the mid band",
                     [](GaugeWidget& g) { g.setValue(50); },
                     {"valueChanged(50)", "maxValueChanged(50)", "bandChanged(Mid)"}},
                    {"the same value", [](GaugeWidget& g) { g.setValue(50); }, {}},
                    {"above the scale",
                     [](GaugeWidget& g) { g.setValue(120); },
                     {"valueChanged(120)", "maxValueChanged(120)", "bandChanged(High)", "exceeding(120)",
                      "overRangeChanged(1)"}},
                    {"above it again",
                     [](GaugeWidget& g) { g.setValue(130); },
                     {"valueChanged(130)", "maxValueChanged(130)", "exceeding(130)"}},
                    {"below the scale",
                     [](GaugeWidget& g) { g.setValue(-5); },
                     {"valueChanged(-5)", "minValueChanged(-5)", "bandChanged(Low)", "exceeding(-5)",
                      "overRangeChanged(-1)"}},
                    {"no value",
                     [](GaugeWidget& g) { g.setValue(kNaN); },
                     {"valueChanged(nan)", "validValueChanged(false)", "overRangeChanged(0)"}},
                    {"no value again", [](GaugeWidget& g) { g.setValue(kNaN); }, {}},
                    {"a value again",
                     [](GaugeWidget& g) { g.setValue(40); },
                     {"valueChanged(40)", "validValueChanged(true)", "bandChanged(Mid)"}},
                    {"extremes restarted",
                     [](GaugeWidget& g) { g.resetExtremes(); },
                     {"maxValueChanged(40)", "minValueChanged(40)"}},
                    {"restarted again", [](GaugeWidget& g) { g.resetExtremes(); }, {}},
                });
    // Restarting the extremes leaves the band alone: 40 is still between 30 and 80.
    EXPECT_EQ(w.currentBand(), GaugeWidget::Mid);
}

// What a signal carrying `v` logs.
std::string Logged(const char* signal, double v) {
    // Uses QVariant's conversion because it keeps enough digits to tell neighbouring doubles
    // apart. std::to_string would print the double next to -20 as -20.000000.
    return std::string(signal) + "(" + QVariant(v).toString().toStdString() + ")";
}

TEST(GaugeWidgetProperties, AChangeThatMovesOtherPropertiesSignalsEachOfThem) {
    GaugeWidget w;                    // 0 .. 100, bands at 30 and 80
    w.setLook(GaugeWidget::Classic);  // a pointer width of 1
    const double inf = std::numeric_limits<double>::infinity();
    // The value stays 0 throughout. A limit that crosses the other pushes it to the next
    // representable double, so the scale is never empty: maximum -20 leaves 0 above it (1), then
    // minimum 40 leaves 0 below it (-1). With the high band at -1 the value 0 counts as High,
    // although it is also under the low band's 30. The last step signals nothing because the
    // Classic width is 1 already.
    RunSteps(
        w, {
               {"maximum below the minimum",
                [](GaugeWidget& g) { g.setMaximum(-20); },
                {"maximumChanged(-20)", Logged("minimumChanged", std::nextafter(-20.0, -inf)),
                 "overRangeChanged(1)"}},
               {"minimum above the maximum",
                [](GaugeWidget& g) { g.setMinimum(40); },
                {"minimumChanged(40)", Logged("maximumChanged", std::nextafter(40.0, inf)),
                 "overRangeChanged(-1)"}},
               {"the value's band after a band moved",
                [](GaugeWidget& g) { g.setHighBand(-1); },
                {"highBandChanged(-1)", "bandChanged(High)"}},
               {"a negative pointer width is stored as 1", [](GaugeWidget& g) { g.setPointerWidth(-3); }, {}},
           });
    // The bands stay as set whatever the limits.
    EXPECT_EQ(w.lowBand(), 30.0);
    // The bands are not ordered against each other either: the high one may lie below the low one.
    EXPECT_EQ(w.highBand(), -1.0);
}

TEST(GaugeWidgetProperties, ControlEventsSignalAlsoForChangesMadeOnTheControl) {
    GaugeWidget w;
    SignalLog log(&w);
    w.gauge()->set_Value(90);
    // 90 passes the high band's 80. valueChanged is absent, as it comes with the widget's own
    // setter and not with a change made on the control.
    EXPECT_EQ(log.Take(), Log{"bandChanged(High)"});
    w.gauge()->set_Value(101);
    // The band is High already, so passing 100 adds only `exceeding`.
    EXPECT_EQ(log.Take(), Log{"exceeding(101)"});
}

TEST(GaugeWidgetProperties, ALeftPressSignalsTheScaleValueAndAngleUnderThePointer) {
    GaugeWidget w;
    w.resize(225, 180);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QSignalSpy clicked(&w, &GaugeWidget::clicked);
    // The default arc runs from 30 to 150 degrees over 0 .. 100: straight
    // above the centre is 90 degrees, the value 50.
    velmor::cls_VelmorGauge* g = w.gauge();
    // x = 112 is the middle column of a widget 225 wide. The right button at the same point must
    // not signal.
    QTest::mousePress(&w, Qt::RightButton, {}, QPoint(112, 40));
    EXPECT_EQ(clicked.count(), 0);
    clicked.clear();
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(112, 40));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(112, 40));
    // Press and release together make one signal.
    ASSERT_EQ(clicked.count(), 1);
    // The centre lies at half a pixel, so the hit is not exact. 120 degrees carry 100 units, so
    // one unit of tolerance is 1.2 degrees.
    EXPECT_NEAR(clicked.at(0).at(0).toDouble(), 50.0, 1.0);
    EXPECT_EQ(clicked.at(0).at(1).toInt(), 90);
    // Compared exactly: the signal passes on the control's own figure without computing it again.
    EXPECT_EQ(clicked.at(0).at(0).toDouble(), g->get_ClickedValue());
}

TEST(GaugeWidgetProperties, MetaObjectDescribesTheEnumsAndTheSignalSignature) {
    const QMetaObject& meta = GaugeWidget::staticMetaObject;
    const QMetaProperty band = meta.property(meta.indexOfProperty("currentBand"));
    ASSERT_TRUE(band.isEnumType());
    EXPECT_FALSE(band.isWritable());
    EXPECT_STREQ(band.enumerator().valueToKey(GaugeWidget::High), "High");
    // The argument type is spelled with its full scope, since string-based connections match
    // signatures by their text.
    EXPECT_STREQ(band.notifySignal().methodSignature().constData(), "bandChanged(velmor::GaugeWidget::Band)");
    const QMetaProperty options = meta.property(meta.indexOfProperty("options"));
    ASSERT_TRUE(options.isFlagType());
    // keysToValue() splits the text at "|" and combines the flags, the form in which a .ui file
    // stores them.
    EXPECT_EQ(options.enumerator().keysToValue("ShowHub|ShowCaption"),
              GaugeWidget::ShowHub | GaugeWidget::ShowCaption);
    // These three follow from the values assigned, so they can be read and watched but not
    // written.
    for (const char* name : {"validValue", "maxValue", "minValue"}) {
        const QMetaProperty p = meta.property(meta.indexOfProperty(name));
        EXPECT_TRUE(p.isValid() && !p.isWritable() && p.hasNotifySignal()) << name;
    }
    // The setters are slots: string connections and QMetaObject::invokeMethod reach them.
    GaugeWidget w;
    // Called from the widget's own thread, the invocation is direct, so the value can be read on
    // the next line without running an event loop.
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "setValue", Q_ARG(double, 77.0)));
    EXPECT_EQ(w.value(), 77.0);
}

}  // namespace
