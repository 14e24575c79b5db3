// An application with Pelorin's document template in a main frame that records the program
// messages it receives, in a temporary folder with its own profile.
#pragma once

#include "document/pelorindoc.h"
#include "document/pelorinview.h"
#include "model/base/programmessages.h"
#include "model/filehelpers.h"
#include "platform/core/tests/scopedenv.h"
#include "platform/core/tests/tempfolder.h"
#include "platform/ui/app.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/menu.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/stringtable.h"
#include "resources/resourceareas.h"
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace documenttest {

// One message as it reached the frame. The parameters are kept raw, so a pointer in lParam may no
// longer point to anything when a test reads it.
struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Keeps the program's own messages from the base class and hands it the others, so a test sees
// what the program sent without those messages having any further effect.
class CRecordingFrame : public CMDIFrameWnd {
public:
    CMFCStatusBar m_statusBar;
    std::vector<Received> m_received;
    // The frame's answers to program messages; 0 without one.
    std::function<LRESULT(const Received&)> m_answer;

    CString MessageText() const { return m_statusBar.GetPaneText(0); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The range is half open: WM_USER itself is recorded, WM_APP already goes to the base
        // class.
        if (message >= WM_USER && message < WM_APP) {
            m_received.push_back({message, wParam, lParam});
            // The message is stored before the answer is asked for, so an answer that looks at
            // m_received finds its own message last. The reference it gets holds until the next
            // message is recorded.
            return m_answer ? m_answer(m_received.back()) : 0;
        }
        LRESULT result = CMDIFrameWnd::WindowProc(message, wParam, lParam);
        // The bar needs the finished window, so the base class handles WM_CREATE first; -1 means
        // that creation failed and there is no window to put a bar in.
        if (message == WM_CREATE && result != -1) {
            // The single separator pane is pane 0, the one MessageText reads.
            static const UINT indicators[] = {ID_SEPARATOR};
            m_statusBar.Create(this);
            m_statusBar.SetIndicators(indicators, 1);
        }
        return result;
    }
};

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStringTable(resources::DocumentStrings());
        resources::InstallDocumentTables();
        m_app = std::make_unique<CWinApp>("Pelorin");
        m_app->SetRegistryKey("Ostrand");
        m_template = new CMultiDocTemplate(130, RUNTIME_CLASS(CPelorinDoc), RUNTIME_CLASS(CMDIChildWnd),
                                           RUNTIME_CLASS(CPelorinView));
        m_app->AddDocTemplate(m_template);
        m_frame = new CRecordingFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "Pelorin"));
        m_app->m_pMainWnd = m_frame;
        HeadlessPrompt().Clear();
        HeadlessMenu().Clear();
    }
    void TearDown() override
    {
        // Documents are closed while the frame and the application still exist; the frame follows,
        // then the application.
        m_app->CloseAllDocuments(TRUE);
        // A test or the closing itself may have destroyed the frame already.
        if (IsWindow(m_frame))
            m_frame->DestroyWindow();
        m_app.reset();
        MSG msg;
        // Empties the thread's queue, so that nothing posted in this test is found by the next
        // one.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        HeadlessPrompt().Clear();
        HeadlessMenu().Clear();
        InstallStringTable({});
    }
    std::string Path(const char* name) const { return (m_temp.Path() / name).string(); }
    // The document made from another program's file as the program opens it: converted into the
    // container, its first structure opened and built; null when any step fails.
    CPelorinDoc* OpenConverted(const std::string& source, int format, const std::string& container)
    {
        std::ofstream(container).close();
        char record[MAX_PATH];
        // Each step needs the one before it: the container is filled, a record file is named, then
        // structure 0 is extracted into it. The limits differ: a conversion result of 0 is a
        // failure, an extraction result of 0 is not.
        if (convertentry::VezavodFile(format, FormatContainer, source.c_str(), container.c_str()) < 1 ||
            !CreateTempStructureFile(m_temp.Path().string().c_str(), record) ||
            convertentry::ExtractStructure(0, container.c_str(), record) < 0)
            return nullptr;
        auto* doc = static_cast<CPelorinDoc*>(m_template->CreateNewDocument());
        if (!doc->OnOpenDocument(record))
            return nullptr;
        // Building is a step of its own after opening; without it the caller would get a document
        // that is read but not built.
        doc->BuildOpenedStructure();
        return doc;
    }
    // The messages of that kind the main frame received.
    std::vector<Received> ReceivedOf(UINT message) const
    {
        std::vector<Received> found;
        for (const Received& r : m_frame->m_received)
            if (r.message == message)
                found.push_back(r);
        return found;
    }

    // Declared before the two environment settings, whose initialisers use its path. Destruction
    // runs the other way, so the environment is restored before the folder object goes.
    TempFolder m_temp;
    ScopedEnv m_profile{"PELORIN_PROFILE", (m_temp.Path() / "profile.ini").c_str()};
    ScopedEnv m_cache{"XDG_CACHE_HOME", m_temp.Path().c_str()};
    std::unique_ptr<CWinApp> m_app;
    // Handed to the application by AddDocTemplate and not deleted here.
    CMultiDocTemplate* m_template = nullptr;
    CRecordingFrame* m_frame = nullptr;
};

}  // namespace documenttest
