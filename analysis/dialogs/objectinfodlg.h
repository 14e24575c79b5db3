// CObjectInfoDlg: the modeless list of what the structure knows about the object picked in the
// picture, as property and value rows. The structure view owns it and shows each picked object
// in it; closing stores its place and tells the view (WM_OBJECTINFOCLOSED).
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/listctrl.h"

class CObjectInfo;
class CStructure;

constexpr UINT IDD_OBJECT_INFO = 224;
constexpr UINT IDC_OBJECT_INFO_LIST = 1305;
constexpr UINT IDC_OBJECT_INFO_COPY = 1313;

class CObjectInfoDlg : public CDialog {
    DECLARE_DYNAMIC(CObjectInfoDlg)
public:
    CObjectInfoDlg(CStructure* structure, CWnd* owner);

    BOOL Open();
    // The rows of the object, or one row saying that there is nothing to show; 1 when the
    // structure described the object.
    int ShowObjectInfo(const CObjectInfo* object);

    CStructure* m_structure;
    CWnd* m_owner;
    CListCtrl m_list;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    void OnDestroy();
    void OnCopy();
    DECLARE_MESSAGE_MAP()
};
