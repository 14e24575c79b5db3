// Adding atoms played by the user on rock salt: when OK and Apply may be pressed, message 116,
// Apply through the main window as it applies WM_ADDATOMS (sites with translations and an atom
// code, undone again); inserting an atom in the centre of two selected atoms.
#include "buildingfixture.h"

#include "editing/dialogs/addatomsdlg.h"

#include "model/objectinfo.h"

#include "platform/ui/listbox.h"
#include "platform/ui/userinput.h"

#include <cmath>
#include <cstdlib>

using namespace buildingtest;

namespace {

class AddAtomsTest : public BuildingDialogTest {
protected:
    // The index of the site atom at the fractional position, -1 for none.
    int AtomAt(float x, float y, float z)
    {
        const CArray<CAtom>& atoms = Structure().atoms.atoms;
        for (INT_PTR i = 0; i < atoms.GetSize(); ++i) {
            float p[3];
            if (atoms[i].kind == AtomKindSite && Structure().GetFractionalPosition(atoms[i].code, p) &&
                std::fabs(p[0] - x) < 1e-4f && std::fabs(p[1] - y) < 1e-4f && std::fabs(p[2] - z) < 1e-4f)
                return int(i);
        }
        return -1;
    }
};

TEST_F(AddAtomsTest, OkAndApplyWantEveryListChosenOrACode)
{
    CAddAtomsDlg dialog;
    dialog.m_structure = &Structure();
    HeadlessDialogs().Add(IDD_ADD_ATOMS, [&](CDialog& d) {
        auto& sites = *static_cast<CListBox*>(d.GetDlgItem(IDC_ADD_SITES));
        auto& operators = *static_cast<CListBox*>(d.GetDlgItem(IDC_ADD_OPERATORS));
        EXPECT_EQ(2, sites.GetCount());
        EXPECT_EQ(48, operators.GetCount());
        EXPECT_EQ(1, operators.GetSel(0));
        EXPECT_EQ(4, static_cast<CListBox*>(d.GetDlgItem(IDC_ADD_CENTRINGS))->GetCount());
        EXPECT_FALSE(Enabled(d, IDOK));
        EXPECT_FALSE(Enabled(d, IDC_ADD_APPLY));
        ChooseItem(d, IDC_ADD_SITES, 1);
        EXPECT_TRUE(Enabled(d, IDOK));
        EXPECT_TRUE(Enabled(d, IDC_ADD_APPLY));
        // Reset leaves the buttons as they were: OK then finds nothing to add.
        ClickButton(d, IDC_ADD_RESET);
        EXPECT_EQ(0, sites.GetSelCount());
        EXPECT_EQ(1, operators.GetSelCount());
        ClickButton(d, IDOK);
        ASSERT_EQ(1u, MessageTexts().size());
        EXPECT_EQ(CString("At least one atom from the parameter list,\rone symmetry operation or Bravais "
                          "translation\ror at least one atom code must be\rspecified for this operation!"),
                  MessageTexts()[0]);
        TypeText(d, IDC_ADD_CODES, "1455011");
        EXPECT_TRUE(Enabled(d, IDOK));
        TypeText(d, IDC_ADD_CODES, "");
        EXPECT_FALSE(Enabled(d, IDOK));
        TypeText(d, IDC_ADD_RANGE + 1, "128");
        TypeText(d, IDC_ADD_CODES, "1455011, 1545011");
        ClickButton(d, IDOK);
        EXPECT_EQ(CString("Enter an integer between -128 and 127."), MessageTexts().back());
        TypeText(d, IDC_ADD_RANGE + 1, "1");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(CString("1455011, 1545011"), dialog.m_codes);
    EXPECT_EQ(1, dialog.m_range[1]);
    EXPECT_TRUE(dialog.m_selected[0].empty());
    EXPECT_EQ(std::vector<int>{0}, dialog.m_selected[1]);
}

// Apply sends a request the receiver deletes; the atoms it names come into the document with an
// undo step, the dialog stays open for more.
TEST_F(AddAtomsTest, ApplyAddsThroughTheMainWindowAndIsUndone)
{
    ASSERT_EQ(-1, AtomAt(-1, 0, 0));
    ASSERT_EQ(-1, AtomAt(2, 0, 0));
    const int undoBefore = m_doc->GetUndoCount();
    CAddAtomsDlg dialog;
    dialog.m_structure = &Structure();
    HeadlessDialogs().Add(IDD_ADD_ATOMS, [&](CDialog& d) {
        TypeText(d, IDC_ADD_CODES, "1455011");
        ClickButton(d, IDC_ADD_APPLY);
        EXPECT_NE(-1, AtomAt(-1, 0, 0));
        TypeText(d, IDC_ADD_CODES, "");
        ChooseItem(d, IDC_ADD_SITES, 0);
        TypeText(d, IDC_ADD_RANGE, "2");
        TypeText(d, IDC_ADD_RANGE + 1, "2");
        ClickButton(d, IDC_ADD_APPLY);
        EXPECT_TRUE(static_cast<CDialog&>(d).IsRunningModal());
        ClickButton(d, IDCANCEL);
    });
    dialog.DoModal();
    ASSERT_EQ(2u, m_building->m_requests.size());
    EXPECT_EQ(WM_ADDATOMS, m_building->m_requests[0].message);
    EXPECT_EQ(1, m_building->m_requests[0].result);
    EXPECT_EQ(1, m_building->m_requests[1].result);
    EXPECT_NE(-1, AtomAt(2, 0, 0));
    EXPECT_EQ(undoBefore + 2, m_doc->GetUndoCount());
    Undo();
    Undo();
    EXPECT_EQ(-1, AtomAt(-1, 0, 0));
    EXPECT_EQ(-1, AtomAt(2, 0, 0));
}

// The centre of two selected atoms: a new site "Dummy" (then "Dummy1" ...) where none lies, the
// generated site where one does; the atom only with the check box.
TEST_F(AddAtomsTest, InsertAtomAddsASiteOrReusesAGeneratedOne)
{
    struct Case {
        float a[3], b[3];
        int create;
        const char* label;  // proposed
        int sites;  // afterwards
        int created;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0.5f, 0.5f, 0}, 0, "Dummy", 3, 0},  // (0.25, 0.25, 0): a new site alone
        {{0, 0, 0}, {0.5f, 0.5f, 0}, 1, "Dummy1", 3, 1},  // the site made just now, its atom now
        {{0, 0, 0}, {1, 0, 0}, 1, "Dummy1", 3, 0},  // (0.5, 0, 0): Cl's, whose atom is there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const int atoms[2] = {AtomAt(c.a[0], c.a[1], c.a[2]), AtomAt(c.b[0], c.b[1], c.b[2])};
        ASSERT_NE(-1, atoms[0]);
        ASSERT_NE(-1, atoms[1]);
        Structure().ReplaceSelectionOfKind(ObjectAtom, atoms, 1);
        CInsertAtomDlg dialog;
        EXPECT_FALSE(PrepareInsertAtom(Structure(), dialog)) << "one atom selected";
        Structure().ReplaceSelectionOfKind(ObjectAtom, atoms, 2);
        ASSERT_TRUE(PrepareInsertAtom(Structure(), dialog));
        HeadlessDialogs().Add(IDD_INSERT_ATOM, [&](CDialog& d) {
            EXPECT_EQ(CString(c.label), Text(d, IDC_INSERT_LABEL));
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_FLOAT_EQ((c.a[axis] + c.b[axis]) / 2, float(std::atof(Text(d, IDC_INSERT_X + axis))));
            EXPECT_FALSE(Text(d, IDC_INSERT_NOTE).IsEmpty());
            if (!c.create)
                ClickButton(d, IDC_INSERT_CREATE);
            ClickButton(d, IDOK);
        });
        ASSERT_EQ(IDOK, dialog.DoModal());
        const int before = int(Structure().atoms.atoms.GetSize());
        EXPECT_EQ(c.created, InsertAtom(Structure(), dialog));
        EXPECT_EQ(before + c.created, int(Structure().atoms.atoms.GetSize()));
        EXPECT_EQ(c.sites, int(Structure().parms.sites.GetSize()));
    }
    EXPECT_STREQ("Dummy", Structure().parms.sites[2].label);
    EXPECT_NE(-1, AtomAt(0.25f, 0.25f, 0));
}

}  // namespace
