// The program of the on-screen check: a main frame with menu bar, toolbar (with pictures), status
// bar and a dock pane, a document window split into a view that paints known rectangles and a
// report list of 10,000 rows, a dialog with a number field and notes of many lines and one with a
// tree and tabs, a
// question and a pop-up menu. It tells the check what the tree did on standard output: where the
// view, toolbar and list lie on screen ("view x y width height", "toolbar x y", "list x y width
// height"), the view's clicks ("click x y") and wheel turns ("wheel keys delta x y"), the list's
// selection ("row n"), heading clicks ("column n") and double clicks ("open row column"), the
// tree's ("chosen text action"), the current tab ("tab n"), the question's answer ("answer no"),
// the pop-up's command ("popup n"), and the number the dialog exchanged ("value n"), after which
// it quits.
#include "platform/gdi/bitmap.h"
#include "platform/ui/bitmaptable.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/menu.h"
#include "platform/ui/static.h"
#include "platform/ui/tabctrl.h"
#include "platform/ui/treectrl.h"
#include "platform/gdi/memdc.h"
#include "platform/gl/tests/litscene.h"
#include "platform/gl/wgl.h"
#include "platform/ui/app.h"
#include "platform/ui/button.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/colordialog.h"
#include "platform/ui/ddx.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dockpane.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/document.h"
#include "platform/ui/edit.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/fontdialog.h"
#include "platform/ui/listview.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/menubar.h"
#include "platform/ui/printdialog.h"
#include "platform/ui/resources.h"
#include "platform/ui/splitter.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/view.h"
#include "platform/wx/onscreen.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// One number ties the frame's resources together: its menu, accelerators, toolbar and toolbar
// pictures are installed under it, and LoadFrame and LoadToolBar ask for them by it.
constexpr UINT IDR_MAINFRAME = 128;
// Ties together the document type's menu, accelerators and description string, which the document
// template is given by this number.
constexpr UINT IDR_DEMOTYPE = 130;
constexpr UINT IDD_VALUE = 200;
constexpr UINT IDC_VALUE = 1001;
constexpr UINT ID_EDIT_VALUE = 32800;
constexpr UINT ID_INDICATOR_ROWS = 32801;
constexpr UINT ID_EDIT_COPY = 32802;
constexpr UINT ID_EDIT_PASTE = 32803;
constexpr UINT ID_FILE_EXPORT = 32804;
constexpr UINT ID_EDIT_CHOICES = 32805;
constexpr UINT ID_EDIT_ASK = 32806;
constexpr UINT ID_EDIT_POPUP = 32807;
constexpr UINT ID_EDIT_COLOR = 32808;
constexpr UINT ID_EDIT_FONT = 32809;
constexpr UINT ID_EDIT_PAGE = 32810;
constexpr UINT IDD_CHOICES = 201;
constexpr UINT IDC_TREE = 1002;
constexpr UINT IDC_NOTES = 1005;
constexpr UINT IDC_TABS = 1003;
constexpr UINT IDC_PAGE = 1004;
// This command and the next have no menu entry; they are reached by the keys Ctrl+P and Ctrl+D in
// the frame's accelerator table.
constexpr UINT ID_PANE_TELL = 32811;
constexpr UINT ID_PANE_DOCK = 32812;
constexpr UINT ID_DEMO_PANE = 32813;
constexpr UINT ID_FILE_PRINT_DEMO = 32814;
// PreTranslateMessage recognises the timer by this number alone, so another timer in this program
// needs a different one.
constexpr UINT kReadyTimer = 1;
constexpr int kRows = 10000;

// The rectangles the view paints, in its client coordinates, and their colours.
struct Patch {
    // Right and bottom lie just outside the rectangle, so {20, 20, 120, 80} paints 100 x 60
    // pixels.
    RECT rect;
    COLORREF colour;
};
constexpr Patch kPatches[] = {
    {{20, 20, 120, 80}, RGB(220, 0, 0)},
    {{140, 20, 240, 80}, RGB(0, 0, 220)},
    {{20, 100, 240, 140}, RGB(0, 160, 0)},
};

// The toolbar's pictures: 16 x 15 each, a square of the colour on light grey, which is
// transparent.
constexpr COLORREF kToolColours[] = {RGB(0, 128, 0), RGB(128, 0, 128), RGB(255, 128, 0)};
// The pictures lie side by side in one strip of 48 x 15, stored row by row from the top. Pixel (2,
// 2) of the second picture is therefore at 2 * 48 + 16 + 2 = 114.
std::vector<COLORREF> ToolPictures()
{
    // The count has to match the colours above and the toolbar's buttons, of which there are three
    // besides the separator.
    constexpr int width = 16, height = 15, count = 3;
    std::vector<COLORREF> pixels(size_t(width * count * height), RGB(192, 192, 192));
    // A margin of two pixels stays grey on each side, which leaves a coloured square of 12 x 11.
    for (int i = 0; i < count; ++i)
        for (int y = 2; y < height - 2; ++y)
            for (int x = 2; x < width - 2; ++x)
                pixels[size_t(y * width * count + i * width + x)] = kToolColours[i];
    return pixels;
}

void InstallResources()
{
    // Static, because InstallBitmap is handed a bare pointer to the pixels: they stay in place
    // until the program ends.
    static const std::vector<COLORREF> pictures = ToolPictures();
    InstallBitmap({IDR_MAINFRAME, 48, 15, pictures.data()});
    // In a command's text the part before the line break is for the status bar and the part after
    // it for the tooltip. The document type's string has seven parts in a fixed order: window
    // title, document name, name for new files, filter text, extension, and the registered type's
    // id and name. Its leading line break leaves the window title empty, and the parts after it
    // depend on that break to keep their places.
    InstallStringTable({
        {AFX_IDS_APP_TITLE, "Pelorin Demo"},
        {IDR_DEMOTYPE, "\nDemo\nDemo\nDemo Files (*.dmo)\n.dmo\nDemo.Document\nDemo Document"},
        {ID_FILE_NEW, "Create a new document\nNew"},
        {ID_FILE_OPEN, "Open a document\nOpen"},
        {ID_EDIT_VALUE, "Enter a value\nValue"},
        {ID_INDICATOR_ROWS, "10000 rows"},
    });
    // The first number is the depth: an entry of depth 1 belongs to the pop-up of depth 0 before
    // it, so order matters. What follows the tab in a text is only shown; the key itself works
    // through the accelerator tables below.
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
                                          {1, 0, ID_EDIT_CHOICES, "C&hoices...\tCtrl+T"},
                                          {1, 0, ID_EDIT_ASK, "&Ask\tCtrl+M"},
                                          {1, 0, ID_EDIT_POPUP, "P&op-up\tCtrl+U"},
                                          {1, 0, ID_EDIT_COLOR, "Co&lour...\tCtrl+K"},
                                          {1, 0, ID_EDIT_FONT, "&Font...\tCtrl+J"},
                                          {1, 0, ID_EDIT_PAGE, "Pa&ge Setup...\tCtrl+G"},
                                          {1, 0, ID_FILE_PRINT_DEMO, "P&rint...\tCtrl+R"},
                                      });
    // Both menus show Ctrl+N, but its key is only in this table, which belongs to the frame and
    // not to the document type.
    InstallAcceleratorResource(IDR_MAINFRAME, {{FVIRTKEY | FCONTROL, 'N', WORD(ID_FILE_NEW)},
                                               {FVIRTKEY | FCONTROL, 'P', WORD(ID_PANE_TELL)},
                                               {FVIRTKEY | FCONTROL, 'D', WORD(ID_PANE_DOCK)}});
    // These keys have to agree with the ones written in the document type's menu; nothing else
    // links the two.
    InstallAcceleratorResource(IDR_DEMOTYPE, {{FVIRTKEY | FCONTROL, 'E', WORD(ID_EDIT_VALUE)},
                                              {FVIRTKEY | FCONTROL, 'C', WORD(ID_EDIT_COPY)},
                                              {FVIRTKEY | FCONTROL, 'V', WORD(ID_EDIT_PASTE)},
                                              {FVIRTKEY | FCONTROL, 'X', WORD(ID_FILE_EXPORT)},
                                              {FVIRTKEY | FCONTROL, 'T', WORD(ID_EDIT_CHOICES)},
                                              {FVIRTKEY | FCONTROL, 'M', WORD(ID_EDIT_ASK)},
                                              {FVIRTKEY | FCONTROL, 'U', WORD(ID_EDIT_POPUP)},
                                              {FVIRTKEY | FCONTROL, 'K', WORD(ID_EDIT_COLOR)},
                                              {FVIRTKEY | FCONTROL, 'J', WORD(ID_EDIT_FONT)},
                                              {FVIRTKEY | FCONTROL, 'G', WORD(ID_EDIT_PAGE)},
                                              {FVIRTKEY | FCONTROL, 'R', WORD(ID_FILE_PRINT_DEMO)}});
    // The zero is a separator and uses up no picture, so New, Open and Value take the first,
    // second and third picture of the strip.
    InstallToolBarResource(IDR_MAINFRAME, {ID_FILE_NEW, ID_FILE_OPEN, 0, ID_EDIT_VALUE});
    // Places and sizes here are in dialog units, which follow the dialog's font, not in pixels.
    // The label stands directly before the number field so that its underlined letter leads there.
    // The second dialog lists only its OK button; its tree, tabs and page are created in
    // OnInitDialog.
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
             {"EDIT", IDC_NOTES, "", WS_VISIBLE | ES_MULTILINE | ES_READONLY, 7, 23, 166, 20},
             {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 66, 48, 50, 14},
             {"BUTTON", IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 122, 48, 50, 14},
         }},
        {IDD_CHOICES,
         "Choices",
         WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
         0,
         0,
         330,
         160,
         8,
         "MS Shell Dlg",
         {
             {"BUTTON", IDOK, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 273, 139, 50, 14},
         }},
    });
}

// A window of its own that renders with OpenGL: a lit sphere in a 200 x 200 viewport at the
// left and a red band along the top, the rest in the clear colour.
class CStructureWnd : public CWnd {
public:
    // The context exists only if the window was painted at least once. Each paint ends by making
    // no context current, so the one deleted here is not in use.
    ~CStructureWnd() override
    {
        if (m_context)
            wglDeleteContext(m_context);
    }

protected:
    void OnPaint()
    {
        CDC* dc = GetDC();
        // Made at the first paint and kept for the later ones, since a window's pixel format can
        // be set only once. The format has to be set before the context is created, because the
        // context takes it from the device context.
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
        // Without a context, or if it can't be made current, nothing is drawn; the device context
        // is released either way.
        if (m_context && wglMakeCurrent(dc, m_context)) {
            CRect client;
            GetClientRect(&client);
            glViewport(0, 0, client.Width(), client.Height());
            // The clear colour is a dark blue, (0, 0, 64) in bytes.
            glClearColor(0.0f, 0.0f, 64 / 255.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            DrawLitScene();
            // The picture is drawn in the back buffer, so it shows only after this swap, which has
            // to come before the context is let go.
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

// Its notes, in a fixed-pitch font, run over many lines: a row of capitals, then dots.
class CValueDialog : public CDialog {
public:
    CValueDialog() : CDialog(IDD_VALUE) {}
    // The number shown at first and, after OK, the one the user entered; the caller reads it once
    // DoModal has returned.
    int m_value = 7;

protected:
    BOOL OnInitDialog() override
    {
        // The base class goes first: it runs the data exchange that puts m_value in the number
        // field.
        CDialog::OnInitDialog();
        LOGFONTA fixed{};
        // A positive height is that of the whole character cell; a negative one would be that of
        // the characters alone. The other fields stay zero, which leaves them to the defaults.
        fixed.lfHeight = 12;
        std::strcpy(fixed.lfFaceName, "Terminal");
        m_notesFont.CreateFontIndirect(&fixed);
        GetDlgItem(IDC_NOTES)->SetFont(&m_notesFont);
        // With the 40 lines added below, the text has 41, far more than its field of 20 dialog
        // units can show at once. An edit control breaks lines at a carriage return with a line
        // feed, not at a line feed alone.
        CString notes("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
        for (int line = 0; line < 40; ++line)
            notes += "\r\n.";
        SetDlgItemText(IDC_NOTES, notes);
        return TRUE;
    }

    void DoDataExchange(CDataExchange* pDX) override
    {
        // Runs in both directions: it fills the field when the dialog opens and reads it at OK.
        // The range check has to follow its field's exchange directly, since a failed check
        // returns the user to the field exchanged last. Entering 0 or 1001 keeps the dialog open.
        DDX_Text(pDX, IDC_VALUE, m_value);
        DDV_MinMaxInt(pDX, m_value, 1, 1000);
    }

private:
    // A member because a control uses the font it is given without owning it; a font local to
    // OnInitDialog would be gone before the notes are painted.
    CFont m_notesFont;
};

// A tree of crystal systems and their groups, and two tabs whose page is a text.
class CChoicesDialog : public CDialog {
public:
    CChoicesDialog() : CDialog(IDD_CHOICES) {}

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // These places are in pixels of the dialog's client area, unlike those of the template.
        m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(10, 10, 190, 200), this,
                      IDC_TREE);
        // A parent goes in before its children, as they need its handle. Cubic is expanded only
        // once it has children to show, while Hexagonal starts closed.
        const HTREEITEM cubic = m_tree.InsertItem("Cubic");
        m_tree.InsertItem("Fm-3m", cubic);
        m_tree.InsertItem("Pm-3m", cubic);
        const HTREEITEM hexagonal = m_tree.InsertItem("Hexagonal");
        m_tree.InsertItem("P6_3/mmc", hexagonal);
        m_tree.Expand(cubic, TVE_EXPAND);
        m_tabs.Create(WS_CHILD | WS_VISIBLE, CRect(200, 10, 480, 200), this, IDC_TABS);
        m_tabs.InsertItem(0, "Atoms");
        m_tabs.InsertItem(1, "Bonds");
        m_tabs.SetCurSel(0);
        // Starts from the tab control's own rectangle, which AdjustRect with FALSE reduces to the
        // area left for a page. The page is a child of the dialog and not of the tabs, so both use
        // the same coordinates, and this rectangle must change along with the one given to m_tabs.
        CRect page(200, 10, 480, 200);
        m_tabs.AdjustRect(FALSE, &page);
        m_page.Create("Page of the atoms", WS_CHILD | WS_VISIBLE, page, this, IDC_PAGE);
        return TRUE;
    }
    void OnTreeChanged(NMHDR* header, LRESULT* result)
    {
        // The notification's header is the first member of the larger structure, which is what
        // makes this cast possible.
        const auto* change = reinterpret_cast<NMTREEVIEW*>(header);
        // The new item is null when the selection goes away without another taking its place; then
        // no line is written. The action tells whether the mouse, the keyboard or something else
        // made the choice.
        if (change->itemNew.hItem)
            std::printf("chosen %s %u\n", m_tree.GetItemText(change->itemNew.hItem).GetString(), change->action);
        // Output to a pipe is held back until a buffer fills, so each report is flushed at once
        // for a reader that waits for it.
        std::fflush(stdout);
        *result = 0;
    }
    void OnTabChanged(NMHDR*, LRESULT* result)
    {
        // Both tabs share one page window; only its text changes. The control has already switched
        // when this notification comes, so GetCurSel gives the new tab.
        m_page.SetWindowText(m_tabs.GetCurSel() == 0 ? "Page of the atoms" : "Page of the bonds");
        std::printf("tab %d\n", m_tabs.GetCurSel());
        std::fflush(stdout);
        *result = 0;
    }

private:
    CTreeCtrl m_tree;
    CTabCtrl m_tabs;
    CStatic m_page;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CChoicesDialog, CDialog)
ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, &CChoicesDialog::OnTreeChanged)
ON_NOTIFY(TCN_SELCHANGE, IDC_TABS, &CChoicesDialog::OnTabChanged)
END_MESSAGE_MAP()

class CDemoDoc : public CDocument {
    // Lets the document template create documents from the runtime class alone; the views and the
    // child frame declare it for the same reason.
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
        // White goes first over the whole client area, as each later fill covers what lies beneath
        // it.
        pDC->FillSolidRect(0, 0, client.Width(), client.Height(), RGB(255, 255, 255));
        for (const Patch& patch : kPatches) {
            const CRect rect(patch.rect);
            pDC->FillSolidRect(rect.left, rect.top, rect.Width(), rect.Height(), patch.colour);
        }
        // With a transparent background only the letters are drawn. The text starts at y = 150,
        // below the last rectangle, which ends at 140.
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
        // A wheel message carries its point in screen coordinates, a click in client coordinates;
        // after this conversion both reports use the view's own.
        ScreenToClient(&point);
        std::printf("wheel %u %d %d %d\n", flags, delta, point.x, point.y);
        std::fflush(stdout);
        // TRUE marks the turn as handled, so it goes no further up the chain of windows.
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
        // Only the report style shows columns, and it has to be in the creation structure before
        // the window is made.
        cs.style |= LVS_REPORT;
        return TRUE;
    }
    void OnInitialUpdate() override
    {
        CListCtrl& list = GetListCtrl();
        // The rows are built anew at each initial update, but the columns stay: a width of 0 for
        // the first column means that none has been added yet.
        list.DeleteAllItems();
        if (list.GetColumnWidth(0) == 0) {
            list.InsertColumn(0, "Row", LVCFMT_LEFT, 60);
            list.InsertColumn(1, "Square", LVCFMT_RIGHT, 90);
        }
        for (int row = 0; row < kRows; ++row) {
            CString text;
            text.Format("%d", row + 1);
            list.InsertItem(row, text);
            // The largest square, 10000 * 10000 = 100,000,000, fits an int; beyond 46,340 rows the
            // product would overflow.
            text.Format("%d", (row + 1) * (row + 1));
            list.SetItemText(row, 1, text);
        }
    }

protected:
    void OnItemChanged(NMHDR* header, LRESULT* result)
    {
        const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        // The notification also comes for focus changes and for rows that lose the selection. Only
        // the step from unselected to selected is told: going from row 3 to row 4 writes just "row
        // 4".
        if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED)) {
            std::printf("row %d\n", change->iItem + 1);
            std::fflush(stdout);
        }
        *result = 0;
    }
    void OnColumnClick(NMHDR* header, LRESULT* result)
    {
        // Counted from 0, unlike the rows, so a click on the heading Square gives "column 1".
        std::printf("column %d\n", reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
        std::fflush(stdout);
        *result = 0;
    }
    void OnDoubleClick(NMHDR* header, LRESULT* result)
    {
        const auto* activate = reinterpret_cast<NMITEMACTIVATE*>(header);
        // The row is told from 1, as in the list's first column, and the column from 0. An item of
        // -1, which stands for no row, would be told as 0.
        std::printf("open %d %d\n", activate->iItem + 1, activate->iSubItem);
        std::fflush(stdout);
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRowsView, CListView)
BEGIN_MESSAGE_MAP(CRowsView, CListView)
ON_NOTIFY(LVN_ITEMCHANGED, CListView::ListId, &CRowsView::OnItemChanged)
ON_NOTIFY(LVN_COLUMNCLICK, CListView::ListId, &CRowsView::OnColumnClick)
ON_NOTIFY(NM_DBLCLK, CListView::ListId, &CRowsView::OnDoubleClick)
END_MESSAGE_MAP()

class CDemoChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CDemoChildFrame)
public:
    CSplitterWnd m_splitter;

    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        // The splitter has to exist before its panes. The context passes the new document on to
        // both views. The left pane gets a width of 300, and the right one, given no size, takes
        // the room that remains. A failed step skips the ones after it and stops the creation of
        // the frame.
        if (!m_splitter.CreateStatic(this, 1, 2) ||
            !m_splitter.CreateView(0, 0, RUNTIME_CLASS(CPatchView), CSize(300, 200), pContext) ||
            !m_splitter.CreateView(0, 1, RUNTIME_CLASS(CRowsView), CSize(0, 0), pContext))
            return FALSE;
        // Makes the painted view the active one, which is the view that OnReady gets from
        // GetActiveView and reports.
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
        // The base class creates the window that holds the document windows; the bars and the pane
        // are added around it.
        if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_ROWS};
        // Each bar is created before it is filled, and the first failure ends the chain; returning
        // -1 makes the frame's creation fail. The separator stands for the message pane at the
        // left, and the second indicator takes its text from the string table.
        if (!m_menuBar.Create(this) || !m_toolBar.CreateEx(this) || !m_toolBar.LoadToolBar(IDR_MAINFRAME) ||
            !m_statusBar.Create(this) || !m_statusBar.SetIndicators(indicators, 2))
            return -1;
        m_statusBar.SetPaneText(0, "Ready");
        // The pane comes first because it is the parent of its content.
        if (!m_pane.Create("Pane", this, CRect(0, 0, 160, 200), TRUE, ID_DEMO_PANE) ||
            !m_paneContent.Create("", "", WS_CHILD | WS_VISIBLE, CRect(), &m_pane, 1))
            return -1;
        // OnPaneDock docks the pane at the right, so the right edge has to stay among those
        // allowed here.
        m_pane.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
        return 0;
    }
    // Tells where the pane stands on screen, whether it shows and floats, and its width.
    void OnPaneTell()
    {
        CRect place;
        m_pane.GetWindowRect(&place);
        // The order is visible, floating, docked width, then left, top, right and bottom in screen
        // coordinates; the first two are 0 or 1.
        std::printf("pane %d %d %d %d %d %d %d\n", m_pane.IsVisible(), m_pane.IsFloating(), m_pane.GetDockedWidth(),
                    place.left, place.top, place.right, place.bottom);
        std::fflush(stdout);
    }
    // Shows the pane docked at the right edge.
    void OnPaneDock()
    {
        // The second argument asks for no delay, so the layout is redone at once, and the third
        // activates the pane.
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
        // Goes before the rest: the template, the frame, its bars and the dialogs look their
        // resources up by number.
        InstallResources();
        // The application keeps the template and deletes it at its end. The view class named here
        // does not decide what is shown, since the child frame's OnCreateClient creates its two
        // views by their own classes.
        AddDocTemplate(new CMultiDocTemplate(IDR_DEMOTYPE, RUNTIME_CLASS(CDemoDoc), RUNTIME_CLASS(CDemoChildFrame),
                                             RUNTIME_CLASS(CPatchView)));
        // Created with new and not deleted here, because a frame window deletes itself once its
        // window is destroyed.
        auto* main = new CDemoMainFrame;
        if (!main->LoadFrame(IDR_MAINFRAME))
            return FALSE;
        // Set before the first document is opened, as new document windows go into the main
        // window.
        m_pMainWnd = main;
        main->MoveWindow(40, 30, 900, 600);
        main->ShowWindow(SW_SHOW);
        OnFileNew();
        // A top-level window without a parent, beside the frame and clear of it: the frame ends at
        // x = 40 + 900 = 940 and this one begins at 960.
        m_structure.Create("", "Structure", WS_VISIBLE, CRect(960, 30, 1260, 230), nullptr, 0);
        m_timerOwner = main;
        // Started after the first document is open, so that OnReady finds an active view; the 200
        // milliseconds leave the message loop time to bring the windows on screen.
        main->SetTimer(kReadyTimer, 200);
        return TRUE;
    }

    // The first timer tells the check where the view is shown.
    void OnReady()
    {
        // Stopped first, so the places are told at most once, whichever way the method ends.
        m_timerOwner->KillTimer(kReadyTimer);
        auto* child = static_cast<CDemoMainFrame*>(m_pMainWnd)->MDIGetActive();
        CView* view = child ? child->GetActiveView() : nullptr;
        int x = 0, y = 0;
        // A false result means there is no screen position to tell. x and y are used again for
        // each window below, so each position has to be printed before the next call.
        if (!view || !ScreenOriginOf(view, x, y))
            return;
        CRect client;
        view->GetClientRect(&client);
        CRect frame;
        m_pMainWnd->GetWindowRect(&frame);
        // The view's origin by the tree's own reckoning, printed relative to the frame, so that it
        // can be compared with the position on screen told in the line before.
        CPoint origin(0, 0);
        view->ClientToScreen(&origin);
        std::printf("view %d %d %d %d\n", x, y, client.Width(), client.Height());
        std::printf("tree %d %d frame %d %d %d %d\n", origin.x - frame.left, origin.y - frame.top, frame.left,
                    frame.top, frame.Width(), frame.Height());
        if (ScreenOriginOf(&static_cast<CDemoMainFrame*>(m_pMainWnd)->m_toolBar, x, y))
            std::printf("toolbar %d %d\n", x, y);
        // The casts hold because the only document template creates CDemoChildFrame windows, whose
        // right pane is a CRowsView.
        auto* rows = static_cast<CRowsView*>(static_cast<CDemoChildFrame*>(child)->m_splitter.GetPane(0, 1));
        CRect list;
        rows->GetListCtrl().GetClientRect(&list);
        if (ScreenOriginOf(&rows->GetListCtrl(), x, y))
            std::printf("list %d %d %d %d\n", x, y, list.Width(), list.Height());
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
        // This window does not belong to the frame and would not go with it, so it is destroyed
        // separately.
        m_structure.DestroyWindow();
        // Posted, not sent, so that this command's handler has returned before the frame starts to
        // close.
        m_pMainWnd->PostMessage(WM_CLOSE);
    }

    void OnEditChoices()
    {
        CChoicesDialog dialog;
        // The result is not used: the line below is written however the dialog was closed, and
        // tells that it is gone.
        dialog.DoModal();
        std::printf("choices done\n");
        std::fflush(stdout);
    }

    // A question whose second button, No, is the default.
    void OnEditAsk()
    {
        const int answer = AfxMessageBox("Replace the atoms?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        std::printf("answer %s\n", answer == IDYES ? "yes" : answer == IDNO ? "no" : "other");
        std::fflush(stdout);
    }

    // A pop-up of three of the program's commands over the frame; the chosen one is told.
    void OnEditPopup()
    {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, ID_EDIT_VALUE, "&Value...");
        menu.AppendMenu(MF_STRING, ID_EDIT_COPY, "&Copy");
        menu.AppendMenu(MF_STRING, ID_EDIT_PASTE, "&Paste");
        CRect frame;
        m_pMainWnd->GetWindowRect(&frame);
        // With this flag the call returns the chosen command instead of sending it, so choosing
        // Copy here copies nothing. Closing the menu without a choice gives 0. The place is in
        // screen coordinates, 100 pixels in from the frame's corner.
        const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD, frame.left + 100, frame.top + 100, m_pMainWnd);
        std::printf("popup %u\n", chosen);
        std::fflush(stdout);
    }

    // Asks for a colour, from a dark blue; tells the one chosen.
    void OnEditColor()
    {
        // The flag opens the dialog with its part for mixing custom colours already shown.
        CColorDialog dialog(RGB(10, 20, 90), CC_FULLOPEN);
        if (dialog.DoModal() != IDOK)
            return;
        const COLORREF colour = dialog.GetColor();
        std::printf("colour %d %d %d\n", GetRValue(colour), GetGValue(colour), GetBValue(colour));
        std::fflush(stdout);
    }

    // Asks for a font, from Times New Roman at 12 points; tells the one chosen.
    void OnEditFont()
    {
        LOGFONT start{};
        // A negative height is that of the characters: 12 points at 96 dots per inch are 12 * 96 /
        // 72 = 16 pixels.
        start.lfHeight = -16;
        start.lfWeight = FW_NORMAL;
        std::strcpy(start.lfFaceName, "Times New Roman");
        CFontDialog dialog(&start);
        if (dialog.DoModal() != IDOK)
            return;
        // The size is in tenths of a point, so 12 points are told as 120; the height after it is
        // in the same units and with the same sign as the one set above.
        std::printf("font %s %d %d %d\n", dialog.GetFaceName().GetString(), dialog.GetSize(), int(dialog.m_lf.lfHeight),
                    dialog.IsBold());
        std::fflush(stdout);
    }

    // Asks for the paper and orientation, from A4 upright; tells the ones chosen.
    void OnEditPage()
    {
        // TRUE asks for the setup of the page, not for printing.
        CPrintDialog dialog(TRUE);
        if (dialog.DoModal() != IDOK)
            return;
        // Only two outcomes are told for each: a paper other than Letter comes out as "a4", and an
        // orientation other than landscape as "portrait".
        std::printf("page %s %s\n", dialog.m_setup.paperSize == DMPAPER_LETTER ? "letter" : "a4",
                    dialog.m_setup.orientation == DMORIENT_LANDSCAPE ? "landscape" : "portrait");
        std::fflush(stdout);
    }

    // Asks where to print which of five pages, from all of them to "report.pdf"; tells the file or
    // printer and the pages chosen.
    void OnFilePrint()
    {
        CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_NOSELECTION);
        // The smallest and largest page bound what the user can enter as a range; PD_ALLPAGES has
        // all pages chosen at first.
        dialog.m_pd.nMinPage = 1;
        dialog.m_pd.nMaxPage = 5;
        dialog.m_pd.nToPage = 5;
        dialog.m_strOutput = "report.pdf";
        if (dialog.DoModal() != IDOK)
            return;
        // An empty printer name means that the output goes to a file, and m_strOutput then holds
        // its name.
        const bool toFile = dialog.m_strPrinter.IsEmpty();
        std::printf("print %s %s", toFile ? "file" : "printer",
                    (toFile ? dialog.m_strOutput : dialog.m_strPrinter).GetString());
        // Completes the line begun above, as in "print file report.pdf pages 2 4" or "print file
        // report.pdf all". The page numbers mean something only when a range was chosen.
        if (dialog.PrintRange())
            std::printf(" pages %d %d\n", dialog.GetFromPage(), dialog.GetToPage());
        else
            std::printf(" %s\n", dialog.PrintSelection() ? "selection" : "all");
        std::fflush(stdout);
    }

    // Copies two lines of text with a degree sign and a 4 x 2 picture with a red first pixel.
    void OnEditCopy()
    {
        CBitmap picture;
        picture.CreateCompatibleBitmap(nullptr, 4, 2);
        {
            // The block ends the device context's life before the bitmap is handed over, since a
            // bitmap still selected in one is not free for other use.
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            dc.SelectObject(&picture);
            dc.SetPixel(0, 0, RGB(255, 0, 0));
        }
        const char text[] = "Angle\t90\xB0\r\nDone\r\n";
        // The size counts the closing zero, by which a reader of this clipboard format finds the
        // end of the text. The clipboard needs a movable block, which GHND asks for, and such a
        // block has to be locked to get at its bytes.
        HGLOBAL block = GlobalAlloc(GHND, sizeof text);
        std::memcpy(GlobalLock(block), text, sizeof text);
        GlobalUnlock(block);
        if (!m_pMainWnd->OpenClipboard())
            return;
        // Emptying makes this program the clipboard's owner and drops what was there, so it has to
        // come before the new data is set.
        EmptyClipboard();
        SetClipboardData(CF_TEXT, block);
        // After these calls the text block and the picture belong to the clipboard. Detach takes
        // the handle out of the CBitmap, whose destructor would otherwise delete a picture the
        // clipboard still holds.
        SetClipboardData(CF_BITMAP, picture.Detach());
        CloseClipboard();
        std::printf("copied\n");
        std::fflush(stdout);
    }

    // Asks for a text file to save to; the dialog adds the extension.
    void OnFileExport()
    {
        // The name offered is "picture"; kept without an extension, it comes back ending in
        // ".txt".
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
        // The block stays the clipboard's, so it is unlocked but not freed. When there is no text,
        // the line is written with nothing after "paste".
        if (auto* block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT))) {
            // The cast to unsigned char keeps bytes above 0x7F at two digits: where char is
            // signed, the degree sign 0xB0 would otherwise come out as ffffffb0. "90" followed by
            // that sign gives 3930b0.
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
        // The timer message is taken here, before it is dispatched, and TRUE tells the loop that
        // it needs no further handling. Other messages go on to the base class, which also looks
        // after the accelerator keys.
        if (pMsg->message == WM_TIMER && pMsg->wParam == kReadyTimer) {
            OnReady();
            return TRUE;
        }
        return CWinApp::PreTranslateMessage(pMsg);
    }

private:
    // The window that holds the ready timer, set in InitInstance before the timer starts; a timer
    // has to be stopped on the window it was set on.
    CWnd* m_timerOwner = nullptr;
    CStructureWnd m_structure;
    DECLARE_MESSAGE_MAP()
};
// Menu entries, accelerators and toolbar buttons send the same command numbers, so one entry here
// serves them all. New goes straight to the base class.
BEGIN_MESSAGE_MAP(CDemoApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
ON_COMMAND(ID_EDIT_VALUE, &CDemoApp::OnEditValue)
ON_COMMAND(ID_EDIT_COPY, &CDemoApp::OnEditCopy)
ON_COMMAND(ID_EDIT_PASTE, &CDemoApp::OnEditPaste)
ON_COMMAND(ID_FILE_EXPORT, &CDemoApp::OnFileExport)
ON_COMMAND(ID_EDIT_CHOICES, &CDemoApp::OnEditChoices)
ON_COMMAND(ID_EDIT_ASK, &CDemoApp::OnEditAsk)
ON_COMMAND(ID_EDIT_POPUP, &CDemoApp::OnEditPopup)
ON_COMMAND(ID_EDIT_COLOR, &CDemoApp::OnEditColor)
ON_COMMAND(ID_EDIT_FONT, &CDemoApp::OnEditFont)
ON_COMMAND(ID_EDIT_PAGE, &CDemoApp::OnEditPage)
ON_COMMAND(ID_FILE_PRINT_DEMO, &CDemoApp::OnFilePrint)
END_MESSAGE_MAP()

}  // namespace

int main(int argc, char** argv)
{
    // The application object has to exist before the run starts: its constructor makes it the
    // program's one application, and RunOnScreen is not handed it.
    CDemoApp app;
    return RunOnScreen(argc, argv);
}
