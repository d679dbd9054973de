// The 3 x 3 box filter that reduces the anti-aliased compose bitmap to the
// control's size.
//
// Every destination byte is (sum of nine source bytes) / 9, truncated. The
// vector kernels compute exactly that in two passes over a stretch of up to
// kChunk destination pixels:
//
//  1. vertical: the three source rows are added byte by byte into 16-bit
//     sums v[i] (at most 3 * 255) in a small stack buffer;
//  2. horizontal: destination byte j = 3x + ch needs
//     h = v[9x + ch] + v[9x + ch + 3] + v[9x + ch + 6]. Reading v with an
//     unaligned load at lane offset j + 6x puts exactly that sum into lane j
//     for every j of one pixel x; a vector of output lanes is therefore
//     assembled from a few such loads, each masked to the lanes of its pixel.
//     The sums are divided by 9 with a 16-bit multiply-high by 7282, exact for
//     0 .. 2295, and packed to bytes.
//
// The scalar kernel is the plain definition and the tail of the vector ones;
// all kernels give identical bytes.
#include "box_filter.h"

#include <algorithm>

#include "Unt_velmorgauge.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define VELMOR_HAVE_AVX2_KERNEL 1
#endif

namespace velmor::boxfilter {
namespace {

static_assert(Div9(9 * 255) == 255 && Div9(8 * 255) == 226, "division by 9 by multiply-high");

void ScalarRange(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2,
                 std::uint8_t* dst, int x0, int x1) {
    for (int x = x0; x < x1; ++x) {
        const int s = 9 * x;
        for (int ch = 2; ch >= 0; --ch) {
            const unsigned sum = 0u + r0[s + ch] + r0[s + 3 + ch] + r0[s + 6 + ch] + r1[s + ch] +
                                 r1[s + 3 + ch] + r1[s + 6 + ch] + r2[s + ch] + r2[s + 3 + ch] +
                                 r2[s + 6 + ch];
            dst[3 * x + ch] = static_cast<std::uint8_t>(sum / 9u);
        }
    }
}

// Destination pixels handled per vertical pass (the stack buffer holds 9 sums
// per pixel). A multiple of the widest group (16 pixels).
constexpr int kChunk = 128;

// Lane masks of the horizontal pass for vectors of N 16-bit lanes. A group of
// N destination pixels fills three output vectors (3N bytes); output vector k
// holds destination bytes N*k .. N*k+N-1, which belong to the pixels
// First(k) .. Last(k). mask[k][s][l] is all ones where lane l of vector k
// belongs to pixel First(k) + s.
template <int N>
struct LaneMasks {
    static constexpr int First(int k) { return (N * k) / 3; }
    static constexpr int Last(int k) { return (N * k + N - 1) / 3; }
    std::uint16_t mask[3][N / 3 + 2][N] = {};
};

template <int N>
constexpr LaneMasks<N> MakeLaneMasks() {
    LaneMasks<N> m{};
    for (int k = 0; k < 3; ++k)
        for (int l = 0; l < N; ++l) m.mask[k][(N * k + l) / 3 - LaneMasks<N>::First(k)][l] = 0xFFFF;
    return m;
}

#if defined(__SSE2__)

alignas(16) constexpr LaneMasks<8> kMasks8 = MakeLaneMasks<8>();

// v[0 .. lanes-1] := r0[i] + r1[i] + r2[i]; lanes is a multiple of 8.
inline void VerticalSse2(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2,
                         std::uint16_t* v, int lanes) {
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 16 <= lanes; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + i));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r2 + i));
        const __m128i lo = _mm_add_epi16(
            _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
            _mm_unpacklo_epi8(c, zero));
        const __m128i hi = _mm_add_epi16(
            _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)),
            _mm_unpackhi_epi8(c, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v + i), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v + i + 8), hi);
    }
    if (i < lanes) {  // the last 8 bytes
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + i));
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + i));
        const __m128i c = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r2 + i));
        const __m128i s = _mm_add_epi16(
            _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
            _mm_unpacklo_epi8(c, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v + i), s);
    }
}

// The horizontal sums v[p] + v[p + 3] + v[p + 6] of eight lanes from p on.
inline __m128i Triple8(const std::uint16_t* p) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 3));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 6));
    return _mm_add_epi16(_mm_add_epi16(a, b), c);
}

// Eight destination pixels (24 bytes) from the 72 vertical sums at v.
inline void HorizontalSse2(const std::uint16_t* v, std::uint8_t* dst) {
    using M = LaneMasks<8>;
    const __m128i magic = _mm_set1_epi16(static_cast<short>(kDiv9Magic));
    __m128i q[3];
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        __m128i acc = _mm_setzero_si128();
#pragma GCC unroll 4
        for (int x = M::First(k); x <= M::Last(k); ++x) {
            const __m128i m = _mm_load_si128(
                reinterpret_cast<const __m128i*>(kMasks8.mask[k][x - M::First(k)]));
            acc = _mm_or_si128(acc, _mm_and_si128(Triple8(v + 8 * k + 6 * x), m));
        }
        q[k] = _mm_mulhi_epu16(acc, magic);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(q[0], q[1]));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 16), _mm_packus_epi16(q[2], q[2]));
}

void Sse2Range(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2,
               std::uint8_t* dst, int x0, int x1) {
    alignas(16) std::uint16_t v[9 * kChunk];
    int x = x0;
    while (x1 - x >= 8) {
        const int n = std::min(kChunk, (x1 - x) / 8 * 8);
        VerticalSse2(r0 + 9 * x, r1 + 9 * x, r2 + 9 * x, v, 9 * n);
        for (int g = 0; g < n; g += 8) HorizontalSse2(v + 9 * g, dst + 3 * (x + g));
        x += n;
    }
    ScalarRange(r0, r1, r2, dst, x, x1);
}

#endif  // __SSE2__

#if defined(VELMOR_HAVE_AVX2_KERNEL)

alignas(32) constexpr LaneMasks<16> kMasks16 = MakeLaneMasks<16>();

#define VELMOR_AVX2 __attribute__((target("avx2")))

// v[0 .. lanes-1] := r0[i] + r1[i] + r2[i]; lanes is a multiple of 16.
VELMOR_AVX2 inline void VerticalAvx2(const std::uint8_t* r0, const std::uint8_t* r1,
                                     const std::uint8_t* r2, std::uint16_t* v, int lanes) {
    for (int i = 0; i < lanes; i += 16) {
        const __m256i a =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + i)));
        const __m256i b =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + i)));
        const __m256i c =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r2 + i)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(v + i),
                            _mm256_add_epi16(_mm256_add_epi16(a, b), c));
    }
}

VELMOR_AVX2 inline __m256i Triple16(const std::uint16_t* p) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 3));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 6));
    return _mm256_add_epi16(_mm256_add_epi16(a, b), c);
}

// Sixteen destination pixels (48 bytes) from the 144 vertical sums at v.
VELMOR_AVX2 inline void HorizontalAvx2(const std::uint16_t* v, std::uint8_t* dst) {
    using M = LaneMasks<16>;
    const __m256i magic = _mm256_set1_epi16(static_cast<short>(kDiv9Magic));
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        __m256i acc = Triple16(v + 16 * k + 6 * M::First(k));
#pragma GCC unroll 6
        for (int x = M::First(k) + 1; x <= M::Last(k); ++x) {
            const __m256i m = _mm256_load_si256(
                reinterpret_cast<const __m256i*>(kMasks16.mask[k][x - M::First(k)]));
            acc = _mm256_blendv_epi8(acc, Triple16(v + 16 * k + 6 * x), m);
        }
        const __m256i q = _mm256_mulhi_epu16(acc, magic);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16 * k),
                         _mm_packus_epi16(_mm256_castsi256_si128(q), _mm256_extracti128_si256(q, 1)));
    }
}

VELMOR_AVX2 void Avx2Range(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2,
                           std::uint8_t* dst, int x0, int x1) {
    alignas(32) std::uint16_t v[9 * kChunk];
    int x = x0;
    while (x1 - x >= 16) {
        const int n = std::min(kChunk, (x1 - x) / 16 * 16);
        VerticalAvx2(r0 + 9 * x, r1 + 9 * x, r2 + 9 * x, v, 9 * n);
        for (int g = 0; g < n; g += 16) HorizontalAvx2(v + 9 * g, dst + 3 * (x + g));
        x += n;
    }
#if defined(__SSE2__)
    Sse2Range(r0, r1, r2, dst, x, x1);
#else
    ScalarRange(r0, r1, r2, dst, x, x1);
#endif
}

bool CpuHasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

#endif  // VELMOR_HAVE_AVX2_KERNEL

}  // namespace

bool Available(Kernel kernel) {
    switch (kernel) {
    case Kernel::Scalar:
    case Kernel::Best:
        return true;
    case Kernel::Sse2:
#if defined(__SSE2__)
        return true;
#else
        return false;
#endif
    case Kernel::Avx2:
#if defined(VELMOR_HAVE_AVX2_KERNEL)
        return CpuHasAvx2();
#else
        return false;
#endif
    }
    return false;
}

Kernel BestKernel() {
    static const Kernel best = Available(Kernel::Avx2)   ? Kernel::Avx2
                               : Available(Kernel::Sse2) ? Kernel::Sse2
                                                         : Kernel::Scalar;
    return best;
}

void FilterRow(const std::uint8_t* row0, const std::uint8_t* row1, const std::uint8_t* row2,
               std::uint8_t* dst, int x0, int x1, Kernel kernel) {
    if (x1 <= x0) return;
    if (kernel == Kernel::Best || !Available(kernel)) kernel = BestKernel();
    switch (kernel) {
#if defined(VELMOR_HAVE_AVX2_KERNEL)
    case Kernel::Avx2:
        Avx2Range(row0, row1, row2, dst, x0, x1);
        return;
#endif
#if defined(__SSE2__)
    case Kernel::Sse2:
        Sse2Range(row0, row1, row2, dst, x0, x1);
        return;
#endif
    default:
        ScalarRange(row0, row1, row2, dst, x0, x1);
        return;
    }
}

}  // namespace velmor::boxfilter

namespace velmor {

// Reduces a pf24bit source to a pf24bit destination a third of its size:
// each destination pixel is the integer mean of its 3 x 3 source block. The
// destination's size drives the loops; rows and columns for which the source
// holds no full block are left alone, so a mismatched pair never reads or
// writes outside either bitmap. Bitmaps of another pixel format are not
// touched.
void cls_VelmorGauge::ResizeBitmap(TBitmap* source, TBitmap* destination) {
    if (!source || !destination || source == destination) return;
    if (source->get_PixelFormat() != vcl::pf24bit || destination->get_PixelFormat() != vcl::pf24bit)
        return;
    const TBitmap* src = source;
    const int height = std::min(destination->get_Height(), src->get_Height() / 3);
    const int width = std::min(destination->get_Width(), src->get_Width() / 3);
    if (width <= 0) return;
    for (int y = 0; y < height; ++y) {
        boxfilter::FilterRow(src->ScanLine(3 * y), src->ScanLine(3 * y + 1), src->ScanLine(3 * y + 2),
                             destination->ScanLine(y), 0, width);
    }
}

}  // namespace velmor
