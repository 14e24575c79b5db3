// CDialog: a window built from a dialog template (dialogtemplate.h) with a child window per
// control, its values moved in and out of member variables by DoDataExchange (ddx.h).
//
// A modal dialog (DoModal) is created, initialised by OnInitDialog, its owner (the main window
// when none is given) disabled and told that the dialog waits (WM_ENTERIDLE), and handed to the
// dialog service in force (dialogscript.h) until a button ends it: headless, the script a test queued
// plays the user; on screen, the backend shows it. A modeless dialog (Create) stays until it is
// destroyed. In both, Enter presses the default button, Escape sends IDCANCEL, and Tab moves the
// focus through the controls that are tab stops.
#pragma once

#include "dialogtemplate.h"
#include "messagebox.h"

#include <memory>
#include <vector>

class CDataExchange;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // The dialog's result: the id EndDialog was given, or -1 when the dialog could not be made
    // (no template of that number, a control of an unknown class, the dialog shown already).
    virtual INT_PTR DoModal();
    // Makes the modeless dialog, shown when the template says WS_VISIBLE; FALSE as DoModal fails.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    // The same from a template that is no installed table's: a module's own.
    BOOL CreateIndirect(const DialogTemplate& dialogTemplate, CWnd* pParentWnd = nullptr);

    // Reads the controls into the members (TRUE) or fills the controls from them (FALSE); FALSE
    // when a field failed its check, which the user was shown.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Ends a modal dialog with the result once its handler returns; a modeless one is hidden.
    void EndDialog(int nResult);

    // Dialog units to pixels in the template's font.
    void MapDialogRect(LPRECT lpRect) const;
    CSize GetBaseUnits() const { return m_fontMetrics.baseUnits; }

    // The focus to the control, its text selected when it is an edit.
    void GotoDlgCtrl(CWnd* pWndCtrl);
    // The next (previous) control that is a visible, enabled tab stop, after (before) the one
    // given, round the end; null when there is none.
    CWnd* GetNextDlgTabItem(CWnd* pWndCtrl, BOOL bPrevious = FALSE) const;
    void NextDlgCtrl();
    void PrevDlgCtrl();
    // The button Enter presses: SetDefID's, else the template's BS_DEFPUSHBUTTON, else IDOK.
    DWORD GetDefID() const;
    void SetDefID(UINT nID) { m_defId = nID; }

    // Enter, Escape and Tab aimed at the dialog or one of its controls; TRUE when taken.
    BOOL IsDialogMessage(MSG* pMsg);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Whether DoModal runs and the dialog has not ended yet.
    bool IsRunningModal() const { return m_modal && !m_ended; }
    // The id EndDialog was given; -1 before.
    int GetModalResult() const { return m_nModalResult; }
    UINT GetTemplateID() const { return m_nIDTemplate; }

protected:
    // Fills the controls (UpdateData(FALSE)); TRUE lets the dialog put the focus on the first tab
    // stop, FALSE says the handler set it.
    virtual BOOL OnInitDialog();
    // UpdateData, then EndDialog(IDOK) when every field passed.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);

    // Makes the window and its controls from the template; the common dialogs build theirs so.
    BOOL CreateFromTemplate(const DialogTemplate& dialogTemplate, CWnd* pParentWnd);
    // Runs the dialog built from the template modally: WM_INITDIALOG, then the dialog service.
    INT_PTR RunModal(const DialogTemplate& dialogTemplate);

    CWnd* m_pParentWnd = nullptr;
    UINT m_nIDTemplate = 0;

    DECLARE_MESSAGE_MAP()

private:
    LRESULT HandleInitDialog(WPARAM, LPARAM);
    void DestroyDialog();
    bool OwnsWindow(const CWnd* window) const;

    CFont m_font;
    DialogFontMetrics m_fontMetrics;
    std::vector<std::unique_ptr<CWnd>> m_controls;
    UINT m_defId = 0;
    int m_nModalResult = -1;
    bool m_modal = false;
    bool m_ended = false;
};
