// The scale settings in QML: a band list written as JavaScript objects, a
// logarithmic scale declared before its limits, tick values as list<real>,
// the tick label function (with its fallback and one warning) and the
// invokables that say where things are.
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <memory>

#include "Unt_velmorgauge.h"

namespace {

// Shows a QQuickView, builds one gauge in it from a QML snippet, and compares what that gauge
// reports with expected texts, angles and warnings. Make() creates and draws the gauge. Tests then
// write properties from C++ or evaluate JavaScript in the item's scope, call Draw() where a new
// frame matters, and read results back through the meta-object. Qt warnings collect in a list from
// SetUp() to TearDown(), so a test that counts new ones clears it first.
struct ScaleItem : ::testing::Test {
    std::unique_ptr<QQuickView> view;
    std::unique_ptr<QObject> object;
    QStringList warnings;

    // The message handler is a plain function pointer and can't capture the fixture, so it finds
    // the running test through this pointer, set before the handler is installed.
    static inline ScaleItem* current = nullptr;
    QtMessageHandler previous = nullptr;

    void SetUp() override {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
        view->resize(320, 280);
        view->show();
        // If this fails, gtest skips the test body but still runs TearDown(). `previous` is then
        // null, which makes qInstallMessageHandler() restore Qt's default handler.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        current = this;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
            // Only warnings are kept. Messages of other types are dropped while this handler is
            // installed, not passed on to the previous one.
            if (type == QtWarningMsg && current) current->warnings << m;
        });
    }
    void TearDown() override {
        // The handler goes before `current` is cleared and the gauge destroyed, so warnings from
        // the destruction are not recorded. The gauge is deleted while the view, and with it the
        // engine, still exists.
        qInstallMessageHandler(previous);
        current = nullptr;
        object.reset();
    }

    // A gauge from `body`, drawn once in the view.
    QQuickItem* Make(const QByteArray& body) {
        QQmlComponent component(view->engine());
        // The URL is only a name for the inline source. The tests look for it in the warnings, so
        // it must match their "scale_item.qml:" text.
        component.setData("import QtQuick\nimport Velmor.Gauge\nVelmorGauge {\n  width: 300; height: 260\n" +
                              body + "\n}\n",
                          QUrl(QStringLiteral("file:///scale_item.qml")));
        object.reset(component.create());
        if (!object) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        auto* item = qobject_cast<QQuickItem*>(object.get());
        // This puts the item in the scene so that it's drawn. Ownership stays with `object`, so
        // the returned pointer is valid until the next Make() or TearDown().
        item->setParentItem(view->contentItem());
        Draw();
        return item;
    }
    void Draw() {
        // grabWindow() renders a frame right away instead of waiting for one to be scheduled; the
        // events pending after it are then delivered.
        view->grabWindow();
        QCoreApplication::processEvents();
    }
};

// The labels' texts, read through QML's call of tickLabels().
QStringList LabelTexts(QObject* item) {
    // Stays empty if the call fails, so the comparison with the expected texts fails too.
    QVariantList labels;
    QMetaObject::invokeMethod(item, "tickLabels", Q_RETURN_ARG(QVariantList, labels));
    QStringList out;
    for (const QVariant& l : labels) out << l.toMap().value("text").toString();
    return out;
}

}  // namespace

TEST_F(ScaleItem, BandsAsJavaScriptObjectsWithTheCurrentBand) {
    QQuickItem* item = Make(
        "  property string seen\n"
        "  onBandIndexChanged: index => seen += index + ';'\n"
        "  value: 50\n"
        "  bands: [{from: 0, to: 10, color: 'red', name: 'LoLo'}, {from: 10, to: 25, color: '#ffa000', name: "
        "'Lo'},\n"
        "          {from: 25, to: 75, color: Qt.rgba(0, 0.5, 0, 1), name: 'Normal'}, {from: 75, to: 90, "
        "color: "
        "'orange', name: 'Hi'},\n"
        "          {from: 90, to: 100, color: 'red', name: 'HiHi'}]\n");
    ASSERT_TRUE(item);
    // 50 lies in the band from 25 to 75, the third in the list, and indices count from 0.
    EXPECT_EQ(item->property("currentBandIndex").toInt(), 2);
    EXPECT_EQ(item->property("currentBandName").toString(), QStringLiteral("Normal"));
    // currentBandIndex is a property: its NOTIFY tells bindings the declared band once.
    EXPECT_EQ(item->property("seen").toString(), QStringLiteral("2;"));
    const QVariantList bands = item->property("bands").toList();
    ASSERT_EQ(bands.size(), 5);
    // Half of 255 is 127.5, expected here as 128.
    EXPECT_EQ(bands[2].toMap().value("color").value<QColor>(), QColor(0, 128, 0));
    // 95 falls in band 4 and 5 in band 0, so the handler appends "4;" and then "0;".
    item->setProperty("value", 95.0);
    item->setProperty("value", 5.0);
    EXPECT_EQ(item->property("seen").toString(), QStringLiteral("2;4;0;"));
    // A malformed list from QML: refused whole, one warning.
    warnings.clear();
    QQmlExpression(view->engine()->rootContext(), item, "bands = [{from: 5, to: 1, color: 'red'}]")
        .evaluate();
    EXPECT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    // The five bands set before are still there.
    EXPECT_EQ(item->property("bands").toList().size(), 5);
}

TEST_F(ScaleItem, ALogarithmicScaleDeclaredBeforeItsLimitsWithScientificLabels) {
    QQuickItem* item = Make(
        "  scaleType: VelmorGauge.Logarithmic\n"
        "  tickLabelNotation: Gauge.Scientific\n"
        "  minimum: 1e-3; maximum: 1e3\n");
    ASSERT_TRUE(item);
    // The type is assigned while the minimum may still be the default 0, which has no logarithm.
    // That passing state must not warn.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_EQ(LabelTexts(item), (QStringList{"10⁻³", "10⁻²", "10⁻¹", "10⁰", "10¹", "10²", "10³"}));
    double angle = 0;
    QMetaObject::invokeMethod(item, "angleForValue", Q_RETURN_ARG(double, angle), Q_ARG(double, 1.0));
    // 1 is 10⁰, midway between the exponents -3 and 3, so it sits at the middle of the arc. A
    // linear scale would put it almost at the minimum.
    EXPECT_NEAR(angle, 90.0, 1e-9);
}

TEST_F(ScaleItem, TickValuesAndTheLabelFunctionWithItsFallback) {
    QQuickItem* item = Make(
        "  tickValues: [100, 0, 50]\n"
        "  tickLabelFormat: '%1 %%'\n"
        "  tickLabelFormatter: function(v) { if (v === 50) throw new Error('no'); return v === 100 ? 'full' "
        ": "
        "undefined }\n");
    ASSERT_TRUE(item);
    // Given as 100, 0, 50, the values read back in ascending order.
    EXPECT_EQ(item->property("tickValues").value<QList<double>>(), (QList<double>{0.0, 50.0, 100.0}));
    // 0 returns no string, 50 throws: the format's text, and one warning
    // naming the file and line.
    EXPECT_EQ(LabelTexts(item), (QStringList{"0 %", "50 %", "full"}));
    // Two values fall back and the labels have been both drawn and read by now, yet there is one
    // warning in all.
    ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].contains("scale_item.qml:")) << warnings[0].toStdString();
    // A new function: its texts, drawn again; null gives the format back.
    QQmlExpression(view->engine()->rootContext(), item,
                   "tickLabelFormatter = function(v) { return '<' + v + '>' }")
        .evaluate();
    Draw();
    EXPECT_EQ(LabelTexts(item), (QStringList{"<0>", "<50>", "<100>"}));
    QQmlExpression(view->engine()->rootContext(), item, "tickLabelFormatter = null").evaluate();
    Draw();
    EXPECT_EQ(LabelTexts(item), (QStringList{"0 %", "50 %", "100 %"}));
    // Not a function: refused with a warning.
    warnings.clear();
    QQmlExpression(view->engine()->rootContext(), item, "tickLabelFormatter = 42").evaluate();
    EXPECT_EQ(warnings.size(), 1);
    // The formatter was already null before the refused write, and it still is.
    EXPECT_TRUE(item->property("tickLabelFormatter").value<QJSValue>().isNull());
}

TEST_F(ScaleItem, TheValueTextFunctionWithItsFallback) {
    QQuickItem* item = Make(
        "  maximum: 2000; value: 1500\n"
        "  valueTextFormat: '%1 W'\n"
        "  valueTextNotation: VelmorGauge.SI\n"
        "  valueTextFormatter: function(v) { if (v === 20) throw new Error('no'); return v === 50 ? "
        "undefined "
        ": '<' + v + '>' }\n");
    ASSERT_TRUE(item);
    // The function's text is used as it is, without the " W" of the format or the SI prefix.
    EXPECT_EQ(item->property("valueText").toString(), QStringLiteral("<1500>"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    // 20 throws, 50 returns no string: the format's text (SI), and one
    // warning naming the file and line.
    QSignalSpy changed(item, SIGNAL(valueTextChanged(QString)));
    item->setProperty("value", 20.0);
    EXPECT_EQ(item->property("valueText").toString(), QStringLiteral("20 W"));
    item->setProperty("value", 50.0);
    EXPECT_EQ(item->property("valueText").toString(), QStringLiteral("50 W"));
    ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].contains("scale_item.qml:")) << warnings[0].toStdString();
    // "<1500>" to "20 W" and "20 W" to "50 W". The spy was attached after creation, so the first
    // text isn't counted.
    EXPECT_EQ(changed.count(), 2);
    // A new function: its text at once; null gives the format and notation back.
    item->setProperty("value", 1500.0);
    QQmlExpression(view->engine()->rootContext(), item,
                   "valueTextFormatter = function(v) { return 'v=' + v }")
        .evaluate();
    EXPECT_EQ(item->property("valueText").toString(), QStringLiteral("v=1500"));
    QQmlExpression(view->engine()->rootContext(), item, "valueTextFormatter = null").evaluate();
    // With SI notation 1500 becomes 1.5k, which then replaces %1 in the format.
    EXPECT_EQ(item->property("valueText").toString(), QStringLiteral("1.5k W"));
    // Not a function: refused with a warning.
    warnings.clear();
    QQmlExpression(view->engine()->rootContext(), item, "valueTextFormatter = 'text'").evaluate();
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(item->property("valueTextFormatter").value<QJSValue>().isNull());
}

TEST_F(ScaleItem, WhereThingsAreFromQml) {
    QQuickItem* item = Make("  reversed: true\n  look: VelmorGauge.Classic\n");  // the control's arc
    ASSERT_TRUE(item);
    const auto eval = [&](const char* js) {
        return QQmlExpression(view->engine()->rootContext(), item, QString::fromLatin1(js)).evaluate();
    };
    EXPECT_NEAR(eval("angleForValue(0)").toDouble(), 150.0, 1e-9) << "reversed: the minimum at the far end";
    // 50 is the middle of the default range, so reversing the scale leaves it at 90.
    EXPECT_NEAR(eval("valueForAngle(90)").toDouble(), 50.0, 1e-9);
    QPointF direct;
    QMetaObject::invokeMethod(item, "pointForValue", Q_RETURN_ARG(QPointF, direct), Q_ARG(double, 50.0),
                              Q_ARG(double, 0.5));
    // The same call made from C++ and from JavaScript must give the same point.
    EXPECT_EQ(eval("pointForValue(50, 0.5)").toPointF(), direct);
    EXPECT_EQ(eval("tickLabels().length").toInt(), LabelTexts(item).size());
    EXPECT_EQ(eval("tickLabels()[0].text").toString(), LabelTexts(item).value(0));
    EXPECT_FALSE(item->property("avoidLabelCollisions").toBool()) << "the control's in Classic";
    item->setProperty("look", 1);  // Modern
    // The program never set this property, so its value changes with the look.
    EXPECT_TRUE(item->property("avoidLabelCollisions").toBool())
        << "on in the default look, as on the widget";
}
