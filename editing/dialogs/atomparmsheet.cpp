/*
 * Edits a structure's atom sites in a two-page property sheet with a list of entries beside the
 * pages. LoadStructure copies the sites and their displacement values into two parallel arrays,
 * and the sheet works on these copies. One entry at a time, m_working, is loaded into the page
 * members; ReadActivePage brings the controls into those members, and StorePagesToEntry writes
 * them back before the selection or the arrays change. The arrays and the list box must keep the
 * same order, because a row number indexes all three.
 */
#include "editing/dialogs/atomparmsheet.h"

#include "editing/dialogs/valuefields.h"

#include "model/base/elements.h"
#include "model/base/valuetext.h"
#include "model/structure.h"

#include "orvix/orvix_record.h"

#include "platform/ui/ddx.h"
#include "platform/ui/metrics.h"
#include "platform/ui/msgqueue.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Marks a value that is not given. It is assigned and compared exactly, so no arithmetic may be
// done on it.
constexpr float Undefined = -999.0f;
// Stored kinds by row of the type list, parallel to DisplacementTypes: row 6 stands for kind 10
// and row 7 for kind 11. Both tables must be changed together.
constexpr int DisplacementKinds[8] = {0, 1, 2, 3, 4, 5, 10, 11};
constexpr const char* DisplacementTypes[8] = {"(No displacement parameter(s) defined)",
                                              "U (anisotropic)",
                                              "B (anisotropic)",
                                              "Beta (anisotropic)",
                                              "U (isotropic)",
                                              "B (isotropic)",
                                              "anisotropic, unknown type",
                                              "isotropic, unknown type"};
// The order matters, because the row is stored as the low four bits of a site's engineFlags.
constexpr const char* SiteKinds[3] = {"measured", "calculated", "dummy"};
constexpr ValueFieldFormat OccupancyInCell = {5, true, false, 0.0f, 1.1f};
// Taken while a coordinate is missing; with all three given, OccupancyInCell ends at 1.1 instead
// of 999.
constexpr ValueFieldFormat OccupancyAnywhere = {5, true, false, 0.0f, 999.0f};
constexpr ValueFieldFormat Coordinate = {5, true, true, -900.0f, 900.0f};
constexpr ValueFieldFormat Diagonal = {5, false, false, 0.0f, 99.0f};
constexpr ValueFieldFormat OffDiagonal = {5, false, false, -99.0f, 99.0f};

bool AllDefined(const float* xyz)
{
    return std::none_of(xyz, xyz + 3, [](float v) { return v == Undefined; });
}

CString WyckoffText(const CParm& site)
{
    CString text;
    if (site.wyckoffLetter == '?')
        return "?";
    // Multiplicity 4 with letter c gives "4c". Outside 1 to 192 the number is left out and the
    // letter stands alone.
    if (site.multiplicity >= 1 && site.multiplicity <= 192)
        text.Format("%d%c", site.multiplicity, site.wyckoffLetter);
    else
        text.Format("%c", site.wyckoffLetter);
    return text;
}

// A child's rectangle in its parent's client coordinates.
CRect ChildRect(const CWnd& parent, const CWnd& child)
{
    CRect rect;
    child.GetWindowRect(&rect);
    CPoint corners[2] = {CPoint(rect.left, rect.top), CPoint(rect.right, rect.bottom)};
    for (CPoint& corner : corners)
        parent.ScreenToClient(&corner);
    return CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

// The width of a line as a list box shows it, in the font the DC holds: a tab moves on to the next
// multiple of eight spaces.
int ListLineWidth(const CDC& dc, const CString& line)
{
    // At least 1, since the tab width is a divisor below and a failed measurement may give 0.
    const int tab = std::max(1, 8 * int(dc.GetTextExtent(" ", 1).cx));
    int x = 0;
    for (int start = 0;;) {
        const int end = line.Find('\t', start);
        x += int(dc.GetTextExtent(line.Mid(start, (end < 0 ? line.GetLength() : end) - start)).cx);
        if (end < 0)
            return x;
        // With a tab width of 32, x = 40 moves on to 64, and x = 32 also moves on to 64, because a
        // tab always advances.
        x = (x / tab + 1) * tab;
        start = end + 1;
    }
}

}  // namespace

// The Definition page.

IMPLEMENT_DYNCREATE(CAtomParmDlg, CPropertyPage)

CAtomParmDlg::CAtomParmDlg() : CPropertyPage(IDD_ATOM_DEFINITION)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

// Valid only once the page has its window inside the sheet, since the parent is cast without a
// check.
CAtomParmSheet& CAtomParmDlg::Sheet() const
{
    return *static_cast<CAtomParmSheet*>(GetParent());
}

void CAtomParmDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PARM_POSITION, m_position);
    DDX_Control(pDX, IDC_PARM_HYDROGEN_SPIN, m_spin);
    DDX_CBString(pDX, IDC_PARM_ELEMENT, m_element);
    DDV_MaxChars(pDX, m_element, 2);
    DDX_Text(pDX, IDC_PARM_LABEL, m_label);
    DDV_MaxChars(pDX, m_label, 7);
    CString charge;
    // An undefined charge is shown as an empty field rather than as -999, and on reading an empty
    // field becomes Undefined again. This also keeps it away from the check for -4 to 8, which it
    // would fail.
    if (!pDX->m_bSaveAndValidate && m_charge != Undefined)
        charge.Format("%.6g", m_charge);
    if (pDX->m_bSaveAndValidate) {
        GetDlgItemText(IDC_PARM_CHARGE, charge);
        charge.Trim();
        if (charge.IsEmpty()) {
            pDX->PrepareEditCtrl(IDC_PARM_CHARGE);
            m_charge = Undefined;
        } else {
            DDX_Text(pDX, IDC_PARM_CHARGE, m_charge);
            DDV_MinMaxFloat(pDX, m_charge, -4.0f, 8.0f);
        }
    } else {
        DDX_Text(pDX, IDC_PARM_CHARGE, charge);
    }
    for (int i = 0; i < 3; ++i)
        DDX_ValueEsd(pDX, IDC_PARM_X + i, m_xyz[i], m_xyzEsd[i], Coordinate);
    // Has to follow the coordinates: on reading, the values just taken from the fields decide
    // which occupancy limit applies.
    DDX_ValueEsd(pDX, IDC_PARM_OCCUPANCY, m_occupancy, m_occupancyEsd,
                 AllDefined(m_xyz) ? OccupancyInCell : OccupancyAnywhere);
    DDX_Text(pDX, IDC_PARM_HYDROGENS, m_hydrogens);
    DDV_MinMaxUInt(pDX, m_hydrogens, 0, 4);
    DDX_CBString(pDX, IDC_PARM_POSITION, m_wyckoff);
    DDV_MaxChars(pDX, m_wyckoff, 4);
    DDX_CBIndex(pDX, IDC_PARM_SITE, m_siteKind);
    DDX_Text(pDX, IDC_PARM_DESCRIPTION, m_description);
}

BOOL CAtomParmDlg::OnInitDialog()
{
    // The lists first, so that the exchange finds the texts it chooses.
    if (auto* element = static_cast<CComboBox*>(GetDlgItem(IDC_PARM_ELEMENT))) {
        element->AddString("?");
        char symbol[3];
        for (int z = 1; z <= 103; ++z)
            element->AddString(ElementNumberToSymbol(symbol, z));
        for (const char* extra : {"Rf", "Ha", "D", "T"})
            element->AddString(extra);
    }
    if (auto* site = static_cast<CComboBox*>(GetDlgItem(IDC_PARM_SITE)))
        for (const char* kind : SiteKinds)
            site->AddString(kind);
    CPropertyPage::OnInitDialog();
    m_spin.SetRange(0, 4);
    OrvixRecord record;
    // The record is accepted only if it reports the code that was asked for. Otherwise the code is
    // set to 0, which also keeps OnFieldLeft from filling in coordinates for a chosen position.
    if (m_spaceGroupCode > 0 && record.Fill(m_spaceGroupCode) && record.Code() == m_spaceGroupCode &&
        record.WyckoffCount() > 0) {
        for (int i = 0; i < record.WyckoffCount(); ++i) {
            CString entry;
            entry.Format("%d%c", record.WyckoffMultiplicity(i), record.WyckoffLetter(i));
            m_position.AddString(entry);
        }
    } else {
        m_spaceGroupCode = 0;
    }
    // The entries were added after the exchange in the base call, so the site's own text is put
    // into the field once more.
    SetDlgItemText(IDC_PARM_POSITION, m_wyckoff);
    EnableFields(Sheet().GetWorkingIndex() >= 0);
    return TRUE;
}

BOOL CAtomParmDlg::OnSetActive()
{
    // The sheet has made room for its list, so each page is moved to the shifted place whenever it
    // becomes active.
    Sheet().PlacePage(*this);
    return CPropertyPage::OnSetActive();
}

void CAtomParmDlg::EnableFields(BOOL enable)
{
    // Static texts share the id IDC_STATIC and keep their normal look.
    for (CWnd* control : Children())
        if (control->GetDlgCtrlID() != int(IDC_STATIC))
            control->EnableWindow(enable);
}

BOOL CAtomParmDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const BOOL handled = CPropertyPage::OnCommand(wParam, lParam);
    const UINT code = HIWORD(wParam);
    // Leaving an edit field or combo box updates the entry and its list line at once, without
    // waiting for the whole page to be read.
    if (code == EN_KILLFOCUS || code == CBN_KILLFOCUS)
        Sheet().OnFieldLeft(LOWORD(wParam));
    return handled;
}

// The Displacement page.

IMPLEMENT_DYNCREATE(CAtomThermDlg, CPropertyPage)

BEGIN_MESSAGE_MAP(CAtomThermDlg, CPropertyPage)
ON_CBN_SELCHANGE(IDC_PARM_DISPLACEMENT_TYPE, &CAtomThermDlg::OnTypeChanged)
END_MESSAGE_MAP()

CAtomThermDlg::CAtomThermDlg() : CPropertyPage(IDD_ATOM_DISPLACEMENT)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
    // A fresh page holds no displacement values; zeros would count as given ones.
    std::fill_n(m_u, 6, Undefined);
    std::fill_n(m_uEsd, 6, Undefined);
}

CAtomParmSheet& CAtomThermDlg::Sheet() const
{
    return *static_cast<CAtomParmSheet*>(GetParent());
}

// A row outside the list, such as the -1 of an empty selection, gives kind 0, which means no
// displacement parameters.
int CAtomThermDlg::KindOfIndex(int index)
{
    return index >= 0 && index < 8 ? DisplacementKinds[index] : 0;
}

// Inverse of KindOfIndex: kind 10 gives row 6. A kind missing from the table, such as 7, falls
// back to row 0.
int CAtomThermDlg::IndexOfKind(int kind)
{
    const int* at = std::find(std::begin(DisplacementKinds), std::end(DisplacementKinds), kind);
    return at == std::end(DisplacementKinds) ? 0 : int(at - DisplacementKinds);
}

void CAtomThermDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PARM_DISPLACEMENT_TYPE, m_type);
    DDX_CBIndex(pDX, IDC_PARM_DISPLACEMENT_TYPE, m_typeIndex);
    DDX_ValueEsd(pDX, IDC_PARM_ISOTROPIC, m_iso, m_isoEsd, Diagonal);
    // The first three components are diagonal and may not be negative; the other three may lie
    // between -99 and 99.
    for (int i = 0; i < 6; ++i)
        DDX_ValueEsd(pDX, IDC_PARM_U[i], m_u[i], m_uEsd[i], i < 3 ? Diagonal : OffDiagonal);
}

BOOL CAtomThermDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The list of the control this page's combo box took over; then the fields again.
    for (const char* text : DisplacementTypes)
        m_type.AddString(text);
    // The exchange in the base call found an empty list and could not select a type, so it is
    // repeated now that the rows exist.
    UpdateData(FALSE);
    EnableFields(Sheet().GetWorkingIndex() >= 0);
    return TRUE;
}

BOOL CAtomThermDlg::OnSetActive()
{
    Sheet().PlacePage(*this);
    const BOOL active = CPropertyPage::OnSetActive();
    EnableFields(Sheet().GetWorkingIndex() >= 0);
    return active;
}

void CAtomThermDlg::OnTypeChanged()
{
    m_typeIndex = m_type.GetCurSel();
    EnableFields(TRUE);
}

void CAtomThermDlg::EnableFields(BOOL enable)
{
    // The sheet may call this before the page was ever shown, when it has no window and no
    // controls.
    if (!GetSafeHwnd())
        return;
    // The control's row counts once it exists, as the user may have changed it since the last
    // exchange.
    const int index = m_type.GetSafeHwnd() ? m_type.GetCurSel() : m_typeIndex;
    // Rows 4, 5 and 7 use the single isotropic value, rows 1, 2, 3 and 6 the six components. Row 0
    // uses neither, so all these fields stay disabled.
    const bool isotropic = index == 4 || index == 5 || index == 7;
    const bool anisotropic = index == 1 || index == 2 || index == 3 || index == 6;
    m_type.EnableWindow(enable);
    GetDlgItem(IDC_PARM_ISOTROPIC)->EnableWindow(enable && isotropic);
    for (UINT id : IDC_PARM_U)
        GetDlgItem(id)->EnableWindow(enable && anisotropic);
}

// The list of entries.

IMPLEMENT_DYNAMIC(CAtomParmList, CDragListBox)

BEGIN_MESSAGE_MAP(CAtomParmList, CDragListBox)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CAtomParmList::OnLButtonDown(UINT flags, CPoint point)
{
    // Decided when the drag starts and kept until the drop, so releasing Ctrl on the way does not
    // turn a copy into a move. A negative GetKeyState means that the key is down.
    m_copy = (flags & MK_CONTROL) || GetKeyState(VK_CONTROL) < 0;
    CDragListBox::OnLButtonDown(flags, point);
}

UINT CAtomParmList::Dragging(CPoint point)
{
    const UINT cursor = CDragListBox::Dragging(point);
    // Only the move cursor is replaced; the cursor for a place where nothing can be dropped stays.
    return m_copy && cursor == DL_MOVECURSOR ? DL_COPYCURSOR : cursor;
}

void CAtomParmList::Dropped(int sourceIndex, CPoint point)
{
    const int target = ItemFromPt(point);
    // A drop outside the items or on the dragged line itself changes nothing. DrawInsert(-1) just
    // removes the insertion mark.
    if (sourceIndex < 0 || sourceIndex >= GetCount() || target < 0 || target == sourceIndex) {
        DrawInsert(-1);
        return;
    }
    // The base class can only move a line, so a copy is inserted here. Either way the list box
    // changes first, because MoveEntry then follows its selection.
    if (m_copy) {
        DrawInsert(-1);
        CString text;
        GetText(sourceIndex, text);
        SetCurSel(InsertString(target, text));
    } else {
        CDragListBox::Dropped(sourceIndex, point);
    }
    if (auto* sheet = dynamic_cast<CAtomParmSheet*>(GetParent()))
        sheet->MoveEntry(sourceIndex, target, m_copy);
}

// The sheet.

IMPLEMENT_DYNAMIC(CAtomParmSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CAtomParmSheet, CPropertySheet)
ON_LBN_SELCHANGE(IDC_PARM_LIST, &CAtomParmSheet::OnSelChange)
ON_BN_CLICKED(IDC_PARM_INSERT, &CAtomParmSheet::OnInsert)
ON_BN_CLICKED(IDC_PARM_APPEND, &CAtomParmSheet::OnAppend)
ON_BN_CLICKED(IDC_PARM_DELETE, &CAtomParmSheet::OnDelete)
ON_BN_CLICKED(IDC_PARM_RESTORE, &CAtomParmSheet::OnRestore)
ON_BN_CLICKED(IDC_PARM_COPY, &CAtomParmSheet::OnCopyClicked)
END_MESSAGE_MAP()

CAtomParmSheet::CAtomParmSheet(CWnd* pParentWnd) : CPropertySheet(IDS_ATOM_PARAMETERS, pParentWnd)
{
    // Changes take effect only with OK, so the sheet has no Apply button.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    AddPage(&m_definition);
    AddPage(&m_displacement);
    // Starts empty; the second number lets the array grow by 16 entries at a time.
    m_parms.SetSize(0, 16);
}

CAtomParmSheet::~CAtomParmSheet() = default;

// Fills the working copies before the sheet is shown. Each site remembers its former index, and
// each gets a displacement entry, with siteIndex -1 where the structure has none.
void CAtomParmSheet::LoadStructure(CStructure* structure, int remembered)
{
    m_structure = structure;
    m_parms.RemoveAll();
    m_therms.RemoveAll();
    const CArray<CParm>& sites = structure->parms.sites;
    const int count = int(sites.GetSize());
    for (int i = 0; i < count; ++i) {
        CParm site;
        site.Copy(sites[i]);
        site.previousIndex = i;
        m_parms.Add(site);
        CTherm undefined;
        undefined.siteIndex = -1;
        m_therms.Add(undefined);
    }
    const CArray<CTherm>& therms = structure->parms.therms;
    // Displacement entries are matched by siteIndex, not by their place in the array; those naming
    // no existing site are skipped.
    for (int i = 0; i < therms.GetSize(); ++i)
        if (therms[i].siteIndex >= 0 && therms[i].siteIndex < count)
            m_therms[therms[i].siteIndex] = therms[i];
    m_definition.m_spaceGroupCode = structure->symmetry.code;
    // A remembered row of 7 with five sites becomes 4. Without sites both limits are -1, which
    // means no selection.
    m_current = std::clamp(remembered, -1, count - 1);
}

CString CAtomParmSheet::ListLine(int index) const
{
    CString line;
    return m_parms[index].FormatListLine(line, 1);
}

BOOL CAtomParmSheet::OnInitDialog()
{
    // One displacement entry per site, and a remembered entry inside the list.
    const int count = int(m_parms.GetSize());
    while (m_therms.GetSize() < count) {
        CTherm therm;
        therm.siteIndex = -1;
        m_therms.Add(therm);
    }
    m_therms.SetSize(count);
    m_current = std::clamp(m_current, -1, count - 1);

    // The controls measured and moved below exist only after this call.
    CPropertySheet::OnInitDialog();
    CWnd* ok = GetDlgItem(IDOK);
    CFont* font = ok->GetFont();
    // Given in dialog units and converted to pixels, so the list's least width and its height
    // follow the dialog font.
    CRect unit(0, 0, 96, 64);
    MapDialogRect(&unit);
    const int listWidth = NaturalListWidth(*font, unit.Width());
    // The list's width plus a margin of 8 pixels on each side. The window grows by this amount and
    // the tab control and the two buttons move right by it.
    const int shift = listWidth + 16;
    CRect window;
    GetWindowRect(&window);
    window.right += shift;
    MoveWindow(&window);
    CRect tab = ChildRect(*this, *GetTabControl());
    tab.OffsetRect(shift, 0);
    GetTabControl()->MoveWindow(&tab);
    for (int id : {int(IDOK), int(IDCANCEL)}) {
        CRect button = ChildRect(*this, *GetDlgItem(id));
        button.OffsetRect(shift, 0);
        GetDlgItem(id)->MoveWindow(&button);
    }
    // The pages lie in the tab control's display area.
    CRect page(0, 0, tab.Width(), tab.Height());
    GetTabControl()->AdjustRect(FALSE, &page);
    page.OffsetRect(tab.left, tab.top);
    // Kept for PlacePage, which needs it again each time a page is activated.
    m_pageOrigin = page.TopLeft();
    PlacePage(*GetActivePage());

    CRect okRect;
    ok->GetWindowRect(&okRect);
    const int height = okRect.Height();
    CRect labelUnits(0, 0, 96, 12);
    MapDialogRect(&labelUnits);
    m_listLabel.Create("Atomic &parameters:", WS_CHILD | WS_VISIBLE,
                       CRect(8, tab.top, 8 + listWidth, tab.top + labelUnits.Height()), this);
    const CRect list(8, page.top, 8 + listWidth, page.top + unit.Height());
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, list, this, IDC_PARM_LIST);
    // Two buttons with a gap of 8: for a list 200 wide, half is 96, Insert covers 8 to 104 and
    // Append 112 to 208, the list's right edge.
    const int half = list.Width() / 2 - 4;
    int y = list.bottom + 4;
    m_insert.Create("&Insert", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(8, y, 8 + half, y + height), this,
                    IDC_PARM_INSERT);
    m_append.Create("&Append", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                    CRect(list.left + half + 8, y, list.right, y + height), this, IDC_PARM_APPEND);
    y += height + 4;
    m_copyBox.Create("&Copy from actual atom", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                     CRect(8, y, list.right, y + height), this, IDC_PARM_COPY);
    y += height + 4 + 8;
    m_delete.Create("&Delete", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(8, y, 8 + half, y + height), this,
                    IDC_PARM_DELETE);
    m_restore.Create("&Restore", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                     CRect(list.left + half + 8, y, list.right, y + height), this, IDC_PARM_RESTORE);
    for (CWnd* control : {static_cast<CWnd*>(&m_listLabel), static_cast<CWnd*>(&m_list), static_cast<CWnd*>(&m_insert),
                          static_cast<CWnd*>(&m_append), static_cast<CWnd*>(&m_copyBox), static_cast<CWnd*>(&m_delete),
                          static_cast<CWnd*>(&m_restore)})
        control->SetFont(font);
    // Tall enough for the buttons below the list.
    CRect client;
    GetClientRect(&client);
    // The window grows by what its client area lacks: if 340 pixels are needed and 300 are there,
    // the bottom moves down by 40.
    if (y + height + 8 > client.Height()) {
        GetWindowRect(&window);
        window.bottom += y + height + 8 - client.Height();
        MoveWindow(&window);
    }

    for (int i = 0; i < count; ++i)
        m_list.AddString(ListLine(i));
    m_list.SetCurSel(m_current);
    // With no entry selected the fields are disabled and Append becomes the default button.
    if (m_current < 0) {
        m_working = -1;
        EnableEntryControls(FALSE);
        SetDefID(IDC_PARM_APPEND);
    } else {
        m_working = m_current;
        LoadPagesFromEntry(&m_parms[m_working], &m_therms[m_working]);
        GetActivePage()->UpdateData(FALSE);
        EnableEntryControls(TRUE);
    }
    m_copyBox.SetCheck(m_copyFlag ? BST_CHECKED : BST_UNCHECKED);
    m_restore.EnableWindow(FALSE);
    m_list.SetFocus();
    // FALSE tells the dialog manager that the focus was set here, so it does not move it to the
    // first control.
    return FALSE;
}

// Measures every line in the list's own font and returns the widest with room for its frame,
// limited to half the screen but never below the given least width.
int CAtomParmSheet::NaturalListWidth(CFont& font, int least)
{
    CDC* dc = GetDC();
    CFont* former = dc->SelectObject(&font);
    int widest = 0;
    for (int i = 0; i < int(m_parms.GetSize()); ++i)
        widest = std::max(widest, ListLineWidth(*dc, ListLine(i)));
    // Room for the line's padding on both sides, the frame and the scroll bar.
    const int padding = 2 * int(dc->GetTextExtent(" ", 1).cx) + 4 * GetSystemMetrics(SM_CXBORDER);
    // The former font goes back before the DC is released, as the list's font must not stay
    // selected in it.
    dc->SelectObject(former);
    ReleaseDC(dc);
    // On a narrow screen half the width could be less than the least width, and clamp needs its
    // lower limit not to exceed the upper one.
    const int most = std::max(least, GetSystemMetrics(SM_CXSCREEN) / 2);
    return std::clamp(widest + padding + GetSystemMetrics(SM_CXVSCROLL), least, most);
}

void CAtomParmSheet::PlacePage(CWnd& page) const
{
    CRect area;
    page.GetWindowRect(&area);
    // Moving the rectangle to zero first drops the screen position and keeps only the page's size.
    area.OffsetRect(-area.left, -area.top);
    area.OffsetRect(m_pageOrigin.x, m_pageOrigin.y);
    page.MoveWindow(&area);
}

void CAtomParmSheet::EnableEntryControls(BOOL enable)
{
    GetTabControl()->EnableWindow(enable);
    m_definition.EnableFields(enable);
    m_displacement.EnableFields(enable);
    m_delete.EnableWindow(enable);
}

// Fills only the page members. The controls show the new values after UpdateData(FALSE), which the
// callers run for the active page.
void CAtomParmSheet::LoadPagesFromEntry(const CParm* site, const CTherm* therm)
{
    if (!site || !therm)
        return;
    CAtomParmDlg& d = m_definition;
    char symbol[3] = {};
    // A number above 109 is not looked up and leaves the field empty.
    d.m_element = site->element <= 109 ? ElementNumberToSymbol(symbol, site->element) : "";
    d.m_hydrogens = UINT(std::max<int>(site->hydrogens, 0));
    d.m_charge = site->charge;
    d.m_occupancy = site->occupancy;
    d.m_occupancyEsd = site->occupancyEsd;
    std::copy_n(site->xyz, 3, d.m_xyz);
    std::copy_n(site->esd, 3, d.m_xyzEsd);
    d.m_label = CString(site->label).Left(7);
    d.m_wyckoff = WyckoffText(*site);
    // The low four bits hold the kind of site; values above 2 are shown as the last row.
    d.m_siteKind = std::min(site->engineFlags & 0x0F, 2);
    d.m_description = site->description;
    CAtomThermDlg& t = m_displacement;
    t.m_typeIndex = CAtomThermDlg::IndexOfKind(site->displacementKind);
    t.m_iso = site->isoDisplacement;
    t.m_isoEsd = site->isoDisplacementEsd;
    std::copy_n(therm->values, 6, t.m_u);
    std::copy_n(therm->esds, 6, t.m_uEsd);
}

// Inverse of LoadPagesFromEntry. It takes the members as they are, so the active page must be read
// first if its latest input is to count.
void CAtomParmSheet::StorePagesToEntry(CParm* site, CTherm* therm)
{
    if (!site || !therm)
        return;
    const CAtomParmDlg& d = m_definition;
    const int element = ElementSymbolToNumber(d.m_element);
    // An unknown symbol, "?" included if it has no number, is stored as element 0.
    site->element = BYTE(element > 0 ? element : 0);
    site->hydrogens = static_cast<signed char>(std::min<UINT>(d.m_hydrogens, 4));
    site->charge = d.m_charge;
    site->occupancy = d.m_occupancy;
    site->occupancyEsd = d.m_occupancyEsd;
    std::copy_n(d.m_xyz, 3, site->xyz);
    std::copy_n(d.m_xyzEsd, 3, site->esd);
    // Clearing the whole field first removes the rest of a longer former label.
    std::memset(site->label, 0, sizeof site->label);
    std::strncpy(site->label, d.m_label.Left(7).GetString(), 7);
    site->SetWyckoffFromText(d.m_wyckoff);
    // Only the low four bits are replaced: flags 0x35 with row 1 become 0x31.
    site->engineFlags = BYTE((site->engineFlags & 0xF0) | (std::clamp(d.m_siteKind, 0, 2) & 0x0F));
    site->description = d.m_description;
    const CAtomThermDlg& t = m_displacement;
    site->displacementKind = BYTE(CAtomThermDlg::KindOfIndex(t.m_typeIndex));
    site->isoDisplacement = t.m_iso;
    site->isoDisplacementEsd = t.m_isoEsd;
    std::copy_n(t.m_u, 6, therm->values);
    std::copy_n(t.m_uEsd, 6, therm->esds);
}

// Takes one field straight from its control into the working entry and renews the list line.
// Returns 1 for a field it handles and 0 for others or when no entry is being edited.
int CAtomParmSheet::OnFieldLeft(int id)
{
    if (m_working < 0 || !m_definition.GetSafeHwnd())
        return 0;
    CParm& site = m_parms[m_working];
    CString text;
    m_definition.GetDlgItemText(id, text);
    switch (id) {
    case IDC_PARM_ELEMENT: {
        const int element = ElementSymbolToNumber(text);
        site.element = BYTE(element > 0 ? element : 0);
        break;
    }
    case IDC_PARM_LABEL:
        std::memset(site.label, 0, sizeof site.label);
        std::strncpy(site.label, text.Left(7).GetString(), 7);
        break;
    case IDC_PARM_CHARGE:
        text.Trim();
        // Reads a leading number, so "2+" gives 2. Empty or unreadable text makes the charge
        // undefined.
        if (text.IsEmpty() || std::sscanf(text.GetString(), "%f", &site.charge) != 1)
            site.charge = Undefined;
        break;
    case IDC_PARM_OCCUPANCY:
        text.Trim();
        if (text.IsEmpty())
            site.occupancy = site.occupancyEsd = Undefined;
        else
            ParseValueEsd(text, site.occupancy, site.occupancyEsd);
        break;
    case IDC_PARM_HYDROGENS:
        // Text without a number counts as 0, and 9 is cut to 4.
        site.hydrogens = static_cast<signed char>(std::clamp(std::atoi(text), 0, 4));
        break;
    case IDC_PARM_POSITION: {
        // Taken before the entry changes, so that merely leaving an unchanged position field does
        // not overwrite the coordinates.
        const CString before = WyckoffText(site);
        site.SetWyckoffFromText(text);
        const char letter = char(std::tolower(static_cast<unsigned char>(site.wyckoffLetter)));
        const int code = m_definition.m_spaceGroupCode;
        OrvixRecord record;
        if (text.CompareNoCase(before) != 0 && code > 0 &&
            (std::isalpha(static_cast<unsigned char>(letter)) || letter == '@') && record.Fill(code) &&
            record.Code() == code) {
            for (int i = 0; i < record.WyckoffCount(); ++i) {
                if (record.WyckoffLetter(i) != letter)
                    continue;
                CString position;
                FormatSymmetryOperator(position, record.WyckoffMatrix(i).data());
                int start = 0;
                // The operator text is split at its commas and each part goes into its own
                // coordinate field. If commas are missing, start moves to the end and the
                // remaining parts are empty.
                for (int axis = 0; axis < 3; ++axis) {
                    const int comma = position.Find(',', start);
                    CString part = comma < 0 ? position.Mid(start) : position.Mid(start, comma - start);
                    start = comma < 0 ? position.GetLength() : comma + 1;
                    part.Trim();
                    m_definition.SetDlgItemText(IDC_PARM_X + axis, part);
                    float value = 0;
                    // A part that starts with a number sets the entry's coordinate, with a
                    // deviation of 0. One such as "x" gives no number, so the entry keeps its old
                    // value for that axis.
                    if (std::sscanf(part.GetString(), "%f", &value) == 1) {
                        site.xyz[axis] = value;
                        site.esd[axis] = 0.0f;
                    }
                }
                break;
            }
        }
        break;
    }
    default:
        return 0;
    }
    // A list box cannot change a line's text in place, so the line is deleted, inserted anew and
    // selected again.
    m_list.DeleteString(UINT(m_working));
    m_list.InsertString(m_working, ListLine(m_working));
    m_list.SetCurSel(m_working);
    return 1;
}

BOOL CAtomParmSheet::ReadActivePage(BOOL validate)
{
    CPropertyPage* page = GetActivePage();
    if (!page || !page->GetSafeHwnd())
        return TRUE;
    // UpdateData runs in either case; without validate its failure is just not reported. Callers
    // that add or restore an entry go on regardless.
    return page->UpdateData(TRUE) || !validate;
}

void CAtomParmSheet::OnSelChange()
{
    // The list has already moved to the new row, while m_current still holds the old one. Going
    // back to it keeps the user on the entry whose input was refused.
    if (!ReadActivePage(TRUE)) {
        m_list.SetCurSel(m_current);
        return;
    }
    TakeSelection(TRUE);
}

// Makes the list's selected row the working entry and shows it. Pass FALSE once rows have shifted,
// since m_working may then point to another entry, which the old page values would overwrite.
void CAtomParmSheet::TakeSelection(BOOL storeWorking)
{
    if (storeWorking && m_working >= 0)
        StorePagesToEntry(&m_parms[m_working], &m_therms[m_working]);
    m_current = m_list.GetCurSel();
    if (m_current < 0) {
        m_working = -1;
        // Blank entries clear the fields, so a disabled page does not go on showing the last site.
        CParm fresh;
        CTherm freshTherm;
        LoadPagesFromEntry(&fresh, &freshTherm);
    } else {
        m_working = m_current;
        LoadPagesFromEntry(&m_parms[m_working], &m_therms[m_working]);
    }
    EnableEntryControls(m_current >= 0);
    GetActivePage()->UpdateData(FALSE);
    // Repeated after the exchange, which may have changed the displacement type that decides which
    // of the fields are usable.
    m_displacement.EnableFields(m_current >= 0);
}

// Changes both arrays and the list together to keep the rows in step. The arrays come first,
// because ListLine reads the new entry from them.
void CAtomParmSheet::InsertPair(int at, const CParm& site, const CTherm& therm)
{
    m_parms.InsertAt(at, site);
    m_therms.InsertAt(at, therm);
    m_list.InsertString(at, ListLine(at));
}

void CAtomParmSheet::RemovePair(int at)
{
    m_parms.RemoveAt(at);
    m_therms.RemoveAt(at);
    m_list.DeleteString(UINT(at));
}

int CAtomParmSheet::AddEntry(BOOL insert)
{
    m_current = m_list.GetCurSel();
    ReadActivePage(FALSE);
    // Saved while m_working still fits the arrays; the insertion may shift its row.
    if (m_working >= 0)
        StorePagesToEntry(&m_parms[m_working], &m_therms[m_working]);
    CParm site;
    CTherm therm;
    therm.siteIndex = -1;
    if (m_copyFlag && m_current >= 0) {
        site = m_parms[m_current];
        // A copy is a new site and must not claim the original's former index.
        site.previousIndex = -1;
        therm = m_therms[m_current];
    }
    // Insert puts the new entry in front of the selected row; Append, or an empty selection, puts
    // it at the end.
    const int at = insert && m_current >= 0 ? m_current : int(m_parms.GetSize());
    InsertPair(at, site, therm);
    m_list.SetCurSel(at);
    // FALSE is needed: if row 2 was edited and the new entry went in at 2, storing now would write
    // the old site's values over the new one.
    TakeSelection(FALSE);
    if (GetActivePage() == &m_definition)
        m_definition.GotoDlgCtrl(m_definition.GetDlgItem(IDC_PARM_ELEMENT));
    else
        m_displacement.GotoDlgCtrl(m_displacement.GetDlgItem(IDC_PARM_DISPLACEMENT_TYPE));
    SetDefID(insert ? IDOK : IDC_PARM_APPEND);
    return m_current;
}

// Removes the selected entry and keeps it for one Restore; a further delete replaces the kept one.
// Returns the row selected afterwards, or -1 when none is.
int CAtomParmSheet::DeleteEntry()
{
    const int row = m_list.GetCurSel();
    if (row < 0)
        return -1;
    m_restoreParm = std::make_unique<CParm>(m_parms[row]);
    m_restoreTherm = std::make_unique<CTherm>(m_therms[row]);
    m_restore.EnableWindow(TRUE);
    RemovePair(row);
    // The edited entry is gone, so its page values must not be stored into the row that moved up.
    m_working = -1;
    // Deleting row 3 selects row 2, and deleting row 0 selects the new row 0.
    if (m_list.GetCount() > 0)
        m_list.SetCurSel(std::max(row - 1, 0));
    TakeSelection(FALSE);
    if (m_list.GetCount() == 0)
        m_delete.EnableWindow(FALSE);
    SetDefID(IDOK);
    return m_current;
}

int CAtomParmSheet::RestoreEntry()
{
    if (!m_restoreParm)
        return -1;
    ReadActivePage(FALSE);
    if (m_working >= 0)
        StorePagesToEntry(&m_parms[m_working], &m_therms[m_working]);
    const int selected = m_list.GetCurSel();
    // Below the selected row: after deleting row 3 the selection is on 2, so the entry returns to
    // row 3. In an empty list it becomes row 0.
    const int at = selected >= 0 ? selected + 1 : 0;
    InsertPair(at, *m_restoreParm, *m_restoreTherm);
    // The kept entry can be restored only once; the button stays disabled until the next delete.
    m_restoreParm.reset();
    m_restoreTherm.reset();
    m_restore.EnableWindow(FALSE);
    m_list.SetCurSel(at);
    TakeSelection(FALSE);
    SetDefID(IDOK);
    return m_current;
}

// Brings the arrays into the order the list box already shows after a drop. A target equal to the
// count means behind the last entry.
int CAtomParmSheet::MoveEntry(int from, int to, BOOL copy)
{
    const int count = int(m_parms.GetSize());
    if (from < 0 || from >= count || to < 0 || to > count || from == to)
        return -1;
    if (m_working >= 0)
        StorePagesToEntry(&m_parms[m_working], &m_therms[m_working]);
    CParm site = m_parms[from];
    const CTherm therm = m_therms[from];
    // A copy is a new site, so that two sites never claim one former site.
    if (copy)
        site.previousIndex = -1;
    // Moving down inserts first, so to still counts the old rows: A B C D with B moved from 1 to 3
    // becomes A B C B D and then A C B D.
    if (from < to) {
        m_parms.InsertAt(to, site);
        m_therms.InsertAt(to, therm);
        if (!copy) {
            m_parms.RemoveAt(from);
            m_therms.RemoveAt(from);
        }
    } else {
        // Moving up removes first, which leaves the earlier target row unchanged: D moved from 3
        // to 1 gives A D B C.
        if (!copy) {
            m_parms.RemoveAt(from);
            m_therms.RemoveAt(from);
        }
        m_parms.InsertAt(to, site);
        m_therms.InsertAt(to, therm);
    }
    // The old row number no longer fits, and the edited values were stored above.
    m_working = -1;
    TakeSelection(FALSE);
    return m_current;
}

void CAtomParmSheet::OnCopyClicked()
{
    m_copyFlag = m_copyBox.GetCheck() == BST_CHECKED;
}

BOOL CAtomParmSheet::PreTranslateMessage(MSG* pMsg)
{
    // Insert and Delete act on entries only while the list has the focus; in the edit fields they
    // keep their usual meaning.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_list.GetSafeHwnd()) {
        if (pMsg->wParam == VK_INSERT) {
            // AddEntry and DeleteEntry change the default button, so the former one is put back
            // after a key press. Returning TRUE keeps the key from being handled again.
            const DWORD def = GetDefID();
            AddEntry(TRUE);
            SetDefID(def);
            return TRUE;
        }
        if (pMsg->wParam == VK_DELETE) {
            const DWORD def = GetDefID();
            DeleteEntry();
            SetDefID(def);
            return TRUE;
        }
    }
    return CPropertySheet::PreTranslateMessage(pMsg);
}

void CAtomParmSheet::OnOK()
{
    // Invalid input keeps the sheet open. Otherwise the last edited entry is stored before
    // closing, since no change of selection will do it.
    if (!ReadActivePage(TRUE))
        return;
    if (m_working >= 0)
        StorePagesToEntry(&m_parms[m_working], &m_therms[m_working]);
    CPropertySheet::OnOK();
}
