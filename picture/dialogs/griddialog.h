// CGridDialog: the "Grid" dialog (144) of a structure picture: whether the grid is shown, its unit,
// its spacing in Angstrom and in centimetres and where it starts. The view fills it from its
// picture options and takes the values back after OK.
#pragma once

#include "picture/pictureoptions.h"

#include "platform/ui/dialog.h"

constexpr UINT IDD_GRID = 144;
constexpr UINT IDC_GRID_SHOW = 1010;
constexpr UINT IDC_GRID_ANGSTROEM = 1011;  // the first of the two unit buttons
constexpr UINT IDC_GRID_CENTIMETERS = 1012;
constexpr UINT IDC_GRID_STEP_ANGSTROEM = 1013;
constexpr UINT IDC_GRID_STEP_CM = 1014;
constexpr UINT IDC_GRID_LEFT_BOTTOM = 1015;  // the first of the three origin buttons
constexpr UINT IDC_GRID_WINDOW_CENTER = 1016;
constexpr UINT IDC_GRID_VIEW_ORIGIN = 1017;

class CGridDialog : public CDialog {
    DECLARE_DYNAMIC(CGridDialog)
public:
    explicit CGridDialog(CWnd* pParentWnd = nullptr);

    // The grid part of the options, both ways.
    void SetGrid(const PictureOptions& options);
    void GetGrid(PictureOptions& options) const;

    int m_show = 0;
    int m_unit = 0;  // 0 Angstrom, 1 cm
    float m_stepAngstrom = 1;
    float m_stepCm = 1;
    int m_origin = 0;  // 0 left bottom, 1 window centre, 2 origin of the view coordinate system

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
