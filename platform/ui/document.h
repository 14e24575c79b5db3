// CDocument: the data a document template's frames and views show. It has a path and a title,
// a modified flag and the list of its views, which it tells of changes (UpdateAllViews with a
// hint). It is filled new (OnNewDocument) or from a file and saved into one through Serialize on
// an archive; a save writes a file beside the target and takes its place only when complete, so a
// failed save leaves the old file whole, and clears the remnants of saves that were interrupted.
// Saving over a file that another program changed since the document read or wrote it asks
// first. Closing asks the framework's question when the document
// is modified. A document of a template lives on the heap and, with m_bAutoDelete, deletes
// itself when it closes or loses its last view.
#pragma once

#include "cmdtarget.h"
#include "commandids.h"
#include "platform/core/cstring.h"
#include "platform/core/exceptions.h"
#include "platform/core/lists.h"

class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    const CString& GetTitle() const { return m_strTitle; }
    // Also retitles the document's frames.
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Takes the path (made absolute) and its file name as the title; bAddToMRU enters it in the
    // application's recent-file list.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    void ClearPathName() { m_strPathName.Empty(); }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // The views, in the order they were added.
    virtual POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
    virtual CView* GetNextView(POSITION& rPosition) const;
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // OnUpdate of every view but the sender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    // With no view left an auto-deleting document closes.
    virtual void OnChangedViewList();
    // Numbers the document's frames (":1", ":2" when there are several) and retitles them.
    void UpdateFrameCounts();

    // Empties the document and clears the path and the modified flag.
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize; a failure is reported and leaves the document empty.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // Writes the file through Serialize; a failure is reported and leaves an existing file as
    // it was.
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Destroys the document's frames with their views, empties the document and, with
    // m_bAutoDelete, deletes it.
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    // For a modified document the framework's question "Save changes to %1?": Yes saves, No
    // goes on without saving, Cancel (and a failed save) returns FALSE.
    virtual BOOL SaveModified();
    // Saves under the path, or asks for one (the application's file dialog) when it is null:
    // the document's own path, else its title with the template's extension, is proposed.
    // bReplace makes the path the document's own.
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    // Saves under the document's path, asking for one when it has none or the file is read-only.
    virtual BOOL DoFileSave();
    // Whether the frame may close: another frame of the document stays, or SaveModified agreed.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    virtual void PreCloseFrame(CFrameWnd*) {}
    // Shows why a load or save failed: the file's problem when the exception names one, else the
    // default message.
    virtual void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);

    // The document's own handlers, then its template's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL m_bAutoDelete = TRUE;
    CDocTemplate* m_pDocTemplate = nullptr;

protected:
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();
    DECLARE_MESSAGE_MAP()

    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    CTypedPtrList<CPtrList, CView*> m_viewList;

private:
    // What the file looked like when this document last read or wrote it: another program that
    // saved it since has changed one of these.
    struct DiskState {
        bool exists = false;
        unsigned long long device = 0, inode = 0, size = 0;
        long long mtimeSec = 0, mtimeNsec = 0;
        bool operator==(const DiskState&) const = default;
    };
    static DiskState DiskStateOf(LPCTSTR path);
    void RememberDiskState(LPCTSTR path);
    // FALSE when the file at path changed on disk since this document read or wrote it and the
    // user does not want it replaced.
    BOOL ConfirmReplacingChangedFile(LPCTSTR path);

    CString m_diskStatePath;
    DiskState m_diskState;
};
