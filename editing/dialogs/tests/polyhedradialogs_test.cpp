// The polyhedra dialogs played by the user on rock salt: the choice of the way, the add dialog's
// remembered selections, hidden central list, limits and Apply flag, the build dialog's
// candidates, the design of new polyhedra saved as the default, and the polyhedra the add
// dialog's choice makes around Na: octahedra, undone again.
#include "buildingfixture.h"

#include "editing/dialogs/polyhedradialogs.h"

#include "editing/polyhedra.h"
#include "model/base/conf.h"
#include "picture/dialogs/designpages.h"
#include "picture/dialogs/polyhedronsheet.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"
#include "platform/ui/userinput.h"

using namespace buildingtest;

namespace {

class PolyhedraDialogTest : public BuildingDialogTest {
protected:
    static CListBox& List(CDialog& d, int id) { return *static_cast<CListBox*>(d.GetDlgItem(id)); }
    // The add dialog as its command fills it from the settings.
    void Prepare(CAddPolyhedraDlg& dialog)
    {
        dialog.m_structure = &Structure();
        dialog.m_sphereType = theConf.Polyhedra.SphereType;
        dialog.m_rmin = theConf.Polyhedra.FixedSphere[0];
        dialog.m_rmax = theConf.Polyhedra.FixedSphere[1];
        dialog.m_epsilon = theConf.Polyhedra.Epsilon;
    }
};

TEST_F(PolyhedraDialogTest, TheWayToBuildIsChosen)
{
    CPolyhedraChooseDlg choose;
    HeadlessDialogs().Add(IDD_POLYHEDRA_CHOOSE, [](CDialog& d) {
        EXPECT_EQ(BST_CHECKED, d.IsDlgButtonChecked(IDC_CHOOSE_CENTRAL));
        ClickButton(d, IDC_POLY_FIXED);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, choose.DoModal());
    EXPECT_EQ(1, choose.m_choice);
}

// The selections are remembered from one opening to the next; none remembered selects every
// type. Epsilon keeps to 0..90; the fixed sphere's radii follow its button; Apply reads the
// values and waits for the next change.
TEST_F(PolyhedraDialogTest, AddDialogRemembersItsSelectionsAndKeepsItsLimits)
{
    CAddPolyhedraDlg dialog;
    Prepare(dialog);
    HeadlessDialogs().Add(IDD_ADD_POLYHEDRA, [&](CDialog& d) {
        EXPECT_EQ(2, List(d, IDC_POLY_CENTRAL).GetSelCount());
        EXPECT_EQ(2, List(d, IDC_POLY_LIGAND).GetSelCount());
        EXPECT_FALSE(Enabled(d, IDC_POLY_RMIN));
        ClickButton(d, IDC_POLY_FIXED);
        EXPECT_TRUE(Enabled(d, IDC_POLY_RMAX));
        ChooseItem(d, IDC_POLY_CENTRAL, 0);
        ChooseItem(d, IDC_POLY_LIGAND, 1);
        TypeText(d, IDC_POLY_EPSILON, "120");
        ClickButton(d, IDC_POLY_APPLY);
        EXPECT_EQ(CString("Enter a number between 0 and 90."), MessageTexts().back());
        EXPECT_EQ(0, dialog.m_applied);
        TypeText(d, IDC_POLY_EPSILON, "5");
        ClickButton(d, IDC_POLY_APPLY);
        EXPECT_EQ(1, dialog.m_applied);
        EXPECT_FALSE(Enabled(d, IDC_POLY_APPLY));
        TypeText(d, IDC_POLY_RMAX, "3");
        EXPECT_EQ(0, dialog.m_applied);
        EXPECT_TRUE(Enabled(d, IDC_POLY_APPLY));
        ClickButton(d, IDC_POLY_APPLY);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(1, dialog.m_sphereType);
    EXPECT_FLOAT_EQ(5.0f, dialog.m_epsilon);
    EXPECT_FLOAT_EQ(3.0f, dialog.m_rmax);
    EXPECT_EQ(0, dialog.m_applied) << "OK is a command too";
    EXPECT_EQ(std::vector<int>{0}, dialog.m_central);
    EXPECT_EQ(std::vector<int>{1}, dialog.m_ligand);

    // The next opening: the remembered types; the central list gone while atoms are selected,
    // and the selected atoms named as the centres in its place; a cleared ligand list selects
    // every type the time after.
    dialog.m_selectedAtoms = 3;
    HeadlessDialogs().Add(IDD_ADD_POLYHEDRA, [&](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(IDC_POLY_CENTRAL)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(IDC_POLY_CENTRAL_LABEL)->IsWindowVisible());
        CString centres;
        d.GetDlgItem(IDC_POLY_SELECTED_CENTRES)->GetWindowText(centres);
        EXPECT_TRUE(d.GetDlgItem(IDC_POLY_SELECTED_CENTRES)->IsWindowVisible());
        EXPECT_NE(-1, centres.Find("the 3 selected atom(s)")) << centres.GetString();
        EXPECT_EQ(1, List(d, IDC_POLY_LIGAND).GetSelCount());
        EXPECT_EQ(1, List(d, IDC_POLY_LIGAND).GetSel(1));
        List(d, IDC_POLY_LIGAND).SetSel(-1, FALSE);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_TRUE(dialog.m_ligand.empty());
    EXPECT_EQ(std::vector<int>{0}, dialog.m_central);
    dialog.m_selectedAtoms = 0;
    HeadlessDialogs().Add(IDD_ADD_POLYHEDRA, [&](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(IDC_POLY_SELECTED_CENTRES)->IsWindowVisible());
        EXPECT_EQ(2, List(d, IDC_POLY_LIGAND).GetSelCount());
        EXPECT_EQ(1, List(d, IDC_POLY_CENTRAL).GetSelCount());
        ClickButton(d, IDCANCEL);
    });
    dialog.DoModal();
}

// The candidates around the centre with their site, symmetry and distance, then a new dummy atom;
// epsilon up to 180.
TEST_F(PolyhedraDialogTest, BuildDialogOffersTheAtomsAroundTheCentreAndANewDummy)
{
    CBuildPolyhedronDlg dialog;
    dialog.m_structure = &Structure();
    const float centre[3] = {0, 0, 0};
    ASSERT_EQ(7, Structure().FindNeighboursInRange(dialog.m_candidates, centre, 0.0f, 3.0f));
    dialog.m_epsilon = 1.0f;
    HeadlessDialogs().Add(IDD_BUILD_POLYHEDRON, [&](CDialog& d) {
        auto& list = *static_cast<CComboBox*>(d.GetDlgItem(IDC_POLY_CENTRAL));
        ASSERT_EQ(8, list.GetCount());
        EXPECT_EQ(0, list.GetCurSel());
        CString first, second, last, operation;
        list.GetLBText(0, first);
        list.GetLBText(1, second);
        list.GetLBText(7, last);
        Structure().GetSymmetryOperatorText(dialog.m_candidates[0].code, operation);
        EXPECT_EQ("'Na1' ... (" + operation + ") ... 0.0000 \xc5", first);
        EXPECT_EQ(0, second.Find("'Cl1' ... ("));
        EXPECT_EQ(second.GetLength() - 8, second.Find("2.8200 \xc5"));
        EXPECT_EQ(CString("<New Dummy Atom>"), last);
        TypeText(d, IDC_POLY_EPSILON, "181");
        ClickButton(d, IDOK);
        EXPECT_EQ(CString("Enter a number between 0 and 180."), MessageTexts().back());
        TypeText(d, IDC_POLY_EPSILON, "120");
        ChooseItem(d, IDC_POLY_CENTRAL, 7);
        ClickButton(d, IDC_POLY_OVERWRITE);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(7, dialog.m_choice) << "the new dummy atom";
    EXPECT_FLOAT_EQ(120.0f, dialog.m_epsilon);
    EXPECT_EQ(1, dialog.m_overwrite);

    CBuildPolyhedronDlg none;
    none.m_structure = &Structure();
    HeadlessDialogs().Add(IDD_BUILD_POLYHEDRON, [&](CDialog& d) {
        auto& list = *static_cast<CComboBox*>(d.GetDlgItem(IDC_POLY_CENTRAL));
        EXPECT_EQ(1, list.GetCount());
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, none.DoModal());
    EXPECT_EQ(0, none.m_choice);
}

// "Design..." edits the design of new polyhedra: after OK it is the default design, with the
// use of the central atom's colour; Cancel keeps both.
TEST_F(PolyhedraDialogTest, DesignSavesTheDefaultDesign)
{
    theConf.Polyhedra.UseAtomColor = 1;
    const float thickness = theConf.Polyhedra.EdgeThick;
    CAddPolyhedraDlg dialog;
    Prepare(dialog);
    HeadlessDialogs().Add(IDD_ADD_POLYHEDRA, [&](CDialog& d) {
        HeadlessDialogs().Add([&](CDialog& sheet) {
            CPolyhedronDesignDlg& page = static_cast<CPolyhedronSheet&>(sheet).m_designPage;
            EXPECT_EQ(BST_CHECKED, page.IsDlgButtonChecked(IDC_POLYHEDRON_USE_ATOM_COLOR));
            TypeText(page, IDC_DESIGN_EDGE_THICKNESS, "0.5");
            ClickButton(page, IDC_POLYHEDRON_USE_ATOM_COLOR);
            ClickButton(sheet, IDCANCEL);
        });
        ClickButton(d, IDC_POLY_DESIGN);
        EXPECT_EQ(1, theConf.Polyhedra.UseAtomColor);
        EXPECT_FLOAT_EQ(thickness, theConf.Polyhedra.EdgeThick);
        HeadlessDialogs().Add([&](CDialog& sheet) {
            CPolyhedronDesignDlg& page = static_cast<CPolyhedronSheet&>(sheet).m_designPage;
            TypeText(page, IDC_DESIGN_EDGE_THICKNESS, "0.5");
            ClickButton(page, IDC_POLYHEDRON_USE_ATOM_COLOR);
            ClickButton(sheet, IDOK);
        });
        ClickButton(d, IDC_POLY_DESIGN);
        ClickButton(d, IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(0, theConf.Polyhedra.UseAtomColor);
    EXPECT_FLOAT_EQ(0.5f, theConf.Polyhedra.EdgeThick);
    CPolyhedron fresh;
    EXPECT_FLOAT_EQ(0.5f, fresh.EdgeThick);
}

// The add dialog's choice, generic spheres around the Na type, made as the command makes it:
// octahedra of six Cl each, undone again.
TEST_F(PolyhedraDialogTest, PolyhedraAroundSodiumAreOctahedra)
{
    CAddPolyhedraDlg dialog;
    Prepare(dialog);
    HeadlessDialogs().Add(IDD_ADD_POLYHEDRA, [&](CDialog& d) {
        ChooseItem(d, IDC_POLY_CENTRAL, 0);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    ASSERT_EQ(0, dialog.m_sphereType);
    m_doc->SaveUndoStep(41);
    CStructure& s = Structure();
    const int made = s.AddPolyhedraAroundTypes(int(dialog.m_central.size()), dialog.m_central.data(), nullptr,
                                               dialog.m_epsilon, dialog.m_overwrite);
    ASSERT_GT(made, 0);
    ASSERT_EQ(made, int(s.polyhedra.polyhedra.GetSize()));
    for (INT_PTR i = 0; i < s.polyhedra.polyhedra.GetSize(); ++i) {
        const CPolyhedron& p = s.polyhedra.polyhedra[i];
        EXPECT_EQ(0, s.atoms.atoms[p.CentralAtom].typeIndex) << "Na";
        EXPECT_EQ(8, p.Faces.GetSize());
        std::vector<int> corners(size_t(8 * p.Faces.GetSize()));
        ASSERT_EQ(6, p.GetVertexAtoms(corners.data()));
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(1, s.atoms.atoms[corners[size_t(k)]].typeIndex) << "Cl";
    }
    Undo();
    EXPECT_EQ(0, Structure().polyhedra.polyhedra.GetSize());
}

}  // namespace
