/*
 * Lists what a structure reports about one object, as rows of two columns. OnInitDialog sizes the
 * columns once, and each ShowObjectInfo call replaces the rows, so the window must be open before
 * that call. Closing goes through DestroyWindow, and OnDestroy then stores the position and posts
 * a message to the owner.
 */
#include "objectinfodlg.h"

#include "toolwindow.h"

#include "app/controls/listcopy.h"
#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "model/structure.h"

#include "platform/ui/app.h"
#include "platform/ui/metrics.h"
#include "resources/resourceids.h"

IMPLEMENT_DYNAMIC(CObjectInfoDlg, CDialog)

BEGIN_MESSAGE_MAP(CObjectInfoDlg, CDialog)
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_OBJECT_INFO_COPY, &CObjectInfoDlg::OnCopy)
END_MESSAGE_MAP()

namespace {

// The widest property name the first column makes room for: "Atom code 2 (no., symmetry)".

}  // namespace

CObjectInfoDlg::CObjectInfoDlg(CStructure* structure, CWnd* owner) : m_structure(structure), m_owner(owner) {}

BOOL CObjectInfoDlg::Open()
{
    return Create(IDD_OBJECT_INFO, AfxGetMainWnd());
}

BOOL CObjectInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_OBJECT_INFO_LIST, this);
    PlaceToolWindow(this, theConf.ObjectInfoDlg.Position);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CString widest;
    widest.LoadString(IDS_INFO_ATOM_CODE_2);
    const int first = m_list.GetStringWidth(widest) + 20;
    CRect client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, "", LVCFMT_LEFT, first);
    // Leaves room for a vertical scroll bar, so that its appearance does not call for a horizontal
    // one as well.
    m_list.InsertColumn(1, "", LVCFMT_LEFT, client.Width() - first - GetSystemMetrics(SM_CXVSCROLL));
    return TRUE;
}

int CObjectInfoDlg::ShowObjectInfo(const CObjectInfo* object)
{
    m_list.DeleteAllItems();
    // An object with index -1 is treated like none, except that its row has another text.
    if (object != nullptr && object->index != -1) {
        m_structure->GetObjectInfoText(*object, &m_list);
        return 1;
    }
    const int row = m_list.InsertItem(0, "");
    m_list.SetItemText(row, 1, object != nullptr ? "No info available..." : "No object selected...");
    return 0;
}

void CObjectInfoDlg::OnCopy()
{
    CopySelectedRows(m_list, 2, this);
}

void CObjectInfoDlg::OnCancel()
{
    DestroyWindow();
}

void CObjectInfoDlg::OnDestroy()
{
    theConf.ObjectInfoDlg.Position = ToolWindowPosition(this);
    // Posted, not sent, so the owner handles it only after this handler has returned.
    if (m_owner != nullptr)
        m_owner->PostMessage(WM_OBJECTINFOCLOSED);
    CDialog::OnDestroy();
}
