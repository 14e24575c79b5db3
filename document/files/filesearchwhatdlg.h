// CFileSearchWhatDlg: "What to search for", the criteria of the folder-wide search. It opens on
// the criteria the settings store keeps, enables each criterion's fields only while the criterion
// is on, and OK checks the ranges and stores the criteria back.
#pragma once

#include "document/files/filesearchcriteria.h"

#include "platform/ui/dialog.h"

constexpr UINT IDD_FILE_SEARCH_WHAT = 240;
constexpr UINT IDC_WHAT_TEXT_ON = 1358;
constexpr UINT IDC_WHAT_TEXT = 1364;
constexpr UINT IDC_WHAT_COMPOSITION_ON = 1365;
constexpr UINT IDC_WHAT_ELEMENTS = 1367;
constexpr UINT IDC_WHAT_SPACE_GROUP_ON = 1369;
constexpr UINT IDC_WHAT_BY_NUMBER = 1376;
constexpr UINT IDC_WHAT_BY_SYMBOL = 1387;
constexpr UINT IDC_WHAT_NUMBER_FROM = 1377;
constexpr UINT IDC_WHAT_SYMBOL = 1260;
constexpr UINT IDC_WHAT_VOLUME_ON = 1379;
constexpr UINT IDC_WHAT_CODES_ON = 1382;
constexpr UINT IDC_WHAT_DATE_ON = 1383;
constexpr UINT IDC_WHAT_DATE_FROM = 1384;
constexpr UINT IDC_WHAT_DATE_TO = 1385;
constexpr UINT IDC_WHAT_DATE_KIND = 1386;

class CFileSearchWhatDlg : public CDialog {
public:
    explicit CFileSearchWhatDlg(CWnd* parent = nullptr);

    FileSearchCriteria m_criteria;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Each criterion's fields enabled while it is on; the number or symbol by the mode chosen.
    void EnableFields();
    void OnModeChosen();
    DECLARE_MESSAGE_MAP()
};
