// Molecules read from a structure file of any format the conversion library reads, for the
// wizard's molecules page and its placement dialog: the file is converted into a temporary
// container unless it is one or a single structure record, each structure is read by a temporary
// document, and the structures' molecules are offered in CFileSelectMolDlg when there are several.
#pragma once

#include "model/base/diff42parms.h"
#include "model/structure.h"

#include "platform/ui/dialog.h"
#include "platform/ui/listctrl.h"

#include <functional>

constexpr UINT IDD_SELECT_MOLECULE = 288;
constexpr UINT IDC_SELECT_MOLECULE_SUMMARY = 1555;
constexpr UINT IDC_SELECT_MOLECULE_LIST = 1305;
constexpr UINT IDS_MOLECULE_FILE_TITLE = 806;
constexpr UINT IDS_MOLECULE_FILE_FILTER = 807;
constexpr UINT IDS_MOLECULE_FILE_UNKNOWN = 808;
constexpr UINT IDS_MOLECULE_FILE_NONE = 809;
constexpr UINT IDS_MOLECULE_NON_ELEMENTS = 4808;
constexpr UINT IDS_MOLECULE_UNSET_CHARGES = 4809;
constexpr UINT IDS_MOLECULE_NO_ELEMENTS = 4810;

// The choice among the molecules of a file: a summary line and one row per molecule with its
// atom and bond counts.
class CFileSelectMolDlg : public CDialog {
    DECLARE_DYNAMIC(CFileSelectMolDlg)
public:
    explicit CFileSelectMolDlg(CWnd* pParentWnd = nullptr);

    CString m_summary;
    const CArray<CDiff42Rigid>* m_molecules = nullptr;  // not owned
    int m_selection = -1;  // after OK: the first selected row, -1 for none
    CListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// Each structure of the file, read by a temporary document, handed to the visitor in file order;
// returns the number of structures, -1 for a file of no known format, 0 when the conversion yields
// nothing.
using StructureVisitor = std::function<void(CStructure&)>;
int ReadStructuresOfFile(const CString& path, const StructureVisitor& visit);
// Appends the molecules of the file's structures; returns the number of structures, -1 for a
// file of no known format, 0 when the conversion yields nothing.
int ReadMoleculesOfFile(const CString& path, CArray<CDiff42Rigid>& molecules);

// What taking a molecule from a file changed in it.
struct MoleculeCleanup {
    int nonElements = 0;  // atoms of no chemical element (lone pairs, R groups), left out
    int unsetCharges = 0;  // charges that were not set, now 0
};
// Makes a file's molecule one the job's molecule file can hold: atoms of no element are left
// out with their bonds (the rest centred again, a name that was the formula made anew), and
// unset charges become 0.
MoleculeCleanup PrepareFileMolecule(CDiff42Rigid& molecule);

// The user picks a file and, among several molecules, one of them; FALSE (the user told why,
// unless the file choice was cancelled) when none was taken. The molecule is prepared as above,
// and what that changed is told. structures receives the number of
// structures of the file.
BOOL ChooseMoleculeFromFile(CWnd* parent, CDiff42Rigid& molecule, CString& path, int& structures);
