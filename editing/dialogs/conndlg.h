// CConnDlg: "Connectivity" (166), the bond rules of a structure: one per pair of atom types, with
// the range of distances inside which two atoms of the pair are bonded and whether the pair is
// connected at all. The pairs to connect are the selected lines of the list; the range of the
// current pair is typed or dragged in the distance histogram, which shows the structure's own
// distances of the pair over the observed ones of the distance statistics. "Connect" connects
// the atoms of the open document at once (WM_CONNECTATOMS to the main window); OK connects
// nothing. The dialog works on its own copy of the rules, which the caller takes back after OK.
#pragma once

#include "analysis/dialogs/histogram.h"
#include "model/atomtypes.h"
#include "model/bondtypes.h"

#include "platform/core/array.h"
#include "platform/ui/dialog.h"
#include "platform/ui/messages.h"

class CStructure;

constexpr UINT IDD_CONNECTIVITY = 166;
constexpr int IDC_CONN_PAIRS = 1138;
constexpr int IDC_CONN_EVALUATE = 1139;
constexpr int IDC_CONN_RESET = 1029;
constexpr int IDC_CONN_CONNECT = 1141;
constexpr int IDC_CONN_SETTINGS = 1392;
constexpr int IDC_CONN_STATISTICS = 1473;
constexpr int IDC_CONN_PAIR = 1142;
constexpr int IDC_CONN_DMIN = 1143;
constexpr int IDC_CONN_DMAX = 1144;

class CConnDlg : public CDialog {
    DECLARE_DYNAMIC(CConnDlg)
public:
    explicit CConnDlg(CWnd* pParentWnd = nullptr);

    // Set by the caller before DoModal.
    CStructure* m_structure = nullptr;  // whose atoms give the distances; not owned
    const CArray<CAtomType>* m_atomTypes = nullptr;  // the rules' types; null: the structure's
    CArray<CBondType> m_rules;
    int m_statistics = 0;
    int m_restricted = 0;  // no Evaluate and Connect, statistics always on
    int m_preselectedElement = 0;

    // The rule shown in the bonding sphere, -1 for none.
    int m_current = -1;
    int m_selectedCount = 0;
    CArray<float> m_distances;
    CString m_statisticsPath;
    CHistogram m_histogram;

    // The atom types the rules refer to.
    const CArray<CAtomType>& AtomTypes() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnPairsChanged();
    void OnPairChosen();
    void OnMinimumLeft();
    void OnMaximumLeft();
    void OnMinimumDragged(NMHDR* header, LRESULT* result);
    void OnMaximumDragged(NMHDR* header, LRESULT* result);
    void OnEvaluate();
    void OnReset();
    void OnConnect();
    void OnStatistics();
    void OnSettings();
    DECLARE_MESSAGE_MAP()

private:
    CListBox& Pairs();
    CComboBox& PairChoice();
    // The list and the combo box from the rules, the current pair from the element (0 none).
    void FillLists(int element);
    // The statistics and the distances of the current pair into the histogram, redrawn.
    void ShowCurrentPair();
    void LoadStatistics();
    int CollectDistances();
    void MakeCurrent(int rule);
    // A typed or dragged bound (0 minimum, 1 maximum) into the current rule and its list line.
    void TakeBound(int which, float value);
    void TakeEnabledFromSelection();
    CString PairText(int rule) const;
};
