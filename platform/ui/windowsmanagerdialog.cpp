#include "windowsmanagerdialog.h"

#include "button.h"
#include "document.h"
#include "listbox.h"
#include "mdiframe.h"
#include "static.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CMFCWindowsManagerDialog, CDialog)
ON_BN_CLICKED(AFX_IDC_WINDOWS_ACTIVATE, &CMFCWindowsManagerDialog::OnActivate)
ON_BN_CLICKED(AFX_IDC_WINDOWS_SAVE, &CMFCWindowsManagerDialog::OnSave)
ON_BN_CLICKED(AFX_IDC_WINDOWS_CLOSE, &CMFCWindowsManagerDialog::OnCloseWindows)
ON_LBN_SELCHANGE(AFX_IDC_WINDOWS_LIST, &CMFCWindowsManagerDialog::OnSelChange)
END_MESSAGE_MAP()

CMFCWindowsManagerDialog::CMFCWindowsManagerDialog(CMDIFrameWnd* pMDIFrame)
    : CDialog(AFX_IDD_WINDOWS_DLG, pMDIFrame), m_pMDIFrame(pMDIFrame)
{
}

INT_PTR CMFCWindowsManagerDialog::DoModal()
{
    return RunModal(
        {AFX_IDD_WINDOWS_DLG,
         "Windows",
         WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
         0,
         0,
         250,
         120,
         8,
         "MS Shell Dlg",
         {
             {"STATIC", IDC_STATIC, "&Select window:", WS_VISIBLE, 7, 7, 100, 8},
             {"LISTBOX", AFX_IDC_WINDOWS_LIST, "", WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY | LBS_EXTENDEDSEL, 7, 18, 170,
              95},
             {"BUTTON", AFX_IDC_WINDOWS_ACTIVATE, "&Activate", WS_VISIBLE | WS_TABSTOP, 185, 18, 58, 14},
             {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 185, 36, 58, 14},
             {"BUTTON", AFX_IDC_WINDOWS_SAVE, "&Save", WS_VISIBLE | WS_TABSTOP, 185, 54, 58, 14},
             {"BUTTON", AFX_IDC_WINDOWS_CLOSE, "&Close Window(s)", WS_VISIBLE | WS_TABSTOP, 185, 72, 58, 14},
         }});
}

BOOL CMFCWindowsManagerDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    std::vector<CMDIChildWnd*> active;
    if (CMDIChildWnd* child = m_pMDIFrame->MDIGetActive())
        active.push_back(child);
    FillList(active);
    return TRUE;
}

void CMFCWindowsManagerDialog::FillList(const std::vector<CMDIChildWnd*>& selected)
{
    CListBox* list = static_cast<CListBox*>(GetDlgItem(AFX_IDC_WINDOWS_LIST));
    list->ResetContent();
    for (CMDIChildWnd* child : m_pMDIFrame->GetMDITabs()) {
        CString caption;
        child->GetWindowText(caption);
        const int index = list->AddString(caption);
        list->SetItemData(index, DWORD_PTR(child));
        if (std::find(selected.begin(), selected.end(), child) != selected.end())
            list->SetSel(index, TRUE);
    }
    OnSelChange();
}

bool CMFCWindowsManagerDialog::IsOpen(CMDIChildWnd* child) const
{
    const auto& tabs = m_pMDIFrame->GetMDITabs();
    return std::find(tabs.begin(), tabs.end(), child) != tabs.end();
}

std::vector<CMDIChildWnd*> CMFCWindowsManagerDialog::Selected() const
{
    const CListBox* list = static_cast<const CListBox*>(GetDlgItem(AFX_IDC_WINDOWS_LIST));
    std::vector<int> items(size_t(std::max(0, list->GetSelCount())));
    list->GetSelItems(int(items.size()), items.data());
    std::vector<CMDIChildWnd*> children;
    for (const int item : items)
        if (auto* child = reinterpret_cast<CMDIChildWnd*>(list->GetItemData(item)); IsOpen(child))
            children.push_back(child);
    return children;
}

void CMFCWindowsManagerDialog::OnSelChange()
{
    const size_t count = Selected().size();
    GetDlgItem(AFX_IDC_WINDOWS_ACTIVATE)->EnableWindow(count == 1);
    GetDlgItem(AFX_IDC_WINDOWS_SAVE)->EnableWindow(count > 0);
    GetDlgItem(AFX_IDC_WINDOWS_CLOSE)->EnableWindow(count > 0);
}

void CMFCWindowsManagerDialog::OnActivate()
{
    const std::vector<CMDIChildWnd*> selected = Selected();
    if (selected.size() != 1)
        return;
    selected[0]->MDIActivate();
    EndDialog(IDOK);
}

void CMFCWindowsManagerDialog::OnSave()
{
    const std::vector<CMDIChildWnd*> selected = Selected();
    for (CMDIChildWnd* child : selected)
        if (IsOpen(child))
            if (CDocument* document = child->GetActiveDocument())
                document->DoFileSave();
    // A saved document may have a new name.
    FillList(selected);
}

void CMFCWindowsManagerDialog::OnCloseWindows()
{
    const std::vector<CMDIChildWnd*> selected = Selected();
    for (CMDIChildWnd* child : selected)
        // Closing one window may have closed others of its document.
        if (IsOpen(child))
            child->SendMessage(WM_CLOSE);
    FillList(selected);
}
