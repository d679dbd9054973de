// The module imported with a version that is not there: the QML engine's own
// error ("module ... version ... is not installed"), no object, no crash;
// the versions that are there still load.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <memory>

namespace {

TEST(GaugeModuleImport, AWrongVersionGivesQtsUsualError) {
    // The version imported, and as the error names it (none: installed).
    const struct {
        const char* version;
        const char* named;
    } cases[] = {{"9.0", "9.0"},   {"0.5", "0.5"}, {"1.1", "1.1"}, {"2", "2.x"},
                 {"1.0", nullptr}, {"1", nullptr}, {"", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
        QQmlComponent component(&engine);
        component.setData(
            QByteArray("import QtQuick\nimport Velmor.Gauge ") + c.version + "\nVelmorGauge {}\n",
            QUrl(QStringLiteral("file:///bad_import.qml")));
        const std::unique_ptr<QObject> made(component.create());
        if (!c.named) {
            EXPECT_TRUE(made) << component.errorString().toStdString();
            continue;
        }
        EXPECT_FALSE(made);
        EXPECT_TRUE(component.isError());
        const QString want =
            QStringLiteral("module \"Velmor.Gauge\" version %1 is not installed").arg(QLatin1String(c.named));
        EXPECT_TRUE(component.errorString().contains(want)) << component.errorString().toStdString();
    }
}

}  // namespace
