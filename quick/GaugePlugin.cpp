// The plugin that the QML engine loads for `import Velmor.Gauge`. Its types,
// VelmorGauge and Gauge (the item's enums under a name of their own), are
// registered by the function that Qt's type registrar made from their QML_
// marks in GaugeItem.h, in the same run that writes the module's .qmltypes.
#include <QQmlEngineExtensionPlugin>

void qml_register_types_Velmor_Gauge();

class VelmorGaugePlugin : public QQmlEngineExtensionPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)

public:
    explicit VelmorGaugePlugin(QObject* parent = nullptr) : QQmlEngineExtensionPlugin(parent) {
        // Keeps the generated registration linked in; it registers itself
        // when the plugin is loaded.
        volatile auto registration = &qml_register_types_Velmor_Gauge;
        Q_UNUSED(registration)
    }
};

#include "GaugePlugin.moc"
