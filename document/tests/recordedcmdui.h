// A button whose states an update handler sets, kept for the test to read.
#pragma once

#include "platform/ui/cmdui.h"

namespace documenttest {

class RecordedCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    void SetText(LPCTSTR newText) override { text = newText; }
    BOOL enabled = TRUE;
    int checked = -1;
    CString text;
};

}  // namespace documenttest
