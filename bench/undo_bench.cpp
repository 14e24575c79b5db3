// Undo steps of a document of rock salt with a filled and connected 10 x 10 x 10 super cell: a
// step that keeps the whole structure (filling a super cell) and a picture-only step (a turn),
// each with the bytes it holds.

#include "document/backup.h"
#include "document/pelorindoc.h"
#include "document/tests/rocksalt.h"
#include "model/base/conf.h"
#include "model/resources.h"
#include "platform/ui/app.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int UndoFillSuperCell = 52;
constexpr int UndoRotate = 11;

// The application object and the built-in atom types, whose bond lengths connect the atoms.
CWinApp& App()
{
    static CWinApp app("Pelorin");
    if (theResources.AtomTypes.GetSize() == 0)
        theResources.InitDefaultAtomTypes();
    theConf.SetDefaults();
    return app;
}

void SaveUndoStep(benchmark::State& state, int code)
{
    App();
    CPelorinDoc doc;
    rocksalt::Define(doc.m_structure, 10.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.SaveUndoStep(code));
    const CBackup step(code, &doc.m_structure, FALSE);
    const size_t bytes = step.m_displayOnly
                             ? sizeof step.m_displayData + sizeof step.m_coordSystem + sizeof step.m_legend
                             : step.m_snapshot.size();
    state.counters["atoms"] = double(doc.m_structure.atoms.CountVisibleAtoms());
    state.counters["bytes"] = double(bytes);
}

void SaveUndoStepWholeStructure(benchmark::State& state)
{
    SaveUndoStep(state, UndoFillSuperCell);
}
BENCHMARK(SaveUndoStepWholeStructure)->Unit(benchmark::kMillisecond);

void SaveUndoStepPictureOnly(benchmark::State& state)
{
    SaveUndoStep(state, UndoRotate);
}
BENCHMARK(SaveUndoStepPictureOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
