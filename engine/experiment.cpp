/*
 * Reads measured diffraction data into the shared reflection list and writes observed or
 * calculated intensities back out. Both loaders need a cell and parse their file first, because
 * its largest angle sets theta_max, from which the list is built before intensities are attached
 * to it. Peak lists are attached by angle, with reflections numbered into groups; indexed data is
 * attached by h, k, l and can then be merged over equivalents. The writers run from
 * first_reflection up to last_reflection, which the loaders set, and those that calculate
 * structure factors build a list first if there is none.
 */
#include "experiment.h"

#include "diffraction.h"
#include "jobfolder.h"
#include "metric.h"
#include "model.h"
#include "parameters.h"
#include "profiles.h"
#include "reflections.h"
#include "reporter.h"
#include "results.h"
#include "rfactor.h"
#include "scattering.h"
#include "textinput.h"
#include "textline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// Observed intensities of a peak list are scaled so that the strongest peak has this value.
constexpr double intensity_scale = 1000;
// Only this much of a peak file's first line decides whether the file has two or three columns.
constexpr int first_line_length = 79;

// A zero in element 3 stands for a cell that was not given; the other parameters are not looked
// at.
bool cell_missing()
{
    return std::fabs(cell_parameters[3]) < 1e-8;
}

void require_cell()
{
    if (cell_missing())
        stop("Set cell parameters before loading experimental powderdiff !");
}

std::vector<std::string> read_lines(std::ifstream& in)
{
    std::vector<std::string> lines;
    std::string line;
    while (read_line(in, line))
        lines.push_back(line);
    return lines;
}

// Angles are theta in degrees, half the 2theta values of the file; theta1 equals theta2 for a peak
// given by a single position.
struct peak {
    double theta1, theta2, intensity;
};

// Peaks in file order; a line without the numbers of the form ends the list.
std::vector<peak> read_peaks(const std::vector<std::string>& lines, int columns)
{
    std::vector<peak> peaks;
    for (const std::string& line : lines) {
        double v[3];
        // The line "20 22 500" becomes theta 10 to 11 with intensity 500; in the two-column form
        // "20 500" becomes 10 to 10.
        if (columns == 2) {
            if (std::sscanf(line.c_str(), "%lf %lf", &v[0], &v[2]) != 2)
                break;
            v[1] = v[0];
        } else if (std::sscanf(line.c_str(), "%lf %lf %lf", &v[0], &v[1], &v[2]) != 3) {
            break;
        }
        peaks.push_back({v[0] / 2, v[1] / 2, v[2]});
    }
    return peaks;
}

// Bragg angle in degrees for the current cell matrix. The result is NaN when lambda exceeds 2d, as
// asin then gets an argument above 1, so callers have to test for it.
double reflection_theta(int h, int k, int l)
{
    double cell[6];
    cell_from_matrix(cell);
    const double d = d_spacing(h, k, l, cell[0], cell[1], cell[2], cell[3] * degrees_to_radians,
                               cell[4] * degrees_to_radians, cell[5] * degrees_to_radians);
    return std::asin(lambda / (2 * d)) * radians_to_degrees;
}

// Signed on purpose: callers subtract 1, and an empty list then gives -1 and loops that do not
// run.
int count_reflections()
{
    return static_cast<int>(reflections.size());
}

// Assigns one peak; returns the reflection it was given to and sets w to the last one grouped.
int assign_peak(const peak& p, bool single, int start, int group, int& w)
{
    // The search begins at start, the reflection of the previous peak, so reflections below it are
    // out of reach and the peaks are expected in ascending order.
    const int count = count_reflections();
    int m = start;
    if (single) {
        double nearest = std::fabs(reflections[m].theta - p.theta1);
        for (int j = m + 1; j < count; ++j) {
            const double distance = std::fabs(reflections[j].theta - p.theta1);
            // A later reflection must be closer by more than 1e-8, so among reflections at the
            // same angle the first one wins.
            if (distance < nearest - 1e-8)
                m = j, nearest = distance;
        }
    } else {
        // Take the first reflection not below the start of the range, or the last one of the list,
        // then walk on while the distance does not grow. With reflections at 10.0, 10.4 and 11.0
        // and a range of 10.2 to 11.1, this picks 10.4.
        int j = start;
        while (j < count - 1 && reflections[j].theta < p.theta1 - 1e-8)
            ++j;
        m = j;
        double previous = std::fabs(reflections[j].theta - p.theta1);
        for (++j; j < count; ++j) {
            const double distance = std::fabs(reflections[j].theta - p.theta1);
            if (distance > previous)
                break;
            if (distance < std::fabs(reflections[m].theta - p.theta1))
                m = j;
            previous = distance;
        }
    }
    // Added rather than assigned, since several peaks can fall to the same reflection.
    reflections[m].i_obs += p.intensity;
    w = m;
    if (single) {
        reflections[m].group = group;
        // Reflections at the same angle cannot be told apart by a single peak, so they share its
        // group and w moves to the last of them.
        while (w + 1 < count && std::fabs(reflections[w + 1].theta - reflections[m].theta) <= 1e-8)
            reflections[++w].group = group;
    } else {
        // Group everything from m to the end of the range; in the example above that is 10.4 and
        // 11.0. If even m lies beyond theta2, nothing is grouped here and w stays at m, although m
        // has received the intensity.
        int last = -1;
        for (int j = m; j < count && reflections[j].theta <= p.theta2 + 1e-8; ++j) {
            reflections[j].group = group;
            last = j;
        }
        if (last >= 0)
            w = last;
    }
    return m;
}

// Lays a 2theta grid on multiples of the step, with a margin of one step and one triangle base at
// both ends. With step 0.5, width 1 and outer reflections at 2theta 10.2 and 20.2, it runs from
// 8.5 to 21.5 in 27 points. The reflection list must not be empty.
void make_profile_grid()
{
    const double step = step_size, width = triangle_base_width;
    const double first = std::trunc((2 * reflections.front().theta - (step + width)) / step) * step;
    const double last = std::trunc((2 * reflections.back().theta + step + width) / step + 0.5) * step;
    const int count = static_cast<int>(std::lround((last - first) / step)) + 1;
    alloc_profile(count);
    // Each point is computed from the first one, so rounding errors do not add up along the grid.
    for (int i = 0; i < count; ++i)
        profile_points[i] = first + i * step;
    compute_exp_profile();
}

void save_hkl(const std::string& base, bool calculated)
{
    if (reflections.empty())
        build_reflection_list(0);
    // The structure factors are calculated in the indexed-intensity mode whatever the loaded
    // pattern is; the flag is put back once the file is written.
    const short was_fhkl = exp_is_fhkl;
    exp_is_fhkl = 1;
    calc_structure_factors(-1, 1);
    output_file out(output_name(base, ".hkl"));
    std::FILE* file = create_output(out);
    // The bound keeps the loop inside the list even if last_reflection points past its end.
    const int last = std::min(last_reflection, count_reflections() - 1);
    for (int r = first_reflection; r <= last; ++r) {
        const reflection_record& record = reflections[r];
        if (record.include > 0)
            std::fprintf(file, " %3d %3d %3d   %11.3f\n", record.h, record.k, record.l,
                         calculated ? record.i_calc : record.i_obs);
    }
    out.commit();
    exp_is_fhkl = was_fhkl;
}

// Averages the marked members into the representative; include 4 marks representatives and 5 the
// members they absorbed until the end of the merge.
void merge_reflections()
{
    const int count = count_reflections();
    std::vector<char> marked(count);
    std::vector<index_triple> equivalents;
    for (int i = 0; i < count; ++i) {
        // Only reflections still at 1 start a group; those already merged carry 4 or 5 and are
        // passed over.
        if (reflections[i].include != 1)
            continue;
        std::fill(marked.begin(), marked.end(), 0);
        marked[i] = 1;
        const reflection_record& source = reflections[i];
        equivalents.assign(1, {source.h, source.k, source.l});
        equivalent_reflections(equivalents, merge_reflections_Fhkl & 1);
        for (int j = 0; j < count; ++j) {
            if (j == i)
                continue;
            const reflection_record& other = reflections[j];
            const index_triple t{other.h, other.k, other.l};
            // Bit 2 of the setting merges symmetry equivalents and bit 1 merges a reflection with
            // its inverse; with both set, either relation is enough.
            const bool equivalent = (merge_reflections_Fhkl & 2) &&
                                    std::find(equivalents.begin(), equivalents.end(), t) != equivalents.end();
            const bool inverse = (merge_reflections_Fhkl & 1) && t == index_triple{-source.h, -source.k, -source.l};
            if (equivalent || inverse)
                marked[j] = 1;
        }
        bool any_positive = false;
        for (int j = 0; j < count; ++j)
            if (marked[j] && reflections[j].i_obs > 0)
                any_positive = true;
        double sum = 0;
        int counted = 0, members = 0, representative = i;
        auto index_sum = [](const reflection_record& r) { return r.h + r.k + r.l; };
        for (int n = 0; n < count; ++n) {
            if (!marked[n])
                continue;
            ++members;
            // Once some member is positive, members without intensity are left out of the mean but
            // still count as members: 120, 0 and 80 give an intensity of 100 with multiplicity 3.
            if (!any_positive || reflections[n].i_obs >= 1e-6) {
                sum += reflections[n].i_obs;
                ++counted;
            }
            // The member with the smallest h + k + l represents the group; on a tie the one
            // already chosen stays.
            if (index_sum(reflections[n]) < index_sum(reflections[representative]))
                representative = n;
        }
        // All members are set to 5 first, the representative included, so its 4 has to be written
        // afterwards.
        for (int j = 0; j < count; ++j)
            if (marked[j])
                reflections[j].include = 5;
        reflection_record& kept = reflections[representative];
        if (counted > 1)
            kept.i_obs = sum / counted;
        else if (counted == 1)
            kept.i_obs = sum;
        kept.multiplicity = static_cast<short>(members);
        kept.include = 4;
    }
    // Back to the plain flag: representatives stay included, and everything else drops out of sums
    // and output.
    for (reflection_record& record : reflections)
        record.include = record.include == 4 ? 1 : 0;
}

}  // namespace

void load_pdiff_exp(const std::string& file)
{
    require_cell();
    sigmaintensity = 1.0;
    theta_max = 0;
    std::ifstream in;
    if (open_job_file(in, file, nullptr, std::ios::binary).empty())
        report_file_not_found(file);
    const std::vector<std::string> lines = read_lines(in);
    double first[3];
    const std::string head = lines.empty() ? std::string() : lines[0].substr(0, first_line_length);
    // An empty file makes sscanf return EOF, which the check below rejects along with any count
    // other than 2 or 3.
    const int columns = std::sscanf(head.c_str(), "%lf %lf %lf", &first[0], &first[1], &first[2]);
    if (columns != 2 && columns != 3)
        stop("Illegal file format in dif-File.");
    const std::vector<peak> peaks = read_peaks(lines, columns);
    double largest_intensity = 0;
    for (const peak& p : peaks) {
        theta_max = std::max(theta_max, p.theta2);
        largest_intensity = std::max(largest_intensity, p.intensity);
    }
    // Without a positive intensity the peaks cannot be scaled.
    if (largest_intensity <= 0)
        stop("Illegal file format in dif-File.");

    // The list is built one degree past the last peak and then cut after the first reflection
    // beyond it. That one extra reflection stays so that a last peak measured slightly too low can
    // still find its partner.
    const double largest_theta = theta_max;
    theta_max += 1;
    build_reflection_list(1);
    for (reflection_record& record : reflections) {
        record.i_obs = 0;
        // -1 marks reflections that no peak has claimed; the pass near the end numbers them.
        record.group = -1;
    }
    for (int r = 0; r < count_reflections(); ++r)
        if (reflections[r].theta > largest_theta) {
            reflections.resize(r + 1);
            break;
        }
    first_reflection = 0;
    last_reflection = 0;
    theta_max = 0;
    if (reflections.empty())
        stop("No reflections in valid 2theta-range. Did you enter the correct wavelength ?");

    int group = 0, start = 0, single_count = 0;
    double deviation_sum = 0;
    // Some peak stands on its reflection: a pattern of one peak at the first reflection is data
    // like any other, where peaks that all lie below the first reflection are not.
    bool on_reflection = false;
    for (std::size_t n = 0; n < peaks.size(); ++n) {
        const peak& p = peaks[n];
        const bool single = columns == 2 || std::fabs(p.theta1 - p.theta2) < 1e-8;
        int w;
        const int m = assign_peak(p, single, start, group, w);
        if (single) {
            ++single_count;
            deviation_sum += 2 * std::fabs(reflections[m].theta - p.theta1);
        }
        // For a single peak the distance is doubled, because max_average_peak_dev is compared in
        // 2theta; a range only has to reach its reflection.
        on_reflection = on_reflection || w > 0 ||
                        (single ? 2 * std::fabs(reflections[m].theta - p.theta1) <= max_average_peak_dev
                                : reflections[m].theta <= p.theta2 + 1e-8);
        last_reflection = std::max(last_reflection, w);
        theta_max = std::max(theta_max, p.theta2);
        // The outer angles of the peak go to its first and last reflection, where save_pdiff_calc
        // reads them. If both are the same reflection, the end of the range remains.
        reflections[m].theta_peak = p.theta1;
        reflections[w].theta_peak = p.theta2;
        start = m;
        // A new group starts only if the next peak begins past the end of this one: after a range
        // of 10 to 11, a peak from 10.8 shares the group and one from 11.2 opens the next.
        if (n + 1 < peaks.size() && peaks[n + 1].theta1 > reflections[w].theta_peak + 1e-8)
            ++group;
    }

    exp_intensity_sum = 0;
    for (reflection_record& record : reflections) {
        // With a strongest peak of 250 every intensity is multiplied by 4. A reflection that
        // collected several peaks can end above 1000.
        record.i_obs *= intensity_scale / largest_intensity;
        exp_intensity_sum += record.i_obs;
    }
    if (peak_triangles)
        make_profile_grid();

    // Unclaimed reflections get numbers after those of the peaks, a new one whenever the gap to
    // the previous unclaimed reflection exceeds theta_resolution. Group numbers therefore need not
    // rise with the angle.
    double previous_theta = -1;
    for (reflection_record& record : reflections) {
        if (record.group != -1)
            continue;
        if (previous_theta < 0 || std::fabs(record.theta - previous_theta) > theta_resolution)
            ++group;
        record.group = group;
        previous_theta = record.theta;
    }
    note_reflection_changes();

    if (last_reflection == 0 && !on_reflection)
        stop("No reflections in valid 2theta-range. Did you enter the correct wavelength ?");
    has_exp_pattern = 1;
    // Only single positions enter the mean deviation, as a range has no one angle to compare; the
    // loaded data is kept despite the warning.
    if (check_peak_positions && single_count > 0 && deviation_sum / single_count > max_average_peak_dev)
        warn(
            "Strong deviation between experimental and calculated peak positions!\n\nPotential reasons are:\n\n"
            "- Unit cell parameters are wrong\n- Wavelength does not correspond to diffraction experiment\n"
            "- 2theta error (e.g. zero point shift, specimen displacement)\n"
            "- Diffraction pattern contains more than a single phase");
}

void load_fhkl_exp(const std::string& file)
{
    require_cell();
    sigmaintensity = 1.5;
    // Keeps the last digit and sets the tens to 3, so 12 becomes 32.
    radiation = 30 + radiation % 10;
    theta_max = 0;
    std::ifstream in;
    if (open_job_file(in, file, ".hkl", std::ios::binary).empty())
        report_file_not_found(file);
    struct line_value {
        int h, k, l;
        double value;
    };
    std::vector<line_value> values;
    for (const std::string& line : read_lines(in)) {
        line_value v;
        // Lines that do not start with three indices and a value are skipped, whereas in a peak
        // list such a line ends the reading.
        if (std::sscanf(line.c_str(), "%d %d %d %lf", &v.h, &v.k, &v.l, &v.value) == 4)
            values.push_back(v);
    }
    double largest = -1;
    for (const line_value& v : values) {
        const double theta = reflection_theta(v.h, v.k, v.l);
        // Reflections that cannot be reached at this wavelength have no angle and must not enter
        // the maximum.
        if (!std::isnan(theta))
            largest = std::max(largest, theta);
    }
    // The margin keeps the outermost measured reflection from being lost to rounding at the limit.
    theta_max = std::max(largest, 0.0) + theta_resolution;
    build_reflection_list(0);
    // Everything starts excluded, so only reflections named in the file take part.
    for (reflection_record& record : reflections) {
        record.i_obs = 0;
        record.include = 0;
    }
    for (const line_value& v : values) {
        auto match = std::find_if(reflections.begin(), reflections.end(),
                                  [&](const reflection_record& r) { return r.h == v.h && r.k == v.k && r.l == v.l; });
        if (match == reflections.end()) {
            warn(
                "The following reflection is not present in calculated powder pattern :\n"
                "2theta(%d %d %d) = %f",
                v.h, v.k, v.l, 2 * reflection_theta(v.h, v.k, v.l));
            continue;
        }
        // If the same indices occur twice, the later line replaces the earlier value.
        match->i_obs = v.value;
        match->include = 1;
    }
    // Merging relies on the include flags set above and changes both flags and intensities, so it
    // has to come before the last reflection and the sum are determined.
    if (merge_reflections_Fhkl > 0)
        merge_reflections();
    last_reflection = 0;
    exp_intensity_sum = 0;
    for (int r = 0; r < count_reflections(); ++r)
        if (reflections[r].include > 0) {
            last_reflection = r;
            exp_intensity_sum += reflections[r].i_obs;
        }
    note_reflection_changes();
    has_exp_pattern = 1;
}

void save_hkl_calc(const std::string& base)
{
    save_hkl(base, true);
}

void save_hkl_exp(const std::string& base)
{
    save_hkl(base, false);
}

void save_pdiff_calc(const std::string& base)
{
    if (reflections.empty())
        build_reflection_list(1);
    calc_structure_factors(-1, 1);
    output_file out(output_name(base, ".dif"));
    std::FILE* file = create_output(out);
    const double scale = comparison_scale();
    const int last = std::min(last_reflection, count_reflections() - 1);
    text_line line;
    for (int r = first_reflection; r <= last;) {
        // One line is written per group, cut off at the last reflection in use; the loop advances
        // by jumping past that end.
        const int end = std::min(group_end(r), last);
        double sum = 0;
        for (int n = r; n <= end; ++n)
            sum += scale * reflections[n].i_calc;
        // The threshold applies to the scaled sum of the group, not to single reflections. The
        // line holds start, end and intensity, the three-column form that read_peaks accepts.
        if (sum > background)
            line.fixed(2 * reflections[r].theta_peak, 3, 11)
                .text("  ")
                .fixed(2 * reflections[end].theta_peak, 3, 11)
                .text("  ")
                .fixed(sum, 1, 8)
                .write(file);
        r = end + 1;
    }
    out.commit();
}

void save_pdiff_exp(const std::string& base)
{
    output_file out(output_name(base, ".dif"));
    std::FILE* file = create_output(out);
    const int last = std::min(last_reflection, count_reflections() - 1);
    // Writes one line per reflection at its calculated angle, in the two-column form, so the
    // ranges of a three-column source are not reproduced.
    for (int r = first_reflection; r <= last; ++r)
        if (reflections[r].i_obs > background)
            std::fprintf(file, "%11.3f  %8.1f\n", 2 * reflections[r].theta, reflections[r].i_obs);
    out.commit();
}
