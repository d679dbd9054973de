// What a value step of one unit touches, at the size of a dashboard's gauge
// (200 x 200) with the demo's look, at 1x and anti-aliased (3x): the bytes
// of the compose bitmap that the incremental composition restored from the
// body (and so drew over, filtered and copied on), against the least that
// the pixels that changed need (the changed pixels of the finished picture
// times their bytes in the compose bitmap: 4 at 1x, 9 x 3 at 3x). Counters
// per step, averaged over a walk of steps; the timed loop is the step itself.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Unt_velmorgauge.h"
#include "dashboard_look.h"
#include "vcl/forms.h"

namespace {

constexpr int kSize = 200;

class TouchGauge : public velmor::cls_VelmorGauge {
public:
    using cls_VelmorGauge::cls_VelmorGauge;
    using cls_VelmorGauge::TouchedBytes;
    // The finished picture's bytes, row by row.
    std::vector<std::uint8_t> Picture() const {
        const vcl::TBitmap* b = FScale == 1 ? FComposeBmp : FOutputBmp;
        const int bpp = b->get_PixelFormat() == vcl::pf24bit ? 3 : 4;
        std::vector<std::uint8_t> out;
        for (int y = 0; y < b->get_Height(); ++y) {
            const std::uint8_t* row = b->ScanLine(y);
            out.insert(out.end(), row, row + static_cast<std::size_t>(bpp) * b->get_Width());
        }
        return out;
    }
    int PictureBpp() const {
        return (FScale == 1 ? FComposeBmp : FOutputBmp)->get_PixelFormat() == vcl::pf24bit ? 3 : 4;
    }
};

void Touched(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    auto form = std::make_unique<vcl::TForm>(nullptr);
    form->set_ClientWidth(kSize);
    form->set_ClientHeight(kSize);
    auto* g = new TouchGauge(form.get());
    g->BeginUpdate();
    g->SetBounds(0, 0, kSize, kSize);
    ApplyDashboardLook(g);
    g->set_AntiAliased(scale == 3);
    g->EndUpdate();
    form->Show();
    vcl::Application->ProcessMessages();

    // A walk of unit steps up and down (the markers stay put within it).
    const auto step = [](int k) { return (k / 20) % 2 == 0 ? 1.0 : -1.0; };
    for (int k = 0; k < 40; ++k) g->set_Value(g->get_Value() + step(k));
    const int bpp = g->PictureBpp();
    const std::size_t minimumPerPixel = scale == 1 ? 4 : 27;
    double changed = 0, touched = 0;
    constexpr int kSteps = 80;
    for (int k = 0; k < kSteps; ++k) {
        const std::vector<std::uint8_t> before = g->Picture();
        const std::uint64_t t0 = g->TouchedBytes();
        g->set_Value(g->get_Value() + step(k));
        touched += static_cast<double>(g->TouchedBytes() - t0);
        const std::vector<std::uint8_t> after = g->Picture();
        for (std::size_t i = 0; i < after.size(); i += static_cast<std::size_t>(bpp))
            if (std::memcmp(&before[i], &after[i], static_cast<std::size_t>(bpp)) != 0) ++changed;
    }
    const double minimum = changed * static_cast<double>(minimumPerPixel);
    int k = 0;
    for (auto _ : state) g->set_Value(g->get_Value() + step(k++));
    state.counters["touched_bytes"] = touched / kSteps;
    state.counters["minimum_bytes"] = minimum / kSteps;
    state.counters["ratio"] = minimum > 0 ? touched / minimum : 0.0;
}

BENCHMARK(Touched)->Name("value_step_200px")->Arg(1)->Arg(3);

// The same unit step, taken by each of 100 gauges on one form in turn (a
// dashboard's tick): every step finds the bitmaps of its gauge out of the
// cache, as in the many-gauges program, without a display server's share.
void ManySteps(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    constexpr int kGauges = 100;
    auto form = std::make_unique<vcl::TForm>(nullptr);
    form->set_ClientWidth(10 * kSize);
    form->set_ClientHeight(10 * kSize);
    std::vector<velmor::cls_VelmorGauge*> gauges;
    for (int i = 0; i < kGauges; ++i) {
        auto* g = new velmor::cls_VelmorGauge(form.get());
        g->BeginUpdate();
        g->SetBounds((i % 10) * kSize, (i / 10) * kSize, kSize, kSize);
        ApplyDashboardLook(g);
        g->set_AntiAliased(scale == 3);
        g->set_Value(36.0 + i % 28);
        g->EndUpdate();
        gauges.push_back(g);
    }
    form->Show();
    vcl::Application->ProcessMessages();
    long k = 0;
    for (auto _ : state) {
        const long round = k / kGauges;
        velmor::cls_VelmorGauge* g = gauges[static_cast<std::size_t>(k % kGauges)];
        g->set_Value(g->get_Value() + ((round / 20) % 2 == 0 ? 1.0 : -1.0));
        // The frame that shows a round of steps, as the window system asks.
        if (++k % kGauges == 0) {
            state.PauseTiming();
            vcl::Application->ProcessMessages();
            state.ResumeTiming();
        }
    }
}

BENCHMARK(ManySteps)->Name("value_step_200px_of_100")->Arg(1)->Arg(3);

}  // namespace
