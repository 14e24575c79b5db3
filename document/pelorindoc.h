// CPelorinDoc: the document of Pelorin's one template. It holds one crystal structure and what
// the document adds around it: where the structure came from and the name of its auto-save file.
// Its file is the 12-byte document head followed by the structure's record stream. Besides the
// template's documents there are temporary ones, made from an origin to hold one structure while
// a dialog or a search reads it; they are never shown and own nothing on disk.
#pragma once

#include "documentorigin.h"
#include "model/structure.h"
#include "platform/ui/document.h"

class CCmdUI;
class CDocInfo;
class CView;

constexpr UINT ID_FILE_LOAD_STRUCTURE = 32936;

class CPelorinDoc : public CDocument {
    DECLARE_DYNCREATE(CPelorinDoc)
public:
    CPelorinDoc();
    // A temporary document on the origin's structure; its structure starts empty.
    explicit CPelorinDoc(const DocumentOrigin& origin);
    ~CPelorinDoc() override;

    // Storing: the head, then the structure's records. Loading: a head that is not accepted
    // raises the archive's bad-schema error, so that the file fails to open instead of becoming
    // an empty document that a later save would write over; otherwise the records are read and
    // everything derived from them is built, with the steps shown in the status bar.
    void Serialize(CArchive& ar) override;
    // A non-empty title that changes (ignoring case) tells the main frame (WM_DOCUMENTNOTIFY 3).
    void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE) override;
    void DeleteContents() override;
    // A new molecule (settings FileNewType not 0) asks which rigid body or molecule of the
    // resources to start from, and is built from it; cancelling makes no document. Otherwise a
    // P 1 cell of 1 Å edges and right angles; the structure-solution wizard is scheduled when
    // the settings ask for it. FALSE when the framework or the structure update fails.
    BOOL OnNewDocument() override;
    // Deletes the temporary files of the origin and the auto-save file with its profile entry,
    // tells the main frame (WM_DOCUMENTCLOSING), then closes.
    void OnCloseDocument() override;
    // An archive error is named with its cause first; then the framework's report.
    void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) override;

    // Saves a modified document into its auto-save file (made in the temporary folder with the
    // prefix "~VS" on the first call) and records it in the profile section "AutoSaveFiles" with
    // the document's path, or its title while it has none; the modified flag stays as it was.
    // FALSE when the document is not modified or no auto-save file can be made.
    BOOL AutoSave();

    // Reads the next structure of an archive (a document head, then its records) into the
    // document's structure and describes it in the entry; 0 when the head is not accepted.
    int ReadDocumentInfo(CArchive& ar, CDocInfo& info);

    // The first view of the structure-view class among the document's views, or null.
    CView* GetStructureView() const;

    // Load Structure: back to the list of structures of the file the document came from; a file
    // that changed since (told with a warning) or a container that no longer matches is opened
    // again from the file.
    void OnLoadStructure();
    void OnUpdateLoadStructure(CCmdUI* pCmdUI);

    int m_temporary = 0;
    DocumentOrigin m_origin;
    CString m_autoSavePath;  // empty until the first auto-save
    CStructure m_structure;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The structure built from the rigid body or molecule the user chooses; FALSE when the user
    // cancelled, with built FALSE when the choice was none.
    BOOL BuildFromChosenMolecule(BOOL& built);
    void DeleteTemporaryFiles() const;
    bool ContainerSharedWithOtherDocument() const;
};
