// Writing the structure's diffraction data into a file of one of the diffraction formats: the
// peaks or the reflections, the data and intensities chosen in the export options when the
// pattern offers both kinds.
#include "pelorindoc.h"

#include "powder/diffexportoptions.h"
#include "powder/diffexportoptionsdlg.h"

#include "platform/os/replacefile.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

namespace {

constexpr UINT IDS_BLOCK_INTENSITIES_AT_MEAN = 970;
constexpr UINT IDS_CANNOT_EXPORT_DIFFRACTION_DATA = 971;
// More block notes than this are cut short with a line of their own.
constexpr INT_PTR ShownBlockNotes = 5;

void ShowBlockNotes(const CStringArray& notes)
{
    CString text;
    text.LoadString(IDS_BLOCK_INTENSITIES_AT_MEAN);
    for (INT_PTR i = 0; i < notes.GetSize() && i < ShownBlockNotes; ++i)
        text += "\n" + notes[i];
    if (notes.GetSize() > ShownBlockNotes)
        text += "\n(More...)";
    AfxMessageBox(text, MB_ICONINFORMATION);
}

}  // namespace

BOOL CPelorinDoc::ExportDiffractionData(BOOL peakList, int format, const CString& path)
{
    const CPowder& powder = m_structure.powder;
    const int origin = peakList ? 1 : 0;
    const int availability = powder.GetPeakIntensityFlags();
    int calculated = 0;
    int relative = 0;
    if (DiffExportOptions::NeedsDialog(origin, availability)) {
        CDiffExportOptionsDlg dialog(origin, -1, -1, availability);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        dialog.TakeChoice(calculated, relative);
    } else {
        DiffExportOptions::DefaultChoice(availability, calculated, relative);
    }

    CStringArray lines;
    CStringArray notes;
    if (powder.WriteDiffractionData(origin, calculated, relative, format, lines, m_structure.title, &m_structure.cell,
                                    notes) < 1)
        return FALSE;
    if (notes.GetSize() > 0)
        ShowBlockNotes(notes);

    CString text;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        text += lines[i] + "\n";
    if (!ReplaceFileContent(path, text.GetString(), size_t(text.GetLength()))) {
        CString message;
        AfxFormatString1(message, IDS_CANNOT_EXPORT_DIFFRACTION_DATA, path);
        AfxMessageBox(message, MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}
