// The internet client: a connection check and the reading of a text resource (a web address)
// line by line. Every request goes to the internet service in force: headless (the default) it is
// recorded and answered from a script, so tests never reach the network; the program installs
// the desktop one, which fetches with the curl program, started with an argument vector (never
// through a command shell) and given a time limit.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/exceptions.h"
#include "platform/core/service.h"

#include <memory>
#include <vector>

// InternetCheckConnection's flag that makes a connection rather than asking whether there is one.
constexpr DWORD FLAG_ICC_FORCE_CONNECTION = 0x00000001;
// OpenURL's flags: a text read as ASCII, and fresh from the server rather than from a cache.
constexpr DWORD INTERNET_FLAG_TRANSFER_ASCII = 0x00000001;
constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
// The session's access: the system's pre-configured one.
constexpr DWORD PRE_CONFIG_INTERNET_ACCESS = 0;

// What a service answers for one request: the resource's text, or the failure's description
// (an empty description says there is none).
struct InternetReply {
    bool ok = true;
    CString text;
    CString error;
};

class CInternetService {
public:
    virtual ~CInternetService() = default;
    // Whether a connection to the address's server can be made.
    virtual bool CheckConnection(const CString& url) = 0;
    virtual InternetReply Read(const CString& url) = 0;
};

// The desktop: "curl" fetches the address; a failure's description is what curl says.
class CDesktopInternet : public CInternetService {
public:
    // The arguments that fetch the address (a head request for the connection check).
    static std::vector<CString> Command(const CString& url, bool headOnly);
    bool CheckConnection(const CString& url) override;
    InternetReply Read(const CString& url) override;
};

// The headless service: records every address asked for and answers from the scripts; with a
// script used up a connection check fails and a read fails without a description.
class CScriptedInternet : public CInternetService {
public:
    void AnswerConnection(std::initializer_list<bool> answers) { m_connections.Add(answers); }
    void AnswerRead(std::initializer_list<InternetReply> answers) { m_reads.Add(answers); }
    const std::vector<CString>& Checked() const { return m_checked; }
    const std::vector<CString>& ReadAddresses() const { return m_read; }
    void Clear()
    {
        m_connections.Clear();
        m_reads.Clear();
        m_checked.clear();
        m_read.clear();
    }

    bool CheckConnection(const CString& url) override;
    InternetReply Read(const CString& url) override;

private:
    Script<bool> m_connections;
    Script<InternetReply> m_reads;
    std::vector<CString> m_checked;
    std::vector<CString> m_read;
};

// Installing nullptr puts the headless one back. Returns the service that was in force.
CInternetService* SetInternetService(CInternetService* service);
CInternetService& GetInternetService();
CScriptedInternet& HeadlessInternet();

// TRUE when a connection to the address's server can be made.
BOOL InternetCheckConnection(LPCTSTR url, DWORD flags, DWORD reserved);

// A failed internet request; its description may be empty.
class CInternetException : public CException {
public:
    explicit CInternetException(const CString& description) : m_description(description) {}
    // FALSE, the buffer emptied, when the failure has no description.
    BOOL GetErrorMessage(LPSTR buffer, UINT maxLength) const;

private:
    CString m_description;
};

// A text resource read from the server, handed out line by line.
class CStdioInternetFile {
public:
    explicit CStdioInternetFile(const CString& text) : m_text(text) {}
    // The next line without its line break (LF or CR LF); FALSE at the end.
    BOOL ReadString(CString& line);
    void Close() { m_position = m_text.GetLength(); }

private:
    CString m_text;
    int m_position = 0;
};

class CInternetSession {
public:
    explicit CInternetSession(LPCTSTR agent = nullptr, DWORD context = 1, DWORD access = PRE_CONFIG_INTERNET_ACCESS);
    // The resource at the address; throws CInternetException when it cannot be read.
    std::unique_ptr<CStdioInternetFile> OpenURL(LPCTSTR url, DWORD context = 1, DWORD flags = 0);
    void Close() {}
};
