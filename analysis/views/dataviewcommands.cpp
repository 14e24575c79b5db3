// The list pane's own commands: copying, selecting rows, saving and printing the list, the list
// format, and selecting, editing and deleting what the rows of the site and type lists stand for.
#include "dataview.h"

#include "dataviewoptdlg.h"

#include "app/controls/listcopy.h"
#include "document/files/savedialogs.h"
#include "document/pelorindoc.h"
#include "editing/polyhedra.h"
#include "model/base/conf.h"
#include "model/filehelpers.h"
#include "model/structure.h"

#include "platform/ui/app.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/cursor.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/printinfo.h"
#include "platform/ui/stringtable.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <span>

namespace {

CString StringOf(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The diffraction format of each file type of the two save dialogs (1-based); -1: none.
constexpr int ReflectionFormats[] = {-1, 69, 67, 74, 72, 73, 64, 70, 65, 66, -1};
// Indexed directly by the 1-based type number, so slot 0 is a filler: type 1 exports format 64 and
// type 2 format 70.
constexpr int PeakFormats[] = {-1, 64, 70};

// The reflections or peaks in the format of the type the user chooses; the dialog opens on the
// remembered type, with the document's name and that type's extension.
void SaveDiffractionList(CPelorinDoc& doc, const SaveDialogUse& use, int& rememberedType, std::span<const int> formats,
                         BOOL peaks)
{
    const std::initializer_list<const char*>& extensions = use.extensions;
    // A remembered type of 0, or one past the list, falls back to entry 0, so the lookup below
    // stays inside the list.
    const size_t entry = rememberedType >= 1 && size_t(rememberedType) < extensions.size() ? size_t(rememberedType) : 0;
    const char* extension = *(extensions.begin() + entry);
    CString proposed = doc.GetTitle();
    ReplaceFileExtension(proposed, *extension ? extension : *extensions.begin());
    CFileSaveReflDlg dialog(use, proposed);
    CString path;
    // Takes rememberedType by reference, and the format is looked up from it afterwards, so a type
    // picked in the dialog already counts for this export.
    if (!AskSavePath(dialog, rememberedType, path))
        return;
    // In the reflection table type 3 gives 74, while type 10 gives -1 and ends in the message
    // without an export. A type beyond the table counts as -1 as well.
    const int format =
        rememberedType >= 1 && size_t(rememberedType) < formats.size() ? formats[size_t(rememberedType)] : -1;
    if (format < 0) {
        AfxMessageBox(FormatMessageText(IDS_NO_DIFFRACTION_FORMAT, path.GetString()), MB_ICONEXCLAMATION);
        return;
    }
    doc.ExportDiffractionData(peaks, format, path);
}

}  // namespace

void CDataView::OnEditCopy()
{
    CWaitCursor wait;
    CopySelectedRows(GetListCtrl(), m_nColumnCount, this);
}

void CDataView::OnSelectAll()
{
    CListCtrl& list = GetListCtrl();
    for (int row = 0; row < list.GetItemCount(); ++row)
        list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

void CDataView::OnInvertSelection()
{
    CListCtrl& list = GetListCtrl();
    // XOR turns a selected row off and an unselected one on; the mask confines the change to the
    // selection bit, so the focused row stays focused.
    for (int row = 0; row < list.GetItemCount(); ++row)
        list.SetItemState(row, list.GetItemState(row, LVIS_SELECTED) ^ LVIS_SELECTED, LVIS_SELECTED);
}

void CDataView::OnSaveListAs()
{
    CString path;
    int layout = 0;
    if (ChooseListFile(GetDocument()->GetTitle(), path, layout))
        WriteListFile(layout, path);
}

int CDataView::WriteListFile(int layout, const char* path)
{
    return WriteListText(GetListCtrl(), *this, layout, path);
}

// Hands the current kind's settings to the dialog as copies and takes them back only after OK, so
// Cancel leaves the format, sort key and styles alone. The widths are saved before m_ListFormat is
// copied, so that the dialog starts from the columns as they are now.
void CDataView::OnListFormat()
{
    SaveColumnWidths();
    CDataViewOptDlg dialog(this);
    // The title ids run in the order of the list kinds, so a new kind needs its string at the
    // matching place. The cut to 64 characters matches the limit the dialog checks.
    dialog.m_strTitle = StringOf(IDS_LIST_TITLE_FIRST + UINT(m_nListKind)).Left(64);
    std::copy_n(m_ListFormat[m_nListKind], ListSlotCount, dialog.m_ColumnWidths);
    for (const ListColumn& column : ListColumnsOf(m_nListKind))
        dialog.m_ColumnNames.AddTail(column.name);
    // The sign of the key holds the direction and its size the column counted from 1: -3 sorts by
    // the third column, descending, and 0 means no sorting. The dialog's combo box has its
    // no-sorting entry at index 0, so the size doubles as the combo index.
    const int key = m_SortKey[m_nListKind];
    dialog.m_nSortColumn = std::abs(key);
    dialog.m_bDescending = key < 0;
    const DWORD style = GetListCtrl().GetExtendedStyle();
    dialog.m_bFullRowSelect = (style & LVS_EX_FULLROWSELECT) != 0;
    dialog.m_bGridLines = (style & LVS_EX_GRIDLINES) != 0;
    dialog.m_bHeaderDragDrop = (style & LVS_EX_HEADERDRAGDROP) != 0;
    if (dialog.DoModal() != IDOK)
        return;
    std::copy_n(dialog.m_ColumnWidths, ListSlotCount, m_ListFormat[m_nListKind]);
    m_SortKey[m_nListKind] = dialog.m_bDescending ? -dialog.m_nSortColumn : dialog.m_nSortColumn;
    StoredSortKey(m_nListKind) = m_SortKey[m_nListKind];
    const int chosen = (dialog.m_bFullRowSelect ? int(LVS_EX_FULLROWSELECT) : 0) |
                       (dialog.m_bGridLines ? int(LVS_EX_GRIDLINES) : 0) |
                       (dialog.m_bHeaderDragDrop ? int(LVS_EX_HEADERDRAGDROP) : 0);
    (m_nListKind == ListConfigurations ? theConf.ListView.CfgListExStyle : theConf.ListView.ExStyle) = chosen;
    // The double-buffering bit goes to the live list but not into the stored style, which holds
    // just the three choices of the dialog.
    m_dwExStyle = DWORD(chosen) | 0x10000;
    GetListCtrl().SetExtendedStyle(m_dwExStyle);
    CWaitCursor wait;
    SetupColumns();
    OnUpdate(this, 0, nullptr);
}

// Passes the selected rows to a structure method as one flag byte per object. The flags are
// indexed by item data, not by row position, because the two can differ: if row 0 shows object 5,
// flags[5] is set.
void CDataView::SelectObjectsOfRows(int (CStructure::*select)(int, const BYTE*))
{
    CWaitCursor wait;
    CPelorinDoc* doc = GetDocument();
    // The toggle hint goes out once with the old selection and once more with the new one, so the
    // two calls belong together and must stay on either side of the change.
    doc->UpdateAllViews(this, HINT_PICTURE_TOGGLE_MARKS);
    CListCtrl& list = GetListCtrl();
    const int rows = list.GetItemCount();
    // At least one byte, so that data() gives a real pointer even for an empty list.
    std::vector<BYTE> flags(size_t(std::max(rows, 1)), 0);
    for (int row = 0; row < rows; ++row) {
        const size_t index = size_t(list.GetItemData(row));
        if (index < flags.size() && list.GetItemState(row, LVIS_SELECTED))
            flags[index] = 1;
    }
    (Structure().*select)(rows, flags.data());
    doc->UpdateAllViews(this, HINT_PICTURE_TOGGLE_MARKS);
}

void CDataView::OnSelectSiteAtoms()
{
    SelectObjectsOfRows(&CStructure::SelectAtomsOfParameter);
}

void CDataView::OnSelectTypeAtoms()
{
    SelectObjectsOfRows(&CStructure::SelectAtomsOfType);
}

void CDataView::OnSelectTypeBonds()
{
    SelectObjectsOfRows(&CStructure::SelectBondsOfType);
}

void CDataView::OnSelectAllBonds()
{
    const CStructure& s = Structure();
    CListCtrl& list = GetListCtrl();
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const CBond& bond = s.bonds.bonds[INT_PTR(list.GetItemData(row))];
        if (!bond.IsHidden() && bond.kind == BondKindOrdinary)
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
}

void CDataView::OnSelectAllPolyhedra()
{
    const CStructure& s = Structure();
    CListCtrl& list = GetListCtrl();
    for (int row = 0; row < list.GetItemCount(); ++row) {
        // A polyhedron is judged by its central atom, so one whose centre index lies outside the
        // atom array is passed over before that atom is read.
        const LONG centre = s.polyhedra.polyhedra[INT_PTR(list.GetItemData(row))].CentralAtom;
        if (centre < 0 || centre >= s.atoms.atoms.GetSize())
            continue;
        const CAtom& atom = s.atoms.atoms[centre];
        if (!atom.IsHidden() && atom.kind == AtomKindSite)
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
}

// Stores the focused row's object as the editor's current one, then posts the editor's command to
// the main window. Without a focused row the earlier choice stands. Posting lets this handler
// return before the command runs.
void CDataView::PostEditor(UINT command, int* remembered)
{
    CListCtrl& list = GetListCtrl();
    const int focused = list.GetNextItem(-1, LVNI_FOCUSED);
    if (focused >= 0)
        *remembered = int(list.GetItemData(focused));
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, command);
}

void CDataView::OnEditParameters()
{
    PostEditor(ID_ATOMIC_PARAMETERS, &GetDocument()->m_currentParameter);
}

void CDataView::OnEditAtomTypes()
{
    PostEditor(ID_EDIT_ATOM_TYPES, &GetDocument()->m_currentAtomType);
}

void CDataView::OnEditBondTypes()
{
    PostEditor(ID_EDIT_BOND_TYPES, &GetDocument()->m_currentBondType);
}

void CDataView::OnDeleteAtoms()
{
    CListCtrl& list = GetListCtrl();
    // Object indices are gathered before anything changes, since the rows stand for indices of the
    // structure as it is now. An empty selection returns before the undo step is saved.
    std::vector<int> indices;
    for (int row : SelectedListRows(list))
        indices.push_back(int(list.GetItemData(row)));
    if (indices.empty())
        return;
    CPelorinDoc* doc = GetDocument();
    doc->SaveUndoStep(UNDO_DELETE_SITES);
    CStructure& s = Structure();
    if (s.DeleteParameterAtoms(int(indices.size()), indices.data())) {
        s.UpdateAfterChange(1);
        doc->SetModifiedFlag(TRUE);
        doc->UpdateAllViews(nullptr, 0);
    }
}

void CDataView::OnSaveReflectionParameters()
{
    SaveDiffractionList(*GetDocument(), ReflectionListSave, theConf.Files.SaveReflFormat, ReflectionFormats, FALSE);
}

void CDataView::OnSavePeaks()
{
    SaveDiffractionList(*GetDocument(), PeakListSave, theConf.Files.SavePeaksFormat, PeakFormats, TRUE);
}

void CDataView::OnUpdateRowsSelected(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetListCtrl().GetSelectedCount() > 0);
}

void CDataView::OnUpdateRowsExist(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetListCtrl().GetItemCount() > 0);
}

void CDataView::OnUpdateSaveScanData(CCmdUI* pCmdUI)
{
    // Nothing writes the scan data yet, so the command is not offered.
    pCmdUI->Enable(FALSE);
}

BOOL CDataView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // Must come before DoPreparePrinting, which shows the print dialog that offers the choice.
    ListPrinting::OfferSelection(GetListCtrl(), pInfo);
    return DoPreparePrinting(pInfo);
}

void CDataView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CListView::OnPrepareDC(pDC, pInfo);
    ListPrinting::PreparePage(pDC, pInfo);
}

void CDataView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    m_printing.Begin(pDC, pInfo, GetListCtrl());
}

void CDataView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    const CString title = StringOf(IDS_LIST_PRINT_TITLE_FIRST + UINT(m_nListKind)) + StringOf(IDS_PRINT_LIST_OF) +
                          GetDocument()->GetTitle();
    m_printing.PrintPage(pDC, pInfo, GetListCtrl(), title);
}
