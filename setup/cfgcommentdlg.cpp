/*
 * Moves the comment text between the edit field and m_comment, in either direction, through the
 * dialog data exchange.
 */
#include "setup/cfgcommentdlg.h"

#include "platform/ui/ddx.h"

IMPLEMENT_DYNAMIC(CDiff42CfgCommentDlg, CDialog)

CDiff42CfgCommentDlg::CDiff42CfgCommentDlg(CWnd* pParentWnd) : CDialog(IDD_CFG_COMMENT, pParentWnd) {}

void CDiff42CfgCommentDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CFG_COMMENT, m_comment);
}
