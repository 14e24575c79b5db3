#pragma once

// Phase factors exp(2πi t) of phases t given in turns, without a call into the mathematics library
// per term: the phase is reduced to a quarter turn and the sine and cosine come from one
// polynomial each. The vector kernels do, lane by lane, the very operations of the scalar form (no
// fused multiply-add, no reordering), so the results are the same bits on every processor, with
// or without AVX2. Absolute error below 1e-15 for phases up to a few thousand turns.

// cos(2π t) and sin(2π t).
void cis_turns(double t, double& c, double& s);

// The reflections' indices and one scattering factor per reflection, as parallel arrays.
struct phase_rows {
    const double* h;
    const double* k;
    const double* l;
    const double* f;
};

// For r in [first, last] with t = h x + k y + l z: a[r] = f w cos(2π t), b[r] = f w sin(2π t); with
// sum_a and sum_b given, the terms are also added to sum_a[r] and sum_b[r].
void phase_terms(const phase_rows& rows, double weight, const double position[3], int first, int last, double* a,
                 double* b, double* sum_a = nullptr, double* sum_b = nullptr);
// The same for an image and its partner at minus its position: a[r] = 2 f w cos(2π t), b[r] = 0.
void paired_phase_terms(const phase_rows& rows, double weight, const double position[3], int first, int last, double* a,
                        double* b, double* sum_a = nullptr, double* sum_b = nullptr);
// The sum over n in [0, count) of f[n] cos(2π (h[n] x + k[n] y + l[n] z)), count a multiple of four
// (pad with f = 0): four running sums, one per lane, added up in a fixed order.
double cosine_sum(const phase_rows& rows, int count, const double position[3]);
