// Opening and saving a document of rock salt with a filled and connected 10 x 10 x 10 super cell
// (about 9300 atoms and 27000 bonds): the document head, the structure's records and, on opening,
// everything derived from them.

#include "document/documenthead.h"
#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "model/resources.h"
#include "model/structure.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/ui/app.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

std::string DocumentPath()
{
    return (std::filesystem::temp_directory_path() / "pelorin-bench-rocksalt.pld").string();
}

void FillRockSaltSuperCell(CStructure& s)
{
    CArray<CParm> sites;
    CParm na;
    na.element = 11;
    na.charge = 1.0f;
    std::strcpy(na.label, "Na1");
    na.xyz[0] = na.xyz[1] = na.xyz[2] = 0.0f;
    sites.Add(na);
    CParm cl = na;
    cl.element = 17;
    cl.charge = -1.0f;
    std::strcpy(cl.label, "Cl1");
    cl.xyz[0] = cl.xyz[1] = cl.xyz[2] = 0.5f;
    sites.Add(cl);
    const float cell[6] = {5.64f, 5.64f, 5.64f, 90.0f, 90.0f, 90.0f};
    s.DefineStructure("F m -3 m", cell, sites);
    theConf.Build.AutoCell = 1;
    const float superCell[6] = {-0.01f, -0.01f, -0.01f, 10.01f, 10.01f, 10.01f};
    s.FillStructure(1, superCell, 1);
    s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr);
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
    FillRockSaltSuperCell(doc.m_structure);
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
        FillRockSaltSuperCell(doc.m_structure);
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
