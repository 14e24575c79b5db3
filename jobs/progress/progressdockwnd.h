// CProgressDockWnd: the dock pane "Structure Solution Progress": a document selector on top
// ("All documents/processes", "Current document" and every open document) and the list window of
// run entries below it. The main frame feeds it the runs' events and the documents' activation,
// renaming and closing.
#pragma once

#include "progresswnd.h"

#include "platform/gdi/gdiobjects.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dockpane.h"

constexpr UINT IDC_PROGRESS_SELECTOR = 101;
constexpr UINT IDC_PROGRESS_LIST = 102;
constexpr UINT_PTR IDT_PROGRESS_SELECT = 11;
// The selector's fixed items carry these values; a document's item carries the document.
constexpr DWORD_PTR SELECT_ALL_DOCUMENTS = 1;
constexpr DWORD_PTR SELECT_CURRENT_DOCUMENT = 2;

class CProgressDockWnd : public CDockablePane {
public:
    // A new entry of the triple in place of an old one; its index.
    int StartGraph(CDocument* document, int seed, int local, int state);
    // Appends the run's step records beyond the entry's own; their number, -1 without entry.
    int UpdateGraphSteps(CDocument* document, int seed, int local, const CArray<tagDIFF42STEPINFO>& steps);
    // The entry's state and the cause of a run that broke off (none for any other); 0, -1
    // without entry.
    int SetGraphState(CDocument* document, int seed, int local, int state, const CString& cause = CString());
    // 1, -1 without entry.
    int SetGraphStopping(CDocument* document, int seed, int local);
    // The entry becomes the newest; its new index, -1 without entry.
    int MoveGraphToEnd(CDocument* document, int seed, int local);
    // A child frame of the document became active.
    int SelectDocument(CDocument* document);
    // The document's title changed; the number of selector items rewritten.
    int RetitleDocument(CDocument* document);
    // The document closes (every document for none); the number of entries removed.
    int RemoveDocument(CDocument* document);
    void AdjustLayout();

    CComboBox m_selector;
    CProgressWnd m_list;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);
    void OnSelectionChange();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    // The entry of the triple, else the first of the document.
    CDiff42ProgressGraph* LookUp(CDocument* document, int seed, int local);
    int FindItem(DWORD_PTR value) const;
    // Replaces the item at its place, with the same value and selection.
    void RewriteItem(int index, const CString& text, DWORD_PTR value);
    CString CurrentDocumentText() const;

    CFont m_font;
    int m_selectorHeight = 0;
};
