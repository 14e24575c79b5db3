/*
 * Lists the distances around a structure's atom sites and the angles between them. A search fills
 * m_raw, BuildEntries turns it into the rows of the current mode, and the list asks for cell texts
 * by callback, reading m_rows through the item data. Display changes such as the unit rebuild the
 * rows from the kept search; new ranges, types or structure data need a new one. LoadSettings
 * copies the settings from theConf into members, so new ones are written there first. A pane
 * without width only marks itself dirty and fills when it is widened.
 */
#include "distangview.h"

#include "distangdlg.h"
#include "panecommon.h"

#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "model/base/matrix.h"
#include "model/base/programmessages.h"
#include "model/base/valuetext.h"
#include "model/structure.h"

#include "platform/ui/app.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/cursor.h"
#include "platform/ui/frame.h"
#include "platform/ui/progress.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// The extended style of double buffering, kept by the list for the on-screen backend.
constexpr DWORD ListDoubleBuffer = 0x00010000;

using Kind = CDistAngView::ColumnKind;

// The position in these tables is the list's subitem number and also the slot of the stored width,
// so reordering a table moves saved widths to other columns.
const Kind DistanceColumns[] = {CDistAngView::ColAtom1, CDistAngView::ColAtom2, CDistAngView::ColSymmetry2,
                                CDistAngView::ColDistance12, CDistAngView::ColCount};
const Kind AngleColumns[] = {CDistAngView::ColAtom1, CDistAngView::ColAtom2,     CDistAngView::ColSymmetry2,
                             CDistAngView::ColAtom3, CDistAngView::ColSymmetry3, CDistAngView::ColAngle};
const Kind BothColumns[] = {CDistAngView::ColAtom1,      CDistAngView::ColAtom2, CDistAngView::ColSymmetry2,
                            CDistAngView::ColDistance12, CDistAngView::ColAtom3, CDistAngView::ColSymmetry3,
                            CDistAngView::ColDistance13, CDistAngView::ColAngle};

std::span<const Kind> ColumnsOfMode(int mode)
{
    if (mode == 1)
        return AngleColumns;
    if (mode == 2)
        return BothColumns;
    return DistanceColumns;
}

bool IsLabelColumn(Kind kind)
{
    return kind == CDistAngView::ColAtom1 || kind == CDistAngView::ColAtom2 || kind == CDistAngView::ColAtom3;
}

bool IsSymmetryColumn(Kind kind)
{
    return kind == CDistAngView::ColSymmetry2 || kind == CDistAngView::ColSymmetry3;
}

int* StoredWidths(int mode)
{
    auto& d = theConf.DistAngView;
    return mode == 1 ? d.ColumnWidths2 : mode == 2 ? d.ColumnWidths3 : d.ColumnWidths1;
}

bool InRange(float value, const float* range)
{
    return value >= range[0] && value <= range[1];
}

}  // namespace

IMPLEMENT_DYNCREATE(CDistAngView, CListView)

BEGIN_MESSAGE_MAP(CDistAngView, CListView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_CONTEXTMENU()
ON_NOTIFY(LVN_GETDISPINFO, CListView::ListId, &CDistAngView::OnGetDispInfo)
ON_MESSAGE(WM_APPLYDISTANGSETTINGS, &CDistAngView::OnApplySettings)
ON_COMMAND(ID_DISTANG_SETTINGS, &CDistAngView::OnSettings)
ON_COMMAND(ID_DISTANG_ESD, &CDistAngView::OnToggleEsd)
ON_UPDATE_COMMAND_UI(ID_DISTANG_ESD, &CDistAngView::OnUpdateEsd)
ON_COMMAND(ID_DISTANG_COORDINATION, &CDistAngView::OnToggleCoordination)
ON_UPDATE_COMMAND_UI(ID_DISTANG_COORDINATION, &CDistAngView::OnUpdateCoordination)
ON_COMMAND(ID_DISTANG_REPEAT_SYMBOL, &CDistAngView::OnToggleRepeatSymbol)
ON_UPDATE_COMMAND_UI(ID_DISTANG_REPEAT_SYMBOL, &CDistAngView::OnUpdateRepeatSymbol)
ON_COMMAND_RANGE(ID_DISTANG_UNIT_ANGSTROEM, ID_DISTANG_UNIT_NANOMETRE, &CDistAngView::OnUnit)
ON_UPDATE_COMMAND_UI_RANGE(ID_DISTANG_UNIT_ANGSTROEM, ID_DISTANG_UNIT_NANOMETRE, &CDistAngView::OnUpdateUnit)
ON_COMMAND_RANGE(ID_DISTANG_CODE_MATRIX, ID_DISTANG_CODE_ATOM, &CDistAngView::OnCode)
ON_UPDATE_COMMAND_UI_RANGE(ID_DISTANG_CODE_MATRIX, ID_DISTANG_CODE_ATOM, &CDistAngView::OnUpdateCode)
ON_COMMAND_RANGE(ID_DISTANG_CODE_NONE, ID_DISTANG_CODE_NONE, &CDistAngView::OnCode)
ON_UPDATE_COMMAND_UI(ID_DISTANG_CODE_NONE, &CDistAngView::OnUpdateCode)
ON_COMMAND(ID_DISTANG_ADD, &CDistAngView::OnAdd)
ON_UPDATE_COMMAND_UI(ID_DISTANG_ADD, &CDistAngView::OnUpdateRowSelected)
ON_COMMAND(ID_EDIT_COPY, &CDistAngView::OnCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CDistAngView::OnUpdateRowSelected)
ON_COMMAND(ID_LIST_SAVE_AS, &CDistAngView::OnSaveList)
ON_COMMAND(ID_PANE_UPDATE, &CDistAngView::OnListUpdate)
ON_COMMAND(ID_EDIT_ATOM_PARAMETERS, &CDistAngView::OnEditParameters)
ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

CDistAngView::CDistAngView() = default;

CDistAngView::~CDistAngView() = default;

CPelorinDoc* CDistAngView::GetDocument() const
{
    return static_cast<CPelorinDoc*>(m_pDocument);
}

CStructure& CDistAngView::Structure() const
{
    return GetDocument()->m_structure;
}

int CDistAngView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    lpCreateStruct->style |= LVS_REPORT | LVS_SHOWSELALWAYS;
    return CListView::OnCreate(lpCreateStruct);
}

void CDistAngView::OnDestroy()
{
    // Widths are read from the columns, so this has to come while the list window still exists.
    SaveColumnWidths();
    CListCtrl& list = GetListCtrl();
    list.SetRedraw(FALSE);
    list.DeleteAllItems();
    CView::OnDestroy();
}

void CDistAngView::LoadSettings()
{
    const auto& d = theConf.DistAngView;
    for (int mode = 0; mode < 3; ++mode)
        std::copy_n(StoredWidths(mode), MaxColumns, m_widths + mode * MaxColumns);
    std::copy_n(d.Distances, 2, m_distanceRange);
    std::copy_n(d.Angles, 2, m_angleRange);
    // Mode, code and unit are forced into 0 to 2 because the mode selects a block of m_widths and
    // the unit indexes the factor tables in FormatDistance; a stored 7 becomes 2.
    m_mode = std::clamp(d.Type, 0, 2);
    m_code = std::clamp(d.Code, 0, 2);
    m_unit = std::clamp(d.Unit, 0, 2);
    m_coordination = d.CoordCount;
    m_repeatSymbol = d.RepeatSymbol1;
    m_esd = d.Esd;
    m_exStyle = DWORD(d.ExStyle);
}

void CDistAngView::StoreDisplaySettings() const
{
    auto& d = theConf.DistAngView;
    d.RepeatSymbol1 = m_repeatSymbol;
    d.Esd = m_esd;
    d.CoordCount = m_coordination;
    d.Code = m_code;
    d.Unit = m_unit;
}

// Reads the widths on screen into the block of the current mode, then stores the blocks of all
// three modes. It must run before m_mode changes, or the old columns' widths would land in the new
// mode's block. Without a list window it does nothing.
void CDistAngView::SaveColumnWidths()
{
    CListCtrl& list = GetListCtrl();
    if (!IsWindow(list.GetSafeHwnd()))
        return;
    for (int i = 0; i < m_columnCount && i < MaxColumns; ++i)
        m_widths[m_mode * MaxColumns + i] = list.GetColumnWidth(i);
    for (int mode = 0; mode < 3; ++mode)
        std::copy_n(m_widths + mode * MaxColumns, MaxColumns, StoredWidths(mode));
}

void CDistAngView::OnInitialUpdate()
{
    GetListCtrl().SetExtendedStyle(DWORD(theConf.DistAngView.ExStyle) | ListDoubleBuffer);
    // Settings come before columns, whose widths and headers depend on them, and columns before
    // the rows. ApplySettings runs this method again to take over new settings.
    LoadSettings();
    BuildColumns();
    OnUpdate(nullptr, 0, nullptr);
}

void CDistAngView::OnUpdate(CView*, LPARAM lHint, CObject*)
{
    CStructure& s = Structure();
    CRect rect;
    GetClientRect(&rect);
    // Either the hint's 0x20000 bit or the structure's own refresh flag asks for a new search;
    // other hints leave a list that is not dirty as it is.
    const bool structural = (lHint & 0x20000) != 0 || s.distanceListRefresh;
    // In a collapsed pane the search would be wasted work, so the request is only noted in m_dirty
    // and OnSize catches up.
    if (rect.Width() < 1) {
        if (structural)
            m_dirty = 1;
        return;
    }
    if (m_dirty || structural) {
        Refresh(TRUE);
        s.distanceListRefresh = 0;
        m_dirty = 0;
    }
}

void CDistAngView::OnSize(UINT nType, int cx, int cy)
{
    CListView::OnSize(nType, cx, cy);
    // Size messages also arrive before OnInitialUpdate has built the columns, so a fill waits
    // until there are some.
    if (cx > 0 && cy > 0 && m_dirty && m_columnCount > 0) {
        OnUpdate(nullptr, 0, nullptr);
        return;
    }
    ReleaseActivationWhenCollapsed(*this, GetDocument()->GetStructureView(), cx);
}

void CDistAngView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CRect rect;
    GetClientRect(&rect);
    // A collapsed pane hands the activation back to the view that had it, so commands do not go to
    // a list the user cannot see.
    if (bActivate && rect.IsRectEmpty() && pDeactiveView && pDeactiveView != this) {
        if (CFrameWnd* frame = GetParentFrame())
            frame->SetActiveView(pDeactiveView);
        return;
    }
    if (!bActivate)
        SaveColumnWidths();
    CListView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

// Collects the neighbours of the chosen sites into m_raw, one site after another; BuildEntries
// relies on that order to find each site's run. The distanceAtoms types choose the central sites,
// and the angleAtoms types are passed on to the neighbour search. An empty distanceAtoms lets
// sites of any type through, even those without one. A negative step result drops what was found
// and returns FALSE.
BOOL CDistAngView::CollectDistances()
{
    m_raw.RemoveAll();
    CStructure& s = Structure();
    CProgressService& progress = CurrentProgress();
    progress.BeginProgress(IDS_DISTANG_SEARCHING);
    const int count = int(s.parms.sites.GetSize());
    const int secondCount = int(s.angleAtoms.GetSize());
    const int* second = secondCount ? s.angleAtoms.GetData() : nullptr;
    const auto& first = s.distanceAtoms;
    for (int i = 0; i < count; ++i) {
        const CParm& site = s.parms.sites[i];
        if (site.engineFlags & 0x10)
            continue;
        if (first.GetSize() > 0) {
            const int* begin = first.GetData();
            if (site.typeIndex < 0 ||
                std::find(begin, begin + first.GetSize(), site.typeIndex) == begin + first.GetSize())
                continue;
        }
        s.CollectNeighbourDistances(m_raw, i, m_distanceRange[0], m_distanceRange[1], secondCount, second, m_esd);
        if (progress.StepProgress(i, count, int(m_raw.GetSize())) < 0) {
            m_raw.RemoveAll();
            return FALSE;
        }
    }
    progress.EndProgress(IDS_DISTANG_FORMATTING, int(m_raw.GetSize()));
    return TRUE;
}

// Turns the raw distances into rows, one run of equal centres at a time. In mode 0 a row is a
// distance; in the other modes it is an angle at the centre between two of its neighbours. m_raw
// is only sorted within its runs, so this can be called again without a new search.
void CDistAngView::BuildEntries()
{
    m_rows.RemoveAll();
    const CStructure& s = Structure();
    CDist* raw = m_raw.GetData();
    const int n = int(m_raw.GetSize());
    for (int start = 0; start < n;) {
        int end = start + 1;
        while (end < n && raw[end].centre == raw[start].centre)
            ++end;
        // Sorting by distance puts equal ones side by side for the merge below; at equal distance
        // the site index brings neighbours of one site together.
        std::sort(raw + start, raw + end, [](const CDist& a, const CDist& b) {
            if (a.distance != b.distance)
                return a.distance < b.distance;
            return a.code.parmIndex < b.code.parmIndex;
        });
        if (m_mode == 0) {
            for (int k = start; k < end;) {
                CDistAngInfo row;
                static_cast<CDist&>(row) = raw[k];
                row.firstLine = k == start;
                int next = k + 1;
                // Equal neighbours merge only while no symmetry code is shown, since a merged row
                // keeps just the first one's code. Six neighbours of one site at 2.1000 become a
                // single row with count 6; one at 2.1002 starts the next row. The comparison is
                // with the row's first distance, so small steps cannot add up. Without the merge
                // each row counts 1.
                if (m_coordination && m_code == 0)
                    while (next < end && raw[next].code.parmIndex == raw[k].code.parmIndex &&
                           std::fabs(raw[next].distance - raw[k].distance) < 0.0001f)
                        ++next;
                row.count = next - k;
                m_rows.Add(row);
                k = next;
            }
        } else {
            SymmetryCode vertex;
            vertex.parmIndex = raw[start].centre;
            float origin[3];
            s.GetCartesianPosition(vertex, origin);
            bool first = true;
            for (int d = start; d < end; ++d) {
                float pd[3];
                s.GetCartesianPosition(raw[d].code, pd);
                const float vd[3] = {pd[0] - origin[0], pd[1] - origin[1], pd[2] - origin[2]};
                // Starting at d + 1 takes each pair once: four neighbours give 4 * 3 / 2 = 6
                // angles before the range check.
                for (int g = d + 1; g < end; ++g) {
                    float pg[3];
                    s.GetCartesianPosition(raw[g].code, pg);
                    const float vg[3] = {pg[0] - origin[0], pg[1] - origin[1], pg[2] - origin[2]};
                    const float angle = float(VecAngle(vd, vg));
                    if (!InRange(angle, m_angleRange))
                        continue;
                    CDistAngInfo row;
                    row.centre = raw[start].centre;
                    row.code = raw[d].code;
                    row.atom3 = raw[g].code;
                    row.angle = angle;
                    // An angle uncertainty needs the uncertainties of both distances; -999 marks
                    // that there is none.
                    row.angleEsd = m_esd && raw[d].esd >= 0 && raw[g].esd >= 0
                                       ? s.CalcAngleEsd(raw[d].code, vertex, raw[g].code)
                                       : -999.0f;
                    if (m_mode == 2) {
                        row.distance = raw[d].distance;
                        row.esd = raw[d].esd;
                        row.distance13 = raw[g].distance;
                        row.esd13 = raw[g].esd;
                    } else {
                        row.distance = row.esd = -999.0f;
                    }
                    // Set by the first pair that passes the range check, not by the first pair
                    // tried, so the centre's name still appears when early pairs fall out.
                    row.firstLine = first;
                    first = false;
                    m_rows.Add(row);
                }
            }
        }
        start = end;
    }
}

CDistAngView::ColumnKind CDistAngView::KindOfColumn(int column) const
{
    const std::span<const Kind> kinds = ColumnsOfMode(m_mode);
    return column >= 0 && column < int(kinds.size()) ? kinds[size_t(column)] : ColAtom1;
}

// A hidden column stays in the list with width 0 instead of being removed, so subitem numbers and
// width slots do not shift.
bool CDistAngView::IsColumnShown(ColumnKind kind) const
{
    if (IsSymmetryColumn(kind))
        return m_code != 0;
    if (kind == ColCount)
        return m_coordination != 0;
    return true;
}

CString CDistAngView::Header(ColumnKind kind) const
{
    switch (kind) {
    case ColAtom1:
        return "Atom #1";
    case ColAtom2:
        return "Atom #2";
    case ColAtom3:
        return "Atom #3";
    case ColSymmetry2:
    case ColSymmetry3:
        return m_code == 1 ? "Symmetry Matrix" : m_code == 2 ? "Atom code" : "SymmCode";
    case ColDistance12:
    case ColDistance13:
        return m_unit == 1 ? "Dist. [pm]" : m_unit == 2 ? "Dist. [nm]" : "Dist. [\xC5]";
    case ColCount:
        return "C.N.";
    case ColAngle:
        return "Angle [\xB0]";
    }
    return CString();
}

void CDistAngView::BuildColumns()
{
    CListCtrl& list = GetListCtrl();
    while (list.DeleteColumn(0)) {
    }
    const std::span<const Kind> kinds = ColumnsOfMode(m_mode);
    for (size_t i = 0; i < kinds.size(); ++i) {
        const Kind kind = kinds[i];
        int width = m_widths[m_mode * MaxColumns + int(i)];
        if (!IsColumnShown(kind))
            width = 0;
        // A width of -1 asks for a measured one: the wider of a sample value and the header, plus
        // padding on both sides. A sample of 40 and a header of 52 pixels with a padding of 6
        // would give 52 + 12 = 64.
        if (width == -1) {
            const char* sample = IsLabelColumn(kind)      ? "XXXXXX"
                                 : kind == ColCount       ? "99x"
                                 : IsSymmetryColumn(kind) ? (m_code == 1 ? "x+1/2,y+1/2,z+1/2" : "123555011")
                                                          : "123.456(7)";
            // As wide as its values, and never narrower than its header.
            width = std::max(list.GetStringWidth(sample), list.GetStringWidth(Header(kind))) + 2 * LIST_CELL_PADDING;
        }
        list.InsertColumn(int(i), Header(kind), IsLabelColumn(kind) ? LVCFMT_LEFT : LVCFMT_RIGHT, width);
    }
    m_columnCount = int(kinds.size());
}

CString CDistAngView::FormatDistance(float distance, float esd) const
{
    CString out;
    if (distance == -999.0f)
        return out;
    // Distances are kept in Å, and the decimals follow the unit so that the last digit means the
    // same step: 1.5432 Å shows as 1.543, as 154.3 pm or as 0.1543 nm. The uncertainty is scaled
    // by the same factor.
    static const float Factors[3] = {1.0f, 100.0f, 0.1f};
    static const int Decimals[3] = {3, 1, 4};
    const float f = Factors[m_unit];
    FormatValueEsd(out, Decimals[m_unit], distance * f, m_esd && esd > 0 ? esd * f : -999.0f);
    return out;
}

// Takes an index into m_rows, not a list position. A row or site index out of range gives an empty
// text.
CString CDistAngView::CellText(int row, int column) const
{
    if (row < 0 || row >= m_rows.GetSize())
        return CString();
    const CDistAngInfo& r = m_rows[row];
    const CStructure& s = Structure();
    auto label = [&s](LONG index) -> CString {
        return index >= 0 && index < s.parms.sites.GetSize() ? CString(s.parms.sites[index].label) : CString();
    };
    auto symmetry = [&](const SymmetryCode& code) {
        CString out;
        if (m_code == 1)
            s.GetSymmetryOperatorText(code, out);
        else if (m_code == 2)
            FormatSymmetryCode(out, code);
        return out;
    };
    CString out;
    switch (KindOfColumn(column)) {
    case ColAtom1:
        return r.firstLine || m_repeatSymbol ? label(r.centre) : CString();
    case ColAtom2:
        return label(r.code.parmIndex);
    case ColAtom3:
        return label(r.atom3.parmIndex);
    case ColSymmetry2:
        return symmetry(r.code);
    case ColSymmetry3:
        return symmetry(r.atom3);
    case ColDistance12:
        return FormatDistance(r.distance, r.esd);
    case ColDistance13:
        return FormatDistance(r.distance13, r.esd13);
    case ColCount:
        if (m_coordination)
            out.Format("%dx", r.count);
        return out;
    case ColAngle:
        return FormatValueEsd(out, 2, r.angle, r.angleEsd);
    }
    return out;
}

void CDistAngView::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    if (info->item.mask & LVIF_TEXT) {
        const int row = int(GetListCtrl().GetItemData(info->item.iItem));
        m_cellText = CellText(row, info->item.iSubItem);
        if (info->item.pszText && info->item.cchTextMax > 0) {
            // strncpy adds no terminator when the text fills the space, so the last character is
            // set by hand: a buffer of 10 takes 9 characters and the zero.
            std::strncpy(info->item.pszText, m_cellText, size_t(info->item.cchTextMax - 1));
            info->item.pszText[info->item.cchTextMax - 1] = 0;
        }
    }
    *result = 0;
}

// Rebuilds the list and returns its row count, or -1 if the search was stopped, in which case the
// list stays empty. With recollect FALSE the rows come from the last search in m_raw.
int CDistAngView::Refresh(BOOL recollect)
{
    CWaitCursor wait;
    CListCtrl& list = GetListCtrl();
    list.SetRedraw(FALSE);
    // The items go first, because their callbacks read m_rows, which is about to change.
    list.DeleteAllItems();
    if (recollect && !CollectDistances()) {
        m_rows.RemoveAll();
        list.SetRedraw(TRUE);
        return -1;
    }
    BuildEntries();
    m_dirty = 0;
    const int n = int(m_rows.GetSize());
    for (int i = 0; i < n; ++i) {
        LVITEM item;
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = i;
        item.pszText = LPSTR_TEXTCALLBACK;
        item.lParam = i;
        list.InsertItem(&item);
        for (int c = 1; c < m_columnCount; ++c)
            list.SetItemText(i, c, LPSTR_TEXTCALLBACK);
    }
    list.SetRedraw(TRUE);
    list.Invalidate();
    CurrentProgress().ShowStatusMessage(IDS_DISTANG_DONE, n);
    return n;
}

// Takes over a changed display setting: keeps the present widths, adjusts the columns that can be
// hidden, stores the settings and rebuilds. The flag asks for a new search, needed when m_raw
// lacks the data to show.
void CDistAngView::ApplyDisplayChange(BOOL collect)
{
    SaveColumnWidths();
    const std::span<const Kind> kinds = ColumnsOfMode(m_mode);
    for (size_t i = 0; i < kinds.size(); ++i) {
        int& width = m_widths[m_mode * MaxColumns + int(i)];
        if (kinds[i] != ColCount && !IsSymmetryColumn(kinds[i]))
            continue;
        if (kinds[i] == ColCount && m_mode != 0)
            continue;
        if (IsColumnShown(kinds[i])) {
            // A column that was hidden has a saved width of 0 and would stay invisible, so it is
            // set to -1 and measured by BuildColumns; one that was already visible keeps the
            // user's width.
            if (width == 0)
                width = -1;
        } else {
            width = 0;
        }
    }
    for (int mode = 0; mode < 3; ++mode)
        std::copy_n(m_widths + mode * MaxColumns, MaxColumns, StoredWidths(mode));
    StoreDisplaySettings();
    BuildColumns();
    Refresh(collect);
}

void CDistAngView::OnToggleEsd()
{
    m_esd = !m_esd;
    // The kept search has no uncertainties yet.
    ApplyDisplayChange(m_esd);
}

void CDistAngView::OnUpdateEsd(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_esd != 0);
}

void CDistAngView::OnToggleCoordination()
{
    m_coordination = !m_coordination;
    ApplyDisplayChange(FALSE);
}

void CDistAngView::OnUpdateCoordination(CCmdUI* pCmdUI)
{
    // Counting is offered just where BuildEntries merges rows: distances only, with no symmetry
    // code shown.
    pCmdUI->Enable(m_mode == 0 && m_code == 0);
    pCmdUI->SetCheck(m_coordination != 0);
}

void CDistAngView::OnToggleRepeatSymbol()
{
    m_repeatSymbol = !m_repeatSymbol;
    ApplyDisplayChange(FALSE);
}

void CDistAngView::OnUpdateRepeatSymbol(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_repeatSymbol != 0);
}

void CDistAngView::OnUnit(UINT id)
{
    // The unit command ids must be consecutive and in the order Å, pm, nm, as the offset from the
    // first one is the unit: 0, 1 or 2.
    m_unit = int(id - ID_DISTANG_UNIT_ANGSTROEM);
    ApplyDisplayChange(FALSE);
}

void CDistAngView::OnUpdateUnit(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_mode != 1);
    pCmdUI->SetCheck(int(pCmdUI->m_nID - ID_DISTANG_UNIT_ANGSTROEM) == m_unit);
}

namespace {

// Maps the command ids to m_code by name, not by offset; ID_DISTANG_CODE_NONE falls through to 0.
int CodeOfCommand(UINT id)
{
    return id == ID_DISTANG_CODE_MATRIX ? 1 : id == ID_DISTANG_CODE_ATOM ? 2 : 0;
}

}  // namespace

void CDistAngView::OnCode(UINT id)
{
    m_code = CodeOfCommand(id);
    ApplyDisplayChange(FALSE);
}

void CDistAngView::OnUpdateCode(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(CodeOfCommand(pCmdUI->m_nID) == m_code);
}

std::vector<int> CDistAngView::SelectedRows() const
{
    return SelectedListRows(const_cast<CDistAngView*>(this)->GetListCtrl());
}

void CDistAngView::OnUpdateRowSelected(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetListCtrl().GetSelectedCount() > 0);
}

// Adds the selected rows to the structure's reported distances or angles, depending on the mode,
// and returns how many were new. The undo step is saved before the first change.
int CDistAngView::AddSelectedToReported()
{
    CPelorinDoc* doc = GetDocument();
    CStructure& s = doc->m_structure;
    doc->SaveUndoStep(m_mode == 0 ? UNDO_ADD_LISTED_DISTANCES : UNDO_ADD_LISTED_ANGLES);
    CListCtrl& list = GetListCtrl();
    int added = 0;
    for (int item : SelectedRows()) {
        const int index = int(list.GetItemData(item));
        if (index < 0 || index >= m_rows.GetSize())
            continue;
        const CDistAngInfo& r = m_rows[index];
        SymmetryCode own;
        own.parmIndex = r.centre;
        if (m_mode == 0) {
            CGeomDist entry;
            entry.codes[0] = own;
            entry.codes[1] = r.code;
            entry.distance = r.distance;
            entry.esd = r.esd;
            const int a = s.atoms.FindByCode(own);
            const int b = s.atoms.FindByCode(r.code);
            entry.bondFlag = a >= 0 && b >= 0 && s.FindBond(a, b) ? 1 : 0;
            const INT_PTR before = s.geomInfos.distances.GetSize();
            // A result equal to the old size means the entry was appended: with 5 entries before
            // the call, 5 counts as added, while 2 is a place that was already taken and does not
            // count.
            if (s.geomInfos.AddDistance(entry) == before)
                ++added;
        } else {
            CGeomAngle entry;
            // The vertex goes in the middle, between the codes of the two neighbours.
            entry.codes[0] = r.code;
            entry.codes[1] = own;
            entry.codes[2] = r.atom3;
            entry.angle = r.angle;
            entry.esd = r.angleEsd;
            const INT_PTR before = s.geomInfos.angles.GetSize();
            if (s.geomInfos.AddAngle(entry) == before)
                ++added;
        }
    }
    if (added > 0) {
        doc->SetModifiedFlag(TRUE);
        // The data sheet lists the reported values; the other lists refill with any hint of low word 0.
        doc->UpdateAllViews(this, 0x10000);
    }
    return added;
}

void CDistAngView::OnAdd()
{
    AddSelectedToReported();
}

void CDistAngView::OnCopy()
{
    CopyRows();
}

void CDistAngView::OnSaveList()
{
    SaveList();
}

void CDistAngView::OnListUpdate()
{
    Refresh(TRUE);
    Structure().distanceListRefresh = 0;
    m_dirty = 0;
}

void CDistAngView::OnEditParameters()
{
    PostEditAtomParameters();
}

void CDistAngView::OnContextMenu(CWnd*, CPoint point)
{
    ShowPanePopup(*this, GetListCtrl(), point, DISTANG_POPUP);
}

void CDistAngView::OnSettings()
{
    // Saved while m_mode is still that of the columns on screen, since the dialog may change the
    // mode.
    SaveColumnWidths();
    CDistAngDlg dialog(this);
    dialog.m_view = this;
    dialog.m_structure = &Structure();
    dialog.m_mode = m_mode;
    dialog.m_range[0] = m_distanceRange[0];
    dialog.m_range[1] = m_distanceRange[1];
    dialog.m_range[2] = m_angleRange[0];
    dialog.m_range[3] = m_angleRange[1];
    if (dialog.DoModal() == IDOK)
        ApplySettings(dialog);
}

LRESULT CDistAngView::OnApplySettings(WPARAM, LPARAM lParam)
{
    if (const auto* dialog = reinterpret_cast<const CDistAngDlg*>(lParam))
        ApplySettings(*dialog);
    return 1;
}

// Writes the dialog's values to theConf and not to the members, because OnInitialUpdate loads the
// members from there. m_dirty is set first, or OnUpdate could see no reason to search again with
// the new ranges and types.
void CDistAngView::ApplySettings(const CDistAngDlg& dialog)
{
    auto& d = theConf.DistAngView;
    d.Type = std::clamp(dialog.m_mode, 0, 2);
    d.Distances[0] = dialog.m_range[0];
    d.Distances[1] = dialog.m_range[1];
    d.Angles[0] = dialog.m_range[2];
    d.Angles[1] = dialog.m_range[3];
    m_dirty = 1;
    OnInitialUpdate();
}
