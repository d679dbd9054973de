// What making a gauge costs in the Qt face, against the control alone in the
// same run:
//   construct_control      the baseline: a QWidget hosting a bare control
//                          (the control's own look, not anti-aliased)
//   construct_widget/L     a GaugeWidget of look L (0 Classic, 1 Modern, the
//                          default, 2 Flat) made and deleted unshown
//   construct_grab/L       the same widget given a size of 300x240 and its
//                          picture taken once (grab), as a form shows it
//   construct_item/L       a VelmorGauge made by a QML component, unshown
//                          (0 x 0: no window, no size)
// A widget that is never shown, and an item without a window or a size, are
// what a program makes by the thousand (models, hidden pages): their cost
// should stay near the baseline whatever the look.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QPixmap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Unt_velmorgauge.h"
#include "vcl/qthost.h"
#include "velmor/GaugeWidget.h"

namespace {

using velmor::GaugeWidget;

GaugeWidget::Look LookOf(const benchmark::State& state) {
    return static_cast<GaugeWidget::Look>(state.range(0));
}

void ConstructControl(benchmark::State& state) {
    for (auto _ : state) {
        QWidget widget;
        std::unique_ptr<vcl::TWinControl> root(vcl::HostInWidget(&widget));
        auto* gauge = new velmor::cls_VelmorGauge(root.get());
        gauge->set_Align(vcl::alClient);
        benchmark::DoNotOptimize(gauge);
    }
}

void ConstructWidget(benchmark::State& state) {
    const GaugeWidget::Look look = LookOf(state);
    for (auto _ : state) {
        GaugeWidget w;
        w.setLook(look);
        w.setValue(40);
        benchmark::DoNotOptimize(&w);
    }
}

void ConstructGrab(benchmark::State& state) {
    const GaugeWidget::Look look = LookOf(state);
    for (auto _ : state) {
        GaugeWidget w;
        w.setLook(look);
        w.setValue(40);
        w.resize(300, 240);
        const QPixmap picture = w.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
    }
}

void ConstructItem(benchmark::State& state) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(VELMOR_QML_BUILD_DIR));
    QQmlComponent component(&engine);
    static const char* const kLooks[] = {"Classic", "Modern", "Flat"};
    component.setData(QByteArray("import QtQuick\nimport Velmor.Gauge\nVelmorGauge { look: VelmorGauge.") +
                          kLooks[state.range(0)] + "; value: 40 }\n",
                      QUrl(QStringLiteral("file:///bench_construct.qml")));
    for (auto _ : state) {
        std::unique_ptr<QObject> item(component.create());
        if (!item) {
            std::fprintf(stderr, "bench_construct: %s\n", qPrintable(component.errorString()));
            std::exit(2);
        }
        benchmark::DoNotOptimize(item.get());
    }
}

}  // namespace

BENCHMARK(ConstructControl)->Name("construct_control")->Unit(benchmark::kMicrosecond);
BENCHMARK(ConstructWidget)->Name("construct_widget")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(ConstructGrab)->Name("construct_grab")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(ConstructItem)->Name("construct_item")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
