// CViewDialog: the "Viewing Direction" dialog (149). Its buttons turn the active picture at once,
// through the main window (WM_SETVIEWDIRECTION), to look along a crystal axis, a Cartesian axis, a
// direction [u v w] or normal to a plane (h k l), optionally from the opposite side; the dialog
// stays open and shows the direction the picture now has. With "Save view as standard
// orientation" checked each choice becomes the program's standard view as well. "&Define axis"
// closes the dialog so that the user picks the axis in the picture.
#pragma once

#include "platform/ui/dialog.h"

class CStructure;

constexpr UINT IDD_VIEW = 149;
constexpr UINT IDC_VIEW_A = 1030;  // a, b, c, x, y, z in order: the modes 0 to 5
constexpr UINT IDC_VIEW_Z = 1035;
constexpr UINT IDC_VIEW_OPPOSITE = 1036;
constexpr UINT IDC_VIEW_U = 1037;  // u, v, w
constexpr UINT IDC_VIEW_W = 1039;
constexpr UINT IDC_VIEW_SET_UVW = 1040;
constexpr UINT IDC_VIEW_DEFINE_AXIS = 1041;
constexpr UINT IDC_VIEW_SAVE_STANDARD = 1042;
constexpr UINT IDC_VIEW_H = 1043;  // h, k, l
constexpr UINT IDC_VIEW_L = 1045;
constexpr UINT IDC_VIEW_SET_HKL = 1046;
constexpr UINT IDC_VIEW_CURRENT = 1422;
constexpr UINT IDS_VIEW_CAPTION = 685;
constexpr UINT IDS_VIEW_CURRENT_HKL = 678;

class CViewDialog : public CDialog {
    DECLARE_DYNAMIC(CViewDialog)
public:
    explicit CViewDialog(CWnd* pParentWnd = nullptr);

    // The direction the picture looks along, as the plane normal to it: "%.f, %.f, %.f" when small
    // whole indices fit within 0.01, else "%5.2f,%5.2f,%5.2f".
    static CString CurrentDirectionText(const CStructure& structure);

    int m_opposite = 0;
    int m_saveStandard = 0;
    float m_uvw[3] = {0, 0, 1};
    float m_hkl[3] = {0, 0, 1};
    int m_defineAxis = 0;  // set when "&Define axis" closed the dialog
    const CStructure* m_structure = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnAxis(UINT id);
    void OnSetUvw();
    void OnSetHkl();
    void OnDefineAxis();
    void OnUvwFocus();
    void OnHklFocus();
    void OnIndexKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    // Sends the mode to the main window; with save-as-standard it becomes the standard view.
    void SetDirection(int mode, LPARAM argument);
    void ShowCurrentDirection();
};
