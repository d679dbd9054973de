// The 3 x 3 box filter's row kernels, shared by cls_VelmorGauge::ResizeBitmap
// and by the tests that compare every kernel with a plain reference.
//
// One call reduces three source rows of 3-byte blue-green-red pixels to one
// destination row: destination pixel x (x0 <= x < x1) becomes the per-channel
// integer mean of source pixels 3x .. 3x+2 of the three rows, the sum of nine
// bytes divided by 9 and truncated. The source rows must hold at least 3 * x1
// pixels, the destination row at least x1. Only destination pixels x0 .. x1-1
// are written, so a caller may filter any column range (a dirty region) alone.
#pragma once

#include <cstdint>

#include "velmorgauge_export.h"

namespace velmor::boxfilter {

// Not part of the installed headers. The functions are exported all the same,
// so that the tests and benchmarks can compare the kernels against a shared
// library build too.

enum class Kernel {
    Scalar,  // portable C++, no vector instructions
    Sse2,    // 128-bit SSE2
    Avx2,    // 256-bit AVX2
    Best     // the fastest kernel the running processor supports
};

// Whether the running processor (and this build) can execute the kernel.
VELMOR_GAUGE_API bool Available(Kernel kernel);

// The kernel that Kernel::Best stands for on this processor.
VELMOR_GAUGE_API Kernel BestKernel();

// Filters destination pixels x0 .. x1-1 of one row with the given kernel
// (falling back to the best available one when it cannot run here).
VELMOR_GAUGE_API void FilterRow(const std::uint8_t* row0, const std::uint8_t* row1, const std::uint8_t* row2,
                                std::uint8_t* dst, int x0, int x1, Kernel kernel = Kernel::Best);

// Exact division by 9 for every sum a 3 x 3 block of bytes can have
// (0 .. 9 * 255): (sum * kDiv9Magic) >> 16, the multiply-high form that the
// vector kernels use (checked exhaustively by the tests).
inline constexpr std::uint32_t kDiv9Magic = 7282;
inline constexpr std::uint32_t Div9(std::uint32_t sum) { return (sum * kDiv9Magic) >> 16; }

}  // namespace velmor::boxfilter
