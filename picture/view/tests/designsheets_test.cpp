// The design sheets opened from the picture on rock salt: the merged design of the selection,
// Apply and OK each with their undo step, and undo back to the designs before.
#include "viewfixture.h"

#include "picture/dialogs/editatomsheet.h"
#include "picture/dialogs/editbondsheet.h"

#include "platform/ui/combobox.h"
#include "platform/ui/commandids.h"
#include "platform/ui/userinput.h"

namespace {

using viewtest::ViewTest;

// The cast keeps both sides of the comparisons signed: RGB yields an unsigned COLORREF, while the
// tests hold interiorColour as a LONG.
constexpr LONG Red = LONG(RGB(255, 0, 0));

// Adds to the view fixture the strings and dialog tables the design sheets need, and finds atoms
// by site so that a test need not know their indices.
class DesignSheetsOnSaltTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        std::vector<StringResource> strings;
        // The three string areas are joined into one vector and installed in a single call.
        for (auto area : {resources::PictureStrings(), resources::ShellStrings(), resources::DesignSheetStrings()})
            strings.insert(strings.end(), area.begin(), area.end());
        InstallStringTable(strings);
        resources::InstallDesignSheetTables();
        // Starts with no scripts and no recorded runs, so a test that expects Runs() to be empty
        // sees only its own dialogs.
        HeadlessDialogs().Clear();
    }
    void TearDown() override
    {
        HeadlessDialogs().Clear();
        InstallStringTable({});
        ViewTest::TearDown();
    }
    // The first visible atom of the site.
    int AtomOfSite(int site) const
    {
        const CStructure& s = doc->m_structure;
        // Starts at FirstRealAtom, so the entries before it are never matched. The result is -1
        // when the site has no visible atom; check that before using it as an index.
        for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
            if (s.atoms.atoms[i].code.parmIndex == site && !s.atoms.atoms[i].IsHidden())
                return int(i);
        return -1;
    }
    // An atom holds only an index into the structure's designs. The result refers to the entry
    // itself, so take a copy before adding designs or undoing.
    const CAtomDesign& DesignOf(int atom) const
    {
        const CStructure& s = doc->m_structure;
        return s.atomDesigns.atomDesigns[s.atoms.atoms[atom].designIndex];
    }
};

// Searching from -1 covers the whole list. The result is -1 both when the control is no combo box
// and when the name is missing.
int ColourIndex(CWnd& page, int id, const char* name)
{
    auto* box = dynamic_cast<CComboBox*>(page.GetDlgItem(id));
    return box ? box->FindStringExact(-1, name) : -1;
}

TEST_F(DesignSheetsOnSaltTest, RedInteriorKeepsEachRadiusAndUndoRestoresTheDesigns)
{
    CStructure& s = doc->m_structure;
    const int sodium = AtomOfSite(0);
    const int chlorine = AtomOfSite(1);
    ASSERT_GE(sodium, 0);
    ASSERT_GE(chlorine, 0);
    // Chlorine gets a design of its own with radius 0.8 against sodium's 0.5, so the sheet has two
    // differing values to merge.
    CAtomDesign bigger = DesignOf(chlorine);
    bigger.ballRadius = 0.8f;
    s.atoms.atoms[chlorine].designIndex = s.atomDesigns.Add(bigger);
    s.ClearSelection();
    s.SelectObject(CObjectInfo(ObjectAtom, sodium), 1);
    s.SelectObject(CObjectInfo(ObjectAtom, chlorine), 1);
    const LONG sodiumColour = DesignOf(sodium).interiorColour;
    const int undoBefore = doc->GetUndoCount();

    CString radiusShown = "unread", caption;
    int undoAfterApply = 0;
    // Queued here and run while the command below has the sheet open, which is why it may capture
    // locals by reference.
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& sheet = static_cast<CEditAtomSheet&>(d);
        sheet.GetWindowText(caption);
        // The radius is read on page 1 before anything is edited, so it shows the merged value as
        // the sheet opened.
        ASSERT_TRUE(sheet.SetActivePage(1));
        sheet.GetActivePage()->GetDlgItem(IDC_RADII_BALL)->GetWindowText(radiusShown);
        ASSERT_TRUE(sheet.SetActivePage(0));
        CPropertyPage& page = *sheet.GetActivePage();
        ChooseItem(page, IDC_DESIGN_INTERIOR, ColourIndex(page, IDC_DESIGN_INTERIOR, "Red"));
        ClickButton(d, ID_APPLY_NOW);
        undoAfterApply = doc->GetUndoCount();
        // Cancel after Apply must neither take back the applied step nor add another; the two
        // equal undo counts below check this.
        ClickButton(d, IDCANCEL);
    });
    view->SendMessage(WM_COMMAND, ID_EDIT_ATOM_DESIGNS);
    // The sheet says that it changes the selection, not the atoms' types.
    EXPECT_EQ(CString("Atom Design(s) of the 2 Selected Atom(s)"), caption);
    // Radii 0.5 and 0.8 have no common value, so the box is empty. The initial "unread" tells an
    // empty box from one never read.
    EXPECT_EQ(CString(""), radiusShown);
    EXPECT_EQ(undoBefore + 1, undoAfterApply);
    EXPECT_EQ(undoBefore + 1, doc->GetUndoCount());
    EXPECT_EQ(81, doc->LastUndoCode());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Red, DesignOf(sodium).interiorColour);
    EXPECT_EQ(Red, DesignOf(chlorine).interiorColour);
    // Only the colour was chosen, so each atom keeps its own radius and the two designs stay
    // separate entries.
    EXPECT_FLOAT_EQ(0.5f, DesignOf(sodium).ballRadius);
    EXPECT_FLOAT_EQ(0.8f, DesignOf(chlorine).ballRadius);
    EXPECT_NE(s.atoms.atoms[sodium].designIndex, s.atoms.atoms[chlorine].designIndex);

    view->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    EXPECT_EQ(undoBefore, doc->GetUndoCount());
    // The atoms are looked up by site again, so the checks do not rely on indices from before the
    // undo. Radius 0.8 remains because it was set directly, ahead of the step being undone.
    EXPECT_EQ(sodiumColour, DesignOf(AtomOfSite(0)).interiorColour);
    EXPECT_FLOAT_EQ(0.8f, DesignOf(AtomOfSite(1)).ballRadius);
    EXPECT_NE(Red, DesignOf(AtomOfSite(1)).interiorColour);
}

// Apply and then OK: two undo steps of code 83, the bonds thin afterwards.
TEST_F(DesignSheetsOnSaltTest, BondDesignsApplyAndOkEachTakeAnUndoStep)
{
    CStructure& s = doc->m_structure;
    s.ClearSelection();
    s.SelectObject(CObjectInfo(ObjectBond, FirstRealBond), 1);
    s.SelectObject(CObjectInfo(ObjectBond, FirstRealBond + 1), 1);
    const int undoBefore = doc->GetUndoCount();
    CString caption;
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& sheet = static_cast<CEditBondSheet&>(d);
        sheet.GetWindowText(caption);
        ChooseItem(*sheet.GetActivePage(), IDC_DESIGN_STYLE, 0);
        ClickButton(d, ID_APPLY_NOW);
        // Nothing changes between Apply and OK, yet OK takes a step of its own: the count below
        // rises by 2.
        ClickButton(d, IDOK);
    });
    view->SendMessage(WM_COMMAND, ID_EDIT_BOND_DESIGNS);
    EXPECT_EQ(CString("Bond Design(s) of the 2 Selected Bond(s)"), caption);
    EXPECT_EQ(undoBefore + 2, doc->GetUndoCount());
    EXPECT_EQ(83, doc->LastUndoCode());
    // Item 0 of the style list is stored as style 1. The third bond, not selected, still has style
    // 2.
    for (int b : {FirstRealBond, FirstRealBond + 1})
        EXPECT_EQ(1, s.bondDesigns.bondDesigns[s.bonds.bonds[b].designIndex].style);
    EXPECT_EQ(2, s.bondDesigns.bondDesigns[s.bonds.bonds[FirstRealBond + 2].designIndex].style);
}

// Nothing selected: nothing to edit, and no sheet.
TEST_F(DesignSheetsOnSaltTest, WithoutASelectionNoSheetOpens)
{
    doc->m_structure.ClearSelection();
    const int undoBefore = doc->GetUndoCount();
    // No script is queued here; a sheet that opened would appear in Runs().
    view->SendMessage(WM_COMMAND, ID_EDIT_ATOM_DESIGNS);
    view->SendMessage(WM_COMMAND, ID_EDIT_BOND_DESIGNS);
    EXPECT_EQ(undoBefore, doc->GetUndoCount());
    EXPECT_TRUE(HeadlessDialogs().Runs().empty());
}

}  // namespace
