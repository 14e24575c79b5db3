// The program of the on-screen check: a main frame with menu bar, toolbar and status bar, a
// document window split into a view that paints known rectangles and a report list of 10,000
// rows, and a dialog with a number field. It tells the check what the tree did on standard
// output: where the view lies on screen ("view x y width height"), the view's clicks
// ("click x y") and wheel turns ("wheel keys delta x y"), and the number the dialog exchanged
// ("value n"), after which it quits.
#include "platform/gdi/bitmap.h"
#include "platform/gdi/memdc.h"
#include "platform/gl/tests/litscene.h"
#include "platform/gl/wgl.h"
#include "platform/ui/app.h"
#include "platform/ui/button.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/ddx.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dockpane.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/edit.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/listview.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/menubar.h"
#include "platform/ui/resources.h"
#include "platform/ui/splitter.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/view.h"
#include "platform/wx/onscreen.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_DEMOTYPE = 130;
constexpr UINT IDD_VALUE = 200;
constexpr UINT IDC_VALUE = 1001;
constexpr UINT ID_EDIT_VALUE = 32800;
constexpr UINT ID_INDICATOR_ROWS = 32801;
constexpr UINT ID_EDIT_COPY = 32802;
constexpr UINT ID_EDIT_PASTE = 32803;
constexpr UINT ID_FILE_EXPORT = 32804;
constexpr UINT ID_PANE_TELL = 32805;
constexpr UINT ID_PANE_DOCK = 32806;
constexpr UINT ID_DEMO_PANE = 32807;
constexpr UINT kReadyTimer = 1;
constexpr int kRows = 10000;

// The rectangles the view paints, in its client coordinates, and their colours.
struct Patch {
    RECT rect;
    COLORREF colour;
};
constexpr Patch kPatches[] = {
    {{20, 20, 120, 80}, RGB(220, 0, 0)},
    {{140, 20, 240, 80}, RGB(0, 0, 220)},
    {{20, 100, 240, 140}, RGB(0, 160, 0)},
};

void InstallResources()
{
    InstallStringTable({
        {AFX_IDS_APP_TITLE, "Pelorin Demo"},
        {IDR_DEMOTYPE, "\nDemo\nDemo\nDemo Files (*.dmo)\n.dmo\nDemo.Document\nDemo Document"},
        {ID_FILE_NEW, "Create a new document\nNew"},
        {ID_FILE_OPEN, "Open a document\nOpen"},
        {ID_EDIT_VALUE, "Enter a value\nValue"},
        {ID_INDICATOR_ROWS, "10000 rows"},
    });
    InstallMenuResource(IDR_MAINFRAME, {
                                           {0, MF_POPUP, 0, "&File"},
                                           {1, 0, ID_FILE_NEW, "&New\tCtrl+N"},
                                           {1, MF_SEPARATOR, 0, nullptr},
                                           {1, 0, ID_APP_EXIT, "E&xit"},
                                       });
    InstallMenuResource(IDR_DEMOTYPE, {
                                          {0, MF_POPUP, 0, "&File"},
                                          {1, 0, ID_FILE_NEW, "&New\tCtrl+N"},
                                          {1, 0, ID_FILE_CLOSE, "&Close"},
                                          {1, 0, ID_FILE_EXPORT, "&Export...\tCtrl+X"},
                                          {1, MF_SEPARATOR, 0, nullptr},
                                          {1, 0, ID_APP_EXIT, "E&xit"},
                                          {0, MF_POPUP, 0, "&Edit"},
                                          {1, 0, ID_EDIT_VALUE, "&Value...\tCtrl+E"},
                                          {1, 0, ID_EDIT_COPY, "&Copy\tCtrl+C"},
                                          {1, 0, ID_EDIT_PASTE, "&Paste\tCtrl+V"},
                                      });
    InstallAcceleratorResource(IDR_MAINFRAME, {{FVIRTKEY | FCONTROL, 'N', WORD(ID_FILE_NEW)},
                                               {FVIRTKEY | FCONTROL, 'P', WORD(ID_PANE_TELL)},
                                               {FVIRTKEY | FCONTROL, 'D', WORD(ID_PANE_DOCK)}});
    InstallAcceleratorResource(IDR_DEMOTYPE, {{FVIRTKEY | FCONTROL, 'E', WORD(ID_EDIT_VALUE)},
                                              {FVIRTKEY | FCONTROL, 'C', WORD(ID_EDIT_COPY)},
                                              {FVIRTKEY | FCONTROL, 'V', WORD(ID_EDIT_PASTE)},
                                              {FVIRTKEY | FCONTROL, 'X', WORD(ID_FILE_EXPORT)}});
    InstallToolBarResource(IDR_MAINFRAME, {ID_FILE_NEW, ID_FILE_OPEN, 0, ID_EDIT_VALUE});
    InstallDialogTemplates({
        {IDD_VALUE,
         "Value",
         WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
         0,
         0,
         180,
         70,
         8,
         "MS Shell Dlg",
         {
             {"STATIC", UINT(-1), "&Number of cycles:", WS_VISIBLE, 7, 9, 80, 8},
             {"EDIT", IDC_VALUE, "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 90, 7, 80, 12},
             {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 66, 48, 50, 14},
             {"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 122, 48, 50, 14},
         }},
    });
}

// A window of its own that renders with OpenGL: a lit sphere in a 200 x 200 viewport at the
// left and a red band along the top, the rest in the clear colour.
class CStructureWnd : public CWnd {
public:
    ~CStructureWnd() override
    {
        if (m_context)
            wglDeleteContext(m_context);
    }

protected:
    void OnPaint()
    {
        CDC* dc = GetDC();
        if (!m_context) {
            PIXELFORMATDESCRIPTOR pfd;
            pfd.nSize = sizeof pfd;
            pfd.nVersion = 1;
            pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
            pfd.iPixelType = PFD_TYPE_RGBA;
            pfd.cColorBits = 24;
            pfd.cDepthBits = 32;
            pfd.iLayerType = PFD_MAIN_PLANE;
            SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd);
            m_context = wglCreateContext(dc);
        }
        if (m_context && wglMakeCurrent(dc, m_context)) {
            CRect client;
            GetClientRect(&client);
            glViewport(0, 0, client.Width(), client.Height());
            glClearColor(0.0f, 0.0f, 64 / 255.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            DrawLitScene();
            SwapBuffers(dc);
            wglMakeCurrent(nullptr, nullptr);
        }
        ReleaseDC(dc);
    }

private:
    HGLRC m_context = nullptr;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CStructureWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

// The dock pane's content: all yellow.
class CPaneContent : public CWnd {
protected:
    void OnPaint()
    {
        CDC* dc = GetDC();
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(0, 0, client.Width(), client.Height(), RGB(255, 220, 0));
        ReleaseDC(dc);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPaneContent, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

class CValueDialog : public CDialog {
public:
    CValueDialog() : CDialog(IDD_VALUE) {}
    int m_value = 7;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_VALUE, m_value);
        DDV_MinMaxInt(pDX, m_value, 1, 1000);
    }
};

class CDemoDoc : public CDocument {
    DECLARE_DYNCREATE(CDemoDoc)
};
IMPLEMENT_DYNCREATE(CDemoDoc, CDocument)

class CPatchView : public CView {
    DECLARE_DYNCREATE(CPatchView)
public:
    void OnDraw(CDC* pDC) override
    {
        CRect client;
        GetClientRect(&client);
        pDC->FillSolidRect(0, 0, client.Width(), client.Height(), RGB(255, 255, 255));
        for (const Patch& patch : kPatches) {
            const CRect rect(patch.rect);
            pDC->FillSolidRect(rect.left, rect.top, rect.Width(), rect.Height(), patch.colour);
        }
        pDC->SetBkMode(TRANSPARENT);
        pDC->TextOut(20, 150, "Painted by the view");
    }

protected:
    void OnLButtonDown(UINT, CPoint point)
    {
        std::printf("click %d %d\n", point.x, point.y);
        std::fflush(stdout);
    }
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point)
    {
        ScreenToClient(&point);
        std::printf("wheel %u %d %d %d\n", flags, delta, point.x, point.y);
        std::fflush(stdout);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CPatchView, CView)
BEGIN_MESSAGE_MAP(CPatchView, CView)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

class CRowsView : public CListView {
    DECLARE_DYNCREATE(CRowsView)
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.style |= LVS_REPORT;
        return TRUE;
    }
    void OnInitialUpdate() override
    {
        CListCtrl& list = GetListCtrl();
        list.DeleteAllItems();
        if (list.GetColumnWidth(0) == 0) {
            list.InsertColumn(0, "Row", LVCFMT_LEFT, 60);
            list.InsertColumn(1, "Square", LVCFMT_RIGHT, 90);
        }
        for (int row = 0; row < kRows; ++row) {
            CString text;
            text.Format("%d", row + 1);
            list.InsertItem(row, text);
            text.Format("%d", (row + 1) * (row + 1));
            list.SetItemText(row, 1, text);
        }
    }
};
IMPLEMENT_DYNCREATE(CRowsView, CListView)

class CDemoChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CDemoChildFrame)
public:
    CSplitterWnd m_splitter;

    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        if (!m_splitter.CreateStatic(this, 1, 2) ||
            !m_splitter.CreateView(0, 0, RUNTIME_CLASS(CPatchView), CSize(300, 200), pContext) ||
            !m_splitter.CreateView(0, 1, RUNTIME_CLASS(CRowsView), CSize(0, 0), pContext))
            return FALSE;
        m_splitter.SetActivePane(0, 0);
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CDemoChildFrame, CMDIChildWnd)

class CDemoMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CDemoMainFrame)
public:
    CMFCMenuBar m_menuBar;
    CMFCToolBar m_toolBar;
    CMFCStatusBar m_statusBar;
    CDockablePane m_pane;
    CPaneContent m_paneContent;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_ROWS};
        if (!m_menuBar.Create(this) || !m_toolBar.CreateEx(this) || !m_toolBar.LoadToolBar(IDR_MAINFRAME) ||
            !m_statusBar.Create(this) || !m_statusBar.SetIndicators(indicators, 2))
            return -1;
        m_statusBar.SetPaneText(0, "Ready");
        if (!m_pane.Create("Pane", this, CRect(0, 0, 160, 200), TRUE, ID_DEMO_PANE) ||
            !m_paneContent.Create("", "", WS_CHILD | WS_VISIBLE, CRect(), &m_pane, 1))
            return -1;
        m_pane.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
        return 0;
    }
    // Tells where the pane stands on screen, whether it shows and floats, and its width.
    void OnPaneTell()
    {
        CRect place;
        m_pane.GetWindowRect(&place);
        std::printf("pane %d %d %d %d %d %d %d\n", m_pane.IsVisible(), m_pane.IsFloating(), m_pane.GetDockedWidth(),
                    place.left, place.top, place.right, place.bottom);
        std::fflush(stdout);
    }
    // Shows the pane docked at the right edge.
    void OnPaneDock()
    {
        m_pane.ShowPane(TRUE, FALSE, TRUE);
        m_pane.DockToFrameWindow(CBRS_ALIGN_RIGHT);
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CDemoMainFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(CDemoMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_PANE_TELL, &CDemoMainFrame::OnPaneTell)
ON_COMMAND(ID_PANE_DOCK, &CDemoMainFrame::OnPaneDock)
END_MESSAGE_MAP()

class CDemoApp : public CWinApp {
public:
    CDemoApp() : CWinApp("Pelorin Demo") {}

    BOOL InitInstance() override
    {
        InstallResources();
        AddDocTemplate(new CMultiDocTemplate(IDR_DEMOTYPE, RUNTIME_CLASS(CDemoDoc), RUNTIME_CLASS(CDemoChildFrame),
                                             RUNTIME_CLASS(CPatchView)));
        auto* main = new CDemoMainFrame;
        if (!main->LoadFrame(IDR_MAINFRAME))
            return FALSE;
        m_pMainWnd = main;
        main->MoveWindow(40, 30, 900, 600);
        main->ShowWindow(SW_SHOW);
        OnFileNew();
        m_structure.Create("", "Structure", WS_VISIBLE, CRect(960, 30, 1260, 230), nullptr, 0);
        m_timerOwner = main;
        main->SetTimer(kReadyTimer, 200);
        return TRUE;
    }

    // The first timer tells the check where the view is shown.
    void OnReady()
    {
        m_timerOwner->KillTimer(kReadyTimer);
        auto* child = static_cast<CDemoMainFrame*>(m_pMainWnd)->MDIGetActive();
        CView* view = child ? child->GetActiveView() : nullptr;
        int x = 0, y = 0;
        if (!view || !ScreenOriginOf(view, x, y))
            return;
        CRect client;
        view->GetClientRect(&client);
        CRect frame;
        m_pMainWnd->GetWindowRect(&frame);
        CPoint origin(0, 0);
        view->ClientToScreen(&origin);
        std::printf("view %d %d %d %d\n", x, y, client.Width(), client.Height());
        std::printf("tree %d %d frame %d %d %d %d\n", origin.x - frame.left, origin.y - frame.top, frame.left,
                    frame.top, frame.Width(), frame.Height());
        if (ScreenOriginOf(&m_structure, x, y))
            std::printf("structure %d %d\n", x, y);
        std::fflush(stdout);
    }

    void OnEditValue()
    {
        CValueDialog dialog;
        if (dialog.DoModal() != IDOK)
            return;
        std::printf("value %d\n", dialog.m_value);
        std::fflush(stdout);
        m_structure.DestroyWindow();
        m_pMainWnd->PostMessage(WM_CLOSE);
    }

    // Copies two lines of text with a degree sign and a 4 x 2 picture with a red first pixel.
    void OnEditCopy()
    {
        CBitmap picture;
        picture.CreateCompatibleBitmap(nullptr, 4, 2);
        {
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            dc.SelectObject(&picture);
            dc.SetPixel(0, 0, RGB(255, 0, 0));
        }
        const char text[] = "Angle\t90\xB0\r\nDone\r\n";
        HGLOBAL block = GlobalAlloc(GHND, sizeof text);
        std::memcpy(GlobalLock(block), text, sizeof text);
        GlobalUnlock(block);
        if (!m_pMainWnd->OpenClipboard())
            return;
        EmptyClipboard();
        SetClipboardData(CF_TEXT, block);
        SetClipboardData(CF_BITMAP, picture.Detach());
        CloseClipboard();
        std::printf("copied\n");
        std::fflush(stdout);
    }

    // Asks for a text file to save to; the dialog adds the extension.
    void OnFileExport()
    {
        CFileDialog dialog(FALSE, "txt", "picture", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
        if (dialog.DoModal() != IDOK)
            return;
        std::printf("export %s\n", dialog.GetPathName().GetString());
        std::fflush(stdout);
    }

    // Tells the text on the clipboard, its bytes in hexadecimal.
    void OnEditPaste()
    {
        if (!m_pMainWnd->OpenClipboard())
            return;
        CString shown;
        if (auto* block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
            for (const char* c = static_cast<const char*>(GlobalLock(block)); *c; ++c)
                shown.AppendFormat("%02x", unsigned(static_cast<unsigned char>(*c)));
            GlobalUnlock(block);
        }
        CloseClipboard();
        std::printf("paste %s\n", shown.GetString());
        std::fflush(stdout);
    }

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_TIMER && pMsg->wParam == kReadyTimer) {
            OnReady();
            return TRUE;
        }
        return CWinApp::PreTranslateMessage(pMsg);
    }

private:
    CWnd* m_timerOwner = nullptr;
    CStructureWnd m_structure;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDemoApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
ON_COMMAND(ID_EDIT_VALUE, &CDemoApp::OnEditValue)
ON_COMMAND(ID_EDIT_COPY, &CDemoApp::OnEditCopy)
ON_COMMAND(ID_EDIT_PASTE, &CDemoApp::OnEditPaste)
ON_COMMAND(ID_FILE_EXPORT, &CDemoApp::OnFileExport)
END_MESSAGE_MAP()

}  // namespace

int main(int argc, char** argv)
{
    CDemoApp app;
    return RunOnScreen(argc, argv);
}
