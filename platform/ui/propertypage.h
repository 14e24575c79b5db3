// CPropertyPage: one page of a property sheet or wizard (propertysheet.h), a child dialog built
// from its template when the sheet first shows it. The sheet asks the page before it leaves
// (OnKillActive: the data exchange, whose failure keeps the page) and tells it when it is shown
// (OnSetActive: the controls filled again from the members, except the first time, when
// OnInitDialog filled them). OK and Apply reach a page through OnApply, Cancel through
// OnQueryCancel and OnReset; a wizard's buttons through OnWizardBack, OnWizardNext and
// OnWizardFinish.
#pragma once

#include "dialog.h"

class CPropertySheet;

// Page flags (m_psp.dwFlags).
constexpr DWORD PSP_USETITLE = 0x0008;  // the caption is the string given, not the template's
constexpr DWORD PSP_HASHELP = 0x0020;  // the sheet's Help button is enabled on this page

struct PROPSHEETPAGEA {
    DWORD dwFlags = 0;
    UINT pszTemplate = 0;
    CString pszTitle;
};
using PROPSHEETPAGE = PROPSHEETPAGEA;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    // The caption of a page is its tab's text: the string nIDCaption, else the template's caption.
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);

    PROPSHEETPAGE m_psp;

    // Marks the page changed (the sheet's Apply button comes on) or unchanged.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_modified; }
    // The tab's text.
    CString GetCaption() const;

    // Pages are driven by their sheet: Enter and Escape go to the sheet's buttons.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The page is shown: FALSE refuses it.
    virtual BOOL OnSetActive();
    // The page is left: FALSE (a field failed its check) keeps it.
    virtual BOOL OnKillActive();
    // OK or Apply: OnOK, then TRUE; FALSE keeps the sheet open on this page.
    virtual BOOL OnApply();
    // Cancel, once the sheet ends: OnCancel.
    virtual void OnReset();
    // Cancel pressed: FALSE keeps the sheet open.
    virtual BOOL OnQueryCancel();
    // A wizard's Back or Next: 0 goes to the previous (next) page, -1 stays, and any other value
    // is the template number of the page to go to.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    // A wizard's Finish: FALSE keeps the wizard open.
    virtual BOOL OnWizardFinish();

protected:
    // The page keeps its values; the sheet ends.
    void OnOK() override;
    void OnCancel() override;

private:
    friend class CPropertySheet;
    // Makes the page's window inside the sheet, in its display area.
    BOOL CreatePage(CPropertySheet* sheet, const CRect& area);

    bool m_modified = false;
    bool m_firstSetActive = true;
};
