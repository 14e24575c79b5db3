/*
 * Stores the program's arguments and turns them into a CCommandLineInfo. AfxSetCommandLine has to
 * run before CWinApp::ParseCommandLine, which otherwise finds no arguments and leaves the
 * defaults. For each argument IsFlag decides between flag and name, ParseParam records it, and
 * ParseLast settles the command once the last one is in.
 */
#include "commandline.h"

#include "app.h"
#include "platform/os/system.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string>& Arguments()
{
    static std::vector<std::string> arguments;
    return arguments;
}

}  // namespace

void AfxSetCommandLine(int argc, const char* const* argv)
{
    // The strings are copied, so argv need not outlive the call; a zero or negative argc stores an
    // empty list.
    Arguments().assign(argv, argv + (argc > 0 ? argc : 0));
}

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag)
        ParseParamFlag(pszParam);
    else
        ParseParamNotFlag(pszParam);
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const char* pszParam)
{
    const CString flag(pszParam);
    // Whole names are compared without regard to case. Of several flags that set the command the
    // last one wins, and an unknown flag is ignored.
    if (flag.CompareNoCase("pt") == 0) {
        m_nShellCommand = FilePrintTo;
    } else if (flag.CompareNoCase("p") == 0) {
        m_nShellCommand = FilePrint;
    } else if (flag.CompareNoCase("nologo") == 0) {
        m_bShowSplash = FALSE;
    } else if (flag.CompareNoCase("Register") == 0 || flag.CompareNoCase("Regserver") == 0) {
        m_nShellCommand = AppRegister;
    } else if (flag.CompareNoCase("Unregister") == 0 || flag.CompareNoCase("Unregserver") == 0) {
        m_nShellCommand = AppUnregister;
    } else if (flag.CompareNoCase("Embedding") == 0) {
        m_bRunEmbedded = TRUE;
    } else if (flag.CompareNoCase("Automation") == 0) {
        m_bRunAutomated = TRUE;
    }
}

// Each name fills the first empty place, so "-pt a.txt P D O" gives file a.txt, printer P, driver
// D and port O. Without a preceding -pt, names after the first are dropped.
void CCommandLineInfo::ParseParamNotFlag(const char* pszParam)
{
    // Printing to a printer names the file, then the printer, driver and port.
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast)
{
    if (!bLast)
        return;
    // Only a command still at its default becomes FileOpen; "a.txt -p" stays FilePrint.
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
    if (m_nShellCommand == FilePrint || m_nShellCommand == FilePrintTo || m_bRunEmbedded || m_bRunAutomated)
        m_bShowSplash = FALSE;
}

namespace {

// '-' always starts a flag; '/' only a known one that names no existing file.
bool IsFlag(const std::string& argument)
{
    // A lone "-" or "/" counts as a name.
    if (argument.size() < 2)
        return false;
    if (argument[0] == '-')
        return true;
    // A second slash, as in "/tmp/p", marks a path.
    if (argument[0] != '/' || argument.find('/', 1) != std::string::npos)
        return false;
    // A flag added to ParseParamFlag must also be listed here, or it works only with '-'.
    const CString name(argument.c_str() + 1);
    for (const char* known :
         {"p", "pt", "nologo", "Register", "Regserver", "Unregister", "Unregserver", "Embedding", "Automation"})
        if (name.CompareNoCase(known) == 0)
            return GetFileAttributes(argument.c_str()) == INVALID_FILE_ATTRIBUTES;
    return false;
}

}  // namespace

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    const std::vector<std::string>& arguments = Arguments();
    // Starts at 1 to skip the program's name.
    for (size_t i = 1; i < arguments.size(); ++i) {
        const bool flag = IsFlag(arguments[i]);
        rCmdInfo.ParseParam(arguments[i].c_str() + (flag ? 1 : 0), flag, i + 1 == arguments.size());
    }
}
