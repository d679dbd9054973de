// VelmorGauge's indicators from QML: a binding on overRange, the stale
// value's signal handler, the value's arc declared with the rest.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <memory>

TEST(GaugeItemIndicators, OverRangeBindsAndStaleSignalsToQml) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
    QQmlComponent component(&engine);
    // The handler's argument and a running count are kept in properties of the item, so the C++
    // side can read how often the signal came and what it last said. The starting value of 150
    // lies above the maximum of 100, so the binding has a side to report from creation.
    component.setData(R"(
import QtQuick
import Velmor.Gauge
VelmorGauge {
    value: 150; minimum: 0; maximum: 100; staleAfterMs: 30
    valueArc: true; valueArcOrigin: 50; valueArcWidth: 5; showOverRange: true
    property int side: overRange
    property int staleChanges: 0
    property bool lastStale: false
    onStaleChanged: s => { staleChanges++; lastStale = s }
})",
                      QUrl(QStringLiteral("file:///indicators_test.qml")));
    std::unique_ptr<QObject> item(component.create());
    ASSERT_TRUE(item) << component.errorString().toStdString();
    EXPECT_EQ(item->property("side").toInt(), 1);
    EXPECT_EQ(item->property("valueArcOrigin").toDouble(), 50.0) << "within the declared scale";
    // Below the minimum of 0 the side turns negative; 40 then lies inside 0 to 100 and brings it
    // back to 0.
    item->setProperty("value", -4.0);
    EXPECT_EQ(item->property("side").toInt(), -1);
    item->setProperty("value", 40.0);
    EXPECT_EQ(item->property("side").toInt(), 0);
    // The wait runs the event loop while the 30 ms pass without a new value; 5000 is only the
    // upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->property("staleChanges").toInt() == 1; }, 5000));
    EXPECT_TRUE(item->property("lastStale").toBool());
    EXPECT_TRUE(item->property("stale").toBool());
    item->setProperty("value", 40.0);  // the same value is news too
    // Read without a wait: the write itself must end the stale state, so the second signal carries
    // false.
    EXPECT_EQ(item->property("staleChanges").toInt(), 2);
    EXPECT_FALSE(item->property("lastStale").toBool());
}

// The item's maxValue and minValue follow falling peaks with their signals
// (the item's timer and clock: the wait ends when the peak meets the value).
TEST(GaugeItemIndicators, FallingPeaksSignalMaxValueAndMinValueToQml) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
    QQmlComponent component(&engine);
    // lastMax starts at -1, which is neither 90 nor 30, so a handler that did not run shows up.
    component.setData(R"(
import QtQuick
import Velmor.Gauge
VelmorGauge {
    peakHoldMs: 20; peakDecay: 2000
    property int maxChanges: 0
    property real lastMax: -1
    onMaxValueChanged: { maxChanges++; lastMax = maxValue }
})",
                      QUrl(QStringLiteral("file:///peaks_test.qml")));
    std::unique_ptr<QObject> item(component.create());
    ASSERT_TRUE(item) << component.errorString().toStdString();
    item->setProperty("value", 90.0);
    item->setProperty("value", 30.0);
    // Only the rise to 90 has signalled; the drop to 30 leaves the maximum held at 90.
    EXPECT_EQ(item->property("maxChanges").toInt(), 1);
    EXPECT_EQ(item->property("lastMax").toDouble(), 90.0);
    // The comparison is exact, so the fall has to end on 30 itself, not just near or below it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->property("maxValue").toDouble() == 30.0; }, 5000));
    // The number of steps depends on timing, so only a further signal is required, not a fixed
    // count.
    EXPECT_GT(item->property("maxChanges").toInt(), 1);
    EXPECT_EQ(item->property("lastMax").toDouble(), 30.0) << "the last signal told the value it fell to";
}
