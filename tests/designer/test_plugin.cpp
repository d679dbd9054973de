// The Qt Designer plugin, loaded as Designer loads it: from the built module
// through QPluginLoader, then asked for its description and a widget.
#include <gtest/gtest.h>

#include <QIcon>
#include <QJsonObject>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <memory>

namespace {

// The ASSERT steps guard the pointers and settings that later lines build on; the EXPECT steps let
// the test go on, so one run reports several mismatches.
TEST(DesignerPlugin, LoadsDescribesTheGaugeAndCreatesOne) {
    QPluginLoader loader(QStringLiteral(VELMOR_DESIGNER_PLUGIN));
    // Read before load(): QPluginLoader takes the metadata from the file itself, so this holds
    // even for a module that cannot be loaded.
    EXPECT_EQ(loader.metaData().value("IID").toString(), "org.qt-project.Qt.QDesignerCustomWidgetInterface");
    ASSERT_TRUE(loader.load()) << loader.errorString().toStdString();
    // The instance belongs to the plugin's library, so the test does not delete it. The cast gives
    // null if the root object does not declare the interface.
    auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
    ASSERT_NE(plugin, nullptr);

    EXPECT_EQ(plugin->name(), "velmor::GaugeWidget");
    EXPECT_EQ(plugin->group(), "Velmor");
    EXPECT_EQ(plugin->includeFile(), "velmor/GaugeWidget.h");
    EXPECT_FALSE(plugin->toolTip().isEmpty());
    EXPECT_FALSE(plugin->isContainer());
    EXPECT_FALSE(plugin->icon().isNull());
    EXPECT_TRUE(plugin->domXml().contains("class=\"velmor::GaugeWidget\""));
    plugin->initialize(nullptr);
    EXPECT_TRUE(plugin->isInitialized());

    // The form is the parent of the created gauge and deletes it at the end of the test.
    QWidget form;
    QWidget* created = plugin->createWidget(&form);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->parentWidget(), &form);
    EXPECT_STREQ(created->metaObject()->className(), "velmor::GaugeWidget");
    // The property editor shows the designable, writable properties of the
    // class; its values reach the gauge.
    const QMetaObject* meta = created->metaObject();
    for (const char* name : {"value",
                             "maximum",
                             "caption",
                             "antiAliased",
                             "bodyColor",
                             "ticksFont",
                             "options",
                             "scaleType",
                             "reversed",
                             "tickLabelFormat",
                             "tickLabelNotation",
                             "valueTextFormat",
                             "valueTextNotation",
                             "avoidLabelCollisions",
                             "fontsFollowSize",
                             "setpoint",
                             "setpointColor",
                             "interactive",
                             "setpointStep",
                             "readoutVisible",
                             "pointerVisible",
                             "readoutPlace",
                             "readoutUnits"}) {
        // An unknown name has index -1, which gives an invalid property: a misspelt name fails
        // here with its text instead of crashing.
        const QMetaProperty p = meta->property(meta->indexOfProperty(name));
        EXPECT_TRUE(p.isValid() && p.isDesignable() && p.isWritable()) << name;
    }
    // setProperty() is true only for a declared property, so a name that merely became a dynamic
    // one would fail. The maximum goes first, because 180 must fit the scale when it is set.
    ASSERT_TRUE(created->setProperty("maximum", 250.0));
    ASSERT_TRUE(created->setProperty("value", 180.0));
    EXPECT_EQ(created->property("value").toDouble(), 180.0);
    // No band was set here, so 180 must count as High by the default bands, although the scale now
    // reaches 250.
    EXPECT_EQ(created->property("currentBand").toString(), "High");
}

}  // namespace
