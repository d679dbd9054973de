// The QML type VelmorGauge in a QQuickView on the software scene graph (or on
// OpenGL, see SceneGraph), loaded
// from the build tree's import path as a program would: its picture against
// the same gauge in a widget, the needle and the bands where the layout puts
// them, properties and signals, resizing, presses, and frames only for
// changes. The reference gauges are this program's own copy of the control.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "gauge_fixture.h"
#include "pixel_probe.h"
#include "vcl/qthost.h"
#include "velmor/GaugeWidget.h"

using velmor::test::CountingGauge;

namespace {

// The software scene graph, or OpenGL when VELMOR_TEST_SCENE_GRAPH=opengl
// (for runs on a display with OpenGL).
class SceneGraph : public ::testing::Environment {
public:
    void SetUp() override {
        const bool gl = qEnvironmentVariable("VELMOR_TEST_SCENE_GRAPH") == QStringLiteral("opengl");
        QQuickWindow::setGraphicsApi(gl ? QSGRendererInterface::OpenGL : QSGRendererInterface::Software);
    }
};
[[maybe_unused]] const auto* const kSoftware = ::testing::AddGlobalTestEnvironment(new SceneGraph);

vcl::TColor ColorAt(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return vcl::RGB(qRed(c), qGreen(c), qBlue(c));
}

// The same gauge as velmor::GaugeWidget shows it, at a given size.
struct WidgetGauge {
    velmor::GaugeWidget widget;
    velmor::cls_VelmorGauge* gauge = nullptr;

    WidgetGauge(int w, int h) : gauge(widget.gauge()) {
        widget.setLook(velmor::GaugeWidget::Classic);  // as the test item
        widget.resize(w, h);
    }
    QImage Grab() { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// A gauge of a given size whose layout (centre, radius, value-to-angle map)
// the tests can read.
struct LayoutGauge {
    QWidget widget;
    std::unique_ptr<vcl::TWinControl> root;
    CountingGauge* gauge = nullptr;

    LayoutGauge(int w, int h) {
        widget.resize(w, h);
        root.reset(vcl::HostInWidget(&widget));
        gauge = new CountingGauge(root.get());
        gauge->set_Align(vcl::alClient);
    }
};

// Whether the pointer's colour of `g` lies in `shot` next to the point at
// fraction t of the way from the hub to the dial circle at angle a.
bool NeedleNear(CountingGauge& g, const QImage& shot, double a, double t) {
    const vcl::TColor pointer = velmor::test::Rgb(g.get_PointerColor());
    // Device pixels per bitmap pixel of the layout.
    const int s = g.FScale * g.FDeviceScale;
    const double r = shot.devicePixelRatio() / s;
    vcl::TPoint p;
    g.PolarToCartesian(g.FHubRadiusPx + t * (g.FRadius - g.FHubRadiusPx), a, &p);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (ColorAt(shot, static_cast<int>((p.x + dx * s) * r), static_cast<int>((p.y + dy * s) * r)) ==
                pointer)
                return true;
    return false;
}

// A view holding one VelmorGauge at the top left.
struct GaugeItemTest : ::testing::Test {
    std::unique_ptr<QQuickView> view;
    QQuickItem* item = nullptr;

    void SetUp() override {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
        QQmlComponent component(view->engine());
        component.setData(
            "import QtQuick\nimport Velmor.Gauge\nVelmorGauge { look: VelmorGauge.Classic; width: 300; "
            "height: 240 }\n",
            QUrl(QStringLiteral("file:///gauge_item_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        item = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(item, nullptr);
        item->setParentItem(view->contentItem());
        QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
        view->resize(400, 320);  // room for every size the tests give the item
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override {
        delete item;
        view.reset();
    }

    // The item's part of the window, in device pixels.
    QImage Grab() {
        QCoreApplication::processEvents();
        const QImage all = view->grabWindow().convertToFormat(QImage::Format_RGB32);
        // The grab is at device pixels but does not say so.
        const qreal r = view->effectiveDevicePixelRatio();
        QImage part = all.copy(0, 0, static_cast<int>(std::lround(item->width() * r)),
                               static_cast<int>(std::lround(item->height() * r)));
        part.setDevicePixelRatio(r);
        return part;
    }
    void Set(const char* name, const QVariant& v) { ASSERT_TRUE(item->setProperty(name, v)) << name; }
};

TEST_F(GaugeItemTest, ShowsTheSamePixelsAsTheGaugeInAWidget) {
    using Options = velmor::GaugeQt::Options;
    struct Case {
        int width, height;
        std::vector<std::pair<const char*, QVariant>> set;  // on both, in order
    };
    const Case cases[] = {
        {300, 240, {{"value", 70.0}, {"caption", QStringLiteral("bar")}}},
        {300, 240, {{"value", 12.5}, {"caption", QString()}, {"antiAliased", true}}},
        {181, 263, {{"value", 95.0}, {"caption", QStringLiteral("tall one")}, {"antiAliased", false}}},
        {260,
         200,
         {{"angleRange", 90},
          {"pointerColor", QColor(200, 0, 0)},
          {"bodyColor", QColor(30, 40, 50)},
          {"options",
           QVariant::fromValue(Options(velmor::GaugeQt::ShowHub | velmor::GaugeQt::ShowMainTicks))},
          {"value", 40.0}}},
        {280, 230, {{"look", static_cast<int>(velmor::GaugeQt::Modern)}, {"value", 62.0}}},
        {280, 230, {{"look", static_cast<int>(velmor::GaugeQt::Flat)}, {"value", 20.0}}},
    };
    // One widget through the same changes (the markers remember the values).
    WidgetGauge ref(300, 240);
    for (const Case& c : cases) {
        item->setSize(QSizeF(c.width, c.height));
        ref.widget.resize(c.width, c.height);
        for (const auto& [name, v] : c.set) {
            Set(name, v);
            ASSERT_TRUE(ref.widget.setProperty(name, v)) << name;
        }
        const QImage want = ref.Grab();
        const QImage got = Grab();
        ASSERT_EQ(got.size(), want.size()) << c.width << "x" << c.height;
        EXPECT_TRUE(got == want) << c.width << "x" << c.height;
    }
}

TEST_F(GaugeItemTest, NeedleLiesAtTheValuesAngleAndBandsAtTheLayoutsProbePoints) {
    // The layout of a gauge of the item's size.
    LayoutGauge ref(300, 240);
    CountingGauge& g = *ref.gauge;
    // Each band's colour on the dial circle inside its range (0..30..80..100),
    // between the ticks, before any marker lies there.
    const struct {
        double value;
        vcl::TColor color;
    } bands[] = {{15.0, g.get_LowBandColor()}, {55.0, g.get_MidBandColor()}, {85.0, g.get_HighBandColor()}};
    {
        const QImage shot = Grab();
        // Device pixels per bitmap pixel of the reference's layout (drawn at
        // the device resolution too).
        const double r = shot.devicePixelRatio() / (g.FScale * g.FDeviceScale);
        for (const auto& b : bands) {
            vcl::TPoint p;
            g.PolarToCartesian(g.FRadius, g.FModel.ValueToAngle(b.value), &p);
            EXPECT_EQ(ColorAt(shot, static_cast<int>(p.x * r), static_cast<int>(p.y * r)),
                      velmor::test::Rgb(b.color))
                << "band at " << b.value;
        }
    }
    const auto needleNear = [&](const QImage& shot, double a, double t) { return NeedleNear(g, shot, a, t); };
    double before = 0.0;
    for (double value : {20.0, 50.0, 85.0}) {
        Set("value", value);
        g.set_Value(value);
        const QImage shot = Grab();
        const double a = g.FModel.ValueToAngle(value);
        for (double t = 0.15; t < 0.9; t += 0.1) EXPECT_TRUE(needleNear(shot, a, t)) << value << " t " << t;
        EXPECT_FALSE(needleNear(shot, g.FModel.ValueToAngle(before), 0.6)) << "still at " << before;
        before = value;
    }
}

TEST_F(GaugeItemTest, ResizingTheItemResizesTheControl) {
    EXPECT_EQ(item->implicitWidth(), 225);
    EXPECT_EQ(item->implicitHeight(), 180);
    item->setSize(QSizeF(260, 200));
    const QImage small = Grab();
    item->setSize(QSizeF(310, 250));
    const QImage large = Grab();
    WidgetGauge ref(310, 250);
    EXPECT_TRUE(large == ref.Grab());
    EXPECT_FALSE(large.copy(0, 0, 260, 200) == small) << "the dial did not grow with the item";
}

// An item made after its window was shown, and given no setting that draws,
// shows the gauge in the window's next frame (it showed the bare window);
// so does one taken out of the window, changed and put back.
TEST_F(GaugeItemTest, AnItemAddedToAShownWindowIsDrawnAtOnce) {
    Grab();
    item->setParentItem(nullptr);
    Set("value", 70.0);
    item->setParentItem(view->contentItem());
    WidgetGauge back(300, 240);
    back.widget.setValue(70.0);
    EXPECT_TRUE(Grab() == back.Grab()) << "put back";

    delete item;
    item = nullptr;
    QQmlComponent component(view->engine());
    component.setData("import QtQuick\nimport Velmor.Gauge\nVelmorGauge {}\n",
                      QUrl(QStringLiteral("file:///gauge_item_late.qml")));
    item = qobject_cast<QQuickItem*>(component.create());
    ASSERT_NE(item, nullptr) << component.errorString().toStdString();
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    Grab();  // a frame without the item
    item->setParentItem(view->contentItem());
    const QImage got = Grab();
    velmor::GaugeWidget ref;  // in the default look, as the item
    ref.resize(225, 180);
    EXPECT_TRUE(got == ref.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(GaugeItemTest, PropertiesRoundTripAndSignalOnlyRealChanges) {
    QSignalSpy value(item, SIGNAL(valueChanged(double)));
    QSignalSpy caption(item, SIGNAL(captionChanged(QString)));
    QSignalSpy aa(item, SIGNAL(antiAliasedChanged(bool)));
    Set("value", 33.0);
    Set("value", 33.0);
    Set("caption", QStringLiteral("Drück"));
    Set("caption", QStringLiteral("Drück"));
    Set("antiAliased", true);
    Set("antiAliased", true);
    EXPECT_EQ(item->property("value").toDouble(), 33.0);
    EXPECT_EQ(item->property("caption").toString(), QStringLiteral("Drück"));
    EXPECT_TRUE(item->property("antiAliased").toBool());
    ASSERT_EQ(value.count(), 1);
    EXPECT_EQ(value.at(0).at(0).toDouble(), 33.0);
    ASSERT_EQ(caption.count(), 1);
    EXPECT_EQ(caption.at(0).at(0).toString(), QStringLiteral("Drück"));
    ASSERT_EQ(aa.count(), 1);
}

TEST_F(GaugeItemTest, LeftPressOnTheDialGivesClickedWithTheValueThere) {
    QSignalSpy clicked(item, SIGNAL(clicked(double, int)));
    LayoutGauge ref(300, 240);
    const QPoint at(90, 120);
    ref.gauge->MouseDown(vcl::mbLeft, vcl::TShiftState(), at.x(), at.y());
    QTest::mouseClick(view.get(), Qt::RightButton, {}, at);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_DOUBLE_EQ(clicked.at(0).at(0).toDouble(), ref.gauge->get_ClickedValue());
    EXPECT_EQ(clicked.at(0).at(1).toInt(), ref.gauge->get_ClickedAngle());
}

TEST_F(GaugeItemTest, DynamicNeedleSwingsToTheValueInFramesOfItsOwn) {
    LayoutGauge ref(300, 240);
    CountingGauge& g = *ref.gauge;
    int frames = 0;
    QObject::connect(view.get(), &QQuickWindow::frameSwapped, view.get(), [&] { ++frames; });
    Set("dynamic", true);
    Set("value", 80.0);
    const double target = g.FModel.ValueToAngle(80.0);
    EXPECT_FALSE(NeedleNear(g, Grab(), target, 0.6)) << "the needle jumped";
    frames = 0;
    // The control's own timer moves it; each step reaches the window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames >= 3; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return NeedleNear(g, Grab(), target, 0.6); }, 5000)) << "never arrived";
}

// One frame per round of changes, however many items change in it: the
// software render loop swaps a second, empty frame when an item asks for an
// update while the window polishes.
TEST_F(GaugeItemTest, ARoundOfValueChangesBringsOneFrame) {
    // Three more gauges beside the fixture's.
    QQmlComponent component(view->engine());
    component.setData(
        "import QtQuick\nimport Velmor.Gauge\nRow { y: 240\n"
        "  Repeater { model: 3; VelmorGauge { width: 120; height: 80 } } }\n",
        QUrl(QStringLiteral("file:///gauge_item_row.qml")));
    std::unique_ptr<QObject> row(component.create());
    ASSERT_TRUE(row) << component.errorString().toStdString();
    auto* rowItem = qobject_cast<QQuickItem*>(row.get());
    rowItem->setParentItem(view->contentItem());
    std::vector<QQuickItem*> gauges{item};
    for (QQuickItem* c : rowItem->childItems())
        if (c->property("value").isValid()) gauges.push_back(c);
    ASSERT_EQ(gauges.size(), 4u);
    int frames = 0;
    QObject::connect(view.get(), &QQuickWindow::frameSwapped, view.get(), [&] { ++frames; });
    Grab();
    QTest::qWait(100);
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        frames = 0;
        for (QQuickItem* g : gauges) g->setProperty("value", 10.0 + 7.0 * round);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frames > 0; }, 2000)) << "round " << round;
        // Room for a frame more, which the window would ask for at once.
        QTest::qWait(40);
        EXPECT_EQ(frames, 1) << "round " << round;
    }
    // And the last picture is the gauge's.
    WidgetGauge ref(300, 240);
    ref.widget.setProperty("value", 10.0 + 7.0 * (kRounds - 1));
    EXPECT_TRUE(Grab() == ref.Grab());
}

TEST_F(GaugeItemTest, AFrameComesOnlyWhenThePictureChanges) {
    int frames = 0;
    QObject::connect(view.get(), &QQuickWindow::frameSwapped, view.get(), [&] { ++frames; });
    Grab();
    QTest::qWait(100);
    frames = 0;
    Set("value", 64.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames > 0; }, 2000)) << "a new value brought no frame";
    QTest::qWait(50);
    frames = 0;
    Set("value", 64.0);
    Set("caption", item->property("caption"));
    QTest::qWait(100);
    EXPECT_EQ(frames, 0) << "unchanged properties rendered again";
}

}  // namespace
