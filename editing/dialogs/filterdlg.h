// CFilterDlg "Filter" (417): which sites, symmetry operators and centring translations the fills
// use. A selected line is used, an unselected one excluded; atom types select their sites, and a
// type stands selected while none of its sites is excluded. After OK the caller takes the three
// exclusion arrays (1 excluded), one entry per site, operator and centring translation.
#pragma once

#include "platform/ui/dialog.h"

#include <vector>

class CListBox;
class CStructure;

constexpr UINT IDD_FILTER = 417;
constexpr int IDC_FILTER_TYPES = 1113;
constexpr int IDC_FILTER_SITES = 1114;
constexpr int IDC_FILTER_MARK_ATOMS = 1115;
constexpr int IDC_FILTER_UNMARK_ATOMS = 1116;
constexpr int IDC_FILTER_OPERATORS = 1107;
constexpr int IDC_FILTER_CENTRINGS = 1108;
constexpr int IDC_FILTER_MARK_SYMMETRY = 1117;
constexpr int IDC_FILTER_UNMARK_SYMMETRY = 1118;
constexpr int IDC_FILTER_SELECT_ALL = 1119;

class CFilterDlg : public CDialog {
    DECLARE_DYNAMIC(CFilterDlg)
public:
    explicit CFilterDlg(CWnd* pParentWnd = nullptr);

    CStructure* m_structure = nullptr;  // not owned
    // After OK: 1 for an excluded site, operator, centring translation.
    std::vector<int> m_sites;
    std::vector<int> m_operators;
    std::vector<int> m_centrings;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnTypesChanged();
    void OnSitesChanged();
    void UpdateButtons();
    void OnMarkAtoms();
    void OnUnmarkAtoms();
    void OnMarkSymmetry();
    void OnUnmarkSymmetry();
    void OnSelectAll();
    DECLARE_MESSAGE_MAP()

private:
    CListBox& List(int id);
    void DeriveTypes();
};
