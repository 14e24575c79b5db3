// What the dialog tests share: a fixture that starts and ends with no scripts, runs or message
// boxes left over, the text of a dialog's control and the style of a property page's template.
#pragma once

#include "platform/ui/dialogscript.h"
#include "platform/ui/dialogtemplate.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/wnd.h"

#include <gtest/gtest.h>

class HeadlessDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ClearServices(); }
    void TearDown() override { ClearServices(); }

private:
    static void ClearServices()
    {
        HeadlessDialogs().Clear();
        HeadlessPrompt().Clear();
    }
};

inline constexpr DWORD PageStyle = WS_CHILD | WS_CAPTION | DS_SETFONT;

inline CString TextOf(const CWnd& dialog, int id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return text;
}
