#pragma once

#include <cstdint>
#include <vector>

// Phase factors exp(2πi t) of phases t given in turns, without a call into the mathematics library
// per term: the phase is reduced to a quarter turn and the sine and cosine come from one
// polynomial each. The vector kernels do, lane by lane, the very operations of the scalar form (no
// fused multiply-add, no reordering), so the results are the same bits on every processor, with
// or without AVX2. Absolute error below 1e-15 for phases up to a few thousand turns.

// cos(2π t) and sin(2π t).
void cis_turns(double t, double& c, double& s);
// cos(2π t) alone, from one polynomial over a quarter turn: about half the work of cis_turns,
// absolute error below 1e-15 likewise (not necessarily its bits).
double cos_turns(double t);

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
// The same for an image and its partner at minus its position: a[r] = 2 f w cos_turns(t), b[r] = 0.
void paired_phase_terms(const phase_rows& rows, double weight, const double position[3], int first, int last, double* a,
                        double* b, double* sum_a = nullptr, double* sum_b = nullptr);
// The sum over n in [0, count) of f[n] cos(2π (h[n] x + k[n] y + l[n] z)), count a multiple of four
// (pad with f = 0): four running sums, one per lane, added up in a fixed order.
double cosine_sum(const phase_rows& rows, int count, const double position[3]);

// Where image_phase_sums::add_images also stores the terms it adds, and the rows it takes off the
// sums before it adds them; none with a null. Taken off in the same pass, each sum takes the very
// operations of a pass taking the rows off and one adding the terms, in the same order.
struct image_rows {
    double* a = nullptr;
    double* b = nullptr;
    const double* taken_off_a = nullptr;
    const double* taken_off_b = nullptr;
};

// A symmetry operator that keeps every axis on itself: image coordinate a = sign[a] x_a +
// translation[a] (a centring vector included).
struct axis_operator {
    double sign[3];
    double translation[3];
};

// The terms of all images of an atom at once, for groups whose operators are all axis_operators.
// Per reflection, the images' sum of exp(2πi (h, k, l)·(S x + t)) is a sum over the eight products
// of cos or sin of 2π h x, 2π k y and 2π l z, with coefficients that depend on the indices and the
// group alone; the cosines and sines come from tables over each axis's index range, so an atom
// costs three short tables and a few products per reflection, whatever the number of images.
// Most products' coefficients are zero for a reflection, which ones depending on its class (the
// parities of its indices); a reflection may swap an axis's cosine and sine, which turns its
// products into those of another class, so that all reflections share the few products summed.
class image_phase_sums {
public:
    // Sets the coefficients up for the reflections' indices (whole numbers) and the operators.
    void prepare(const double* h, const double* k, const double* l, int count, const std::vector<axis_operator>& ops);
    // Adds f w A and f w B for r in [first, last] to sum_a[r] and sum_b[r], A + iB being the sum of
    // exp(2π i t) over the images of an atom at the position; stores them in the rows where given,
    // and takes the rows given to take off off the sums first.
    void add_images(const double* f, double weight, const double position[3], int first, int last, double* sum_a,
                    double* sum_b, const image_rows& rows = {}) const;

private:
    struct product_term {
        // bit 0: sin of the h phase (cos where a reflection swaps them), bit 1: of the k phase,
        // bit 2: of the l phase
        int product;
        bool imaginary;
        std::vector<double> coefficients;  // one per reflection
    };
    std::vector<product_term> terms_;
    // The table of triples (cos, sin, cos) of every axis's indices from its lowest to its highest,
    // the axes one after the other: the indices, padded with zeros to whole lanes, and where each
    // axis's start and how many it has.
    std::vector<double> table_indices_;
    int start_[3] = {0, 0, 0};
    int span_[3] = {0, 0, 0};
    // Per entry the place of its axis's coordinate among (x, y, z, 0), 3 for the padding, as two
    // halves of 32 bits, 2a and 2a + 1: the permutations that spread the coordinates over the
    // entries take them so.
    std::vector<std::int32_t> coordinate_places_;
    // Per reflection, where its cosine and sine of the axis start in the table: three times its
    // index's place, one more where the reflection swaps the axis's cosine and sine.
    std::vector<int> entries_[3];
    // Where every axis has 16 indices or fewer, per reflection its index's place in its axis (bits 0
    // to 3) and whether it swaps the axis's cosine and sine (bit 4), for the kernels that hold the
    // axes in registers; empty otherwise.
    std::vector<std::uint8_t> places_[3];
    // Whether every reflection has two products at most once swapped: the cosines' product and the
    // second one (0: none).
    bool few_products_ = false;
    int second_product_ = 0;
    // Their terms: the places in terms_ of the real and the imaginary parts (first index) of the
    // cosines' product and the second one (second index), -1 for none; whether any is imaginary.
    int few_terms_[2][2] = {{-1, -1}, {-1, -1}};
    bool has_imaginary_ = false;
    std::vector<double> zeros_;  // the coefficients of a part that no reflection has
    // The kernels for the processor and the axes' spans, chosen once: see phasefactors.cpp.
    int kernels_ = 0;
};
