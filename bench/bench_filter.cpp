// The 3 x 3 box filter at the demo's anti-aliased size: ResizeBitmap from
// 1239 x 1215 to 413 x 405 pixels, each row kernel on its own, and the
// baseline of one memcpy of the source bitmap's bytes, all in the same run.
//   QT_QPA_PLATFORM=offscreen build/.../bench/bench_filter --benchmark_repetitions=15
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../gauge/src/box_filter.h"
#include "Unt_velmorgauge.h"
#include "vcl/forms.h"

namespace {

constexpr int kWidth = 413;
constexpr int kHeight = 405;

struct Bitmaps {
    vcl::TBitmap src, dst;
    Bitmaps() {
        src.set_PixelFormat(vcl::pf24bit);
        src.SetSize(3 * kWidth, 3 * kHeight);
        dst.set_PixelFormat(vcl::pf24bit);
        dst.SetSize(kWidth, kHeight);
        unsigned seed = 12345;
        for (int y = 0; y < src.get_Height(); ++y) {
            std::uint8_t* row = src.ScanLine(y);
            for (int i = 0; i < 3 * src.get_Width(); ++i) {
                seed = seed * 1103515245u + 12345u;
                row[i] = static_cast<std::uint8_t>(seed >> 24);
            }
        }
    }
    std::size_t SourceBytes() const {
        return static_cast<std::size_t>(src.BytesPerLine()) * src.get_Height();
    }
};

void ResizeBitmapBench(benchmark::State& state) {
    Bitmaps b;
    for (auto _ : state) {
        velmor::cls_VelmorGauge::ResizeBitmap(&b.src, &b.dst);
        benchmark::DoNotOptimize(b.dst.ScanLine(0));
        benchmark::ClobberMemory();
    }
}

// One kernel over raw rows (no bitmap access in the loop).
void KernelBench(benchmark::State& state, velmor::boxfilter::Kernel kernel) {
    if (!velmor::boxfilter::Available(kernel)) {
        state.SkipWithError("kernel not supported on this processor");
        return;
    }
    Bitmaps b;
    std::vector<const std::uint8_t*> rows(std::size_t{3} * kHeight);
    std::vector<std::uint8_t*> out(kHeight);
    const vcl::TBitmap& src = b.src;
    for (int y = 0; y < 3 * kHeight; ++y) rows[y] = src.ScanLine(y);
    for (int y = 0; y < kHeight; ++y) out[y] = b.dst.ScanLine(y);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y)
            velmor::boxfilter::FilterRow(rows[std::size_t{3} * y], rows[std::size_t{3} * y + 1],
                                         rows[std::size_t{3} * y + 2], out[y], 0, kWidth, kernel);
        benchmark::DoNotOptimize(out[0]);
        benchmark::ClobberMemory();
    }
}

// Baseline: one memcpy of the source bitmap's bytes.
void MemcpySource(benchmark::State& state) {
    Bitmaps b;
    const std::size_t bytes = b.SourceBytes();
    std::vector<std::uint8_t> from(bytes, 1), to(bytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(ResizeBitmapBench)->Name("box_filter");
BENCHMARK_CAPTURE(KernelBench, scalar, velmor::boxfilter::Kernel::Scalar)->Name("box_filter_kernel/scalar");
BENCHMARK_CAPTURE(KernelBench, sse2, velmor::boxfilter::Kernel::Sse2)->Name("box_filter_kernel/sse2");
BENCHMARK_CAPTURE(KernelBench, avx2, velmor::boxfilter::Kernel::Avx2)->Name("box_filter_kernel/avx2");
BENCHMARK(MemcpySource)->Name("memcpy_source");

}  // namespace
