// The atomic parameter sheet played by the user on rock salt, and its arrays applied as the
// document's command applies them: undo step 93 and CStructure::ApplyAtomParameters.
#include "editing/dialogs/atomparmsheet.h"
#include "editing/dialogs/celldlg.h"

#include "document/tests/rocksaltdocument.h"
#include "resources/resourceareas.h"

#include "platform/ui/dialogscript.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/metrics.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class AtomParmSheetTest : public documenttest::RockSaltDocumentTest {
protected:
    void SetUp() override
    {
        RockSaltDocumentTest::SetUp();
        std::vector<StringResource> strings(resources::EditingSitesStrings().begin(),
                                            resources::EditingSitesStrings().end());
        strings.insert(strings.end(), resources::DocumentStrings().begin(), resources::DocumentStrings().end());
        InstallStringTable(strings);
        resources::InstallEditingSitesTables();
        HeadlessDialogs().Clear();
        HeadlessPrompt().Clear();
    }
    // The sheet as the command fills it.
    void Fill(CAtomParmSheet& sheet, int current) { sheet.LoadStructure(&m_doc->m_structure, current); }
    INT_PTR Run(CAtomParmSheet& sheet, const std::function<void(CDialog&)>& script)
    {
        HeadlessDialogs().Add(script);
        return sheet.DoModal();
    }
    static CString Text(const CWnd& page, int id)
    {
        CString text;
        page.GetDlgItemText(id, text);
        return text;
    }
};

TEST_F(AtomParmSheetTest, AnAppendedSiteReachesTheStructureWithItsUndoStep)
{
    CAtomParmSheet sheet;
    Fill(sheet, 0);
    const INT_PTR result = Run(sheet, [&](CDialog&) {
        CWnd& page = sheet.m_definition;
        EXPECT_EQ(2, sheet.m_list.GetCount());
        EXPECT_EQ(0, sheet.m_list.GetCurSel());
        EXPECT_EQ(CString("Na"), Text(page, IDC_PARM_ELEMENT));
        ClickButton(sheet, IDC_PARM_APPEND);
        EXPECT_EQ(3, sheet.m_list.GetCount());
        EXPECT_EQ(2, sheet.m_current);
        EXPECT_EQ(DWORD(IDC_PARM_APPEND), sheet.GetDefID());
        TypeText(page, IDC_PARM_ELEMENT, "O");
        TypeText(page, IDC_PARM_LABEL, "O1");
        TypeText(page, IDC_PARM_X, "1/3");
        TypeText(page, IDC_PARM_Y, "0.1234(5)");
        TypeText(page, IDC_PARM_Z, "abc");
        ClickButton(sheet, IDOK);
        // The unreadable coordinate keeps the sheet open with the range message.
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
        EXPECT_EQ(CString("Enter a number between -900 and 900."), HeadlessPrompt().Messages()[0].text);
        TypeText(page, IDC_PARM_Z, "0.25");
        TypeText(page, IDC_PARM_OCCUPANCY, "2");
        ClickButton(sheet, IDOK);
        ASSERT_EQ(2u, HeadlessPrompt().Messages().size());
        EXPECT_EQ(CString("Enter a number between 0 and 1.1."), HeadlessPrompt().Messages()[1].text);
        TypeText(page, IDC_PARM_OCCUPANCY, "");
        ClickButton(sheet, IDOK);
    });
    ASSERT_EQ(IDOK, result);
    ASSERT_EQ(3, sheet.m_parms.GetSize());
    const CParm& added = sheet.m_parms[2];
    EXPECT_EQ(-1, added.previousIndex);
    EXPECT_EQ(8, added.element);
    EXPECT_STREQ("O1", added.label);
    EXPECT_NEAR(0.3333f, added.xyz[0], 1e-4f);
    EXPECT_EQ(-999.0f, added.esd[0]);
    EXPECT_FLOAT_EQ(0.1234f, added.xyz[1]);
    EXPECT_FLOAT_EQ(0.0005f, added.esd[1]);
    EXPECT_EQ(-999.0f, added.occupancy);

    // The command's part after OK.
    m_doc->SaveUndoStep(93);
    m_doc->m_structure.ApplyAtomParameters(sheet.m_parms, sheet.m_therms);
    EXPECT_EQ(3, m_doc->m_structure.parms.sites.GetSize());
    m_doc->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(2, m_doc->m_structure.parms.sites.GetSize());
}

TEST_F(AtomParmSheetTest, DeleteRestoreAndDraggingKeepTheFormerSitesApart)
{
    CAtomParmSheet sheet;
    Fill(sheet, 7);  // a remembered entry outside the list is clamped
    const INT_PTR result = Run(sheet, [&](CDialog&) {
        EXPECT_EQ(1, sheet.m_current);
        // Delete then Restore gives the same site back with its former index.
        ClickButton(sheet, IDC_PARM_DELETE);
        EXPECT_EQ(1, sheet.m_list.GetCount());
        EXPECT_TRUE(sheet.HasRestoreEntry());
        EXPECT_TRUE(sheet.GetDlgItem(IDC_PARM_RESTORE)->IsWindowEnabled());
        ClickButton(sheet, IDC_PARM_RESTORE);
        EXPECT_FALSE(sheet.HasRestoreEntry());
        EXPECT_EQ(1, sheet.m_parms[1].previousIndex);
        // Insert with "Copy from actual atom": a new site with the current one's values.
        ClickButton(sheet, IDC_PARM_COPY);
        sheet.m_list.SetCurSel(0);
        sheet.SendMessage(WM_COMMAND, MAKELONG(IDC_PARM_LIST, LBN_SELCHANGE), LPARAM(&sheet.m_list));
        ClickButton(sheet, IDC_PARM_INSERT);
        ASSERT_EQ(3, sheet.m_parms.GetSize());
        EXPECT_EQ(-1, sheet.m_parms[0].previousIndex);
        EXPECT_STREQ("Na1", sheet.m_parms[0].label);
        EXPECT_EQ(0, sheet.m_parms[1].previousIndex);
        // A row dragged with Ctrl below the last is a new site too; one dragged without it moves.
        CListBox& list = sheet.m_list;
        list.SendMessage(WM_LBUTTONDOWN, MK_CONTROL, MAKELONG(5, 2 * 16 + 4));
        list.SendMessage(WM_MOUSEMOVE, MK_CONTROL | MK_LBUTTON, MAKELONG(5, 3 * 16 + 4));
        EXPECT_EQ(UINT(DL_COPYCURSOR), sheet.m_list.GetDragCursor());
        list.SendMessage(WM_LBUTTONUP, MK_CONTROL, MAKELONG(5, 3 * 16 + 4));
        ASSERT_EQ(4, sheet.m_parms.GetSize());
        ASSERT_EQ(4, list.GetCount());
        EXPECT_EQ(1, sheet.m_parms[2].previousIndex);
        EXPECT_EQ(-1, sheet.m_parms[3].previousIndex);
        list.SendMessage(WM_LBUTTONDOWN, 0, MAKELONG(5, 2 * 16 + 4));
        list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(5, 4));
        EXPECT_EQ(UINT(DL_MOVECURSOR), sheet.m_list.GetDragCursor());
        list.SendMessage(WM_LBUTTONUP, 0, MAKELONG(5, 4));
        ASSERT_EQ(4, sheet.m_parms.GetSize());
        for (int i = 0; i < 4; ++i) {
            CString shown, expected;
            list.GetText(i, shown);
            EXPECT_EQ(sheet.m_parms[i].FormatListLine(expected, 1), shown) << i;
        }
        EXPECT_EQ(1, sheet.m_parms[0].previousIndex);
        EXPECT_STREQ("Cl1", sheet.m_parms[0].label);
        EXPECT_EQ(0, sheet.GetWorkingIndex());  // the dropped row, selected
        ClickButton(sheet, IDOK);
    });
    ASSERT_EQ(IDOK, result);
    EXPECT_EQ(4, sheet.m_parms.GetSize());
    m_doc->SaveUndoStep(93);
    EXPECT_NO_THROW(m_doc->m_structure.ApplyAtomParameters(sheet.m_parms, sheet.m_therms));
    EXPECT_EQ(4, m_doc->m_structure.parms.sites.GetSize());
}

TEST_F(AtomParmSheetTest, AnEmptyStructureOpensWithoutEntryAndAppendMakesTheFirst)
{
    CAtomParmSheet sheet;
    sheet.m_structure = &m_doc->m_structure;
    sheet.m_current = -1;
    Run(sheet, [&](CDialog&) {
        EXPECT_EQ(-1, sheet.GetWorkingIndex());
        EXPECT_FALSE(sheet.GetTabControl()->IsWindowEnabled());
        EXPECT_FALSE(sheet.m_definition.GetDlgItem(IDC_PARM_X)->IsWindowEnabled());
        EXPECT_FALSE(sheet.GetDlgItem(IDC_PARM_DELETE)->IsWindowEnabled());
        EXPECT_EQ(DWORD(IDC_PARM_APPEND), sheet.GetDefID());
        ClickButton(sheet, IDC_PARM_APPEND);
        EXPECT_EQ(0, sheet.GetWorkingIndex());
        EXPECT_TRUE(sheet.m_definition.GetDlgItem(IDC_PARM_X)->IsWindowEnabled());
        EXPECT_TRUE(sheet.GetTabControl()->IsWindowEnabled());
        ClickButton(sheet, IDCANCEL);
    });
    EXPECT_EQ(1, sheet.m_parms.GetSize());
}

TEST_F(AtomParmSheetTest, AWyckoffPositionFillsTheCoordinatesItFixes)
{
    CAtomParmSheet sheet;
    Fill(sheet, 1);
    Run(sheet, [&](CDialog&) {
        CWnd& page = sheet.m_definition;
        EXPECT_GT(sheet.m_definition.m_position.GetCount(), 0);
        TypeText(page, IDC_PARM_POSITION, "24d");
        FocusControl(page, IDC_PARM_X);
        // F m -3 m, 24d: 0, 1/4, 1/4.
        EXPECT_EQ(0.0f, sheet.m_parms[1].xyz[0]);
        EXPECT_EQ(0.25f, sheet.m_parms[1].xyz[1]);
        EXPECT_EQ(0.25f, sheet.m_parms[1].xyz[2]);
        EXPECT_EQ('d', sheet.m_parms[1].wyckoffLetter);
        EXPECT_EQ(24, sheet.m_parms[1].multiplicity);
        CString line;
        sheet.m_list.GetText(1, line);
        EXPECT_EQ(sheet.m_parms[1].FormatListLine(line, 1), line);
        ClickButton(sheet, IDCANCEL);
    });
}

TEST_F(AtomParmSheetTest, TheCopiesKeepEachDisplacementEntryWithItsSiteAndDropTheOthers)
{
    CArray<CTherm>& therms = m_doc->m_structure.parms.therms;
    therms.RemoveAll();
    for (int site : {1, 5, -1}) {
        CTherm therm;
        therm.siteIndex = site;
        therm.values[0] = float(site);
        therms.Add(therm);
    }
    CAtomParmSheet sheet;
    sheet.LoadStructure(&m_doc->m_structure, 7);
    EXPECT_EQ(1, sheet.m_current);
    ASSERT_EQ(2, sheet.m_therms.GetSize());
    EXPECT_EQ(-1, sheet.m_therms[0].siteIndex);
    EXPECT_EQ(1, sheet.m_therms[1].siteIndex);
    EXPECT_EQ(1.0f, sheet.m_therms[1].values[0]);
    EXPECT_EQ(1, sheet.m_parms[1].previousIndex);
    EXPECT_EQ(22500, sheet.m_definition.m_spaceGroupCode);
    sheet.LoadStructure(&m_doc->m_structure, -5);
    EXPECT_EQ(-1, sheet.m_current);
}

// A child's rectangle in the sheet's client coordinates.
CRect Placed(const CWnd& sheet, const CWnd& child)
{
    CRect rect;
    child.GetWindowRect(&rect);
    CPoint corners[2] = {CPoint(rect.left, rect.top), CPoint(rect.right, rect.bottom)};
    for (CPoint& corner : corners)
        sheet.ScreenToClient(&corner);
    return CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

TEST_F(AtomParmSheetTest, TheListAndItsButtonsStandLeftOfThePages)
{
    CAtomParmSheet sheet;
    Fill(sheet, 0);
    Run(sheet, [&](CDialog&) {
        const CRect list = Placed(sheet, sheet.m_list);
        const CRect tab = Placed(sheet, *sheet.GetTabControl());
        const CRect page = Placed(sheet, sheet.m_definition);
        CRect client;
        sheet.GetClientRect(&client);
        EXPECT_EQ(8, list.left);
        EXPECT_GE(tab.left, list.right + 8);
        // The list is as wide as its lines, whose coordinates the template's 96 units cut.
        CRect units(0, 0, 96, 0);
        sheet.MapDialogRect(&units);
        EXPECT_GT(list.Width(), units.Width());
        CDC* dc = sheet.m_list.GetDC();
        for (int row = 0; row < sheet.m_list.GetCount(); ++row) {
            CString line;
            sheet.m_list.GetText(row, line);
            line.Replace("\t", "  ");
            EXPECT_LT(dc->GetTextExtent(line).cx, list.Width() - GetSystemMetrics(SM_CXVSCROLL)) << line;
        }
        sheet.m_list.ReleaseDC(dc);
        EXPECT_EQ(page.top, list.top);
        EXPECT_EQ(sheet.m_pageOrigin, page.TopLeft());
        // The page lies in the tab control, below its tabs.
        EXPECT_GT(page.left, tab.left);
        EXPECT_GT(page.top, tab.top + 10);
        EXPECT_LT(page.right, tab.right);
        const CRect insert = Placed(sheet, sheet.m_insert), append = Placed(sheet, sheet.m_append);
        const CRect copy = Placed(sheet, sheet.m_copyBox), remove = Placed(sheet, sheet.m_delete);
        const CRect restore = Placed(sheet, sheet.m_restore);
        EXPECT_EQ(list.bottom + 4, insert.top);
        EXPECT_EQ(insert.top, append.top);
        EXPECT_EQ(8, append.left - insert.right);
        EXPECT_EQ(list.right, append.right);
        EXPECT_EQ(insert.bottom + 4, copy.top);
        EXPECT_EQ(copy.bottom + 12, remove.top);
        EXPECT_EQ(remove.top, restore.top);
        EXPECT_LE(restore.bottom, client.bottom);
        EXPECT_LE(Placed(sheet, *sheet.GetDlgItem(IDCANCEL)).right, client.right);
        // The Displacement page comes at the same place.
        sheet.GetTabControl()->SetCurFocus(1);
        ASSERT_EQ(&sheet.m_displacement, sheet.GetActivePage());
        EXPECT_EQ(page.TopLeft(), Placed(sheet, sheet.m_displacement).TopLeft());
        ClickButton(sheet, IDCANCEL);
    });
}

TEST_F(AtomParmSheetTest, ALeftFieldReachesTheEntryAndTheListAtOnceAndBadValuesAreRefused)
{
    CAtomParmSheet sheet;
    Fill(sheet, 0);
    const INT_PTR result = Run(sheet, [&](CDialog&) {
        CWnd& page = sheet.m_definition;
        TypeText(page, IDC_PARM_ELEMENT, "K");
        FocusControl(page, IDC_PARM_LABEL);
        EXPECT_EQ(19, sheet.m_parms[0].element);
        TypeText(page, IDC_PARM_LABEL, "K1");
        FocusControl(page, IDC_PARM_CHARGE);
        EXPECT_STREQ("K1", sheet.m_parms[0].label);
        CString line, expected;
        sheet.m_list.GetText(0, line);
        EXPECT_EQ(sheet.m_parms[0].FormatListLine(expected, 1), line);
        EXPECT_EQ(0, sheet.m_list.GetCurSel());
        const std::pair<int, const char*> refused[] = {
            {IDC_PARM_CHARGE, "Enter a number."},
            {IDC_PARM_HYDROGENS, "Enter an integer between 0 and 4."},
        };
        TypeText(page, IDC_PARM_CHARGE, "x");
        ClickButton(sheet, IDOK);
        TypeText(page, IDC_PARM_CHARGE, "2");
        TypeText(page, IDC_PARM_HYDROGENS, "5");
        ClickButton(sheet, IDOK);
        ASSERT_EQ(2u, HeadlessPrompt().Messages().size());
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(CString(refused[i].second), HeadlessPrompt().Messages()[i].text);
        // A refused field keeps the selection where it was.
        sheet.m_list.SetCurSel(1);
        sheet.SendMessage(WM_COMMAND, MAKELONG(IDC_PARM_LIST, LBN_SELCHANGE), LPARAM(&sheet.m_list));
        EXPECT_EQ(0, sheet.m_list.GetCurSel());
        TypeText(page, IDC_PARM_HYDROGENS, "3");
        // The keys of the list: Insert adds before the row, Delete removes it; the default
        // button stays.
        const DWORD before = sheet.GetDefID();
        FocusControl(sheet, IDC_PARM_LIST);
        PressKey(sheet.m_list, VK_INSERT);
        EXPECT_EQ(3, sheet.m_list.GetCount());
        EXPECT_EQ(0, sheet.m_current);
        EXPECT_EQ(-1, sheet.m_parms[0].previousIndex);
        EXPECT_EQ(before, sheet.GetDefID());
        FocusControl(sheet, IDC_PARM_LIST);
        PressKey(sheet.m_list, VK_DELETE);
        EXPECT_EQ(2, sheet.m_list.GetCount());
        EXPECT_EQ(before, sheet.GetDefID());
        ClickButton(sheet, IDOK);
    });
    ASSERT_EQ(IDOK, result);
    EXPECT_EQ(2.0f, sheet.m_parms[0].charge);
    EXPECT_EQ(3, sheet.m_parms[0].hydrogens);
    EXPECT_EQ(0, sheet.m_parms[0].previousIndex);
}

TEST_F(AtomParmSheetTest, TheDisplacementTypeEnablesItsFields)
{
    CAtomParmSheet sheet;
    Fill(sheet, 1);
    const INT_PTR result = Run(sheet, [&](CDialog&) {
        sheet.GetTabControl()->SetCurFocus(1);
        CWnd& page = sheet.m_displacement;
        ASSERT_EQ(&sheet.m_displacement, sheet.GetActivePage());
        ASSERT_TRUE(page.GetDlgItem(IDC_PARM_DISPLACEMENT_TYPE)->IsWindowVisible());
        ASSERT_TRUE(page.GetDlgItem(IDC_PARM_DISPLACEMENT_TYPE)->IsWindowEnabled());
        EXPECT_FALSE(page.GetDlgItem(IDC_PARM_ISOTROPIC)->IsWindowEnabled());
        ChooseItem(page, IDC_PARM_DISPLACEMENT_TYPE, 4);  // U (isotropic)
        EXPECT_TRUE(page.GetDlgItem(IDC_PARM_ISOTROPIC)->IsWindowEnabled());
        EXPECT_FALSE(page.GetDlgItem(IDC_PARM_U[0])->IsWindowEnabled());
        TypeText(page, IDC_PARM_ISOTROPIC, "0.025(3)");
        ChooseItem(page, IDC_PARM_DISPLACEMENT_TYPE, 6);  // anisotropic, unknown type
        for (UINT id : IDC_PARM_U)
            EXPECT_TRUE(page.GetDlgItem(id)->IsWindowEnabled());
        TypeText(page, IDC_PARM_U[3], "-100");
        ClickButton(sheet, IDOK);
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
        EXPECT_EQ(CString("Enter a number between -99 and 99."), HeadlessPrompt().Messages()[0].text);
        TypeText(page, IDC_PARM_U[3], "-0.01");
        ChooseItem(page, IDC_PARM_DISPLACEMENT_TYPE, 4);
        ClickButton(sheet, IDOK);
    });
    ASSERT_EQ(IDOK, result);
    EXPECT_EQ(4, sheet.m_parms[1].displacementKind);
    EXPECT_FLOAT_EQ(0.025f, sheet.m_parms[1].isoDisplacement);
    EXPECT_FLOAT_EQ(0.003f, sheet.m_parms[1].isoDisplacementEsd);
    EXPECT_FLOAT_EQ(-0.01f, sheet.m_therms[1].values[3]);
}

// The cell dialog on rock salt, applied as the cell command applies it (undo step 94).
TEST_F(AtomParmSheetTest, ACubicCellTypedInTheCellDialogReachesTheStructureAndUndoTakesItBack)
{
    CStructure& s = m_doc->m_structure;
    CCellDlg dialog;
    dialog.m_structure = &s;
    dialog.m_restrict = 1;
    const float values[6] = {s.cell.a, s.cell.b, s.cell.c, s.cell.alpha, s.cell.beta, s.cell.gamma};
    std::copy_n(values, 6, dialog.m_values);
    HeadlessDialogs().Add(IDD_CELL, [](CDialog& d) {
        TypeText(d, IDC_CELL_A, "5.431(2)");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    m_doc->SaveUndoStep(94);
    s.cell.SetParameters(dialog.m_values[0], dialog.m_values[1], dialog.m_values[2], dialog.m_values[3],
                         dialog.m_values[4], dialog.m_values[5]);
    s.UpdateAfterCellChange();
    EXPECT_FLOAT_EQ(5.431f, s.cell.c);
    EXPECT_EQ(90.0f, s.cell.gamma);
    m_doc->OnCmdMsg(ID_EDIT_UNDO, CN_COMMAND, nullptr, nullptr);
    EXPECT_FLOAT_EQ(5.64f, m_doc->m_structure.cell.c);
}

}  // namespace
