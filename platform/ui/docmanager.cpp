/*
 * Keeps the application's document templates in one list and carries out whole-application
 * document commands by walking it. Opening a file asks the templates in list order how well it
 * suits them; the winner either has the document already, whose frame is then brought forward, or
 * builds a new one. Saving, closing and counting go down through the templates to their documents.
 * List order matters: the first template serves File New and wins ties.
 */
#include "docmanager.h"

#include "app.h"
#include "doctemplate.h"
#include "document.h"
#include "filedialog.h"
#include "frame.h"
#include "stringtable.h"
#include "messagebox.h"
#include "view.h"

CDocManager::~CDocManager()
{
    while (!m_templateList.IsEmpty()) {
        // The template leaves the list before it is deleted, since its destructor may still close
        // documents. One with m_bAutoDelete off is only dropped from the list and stays alive.
        CDocTemplate* tpl = m_templateList.RemoveHead();
        if (tpl->m_bAutoDelete)
            delete tpl;
    }
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    // A null or repeated template is ignored; a second entry would make the destructor delete the
    // same template twice.
    if (!pTemplate || m_templateList.Find(pTemplate))
        return;
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU)
{
    if (!lpszFileName || !*lpszFileName)
        return nullptr;
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* open = nullptr;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos) {
        CDocTemplate* tpl = GetNextDocTemplate(pos);
        CDocument* match = nullptr;
        const CDocTemplate::Confidence confidence = tpl->MatchDocType(lpszFileName, match);
        // Strictly greater, so the earliest template wins a tie. For a.dat, a .txt template
        // answers yesAttemptForeign (3) and a later .dat template yesAttemptNative (4), which
        // takes over; for a.xyz both answer 3 and the first keeps it.
        if (confidence > bestMatch) {
            bestMatch = confidence;
            best = tpl;
            open = match;
        }
        if (confidence == CDocTemplate::yesAlreadyOpen)
            break;
    }
    if (open) {
        POSITION view = open->GetFirstViewPosition();
        if (view)
            if (CFrameWnd* frame = open->GetNextView(view)->GetParentFrame())
                frame->ActivateFrame();
        return open;
    }
    if (!best) {
        AfxMessageBox(FrameworkString(AFX_IDP_FAILED_TO_OPEN_DOC));
        return nullptr;
    }
    return best->OpenDocumentFile(lpszFileName, bAddToMRU, TRUE);
}

BOOL CDocManager::SaveAllModified()
{
    // A refusal stops the walk; documents saved before it stay saved.
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos)
        if (!GetNextDocTemplate(pos)->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession)
{
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

int CDocManager::GetOpenDocumentCount()
{
    int count = 0;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos) {
        CDocTemplate* tpl = GetNextDocTemplate(pos);
        POSITION doc = tpl->GetFirstDocPosition();
        while (doc) {
            tpl->GetNextDoc(doc);
            ++count;
        }
    }
    return count;
}

void CDocManager::OnFileNew()
{
    if (m_templateList.IsEmpty()) {
        AfxMessageBox(FrameworkString(AFX_IDP_FAILED_TO_CREATE_DOC));
        return;
    }
    m_templateList.GetHead()->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    CString fileName;
    if (!DoPromptFileName(fileName, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    if (CWinApp* app = AfxGetApp())
        app->OpenDocumentFile(fileName);
}

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                   CDocTemplate* pTemplate)
{
    CString filter;
    CString defaultExt;
    auto addTemplate = [&](CDocTemplate* tpl) {
        CString name, ext;
        if (!tpl->GetDocString(name, CDocTemplate::filterName) || !tpl->GetDocString(ext, CDocTemplate::filterExt))
            return;
        // A name "Text" with extension ".txt" adds "Text|*.txt|", and the first template to get
        // this far gives the default extension "txt", without its dot.
        filter += name + "|*" + ext + "|";
        if (defaultExt.IsEmpty())
            defaultExt = ext.Mid(1);
    };
    if (pTemplate) {
        addTemplate(pTemplate);
    } else {
        POSITION pos = GetFirstDocTemplatePosition();
        while (pos)
            addTemplate(GetNextDocTemplate(pos));
    }
    filter += FrameworkString(AFX_IDS_ALLFILTER) + "|*|";
    filter += "|";
    const CString title = FrameworkString(nIDSTitle);
    CFileDialog dialog(bOpenFileDialog, defaultExt.IsEmpty() ? nullptr : defaultExt.GetString(), fileName, lFlags,
                       filter, AfxGetMainWnd());
    // The dialog is handed a bare pointer to the text, so title must live until DoModal returns.
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    fileName = dialog.GetPathName();
    return TRUE;
}

void CDocManager::RegisterShellFileTypes(BOOL) {}
