// The toolbar customisation as a service: the user shows and hides toolbars and panes and makes
// toolbars of their own from the commands of the frame's menu. Headless (the default) each
// customisation carries out the steps a test has planned; the on-screen backend installs the
// toolkit's dialog, which calls the same frame operations.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/service.h"

#include <initializer_list>
#include <vector>

class CFrameWnd;

class CToolbarCustomizeService {
public:
    virtual ~CToolbarCustomizeService() = default;
    virtual void Customize(CFrameWnd& frame) = 0;
};

class CScriptedCustomize : public CToolbarCustomizeService {
public:
    struct Step {
        enum Kind { Show, Hide, NewToolbar } kind;
        UINT barId = 0;  // Show and Hide
        CString name;  // NewToolbar
        std::vector<UINT> commands;  // NewToolbar: its buttons, 0 a separator
    };

    // The steps of the next customisation, in order.
    void Plan(std::initializer_list<Step> steps) { m_steps.insert(m_steps.end(), steps); }
    // How many customisations ran, and the steps that could not be done (a bar that is not there,
    // a command that is not in the menu, no free toolbar id).
    int Sessions() const { return m_sessions; }
    int Refused() const { return m_refused; }
    void Clear()
    {
        m_steps.clear();
        m_sessions = 0;
        m_refused = 0;
    }

    void Customize(CFrameWnd& frame) override;

private:
    std::vector<Step> m_steps;
    int m_sessions = 0;
    int m_refused = 0;
};

// The service in force (the headless one until another is installed; nullptr puts it back).
CToolbarCustomizeService* SetToolbarCustomizeService(CToolbarCustomizeService* service);
CToolbarCustomizeService& GetToolbarCustomizeService();
CScriptedCustomize& HeadlessCustomize();
