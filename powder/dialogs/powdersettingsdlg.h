// "Powder Pattern Settings": radiation, wavelength (in Å, nm or as an X-ray energy in kV), the
// Lorentz-polarisation correction, the 2Theta range ("auto" lets the calculation choose) and the
// profile. The callers move the values between the dialog and a structure's powder data
// (LoadPowderSettings, StorePowderSettings).
#pragma once

#include "platform/ui/dialog.h"

class CPowder;
class CDataExchange;

constexpr UINT IDD_POWDER_SETTINGS = 311;
constexpr UINT IDC_POWDER_XRAY = 1615;
constexpr UINT IDC_POWDER_SYNCHROTRON = 1616;
constexpr UINT IDC_POWDER_NEUTRON = 1589;
constexpr UINT IDC_POWDER_ELECTRON = 1590;
constexpr UINT IDC_POWDER_WAVELENGTH = 1586;
constexpr UINT IDC_POWDER_UNIT = 1587;
constexpr UINT IDC_POWDER_ENERGY = 1621;
constexpr UINT IDC_POWDER_LORENTZ = 1584;
constexpr UINT IDC_POWDER_POLARISATION = 1585;
constexpr UINT IDC_POWDER_MIN = 1592;
constexpr UINT IDC_POWDER_MAX = 1593;
constexpr UINT IDC_POWDER_SCALE1000 = 1607;
constexpr UINT IDC_POWDER_PROFILE = 1466;
constexpr UINT IDC_POWDER_ETA = 1047;
constexpr UINT IDC_POWDER_STEP = 1334;
constexpr UINT IDC_POWDER_FWHM = 1046;
constexpr UINT IDC_POWDER_BASE = 1048;
constexpr UINT IDC_POWDER_NOTE = 1633;
// The notes the solution wizard shows about the profile.
constexpr UINT IDS_PROFILE_LOCKED_NOTE = 1068;
constexpr UINT IDS_PROFILE_NOTE = 1069;

class CPowderSettingsDlg : public CDialog {
    DECLARE_DYNAMIC(CPowderSettingsDlg)
public:
    explicit CPowderSettingsDlg(CWnd* parent = nullptr);

    int m_radiation = 0;  // 0 laboratory X-ray, 1 synchrotron, 2 neutron, 3 electron
    double m_wavelength = 1.540598;  // Å
    int m_lorentz = 0;
    int m_polarisation = 0;
    float m_twoThetaMin = 0;  // -999: "auto"
    float m_twoThetaMax = 0;
    int m_scale1000 = 0;
    int m_profile = -1;
    float m_eta = 0.5f;
    float m_step = 0.1f;
    float m_fwhm = 0.2f;
    float m_baseWidth = 8.0f;
    CString m_note;
    int m_anode = -1;  // kept for the caller

    BOOL m_rangeLocked = FALSE;
    BOOL m_autoAllowed = TRUE;
    BOOL m_profileEditable = TRUE;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnProfile();
    void OnUnitOrWavelength();
    void OnRadiation(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void EnableProfileFields();
    void ExchangeLimit(CDataExchange* pDX, UINT id, float& value);
};

// The dialog's values from the powder data and back (radiation code, Lorentz-polarisation mode,
// wavelength, range, profile).
void LoadPowderSettings(CPowderSettingsDlg& dialog, const CPowder& powder);
void StorePowderSettings(const CPowderSettingsDlg& dialog, CPowder& powder);
// The radiation buttons' index of a radiation code, and the code of an index with the two boxes.
int RadiationIndexFromCode(int code);
int RadiationCodeFromChoice(int index, BOOL lorentz, BOOL polarisation);
