// The automatic job settings: what the problem's size, space group and molecules choose, and the
// check of the observed peaks against the peaks the cell allows (positions worked out here from
// Bragg's law, independently of the peak generator).
#include "jobs/diff42.h"

#include "powder/angles.h"
#include "powder/peaks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr double CuKa1 = 1.54056;
constexpr int P1 = 100;
constexpr int Pm3m = 22100;

// Holds one complete input for SetAutomaticSettings plus the job and messages it fills. The
// defaults describe a cubic cell with edge 5 and no atoms, molecules or peaks, so a test sets just
// the inputs it is about.
struct Problem {
    double cell[6] = {5, 5, 5, 90, 90, 90};
    int code = Pm3m;
    // The count is handed over separately from the space group code and need not agree with it;
    // the quench test varies it while the code stays at Pm3m.
    int operations = 48;
    CArray<CDiff42Rigid> molecules;
    std::vector<AutomaticSettingsAtom> atoms;
    CArray<CPeakObs> peaks;
    BOOL local = FALSE;
    CStringArray messages;
    CDiff42 job;

    int Run()
    {
        return job.SetAutomaticSettings(cell, code, operations, molecules, atoms, peaks, CuKa1, local, messages);
    }
    // Appends to the list, so a second call would extend the first one's peaks.
    void Peaks(std::initializer_list<std::pair<float, float>> list)
    {
        for (const auto& [twoTheta, intensity] : list) {
            CPeakObs peak;
            peak.twoTheta = twoTheta;
            peak.intensity = intensity;
            peaks.Add(peak);
        }
    }
};

CDiff42Rigid MoleculeOf(int atoms)
{
    CDiff42Rigid molecule;
    for (int i = 0; i < atoms; ++i) {
        tagDIFF42RIGIDATOM atom;
        atom.element = 6;
        molecule.atoms.Add(atom);
    }
    return molecule;
}

TEST(AutomaticSettingsTest, BasicSettingsAndSpeedByAtomsInP1)
{
    // In P1 the total picks the speed: 15 gives 8, 16 and 20 give 6, 21 gives 4. The fractional
    // case runs 7.5 to 7, 14.5 to 14, 15.9 to 15 and so keeps speed 8, where an untruncated 16.9
    // would give 6. Forty atoms in Pm3m still give 8.
    struct Case {
        int code;
        std::vector<float> counts;
        int speed;
    };
    // The running total is truncated after each count: 7.5, 7.5 and 1.9 make 15, not 16.9.
    const Case cases[] = {
        {P1, {15}, 8},   {P1, {8, 8}, 6}, {P1, {20}, 6}, {P1, {21}, 4}, {P1, {7.5f, 7.5f, 1.9f}, 8},
        {Pm3m, {40}, 8}, {P1, {}, 8},
    };
    for (const Case& c : cases) {
        Problem p;
        p.code = c.code;
        for (float n : c.counts)
            p.atoms.push_back({n, 0});
        EXPECT_EQ(p.Run(), AutomaticSettingsMade);
        EXPECT_EQ(p.job.optSpeed, c.speed) << c.code << " " << c.counts.size();
        EXPECT_EQ(p.job.potentialKind, 0);
        EXPECT_FLOAT_EQ(p.job.cfWeight, 0.5f);
        EXPECT_EQ(p.job.seed, 1);
        EXPECT_EQ(p.job.runCount, 5);
        EXPECT_EQ(p.messages.GetSize(), 0);
    }
    // A local job gets a single run instead of the five expected above.
    Problem local;
    local.local = TRUE;
    local.Run();
    EXPECT_EQ(local.job.runCount, 1);
}

TEST(AutomaticSettingsTest, AnyChargeOtherThanZeroUsesCharges)
{
    struct Case {
        std::vector<float> charges;
        int uses;
    };
    // The value -999 counts as a charge like any other non-zero number, and one such atom among
    // neutral ones is enough. An empty atom list leaves charges unused.
    const Case cases[] = {{{0, 0}, 0}, {{0, -999}, 1}, {{2, -1}, 1}, {{}, 0}};
    for (const Case& c : cases) {
        Problem p;
        for (float q : c.charges)
            p.atoms.push_back({1, q});
        p.Run();
        EXPECT_EQ(p.job.repulsionUsesCharges, c.uses) << c.charges.size();
    }
}

TEST(AutomaticSettingsTest, QuenchesFollowMoleculeSizeAndOperations)
{
    struct Case {
        int atoms;
        int operations;
        int quenches;
        int automaticTInit;
    };
    // Five atoms times 4 operations is 20 and needs no quenches, while 5 times 5 is 25 and does.
    // Six atoms switch on both quenches and the automatic start temperature even with a single
    // operation.
    const Case cases[] = {{5, 4, 0, 0}, {5, 5, 1, 0}, {6, 1, 1, 1}};
    for (const Case& c : cases) {
        Problem p;
        p.operations = c.operations;
        p.molecules.Add(MoleculeOf(c.atoms));
        // The extra two-atom body must not count towards the size: the first case holds 7 atoms in
        // total, yet both switches stay 0.
        p.molecules.Add(MoleculeOf(2));
        EXPECT_EQ(p.Run(), AutomaticSettingsMade);
        // A new job has no extraParams, so this dereference relies on Run having created them.
        const CDiff42ExtraParams& e = *p.job.extraParams;
        EXPECT_EQ(e.intermediate_quenches, c.quenches) << c.atoms << " " << c.operations;
        EXPECT_EQ(e.find_tinit_automatically, c.automaticTInit);
        EXPECT_EQ(e.min_start_acc_rate, c.automaticTInit ? 95 : 75);
        // Without peaks the diffraction parameters stay as they were.
        EXPECT_EQ(e.peak_triangles, 0);
        EXPECT_EQ(e.increase_large_2theta_contribution, 0);
        EXPECT_DOUBLE_EQ(e.point_of_inflection, 25);
    }
}

TEST(AutomaticSettingsTest, PeakChecksThatStopTheSettings)
{
    {
        Problem p;
        // Two peaks at the same angle leave a range of zero width, 20 to 20.
        p.Peaks({{20, 100}, {20, 50}});
        // Eight atoms would turn the quenches on, so the 0 expected below proves that the peak
        // check returned before the molecules were looked at.
        p.molecules.Add(MoleculeOf(8));
        EXPECT_EQ(p.Run(), AutomaticNoPeakRange);
        ASSERT_EQ(p.messages.GetSize(), 1);
        EXPECT_STREQ(p.messages[0], "Error in evaluation 2theta range of diffraction pattern!");
        EXPECT_EQ(p.job.extraParams->intermediate_quenches, 0);  // never reached
    }
    {
        // A cell of 1 Angstrom has its first peak above 100 degrees: nothing near 20 and 30.
        Problem p;
        // Fills the three edges and leaves the angles at 90. The longest spacing is then 1, with
        // sin(theta) = 1.54056 / 2 = 0.770, so 2theta is about 100.8.
        std::fill_n(p.cell, 3, 1.0);
        p.Peaks({{20, 100}, {30, 50}});
        EXPECT_EQ(p.Run(), AutomaticNoCalculatedPeak);
        ASSERT_EQ(p.messages.GetSize(), 1);
        // The degree sign is the single byte B0, not UTF-8. The message names the first peak
        // without a partner, and the one at 30 gets no message of its own.
        EXPECT_STREQ(p.messages[0], "No next peak to exp. peak at 2theta= 20.00\xB0!");
    }
    {
        Problem p;
        // These angles match (100) and (110) of the default cell, so the position checks pass and
        // the zero intensities are what stops the settings.
        p.Peaks({{17.72f, 0}, {25.17f, 0}});
        EXPECT_EQ(p.Run(), AutomaticNoIntensities);
        ASSERT_EQ(p.messages.GetSize(), 1);
        EXPECT_STREQ(p.messages[0], "Error in intensities of experimental diffraction pattern!");
    }
}

TEST(AutomaticSettingsTest, UncorrelatedPeaksAreListedAndOverlapsSwitchTrianglesOn)
{
    // Cubic P, a = 5: (100) at d 5, (110) at d 5/sqrt(2).
    const double p100 = TwoThetaFromD(5.0, CuKa1);
    const double p110 = TwoThetaFromD(5.0 / std::sqrt(2.0), CuKa1);
    {
        Problem p;
        p.Peaks({{float(p100), 1000}, {19.0f, 300}, {float(p110), 500}, {21.5f, 10}});
        EXPECT_EQ(p.Run(), AutomaticUncorrelatedPeaks);
        ASSERT_EQ(p.messages.GetSize(), 1);
        const std::string message = p.messages[0].GetString();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the matched peaks must not appear in the list.
        EXPECT_EQ(message.rfind("The peak(s) at 2theta =  19.00,  21.50 deg.\r\nin your experimental", 0), 0u)
            << message;
        EXPECT_NE(message.find("    - Unit cell parameters are incorrect\r\n"), std::string::npos);
        EXPECT_EQ(message.substr(message.size() - 38), "Please check your indexing protocol!\r\n");
        EXPECT_EQ(p.job.extraParams->peak_triangles, 0);
    }
    {
        // a = 5.00 and b = 5.02 put (100) and (010) 0.07 degrees apart; a peak between them has two.
        Problem p;
        p.cell[1] = 5.02;
        p.code = 4700;  // P m m m
        const double p010 = TwoThetaFromD(5.02, CuKa1);
        // The midpoint, about 17.69, lies roughly 0.035 degrees from either reflection. The second
        // peak sits on (200), d = 2.5, and gives the pattern a range of more than zero width.
        p.Peaks({{float((p100 + p010) / 2), 1000}, {float(TwoThetaFromD(2.5, CuKa1)), 400}});
        EXPECT_EQ(p.Run(), AutomaticSettingsMade);
        EXPECT_EQ(p.job.extraParams->peak_triangles, 1);
    }
}

TEST(AutomaticSettingsTest, StrongPeaksUpTo35DegreesWeighLargeAngles)
{
    struct Case {
        float lastStrong;
        int increase;
    };
    // The limit of 35 degrees is inclusive.
    const Case cases[] = {{35.0f, 1}, {35.01f, 0}, {20.0f, 1}};
    for (const Case& c : cases) {
        Problem p;
        // The last peak of at least a tenth of the strongest decides; the weak one after it does not.
        p.Peaks({{17.7f, 1000}, {c.lastStrong, 100}, {60.0f, 99}});
        // The return code is left unchecked because a peak such as 20.0 belongs to no reflection
        // of the cell; the weighting is expected to be set all the same.
        p.Run();
        const CDiff42ExtraParams& e = *p.job.extraParams;
        EXPECT_EQ(e.increase_large_2theta_contribution, c.increase) << c.lastStrong;
        // When the weighting is on, the point of inflection moves to the angle of the last strong
        // peak; otherwise it keeps its default of 25.
        EXPECT_DOUBLE_EQ(e.point_of_inflection, c.increase ? double(c.lastStrong) : 25.0) << c.lastStrong;
    }
}

}  // namespace
