// The item's enums under both names, its signals' handlers with their
// parameters, its read-only properties and its slot, all known to the tools.
import QtQuick
import Velmor.Gauge

Item {
    width: 300
    height: 200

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
