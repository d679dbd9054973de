// Forms with the gauge, read as a program reads them (QUiLoader, through the
// built Designer plugin): the flags under the widget's own scope, as
// Designer writes them, are read, and a form gives the same gauge whatever
// the order of its properties. (tests/widgets compiles uic's code of a form.)
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMetaProperty>
#include <QWidget>
#include <QtUiTools/QUiLoader>
#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace {

QString PluginDir() { return QFileInfo(QStringLiteral(VELMOR_DESIGNER_PLUGIN)).absolutePath(); }

// A form holding one gauge named "gauge" with the given property elements.
QByteArray Form(const QByteArray& properties) {
    return "<ui version=\"4.0\">\n <class>Form</class>\n"
           " <widget class=\"QWidget\" name=\"Form\">\n"
           "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>300</width><height>240</height></rect>"
           "</property>\n"
           "  <widget class=\"velmor::GaugeWidget\" name=\"gauge\">\n"
           "   <property "
           "name=\"geometry\"><rect><x>0</x><y>0</y><width>300</width><height>240</height></rect>"
           "</property>\n" +
           properties + "  </widget>\n </widget>\n <resources/>\n <connections/>\n</ui>\n";
}

std::unique_ptr<QWidget> Load(const QByteArray& ui) {
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(PluginDir());
    QBuffer buffer;
    buffer.setData(ui);
    buffer.open(QIODevice::ReadOnly);
    std::unique_ptr<QWidget> form(loader.load(&buffer));
    EXPECT_TRUE(form) << loader.errorString().toStdString();
    return form;
}

QByteArray Property(const char* name, double v) {
    return QByteArray("   <property name=\"") + name + "\"><double>" + QByteArray::number(v) +
           "</double></property>\n";
}

TEST(GaugeForms, FlagsUnderTheWidgetsOwnScopeAreRead) {
    const QByteArray set = "velmor::GaugeWidget::ShowMainTicks|velmor::GaugeWidget::ShowHub";
    const std::unique_ptr<QWidget> form =
        Load(Form("   <property name=\"options\"><set>" + set + "</set></property>\n"));
    ASSERT_TRUE(form);
    QWidget* gauge = form->findChild<QWidget*>(QStringLiteral("gauge"));
    ASSERT_NE(gauge, nullptr);
    EXPECT_STREQ(gauge->metaObject()->className(), "velmor::GaugeWidget");
    EXPECT_EQ(gauge->property("options").toInt(), 0x001 | 0x080);
    EXPECT_STREQ(gauge->property("options").metaType().name(), "QFlags<velmor::GaugeWidget::Option>");

    // Designer writes an enum's keys under the scope of the property's
    // enumerator; it reads them back through the same enumerator.
    const QMetaProperty options =
        gauge->metaObject()->property(gauge->metaObject()->indexOfProperty("options"));
    ASSERT_TRUE(options.isFlagType());
    EXPECT_STREQ(options.enumerator().scope(), "velmor::GaugeWidget");
    EXPECT_EQ(QByteArray(options.enumerator().scope()) +
                  "::" + options.enumerator().valueToKeys(0x081).replace("|", "|velmor::GaugeWidget::"),
              set);
    bool ok = true;
    options.enumerator().keysToValue("velmor::GaugeQt::ShowHub", &ok);
    EXPECT_FALSE(ok) << "one scope only";
    const QMetaProperty band =
        gauge->metaObject()->property(gauge->metaObject()->indexOfProperty("currentBand"));
    EXPECT_STREQ(band.enumerator().scope(), "velmor::GaugeWidget");
}

TEST(GaugeForms, TheScaleSettingsAsDesignerWritesThem) {
    // A logarithmic scale before its limits, as the property editor lists it.
    const std::unique_ptr<QWidget> form = Load(Form(
        "   <property name=\"scaleType\"><enum>velmor::GaugeWidget::Logarithmic</enum></property>\n"
        "   <property name=\"tickLabelNotation\"><enum>velmor::GaugeWidget::Scientific</enum></property>\n"
        "   <property name=\"reversed\"><bool>true</bool></property>\n"
        "   <property name=\"avoidLabelCollisions\"><bool>false</bool></property>\n"
        "   <property name=\"tickLabelFormat\"><string>%1 mbar</string></property>\n" +
        Property("minimum", 0.001) + Property("maximum", 1000)));
    ASSERT_TRUE(form);
    QWidget* gauge = form->findChild<QWidget*>(QStringLiteral("gauge"));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->property("scaleType").toString(), "Logarithmic");
    EXPECT_EQ(gauge->property("tickLabelNotation").toString(), "Scientific");
    EXPECT_TRUE(gauge->property("reversed").toBool());
    EXPECT_FALSE(gauge->property("avoidLabelCollisions").toBool());
    EXPECT_EQ(gauge->property("tickLabelFormat").toString(), "%1 mbar");
    double angle = 0;
    QMetaObject::invokeMethod(gauge, "angleForValue", Q_RETURN_ARG(double, angle), Q_ARG(double, 1.0));
    EXPECT_NEAR(angle, 90.0, 1e-9) << "logarithmic: 1 in the middle of six decades";
}

TEST(GaugeForms, EveryOrderOfTheLimitsBandsAndValueGivesTheSameGauge) {
    // A scale of 200 .. 300 with bands at 220 and 280 and the value in the
    // middle: each property taken alone in the order of the form would be
    // refused, or clamped, against the defaults 0 .. 100 somewhere.
    const std::array<std::pair<const char*, double>, 5> properties = {{
        {"minimum", 200},
        {"maximum", 300},
        {"lowBand", 220},
        {"highBand", 280},
        {"value", 250},
    }};
    std::array<int, 5> order = {0, 1, 2, 3, 4};
    QImage first;
    int forms = 0;
    do {
        QByteArray elements;
        for (int i : order) elements += Property(properties[i].first, properties[i].second);
        const std::unique_ptr<QWidget> form = Load(Form(elements));
        ASSERT_TRUE(form);
        QWidget* gauge = form->findChild<QWidget*>(QStringLiteral("gauge"));
        ASSERT_NE(gauge, nullptr);
        std::string trace;
        for (int i : order) trace += std::string(properties[i].first) + " ";
        SCOPED_TRACE(trace);
        for (const auto& [name, v] : properties) EXPECT_EQ(gauge->property(name).toDouble(), v) << name;
        EXPECT_EQ(gauge->property("currentBand").toString(), "Mid");
        const QImage picture = gauge->grab().toImage();
        if (first.isNull())
            first = picture;
        else
            EXPECT_EQ(picture, first);
        ++forms;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(forms, 120);
}

}  // namespace
