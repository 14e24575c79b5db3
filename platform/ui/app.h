// The application object's part of the framework that the rest of the layer leans on: its names,
// the profile operations, the user-interface thread with its message loop (CWinThread), the
// document manager with its templates and the recent-file list, the command line, and the cursors. With a registry key set, the profile is the user's profile store
// for Software\<registry key>\<profile name>; without one, the profile name is an INI file and
// every value there is text.
#pragma once

#include "cursor.h"
#include "platform/core/cstring.h"
#include "platform/core/lists.h"
#include "platform/os/profile.h"
#include "thread.h"

#include <memory>
#include <vector>

class CCmdUI;
class CCommandLineInfo;
class CContextMenuManager;
class CDocManager;
class CDocTemplate;
class CDocument;
class CRecentFileList;

// The string that holds the application's title.
constexpr UINT AFX_IDS_APP_TITLE = 128;

class CWinApp : public CWinThread {
public:
    // The first application object constructed is the one AfxGetApp returns.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Moves the profile into the store under the maker's name; the profile name becomes the
    // application name (taken from the title string when the constructor got none).
    void SetRegistryKey(LPCTSTR lpszRegistryKey);

    // A stored number; a stored text is read as an INI file's number would be (ParseProfileInt);
    // a missing value, or one of another kind, gives the default.
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    // On success *ppData holds a copy made with new[] that the caller deletes.
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData, UINT* pBytes);

    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    // A null value deletes the entry; a null entry deletes the whole section. Deleting what is
    // not there gives FALSE from the registry and TRUE from an INI file, as the system's own
    // functions answer.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes);

    // The values of one section, in stored order, as the registry lists them.
    std::vector<ProfileValueInfo> EnumProfileValues(LPCTSTR lpszSection);

    // The store the profile operations use now.
    CProfileStore& GetProfileStore();

    // Documents, through the document manager (made with the first template).
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    // Opens the file, or activates the document that has it open; null when it cannot be opened.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    // Each modified document asks whether to save it; FALSE when one was cancelled.
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    int GetOpenDocumentCount();
    // The handlers of File New and File Open, for the program's message map to name.
    void OnFileNew();
    void OnFileOpen();
    // The file dialog (filedialog.h) with the templates' filters; the title is a string number.
    BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate);

    // The recent-file list: LoadStdProfileSettings makes it with nMaxMRU entries (none for 0)
    // and reads it; ExitInstance writes it.
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    // The recent-file commands: opens the entry; one that cannot be opened leaves the list.
    BOOL OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

    // The command line (commandline.h) and what it asks for: nothing, a new document, a file
    // opened or printed; registration. FALSE when the program should end.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    // File types belong to the desktop's packaging: registering succeeds and does nothing.
    void RegisterShellFileTypes(BOOL bCompat = FALSE);
    void EnableShellOpen() {}
    // How the main window is to be shown first: SW_SHOWNORMAL; SW_HIDE when printing from the shell.
    int m_nCmdShow = 1;

    // Cursors (cursor.h): the program's by number, the system's by name.
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;
    // Nests the wait cursor: +1 begins, -1 ends, 0 shows it again. The cursor before the first
    // begin comes back with the last end.
    virtual void DoWaitCursor(int nCode);
    void BeginWaitCursor() { DoWaitCursor(1); }
    void EndWaitCursor() { DoWaitCursor(-1); }
    void RestoreWaitCursor() { DoWaitCursor(0); }

    CContextMenuManager* GetContextMenuManager();

    // Writes the recent-file list, then the thread's exit.
    int ExitInstance() override;

    CDocManager* m_pDocManager = nullptr;
    CRecentFileList* m_pRecentFileList = nullptr;

    // Set as the framework's members are; callers may change the registry key and the profile
    // name directly (an empty registry key points the profile at the INI file of that name).
    CString m_pszAppName;
    CString m_pszRegistryKey;
    CString m_pszProfileName;

protected:
    DECLARE_MESSAGE_MAP()

private:
    int m_nWaitCursorCount = 0;
    HCURSOR m_hcurWaitCursorRestore = nullptr;
    std::unique_ptr<CContextMenuManager> m_contextMenus;
};

CWinApp* AfxGetApp();
