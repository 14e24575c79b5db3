#pragma once

#include <vector>

// The Coulomb energy's Ewald split: the convergence parameter, the reciprocal vectors and the two
// per-pair terms, without charges or unit factor.

struct ewald_vector {
    double kx, ky, kz;  // Cartesian, in 1/Å
    double coefficient;
};

extern double ewald_alpha;
extern std::vector<ewald_vector> ewald_k_list;
extern int ewald_k_count;

// Sets alpha and the vector list from the current cell.
void build_ewald_k_list();
// Releases the list; the next energy builds it again.
void reset_ewald();
// Lays the vector list out for the reciprocal sum: after anything but build_ewald_k_list and
// reset_ewald changed the list, before the next sum.
void index_ewald_vectors();
// The real-space factor of one pair and translation at distance r.
double coulomb_real_term(double qq, double r);
// The reciprocal-space sum for the Cartesian difference of two positions.
double ewald_reciprocal_sum(const double delta[3]);
double complementary_error_function(double x);
