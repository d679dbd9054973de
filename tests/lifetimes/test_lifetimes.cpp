// Gauges made and destroyed in their thousands while their needles swing,
// windows closed in mid-swing, items and widgets moved between windows of
// other device pixel ratios mid-swing: nothing left behind, nothing used
// after it is gone (the sanitizer build runs these too), and the picture
// afterwards the one that a gauge made there shows. The suite runs on the
// offscreen platform with the hidpi suite's screens (ratios 1, 1.5 and 2)
// and the software scene graph, and once more on OpenGL under Xvfb with the
// threaded render loop (VELMOR_TEST_SCENE_GRAPH=opengl), where the moves
// between ratios are skipped for want of such screens.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "cycles.h"
#include "velmor/GaugeWidget.h"

namespace {

// The screens' ratios, set before the application object reads them (static
// initialisation runs before main): 1, 1.5 and 2 on the three offscreen
// screens; on another platform only the first one's 1 applies.
const bool kScreenRatios = [] {
    if (!qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS")) qputenv("QT_SCREEN_SCALE_FACTORS", "1;1.5;2");
    return true;
}();

// Keeps every OpenGL driver module that is loaded now loaded until the
// process ends, so that the leak check at exit can still name the driver's
// own allocations (scripts/lsan.supp suppresses them by its name); an
// unloaded module's frames are "<unknown module>", which no suppression can
// tell from ours.
void KeepDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// The software scene graph, or OpenGL when VELMOR_TEST_SCENE_GRAPH=opengl.
class SceneGraph : public ::testing::Environment {
public:
    void SetUp() override {
        gl_ = qEnvironmentVariable("VELMOR_TEST_SCENE_GRAPH") == QStringLiteral("opengl");
        QQuickWindow::setGraphicsApi(gl_ ? QSGRendererInterface::OpenGL : QSGRendererInterface::Software);
    }
    void TearDown() override {
        if (gl_) KeepDriversLoaded();
    }

private:
    bool gl_ = false;
};
[[maybe_unused]] const auto* const kSceneGraph = ::testing::AddGlobalTestEnvironment(new SceneGraph);

const QString kImports = QStringLiteral(VELMOR_QML_BUILD_DIR);

// The screens of ratios other than the first screen's.
QList<QScreen*> OtherRatioScreens() {
    QList<QScreen*> screens = QGuiApplication::screens();
    const qreal first = screens.first()->devicePixelRatio();
    screens.removeIf([&](QScreen* s) { return s->devicePixelRatio() == first; });
    return screens;
}

// A guard on every gauge it was shown (by address: a new gauge where a dead
// one was takes its place).
struct Watch {
    std::unordered_map<QObject*, QPointer<QObject>> seen;
    void Add(QObject* gauge) { seen[gauge] = gauge; }
    long Alive() const {
        return std::count_if(seen.begin(), seen.end(), [](const auto& p) { return !p.second.isNull(); });
    }
};

TEST(QuickLifetimes, ThousandsOfItemsComeAndGoThroughChangingModelsInMidSwing) {
    Watch watch;
    {
        lifetimes::QuickCycles cycles(kImports);
        ASSERT_EQ(cycles.Error(), "");
        int i = 0;
        while (cycles.Made() < VELMOR_LIFETIME_GAUGES) {
            ASSERT_TRUE(cycles.Cycle(i)) << "no frame in cycle " << i;
            const std::vector<QObject*> now = cycles.Gauges();
            for (QObject* g : now) watch.Add(g);
            // The gauges that the models dropped are gone.
            ASSERT_EQ(watch.Alive(), static_cast<long>(now.size())) << "cycle " << i;
            ++i;
        }
        // The scene holds what its models say, no more.
        const std::vector<QObject*> now = cycles.Gauges();
        EXPECT_EQ(static_cast<int>(now.size()), 2 + (i - 1) % 4 + 3 + ((i % 2) ? 1 : 0));
        for (QObject* g : now) EXPECT_TRUE(g->property("dynamic").toBool());
    }
    EXPECT_EQ(watch.Alive(), 0) << "gauges outlived their scene";
}

TEST(WidgetLifetimes, ThousandsOfWidgetsComeAndGoInALayoutInMidSwing) {
    Watch watch;
    {
        lifetimes::WidgetCycles cycles;
        ASSERT_EQ(cycles.Error(), "");
        for (int i = 0; cycles.Made() < VELMOR_LIFETIME_GAUGES; ++i) {
            cycles.Cycle(i, 10);
            for (const auto& g : cycles.Current()) watch.Add(g.data());
            // The last cycle's gauges are gone (some of them only now, at
            // the deferred deletes); this cycle's are there.
            ASSERT_EQ(watch.Alive(), 10) << "cycle " << i;
        }
    }
    EXPECT_EQ(watch.Alive(), 0) << "gauges outlived their window";
}

// The item's part of its window, in device pixels.
QImage Picture(QQuickWindow& window, const QQuickItem& item) {
    QCoreApplication::processEvents();
    const QImage all = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    const qreal r = window.effectiveDevicePixelRatio();
    const QPointF at = item.mapToScene(QPointF(0, 0));
    return all.copy(static_cast<int>(std::lround(at.x() * r)), static_cast<int>(std::lround(at.y() * r)),
                    static_cast<int>(std::lround(item.width() * r)),
                    static_cast<int>(std::lround(item.height() * r)));
}

// A view on `screen` (the primary one when null), shown.
std::unique_ptr<QQuickView> ShownView(QScreen* screen = nullptr) {
    auto view = std::make_unique<QQuickView>();
    view->engine()->addImportPath(kImports);
    view->resize(320, 260);
    if (screen) {
        view->setScreen(screen);
        view->setPosition(screen->geometry().topLeft() + QPoint(40, 40));
    }
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    return view;
}

// A gauge item made by `engine`, owned by the caller.
std::unique_ptr<QQuickItem> Gauge(QQmlEngine& engine, const QByteArray& settings) {
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport Velmor.Gauge\nVelmorGauge { width: 200; height: 150; " + settings + " }\n",
        QUrl(QStringLiteral("file:///lifetime_gauge.qml")));
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(component.create()));
    EXPECT_TRUE(item) << component.errorString().toStdString();
    if (item) QQmlEngine::setObjectOwnership(item.get(), QQmlEngine::CppOwnership);
    return item;
}

// Waits until `window` swapped `n` more frames.
bool Frames(QQuickWindow& window, int n) {
    int frames = 0;
    const QMetaObject::Connection c =
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { ++frames; });
    const bool ok = QTest::qWaitFor([&] { return frames >= n; }, 5000);
    QObject::disconnect(c);
    return ok;
}

// The needle stopped where the value puts it and the picture compared with
// a gauge of the same settings and the same values (the markers remember
// them) made in the same window.
void ExpectTheFreshGaugesPicture(QQuickView& view, QQuickItem& item, const QByteArray& settings,
                                 const std::vector<double>& values) {
    item.setProperty("dynamic", false);
    const std::unique_ptr<QQuickItem> fresh = Gauge(*view.engine(), settings);
    ASSERT_TRUE(fresh);
    for (double v : values) fresh->setProperty("value", v);
    fresh->setParentItem(view.contentItem());
    fresh->setPosition(QPointF(0, 0));
    item.setPosition(QPointF(100, 100));
    const QImage want = Picture(view, *fresh);
    fresh->setParentItem(nullptr);
    item.setPosition(QPointF(0, 0));
    const QImage got = Picture(view, item);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want) << "ratio " << view.effectiveDevicePixelRatio();
}

TEST(QuickLifetimes, AWindowClosedInMidSwing) {
    // The item goes with its window.
    {
        std::unique_ptr<QQuickView> view = ShownView();
        QQmlComponent component(view->engine());
        component.setData(
            "import QtQuick\nimport Velmor.Gauge\nVelmorGauge { width: 200; height: 150; dynamic: true }",
            QUrl(QStringLiteral("file:///closed.qml")));
        auto* item = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(item, nullptr);
        item->setParentItem(view->contentItem());
        item->setParent(view->contentItem());
        QPointer<QQuickItem> guard(item);
        item->setProperty("value", 90.0);
        ASSERT_TRUE(Frames(*view, 2));
        view->close();
        QTest::qWait(60);  // the needle's timer runs on with the window hidden
        view.reset();
        EXPECT_TRUE(guard.isNull());
        QTest::qWait(60);
    }
    // The item outlives its window, swings on without one, and shows its
    // value in the next.
    const QByteArray settings = "antiAliased: true";
    std::unique_ptr<QQuickView> first = ShownView();
    std::unique_ptr<QQuickItem> item = Gauge(*first->engine(), "dynamic: true; antiAliased: true");
    ASSERT_TRUE(item);
    item->setParentItem(first->contentItem());
    item->setProperty("value", 75.0);
    ASSERT_TRUE(Frames(*first, 2));
    first->close();
    QTest::qWait(30);
    first.reset();
    EXPECT_EQ(item->window(), nullptr);
    QTest::qWait(60);
    std::unique_ptr<QQuickView> second = ShownView();
    item->setParentItem(second->contentItem());
    ASSERT_TRUE(Frames(*second, 1));
    ExpectTheFreshGaugesPicture(*second, *item, settings, {75});
    item.reset();
    QTest::qWait(30);
}

TEST(QuickLifetimes, AnItemMovedBetweenWindowsOfOtherRatiosInMidSwing) {
    const QList<QScreen*> others = OtherRatioScreens();
    if (others.isEmpty()) GTEST_SKIP() << "no screen of another device pixel ratio";
    std::vector<std::unique_ptr<QQuickView>> views;
    views.push_back(ShownView(QGuiApplication::primaryScreen()));
    for (QScreen* s : others) views.push_back(ShownView(s));
    for (std::size_t k = 1; k < views.size(); ++k)
        ASSERT_EQ(views[k]->effectiveDevicePixelRatio(), others[static_cast<int>(k) - 1]->devicePixelRatio());
    std::unique_ptr<QQuickItem> item = Gauge(*views[0]->engine(), "dynamic: true");
    ASSERT_TRUE(item);
    item->setParentItem(views[0]->contentItem());
    // Round the windows; every move lands in mid-swing: a new value and a
    // frame of the swing just before it.
    const std::vector<double> values = {80, 10, 95, 35, 60, 5, 70};
    for (std::size_t k = 0; k < values.size(); ++k) {
        QQuickView& from = *views[k % views.size()];
        QQuickView& to = *views[(k + 1) % views.size()];
        item->setProperty("value", values[k]);
        ASSERT_TRUE(Frames(from, 1));
        item->setParentItem(to.contentItem());
        // The new ratio lays the gauge out again, which puts the needle at
        // its value: one frame.
        ASSERT_TRUE(Frames(to, 1)) << "move " << k;
    }
    // The picture at each window's ratio, the last one's first. The item is
    // in that one already: putting it where it is asks for no frame, and one
    // comes only while the swing still runs, so wait for a frame only after
    // a real move.
    for (std::size_t k = 0; k < views.size(); ++k) {
        QQuickView& in = *views[(values.size() + k) % views.size()];
        if (item->window() != &in) {
            item->setParentItem(in.contentItem());
            ASSERT_TRUE(Frames(in, 1)) << "window " << k;
        }
        ExpectTheFreshGaugesPicture(in, *item, "", values);
    }
    item.reset();
    QTest::qWait(30);
}

// ---- Widgets ----------------------------------------------------------------

QImage WidgetPicture(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

TEST(WidgetLifetimes, AWindowClosedInMidSwing) {
    {
        auto window = std::make_unique<QWidget>();
        window->resize(240, 180);
        auto* gauge = new velmor::GaugeWidget(window.get());
        gauge->resize(240, 180);
        QPointer<velmor::GaugeWidget> guard(gauge);
        gauge->setDynamic(true);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        gauge->setValue(90);
        QTest::qWait(40);
        window->close();
        QTest::qWait(60);
        window.reset();
        EXPECT_TRUE(guard.isNull());
        QTest::qWait(60);
    }
    // A gauge taken out of its window in mid-swing, the window deleted, the
    // gauge shown in another.
    auto first = std::make_unique<QWidget>();
    first->resize(240, 180);
    auto gauge = std::make_unique<velmor::GaugeWidget>(first.get());
    gauge->resize(240, 180);
    gauge->setDynamic(true);
    first->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first.get()));
    gauge->setValue(70);
    QTest::qWait(40);
    gauge->setParent(nullptr);
    first.reset();
    QTest::qWait(60);
    QWidget second;
    second.resize(240, 180);
    gauge->setParent(&second);
    gauge->show();
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    gauge->setDynamic(false);
    velmor::GaugeWidget fresh;
    fresh.resize(240, 180);
    fresh.setValue(70);
    EXPECT_TRUE(WidgetPicture(*gauge) == WidgetPicture(fresh));
    gauge.reset();
}

TEST(WidgetLifetimes, AWidgetMovedBetweenWindowsOfOtherRatiosInMidSwing) {
    QList<QScreen*> screens = OtherRatioScreens();
    if (screens.isEmpty()) GTEST_SKIP() << "no screen of another device pixel ratio";
    screens.prepend(QGuiApplication::primaryScreen());
    std::vector<std::unique_ptr<QWidget>> windows;
    for (QScreen* s : screens) {
        auto w = std::make_unique<QWidget>();
        w->resize(240, 180);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->windowHandle()->setScreen(s);
        w->move(s->geometry().topLeft() + QPoint(40, 40));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->devicePixelRatioF() == s->devicePixelRatio(); }, 5000));
        windows.push_back(std::move(w));
    }
    auto* gauge = new velmor::GaugeWidget(windows[0].get());
    gauge->resize(240, 180);
    gauge->setDynamic(true);
    gauge->show();
    const std::vector<double> values = {80, 10, 95, 35, 60, 5, 70};
    for (std::size_t k = 0; k < values.size(); ++k) {
        gauge->setValue(values[k]);
        QTest::qWait(30);
        gauge->setParent(windows[(k + 1) % windows.size()].get());
        gauge->show();
        QTest::qWait(30);
    }
    gauge->setDynamic(false);
    // The picture at each window's ratio.
    for (std::size_t k = 0; k < windows.size(); ++k) {
        QWidget* in = windows[(values.size() + k) % windows.size()].get();
        gauge->setParent(in);
        gauge->show();
        velmor::GaugeWidget fresh(in);
        fresh.resize(240, 180);
        for (double v : values) fresh.setValue(v);
        fresh.show();
        const QImage want = WidgetPicture(fresh);
        EXPECT_EQ(want.devicePixelRatio(), in->devicePixelRatioF());
        EXPECT_TRUE(WidgetPicture(*gauge) == want) << "ratio " << in->devicePixelRatioF();
    }
}

}  // namespace
