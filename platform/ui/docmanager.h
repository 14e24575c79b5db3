// CDocManager: the application's document templates and what it does with documents as a whole:
// File New and File Open, opening a file with the template that suits it best (a file open
// already is only brought to the front), saving and closing all documents, and the file dialog.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/lists.h"
#include "platform/core/object.h"

class CDocTemplate;
class CDocument;

class CDocManager : public CObject {
public:
    CDocManager() = default;
    // Deletes the templates that delete with it.
    ~CDocManager() override;
    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;

    // Takes the template and loads its resources.
    virtual void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const { return m_templateList.GetNext(pos); }

    // The document of the file, opened by the best template, or the document that has it open
    // already (its frame is activated); null when it cannot be opened.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU = TRUE);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    virtual int GetOpenDocumentCount();

    // A new document of the first template.
    virtual void OnFileNew();
    // Asks for a file (the file dialog) and opens it through the application.
    virtual void OnFileOpen();
    // The file dialog with the templates' filters (only the given template's, when one is).
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);

    // File types belong to the desktop's packaging: registering them succeeds and does nothing.
    virtual void RegisterShellFileTypes(BOOL bCompat);

private:
    CTypedPtrList<CPtrList, CDocTemplate*> m_templateList;
};
