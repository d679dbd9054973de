// The 3 x 3 box filter that reduces the anti-aliased compose bitmap to the
// control's size.
//
// Every destination byte is (sum of nine source bytes) / 9, truncated. Three
// kernels compute exactly that and give identical bytes:
//
//  - scalar: the plain definition; also the tail of the vector kernels for
//    ranges shorter than their group (longer ranges end with one more group
//    that overlaps the one before, giving the shared pixels the same values);
//  - SSE2: over a stretch of up to kChunk destination pixels, the three
//    source rows are first added byte by byte into 16-bit sums v[i] (at most
//    3 * 255) in a small stack buffer. Destination byte j = 3x + ch then needs
//    v[9x + ch] + v[9x + ch + 3] + v[9x + ch + 6]; an unaligned load of v at
//    lane offset j + 6x puts exactly that sum into lane j for every j of one
//    pixel x, so a vector of output lanes is assembled from a few such loads,
//    each masked to the lanes of its pixel;
//  - AVX2: the same sums kept in registers, two groups of 8 pixels side by
//    side, with lane shifts for the horizontal sums and byte shuffles to
//    gather the output lanes (see Group16Avx2).
//
// The sums are divided by 9 with a 16-bit multiply-high by 7282, exact for
// 0 .. 2295, and packed to bytes. The fastest kernel the processor supports
// is picked at run time.
#include "box_filter.h"

#include <algorithm>
#include <cstddef>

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

#if defined(__SSE2__)
constexpr bool kHaveSse2 = true;
#else
constexpr bool kHaveSse2 = false;
#endif

static_assert(Div9(9 * 255) == 255 && Div9(8 * 255) == 226, "division by 9 by multiply-high");

void ScalarRange(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2, std::uint8_t* dst,
                 int x0, int x1) {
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

// Where destination pixel x starts: in a source row (three pixels of three
// bytes) and in the destination row.
constexpr std::ptrdiff_t SourceOffset(int x) { return std::ptrdiff_t{9} * x; }
constexpr std::ptrdiff_t DestOffset(int x) { return std::ptrdiff_t{3} * x; }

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

// The sums of three rows' bytes, widened to 16 bits: the low and the high
// eight bytes of each 16-byte load.
inline __m128i SumLow3(__m128i a, __m128i b, __m128i c) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero)),
                         _mm_unpacklo_epi8(c, zero));
}
inline __m128i SumHigh3(__m128i a, __m128i b, __m128i c) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero)),
                         _mm_unpackhi_epi8(c, zero));
}

// v[0 .. lanes-1] := r0[i] + r1[i] + r2[i]; lanes is a multiple of 8.
inline void VerticalSse2(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2,
                         std::uint16_t* v, int lanes) {
    int i = 0;
    for (; i + 16 <= lanes; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + i));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r2 + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v + i), SumLow3(a, b, c));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v + i + 8), SumHigh3(a, b, c));
    }
    if (i < lanes) {  // the last 8 bytes
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + i));
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + i));
        const __m128i c = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r2 + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(v + i), SumLow3(a, b, c));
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
            const __m128i m =
                _mm_load_si128(reinterpret_cast<const __m128i*>(kMasks8.mask[k][x - M::First(k)]));
            acc = _mm_or_si128(acc,
                               _mm_and_si128(Triple8(v + std::ptrdiff_t{8} * k + std::ptrdiff_t{6} * x), m));
        }
        q[k] = _mm_mulhi_epu16(acc, magic);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(q[0], q[1]));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 16), _mm_packus_epi16(q[2], q[2]));
}

// Eight destination pixels from x on.
inline void Group8Sse2(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2,
                       std::uint8_t* dst, int x) {
    alignas(16) std::uint16_t v[9 * 8];
    VerticalSse2(r0 + SourceOffset(x), r1 + SourceOffset(x), r2 + SourceOffset(x), v, 9 * 8);
    HorizontalSse2(v, dst + DestOffset(x));
}

void Sse2Range(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2, std::uint8_t* dst,
               int x0, int x1) {
    alignas(16) std::uint16_t v[9 * kChunk];
    int x = x0;
    while (x1 - x >= 8) {
        const int n = std::min(kChunk, (x1 - x) / 8 * 8);
        VerticalSse2(r0 + SourceOffset(x), r1 + SourceOffset(x), r2 + SourceOffset(x), v, 9 * n);
        for (int g = 0; g < n; g += 8) HorizontalSse2(v + SourceOffset(g), dst + DestOffset(x + g));
        x += n;
    }
    // The last few pixels of a range of 8 or more: the group of the last
    // eight again (the pixels it shares with the previous one come out the same).
    if (x < x1 && x1 - x0 >= 8) {
        Group8Sse2(r0, r1, r2, dst, x1 - 8);
        return;
    }
    ScalarRange(r0, r1, r2, dst, x, x1);
}

#endif  // __SSE2__

#if defined(VELMOR_HAVE_AVX2_KERNEL)

// The AVX2 kernel keeps everything in registers. A 256-bit register holds two
// groups of 8 destination pixels, one in each 128-bit lane (the second group
// 72 source bytes after the first), so that every step below works within a
// lane and both groups are done at once:
//   Y[i]  (i = 0 .. 8): 8 vertical sums each, source bytes 8i .. 8i+7;
//   T[i]  = Y[i] + Y[i] shifted by 3 lanes + by 6 lanes (alignr with Y[i+1]):
//           the nine-byte block sums, t[8i + l] = v[8i+l] + v[8i+l+3] + v[8i+l+6];
//   out k (k = 0 .. 2): destination bytes 8k .. 8k+7 of the group, byte j taken
//           from t[9 (j / 3) + j % 3], gathered with byte shuffles from the
//           T[i] that hold them.

// Shuffle controls of the gather: kGather[k][s] picks, for output vector k,
// the lanes that come from T[First(k) + s]; other bytes are zeroed (0x80).
struct GatherTable {
    // The block sum that destination byte j of a group needs, and the vector
    // of T that holds it.
    static constexpr int Source(int j) { return 9 * (j / 3) + j % 3; }
    static constexpr int First(int k) { return Source(8 * k) / 8; }
    static constexpr int Last(int k) { return Source(8 * k + 7) / 8; }
    std::uint8_t control[3][4][32] = {};
};

constexpr GatherTable MakeGatherTable() {
    GatherTable g{};
    for (int k = 0; k < 3; ++k)
        for (int s = 0; s < 4; ++s)
            for (int b = 0; b < 32; ++b) g.control[k][s][b] = 0x80;
    for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 8; ++l) {
            const int j = 8 * k + l;
            const int t = GatherTable::Source(j);
            const int s = t / 8 - GatherTable::First(k);
            const int lane = t % 8;
            for (int half = 0; half < 2; ++half) {
                g.control[k][s][16 * half + 2 * l] = static_cast<std::uint8_t>(2 * lane);
                g.control[k][s][16 * half + 2 * l + 1] = static_cast<std::uint8_t>(2 * lane + 1);
            }
        }
    return g;
}

alignas(32) constexpr GatherTable kGather = MakeGatherTable();
static_assert(GatherTable::Last(0) - GatherTable::First(0) < 4 &&
                  GatherTable::Last(1) - GatherTable::First(1) < 4 &&
                  GatherTable::Last(2) - GatherTable::First(2) < 4,
              "each output vector gathers from at most four block-sum vectors");

#define VELMOR_AVX2 __attribute__((target("avx2")))

// Source bytes 16m .. 16m+15 of one row for both groups, the first group in
// lane 0 and the second (72 bytes on) in lane 1; m = 4: the last 8 bytes.
VELMOR_AVX2 inline __m256i BothGroupsAvx2(const std::uint8_t* row, int m) {
    if (m == 4)
        return _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + 64))),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + 72 + 64)), 1);
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + std::ptrdiff_t{16} * m))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 72 + std::ptrdiff_t{16} * m)), 1);
}

// Vertical sums of source bytes 16m .. 16m+15 of both groups: Y[2m] and
// Y[2m+1]. (m = 4 gives Y[8], from the last 8 bytes, in `lo` alone.)
VELMOR_AVX2 inline void VerticalPairAvx2(const std::uint8_t* r0, const std::uint8_t* r1,
                                         const std::uint8_t* r2, int m, __m256i& lo, __m256i& hi) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i a = BothGroupsAvx2(r0, m), b = BothGroupsAvx2(r1, m), c = BothGroupsAvx2(r2, m);
    lo = _mm256_add_epi16(_mm256_add_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero)),
                          _mm256_unpacklo_epi8(c, zero));
    if (m < 4)
        hi = _mm256_add_epi16(_mm256_add_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero)),
                              _mm256_unpackhi_epi8(c, zero));
}

// T[i] from Y[i] and Y[i+1]: lane l gets y[l] + y[l+3] + y[l+6].
VELMOR_AVX2 inline __m256i BlockSumsAvx2(__m256i y, __m256i next) {
    return _mm256_add_epi16(_mm256_add_epi16(y, _mm256_alignr_epi8(next, y, 6)),
                            _mm256_alignr_epi8(next, y, 12));
}

// The lanes of output vector k that come from T[First(k) + s].
VELMOR_AVX2 inline __m256i GatherAvx2(int k, int s, __m256i t) {
    return _mm256_shuffle_epi8(t, _mm256_load_si256(reinterpret_cast<const __m256i*>(kGather.control[k][s])));
}

static_assert(GatherTable::First(0) == 0 && GatherTable::Last(0) == 2 && GatherTable::First(1) == 2 &&
                  GatherTable::Last(1) == 5 && GatherTable::First(2) == 5 && GatherTable::Last(2) == 8,
              "the gather order written out in Group16Avx2");

// Sixteen destination pixels (48 bytes) from 144 bytes of each source row.
// The steps are written in the order that keeps few vectors alive at once.
VELMOR_AVX2 inline void Group16Avx2(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2,
                                    std::uint8_t* dst) {
    const __m256i magic = _mm256_set1_epi16(static_cast<short>(kDiv9Magic));
    __m256i y0, y1, y2, y3, y4, y5, y6, y7, y8, unused = _mm256_setzero_si256();
    VerticalPairAvx2(r0, r1, r2, 0, y0, y1);
    VerticalPairAvx2(r0, r1, r2, 1, y2, y3);
    const __m256i t0 = BlockSumsAvx2(y0, y1), t1 = BlockSumsAvx2(y1, y2), t2 = BlockSumsAvx2(y2, y3);
    const __m256i q0 = _mm256_mulhi_epu16(
        _mm256_or_si256(_mm256_or_si256(GatherAvx2(0, 0, t0), GatherAvx2(0, 1, t1)), GatherAvx2(0, 2, t2)),
        magic);
    VerticalPairAvx2(r0, r1, r2, 2, y4, y5);
    VerticalPairAvx2(r0, r1, r2, 3, y6, y7);
    const __m256i t3 = BlockSumsAvx2(y3, y4), t4 = BlockSumsAvx2(y4, y5), t5 = BlockSumsAvx2(y5, y6);
    const __m256i q1 =
        _mm256_mulhi_epu16(_mm256_or_si256(_mm256_or_si256(GatherAvx2(1, 0, t2), GatherAvx2(1, 1, t3)),
                                           _mm256_or_si256(GatherAvx2(1, 2, t4), GatherAvx2(1, 3, t5))),
                           magic);
    VerticalPairAvx2(r0, r1, r2, 4, y8, unused);
    // Lanes 0 and 1 of T[8], all that is used of it, come from Y[8] alone.
    const __m256i t6 = BlockSumsAvx2(y6, y7), t7 = BlockSumsAvx2(y7, y8), t8 = BlockSumsAvx2(y8, y8);
    const __m256i q2 =
        _mm256_mulhi_epu16(_mm256_or_si256(_mm256_or_si256(GatherAvx2(2, 0, t5), GatherAvx2(2, 1, t6)),
                                           _mm256_or_si256(GatherAvx2(2, 2, t7), GatherAvx2(2, 3, t8))),
                           magic);
    // Lane 0 holds the first group's 24 bytes, lane 1 the second's.
    const __m256i p01 = _mm256_packus_epi16(q0, q1);
    const __m256i p2 = _mm256_packus_epi16(q2, q2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(p01));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 16), _mm256_castsi256_si128(p2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 24), _mm256_extracti128_si256(p01, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 40), _mm256_extracti128_si256(p2, 1));
}

VELMOR_AVX2 void Avx2Range(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2,
                           std::uint8_t* dst, int x0, int x1) {
    int x = x0;
    for (; x1 - x >= 16; x += 16)
        Group16Avx2(r0 + SourceOffset(x), r1 + SourceOffset(x), r2 + SourceOffset(x), dst + DestOffset(x));
    // The last few pixels of a range of 16 or more: the group of the last
    // sixteen again, overlapping the previous one with the same values.
    if (x < x1 && x1 - x0 >= 16) {
        x = x1 - 16;
        Group16Avx2(r0 + SourceOffset(x), r1 + SourceOffset(x), r2 + SourceOffset(x), dst + DestOffset(x));
        return;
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
        return kHaveSse2;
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
    if (source->get_PixelFormat() != vcl::pf24bit || destination->get_PixelFormat() != vcl::pf24bit) return;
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
