/*
 * Starts and ends the program and handles its application-wide commands. InitInstance reads the
 * settings, from an older version's INI file if need be, makes the main frame, carries out the
 * command line and then offers documents left over from auto-saving; ExitInstance writes the
 * settings and the version that steer the next start. The profile names held by the application
 * decide where settings are read from, and are exchanged for a while during a take-over. The
 * message and idle hooks look after the splash window and the picture's animation.
 */
#include "pelorinapp.h"

#include "childframe.h"
#include "mainframe.h"
#include "oldversion.h"

#include "document/files/openfilter.h"
#include "document/pelorindoc.h"
#include "document/pelorinview.h"
#include "resources/resourceids.h"
#include "picture/view/vistrelview.h"
#include "model/base/conf.h"
#include "model/filehelpers.h"
#include "model/resources.h"
#include "platform/os/ownerlock.h"
#include "platform/os/profile.h"
#include "platform/os/system.h"
#include "platform/ui/commandids.h"
#include "platform/ui/commandline.h"
#include "platform/ui/contextmenu.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/printdialog.h"
#include "platform/ui/recentfiles.h"
#include "platform/ui/stringtable.h"
#include "resources/programresources.h"

#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr UINT IDS_CONTEXT_EDIT = 2306;
constexpr UINT MaxRecentFiles = 8;
// Versions below this one had no auto-save; their users get it switched on.
constexpr UINT FirstVersionWithAutoSave = 375;
constexpr int AutoSaveIntervalMinutes = 10;
constexpr UINT FolderLength = 511;
constexpr UINT IDS_RESTORE_AUTOSAVED = 1153;
constexpr const char* AutoSaveSection = "AutoSaveFiles";
// Longer names and values of the section are skipped.
constexpr int MaxAutoSaveText = 254;
// A restored document is the program's own document.
constexpr int FormatDocument = 33;

// Only the section "Application" counts. A file that had nothing but a working folder still
// passes, because TakeOverOldVersion has written a version into that section before this is asked.
bool IniSectionHasValues(const CString& path)
{
    return !CProfileStore::At(CProfileStore::IniPath(path), CProfileStore::Ini).EnumValues("Application").empty();
}

}  // namespace

// The entries ending in _EX hand the command's id to the handler, so one function serves several
// manuals or web pages.
BEGIN_MESSAGE_MAP(CPelorinApp, CWinApp)
ON_COMMAND(ID_FILE_NEW, &CPelorinApp::OnFileNewStructure)
ON_COMMAND(ID_FILE_NEW_MOLECULE, &CPelorinApp::OnFileNewMolecule)
ON_COMMAND(ID_FILE_OPEN, &CPelorinApp::OnFileOpenStructure)
ON_COMMAND(ID_FILE_SAVE_ALL, &CPelorinApp::OnFileSaveAll)
ON_COMMAND(ID_FILE_PRINT_SETUP, &CPelorinApp::OnFilePrintSetup)
ON_COMMAND(ID_WINDOW_CLOSE_ALL, &CPelorinApp::OnCloseAll)
ON_COMMAND(ID_APP_EXIT, &CPelorinApp::OnAppExit)
ON_COMMAND_EX(ID_HELP_MANUAL_TUTORIAL, &CPelorinApp::OnHelpManual)
ON_COMMAND_EX(ID_HELP_MANUAL_QUICKSTART, &CPelorinApp::OnHelpManual)
ON_COMMAND_EX(ID_HELP_MANUAL_SCRIPTING, &CPelorinApp::OnHelpManual)
ON_COMMAND_EX(ID_HELP_MANUAL_FORMATS, &CPelorinApp::OnHelpManual)
ON_COMMAND_EX(ID_HELP_NEWS, &CPelorinApp::OnHelpWebPage)
ON_COMMAND_EX(ID_HELP_UPDATE_PAGE, &CPelorinApp::OnHelpWebPage)
ON_COMMAND_EX(ID_HELP_KNOWN_BUGS, &CPelorinApp::OnHelpWebPage)
ON_COMMAND_EX(ID_HELP_SUPPORT, &CPelorinApp::OnHelpWebPage)
ON_COMMAND(ID_APP_ABOUT, &CPelorinApp::OnAppAbout)
ON_COMMAND(ID_HELP_ONLINE_UPDATE, &CPelorinApp::OnOnlineUpdate)
ON_COMMAND(ID_HELP_USING, &CPelorinApp::OnHelpUsing)
ON_COMMAND(ID_HELP_INDEX, &CPelorinApp::OnHelpIndex)
ON_COMMAND(ID_HELP_SEARCH, &CPelorinApp::OnHelpSearch)
ON_COMMAND(ID_FILE_SEARCH, &CPelorinApp::OnFileSearch)
END_MESSAGE_MAP()

CPelorinApp::CPelorinApp() : CWinApp("Pelorin"), m_programFolder(GetProgramFolder()) {}

// The order matters: the profile's key before any setting is read, the settings before the frame,
// the frame before the command line's document. FALSE ends the program.
BOOL CPelorinApp::InitInstance()
{
    resources::InstallProgramResources();
    SetRegistryKey("Ostrand");
    LoadStdProfileSettings(MaxRecentFiles);
    PreLoadState();

    m_startupMessage.Empty();
    // 0 means that the profile store holds no version yet; only then are the old INI files
    // searched.
    const UINT storedVersion = GetProfileInt("Application", "Version", 0);
    const UINT oldVersion = storedVersion == 0 ? TakeOverOldVersion(m_pszProfileName) : 0;
    if (oldVersion != 0)
        LoadSettingsOfOldVersion(oldVersion);
    else
        LoadSettings();
    // A first start has a stored version of 0 and gets auto-save too. Once ExitInstance has stored
    // 384, the user's own choice stands.
    if (storedVersion < FirstVersionWithAutoSave) {
        theConf.AutoSave.AutoSave = 1;
        theConf.AutoSave.AutoSaveInterval = AutoSaveIntervalMinutes;
    }

    // The child frame makes the panes itself; the plain view only fills the template's slot.
    AddDocTemplate(new CMultiDocTemplate(IDR_PELORINTYPE, RUNTIME_CLASS(CPelorinDoc), RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(CPelorinView)));
    auto* mainFrame = new CMainFrame;
    // A frame that cannot be made deletes itself.
    if (!mainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
        return FALSE;
    // Set before the command line is carried out, since new documents open their child frames
    // inside the main window.
    m_pMainWnd = mainFrame;
    mainFrame->DragAcceptFiles();

    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    // A start without a file name asks for a new document; with the setting off, the frame stays
    // empty instead.
    if (commandLine.m_nShellCommand == CCommandLineInfo::FileNew && theConf.Application.FileNew == 0)
        commandLine.m_nShellCommand = CCommandLineInfo::FileNothing;
    EnableShellOpen();
    RegisterShellFileTypes(TRUE);
    // A file named to open that does not become a document at once (refused after its message, or
    // of several structures, whose list comes by a posted message) leaves the program running.
    if (!ProcessShellCommand(commandLine) && commandLine.m_nShellCommand != CCommandLineInfo::FileOpen)
        return FALSE;

    mainFrame->RestoreWindowPlacement(m_nCmdShow);
    ShowSplash(commandLine);
    mainFrame->UpdateWindow();
    LoadTrackingCursors();
    // FALSE here means the user cancelled the question about auto-saved documents, which ends the
    // start.
    if (!RecoverAutoSavedDocuments())
        return FALSE;

    std::error_code unknown;
    // A link that cannot be read gives an empty name instead of an exception, and the program file
    // then counts as not writable, which greys the update check in the options.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", unknown).string();
    const DWORD attributes = program.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributes(program.c_str());
    m_programFileWritable = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY);
    return TRUE;
}

void CPelorinApp::LoadSettings()
{
    theConf.LoadFromProfile();
    LoadResources();
}

// Reads the settings and resources through the usual functions by pointing the application's
// profile names at the INI file for the duration, and composes the message about it. The message
// is only stored, as no window exists yet.
void CPelorinApp::LoadSettingsOfOldVersion(UINT version)
{
    CString iniPath;
    FindOldIniFile(iniPath);
    if (!iniPath.IsEmpty()) {
        // The INI file stands in for the profile while the settings and resources are read.
        const CString registryKey = m_pszRegistryKey;
        const CString profileName = m_pszProfileName;
        // With an empty key the profile functions turn to the INI file named by m_pszProfileName.
        // Both names must be back in place before the location is composed, and before anything is
        // written to the profile.
        m_pszRegistryKey.Empty();
        m_pszProfileName = iniPath;
        LoadSettings();
        m_pszRegistryKey = registryKey;
        m_pszProfileName = profileName;
    } else {
        // Without a usable INI file no settings are read, only the resources; the message then
        // carries an empty path.
        LoadResources();
    }
    CString location;
    location.Format("HKEY_CURRENT_USER\\Software\\%s\\%s", m_pszRegistryKey.GetString(), m_pszProfileName.GetString());
    m_startupMessage = FormatMessageText(IDS_OLD_SETTINGS_TAKEN_OVER, OldVersionText(version), iniPath, location);
}

// Keeps the search order of TakeOverOldVersion, the profile's file before the per-user copy. The
// path comes back empty when neither has values.
BOOL CPelorinApp::FindOldIniFile(CString& path) const
{
    const CString ini = OldIniName(m_pszProfileName);
    if (IniSectionHasValues(ini)) {
        path = CProfileStore::IniPath(ini).c_str();
        return TRUE;
    }
    const CString perUser = PerUserIniPath();
    if (!perUser.IsEmpty() && IniSectionHasValues(perUser)) {
        path = perUser;
        return TRUE;
    }
    path.Empty();
    return FALSE;
}

BOOL CPelorinApp::RecoverAutoSavedDocuments()
{
    // Each entry: the auto-save file and the document it stands for, taken as they are stored.
    // A file that another running copy of the program still holds is that copy's, not a leftover.
    std::vector<std::pair<CString, CString>> entries;
    // The entries are gathered before any is handled, so removing them from the section later does
    // not disturb the enumeration.
    for (const ProfileValueInfo& value : EnumProfileValues(AutoSaveSection)) {
        const CString data = GetProfileString(AutoSaveSection, value.name);
        if (value.name.GetLength() <= MaxAutoSaveText && data.GetLength() <= MaxAutoSaveText &&
            !IsOwnedByOther(value.name))
            entries.emplace_back(value.name, data);
    }
    if (entries.empty())
        return TRUE;
    // Set before the message box, whose own message loop lets other code of the program run while
    // the user decides.
    m_recoveryState = RecoveryAsking;
    CString question = FormatMessageText(IDS_RESTORE_AUTOSAVED, int(entries.size()));
    for (const auto& [file, document] : entries) {
        if (!file.IsEmpty() && !document.IsEmpty())
            question += "\n" + document;
    }
    CloseSplash();
    const int answer = AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONINFORMATION);
    // Cancel touches neither files nor entries, so the same question comes at the next start.
    if (answer == IDCANCEL)
        return FALSE;
    m_recoveryState = RecoveryRestored;
    for (const auto& [file, document] : entries) {
        if (file.IsEmpty())
            continue;
        if (answer == IDYES)
            RestoreAutoSavedDocument(file, document);
        else
            DeleteFile(file);
        // A null value removes the entry. This happens whether or not the document could be
        // opened, so a damaged file is offered just once.
        WriteProfileString(AutoSaveSection, file, nullptr);
    }
    // During the loop the state is RecoveryRestored for both answers; after No nothing was
    // restored, and it is set back.
    if (answer == IDNO)
        m_recoveryState = RecoveryNone;
    return TRUE;
}

// Opens the auto-save file as a document and then detaches it from that file, giving it a new name
// beside the original. The file is deleted on both paths, also when it cannot be opened.
BOOL CPelorinApp::RestoreAutoSavedDocument(LPCTSTR autoSaveFile, LPCTSTR documentName)
{
    auto* doc = dynamic_cast<CPelorinDoc*>(OpenDocumentFile(autoSaveFile));
    if (!doc) {
        DeleteFile(autoSaveFile);
        return FALSE;
    }
    CString name = documentName;
    const int dot = FileExtensionDot(name);
    // "/data/quartz.pld" becomes "/data/quartz-Restored.PLD", so that saving does not overwrite
    // the original; a name without an extension only gets the suffix.
    name = dot >= 0 ? name.Left(dot) + "-Restored.PLD" : name + "-Restored";
    // The origin is cleared first, so nothing of the auto-save file's path or format remains in
    // it.
    doc->m_origin = DocumentOrigin();
    doc->m_origin.sourcePath = name;
    doc->m_origin.formatCode = FormatDocument;
    doc->m_origin.structureCount = 1;
    doc->m_origin.structureIndex = 0;
    DeleteFile(autoSaveFile);
    // FALSE keeps the new name, under which nothing has been saved yet, out of the recent files.
    doc->SetPathName(name, FALSE);
    // With the auto-save file gone the contents exist only in memory; the flag makes closing ask
    // for saving.
    doc->SetModifiedFlag(TRUE);
    // The open put the auto-save file at the top of the list.
    if (m_pRecentFileList && m_pRecentFileList->GetCount() > 0)
        m_pRecentFileList->Remove(0);
    return TRUE;
}

void CPelorinApp::ShowSplash(const CCommandLineInfo& commandLine)
{
    if (!m_pMainWnd || m_pMainWnd->IsIconic() || !commandLine.m_bShowSplash)
        return;
    if (!m_splash.Create(IDD_SPLASH, m_pMainWnd))
        return;
    m_splash.ShowWindow(SW_SHOW);
    m_splash.Invalidate();
    // Painted at once, because the message loop that would otherwise deliver the paint message is
    // not running yet.
    m_splash.UpdateWindow();
    m_splash.SetTimer(IDT_SPLASHCLOSE, SplashInterval);
}

void CPelorinApp::CloseSplash()
{
    if (IsSplashVisible())
        m_splash.HideSplash();
}

// A key or mouse button closes the splash but is not swallowed: the base class's answer is
// returned unchanged, so the input still does its normal work.
BOOL CPelorinApp::PreTranslateMessage(MSG* pMsg)
{
    const BOOL result = CWinApp::PreTranslateMessage(pMsg);
    if (IsSplashVisible()) {
        switch (pMsg->message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_NCMBUTTONDOWN:
            CloseSplash();
            // Repaints what the splash covered without waiting for the queue to empty.
            if (m_pMainWnd)
                m_pMainWnd->UpdateWindow();
            break;
        default:
            break;
        }
    }
    return result;
}

// Advances the animation of the active child's structure view by one step per idle call. Each link
// may be null, with no child active or no such view, and then nothing moves. Whether more idle
// time is wanted is left to the base class.
BOOL CPelorinApp::OnIdle(LONG lCount)
{
    const BOOL more = CWinApp::OnIdle(lCount);
    auto* frame = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd);
    CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
    auto* doc = child ? dynamic_cast<CPelorinDoc*>(child->GetActiveDocument()) : nullptr;
    if (auto* view = doc ? dynamic_cast<CVistrelView*>(doc->GetStructureView()) : nullptr)
        view->StepRocknRoll();
    return more;
}

void CPelorinApp::PreLoadState()
{
    CString name;
    name.LoadString(IDS_CONTEXT_EDIT);
    GetContextMenuManager()->AddMenu(name, IDR_POPUP_EDIT);
}

void CPelorinApp::LoadTrackingCursors()
{
    // The ids must stand in pairs, two for each mode, in the order in which GetTrackingCursor
    // counts them.
    for (size_t i = 0; i < TrackingCursorIds.size(); ++i)
        m_trackingCursors[i] = LoadCursor(TrackingCursorIds[i]);
}

HCURSOR CPelorinApp::GetTrackingCursor(int mode, int index) const
{
    if (mode < 1 || mode > TrackingCursorModes || index < 0 || index > 1)
        return nullptr;
    // Modes count from 1 and the index is 0 or 1, so mode 1 takes elements 0 and 1, and mode 2
    // with index 1 takes element 3.
    return m_trackingCursors[2 * (mode - 1) + index];
}

int CPelorinApp::ExitInstance()
{
    BeginWaitCursor();
    // A search still running ends before the settings it keeps are saved.
    if (m_fileSearch.GetSafeHwnd())
        m_fileSearch.DestroyWindow();
    theConf.SaveToProfile();
    // From the next start on, the stored version is not 0, so the INI files are no longer
    // searched.
    WriteProfileInt("Application", "Version", int(kProgramVersion));
    const int code = CWinApp::ExitInstance();
    EndWaitCursor();
    return code;
}

void CPelorinApp::OnFileSearch()
{
    m_fileSearch.ShowSearch(m_pMainWnd);
}

// Counts nested waits: 1 begins, -1 ends and 0 sets the pointer again. After two begins the first
// end leaves the count at 1 and the wait pointer on; the second restores the earlier pointer.
// Surplus ends are held at 0.
void CPelorinApp::DoWaitCursor(int nCode)
{
    m_waitCursorCount += nCode;
    if (m_waitCursorCount <= 0) {
        m_waitCursorCount = 0;
        SetCursor(m_waitCursorRestore);
        return;
    }
    const HCURSOR previous = SetCursor(LoadStandardCursor(m_engineRunsActive ? IDC_APPSTARTING : IDC_WAIT));
    // Only the outermost begin saves the pointer; a nested one would save the wait pointer itself.
    if (nCode > 0 && m_waitCursorCount == 1)
        m_waitCursorRestore = previous;
}

void CPelorinApp::NewDocumentOfType(int fileNewType)
{
    // OnFileNew takes no argument, so the type goes through the settings and must be set before
    // the call.
    theConf.Application.FileNewType = fileNewType;
    OnFileNew();
}

void CPelorinApp::OnFileNewStructure()
{
    NewDocumentOfType(0);
}

void CPelorinApp::OnFileNewMolecule()
{
    NewDocumentOfType(1);
}

void CPelorinApp::OnFileOpenStructure()
{
    char folder[FolderLength + 1] = "";
    GetCurrentDirectory(sizeof folder, folder);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_CREATEPROMPT, StructureOpenFilter(), m_pMainWnd);
    // Only the address is stored, so the buffer has to outlive DoModal.
    dialog.m_ofn.lpstrInitialDir = folder;
    dialog.m_ofn.nFilterIndex = DWORD(theConf.Files.OpenFormat);
    if (dialog.DoModal() != IDOK)
        return;
    theConf.Files.OpenFormat = int(dialog.m_ofn.nFilterIndex);
    const CString path = dialog.GetPathName();
    const int separator = path.ReverseFind('/');
    // The separator is kept: "/data/run/a.pld" has its last one at 9, which gives "/data/run/". As
    // this also becomes the current directory, the next dialog opens there.
    theConf.Files.WorkingDirectory = path.Left(separator + 1);
    SetCurrentDirectory(theConf.Files.WorkingDirectory);
    OpenDocumentFile(path);
}

void CPelorinApp::OnFileSaveAll()
{
    SaveAllModified();
}

void CPelorinApp::OnFilePrintSetup()
{
    CPrintDialog dialog(TRUE);
    dialog.DoModal();
    // The dialog's result is not looked at, so the picture is redrawn after Cancel as well.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_COMMAND, ID_REDRAW_PICTURE, 0);
}

void CPelorinApp::OnCloseAll()
{
    // When saving is cancelled or fails, no document is closed.
    if (SaveAllModified())
        CloseAllDocuments(FALSE);
}

void CPelorinApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE, 0, 0);
}
