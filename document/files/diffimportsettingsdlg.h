// CDiffImportSettingsDlg: the powder pattern settings of the diffraction-data import (338): the
// radiation, its wavelength in Å, nm or as an electron energy in kV, the Lorentz and polarisation
// factors, and whether symmetry-equivalent reflections are merged. Its choices are kept in the
// settings section "Import Diffraction Data Dialog" from one import to the next.
#pragma once

#include "platform/ui/combobox.h"
#include "platform/ui/propertypage.h"

constexpr UINT IDD_DIFF_IMPORT_SETTINGS = 338;
constexpr UINT IDC_DIFF_XRAY_LAB = 1615;  // the radiation buttons, in index order
constexpr UINT IDC_DIFF_XRAY_SYNCHROTRON = 1616;
constexpr UINT IDC_DIFF_NEUTRON = 1589;
constexpr UINT IDC_DIFF_ELECTRON = 1590;
constexpr UINT IDC_DIFF_WAVELENGTH = 1586;
constexpr UINT IDC_DIFF_UNIT = 1587;
constexpr UINT IDC_DIFF_ANGSTROEM = 1621;  // the wavelength of an energy
constexpr UINT IDC_DIFF_LORENTZ = 1584;
constexpr UINT IDC_DIFF_POLARISATION = 1585;
constexpr UINT IDC_DIFF_MERGE_GROUP = 1647;
constexpr UINT IDC_DIFF_INDIVIDUAL = 1645;
constexpr UINT IDC_DIFF_MERGE = 1646;

class CDiffImportSettingsDlg : public CPropertyPage {
    DECLARE_DYNAMIC(CDiffImportSettingsDlg)
public:
    enum Radiation { XrayLaboratory, XraySynchrotron, Neutron, Electron };
    enum Unit { Angstroem, Nanometre, Kilovolt };

    // With the stored choices.
    CDiffImportSettingsDlg();
    // Stores the choices, whether the import was finished or not.
    ~CDiffImportSettingsDlg() override;

    // The radiation code's units digit is the radiation (0 X-ray, 1 neutron, 2 electron), its
    // tens digit the Lorentz-polarisation mode (0 both factors, 1 Lorentz only, 2 polarisation
    // only, 3 neither). SetRadiation shows a wavelength (Å) and code in the page's terms;
    // GetRadiation gives them back: the code always, the wavelength (Å) only when the value
    // entered is above 0, which it returns as 1 (else 0).
    void SetRadiation(double wavelength, int code);
    int GetRadiation(int& code, double& wavelength) const;

    int m_radiation = XrayLaboratory;
    double m_wavelength = 1.540598;  // in the unit shown
    int m_unit = Angstroem;
    int m_lorentz = 0;
    int m_polarisation = 0;
    int m_merge = 0;  // 1 merges symmetry-equivalent reflections and Friedel pairs

    CComboBox m_wavelengths;
    CComboBox m_units;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;

    void OnXrayLaboratory();
    void OnXraySynchrotron();
    void OnNeutron();
    void OnElectron();
    void OnWavelengthChosen();
    void OnWavelengthTyped();
    void OnUnitChosen();
    DECLARE_MESSAGE_MAP()

private:
    void PresetFactors(int lorentz, int polarisation);
    // The wavelength of the energy typed, beside it; empty when the unit is not kV.
    void ShowEnergyWavelength();
};
