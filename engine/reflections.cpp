/*
 * Lists the reflections that the current cell and wavelength give up to theta_max, with their
 * spacings, angles and intensity factors. build_reflection_list scans a box of index triples,
 * drops those out of range and, when merging, uses equivalent_reflections to keep one record per
 * symmetry class. The records are then sorted by angle, numbered in groups of nearly equal angle
 * and moved into the shared list. The cell matrix, the wavelength and, for merging, the symmetry
 * operators must be set beforehand.
 */
#include "reflections.h"

#include "diffraction.h"
#include "metric.h"
#include "model.h"
#include "parameters.h"
#include "reporter.h"
#include "rfactor.h"
#include "scattering.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

// Each index is shifted by 2^20 to be non-negative and gets 21 bits of its own, so different
// triples have different keys: an index of -1 is stored as 1048575.
std::int64_t triple_key(const index_triple& t)
{
    // Indices stay far below 2^20 for any cell and wavelength the parameters allow.
    return ((static_cast<std::int64_t>(t[0]) + (1 << 20)) << 42) |
           ((static_cast<std::int64_t>(t[1]) + (1 << 20)) << 21) | (static_cast<std::int64_t>(t[2]) + (1 << 20));
}

// Rounds to the nearest multiple for angles from 0 up. With a resolution of 0.01, 12.346 becomes
// 12.35; angles in the same step come out exactly equal, which the sort relies on.
double rounded_theta(double theta)
{
    return static_cast<int>(theta / theta_resolution + 0.5) * theta_resolution;
}

bool near_90(double angle)
{
    return std::fabs(angle - 90) <= 1e-8;
}

reflection_record make_record(const index_triple& t, double d, double theta)
{
    reflection_record record;
    record.h = static_cast<short>(t[0]);
    record.k = static_cast<short>(t[1]);
    record.l = static_cast<short>(t[2]);
    // The multiplicity and group are provisional: build_reflection_list sets the first when
    // merging and the second after sorting.
    record.multiplicity = 1;
    record.include = 1;
    record.group = -1;
    record.d = d;
    record.theta = theta;
    record.theta_peak = theta;
    double radians = theta * degrees_to_radians;
    record.lp = lorentz_polarisation(radians);
    // By Bragg's law this is 1 / (4 d^2), apart from the rounding of theta: about 0.0625 for d =
    // 2.
    record.s2 = std::sin(radians) * std::sin(radians) / (lambda * lambda);
    return record;
}

}  // namespace

int equivalent_reflections(std::vector<index_triple>& list, int friedel)
{
    // A copy, since push_back may move the list's storage and leave a reference dangling.
    const index_triple first = list[0];
    auto present = [&](const index_triple& t) { return std::find(list.begin(), list.end(), t) != list.end(); };
    for (int s = 0; s < symmetry_operator_count; ++s) {
        int rotation[3][3] = {};
        for (int r = 0; r < 3; ++r) {
            const coordinate_row& row = symmetry_operators[s][r];
            // Terms of -1, -2 and -3 select x, y and z; others are translations, which do not
            // change the indices. A row x-y gives (1, -1, 0).
            for (auto [sign, term] : {std::pair{row.s1, row.t1}, std::pair{row.s2, row.t2}})
                if (term < 0 && term >= -3)
                    rotation[r][static_cast<int>(-term) - 1] = static_cast<int>(sign);
        }
        index_triple image{};
        // Indices multiply the matrix from the left, unlike coordinates: with the operator (x-y,
        // x, z), the triple (1, 2, 3) becomes (3, -1, 3).
        for (int j = 0; j < 3; ++j)
            image[j] = first[0] * rotation[0][j] + first[1] * rotation[1][j] + first[2] * rotation[2][j];
        if (!present(image))
            list.push_back(image);
    }
    if (friedel) {
        // The count is taken before the list grows; the negatives added need no negatives of their
        // own.
        std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            index_triple negative{-list[i][0], -list[i][1], -list[i][2]};
            if (!present(negative))
                list.push_back(negative);
        }
    }
    return static_cast<int>(list.size());
}

double lorentz_polarisation(double theta)
{
    // The units digit must be at most 2 and the tens digit at most 3, else the factor is 0. In the
    // first two cases below it grows without bound towards 0 and 90 degrees.
    if (radiation % 10 > 2 || radiation / 10 > 3)
        return 0;
    double s = std::sin(theta), c = std::cos(theta), c2 = std::cos(2 * theta);
    switch (radiation / 10) {
    case 0:
        return (1 + c2 * c2) / (2 * s * s * c);
    case 1:
        return 1 / (s * s * c);
    case 2:
        return (1 + c2 * c2) / 2;
    default:
        return 1;
    }
}

void build_reflection_list(int merge)
{
    double cell[6];
    cell_from_matrix(cell);
    const double a = cell[0], b = cell[1], c = cell[2];
    const double alpha = cell[3] * degrees_to_radians, beta = cell[4] * degrees_to_radians,
                 gamma = cell[5] * degrees_to_radians;
    release_diffraction_data();
    first_reflection = 0;
    last_reflection = 0;
    exp_is_fhkl = 0;

    // A peak list may raise theta_max past 90 degrees, even to infinity; the range then ends at
    // backscattering.
    const double sin_max = std::sin(std::min(theta_max, 90.0) * degrees_to_radians);
    // The smallest spacing in range: a wavelength of 1.54 and a theta_max of 30 degrees give 1.54.
    // A theta_max of 0 makes it infinite, so the box holds only the skipped triple 0 0 0 and the
    // list stays empty.
    double d_min = std::max(lambda / (2 * sin_max), lambda / 2);
    const bool orthogonal = near_90(cell[3]) && near_90(cell[4]) && near_90(cell[5]);
    int limit[3];
    if (orthogonal) {
        limit[0] = static_cast<int>(a / d_min);
        limit[1] = static_cast<int>(b / d_min);
        limit[2] = static_cast<int>(c / d_min);
        d_min = std::max(lambda / (2 * sin_max), lambda / 2 - 1e-8);
    } else {
        // The doubled box leaves room to spare; the spacing test below drops what lies out of
        // range.
        limit[0] = 2 * static_cast<int>(a / d_min);
        limit[1] = 2 * static_cast<int>(b / d_min);
        limit[2] = 2 * static_cast<int>(c / d_min);
    }

    std::vector<reflection_record> records;
    std::unordered_map<std::int64_t, std::size_t> record_of;  // every triple a record stands for
    std::vector<index_triple> equivalents;
    for (int h = -limit[0]; h <= limit[0]; ++h)
        for (int k = -limit[1]; k <= limit[1]; ++k)
            for (int l = -limit[2]; l <= limit[2]; ++l) {
                if (h == 0 && k == 0 && l == 0)
                    continue;
                double d = d_spacing(h, k, l, a, b, c, alpha, beta, gamma);
                // In the oblique case d > lambda / 2 is tested first to keep the arcsine's
                // argument below 1; the negated form also drops an undefined d.
                if (orthogonal ? d < d_min - 1e-7
                               : !(d > lambda / 2 && std::asin(lambda / (2 * d)) <= theta_max * degrees_to_radians))
                    continue;
                // The orthogonal bound admits d a hair below lambda / 2: that is backscattering.
                double theta = rounded_theta(std::asin(std::min(lambda / (2 * d), 1.0)) * radians_to_degrees);
                index_triple triple{h, k, l};
                if (!merge) {
                    record_of.emplace(triple_key(triple), records.size());
                    records.push_back(make_record(triple, d, theta));
                    continue;
                }
                equivalents.assign(1, triple);
                int count = equivalent_reflections(equivalents, 1);
                bool found = false;
                // Only the first triple met of a class is entered in record_of; later members find
                // it through their own equivalents. The box holds both a triple and its negative,
                // so a later member sets the multiplicity.
                for (const index_triple& equivalent : equivalents) {
                    auto existing = record_of.find(triple_key(equivalent));
                    if (existing == record_of.end())
                        continue;
                    reflection_record& record = records[existing->second];
                    record.multiplicity = static_cast<short>(count);
                    // Equivalent triples must share one angle. A fourfold axis along c with
                    // unequal a and b, for instance, gives 1 0 0 and 0 1 0 different spacings.
                    if (std::fabs(record.theta - theta) > 1e-8)
                        stop_fatal("Space group setting does not match unit cell parameters !");
                    found = true;
                    break;
                }
                if (!found) {
                    record_of.emplace(triple_key(triple), records.size());
                    records.push_back(make_record(triple, d, theta));
                }
            }

    std::sort(records.begin(), records.end(), [](const reflection_record& p, const reflection_record& q) {
        double tp = rounded_theta(p.theta), tq = rounded_theta(q.theta);
        if (tp != tq)
            return tp < tq;
        if (p.h != q.h)
            return p.h < q.h;
        if (p.k != q.k)
            return p.k < q.k;
        return p.l < q.l;
    });
    int group = -1;
    double previous = -1;
    for (reflection_record& record : records) {
        // Compared with the reflection before, not with the group's first, so a chain of close
        // neighbours can span more than the resolution. The start value of -1 gives the first
        // reflection group 0.
        if (std::fabs(record.theta - previous) > theta_resolution)
            ++group;
        record.group = group;
        previous = record.theta;
    }
    reflections = std::move(records);
    clear_parts();
    // The list holds just the reflections up to theta_max, so all of it is selected: the commands
    // that build it without experimental data (calculated patterns, the parameter report) must
    // cover the whole pattern. The loaders choose their own range afterwards.
    last_reflection = std::max(static_cast<int>(reflections.size()) - 1, 0);
    note_reflection_changes();
    compute_scattering_factors();
}
