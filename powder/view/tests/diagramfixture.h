// A document of Pelorin's template whose view is the diagram pane, on the bundled example: the
// known structure of the salt with the peaks the engine computed from it, in a temporary folder
// with its own profile, under a main window that keeps the program messages sent to it.
#pragma once

#include "powder/view/diffview.h"

#include "powder/view/tests/saltpattern.h"

#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "powder/powder.h"
#include "resources/programresources.h"
#include "platform/core/tests/scopedenv.h"
#include "platform/core/tests/tempfolder.h"
#include "platform/gdi/memdc.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/stringtable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace diagramtest {

// The main window: keeps the program messages and the commands it gets; an R-factor request is
// answered by the given function, as the engine run would set it.
class CMessageFrame : public CMDIFrameWnd {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Received> received;
    std::function<void(CPelorinDoc*)> onRFactor;

    int Count(UINT message) const
    {
        int n = 0;
        for (const Received& r : received)
            n += r.message == message ? 1 : 0;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            received.push_back({message, wParam, lParam});
        if (message >= WM_USER && message < WM_APP) {
            received.push_back({message, wParam, lParam});
            if (message == WM_CALCRFACTOR && onRFactor)
                onRFactor(dynamic_cast<CPelorinDoc*>(reinterpret_cast<CDocument*>(lParam)));
            return 0;
        }
        return CMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class DiagramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theConf.SetDefaults();
        resources::InstallProgramResources();
        m_app = std::make_unique<CWinApp>("Pelorin");
        m_app->SetRegistryKey("Ostrand");
        m_template = new CMultiDocTemplate(130, RUNTIME_CLASS(CPelorinDoc), RUNTIME_CLASS(CMDIChildWnd),
                                           RUNTIME_CLASS(CDiffView));
        m_app->AddDocTemplate(m_template);
        frame = new CMessageFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Pelorin"));
        m_app->m_pMainWnd = frame;
        HeadlessPrompt().Clear();
        HeadlessDialogs().Clear();
        doc = dynamic_cast<CPelorinDoc*>(m_template->OpenDocumentFile(nullptr));
        ASSERT_NE(nullptr, doc);
        POSITION at = doc->GetFirstViewPosition();
        view = dynamic_cast<CDiffView*>(doc->GetNextView(at));
        ASSERT_NE(nullptr, view);
        view->MoveWindow(0, 0, Width, Height);
        frame->received.clear();
    }
    void TearDown() override
    {
        m_app->CloseAllDocuments(TRUE);
        if (IsWindow(frame))
            frame->DestroyWindow();
        m_app.reset();
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        HeadlessPrompt().Clear();
        HeadlessDialogs().Clear();
        InstallStringTable({});
        theConf.SetDefaults();
    }

    // The pane painted through its screen path into a bitmap of its own: the colour at a point.
    struct Picture {
        CDC dc;
        CBitmap bitmap;
        CBitmap* old = nullptr;
        ~Picture()
        {
            if (old)
                dc.SelectObject(old);
        }
        COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    };
    std::unique_ptr<Picture> Paint()
    {
        auto picture = std::make_unique<Picture>();
        picture->bitmap.Attach(view->CaptureBitmap());
        picture->dc.CreateCompatibleDC(nullptr);
        picture->old = picture->dc.SelectObject(&picture->bitmap);
        return picture;
    }
    // Pixels of the colour in column x between the rows.
    static int CountInColumn(const Picture& p, int x, int top, int bottom, COLORREF colour)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            n += p.At(x, y) == colour ? 1 : 0;
        return n;
    }
    std::string Path(const char* name) const { return (m_temp.Path() / name).string(); }

    static constexpr int Width = 640;
    static constexpr int Height = 400;

    TempFolder m_temp;
    ScopedEnv m_profile{"PELORIN_PROFILE", (m_temp.Path() / "profile.ini").c_str()};
    std::unique_ptr<CWinApp> m_app;
    CMultiDocTemplate* m_template = nullptr;
    CMessageFrame* frame = nullptr;
    CPelorinDoc* doc = nullptr;
    CDiffView* view = nullptr;
};

}  // namespace diagramtest
