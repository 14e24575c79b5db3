/*
 * Keeps the reflection list, the structure-factor parts indexed alongside it and the selected
 * range as shared state, and clears them together. Functions here that rewrite the parts raise a
 * counter afterwards, by which copies of the parts are recognised as outdated.
 */
#include "diffraction.h"

#include "profiles.h"
#include "rfactor.h"

std::vector<reflection_record> reflections;
int first_reflection = 1;
// Last below first is an empty range: from 1 to 0 the intensity sum stays 0.
int last_reflection = 0;
double theta_min = 1.0;
double theta_max = 90.0;
double exp_intensity_sum = 0;
double calc_intensity_sum = 0;
short has_exp_pattern = 0;
short exp_is_fhkl = 0;
int fhkl_mode = 0;
short fit_temperature_factor = 1;
std::vector<double> a_parts;
std::vector<double> b_parts;

namespace {

std::uint64_t noted_parts_changes = 0;

}  // namespace

void clear_parts()
{
    a_parts.assign(reflections.size(), 0.0);
    b_parts.assign(reflections.size(), 0.0);
    note_parts_changes();
}

void note_parts_changes()
{
    ++noted_parts_changes;
}

std::uint64_t parts_changes()
{
    return noted_parts_changes;
}

void release_diffraction_data()
{
    reflections.clear();
    reflections.shrink_to_fit();
    for (std::vector<double>* parts : {&a_parts, &b_parts}) {
        parts->clear();
        parts->shrink_to_fit();
    }
    note_reflection_changes();
    note_parts_changes();
    release_profile();
    has_exp_pattern = 0;
}

double sum_selected_intensities()
{
    double sum = 0;
    int count = static_cast<int>(reflections.size());
    // Both ends are inclusive; a last index beyond the list is cut off at count.
    for (int i = first_reflection; i <= last_reflection && i < count; ++i)
        if (i >= 0 && reflections[i].include > 0)
            sum += reflections[i].i_obs;
    return sum;
}

// The limits theta_min and theta_max keep their values.
void reset_diffraction()
{
    release_diffraction_data();
    first_reflection = 1;
    last_reflection = 0;
    exp_intensity_sum = 0;
    calc_intensity_sum = 0;
    exp_is_fhkl = 0;
    fhkl_mode = 0;
    fit_temperature_factor = 1;
}
