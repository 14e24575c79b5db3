/*
 * Answers connection checks and text reads through whichever internet service is in force. The
 * desktop service runs curl as a child process, collects its output in temporary files and judges
 * the result by the exit code; the scripted one records the address and takes the next prepared
 * answer. InternetCheckConnection and OpenURL are the callers' way in, and OpenURL turns a failed
 * reply into an exception. A resource is read whole before its first line is handed out.
 */
#include "internet.h"

#include "process.h"
#include "system.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using InternetInForce = ServiceInForce<CInternetService, CScriptedInternet>;

// A fetch that takes longer than this is given up, so that the program does not hang on a server
// that never answers.
constexpr DWORD FetchTimeLimit = 30000;
// The same limit as FetchTimeLimit, in seconds for curl's own --max-time; change the two together.
constexpr const char* FetchSeconds = "30";

// A file of the temporary folder that is removed again when the request ends.
class TemporaryFile {
public:
    TemporaryFile()
    {
        char folder[MAX_PATH];
        char name[MAX_PATH];
        // When either call fails the path stays empty; the services test for that before they
        // fetch, and the destructor then has nothing to delete.
        if (GetTempPath(MAX_PATH, folder) > 0 && GetTempFileName(folder, "inet", 0, name) != 0)
            m_path = name;
    }
    ~TemporaryFile()
    {
        if (!m_path.IsEmpty())
            DeleteFile(m_path);
    }
    const CString& Path() const { return m_path; }
    CString Text() const
    {
        std::ifstream in(m_path.GetString(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return CString(text.str().c_str());
    }

private:
    CString m_path;
};

// Runs curl on the address; its exit code, or -1 when it could not be run or took too long.
int Fetch(const std::vector<CString>& arguments, const CString& outputFile, const CString& errorFile)
{
    ChildProcessStart start;
    start.arguments = arguments;
    start.outputFile = outputFile;
    start.errorFile = errorFile;
    CChildProcess process;
    if (!process.Start(start))
        return -1;
    // A process that is not finished is killed and reaped here, so it no longer writes to the
    // temporary files when their owners remove them.
    if (process.Wait(FetchTimeLimit) != WAIT_OBJECT_0) {
        process.Terminate(1);
        return -1;
    }
    DWORD code = 1;
    process.GetExitCode(&code);
    return int(code);
}

}  // namespace

std::vector<CString> CDesktopInternet::Command(const CString& url, bool headOnly)
{
    // With --fail an HTTP error gives a non-zero exit code instead of passing the server's error
    // page off as the text. --silent drops the progress display, and --show-error keeps the
    // message that Read quotes. --location follows redirects.
    std::vector<CString> arguments = {"curl",       "--silent",   "--show-error", "--fail",
                                      "--location", "--max-time", FetchSeconds};
    if (headOnly)
        arguments.push_back("--head");
    // The address after "--", so that no address is read as an option.
    arguments.push_back("--");
    arguments.push_back(url);
    return arguments;
}

bool CDesktopInternet::CheckConnection(const CString& url)
{
    TemporaryFile output;
    // Only the exit code counts, so both output streams share one file.
    return !output.Path().IsEmpty() && Fetch(Command(url, true), output.Path(), output.Path()) == 0;
}

InternetReply CDesktopInternet::Read(const CString& url)
{
    // Two files keep curl's messages out of the resource's text.
    TemporaryFile output, errors;
    InternetReply reply;
    if (output.Path().IsEmpty() || errors.Path().IsEmpty()) {
        reply.ok = false;
        return reply;
    }
    const int code = Fetch(Command(url, false), output.Path(), errors.Path());
    if (code == 0) {
        reply.text = output.Text();
        return reply;
    }
    reply.ok = false;
    // A code of -1 means that curl did not run or was stopped, so the description stays empty; a
    // positive code comes from curl, whose message is trimmed of its line break.
    if (code > 0) {
        reply.error = errors.Text();
        reply.error.TrimRight();
        reply.error.TrimLeft();
    }
    return reply;
}

bool CScriptedInternet::CheckConnection(const CString& url)
{
    m_checked.push_back(url);
    // The value set before Next is the answer when the script has run out; Read below relies on
    // the same.
    bool answer = false;
    m_connections.Next(answer);
    return answer;
}

InternetReply CScriptedInternet::Read(const CString& url)
{
    m_read.push_back(url);
    InternetReply answer{false, CString(), CString()};
    m_reads.Next(answer);
    return answer;
}

CScriptedInternet& HeadlessInternet()
{
    return InternetInForce::HeadlessService();
}

CInternetService* SetInternetService(CInternetService* service)
{
    return InternetInForce::Set(service);
}

CInternetService& GetInternetService()
{
    return InternetInForce::Get();
}

BOOL InternetCheckConnection(LPCTSTR url, DWORD, DWORD)
{
    // A null or empty address fails here, before any service sees or records it.
    return url && *url && GetInternetService().CheckConnection(url);
}

BOOL CInternetException::GetErrorMessage(LPSTR buffer, UINT maxLength) const
{
    if (!buffer || maxLength == 0)
        return FALSE;
    buffer[0] = '\0';
    if (m_description.IsEmpty())
        return FALSE;
    std::strncpy(buffer, m_description.GetString(), maxLength - 1);
    // strncpy writes no terminator when the text fills the space: with maxLength 5, "Timeout" is
    // copied as "Time" and this line ends it.
    buffer[maxLength - 1] = '\0';
    return TRUE;
}

BOOL CStdioInternetFile::ReadString(CString& line)
{
    line.Empty();
    if (m_position >= m_text.GetLength())
        return FALSE;
    int end = m_text.Find('\n', m_position);
    if (end < 0)
        end = m_text.GetLength();
    // For "a\r\nb" the first call finds the break at 2, cuts "a\r" to "a" and moves to 3; the
    // second finds none, returns "b" and moves to 5, past the length of 4, so the third returns
    // FALSE. An empty line within the text returns TRUE with an empty string.
    line = m_text.Mid(m_position, end - m_position);
    if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r')
        line = line.Left(line.GetLength() - 1);
    m_position = end + 1;
    return TRUE;
}

CInternetSession::CInternetSession(LPCTSTR, DWORD, DWORD) {}

std::unique_ptr<CStdioInternetFile> CInternetSession::OpenURL(LPCTSTR url, DWORD, DWORD)
{
    // A null address is passed on as an empty one, which leaves the refusal to the service.
    const InternetReply reply = GetInternetService().Read(url ? url : "");
    if (!reply.ok)
        throw CInternetException(reply.error);
    return std::make_unique<CStdioInternetFile>(reply.text);
}
