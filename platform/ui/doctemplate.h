// Document templates: what makes a document of one kind with its frame and view. The template's
// resource number names its string (fields separated by '\n': window title, document name, name
// for File New, filter name, filter extension, file type id, file type name), its menu and its
// accelerator table, which an MDI frame shows while one of its documents is active.
#pragma once

#include "accel.h"
#include "cmdtarget.h"
#include "platform/core/cstring.h"
#include "platform/core/lists.h"

#include <memory>

class CDocument;
class CFrameWnd;
class CMenu;
struct MenuData;
using HMENU = MenuData*;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    // How well a file suits the template, best last.
    enum Confidence {
        noAttempt,
        maybeAttemptForeign,
        maybeAttemptNative,
        yesAttemptForeign,
        yesAttemptNative,
        yesAlreadyOpen
    };

    ~CDocTemplate() override;
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    // Reads the string, the menu and the accelerator table of the resource number.
    virtual void LoadTemplate();
    // FALSE, and the text emptied, for an empty field.
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;

    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);

    // A new document of the template's class, added to the template; null when it cannot be made.
    virtual CDocument* CreateNewDocument();
    // A new frame of the template's class for the document, with a view of the template's class;
    // null when it cannot be made.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    // A new document in a new frame, empty (null path) or read from the file; null when it fails
    // (the failure was shown).
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bAddToMRU, BOOL bMakeVisible) = 0;
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE)
    {
        return OpenDocumentFile(lpszPathName, TRUE, bMakeVisible);
    }
    // The document name with the next untitled number.
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;
    // yesAlreadyOpen (with the document) for a file one of its documents has open; otherwise
    // yesAttemptNative for the template's extension (compared without case), else
    // yesAttemptForeign.
    virtual Confidence MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch);

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
    // The template's menu and accelerators for the frames of its documents; owned.
    HMENU m_hMenuShared = nullptr;
    HACCEL m_hAccelTable = nullptr;
    // The document manager deletes the template with itself.
    BOOL m_bAutoDelete = TRUE;

protected:
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);

private:
    std::unique_ptr<CMenu> m_menuShared;
};

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                      const CRuntimeClass* pViewClass);
    // Closes the documents still open.
    ~CMultiDocTemplate() override;

    POSITION GetFirstDocPosition() const override { return m_docList.GetHeadPosition(); }
    CDocument* GetNextDoc(POSITION& rPos) const override { return m_docList.GetNext(rPos); }
    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    using CDocTemplate::OpenDocumentFile;
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bAddToMRU, BOOL bMakeVisible) override;
    void SetDefaultTitle(CDocument* pDocument) override;

    UINT m_nUntitledCount = 0;

private:
    CTypedPtrList<CPtrList, CDocument*> m_docList;
};
