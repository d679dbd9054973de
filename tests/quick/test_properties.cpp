// VelmorGauge's properties, enums and signals against velmor::GaugeWidget's,
// whose one description both are made from: every property of the widget's
// own class is on the item with the same type (the enums and flags each
// class's own, of the same values), the same access and the same signal, and every value in a table of
// ordinary, limit and invalid values is taken or refused by the item as by the widget, with the same signals.
// The enums reach QML as Gauge.*.
#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "signal_log.h"
#include "velmor/GaugeWidget.h"

namespace {

// The type's name with the item's class named as the widget's, whose enums
// and flags have the same values under its own name.
QByteArray AsWidgetType(const QMetaType& t) {
    return QByteArray(t.name()).replace("velmor::GaugeItem::", "velmor::GaugeWidget::");
}

// Equal values; enums and flags of the two classes by their values.
bool SameValue(const QVariant& a, const QVariant& b) {
    if (a.metaType().flags() & QMetaType::IsEnumeration) return a.toInt() == b.toInt();
    if (a.metaType().id() == QMetaType::Double && std::isnan(a.toDouble())) return std::isnan(b.toDouble());
    return a == b;
}

// The signals both classes have: the item's own locale and valueText
// (the widget has QWidget::locale() and a valueText() without a signal)
// are left out, and tested in test_locale.cpp.
std::set<std::string> Shared(std::set<std::string> log) {
    std::erase_if(log, [](const std::string& s) {
        return s.starts_with("valueTextChanged(") || s.starts_with("localeChanged(");
    });
    return log;
}

// Values to try on a property of the property's type: ordinary ones, ones at
// and beyond the limits the control sets, invalid ones; repeated ones check
// that an unchanged value signals nothing.
std::vector<QVariant> Candidates(const QMetaProperty& p) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    switch (p.metaType().id()) {
    case QMetaType::Double:
        return {12.5, 12.5, -10.0, 250.0, 0.0, 100.0, 101.0, -5.0, nan, nan, inf, -inf, 1e300};
    case QMetaType::Int:
        return {0, 1, 5, 5, 12, 90, 200, 359, 360, 400, -3, -400};
    case QMetaType::Bool:
        return {true, true, false};
    case QMetaType::QString:
        return {QString::fromUtf8("Drehzahl \xC3\xBC / min"), QString::fromUtf8("Drehzahl \xC3\xBC / min"),
                QString(), QStringLiteral("x")};
    case QMetaType::QColor:
        return {QColor(10, 20, 30), QColor(10, 20, 30), QColor(), QColor(255, 0, 0, 128)};
    case QMetaType::QFont:
        return {QFont(QStringLiteral("DejaVu Sans"), 11), QFont(QStringLiteral("DejaVu Serif"), 7)};
    default:
        break;
    }
    if (p.metaType().flags() & QMetaType::IsEnumeration) return {1, 1, 0, 2, 7};
    if (p.metaType() == QMetaType::fromType<QList<double>>())
        return {QVariant::fromValue(QList<double>{0.0, 50.0, 100.0}),
                QVariant::fromValue(QList<double>{0.0, 50.0, 100.0}), QVariant::fromValue(QList<double>{nan}),
                QVariant::fromValue(QList<double>{75.0, 25.0}), QVariant::fromValue(QList<double>{})};
    if (p.metaType() == QMetaType::fromType<QVariantList>()) {
        const QVariantList bands{
            QVariantMap{{"from", 0.0}, {"to", 40.0}, {"color", "green"}, {"name", "Normal"}},
            QVariantMap{{"from", 40.0}, {"to", 100.0}, {"color", QColor(255, 0, 0)}, {"name", "Hi"}}};
        return {bands, bands, QVariantList{QVariantMap{{"from", 50.0}, {"to", 10.0}}}, QVariantList{}};
    }
    if (p.metaType() == QMetaType::fromType<velmor::GaugeWidget::Options>())
        return {QVariant::fromValue(velmor::GaugeWidget::ShowHub | velmor::GaugeWidget::ShowCaption),
                QVariant::fromValue(velmor::GaugeWidget::Options(velmor::GaugeWidget::AllOptions)),
                QVariant::fromValue(velmor::GaugeWidget::Options(0x7000)),
                QVariant::fromValue(velmor::GaugeWidget::Options())};
    if (p.metaType() == QMetaType::fromType<velmor::GaugeNeedle::Shape>())
        return {QVariant::fromValue(velmor::GaugeNeedle::Tapered),
                QVariant::fromValue(velmor::GaugeNeedle::Tapered),
                QVariant::fromValue(velmor::GaugeNeedle::Triangle),
                QVariant::fromValue(static_cast<velmor::GaugeNeedle::Shape>(7)),
                QVariant::fromValue(static_cast<velmor::GaugeNeedle::Shape>(-1)),
                QVariant::fromValue(velmor::GaugeNeedle::Line)};
    return {};
}

// One VelmorGauge made by the QML engine from the build tree's module.
struct ItemFromQml {
    QQmlEngine engine;
    std::unique_ptr<QObject> item;

    explicit ItemFromQml(const QByteArray& body = "VelmorGauge {}") {
        engine.addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Velmor.Gauge\n" + body + "\n",
                          QUrl(QStringLiteral("file:///properties_test.qml")));
        item.reset(component.create());
        if (!item) ADD_FAILURE() << component.errorString().toStdString();
    }
};

TEST(GaugeItemProperties, TheWidgetsPropertiesBehaveAlikeOnTheItem) {
    const QMetaObject& widgetMeta = velmor::GaugeWidget::staticMetaObject;
    int tried = 0;
    for (int i = widgetMeta.propertyOffset(); i < widgetMeta.propertyCount(); ++i) {
        const QMetaProperty wp = widgetMeta.property(i);
        SCOPED_TRACE(wp.name());
        velmor::GaugeWidget widget;
        ItemFromQml made;
        ASSERT_TRUE(made.item);
        QObject* item = made.item.get();
        const QMetaProperty ip = item->metaObject()->property(item->metaObject()->indexOfProperty(wp.name()));
        ASSERT_TRUE(ip.isValid()) << "missing on the item";
        EXPECT_EQ(AsWidgetType(ip.metaType()), AsWidgetType(wp.metaType()));
        EXPECT_EQ(ip.isWritable(), wp.isWritable());
        ASSERT_EQ(ip.hasNotifySignal(), wp.hasNotifySignal());
        if (wp.hasNotifySignal()) {
            // The same signal; its argument types are named after each class.
            EXPECT_EQ(ip.notifySignal().name(), wp.notifySignal().name());
            EXPECT_EQ(ip.notifySignal().parameterCount(), wp.notifySignal().parameterCount());
        }
        EXPECT_TRUE(SameValue(item->property(wp.name()), widget.property(wp.name()))) << "default";
        if (!wp.isWritable()) continue;
        const std::vector<QVariant> values = Candidates(wp);
        ASSERT_FALSE(values.empty()) << "no values for the type " << wp.typeName();
        SignalLog widgetLog(&widget), itemLog(item);
        for (const QVariant& v : values) {
            widget.setProperty(wp.name(), v);
            item->setProperty(wp.name(), v);
            const QVariant want = widget.property(wp.name());
            const QVariant got = item->property(wp.name());
            // NaN reads back as NaN on both.
            const bool bothNaN = want.metaType().id() == QMetaType::Double && std::isnan(want.toDouble()) &&
                                 std::isnan(got.toDouble());
            EXPECT_TRUE(bothNaN || SameValue(got, want)) << "after " << v.toString().toStdString();
            EXPECT_EQ(Shared(itemLog.Take()), widgetLog.Take()) << "after " << v.toString().toStdString();
            ++tried;
        }
    }
    EXPECT_GT(tried, 0);
}

TEST(GaugeItemProperties, ResetExtremesAndTheControlsEventsSignalAsOnTheWidget) {
    velmor::GaugeWidget widget;
    ItemFromQml made;
    ASSERT_TRUE(made.item);
    QObject* item = made.item.get();
    SignalLog widgetLog(&widget), itemLog(item);
    for (double v : {50.0, 120.0, -5.0, 40.0}) {
        widget.setProperty("value", v);
        item->setProperty("value", v);
        EXPECT_EQ(Shared(itemLog.Take()), widgetLog.Take()) << v;
    }
    QMetaObject::invokeMethod(&widget, "resetExtremes");
    QMetaObject::invokeMethod(item, "resetExtremes");
    EXPECT_EQ(Shared(itemLog.Take()), widgetLog.Take());
}

TEST(GaugeItemProperties, EnumsAreThereForQml) {
    // Under the type's name and under Gauge.
    for (const QByteArray scope : {"Gauge", "VelmorGauge"}) {
        ItemFromQml made("VelmorGauge { options: " + scope + ".ShowHub | " + scope +
                         ".ShowCaption; value: 90\n"
                         "  property bool high: currentBand === " +
                         scope + ".High }");
        ASSERT_TRUE(made.item) << scope.constData();
        EXPECT_EQ(made.item->property("options").toInt(),
                  (velmor::GaugeQt::ShowHub | velmor::GaugeQt::ShowCaption).toInt());
        EXPECT_TRUE(made.item->property("high").toBool()) << scope.constData();
    }
}

TEST(GaugeItemProperties, GaugeNamesEnumsOnlyAndIsNotAnItem) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Velmor.Gauge\nGauge {}\n",
                      QUrl(QStringLiteral("file:///gauge.qml")));
    std::unique_ptr<QObject> made(component.create());
    EXPECT_FALSE(made);
    EXPECT_TRUE(component.isError());
}

}  // namespace
