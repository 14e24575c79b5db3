// The wizard's summary text, whole, for a wizard with everything set and for an empty one, and its
// seed lines.
#include "setup/tests/wizardfixture.h"

using namespace wizardtest;

namespace {

using WizardSummaryTest = WizardTest;

TEST_F(WizardSummaryTest, EverythingSet)
{
    CDiff42WizSheet sheet;
    // Only a is set. The five values left at their defaults must appear as an asterisk each, while
    // a single known value is enough to avoid the word "undefined".
    sheet.m_cellPage.m_cell[0] = 5.43f;
    sheet.m_cellPage.m_spaceGroupText = "F d -3 m (227)";
    // The second argument is the number of molecules and becomes the factor in the atoms line, so
    // benzene gives 1*(C6H6) and the water below 2*(O1H2), with a count of 1 written out.
    sheet.m_moleculePage.m_molecules.Add(
        Molecule("benzene", 1,
                 {RigidAtom(6), RigidAtom(6), RigidAtom(6), RigidAtom(6), RigidAtom(6), RigidAtom(6), RigidAtom(1),
                  RigidAtom(1), RigidAtom(1), RigidAtom(1), RigidAtom(1), RigidAtom(1)}));
    sheet.m_moleculePage.m_molecules.Add(Molecule("water", 2, {RigidAtom(8), RigidAtom(1), RigidAtom(1)}));
    sheet.m_atomsPage.m_formulaUnits = 4;
    // The composition is entered per formula unit but printed per cell: 2 Si x 4 formula units =
    // Si8.
    sheet.m_atomsPage.m_composition.Add(Site(14, 4, 2));
    for (float twoTheta : {10.0f, 20.0f, 30.0f}) {
        CPeakObs peak;
        peak.twoTheta = twoTheta;
        sheet.m_diffractionPage.m_observedPeaks.Add(peak);
    }
    // The summary takes its range from these limits and not from the peaks, so it reads 5..90
    // although the peaks lie between 10 and 30.
    sheet.m_diffractionPage.m_patternRange[0] = 5;
    sheet.m_diffractionPage.m_patternRange[1] = 90;
    sheet.m_potentialPage.m_potentialIndex = 0;
    sheet.m_potentialPage.m_useCharges = 1;
    sheet.m_optimisationPage.m_method = 0;
    sheet.m_optimisationPage.m_seedFrom = 3;
    sheet.m_optimisationPage.m_seedTo = 7;
    sheet.m_optimisationPage.m_costBalanceText = "0.50";
    sheet.m_optimisationPage.m_speedText = "8";
    sheet.m_extraParams = std::make_unique<CDiff42ExtraParams>();
    // This setting produces no line in the expected text, so 0 does not count as a deviation,
    // unlike the two values set next.
    sheet.m_extraParams->allow_molecules_on_special_pos = 0;
    sheet.m_extraParams->peak_triangles = 1;
    sheet.m_extraParams->tparam = 0.95;

    CString text;
    EXPECT_EQ(sheet.GetSummaryText(text, 1), 1);
    // The text is compared whole, so order, punctuation and the CR LF line ends all count. The B0
    // line appears although the test never sets the factor, because the sheet starts with 1.3 and
    // that counts as a change. \xC5 is the angstrom sign as a single byte.
    EXPECT_STREQ(text,
                 "Structure parameters:\r\n"
                 "> Cell parameters: a=5.43, b=*, c=* [\xC5]; al=*, be=*, ga=* [deg].\r\n"
                 "> Space group: F d -3 m (227).\r\n"
                 "> 2 molecule(s): \"benzene\", \"water\".\r\n"
                 "> Atoms in unit cell: 1*(C6H6), 2*(O1H2) ;  Si8.\r\n"
                 "Diffraction data: 3 exp. peak(s); 2theta=5..90 [deg].\r\n"
                 "Simple repulsion potential with charges.\r\n"
                 "Global optimization (simulated annealing).\r\n"
                 "> Seed range: 3 through 7.\r\n"
                 "> Cost function balance: 0.50.\r\n"
                 "> Speed: 8.\r\n"
                 "Advanced settings deviating from defaults:\r\n"
                 "> Overall temperature factor B0 = 1.3\r\n"
                 "> Use profile instead of peaks in order to avoid problems in peak assignment = 1\r\n"
                 "> Reduction factor for control parameter = 0.95\r\n");
}

TEST_F(WizardSummaryTest, NothingSet)
{
    CDiff42WizSheet sheet;
    // The two flags replace the data and potential lines altogether, whatever the pages hold.
    sheet.m_noDiffraction = 1;
    sheet.m_noPotential = 1;
    sheet.m_optimisationPage.m_seedFrom = 0;
    // An end of -1 means there is no range. Together with a start of 0 it gives the default seed,
    // not "0 through -1".
    sheet.m_optimisationPage.m_seedTo = -1;
    sheet.m_optimisationPage.m_costBalanceText = "1.00";
    sheet.m_optimisationPage.m_speedText = "10";
    sheet.m_extraParams = std::make_unique<CDiff42ExtraParams>();
    sheet.m_extraParams->allow_molecules_on_special_pos = 0;
    sheet.m_tempFactor = -999.0;  // left to the engine: not a change
    CString text;
    // With 0 as second argument the heading reads "Current structure parameters", where 1 gives
    // "Structure parameters".
    sheet.GetSummaryText(text, 0);
    // No heading for advanced settings may follow the speed line, since no expert value deviates
    // from its default.
    EXPECT_STREQ(text,
                 "Current structure parameters:\r\n"
                 "> Cell parameters: undefined.\r\n"
                 "> Space group: .\r\n"
                 "> No molecules.\r\n"
                 "> No (single) atoms defined.\r\n"
                 "Diffraction data not used.\r\n"
                 "No potential energy used in optimization.\r\n"
                 "Optimization method: Not defined.\r\n"
                 "> Seed value: Default (1).\r\n"
                 "> Cost function balance: 1.00.\r\n"
                 "> Speed: 10.\r\n");
}

TEST_F(WizardSummaryTest, DataPotentialMethodAndSeedLines)
{
    struct Case {
        int reflections, peaks, potential, charges, method, first, last;
        const char* data;
        const char* potentialLine;
        const char* methodLine;
        const char* seed;
    };
    // In the first row Fhkl data win over three peaks, and equal seed limits shrink to a single
    // value. In the second the Hofmann line ignores the charges, and 0 is a valid start because
    // the end is 5. In the third, an end of -1 leaves the start 4 as a single seed.
    const Case cases[] = {
        {1, 3, 1, 0, 1, 1, 1, "Diffraction data: Fhkl parameters.", "Lennard-Jones potential.",
         "Local optimization (\"refinement\").", "> Seed value: 1."},
        {0, 0, 2, 1, 5, 0, 5, "Diffraction data: not defined.", "Hofmann potential.",
         "Optimization method: Not defined.", "> Seed range: 0 through 5."},
        {0, 0, -1, 0, 0, 4, -1, "Diffraction data: not defined.", "Potential: Not defined.",
         "Global optimization (simulated annealing).", "> Seed value: 4."},
    };
    for (const Case& c : cases) {
        CDiff42WizSheet sheet;
        sheet.m_diffractionPage.m_reflectionData = c.reflections;
        // Only the number of peaks matters for the data line, so default ones are enough.
        for (int i = 0; i < c.peaks; ++i)
            sheet.m_diffractionPage.m_observedPeaks.Add(CPeakObs());
        sheet.m_potentialPage.m_potentialIndex = c.potential;
        sheet.m_potentialPage.m_useCharges = c.charges;
        sheet.m_optimisationPage.m_method = c.method;
        sheet.m_optimisationPage.m_seedFrom = c.first;
        sheet.m_optimisationPage.m_seedTo = c.last;
        CString text;
        sheet.GetSummaryText(text, 1);
        const std::string summary = text.GetString();
        // Each text is searched with the line break before it and the CR LF after it, so it must
        // fill a whole line. "Seed value: 1." cannot match inside a longer line such as the one
        // for the default seed.
        for (const char* line : {c.data, c.potentialLine, c.methodLine, c.seed})
            EXPECT_NE(summary.find(std::string("\n") + line + "\r\n"), std::string::npos) << line << "\n" << summary;
    }
}

}  // namespace
