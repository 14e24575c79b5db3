// CDiff42WizMolAdvDlg "Molecules" (293): the detailed editor of the wizard's molecules. Beside
// adding molecules by count it places one molecule with one of its atoms (the reference atom) at
// fractional x, y, z, fixed there or free, and allowed to rotate about that point or not. It
// edits a copy of the molecules page's list, which the page takes back after OK.
#pragma once

#include "model/base/diff42parms.h"

#include "platform/ui/combobox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/listctrl.h"

constexpr UINT IDD_PLACE_MOLECULES = 293;
constexpr UINT IDC_MOLPLACE_ADD_MODE = 1541;
constexpr UINT IDC_MOLPLACE_PLACE_MODE = 1542;
constexpr UINT IDC_MOLPLACE_IDENTIFIER = 1538;
constexpr UINT IDC_MOLPLACE_FROM_FILE = 1540;
constexpr UINT IDC_MOLPLACE_REFERENCE = 1526;
constexpr UINT IDC_MOLPLACE_X = 1109;  // y and z follow
constexpr UINT IDC_MOLPLACE_FIX_BOX = 1537;
constexpr UINT IDC_MOLPLACE_ROTATE_BOX = 1626;
constexpr UINT IDC_MOLPLACE_COUNT = 1015;
constexpr UINT IDC_MOLPLACE_SPIN = 1112;
constexpr UINT IDC_MOLPLACE_ADD = 1325;
constexpr UINT IDC_MOLPLACE_DELETE = 1223;
constexpr UINT IDC_MOLPLACE_NOTE = 1425;
constexpr UINT IDC_MOLPLACE_LIST = 1138;
constexpr UINT IDC_MOLPLACE_MORE = 1568;
constexpr UINT IDC_MOLPLACE_LESS = 1569;
constexpr UINT IDC_MOLPLACE_FIX = 1573;
constexpr UINT IDC_MOLPLACE_ROTATION = 1627;
constexpr UINT IDS_MOLPLACE_NOTE = 836;
constexpr UINT IDS_MOLPLACE_FIX = 837;
constexpr UINT IDS_MOLPLACE_UNFIX = 838;
constexpr UINT IDS_MOLPLACE_NO_ROTATION = 979;
constexpr UINT IDS_MOLPLACE_ROTATION = 980;

class CDiff42WizMolAdvDlg : public CDialog {
    DECLARE_DYNAMIC(CDiff42WizMolAdvDlg)
public:
    explicit CDiff42WizMolAdvDlg(CWnd* pParentWnd = nullptr);

    CArray<CDiff42Rigid> m_molecules;
    int m_placeMode = 0;  // 0 add by count, 1 place one molecule at a position
    int m_generalMultiplicity = 1;
    int m_changed = 0;
    CDiff42Rigid m_currentMolecule;
    int m_moleculeCount = 0;
    int m_fixPosition = 0;
    int m_allowRotation = 0;
    CComboBox m_identifiers;
    CComboBox m_reference;
    CListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnMode();
    void OnIdentifierChosen();
    void OnEnablingChanged();
    void OnFixBox();
    void OnFromFile();
    void OnAdd();
    void OnDelete();
    void OnMore();
    void OnLess();
    void OnFix();
    void OnRotation();
    void OnListChanged(NMHDR*, LRESULT*);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateEnabling();
    void UpdateListButtons();
    void WriteRow(int row);
    void FillReferenceList();
    int SelectedRow() const;
    void StepSelected(int step);
};

// The molecules page's rule for a molecule added under a new identifier: it becomes a template
// of its own beside the one it came from. Returns 1 when the identifier is new.
int StoreMoleculeTemplate(const CDiff42Rigid& molecule);
// The molecule templates' identifiers into the box, none chosen.
void AddTemplateIdentifiers(CComboBox& box);
// A copy of the template chosen in the box; a reset molecule when none is.
CDiff42Rigid ChosenTemplate(const CComboBox& box);
// The identifier the box shows: a chosen item's or what the user typed over it.
CString IdentifierOf(const CComboBox& box);
// One more (step 1) or one less (-1) of a molecule placed freely, never below none; false when
// nothing changed.
bool StepMoleculeCount(CDiff42Rigid& molecule, int step);
// The text of a molecule atom in the reference list: symbol and number, "C12".
CString RigidAtomText(const tagDIFF42RIGIDATOM& atom, int index);
