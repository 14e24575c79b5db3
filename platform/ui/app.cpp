/*
 * Implements the application object: it holds the settings profile, the document manager, the
 * recent file list and the wait cursor, and carries out the command line. Settings calls pick
 * their store anew each time, an INI file until SetRegistryKey is called and a typed user profile
 * afterwards. Document calls pass to a manager that is created only when first needed, so most of
 * them have a plain answer for a program without documents. The recent file list exists only after
 * LoadStdProfileSettings and is written back in ExitInstance.
 */
#include "app.h"

#include "cmdui.h"
#include "commandids.h"
#include "commandline.h"
#include "contextmenu.h"
#include "docmanager.h"
#include "doctemplate.h"
#include "document.h"
#include "frame.h"
#include "messagebox.h"
#include "printdialog.h"
#include "recentfiles.h"
#include "view.h"
#include "wnd.h"

#include <cstring>

namespace {

// Set by the first CWinApp constructed and cleared by that same object's destructor; further
// objects leave it alone.
CWinApp* g_app = nullptr;

}  // namespace

CWinApp* AfxGetApp()
{
    return g_app;
}

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_pszAppName(lpszAppName)
{
    if (!g_app)
        g_app = this;
    // Until a registry key is set the profile is the application's INI file.
    m_pszProfileName = m_pszAppName + ".ini";
}

// The whole range of recent file commands opens files, but only the first item has an update
// handler, which passes it to the list's UpdateMenu.
BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnOpenRecentFile)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

CWinApp::~CWinApp()
{
    delete m_pDocManager;
    delete m_pRecentFileList;
    if (g_app == this)
        g_app = nullptr;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    // The name may come from the string table, which must then be installed already.
    if (m_pszAppName.IsEmpty())
        m_pszAppName.LoadString(AFX_IDS_APP_TITLE);
    m_pszRegistryKey = lpszRegistryKey;
    // Drops the ".ini" that the constructor added. With the key set, GetProfileStore switches to
    // the typed store, so values written before this call are not looked up there.
    m_pszProfileName = m_pszAppName;
}

CProfileStore& CWinApp::GetProfileStore()
{
    if (!m_pszRegistryKey.IsEmpty())
        return CProfileStore::At(CProfileStore::UserProfilePath(m_pszRegistryKey, m_pszProfileName),
                                 CProfileStore::Typed);
    return CProfileStore::At(CProfileStore::IniPath(m_pszProfileName), CProfileStore::Ini);
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    CProfileStore& store = GetProfileStore();
    DWORD number = 0;
    // A value stored as a number comes first; one stored as text is parsed, and the default serves
    // when neither is found.
    if (store.ReadNumber(lpszSection, lpszEntry, number))
        return number;
    CString text;
    if (store.ReadText(lpszSection, lpszEntry, text))
        return ParseProfileInt(text, nDefault);
    return UINT(nDefault);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    CString text;
    if (GetProfileStore().ReadText(lpszSection, lpszEntry, text))
        return text;
    return CString(lpszDefault);
}

BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, BYTE** ppData, UINT* pBytes)
{
    *ppData = nullptr;
    *pBytes = 0;
    // Both outputs are already null and zero, so a failed read leaves the caller nothing to free.
    // On success the caller owns the array and frees it with delete[]; an empty value still gets a
    // one-byte array, so the pointer is not null.
    std::vector<BYTE> bytes;
    if (!GetProfileStore().ReadBinary(lpszSection, lpszEntry, bytes))
        return FALSE;
    *ppData = new BYTE[bytes.size() ? bytes.size() : 1];
    std::memcpy(*ppData, bytes.data(), bytes.size());
    *pBytes = UINT(bytes.size());
    return TRUE;
}

namespace {

// A settings file that cannot be written (read-only, full disk, a folder in its place) would
// otherwise drop every change silently; one message for the file is enough for the whole run.
void WarnOnceIfSettingsUnsaved(CProfileStore& store)
{
    // Taking the failure also clears it, so later writes to the same store stay silent.
    if (!store.TakeUnreportedFailure())
        return;
    CString text;
    text.Format("The settings cannot be saved in %s.\nChanges to the settings will be lost when the program ends.",
                store.Path().c_str());
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

}  // namespace

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    CProfileStore& store = GetProfileStore();
    // Negative numbers are stored as their 32-bit pattern: -1 becomes 0xFFFFFFFF, and
    // GetProfileInt returns that pattern, which is -1 again as an int.
    const BOOL written = store.WriteNumber(lpszSection, lpszEntry, DWORD(nValue));
    WarnOnceIfSettingsUnsaved(store);
    return written;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (m_pszRegistryKey.IsEmpty())
        return WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
    CProfileStore& store = GetProfileStore();
    BOOL written;
    // A null entry deletes the whole section and a null value deletes the one entry. The entry is
    // tested first, so with both null the section goes.
    if (!lpszEntry)
        written = store.DeleteSection(lpszSection);
    else if (!lpszValue)
        written = store.DeleteValue(lpszSection, lpszEntry);
    else
        written = store.WriteText(lpszSection, lpszEntry, lpszValue);
    WarnOnceIfSettingsUnsaved(store);
    return written;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, const BYTE* pData, UINT nBytes)
{
    CProfileStore& store = GetProfileStore();
    const BOOL written = store.WriteBinary(lpszSection, lpszEntry, pData, nBytes);
    WarnOnceIfSettingsUnsaved(store);
    return written;
}

std::vector<ProfileValueInfo> CWinApp::EnumProfileValues(LPCTSTR lpszSection)
{
    return GetProfileStore().EnumValues(lpszSection);
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (!m_pDocManager)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    // There is no check for a manager here: pos must come from GetFirstDocTemplatePosition, which
    // gives null without one, so a loop that tests pos never gets this far.
    return m_pDocManager->GetNextDocTemplate(pos);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

BOOL CWinApp::SaveAllModified()
{
    // Without a manager there is nothing to save, and TRUE lets the caller go on closing.
    return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments(bEndSession);
}

int CWinApp::GetOpenDocumentCount()
{
    return m_pDocManager ? m_pDocManager->GetOpenDocumentCount() : 0;
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager)
        m_pDocManager->OnFileOpen();
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate)
{
    // The file dialog must work even for a program that has added no template, so the manager is
    // created here as well.
    if (!m_pDocManager)
        m_pDocManager = new CDocManager;
    return m_pDocManager->DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(lpszPathName);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    delete m_pRecentFileList;
    // Cleared before the early return, since a size of 0 means no list and the old pointer is no
    // longer valid.
    m_pRecentFileList = nullptr;
    if (nMaxMRU == 0)
        return;
    m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", int(nMaxMRU));
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
}

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    if (!m_pRecentFileList)
        return FALSE;
    const int index = int(nID - ID_FILE_MRU_FILE1);
    // Held as a string of its own, because opening the document may change the list. The message
    // map limits nID to the 16 recent file commands, so the index runs from 0 to 15.
    const CString path = (*m_pRecentFileList)[index];
    if (path.IsEmpty())
        return FALSE;
    // A file that no longer opens leaves the list, and the command still counts as handled.
    if (!OpenDocumentFile(path))
        m_pRecentFileList->Remove(index);
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    if (!m_pRecentFileList) {
        pCmdUI->Enable(FALSE);
        return;
    }
    m_pRecentFileList->UpdateMenu(pCmdUI);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    // The result tells the caller whether to keep running. FALSE does not always mean failure: the
    // print and register commands return it when their work is done.
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The program's own File New handler, where it has one.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        // Success is judged by whether a main window exists, whichever handler ran.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        // The document is printed without the dialog (to the printer named, for print to); then
        // the program ends.
        if (rCmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo) {
            // Only the printer name is replaced; the other settings of the default destination are
            // kept.
            PrintDestination destination = GetDefaultPrintDestination();
            destination.printer = rCmdInfo.m_strPrinterName;
            SetDefaultPrintDestination(destination);
        }
        // Has to come before the document is opened, so that a frame shown with this value stays
        // hidden.
        m_nCmdShow = 0;
        CDocument* document = OpenDocumentFile(rCmdInfo.m_strFileName);
        if (!document)
            return FALSE;
        // The command goes to the frame of the document's first view; without a view or frame
        // nothing is printed.
        POSITION pos = document->GetFirstViewPosition();
        CView* view = pos ? document->GetNextView(pos) : nullptr;
        // Sent and not posted, so the handler has returned before FALSE ends the program.
        if (CFrameWnd* frame = view ? view->GetParentFrame() : nullptr)
            frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
        return FALSE;
    }
    case CCommandLineInfo::AppRegister:
        RegisterShellFileTypes(TRUE);
        return FALSE;
    case CCommandLineInfo::AppUnregister:
        return FALSE;
    default:
        return TRUE;
    }
}

void CWinApp::RegisterShellFileTypes(BOOL bCompat)
{
    if (m_pDocManager)
        m_pDocManager->RegisterShellFileTypes(bCompat);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    // The leading :: calls the global function; without it the name would find this member.
    return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
}

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const
{
    // A null module selects the system's own cursors instead of the program's resources.
    return ::LoadCursor(nullptr, lpszCursorName);
}

void CWinApp::DoWaitCursor(int nCode)
{
    // Calls nest: 1 begins a wait and -1 ends it. After 1, 1, -1 the count is 1 and the wait
    // cursor stays; the next -1 restores the earlier cursor. A code of 0 during a wait sets the
    // wait cursor again.
    m_nWaitCursorCount += nCode;
    if (m_nWaitCursorCount > 0) {
        const HCURSOR previous = SetCursor(LoadStandardCursor(IDC_WAIT));
        // Only the outermost begin saves the cursor. A nested one would save the wait cursor
        // itself, and it would then remain after the wait.
        if (nCode > 0 && m_nWaitCursorCount == 1)
            m_hcurWaitCursorRestore = previous;
    } else {
        // Surplus end calls are absorbed here; a negative count would make the next begin fail to
        // show the wait cursor.
        m_nWaitCursorCount = 0;
        SetCursor(m_hcurWaitCursorRestore);
    }
}

CContextMenuManager* CWinApp::GetContextMenuManager()
{
    // Created on first request and owned by the application, so callers must not delete it.
    if (!m_contextMenus)
        m_contextMenus = std::make_unique<CContextMenuManager>();
    return m_contextMenus.get();
}

int CWinApp::ExitInstance()
{
    // The list must be saved while it still exists; the destructor deletes it without writing.
    SaveStdProfileSettings();
    return CWinThread::ExitInstance();
}
