// Three gauges on one Slider: a plain one, an anti-aliased one whose needle
// swings on its spring, and a quarter arc that shows the value in its caption.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmor.Gauge

Window {
    id: window
    width: 760
    height: 300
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
