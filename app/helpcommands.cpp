// The Help menu's manuals, opened from the program's folder, the pages of the product on the
// maker's web site, opened in the browser, and the help file's topic, index and search; each
// failure is said in its own message.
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
// The help file beside the program, and the topic that explains the help.
constexpr const char* HelpFileName = "Pelorin.chm";
constexpr DWORD_PTR UsingHelpTopic = 0x1E144;
// A shell result above this one is a success.
constexpr INT_PTR LastShellError = 32;

struct HelpTarget {
    UINT command;
    const char* target;  // a manual's file name, or a page's address
    UINT failure;  // the message when it cannot be opened
};

const HelpTarget Manuals[] = {
    {ID_HELP_MANUAL_TUTORIAL, "Tutorial.pdf", IDS_CANNOT_OPEN_MANUAL},
    {ID_HELP_MANUAL_QUICKSTART, "quickstart.pdf", IDS_CANNOT_OPEN_MANUAL},
    {ID_HELP_MANUAL_SCRIPTING, "scripting_reference.pdf", IDS_CANNOT_OPEN_MANUAL},
    {ID_HELP_MANUAL_FORMATS, "file_formats.pdf", IDS_CANNOT_OPEN_MANUAL},
};

const HelpTarget WebPages[] = {
    {ID_HELP_NEWS, PelorinNewsPage, IDS_CANNOT_OPEN_NEWS},
    {ID_HELP_UPDATE_PAGE, PelorinUpdatePage, IDS_CANNOT_OPEN_UPDATE},
    {ID_HELP_KNOWN_BUGS, PelorinKnownBugsPage, IDS_CANNOT_OPEN_SUPPORT},
    {ID_HELP_SUPPORT, PelorinSupportPage, IDS_CANNOT_OPEN_SUPPORT},
};

template <size_t N>
const HelpTarget* Find(const HelpTarget (&targets)[N], UINT command)
{
    for (const HelpTarget& t : targets)
        if (t.command == command)
            return &t;
    return nullptr;
}

}  // namespace

BOOL CPelorinApp::OnHelpManual(UINT nID)
{
    const HelpTarget* manual = Find(Manuals, nID);
    if (!manual)
        return FALSE;
    const CString path = GetProgramFolder() + manual->target;
    if (ShellOpen(nullptr, path, nullptr, nullptr, SW_SHOWNORMAL) <= LastShellError)
        AfxMessageBox(FormatMessageText(manual->failure, path.GetString()), MB_ICONEXCLAMATION);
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
    if (!HtmlHelp(m_pMainWnd, m_programFolder + HelpFileName, command, data))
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
