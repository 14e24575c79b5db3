// The dialogs before polyhedra are made. CPolyhedraChooseDlg "How to build polyhedra" (253): the
// selected atoms as central atoms, or one polyhedron from them. CAddPolyhedraDlg "Add polyhedra"
// (182): central and ligand atom types (while atoms are selected, a text saying that they are the
// centres stands in place of the central types), a
// generic or fixed sphere, the angle within which faces merge and whether existing polyhedra are
// replaced; its selections are remembered from one opening to the next. CBuildPolyhedronDlg
// "Build polyhedron" (254): the central atom of the one polyhedron among the atoms around the
// centre of the selection, or a new dummy atom there. "Design..." of both edits the design of
// new polyhedra, which becomes the default.
#pragma once

#include "analysis/dist.h"

#include "platform/core/array.h"
#include "platform/ui/dialog.h"

#include <vector>

class CListBox;
class CStructure;

constexpr UINT IDD_POLYHEDRA_CHOOSE = 253;
constexpr int IDC_CHOOSE_CENTRAL = 1325;  // then IDC_CHOOSE_ONE_POLYHEDRON
constexpr int IDC_CHOOSE_ONE_POLYHEDRON = 1011;
constexpr UINT IDD_ADD_POLYHEDRA = 182;
constexpr int IDC_POLY_CENTRAL_LABEL = 1397;
constexpr int IDC_POLY_CENTRAL = 1087;  // the build dialog's candidates too
constexpr int IDC_POLY_LIGAND = 1088;
constexpr int IDC_POLY_SELECTED_CENTRES = 1399;  // in the central list's place while atoms are selected
constexpr int IDC_POLY_GENERIC = 1218;  // then IDC_POLY_FIXED, the fixed sphere
constexpr int IDC_POLY_FIXED = 1011;
constexpr int IDC_POLY_RMIN = 1133;
constexpr int IDC_POLY_RMAX = 1134;
constexpr int IDC_POLY_DESIGN = 1219;
constexpr int IDC_POLY_EPSILON = 1089;
constexpr int IDC_POLY_OVERWRITE = 1210;
constexpr int IDC_POLY_APPLY = 1020;
constexpr UINT IDD_BUILD_POLYHEDRON = 254;
constexpr UINT IDS_NEW_DUMMY_ATOM = 5904;
constexpr UINT IDS_POLYHEDRON_CANDIDATE = 5905;
constexpr UINT IDS_SELECTED_CENTRES = 5906;

// The design of new polyhedra in the design sheet; after OK it becomes the default design, with
// the use of the central atom's colour. TRUE after OK.
BOOL EditNewPolyhedronDesign(const CStructure* structure);

class CPolyhedraChooseDlg : public CDialog {
    DECLARE_DYNAMIC(CPolyhedraChooseDlg)
public:
    explicit CPolyhedraChooseDlg(CWnd* pParentWnd = nullptr);

    int m_choice = 0;  // 0 central atoms, 1 one polyhedron

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CAddPolyhedraDlg : public CDialog {
    DECLARE_DYNAMIC(CAddPolyhedraDlg)
public:
    explicit CAddPolyhedraDlg(CWnd* pParentWnd = nullptr);

    int m_sphereType = -1;  // 0 generic, 1 fixed
    float m_rmin = 0;
    float m_rmax = 0;
    float m_epsilon = 0;
    int m_overwrite = 0;
    CStructure* m_structure = nullptr;  // not owned
    // The remembered lines of both lists; empty: every line.
    std::vector<int> m_central;
    std::vector<int> m_ligand;
    int m_selectedAtoms = 0;  // the number of selected atoms, which are the centres: no central list
    int m_applied = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnApply();
    void OnGeneric();
    void OnFixed();
    void OnDesign();
    DECLARE_MESSAGE_MAP()

private:
    void Remember();
};

class CBuildPolyhedronDlg : public CDialog {
    DECLARE_DYNAMIC(CBuildPolyhedronDlg)
public:
    explicit CBuildPolyhedronDlg(CWnd* pParentWnd = nullptr);

    float m_epsilon = 0;
    int m_overwrite = 0;
    CStructure* m_structure = nullptr;  // not owned
    CArray<CDist> m_candidates;  // around the centre of the selection
    int m_choice = 0;  // the number of candidates: a new dummy atom

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnDesign();
    DECLARE_MESSAGE_MAP()
};
