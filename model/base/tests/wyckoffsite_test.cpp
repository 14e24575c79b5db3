#include "model/base/wyckoffsite.h"

#include "model/base/cell.h"
#include "model/base/matrix.h"
#include "model/base/symmetry.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace {

struct GroupCase {
    const char* name;
    int code;
    float cell[6];
};

class WyckoffFinderTest : public testing::TestWithParam<GroupCase> {};

// A site a little off a special position, seen through any operation of the group, is found on
// that position or a more special one: the finder's shortcut to the general position for sites far
// from every special one must never take one within its tolerance. The offset, 0.00008 on each
// axis, stays within the least axis tolerance of 0.0005 through any rotation of these groups and
// the position's expressions (rows that sum to at most 2 and 3): in the large cells that is 0.008
// to 0.02 Angstrom an axis.
TEST_P(WyckoffFinderTest, SitesNearSpecialPositionsAreFoundOnThem)
{
    const GroupCase& t = GetParam();
    CSymmetry symmetry;
    symmetry.SetCode(t.code);
    ASSERT_GT(symmetry.wyckoffCount, 1);
    CCell cell;
    cell.SetParameters(t.cell[0], t.cell[1], t.cell[2], t.cell[3], t.cell[4], t.cell[5]);
    const SiteMetric metric(&cell);
    std::vector<PositionTriplet> positions;
    for (int w = 0; w < symmetry.wyckoffCount; ++w)
        positions.push_back(std::to_array(symmetry.wyckoff[w].matrix));
    const WyckoffFinder finder(symmetry, metric, positions);

    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float unset[3] = {-999, -999, -999};
    for (int w = 1; w < symmetry.wyckoffCount; ++w)
        for (int trial = 0; trial < 20; ++trial) {
            const float free[3] = {unit(random), unit(random), unit(random)};
            float onPosition[3];
            ApplyTriplet(positions[size_t(w)], free, onPosition);
            float operation[16];
            symmetry.GetSymmetryMatrix(int(random() % unsigned(symmetry.operatorCount)),
                                       int(random() % unsigned(symmetry.centringCount)), 0, 0, 0, operation);
            float site[3];
            TransformPoint(operation, onPosition, site);
            for (int axis = 0; axis < 3; ++axis)
                site[axis] += random() % 2 ? 0.00008f : -0.00008f;
            float found[3];
            const int position = finder.Find(site, unset, found);
            ASSERT_GE(position, 1) << "position " << symmetry.wyckoff[w].letter << " at " << site[0] << ", " << site[1]
                                   << ", " << site[2];
            EXPECT_LE(symmetry.wyckoff[position].multiplicity, symmetry.wyckoff[w].multiplicity);
        }
}

INSTANTIATE_TEST_SUITE_P(Groups, WyckoffFinderTest,
                         testing::Values(GroupCase{"P21c", 1400, {7.1f, 9.3f, 11.2f, 90, 104.5f, 90}},
                                         GroupCase{"P63mmc", 19400, {5, 5, 8, 90, 90, 120}},
                                         GroupCase{"P63mmcLargeCell", 19400, {105.7f, 105.7f, 171.6f, 90, 90, 120}},
                                         GroupCase{"R3mHexagonal", 16600, {6.2f, 6.2f, 17.5f, 90, 90, 120}},
                                         GroupCase{"Fm3m", 22500, {5.6f, 5.6f, 5.6f, 90, 90, 90}},
                                         GroupCase{"Fm3mLargeCell", 22500, {240, 240, 240, 90, 90, 90}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
