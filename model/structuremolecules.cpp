/*
 * Grows, completes, deletes and exports molecules by following bonds between picture atoms. Growth
 * goes outward in rounds from a start atom, adding bonded neighbours until none is new, a limit is
 * met or the user cancels. The commands that grow many molecules prepare the bond search extent
 * and one shared code index first, then tally each growth into a common result code. Deletion,
 * export and the completion of selected atoms instead begin with a walk over the bonds already
 * present, which skips hidden atoms and bonds and changes nothing itself.
 */
#include "structure.h"

#include "atomcodeindex.h"
#include "reachedimages.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/progress.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int MaxFrontier = CStructure::MaxNeighbours;

const char CompleteOverflowMessage[] =
    "Complete fragments:\nMaximum recursion depth encountered!\nThe molecule(s) to be completed may be still "
    "incomplete.\nIf the structure is not polymeric, you should call this function again.";
const char DeleteOverflowMessage[] =
    "Delete molecule:\nMaximum recursion depth encountered!\nThe molecule(s) to be deleted may be still left in "
    "parts.\nIf the structure is not polymeric, you should call this function again to remove the residual parts.";

// The tally of a molecule-growing command and the result it reports.
struct MoleculeTally {
    int atoms = 0;
    int molecules = 0;
    bool created = false;
    bool cancelled = false;
    bool lastLimit = false;

    // One growth that was not cancelled: its limit flag is the last one.
    void Count(int grown, BOOL limit)
    {
        // The flag is stored before the early return, so a later growth that adds nothing still
        // clears the limit left by an earlier one.
        lastLimit = limit != FALSE;
        if (grown <= 0)
            return;
        atoms += grown;
        created = true;
        // A growth cut off by a limit adds its atoms to the tally but is not counted as a
        // molecule.
        if (!limit)
            ++molecules;
    }
    // Fills both counts in every case. The result is 0 when nothing was created, even after a
    // cancel, then -2 for a cancel, -1 when the last growth met a limit, and otherwise the number
    // of molecules.
    int Result(int& atomCount, int& moleculeCount) const
    {
        atomCount = atoms;
        moleculeCount = molecules;
        if (!created)
            return 0;
        if (cancelled)
            return -2;
        return lastLimit ? -1 : molecules;
    }
};

}  // namespace

// Serves a single growth by preparing the extent and index itself; the loops below call the other
// overload so that this work is done once.
int CStructure::GrowMolecule(int start, BOOL& limitReached, BOOL& cancelled)
{
    ComputeBondSearchExtent();
    CAtomCodeIndex index(atoms);
    return GrowMolecule(start, limitReached, cancelled, index, IsBuildFilterActive() != FALSE);
}

// Grows breadth first: each round's new atoms form the next frontier. The returned total leaves
// out the start atom, and after a cancel it still holds the atoms of the finished rounds.
int CStructure::GrowMolecule(int start, BOOL& limitReached, BOOL& cancelled, CAtomCodeIndex& index, bool filterActive,
                             const CReachedImages* known)
{
    limitReached = FALSE;
    cancelled = FALSE;
    std::vector<int> frontier{start}, next;
    int added[MaxNeighbours];
    int depth = 0;
    int total = 0;
    while (depth < build.maxRecursionDepth) {
        if (CurrentProgress().UpdateCountPanes(TRUE)) {
            cancelled = TRUE;
            break;
        }
        next.clear();
        for (const int atom : frontier) {
            const int reported =
                AddBondedNeighbours(atom, added, 1, 0, nullptr, 0, nullptr, nullptr, index, filterActive, known);
            // The reported count is clamped to the size of the added buffer, and a round's
            // frontier stops at MaxFrontier entries.
            for (int k = 0; k < std::min(reported, int(MaxNeighbours)) && int(next.size()) < MaxFrontier; ++k)
                next.push_back(added[k]);
        }
        total += int(next.size());
        if (next.empty())
            break;
        // A full frontier counts as a limit even if it was filled exactly, because further
        // neighbours may have been dropped.
        if (int(next.size()) == MaxFrontier) {
            limitReached = TRUE;
            break;
        }
        frontier.swap(next);
        ++depth;
    }
    // Only the loop condition leads here with the depth used up. With a maximum of 2, two rounds
    // that both found atoms set the flag without testing whether a third would find more.
    if (depth >= build.maxRecursionDepth)
        limitReached = TRUE;
    return total;
}

// Places one atom for each unfiltered site that has no visible atom, and grows a molecule from it.
// If sites 0 and 1 are bonded and the growth from 0 reaches 1, site 1 is then present and starts
// no second molecule.
int CStructure::GenerateMolecules(int& atomCount, int& moleculeCount)
{
    ComputeBondSearchExtent();
    CAtomCodeIndex index(atoms);
    MoleculeTally tally;
    const bool filterActive = IsBuildFilterActive() != FALSE;
    const INT_PTR siteCount = parms.sites.GetSize();
    // Sites with a visible atom, kept up to date with the atoms the growths append.
    std::vector<bool> present(size_t(siteCount), false);
    // Lives outside the site loop so that each atom is read once in the whole run; this relies on
    // growths appending at the end of the array.
    INT_PTR scanned = FirstRealAtom;
    for (INT_PTR p = 0; p < siteCount; ++p) {
        if (CurrentProgress().StepProgress(int(p), int(siteCount), tally.molecules, tally.atoms) < 0) {
            tally.cancelled = true;
            break;
        }
        // Must run before the test of present below, since the previous growth may just have
        // placed an atom of this site.
        for (; scanned < atoms.atoms.GetSize(); ++scanned) {
            const CAtom& atom = atoms.atoms[scanned];
            if (!atom.IsHidden() && atom.code.parmIndex >= 0 && atom.code.parmIndex < siteCount)
                present[size_t(atom.code.parmIndex)] = true;
        }
        CAtomSite own;
        own.parmIndex = int(p);
        if ((filterActive && IsSiteFiltered(own)) || present[size_t(p)])
            continue;
        SymmetryCode code;
        code.parmIndex = LONG(p);
        CAtom atom;
        int start = -1;
        if (!ResolveCode(code, atom) || index.AddAtom(atom, &start) < 0)
            continue;
        // Set here because Count leaves it alone when a growth adds nothing. A cancel after
        // placing a lone atom is thus reported as -2 and not as 0.
        tally.created = true;
        BOOL limit = FALSE, cancelled = FALSE;
        const int grown = GrowMolecule(start, limit, cancelled, index, filterActive);
        if (cancelled) {
            tally.cancelled = true;
            break;
        }
        tally.Count(grown, limit);
    }
    return tally.Result(atomCount, moleculeCount);
}

int CStructure::CompleteAllFragments(int& atomCount, int& moleculeCount)
{
    ComputeBondSearchExtent();
    CAtomCodeIndex index(atoms);
    const bool filterActive = IsBuildFilterActive() != FALSE;
    MoleculeTally tally;
    // Taken before the loop, so atoms appended by the growths do not become starting points
    // themselves.
    const int count = int(atoms.atoms.GetSize());
    // Every atom present is searched from once: those searches are made up front, together.
    const CReachedImages known(*this, filterActive);
    for (int k = FirstRealAtom; k < count; ++k) {
        if (CurrentProgress().StepProgress(k, count, tally.molecules, tally.atoms) < 0) {
            tally.cancelled = true;
            break;
        }
        // Growth can append atoms and move the array's storage, so this reference is read only
        // before GrowMolecule is called.
        const CAtom& atom = atoms.atoms[k];
        if (atom.code.parmIndex < 0 || atom.IsHidden())
            continue;
        BOOL limit = FALSE, cancelled = FALSE;
        const int grown = GrowMolecule(k, limit, cancelled, index, filterActive, &known);
        if (cancelled) {
            tally.cancelled = true;
            break;
        }
        tally.Count(grown, limit);
    }
    return tally.Result(atomCount, moleculeCount);
}

// Collects the whole present fragment around each picked atom and grows from every atom in it, so
// missing neighbours far from the pick are found too.
int CStructure::CompleteSelectedFragments(int count, const int* atomIndices, int& atomCount, int& moleculeCount)
{
    ComputeBondSearchExtent();
    CAtomCodeIndex index(atoms);
    const bool filterActive = IsBuildFilterActive() != FALSE;
    MoleculeTally tally;
    for (int i = 0; i < count && !tally.cancelled; ++i) {
        if (CurrentProgress().StepProgress(i, count, tally.molecules, tally.atoms) < 0) {
            tally.cancelled = true;
            break;
        }
        // The walk is finished before the first growth, so the loop below runs over a fixed list
        // of atom indices while new atoms are appended.
        FragmentWalk walk;
        CollectFragment(atomIndices[i], walk, CompleteOverflowMessage);
        for (const int atom : walk.atoms) {
            BOOL limit = FALSE, cancelled = FALSE;
            tally.Count(GrowMolecule(atom, limit, cancelled, index, filterActive), limit);
            if (cancelled) {
                tally.cancelled = true;
                break;
            }
        }
    }
    return tally.Result(atomCount, moleculeCount);
}

// Walks depth first with its own stack, so a long chain does not use up the call stack. Returns 1
// if the start atom was collected. Atoms already marked in a walk passed in are skipped, which
// lets one walk gather several fragments.
int CStructure::CollectConnectedAtoms(int start, FragmentWalk& walk) const
{
    const INT_PTR atomCount = atoms.atoms.GetSize();
    if (walk.collected.size() < size_t(atomCount))
        walk.collected.resize(size_t(atomCount), false);

    // A frame per atom whose bonds are being followed: the bonds of its chain still to visit.
    struct Frame {
        std::vector<int> bonds;
        size_t next = 0;
        int atom;
    };
    std::vector<Frame> stack;
    // Collects the atom at the depth; true when it was collected.
    auto enter = [&](int index, int depth) {
        if (index < 0 || index >= atomCount)
            return false;
        const CAtom& atom = atoms.atoms[index];
        if (atom.code.parmIndex < 0 || atom.IsHidden())
            return false;
        if (int(walk.atoms.size()) >= FragmentWalk::MaxAtoms) {
            walk.overflow = true;
            return false;
        }
        if (walk.collected[size_t(index)])
            return false;
        // Marking on entry is what ends the walk in rings: in a ring A-B-C, C finds both A and B
        // already collected.
        walk.atoms.push_back(index);
        walk.collected[size_t(index)] = true;
        walk.deepest = std::max(walk.deepest, depth);
        if (depth >= FragmentWalk::MaxAtoms) {
            walk.overflow = true;
            return true;
        }
        Frame frame;
        frame.atom = index;
        bonds.GetAtomBondIndices(index, atom, frame.bonds);
        stack.push_back(std::move(frame));
        return true;
    };

    const bool collected = enter(start, 0);
    while (!stack.empty()) {
        // This refers into the stack, which enter may reallocate, so it is not used after that
        // call.
        Frame& top = stack.back();
        if (top.next == top.bonds.size()) {
            stack.pop_back();
            continue;
        }
        const CBond& bond = bonds.bonds[top.bonds[top.next++]];
        if (bond.IsHidden())
            continue;
        // The frame's atom can be either end of the bond, so the opposite end is chosen.
        const int other = bond.atom1 == top.atom ? bond.atom2 : bond.atom1;
        // The stack holds the start atom's frame at depth 0, so its size is the next depth.
        enter(other, int(stack.size()));
    }
    return collected ? 1 : 0;
}

// On overflow the message is shown but the partial walk is kept, and the callers go on with the
// atoms it holds.
void CStructure::CollectFragment(int atom, FragmentWalk& walk, const char* overflowMessage) const
{
    CollectConnectedAtoms(atom, walk);
    if (walk.overflow)
        AfxMessageBox(overflowMessage, MB_OK);
}

// The walk is complete before anything is destroyed, since it needs the bonds between the atoms.
int CStructure::DestroyMolecule(int atom)
{
    FragmentWalk walk;
    CollectFragment(atom, walk, DeleteOverflowMessage);
    DestroyPolyhedraOfAtoms(int(walk.atoms.size()), walk.atoms.data());
    for (const int index : walk.atoms)
        DestroyAtom(index);
    return int(walk.atoms.size());
}

// Appends the stored rigid bodies first, then one body per connected fragment of a freshly built
// picture. The picture is used up on the way, because each fragment is destroyed once it is
// recorded. With no connection rules, only the stored bodies are added and the picture stays as it
// is.
int CStructure::ExtractRigidMolecules(CArray<CDiff42Rigid>& list)
{
    int appended = 0;
    for (INT_PTR i = 0; i < diff42.rigidBodies.GetSize(); ++i, ++appended)
        list.Add(diff42.rigidBodies[i]);
    if (conns.conns.GetSize() == 0)
        return appended;

    DestroyPicture();
    PurgeAndCompact();
    AddAllAtoms();

    // Each round takes the first visible atom and removes its whole fragment at the end; the loop
    // depends on that removal to finish.
    for (;;) {
        int first = -1;
        for (INT_PTR i = FirstRealAtom; i < atoms.atoms.GetSize() && first < 0; ++i)
            if (!atoms.atoms[i].IsHidden() && atoms.atoms[i].code.parmIndex >= 0)
                first = int(i);
        if (first < 0)
            break;
        FragmentWalk walk;
        CollectConnectedAtoms(first, walk);

        CDiff42Rigid body;
        // Maps an atom index to its place in the body, with -1 for atoms outside it.
        std::vector<int> noted(size_t(atoms.atoms.GetSize()), -1);
        for (size_t j = 0; j < walk.atoms.size(); ++j) {
            const CAtom& atom = atoms.atoms[walk.atoms[j]];
            const CParm& site = parms.sites[atom.code.parmIndex];
            tagDIFF42RIGIDATOM record;
            record.element = site.element;
            record.number = SHORT(j);
            record.charge = site.charge;
            record.x = atom.position[0], record.y = atom.position[1], record.z = atom.position[2];
            body.atoms.Add(record);
            noted[size_t(walk.atoms[j])] = int(j);
        }
        std::vector<int> chain;
        for (const int a : walk.atoms) {
            bonds.GetAtomBondIndices(a, atoms.atoms[a], chain);
            for (const int b : chain) {
                const CBond& bond = bonds.bonds[b];
                const int other = bond.atom1 == a ? bond.atom2 : bond.atom1;
                // Each bond is seen from both ends but kept once, from the lower place: a bond
                // between places 2 and 5 is recorded at 2 and skipped at 5. The -1 of an outside
                // atom fails the same test.
                if (bond.IsHidden() || noted[size_t(other)] <= noted[size_t(a)])
                    continue;
                // A bond without a valid rule index counts as not rotatable and gets -1.
                const bool rotatable = bond.ruleIndex >= 0 && bond.ruleIndex < conns.conns.GetSize() &&
                                       conns.conns[bond.ruleIndex].IsRotatable();
                tagDIFF42RIGIDBOND record;
                record.atom1 = noted[size_t(a)];
                record.atom2 = noted[size_t(other)];
                record.bondValue = rotatable ? 1.0f : -1.0f;
                body.bonds.Add(record);
            }
        }
        // Runs after the bonds are recorded, because noted holds the places the atoms had when
        // they were added.
        body.SortAndCentre();
        CString formula;
        body.GetFormula(formula);
        body.SetName(formula);
        list.Add(body);
        ++appended;

        DestroyPolyhedraOfAtoms(int(walk.atoms.size()), walk.atoms.data());
        for (const int index : walk.atoms)
            DestroyAtom(index);
        PurgeMarkedObjects();
    }
    return appended;
}
