// The print dialog as the views' printing sees it, a service: it chooses the pages, the
// selection and the destination of a print run. Headless (the default) every dialog is recorded and answered from a script that
// names the PDF file; printing without the dialog goes to the default destination the script
// sets. The on-screen backend installs the toolkit's dialog, which chooses a file or a printer.
#pragma once

#include "platform/core/service.h"
#include "printinfo.h"

#include <initializer_list>
#include <vector>

class CPrintDialogService {
public:
    virtual ~CPrintDialogService() = default;
    // Shows the dialog for the pages of the info; on OK fills its choice and output and returns
    // TRUE, FALSE on Cancel.
    virtual BOOL DoPrintDialog(CPrintInfo& info) = 0;
    // The default destination, for printing without the dialog; FALSE when there is none.
    virtual BOOL GetDefaults(CPrintInfo& info) = 0;
};

class CScriptedPrintDialog : public CPrintDialogService {
public:
    // One answer: OK with the output file, what to print and the page range, or Cancel.
    struct Choice {
        CString output;
        DWORD flags = PD_ALLPAGES;
        WORD fromPage = 1;
        WORD toPage = 0xFFFF;
        bool ok = true;
    };
    // The dialogs as they were shown: the pages offered.
    struct Shown {
        WORD minPage;
        WORD maxPage;
        bool scripted;
    };

    // With the script used up a dialog is cancelled.
    void Choose(std::initializer_list<Choice> answers) { m_script.Add(answers); }
    void SetDefaultOutput(const CString& output) { m_defaultOutput = output; }
    const std::vector<Shown>& Dialogs() const { return m_shown; }
    void Clear()
    {
        m_script.Clear();
        m_shown.clear();
        m_defaultOutput.Empty();
    }

    BOOL DoPrintDialog(CPrintInfo& info) override;
    BOOL GetDefaults(CPrintInfo& info) override;

private:
    Script<Choice> m_script;
    std::vector<Shown> m_shown;
    CString m_defaultOutput;
};

// The service in force (the headless one until another is installed; nullptr puts it back).
CPrintDialogService* SetPrintDialogService(CPrintDialogService* service);
CPrintDialogService& GetPrintDialogService();
CScriptedPrintDialog& HeadlessPrintDialog();
