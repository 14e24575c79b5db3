// The parameter sheets of the two-body potentials: the repulsion sheet edits DMin of every
// atom-type pair beside a histogram of the distances at which the two types occur (in reference
// structures and the distance statistics); the Lennard-Jones sheet edits A and C and which of them
// a fit may change. Both load and save potential-parameter files and may store their values as
// the program's defaults. The caller fills m_pairs, runs the sheet and after OK takes m_pairs back.
#pragma once

#include "analysis/dialogs/histogram.h"
#include "model/base/diff42parms.h"

#include "platform/ui/listctrl.h"
#include "platform/ui/propertypage.h"
#include "platform/ui/propertysheet.h"

#include <vector>

constexpr UINT IDD_POT_REPULSION = 276;
constexpr UINT IDD_POT_REPULSION_REFERENCES = 281;
constexpr UINT IDC_POT_PAIRS = 1138;
constexpr UINT IDC_POT_LOAD = 1524;
constexpr UINT IDC_POT_SAVE = 1523;
constexpr UINT IDC_POT_TO_REGISTRY = 1522;
constexpr UINT IDC_POT_PAIR_NAME = 1525;
constexpr UINT IDC_POT_DMIN = 1143;
constexpr UINT IDC_POT_DISPLAY = 1043;
constexpr UINT IDC_POT_HINT = 1425;
constexpr UINT IDC_REF_LIST = 1138;
constexpr UINT IDC_REF_ADD = 1325;
constexpr UINT IDC_REF_REMOVE = 1326;
constexpr UINT IDC_REF_RECALCULATE = 1548;
constexpr UINT IDC_REF_STATUS = 1549;
constexpr UINT IDS_POT_REPULSION_CAPTION = 791;
constexpr UINT IDS_POT_DMIN_HINT = 777;
constexpr UINT IDS_POT_OPEN_TITLE = 797;
constexpr UINT IDS_POT_SAVE_TITLE = 798;
constexpr UINT IDS_POT_CANNOT_SAVE = 759;
constexpr UINT IDS_POT_OPEN_FILTER = 761;
constexpr UINT IDS_POT_SAVE_FILTER = 762;

class CPotParmsRepSheet;

// One reference structure file: how many structures it holds, the most pairs one of them
// matched and the distances it gave.
class CPotParmsRef : public CObject {
public:
    CString m_path;
    int m_structureCount = 0;
    int m_structureIndex = 0;
    int m_matchCount = 0;
    int m_distanceCount = 0;
    int m_pairCount = 0;
};

// The parameters page: the pairs with DMin, the selected pair's DMin and its histogram.
class CPotParmsRepDlg : public CPropertyPage {
public:
    CPotParmsRepDlg() : CPropertyPage(IDD_POT_REPULSION) {}

    void FillPairList();
    void UpdateHistogram();
    // The edit field's DMin into the selected pair; whether it changed by more than 0.001.
    bool TakeDMin();

    int m_displayMode = -1;  // 0 statistics and references, 1 statistics only, 2 references only
    int m_saveToRegistry = 0;
    CHistogram m_histogram;
    CArray<float> m_calcDistances;
    CString m_statisticsFile;
    CListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnPairChanged(NMHDR* header, LRESULT* result);
    void OnDMinLeft();
    void OnDisplayMode();
    void OnLoad();
    void OnSave();
    DECLARE_MESSAGE_MAP()

private:
    CPotParmsRepSheet& Sheet() const;
    void ShowRow(int row);
};

// The reference structures, whose distances the histogram shows.
class CPotParmsRefDlg : public CPropertyPage {
public:
    CPotParmsRefDlg() : CPropertyPage(IDD_POT_REPULSION_REFERENCES) {}

    // The entry's counts from its file, the file's distances added to the sheet's pairs.
    void EvaluateReference(CPotParmsRef& entry);
    // Every pair's distances again from the remaining entries.
    void RecalculateAll();
    // Evaluates and lists a file not listed yet (names compared without case); FALSE when it was.
    BOOL AddReference(const CString& path);

    CArray<CPotParmsRef> m_references;
    CListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnAdd();
    void OnRemove();
    void OnRecalculate();
    void OnListChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CPotParmsRepSheet& Sheet() const;
    void UpdateButtons();
};

class CPotParmsRepSheet : public CPropertySheet {
public:
    explicit CPotParmsRepSheet(CWnd* parent = nullptr);

    CArray<CDiff42AtomTypePair> m_pairs;
    int m_selectedPair = -1;
    CPotParmsRepDlg m_parametersPage;
    CPotParmsRefDlg m_referencesPage;
};

// The text of a DMin, A or C value: the format's, or "?" when unset.
CString PotentialValueText(double value, const char* format);
// The string table's text.
CString LoadedText(UINT id);
// The potential-parameter file the user opens; empty after Cancel.
CString AskPotentialFileToLoad(CWnd* parent);
// Asks for a file and writes the pairs' section of the kind into it (message 759 when it fails).
void SavePotentialFile(CWnd* parent, int kind, const CArray<CDiff42AtomTypePair>& pairs);
// The reference structure files the user adds, one or several; none after Cancel.
std::vector<CString> AskReferenceFiles(CWnd* parent);
