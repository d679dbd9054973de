// The plugin that the QML engine loads for `import Velmor.Gauge`. VelmorGauge
// is registered by the function that Qt's type registrar made from the
// item's QML_NAMED_ELEMENT mark (the same run writes the module's
// .qmltypes); the plugin registers, as Gauge, the enums of its properties.
#include <QQmlEngine>
#include <QQmlExtensionPlugin>

#include "GaugeItem.h"

void qml_register_types_Velmor_Gauge();

class VelmorGaugePlugin : public QQmlExtensionPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    explicit VelmorGaugePlugin(QObject* parent = nullptr) : QQmlExtensionPlugin(parent) {
        // Keeps the generated registration linked in; it registers itself
        // when the plugin is loaded.
        volatile auto registration = &qml_register_types_Velmor_Gauge;
        Q_UNUSED(registration)
    }

    void registerTypes(const char* uri) override {
        // The item's enums under the name Gauge too (Gauge.High, Gauge.ShowHub ...).
        qmlRegisterUncreatableMetaObject(velmor::GaugeItem::staticMetaObject, uri, 1, 0, "Gauge",
                                         QStringLiteral("Gauge holds the enums of VelmorGauge"));
    }
};

#include "GaugePlugin.moc"
