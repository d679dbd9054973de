// GaugeWidget's indicators: the value's arc, the over-range tell-tale with
// overRange, and the stale value with its signal (on the control's clock,
// which a test can set).
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "velmor/GaugeWidget.h"

using velmor::GaugeWidget;

namespace {

QImage Grab(GaugeWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace

TEST(GaugeWidgetIndicators, TheValueArcDrawsAsTheControlsAndTakesTheBandsColourUnlessSet) {
    GaugeWidget w, ref;
    w.resize(300, 240);
    ref.resize(300, 240);
    velmor::cls_VelmorGauge& r = *ref.gauge();
    w.setValue(60);
    r.set_Value(60);
    w.setValueArc(true);
    w.setValueArcOrigin(20);
    w.setValueArcWidth(8);
    r.set_ValueArc(true);
    r.set_ValueArcOrigin(20);
    r.set_ValueArcWidth(8);
    EXPECT_FALSE(w.valueArcColor().isValid()) << "the band's colour";
    EXPECT_TRUE(Grab(w) == Grab(ref));
    w.setValueArcColor(QColor(0, 0, 255));
    r.set_ValueArcColor(vcl::RGB(0, 0, 255));
    EXPECT_TRUE(Grab(w) == Grab(ref));
    // An invalid colour gives the band's colour again, as the reset does.
    w.setValueArcColor(QColor());
    EXPECT_EQ(w.gauge()->get_ValueArcColor(), vcl::clNone);
    w.setValueArcColor(QColor(1, 2, 3));
    w.resetValueArcColor();
    EXPECT_EQ(w.gauge()->get_ValueArcColor(), vcl::clNone);
    // Infinities are refused; an origin beyond the scale is kept as set and
    // drawn at the scale's end. NaN is the minimum again.
    for (const double v :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        w.setValueArcOrigin(v);
        EXPECT_EQ(w.valueArcOrigin(), 20.0) << v;
    }
    r.set_ValueArcColor(vcl::clNone);
    for (const double v : {-1.0, 101.0}) {
        w.setValueArcOrigin(v);
        EXPECT_EQ(w.valueArcOrigin(), v);
        r.set_ValueArcOrigin(v < 0 ? 0.0 : 100.0);
        EXPECT_TRUE(Grab(w) == Grab(ref)) << v;
    }
    QSignalSpy origin(&w, &GaugeWidget::valueArcOriginChanged);
    w.setValueArcOrigin(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(origin.count(), 1);
    w.resetValueArcOrigin();
    EXPECT_EQ(origin.count(), 1) << "NaN is NaN";
}

// A band limit moved past the value, with no new value: the arc takes the
// colour of the band the value lies in now, as a widget given the same
// settings before its value draws it (a limit beyond the scale held at its
// end on the way).
TEST(GaugeWidgetIndicators, TheValueArcFollowsABandLimitMovedPastTheValue) {
    struct Case {
        const char* what;
        double value;
        std::function<void(GaugeWidget&)> before;  // on both, ahead of the value
        std::function<void(GaugeWidget&)> change;  // after the value on the live one
    };
    const Case cases[] = {
        {"high band beyond the maximum", 97.0, [](GaugeWidget&) {},
         [](GaugeWidget& w) { w.setHighBand(225); }},
        {"high band below the value", 60.0, [](GaugeWidget&) {}, [](GaugeWidget& w) { w.setHighBand(50); }},
        {"low band below the value", 20.0, [](GaugeWidget&) {}, [](GaugeWidget& w) { w.setLowBand(10); }},
        {"low band reset", 50.0, [](GaugeWidget& w) { w.setLowBand(60); },
         [](GaugeWidget& w) { w.resetLowBand(); }},
        {"reversed, high band beyond the maximum", 97.0, [](GaugeWidget& w) { w.setReversed(true); },
         [](GaugeWidget& w) { w.setHighBand(225); }},
    };
    for (const Case& c : cases) {
        GaugeWidget live, fresh;
        live.resize(300, 240);
        fresh.resize(300, 240);
        live.setValueArc(true);
        c.before(live);
        live.setValue(c.value);
        const QImage old = Grab(live);
        c.change(live);
        fresh.setValueArc(true);
        c.before(fresh);
        c.change(fresh);
        fresh.setValue(c.value);
        EXPECT_FALSE(Grab(live) == old) << c.what << ": the change shows";
        EXPECT_TRUE(Grab(live) == Grab(fresh)) << c.what;
    }
}

// The value arc's origin and the limits give the same gauge in either order
// (the control refuses an origin outside its scale but keeps one that a
// later scale leaves out).
TEST(GaugeWidgetIndicators, TheValueArcOriginAndTheLimitsGoInEitherOrder) {
    using Steps = std::vector<std::pair<const char*, double>>;
    const std::pair<Steps, Steps> cases[] = {
        {{{"valueArcOrigin", 56}, {"maximum", 14.5}}, {{"maximum", 14.5}, {"valueArcOrigin", 56}}},
        {{{"valueArcOrigin", -5}, {"minimum", -10}}, {{"minimum", -10}, {"valueArcOrigin", -5}}},
        {{{"valueArcOrigin", 56}, {"maximum", 14.5}, {"maximum", 100}}, {{"valueArcOrigin", 56}}},
        {{{"maximum", 14.5}, {"valueArcOrigin", 56}, {"maximum", 100}}, {{"valueArcOrigin", 56}}},
    };
    for (const auto& [one, other] : cases) {
        GaugeWidget a, b;
        for (GaugeWidget* w : {&a, &b}) {
            w->resize(300, 240);
            w->setValueArc(true);
            w->setValue(10);
        }
        for (const auto& [name, v] : one) ASSERT_TRUE(a.setProperty(name, v));
        for (const auto& [name, v] : other) ASSERT_TRUE(b.setProperty(name, v));
        const auto where = [&] {
            return testing::Message() << one.size() << " against " << other.size()
                                      << " steps, ending with maximum " << a.maximum();
        };
        EXPECT_EQ(a.valueArcOrigin(), b.valueArcOrigin()) << where();
        EXPECT_EQ(a.maximum(), b.maximum()) << where();
        EXPECT_TRUE(Grab(a) == Grab(b)) << where();
    }
}

// resetExtremes() shows the markers at the value at once: the picture is the
// one the gauge draws whole afterwards.
TEST(GaugeWidgetIndicators, ResetExtremesRedrawsTheMarkersAtOnce) {
    GaugeWidget w;
    w.setLook(GaugeWidget::Classic);  // with the markers
    w.resize(300, 240);
    for (double v : {70.0, 20.0, 45.0}) w.setValue(v);
    const QImage before = Grab(w);
    w.resetExtremes();
    const QImage after = Grab(w);
    EXPECT_FALSE(after == before) << "the markers stayed";
    w.setAntiAliased(!w.antiAliased());  // drawn whole, twice
    w.setAntiAliased(!w.antiAliased());
    EXPECT_TRUE(Grab(w) == after);
}

TEST(GaugeWidgetIndicators, OverRangeReadsTheSideOfTheScaleAndTheTellTaleShowsIt) {
    GaugeWidget w;
    w.resize(300, 240);
    QSignalSpy side(&w, &GaugeWidget::overRangeChanged);
    struct Step {
        double value;
        int overRange;
    };
    const Step steps[] = {
        {50, 0}, {130, 1}, {140, 1}, {-3, -1}, {std::numeric_limits<double>::quiet_NaN(), 0}, {100, 0}};
    int changes = 0, last = 0;
    for (const Step& s : steps) {
        w.setValue(s.value);
        EXPECT_EQ(w.overRange(), s.overRange) << s.value;
        if (s.overRange != last) ++changes;
        last = s.overRange;
        EXPECT_EQ(side.count(), changes) << s.value;
    }
    // The tell-tale: drawn only with showOverRange, in its colour.
    w.setValue(130);
    const QImage without = Grab(w);
    w.setShowOverRange(true);
    w.setOverRangeColor(QColor(0, 0, 255));
    const QImage with = Grab(w);
    EXPECT_FALSE(with == without);
    w.setValue(50);
    w.setShowOverRange(false);
    // Off again, no trace: the picture of a gauge through the same values.
    GaugeWidget same;
    same.resize(300, 240);
    for (const Step& s : steps) same.setValue(s.value);
    same.setValue(130);
    same.setValue(50);
    EXPECT_TRUE(Grab(w) == Grab(same));
}

TEST(GaugeWidgetIndicators, AValueGoesStaleAfterItsTimeAndTheNextValueEndsIt) {
    GaugeWidget w;
    std::int64_t now = 1000;
    w.gauge()->set_Clock([&now] { return now; });
    QSignalSpy stale(&w, &GaugeWidget::staleChanged);
    w.setStaleAfterMs(40);
    w.setValue(10);
    EXPECT_FALSE(w.stale());
    // Not before its time on the clock, however long the wait.
    QTest::qWait(120);
    EXPECT_FALSE(w.stale());
    EXPECT_EQ(stale.count(), 0);
    now += 40;
    ASSERT_TRUE(QTest::qWaitFor([&] { return stale.count() == 1; }, 5000));
    EXPECT_TRUE(w.stale());
    EXPECT_TRUE(stale.takeFirst().at(0).toBool());
    // The same value again ends it (a steady sensor is not stale); NaN does not.
    w.setValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(w.stale());
    w.setValue(10);
    EXPECT_FALSE(w.stale());
    ASSERT_EQ(stale.count(), 1);
    EXPECT_FALSE(stale.takeFirst().at(0).toBool());
    // Off: never stale.
    w.setStaleAfterMs(0);
    now += 1000;
    QTest::qWait(120);
    EXPECT_FALSE(w.stale());
    EXPECT_EQ(stale.count(), 0);
}

TEST(GaugeWidgetIndicators, PeaksHoldThenFallBackTowardsTheValue) {
    GaugeWidget w;
    std::int64_t now = 1000;
    w.gauge()->set_Clock([&now] { return now; });
    w.setPeakHoldMs(100);
    w.setPeakDecay(50);  // units a second
    const double refused[] = {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()};
    for (const double v : refused) {
        w.setPeakDecay(v);
        EXPECT_EQ(w.peakDecay(), 50.0) << v;
    }
    w.setPeakHoldMs(-5);
    EXPECT_EQ(w.peakHoldMs(), 100);
    w.setValue(80);
    w.setValue(40);
    EXPECT_EQ(w.maxValue(), 80.0) << "held";
    // Past the hold by 400 ms on the clock: 20 units down, at the gauge's next step.
    now += 500;
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.maxValue() < 80.0; }, 5000));
    EXPECT_EQ(w.maxValue(), 60.0);
    // Long after: down to the value, and no further.
    now += 10000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.maxValue() == 40.0; }, 5000));
    EXPECT_EQ(w.minValue(), 40.0) << "the smallest seen, 0, rises to the value";
}

// While peaks fall back, maxValueChanged and minValueChanged follow each
// step, each with the property's new value; nothing while neither moves.
TEST(GaugeWidgetIndicators, FallingPeaksSignalMaxValueAndMinValue) {
    GaugeWidget w;
    std::int64_t now = 1000;
    w.gauge()->set_Clock([&now] { return now; });
    w.setPeakHoldMs(100);
    w.setPeakDecay(50);
    w.setValue(80);
    w.setValue(40);
    QSignalSpy maxima(&w, &GaugeWidget::maxValueChanged), minima(&w, &GaugeWidget::minValueChanged);
    // Past the hold by 400 ms: the largest value falls 20 units to 60 and
    // the smallest, 0, rises as far, at the same step.
    now += 500;
    ASSERT_TRUE(QTest::qWaitFor([&] { return maxima.count() > 0; }, 5000));
    ASSERT_EQ(maxima.count(), 1);
    EXPECT_EQ(maxima.takeFirst().at(0).toDouble(), 60.0);
    ASSERT_EQ(minima.count(), 1);
    EXPECT_EQ(minima.takeFirst().at(0).toDouble(), 20.0);
    // The clock stands still: the markers too, and no signal.
    QTest::qWait(100);
    EXPECT_EQ(maxima.count(), 0);
    EXPECT_EQ(minima.count(), 0);
    // Down to the value; each signal tells the property as it then is.
    QObject::connect(&w, &GaugeWidget::maxValueChanged,
                     [&w](double v) { EXPECT_EQ(v, w.maxValue()) << "signalled after the change"; });
    now += 10000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.maxValue() == 40.0 && w.minValue() == 40.0; }, 5000));
    ASSERT_FALSE(maxima.isEmpty());
    EXPECT_EQ(maxima.last().at(0).toDouble(), 40.0);
    ASSERT_FALSE(minima.isEmpty());
    EXPECT_EQ(minima.last().at(0).toDouble(), 40.0);
    // A new peak through the widget signals once, as before; while it falls
    // back, only the largest value moves and signals.
    maxima.clear();
    minima.clear();
    w.setValue(95);
    w.setValue(40);
    ASSERT_EQ(maxima.count(), 1);
    EXPECT_EQ(maxima.takeFirst().at(0).toDouble(), 95.0);
    now += 300;
    ASSERT_TRUE(QTest::qWaitFor([&] { return maxima.count() > 0; }, 5000));
    EXPECT_EQ(maxima.takeFirst().at(0).toDouble(), 85.0);
    EXPECT_EQ(minima.count(), 0);
}
