// A document of Pelorin's template whose view is the structure view, on rock salt with plain
// designs (no light, no depth cueing), in a temporary folder with its own profile.
#pragma once

#include "picture/view/vistrelview.h"

#include "picture/draw/picturegeometry.h"
#include "picture/draw/tests/rocksalt.h"

#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "platform/core/tests/scopedenv.h"
#include "platform/core/tests/tempfolder.h"
#include "platform/ui/app.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/userinput.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/msgqueue.h"
#include "resources/resourceareas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace viewtest {

constexpr COLORREF Sodium = RockSaltSodium;
constexpr COLORREF Background = RGB(0, 0, 60);

// The main frame, which keeps the program's messages sent to it.
class CMessageFrame : public CMDIFrameWnd {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Received> received;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER && message < WM_APP) {
            received.push_back({message, wParam, lParam});
            return 0;
        }
        return CMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theConf.SetDefaults();
        m_app = std::make_unique<CWinApp>("Pelorin");
        m_app->SetRegistryKey("Ostrand");
        m_template = new CMultiDocTemplate(130, RUNTIME_CLASS(CPelorinDoc), RUNTIME_CLASS(CMDIChildWnd),
                                           RUNTIME_CLASS(CVistrelView));
        m_app->AddDocTemplate(m_template);
        m_frame = new CMessageFrame;
        ASSERT_TRUE(m_frame->Create(nullptr, "Pelorin"));
        m_app->m_pMainWnd = m_frame;
        HeadlessPrompt().Clear();
        doc = dynamic_cast<CPelorinDoc*>(m_template->OpenDocumentFile(nullptr));
        ASSERT_NE(nullptr, doc);
        view = dynamic_cast<CVistrelView*>(doc->GetStructureView());
        ASSERT_NE(nullptr, view);
        view->MoveWindow(0, 0, 320, 240);
        CStructure& s = doc->m_structure;
        BuildRockSalt(s, 1, 0);
        DesignRockSalt(s, 0.5f, 2);
        CDisplayData& d = s.displayData;
        PlainBallAndStick(d);
        d.resolutions[1] = d.resolutions[3] = 40;
        d.superimposeMode = 0;
        d.legendShown = 0;
        d.coordSystemShown = 0;
        d.axesShown = 0;
        d.enlargement = 0.5f;
        d.shift[0] = d.shift[1] = 0;
        d.radiusFactor = 1;
        d.backgroundColour = Background;
        view->m_options.hideUserTexts = 1;
    }
    void TearDown() override
    {
        m_app->CloseAllDocuments(TRUE);
        if (IsWindow(m_frame))
            m_frame->DestroyWindow();
        m_app.reset();
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        HeadlessPrompt().Clear();
        theConf.SetDefaults();
    }

    // Paints the view into its window's image; returns the context to read it from.
    CDC* Paint()
    {
        CDC* dc = view->GetDC();
        view->OnDraw(dc);
        return dc;
    }
    // The sodium atom nearest the viewer and where it lands in a w x h picture at dpi.
    POINT FrontSodium(int w = 320, int h = 240, float dpi = 96) const
    {
        const CStructure& s = doc->m_structure;
        int front = -1;
        for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i) {
            const CAtom& a = s.atoms.atoms[i];
            if (a.code.parmIndex == 0 && !a.IsHidden() &&
                (front < 0 || a.viewPosition[2] > s.atoms.atoms[front].viewPosition[2]))
                front = int(i);
        }
        const float scale[2] = {dpi / 2.54f, dpi / 2.54f};
        const int centre[2] = {w / 2, h / 2};
        POINT p{-1, -1};
        float e;
        ProjectViewPoint(s.displayData, scale, centre, s.atoms.atoms[front].viewPosition, p, e);
        return p;
    }
    std::string Path(const char* name) const { return (m_temp.Path() / name).string(); }

    TempFolder m_temp;
    ScopedEnv m_profile{"PELORIN_PROFILE", (m_temp.Path() / "profile.ini").c_str()};
    std::unique_ptr<CWinApp> m_app;
    CMultiDocTemplate* m_template = nullptr;
    CMessageFrame* m_frame = nullptr;
    CPelorinDoc* doc = nullptr;
    CVistrelView* view = nullptr;
};

// With the picture's and the save dialogs' strings and the picture's dialog templates.
class ExportTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        std::vector<StringResource> strings;
        for (auto area : {resources::PictureStrings(), resources::DocumentFilesStrings()})
            strings.insert(strings.end(), area.begin(), area.end());
        InstallStringTable(strings);
        resources::InstallPictureTables();
        HeadlessDialogs().Clear();
    }
    void TearDown() override
    {
        HeadlessDialogs().Clear();
        InstallStringTable({});
        ViewTest::TearDown();
    }
};

// Keeps the hints of the document's updates, with the kind and index of an object sent along.
class CHintRecorder : public CView {
public:
    struct Hint {
        LPARAM hint;
        LONG kind;
        LONG index;
    };
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM lHint, CObject* pHint) override
    {
        const auto* entry = dynamic_cast<const CObjectInfo*>(pHint);
        hints.push_back({lHint, entry ? entry->kind : 0, entry ? entry->index : -1});
    }
    std::vector<Hint> hints;
};

// The user at the picture: the mouse, the keys and the tools, with the document's and the shell's
// strings, the picture's menus and cursors, a status bar on the main frame and a second view of
// the document that records its hints. The picture goes the buffered road, where the objects keep
// their rectangles in the cached picture, away from the client area's origin.
class InputTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        std::vector<StringResource> strings(resources::DocumentStrings().begin(), resources::DocumentStrings().end());
        strings.insert(strings.end(), resources::ShellStrings().begin(), resources::ShellStrings().end());
        InstallStringTable(strings);
        resources::InstallPictureMenus();
        resources::InstallCursorPictures();
        static const UINT indicators[] = {ID_SEPARATOR};
        ASSERT_TRUE(m_statusBar.Create(m_frame));
        m_statusBar.SetIndicators(indicators, 1);
        doc->AddView(&recorder);
        theConf.Display.DoubleBuffering = 1;
        doc->m_structure.displayData.rendered = 0;
        HeadlessMenu().Clear();
    }
    void TearDown() override
    {
        ReleaseCapture();
        doc->RemoveView(&recorder);
        HeadlessMenu().Clear();
        InstallStringTable({});
        ViewTest::TearDown();
    }

    // Paints the picture anew.
    void PaintView()
    {
        view->m_pictureDirty = 1;
        view->ReleaseDC(Paint());
    }
    // The mouse as the user moves it over the view (client coordinates).
    void Press(CPoint p, UINT keys = 0) { SendMouseMessage(view, WM_LBUTTONDOWN, MK_LBUTTON | keys, p); }
    void MoveTo(CPoint p, UINT keys = 0) { SendMouseMessage(view, WM_MOUSEMOVE, MK_LBUTTON | keys, p); }
    void Release(CPoint p, UINT keys = 0) { SendMouseMessage(view, WM_LBUTTONUP, keys, p); }
    void Click(CPoint p, UINT keys = 0)
    {
        Press(p, keys);
        Release(p, keys);
    }
    // Holds a key down or lets it go, as the thread's keyboard state sees it.
    static void HoldKey(WPARAM key, bool down)
    {
        ::PostMessage(nullptr, down ? WM_KEYDOWN : WM_KEYUP, key, 1);
        MSG msg;
        while (PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        }
    }
    // Empties the queue; returns how often the command was posted to the main window.
    int TakePosted(UINT command)
    {
        int count = 0;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            count += msg.hwnd == m_frame && msg.message == WM_COMMAND && msg.wParam == command;
        return count;
    }
    // The centre of a rectangle of the cached picture in the client area.
    CPoint ClientCentre(const RECT& r) const
    {
        return CPoint((r.left + r.right) / 2 - view->m_cacheOffset.x, (r.top + r.bottom) / 2 - view->m_cacheOffset.y);
    }
    // Where the painted atom stands in the client area.
    CPoint AtomPoint(int atom) const
    {
        const CAtom& a = doc->m_structure.atoms.atoms[atom];
        return CPoint(a.screenCentre[0] - view->m_cacheOffset.x, a.screenCentre[1] - view->m_cacheOffset.y);
    }
    // The atoms of the site that a click at their centre picks, front-most first.
    std::vector<int> PickableAtoms(LONG site) const
    {
        const CStructure& s = doc->m_structure;
        std::vector<int> atoms;
        for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i) {
            const CAtom& a = s.atoms.atoms[i];
            BOOL bond = FALSE;
            const POINT centre{a.screenCentre[0], a.screenCentre[1]};
            if (a.code.parmIndex == site && !a.IsHidden() && s.HitTestAtomsAndBonds(centre, bond) == int(i) && !bond)
                atoms.push_back(int(i));
        }
        std::sort(atoms.begin(), atoms.end(),
                  [&s](int a, int b) { return s.atoms.atoms[a].viewPosition[2] > s.atoms.atoms[b].viewPosition[2]; });
        return atoms;
    }

    CHintRecorder recorder;
    CMFCStatusBar m_statusBar;
};

// What an update handler says of a command.
struct CommandState : CCmdUI {
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL bOn) override { enabled = bOn ? 1 : 0; }
    void SetCheck(int nCheck) override { checked = nCheck; }
};

}  // namespace viewtest
