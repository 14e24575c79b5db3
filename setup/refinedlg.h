// CDiff42RefineDlg "Refine structure" (283): the settings of a local optimisation of the current
// structure: the cost function's balance between potential energy and diffraction data, the
// convergence criterion, the refresh rate, the automatic build of the picture from results, and
// whether only the engine's input files are written, and where. The refine command fills it from
// the structure's job data, runs it and, on Start, writes the values back (ApplyAutoBuild for the
// automatic build).
#pragma once

#include "model/bondtypes.h"
#include "model/structure.h"

#include "platform/ui/dialog.h"
#include "platform/ui/scrollbar.h"
#include "resources/resourceids.h"

constexpr int IDC_REFINE_BALANCE = 1171;
constexpr int IDC_REFINE_BALANCE_TEXT = 1511;
constexpr int IDC_REFINE_LIMIT = 1563;
constexpr int IDC_REFINE_STEPS = 1552;
constexpr int IDC_REFINE_WRITE_STEP = 1456;
constexpr int IDC_REFINE_AUTO_BUILD = 1457;
constexpr int IDC_REFINE_AUTO_SETTINGS = 1458;
constexpr int IDC_REFINE_INPUT_ONLY = 1533;
constexpr int IDC_REFINE_LOCATION = 1454;
constexpr int IDC_REFINE_SCRIPT_PATH = 1453;

class CDiff42RefineDlg : public CDialog {
    DECLARE_DYNAMIC(CDiff42RefineDlg)
public:
    explicit CDiff42RefineDlg(CWnd* pParentWnd = nullptr);

    // The automatic-build settings into the structure (and, where the user chose them, into the
    // settings store), the bond types into the structure.
    void ApplyAutoBuild(CStructure& structure) const;

    CString m_costBalanceText;  // "%3.2f"
    float m_convergenceLimit = 0;
    int m_convergenceSteps = 0;
    int m_writeStep = 0;
    int m_autoBuild = 0;
    AutoBuildSettings m_autoBuildSettings;
    bool m_autoBuildChosen = false;  // the user chose the settings in their dialog
    CStructure* m_structure = nullptr;  // not owned
    CArray<CBondType> m_bondTypes;
    int m_inputFilesOnly = 0;
    CString m_scriptPath;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnHScroll(UINT code, UINT pos, CScrollBar* control);
    void OnAutoBuild();
    void OnInputFilesOnly();
    void OnLocation();
    void OnAutoBuildSettings();
    DECLARE_MESSAGE_MAP()

private:
    void ShowLocation();
};
