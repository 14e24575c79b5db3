#include "modification.h"

#include "cost.h"
#include "diffraction.h"
#include "experiment.h"
#include "parameterreport.h"
#include "parameters.h"
#include "profiles.h"
#include "protocol.h"
#include "random.h"
#include "reporter.h"
#include "rfactor.h"
#include "run.h"

#include <algorithm>

namespace {

constexpr int largest_modification_step = 100000;

}  // namespace

void modify_pattern(double target)
{
    setup_cost(1);
    print_parameters();
    protocol_printf("*********************************************************");
    protocol_printf("********************\n\n");
    protocol_printf("Experimental Diffraction Pattern Modification (Target: %5.1f%%) :\n\n", target);
    protocol_printf("   Steps    R-factor [%%]\n");
    require_pattern();
    double r = calc_rfactor();

    const int last = std::min(last_reflection, static_cast<int>(reflections.size()) - 1);
    const int n = last - first_reflection + 1;
    // An empty range has nothing to change, so the loop could never reach its target; nor can
    // every target be reached by noise, so the steps are bounded.
    int step = 1;
    for (; n > 0 && target > r && step <= largest_modification_step; ++step) {
        // The generator may return 1 exactly, which would pick one past the range.
        const int chosen = std::min(first_reflection + static_cast<int>(random_unit() * n), last);
        // The R-factor keeps scaling with the intensity sum of the data as loaded.
        reflection_record& record = reflections[chosen];
        const double previous = record.i_obs;
        record.i_obs = std::max(0.0, record.i_obs + (random_unit() - 0.5) * 10);
        note_reflection_changes();
        // With peak triangles the R-factor compares the profile made from the intensities.
        if (peak_triangles)
            add_to_exp_profile(2 * record.theta, record.i_obs - previous);
        r = calc_rfactor();
        // writestep 0 asks for no periodic lines.
        if (writestep > 0 && step % writestep == 0)
            protocol_printf("%8d   %5.1f\n", step, r);
    }

    if (target > r && step > largest_modification_step)
        warn("Target R-factor %5.1f%% not reached after %d modification steps.", target, largest_modification_step);
    protocol_printf("\nModification of exp. powder diffraction pattern finished. R-factor: %5.1f%%\n\n", r);
    print_parameters();
    save_pdiff_exp(format_text("%s%d", job_name.c_str(), static_cast<int>(target)));
}
