// The comment dialog of a result configuration: it shows the comment it is given and hands back
// what the user typed after OK, and nothing after Cancel.
#include "setup/cfgcommentdlg.h"

#include "platform/ui/tests/headlessdialogs.h"
#include "platform/ui/userinput.h"
#include "resources/programresources.h"

namespace {

using CfgCommentDlgTest = HeadlessDialogTest;

TEST_F(CfgCommentDlgTest, OkTakesTheTypedCommentAndCancelKeepsTheOldOne)
{
    resources::InstallProgramResources();
    struct Case {
        const char* name;
        const char* typed;
        int button;
        const char* after;
    };
    const Case cases[] = {
        {"changed", "best of the seed loop", IDOK, "best of the seed loop"},
        {"cleared", "", IDOK, ""},
        {"cancelled", "not taken", IDCANCEL, "run 3, cfweight 0.5"},
    };
    for (const Case& c : cases) {
        CDiff42CfgCommentDlg dialog;
        dialog.m_comment = "run 3, cfweight 0.5";
        HeadlessDialogs().Add(IDD_CFG_COMMENT, [&](CDialog& d) {
            EXPECT_STREQ(TextOf(d, IDC_CFG_COMMENT).GetString(), "run 3, cfweight 0.5") << c.name;
            CString caption;
            d.GetWindowText(caption);
            EXPECT_STREQ(caption.GetString(), "Edit Configuration Comment");
            TypeText(d, IDC_CFG_COMMENT, c.typed);
            ClickButton(d, c.button);
        });
        EXPECT_EQ(dialog.DoModal(), c.button) << c.name;
        EXPECT_STREQ(dialog.m_comment.GetString(), c.after) << c.name;
    }
}

}  // namespace
