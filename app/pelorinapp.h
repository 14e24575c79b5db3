// CPelorinApp: the application object. It starts the program (the takeover of an older version's
// settings, the settings store and the resources, the document template, the main frame, the
// command line and the window placement), ends it (settings store and version), supplies the wait
// cursor and the tracking cursors, and handles the application's commands: new documents, Open,
// Save All, Print Setup, Close All, Exit, the manuals and web pages of the Help menu, About and
// the online update. It shows the splash window at start.
#pragma once

#include "document/documentorigin.h"
#include "document/files/filesearchdlg.h"
#include "splashwnd.h"

#include "platform/ui/app.h"
#include "platform/ui/commandids.h"
#include "platform/ui/cursor.h"
#include "resources/resourceids.h"

class CCommandLineInfo;
class CDocument;
class CFrameWnd;
class CPelorinDoc;

// What became of auto-saved documents found at start-up.
enum RecoveryState { RecoveryNone = 0, RecoveryAsking = 1, RecoveryRestored = 2 };

constexpr int TrackingCursorModes = 5;

// The Help menu's manuals and web pages.
constexpr UINT ID_HELP_MANUAL_SCRIPTING = 33120;
constexpr UINT ID_HELP_MANUAL_FORMATS = 33121;
// The product's pages on the maker's web site.
constexpr const char* PelorinNewsPage = "https://pelorin.example.org/news";
constexpr const char* PelorinUpdatePage = "https://pelorin.example.org/update";
constexpr const char* PelorinKnownBugsPage = "https://pelorin.example.org/known-bugs";
constexpr const char* PelorinSupportPage = "https://pelorin.example.org/support";
// The online update: the product's home page, and the update program in the program's folder
// with the new copy it may leave there. The version file's address is the setting
// "Upwell"/"VersionFile".
constexpr const char* PelorinHomePage = "https://pelorin.example.org/";
constexpr const char* UpdateProgram = "Upwell";
constexpr const char* NewUpdateProgram = "Upwell_new";

class CPelorinApp : public CWinApp {
public:
    CPelorinApp();

    // Shows the help beside the program (its folder's start page); says so when it cannot.
    // The main frame's help opens the help through it too.
    void ShowHelp(UINT command, DWORD_PTR data);
    BOOL InitInstance() override;
    int ExitInstance() override;
    // The nested wait cursor: the system's application-starting cursor while engine runs are
    // active, its wait cursor otherwise.
    void DoWaitCursor(int nCode) override;
    // Registers the document view's context menu (119) under the name "Edit".
    void PreLoadState();
    // A key or mouse-button press closes the splash window; the message goes on as ever.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The structure view of the active document takes its animation step; the redraw it posts
    // keeps the idle time coming while the animation runs.
    BOOL OnIdle(LONG lCount) override;

    // Compares the running version with the version file on the update server and offers a newer
    // one; quiet (after the splash) says nothing when there is none. The update program's start
    // result, or -1 no connection or no version file (also when no address is set), -2 program
    // file not writable, -3 the new update program read-only or not the one the version file
    // names, -4 declined, -5 a new major release, -16 up to date.
    int CheckForUpdate(int quiet);
    // Whether the splash window is up.
    BOOL IsSplashVisible() const { return m_splash.GetSafeHwnd() != nullptr; }
    // Closes the splash window when it is up.
    void CloseSplash();

    // The cursor of the tracking mode (1 to 5) and index (0 or 1); null for any other mode.
    HCURSOR GetTrackingCursor(int mode, int index) const;
    // The INI file of an older version whose "Application" section holds values: the one in the
    // profile's folder, else the per-user copy. FALSE, and the path emptied, when neither does.
    BOOL FindOldIniFile(CString& path) const;
    // Opens the auto-save file as a modified document named after the one it stands for, with
    // "-Restored.PLD" in place of the name's extension ("-Restored" appended without one); the
    // file is deleted. FALSE, with the file deleted, when it does not open.
    BOOL RestoreAutoSavedDocument(LPCTSTR autoSaveFile, LPCTSTR documentName);

    // Every road by which a file is opened ends here. The file is classified: the program's own
    // documents open through the framework; every other structure format is converted into a
    // temporary container (reused while an open document came from the same unchanged file),
    // whose one structure becomes a document named "<name>.pld", while several go to the list of
    // structures (WM_OPENSTRUCTURELIST). Null when nothing opened or the list follows.
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;
    // The list of the structures of the origin's container; each chosen structure becomes a
    // document named "<name>-<index>.VSF". FALSE when the user cancelled; the container is then
    // deleted unless a document uses it or it is the user's own file.
    BOOL OpenStructuresOfFile(const DocumentOrigin& origin);

    // Shown once by the main frame; set only when the settings of an older version were taken over.
    CString m_startupMessage;
    int m_programFileWritable = 0;
    int m_updateCheckRunning = 0;
    int m_recoveryState = RecoveryNone;
    int m_engineRunsActive = 0;
    int m_highColourIcons = 0;
    HCURSOR m_trackingCursors[2 * TrackingCursorModes] = {};
    // The program's folder, with its trailing separator; the update program, the manuals and the
    // help's folder live there.
    CString m_programFolder;
    CSplashWnd m_splash;
    // Search files: one modeless dialog, its window made by the Search command.
    CFileSearchDlg m_fileSearch;

protected:
    void OnFileNewStructure();
    void OnFileNewMolecule();
    void OnFileOpenStructure();
    void OnFileSaveAll();
    void OnFilePrintSetup();
    void OnCloseAll();
    void OnAppExit();
    // A manual from the program's folder (or the help page on its subject); a page of the product
    // in the browser.
    BOOL OnHelpManual(UINT nID);
    BOOL OnHelpWebPage(UINT nID);
    void OnAppAbout();
    void OnOnlineUpdate();
    void OnFileSearch();
    // The help: the topic on using help, its index, its full-text search.
    void OnHelpUsing();
    void OnHelpIndex();
    void OnHelpSearch();
    DECLARE_MESSAGE_MAP()

private:
    // Steps of the start: the settings store and the resources from the profile, or from the INI
    // file of an older version with the start-up message that says so.
    void LoadSettings();
    void LoadSettingsOfOldVersion(UINT version);
    void LoadTrackingCursors();
    // Asks whether to restore the documents auto-saved by a run that did not end, then restores
    // or deletes them. FALSE when the user cancels: the program then ends.
    BOOL RecoverAutoSavedDocuments();
    void NewDocumentOfType(int fileNewType);
    // The structure at the index of the origin's container, extracted into a temporary record
    // file and opened as a new document of the first template named as given; the origin, with
    // the record and the index, becomes the document's. Null, with the record deleted, when it
    // does not open.
    CPelorinDoc* OpenStructureOfContainer(DocumentOrigin origin, int index, const CString& name);
    // A job script, SIF text or diffraction-data file imported into a new document of the first template, named after
    // the file with the extension ".pld"; the origin becomes the document's. Null, with the frame
    // and document gone, when the import fails.
    CPelorinDoc* ImportIntoNewDocument(DocumentOrigin origin, int code);
    // A new, empty document of the first template in a frame of its own.
    CPelorinDoc* CreateDocumentInFrame(CFrameWnd*& frame);
    // The frame made for a document that did not open, and with it the document.
    static void DiscardDocumentInFrame(CFrameWnd* frame, CPelorinDoc* doc);
    // Shows the splash window over the main frame unless the frame is minimised or the command
    // line says no splash.
    void ShowSplash(const CCommandLineInfo& commandLine);
    // Moves a new copy of the update program over the old one, when its SHA-256 is the digest the
    // version file named, and starts the update program.
    int StartUpdateProgram(int quiet, const CString& digest);

    int m_waitCursorCount = 0;
    HCURSOR m_waitCursorRestore = nullptr;
};
