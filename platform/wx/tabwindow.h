// A tab control on screen: the toolkit's tab strip with the tab control's tabs and its current
// tab, as high as the tree's row of tabs. The pages stay the tree's windows, shown over the
// strip's page area; the strip's own pages are empty. A tab the user clicks is chosen in the
// tree as the user's choice, which the parent may refuse (TCN_SELCHANGING) and is told of
// (TCN_SELCHANGE).
#pragma once

#include "platform/ui/tabctrl.h"

#include <wx/aui/auibook.h>

#include <string>

class TabWindow : public wxAuiNotebook {
public:
    TabWindow(wxWindow* parent, CTabCtrl* tabs, const wxPoint& at, const wxSize& size);

    // Takes the tabs and the current one.
    void Mirror(CTabCtrl& tabs);

private:
    CTabCtrl* m_tabs;
    std::string m_titles;  // the tabs' texts as last applied
    bool m_applying = false;
};
