/*
 * Builds small diffraction data sets in the global state, so that tests can check calculated
 * intensities by hand. Both list builders start from the same one-atom structure, write the
 * records directly, announce the change and then compute scattering factors. The profile builder
 * extends the peak list with a grid. Range, flags and observed sum are set by hand and must be
 * kept in step with the rows.
 */
#include "patterns.h"

#include "configuration.h"
#include "diffraction.h"
#include "parameters.h"
#include "profiles.h"
#include "rfactor.h"
#include "scattering.h"

namespace {

void one_atom_at_the_origin()
{
    set_parameter({"set", "cell", "6", "6", "6", "90", "90", "90"});
    new_atoms(8, 0, 1, 0, 0, 0, 0, 0);
    radiation = 31;
    tempfact = 0;
    // With the fit left on, the temperature factor could move away from zero and make intensities
    // depend on the angle.
    fit_temperature_factor = 0;
}

}  // namespace

// Calculated lp values 2, 2, 1, 3, 2 add up to 10 against 100 observed, so the groups come to 40,
// 10 and 50 beside observed 30, 40 and 30. A group's observed intensity stands on its first
// record.
void make_peak_list()
{
    one_atom_at_the_origin();
    struct {
        double two_theta, two_theta_peak;
        int group;
        double lp, observed;
    } rows[] = {
        {10, 9.9, 0, 2, 30},  {10, 10.1, 0, 2, 0}, {14, 14, 1, 1, 40},
        {17, 16.9, 2, 3, 30}, {17, 17.1, 2, 2, 0}, {20, 20, 3, 5, 0},
    };
    reflections.assign(6, reflection_record{});
    for (int r = 0; r < 6; ++r) {
        reflection_record& record = reflections[r];
        record.theta = rows[r].two_theta / 2;
        record.theta_peak = rows[r].two_theta_peak / 2;
        record.group = rows[r].group;
        record.lp = rows[r].lp;
        record.i_obs = rows[r].observed;
    }
    note_reflection_changes();
    compute_scattering_factors();
    // Every record once calculated, as a full calculation before a narrower range leaves them.
    first_reflection = 0;
    last_reflection = 5;
    calc_structure_factors(-1, 1);
    // The last record keeps its calculated value outside the range, so code that runs past the end
    // would add a visible 50.
    last_reflection = 4;
    has_exp_pattern = 1;
    exp_is_fhkl = 0;
    exp_intensity_sum = 100;
}

void make_profile()
{
    make_peak_list();
    peak_triangles = 1;
    // The spacing is uneven on purpose of coverage: 9.95 lies inside the first group's peak
    // limits, while 14.3 and 17.5 lie beyond those of their groups.
    const double points[] = {9.95, 10.0, 10.1, 14.0, 14.3, 16.9, 17.0, 17.5};
    alloc_profile(8);
    for (int i = 0; i < 8; ++i)
        profile_points[i] = points[i];
    compute_exp_profile();
}

// Structure factors are left to the caller. Multiplicities 6, 12 and 6 scaled by 2.5 give 15, 30
// and 15 beside observed 10, 30 and 20; counting the excluded record would make the divisor 32
// instead of 24.
void make_reflection_list()
{
    one_atom_at_the_origin();
    struct {
        short h, k, l, multiplicity, include;
        double observed;
    } rows[] = {{1, 0, 0, 6, 1, 10}, {1, 1, 0, 12, 1, 30}, {1, 1, 1, 8, 0, 0}, {2, 0, 0, 6, 1, 20}};
    reflections.assign(4, reflection_record{});
    for (int r = 0; r < 4; ++r) {
        reflection_record& record = reflections[r];
        record.h = rows[r].h;
        record.k = rows[r].k;
        record.l = rows[r].l;
        record.multiplicity = rows[r].multiplicity;
        record.include = rows[r].include;
        record.i_obs = rows[r].observed;
        record.theta = 5 + r;
    }
    note_reflection_changes();
    compute_scattering_factors();
    first_reflection = 0;
    last_reflection = 3;
    has_exp_pattern = 1;
    exp_is_fhkl = 1;
    fhkl_mode = 2;
    exp_intensity_sum = 60;
}
