// Opening and saving a document of rock salt with a filled and connected 10 x 10 x 10 super cell
// (about 9300 atoms and 27000 bonds): the document head, the structure's records and, on opening,
// everything derived from them.

#include "document/pelorindoc.h"
#include "document/tests/rocksalt.h"
#include "model/resources.h"
#include "platform/ui/app.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

std::string DocumentPath()
{
    return (std::filesystem::temp_directory_path() / "pelorin-bench-rocksalt.pld").string();
}

// The application object and the built-in atom types, whose bond lengths connect the atoms.
CWinApp& App()
{
    static CWinApp app("Pelorin");
    if (theResources.AtomTypes.GetSize() == 0)
        theResources.InitDefaultAtomTypes();
    return app;
}

void SaveSuperCellDocument(benchmark::State& state)
{
    App();
    CPelorinDoc doc;
    rocksalt::Define(doc.m_structure, 10.0f);
    const std::string path = DocumentPath();
    for (auto _ : state)
        doc.OnSaveDocument(path.c_str());
    state.counters["atoms"] = double(doc.m_structure.atoms.CountVisibleAtoms());
    state.counters["bonds"] = double(doc.m_structure.bonds.CountVisibleBonds());
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}
BENCHMARK(SaveSuperCellDocument)->Unit(benchmark::kMillisecond);

void OpenSuperCellDocument(benchmark::State& state)
{
    App();
    const std::string path = DocumentPath();
    {
        CPelorinDoc doc;
        rocksalt::Define(doc.m_structure, 10.0f);
        doc.OnSaveDocument(path.c_str());
    }
    int atoms = 0;
    for (auto _ : state) {
        CPelorinDoc doc;
        doc.OnOpenDocument(path.c_str());
        atoms = doc.m_structure.atoms.CountVisibleAtoms();
    }
    state.counters["atoms"] = atoms;
    std::filesystem::remove(path);
}
BENCHMARK(OpenSuperCellDocument)->Unit(benchmark::kMillisecond);

}  // namespace
