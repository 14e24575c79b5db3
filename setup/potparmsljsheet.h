// The Lennard-Jones parameter sheet: A and C of every atom-type pair (V(r) = A/r^12 - C/r^6), which
// of them the outside fit program may change, and the reference structures the fit works against,
// which also bring their own pairs. The wizard's potential page and the main window's Potential
// Parameters command open it; after OK the caller takes m_pairs back.
#pragma once

#include "setup/potparmsrepsheet.h"

#include "document/files/noteicon.h"
#include "jobs/progress/progresschart.h"
#include "model/structure.h"

#include "platform/os/process.h"

#include <functional>
#include <memory>

constexpr UINT IDD_POT_LENNARD_JONES = 278;
constexpr UINT IDD_POT_LJ_REFERENCES = 282;
constexpr UINT IDC_LJ_A = 1259;
constexpr UINT IDC_LJ_C = 1262;
constexpr UINT IDC_LJ_FIT_NONE = 1561;  // the three fit modes in order
constexpr UINT IDC_LJ_FIT_A = 1562;
constexpr UINT IDC_LJ_FIT_C = 1563;
constexpr UINT IDC_LJ_FIT = 1550;
constexpr UINT IDC_LJ_CHART = 1465;
constexpr UINT IDC_LJ_FORMULA = 1466;
constexpr UINT IDS_LJ_CAPTION = 796;
constexpr UINT IDS_LJ_PARAMETERS_FOR = 760;
constexpr UINT IDS_LJ_REFERENCE_UNREADABLE = 816;
constexpr UINT IDS_LJ_TOO_MANY_REFERENCES = 982;
constexpr UINT IDS_LJ_CANNOT_ACCEPT = 946;
constexpr UINT IDS_LJ_FIT_RUNNING_LEAVE = 824;
constexpr UINT IDS_LJ_FIT_RUNNING_CANCEL = 823;
constexpr UINT IDS_LJ_FIT_NO_PROGRAM = 817;
constexpr UINT IDS_LJ_FIT_CANNOT_WRITE_COMMAND = 818;
constexpr UINT IDS_LJ_FIT_CANNOT_WRITE_CONFIGURATION = 819;
constexpr UINT IDS_LJ_FIT_NO_REFERENCES = 820;
constexpr UINT IDS_LJ_FIT_STOP = 821;
constexpr UINT IDS_LJ_FIT_START = 822;
constexpr UINT IDS_LJ_FIT_TERMINATING = 825;
constexpr UINT IDS_LJ_FIT_ERROR = 826;
constexpr UINT IDS_LJ_FIT_WARNING = 827;
constexpr UINT IDS_LJ_FIT_NO_PROTOCOL = 828;
constexpr UINT IDS_LJ_FIT_PARTIAL_OCCUPANCY = 910;
constexpr UINT IDS_LJ_FIT_ALL_FIXED = 983;
constexpr UINT IDS_LJ_FIT_NOT_ENDING = 974;
constexpr UINT IDT_FIT_POLL = 1;
// The outside program, found beside ours.
constexpr const char* FitProgram = "fit";
constexpr int RecommendedReferences = 10;
constexpr double AnionPairA = 100000.0;

class CPotParmsLJSheet;

class CPotParmsLJDlg : public CPropertyPage {
public:
    CPotParmsLJDlg();
    ~CPotParmsLJDlg() override;

    void FillPairList();
    // The edit fields' A and C into the selected pair; 1 when there was one.
    int TakeAC();
    // The pairs that cannot be accepted (a value unset, or A = 0 between opposite charges), one
    // line each ("Na+1 - Cl-1\n"); their number.
    static int ListUnacceptablePairs(const CArray<CDiff42AtomTypePair>& pairs, CString& lines);

    // The fit: a folder of its own below the private base, the outside program "fit" copied
    // there and started on fit.fdt, polled once a second.
    BOOL MakeFitFolder();
    void OnFitParameters();
    // Asks the program to end ("fitstop") and waits for it, 30 s at most before offering to end
    // it; the next poll takes the end.
    void StopFit();
    // One poll: the progress line, the parameters so far, and the program's end.
    void PollFit();
    bool IsFitting() const { return m_fitProcess != nullptr; }

    int m_fromDocument = 0;
    CDiff42ProgressWnd m_chart;
    CNoteIcon m_formula;  // the picture of the potential's formula
    CListCtrl m_list;
    CString m_fitFolder;  // "/" ended; empty without a private base
    CString m_programFolder;  // where the fit program is found: our own program's folder
    std::unique_ptr<CChildProcess> m_fitProcess;
    int m_skipKillFocus = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void OnOK() override;
    BOOL OnQueryCancel() override;
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnPairChanged(NMHDR* header, LRESULT* result);
    void OnValueLeft();
    void OnFitMode(UINT id);
    void OnLoad();
    void OnSave();
    DECLARE_MESSAGE_MAP()

private:
    CPotParmsLJSheet& Sheet() const;
    void WriteRow(int row);
    // Writes fit.fdt and one configuration per reference; FALSE (message shown) when the fit
    // cannot start.
    BOOL PrepareFitFiles();
    // The controls the fit locks while it runs, and the button's text.
    void ShowFitting(bool fitting);
};

// The reference structures, one row per structure of a file.
class CPotParmsLJRefDlg : public CPropertyPage {
public:
    CPotParmsLJRefDlg() : CPropertyPage(IDD_POT_LJ_REFERENCES) {}

    // Lists the structures of the file not listed yet and adds their new pairs; the file's
    // structure count, -1 when it cannot be read.
    int AddReferenceFile(const CString& path);
    // The pairs of the remaining references that the sheet lacks, added again.
    void RebuildPairs();

    CListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnAdd();
    void OnRemove();
    void OnListChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CPotParmsLJSheet& Sheet() const;
    void UpdateButtons();
};

class CPotParmsLJSheet : public CPropertySheet {
public:
    explicit CPotParmsLJSheet(CWnd* parent = nullptr);

    CArray<CDiff42AtomTypePair> m_workPairs;
    CArray<CDiff42AtomTypePair> m_pairs;
    int m_selectedPair = -1;
    CArray<CPotParmsRef> m_references;
    CPotParmsLJDlg m_parametersPage;
    CPotParmsLJRefDlg m_referencesPage;
};

// A pair's unset A or C made usable: C 0, and A 100000 between two anions, else 0.
void FillUnsetLennardJones(CDiff42AtomTypePair& pair);
// The main window's Potential Parameters command on a structure's job (none without a document):
// the sheet on the job's pairs, or on the structure's own pairs with the program's values when the
// job has none. After OK with a change, beforeChange runs (the caller's undo step) and the job
// takes the pairs; returns 1 then, else 0.
int EditPotentialParameters(CStructure* structure, CWnd* parent, const std::function<void()>& beforeChange);
