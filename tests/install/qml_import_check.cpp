// Imports Velmor.Gauge from the QML import path given as the only argument
// (an installed prefix's) and makes one VelmorGauge: exits 0 when the type is
// there and holds a value, 1 otherwise. Links nothing of the gauge.
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s QML_IMPORT_DIR\n", argv[0]);
        return 2;
    }
    QQmlEngine engine;
    engine.addImportPath(QString::fromLocal8Bit(argv[1]));
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport Velmor.Gauge\nVelmorGauge { value: 42; caption: \"installed\" }\n",
        QUrl(QStringLiteral("file:///qml_import_check.qml")));
    std::unique_ptr<QObject> gauge(component.create());
    if (!gauge) {
        std::fprintf(stderr, "qml_import_check: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    const auto* item = qobject_cast<QQuickItem*>(gauge.get());
    if (!item || gauge->property("value").toDouble() != 42.0 || item->implicitWidth() <= 0) {
        std::fprintf(stderr, "qml_import_check: the VelmorGauge made is not a working gauge item\n");
        return 1;
    }
    std::printf("qml_import_check: Velmor.Gauge imported from %s\n", argv[1]);
    return 0;
}
