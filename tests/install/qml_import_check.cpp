// Imports Velmor.Gauge from the QML import path given as the first argument
// (an installed prefix's, or the build tree's) and makes one VelmorGauge:
// exits 0 when the type is there and holds a value, 1 otherwise. With a QML
// file as the second argument it loads that file instead (the README's
// example) and exits 0 when it makes an item. Links nothing of the gauge.
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s QML_IMPORT_DIR [FILE.qml]\n", argv[0]);
        return 2;
    }
    QQmlEngine engine;
    engine.addImportPath(QString::fromLocal8Bit(argv[1]));
    QQmlComponent component(&engine);
    if (argc == 3) {
        component.loadUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[2])));
        std::unique_ptr<QObject> made(component.create());
        if (!made || !qobject_cast<QQuickItem*>(made.get())) {
            std::fprintf(stderr, "qml_import_check: %s makes no item: %s\n", argv[2],
                         qPrintable(component.errorString()));
            return 1;
        }
        std::printf("qml_import_check: %s loaded\n", argv[2]);
        return 0;
    }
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
