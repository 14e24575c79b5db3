// The document's commands that remove what was built: everything, non-bonded atoms, the selected
// atoms, bonds, labels, texts, molecules, one fragment, the cell edges and the polyhedra of the
// selected atoms, and Delete, which removes every selected kind at once. Objects are marked first
// and removed by one purge; the parameter list is never touched, nor the markers at the cell's
// origin and axes.
#include "pelorindoc.h"

#include "documentcommand.h"

#include "platform/ui/cursor.h"

#include <functional>

namespace {

constexpr int UndoDestroyPolyhedra = 43;
constexpr int UndoDestroyCellEdges = 45;
constexpr int UndoDestroyAll = 67;
constexpr int UndoDestroyNonBonded = 68;
constexpr int UndoDestroyAtoms = 69;
constexpr int UndoDestroyBonds = 70;
constexpr int UndoDestroyAtomLabels = 71;
constexpr int UndoDestroyBondLabels = 72;
constexpr int UndoDestroyText = 73;
constexpr int UndoDestroyMolecules = 74;
constexpr int UndoDestroyFragment = 75;
constexpr int UndoDelete = 87;

// A destroy command under the wait cursor: the picture is updated when something went.
void Destroy(CPelorinDoc& doc, int undoCode, const std::function<int()>& destroy,
             const std::function<bool()>& precondition = {})
{
    DocumentCommand command;
    command.precondition = precondition;
    command.undoCode = undoCode;
    command.countsChanges = true;
    command.operation = [&](CommandResult&) {
        CWaitCursor wait;
        return destroy();
    };
    command.centring = 1;
    doc.RunCommand(command);
}

}  // namespace

void CPelorinDoc::OnDestroyAll()
{
    Destroy(*this, UndoDestroyAll, [this] {
        m_structure.DestroyEverything();
        return 1;
    });
}

void CPelorinDoc::OnDestroyNonBondedAtoms()
{
    Destroy(*this, UndoDestroyNonBonded, [this] { return m_structure.DestroyNonBondedAtoms(); });
}

void CPelorinDoc::OnDestroyAtoms()
{
    Destroy(
        *this, UndoDestroyAtoms, [this] { return m_structure.DestroySelectedAtoms(); },
        [this] { return m_structure.IsTypeSelected(ObjectAtom) != FALSE; });
}

void CPelorinDoc::OnDestroyBonds()
{
    Destroy(*this, UndoDestroyBonds, [this] { return m_structure.DestroySelectedBonds(); });
}

void CPelorinDoc::OnDestroyAtomLabels()
{
    Destroy(*this, UndoDestroyAtomLabels, [this] { return m_structure.DestroySelectedLabels(FALSE); });
}

void CPelorinDoc::OnDestroyBondLabels()
{
    Destroy(*this, UndoDestroyBondLabels, [this] { return m_structure.DestroySelectedLabels(TRUE); });
}

void CPelorinDoc::OnDestroyText()
{
    Destroy(*this, UndoDestroyText, [this] { return m_structure.DestroySelectedTexts(); });
}

void CPelorinDoc::OnDestroyMolecules()
{
    Destroy(*this, UndoDestroyMolecules, [this] {
        const int destroyed = m_structure.DestroySelectedMolecules();
        m_structure.ClearSelection();
        return destroyed;
    });
}

void CPelorinDoc::OnDestroyFragment()
{
    // The part beyond the bond on the side of the atom with the higher index goes.
    Destroy(*this, UndoDestroyFragment, [this] {
        CStructure& s = m_structure;
        CArray<int> selected;
        int destroyed = 0;
        if (s.SelectedIndicesOfType(ObjectAtom, selected, TRUE) == 2 && selected[0] >= FirstRealAtom &&
            selected[1] < s.atoms.atoms.GetSize()) {
            if (CBond* bond = s.FindBond(selected[0], selected[1])) {
                bond->flags |= BondHidden;
                destroyed = s.DestroyMolecule(selected[1]);
                if (destroyed > 0)
                    s.PurgeMarkedObjects();
            }
        }
        s.ClearSelection();
        return destroyed;
    });
}

void CPelorinDoc::OnDestroyCellEdges()
{
    BYTE& axes = m_structure.displayData.axesShown;
    const BYTE axesBefore = axes;
    Destroy(*this, UndoDestroyCellEdges, [&] {
        const int marked = m_structure.MarkCellEdgesDestroyed();
        const bool changed = marked > 0 || axes != axesBefore;
        axes = axesBefore;
        return changed ? 1 : 0;
    });
}

void CPelorinDoc::OnDestroyPolyhedra()
{
    CArray<int> selected;
    Destroy(
        *this, UndoDestroyPolyhedra,
        [&] { return m_structure.DestroyPolyhedraOfAtoms(int(selected.GetSize()), selected.GetData()); },
        [&] { return m_structure.SelectedIndicesOfType(ObjectAtom, selected, TRUE) > 0; });
}

void CPelorinDoc::OnDeleteObjects()
{
    Destroy(*this, UndoDelete, [this] {
        m_structure.DeleteSelectedObjects();
        return 1;
    });
}
