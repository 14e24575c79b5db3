/*
 * Builds a sheet's dialog from its pages' templates and moves between the pages. DoModal and
 * Create both take the template from SheetTemplate; OnInitDialog then works out the page area and
 * shows the start page. Page changes end in SwitchTo and ShowPage, which alone makes a page
 * active; the paths differ in whether LeaveActivePage is asked first. m_active is the index of the
 * page shown, or -1 for none, and must follow changes to m_pages. The states of Apply and of the
 * wizard buttons are worked out afresh from the pages' marks and the stored flags.
 */
#include "propertysheet.h"

#include "button.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
ON_NOTIFY(TCN_SELCHANGING, AFX_IDC_TAB_CONTROL, &CPropertySheet::OnTabChanging)
ON_NOTIFY(TCN_SELCHANGE, AFX_IDC_TAB_CONTROL, &CPropertySheet::OnTabChange)
ON_COMMAND(ID_APPLY_NOW, &CPropertySheet::OnApplyNow)
ON_COMMAND(ID_WIZBACK, &CPropertySheet::OnWizardBack)
ON_COMMAND(ID_WIZNEXT, &CPropertySheet::OnWizardNext)
ON_COMMAND(ID_WIZFINISH, &CPropertySheet::OnWizardFinish)
END_MESSAGE_MAP()

namespace {

// The sheet's layout in dialog units.
constexpr short kMargin = 7;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kButtonGap = 4;
// Room the tab control takes around its pages: its row of tabs and its border.
constexpr short kTabRow = 18;
constexpr short kTabBorder = 3;

constexpr DWORD kButtonStyle = WS_VISIBLE | WS_TABSTOP;

}  // namespace

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_pParentWnd = pParentWnd;
    // Not checked here, since no pages exist yet; OnInitDialog clamps it to the pages then
    // present.
    m_psh.nStartPage = iSelectPage;
    if (nIDCaption)
        m_caption.LoadString(nIDCaption);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_caption(pszCaption ? pszCaption : "")
{
    m_pParentWnd = pParentWnd;
    m_psh.nStartPage = iSelectPage;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    // Null and a page already in the list are ignored, so an index names one page and GetPageIndex
    // is unambiguous.
    if (!pPage || GetPageIndex(pPage) >= 0)
        return;
    m_pages.push_back(pPage);
    if (m_tab.GetSafeHwnd())
        m_tab.InsertItem(GetPageCount() - 1, pPage->GetCaption());
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    RemovePage(GetPageIndex(pPage));
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    CPropertyPage* page = m_pages[size_t(nPage)];
    // The page object stays with its owner; only its window goes, before the index that leads to
    // it is erased.
    page->DestroyWindow();
    m_pages.erase(m_pages.begin() + nPage);
    if (m_tab.GetSafeHwnd())
        m_tab.DeleteItem(nPage);
    // The pages after the removed one move down by one: with page 2 active, removing page 0 makes
    // it page 1. It stays shown, so no page is asked or told.
    if (nPage < m_active) {
        --m_active;
        m_tab.SetCurSel(m_active);
    } else if (nPage == m_active) {
        // Cleared first, so that SwitchTo neither hides nor falls back to whichever page now has
        // the old index. Removing page 0 shows the new page 0, since max(-1, 0) is 0.
        m_active = -1;
        if (!m_pages.empty())
            SwitchTo(std::max(nPage - 1, 0));
    }
    UpdateApply();
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[size_t(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const
{
    const auto at = std::find(m_pages.begin(), m_pages.end(), pPage);
    return at == m_pages.end() ? -1 : int(at - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

int CPropertySheet::GetActiveIndex() const
{
    // Until the window exists this is the requested start page, which may lie outside the list;
    // GetPage then gives nullptr.
    return m_hWnd ? m_active : int(m_psh.nStartPage);
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (!m_hWnd) {
        m_psh.nStartPage = UINT(nPage);
        return TRUE;
    }
    return ChangePage(nPage);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    return SetActivePage(GetPageIndex(pPage));
}

void CPropertySheet::SetTitle(LPCTSTR lpszText)
{
    m_caption = lpszText ? lpszText : "";
    if (m_hWnd)
        SetWindowText(m_caption);
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags)
{
    // Stored even when there is no window yet; OnInitDialog applies the flags after the start page
    // is shown, so they may be set early or from a page's OnSetActive.
    m_wizardButtons = dwFlags;
    UpdateWizardButtons();
}

// Works in dialog units throughout. For a largest page of 200 x 100 with tabs, the area is 206 x
// 124, the sheet 220 wide, the buttons start at y = 138 and the height is 159. Pages whose
// template is not found do not count towards the size.
DialogTemplate CPropertySheet::SheetTemplate() const
{
    // The pages' largest size, in the first page's font.
    const DialogTemplate* first = nullptr;
    short pageCx = 0;
    short pageCy = 0;
    for (const CPropertyPage* page : m_pages)
        if (const DialogTemplate* pageTemplate = FindDialogTemplate(page->GetTemplateID())) {
            first = first ? first : pageTemplate;
            pageCx = std::max(pageCx, pageTemplate->cx);
            pageCy = std::max(pageCy, pageTemplate->cy);
        }
    const bool wizard = IsWizard();
    const short areaCx = wizard ? pageCx : short(pageCx + 2 * kTabBorder);
    const short areaCy = wizard ? pageCy : short(pageCy + kTabRow + 2 * kTabBorder);
    const short buttonsY = short(kMargin + areaCy + kMargin);
    const short width = short(kMargin + areaCx + kMargin);

    DialogTemplate sheet{0,
                         m_caption,
                         WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                         0,
                         0,
                         width,
                         short(buttonsY + kButtonHeight + kMargin),
                         first ? first->pointSize : WORD(8),
                         first ? first->faceName : nullptr,
                         {}};
    // Buttons from left to right, ending at the right margin.
    std::vector<DialogItem> buttons;
    const bool help = (m_psh.dwFlags & PSH_HASHELP) != 0;
    if (wizard) {
        buttons.push_back({"BUTTON", UINT(ID_WIZBACK), "< &Back", kButtonStyle, 0, 0, 0, 0});
        buttons.push_back({"BUTTON", UINT(ID_WIZNEXT), "&Next >", kButtonStyle | BS_DEFPUSHBUTTON, 0, 0, 0, 0});
        // Without PSH_WIZARDHASFINISH, Finish takes Next's place when shown.
        if (m_psh.dwFlags & PSH_WIZARDHASFINISH)
            buttons.push_back({"BUTTON", UINT(ID_WIZFINISH), "Finish", kButtonStyle, 0, 0, 0, 0});
        buttons.push_back({"BUTTON", UINT(IDCANCEL), "Cancel", kButtonStyle, 0, 0, 0, 0});
    } else {
        buttons.push_back({"BUTTON", UINT(IDOK), "OK", kButtonStyle | BS_DEFPUSHBUTTON, 0, 0, 0, 0});
        buttons.push_back({"BUTTON", UINT(IDCANCEL), "Cancel", kButtonStyle, 0, 0, 0, 0});
        if (!(m_psh.dwFlags & PSH_NOAPPLYNOW))
            buttons.push_back({"BUTTON", UINT(ID_APPLY_NOW), "&Apply", kButtonStyle | WS_DISABLED, 0, 0, 0, 0});
    }
    if (help)
        buttons.push_back({"BUTTON", UINT(IDHELP), "Help", kButtonStyle, 0, 0, 0, 0});
    // Each button takes 54 units with its gap, except that the last needs no gap. With width 220
    // and three buttons, x starts at 220 - 7 - 162 + 4 = 55, and the last button ends at 213, the
    // right margin.
    short x = short(width - kMargin - int(buttons.size()) * (kButtonWidth + kButtonGap) + kButtonGap);
    for (DialogItem& button : buttons) {
        button.x = x;
        button.y = buttonsY;
        button.cx = kButtonWidth;
        button.cy = kButtonHeight;
        x = short(x + kButtonWidth + kButtonGap);
        sheet.items.push_back(button);
    }
    if (wizard && !(m_psh.dwFlags & PSH_WIZARDHASFINISH)) {
        // Index 1 is Next, because Back was pushed first; keep that order. Finish gets the same
        // rectangle but no WS_VISIBLE, and UpdateWizardButtons decides which of the two shows. The
        // reference points into sheet.items, so it must not be used after the push_back.
        const DialogItem& next = sheet.items[1];
        sheet.items.push_back({"BUTTON", UINT(ID_WIZFINISH), "Finish", WS_TABSTOP, next.x, next.y, next.cx, next.cy});
    }
    return sheet;
}

INT_PTR CPropertySheet::DoModal()
{
    // An empty sheet is turned away here and in Create, because OnInitDialog needs at least one
    // page to clamp the start index.
    if (m_pages.empty())
        return -1;
    return RunModal(SheetTemplate());
}

BOOL CPropertySheet::Create(CWnd* pParentWnd)
{
    if (m_pages.empty())
        return FALSE;
    m_pParentWnd = pParentWnd;
    if (!CreateFromTemplate(SheetTemplate(), pParentWnd))
        return FALSE;
    SendMessage(WM_INITDIALOG, 0, 0);
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CPropertySheet::OnInitDialog()
{
    // The same sheet object may be run again, so an index from an earlier run must not survive
    // into ShowPage.
    m_active = -1;
    const bool wizard = IsWizard();
    // Cancel is in both kinds of sheet, so its top edge, taken relative to the sheet's corner,
    // marks where the button row begins.
    const CRect buttons = [this] {
        CRect rect(0, 0, 0, 0);
        if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
            CRect sheet;
            GetWindowRect(&sheet);
            cancel->GetWindowRect(&rect);
            rect.OffsetRect(-sheet.left, -sheet.top);
        }
        return rect;
    }();
    CRect client;
    GetClientRect(&client);
    CRect margin(kMargin, kMargin, 0, 0);
    MapDialogRect(&margin);
    // The pages (with the tab control around them) fill the sheet above its buttons.
    CRect pages(margin.left, margin.top, client.right - margin.left, buttons.top - margin.top);
    if (wizard) {
        m_pageArea = pages;
    } else {
        m_tab.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, pages, this, AFX_IDC_TAB_CONTROL);
        m_tab.SetFont(GetFont());
        for (int i = 0; i < GetPageCount(); ++i)
            m_tab.InsertItem(i, m_pages[size_t(i)]->GetCaption());
        // AdjustRect shrinks the tab control's rectangle to its display area. The pages are
        // children of the sheet and not of the tab control, so the result is then shifted by the
        // control's position.
        m_pageArea = CRect(0, 0, pages.Width(), pages.Height());
        m_tab.AdjustRect(FALSE, &m_pageArea);
        m_pageArea.OffsetRect(pages.TopLeft());
    }
    // The upper bound must not be below 0, which is why sheets without pages never get this far.
    const int start = std::clamp(int(m_psh.nStartPage), 0, GetPageCount() - 1);
    SwitchTo(start);
    if (wizard)
        UpdateWizardButtons();
    else
        UpdateApply();
    // The focus goes to the page's first field.
    if (CPropertyPage* page = GetActivePage())
        if (CWnd* field = page->GetNextDlgTabItem(nullptr)) {
            // FALSE tells the dialog code that the focus has been set here and must not be moved
            // to the default control.
            GotoDlgCtrl(field);
            return FALSE;
        }
    return TRUE;
}

bool CPropertySheet::LeaveActivePage()
{
    CPropertyPage* page = GetActivePage();
    // With no active page there is nobody to object, so leaving succeeds.
    return !page || page->OnKillActive();
}

bool CPropertySheet::ChangePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return false;
    // Choosing the page already shown succeeds without running its data exchange.
    if (nPage == m_active)
        return true;
    return LeaveActivePage() && SwitchTo(nPage);
}

bool CPropertySheet::SwitchTo(int nPage)
{
    const int old = m_active;
    if (ShowPage(nPage))
        return true;
    // The old page has already been left through OnKillActive, so it is activated again, which by
    // default refills its controls from its members.
    if (old >= 0 && old != nPage)
        ShowPage(old);
    return false;
}

bool CPropertySheet::ShowPage(int nPage)
{
    CPropertyPage* page = GetPage(nPage);
    // Creation and OnSetActive come before any visible change, so a refusal leaves m_active and
    // the old page's window alone. During OnSetActive, GetActivePage still returns the old page.
    if (!page || (!page->GetSafeHwnd() && !page->CreatePage(this, m_pageArea)) || !page->OnSetActive())
        return false;
    if (CPropertyPage* old = GetActivePage(); old && old != page && old->GetSafeHwnd())
        old->ShowWindow(SW_HIDE);
    m_active = nPage;
    page->ShowWindow(SW_SHOW);
    if (m_tab.GetSafeHwnd())
        m_tab.SetCurSel(nPage);
    if (CWnd* help = GetDlgItem(IDHELP))
        help->EnableWindow((page->m_psp.dwFlags & PSP_HASHELP) != 0);
    return true;
}

void CPropertySheet::OnTabChanging(NMHDR*, LRESULT* pResult)
{
    *pResult = LeaveActivePage() ? 0 : 1;
}

void CPropertySheet::OnTabChange(NMHDR*, LRESULT*)
{
    // OnTabChanging has already asked the old page, so this goes straight to SwitchTo; ChangePage
    // would ask it a second time. If the new page refuses, the tab selection is put back to the
    // page still shown.
    if (!SwitchTo(m_tab.GetCurSel()))
        m_tab.SetCurSel(m_active);
}

bool CPropertySheet::ApplyPages(bool changedOnly)
{
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = m_pages[size_t(i)];
        // A page without a window was never shown, so it has no input to apply.
        if (!page->GetSafeHwnd() || (changedOnly && !page->IsModified()))
            continue;
        // Pages are applied in order with no undo: if page 1 of three refuses, page 0 stays
        // applied and unmarked, page 1 keeps its mark and page 2 is not asked.
        if (!page->OnApply()) {
            // The page that refused is shown, and the sheet stays.
            if (i != m_active)
                SwitchTo(i);
            UpdateApply();
            return false;
        }
        // Set directly and not through SetModified, which would refresh the Apply button for each
        // page; one UpdateApply after the loop is enough.
        page->m_modified = false;
    }
    UpdateApply();
    return true;
}

void CPropertySheet::OnOK()
{
    // The active page's data exchange must succeed before any OnApply runs, so that pages apply
    // checked values.
    if (LeaveActivePage() && ApplyPages(false))
        EndDialog(IDOK);
}

void CPropertySheet::OnApplyNow()
{
    if (LeaveActivePage())
        ApplyPages(true);
}

void CPropertySheet::OnCancel()
{
    // Only the active page can veto. After that every page with a window gets OnReset, while the
    // windows still exist.
    if (CPropertyPage* page = GetActivePage(); page && !page->OnQueryCancel())
        return;
    for (CPropertyPage* page : m_pages)
        if (page->GetSafeHwnd())
            page->OnReset();
    EndDialog(IDCANCEL);
}

int CPropertySheet::FindPageByTemplate(UINT id) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[size_t(i)]->GetTemplateID() == id)
            return i;
    return -1;
}

void CPropertySheet::OnWizardBack()
{
    CPropertyPage* page = GetActivePage();
    // A missing page counts as -1, which means stay.
    const LRESULT target = page ? page->OnWizardBack() : -1;
    if (target == -1)
        return;
    // On the first page 0 leads to index -1, the same value as an unknown template number, and
    // both are ignored. SwitchTo skips the data exchange, so half-filled fields do not block the
    // way back.
    const int index = target == 0 ? m_active - 1 : FindPageByTemplate(UINT(target));
    if (index >= 0 && index != m_active)
        SwitchTo(index);
}

void CPropertySheet::OnWizardNext()
{
    CPropertyPage* page = GetActivePage();
    // The page picks its target before ChangePage runs OnKillActive, so an override that needs the
    // current input must fetch it itself. Finish has the opposite order.
    const LRESULT target = page ? page->OnWizardNext() : -1;
    if (target == -1)
        return;
    const int index = target == 0 ? m_active + 1 : FindPageByTemplate(UINT(target));
    // On the last page 0 gives an index equal to the page count, and the click does nothing.
    if (index >= 0 && index < GetPageCount())
        ChangePage(index);
}

void CPropertySheet::OnWizardFinish()
{
    CPropertyPage* page = GetActivePage();
    // The data exchange comes first here, so OnWizardFinish sees members filled from the controls.
    if (LeaveActivePage() && (!page || page->OnWizardFinish()))
        EndDialog(ID_WIZFINISH);
}

void CPropertySheet::PageModified()
{
    UpdateApply();
}

void CPropertySheet::UpdateApply()
{
    // A wizard and a sheet with PSH_NOAPPLYNOW have no such button, and the call then has no
    // effect.
    CWnd* apply = GetDlgItem(ID_APPLY_NOW);
    if (!apply)
        return;
    // Counts the same pages that ApplyPages(true) would apply: those with a window and a change
    // mark.
    const bool changed = std::any_of(m_pages.begin(), m_pages.end(), [](const CPropertyPage* page) {
        return page->GetSafeHwnd() && page->IsModified();
    });
    apply->EnableWindow(changed);
}

void CPropertySheet::UpdateWizardButtons()
{
    if (!m_hWnd || !IsWizard())
        return;
    const DWORD flags = m_wizardButtons;
    const bool finishBeside = (m_psh.dwFlags & PSH_WIZARDHASFINISH) != 0;
    // Without PSH_WIZARDHASFINISH, Back | Finish hides Next and shows Finish enabled, while Back |
    // Next does the reverse. With it both stay visible, and Finish is enabled unless
    // PSWIZB_DISABLEDFINISH is given without PSWIZB_FINISH.
    const bool finishShown = finishBeside || (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH));
    const bool finishEnabled = (flags & PSWIZB_FINISH) || (finishBeside && !(flags & PSWIZB_DISABLEDFINISH));
    CWnd* back = GetDlgItem(ID_WIZBACK);
    CWnd* next = GetDlgItem(ID_WIZNEXT);
    CWnd* finish = GetDlgItem(ID_WIZFINISH);
    if (!back || !next || !finish)
        return;
    back->EnableWindow((flags & PSWIZB_BACK) != 0);
    next->EnableWindow((flags & PSWIZB_NEXT) != 0);
    next->ShowWindow(finishShown && !finishBeside ? SW_HIDE : SW_SHOW);
    finish->ShowWindow(finishShown ? SW_SHOW : SW_HIDE);
    finish->EnableWindow(finishEnabled);
    // Enter presses Finish where it stands in for Next.
    SetDefID(finishShown && (!finishBeside || !(flags & PSWIZB_NEXT)) ? ID_WIZFINISH : ID_WIZNEXT);
}
