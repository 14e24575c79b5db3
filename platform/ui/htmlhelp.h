// HTML Help: the program's help file shown at a topic, with its index or with its full-text
// search. Every request goes to the help service in force: headless (the default) it is recorded
// and answered from a script, so tests see what would have been shown; the program installs the
// desktop one. On the desktop the help file is the start page of a folder of HTML pages, opened
// in the desktop's browser through the shell service: static pages hold no index or search
// panes of their own, so the index, the search and any topic show the start page (which carries
// the contents and the keyword index, and the browser's own search finds words), and a context
// number shows the page that the folder's map (HelpContextMap) names for it. A desktop without a
// browser gets the page in the program's own help window instead, where one is given.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/service.h"
#include "platform/os/process.h"
#include "wnd.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
constexpr UINT HH_DISPLAY_INDEX = 0x0002;
constexpr UINT HH_DISPLAY_SEARCH = 0x0003;
constexpr UINT HH_HELP_CONTEXT = 0x000F;

// The full-text search's query, handed over with HH_DISPLAY_SEARCH.
struct HH_FTS_QUERY {
    int cbStruct = sizeof(HH_FTS_QUERY);
    BOOL fUniCodeStrings = FALSE;
    LPCTSTR pszSearchQuery = nullptr;
    LONG iProximity = -1;
    BOOL fStemmedSearch = FALSE;
    BOOL fTitleOnly = FALSE;
    BOOL fExecute = FALSE;
    LPCTSTR pszWindow = nullptr;
};

struct HelpRequest {
    CString file;
    UINT command;
    DWORD_PTR data;  // the context number of HH_HELP_CONTEXT, else 0
    CString query;  // the search text of HH_DISPLAY_SEARCH
};

class CHelpService {
public:
    virtual ~CHelpService() = default;
    // Whether the help could be shown.
    virtual bool Show(const HelpRequest& request) = 0;
};

// The map beside the start page: lines "<context number> <page>", the number decimal or "0x"
// hexadecimal, the page a file of the same folder; lines starting with '#' are comments.
constexpr const char* HelpContextMap = "contexts.txt";

// The desktop: the page that shows the request, handed to the desktop's opener (xdg-open), which
// runs on by itself. The opener's failure comes later, when it finds no browser for the page: the
// page then goes to the viewer, the program's own window. False when the start page is missing,
// or when the opener cannot be started and no viewer shows the page.
class CDesktopHelp : public CHelpService {
public:
    // Shows a page in the program's own window; false when it cannot.
    using PageViewer = std::function<bool(const CString& page)>;

    explicit CDesktopHelp(PageViewer viewer = {}) : m_viewer(std::move(viewer)) {}
    // The start page, or for HH_HELP_CONTEXT the page the map names for the number when that page
    // exists; empty when the start page does not exist.
    static CString Page(const HelpRequest& request);
    bool Show(const HelpRequest& request) override;
    // Forgets the openers that have ended, handing the pages of those that failed to the viewer;
    // whether openers still run, so that the caller asks again later.
    bool ServeOpeners();

private:
    struct Opener {
        std::unique_ptr<CChildProcess> process;
        CString page;
    };
    PageViewer m_viewer;
    std::vector<Opener> m_openers;
};

// The headless service: records every request and answers from the script; with the script used
// up it answers that the help was shown.
class CScriptedHelp : public CHelpService {
public:
    void Answer(std::initializer_list<bool> answers) { m_script.Add(answers); }
    const std::vector<HelpRequest>& Requests() const { return m_requests; }
    void Clear()
    {
        m_script.Clear();
        m_requests.clear();
    }
    bool Show(const HelpRequest& request) override;

private:
    Script<bool> m_script;
    std::vector<HelpRequest> m_requests;
};

// Installing nullptr puts the headless one back. Returns the service that was in force.
CHelpService* SetHelpService(CHelpService* service);
CHelpService& GetHelpService();
CScriptedHelp& HeadlessHelp();

// Shows the help file as the command says (data: the context number, or an HH_FTS_QUERY for the
// search). FALSE when the help could not be shown. The caller's window plays no part.
BOOL HtmlHelp(HWND caller, LPCTSTR file, UINT command, DWORD_PTR data);
