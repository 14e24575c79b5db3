// CDisplayHideDlg: "Hide" (207) switches whole groups of the picture's objects off for the time
// being: atoms, bonds, cell edges, polyhedra, the polyhedra's front faces, atom labels, bond labels
// and user texts. "&Display all" switches every group on again and closes the dialog as OK does.
#pragma once

#include "picture/pictureoptions.h"

#include "platform/ui/dialog.h"

constexpr UINT IDD_DISPLAY_HIDE = 207;
constexpr UINT IDC_HIDE_ATOMS = 1300;
constexpr UINT IDC_HIDE_BONDS = 1293;
constexpr UINT IDC_HIDE_CELL_EDGES = 1294;
constexpr UINT IDC_HIDE_POLYHEDRA = 1295;
constexpr UINT IDC_HIDE_FRONT_FACES = 1296;
constexpr UINT IDC_HIDE_ATOM_LABELS = 1297;
constexpr UINT IDC_HIDE_BOND_LABELS = 1298;
constexpr UINT IDC_HIDE_USER_TEXTS = 1196;
constexpr UINT IDC_HIDE_DISPLAY_ALL = 1299;

class CDisplayHideDlg : public CDialog {
    DECLARE_DYNAMIC(CDisplayHideDlg)
public:
    static constexpr int SwitchCount = 8;

    explicit CDisplayHideDlg(CWnd* pParentWnd = nullptr);

    // The hide switches of the options, both ways.
    void SetSwitches(const PictureOptions& options);
    void GetSwitches(PictureOptions& options) const;

    // In the order atoms, bonds, cell edges, polyhedra, front faces, atom labels, bond labels,
    // user texts; all off in a new dialog.
    int m_hide[SwitchCount] = {};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDisplayAll();
    DECLARE_MESSAGE_MAP()
};
