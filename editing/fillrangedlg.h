// CFillRangeDlg: "Fill cell range" (158), the limits of a range to fill with atoms: the minimum
// and maximum along x, y and z in crystal, reference (Cartesian) or view coordinates, and whether
// the unit-cell edges of the filled range are added. For an area dragged in the picture it opens
// in area mode, in view coordinates that the user cannot change.
#pragma once

#include "platform/ui/dialog.h"

constexpr UINT IDD_FILL_RANGE = 158;
constexpr int IDC_RANGE_XMIN = 1091;  // then YMin, ZMin, XMax, YMax, ZMax
constexpr int IDC_RANGE_CRYSTAL = 1097;  // the first of the coordinate types
constexpr int IDC_RANGE_REFERENCE = 1011;
constexpr int IDC_RANGE_VIEW = 1015;
constexpr int IDC_RANGE_CELL_EDGES = 1098;

class CFillRangeDlg : public CDialog {
    DECLARE_DYNAMIC(CFillRangeDlg)
public:
    explicit CFillRangeDlg(CWnd* pParentWnd = nullptr);

    int m_autoCell = 0;
    int m_coordType = -1;  // 0 crystal, 1 reference, 2 view; the caller sets it
    float m_range[6] = {-0.01f, -0.01f, -0.01f, 1.01f, 1.01f, 1.01f};  // XMin, YMin, ZMin, XMax, YMax, ZMax
    int m_areaMode = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
