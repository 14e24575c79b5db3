// The program of the list pane's on-screen check: the created atoms of rock salt's filled cell in
// a list pane of its own window, sorted down by the "Atom" column (its header clicked twice, as
// the user does), through the on-screen backend; it tells where the window stands once the
// toolkit has placed it and stays until the file "taken" appears in the working folder
// (platform/wx/tests/onscreencheckapp.h).
//   "shown <x> <y> <width> <height>"  the window's client area on the screen
//   "rows <n> sort <key> first <label> last <label>"  the list as the check expects to see it
//   "unshown"                         the toolkit did not show it in time
#include "analysis/views/dataview.h"

#include "document/pelorindoc.h"
#include "document/pelorinview.h"
#include "document/tests/rocksalt.h"
#include "model/base/conf.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/frame.h"
#include "platform/ui/mdiframe.h"
#include "resources/programresources.h"

#include "platform/wx/tests/onscreencheckapp.h"

namespace {

class CListPaneCheckApp : public COnScreenCheckApp {
public:
    CListPaneCheckApp() : COnScreenCheckApp("Pelorin") {}

protected:
    BOOL ShowChecked() override
    {
        resources::InstallProgramResources();
        theConf.SetDefaults();
        theConf.ListView.Type = ListAtoms;
        auto* docTemplate = new CMultiDocTemplate(130, RUNTIME_CLASS(CPelorinDoc), RUNTIME_CLASS(CMDIChildWnd),
                                                  RUNTIME_CLASS(CPelorinView));
        AddDocTemplate(docTemplate);
        // The document's own frame needs a main window of the multi-document kind; it stays
        // unseen, and the steps' clock is the main window again afterwards.
        CWnd* clock = m_pMainWnd;
        auto* owner = new CMDIFrameWnd;
        if (!owner->Create(nullptr, "Pelorin"))
            return FALSE;
        m_pMainWnd = owner;
        m_doc = dynamic_cast<CPelorinDoc*>(docTemplate->OpenDocumentFile(nullptr));
        m_pMainWnd = clock;
        if (!m_doc)
            return FALSE;
        m_doc->SetTitle("salt");
        CStructure& s = m_doc->m_structure;
        s.Clear();
        rocksalt::Define(s, 1);
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CDataView);
        context.m_pCurrentDoc = m_doc;
        m_frame = new CFrameWnd;
        if (!m_frame->Create(nullptr, "List of created atoms - salt", WS_OVERLAPPEDWINDOW, CRect(40, 40, 700, 560),
                             nullptr, 0, 0, &context))
            return FALSE;
        m_frame->InitialUpdateFrame(m_doc, TRUE);
        m_frame->ShowWindow(SW_SHOW);
        m_list = dynamic_cast<CDataView*>(m_frame->GetActiveView());
        if (!m_list)
            return FALSE;
        // "Atom" clicked twice: sorted up, then down.
        CListCtrl& rows = m_list->GetListCtrl();
        for (int click = 0; click < 2; ++click)
            rows.ClickColumn(1, CPoint(0, 0));
        return rows.GetItemCount() > 0;
    }

    CWnd& Checked() override { return *m_frame; }

    void ReportPlaces() override
    {
        CListCtrl& rows = m_list->GetListCtrl();
        std::printf("rows %d sort %d first %s last %s\n", rows.GetItemCount(), m_list->m_SortKey[ListAtoms],
                    rows.GetItemText(0, 1).GetString(), rows.GetItemText(rows.GetItemCount() - 1, 1).GetString());
    }

private:
    CPelorinDoc* m_doc = nullptr;
    CFrameWnd* m_frame = nullptr;
    CDataView* m_list = nullptr;
};

}  // namespace

int main(int argc, char** argv)
{
    CListPaneCheckApp app;
    return RunOnScreen(argc, argv);
}
