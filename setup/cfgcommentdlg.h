// CDiff42CfgCommentDlg: "Edit Configuration Comment" (308), the free-text comment of one result
// configuration of a structure-solution run. The caller puts the current comment into
// m_comment, runs the dialog and takes the comment back after OK.
#pragma once

#include "platform/ui/dialog.h"

constexpr UINT IDD_CFG_COMMENT = 308;
constexpr UINT IDC_CFG_COMMENT = 1439;

class CDiff42CfgCommentDlg : public CDialog {
    DECLARE_DYNAMIC(CDiff42CfgCommentDlg)
public:
    explicit CDiff42CfgCommentDlg(CWnd* pParentWnd = nullptr);

    CString m_comment;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
