// CSplitterWndPlrn: the splitters of a document window, which hand an accepted drag of a bar to
// the window, so that the next window opens with the sizes the user chose.
#pragma once

#include "platform/ui/splitter.h"

class CSplitterWndPlrn : public CSplitterWnd {
    DECLARE_DYNAMIC(CSplitterWndPlrn)
public:
    void StopTracking(BOOL bAccept) override;
};
