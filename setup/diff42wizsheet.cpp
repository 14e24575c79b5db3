/*
 * Carries a structure's data into the wizard's pages and back, and keeps the values that several
 * pages share. InitFromStructure fills the page members and the sheet's own fields, the pages
 * change them, and ApplyToStructure writes them to the structure. Both work on members, not on
 * controls, so fields still being edited must be exchanged first. The order in ApplyToStructure
 * matters: symmetry, cell and wavelength are set before a data file is read with them, and peaks
 * are assigned last. Calculated peaks are rebuilt when the cell has changed, and the expert
 * parameters are edited as a copy.
 */
#include "setup/diff42wizsheet.h"

#include "setup/diff42advsheet.h"

#include "jobs/enginerun.h"
#include "jobs/files/jobscript.h"
#include "model/base/conf.h"
#include "model/filehelpers.h"
#include "model/resources.h"
#include "powder/diffractiondata.h"
#include "powder/peakassignment.h"
#include "powder/reflectionlist.h"

#include "platform/ui/app.h"
#include "platform/ui/ddx.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr const char* WizardSection = "Structure Solution Wizard";
constexpr const char* KernelSection = "Pelorin-Kernel";
// Stands for a standard deviation that is not known.
constexpr float UnsetValue = -999.0f;
constexpr int PeakGrowSize = 32;

// The engine's potential kind and the potential page's radio index swap Hofmann and none.
int PotentialIndexFromKind(int kind)
{
    return kind == 3 ? 2 : kind == 2 ? 3 : kind;
}

// The inverse of PotentialIndexFromKind: index 2 becomes kind 3 and is read back as 2. The two
// must change together, or a potential would switch on its way through the wizard.
int PotentialKindFromIndex(int index)
{
    return index == 2 ? 3 : index == 3 ? 2 : index;
}

bool IsReflectionFormatCode(int format)
{
    // Data with these codes are reflections, not a pattern with peaks, and ApplyToStructure
    // assigns no peaks for them.
    return format == 67 || format == 69 || format == 72 || format == 73 || format == 74;
}

// The diffraction page's profile follows the expert parameters: peak triangles fit a profile of
// their own step and width, otherwise the engine compares peaks.
void TakeProfileFromExtraParams(CDiff42WizDiffDlg& page, const CDiff42ExtraParams* params)
{
    // Missing parameters count as no triangles. In that case the profile type alone is reset,
    // while step and width keep their values.
    if (params && params->peak_triangles > 0) {
        page.m_profileType = 4;
        page.m_twoThetaStep = float(params->step_size);
        page.m_fwhm = float(params->triangle_base_width);
    } else {
        page.m_profileType = 0;
    }
}

}  // namespace

IMPLEMENT_DYNAMIC(CDiff42WizSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CDiff42WizSheet, CPropertySheet)
ON_BN_CLICKED(IDC_SAVE_AND_QUIT, &CDiff42WizSheet::OnSaveAndQuit)
END_MESSAGE_MAP()

CDiff42WizSheet::CDiff42WizSheet() : CPropertySheet(IDS_WIZ_CAPTION)
{
    m_psh.dwFlags &= ~PSH_HASHELP;
    // The array gives the order of the steps. The pages are members of the sheet, which therefore
    // owns them; AddPage is merely handed their addresses.
    CPropertyPage* pages[] = {&m_welcomePage,     &m_cellPage,      &m_moleculePage,  &m_atomsPage,
                              &m_diffractionPage, &m_automaticPage, &m_potentialPage, &m_optimisationPage,
                              &m_environmentPage, &m_summaryPage};
    for (CPropertyPage* page : pages)
        page->m_psp.dwFlags &= ~PSP_HASHELP;
    // The welcome page can be switched off in the settings, which is why it is added apart and the
    // loop below starts at the second entry.
    if (AfxGetApp()->GetProfileInt(WizardSection, "ShowWelcomePage", 1) != 0)
        AddPage(&m_welcomePage);
    for (CPropertyPage* page : std::span(pages).subspan(1))
        AddPage(page);
}

CDiff42WizSheet::~CDiff42WizSheet() = default;

CString JobScriptPathBelow(const CString& base, int jobNumber, const CString& jobName)
{
    CString folder;
    // Job 7 named "urea" gives base + "plk0007/urea.inp". No slash is put before the folder, so
    // the base must end with one.
    folder.Format("plk%4.4d/", jobNumber);
    return base + folder + jobName + ".inp";
}

BOOL CDiff42WizSheet::OnInitDialog()
{
    // Job folders lie below the private base of the engine runs; without one the path stays
    // empty and preparing the job reports why.
    CString error;
    const CString base = GetJobBaseFolder(error);
    m_scriptPath = base.IsEmpty() ? CString() : JobScriptPathBelow(base, m_jobNumber, m_jobName);

    // The bold title font is derived from the sheet's own font and must be ready before the base
    // call, since the pages give it to their titles when they are initialised. The old font object
    // is deleted first, because the new one is attached to the same member.
    LOGFONTA font = {};
    if (GetFont() && GetFont()->GetLogFont(&font)) {
        font.lfWeight = 700;
        m_titleFont.DeleteObject();
        m_titleFont.CreateFontIndirect(&font);
    }
    return CPropertySheet::OnInitDialog();
}

int CDiff42WizSheet::SetupWizardButtons()
{
    // The extra button is created once. Later calls end here with 0, as does a call before the
    // sheet has a Cancel button.
    if (m_saveQuitButton.GetSafeHwnd())
        return 0;
    CWnd* cancel = GetDlgItem(IDCANCEL);
    if (!cancel)
        return 0;
    CRect sheetRect;
    CRect cancelRect;
    GetWindowRect(&sheetRect);
    cancel->GetWindowRect(&cancelRect);
    // The gap between Cancel and the right edge of the sheet is used again on the left, so the new
    // button mirrors Cancel with the same width and height. The gap is measured in screen
    // coordinates, while the button itself needs client coordinates.
    const int margin = sheetRect.right - cancelRect.right;
    CPoint topLeft(cancelRect.left, cancelRect.top);
    CPoint bottomRight(cancelRect.right, cancelRect.bottom);
    ScreenToClient(&topLeft);
    ScreenToClient(&bottomRight);
    CRect rect(margin, topLeft.y, margin + cancelRect.Width(), bottomRight.y);
    CString text;
    text.LoadString(IDS_SAVE_AND_QUIT);
    // The sheet is the parent, so the click arrives in its own message map whichever page is
    // showing.
    m_saveQuitButton.Create(text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, rect, this, IDC_SAVE_AND_QUIT);
    m_saveQuitButton.SetFont(GetFont());
    const std::pair<int, UINT> renamed[] = {
        {ID_WIZBACK, IDS_WIZARD_BACK}, {ID_WIZNEXT, IDS_WIZARD_NEXT}, {IDCANCEL, IDS_WIZARD_CANCEL}};
    for (const auto& [id, string] : renamed) {
        if (CWnd* button = GetDlgItem(id)) {
            text.LoadString(string);
            button->SetWindowText(text);
        }
    }
    return 1;
}

void CDiff42WizSheet::OnSaveAndQuit()
{
    // The page's fields are taken as they stand; no page's leave check runs. A field the exchange
    // refuses, with its message, keeps the wizard, so that nothing typed is lost unsaid.
    if (CPropertyPage* page = GetActivePage(); page && !page->UpdateData(TRUE))
        return;
    // The button's id becomes the result of the modal call, which lets the caller tell this exit
    // from finishing or cancelling.
    EndDialog(IDC_SAVE_AND_QUIT);
}

BOOL CDiff42WizSheet::GetCell(float* cell) const
{
    // The six values are copied even if some are missing; the result tells whether all are above
    // 0. The array must have room for six.
    std::copy_n(m_cellPage.m_cell, 6, cell);
    return std::all_of(cell, cell + 6, [](float v) { return v > 0; });
}

void CDiff42WizSheet::InitFromStructure(CStructure& structure)
{
    CDiff42& job = structure.diff42;
    CPowder& pattern = structure.powder;
    CDiff42WizDiffDlg& diffraction = m_diffractionPage;

    // Both flags come first, because the choice of an external file and the test for equivalent
    // reflections below depend on m_noDiffraction.
    m_noDiffraction = job.energyOnly;
    m_noPotential = job.potentialKind == 2;

    // Size 0 with a growth step empties the array and lets it grow by 32 entries at a time.
    diffraction.m_observedPeaks.SetSize(0, PeakGrowSize);
    if (pattern.observedPeaks.GetSize() > 0) {
        diffraction.m_observedPeaks.Copy(pattern.observedPeaks);
        // The peaks calculated from the cell, not the assignment's rows: observed peaks assigned
        // to those again would find their own earlier rows beside them.
        diffraction.m_calcPeaks.SetSize(0, PeakGrowSize);
        CalculatedPeaksOf(pattern.peakList, diffraction.m_calcPeaks);
        diffraction.m_assignedPeaks.SetSize(0, PeakGrowSize);
        diffraction.m_assignedPeaks.Copy(pattern.peakList);
    }
    // A file is asked for only if diffraction is used and the structure brings no observed peaks.
    diffraction.m_externalFile = diffraction.m_observedPeaks.GetSize() == 0 && !m_noDiffraction;

    // The range of the pattern and the range the engine uses are separate values and return to
    // separate places.
    diffraction.m_patternRange[0] = pattern.twoThetaMin;
    diffraction.m_patternRange[1] = pattern.twoThetaMax;
    diffraction.m_engineRange[0] = job.twoThetaMin;
    diffraction.m_engineRange[1] = job.twoThetaMax;
    diffraction.m_radiationCode = pattern.radiationCode;
    diffraction.m_wavelength = pattern.lambda1;
    diffraction.m_dataFormat = pattern.dataFormat;
    diffraction.m_reflectionData = IsReflectionFormatCode(pattern.dataFormat);
    diffraction.m_imax1000 = pattern.imax1000 > 0;
    diffraction.m_profileType = pattern.profileType;
    diffraction.m_pvWeight = pattern.pvWeight;
    diffraction.m_twoThetaStep = pattern.twoThetaStep;
    diffraction.m_fwhm = pattern.fwhm;
    diffraction.m_baseWidth = pattern.baseWidth;
    // The equivalents are judged under the structure's present symmetry, and only if there are
    // reflections to compare.
    if (!m_noDiffraction && pattern.dataReflections.GetSize() > 0)
        m_noEquivalentReflections = !HasEquivalentReflections(pattern.dataReflections, &structure.symmetry);
    std::copy_n(job.dummyScatterXray, 9, diffraction.m_dumScatterX);
    std::copy_n(job.dummyScatterElectron, 9, diffraction.m_dumScatterE);
    diffraction.m_dumScatterN = job.dummyScatterNeutron;

    const CCell& cell = structure.cell;
    // The order a, b, c, alpha, beta, gamma is the one ApplyToStructure relies on when it takes
    // the array apart again.
    const float cellValues[6] = {cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma};
    std::copy_n(cellValues, 6, m_cellPage.m_cell);
    m_spaceGroupCode = structure.symmetry.code;
    m_cellPage.m_spaceGroupText.Format("%s (%d)", structure.symmetry.hermannMauguin.GetString(),
                                       structure.symmetry.number);
    m_cellPage.m_findSpaceGroup = int(AfxGetApp()->GetProfileInt(WizardSection, "FindSpacegroup", 1));

    m_atomsPage.m_formulaUnits = job.zValue;
    m_atomsPage.LoadComposition(structure.parms.sites);
    // The bodies are appended, so the page's list has to be empty beforehand.
    for (INT_PTR i = 0; i < job.rigidBodies.GetSize(); ++i)
        m_moleculePage.m_molecules.Add(job.rigidBodies[i]);

    m_potentialPage.m_potentialIndex = PotentialIndexFromKind(job.potentialKind);
    m_potentialPage.m_useCharges = job.repulsionUsesCharges;
    m_atomTypePairs.Copy(job.typePairs);

    CDiff42WizOptDlg& optimisation = m_optimisationPage;
    optimisation.m_speedText.Format("%d", int(job.optSpeed));
    optimisation.m_costBalanceText.Format("%3.2f", double(job.cfWeight));
    // In a job set up by the wizard, runCount carries the second seed. Likewise wizardValue2 is
    // the convergence limit and wizardValue1 the number of steps; ApplyToStructure uses the same
    // pairing.
    optimisation.m_seedFrom = job.seed;
    optimisation.m_seedTo = job.runCount;
    optimisation.m_convergenceLimit = job.wizardValue2;
    optimisation.m_convergenceSteps = job.wizardValue1;

    CDiff42WizEnvDlg& environment = m_environmentPage;
    environment.m_writeStep = job.writeStep;
    environment.m_autoBuild = 1;
    environment.m_autoBuildSettings = structure.autoBuild;
    environment.m_bestOrientation = int(AfxGetApp()->GetProfileInt(WizardSection, "BestOrientation", 1));
    environment.m_structure = &structure;

    m_tempFactor = job.tempFactor;
    // A negative start value means none was set and becomes 0.5.
    m_tInit = job.tInit < 0 ? 0.5 : job.tInit;
    // The wizard gets its own copy of the expert parameters, so the job's stay untouched until
    // ApplyToStructure.
    m_extraParams.reset();
    if (job.extraParams)
        m_extraParams = std::make_unique<CDiff42ExtraParams>(*job.extraParams);

    // A run that ended leaves the same state as a job only set up, but leaves its results: a job
    // that ran is no job set up before, so that a second pass takes the same way as the first.
    const bool ran = job.results.GetSize() > 0;
    // 1 stands for a global job set up before, 2 for a local one, 0 for neither or for a job that
    // has results.
    m_previousJob = ran ? 0 : job.jobState == CDiff42::GlobalEnded ? 1 : job.jobState == CDiff42::LocalEnded ? 2 : 0;
    const int automatic = int(AfxGetApp()->GetProfileInt(KernelSection, "Automatic Settings", -1));
    // A stored 0 or 1 decides. With any other value, such as the default -1, the automatic
    // settings are on exactly when no earlier job was set up.
    m_automaticPage.m_automatic = automatic == 0 || automatic == 1 ? automatic : m_previousJob == 0;

    // This comes at the end because it judges the composition, which must be loaded by then.
    optimisation.m_localAllowed = ClassifyComposition() == CompositionComplete;
    optimisation.m_method = ChooseMethod();
}

int CDiff42WizSheet::ChooseMethod() const
{
    const int choice = m_optimisationPage.m_methodChoice;
    // An incomplete composition forces the global method, 0, whatever the user chose. Otherwise a
    // choice of 0 or more holds, and without one the local method, 1, is taken.
    return ClassifyComposition() != CompositionComplete ? 0 : choice >= 0 ? choice : 1;
}

void CDiff42WizSheet::ApplyToStructure(CStructure& structure)
{
    CDiff42& job = structure.diff42;
    CPowder& pattern = structure.powder;
    CDiff42WizDiffDlg& diffraction = m_diffractionPage;

    job.energyOnly = BYTE(m_noDiffraction != 0);
    // The expert parameters may replace profile type, step and width, so this must run before
    // those three are copied to the pattern.
    TakeProfileFromExtraParams(diffraction, m_extraParams.get());

    pattern.twoThetaMin = diffraction.m_patternRange[0];
    pattern.twoThetaMax = diffraction.m_patternRange[1];
    job.twoThetaMin = diffraction.m_engineRange[0];
    job.twoThetaMax = diffraction.m_engineRange[1];
    // Job and pattern each hold a radiation code; both are written so that they agree.
    job.radiationCode = SHORT(diffraction.m_radiationCode);
    pattern.radiationCode = SHORT(diffraction.m_radiationCode);
    pattern.lambda1 = float(diffraction.m_wavelength);
    pattern.dataFormat = SHORT(diffraction.m_dataFormat);
    pattern.imax1000 = SHORT(diffraction.m_imax1000 ? 1 : 0);
    pattern.profileType = SHORT(diffraction.m_profileType);
    pattern.pvWeight = diffraction.m_pvWeight;
    pattern.twoThetaStep = diffraction.m_twoThetaStep;
    pattern.fwhm = diffraction.m_fwhm;
    pattern.baseWidth = diffraction.m_baseWidth;

    std::copy_n(diffraction.m_dumScatterX, 9, job.dummyScatterXray);
    std::copy_n(diffraction.m_dumScatterE, 9, job.dummyScatterElectron);
    job.dummyScatterNeutron = diffraction.m_dumScatterN;

    CSymmetry& symmetry = structure.symmetry;
    symmetry.code = m_spaceGroupCode;
    job.useSpaceGroup = SHORT(m_spaceGroupCode > 100);
    // Filters left from the former space group would act on the operators of the new one, so they
    // are cleared before SetSpaceGroup sets it up.
    std::fill(std::begin(symmetry.operatorFilter), std::end(symmetry.operatorFilter), 0);
    std::fill(std::begin(symmetry.centringFilter), std::end(symmetry.centringFilter), 0);
    symmetry.SetSpaceGroup();

    CCell& cell = structure.cell;
    const float* v = m_cellPage.m_cell;
    cell.a = v[0], cell.b = v[1], cell.c = v[2], cell.alpha = v[3], cell.beta = v[4], cell.gamma = v[5];
    // The old standard deviations belong to the old cell values and are marked as unknown.
    cell.esdA = cell.esdB = cell.esdC = cell.esdAlpha = cell.esdBeta = cell.esdGamma = UnsetValue;
    // The metric values and the volume derive from the six parameters and have to be renewed after
    // them.
    cell.ComputeMetrics();
    structure.crystalData.volume = cell.ComputeVolume();

    job.zValue = SHORT(m_atomsPage.m_formulaUnits);
    // The sites are replaced by the page's composition. The thermal parameters of the former sites
    // no longer belong to anything and are removed, and the labels are numbered afresh.
    m_atomsPage.StoreComposition(structure.parms.sites);
    structure.parms.therms.RemoveAll();
    structure.parms.RenumberLabels();

    // AddRigidBodyParms gets nothing but the structure, so the bodies must already be in its job.
    job.rigidBodies.Copy(m_moleculePage.m_molecules);
    AddRigidBodyParms(structure);

    job.potentialKind = BYTE(PotentialKindFromIndex(m_potentialPage.m_potentialIndex));
    job.repulsionUsesCharges = BYTE(m_potentialPage.m_useCharges != 0);
    job.typePairs.Copy(m_atomTypePairs);

    const CDiff42WizOptDlg& optimisation = m_optimisationPage;
    // The texts become numbers here: "5" is stored as 5 and "0.50" as 0.5.
    job.optSpeed = SHORT(std::atoi(optimisation.m_speedText.GetString()));
    job.cfWeight = float(std::atof(optimisation.m_costBalanceText.GetString()));
    job.writeStep = m_environmentPage.m_writeStep;
    job.seed = optimisation.m_seedFrom;
    job.runCount = optimisation.m_seedTo;
    job.wizardValue2 = optimisation.m_convergenceLimit;
    job.wizardValue1 = optimisation.m_convergenceSteps;

    const CDiff42WizEnvDlg& environment = m_environmentPage;
    structure.autoBuild = environment.m_autoBuildSettings;
    structure.autoBuild.leading = environment.m_autoBuild;
    // The switch goes into the running configuration at once, while the detailed settings become
    // defaults only under the condition below.
    theConf.AutoBuild.Enable = environment.m_autoBuild;
    // The automatic settings and the structure's own choose for this run alone; only the user's
    // choice becomes the default.
    if (environment.m_autoBuildChosen)
        StoreAutoBuildDefaults(environment.m_autoBuildSettings);
    structure.bestOrientation = environment.m_bestOrientation ? -1 : 0;
    AfxGetApp()->WriteProfileInt(WizardSection, "BestOrientation", environment.m_bestOrientation);

    // The atom types are derived from the parameters, so this waits until sites and rigid bodies
    // have been entered.
    structure.atomTypes.Update(&structure.parms, structure.atomDesigns);

    CArray<CBondType>& bondTypes = structure.bondTypes.bondTypes;
    bondTypes.SetSize(m_bondTypes.GetSize());
    // The standard design is copied once. Each bond type with a negative design index then gets an
    // entry of its own in bondDesigns, so changing one later does not alter the others.
    const CBondDesign standardDesign = theResources.StandardBondDesign;
    for (INT_PTR i = 0; i < m_bondTypes.GetSize(); ++i) {
        bondTypes[i] = m_bondTypes[i];
        if (bondTypes[i].designIndex < 0)
            bondTypes[i].designIndex = structure.bondDesigns.Add(standardDesign);
    }

    job.tempFactor = float(m_tempFactor);
    job.tInit = float(m_tInit);
    // The contents are copied, not the pointer, so sheet and job keep separate objects. If the
    // wizard holds no expert parameters, the job loses its own too.
    if (m_extraParams) {
        if (!job.extraParams)
            job.extraParams = std::make_unique<CDiff42ExtraParams>();
        *job.extraParams = *m_extraParams;
    } else {
        job.extraParams.reset();
    }
    job.findSpaceGroup = m_cellPage.m_findSpaceGroup;
    AfxGetApp()->WriteProfileInt(WizardSection, "FindSpacegroup", m_cellPage.m_findSpaceGroup);

    // The file is read this late because the reader needs the cell, symmetry and wavelength set
    // above.
    if (!m_noDiffraction && diffraction.m_externalFile && !diffraction.m_filePath.IsEmpty())
        ReadExternalData(structure);
    if (!m_noDiffraction && diffraction.m_observedPeaks.GetSize() > 0 && !diffraction.m_reflectionData) {
        // Peaks are assigned anew if the cell changed or no assignment exists, and only if the
        // calculated peaks were really rebuilt. With a result of 0 or -1 the present assignment is
        // passed on as it is.
        if ((m_cellChanged || diffraction.m_assignedPeaks.GetSize() == 0) && RecalcCalculatedPeaks() > 0)
            AssignPeaks(diffraction.m_observedPeaks, diffraction.m_calcPeaks, theConf.PowderPattern.AssignEpsilon,
                        diffraction.m_assignedPeaks, TRUE);
        // Both lists receive the same rows; InitFromStructure reads them back from peakList.
        pattern.peakList.Copy(diffraction.m_assignedPeaks);
        pattern.assignedPeaks.Copy(diffraction.m_assignedPeaks);
    }
}

void CDiff42WizSheet::ReadExternalData(CStructure& structure)
{
    const CDiff42WizDiffDlg& diffraction = m_diffractionPage;
    CStdioFile file;
    // If the file cannot be opened, the pattern stays as ApplyToStructure has set it so far.
    if (!file.Open(diffraction.m_filePath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText))
        return;
    CStringArray lines;
    ReadTextLines(lines, file);
    CPowder& pattern = structure.powder;
    const BYTE options = BYTE((diffraction.m_skipInvalid ? ReadSkipUnconvertible : 0) |
                              (diffraction.m_skipZeroIntensity ? ReadSkipZeroIntensity : 0));
    // An incomplete cell is passed as null, so that the reader does not work with missing
    // parameters.
    const int result = pattern.LoadDiffractionData(
        lines, diffraction.m_dataFormat, structure.cell.IsComplete() ? &structure.cell : nullptr, &structure.symmetry,
        pattern.lambda1, TRUE, diffraction.m_mergeEquivalents, options);
    // For results from -9 to 0 the function ends here, and none of the page's values below are put
    // over what was loaded.
    if (result >= -9 && result <= 0)
        return;
    // The page's peaks carry the zero-point shift and its range the user's choice.
    if (!diffraction.m_reflectionData)
        pattern.observedPeaks.Copy(diffraction.m_observedPeaks);
    pattern.twoThetaMin = diffraction.m_patternRange[0];
    pattern.twoThetaMax = diffraction.m_patternRange[1];
    pattern.dataFormat = SHORT(diffraction.m_dataFormat);
    // The old R factor belonged to the former data and is marked as unset.
    pattern.rFactor = -999.0f;
}

int CDiff42WizSheet::RecalcCalculatedPeaks()
{
    CDiff42WizDiffDlg& diffraction = m_diffractionPage;
    // Returns 0 if the present list still holds, 1 after rebuilding it and -1 if the list could
    // not be built. The changed flag is not cleared here, so while it is set each call rebuilds.
    if (!m_cellChanged && diffraction.m_calcPeaks.GetSize() > 0)
        return 0;
    diffraction.m_calcPeaks.RemoveAll();
    diffraction.m_calcPeaks.SetSize(0, PeakGrowSize);
    float cell[6];
    GetCell(cell);
    if (BuildReflectionList(diffraction.m_patternRange, cell, m_spaceGroupCode, float(diffraction.m_wavelength),
                            diffraction.m_calcPeaks) == -8)
        return -1;
    // The assignment refers to the former calculated peaks and is dropped with them; after a
    // result of 1 the caller has to assign again. On failure the old assignment stays.
    diffraction.m_assignedPeaks.RemoveAll();
    return 1;
}

BOOL CDiff42WizSheet::RunAdvancedSettings(int firstPage, int checkPeakPositions)
{
    CDiff42AdvSheet sheet{UINT(firstPage)};
    // If the wizard has no expert parameters yet, the dialog starts from a newly made set.
    auto params = std::make_unique<CDiff42ExtraParams>();
    if (m_extraParams)
        *params = *m_extraParams;
    // A negative argument keeps the stored setting; 0 or more replaces it before the dialog opens.
    if (checkPeakPositions >= 0)
        params->check_peak_positions = checkPeakPositions;
    sheet.m_extraParams = std::move(params);
    sheet.m_diffractionPage.m_tempFactor = m_tempFactor;
    sheet.m_optimisationPage.m_tInit = m_tInit;
    // On cancelling, the edited copy is discarded, including the setting replaced above.
    if (sheet.DoModal() != IDOK)
        return FALSE;
    if (!m_extraParams)
        m_extraParams = std::make_unique<CDiff42ExtraParams>();
    *m_extraParams = *sheet.m_extraParams;
    m_tempFactor = sheet.m_diffractionPage.m_tempFactor;
    m_tInit = sheet.m_optimisationPage.m_tInit;
    // Triangles switched on or off in the dialog change the diffraction page's profile at once,
    // not only when the structure is written.
    TakeProfileFromExtraParams(m_diffractionPage, m_extraParams.get());
    return TRUE;
}
