// The fill dialogs played by the user on rock salt: the super cell's kinds, Apply and OK (filled
// through the main window as it applies WM_FILLSUPERCELL, and undone), the box and sphere around
// an atom code with the central atom chosen, the coordination spheres with their request, the
// fixed sphere and the molecule cage.
#include "buildingfixture.h"

#include "editing/dialogs/fillboxdlg.h"
#include "editing/dialogs/filldialogs.h"
#include "editing/dialogs/spheresdlg.h"

#include "model/base/conf.h"
#include "model/tests/rocksalt.h"

#include "platform/ui/button.h"
#include "platform/ui/listbox.h"
#include "platform/ui/userinput.h"

#include <array>

using namespace buildingtest;

namespace {

class FillDialogTest : public BuildingDialogTest {
protected:
    // The fractional positions of the site atoms.
    std::vector<std::array<float, 3>> SitePositions()
    {
        std::vector<std::array<float, 3>> positions;
        const CArray<CAtom>& atoms = Structure().atoms.atoms;
        for (INT_PTR i = 0; i < atoms.GetSize(); ++i)
            if (atoms[i].kind == AtomKindSite && !atoms[i].IsHidden()) {
                std::array<float, 3> p;
                Structure().GetFractionalPosition(atoms[i].code, p.data());
                positions.push_back(p);
            }
        return positions;
    }
};

TEST_F(FillDialogTest, SuperCellKindsAreWidenedByTheEpsilon)
{
    struct Case {
        int kind;
        float epsilon;
        float range[6];
    };
    const Case cases[] = {
        {0, 0.01f, {-0.01f, -0.01f, -0.01f, 1.01f, 1.01f, 1.01f}},
        {1, 0.0f, {-1, 0, 0, 1, 1, 1}},
        {2, 0.0f, {0, -1, 0, 1, 1, 1}},
        {3, 0.0f, {0, 0, -1, 1, 1, 1}},
        {4, 0.1f, {-1.1f, -1.1f, -0.1f, 1.1f, 1.1f, 1.1f}},
        {5, 0.01f, {-1.01f, -1.01f, -1.01f, 1.01f, 1.01f, 1.01f}},
        {6, 0.0f, {-1, -1, -1, 2, 2, 2}},
        {7, -0.01f, {-1.99f, -1.99f, -1.99f, 1.99f, 1.99f, 1.99f}},
    };
    for (const Case& c : cases) {
        float range[6];
        CFillSuperCellDlg::KindRange(c.kind, c.epsilon, range);
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(c.range[i], range[i]) << "kind " << c.kind << " value " << i;
    }
}

// The radio button of a super-cell kind.
int KindButton(int kind)
{
    return kind == 0 ? IDC_SUPER_CELL_KIND : 1010 + kind;
}

// Apply fills at once with the epsilon shown; OK then fills only when Apply did not fill this
// kind above 0 already. The kind 5 of 0.01 fills -1.01..1.01 in the document, undone again.
TEST_F(FillDialogTest, SuperCellApplyFillsThroughTheMainWindowAndOKOnlyWhatIsLeft)
{
    const size_t before = SitePositions().size();
    const int undoBefore = m_doc->GetUndoCount();
    theConf.Build.AutoCell = 0;
    CFillSuperCellDlg dialog;
    EXPECT_EQ(0, dialog.m_kind);
    HeadlessDialogs().Add(IDD_FILL_SUPER_CELL, [&](CDialog& d) {
        EXPECT_EQ(CString("0.01"), Text(d, IDC_SUPER_CELL_EPSILON));
        TypeText(d, IDC_SUPER_CELL_EPSILON, "1");
        ClickButton(d, IDC_FILL_APPLY);
        EXPECT_EQ(CString("Enter a number between -0.999 and 0.999."), MessageTexts().back());
        EXPECT_TRUE(m_building->m_requests.empty());
        TypeText(d, IDC_SUPER_CELL_EPSILON, "0.01");
        ClickButton(d, KindButton(5));
        ClickButton(d, IDC_FILL_CELL_EDGES);
        ClickButton(d, IDC_FILL_APPLY);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(5, dialog.m_kind);
    EXPECT_FALSE(dialog.FillsOnOK());
    EXPECT_EQ(1, theConf.Build.AutoCell) << "Apply stores the cell-edge switch";
    ASSERT_EQ(1u, m_building->m_requests.size());
    const Request& fill = m_building->m_requests[0];
    EXPECT_EQ(WM_FILLSUPERCELL, fill.message);
    EXPECT_EQ(WPARAM(5), fill.wParam);
    EXPECT_FLOAT_EQ(0.01f, fill.epsilon);
    EXPECT_GT(fill.result, 0);
    const auto positions = SitePositions();
    EXPECT_EQ(before + size_t(fill.result), positions.size());
    bool corner = false;
    for (const auto& p : positions)
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(p[size_t(axis)], -1.01f);
            EXPECT_LE(p[size_t(axis)], 1.01f);
            corner = corner || (p[0] < -0.99f && p[1] < -0.99f && p[2] < -0.99f);
        }
    EXPECT_TRUE(corner) << "the Na at -1, -1, -1";
    EXPECT_EQ(undoBefore + 1, m_doc->GetUndoCount());
    Undo();
    EXPECT_EQ(before, SitePositions().size());

    // The unit cell applied and chosen again at OK is filled again; so is another kind.
    struct Case {
        int applied, chosen;
        bool fills;
    };
    for (const Case& c : {Case{0, 0, true}, Case{3, 3, false}, Case{3, 4, true}, Case{-1, 2, true}}) {
        CFillSuperCellDlg again;
        HeadlessDialogs().Add(IDD_FILL_SUPER_CELL, [&](CDialog& d) {
            if (c.applied >= 0) {
                ClickButton(d, KindButton(c.applied));
                ClickButton(d, IDC_FILL_APPLY);
            }
            ClickButton(d, KindButton(c.chosen));
            ClickButton(d, IDOK);
        });
        again.DoModal();
        EXPECT_EQ(c.fills, again.FillsOnOK()) << c.applied << " then " << c.chosen;
    }
}

// A box around an atom code: crystal coordinates around its fractional position, reference
// coordinates around its Cartesian one, view coordinates around its place in the picture; a
// sphere always around the Cartesian one.
TEST_F(FillDialogTest, BoxAndSphereAreCentredOnTheCodesAtom)
{
    CStructure s;
    CArray<CParm> sites;
    RockSaltSites(sites);
    sites[0].xyz[0] = sites[0].xyz[1] = sites[0].xyz[2] = 0.5f;
    sites[1].xyz[0] = 0.25f;
    const float cell[6] = {10, 10, 10, 90, 90, 90};
    ASSERT_TRUE(s.DefineStructure("P 1", cell, sites));
    s.UpdateFromParameters();
    struct Case {
        int coordType;
        float centre;
    };
    for (const Case& c : {Case{0, 0.5f}, Case{1, 5.0f}}) {
        CFillBoxDlg box;
        box.m_structure = &s;
        HeadlessDialogs().Add(IDD_FILL_BOX, [&](CDialog& d) {
            EXPECT_EQ(CString("1555011"), Text(d, IDC_CENTER_CODE));
            ClickButton(d, c.coordType == 0 ? IDC_BOX_CRYSTAL : IDC_BOX_REFERENCE);
            TypeText(d, IDC_BOX_EXTENT, "1");
            TypeText(d, IDC_BOX_EXTENT + 1, "2");
            TypeText(d, IDC_BOX_EXTENT + 2, "3");
            ClickButton(d, IDOK);
        });
        ASSERT_EQ(IDOK, box.DoModal());
        float region[6];
        EXPECT_EQ(c.coordType + 1, box.GetFillRegion(region));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_FLOAT_EQ(c.centre - float(axis + 1), region[axis]);
            EXPECT_FLOAT_EQ(c.centre + float(axis + 1), region[3 + axis]);
        }
    }
    // In view coordinates, unturned about a rotation centre: x and y count from the centre's.
    const float rotationCentre[3] = {1, 2, 3};
    std::copy_n(rotationCentre, 3, s.displayData.rotationCentre);
    CFillBoxDlg view;
    view.m_structure = &s;
    view.m_coordType = 2;
    std::fill_n(view.m_extent, 3, 1.0f);
    HeadlessDialogs().Add(IDD_FILL_BOX, [](CDialog& d) { ClickButton(d, IDOK); });
    ASSERT_EQ(IDOK, view.DoModal());
    float box[6];
    ASSERT_EQ(3, view.GetFillRegion(box));
    const float viewCentre[3] = {4, 3, 5};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(viewCentre[axis] - 1, box[axis], 1e-4f);
        EXPECT_NEAR(viewCentre[axis] + 1, box[3 + axis], 1e-4f);
    }

    CFillSphereDlg sphere;
    sphere.m_structure = &s;
    HeadlessDialogs().Add(IDD_FILL_SPHERE, [&](CDialog& d) {
        ChooseItem(d, IDC_CENTER_SITES, 1);
        EXPECT_EQ(CString("2555011"), Text(d, IDC_CENTER_CODE));
        TypeText(d, IDC_BOX_EXTENT, "0.5");
        TypeText(d, IDC_BOX_EXTENT + 1, "4");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, sphere.DoModal());
    float region[5];
    ASSERT_EQ(4, sphere.GetFillRegion(region));
    const float expected[5] = {2.5f, 5.0f, 5.0f, 0.5f, 4.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(expected[i], region[i], 1e-4f) << i;
}

// A code that names no atom is put back to the selected site; typing a code selects its site;
// the central atom is built from its parts, with '*' for a translation outside -5..+4 and the
// question that resets it.
TEST_F(FillDialogTest, TheAtomCodeIsCheckedAndBuiltInChooseCentralAtom)
{
    CFillBoxDlg box;
    box.m_structure = &Structure();
    HeadlessPrompt().Answer({IDOK, IDNO, IDYES});
    HeadlessDialogs().Add(IDD_FILL_BOX, [&](CDialog& d) {
        auto& sites = *static_cast<CListBox*>(d.GetDlgItem(IDC_CENTER_SITES));
        EXPECT_EQ(0, sites.GetCurSel());
        TypeText(d, IDC_CENTER_CODE, "2565011");
        EXPECT_EQ(1, sites.GetCurSel());
        TypeText(d, IDC_CENTER_CODE, "9555011");
        FocusControl(d, IDC_BOX_EXTENT);
        ASSERT_EQ(1u, MessageTexts().size());
        EXPECT_EQ(CString("Invalid code!\rCode will be reset to current list selection."), MessageTexts()[0]);
        EXPECT_EQ(CString("2555011"), Text(d, IDC_CENTER_CODE));
        HeadlessDialogs().Add(IDD_CHOOSE_CENTER, [&](CDialog& c) {
            EXPECT_EQ(CString("2555011"), Text(c, IDC_CENTER_CODE));
            ChooseItem(c, IDC_CENTER_CENTRING, 1);
            EXPECT_EQ(CString("2555012"), Text(c, IDC_CENTER_CODE));
            ChooseItem(c, IDC_CENTER_OPERATOR, 2);
            TypeText(c, IDC_CENTER_TRANSLATION, "7");
            TypeText(c, IDC_CENTER_TRANSLATION + 2, "-1");
            EXPECT_EQ(CString("2*54032"), Text(c, IDC_CENTER_CODE));
            ClickButton(c, IDOK);
            EXPECT_TRUE(static_cast<CDialog&>(c).IsRunningModal()) << "No keeps it open";
            ClickButton(c, IDOK);
        });
        ClickButton(d, IDC_CENTER_SELECT);
        EXPECT_EQ(CString("2554032"), Text(d, IDC_CENTER_CODE));
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, box.DoModal());
    EXPECT_EQ(CString("One or more of the integer cell translation values\rare out of range [-5 .. +4].\rReset cell "
                      "translation values?"),
              MessageTexts()[1]);
    EXPECT_EQ(CString("2554032"), box.m_code);
}

// The first opening selects every type; Apply sends the chosen types and cycles; only a change of
// the lists' selection after Apply makes OK fill again.
TEST_F(FillDialogTest, CoordinationSpheresApplyTheirRecordAndRememberTheRule)
{
    CSpheresDlg spheres;
    spheres.m_structure = &Structure();
    HeadlessDialogs().Add(IDD_FILL_SPHERES, [&](CDialog& d) {
        auto& central = *static_cast<CListBox*>(d.GetDlgItem(IDC_SPHERES_CENTRAL));
        auto& ligand = *static_cast<CListBox*>(d.GetDlgItem(IDC_SPHERES_LIGAND));
        EXPECT_EQ(2, central.GetSelCount());
        EXPECT_EQ(2, ligand.GetSelCount());
        EXPECT_EQ(CString("1"), Text(d, IDC_SPHERES_CYCLES));
        ChooseItem(d, IDC_SPHERES_CENTRAL, 0);
        TypeText(d, IDC_SPHERES_CYCLES, "100");
        ClickButton(d, IDC_FILL_APPLY);
        EXPECT_EQ(CString("Enter an integer between 1 and 99."), MessageTexts().back());
        TypeText(d, IDC_SPHERES_CYCLES, "2");
        ClickButton(d, IDC_FILL_APPLY);
        TypeText(d, IDC_SPHERES_CYCLES, "3");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, spheres.DoModal());
    ASSERT_EQ(1u, m_building->m_requests.size());
    const Request& fill = m_building->m_requests[0];
    EXPECT_EQ(WM_FILLSPHERES, fill.message);
    EXPECT_EQ(std::vector<int>{0}, fill.central);
    EXPECT_EQ((std::vector<int>{0, 1}), fill.ligand);
    EXPECT_EQ(2, fill.cycles);
    EXPECT_GT(fill.result, 0);
    EXPECT_FALSE(spheres.FillsOnOK()) << "only the cycles changed";
    EXPECT_EQ(3, spheres.m_cycles);

    Structure().build.centralTypes.RemoveAll();
    Structure().build.centralTypes.Add(1);
    CSpheresDlg again;
    again.m_structure = &Structure();
    HeadlessDialogs().Add(IDD_FILL_SPHERES, [&](CDialog& d) {
        auto& central = *static_cast<CListBox*>(d.GetDlgItem(IDC_SPHERES_CENTRAL));
        EXPECT_EQ(1, central.GetSelCount());
        EXPECT_EQ(1, central.GetSel(1)) << "the remembered type";
        ClickButton(d, IDC_FILL_APPLY);
        ChooseItem(d, IDC_SPHERES_LIGAND, 1);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, again.DoModal());
    EXPECT_TRUE(again.FillsOnOK());
    EXPECT_EQ(1, again.m_ligand.GetSize());
}

// The cage's fields of an inactive cage are disabled and follow its check box; the fixed sphere
// keeps to its limits.
TEST_F(FillDialogTest, CageAndFixedSphere)
{
    CCageDlg cage;
    cage.SetMask(2);
    cage.m_depth = 12;
    std::copy_n(theConf.Build.MolBoundaries, 17, cage.m_values);
    HeadlessDialogs().Add(IDD_CAGE, [&](CDialog& d) {
        EXPECT_FALSE(Enabled(d, IDC_CAGE_FIRST_VALUE));
        EXPECT_TRUE(Enabled(d, IDC_CAGE_FIRST_VALUE + 6));
        EXPECT_FALSE(Enabled(d, IDC_CAGE_FIRST_VALUE + 16));
        ClickButton(d, IDC_CAGE_CRYSTAL + 2);
        EXPECT_TRUE(Enabled(d, IDC_CAGE_FIRST_VALUE + 16));
        ClickButton(d, IDC_CAGE_CRYSTAL + 1);
        EXPECT_FALSE(Enabled(d, IDC_CAGE_FIRST_VALUE + 11));
        TypeText(d, IDC_CAGE_FIRST_VALUE + 16, "7.5");
        TypeText(d, IDC_CAGE_DEPTH, "0");
        ClickButton(d, IDOK);
        EXPECT_EQ(CString("Enter an integer between 1 and 128."), MessageTexts().back());
        TypeText(d, IDC_CAGE_DEPTH, "20");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, cage.DoModal());
    EXPECT_EQ(4, cage.Mask());
    EXPECT_EQ(20, cage.m_depth);
    EXPECT_FLOAT_EQ(7.5f, cage.m_values[16]);
    EXPECT_FLOAT_EQ(theConf.Build.MolBoundaries[9], cage.m_values[9]);

    CFixedSphereDlg fixed;
    EXPECT_FLOAT_EQ(2.5f, fixed.m_radii[1]);
    HeadlessDialogs().Add(IDD_FIXED_SPHERE, [&](CDialog& d) {
        TypeText(d, IDC_FIXED_RMIN, "-1");
        ClickButton(d, IDOK);
        EXPECT_EQ(CString("Enter a number between 0 and 999999."), MessageTexts().back());
        TypeText(d, IDC_FIXED_RMIN, "1");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, fixed.DoModal());
    EXPECT_FLOAT_EQ(1.0f, fixed.m_radii[0]);
}

}  // namespace
