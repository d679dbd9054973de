// Further needles, known to the tools: the list, a declared child, one
// added from JavaScript, the shapes, the spring and the rest; the value's
// arc, the over-range tell-tale and the stale value. (The linter
// of Qt 6.4 does not resolve the Instantiator of QtQml.Models; the tests in
// tests/quick cover that way.)
import QtQuick
import Velmor.Gauge

Item {
    id: root
    width: 320
    height: 260
    property int rests: 0
    property bool still: gauge.needleSettled

    VelmorGauge {
        id: gauge
        anchors.fill: parent
        value: 35
        dynamic: true
        springStiffness: 200
        springDamping: 20
        pointerShape: GaugeNeedle.Tapered
        pointerWidth: 6
        needles: [
            GaugeNeedle { value: 60; color: "blue"; width: 4; shape: GaugeNeedle.Triangle },
            GaugeNeedle { value: 80; color: "red"; length: 0.6 }
        ]
        onSettled: root.rests++
        onNeedlesChanged: console.log("needles", gauge.needles.length)
        valueArc: true
        valueArcOrigin: 20
        valueArcColor: "orange"
        showOverRange: true
        staleAfterMs: 2000
        onStaleChanged: stale => console.log("stale", stale, gauge.overRange)

        GaugeNeedle { value: gauge.value / 2; color: "#008000"; shape: GaugeNeedle.Tapered }
    }

    GaugeNeedle {
        id: loose
        value: 10
        width: 1.5
    }
    Component.onCompleted: gauge.addNeedle(loose)
    Component.onDestruction: gauge.removeNeedle(loose)
}
