// CPropertySheet: pages shown one at a time, chosen by tabs (a property sheet) or walked with
// Back and Next (a wizard, SetWizardMode). A sheet is a dialog built in code around its pages:
// the tab control (AFX_IDC_TAB_CONTROL) on top, sized to the largest page, and below it OK,
// Cancel and Apply (left out with PSH_NOAPPLYNOW), or a wizard's Back, Next, Finish and Cancel;
// Help only with PSH_HASHELP. Like a dialog it runs modally through the dialog service, so a
// test's script switches pages and presses buttons on the live sheet; the program may resize it
// and add controls of its own once it is made (OnInitDialog).
//
// Leaving a page, by a tab, Next, OK, Apply or Finish, first asks the page (OnKillActive, its
// data exchange); a page that refuses stays. Back asks nothing, so the user may go back from a
// page half filled in. Apply comes on when a page calls SetModified and
// applies the changed pages (OnApply), then goes grey; OK applies every page made so far and ends
// the sheet with IDOK; Cancel ends it with IDCANCEL, a wizard's Finish with ID_WIZFINISH.
#pragma once

#include "propertypage.h"
#include "tabctrl.h"

#include <memory>
#include <vector>

// Sheet flags (m_psh.dwFlags).
constexpr DWORD PSH_WIZARDHASFINISH = 0x0010;  // Finish shown beside Next on every page
constexpr DWORD PSH_WIZARD = 0x0020;
constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
constexpr DWORD PSH_HASHELP = 0x0200;

// The wizard buttons that SetWizardButtons enables.
constexpr DWORD PSWIZB_BACK = 0x1;
constexpr DWORD PSWIZB_NEXT = 0x2;
constexpr DWORD PSWIZB_FINISH = 0x4;
constexpr DWORD PSWIZB_DISABLEDFINISH = 0x8;  // Finish shown but grey

// The sheet's own controls.
constexpr int IDHELP = 9;
constexpr int AFX_IDC_TAB_CONTROL = 0x3020;
constexpr int ID_APPLY_NOW = 0x3021;
constexpr int ID_WIZBACK = 0x3023;
constexpr int ID_WIZNEXT = 0x3024;
constexpr int ID_WIZFINISH = 0x3025;

struct PROPSHEETHEADERA {
    DWORD dwFlags = 0;
    UINT nStartPage = 0;
};
using PROPSHEETHEADER = PROPSHEETHEADERA;

class CPropertySheet : public CDialog {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    // The caption is the string nIDCaption or the text given; iSelectPage is shown first.
    explicit CPropertySheet(UINT nIDCaption = 0, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    PROPSHEETHEADER m_psh;

    // The pages stay the caller's; their windows, the sheet's children, go with the sheet's. Added or removed while the sheet is up, a page's tab comes or
    // goes with it; removing the active page shows the one before it (the first).
    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(const CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Before the sheet is made: the first page shown. Afterwards: leaves the active page as the
    // user would; FALSE when it refused or the new one would not be shown.
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCTSTR lpszText);
    CTabCtrl* GetTabControl() { return m_tab.GetSafeHwnd() ? &m_tab : nullptr; }

    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    bool IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    // Which of Back, Next and Finish the user may press (PSWIZB_...); Finish takes Next's place
    // when it is shown.
    void SetWizardButtons(DWORD dwFlags);

    // ID_WIZFINISH for a finished wizard, IDOK or IDCANCEL; -1 when the sheet has no pages or
    // could not be made.
    INT_PTR DoModal() override;
    // The modeless sheet, shown.
    BOOL Create(CWnd* pParentWnd = nullptr);

protected:
    // Makes the tab control and shows the first page; the program's sheet may then resize itself
    // and add its own controls.
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    DECLARE_MESSAGE_MAP()

private:
    friend class CPropertyPage;
    void OnTabChanging(NMHDR*, LRESULT* pResult);
    void OnTabChange(NMHDR*, LRESULT*);
    void OnApplyNow();
    void OnWizardBack();
    void OnWizardNext();
    void OnWizardFinish();
    // The page's Apply state changed.
    void PageModified();

    DialogTemplate SheetTemplate() const;
    // Leaves the active page for the one at nPage (its window made on first use): FALSE when the
    // active page would not be left or the new one would not be shown (the old one then stays).
    bool ChangePage(int nPage);
    // Shows the page at nPage in place of the active one, which was left; back to the old one
    // when the new one refuses.
    bool SwitchTo(int nPage);
    bool ShowPage(int nPage);
    // OnKillActive of the active page, when there is one.
    bool LeaveActivePage();
    // Applies the pages: all of them made so far, or only the changed ones; FALSE when one refused.
    bool ApplyPages(bool changedOnly);
    void UpdateApply();
    void UpdateWizardButtons();
    // The page whose template number is id, -1 for none.
    int FindPageByTemplate(UINT id) const;

    CString m_caption;
    std::vector<CPropertyPage*> m_pages;
    int m_active = -1;
    DWORD m_wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    CTabCtrl m_tab;
    CRect m_pageArea;  // where pages lie, in the sheet's client coordinates
};
