// CDistAngDlg: "Settings for distances and angles" (220): what the distance and angle list shows,
// its distance and angle ranges, and the atom types distances are measured from and to. Apply
// hands the values to the list at once (WM_APPLYDISTANGSETTINGS); the type selections are the
// structure's and change only by OK or Apply.
#pragma once

#include "platform/ui/combobox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/listbox.h"

class CStructure;
class CWnd;

constexpr UINT IDD_DISTANG_SETTINGS = 220;
constexpr UINT IDC_DISTANG_DISPLAY = 1088;
constexpr UINT IDC_DISTANG_FIRST_TYPES = 1138;
constexpr UINT IDC_DISTANG_SECOND_TYPES = 1139;
constexpr UINT IDC_DISTANG_DISTANCE_MIN = 1143;
constexpr UINT IDC_DISTANG_DISTANCE_MAX = 1144;
constexpr UINT IDC_DISTANG_ANGLE_MIN = 1145;
constexpr UINT IDC_DISTANG_ANGLE_MAX = 1146;
constexpr UINT IDC_DISTANG_APPLY = 1020;

class CDistAngDlg : public CDialog {
    DECLARE_DYNAMIC(CDistAngDlg)
public:
    explicit CDistAngDlg(CWnd* pParentWnd = nullptr);

    CWnd* m_view = nullptr;  // told of Apply; not owned
    CListBox m_secondTypes;
    CListBox m_firstTypes;
    CComboBox m_display;
    int m_mode = -1;  // 0 distances only, 1 angles only, 2 both
    // Distance minimum and maximum (Å), angle minimum and maximum (degrees).
    float m_range[4] = {};
    CStructure* m_structure = nullptr;  // not owned

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDisplayChange();
    void OnApply();
    DECLARE_MESSAGE_MAP()

private:
    void EnableAngleFields();
};
