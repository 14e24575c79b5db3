// The automatic settings applied to the wizard: the pages take the chosen values, the build after
// the run gets its polyhedron centres from the chemistry, a failing check leaves every page as it
// was, and the bundled example goes through to the job script the engine reads.
#include "setup/tests/wizardfixture.h"

#include "jobs/files/jobscript.h"
#include "powder/angles.h"

using namespace wizardtest;

namespace {

using WizardAutomaticTest = WizardTest;

std::vector<int> Centres(const CDiff42WizSheet& sheet)
{
    std::vector<int> out;
    for (BYTE e : sheet.m_environmentPage.m_autoBuildSettings.block)
        if (e != 0)
            out.push_back(e);
    return out;
}

// A cubic cell in P 1 without diffraction data, with the given single atoms and molecules.
void Prepare(CDiff42WizSheet& sheet, std::initializer_list<CParm> atoms, std::initializer_list<CDiff42Rigid> molecules)
{
    const float cell[6] = {10, 10, 10, 90, 90, 90};
    std::copy_n(cell, 6, sheet.m_cellPage.m_cell);
    sheet.m_spaceGroupCode = 100;
    sheet.m_noDiffraction = 1;
    sheet.m_optimisationPage.m_method = 0;
    for (const CParm& p : atoms)
        sheet.m_atomsPage.m_composition.Add(p);
    for (const CDiff42Rigid& m : molecules)
        sheet.m_moleculePage.m_molecules.Add(m);
}

TEST_F(WizardAutomaticTest, CentresOfThePolyhedraFromTheChemistry)
{
    struct Case {
        const char* name;
        std::vector<CParm> atoms;
        std::vector<CDiff42Rigid> molecules;
        std::vector<int> centres;
        int connect;
    };
    const Case cases[] = {
        {"silicate", {Site(14, 4, 1), Site(8, -2, 3), Site(11, 1, 2)}, {}, {14}, 0},
        {"Mg Ti oxide", {Site(12, 2, 2), Site(22, 4, 1), Site(8, -2, 4)}, {}, {22}, 0},
        {"Mg oxide", {Site(12, 2, 1), Site(8, -2, 1)}, {}, {12}, 0},
        {"ice", {Site(8, -2, 1)}, {}, {}, 1},
        {"ethane", {}, {Molecule("ethane", 1, {RigidAtom(6), RigidAtom(6)}, {{0, 1}})}, {}, 1},
        {"sulfate",
         {},
         {Molecule("sulfate", 1, {RigidAtom(16), RigidAtom(8), RigidAtom(8), RigidAtom(8), RigidAtom(8)},
                   {{0, 1}, {0, 2}, {0, 3}, {0, 4}})},
         {16},
         0},
    };
    theConf.SetDefaults();
    for (const Case& c : cases) {
        CDiff42WizSheet sheet;
        const float cell[6] = {10, 10, 10, 90, 90, 90};
        std::copy_n(cell, 6, sheet.m_cellPage.m_cell);
        sheet.m_spaceGroupCode = 100;
        sheet.m_noDiffraction = 1;
        for (const CParm& p : c.atoms)
            sheet.m_atomsPage.m_composition.Add(p);
        for (const CDiff42Rigid& m : c.molecules)
            sheet.m_moleculePage.m_molecules.Add(m);
        sheet.m_tempFactor = 1.3;
        int result = -1;
        ASSERT_EQ(sheet.ApplyAutomaticSettings(&result), 1) << c.name;
        EXPECT_EQ(result, AutomaticSettingsMade) << c.name;
        EXPECT_EQ(Centres(sheet), c.centres) << c.name;
        const AutoBuildSettings& build = sheet.m_environmentPage.m_autoBuildSettings;
        EXPECT_EQ(build.connect, c.connect) << c.name;
        EXPECT_EQ(build.polyhedra, c.centres.empty() ? 0 : 1) << c.name;
        EXPECT_EQ(build.spheres, build.polyhedra) << c.name;
        EXPECT_EQ(build.fill, 1);
        EXPECT_EQ(build.centering, 1);
        EXPECT_FLOAT_EQ(build.cellRange[0], -1.01f);
        EXPECT_FLOAT_EQ(build.cellRange[5], 1.01f);
        // The engine chooses B0; tinit starts at 0.5.
        EXPECT_DOUBLE_EQ(sheet.m_tempFactor, -999.0);
        EXPECT_DOUBLE_EQ(sheet.m_tInit, 0.5);
        EXPECT_EQ(sheet.m_optimisationPage.m_speedText, "8");
        EXPECT_EQ(sheet.m_optimisationPage.m_costBalanceText, "0.50");
        // The choice is this run's: the program-wide switches stay the user's.
        EXPECT_EQ(theConf.Display.AutoAdjust, 0);
        EXPECT_EQ(theConf.Build.AutoCell, 0);
    }
}

// The wizard opened on a structure with every atom placed, so its method stood at local; the user
// then took atoms off their places. The settings go by the composition as it is now.
TEST_F(WizardAutomaticTest, MethodAndSeedsFollowTheAtomsLeftInPlace)
{
    struct Case {
        const char* name;
        std::vector<CParm> placed;
        int method, seeds;
        const char* methodLine;
        const char* reason;
    };
    const Case cases[] = {
        {"all placed",
         {Placed(11, 1, 4, 'a', 0, 0, 0), Placed(17, -1, 4, 'b', 0.5f, 0.5f, 0.5f)},
         1,
         1,
         "Local optimization (\"refinement\").",
         "> Chosen because every atom is placed: the run refines their positions."},
        {"all removed",
         {},
         0,
         5,
         "Global optimization (simulated annealing).",
         "> Chosen because no atom is placed: the search starts from random positions, with several seeds."},
        {"one removed",
         {Placed(11, 1, 4, 'a', 0, 0, 0)},
         0,
         5,
         "Global optimization (simulated annealing).",
         "> Chosen because not every atom is placed: the search starts from random positions, with several seeds."},
    };
    for (const Case& c : cases) {
        CDiff42WizSheet sheet;
        Prepare(sheet, {Site(11, 1, 1), Site(17, -1, 1)}, {});
        sheet.m_atomsPage.m_formulaUnits = 4;
        sheet.m_optimisationPage.m_method = 1;
        for (const CParm& p : c.placed)
            sheet.m_atomsPage.m_placedAtoms.Add(p);
        ASSERT_EQ(sheet.ApplyAutomaticSettings(nullptr), 1) << c.name;
        EXPECT_EQ(sheet.m_optimisationPage.m_method, c.method) << c.name;
        EXPECT_EQ(sheet.m_optimisationPage.m_seedFrom, 1) << c.name;
        EXPECT_EQ(sheet.m_optimisationPage.m_seedTo, c.seeds) << c.name;
        CString text;
        sheet.GetSummaryText(text, 1);
        const std::string summary = text.GetString();
        EXPECT_NE(summary.find(std::string("\n") + c.methodLine + "\r\n" + c.reason + "\r\n"), std::string::npos)
            << c.name << "\n"
            << summary;
    }
}

TEST_F(WizardAutomaticTest, FailingCheckShowsItsMessageAndChangesNothing)
{
    CDiff42WizSheet sheet;
    Prepare(sheet, {Site(11, 1, 4)}, {});
    sheet.m_noDiffraction = 0;
    sheet.m_diffractionPage.m_wavelength = 1.54056;
    // (100) and (200) of the 10 Angstrom cube: the positions fit, the intensities do not.
    for (double d : {10.0, 5.0}) {
        const float twoTheta = float(TwoThetaFromD(d, 1.54056));
        CPeakObs peak;
        peak.twoTheta = twoTheta;
        peak.intensity = 0;
        sheet.m_diffractionPage.m_observedPeaks.Add(peak);
    }
    sheet.m_optimisationPage.m_speedText = "3";
    sheet.m_tempFactor = 1.3;
    int result = -1;
    EXPECT_EQ(sheet.ApplyAutomaticSettings(&result), 0);
    EXPECT_EQ(result, AutomaticNoIntensities);
    ASSERT_EQ(HeadlessPrompt().Messages().size(), 1u);
    EXPECT_STREQ(HeadlessPrompt().Messages()[0].text, "Error in intensities of experimental diffraction pattern!");
    EXPECT_NE(HeadlessPrompt().Messages()[0].type & MB_ICONEXCLAMATION, 0u);
    EXPECT_EQ(sheet.m_optimisationPage.m_speedText, "3");
    EXPECT_DOUBLE_EQ(sheet.m_tempFactor, 1.3);
    EXPECT_EQ(sheet.m_extraParams, nullptr);
}

TEST_F(WizardAutomaticTest, SaltExampleThroughTheWizardToItsJobScript)
{
    CStructure s;
    ReadSaltExample(s);
    const float readWavelength = s.powder.lambda1;
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    sheet.BuildAtomTypes();
    sheet.CompleteAtomTypePairs();
    int result = -1;
    ASSERT_EQ(sheet.ApplyAutomaticSettings(&result), 1);
    // The example's peaks were calculated from its own cell: every one has a partner.
    EXPECT_EQ(result, AutomaticSettingsMade)
        << (sheet.m_autoMessages.GetSize() ? sheet.m_autoMessages[0].GetString() : "");
    sheet.ApplyToStructure(s);

    const CDiff42& job = s.diff42;
    EXPECT_EQ(job.potentialKind, 0);
    EXPECT_EQ(job.repulsionUsesCharges, 0);  // every charge of the script is 0
    EXPECT_EQ(job.optSpeed, 8);
    EXPECT_EQ(job.seed, 1);
    EXPECT_EQ(job.runCount, 5);
    EXPECT_FLOAT_EQ(job.cfWeight, 0.5f);
    EXPECT_EQ(job.zValue, 2);
    EXPECT_EQ(job.useSpaceGroup, 1);
    ASSERT_EQ(job.typePairs.GetSize(), 10);  // four types
    // P 1 21/c 1 has four general operations: no intermediate quenches for single atoms.
    ASSERT_NE(job.extraParams, nullptr);
    EXPECT_EQ(job.extraParams->intermediate_quenches, 0);

    // The script as worked out from the rules: the seed loop of five runs, the cell, the atoms per
    // cell (Z = 2 times the formula K Sn Cl2 O4), the repulsion potential without charges, the
    // expert parameters that differ from their defaults, the example's data, balance and speed.
    CStringArray expertLines;
    job.extraParams->WriteSetLines(expertLines);
    CString wavelength;
    wavelength.Format("set(lambda,%8.6f)", double(readWavelength));
    std::vector<std::string> expected = {"set(seed,1)",
                                         "loopstart",
                                         "set(cell,7.2300,8.0600,9.3400,90.000,104.500,90.000)",
                                         "spacegroup(salt)",
                                         "newatoms(Sn,0.00,2)",
                                         "newatoms(K,0.00,2)",
                                         "newatoms(Cl,0.00,4)",
                                         "newatoms(O,0.00,8)",
                                         "set(pottype,3)",
                                         "set(simpreppot_uses_charges,0)",
                                         "loadpotdat(salt.pdt)"};
    for (INT_PTR i = 0; i < expertLines.GetSize(); ++i)
        expected.emplace_back(expertLines[i].GetString());
    expected.emplace_back("set(radiation,0)");
    expected.emplace_back(wavelength.GetString());
    for (const char* line : {"set(resolution,0.01000)", "set(background,0.10)", "loadpdiffexp(salt.dif)",
                             "set(cfweight,0.50)", "set(writestep,100)", "set(optspeed,8)", "optimize", "loopend(5)"})
        expected.emplace_back(line);
    CStringArray lines;
    ASSERT_EQ(WriteJobScript(s, "salt", lines, JobScriptSolution), 1);
    std::vector<std::string> script;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        script.emplace_back(lines[i].GetString());
    EXPECT_EQ(script, expected);
}

// The automatic settings build this run's structure; the defaults of the structures opened later
// change only by the user's own choice in the Auto Build Settings.
TEST_F(WizardAutomaticTest, TheRunsBuildSettingsBecomeDefaultsOnlyByTheUsersChoice)
{
    for (const bool chosen : {false, true}) {
        theConf.SetDefaults();
        CStructure s;
        ReadSaltExample(s);
        CDiff42WizSheet sheet;
        sheet.InitFromStructure(s);
        int result = -1;
        ASSERT_EQ(sheet.ApplyAutomaticSettings(&result), 1);
        sheet.m_environmentPage.m_autoBuildChosen = chosen;
        sheet.ApplyToStructure(s);
        EXPECT_FLOAT_EQ(s.autoBuild.cellRange[0], -1.01f);
        EXPECT_EQ(s.autoBuild.connect, 0);
        EXPECT_FLOAT_EQ(theConf.AutoBuild.CellRange[0], chosen ? -1.01f : -0.01f) << chosen;
        EXPECT_EQ(theConf.AutoBuild.Connect, chosen ? 0 : 1) << chosen;
        EXPECT_EQ(theConf.Build.AutoCell, 0) << chosen;
    }
    theConf.SetDefaults();
}

}  // namespace
