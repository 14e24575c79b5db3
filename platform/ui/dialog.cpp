/*
 * Builds dialogs from templates, runs them modally or modeless and handles their keyboard.
 * CreateFromTemplate makes the hidden window and its controls; WM_INITDIALOG then loads the
 * fields, the first control gets the focus, and only after that is the window shown. A modal run
 * is handed to the dialog service, with the owner disabled meanwhile. OnOK and OnCancel finish
 * through EndDialog, which only records the result and the end mark; destroying the window is left
 * to RunModal's cleanup or the destructor.
 */
#include "dialog.h"
#include "controlnotify.h"

#include "button.h"
#include "ddx.h"
#include "dialogscript.h"
#include "edit.h"
#include "metrics.h"
#include "placement.h"
#include "thread.h"
#include "platform/core/exceptions.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
END_MESSAGE_MAP()

namespace {

bool IsTabStop(const CWnd* window)
{
    // The dialog itself may not be shown yet.
    return (window->GetStyle() & (WS_TABSTOP | WS_VISIBLE)) == (WS_TABSTOP | WS_VISIBLE) && window->IsWindowEnabled();
}

}  // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd), m_nIDTemplate(nIDTemplate) {}

CDialog::~CDialog()
{
    DestroyDialog();
}

void CDialog::DestroyDialog()
{
    // The window goes first, while the control objects still exist; clearing the list then deletes
    // them.
    DestroyWindow();
    m_controls.clear();
}

BOOL CDialog::CreateFromTemplate(const DialogTemplate& dialogTemplate, CWnd* pParentWnd)
{
    // One object has one window at a time.
    if (m_hWnd)
        return FALSE;
    // From here the state of an earlier run is reset, so the same object can be run again.
    m_controls.clear();
    const LOGFONTA font = DialogFont(dialogTemplate);
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&font);
    // Needed before the first MapDialogRect and DialogItemRect, which turn dialog units into
    // pixels with these metrics.
    m_fontMetrics = MeasureDialogFont(font);
    m_defId = 0;
    m_ended = false;
    m_nModalResult = -1;

    // A dialog is a window of its own, placed relative to its owner; a child dialog (a property
    // page) lies inside its parent. A template placed at 0, 0 asks for the middle of the owner
    // (of the work area without one), inside the work area, so that the dialog does not hide the
    // owner's menu bar and toolbars.
    const bool child = (dialogTemplate.style & WS_CHILD) != 0;
    CRect rect(dialogTemplate.x, dialogTemplate.y, dialogTemplate.x + dialogTemplate.cx,
               dialogTemplate.y + dialogTemplate.cy);
    MapDialogRect(&rect);
    const bool owned = pParentWnd && pParentWnd->GetSafeHwnd();
    if (!child && dialogTemplate.x == 0 && dialogTemplate.y == 0) {
        CRect over;
        if (owned)
            pParentWnd->GetWindowRect(&over);
        rect = CentredInWorkArea(over, rect.Width(), rect.Height());
    } else if (!child && owned) {
        CRect owner;
        pParentWnd->GetWindowRect(&owner);
        // The template's position counts from the owner's corner: 10, 20 with the owner at 300,
        // 200 becomes 310, 220.
        rect.OffsetRect(owner.TopLeft());
    }
    // WS_VISIBLE is held back so that the dialog does not appear before its fields are filled; the
    // callers show it. Only a child dialog gets a parent window.
    if (!CWnd::Create("#32770", dialogTemplate.caption, dialogTemplate.style & ~WS_VISIBLE, rect,
                      child ? pParentWnd : nullptr, 0))
        return FALSE;
    SetFont(&m_font);
    for (const DialogItem& item : dialogTemplate.items) {
        std::unique_ptr<CWnd> control = MakeControl(item.className);
        const CRect itemRect = DialogItemRect(item, m_fontMetrics);
        // One item that fails undoes the whole dialog, so no caller gets a half-built one.
        if (!control || !control->Create(item.className, item.text, item.style | WS_CHILD, itemRect, this, item.id)) {
            DestroyDialog();
            return FALSE;
        }
        control->SetFont(&m_font);
        m_controls.push_back(std::move(control));
    }
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    const DialogTemplate* dialogTemplate = FindDialogTemplate(m_nIDTemplate);
    // An unknown template gives -1, the same as a failed creation.
    return dialogTemplate ? RunModal(*dialogTemplate) : -1;
}

INT_PTR CDialog::RunModal(const DialogTemplate& dialogTemplate)
{
    CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    // The keyboard goes back where it was once the dialog has gone (to the owner when that window
    // went meanwhile), as the desktop gives it back to the owner it activates again: a focus left
    // with the dialog's destroyed controls would leave the owner's keys and accelerators to nobody.
    CWnd* const focus = GetFocus();
    if (!CreateFromTemplate(dialogTemplate, owner))
        return -1;
    // The owner takes no input while the dialog runs.
    const bool disableOwner = owner && owner->GetSafeHwnd() && owner->IsWindowEnabled();
    // Done in a destructor so that it also happens when an exception leaves the run. IsWindow is
    // asked again for each window, since handlers may have destroyed it meanwhile. An owner that
    // was disabled beforehand stays disabled.
    struct Cleanup {
        CDialog& dialog;
        CWnd* owner;
        CWnd* focus;
        bool enableOwner;
        ~Cleanup()
        {
            if (enableOwner && IsWindow(owner))
                owner->EnableWindow(TRUE);
            dialog.m_modal = false;
            dialog.DestroyDialog();
            // A focus that has already moved to a living window is left there.
            if (IsWindow(GetFocus()))
                return;
            if (IsWindow(focus))
                focus->SetFocus();
            else if (IsWindow(owner))
                owner->SetFocus();
        }
    } cleanup{*this, owner, focus, disableOwner};
    if (disableOwner)
        owner->EnableWindow(FALSE);
    // Set before WM_INITDIALOG, so that EndDialog called from its handler knows the dialog is
    // modal.
    m_modal = true;

    // FALSE from the handler means it placed the focus itself.
    if (SendMessage(WM_INITDIALOG, 0, 0) && !m_ended)
        NextDlgCtrl();
    // A dialog ended during its initialisation is never shown and returns its result at once.
    if (!m_ended) {
        ShowWindow(SW_SHOW);
        // The owner learns that a modal dialog waits for the user.
        if (owner && msgqueue::OnOwnThread(owner->GetSafeHwnd()))
            owner->SendMessage(WM_ENTERIDLE, MSGF_DIALOGBOX, LPARAM(this));
        GetDialogService().RunModal(*this);
    }
    return m_nModalResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    const DialogTemplate* dialogTemplate = FindDialogTemplate(nIDTemplate);
    m_nIDTemplate = nIDTemplate;
    return dialogTemplate && CreateIndirect(*dialogTemplate, pParentWnd);
}

BOOL CDialog::CreateIndirect(const DialogTemplate& dialogTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = dialogTemplate.id;
    m_pParentWnd = pParentWnd;
    if (!CreateFromTemplate(dialogTemplate, pParentWnd))
        return FALSE;
    // Makes EndDialog hide the window, as there is no modal run to take it down.
    m_modal = false;
    if (SendMessage(WM_INITDIALOG, 0, 0))
        NextDlgCtrl();
    if (dialogTemplate.style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    // An override must call this base method, or load the fields itself.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        // Only the user exception, which Fail throws, counts as a refused value; exceptions of
        // unrelated types go on to the caller.
        return FALSE;
    }
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    m_ended = true;
    // A modeless dialog is only hidden; its window and controls remain until they are destroyed.
    if (!m_modal && m_hWnd)
        ShowWindow(SW_HIDE);
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    MapDialogUnits(lpRect, m_fontMetrics.baseUnits);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (!pWndCtrl || !OwnsWindow(pWndCtrl))
        return;
    pWndCtrl->SetFocus();
    if (CEdit* edit = dynamic_cast<CEdit*>(pWndCtrl))
        edit->SetSel(0, -1);
}

CWnd* CDialog::GetNextDlgTabItem(CWnd* pWndCtrl, BOOL bPrevious) const
{
    const std::vector<CWnd*>& controls = Children();
    const size_t count = controls.size();
    const auto at = std::find(controls.begin(), controls.end(), pWndCtrl);
    // Without a starting control the search begins at the first (last) one.
    size_t start = at == controls.end() ? (bPrevious ? 0 : count - 1) : size_t(at - controls.begin());
    // Tries each control once, wrapping round, with the start last. Of 4 controls, starting at 3,
    // forward tries 0, 1, 2, 3 and backward 2, 1, 0, 3. Adding count first keeps the unsigned
    // difference from going below zero. Without controls the loop does not run, so % never divides
    // by 0.
    for (size_t step = 1; step <= count; ++step) {
        const size_t i = bPrevious ? (start + count - step) % count : (start + step) % count;
        if (IsTabStop(controls[i]))
            return controls[i];
    }
    return nullptr;
}

void CDialog::NextDlgCtrl()
{
    GotoDlgCtrl(GetNextDlgTabItem(OwnsWindow(GetFocus()) ? GetFocus() : nullptr));
}

void CDialog::PrevDlgCtrl()
{
    GotoDlgCtrl(GetNextDlgTabItem(OwnsWindow(GetFocus()) ? GetFocus() : nullptr, TRUE));
}

DWORD CDialog::GetDefID() const
{
    // An id set explicitly wins over the first default push button, and that over IDOK.
    if (m_defId)
        return m_defId;
    for (const CWnd* control : Children())
        if (dynamic_cast<const CButton*>(control) && (control->GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return DWORD(control->GetDlgCtrlID());
    return IDOK;
}

bool CDialog::OwnsWindow(const CWnd* window) const
{
    // Climbs the parents, so controls nested deeper count too; the dialog itself does not.
    for (const CWnd* w = window; w; w = w->GetParent())
        if (w == this)
            return w != window;
    return false;
}

BOOL CDialog::IsDialogMessage(MSG* pMsg)
{
    if (!pMsg || pMsg->message != WM_KEYDOWN || (pMsg->hwnd != this && !OwnsWindow(pMsg->hwnd)))
        return FALSE;
    CWnd* focus = OwnsWindow(GetFocus()) ? GetFocus() : nullptr;
    switch (pMsg->wParam) {
    case VK_RETURN: {
        // A multi-line edit that wants Enter keeps it; a push button with the focus is pressed.
        const DWORD editStyle = ES_MULTILINE | ES_WANTRETURN;
        // Both style bits are needed: a multi-line edit without ES_WANTRETURN leaves Enter to the
        // default button.
        if (dynamic_cast<CEdit*>(focus) && (focus->GetStyle() & editStyle) == editStyle)
            return FALSE;
        if (focus && IsPushButton(focus)) {
            CommandParent(*focus, BN_CLICKED);
            return TRUE;
        }
        const WORD id = WORD(GetDefID());
        CWnd* button = GetDlgItem(id);
        // A disabled default button swallows the key. If no control has the id, the command is
        // still sent, with a null control.
        if (!button || button->IsWindowEnabled())
            SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(button));
        return TRUE;
    }
    case VK_ESCAPE:
        // Sent even when the dialog has no Cancel button, so Escape reaches OnCancel there too.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(IDCANCEL)));
        return TRUE;
    case VK_TAB:
        // The state is negative while the key is held down.
        if (GetKeyState(int(VK_SHIFT)) < 0)
            PrevDlgCtrl();
        else
            NextDlgCtrl();
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    return IsDialogMessage(pMsg);
}
