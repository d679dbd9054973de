// The item's enums under both names, its signals' handlers with their
// parameters, its read-only properties (valueText too) and its slot, all
// known to the tools. (Not its locale: Qt 6.4's qmllint knows no QLocale
// property, not even on QtQuick.Controls' Control.)
import QtQuick
import Velmor.Gauge

Item {
    width: 300
    height: 200
    property string shown: gauge.valueText

    VelmorGauge {
        id: gauge
        anchors.fill: parent
        options: Gauge.ShowHub | Gauge.ShowCaption | VelmorGauge.ShowMainTicks
        caption: currentBand === VelmorGauge.High ? "high" : (validValue ? "ok" : "none")
        onBandChanged: band => console.log("band", band === Gauge.Low)
        onExceeding: value => console.log("exceeding", value)
        onClicked: (value, angleDegrees) => gauge.resetExtremes()
        onMaxValueChanged: console.log(maxValue, minValue)
    }
}
