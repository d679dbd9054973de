// The plugin that the QML engine loads for `import Velmor.Gauge`: it
// registers VelmorGauge and, as Gauge, the enums of its properties. Written
// by hand, with no generated type registration, so that a build with nothing
// changed leaves the plugin as it is.
#include <QQmlEngine>
#include <QQmlExtensionPlugin>

#include "GaugeItem.h"

class VelmorGaugePlugin : public QQmlExtensionPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    void registerTypes(const char* uri) override {
        qmlRegisterType<velmor::GaugeItem>(uri, 1, 0, "VelmorGauge");
        // The item's enums under the name Gauge too (Gauge.High, Gauge.ShowHub ...).
        qmlRegisterUncreatableMetaObject(velmor::GaugeItem::staticMetaObject, uri, 1, 0, "Gauge",
                                         QStringLiteral("Gauge holds the enums of VelmorGauge"));
    }
};

#include "GaugePlugin.moc"
