// Save As of the document: its own format under a new name, a foreign structure format, or the
// structure picture, chosen by the type of the save dialog.
#include "pelorindoc.h"

#include "document/files/savedialogs.h"
#include "model/filehelpers.h"
#include "vezavod/convert.h"

#include "platform/ui/messagebox.h"

#include <iterator>

namespace {

constexpr UINT IDS_METAFILE_OF_RENDERED_PICTURE = 583;

// What a type of the Save As dialog writes.
enum class SaveAsTarget { Document, Structure, Vrml, Metafile, Bitmap };

struct SaveAsChoice {
    SaveAsTarget target;
    int code;  // the conversion format code of a structure format
    const char* extension;  // appended to a name without one
};

// Indexed by the dialog's 1-based type, 0 for a type outside the list.
constexpr SaveAsChoice SaveAsChoices[] = {
    {SaveAsTarget::Document, 0, "PLD"},
    {SaveAsTarget::Document, 0, "PLD"},
    {SaveAsTarget::Document, 0, "PLD"},
    {SaveAsTarget::Structure, FormatOldBinary, "VS1"},
    {SaveAsTarget::Structure, FormatCif, "CIF"},
    {SaveAsTarget::Structure, FormatCrystin, "CRY"},
    {SaveAsTarget::Structure, FormatFdat, "CSD"},
    {SaveAsTarget::Structure, FormatPdb, "PDB"},
    {SaveAsTarget::Structure, FormatShelx, "DAT"},
    {SaveAsTarget::Structure, FormatXyz, "XYZ"},
    {SaveAsTarget::Structure, FormatSchakal, "DAT"},
    {SaveAsTarget::Vrml, 0, "WRL"},
    {SaveAsTarget::Metafile, 0, "WMF"},
    {SaveAsTarget::Bitmap, 0, "BMP"},
};

const SaveAsChoice& ChoiceOf(int index)
{
    return SaveAsChoices[index >= 1 && index < int(std::size(SaveAsChoices)) ? index : 0];
}

}  // namespace

BOOL CPelorinDoc::SaveAsType(int type, CString path)
{
    const SaveAsChoice& chosen = ChoiceOf(type);
    // Only the file name counts: a '.' in a folder name is no extension.
    const int dot = FileExtensionDot(path);
    if (dot < 0)
        path += CString(".") + chosen.extension;
    else if (dot == path.GetLength() - 1)
        path += chosen.extension;
    switch (chosen.target) {
    case SaveAsTarget::Document:
        return DoSave(path);
    case SaveAsTarget::Structure:
        return ExportStructure(chosen.code, path, FALSE);
    case SaveAsTarget::Vrml:
        return ExportVrml(path);
    case SaveAsTarget::Metafile:
        // The metafile is always drawn; a rendered picture is drawn plainly only when the user agrees.
        if (m_structure.displayData.rendered &&
            AfxMessageBox(IDS_METAFILE_OF_RENDERED_PICTURE, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FALSE;
        return ExportMetafile(path);
    case SaveAsTarget::Bitmap:
        return ExportBitmap(0, path);
    }
    return FALSE;
}

void CPelorinDoc::OnFileSaveAs()
{
    CFileSaveDlg dialog(GetPathName().IsEmpty() ? GetTitle() : GetPathName());
    if (dialog.DoModal() != IDOK)
        return;
    SaveAsType(int(dialog.m_ofn.nFilterIndex), dialog.GetPathName());
}
