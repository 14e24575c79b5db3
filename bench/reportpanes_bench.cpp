// The report panes on large structures: the distance and angle list of a 2,000-site structure in
// P 1 (neighbour search with uncertainties, then the rows, within 0 to 3 Å), the data sheet of
// structures of 1,250 to 5,000 sites with anisotropic displacement parameters and reported
// distances, whose building must grow linearly with the text, and the list pane filled and
// sorted: up to 100,000 reflections by their calculated 2Theta (n log n) and the created atoms of
// the 10 x 10 x 10 rock-salt super cell by their labels.

#include "analysis/views/dataview.h"
#include "analysis/views/datasheetview.h"
#include "analysis/views/distangview.h"
#include "document/pelorindoc.h"
#include "document/pelorinview.h"
#include "model/base/conf.h"
#include "model/tests/rocksalt.h"
#include "platform/ui/app.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/frame.h"
#include "platform/ui/mdiframe.h"
#include "resources/programresources.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>

namespace {

// The application with a main frame and a document of the program's template.
struct BenchDocument {
    // Resources and default settings come first, then the template, and the main frame becomes
    // m_pMainWnd before the document opens, since an MDI child frame needs its parent.
    // OpenDocumentFile with a null path makes a new, empty document.
    BenchDocument()
    {
        resources::InstallProgramResources();
        theConf.SetDefaults();
        docTemplate = new CMultiDocTemplate(130, RUNTIME_CLASS(CPelorinDoc), RUNTIME_CLASS(CMDIChildWnd),
                                            RUNTIME_CLASS(CPelorinView));
        app.AddDocTemplate(docTemplate);
        main = new CMDIFrameWnd;
        main->Create(nullptr, "Pelorin");
        app.m_pMainWnd = main;
        doc = dynamic_cast<CPelorinDoc*>(docTemplate->OpenDocumentFile(nullptr));
    }
    // Closing the documents first also closes the frames Open attached to them, to which no
    // pointer is kept. The main frame goes last because the document's child window lives in it.
    ~BenchDocument()
    {
        app.CloseAllDocuments(TRUE);
        main->DestroyWindow();
    }
    // Random sites at about one per 12 Å³ in a cubic cell, with uncertainties on the cell and
    // the sites.
    void Define(int count)
    {
        std::mt19937 random(2000);
        std::uniform_real_distribution<float> coordinate(0.0f, 1.0f);
        CArray<CParm> sites;
        for (int i = 0; i < count; ++i) {
            CParm site;
            // Every third site, from 0 on, is silicon and the others are oxygen: Si0, O1, O2, Si3.
            site.element = BYTE(i % 3 ? 8 : 14);
            // snprintf returns the length the whole label needs, so a result as large as the field
            // means it was cut short. The index keeps the labels distinct.
            if (std::snprintf(site.label, sizeof site.label, "%s%d", i % 3 ? "O" : "Si", i) >= int(sizeof site.label))
                throw std::length_error("a site label longer than its field");
            for (int k = 0; k < 3; ++k) {
                site.xyz[k] = coordinate(random);
                site.esd[k] = 0.0005f;
            }
            site.displacementKind = 1;
            sites.Add(site);
        }
        // The volume grows with the count, so the number of neighbours within a given distance
        // stays about the same: 2,000 sites need 24,000 Å³, an edge of about 28.8 Å.
        const float edge = float(std::cbrt(12.0 * count));
        const float cell[6] = {edge, edge, edge, 90.0f, 90.0f, 90.0f};
        CStructure& s = doc->m_structure;
        s.DefineStructure("P 1", cell, sites);
        // DefineStructure receives no cell uncertainties, so they are set after it and before
        // CalcDistance below works out the uncertainty of each distance.
        s.cell.esdA = s.cell.esdB = s.cell.esdC = 0.001f;
        s.parms.therms.RemoveAll();
        for (int i = 0; i < count; ++i) {
            CTherm therm;
            therm.siteIndex = i;
            for (int k = 0; k < 6; ++k) {
                therm.values[k] = k < 3 ? 0.01f : 0.001f;
                therm.esds[k] = 0.0002f;
            }
            s.parms.therms.Add(therm);
        }
        s.geomInfos.distances.RemoveAll();
        // Sites are paired as 0 with 1, 2 with 3 and so on, giving count / 2 distances; with an
        // odd count the last site stays unpaired. The second site is taken one translation along
        // the first axis.
        for (int i = 0; i + 1 < count; i += 2) {
            CGeomDist d;
            d.codes[0].parmIndex = i;
            d.codes[1].parmIndex = i + 1;
            d.codes[1].translation[0] = 1;
            s.CalcDistance(d.codes[0], d.codes[1], d.distance, d.esd);
            s.geomInfos.distances.Add(d);
        }
    }
    // The frame makes the view from the context while it is created, and InitialUpdateFrame then
    // activates it, so GetActiveView is asked last. viewClass must name View or a class derived
    // from it, or the cast gives null. Settings for the first update must be in theConf before the
    // call.
    template <class View>
    View* Open(const CRuntimeClass* viewClass)
    {
        CCreateContext context;
        context.m_pNewViewClass = viewClass;
        context.m_pCurrentDoc = doc;
        auto* frame = new CFrameWnd;
        frame->Create(nullptr, "Pane", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400), nullptr, 0, 0, &context);
        frame->InitialUpdateFrame(doc, TRUE);
        return dynamic_cast<View*>(frame->GetActiveView());
    }

    CWinApp app{"Pelorin"};
    CMultiDocTemplate* docTemplate = nullptr;
    CMDIFrameWnd* main = nullptr;
    CPelorinDoc* doc = nullptr;
};

void DistanceListOf2000Sites(benchmark::State& state)
{
    BenchDocument bench;
    bench.Define(2000);
    theConf.DistAngView.Distances[0] = 0;
    theConf.DistAngView.Distances[1] = 3;
    theConf.DistAngView.Esd = 1;
    auto* view = bench.Open<CDistAngView>(RUNTIME_CLASS(CDistAngView));
    int rows = 0;
    for (auto _ : state)
        rows = view->Refresh(TRUE);
    state.counters["rows"] = rows;
}
BENCHMARK(DistanceListOf2000Sites)->Unit(benchmark::kMillisecond);

void DataSheetOfSites(benchmark::State& state)
{
    BenchDocument bench;
    bench.Define(int(state.range(0)));
    auto* view = bench.Open<CDataSheetView>(RUNTIME_CLASS(CDataSheetView));
    for (auto _ : state) {
        view->m_strText.Empty();
        view->BuildDataSheet();
    }
    state.counters["bytes"] = view->m_strText.GetLength();
    // The fit is against the length of the text, not the number of sites, because the work should
    // grow with what is written.
    state.SetComplexityN(view->m_strText.GetLength());
}
BENCHMARK(DataSheetOfSites)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

void ReflectionListFilledAndSorted(benchmark::State& state)
{
    BenchDocument bench;
    bench.Define(2);
    CStructure& s = bench.doc->m_structure;
    s.powderRecalculation = 0;
    std::mt19937 random(100000);
    std::uniform_real_distribution<double> angle(5.0, 120.0);
    for (int64_t i = 0; i < state.range(0); ++i) {
        CRefl r;
        // The index is split like digits in base 40, so no two reflections share h, k and l: 1641
        // gives 1, 1, 1, and 99,999 gives l = 62.
        r.h = SHORT(i % 40);
        r.k = SHORT(i / 40 % 40);
        r.l = SHORT(i / 1600);
        // Random angles leave the reflections out of order, so the sort has real work to do.
        r.twoThetaCalc = angle(random);
        r.iCalc = angle(random) * 100.0;
        s.powder.calcReflections.Add(r);
    }
    theConf.ListView.Type = ListReflections;
    theConf.ListView.Sort[ListReflections] = 3;  // 2Theta(C), ascending
    auto* view = bench.Open<CDataView>(RUNTIME_CLASS(CDataView));
    int rows = 0;
    for (auto _ : state)
        rows = view->FillList();
    state.counters["rows"] = rows;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReflectionListFilledAndSorted)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

void SuperCellAtomListFilledAndSorted(benchmark::State& state)
{
    BenchDocument bench;
    CStructure& s = bench.doc->m_structure;
    DefineRockSalt(s);
    s.UpdateFromParameters();
    // The margin of 0.01 at both ends takes in atoms lying exactly on the faces: one at a cell
    // corner appears at 0, 1, up to 10, which is 11 times along each axis.
    const float superCell[6] = {-0.01f, -0.01f, -0.01f, 10.01f, 10.01f, 10.01f};
    s.FillStructure(1, superCell, 1);
    theConf.ListView.Type = ListAtoms;
    theConf.ListView.Sort[ListAtoms] = 2;  // the atom's label, ascending
    auto* view = bench.Open<CDataView>(RUNTIME_CLASS(CDataView));
    int rows = 0;
    for (auto _ : state)
        rows = view->FillList();
    state.counters["rows"] = rows;
}
BENCHMARK(SuperCellAtomListFilledAndSorted)->Unit(benchmark::kMillisecond);

}  // namespace
