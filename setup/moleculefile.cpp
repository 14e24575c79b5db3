/*
 * Turns a structure file into molecules for the job. ReadStructuresOfFile brings the file into
 * container form, extracts one structure after another into a temporary record and has a
 * short-lived document read each; ReadMoleculesOfFile collects molecules through the same visitor.
 * ChooseMoleculeFromFile drives the whole path: file dialog, reading, the choice among several
 * molecules, then PrepareFileMolecule on the chosen copy. The structure a visitor receives lives
 * only during its call, so the visitor must copy what it wants to keep.
 */
#include "setup/moleculefile.h"

#include "document/documentorigin.h"
#include "document/pelorindoc.h"
#include "model/base/tables.h"
#include "model/filehelpers.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"
#include "platform/os/system.h"
#include "platform/ui/app.h"
#include "platform/ui/ddx.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/metrics.h"
#include "platform/ui/stringtable.h"

#include <vector>

namespace {

constexpr const char* FilesSection = "Files";
constexpr float UnsetCharge = -999.0f;

CString TemporaryFolderPath()
{
    char folder[MAX_PATH] = "";
    // GetTempPath returns the length it needs when the buffer is too small and 0 on failure, so a
    // result below the buffer size means that the buffer holds the path or is still empty.
    return GetTempPath(sizeof folder, folder) < sizeof folder ? CString(folder) : CString();
}

// A temporary document reads the structure record and hands its structure over; a record that
// does not read hands over nothing.
void VisitStructureOfRecord(const DocumentOrigin& origin, const char* record, const StructureVisitor& visit)
{
    CFile file;
    if (!file.Open(record, CFile::modeRead | CFile::typeBinary))
        return;
    // The visit runs inside the try block: a CException thrown by the visitor ends this structure
    // as quietly as a record that does not read.
    try {
        CArchive ar(&file, CArchive::load);
        CPelorinDoc document(origin);
        document.Serialize(ar);
        visit(document.m_structure);
    } catch (const CException&) {
    }
}

}  // namespace

// The count returned is the container's own, so it also covers structures that failed to extract
// or read and were not visited.
int ReadStructuresOfFile(const CString& path, const StructureVisitor& visit)
{
    const int format = convertentry::GetFileFormat(path);
    if (format < 0)
        return -1;
    DocumentOrigin origin;
    origin.sourcePath = path;
    origin.formatCode = format;
    const CString folder = TemporaryFolderPath();
    char record[MAX_PATH] = "";
    if (format == FormatStructureRecord) {
        origin.recordPath = path;
        origin.structureCount = 1;
        VisitStructureOfRecord(origin, path, visit);
        return 1;
    }
    char container[MAX_PATH] = "";
    if (format == FormatContainer) {
        origin.containerPath = path;
    } else {
        if (!CreateTempStructureFile(folder, container))
            return 0;
        origin.containerPath = container;
        if (convertentry::VezavodFile(format, FormatContainer, path, container) < 1) {
            DeleteFile(container);
            return 0;
        }
    }
    const int count = convertentry::GetStructureCount(origin.containerPath);
    origin.structureCount = count;
    // One temporary record serves all structures, so each has to be visited before the next
    // extraction reuses the file.
    if (count > 0 && CreateTempStructureFile(folder, record)) {
        origin.recordPath = record;
        for (int index = 0; index < count; ++index) {
            origin.structureIndex = index;
            // Success is the index itself, 0 for the first structure; one that fails is passed
            // over and the loop goes on.
            if (convertentry::ExtractStructure(index, origin.containerPath, record) == index)
                VisitStructureOfRecord(origin, record, visit);
        }
        DeleteFile(record);
    }
    // Only a converted file has a name here. When the path itself is the container, this stays
    // empty and the user's file is kept.
    if (container[0])
        DeleteFile(container);
    // A negative count becomes 0, as -1 is the answer for an unknown format.
    return std::max(count, 0);
}

int ReadMoleculesOfFile(const CString& path, CArray<CDiff42Rigid>& molecules)
{
    return ReadStructuresOfFile(path, [&](CStructure& s) { s.ExtractRigidMolecules(molecules); });
}

MoleculeCleanup PrepareFileMolecule(CDiff42Rigid& molecule)
{
    MoleculeCleanup cleanup;
    CString formula;
    molecule.GetFormula(formula);
    // Compared before atoms are dropped; afterwards the formula would no longer match a name that
    // was made from it.
    const bool namedByFormula = formula == molecule.name;
    // Maps old atom indices to new ones, with -1 for a dropped atom. For carbon, lone pair, oxygen
    // it ends as 0, -1, 1: a bond 0-2 becomes 0-1, and a bond 0-1 is left out.
    std::vector<LONG> kept(size_t(molecule.atoms.GetSize()), -1);
    CArray<tagDIFF42RIGIDATOM> atoms;
    for (INT_PTR i = 0; i < molecule.atoms.GetSize(); ++i) {
        tagDIFF42RIGIDATOM atom = molecule.atoms[i];
        // Readers give lone pairs and R groups numbers past the element table.
        if (atom.element >= ElementCount) {
            ++cleanup.nonElements;
            continue;
        }
        // A structure without oxidation numbers leaves its charges unset (-999).
        if (atom.charge == UnsetCharge) {
            atom.charge = 0;
            ++cleanup.unsetCharges;
        }
        kept[size_t(i)] = LONG(atoms.Add(atom));
    }
    if (cleanup.nonElements > 0) {
        CArray<tagDIFF42RIGIDBOND> bonds;
        for (INT_PTR i = 0; i < molecule.bonds.GetSize(); ++i) {
            tagDIFF42RIGIDBOND bond = molecule.bonds[i];
            // An index outside the old atom list counts as a dropped atom, so its bond goes as
            // well.
            const auto index = [&](LONG atom) {
                return atom >= 0 && atom < LONG(kept.size()) ? kept[size_t(atom)] : -1;
            };
            bond.atom1 = index(bond.atom1);
            bond.atom2 = index(bond.atom2);
            if (bond.atom1 >= 0 && bond.atom2 >= 0)
                bonds.Add(bond);
        }
        molecule.bonds.Copy(bonds);
        const LONG anchor = molecule.anchorAtom;
        molecule.anchorAtom = anchor >= 0 && anchor < LONG(kept.size()) ? kept[size_t(anchor)] : -1;
    }
    molecule.atoms.Copy(atoms);
    // With no atom left there is nothing to centre or name; ChooseMoleculeFromFile turns such a
    // molecule down.
    if (cleanup.nonElements > 0 && atoms.GetSize() > 0) {
        molecule.SortAndCentre();
        if (namedByFormula) {
            formula.Empty();
            molecule.GetFormula(formula);
            molecule.SetName(formula);
        }
    }
    return cleanup;
}

BOOL ChooseMoleculeFromFile(CWnd* parent, CDiff42Rigid& molecule, CString& path, int& structures)
{
    CWinApp* app = AfxGetApp();
    CString title;
    CString filter;
    title.LoadString(IDS_MOLECULE_FILE_TITLE);
    filter.LoadString(IDS_MOLECULE_FILE_FILTER);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR, filter, parent);
    // The dialog structure keeps only a pointer, so the title has to live until DoModal returns.
    dialog.m_ofn.lpstrTitle = title;
    // Filter indices count from 1, so the default is the first filter.
    dialog.m_ofn.nFilterIndex = DWORD(app->GetProfileInt(FilesSection, "OpenMolFormat", 1));
    if (dialog.DoModal() != IDOK)
        return FALSE;
    app->WriteProfileInt(FilesSection, "OpenMolFormat", int(dialog.m_ofn.nFilterIndex));
    path = dialog.GetPathName();

    CArray<CDiff42Rigid> molecules;
    structures = ReadMoleculesOfFile(path, molecules);
    if (structures < 0) {
        AfxMessageBox(FormatMessageText(IDS_MOLECULE_FILE_UNKNOWN, path.GetString()), MB_ICONEXCLAMATION);
        return FALSE;
    }
    // A single molecule is taken without asking.
    int chosen = molecules.GetSize() > 0 ? 0 : -1;
    if (molecules.GetSize() >= 2) {
        CFileSelectMolDlg choice(parent);
        choice.m_molecules = &molecules;
        choice.m_summary.Format("%s: %d structure%s, %d molecule%s total.", path.GetString(), structures,
                                structures == 1 ? "" : "s", int(molecules.GetSize()), "s");
        // OK without a selected row gives -1, raised to 0 for the first molecule; Cancel gives -1
        // and takes nothing.
        chosen = choice.DoModal() == IDOK ? std::max(choice.m_selection, 0) : -1;
    }
    if (chosen < 0) {
        AfxMessageBox(FormatMessageText(IDS_MOLECULE_FILE_NONE, path.GetString()), MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The caller's molecule is overwritten before the atom check below, so it may be left without
    // atoms when FALSE is returned.
    molecule = molecules[chosen];
    const MoleculeCleanup cleanup = PrepareFileMolecule(molecule);
    if (molecule.atoms.GetSize() == 0) {
        AfxMessageBox(FormatMessageText(IDS_MOLECULE_NO_ELEMENTS, path.GetString()), MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (cleanup.nonElements > 0)
        AfxMessageBox(FormatMessageText(IDS_MOLECULE_NON_ELEMENTS, path.GetString(), cleanup.nonElements),
                      MB_ICONINFORMATION);
    if (cleanup.unsetCharges > 0)
        AfxMessageBox(FormatMessageText(IDS_MOLECULE_UNSET_CHARGES, path.GetString(), cleanup.unsetCharges),
                      MB_ICONINFORMATION);
    return TRUE;
}

IMPLEMENT_DYNAMIC(CFileSelectMolDlg, CDialog)

CFileSelectMolDlg::CFileSelectMolDlg(CWnd* pParentWnd) : CDialog(IDD_SELECT_MOLECULE, pParentWnd) {}

void CFileSelectMolDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SELECT_MOLECULE_LIST, m_list);
    DDX_Text(pDX, IDC_SELECT_MOLECULE_SUMMARY, m_summary);
}

BOOL CFileSelectMolDlg::OnInitDialog()
{
    // The base call runs the data exchange that attaches m_list, so it has to come before any use
    // of the list.
    CDialog::OnInitDialog();
    CRect client;
    m_list.GetClientRect(&client);
    const int atoms = m_list.GetStringWidth("  Atoms  ");
    const int bonds = m_list.GetStringWidth("  Bonds  ");
    m_list.InsertColumn(0, "Identifier", LVCFMT_LEFT, client.Width() - atoms - bonds - GetSystemMetrics(SM_CXVSCROLL));
    m_list.InsertColumn(1, "Atoms", LVCFMT_LEFT, atoms);
    m_list.InsertColumn(2, "Bonds", LVCFMT_LEFT, bonds);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    if (m_molecules)
        for (INT_PTR i = 0; i < m_molecules->GetSize(); ++i) {
            const CDiff42Rigid& molecule = (*m_molecules)[i];
            // Rows are inserted in array order, so the row number OnOK stores serves as an index
            // into m_molecules.
            const int row = m_list.InsertItem(int(i), molecule.name);
            CString count;
            count.Format("%d", int(molecule.atoms.GetSize()));
            m_list.SetItemText(row, 1, count);
            count.Format("%d", int(molecule.bonds.GetSize()));
            m_list.SetItemText(row, 2, count);
        }
    return TRUE;
}

void CFileSelectMolDlg::OnOK()
{
    // Kept in a member because the list window is gone once DoModal has returned.
    m_selection = m_list.GetNextItem(-1, LVNI_SELECTED);
    CDialog::OnOK();
}
