// A document of Pelorin's template on rock salt (a = 5.640(1) Å), with the program's resources,
// a private profile and a status line that keeps what the progress service shows; the report
// panes open over it in frames of their own.
#pragma once

#include "analysis/views/datasheetview.h"
#include "analysis/views/distangview.h"

#include "document/pelorindoc.h"
#include "document/pelorinview.h"
#include "document/tests/rocksalt.h"
#include "model/base/conf.h"
#include "platform/core/tests/scopedenv.h"
#include "platform/core/tests/tempfolder.h"
#include "platform/gdi/tests/programoutput.h"
#include "platform/os/globalmemory.h"
#include "platform/os/system.h"
#include "platform/ui/app.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/frame.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/printdialog.h"
#include "platform/ui/progress.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/commondialog.h"
#include "platform/ui/userinput.h"
#include "resources/programresources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace panetest {

// The status line's texts and a Ctrl+Break that the test can press.
class RecordingSink : public CProgressSink {
public:
    void SetStatusMessage(const CString& text) override { messages.push_back(text); }
    std::vector<CString> messages;
};

class PaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theConf.SetDefaults();
        resources::InstallProgramResources();
        m_app = std::make_unique<CWinApp>("Pelorin");
        m_app->SetRegistryKey("Ostrand");
        m_template = new CMultiDocTemplate(130, RUNTIME_CLASS(CPelorinDoc), RUNTIME_CLASS(CMDIChildWnd),
                                           RUNTIME_CLASS(CPelorinView));
        m_app->AddDocTemplate(m_template);
        m_frame = new CMDIFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Pelorin"));
        m_app->m_pMainWnd = m_frame;
        HeadlessPrompt().Clear();
        HeadlessDialogs().Clear();
        SetDefaultPrintDestination({});
        m_progress.SetBreakKeyTest([this] { return m_breakAfter >= 0 && m_steps++ >= m_breakAfter; });
        SetCurrentProgress(&m_progress);
        // Every step of the progress is due, so that a break is seen at once.
        m_previousClock = SetTickSource([this] { return m_ticks += 250; });
        doc = dynamic_cast<CPelorinDoc*>(m_template->OpenDocumentFile(nullptr));
        ASSERT_NE(nullptr, doc);
        CStructure& s = doc->m_structure;
        s.Clear();
        rocksalt::Define(s, 1);
        s.cell.esdA = s.cell.esdB = s.cell.esdC = 0.001f;
        s.crystalData.volume = s.cell.ComputeVolume();
        s.crystalData.volumeEsd = s.cell.ComputeVolumeEsd();
        s.crystalData.z = 4;
        s.UpdateCrystalData();
    }
    void TearDown() override
    {
        SetCurrentProgress(nullptr);
        SetTickSource(m_previousClock);
        m_app->CloseAllDocuments(TRUE);
        if (IsWindow(m_frame))
            m_frame->DestroyWindow();
        m_app.reset();
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        HeadlessPrompt().Clear();
        HeadlessDialogs().Clear();
        SetDefaultPrintDestination({});
        theConf.SetDefaults();
    }

    // A pane of the class over the document, in a frame of its own at the size given.
    template <class View>
    View* OpenPane(const CRuntimeClass* viewClass, int width = 600, int height = 400)
    {
        CCreateContext context;
        context.m_pNewViewClass = viewClass;
        context.m_pCurrentDoc = doc;
        auto* frame = new CFrameWnd;
        if (!frame->Create(nullptr, "Pane", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, 0, 0, &context))
            return nullptr;
        frame->MoveWindow(0, 0, width, height);
        frame->InitialUpdateFrame(doc, TRUE);
        auto* view = dynamic_cast<View*>(frame->GetActiveView());
        return view;
    }

    // The user's answer to the next save dialog: the name typed and the type chosen (1-based).
    void ChooseSave(const std::string& name, int type)
    {
        HeadlessDialogs().Add([name, type](CDialog& d) {
            ChooseItem(d, cmb1, type - 1);
            TypeText(d, edt1, name.c_str());
            ClickButton(d, IDOK);
        });
    }
    // The user's answer to the next print dialog: into the PDF file.
    void ChoosePrint(const std::string& pdf, bool selection = false)
    {
        HeadlessDialogs().Add([pdf, selection](CDialog& d) {
            TypeText(d, edt4, pdf.c_str());
            if (selection)
                ClickButton(d, rad2);
            ClickButton(d, IDOK);
        });
    }

    std::string Path(const char* name) const { return (m_temp.Path() / name).string(); }
    // The plain text on the clipboard.
    static std::string ClipboardText()
    {
        std::string text;
        if (!OpenClipboard(nullptr))
            return text;
        if (auto block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT)))
            text = static_cast<const char*>(GlobalLock(block));
        CloseClipboard();
        return text;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    TempFolder m_temp;
    ScopedEnv m_profile{"PELORIN_PROFILE", (m_temp.Path() / "profile.ini").c_str()};
    std::unique_ptr<CWinApp> m_app;
    CMultiDocTemplate* m_template = nullptr;
    CMDIFrameWnd* m_frame = nullptr;
    RecordingSink m_sink;
    CProgressService m_progress{&m_sink};
    int m_breakAfter = -1;  // the break test that answers Ctrl+Break from then on
    int m_steps = 0;
    DWORD m_ticks = 0;
    TickSource m_previousClock;
    CPelorinDoc* doc = nullptr;
};

}  // namespace panetest
