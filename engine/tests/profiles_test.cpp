#include "engine_fixture.h"
#include "patterns.h"

#include "diffraction.h"
#include "parameters.h"
#include "profiles.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <vector>

class ProfileTest : public EngineTest {};

namespace {

// The calculated profile written out: at every point, each reflection within three widths in list
// order, its Pearson peak added where it is positive.
std::vector<double> written_out_calc_profile()
{
    std::vector<double> profile;
    for (int i = 0; i < profile_point_count; ++i) {
        double sum = 0;
        for (const reflection_record& r : reflections)
            if (std::fabs(profile_points[i] - 2 * r.theta) <= 3 * triangle_base_width) {
                const double value = pearson_profile(profile_points[i], 2 * r.theta, r.i_calc, triangle_base_width);
                if (value > 0)
                    sum += value;
            }
        profile.push_back(sum);
    }
    return profile;
}

std::vector<std::uint64_t> bits_of(const std::vector<double>& values)
{
    std::vector<std::uint64_t> bits;
    for (double v : values)
        bits.push_back(std::bit_cast<std::uint64_t>(v));
    return bits;
}

}  // namespace

// The profile computed from kept peak shapes and heights per reflection has the bits of the plain
// formula, and its total the plain sum, with intensities that add, that are zero, negative or so
// small their peaks vanish, and after intensities, the width, a point's bits (the experimental
// profile made again on them) or the number of points changed.
TEST_F(ProfileTest, CalculatedProfileHasTheBitsOfThePlainSum)
{
    make_profile();
    const double intensities[][6] = {
        {3.7, 0.1, 11.3, 0.7, 5.9, 2.3},
        {0, -2.5, 1e-320, 0.3, -0.0, 7.1},
    };
    const auto check = [](const char* what) {
        SCOPED_TRACE(what);
        compute_calc_profile();
        const std::vector<double> expected = written_out_calc_profile();
        EXPECT_EQ(bits_of({profile_calc.begin(), profile_calc.begin() + profile_point_count}), bits_of(expected));
        double running = 0;
        std::vector<double> sums;
        for (double v : expected)
            sums.push_back(running += v);
        // The total is summed per reflection: equal up to the order of the additions.
        EXPECT_NEAR(profile_calc_total(), running, 1e-13 * running);
        update_calc_profile_sums();
        EXPECT_EQ(bits_of({profile_calc_sums.begin(), profile_calc_sums.begin() + profile_point_count}), bits_of(sums));
    };
    for (const auto& row : intensities) {
        for (int r = 0; r < 6; ++r)
            reflections[r].i_calc = row[r];
        check("intensities");
    }
    triangle_base_width = 0.37;
    check("the width");
    // A point moved by its last bit: the kept shapes are made again.
    profile_points[0] = std::nextafter(profile_points[0], 100.0);
    compute_exp_profile();
    check("a point's last bit");
    // Five points: a block of four and one whose other lanes lie past the grid's end.
    const double fewer[] = {9.9, 10.05, 13.8, 14.2, 17.05};
    alloc_profile(5);
    std::copy(std::begin(fewer), std::end(fewer), profile_points.begin());
    check("a grid of five points");
    EXPECT_GT(profile_calc_total(), 0);
}
