/*
 * Plays back a planned list of toolbar changes against a frame and counts what could not be done,
 * and passes the choice of the service in use to ServiceInForce.
 */
#include "toolbarcustomize.h"

#include "frame.h"
#include "toolbar.h"

using CustomizeInForce = ServiceInForce<CToolbarCustomizeService, CScriptedCustomize>;

void CScriptedCustomize::Customize(CFrameWnd& frame)
{
    ++m_sessions;
    for (const Step& step : m_steps) {
        if (step.kind != Step::NewToolbar) {
            CControlBar* bar = frame.GetControlBar(step.barId);
            if (bar)
                frame.ShowControlBar(bar, step.kind == Step::Show, FALSE);
            else
                ++m_refused;
            continue;
        }
        CMFCToolBar* toolbar = frame.CreateNewToolBar(step.name);
        if (!toolbar) {
            ++m_refused;
            continue;
        }
        // A command that is not in the menu costs one refusal, but the toolbar and its other
        // buttons stay.
        for (const UINT command : step.commands) {
            if (command == 0 || frame.IsMenuCommand(command))
                toolbar->InsertButton(command);
            else
                ++m_refused;
        }
        frame.RecalcLayout();
    }
    // The plan is used up, while the counts run on until Clear.
    m_steps.clear();
}

CToolbarCustomizeService* SetToolbarCustomizeService(CToolbarCustomizeService* service)
{
    return CustomizeInForce::Set(service);
}

CToolbarCustomizeService& GetToolbarCustomizeService()
{
    return CustomizeInForce::Get();
}

CScriptedCustomize& HeadlessCustomize()
{
    return CustomizeInForce::HeadlessService();
}
