// CCommandLineInfo: what the program's command line asks for, as ParseCommandLine reads it
// argument by argument: a file name to open, "-p" or "-pt" to print it (no splash then), "-nologo"
// against the splash; registration switches ("-Register", "-Unregister") end the program after
// their (empty) work. Flags start with '-'; '/' starts a flag only for a known name that is not an
// existing file, since it also starts every absolute path.
#pragma once

#include "platform/core/cstring.h"

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };

    virtual ~CCommandLineInfo() = default;
    // One argument: bFlag when it was a flag (its leading character removed), bLast for the
    // last argument.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    int m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

private:
    void ParseParamFlag(const char* pszParam);
    void ParseParamNotFlag(const char* pszParam);
    void ParseLast(BOOL bLast);
};

// The arguments of the program (argv[0] its name), as main received them; ParseCommandLine
// reads them.
void AfxSetCommandLine(int argc, const char* const* argv);
