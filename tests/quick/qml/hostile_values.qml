import QtQuick
import Velmor.Gauge

// One gauge a line, each given one hostile value: declared, or assigned from
// JavaScript once the gauge is complete. "fresh" is given none. (A number
// literal for an enum or flags property, such as tickLabelNotation: 99, is
// refused by the QML compiler and the file would not load: those values come
// through a property of the gauge's own.)
Item {
    VelmorGauge { objectName: "fresh" }
    VelmorGauge { objectName: "minimumNaN"; minimum: NaN }
    VelmorGauge { objectName: "maximumInfinity"; Component.onCompleted: maximum = Infinity }
    VelmorGauge { objectName: "minimumHuge"; minimum: 1e308 }
    VelmorGauge { objectName: "bodyColorNoColour"; Component.onCompleted: bodyColor = "nocolour" }
    VelmorGauge { objectName: "ticksColorTransparent"; ticksColor: "transparent" }
    VelmorGauge { objectName: "optionsMinusOne"; property int hostile: -1; options: hostile }
    VelmorGauge { objectName: "optionsMinusOneLater"; Component.onCompleted: options = -1 }
    VelmorGauge { objectName: "notation99"; property int hostile: 99; tickLabelNotation: hostile }
    VelmorGauge { objectName: "notation99Later"; Component.onCompleted: tickLabelNotation = 99 }
    VelmorGauge { objectName: "precisionHuge"; precision: 1e9 }
    VelmorGauge { objectName: "precisionNegative"; Component.onCompleted: precision = -5 }
    VelmorGauge { objectName: "mainTicksHuge"; numMainTicks: 1e9 }
    VelmorGauge { objectName: "springNaN"; Component.onCompleted: springStiffness = NaN }
    VelmorGauge { objectName: "captionLong"; caption: "x".repeat(100000) }
    VelmorGauge { objectName: "captionEmpty"; caption: "" }
    VelmorGauge { objectName: "fontHuge"; Component.onCompleted: ticksFont = Qt.font({ family: "DejaVu Sans", pixelSize: 1000000 }) }
    VelmorGauge { objectName: "fontUnknown"; ticksFont.family: "No Such Family 4711" }
    VelmorGauge { objectName: "tickValuesMixed"; tickValues: [1, "x", 3] }
    VelmorGauge { objectName: "tickValuesMixedLater"; Component.onCompleted: tickValues = [1, "x", 3] }
    VelmorGauge { objectName: "tickValuesNull"; Component.onCompleted: tickValues = [1, null] }
    VelmorGauge { objectName: "tickValuesUnsorted"; tickValues: [30, 10, 20, 20] }
    VelmorGauge { objectName: "tickValuesTooMany"; tickValues: Array.from({ length: 201 }, (v, i) => i) }
    VelmorGauge { objectName: "bandsMissingKey"; bands: [{ from: 0 }] }
    VelmorGauge { objectName: "bandsWrongType"; Component.onCompleted: bands = [{ from: "a", to: 10 }] }
    VelmorGauge { objectName: "bandsTooMany"; bands: Array.from({ length: 65 }, (v, i) => ({ from: i, to: i + 1 })) }
}
