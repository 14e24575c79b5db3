// Completing the fragments of a protein's filled unit cell: 1tii as Debian's pymol-data installs it
// (5,684 atoms, P 31 2 1), opened through the document as the program opens it, its cell filled
// and connected as the automatic build does (about 35,600 atoms cut by the cell's faces), then
// every fragment grown to its whole molecule (Complete Fragments). Skipped when the entry is not
// installed.
// Beside it the bonds of the deposited atoms of 1tii and of 3al1 (which has alternate locations
// and CONECT records): ours (every site once, the bonds its CONECT records name and those of the
// distance rule) against PyMOL's and gemmi's (bench/entrybonds_peers.py, run by /usr/bin/python3).

#include "bench/entryopening.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

const char InstalledEntry[] = "/usr/share/pymol/test/dat/1tii.pdb";
const char* const BondedEntries[] = {"/usr/share/pymol/test/dat/1tii.pdb", "/usr/share/pymol/test/dat/3al1.pdb"};

void CompleteFragmentsOfProteinCell(benchmark::State& state)
{
    App();
    if (!std::ifstream(InstalledEntry)) {
        state.SkipWithError("1tii is not installed (pymol-data)");
        return;
    }
    CPelorinDoc doc;
    if (!OpenThroughDocument(InstalledEntry, doc)) {
        state.SkipWithError("the entry was not opened");
        return;
    }
    CStructure& s = doc.m_structure;
    int filled = 0, added = 0, molecules = 0, result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.DestroyPicture();
        s.PurgeMarkedObjects();
        filled = s.FillStructure(1, s.autoBuild.cellRange, 1);
        s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr);
        state.ResumeTiming();
        result = s.CompleteAllFragments(added, molecules);
    }
    state.counters["filled"] = filled;
    state.counters["added"] = added;
    state.counters["molecules"] = molecules;
    state.counters["result"] = result;
    state.counters["bonds"] = double(s.bonds.bonds.GetSize());
}
BENCHMARK(CompleteFragmentsOfProteinCell)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The peer's count of bonds, -1 when it gave none.
int PeerBonds(const char* peer, const char* entry)
{
    const std::string command =
        std::string("/usr/bin/python3 " PELORIN_SOURCE_DIR "/bench/entrybonds_peers.py ") + peer + " " + entry;
    std::FILE* pipe = popen(command.c_str(), "r");
    int bonds = -1;
    if (pipe == nullptr || std::fscanf(pipe, "%d", &bonds) != 1)
        bonds = -1;
    if (pipe != nullptr)
        pclose(pipe);
    return bonds;
}

// Argument: the entry of BondedEntries.
void BondsOfDepositedAtoms(benchmark::State& state)
{
    App();
    const char* entry = BondedEntries[state.range(0)];
    CPelorinDoc doc;
    if (!std::ifstream(entry) || !OpenThroughDocument(entry, doc)) {
        state.SkipWithError("the entry is not installed (pymol-data) or was not opened");
        return;
    }
    CStructure& s = doc.m_structure;
    for (auto _ : state) {
        s.DestroyPicture();
        s.PurgeMarkedObjects();
        s.AddAllAtoms();
        s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr);
    }
    state.counters["sites"] = double(s.parms.sites.GetSize());
    state.counters["bonds"] = s.bonds.CountVisibleBonds();
    state.counters["rules"] = double(s.conns.conns.GetSize());
    state.counters["pymol_bonds"] = PeerBonds("pymol", entry);
    state.counters["gemmi_bonds"] = PeerBonds("gemmi", entry);
}
BENCHMARK(BondsOfDepositedAtoms)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
