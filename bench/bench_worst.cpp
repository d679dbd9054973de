// The gauge at the worst settings it accepts, one operation at a time: 1000
// main ticks of 10 sub ticks each (the most ticks there may be), numbers
// asked for with 64 significant digits, the demo's look, anti-aliased, at
// 2000 x 2000 control pixels, at the demo's size (413 x 405) and at two
// shapes that crowd the numbers (1442 x 547, 60 x 776). Each case times
// one operation of a kind: an option change and a resize by a pixel (both
// draw the whole body anew), and Value := inf. The figures are what a
// program with such settings waits for one such operation. bench/run does
// not run this program; it takes a few seconds:
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_worst
#include <benchmark/benchmark.h>

#include <limits>
#include <memory>

#include "DemoLook.h"
#include "Unt_velmorgauge.h"
#include "vcl/forms.h"

namespace {

using velmor::cls_VelmorGauge;

// A form holding one gauge of the given size with the demo's look and the
// worst accepted tick and number settings, shown and drawn once.
struct WorstGauge {
    std::unique_ptr<vcl::TForm> form;
    cls_VelmorGauge* gauge = nullptr;

    WorstGauge(int width, int height) {
        form = std::make_unique<vcl::TForm>(nullptr);
        form->set_ClientWidth(width);
        form->set_ClientHeight(height);
        gauge = new cls_VelmorGauge(form.get());
        gauge->SetBounds(0, 0, width, height);
        ApplyDemoLook(gauge);
        gauge->set_NumMainTicks(1000);
        gauge->set_NumSubTicks(10);
        gauge->set_Precision(64);
        gauge->set_AntiAliased(true);
        form->Show();
        vcl::Application->ProcessMessages();
    }
    WorstGauge(const WorstGauge&) = delete;
    WorstGauge& operator=(const WorstGauge&) = delete;
};

// The settings above took effect (a gauge that refused them would make the
// figures meaningless).
bool Worst(benchmark::State& state, const cls_VelmorGauge* g) {
    if (g->get_NumMainTicks() == 1000 && g->get_NumSubTicks() == 10 && g->get_Precision() == 64 &&
        g->get_AntiAliased())
        return true;
    state.SkipWithError("the gauge refused the settings");
    return false;
}

// The hub shown and hidden in turn.
void OptionChange(benchmark::State& state) {
    WorstGauge w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!Worst(state, w.gauge)) return;
    for (auto _ : state) {
        const velmor::TOptions o = w.gauge->get_Options();
        w.gauge->set_Options(o.Contains(velmor::opShowHub) ? o - velmor::TOptions{velmor::opShowHub}
                                                           : o + velmor::TOptions{velmor::opShowHub});
    }
}

// One pixel wider and back in turn.
void Resize(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    WorstGauge w(width, static_cast<int>(state.range(1)));
    if (!Worst(state, w.gauge)) return;
    for (auto _ : state) w.gauge->set_Width(w.gauge->get_Width() == width ? width - 1 : width);
}

// From an ordinary value to infinity; the way back is not timed.
void ValueInfinity(benchmark::State& state) {
    WorstGauge w(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!Worst(state, w.gauge)) return;
    for (auto _ : state) {
        state.PauseTiming();
        w.gauge->set_Value(50);
        state.ResumeTiming();
        w.gauge->set_Value(std::numeric_limits<double>::infinity());
    }
}

// Arguments: the control's width and height. One timed operation a run:
// the operations are long, and the first one is the one a user waits for.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({2000, 2000})
        ->Args({413, 405})
        ->Args({1442, 547})
        ->Args({60, 776})
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(OptionChange)->Name("worst_option_change")->Apply(Sizes);
BENCHMARK(Resize)->Name("worst_resize")->Apply(Sizes);
BENCHMARK(ValueInfinity)->Name("worst_value_inf")->Apply(Sizes);

}  // namespace
