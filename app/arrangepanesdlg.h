// CArrangePanesDlg: how the two graphics panes of a document window stand (two columns or two
// rows, which one first) and whether to show or hide the right column of lists.
#pragma once

#include "platform/ui/dialog.h"

constexpr UINT IDD_ARRANGE_PANES = 262;
constexpr UINT IDC_ARRANGE_COLUMNS = 1432;
constexpr UINT IDC_ARRANGE_PICTURE_FIRST = 1433;
constexpr UINT IDC_ARRANGE_TOGGLE_DATA = 1434;
constexpr UINT IDC_ARRANGE_ROWS = 1435;
constexpr UINT IDC_ARRANGE_DIAGRAM_FIRST = 1436;
constexpr UINT IDS_HIDE_DATA_PANE = 698;
constexpr UINT IDS_SHOW_DATA_PANE = 699;

class CArrangePanesDlg : public CDialog {
public:
    CArrangePanesDlg(CWnd* pParent = nullptr);

    // As the setting "PaneArrange": bit 1 two columns, bit 0 the diagram first.
    int m_arrangement = 0;
    BOOL m_dataPaneShown = TRUE;
    BOOL m_toggleDataPane = FALSE;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};
