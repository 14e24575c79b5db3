// CDisplayAdjustDlg: "Adjust" (213), how the picture is fitted to the window or page: the free
// borders left and right and at top and bottom (cm), and whether it is fitted at every drawing.
#pragma once

#include "platform/ui/dialog.h"

constexpr UINT IDD_DISPLAY_ADJUST = 213;
constexpr UINT IDC_ADJUST_HORIZONTAL = 1020;
constexpr UINT IDC_ADJUST_VERTICAL = 1021;
constexpr UINT IDC_ADJUST_AUTOMATIC = 1022;

class CDisplayAdjustDlg : public CDialog {
    DECLARE_DYNAMIC(CDisplayAdjustDlg)
public:
    explicit CDisplayAdjustDlg(CWnd* pParentWnd = nullptr);

    float m_border[2] = {};  // cm: horizontal, vertical
    int m_automatic = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
