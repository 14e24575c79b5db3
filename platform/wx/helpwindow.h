// The help on the desktop: its pages go to the desktop's browser, and where the desktop has none,
// to a window of the program's own that shows them as the toolkit's HTML window draws them, links
// followed, with Back and Forward. One such window serves every request; closing it ends it.
#pragma once

#include "platform/ui/htmlhelp.h"

#include <memory>

class wxHtmlWindow;
class wxTimer;

class ToolkitHelp : public CDesktopHelp {
public:
    ToolkitHelp();
    ~ToolkitHelp() override;
    bool Show(const HelpRequest& request) override;

private:
    bool ShowPage(const CString& page);

    // Asks after the openers while they run; made with the first request, once the toolkit runs.
    std::unique_ptr<wxTimer> m_openerWatch;
    wxHtmlWindow* m_pages = nullptr;
};
