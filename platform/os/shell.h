// Shell open: documents and web addresses go to the desktop's opener (xdg-open), programs are run
// directly with their parameters; never through a command shell. Every request goes to the shell
// service in force: headless (the default) it is recorded and answered from a script, so tests
// see what would have been opened and choose the result; the program installs the desktop one.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/service.h"

#include <initializer_list>
#include <vector>

// Results of a failed request; a result above 32 means success.
constexpr INT_PTR SE_ERR_FNF = 2;
constexpr INT_PTR SE_ERR_PNF = 3;
constexpr INT_PTR SE_ERR_ACCESSDENIED = 5;
constexpr INT_PTR SE_ERR_NOASSOC = 31;
// What the services answer for a request they carried out.
constexpr INT_PTR SHELL_OPEN_DONE = 42;

struct ShellRequest {
    CString operation;  // "open", or empty for the default
    CString file;  // a document, a program or a web address
    CString parameters;  // for a program: its arguments, separated by blanks, "..." grouping
    CString directory;  // the working folder, and the folder of a relative file; empty: the current one
    int showCommand;
};

class CShellService {
public:
    virtual ~CShellService() = default;
    virtual INT_PTR Execute(const ShellRequest& request) = 0;
};

// The desktop: web addresses and documents are handed to xdg-open, executable files are started
// with the parameters split into arguments. Only the default operation ("open") is known.
class CDesktopShell : public CShellService {
public:
    // The arguments that carry the request out, or an error result (arguments left empty) when
    // it cannot be: SE_ERR_NOASSOC for an unknown operation, SE_ERR_FNF for a missing file,
    // SE_ERR_PNF for a missing folder.
    static INT_PTR Command(const ShellRequest& request, std::vector<CString>& arguments, CString& folder);

    // SHELL_OPEN_DONE once the program or the opener runs; the result of Command, or
    // SE_ERR_ACCESSDENIED for a program and SE_ERR_NOASSOC for a missing opener that cannot be
    // started. The caller does not wait for it.
    INT_PTR Execute(const ShellRequest& request) override;
};

// The headless service: records every request and answers from the script; with the script used
// up it answers SHELL_OPEN_DONE and records that it did.
class CScriptedShell : public CShellService {
public:
    struct Record {
        ShellRequest request;
        INT_PTR result;
        bool scripted;
    };

    void Answer(std::initializer_list<INT_PTR> results) { m_script.Add(results); }
    size_t PendingAnswers() const { return m_script.Pending(); }
    const std::vector<Record>& Requests() const { return m_requests; }
    void Clear()
    {
        m_script.Clear();
        m_requests.clear();
    }

    INT_PTR Execute(const ShellRequest& request) override;

private:
    Script<INT_PTR> m_script;
    std::vector<Record> m_requests;
};

// The service in force (the process's headless one until another is installed). Installing
// nullptr puts the headless one back. Returns the service that was in force.
CShellService* SetShellService(CShellService* service);
CShellService& GetShellService();
CScriptedShell& HeadlessShell();

// Hands the request to the service in force. Null texts count as empty.
INT_PTR ShellOpen(LPCTSTR operation, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory, int showCommand);
