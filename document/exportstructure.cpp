// Exporting the document's structure in a foreign format: the text formats Pelorin writes itself,
// the engine's configuration file with its space-group file, and every other format through the
// conversion library, fed with a temporary copy of the document.
#include "pelorindoc.h"

#include "jobs/files/jobinputfiles.h"
#include "jobs/files/jobscript.h"
#include "model/base/programversiontext.h"
#include "model/filehelpers.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "platform/core/file.h"
#include "platform/os/replacefile.h"
#include "platform/os/system.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

namespace {

constexpr UINT IDS_CANNOT_CREATE_CONFIGURATION = 810;
constexpr UINT IDS_CANNOT_CREATE_SYMMETRY_FILE = 811;
constexpr UINT IDS_CREATED_WITH = 1122;  // the creation method (record 519) of converted files

bool IsOwnTextFormat(int code)
{
    return code == FormatSchakal || code == FormatXyz || code == FormatCssr || code == FormatMdlMol ||
           code == FormatEngineMolecule;
}

// Where the file name starts: after the last separator.
int NameStart(const CString& path)
{
    return path.ReverseFind('/') + 1;
}

// The file name without folder and without everything from its first '.'.
CString NameBeforeFirstDot(const CString& path)
{
    const CString name = path.Mid(NameStart(path));
    const int dot = name.Find('.');
    return dot < 0 ? name : name.Left(dot);
}

// The path with the file name's extension replaced by the given one, or the extension appended
// when the name has none.
CString WithExtension(const CString& path, const char* extension)
{
    const int dot = FileExtensionDot(path);
    return (dot >= 0 ? path.Left(dot) : path) + "." + extension;
}

// The file name without folder and without its extension.
CString BareName(const CString& path)
{
    const CString name = path.Mid(NameStart(path));
    const int dot = FileExtensionDot(path);
    return dot >= 0 ? name.Left(dot - NameStart(path)) : name;
}

// The lines replace the file whole once they are on the disk.
BOOL WriteLines(const CString& path, const CStringArray& lines)
{
    CString text;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        text += lines[i] + "\n";
    return ReplaceFileContent(path, text.GetString(), size_t(text.GetLength()));
}

enum class TextExportFailure { Write, NothingVisible };

// Like the conversion's own report of a file it cannot write, and of a structure with nothing in it.
void ReportTextExportFailure(TextExportFailure failure, const CString& path)
{
    const char* reason = failure == TextExportFailure::Write ? "An existing file is left as it was."
                                                             : "The structure has no visible atoms.";
    CString message;
    message.Format("Cannot write structure file %s !\n%s", path.GetString(), reason);
    AfxMessageBox(message);
}

}  // namespace

BOOL CPelorinDoc::ExportStructure(int code, const CString& path, BOOL selectedOnly)
{
    if (IsOwnTextFormat(code))
        return ExportTextFormat(code, path, selectedOnly);
    if (code == FormatEngineConfiguration)
        return ExportConfiguration(path);
    return ExportThroughConversion(code, path);
}

BOOL CPelorinDoc::ExportTextFormat(int code, const CString& path, BOOL selectedOnly)
{
    // The structure writes into a new file beside the target, which replaces the target once
    // complete: a failed write leaves the old file, and the user is told.
    CReplacementFile replacement(path);
    CStdioFile file;
    if (!replacement.IsOpen() || !file.Open(replacement.Path().c_str(), CFile::modeWrite | CFile::typeText)) {
        ReportTextExportFailure(TextExportFailure::Write, path);
        return FALSE;
    }
    const CString name = code == FormatEngineMolecule ? NameBeforeFirstDot(path) : CString();
    int written = 0;
    try {
        written = m_structure.WriteStructureFile(file, code, selectedOnly, name);
        file.Close();
    } catch (const CFileException&) {
        file.Abort();
        ReportTextExportFailure(TextExportFailure::Write, path);
        return FALSE;
    }
    if (written <= 0) {
        ReportTextExportFailure(TextExportFailure::NothingVisible, path);
        return FALSE;
    }
    if (!replacement.Commit()) {
        ReportTextExportFailure(TextExportFailure::Write, path);
        return FALSE;
    }
    return written;
}

BOOL CPelorinDoc::ExportConfiguration(const CString& path)
{
    const CString symmetryPath = WithExtension(path, "sdt");
    CStringArray lines;
    WriteJobConfig(m_structure, BareName(symmetryPath), lines, TRUE);
    CString message;
    if (!WriteLines(path, lines)) {
        AfxFormatString1(message, IDS_CANNOT_CREATE_CONFIGURATION, path);
        AfxMessageBox(message);
        return FALSE;
    }
    lines.RemoveAll();
    AppendSymmetryLines(m_structure.symmetry, lines);
    if (!WriteLines(symmetryPath, lines)) {
        AfxFormatString2(message, IDS_CANNOT_CREATE_SYMMETRY_FILE, symmetryPath, path);
        AfxMessageBox(message);
        return FALSE;
    }
    return TRUE;
}

BOOL CPelorinDoc::ExportThroughConversion(int code, const CString& path)
{
    const CString temporary = NewTemporaryFile("~VS");
    if (temporary.IsEmpty())
        return FALSE;
    CString& creation = m_structure.biblio.creationMethod;
    const CString kept = creation;
    AfxFormatString1(creation, IDS_CREATED_WITH, PelorinVersionText);
    int result = 0;
    if (SaveWithoutClearingModified(temporary))
        result = convertentry::VezavodFile(FormatContainer, code, temporary, path);
    creation = kept;
    DeleteFile(temporary);
    return result > 0;
}
