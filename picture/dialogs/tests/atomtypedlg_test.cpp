// The Atom Types dialog: the effective radius shown as "%5.3f" and kept when letters are typed,
// New, Reset radii from the program's default types, and the removal of unused types on OK.
#include "picture/dialogs/atomtypedlg.h"
#include "picturedialogfixture.h"

#include "model/resources.h"

#include "platform/ui/listbox.h"
#include "platform/ui/userinput.h"

namespace {

class AtomTypeDlgTest : public picturedialogtest::TypeSheetDialogTest {
protected:
    void TearDown() override
    {
        theResources.AtomTypes.RemoveAll();
        theResources.AtomDesigns.RemoveAll();
        TypeSheetDialogTest::TearDown();
    }
    static CAtomType Type(int element, float charge, float radius)
    {
        CAtomType type(element, charge);
        type.radius = radius;
        return type;
    }
    // The types, a design each and one site per type.
    static void Fill(CAtomTypeDlg& dialog, std::initializer_list<CAtomType> types)
    {
        for (const CAtomType& type : types) {
            dialog.m_types.Add(type);
            dialog.m_designs.Add(CAtomDesign());
            CParm site;
            site.typeIndex = int(dialog.m_parms.GetSize());
            dialog.m_parms.Add(site);
        }
    }
    static CString Text(CDialog& d, int id)
    {
        CString text;
        d.GetDlgItemText(id, text);
        return text;
    }
};

TEST_F(AtomTypeDlgTest, RadiusIsShownWithThreeDecimalsAndLettersKeepTheOldOne)
{
    CAtomTypeDlg dialog;
    Fill(dialog, {Type(11, 1, 1.1f), Type(17, -1, -999.0f)});
    HeadlessDialogs().Add([](CDialog& d) {
        EXPECT_EQ(CString("1.100"), Text(d, IDC_TYPES_RADIUS));
        EXPECT_EQ(CString("Na +1"), Text(d, IDC_TYPES_DESCRIPTION_TEXT));
        TypeText(d, IDC_TYPES_RADIUS, "abc");
        TypeText(d, IDC_TYPES_DESCRIPTION, "cation");
        ChooseItem(d, IDC_TYPES_LIST, 1);
        EXPECT_EQ(CString("-999.000"), Text(d, IDC_TYPES_RADIUS));
        TypeText(d, IDC_TYPES_RADIUS, " 1.8 ");
        TypeText(d, IDC_TYPES_SYMBOL, "Cl1");
        FocusControl(d, IDC_TYPES_DESCRIPTION);
        auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_TYPES_LIST));
        CString entry;
        list->GetText(1, entry);
        EXPECT_EQ(CString("Cl1"), entry);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_FLOAT_EQ(1.1f, dialog.m_types[0].radius);
    EXPECT_EQ(CString("cation"), dialog.m_types[0].description);
    EXPECT_FLOAT_EQ(1.8f, dialog.m_types[1].radius);
    EXPECT_EQ(CString("Cl1"), dialog.m_types[1].name);
    EXPECT_EQ(1, dialog.m_current);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
}

// A mixed site of components whose defaults are 0.8 and 1.2 gets 1.0, a type without a default
// 1.2, a type with one its radius; No leaves the radii.
TEST_F(AtomTypeDlgTest, ResetRadiiTakesTheDefaultsOfTheProgram)
{
    theResources.SetAtomType(Type(26, 2, 0.8f), CAtomDesign());
    theResources.SetAtomType(Type(28, 2, 1.2f), CAtomDesign());
    theResources.SetAtomType(Type(11, 1, 1.6f), CAtomDesign());
    CAtomType mixed;
    mixed.element = MixedElement;
    mixed.componentCount = 2;
    mixed.componentElements[0] = 26;
    mixed.componentElements[1] = 28;
    mixed.componentCharges[0] = mixed.componentCharges[1] = 2;
    mixed.radius = 2.5f;
    mixed.name = "FeNi";
    CAtomTypeDlg dialog;
    Fill(dialog, {Type(11, 1, 0.5f), mixed, Type(92, 6, 0.5f)});
    HeadlessDialogs().Add([](CDialog& d) {
        HeadlessPrompt().Answer({IDNO});
        ClickButton(d, IDC_TYPES_RESET_RADII);
        EXPECT_EQ(CString("0.500"), Text(d, IDC_TYPES_RADIUS));
        HeadlessPrompt().Answer({IDYES});
        ClickButton(d, IDC_TYPES_RESET_RADII);
        EXPECT_EQ(CString("1.600"), Text(d, IDC_TYPES_RADIUS));
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONEXCLAMATION), HeadlessPrompt().Messages()[0].type);
    EXPECT_FLOAT_EQ(1.6f, dialog.m_types[0].radius);
    EXPECT_FLOAT_EQ(1.0f, dialog.m_types[1].radius);
    EXPECT_FLOAT_EQ(1.2f, dialog.m_types[2].radius);
}

// New copies the current type after it; the copy no site uses is offered for removal on OK, and
// Cancel there keeps the dialog open; Update resources is read back.
TEST_F(AtomTypeDlgTest, NewCopiesTheTypeAndOkOffersToRemoveItAgain)
{
    CAtomTypeDlg dialog;
    Fill(dialog, {Type(26, 3, 1.3f), Type(8, -2, 1.4f)});
    dialog.m_types[0].name = "Fe3+ ";
    int stayed = 0;
    HeadlessDialogs().Add([&](CDialog& d) {
        ClickButton(d, IDC_TYPES_NEW);
        EXPECT_EQ(CString("Fe3+A"), Text(d, IDC_TYPES_SYMBOL));
        EXPECT_EQ(3, static_cast<CListBox*>(d.GetDlgItem(IDC_TYPES_LIST))->GetCount());
        ClickButton(d, IDC_TYPES_UPDATE_RESOURCES);
        HeadlessPrompt().Answer({IDCANCEL});
        ClickButton(d, IDOK);
        stayed = IsWindow(&d) ? 1 : 0;
        HeadlessPrompt().Answer({IDYES});
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(1, stayed);
    ASSERT_EQ(2, dialog.m_types.GetSize());
    EXPECT_EQ(2, dialog.m_designs.GetSize());
    EXPECT_EQ(CString("O -2"), dialog.m_types[1].GetDescription());
    EXPECT_EQ(1, dialog.m_parms[1].typeIndex);
    EXPECT_TRUE(dialog.m_updateResources);
    EXPECT_NE(-1, MessageTexts()[0].Find("Fe3+A"));
}

}  // namespace
