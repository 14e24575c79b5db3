#include "phasefactors.h"

#include <bit>
#include <cstdint>
#include <cstring>

// The vector helpers below are internal and inlined: no vector crosses a call, whatever the ABI.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// Four doubles that the compiler keeps in one AVX register, or in two SSE2 registers where the
// processor has no AVX; scalars in arithmetic with them stand for four equal lanes.
using lanes = double __attribute__((vector_size(32)));
using lane_bits = std::int64_t __attribute__((vector_size(32)));
constexpr int lane_count = 4;

// Adding and taking off 1.5 x 2^52 rounds to the nearest integer (ties to even) for |v| < 2^51.
constexpr double rounding_shift = 0x1.8p52;

// sin(2π x) = x (S0 + S1 x² + ... + S7 x¹⁴) and cos(2π x) = C0 + C1 x² + ... + C8 x¹⁶: the Taylor
// coefficients (2π)^n / n! rounded to doubles; on |x| <= 1/8 the first omitted terms are below
// 5e-17.
constexpr double sine[8] = {0x1.921fb54442d18p+2, -0x1.4abbce625be53p+5, 0x1.466bc6775aae2p+6, -0x1.32d2cce62bd86p+6,
                            0x1.50783487ee782p+5, -0x1.e3074fde8871fp+3, 0x1.e8f434d018d63p+1, -0x1.6fadb9f155744p-1};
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

// The terms of reflections [r, r + lanes of V): alone, f w (cos, sin); paired with the image at
// minus the position, (2 f w cos, 0). Stored at a and b, and added to sum_a and sum_b when given.
template <bool paired, class V>
[[gnu::always_inline]] inline void put_terms(V h, V k, V l, V f, double weight, const double position[3], double* a,
                                             double* b, double* sum_a, double* sum_b)
{
    V c, s;
    cis_body(h * position[0] + k * position[1] + l * position[2], c, s);
    V ta, tb;
    if constexpr (paired) {
        const V term = f * weight * c;
        ta = term + term;
        tb = V{};
    } else {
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

template <bool paired>
[[gnu::always_inline]] inline void all_terms(const phase_rows& rows, double weight, const double position[3], int first,
                                             int last, double* a, double* b, double* sum_a, double* sum_b)
{
    int r = first;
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

// The same loops compiled for AVX2 and for the baseline; neither contracts a multiply and an add,
// so both give the same bits.
#if defined(__x86_64__) || defined(__i386__)
template <bool paired>
__attribute__((target("avx2"))) void all_terms_avx2(const phase_rows& rows, double weight, const double position[3],
                                                    int first, int last, double* a, double* b, double* sum_a,
                                                    double* sum_b)
{
    all_terms<paired>(rows, weight, position, first, last, a, b, sum_a, sum_b);
}

__attribute__((target("avx2"))) double weighted_cosines_avx2(const phase_rows& rows, int count,
                                                             const double position[3])
{
    return weighted_cosines(rows, count, position);
}

bool has_avx2()
{
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
}
#endif

template <bool paired>
void dispatch_terms(const phase_rows& rows, double weight, const double position[3], int first, int last, double* a,
                    double* b, double* sum_a, double* sum_b)
{
#if defined(__x86_64__) || defined(__i386__)
    if (has_avx2()) {
        all_terms_avx2<paired>(rows, weight, position, first, last, a, b, sum_a, sum_b);
        return;
    }
#endif
    all_terms<paired>(rows, weight, position, first, last, a, b, sum_a, sum_b);
}

}  // namespace

void cis_turns(double t, double& c, double& s)
{
    cis_body(t, c, s);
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
