// CCoordSystemDlg: "Coordinate system" (185) edits the coordinate-system overlay of a picture and
// whether it is shown: the axes' labels (a, b, c or x, y, z), arrowheads, the axes' length and
// thickness, besides the fields every overlay has. While the overlay is not shown its fields are
// unavailable, but OK still takes them, so that a hidden overlay keeps its settings.
#pragma once

#include "overlaydlg.h"

class CCoordSystem;

constexpr UINT IDD_COORD_SYSTEM = 185;
constexpr UINT IDC_COORD_LABELS = 1088;
constexpr UINT IDC_COORD_ARROWHEADS = 1227;
constexpr UINT IDC_COORD_AXES_LENGTH = 1231;
constexpr UINT IDC_COORD_THICKNESS = 1232;

class CCoordSystemDlg : public COverlayDlg {
    DECLARE_DYNAMIC(CCoordSystemDlg)
public:
    explicit CCoordSystemDlg(CWnd* pParentWnd = nullptr);

    void SetCoordSystem(const CCoordSystem& coordSystem, BOOL show);
    // Writes the values into the overlay and show, and as the defaults of new pictures.
    void GetCoordSystem(CCoordSystem& coordSystem, BOOL& show) const;

    int m_labels = 0;  // 0 a,b,c; 1 x,y,z
    int m_arrowheads = 0;
    float m_axesLength = 0;  // cm

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableFields() override;
};
