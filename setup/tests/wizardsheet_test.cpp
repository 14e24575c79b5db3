// The wizard sheet between a structure and its pages: what InitFromStructure takes over and
// ApplyToStructure writes back, the single atoms to and from the parameter list, the job's place,
// Save && Quit, the peaks of the cell and the expert settings.
#include "setup/diff42advsheet.h"
#include "setup/tests/wizardfixture.h"

#include "jobs/enginerun.h"
#include "powder/tests/powderfixture.h"

#include "platform/ui/userinput.h"

#include <cmath>

using namespace wizardtest;

namespace {

using WizardSheetTest = WizardTest;

// The sheet reads its page list from the profile when it is constructed, so each count is checked
// on a new sheet right after the setting it depends on.
TEST_F(WizardSheetTest, PagesInOrderWithOrWithoutTheWelcome)
{
    {
        // The braces end this sheet's life before the setting changes. The default profile still
        // shows the welcome page, which makes ten pages with the summary last at index 9.
        CDiff42WizSheet sheet;
        ASSERT_EQ(sheet.GetPageCount(), 10);
        EXPECT_EQ(sheet.GetPage(0), &sheet.m_welcomePage);
        EXPECT_EQ(sheet.GetPage(9), &sheet.m_summaryPage);
    }
    // The value must be written before the next sheet is built, because no later call in this test
    // would make a sheet drop the page.
    m_app.WriteProfileInt("Structure Solution Wizard", "ShowWelcomePage", 0);
    CDiff42WizSheet sheet;
    // Without the welcome page the others move up one place, so the cell page starts the sheet at
    // index 0 and nine pages remain.
    ASSERT_EQ(sheet.GetPageCount(), 9);
    EXPECT_EQ(sheet.GetPage(0), &sheet.m_cellPage);
    EXPECT_EQ(sheet.GetPage(2), &sheet.m_atomsPage);
    EXPECT_FALSE(sheet.IsWizard());  // the caller switches wizard mode on
}

TEST_F(WizardSheetTest, SaltExampleTakenOver)
{
    // The salt example carries a monoclinic cell, a space group, an unplaced composition and
    // observed peaks, so one InitFromStructure call can be checked on several pages at once.
    CStructure s;
    ReadSaltExample(s);
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);

    // The cell array runs a, b, c and then the three angles, so index 4 is beta, the one angle
    // that is not 90 degrees in this monoclinic cell.
    EXPECT_FLOAT_EQ(sheet.m_cellPage.m_cell[0], 7.23f);
    EXPECT_FLOAT_EQ(sheet.m_cellPage.m_cell[4], 104.5f);
    EXPECT_EQ(sheet.m_spaceGroupCode, 1400);
    EXPECT_STREQ(sheet.m_cellPage.m_spaceGroupText, "P 1 21/c 1 (14)");
    // The script's atoms per formula unit, Z = 2.
    EXPECT_EQ(sheet.m_atomsPage.m_formulaUnits, 2);
    // The rows are compared by index, so their order matters as well as their content: tin,
    // potassium, chlorine, oxygen by atomic number. The size is asserted first because the loop
    // reads four rows.
    const CArray<CParm>& composition = sheet.m_atomsPage.m_composition;
    ASSERT_EQ(composition.GetSize(), 4);
    const int elements[] = {50, 19, 17, 8};
    const float counts[] = {1, 1, 2, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(composition[i].element, elements[i]);
        EXPECT_FLOAT_EQ(composition[i].occupancy, counts[i]);
    }
    // The example's atoms have no coordinates, so they appear in the composition but not among the
    // placed atoms. The global method checked further down follows from this.
    EXPECT_EQ(sheet.m_atomsPage.m_placedAtoms.GetSize(), 0);
    EXPECT_EQ(sheet.m_diffractionPage.m_observedPeaks.GetSize(), s.powder.observedPeaks.GetSize());
    EXPECT_EQ(sheet.m_diffractionPage.m_externalFile, 0);
    EXPECT_EQ(sheet.m_optimisationPage.m_speedText, "7");
    EXPECT_EQ(sheet.m_optimisationPage.m_costBalanceText, "1.00");
    // Asserted rather than expected, since the next line dereferences the pointer.
    ASSERT_NE(sheet.m_extraParams, nullptr);
    EXPECT_EQ(sheet.m_extraParams->find_tinit_automatically, 1);
    EXPECT_EQ(sheet.m_optimisationPage.m_method, 0);  // nothing placed: global
    // The environment page holds the address of the caller's structure and not a copy. The
    // structure therefore has to outlive the sheet, which the order of declaration ensures here.
    EXPECT_EQ(sheet.m_environmentPage.m_structure, &s);
    EXPECT_EQ(sheet.m_environmentPage.m_autoBuild, 1);

    // Without observed peaks and with diffraction used, the data come from a file.
    CStructure empty;
    // A second sheet is used so that nothing taken over from the salt example can influence the
    // choice of the external file.
    CDiff42WizSheet fresh;
    fresh.InitFromStructure(empty);
    EXPECT_EQ(fresh.m_diffractionPage.m_externalFile, 1);
}

TEST_F(WizardSheetTest, PotentialAndAnnealingValuesBothWays)
{
    // The kind is the number stored in the job, the index is the position on the potential page,
    // and the last field is the sheet's flag for doing without a potential.
    struct Case {
        int kind;
        int index;
        int noPotential;
    };
    // Hofmann (3) and none (2) trade places between the job and the page.
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 3, 1}, {3, 2, 0}};
    // Each kind makes the full round trip. For example, job kind 2 shows as index 3 with the
    // no-potential flag set, and ApplyToStructure turns it back into 2.
    for (const Case& c : cases) {
        CStructure s;
        ReadSaltExample(s);
        s.diff42.potentialKind = BYTE(c.kind);
        // With -999 in the job, InitFromStructure must supply a usable start value. The sheet
        // shows 0.5, and that number is what goes back into the job, not the marker.
        s.diff42.tInit = -999.0f;
        CDiff42WizSheet sheet;
        sheet.InitFromStructure(s);
        EXPECT_EQ(sheet.m_potentialPage.m_potentialIndex, c.index) << c.kind;
        EXPECT_EQ(sheet.m_noPotential, c.noPotential) << c.kind;
        EXPECT_DOUBLE_EQ(sheet.m_tInit, 0.5);
        // The job's kind is spoiled with a number outside the table, so the check below can pass
        // only if ApplyToStructure really writes the field.
        s.diff42.potentialKind = 9;
        sheet.ApplyToStructure(s);
        EXPECT_EQ(s.diff42.potentialKind, c.kind);
        EXPECT_FLOAT_EQ(s.diff42.tInit, 0.5f);
    }
}

TEST_F(WizardSheetTest, AutomaticChoiceFromTheSettingAndThePreviousJob)
{
    // The first three fields are the input: profile setting, job state and number of results. The
    // last two are what the sheet must derive from them.
    struct Case {
        int setting;  // -2: never written
        int jobState;
        int results;  // what the runs so far left
        int previous;
        int automatic;
    };
    // A job whose run ended holds its results: the wizard opened again on it takes the same way.
    const Case cases[] = {
        {-2, CDiff42::NoRun, 0, 0, 1},       {-2, CDiff42::GlobalEnded, 0, 1, 0}, {-2, CDiff42::LocalEnded, 0, 2, 0},
        {-2, CDiff42::GlobalEnded, 1, 0, 1}, {-2, CDiff42::LocalEnded, 2, 0, 1},  {-1, CDiff42::GlobalStopped, 0, 0, 1},
        {1, CDiff42::GlobalEnded, 0, 1, 1},  {0, CDiff42::NoRun, 0, 0, 0},        {0, CDiff42::GlobalEnded, 1, 0, 0},
    };
    // The rows depend on their order. A written setting stays in the profile for the following
    // rows, so those marked -2 have to come before the first row that writes one.
    for (const Case& c : cases) {
        if (c.setting != -2)
            m_app.WriteProfileInt("Pelorin-Kernel", "Automatic Settings", c.setting);
        CStructure s;
        s.diff42.jobState = SHORT(c.jobState);
        // Only the number of results matters here, so default entries are enough. An ended global
        // run without results counts as previous job 1, but with one result it counts as 0.
        s.diff42.results.SetSize(c.results);
        CDiff42WizSheet sheet;
        sheet.InitFromStructure(s);
        EXPECT_EQ(sheet.m_previousJob, c.previous) << c.setting << " " << c.jobState << " " << c.results;
        // A stored 1 or 0 decides directly, even after an ended global run. With no setting, or
        // with -1, the mode is automatic in the rows where no previous job was recognised, and
        // manual where one was.
        EXPECT_EQ(sheet.m_automaticPage.m_automatic, c.automatic) << c.setting << " " << c.jobState << " " << c.results;
    }
}

TEST_F(WizardSheetTest, CompleteStructureIsRefinedLocally)
{
    // Rock salt with both sites placed: Na on 4a and Cl on 4b of F m -3 m.
    CStructure s;
    // Each site has multiplicity 4, and Z is 4 below, so the cell holds one Na and one Cl per
    // formula unit. Both are fully covered by placed atoms, which makes the composition complete.
    CArray<CParm> sites;
    sites.Add(Placed(11, 1, 4, 'a', 0, 0, 0));
    sites.Add(Placed(17, -1, 4, 'b', 0.5f, 0.5f, 0.5f));
    const float cell[6] = {5.64f, 5.64f, 5.64f, 90, 90, 90};
    ASSERT_TRUE(s.DefineStructure("F m -3 m", cell, sites));
    // Z has to be in the job before InitFromStructure, since the formula units decide how many
    // atoms the composition asks for in the cell.
    s.diff42.zValue = 4;
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    ASSERT_EQ(sheet.m_atomsPage.m_placedAtoms.GetSize(), 2);
    EXPECT_EQ(sheet.ClassifyComposition(), CompositionComplete);
    // With nothing left to place, the sheet preselects method 1, the local refinement, where the
    // salt example with no placed atoms gets 0.
    EXPECT_EQ(sheet.m_optimisationPage.m_method, 1);
    EXPECT_EQ(sheet.m_optimisationPage.m_localAllowed, 1);
}

TEST_F(WizardSheetTest, ProfileOnTheWayBackFollowsPeakTriangles)
{
    for (int triangles : {0, 1}) {
        CStructure s;
        ReadSaltExample(s);
        // The starting profile type 3 differs from both expected results, 4 with triangles and 0
        // without, so an untouched field would be noticed.
        s.powder.profileType = 3;
        CDiff42WizSheet sheet;
        sheet.InitFromStructure(s);
        // The replacement has to follow InitFromStructure, which fills the sheet's expert
        // parameters itself and would overwrite values set earlier.
        sheet.m_extraParams = std::make_unique<CDiff42ExtraParams>();
        sheet.m_extraParams->peak_triangles = triangles;
        sheet.m_extraParams->step_size = 0.02;
        sheet.m_extraParams->triangle_base_width = 0.12;
        sheet.ApplyToStructure(s);
        EXPECT_EQ(s.powder.profileType, triangles ? 4 : 0);
        // Step and base width are checked only for triangles, where ApplyToStructure carries them
        // over as the powder pattern's step and peak width: 0.02 and 0.12.
        if (triangles) {
            EXPECT_FLOAT_EQ(s.powder.twoThetaStep, 0.02f);
            EXPECT_FLOAT_EQ(s.powder.fwhm, 0.12f);
        }
        ASSERT_NE(s.diff42.extraParams, nullptr);
        EXPECT_EQ(s.diff42.extraParams->peak_triangles, triangles);
    }
    // No expert parameters in the sheet: the job's go.
    CStructure s;
    ReadSaltExample(s);
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    sheet.m_extraParams.reset();
    sheet.ApplyToStructure(s);
    EXPECT_EQ(s.diff42.extraParams, nullptr);
}

TEST_F(WizardSheetTest, SingleAtomsToAndFromTheParameterList)
{
    // The page works without a sheet around it, as long as the formula units are set first:
    // LoadComposition divides by them and StoreComposition multiplies.
    CDiff42WizComp2Dlg page;
    page.m_formulaUnits = 4;
    // 8 unplaced sodium sites of one atom each are 2 per formula unit.
    CArray<CParm> sites;
    for (int i = 0; i < 8; ++i)
        sites.Add(Site(11, 1, 1));
    // This carbon belongs to rigid body 0, so it must not turn up as a single atom. The
    // composition keeps one row, the sodium, with 8 / 4 = 2.
    CParm molecular = Site(6, 0, 1);
    molecular.rigidBodyIndex = 0;
    sites.Add(molecular);
    page.LoadComposition(sites);
    ASSERT_EQ(page.m_composition.GetSize(), 1);
    EXPECT_FLOAT_EQ(page.m_composition[0].occupancy, 2.0f);

    struct Case {
        const char* name;
        std::vector<int> placedMultiplicities;
        std::vector<float> stored;  // occupancies of the unplaced sites written
    };
    // Two oxygen rows of 1 per formula unit give 2 x 4 = 8 atoms in the cell. A placed atom on a
    // site of multiplicity 4 leaves 4 free, and one on 8 leaves none, so no unplaced entry is
    // written.
    const Case cases[] = {{"nothing placed", {}, {8}}, {"one on 4", {4}, {4}}, {"one on 8", {8}, {}}};
    for (const Case& c : cases) {
        CDiff42WizComp2Dlg oxygen;
        oxygen.m_formulaUnits = 4;
        oxygen.m_composition.Add(Site(8, -2, 1));
        oxygen.m_composition.Add(Site(8, -2, 1));  // two equal rows merge
        for (int m : c.placedMultiplicities)
            oxygen.m_placedAtoms.Add(Placed(8, -2, m, m == 4 ? 'c' : 'e', 0.1f, 0.2f, 0.3f));
        CArray<CParm> out;
        // The return value counts the unplaced and the placed entries together.
        EXPECT_EQ(oxygen.StoreComposition(out), int(c.stored.size() + c.placedMultiplicities.size())) << c.name;
        // Unplaced entries come first in the output, with the number of atoms per cell as their
        // occupancy. The placed ones follow, which is why the last entry is checked for
        // coordinates.
        for (size_t i = 0; i < c.stored.size(); ++i) {
            EXPECT_FLOAT_EQ(out[INT_PTR(i)].occupancy, c.stored[i]) << c.name;
            EXPECT_FALSE(out[INT_PTR(i)].HasCoordinates()) << c.name;
        }
        if (!c.placedMultiplicities.empty()) {
            EXPECT_TRUE(out[out.GetSize() - 1].HasCoordinates()) << c.name;
        }
    }
}

// A source's partly occupied site keeps the number of atoms it stands for: K2SO4 in P 63/m m c
// with O on 4f (occupancy 1) and on 12k (1/3) holds 8 O per cell, 4 per formula unit, of which
// the 4 on 4f stay placed and the 4 of 12k are left free.
TEST_F(WizardSheetTest, PartlyOccupiedSitesKeepTheComposition)
{
    CDiff42WizComp2Dlg page;
    page.m_formulaUnits = 2;
    CArray<CParm> sites;
    sites.Add(Placed(8, -2, 4, 'f', 0.3333f, 0.6667f, 0.04f));
    CParm partial = Placed(8, -2, 12, 'k', 0.2f, 0.4f, 0.05f);
    // The sum is 4 + 12 x 0.333 = 7.996 atoms per cell, or 3.998 per formula unit. The composition
    // must still show 4, so the loading has to even out the rounded occupancy.
    partial.occupancy = 0.333f;
    sites.Add(partial);
    page.LoadComposition(sites);
    ASSERT_EQ(page.m_composition.GetSize(), 1);
    EXPECT_FLOAT_EQ(page.m_composition[0].occupancy, 4.0f);
    ASSERT_EQ(page.m_placedAtoms.GetSize(), 1);
    EXPECT_EQ(page.m_placedAtoms[0].wyckoffLetter, 'f');
    // The partly occupied site is kept in a list of its own, apart from the placed atoms, so it
    // takes nothing from the atoms still free.
    ASSERT_EQ(page.m_partialSites.GetSize(), 1);
    EXPECT_EQ(page.m_partialSites[0].wyckoffLetter, 'k');
    CArray<CParm> out;
    // Of the 8 oxygen atoms in the cell, 4 are covered by the placed site 4f. The other 4 are
    // written first as one entry without coordinates, and the 12k site itself is not written.
    ASSERT_EQ(page.StoreComposition(out), 2);
    EXPECT_FLOAT_EQ(out[0].occupancy, 4.0f);
    EXPECT_FALSE(out[0].HasCoordinates());
    EXPECT_EQ(out[1].wyckoffLetter, 'f');
}

TEST_F(WizardSheetTest, PlacedAtomsBeyondTheCompositionAreRemoved)
{
    // The placed atoms are taken in list order against the number in the cell, 3 x 2 = 6 Si. Site
    // e uses 4, c fills up to 6, and d no longer fits, so earlier entries win over later ones.
    CDiff42WizComp2Dlg page;
    page.m_formulaUnits = 2;
    page.m_composition.Add(Site(14, 4, 3));  // 6 Si in the cell
    page.m_placedAtoms.Add(Placed(14, 4, 4, 'e'));
    page.m_placedAtoms.Add(Placed(8, -2, 2, 'a'));  // no oxygen left in the composition
    page.m_placedAtoms.Add(Placed(14, 4, 2, 'c'));
    page.m_placedAtoms.Add(Placed(14, 4, 2, 'd'));  // 4 + 2 + 2 > 6
    EXPECT_EQ(page.RemoveExcessPlacedAtoms(), 2);
    ASSERT_EQ(page.m_placedAtoms.GetSize(), 2);
    EXPECT_EQ(page.m_placedAtoms[0].wyckoffLetter, 'e');
    EXPECT_EQ(page.m_placedAtoms[1].wyckoffLetter, 'c');
}

TEST_F(WizardSheetTest, JobLocationAndSaveAndQuit)
{
    // The job number is padded to four digits in the folder name, and the job's name gives the
    // script file.
    EXPECT_STREQ(JobScriptPathBelow("/base/", 3, "quartz"), "/base/plk0003/quartz.inp");

    CStructure s;
    ReadSaltExample(s);
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    // Number and name are set before the sheet runs, because the script path checked at the end is
    // built from them.
    sheet.m_jobNumber = 3;
    sheet.m_jobName = "salt";
    sheet.SetWizardMode();
    CString error;
    const CString base = GetJobBaseFolder(error);
    ASSERT_FALSE(base.IsEmpty()) << error.GetString();
    // The start values of -1 differ from the expected 0, so a handler that was never called cannot
    // pass unnoticed.
    int made = -1;
    int again = -1;
    int buttons = 0;
    // The handler runs inside DoModal further down and captures by reference, so the counters and
    // the sheet must stay alive until that call returns.
    HeadlessDialogs().Add([&](CDialog& d) {
        made = sheet.SetupWizardButtons();
        again = sheet.SetupWizardButtons();
        // Each comparison adds 0 or 1, so the sum shows whether the repeated calls have put a
        // second button on the sheet.
        for (CWnd* child : d.Children())
            buttons += child->GetDlgCtrlID() == IDC_SAVE_AND_QUIT;
        CString text;
        d.GetDlgItemText(ID_WIZNEXT, text);
        EXPECT_STREQ(text, "Next >");
        d.GetDlgItemText(IDC_SAVE_AND_QUIT, text);
        EXPECT_STREQ(text, "Save && Quit");
        // Save && Quit sits at the left edge as far in as Cancel sits from the right.
        CRect sheetRect, cancelRect, saveRect;
        d.GetWindowRect(&sheetRect);
        d.GetDlgItem(IDCANCEL)->GetWindowRect(&cancelRect);
        d.GetDlgItem(IDC_SAVE_AND_QUIT)->GetWindowRect(&saveRect);
        EXPECT_EQ(saveRect.Width(), cancelRect.Width());
        EXPECT_EQ(saveRect.top, cancelRect.top);
        EXPECT_GT(saveRect.left, sheetRect.left);
        EXPECT_LT(saveRect.right, cancelRect.left);
        // The click ends the modal loop and passes the button's own ID on as DoModal's result,
        // which lets a caller tell it from Finish and Cancel.
        ClickButton(d, IDC_SAVE_AND_QUIT);
    });
    EXPECT_EQ(sheet.DoModal(), IDC_SAVE_AND_QUIT);
    // The first page made the button; later calls find it there.
    EXPECT_EQ(made, 0);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(buttons, 1);
    // The job folder lies below the engine runs' private base.
    EXPECT_STREQ(sheet.m_scriptPath, base + "plk0003/salt.inp");
}

TEST_F(WizardSheetTest, PeaksOfTheCellRecalculatedOnlyWhenNeeded)
{
    CStructure s;
    ReadSaltExample(s);
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    CDiff42WizDiffDlg& page = sheet.m_diffractionPage;
    // The range limits which reflections are calculated, so it is fixed here to make the (100)
    // line of this cell fall inside it.
    page.m_patternRange[0] = 10;
    page.m_patternRange[1] = 40;
    CPeak assigned;
    assigned.twoThetaObs = 12.6f;
    page.m_assignedPeaks.Add(assigned);
    // One stand-alone peak replaces whatever InitFromStructure calculated. A list that is not
    // empty, together with an unchanged cell, gives the sheet no reason to calculate again.
    page.m_calcPeaks.RemoveAll();
    page.m_calcPeaks.Add(assigned);
    EXPECT_EQ(sheet.RecalcCalculatedPeaks(), 0);

    // The flag alone is enough to force the calculation, although the cell values are the same.
    // The old assignment is dropped because it refers to peaks that have been replaced.
    sheet.m_cellChanged = 1;
    EXPECT_EQ(sheet.RecalcCalculatedPeaks(), 1);
    EXPECT_EQ(page.m_assignedPeaks.GetSize(), 0);
    ASSERT_GT(page.m_calcPeaks.GetSize(), 10);
    // (100) of the monoclinic cell: d = a sin(beta).
    const double d100 = 7.23 * std::sin(104.5 * M_PI / 180);
    // Bragg's law, lambda = 2 d sin(theta), solved for theta, then doubled and turned into
    // degrees.
    const double expected = 2 * std::asin(page.m_wavelength / (2 * d100)) * 180 / M_PI;
    bool found = false;
    // The whole list is searched, so the test does not depend on where (100) stands in it.
    for (INT_PTR i = 0; i < page.m_calcPeaks.GetSize(); ++i)
        found = found || std::fabs(page.m_calcPeaks[i].twoThetaCalc - expected) < 0.01;
    EXPECT_TRUE(found) << expected;

    // A broken calculation keeps the assignment; the application keeps it too.
    const float big[6] = {40, 45, 50, 90, 95, 90};
    std::copy_n(big, 6, sheet.m_cellPage.m_cell);
    // The successful run above emptied the assignment, so a peak is added again to have something
    // that the broken run could lose.
    page.m_assignedPeaks.Add(assigned);
    page.m_patternRange[1] = 90;
    {
        powdertest::BreakingProgress breaking;
        // The third outcome: 0 means nothing was calculated, 1 a new list, and -1 a calculation
        // broken off.
        EXPECT_EQ(sheet.RecalcCalculatedPeaks(), -1);
    }
    EXPECT_EQ(page.m_assignedPeaks.GetSize(), 1);
    {
        powdertest::BreakingProgress breaking;
        sheet.ApplyToStructure(s);
    }
    ASSERT_EQ(s.powder.peakList.GetSize(), 1);
    EXPECT_FLOAT_EQ(s.powder.peakList[0].twoThetaObs, 12.6f);
}

TEST_F(WizardSheetTest, AdvancedSettingsTakenBackOnOkOnly)
{
    // The same edits are made for both buttons, so any difference in the sheet afterwards comes
    // from the button alone.
    for (int button : {IDOK, IDCANCEL}) {
        CDiff42WizSheet sheet;
        sheet.m_tempFactor = 1.3;
        sheet.m_tInit = 0.5;
        sheet.m_diffractionPage.m_profileType = 2;
        HeadlessDialogs().Add([&](CDialog& d) {
            // The cast holds because the only dialog opened in this test is the expert sheet that
            // RunAdvancedSettings starts.
            auto& adv = static_cast<CDiff42AdvSheet&>(d);
            EXPECT_EQ(adv.GetActivePage(), &adv.m_diffractionPage);
            // The wizard sheet has no expert parameters yet, so the dialog works on a set of its
            // own. That is what allows Cancel to leave the wizard's pointer null.
            EXPECT_EQ(adv.m_extraParams->check_peak_positions, 0);
            CEditListCtrl& list = adv.m_diffractionPage.List();
            for (auto [key, text] : {std::pair{81, "1"}, {82, "0.05"}, {83, "0.3"}, {49, ""}}) {
                int row = -1;
                // Rows are found by the key in their item data, not by position, so the test
                // survives a change in the order of the list.
                for (int r = 0; r < list.GetItemCount(); ++r)
                    if (list.GetItemData(r) == DWORD_PTR(key))
                        row = r;
                ASSERT_GE(row, 0) << key;
                list.SetItemText(row, 1, text);
            }
            ClickButton(d, button);
        });
        EXPECT_EQ(sheet.RunAdvancedSettings(2, 0), button == IDOK);
        if (button == IDOK) {
            ASSERT_NE(sheet.m_extraParams, nullptr);
            EXPECT_EQ(sheet.m_extraParams->peak_triangles, 1);
            EXPECT_EQ(sheet.m_extraParams->check_peak_positions, 0);
            // The marker -999, which leaves the factor to the engine, has replaced the 1.3 set
            // before the dialog.
            EXPECT_DOUBLE_EQ(sheet.m_tempFactor, -999.0);
            // Switching the triangles on also sets profile type 4 on the diffraction page, with
            // the step and width entered in rows 82 and 83.
            EXPECT_EQ(sheet.m_diffractionPage.m_profileType, 4);
            EXPECT_FLOAT_EQ(sheet.m_diffractionPage.m_twoThetaStep, 0.05f);
            EXPECT_FLOAT_EQ(sheet.m_diffractionPage.m_fwhm, 0.3f);
        } else {
            // Cancel must leave no trace: no parameter set is created, and factor and profile type
            // keep the values from before.
            EXPECT_EQ(sheet.m_extraParams, nullptr);
            EXPECT_DOUBLE_EQ(sheet.m_tempFactor, 1.3);
            EXPECT_EQ(sheet.m_diffractionPage.m_profileType, 2);
        }
    }
}

}  // namespace
