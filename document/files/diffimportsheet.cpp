/*
 * Runs the import as a wizard and gives its pages the reads they need. The pages are members that
 * share their state through the sheet: the format page supplies the lines and the layout, the cell
 * page the cell and space group, the settings page the radiation. TrialRead and DisplayRead
 * combine these for ReadDiffractionFile, the first for its result code alone, the second for the
 * data to show.
 */
#include "document/files/diffimportsheet.h"

#include "model/base/cell.h"
#include "model/base/symmetry.h"
#include "resources/resourceids.h"

namespace {

constexpr float TrialWavelength = 1.540598f;

// The cell page's cell, when all six constants are given.
bool TakeCell(const CDiffImportCellDlg& page, CCell& cell)
{
    // The cell is usable only if its metrics can be computed as well, so a full set of constants
    // may still be refused.
    if (!page.IsDefined())
        return false;
    const float* c = page.m_cell;
    cell.SetParameters(c[0], c[1], c[2], c[3], c[4], c[5]);
    return cell.ComputeMetrics() != FALSE;
}

// The space group of the cell page's code, when the library knows it.
bool TakeSymmetry(const CDiffImportCellDlg& page, CSymmetry& symmetry)
{
    if (page.m_spaceGroupCode <= 0)
        return false;
    symmetry.SetCode(page.m_spaceGroupCode);
    return symmetry.number > 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDiffImportSheet, CPropertySheet)

CDiffImportSheet::CDiffImportSheet(const char* path, const int* format, BOOL leaveOutCell, CWnd* pParentWnd)
    : CPropertySheet("", pParentWnd), m_leaveOutCell(leaveOutCell)
{
    SetWizardMode();
    m_psh.dwFlags &= ~PSH_HASHELP;
    m_format.m_path = path;
    m_format.m_format = *format;
    AddPage(&m_format);
    // The page object exists even when it is not added, so the reads can query it in either case.
    if (!m_leaveOutCell)
        AddPage(&m_cell);
    AddPage(&m_settings);
    AddPage(&m_select);
}

BOOL CDiffImportSheet::OnInitDialog()
{
    const BOOL result = CPropertySheet::OnInitDialog();
    const struct {
        int id;
        UINT text;
    } labels[] = {{ID_WIZBACK, IDS_WIZARD_BACK},
                  {ID_WIZNEXT, IDS_WIZARD_NEXT},
                  {ID_WIZFINISH, IDS_WIZARD_FINISH},
                  {IDCANCEL, IDS_WIZARD_CANCEL}};
    // A button that is missing, or whose string cannot be loaded, is passed over and keeps its
    // text.
    for (const auto& label : labels) {
        CString text;
        if (GetDlgItem(label.id) && text.LoadString(label.text))
            SetDlgItemText(label.id, text);
    }
    return result;
}

BYTE CDiffImportSheet::GetReadOptions() const
{
    return BYTE((m_select.m_skipInvalid ? ReadSkipUnconvertible : 0) |
                (m_select.m_noZeroIntensities ? ReadSkipZeroIntensity : 0));
}

// Equivalents can be recognised only with both cell and symmetry, so -1 is returned without them.
// The fixed wavelength makes the trial independent of what the settings page holds.
int CDiffImportSheet::TrialRead() const
{
    CCell cell;
    CSymmetry symmetry;
    if (!TakeCell(m_cell, cell) || !TakeSymmetry(m_cell, symmetry))
        return -1;
    CArray<CRefl> reflections;
    CArray<CPeakObs> peaks;
    float range[2];
    return ReadDiffractionFile(reflections, peaks, m_format.m_lines, m_format.m_format, &cell, &symmetry,
                               TrialWavelength, 0, 0, range, 0, nullptr);
}

int CDiffImportSheet::DisplayRead(CArray<CRefl>& reflections, CArray<CPeakD2ThInt>& imported,
                                  DiffractionReadSkips& skips) const
{
    CCell cell;
    CSymmetry symmetry;
    const bool withCell = TakeCell(m_cell, cell);
    const bool withSymmetry = TakeSymmetry(m_cell, symmetry);
    int code = 0;
    // Without a usable wavelength the positions of d-spacings stay unknown.
    double wavelength = 0;
    m_settings.GetRadiation(code, wavelength);
    CArray<CPeakObs> peaks;
    float range[2];
    imported.RemoveAll();
    // A missing cell or space group is passed as null. The tens digit of the code is the factor
    // mode: 12 gives 1, Lorentz only.
    return ReadDiffractionFile(reflections, peaks, m_format.m_lines, m_format.m_format, withCell ? &cell : nullptr,
                               withSymmetry ? &symmetry : nullptr, float(wavelength), code / 10 % 10,
                               m_settings.m_merge, range, 0, &imported, &skips);
}
