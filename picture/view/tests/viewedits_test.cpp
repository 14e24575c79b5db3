// The structure edits started from the picture: Change Atom Type on rock salt, Change Bond Length
// on a chain of three carbon atoms with a cell and without, and Rotatable Bond, each with its undo
// step and the enabled state of its command.
#include "viewfixture.h"

#include "document/documentcommand.h"
#include "editing/dialogs/changeatomtypedlg.h"
#include "editing/dialogs/changebondlengthdlg.h"
#include "picture/dialogs/atomtypeassigndlg.h"
#include "picture/dialogs/atomtypesheet.h"
#include "model/resources.h"
#include "model/tests/buildfixture.h"

#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"
#include "platform/ui/userinput.h"

#include <cmath>

using namespace viewtest;

namespace {

class ViewEditTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        std::vector<StringResource> strings;
        for (auto area : {resources::PictureStrings(), resources::ShellStrings(), resources::DocumentStrings(),
                          resources::TypeSheetStrings()})
            strings.insert(strings.end(), area.begin(), area.end());
        InstallStringTable(strings);
        resources::InstallTypeSheetTables();
        HeadlessDialogs().Clear();
    }
    void TearDown() override
    {
        HeadlessDialogs().Clear();
        InstallStringTable({});
        ViewTest::TearDown();
    }
    CommandState StateOf(UINT command) const
    {
        CommandState state;
        state.m_nID = command;
        state.DoUpdate(view, FALSE);
        return state;
    }
    void Send(UINT command) { view->SendMessage(WM_COMMAND, command); }
    CStructure& S() { return doc->m_structure; }
    // The first visible atom of the site.
    int AtomOfSite(int site) const
    {
        const CStructure& s = doc->m_structure;
        for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
            if (s.atoms.atoms[i].code.parmIndex == site && !s.atoms.atoms[i].IsHidden())
                return int(i);
        return -1;
    }
    // Three carbon atoms along x, C1 at 1 Å, C2 at 3 Å and C3 at 4 Å, bonded C1-C2 (the bond
    // returned) and C2-C3; in a cubic P 1 cell of 10 Å, or without a cell.
    int BuildChain(bool withCell)
    {
        CStructure& s = S();
        const float scale = withCell ? 0.1f : 1.0f;
        CArray<CParm> sites;
        sites.Add(CarbonSite("C1", 1 * scale, 1 * scale, 1 * scale));
        sites.Add(CarbonSite("C2", 3 * scale, 1 * scale, 1 * scale));
        sites.Add(CarbonSite("C3", 4 * scale, 1 * scale, 1 * scale));
        const float cell[6] = {10, 10, 10, 90, 90, 90};
        const float noCell[6] = {-999, -999, -999, -999, -999, -999};
        EXPECT_TRUE(s.DefineStructure("P 1", withCell ? cell : noCell, sites));
        s.DestroyPicture();
        s.AddAllAtoms();
        s.bonds.RemoveAll();
        s.bonds.bonds.SetSize(FirstRealBond);
        const int c1 = AtomOfSite(0), c2 = AtomOfSite(1), c3 = AtomOfSite(2);
        const int first = s.bonds.InsertBond(CBond(c1, c2), s.atoms);
        s.bonds.InsertBond(CBond(c2, c3), s.atoms);
        s.ClearSelection();
        s.SelectObject(CObjectInfo(ObjectBond, first), 1);
        return first;
    }
    float X(int site) { return S().atoms.atoms[AtomOfSite(site)].position[0]; }
};

// Sodium and chlorine selected, with a marker that stands for no site: the dialog opens empty; Fe
// makes both sites iron, relabelled Fe1 and Fe2, their atoms in the new type's design; undo
// brings the elements back.
TEST_F(ViewEditTest, ChangeAtomTypeGivesTheSitesTheElementAndRenumbersTheLabels)
{
    CStructure& s = S();
    s.ClearSelection();
    EXPECT_EQ(0, StateOf(ID_CHANGE_ATOM_TYPE).enabled);
    s.SelectObject(CObjectInfo(ObjectAtom, 0), 1);
    s.SelectObject(CObjectInfo(ObjectAtom, AtomOfSite(0)), 1);
    s.SelectObject(CObjectInfo(ObjectAtom, AtomOfSite(1)), 1);
    EXPECT_EQ(1, StateOf(ID_CHANGE_ATOM_TYPE).enabled);
    const int undoBefore = doc->GetUndoCount();
    CString shownElement = "unread", shownCharge = "unread";
    HeadlessDialogs().Add(IDD_CHANGE_ATOM_TYPE, [&](CDialog& d) {
        d.GetDlgItemText(IDC_CHANGE_ELEMENT, shownElement);
        d.GetDlgItemText(IDC_CHANGE_CHARGE, shownCharge);
        TypeText(d, IDC_CHANGE_ELEMENT, "Fe");
        TypeText(d, IDC_CHANGE_CHARGE, "3");
        ClickButton(d, IDOK);
    });
    Send(ID_CHANGE_ATOM_TYPE);
    EXPECT_EQ(CString(""), shownElement);
    EXPECT_EQ(CString(""), shownCharge);
    EXPECT_EQ(undoBefore + 1, doc->GetUndoCount());
    EXPECT_EQ(161, doc->LastUndoCode());
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(2, s.parms.sites.GetSize());
    for (int site = 0; site < 2; ++site) {
        EXPECT_EQ(26, s.parms.sites[site].element) << site;
        EXPECT_FLOAT_EQ(3.0f, s.parms.sites[site].charge) << site;
    }
    EXPECT_STREQ("Fe1", s.parms.sites[0].label);
    EXPECT_STREQ("Fe2", s.parms.sites[1].label);
    const CAtom& iron = s.atoms.atoms[AtomOfSite(0)];
    ASSERT_GE(iron.typeIndex, 0);
    EXPECT_EQ(26, s.atomTypes.types[iron.typeIndex].element);
    EXPECT_EQ(s.atomTypes.types[iron.typeIndex].designIndex, iron.designIndex);

    Send(ID_EDIT_UNDO);
    EXPECT_EQ(11, s.parms.sites[0].element);
    EXPECT_EQ(17, s.parms.sites[1].element);
}

// One element offered when the sites share it; an empty element changes only the oxidation
// number, an unknown symbol no element, and a number beyond -4..8 is refused.
TEST_F(ViewEditTest, ChangeAtomTypeKeepsTheElementWhenTheFieldIsEmptyOrUnknown)
{
    CStructure& s = S();
    s.ClearSelection();
    s.SelectObject(CObjectInfo(ObjectAtom, AtomOfSite(1)), 1);
    CString shown;
    HeadlessDialogs().Add(IDD_CHANGE_ATOM_TYPE, [&](CDialog& d) {
        d.GetDlgItemText(IDC_CHANGE_ELEMENT, shown);
        TypeText(d, IDC_CHANGE_ELEMENT, "");
        TypeText(d, IDC_CHANGE_CHARGE, "9");
        ClickButton(d, IDOK);
        ASSERT_TRUE(IsWindow(&d));
        TypeText(d, IDC_CHANGE_CHARGE, "-2");
        ClickButton(d, IDOK);
    });
    Send(ID_CHANGE_ATOM_TYPE);
    EXPECT_EQ(CString("Cl"), shown);
    EXPECT_EQ(17, s.parms.sites[1].element);
    EXPECT_FLOAT_EQ(-2.0f, s.parms.sites[1].charge);
    EXPECT_FLOAT_EQ(1.0f, s.parms.sites[0].charge);
    ASSERT_FALSE(HeadlessPrompt().Messages().empty());
    EXPECT_EQ(CString("Enter a number between -4 and 8."), HeadlessPrompt().Messages()[0].text);

    HeadlessDialogs().Add(IDD_CHANGE_ATOM_TYPE, [&](CDialog& d) {
        TypeText(d, IDC_CHANGE_ELEMENT, "Xq");
        TypeText(d, IDC_CHANGE_CHARGE, "");
        ClickButton(d, IDOK);
    });
    Send(ID_CHANGE_ATOM_TYPE);
    EXPECT_EQ(17, s.parms.sites[1].element);
    EXPECT_FLOAT_EQ(-2.0f, s.parms.sites[1].charge);
    EXPECT_EQ(161, doc->LastUndoCode());
}

// 2.000 Å set to 1.500 Å: C2 and C3 move 0.5 Å towards C1 along the bond, C1 stays, and the
// rotation centre goes to the centre of gravity. With a cell the sites move by the fractional
// shift; without one by the Cartesian shift.
TEST_F(ViewEditTest, ChangeBondLengthMovesTheSecondAtomsFragmentAlongTheBond)
{
    for (const bool withCell : {false, true}) {
        SCOPED_TRACE(withCell ? "with a cell" : "without a cell");
        BuildChain(withCell);
        CStructure& s = S();
        EXPECT_EQ(withCell ? 1 : 0, s.cellValid);
        EXPECT_EQ(1, StateOf(ID_CHANGE_BOND_LENGTH).enabled);
        const float x1 = X(0), x2 = X(1), x3 = X(2);
        ASSERT_NEAR(2.0f, x2 - x1, 1e-4f);
        CString shownLength, pair;
        HeadlessDialogs().Add(IDD_CHANGE_BOND_LENGTH, [&](CDialog& d) {
            d.GetDlgItemText(IDC_BOND_NEW_LENGTH, shownLength);
            d.GetDlgItemText(IDC_BOND_PAIR, pair);
            const auto& dialog = static_cast<CChangeBondlengthDlg&>(d);
            EXPECT_FLOAT_EQ(dialog.m_histogram.m_range[0], dialog.m_length);
            EXPECT_EQ(250, dialog.m_histogram.m_plotWidth);
            EXPECT_FLOAT_EQ(50.0f, dialog.m_histogram.m_scale);
            TypeText(d, IDC_BOND_NEW_LENGTH, "1.5");
            ClickButton(d, IDOK);
        });
        const int undoBefore = doc->GetUndoCount();
        Send(ID_CHANGE_BOND_LENGTH);
        EXPECT_NEAR(2.0f, std::strtof(shownLength, nullptr), 1e-4f);
        EXPECT_EQ(0, pair.Find("C"));
        EXPECT_NE(-1, pair.Find(" .. C"));
        EXPECT_EQ(undoBefore + 1, doc->GetUndoCount());
        EXPECT_EQ(160, doc->LastUndoCode());
        EXPECT_NEAR(x1, X(0), 1e-4f);
        EXPECT_NEAR(x2 - 0.5f, X(1), 1e-4f);
        EXPECT_NEAR(x3 - 0.5f, X(2), 1e-4f);
        const float siteScale = withCell ? 10.0f : 1.0f;
        EXPECT_NEAR(2.5f, s.parms.sites[1].xyz[0] * siteScale, 1e-4f);
        EXPECT_NEAR(3.5f, s.parms.sites[2].xyz[0] * siteScale, 1e-4f);
        float centre[3];
        s.GetCenterOfGravity(centre, FALSE);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(centre[k], s.displayData.rotationCentre[k], 1e-4f) << k;
        EXPECT_FALSE(s.bonds.bonds[FirstRealBond].IsHidden());
    }
}

// Without exactly one selected bond nothing opens; two atoms at one place give no shift, but the
// undo step is taken.
TEST_F(ViewEditTest, ChangeBondLengthNeedsOneBondAndKeepsAtomsOfNoLength)
{
    const int bond = BuildChain(false);
    CStructure& s = S();
    s.SelectObject(CObjectInfo(ObjectBond, bond + 1), 1);
    EXPECT_EQ(0, StateOf(ID_CHANGE_BOND_LENGTH).enabled);
    const int undoBefore = doc->GetUndoCount();
    Send(ID_CHANGE_BOND_LENGTH);
    EXPECT_TRUE(HeadlessDialogs().Runs().empty());
    EXPECT_EQ(undoBefore, doc->GetUndoCount());

    s.ClearSelection();
    s.SelectObject(CObjectInfo(ObjectBond, bond), 1);
    const int c2 = AtomOfSite(1);
    std::copy_n(s.atoms.atoms[AtomOfSite(0)].position, 3, s.atoms.atoms[c2].position);
    HeadlessDialogs().Add(IDD_CHANGE_BOND_LENGTH, [](CDialog& d) {
        TypeText(d, IDC_BOND_NEW_LENGTH, "1.5");
        ClickButton(d, IDOK);
    });
    Send(ID_CHANGE_BOND_LENGTH);
    EXPECT_EQ(undoBefore + 1, doc->GetUndoCount());
    EXPECT_EQ(160, doc->LastUndoCode());
    EXPECT_FLOAT_EQ(3.0f, s.parms.sites[1].xyz[0]);
    EXPECT_FLOAT_EQ(4.0f, s.parms.sites[2].xyz[0]);
}

TEST_F(ViewEditTest, ThePairTextTrimsItsCharges)
{
    const struct {
        float charge1, charge2;
        const char* text;
    } cases[] = {{2.0f, -1.0f, "Fe+2 .. O-1"}, {0.5f, 0.0f, "Fe+0.5 .. O+0"}, {-0.25f, 1.75f, "Fe-0.25 .. O+1.75"}};
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.text), FormatBondPair("Fe", c.charge1, "O", c.charge2)) << c.text;
}

// Without a cell the selected bond becomes rotatable (its rule's flag 0x10, a red design), and
// the second time fixed again (undefined colour); each is undo step 162. With a cell the command
// is off.
TEST_F(ViewEditTest, RotatableBondTogglesTheRuleAndTheDesign)
{
    const int bond = BuildChain(false);
    CStructure& s = S();
    CommandState state = StateOf(ID_ROTATABLE_BOND);
    EXPECT_EQ(1, state.enabled);
    EXPECT_EQ(0, state.checked);
    Send(ID_ROTATABLE_BOND);
    EXPECT_EQ(162, doc->LastUndoCode());
    const CBond& b = s.bonds.bonds[bond];
    ASSERT_GE(b.ruleIndex, 0);
    EXPECT_TRUE(s.conns.conns[b.ruleIndex].IsRotatable());
    EXPECT_EQ(LONG(RGB(255, 0, 0)), s.bondDesigns.bondDesigns[b.designIndex].interiorColour);
    EXPECT_EQ(theResources.StandardBondDesign.radius, s.bondDesigns.bondDesigns[b.designIndex].radius);
    EXPECT_EQ(1, StateOf(ID_ROTATABLE_BOND).checked);

    const int undoBefore = doc->GetUndoCount();
    Send(ID_ROTATABLE_BOND);
    EXPECT_EQ(undoBefore + 1, doc->GetUndoCount());
    EXPECT_FALSE(s.conns.conns[s.bonds.bonds[bond].ruleIndex].IsRotatable());
    EXPECT_EQ(-1, s.bondDesigns.bondDesigns[s.bonds.bonds[bond].designIndex].interiorColour);
    EXPECT_EQ(0, StateOf(ID_ROTATABLE_BOND).checked);

    BuildChain(true);
    EXPECT_EQ(0, StateOf(ID_ROTATABLE_BOND).enabled);
    const int withCell = doc->GetUndoCount();
    Send(ID_ROTATABLE_BOND);
    EXPECT_EQ(withCell, doc->GetUndoCount());
}

// The atom-type sheet on rock salt, applied as the document's command does: a copy of the sodium
// type gets the sodium site and a red interior, the unused original goes on OK; undo step 80 and
// the types applied with the atoms give the sodium atoms the red design; undo brings the types and
// designs back.
TEST_F(ViewEditTest, AtomTypeSheetMakesARedCopyOfSodiumForTheSodiumSite)
{
    std::vector<StringResource> strings;
    for (auto area : {resources::PictureStrings(), resources::ShellStrings(), resources::DocumentStrings(),
                      resources::TypeSheetStrings(), resources::DesignSheetStrings()})
        strings.insert(strings.end(), area.begin(), area.end());
    InstallStringTable(strings);
    resources::InstallDesignSheetTables();
    CStructure& s = S();
    ASSERT_EQ(2, s.atomTypes.types.GetSize());
    const int sodiumType = s.atoms.atoms[AtomOfSite(0)].typeIndex;
    const LONG sodiumColour = s.atomDesigns.atomDesigns[s.atoms.atoms[AtomOfSite(0)].designIndex].interiorColour;
    ASSERT_NE(LONG(RGB(255, 0, 0)), sodiumColour);

    CAtomTypeSheet sheet;
    sheet.LoadStructure(s);
    sheet.m_current = sodiumType;
    sheet.m_updateAtoms = TRUE;
    HeadlessDialogs().Add(IDD_ASSIGN_ATOM_TYPE, [](CDialog& d) {
        ChooseItem(d, IDC_ASSIGN_SITES, 0);
        ClickButton(d, IDC_ASSIGN_BUTTON);
        ClickButton(d, IDOK);
    });
    HeadlessDialogs().Add([](CDialog& d) {
        auto& t = static_cast<CAtomTypeSheet&>(d);
        ClickButton(d, IDC_TYPE_NEW);
        ClickButton(*t.GetActivePage(), IDC_TYPE_ASSIGN);
        ASSERT_TRUE(t.SetActivePage(1));
        CPropertyPage& design = *t.GetActivePage();
        auto* interior = static_cast<CComboBox*>(design.GetDlgItem(IDC_DESIGN_INTERIOR));
        ChooseItem(design, IDC_DESIGN_INTERIOR, interior->FindStringExact(-1, "Red"));
        HeadlessPrompt().Answer({IDYES});
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    ASSERT_EQ(2, sheet.m_types.GetSize());
    const int undoBefore = doc->GetUndoCount();
    DocumentCommand command;
    command.undoCode = 80;
    command.operation = [&](CommandResult&) {
        sheet.ApplyToStructure(s);
        return 1;
    };
    doc->RunCommand(command);
    EXPECT_EQ(undoBefore + 1, doc->GetUndoCount());
    EXPECT_EQ(80, doc->LastUndoCode());
    EXPECT_EQ(2, s.atomTypes.types.GetSize());
    int sodiumAtoms = 0;
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i) {
        const CAtom& atom = s.atoms.atoms[i];
        if (atom.IsHidden() || atom.kind != AtomKindSite)
            continue;
        const LONG colour = s.atomDesigns.atomDesigns[atom.designIndex].interiorColour;
        if (atom.code.parmIndex == 0) {
            ++sodiumAtoms;
            EXPECT_EQ(LONG(RGB(255, 0, 0)), colour) << i;
            EXPECT_EQ(CString("Na+1A"), s.atomTypes.types[atom.typeIndex].name) << i;
        } else {
            EXPECT_NE(LONG(RGB(255, 0, 0)), colour) << i;
        }
    }
    EXPECT_GT(sodiumAtoms, 0);

    Send(ID_EDIT_UNDO);
    EXPECT_EQ(CString("Na+1"), s.atomTypes.types[s.atoms.atoms[AtomOfSite(0)].typeIndex].name);
    EXPECT_EQ(sodiumColour, s.atomDesigns.atomDesigns[s.atoms.atoms[AtomOfSite(0)].designIndex].interiorColour);
}

// The picture's context menu of a selection offers the two edits, and what the user chooses there
// reaches the view's command: the dialog opens.
class ViewEditMenuTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        std::vector<StringResource> strings(resources::DocumentStrings().begin(), resources::DocumentStrings().end());
        for (auto area : {resources::ShellStrings(), resources::TypeSheetStrings()})
            strings.insert(strings.end(), area.begin(), area.end());
        InstallStringTable(strings);
        resources::InstallTypeSheetTables();
        HeadlessDialogs().Clear();
    }
    void TearDown() override
    {
        HeadlessDialogs().Clear();
        InputTest::TearDown();
    }
};

TEST_F(ViewEditMenuTest, TheSelectionsContextMenuOpensTheEdits)
{
    CStructure& s = doc->m_structure;
    PaintView();
    s.ClearSelection();
    s.SelectObject(CObjectInfo(ObjectAtom, FirstRealAtom), 1);
    s.SelectObject(CObjectInfo(ObjectBond, FirstRealBond), 1);
    for (const UINT command : {ID_CHANGE_ATOM_TYPE, ID_CHANGE_BOND_LENGTH}) {
        HeadlessMenu().Clear();
        HeadlessMenu().Choose({command});
        CPoint corner(3, 3);
        view->ClientToScreen(&corner);
        view->SendMessage(WM_CONTEXTMENU, WPARAM(view), MAKELPARAM(corner.x, corner.y));
        ASSERT_EQ(1u, HeadlessMenu().Menus().size());
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    ASSERT_EQ(2u, HeadlessDialogs().Runs().size());
    EXPECT_EQ(IDD_CHANGE_ATOM_TYPE, HeadlessDialogs().Runs()[0].templateId);
    EXPECT_EQ(IDD_CHANGE_BOND_LENGTH, HeadlessDialogs().Runs()[1].templateId);
}

}  // namespace
