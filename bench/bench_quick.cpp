// A new value for the QML item VelmorGauge in a shown QQuickWindow on the
// software scene graph, against the same value update of the gauge on a
// form (the widget path's value_update) in the same run. Both gauges have the
// default look at the demo's size, at 1x and anti-aliased (3x).
//   quick_value_update/N  the item's setter: the control draws, the host is
//                         told, a polish is scheduled (like value_update)
//   quick_value_frame/N   the same and the frame that shows it: composing,
//                         painting the changed part into the texture, the
//                         scene graph's render and the window's flush
//   value_update_form/N   the baseline: set_Value on a gauge on a form
//   widget_value_frame/N  the widget path with its frame: set_Value on a
//                         gauge hosted in a shown QWidget and the paint
//                         that shows it (the baseline of quick_value_frame)
// The item is loaded from the build tree's import path, as a program loads it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "Unt_velmorgauge.h"
#include "vcl/forms.h"
#include "vcl/qthost.h"

namespace {

constexpr int kWidth = 413;
constexpr int kHeight = 405;

// Before the application object: the software scene graph, and frames as soon
// as they are asked for (not after the platform's idle pause).
[[maybe_unused]] const bool kEnvironment = [] {
    setenv("QT_QUICK_BACKEND", "software", 0);
    setenv("QT_QPA_UPDATE_IDLE_TIME", "0", 0);
    return true;
}();

struct ShownItem {
    std::unique_ptr<QQuickView> view;
    std::unique_ptr<QObject> item;
    int frames = 0;

    explicit ShownItem(bool antiAliased) {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
        QQmlComponent component(view->engine());
        component.setData(QStringLiteral("import QtQuick\nimport Velmor.Gauge\n"
                                         "VelmorGauge { width: %1; height: %2; antiAliased: %3 }\n")
                              .arg(kWidth)
                              .arg(kHeight)
                              .arg(antiAliased ? "true" : "false")
                              .toUtf8(),
                          QUrl(QStringLiteral("file:///bench_quick.qml")));
        item.reset(component.create());
        if (!item) {
            std::fprintf(stderr, "bench_quick: %s\n", qPrintable(component.errorString()));
            std::exit(2);
        }
        qobject_cast<QQuickItem*>(item.get())->setParentItem(view->contentItem());
        QObject::connect(view.get(), &QQuickWindow::frameSwapped, view.get(), [this] { ++frames; });
        view->resize(kWidth, kHeight);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get())) std::exit(2);
        QTest::qWait(50);
    }
    ~ShownItem() {
        item.reset();
        view.reset();
    }
    ShownItem(const ShownItem&) = delete;
    ShownItem& operator=(const ShownItem&) = delete;

    void WaitForFrame(int before) {
        while (frames == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

void QuickValueUpdate(benchmark::State& state) {
    ShownItem shown(state.range(0) == 3);
    double v = 40.0;
    for (auto _ : state) {
        v = (v == 40.0) ? 60.0 : 40.0;
        shown.item->setProperty("value", v);
    }
}

void QuickValueFrame(benchmark::State& state) {
    ShownItem shown(state.range(0) == 3);
    double v = 40.0;
    for (auto _ : state) {
        v = (v == 40.0) ? 60.0 : 40.0;
        const int before = shown.frames;
        shown.item->setProperty("value", v);
        shown.WaitForFrame(before);
    }
}

void FormValueUpdate(benchmark::State& state) {
    auto form = std::make_unique<vcl::TForm>(nullptr);
    form->set_ClientWidth(kWidth);
    form->set_ClientHeight(kHeight);
    auto* gauge = new velmor::cls_VelmorGauge(form.get());
    gauge->set_Width(kWidth);
    gauge->set_Height(kHeight);
    gauge->set_AntiAliased(state.range(0) == 3);
    form->Show();
    vcl::Application->ProcessMessages();
    double v = 40.0;
    for (auto _ : state) {
        v = (v == 40.0) ? 60.0 : 40.0;
        gauge->set_Value(v);
    }
}

// Counts the paints that a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* /*watched*/, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void WidgetValueFrame(benchmark::State& state) {
    QWidget widget;
    widget.resize(kWidth, kHeight);
    std::unique_ptr<vcl::TWinControl> root(vcl::HostInWidget(&widget));
    auto* gauge = new velmor::cls_VelmorGauge(root.get());
    gauge->set_Align(vcl::alClient);
    gauge->set_AntiAliased(state.range(0) == 3);
    PaintCounter counter;
    widget.installEventFilter(&counter);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget)) std::exit(2);
    QTest::qWait(50);
    double v = 40.0;
    for (auto _ : state) {
        v = (v == 40.0) ? 60.0 : 40.0;
        const int before = counter.paints;
        gauge->set_Value(v);
        while (counter.paints == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    widget.removeEventFilter(&counter);
}

// The widget's frames keep to the display's rate (about 16.7 ms apart) while
// an iteration costs a quarter of a millisecond of CPU: left to find its own
// count, the library runs about 2 000 frames (35 seconds) per repetition to
// gather its minimum CPU time, and bench/run's 15 repetitions of both cases
// took 17 minutes. A fixed count keeps a repetition at 2 seconds.
BENCHMARK(WidgetValueFrame)->Name("widget_value_frame")->Arg(1)->Arg(3)->Iterations(120);
BENCHMARK(FormValueUpdate)->Name("value_update_form")->Arg(1)->Arg(3);
BENCHMARK(QuickValueUpdate)->Name("quick_value_update")->Arg(1)->Arg(3);
BENCHMARK(QuickValueFrame)->Name("quick_value_frame")->Arg(1)->Arg(3);

}  // namespace
