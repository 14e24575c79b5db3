// The document's commands that set the rules of building (the building filter, the molecule cage,
// the connectivity list) and those that bond atoms by them. A change of the filter or the cage
// builds nothing: the picture only repaints its notes on the restrictions in force.
#include "pelorindoc.h"

#include "documentcommand.h"

#include "editing/dialogs/conndlg.h"
#include "editing/dialogs/filldialogs.h"
#include "editing/dialogs/filterdlg.h"
#include "model/base/conf.h"
#include "platform/ui/app.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int UndoFilter = 48;
constexpr int UndoFilterOff = 49;
constexpr int UndoConnectivity = 50;
constexpr int UndoInsertBond = 65;
constexpr int UndoMoleculeCage = 77;
constexpr int UndoMoleculeCageOff = 78;
constexpr int CageValues = 17;

void RefreshPicture()
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, ID_REFRESH_PICTURE, 0);
}

// A list of exclusion flags that does not cover every entry is not taken.
const int* FlagsFor(const std::vector<int>& flags, int entries)
{
    return entries > 0 && flags.size() == size_t(entries) ? flags.data() : nullptr;
}

// Runs a change of the rules that builds nothing: the undo step, the change, no modified flag and
// no update of the views, then the picture's notes repaint.
void ChangeRestrictions(CPelorinDoc& doc, int undoCode, const std::function<void()>& change)
{
    DocumentCommand command;
    command.undoCode = undoCode;
    command.countsChanges = true;
    command.operation = [&](CommandResult&) {
        change();
        return 0;
    };
    doc.RunCommand(command);
}

}  // namespace

void CPelorinDoc::OnFilter()
{
    CFilterDlg dialog;
    dialog.m_structure = &m_structure;
    if (dialog.DoModal() != IDOK)
        return;
    ChangeRestrictions(*this, UndoFilter, [&] {
        CSymmetry& symmetry = m_structure.symmetry;
        m_structure.parms.SetFilterFlags(FlagsFor(dialog.m_sites, int(m_structure.parms.sites.GetSize())));
        symmetry.SetFilterFlags(FlagsFor(dialog.m_operators, symmetry.operatorCount),
                                FlagsFor(dialog.m_centrings, symmetry.centringCount));
    });
    RefreshPicture();
}

void CPelorinDoc::OnFilterOff()
{
    ChangeRestrictions(*this, UndoFilterOff, [this] {
        CSymmetry& symmetry = m_structure.symmetry;
        const std::vector<int> sites(size_t(m_structure.parms.sites.GetSize()), 0);
        const std::vector<int> operators(size_t(std::max(symmetry.operatorCount, 0)), 0);
        const std::vector<int> centrings(size_t(std::max(symmetry.centringCount, 0)), 0);
        m_structure.parms.SetFilterFlags(sites.empty() ? nullptr : sites.data());
        symmetry.SetFilterFlags(operators.empty() ? nullptr : operators.data(),
                                centrings.empty() ? nullptr : centrings.data());
    });
    RefreshPicture();
}

void CPelorinDoc::OnMoleculeCage()
{
    BuildSettings& build = m_structure.build;
    CCageDlg dialog;
    dialog.m_depth = build.maxRecursionDepth;
    dialog.SetMask(build.cageMask);
    std::copy_n(build.cages, CageValues, dialog.m_values);
    if (dialog.DoModal() != IDOK)
        return;
    ChangeRestrictions(*this, UndoMoleculeCage, [&] {
        build.maxRecursionDepth = theConf.Build.MolCycles = dialog.m_depth;
        build.cageMask = theConf.Build.MolBoundMask = dialog.Mask();
        std::copy_n(dialog.m_values, CageValues, build.cages);
        std::copy_n(dialog.m_values, CageValues, theConf.Build.MolBoundaries);
    });
    RefreshPicture();
}

void CPelorinDoc::OnMoleculeCageOff()
{
    ChangeRestrictions(*this, UndoMoleculeCageOff,
                       [this] { m_structure.build.cageMask = theConf.Build.MolBoundMask = 0; });
    RefreshPicture();
}

void CPelorinDoc::OnConnectivity()
{
    CArray<CBondType>& rules = m_structure.bondTypes.bondTypes;
    CConnDlg dialog;
    dialog.m_structure = &m_structure;
    dialog.m_rules.Copy(rules);
    dialog.m_statistics = theConf.Display.HistoStatistics;
    DocumentCommand command;
    command.dialog = [&dialog] { return dialog.DoModal() == IDOK; };
    command.undoCode = UndoConnectivity;
    command.store = [&] {
        theConf.Display.HistoStatistics = dialog.m_statistics;
        // The dialog edits the entries but neither adds nor removes any; each keeps its design.
        const INT_PTR count = std::min(rules.GetSize(), dialog.m_rules.GetSize());
        for (INT_PTR i = 0; i < count; ++i) {
            const LONG design = rules[i].designIndex;
            rules[i] = dialog.m_rules[i];
            rules[i].designIndex = design;
        }
        // The next connect examines every atom against the changed rules.
        for (INT_PTR i = 0; i < m_structure.atoms.atoms.GetSize(); ++i)
            m_structure.atoms.atoms[i].flags &= WORD(~AtomShellComplete);
    };
    RunCommand(command);
}

void CPelorinDoc::OnConnectAtoms()
{
    if (MayBuildByHand())
        ConnectAtoms(&m_structure.bondTypes.bondTypes);
}

void CPelorinDoc::OnInsertBond()
{
    CArray<int> selected;
    DocumentCommand command;
    command.manualBuilding = true;
    command.precondition = [&] { return m_structure.SelectedIndicesOfType(ObjectAtom, selected, TRUE) == 2; };
    command.undoCode = UndoInsertBond;
    command.countsChanges = true;
    command.operation = [&](CommandResult&) {
        return m_structure.ConnectAtoms(2, selected.GetData(), nullptr, -1, nullptr);
    };
    command.centring = 1;
    RunCommand(command);
}
