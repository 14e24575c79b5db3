// The online update: the version file on the maker's web server against the running version, the
// questions that offer a newer one, and the start of the separate update program; and the About
// box with the engine's version.
#include "aboutplrndlg.h"
#include "pelorinapp.h"
#include "programversion.h"
#include "sha256.h"

#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "platform/os/internet.h"
#include "platform/os/shell.h"
#include "platform/os/system.h"
#include "platform/ui/frame.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// The ids must match the string table. 613, 947 and 948 are printf formats for PrintfText, 1125
// and 1130 are shown as they stand, and the others go through FormatMessageText with placeholders
// in the argument order used below.
constexpr UINT IDS_ABOUT_BUILD = 613;
constexpr UINT IDS_ABOUT_ENGINE_VERSION = 947;
constexpr UINT IDS_ABOUT_ENGINE_BUILD = 948;
constexpr UINT IDS_UPDATE_NOT_STARTED = 975;
constexpr UINT IDS_UPDATE_NOT_VERIFIED = 973;
constexpr UINT IDS_UPDATE_NO_VERSION_FILE = 1125;
constexpr UINT IDS_UPDATE_CANNOT_START = 1126;
constexpr UINT IDS_UPDATE_CHECKING = 1127;
constexpr UINT IDS_UPDATE_FAILED = 1128;
constexpr UINT IDS_UPDATE_UP_TO_DATE = 1129;
constexpr UINT IDS_UPDATE_NO_CONNECTION = 1130;
constexpr UINT IDS_UPDATE_AVAILABLE = 1131;
constexpr UINT IDS_UPDATE_QUESTION = 1132;
constexpr UINT IDS_UPDATE_MAJOR_RELEASE = 1133;
// The longest description of an internet failure that is shown.
constexpr UINT MaxErrorText = 512;
// As with ShellExecute, a result of 32 fails and 33 means started.
constexpr INT_PTR LastShellError = 32;

// A string of the table in printf form, filled.
template <class... Args>
CString PrintfText(UINT id, const Args&... args)
{
    // Format cannot check its arguments against a string loaded at run time, so an edited table
    // string must keep the number, order and types of its conversions.
    CString format, text;
    format.LoadString(id);
    text.Format(format.GetString(), args...);
    return text;
}

void ShowStatusText(const CString& text)
{
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
        frame->SetMessageText(text);
}

}  // namespace

// The main window hands back the engine's version line through the pointer in LPARAM. Without a
// window, an answer of 1 or a line, engine keeps its initial values and the box still opens.
void CPelorinApp::OnAppAbout()
{
    CAboutPlrnDlg dialog;
    char* engineLine = nullptr;
    EngineVersionInfo engine;
    if (m_pMainWnd && m_pMainWnd->SendMessage(WM_GETENGINEVERSION, 0, reinterpret_cast<LPARAM>(&engineLine)) == 1 &&
        engineLine)
        engine = ParseEngineVersion(engineLine);
    // The line is heap memory that this method must release, after parsing it; free accepts the
    // null left when nothing came back.
    std::free(engineLine);
    // Both stamps are fixed when this source file is compiled, so a build that recompiles only
    // other files keeps the older ones.
    dialog.m_build = PrintfText(IDS_ABOUT_BUILD, __DATE__, __TIME__);
    dialog.m_engineVersion = PrintfText(IDS_ABOUT_ENGINE_VERSION, engine.version.GetString(), engine.build.GetString());
    dialog.m_engineBuild = PrintfText(IDS_ABOUT_ENGINE_BUILD, engine.month.GetString(), engine.day.GetString(),
                                      engine.year.GetString(), engine.time.GetString());
    dialog.DoModal();
}

void CPelorinApp::OnOnlineUpdate()
{
    CheckForUpdate(0);
}

// Returns -2 if the program file is not writable, -1 without an address, connection or readable
// version file, -16 if nothing newer exists, -5 after the major-release question, -4 if the update
// is declined, otherwise the result of StartUpdateProgram. A quiet check reports a failed read or
// an up-to-date program in the status line only, but still asks about a newer version.
int CPelorinApp::CheckForUpdate(int quiet)
{
    if (!m_programFileWritable)
        return -2;
    CString address = theConf.Upwell.VersionFile;
    address.Trim();
    // The check at start asks no one when no update address is set, and says nothing.
    if (quiet && address.IsEmpty())
        return -1;
    // Set after the early returns, which therefore need no reset. Each later return here must
    // clear it, except the hand-over to StartUpdateProgram.
    m_updateCheckRunning = 1;
    const ProgramVersion running = ParseVersionText(PelorinVersionText);
    // A manual check without an address skips this test and reaches the throw below, so the user
    // still gets the failure box.
    if (!quiet && !address.IsEmpty() && !InternetCheckConnection(address, FLAG_ICC_FORCE_CONNECTION, 0)) {
        AfxMessageBox(IDS_UPDATE_NO_CONNECTION, MB_ICONEXCLAMATION);
        m_updateCheckRunning = 0;
        return -1;
    }
    ShowStatusText(FormatMessageText(IDS_UPDATE_CHECKING, PelorinVersionText));

    ProgramVersion server;
    try {
        // Without an address there is no version file to read.
        if (address.IsEmpty())
            throw CInternetException(CString());
        CInternetSession session(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS);
        // INTERNET_FLAG_RELOAD bypasses the cache, where an old copy could hide a new release.
        auto file = session.OpenURL(address, 1, INTERNET_FLAG_TRANSFER_ASCII | INTERNET_FLAG_RELOAD);
        server = ReadVersionFile(running.product, [&file](CString& line) { return file->ReadString(line); });
        file->Close();
        session.Close();
    } catch (const CInternetException& failure) {
        char description[MaxErrorText + 1];
        CString reason;
        if (failure.GetErrorMessage(description, sizeof description))
            reason = description;
        else
            reason.LoadString(IDS_UPDATE_NO_VERSION_FILE);
        if (quiet)
            ShowStatusText(FormatMessageText(IDS_UPDATE_FAILED, reason.GetString()));
        else
            AfxMessageBox(FormatMessageText(IDS_UPDATE_CANNOT_START, PelorinVersionText, reason.GetString()),
                          MB_ICONEXCLAMATION);
        m_updateCheckRunning = 0;
        return -1;
    }

    if (!IsNewerVersion(running, server)) {
        const CString upToDate = FormatMessageText(IDS_UPDATE_UP_TO_DATE, PelorinVersionText);
        ShowStatusText(upToDate);
        if (!quiet)
            AfxMessageBox(upToDate, MB_ICONINFORMATION);
        m_updateCheckRunning = 0;
        return -16;
    }
    ShowStatusText(FormatMessageText(IDS_UPDATE_AVAILABLE, int(server.major), int(server.minor),
                                     server.suffix.GetString(), server.product.GetString()));
    // A suffix that is a number is shown as a third part of the version.
    CString suffix = server.suffix;
    // Suffix "2" becomes ".2", while "b" stays unchanged. The cast is needed because isdigit is
    // undefined for negative char values.
    if (!suffix.IsEmpty() && std::isdigit(static_cast<unsigned char>(suffix[0])))
        suffix = "." + suffix;

    // A higher major number does not start the update program: with 3 running and 4 on the server,
    // Yes opens the home page, and either answer returns -5.
    if (server.major > running.major) {
        const CString question = FormatMessageText(IDS_UPDATE_MAJOR_RELEASE, server.product.GetString(),
                                                   int(server.major), int(server.minor), suffix.GetString());
        if (AfxMessageBox(question, MB_YESNO | MB_ICONINFORMATION) == IDYES)
            ShellOpen(nullptr, PelorinHomePage, nullptr, nullptr, SW_SHOWNORMAL);
        m_updateCheckRunning = 0;
        return -5;
    }
    const CString question =
        FormatMessageText(IDS_UPDATE_QUESTION, int(server.major), int(server.minor), suffix.GetString(),
                          server.product.GetString(), server.changes.GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_updateCheckRunning = 0;
        return -4;
    }
    return StartUpdateProgram(quiet, server.updateDigest);
}

// Moves a waiting new copy of the update program over the installed one, then starts it. -3 means
// the copy was refused or could not be moved and nothing was started; otherwise the value is
// ShellOpen's. An empty digest refuses a waiting copy.
int CPelorinApp::StartUpdateProgram(int quiet, const CString& digest)
{
    CString folder = m_programFolder;
    // Turns /opt/p/ into /opt/p before names are appended; the length test keeps a bare / from
    // becoming empty.
    if (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '/')
        folder = folder.Left(folder.GetLength() - 1);
    const CString program = folder + "/" + UpdateProgram;
    const CString newProgram = folder + "/" + NewUpdateProgram;
    const DWORD folderAttributes = GetFileAttributes(folder);
    const DWORD newAttributes = GetFileAttributes(newProgram);
    if (folderAttributes != INVALID_FILE_ATTRIBUTES && !(folderAttributes & FILE_ATTRIBUTE_READONLY) &&
        newAttributes != INVALID_FILE_ATTRIBUTES) {
        if (newAttributes & FILE_ATTRIBUTE_READONLY) {
            AfxMessageBox(FormatMessageText(IDS_UPDATE_NOT_STARTED, newProgram.GetString()), MB_ICONEXCLAMATION);
            m_updateCheckRunning = 0;
            return -3;
        }
        // A new copy is installed only as the very program the version file vouches for.
        if (digest.IsEmpty() || Sha256HexOfFile(newProgram) != digest.GetString()) {
            AfxMessageBox(FormatMessageText(IDS_UPDATE_NOT_VERIFIED, newProgram.GetString()), MB_ICONEXCLAMATION);
            m_updateCheckRunning = 0;
            return -3;
        }
        std::error_code error;
        // The rename replaces an existing program and removes the waiting name, so the next run
        // finds no copy to install. The error_code form lets a failure reach the flag reset
        // instead of throwing past it.
        std::filesystem::rename(newProgram.GetString(), program.GetString(), error);
        if (error) {
            AfxMessageBox(FormatMessageText(IDS_UPDATE_NOT_STARTED, newProgram.GetString()), MB_ICONEXCLAMATION);
            m_updateCheckRunning = 0;
            return -3;
        }
    }
    // The update program takes over: the check still counts as running once it has started.
    const INT_PTR result =
        ShellOpen(nullptr, program, quiet ? "/nodisplay /nochecking" : "/nochecking", nullptr, SW_HIDE);
    if (result <= LastShellError) {
        AfxMessageBox(FormatMessageText(IDS_UPDATE_NOT_STARTED, program.GetString()), MB_ICONEXCLAMATION);
        // Nothing takes over: the wizard must not wait for an update that never runs.
        m_updateCheckRunning = 0;
    }
    return int(result);
}
