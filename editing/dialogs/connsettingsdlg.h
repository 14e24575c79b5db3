// CConnSettingsDlg: "Settings for connectivity" (418): the two factors from which the default
// distance ranges of the bond rules follow, the upper distance of the histogram and of the
// distances collected for it, and the program-wide mean bond lengths of element pairs, edited
// row by row and taken over on OK unless a row names an unknown element.
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/messages.h"

class CListCtrl;

constexpr UINT IDD_CONN_SETTINGS = 418;
constexpr int IDC_CONN_LOWER_FACTOR = 1388;
constexpr int IDC_CONN_UPPER_FACTOR = 1389;
constexpr int IDC_CONN_MAX_DISTANCE = 1390;
constexpr int IDC_BOND_LENGTHS = 1138;
constexpr int IDC_BOND_ELEMENT1 = 1393;
constexpr int IDC_BOND_ELEMENT2 = 1394;
constexpr int IDC_BOND_DISTANCE = 1396;
constexpr int IDC_BOND_ADD = 1398;
constexpr int IDC_BOND_DELETE = 1399;
constexpr int IDC_BOND_REPLACE = 1400;
constexpr UINT IDS_OVERWRITE_BOND_LENGTH = 5902;
constexpr UINT IDS_BAD_BOND_LENGTH = 5903;

class CConnSettingsDlg : public CDialog {
    DECLARE_DYNAMIC(CConnSettingsDlg)
public:
    explicit CConnSettingsDlg(CWnd* pParentWnd = nullptr);

    float m_factors[2] = {};  // lower, upper
    float m_maxDistance = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnRowChanged(NMHDR* header, LRESULT* result);
    void OnDistanceChanged();
    void OnAdd();
    void OnDelete();
    void OnReplace();
    DECLARE_MESSAGE_MAP()

private:
    CListCtrl& Rows();
    int SelectedRow();
    // The three edits, trimmed.
    void ReadEdits(CString* texts);
    void SetRow(int row, const CString* texts);
};
