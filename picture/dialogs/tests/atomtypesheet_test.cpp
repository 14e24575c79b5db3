// The atom-type sheet on copies of types, designs and sites: its widened column, New, Reset all,
// Unify, the assignment of sites, the mixed-site controls and the removal of unused types on OK.
#include "picture/dialogs/atomtypeassigndlg.h"
#include "picture/dialogs/atomtypelist.h"
#include "picture/dialogs/atomtypesheet.h"
#include "picture/dialogs/designunifydlg.h"
#include "picturedialogfixture.h"

#include "model/resources.h"

#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"
#include "platform/ui/userinput.h"

namespace {

// As numbers these are 255 and 16711680, well away from the small indices that Fill uses as
// interior colours, so a design's marker cannot be mistaken for a colour set by a test.
constexpr LONG Red = LONG(RGB(255, 0, 0));
constexpr LONG Blue = LONG(RGB(0, 0, 255));

class AtomTypeSheetTest : public picturedialogtest::TypeSheetDialogTest {
protected:
    void TearDown() override
    {
        // The resources are global and would carry the default types of one test into the next.
        // Types and designs belong together by index, so both arrays are emptied.
        theResources.AtomTypes.RemoveAll();
        theResources.AtomDesigns.RemoveAll();
        TypeSheetDialogTest::TearDown();
    }
    // Types named as given (simple types of element 11 unless mixed), each with a design whose
    // interior colour is its index, and one site per entry of siteTypes.
    static void Fill(CAtomTypeSheet& sheet, std::initializer_list<const char*> names,
                     std::initializer_list<int> siteTypes)
    {
        int index = 0;
        for (const char* name : names) {
            CAtomType type(11, 1.0f);
            type.name = name;
            type.radius = 1.5f;
            sheet.m_types.Add(type);
            CAtomDesign design;
            // The index marks the design with its original position, so that a test can tell after
            // an insertion or removal whether the designs moved along with their types.
            design.interiorColour = index++;
            sheet.m_designs.Add(design);
        }
        // An index may lie beyond the types added here; the caller then has to append the missing
        // types and designs before the sheet opens.
        for (const int t : siteTypes) {
            CParm site;
            site.element = 11;
            site.typeIndex = t;
            // The size is read before the site is added, so the labels count from 1: the first
            // site becomes Na1.
            std::snprintf(site.label, sizeof site.label, "Na%d", int(sheet.m_parms.GetSize()) + 1);
            sheet.m_parms.Add(site);
        }
    }
    static CAtomType MixedType()
    {
        CAtomType type;
        type.element = MixedElement;
        type.componentCount = 2;
        type.componentElements[0] = 26;
        type.componentElements[1] = 28;
        type.componentCharges[0] = 2;
        type.componentCharges[1] = 2;
        type.componentColours[0] = Red;
        type.componentColours[1] = Blue;
        type.name = "FeNi";
        return type;
    }
    // A click on the row toggles it in a list of several selections.
    static void ClickRow(CListBox& list, int row)
    {
        // Real mouse messages are used because selecting a row with SetSel sends the dialog no
        // selection-change notification, and its label would not follow. GetItemRect gives client
        // coordinates, as the mouse messages expect.
        CRect rect;
        list.GetItemRect(row, &rect);
        SendMouseMessage(&list, WM_LBUTTONDOWN, MK_LBUTTON, rect.CenterPoint());
        SendMouseMessage(&list, WM_LBUTTONUP, 0, rect.CenterPoint());
    }
    static CString ListText(CListBox& list, int row)
    {
        CString text;
        list.GetText(row, text);
        return text;
    }
};

TEST_F(AtomTypeSheetTest, NewInsertsATrimmedCopyAfterTheCurrentTypeAndLaterSitesFollow)
{
    CAtomTypeSheet sheet;
    // Inserting the copy at index 2 must move the sites of the old type 2 to 3, while sites of
    // types 0 and 1 stay: 0, 1, 2, 2 becomes 0, 1, 3, 3. The trailing blank in the second name
    // shows the trimming, as "Fe3+ " becomes "Fe3+A".
    Fill(sheet, {"Na", "Fe3+ ", "O2-"}, {0, 1, 2, 2});
    sheet.m_current = 1;
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& s = static_cast<CAtomTypeSheet&>(d);
        ASSERT_EQ(3, s.m_list.GetCount());
        EXPECT_EQ(1, s.m_list.GetCurSel());
        // The column stands left of the pages.
        CRect list, tab;
        // Both rectangles are in screen coordinates, so they can be compared although the two
        // windows are different controls.
        s.m_list.GetWindowRect(&list);
        s.GetTabControl()->GetWindowRect(&tab);
        EXPECT_LT(list.right, tab.left);
        ClickButton(d, IDC_TYPE_NEW);
        EXPECT_EQ(4, s.m_list.GetCount());
        EXPECT_EQ(CString("Fe3+A"), ListText(s.m_list, 2));
        EXPECT_EQ(2, s.m_list.GetCurSel());
        CString symbol;
        s.GetActivePage()->GetDlgItemText(IDC_TYPE_SYMBOL, symbol);
        EXPECT_EQ(CString("Fe3+A"), symbol);
        ClickButton(d, IDOK);
    });
    // The copy is used by no site: OK asks, No keeps it.
    HeadlessPrompt().Answer({IDNO});
    ASSERT_EQ(IDOK, sheet.DoModal());
    ASSERT_EQ(4, sheet.m_types.GetSize());
    EXPECT_EQ(CString("Fe3+A"), sheet.m_types[2].name);
    // The copy at 2 carries the marker 1 of its source, and the design that was at 2 now stands at
    // 3, so the designs were shifted together with the types.
    EXPECT_EQ(1, sheet.m_designs[2].interiorColour);
    EXPECT_EQ(2, sheet.m_designs[3].interiorColour);
    EXPECT_EQ(2, sheet.m_current);
    const int expected[] = {0, 1, 3, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], sheet.m_parms[i].typeIndex) << i;
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_NE(-1, HeadlessPrompt().Messages()[0].text.Find("Fe3+A"));
}

// Types 1 and 3 unused: Yes removes 3, then 1, a site of type 4 ends at 2; Cancel keeps the sheet
// open with its edits; no sites: no question.
TEST_F(AtomTypeSheetTest, OkOffersToRemoveUnusedTypesFromTheHighestDown)
{
    CAtomTypeSheet sheet;
    Fill(sheet, {"A", "B", "C", "D", "E"}, {0, 2, 4});
    // Counts that the script got past the cancelled OK, which shows that the first click did not
    // end the dialog.
    int runs = 0;
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& s = static_cast<CAtomTypeSheet&>(d);
        // This edit is still in the page's control when OK is first clicked; it has to survive the
        // cancelled removal and reach type 0 at the end.
        TypeText(*s.GetActivePage(), IDC_TYPE_DESCRIPTION, "kept");
        HeadlessPrompt().Answer({IDCANCEL});
        ClickButton(d, IDOK);
        ++runs;
        ASSERT_TRUE(IsWindow(&d));
        EXPECT_EQ(5, s.m_types.GetSize());
        HeadlessPrompt().Answer({IDYES});
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(1, runs);
    const std::vector<CString> texts = MessageTexts();
    ASSERT_EQ(2u, texts.size());
    // The names are listed in ascending order, although the removal runs from the highest index
    // down.
    EXPECT_EQ(CString("The atom type(s) B, D\rare not (more) referenced by any atom from parameter list.\rRemove "
                      "this/these atom type(s) ?"),
              texts[0]);
    EXPECT_EQ(UINT(MB_YESNOCANCEL), HeadlessPrompt().Messages()[0].type);
    ASSERT_EQ(3, sheet.m_types.GetSize());
    EXPECT_EQ(CString("A"), sheet.m_types[0].name);
    EXPECT_EQ(CString("kept"), sheet.m_types[0].description);
    EXPECT_EQ(CString("C"), sheet.m_types[1].name);
    EXPECT_EQ(CString("E"), sheet.m_types[2].name);
    // Marker 4 at index 2 shows that the designs of B and D went together with their types.
    EXPECT_EQ(4, sheet.m_designs[2].interiorColour);
    // The site of type 4 drops to 3 when type 3 goes and to 2 when type 1 goes. The site of type 2
    // is passed by the first removal and drops to 1 with the second.
    EXPECT_EQ(2, sheet.m_parms[2].typeIndex);
    EXPECT_EQ(1, sheet.m_parms[1].typeIndex);

    // Without sites no type is referenced, yet OK must not offer to remove them.
    CAtomTypeSheet empty;
    Fill(empty, {"A", "B"}, {});
    // The two questions of the first sheet are still recorded and would make the check for an
    // empty list fail.
    HeadlessPrompt().Clear();
    HeadlessDialogs().Add([](CDialog& d) { ClickButton(d, IDOK); });
    ASSERT_EQ(IDOK, empty.DoModal());
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    EXPECT_EQ(2, empty.m_types.GetSize());
}

TEST_F(AtomTypeSheetTest, ResetAllTakesTheDefaultDesignsAndKeepsMixedSitesAndTypesWithoutOne)
{
    CAtomDesign sodium;
    sodium.interiorColour = Red;
    sodium.ballRadius = 0.7f;
    // Sodium with charge 1 is the one default in the resources, so of the three types below just
    // the first can find a design to reset to.
    theResources.SetAtomType(CAtomType(11, 1.0f), sodium);
    CAtomTypeSheet sheet;
    // Sites 1 and 2 refer to the mixed and the uranium type appended below. With a site for each
    // type, OK has no unused type to ask about, and the answers queued in the script serve the
    // reset question.
    Fill(sheet, {"Na+"}, {0, 1, 2});
    sheet.m_types.Add(MixedType());
    sheet.m_designs.Add(CAtomDesign());
    // 77 here and 99 below are markers that must survive the reset: the first because a mixed site
    // is passed over, the second because uranium has no default design.
    sheet.m_designs[1].interiorColour = 77;
    CAtomType uranium(92, 6.0f);
    sheet.m_types.Add(uranium);
    CAtomDesign uraniumDesign;
    uraniumDesign.interiorColour = 99;
    sheet.m_designs.Add(uraniumDesign);
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& s = static_cast<CAtomTypeSheet&>(d);
        // The reset is made with the design page in front, so that the page's own values and the
        // preview have to be refreshed, not just the stored designs.
        ASSERT_TRUE(s.SetActivePage(1));
        HeadlessPrompt().Answer({IDNO});
        ClickButton(d, IDC_TYPE_RESET_ALL);
        // After No the design still has the marker 0 given by Fill.
        EXPECT_EQ(0, s.m_designs[0].interiorColour);
        HeadlessPrompt().Answer({IDYES});
        ClickButton(d, IDC_TYPE_RESET_ALL);
        // The page shows the current type's new design at once.
        EXPECT_EQ(Red, s.m_designPage.m_interior);
        EXPECT_EQ(Red, s.m_preview.m_design.interiorColour);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONEXCLAMATION), HeadlessPrompt().Messages()[0].type);
    EXPECT_EQ(Red, sheet.m_designs[0].interiorColour);
    EXPECT_FLOAT_EQ(0.7f, sheet.m_designs[0].ballRadius);
    EXPECT_EQ(77, sheet.m_designs[1].interiorColour);
    EXPECT_EQ(99, sheet.m_designs[2].interiorColour);
}

// Only "Edge, Color": the mask 8 is stored and only the edge colour reaches every design; Cancel
// changes neither.
TEST_F(AtomTypeSheetTest, UnifyCopiesTheCheckedSettingsAndStoresTheMask)
{
    CAtomTypeSheet sheet;
    Fill(sheet, {"A", "B", "C"}, {0, 1, 2});
    sheet.m_designs[0].edgeColour = Blue;
    // A pen other than the default in the source design shows later that a setting left unchecked
    // is not copied.
    sheet.m_designs[0].pen = 3;
    // Bit i of the mask belongs to check box i: 0x21 is binary 100001, so boxes 0 and 5 start
    // checked.
    theConf.AtomTypes.UnifyMask = 0x21;
    // Both scripts for this dialog id are queued ahead and used in order: the first Unify click
    // meets the one that cancels, the second the one that confirms. The script without an id
    // drives the sheet itself.
    HeadlessDialogs().Add(IDD_UNIFY_ATOM_DESIGNS, [](CDialog& d) {
        for (int i = 0; i < 8; ++i) {
            auto* box = static_cast<CButton*>(d.GetDlgItem(int(IDC_UNIFY_FIRST) + i));
            EXPECT_EQ(i == 0 || i == 5 ? BST_CHECKED : BST_UNCHECKED, box->GetCheck()) << i;
        }
        ClickButton(d, IDCANCEL);
    });
    HeadlessDialogs().Add(IDD_UNIFY_ATOM_DESIGNS, [](CDialog& d) {
        // The first two clicks clear the boxes checked by the stored mask and the third checks box
        // 3, which leaves 1 << 3 = 8.
        ClickButton(d, int(IDC_UNIFY_FIRST));
        ClickButton(d, int(IDC_UNIFY_FIRST) + 5);
        ClickButton(d, int(IDC_UNIFY_FIRST) + 3);
        ClickButton(d, IDOK);
    });
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& s = static_cast<CAtomTypeSheet&>(d);
        ASSERT_TRUE(s.SetActivePage(1));
        ClickButton(*s.GetActivePage(), IDC_DESIGN_UNIFY);
        // Checked between the two runs, while the mask and the designs must still be as they were
        // before the cancelled dialog.
        EXPECT_EQ(0x21, theConf.AtomTypes.UnifyMask);
        EXPECT_EQ(Blue, s.m_designs[0].edgeColour);
        EXPECT_NE(Blue, s.m_designs[1].edgeColour);
        ClickButton(*s.GetActivePage(), IDC_DESIGN_UNIFY);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(8, theConf.AtomTypes.UnifyMask);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Blue, sheet.m_designs[i].edgeColour) << i;
        // The pen 3 stays with design 0 and the interior colours keep their markers, so nothing
        // but the edge colour was spread.
        EXPECT_EQ(i == 0 ? 3 : CAtomDesign().pen, sheet.m_designs[i].pen) << i;
        EXPECT_EQ(i, sheet.m_designs[i].interiorColour) << i;
    }
}

// The label names the selected sites' type; Assign gives them the chosen one; Cancel after an
// assignment leaves the sites.
TEST_F(AtomTypeSheetTest, AssignmentDialogLabelsTheSelectionAndAssignsOnlyOnOk)
{
    CArray<CAtomType> types;
    types.Add(CAtomType(11, 1.0f));
    types.Add(CAtomType(17, -1.0f));
    CArray<CParm> parms;
    // An index of -1 is a site without a type.
    for (const int t : {0, 1, 0, -1, -1}) {
        CParm site;
        site.typeIndex = t;
        parms.Add(site);
    }
    // The labels are gathered in the order of the steps and compared as one sequence after the
    // dialog has closed, so a step added to the script needs its entry in the expected list at the
    // same place.
    std::vector<CString> labels;
    const auto label = [&labels](CDialog& d) {
        CString text;
        d.GetDlgItemText(IDC_ASSIGN_LABEL, text);
        labels.push_back(text);
    };
    HeadlessDialogs().Add(IDD_ASSIGN_ATOM_TYPE, [&](CDialog& d) {
        auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_ASSIGN_SITES));
        // The dialog opens with the sites of the type passed to the call selected, here rows 0 and
        // 2. GetSel gives a positive value for a selected row and -1 for an error, hence the
        // comparison with 0.
        EXPECT_GT(list->GetSel(0), 0);
        EXPECT_GT(list->GetSel(2), 0);
        EXPECT_EQ(0, list->GetSel(1));
        label(d);  // [Na+1]
        ClickRow(*list, 1);
        label(d);  // Na and Cl
        // Choosing a type replaces the selection by the sites of that type, here row 1 alone. That
        // is why the next click on row 1 leaves nothing selected.
        ChooseItem(d, IDC_ASSIGN_TYPE, 1);
        label(d);  // [Cl-1]
        ClickRow(*list, 1);
        label(d);  // nothing selected
        ClickRow(*list, 3);
        label(d);  // one site without a type
        ClickRow(*list, 4);
        label(d);  // two sites without a type
        // Rows 3 and 4 are toggled off again and row 0 on, so the assignment turns site 0 from
        // type 0 to type 1 and the label changes to the new type.
        ClickRow(*list, 3);
        ClickRow(*list, 4);
        ClickRow(*list, 0);
        ClickButton(d, IDC_ASSIGN_BUTTON);
        label(d);
        ClickButton(d, IDCANCEL);
    });
    EXPECT_FALSE(CAtomTypeAssignDlg::AssignSites(parms, types, 0));
    const char* const expected[] = {
        "[Na+1]", "[Not unique...]", "[Cl-1]", "[Not assigned...]", "[Not assigned...]", "[Not assigned...]", "[Cl-1]"};
    ASSERT_EQ(std::size(expected), labels.size());
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(CString(expected[i]), labels[i]) << i;
    // Site 0 had been given type 1 in the dialog; Cancel drops that and the caller's array still
    // holds 0.
    EXPECT_EQ(0, parms[0].typeIndex);

    HeadlessDialogs().Add(IDD_ASSIGN_ATOM_TYPE, [](CDialog& d) {
        ChooseItem(d, IDC_ASSIGN_SITES, 3);  // the one row chosen
        // No type is chosen in this run, so site 3 gets type 1, the one passed to the call.
        ClickButton(d, IDC_ASSIGN_BUTTON);
        ClickButton(d, IDOK);
    });
    EXPECT_TRUE(CAtomTypeAssignDlg::AssignSites(parms, types, 1));
    // Just site 3 differs from the start, where it was -1; sites 0 and 2 also show that the
    // cancelled run left nothing behind.
    const int after[] = {0, 1, 0, 1, -1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(after[i], parms[i].typeIndex) << i;
}

// A type changed on the Radii page to a mixed site shows its components on the Definition page;
// the component colours, the symbol (renaming the list entry when left) and the radius are taken
// back.
TEST_F(AtomTypeSheetTest, DefinitionPageShowsMixedSitesAndTakesTheirColours)
{
    CAtomTypeSheet sheet;
    Fill(sheet, {"Na+"}, {0, 1});
    sheet.m_types.Add(MixedType());
    sheet.m_designs.Add(CAtomDesign());
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& s = static_cast<CAtomTypeSheet&>(d);
        // The reference stays usable while other pages are in front, because a property sheet
        // hides a page on switching and does not destroy it.
        CPropertyPage& definition = *s.GetActivePage();
        EXPECT_FALSE(definition.GetDlgItem(IDC_TYPE_COMPONENT)->IsWindowVisible());
        CString text;
        definition.GetDlgItemText(IDC_TYPE_DESCRIPTION_TEXT, text);
        EXPECT_EQ(CString("Na +1"), text);
        TypeText(definition, IDC_TYPE_SYMBOL, "Na1");
        // The symbol is taken over when its field loses the focus, so the list entry is renamed by
        // moving to another field.
        FocusControl(definition, IDC_TYPE_DESCRIPTION);
        EXPECT_EQ(CString("Na1"), ListText(s.m_list, 0));
        ASSERT_TRUE(s.SetActivePage(2));
        // The radius is typed for type 0 and the type is then changed with this page still in
        // front, so the change of type has to store the value before the page shows the next one.
        TypeText(*s.GetActivePage(), IDC_RADII_EFFECTIVE, "1.25");
        ChooseItem(d, IDC_TYPE_LIST, 1);
        ASSERT_TRUE(s.SetActivePage(0));
        auto* components = static_cast<CComboBox*>(definition.GetDlgItem(IDC_TYPE_COMPONENT));
        EXPECT_TRUE(components->IsWindowVisible());
        EXPECT_EQ(2, components->GetCount());
        EXPECT_EQ(0, components->GetCurSel());
        auto* colour = static_cast<CComboBox*>(definition.GetDlgItem(IDC_TYPE_COLOUR));
        // The colour is looked up by its exact name from the top of the list, so the test does not
        // depend on its position. It goes to component 0, the one shown.
        ChooseItem(definition, IDC_TYPE_COLOUR, colour->FindStringExact(-1, "Yellow"));
        ChooseItem(definition, IDC_TYPE_COMPONENT, 1);
        // Component 1 still shows its own blue, so the yellow was stored for component 0 alone.
        EXPECT_EQ(Blue, LONG(static_cast<CColorComboBox*>(colour)->GetSelectedColor()));
        definition.GetDlgItemText(IDC_TYPE_DESCRIPTION_TEXT, text);
        EXPECT_EQ(CString("Mixed site: Fe+2, Ni+2"), text);
        ClickButton(d, IDOK);
    });
    HeadlessPrompt().Answer({IDNO});
    ASSERT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(CString("Na1"), sheet.m_types[0].name);
    EXPECT_FLOAT_EQ(1.25f, sheet.m_types[0].radius);
    EXPECT_EQ(LONG(RGB(255, 255, 0)), sheet.m_types[1].componentColours[0]);
    EXPECT_EQ(Blue, sheet.m_types[1].componentColours[1]);
    EXPECT_EQ(1, sheet.m_current);
}

// Letters in a radius are refused while the sheet stays; the check boxes and Rendered go back to
// the opener.
TEST_F(AtomTypeSheetTest, RadiiOutOfRangeAreRefusedAndTheCheckBoxesAreReadBack)
{
    CAtomTypeSheet sheet;
    Fill(sheet, {"A", "B"}, {0, 1});
    // The two boxes start in opposite states and are both clicked, so the values read back must be
    // exactly swapped.
    sheet.m_updateAtoms = TRUE;
    HeadlessDialogs().Add([&](CDialog& d) {
        auto& s = static_cast<CAtomTypeSheet&>(d);
        EXPECT_EQ(BST_CHECKED, s.m_updateAtomsBox.GetCheck());
        EXPECT_EQ(BST_UNCHECKED, s.m_updateResourcesBox.GetCheck());
        ASSERT_TRUE(s.SetActivePage(2));
        // 7 lies above the limit of 5, so the change to type 1 fails its check: the current type
        // stays 0 and the list selection is set back to match.
        TypeText(*s.GetActivePage(), IDC_RADII_EFFECTIVE, "7");
        ChooseItem(d, IDC_TYPE_LIST, 1);
        EXPECT_EQ(0, s.m_current);
        EXPECT_EQ(0, s.m_list.GetCurSel());
        // -2 lies within -5 to 5 and replaces the refused 7; otherwise OK would be refused as
        // well. It ends up in type 0, since the change of type did not take place.
        TypeText(*s.GetActivePage(), IDC_RADII_EFFECTIVE, "-2");
        ClickButton(d, IDC_TYPE_UPDATE);
        ClickButton(d, IDC_TYPE_UPDATE_RESOURCES);
        ClickButton(d, IDC_DESIGN_RENDERED);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(CString("Enter a number between -5 and 5."), MessageTexts().front());
    EXPECT_FLOAT_EQ(-2.0f, sheet.m_types[0].radius);
    EXPECT_FALSE(sheet.m_updateAtoms);
    EXPECT_TRUE(sheet.m_updateResources);
    EXPECT_TRUE(sheet.m_rendered);
}

}  // namespace
