// CAddAtomsDlg "Add atoms" (163): atoms from chosen sites, symmetry operators and centring
// translations within ranges of whole cell translations, or from typed atom codes. OK leaves the
// choice to the calling command; "Apply" adds the atoms at once through the main window
// (WM_ADDATOMS with a request the receiver deletes) and keeps the dialog open.
// CInsertAtomDlg "Insert atom" (214): the label and fractional position of a new site in the
// centre of the selected atoms, and whether an atom is created there too.
#pragma once

#include "platform/ui/dialog.h"
#include "resources/resourceids.h"

#include <vector>

class CStructure;
struct AddAtomsRequest;

constexpr UINT IDD_ADD_ATOMS = 163;
constexpr int IDC_ADD_SITES = 1114;
constexpr int IDC_ADD_OPERATORS = 1107;
constexpr int IDC_ADD_CENTRINGS = 1108;
constexpr int IDC_ADD_RANGE = 1123;  // x min, x max, y min, y max, z min, z max
constexpr int IDC_ADD_CODES = 1132;
constexpr int IDC_ADD_RESET = 1029;
constexpr int IDC_ADD_APPLY = 1020;

constexpr UINT IDD_INSERT_ATOM = 214;
constexpr int IDC_INSERT_LABEL = 1236;
constexpr int IDC_INSERT_X = 1303;  // then Y, Z
constexpr int IDC_INSERT_CREATE = 1005;
constexpr int IDC_INSERT_NOTE = 1370;
constexpr UINT IDS_INSERT_NOTE = 933;
constexpr UINT IDS_INSERTED_SITE = 297;

class CAddAtomsDlg : public CDialog {
    DECLARE_DYNAMIC(CAddAtomsDlg)
public:
    explicit CAddAtomsDlg(CWnd* pParentWnd = nullptr);

    // The selected lines of the sites', operators' and centring translations' lists; TRUE when
    // each of the three has one.
    BOOL GatherSelections();
    // OK and Apply while each list has a selection or a code is typed.
    void UpdateButtons();
    // A request of what is chosen, for WM_ADDATOMS or the calling command, made with new.
    AddAtomsRequest* MakeRequest() const;

    CString m_codes;
    int m_range[6] = {};  // x min, x max, y min, y max, z min, z max
    CStructure* m_structure = nullptr;  // not owned
    std::vector<int> m_selected[3];  // sites, operators, centring translations

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnApply();
    void OnResetSelections();
    DECLARE_MESSAGE_MAP()

private:
    // The fields read and the selections gathered; FALSE, with message 116, when they name no atom.
    BOOL TakeChoice();
};

class CInsertAtomDlg : public CDialog {
    DECLARE_DYNAMIC(CInsertAtomDlg)
public:
    explicit CInsertAtomDlg(CWnd* pParentWnd = nullptr);

    CString m_label;
    float m_position[3] = {};
    int m_create = 1;
    CString m_note;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The insert command around its dialog. Before: the centre of the selected atoms, the label
// "Dummy" (else Dummy1, Dummy2 ...) that no site carries, the create flag set and the note;
// FALSE with fewer than two atoms selected. After OK: the generated site lying at the position,
// or else a new site with the label, and with the flag its atom. Returns the atoms created.
BOOL PrepareInsertAtom(const CStructure& structure, CInsertAtomDlg& dialog);
int InsertAtom(CStructure& structure, const CInsertAtomDlg& dialog);
