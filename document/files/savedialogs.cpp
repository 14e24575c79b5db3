/*
 * Runs the save dialogs and keeps the typed name, the chosen file type and the returned path in
 * step. The 1-based filter index in m_ofn is the shared state: AskSavePath sets it before the
 * dialog opens, OnFileNameOK may change it, and GetTypeExtension turns it into an extension.
 * AskSavePath reads it back after OK.
 */
#include "document/files/savedialogs.h"

#include "model/filehelpers.h"

#include "platform/os/system.h"
#include "platform/ui/combobox.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <iterator>
#include <vector>

IMPLEMENT_DYNAMIC(CFileSaveBaseDlg, CFileDialog)
IMPLEMENT_DYNAMIC(CFileSaveDlg, CFileSaveBaseDlg)
IMPLEMENT_DYNAMIC(CFileSaveDataDlg, CFileSaveBaseDlg)
IMPLEMENT_DYNAMIC(CFileSaveListDlg, CFileSaveBaseDlg)
IMPLEMENT_DYNAMIC(CFileSaveListedDlg, CFileSaveBaseDlg)
IMPLEMENT_DYNAMIC(CFileSaveReflDlg, CFileSaveListedDlg)
IMPLEMENT_DYNAMIC(CFileSaveStructureDlg, CFileSaveListedDlg)
IMPLEMENT_DYNAMIC(CFileSaveGraphicsDlg, CFileSaveListedDlg)

const SaveDialogUse ReflectionListSave = {
    741, 740, {"hkl", "hkl", "hkl", "hkl", "hkl", "hkl", "dif", "dif", "cif", "pks"}};
const SaveDialogUse PeakListSave = {941, 942, {"dif", "dif", "dif"}};
// The title id comes before the filter id. Here the title has the higher number, in the exports
// below the lower one, so only the position tells them apart.
const SaveDialogUse DiffractionDataSave = {
    1124, 1123, {"dif", "dif", "dif", "hkl", "hkl", "hkl", "hkl", "hkl", "cif", "pks"}};
// Filter index 4 gives "pdb". Index 12 lies past the last entry, 11, and falls back to entry 0,
// "dat".
const SaveDialogUse StructureExportSave = {
    802, 803, {"dat", "cif", "cry", "csd", "pdb", "ins", "dat", "xyz", "cfg", "kpl", "mol", "cssr"}};
const SaveDialogUse MoleculeExportSave = {812, 813, {"dat", "pmo", "mol", "cssr", "xyz"}};
const SaveDialogUse PictureExportSave = {804, 805, {"bmp", "wrl", "wmf", "bmp"}};
const SaveDialogUse DiagramExportSave = {1134, 1135, {"bmp", "wmf", "bmp"}};

namespace {

constexpr UINT SaveAsFilter = 896;
constexpr UINT DataSheetFilter = 451;
constexpr UINT ListFilter = 448;

CString LoadFilter(UINT id)
{
    CString filter;
    filter.LoadString(id);
    return filter;
}

// Whether a filter pattern ("*.CSD;*.DAT") lists the extension, without regard to case; "*.*" lists
// none in particular.
bool ListsExtension(const CString& pattern, const CString& extension)
{
    CString wanted = "*." + extension;
    wanted.MakeLower();
    CString patterns = pattern;
    patterns.MakeLower();
    // With "*.CSD;*.DAT" and "dat" the first piece runs from 0 to 5 and fails, the second from 6
    // to 11 and matches. The last piece sets start past the length, which ends the loop.
    for (int start = 0; start <= patterns.GetLength();) {
        int end = patterns.Find(';', start);
        if (end < 0)
            end = patterns.GetLength();
        CString one = patterns.Mid(start, end - start);
        one.Trim();
        if (one == wanted)
            return true;
        start = end + 1;
    }
    return false;
}

// Entry index of the table, entry 0 for an index outside it.
template <size_t N>
CString FixedExtension(const char* const (&table)[N], DWORD index)
{
    return table[index < N ? index : 0];
}

}  // namespace

CFileSaveBaseDlg::CFileSaveBaseDlg(UINT filterId, LPCTSTR fileName)
    : CFileDialog(FALSE, nullptr, fileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LoadFilter(filterId))
{
}

void CFileSaveBaseDlg::OnTypeChange()
{
    char name[260] = {};
    SendMessage(CDM_GETSPEC, sizeof name, LPARAM(name));
    const CString text = name;
    const CString extension = GetTypeExtension();
    const int dot = FileExtensionDot(text);
    if (dot < 0 || extension.IsEmpty())
        return;
    // Left(dot + 1) keeps the dot, so "a.cif" becomes "a." plus the new extension.
    SetControlText(edt1, text.Left(dot + 1) + extension);
}

BOOL CFileSaveBaseDlg::OnFileNameOK()
{
    const CString extension = GetFileExt();
    const auto& filters = GetFilters();
    std::vector<DWORD> listing;  // the types, from 1
    for (size_t i = 0; i < filters.size() && !extension.IsEmpty(); ++i)
        if (ListsExtension(filters[i].second, extension))
            listing.push_back(DWORD(i + 1));
    // FALSE lets the dialog close, TRUE keeps it open. A name without an extension leaves the list
    // empty and passes here.
    if (listing.empty() || std::find(listing.begin(), listing.end(), m_ofn.nFilterIndex) != listing.end())
        return FALSE;
    if (listing.size() > 1) {
        Prompt(GetPathName() + "\nSeveral file types use the extension ." + extension +
                   ", and the one chosen does not.\nChoose the type to save as.",
               MB_OK | MB_ICONEXCLAMATION);
        return TRUE;
    }
    // The index must change along with the combo box, because AskSavePath takes the type from it.
    // Filter indices count from 1 and combo items from 0: type 4 is item 3.
    m_ofn.nFilterIndex = listing.front();
    static_cast<CComboBox*>(GetDlgItem(cmb1))->SetCurSel(int(listing.front()) - 1);
    return FALSE;
}

CFileSaveDlg::CFileSaveDlg(LPCTSTR fileName) : CFileSaveBaseDlg(SaveAsFilter, fileName) {}

CString CFileSaveDlg::GetTypeExtension() const
{
    static const char* const table[] = {"PLD", "PLD", "VSF", "VS1", "CIF", "CRY", "CSD",
                                        "PDB", "DAT", "XYZ", "DAT", "WRL", "WMF", "BMP"};
    return FixedExtension(table, m_ofn.nFilterIndex);
}

CFileSaveDataDlg::CFileSaveDataDlg(LPCTSTR fileName) : CFileSaveBaseDlg(DataSheetFilter, fileName) {}

CString CFileSaveDataDlg::GetTypeExtension() const
{
    static const char* const table[] = {"TXT", "RTF", "TXT"};
    return FixedExtension(table, m_ofn.nFilterIndex);
}

CFileSaveListDlg::CFileSaveListDlg(LPCTSTR fileName) : CFileSaveBaseDlg(ListFilter, fileName) {}

CString CFileSaveListDlg::GetTypeExtension() const
{
    static const char* const table[] = {"PRN", "CSV", "TXT", "PRN"};
    return FixedExtension(table, m_ofn.nFilterIndex);
}

CFileSaveListedDlg::CFileSaveListedDlg(const SaveDialogUse& use, LPCTSTR fileName)
    : CFileSaveBaseDlg(use.filter, fileName)
{
    m_title.LoadString(use.title);
    // m_ofn keeps only a pointer, so the title lives in a member that lasts as long as the dialog.
    m_ofn.lpstrTitle = m_title;
    m_extensions.SetSize(INT_PTR(use.extensions.size()));
    INT_PTR i = 0;
    for (const char* extension : use.extensions)
        m_extensions[i++] = extension;
}

CString CFileSaveListedDlg::GetTypeExtension() const
{
    if (m_extensions.GetSize() == 0)
        return CString();
    const INT_PTR index = m_ofn.nFilterIndex;
    return m_extensions[index < m_extensions.GetSize() ? index : 0];
}

BOOL AskSavePath(CFileSaveBaseDlg& dialog, int& rememberedType, CString& path)
{
    dialog.m_ofn.nFilterIndex = DWORD(rememberedType);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    rememberedType = int(dialog.m_ofn.nFilterIndex);
    path = dialog.GetPathName();
    const CString extension = dialog.GetTypeExtension();
    const int dot = FileExtensionDot(path);
    // Anything after the last dot counts as an extension, so "a.txt" is returned as typed. "a"
    // gets a dot and the extension, "a." the extension alone.
    if (extension.IsEmpty() || (dot >= 0 && dot < path.GetLength() - 1))
        return TRUE;
    if (dot < 0)
        path += '.';
    path += extension;
    // The dialog asked about the name as typed; the name with its extension may name another file.
    if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES &&
        AfxMessageBox(path + " already exists.\nDo you want to replace it?",
                      MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return FALSE;
    return TRUE;
}
