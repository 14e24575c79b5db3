/*
 * Edits the mode, ranges and atom types of the distance and angle list. Opening fills both type
 * boxes from the structure and selects the stored types. Reading the fields back copies the mode
 * and ranges into members but the selections straight into the structure, so the types bypass the
 * caller. OK ends the dialog, while Apply reads the fields and sends the open dialog to the view.
 */
#include "distangdlg.h"

#include "model/base/programmessages.h"
#include "model/structure.h"

#include "platform/ui/ddx.h"

#include <vector>

namespace {

// The list box's entries selected by the stored type indices, or all of them without any; a new
// list box shows its first entry at the top.
void SelectTypes(CListBox& list, const CArray<int>& types)
{
    const int count = list.GetCount();
    for (int i = 0; i < count; ++i) {
        bool selected = types.GetSize() == 0;
        for (INT_PTR k = 0; k < types.GetSize() && !selected; ++k)
            selected = types[k] == i;
        list.SetSel(i, selected);
    }
}

// No selection gives an empty array, which SelectTypes treats as all types; clearing the whole box
// therefore shows up as everything selected when the dialog opens again.
void ReadTypes(const CListBox& list, CArray<int>& types)
{
    types.RemoveAll();
    const int count = list.GetSelCount();
    if (count <= 0)
        return;
    std::vector<int> items(static_cast<size_t>(count));
    list.GetSelItems(count, items.data());
    for (int item : items)
        types.Add(item);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDistAngDlg, CDialog)

BEGIN_MESSAGE_MAP(CDistAngDlg, CDialog)
ON_CBN_SELCHANGE(IDC_DISTANG_DISPLAY, &CDistAngDlg::OnDisplayChange)
ON_BN_CLICKED(IDC_DISTANG_APPLY, &CDistAngDlg::OnApply)
END_MESSAGE_MAP()

CDistAngDlg::CDistAngDlg(CWnd* pParentWnd) : CDialog(IDD_DISTANG_SETTINGS, pParentWnd) {}

BOOL CDistAngDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_structure) {
        m_structure->atomTypes.FillNameList(&m_firstTypes);
        m_structure->atomTypes.FillNameList(&m_secondTypes);
        SelectTypes(m_firstTypes, m_structure->distanceAtoms);
        SelectTypes(m_secondTypes, m_structure->angleAtoms);
    }
    EnableAngleFields();
    return TRUE;
}

void CDistAngDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, int(IDC_DISTANG_SECOND_TYPES), m_secondTypes);
    DDX_Control(pDX, int(IDC_DISTANG_FIRST_TYPES), m_firstTypes);
    DDX_Control(pDX, int(IDC_DISTANG_DISPLAY), m_display);
    // The entries must be in the box before DDX_CBIndex selects one by number, and their order is
    // that of the modes 0, 1 and 2. The count check keeps a later refresh from adding them again.
    if (!pDX->m_bSaveAndValidate && m_display.GetCount() == 0)
        for (const char* line : {"Distances only", "Angles only", "Distances and angles"})
            m_display.AddString(line);
    DDX_CBIndex(pDX, int(IDC_DISTANG_DISPLAY), m_mode);
    DDX_Text(pDX, int(IDC_DISTANG_DISTANCE_MIN), m_range[0]);
    DDV_MinMaxFloat(pDX, m_range[0], 0.0f, 5.0f);
    DDX_Text(pDX, int(IDC_DISTANG_DISTANCE_MAX), m_range[1]);
    DDV_MinMaxFloat(pDX, m_range[1], 0.0f, 999.0f);
    DDX_Text(pDX, int(IDC_DISTANG_ANGLE_MIN), m_range[2]);
    DDV_MinMaxFloat(pDX, m_range[2], 0.0f, 180.0f);
    DDX_Text(pDX, int(IDC_DISTANG_ANGLE_MAX), m_range[3]);
    DDV_MinMaxFloat(pDX, m_range[3], 0.0f, 180.0f);
    // A failed range check leaves this method by an exception, so the structure's types change
    // only once the ranges were accepted.
    if (pDX->m_bSaveAndValidate && m_structure) {
        ReadTypes(m_firstTypes, m_structure->distanceAtoms);
        ReadTypes(m_secondTypes, m_structure->angleAtoms);
    }
}

void CDistAngDlg::EnableAngleFields()
{
    const BOOL angles = m_display.GetCurSel() > 0;
    for (UINT id : {IDC_DISTANG_ANGLE_MIN, IDC_DISTANG_ANGLE_MAX})
        if (CWnd* field = GetDlgItem(int(id)))
            field->EnableWindow(angles);
}

void CDistAngDlg::OnDisplayChange()
{
    EnableAngleFields();
}

void CDistAngDlg::OnApply()
{
    // Sent, not posted: the view reads this dialog through the pointer before the call returns.
    if (UpdateData(TRUE) && m_view)
        m_view->SendMessage(WM_APPLYDISTANGSETTINGS, 0, reinterpret_cast<LPARAM>(this));
}
