// CDataSheetDlg: "Data sheet settings" (222): which sections the data sheet shows, and the
// Wyckoff and site-symmetry columns of its coordinates, which are offered only while the atomic
// parameters are shown.
#pragma once

#include "platform/ui/dialog.h"

constexpr UINT IDD_DATASHEET_SETTINGS = 222;
constexpr UINT IDC_DATASHEET_BIBLIO = 1312;
constexpr UINT IDC_DATASHEET_CRYSTAL = 1313;
constexpr UINT IDC_DATASHEET_PARMS = 1114;
constexpr UINT IDC_DATASHEET_GEOMETRY = 1316;
constexpr UINT IDC_DATASHEET_THERMS = 1315;
constexpr UINT IDC_DATASHEET_WYCKOFF = 1253;
constexpr UINT IDC_DATASHEET_SITE_SYMMETRY = 1254;

class CDataSheetDlg : public CDialog {
    DECLARE_DYNAMIC(CDataSheetDlg)
public:
    static constexpr int SwitchCount = 7;

    explicit CDataSheetDlg(CWnd* pParentWnd = nullptr);

    // Bibliographic data, crystal data, atomic parameters, selected geometric parameters,
    // anisotropic displacement parameters, Wyckoff column, site-symmetry column.
    int m_switches[SwitchCount] = {};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnParmsClicked();
    DECLARE_MESSAGE_MAP()

private:
    void EnableColumnBoxes(BOOL enable);
};
