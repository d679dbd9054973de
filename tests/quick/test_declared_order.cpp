// The properties that a QML file declares on a VelmorGauge give the same
// gauge whatever their order: the item applies them together when QML has
// set them all, so no declared value is lost to a limit or band declared
// after it, and the declared values raise no events (exceeding,
// bandChanged) in any order.
#include <gtest/gtest.h>

#include <QImage>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace {

// Every property of the item's class (not of the QML type made from it), by
// name and value (NaN as text, so that two NaNs compare equal).
QStringList State(const QObject& item) {
    QStringList out;
    const QMetaObject* meta = item.metaObject();
    while (meta && QByteArray(meta->className()) != "velmor::GaugeItem") meta = meta->superClass();
    if (!meta) return out;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        const QVariant v = p.read(&item);
        out << QStringLiteral("%1=%2").arg(QLatin1String(p.name()), v.toString());
    }
    return out;
}

struct DeclaredOrder : ::testing::Test {
    std::unique_ptr<QQuickView> view;

    void SetUp() override {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
        view->resize(300, 240);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // A gauge made from `body` in the view, its state (with what its
    // construction signalled) and its picture.
    struct Made {
        QStringList state;
        QImage picture;
    };
    Made Make(const QByteArray& body) {
        QQmlComponent component(view->engine());
        component.setData(
            "import QtQuick\nimport Velmor.Gauge\n"
            "VelmorGauge {\n  width: 240; height: 200\n"
            "  property int exceeded: 0\n  property string bandsSeen\n"
            "  onExceeding: exceeded++\n  onBandChanged: band => bandsSeen += band\n" +
                body + "\n}\n",
            QUrl(QStringLiteral("file:///declared_order.qml")));
        std::unique_ptr<QObject> object(component.create());
        if (!object) {
            ADD_FAILURE() << component.errorString().toStdString();
            return {};
        }
        auto* item = qobject_cast<QQuickItem*>(object.get());
        item->setParentItem(view->contentItem());
        QCoreApplication::processEvents();
        Made made;
        made.state = State(*item);
        made.state << QStringLiteral("exceeded=%1").arg(item->property("exceeded").toInt())
                   << QStringLiteral("bands=%1").arg(item->property("bandsSeen").toString());
        const qreal r = view->effectiveDevicePixelRatio();
        made.picture =
            view->grabWindow()
                .convertToFormat(QImage::Format_RGB32)
                .copy(0, 0, static_cast<int>(std::lround(240 * r)), static_cast<int>(std::lround(200 * r)));
        return made;
    }
};

TEST_F(DeclaredOrder, EveryOrderOfLimitsBandsAndValueGivesTheSameGauge) {
    const std::vector<QByteArray> assignments = {"minimum: 200", "maximum: 300", "lowBand: 220",
                                                 "highBand: 280", "value: 250"};
    std::vector<int> order(assignments.size());
    std::iota(order.begin(), order.end(), 0);
    Made first;
    int orders = 0;
    do {
        QByteArray body;
        for (int i : order) body += "  " + assignments[static_cast<std::size_t>(i)] + "\n";
        const Made made = Make(body);
        SCOPED_TRACE(body.toStdString());
        if (orders++ == 0) {
            first = made;
            // The gauge as declared; the declared values are no events (no
            // band change from Low at 0 to Mid, no value beyond a limit).
            for (const char* want : {"minimum=200", "maximum=300", "lowBand=220", "highBand=280", "value=250",
                                     "validValue=true", "currentBand=Mid", "exceeded=0", "bands="})
                EXPECT_TRUE(made.state.contains(QLatin1String(want)))
                    << want << " in " << made.state.join(" ").toStdString();
            continue;
        }
        ASSERT_EQ(made.state, first.state);
        ASSERT_TRUE(made.picture == first.picture);
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(orders, 120);
}

TEST_F(DeclaredOrder, TheDampedNeedleStartsAtTheDeclaredValue) {
    // The spring declared before or after the value: the needle stands at the
    // value at once, as on a gauge without the spring.
    const Made plain = Make("  value: 70");
    for (const QByteArray body : {"  dynamic: true; value: 70", "  value: 70; dynamic: true"}) {
        const Made made = Make(body);
        EXPECT_TRUE(made.state.contains(QStringLiteral("dynamic=true"))) << body.constData();
        EXPECT_TRUE(made.picture == plain.picture) << body.constData();
    }
}

TEST_F(DeclaredOrder, ChangesAfterConstructionSignalAsUsual) {
    QQmlComponent component(view->engine());
    component.setData(
        "import QtQuick\nimport Velmor.Gauge\n"
        "VelmorGauge { property int exceeded: 0; property string bandsSeen\n"
        "  onExceeding: exceeded++; onBandChanged: band => bandsSeen += band\n"
        "  value: 500; maximum: 300; minimum: 200; lowBand: 220; highBand: 280 }\n",
        QUrl(QStringLiteral("file:///declared_then_changed.qml")));
    std::unique_ptr<QObject> item(component.create());
    ASSERT_TRUE(item) << component.errorString().toStdString();
    EXPECT_EQ(item->property("value").toDouble(), 500.0);
    EXPECT_EQ(item->property("exceeded").toInt(), 0);
    EXPECT_EQ(item->property("bandsSeen").toString(), QString());
    // High at 500; Mid, then High again, each reported once.
    item->setProperty("value", 250.0);
    item->setProperty("value", 290.0);
    EXPECT_EQ(item->property("bandsSeen").toString(), QStringLiteral("12"));
    item->setProperty("value", 400.0);
    EXPECT_EQ(item->property("exceeded").toInt(), 1);
}

TEST_F(DeclaredOrder, BindingsReadTheDeclaredValuesDuringConstruction) {
    // A property bound to another that is declared after it sees the
    // declared value, not the default, and keeps it.
    const Made made = Make("  caption: maximum + \" rpm\"\n  maximum: 7000");
    EXPECT_TRUE(made.state.contains(QStringLiteral("caption=7000 rpm")))
        << made.state.join(' ').toStdString();
}

}  // namespace
