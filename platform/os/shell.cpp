/*
 * Turns an open request into an argument list and starts it as a child process, or only records it
 * when the headless service is in force. ShellOpen packs its texts into a ShellRequest for the
 * service GetShellService returns. The desktop service lets Command choose between a direct start
 * and xdg-open, then runs the result; Command itself starts nothing.
 */
#include "shell.h"

#include "process.h"

#include <cctype>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using ShellInForce = ServiceInForce<CShellService, CScriptedShell>;

// "scheme:..." with a scheme of two characters at least, so that no path is taken for one.
bool IsWebAddress(const CString& file)
{
    const int colon = file.Find(':');
    if (colon < 2 || !std::isalpha(static_cast<unsigned char>(file[0])))
        return false;
    for (int i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(file[i]);
        if (!std::isalnum(c) && c != '+' && c != '.' && c != '-')
            return false;
    }
    return true;
}

// Blank-separated words; double quotes group blanks into a word and are dropped.
std::vector<CString> SplitParameters(const CString& parameters)
{
    std::vector<CString> words;
    CString word;
    bool inWord = false, quoted = false;
    for (int i = 0; i < parameters.GetLength(); ++i) {
        const char c = parameters[i];
        if (c == '"') {
            quoted = !quoted;
            // A quote alone opens a word, so "" yields an empty argument, and a"b c"d becomes the
            // single word ab cd.
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                words.push_back(word);
            word.Empty();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

}  // namespace

INT_PTR CDesktopShell::Command(const ShellRequest& request, std::vector<CString>& arguments, CString& folder)
{
    arguments.clear();
    folder = request.directory;
    if (!request.operation.IsEmpty() && request.operation.CompareNoCase("open") != 0)
        return SE_ERR_NOASSOC;
    if (request.file.IsEmpty())
        return SE_ERR_FNF;
    struct stat st;
    if (!folder.IsEmpty() && (stat(folder, &st) != 0 || !S_ISDIR(st.st_mode)))
        return SE_ERR_PNF;
    if (IsWebAddress(request.file)) {
        arguments = {"xdg-open", request.file};
        return SHELL_OPEN_DONE;
    }
    CString path = request.file;
    // With no folder given, a file named -x becomes ./-x, which xdg-open cannot take for an
    // option.
    if (path[0] != '/')
        path = (folder.IsEmpty() ? CString(".") : folder) + "/" + path;
    if (stat(path, &st) != 0)
        return SE_ERR_FNF;
    // Folders usually carry the execute bit too; the test for a regular file sends them to
    // xdg-open.
    if (S_ISREG(st.st_mode) && access(path, X_OK) == 0) {
        arguments.push_back(path);
        for (const CString& word : SplitParameters(request.parameters))
            arguments.push_back(word);
    } else {
        arguments = {"xdg-open", path};
    }
    return SHELL_OPEN_DONE;
}

INT_PTR CDesktopShell::Execute(const ShellRequest& request)
{
    ChildProcessStart start;
    const INT_PTR result = Command(request, start.arguments, start.folder);
    if (result <= 32)
        return result;
    CChildProcess process;
    // Command succeeded, so arguments[0] exists; a program's path holds a slash and never equals
    // the bare opener name.
    if (!process.Start(start))
        return start.arguments[0] == "xdg-open" ? SE_ERR_NOASSOC : SE_ERR_ACCESSDENIED;
    return SHELL_OPEN_DONE;
}

INT_PTR CScriptedShell::Execute(const ShellRequest& request)
{
    Record record{request, SHELL_OPEN_DONE, false};
    // The record already holds SHELL_OPEN_DONE, which stays the answer once the script is used up.
    record.scripted = m_script.Next(record.result);
    m_requests.push_back(record);
    return record.result;
}

CScriptedShell& HeadlessShell()
{
    return ShellInForce::HeadlessService();
}

CShellService* SetShellService(CShellService* service)
{
    return ShellInForce::Set(service);
}

CShellService& GetShellService()
{
    return ShellInForce::Get();
}

INT_PTR ShellOpen(LPCTSTR operation, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory, int showCommand)
{
    return GetShellService().Execute(
        ShellRequest{CString(operation), CString(file), CString(parameters), CString(directory), showCommand});
}
