// Runs Main.qml. The module Velmor.Gauge is found on the QML import path:
// QML_IMPORT_PATH when it is set, else the build tree's qml folder, then the
// installed ones.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    // The engine reads QML_IMPORT_PATH itself.
    if (qEnvironmentVariableIsEmpty("QML_IMPORT_PATH"))
        engine.addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/velmor/quick-dashboard/Main.qml")));
    return app.exec();
}
