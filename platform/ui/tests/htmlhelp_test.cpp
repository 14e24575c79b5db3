#include "platform/os/shell.h"
#include "platform/ui/htmlhelp.h"

#include <gtest/gtest.h>

TEST(HtmlHelp, RequestsCarryTheTopicOrTheSearchAndFailuresAreSaid)
{
    HeadlessHelp().Clear();
    HeadlessHelp().Answer({true, false});
    EXPECT_TRUE(HtmlHelp(nullptr, "/opt/pelorin/Pelorin.chm", HH_HELP_CONTEXT, 0x1E144));
    HH_FTS_QUERY query;
    query.pszSearchQuery = "<test>";
    EXPECT_FALSE(HtmlHelp(nullptr, "/opt/pelorin/Pelorin.chm", HH_DISPLAY_SEARCH, DWORD_PTR(&query)));
    EXPECT_TRUE(HtmlHelp(nullptr, "/opt/pelorin/Pelorin.chm", HH_DISPLAY_INDEX, 0));
    // Without a help file nothing is asked.
    EXPECT_FALSE(HtmlHelp(nullptr, "", HH_DISPLAY_INDEX, 0));

    const auto& requests = HeadlessHelp().Requests();
    ASSERT_EQ(3u, requests.size());
    EXPECT_EQ(HH_HELP_CONTEXT, requests[0].command);
    EXPECT_EQ(DWORD_PTR(0x1E144), requests[0].data);
    EXPECT_STREQ("<test>", requests[1].query);
    EXPECT_EQ(0u, requests[1].data);
    EXPECT_STREQ("/opt/pelorin/Pelorin.chm", requests[2].file);
    HeadlessHelp().Clear();
}

TEST(HtmlHelp, TheDesktopOpensTheHelpFileThroughTheShell)
{
    CDesktopHelp desktop;
    HeadlessShell().Clear();
    HeadlessShell().Answer({SHELL_OPEN_DONE, SE_ERR_NOASSOC});
    EXPECT_TRUE(desktop.Show({"/opt/pelorin/Pelorin.chm", HH_DISPLAY_INDEX, 0, ""}));
    EXPECT_FALSE(desktop.Show({"/opt/pelorin/Pelorin.chm", HH_DISPLAY_INDEX, 0, ""}));
    ASSERT_EQ(2u, HeadlessShell().Requests().size());
    EXPECT_STREQ("/opt/pelorin/Pelorin.chm", HeadlessShell().Requests()[0].request.file);
    HeadlessShell().Clear();
}
