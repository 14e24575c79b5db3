// The Help menu's manuals, opened from the program's folder, the pages of the product on the
// maker's web site, opened in the browser, and the help's topic, index and search; each failure
// is said in its own message. The help is a folder of HTML pages beside the program, and a manual
// not installed is stood in for by the help page on its subject, shown as the help shows its pages.
#include "pelorinapp.h"

#include "platform/os/shell.h"
#include "platform/os/system.h"
#include "platform/ui/htmlhelp.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/wnd.h"

namespace {

constexpr UINT IDS_CANNOT_OPEN_MANUAL = 972;
constexpr UINT IDS_CANNOT_OPEN_NEWS = 869;
constexpr UINT IDS_CANNOT_OPEN_UPDATE = 954;
constexpr UINT IDS_CANNOT_OPEN_SUPPORT = 870;
// The help's folder in the program's folder, its start page, and the topic that explains the help.
constexpr const char* HelpFolder = "help/";
constexpr const char* HelpStartPage = "index.html";
constexpr DWORD_PTR UsingHelpTopic = 0x1E144;
// A shell result above this one is a success.
constexpr INT_PTR LastShellError = 32;

struct Manual {
    UINT command;
    const char* file;  // in the program's folder
    const char* page;  // the help page on its subject
};

const Manual Manuals[] = {
    {ID_HELP_MANUAL_TUTORIAL, "Tutorial.pdf", "solving.html"},
    {ID_HELP_MANUAL_QUICKSTART, "quickstart.pdf", "solving.html"},
    {ID_HELP_MANUAL_SCRIPTING, "scripting_reference.pdf", "jobscripts.html"},
    {ID_HELP_MANUAL_FORMATS, "file_formats.pdf", "formats.html"},
};

struct HelpTarget {
    UINT command;
    const char* target;  // a page's address
    UINT failure;  // the message when it cannot be opened
};

const HelpTarget WebPages[] = {
    {ID_HELP_NEWS, PelorinNewsPage, IDS_CANNOT_OPEN_NEWS},
    {ID_HELP_UPDATE_PAGE, PelorinUpdatePage, IDS_CANNOT_OPEN_UPDATE},
    {ID_HELP_KNOWN_BUGS, PelorinKnownBugsPage, IDS_CANNOT_OPEN_SUPPORT},
    {ID_HELP_SUPPORT, PelorinSupportPage, IDS_CANNOT_OPEN_SUPPORT},
};

template <typename Target, size_t N>
const Target* Find(const Target (&targets)[N], UINT command)
{
    for (const Target& t : targets)
        if (t.command == command)
            return &t;
    return nullptr;
}

bool IsFile(const CString& path)
{
    const DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

BOOL CPelorinApp::OnHelpManual(UINT nID)
{
    const Manual* manual = Find(Manuals, nID);
    if (!manual)
        return FALSE;
    const CString file = m_programFolder + manual->file;
    const CString page = m_programFolder + HelpFolder + manual->page;
    // The page goes the help's way, which shows it in the program's own window without a browser.
    const bool opened = IsFile(file) ? ShellOpen(nullptr, file, nullptr, nullptr, SW_SHOWNORMAL) > LastShellError
                                     : IsFile(page) && HtmlHelp(m_pMainWnd, page, HH_DISPLAY_TOPIC, 0);
    if (!opened)
        AfxMessageBox(
            FormatMessageText(IDS_CANNOT_OPEN_MANUAL, (IsFile(file) || !IsFile(page) ? file : page).GetString()),
            MB_ICONEXCLAMATION);
    return TRUE;
}

BOOL CPelorinApp::OnHelpWebPage(UINT nID)
{
    const HelpTarget* page = Find(WebPages, nID);
    if (!page)
        return FALSE;
    if (ShellOpen(nullptr, page->target, nullptr, nullptr, SW_SHOWNORMAL) <= LastShellError)
        AfxMessageBox(page->failure, MB_ICONEXCLAMATION);
    return TRUE;
}

void CPelorinApp::ShowHelp(UINT command, DWORD_PTR data)
{
    if (!HtmlHelp(m_pMainWnd, m_programFolder + HelpFolder + HelpStartPage, command, data))
        AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP, MB_ICONEXCLAMATION);
}

void CPelorinApp::OnHelpUsing()
{
    ShowHelp(HH_HELP_CONTEXT, UsingHelpTopic);
}

void CPelorinApp::OnHelpIndex()
{
    ShowHelp(HH_DISPLAY_INDEX, 0);
}

void CPelorinApp::OnHelpSearch()
{
    HH_FTS_QUERY query;
    query.pszSearchQuery = "<test>";
    ShowHelp(HH_DISPLAY_SEARCH, reinterpret_cast<DWORD_PTR>(&query));
}
