// CDiff42WizCompAdvDlg "Place Atoms" (292): puts atoms of the wizard's composition on Wyckoff
// positions of the space group, with given or free coordinates, and sets which of position and
// coordinates the engine keeps fixed. It edits copies of the atoms page's two lists, which the
// page takes back after OK.
#pragma once

#include "model/parms.h"

#include "platform/ui/combobox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/listctrl.h"

constexpr UINT IDD_PLACE_ATOMS = 292;
constexpr UINT IDC_PLACE_TYPE = 1235;
constexpr UINT IDC_PLACE_WYCKOFF = 1253;
constexpr UINT IDC_PLACE_X = 1109;  // y and z follow
constexpr UINT IDC_PLACE_ADD = 1326;
constexpr UINT IDC_PLACE_LIST = 1139;
constexpr UINT IDC_PLACE_FIX_ALL = 1618;
constexpr UINT IDC_PLACE_FIX_WYCKOFF = 1614;  // x, y, z follow
constexpr UINT IDC_PLACE_REMOVE = 1224;
constexpr UINT IDS_PLACE_TOO_MANY = 839;

// The fix flags of a placed atom: the position and each coordinate.
constexpr BYTE FixWyckoff = 0x10;
constexpr BYTE FixX = 0x20;
constexpr BYTE FixY = 0x40;
constexpr BYTE FixZ = 0x80;

class CDiff42WizCompAdvDlg : public CDialog {
    DECLARE_DYNAMIC(CDiff42WizCompAdvDlg)
public:
    explicit CDiff42WizCompAdvDlg(CWnd* pParentWnd = nullptr);

    CArray<CParm> m_composition;
    CArray<CParm> m_placedAtoms;
    int m_spaceGroupCode = 0;
    int m_formulaUnits = 1;
    CComboBox m_types;
    CComboBox m_positions;
    CListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnPositionChosen();
    void OnEnablingChanged();
    void OnAdd();
    void OnRemove();
    void OnFixAll();
    void OnFixChanged();
    void OnListChanged(NMHDR*, LRESULT*);
    DECLARE_MESSAGE_MAP()

private:
    void AddRow(const CParm& atom);
    void ShowFixBoxes();
    int m_updatingFix = 0;  // the boxes are being set from the selection
};

// The "Fix" column of a placed atom: 'w', 'x', 'y', 'z' for each flag set, '-' for each clear.
CString FixFlagsText(BYTE flags);
