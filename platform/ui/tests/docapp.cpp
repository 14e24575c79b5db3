/*
 * Defines the runtime classes through which the document template and the splitter create the
 * document, frames and views, and the message maps that bring commands, their enabling and mouse
 * messages to the handlers in docapp.h.
 */
#include "docapp.h"

namespace docapp {

IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
IMPLEMENT_DYNCREATE(CTestView, CView)
IMPLEMENT_DYNCREATE(CTestListView, CListView)
IMPLEMENT_DYNCREATE(CTestChildFrame, CMDIChildWnd)
IMPLEMENT_DYNCREATE(CTestMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(ID_EDIT_MARK, &CTestDoc::OnMark)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, &CTestDoc::OnUpdateSave)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(ID_VIEW_POKE, &CTestView::OnPoke)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

void CTestView::OnContextMenu(CWnd*, CPoint point)
{
    // WM_CONTEXTMENU carries screen coordinates, so the point goes on unconverted. Passing this
    // view as the owner sends the chosen command through its message map.
    AfxGetApp()->GetContextMenuManager()->ShowPopupMenu(119, point.x, point.y, this);
}

BEGIN_MESSAGE_MAP(CTestChildFrame, CMDIChildWnd)
    ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_MARKS, &CTestMainFrame::OnUpdateMarks)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
    ON_COMMAND(ID_APP_COUNT, &CTestApp::OnAppCount)
END_MESSAGE_MAP()

}  // namespace docapp
