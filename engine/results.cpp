/*
 * Writes the final and interim results: configuration exports, files comparing calculated with
 * experimental diffraction, and a one-line progress summary. Both entry points pass a base name to
 * the savers, and the names built here add the extension and, if include_seed is positive, the run
 * number. Pattern output shares the global reflection list and intensity sums, which the scaling
 * steps modify, so the order of calls matters. Failure to open a comparison file goes to stop(),
 * while the progress file only causes a warning.
 */
#include "results.h"

#include "diffraction.h"
#include "experiment.h"
#include "parameters.h"
#include "profiles.h"
#include "reporter.h"
#include "rfactor.h"
#include "run.h"
#include "scattering.h"
#include "textline.h"
#include "writers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

void write_pattern_files(const std::string& base)
{
    // A negligible diffraction weight means no pattern files at all.
    if (cfweight <= 1e-8)
        return;
    if (exp_is_fhkl)
        save_hkl_calc(base);
    else
        save_pdiff_calc(base);
    save_pdifference(base);
    // Comes last because save_epr multiplies the shared i_calc values in place; the files above
    // are written before that.
    if (peak_triangles)
        save_epr(base);
}

void write_progress_line(const std::string& name, int step, double rfactor, double cost, int percent)
{
    output_file out(name);
    std::FILE* file = create_result_file(out);
    if (!file)
        return;
    std::fprintf(file, "seed = %d  stepnumber = %d   R-factor = %5.1f %%  Cost Function = %f  %d%% finished\n",
                 run_number(), step, has_exp_pattern ? rfactor : 0.0, cost, percent);
    out.commit();
}

}  // namespace

// With include_seed set and run number 7, base "quartz.dff" and extension ".dff" give "quartz7";
// output_name then yields "quartz7.dff". The cut is at the first dot, and only when the base
// contains the extension.
std::string output_stem(const std::string& base, const char* extension)
{
    std::string stem = base;
    if (stem.find(extension) != std::string::npos)
        stem = stem.substr(0, stem.find('.'));
    if (include_seed > 0)
        stem += std::to_string(run_number());
    return stem;
}

std::string output_name(const std::string& base, const char* extension)
{
    return output_stem(base, extension) + extension;
}

// Callers write to the result without a null test, so they rely on stop() not returning.
std::FILE* create_output(output_file& out)
{
    if (!out.open())
        report_cannot_write(out.name());
    return out.file();
}

// May return null after the warning, so the caller must test the result.
std::FILE* create_result_file(output_file& out)
{
    if (!out.open())
        warn("Could not open file '%s' for writing.\n", out.name().c_str());
    return out.file();
}

double comparison_scale()
{
    // The replacement stays in the global. Sums of 500 experimental and 2000 calculated give 0.25;
    // with 0 experimental, the sum becomes 2000 and the scale 1.
    if (exp_intensity_sum < 1e-8)
        exp_intensity_sum = calc_intensity_sum;
    return calc_intensity_sum != 0 ? exp_intensity_sum / calc_intensity_sum : 0;
}

void report_file_not_found(const std::string& name)
{
    stop("File '%s' not found.\n", name.c_str());
}

void report_cannot_write(const std::string& name)
{
    stop("Could not open file '%s' for writing.\n", name.c_str());
}

void save_pdifference(const std::string& base)
{
    if (has_exp_pattern)
        calc_structure_factors(-1, 1);
    output_file out(output_name(base, ".dff"));
    std::FILE* file = create_output(out);
    const double scale = comparison_scale();
    // The cast keeps an empty list at -1 instead of wrapping around as unsigned.
    const int last = std::min(last_reflection, static_cast<int>(reflections.size()) - 1);
    if (exp_is_fhkl) {
        write_reflection_comparison(file, scale);
    } else {
        std::fputs("  2theta(min)   2theta(max)     I(calc)   I(exp)\n", file);
        text_line line;
        for (int r = first_reflection; r <= last;) {
            // Overlapping reflections are summed into one row; the clamp keeps a group from
            // running past the last reflection.
            const int end = std::min(group_end(r), last);
            double calc = 0, obs = 0;
            for (int n = r; n <= end; ++n) {
                calc += scale * reflections[n].i_calc;
                obs += reflections[n].i_obs;
            }
            // One side above background is enough, so a peak missing from the other pattern still
            // shows.
            if (calc > background || obs > background)
                line.fixed(2 * reflections[r].theta_peak, 3, 11)
                    .text("    ")
                    .fixed(2 * reflections[end].theta_peak, 3, 11)
                    .text("    ")
                    .fixed(calc, 1, 8)
                    .text("   ")
                    .fixed(obs, 1, 8)
                    .write(file);
            r = end + 1;
        }
    }
    out.commit();
}

void save_epr(const std::string& base)
{
    if (has_exp_pattern)
        calc_structure_factors(-1, 1);
    const double scale = comparison_scale();
    for (reflection_record& record : reflections)
        record.i_calc *= scale;
    compute_calc_profile();
    const double calculated = profile_calc_total();
    // Matches the profile totals: 1000 experimental over 400 calculated gives 2.5. A zero
    // calculated total gives 0 instead of a division by zero.
    const double profile_scale = calculated != 0 ? profile_exp_total() / calculated : 0;
    output_file out(output_name(base, ".epr"));
    std::FILE* file = create_output(out);
    std::fputs("  2theta       I(calc)     I(exp)      Delta(I)\n", file);
    text_line line;
    for (int i = 0; i < profile_point_count; ++i) {
        const double calc = profile_calc[i] * profile_scale;
        line.fixed(profile_points[i], 3, 11)
            .text("    ")
            .fixed(calc, 1, 8)
            .text("    ")
            .fixed(profile_exp[i], 1, 8)
            .text("    ")
            .fixed(std::fabs(calc - profile_exp[i]), 1, 8)
            .write(file);
    }
    out.commit();
}

void write_end_results(int step, double rfactor, double cost, int percent)
{
    const std::string base = "end" + job_name;
    save_cfg(base);
    save_rgs_cfg(base);
    save_kpl_cfg(base);
    save_cif_cfg(base);
    write_pattern_files(base);
    write_progress_line(output_name(base, ".dat"), step, rfactor, cost, percent);
}

void write_inter_results(int step, double rfactor, double cost, int percent)
{
    // A named local, so it lasts until the function returns and spans the progress line too.
    const unsynced_outputs report;
    const int kept_include_seed = include_seed;
    // Keeps the run number out of the names, so each call reuses the same "inter" files. The old
    // value must be put back, or later end results would lose their number.
    include_seed = 0;
    save_cfg("inter");
    save_rgs_cfg("inter");
    save_cif_cfg("inter");
    write_pattern_files("inter");
    include_seed = kept_include_seed;
    write_progress_line("inter.dat", step, rfactor, cost, percent);
}
