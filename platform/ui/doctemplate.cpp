/*
 * Turns a resource number and three runtime classes into open documents.
 * CMultiDocTemplate::OpenDocumentFile creates the document, then a frame whose creation context
 * names the view class, then fills the document, and lastly updates the frame; a failure on the
 * way returns null. The template's list and the document's m_pDocTemplate point at each other, so
 * AddDocument and RemoveDocument change both. The document's m_bAutoDelete decides whether it dies
 * with its last view, and the code here switches that flag around creation and destruction.
 */
#include "doctemplate.h"

#include "app.h"
#include "cursor.h"
#include "document.h"
#include "frame.h"
#include "stringtable.h"
#include "menu.h"
#include "messagebox.h"
#include "resources.h"

#include <filesystem>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
    m_strDocStrings.LoadString(nIDResource);
}

CDocTemplate::~CDocTemplate()
{
    DestroyAcceleratorTable(m_hAccelTable);
}

void CDocTemplate::LoadTemplate()
{
    if (m_strDocStrings.IsEmpty())
        m_strDocStrings.LoadString(m_nIDResource);
    // What is loaded already is kept, so calling this again only retries what failed.
    // m_hMenuShared merely borrows the handle that m_menuShared owns.
    if (!m_hMenuShared) {
        m_menuShared = std::make_unique<CMenu>();
        if (m_menuShared->LoadMenu(m_nIDResource))
            m_hMenuShared = m_menuShared->GetSafeHmenu();
    }
    if (!m_hAccelTable)
        m_hAccelTable = LoadAccelerators(m_nIDResource);
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString.Empty();
    int start = 0;
    // Skips as many separators as index says, then takes the text up to the next one or the end.
    // In "\nDoc\n\nText\n.txt", docName (1) skips the separator at 0 and reads Doc, from 1 up to
    // the separator at 4; filterExt (4) finds none after it and reads .txt to the end. Too few
    // fields give FALSE.
    for (int field = 0; field < int(index); ++field) {
        const int next = m_strDocStrings.Find('\n', start);
        if (next < 0)
            return FALSE;
        start = next + 1;
    }
    const int end = m_strDocStrings.Find('\n', start);
    rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return !rString.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    CDocument* document = dynamic_cast<CDocument*>(object);
    if (!document) {
        delete object;
        return nullptr;
    }
    AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    if (!m_pFrameClass)
        return nullptr;
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* object = m_pFrameClass->CreateObject();
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    // A frame that fails to load has deleted itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified()
{
    POSITION pos = GetFirstDocPosition();
    while (pos)
        if (!GetNextDoc(pos)->SaveModified())
            return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    POSITION pos = GetFirstDocPosition();
    // GetNextDoc moves pos on before the document closes, which matters because an auto-deleting
    // document takes its node out of the list. Nothing is asked here about unsaved changes.
    while (pos)
        GetNextDoc(pos)->OnCloseDocument();
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    std::error_code error;
    // Brought to the same form as the path SetPathName stores, so the two compare as text: from
    // /home/u, docs/../a.txt becomes /home/u/a.txt. Links are not resolved, so a file reached
    // through one counts as another file.
    const std::string path = std::filesystem::absolute(lpszPathName, error).lexically_normal().string();
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* document = GetNextDoc(pos);
        if (!document->GetPathName().IsEmpty() && path == document->GetPathName().GetString()) {
            rpDocMatch = document;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        const CString name(lpszPathName);
        const int dot = name.ReverseFind('.');
        if (dot >= 0 && name.Mid(dot).CompareNoCase(ext) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                                     const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    while (!m_docList.IsEmpty()) {
        CDocument* document = m_docList.GetHead();
        // With the flag on, OnCloseDocument deletes the document, and ~CDocument calls
        // RemoveDocument, which takes it off the list and lets the loop end. This has to happen
        // here, as the list and this class's overrides are gone by the time ~CDocTemplate runs.
        document->m_bAutoDelete = TRUE;
        document->OnCloseDocument();
        // A document that stayed (it would not delete itself) is let go.
        if (!m_docList.IsEmpty() && m_docList.GetHead() == document)
            RemoveDocument(document);
    }
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    if (POSITION pos = m_docList.Find(pDoc))
        m_docList.RemoveAt(pos);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bAddToMRU, BOOL bMakeVisible)
{
    CDocument* document = CreateNewDocument();
    if (!document) {
        AfxMessageBox(FrameworkString(AFX_IDP_FAILED_TO_CREATE_DOC));
        return nullptr;
    }
    // The document must outlive a frame that fails half-way.
    const BOOL autoDelete = document->m_bAutoDelete;
    document->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(document, nullptr);
    // Restored before the document is filled, because abandon relies on it: destroying the frame
    // removes the last view, and that is what deletes an auto-deleting document.
    document->m_bAutoDelete = autoDelete;
    if (!frame) {
        AfxMessageBox(FrameworkString(AFX_IDP_FAILED_TO_CREATE_DOC));
        delete document;
        return nullptr;
    }
    // The document goes with its frame when it cannot be filled; one without views goes alone.
    auto abandon = [&] {
        // Asked first, because the document may be gone once the frame is destroyed.
        const bool hasViews = document->GetFirstViewPosition() != nullptr;
        frame->DestroyWindow();
        if (!hasViews)
            delete document;
    };
    if (!lpszPathName) {
        SetDefaultTitle(document);
        if (!document->OnNewDocument()) {
            abandon();
            return nullptr;
        }
        // Counted only on success, so a failed attempt leaves its number, such as the 1 of Doc1,
        // to the next new document.
        ++m_nUntitledCount;
    } else {
        CWaitCursor wait;
        if (!document->OnOpenDocument(lpszPathName)) {
            abandon();
            return nullptr;
        }
        document->SetPathName(lpszPathName, bAddToMRU);
    }
    InitialUpdateFrame(frame, document, bMakeVisible);
    return document;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    if (!GetDocString(title, docName))
        title = FrameworkString(AFX_IDS_UNTITLED);
    CString number;
    number.Format("%u", m_nUntitledCount + 1);
    pDocument->SetTitle(title + number);
}
