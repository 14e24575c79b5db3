/*
 * Turns a help call into a request and passes it to the service in force. The desktop service
 * picks a page file, starts xdg-open on it and keeps the process in a list. ServeOpeners must be
 * called repeatedly afterwards, since only the exit code tells that an opener failed and its page
 * has to go to the viewer. The scripted service just records requests and gives prepared answers.
 */
#include "htmlhelp.h"

#include "platform/core/exceptions.h"
#include "platform/core/file.h"
#include "platform/os/system.h"

#include <cstdlib>

namespace {

using HelpInForce = ServiceInForce<CHelpService, CScriptedHelp>;

bool IsFile(const CString& path)
{
    const DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The page the folder's map names for the context number; empty when it names none. The map is
// outside input: a name that would leave the folder counts as none.
CString MappedPage(const CString& folder, DWORD_PTR context)
{
    CStdioFile map;
    if (!map.Open(folder + HelpContextMap, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText))
        return CString();
    try {
        CString line;
        while (map.ReadString(line)) {
            line.Trim();
            if (line.IsEmpty() || line[0] == '#')
                continue;
            char* end = nullptr;
            // Base 0 lets the prefix choose the notation, so "31" and "0x1F" both give 31. When
            // the line starts with no number, end stays at its beginning and the line is skipped.
            const unsigned long long number = std::strtoull(line, &end, 0);
            if (end == line.GetString() || number != context)
                continue;
            CString page = CString(end).Trim();
            // For "31 print.html" the rest after the number is trimmed to "print.html". The first
            // line with the number decides, even when its page is refused.
            return page.Find('/') < 0 ? page : CString();
        }
    } catch (const CFileException&) {
    }
    // Also reached after a read error, so a damaged map only leads the caller back to the start
    // page.
    return CString();
}

}  // namespace

CString CDesktopHelp::Page(const HelpRequest& request)
{
    if (!IsFile(request.file))
        return CString();
    if (request.command == HH_HELP_CONTEXT) {
        // "help/index.html" gives "help/". Without a slash ReverseFind returns -1, so Left(0)
        // leaves the folder empty and names stay relative.
        const CString folder = request.file.Left(request.file.ReverseFind('/') + 1);
        const CString page = MappedPage(folder, request.data);
        if (!page.IsEmpty() && IsFile(folder + page))
            return folder + page;
    }
    return request.file;
}

bool CDesktopHelp::Show(const HelpRequest& request)
{
    const CString page = Page(request);
    if (page.IsEmpty())
        return false;
    auto process = std::make_unique<CChildProcess>();
    ChildProcessStart start;
    start.arguments = {"xdg-open", page};
    if (!process->Start(start))
        return m_viewer && m_viewer(page);
    m_openers.push_back({std::move(process), page});
    return true;
}

bool CDesktopHelp::ServeOpeners()
{
    std::vector<CString> failed;
    std::erase_if(m_openers, [&failed](Opener& opener) {
        DWORD code = STILL_ACTIVE;
        // An opener whose exit code cannot be read counts as still running and stays in the list.
        if (!opener.process->GetExitCode(&code) || code == STILL_ACTIVE)
            return false;
        if (code != 0)
            failed.push_back(opener.page);
        return true;
    });
    // The viewer may show a window and so run the toolkit's loop: the list is settled first.
    for (const CString& page : failed)
        if (m_viewer)
            m_viewer(page);
    return !m_openers.empty();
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
    // For a search, data is a pointer that may be valid only during this call, while a service can
    // keep the request. It is therefore stored as 0, and the query text is copied below.
    HelpRequest request{CString(file), command, command == HH_HELP_CONTEXT ? data : 0, CString()};
    if (command == HH_DISPLAY_SEARCH && data) {
        const auto* query = reinterpret_cast<const HH_FTS_QUERY*>(data);
        // The size field must match before the query pointer is used; otherwise the request goes
        // out without a search text.
        if (query->cbStruct == int(sizeof(HH_FTS_QUERY)) && query->pszSearchQuery)
            request.query = query->pszSearchQuery;
    }
    return !request.file.IsEmpty() && GetHelpService().Show(request);
}
