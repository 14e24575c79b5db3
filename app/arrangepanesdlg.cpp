/*
 * Turns the arrangement number into two pairs of radio buttons and back. OnInitDialog sets the
 * buttons from the caller's fields, and OnOK writes the fields anew, so after Cancel they hold
 * what the caller put in.
 */
#include "app/arrangepanesdlg.h"

#include "platform/ui/button.h"

CArrangePanesDlg::CArrangePanesDlg(CWnd* pParent) : CDialog(IDD_ARRANGE_PANES, pParent) {}

BOOL CArrangePanesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // For example, 2 checks columns with the picture first, and 1 checks rows with the diagram
    // first; OnOK adds the same bits up again.
    const bool columns = (m_arrangement & 2) != 0;
    const bool diagramFirst = (m_arrangement & 1) != 0;
    // The two groups' ids interleave with the check box's, so each button is set alone.
    CheckDlgButton(IDC_ARRANGE_COLUMNS, columns ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ARRANGE_ROWS, columns ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_ARRANGE_PICTURE_FIRST, diagramFirst ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_ARRANGE_DIAGRAM_FIRST, diagramFirst ? BST_CHECKED : BST_UNCHECKED);
    CString text;
    text.LoadString(m_dataPaneShown ? IDS_HIDE_DATA_PANE : IDS_SHOW_DATA_PANE);
    SetDlgItemText(IDC_ARRANGE_TOGGLE_DATA, text);
    CheckDlgButton(IDC_ARRANGE_TOGGLE_DATA, BST_UNCHECKED);
    return TRUE;
}

void CArrangePanesDlg::OnOK()
{
    m_arrangement = (IsDlgButtonChecked(IDC_ARRANGE_COLUMNS) == BST_CHECKED ? 2 : 0) +
                    (IsDlgButtonChecked(IDC_ARRANGE_DIAGRAM_FIRST) == BST_CHECKED ? 1 : 0);
    // The box asks for a change, not a state: m_dataPaneShown still tells what was shown before.
    m_toggleDataPane = IsDlgButtonChecked(IDC_ARRANGE_TOGGLE_DATA) == BST_CHECKED;
    CDialog::OnOK();
}
