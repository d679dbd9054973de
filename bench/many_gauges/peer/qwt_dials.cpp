// The peer of many_gauges: N QwtDial widgets of 200 x 200 in one window,
// a scale of 0 .. 100 over half a turn with main and sub ticks and a simple
// red needle, every value changed at the same rate and measured the same way
// (see dashboard_run.h).
//
//   qwt_dials [--count N] [--mode 1x] [--rate HZ] [--seconds S] [--warmup S]
#include <qwt_dial.h>
#include <qwt_dial_needle.h>
#include <qwt_round_scale_draw.h>

#include <QApplication>
#include <QWidget>
#include <vector>

#include "dashboard_run.h"

int main(int argc, char** argv) {
    dashboard::Options o;
    if (!dashboard::ParseOptions(argc, argv, o, "1x")) return 64;
    QApplication app(argc, argv);

    constexpr int kSize = 200;
    const int columns = dashboard::Columns(o.count);
    const int rows = (o.count + columns - 1) / columns;
    QWidget window;
    window.setWindowTitle("many Qwt dials");
    window.resize(columns * kSize, rows * kSize);
    std::vector<QwtDial*> dials;
    for (int i = 0; i < o.count; ++i) {
        auto* d = new QwtDial(&window);
        d->setGeometry((i % columns) * kSize, (i / columns) * kSize, kSize, kSize);
        d->setScale(0.0, 100.0);
        d->setScaleMaxMajor(10);
        d->setScaleMaxMinor(5);
        d->setOrigin(180.0);
        d->setScaleArc(0.0, 180.0);
        d->setLineWidth(2);
        d->setReadOnly(true);
        d->setNeedle(new QwtDialSimpleNeedle(QwtDialSimpleNeedle::Arrow, true, Qt::red));
        d->setValue(dashboard::Value(i, 0));
        dials.push_back(d);
    }
    window.show();
    return dashboard::Run(o, "qwt_dials", [&](long k) {
        for (int i = 0; i < o.count; ++i)
            dials[static_cast<std::size_t>(i)]->setValue(dashboard::Value(i, k));
    });
}
