#include "phasefactors.h"

#include "processorfeatures.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// Four doubles that the compiler keeps in one AVX register, or in two SSE2 registers where the
// processor has no AVX; scalars in arithmetic with them stand for four equal lanes.
using lanes = double __attribute__((vector_size(32)));
using lane_bits = std::int64_t __attribute__((vector_size(32)));
constexpr int lane_count = 4;
// Eight doubles, one AVX-512 register, for the loops over reflections where the processor has it;
// every lane still does the scalar operations, so the bits stay those of the narrower kernels.
using wide_lanes = double __attribute__((vector_size(64)));
using wide_lane_bits = std::int64_t __attribute__((vector_size(64)));
constexpr int wide_lane_count = 8;

// The kernels of the image sums for the processor at hand, as image_phase_sums::prepare chooses
// them: the baseline's, AVX2's, AVX-512's, and AVX-512's with the axes' tables in registers.
constexpr int baseline_kernels = 0, avx2_kernels = 1, avx512_kernels = 2, avx512_registers_kernels = 3,
              kernel_kinds = 4;

// Adding and taking off 1.5 x 2^52 rounds to the nearest integer (ties to even) for |v| < 2^51.
constexpr double rounding_shift = 0x1.8p52;

// sin(2π x) = x (S0 + S1 x² + ... + S7 x¹⁴) and cos(2π x) = C0 + C1 x² + ... + C8 x¹⁶: the Taylor
// coefficients (2π)^n / n! rounded to doubles; on |x| <= 1/8 the first omitted terms are below
// 5e-17. The sine's series goes on to S10 x²⁰ for |x| <= 1/4, where its first omitted term is
// below 2e-18.
constexpr double sine[11] = {0x1.921fb54442d18p+2, -0x1.4abbce625be53p+5, 0x1.466bc6775aae2p+6, -0x1.32d2cce62bd86p+6,
                             0x1.50783487ee782p+5, -0x1.e3074fde8871fp+3, 0x1.e8f434d018d63p+1, -0x1.6fadb9f155744p-1,
                             0x1.aaec32af93359p-4, -0x1.8a404211f9547p-7, 0x1.2877020d52cf0p-10};
constexpr double cosine[9] = {0x1.0000000000000p+0,  -0x1.3bd3cc9be45dep+4, 0x1.03c1f081b5ac4p+6,
                              -0x1.55d3c7e3cbffap+6, 0x1.e1f506891babbp+5,  -0x1.a6d1f2a204a8cp+4,
                              0x1.f9d38a3763cc3p+2,  -0x1.b6e24f44b128fp+0, 0x1.20c62c2f2d7f5p-2};

inline double magnitude(double v)
{
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) & 0x7fffffffffffffffULL);
}

inline lanes magnitude(lanes v)
{
    return std::bit_cast<lanes>(std::bit_cast<lane_bits>(v) & 0x7fffffffffffffffLL);
}

inline wide_lanes magnitude(wide_lanes v)
{
    return std::bit_cast<wide_lanes>(std::bit_cast<wide_lane_bits>(v) & 0x7fffffffffffffffLL);
}

// One body for a scalar and for four lanes: the same operations in the same order.
template <class V>
[[gnu::always_inline]] inline void cis_body(V t, V& c, V& s)
{
    const V r = t - ((t + rounding_shift) - rounding_shift);  // [-1/2, 1/2]
    const V q = (r * 4.0 + rounding_shift) - rounding_shift;  // quarter turns, -2 to 2
    const V x = r - q * 0.25;  // [-1/8, 1/8], exact
    const V u = x * x;
    const V sin_x =
        x *
        (sine[0] +
         u * (sine[1] + u * (sine[2] + u * (sine[3] + u * (sine[4] + u * (sine[5] + u * (sine[6] + u * sine[7])))))));
    const V cos_x =
        cosine[0] +
        u * (cosine[1] +
             u * (cosine[2] +
                  u * (cosine[3] +
                       u * (cosine[4] + u * (cosine[5] + u * (cosine[6] + u * (cosine[7] + u * cosine[8])))))));
    // cos and sin of the quarter turns: exactly 1, 0 or -1.
    const V whole = magnitude(q);
    const V cq = 1.0 - whole;
    const V sq = q * (2.0 - whole);
    c = cos_x * cq - sin_x * sq;
    s = sin_x * cq + cos_x * sq;
}

// cos(2π t) alone, as the pairs of images need it: with r the phase reduced to [-1/2, 1/2],
// cos(2π r) = -sin(2π (|r| - 1/4)), one polynomial on a quarter turn instead of two on an eighth.
template <class V>
[[gnu::always_inline]] inline V cos_body(V t)
{
    const V r = t - ((t + rounding_shift) - rounding_shift);
    const V x = magnitude(r) - 0.25;
    const V u = x * x;
    const V sin_x =
        x *
        (sine[0] +
         u * (sine[1] +
              u * (sine[2] +
                   u * (sine[3] +
                        u * (sine[4] +
                             u * (sine[5] +
                                  u * (sine[6] + u * (sine[7] + u * (sine[8] + u * (sine[9] + u * sine[10]))))))))));
    return -sin_x;
}

inline lanes load(const double* p)
{
    lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void store(double* p, lanes v)
{
    std::memcpy(p, &v, sizeof v);
}

inline void store(double* p, wide_lanes v)
{
    std::memcpy(p, &v, sizeof v);
}

inline void store(double* p, double v)
{
    *p = v;
}

inline lanes load_at(const double* p, lanes)
{
    return load(p);
}

inline double load_at(const double* p, double)
{
    return *p;
}

inline wide_lanes load_at(const double* p, wide_lanes)
{
    wide_lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The terms of reflections [r, r + lanes of V): alone, f w (cos, sin); paired with the image at
// minus the position, (2 f w cos, 0). Stored at a and b, and added to sum_a and sum_b when given.
template <bool paired, class V>
[[gnu::always_inline]] inline void put_terms(V h, V k, V l, V f, double weight, const double position[3], double* a,
                                             double* b, double* sum_a, double* sum_b)
{
    const V phase = h * position[0] + k * position[1] + l * position[2];
    V ta, tb;
    if constexpr (paired) {
        const V term = f * weight * cos_body(phase);
        ta = term + term;
        tb = V{};
    } else {
        V c, s;
        cis_body(phase, c, s);
        const V scale = f * weight;
        ta = scale * c;
        tb = scale * s;
    }
    store(a, ta);
    store(b, tb);
    if (sum_a) {
        store(sum_a, load_at(sum_a, ta) + ta);
        store(sum_b, load_at(sum_b, tb) + tb);
    }
}

// wide: eight reflections at a time first.
template <bool paired, bool wide = false>
[[gnu::always_inline]] inline void all_terms(const phase_rows& rows, double weight, const double position[3], int first,
                                             int last, double* a, double* b, double* sum_a, double* sum_b)
{
    int r = first;
    if constexpr (wide)
        for (; r + wide_lane_count - 1 <= last; r += wide_lane_count)
            put_terms<paired>(load_at(rows.h + r, wide_lanes{}), load_at(rows.k + r, wide_lanes{}),
                              load_at(rows.l + r, wide_lanes{}), load_at(rows.f + r, wide_lanes{}), weight, position,
                              a + r, b + r, sum_a ? sum_a + r : nullptr, sum_b ? sum_b + r : nullptr);
    for (; r + lane_count - 1 <= last; r += lane_count)
        put_terms<paired>(load(rows.h + r), load(rows.k + r), load(rows.l + r), load(rows.f + r), weight, position,
                          a + r, b + r, sum_a ? sum_a + r : nullptr, sum_b ? sum_b + r : nullptr);
    for (; r <= last; ++r)
        put_terms<paired>(rows.h[r], rows.k[r], rows.l[r], rows.f[r], weight, position, a + r, b + r,
                          sum_a ? sum_a + r : nullptr, sum_b ? sum_b + r : nullptr);
}

// Four running sums, one per lane, added up in a fixed order at the end.
[[gnu::always_inline]] inline double weighted_cosines(const phase_rows& rows, int count, const double position[3])
{
    lanes sum{};
    for (int n = 0; n + lane_count - 1 < count; n += lane_count) {
        lanes c, s;
        cis_body(load(rows.h + n) * position[0] + load(rows.k + n) * position[1] + load(rows.l + n) * position[2], c,
                 s);
        sum += load(rows.f + n) * c;
    }
    return ((sum[0] + sum[1]) + sum[2]) + sum[3];
}

// The coefficients that image_phase_sums adds up, per product of sines (bits) and cosines: of the
// real and of the imaginary part, null where the group's sums have none. Indexed by the product, so
// that the unrolled loop keeps every product in a register.
struct product_list {
    const double* real[8] = {};
    const double* imaginary[8] = {};
};

// The coefficients where every reflection has one or two products once swapped: the cosines'
// product and the second one (none where it is 0). Rows of zeros stand for parts that none has;
// without imaginary parts, none are added.
template <int second, bool imaginary>
struct few_products {
    const double* real[2];
    const double* imaginary_parts[2];
};

// The cosine and sine table of the three axes, each entry as its cosine, sine and cosine again,
// and each reflection's place in it for each axis: where its cosine and sine start, or its sine and
// cosine where the reflection swaps them.
struct axis_tables {
    const double* triples;
    const int* entries[3];
    // The same cosines and sines as rows of their own, in the order of the entries, and where every
    // axis has 16 indices or fewer, each reflection's place in its axis's rows (bits 0 to 3) and
    // whether it swaps them (bit 4): see register_tables. Null places otherwise.
    const double* cosines = nullptr;
    const double* sines = nullptr;
    const int* starts = nullptr;
    const std::uint8_t* places[3] = {};
};

// A reflection's cosine and sine, or those of lanes of reflections; avx: in a kernel compiled for
// AVX2 or AVX-512, whose second load of a register's two pairs goes straight into its upper half.
template <bool avx>
inline void gather(const double* triples, const int* entries, double& c, double& s)
{
    c = triples[entries[0]];
    s = triples[entries[0] + 1];
}

#if defined(__x86_64__) || defined(__i386__)
// The pairs of four entries, e0 and e2 in one register and e1 and e3 in the other: c0 s0 c2 s2 and
// c1 s1 c3 s3.
__attribute__((target("avx2"))) inline void gather_halves(const double* triples, const int* entries, __m256d& even,
                                                          __m256d& odd)
{
    even = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(triples + entries[0])),
                                _mm_loadu_pd(triples + entries[2]), 1);
    odd = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(triples + entries[1])),
                               _mm_loadu_pd(triples + entries[3]), 1);
}

__attribute__((target("avx2"))) inline void gather_avx(const double* triples, const int* entries, lanes& c, lanes& s)
{
    __m256d even, odd;
    gather_halves(triples, entries, even, odd);
    c = _mm256_unpacklo_pd(even, odd);
    s = _mm256_unpackhi_pd(even, odd);
}

// Eight entries as two halves of four, put together, then one shuffle each for the cosines and the
// sines.
template <bool avx>
__attribute__((target("avx512f"))) inline void gather(const double* triples, const int* entries, wide_lanes& c,
                                                      wide_lanes& s)
{
    __m256d even_low, odd_low, even_high, odd_high;
    gather_halves(triples, entries, even_low, odd_low);
    gather_halves(triples, entries + 4, even_high, odd_high);
    const wide_lanes even = __builtin_shufflevector(even_low, even_high, 0, 1, 2, 3, 4, 5, 6, 7);
    const wide_lanes odd = __builtin_shufflevector(odd_low, odd_high, 0, 1, 2, 3, 4, 5, 6, 7);
    c = __builtin_shufflevector(even, odd, 0, 8, 2, 10, 4, 12, 6, 14);
    s = __builtin_shufflevector(even, odd, 1, 9, 3, 11, 5, 13, 7, 15);
}
#endif

// Four entries as four loads of a pair each, then one shuffle each for the cosines and the sines.
template <bool avx>
[[gnu::always_inline]] inline void gather(const double* triples, const int* entries, lanes& c, lanes& s)
{
#if defined(__x86_64__) || defined(__i386__)
    if constexpr (avx) {
        gather_avx(triples, entries, c, s);
        return;
    }
#endif
    using pair_lanes = double __attribute__((vector_size(16)));
    pair_lanes p[4];
    for (int i = 0; i < 4; ++i)
        std::memcpy(&p[i], triples + entries[i], sizeof p[i]);
    // c0 s0 c2 s2 and c1 s1 c3 s3
    const lanes even = __builtin_shufflevector(p[0], p[2], 0, 1, 2, 3);
    const lanes odd = __builtin_shufflevector(p[1], p[3], 0, 1, 2, 3);
    c = __builtin_shufflevector(even, odd, 0, 4, 2, 6);
    s = __builtin_shufflevector(even, odd, 1, 5, 3, 7);
}

// The cosines and sines of axis a of reflections [r, r + lanes of V), from the table of triples.
template <bool avx, class V>
[[gnu::always_inline]] inline void lookup(const axis_tables& axes, int a, int r, V& c, V& s)
{
    gather<avx>(axes.triples, axes.entries[a] + r, c, s);
}

#if defined(__x86_64__) || defined(__i386__)
// Axes of 16 indices or fewer, their cosines and sines held in two registers each, so that eight
// reflections look theirs up with one permutation each instead of eight loads and their shuffles;
// a swapping reflection's cosine and sine are exchanged by a blend.
struct register_tables {
    __m512d cosines[3][2];
    __m512d sines[3][2];
    const std::uint8_t* places[3];
};

__attribute__((target("avx512f"))) inline register_tables load_registers(const axis_tables& axes)
{
    register_tables tables;
    for (int a = 0; a < 3; ++a) {
        for (int half = 0; half < 2; ++half) {
            tables.cosines[a][half] = _mm512_loadu_pd(axes.cosines + axes.starts[a] + 8 * half);
            tables.sines[a][half] = _mm512_loadu_pd(axes.sines + axes.starts[a] + 8 * half);
        }
        tables.places[a] = axes.places[a];
    }
    return tables;
}

// The same lookup of eight reflections from the registers (avx only for the caller's form). The
// places are widened by the zero-masked form, whose unmasked one GCC 12 warns of as undefined.
template <bool avx>
__attribute__((target("avx512f"))) inline void lookup(const register_tables& tables, int a, int r, wide_lanes& c,
                                                      wide_lanes& s)
{
    const __m512i place =
        _mm512_maskz_cvtepu8_epi64(0xff, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(tables.places[a] + r)));
    const __m512d cosine = _mm512_permutex2var_pd(tables.cosines[a][0], place, tables.cosines[a][1]);
    const __m512d sine = _mm512_permutex2var_pd(tables.sines[a][0], place, tables.sines[a][1]);
    const __mmask8 swapped = _mm512_test_epi64_mask(place, _mm512_set1_epi64(16));
    c = _mm512_mask_blend_pd(swapped, cosine, sine);
    s = _mm512_mask_blend_pd(swapped, sine, cosine);
}
#endif

// The sums over the products of reflections [r, r + lanes of V), in the order of the products.
template <bool avx, class V, class Axes>
[[gnu::always_inline]] inline void sum_products(const product_list& list, const Axes& axes, int r, V& sum_re, V& sum_im)
{
    V c[3], s[3];
    for (int a = 0; a < 3; ++a)
        lookup<avx>(axes, a, r, c[a], s[a]);
    const V yz[4] = {c[1] * c[2], s[1] * c[2], c[1] * s[2], s[1] * s[2]};
#pragma GCC unroll 8
    for (int p = 0; p < 8; ++p) {
        if (!list.real[p] && !list.imaginary[p])
            continue;
        const V product = ((p & 1) != 0 ? s[0] : c[0]) * yz[p >> 1];
        if (list.real[p])
            sum_re += load_at(list.real[p] + r, V{}) * product;
        if (list.imaginary[p])
            sum_im += load_at(list.imaginary[p] + r, V{}) * product;
    }
}

// The same where they have one or two: the products as sum_products forms them, without its tests
// of the list.
template <bool avx, class V, class Axes, int second, bool imaginary>
[[gnu::always_inline]] inline void sum_products(const few_products<second, imaginary>& list, const Axes& axes, int r,
                                                V& sum_re, V& sum_im)
{
    V c[3], s[3], other[3];
    for (int a = 0; a < 3; ++a) {
        lookup<avx>(axes, a, r, c[a], s[a]);
        other[a] = (second >> a & 1) != 0 ? s[a] : c[a];
    }
    const V cosines = c[0] * (c[1] * c[2]);
    sum_re += load_at(list.real[0] + r, V{}) * cosines;
    if constexpr (imaginary)
        sum_im += load_at(list.imaginary_parts[0] + r, V{}) * cosines;
    if constexpr (second != 0) {
        const V product = other[0] * (other[1] * other[2]);
        sum_re += load_at(list.real[1] + r, V{}) * product;
        if constexpr (imaginary)
            sum_im += load_at(list.imaginary_parts[1] + r, V{}) * product;
    }
}

// The images' sum of reflections [r, r + lanes of V), scaled by f w and added to the sums; with
// rows given, also stored in them. Subtracting: the rows to take off are taken off each sum first.
template <class V, bool avx, bool subtracting, class Axes, class Products>
[[gnu::always_inline]] inline void put_image_sums(const Axes& axes, const Products& list, const double* f,
                                                  double weight, int r, double* sum_a, double* sum_b,
                                                  const image_rows& rows)
{
    V sum_re{}, sum_im{};
    sum_products<avx>(list, axes, r, sum_re, sum_im);
    const V scale = load_at(f + r, V{}) * weight;
    const V term_a = scale * sum_re, term_b = scale * sum_im;
    if constexpr (subtracting) {
        store(sum_a + r, (load_at(sum_a + r, V{}) - load_at(rows.taken_off_a + r, V{})) + term_a);
        store(sum_b + r, (load_at(sum_b + r, V{}) - load_at(rows.taken_off_b + r, V{})) + term_b);
    } else {
        store(sum_a + r, load_at(sum_a + r, V{}) + term_a);
        store(sum_b + r, load_at(sum_b + r, V{}) + term_b);
    }
    if (rows.a) {
        store(rows.a + r, term_a);
        store(rows.b + r, term_b);
    }
}

// Subtracting: the rows to take off are taken off the sums.
template <bool wide = false, bool avx = false, bool subtracting = false, class Products>
[[gnu::always_inline]] inline void all_image_sums(const axis_tables& passed_axes, const Products& passed_list,
                                                  const double* f, double weight, int first, int last, double* sum_a,
                                                  double* sum_b, const image_rows& passed_rows)
{
    // Locals, whose pointers no store of a sum can change, so that they are not loaded again.
    const axis_tables axes = passed_axes;
    const Products list = passed_list;
    const image_rows rows = passed_rows;
    int r = first;
    if constexpr (wide)
        for (; r + wide_lane_count - 1 <= last; r += wide_lane_count)
            put_image_sums<wide_lanes, avx, subtracting>(axes, list, f, weight, r, sum_a, sum_b, rows);
    for (; r + lane_count - 1 <= last; r += lane_count)
        put_image_sums<lanes, avx, subtracting>(axes, list, f, weight, r, sum_a, sum_b, rows);
    for (; r <= last; ++r)
        put_image_sums<double, avx, subtracting>(axes, list, f, weight, r, sum_a, sum_b, rows);
}

// The coordinates of the axes of the table's entries [j, j + lanes of V), picked from coordinates
// (x, y, z, a 0 for the padding, and room up to eight) by their places: two halves of 32 bits for
// each entry, 2a and 2a + 1, so that one permutation picks a register's. Picked at each table's
// fill instead of being spread over a row of the entries.
template <bool avx>
[[gnu::always_inline]] inline void entry_coordinates(const double* coordinates, const std::int32_t* places, int j,
                                                     double& v)
{
    v = coordinates[places[2 * j] >> 1];
}

#if defined(__x86_64__) || defined(__i386__)
// Given back in v, as gather_avx does: a vector returned by value from an AVX2 function to one
// compiled without would change the ABI.
__attribute__((target("avx2"))) inline void entry_coordinates_avx(const double* coordinates, const std::int32_t* places,
                                                                  lanes& v)
{
    const __m256 all = _mm256_castpd_ps(_mm256_loadu_pd(coordinates));
    const __m256i picks = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(places));
    v = _mm256_castps_pd(_mm256_permutevar8x32_ps(all, picks));
}

template <bool avx>
__attribute__((target("avx512f"))) inline void entry_coordinates(const double* coordinates, const std::int32_t* places,
                                                                 int j, wide_lanes& v)
{
    const __m512i all = _mm512_castpd_si512(_mm512_loadu_pd(coordinates));
    const __m512i picks = _mm512_loadu_si512(places + 2 * j);
    // The zero-masked form, whose unmasked one GCC 12 warns of as undefined.
    v = _mm512_castsi512_pd(_mm512_maskz_permutexvar_epi32(0xffff, picks, all));
}
#endif

template <bool avx>
[[gnu::always_inline]] inline void entry_coordinates(const double* coordinates, const std::int32_t* places, int j,
                                                     lanes& v)
{
#if defined(__x86_64__) || defined(__i386__)
    if constexpr (avx) {
        entry_coordinates_avx(coordinates, places + 2 * j, v);
        return;
    }
#endif
    for (int i = 0; i < lane_count; ++i)
        v[i] = coordinates[places[2 * (j + i)] >> 1];
}

// cos, sin and cos again of 2π n v for each index n and its axis's coordinate v of [0, count),
// whole lanes at a time (count a multiple of the lanes of V), into a table of triples; with cosines
// given, also into rows of the cosines and of the sines. avx: as for gather.
template <class V = lanes, bool avx = false>
[[gnu::always_inline]] inline void fill_axis_table(const double* indices, const std::int32_t* places,
                                                   const double* coordinates, int count, double* triples,
                                                   double* cosines, double* sines)
{
    constexpr int width = sizeof(V) / sizeof(double);
    for (int j = 0; j < count; j += width) {
        V c, s, v;
        entry_coordinates<avx>(coordinates, places, j, v);
        cis_body(load_at(indices + j, V{}) * v, c, s);
        if (cosines) {
            store(cosines + j, c);
            store(sines + j, s);
        }
        for (int i = 0; i < width; ++i) {
            triples[3 * (j + i)] = c[i];
            triples[3 * (j + i) + 1] = s[i];
            triples[3 * (j + i) + 2] = c[i];
        }
    }
}

// The same loops compiled for AVX-512, for AVX2 and for the baseline; none contracts a multiply and
// an add (the build turns contraction off), so all give the same bits.
#if defined(__x86_64__) || defined(__i386__)
template <bool paired>
__attribute__((target("avx2"))) void all_terms_avx2(const phase_rows& rows, double weight, const double position[3],
                                                    int first, int last, double* a, double* b, double* sum_a,
                                                    double* sum_b)
{
    all_terms<paired>(rows, weight, position, first, last, a, b, sum_a, sum_b);
}

template <bool subtracting, class Products>
__attribute__((target("avx2"))) void all_image_sums_avx2(const axis_tables& axes, const Products& list, const double* f,
                                                         double weight, int first, int last, double* sum_a,
                                                         double* sum_b, const image_rows& rows)
{
    all_image_sums<false, true, subtracting>(axes, list, f, weight, first, last, sum_a, sum_b, rows);
}

__attribute__((target("avx2"))) void fill_axis_table_avx2(const double* indices, const std::int32_t* places,
                                                          const double* coordinates, int count, double* triples,
                                                          double* cosines, double* sines)
{
    fill_axis_table<lanes, true>(indices, places, coordinates, count, triples, cosines, sines);
}

__attribute__((target("avx2"))) double weighted_cosines_avx2(const phase_rows& rows, int count,
                                                             const double position[3])
{
    return weighted_cosines(rows, count, position);
}

template <bool paired>
__attribute__((target("avx512f"))) void all_terms_avx512(const phase_rows& rows, double weight,
                                                         const double position[3], int first, int last, double* a,
                                                         double* b, double* sum_a, double* sum_b)
{
    all_terms<paired, true>(rows, weight, position, first, last, a, b, sum_a, sum_b);
}

__attribute__((target("avx512f"))) void fill_axis_table_avx512(const double* indices, const std::int32_t* places,
                                                               const double* coordinates, int count, double* triples,
                                                               double* cosines, double* sines)
{
    fill_axis_table<wide_lanes, true>(indices, places, coordinates, count, triples, cosines, sines);
}

template <bool subtracting, class Products>
__attribute__((target("avx512f"))) void all_image_sums_avx512(const axis_tables& axes, const Products& list,
                                                              const double* f, double weight, int first, int last,
                                                              double* sum_a, double* sum_b, const image_rows& rows)
{
    all_image_sums<true, true, subtracting>(axes, list, f, weight, first, last, sum_a, sum_b, rows);
}

// The same with the axes in registers for the reflections eight at a time.
template <bool subtracting, class Products>
__attribute__((target("avx512f"))) void register_image_sums_avx512(const axis_tables& axes, const Products& passed_list,
                                                                   const double* f, double weight, int first, int last,
                                                                   double* sum_a, double* sum_b,
                                                                   const image_rows& passed_rows)
{
    const register_tables tables = load_registers(axes);
    const Products list = passed_list;
    const image_rows rows = passed_rows;
    int r = first;
    for (; r + wide_lane_count - 1 <= last; r += wide_lane_count)
        put_image_sums<wide_lanes, true, subtracting>(tables, list, f, weight, r, sum_a, sum_b, rows);
    all_image_sums<false, true, subtracting>(axes, list, f, weight, r, last, sum_a, sum_b, rows);
}
#endif

template <bool paired>
void dispatch_terms(const phase_rows& rows, double weight, const double position[3], int first, int last, double* a,
                    double* b, double* sum_a, double* sum_b)
{
#if defined(__x86_64__) || defined(__i386__)
    if (has_avx512()) {
        all_terms_avx512<paired>(rows, weight, position, first, last, a, b, sum_a, sum_b);
        return;
    }
    if (has_avx2()) {
        all_terms_avx2<paired>(rows, weight, position, first, last, a, b, sum_a, sum_b);
        return;
    }
#endif
    all_terms<paired>(rows, weight, position, first, last, a, b, sum_a, sum_b);
}

// The image sums with the kernels of a kind (image_phase_sums::prepare chooses it for the processor
// and the axes' spans), taking rows off or not.
template <int kind, bool subtracting, class Products>
void image_sums(const axis_tables& axes, const Products& list, const double* f, double weight, int first, int last,
                double* sum_a, double* sum_b, const image_rows& rows)
{
#if defined(__x86_64__) || defined(__i386__)
    if constexpr (kind == avx512_registers_kernels)
        register_image_sums_avx512<subtracting>(axes, list, f, weight, first, last, sum_a, sum_b, rows);
    else if constexpr (kind == avx512_kernels)
        all_image_sums_avx512<subtracting>(axes, list, f, weight, first, last, sum_a, sum_b, rows);
    else if constexpr (kind == avx2_kernels)
        all_image_sums_avx2<subtracting>(axes, list, f, weight, first, last, sum_a, sum_b, rows);
    else
#endif
        all_image_sums<false, false, subtracting>(axes, list, f, weight, first, last, sum_a, sum_b, rows);
}

// The kernels apart for sums that take rows off, so that the others' loops stay as they were.
template <int kind, class Products>
void image_sums(const axis_tables& axes, const Products& list, const double* f, double weight, int first, int last,
                double* sum_a, double* sum_b, const image_rows& rows)
{
    if (rows.taken_off_a)
        image_sums<kind, true>(axes, list, f, weight, first, last, sum_a, sum_b, rows);
    else
        image_sums<kind, false>(axes, list, f, weight, first, last, sum_a, sum_b, rows);
}

// The kernels of any products, for each kind.
using product_list_sums = void (*)(const axis_tables& axes, const product_list& list, const double* f, double weight,
                                   int first, int last, double* sum_a, double* sum_b, const image_rows& rows);
constexpr std::array<product_list_sums, kernel_kinds> product_list_table = {
    image_sums<baseline_kernels, product_list>, image_sums<avx2_kernels, product_list>,
    image_sums<avx512_kernels, product_list>, image_sums<avx512_registers_kernels, product_list>};

// The kernels of one or two products, one for each second product (0: none) without and with
// imaginary parts, without and with rows to take off, for each kind of processor (kernel_kind): with
// the products known to the compiler, no product is chosen at run time, and with the processor's
// kernel called straight, none is chosen at each call.
using few_products_sums = void (*)(const axis_tables& axes, const double* const real[2],
                                   const double* const imaginary[2], const double* f, double weight, int first,
                                   int last, double* sum_a, double* sum_b, const image_rows& rows);

template <int kind, int second, bool imaginary, bool subtracting>
void few_products_kernel(const axis_tables& axes, const double* const real[2], const double* const imaginary_parts[2],
                         const double* f, double weight, int first, int last, double* sum_a, double* sum_b,
                         const image_rows& rows)
{
    const few_products<second, imaginary> list{{real[0], real[1]}, {imaginary_parts[0], imaginary_parts[1]}};
    image_sums<kind, subtracting>(axes, list, f, weight, first, last, sum_a, sum_b, rows);
}

// Indexed by the second product, plus 8 with imaginary parts, plus 16 with rows to take off.
template <int kind, std::size_t... n>
constexpr std::array<few_products_sums, sizeof...(n)> few_products_kernels(std::index_sequence<n...>)
{
    return {few_products_kernel<kind, n % 8, (n % 16 >= 8), (n >= 16)>...};
}

constexpr std::array<std::array<few_products_sums, 32>, kernel_kinds> few_products_table = {
    few_products_kernels<baseline_kernels>(std::make_index_sequence<32>{}),
    few_products_kernels<avx2_kernels>(std::make_index_sequence<32>{}),
    few_products_kernels<avx512_kernels>(std::make_index_sequence<32>{}),
    few_products_kernels<avx512_registers_kernels>(std::make_index_sequence<32>{})};

}  // namespace

void cis_turns(double t, double& c, double& s)
{
    cis_body(t, c, s);
}

double cos_turns(double t)
{
    return cos_body(t);
}

void phase_terms(const phase_rows& rows, double weight, const double position[3], int first, int last, double* a,
                 double* b, double* sum_a, double* sum_b)
{
    dispatch_terms<false>(rows, weight, position, first, last, a, b, sum_a, sum_b);
}

void paired_phase_terms(const phase_rows& rows, double weight, const double position[3], int first, int last, double* a,
                        double* b, double* sum_a, double* sum_b)
{
    dispatch_terms<true>(rows, weight, position, first, last, a, b, sum_a, sum_b);
}

double cosine_sum(const phase_rows& rows, int count, const double position[3])
{
#if defined(__x86_64__) || defined(__i386__)
    if (has_avx2())
        return weighted_cosines_avx2(rows, count, position);
#endif
    return weighted_cosines(rows, count, position);
}

namespace {

// Per reflection, the coefficients of the eight products of sines (bits) and cosines: the real
// parts, then the imaginary ones. V_p = i^|p| sum over the operators of exp(2πi h·t) times the
// signs of the sine axes, the image's factor being the product over the axes of (cos + i sign sin);
// a part that cancels to rounding noise is zero.
std::vector<double> product_coefficients(const double* h, const double* k, const double* l, int count,
                                         const std::vector<axis_operator>& ops)
{
    std::vector<double> re(8 * static_cast<std::size_t>(count)), im(8 * static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r)
        for (const axis_operator& op : ops) {
            double c, s;
            cis_turns(h[r] * op.translation[0] + k[r] * op.translation[1] + l[r] * op.translation[2], c, s);
            for (int p = 0; p < 8; ++p) {
                double sign = 1;
                for (int a = 0; a < 3; ++a)
                    if ((p >> a & 1) != 0)
                        sign *= op.sign[a];
                re[8 * r + p] += sign * c;
                im[8 * r + p] += sign * s;
            }
        }
    const double noise = 1e-12 * static_cast<double>(ops.size());
    std::vector<double> parts(16 * static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r)
        for (int p = 0; p < 8; ++p) {
            // The parts of i^q (re + i im).
            const int quarter_turns = std::popcount(static_cast<unsigned>(p)) % 4;
            const double x = re[8 * r + p], y = im[8 * r + p];
            const double rotated[4][2] = {{x, y}, {-y, x}, {-x, -y}, {y, -x}};
            for (int part = 0; part < 2; ++part) {
                const double v = rotated[quarter_turns][part];
                parts[16 * r + 8 * part + p] = std::fabs(v) <= noise ? 0 : v;
            }
        }
    return parts;
}

// Whether the products p whose parts are not zero keep their order when taken as p ^ swap, or are
// no more than two: a sum of more terms must add them in the order of the products, as the sums
// over every product did.
bool keeps_order(const double* parts, int swap)
{
    int count = 0, previous = -1;
    bool ordered = true;
    for (int p = 0; p < 8; ++p) {
        if (parts[p] == 0)
            continue;
        ++count;
        ordered = ordered && (p ^ swap) > previous;
        previous = p ^ swap;
    }
    return ordered || count <= 2;
}

// Which products a reflection has depends on its class (the parities of its indices against the
// translations); the classes' sets are mostly one set with sines and cosines swapped on some axes.
// Each reflection swaps (bit a: axis a) those of the axes that bring its products into the set
// chosen so far, or add the fewest to it, in the same order, so that every reflection sums the
// same few products. Returns the set, a bit per product.
unsigned choose_swaps(const std::vector<double>& parts, std::vector<int>& swaps)
{
    unsigned used = 0;
    for (std::size_t r = 0; r < swaps.size(); ++r) {
        const double* part = &parts[16 * r];
        unsigned own = 0;
        for (int p = 0; p < 8; ++p)
            if (part[p] != 0 || part[8 + p] != 0)
                own |= 1u << p;
        int best = 0, fewest = 9;
        for (int swap = 0; swap < 8; ++swap) {
            unsigned swapped = 0;
            for (int p = 0; p < 8; ++p)
                if ((own >> p & 1) != 0)
                    swapped |= 1u << (p ^ swap);
            const int added = std::popcount(swapped & ~used);
            if (added < fewest && keeps_order(part, swap) && keeps_order(part + 8, swap)) {
                best = swap;
                fewest = added;
            }
        }
        swaps[r] = best;
        for (int p = 0; p < 8; ++p)
            if ((own >> p & 1) != 0)
                used |= 1u << (p ^ best);
    }
    return used;
}

}  // namespace

void image_phase_sums::prepare(const double* h, const double* k, const double* l, int count,
                               const std::vector<axis_operator>& ops)
{
    const double* indices[3] = {h, k, l};
    int lowest[3];
    for (int a = 0; a < 3; ++a) {
        int low = 0, high = 0;
        for (int r = 0; r < count; ++r) {
            low = std::min(low, static_cast<int>(indices[a][r]));
            high = std::max(high, static_cast<int>(indices[a][r]));
        }
        lowest[a] = low;
        span_[a] = high - low + 1;
        start_[a] = a == 0 ? 0 : start_[a - 1] + span_[a - 1];
    }
    // Padded with index 0 to whole lanes of the widest kernel.
    const int entry_count = (start_[2] + span_[2] + wide_lane_count - 1) / wide_lane_count * wide_lane_count;
    table_indices_.assign(static_cast<std::size_t>(entry_count), 0.0);
    for (int a = 0; a < 3; ++a)
        for (int n = 0; n < span_[a]; ++n)
            table_indices_[start_[a] + n] = lowest[a] + n;
    // Each entry's axis; the padding takes the fourth coordinate, 0.
    coordinate_places_.resize(2 * static_cast<std::size_t>(entry_count));
    for (int e = 0; e < entry_count; ++e) {
        int axis = 3;
        for (int a = 0; a < 3; ++a)
            if (e >= start_[a] && e < start_[a] + span_[a])
                axis = a;
        coordinate_places_[2 * e] = 2 * axis;
        coordinate_places_[2 * e + 1] = 2 * axis + 1;
    }
    const std::vector<double> parts = product_coefficients(h, k, l, count, ops);
    std::vector<int> swaps(static_cast<std::size_t>(count));
    const unsigned used = choose_swaps(parts, swaps);
    // One or two products after the swaps: swapped once more, all alike, so that the first is the
    // cosines' product (no sum of more than two terms, so the order is free).
    few_products_ = std::popcount(used) <= 2;
    second_product_ = 0;
    if (few_products_ && used != 0) {
        const int shift = std::countr_zero(used);
        for (int& swap : swaps)
            swap ^= shift;
        second_product_ = (static_cast<int>(std::bit_width(used)) - 1) ^ shift;
    }
    zeros_.assign(static_cast<std::size_t>(count), 0.0);
    const bool in_registers = std::max({span_[0], span_[1], span_[2]}) <= 16;
    kernels_ = baseline_kernels;
#if defined(__x86_64__) || defined(__i386__)
    if (has_avx512())
        kernels_ = in_registers ? avx512_registers_kernels : avx512_kernels;
    else if (has_avx2())
        kernels_ = avx2_kernels;
#endif
    for (int a = 0; a < 3; ++a) {
        entries_[a].resize(static_cast<std::size_t>(count));
        places_[a].resize(in_registers ? static_cast<std::size_t>(count) : 0);
        for (int r = 0; r < count; ++r) {
            const int place = static_cast<int>(indices[a][r]) - lowest[a];
            const int swapped = swaps[r] >> a & 1;
            entries_[a][r] = 3 * (start_[a] + place) + swapped;
            if (in_registers)
                places_[a][r] = static_cast<std::uint8_t>(place | swapped << 4);
        }
    }
    terms_.clear();
    for (int p = 0; p < 8; ++p)
        for (int part = 0; part < 2; ++part) {
            product_term term{p, part == 1, std::vector<double>(static_cast<std::size_t>(count))};
            bool nonzero = false;
            for (int r = 0; r < count; ++r) {
                term.coefficients[r] = parts[16 * r + 8 * part + (p ^ swaps[r])];
                nonzero = nonzero || term.coefficients[r] != 0;
            }
            if (nonzero)
                terms_.push_back(std::move(term));
        }
    // The few products' parts: the cosines' (0) and the second one's, -1 where a part has none.
    has_imaginary_ = false;
    for (auto& parts_of : few_terms_)
        parts_of[0] = parts_of[1] = -1;
    for (std::size_t n = 0; n < terms_.size(); ++n) {
        const product_term& term = terms_[n];
        has_imaginary_ = has_imaginary_ || term.imaginary;
        for (int which = 0; which < 2; ++which)
            if (term.product == (which == 0 ? 0 : second_product_))
                few_terms_[term.imaginary ? 1 : 0][which] = static_cast<int>(n);
    }
}

void image_phase_sums::add_images(const double* f, double weight, const double position[3], int first, int last,
                                  double* sum_a, double* sum_b, const image_rows& rows) const
{
    thread_local std::vector<double> triples, cosines, sines;
    const auto entry_count = static_cast<int>(table_indices_.size());
    const double coordinates[8] = {position[0], position[1], position[2]};
    triples.resize(3 * table_indices_.size());
    axis_tables axes{triples.data(), {entries_[0].data(), entries_[1].data(), entries_[2].data()}};
#if defined(__x86_64__) || defined(__i386__)
    if (kernels_ >= avx512_kernels) {
        double* cosine_rows = nullptr;
        double* sine_rows = nullptr;
        if (kernels_ == avx512_registers_kernels) {
            // Padded so that every axis's registers take 16 entries from its start.
            cosines.resize(table_indices_.size() + 16);
            sines.resize(table_indices_.size() + 16);
            axes.cosines = cosine_rows = cosines.data();
            axes.sines = sine_rows = sines.data();
            axes.starts = start_;
            for (int a = 0; a < 3; ++a)
                axes.places[a] = places_[a].data();
        }
        fill_axis_table_avx512(table_indices_.data(), coordinate_places_.data(), coordinates, entry_count,
                               triples.data(), cosine_rows, sine_rows);
    } else if (kernels_ == avx2_kernels)
        fill_axis_table_avx2(table_indices_.data(), coordinate_places_.data(), coordinates, entry_count, triples.data(),
                             nullptr, nullptr);
    else
#endif
        fill_axis_table(table_indices_.data(), coordinate_places_.data(), coordinates, entry_count, triples.data(),
                        nullptr, nullptr);
    if (!few_products_) {
        product_list list;
        for (const product_term& term : terms_)
            (term.imaginary ? list.imaginary : list.real)[term.product] = term.coefficients.data();
        product_list_table[kernels_](axes, list, f, weight, first, last, sum_a, sum_b, rows);
        return;
    }
    // Zeros where a part has none.
    const auto coefficients = [this](int term) { return term < 0 ? zeros_.data() : terms_[term].coefficients.data(); };
    const double* real[2] = {coefficients(few_terms_[0][0]), coefficients(few_terms_[0][1])};
    const double* imaginary[2] = {coefficients(few_terms_[1][0]), coefficients(few_terms_[1][1])};
    few_products_table[kernels_][second_product_ + (has_imaginary_ ? 8 : 0) + (rows.taken_off_a ? 16 : 0)](
        axes, real, imaginary, f, weight, first, last, sum_a, sum_b, rows);
}
