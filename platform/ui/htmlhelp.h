// HTML Help: the program's help file shown at a topic, with its index or with its full-text
// search. Every request goes to the help service in force: headless (the default) it is recorded
// and answered from a script, so tests see what would have been shown; the program installs the
// desktop one, which opens the help file with the desktop's viewer through the shell service (the
// viewer then offers the index and the search itself).
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/service.h"
#include "wnd.h"

#include <initializer_list>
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

// The desktop: the help file opened with the desktop's viewer; false when it cannot be.
class CDesktopHelp : public CHelpService {
public:
    bool Show(const HelpRequest& request) override;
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
