// The program of the report panes' on-screen check: rock salt (a = 5.640(1) Å, with its names) in a
// document, its distance and angle list (within 3 Å, with uncertainties and symmetry matrices,
// the first row selected and added to the reported values) and its data sheet each shown in a
// window of their own.
// It says "ready" on standard output once both panes hold their rows and text.
//   analysisviews_panes
#include "analysis/views/datasheetview.h"
#include "analysis/views/distangview.h"

#include "document/pelorindoc.h"
#include "document/pelorinview.h"
#include "document/tests/rocksalt.h"
#include "model/base/conf.h"
#include "platform/ui/app.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/frame.h"
#include "platform/ui/mdiframe.h"
#include "platform/wx/onscreen.h"
#include "resources/programresources.h"

#include <cstdio>

namespace {

class CPanesApp : public CWinApp {
public:
    CPanesApp() : CWinApp("Pelorin") {}

    BOOL InitInstance() override
    {
        resources::InstallProgramResources();
        theConf.SetDefaults();
        auto& d = theConf.DistAngView;
        d.Distances[1] = 3;
        d.Esd = 1;
        d.Code = 1;
        d.ColumnWidths1[2] = -1;
        auto* docTemplate = new CMultiDocTemplate(130, RUNTIME_CLASS(CPelorinDoc), RUNTIME_CLASS(CMDIChildWnd),
                                                  RUNTIME_CLASS(CPelorinView));
        AddDocTemplate(docTemplate);
        // The panes' owner; the panes stand beside it in windows of their own.
        auto* main = new CMDIFrameWnd;
        if (!main->Create(nullptr, "Pelorin"))
            return FALSE;
        m_pMainWnd = main;
        auto* doc = dynamic_cast<CPelorinDoc*>(docTemplate->OpenDocumentFile(nullptr));
        if (!doc)
            return FALSE;
        doc->SetTitle("salt");
        CStructure& s = doc->m_structure;
        s.Clear();
        rocksalt::Define(s, 1);
        s.cell.esdA = s.cell.esdB = s.cell.esdC = 0.001f;
        s.crystalData.volume = s.cell.ComputeVolume();
        s.crystalData.volumeEsd = s.cell.ComputeVolumeEsd();
        s.crystalData.z = 4;
        s.UpdateCrystalData();
        s.biblio.systematicName = "sodium chloride";
        s.biblio.mineralName = "halite";
        auto* list = OpenPane(doc, RUNTIME_CLASS(CDistAngView), "Distances and angles - salt", CRect(20, 20, 700, 440));
        auto* sheet = OpenPane(doc, RUNTIME_CLASS(CDataSheetView), "Data sheet - salt", CRect(720, 20, 1480, 900));
        if (!list || !sheet)
            return FALSE;
        auto* distances = dynamic_cast<CDistAngView*>(list->GetActiveView());
        if (distances) {
            // The first distance added to the reported values, as the user's Add does.
            distances->GetListCtrl().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            distances->AddSelectedToReported();
        }
        const auto* report = dynamic_cast<CDataSheetView*>(sheet->GetActiveView());
        if (distances && distances->Rows().GetSize() > 0 && report && !report->m_strText.IsEmpty()) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
        return TRUE;
    }

private:
    static CFrameWnd* OpenPane(CPelorinDoc* doc, const CRuntimeClass* viewClass, const char* title, const CRect& place)
    {
        CCreateContext context;
        context.m_pNewViewClass = viewClass;
        context.m_pCurrentDoc = doc;
        auto* frame = new CFrameWnd;
        if (!frame->Create(nullptr, title, WS_OVERLAPPEDWINDOW, place, nullptr, 0, 0, &context))
            return nullptr;
        frame->InitialUpdateFrame(doc, TRUE);
        frame->ShowWindow(SW_SHOW);
        return frame;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    CPanesApp app;
    return RunOnScreen(argc, argv);
}
