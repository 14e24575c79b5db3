// The bond-type sheet on rock salt's three pairs: the list of pairs, the bounds switched by their
// check box, Reset all, Save as default, Unify, and the result applied to the structure.
#include "picture/dialogs/bondtypesheet.h"
#include "picture/dialogs/designunifydlg.h"
#include "picturedialogfixture.h"

#include "model/resources.h"
#include "model/tests/rocksalt.h"

#include "platform/ui/listbox.h"
#include "platform/ui/userinput.h"

namespace {

constexpr LONG Red = LONG(RGB(255, 0, 0));

// Rock salt in s and the standard bond design put aside in m_standard are the common start. The
// standard design lives in theResources, outside the fixture, so a test that changes it would pass
// the change on to later tests if TearDown did not write the copy back.
class BondTypeSheetTest : public picturedialogtest::TypeSheetDialogTest {
protected:
    void SetUp() override
    {
        TypeSheetDialogTest::SetUp();
        m_standard = theResources.StandardBondDesign;
        DefineRockSalt(s);
        s.UpdateFromParameters();
        // The tests index pairs 0 to 2 without asking. A fatal failure here keeps GoogleTest from
        // running the test body, so those indexes are not reached with a shorter list.
        ASSERT_EQ(3, s.bondTypes.bondTypes.GetSize());
    }
    void TearDown() override
    {
        theResources.StandardBondDesign = m_standard;
        TypeSheetDialogTest::TearDown();
    }
    static CString ListText(CListBox& list, int row)
    {
        CString text;
        list.GetText(row, text);
        return text;
    }
    CStructure s;
    CBondDesign m_standard;
};

// The pairs by their types' names; the bound edits follow the check box; a bound beyond 99 is
// refused while the sheet stays; a remembered pair beyond the list shows the first.
TEST_F(BondTypeSheetTest, PairsAreListedAndTheBoundsFollowTheirCheckBox)
{
    CBondTypeSheet sheet;
    sheet.LoadStructure(s);
    // The list has rows 0 to 2, so 7 stands for a stale remembered row. Pair 0 is switched off and
    // pair 1 on, so that opening on row 0 must show disabled bounds and moving to row 1 enabled
    // ones.
    sheet.m_current = 7;
    sheet.m_bondTypes[0].enabled = 0;
    sheet.m_bondTypes[1].enabled = 1;
    // The script is queued here and runs inside DoModal below, so the values of the sheet set
    // above are already in place when its controls are filled.
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& t = static_cast<CBondTypeSheet&>(d);
        ASSERT_EQ(3, t.m_list.GetCount());
        EXPECT_EQ(0, t.m_list.GetCurSel());
        const CArray<CAtomType>& types = s.atomTypes.types;
        const CBondType& pair = s.bondTypes.bondTypes[1];
        // The list separates the two names by a tab, while the page's own pair text further down
        // joins them with dots.
        EXPECT_EQ(types[pair.atomType1].name + "\t" + types[pair.atomType2].name, ListText(t.m_list, 1));
        CPropertyPage& page = *t.GetActivePage();
        EXPECT_FALSE(page.GetDlgItem(IDC_BOND_TYPE_MINIMUM)->IsWindowEnabled());
        ChooseItem(d, IDC_TYPE_LIST, 1);
        CString text;
        page.GetDlgItemText(IDC_BOND_TYPE_PAIR, text);
        EXPECT_EQ(types[pair.atomType1].name + " .... " + types[pair.atomType2].name, text);
        EXPECT_TRUE(page.GetDlgItem(IDC_BOND_TYPE_MAXIMUM)->IsWindowEnabled());
        // Off and on again: the pair ends enabled as it began, which the last check of the test
        // relies on.
        ClickButton(page, IDC_BOND_TYPE_ENABLED);
        EXPECT_FALSE(page.GetDlgItem(IDC_BOND_TYPE_MAXIMUM)->IsWindowEnabled());
        ClickButton(page, IDC_BOND_TYPE_ENABLED);
        // 100 is just above the upper limit of 99, so this OK must fail, and the window check
        // shows that the sheet is still open for the corrected values.
        TypeText(page, IDC_BOND_TYPE_MAXIMUM, "100");
        ClickButton(d, IDOK);
        ASSERT_TRUE(IsWindow(&d));
        TypeText(page, IDC_BOND_TYPE_MAXIMUM, "3.25");
        // -5 is the lower limit itself and must be accepted.
        TypeText(page, IDC_BOND_TYPE_MINIMUM, "-5");
        TypeText(page, IDC_BOND_TYPE_DESCRIPTION, "ionic");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(CString("Enter a number between -5 and 99."), MessageTexts().front());
    // The row chosen in the dialog has replaced the 7 from before.
    EXPECT_EQ(1, sheet.m_current);
    EXPECT_FLOAT_EQ(3.25f, sheet.m_bondTypes[1].maxDistance);
    EXPECT_FLOAT_EQ(-5.0f, sheet.m_bondTypes[1].minDistance);
    EXPECT_EQ(CString("ionic"), sheet.m_bondTypes[1].description);
    EXPECT_EQ(1, sheet.m_bondTypes[1].enabled);
}

// Reset all gives every pair the default design; Save as default makes the current design the
// default at once, and a Cancel afterwards keeps it there while the structure keeps its own.
TEST_F(BondTypeSheetTest, ResetAllAndSaveAsDefaultUseTheProgramsBondDesign)
{
    CBondTypeSheet sheet;
    sheet.LoadStructure(s);
    // The designs get 10, 11, 12 and so on, none of the first ones equal to the 77 used below, so
    // a design that the reset leaves out is noticed.
    for (INT_PTR i = 0; i < sheet.m_designs.GetSize(); ++i)
        sheet.m_designs[i].interiorColour = LONG(i + 10);
    // Set after LoadStructure, so that 77 can reach the sheet's designs through Reset all but not
    // through loading.
    theResources.StandardBondDesign.interiorColour = 77;
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& t = static_cast<CBondTypeSheet&>(d);
        // The answer has to be waiting before the click, because the question is asked while the
        // click is handled.
        HeadlessPrompt().Answer({IDYES});
        ClickButton(d, IDC_TYPE_RESET_ALL);
        for (INT_PTR i = 0; i < t.m_designs.GetSize(); ++i)
            EXPECT_EQ(77, t.m_designs[i].interiorColour) << i;
        ASSERT_TRUE(t.SetActivePage(1));
        EXPECT_EQ(77, t.m_designPage.m_interior);
        // Save as default takes the design of the current row, so the row is chosen before its
        // radius is changed.
        ChooseItem(d, IDC_TYPE_LIST, 2);
        TypeText(*t.GetActivePage(), IDC_BOND_RADIUS, "0.3");
        // The first save is declined and must leave the default's radius alone; the second one is
        // confirmed.
        HeadlessPrompt().Answer({IDNO});
        ClickButton(d, IDC_TYPE_SAVE_DEFAULT);
        EXPECT_NE(0.3f, theResources.StandardBondDesign.radius);
        HeadlessPrompt().Answer({IDYES});
        ClickButton(d, IDC_TYPE_SAVE_DEFAULT);
        ClickButton(d, IDCANCEL);
    });
    // Copied before DoModal, so that the design the structure holds after the Cancel can be
    // compared with it. A pair finds its design through designIndex.
    const CBondDesign before = s.bondDesigns.bondDesigns[s.bondTypes.bondTypes[2].designIndex];
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    EXPECT_FLOAT_EQ(0.3f, theResources.StandardBondDesign.radius);
    // The saved design had been reset to 77 before its radius was typed, so both values arrive in
    // the default.
    EXPECT_EQ(77, theResources.StandardBondDesign.interiorColour);
    EXPECT_TRUE(before.IsEqual(s.bondDesigns.bondDesigns[s.bondTypes.bondTypes[2].designIndex]));
    const std::vector<CString> texts = MessageTexts();
    // One question for the reset and two for the saves, the declined one included.
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ(0, texts[0].Find("This will reset the designs of all bond types"));
    EXPECT_EQ(0, texts[1].Find("This will save the current bond design as default"));
}

// Radius and fragmentation are the bond designs' own two bits.
TEST_F(BondTypeSheetTest, UnifyCopiesTheBondsOwnSettings)
{
    CBondTypeSheet sheet;
    sheet.LoadStructure(s);
    // Two settings that are going to be unified and a colour that is not; the colour shows that
    // boxes left alone copy nothing.
    sheet.m_designs[0].radius = 0.4f;
    sheet.m_designs[0].fragmentation = 3;
    sheet.m_designs[0].interiorColour = Red;
    // This script is tied to the unify dialog's id. That dialog opens from within the sheet's
    // script below, at the click on Unify, and so runs nested in it.
    HeadlessDialogs().Add(IDD_UNIFY_BOND_DESIGNS, [](CDialog& d) {
        // Boxes 6 and 7, counted from 0, stand for the bits 0x40 and 0x80, which together give the
        // 0xC0 expected in UnifyMask.
        ClickButton(d, int(IDC_UNIFY_FIRST) + 6);
        ClickButton(d, int(IDC_UNIFY_FIRST) + 7);
        ClickButton(d, IDOK);
    });
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& t = static_cast<CBondTypeSheet&>(d);
        ASSERT_TRUE(t.SetActivePage(1));
        ClickButton(*t.GetActivePage(), IDC_DESIGN_UNIFY);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(0xC0, theConf.BondTypes.UnifyMask);
    for (int i = 1; i < 3; ++i) {
        EXPECT_FLOAT_EQ(0.4f, sheet.m_designs[i].radius) << i;
        EXPECT_EQ(3, sheet.m_designs[i].fragmentation) << i;
        EXPECT_NE(Red, sheet.m_designs[i].interiorColour) << i;
    }
}

// The atoms keep their bonds-complete marks unless a bound moved by more than 0.001 Å or a pair
// was switched; equal designs are shared; existing bonds take the new designs only when asked.
TEST_F(BondTypeSheetTest, ApplyingClearsTheMarksOnlyForRealChangesOfTheSpheres)
{
    // The shift is added to the maximum of pair 1: 0.0005 stays under the tolerance and 0.002
    // exceeds it. The last case moves no bound and only flips the pair's switch.
    const struct {
        const char* what;
        float maxShift;
        bool toggle;
        bool cleared;
    } cases[] = {{"unchanged", 0, false, false},
                 {"0.0005", 0.0005f, false, false},
                 {"0.002", 0.002f, false, true},
                 {"switched", 0, true, true}};
    for (const auto& c : cases) {
        // A new structure for each case, since applying a sheet changes the one it is given.
        CStructure t;
        DefineRockSalt(t);
        t.UpdateFromParameters();
        const float range[6] = {0, 0, 0, 1, 1, 1};
        t.FillStructure(1, range, 1);
        // Every atom is marked by hand, so a mark missing afterwards was taken away by
        // ApplyToStructure.
        for (INT_PTR i = 0; i < t.atoms.atoms.GetSize(); ++i)
            t.atoms.atoms[i].flags |= AtomShellComplete;
        CBondTypeSheet sheet;
        sheet.LoadStructure(t);
        sheet.m_bondTypes[1].maxDistance += c.maxShift;
        if (c.toggle)
            sheet.m_bondTypes[1].enabled = !sheet.m_bondTypes[1].enabled;
        sheet.ApplyToStructure(t);
        bool anyCleared = false;
        for (INT_PTR i = 0; i < t.atoms.atoms.GetSize(); ++i)
            anyCleared |= (t.atoms.atoms[i].flags & AtomShellComplete) == 0;
        EXPECT_EQ(c.cleared, anyCleared) << c.what;
        EXPECT_EQ(3, t.bondTypes.bondTypes.GetSize()) << c.what;
    }

    CStructure t;
    DefineRockSalt(t);
    t.UpdateFromParameters();
    const float range[6] = {0, 0, 0, 1, 1, 1};
    t.FillStructure(1, range, 1);
    t.ConnectAtoms(0, nullptr, &t.bondTypes.bondTypes, -1, nullptr);
    // Makes sure that the bond at FirstRealBond, which is read below, exists.
    ASSERT_GT(t.bonds.bonds.GetSize(), FirstRealBond);
    CBondTypeSheet sheet;
    sheet.LoadStructure(t);
    for (INT_PTR i = 0; i < sheet.m_designs.GetSize(); ++i)
        sheet.m_designs[i].interiorColour = Red;
    // The index is noted before the first apply. That one runs with m_updateBonds as the sheet
    // sets it up, and the bond must still have this index afterwards.
    const LONG bondDesign = t.bonds.bonds[FirstRealBond].designIndex;
    sheet.ApplyToStructure(t);
    const CArray<CBondType>& types = t.bondTypes.bondTypes;
    EXPECT_EQ(types[0].designIndex, types[1].designIndex);
    EXPECT_EQ(types[1].designIndex, types[2].designIndex);
    EXPECT_EQ(bondDesign, t.bonds.bonds[FirstRealBond].designIndex);
    // The same sheet applied again with the switch on: now the bond has to lead to a red design.
    sheet.m_updateBonds = TRUE;
    sheet.ApplyToStructure(t);
    EXPECT_EQ(Red, t.bondDesigns.bondDesigns[t.bonds.bonds[FirstRealBond].designIndex].interiorColour);
}

}  // namespace
