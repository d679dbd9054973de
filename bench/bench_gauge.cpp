// Gauge update paths at the demo's size (413 x 405 control pixels), at 1x and
// while anti-aliased (3x), at device pixel ratios 1 and 2 (the *_2x cases),
// against memcpy baselines of the compose bitmap's bytes at the same settings
// measured in the same run. bench/run turns the medians into ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DemoLook.h"
#include "Unt_velmorgauge.h"
#include "dashboard_look.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/sysutils.h"

namespace {

constexpr int kWidth = 413;
constexpr int kHeight = 405;

// Exposes the size of the compose bitmap, which the baselines copy.
class BenchGauge : public velmor::cls_VelmorGauge {
public:
    using cls_VelmorGauge::cls_VelmorGauge;
    std::size_t ComposeBytes() const {
        return static_cast<std::size_t>(FComposeBmp->BytesPerLine()) * FComposeBmp->get_Height();
    }
};

// A form holding one gauge configured like the demo's after its first show,
// drawn for a screen of the given device pixel ratio.
struct DemoGauge {
    std::unique_ptr<vcl::TForm> form;
    BenchGauge* gauge = nullptr;

    explicit DemoGauge(bool antiAliased, double ratio = 1.0) {
        vcl::SetDevicePixelRatioOverride(ratio == 1.0 ? 0.0 : ratio);
        form = std::make_unique<vcl::TForm>(nullptr);
        form->set_ClientWidth(kWidth);
        form->set_ClientHeight(kHeight);
        gauge = new BenchGauge(form.get());
        gauge->set_Width(kWidth);
        gauge->set_Height(kHeight);
        ApplyDemoLook(gauge);
        gauge->set_AntiAliased(antiAliased);
        form->Show();
        vcl::Application->ProcessMessages();
    }
    ~DemoGauge() {
        form.reset();
        vcl::SetDevicePixelRatioOverride(0.0);
    }
    DemoGauge(const DemoGauge&) = delete;
    DemoGauge& operator=(const DemoGauge&) = delete;
};

// The scale's settings of the cases that use them: eight bands side by
// side over the demo's scale, on a logarithmic scale from 1 or on the
// linear one.
enum TScaleCase { kDefaultScale, kEightBands, kEightBandsLog };

void SetScale(velmor::cls_VelmorGauge* g, TScaleCase scale) {
    if (scale == kDefaultScale) return;
    const double lo = scale == kEightBandsLog ? 1.0 : g->get_FullScaleMin(), hi = g->get_FullScaleMax();
    std::vector<velmor::TGaugeBand> bands;
    for (int i = 0; i < 8; ++i) {
        const double from =
            scale == kEightBandsLog ? std::pow(hi / lo, i / 8.0) * lo : lo + (hi - lo) * i / 8;
        const double to =
            scale == kEightBandsLog ? std::pow(hi / lo, (i + 1) / 8.0) * lo : lo + (hi - lo) * (i + 1) / 8;
        bands.push_back({from, to, static_cast<vcl::TColor>(0x00203040 * (i + 1) & 0x00FFFFFF), "band"});
    }
    if (scale == kEightBandsLog) {
        g->set_FullScaleMin(lo);
        g->set_ScaleType(velmor::stLogarithmic);
    }
    g->set_Bands(bands);
}

// Ratio: the device pixel ratio drawn for; Scale: the scale's settings.
template <int Ratio, TScaleCase Scale = kDefaultScale>
void ValueUpdate(benchmark::State& state) {
    DemoGauge demo(state.range(0) == 3, Ratio);
    SetScale(demo.gauge, Scale);
    double v = 40.0;
    for (auto _ : state) {
        v = (v == 40.0) ? 60.0 : 40.0;
        demo.gauge->set_Value(v);
    }
}

// Ratio: the device pixel ratio drawn for; Fitted: with the tick labels
// fitted around the caption (AvoidLabelCollisions), so that every new
// caption fits them again.
template <int Ratio, bool Fitted = false>
void DemoTick(benchmark::State& state) {
    DemoGauge demo(state.range(0) == 3, Ratio);
    demo.gauge->set_AvoidLabelCollisions(Fitted);
    int step = 0;
    for (auto _ : state) {
        // A walk like the demo's: up and down by one around 50.
        const double delta = ((step++ / 7) % 2 == 0) ? 1.0 : -1.0;
        demo.gauge->set_Value(demo.gauge->get_Value() + delta);
        demo.gauge->set_Caption(vcl::FloatToStr(demo.gauge->get_Value()));
    }
}

// The whole body drawn again: a change of the ticks' colour back and forth
// (Fitted: with the tick labels fitted; Scale: the scale's settings).
template <bool Fitted = false, TScaleCase Scale = kDefaultScale>
void BodyRedraw(benchmark::State& state) {
    DemoGauge demo(state.range(0) == 3);
    demo.gauge->set_AvoidLabelCollisions(Fitted);
    SetScale(demo.gauge, Scale);
    bool dark = false;
    for (auto _ : state) {
        dark = !dark;
        demo.gauge->set_TicksColor(dark ? 0x00000000 : 0x00202020);
    }
}

// value_update on a richer dial: four needles in all (the main one tapered
// over three further ones, a line, a triangle and a tapered one), the
// value's arc and the readout under the hub. The value is set alone, as in
// value_update, so that the two differ only by these indicators.
template <int Ratio>
void ValueUpdateRich(benchmark::State& state) {
    DemoGauge demo(state.range(0) == 3, Ratio);
    BenchGauge* g = demo.gauge;
    g->set_PointerShape(velmor::nsTapered);
    g->set_ValueArc(true);
    g->set_ReadoutVisible(true);
    g->AddNeedle({20.0, 0x00AA3300, 2, 0.9, velmor::nsLine});
    g->AddNeedle({45.0, 0x000099CC, 6, 0.75, velmor::nsTriangle});
    g->AddNeedle({70.0, 0x00663399, 4, 1.0, velmor::nsTapered});
    double v = 40.0;
    for (auto _ : state) {
        v = (v == 40.0) ? 60.0 : 40.0;
        g->set_Value(v);
    }
}

// value_update in the Qt face's looks (qt/src/GaugeLooks.cpp), their
// settings given to the control directly: Modern (a 240 degree arc filling
// the room, a tapered needle, bands 6 wide, fitted labels following the
// size; _readout: with its readout under the hub) and Flat (a 270 degree
// arc, ticks at the ends, a thin track and the value's arc, no needle, a
// big number on the dial's centre with the units under it), both keeping
// the dial inside the widget. Against value_update/3 of the same run.
enum TLookCase { kModernLook, kFlatLook, kModernReadout };

void ApplyLook(BenchGauge* g, TLookCase look) {
    g->BeginUpdate();
    if (look == kFlatLook) {
        ApplyFlatLook(g);
        g->set_ReadoutUnits("km/h");
    } else {
        ApplyModernLook(g);
        // Modern's readout is a case of its own, to show what it costs.
        g->set_ReadoutVisible(look == kModernReadout);
    }
    g->EndUpdate();
}

template <TLookCase Look>
void ValueUpdateLook(benchmark::State& state) {
    DemoGauge demo(state.range(0) == 3);
    ApplyLook(demo.gauge, Look);
    double v = 40.0;
    for (auto _ : state) {
        v = (v == 40.0) ? 60.0 : 40.0;
        demo.gauge->set_Value(v);
    }
}

void BoxFilter(benchmark::State& state) {
    vcl::TBitmap src, dst;
    src.set_PixelFormat(vcl::pf24bit);
    src.SetSize(kWidth * 3, kHeight * 3);
    dst.set_PixelFormat(vcl::pf24bit);
    dst.SetSize(kWidth, kHeight);
    unsigned seed = 12345;
    for (int y = 0; y < src.get_Height(); ++y) {
        std::uint8_t* row = src.ScanLine(y);
        for (int i = 0; i < src.get_Width() * 3; ++i) {
            seed = seed * 1103515245u + 12345u;
            row[i] = static_cast<std::uint8_t>(seed >> 24);
        }
    }
    for (auto _ : state) {
        velmor::cls_VelmorGauge::ResizeBitmap(&src, &dst);
        benchmark::DoNotOptimize(dst.ScanLine(0));
    }
}

// Baseline: one memcpy of the compose bitmap's bytes at the given scale.
// Ratio: the device pixel ratio drawn for.
template <int Ratio>
void MemcpyCompose(benchmark::State& state) {
    DemoGauge demo(state.range(0) == 3, Ratio);
    const std::size_t bytes = demo.gauge->ComposeBytes();
    std::vector<std::uint8_t> a(bytes, 1), b(bytes, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    // A label, not a counter: the CSV report needs every counter in every case.
    state.SetLabel(std::to_string(bytes) + " bytes");
}

// With VELMOR_BENCH_ITERATIONS=N every case runs exactly N iterations in
// one pass (no timed search for a count), so that instruction counts taken
// over two values of N (valgrind --tool=callgrind) give the cost of one
// iteration as their difference over the difference of N.
void FixedIterations(benchmark::internal::Benchmark* b) {
    const char* n = std::getenv("VELMOR_BENCH_ITERATIONS");
    if (n && std::atoll(n) > 0) b->Iterations(std::atoll(n));
}

// Each case's argument is the anti-aliasing factor.
BENCHMARK_TEMPLATE(ValueUpdate, 1)->Name("value_update")->Arg(1)->Arg(3)->Apply(FixedIterations);
BENCHMARK_TEMPLATE(DemoTick, 1)->Name("demo_tick")->Arg(1)->Arg(3)->Apply(FixedIterations);
BENCHMARK_TEMPLATE(ValueUpdateRich, 1)->Name("value_update_rich")->Arg(1)->Arg(3)->Apply(FixedIterations);
BENCHMARK_TEMPLATE(ValueUpdateLook, kModernLook)->Name("value_update_modern")->Arg(3)->Apply(FixedIterations);
BENCHMARK_TEMPLATE(ValueUpdateLook, kFlatLook)->Name("value_update_flat")->Arg(3)->Apply(FixedIterations);
BENCHMARK_TEMPLATE(ValueUpdateLook, kModernReadout)
    ->Name("value_update_modern_readout")
    ->Arg(3)
    ->Apply(FixedIterations);
BENCHMARK_TEMPLATE(BodyRedraw, false)->Name("body_redraw")->Arg(1)->Arg(3)->Apply(FixedIterations);
BENCHMARK_TEMPLATE(DemoTick, 1, true)->Name("demo_tick_fitted")->Arg(1)->Arg(3)->Apply(FixedIterations);
BENCHMARK_TEMPLATE(BodyRedraw, true)->Name("body_redraw_fitted")->Arg(1)->Arg(3)->Apply(FixedIterations);
// The scale's settings against the default cases above.
BENCHMARK_TEMPLATE(ValueUpdate, 1, kEightBandsLog)
    ->Name("value_update_log8")
    ->Arg(1)
    ->Arg(3)
    ->Apply(FixedIterations);
BENCHMARK_TEMPLATE(BodyRedraw, false, kEightBands)
    ->Name("body_redraw_bands8")
    ->Arg(1)
    ->Arg(3)
    ->Apply(FixedIterations);
BENCHMARK_TEMPLATE(BodyRedraw, false, kEightBandsLog)
    ->Name("body_redraw_log8")
    ->Arg(1)
    ->Arg(3)
    ->Apply(FixedIterations);
BENCHMARK(BoxFilter)->Name("box_filter")->Apply(FixedIterations);
BENCHMARK_TEMPLATE(MemcpyCompose, 1)->Name("memcpy_compose")->Arg(1)->Arg(3)->Apply(FixedIterations);
BENCHMARK_TEMPLATE(ValueUpdate, 2)->Name("value_update_2x")->Arg(1)->Arg(3)->Apply(FixedIterations);
BENCHMARK_TEMPLATE(DemoTick, 2)->Name("demo_tick_2x")->Arg(1)->Arg(3)->Apply(FixedIterations);
BENCHMARK_TEMPLATE(MemcpyCompose, 2)->Name("memcpy_compose_2x")->Arg(1)->Arg(3)->Apply(FixedIterations);

}  // namespace
