// The dialog service: what runs a modal dialog once it is made and initialised. Headless (the
// default) each dialog is handed to the script a test queued for it, which plays the user on the
// live dialog (userinput.h): it types into fields, presses buttons and answers the dialogs and
// message boxes they open, until a button ends the dialog. The on-screen backend installs a
// service that shows the dialog and runs its loop.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/service.h"

#include <functional>
#include <map>
#include <vector>

class CDialog;

class CDialogService {
public:
    virtual ~CDialogService() = default;
    // Lets the user work in the dialog until it has ended.
    virtual void RunModal(CDialog& dialog) = 0;
};

// A test's part of one modal run: what the user does in the dialog.
using DialogScript = std::function<void(CDialog& dialog)>;

// The headless service. A dialog takes the script queued for its template number, else the
// next one queued in order. A dialog that is still open when its script is done, like one no
// script was queued for, is cancelled as Escape would (IDCANCEL), and then ended with IDCANCEL
// should it refuse. Every run is recorded.
class CScriptedDialogs : public CDialogService {
public:
    struct Run {
        UINT templateId;  // 0 for a common dialog
        CString caption;
        bool scripted;
        INT_PTR result;
    };

    // For the coming dialogs of any template, in order.
    void Add(DialogScript script) { m_inOrder.Add({std::move(script)}); }
    // For the coming dialogs of this template, in order, before any queued in order.
    void Add(UINT templateId, DialogScript script) { m_byTemplate[templateId].Add({std::move(script)}); }
    size_t PendingScripts() const;
    // The runs so far, in the order the dialogs opened.
    const std::vector<Run>& Runs() const { return m_runs; }
    void Clear();

    void RunModal(CDialog& dialog) override;

private:
    Script<DialogScript> m_inOrder;
    std::map<UINT, Script<DialogScript>> m_byTemplate;
    std::vector<Run> m_runs;
};

// The service in force (the process's headless one until another is installed). Installing
// nullptr puts the headless one back. Returns the service that was in force.
CDialogService* SetDialogService(CDialogService* service);
CDialogService& GetDialogService();
// The headless service of the process, for tests to script and read.
CScriptedDialogs& HeadlessDialogs();
