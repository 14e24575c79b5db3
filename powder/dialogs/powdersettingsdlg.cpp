/*
 * Moves powder pattern settings between a CPowder, the dialog's members and its controls.
 * LoadPowderSettings splits the radiation code into a button index and two check boxes,
 * DoDataExchange carries the members to the controls and back, and StorePowderSettings builds the
 * code again. The wavelength member stays in Å whatever unit is typed. The handlers only adjust
 * controls while the dialog is open; the members follow at the next data exchange.
 */
#include "powdersettingsdlg.h"

#include "powder/anodes.h"
#include "powder/peakassignment.h"
#include "powder/powder.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

#include <cstdio>
#include <utility>

namespace {

// Whole numbers of this size are exact in a float, so ExchangeLimit can compare with ==.
constexpr float Auto = -999.0f;
// The values are the list indices of the unit texts added in OnInitDialog, so both orders must
// stay the same.
enum WavelengthUnit { Angstroem, Nanometre, Kilovolt };

// The number a wavelength text starts with (a chosen entry reads as its wavelength).
bool ReadNumber(const CString& text, double& value)
{
    // Reading stops at the first character that is no part of the number: "1.540598 = " followed
    // by a name gives 1.540598. Text without a leading number returns false and leaves value as it
    // was.
    return std::sscanf(text.GetString(), "%lf", &value) == 1;
}

}  // namespace

IMPLEMENT_DYNAMIC(CPowderSettingsDlg, CDialog)

BEGIN_MESSAGE_MAP(CPowderSettingsDlg, CDialog)
ON_CBN_SELCHANGE(IDC_POWDER_PROFILE, &CPowderSettingsDlg::OnProfile)
ON_CBN_SELCHANGE(IDC_POWDER_UNIT, &CPowderSettingsDlg::OnUnitOrWavelength)
ON_CBN_SELCHANGE(IDC_POWDER_WAVELENGTH, &CPowderSettingsDlg::OnUnitOrWavelength)
ON_CBN_EDITCHANGE(IDC_POWDER_WAVELENGTH, &CPowderSettingsDlg::OnUnitOrWavelength)
ON_COMMAND_RANGE(IDC_POWDER_NEUTRON, IDC_POWDER_ELECTRON, &CPowderSettingsDlg::OnRadiation)
ON_COMMAND_RANGE(IDC_POWDER_XRAY, IDC_POWDER_SYNCHROTRON, &CPowderSettingsDlg::OnRadiation)
END_MESSAGE_MAP()

CPowderSettingsDlg::CPowderSettingsDlg(CWnd* parent) : CDialog(IDD_POWDER_SETTINGS, parent) {}

BOOL CPowderSettingsDlg::OnInitDialog()
{
    if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(int(IDC_POWDER_WAVELENGTH)))) {
        for (const AnodeLines& anode : AnodeTable())
            for (const auto& [wavelength, line] : {std::pair{anode.alpha1, "Ka1"}, std::pair{anode.alpha2, "Ka2"}}) {
                CString entry;
                // Below 1 Å a seventh decimal is shown, so 0.7093 appears as 0.7093000 and 1.5 as
                // 1.500000. The number must come first, because ReadNumber takes the wavelength
                // from the start of a chosen entry.
                entry.Format(wavelength < 1 ? "%9.7lf = %s-%s" : "%8.6lf = %s-%s", wavelength, anode.element, line);
                list->AddString(entry);
            }
    }
    if (auto* units = dynamic_cast<CComboBox*>(GetDlgItem(int(IDC_POWDER_UNIT)))) {
        for (const char* unit : {"Angstroem", "nm", "kV"})
            units->AddString(unit);
        // Å is the starting unit because m_wavelength is held and displayed in Å.
        units->SetCurSel(Angstroem);
    }
    if (auto* profiles = dynamic_cast<CComboBox*>(GetDlgItem(int(IDC_POWDER_PROFILE))))
        for (const char* profile : {"No profile", "Gaussian", "Lorentzian", "Pseudo-Voigt", "Intermediate Lorentzian"})
            profiles->AddString(profile);
    // The lists have to be filled by now, since loading the members selects the profile by its
    // index. EnableProfileFields comes later because it reads that selection.
    const BOOL result = CDialog::OnInitDialog();
    if (m_rangeLocked) {
        for (UINT id : {IDC_POWDER_MIN, IDC_POWDER_MAX})
            if (CWnd* field = GetDlgItem(int(id)))
                field->EnableWindow(FALSE);
    }
    EnableProfileFields();
    return result;
}

void CPowderSettingsDlg::EnableProfileFields()
{
    // The list is asked rather than m_profile, which still holds the old choice until the next
    // data exchange. Without a list the profile counts as -1, which disables the profile's number
    // fields.
    const auto* list = dynamic_cast<const CComboBox*>(GetDlgItem(int(IDC_POWDER_PROFILE)));
    const int profile = list ? list->GetCurSel() : -1;
    const auto enable = [this](UINT id, bool on) {
        if (CWnd* field = GetDlgItem(int(id)))
            field->EnableWindow(on ? TRUE : FALSE);
    };
    enable(IDC_POWDER_PROFILE, m_profileEditable);
    // Index 3 is "Pseudo-Voigt", the one profile here that uses the eta field.
    enable(IDC_POWDER_ETA, m_profileEditable && profile == 3);
    for (UINT id : {IDC_POWDER_STEP, IDC_POWDER_FWHM, IDC_POWDER_BASE})
        enable(id, m_profileEditable && profile > 0);
}

void CPowderSettingsDlg::OnProfile()
{
    EnableProfileFields();
}

void CPowderSettingsDlg::OnUnitOrWavelength()
{
    const auto* units = dynamic_cast<const CComboBox*>(GetDlgItem(int(IDC_POWDER_UNIT)));
    CWnd* energy = GetDlgItem(int(IDC_POWDER_ENERGY));
    CWnd* field = GetDlgItem(int(IDC_POWDER_WAVELENGTH));
    if (!energy || !field)
        return;
    // Stays empty for Å, for nm and for text without a number, so that an outdated conversion is
    // cleared from the energy field.
    CString shown;
    double value = 0;
    CString text;
    field->GetWindowText(text);
    if (units && units->GetCurSel() == Kilovolt && ReadNumber(text, value))
        shown = EnergyWavelengthText(value);
    energy->SetWindowText(shown);
}

void CPowderSettingsDlg::OnRadiation(UINT id)
{
    // The four button ids form two separate pairs, hence the two ranges in the message map and the
    // mapping by hand to the index order of m_radiation.
    const int chosen = id == IDC_POWDER_XRAY ? 0 : id == IDC_POWDER_SYNCHROTRON ? 1 : id == IDC_POWDER_NEUTRON ? 2 : 3;
    const auto check = [this](UINT box, bool on) {
        if (auto* button = dynamic_cast<CButton*>(GetDlgItem(int(box))))
            button->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
    };
    // Presets the correction for the chosen radiation: both boxes for laboratory X-rays, Lorentz
    // alone for synchrotron and neutrons, neither for electrons. With these presets the codes
    // become 0, 10, 11 and 32.
    check(IDC_POWDER_LORENTZ, chosen != 3);
    check(IDC_POWDER_POLARISATION, chosen == 0);
}

void CPowderSettingsDlg::ExchangeLimit(CDataExchange* pDX, UINT id, float& value)
{
    if (!m_autoAllowed) {
        DDX_Text(pDX, int(id), value);
        return;
    }
    CWnd* field = pDX->PrepareEditCtrl(int(id));
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        if (value == Auto)
            text = "auto";
        else
            text.Format("%g", double(value));
        field->SetWindowText(text);
        return;
    }
    CString text;
    field->GetWindowText(text);
    text.Trim();
    // An empty field means the same as "auto" in upper or lower case. Both must be caught before
    // DDX_Text, which expects a number.
    if (text.IsEmpty() || text.CompareNoCase("auto") == 0) {
        value = Auto;
        return;
    }
    DDX_Text(pDX, int(id), value);
}

void CPowderSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, int(IDC_POWDER_XRAY), m_radiation);
    CWnd* field = pDX->PrepareEditCtrl(int(IDC_POWDER_WAVELENGTH));
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        text.Format(m_wavelength >= 1 ? "%7.6lf" : "%8.7lf", m_wavelength);
        field->SetWindowText(text);
    } else {
        CString text;
        field->GetWindowText(text);
        double value = 0;
        if (!ReadNumber(text, value)) {
            AfxMessageBox(AFX_IDP_PARSE_REAL, MB_OK | MB_ICONEXCLAMATION);
            // Fail throws and so ends the exchange; the code below never sees a value that was not
            // read.
            pDX->Fail();
        }
        const auto* units = dynamic_cast<const CComboBox*>(GetDlgItem(int(IDC_POWDER_UNIT)));
        const int unit = units ? units->GetCurSel() : Angstroem;
        // The limit is in the typed unit, as the check comes before the conversion: 0.5 nm equals
        // the 5 Å limit, and 0.154 nm is stored as 1.54 Å.
        const double limit = unit == Nanometre ? 0.5 : unit == Kilovolt ? 10000.0 : 5.0;
        DDV_MinMaxDouble(pDX, value, 0.0, limit);
        m_wavelength = unit == Nanometre ? value * 10 : unit == Kilovolt ? WavelengthFromEnergy(value) : value;
    }
    DDX_Check(pDX, int(IDC_POWDER_LORENTZ), m_lorentz);
    DDX_Check(pDX, int(IDC_POWDER_POLARISATION), m_polarisation);
    ExchangeLimit(pDX, IDC_POWDER_MIN, m_twoThetaMin);
    ExchangeLimit(pDX, IDC_POWDER_MAX, m_twoThetaMax);
    DDX_Check(pDX, int(IDC_POWDER_SCALE1000), m_scale1000);
    DDX_CBIndex(pDX, int(IDC_POWDER_PROFILE), m_profile);
    DDX_Text(pDX, int(IDC_POWDER_ETA), m_eta);
    DDV_MinMaxFloat(pDX, m_eta, 0.0f, 1.0f);
    DDX_Text(pDX, int(IDC_POWDER_STEP), m_step);
    DDV_MinMaxFloat(pDX, m_step, 0.001f, 90.0f);
    DDX_Text(pDX, int(IDC_POWDER_FWHM), m_fwhm);
    DDV_MinMaxFloat(pDX, m_fwhm, 0.001f, 10.0f);
    DDX_Text(pDX, int(IDC_POWDER_BASE), m_baseWidth);
    DDV_MinMaxFloat(pDX, m_baseWidth, 0.0f, 100.0f);
    if (!pDX->m_bSaveAndValidate)
        if (CWnd* note = GetDlgItem(int(IDC_POWDER_NOTE)))
            note->SetWindowText(m_note);
}

int RadiationIndexFromCode(int code)
{
    // The last digit is the kind of radiation and the tens digit the correction mode. Code 11
    // gives kind 1, index 2 (neutron); code 10 gives kind 0 with mode 1, index 1 (synchrotron).
    const int kind = code % 10;
    const int lp = code / 10 % 10;
    if (kind == 1)
        return 2;
    if (kind == 2)
        return 3;
    return lp == 1 ? 1 : 0;
}

int RadiationCodeFromChoice(int index, BOOL lorentz, BOOL polarisation)
{
    // Modes are 0 for both corrections, 1 for Lorentz alone, 2 for polarisation alone and 3 for
    // neither. Electron with neither gives 10 * 3 + 2 = 32.
    const int lp = lorentz && polarisation ? 0 : lorentz ? 1 : polarisation ? 2 : 3;
    // Indices 0 and 1 share kind 0, so reading the code back tells them apart by the correction
    // mode alone.
    const int kind = index == 2 ? 1 : index == 3 ? 2 : 0;
    return 10 * lp + kind;
}

void LoadPowderSettings(CPowderSettingsDlg& d, const CPowder& p)
{
    d.m_radiation = RadiationIndexFromCode(p.radiationCode);
    const int lp = p.radiationCode / 10 % 10;
    d.m_lorentz = lp == 0 || lp == 1 ? 1 : 0;
    d.m_polarisation = lp == 0 || lp == 2 ? 1 : 0;
    d.m_wavelength = p.lambda1;
    d.m_twoThetaMin = p.twoThetaMin;
    d.m_twoThetaMax = p.twoThetaMax;
    // Any positive value ticks the box; storing writes back just 0 or 1.
    d.m_scale1000 = p.imax1000 > 0 ? 1 : 0;
    d.m_profile = p.profileType;
    d.m_eta = p.pvWeight;
    d.m_step = p.twoThetaStep;
    d.m_fwhm = p.fwhm;
    d.m_baseWidth = p.baseWidth;
    d.m_anode = p.radiationElement;
}

void StorePowderSettings(const CPowderSettingsDlg& d, CPowder& p)
{
    p.radiationCode = SHORT(RadiationCodeFromChoice(d.m_radiation, d.m_lorentz, d.m_polarisation));
    // The dialog works in double, the powder data in float, so digits beyond float precision are
    // dropped here.
    p.lambda1 = float(d.m_wavelength);
    p.twoThetaMin = d.m_twoThetaMin;
    p.twoThetaMax = d.m_twoThetaMax;
    p.imax1000 = SHORT(d.m_scale1000);
    p.profileType = SHORT(d.m_profile);
    p.pvWeight = d.m_eta;
    p.twoThetaStep = d.m_step;
    p.fwhm = d.m_fwhm;
    p.baseWidth = d.m_baseWidth;
    p.radiationElement = SHORT(d.m_anode);
}
