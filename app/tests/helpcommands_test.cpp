// The Help menu's manuals and web pages, opened through the shell, and what is said when they
// cannot be.
#include "appfixture.h"

#include "platform/os/shell.h"
#include "platform/os/system.h"
#include "platform/ui/htmlhelp.h"

using namespace apptest;

TEST_F(AppTest, ManualsAndWebPagesOpenThroughTheShell)
{
    StoreSettingsWithoutFileNew();
    ASSERT_TRUE(Start());
    struct Case {
        UINT command;
        std::string target;
        const char* failure;  // the message's beginning
    };
    const std::string folder = GetProgramFolder().GetString();
    const Case cases[] = {
        {ID_HELP_MANUAL_TUTORIAL, folder + "Tutorial.pdf", "Cannot open tutorial file \""},
        {ID_HELP_MANUAL_QUICKSTART, folder + "quickstart.pdf", "Cannot open tutorial file \""},
        {ID_HELP_MANUAL_SCRIPTING, folder + "scripting_reference.pdf", "Cannot open tutorial file \""},
        {ID_HELP_MANUAL_FORMATS, folder + "file_formats.pdf", "Cannot open tutorial file \""},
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
    HeadlessPrompt().Clear();
    HeadlessShell().Answer({SE_ERR_FNF});
    Frame()->SendMessage(WM_COMMAND, ID_HELP_MANUAL_TUTORIAL, 0);
    EXPECT_STREQ(("Cannot open tutorial file \"" + folder +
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
        EXPECT_STREQ("/opt/pelorin/Pelorin.chm", request.file);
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
