// The building filter played by the user on rock salt: types derived from sites and sites from
// types, the buttons' enabling, the exclusion arrays, and a filter excluding Cl that keeps the
// next fill free of chlorine.
#include "buildingfixture.h"

#include "editing/dialogs/filterdlg.h"

#include "platform/ui/listbox.h"
#include "platform/ui/userinput.h"

using namespace buildingtest;

namespace {

constexpr int Na = 0, Cl = 1;  // sites and types alike

class FilterTest : public BuildingDialogTest {
protected:
    static CListBox& List(CDialog& d, int id) { return *static_cast<CListBox*>(d.GetDlgItem(id)); }
    // A click on a line, which toggles it.
    static void ClickLine(CDialog& d, int id, int line)
    {
        RECT rect;
        ASSERT_NE(LB_ERR, List(d, id).GetItemRect(line, &rect));
        SendMouseMessage(&List(d, id), WM_LBUTTONDOWN, MK_LBUTTON, CPoint(rect.left + 2, rect.top + 2));
    }
    // Which of the five buttons are enabled: mark and unmark atoms, mark and unmark symmetry,
    // select all.
    static std::vector<bool> Buttons(CDialog& d)
    {
        std::vector<bool> enabled;
        for (int id : {IDC_FILTER_MARK_ATOMS, IDC_FILTER_UNMARK_ATOMS, IDC_FILTER_MARK_SYMMETRY,
                       IDC_FILTER_UNMARK_SYMMETRY, IDC_FILTER_SELECT_ALL})
            enabled.push_back(Enabled(d, id));
        return enabled;
    }
    int CountAtomsOfSite(int site)
    {
        int count = 0;
        const CArray<CAtom>& atoms = Structure().atoms.atoms;
        for (INT_PTR i = 0; i < atoms.GetSize(); ++i)
            count += atoms[i].kind == AtomKindSite && !atoms[i].IsHidden() && atoms[i].code.parmIndex == site;
        return count;
    }
};

TEST_F(FilterTest, TypesFollowSitesAndTheButtonsFollowTheSelection)
{
    CFilterDlg dialog;
    dialog.m_structure = &Structure();
    HeadlessDialogs().Add(IDD_FILTER, [&](CDialog& d) {
        for (int id : {IDC_FILTER_TYPES, IDC_FILTER_SITES, IDC_FILTER_OPERATORS, IDC_FILTER_CENTRINGS})
            EXPECT_EQ(List(d, id).GetCount(), List(d, id).GetSelCount()) << id;
        EXPECT_EQ((std::vector<bool>{false, true, false, true, false}), Buttons(d));

        ClickLine(d, IDC_FILTER_SITES, Cl);
        EXPECT_EQ(0, List(d, IDC_FILTER_TYPES).GetSel(Cl));
        EXPECT_EQ(1, List(d, IDC_FILTER_TYPES).GetSel(Na));
        EXPECT_EQ((std::vector<bool>{true, true, false, true, true}), Buttons(d));
        ClickLine(d, IDC_FILTER_SITES, Cl);
        EXPECT_EQ(1, List(d, IDC_FILTER_TYPES).GetSel(Cl));

        // One type chosen alone: only its sites stay.
        ChooseItem(d, IDC_FILTER_TYPES, Na);
        EXPECT_EQ(1, List(d, IDC_FILTER_SITES).GetSel(Na));
        EXPECT_EQ(0, List(d, IDC_FILTER_SITES).GetSel(Cl));

        ClickLine(d, IDC_FILTER_SITES, Na);
        EXPECT_EQ(0, List(d, IDC_FILTER_TYPES).GetSelCount());
        EXPECT_EQ((std::vector<bool>{true, false, false, true, true}), Buttons(d));

        ClickButton(d, IDC_FILTER_UNMARK_SYMMETRY);
        EXPECT_EQ((std::vector<bool>{true, false, true, false, true}), Buttons(d));
        ClickButton(d, IDC_FILTER_SELECT_ALL);
        EXPECT_EQ((std::vector<bool>{false, true, false, true, false}), Buttons(d));
        ClickButton(d, IDC_FILTER_UNMARK_ATOMS);
        ClickLine(d, IDC_FILTER_SITES, Na);
        ClickLine(d, IDC_FILTER_CENTRINGS, 2);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ((std::vector<int>{0, 1}), dialog.m_sites);
    EXPECT_EQ(std::vector<int>(48, 0), dialog.m_operators);
    EXPECT_EQ((std::vector<int>{0, 0, 1, 0}), dialog.m_centrings);
}

// The exclusions stored in the structure come back as unselected lines, and the next fill leaves
// out the excluded site: a unit cell without chlorine.
TEST_F(FilterTest, AFilterExcludingChlorineKeepsItOutOfTheNextFill)
{
    CFilterDlg dialog;
    dialog.m_structure = &Structure();
    HeadlessDialogs().Add(IDD_FILTER, [&](CDialog& d) {
        ClickLine(d, IDC_FILTER_TYPES, Cl);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    ASSERT_EQ((std::vector<int>{0, 1}), dialog.m_sites);
    Structure().parms.SetFilterFlags(dialog.m_sites.data());
    Structure().symmetry.SetFilterFlags(dialog.m_operators.data(), dialog.m_centrings.data());

    CFilterDlg again;
    again.m_structure = &Structure();
    HeadlessDialogs().Add(IDD_FILTER, [&](CDialog& d) {
        EXPECT_EQ(0, List(d, IDC_FILTER_SITES).GetSel(Cl));
        EXPECT_EQ(0, List(d, IDC_FILTER_TYPES).GetSel(Cl));
        EXPECT_EQ(1, List(d, IDC_FILTER_OPERATORS).GetSel(0));
        ClickButton(d, IDCANCEL);
    });
    again.DoModal();

    const int chlorine = CountAtomsOfSite(Cl), sodium = CountAtomsOfSite(Na);
    const float range[6] = {-1.01f, -1.01f, -1.01f, 0.01f, 0.01f, 0.01f};
    EXPECT_GT(Structure().FillStructure(1, range, 1), 0);
    EXPECT_EQ(chlorine, CountAtomsOfSite(Cl));
    EXPECT_GT(CountAtomsOfSite(Na), sodium) << "sodium comes";
}

}  // namespace
