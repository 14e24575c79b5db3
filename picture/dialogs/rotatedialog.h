// CRotateDialog: "Rotate structure" (145) turns the picture by angles about the screen's x, y and z
// axes. Apply turns the active picture at once through the main window (WM_ROTATESTRUCTURE) and
// notes that it did; the opener turns its picture by the angles after OK, so Apply then OK turns
// twice.
#pragma once

#include "platform/ui/dialog.h"

constexpr UINT IDD_ROTATE = 145;
constexpr UINT IDC_ROTATE_X = 1017;
constexpr UINT IDC_ROTATE_Y = 1018;
constexpr UINT IDC_ROTATE_Z = 1019;
constexpr UINT IDC_ROTATE_APPLY = 1020;

class CRotateDialog : public CDialog {
    DECLARE_DYNAMIC(CRotateDialog)
public:
    explicit CRotateDialog(CWnd* pParentWnd = nullptr);

    float m_angles[3] = {};  // degrees
    int m_applied = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnApply();
    DECLARE_MESSAGE_MAP()
};
