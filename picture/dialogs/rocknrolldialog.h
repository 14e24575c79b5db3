// CRocknRollDialog: "Rock'n'Roll" (147), the settings of the picture's animation: how fast it
// turns about the screen's x, y and z axes (degrees per second), about which axis it rocks to and
// fro instead, and between which angles.
#pragma once

#include "platform/ui/dialog.h"

constexpr UINT IDD_ROCKNROLL = 147;
constexpr UINT IDC_ROCKNROLL_SPEED_X = 1024;
constexpr UINT IDC_ROCKNROLL_SPEED_Y = 1025;
constexpr UINT IDC_ROCKNROLL_SPEED_Z = 1026;
constexpr UINT IDC_ROCKNROLL_NO_ROCKING = 1030;  // the first of the four rocking-axis buttons
constexpr UINT IDC_ROCKNROLL_ROCK_X = 1031;
constexpr UINT IDC_ROCKNROLL_ROCK_Y = 1032;
constexpr UINT IDC_ROCKNROLL_ROCK_Z = 1033;
constexpr UINT IDC_ROCKNROLL_LOWER = 1028;
constexpr UINT IDC_ROCKNROLL_UPPER = 1029;

class CRocknRollDialog : public CDialog {
    DECLARE_DYNAMIC(CRocknRollDialog)
public:
    explicit CRocknRollDialog(CWnd* pParentWnd = nullptr);

    // The axes that turn: bit 1 x, 2 y, 4 z for each speed that is not 0.
    int RollingAxes() const;

    float m_speeds[3] = {};  // degrees per second
    int m_rockingAxis = 0;  // 0 none, 1 x, 2 y, 3 z
    float m_borders[2] = {};  // degrees: lower, upper

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
