#include "platform/core/tests/tempfolder.h"
#include "platform/os/shell.h"
#include "platform/ui/htmlhelp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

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

TEST(HtmlHelp, TheDesktopOpensThePageOfTheRequestThroughTheShell)
{
    TempFolder temp;
    const std::string folder = temp.Path().string() + "/";
    for (const char* page : {"index.html", "using.html", "outside.html"})
        std::ofstream(folder + page) << "<p>" << page << "</p>\n";
    std::filesystem::create_directory(temp.Path() / "sub");
    std::ofstream(temp.Path() / "sub" / "inner.html") << "<p>inner</p>\n";
    std::filesystem::create_directory(temp.Path() / "folder.html");
    std::ofstream(folder + HelpContextMap) << "# context pages\n"
                                              "0x1E144 using.html\n"
                                              "  17   using.html  \r\n"
                                              "18 missing.html\n"
                                              "19 ../"
                                           << temp.Path().filename().string()
                                           << "/outside.html\n"
                                              "20 sub/inner.html\n"
                                              "21 folder.html\n"
                                              "22\n"
                                              "x23 using.html\n";
    const std::string start = folder + "index.html";
    struct Case {
        UINT command;
        DWORD_PTR data;
        std::string page;
    };
    const Case cases[] = {
        {HH_DISPLAY_INDEX, 0, start},
        {HH_DISPLAY_SEARCH, 0, start},
        {HH_DISPLAY_TOPIC, 0, start},
        {HH_HELP_CONTEXT, 0x1E144, folder + "using.html"},
        {HH_HELP_CONTEXT, 17, folder + "using.html"},
        // Unknown numbers, missing pages, pages outside the folder and a number without a page
        // show the start page.
        {HH_HELP_CONTEXT, 99, start},
        {HH_HELP_CONTEXT, 18, start},
        {HH_HELP_CONTEXT, 19, start},
        {HH_HELP_CONTEXT, 20, start},
        {HH_HELP_CONTEXT, 21, start},
        {HH_HELP_CONTEXT, 22, start},
        {HH_HELP_CONTEXT, 23, start},
        {HH_HELP_CONTEXT, 0, start},
    };
    CDesktopHelp desktop;
    for (const Case& c : cases) {
        HeadlessShell().Clear();
        EXPECT_TRUE(desktop.Show({start.c_str(), c.command, c.data, ""})) << c.data;
        ASSERT_EQ(1u, HeadlessShell().Requests().size()) << c.data;
        EXPECT_EQ(c.page, HeadlessShell().Requests()[0].request.file.GetString()) << c.data;
        EXPECT_EQ(SW_SHOWNORMAL, HeadlessShell().Requests()[0].request.showCommand);
    }

    // Without a map every number shows the start page.
    std::filesystem::remove(folder + HelpContextMap);
    HeadlessShell().Clear();
    EXPECT_STREQ(start.c_str(), CDesktopHelp::Page({start.c_str(), HH_HELP_CONTEXT, 0x1E144, ""}));

    // A browser that cannot be started, and a start page that is missing or a folder, fail; the
    // last two without asking the shell.
    HeadlessShell().Answer({SE_ERR_NOASSOC});
    EXPECT_FALSE(desktop.Show({start.c_str(), HH_DISPLAY_INDEX, 0, ""}));
    EXPECT_FALSE(desktop.Show({(folder + "none.html").c_str(), HH_DISPLAY_INDEX, 0, ""}));
    EXPECT_FALSE(desktop.Show({(folder + "folder.html").c_str(), HH_HELP_CONTEXT, 0x1E144, ""}));
    EXPECT_EQ(1u, HeadlessShell().Requests().size());
    HeadlessShell().Clear();
}
