/*
 * Carries the cell-edge settings between theConf and two dialogs that share a base class for the
 * style. The load methods fill the members before the dialog opens, DoDataExchange moves them to
 * and from the controls, and the store methods write them back. No handler here calls load or
 * store, so the code that opens a dialog must do both, storing only after OK.
 * CellEdgeDesignFromSettings reads theConf, not a dialog, and therefore sees new choices only once
 * they are stored.
 */
#include "celledgesdlg.h"

#include "model/base/conf.h"
#include "model/designs.h"
#include "picture/dialogs/designfields.h"
#include "picture/displaydata.h"

#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"
#include "platform/ui/spinbutton.h"

namespace {

const char* const PenNamesOfEdges[] = {"Solid", "Dash", "Dot"};
constexpr int PenStyles[] = {1, 3, 4};
constexpr int RangeLimit = 99;
constexpr float ThicknessLimit = 5.0f;

}  // namespace

int PenIndexOfStyle(int style)
{
    return style == 3 ? 1 : style == 4 ? 2 : 0;
}

int PenStyleOfIndex(int index)
{
    // The check also covers -1, a list without a selection, which becomes style 1. A stored style
    // the list lacks does not survive a round trip: 7 loads as index 0 and is stored as 1.
    return index == 1 || index == 2 ? PenStyles[index] : PenStyles[0];
}

BOOL IsCellEdgeEnhancingAvailable(const CDisplayData& display)
{
    return !display.rendered && (display.model == 2 || display.model == 3);
}

CBondDesign CellEdgeDesignFromSettings()
{
    CBondDesign design;
    design.interiorColour = LONG(theConf.CellEdges.Color);
    design.edgeThickness = theConf.CellEdges.Thickness;
    design.pen = BYTE(theConf.CellEdges.Pen);
    return design;
}

// ---- CCellEdgeStyleDialog

IMPLEMENT_DYNAMIC(CCellEdgeStyleDialog, CDialog)

CCellEdgeStyleDialog::CCellEdgeStyleDialog(UINT templateId, CWnd* pParentWnd) : CDialog(templateId, pParentWnd) {}

void CCellEdgeStyleDialog::LoadStyleSettings()
{
    m_pen = PenIndexOfStyle(theConf.CellEdges.Pen);
    m_thickness = theConf.CellEdges.Thickness;
    m_colour = LONG(theConf.CellEdges.Color);
    m_enhance = theConf.Display.EnhanceCellEdges;
}

void CCellEdgeStyleDialog::StoreStyleSettings() const
{
    theConf.CellEdges.Pen = PenStyleOfIndex(m_pen);
    theConf.CellEdges.Thickness = m_thickness;
    theConf.CellEdges.Color = COLORREF(m_colour);
    theConf.Display.EnhanceCellEdges = m_enhance;
}

BOOL CCellEdgeStyleDialog::OnInitDialog()
{
    // The list and the colour box must be ready before the base call, because
    // CDialog::OnInitDialog runs DoDataExchange, which selects the entry for m_pen.
    FillList(this, IDC_EDGES_PEN, PenNamesOfEdges);
    PrepareColourBox(m_colorBox, this, IDC_EDGES_COLOR);
    CDialog::OnInitDialog();
    GetDlgItem(int(IDC_EDGES_ENHANCE))->EnableWindow(m_enhanceAvailable);
    return TRUE;
}

void CCellEdgeStyleDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_EDGES_PEN, m_pen);
    DDX_Text(pDX, IDC_EDGES_THICKNESS, m_thickness);
    // The range check directly follows the transfer of its field, so a failure puts the focus back
    // on the thickness.
    DDV_MinMaxFloat(pDX, m_thickness, 0.0f, ThicknessLimit);
    ExchangeColour(pDX, m_colorBox, m_colour);
    DDX_Check(pDX, IDC_EDGES_ENHANCE, m_enhance);
}

void CCellEdgeStyleDialog::OnOK()
{
    // A failed check keeps the dialog open. The custom colours are remembered only once every
    // field is accepted, so Cancel leaves them alone.
    if (!UpdateData(TRUE))
        return;
    m_colorBox.RememberCustomColors();
    EndDialog(IDOK);
}

// ---- CAddCellEdgesDlg

IMPLEMENT_DYNAMIC(CAddCellEdgesDlg, CCellEdgeStyleDialog)

CAddCellEdgesDlg::CAddCellEdgesDlg(CWnd* pParentWnd) : CCellEdgeStyleDialog(IDD_ADD_CELL_EDGES, pParentWnd) {}

void CAddCellEdgesDlg::LoadSettings()
{
    LoadStyleSettings();
    for (int i = 0; i < 6; ++i)
        m_range[i] = theConf.CellEdges.Range[i];
}

void CAddCellEdgesDlg::StoreSettings() const
{
    for (int i = 0; i < 6; ++i)
        theConf.CellEdges.Range[i] = m_range[i];
    StoreStyleSettings();
}

BOOL CAddCellEdgesDlg::OnInitDialog()
{
    // Spins and edit fields pair up by consecutive ids: i = 4 joins spin 1116 to field 1095, the y
    // maximum. A new control id must not break either run of six.
    for (UINT i = 0; i < 6; ++i)
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(int(IDC_EDGES_X_MIN_SPIN + i)))) {
            spin->SetBuddy(GetDlgItem(int(IDC_EDGES_X_MIN + i)));
            spin->SetRange(-RangeLimit, RangeLimit);
        }
    return CCellEdgeStyleDialog::OnInitDialog();
}

void CAddCellEdgesDlg::DoDataExchange(CDataExchange* pDX)
{
    CCellEdgeStyleDialog::DoDataExchange(pDX);
    for (UINT i = 0; i < 6; ++i) {
        DDX_Text(pDX, int(IDC_EDGES_X_MIN + i), m_range[i]);
        DDV_MinMaxInt(pDX, m_range[i], -RangeLimit, RangeLimit);
    }
}

// ---- CCellEdgesDesignDlg

IMPLEMENT_DYNAMIC(CCellEdgesDesignDlg, CCellEdgeStyleDialog)

CCellEdgesDesignDlg::CCellEdgesDesignDlg(CWnd* pParentWnd) : CCellEdgeStyleDialog(IDD_CELL_EDGES_DESIGN, pParentWnd) {}

void CCellEdgesDesignDlg::LoadSettings()
{
    // m_showAxes is not loaded, so the opener has to set it; otherwise its default 0 is what
    // StoreSettings writes to ShowAxes.
    LoadStyleSettings();
}

void CCellEdgesDesignDlg::StoreSettings() const
{
    StoreStyleSettings();
    theConf.Display.ShowAxes = BYTE(m_showAxes ? 1 : 0);
}

void CCellEdgesDesignDlg::DoDataExchange(CDataExchange* pDX)
{
    CCellEdgeStyleDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_EDGES_SHOW_AXES, m_showAxes);
}
