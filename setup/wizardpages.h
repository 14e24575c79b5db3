// The pages of the structure-solution wizard (CDiff42WizSheet) with the fields that the sheet
// moves between a structure and the wizard. Each page reads and writes its sheet's shared data
// directly; the sheet fills the fields before the wizard runs and takes them back after it.
#pragma once

#include "document/files/noteicon.h"
#include "model/parms.h"
#include "model/structure.h"
#include "powder/peaks.h"
#include "resources/resourceareas.h"

#include "platform/ui/combobox.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/propertypage.h"
#include "platform/ui/slider.h"
#include "resources/resourceids.h"

// Page templates, in the wizard's order.
constexpr UINT IDD_WIZ_WELCOME = 335;
constexpr UINT IDD_WIZ_CELL = 265;
constexpr UINT IDD_WIZ_MOLECULES = 280;
constexpr UINT IDD_WIZ_ATOMS = 279;
constexpr UINT IDD_WIZ_DIFFRACTION = 264;
constexpr UINT IDD_WIZ_AUTOMATIC = 333;
constexpr UINT IDD_WIZ_POTENTIAL = 266;
constexpr UINT IDD_WIZ_OPTIMISATION = 290;
constexpr UINT IDD_WIZ_ENVIRONMENT = 267;
constexpr UINT IDD_WIZ_SUMMARY = 334;

// The title line of every page, in the sheet's bold font.
constexpr UINT IDC_WIZ_TITLE = 1041;
// Controls several pages share.
constexpr UINT IDC_WIZ_CONTENTS = 1571;  // cell contents and density; the summary's text
constexpr UINT IDC_WIZ_FILLING = 1575;  // space filling, in front of the method
constexpr UINT IDC_WIZ_FILLING_METHOD = 1576;  // the optimisation page's method, too
constexpr UINT IDC_WIZ_ADVANCED = 1628;
constexpr UINT IDC_WIZ_COUNT = 1015;
constexpr UINT IDC_WIZ_COUNT_SPIN = 1112;
constexpr UINT IDC_WIZ_ADD = 1325;
constexpr UINT IDC_WIZ_DELETE = 1223;
constexpr UINT IDC_WIZ_PICTURE = 1581;  // the page's own picture, in its right column

constexpr UINT IDC_WELCOME_TEXT = 1276;
constexpr UINT IDC_WELCOME_HIDE = 1636;
constexpr UINT IDC_WELCOME_QUICKSTART = 1641;
constexpr UINT IDC_WIZ_CELL_A = 1445;  // b, c, alpha, beta, gamma follow
constexpr UINT IDC_CELL_SPACEGROUP = 1369;
constexpr UINT IDC_CELL_CHANGE = 1531;
constexpr UINT IDC_CELL_FIND_SPACEGROUP = 1639;
constexpr UINT IDC_AUTO_AUTOMATIC = 1630;
constexpr UINT IDC_AUTO_TO_SUMMARY = 1631;
constexpr UINT IDC_AUTO_MANUAL = 1632;
constexpr UINT IDC_OPT_SEED_FROM = 1527;
constexpr UINT IDC_OPT_SEED_TO = 1528;
constexpr UINT IDC_OPT_BALANCE = 1172;
constexpr UINT IDC_OPT_BALANCE_TEXT = 1511;
constexpr UINT IDC_OPT_SPEED = 1500;
constexpr UINT IDC_OPT_SPEED_TEXT = 1510;
constexpr UINT IDC_OPT_LIMIT = 1563;
constexpr UINT IDC_OPT_STEPS = 1552;
constexpr UINT IDC_ENV_WRITE_STEP = 1456;
constexpr UINT IDC_ENV_AUTO_BUILD = 1457;
constexpr UINT IDC_ENV_AUTO_BUILD_SETTINGS = 1458;
constexpr UINT IDC_ENV_INPUT_ONLY = 1533;
constexpr UINT IDC_ENV_LOCATION = 1454;
constexpr UINT IDC_ENV_PATH = 1453;
constexpr UINT IDC_ENV_BEST_ORIENTATION = 1638;
constexpr UINT IDC_SUMMARY_WARNINGS = 1637;
constexpr UINT IDC_DIFF_DOCUMENT = 1443;
constexpr UINT IDC_DIFF_EXTERNAL = 1442;
constexpr UINT IDC_DIFF_NONE = 1582;
constexpr UINT IDC_DIFF_OPEN = 1334;
constexpr UINT IDC_DIFF_PATH = 1487;
constexpr UINT IDC_DIFF_POWDER_SETTINGS = 1392;
constexpr UINT IDC_DIFF_EDIT_PEAKS = 1595;
constexpr UINT IDC_DIFF_DUMMY_SCATTERING = 1600;
constexpr UINT IDC_DIFF_CHECK_CORRELATION = 1629;
constexpr UINT IDC_POT_REPULSION = 1507;  // the four potential buttons in index order
constexpr UINT IDC_POT_LENNARD_JONES = 1545;
constexpr UINT IDC_POT_HOFMANN = 1547;
constexpr UINT IDC_POT_NONE = 1546;
constexpr UINT IDC_POT_USE_CHARGES = 1616;
constexpr UINT IDC_POT_STATUS = 1579;
constexpr UINT IDC_POT_PICTURE = 1580;
constexpr UINT IDC_POT_EDIT = 1439;

// Messages of the pages.
constexpr UINT IDS_WIZ_START = 835;
constexpr UINT IDS_WIZ_CELL_CONTENTS = 841;  // "Unit cell contents: "
constexpr UINT IDS_WIZ_SPACE_FILLING = 842;  // "Space filling: %d%%. &Method:"
constexpr UINT IDS_WIZ_DENSITY = 853;  // " -- Density: %4.2f g/cm3"
constexpr UINT IDS_WIZ_ALL_FIXED = 908;
constexpr UINT IDS_WIZ_CELL_INCOMPLETE = 4800;
constexpr UINT IDS_WIZ_CELL_LENGTHS = 4801;
constexpr UINT IDS_WIZ_CELL_ANGLES = 4802;
constexpr UINT IDS_WIZ_NO_REFLECTIONS = 4803;
constexpr UINT IDS_WIZ_OVERFULL = 4804;
constexpr UINT IDS_WIZ_NO_DIFFRACTION_DATA = 4805;
constexpr UINT IDS_WIZ_NOTHING_TO_PLACE = 4806;
constexpr UINT IDS_WIZ_CANNOT_START = 4807;
constexpr UINT IDS_WIZ_IMPOSSIBLE_FILLING = 4820;
constexpr UINT IDS_WIZ_ANGLE_FIXED = 4821;
constexpr UINT IDS_WIZ_PARTIAL_SITES = 4822;
constexpr UINT IDS_WIZ_TRANSFORM_COUNT = 1065;
constexpr UINT IDS_WIZ_NO_WYCKOFF = 1066;
constexpr UINT IDS_WIZ_TRANSFORM_FAILED = 1067;
constexpr UINT IDS_WIZ_SCRIPT_EXISTS = 709;
constexpr UINT IDS_WIZ_FOLDER_NOT_EMPTY = 710;
constexpr UINT IDS_DIFF_CANNOT_LOAD = 724;
constexpr UINT IDS_DIFF_NO_FILE = 733;
constexpr UINT IDS_DIFF_OPEN_TITLE = 840;
constexpr UINT IDS_DIFF_OPEN_FILTER = 867;
constexpr UINT IDS_DIFF_DUMMY_NEEDED = 911;
constexpr UINT IDS_DIFF_PEAKS_BROKEN_OFF = 965;
constexpr UINT IDS_DIFF_STRONG_DEVIATION = 981;
constexpr UINT IDS_DIFF_NO_PEAK_POSITIONS = 990;
constexpr UINT IDS_DIFF_PEAKS_LEFT_OUT = 4871;
constexpr UINT IDS_DIFF_PEAKS_OUTSIDE = 4872;
constexpr UINT IDS_DIFF_PEAKS_UNMATCHED = 4873;
constexpr UINT IDS_DIFF_PEAKS_TAKEN = 4874;
constexpr UINT IDS_DIFF_PEAKS_CONTINUE = 4875;

class CDiff42WizSheet;

// The sheet's part every page of this wizard shares.
class CDiff42WizPage : public CPropertyPage {
public:
    // The page's template and the bitmap of its picture; 0 for a page without one.
    explicit CDiff42WizPage(UINT templateId, UINT pictureBitmap = 0)
        : CPropertyPage(templateId), m_pictureBitmap(pictureBitmap)
    {
    }

    CNoteIcon m_pagePicture;

protected:
    CDiff42WizSheet& Sheet() const;
    // The controls' values, the title line in the sheet's bold font and the page's picture.
    BOOL OnInitDialog() override;
    // The space-filling method box of the molecules and atoms pages: its two methods, and the
    // user's pick, which becomes the sheet's; returns it.
    void AddSpaceFillingMethods();
    int TakeSpaceFillingMethod();

private:
    UINT m_pictureBitmap;
};

// The welcome: what the structure holds now; it may be switched off for good.
class CDiff42WizWelcomeDlg : public CDiff42WizPage {
public:
    CDiff42WizWelcomeDlg() : CDiff42WizPage(IDD_WIZ_WELCOME, resources::IDB_WIZARD_PAGE) {}

    int m_hideWelcome = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnQuickstart();
    DECLARE_MESSAGE_MAP()
};

// Step 1: cell and space group.
class CDiff42WizCompDlg : public CDiff42WizPage {
public:
    CDiff42WizCompDlg() : CDiff42WizPage(IDD_WIZ_CELL, resources::IDB_CELL_PAGE) {}

    float m_cell[6] = {-999.0f, -999.0f, -999.0f, -999.0f, -999.0f, -999.0f};  // -999 an empty field
    float m_cellAtEntry[6] = {-999.0f, -999.0f, -999.0f, -999.0f, -999.0f, -999.0f};
    CString m_spaceGroupText;  // "%s (%d)": symbol, number
    int m_findSpaceGroup = 1;
    int m_spaceGroupAtEntry = 0;

    // The field's text of a code: its symbol and, in brackets, its number.
    static CString SpaceGroupText(int code);
    // Takes a typed symbol, number or code as the sheet's group and shows the group's own text;
    // FALSE, with a message when report is set, for a text that names no group.
    BOOL TakeTypedSpaceGroup(BOOL report);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnCellKillFocus(UINT id);
    void OnSpaceGroupKillFocus();
    void OnChangeSpaceGroup();
    DECLARE_MESSAGE_MAP()
};

// Step 2: molecules (rigid bodies).
class CDiff42WizMolDlg : public CDiff42WizPage {
public:
    CDiff42WizMolDlg() : CDiff42WizPage(IDD_WIZ_MOLECULES, resources::IDB_MOLECULES_PAGE) {}

    // The molecules of a file the user picks, through the conversion library; the one chosen
    // becomes the current molecule, named after the file when the file held one structure.
    void LoadMoleculeFromFile();
    // The space-filling method the user has not chosen, and the cell's contents.
    void UpdateContentsTexts();
    void FillMoleculeList();

    CArray<CDiff42Rigid> m_molecules;
    CDiff42Rigid m_currentMolecule;  // chosen or loaded, not yet added
    int m_moleculeCount = 0;
    int m_spaceFillingMethod = 0;
    int m_changed = 0;
    CComboBox m_identifiers;
    CListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnIdentifierChosen();
    void OnIdentifierTyped();
    void OnCountChanged();
    void OnFromFile();
    void OnAdd();
    void OnDelete();
    void OnMore();
    void OnLess();
    void OnPlace();
    void OnMethod();
    void OnListChanged(NMHDR*, LRESULT*);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateAddEnabling();
    void UpdateListButtons();
    void WriteRow(int row);
    void StepSelected(int step);
    // What the count per asymmetric unit makes per cell, beside the count.
    void ShowTotal(int count);
};

// Step 4: diffraction data: the document's peaks, a file's or none, with the powder settings, the
// peak assignment, the dummy atoms' scattering and the check of the peaks against the cell.
class CDiff42WizDiffDlg : public CDiff42WizPage {
public:
    CDiff42WizDiffDlg() : CDiff42WizPage(IDD_WIZ_DIFFRACTION) {}

    // The unset ends of the pattern range from the cell's largest axis spacing and the observed
    // peaks, rounded outward; 1 when it changed them.
    int RecalcTwoThetaRange();
    // The powder settings dialog on the page's values; its result.
    INT_PTR EditPowderSettings();
    // The range, radiation and profile in control 1571.
    void UpdateSettingsText();
    CString FormatSettingsText() const;
    void UpdateButtons();

    double m_wavelength = 0;
    float m_patternRange[2] = {0, 0};  // -999: the end follows the data
    float m_engineRange[2] = {-999.0f, -999.0f};  // -999: the whole pattern
    int m_radiationCode = 0;
    int m_imax1000 = 0;
    int m_profileType = 0;  // 0 stick pattern, 1 Gaussian, 2 Lorentzian, 3 pseudo-Voigt, 4 intermediate
    float m_pvWeight = 0.5f;
    float m_twoThetaStep = 0.1f;
    float m_fwhm = 0.2f;
    float m_baseWidth = 8.0f;
    double m_dumScatterX[9] = {};
    double m_dumScatterE[9] = {};
    double m_dumScatterN = 0;
    int m_dumScatterPending = 1;
    CArray<CPeakObs> m_observedPeaks;
    CArray<CPeak> m_calcPeaks;
    CArray<CPeak> m_assignedPeaks;
    int m_externalFile = 0;
    CString m_filePath;
    int m_dataFormat = -1;
    int m_reflectionData = 0;
    int m_checkCorrelation = 1;
    int m_mergeEquivalents = 0;
    int m_skipInvalid = 1;
    int m_skipZeroIntensity = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardNext() override;
    void OnDocumentOrNone();
    void OnExternalFile();
    void OnOpen();
    void OnPowderSettings();
    void OnEditPeaks();
    void OnDummyScattering();
    void OnCheckCorrelation();
    DECLARE_MESSAGE_MAP()

private:
    bool DiffractionUsed() const;
    // Back and Next, or Back alone with "&Open..." the default while a file is wanted.
    void ShowWizardButtons();
    void ShowFile();
    // Reads the file through the import wizard, proposing the filter's format; FALSE clears the
    // path.
    BOOL ReadExternalFile(int filterIndex);
    // The calculated peaks and the assignment emptied when the range or wavelength moved.
    void ForgetPeaksIfMoved(const float* range, double wavelength);
    void AssignObservedPeaks();
    // The observed peaks the assignment leaves out of the run, with their reasons; FALSE when the
    // user stays on the page to change them.
    BOOL ConfirmLeftOutPeaks();
};

// Step 5: automatic or manual settings.
class CDiff42WizAutoDlg : public CDiff42WizPage {
public:
    CDiff42WizAutoDlg() : CDiff42WizPage(IDD_WIZ_AUTOMATIC, resources::IDB_OPTIMISATION_PAGE) {}

    int m_automatic = 0;
    int m_proceedMode = 0;  // 0 to the summary, 1 through the manual pages
    int m_applied = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardNext() override;
    void OnAutomatic();
    void OnProceed();
    DECLARE_MESSAGE_MAP()
};

// Step 6: the potential, and whether every atom-type pair has its parameters.
class CDiff42WizPotDlg : public CDiff42WizPage {
public:
    CDiff42WizPotDlg() : CDiff42WizPage(IDD_WIZ_POTENTIAL, resources::IDB_POTENTIAL_PAGE) {}

    // The status text and picture; the number of pairs without parameters for the potential.
    int UpdateParameterStatus();
    // The status text of the pairs for a potential index, and the number missing.
    static int FormatParameterStatus(const CArray<CDiff42AtomTypePair>& pairs, int potentialIndex, CString& text);

    int m_potentialIndex = 0;  // 0 repulsion, 1 Lennard-Jones, 2 Hofmann, 3 none
    int m_useCharges = 0;
    CNoteIcon m_picture;  // all pairs have parameters, or some lack them

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnPotential(UINT id);
    void OnEditParameters();
    DECLARE_MESSAGE_MAP()

private:
    // Back alone while pairs miss parameters, else Back and Next.
    void ShowWizardButtons(int missing);
};

// Step 7: optimisation.
class CDiff42WizOptDlg : public CDiff42WizPage {
public:
    CDiff42WizOptDlg() : CDiff42WizPage(IDD_WIZ_OPTIMISATION, resources::IDB_OPTIMISATION_PAGE) {}

    int m_seedFrom = -1;  // -1 an empty field
    int m_seedTo = -1;
    CString m_costBalanceText;  // "%3.2f": 0 potential energy only, 1 diffraction data only
    CString m_speedText;  // 1..10
    int m_method = -1;  // 0 global, 1 local
    int m_methodChoice = -1;  // the user's last pick
    int m_localAllowed = 0;  // the composition is a complete structure
    float m_convergenceLimit = 0;
    int m_convergenceSteps = 0;
    CSliderCtrl m_speed;
    CSliderCtrl m_balance;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnMethod();
    DECLARE_MESSAGE_MAP()

private:
    void EnableConvergence();
};

// Step 8: environment.
class CDiff42WizEnvDlg : public CDiff42WizPage {
public:
    CDiff42WizEnvDlg() : CDiff42WizPage(IDD_WIZ_ENVIRONMENT, resources::IDB_WIZARD_PAGE) {}

    int m_writeStep = 500;
    int m_autoBuild = 0;
    int m_inputFilesOnly = 0;
    // The structure's switches; block holds the polyhedron-centre elements (0 ends the list).
    AutoBuildSettings m_autoBuildSettings;
    bool m_autoBuildChosen = false;  // the user chose the settings in their dialog
    CStructure* m_structure = nullptr;  // not owned
    int m_bestOrientation = 1;

    // Takes the fields and asks before the job's files would overwrite the script or other files
    // of its folder; FALSE keeps the wizard open. The sheet is given: the summary asks it of this
    // page also when the automatic settings led past it and it was never shown.
    BOOL ConfirmScriptLocation(const CDiff42WizSheet& sheet);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;
    void OnAutoBuild();
    void OnInputFilesOnly();
    void OnLocation();
    void OnAutoBuildSettings();
    DECLARE_MESSAGE_MAP()

private:
    void ShowLocation();
};

// The summary: what will run, the automatic settings' warnings, and "Start".
class CDiff42WizFinalDlg : public CDiff42WizPage {
public:
    CDiff42WizFinalDlg() : CDiff42WizPage(IDD_WIZ_SUMMARY, resources::IDB_WIZARD_PAGE) {}

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;
    void OnAdvanced();
    DECLARE_MESSAGE_MAP()

private:
    void ShowSummary();
    // The doubts about the run and the automatic settings' warning, one a line.
    void ShowWarnings();
};
