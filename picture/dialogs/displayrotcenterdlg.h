// CDisplayRotCenterDlg: "Center of rotation" (236) sets the point the picture turns about: typed
// in crystal (fractional) or reference (Cartesian) coordinates, the centre of the selected atoms
// or the centre of gravity, optionally with the cell's corners. Switching the coordinate system
// converts the numbers shown with the structure's cell. The centering switches and the coordinate
// system are program-wide settings.
#pragma once

#include "model/base/cell.h"

#include "platform/ui/dialog.h"

class CStructure;

constexpr UINT IDD_DISPLAY_ROT_CENTER = 236;
constexpr UINT IDC_ROTCENTER_X = 1020;  // X, Y, Z
constexpr UINT IDC_ROTCENTER_Z = 1022;
constexpr UINT IDC_ROTCENTER_AUTOMATIC = 1023;
constexpr UINT IDC_ROTCENTER_WITH_CELL = 1024;
constexpr UINT IDC_ROTCENTER_CRYSTAL = 1025;  // the first of the two coordinate-system buttons
constexpr UINT IDC_ROTCENTER_REFERENCE = 1026;
constexpr UINT IDC_ROTCENTER_NEW_POSITION = 1346;

class CDisplayRotCenterDlg : public CDialog {
    DECLARE_DYNAMIC(CDisplayRotCenterDlg)
public:
    // The choices of "&New position:".
    enum { AsStated, SelectedAtoms, CenterOfGravity };

    explicit CDisplayRotCenterDlg(CWnd* pParentWnd = nullptr);

    // The switches from the settings, the structure's centre of rotation in their coordinate
    // system, and the centre of the selected atoms proposed when any atom is selected.
    void Fill(const CStructure& structure);
    // The new centre of rotation (Cartesian) by the choice made.
    void GetNewCentre(const CStructure& structure, float* centre) const;

    int m_autoCenter = 0;
    int m_withCell = 0;
    int m_coordType = -1;  // 0 crystal, 1 reference
    float m_position[3] = {};
    int m_choice = -1;
    CCell m_cell;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCoordinateSystem();
    void OnNewPosition();
    DECLARE_MESSAGE_MAP()

private:
    // The position and the coordinate-system buttons are for the typed centre only.
    void EnablePosition();
};
