/*
 * Gives the shared headless shell one prepared answer, makes two ShellExecute calls, and checks
 * the returned codes and the recorded requests.
 */
#include "platform/ui/shellexecute.h"
#include "platform/ui/wnd.h"

#include <gtest/gtest.h>

TEST(ShellExecute, HandsTheRequestToTheShellServiceAndReturnsItsResult)
{
    HeadlessShell().Clear();
    HeadlessShell().Answer({SE_ERR_FNF});
    EXPECT_EQ(SE_ERR_FNF,
              INT_PTR(ShellExecute(nullptr, "open", "/opt/pelorin/quickstart.pdf", nullptr, nullptr, SW_SHOWNORMAL)));
    // The one prepared answer went to the first call, so this call gets the shell's default;
    // results above 32 mean success.
    EXPECT_GT(
        INT_PTR(ShellExecute(nullptr, nullptr, "https://www.example.org/support", nullptr, nullptr, SW_SHOWNORMAL)),
        32);
    ASSERT_EQ(2u, HeadlessShell().Requests().size());
    EXPECT_STREQ("https://www.example.org/support", HeadlessShell().Requests()[1].request.file);
    EXPECT_EQ(SW_SHOWNORMAL, HeadlessShell().Requests()[1].request.showCommand);
    HeadlessShell().Clear();
}
