// CLegendDlg: "Legend" (191) edits the legend overlay of a picture and whether it is shown: the
// atoms' radii (fixed or by atom type), how element symbols are formatted, the border, the atom
// types it lists (through "Se&lect..."), besides the fields every overlay has. With colour
// differentiation on, the legend lists the colours instead, so the radii, symbols and types are
// not available. Apply leaves the types' legend flags alone; only OK hands them back.
#pragma once

#include "overlaydlg.h"

#include "model/atomtypes.h"

class CLegend;

constexpr UINT IDD_LEGEND = 191;
constexpr UINT IDC_LEGEND_RADIUS = 1192;
constexpr UINT IDC_LEGEND_SELECT = 1203;
constexpr UINT IDC_LEGEND_BORDER = 1235;
constexpr UINT IDC_LEGEND_RADII = 1247;
constexpr UINT IDC_LEGEND_SYMBOLS = 1248;

class CLegendDlg : public COverlayDlg {
    DECLARE_DYNAMIC(CLegendDlg)
public:
    explicit CLegendDlg(CWnd* pParentWnd = nullptr);

    void SetLegend(const CLegend& legend, BOOL show);
    // Writes the values into the legend and show, and as the defaults of new pictures.
    void GetLegend(CLegend& legend, BOOL& show) const;

    int m_radii = 0;  // 0 fixed, 1 by atom type
    float m_radius = 0;  // cm
    int m_symbols = 0;  // 0 as they are, 1 extension as superscript, 2 as subscript
    int m_hideNotDrawn = 0;
    int m_colorDifferentiation = 0;
    // A copy of the structure's atom types; bit 0 of each one's options leaves it out.
    CArray<CAtomType> m_atomTypes;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableFields() override;
    void OnRadii();
    void OnSelect();
    DECLARE_MESSAGE_MAP()
};
