// N gauges of 200 x 200 in one window, every value changed at a fixed rate
// (60 Hz by default) for a given time; prints the CPU use and the frames a
// second (see dashboard_run.h). Run it on a display, e.g. under xvfb-run
// with a screen large enough for the grid (bench/run does that).
//
//   many_gauges [--count N] [--mode 1x|3x|damped|modern] [--rate HZ] [--seconds S] [--warmup S]
//
// Modes: 1x, anti-aliased (3x), the damped needle at 1x (the value sets
// the spring's target; the gauges' own timers move the needles), and the Qt
// face's Modern look (anti-aliased, with its readout).
#include <memory>
#include <vector>

#include "Unt_velmorgauge.h"
#include "dashboard_look.h"
#include "dashboard_run.h"
#include "vcl/forms.h"

int main(int argc, char** argv) {
    dashboard::Options o;
    if (!dashboard::ParseOptions(argc, argv, o, "1x 3x damped modern")) return 64;
    vcl::Application->Initialize();

    constexpr int kSize = 200;
    const int columns = dashboard::Columns(o.count);
    const int rows = (o.count + columns - 1) / columns;
    auto form = std::make_unique<vcl::TForm>(nullptr);
    form->set_Caption("many gauges");
    form->set_ClientWidth(columns * kSize);
    form->set_ClientHeight(rows * kSize);
    std::vector<velmor::cls_VelmorGauge*> gauges;
    for (int i = 0; i < o.count; ++i) {
        auto* g = new velmor::cls_VelmorGauge(form.get());
        g->BeginUpdate();
        g->SetBounds((i % columns) * kSize, (i / columns) * kSize, kSize, kSize);
        ApplyDashboardLook(g);
        g->set_Caption("gauge " + std::to_string(i + 1));
        if (o.mode == "modern") ApplyModernDashboardLook(g);
        g->set_AntiAliased(o.mode == "3x" || o.mode == "modern");
        g->set_EnableDynamic(o.mode == "damped");
        g->set_Value(dashboard::Value(i, 0));
        g->EndUpdate();
        gauges.push_back(g);
    }
    form->Show();
    const int rc = dashboard::Run(o, "many_gauges", [&](long k) {
        for (int i = 0; i < o.count; ++i)
            gauges[static_cast<std::size_t>(i)]->set_Value(dashboard::Value(i, k));
    });
    form.reset();
    return rc;
}
