// The Help menu: its manuals, web pages and help pages, opened through the shell, what is said
// when they cannot be, and the help pages installed beside the program.
#include "appfixture.h"

#include "platform/os/shell.h"
#include "platform/os/system.h"
#include "platform/ui/htmlhelp.h"

#include <map>
#include <regex>
#include <set>
#include <sstream>

using namespace apptest;

namespace {

namespace fs = std::filesystem;

// The help pages copied beside the test program, as beside the program itself.
std::string InstalledHelp()
{
    return std::string(GetProgramFolder().GetString()) + "help/";
}

std::string FileText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The desktop's help as far as the program decides it: the page each request shows, which the
// desktop hands to its browser (platform/ui's tests follow it there).
class DesktopPages : public CHelpService {
public:
    bool Show(const HelpRequest& request) override
    {
        m_pages.emplace_back(CDesktopHelp::Page(request).GetString());
        return !m_pages.back().empty();
    }
    std::vector<std::string> m_pages;
};

}  // namespace

TEST_F(AppTest, WebPagesOpenThroughTheShell)
{
    StoreSettingsWithoutFileNew();
    ASSERT_TRUE(Start());
    struct Case {
        UINT command;
        std::string target;
        const char* failure;  // the message's beginning
    };
    const Case cases[] = {
        {ID_HELP_NEWS, PelorinNewsPage, "Cannot open Pelorin News Page\n"},
        {ID_HELP_UPDATE_PAGE, PelorinUpdatePage, "Cannot open Pelorin Update Page\n"},
        {ID_HELP_KNOWN_BUGS, PelorinKnownBugsPage, "Cannot open Pelorin Support Page\n"},
        {ID_HELP_SUPPORT, PelorinSupportPage, "Cannot open Pelorin Support Page\n"},
    };
    for (const Case& c : cases) {
        HeadlessShell().Clear();
        HeadlessPrompt().Clear();
        HeadlessShell().Answer({SHELL_OPEN_DONE, SE_ERR_NOASSOC});
        Frame()->SendMessage(WM_COMMAND, c.command, 0);
        Frame()->SendMessage(WM_COMMAND, c.command, 0);
        ASSERT_EQ(2u, HeadlessShell().Requests().size()) << c.command;
        EXPECT_EQ(c.target, HeadlessShell().Requests()[0].request.file.GetString());
        EXPECT_EQ(SW_SHOWNORMAL, HeadlessShell().Requests()[0].request.showCommand);
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size()) << c.command;
        const CString& message = HeadlessPrompt().Messages()[0].text;
        EXPECT_EQ(0, message.Find(c.failure)) << message;
        EXPECT_EQ(UINT(MB_ICONEXCLAMATION), HeadlessPrompt().Messages()[0].type & 0xF0);
    }
    HeadlessShell().Clear();
}

TEST_F(AppTest, AManualOpensItsPdfOrElseTheHelpPageOnItsSubject)
{
    StoreSettingsWithoutFileNew();
    ASSERT_TRUE(Start({"/nologo"}));
    struct Case {
        UINT command;
        const char* manual;
        const char* page;
    };
    const Case cases[] = {
        {ID_HELP_MANUAL_TUTORIAL, "Tutorial.pdf", "solving.html"},
        {ID_HELP_MANUAL_QUICKSTART, "quickstart.pdf", "solving.html"},
        {ID_HELP_MANUAL_SCRIPTING, "scripting_reference.pdf", "jobscripts.html"},
        {ID_HELP_MANUAL_FORMATS, "file_formats.pdf", "formats.html"},
    };
    // A program folder with the manuals; the test program's own, with the help pages only; one
    // with neither.
    const std::string withManuals = Path("manuals") + "/";
    const std::string neither = Path("neither") + "/";
    fs::create_directory(withManuals);
    fs::create_directory(neither);
    for (const Case& c : cases)
        std::ofstream(withManuals + c.manual) << "%PDF-1.4\n";
    const std::string pagesOnly = GetProgramFolder().GetString();
    const auto failure = [](const std::string& path) { return "Cannot open tutorial file \"" + path + "\""; };
    for (const Case& c : cases) {
        HeadlessShell().Clear();
        HeadlessPrompt().Clear();
        // The manual, and the message naming it when the viewer cannot be started.
        m_app->m_programFolder = withManuals.c_str();
        HeadlessShell().Answer({SHELL_OPEN_DONE, SE_ERR_NOASSOC});
        Frame()->SendMessage(WM_COMMAND, c.command, 0);
        Frame()->SendMessage(WM_COMMAND, c.command, 0);
        ASSERT_EQ(2u, HeadlessShell().Requests().size()) << c.manual;
        EXPECT_EQ(withManuals + c.manual, HeadlessShell().Requests()[1].request.file.GetString());
        EXPECT_EQ(SW_SHOWNORMAL, HeadlessShell().Requests()[0].request.showCommand);
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size()) << c.manual;
        EXPECT_EQ(0, HeadlessPrompt().Messages()[0].text.Find(failure(withManuals + c.manual).c_str()))
            << HeadlessPrompt().Messages()[0].text;
        EXPECT_EQ(UINT(MB_ICONEXCLAMATION), HeadlessPrompt().Messages()[0].type & 0xF0);

        // Not installed: the installed help page on its subject, the help's way.
        HeadlessShell().Clear();
        HeadlessHelp().Clear();
        HeadlessPrompt().Clear();
        m_app->m_programFolder = pagesOnly.c_str();
        Frame()->SendMessage(WM_COMMAND, c.command, 0);
        EXPECT_TRUE(HeadlessShell().Requests().empty()) << c.manual;
        ASSERT_EQ(1u, HeadlessHelp().Requests().size()) << c.manual;
        const std::string page = HeadlessHelp().Requests()[0].file.GetString();
        EXPECT_EQ(InstalledHelp() + c.page, page);
        EXPECT_EQ(HH_DISPLAY_TOPIC, HeadlessHelp().Requests()[0].command);
        EXPECT_TRUE(fs::is_regular_file(page)) << page;
        EXPECT_TRUE(HeadlessPrompt().Messages().empty()) << c.manual;
        // A page the help cannot show is said, naming it.
        HeadlessHelp().Answer({false});
        Frame()->SendMessage(WM_COMMAND, c.command, 0);
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size()) << c.manual;
        EXPECT_EQ(0, HeadlessPrompt().Messages()[0].text.Find(failure(page).c_str()));
        HeadlessHelp().Clear();
        HeadlessPrompt().Clear();

        // Neither: the message naming the manual, and nothing asked of the shell.
        HeadlessShell().Clear();
        m_app->m_programFolder = neither.c_str();
        Frame()->SendMessage(WM_COMMAND, c.command, 0);
        EXPECT_TRUE(HeadlessShell().Requests().empty()) << c.manual;
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size()) << c.manual;
        EXPECT_EQ(0, HeadlessPrompt().Messages()[0].text.Find(failure(neither + c.manual).c_str()));
    }
    HeadlessPrompt().Clear();
    Frame()->SendMessage(WM_COMMAND, ID_HELP_MANUAL_TUTORIAL, 0);
    EXPECT_STREQ(("Cannot open tutorial file \"" + neither +
                  "Tutorial.pdf\".\n(Maybe Acrobat Reader has not been installed properly to read this file.\nOr "
                  "tutorial file has been deleted or moved to another location.)")
                     .c_str(),
                 HeadlessPrompt().Messages().at(0).text);
    HeadlessShell().Clear();
}

TEST_F(AppTest, TheHelpFileShowsItsTopicIndexAndSearch)
{
    StoreSettingsWithoutFileNew();
    ASSERT_TRUE(Start({"/nologo"}));
    m_app->m_programFolder = "/opt/pelorin/";
    HeadlessHelp().Clear();
    HeadlessHelp().Answer({true, true, false});
    Frame()->SendMessage(WM_COMMAND, ID_HELP_USING, 0);
    Frame()->SendMessage(WM_COMMAND, ID_HELP_INDEX, 0);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    Frame()->SendMessage(WM_COMMAND, ID_HELP_SEARCH, 0);

    const auto& requests = HeadlessHelp().Requests();
    ASSERT_EQ(3u, requests.size());
    for (const HelpRequest& request : requests)
        EXPECT_STREQ("/opt/pelorin/help/index.html", request.file);
    EXPECT_EQ(HH_HELP_CONTEXT, requests[0].command);
    EXPECT_EQ(DWORD_PTR(0x1E144), requests[0].data);
    EXPECT_EQ(HH_DISPLAY_INDEX, requests[1].command);
    EXPECT_EQ(HH_DISPLAY_SEARCH, requests[2].command);
    EXPECT_STREQ("<test>", requests[2].query);
    // The help that could not be shown is said.
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ("Failed to launch help.", HeadlessPrompt().Messages()[0].text);
    HeadlessHelp().Clear();
}

// F1 opens the page of the active window; Shift+F1 opens the page of the command chosen or of the
// window clicked next, and the command does not run; Escape leaves that mode.
TEST_F(AppTest, F1AndShiftF1OpenTheHelpOfTheWindowOrTheItemClicked)
{
    StoreSettingsWithoutFileNew();
    ASSERT_TRUE(Start({"/nologo"}));
    DesktopPages desktop;
    CHelpService* headless = SetHelpService(&desktop);
    CMainFrame* frame = Frame();
    auto press = [&](WPARAM key, bool shift) {
        desktop.m_pages.clear();
        if (shift)
            ::PostMessage(frame, WM_KEYDOWN, VK_SHIFT, 0);
        ::PostMessage(frame, WM_KEYDOWN, key, 0);
        ::PostMessage(frame, WM_KEYUP, key, 0);
        if (shift)
            ::PostMessage(frame, WM_KEYUP, VK_SHIFT, 0);
        MSG msg;
        for (int i = 0; i < 20 && PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); ++i)
            m_app->PumpMessage();
    };
    auto opened = [&] { return desktop.m_pages.empty() ? std::string() : desktop.m_pages.back(); };

    // Without a document: the main window's page.
    press(VK_F1, false);
    EXPECT_EQ(InstalledHelp() + "index.html", opened());
    // In a document's window: the menus' page.
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    ASSERT_NE(nullptr, ActiveDoc());
    press(VK_F1, false);
    EXPECT_EQ(InstalledHelp() + "menus.html", opened());

    // Shift+F1, then a menu command: its page, and the command does not run.
    press(VK_F1, true);
    EXPECT_TRUE(frame->m_bHelpMode);
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_HELP_CURSOR)), GetCursor());
    desktop.m_pages.clear();
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_FALSE(frame->m_bHelpMode);
    EXPECT_EQ(InstalledHelp() + "formats.html", opened());
    EXPECT_TRUE(HeadlessDialogs().Runs().empty()) << "the file dialog did not open";

    // Shift+F1, then a click into the structure picture: the document window's page.
    press(VK_F1, true);
    CView* view = frame->GetActiveFrame()->GetActiveView();
    ASSERT_NE(nullptr, view);
    desktop.m_pages.clear();
    SendMouseMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(10, 10));
    SendMouseMessage(view, WM_LBUTTONUP, 0, CPoint(10, 10));
    EXPECT_FALSE(frame->m_bHelpMode);
    EXPECT_EQ(nullptr, CWnd::GetCapture());
    EXPECT_EQ(InstalledHelp() + "menus.html", opened());

    // Escape leaves the mode: the next command runs.
    press(VK_F1, true);
    press(VK_ESCAPE, false);
    EXPECT_FALSE(frame->m_bHelpMode);
    EXPECT_TRUE(opened().empty());
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    SetHelpService(headless);
}

TEST_F(AppTest, TheHelpCommandsOpenTheInstalledPagesInTheBrowser)
{
    StoreSettingsWithoutFileNew();
    ASSERT_TRUE(Start({"/nologo"}));
    DesktopPages desktop;
    CHelpService* headless = SetHelpService(&desktop);
    struct Case {
        UINT command;
        const char* page;
    };
    const Case cases[] = {
        {ID_HELP_USING, "usinghelp.html"},
        {ID_HELP_INDEX, "index.html"},
        {ID_HELP_SEARCH, "index.html"},
    };
    for (const Case& c : cases) {
        desktop.m_pages.clear();
        Frame()->SendMessage(WM_COMMAND, c.command, 0);
        ASSERT_EQ(1u, desktop.m_pages.size()) << c.page;
        const std::string page = desktop.m_pages[0];
        EXPECT_EQ(InstalledHelp() + c.page, page);
        EXPECT_TRUE(fs::is_regular_file(page)) << page;
    }
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());

    // Without the pages the help cannot be shown, and says so.
    m_app->m_programFolder = (Path("nohelp") + "/").c_str();
    desktop.m_pages.clear();
    for (const Case& c : cases) {
        HeadlessPrompt().Clear();
        Frame()->SendMessage(WM_COMMAND, c.command, 0);
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size()) << c.page;
        EXPECT_STREQ("Failed to launch help.", HeadlessPrompt().Messages()[0].text);
    }
    EXPECT_EQ(std::vector<std::string>(std::size(cases)), desktop.m_pages);
    SetHelpService(headless);
}

// The pages are plain and self-contained: each uses the one style sheet, runs no script, loads
// nothing from outside, and links only to pages and places of the help that exist; the start page
// leads to every page, and the context map names pages that exist.
TEST(HelpPages, ThePagesLinkOnlyToEachOther)
{
    const fs::path folder = InstalledHelp();
    ASSERT_TRUE(fs::is_regular_file(folder / "index.html")) << folder;
    std::map<std::string, std::string> pages;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".html")
            pages[entry.path().filename().string()] = FileText(entry.path());
    ASSERT_GE(pages.size(), 6u);

    const std::regex reference(R"re((href|src)="([^"]*)")re");
    std::set<std::string> linkedFromStart;
    for (const auto& [name, text] : pages) {
        EXPECT_NE(std::string::npos, text.find(R"(<link rel="stylesheet" href="help.css">)")) << name;
        EXPECT_EQ(std::string::npos, text.find("<script")) << name;
        EXPECT_NE(std::string::npos, text.find("<title>")) << name;
        for (std::sregex_iterator r(text.begin(), text.end(), reference), end; r != end; ++r) {
            const std::string target = (*r)[2];
            const size_t hash = target.find('#');
            const std::string file = target.substr(0, hash);
            const std::string place = hash == std::string::npos ? "" : target.substr(hash + 1);
            const std::string linked = file.empty() ? name : file;
            EXPECT_FALSE(file.empty() && place.empty()) << name;
            EXPECT_EQ(std::string::npos, file.find_first_of(":/")) << name << ": " << target;
            EXPECT_TRUE(fs::is_regular_file(folder / linked)) << name << ": " << target;
            if (!place.empty() && pages.count(linked)) {
                EXPECT_NE(std::string::npos, pages.at(linked).find("id=\"" + place + "\"")) << name << ": " << target;
            }
            if (name == "index.html")
                linkedFromStart.insert(file);
        }
    }
    for (const auto& entry : pages) {
        if (entry.first != "index.html") {
            EXPECT_TRUE(linkedFromStart.count(entry.first)) << entry.first << " is not reached from the start page";
        }
    }

    std::istringstream map(FileText(folder / HelpContextMap));
    int mapped = 0;
    for (std::string line; std::getline(map, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string number, page;
        words >> number >> page;
        EXPECT_TRUE(pages.count(page)) << line;
        ++mapped;
    }
    EXPECT_GE(mapped, 1);
}
