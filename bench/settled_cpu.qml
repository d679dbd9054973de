// A gauge showing every indicator, for bench/settled_cpu: the main needle
// tapered over two further needles, the value's arc, the readout, a setpoint
// the user may move, the over-range tell-tale, peaks that hold and fall back
// and a value that goes stale. It prints "settled" once the needles rest,
// the largest value has fallen back to the value and the value is stale.
import QtQuick
import QtQuick.Window
import Velmor.Gauge

Window {
    width: 420
    height: 420
    visible: true

    VelmorGauge {
        id: gauge

        property bool told: false

        function check() {
            if (!told && stale && needleSettled && maxValue === value) {
                told = true;
                console.log("settled");
            }
        }

        anchors.fill: parent
        antiAliased: true
        value: 90
        pointerShape: GaugeNeedle.Tapered
        needles: [
            GaugeNeedle { value: 30; color: "blue" },
            GaugeNeedle { value: 70; color: "green"; shape: GaugeNeedle.Triangle }
        ]
        valueArc: true
        readoutVisible: true
        setpoint: 45
        interactive: true
        showOverRange: true
        peakHoldMs: 100
        peakDecay: 200
        staleAfterMs: 600
        Component.onCompleted: value = 60
        onStaleChanged: check()
        onNeedleSettledChanged: check()
        onMaxValueChanged: check()
    }
}
