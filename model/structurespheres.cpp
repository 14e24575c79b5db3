/*
 * Grows the structure by bonded neighbours in shells, swapping the roles of central and ligand
 * types from cycle to cycle. FillCoordinationSpheres picks the centres of a cycle and hands them
 * to AddCoordinationShell, which adds the neighbours of each one and returns their number, or -1
 * after a break.
 */
#include "structure.h"

#include "atomcodeindex.h"

#include "platform/ui/progress.h"

#include <algorithm>
#include <vector>

int CStructure::FillCoordinationSpheres(int centralCount, const int* centralTypes, int ligandCount,
                                        const int* ligandTypes, int cycles, int brokenOff, BOOL& cancelled)
{
    ComputeBondSearchExtent();
    cancelled = FALSE;
    int total = 0;
    for (int cycle = 0; cycle < cycles && !cancelled; ++cycle) {
        // A break ends the cycles, but the current one still runs.
        if (cycles > 1 && CurrentProgress().StepProgress(cycle, cycles, total, 0) < 0)
            cancelled = TRUE;
        // With three cycles, cycles 0 and 2 start from the central types and cycle 1 from the
        // ligand types.
        const bool even = cycle % 2 == 0;
        const int* centres = even ? centralTypes : ligandTypes;
        const int centreCount = even ? centralCount : ligandCount;
        const int* ligands = even ? ligandTypes : centralTypes;
        const int ligandsCount = even ? ligandCount : centralCount;

        // Collected anew in each cycle, so that atoms added by the cycle before can serve as
        // centres.
        std::vector<int> chosen;
        for (INT_PTR i = FirstRealAtom; i < atoms.atoms.GetSize(); ++i) {
            const CAtom& atom = atoms.atoms[i];
            if (atom.typeIndex >= 0 && atom.code.parmIndex >= 0 && !atom.IsHidden() &&
                std::find(centres, centres + centreCount, atom.typeIndex) != centres + centreCount)
                chosen.push_back(int(i));
        }
        // Only the last cycle passes brokenOff on. Progress goes atom by atom only for a single
        // cycle; otherwise the loop above already steps it.
        const int result = AddCoordinationShell(int(chosen.size()), chosen.data(), ligandsCount, ligands,
                                                cycle == cycles - 1 ? brokenOff : 0, cycles == 1);
        if (result < 0)
            cancelled = TRUE;
        else
            total += result;
    }
    return total;
}

int CStructure::AddCoordinationShell(int count, const int* atomIndices, int ligandCount, const int* ligandTypes,
                                     int brokenOff, BOOL perAtomProgress)
{
    ComputeBondSearchExtent();
    CAtomCodeIndex index(atoms);
    const bool filterActive = IsBuildFilterActive() != FALSE;
    int total = 0;
    for (int i = 0; i < count; ++i) {
        if (perAtomProgress ? CurrentProgress().StepProgress(i, count, total, 0) < 0
                            : CurrentProgress().UpdateCountPanes(TRUE) != 0)
            return -1;
        const int centre = atomIndices[i];
        // The reference is used only before AddBondedNeighbours runs, as that call may enlarge the
        // atom array and move its elements.
        const CAtom& atom = atoms.atoms[centre];
        if (atom.code.parmIndex < 0 || atom.IsHidden())
            continue;
        total += AddBondedNeighbours(centre, nullptr, 0, ligandCount, ligandTypes, brokenOff, nullptr, nullptr, index,
                                     filterActive);
    }
    return total;
}
