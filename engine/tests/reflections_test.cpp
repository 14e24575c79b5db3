/*
 * Builds reflection lists for small cells whose reflections can be counted by hand, and checks
 * their number, order, multiplicities and angles. The cell, the upper angle and the space group
 * are global state and must be in place before build_reflection_list, which refills the global
 * reflections from them. Its argument selects between one record per class of equivalents (1) and
 * one record per index triple (0), and several tests check one form against the other. The rest
 * follow the list into a calculated pattern, generate equivalents directly, or give a cell that
 * contradicts its group.
 */
#include "engine_fixture.h"

#include "diffraction.h"
#include "model.h"
#include "parameters.h"
#include "reflections.h"
#include "spacegroup.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// Cubic a = 10 Å, copper wavelength, 2theta up to 20 degrees in P m -3 m.
void cubic_setup()
{
    set_parameter({"", "cell", "10", "10", "10", "90", "90", "90"});
    set_parameter({"", "2thetamax", "20"});
}

}  // namespace

class ReflectionsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Groups are loaded by the file's name without its extension. Tests that need a lower
        // symmetry write their own file beside this one.
        write_space_group("pm3m.sdt", "22101 (P m -3 m)", 'P', cubic_operators(), {"1a m-3m 0, 0, 0"});
    }
};

TEST_F(ReflectionsTest, MergedCubicListHasOneRecordPerClass)
{
    cubic_setup();
    load_space_group("pm3m");
    ASSERT_EQ(crystal_system_code, 15);
    build_reflection_list(1);
    // The smallest spacing at theta = 10 degrees is 1.540598 / (2 sin 10) = 4.436 Å. With d = 10 /
    // sqrt(N) this allows N = h² + k² + l² up to 5.08, so the classes N = 1 to 5 are the whole
    // list.
    const int multiplicities[] = {6, 12, 8, 6, 24};  // 100, 110, 111, 200, 210
    ASSERT_EQ(reflections.size(), 5u);
    EXPECT_EQ(first_reflection, 0);
    EXPECT_EQ(last_reflection, 4);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(reflections[i].multiplicity, multiplicities[i]);
        EXPECT_EQ(reflections[i].group, i);
        EXPECT_EQ(reflections[i].include, 1);
    }
    const reflection_record& first = reflections[0];
    // The class is represented by -1, 0, 0, the smallest of its six triples when compared by h,
    // then k, then l.
    EXPECT_EQ(first.h, -1);
    EXPECT_EQ(first.k, 0);
    EXPECT_EQ(first.l, 0);
    EXPECT_NEAR(first.d, 10, 1e-12);
    EXPECT_NEAR(first.theta, 4.41785, 1e-9);  // 4.4178645 rounded to a multiple of 5e-05
    EXPECT_EQ(first.theta_peak, first.theta);
    double theta = first.theta * M_PI / 180;
    // s2 must come from the rounded angle. The exact spacing would give 1 / (4 * 10²) = 0.0025,
    // which differs by about 1.6e-8, far more than the tolerance.
    EXPECT_NEAR(first.s2, std::sin(theta) * std::sin(theta) / (1.540598 * 1.540598), 1e-15);
    // This is the Lorentz-polarisation factor of a powder pattern, halved, also taken at the
    // rounded angle.
    EXPECT_NEAR(first.lp, (1 + std::pow(std::cos(2 * theta), 2)) / (2 * std::pow(std::sin(theta), 2) * std::cos(theta)),
                1e-9);
}

TEST_F(ReflectionsTest, UnmergedCubicListKeepsEveryTriple)
{
    cubic_setup();
    load_space_group("pm3m");
    build_reflection_list(0);
    // The merged multiplicities add up to the same number: 6 + 12 + 8 + 6 + 24 = 56.
    ASSERT_EQ(reflections.size(), 56u);
    const double limit = 1.540598 / (2 * std::sin(10 * M_PI / 180));
    int per_group[5] = {};
    for (std::size_t i = 0; i < reflections.size(); ++i) {
        const reflection_record& r = reflections[i];
        EXPECT_EQ(r.multiplicity, 1);
        EXPECT_GE(r.d, limit - 1e-7);
        // These two stop the test at once because the group indexes per_group, which has five
        // entries.
        ASSERT_GE(r.group, 0);
        ASSERT_LT(r.group, 5);
        ++per_group[r.group];
        if (i > 0) {
            const reflection_record& p = reflections[i - 1];
            // Equivalents must carry exactly the same theta for the tie to be broken by their
            // indices. The comparison is strict, so a triple listed twice would fail as well.
            EXPECT_TRUE(p.theta < r.theta || (p.theta == r.theta && std::tie(p.h, p.k, p.l) < std::tie(r.h, r.k, r.l)));
        }
    }
    EXPECT_EQ(per_group[0], 6);
    EXPECT_EQ(per_group[4], 24);
    EXPECT_EQ(reflections[0].h, -1);
    EXPECT_EQ(reflections[5].h, 1);
}

TEST_F(ReflectionsTest, MergedMultiplicitiesAddUpToTheUnmergedList)
{
    write_space_group("p21c.sdt", "1401 (P 1 21/c 1)", 'P',
                      {"x, y, z", "-x, 0.5+y, 0.5-z", "-x, -y, -z", "x, 0.5-y, 0.5+z"}, {"4e 1 x, y, z"});
    set_parameter({"", "cell", "5", "6", "7", "90", "100", "90"});
    set_parameter({"", "2thetamax", "60"});
    load_space_group("p21c");
    build_reflection_list(0);
    // The next build replaces the list, so its size has to be kept first.
    std::size_t unmerged = reflections.size();
    build_reflection_list(1);
    int total = 0;
    for (const reflection_record& r : reflections) {
        EXPECT_TRUE(r.multiplicity == 2 || r.multiplicity == 4) << r.h << r.k << r.l;
        // In the monoclinic setting with b unique a general reflection has four equivalents: hkl,
        // -h k -l and their Friedel mates. For h0l and 0k0 these coincide in pairs, which leaves
        // two.
        EXPECT_EQ(r.multiplicity == 2, r.k == 0 || (r.h == 0 && r.l == 0)) << r.h << r.k << r.l;
        // A 2theta limit of 60 is a theta of 30; rounding theta to the grid may carry it past the
        // limit by at most one grid step.
        EXPECT_LE(r.theta, 30 + 5e-05);
        total += r.multiplicity;
    }
    EXPECT_GT(unmerged, 100u);
    EXPECT_EQ(static_cast<std::size_t>(total), unmerged);
}

// In this cell the reflections with h² + k² + l² = 100 lie 5e-08 Å below lambda / 2, within the
// tolerance of an orthogonal cell.
TEST_F(ReflectionsTest, ReflectionJustPastBackscatteringLiesAtNinetyDegrees)
{
    // Here d = 7.7029895 / 10 = 0.77029895 Å against lambda / 2 = 0.770299 Å, so the sine of theta
    // comes out just above 1, where asin has no value. The reflection must be kept at 90 degrees
    // instead of being lost or getting a NaN.
    set_parameter({"", "cell", "7.7029895", "7.7029895", "7.7029895", "90", "90", "90"});
    load_space_group("pm3m");
    build_reflection_list(0);
    ASSERT_FALSE(reflections.empty());
    const reflection_record& last = reflections.back();
    EXPECT_EQ(last.h * last.h + last.k * last.k + last.l * last.l, 100) << last.h << last.k << last.l;
    EXPECT_EQ(last.theta, 90);
}

// A peak list can raise the upper angle past 90 degrees, even to infinity.
TEST_F(ReflectionsTest, UpperAngleBeyondBackscatteringGivesTheFullList)
{
    write_space_group("p21c.sdt", "1401 (P 1 21/c 1)", 'P',
                      {"x, y, z", "-x, 0.5+y, 0.5-z", "-x, -y, -z", "x, 0.5-y, 0.5+z"}, {"4e 1 x, y, z"});
    // One cell is orthogonal and the other is not, so the limit is tried with both kinds of
    // metric.
    for (const char* beta : {"90", "100"}) {
        set_parameter({"", "cell", "5", "6", "7", "90", beta, "90"});
        load_space_group("p21c");
        theta_max = 90;
        build_reflection_list(1);
        const std::vector<reflection_record> full = reflections;
        ASSERT_GT(full.size(), 100u);
        // The sine falls again past 90 degrees: at 120 it is 0.866, and used as it stands it would
        // cut the list at d = 0.889 Å instead of 0.770 Å. The sine of infinity is NaN.
        for (double beyond : {120.0, HUGE_VAL}) {
            theta_max = beyond;
            build_reflection_list(1);
            ASSERT_EQ(reflections.size(), full.size()) << beta << " " << beyond;
            for (std::size_t i = 0; i < full.size(); ++i)
                EXPECT_TRUE(reflections[i].h == full[i].h && reflections[i].k == full[i].k &&
                            reflections[i].l == full[i].l)
                    << beta << " " << beyond << " record " << i;
        }
    }
}

TEST_F(ReflectionsTest, PatternCalculatedWithoutDataCoversTheWholeList)
{
    const std::string structure =
        "set(cell,10,10,10,90,90,90)\nspacegroup(pm3m)\nplaceatom(Na,0,1a,0,0,0,0)\n"
        "set(2thetamax,20)\n";
    // The calculated pattern builds the list itself, or finds it built by the parameter report.
    write_file("pot.pdt", "<repulsion>\nna 0.00 na 0.00 2.50\n");
    for (const char* before : {"", "printparameters\n"}) {
        run_job(structure + before + "savepdiffcalc(calc)\n");
        EXPECT_EQ(take_messages(), "");
        const std::string pattern = read_file("calc.dif");
        // These are 2theta values, twice the rounded theta: 2 * 4.41785 = 8.8357 for 100.
        const double two_theta[] = {8.8357, 12.5081, 15.3345, 17.7245, 19.8366};  // 100, 110, 111, 200, 210
        std::istringstream lines(pattern);
        std::string line;
        for (double expected : two_theta) {
            ASSERT_TRUE(std::getline(lines, line)) << before << pattern;
            double start = 0, end = 0, intensity = 0;
            ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf %lf", &start, &end, &intensity), 3) << line;
            EXPECT_NEAR(start, expected, 1e-3) << line;
            // Without measured data each reflection is a single position, so its range starts and
            // ends at the same angle.
            EXPECT_EQ(end, start) << line;
            EXPECT_GT(intensity, 0.1) << line;
        }
        EXPECT_FALSE(std::getline(lines, line)) << before << pattern;
    }
}

TEST_F(ReflectionsTest, EquivalentsFollowTheOperatorsAndFriedel)
{
    write_space_group("p21.sdt", "401 (P 1 21 1)", 'P', {"x, y, z", "-x, 0.5+y, -z"}, {"2a 1 x, y, z"});
    load_space_group("p21");
    std::vector<index_triple> list{{1, 2, 3}};
    EXPECT_EQ(equivalent_reflections(list, 0), 2);
    // The translation of 0.5 along y affects only phases, not indices, so the second operator
    // turns 1, 2, 3 into -1, 2, -3.
    EXPECT_EQ(list[1], (index_triple{-1, 2, -3}));
    // Equivalents are appended to the list, so it is cut back to the one starting triple. With 1
    // the Friedel mates follow the operators' images in the same order, doubling two to four.
    list.assign(1, {1, 2, 3});
    EXPECT_EQ(equivalent_reflections(list, 1), 4);
    EXPECT_EQ(list[2], (index_triple{-1, -2, -3}));
    EXPECT_EQ(list[3], (index_triple{1, -2, 3}));
}

TEST_F(ReflectionsTest, CellWithoutTheGroupsMetricIsFatal)
{
    set_parameter({"", "cell", "10", "10", "11", "90", "90", "90"});
    set_parameter({"", "2thetamax", "20"});
    load_space_group("pm3m");
    // The code is overwritten after the cell and group are set, since those calls may decide it.
    // Loading the group returns normally; the contradiction stops the run only when the list is
    // built.
    crystal_system_code = 11;
    EXPECT_EXIT(build_reflection_list(1), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("Space group setting does not match unit cell parameters !"), std::string::npos);
}
