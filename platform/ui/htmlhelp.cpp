#include "htmlhelp.h"

#include "platform/os/shell.h"

namespace {

using HelpInForce = ServiceInForce<CHelpService, CScriptedHelp>;

// A shell result above this one is a success.
constexpr INT_PTR LastShellError = 32;

}  // namespace

bool CDesktopHelp::Show(const HelpRequest& request)
{
    return ShellOpen(nullptr, request.file, nullptr, nullptr, SW_SHOWNORMAL) > LastShellError;
}

bool CScriptedHelp::Show(const HelpRequest& request)
{
    m_requests.push_back(request);
    bool answer = true;
    m_script.Next(answer);
    return answer;
}

CHelpService* SetHelpService(CHelpService* service)
{
    return HelpInForce::Set(service);
}

CHelpService& GetHelpService()
{
    return HelpInForce::Get();
}

CScriptedHelp& HeadlessHelp()
{
    return HelpInForce::HeadlessService();
}

BOOL HtmlHelp(HWND, LPCTSTR file, UINT command, DWORD_PTR data)
{
    HelpRequest request{CString(file), command, command == HH_HELP_CONTEXT ? data : 0, CString()};
    if (command == HH_DISPLAY_SEARCH && data) {
        const auto* query = reinterpret_cast<const HH_FTS_QUERY*>(data);
        if (query->cbStruct == int(sizeof(HH_FTS_QUERY)) && query->pszSearchQuery)
            request.query = query->pszSearchQuery;
    }
    return !request.file.IsEmpty() && GetHelpService().Show(request);
}
