// The Diffraction commands on the structure's powder pattern: inserting a diffraction data file,
// stick or profile pattern, and saving the peaks or reflections in a diffraction format.
#include "pelorindoc.h"

#include "documentcommand.h"

#include "document/files/savedialogs.h"
#include "model/base/conf.h"
#include "model/filehelpers.h"

#include "platform/ui/cmdui.h"
#include "platform/ui/filedialog.h"

#include <iterator>

namespace {

constexpr int UndoInsertDiffractionData = 128;
constexpr int UndoStickPattern = 130;
constexpr int UndoProfilePattern = 131;
constexpr UINT IDS_INSERT_FILTER = 747;
constexpr UINT IDS_INSERT_TITLE = 949;

// The diffraction format of each type of the insert dialog (1-based; 0 and the last, all files,
// let the import find the format itself).
constexpr int InsertFormats[] = {-1, 64, 70, 67, 69, 74, 65, 66, 68, 17, -1};
// The same for the save dialog; its types carry the extensions of DiffractionDataSave.
constexpr int SaveFormats[] = {-1, 64, 70, 69, 67, 74, 72, 73, 65, 66};

template <size_t N>
int FormatOfType(const int (&formats)[N], int type)
{
    return type >= 1 && type < int(N) ? formats[type] : -1;
}

bool IsPeakListFormat(int format)
{
    return format == 64 || format == 70;
}

}  // namespace

BOOL CPelorinDoc::InsertDiffractionData()
{
    if (IsCalculationRunning()) {
        AfxMessageBox(IDS_GUARD_DIFFRACTION_DATA, MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    CString filter, title;
    filter.LoadString(IDS_INSERT_FILTER);
    title.LoadString(IDS_INSERT_TITLE);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter);
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.nFilterIndex = DWORD(theConf.Files.OpenDiffFormat);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    const int type = int(dialog.m_ofn.nFilterIndex);
    theConf.Files.OpenDiffFormat = type;
    // The import shows its own wizard after the step is taken: a cancelled or failed one has
    // changed nothing, and its step goes again.
    SaveUndoStep(UndoInsertDiffractionData);
    if (!ImportDiffractionData(dialog.GetPathName(), FormatOfType(InsertFormats, type))) {
        DropNewestUndoStep();
        return FALSE;
    }
    SetModifiedFlag(TRUE);
    return TRUE;
}

void CPelorinDoc::OnInsertDiffractionData()
{
    InsertDiffractionData();
}

void CPelorinDoc::OnStickPattern()
{
    CPowder& p = m_structure.powder;
    DocumentCommand command;
    command.undoCode = UndoStickPattern;
    command.store = [&] {
        p.defaultProfile = p.profileType;
        theConf.PowderPattern.DefaultProfile = p.defaultProfile;
        p.profileType = 0;
        theConf.PowderPattern.CurrentProfile = 0;
        p.InitProfileGrid();
    };
    RunCommand(command);
}

void CPelorinDoc::OnUpdateStickPattern(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(m_structure.powder.profileType == 0);
}

void CPelorinDoc::OnProfilePattern()
{
    CPowder& p = m_structure.powder;
    DocumentCommand command;
    command.undoCode = UndoProfilePattern;
    command.store = [&] {
        p.profileType = p.defaultProfile;
        theConf.PowderPattern.CurrentProfile = p.profileType;
        p.CalcProfilePattern(0);
        p.CalcProfilePattern(1);
    };
    RunCommand(command);
}

void CPelorinDoc::OnUpdateProfilePattern(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(m_structure.powder.profileType > 0);
}

BOOL CPelorinDoc::SaveDiffractionData()
{
    int& remembered = theConf.Files.SaveDiffFormat;
    // The proposed name is the document's with the extension of the remembered type.
    const std::initializer_list<const char*>& extensions = DiffractionDataSave.extensions;
    const size_t entry = remembered >= 1 && size_t(remembered) < extensions.size() ? size_t(remembered) : 0;
    CString proposed = GetPathName().IsEmpty() ? GetTitle() : GetPathName();
    ReplaceFileExtension(proposed, *(extensions.begin() + entry));
    CFileSaveReflDlg dialog(DiffractionDataSave, proposed);
    CString path;
    if (!AskSavePath(dialog, remembered, path))
        return FALSE;
    const int format = FormatOfType(SaveFormats, remembered);
    return ExportDiffractionData(IsPeakListFormat(format), format, path);
}

void CPelorinDoc::OnSaveDiffractionData()
{
    SaveDiffractionData();
}

void CPelorinDoc::OnUpdateSaveDiffractionData(CCmdUI* pCmdUI)
{
    const CPowder& p = m_structure.powder;
    pCmdUI->Enable(p.observedPeaks.GetSize() > 0 || p.peakList.GetSize() > 0 || p.assignedPeaks.GetSize() > 0 ||
                   p.dataReflections.GetSize() > 0 || p.calcReflections.GetSize() > 0);
}
