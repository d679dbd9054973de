// The item's background: by default the control's picture whole; a colour
// fills the item around the dial's disc, and a transparent one lets the
// window's content show there, on the software and the OpenGL scene graph
// alike (the suite's scene graph, see test_gauge_item.cpp).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr QRgb kWindowColour = 0xFFFF00FF;  // magenta, in no look

struct Scene {
    std::unique_ptr<QQuickView> view = std::make_unique<QQuickView>();
    QQuickItem* gauge = nullptr;

    explicit Scene(const QByteArray& background) {
        view->engine()->addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
        view->setColor(QColor::fromRgb(kWindowColour));
        QQmlComponent component(view->engine());
        component.setData(
            "import QtQuick\nimport Velmor.Gauge\nVelmorGauge { x: 20; y: 16; width: 260; "
            "height: 220; value: 40; " +
                background + " }\n",
            QUrl(QStringLiteral("file:///background_test.qml")));
        gauge = qobject_cast<QQuickItem*>(component.create());
        EXPECT_NE(gauge, nullptr) << component.errorString().toStdString();
        if (!gauge) return;
        gauge->setParentItem(view->contentItem());
        view->resize(300, 260);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    ~Scene() {
        delete gauge;
        view.reset();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    QImage Grab() const { return view->grabWindow().convertToFormat(QImage::Format_RGB32); }
    // A point of the gauge (item pixels) in the grab's device pixels.
    QPoint At(QPointF p) const {
        const qreal r = view->effectiveDevicePixelRatio();
        const QPointF w = gauge->mapToScene(p);
        return {static_cast<int>(std::lround(w.x() * r)), static_cast<int>(std::lround(w.y() * r))};
    }
    QPointF Point(double value, double share) const {
        QPointF p;
        QMetaObject::invokeMethod(gauge, "pointForValue", Q_RETURN_ARG(QPointF, p), Q_ARG(double, value),
                                  Q_ARG(double, share));
        return p;
    }
};

TEST(GaugeItemBackground, AroundTheDialTheColourSetOrWhatLiesUnderTheItem) {
    // The dial as the control draws it, and its background.
    const Scene plain("");
    ASSERT_NE(plain.gauge, nullptr);
    EXPECT_FALSE(plain.gauge->property("background").value<QColor>().isValid()) << "the look's by default";
    const QImage reference = plain.Grab();
    const QRgb body = plain.gauge->property("bodyColor").value<QColor>().rgb();
    // Corners of the item, outside the dial; points inside it (the hub, the
    // face half-way out, a band near the rim).
    const QPointF corners[] = {{2, 2}, {257, 2}, {2, 217}, {257, 217}};
    const QPointF inside[] = {plain.Point(40, 0.0), plain.Point(10, 0.5), plain.Point(90, 0.5),
                              plain.Point(90, 0.97)};
    for (const QPointF& c : corners) EXPECT_EQ(reference.pixel(plain.At(c)), body);

    const struct {
        const char* background;
        QRgb around;  // what the window shows outside the dial
    } cases[] = {
        {"transparent", kWindowColour},
        {"#00ff00", 0xFF00FF00},
        // Half green over the magenta window.
        {"#8000ff00", qRgb(127, 128, 127)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background);
        const Scene scene(QByteArray("background: \"") + c.background + "\"");
        ASSERT_NE(scene.gauge, nullptr);
        const QImage shot = scene.Grab();
        for (const QPointF& p : corners) {
            const QRgb got = shot.pixel(scene.At(p));
            EXPECT_LE(std::abs(qRed(got) - qRed(c.around)), 1) << QColor(got).name().toStdString();
            EXPECT_LE(std::abs(qGreen(got) - qGreen(c.around)), 1) << QColor(got).name().toStdString();
            EXPECT_LE(std::abs(qBlue(got) - qBlue(c.around)), 1) << QColor(got).name().toStdString();
        }
        // Inside the dial, the control's picture as it was.
        for (const QPointF& p : inside) EXPECT_EQ(shot.pixel(scene.At(p)), reference.pixel(plain.At(p)));
        // The reset gives the picture whole again, with one signal; an
        // invalid colour is the reset.
        QSignalSpy changed(scene.gauge, SIGNAL(backgroundChanged(QColor)));
        QMetaObject::invokeMethod(scene.gauge, "resetBackground");
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(scene.Grab(), reference);
        scene.gauge->setProperty("background", QColor());
        EXPECT_EQ(changed.count(), 1);
    }
}

}  // namespace

namespace {

// An item of a fractional size whose background changes between a colour
// with alpha and an opaque one shows its last, partly covered device row
// and column as an item made with that size and colour does (at the ratio
// 1.5, where the suite runs this again, the old texture's half row stayed).
TEST(GaugeItemBackground, AFractionalSizeGivesTheEdgeRowsAsAnItemMadeSo) {
    struct Case {
        const char* first;
        double width, height;
        const char* then;
    };
    const Case cases[] = {
        {"#654d282a", 99.5, 39.0, "#aa2656"},    {"#00ff00", 99.5, 39.5, "#aa2656"},
        {"#80ff0000", 140.25, 60.75, "#123456"}, {"#80ff0000", 99.5, 39.5, "#aa2656"},
        {"transparent", 140.5, 60.5, "#123456"}, {"#aa2656", 99.5, 39.0, "#80ff0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.then);
        const Scene live(QByteArray("background: \"") + c.first + "\"");
        ASSERT_NE(live.gauge, nullptr);
        live.gauge->setSize(QSizeF(c.width, c.height));
        (void)live.Grab();
        live.gauge->setProperty("background", QColor(QString::fromLatin1(c.then)));
        const Scene fresh(QByteArray("background: \"") + c.then + "\"");
        ASSERT_NE(fresh.gauge, nullptr);
        fresh.gauge->setSize(QSizeF(c.width, c.height));
        EXPECT_EQ(live.Grab(), fresh.Grab());
    }
}

// A change that moves the disc or makes it wider gives the background
// around it as an item made with that setting has it, also where the
// control's picture stayed as it was (a maximum set below the minimum on a
// scale far from zero: the minimum's angle, and with it the rim's point
// rounded to a pixel, moved; the value arc wider than the band ring).
TEST(GaugeItemBackground, ADiscMovedByAChangeIsPaintedAroundAsAnItemMadeSo) {
    const struct {
        const char* what;
        std::vector<std::pair<const char*, QVariant>> set;
    } cases[] = {
        // With nothing but the dial shown, the limits change few pixels.
        {"a maximum below the minimum", {{"options", 0}, {"minimum", 56.0}, {"maximum", -40.75390625}}},
        {"a maximum below the minimum, nearer zero", {{"options", 0}, {"minimum", 0.5}, {"maximum", -0.25}}},
        {"a wide value arc", {{"valueArc", true}, {"valueArcWidth", 16}}},
        {"a wider band ring", {{"bandThickness", 14}}},
        {"another arc", {{"angleMin", 17}, {"angleRange", 301}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Scene live("background: \"#d7cde1\"");
        ASSERT_NE(live.gauge, nullptr);
        (void)live.Grab();
        // Each step painted before the next.
        for (const auto& [name, v] : c.set) {
            live.gauge->setProperty(name, v);
            (void)live.Grab();
        }
        // The fresh item declares what the live one reads back.
        QByteArray declared = "background: \"#d7cde1\"";
        for (const auto& [name, v] : c.set) {
            const QVariant now = live.gauge->property(name);
            declared += QByteArray("; ") + name + ": " +
                        (now.typeId() == QMetaType::Double ? QByteArray::number(now.toDouble(), 'g', 17)
                         : now.typeId() == QMetaType::Bool
                             ? QByteArray(now.toBool() ? "true" : "false")
                             : "0 + " + QByteArray::number(now.toInt()));  // ints, flags
        }
        const Scene fresh(declared);
        ASSERT_NE(fresh.gauge, nullptr);
        for (const auto& [name, v] : c.set)
            EXPECT_EQ(live.gauge->property(name), fresh.gauge->property(name));
        EXPECT_EQ(live.Grab(), fresh.Grab());
    }
}

}  // namespace
