/*
 * Holds a document's path, title, modified flag and views, and moves its contents between memory
 * and disk. The save commands run through DoSave, which settles the path, checks for changes made
 * on disk and calls OnSaveDocument; loading starts at OnOpenDocument, after which the template
 * sets the path. Views and document point at each other, and AddView and RemoveView end in
 * OnChangedViewList, which renumbers the frames or closes the document. Closing may end in
 * deleting the object, so code must not touch the document after OnCloseDocument, nor after a
 * RemoveView that took the last view.
 */
#include "document.h"

#include "app.h"
#include "cursor.h"
#include "doctemplate.h"
#include "frame.h"
#include "filedialog.h"
#include "stringtable.h"
#include "messagebox.h"
#include "stringtable.h"
#include "view.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/os/replacefile.h"
#include "platform/os/system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <sys/stat.h>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

CString FullPath(LPCTSTR path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? CString(path) : CString(absolute.lexically_normal().string().c_str());
}

}  // namespace

// The views are unlinked directly and not through RemoveView, whose OnChangedViewList would close,
// and so delete, an auto-deleting document a second time.
CDocument::~CDocument()
{
    // A document that still has views is being deleted by its owner: they forget it.
    while (!m_viewList.IsEmpty())
        m_viewList.RemoveHead()->m_pDocument = nullptr;
    // Keeps a deleted document out of the template's list; the pointer is null when the template
    // has let it go already.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = FullPath(lpszPathName);
    const int slash = m_strPathName.ReverseFind('/');
    // /home/u/a.txt has its last slash at 7, so the title becomes a.txt, from 8 on.
    SetTitle(slash < 0 ? m_strPathName : m_strPathName.Mid(slash + 1));
    if (bAddToMRU)
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    return m_viewList.GetNext(rPosition);
}

void CDocument::AddView(CView* pView)
{
    if (!pView || pView->m_pDocument)
        return;
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    POSITION pos = m_viewList.Find(pView);
    if (!pos)
        return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    // Comes last, because with no view left this may delete the document.
    OnChangedViewList();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        CView* view = GetNextView(pos);
        if (view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::OnChangedViewList()
{
    if (m_bAutoDelete && m_viewList.IsEmpty()) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts()
{
    // Frames are collected once each before any is numbered, since the numbers depend on how many
    // there are. Views in frames A, A and B give A 1 and B 2; a lone frame gets 0, which
    // CanCloseFrame takes to mean that no other frame shows the document.
    std::vector<CFrameWnd*> frames;
    POSITION pos = GetFirstViewPosition();
    while (pos)
        if (CFrameWnd* frame = GetNextView(pos)->GetParentFrame())
            if (std::find(frames.begin(), frames.end(), frame) == frames.end())
                frames.push_back(frame);
    for (size_t i = 0; i < frames.size(); ++i) {
        frames[i]->m_nWindow = frames.size() > 1 ? int(i) + 1 : 0;
        frames[i]->OnUpdateFrameTitle(TRUE);
    }
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException error;
    // Opened before DeleteContents, so a file that cannot be opened leaves the present contents in
    // place.
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ReportSaveLoadException(lpszPathName, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    // Modified while it is read, so that a failure never looks like a clean document.
    SetModifiedFlag(TRUE);
    try {
        CWaitCursor wait;
        CArchive archive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(archive);
        archive.Close();
    } catch (CException& e) {
        file.Abort();
        DeleteContents();
        ReportSaveLoadException(lpszPathName, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    RememberDiskState(lpszPathName);
    RemoveStaleReplacements(lpszPathName);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    // The new contents go to a new file beside the target, made exclusively (never through a
    // planted link) with the target's permission bits, which replaces the target once complete and
    // on the disk.
    CReplacementFile replacement(lpszPathName);
    CFile file;
    // Picks up errno from making the replacement, for the case that it is not open; a failed
    // file.Open fills in error itself.
    CFileException error(CFile::CauseFromErrno(errno), errno, lpszPathName);
    if (!replacement.IsOpen() ||
        !file.Open(replacement.Path().c_str(), CFile::modeWrite | CFile::shareExclusive, &error)) {
        // The message should name the user's file and not the temporary one beside it.
        error.m_strFileName = lpszPathName;
        ReportSaveLoadException(lpszPathName, &error, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    try {
        CWaitCursor wait;
        CArchive archive(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(archive);
        // Closing the archive pushes its buffered data into the file, which is then flushed and
        // closed before Commit puts it in the target's place. An exception on the way skips
        // Commit, so the target keeps its old contents.
        archive.Close();
        file.Flush();
        file.Close();
    } catch (CException& e) {
        file.Abort();
        ReportSaveLoadException(lpszPathName, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    if (!replacement.Commit()) {
        CFileException failure(CFileException::accessDenied, errno, lpszPathName);
        ReportSaveLoadException(lpszPathName, &failure, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// No question about unsaved changes is asked here; callers that want one call SaveModified first,
// as OnFileClose does.
void CDocument::OnCloseDocument()
{
    // The views go with their frames; the document must outlive them.
    const BOOL autoDelete = m_bAutoDelete;
    // With the flag on, removing the last view would call OnChangedViewList, enter this method
    // again and delete the document inside the loop.
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty()) {
        CView* view = m_viewList.GetHead();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame) {
            PreCloseFrame(frame);
            frame->DestroyWindow();
        }
        // A view without a frame, or one its frame's destruction left, is let go.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == view)
            RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName;
    if (name.IsEmpty())
        name = m_strTitle;
    if (name.IsEmpty())
        name = FrameworkString(AFX_IDS_UNTITLED);
    const CString prompt = FormatMessageText(FrameworkString(AFX_IDP_ASK_TO_SAVE).GetString(), name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // A failed or cancelled save returns FALSE, which tells the caller to keep the document
        // open.
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName;
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        if (bReplace && newName.IsEmpty()) {
            newName = m_strTitle;
            // A title is no safe file name: it ends at the first character a name should not hold.
            const int bad = newName.FindOneOf(" #%;/\\");
            // With the extension .txt, the title "My report" is cut at 2 and proposed as My.txt;
            // Q1/Q2 becomes Q1.txt.
            if (bad >= 0)
                newName = newName.Left(bad);
            CString ext;
            if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) {
                const int more = ext.Find(';');
                newName += more < 0 ? ext : ext.Left(more);
            }
        }
        CWinApp* app = AfxGetApp();
        if (!app ||
            !app->DoPromptFileName(newName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                   OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT, FALSE, m_pDocTemplate))
            return FALSE;
    }
    if (!ConfirmReplacingChangedFile(newName) || !OnSaveDocument(newName))
        return FALSE;
    // A copy (bReplace FALSE) leaves the document's path and remembered disk state as they were;
    // otherwise both are taken, but only after the save succeeded.
    if (bReplace) {
        SetPathName(newName);
        RememberDiskState(newName);
    }
    return TRUE;
}

CDocument::DiskState CDocument::DiskStateOf(LPCTSTR path)
{
    struct stat st {};
    // A file that cannot be examined gives the default state, so one that has vanished since the
    // last load or save also differs and brings up the question.
    if (!path || ::stat(path, &st) != 0)
        return {};
    // The values must follow the order of DiskState's members. The nanoseconds can tell apart two
    // writes within one second, even at equal size.
    return {
        true, st.st_dev, st.st_ino, static_cast<unsigned long long>(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

void CDocument::RememberDiskState(LPCTSTR path)
{
    m_diskStatePath = FullPath(path);
    m_diskState = DiskStateOf(path);
}

BOOL CDocument::ConfirmReplacingChangedFile(LPCTSTR path)
{
    // Only the file this document last read or wrote is compared: saving under another name has
    // nothing of its own to lose. A rename by our own save makes a new inode, so the state is
    // taken again after each.
    if (m_diskStatePath.IsEmpty() || FullPath(path) != m_diskStatePath || DiskStateOf(path) == m_diskState)
        return TRUE;
    const CString prompt = FormatMessageText(
        "%1\nhas been changed on disk by another program since it was opened or last saved here.\n"
        "Replace it with this document and lose those changes?",
        path);
    // Any answer but Yes makes DoSave return FALSE with the file untouched.
    return AfxMessageBox(prompt, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

BOOL CDocument::DoFileSave()
{
    const DWORD attributes = GetFileAttributes(m_strPathName);
    // INVALID_FILE_ATTRIBUTES has all its bits set, so without the first test a missing file would
    // count as read-only.
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    return DoSave(m_strPathName.IsEmpty() || readOnly ? nullptr : m_strPathName.GetString());
}

BOOL CDocument::CanCloseFrame(CFrameWnd*)
{
    // A number above 0 means UpdateFrameCounts found several frames, so the document lives on in
    // another one and nothing need be asked yet.
    POSITION pos = GetFirstViewPosition();
    while (pos)
        if (CFrameWnd* frame = GetNextView(pos)->GetParentFrame(); frame && frame->m_nWindow > 0)
            return TRUE;
    return SaveModified();
}

void CDocument::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    // The caller's message stands unless the exception gives a cause listed here. Archive causes
    // speak of the format of a file being read, so they are used only when loading.
    UINT id = nIDPDefault;
    if (const CFileException* file = dynamic_cast<const CFileException*>(e)) {
        switch (file->m_cause) {
        case CFileException::fileNotFound:
        case CFileException::badPath:
            id = AFX_IDP_FILE_NOT_FOUND;
            break;
        case CFileException::accessDenied:
            id = AFX_IDP_FILE_ACCESS_DENIED;
            break;
        case CFileException::diskFull:
            id = AFX_IDP_FILE_DISK_FULL;
            break;
        default:
            break;
        }
    } else if (const CArchiveException* archive = dynamic_cast<const CArchiveException*>(e); archive && !bSaving) {
        switch (archive->m_cause) {
        case CArchiveException::endOfFile:
        case CArchiveException::badIndex:
        case CArchiveException::badClass:
        case CArchiveException::badSchema:
            id = AFX_IDP_FAILED_INVALID_FORMAT;
            break;
        default:
            break;
        }
    }
    const CString prompt = FormatMessageText(FrameworkString(id).GetString(), lpszPathName ? lpszPathName : "");
    AfxMessageBox(prompt, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose()
{
    if (SaveModified())
        OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    // The null path makes DoSave ask for a name, and its default bReplace makes the answer the
    // document's own path.
    DoSave(nullptr);
}
