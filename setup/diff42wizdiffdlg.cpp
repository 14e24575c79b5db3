// Step 4 of the wizard: where the run's diffraction data come from (the document's peaks, a file
// read through the import wizard, or none), the powder settings, the peak assignment, the dummy
// atoms' scattering, and the check of the observed peaks against the cell before the page is left.
#include "setup/diff42wizsheet.h"

#include "document/files/diffimportsheet.h"
#include "model/base/cell.h"
#include "model/base/conf.h"
#include "model/base/symmetry.h"
#include "model/filehelpers.h"
#include "powder/angles.h"
#include "powder/diffractiondata.h"
#include "powder/dialogs/assignpeaksdlg.h"
#include "powder/dialogs/powderdumscatterdlg.h"
#include "powder/dialogs/powdersettingsdlg.h"
#include "powder/peakassignment.h"

#include "platform/core/file.h"
#include "platform/ui/cursor.h"
#include "platform/ui/ddx.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

#include <algorithm>
#include <cmath>

namespace {

// Marks an end of the 2theta range as automatic. RecalcTwoThetaRange replaces it with a value from
// the cell or the observed peaks, and RangeEndText shows it as "<auto>".
constexpr float UnsetEnd = -999.0f;
// Applies to degrees of 2theta and to the wavelength alike, see ForgetPeaksIfMoved.
constexpr double MovedLimit = 1e-4;
constexpr float CorrelationLimit = 0.05f;

// The import format the open dialog's filter proposes, by the filter's number from 1; the last
// filter lets the import detect it.
constexpr int FilterFormats[] = {64, 70, 67, 69, 74, 65, 66, 68, 17};

// The dialog counts filters from 1, so 1 gives the first entry, 64, and 9 the last, 17. An index
// outside that range gives DiffFormatNone.
int ProposedFormat(int filterIndex)
{
    return filterIndex >= 1 && filterIndex <= int(std::size(FilterFormats)) ? FilterFormats[filterIndex - 1]
                                                                            : DiffFormatNone;
}

// The result may point into the buffer, which must therefore outlive its use. Two ends formatted
// in one call need a buffer each.
const char* RangeEndText(float end, CString& buffer)
{
    if (end == UnsetEnd)
        return "<auto>";
    buffer.Format("%4.2f", double(end));
    return buffer.GetString();
}

BOOL ReadLinesOf(const char* path, CStringArray& lines)
{
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText))
        return FALSE;
    ReadTextLines(lines, file);
    return TRUE;
}

CString StringOf(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

void ShowCannotLoad(const CString& path)
{
    AfxMessageBox(FormatMessageText(IDS_DIFF_CANNOT_LOAD, path.GetString()), MB_ICONEXCLAMATION);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDiff42WizDiffDlg, CPropertyPage)
ON_BN_CLICKED(IDC_DIFF_DOCUMENT, &CDiff42WizDiffDlg::OnDocumentOrNone)
ON_BN_CLICKED(IDC_DIFF_NONE, &CDiff42WizDiffDlg::OnDocumentOrNone)
ON_BN_CLICKED(IDC_DIFF_EXTERNAL, &CDiff42WizDiffDlg::OnExternalFile)
ON_BN_CLICKED(IDC_DIFF_OPEN, &CDiff42WizDiffDlg::OnOpen)
ON_BN_CLICKED(IDC_DIFF_POWDER_SETTINGS, &CDiff42WizDiffDlg::OnPowderSettings)
ON_BN_CLICKED(IDC_DIFF_EDIT_PEAKS, &CDiff42WizDiffDlg::OnEditPeaks)
ON_BN_CLICKED(IDC_DIFF_DUMMY_SCATTERING, &CDiff42WizDiffDlg::OnDummyScattering)
ON_BN_CLICKED(IDC_DIFF_CHECK_CORRELATION, &CDiff42WizDiffDlg::OnCheckCorrelation)
END_MESSAGE_MAP()

void CDiff42WizDiffDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DIFF_CHECK_CORRELATION, m_checkCorrelation);
}

BOOL CDiff42WizDiffDlg::OnInitDialog()
{
    CDiff42WizPage::OnInitDialog();
    Sheet().SetupWizardButtons();
    GetDlgItem(IDC_WIZ_ADVANCED)->ShowWindow(SW_HIDE);
    return TRUE;
}

// Asks the button and not the sheet's m_noDiffraction, which this page updates only when it is
// left.
bool CDiff42WizDiffDlg::DiffractionUsed() const
{
    return IsDlgButtonChecked(IDC_DIFF_NONE) != BST_CHECKED;
}

BOOL CDiff42WizDiffDlg::OnSetActive()
{
    CDiff42WizSheet& sheet = Sheet();
    // The lower end depends on the cell's largest d spacing, so a new cell makes it automatic
    // again, even if it had been set by hand. The upper end is kept. m_cellChanged stays set here,
    // because the calculated peaks still have to be renewed by OnEditPeaks or OnWizardNext.
    if (sheet.m_cellChanged) {
        m_patternRange[0] = UnsetEnd;
        RecalcTwoThetaRange();
    }
    GetDlgItem(IDC_DIFF_DOCUMENT)->EnableWindow(m_observedPeaks.GetSize() > 0);
    GetDlgItem(IDC_DIFF_OPEN)->EnableWindow(m_externalFile);
    GetDlgItem(IDC_DIFF_EXTERNAL)->EnableWindow(TRUE);
    // Exactly one of the three buttons ends up checked: no diffraction goes before the external
    // file, and the document is what remains.
    CheckDlgButton(IDC_DIFF_DOCUMENT, !m_externalFile && !sheet.m_noDiffraction ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_DIFF_EXTERNAL, m_externalFile && !sheet.m_noDiffraction ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_DIFF_NONE, sheet.m_noDiffraction ? BST_CHECKED : BST_UNCHECKED);
    // Where extra parameters exist, their setting replaces the page's own each time the page is
    // shown.
    if (sheet.m_extraParams)
        m_checkCorrelation = sheet.m_extraParams->check_peak_positions != 0;
    CheckDlgButton(IDC_DIFF_CHECK_CORRELATION, m_checkCorrelation ? BST_CHECKED : BST_UNCHECKED);
    UpdateButtons();
    ShowFile();
    GetDlgItem(IDC_DIFF_DUMMY_SCATTERING)->EnableWindow(sheet.m_hasDummyAtoms);
    UpdateSettingsText();
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    // Reads the radio buttons, so it has to come after they are set above.
    ShowWizardButtons();
    return TRUE;
}

// Next is withheld while the external file is chosen but none has been read. Open becomes the
// default button then, as it is the step that leads on.
void CDiff42WizDiffDlg::ShowWizardButtons()
{
    CDiff42WizSheet& sheet = Sheet();
    const bool fileWanted = IsDlgButtonChecked(IDC_DIFF_EXTERNAL) == BST_CHECKED && m_filePath.IsEmpty();
    sheet.SetWizardButtons(PSWIZB_BACK | (fileWanted ? 0 : PSWIZB_NEXT));
    if (fileWanted)
        sheet.SetDefID(IDC_DIFF_OPEN);
}

void CDiff42WizDiffDlg::ShowFile()
{
    CString text = m_filePath;
    if (text.IsEmpty())
        text.LoadString(IDS_DIFF_NO_FILE);
    SetWindowTextFitted(GetDlgItem(IDC_DIFF_PATH)->GetSafeHwnd(), text);
    SetDlgItemText(IDC_DIFF_OPEN, m_filePath.IsEmpty() ? "&Open..." : "&Change...");
}

// Powder settings need a data source, and an external file counts as one only once it has a path.
// Editing and checking peaks also need peak data, so both are disabled for a file of reflections.
void CDiff42WizDiffDlg::UpdateButtons()
{
    const bool none = (IsDlgButtonChecked(IDC_DIFF_EXTERNAL) == BST_CHECKED && m_filePath.IsEmpty()) ||
                      IsDlgButtonChecked(IDC_DIFF_NONE) == BST_CHECKED;
    GetDlgItem(IDC_DIFF_POWDER_SETTINGS)->EnableWindow(!none);
    GetDlgItem(IDC_DIFF_EDIT_PEAKS)->EnableWindow(!none && !m_reflectionData);
    GetDlgItem(IDC_DIFF_CHECK_CORRELATION)->EnableWindow(!none && !m_reflectionData);
}

void CDiff42WizDiffDlg::OnDocumentOrNone()
{
    m_externalFile = IsDlgButtonChecked(IDC_DIFF_EXTERNAL) == BST_CHECKED;
    GetDlgItem(IDC_DIFF_OPEN)->EnableWindow(m_externalFile);
    UpdateButtons();
    // Neither choice depends on a file, so Next is available even if m_filePath is empty.
    Sheet().SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

void CDiff42WizDiffDlg::OnExternalFile()
{
    m_externalFile = IsDlgButtonChecked(IDC_DIFF_EXTERNAL) == BST_CHECKED;
    GetDlgItem(IDC_DIFF_OPEN)->EnableWindow(m_externalFile);
    UpdateButtons();
    ShowWizardButtons();
}

void CDiff42WizDiffDlg::OnOpen()
{
    const CString filter = StringOf(IDS_DIFF_OPEN_FILTER);
    // The dialog structure keeps just a pointer to the title, so this string has to live until
    // DoModal returns.
    const CString title = StringOf(IDS_DIFF_OPEN_TITLE);
    CFileDialog dialog(TRUE, nullptr, m_filePath, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR, filter, this);
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.nFilterIndex = DWORD(theConf.Files.OpenDiffFormat);
    if (dialog.DoModal() != IDOK)
        return;
    theConf.Files.OpenDiffFormat = int(dialog.m_ofn.nFilterIndex);
    // ReadExternalFile works on m_filePath, so the path is set before the call. A failed or
    // cancelled import empties it, which also drops the name of an earlier file and makes
    // ShowWizardButtons withhold Next.
    m_filePath = dialog.GetPathName();
    if (!ReadExternalFile(int(dialog.m_ofn.nFilterIndex)))
        m_filePath.Empty();
    ShowFile();
    ShowWizardButtons();
    UpdateButtons();
}

// Loads the lines, lets the import wizard settle format, radiation and filters, and then reads the
// observed peaks with those settings. Returns FALSE if the file cannot be read, the wizard is not
// finished or the reader reports a failure; OnOpen then forgets the path.
BOOL CDiff42WizDiffDlg::ReadExternalFile(int filterIndex)
{
    CDiff42WizSheet& sheet = Sheet();
    CStringArray lines;
    // A file that cannot be read ends here: the import has nothing to show.
    if (!ReadLinesOf(m_filePath, lines)) {
        ShowCannotLoad(m_filePath);
        return FALSE;
    }
    int format = ProposedFormat(filterIndex);
    float cellValues[6];
    // The cell may still be incomplete. Its values are handed to the import wizard in any case,
    // but used for reading only if this is TRUE.
    const BOOL cellComplete = sheet.GetCell(cellValues);
    CDiffImportSheet import(m_filePath, &format, TRUE, this);
    std::copy_n(cellValues, 6, import.m_cell.m_cell);
    import.m_cell.m_spaceGroupCode = sheet.m_spaceGroupCode;
    import.m_settings.SetRadiation(m_wavelength, m_radiationCode);
    // Nothing of the page has been changed up to here, so leaving the import wizard without Finish
    // keeps the previous radiation and range.
    if (import.DoModal() != ID_WIZFINISH || import.m_format.m_format == 0)
        return FALSE;
    format = import.m_format.m_format;
    if (format == DiffFormatNone) {
        ShowCannotLoad(m_filePath);
        return FALSE;
    }
    int radiationCode = m_radiationCode;
    double wavelength = m_wavelength;
    import.m_settings.GetRadiation(radiationCode, wavelength);

    m_reflectionData = IsReflectionFormat(format);
    // Taken before the members are overwritten, for the comparison in ForgetPeaksIfMoved below.
    const float oldRange[2] = {m_patternRange[0], m_patternRange[1]};
    const double oldWavelength = m_wavelength;
    m_radiationCode = radiationCode;
    m_wavelength = wavelength;
    theConf.PowderPattern.RadiationType = radiationCode;
    theConf.PowderPattern.Lambda[0] = float(wavelength);
    m_mergeEquivalents = import.m_settings.m_merge;
    m_skipInvalid = import.m_select.m_skipInvalid;
    m_skipZeroIntensity = import.m_select.m_noZeroIntensities;

    CCell cell;
    cell.SetParameters(cellValues[0], cellValues[1], cellValues[2], cellValues[3], cellValues[4], cellValues[5]);
    // The reader gets a null cell if the values are incomplete or give no valid metrics, and the
    // lower end of the range then comes from the file alone.
    const bool useCell = cellComplete && cell.ComputeMetrics();
    CSymmetry symmetry;
    symmetry.SetCode(sheet.m_spaceGroupCode);
    CArray<CRefl> reflections;  // the engine reads reflections from the file itself
    float range[2] = {0, 0};
    const BYTE options =
        BYTE((m_skipInvalid ? ReadSkipUnconvertible : 0) | (m_skipZeroIntensity ? ReadSkipZeroIntensity : 0));
    // The tens digit of the radiation code, passed as radiationCode / 10, is the choice of Lorentz
    // and polarisation correction; FormatSettingsText names its values.
    const int result =
        ReadDiffractionFile(reflections, m_observedPeaks, lines, format, useCell ? &cell : nullptr, &symmetry,
                            float(wavelength), radiationCode / 10, m_mergeEquivalents, range, options, nullptr);
    ReportDiffractionReadResult(result, m_filePath, m_mergeEquivalents);
    // Results from -9 to 0 end the import as failures. Positive ones and those below -9, such as
    // -16 and -17, carry on, so a negative result alone is no sign of failure.
    if (result >= -9 && result <= 0)
        return FALSE;

    m_dataFormat = format;
    // The range begins at the file's start or at the angle of the cell's largest d spacing,
    // whichever is lower, so that a first reflection below the start of the data is still covered.
    float lower = range[0];
    if (useCell && wavelength > 0)
        lower = std::min(lower, float(TwoThetaFromD(cell.GetMaxAxisDSpacing(), wavelength)));
    RoundTwoThetaRange(m_patternRange[0], m_patternRange[1], lower, range[1]);
    UpdateSettingsText();
    // Has to follow both the new wavelength and the new range, since it compares the members with
    // the old values passed in.
    ForgetPeaksIfMoved(oldRange, oldWavelength);
    sheet.m_noEquivalentReflections = result == -16 || result == -17 ? 0 : 1;
    if (reflections.GetSize() == 0 && import.m_select.m_zeroPointCorrection) {
        float shift = 0;
        EstimateZeroPointShift(m_observedPeaks, shift, float(wavelength));
    }
    return TRUE;
}

// The arguments are the values from before the change. Calculated peaks and their assignment hold
// only for the range and wavelength they were made with. Emptying them is the signal to
// recalculate: OnEditPeaks looks for an empty assignment, OnWizardNext for missing calculated
// peaks.
void CDiff42WizDiffDlg::ForgetPeaksIfMoved(const float* range, double wavelength)
{
    if (std::fabs(range[0] - m_patternRange[0]) > MovedLimit || std::fabs(range[1] - m_patternRange[1]) > MovedLimit ||
        std::fabs(wavelength - m_wavelength) > MovedLimit) {
        m_calcPeaks.RemoveAll();
        m_assignedPeaks.RemoveAll();
    }
}

// Replaces automatic ends only; an end that has a value is never overwritten. The lower end is the
// smaller of the first possible reflection of the cell and the lowest observed peak, the upper end
// is the highest observed peak, and both are then rounded by RoundTwoThetaRange.
int CDiff42WizDiffDlg::RecalcTwoThetaRange()
{
    const bool lowerUnset = m_patternRange[0] == UnsetEnd, upperUnset = m_patternRange[1] == UnsetEnd;
    // The start values 999 and -999 lie outside the possible angles, so the first peak compared
    // replaces them.
    float lowest = lowerUnset ? 999.0f : m_patternRange[0];
    float highest = upperUnset ? UnsetEnd : m_patternRange[1];
    float cellValues[6];
    if (lowerUnset && m_wavelength > 0 && Sheet().GetCell(cellValues)) {
        CCell cell;
        cell.SetParameters(cellValues[0], cellValues[1], cellValues[2], cellValues[3], cellValues[4], cellValues[5]);
        if (cell.ComputeMetrics()) {
            // Bragg's law solved for the angle: a wavelength of 1.5406 and a d spacing of 10 give
            // a sine of 0.07703, so theta is 4.42 and 2theta about 8.84 degrees.
            const double theta = std::asin(m_wavelength / (2.0 * cell.GetMaxAxisDSpacing()));
            lowest = static_cast<float>(2.0 * theta * DegreesPerRadian);
        }
    }
    for (INT_PTR i = 0; i < m_observedPeaks.GetSize(); ++i) {
        if (lowerUnset)
            lowest = std::min(lowest, m_observedPeaks[i].twoTheta);
        if (upperUnset)
            highest = std::max(highest, m_observedPeaks[i].twoTheta);
    }
    float roundedLower = lowest, roundedUpper = highest;
    RoundTwoThetaRange(roundedLower, roundedUpper, lowest, highest);
    if (roundedLower == lowest && roundedUpper == highest)
        return 0;
    if (lowerUnset)
        m_patternRange[0] = roundedLower;
    if (upperUnset)
        m_patternRange[1] = roundedUpper;
    return 1;
}

void CDiff42WizDiffDlg::OnPowderSettings()
{
    // EditPowderSettings writes straight into the members, so the old values are kept here for the
    // comparison afterwards.
    const float oldRange[2] = {m_patternRange[0], m_patternRange[1]};
    const double oldWavelength = m_wavelength;
    if (EditPowderSettings() != IDOK)
        return;
    UpdateSettingsText();
    ForgetPeaksIfMoved(oldRange, oldWavelength);
}

// Copies the settings into the dialog and, after OK, back into the page and the program's
// configuration. A cancelled dialog changes neither. The caller has to deal with peaks that no
// longer fit the new range or wavelength.
INT_PTR CDiff42WizDiffDlg::EditPowderSettings()
{
    CPowderSettingsDlg dialog(this);
    dialog.m_twoThetaMin = m_patternRange[0];
    dialog.m_twoThetaMax = m_patternRange[1];
    // The radiation code holds the kind in its units digit (1 neutron, 2 electron, otherwise
    // X-ray) and the corrections in its tens (0 both, 1 Lorentz, 2 polarisation, 3 none). Code 21
    // is neutron radiation with polarisation correction only. The dialog numbers its radiations
    // differently and has an entry of its own for X-rays with Lorentz correction only.
    const int kind = m_radiationCode % 10, lp = m_radiationCode / 10;
    dialog.m_radiation = kind == 1 ? 2 : kind == 2 ? 3 : lp == 1 ? 1 : 0;
    dialog.m_wavelength = m_wavelength;
    dialog.m_lorentz = lp == 0 || lp == 1;
    dialog.m_polarisation = lp == 0 || lp == 2;
    dialog.m_scale1000 = m_imax1000;
    dialog.m_profile = m_profileType;
    dialog.m_eta = m_pvWeight;
    dialog.m_step = m_twoThetaStep;
    dialog.m_fwhm = m_fwhm;
    dialog.m_baseWidth = m_baseWidth;
    const CDiff42ExtraParams* params = Sheet().m_extraParams.get();
    // With peak_triangles set, profile, step and width come from the extra parameters and the
    // profile is marked as not editable. After OK these values are stored in the page's own fields
    // like the others.
    if (params && params->peak_triangles > 0) {
        dialog.m_profile = 4;
        dialog.m_step = float(params->step_size);
        dialog.m_fwhm = float(params->triangle_base_width);
        dialog.m_profileEditable = FALSE;
        dialog.m_note.LoadString(IDS_PROFILE_LOCKED_NOTE);
    } else {
        dialog.m_note.LoadString(IDS_PROFILE_NOTE);
    }
    const INT_PTR result = dialog.DoModal();
    if (result != IDOK)
        return result;
    m_patternRange[0] = dialog.m_twoThetaMin;
    m_patternRange[1] = dialog.m_twoThetaMax;
    // Reverses the coding above. Dialog entries 0 and 1 both become kind 0; what tells them apart
    // is the tens digit, which is built from the two correction boxes. Neutron with polarisation
    // alone gives 1 + 10 * 2 = 21 again.
    const int newKind = dialog.m_radiation == 2 ? 1 : dialog.m_radiation == 3 ? 2 : 0;
    const int newLp = dialog.m_lorentz ? (dialog.m_polarisation ? 0 : 1) : (dialog.m_polarisation ? 2 : 3);
    m_radiationCode = newKind + 10 * newLp;
    m_wavelength = dialog.m_wavelength;
    theConf.PowderPattern.Lambda[0] = float(m_wavelength);
    theConf.PowderPattern.RadiationType = m_radiationCode;
    m_imax1000 = dialog.m_scale1000;
    m_profileType = dialog.m_profile;
    m_pvWeight = dialog.m_eta;
    m_twoThetaStep = dialog.m_step;
    m_fwhm = dialog.m_fwhm;
    m_baseWidth = dialog.m_baseWidth;
    return result;
}

// Rebuilds m_assignedPeaks from the present observed and calculated peaks, so the calculated ones
// must be up to date before the call.
void CDiff42WizDiffDlg::AssignObservedPeaks()
{
    AssignPeaks(m_observedPeaks, m_calcPeaks, theConf.PowderPattern.AssignEpsilon, m_assignedPeaks, TRUE);
}

// Returns TRUE without asking if no observed peak is left out. Otherwise the question lists just
// the reasons that occur, and No makes OnWizardNext stay on the page.
BOOL CDiff42WizDiffDlg::ConfirmLeftOutPeaks()
{
    const float tolerance = theConf.PowderPattern.AssignEpsilon;
    const LeftOutPeaks left = CountLeftOutPeaks(m_assignedPeaks, m_calcPeaks, tolerance, m_patternRange);
    if (left.Count() == 0)
        return TRUE;
    CString text, line;
    text.Format(StringOf(IDS_DIFF_PEAKS_LEFT_OUT), left.Count(), int(m_observedPeaks.GetSize()));
    if (left.outside > 0) {
        // The string resources serve as format strings here, so their placeholders must match the
        // arguments in type and order: an integer and two floating-point numbers in this one.
        line.Format(StringOf(IDS_DIFF_PEAKS_OUTSIDE), left.outside, double(m_patternRange[0]),
                    double(m_patternRange[1]));
        text += line;
    }
    if (left.unmatched > 0) {
        line.Format(StringOf(IDS_DIFF_PEAKS_UNMATCHED), left.unmatched, double(tolerance));
        text += line;
    }
    if (left.taken > 0) {
        line.Format(StringOf(IDS_DIFF_PEAKS_TAKEN), left.taken);
        text += line;
    }
    text += StringOf(IDS_DIFF_PEAKS_CONTINUE);
    return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CDiff42WizDiffDlg::OnEditPeaks()
{
    CDiff42WizSheet& sheet = Sheet();
    if (m_patternRange[0] == UnsetEnd || m_patternRange[1] == UnsetEnd)
        RecalcTwoThetaRange();
    // Peaks are calculated anew if there is no assignment yet or the cell has changed. If the
    // calculation is broken off, m_cellChanged remains set and the next attempt starts it again.
    if (DiffractionUsed() && !m_reflectionData && (m_assignedPeaks.GetSize() == 0 || sheet.m_cellChanged)) {
        if (sheet.RecalcCalculatedPeaks() < 0) {
            AfxMessageBox(IDS_DIFF_PEAKS_BROKEN_OFF, MB_ICONEXCLAMATION);
            return;
        }
        if (m_assignedPeaks.GetSize() == 0)
            AssignObservedPeaks();
        // The calculated peaks now belong to the current cell, so OnWizardNext need not renew them
        // on that account.
        sheet.m_cellChanged = 0;
    }
    CAssignPeaksDlg dialog(this);
    // The dialog edits copies, so Cancel leaves the page's assignment as it was. After OK the
    // assignment and the engine's range are taken back, but not the peaks or the limits.
    dialog.obsPeaks.Copy(m_observedPeaks);
    dialog.calcPeaks.Copy(m_calcPeaks);
    dialog.assignment.Copy(m_assignedPeaks);
    dialog.rangeMin = m_engineRange[0];
    dialog.rangeMax = m_engineRange[1];
    dialog.limitMin = m_patternRange[0];
    dialog.limitMax = m_patternRange[1];
    if (dialog.DoModal() != IDOK)
        return;
    m_assignedPeaks.Copy(dialog.assignment);
    m_engineRange[0] = dialog.rangeMin;
    m_engineRange[1] = dialog.rangeMax;
}

// X-ray and electron scattering take nine coefficients each, neutron scattering a single value.
// Only OK clears m_dumScatterPending, which is what OnWizardNext waits for.
void CDiff42WizDiffDlg::OnDummyScattering()
{
    CPowderDumscatterDlg dialog(this);
    dialog.m_radiation = m_radiationCode % 10;
    std::copy_n(m_dumScatterX, 9, dialog.m_xray);
    std::copy_n(m_dumScatterE, 9, dialog.m_electron);
    dialog.m_neutron = m_dumScatterN;
    if (dialog.DoModal() != IDOK)
        return;
    std::copy_n(dialog.m_xray, 9, m_dumScatterX);
    std::copy_n(dialog.m_electron, 9, m_dumScatterE);
    m_dumScatterN = dialog.m_neutron;
    m_dumScatterPending = 0;
}

void CDiff42WizDiffDlg::OnCheckCorrelation()
{
    m_checkCorrelation = IsDlgButtonChecked(IDC_DIFF_CHECK_CORRELATION) == BST_CHECKED;
}

BOOL CDiff42WizDiffDlg::OnKillActive()
{
    // Leaving by Back does not go through OnWizardNext, so the choice is stored here as well.
    Sheet().m_noDiffraction = IsDlgButtonChecked(IDC_DIFF_NONE) == BST_CHECKED;
    return CPropertyPage::OnKillActive();
}

// Settles in turn the range, the dummy atoms' scattering, the calculated peaks and the peaks left
// out. A result of -1 keeps the wizard on this page. The order matters: the range must be known
// before peaks are calculated, and these before observed peaks can be assigned.
LRESULT CDiff42WizDiffDlg::OnWizardNext()
{
    CDiff42WizSheet& sheet = Sheet();
    sheet.m_noDiffraction = IsDlgButtonChecked(IDC_DIFF_NONE) == BST_CHECKED;
    const bool used = !sheet.m_noDiffraction;
    if (used && m_observedPeaks.GetSize() > 0 && (m_patternRange[0] == UnsetEnd || m_patternRange[1] == UnsetEnd))
        RecalcTwoThetaRange();

    // Without dummy atoms the flag is set again, so that dummy atoms added later ask for their
    // scattering anew. With them, a flag still set after the dialog means that it was cancelled,
    // and the page stays.
    if (!sheet.m_hasDummyAtoms) {
        m_dumScatterPending = 1;
    } else if (m_dumScatterPending) {
        AfxMessageBox(IDS_DIFF_DUMMY_NEEDED, MB_ICONINFORMATION);
        OnDummyScattering();
        if (m_dumScatterPending)
            return -1;
    }

    // Observed peaks need reflections of the cell to be assigned to; without any the engine
    // cannot run, so the page keeps the user until the range or the cell gives some.
    const bool peaksUsed = used && !m_reflectionData && m_observedPeaks.GetSize() > 0;
    // Three things call for a calculation: the wanted correlation check, a changed cell, or
    // observed peaks that have no calculated ones to go with. Reflection files and runs without
    // diffraction skip this part altogether.
    if ((m_checkCorrelation || sheet.m_cellChanged || (peaksUsed && m_calcPeaks.GetSize() == 0)) && used &&
        !m_reflectionData) {
        CWaitCursor wait;
        const int recalculated = sheet.RecalcCalculatedPeaks();
        // A calculation that finished but found no reflections gets the sheet's own explanation.
        // One that was broken off falls through to the general message below.
        if (peaksUsed && recalculated >= 0 && m_calcPeaks.GetSize() == 0) {
            AfxMessageBox(sheet.NoReflectionsText(), MB_ICONEXCLAMATION);
            return -1;
        }
        if (recalculated < 0 || m_calcPeaks.GetSize() == 0) {
            AfxMessageBox(IDS_DIFF_NO_PEAK_POSITIONS, MB_ICONEXCLAMATION);
            // Without observed peaks there is nothing to assign, so the message is just a notice
            // and the user may go on.
            if (peaksUsed)
                return -1;
        } else {
            AssignObservedPeaks();
            double mean = 0;
            // A negative count reports a strong deviation: -3 stands for three pairs, shown as 3
            // together with their mean. With the check switched off the count is 0 and no question
            // is asked.
            const int pairs = m_checkCorrelation ? AveragePeakDeviation(m_assignedPeaks, mean, CorrelationLimit) : 0;
            if (pairs < 0) {
                CString text;
                text.Format(StringOf(IDS_DIFF_STRONG_DEVIATION), -pairs, mean);
                if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
                    return -1;
            }
        }
        // The returns above skip this line, so after a refusal the flag keeps its value and a
        // changed cell is calculated again at the next attempt.
        sheet.m_cellChanged = 0;
    }
    // The engine is given the observed peaks with a calculated peak of their own; the user learns
    // of the others and why.
    if (peaksUsed && m_calcPeaks.GetSize() > 0) {
        // The calculation above may have been skipped, leaving calculated peaks that were never
        // assigned. Without an assignment the count of peaks left out would have nothing to go by.
        if (m_assignedPeaks.GetSize() == 0)
            AssignObservedPeaks();
        if (!ConfirmLeftOutPeaks())
            return -1;
    }
    return CPropertyPage::OnWizardNext();
}

// Builds the summary line by line. Each range end has its own buffer, because RangeEndText returns
// a pointer into it.
CString CDiff42WizDiffDlg::FormatSettingsText() const
{
    CString text, line, lower, upper;
    line.Format("2Theta range (deg.): %s .. %s\n", RangeEndText(m_patternRange[0], lower),
                RangeEndText(m_patternRange[1], upper));
    text += line;
    const int kind = m_radiationCode % 10;
    line.Format("%s radiation with %8.6lf Angstroems\n",
                kind == 1   ? "Neutron"
                : kind == 2 ? "Electron"
                            : "X-ray",
                m_wavelength);
    text += line;
    // The default covers 0, which stands for both corrections.
    switch (m_radiationCode / 10) {
    case 1:
        text += "Lorentz correction";
        break;
    case 2:
        text += "Polarisation correction";
        break;
    case 3:
        text += "No LP correction";
        break;
    default:
        text += "Lorentz- and Polarisation correction";
    }
    if (m_profileType <= 0) {
        text += "\nNo profile";
    } else {
        // Profile types start at 1, so type 3 picks names[2], "Pseudo-Voigt". A type above 4 has
        // no name here and shows as "?", while 0 or less has been handled above as no profile.
        static const char* const names[] = {"Gaussian", "Lorentzian", "Pseudo-Voigt", "Intermediate Lorentzian"};
        line.Format("\nProfile: %s, 2theta step (deg.): %g, FWHM: %g",
                    m_profileType <= 4 ? names[m_profileType - 1] : "?", double(m_twoThetaStep), double(m_fwhm));
        text += line;
    }
    return text;
}

// Shows the members as they stand, so it has to be called again after a change to range, radiation
// or profile.
void CDiff42WizDiffDlg::UpdateSettingsText()
{
    SetDlgItemText(IDC_WIZ_CONTENTS, FormatSettingsText());
}
