/*
 * Shows one kind of a structure's geometry values as list rows and passes the user's wish to
 * delete or close on to an owner window. The kind picks the captions, the columns, the stored
 * widths and the array the rows are read from, so Open fixes it before the window exists.
 * OnInitDialog builds the columns and fills the rows, and later entries come in singly through
 * InsertEntry. Rows are inserted at the entry's index in the structure's array, and the owner has
 * to keep the two in step when it deletes.
 */
#include "measuredlg.h"

#include "toolwindow.h"

#include "app/controls/listcopy.h"
#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "model/base/valuetext.h"
#include "model/structure.h"

#include "platform/ui/app.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CMeasureDlg, CDialog)

BEGIN_MESSAGE_MAP(CMeasureDlg, CDialog)
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_MEASURE_COPY, &CMeasureDlg::OnCopy)
ON_BN_CLICKED(IDC_MEASURE_DELETE, &CMeasureDlg::OnDelete)
END_MESSAGE_MAP()

namespace {

// WM_MEASUREDLGNOTIFY's wParam.
constexpr WPARAM MeasureWindowClosing = 0;
constexpr WPARAM MeasureDeletePressed = 1;
// The room a header takes beside its text: the padding on both sides and the sort mark's place.
constexpr int HeaderMargin = 16;

// The columns must match the texts of RowTexts in number and order. valueColumn counts from 0 and
// is the one aligned right.
struct KindTexts {
    const char* caption;
    const char* heading;
    int decimals;
    std::vector<const char*> columns;
    int valueColumn;
};

const KindTexts& TextsOf(int kind)
{
    static const KindTexts kinds[3] = {
        {"Distances",
         "Measured or reported interatomic distances (in Angstroem)",
         3,
         {"Atom #1", "Atom #2", "SymmCode", "Dist. [\xc5]"},
         3},
        {"Angles",
         "Measured or reported angles (in degrees)",
         2,
         {"Atom #1", "SymmCode", "Atom #2", "Atom #3", "SymmCode", "Angle [\xb0]"},
         5},
        {"Torsion angles",
         "Measured or reported torsion angles (in degrees)",
         2,
         {"Atom #1", "Atom #2", "Atom #3", "Atom #4", "Angle [\xb0]"},
         4},
    };
    // Clamping gives every number a table entry: 0 reads as distances, 7 as torsion angles.
    return kinds[std::clamp(kind, 1, 3) - 1];
}

// Points into the live settings, so OnDestroy saves the widths by writing through it. The arrays
// need room for 4, 6 and 5 columns.
int* StoredWidths(int kind)
{
    auto& settings = theConf.MeasureDlg;
    return kind == MeasureAngles     ? settings.ColumnWidths2
           : kind == MeasureTorsions ? settings.ColumnWidths3
                                     : settings.ColumnWidths1;
}

}  // namespace

CMeasureDlg::CMeasureDlg(CStructure* structure, CWnd* owner) : m_structure(structure), m_owner(owner) {}

BOOL CMeasureDlg::Open(int kind)
{
    // Set before Create, because OnInitDialog runs within it and already needs the kind.
    m_kind = std::clamp(kind, 1, 3);
    return Create(IDD_MEASURE, AfxGetMainWnd());
}

int CMeasureDlg::ColumnCount() const
{
    return int(TextsOf(m_kind).columns.size());
}

BOOL CMeasureDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_MEASURE_LIST, this);
    const KindTexts& texts = TextsOf(m_kind);
    SetWindowText(texts.caption);
    SetDlgItemText(IDC_MEASURE_CAPTION, texts.heading);
    PlaceToolWindow(this, theConf.MeasureDlg.Position);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const int* widths = StoredWidths(m_kind);
    // A column is never narrower than its header, whatever width was stored.
    for (int c = 0; c < ColumnCount(); ++c)
        m_list.InsertColumn(c, texts.columns[size_t(c)], c == texts.valueColumn ? LVCFMT_RIGHT : LVCFMT_LEFT,
                            std::max(widths[c], m_list.GetStringWidth(texts.columns[size_t(c)]) + HeaderMargin));
    FillList();
    return TRUE;
}

// The index is not checked and must lie within the kind's array. A distance gives four texts, with
// the symmetry operation of its second atom; an angle six, with those of its first and third; a
// torsion angle five, with none.
std::vector<CString> CMeasureDlg::RowTexts(int index) const
{
    const CStructure& s = *m_structure;
    const auto label = [&s](const SymmetryCode& code) { return CString(s.parms.sites[code.parmIndex].label); };
    const auto operation = [&s](const SymmetryCode& code) {
        CString text;
        return s.GetSymmetryOperatorText(code, text);
    };
    const int decimals = TextsOf(m_kind).decimals;
    CString value;
    switch (m_kind) {
    case MeasureAngles: {
        const CGeomAngle& e = s.geomInfos.angles[index];
        FormatValueEsd(value, decimals, e.angle, e.esd);
        return {label(e.codes[0]), operation(e.codes[0]), label(e.codes[1]),
                label(e.codes[2]), operation(e.codes[2]), value};
    }
    case MeasureTorsions: {
        const CGeomTorsion& e = s.geomInfos.torsions[index];
        FormatValueEsd(value, decimals, e.torsion, e.esd);
        return {label(e.codes[0]), label(e.codes[1]), label(e.codes[2]), label(e.codes[3]), value};
    }
    default: {
        const CGeomDist& e = s.geomInfos.distances[index];
        FormatValueEsd(value, decimals, e.distance, e.esd);
        return {label(e.codes[0]), label(e.codes[1]), operation(e.codes[1]), value};
    }
    }
}

int CMeasureDlg::FillList()
{
    const CGeomInfos& g = m_structure->geomInfos;
    const INT_PTR count = m_kind == MeasureAngles     ? g.angles.GetSize()
                          : m_kind == MeasureTorsions ? g.torsions.GetSize()
                                                      : g.distances.GetSize();
    // Expects an empty list: rows go in at the entry's index, so a second call would put them
    // before the old ones.
    for (int i = 0; i < int(count); ++i) {
        const std::vector<CString> texts = RowTexts(i);
        const int row = m_list.InsertItem(i, texts[0]);
        for (size_t c = 1; c < texts.size(); ++c)
            m_list.SetItemText(row, int(c), texts[c]);
    }
    return int(count);
}

// The entry must already stand in the structure's array, as its texts are read from there.
void CMeasureDlg::InsertEntry(int index)
{
    const std::vector<CString> texts = RowTexts(index);
    const int row = m_list.InsertItem(index, texts[0]);
    for (size_t c = 1; c < texts.size(); ++c)
        m_list.SetItemText(row, int(c), texts[c]);
    SelectEntry(row);
}

void CMeasureDlg::SelectEntry(int row)
{
    // SelectedRows returns a finished copy, so clearing states here cannot disturb the search.
    for (const int selected : SelectedRows())
        m_list.SetItemState(selected, 0, LVIS_SELECTED);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
}

std::vector<int> CMeasureDlg::SelectedRows() const
{
    std::vector<int> rows;
    // The search begins after the row it is given, so -1 includes row 0; a negative result means
    // no further selected row.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

void CMeasureDlg::OnCopy()
{
    CopySelectedRows(m_list, ColumnCount(), this);
}

void CMeasureDlg::OnDelete()
{
    // The rows stay as they are here; removing the entries and their rows is left to the owner.
    if (m_owner != nullptr)
        m_owner->SendMessage(WM_MEASUREDLGNOTIFY, MeasureDeletePressed);
}

void CMeasureDlg::OnCancel()
{
    // A modeless dialog has to be destroyed; the base class would call EndDialog, which suits only
    // a modal one.
    DestroyWindow();
}

void CMeasureDlg::OnDestroy()
{
    // Place and widths are read first, while the window and its list still exist.
    theConf.MeasureDlg.Position = ToolWindowPosition(this);
    int* widths = StoredWidths(m_kind);
    for (int c = 0; c < ColumnCount(); ++c)
        widths[c] = m_list.GetColumnWidth(c);
    if (m_owner != nullptr)
        m_owner->SendMessage(WM_MEASUREDLGNOTIFY, MeasureWindowClosing);
    CDialog::OnDestroy();
}
