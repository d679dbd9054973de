// Canvas primitives and the bit-block copy on a picture of 1239 x 1215
// pixels (the gauge's body bitmap while anti-aliased at the demo's size),
// with memcpy of the same bytes as the baseline for the copies.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "vcl/forms.h"
#include "vcl/graphics.h"

namespace {

constexpr int kWidth = 1239;
constexpr int kHeight = 1215;

vcl::TPixelFormat FormatArg(int64_t v) { return v == 24 ? vcl::pf24bit : vcl::pfDevice; }

struct Picture {
    vcl::TBitmap bmp;
    explicit Picture(vcl::TPixelFormat pf) {
        bmp.set_PixelFormat(pf);
        bmp.SetSize(kWidth, kHeight);
        bmp.get_Canvas()->get_Pen()->set_Color(vcl::clRed);
    }
    vcl::TCanvas* canvas() { return bmp.get_Canvas(); }
};

// A horizontal line across the whole picture; args: pen width, pixel format.
void HorizontalLine(benchmark::State& state) {
    Picture pic(FormatArg(state.range(1)));
    vcl::TCanvas* c = pic.canvas();
    c->get_Pen()->set_Width(static_cast<int>(state.range(0)));
    int y = 10;
    for (auto _ : state) {
        c->MoveTo(0, y);
        c->LineTo(kWidth, y);
        y = y < kHeight - 20 ? y + 1 : 10;
    }
    benchmark::DoNotOptimize(pic.bmp.ScanLine(0));
}

void VerticalLine(benchmark::State& state) {
    Picture pic(FormatArg(state.range(1)));
    vcl::TCanvas* c = pic.canvas();
    c->get_Pen()->set_Width(static_cast<int>(state.range(0)));
    int x = 10;
    for (auto _ : state) {
        c->MoveTo(x, 0);
        c->LineTo(x, kHeight);
        x = x < kWidth - 20 ? x + 1 : 10;
    }
}

// A long diagonal line (like a needle or a tick at full size).
void DiagonalLine(benchmark::State& state) {
    Picture pic(FormatArg(state.range(1)));
    vcl::TCanvas* c = pic.canvas();
    c->get_Pen()->set_Width(static_cast<int>(state.range(0)));
    int d = 0;
    for (auto _ : state) {
        c->MoveTo(0, d);
        c->LineTo(kWidth - 1, kHeight - 1 - d);
        d = (d + 7) % 400;
    }
}

void FillWhole(benchmark::State& state) {
    Picture pic(FormatArg(state.range(0)));
    vcl::TCanvas* c = pic.canvas();
    bool toggle = false;
    for (auto _ : state) {
        c->get_Brush()->set_Color((toggle = !toggle) ? vcl::clSilver : vcl::clBlack);
        c->FillRect(vcl::TRect(0, 0, kWidth, kHeight));
    }
}

// A whole circle the size of the dial with the band pen (5 px x 3).
void WideCircle(benchmark::State& state) {
    Picture pic(FormatArg(state.range(0)));
    vcl::TCanvas* c = pic.canvas();
    c->get_Pen()->set_Width(15);
    for (auto _ : state) c->Arc(30, 30, 1200, 1200, 0, 0, 0, 0);
}

void Text(benchmark::State& state) {
    Picture pic(vcl::pfDevice);
    vcl::TCanvas* c = pic.canvas();
    c->get_Font()->set_Size(30);
    for (auto _ : state) c->TextOut(100, 100, "123.5");
}

// The gauge's per-value copy: a whole picture; args: source and destination formats.
void BitBltWhole(benchmark::State& state) {
    Picture src(FormatArg(state.range(0))), dst(FormatArg(state.range(1)));
    src.canvas()->FillRect(vcl::TRect(0, 0, kWidth, kHeight));
    for (auto _ : state) {
        vcl::BitBlt(dst.canvas(), 0, 0, kWidth, kHeight, src.canvas(), 0, 0, vcl::SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(dst.bmp.BytesPerLine()) * kHeight);
}

// Baseline: memcpy of a picture's bytes in the given format.
void MemcpyWhole(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0) == 24 ? 3 : 4) * kWidth * kHeight;
    std::vector<std::uint8_t> a(bytes, 1), b(bytes, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

BENCHMARK(HorizontalLine)->Name("hline")->ArgNames({"pen", "bpp"})->ArgsProduct({{1, 6}, {32, 24}});
BENCHMARK(VerticalLine)->Name("vline")->ArgNames({"pen", "bpp"})->ArgsProduct({{1, 6}, {32}});
BENCHMARK(DiagonalLine)->Name("diagonal")->ArgNames({"pen", "bpp"})->ArgsProduct({{1, 6}, {32, 24}});
BENCHMARK(FillWhole)->Name("fill_whole")->ArgName("bpp")->Arg(32)->Arg(24);
BENCHMARK(WideCircle)->Name("circle_pen15")->ArgName("bpp")->Arg(32)->Arg(24);
BENCHMARK(Text)->Name("textout");
BENCHMARK(BitBltWhole)
    ->Name("bitblt")
    ->ArgNames({"src", "dst"})
    ->Args({32, 32})
    ->Args({24, 24})
    ->Args({32, 24})
    ->Args({24, 32});
BENCHMARK(MemcpyWhole)->Name("memcpy")->ArgName("bpp")->Arg(32)->Arg(24);

}  // namespace
