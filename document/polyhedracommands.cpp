// The document's commands that build coordination polyhedra: around atoms of chosen types or
// around the selected atoms, with the dialog or with the settings of the last one, and one
// polyhedron around a group of selected atoms.
#include "pelorindoc.h"

#include "documentcommand.h"

#include "analysis/dist.h"
#include "editing/dialogs/polyhedradialogs.h"
#include "model/base/conf.h"
#include "platform/ui/stringtable.h"
#include "resources/resourceids.h"

#include <vector>

namespace {

constexpr UINT IDS_CREATED_BY_BUILD_POLYHEDRON = 657;

constexpr int UndoAddPolyhedra = 41;
constexpr int UndoAddPolyhedraNow = 42;

// Candidates for the central atom lie this much closer to the centre than the nearest ligand.
constexpr float CentreClearance = 0.1f;
constexpr int FixedSphere = 1;
constexpr int OnePolyhedron = 1;

// Held while the program runs and never stored: whether existing polyhedra are replaced, and how
// polyhedra were last built from several selected atoms.
int overwrite = 0;
int lastChoice = 0;

// The fixed sphere of the settings, or none for the generic spheres of the connectivity list.
const float* StoredWindow()
{
    return theConf.Polyhedra.SphereType == FixedSphere ? theConf.Polyhedra.FixedSphere : nullptr;
}

std::vector<int> ToVector(const CArray<int>& list)
{
    return std::vector<int>(list.GetData(), list.GetData() + list.GetSize());
}

void CopyInto(const std::vector<int>& from, CArray<int>& to)
{
    to.RemoveAll();
    for (int value : from)
        to.Add(value);
}

}  // namespace

BOOL CPelorinDoc::BuildPolyhedron()
{
    CStructure& s = m_structure;
    CArray<int> selected;
    s.SelectedIndicesOfType(ObjectAtom, selected, TRUE);
    float centre[3], fractional[3], minMax[2];
    if (selected.GetSize() < 1 || s.GetCenterOfSelectedAtoms(centre, FALSE, minMax) < 1 ||
        s.GetCenterOfSelectedAtoms(fractional, TRUE, nullptr) < 1)
        return FALSE;
    const float nearest = minMax[0];
    CBuildPolyhedronDlg dialog;
    dialog.m_structure = &s;
    s.FindNeighboursInRange(dialog.m_candidates, centre, 0.0f,
                            nearest > CentreClearance ? nearest - CentreClearance : nearest);
    dialog.m_choice = 0;
    dialog.m_epsilon = theConf.Polyhedra.Epsilon;
    dialog.m_overwrite = overwrite;
    DocumentCommand command;
    command.dialog = [&dialog] { return dialog.DoModal() == IDOK; };
    command.undoCode = UndoAddPolyhedra;
    command.store = [&] {
        theConf.Polyhedra.Epsilon = dialog.m_epsilon;
        overwrite = dialog.m_overwrite;
    };
    BOOL built = FALSE;
    command.operation = [&](CommandResult&) {
        SymmetryCode code;
        if (dialog.m_choice >= 0 && dialog.m_choice < dialog.m_candidates.GetSize()) {
            code = dialog.m_candidates[dialog.m_choice].code;
        } else {
            CString label, description;
            s.parms.MakeUniqueLabel("Dummy", label, 1);
            description.LoadString(IDS_CREATED_BY_BUILD_POLYHEDRON);
            code.parmIndex = s.AddParameterAtom(label, description, fractional);
        }
        CAtom atom;
        if (code.parmIndex < 0 || !s.InitAtomFromCode(atom, code))
            return 0;
        // The index of the atom with that code: the one shown, a revived or a new one.
        int central = -1;
        s.atoms.AddAtom(atom, &central);
        built =
            s.AddPolyhedron(central, int(selected.GetSize()), selected.GetData(), dialog.m_epsilon, dialog.m_overwrite);
        return 1;
    };
    command.centring = 1;
    command.hint = HINT_STRUCTURE_CHANGED;
    RunCommand(command);
    return built;
}

void CPelorinDoc::OnAddPolyhedra()
{
    if (!MayBuildByHand())
        return;
    CStructure& s = m_structure;
    CArray<int> selected;
    s.SelectedIndicesOfType(ObjectAtom, selected, TRUE);
    if (selected.GetSize() > 2) {
        CPolyhedraChooseDlg choose;
        choose.m_choice = lastChoice;
        if (choose.DoModal() != IDOK)
            return;
        lastChoice = choose.m_choice;
        if (choose.m_choice == OnePolyhedron) {
            BuildPolyhedron();
            return;
        }
    }
    auto& settings = theConf.Polyhedra;
    CAddPolyhedraDlg dialog;
    dialog.m_structure = &s;
    dialog.m_central = ToVector(s.build.centralTypes);
    dialog.m_ligand = ToVector(s.build.ligandTypes);
    dialog.m_sphereType = settings.SphereType == FixedSphere ? FixedSphere : 0;
    dialog.m_rmin = settings.FixedSphere[0];
    dialog.m_rmax = settings.FixedSphere[1];
    dialog.m_epsilon = settings.Epsilon;
    dialog.m_overwrite = overwrite;
    dialog.m_selectedAtoms = int(selected.GetSize());
    DocumentCommand command;
    command.dialog = [&dialog] { return dialog.DoModal() == IDOK; };
    command.undoCode = UndoAddPolyhedra;
    command.store = [&] {
        CopyInto(dialog.m_central, s.build.centralTypes);
        CopyInto(dialog.m_ligand, s.build.ligandTypes);
        settings.SphereType = dialog.m_sphereType;
        settings.FixedSphere[0] = dialog.m_rmin;
        settings.FixedSphere[1] = dialog.m_rmax;
        settings.Epsilon = dialog.m_epsilon;
        overwrite = dialog.m_overwrite;
    };
    command.progressText = IDS_ADDING_POLYHEDRA;
    command.resultText = IDS_SUCCESS_POLYHEDRA;
    // Apply only takes the dialog's values; OK builds around the selected atoms when there are any.
    command.operation = [&](CommandResult&) {
        const float window[2] = {dialog.m_rmin, dialog.m_rmax};
        const float* sphere = dialog.m_sphereType == FixedSphere ? window : nullptr;
        if (selected.IsEmpty()) {
            const CArray<int>& central = s.build.centralTypes;
            return s.AddPolyhedraAroundTypes(int(central.GetSize()), central.GetData(), sphere, dialog.m_epsilon,
                                             dialog.m_overwrite);
        }
        return s.AddPolyhedraAroundAtoms(int(selected.GetSize()), selected.GetData(), sphere, dialog.m_epsilon,
                                         dialog.m_overwrite);
    };
    command.centring = 1;
    RunCommand(command);
}

void CPelorinDoc::OnAddPolyhedraNow()
{
    CArray<int> selected;
    DocumentCommand command;
    command.manualBuilding = true;
    command.precondition = [&] { return m_structure.SelectedIndicesOfType(ObjectAtom, selected, TRUE) > 0; };
    command.undoCode = UndoAddPolyhedraNow;
    command.countsChanges = true;
    command.operation = [&](CommandResult&) {
        return m_structure.AddPolyhedraAroundAtoms(int(selected.GetSize()), selected.GetData(), StoredWindow(),
                                                   theConf.Polyhedra.Epsilon, overwrite);
    };
    command.centring = 1;
    RunCommand(command);
}
