// Six gauges on one Slider, in the default look: a plain one, one whose
// needle swings on its spring, one that shows the value in its caption, and
// below them a process gauge with five limit bands, a logarithmic vacuum
// gauge with scientific labels and a reversed one whose labels a JavaScript
// function writes.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmor.Gauge

Window {
    id: window
    width: 760
    height: 560
    visible: true
    title: qsTr("Velmor Gauge: Qt Quick dashboard")
    color: "#d4d0c8"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 10

            VelmorGauge {
                objectName: "plain"
                Layout.fillWidth: true
                Layout.fillHeight: true
                value: slider.value
                caption: "speed"
            }
            VelmorGauge {
                objectName: "smooth"
                Layout.fillWidth: true
                Layout.fillHeight: true
                value: slider.value
                caption: "smooth"
                antiAliased: true
                dynamic: true
            }
            VelmorGauge {
                objectName: "readout"
                Layout.fillWidth: true
                Layout.fillHeight: true
                value: slider.value
                caption: slider.value.toFixed(1)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 10

            VelmorGauge {
                objectName: "process"
                Layout.fillWidth: true
                Layout.fillHeight: true
                value: slider.value
                caption: currentBandName
                tickValues: [0, 10, 25, 50, 75, 90, 100]
                bands: [
                    {from: 0, to: 10, color: "#dc1e1e", name: "LoLo"},
                    {from: 10, to: 25, color: "#ffaa00", name: "Lo"},
                    {from: 25, to: 75, color: "#28aa3c", name: "Normal"},
                    {from: 75, to: 90, color: "#ffaa00", name: "Hi"},
                    {from: 90, to: 100, color: "#dc1e1e", name: "HiHi"}
                ]
            }
            VelmorGauge {
                objectName: "vacuum"
                Layout.fillWidth: true
                Layout.fillHeight: true
                // The same share of the six decades as the slider's of its range.
                value: Math.pow(10, -3 + 6 * slider.value / 100)
                caption: "mbar"
                scaleType: Gauge.Logarithmic
                minimum: 1e-3
                maximum: 1e3
                angleMin: -30
                angleRange: 240
                tickLabelNotation: Gauge.Scientific
                bands: [
                    {from: 1e-3, to: 1e-1, color: "#28aa3c", name: "high vacuum"},
                    {from: 1e-1, to: 10, color: "#ffc800", name: "rough vacuum"},
                    {from: 10, to: 1e3, color: "#dc1e1e", name: "near atmosphere"}
                ]
                // The value in three significant digits, in the readout.
                valueTextFormatter: function(mbar) { return mbar.toPrecision(3) + " mbar" }
            }
            VelmorGauge {
                objectName: "reversed"
                Layout.fillWidth: true
                Layout.fillHeight: true
                value: slider.value * 0.6
                caption: "reversed"
                reversed: true
                maximum: 60
                numMainTicks: 6
                tickLabelFormatter: function (v) { return v === 0 ? "start" : Math.round(v) + " s" }
            }
        }

        Slider {
            id: slider
            objectName: "slider"
            Layout.fillWidth: true
            from: 0
            to: 100
            value: 42
        }
    }
}
