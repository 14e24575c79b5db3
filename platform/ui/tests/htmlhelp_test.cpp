#include "platform/core/tests/tempfolder.h"
#include "platform/ui/htmlhelp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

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

// The desktop's opener stood in for by a script first on the PATH: it appends its argument to a
// record and ends with the given exit status (3 is what the real one answers without a browser).
class DesktopOpener {
public:
    DesktopOpener() : m_path(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        setenv("PATH", (m_bin.Path().string() + ":" + m_path).c_str(), 1);
    }
    ~DesktopOpener() { setenv("PATH", m_path.c_str(), 1); }
    void Exits(int status) const
    {
        const auto script = m_bin.Path() / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >>'" << Record() << "'\nexit " << status << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    void Remove() const { std::filesystem::remove(m_bin.Path() / "xdg-open"); }
    std::string Record() const { return (m_bin.Path() / "opened.txt").string(); }
    // The pages handed over so far, one a line, after every opener has ended.
    std::string Opened(CDesktopHelp& desktop) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (desktop.ServeOpeners() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ifstream in(Record());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::filesystem::remove(Record());
        return text;
    }

private:
    TempFolder m_bin;
    std::string m_path;
};

TEST(HtmlHelp, TheDesktopOpensThePageOfTheRequest)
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
    DesktopOpener opener;
    opener.Exits(0);
    std::vector<CString> viewed;
    CDesktopHelp desktop([&viewed](const CString& page) {
        viewed.push_back(page);
        return true;
    });
    for (const Case& c : cases) {
        EXPECT_TRUE(desktop.Show({start.c_str(), c.command, c.data, ""})) << c.data;
        EXPECT_EQ(c.page + "\n", opener.Opened(desktop)) << c.data;
    }
    // A browser took every page: the program's own window stayed shut.
    EXPECT_TRUE(viewed.empty());

    // Without a map every number shows the start page.
    std::filesystem::remove(folder + HelpContextMap);
    EXPECT_STREQ(start.c_str(), CDesktopHelp::Page({start.c_str(), HH_HELP_CONTEXT, 0x1E144, ""}));

    // A start page that is missing or a folder fails without asking the opener.
    EXPECT_FALSE(desktop.Show({(folder + "none.html").c_str(), HH_DISPLAY_INDEX, 0, ""}));
    EXPECT_FALSE(desktop.Show({(folder + "folder.html").c_str(), HH_HELP_CONTEXT, 0x1E144, ""}));
    EXPECT_EQ("", opener.Opened(desktop));
    EXPECT_TRUE(viewed.empty());
}

// Without a browser the page shows in the program's own window: after the opener has said so, or at
// once when there is no opener; with no window to show it in, the missing opener is a failure.
TEST(HtmlHelp, WithoutABrowserThePageShowsInTheProgramsWindow)
{
    TempFolder temp;
    const std::string start = (temp.Path() / "index.html").string();
    std::ofstream(start) << "<p>start</p>\n";
    DesktopOpener opener;
    std::vector<std::string> viewed;
    bool viewerShows = true;
    CDesktopHelp desktop([&](const CString& page) {
        viewed.emplace_back(page.GetString());
        return viewerShows;
    });

    opener.Exits(3);
    EXPECT_TRUE(desktop.Show({start.c_str(), HH_DISPLAY_INDEX, 0, ""}));
    EXPECT_EQ(start + "\n", opener.Opened(desktop));
    EXPECT_EQ(std::vector<std::string>{start}, viewed);

    viewed.clear();
    opener.Remove();
    const std::string path = std::getenv("PATH");
    setenv("PATH", (temp.Path().string() + "/none").c_str(), 1);
    EXPECT_TRUE(desktop.Show({start.c_str(), HH_DISPLAY_INDEX, 0, ""}));
    EXPECT_EQ(std::vector<std::string>{start}, viewed);
    viewerShows = false;
    EXPECT_FALSE(desktop.Show({start.c_str(), HH_DISPLAY_INDEX, 0, ""}));
    CDesktopHelp browserOnly;
    EXPECT_FALSE(browserOnly.Show({start.c_str(), HH_DISPLAY_INDEX, 0, ""}));
    setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(desktop.ServeOpeners());
}
