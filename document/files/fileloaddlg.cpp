#include "document/files/fileloaddlg.h"

#include "document/files/fileloadoptionsdlg.h"
#include "document/files/structurelistcolumns.h"
#include "model/base/conf.h"
#include "model/structure.h"

#include "platform/core/exceptions.h"
#include "platform/os/globalmemory.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/cursor.h"
#include "platform/ui/progress.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

IMPLEMENT_DYNAMIC(CFileLoadDlg, CDialog)

BEGIN_MESSAGE_MAP(CFileLoadDlg, CDialog)
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_SIZING()
ON_NOTIFY(LVN_COLUMNCLICK, IDC_LOAD_LIST, &CFileLoadDlg::OnColumnClick)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LOAD_LIST, &CFileLoadDlg::OnItemChanged)
ON_BN_CLICKED(IDC_LOAD_SETTINGS, &CFileLoadDlg::OnSettings)
ON_BN_CLICKED(IDC_LOAD_COPY, &CFileLoadDlg::OnCopy)
ON_BN_CLICKED(IDC_LOAD_PRINT, &CFileLoadDlg::OnPrint)
END_MESSAGE_MAP()

namespace {

// The smallest client area, in dialog units.
constexpr int MinClientWidth = 320;
constexpr int MinClientHeight = 126;

// A child's rectangle in its parent's client coordinates.
CRect ChildRect(const CWnd& parent, int id)
{
    CRect rect;
    parent.GetDlgItem(id)->GetWindowRect(&rect);
    CPoint topLeft = rect.TopLeft(), bottomRight = rect.BottomRight();
    parent.ScreenToClient(&topLeft);
    parent.ScreenToClient(&bottomRight);
    return CRect(topLeft, bottomRight);
}

}  // namespace

CFileLoadDlg::CFileLoadDlg() : CDialog(IDD_FILE_LOAD) {}

BOOL CFileLoadDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWaitCursor wait;
    m_list.SubclassDlgItem(IDC_LOAD_LIST, this);
    auto& settings = theConf.FileLoadDlg;

    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    CRect minimum(0, 0, MinClientWidth, MinClientHeight);
    MapDialogRect(&minimum);
    m_minWidth = minimum.Width() + window.Width() - client.Width();
    m_minHeight = minimum.Height() + window.Height() - client.Height();
    if (!CRect(settings.Position).IsRectEmpty())
        MoveWindow(&settings.Position);
    m_list.SetExtendedStyle(DWORD(settings.ExStyle));

    CString format, text;
    GetDlgItemText(IDC_LOAD_FILE, format);
    text.Format(format, m_source.GetString(), m_structureCount);
    SetDlgItemText(IDC_LOAD_FILE, text);

    ReadEntries();
    BuildColumns();
    Sort();
    Fill();
    EnableSelectionButtons();
    return TRUE;
}

void CFileLoadDlg::ReadEntries()
{
    CProgressService& progress = CurrentProgress();
    progress.BeginProgress(-1);
    progress.ShowStatusMessage(IDS_LOAD_READING, 0);
    for (int i = 0; i < m_structureCount; ++i) {
        CStructure structure;
        bool read = false;
        try {
            read = m_readStructure && m_readStructure(i, structure);
        } catch (const CException&) {
            // A damaged record leaves this structure out, like one whose head is refused.
        }
        if (read) {
            CDocInfo entry;
            entry.FillFromStructure(structure, m_source, i);
            m_entries.Add(entry);
        }
        progress.StepProgressQuiet(i, m_structureCount);
    }
    progress.EndProgress(IDS_LOAD_READ, m_structureCount);
}

void CFileLoadDlg::BuildColumns()
{
    m_list.DeleteAllItems();
    while (m_list.DeleteColumn(0)) {
    }
    const auto& settings = theConf.FileLoadDlg;
    m_shownColumns = 0;
    for (int column : settings.Columns) {
        if (column < 0)
            break;
        CString header;
        int format = LVCFMT_LEFT, width = -1;
        if (column < StructureListColumnCount) {
            header.LoadString(StructureListColumns[column].header);
            format = StructureListColumns[column].right ? LVCFMT_RIGHT : LVCFMT_LEFT;
            width = settings.ColumnWidths[column];
        }
        m_list.InsertColumn(m_shownColumns++, header, format, width);
    }
}

void CFileLoadDlg::Sort()
{
    m_order.resize(size_t(m_entries.GetSize()));
    std::iota(m_order.begin(), m_order.end(), 0);
    const int sort = theConf.FileLoadDlg.Sort;
    if (sort == 0)
        return;
    const int key = std::abs(sort);
    std::stable_sort(m_order.begin(), m_order.end(), [this, key, sort](int a, int b) {
        const int order = m_entries[a].Compare(m_entries[b], key);
        return sort > 0 ? order < 0 : order > 0;
    });
}

void CFileLoadDlg::Fill()
{
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    for (int row = 0; row < int(m_order.size()); ++row) {
        const CDocInfo& entry = m_entries[m_order[size_t(row)]];
        for (int position = 0; position < m_shownColumns; ++position) {
            const CString text = entry.GetColumnText(ShownColumn(position));
            if (position == 0)
                m_list.InsertItem(row, text);
            else
                m_list.SetItemText(row, position, text);
        }
    }
    m_list.SetRedraw(TRUE);
}

int CFileLoadDlg::ShownColumn(int position) const
{
    return theConf.FileLoadDlg.Columns[position];
}

std::vector<int> CFileLoadDlg::SelectedRows() const
{
    std::vector<int> rows;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

void CFileLoadDlg::Rearrange(bool rebuildColumns)
{
    std::vector<int> selected;
    for (int row : SelectedRows())
        selected.push_back(m_order[size_t(row)]);
    if (rebuildColumns)
        BuildColumns();
    Sort();
    Fill();
    for (int row = 0; row < int(m_order.size()); ++row)
        if (std::find(selected.begin(), selected.end(), m_order[size_t(row)]) != selected.end())
            m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    EnableSelectionButtons();
}

void CFileLoadDlg::EnableSelectionButtons()
{
    const BOOL any = m_list.GetSelectedCount() > 0;
    GetDlgItem(IDOK)->EnableWindow(any);
    GetDlgItem(IDC_LOAD_COPY)->EnableWindow(any);
}

void CFileLoadDlg::OnColumnClick(NMHDR* header, LRESULT* result)
{
    const auto* click = reinterpret_cast<const NMLISTVIEW*>(header);
    const int key = ShownColumn(click->iSubItem) + 1;
    int& sort = theConf.FileLoadDlg.Sort;
    sort = std::abs(sort) == key ? -sort : key;
    CWaitCursor wait;
    Rearrange(false);
    *result = 0;
}

void CFileLoadDlg::OnItemChanged(NMHDR*, LRESULT* result)
{
    EnableSelectionButtons();
    *result = 0;
}

void CFileLoadDlg::StoreColumnWidths()
{
    auto& settings = theConf.FileLoadDlg;
    for (int position = 0; position < m_shownColumns; ++position) {
        const int column = ShownColumn(position);
        if (column < StructureListColumnCount)
            settings.ColumnWidths[column] = m_list.GetColumnWidth(position);
    }
}

void CFileLoadDlg::OnSettings()
{
    StoreColumnWidths();
    CFileLoadOptionsDlg options;
    if (options.DoModal() != IDOK)
        return;
    m_list.SetExtendedStyle(DWORD(theConf.FileLoadDlg.ExStyle));
    {
        CWaitCursor wait;
        Rearrange(true);
    }
    CString done;
    done.LoadString(IDS_LOAD_DONE);
    SetDlgItemText(IDCANCEL, done);
}

CString CFileLoadDlg::RowText(int row) const
{
    CString text;
    for (int position = 0; position < m_shownColumns; ++position) {
        if (position > 0)
            text += '\t';
        text += m_list.GetItemText(row, position);
    }
    return text;
}

void CFileLoadDlg::OnCopy()
{
    CWaitCursor wait;
    CString text;
    for (int row : SelectedRows())
        text += RowText(row) + "\r\n";
    if (!::OpenClipboard(GetSafeHwnd()))
        return;
    EmptyClipboard();
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size_t(text.GetLength()) + 1)) {
        std::memcpy(GlobalLock(block), text.GetString(), size_t(text.GetLength()) + 1);
        GlobalUnlock(block);
        if (!SetClipboardData(CF_TEXT, block))
            GlobalFree(block);
    }
    CloseClipboard();
}

void CFileLoadDlg::OnOK()
{
    m_selection.clear();
    for (int row : SelectedRows())
        m_selection.push_back(m_entries[m_order[size_t(row)]].index);
    CDialog::OnOK();
}

void CFileLoadDlg::OnCancel()
{
    m_selection.clear();
    CDialog::OnCancel();
}

void CFileLoadDlg::OnDestroy()
{
    m_order.clear();
    GetWindowRect(&theConf.FileLoadDlg.Position);
    StoreColumnWidths();
}

void CFileLoadDlg::OnSize(UINT, int, int)
{
    if (!m_list.GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int cx = client.Width(), cy = client.Height();
    CRect margins(0, 0, 7, 28);  // right and bottom of the list; the buttons' bottom is 7
    MapDialogRect(&margins);
    CRect list = ChildRect(*this, IDC_LOAD_LIST);
    list.right = cx - margins.right;
    list.bottom = cy - margins.bottom;
    m_list.MoveWindow(&list);
    const CRect ok = ChildRect(*this, IDOK);
    const int shift = cy - margins.right - ok.bottom;
    for (int id : {IDOK, IDCANCEL, int(IDC_LOAD_SETTINGS), int(IDC_LOAD_COPY), int(IDC_LOAD_PRINT)}) {
        CRect button = ChildRect(*this, id);
        button.OffsetRect(0, shift);
        GetDlgItem(id)->MoveWindow(&button);
    }
}

void CFileLoadDlg::OnSizing(UINT side, LPRECT rect)
{
    if (rect->right - rect->left < m_minWidth) {
        if (side == WMSZ_LEFT || side == WMSZ_TOPLEFT || side == WMSZ_BOTTOMLEFT)
            rect->left = rect->right - m_minWidth;
        else
            rect->right = rect->left + m_minWidth;
    }
    if (rect->bottom - rect->top < m_minHeight) {
        if (side == WMSZ_TOP || side == WMSZ_TOPLEFT || side == WMSZ_TOPRIGHT)
            rect->top = rect->bottom - m_minHeight;
        else
            rect->bottom = rect->top + m_minHeight;
    }
}

void CFileLoadDlg::OnPrint() {}

void CFileLoadDlg::BeginPrinting(CDC*, CPrintInfo*) {}

void CFileLoadDlg::PrintPage(CDC*, CPrintInfo*) {}

void CFileLoadDlg::EndPrinting()
{
    m_printRows.clear();
}
