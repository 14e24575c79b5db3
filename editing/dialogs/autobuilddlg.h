// CAutoBuildDlg "Auto Build Settings" (271): how the picture is built after a solution step:
// all atoms of the parameter list or a cell range first, then cell edges, bonds, coordination
// spheres (with polyhedra) around the chosen central elements, whole molecules, centring and
// adjustment. It edits the values its caller sets and reads back, and the caller's copies of the
// atom and bond types, whose bond rules "Connectivity..." edits in a restricted connectivity
// dialog; it never touches the structure.
#pragma once

#include "model/atomtypes.h"
#include "model/bondtypes.h"

#include "platform/core/array.h"
#include "platform/core/types.h"
#include "platform/ui/dialog.h"

class CStructure;
struct AutoBuildSettings;

constexpr UINT IDD_AUTO_BUILD = 271;
constexpr int IDC_AUTO_ADD_ALL = 1474;
constexpr int IDC_AUTO_FILL = 1475;
constexpr int IDC_AUTO_RANGE = 1476;  // XMin, YMin, ZMin, XMax, YMax, ZMax
constexpr int IDC_AUTO_CELL_EDGES = 1294;
constexpr int IDC_AUTO_CONNECT = 1141;
constexpr int IDC_AUTO_SPHERES = 1482;
constexpr int IDC_AUTO_CENTRAL = 1305;
constexpr int IDC_AUTO_POLYHEDRA = 1295;
constexpr int IDC_AUTO_MOLECULES = 1483;
constexpr int IDC_AUTO_CENTERING = 1484;
constexpr int IDC_AUTO_ADJUST = 1342;
constexpr int IDC_AUTO_CONNECTIVITY = 1485;
constexpr UINT IDS_NO_CENTRAL_TYPES = 744;

class CAutoBuildDlg : public CDialog {
    DECLARE_DYNAMIC(CAutoBuildDlg)
public:
    static constexpr int MaxCentralElements = 20;

    explicit CAutoBuildDlg(CWnd* pParentWnd = nullptr);

    // The structure's settings into the members and back (the central elements included); cell
    // edges and adjustment are the settings store's and stay with the caller.
    void SetSettings(const AutoBuildSettings& settings);
    void GetSettings(AutoBuildSettings& settings) const;

    float m_range[6] = {};  // x, y, z minimum, then maximum
    int m_connect = 0;
    int m_spheres = 0;
    int m_polyhedra = 0;
    int m_molecules = 0;
    int m_centering = 0;
    int m_adjust = 0;
    int m_cellEdges = 0;
    int m_addAll = 0;
    int m_fill = 0;
    CStructure* m_structure = nullptr;  // for the connectivity's distances; not owned
    CArray<CAtomType> m_atomTypes;
    CArray<CBondType> m_bondTypes;
    // Element numbers, each at most once, 0 for an empty place.
    BYTE m_centralElements[MaxCentralElements] = {};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAddAll();
    void OnFill();
    void OnSpheres();
    void OnCentralChanged();
    void OnConnectivity();
    DECLARE_MESSAGE_MAP()

private:
    void EnableRange(BOOL enable);
};
