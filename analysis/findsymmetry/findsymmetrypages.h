// The three pages of the Find Symmetry wizard: the four tolerances with the slider that sets
// them together, the symmetry elements the search found, and the space group with the origin
// shift and cell transformation that the assignment and transformation found. Each page runs
// the steps of the sheet (CFindSymmetrySheet) that its Next or Finish stands for; a step that
// fails keeps the wizard on its page with the step's message and number.
#pragma once

#include "platform/gdi/gdiobjects.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/propertypage.h"
#include "platform/ui/slider.h"

class CFindSymmetrySheet;

constexpr UINT IDD_FINDSYMMETRY_START = 273;
constexpr UINT IDD_FINDSYMMETRY_LIST = 274;
constexpr UINT IDD_FINDSYMMETRY_TRAFO = 275;
constexpr UINT IDC_FINDSYMMETRY_SLIDER = 1171;
constexpr UINT IDC_FINDSYMMETRY_TOLG = 1511;
constexpr UINT IDC_FINDSYMMETRY_TOLS = 1512;
constexpr UINT IDC_FINDSYMMETRY_TOLT = 1513;
constexpr UINT IDC_FINDSYMMETRY_TOLRPSY = 1591;
constexpr UINT IDC_FINDSYMMETRY_DEFAULTS = 1517;
constexpr UINT IDC_FINDSYMMETRY_CENTRES = 1139;
constexpr UINT IDC_FINDSYMMETRY_ELEMENTS = 1138;
constexpr UINT IDC_FINDSYMMETRY_SPACEGROUP = 1369;
constexpr UINT IDC_FINDSYMMETRY_ORIGIN_X = 1021;  // 1022, 1023 y and z
constexpr UINT IDC_FINDSYMMETRY_TRAFO_FIRST = 1015;  // rows 1 and 2 from here
constexpr UINT IDC_FINDSYMMETRY_TRAFO_ROW3 = 1024;

// Messages of the failing steps, with the step's number.
constexpr UINT IDS_FINDSYMMETRY_SEARCH_FAILED = 902;
constexpr UINT IDS_FINDSYMMETRY_ASSIGNMENT_FAILED = 903;
constexpr UINT IDS_FINDSYMMETRY_TRANSFORMATION_FAILED = 904;

// The slider's positions 1 (high tolerances) to 10 (low) and the tolerances of each.
struct SymmetryTolerances {
    float tolG, tolS, tolT, tolRpsy;
};
SymmetryTolerances TolerancesOfSliderPosition(int position);
int SliderPositionOfTolG(float tolG);

class CFindSymmetryStartDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CFindSymmetryStartDlg)
public:
    CFindSymmetryStartDlg();

    CSliderCtrl m_slider;
    float m_tolG = 0.1f;
    float m_tolS = 0.5f;
    float m_tolT = 0.3f;
    float m_tolRpsy = 1.0f;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;

    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnTolGKillFocus();
    void OnDefaults();
    DECLARE_MESSAGE_MAP()

private:
    CFindSymmetrySheet& Sheet() const;
};

class CFindSymmetryListDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CFindSymmetryListDlg)
public:
    CFindSymmetryListDlg();

    CListCtrl m_centres;
    CListCtrl m_elements;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnWizardFinish() override;

private:
    CFindSymmetrySheet& Sheet() const;
};

class CFindSymmetryTrafoDlg : public CPropertyPage {
    DECLARE_DYNCREATE(CFindSymmetryTrafoDlg)
public:
    CFindSymmetryTrafoDlg();

    CString m_spaceGroup;
    float m_originShift[3] = {};
    float m_trafo[9] = {};  // row by row

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

private:
    CFindSymmetrySheet& Sheet() const;
    CFont m_boldFont;
};
