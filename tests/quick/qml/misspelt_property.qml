// A misspelt property (caption), which the lint test expects reported.
import QtQuick
import Velmor.Gauge

VelmorGauge {
    captoin: "speed"
    value: 40
}
