/*
 * Collects the radiation, the wavelength and the intensity factors, and translates them to and
 * from the radiation code and the wavelength in Å that the import works with. The members hold the
 * wavelength in the unit chosen on the page, so m_wavelength and m_unit belong together and
 * GetRadiation converts on the way out. The constructor loads the last choices and the destructor
 * stores them. Message handlers work on the controls alone; the members follow when DoDataExchange
 * runs. On activation a trial read by the sheet decides whether merging is offered.
 */
#include "document/files/diffimportsettingsdlg.h"

#include "document/files/diffimportsheet.h"
#include "powder/anodes.h"
#include "powder/diffractiondata.h"
#include "powder/peakassignment.h"
#include "resources/resourceids.h"

#include "platform/ui/app.h"
#include "platform/ui/ddx.h"
#include "platform/ui/stringtable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* Section = "Import Diffraction Data Dialog";
constexpr double DefaultWavelength = 1.540598;

// Both arrays are indexed by the Unit enum, so all three have to keep the same order.
constexpr const char* Units[] = {"Angstroem", "nm", "kV"};
// The largest wavelength each unit accepts.
constexpr double UnitLimits[] = {5.0, 0.5, 10000.0};

// Both formats give seven significant digits for wavelengths from 0.1 to below 10 Å: 1.540598 or
// 0.7093000. The number has to come first, since DoDataExchange and ShowEnergyWavelength read it
// from the front of the text.
CString AnodeLine(double wavelength, const char* element, const char* line)
{
    CString text;
    text.Format(wavelength >= 1 ? "%8.6lf \xC5 = %s-%s" : "%9.7lf \xC5 = %s-%s", wavelength, element, line);
    return text;
}

// The relativistic energy (keV) of an electron of the wavelength (Å).
double EnergyFromWavelength(double wavelength)
{
    const double metres = wavelength * 1e-10;
    // The root is the electron's total energy in eV, from which its rest energy of about
    // 510999.098 eV is taken; the added term is the square of that rest energy. For 0.0251 Å the
    // total is about 710700 eV, which leaves about 199.7 keV.
    return (std::sqrt(3.945342497831813e-50 / (metres * metres * 1.6021e-19 * 1.6021e-19) + 261120078287.91086) -
            510999.0981282754) *
           0.001;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDiffImportSettingsDlg, CPropertyPage)

BEGIN_MESSAGE_MAP(CDiffImportSettingsDlg, CPropertyPage)
ON_BN_CLICKED(IDC_DIFF_XRAY_LAB, &CDiffImportSettingsDlg::OnXrayLaboratory)
ON_BN_CLICKED(IDC_DIFF_XRAY_SYNCHROTRON, &CDiffImportSettingsDlg::OnXraySynchrotron)
ON_BN_CLICKED(IDC_DIFF_NEUTRON, &CDiffImportSettingsDlg::OnNeutron)
ON_BN_CLICKED(IDC_DIFF_ELECTRON, &CDiffImportSettingsDlg::OnElectron)
ON_CBN_SELCHANGE(IDC_DIFF_WAVELENGTH, &CDiffImportSettingsDlg::OnWavelengthChosen)
ON_CBN_EDITCHANGE(IDC_DIFF_WAVELENGTH, &CDiffImportSettingsDlg::OnWavelengthTyped)
ON_CBN_SELCHANGE(IDC_DIFF_UNIT, &CDiffImportSettingsDlg::OnUnitChosen)
END_MESSAGE_MAP()

CDiffImportSettingsDlg::CDiffImportSettingsDlg() : CPropertyPage(IDD_DIFF_IMPORT_SETTINGS)
{
    CWinApp* app = AfxGetApp();
    m_radiation = int(app->GetProfileInt(Section, "Radiation type", XrayLaboratory));
    CString defaultText;
    defaultText.Format("%9.7lf", DefaultWavelength);
    // The wavelength is stored as text and refers to the stored unit; text that does not start
    // with a number gives 0, which DoDataExchange refuses.
    m_wavelength = std::atof(app->GetProfileString(Section, "Wavelength", defaultText));
    m_unit = int(app->GetProfileInt(Section, "Wavelength unit", Angstroem));
    m_lorentz = int(app->GetProfileInt(Section, "Lorentz", 0));
    m_polarisation = int(app->GetProfileInt(Section, "Polarisation", 0));
    m_merge = int(app->GetProfileInt(Section, "Merge Reflections", 0));
}

CDiffImportSettingsDlg::~CDiffImportSettingsDlg()
{
    CWinApp* app = AfxGetApp();
    app->WriteProfileInt(Section, "Radiation type", m_radiation);
    CString text;
    text.Format("%10.8lf", m_wavelength);
    app->WriteProfileString(Section, "Wavelength", text);
    app->WriteProfileInt(Section, "Wavelength unit", m_unit);
    app->WriteProfileInt(Section, "Lorentz", m_lorentz);
    app->WriteProfileInt(Section, "Polarisation", m_polarisation);
    app->WriteProfileInt(Section, "Merge Reflections", m_merge);
}

void CDiffImportSettingsDlg::SetRadiation(double wavelength, int code)
{
    // Code 12 splits into units 2 and tens 1: electrons with the Lorentz factor only. X-rays have
    // the units digit 0 whatever their source, so the tens digit decides: 1 selects the
    // synchrotron, anything else the laboratory.
    const int units = code % 10;
    const int tens = code / 10 % 10;
    if (units >= 1)
        m_radiation = units + 1;
    else
        m_radiation = tens == 1 ? XraySynchrotron : XrayLaboratory;
    // The unit on the page is kept and the value converted to it, so 1.540598 Å becomes 0.1540598
    // when nm is chosen.
    if (m_unit == Nanometre)
        m_wavelength = wavelength * 0.1;
    else if (m_unit == Kilovolt)
        m_wavelength = EnergyFromWavelength(wavelength);
    else
        m_wavelength = wavelength;
    m_lorentz = tens == 0 || tens == 1 ? 1 : 0;
    m_polarisation = tens == 0 || tens == 2 ? 1 : 0;
}

int CDiffImportSettingsDlg::GetRadiation(int& code, double& wavelength) const
{
    int lp = 3;
    if (m_lorentz && m_polarisation)
        lp = 0;
    else if (m_lorentz)
        lp = 1;
    else if (m_polarisation)
        lp = 2;
    // Laboratory and synchrotron both give the units digit 0, neutrons 1 and electrons 2. A
    // synchrotron with the Lorentz factor only gives 0 + 10 * 1 = 10.
    code = (m_radiation == XrayLaboratory ? 0 : m_radiation - 1) + 10 * lp;
    // The caller's wavelength is left untouched here, so it should be initialised before the call.
    if (!(m_wavelength > 0))
        return 0;
    if (m_unit == Nanometre)
        wavelength = m_wavelength * 10;
    else if (m_unit == Kilovolt)
        wavelength = WavelengthFromEnergy(m_wavelength);
    else
        wavelength = m_wavelength;
    return 1;
}

BOOL CDiffImportSettingsDlg::OnInitDialog()
{
    // The lists are filled before the base class runs, because its OnInitDialog transfers the
    // members to the controls and the unit can be selected by index only once its entries exist.
    m_wavelengths.SubclassDlgItem(IDC_DIFF_WAVELENGTH, this);
    m_units.SubclassDlgItem(IDC_DIFF_UNIT, this);
    for (const AnodeLines& anode : AnodeTable()) {
        m_wavelengths.AddString(AnodeLine(anode.alpha1, anode.element, "Ka1"));
        m_wavelengths.AddString(AnodeLine(anode.alpha2, anode.element, "Ka2"));
    }
    for (const char* unit : Units)
        m_units.AddString(unit);
    return CPropertyPage::OnInitDialog();
}

void CDiffImportSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_DIFF_XRAY_LAB, m_radiation);
    // The unit is transferred before the wavelength, whose upper limit depends on it.
    DDX_CBIndex(pDX, IDC_DIFF_UNIT, m_unit);
    if (pDX->m_bSaveAndValidate) {
        // An anode line's text begins with its wavelength.
        CString text;
        pDX->PrepareEditCtrl(IDC_DIFF_WAVELENGTH)->GetWindowText(text);
        // Reading stops at the first character that is not part of the number, so "1.540598 Å =
        // Cu-Ka1" gives 1.540598. Fail throws, so nothing after it runs.
        if (std::sscanf(text.GetString(), "%lf", &m_wavelength) != 1) {
            AfxMessageBox(AFX_IDP_PARSE_REAL);
            pDX->Fail();
        }
        // An empty selection gives the index -1, which must not reach UnitLimits; the limit for Å
        // is used instead.
        const int unit = m_unit >= Angstroem && m_unit <= Kilovolt ? m_unit : Angstroem;
        DDV_MinMaxDouble(pDX, m_wavelength, 0.0, UnitLimits[unit]);
        // Nothing converts with a wavelength of 0, which the range allows.
        if (!(m_wavelength > 0)) {
            AfxMessageBox("The wavelength must be above 0.", MB_OK | MB_ICONEXCLAMATION);
            pDX->Fail();
        }
    } else {
        DDX_Text(pDX, IDC_DIFF_WAVELENGTH, m_wavelength);
        SetDlgItemText(IDC_DIFF_ANGSTROEM, m_unit == Kilovolt ? EnergyWavelengthText(m_wavelength) : CString());
    }
    DDX_Check(pDX, IDC_DIFF_LORENTZ, m_lorentz);
    DDX_Check(pDX, IDC_DIFF_POLARISATION, m_polarisation);
    DDX_Radio(pDX, IDC_DIFF_INDIVIDUAL, m_merge);
}

BOOL CDiffImportSettingsDlg::OnSetActive()
{
    const BOOL shown = CPropertyPage::OnSetActive();
    // A trial read tells whether the reflections have equivalents to merge.
    auto* sheet = static_cast<CDiffImportSheet*>(GetParent());
    const int result = sheet->TrialRead();
    // Any other result disables both merge buttons, including the -1 that TrialRead returns
    // without a complete cell and a known space group.
    const bool equivalents = result == -16 || result == -17;
    CString note;
    note.LoadString(equivalents ? IDS_DIFF_EQUIVALENTS_FOUND : IDS_DIFF_NO_EQUIVALENTS);
    SetDlgItemText(IDC_DIFF_MERGE_GROUP, note);
    GetDlgItem(IDC_DIFF_INDIVIDUAL)->EnableWindow(equivalents);
    GetDlgItem(IDC_DIFF_MERGE)->EnableWindow(equivalents);
    sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return shown;
}

LRESULT CDiffImportSettingsDlg::OnWizardBack()
{
    auto* sheet = static_cast<CDiffImportSheet*>(GetParent());
    // The returned dialog id names the page to go to. Formats without reflections bypass the cell
    // page, as does a sheet that has none.
    if (IsReflectionFormat(sheet->m_format.m_format) && sheet->HasCellPage())
        return IDD_DIFF_IMPORT_CELL;
    return IDD_DIFF_IMPORT_FORMAT;
}

void CDiffImportSettingsDlg::PresetFactors(int lorentz, int polarisation)
{
    // Only the check boxes change, so the user can still alter the suggestion before the page is
    // left.
    CheckDlgButton(IDC_DIFF_LORENTZ, lorentz);
    CheckDlgButton(IDC_DIFF_POLARISATION, polarisation);
}

void CDiffImportSettingsDlg::OnXrayLaboratory()
{
    PresetFactors(1, 1);
}

void CDiffImportSettingsDlg::OnXraySynchrotron()
{
    PresetFactors(1, 0);
}

void CDiffImportSettingsDlg::OnNeutron()
{
    PresetFactors(1, 0);
}

void CDiffImportSettingsDlg::OnElectron()
{
    PresetFactors(0, 0);
}

void CDiffImportSettingsDlg::OnWavelengthChosen()
{
    // An anode line is a wavelength in Å.
    if (m_units.GetCurSel() != Angstroem) {
        // Setting the selection from code sends no CBN_SELCHANGE, so OnUnitChosen does not run and
        // the converted wavelength has to be cleared here.
        m_units.SetCurSel(Angstroem);
        SetDlgItemText(IDC_DIFF_ANGSTROEM, "");
        return;
    }
    ShowEnergyWavelength();
}

void CDiffImportSettingsDlg::OnWavelengthTyped()
{
    ShowEnergyWavelength();
}

void CDiffImportSettingsDlg::OnUnitChosen()
{
    ShowEnergyWavelength();
}

// Reads the controls and not the members, so the display keeps up with typing that has not been
// validated yet. Text without a leading number empties it.
void CDiffImportSettingsDlg::ShowEnergyWavelength()
{
    CString shown;
    if (m_units.GetCurSel() == Kilovolt) {
        CString text;
        m_wavelengths.GetWindowText(text);
        double energy = 0;
        if (std::sscanf(text.GetString(), "%lf", &energy) == 1)
            shown = EnergyWavelengthText(energy);
    }
    SetDlgItemText(IDC_DIFF_ANGSTROEM, shown);
}
