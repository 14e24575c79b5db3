/*
 * Translates the legend's packed type word and symbol radius into plain members for the controls
 * and back, and leaves position, font, colour and the Apply logic to the base class. SetLegend has
 * to run before the dialog opens; GetLegend reads members, not controls, so it needs a successful
 * exchange first.
 */
#include "legenddlg.h"

#include "legendselectdlg.h"

#include "model/base/conf.h"
#include "picture/legend.h"

#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"

namespace {

constexpr WORD HideNotDrawnBit = 1;
constexpr WORD TypeRadiiBit = 2;
constexpr WORD SuperscriptBit = 16;
constexpr WORD SubscriptBit = 32;

}  // namespace

IMPLEMENT_DYNAMIC(CLegendDlg, COverlayDlg)

BEGIN_MESSAGE_MAP(CLegendDlg, COverlayDlg)
ON_CBN_SELCHANGE(IDC_LEGEND_RADII, &CLegendDlg::OnRadii)
ON_BN_CLICKED(IDC_LEGEND_SELECT, &CLegendDlg::OnSelect)
END_MESSAGE_MAP()

CLegendDlg::CLegendDlg(CWnd* pParentWnd) : COverlayDlg(IDD_LEGEND, 5.0f, IDC_LEGEND_BORDER, 10.0f, pParentWnd) {}

void CLegendDlg::SetLegend(const CLegend& legend, BOOL show)
{
    SetOverlay(legend, show);
    m_hideNotDrawn = (legend.type & HideNotDrawnBit) ? 1 : 0;
    m_radii = (legend.type & TypeRadiiBit) ? 1 : 0;
    // The symbol format starts at bit 4: type 35 is 32 + 2 + 1, so 35 >> 4 gives 2, subscript,
    // with both lower flags set. Both format bits together give 3, which falls back to 0, no
    // re-formatting.
    const int symbols = legend.type >> 4;
    m_symbols = symbols == 1 || symbols == 2 ? symbols : 0;
    m_radius = legend.size[0];
}

void CLegendDlg::GetLegend(CLegend& legend, BOOL& show) const
{
    // Built anew from the members, so bits outside the four flags are dropped.
    WORD type = m_radii == 1 ? TypeRadiiBit : 0;
    if (m_hideNotDrawn)
        type |= HideNotDrawnBit;
    if (m_symbols == 1)
        type |= SuperscriptBit;
    else if (m_symbols == 2)
        type |= SubscriptBit;
    legend.type = type;
    legend.size[0] = m_radius;
    // Comes last, so that type and radius are already in the legend when its StoreDefaults is
    // called.
    TakeOverlay(legend, show, theConf.Legend);
}

BOOL CLegendDlg::OnInitDialog()
{
    // The lists are filled before the base class sets the controls, because DDX_CBIndex selects by
    // position. The order of the texts gives m_radii and m_symbols their meaning.
    if (auto* radii = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LEGEND_RADII)))
        for (const char* text : {"fixed", "atom-type-specific"})
            radii->AddString(text);
    if (auto* symbols = dynamic_cast<CComboBox*>(GetDlgItem(IDC_LEGEND_SYMBOLS)))
        for (const char* text : {"(no re-formatting)", "superscript extension", "subscript extension"})
            symbols->AddString(text);
    return COverlayDlg::OnInitDialog();
}

void CLegendDlg::DoDataExchange(CDataExchange* pDX)
{
    COverlayDlg::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_LEGEND_RADII, m_radii);
    DDX_Text(pDX, IDC_LEGEND_RADIUS, m_radius);
    DDV_MinMaxFloat(pDX, m_radius, 0.0f, 5.0f);
    DDX_CBIndex(pDX, IDC_LEGEND_SYMBOLS, m_symbols);
}

void CLegendDlg::EnableFields()
{
    const BOOL shown = m_show ? TRUE : FALSE;
    for (UINT id : {IDC_OVERLAY_X, IDC_OVERLAY_Y, IDC_OVERLAY_ALIGNMENT, IDC_OVERLAY_FONT_SIZE, IDC_LEGEND_BORDER,
                    IDC_OVERLAY_COLOR, IDC_OVERLAY_FONT})
        EnableWithLabel(id, shown);
    const BOOL byType = shown && !m_colorDifferentiation;
    for (UINT id : {IDC_LEGEND_RADII, IDC_LEGEND_SYMBOLS, IDC_LEGEND_SELECT})
        EnableWithLabel(id, byType);
    EnableWithLabel(IDC_LEGEND_RADIUS, shown && m_radii == 0);
}

void CLegendDlg::OnRadii()
{
    // Read straight from the list, since UpdateData would also validate half-typed numbers in the
    // other fields.
    m_radii = static_cast<CComboBox*>(GetDlgItem(IDC_LEGEND_RADII))->GetCurSel();
    EnableFields();
}

void CLegendDlg::OnSelect()
{
    CLegendSelectDlg select(m_atomTypes, m_hideNotDrawn, this);
    if (select.DoModal() != IDOK)
        return;
    m_hideNotDrawn = select.m_hideNotDrawn;
    // OnCommand does not count a push button as a change, so Apply is enabled here.
    EnableApply(TRUE);
}
