/*
 * Runs property sheets and wizards through their headless window code and checks what they ask of
 * their pages. The fixture installs three dialog templates and owns a page for each, and the pages
 * write into one shared log, so a test can compare the order of calls after clearing it. Modeless
 * tests call Create and look at the sheet directly. Modal tests first queue a lambda that plays
 * the user, which runs inside DoModal and must close the dialog itself. The pages carry switches
 * that a test sets beforehand to make them refuse a step or redirect the wizard.
 */
#include "platform/core/exceptions.h"
#include "platform/ui/button.h"
#include "platform/ui/ddx.h"
#include "platform/ui/edit.h"
#include "platform/ui/propertysheet.h"
#include "platform/ui/static.h"
#include "platform/ui/userinput.h"
#include "headlessdialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT IDD_NAME_PAGE = 400;
constexpr UINT IDD_COUNT_PAGE = 401;
constexpr UINT IDD_DONE_PAGE = 402;
constexpr UINT IDC_PAGE_NAME = 1001;
constexpr UINT IDC_PAGE_COUNT = 1002;
constexpr UINT IDC_SAVE_AND_QUIT = 2000;

void InstallPageTemplates()
{
    // The pages differ in size on purpose of comparison: the name page is the widest at 180 units
    // and the count page the highest at 100. The last test relies on both numbers.
    InstallDialogTemplates({
        {IDD_NAME_PAGE,
         "Name",
         PageStyle,
         0,
         0,
         180,
         80,
         8,
         "MS Shell Dlg",
         {{"EDIT", IDC_PAGE_NAME, "", WS_VISIBLE | WS_TABSTOP, 7, 7, 100, 14}}},
        {IDD_COUNT_PAGE,
         "Count",
         PageStyle,
         0,
         0,
         150,
         100,
         8,
         "MS Shell Dlg",
         {{"EDIT", IDC_PAGE_COUNT, "", WS_VISIBLE | WS_TABSTOP, 7, 7, 40, 14}}},
        {IDD_DONE_PAGE,
         "Done",
         PageStyle,
         0,
         0,
         120,
         60,
         8,
         "MS Shell Dlg",
         {{"STATIC", IDC_STATIC, "All set.", WS_VISIBLE, 7, 7, 100, 8}}},
    });
}

// A page that writes what the sheet asks of it into a shared log, and marks itself changed
// when its field changes.
class CLoggedPage : public CPropertyPage {
public:
    // The log is held by reference, so it must outlive the page.
    CLoggedPage(UINT id, const char* name, std::vector<std::string>& log) : CPropertyPage(id), m_name(name), m_log(log)
    {
    }

    BOOL m_refuseActivation = FALSE;
    BOOL m_refuseApply = FALSE;
    // What the page answers to Next and, below, to Back: 0 goes to the neighbouring page, -1
    // stays, and a template id such as IDD_DONE_PAGE jumps to that page.
    LRESULT m_next = 0;
    LRESULT m_back = 0;
    // Used only in a wizard; a tabbed sheet never reads it.
    DWORD m_buttons = PSWIZB_BACK | PSWIZB_NEXT;

    BOOL OnSetActive() override
    {
        // Logged before the refusal, so a page that declines to be shown still leaves its "set"
        // entry.
        m_log.push_back(m_name + " set");
        if (m_refuseActivation)
            return FALSE;
        // The parent is tested first because a tabbed sheet has no wizard buttons to set. The
        // buttons are set again at every activation, since each page wants its own.
        if (CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(GetParent()); sheet && sheet->IsWizard())
            sheet->SetWizardButtons(m_buttons);
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        // The base class decides first, because the entry depends on its answer: "kill" when the
        // page may be left, "kept" when a field fails its check and the page stays.
        const BOOL left = CPropertyPage::OnKillActive();
        m_log.push_back(m_name + (left ? " kill" : " kept"));
        return left;
    }
    BOOL OnApply() override
    {
        m_log.push_back(m_name + " apply");
        // A refusal skips the base class, so the page is not treated as applied.
        return m_refuseApply ? FALSE : CPropertyPage::OnApply();
    }
    void OnReset() override { m_log.push_back(m_name + " reset"); }
    LRESULT OnWizardNext() override { return m_next; }
    LRESULT OnWizardBack() override { return m_back; }
    BOOL OnWizardFinish() override
    {
        m_log.push_back(m_name + " finish");
        return TRUE;
    }

protected:
    // Reached by typing into the field. It marks the page modified, and through the page the sheet
    // enables its Apply button.
    void OnFieldChange() { SetModified(); }

    std::string m_name;
    std::vector<std::string>& m_log;

    DECLARE_MESSAGE_MAP()
};

// One map serves the derived pages, which declare none of their own. A page has at most one of the
// two fields, so the other entry stays idle.
BEGIN_MESSAGE_MAP(CLoggedPage, CPropertyPage)
ON_EN_CHANGE(IDC_PAGE_NAME, &CLoggedPage::OnFieldChange)
ON_EN_CHANGE(IDC_PAGE_COUNT, &CLoggedPage::OnFieldChange)
END_MESSAGE_MAP()

class CNamePage : public CLoggedPage {
public:
    explicit CNamePage(std::vector<std::string>& log) : CLoggedPage(IDD_NAME_PAGE, "name", log) {}
    CString m_text = "Quartz";

protected:
    // The same exchange runs both ways: it fills the field when the page is shown and stores the
    // text when the page is left.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_PAGE_NAME, m_text); }
};

class CCountPage : public CLoggedPage {
public:
    explicit CCountPage(std::vector<std::string>& log) : CLoggedPage(IDD_COUNT_PAGE, "count", log) {}
    int m_count = 3;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The range check must follow directly after the exchange of its field, since it tests the
        // value just read and belongs to the control just handled.
        DDX_Text(pDX, IDC_PAGE_COUNT, m_count);
        // When saving, 7 passes and 42 fails with a prompt, which keeps the page active.
        DDV_MinMaxInt(pDX, m_count, 1, 10);
    }
};

class CDonePage : public CLoggedPage {
public:
    explicit CDonePage(std::vector<std::string>& log) : CLoggedPage(IDD_DONE_PAGE, "done", log) {}
};

class PropertySheetTest : public HeadlessDialogTest {
protected:
    void SetUp() override
    {
        HeadlessDialogTest::SetUp();
        InstallPageTemplates();
    }

    // Declared before the pages that refer to it: members are built in this order and destroyed in
    // reverse, so the log is there for as long as they are.
    std::vector<std::string> log;
    CNamePage name{log};
    CCountPage count{log};
    CDonePage done{log};
};

using Log = std::vector<std::string>;

CPropertySheet& Sheet(CDialog& dialog)
{
    // Casting to a reference throws when the dialog is no property sheet, so a wrong dialog fails
    // the test instead of yielding a null pointer.
    return dynamic_cast<CPropertySheet&>(dialog);
}

}  // namespace

TEST_F(PropertySheetTest, PagesAreTabsAndMadeWhenFirstShown)
{
    CPropertySheet sheet("Settings");
    sheet.AddPage(&name);
    sheet.AddPage(&count);
    sheet.AddPage(&name);  // once only
    ASSERT_TRUE(sheet.Create());

    CTabCtrl* tab = sheet.GetTabControl();
    ASSERT_NE(nullptr, tab);
    EXPECT_EQ(AFX_IDC_TAB_CONTROL, tab->GetDlgCtrlID());
    ASSERT_EQ(2, tab->GetItemCount());
    char text[32];
    TCITEM item;
    // The mask asks for the text alone; the caller supplies the buffer and its size, which bounds
    // the copy.
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    tab->GetItem(1, &item);
    EXPECT_STREQ("Count", text);
    EXPECT_EQ(0, sheet.GetActiveIndex());
    EXPECT_EQ(&name, sheet.GetActivePage());
    EXPECT_TRUE(name.IsWindowVisible());
    // Adding a page makes no window. The second page has a tab, captioned from its template, but
    // no handle until it is first activated.
    EXPECT_EQ(nullptr, count.GetSafeHwnd());
    EXPECT_EQ(Log{"name set"}, log);
    EXPECT_STREQ("Quartz", TextOf(name, IDC_PAGE_NAME));
    // Help is off, Apply grey until a page changes.
    EXPECT_EQ(nullptr, sheet.GetDlgItem(IDHELP));
    EXPECT_FALSE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());

    // The page lies inside the tab control's display area, and the buttons below it.
    CRect tabRect, pageRect, okRect;
    tab->GetWindowRect(&tabRect);
    name.GetWindowRect(&pageRect);
    sheet.GetDlgItem(IDOK)->GetWindowRect(&okRect);
    // The display area starts one border in from the left, and below the row of tabs plus one
    // border from the top.
    EXPECT_EQ(tabRect.left + TAB_BORDER, pageRect.left);
    EXPECT_EQ(tabRect.top + TAB_ROW_HEIGHT + TAB_BORDER, pageRect.top);
    EXPECT_GT(okRect.top, tabRect.bottom);

    // The user clicks the second tab: the first page is left and the second made and shown.
    log.clear();
    tab->SetCurFocus(1);
    EXPECT_EQ(1, sheet.GetActiveIndex());
    // The old page is asked to leave before the new one is activated, so a failed check can still
    // stop the change.
    EXPECT_EQ((Log{"name kill", "count set"}), log);
    EXPECT_TRUE(count.IsWindowVisible());
    EXPECT_FALSE(name.IsWindowVisible());
    EXPECT_STREQ("3", TextOf(count, IDC_PAGE_COUNT));

    // Shown again, a page is filled again from its members.
    name.m_text = "Calcite";
    // The member was changed while the page was hidden, and the field shows it only because
    // activation runs the exchange again.
    EXPECT_TRUE(sheet.SetActivePage(&name));
    EXPECT_STREQ("Calcite", TextOf(name, IDC_PAGE_NAME));
    // The selected tab is 0 again: activating a page from code moves the tab as a click does.
    EXPECT_EQ(1, tab->GetCurSel() + 1);
}

TEST_F(PropertySheetTest, AFieldThatFailsItsCheckKeepsThePage)
{
    // The last argument is the index of the page to start on, so the count page is made first
    // here.
    CPropertySheet sheet("Settings", nullptr, 1);
    sheet.AddPage(&name);
    sheet.AddPage(&count);
    ASSERT_TRUE(sheet.Create());
    ASSERT_EQ(1, sheet.GetActiveIndex());

    TypeText(count, IDC_PAGE_COUNT, "42");
    // The tab control has already moved to tab 0 when the page refuses, so the sheet has to put
    // the selection back to 1.
    sheet.GetTabControl()->SetCurFocus(0);
    EXPECT_EQ(1, sheet.GetActiveIndex());
    EXPECT_EQ(1, sheet.GetTabControl()->GetCurSel());
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ("Enter an integer between 1 and 10.", HeadlessPrompt().Messages()[0].text);
    // Every attempt to leave prompts again: the tab click gave the first message, this call gives
    // the second and OK the third.
    EXPECT_FALSE(sheet.SetActivePage(0));
    ClickButton(sheet, IDOK);
    EXPECT_TRUE(sheet.IsWindowVisible());
    EXPECT_EQ(3u, HeadlessPrompt().Messages().size());

    TypeText(count, IDC_PAGE_COUNT, "7");
    EXPECT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(7, count.m_count);
}

TEST_F(PropertySheetTest, APageThatRefusesToBeShownLeavesTheOldOne)
{
    CPropertySheet sheet("Settings");
    sheet.AddPage(&name);
    sheet.AddPage(&count);
    ASSERT_TRUE(sheet.Create());
    // Set after Create, so that the first page is already up. Index, selected tab and visible
    // window are checked separately because each has to return to the first page.
    count.m_refuseActivation = TRUE;
    sheet.GetTabControl()->SetCurFocus(1);
    EXPECT_EQ(0, sheet.GetActiveIndex());
    EXPECT_EQ(0, sheet.GetTabControl()->GetCurSel());
    EXPECT_TRUE(name.IsWindowVisible());
}

TEST_F(PropertySheetTest, ApplyAppliesTheChangedPagesAndOkAppliesEveryPageMade)
{
    CPropertySheet sheet("Settings");
    sheet.AddPage(&name);
    sheet.AddPage(&count);
    sheet.AddPage(&done);
    // The lambda runs while DoModal is showing the sheet. It captures by reference, which works
    // because DoModal returns before the locals go.
    HeadlessDialogs().Add([&](CDialog& dialog) {
        CPropertySheet& s = Sheet(dialog);
        s.SetActivePage(1);
        TypeText(*s.GetActivePage(), IDC_PAGE_COUNT, "5");
        EXPECT_TRUE(count.IsModified());
        EXPECT_TRUE(s.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
        log.clear();
        ClickButton(s, ID_APPLY_NOW);
        // Apply makes the active page store and check its fields, then applies changed pages. The
        // name page was shown but not changed, so it has no entry.
        EXPECT_EQ((Log{"count kill", "count apply"}), log);
        EXPECT_FALSE(count.IsModified());
        EXPECT_FALSE(s.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
        log.clear();
        ClickButton(s, IDOK);
        // OK applies the pages that have been made, in sheet order, whether changed or not. The
        // third page was never shown and therefore stays out of the log.
        EXPECT_EQ((Log{"count kill", "name apply", "count apply"}), log);
    });
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(5, count.m_count);
    EXPECT_EQ(nullptr, sheet.GetSafeHwnd());
    EXPECT_EQ(nullptr, done.GetSafeHwnd());
    EXPECT_STREQ("Settings", HeadlessDialogs().Runs().at(0).caption);
}

TEST_F(PropertySheetTest, APageThatRefusesToApplyKeepsTheSheetOnIt)
{
    CPropertySheet sheet("Settings");
    sheet.AddPage(&name);
    sheet.AddPage(&count);
    name.m_refuseApply = TRUE;
    HeadlessDialogs().Add([&](CDialog& dialog) {
        CPropertySheet& s = Sheet(dialog);
        s.SetActivePage(1);
        // The count page is active, but the name page comes first in applying and refuses. The
        // sheet turns to index 0 and its modal loop goes on.
        ClickButton(s, IDOK);
        EXPECT_TRUE(s.IsRunningModal());
        EXPECT_EQ(0, s.GetActiveIndex());
        name.m_refuseApply = FALSE;
        ClickButton(s, IDOK);
    });
    EXPECT_EQ(IDOK, sheet.DoModal());
}

TEST_F(PropertySheetTest, CancelResetsThePagesMadeUnlessThePageObjects)
{
    struct CStubbornPage : CNamePage {
        using CNamePage::CNamePage;
        BOOL m_allow = FALSE;
        // FALSE vetoes the cancelling, so the sheet stays up.
        BOOL OnQueryCancel() override { return m_allow; }
    } stubborn(log);
    CPropertySheet sheet("Settings");
    sheet.AddPage(&stubborn);
    sheet.AddPage(&count);
    HeadlessDialogs().Add([&](CDialog& dialog) {
        ClickButton(dialog, IDCANCEL);
        EXPECT_TRUE(dialog.IsRunningModal());
        stubborn.m_allow = TRUE;
        log.clear();
        // Escape takes the same way as the Cancel button. The single entry shows that the active
        // page is not asked to leave and that the page never made is not reset.
        PressKey(dialog, VK_ESCAPE);
        EXPECT_EQ(Log{"name reset"}, log);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    // The vetoed Cancel did not end one run and begin another.
    EXPECT_EQ(1u, HeadlessDialogs().Runs().size());
}

TEST_F(PropertySheetTest, FlagsLeaveOutApplyAndAddHelp)
{
    CPropertySheet sheet("Settings");
    // Set before Create, because the sheet decides then which buttons to make.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    // The sheet's flag makes the Help button, while the page's own flag enables it. Only the count
    // page has it, so the button is grey on the name page.
    count.m_psp.dwFlags |= PSP_HASHELP;
    sheet.AddPage(&name);
    sheet.AddPage(&count);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(nullptr, sheet.GetDlgItem(ID_APPLY_NOW));
    ASSERT_NE(nullptr, sheet.GetDlgItem(IDHELP));
    EXPECT_FALSE(sheet.GetDlgItem(IDHELP)->IsWindowEnabled());
    sheet.SetActivePage(1);
    EXPECT_TRUE(sheet.GetDlgItem(IDHELP)->IsWindowEnabled());
    name.SetModified();  // no Apply to enable
}

TEST_F(PropertySheetTest, PagesComeAndGoWhileTheSheetIsUp)
{
    CPropertySheet sheet("Settings");
    sheet.AddPage(&name);
    sheet.AddPage(&count);
    ASSERT_TRUE(sheet.Create());
    // Adding to a sheet that is already up gives it a tab at once.
    sheet.AddPage(&done);
    EXPECT_EQ(3, sheet.GetTabControl()->GetItemCount());
    EXPECT_TRUE(sheet.SetActivePage(2));
    EXPECT_TRUE(done.IsWindowVisible());

    // Removing a page before the active one keeps the active one.
    sheet.RemovePage(&name);
    EXPECT_EQ(nullptr, name.GetSafeHwnd());
    // The active page is still the same one; its index fell from 2 to 1 when the page before it
    // went.
    EXPECT_EQ(1, sheet.GetActiveIndex());
    EXPECT_EQ(&done, sheet.GetActivePage());
    EXPECT_EQ(1, sheet.GetTabControl()->GetCurSel());
    // Removing the active page shows the one before it.
    sheet.RemovePage(1);
    EXPECT_EQ(&count, sheet.GetActivePage());
    EXPECT_EQ(1, sheet.GetPageCount());
    EXPECT_TRUE(count.IsWindowVisible());
    EXPECT_EQ(-1, sheet.GetPageIndex(&done));
}

TEST_F(PropertySheetTest, APageOutlivesItsSheet)
{
    {
        CPropertySheet sheet("Settings");
        sheet.AddPage(&name);
        ASSERT_TRUE(sheet.Create());
    }
    // The sheet's end destroys the page's window, but the page object belongs to the fixture and
    // can be shown again.
    EXPECT_EQ(nullptr, name.GetSafeHwnd());
    name.SetModified();  // no sheet to tell
    EXPECT_TRUE(name.IsModified());

    // Shown by a sheet again, the page is made afresh and unchanged.
    CPropertySheet again("Settings");
    again.AddPage(&name);
    ASSERT_TRUE(again.Create());
    EXPECT_FALSE(name.IsModified());
    EXPECT_FALSE(again.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
}

TEST_F(PropertySheetTest, ASheetWithoutPagesIsNotMade)
{
    CPropertySheet sheet("Empty");
    EXPECT_EQ(-1, sheet.DoModal());
    EXPECT_FALSE(sheet.Create());
    // Both calls fail before a dialog is started, so no run is recorded.
    EXPECT_TRUE(HeadlessDialogs().Runs().empty());
}

TEST_F(PropertySheetTest, WizardWalksItsPagesWithBackNextAndFinish)
{
    CPropertySheet wizard("Import");
    wizard.SetWizardMode();
    wizard.AddPage(&name);
    wizard.AddPage(&count);
    wizard.AddPage(&done);
    // The first page offers no Back. The second asks for a disabled Finish and the last for a
    // working one in place of Next.
    name.m_buttons = PSWIZB_NEXT;
    count.m_buttons = PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_DISABLEDFINISH;
    done.m_buttons = PSWIZB_BACK | PSWIZB_FINISH;
    HeadlessDialogs().Add([&](CDialog& dialog) {
        CPropertySheet& w = Sheet(dialog);
        EXPECT_EQ(nullptr, w.GetTabControl());
        EXPECT_EQ(nullptr, w.GetDlgItem(ID_APPLY_NOW));
        EXPECT_FALSE(w.GetDlgItem(ID_WIZBACK)->IsWindowEnabled());
        EXPECT_FALSE(w.GetDlgItem(ID_WIZFINISH)->IsWindowVisible());
        // The helper throws on a disabled button, which proves that a user could not press it.
        EXPECT_THROW(ClickButton(w, ID_WIZBACK), CInvalidArgException);

        ClickButton(w, ID_WIZNEXT);
        EXPECT_EQ(&count, w.GetActivePage());
        // A grey Finish stands in Next's place.
        EXPECT_TRUE(w.GetDlgItem(ID_WIZFINISH)->IsWindowVisible());
        EXPECT_FALSE(w.GetDlgItem(ID_WIZFINISH)->IsWindowEnabled());
        EXPECT_FALSE(w.GetDlgItem(ID_WIZNEXT)->IsWindowVisible());
        EXPECT_THROW(ClickButton(w, ID_WIZFINISH), CInvalidArgException);

        // Back asks the page nothing.
        TypeText(count, IDC_PAGE_COUNT, "0");
        // 0 lies outside 1 to 10 and would hold the page on Next; Back leaves without reading the
        // field, so there is no prompt.
        ClickButton(w, ID_WIZBACK);
        EXPECT_EQ(&name, w.GetActivePage());
        EXPECT_TRUE(HeadlessPrompt().Messages().empty());

        // The page chooses where Next goes: stay, or a page by its template. Enter in a field
        // presses Next.
        FocusControl(name, IDC_PAGE_NAME);
        name.m_next = -1;
        PressKey(w, VK_RETURN);
        EXPECT_EQ(&name, w.GetActivePage());
        name.m_next = IDD_DONE_PAGE;
        log.clear();
        PressKey(w, VK_RETURN);
        EXPECT_EQ(&done, w.GetActivePage());
        // The jump by template id passes over the count page, which is neither activated nor asked
        // anything.
        EXPECT_EQ((Log{"name kill", "done set"}), log);
        // Where Finish replaces Next it also becomes the default button, the one Enter presses.
        EXPECT_EQ(ID_WIZFINISH, int(w.GetDefID()));
        done.m_back = IDD_NAME_PAGE;
        ClickButton(w, ID_WIZBACK);
        EXPECT_EQ(&name, w.GetActivePage());
        name.m_next = IDD_DONE_PAGE;
        ClickButton(w, ID_WIZNEXT);
        log.clear();
        ClickButton(w, ID_WIZFINISH);
        // Finish checks the active page and then calls its finish handler; no page gets an apply
        // call.
        EXPECT_EQ((Log{"done kill", "done finish"}), log);
    });
    // A finished wizard returns the id of its Finish button, not IDOK.
    EXPECT_EQ(ID_WIZFINISH, wizard.DoModal());
}

TEST_F(PropertySheetTest, WizardWithFinishBesideNext)
{
    CPropertySheet wizard("Import");
    wizard.m_psh.dwFlags |= PSH_WIZARD | PSH_WIZARDHASFINISH;
    wizard.AddPage(&name);
    wizard.AddPage(&done);
    ASSERT_TRUE(wizard.Create());
    EXPECT_TRUE(wizard.GetDlgItem(ID_WIZNEXT)->IsWindowVisible());
    EXPECT_TRUE(wizard.GetDlgItem(ID_WIZFINISH)->IsWindowVisible());
    // The name page asks for Back and Next without mentioning Finish, yet with this flag Finish is
    // shown and enabled from the start. It takes an explicit disabled bit to grey it.
    EXPECT_TRUE(wizard.GetDlgItem(ID_WIZFINISH)->IsWindowEnabled());
    wizard.SetWizardButtons(PSWIZB_NEXT | PSWIZB_DISABLEDFINISH);
    EXPECT_FALSE(wizard.GetDlgItem(ID_WIZFINISH)->IsWindowEnabled());
    EXPECT_EQ(ID_WIZNEXT, int(wizard.GetDefID()));
}

namespace {

// A sheet that grows once made and adds a button of its own below its pages.
class CGrowingSheet : public CPropertySheet {
public:
    using CPropertySheet::CPropertySheet;
    int m_saved = 0;

protected:
    BOOL OnInitDialog() override
    {
        // The base class goes first, since it lays out the sheet whose size is read next.
        const BOOL result = CPropertySheet::OnInitDialog();
        CRect rect;
        GetWindowRect(&rect);
        rect.bottom += 30;
        MoveWindow(&rect);
        CRect client;
        // Read after the move, so the button lands in the new strip: it takes 22 of the 30 added
        // pixels, from 26 to 4 above the bottom edge.
        GetClientRect(&client);
        m_saveButton.Create("Save && Quit", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                            CRect(8, client.bottom - 26, 108, client.bottom - 4), this, IDC_SAVE_AND_QUIT);
        return result;
    }
    void OnSaveAndQuit()
    {
        ++m_saved;
        // The id given here becomes the result of DoModal.
        EndDialog(IDC_SAVE_AND_QUIT);
    }

    CButton m_saveButton;

    DECLARE_MESSAGE_MAP()
};

// Messages not listed here pass on to the base sheet, so Next keeps working beside the added
// button.
BEGIN_MESSAGE_MAP(CGrowingSheet, CPropertySheet)
ON_BN_CLICKED(IDC_SAVE_AND_QUIT, &CGrowingSheet::OnSaveAndQuit)
END_MESSAGE_MAP()

}  // namespace

TEST_F(PropertySheetTest, TheProgramGrowsTheSheetAndAddsAButton)
{
    CGrowingSheet sheet("Solution");
    sheet.SetWizardMode();
    sheet.AddPage(&name);
    sheet.AddPage(&count);
    CRect grown;
    HeadlessDialogs().Add([&](CDialog& dialog) {
        // Taken while the dialog is up, because its window is gone once DoModal returns.
        dialog.GetClientRect(&grown);
        ClickButton(dialog, ID_WIZNEXT);
        EXPECT_EQ(&count, sheet.GetActivePage());
        ClickButton(dialog, IDC_SAVE_AND_QUIT);
    });
    EXPECT_EQ(INT_PTR(IDC_SAVE_AND_QUIT), sheet.DoModal());
    EXPECT_EQ(1, sheet.m_saved);

    // The same sheet made without growing is 30 pixels lower.
    CPropertySheet plain("Solution");
    plain.SetWizardMode();
    plain.AddPage(&done);
    // The done page gets a template as wide as the name page and as high as the count page, 180 by
    // 100. A sheet sized for its largest page then gives both wizards the same room, leaving the
    // 30 pixels as the difference.
    InstallDialogTemplates({{IDD_DONE_PAGE, "Done", PageStyle, 0, 0, 180, 100, 8, "MS Shell Dlg", {}}});
    ASSERT_TRUE(plain.Create());
    CRect plainRect;
    plain.GetClientRect(&plainRect);
    EXPECT_EQ(plainRect.Height() + 30, grown.Height());
}
