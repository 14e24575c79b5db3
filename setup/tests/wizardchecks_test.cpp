// The wizard refuses what the engine cannot run: a cell that is none stops the cell page, a
// pattern range without reflections stops the diffraction page, and Start is refused with the
// reason; the summary's warnings list what is doubtful.
#include "setup/tests/wizardfixture.h"

#include "model/tests/rocksalt.h"

#include "platform/ui/userinput.h"

#include <cstring>
#include <functional>

using namespace wizardtest;

namespace {

// Runs the wizard without a screen and checks where it stops: on the cell page, on the diffraction
// page and at Start. A test fills a sheet from a structure, and Run queues a script that the modal
// sheet executes while it is open; the script types, clicks and finally closes the sheet. The
// messages shown meanwhile gather in HeadlessPrompt, so the tests clear it before a case and read
// it after the run. The space-group angles are checked without opening the sheet, by calling
// CellProblem directly.
class WizardChecksTest : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // With the welcome page off the sheet opens on the cell page. The cell test relies on
        // this: it types into that page without selecting it first.
        m_app.WriteProfileInt("Structure Solution Wizard", "ShowWelcomePage", 0);
    }
    // The script has to be queued before DoModal, which returns only when the sheet closes. That
    // is also why capturing script and sheet by reference is enough. A script must end the run
    // itself, with Cancel or an accepted Finish.
    INT_PTR Run(CDiff42WizSheet& sheet, const std::function<void(CDiff42WizSheet&)>& script)
    {
        sheet.SetWizardMode();
        HeadlessDialogs().Add([&](CDialog&) { script(sheet); });
        return sheet.DoModal();
    }
    // Rock salt's cell in P 1 with nothing in it and no diffraction data.
    static void EmptyCubicCell(CStructure& s)
    {
        CArray<CParm> none;
        s.DefineStructure("P 1", RockSaltCell, none);
        // The cases that need the data checks switch diffraction on again by setting the sheet's
        // m_noDiffraction to 0.
        s.diff42.energyOnly = 1;
    }
    // Gives an empty string when nothing was shown, so that a test expecting a message fails on
    // its comparison instead of calling back() on an empty list.
    static CString LastMessage()
    {
        const auto& messages = HeadlessPrompt().Messages();
        return messages.empty() ? CString() : messages.back().text;
    }
};

TEST_F(WizardChecksTest, CellPageKeepsValuesThatMakeNoCell)
{
    struct Case {
        // Kept as typed text, not as numbers, so that a case can leave a field empty.
        const char* values[6];
        const char* message;  // the start of the message; null: the page is left
    };
    // Angles of 60, 60 and 120 make a flat cell, since 60 + 60 is just 120 and the volume is 0;
    // 100 + 100 + 170 = 370 is more than the full turn of 360. The last case is accepted as a
    // triclinic cell: 80 + 100 + 110 = 290, and no angle reaches the sum of the other two.
    const Case cases[] = {
        {{"0", "5.64", "5.64", "90", "90", "90"}, "The cell lengths must be greater than 0 (a = 0, b = 5.64,"},
        {{"5.64", "5.64", "0", "90", "90", "90"}, "The cell lengths must be greater than 0"},
        {{"5.64", "5.64", "5.64", "60", "60", "120"}, "The angles alpha = 60, beta = 60 and gamma = 120 deg. do not"},
        {{"5.64", "5.64", "5.64", "100", "100", "170"}, "The angles alpha = 100"},
        {{"5.64", "5.64", "5.64", "0", "90", "90"}, "The angles alpha = 0"},
        {{"5.64", "", "5.64", "90", "90", "90"}, "Enter all six cell parameters"},
        {{"5.64", "5.64", "7", "90", "90", "120"}, nullptr},
        {{"5.64", "6", "7", "80", "100", "110"}, nullptr},
    };
    CStructure s;
    EmptyCubicCell(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.values[0]) + " " + c.values[2] + " " + c.values[3] + " " + c.values[5]);
        HeadlessPrompt().Clear();
        CDiff42WizSheet sheet;
        sheet.InitFromStructure(s);
        Run(sheet, [&](CDiff42WizSheet& d) {
            for (int i = 0; i < 6; ++i)
                TypeText(sheet.m_cellPage, IDC_WIZ_CELL_A + i, c.values[i]);
            ClickButton(d, ID_WIZNEXT);
            // A refused cell keeps the cell page active, an accepted one leads to the molecule
            // page. The casts give both branches of the conditional one pointer type.
            EXPECT_EQ(d.GetActivePage(), c.message ? static_cast<CPropertyPage*>(&sheet.m_cellPage)
                                                   : static_cast<CPropertyPage*>(&sheet.m_moleculePage));
            ClickButton(d, IDCANCEL);
        });
        if (c.message) {
            EXPECT_EQ(HeadlessPrompt().Messages().size(), 1u);
            EXPECT_EQ(LastMessage().Find(c.message), 0) << LastMessage().GetString();
        } else {
            EXPECT_TRUE(HeadlessPrompt().Messages().empty()) << LastMessage().GetString();
        }
    }
}

TEST_F(WizardChecksTest, AnAngleTheSpaceGroupFixesMustHaveItsValue)
{
    struct Case {
        // The space group's number times 100: 1400 is number 14, P 1 21/c 1, and 100 is P 1, which
        // fixes no angle.
        int code;
        float angles[3];
        const char* problem;  // the start of the refusal; null: the cell is taken
    };
    // An angle may be off by a rounding error: 90.004 passes for 90, while 91 is refused. In P 1
    // 21/c 1 beta is free, so 100 is taken there but not for gamma.
    const Case cases[] = {
        {1400, {90, 100, 90}, nullptr},
        {1400, {90, 100, 100}, "The space group P 1 21/c 1 fixes gamma at 90 deg., but the cell has 100 deg."},
        {1400, {95, 100, 90}, "The space group P 1 21/c 1 fixes alpha at 90"},
        {6200, {90, 90, 90.004f}, nullptr},
        {6200, {90, 91, 90}, "The space group P 21/n 21/m 21/a fixes beta at 90"},
        {19400, {90, 90, 120}, nullptr},
        {19400, {90, 90, 90}, "The space group P 63/m 2/m 2/c fixes gamma at 120"},
        {100, {80, 100, 110}, nullptr},
    };
    CStructure s;
    EmptyCubicCell(s);
    for (const Case& c : cases) {
        CDiff42WizSheet sheet;
        sheet.InitFromStructure(s);
        CSymmetry group;
        group.SetCode(c.code);
        // The sheet holds the group twice, as a code and as the symbol on the cell page, so both
        // are set to agree.
        sheet.m_spaceGroupCode = c.code;
        sheet.m_cellPage.m_spaceGroupText = group.hermannMauguin;
        // The lengths differ even for P 63/m 2/m 2/c, whose case with gamma at 120 expects no
        // problem: this test is about the angles alone.
        const float cell[6] = {5, 6, 7, c.angles[0], c.angles[1], c.angles[2]};
        std::copy(cell, cell + 6, sheet.m_cellPage.m_cell);
        const CString problem = sheet.CellProblem();
        SCOPED_TRACE(std::to_string(c.code) + ": " + problem.GetString());
        if (c.problem)
            EXPECT_EQ(problem.Find(c.problem), 0);
        else
            EXPECT_TRUE(problem.IsEmpty());
    }
}

// At about 1.54 Angstroms a reflection at 1.5 deg. would need a lattice spacing near 59 Angstroms,
// far more than the salt cell offers, so the range 1..1.5 holds none.
TEST_F(WizardChecksTest, DiffractionPageKeepsARangeWithoutReflections)
{
    CStructure s;
    ReadSaltExample(s);
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    // Observed peaks must be there, or the page could refuse for want of data and not because of
    // the range.
    ASSERT_GT(sheet.m_diffractionPage.m_observedPeaks.GetSize(), 0);
    Run(sheet, [&](CDiff42WizSheet& d) {
        CDiff42WizDiffDlg& page = sheet.m_diffractionPage;
        ASSERT_TRUE(d.SetActivePage(&page));
        // A range below the cell's first reflection.
        page.m_patternRange[0] = 1.0f;
        page.m_patternRange[1] = 1.5f;
        // The cell itself is not touched; the flag makes Next work out the calculated peaks anew
        // for the changed range.
        sheet.m_cellChanged = 1;
        ClickButton(d, ID_WIZNEXT);
        EXPECT_EQ(d.GetActivePage(), &page);
        ClickButton(d, IDCANCEL);
    });
    ASSERT_FALSE(HeadlessPrompt().Messages().empty());
    EXPECT_EQ(LastMessage().Find("No reflections lie in the 2theta range 1..1.5 deg."), 0) << LastMessage().GetString();
    EXPECT_EQ(sheet.m_diffractionPage.m_calcPeaks.GetSize(), 0);
}

// Doubt and refusal are separate: an overfull cell is doubtful but starts, missing data are
// refused without a warning, and a cell filled beyond 150% gives both. A case that expects no
// doubt requires the warnings to be empty.
TEST_F(WizardChecksTest, SummaryListsDoubtsAndStartIsRefusedWithTheReason)
{
    struct Case {
        const char* name;
        std::function<void(CDiff42WizSheet&)> setUp;
        const char* doubt;  // part of the warnings; null for none
        const char* refusal;  // part of the refusal; null: Start runs
    };
    const auto saltAtoms = [](CDiff42WizSheet& sheet) {
        sheet.m_atomsPage.m_composition.Add(Site(11, 1, 1));
        sheet.m_atomsPage.m_composition.Add(Site(17, -1, 1));
        sheet.m_atomsPage.m_formulaUnits = 4;
        // Running without a potential keeps the warning about missing pair parameters out of the
        // cases that are not about it.
        sheet.m_potentialPage.m_potentialIndex = 3;
        sheet.m_noPotential = 1;
    };
    // Salt's atoms with z formula units: 17 cubic angstroms an atom in a cell of 179.4.
    const auto saltUnits = [&](int z) {
        // z is copied because the returned function is called after saltUnits has returned;
        // saltAtoms lives as long as the test, so a reference will do. Six units are 12 atoms, 12
        // x 17 = 204 cubic angstroms in 179.4: a doubt. Eight are 16 atoms and 272, past the 150%
        // that stops Start.
        return [&saltAtoms, z](CDiff42WizSheet& sheet) {
            saltAtoms(sheet);
            sheet.m_atomsPage.m_formulaUnits = z;
            sheet.m_spaceFillingMethod = 1;
        };
    };
    const Case cases[] = {
        {"sound", saltAtoms, nullptr, nullptr},
        {"overfull", saltUnits(6), "The atoms fill 113% of the cell: more than fits", nullptr},
        {"beyond any crystal", saltUnits(8), "The atoms fill 151% of the cell; no crystal fills more than 150%",
         "The atoms fill 151% of the cell; no crystal"},
        // Two molecules of ten carbons per asymmetric unit of a group of multiplicity 8.
        {"far beyond any crystal",
         [&](CDiff42WizSheet& sheet) {
             saltAtoms(sheet);
             // saltAtoms is called for its potential settings; its atoms go, so that the molecules
             // alone fill the cell. That makes 2 x 10 x 8 = 160 carbons in 179.4 cubic angstroms.
             sheet.m_atomsPage.m_composition.RemoveAll();
             sheet.m_moleculePage.m_molecules.Add(
                 Molecule("big", 2,
                          {RigidAtom(6), RigidAtom(6), RigidAtom(6), RigidAtom(6), RigidAtom(6), RigidAtom(6),
                           RigidAtom(6), RigidAtom(6), RigidAtom(6), RigidAtom(6)}));
             sheet.m_generalMultiplicity = 8;
             sheet.m_spaceFillingMethod = 1;
         },
         "% of the cell; no crystal fills more than 150%", "no crystal fills more than 150%"},
        // The summary says what the engine does with a site that atoms fill in part.
        {"partly occupied site",
         [&](CDiff42WizSheet& sheet) {
             saltAtoms(sheet);
             // Twelve positions filled to a third hold 12 / 3 = 4 chlorines, as many as the four
             // formula units need.
             CParm site = Site(17, -1, 1);
             std::strcpy(site.label, "Cl1");
             site.multiplicity = 12;
             site.wyckoffLetter = 'k';
             site.occupancy = 1.0f / 3;
             sheet.m_atomsPage.m_partialSites.Add(site);
         },
         "Partly occupied: Cl1 (12k, occupancy 0.333). The engine moves whole atoms", nullptr},
        {"pairs without parameters",
         [&](CDiff42WizSheet& sheet) {
             saltAtoms(sheet);
             sheet.m_noPotential = 0;
             sheet.m_potentialPage.m_potentialIndex = 1;
             // The atom types follow from the composition, so they are built after the atoms were
             // added; the status text needs their pairs.
             sheet.BuildAtomTypes();
         },
         "Lennard-Jones Potential Parameters not available for the following", nullptr},
        {"nothing to place", [](CDiff42WizSheet&) {}, nullptr, "Nothing to place"},
        {"no data",
         [&](CDiff42WizSheet& sheet) {
             saltAtoms(sheet);
             sheet.m_noDiffraction = 0;
         },
         nullptr, "Diffraction data are used but none are defined"},
        {"no reflections",
         [&](CDiff42WizSheet& sheet) {
             saltAtoms(sheet);
             sheet.m_noDiffraction = 0;
             CDiff42WizDiffDlg& data = sheet.m_diffractionPage;
             // One observed peak inside the range gets the case past the check for undefined data,
             // so that the missing reflections are what is refused. The first spacing of the cube,
             // 5.64 Angstroms, lies near 15.7 deg.
             data.m_observedPeaks.Add(CPeakObs{});
             data.m_observedPeaks[0].twoTheta = 1.2f;
             data.m_patternRange[0] = 1.0f;
             data.m_patternRange[1] = 1.5f;
             data.m_wavelength = 1.5406;
         },
         "No reflections lie in the 2theta range 1..1.5 deg.", "No reflections lie in the 2theta range"},
    };
    CStructure s;
    EmptyCubicCell(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessPrompt().Clear();
        CDiff42WizSheet sheet;
        sheet.InitFromStructure(s);
        c.setUp(sheet);
        CString warnings;
        const INT_PTR result = Run(sheet, [&](CDiff42WizSheet& d) {
            CDiff42WizFinalDlg& summary = sheet.m_summaryPage;
            ASSERT_TRUE(d.SetActivePage(&summary));
            // The text is read while the page's window exists and kept outside the script for the
            // checks after the run.
            warnings = TextOf(summary, IDC_SUMMARY_WARNINGS);
            ClickButton(d, ID_WIZFINISH);
            // A refused Start leaves the sheet open on the summary; it is cancelled here so that
            // DoModal returns, with a result other than ID_WIZFINISH.
            if (d.IsRunningModal()) {
                EXPECT_EQ(d.GetActivePage(), &summary);
                ClickButton(d, IDCANCEL);
            }
        });
        if (c.doubt)
            EXPECT_GE(warnings.Find(c.doubt), 0) << warnings.GetString();
        else
            EXPECT_TRUE(warnings.IsEmpty()) << warnings.GetString();
        if (c.refusal) {
            EXPECT_NE(result, ID_WIZFINISH);
            EXPECT_EQ(LastMessage().Find("The structure solution cannot start:\n"), 0) << LastMessage().GetString();
            EXPECT_GE(LastMessage().Find(c.refusal), 0) << LastMessage().GetString();
        } else {
            EXPECT_EQ(result, ID_WIZFINISH);
        }
    }
}

}  // namespace
